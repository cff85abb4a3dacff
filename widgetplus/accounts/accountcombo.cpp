// Account record helpers and the account combo.
#include "widgetplus/accounts.h"

#include <cstring>

#include "basekit/passwordstore.h"
#include "basekit/kitdata.h"
#include "basekit/resizing.h"
#include "basekit/screenmsg.h"
#include "platform/secrets.h"
#include "widgetbase/ifbasecontrol.h"

// Lists accounts in a combo whose rows each hold a private copy of a record from the main frame's
// table, with the password wiped. Fill walks that table, CheckValidAccKind filters by kind bits
// and status, and AddKeja attaches the copy as the row's item data. The row owns it until
// FreeItemRecords or RemoveAccNo frees it, so pointers from GetAccDetailInfo are borrowed and end
// with the row. m_pSelAcc is a further copy, owned by the combo itself. WindowProc ties this to
// the window's life: rows are filled on WM_CREATE and freed on WM_DESTROY.
unsigned KejaKindBit(char cKind) {
  switch (cKind) {
    case '1': return KEJA_KIND_1;
    case '2': return KEJA_KIND_2;
    case '3': return KEJA_KIND_3;
    case '5': return KEJA_KIND_5;
    case '6': return KEJA_KIND_6;
    case '7': return KEJA_KIND_7;
    case '8': return KEJA_KIND_8;
    case '9': return KEJA_KIND_9;
    default: return 0;
  }
}

// Reads a fixed-width record field that may use its full width with no terminator: the scan stops
// at the first NUL or at nWidth, and the blank padding is then trimmed. "AB   " with width 5 gives
// "AB".
CString KejaField(const char* pField, int nWidth) {
  int n = 0;
  while (n < nWidth && pField[n] != '\0') ++n;
  CString s(pField, n);
  s.Trim();
  return s;
}

void WpSecureZero(void* p, size_t n) { platform::SecureWipe(p, n); }

namespace {

// A copy of the record without its password: the password is asked of the main frame
// when it is needed.
KEJA_DETAIL* CopyWithoutPassword(const KEJA_DETAIL* pSrc) {
  auto* p = new KEJA_DETAIL;
  // This copies the password as well, so the wipe has to follow before the pointer leaves the
  // function.
  std::memcpy(p, pSrc, sizeof(KEJA_DETAIL));
  WpSecureZero(p->szPassword, sizeof(p->szPassword));
  return p;
}

// Null is accepted, so a row or member whose pointer was already cleared can be passed again. The
// whole record is wiped before its memory goes back to the heap.
void FreeRecord(KEJA_DETAIL* p) {
  if (!p) return;
  WpSecureZero(p, sizeof(*p));
  delete p;
}

// The main frame's records carry no password: the password store keeps it.
bool HasPassword(const KEJA_DETAIL* p) { return passwordstore::Has(passwordstore::AccountName(p->szAccNo)); }

// Case-blind comparison over at most 15 characters and the shorter text's length.
bool SameNumberPrefix(const CString& a, const CString& b) {
  int n = a.GetLength() < b.GetLength() ? a.GetLength() : b.GetLength();
  if (n > 15) n = 15;
  // A comparison over zero characters would report a match, so an empty text is made to match
  // nothing. "123" against "123456" compares three characters and matches.
  if (n == 0) return false;
  return _strnicmp(a, b, (size_t)n) == 0;
}

}  // namespace

IMPLEMENT_DYNAMIC(CFlatAccCombo, CColorComboBox)

BEGIN_MESSAGE_MAP(CFlatAccCombo, CColorComboBox)
END_MESSAGE_MAP()

CFlatAccCombo::CFlatAccCombo()
    : m_pListBox(nullptr),
      m_nItemHeight(0),
      m_pNameWnd(nullptr),
      m_nKindFlags(0),
      m_nFourth(1),
      m_bIncludeFlagged(1),
      m_bOrganMode(0),
      m_pSelAcc(nullptr),
      m_bDropListOnly(0),
      m_bEditMode(0) {}

