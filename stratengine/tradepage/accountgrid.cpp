// The multi-account settings: the account grid and its dialog.
#include "tradepage/accountgrid.h"

#include <cstdlib>
#include <cstring>

#include "legacykit.h"

namespace {

constexpr UINT kHeaders = 60007;        // "号码|账号|账户密码|数量|确认"
constexpr UINT kTradePassword = 62741;  // "交易密码"
constexpr UINT kEnterPassword = 60813;  // "请输入密码."
constexpr UINT kMsgAfterPasswordEdit = WM_APP + 0x331;
constexpr LONG kCheckBoxCellType = 2;
constexpr COLORREF kSelection = 16760767;  // red 191, green 191, blue 255
const char* const kMask = "********";

constexpr UINT kGridFrame = 10241;
constexpr UINT kButtonConfirm = 10001;
constexpr UINT kButtonClear = 10004;
constexpr UINT kButtonDelete = 10007;
constexpr UINT kButtonUp = 10005;
constexpr UINT kButtonDown = 10006;
constexpr UINT kButtons[] = {kButtonConfirm, kButtonClear, kButtonDelete, kButtonUp, kButtonDown};

void FreeEntry(M_ACCOUNT_INFO* entry) {
  if (entry == nullptr) return;
  WipeText(entry->Password);
  delete entry;
}

CString AccountText(const CString& number, const CString& name) { return number + " " + name; }

}  // namespace

// ---- The password editor -------------------------------------------------------------

BEGIN_MESSAGE_MAP(CAccountSettingGird::PasswordEdit, legacytable::CUGPassWordEdit)
  ON_MESSAGE(WM_SETTEXT, &CAccountSettingGird::PasswordEdit::OnSetTextStart)
END_MESSAGE_MAP()

// The grid puts the cell's mask into the editor when an edit starts; the held password
// takes its place so the edit starts from it.
LRESULT CAccountSettingGird::PasswordEdit::OnSetTextStart(WPARAM wParam, LPARAM lParam) {
  if (m_pStartText != nullptr) {
    const char* text = m_pStartText;
    m_pStartText = nullptr;
    return DefWindowProc(WM_SETTEXT, wParam, reinterpret_cast<LPARAM>(text));
  }
  return OnSetTextMessage(wParam, lParam);
}

// ---- The grid --------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CAccountSettingGird, legacytable::CTablekitCtrl)
  ON_MESSAGE(kMsgAfterPasswordEdit, &CAccountSettingGird::OnAfterPasswordEdit)
END_MESSAGE_MAP()

CAccountSettingGird::CAccountSettingGird(int nTotalLimit, CPtrArray* pOutput, CPtrArray* pHostAccounts,
                                         CIFSystemChart* pHost)
    : legacytable::CTablekitCtrl(0),
      m_pOutput(pOutput),
      m_pHostAccounts(pHostAccounts),
      m_pHost(pHost),
      m_nTotalLimit(nTotalLimit) {
  if (pOutput != nullptr) {
    for (INT_PTR i = 0; i < pOutput->GetSize(); ++i)
      if (pOutput->GetAt(i) != nullptr) m_entries.Add(pOutput->GetAt(i));
    pOutput->RemoveAll();
  }
  for (INT_PTR i = 0; i < m_entries.GetSize(); ++i) TakeStoredPassword(static_cast<M_ACCOUNT_INFO*>(m_entries[i]));
}

CAccountSettingGird::~CAccountSettingGird() {
  if (CSysTradeMain::GetPasswordIF() == this) CSysTradeMain::SetPasswordIF(nullptr);
  m_editPassword.ForgetAllPasswords();
  FreeEntries();
}

void CAccountSettingGird::FreeEntries() { CSystemSettingMemePage::RemoveAllAccountInfo(&m_entries); }

M_ACCOUNT_INFO* CAccountSettingGird::GetEntry(LONG row) const {
  if (row < 0 || row >= m_entries.GetSize()) return nullptr;
  return static_cast<M_ACCOUNT_INFO*>(m_entries[row]);
}

