// The price-type combo and its facade.
#include <cstdlib>
#include <cstring>

#include "basekit/exchcode.h"
#include "formwidgets/pricetype.h"
#include "symboltable/symboltable.h"

namespace {

// Each entry is a label, a bar and a number, ended by a newline; SetStringValue splits this form.
// In these tables an (IOC) entry has its plain entry's number plus 100 and a (FOK) entry plus 200,
// so 3 goes with 103 and 203. The numbers 5, 7, 61 and 81 have no such variants.
constexpr const char* kFullList =
    "지정가|0\n시장가|3\n조건부지정가|5\n최유리지정가|6\n최우선지정가|7\n지정가(IOC)|100\n시장가(IOC)|103\n"
    "최유리지정가(IOC)|106\n지정가(FOK)|200\n시장가(FOK)|203\n최유리지정가(FOK)|206\n장개시전시간외종가|61\n"
    "시간외종가|81\n";
// Leaves out 3, 6 and 7 with their variants; kListB keeps 3, and kListC keeps 6 and 7. ChooseList
// picks among them by cCodeKind.
constexpr const char* kListA = "지정가|0\n조건부지정가|5\n지정가(IOC)|100\n지정가(FOK)|200\n장개시전시간외종가|61\n시간외종가|81\n";
constexpr const char* kListB =
    "지정가|0\n시장가|3\n조건부지정가|5\n지정가(IOC)|100\n시장가(IOC)|103\n지정가(FOK)|200\n시장가(FOK)|203\n"
    "장개시전시간외종가|61\n시간외종가|81\n";
constexpr const char* kListC =
    "지정가|0\n조건부지정가|5\n최유리지정가|6\n최우선지정가|7\n지정가(IOC)|100\n최유리지정가(IOC)|106\n"
    "지정가(FOK)|200\n최유리지정가(FOK)|206\n장개시전시간외종가|61\n시간외종가|81\n";
constexpr const char* kDaejuList = "지정가|0\n시간외종가|81\n";
constexpr const char* kOTMarketList = "지정가|82\n";
constexpr const char* kLimitOnlyList = "지정가|0\n";

// The first line of a list, with its newline.
CString FirstLine(const CString& strList) {
  // A text with no newline, the empty one included, comes back whole.
  const int end = strList.Find('\n');
  return end < 0 ? strList : strList.Left(end + 1);
}

}  // namespace

// The combo keeps a record pointer and three mode values. Its setters store first and rebuild
// through InitialControl only when the window exists, so they may be called before creation.
IMPLEMENT_DYNAMIC(CScriptHokaTypeCmb, CColorComboBox)

CScriptHokaTypeCmb::CScriptHokaTypeCmb()
    : m_pCodeTable(nullptr), m_nTradeKind(-1), m_nOTMarket(0), m_nDaejuOrder(0), m_pFacade(nullptr) {}

CScriptHokaTypeCmb::~CScriptHokaTypeCmb() {
  // Destroying the window here, while the object is still of this class, lets its own overrides
  // handle the messages sent during destruction.
  if (GetSafeHwnd() != nullptr) DestroyWindow();
}

// pRecord must really be a CODE_TABLE address, since the cast from void* checks nothing. Only the
// pointer is kept, so the record has to outlive its use here. A null record is accepted and leads
// to an empty, disabled combo.
void CScriptHokaTypeCmb::SetCodeTable(void* pRecord) {
  m_pCodeTable = static_cast<CODE_TABLE*>(pRecord);
  if (GetSafeHwnd() != nullptr) InitialControl();
}

// An unknown code returns 0 and leaves the earlier record and entries in place.
int CScriptHokaTypeCmb::SetFullCode(CString strCode) {
  CODE_TABLE* record = CCodeTableMan::GetCodeRecord(strCode, 1);
  if (record == nullptr) return 0;
  SetCodeTable(record);
  return 1;
}

void CScriptHokaTypeCmb::SetHokaTypeMode(int nTradeKind, int nOTMarket, int nDaejuOrder) {
  m_nTradeKind = nTradeKind;
  m_nOTMarket = nOTMarket;
  m_nDaejuOrder = nDaejuOrder;
  if (GetSafeHwnd() != nullptr) InitialControl();
}

