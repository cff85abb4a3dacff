#include "bars/settings/pages/button_lists_page.h"

#include <algorithm>
#include <cstdlib>

#include "bars/settings/pages/page_background.h"
#include "basekit/convert.h"
#include "basekit/kitpath.h"
#include "basekit/profile.h"
#include "basekit/screenmsg.h"
#include "basekit/window_messages.h"
#include "symboltable/symboltable.h"
#include "widgetplus/dialogs.h"

namespace {

constexpr int kCaptionBytes = 8;
constexpr int kSubGroupMenu = 0;
constexpr int kSubAddPlace = 2;

BOOL IsBlankCaption(const CString& caption) { return caption.IsEmpty() || caption == "    "; }

// The line index right after a folder at nFolder and its members.
int AfterFolder(const TOOLBAR_LIST* pList, int nFolder) {
  const int end = nFolder + 1 + std::max(0, GetLineCount(pList->arLines[nFolder]));
  return std::min<int>(end, static_cast<int>(pList->arLines.GetSize()));
}

}  // namespace

BEGIN_MESSAGE_MAP(CSetupMenuToolbar, CFormWnd)
  ON_WM_CREATE()
  ON_WM_SYSCOLORCHANGE()
  ON_WM_CTLCOLOR()
  ON_BN_CLICKED(kToolbarPageGroupMenuButton, &CSetupMenuToolbar::OnGroupMenu)
  ON_COMMAND(kToolbarPageNewGroup, &CSetupMenuToolbar::OnNewGroup)
  ON_COMMAND(kToolbarPageRenameGroup, &CSetupMenuToolbar::OnRenameGroup)
  ON_COMMAND(kToolbarPageDeleteGroup, &CSetupMenuToolbar::OnDeleteGroup)
  ON_CBN_SELCHANGE(kToolbarPageGroupCombo, &CSetupMenuToolbar::OnSelectGroup)
  ON_BN_CLICKED(kToolbarPageApplyName, &CSetupMenuToolbar::OnApplyName)
  ON_BN_CLICKED(kToolbarPageAdd, &CSetupMenuToolbar::OnAdd)
  ON_COMMAND(kToolbarPageAddAsButton, &CSetupMenuToolbar::OnAddAsButton)
  ON_COMMAND(kToolbarPageAddToFolder, &CSetupMenuToolbar::OnAddToFolder)
  ON_BN_CLICKED(kToolbarPageDelete, &CSetupMenuToolbar::OnDeleteEntry)
  ON_BN_CLICKED(kToolbarPageNewFolder, &CSetupMenuToolbar::OnCreateFolder)
  ON_BN_CLICKED(kToolbarPageAddAll, &CSetupMenuToolbar::OnAddAll)
  ON_MESSAGE(WM_TOOLBARLIST_SELECTED, &CSetupMenuToolbar::OnListSelected)
  ON_MESSAGE(WM_TOOLBARLIST_GETINFO, &CSetupMenuToolbar::OnListGetInfo)
  ON_MESSAGE(WM_TOOLBARLIST_MOVED, &CSetupMenuToolbar::OnListMoved)
  ON_MESSAGE(WM_TOOLBARLIST_DBLCLK, &CSetupMenuToolbar::OnListDblClk)
  ON_MESSAGE(WM_TIV_OPEN_SCREEN, &CSetupMenuToolbar::OnOpenScreen)
  ON_MESSAGE(WM_IDLEUPDATECMDUI, &CSetupMenuToolbar::OnIdleUpdateCmdUI)
END_MESSAGE_MAP()

CSetupMenuToolbar::CSetupMenuToolbar() : CFormWnd(kSetupMenuToolbarForm), m_search(0) {}

CSetupMenuToolbar::~CSetupMenuToolbar() {
  FreeLists();
  FreeToolbarListInfo(&m_info);
}

int CSetupMenuToolbar::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  return CFormWnd::OnCreate(lpCreateStruct) == -1 ? -1 : 0;
}