CFlatAccCombo::~CFlatAccCombo() {
  // The selected-account copy belongs to no row, so FreeItemRecords would not reach it.
  RemoveSelAccInfo();
  // The window normally frees the records on destruction; a combo dropped without it
  // being destroyed first still must not leak them.
  if (m_hWnd && ::IsWindow(m_hWnd)) FreeItemRecords();
}

BOOL CFlatAccCombo::Create(CWnd* pParent, CRect rect, UINT nID) {
  m_bEditMode = 0;
  // CBS_HASSTRINGS makes the owner-drawn combo keep each row's text. Without it the pointer given
  // to AddString would itself become the item data, where the record pointer belongs.
  DWORD style = WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_TABSTOP | CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS;
  return CColorComboBox::Create(style, rect, pParent, nID);
}

BOOL CFlatAccCombo::SubClassEdit() {
  if (!m_bEditMode) return FALSE;
  return CColorComboBox::SubClassEdit();
}

// Asks the main window synchronously for its table. A missing window, an empty table or a null
// record array all come back as null, so callers can loop after a single check. The table is
// borrowed: rows take copies and nothing here frees it.
const KEJA_TABLE* CFlatAccCombo::GetAccountTable() {
  CWnd* pMain = AfxGetMainWnd();
  if (!pMain || !pMain->GetSafeHwnd()) return nullptr;
  auto* pTable = reinterpret_cast<const KEJA_TABLE*>(pMain->SendMessage(WM_TIV_GET_ACCOUNT_TABLE, 0, 0));
  if (!pTable || pTable->nCount <= 0 || !pTable->pRecords) return nullptr;
  return pTable;
}

// The order of the tests decides. With KEJA_FLAG_183 set, a cStatus[1] other than 'N' accepts the
// record before its kind is looked at. Otherwise the kind must map to a requested bit: '2' passes
// for KEJA_KIND_1 | KEJA_KIND_2, while '4' maps to 0 and fails for every mask. Last, a 'Y' in
// cStatus[3] is refused when m_bIncludeFlagged is off.
int CFlatAccCombo::CheckValidAccKind(unsigned nKindFlags, const KEJA_DETAIL* p) const {
  if (!p) return 0;
  if ((nKindFlags & KEJA_FLAG_183) && p->cStatus[1] != 'N') return 1;
  unsigned bit = KejaKindBit(p->cKind);
  if (bit == 0 || !(nKindFlags & bit)) return 0;
  if (!m_bIncludeFlagged && p->cStatus[3] == 'Y') return 0;
  return 1;
}

// Each pointer is cleared after its record is freed, so a later pass, such as WM_DESTROY after
// DeleteAllItem, finds null and frees nothing twice. The -1 test covers the combo's error value,
// which is not a record.
void CFlatAccCombo::FreeItemRecords() {
  if (!m_hWnd) return;
  int n = GetCount();
  for (int i = 0; i < n; ++i) {
    auto* p = reinterpret_cast<KEJA_DETAIL*>(GetItemDataPtr(i));
    if (p && p != reinterpret_cast<void*>(-1)) FreeRecord(p);
    SetItemDataPtr(i, nullptr);
  }
}

void CFlatAccCombo::DeleteAllItem() {
  // The records go first: after ResetContent the pointers to them could no longer be read from the
  // rows.
  FreeItemRecords();
  if (m_hWnd) ResetContent();
}

// Rebuilds the rows with the current filter and leaves no row selected; choosing one is up to the
// caller. Without a table the combo stays empty.
void CFlatAccCombo::Fill() {
  DeleteAllItem();
  if (const KEJA_TABLE* pTable = GetAccountTable())
    for (int i = 0; i < pTable->nCount; ++i)
      if (CheckValidAccKind(m_nKindFlags, &pTable->pRecords[i])) AddKeja(&pTable->pRecords[i]);
}

void CFlatAccCombo::SetKejaCombo(unsigned nKindFlags, CWnd* pCompanion, int bIncludeFlagged, int nFourth) {
  // An unchanged filter keeps the rows and the selection and only sets the enabled state, here
  // from the flags and not from the row count.
  if (nKindFlags == m_nKindFlags && bIncludeFlagged == m_bIncludeFlagged && nFourth == m_nFourth) {
    WindowEnable(nKindFlags != 0, pCompanion);
    return;
  }
  m_nKindFlags = nKindFlags;
  m_bIncludeFlagged = bIncludeFlagged;
  m_nFourth = nFourth;
  Fill();
  WindowEnable(GetCount() > 0, pCompanion);
  if (GetCount() > 0) {
    // Selecting from code sends no CBN_SELCHANGE, so the holder's name has to be set by hand.
    SetCurSel(0);
    SetAccountName(0);
  }
}