// A row without a password takes the one the host keeps with the account, confirmed.
void CAccountSettingGird::TakeStoredPassword(M_ACCOUNT_INFO* pEntry) const {
  if (pEntry == nullptr || !pEntry->Password.IsEmpty() || m_pHostAccounts == nullptr) return;
  for (INT_PTR i = 0; i < m_pHostAccounts->GetSize(); ++i) {
    const auto* item = static_cast<const ACCOUNT_ITEM_INFO*>(m_pHostAccounts->GetAt(i));
    if (item == nullptr || item->Number.CompareNoCase(pEntry->Number) != 0) continue;
    if (!item->Password.IsEmpty()) {
      pEntry->Password = item->Password;
      pEntry->Confirmed = 1;
    }
    return;
  }
}

void CAccountSettingGird::OnSetup() {
  SetNumberCols(kCols);
  InitialGrid(0, -10);
  SetTH_NumberRows(1);
  SetTH_Height(18);
  SetSH_NumberCols(0);
  SetSH_Width(0);
  SetDefRowHeight(18);
  if (m_hGridFont != nullptr) SetDefFont(m_hGridFont);
  SetMargin(2);
  SetHighlightRow(TRUE);
  SetCurrentCellMode(2);
  SetVS_Width(10);
  SetHS_Height(10);
  SetSelectionColor(kSelection);
  for (int col = 0; col < kCols; ++col) QuickSetText(col, -1, legacykit::ExtractSubString(kHeaders, col));
  if (m_pHost != nullptr && m_pHost->TivUseTradePassword() != 0)
    QuickSetText(kColPassword, -1, legacykit::LoadResString(kTradePassword));
  AdjustComponentSizes();
  LONG widths[kCols] = {800, 4700, 2000, 1700, 800};
  ResizeColumn(kCols, widths, 0, 0);
  m_editPassword.CreateForGrid(this, kPasswordEditID);
  FillAllRows();
}

void CAccountSettingGird::FillRow(LONG row) {
  const M_ACCOUNT_INFO* entry = GetEntry(row);
  CString number;
  number.Format("%d", static_cast<int>(row + 1));
  QuickSetText(kColNumber, row, entry != nullptr ? number : CString());
  QuickSetAlignment(kColNumber, row, UG_ALIGNRIGHT);
  QuickSetCellType(kColAccount, row, legacytable::kDropListCellType);
  QuickSetText(kColAccount, row, entry != nullptr ? AccountText(entry->Number, entry->AccountName) : CString());
  QuickSetText(kColPassword, row, entry != nullptr && !entry->Password.IsEmpty() ? kMask : "");
  CString quantity;
  if (entry != nullptr && entry->Quantity >= 1) quantity.Format("%d", entry->Quantity);
  QuickSetText(kColQuantity, row, quantity);
  QuickSetAlignment(kColQuantity, row, UG_ALIGNRIGHT);
  CUGCell cell;
  GetCell(kColConfirmed, row, &cell);
  cell.SetCellType(entry != nullptr ? kCheckBoxCellType : 0);
  cell.SetCellTypeEx(UGCT_CHECKBOXBOXONLY | UGCT_CHECKBOXCHECKMARK);
  if (entry != nullptr)
    cell.SetNumber(entry->Confirmed ? 1 : 0);
  else
    cell.SetText("");
  cell.SetAlignment(UG_ALIGNCENTER);
  SetCell(kColConfirmed, row, &cell);
  const COLORREF back = (row % 2) == 1 ? GetVirtualFillColor() : RGB(255, 255, 255);
  for (int col = 0; col < kCols; ++col) QuickSetBackColor(col, row, back);
}

void CAccountSettingGird::FillAllRows() {
  const LONG rows = static_cast<LONG>(m_entries.GetSize()) + 1;
  SetNumberRows(rows, 0);
  for (LONG row = 0; row < rows; ++row) FillRow(row);
  if (m_hWnd != nullptr) RedrawAll();
}

int CAccountSettingGird::IsValidRows() const {
  for (INT_PTR i = 0; i < m_entries.GetSize(); ++i) {
    const auto* entry = static_cast<const M_ACCOUNT_INFO*>(m_entries[i]);
    if (entry->Number.IsEmpty() || !entry->Confirmed || entry->Quantity < 1) return 0;
  }
  return 1;
}

