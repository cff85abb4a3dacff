// Control bars: CControlBar (layout in the frame, idle update, borders and gripper,
// fly-by prompts, the start of a drag), the bar controls' wrappers and CDialogBar.
#include <algorithm>
#include <cstring>

#include "afximpl.h"
#include "platform/afxcmn.h"
#include "platform/detail/resources.h"

// Implements bars that take their space from a shared layout rectangle. On WM_SIZEPARENT a bar
// carries out its pending show or hide, measures itself through CalcDynamicLayout, cuts its strip
// off the rectangle and moves its window. CalcInsideRect gives the border widths for both
// measuring and the non-client area, and DrawBorders and DrawGripper paint into that space.
// Presses on free bar area go to the dock context, and messages from child controls go on to the
// owner. CDialogBar builds such a bar from a dialog template and keeps the size the dialog was
// created with.
IMPLEMENT_DYNAMIC(CControlBar, CWnd)
IMPLEMENT_DYNAMIC(CToolBarCtrl, CWnd)
IMPLEMENT_DYNAMIC(CStatusBarCtrl, CWnd)
IMPLEMENT_DYNAMIC(CDialogBar, CControlBar)

namespace {

constexpr int kGripper = 8;          // the gripper's strip across a docked bar
constexpr UINT_PTR kFlyByTimer = 0xE001;
constexpr UINT kFlyByCheckMs = 200;

}  // namespace

// ---------------------------------------------------------------------------------------
// CControlBar.

BEGIN_MESSAGE_MAP(CControlBar, CWnd)
  ON_WM_CREATE()
  ON_WM_DESTROY()
  ON_MESSAGE(WM_SIZEPARENT, &CControlBar::OnSizeParent)
  ON_MESSAGE(WM_IDLEUPDATECMDUI, &CControlBar::OnIdleUpdateCmdUI)
  ON_WM_PAINT()
  ON_WM_NCPAINT()
  ON_WM_NCCALCSIZE()
  ON_WM_NCHITTEST()
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONDBLCLK()
  ON_WM_MOUSEMOVE()
  ON_WM_TIMER()
  ON_WM_WINDOWPOSCHANGING()
  ON_WM_MOUSEACTIVATE()
END_MESSAGE_MAP()

CControlBar::CControlBar() = default;

CControlBar::~CControlBar() {
  if (m_pDockSite) m_pDockSite->RemoveControlBar(this);
  delete m_pDockContext;
  m_pDockContext = nullptr;
}

int CControlBar::GetCount() const { return 0; }

