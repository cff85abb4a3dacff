// Screen frames of MDI mode: child frames in the MDI area and pop-up frames outside it,
// with their caption buttons, system-menu entries, link groups, and the moves of a screen
// between the two kinds.
#include "core/screens/screens.h"

#include <cstring>

#include "basekit/kitdata.h"
#include "basekit/resizing.h"
#include "basekit/screenback.h"
#include "basekit/screenmsg.h"
#include "core/app/document_manager.h"
#include "core/app/resource_texts.h"
#include "core/outside/printing.h"
#include "core/protocol/window_messages.h"
#include "symboltable/symboltable.h"

namespace {

constexpr char kPopupClassName[] = "PopupParentFrame";

CWnd* MainWindow() { return AfxGetMainWnd(); }

// Registered at load; message maps take its address.
const UINT g_nHitCaptionMsg = ::RegisterWindowMessage(TIV_MSGNAME_HITCAPBUTTON);

UINT CheckEscMessage() {
  static const UINT nMessage = ::RegisterWindowMessage(TIV_MSGNAME_CHECK_ESC);
  return nMessage;
}

// The screen of a frame as a screen object.
CScreenBase* ScreenOf(CIFTivFrame* pFrame) { return DYNAMIC_DOWNCAST(CScreenBase, pFrame->GetScreenBase()); }

// Prints (or captures) the frame's window when it holds a screen; the frame's answer.
template <typename Frame>
LRESULT PrintFrameScreen(Frame* pFrame, bool bCapture) {
  CScreenBase* pScreen = ScreenOf(pFrame);
  if (pScreen == nullptr) return bCapture ? 1 : 0;
  CScreenPrint print(pFrame, UINT(pScreen->GetScreenTR()));
  if (bCapture) {
    print.CaptureScreen();
    return 1;
  }
  print.PrintScreen();
  return 0;
}

// A new child frame from the application's document manager; null when there is none or
// the template makes another kind of frame.
CChildFrame* OpenNewChildFrame() {
  CWinApp* pApp = AfxGetApp();
  auto* pManager = pApp ? DYNAMIC_DOWNCAST(CDocManagerEx, pApp->m_pDocManager) : nullptr;
  if (!pManager) return nullptr;
  CFrameWnd* pFrame = pManager->OpenNewFrame();
  if (!pFrame) return nullptr;
  if (auto* pChild = DYNAMIC_DOWNCAST(CChildFrame, pFrame)) return pChild;
  pFrame->DestroyWindow();
  return nullptr;
}

// WM_TIV_GET_SCREEN_TITLE: the screen's window text, cut to fit 80 characters with its end.
LRESULT CopyScreenTitle(CIFTivFrame* pFrame, WPARAM wParam) {
  char* pBuffer = reinterpret_cast<char*>(wParam);
  if (!pBuffer) return 0;
  std::memset(pBuffer, 0, 80);
  if (CWnd* pScreen = pFrame->GetScreenBase()) {
    CString title;
    pScreen->GetWindowText(title);
    int n = title.GetLength() > 79 ? 79 : title.GetLength();
    // Never half of a double-byte character.
    int i = 0;
    while (i < n) {
      const int step = (static_cast<unsigned char>(title[i]) >= 0x81 && i + 1 < title.GetLength()) ? 2 : 1;
      if (i + step > n) break;
      i += step;
    }
    std::memcpy(pBuffer, (LPCSTR)title, i);
  }
  return 0;
}

LRESULT PassToScreen(CIFTivFrame* pFrame, WPARAM wParam, LPARAM lParam) {
  if (CWnd* pScreen = pFrame->GetScreenBase())
    if (::IsWindow(pScreen->GetSafeHwnd())) pScreen->SendMessage(WM_TIV_INIT_SCREEN, wParam, lParam);
  return 0;
}

// The keyboard commands both frames take; TRUE when taken, with the result in nResult.
BOOL HandleKeyCommand(CFrameWnd* pFrame, CIFTivFrame* pIF, UINT nCmd, BOOL bPopup, LRESULT& nResult) {
  CWnd* pScreen = pIF->GetScreenBase();
  switch (nCmd) {
    case kCmdKeyF9:
    case kCmdKeyF8:
    case kCmdKeyF7:
      if (!pScreen || !::IsWindow(pScreen->GetSafeHwnd())) {
        if (bPopup) return FALSE;
        nResult = 1;
        return TRUE;
      }
      pScreen->SendMessage(WM_COMMAND, nCmd, 0);
      nResult = 1;
      return TRUE;
    case kCmdKeyEsc: {
      nResult = 1;
      CWnd* pMain = MainWindow();
      if (pMain && pMain->SendMessage(CheckEscMessage(), 0, 0) != 0) pFrame->PostMessage(WM_CLOSE);
      return TRUE;
    }
    case kCmdKeyCtrlF4:
      nResult = 1;
      pFrame->PostMessage(WM_CLOSE);
      return TRUE;
    default:
      return FALSE;
  }
}

BOOL FocusWithin(HWND hFrame) {
  HWND hFocus = ::GetFocus();
  return hFocus && (hFocus == hFrame || ::IsChild(hFrame, hFocus));
}

void RedrawAfterMenu(CWnd* pFrame, CWnd* pScreen, UINT nCmd) {
  if (pScreen && ::IsWindow(pScreen->GetSafeHwnd()))
    pScreen->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
  pFrame->InvalidateRect(nullptr, TRUE);
  pFrame->PostMessage(nCmd, 0, 0);
}

// The link-group and print commands both screen frames serve; TRUE when nCmd was one.
template <class Frame>
BOOL LinkGroupOrPrintCommand(Frame* pFrame, UINT nCmd) {
  if (nCmd >= ID_TIV_LINK_GROUP_NONE && nCmd <= ID_TIV_LINK_GROUP_ALL) {
    pFrame->SetLinkGroup((int)(nCmd - ID_TIV_LINK_GROUP_NONE) % 7);
    return TRUE;
  }
  if (nCmd == kFrameFilePrintCommand) {
    pFrame->SendMessage(kScreenPrintCommand, 0, 0);
    return TRUE;
  }
  return FALSE;
}

// The screen-view steps of CIFTivFrame both frames take alike.
template <class Frame>
CWnd* TabOf(Frame* pFrame) {
  CTivScreenView* pView = pFrame->GetScreenView();
  return pView ? pView->EnsureTab(pFrame, nullptr) : nullptr;
}

template <class Frame>
CWnd* SelectedScreenOf(Frame* pFrame) {
  CTivScreenView* pView = pFrame->GetScreenView();
  return pView ? pView->GetSelectedScreen() : nullptr;
}

template <class Frame>
void AttachTabTo(Frame* pFrame, CWnd* pTab) {
  if (CTivScreenView* pView = pFrame->GetScreenView()) pView->AttachTab(pFrame, DYNAMIC_DOWNCAST(CDockTab, pTab));
}

// Shows the screen in the frame's view; the screen, or null when it is none or there is no view.
template <class Frame>
CScreenBase* ShowScreenIn(Frame* pFrame, CWnd* pScreen, int nInsert) {
  auto* pScreenBase = DYNAMIC_DOWNCAST(CScreenBase, pScreen);
  CTivScreenView* pView = pFrame->GetScreenView();
  if (!pScreenBase || !pView) return nullptr;
  pView->ShowScreen(pFrame, pScreenBase, nInsert, -1);
  return pScreenBase;
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Shared parts.

CScreenFrameParts::~CScreenFrameParts() { DeleteButtons(); }

void CScreenFrameParts::DeleteButtons() {
  delete m_pLinkButton;
  delete m_pMoveButton;
  m_pLinkButton = nullptr;
  m_pMoveButton = nullptr;
}

void CScreenFrameParts::CreateButtons(CWnd* pFrame, BOOL bLink, int nLinkGroup, int nMoveImage) {
  DeleteButtons();
  int nIndex = 0;
  if (bLink) {
    m_pLinkButton = new CCaptionButton(pFrame, ID_TIV_LINK_BUTTON, 0, 2);
    m_pLinkButton->SetValue(nLinkGroup);
    InsertLinkEntries();
    nIndex = 1;
  }
  m_pMoveButton = new CCaptionButton(pFrame, ID_TIV_MOVE_SCREEN, nIndex, nMoveImage);
  if (::IsWindow(pFrame->GetSafeHwnd())) pFrame->SendMessage(WM_NCPAINT, 0, 0);
}

void CScreenFrameParts::DestroyView(CFrameWnd* pFrame, CWnd* pView) {
  if (pView && ::IsWindow(pView->GetSafeHwnd())) {
    pFrame->SetActiveView(nullptr, FALSE);
    pView->DestroyWindow();
  }
  if (::IsWindow(m_toolTip.GetSafeHwnd())) m_toolTip.DestroyWindow();
  DeleteButtons();
}

void CScreenFrameParts::CreateToolTip(CWnd* pFrame) {
  if (!m_toolTip.Create(pFrame)) return;
  m_toolTip.Activate(TRUE);
  m_toolTip.AddTool(pFrame, "Help");
}

void CScreenFrameParts::InstallCaption(CFrameWnd* pFrame, CIFTivFrame* pIF, CAPTION_TYPE nType) {
  m_hSysMenu = ::GetSystemMenu(pFrame->GetSafeHwnd(), FALSE);
  m_caption.Install(pFrame, pIF, nType);
}

void CScreenFrameParts::CheckLinkEntries(int nValue) {
  if (!m_hSysMenu) return;
  for (UINT id = ID_TIV_LINK_GROUP_NONE; id <= ID_TIV_LINK_GROUP_ALL; ++id)
    ::CheckMenuItem(m_hSysMenu, id, MF_BYCOMMAND | MF_UNCHECKED);
  ::CheckMenuItem(m_hSysMenu, ID_TIV_LINK_GROUP_NONE + nValue, MF_BYCOMMAND | MF_CHECKED);
}

void CScreenFrameParts::InsertSystemEntries(LPCSTR lpszMoveText) {
  HMENU hMenu = m_hSysMenu;
  if (!hMenu) return;
  // From the top: move, separator, capture, print, separator, then the standard entries.
  ::InsertMenu(hMenu, 0, MF_BYPOSITION | MF_SEPARATOR, 0, nullptr);
  ::InsertMenu(hMenu, 0, MF_BYPOSITION | MF_STRING, kScreenPrintCommand, "打印界面 ");
  ::InsertMenu(hMenu, 0, MF_BYPOSITION | MF_STRING, kScreenCaptureCommand, "截图");
  ::InsertMenu(hMenu, 0, MF_BYPOSITION | MF_SEPARATOR, 0, nullptr);
  ::InsertMenu(hMenu, 0, MF_BYPOSITION | MF_STRING, ID_TIV_MOVE_SCREEN, lpszMoveText);
}

CString CScreenFrameParts::LinkEntryText(int nValue) {
  return ConvertStringTable(basekit::ResourceString(63482), 6 - nValue);
}

void CScreenFrameParts::InsertLinkEntries() {
  if (m_bLinkEntries) return;
  HMENU hMenu = m_hSysMenu;
  if (!hMenu) return;
  ::InsertMenu(hMenu, 0, MF_BYPOSITION | MF_SEPARATOR, 0, nullptr);
  for (int v = 6; v >= 0; --v)
    ::InsertMenu(hMenu, 0, MF_BYPOSITION | MF_STRING, ID_TIV_LINK_GROUP_NONE + v, LinkEntryText(v));
  m_bLinkEntries = TRUE;
}

void CScreenFrameParts::OnNcMouseMove(CWnd* pFrame, CPoint ptScreen) {
  CCaptionButton* pHovered = nullptr;
  UINT nTipId = 0;
  if (m_pLinkButton && m_pLinkButton->OnPointerEvent(ptScreen, TRUE) && m_pLinkButton->IsHover())
    pHovered = m_pLinkButton, nTipId = m_nLinkTipId;
  if (m_pMoveButton && m_pMoveButton->OnPointerEvent(ptScreen, TRUE) && m_pMoveButton->IsHover())
    pHovered = m_pMoveButton, nTipId = m_nMoveTipId;
  if (::IsWindow(m_toolTip.GetSafeHwnd())) {
    if (pHovered) {
      m_toolTip.UpdateTipText(basekit::ResourceString(nTipId), pFrame);
      MSG msg{};
      msg.hwnd = pFrame->GetSafeHwnd();
      msg.message = WM_MOUSEMOVE;
      POINT pt = ptScreen;
      ::ScreenToClient(msg.hwnd, &pt);
      msg.lParam = MAKELPARAM(pt.x, pt.y);
      msg.pt = ptScreen;
      m_toolTip.RelayEvent(&msg);
    } else {
      m_toolTip.UpdateTipText("", pFrame);
    }
  }
  if (m_pLinkButton) m_pLinkButton->RearmLeaveTracking();
  if (m_pMoveButton) m_pMoveButton->RearmLeaveTracking();
}

int CScreenFrameParts::OnNcPress(CPoint ptScreen) {
  int nTaken = 0;
  if (m_pLinkButton && m_pLinkButton->OnPointerEvent(ptScreen, FALSE)) nTaken = 1;
  if (m_pMoveButton && m_pMoveButton->OnPointerEvent(ptScreen, FALSE)) nTaken = 1;
  return nTaken;
}

void CScreenFrameParts::OnNcButtonUp(CPoint ptScreen) {
  // A click may close the frame and delete these parts: re-check the window before each.
  HWND hFrame = m_pMoveButton ? m_pMoveButton->GetFrame()->GetSafeHwnd()
                              : (m_pLinkButton ? m_pLinkButton->GetFrame()->GetSafeHwnd() : nullptr);
  if (!hFrame) return;
  if (m_pLinkButton) m_pLinkButton->OnButtonUp(ptScreen);
  if (!::IsWindow(hFrame) || CWnd::FromHandlePermanent(hFrame) == nullptr) return;
  if (m_pMoveButton) m_pMoveButton->OnButtonUp(ptScreen);
}

void CScreenFrameParts::OnNcMouseLeave(BOOL bRetest) {
  CPoint pt;
  ::GetCursorPos(&pt);
  for (CCaptionButton* p : {m_pLinkButton, m_pMoveButton}) {
    if (!p) continue;
    if (bRetest) p->OnPointerEvent(pt, TRUE);
    p->RearmLeaveTracking();
  }
}

void CScreenFrameParts::PaintButtons(CDC* pDC) {
  if (m_pLinkButton) m_pLinkButton->Paint(pDC);
  if (m_pMoveButton) m_pMoveButton->Paint(pDC);
}

UINT CScreenFrameParts::TrackLinkMenu(CWnd* pFrame, int nCurrent) {
  if (!m_pLinkButton) return 0;
  HMENU hMenu = ::LoadMenu(AfxGetResourceHandle(), MAKEINTRESOURCE(kLinkGroupMenuId));
  if (!hMenu) return 0;
  HMENU hPopup = ::GetSubMenu(hMenu, 0);
  UINT nCmd = 0;
  if (hPopup) {
    ::CheckMenuItem(hPopup, ID_TIV_LINK_GROUP_NONE + nCurrent, MF_BYCOMMAND | MF_CHECKED);
    const CPoint at = m_pLinkButton->GetMenuAnchor();
    nCmd = (UINT)::TrackPopupMenu(hPopup, TPM_LEFTALIGN | TPM_RETURNCMD | TPM_NONOTIFY, at.x, at.y, 0,
                                  pFrame->GetSafeHwnd(), nullptr);
  }
  ::DestroyMenu(hMenu);
  return nCmd >= ID_TIV_LINK_GROUP_NONE && nCmd <= ID_TIV_LINK_GROUP_ALL ? nCmd : 0;
}

// ---------------------------------------------------------------------------------------
// CChildFrame.

IMPLEMENT_DYNCREATE(CChildFrame, CFakeChildFrame)

BEGIN_MESSAGE_MAP(CChildFrame, CFakeChildFrame)
  ON_WM_CREATE()
  ON_WM_DESTROY()
  ON_WM_GETMINMAXINFO()
  ON_WM_INITMENU()
  ON_WM_SYSCOMMAND()
  ON_WM_CONTEXTMENU()
  ON_WM_NCMOUSEMOVE()
  ON_WM_NCLBUTTONDOWN()
  ON_WM_NCLBUTTONDBLCLK()
  ON_WM_NCLBUTTONUP()
  ON_WM_NCMOUSELEAVE()
  ON_REGISTERED_MESSAGE(g_nHitCaptionMsg, &CChildFrame::OnHitCaptionButton)
  ON_MESSAGE(WM_TIV_GET_SCREEN_TITLE, &CChildFrame::OnGetScreenTitle)
  ON_MESSAGE(WM_TIV_INIT_SCREEN, &CChildFrame::OnPassToScreen)
  ON_MESSAGE(WM_TIV_FIT_FRAME, &CChildFrame::OnFitFrame)
  ON_MESSAGE(WM_TIV_MAINFRAME_REQUEST, &CChildFrame::OnMainframeRequest)
  ON_MESSAGE(kScreenPrintCommand, &CChildFrame::OnPrintScreen)
  ON_MESSAGE(kScreenCaptureCommand, &CChildFrame::OnCaptureScreen)
  ON_MESSAGE(WM_TIV_PAINT_CAPTION_BUTTONS, &CChildFrame::OnPaintCaptionButtons)
END_MESSAGE_MAP()

CChildFrame::CChildFrame() { m_parts.m_nMoveTipId = 63485; }
CChildFrame::~CChildFrame() = default;

BOOL CChildFrame::PreCreateWindow(CREATESTRUCT& cs) {
  cs.style |= WS_CLIPCHILDREN | WS_CLIPSIBLINGS;
  cs.dwExStyle &= ~WS_EX_WINDOWEDGE;
  return CFakeChildFrame::PreCreateWindow(cs);
}

BOOL CChildFrame::OnCreateClient(LPCREATESTRUCT, CCreateContext* pContext) {
  CCreateContext context;
  if (pContext) context = *pContext;
  context.m_pNewViewClass = ScreenViewClassFor(pContext);
  return CreateView(&context, AFX_IDW_PANE_FIRST) != nullptr;
}

int CChildFrame::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  if (CFakeChildFrame::OnCreate(lpCreateStruct) == -1) return -1;
  SetMaximizable(TRUE);
  m_parts.InstallCaption(this, this, CAPTION_TYPE_CHILD);
  m_parts.m_caption.UpdateFakeMaximizeStatus();
  m_parts.CreateToolTip(this);
  if (!InitCommandBars()) return -1;
  m_parts.InsertSystemEntries(basekit::ResourceString(63485));
  m_bCreated = TRUE;
  return 0;
}

void CChildFrame::OnDestroy() {
  SetRedraw(FALSE);
  CView* pView = GetActiveView();
  if (!pView) pView = GetScreenView();
  m_parts.DestroyView(this, pView);
  CFakeChildFrame::OnDestroy();
}

CTivScreenView* CChildFrame::GetScreenView() const {
  if (auto* pView = DYNAMIC_DOWNCAST(CTivScreenView, GetActiveView())) return pView;
  return DYNAMIC_DOWNCAST(CTivScreenView, GetDescendantWindow(AFX_IDW_PANE_FIRST, TRUE));
}

CWnd* CChildFrame::GetTab() { return TabOf(this); }
CWnd* CChildFrame::GetScreenBase() { return SelectedScreenOf(this); }

CWnd* CChildFrame::GetMainView() { return GetActiveView(); }

void CChildFrame::SetTab(CWnd* pTab) { AttachTabTo(this, pTab); }

void CChildFrame::SetScreenBase(CWnd* pScreen, int nInsert) {
  CScreenBase* pScreenBase = ShowScreenIn(this, pScreen, nInsert);
  if (!pScreenBase) return;
  MAINMENU* pMenu = CMainMenuMan::GetMenuRecordbyID((LONG)pScreenBase->GetScreenNo(), 0);
  m_nInterLockingValue = (pMenu && CMainMenuMan::GetScreenOpt(pMenu, MENU_OPT_SYMBOL_LINK)) ? 1 : 0;
  CreateCaptionButtons();
  UpdateTitle();
}

// The move button's image: 3, out of the MDI area.
void CChildFrame::CreateCaptionButtons() { m_parts.CreateButtons(this, IsLinkEnabled(), m_nInterLinkGroup, 3); }

void CChildFrame::UpdateTitle() {
  CWnd* pScreen = GetScreenBase();
  if (!pScreen) return;
  CString title;
  pScreen->GetWindowText(title);
  if (CDocument* pDoc = GetActiveDocument()) pDoc->SetTitle(title);
  SetWindowText(title);
  if (CWnd* pMain = MainWindow()) pMain->SendMessage(WM_TIV_UPDATE_SCREEN_BUTTON, (WPARAM)pScreen, 0);
}

void CChildFrame::PlaceFrame(int nLeft, int nTop, int nWidth, int nHeight, int nBaseWidth, int nBaseHeight) {
  if (auto* pView = DYNAMIC_DOWNCAST(CView, GetMainView() ? GetMainView() : GetScreenView())) SetActiveView(pView, FALSE);
  m_nFrameCx = nWidth;
  m_nFrameCy = nHeight;
  SetMaximizable(TRUE);
  m_parts.m_caption.UpdateFakeMaximizeStatus();
  ModifyStyle(WS_MAXIMIZEBOX, 0);
  SetBaseSize(nBaseWidth, nBaseHeight);
  SetWindowPos(nullptr, nLeft, nTop, nWidth, nHeight, SWP_SHOWWINDOW | SWP_FRAMECHANGED | SWP_NOACTIVATE | SWP_NOZORDER);
}

void CChildFrame::SetLinkGroup(int nValue) {
  m_nInterLinkGroup = nValue;
  if (IsLinkEnabled() && m_parts.m_pLinkButton) m_parts.m_pLinkButton->SetValue(nValue);
}

CPopupParentFrame* CChildFrame::MoveScreenOut(BOOL bFromButton) {
  if (!m_bMoveOut) return nullptr;
  CScreenBase* pScreen = ScreenOf(this);
  CTivScreenView* pView = GetScreenView();
  if (!pScreen || !pView) return nullptr;
  auto* pPopup = new CPopupParentFrame;
  pPopup->SetPropertyInfoValues(m_nMaximizeMode, CRect(m_rcNormal), m_nPropValue1, m_nPropValue2, m_nPropValue3);
  pPopup->SetInterLockingInfo(m_nInterLinkGroup, m_nInterLockingValue);
  CString title;
  pScreen->GetWindowText(title);
  CRect rc;
  GetWindowRect(&rc);
  POINT home{0, 0};
  if (bFromButton) {
    home = rc.TopLeft();
    if (CWnd* pClient = GetParent()) pClient->ScreenToClient(&home);
  }
  // A frame whose window cannot be made has deleted itself; the screen stays here.
  if (!pPopup->CreatePopup(title, rc.left, rc.top, rc.right, rc.bottom, home.x, home.y, FALSE)) return nullptr;
  m_bMoveOut = FALSE;
  pPopup->SetTab(GetTab());
  pPopup->SetScreenBase(pScreen, 0);
  pView->AttachTab(nullptr, nullptr);
  pPopup->ApplySize(m_nBaseCx, m_nBaseCy);
  pPopup->UpdateTitle();
  pPopup->ActivateFrame(bFromButton ? SW_RESTORE : SW_SHOW);
  DestroyWindow();
  return pPopup;
}

BOOL CChildFrame::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT nCmd = LOWORD(wParam);
  if (lParam == 0 && LinkGroupOrPrintCommand(this, nCmd)) return TRUE;
  if (lParam == 0) {
    // Keyboard commands while the focus is inside the frame or its top-level parent is active.
    CWnd* pTop = GetTopLevelParent();
    if (FocusWithin(m_hWnd) || (pTop && ::GetActiveWindow() == pTop->GetSafeHwnd())) {
      LRESULT nResult = 0;
      if (HandleKeyCommand(this, this, nCmd, FALSE, nResult)) return (BOOL)nResult;
    }
  }
  return CFakeChildFrame::OnCommand(wParam, lParam);
}