void CSetupMenuToolbar::DoDataExchange(CDataExchange* pDX) {
  CFormWnd::DoDataExchange(pDX);
  static const UINT kButtons[] = {kToolbarPageGroupMenuButton, kToolbarPageApplyName, kToolbarPageAdd,
                                  kToolbarPageDelete, kToolbarPageNewFolder, kToolbarPageAddAll};
  for (int i = 0; i < 6; ++i) DDX_Control(pDX, kButtons[i], m_buttons[i]);
  DDX_Control(pDX, kToolbarPageGroupCombo, m_combo);
  DDX_Control(pDX, kToolbarPageNameEdit, m_edit);
  DDX_Control(pDX, kToolbarPageTree, m_tree);
}

void CSetupMenuToolbar::OnInitialUpdate() {
  CFormWnd::OnInitialUpdate();
  m_tree.SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  m_combo.SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  // The combo keeps the lists' order.
  m_combo.ModifyStyle(CBS_SORT, 0);
  if (m_search.GetSafeHwnd() == nullptr) {
    CRect rc(0, 0, 0, 0);
    if (CWnd* pPlace = GetDlgItem(kToolbarPageSearchPlace)) {
      pPlace->GetWindowRect(&rc);
      ScreenToClient(&rc);
    }
    m_search.SetOthermenuVisible(1, 0, 0, 0);
    m_search.Create(this, rc, kToolbarPageSearchPlace);
  }
  if (MakeSetupTreeImages(m_images)) m_tree.SetImageList(&m_images, TVSIL_NORMAL);
  LoadSetting();
}

// ---------------------------------------------------------------------------------------
// Loading and saving.

void CSetupMenuToolbar::ResetInfo() {
  FreeLists();
  m_info.nListCount = 0;
  m_info.nToolbarMode = 0;
  m_info.strCurrentList.Empty();
}

void CSetupMenuToolbar::FreeLists() { DeleteToolbarLists(&m_info); }

void CSetupMenuToolbar::RefreshCaptions(TOOLBAR_LIST* pList) {
  if (pList == nullptr) return;
  for (int i = 0; i < pList->arLines.GetSize(); ++i) {
    const CString line = pList->arLines[i];
    if (!IsFolderLine(line)) pList->arLines[i] = SetLineCaption(line, GetLineCaption(line));
  }
}

int CSetupMenuToolbar::FillListCombo(bool bSaved) {
  int nShown = 0;
  for (int i = 0; i < m_info.arLists.GetSize(); ++i) {
    TOOLBAR_LIST* pList = m_info.arLists[i];
    m_combo.InsertString(i, pList->strListName);
    if (pList->strListName.CompareNoCase(m_info.strCurrentList) != 0) continue;
    m_combo.SetCurSel(i);
    nShown = i;
    const INT_PTR nLines = pList->arLines.GetSize();
    if (nLines > 0)
      m_edit.SetWindowText(GetShortString(GetLineCaption(pList->arLines[bSaved ? nLines - 1 : 0]), kCaptionBytes, 0));
    if (bSaved) RefreshCaptions(pList);
  }
  return nShown;
}

void CSetupMenuToolbar::LoadSetting() {
  m_shortNames.InitData();
  ResetInfo();
  CProfile profile(GetCurrentDirectoryA() + "\\SysFiles\\User\\Toolbar.ini", "TOOLBAR INFO");
  m_nToolbarMode = profile.GetProfileIntA("ToolbarMode", 0);
  LoadToolbarInfo(&m_info);
  if (m_edit.GetSafeHwnd()) m_edit.LimitText(kCaptionBytes);
  m_combo.ResetContent();
  m_tree.ShowList(FillListCombo(true));
  m_tree.RedrawWindow();
}

void CSetupMenuToolbar::LoadDefaultSetting() {
  m_combo.ResetContent();
  ResetInfo();
  LoadDefaultToolbarInfo(&m_info);
  m_tree.ShowList(FillListCombo(false));
  m_tree.RedrawWindow();
}