void CAccountSettingGird::CopyEntriesTo(CPtrArray* pOut) const {
  if (pOut == nullptr) return;
  for (INT_PTR i = 0; i < m_entries.GetSize(); ++i) {
    const auto* from = static_cast<const M_ACCOUNT_INFO*>(m_entries[i]);
    auto* to = new M_ACCOUNT_INFO;
    to->Confirmed = from->Confirmed;
    to->Number = from->Number;
    to->AccountName = from->AccountName;
    to->Password = from->Password;
    to->Quantity = from->Quantity;
    to->Reserved = from->Reserved;
    to->Kind = '1';
    to->KindValue = 0;
    pOut->Add(to);
  }
}

void CAccountSettingGird::Notify(UINT message, WPARAM wParam) {
  CWnd* parent = GetParent();
  if (parent != nullptr && parent->GetSafeHwnd() != nullptr) parent->SendMessage(message, wParam, 0);
}

// ---- Accounts ----

void CAccountSettingGird::GetOfferedAccounts(CPtrArray* pOut) const {
  pOut->RemoveAll();
  if (m_pHostAccounts == nullptr) return;
  for (INT_PTR i = 0; i < m_pHostAccounts->GetSize(); ++i) {
    auto* item = static_cast<ACCOUNT_ITEM_INFO*>(m_pHostAccounts->GetAt(i));
    if (item == nullptr) continue;
    bool used = false;
    for (INT_PTR j = 0; j < m_entries.GetSize() && !used; ++j)
      used = static_cast<const M_ACCOUNT_INFO*>(m_entries[j])->Number.CompareNoCase(item->Number) == 0;
    if (!used) pOut->Add(item);
  }
}

void CAccountSettingGird::ChooseAccount(LONG row, const ACCOUNT_ITEM_INFO* pItem) {
  if (pItem == nullptr || row < 0 || row > m_entries.GetSize()) return;
  M_ACCOUNT_INFO* entry = GetEntry(row);
  if (entry == nullptr) {
    entry = new M_ACCOUNT_INFO;
    m_entries.Add(entry);
  }
  if (m_nConfirmRow == row) m_nConfirmRow = -1;
  entry->Number = pItem->Number;
  entry->AccountName = pItem->Name;
  entry->Kind = pItem->Kind;
  entry->KindValue = pItem->KindValue;
  WipeText(entry->Password);
  entry->Quantity = 0;
  entry->Confirmed = 0;
  TakeStoredPassword(entry);
  FillAllRows();
  Notify(WM_ACCOUNT_CHECK_DONE, 0);
}

// ---- Passwords ----

void CAccountSettingGird::StorePassword(LONG row, const CString& strPassword) {
  M_ACCOUNT_INFO* entry = GetEntry(row);
  if (entry == nullptr) return;
  WipeText(entry->Password);
  entry->Password = strPassword;
  entry->Confirmed = 0;
  FillRow(row);
  RedrawRange(0, row, kCols - 1, row);
  ConfirmRow(row);
}

int CAccountSettingGird::ConfirmRow(LONG row) {
  M_ACCOUNT_INFO* entry = GetEntry(row);
  if (entry == nullptr) return 0;
  if (entry->Password.IsEmpty()) {
    legacykit::ScreenMsgBox(4, kEnterPassword, this, MB_OK | MB_ICONWARNING);
    return 0;
  }
  if (m_pHost == nullptr) return 0;  // nobody to ask: the row stays unconfirmed
  CSysTradeMain::SetPasswordIF(this);
  m_nConfirmRow = row;
  if (m_pHost->TivCheckPassword(entry->Number, entry->Password) == 0) {
    CSysTradeMain::SetPasswordIF(nullptr);
    m_nConfirmRow = -1;
    return 0;
  }
  Notify(WM_ACCOUNT_EDIT_ENABLE, 0);
  return 1;
}

void CAccountSettingGird::ConfirmNext() {
  for (INT_PTR i = 0; i < m_entries.GetSize(); ++i) {
    if (static_cast<const M_ACCOUNT_INFO*>(m_entries[i])->Confirmed) continue;
    if (ConfirmRow(static_cast<LONG>(i))) return;  // goes on when the answer comes
    break;
  }
  m_bConfirmAll = 0;
  Notify(WM_ACCOUNT_EDIT_ENABLE, 1);
}

void CAccountSettingGird::ConfirmAll() {
  m_bConfirmAll = 1;
  Notify(WM_ACCOUNT_EDIT_ENABLE, 0);
  ConfirmNext();
}