void CChildFrame::OnGetMinMaxInfo(MINMAXINFO* pMMI) {
  CFakeChildFrame::OnGetMinMaxInfo(pMMI);
  pMMI->ptMinTrackSize.y = 23;
}

void CChildFrame::OnInitMenu(CMenu* pMenu) {
  CFakeChildFrame::OnInitMenu(pMenu);
  m_parts.CheckLinkEntries(m_nInterLinkGroup);
}

void CChildFrame::OnSysCommand(UINT nID, LPARAM lParam) {
  CWnd* pScreen = GetScreenBase();
  if (!pScreen) return;
  if (nID == ID_TIV_MOVE_SCREEN) {
    if (!MoveScreenOut(FALSE)) CFakeChildFrame::OnSysCommand(nID, lParam);
    return;
  }
  if (nID == kScreenPrintCommand || nID == kScreenCaptureCommand) {
    CFakeChildFrame::OnSysCommand(nID, lParam);
    RedrawAfterMenu(this, pScreen, nID);
    return;
  }
  if (nID >= ID_TIV_LINK_GROUP_NONE && nID <= ID_TIV_LINK_GROUP_ALL) SetLinkGroup((int)(nID - ID_TIV_LINK_GROUP_NONE) % 7);
  CFakeChildFrame::OnSysCommand(nID, lParam);
}

