// The main frame's side of the work space: subclassing the MDI client, work-group commands
// and files, closing screens, and the command-bar theme's installation.
#include "core/mainframe/mainframe.h"
#include "basekit/kitpath.h"
#include "basekit/screenmsg.h"
#include "basekit/tivexcept.h"
#include "bars/frame_bars.h"
#include "platform/afxcdlg.h"

namespace {

constexpr UINT kAskSwitchWorkGroup = 60025;
constexpr UINT kAskSaveWorkGroup = 60091;
constexpr char kWorkGroupFilter[] = "Workgroup File (*.qwf)|*.qwf|";

CString ResourceText(UINT nID, LPCSTR lpszFallback) {
  CString text;
  if (!text.LoadString(nID) || text.IsEmpty()) text = lpszFallback;
  return text;
}

// The title of a chosen file up to its first '.'.
CString NameFromTitle(CString title) {
  int nDot = title.Find('.');
  return nDot >= 0 ? title.Left(nDot) : title;
}

}  // namespace

BOOL CMainFrame::OnCreateClient(LPCREATESTRUCT lpcs, CCreateContext* pContext) {
  if (!CXTPMDIFrameWnd::OnCreateClient(lpcs, pContext)) return FALSE;
  if (!m_wndMDIClient.SubclassMDIClient(m_hWndMDIClient)) return FALSE;
  m_wndMDIClient.LoadLogo(nullptr, LR_LOADMAP3DCOLORS);
  m_wndMDIClient.SetMDIMode(m_SetupInfo.SelectScreenMode == 1 ? 1 : 0);
  m_wndMDIClient.SelectGroup(0);
  // The command bars are drawn by the terminal's own theme.
  CXTPPaintManager::SetCustomTheme(new CLeadingTheme);
  ReloadCommandBarTheme();
  return TRUE;
}

CLeadingTheme* CMainFrame::GetLeadingTheme() const {
  CXTPPaintManager* pManager = CXTPPaintManager::GetInstance();
  return pManager ? DYNAMIC_DOWNCAST(CLeadingTheme, pManager) : nullptr;
}

void CMainFrame::ReloadCommandBarTheme() {
  if (GetLeadingTheme() == nullptr) return;
  CLeadingTheme::SetTwoRowToolbar(m_SetupInfo.MainTB_DoubleLine ? 1 : 0);
  CLeadingTheme::Reload();
}

BOOL CMainFrame::CanRestoreWhileLocked() { return m_nLocked ? FALSE : TRUE; }

// ---------------------------------------------------------------------------------------
// The main window's messages and calls that the work space answers

void CMainFrame::CollectStationScreens(CPtrArray& screens) {
  screens.RemoveAll();
  m_wndMDIClient.GetAllScreens(screens, 0);
}

// Message 4128: every open screen of a number, from the six stations.
void CMainFrame::FindOpenScreens(CPtrList* pList, int nScreenNo) {
  if (pList == nullptr) return;
  CPtrArray screens;
  m_wndMDIClient.GetAllScreens(screens, 0);
  for (INT_PTR i = 0; i < screens.GetSize(); ++i)
    if (static_cast<CScreenBase*>(screens[i])->GetScreenNo() == nScreenNo) pList->AddTail(screens[i]);
}

CDockStation* CMainFrame::GetActiveDockStation() { return m_wndMDIClient.GetCurrentStation(); }

int CMainFrame::GetMDIMode() { return m_wndMDIClient.GetMDIMode(); }

void CMainFrame::StartMDIInterlocking(CScreenBase* pSource, void* pLinkData, int bAllGroups) {
  m_wndMDIClient.StartInterlocking(pSource, pLinkData, bAllGroups);
}

void CMainFrame::HideStationForLock() { m_wndMDIClient.ShowCurrentStation(SW_HIDE); }

void CMainFrame::ToggleTitlePanes() {
  if (m_wndMDIClient.GetMDIMode()) return;
  m_nHideTabTitles = m_nHideTabTitles ? 0 : 1;
  m_wndMDIClient.SetNonTitlePane(m_nHideTabTitles);
}

BOOL CMainFrame::AreTitlePanesHidden() { return m_nHideTabTitles ? TRUE : FALSE; }

void CMainFrame::WorkGroupCommand(UINT nID) {
  switch (nID) {
    case 8193: OnWorkGroupNew(); break;
    case 8197: OnWorkGroupSave(); break;
    case 8198:
      OnWorkGroupSaveAs();
      m_wndMDIClient.ClearStationFlags(0);
      break;
    case 8199: OnWorkGroupOpen(); break;
    default: break;
  }
}

