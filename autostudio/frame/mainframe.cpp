// The studio's main frame.
#include "frame/mainframe.h"

#include <string>

#include "app/end_to_end_watch.h"
#include "autoengine/wrapspotcore.h"
#include "document/strategydocument.h"
#include "frame/panelayout.h"
#include "panes/errorlogpane.h"
#include "panes/findresultpane.h"
#include "panes/objectinfopane.h"
#include "panes/outputpane.h"
#include "panes/resultpane.h"
#include "panes/strategypane.h"
#include "panes/usermodulepane.h"
#include "app/studioapp.h"
#include "autoengine/editorlink.h"
#include "autoshared/document.h"
#include "platform/msgsender.h"
#include "toolkitpro/xtppropexchange.h"
#include "app/settings.h"
#include "app/studioids.h"
#include "app/terminallink.h"

#include <cstring>

#include "platform/winprocess.h"
#include "platform/winprofile.h"

namespace autostudio {

namespace {

// Set late in OnCreate and cleared in OnDestroy, so Get() can answer null while a frame is being
// built or taken down.
CMainFrame* g_pFrame = nullptr;

constexpr char kModulesLeftAsTheyAre[] = "用户定义模块文件未作改动.";
constexpr UINT_PTR kTitleTimer = 10000;
constexpr UINT kTitleTimerMs = 2000;
constexpr UINT kStrategyAdded = 2024;
constexpr UINT kStartWarning = WM_APP + 0x40;  // a table refused at the start, told once the frame is up
constexpr UINT kScriptToolBar = 165;
constexpr UINT kCommandBarImages = 153;
constexpr UINT kEventStubs = 319;  // the script bar's drop-down of the event functions
// These bounds serve as command ids in the message map and as pane ids at once, so OnShowPane
// passes the id on unchanged.
constexpr UINT kFirstPane = 107;
constexpr UINT kLastPane = 122;
// OnCreate passes the count 4 by hand; a change to this list needs the same change there.
constexpr UINT kIndicators[] = {ID_SEPARATOR, ID_INDICATOR_CAPS, ID_INDICATOR_NUM, ID_INDICATOR_SCRL};

// Copy-data notices of the terminal and the engine.
constexpr ULONG_PTR kItemRecord = 2000;
constexpr ULONG_PTR kDatabaseResult = 2007;
constexpr ULONG_PTR kItemList = 2008;

CString ProfileText(LPCSTR lpszSection, LPCSTR lpszKey, LPCSTR lpszFile) {
  // The buffer holds 255 characters and the closing null, so a longer value is cut. A missing key
  // gives an empty text.
  char text[256] = {};
  ::GetPrivateProfileStringA(lpszSection, lpszKey, "", text, sizeof text, lpszFile);
  return text;
}

// Whether a message that carries an address comes from this process.
bool FromOwnProcess() {
  // Used by the handlers whose parameters are raw addresses, which mean something only inside the
  // process that made them. A sender id of 0 is taken as this process.
  const DWORD sender = ::GetMessageSenderProcessId();
  return sender == 0 || sender == ::GetCurrentProcessId();
}

// Whether a copy-data notice comes from this process or another of the system's programs.
bool FromSystemProgram() {
  // Wider than FromOwnProcess, since Windows copies a WM_COPYDATA block into the receiving process
  // and its pointer can be read here even when another program sent it.
  const DWORD sender = ::GetMessageSenderProcessId();
  return sender == 0 || sender == ::GetCurrentProcessId() || IsSystemProcess(sender);
}

}  // namespace

IMPLEMENT_DYNCREATE(CMainFrame, CXTPMDIFrameWnd)

BEGIN_MESSAGE_MAP(CMainFrame, CXTPMDIFrameWnd)
  ON_WM_CREATE()
  ON_WM_COPYDATA()
  ON_WM_DESTROY()
  ON_WM_CLOSE()
  ON_WM_TIMER()
  ON_COMMAND_RANGE(kFirstPane, kLastPane, &CMainFrame::OnShowPane)
  ON_COMMAND(ID_FIND_IN_FILES, &CMainFrame::OnFindInFiles)
  ON_MESSAGE(XTPWM_DOCKINGPANE_NOTIFY, &CMainFrame::OnDockingPaneNotify)
  ON_MESSAGE(kStrategyAdded, &CMainFrame::OnStrategyAdded)
  ON_MESSAGE(kStartWarning, &CMainFrame::OnStartWarning)
  ON_MESSAGE(XTPWM_COMMANDBARS_CONTROLS, &CMainFrame::OnBarControls)
  ON_MESSAGE(XTPWM_CONTROL_CREATE, &CMainFrame::OnCreateControl)
  ON_MESSAGE(XTPWM_CONTROL_NOTIFY, &CMainFrame::OnControlNotify)
END_MESSAGE_MAP()

CMainFrame::CMainFrame() = default;

CMainFrame::~CMainFrame() {
  // The test leaves the pointer alone when it already belongs to another frame.
  if (g_pFrame == this) g_pFrame = nullptr;
}

CMainFrame* CMainFrame::Get() { return g_pFrame; }

BOOL CMainFrame::RegisterEditorClass(LPCSTR lpszClass) {
  if (lpszClass == nullptr || *lpszClass == '\0') return FALSE;
  WNDCLASS wc{};
  HINSTANCE hInst = AfxGetInstanceHandle();
  // A class that is already registered counts as success, so the call can be repeated.
  if (::GetClassInfo(hInst, lpszClass, &wc)) return TRUE;
  wc.style = CS_DBLCLKS;
  // MFC's own window procedure, so that messages to windows of this class reach the message maps.
  wc.lpfnWndProc = AfxGetAfxWndProc();
  wc.hInstance = hInst;
  wc.hIcon = ::LoadIcon(AfxGetResourceHandle(), MAKEINTRESOURCE(IDR_MAINFRAME));
  wc.hCursor = ::LoadCursor(nullptr, IDC_ARROW);
  wc.lpszClassName = lpszClass;
  return AfxRegisterClass(&wc);
}

BOOL CMainFrame::PreCreateWindow(CREATESTRUCT& cs) {
  // The base class goes first because it fills in cs; the class name set below must be the last
  // word.
  if (!CXTPMDIFrameWnd::PreCreateWindow(cs)) return FALSE;
  // Without an editor class neither the engine nor the terminal could find the studio.
  if (!RegisterEditorClass(Globals().strEditorClass)) return FALSE;
  cs.lpszClass = Globals().strEditorClass;
  return TRUE;
}

int CMainFrame::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  // Every -1 from here on makes Windows give up the window. The order matters: the object
  // information and the user modules are loaded before the panes that are given them, and the
  // layout is exchanged once the panes exist.
  if (CXTPMDIFrameWnd::OnCreate(lpCreateStruct) == -1) return -1;
  if (!m_wndStatusBar.Create(this) || !m_wndStatusBar.SetIndicators(kIndicators, 4)) return -1;
  m_strBaseTitle.LoadString(IDS_BASE_TITLE);
  if (!CreateCommandBars()) return -1;
  // Both values may be empty. An empty class name means there is no terminal to ask for accounts,
  // and MakeTitle then shows the base title alone.
  m_strParentName = ProfileText("IPC", "ParentName", kLinkSettings);
  m_strParentClass = ProfileText("IPC", "ParentClass", kLinkSettings);
  const CString& folder = Globals().strProgramFolder;
  // A damaged option table is refused and named; the studio goes on without option products.
  if (!m_optionTable.LoadNamedIn(kLinkSettings, folder)) {
    // The text waits in the member until the posted message arrives, so that no message box holds
    // up the creation of the frame.
    m_strStartWarning = m_optionTable.LastError();
    PostMessage(kStartWarning);
  }
  // Unlike the option table, this file is required: a failed load is shown and ends the start.
  if (!m_objectInfo.Load(folder + "Spot\\ObjectInfo.oit")) {
    AfxMessageBox(m_objectInfo.LastError(), MB_OK | MB_ICONSTOP);
    return -1;
  }
  // A module file that cannot be read is named with the cause, and left as it is.
  CString why;
  if (!autoshared::LoadUserScriptModule(m_userModules, folder, &why)) {
    // An empty cause still ends the start, only without a message.
    if (!why.IsEmpty()) AfxMessageBox(why + "\n" + kModulesLeftAsTheyAre, MB_OK | MB_ICONSTOP);
    return -1;
  }
  if (!CreateDockingPanes()) return -1;
  if (!m_wndTabClient.Attach(this, TRUE)) return -1;
  m_wndTabClient.SetAutoTheme(TRUE);
  m_wndTabClient.SetToolTipStyle(5);
  m_wndTabClient.SetNewTabPosition(1);
  m_wndTabClient.SetFlags(45);
  // Until this line Get() does not answer this frame, not even to code that runs while the panes
  // are being created.
  g_pFrame = this;
  // The terminal answers with its account list (2001) while this request waits.
  if (!m_strParentClass.IsEmpty()) SendToParentWith(kLinkSettings, m_hWnd, "ReqAccount", 0, nullptr);
  // The first exchange of the layout; OnClose makes the second one, after StoreLayout has switched
  // the store to writing.
  ExchangePaneLayout();
  OnUpdateFrameTitle(FALSE);
  // The terminal may start or end at any moment, so the title is worked out again every two
  // seconds.
  SetTimer(kTitleTimer, kTitleTimerMs, nullptr);
  return 0;
}