BOOL CSetupMenuToolbar::SaveSetting(CString* pUnsaved) {
  CString lists, names;
  const BOOL bLists = SaveToolbarInfo(&m_info, &lists);
  const BOOL bNames = m_shortNames.SaveUserShortTable(&names);
  if (pUnsaved != nullptr)
    for (const CString* p : {&lists, &names})
      if (!p->IsEmpty()) *pUnsaved += *p + "\n";
  return bLists && bNames;
}

// ---------------------------------------------------------------------------------------
// Lookups.

int CSetupMenuToolbar::FindList(LPCSTR lpszName) const {
  if (lpszName == nullptr) return -1;
  for (int i = 0; i < m_info.arLists.GetSize(); ++i)
    if (m_info.arLists[i]->strListName.CompareNoCase(lpszName) == 0) return i;
  return -1;
}

CString CSetupMenuToolbar::ComboText() const {
  CString text;
  if (m_combo.GetSafeHwnd() != nullptr) m_combo.GetWindowText(text);
  return text;
}

TOOLBAR_LIST* CSetupMenuToolbar::EditedList() {
  const CString name = ComboText();
  if (name.IsEmpty()) return nullptr;
  const int n = FindList(name);
  return n < 0 ? nullptr : m_info.arLists[n];
}

CString CSetupMenuToolbar::GetLineCaption(LPCSTR lpszLine) {
  if (IsFolderLine(lpszLine)) return GetShortString(GetLineField(lpszLine, 3), kCaptionBytes, 0);
  return m_shortNames.GetShortName(atoi(GetLineScreenNo(lpszLine)));
}

void CSetupMenuToolbar::ShowCaption(LPCSTR lpszLine) {
  CString caption = GetShortString(GetLineCaption(lpszLine), kCaptionBytes, 0);
  caption.Trim();
  m_edit.SetWindowText(caption);
}

void CSetupMenuToolbar::RefillTree() {
  m_tree.ShowList(FindList(ComboText()));
  m_tree.RedrawWindow();
}

int CSetupMenuToolbar::SelectedLine() {
  const TOOLBAR_LIST* pList = EditedList();
  HTREEITEM hItem = m_tree.GetSelectedItem();
  if (pList == nullptr || hItem == nullptr) return -1;
  const int n = static_cast<int>(m_tree.GetItemData(hItem));
  return n >= 0 && n < pList->arLines.GetSize() ? n : -1;
}

// ---------------------------------------------------------------------------------------
// Groups.

BOOL CSetupMenuToolbar::AskGroupName(LPCSTR lpszInitial, CString& strName) {
  CNewGroupNameDlg dlg(this);
  if (dlg.DoModal(CString(lpszInitial)) != IDOK) return FALSE;
  strName = dlg.getValue();
  return TRUE;
}

void CSetupMenuToolbar::PopupMenu(int nSub, UINT nButton) {
  CMenu menu;
  CWnd* pButton = GetDlgItem(nButton);
  if (pButton == nullptr || !menu.LoadMenu(kToolbarPageMenus)) return;
  CMenu* pPopup = menu.GetSubMenu(nSub);
  if (pPopup == nullptr) return;
  CRect rc;
  pButton->GetWindowRect(&rc);
  pPopup->TrackPopupMenu(TPM_LEFTALIGN | TPM_TOPALIGN | TPM_LEFTBUTTON, rc.left, rc.bottom, this);
}

void CSetupMenuToolbar::OnGroupMenu() { PopupMenu(kSubGroupMenu, kToolbarPageGroupMenuButton); }

void CSetupMenuToolbar::NewGroup() {
  CString name;
  if (!AskGroupName("", name)) return;
  const int existing = FindList(name);
  if (existing >= 0) {
    ScreenMsgBox(0, kToolbarPageNameTaken, this, MB_OK | MB_ICONERROR);
    m_combo.SetCurSel(existing);
  } else {
    auto* pList = new TOOLBAR_LIST;
    pList->strListName = name;
    pList->nListVersion = 1;
    m_info.arLists.Add(pList);
    ++m_info.nListCount;
    m_combo.SetCurSel(m_combo.InsertString(m_combo.GetCount(), name));
    m_edit.SetWindowText("");
  }
  RefillTree();
}