// Refilling drops the selection, so a caller that wants to keep the account must note it first and
// select it again afterwards.
int CFlatAccCombo::ReLoadAccNo() {
  Fill();
  return 1;
}

// Returns the new row's index, or -1 when nothing was added. An account with no entry in the
// password store is left out, even if it passed the kind filter.
int CFlatAccCombo::AddKeja(const KEJA_DETAIL* pDetail) {
  if (!pDetail || !m_hWnd || !HasPassword(pDetail)) return -1;
  CString number = KejaField(pDetail->szAccNo, 15);
  // The row text is the bare number, which GetCurrentKejaNum reads back; the name joins it only
  // when the list is drawn.
  int nIndex = CColorComboBox::AddString(number);
  if (nIndex < 0) return -1;
  SetItemDataPtr(nIndex, CopyWithoutPassword(pDetail));
  return nIndex;
}

// Returns 1 only when a row was added. A blank number, one already listed and one not in the table
// all give 0. The search goes by number alone, without the kind filter.
int CFlatAccCombo::AddAccNo(CString strAccount) {
  strAccount.Trim();
  if (strAccount.IsEmpty() || GetAccDetailInfo(strAccount)) return 0;
  const KEJA_TABLE* pTable = GetAccountTable();
  if (!pTable) return 0;
  for (int i = 0; i < pTable->nCount; ++i)
    if (KejaField(pTable->pRecords[i].szAccNo, 15).CompareNoCase(strAccount) == 0)
      return AddKeja(&pTable->pRecords[i]) >= 0 ? 1 : 0;
  return 0;
}

void CFlatAccCombo::RemoveAccNo(CString strAccount) {
  strAccount.Trim();
  int n = GetCount();
  for (int i = 0; i < n; ++i) {
    CString number;
    GetKejaNum(i, number);
    if (number.CompareNoCase(strAccount) == 0) {
      // Deleting the row does not free the record, so that is done first, while the pointer can
      // still be read.
      FreeRecord(reinterpret_cast<KEJA_DETAIL*>(GetItemDataPtr(i)));
      SetItemDataPtr(i, nullptr);
      DeleteString(i);
      break;
    }
  }
  if (GetCount() > 0) {
    EnableWindow(TRUE);
  } else {
    EnableWindow(FALSE);
    SetAccountName(CString());
  }
}

KEJA_DETAIL* CFlatAccCombo::GetAccDetailInfo(CString strAccount) {
  strAccount.Trim();
  int n = m_hWnd ? GetCount() : 0;
  for (int i = 0; i < n; ++i) {
    KEJA_DETAIL* p = GetAccDetailInfo(i);
    if (p && KejaField(p->szAccNo, 15).CompareNoCase(strAccount) == 0) return p;
  }
  return nullptr;
}

// Maps every bad index to null, including the -1 that GetCurSel gives with no selection, so
// callers can pass its result straight in.
KEJA_DETAIL* CFlatAccCombo::GetAccDetailInfo(int nIndex) {
  if (!m_hWnd || nIndex < 0 || nIndex >= GetCount()) return nullptr;
  void* p = GetItemDataPtr(nIndex);
  return p == reinterpret_cast<void*>(-1) ? nullptr : static_cast<KEJA_DETAIL*>(p);
}

// Takes the window text, not the selected row's record, and cuts it to the 15 characters an
// account number field holds. The result is 1 even when the text is empty.
int CFlatAccCombo::GetCurrentKejaNum(CString& strNumber) {
  GetWindowText(strNumber);
  strNumber.Trim();
  strNumber = strNumber.Left(15);
  return 1;
}

void CFlatAccCombo::GetKejaNum(int nIndex, CString& strNumber) {
  strNumber.Empty();
  if (KEJA_DETAIL* p = GetAccDetailInfo(nIndex)) strNumber = KejaField(p->szAccNo, 15);
}

