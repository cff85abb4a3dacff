// The user screen list dialog.
#include "bars/settings/user_screen_list.h"

#include <cstring>
#include <vector>

#include "basekit/convert.h"
#include "basekit/kitdata.h"
#include "basekit/screenmsg.h"
#include "basekit/tivexcept.h"
#include "core/protocol/window_messages.h"
#include "navigator/menufiles.h"

namespace {

constexpr int kNumberColumnWidth = 80;
constexpr int kNameColumnWidth = 180;
constexpr int kNameBytes = (int)sizeof(MAINMENU::title);

CWnd* MainWindow() { return AfxGetMainWnd(); }

}  // namespace

void SetSlotName(MAINMENU& slot, LPCSTR lpszName) {
  std::memset(slot.title, ' ', sizeof(slot.title));
  const CString name = GetShortString(lpszName != nullptr ? lpszName : "", kNameBytes, 0);
  std::memcpy(slot.title, (LPCSTR)name, (size_t)name.GetLength());
}

CString SlotName(const MAINMENU& slot) {
  CString name(slot.title, (int)strnlen(slot.title, sizeof(slot.title)));
  name.Trim(' ');
  return name;
}

CString SlotNumber(const MAINMENU& slot) {
  CString number(slot.screenNo, (int)strnlen(slot.screenNo, 4));
  number.TrimRight(' ');
  return number;
}

// ---------------------------------------------------------------------------------------
// The list.

BEGIN_MESSAGE_MAP(CUserScreenList, CListCtrl)
  ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

void CUserScreenList::OnLButtonDown(UINT nFlags, CPoint point) {
  CListCtrl::OnLButtonDown(nFlags, point);
  if (CWnd* pParent = GetParent()) pParent->SendMessage(WM_TIV_FOCUS_NAME_EDIT, 0, 0);
}

// ---------------------------------------------------------------------------------------
// The dialog.

BEGIN_MESSAGE_MAP(CUserScreenListDlg, CDialog)
  ON_COMMAND(kUserScreenRename, &CUserScreenListDlg::OnRename)
  ON_COMMAND(kUserScreenRegister, &CUserScreenListDlg::OnRegister)
  ON_COMMAND(kUserScreenDelete, &CUserScreenListDlg::OnDeleteSlot)
  ON_COMMAND(kUserScreenClose, &CUserScreenListDlg::OnCloseList)
  ON_COMMAND(kUserScreenUp, &CUserScreenListDlg::OnUp)
  ON_COMMAND(kUserScreenDown, &CUserScreenListDlg::OnDown)
  ON_NOTIFY(LVN_COLUMNCLICK, kUserScreenList, &CUserScreenListDlg::OnColumnClick)
  ON_NOTIFY(LVN_ITEMCHANGED, kUserScreenList, &CUserScreenListDlg::OnItemChanged)
  ON_MESSAGE(WM_KICKIDLE, &CUserScreenListDlg::OnKickIdle)
  ON_MESSAGE(WM_TIV_FOCUS_NAME_EDIT, &CUserScreenListDlg::OnFocusNameEdit)
  ON_WM_DESTROY()
END_MESSAGE_MAP()

CUserScreenListDlg::CUserScreenListDlg() : CDialog(kUserScreenListDialog, nullptr) {}

CUserScreenListDlg::~CUserScreenListDlg() = default;

void CUserScreenListDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, kUserScreenList, m_list);
}

BOOL CUserScreenListDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  m_list.SetExtendedStyle(m_list.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
  m_list.ModifyStyle(0, LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | LVS_NOLABELWRAP);

  CString columns;
  columns.LoadString(kUserScreenColumnsString);
  m_list.InsertColumn(0, ConvertStringTable(columns, 0), LVCFMT_LEFT, kNumberColumnWidth);
  m_list.InsertColumn(1, ConvertStringTable(columns, 1), LVCFMT_LEFT, kNameColumnWidth);

  m_pMenuInfo = CMainMenuMan::GetMainMenuInfo();
  if (m_pMenuInfo != nullptr && m_pMenuInfo->pMakeUserMenu != nullptr) {
    FillUserScreenList();
    m_bFilled = TRUE;
  }

  if (auto* pName = static_cast<CEdit*>(GetDlgItem(kUserScreenName))) {
    pName->SetSel(0, -1);
    pName->SetFocus();
  }
  UpdateData(TRUE);
  UpdateButtons();
  return FALSE;
}