// Message 1592: the named work group is saved; 1 when written.
int CMainFrame::SaveWorkGroup(LPCSTR lpszName) {
  CString path = GetWorkGroupPath(lpszName);
  if (path.IsEmpty()) return 0;
  return SaveWorkGroupFile(path);
}

// Message 1591: the named work group replaces the work space when it exists.
int CMainFrame::LoadWorkGroup(LPCSTR lpszName, int nLength) {
  if (lpszName == nullptr || nLength <= 0) return 0;
  CString name(lpszName, (int)strnlen(lpszName, (size_t)nLength));
  if (!IsValidWorkGroupName(name)) return 0;
  if (m_wndMDIClient.GetCurrentStation() == nullptr) return 0;
  if (!ConfirmCloseWorkSpace(FALSE)) return 0;
  CloseWorkspaceScreens(0);
  CString path = GetWorkGroupPath(name);
  ConvertSlashToBackSlash(path);
  if (!IsLocalFileExist(path)) return 0;
  CSCreenListToolBar* pList = GetScreenListBar();
  if (pList) pList->SetShowButtons(0);
  int nResult = 0;
  try {
    nResult = LoadWorkGroupFile(path);
  } catch (CException* e) {
    char text[512] = {};
    e->GetErrorMessage(text, sizeof(text));
    e->Delete();
    ScreenMsgBox(5, 0, this, MB_OK | MB_ICONSTOP, text);
  }
  if (pList) pList->SetShowButtons(1);
  return nResult;
}

// ---------------------------------------------------------------------------------------
// Paths, names and files

CString CMainFrame::GetWorkGroupPath(LPCSTR lpszName, LPCSTR lpszExt) {
  if (!IsValidWorkGroupName(lpszName)) return CString();
  return GetCurrentDirectoryA() + "\\Data\\WorkGroup\\" + lpszName + lpszExt;
}

CString CMainFrame::GetFinishWorkGroupPath() { return GetCurrentDirectoryA() + "\\Map\\Finish\\Finish.qwf"; }

void CMainFrame::SetWorkGroupName(LPCSTR lpszName) {
  m_strWorkGroupName = lpszName ? lpszName : "";
  ShowWorkGroupName();
}

// The main toolbar's work-group list selects the name.
void CMainFrame::ShowWorkGroupName() {
  if (CMainToolbar* pMain = GetMainToolbar()) pMain->SetWorkGroupName(m_strWorkGroupName);
}

int CMainFrame::LoadWorkGroupFile(LPCSTR lpszPath) {
  m_bLinkSuspended = 1;
  m_wndMDIClient.TerminateAllScreens();
  int nResult = 0;
  try {
    nResult = m_wndMDIClient.LoadWorkGroup(lpszPath, &m_nHideTabTitles);
  } catch (...) {
    m_bLinkSuspended = m_SetupInfo.ScreenLink == 0 ? 1 : 0;
    throw;
  }
  m_bLinkSuspended = m_SetupInfo.ScreenLink == 0 ? 1 : 0;
  return nResult;
}

int CMainFrame::SaveWorkGroupFile(LPCSTR lpszPath) {
  int nResult = m_wndMDIClient.SaveWorkGroup(lpszPath, m_nHideTabTitles);
  ShowWorkGroupName();
  return nResult;
}

void CMainFrame::LoadFinishWorkGroup() {
  m_bFinishWorkspace = TRUE;
  CString path = GetFinishWorkGroupPath();
  if (!IsLocalFileExist(path)) {
    SelectScreenGroup(m_wndMDIClient.GetCurrentGroup());
    return;
  }
  try {
    LoadWorkGroupFile(path);
  } catch (CException* e) {
    e->Delete();  // a damaged Finish file starts an empty work space
    SelectScreenGroup(0);
  }
}

// The screens hear request 9000 from the exit path before this runs.
void CMainFrame::SaveFinishWorkGroup() {
  if (!m_bFinishWorkspace) return;
  SaveWorkGroupFile(GetFinishWorkGroupPath());
}

// ---------------------------------------------------------------------------------------
// Work-group commands