void CChildFrame::RunContextMenu(CPoint ptScreen) {
  HMENU hMenu = ::CreatePopupMenu();
  if (!hMenu) return;
  ::AppendMenu(hMenu, MF_STRING, ID_TIV_MOVE_SCREEN, basekit::ResourceString(63485));
  for (int v = 0; v <= 6; ++v)
    ::AppendMenu(hMenu, MF_STRING, ID_TIV_LINK_GROUP_NONE + v, CScreenFrameParts::LinkEntryText(v));
  const UINT nCmd = (UINT)::TrackPopupMenu(hMenu, TPM_RIGHTBUTTON | TPM_RETURNCMD | TPM_NONOTIFY, ptScreen.x,
                                           ptScreen.y, 0, m_hWnd, nullptr);
  ::DestroyMenu(hMenu);
  if (nCmd == ID_TIV_MOVE_SCREEN)
    MoveScreenOut(FALSE);
  else if (nCmd >= ID_TIV_LINK_GROUP_NONE && nCmd <= ID_TIV_LINK_GROUP_ALL)
    SetLinkGroup((int)(nCmd - ID_TIV_LINK_GROUP_NONE));
}

void CChildFrame::OnContextMenu(CWnd*, CPoint point) { RunContextMenu(point); }

void CChildFrame::OnNcMouseMove(UINT nHitTest, CPoint point) {
  CFakeChildFrame::OnNcMouseMove(nHitTest, point);
  if (m_bCreated) m_parts.OnNcMouseMove(this, point);
}