void CUserScreenListDlg::InsertRow(int nRow, MAINMENU* pRecord) {
  const int nItem = m_list.InsertItem(nRow, CString(pRecord->screenNo, 4));
  m_list.SetItemText(nItem, 1, SlotName(*pRecord));
  m_list.SetItemData(nItem, (DWORD_PTR)pRecord);
}

void CUserScreenListDlg::FillUserScreenList() {
  if (m_pMenuInfo == nullptr || m_pMenuInfo->pMakeUserMenu == nullptr) return;
  m_list.SetRedraw(FALSE);
  int nFree = -1;
  for (int i = 0; i < m_pMenuInfo->nMakeUserCount; ++i) {
    const MAINMENU& record = m_pMenuInfo->pMakeUserMenu[i];
    if (record.kind != 'N') continue;
    auto* pCopy = new MAINMENU(record);
    const int nRow = m_list.GetItemCount();
    InsertRow(nRow, pCopy);
    if (nFree < 0 && SlotName(record).IsEmpty()) nFree = nRow;
  }
  if (nFree >= 0) {
    m_list.SetItemState(nFree, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    m_list.EnsureVisible(nFree, FALSE);
    SetDlgItemText(kUserScreenName, SlotNumber(*RowRecord(nFree)));
  }
  m_list.SetRedraw(TRUE);
}

int CUserScreenListDlg::SelectedRow() const {
  if (m_list.GetSafeHwnd() == nullptr) return -1;
  return m_list.GetNextItem(-1, LVNI_SELECTED);
}

MAINMENU* CUserScreenListDlg::RowRecord(int nRow) const {
  if (nRow < 0 || nRow >= m_list.GetItemCount()) return nullptr;
  return reinterpret_cast<MAINMENU*>(m_list.GetItemData(nRow));
}

CString CUserScreenListDlg::NameText() const {
  CString text;
  GetDlgItemText(kUserScreenName, text);
  return text;
}

void CUserScreenListDlg::ShowRow(int nRow) {
  if (MAINMENU* pRecord = RowRecord(nRow)) m_list.SetItemText(nRow, 1, SlotName(*pRecord));
}

void CUserScreenListDlg::SendSaveWorkGroup(const MAINMENU& slot) {
  const CString number = SlotNumber(slot);
  if (CWnd* pMain = MainWindow()) pMain->SendMessage(WM_TIV_SAVE_WORKGROUP, (WPARAM)(LPCSTR)number, 0);
}

BOOL CUserScreenListDlg::PreTranslateMessage(MSG* pMsg) {
  if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_RETURN) {
    CWnd* pName = GetDlgItem(kUserScreenName);
    if (pName != nullptr && ::GetFocus() == pName->GetSafeHwnd()) {
      RegisterUserScreen();
      return TRUE;
    }
  }
  return CDialog::PreTranslateMessage(pMsg);
}

void CUserScreenListDlg::RegisterUserScreen() {
  const int nRow = SelectedRow();
  MAINMENU* pRecord = RowRecord(nRow);
  if (pRecord == nullptr) return;
  m_list.SetRedraw(FALSE);
  const CString text = NameText();
  if (CString(text).Trim().IsEmpty()) {
    m_list.SetRedraw(TRUE);
    ScreenMsgBox(0, kUserScreenNoNameString, this, MB_OK | MB_ICONSTOP | MB_TOPMOST);
    return;
  }
  if (!SlotName(*pRecord).IsEmpty() &&
      ScreenMsgBox(0, kUserScreenOverwriteString, this, MB_YESNO | MB_ICONQUESTION) != IDYES) {
    m_list.SetRedraw(TRUE);
    return;
  }
  SetSlotName(*pRecord, text);
  ShowRow(nRow);
  SendSaveWorkGroup(*pRecord);
  m_list.SetRedraw(TRUE);
  m_bModified = TRUE;
  SetDlgItemText(kUserScreenName, "");
  if (SaveUserScreenTable(TRUE)) EndDialog(IDOK);
}