BOOL CMainFrame::ConfirmCloseWorkSpace(BOOL bAllStations) {
  BOOL bCanClose = TRUE;
  if (bAllStations) {
    bCanClose = m_wndMDIClient.CanCloseWorkSpace(0, 0, 0);
  } else if (CDockStation* pStation = m_wndMDIClient.GetCurrentStation()) {
    bCanClose = pStation->CheckCloseWorkSpace(0, 0, 0) != 0;
  }
  if (bCanClose) return TRUE;
  CString text = ResourceText(kAskSwitchWorkGroup, "切换用户界面，当前执行中的所有操作将终止.\n\n是否切换用户界面?");
  return AfxMessageBox(text, MB_YESNO | MB_ICONQUESTION) == IDYES;
}

BOOL CMainFrame::OfferSaveWorkSpace(BOOL bNewGroup) {
  if (!m_wndMDIClient.HasAnyScreen()) return TRUE;
  int nAnswer = AfxMessageBox(ResourceText(kAskSaveWorkGroup, "是否保存此界面框?"), MB_YESNOCANCEL | MB_ICONQUESTION);
  if (nAnswer == IDCANCEL) return FALSE;
  if (nAnswer != IDYES) return TRUE;
  if (m_strWorkGroupName.IsEmpty()) {
    OnWorkGroupSaveAs();
  } else {
    // New keeps the named file as it was and writes the current work space beside it.
    CString path = GetWorkGroupPath(m_strWorkGroupName, bNewGroup ? ".qtg" : ".qwf");
    if (!path.IsEmpty()) SaveWorkGroupFile(path);
  }
  return TRUE;
}

void CMainFrame::OnWorkGroupNew() {
  if (m_wndMDIClient.GetCurrentStation() == nullptr) return;
  try {
    if (!ConfirmCloseWorkSpace(FALSE)) return;
    if (!OfferSaveWorkSpace(TRUE)) return;
    CloseWorkspaceScreens(0);
    SetWorkGroupName("");
  } catch (CException* e) {
    char text[512] = {};
    e->GetErrorMessage(text, sizeof(text));
    e->Delete();
    ScreenMsgBox(5, 0, this, MB_OK | MB_ICONSTOP, text);
  }
}

void CMainFrame::OnWorkGroupSave() {
  if (!m_wndMDIClient.HasAnyScreen()) return;
  if (m_strWorkGroupName.IsEmpty()) {
    OnWorkGroupSaveAs();
    return;
  }
  CString path = GetWorkGroupPath(m_strWorkGroupName);
  if (!path.IsEmpty() && SaveWorkGroupFile(path)) m_wndMDIClient.SetModifyAllFalse();
}

CString CMainFrame::OnWorkGroupSaveAs() {
  const CString folder = GetCurrentDirectoryA() + "\\Data\\WorkGroup";
  if (!IsExistDirectory(folder)) CreateDirectoryA(folder);
  CFileDialog dlg(FALSE, "qwf", nullptr, OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY, kWorkGroupFilter, this);
  dlg.GetOFN().lpstrInitialDir = folder;
  const CString home = GetCurrentDirectoryA();
  if (dlg.DoModal() != IDOK) {
    ::SetCurrentDirectory(home);
    return CString();
  }
  ::SetCurrentDirectory(home);
  CString name = NameFromTitle(dlg.GetFileName());
  if (!SaveWorkGroupFile(dlg.GetPathName())) return CString();
  SetWorkGroupName(name);
  m_wndMDIClient.SetModifyAllFalse();
  return name;
}

void CMainFrame::OnWorkGroupOpen() {
  try {
    if (!ConfirmCloseWorkSpace(TRUE)) return;
    if (!OfferSaveWorkSpace(FALSE)) return;
    const CString folder = GetCurrentDirectoryA() + "\\Data\\WorkGroup";
    if (!IsExistDirectory(folder)) CreateDirectoryA(folder);
    CFileDialog dlg(TRUE, "qwf", nullptr, OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY, kWorkGroupFilter, this);
    dlg.GetOFN().lpstrInitialDir = folder;
    const CString home = GetCurrentDirectoryA();
    if (dlg.DoModal() == IDOK) {
      CloseWorkspaceScreens(0);
      ::SetCurrentDirectory(home);
      LoadWorkGroupFile(dlg.GetPathName());
      SetWorkGroupName(NameFromTitle(dlg.GetFileName()));
    } else {
      ::SetCurrentDirectory(home);
    }
    m_wndMDIClient.ClearStationFlags(0);
  } catch (CException* e) {
    char text[512] = {};
    e->GetErrorMessage(text, sizeof(text));
    e->Delete();
    ScreenMsgBox(5, 0, this, MB_OK | MB_ICONSTOP, text);
  }
}