// *pHasList separates "no list applies" from a list that is merely empty. Order matters: the
// nDaejuOrder test comes before the record's kind, so with trade kind 1 it also overrides
// nOTMarket.
CString CScriptHokaTypeCmb::ChooseList(const CODE_TABLE* pRecord, int nTradeKind, int nOTMarket, int nDaejuOrder,
                                       BOOL* pHasList) {
  *pHasList = TRUE;
  if (pRecord == nullptr) {
    *pHasList = FALSE;
    return CString();
  }
  if (nDaejuOrder && nTradeKind == 1) return kDaejuList;
  switch (pRecord->cInstKind) {
    case '1':
    case '8':
      return nOTMarket ? kOTMarketList : kFullList;
    case '2':
    case '9':
      if (nOTMarket) return kOTMarketList;
      // Reached only with nOTMarket zero. A cCodeKind outside '0' to '3' falls through to the
      // no-list result at the end.
      switch (pRecord->cCodeKind) {
        case '0': return kListA;
        case '1': return kFullList;
        case '2': return kListB;
        case '3': return kListC;
        default: break;
      }
      break;
    case '4':
    case '6':
    case 'S':
    case 'E': {
      CString list;
      list.LoadString(kLanguageListID);
      // The id may fill its field without a terminator, so the read is bounded to 9 characters.
      const CString exchange(pRecord->szExchangeId, static_cast<int>(strnlen(pRecord->szExchangeId, 9)));
      return IsShanghaiType(exchange) ? FirstLine(list) : list;
    }
    case 'L':
      return kLimitOnlyList;
    default:
      break;
  }
  *pHasList = FALSE;
  return CString();
}

// Rebuilds everything from the stored state: entries are cleared, refilled if a list applies, and
// then CheckedControl settles the enabled state. It must follow the filling because it depends on
// GetCount. Any earlier selection is lost.
int CScriptHokaTypeCmb::InitialControl() {
  if (m_pCodeTable != nullptr && m_pCodeTable->cInstKind == 'G' && !IsWindowVisible()) ShowWindow(SW_SHOWNA);
  // Redraw is held back while the entries change, then turned on again and followed by one
  // Invalidate, which avoids flicker.
  SendMessage(WM_SETREDRAW, FALSE, 0);
  ResetContent();
  BOOL hasList = FALSE;
  const CString list = ChooseList(m_pCodeTable, m_nTradeKind, m_nOTMarket, m_nDaejuOrder, &hasList);
  if (hasList) SetStringValue(list);
  CheckedControl();
  SendMessage(WM_SETREDRAW, TRUE, 0);
  Invalidate();
  return hasList;
}

// Appends to what the combo already holds, so InitialControl empties it first. Parsing stops at
// the first blank line, or at a line with no bar or no label; entries added before that stay. A
// last line without a newline still counts.
int CScriptHokaTypeCmb::SetStringValue(const char* lpszList) {
  if (lpszList == nullptr) return 0;
  const CString list(lpszList);
  int start = 0;
  while (start < list.GetLength()) {
    int end = list.Find('\n', start);
    if (end < 0) end = list.GetLength();
    const CString line = list.Mid(start, end - start);
    start = end + 1;
    if (line.IsEmpty()) break;
    const int bar = line.Find('|');
    if (bar <= 0) break;
    const int index = AddString(line.Left(bar));
    if (index < 0) break;
    // The number goes into the item data, which GetValue returns and SetValue and RemoveDealKind
    // search. For "시장가|3" the item shows 시장가 and carries 3.
    SetItemData(index, static_cast<DWORD_PTR>(static_cast<LONG_PTR>(std::atoi(line.Mid(bar + 1)))));
  }
  SetCurSel(GetCount() > 0 ? 0 : -1);
  return 1;
}

// Needs a record, at least one entry and trade kind 0, 1 or 4; the initial kind of -1 therefore
// keeps the combo disabled.
int CScriptHokaTypeCmb::CheckEnableStatus() {
  return m_pCodeTable != nullptr && GetCount() > 0 && (m_nTradeKind == 0 || m_nTradeKind == 1 || m_nTradeKind == 4);
}