BOOL CMainFrame::CreateCommandBars() {
  // Takes the part of a string resource before its first bar: "Name|Tip" gives "Name", and a text
  // without a bar is used whole.
  auto firstField = [](UINT nID) {
    CString text;
    text.LoadString(nID);
    const int bar = text.Find('|');
    return bar >= 0 ? text.Left(bar) : text;
  };
  // The command bars object exists only after this call, so it has to come before GetCommandBars.
  if (!InitCommandBars()) return FALSE;
  CXTPCommandBars* pBars = GetCommandBars();
  if (pBars == nullptr) return FALSE;
  pBars->SetTheme(xtpThemeVisualStudio2008);  // the toolkit's theme 7
  CXTPMenuBar* pMenu = pBars->SetMenu(firstField(60019), IDR_MAINFRAME);
  if (pMenu == nullptr) return FALSE;
  pMenu->SetFlags(0x400);
  CXTPToolBar* pBasic = pBars->Add(firstField(60020), xtpBarTop);
  if (pBasic == nullptr || !pBasic->LoadToolBar(IDR_MAINFRAME)) return FALSE;
  CXTPToolBar* pScript = pBars->Add(firstField(60021), xtpBarTop);
  if (pScript == nullptr || !pScript->LoadToolBar(kScriptToolBar)) return FALSE;
  // The second bar to the right of the first, on its row.
  if (CXTPDockBar* pTop = pBars->GetDockBar(xtpBarTop)) {
    // The width of the first bar laid out in one row is the horizontal offset at which the second
    // one is docked.
    const CSize basic = pBasic->CalcDockingLayout(32767, FALSE);
    pBars->DockCommandBar(pScript, xtpBarTop, pTop->GetRowCount() - 2, basic.cx);
  }
  // The bars' images at 24 by 24; tips with image, title and description.
  if (!pBars->GetImageManager()->SetIcons(kCommandBarImages)) return FALSE;
  pBars->SetIconSize(CSize(24, 24));
  CXTPToolTipContext* pTips = pBars->GetToolTipContext();
  pTips->SetStyle(4);
  pTips->ShowTitleAndDescription(TRUE);
  pTips->ShowImage(TRUE);
  return TRUE;
}