void CControlBar::SetBarStyle(DWORD dwStyle) {
  if (m_dwStyle == dwStyle) return;
  DWORD old = m_dwStyle;
  m_dwStyle = dwStyle;
  // The XOR finds the changed bits. Those that alter borders, gripper or direction need
  // SWP_FRAMECHANGED, which makes Windows send WM_NCCALCSIZE so that OnNcCalcSize runs again;
  // changing CBRS_FLYBY alone just stores the style.
  if (m_hWnd && ((old ^ dwStyle) & (CBRS_BORDER_ANY | CBRS_BORDER_3D | CBRS_GRIPPER | CBRS_ORIENT_ANY | CBRS_FLOATING)))
    SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

void CControlBar::SetBorders(int cxLeft, int cyTop, int cxRight, int cyBottom) {
  m_cxLeftBorder = cxLeft;
  m_cyTopBorder = cyTop;
  m_cxRightBorder = cxRight;
  m_cyBottomBorder = cyBottom;
  if (m_hWnd)
    SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

void CControlBar::EnableDocking(DWORD dwDockStyle) {
  m_dwDockStyle = dwDockStyle & CBRS_ALIGN_ANY;
  if (!m_pDockContext) m_pDockContext = new CDockContext(this);
}

CFrameWnd* CControlBar::GetDockingFrame() const {
  CFrameWnd* pFrame = GetParentFrame();
  if (!pFrame) return nullptr;
  // A floating bar's mini frame belongs to the frame that owns it.
  if (pFrame->IsKindOf(RUNTIME_CLASS(CMiniDockFrameWnd))) {
    CWnd* pOwner = pFrame->GetOwner();
    pFrame = pOwner && pOwner->IsKindOf(RUNTIME_CLASS(CFrameWnd)) ? (CFrameWnd*)pOwner : pFrame->GetParentFrame();
  }
  return pFrame;
}

BOOL CControlBar::IsFloating() const { return m_pDockBar && m_pDockBar->m_bFloating; }

// A pending DelayShow counts as done, so the answer is the state after the next layout and may
// differ from WS_VISIBLE now.
BOOL CControlBar::IsVisible() const {
  if (m_nStateFlags & delayHide) return FALSE;
  if (m_nStateFlags & delayShow) return TRUE;
  return m_hWnd && (GetStyle() & WS_VISIBLE) != 0;
}

// Shrinking an empty rectangle leaves a negative size, and its negation is the room the borders
// need. For a horizontal bar with 3D lines left and right, borders of 6 and a gripper, left is
// 2+6+8=16 and right is -(2+6)=-8, so the width is -24 and cx 24. A stretched side becomes 32767,
// which OnSizeParent cuts down.
CSize CControlBar::CalcFixedLayout(BOOL bStretch, BOOL bHorz) {
  CSize size(0, 0);
  CRect inside(0, 0, 0, 0);
  CalcInsideRect(inside, bHorz);
  size.cx = -inside.Width();
  size.cy = -inside.Height();
  if (bStretch) {
    if (bHorz) size.cx = 32767;
    else size.cy = 32767;
  }
  return size;
}

CSize CControlBar::CalcDynamicLayout(int, DWORD dwMode) {
  return CalcFixedLayout((dwMode & LM_STRETCH) != 0, (dwMode & LM_HORZ) != 0);
}

// Works by offsets, so callers can pass an empty rectangle and read the margins from it. The lines
// stay on their sides, but the spacing turns with a vertical bar: the left border and the gripper
// move to the top, the top border to the left.
void CControlBar::CalcInsideRect(CRect& rect, BOOL bHorz) const {
  int line = (m_dwStyle & CBRS_BORDER_3D) ? 2 : 1;
  if (m_dwStyle & CBRS_BORDER_LEFT) rect.left += line;
  if (m_dwStyle & CBRS_BORDER_TOP) rect.top += line;
  if (m_dwStyle & CBRS_BORDER_RIGHT) rect.right -= line;
  if (m_dwStyle & CBRS_BORDER_BOTTOM) rect.bottom -= line;
  bool gripper = (m_dwStyle & CBRS_GRIPPER) && !(m_dwStyle & CBRS_FLOATING);
  if (bHorz) {
    rect.left += m_cxLeftBorder + (gripper ? kGripper : 0);
    rect.top += m_cyTopBorder;
    rect.right -= m_cxRightBorder;
    rect.bottom -= m_cyBottomBorder;
  } else {
    rect.left += m_cyTopBorder;
    rect.top += m_cxLeftBorder + (gripper ? kGripper : 0);
    rect.right -= m_cyBottomBorder;
    rect.bottom -= m_cxRightBorder;
  }
}

void CControlBar::DoPaint(CDC*) {}

// Takes the drawn lines off rect, so OnNcPaint can pass what is left to DrawGripper. The widths, 2
// with CBRS_BORDER_3D and 1 without, must match CalcInsideRect, or the lines are cut off or leave
// a gap.
void CControlBar::DrawBorders(CDC* pDC, CRect& rect) {
  DWORD s = m_dwStyle;
  if (!(s & CBRS_BORDER_ANY)) return;
  COLORREF shadow = ::GetSysColor(COLOR_3DSHADOW), hi = ::GetSysColor(COLOR_3DHILIGHT);
  auto line = [&](int x, int y, int cx, int cy, COLORREF c) { pDC->FillSolidRect(x, y, cx, cy, c); };
  // With 3D, each pair has the shadow line first and the highlight after it, from left to right
  // and from top to bottom, which looks like an engraved groove.
  bool three = (s & CBRS_BORDER_3D) != 0;
  if (s & CBRS_BORDER_TOP) {
    line(rect.left, rect.top, rect.Width(), 1, shadow);
    if (three) line(rect.left, rect.top + 1, rect.Width(), 1, hi);
  }
  if (s & CBRS_BORDER_BOTTOM) {
    line(rect.left, rect.bottom - 1, rect.Width(), 1, three ? hi : shadow);
    if (three) line(rect.left, rect.bottom - 2, rect.Width(), 1, shadow);
  }
  if (s & CBRS_BORDER_LEFT) {
    line(rect.left, rect.top, 1, rect.Height(), shadow);
    if (three) line(rect.left + 1, rect.top, 1, rect.Height(), hi);
  }
  if (s & CBRS_BORDER_RIGHT) {
    line(rect.right - 1, rect.top, 1, rect.Height(), three ? hi : shadow);
    if (three) line(rect.right - 2, rect.top, 1, rect.Height(), shadow);
  }
  int n = three ? 2 : 1;
  if (s & CBRS_BORDER_LEFT) rect.left += n;
  if (s & CBRS_BORDER_TOP) rect.top += n;
  if (s & CBRS_BORDER_RIGHT) rect.right -= n;
  if (s & CBRS_BORDER_BOTTOM) rect.bottom -= n;
}

void CControlBar::DrawGripper(CDC* pDC, const CRect& rect) {
  if (!(m_dwStyle & CBRS_GRIPPER) || (m_dwStyle & CBRS_FLOATING)) return;
  // Two raised lines across the bar at its leading end.
  COLORREF hi = ::GetSysColor(COLOR_3DHILIGHT), shadow = ::GetSysColor(COLOR_3DSHADOW);
  if (IsHorizontal()) {
    // With rect.left 0 the two 3-pixel boxes cover 2 to 4 and 5 to 7, which together with the gap
    // of 2 fills the 8 pixels of kGripper.
    int x = rect.left + 2, top = rect.top + 2, bottom = rect.bottom - 2;
    for (int k = 0; k < 2; ++k) {
      pDC->Draw3dRect(x + k * 3, top, 3, bottom - top, hi, shadow);
    }
  } else {
    int y = rect.top + 2, left = rect.left + 2, right = rect.right - 2;
    for (int k = 0; k < 2; ++k) pDC->Draw3dRect(left, y + k * 3, right - left, 3, hi, shadow);
  }
}

// Records the wish for RecalcDelayShow to carry out at the next layout. A wish that matches the
// present state clears the pending one: hiding a visible bar and showing it again before the
// layout leaves no flag set.
void CControlBar::DelayShow(BOOL bShow) {
  m_nStateFlags &= ~(delayHide | delayShow);
  BOOL visible = m_hWnd && (GetStyle() & WS_VISIBLE);
  if (bShow && !visible) m_nStateFlags |= delayShow;
  else if (!bShow && visible) m_nStateFlags |= delayHide;
}

DWORD CControlBar::RecalcDelayShow(AFX_SIZEPARENTPARAMS*) {
  if (m_nStateFlags & delayShow) ShowWindow(SW_SHOWNA);
  else if (m_nStateFlags & delayHide) ShowWindow(SW_HIDE);
  m_nStateFlags &= ~(delayHide | delayShow);
  // WS_VISIBLE is read after the change and joined with the bar's own style bits, so OnSizeParent
  // can test both in one value.
  return (GetStyle() & WS_VISIBLE) | m_dwStyle;
}

LRESULT CControlBar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COMMAND:
    case WM_NOTIFY:
    case WM_DRAWITEM:
    case WM_MEASUREITEM:
    case WM_DELETEITEM:
    case WM_COMPAREITEM:
    case WM_VKEYTOITEM:
    case WM_CHARTOITEM: {
      // What the bar's own map does not take goes to its owner (the frame).
      LRESULT lResult = 0;
      if (OnWndMsg(message, wParam, lParam, &lResult)) return lResult;
      CWnd* pOwner = GetOwner();
      // The handle comparison keeps a bar that is its own owner from sending to itself without
      // end. These cases return here, so CWnd::WindowProc does not dispatch the message a second
      // time.
      if (pOwner && pOwner->m_hWnd && pOwner->m_hWnd != m_hWnd) return pOwner->SendMessage(message, wParam, lParam);
      return DefWindowProc(message, wParam, lParam);
    }
  }
  return CWnd::WindowProc(message, wParam, lParam);
}