int CScriptHokaTypeCmb::CheckedControl() {
  const int enable = CheckEnableStatus();
  // The negations turn both values into plain booleans before comparing, so only a real change of
  // state calls EnableWindow. If the combo was enabled and stays so, the selection made by
  // SetStringValue stands.
  if (!enable != !IsWindowEnabled()) {
    EnableWindow(enable);
    SetCurSel(enable ? 0 : -1);
  } else if (!enable) {
    SetCurSel(-1);  // rebuilt while disabled: a disabled combo offers no price type
  }
  return enable;
}

// Without a selection, as in a disabled combo, the call is ignored. A number not in the list falls
// back to the first entry: with 0 and 81 listed, asking for 61 selects 0 and reports 0.
void CScriptHokaTypeCmb::SetValue(int nCode) {
  if (GetCurSel() < 0 || m_pFacade == nullptr) return;
  int chosen = 0;
  for (int i = GetCount() - 1; i >= 0; --i) {
    if (static_cast<int>(GetItemData(i)) == nCode) {
      chosen = i;
      break;
    }
  }
  SetCurSel(chosen);
  // SetCurSel sends no CBN_SELCHANGE, so the facade has to be told directly.
  m_pFacade->OnSelectChange(static_cast<int>(GetItemData(chosen)));
}

// nCode is -1 whenever FALSE is returned.
int CScriptHokaTypeCmb::GetValue(int& nCode) {
  nCode = -1;
  if (GetSafeHwnd() == nullptr || GetCurSel() < 0 || m_pFacade == nullptr) return FALSE;
  nCode = static_cast<int>(GetItemData(GetCurSel()));
  return TRUE;
}

void CScriptHokaTypeCmb::RemoveDealKind(int nCode) {
  // Running backwards keeps the remaining indexes valid as DeleteString shifts later items down.
  for (int i = GetCount() - 1; i >= 0; --i)
    if (static_cast<int>(GetItemData(i)) == nCode) DeleteString(i);
}

void CScriptHokaTypeCmb::SetFont(CFont* pFont) {
  // A null font sends a null handle, which makes the control use the system font.
  const WPARAM font = reinterpret_cast<WPARAM>(pFont != nullptr ? pFont->GetSafeHandle() : nullptr);
  SendMessage(WM_SETFONT, font, FALSE);
  if (CWnd* edit = GetEditPart(); edit != nullptr && edit->GetSafeHwnd() != nullptr)
    edit->SendMessage(WM_SETFONT, font, TRUE);
  if (GetTextStatic()->GetSafeHwnd() != nullptr) GetTextStatic()->SendMessage(WM_SETFONT, font, TRUE);
}

void CScriptHokaTypeCmb::OnSelectChange() {
  const int index = GetCurSel();
  if (index >= 0 && m_pFacade != nullptr) m_pFacade->OnSelectChange(static_cast<int>(GetItemData(index)));
}

// Handles the notification reflected from the parent. Returning TRUE for a selection change marks
// it as handled, so the parent does not process it further.
BOOL CScriptHokaTypeCmb::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  const BOOL handled = CColorComboBox::OnChildNotify(message, wParam, lParam, pResult);
  if (message == WM_COMMAND && HIWORD(wParam) == CBN_SELCHANGE) {
    OnSelectChange();
    return TRUE;
  }
  return handled;
}

LRESULT CScriptHokaTypeCmb::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_CREATE) {
    if (CColorComboBox::WindowProc(message, wParam, lParam) == -1) return -1;
    // Creation is refused without a facade, so SetWrapClass has to come before Create.
    if (m_pFacade == nullptr) return -1;
    InitialControl();
    return 0;
  }
  return CColorComboBox::WindowProc(message, wParam, lParam);
}

// ---- Facade --------------------------------------------------------------------------------

CWrappingScriptHokaTypeCmb::CWrappingScriptHokaTypeCmb() : m_pCombo(nullptr) {}

CWrappingScriptHokaTypeCmb::CWrappingScriptHokaTypeCmb(const CWrappingScriptHokaTypeCmb& other)
    : m_pCombo(other.m_pCombo) {}