BOOL CMainFrame::CreateDockingPanes() {
  if (!m_paneManager.InstallDockingPanes(this)) return FALSE;
  m_paneManager.SetTheme(17);
  m_paneManager.SetKeyboardNavigation(15);
  m_paneManager.SetAlphaDockingContext(TRUE);
  m_paneManager.SetShowDockingContextStickers(TRUE);
  m_paneManager.SetShowContentsWhileDragging(TRUE);
  m_paneManager.SetDefaultPaneOptions(17);
  // Has to create a pane for each id in the list below, because the loop uses the answer of
  // FindPane at once.
  CreateStudioPanes(m_paneManager);
  // The pane windows are the frame's children until their panes are first shown.
  for (UINT id : {107u, 108u, 109u, 110u, 116u, 117u, 118u, 119u, 121u}) {
    CXTPDockingPane* pane = m_paneManager.FindPane(id);
    CString title;
    // The string resource with the pane's own id holds its title, so a new pane needs a string
    // under the same number.
    title.LoadString(id);
    pane->SetTitle(title);
    if (id == 107) {
      auto strategies = std::make_unique<CStrategyPane>();
      if (!strategies->Create(this, id, m_hWnd)) return FALSE;
      // The map owns the window. Its concrete class matters, since the getters find a pane by id
      // and then cast to that class.
      m_paneWindows[id] = std::move(strategies);
      continue;
    }
    if (id == 118 || id == 119) {
      auto findResults = std::make_unique<CFindResultPane>();
      if (!findResults->Create(this, id)) return FALSE;
      m_paneWindows[id] = std::move(findResults);
      continue;
    }
    if (id == 108) {
      auto screenData = std::make_unique<CScreenDataPane>();
      if (!screenData->Create(this, id)) return FALSE;
      m_paneWindows[id] = std::move(screenData);
      continue;
    }
    if (id == 109) {
      auto objectInfo = std::make_unique<CObjectInfoPane>();
      // The pane is given the object information that OnCreate loaded before it called this
      // method.
      if (!objectInfo->Create(this, id, m_objectInfo)) return FALSE;
      m_paneWindows[id] = std::move(objectInfo);
      continue;
    }
    if (id == 110) {
      auto modules = std::make_unique<CUserModulePane>();
      // The pane gets a pointer to the frame's own module list and no list of its own, so that
      // member must outlive the pane.
      if (!modules->Create(this, id, &m_userModules)) return FALSE;
      m_paneWindows[id] = std::move(modules);
      continue;
    }
    if (id == 116) {
      auto output = std::make_unique<COutputPane>();
      if (!output->Create(this, id)) return FALSE;
      m_paneWindows[id] = std::move(output);
      continue;
    }
    if (id == 117) {
      auto errors = std::make_unique<CErrorLogPane>();
      if (!errors->Create(this, id)) return FALSE;
      m_paneWindows[id] = std::move(errors);
      continue;
    }
    if (id == 121) {
      auto results = std::make_unique<CTabResultPane>();
      if (!results->Create(this, id)) return FALSE;
      m_paneWindows[id] = std::move(results);
      continue;
    }
    auto window = std::make_unique<CWnd>();
    if (!window->CreateEx(0, "STATIC", "", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN,
                          CRect(0, 0, 0, 0), this, id))
      return FALSE;
    m_paneWindows[id] = std::move(window);
  }
  // Every pane shown once, so that each gets its window; 109 and 116 selected.
  for (UINT id : {107u, 110u, 108u, 109u, 121u, 119u, 118u, 117u, 116u}) m_paneManager.ShowPane(id);
  return TRUE;
}