BOOL CControlBar::PreTranslateMessage(MSG* pMsg) { return CWnd::PreTranslateMessage(pMsg); }

void CControlBar::PostNcDestroy() {
  // For bars made with new. The object is gone after this line, so nothing that uses it may
  // follow.
  if (m_bAutoDelete) delete this;
}

BOOL CControlBar::DestroyWindow() { return CWnd::DestroyWindow(); }

int CControlBar::OnCreate(LPCREATESTRUCT lpcs) {
  if (CWnd::OnCreate(lpcs) == -1) return -1;
  // The site may be set before the window is made, as CDialogBar::Create does. That function makes
  // the same check afterwards, so Find keeps the bar from being listed twice.
  if (m_pDockSite && !m_pDockSite->m_listControlBars.Find(this)) m_pDockSite->AddControlBar(this);
  return 0;
}

void CControlBar::OnDestroy() {
  KillTimer(kFlyByTimer);
  if (m_pDockBar) {
    CDockBar* pDockBar = m_pDockBar;
    m_pDockBar = nullptr;
    pDockBar->RemoveControlBar(this);
  }
  // The frame may go before this object: no link outlives the window.
  if (m_pDockSite) m_pDockSite->RemoveControlBar(this);
  m_pDockSite = nullptr;
  if (m_pDockContext) m_pDockContext->m_pDockSite = nullptr;
  CWnd::OnDestroy();
}