void CSetupMenuToolbar::RenameGroup() {
  const CString old = ComboText();
  const int nSel = m_combo.GetCurSel();
  CString name;
  if (!AskGroupName(old, name)) return;
  if (name.IsEmpty()) {
    ScreenMsgBox(0, kToolbarPageBadName, this, MB_OK | MB_ICONERROR);
  } else if (FindList(name) >= 0) {
    ScreenMsgBox(0, kToolbarPageRenameTaken, this, MB_OK | MB_ICONERROR);
  } else if (nSel >= 0) {
    m_combo.DeleteString(nSel);
    m_combo.SetCurSel(m_combo.InsertString(nSel, name));
    CString trimmed = name;
    trimmed.Trim();
    for (int i = 0; i < m_info.arLists.GetSize(); ++i) {
      if (m_info.arLists[i]->strListName == old) {
        m_info.arLists[i]->strListName = trimmed;
        break;
      }
    }
    m_info.strCurrentList = trimmed;
  }
  m_tree.RedrawWindow();
}

void CSetupMenuToolbar::DeleteGroup() {
  if (ScreenMsgBox(0, kToolbarPageAskDelete, this, MB_OKCANCEL | MB_ICONQUESTION) != IDOK) return;
  const CString name = ComboText();
  const int nSel = m_combo.GetCurSel();
  if (nSel >= 0) m_combo.DeleteString(nSel);
  for (int i = static_cast<int>(m_info.arLists.GetSize()) - 1; i >= 0; --i) {
    if (m_info.arLists[i]->strListName.CompareNoCase(name) != 0) continue;
    delete m_info.arLists[i];
    m_info.arLists.RemoveAt(i);
    --m_info.nListCount;
  }
  const int left = static_cast<int>(m_info.arLists.GetSize());
  if (left > 0) {
    m_info.strCurrentList = m_info.arLists[left - 1]->strListName;
    m_combo.SetCurSel(left - 1);
    SelectGroup();
  } else {
    m_combo.SetCurSel(-1);
    m_tree.ShowList(-1);
  }
  m_tree.RedrawWindow();
}

void CSetupMenuToolbar::SelectGroup() {
  const int n = FindList(ComboText());
  if (n < 0) return;
  TOOLBAR_LIST* pList = m_info.arLists[n];
  m_info.strCurrentList = pList->strListName;
  RefreshCaptions(pList);
  RefillTree();
  if (pList->arLines.GetSize() > 0) ShowCaption(pList->arLines[0]);
}

// ---------------------------------------------------------------------------------------
// Entries.

void CSetupMenuToolbar::ApplyName() {
  CString text;
  m_edit.GetWindowText(text);
  TOOLBAR_LIST* pList = EditedList();
  HTREEITEM hItem = m_tree.GetSelectedItem();
  const int n = SelectedLine();
  if (text.IsEmpty() || pList == nullptr || hItem == nullptr || n < 0) return;
  const CString line = pList->arLines[n];
  if (IsFolderLine(line)) {
    pList->arLines[n] = SetLineCaption(line, text);
    m_tree.SetItemText(hItem, text);
  } else {
    m_shortNames.ChangeShortName(atoi(GetLineScreenNo(line)), text);
    pList->arLines[n] = SetLineCaption(line, text);
    m_tree.SetItemText(hItem, m_tree.GetItemText(hItem).Left(5) + text);
  }
  m_tree.RedrawWindow();
}

void CSetupMenuToolbar::Add() {
  const TOOLBAR_LIST* pList = EditedList();
  const int n = SelectedLine();
  if (pList != nullptr && n >= 0 && IsFolderLine(pList->arLines[n]))
    PopupMenu(kSubAddPlace, kToolbarPageAdd);
  else
    AddScreen(FALSE);
}

