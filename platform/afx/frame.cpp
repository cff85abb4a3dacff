// Frames: CFrameWnd, the MDI frame and child, the mini frame.
#include "afximpl.h"

// Dynamic creation lets CreateNewChild build a child frame from a CRuntimeClass and check its type
// with IsKindOf before using it.
IMPLEMENT_DYNCREATE(CFrameWnd, CWnd)
IMPLEMENT_DYNCREATE(CMDIFrameWnd, CFrameWnd)
IMPLEMENT_DYNCREATE(CMDIChildWnd, CFrameWnd)
IMPLEMENT_DYNCREATE(CMiniFrameWnd, CFrameWnd)

const CRect CFrameWnd::rectDefault(CW_USEDEFAULT, CW_USEDEFAULT, 0, 0);

namespace {

// Width or height of a creation rectangle, wrapping as Windows does: rectDefault
// (CW_USEDEFAULT, CW_USEDEFAULT, 0, 0) gives CW_USEDEFAULT sizes.
int Extent(LONG from, LONG to) { return static_cast<int>(static_cast<UINT>(to) - static_cast<UINT>(from)); }

// While a frame routes a command, views and frames can ask which frame started it.
struct PushRoutingFrame {
  // The constructor remembers the previous routing frame and the destructor puts it back, so early
  // returns restore it too and scopes can nest: an MDI frame pushes itself, its active child
  // pushes itself inside that, and the MDI frame is current again when the child returns.
  explicit PushRoutingFrame(CFrameWnd* pNew) : st(AfxGetThreadState()), old(st->m_pRoutingFrame) {
    st->m_pRoutingFrame = pNew;
  }
  ~PushRoutingFrame() { st->m_pRoutingFrame = old; }
  _AFX_THREAD_STATE* st;
  CFrameWnd* old;
};

}  // namespace

// The command entries of the _EX kind pass the id to the handler and let its result decide whether
// routing goes on, so one OnBarCheck can serve both the status bar and the toolbar.
BEGIN_MESSAGE_MAP(CFrameWnd, CWnd)
  ON_WM_CREATE()
  ON_WM_DESTROY()
  ON_WM_CLOSE()
  ON_WM_SIZE()
  ON_WM_ERASEBKGND()
  ON_WM_SETFOCUS()
  ON_WM_ACTIVATE()
  ON_WM_QUERYENDSESSION()
  ON_MESSAGE(WM_IDLEUPDATECMDUI, &CFrameWnd::OnIdleUpdateCmdUI)
  ON_MESSAGE(WM_SETMESSAGESTRING, &CFrameWnd::OnSetMessageString)
  ON_WM_MENUSELECT()
  ON_UPDATE_COMMAND_UI(ID_VIEW_STATUS_BAR, &CFrameWnd::OnUpdateControlBarMenu)
  ON_COMMAND_EX(ID_VIEW_STATUS_BAR, &CFrameWnd::OnBarCheck)
  ON_UPDATE_COMMAND_UI(ID_VIEW_TOOLBAR, &CFrameWnd::OnUpdateControlBarMenu)
  ON_COMMAND_EX(ID_VIEW_TOOLBAR, &CFrameWnd::OnBarCheck)
  ON_NOTIFY_EX_RANGE(TTN_NEEDTEXTA, 0, 0xFFFF, &CFrameWnd::OnToolTipText)
  ON_UPDATE_COMMAND_UI(ID_INDICATOR_CAPS, &CFrameWnd::OnUpdateKeyIndicator)
  ON_UPDATE_COMMAND_UI(ID_INDICATOR_NUM, &CFrameWnd::OnUpdateKeyIndicator)
  ON_UPDATE_COMMAND_UI(ID_INDICATOR_SCRL, &CFrameWnd::OnUpdateKeyIndicator)
END_MESSAGE_MAP()

CFrameWnd::CFrameWnd() = default;

CFrameWnd::~CFrameWnd() = default;

BOOL CFrameWnd::PreCreateWindow(CREATESTRUCT& cs) {
  if (!cs.lpszClass) {
    afximpl::RegisterStandardClasses();
    cs.lpszClass = AFX_WNDFRAMEORVIEW;
  }
  // The window name becomes the title only when none is set yet; Create stores its own before the
  // window is made, and that one is kept.
  if ((cs.style & FWS_ADDTOTITLE) && m_strTitle.IsEmpty() && cs.lpszName) m_strTitle = cs.lpszName;
  return TRUE;
}

BOOL CFrameWnd::Create(LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                       CWnd* pParentWnd, LPCSTR lpszMenuName, DWORD dwExStyle, CCreateContext* pContext) {
  // These fields are set before CreateEx because WM_CREATE runs inside that call, and code reached
  // from it must already find the title and its flags.
  m_strTitle = lpszWindowName;
  m_bAddToTitle = (dwStyle & FWS_ADDTOTITLE) != 0;
  m_bPrefixTitle = m_bAddToTitle;  // "document - application", as current Windows shows it
  // A frame's menu comes from the resources; a frame whose resources have none (its bar
  // is built at run time) goes without. Child frames never take one.
  HMENU hMenu = nullptr;
  // For a child window the menu argument of window creation is read as the control id, so a menu
  // handle must not be passed there.
  if (lpszMenuName && !(dwStyle & WS_CHILD)) {
    hMenu = ::LoadMenu(AfxFindResourceHandle(lpszMenuName, RT_MENU), lpszMenuName);
    m_hMenuDefault = hMenu;
  }
  if (!CreateEx(dwExStyle, lpszClassName, lpszWindowName, dwStyle, rect.left, rect.top, Extent(rect.left, rect.right),
                Extent(rect.top, rect.bottom), pParentWnd->GetSafeHwnd(), hMenu, (LPVOID)pContext))
    return FALSE;
  return TRUE;
}