// The rectangle in lParam holds what earlier bars have left. From 0,0 to 800,600 a top bar 30 high
// takes rows 0 to 30 and moves top to 30; a bottom bar 20 high is then placed at 580 and moves
// bottom to 580, so 30 to 580 remains. The order in which bars get the message thus decides who
// gets the corners.
LRESULT CControlBar::OnSizeParent(WPARAM, LPARAM lParam) {
  auto* lpLayout = reinterpret_cast<AFX_SIZEPARENTPARAMS*>(lParam);
  DWORD dwStyle = RecalcDelayShow(lpLayout);
  // Checked after RecalcDelayShow, so a bar just hidden gives up its space in this same layout.
  if (!(dwStyle & WS_VISIBLE) || !(dwStyle & CBRS_ALIGN_ANY)) return 0;
  CRect rect(lpLayout->rect);
  CSize avail = rect.Size();
  DWORD dwMode = lpLayout->bStretch ? LM_STRETCH : 0;
  if ((m_dwStyle & CBRS_SIZE_DYNAMIC) && (m_dwStyle & CBRS_FLOATING))
    dwMode |= LM_HORZ | LM_MRUWIDTH;
  else if (dwStyle & CBRS_ORIENT_HORZ)
    dwMode |= LM_HORZ | LM_HORZDOCK;
  else
    dwMode |= LM_VERTDOCK;
  CSize size = CalcDynamicLayout(-1, dwMode);
  // A stretched side comes as 32767 and ends here as the space left, 800 in a rectangle 800 wide.
  // The inner max keeps a rectangle already used up from giving a negative limit.
  size.cx = std::min<int>(size.cx, std::max<int>(avail.cx, 0));
  size.cy = std::min<int>(size.cy, std::max<int>(avail.cy, 0));
  if (dwStyle & CBRS_ORIENT_HORZ) {
    lpLayout->sizeTotal.cy += size.cy;
    lpLayout->sizeTotal.cx = std::max<int>(lpLayout->sizeTotal.cx, size.cx);
    if (dwStyle & CBRS_ALIGN_TOP) {
      lpLayout->rect.top += size.cy;
    } else {
      rect.top = rect.bottom - size.cy;
      lpLayout->rect.bottom -= size.cy;
    }
  } else {
    lpLayout->sizeTotal.cx += size.cx;
    lpLayout->sizeTotal.cy = std::max<int>(lpLayout->sizeTotal.cy, size.cy);
    if (dwStyle & CBRS_ALIGN_LEFT) {
      lpLayout->rect.left += size.cx;
    } else {
      rect.left = rect.right - size.cx;
      lpLayout->rect.right -= size.cx;
    }
  }
  rect.right = rect.left + size.cx;
  rect.bottom = rect.top + size.cy;
  // Without hDWP the pass only measures. DeferWindowPos can return a different handle, so it is
  // stored back for the next bar; a null after a failure makes later bars skip the move.
  if (lpLayout->hDWP)
    lpLayout->hDWP = ::DeferWindowPos(lpLayout->hDWP, m_hWnd, nullptr, rect.left, rect.top, rect.Width(),
                                      rect.Height(), SWP_NOACTIVATE | SWP_NOZORDER);
  return 0;
}