void CSetupMenuToolbar::AddScreen(BOOL bIntoFolder) {
  CTreeCtrl& screens = m_search.m_tree;
  HTREEITEM hScreen = screens.GetSafeHwnd() != nullptr ? screens.GetSelectedItem() : nullptr;
  if (hScreen == nullptr || screens.ItemHasChildren(hScreen)) return;
  const CString number = screens.GetItemText(hScreen).Left(4);
  const MAINMENU* pMenu = CMainMenuMan::GetMenuRecordbyID(number);
  TOOLBAR_LIST* pList = EditedList();
  if (pMenu == nullptr || pList == nullptr) return;
  if (PlaceToolbarButton(pList, pMenu, -1, 0) == 0) return;  // already in the group
  const CString caption = m_shortNames.GetShortName(atoi(number));
  if (IsBlankCaption(caption)) return;

  const int nSel = SelectedLine();
  const bool bFolder = nSel >= 0 && IsFolderLine(pList->arLines[nSel]);
  int nNew;
  if (bFolder && bIntoFolder) {
    // A full folder takes no 100th member.
    if (!AddToolbarFolderMember(pList, nSel, pMenu, caption)) return;
    nNew = nSel + GetLineCount(pList->arLines[nSel]);
  } else if (bFolder) {
    nNew = AfterFolder(pList, nSel);
    InsertToolbarLine(MakeButtonLine(pMenu, caption), pList, nNew);
  } else {
    nNew = static_cast<int>(pList->arLines.GetSize());
    InsertToolbarLine(MakeButtonLine(pMenu, caption), pList, nNew);
  }
  ShowCaption(pList->arLines[nNew]);
  RefillTree();
}

void CSetupMenuToolbar::AddAll() {
  CListCtrl& results = m_search.m_list;
  if (results.GetSafeHwnd() == nullptr || results.GetSelectedCount() == 0) {
    ScreenMsgBox(0, kToolbarPageNoResults, this, MB_OK | MB_ICONERROR);
    return;
  }
  TOOLBAR_LIST* pList = EditedList();
  if (pList == nullptr) return;
  for (int i = 0; i < results.GetItemCount(); ++i) {
    const CString number = results.GetItemText(i, 0);
    const MAINMENU* pMenu = CMainMenuMan::GetMenuRecordbyID(number);
    if (pMenu == nullptr || PlaceToolbarButton(pList, pMenu, -1, 0) == 0) continue;
    const CString caption = m_shortNames.GetShortName(atoi(number));
    if (IsBlankCaption(caption)) continue;
    InsertToolbarLine(MakeButtonLine(pMenu, caption), pList, static_cast<int>(pList->arLines.GetSize()));
  }
  RefillTree();
}

void CSetupMenuToolbar::CreateFolder() {
  TOOLBAR_LIST* pList = EditedList();
  if (pList == nullptr) return;
  int nFolders = 0;
  for (int i = 0; i < pList->arLines.GetSize(); ++i) nFolders += IsFolderLine(pList->arLines[i]) ? 1 : 0;
  // The folder number is the count of folders, or the next one free: the number is the
  // folder's key, and a removed folder leaves its number to a later one.
  auto taken = [pList](int n) {
    CString number;
    number.Format("%.2d", n);
    for (int i = 0; i < pList->arLines.GetSize(); ++i)
      if (IsFolderLine(pList->arLines[i]) && GetLineScreenNo(pList->arLines[i]) == number) return true;
    return false;
  };
  while (nFolders < 99 && taken(nFolders)) ++nFolders;
  const CString line = MakeFolderLine(nFolders);

  const int nSel = SelectedLine();
  int nAt = static_cast<int>(pList->arLines.GetSize());
  if (nSel >= 0) {
    int nFolder = -1, nPosition = 0;
    if (IsFolderLine(pList->arLines[nSel]))
      nAt = AfterFolder(pList, nSel);
    else if (FindButtonInFolders(pList, pList->arLines[nSel], &nFolder, &nPosition))
      nAt = AfterFolder(pList, nFolder);
    else
      nAt = nSel + 1;
  }
  InsertToolbarLine(line, pList, nAt);
  m_edit.SetWindowText(GetLineField(line, 2));
  RefillTree();
}