void CAccountSettingGird::RcvPasswordStatus(int nStatus, const char* lpszMessage) {
  if (CSysTradeMain::GetPasswordIF() == this) CSysTradeMain::SetPasswordIF(nullptr);
  const LONG row = m_nConfirmRow;
  m_nConfirmRow = -1;
  M_ACCOUNT_INFO* entry = GetEntry(row);
  if (entry == nullptr) {
    m_bConfirmAll = 0;
    Notify(WM_ACCOUNT_EDIT_ENABLE, 1);
    return;
  }
  if (nStatus != 0) {
    entry->Confirmed = 0;
    WipeText(entry->Password);
    FillRow(row);
    RedrawRange(0, row, kCols - 1, row);
    m_bConfirmAll = 0;
    Notify(WM_ACCOUNT_EDIT_ENABLE, 1);
    legacykit::ScreenMsgBox(1, 0, this, MB_OK | MB_ICONWARNING, lpszMessage ? lpszMessage : "");
    if (m_hWnd != nullptr) StartEdit(kColPassword, row, 0);
    return;
  }
  entry->Confirmed = 1;
  FillRow(row);
  RedrawRange(0, row, kCols - 1, row);
  if (m_bConfirmAll)
    ConfirmNext();
  else
    Notify(WM_ACCOUNT_EDIT_ENABLE, 1);
}

// ---- Rows ----

void CAccountSettingGird::ClearRows() {
  if (m_nConfirmRow >= 0 && CSysTradeMain::GetPasswordIF() == this) CSysTradeMain::SetPasswordIF(nullptr);
  m_nConfirmRow = -1;
  m_editPassword.ForgetAllPasswords();
  FreeEntries();
  FillAllRows();
}

void CAccountSettingGird::DeleteSelectedRow() {
  const LONG row = GetCurrentRow();
  M_ACCOUNT_INFO* entry = GetEntry(row);
  if (entry == nullptr) return;
  if (m_nConfirmRow == row) {
    if (CSysTradeMain::GetPasswordIF() == this) CSysTradeMain::SetPasswordIF(nullptr);
    m_nConfirmRow = -1;
  } else if (m_nConfirmRow > row) {
    --m_nConfirmRow;
  }
  FreeEntry(entry);
  m_entries.RemoveAt(row);
  DeleteRow(row);
  m_editPassword.ForgetAllPasswords();
  // The rows below move up: their numbers and band colours follow.
  for (LONG r = row; r < GetNumberRows(); ++r) FillRow(r);
  RedrawAll();
}

void CAccountSettingGird::MoveSelectedRow(int nDelta) {
  const int count = static_cast<int>(m_entries.GetSize());
  const LONG row = GetCurrentRow();
  if (count < 2 || row < 0 || row >= count || nDelta == 0) return;
  LONG to = row + (nDelta < 0 ? -1 : 1);
  if (to < 0) to = count - 1;  // the first row moved up becomes the last entry
  if (to >= count) to = 0;     // the last entry moved down goes to the top
  void* moved = m_entries[row];
  m_entries.RemoveAt(row);
  m_entries.InsertAt(to, moved);
  if (m_nConfirmRow == row) m_nConfirmRow = to;
  m_editPassword.ForgetAllPasswords();
  FillAllRows();
  GotoRow(to);
}

int CAccountSettingGird::ParseQuantity(const char* lpszText) {
  CString text(lpszText != nullptr ? lpszText : "");
  text.Remove(',');
  text.Trim();
  return static_cast<int>(std::strtol(text, nullptr, 10));
}

// ---- Editing ----

int CAccountSettingGird::OnEditStart(int col, LONG row, CWnd** edit) {
  M_ACCOUNT_INFO* entry = GetEntry(row);
  if (entry == nullptr) return FALSE;
  if (col == kColPassword) {
    m_editPassword.ForgetAllPasswords();
    m_editPassword.m_pStartText = entry->Password;
    m_bEditConfirmed = entry->Confirmed;
    *edit = &m_editPassword;
    return TRUE;
  }
  return col == kColQuantity;
}