BOOL CChildFrame::TakeCaptionPress(CPoint point) {
  if (!m_bCreated) return FALSE;
  if (::GetActiveWindow() != m_hWnd) {
    if (CWnd* pMain = MainWindow()) pMain->SetActiveWindow();
    MDIActivate();
  }
  return m_parts.OnNcPress(point);
}

void CChildFrame::OnNcLButtonDown(UINT nHitTest, CPoint point) {
  if (!TakeCaptionPress(point)) CFakeChildFrame::OnNcLButtonDown(nHitTest, point);
}

void CChildFrame::OnNcLButtonDblClk(UINT nHitTest, CPoint point) {
  if (!TakeCaptionPress(point)) CFakeChildFrame::OnNcLButtonDblClk(nHitTest, point);
}

void CChildFrame::OnNcLButtonUp(UINT nHitTest, CPoint point) {
  CFakeChildFrame::OnNcLButtonUp(nHitTest, point);
  if (m_bCreated) m_parts.OnNcButtonUp(point);
}

void CChildFrame::OnNcMouseLeave() {
  CFakeChildFrame::OnNcMouseLeave();
  if (m_bCreated) m_parts.OnNcMouseLeave(FALSE);
}

LRESULT CChildFrame::OnHitCaptionButton(WPARAM wParam, LPARAM) {
  if (wParam == ID_TIV_MOVE_SCREEN) {
    MoveScreenOut(TRUE);
  } else if (wParam == ID_TIV_LINK_BUTTON && m_parts.m_pLinkButton) {
    CWnd* pTop = GetTopLevelParent();
    if (pTop && ::GetActiveWindow() == pTop->GetSafeHwnd()) {
      if (UINT nCmd = m_parts.TrackLinkMenu(this, m_nInterLinkGroup)) SetLinkGroup((int)(nCmd - ID_TIV_LINK_GROUP_NONE));
    }
  }
  return 0;
}