CWrappingScriptHokaTypeCmb& CWrappingScriptHokaTypeCmb::operator=(const CWrappingScriptHokaTypeCmb& other) {
  m_pCombo = other.m_pCombo;
  return *this;
}

CWrappingScriptHokaTypeCmb::~CWrappingScriptHokaTypeCmb() {
  CScriptHokaTypeCmb* combo = m_pCombo;
  m_pCombo = nullptr;
  if (combo != nullptr) combo->SetWrapClass(nullptr);
  delete combo;
}

// With no record set yet, the new combo starts empty and disabled until a code table arrives.
int CWrappingScriptHokaTypeCmb::CreateHokaType(CWnd* pParent, void* pNotifyFacade, CRect rect, UINT nID,
                                               int nTradeKind, int nOTMarket, int nDaejuOrder) {
  auto* combo = new CScriptHokaTypeCmb;
  combo->SetWrapClass(pNotifyFacade);
  // The mode values are set before the window, so its creation builds the entries once.
  combo->SetHokaTypeMode(nTradeKind, nOTMarket, nDaejuOrder);
  const CRect at(0, 0, rect.Width(), rect.Height());
  if (!combo->Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | CBS_DROPDOWNLIST, at, pParent, nID)) {
    delete combo;
    return 0;
  }
  // The old combo goes only after the new one exists, so a failed creation leaves it working.
  delete m_pCombo;
  m_pCombo = combo;
  return 1;
}

// For a drop-down combo the window height covers the opened list, hence nExtent in the move. The
// closed height follows the selection field, which is set separately.
void CWrappingScriptHokaTypeCmb::MoveHokaCombo(int nWidth, int nHeight, int nExtent) {
  if (m_pCombo == nullptr || m_pCombo->GetSafeHwnd() == nullptr) return;
  m_pCombo->MoveWindow(0, 0, nWidth, nExtent, TRUE);
  CRect client;
  m_pCombo->GetClientRect(&client);
  // The field grows or shrinks by the gap between wanted and actual height: field 15, client 21
  // and nHeight 25 give 19.
  const int field = m_pCombo->GetItemHeight(-1) + nHeight - client.Height();
  if (field > 0) m_pCombo->SetItemHeight(-1, static_cast<UINT>(field));
}

void CWrappingScriptHokaTypeCmb::SetHokaFont(CFont* pFont) {
  if (m_pCombo != nullptr && m_pCombo->GetSafeHwnd() != nullptr) m_pCombo->SetFont(pFont);
}

// Unlike the combo's own setter, a null record is ignored here and the current entries stay.
void CWrappingScriptHokaTypeCmb::SetCodeTable(void* pRecord) {
  if (m_pCombo != nullptr && pRecord != nullptr) m_pCombo->SetCodeTable(pRecord);
}

void CWrappingScriptHokaTypeCmb::SetFullCode(CString strCode) {
  if (m_pCombo != nullptr) m_pCombo->SetFullCode(strCode);
}

void CWrappingScriptHokaTypeCmb::SetHokaTypeMode(long nTradeKind, int nOTMarket, int nDaejuOrder) {
  if (m_pCombo != nullptr) m_pCombo->SetHokaTypeMode(static_cast<int>(nTradeKind), nOTMarket, nDaejuOrder);
}

void CWrappingScriptHokaTypeCmb::SetValue(int nCode) {
  if (m_pCombo != nullptr && m_pCombo->GetSafeHwnd() != nullptr) m_pCombo->SetValue(nCode);
}

int CWrappingScriptHokaTypeCmb::GetValue(int& nCode) {
  nCode = -1;
  return m_pCombo != nullptr ? m_pCombo->GetValue(nCode) : FALSE;
}

// This lasts only until the next rebuild, when CheckedControl decides the state again.
void CWrappingScriptHokaTypeCmb::EnableWindow(BOOL bEnable) {
  if (m_pCombo != nullptr && m_pCombo->GetSafeHwnd() != nullptr) m_pCombo->EnableWindow(bEnable);
}

void CWrappingScriptHokaTypeCmb::SetFocus() {
  if (m_pCombo != nullptr && m_pCombo->GetSafeHwnd() != nullptr) m_pCombo->SetFocus();
}