BOOL CFrameWnd::LoadFrame(UINT nIDResource, DWORD dwDefaultStyle, CWnd* pParentWnd, CCreateContext* pContext) {
  m_nIDHelp = nIDResource;
  CString strFullString;
  // The string resource holds several parts separated by newlines, and part 0 is the window title.
  // Without such a string m_strTitle keeps the value it had.
  if (afximpl::LoadString(nIDResource, strFullString)) AfxExtractSubString(m_strTitle, strFullString, 0);
  // The copy keeps the characters alive while Create assigns them back to m_strTitle.
  CString title = m_strTitle;
  afximpl::RegisterStandardClasses();
  if (!Create(nullptr, title, dwDefaultStyle, rectDefault, pParentWnd, MAKEINTRESOURCE(nIDResource), 0L, pContext))
    return FALSE;
  // The shared resources of the id: accelerators and the icon.
  LPCSTR id = MAKEINTRESOURCE(nIDResource);
  // An accelerator table that was set before the call is kept.
  if (!m_hAccelTable) m_hAccelTable = ::LoadAccelerators(AfxFindResourceHandle(id, RT_ACCELERATOR), id);
  if (HICON icon = ::LoadIcon(AfxFindResourceHandle(id, RT_GROUP_ICON), id)) {
    SendMessage(WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
    SendMessage(WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));
  }
  // Without a context the views get their initial update here. With one it is left to a later
  // InitialUpdateFrame, which sends the same message, so that the views are not updated twice.
  if (!pContext) SendMessageToDescendants(WM_INITIALUPDATE, 0, 0, TRUE, TRUE);
  return TRUE;
}

int CFrameWnd::OnCreate(LPCREATESTRUCT lpcs) {
  CCreateContext* pContext = (CCreateContext*)lpcs->lpCreateParams;
  return OnCreateHelper(lpcs, pContext);
}

// Shared by the plain frame and the MDI child, which find the context in different places. The
// client comes before the layout because CreateView makes its view with an empty rectangle and
// RecalcLayout gives it its size. A result of -1 makes Windows abandon the creation of the window.
int CFrameWnd::OnCreateHelper(LPCREATESTRUCT lpcs, CCreateContext* pContext) {
  if (CWnd::OnCreate(lpcs) == -1) return -1;
  if (!OnCreateClient(lpcs, pContext)) return -1;
  RecalcLayout();
  return 0;
}

// A missing context or view class is no failure: the frame is created with no view, and
// GetActiveDocument then returns null until a view is set.
BOOL CFrameWnd::OnCreateClient(LPCREATESTRUCT, CCreateContext* pContext) {
  if (pContext && pContext->m_pNewViewClass) {
    if (!CreateView(pContext, AFX_IDW_PANE_FIRST)) return FALSE;
  }
  return TRUE;
}

CWnd* CFrameWnd::CreateView(CCreateContext* pContext, UINT nID) {
  CObject* pObject = pContext->m_pNewViewClass->CreateObject();
  // An object of a class that is not a window is deleted here, since nothing else owns it yet.
  CWnd* pView = pObject && pObject->IsKindOf(RUNTIME_CLASS(CWnd)) ? (CWnd*)pObject : nullptr;
  if (!pView) {
    delete pObject;
    return nullptr;
  }
  CRect rect(0, 0, 0, 0);
  if (!pView->Create(nullptr, nullptr, AFX_WS_DEFAULT_VIEW, rect, this, nID, pContext)) return nullptr;  // deleted
  // The sunken edge belongs to one window only: when the view has it, the frame gives its own up,
  // or the border would be drawn twice.
  if (pView->GetExStyle() & WS_EX_CLIENTEDGE) ModifyStyleEx(WS_EX_CLIENTEDGE, 0, SWP_FRAMECHANGED);
  return pView;
}

void CFrameWnd::RecalcLayout(BOOL) {
  // Moving the bars and the pane can send size messages that lead back here; the flag ends such a
  // nested call at once.
  if (m_bInRecalcLayout) return;
  m_bInRecalcLayout = TRUE;
  // The control bars take their places along the edges, and the pane with the id
  // AFX_IDW_PANE_FIRST gets what remains, less the margins in m_rectBorder.
  RepositionBars(0, 0xFFFF, AFX_IDW_PANE_FIRST, reposExtra, &m_rectBorder);
  m_bInRecalcLayout = FALSE;
}

void CFrameWnd::OnSize(UINT nType, int cx, int cy) {
  CWnd::OnSize(nType, cx, cy);
  // A minimized frame has no useful client area, so bars and view keep the sizes they had until it
  // is restored.
  if (nType != SIZE_MINIMIZED) RecalcLayout();
}

BOOL CFrameWnd::OnEraseBkgnd(CDC* pDC) {
  // A view covers the client area; erasing under it only flickers.
  if (m_pViewActive) return TRUE;
  return CWnd::OnEraseBkgnd(pDC);
}

void CFrameWnd::OnSetFocus(CWnd* pOldWnd) {
  // The frame itself has no use for the keyboard, so the focus moves on to the active view if that
  // has a window.
  if (m_pViewActive && m_pViewActive->m_hWnd)
    m_pViewActive->SetFocus();
  else
    CWnd::OnSetFocus(pOldWnd);
}

void CFrameWnd::OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized) {
  CWnd::OnActivate(nState, pWndOther, bMinimized);
  CView* pActiveView = GetActiveView();
  if (nState != WA_INACTIVE && !bMinimized && pActiveView) pActiveView->OnActivateFrame(nState, this);
}

BOOL CFrameWnd::OnQueryEndSession() {
  CWinApp* pApp = AfxGetApp();
  // Only the main window asks about modified documents. Other frames agree at once, or the user
  // would be asked again for each of them.
  if (pApp && pApp->m_pMainWnd == this) return pApp->SaveAllModified();
  return TRUE;
}