// The same calls read or write, depending on the loading flag of the store. StoreLayout turns that
// flag off, so it must run before this method when the layout is to be kept.
void CMainFrame::ExchangePaneLayout() {
  CXTPPropExchangeXMLNode* pStore = GetLayoutStore();
  if (pStore == nullptr) return;
  CXTPPropExchangeSection layouts(pStore->GetSection("Layouts"));
  CXTPPropExchangeSection paneLayout(layouts->GetSection("PaneLayout"));
  m_paneManager.DoPropExchange(paneLayout.Get());
  // The section names are the keys of the stored layout; renaming one would lose the settings kept
  // under the old name.
  const struct {
    const char* name;
    UINT nID;
  } panes[] = {{"Pane_ObjectInfo", 109}, {"Pane_UserModule", 110}, {"Pane_ScreenData", 108}};
  for (const auto& pane : panes) {
    CXTPPropExchangeSection section(pStore->GetSection(pane.name));
    // Each id has its own pane class and getter, hence one branch for each. A pane without its
    // window is passed over.
    if (pane.nID == 109 && GetObjectInfoPane() != nullptr) GetObjectInfoPane()->ExchangeSettings(section.Get());
    if (pane.nID == 108 && GetScreenDataPane() != nullptr) GetScreenDataPane()->ExchangeSettings(section.Get());
    if (pane.nID == 110 && GetUserModulePane() != nullptr) GetUserModulePane()->ExchangeSettings(section.Get());
  }
  if (CErrorLogPane* pErrors = GetErrorLogPane()) {
    CXTPPropExchangeSection section(pStore->GetSection("Pane_ErrorLog"));
    pErrors->ExchangeSettings(section.Get());
  }
  for (int i = 0; i < 2; ++i) {
    // Index 0 goes with "Pane_FindResult1" and index 1 with "Pane_FindResult2", the numbering
    // GetFindResultPane uses.
    CXTPPropExchangeSection section(pStore->GetSection(i == 0 ? "Pane_FindResult1" : "Pane_FindResult2"));
    if (CFindResultPane* pPane = GetFindResultPane(i)) pPane->ExchangeSettings(section.Get());
  }
}

void CMainFrame::ShowPane(UINT nID) {
  // A pane the manager does not know, for example one absent from a loaded layout, is created here
  // first, so the call below has something to show.
  if (m_paneManager.FindPane(nID) == nullptr) {
    CXTPDockingPane* pane = m_paneManager.CreatePane(nID, CRect(0, 0, 200, 120), xtpPaneDockRight);
    CString title;
    title.LoadString(nID);
    pane->SetTitle(title);
    // Pane 108 joins 109 and pane 121 joins 116, so that a newly created one shares its partner's
    // place and does not stay alone at the right.
    if (nID == 108) m_paneManager.AttachPane(pane, m_paneManager.FindPane(109));
    if (nID == 121) m_paneManager.AttachPane(pane, m_paneManager.FindPane(116));
  }
  m_paneManager.ShowPane(nID);
}

void CMainFrame::OnShowPane(UINT nID) { ShowPane(nID); }

COutputPane* CMainFrame::GetOutputPane() {
  auto it = m_paneWindows.find(116);
  // Null when no window is stored under the id or it is of another class. The callers test for
  // this, because notices can arrive when the pane is not there.
  return it != m_paneWindows.end() ? dynamic_cast<COutputPane*>(it->second.get()) : nullptr;
}

CErrorLogPane* CMainFrame::GetErrorLogPane() {
  auto it = m_paneWindows.find(117);
  return it != m_paneWindows.end() ? dynamic_cast<CErrorLogPane*>(it->second.get()) : nullptr;
}

CTabResultPane* CMainFrame::GetResultPane() {
  auto it = m_paneWindows.find(121);
  return it != m_paneWindows.end() ? dynamic_cast<CTabResultPane*>(it->second.get()) : nullptr;
}