LRESULT CControlBar::OnIdleUpdateCmdUI(WPARAM wParam, LPARAM) {
  if (!(GetStyle() & WS_VISIBLE)) return 0;
  CWnd* pOwner = GetOwner();
  // A floating bar's parent frame is its mini frame, so an owner that is a frame is preferred as
  // the command target.
  CFrameWnd* pTarget = pOwner && pOwner->IsKindOf(RUNTIME_CLASS(CFrameWnd)) ? (CFrameWnd*)pOwner : GetParentFrame();
  if (pTarget) OnUpdateCmdUI(pTarget, (BOOL)wParam);
  return 0;
}

void CControlBar::OnPaint() {
  CPaintDC dc(this);
  DoPaint(&dc);
}

// Starting from an empty rectangle, CalcInsideRect gives positive left and top and negative right
// and bottom, so adding them moves the four edges inward. A window smaller than its borders ends
// with an empty client area, not an inverted one.
void CControlBar::OnNcCalcSize(BOOL, NCCALCSIZE_PARAMS* lpncsp) {
  Default();
  CRect inside(0, 0, 0, 0);
  CalcInsideRect(inside, IsHorizontal());
  RECT& r = lpncsp->rgrc[0];
  r.left += inside.left;
  r.top += inside.top;
  r.right += inside.right;
  r.bottom += inside.bottom;
  if (r.right < r.left) r.right = r.left;
  if (r.bottom < r.top) r.bottom = r.top;
}

void CControlBar::OnNcPaint() {
  Default();
  CRect window, client;
  GetWindowRect(&window);
  GetClientRect(&client);
  ClientToScreen(&client);
  // A window DC has its origin at the window's corner, so both rectangles are moved there. The
  // client area is then cut out of the clip region, which keeps the fill and the lines off what
  // DoPaint draws.
  client.OffsetRect(-window.left, -window.top);
  window.OffsetRect(-window.left, -window.top);
  if (client == window) return;
  HDC hdc = ::GetWindowDC(m_hWnd);
  if (!hdc) return;
  CDC* pDC = CDC::FromHandle(hdc);
  pDC->ExcludeClipRect(&client);
  pDC->FillSolidRect(&window, ::GetSysColor(COLOR_3DFACE));
  CRect rect = window;
  DrawBorders(pDC, rect);
  DrawGripper(pDC, rect);
  ::ReleaseDC(m_hWnd, hdc);
}

LRESULT CControlBar::OnNcHitTest(CPoint point) {
  // The borders and the gripper act as client area: they start a drag. Codes a control
  // gives itself (a size grip) stay.
  LRESULT hit = CWnd::OnNcHitTest(point);
  if (hit != HTNOWHERE && hit != HTBORDER && hit != HTCLIENT) return hit;
  CRect window;
  GetWindowRect(&window);
  // With HTCLIENT a press on the border arrives as WM_LBUTTONDOWN and reaches OnLButtonDown. Its
  // point can then lie outside the client rectangle, with negative coordinates over the left or
  // top border.
  return window.PtInRect(point) ? HTCLIENT : hit;
}

UINT CControlBar::HitCommand(CPoint) const { return 0; }

void CControlBar::OnLButtonDown(UINT nFlags, CPoint point) {
  if (m_pDockContext && HitCommand(point) == 0) {
    ClientToScreen(&point);
    m_pDockContext->StartDrag(point);
    return;
  }
  CWnd::OnLButtonDown(nFlags, point);
}

void CControlBar::OnLButtonDblClk(UINT nFlags, CPoint point) {
  if (m_pDockContext && HitCommand(point) == 0) {
    m_pDockContext->ToggleDocking();
    return;
  }
  CWnd::OnLButtonDblClk(nFlags, point);
}

void CControlBar::ResetTimer(UINT nEvent, UINT nTime) {
  KillTimer(nEvent);
  SetTimer(nEvent, nTime, nullptr);
}