void CFrameWnd::OnClose() {
  CWinApp* pApp = AfxGetApp();
  if (pApp && pApp->m_pMainWnd == this) {
    // The main window: every document gets its chance to refuse.
    if (!pApp->SaveAllModified()) return;
    pApp->CloseAllDocuments(FALSE);
    if (!::IsWindow(m_hWnd)) return;  // closing the documents closed the frame
    DestroyWindow();
    return;
  }
  CDocument* pDocument = GetActiveDocument();
  // The document may refuse, for example when the user cancels the prompt to save; the frame then
  // stays open.
  if (pDocument && !pDocument->CanCloseFrame(this)) return;
  if (pDocument && pDocument->m_bAutoDelete) {
    // The last frame of its document closes the document.
    BOOL bOtherFrame = FALSE;
    // Looks for a view of the same document in another frame. With two windows on one document the
    // first to close finds the other and only loses its own window; the second finds none and
    // closes the document.
    POSITION pos = pDocument->GetFirstViewPosition();
    while (pos) {
      CView* pView = pDocument->GetNextView(pos);
      if (pView->GetParentFrame() != this) {
        bOtherFrame = TRUE;
        break;
      }
    }
    if (!bOtherFrame) {
      // Closing the document destroys its frames, this one included, so the code returns without a
      // DestroyWindow of its own.
      pDocument->OnCloseDocument();
      return;
    }
    pDocument->PreCloseFrame(this);
  }
  DestroyWindow();
}

void CFrameWnd::OnDestroy() {
  // Floating bars live in mini frames this frame owns: they go first.
  CPtrList minis;
  POSITION pos = m_listControlBars.GetHeadPosition();
  while (pos) {
    CControlBar* pBar = (CControlBar*)m_listControlBars.GetNext(pos);
    // The mini frames are collected first and destroyed in a second loop, since bars may leave
    // m_listControlBars while their windows go. A mini frame holding several bars is listed once,
    // thanks to Find.
    if (pBar->IsFloating())
      if (CFrameWnd* pMini = pBar->GetParentFrame(); pMini && pMini != this && !minis.Find(pMini)) minis.AddTail(pMini);
  }
  pos = minis.GetHeadPosition();
  while (pos) {
    CFrameWnd* pMini = (CFrameWnd*)minis.GetNext(pos);
    if (::IsWindow(pMini->m_hWnd)) pMini->DestroyWindow();
  }
  CWnd::OnDestroy();
}

// Runs when the window is gone and ends the life of the object. A frame must therefore be
// allocated with new, and no pointer to it may be used after its window is destroyed.
void CFrameWnd::PostNcDestroy() { delete this; }

CFrameWnd* CFrameWnd::GetActiveFrame() { return this; }

CDocument* CFrameWnd::GetActiveDocument() {
  CView* pView = GetActiveView();
  return pView ? pView->GetDocument() : nullptr;
}

// The active view is null while the old view is told of its deactivation, so a handler that asks
// the frame at that moment does not get the view being left. The new view is stored before it is
// notified. Passing null leaves the frame without an active view, and setting the same view again
// does nothing.
void CFrameWnd::SetActiveView(CView* pViewNew, BOOL bNotify) {
  CView* pViewOld = m_pViewActive;
  if (pViewNew == pViewOld) return;
  m_pViewActive = nullptr;
  if (bNotify && pViewOld) pViewOld->OnActivateView(FALSE, pViewNew, pViewOld);
  m_pViewActive = pViewNew;
  if (bNotify && pViewNew) pViewNew->OnActivateView(TRUE, pViewNew, pViewOld);
}

void CFrameWnd::ActivateFrame(int nCmdShow) {
  // The value -1 means as the state requires: a hidden frame is shown, an iconic one is restored,
  // and for a visible frame it stays -1, so the frame is neither shown again nor raised.
  if (nCmdShow == -1) {
    if (!IsWindowVisible())
      nCmdShow = SW_SHOWNORMAL;
    else if (IsIconic())
      nCmdShow = SW_RESTORE;
  }
  if (nCmdShow != -1) {
    ShowWindow(nCmdShow);
    BringWindowToTop();
  }
}

void CFrameWnd::InitialUpdateFrame(CDocument* pDoc, BOOL bMakeVisible) {
  CView* pView = nullptr;
  // pView is set only when this call picks the active view. If the frame had one already, pView
  // stays null and the activation calls below are skipped.
  if (!GetActiveView()) {
    CWnd* pWnd = GetDescendantWindow(AFX_IDW_PANE_FIRST, TRUE);
    if (pWnd && pWnd->IsKindOf(RUNTIME_CLASS(CView))) {
      pView = (CView*)pWnd;
      // No notice yet: the view is activated further down, after its initial update.
      SetActiveView(pView, FALSE);
    }
  }
  if (bMakeVisible) {
    SendMessageToDescendants(WM_INITIALUPDATE, 0, 0, TRUE, TRUE);
    // The view is activated before the frame appears, which lets a form note the control that has
    // the focus, and once more after ActivateFrame, when the window is visible and can hold the
    // focus.
    if (pView) pView->OnActivateView(TRUE, pView, pView);
    int nCmdShow = -1;
    CWinApp* pApp = AfxGetApp();
    if (pApp && pApp->m_pMainWnd == this) {
      // The show command the program was started with applies once, to the main window. It is then
      // reset to -1, so that later calls go by the state of the window instead of, say, minimizing
      // it again.
      nCmdShow = pApp->m_nCmdShow;
      pApp->m_nCmdShow = -1;
    }
    ActivateFrame(nCmdShow);
    if (pView) pView->OnActivateView(TRUE, pView, pView);
  }
  // The frame counts come before the title, because they set the window number that the title
  // shows.
  if (pDoc) pDoc->UpdateFrameCounts();
  OnUpdateFrameTitle(TRUE);
}

