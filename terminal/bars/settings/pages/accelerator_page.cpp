#include "bars/settings/pages/accelerator_page.h"

#include <cstdlib>
#include <utility>
#include <vector>

#include "bars/settings/pages/accel_keys.h"
#include "bars/settings/pages/page_background.h"
#include "basekit/kitdata.h"
#include "basekit/kitpath.h"
#include "basekit/profile.h"
#include "basekit/profilewriter.h"
#include "symboltable/symboltable.h"

namespace {

constexpr char kCtrlSection[] = "Accel_Ctrl";
constexpr char kShiftSection[] = "Accel_Shift";
constexpr char kEnableCount[] = "EnableCount";
constexpr char kCtrlPrefix[] = "CTRL+";
constexpr char kShiftPrefix[] = "SHIFT+";
constexpr int kColumnWidths[3] = {65, 50, 130};
constexpr char kOrderSection[] = "Accel_Order";
constexpr char kCancelKey[] = "Cancel";
constexpr char kCancelAllKey[] = "CancelAll";

// The keys that never carry a shortcut.
constexpr UINT kNeverKeys[] = {1053, 1054, 1048, 1049, 1050, 1051, 1052, 1012, 1013,
                               1014, 1025, 1026, 1036, 1037, 1045, 1046, 1047};

CString Trimmed(CString text) {
  text.Trim();
  return text;
}

CString MenuField(const char* p, int n) {
  CString text(p, n);
  text.Trim();
  return text;
}

}  // namespace

// ---------------------------------------------------------------------------------------
// The list.

BEGIN_MESSAGE_MAP(CSetupAccelList, CListCtrl)
  ON_WM_LBUTTONDBLCLK()
  ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

CSetupAccelList::CSetupAccelList() = default;

CSetupAccelList::~CSetupAccelList() = default;

void CSetupAccelList::OnLButtonDblClk(UINT nFlags, CPoint point) {
  auto* pPage = DYNAMIC_DOWNCAST(CSetupAccel, GetParent());
  const int nRow = GetNextItem(-1, LVNI_SELECTED);
  if (pPage != nullptr && nRow >= 0) {
    if (!GetItemText(nRow, 1).IsEmpty()) {
      pPage->UnbindRow(nRow);
    } else {
      const CString screen = pPage->SelectedScreen(TRUE);
      if (!screen.IsEmpty()) {
        if (!pPage->BindRow(nRow, screen, TRUE)) return;  // a screen that cannot be bound
        if (CWnd* pKey = pPage->KeyButton(pPage->RowKey(nRow))) pKey->EnableWindow(FALSE);
      }
    }
  }
  CListCtrl::OnLButtonDblClk(nFlags, point);
}

HBRUSH CSetupAccelList::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) {
  return CListCtrl::OnCtlColor(pDC, pWnd, nCtlColor);
}

// ---------------------------------------------------------------------------------------
// The page.

IMPLEMENT_DYNAMIC(CSetupAccel, CFormWnd)

BEGIN_MESSAGE_MAP(CSetupAccel, CFormWnd)
  ON_WM_CREATE()
  ON_WM_DESTROY()
  ON_WM_SYSCOLORCHANGE()
  ON_WM_CTLCOLOR()
  ON_COMMAND_RANGE(kSetupAccelCtrl, kSetupAccelShift, &CSetupAccel::OnSwitchList)
  ON_COMMAND_RANGE(kSetupAccelFirstKey, kSetupAccelLastKey, &CSetupAccel::OnKeyButton)
END_MESSAGE_MAP()

CSetupAccel::CSetupAccel() : CFormWnd(kSetupAccelForm), m_search(0) {}

CSetupAccel::~CSetupAccel() { FreeKeptRows(); }

void CSetupAccel::OnDestroy() {
  // The rows' records go with the list.
  if (m_list.GetSafeHwnd() != nullptr) DeleteRows();
  FreeKeptRows();
  CFormWnd::OnDestroy();
}

CString CSetupAccel::UserFilePath() { return GetCurrentDirectoryA() + "\\SysFiles\\user\\AccelFile.ini"; }

CString CSetupAccel::DefaultFilePath() { return GetCurrentDirectoryA() + "\\SysFiles\\default\\AccelFile.ini"; }

int CSetupAccel::OnCreate(LPCREATESTRUCT lpCreateStruct) { return CFormWnd::OnCreate(lpCreateStruct) == -1 ? -1 : 0; }