CAutostudioView* CMainFrame::FindStrategyView(LPCSTR lpszName) {
  if (!m_wndTabClient.IsAttached() || lpszName == nullptr) return nullptr;
  for (int i = 0; i < m_wndTabClient.GetItemCount(); ++i) {
    // Captions are compared without their '*' mark and without regard to case, so a strategy with
    // unsaved changes is found under its plain name.
    if (StrategyNameOfCaption(m_wndTabClient.GetItemCaption(i)).CompareNoCase(lpszName) != 0) continue;
    CMDIChildWnd* pChild = m_wndTabClient.GetItemFrame(i);
    // The first tab with a matching caption decides: if its active view is of another class the
    // answer is null, and no later tab is tried.
    return pChild != nullptr ? DYNAMIC_DOWNCAST(CAutostudioView, pChild->GetActiveView()) : nullptr;
  }
  return nullptr;
}

CObjectInfoPane* CMainFrame::GetObjectInfoPane() {
  const auto found = m_paneWindows.find(109);
  return found != m_paneWindows.end() ? dynamic_cast<CObjectInfoPane*>(found->second.get()) : nullptr;
}

CScreenDataPane* CMainFrame::GetScreenDataPane() {
  const auto found = m_paneWindows.find(108);
  return found != m_paneWindows.end() ? dynamic_cast<CScreenDataPane*>(found->second.get()) : nullptr;
}

CUserModulePane* CMainFrame::GetUserModulePane() {
  const auto found = m_paneWindows.find(110);
  return found != m_paneWindows.end() ? dynamic_cast<CUserModulePane*>(found->second.get()) : nullptr;
}

void CMainFrame::RefreshFirstUserModules() {
  // Only the window on the first tab is asked to refresh; without tabs nothing happens.
  if (!m_wndTabClient.IsAttached() || m_wndTabClient.GetItemCount() == 0) return;
  if (auto* pChild = DYNAMIC_DOWNCAST(CChildFrame, m_wndTabClient.GetItemFrame(0))) pChild->RefreshUserModules();
}

LRESULT CMainFrame::OnStrategyAdded(WPARAM wParam, LPARAM) {
  // wParam is an address in this process: taken only from it.
  if (!FromOwnProcess() || wParam == 0) return 0;
  // The text behind the address must stay alive until this handler returns, so a sender has to
  // wait for the answer or keep the text itself. The notice is recorded even when the strategy
  // pane is missing.
  m_notices.addedStrategies.emplace_back(reinterpret_cast<LPCSTR>(wParam));
  if (CStrategyPane* pPane = GetStrategyPane()) pPane->AddStrategy(reinterpret_cast<LPCSTR>(wParam), FALSE);
  return 0;
}

CStrategyPane* CMainFrame::GetStrategyPane() {
  auto it = m_paneWindows.find(107);
  return it != m_paneWindows.end() ? dynamic_cast<CStrategyPane*>(it->second.get()) : nullptr;
}

BOOL CMainFrame::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
  // The strategy pane's commands, from its tool bar's updates or sent to the frame.
  if (nID >= ID_STRATEGY_NEW && nID <= ID_STRATEGY_RELOAD && pHandlerInfo == nullptr) {
    // Handler queries, which come with pHandlerInfo set, go to the base class. For the others the
    // pane's answer is final: when it returns FALSE the frame's own handlers are not tried.
    if (CStrategyPane* pPane = GetStrategyPane(); pPane != nullptr && pPane->GetSafeHwnd() != nullptr)
      return pPane->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
  }
  return CXTPMDIFrameWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

LRESULT CMainFrame::OnBarControls(WPARAM wParam, LPARAM) {
  auto* pBar = reinterpret_cast<CXTPCommandBar*>(wParam);
  // The pointer is used only after both tests, as an address from another process would not be
  // valid here.
  if (pBar == nullptr || !FromOwnProcess()) return 0;
  return reinterpret_cast<LRESULT>(pBar->GetControls());
}

LRESULT CMainFrame::OnCreateControl(WPARAM, LPARAM lParam) {
  auto* pCreate = reinterpret_cast<XTP_CONTROL_CREATE*>(lParam);
  if (pCreate == nullptr || !FromOwnProcess()) return FALSE;
  // Both the control's id and its bar must match, so the same command on another bar keeps its
  // normal control type.
  if (pCreate->nID != kEventStubs || pCreate->pCommandBar == nullptr || pCreate->pCommandBar->GetBarID() != kScriptToolBar)
    return FALSE;
  // The changed type takes effect through the TRUE below; the FALSE returns leave the toolkit's
  // choice as it is.
  pCreate->controlType = xtpControlSplitButtonPopup;
  return TRUE;
}