void CFrameWnd::OnUpdateFrameTitle(BOOL bAddToTitle) {
  if (!m_bAddToTitle) return;
  CDocument* pDocument = GetActiveDocument();
  if (bAddToTitle && pDocument)
    UpdateFrameTitleForDocument(pDocument->GetTitle());
  else
    UpdateFrameTitleForDocument(nullptr);
}

// With the document Report, the title Editor and window number 2 the text is Report:2 - Editor
// when m_bPrefixTitle is set, and Editor - Report:2 otherwise. A window number of 0 or less adds
// no suffix, and without a document name the title stands alone.
void CFrameWnd::UpdateFrameTitleForDocument(LPCSTR lpszDocName) {
  CString text;
  if (!lpszDocName || !*lpszDocName) {
    text = m_strTitle;
  } else if (m_bPrefixTitle) {
    text = lpszDocName;
    if (m_nWindow > 0) text.AppendFormat(":%d", m_nWindow);
    if (!m_strTitle.IsEmpty()) text += " - " + m_strTitle;
  } else {
    text = m_strTitle;
    if (!text.IsEmpty()) text += " - ";
    text += lpszDocName;
    if (m_nWindow > 0) text.AppendFormat(":%d", m_nWindow);
  }
  CString cur;
  GetWindowText(cur);
  // OnIdleUpdateCmdUI comes through here again and again; comparing first avoids repainting the
  // caption when nothing has changed.
  if (cur != text) SetWindowText(text);
}

void CFrameWnd::OnUpdateFrameMenu(HMENU) {}

void CFrameWnd::SetMessageText(LPCSTR lpszText) { m_strMessage = lpszText; }

LRESULT CFrameWnd::OnSetMessageString(WPARAM wParam, LPARAM lParam) {
  // The text, or the prompt of command wParam, goes to the first pane of the message bar.
  UINT nIDLast = m_nIDLastMessage;
  // A text in lParam wins over the command id in wParam; when both are zero the message is
  // cleared. The id is remembered in either case, and the previous one is returned to the sender.
  if (lParam)
    m_strMessage = (LPCSTR)lParam;
  else if (wParam)
    GetMessageString((UINT)wParam, m_strMessage);
  else
    m_strMessage.Empty();
  m_nIDLastMessage = (UINT)wParam;
  if (CWnd* pBar = GetMessageBar()) {
    pBar->SetWindowText(m_strMessage);
    // Paints at once, so that the text is visible even if the program is busy right afterwards.
    pBar->UpdateWindow();
  }
  return nIDLast;
}

LRESULT CFrameWnd::OnIdleUpdateCmdUI(WPARAM wParam, LPARAM) {
  OnUpdateFrameTitle(TRUE);
  // Floating bars live in mini frames outside this window's children.
  POSITION pos = m_listControlBars.GetHeadPosition();
  while (pos) {
    CControlBar* pBar = (CControlBar*)m_listControlBars.GetNext(pos);
    if (pBar->IsFloating() && ::IsWindow(pBar->m_hWnd)) pBar->SendMessage(WM_IDLEUPDATECMDUI, wParam, 0);
  }
  return 0;
}

// Calls nest by counting: after two calls of BeginModalState the frame stays disabled until the
// second EndModalState. Only the steps from 0 to 1 and from 1 to 0 touch the window, and a surplus
// EndModalState is ignored, so the count does not go below zero.
void CFrameWnd::BeginModalState() {
  if (m_cModalStack++ == 0) EnableWindow(FALSE);
}

void CFrameWnd::EndModalState() {
  if (m_cModalStack > 0 && --m_cModalStack == 0) EnableWindow(TRUE);
}