void CControlBar::OnMouseMove(UINT nFlags, CPoint point) {
  if (m_dwStyle & CBRS_FLYBY) {
    UINT nHit = HitCommand(point);
    // A message goes out when the command under the cursor changes, not on each move. The timer is
    // needed because the bar gets no mouse moves once the cursor has left it.
    if (nHit != m_nFlyByID) {
      m_nFlyByID = nHit;
      CFrameWnd* pFrame = GetDockingFrame();
      if (pFrame) pFrame = pFrame->GetTopLevelFrame() ? pFrame->GetTopLevelFrame() : pFrame;
      if (pFrame) pFrame->SendMessage(WM_SETMESSAGESTRING, nHit ? nHit : AFX_IDS_IDLEMESSAGE, 0);
      if (nHit) ResetTimer(kFlyByTimer, kFlyByCheckMs);
      else KillTimer(kFlyByTimer);
    }
  }
  CWnd::OnMouseMove(nFlags, point);
}

void CControlBar::OnTimer(UINT_PTR nIDEvent) {
  if (nIDEvent != kFlyByTimer) {
    CWnd::OnTimer(nIDEvent);
    return;
  }
  // The cursor has left the bar: the prompt goes back to the idle text.
  POINT pt;
  ::GetCursorPos(&pt);
  CRect window;
  GetWindowRect(&window);
  if (window.PtInRect(pt)) return;
  KillTimer(kFlyByTimer);
  // Reset, so coming back to the same button counts as a change and shows its prompt again.
  m_nFlyByID = 0;
  CFrameWnd* pFrame = GetDockingFrame();
  if (pFrame) pFrame->SendMessage(WM_SETMESSAGESTRING, AFX_IDS_IDLEMESSAGE, 0);
}

void CControlBar::OnWindowPosChanging(WINDOWPOS* lpWndPos) { CWnd::OnWindowPosChanging(lpWndPos); }

int CControlBar::OnMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT message) {
  // Clicking a bar leaves the focus where it is.
  (void)pDesktopWnd;
  (void)nHitTest;
  (void)message;
  // The click itself is still delivered, so buttons and drags work.
  return MA_NOACTIVATE;
}

// ---------------------------------------------------------------------------------------
// CToolBarCtrl and CStatusBarCtrl.

CToolBarCtrl::CToolBarCtrl() = default;
CToolBarCtrl::~CToolBarCtrl() = default;

BOOL CToolBarCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  return CreateEx(0, dwStyle, rect, pParentWnd, nID);
}