CString CFlatAccCombo::GetCurrentBrokerID(CString strAccount) {
  KEJA_DETAIL* p = GetAccDetailInfo(strAccount);
  return p ? KejaField(p->szBrokerID, 10) : CString();
}

// A negative index means the current selection. With none, the lookup yields null and the name is
// empty.
CString CFlatAccCombo::GetAccountName(int nIndex) {
  if (nIndex < 0) nIndex = m_hWnd ? GetCurSel() : -1;
  KEJA_DETAIL* p = GetAccDetailInfo(nIndex);
  return p ? KejaField(p->szAccName, 80) : CString();
}

// The table decides first, by a prefix match on the number. Only when no record matches is the
// kind derived from the fourth and fifth characters: "1234567" yields "45" and so '5'. '0' stands
// for unknown, and is also the answer when there is no table.
char CFlatAccCombo::GetCurrKejaKind() {
  CString number;
  GetCurrentKejaNum(number);
  if (number.IsEmpty()) return '0';
  const KEJA_TABLE* pTable = GetAccountTable();
  if (!pTable) return '0';
  for (int i = 0; i < pTable->nCount; ++i)
    if (SameNumberPrefix(KejaField(pTable->pRecords[i].szAccNo, 15), number)) return pTable->pRecords[i].cKind;
  // Mid(3, 2) needs five characters to return a full code.
  if (number.GetLength() < 5) return '0';
  CString code = number.Mid(3, 2);
  static const struct {
    const char* code;
    char kind;
  } kKinds[] = {{"01", '1'}, {"31", '2'}, {"11", '3'}, {"45", '5'}, {"91", '9'},
                {"97", '8'}, {"46", '6'}, {"47", '6'}};
  for (const auto& k : kKinds)
    if (code == k.code) return k.kind;
  return '0';
}

void CFlatAccCombo::RemoveSelAccInfo() {
  FreeRecord(m_pSelAcc);
  m_pSelAcc = nullptr;
}

int CFlatAccCombo::IsSameCurrAccNumber(CString strAccount) {
  strAccount.Trim();
  return m_pSelAcc && KejaField(m_pSelAcc->szAccNo, 15).CompareNoCase(strAccount) == 0 ? 1 : 0;
}

// Appends borrowed row pointers to the array without clearing it first. Only the first three
// characters of the prefix count, so "1234" selects numbers starting with "123"; an empty prefix
// admits all rows to the kind test.
void CFlatAccCombo::GetAccInfoArrayFromBankNo(unsigned nKindFlags, CString strPrefix, CPtrArray* pArray) {
  if (!pArray) return;
  int n = m_hWnd ? GetCount() : 0;
  for (int i = 0; i < n; ++i) {
    KEJA_DETAIL* p = GetAccDetailInfo(i);
    if (!p) continue;
    CString number = KejaField(p->szAccNo, 15);
    if (!strPrefix.IsEmpty() && number.Left(3).CompareNoCase(strPrefix.Left(3)) != 0) continue;
    if (CheckValidAccKind(nKindFlags, p)) pArray->Add(p);
  }
}

CString CFlatAccCombo::GetAccNo_Name(const KEJA_DETAIL* p) {
  if (!p) return CString();
  CString number = KejaField(p->szAccNo, 15), name = KejaField(p->szAccName, 80), s;
  if (name.IsEmpty())
    s.Format("%s", (LPCSTR)number);
  else
    s.Format("%s %s", (LPCSTR)number, (LPCSTR)name);
  return s;
}

CString CFlatAccCombo::MakeValidAccNo(CString strAccount) {
  strAccount.Trim();
  return strAccount;
}

// The match is exact, including case, and the caller's string is trimmed in place. When nothing
// matches, the selection stays as it was.
int CFlatAccCombo::SetCurrentKeja(CString& strAccount) {
  strAccount.Trim();
  int n = m_hWnd ? GetCount() : 0;
  for (int i = 0; i < n; ++i) {
    CString number;
    GetKejaNum(i, number);
    if (number == strAccount) {
      SetCurSel(i);
      SetAccountName(i);
      return 1;
    }
  }
  return 0;
}