LRESULT CChildFrame::OnGetScreenTitle(WPARAM wParam, LPARAM) { return CopyScreenTitle(this, wParam); }
LRESULT CChildFrame::OnPassToScreen(WPARAM wParam, LPARAM lParam) { return PassToScreen(this, wParam, lParam); }

LRESULT CChildFrame::OnFitFrame(WPARAM wParam, LPARAM lParam) {
  const int* pSize = reinterpret_cast<const int*>(wParam);
  if (!pSize || ::IsZoomed(m_hWnd)) return 0;
  if (pSize[0] != 0 || pSize[1] != 0) SetBaseSize(pSize[0], pSize[1]);
  ResizeFrameWnd(m_hWnd, FALSE, CSize(pSize[0], pSize[1]), TRUE, lParam == kFitKeepOther);
  return 0;
}

LRESULT CChildFrame::OnMainframeRequest(WPARAM, LPARAM) { return 1; }

// Printing and capture of the frame's own window, when it holds a screen.
LRESULT CChildFrame::OnPrintScreen(WPARAM, LPARAM) { return PrintFrameScreen(this, false); }
LRESULT CChildFrame::OnCaptureScreen(WPARAM, LPARAM) { return PrintFrameScreen(this, true); }

LRESULT CChildFrame::OnPaintCaptionButtons(WPARAM wParam, LPARAM) {
  m_parts.PaintButtons(reinterpret_cast<CDC*>(wParam));
  return 1;
}