int CAccountSettingGird::OnEditVerify(int col, LONG row, CWnd* edit, UINT* key) {
  if (col == kColPassword) {
    // Every key typed makes the password a new one to confirm.
    if (M_ACCOUNT_INFO* entry = GetEntry(row); entry != nullptr && entry->Confirmed) {
      entry->Confirmed = 0;
      FillRow(row);
      RedrawCell(kColConfirmed, row);
    }
    return TRUE;
  }
  if (col != kColQuantity || key == nullptr) return TRUE;
  const UINT ch = *key;
  if (ch < ' ' || (ch >= '0' && ch <= '9') || ch == ',') return TRUE;
  auto* editor = static_cast<CEdit*>(edit);
  if (editor == nullptr || editor->GetSafeHwnd() == nullptr) return FALSE;
  CString typed;
  editor->GetWindowText(typed);
  if (ch == '.') return typed.Find('.') < 0;
  if (ch == '-') {
    int start = 0, end = 0;
    editor->GetSel(start, end);
    return start == 0 && typed.Find('-') < 0;
  }
  return FALSE;
}

int CAccountSettingGird::OnEditFinish(int col, LONG row, CWnd* edit, LPCSTR text, BOOL cancelled) {
  M_ACCOUNT_INFO* entry = GetEntry(row);
  if (entry == nullptr) return TRUE;
  if (col == kColPassword) {
    m_editPassword.m_pStartText = nullptr;
    if (cancelled) {
      // The held password stays, and so does its confirmation.
      entry->Confirmed = m_bEditConfirmed;
    } else {
      CString typed;
      if (edit != nullptr) static_cast<legacytable::CUGPassWordEdit*>(edit)->GetWindowText(typed);
      StorePassword(row, typed);
      WipeText(typed);
    }
    PostMessage(kMsgAfterPasswordEdit, static_cast<WPARAM>(row), 0);
    return TRUE;
  }
  if (col == kColQuantity && !cancelled) {
    entry->Quantity = ParseQuantity(text);
    FillRow(row);
    Notify(WM_ACCOUNT_CHECK_DONE, 0);
  }
  return TRUE;
}

// The editor has put its mask and a copy of the typed text into the cell and its store:
// the cell shows the fixed mask again and the copy is wiped.
LRESULT CAccountSettingGird::OnAfterPasswordEdit(WPARAM, LPARAM) {
  m_editPassword.ForgetAllPasswords();
  for (LONG row = 0; row < m_entries.GetSize(); ++row) {
    if (IsEditing() && m_editCol == kColPassword && m_editRow == row) continue;
    const M_ACCOUNT_INFO* entry = GetEntry(row);
    QuickSetText(kColPassword, row, !entry->Password.IsEmpty() ? kMask : "");
  }
  RedrawCol(kColPassword);
  return 0;
}

int CAccountSettingGird::OnEditContinue(int oldCol, LONG oldRow, int* newCol, LONG* newRow) {
  // Enter goes to the same column of the next entry row, never past the last one.
  if (oldCol != kColPassword && oldCol != kColQuantity) return FALSE;
  if (oldRow + 1 >= m_entries.GetSize()) return FALSE;
  *newCol = oldCol;
  *newRow = oldRow + 1;
  return TRUE;
}

int CAccountSettingGird::OnCellTypeNotify(LONG typeId, int col, LONG row, LONG msg, LONG_PTR param) {
  if (col == kColConfirmed && msg == UGCT_CHECKBOXSET) {
    // The entry's flag alone decides: a click on the box changes nothing.
    FillRow(row);
    RedrawCell(col, row);
    return TRUE;
  }
  if (col != kColAccount) return legacytable::CTablekitCtrl::OnCellTypeNotify(typeId, col, row, msg, param);
  if (msg == UGCT_DROPLISTSTART) {
    auto* lines = reinterpret_cast<CStringList*>(param);
    GetOfferedAccounts(&m_offered);
    lines->RemoveAll();
    for (INT_PTR i = 0; i < m_offered.GetSize(); ++i) {
      const auto* item = static_cast<const ACCOUNT_ITEM_INFO*>(m_offered[i]);
      lines->AddTail(AccountText(item->Number, item->Name));
    }
    m_strDropText = QuickGetText(kColAccount, row);
    return m_offered.GetSize() > 0;
  }
  if (msg == UGCT_DROPLISTSELECTED) {
    if (param >= 0 && param < m_offered.GetSize()) ChooseAccount(row, static_cast<ACCOUNT_ITEM_INFO*>(m_offered[param]));
    m_offered.RemoveAll();
    return TRUE;
  }
  if (msg == UGCT_DROPLISTSELECT) return FALSE;  // the row was filled by the choice
  return TRUE;
}