BOOL CToolBarCtrl::CreateEx(DWORD dwExStyle, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  if (!CWnd::CreateEx(dwExStyle, TOOLBARCLASSNAME, nullptr, dwStyle, rect, pParentWnd, nID)) return FALSE;
  // The control has to know the size of TBBUTTON before buttons or bitmaps are added, as it tells
  // from it which version of the structure the caller uses.
  SendMessage(TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
  return TRUE;
}

int CToolBarCtrl::AddBitmap(int nNumButtons, UINT nBitmapID) {
  TBADDBITMAP ab{AfxFindResourceHandle(MAKEINTRESOURCE(nBitmapID), RT_BITMAP), nBitmapID};
  return (int)SendMessage(TB_ADDBITMAP, nNumButtons, reinterpret_cast<LPARAM>(&ab));
}

int CToolBarCtrl::AddBitmap(int nNumButtons, CBitmap* pBitmap) {
  // With a null instance the control reads the second field as a bitmap handle and not as a
  // resource id.
  TBADDBITMAP ab{nullptr, reinterpret_cast<UINT_PTR>(pBitmap->GetSafeHandle())};
  return (int)SendMessage(TB_ADDBITMAP, nNumButtons, reinterpret_cast<LPARAM>(&ab));
}

CSize CToolBarCtrl::GetButtonSize() const {
  DWORD r = (DWORD)::SendMessage(m_hWnd, TB_GETBUTTONSIZE, 0, 0);
  return CSize(LOWORD(r), HIWORD(r));
}

CImageList* CToolBarCtrl::SetImageList(CImageList* pImageList) {
  return CImageList::FromHandle(reinterpret_cast<HIMAGELIST>(
      SendMessage(TB_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(pImageList ? pImageList->GetSafeHandle() : nullptr))));
}
CImageList* CToolBarCtrl::GetImageList() const {
  return CImageList::FromHandle(reinterpret_cast<HIMAGELIST>(::SendMessage(m_hWnd, TB_GETIMAGELIST, 0, 0)));
}
CImageList* CToolBarCtrl::SetHotImageList(CImageList* pImageList) {
  return CImageList::FromHandle(reinterpret_cast<HIMAGELIST>(
      SendMessage(TB_SETHOTIMAGELIST, 0, reinterpret_cast<LPARAM>(pImageList ? pImageList->GetSafeHandle() : nullptr))));
}
CImageList* CToolBarCtrl::SetDisabledImageList(CImageList* pImageList) {
  return CImageList::FromHandle(reinterpret_cast<HIMAGELIST>(SendMessage(
      TB_SETDISABLEDIMAGELIST, 0, reinterpret_cast<LPARAM>(pImageList ? pImageList->GetSafeHandle() : nullptr))));
}
void CToolBarCtrl::SetToolTips(CToolTipCtrl* pTip) { SendMessage(TB_SETTOOLTIPS, (WPARAM)pTip->GetSafeHwnd(), 0); }

CToolTipCtrl* CToolBarCtrl::GetToolTips() const {
  HWND h = reinterpret_cast<HWND>(::SendMessage(m_hWnd, TB_GETTOOLTIPS, 0, 0));
  return h ? (CToolTipCtrl*)CWnd::FromHandle(h) : nullptr;
}

CStatusBarCtrl::CStatusBarCtrl() = default;
CStatusBarCtrl::~CStatusBarCtrl() = default;

BOOL CStatusBarCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  return CreateEx(0, dwStyle, rect, pParentWnd, nID);
}
BOOL CStatusBarCtrl::CreateEx(DWORD dwExStyle, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  return CWnd::CreateEx(dwExStyle, STATUSCLASSNAME, nullptr, dwStyle, rect, pParentWnd, nID);
}

// The reply holds the length in the low word and the drawing type in the high word: 0x01000005 is
// 5 characters with type 0x0100. The buffer has one more for the terminator. An empty pane skips
// SB_GETTEXT but still reports its type.
CString CStatusBarCtrl::GetText(int nPane, int* pType) const {
  DWORD r = (DWORD)::SendMessage(m_hWnd, SB_GETTEXTLENGTH, nPane, 0);
  CString s;
  int n = LOWORD(r);
  if (n > 0) {
    LPSTR buf = s.GetBuffer(n + 1);
    ::SendMessage(m_hWnd, SB_GETTEXT, nPane, reinterpret_cast<LPARAM>(buf));
    s.ReleaseBuffer(n);
  }
  if (pType) *pType = HIWORD(r);
  return s;
}

int CStatusBarCtrl::GetTextLength(int nPane, int* pType) const {
  DWORD r = (DWORD)::SendMessage(m_hWnd, SB_GETTEXTLENGTH, nPane, 0);
  if (pType) *pType = HIWORD(r);
  return LOWORD(r);
}

BOOL CStatusBarCtrl::GetBorders(int& nHorz, int& nVert, int& nSpacing) const {
  int b[3] = {0, 0, 0};
  // b starts at zero, so the outputs are defined even when the call fails.
  BOOL ok = GetBorders(b);
  nHorz = b[0];
  nVert = b[1];
  nSpacing = b[2];
  return ok;
}

void CStatusBarCtrl::DrawItem(LPDRAWITEMSTRUCT) {}

// An owner-drawn pane sends WM_DRAWITEM to the parent, which reflects it to this method. TRUE
// marks it as handled, so a derived class can do its drawing in DrawItem alone.
BOOL CStatusBarCtrl::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  if (message == WM_DRAWITEM) {
    DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
    if (pResult) *pResult = TRUE;
    return TRUE;
  }
  return CWnd::OnChildNotify(message, wParam, lParam, pResult);
}

// ---------------------------------------------------------------------------------------
// CDialogBar.

BEGIN_MESSAGE_MAP(CDialogBar, CControlBar)
  ON_MESSAGE(WM_INITDIALOG, &CDialogBar::OnInitDialog)
END_MESSAGE_MAP()

CDialogBar::CDialogBar() {
  m_cxLeftBorder = m_cxRightBorder = m_cyTopBorder = m_cyBottomBorder = 0;
}