// ---------------------------------------------------------------------------------------
// CPopupParentFrame.

IMPLEMENT_DYNCREATE(CPopupParentFrame, CXTPFrameWnd)

BEGIN_MESSAGE_MAP(CPopupParentFrame, CXTPFrameWnd)
  ON_WM_CREATE()
  ON_WM_DESTROY()
  ON_WM_CLOSE()
  ON_WM_GETMINMAXINFO()
  ON_WM_INITMENU()
  ON_WM_SYSCOMMAND()
  ON_WM_ERASEBKGND()
  ON_WM_SIZE()
  ON_WM_ACTIVATE()
  ON_WM_NCACTIVATE()
  ON_WM_NCMOUSEMOVE()
  ON_WM_NCLBUTTONDOWN()
  ON_WM_NCLBUTTONDBLCLK()
  ON_WM_NCLBUTTONUP()
  ON_WM_NCMOUSELEAVE()
  ON_REGISTERED_MESSAGE(g_nHitCaptionMsg, &CPopupParentFrame::OnHitCaptionButton)
  ON_MESSAGE(WM_TIV_GET_SCREEN_TITLE, &CPopupParentFrame::OnGetScreenTitle)
  ON_MESSAGE(WM_TIV_INIT_SCREEN, &CPopupParentFrame::OnPassToScreen)
  ON_MESSAGE(WM_TIV_FIT_FRAME, &CPopupParentFrame::OnFitFrame)
  ON_MESSAGE(WM_TIV_MAINFRAME_REQUEST, &CPopupParentFrame::OnMainframeRequest)
  ON_MESSAGE(kScreenPrintCommand, &CPopupParentFrame::OnPrintScreen)
  ON_MESSAGE(kScreenCaptureCommand, &CPopupParentFrame::OnCaptureScreen)
  ON_MESSAGE(WM_TIV_PAINT_CAPTION_BUTTONS, &CPopupParentFrame::OnPaintCaptionButtons)
  ON_MESSAGE(kMsgActivatePopup, &CPopupParentFrame::OnActivatePopup)
  ON_MESSAGE(WM_TIV_REDRAW_ALL_CHILD, &CPopupParentFrame::OnZoomRedraw)
END_MESSAGE_MAP()

CPopupParentFrame::CPopupParentFrame() {
  InitIFParams();
  m_parts.m_nMoveTipId = 63484;
}

CPopupParentFrame::~CPopupParentFrame() = default;

BOOL CPopupParentFrame::PreCreateWindow(CREATESTRUCT& cs) {
  cs.style |= WS_CLIPCHILDREN | WS_CLIPSIBLINGS;
  return CXTPFrameWnd::PreCreateWindow(cs);
}

BOOL CPopupParentFrame::OnCreateClient(LPCREATESTRUCT, CCreateContext* pContext) {
  if (!pContext || !pContext->m_pNewViewClass) return TRUE;
  CCreateContext context = *pContext;
  context.m_pNewViewClass = ScreenViewClassFor(pContext);
  return CreateView(&context, AFX_IDW_PANE_FIRST) != nullptr;
}

int CPopupParentFrame::CreatePopup(LPCSTR lpszTitle, int nLeft, int nTop, int nRight, int nBottom, int nHomeLeft,
                                   int nHomeTop, BOOL bNoActivate) {
  WNDCLASS wc{};
  HINSTANCE hInstance = AfxGetInstanceHandle();
  if (!::GetClassInfo(hInstance, kPopupClassName, &wc)) {
    wc = WNDCLASS{};
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = ::DefWindowProc;
    wc.hInstance = hInstance;
    wc.hIcon = ::LoadIcon(AfxGetResourceHandle(), MAKEINTRESOURCE(6039));
    wc.hCursor = ::LoadCursor(nullptr, IDC_ARROW);
    wc.lpszClassName = kPopupClassName;
    if (!AfxRegisterClass(&wc)) return 0;
  }
  CCreateContext context;
  context.m_pNewViewClass = RUNTIME_CLASS(CTivScreenView);
  CWnd* pMain = MainWindow();
  const CRect rc(nLeft, nTop, nRight, nBottom);
  if (!Create(kPopupClassName, lpszTitle, WS_POPUP | WS_CLIPCHILDREN | WS_OVERLAPPEDWINDOW, rc, pMain, nullptr,
              WS_EX_WINDOWEDGE | WS_EX_CLIENTEDGE, &context))
    return 0;
  m_parts.InsertSystemEntries(basekit::ResourceString(63484));
  m_ptHome = CPoint(nHomeLeft, nHomeTop);
  m_nFrameCx = nRight - nLeft;
  m_nFrameCy = nBottom - nTop;
  if (!bNoActivate) PostMessage(WM_ACTIVATE, WA_ACTIVE, 0);
  return 1;
}

int CPopupParentFrame::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  if (CXTPFrameWnd::OnCreate(lpCreateStruct) == -1) return -1;
  m_parts.InstallCaption(this, this, CAPTION_TYPE_POPUP);
  m_parts.CreateToolTip(this);
  if (!InitCommandBars()) return -1;
  m_nPropValue3 = 0;
  m_nReserved = 0;
  return 0;
}

void CPopupParentFrame::OnDestroy() {
  SetRedraw(FALSE);
  m_parts.DestroyView(this, GetScreenView());
  CXTPFrameWnd::OnDestroy();
}

CTivScreenView* CPopupParentFrame::GetScreenView() const {
  for (CWnd* p = GetWindow(GW_CHILD); p; p = p->GetWindow(GW_HWNDNEXT))
    if (auto* pView = DYNAMIC_DOWNCAST(CTivScreenView, p)) return pView;
  return nullptr;
}

CWnd* CPopupParentFrame::GetTab() { return TabOf(this); }
CWnd* CPopupParentFrame::GetScreenBase() { return SelectedScreenOf(this); }

CWnd* CPopupParentFrame::GetMainView() { return GetWindow(GW_CHILD); }

void CPopupParentFrame::SetTab(CWnd* pTab) { AttachTabTo(this, pTab); }