BOOL CFrameWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
  PushRoutingFrame push(this);
  // The active view (and through it the document) first, then the frame, then the application.
  CView* pView = GetActiveView();
  // The first target that returns TRUE ends the routing, so a handler in the view or document
  // hides one for the same command in the frame or the application.
  if (pView && pView->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
  if (CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
  CWinApp* pApp = AfxGetApp();
  if (pApp && pApp->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
  return FALSE;
}

BOOL CFrameWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
  HWND hWndCtrl = (HWND)lParam;
  UINT nID = LOWORD(wParam);
  CFrameWnd* pFrameWnd = GetTopLevelFrame();
  // In help mode a command from a menu or accelerator, which has no control handle, is swallowed
  // by reporting it as handled. The help commands themselves pass, and so do notifications from
  // controls.
  if (pFrameWnd && pFrameWnd->m_bHelpMode && hWndCtrl == nullptr && nID != ID_HELP && nID != ID_DEFAULT_HELP &&
      nID != ID_CONTEXT_HELP)
    return TRUE;
  return CWnd::OnCommand(wParam, lParam);
}

BOOL CFrameWnd::PreTranslateMessage(MSG* pMsg) {
  // Key messages are tried against the accelerator table and go no further here; other messages go
  // to the base class. A translated key arrives as WM_COMMAND and so takes the OnCommand path.
  if (pMsg->message >= WM_KEYFIRST && pMsg->message <= WM_KEYLAST) {
    HACCEL hAccel = GetDefaultAccelerator();
    return hAccel && ::TranslateAccelerator(m_hWnd, hAccel, pMsg);
  }
  return CWnd::PreTranslateMessage(pMsg);
}

// ---------------------------------------------------------------------------------------
// CMDIFrameWnd.

BEGIN_MESSAGE_MAP(CMDIFrameWnd, CFrameWnd)
  ON_WM_DESTROY()
  ON_COMMAND_EX(ID_WINDOW_ARRANGE, &CMDIFrameWnd::OnMDIWindowCmd)
  ON_COMMAND_EX(ID_WINDOW_CASCADE, &CMDIFrameWnd::OnMDIWindowCmd)
  ON_COMMAND_EX(ID_WINDOW_TILE_HORZ, &CMDIFrameWnd::OnMDIWindowCmd)
  ON_COMMAND_EX(ID_WINDOW_TILE_VERT, &CMDIFrameWnd::OnMDIWindowCmd)
  ON_UPDATE_COMMAND_UI(ID_WINDOW_ARRANGE, &CMDIFrameWnd::OnUpdateMDIWindowCmd)
  ON_UPDATE_COMMAND_UI(ID_WINDOW_CASCADE, &CMDIFrameWnd::OnUpdateMDIWindowCmd)
  ON_UPDATE_COMMAND_UI(ID_WINDOW_TILE_HORZ, &CMDIFrameWnd::OnUpdateMDIWindowCmd)
  ON_UPDATE_COMMAND_UI(ID_WINDOW_TILE_VERT, &CMDIFrameWnd::OnUpdateMDIWindowCmd)
  ON_COMMAND(ID_WINDOW_NEW, &CMDIFrameWnd::OnWindowNew)
END_MESSAGE_MAP()

CMDIFrameWnd::CMDIFrameWnd() = default;

BOOL CMDIFrameWnd::LoadFrame(UINT nIDResource, DWORD dwDefaultStyle, CWnd* pParentWnd, CCreateContext* pContext) {
  if (!CFrameWnd::LoadFrame(nIDResource, dwDefaultStyle, pParentWnd, pContext)) return FALSE;
  return TRUE;
}

// The client of an MDI frame is the window that holds the children, not a view, so the context is
// not used.
BOOL CMDIFrameWnd::OnCreateClient(LPCREATESTRUCT lpcs, CCreateContext*) { return CreateClient(lpcs, nullptr); }

BOOL CMDIFrameWnd::CreateClient(LPCREATESTRUCT, CMenu* pWindowMenu) {
  afximpl::RegisterStandardClasses();
  // The MDI client numbers its children from AFX_IDM_FIRST_MDICHILD upwards. OnCommand relies on
  // this base when it recognizes Window-menu entries and passes them to DefFrameProc. With no
  // window menu the client has no menu to list the children in.
  CLIENTCREATESTRUCT ccs{pWindowMenu ? (HANDLE)pWindowMenu->GetSafeHmenu() : nullptr, AFX_IDM_FIRST_MDICHILD};
  DWORD dwStyle = WS_VISIBLE | WS_CHILD | WS_CLIPCHILDREN | WS_CLIPSIBLINGS | WS_BORDER;
  DWORD dwExStyle = 0;
  // The sunken edge moves from the frame to the MDI client, where it replaces the plain border.
  if (GetExStyle() & WS_EX_CLIENTEDGE) {
    dwStyle &= ~WS_BORDER;
    ModifyStyleEx(WS_EX_CLIENTEDGE, 0, SWP_FRAMECHANGED);
    dwExStyle = WS_EX_CLIENTEDGE;
  }
  // Created with zero size under the id of the first pane, so that RecalcLayout gives it the area
  // the bars leave free.
  m_hWndMDIClient = ::CreateWindowEx(dwExStyle, "MDIClient", nullptr, dwStyle, 0, 0, 0, 0, m_hWnd,
                                     (HMENU)(UINT_PTR)AFX_IDW_PANE_FIRST, AfxGetInstanceHandle(), &ccs);
  if (!m_hWndMDIClient) return FALSE;
  ::BringWindowToTop(m_hWndMDIClient);
  return TRUE;
}

LRESULT CMDIFrameWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // An MDI frame must use DefFrameProc in place of the ordinary default procedure, as it carries
  // out the frame's part in menus, focus and child activation.
  return ::DefFrameProc(m_hWnd, m_hWndMDIClient, message, wParam, lParam);
}

void CMDIFrameWnd::OnDestroy() {
  // With the handle cleared MDIGetActive returns null, so commands and title updates no longer
  // reach children that are about to go.
  m_hWndMDIClient = nullptr;  // destroyed with its parent
  CFrameWnd::OnDestroy();
}

CMDIChildWnd* CMDIFrameWnd::MDIGetActive(BOOL* pbMaximized) const {
  if (!m_hWndMDIClient) {
    if (pbMaximized) *pbMaximized = FALSE;
    return nullptr;
  }
  // The client returns the handle of the active child and writes the maximized state through
  // lParam. FromHandlePermanent finds only objects already attached to a window, so a child not
  // made through this library gives null.
  HWND h = (HWND)::SendMessage(m_hWndMDIClient, WM_MDIGETACTIVE, 0, (LPARAM)pbMaximized);
  CWnd* pWnd = CWnd::FromHandlePermanent(h);
  return pWnd && pWnd->IsKindOf(RUNTIME_CLASS(CMDIChildWnd)) ? (CMDIChildWnd*)pWnd : nullptr;
}

CFrameWnd* CMDIFrameWnd::GetActiveFrame() {
  CMDIChildWnd* pActiveChild = MDIGetActive();
  return pActiveChild ? (CFrameWnd*)pActiveChild : (CFrameWnd*)this;
}

// The active child is asked first, and its own routing covers its view, its frame and the
// application. The application is thus asked before the MDI frame, and a second time by the base
// call if nobody has handled the command.
BOOL CMDIFrameWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
  CMDIChildWnd* pActiveChild = MDIGetActive();
  if (pActiveChild) {
    PushRoutingFrame push(this);
    if (pActiveChild->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
  }
  return CFrameWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

BOOL CMDIFrameWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
  // A command of the active child's own controls goes to the child.
  CMDIChildWnd* pActiveChild = MDIGetActive();
  // A nonzero lParam marks a notification from a control. Menu commands skip this step and reach
  // the child through OnCmdMsg instead.
  if (pActiveChild && lParam && AfxCallWndProc(pActiveChild, pActiveChild->m_hWnd, WM_COMMAND, wParam, lParam))
    return TRUE;
  if (CFrameWnd::OnCommand(wParam, lParam)) return TRUE;
  // Window-menu entries of the children.
  if (!lParam && LOWORD(wParam) >= AFX_IDM_FIRST_MDICHILD) {
    ::DefFrameProc(m_hWnd, m_hWndMDIClient, WM_COMMAND, wParam, lParam);
    return TRUE;
  }
  return FALSE;
}