LRESULT CMainFrame::OnControlNotify(WPARAM, LPARAM lParam) {
  auto* pNotice = reinterpret_cast<NMXTPCONTROL*>(lParam);
  if (pNotice == nullptr || pNotice->pControl == nullptr || !FromOwnProcess()) return 0;
  // The message serves all controls, so everything but the drop-down of the event functions is
  // turned away here.
  if (pNotice->pControl->GetID() != static_cast<int>(kEventStubs) || pNotice->hdr.code != XTP_CBN_DROPDOWN) return 0;
  // Under the control, at its left-bottom corner.
  CXTPCommandBar* pBar = pNotice->pControl->GetParent();
  CMDIChildWnd* pChild = MDIGetActive();
  // The menu belongs to the active strategy window. With no such window, or one with another kind
  // of view, nothing opens.
  auto* pView = pChild != nullptr ? DYNAMIC_DOWNCAST(CAutostudioView, pChild->GetActiveView()) : nullptr;
  if (pBar == nullptr || pView == nullptr) return 0;
  const CRect rect = pNotice->pControl->GetRect();
  CPoint at(rect.left, rect.bottom);
  // The control's rectangle is relative to its bar, while the menu is opened at a screen position.
  pBar->ClientToScreen(&at);
  pView->OpenEventStubMenu(at);
  return 0;
}

LRESULT CMainFrame::OnDockingPaneNotify(WPARAM wParam, LPARAM lParam) {
  if (wParam != XTP_DPN_SHOWWINDOW) return FALSE;
  auto* pane = reinterpret_cast<CXTPDockingPane*>(lParam);
  if (pane == nullptr) return FALSE;
  // A pane gets its window the first time it is shown; later notices find the child in place and
  // change nothing.
  if (pane->GetChild() == nullptr) {
    // The index operator adds an empty entry for an unknown id. Because this is a reference to
    // that entry, a window made below is stored in the map and owned by the frame.
    auto& window = m_paneWindows[pane->GetID()];
    // Panes without a window of their own (120, 122) show an empty one.
    if (window == nullptr) {
      window = std::make_unique<CWnd>();
      window->CreateEx(0, "STATIC", "", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, CRect(0, 0, 0, 0),
                       this, pane->GetID());
    }
    pane->Attach(window.get());
  }
  return TRUE;
}

// Gives one of three forms: the base title alone when no terminal is set, "base - parent" while
// its window is found, and "base - parent - notice" when it is not.
CString CMainFrame::MakeTitle() const {
  if (m_strParentClass.IsEmpty()) return m_strBaseTitle;
  CString title;
  if (FindTerminalWindow(m_strParentClass) != nullptr) {
    title.Format("%s - %s", (LPCSTR)m_strBaseTitle, (LPCSTR)m_strParentName);
    return title;
  }
  CString missing;
  missing.LoadString(IDS_NO_TERMINAL);
  // The string resource can have several parts divided by line feeds; the title takes the first.
  if (missing.Find('\n') >= 0) missing = missing.Left(missing.Find('\n'));
  title.Format("%s - %s - %s", (LPCSTR)m_strBaseTitle, (LPCSTR)m_strParentName, (LPCSTR)missing);
  return title;
}

void CMainFrame::OnUpdateFrameTitle(BOOL) {
  // Before the window exists and after it is gone there is no title to set.
  if (GetSafeHwnd() == nullptr) return;
  const CString title = MakeTitle();
  CString now;
  GetWindowText(now);
  // The timer comes here every two seconds, so the text is set only when it differs, which spares
  // the title bar needless redrawing.
  if (now != title) SetWindowText(title);
}

void CMainFrame::OnStrategyRenamed(LPCSTR lpszOldName, LPCSTR lpszNewName) {
  // The error log keeps its entries by strategy name, so it has to be told of the new one.
  if (CErrorLogPane* pErrors = GetErrorLogPane()) pErrors->RenameStrategy(lpszOldName, lpszNewName);
}

LRESULT CMainFrame::OnStartWarning(WPARAM, LPARAM) {
  if (m_strStartWarning.IsEmpty()) return 0;
  const CString text = m_strStartWarning;
  // Emptied before the message box opens: the box runs its own message loop, and a second start
  // warning handled there finds nothing left to tell.
  m_strStartWarning.Empty();
  if (COutputPane* pOutput = GetOutputPane()) pOutput->AddLine("", text);
  AfxMessageBox(text, MB_OK | MB_ICONWARNING);
  return 0;
}

void CMainFrame::OnTimer(UINT_PTR nIDEvent) {
  if (nIDEvent == kTitleTimer) {
    OnUpdateFrameTitle(FALSE);
    return;
  }
  // Timers the frame did not set itself, such as those of the toolkit, still have to reach the
  // base class.
  CXTPMDIFrameWnd::OnTimer(nIDEvent);
}