void CUserScreenListDlg::RenameUserScreen() {
  const CString text = NameText();
  if (CString(text).Trim().IsEmpty()) {
    ScreenMsgBox(0, kUserScreenNoNameString, this, MB_OK | MB_ICONSTOP | MB_TOPMOST);
    return;
  }
  const int nRow = SelectedRow();
  MAINMENU* pRecord = RowRecord(nRow);
  if (pRecord == nullptr) return;
  const BOOL bWasFree = SlotName(*pRecord).IsEmpty();
  SetSlotName(*pRecord, text);
  if (bWasFree) SendSaveWorkGroup(*pRecord);
  ShowRow(nRow);
  m_bModified = TRUE;
  m_list.SetRedraw(TRUE);
}

void CUserScreenListDlg::DeleteUserScreen() {
  m_list.SetRedraw(FALSE);
  const int nRow = SelectedRow();
  MAINMENU* pRecord = RowRecord(nRow);
  if (pRecord != nullptr && !SlotName(*pRecord).IsEmpty() &&
      ScreenMsgBox(0, kUserScreenDeleteString, this, MB_YESNO | MB_ICONQUESTION) == IDYES) {
    std::memset(pRecord->title, ' ', sizeof(pRecord->title));
    m_list.SetItemText(nRow, 1, "");
  }
  m_list.SetRedraw(TRUE);
  m_bModified = TRUE;
}