void CSetupAccel::DoDataExchange(CDataExchange* pDX) {
  CFormWnd::DoDataExchange(pDX);
  DDX_Control(pDX, kSetupAccelList, m_list);
  DDX_Control(pDX, kSetupAccelCtrl, m_btnCtrl);
  DDX_Control(pDX, kSetupAccelShift, m_btnShift);
  DDX_Control(pDX, kSetupAccelUse, m_btnUse);
  DDX_Control(pDX, kSetupAccelEscKey, m_btnEscKey);
  DDX_Control(pDX, kSetupAccelHomeKey, m_btnHomeKey);
  DDX_Control(pDX, kSetupAccelCancelKey, m_editCancel);
  DDX_Control(pDX, kSetupAccelCancelAllKey, m_editCancelAll);
}

CString CSetupAccel::OrderKeyText(const CString& strTyped) {
  CString key = Trimmed(strTyped);
  key.MakeUpper();
  key.Remove(' ');
  CString prefix;
  if (key.Find(kShiftPrefix) == 0) {
    prefix = kShiftPrefix;
    key = key.Mid(static_cast<int>(sizeof kShiftPrefix) - 1);
  }
  const bool single = key.GetLength() == 1 && ((key[0] >= 'A' && key[0] <= 'Z') || (key[0] >= '0' && key[0] <= '9'));
  bool function = false;
  if (key.GetLength() >= 2 && key.GetLength() <= 3 && key[0] == 'F' && key[1] >= '1' && key[1] <= '9') {
    const int n = std::atoi(key.Mid(1));
    CString back;
    back.Format("F%d", n);
    function = n >= 1 && n <= 12 && back == key;
  }
  return single || function ? prefix + key : CString();
}

void CSetupAccel::ShowOrderKeys(BOOL bDefault) {
  const std::pair<CEdit*, const char*> inputs[] = {{&m_editCancel, kCancelKey}, {&m_editCancelAll, kCancelAllKey}};
  for (const auto& [edit, name] : inputs) {
    if (edit->GetSafeHwnd() == nullptr) continue;
    CString text;
    for (const CString& path : bDefault ? std::vector<CString>{DefaultFilePath()}
                                        : std::vector<CString>{UserFilePath(), DefaultFilePath()}) {
      char value[64] = {};
      ::GetPrivateProfileString(kOrderSection, name, "", value, sizeof value, path);
      text = OrderKeyText(value);
      if (!text.IsEmpty()) break;
    }
    edit->SetWindowText(text);
  }
}