CString CMainFrame::StrategyNameOfCaption(const CString& caption) {
  CString name = caption;
  // A Windows file name cannot contain '*', so removing each one takes nothing from the name: "MA
  // *" becomes "MA " here and "MA" after the trim.
  name.Remove('*');
  name.TrimRight(' ');
  return name;
}

// Changes the store in memory only; OnDestroy writes it to the file.
void CMainFrame::StoreLayout() {
  CXTPPropExchangeXMLNode* pStore = GetLayoutStore();
  if (pStore == nullptr || GetSafeHwnd() == nullptr) return;
  // From here on exchanges write to the store. ExchangePaneLayout in OnClose relies on this.
  pStore->SetLoading(FALSE);
  {
    CXTPPropExchangeSection section(pStore->GetSection("MainFrame_WINDOWPLACEMENT"));
    WINDOWPLACEMENT wp{};
    wp.length = sizeof wp;
    GetWindowPlacement(&wp);
    // Matched with the keys below by position: a value added, removed or moved here needs the same
    // change there and in the loop's count of 12.
    int values[] = {0,
                    static_cast<int>(wp.length),
                    static_cast<int>(wp.flags),
                    static_cast<int>(wp.showCmd),
                    wp.ptMinPosition.x,
                    wp.ptMinPosition.y,
                    wp.ptMaxPosition.x,
                    wp.ptMaxPosition.y,
                    wp.rcNormalPosition.left,
                    wp.rcNormalPosition.top,
                    wp.rcNormalPosition.right,
                    wp.rcNormalPosition.bottom};
    const char* keys[] = {"First",        "Length",       "Flags", "ShowCmd", "MinPositionX", "MinPositionY",
                          "MaxPositionX", "MaxPositionY", "Left",  "Top",     "Right",        "Bottom"};
    for (int i = 0; i < 12; ++i) PX_Int(&section, keys[i], values[i], 0);
  }
  // The open strategies in tab order, under their plain names.
  CXTPPropExchangeSection open(pStore->GetSection("OpenChilds"));
  // Clears the entries of an earlier session. With five children stored before and two open now,
  // Child2 to Child4 would otherwise remain.
  open->EmptySection();
  int nChilds = 0;
  CString selected;
  // Without an attached tab client this is -1, which matches no index, and the selected name stays
  // empty.
  const int nSelected = m_wndTabClient.IsAttached() ? m_wndTabClient.GetCurSel() : -1;
  const int nTabs = m_wndTabClient.IsAttached() ? m_wndTabClient.GetItemCount() : 0;
  for (int i = 0; i < nTabs; ++i) {
    CString name = StrategyNameOfCaption(m_wndTabClient.GetItemCaption(i));
    CString section;
    // The sections are numbered from 0 in tab order, so three tabs give Child0 to Child2 and
    // "Childs" is stored as 3.
    section.Format("Child%d", nChilds++);
    CXTPPropExchangeSection child(open->GetSection(section));
    PX_String(&child, "ChildName", name, "");
    if (auto* pChild = DYNAMIC_DOWNCAST(CChildFrame, m_wndTabClient.GetItemFrame(i))) pChild->ExchangeLayout(child.Get());
    if (i == nSelected) selected = name;
  }
  PX_Int(&open, "Childs", nChilds, 0);
  PX_String(&open, "SelChild", selected, "");
}

void CMainFrame::OnClose() {
  // Kept in a local because a completed close destroys the window and can delete the frame object
  // with it. After the base call no member may be touched, and the handle alone tells whether the
  // window is gone.
  const HWND hWnd = m_hWnd;
  // Recorded before the close asks about unsaved strategies.
  StoreLayout();
  // Must follow StoreLayout, which has set the store to writing; in the other order the panes
  // would take up their old settings again.
  ExchangePaneLayout();
  CXTPMDIFrameWnd::OnClose();
  // Closed, not kept open by an unsaved strategy: the script engine ends.
  if (!::IsWindow(hWnd)) CWrapSpotCore::LeaveScript();
}