void CUserScreenListDlg::MoveUserScreenRows(BOOL bUp) {
  const int nCount = m_list.GetItemCount();
  std::vector<int> selected;
  for (int i = m_list.GetNextItem(-1, LVNI_SELECTED); i >= 0; i = m_list.GetNextItem(i, LVNI_SELECTED))
    selected.push_back(i);
  if (selected.empty() || nCount <= 1) return;
  m_list.SetRedraw(FALSE);
  std::vector<int> moved;
  auto take = [&](int nRow) {
    MAINMENU* pRecord = RowRecord(nRow);
    m_list.SetItemData(nRow, 0);
    m_list.DeleteItem(nRow);
    return pRecord;
  };
  auto place = [&](int nFrom, int nTo) {
    // One row leaves nFrom and is inserted again at nTo (indexes after the removal).
    MAINMENU* pRecord = take(nFrom);
    InsertRow(nTo, pRecord);
  };
  if (bUp) {
    for (int nRow : selected) {
      if (nRow == 0) {
        place(0, nCount - 1);
        moved.push_back(nCount - 1);
      } else {
        // The neighbour above goes below the row.
        place(nRow - 1, nRow);
        moved.push_back(nRow - 1);
      }
    }
  } else {
    for (auto it = selected.rbegin(); it != selected.rend(); ++it) {
      const int nRow = *it;
      if (nRow == nCount - 1) {
        place(nRow, 0);
        moved.push_back(0);
      } else {
        place(nRow + 1, nRow);
        moved.push_back(nRow + 1);
      }
    }
  }
  for (int i = 0; i < nCount; ++i) m_list.SetItemState(i, 0, LVIS_SELECTED | LVIS_FOCUSED);
  for (int nRow : moved) m_list.SetItemState(nRow, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  m_list.SetRedraw(TRUE);
}

BOOL CUserScreenListDlg::SaveUserScreenTable(BOOL bFreeRows) {
  MAINMENU_INFO* pInfo = m_pMenuInfo;
  const int nCount = pInfo != nullptr && pInfo->pMakeUserMenu != nullptr ? pInfo->nMakeUserCount : 0;
  if (nCount < 2 || pInfo->pMakeUserMenu[0].kind != 'P' || pInfo->pMakeUserMenu[nCount - 1].kind != 'X') {
    ScreenMsgBox(0, kUserScreenNoTableString, this, MB_OK | MB_ICONSTOP);
    return FALSE;
  }
  // Every record of the table, its slots taking the rows in list order.
  std::vector<MAINMENU> records(pInfo->pMakeUserMenu, pInfo->pMakeUserMenu + nCount);
  int nRow = 0;
  const int nRows = m_list.GetItemCount();
  for (MAINMENU& record : records) {
    if (record.kind != 'N' || nRow >= nRows) continue;
    if (const MAINMENU* pRow = RowRecord(nRow)) record = *pRow;
    ++nRow;
  }
  try {
    WriteMenuTableFile(kUserScreenTablePath, records);
  } catch (CException* e) {
    char text[512] = {};
    e->GetErrorMessage(text, sizeof(text));
    e->Delete();
    ScreenMsgBox(0, 0, this, MB_OK | MB_ICONSTOP, text);
    return FALSE;
  }
  std::memcpy(pInfo->pMakeUserMenu, records.data(), records.size() * sizeof(MAINMENU));
  if (bFreeRows) FreeRows();
  if (CWnd* pMain = MainWindow()) pMain->SendMessage(WM_TIV_BUILD_MENU_BUTTONS, 0, 0);
  return TRUE;
}

void CUserScreenListDlg::FreeRows() {
  if (m_list.GetSafeHwnd() == nullptr) return;
  for (int i = 0; i < m_list.GetItemCount(); ++i) {
    delete RowRecord(i);
    m_list.SetItemData(i, 0);
  }
}

void CUserScreenListDlg::UpdateButtons() {
  if (GetSafeHwnd() == nullptr) return;
  const BOOL bText = !CString(NameText()).Trim().IsEmpty();
  const MAINMENU* pRecord = RowRecord(SelectedRow());
  const BOOL bNamed = pRecord != nullptr && !SlotName(*pRecord).IsEmpty();
  auto enable = [this](UINT nID, BOOL bOn) {
    if (CWnd* pWnd = GetDlgItem(nID)) pWnd->EnableWindow(bOn);
  };
  enable(kUserScreenRename, bText && bNamed);
  enable(kUserScreenRegister, bText);
  enable(kUserScreenDelete, bNamed);
  enable(kUserScreenClose, TRUE);
  enable(kUserScreenUp, pRecord != nullptr);
  enable(kUserScreenDown, pRecord != nullptr);
}

void CUserScreenListDlg::OnRename() { RenameUserScreen(); }
void CUserScreenListDlg::OnRegister() { RegisterUserScreen(); }
void CUserScreenListDlg::OnDeleteSlot() { DeleteUserScreen(); }
void CUserScreenListDlg::OnUp() { MoveUserScreenRows(TRUE); }
void CUserScreenListDlg::OnDown() { MoveUserScreenRows(FALSE); }

void CUserScreenListDlg::OnCloseList() {
  if (SaveUserScreenTable(TRUE)) EndDialog(IDOK);
}

void CUserScreenListDlg::OnColumnClick(NMHDR*, LRESULT* pResult) { *pResult = 0; }

void CUserScreenListDlg::OnItemChanged(NMHDR* pNMHDR, LRESULT* pResult) {
  *pResult = 0;
  const auto* pView = reinterpret_cast<const NMLISTVIEW*>(pNMHDR);
  if (!m_bFilled || pView == nullptr) return;
  const UINT nBoth = LVIS_SELECTED | LVIS_FOCUSED;
  if ((pView->uNewState & nBoth) != nBoth) return;
  CString name;
  if (const MAINMENU* pRecord = pView->iItem >= 0 ? RowRecord(pView->iItem) : nullptr) {
    name = CString(pRecord->title, (int)strnlen(pRecord->title, sizeof(pRecord->title)));
    name.TrimRight(' ');
  }
  SetDlgItemText(kUserScreenName, name);
}

LRESULT CUserScreenListDlg::OnKickIdle(WPARAM, LPARAM) {
  UpdateButtons();
  return 0;
}

LRESULT CUserScreenListDlg::OnFocusNameEdit(WPARAM, LPARAM) {
  auto* pName = static_cast<CEdit*>(GetDlgItem(kUserScreenName));
  if (pName == nullptr) return 0;
  CString text = NameText();
  text.TrimRight(' ');
  if (!text.IsEmpty()) {
    pName->SetSel(0, -1);
    pName->SendMessage(EM_SCROLLCARET, 0, 0);
  }
  pName->SetFocus();
  return 0;
}

void CUserScreenListDlg::OnDestroy() {
  FreeRows();
  CDialog::OnDestroy();
}