void CSetupAccel::OnInitialUpdate() {
  CFormWnd::OnInitialUpdate();
  m_list.SetExtendedStyle(m_list.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
  CString columns;
  columns.LoadString(kSetupAccelColumns);
  for (int i = 0; i < 3; ++i)
    m_list.InsertColumn(i, ConvertStringTable(columns, i), LVCFMT_BITMAP_ON_RIGHT, kColumnWidths[i]);
  CRect rc(0, 0, 0, 0);
  if (CWnd* pPlace = GetDlgItem(kSetupAccelSearchPlace)) {
    pPlace->GetWindowRect(&rc);
    ScreenToClient(&rc);
  }
  if (m_search.GetSafeHwnd() == nullptr) m_search.Create(this, rc, kSetupAccelSearchPlace);
  if (m_search.GetSafeHwnd() != nullptr) m_search.SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  m_list.SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  m_bShowsCtrl = m_btnCtrl.GetCheck() == BST_CHECKED;
}

CString CSetupAccel::Prefix() const { return m_btnCtrl.GetCheck() == BST_CHECKED ? kCtrlPrefix : kShiftPrefix; }

CString CSetupAccel::RowKey(int nRow) const {
  const CString prefix = Prefix();
  return Trimmed(m_list.GetItemText(nRow, 0).Mid(prefix.GetLength()));
}

int CSetupAccel::FindRow(const CString& strKey) const {
  for (int i = 0; i < m_list.GetItemCount(); ++i)
    if (RowKey(i).CompareNoCase(strKey) == 0) return i;
  return -1;
}

CWnd* CSetupAccel::KeyButton(const CString& strKey) {
  for (UINT id = kSetupAccelFirstKey; id <= kSetupAccelLastKey; ++id) {
    CWnd* pKey = GetDlgItem(id);
    if (pKey == nullptr) continue;
    CString caption;
    pKey->GetWindowText(caption);
    if (caption.CompareNoCase(strKey) == 0) return pKey;
  }
  return nullptr;
}

void CSetupAccel::SetChecks(const int* pBlock) {
  if (pBlock == nullptr) return;
  m_btnUse.SetCheck(pBlock[0] ? BST_CHECKED : BST_UNCHECKED);
  m_btnCtrl.SetCheck(pBlock[1] ? BST_CHECKED : BST_UNCHECKED);
  m_btnShift.SetCheck(pBlock[2] ? BST_CHECKED : BST_UNCHECKED);
  m_btnEscKey.SetCheck(pBlock[3] ? BST_CHECKED : BST_UNCHECKED);
  m_btnHomeKey.SetCheck(pBlock[4] ? BST_CHECKED : BST_UNCHECKED);
}

void CSetupAccel::DeleteRows() {
  for (int i = 0; i < m_list.GetItemCount(); ++i) delete reinterpret_cast<ACCEL_ROW*>(m_list.GetItemData(i));
  m_list.DeleteAllItems();
}

void CSetupAccel::FreeKeptRows() {
  for (ACCEL_ROW* p : m_keptRows) delete p;
  m_keptRows.clear();
}

void CSetupAccel::FillList(const CString& strPath, BOOL bDefault) {
  DeleteRows();
  for (UINT id = kSetupAccelFirstKey; id <= kSetupAccelLastKey; ++id)
    if (CWnd* pKey = GetDlgItem(id)) pKey->EnableWindow(TRUE);
  for (UINT id : kNeverKeys)
    if (CWnd* pKey = GetDlgItem(id)) pKey->EnableWindow(FALSE);

  const BOOL bCtrl = m_btnCtrl.GetCheck() == BST_CHECKED;
  m_bShowsCtrl = bCtrl;
  CProfile profile(strPath, bCtrl ? kCtrlSection : kShiftSection);
  const CString prefix = Prefix();
  for (UINT id = kSetupAccelFirstKey; id <= kSetupAccelLastKey; ++id) {
    CWnd* pKey = GetDlgItem(id);
    if (pKey == nullptr) continue;
    CString key;
    pKey->GetWindowText(key);
    if (!(bCtrl ? IsCtrlAccelKeyAllowed(key) : IsShiftAccelKeyAllowed(key))) {
      pKey->EnableWindow(FALSE);
      continue;
    }
    const CString value = profile.GetProfileStringA(key, "");
    auto* pRow = new ACCEL_ROW{ConvertStringTable(value, 1), ConvertStringTable(value, 0), key};
    const int nRow = m_list.InsertItem(m_list.GetItemCount(), prefix + key);
    m_list.SetItemText(nRow, 1, pRow->strNumber.Left(4));
    m_list.SetItemText(nRow, 2, pRow->strName);
    m_list.SetItemData(nRow, reinterpret_cast<DWORD_PTR>(pRow));
    if (!pRow->strName.IsEmpty())
      pKey->EnableWindow(FALSE);
    else if (bDefault)
      pKey->EnableWindow(TRUE);
  }
}

void CSetupAccel::FillUserList() { FillList(UserFilePath(), FALSE); }

void CSetupAccel::FillDefaultList() { FillList(DefaultFilePath(), TRUE); }

void CSetupAccel::ApplyRecord(const int* pBlock) {
  SetChecks(pBlock);
  DeleteRows();
  FillUserList();
  ShowOrderKeys(FALSE);
}

void CSetupAccel::ResetToDefaultList(const int* pBlock) {
  SetChecks(pBlock);
  FreeKeptRows();
  DeleteRows();
  FillDefaultList();
  ShowOrderKeys(TRUE);
}

CString CSetupAccel::SelectedScreen(BOOL bForDoubleClick) const {
  const CListCtrl& results = m_search.m_list;
  const bool bFirstResult =
      results.GetSafeHwnd() != nullptr && results.GetItemCount() > 0 && results.GetSelectedCount() == 0;
  HTREEITEM hTree = m_search.m_tree.GetSafeHwnd() != nullptr ? m_search.m_tree.GetSelectedItem() : nullptr;
  if (bForDoubleClick && hTree != nullptr) return m_search.m_tree.GetItemText(hTree).Left(4);
  if (bFirstResult) return results.GetItemText(0, 0);
  if (hTree != nullptr) return m_search.m_tree.GetItemText(hTree).Left(4);
  return CString();
}

BOOL CSetupAccel::BindRow(int nRow, const CString& strScreen, BOOL bScreensOnly) {
  const MAINMENU* pMenu = CMainMenuMan::GetMenuRecordbyID(strScreen.Left(4));
  if (pMenu == nullptr) return FALSE;
  if (bScreensOnly && pMenu->kind != 'N' && pMenu->kind != 'W') return FALSE;
  m_list.SetItemText(nRow, 1, MenuField(pMenu->screenNo, sizeof(pMenu->screenNo)).Left(4));
  m_list.SetItemText(nRow, 2, MenuField(pMenu->title, sizeof(pMenu->title)));
  return TRUE;
}

void CSetupAccel::UnbindRow(int nRow) {
  const CString key = RowKey(nRow);
  m_list.SetItemText(nRow, 0, Prefix() + key);
  m_list.SetItemText(nRow, 1, "");
  m_list.SetItemText(nRow, 2, "");
  if (CWnd* pKey = KeyButton(key)) pKey->EnableWindow(TRUE);
}

void CSetupAccel::OnKeyButton(UINT nID) {
  if (m_btnUse.GetCheck() != BST_CHECKED) return;
  const CString screen = SelectedScreen(FALSE);
  if (screen.IsEmpty()) return;
  CWnd* pKey = GetDlgItem(nID);
  if (pKey == nullptr) return;
  CString key;
  pKey->GetWindowText(key);
  const int nRow = FindRow(key);
  if (nRow < 0 || !BindRow(nRow, screen, FALSE)) return;
  pKey->EnableWindow(FALSE);
  SendMessage(WM_SETREDRAW, 1, 0);
  m_list.EnsureVisible(nRow, FALSE);
}

void CSetupAccel::OnSwitchList(UINT) {
  // Only a change of list: clicking the list already shown keeps its rows (the kept
  // rows must stay those of the other list, or the store would write them into it).
  const int bCtrl = m_btnCtrl.GetCheck() == BST_CHECKED;
  if (bCtrl == m_bShowsCtrl) return;
  m_list.SetRedraw(FALSE);
  FreeKeptRows();
  for (int i = 0; i < m_list.GetItemCount(); ++i) m_keptRows.push_back(reinterpret_cast<ACCEL_ROW*>(m_list.GetItemData(i)));
  m_list.DeleteAllItems();
  FillUserList();
  m_list.SetRedraw(TRUE);
}

BOOL CSetupAccel::StoreSettings(int* pBlock, CString* pUnsaved) {
  if (pBlock != nullptr) {
    pBlock[0] = m_btnUse.GetCheck() == BST_CHECKED;
    pBlock[1] = m_btnCtrl.GetCheck() == BST_CHECKED;
    pBlock[2] = m_btnShift.GetCheck() == BST_CHECKED;
    pBlock[3] = m_btnEscKey.GetCheck() == BST_CHECKED;
    pBlock[4] = m_btnHomeKey.GetCheck() == BST_CHECKED;
  }
  const bool bCtrl = m_btnCtrl.GetCheck() == BST_CHECKED;
  LPCSTR shown = bCtrl ? kCtrlSection : kShiftSection;
  LPCSTR kept = bCtrl ? kShiftSection : kCtrlSection;
  CProfileWriter writer(UserFilePath());
  int nBound = 0;
  for (int i = 0; i < m_list.GetItemCount(); ++i) {
    const CString name = Trimmed(m_list.GetItemText(i, 2));
    writer.WriteProfileString(shown, RowKey(i), name + "|" + Trimmed(m_list.GetItemText(i, 1)));
    if (!name.IsEmpty()) ++nBound;
  }
  writer.WriteProfileInt(shown, kEnableCount, nBound);
  if (!m_keptRows.empty()) {
    for (const ACCEL_ROW* p : m_keptRows) writer.WriteProfileString(kept, p->strKey, p->strName + "|" + p->strNumber);
    writer.WriteProfileInt(kept, kEnableCount, 0);
  }
  // A key that names none is not written: the lists keep the one they had.
  const std::pair<CEdit*, const char*> inputs[] = {{&m_editCancel, kCancelKey}, {&m_editCancelAll, kCancelAllKey}};
  for (const auto& [edit, name] : inputs) {
    if (edit->GetSafeHwnd() == nullptr) continue;
    CString typed;
    edit->GetWindowText(typed);
    const CString key = OrderKeyText(typed);
    if (!key.IsEmpty()) writer.WriteProfileString(kOrderSection, name, key);
  }
  FreeKeptRows();
  CString failed;
  if (writer.Save(&failed)) return TRUE;
  if (pUnsaved != nullptr) *pUnsaved += failed + "\n";
  return FALSE;
}

void CSetupAccel::ClearAssignments(int bFree) {
  const CString prefix = Prefix();
  for (int i = 0; i < m_list.GetItemCount(); ++i) {
    auto* pRow = reinterpret_cast<ACCEL_ROW*>(m_list.GetItemData(i));
    const CString key = RowKey(i);
    if (bFree == 1) {
      delete pRow;
      m_list.SetItemData(i, 0);
    }
    m_list.SetItemText(i, 0, prefix + key);
    m_list.SetItemText(i, 1, "");
    m_list.SetItemText(i, 2, "");
  }
  if (bFree == 1) m_list.DeleteAllItems();
  SendMessage(WM_SETREDRAW, 1, 0);
  FreeKeptRows();
}

void CSetupAccel::OnSysColorChange() {
  CFormWnd::OnSysColorChange();
  Invalidate();
}

HBRUSH CSetupAccel::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) {
  const HBRUSH hbr = CFormWnd::OnCtlColor(pDC, pWnd, nCtlColor);
  return SettingsPageCtlColor(this, pDC, pWnd, nCtlColor, hbr);
}