CDialogBar::~CDialogBar() = default;

BOOL CDialogBar::Create(CWnd* pParentWnd, LPCSTR lpszTemplateName, UINT nStyle, UINT nID) {
  HINSTANCE hInst = AfxFindResourceHandle(lpszTemplateName, RT_DIALOG);
  HRSRC hRes = ::FindResource(hInst, lpszTemplateName, RT_DIALOG);
  if (!hRes) return FALSE;
  auto* data = static_cast<const BYTE*>(::LockResource(::LoadResource(hInst, hRes)));
  // The copy is read without a bound: only a template that fits in its resource is copied.
  const size_t length = platform::DialogTemplateLength(data, ::SizeofResource(hInst, hRes));
  if (length == 0) return FALSE;
  // A child of the frame, whatever the template says.
  CByteArray copy;
  copy.SetSize(static_cast<INT_PTR>(length));
  memcpy(copy.GetData(), data, length);
  BYTE* t = copy.GetData();
  // An extended template starts with version 1 and signature 0xFFFF, low byte first. Its style
  // follows those 4 bytes, the help id and the extended style, at 4+4+4=12; a classic template
  // begins with the style.
  bool ex = t[0] == 1 && t[1] == 0 && t[2] == 0xFF && t[3] == 0xFF;
  size_t styleAt = ex ? 12 : 0;
  DWORD style;
  memcpy(&style, t + styleAt, sizeof style);
  style &= ~(WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | DS_MODALFRAME | WS_VISIBLE);
  style |= WS_CHILD | WindowStyle(nStyle);
  memcpy(t + styleAt, &style, sizeof style);
  if (platform::DialogTemplateLength(t, length) != length) return FALSE;  // the style named a font it lacks

  // The style and the dock site are set before the window exists, because OnNcCalcSize and
  // OnCreate read them while it is being made.
  m_dwStyle = nStyle & CBRS_ALL;
  CFrameWnd* pFrame = pParentWnd && pParentWnd->IsKindOf(RUNTIME_CLASS(CFrameWnd)) ? (CFrameWnd*)pParentWnd
                                                                                  : pParentWnd->GetParentFrame();
  m_pDockSite = pFrame;
  SetOwner(pParentWnd);
  // Ties this object to the window while it is being made, so that creation messages such as
  // WM_CREATE reach its message map.
  AfxHookWindowCreate(this);
  HWND hWnd = ::CreateDialogIndirectParam(hInst, reinterpret_cast<LPCDLGTEMPLATE>(t), pParentWnd->GetSafeHwnd(),
                                          nullptr, 0);
  if (!AfxUnhookWindowCreate()) return FALSE;
  if (!hWnd) return FALSE;
  SetDlgCtrlID((int)nID);
  // Fills controls such as combo boxes from the template's init data. On failure the window
  // already exists and has to be destroyed.
  if (!ExecuteDlgInit(lpszTemplateName)) {
    DestroyWindow();
    return FALSE;
  }
  // Taken from the real window, because a template gives its size in dialog units that depend on
  // the font.
  CRect rect;
  GetWindowRect(&rect);
  m_sizeDefault = rect.Size();
  if (m_pDockSite && !m_pDockSite->m_listControlBars.Find(this)) m_pDockSite->AddControlBar(this);
  if (nStyle & WS_VISIBLE) ShowWindow(SW_SHOWNA);
  return TRUE;
}

LRESULT CDialogBar::OnInitDialog(WPARAM, LPARAM) {
  UpdateData(FALSE);
  return TRUE;
}

// The side across the bar keeps the dialog's own size. A 300 by 40 dialog stretched horizontally
// asks for 32767 by 40, and OnSizeParent cuts the width to the space there is.
CSize CDialogBar::CalcFixedLayout(BOOL bStretch, BOOL bHorz) {
  if (bStretch) return bHorz ? CSize(32767, m_sizeDefault.cy) : CSize(m_sizeDefault.cx, 32767);
  return m_sizeDefault;
}

// Reached at idle through OnIdleUpdateCmdUI; with bDisableIfNoHndler set, buttons whose command
// has no handler are disabled.
void CDialogBar::OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) {
  UpdateDialogControls(pTarget, bDisableIfNoHndler);
}