void CPopupParentFrame::SetScreenBase(CWnd* pScreen, int nInsert) {
  CScreenBase* pScreenBase = ShowScreenIn(this, pScreen, nInsert);
  if (!pScreenBase) return;
  UpdateTitle();
}

// The move button's image: 4, back into the MDI area.
void CPopupParentFrame::CreateCaptionButtons() {
  m_parts.CreateButtons(this, m_nInterLockingValue != 0, m_nInterLinkGroup, 4);
}

void CPopupParentFrame::UpdateTitle() {
  CWnd* pScreen = GetScreenBase();
  if (!pScreen) return;
  CString title;
  pScreen->GetWindowText(title);
  SetWindowText(title);
  if (CDocument* pDoc = GetActiveDocument()) pDoc->SetTitle(title);
  if (CWnd* pMain = MainWindow()) pMain->SendMessage(WM_TIV_UPDATE_SCREEN_BUTTON, (WPARAM)pScreen, 0);
}

void CPopupParentFrame::ApplySize(int nBaseWidth, int nBaseHeight) {
  SetBaseSize(nBaseWidth, nBaseHeight);
  ResizeFrameWnd(m_hWnd, (GetStyle() & WS_MAXIMIZEBOX) != 0, CSize(m_nFrameCx, m_nFrameCy), FALSE, FALSE);
  SetBaseSize(nBaseWidth, nBaseHeight);
  CreateCaptionButtons();
}

void CPopupParentFrame::SetLinkGroup(int nValue) {
  m_nInterLinkGroup = nValue;
  if (m_nInterLockingValue != 0 && m_parts.m_pLinkButton) m_parts.m_pLinkButton->SetValue(nValue);
}

void CPopupParentFrame::CloseScreen() {
  if (CWnd* pScreen = GetScreenBase()) {
    int nValue = 1;
    MAINFRAME_REQUEST request{kRequestScreenClosing, m_hWnd, &nValue};
    pScreen->SendMessage(WM_TIV_MAINFRAME_REQUEST, 0, reinterpret_cast<LPARAM>(&request));
  }
  CXTPFrameWnd::OnClose();
}

void CPopupParentFrame::OnClose() { CloseScreen(); }

CChildFrame* CPopupParentFrame::MoveScreenIn() {
  CScreenBase* pScreen = ScreenOf(this);
  CTivScreenView* pView = GetScreenView();
  if (!pScreen || !pView) return nullptr;
  SetRedraw(FALSE);
  CChildFrame* pChild = OpenNewChildFrame();
  SetRedraw(TRUE);
  if (!pChild) return nullptr;
  pChild->SetPropertyInfoValues(m_nMaximizeMode, CRect(m_rcNormal), m_nPropValue1, m_nPropValue2, m_nPropValue3);
  pChild->SetInterLockingInfo(m_nInterLinkGroup, m_nInterLockingValue);
  pChild->SetTab(GetTab());
  pChild->SetScreenBase(pScreen, 0);
  pChild->PlaceFrame(m_ptHome.x, m_ptHome.y, m_nFrameCx, m_nFrameCy, m_nBaseCx, m_nBaseCy);
  pView->AttachTab(nullptr, nullptr);
  SetActiveView(nullptr, FALSE);
  pChild->UpdateTitle();
  pChild->ActivateFrame(SW_RESTORE);
  DestroyWindow();
  return pChild;
}

BOOL CPopupParentFrame::FocusInside() const { return FocusWithin(m_hWnd); }

BOOL CPopupParentFrame::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (!FocusInside()) return TRUE;
  const UINT nCmd = LOWORD(wParam);
  if (lParam == 0 && LinkGroupOrPrintCommand(this, nCmd)) return TRUE;
  if (lParam == 0) {
    LRESULT nResult = 0;
    if (HandleKeyCommand(this, this, nCmd, TRUE, nResult)) return (BOOL)nResult;
  }
  return CXTPFrameWnd::OnCommand(wParam, lParam);
}

BOOL CPopupParentFrame::PreTranslateMessage(MSG* pMsg) {
  auto* pMain = DYNAMIC_DOWNCAST(CFrameWnd, MainWindow());
  if (pMain && pMsg->message >= WM_KEYFIRST && pMsg->message <= WM_KEYLAST) {
    HACCEL hAccel = pMain->GetDefaultAccelerator();
    if (hAccel && ::TranslateAccelerator(m_hWnd, hAccel, pMsg)) return pMain->PreTranslateMessage(pMsg);
  }
  return CXTPFrameWnd::PreTranslateMessage(pMsg);
}

void CPopupParentFrame::OnGetMinMaxInfo(MINMAXINFO* pMMI) {
  CXTPFrameWnd::OnGetMinMaxInfo(pMMI);
  pMMI->ptMinTrackSize.y = 36;
}

void CPopupParentFrame::OnInitMenu(CMenu* pMenu) {
  CXTPFrameWnd::OnInitMenu(pMenu);
  m_parts.CheckLinkEntries(m_nInterLinkGroup);
}

void CPopupParentFrame::OnSysCommand(UINT nID, LPARAM lParam) {
  CWnd* pScreen = GetScreenBase();
  if (!pScreen) return;
  if (nID == ID_TIV_MOVE_SCREEN) {
    if (!MoveScreenIn()) CXTPFrameWnd::OnSysCommand(nID, lParam);
    return;
  }
  if (nID == kScreenPrintCommand || nID == kScreenCaptureCommand) {
    CXTPFrameWnd::OnSysCommand(nID, lParam);
    RedrawAfterMenu(this, pScreen, nID);
    return;
  }
  if (nID >= ID_TIV_LINK_GROUP_NONE && nID <= ID_TIV_LINK_GROUP_ALL) SetLinkGroup((int)(nID - ID_TIV_LINK_GROUP_NONE) % 7);
  CXTPFrameWnd::OnSysCommand(nID, lParam);
}

BOOL CPopupParentFrame::OnEraseBkgnd(CDC* pDC) { return FillClientWithScreenBack(this, pDC); }

void CPopupParentFrame::OnSize(UINT nType, int cx, int cy) {
  CXTPFrameWnd::OnSize(nType, cx, cy);
  if ((cx != 0 || cy != 0) && ::IsZoomed(m_hWnd)) PostMessage(WM_TIV_REDRAW_ALL_CHILD, 0, 0);
}