BOOL CMDIFrameWnd::PreTranslateMessage(MSG* pMsg) {
  // The system keys of MDI, such as Ctrl+F4 and Ctrl+F6, are taken before the accelerator table
  // and so win over an entry with the same key.
  if (m_hWndMDIClient && ::TranslateMDISysAccel(m_hWndMDIClient, pMsg)) return TRUE;
  return CFrameWnd::PreTranslateMessage(pMsg);
}

void CMDIFrameWnd::OnUpdateFrameTitle(BOOL bAddToTitle) {
  CMDIChildWnd* pActiveChild = MDIGetActive();
  CDocument* pDocument = pActiveChild ? pActiveChild->GetActiveDocument() : nullptr;
  if (!m_bAddToTitle) return;
  if (bAddToTitle && pDocument)
    UpdateFrameTitleForDocument(pDocument->GetTitle());
  else
    UpdateFrameTitleForDocument(nullptr);
}

BOOL CMDIFrameWnd::OnMDIWindowCmd(UINT nID) {
  UINT msg;
  WPARAM wParam = 0;
  switch (nID) {
    case ID_WINDOW_ARRANGE: msg = WM_MDIICONARRANGE; break;
    case ID_WINDOW_CASCADE: msg = WM_MDICASCADE; break;
    case ID_WINDOW_TILE_HORZ: msg = WM_MDITILE; wParam = MDITILE_HORIZONTAL; break;
    case ID_WINDOW_TILE_VERT: msg = WM_MDITILE; wParam = MDITILE_VERTICAL; break;
    // Returning FALSE tells the ON_COMMAND_EX entry that the command was not handled, so routing
    // goes on.
    default: return FALSE;
  }
  ::SendMessage(m_hWndMDIClient, msg, wParam, 0);
  return TRUE;
}

void CMDIFrameWnd::OnUpdateMDIWindowCmd(CCmdUI* pCmdUI) { pCmdUI->Enable(MDIGetActive() != nullptr); }

// Opens a second frame on the document of the active child, which serves the template as the
// pattern for the new one. Without an active child, a document or a template nothing happens.
void CMDIFrameWnd::OnWindowNew() {
  CMDIChildWnd* pActiveChild = MDIGetActive();
  CDocument* pDocument = pActiveChild ? pActiveChild->GetActiveDocument() : nullptr;
  if (!pDocument) return;
  CDocTemplate* pTemplate = pDocument->GetDocTemplate();
  if (!pTemplate) return;
  CFrameWnd* pFrame = pTemplate->CreateNewFrame(pDocument, pActiveChild);
  if (pFrame) pTemplate->InitialUpdateFrame(pFrame, pDocument);
}

void CMDIFrameWnd::MDIActivate(CWnd* pWndActivate) {
  ::SendMessage(m_hWndMDIClient, WM_MDIACTIVATE, (WPARAM)pWndActivate->GetSafeHwnd(), 0);
}
void CMDIFrameWnd::MDIIconArrange() { ::SendMessage(m_hWndMDIClient, WM_MDIICONARRANGE, 0, 0); }
void CMDIFrameWnd::MDIMaximize(CWnd* pWnd) {
  ::SendMessage(m_hWndMDIClient, WM_MDIMAXIMIZE, (WPARAM)pWnd->GetSafeHwnd(), 0);
}
void CMDIFrameWnd::MDINext() { ::SendMessage(m_hWndMDIClient, WM_MDINEXT, 0, 0); }
// A window handle of 0 means starting from the active child, and a nonzero lParam reverses the
// direction.
void CMDIFrameWnd::MDIPrev() { ::SendMessage(m_hWndMDIClient, WM_MDINEXT, 0, 1); }
void CMDIFrameWnd::MDIRestore(CWnd* pWnd) {
  ::SendMessage(m_hWndMDIClient, WM_MDIRESTORE, (WPARAM)pWnd->GetSafeHwnd(), 0);
}
// Type 0 is MDITILE_VERTICAL, which places the children side by side.
void CMDIFrameWnd::MDITile() { ::SendMessage(m_hWndMDIClient, WM_MDITILE, 0, 0); }
void CMDIFrameWnd::MDITile(int nType) { ::SendMessage(m_hWndMDIClient, WM_MDITILE, (WPARAM)nType, 0); }
void CMDIFrameWnd::MDICascade() { ::SendMessage(m_hWndMDIClient, WM_MDICASCADE, 0, 0); }
void CMDIFrameWnd::MDICascade(int nType) { ::SendMessage(m_hWndMDIClient, WM_MDICASCADE, (WPARAM)nType, 0); }

CMDIChildWnd* CMDIFrameWnd::CreateNewChild(CRuntimeClass* pClass, UINT nResource, HMENU hMenu, HACCEL hAccel) {
  CObject* pObject = pClass ? pClass->CreateObject() : nullptr;
  CMDIChildWnd* pFrame =
      pObject && pObject->IsKindOf(RUNTIME_CLASS(CMDIChildWnd)) ? (CMDIChildWnd*)pObject : nullptr;
  if (!pFrame) {
    delete pObject;
    return nullptr;
  }
  // Menu and accelerators are handed over before LoadFrame, as the child's version of LoadFrame
  // loads neither.
  pFrame->m_hMenuShared = hMenu;
  pFrame->m_hAccelTable = hAccel;
  CCreateContext context;
  if (!pFrame->LoadFrame(nResource, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE, this, &context)) return nullptr;
  pFrame->InitialUpdateFrame(nullptr, TRUE);
  return pFrame;
}