void CSetupMenuToolbar::DeleteEntry() {
  TOOLBAR_LIST* pList = EditedList();
  const int n = SelectedLine();
  if (pList == nullptr || n < 0) return;
  const CString line = pList->arLines[n];
  if (IsFolderLine(line) && GetLineCount(line) > 0) return;  // emptied first
  int nFolder = -1, nPosition = 0;
  const bool bMember = !IsFolderLine(line) && FindButtonInFolders(pList, line, &nFolder, &nPosition);
  RemoveToolbarEntry(line, pList, n);
  if (!bMember) m_edit.SetWindowText("");
  RefillTree();
}

void CSetupMenuToolbar::RebuildListFromTree() {
  TOOLBAR_LIST* pList = EditedList();
  if (pList == nullptr) return;
  auto lineOf = [&](HTREEITEM h) -> CString {
    const INT_PTR n = (INT_PTR)m_tree.GetItemData(h);
    return n >= 0 && n < pList->arLines.GetSize() ? pList->arLines[n] : CString();
  };
  CStringArray lines;
  for (HTREEITEM hTop = m_tree.GetRootItem(); hTop != nullptr; hTop = m_tree.GetNextSiblingItem(hTop)) {
    const CString line = lineOf(hTop);
    int nChildren = 0;
    for (HTREEITEM h = m_tree.GetChildItem(hTop); h != nullptr; h = m_tree.GetNextSiblingItem(h)) ++nChildren;
    if (nChildren > 0) {
      lines.Add(SetLineCaptionCount(line, GetLineCaption(line), nChildren));
      for (HTREEITEM h = m_tree.GetChildItem(hTop); h != nullptr; h = m_tree.GetNextSiblingItem(h)) {
        const CString member = lineOf(h);
        const bool bLast = m_tree.GetNextSiblingItem(h) == nullptr;
        lines.Add(bLast ? SetLineCaptionAsLast(member, GetLineCaption(member))
                        : SetLineCaptionAsButton(member, GetLineCaption(member)));
      }
    } else if (IsFolderLine(line)) {
      lines.Add(SetLineCaptionCount(line, GetLineCaption(line), 0));
    } else {
      lines.Add(SetLineCaptionAsButton(line, GetLineCaption(line)));
    }
  }
  pList->arLines.Copy(lines);
  pList->nButtonCount = static_cast<int>(lines.GetSize());
  RefillTree();
}

// ---------------------------------------------------------------------------------------
// Messages.

LRESULT CSetupMenuToolbar::OnListSelected(WPARAM wParam, LPARAM) {
  if (wParam != 0) ShowCaption(reinterpret_cast<LPCSTR>(wParam));
  return 0;
}

LRESULT CSetupMenuToolbar::OnListGetInfo(WPARAM, LPARAM) { return reinterpret_cast<LRESULT>(&m_info); }

LRESULT CSetupMenuToolbar::OnListMoved(WPARAM, LPARAM) {
  RebuildListFromTree();
  return 0;
}

LRESULT CSetupMenuToolbar::OnListDblClk(WPARAM, LPARAM) {
  DeleteEntry();
  return 0;
}

LRESULT CSetupMenuToolbar::OnOpenScreen(WPARAM wParam, LPARAM) {
  CString number;
  number.Format("%04d", static_cast<int>(wParam));
  if (CMainMenuMan::GetMenuRecordbyID(number.Left(4)) != nullptr) Add();
  return 0;
}

LRESULT CSetupMenuToolbar::OnIdleUpdateCmdUI(WPARAM, LPARAM) {
  UpdateDialogControls(this, FALSE);
  return 0;
}

BOOL CSetupMenuToolbar::PreTranslateMessage(MSG* pMsg) {
  if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_RETURN && ::IsChild(m_hWnd, pMsg->hwnd)) {
    ApplyName();
    return TRUE;
  }
  return CFormWnd::PreTranslateMessage(pMsg);
}

void CSetupMenuToolbar::OnSysColorChange() {
  CFormWnd::OnSysColorChange();
  Invalidate();
}

HBRUSH CSetupMenuToolbar::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) {
  const HBRUSH hbr = CFormWnd::OnCtlColor(pDC, pWnd, nCtlColor);
  return SettingsPageCtlColor(this, pDC, pWnd, nCtlColor, hbr);
}