void CPopupParentFrame::OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized) {
  CXTPFrameWnd::OnActivate(nState, pWndOther, bMinimized);
  if (nState == WA_INACTIVE) return;
  if (CWnd* pMain = MainWindow()) {
    MAINFRAME_REQUEST request{kRequestPopupActivated, m_hWnd, this};
    pMain->SendMessage(WM_TIV_MAINFRAME_REQUEST, 0, reinterpret_cast<LPARAM>(&request));
  }
}

BOOL CPopupParentFrame::OnNcActivate(BOOL bActive) {
  const BOOL bResult = CXTPFrameWnd::OnNcActivate(bActive);
  m_bActiveState = bActive;
  if (m_parts.m_pLinkButton) m_parts.m_pLinkButton->PaintSelf();
  if (m_parts.m_pMoveButton) m_parts.m_pMoveButton->PaintSelf();
  return bResult;
}

void CPopupParentFrame::OnNcMouseMove(UINT nHitTest, CPoint point) {
  CXTPFrameWnd::OnNcMouseMove(nHitTest, point);
  m_parts.OnNcMouseMove(this, point);
}

BOOL CPopupParentFrame::TakeCaptionPress(CPoint point) {
  if (::GetActiveWindow() != m_hWnd) SetActiveWindow();
  return m_parts.OnNcPress(point);
}

void CPopupParentFrame::OnNcLButtonDown(UINT nHitTest, CPoint point) {
  if (!TakeCaptionPress(point)) CXTPFrameWnd::OnNcLButtonDown(nHitTest, point);
}

void CPopupParentFrame::OnNcLButtonDblClk(UINT nHitTest, CPoint point) {
  if (!TakeCaptionPress(point)) CXTPFrameWnd::OnNcLButtonDblClk(nHitTest, point);
}

void CPopupParentFrame::OnNcLButtonUp(UINT nHitTest, CPoint point) {
  CXTPFrameWnd::OnNcLButtonUp(nHitTest, point);
  m_parts.OnNcButtonUp(point);
}

void CPopupParentFrame::OnNcMouseLeave() {
  CXTPFrameWnd::OnNcMouseLeave();
  m_parts.OnNcMouseLeave(TRUE);
}

LRESULT CPopupParentFrame::OnHitCaptionButton(WPARAM wParam, LPARAM) {
  if (wParam == ID_TIV_MOVE_SCREEN) {
    MoveScreenIn();
  } else if (wParam == ID_TIV_LINK_BUTTON && m_parts.m_pLinkButton) {
    if (::GetActiveWindow() == m_hWnd) {
      if (UINT nCmd = m_parts.TrackLinkMenu(this, m_nInterLinkGroup)) SetLinkGroup((int)(nCmd - ID_TIV_LINK_GROUP_NONE));
    }
  }
  return 0;
}

LRESULT CPopupParentFrame::OnGetScreenTitle(WPARAM wParam, LPARAM) { return CopyScreenTitle(this, wParam); }
LRESULT CPopupParentFrame::OnPassToScreen(WPARAM wParam, LPARAM lParam) { return PassToScreen(this, wParam, lParam); }

LRESULT CPopupParentFrame::OnFitFrame(WPARAM wParam, LPARAM lParam) {
  const int* pSize = reinterpret_cast<const int*>(wParam);
  if (!pSize) return 0;
  if (pSize[0] != 0 || pSize[1] != 0) SetBaseSize(pSize[0], pSize[1]);
  const BOOL bZoomed = ::IsZoomed(m_hWnd);
  if (bZoomed) SetRedraw(FALSE);
  ResizeFrameWnd(m_hWnd, bZoomed, CSize(pSize[0], pSize[1]), TRUE, lParam == kFitKeepOther);
  if (bZoomed) {
    SetRedraw(TRUE);
    SendMessage(WM_SYSCOMMAND, SC_RESTORE, 0);
  }
  return 0;
}

LRESULT CPopupParentFrame::OnMainframeRequest(WPARAM, LPARAM) { return 1; }
LRESULT CPopupParentFrame::OnPrintScreen(WPARAM, LPARAM) { return PrintFrameScreen(this, false); }
LRESULT CPopupParentFrame::OnCaptureScreen(WPARAM, LPARAM) { return PrintFrameScreen(this, true); }

LRESULT CPopupParentFrame::OnPaintCaptionButtons(WPARAM wParam, LPARAM) {
  m_parts.PaintButtons(reinterpret_cast<CDC*>(wParam));
  return 1;
}

LRESULT CPopupParentFrame::OnActivatePopup(WPARAM, LPARAM) {
  Default();
  ActivateFrame(SW_SHOWNORMAL);
  return 0;
}

LRESULT CPopupParentFrame::OnZoomRedraw(WPARAM, LPARAM) {
  if (!::IsZoomed(m_hWnd)) return 0;
  SetRedraw(TRUE);
  CResizingMan::RedrawChildWindows(this, TRUE, RDW_FRAME | RDW_ERASENOW | RDW_UPDATENOW | RDW_INVALIDATE);
  return 0;
}

// ---------------------------------------------------------------------------------------
// Work-space records.

void CChildFrame::Serialize(CWnd* pWnd, CArchive& arHeader, CArchive& arBody, SERIALIZE_ARG nArg) {
  SerializeIF(arHeader, arBody);
  CTivScreenView* pView = GetScreenView();
  if (pView) pView->Serialize(this, pWnd, arHeader, arBody, nArg);
  if (arBody.IsLoading()) {
    CreateCaptionButtons();
    UpdateTitle();
  }
}

void CPopupParentFrame::Serialize(CWnd* pWnd, CArchive& arHeader, CArchive& arBody, SERIALIZE_ARG nArg) {
  SerializeIF(arHeader, arBody);
  CTivScreenView* pView = GetScreenView();
  if (pView) pView->Serialize(this, pWnd, arHeader, arBody, nArg);
  if (arBody.IsLoading()) {
    ApplySize(m_nBaseCx, m_nBaseCy);
    UpdateTitle();
  }
}