int CFlatAccCombo::SetCurrentBrokerIDUserID(CString& strBroker, CString& strUser) {
  int n = m_hWnd ? GetCount() : 0;
  for (int i = 0; i < n; ++i) {
    KEJA_DETAIL* p = GetAccDetailInfo(i);
    if (!p) continue;
    int nb = strBroker.GetLength(), nu = strUser.GetLength();
    // The lengths are checked before memcmp so that it cannot read past the 10 and 15 characters
    // of the fields.
    if (nb > 10 || nu > 15) continue;
    if (std::memcmp(p->szBrokerID, (LPCSTR)strBroker, (size_t)nb) != 0) continue;
    if (std::memcmp(p->szAccNo, (LPCSTR)strUser, (size_t)nu) != 0) continue;
    SetCurSel(i);
    SetAccountName(i);
    return 1;
  }
  return 0;
}

// The old copy is freed before the new one is made, so pDetail must not be m_pSelAcc itself.
int CFlatAccCombo::SetSelAccInfo(const KEJA_DETAIL* pDetail) {
  RemoveSelAccInfo();
  if (!pDetail) {
    SetAccountName(CString());
    return 0;
  }
  m_pSelAcc = CopyWithoutPassword(pDetail);
  SetAccountName(KejaField(m_pSelAcc->szAccName, 80));
  return 1;
}

// The static is not owned and must outlive its use here. Passing -1 shows the current selection's
// name at once.
void CFlatAccCombo::SetAccountNameControl(CWnd* pName) {
  m_pNameWnd = pName;
  SetAccountName(-1);
}

void CFlatAccCombo::SetAccountName(CString strName) {
  strName.Trim();
  if (m_pNameWnd && m_pNameWnd->GetSafeHwnd()) m_pNameWnd->SetWindowText(strName);
  if (CWnd* pParent = m_hWnd ? GetParent() : nullptr) {
    pParent->Invalidate(TRUE);
    pParent->UpdateWindow();
  }
}

void CFlatAccCombo::SetAccountName(int nIndex) { SetAccountName(GetAccountName(nIndex)); }

// Replaces the whole mask with one kind's bit; an unknown kind changes nothing. The rows stay
// until the next fill.
void CFlatAccCombo::SetCurrKejaKind(char cKind) {
  if (unsigned bit = KejaKindBit(cKind)) m_nKindFlags = bit;
}

void CFlatAccCombo::WindowEnable(int bEnable, CWnd* pCompanion) {
  if (m_hWnd) EnableWindow(bEnable);
  if (pCompanion && pCompanion->GetSafeHwnd()) pCompanion->EnableWindow(bEnable);
}

CFont* CFlatAccCombo::ListFont() {
  CFont* pFont = nullptr;
  CWnd* pScreen = CIFBaseControl::QueryOwnerScreen(this);
  if (pScreen && ::IsWindow(pScreen->GetSafeHwnd()))
    pFont = reinterpret_cast<CFont*>(pScreen->SendMessage(WM_TIV_GET_SCREEN_FONT, 0, 0));
  // Covers a combo outside a screen as well as a screen that answers without a usable font.
  if (!pFont || !pFont->GetSafeHandle()) pFont = &TIV_AFX_DATA::GetData().fontNormal;
  return pFont;
}

int CFlatAccCombo::GetDropListWidthHeight(int& nWidth, int& nHeight) {
  int n = m_hWnd ? GetCount() : 0;
  if (n <= 0) return 0;
  CClientDC dc(this);
  CFont* pOld = dc.SelectObject(ListFont());
  nWidth = 0;
  nHeight = 0;
  for (int i = 0; i < n; ++i) {
    CSize size = dc.GetTextExtent(GetAccNo_Name(GetAccDetailInfo(i)));
    nHeight = size.cy;
    // The stored width already includes the 20 pixels of padding. After a text of 100 it is 120;
    // one of 110 leaves it there, and one of 125 raises it to 145.
    if (size.cx > nWidth) nWidth = size.cx + 20;
  }
  // The old font goes back before dc is destroyed, since the selected font belongs to someone
  // else.
  dc.SelectObject(pOld);
  return 1;
}