BOOL CAccountSettingGird::PreTranslateMessage(MSG* pMsg) {
  if (pMsg->message == WM_MOUSEWHEEL && IsEditing()) return TRUE;
  return legacytable::CTablekitCtrl::PreTranslateMessage(pMsg);
}

// ---- The dialog ----------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CMultiAccountSettingDlg, CDefDlg)
  ON_BN_CLICKED(kButtonConfirm, &CMultiAccountSettingDlg::OnConfirmAll)
  ON_BN_CLICKED(kButtonClear, &CMultiAccountSettingDlg::OnClearRows)
  ON_BN_CLICKED(kButtonDelete, &CMultiAccountSettingDlg::OnDeleteRow)
  ON_BN_CLICKED(kButtonUp, &CMultiAccountSettingDlg::OnMoveUp)
  ON_BN_CLICKED(kButtonDown, &CMultiAccountSettingDlg::OnMoveDown)
  ON_MESSAGE(WM_ACCOUNT_EDIT_ENABLE, &CMultiAccountSettingDlg::OnEnableButtons)
  ON_MESSAGE(WM_ACCOUNT_CHECK_DONE, &CMultiAccountSettingDlg::OnButtonsOn)
  ON_MESSAGE(WM_KICKIDLE, &CMultiAccountSettingDlg::OnKickIdle)
END_MESSAGE_MAP()

CMultiAccountSettingDlg::CMultiAccountSettingDlg(int nTotalLimit, CPtrArray* pOutput, CPtrArray* pHostAccounts,
                                                 CIFSystemChart* pHost, CWnd* pParent)
    : CDefDlg(IDD, pParent),
      m_pGrid(new CAccountSettingGird(nTotalLimit, pOutput, pHostAccounts, pHost)),
      m_pOutput(pOutput) {}

CMultiAccountSettingDlg::~CMultiAccountSettingDlg() {
  if (m_pGrid->GetSafeHwnd() != nullptr) m_pGrid->DestroyWindow();
  delete m_pGrid;
}

BOOL CMultiAccountSettingDlg::OnInitDialog() {
  CDefDlg::OnInitDialog();
  m_pGrid->AttachGrid(this, kGridFrame);
  UpdateOKButton();
  return TRUE;
}

void CMultiAccountSettingDlg::EnableButtons(BOOL bEnable) {
  for (UINT id : kButtons)
    if (CWnd* button = GetDlgItem(static_cast<int>(id))) button->EnableWindow(bEnable);
  UpdateOKButton();
}

LRESULT CMultiAccountSettingDlg::OnEnableButtons(WPARAM wParam, LPARAM) {
  EnableButtons(wParam != 0);
  return 0;
}

LRESULT CMultiAccountSettingDlg::OnButtonsOn(WPARAM, LPARAM) {
  EnableButtons(TRUE);
  return 0;
}

LRESULT CMultiAccountSettingDlg::OnKickIdle(WPARAM, LPARAM) {
  UpdateOKButton();
  return 0;
}

void CMultiAccountSettingDlg::UpdateOKButton() {
  if (CWnd* ok = GetDlgItem(IDOK)) ok->EnableWindow(m_pGrid->IsValidRows());
}

void CMultiAccountSettingDlg::OnConfirmAll() { m_pGrid->ConfirmAll(); }

void CMultiAccountSettingDlg::OnClearRows() {
  m_pGrid->ClearRows();
  UpdateOKButton();
}

void CMultiAccountSettingDlg::OnDeleteRow() {
  m_pGrid->DeleteSelectedRow();
  UpdateOKButton();
}

void CMultiAccountSettingDlg::OnMoveUp() { m_pGrid->MoveSelectedRow(-1); }
void CMultiAccountSettingDlg::OnMoveDown() { m_pGrid->MoveSelectedRow(1); }

void CMultiAccountSettingDlg::OnOK() {
  if (!m_pGrid->IsValidRows()) return;
  m_pGrid->CopyEntriesTo(m_pOutput);
  CDefDlg::OnOK();
}