BOOL CMainFrame::OnCopyData(CWnd*, COPYDATASTRUCT* pCopyDataStruct) {
  if (pCopyDataStruct == nullptr || !FromSystemProgram()) return FALSE;
  const char* data = static_cast<const char*>(pCopyDataStruct->lpData);
  // A null pointer makes the size 0, whatever the sender stated, so the size checks further down
  // also cover missing data.
  const size_t size = data != nullptr ? pCopyDataStruct->cbData : 0;
  // Kinds not handled here go to the base class before any reply is sent, so that its return value
  // is the sender's answer.
  switch (pCopyDataStruct->dwData) {
    case kItemRecord:
    case COPYDATA_ACCOUNT_LIST:
    case SCRIPTEDITOR_PRINT:
    case SCRIPTEDITOR_MESSAGE:
    case SCRIPTEDITOR_CLEAR:
    case kDatabaseResult:
    case kItemList:
      break;
    default:
      return CXTPMDIFrameWnd::OnCopyData(nullptr, pCopyDataStruct);
  }
  // The sender goes on at once, and the block may go with it: the handler works on a copy.
  const std::string block(data != nullptr ? data : "", size);
  // Stays null when no data came, so the handlers can tell that from an empty block. The string
  // also puts a null after its last byte, which ends text that arrives without one.
  data = data != nullptr ? block.data() : nullptr;
  // Saved before the reply, because the structure belongs to the message and may not be read once
  // the sender has been released.
  const ULONG_PTR kind = pCopyDataStruct->dwData;
  ::ReplyMessage(TRUE);
  switch (kind) {
    case kItemRecord:
      m_notices.itemRecords.emplace_back(data != nullptr ? data : "", size);
      // For the object selected in the active strategy window (four 256-byte fields).
      if (auto* pChild = DYNAMIC_DOWNCAST(CChildFrame, MDIGetActive()); pChild != nullptr && size >= 4 * 256)
        pChild->GetObjectPane().OnSelectItem(data);
      break;
    case COPYDATA_ACCOUNT_LIST:
      // Reached during OnCreate too, as the terminal sends its account list while the request made
      // there is waiting.
      m_accounts.Update(data, size);
      WatchAccountList(m_accounts);
      break;
    case SCRIPTEDITOR_PRINT:
      // The record starts with a name field of fixed size; a block that holds no byte beyond it
      // has nothing to print and is dropped.
      if (COutputPane* pOutput = GetOutputPane(); pOutput != nullptr && size > SCRIPT_PRINT_RECORD::kNameBytes) {
        pOutput->AddOutput(data, size);
        // The pane itself decides whether new output brings it to the front.
        if (pOutput->ComesForward()) ShowPane(116);
      }
      break;
    case SCRIPTEDITOR_MESSAGE:
      if (CErrorLogPane* pErrors = GetErrorLogPane(); pErrors != nullptr && size >= sizeof(SCRIPT_MESSAGE_RECORD)) {
        SCRIPT_MESSAGE_RECORD record;
        // Copied into a local record because the bytes of the block need not be aligned for the
        // structure. The size check above makes sure that a full record is there; bytes after it
        // are ignored.
        std::memcpy(&record, data, sizeof record);
        pErrors->AddError(record);
        // The error's whole text in the output pane too, where no column cuts it.
        if (COutputPane* pOutput = GetOutputPane(); pOutput != nullptr && record.nKind == kScriptMessageError) {
          // A field can be filled to its last byte without a closing null, so the length is
          // limited to the size of the field.
          const CString name(record.szName, static_cast<int>(strnlen(record.szName, sizeof record.szName)));
          const CString message(record.szText, static_cast<int>(strnlen(record.szText, sizeof record.szText)));
          CString text;
          if (record.nLine > 0) text.Format("%s(行号 %d): %s", name.GetString(), record.nLine, message.GetString());
          else text.Format("%s: %s", name.GetString(), message.GetString());
          pOutput->AddLine(name, text);
        }
        if (pErrors->ComesForward()) {
          // The error may arrive while another program is in front, so the frame is brought
          // forward before its pane is shown.
          SetForegroundWindow();
          ShowPane(117);
        }
      }
      break;
    case SCRIPTEDITOR_CLEAR:
      if (COutputPane* pOutput = GetOutputPane()) pOutput->ClearOutput();
      break;
    case kDatabaseResult:
      // The block holds a file name; the conversion below stops at its first null or at the end of
      // the block.
      if (CTabResultPane* pResults = GetResultPane(); pResults != nullptr && size > 0)
        pResults->ShowResultFile(CString(data, static_cast<int>(strnlen(data, size))));
      break;
    case kItemList:
      // Tested by pointer and not by size, so a block of zero length with a valid pointer still
      // reaches the pane.
      if (CTabResultPane* pResults = GetResultPane(); pResults != nullptr && data != nullptr)
        pResults->ShowItemList(data, size);
      break;
  }
  return TRUE;
}

void CMainFrame::OnDestroy() {
  // Must happen while the window handle is still valid, so before the base class ends the window.
  KillTimer(kTitleTimer);
  // Cleared ahead of the base class, so that code running during the teardown no longer gets this
  // frame from Get().
  if (g_pFrame == this) g_pFrame = nullptr;
  CXTPMDIFrameWnd::OnDestroy();
  // The file is replaced whole: a failed write keeps the old layout.
  if (CXTPPropExchangeXMLNode* pStore = GetLayoutStore()) pStore->SaveToFile(Globals().strProgramFolder + kLayoutFile);
}

}  // namespace autostudio