void CFlatAccCombo::DrawItem(LPDRAWITEMSTRUCT lpDIS) {
  if (!lpDIS || lpDIS->itemID == (UINT)-1 || (lpDIS->itemState & ODS_COMBOBOXEDIT)) return;
  KEJA_DETAIL* p = GetAccDetailInfo((int)lpDIS->itemID);
  if (!p) return;
  CDC* pDC = CDC::FromHandle(lpDIS->hDC);
  bool bSel = (lpDIS->itemState & ODS_SELECTED) != 0;
  COLORREF clrBack = bSel ? ::GetSysColor(COLOR_HIGHLIGHT) : ::GetSysColor(COLOR_WINDOW);
  COLORREF clrText = bSel ? ::GetSysColor(COLOR_HIGHLIGHTTEXT) : ::GetSysColor(COLOR_WINDOWTEXT);
  COLORREF oldText = pDC->SetTextColor(clrText);
  COLORREF oldBack = pDC->SetBkColor(clrBack);
  CRect rc(lpDIS->rcItem);
  pDC->FillSolidRect(rc, clrBack);
  pDC->DrawText(GetAccNo_Name(p), rc, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
  // The DC is borrowed from the control, so both colours are put back, including the background
  // that FillSolidRect changes.
  pDC->SetTextColor(oldText);
  pDC->SetBkColor(oldBack);
}

BOOL CFlatAccCombo::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  // CBN_DROPDOWN comes before the list is shown, so its width and row height are fitted to the
  // current rows in time. The height is kept for WM_CTLCOLORLISTBOX, in case the list window is
  // not known yet.
  if (message == WM_COMMAND && HIWORD(wParam) == CBN_DROPDOWN) {
    int nWidth = 0, nHeight = 0;
    if (GetDropListWidthHeight(nWidth, nHeight)) {
      m_nItemHeight = nHeight;
      if (m_pListBox && m_pListBox->GetSafeHwnd()) m_pListBox->SendMessage(LB_SETITEMHEIGHT, 0, nHeight);
      SetDroppedWidth(nWidth);
    }
  }
  return CColorComboBox::OnChildNotify(message, wParam, lParam, pResult);
}

LRESULT CFlatAccCombo::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE: {
      // The base class goes first, because rows can only be added once the combo exists. A failed
      // creation is passed on before anything is filled.
      LRESULT lr = CColorComboBox::WindowProc(message, wParam, lParam);
      if (lr == -1) return lr;
      SetItemHeight(-1, 18);
      Fill();
      WindowEnable(GetCount() > 0, nullptr);
      return lr;
    }
    case WM_CTLCOLORLISTBOX:
      if (!m_pListBox && (HWND)lParam != m_hWnd) {
        m_pListBox = CWnd::FromHandle((HWND)lParam);
        if (m_nItemHeight > 0 && GetCount() > 0) {
          m_pListBox->SendMessage(LB_SETITEMHEIGHT, 0, m_nItemHeight);
          CRect rc;
          m_pListBox->GetWindowRect(rc);
          // The list is made one row taller than its content: five rows of 16 pixels give 96.
          m_pListBox->SetWindowPos(nullptr, 0, 0, rc.Width(), (GetCount() + 1) * m_nItemHeight,
                                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        }
        return CWnd::DefWindowProc(message, wParam, lParam);
      }
      break;
    case WM_COMMAND:
      if (HIWORD(wParam) == EN_UPDATE) {
        // Edited text no longer stands for the account chosen before, so that copy is dropped. The
        // parent is told by a posted message and so reacts only after this update is done.
        RemoveSelAccInfo();
        if (CWnd* pParent = GetParent())
          pParent->PostMessage(WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(), CBN_EDITCHANGE), (LPARAM)m_hWnd);
      }
      break;
    case WM_DESTROY:
      // Must run before the base class handles the message, while the rows can still be read.
      FreeItemRecords();
      if (m_editAcc.GetSafeHwnd()) m_editAcc.DestroyWindow();
      break;
    default:
      break;
  }
  return CColorComboBox::WindowProc(message, wParam, lParam);
}

BOOL CFlatAccCombo::PreTranslateMessage(MSG* pMsg) { return CColorComboBox::PreTranslateMessage(pMsg); }