// ---------------------------------------------------------------------------------------
// CMDIChildWnd.

BEGIN_MESSAGE_MAP(CMDIChildWnd, CFrameWnd)
  ON_WM_CREATE()
  ON_WM_MDIACTIVATE()
  ON_WM_MOUSEACTIVATE()
  ON_WM_SIZE()
END_MESSAGE_MAP()

CMDIChildWnd::CMDIChildWnd() = default;

BOOL CMDIChildWnd::PreCreateWindow(CREATESTRUCT& cs) {
  BOOL ok = CFrameWnd::PreCreateWindow(cs);
  // Forced whatever the caller asked for: DestroyWindow later tests WS_EX_MDICHILD to choose how
  // the child is destroyed.
  cs.style |= WS_CHILD;
  cs.dwExStyle |= WS_EX_MDICHILD;
  return ok;
}

BOOL CMDIChildWnd::Create(LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                          CMDIFrameWnd* pParentWnd, CCreateContext* pContext) {
  // With no parent given the main window is used if it is an MDI frame. The MDI client must exist
  // by now, because it creates the child.
  if (!pParentWnd) {
    CWnd* pMain = AfxGetMainWnd();
    pParentWnd = pMain && pMain->IsKindOf(RUNTIME_CLASS(CMDIFrameWnd)) ? (CMDIFrameWnd*)pMain : nullptr;
  }
  if (!pParentWnd || !pParentWnd->m_hWndMDIClient) return FALSE;
  m_strTitle = lpszWindowName;
  m_bAddToTitle = (dwStyle & FWS_ADDTOTITLE) != 0;
  m_bPrefixTitle = m_bAddToTitle;  // "document - application", as current Windows shows it

  CREATESTRUCT cs{};
  // Both styles are held back during creation and applied at the end, so the child is not shown
  // before OnCreate has built its view.
  cs.style = (LONG)(dwStyle & ~(WS_MAXIMIZE | WS_VISIBLE));
  cs.lpszClass = lpszClassName;
  cs.lpszName = lpszWindowName;
  cs.hwndParent = pParentWnd->m_hWndMDIClient;
  cs.x = rect.left;
  cs.y = rect.top;
  cs.cx = Extent(rect.left, rect.right);
  cs.cy = Extent(rect.top, rect.bottom);
  if (rect.left == CW_USEDEFAULT) cs.cx = cs.cy = CW_USEDEFAULT;
  cs.hInstance = AfxGetInstanceHandle();
  cs.lpCreateParams = (LPVOID)pContext;
  // The child is not made by CreateEx, so the CREATESTRUCT is filled and offered to
  // PreCreateWindow here. Its changes to class, name, position and style are then copied into the
  // MDI structure; dwExStyle has no place there.
  if (!PreCreateWindow(cs)) {
    PostNcDestroy();
    return FALSE;
  }
  MDICREATESTRUCT mcs{cs.lpszClass, cs.lpszName, cs.hInstance, cs.x, cs.y, cs.cx, cs.cy,
                      (DWORD)cs.style & ~(DWORD)(WS_MAXIMIZE | WS_VISIBLE), (LPARAM)cs.lpCreateParams};
  AfxHookWindowCreate(this);
  HWND hWnd = (HWND)::SendMessage(pParentWnd->m_hWndMDIClient, WM_MDICREATE, 0, (LPARAM)&mcs);
  // The hook ties this object to the window being created. If it was never attached, no window
  // message will end the object, so PostNcDestroy deletes it here. From this point on only
  // parameters and locals are used, never members.
  if (!AfxUnhookWindowCreate()) PostNcDestroy();
  if (!hWnd) return FALSE;
  if (dwStyle & WS_VISIBLE) {
    ::ShowWindow(hWnd, (dwStyle & WS_MAXIMIZE) ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL);
    ::SendMessage(pParentWnd->m_hWndMDIClient, WM_MDIACTIVATE, (WPARAM)hWnd, 0);
  }
  return TRUE;
}

BOOL CMDIChildWnd::LoadFrame(UINT nIDResource, DWORD dwDefaultStyle, CWnd* pParentWnd, CCreateContext* pContext) {
  m_nIDHelp = nIDResource;
  CString strFullString;
  if (afximpl::LoadString(nIDResource, strFullString)) AfxExtractSubString(m_strTitle, strFullString, 0);
  afximpl::RegisterStandardClasses();
  // A parent of another type is passed on as null, and Create then falls back to the main window.
  CMDIFrameWnd* pParent =
      pParentWnd && pParentWnd->IsKindOf(RUNTIME_CLASS(CMDIFrameWnd)) ? (CMDIFrameWnd*)pParentWnd : nullptr;
  CString title = m_strTitle;
  if (!Create(nullptr, title, dwDefaultStyle, rectDefault, pParent, pContext)) return FALSE;
  return TRUE;
}

int CMDIChildWnd::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  // In WM_CREATE of an MDI child lpCreateParams points to the MDICREATESTRUCT, not to the context;
  // the context travels in its lParam.
  auto* lpmcs = static_cast<LPMDICREATESTRUCT>(lpCreateStruct->lpCreateParams);
  CCreateContext* pContext = lpmcs ? (CCreateContext*)lpmcs->lParam : nullptr;
  return OnCreateHelper(lpCreateStruct, pContext);
}

CMDIFrameWnd* CMDIChildWnd::GetMDIFrame() const {
  // The parent of a child is the MDI client, and the frame is one level further up.
  HWND hClient = ::GetParent(m_hWnd);
  CWnd* pFrame = CWnd::FromHandlePermanent(::GetParent(hClient));
  return pFrame && pFrame->IsKindOf(RUNTIME_CLASS(CMDIFrameWnd)) ? (CMDIFrameWnd*)pFrame : nullptr;
}

LRESULT CMDIChildWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // A window whose class had a procedure of its own keeps it as the default. Otherwise
  // DefMDIChildProc is needed, since it handles activation, maximizing and the system menu of an
  // MDI child.
  if (m_pfnSuper && m_pfnSuper != AfxWndProc) return ::CallWindowProc(m_pfnSuper, m_hWnd, message, wParam, lParam);
  return ::DefMDIChildProc(m_hWnd, message, wParam, lParam);
}

BOOL CMDIChildWnd::DestroyWindow() {
  if (!m_hWnd) return FALSE;
  HWND hClient = ::GetParent(m_hWnd);
  // An MDI child has to be destroyed by its client, which then activates another child and updates
  // the window menu. The message is sent, not posted, so the object may be deleted when MDIDestroy
  // returns, and nothing of it is touched after that.
  if (hClient && (GetExStyle() & WS_EX_MDICHILD)) {
    MDIDestroy();
    return TRUE;
  }
  return CFrameWnd::DestroyWindow();
}

void CMDIChildWnd::MDIDestroy() { ::SendMessage(::GetParent(m_hWnd), WM_MDIDESTROY, (WPARAM)m_hWnd, 0); }
void CMDIChildWnd::MDIActivate() { ::SendMessage(::GetParent(m_hWnd), WM_MDIACTIVATE, (WPARAM)m_hWnd, 0); }
void CMDIChildWnd::MDIMaximize() { ::SendMessage(::GetParent(m_hWnd), WM_MDIMAXIMIZE, (WPARAM)m_hWnd, 0); }
void CMDIChildWnd::MDIRestore() { ::SendMessage(::GetParent(m_hWnd), WM_MDIRESTORE, (WPARAM)m_hWnd, 0); }

void CMDIChildWnd::ActivateFrame(int nCmdShow) {
  BOOL bVisibleThen = IsWindowVisible();
  CMDIFrameWnd* pFrameWnd = GetMDIFrame();
  BOOL bMaximized = FALSE;
  CMDIChildWnd* pActiveFrame = pFrameWnd ? pFrameWnd->MDIGetActive(&bMaximized) : nullptr;
  if (nCmdShow == -1) {
    // A hidden child opens maximized when another child is active and maximized, so a new window
    // follows the current mode. A visible child that is not iconic keeps its state and is only
    // activated.
    if (!bVisibleThen)
      nCmdShow = (bMaximized && pActiveFrame != this) ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL;
    else
      nCmdShow = IsIconic() ? SW_RESTORE : -1;
  }
  if (nCmdShow != -1) ShowWindow(nCmdShow);
  if (pFrameWnd) pFrameWnd->MDIActivate(this);
}

BOOL CMDIChildWnd::PreTranslateMessage(MSG* pMsg) { return CFrameWnd::PreTranslateMessage(pMsg); }

void CMDIChildWnd::OnUpdateFrameTitle(BOOL bAddToTitle) {
  CFrameWnd::OnUpdateFrameTitle(bAddToTitle);
  // The child's caption is followed by that of the MDI frame, which shows the document of its
  // active child.
  if (CMDIFrameWnd* pFrame = GetMDIFrame()) pFrame->OnUpdateFrameTitle(bAddToTitle);
}

void CMDIChildWnd::OnMDIActivate(BOOL bActivate, CWnd* pActivateWnd, CWnd*) {
  CView* pActiveView = GetActiveView();
  // The same view is passed as the new and the old one: it remains the active view of this frame,
  // and only the frame gains or loses activation.
  if (pActiveView) pActiveView->OnActivateView(bActivate, pActiveView, pActiveView);
  (void)pActivateWnd;
}

int CMDIChildWnd::OnMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT message) {
  int nResult = CFrameWnd::OnMouseActivate(pDesktopWnd, nHitTest, message);
  // A window that declined activation is respected; any other click in the child brings it to the
  // front through the client.
  if (nResult == MA_NOACTIVATE || nResult == MA_NOACTIVATEANDEAT) return nResult;
  MDIActivate();
  return nResult;
}

void CMDIChildWnd::OnSize(UINT nType, int cx, int cy) {
  CFrameWnd::OnSize(nType, cx, cy);
}

// ---------------------------------------------------------------------------------------
// CMiniFrameWnd.

CMiniFrameWnd::CMiniFrameWnd() = default;

BOOL CMiniFrameWnd::Create(LPCSTR lpClassName, LPCSTR lpWindowName, DWORD dwStyle, const RECT& rect,
                           CWnd* pParentWnd, UINT nID) {
  return CreateEx(0, lpClassName, lpWindowName, dwStyle, rect, pParentWnd, nID);
}

BOOL CMiniFrameWnd::CreateEx(DWORD dwExStyle, LPCSTR lpClassName, LPCSTR lpWindowName, DWORD dwStyle,
                             const RECT& rect, CWnd* pParentWnd, UINT nID) {
  m_strTitle = lpWindowName;
  afximpl::RegisterStandardClasses();
  if (!lpClassName) lpClassName = AFX_WNDFRAMEORVIEW;
  // For a child window this argument is the control id; for any other style it would be a menu, so
  // nID is dropped.
  HMENU menu = (dwStyle & WS_CHILD) ? (HMENU)(UINT_PTR)nID : nullptr;
  return CWnd::CreateEx(dwExStyle | WS_EX_TOOLWINDOW, lpClassName, lpWindowName, dwStyle, rect.left, rect.top,
                        Extent(rect.left, rect.right), Extent(rect.top, rect.bottom), pParentWnd->GetSafeHwnd(), menu);
}
