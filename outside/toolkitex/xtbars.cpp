// The toolkit's control bars on the framework's bars: the bar base, the tool bar and the
// status bar.
#include "toolkitex/xtbars.h"

// ---- Bar base ----------------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CXTControlBar, CControlBar)

BEGIN_MESSAGE_MAP(CXTControlBar, CControlBar)
  ON_MESSAGE(WM_IDLEUPDATECMDUI, &CXTControlBar::OnIdleUpdateCmdUI)
  ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

CXTControlBar::CXTControlBar() {
  m_cxLeftBorder = m_cyTopBorder = m_cxRightBorder = m_cyBottomBorder = 2;
}

CXTControlBar::~CXTControlBar() = default;

// Callable before the window exists: the style is then only stored. On a live bar the repaint is
// needed because DrawBorders picks its edges from the style bits.
void CXTControlBar::SetBarStyle(DWORD dwStyle) {
  CControlBar::SetBarStyle(dwStyle);
  if (::IsWindow(m_hWnd)) Invalidate();
}

// Makes the bar's window as an empty rectangle, so it has no visible size until a layout places
// it. Fails at once without a parent, since the dock site and owner are both derived from it.
BOOL CXTControlBar::CreateBar(LPCSTR lpszClass, CWnd* pParentWnd, DWORD dwStyle, UINT nID) {
  if (!pParentWnd) return FALSE;
  // The bar styles stay with the object; the window keeps its window styles.
  m_dwStyle = dwStyle & CBRS_ALL;
  // A bar on a frame docks to that frame; a bar on another window, such as a dialog or view, uses
  // the nearest frame above it, which may be null. This and the owner are set before the window is
  // created, so handlers that run during creation already find them.
  m_pDockSite = pParentWnd->IsKindOf(RUNTIME_CLASS(CFrameWnd)) ? (CFrameWnd*)pParentWnd : pParentWnd->GetParentFrame();
  SetOwner(pParentWnd);
  LPCSTR cls = lpszClass ? lpszClass
                         : AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursor(nullptr, IDC_ARROW),
                                               ::GetSysColorBrush(COLOR_BTNFACE));
  return CWnd::Create(cls, nullptr, WindowStyle(dwStyle) | WS_CHILD | WS_CLIPSIBLINGS, CRect(0, 0, 0, 0), pParentWnd,
                      nID);
}

// CreateBar makes the parent the owner, so at first the frame gets the commands, or the parent
// when there is no frame. Once SetOwner names some other window, that window takes precedence.
CWnd* CXTControlBar::CommandTarget() const {
  CWnd* owner = GetOwner();
  if (owner && owner != GetParent()) return owner;
  CFrameWnd* frame = GetParentFrame();
  if (frame) return frame;
  return GetParent();
}

CSize CXTControlBar::CalcFixedLayout(BOOL bStretch, BOOL bHorz) { return CControlBar::CalcFixedLayout(bStretch, bHorz); }

// A bare bar has no items to update. Derived bars override this, and OnIdleUpdateCmdUI calls it.
void CXTControlBar::OnUpdateCmdUI(CFrameWnd*, BOOL) {}

void CXTControlBar::DrawBorders(CDC* pDC, CRect& rect) {
  const CXTAuxData& aux = CXTAuxData::GetData();
  if (m_dwStyle & CBRS_BORDER_TOP) {
    pDC->FillSolidRect(rect.left, rect.top, rect.Width(), 1, aux.clr3DHilight);
    rect.top += 1;
  }
  if (m_dwStyle & CBRS_BORDER_BOTTOM) {
    pDC->FillSolidRect(rect.left, rect.bottom - 1, rect.Width(), 1, aux.clr3DShadow);
    rect.bottom -= 1;
  }
  if (m_dwStyle & CBRS_BORDER_LEFT) {
    pDC->FillSolidRect(rect.left, rect.top, 1, rect.Height(), aux.clr3DHilight);
    rect.left += 1;
  }
  if (m_dwStyle & CBRS_BORDER_RIGHT) {
    pDC->FillSolidRect(rect.right - 1, rect.top, 1, rect.Height(), aux.clr3DShadow);
    rect.right -= 1;
  }
}

LRESULT CXTControlBar::OnIdleUpdateCmdUI(WPARAM wParam, LPARAM) {
  // This tests the bar's own style bit, so a bar that is shown inside a hidden parent is still
  // updated.
  if (!(GetStyle() & WS_VISIBLE)) return 0;
  CWnd* target = CommandTarget();
  // Only the command-target side of the frame is used.
  if (target) OnUpdateCmdUI(static_cast<CFrameWnd*>(target), static_cast<BOOL>(wParam));
  return 0;
}

BOOL CXTControlBar::OnEraseBkgnd(CDC* pDC) {
  CRect rc;
  GetClientRect(&rc);
  pDC->FillSolidRect(rc, CXTAuxData::GetData().clr3DFace);
  return TRUE;
}

BOOL CXTControlBar::OnCommand(WPARAM wParam, LPARAM lParam) {
  // Commands of controls on the bar go to the bar's command target.
  if (CWnd::OnCommand(wParam, lParam)) return TRUE;
  CWnd* target = CommandTarget();
  // Sending to the bar itself would land in this handler again and recurse without end.
  if (target && target != this && ::IsWindow(target->GetSafeHwnd())) {
    target->SendMessage(WM_COMMAND, wParam, lParam);
    return TRUE;
  }
  return FALSE;
}

// Routed like OnCommand, but the target's answer is handed back, because the sender of a
// notification may act on the result.
BOOL CXTControlBar::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  if (CWnd::OnNotify(wParam, lParam, pResult)) return TRUE;
  CWnd* target = CommandTarget();
  if (target && target != this && ::IsWindow(target->GetSafeHwnd())) {
    LRESULT r = target->SendMessage(WM_NOTIFY, wParam, lParam);
    if (pResult) *pResult = r;
    return TRUE;
  }
  return FALSE;
}

// ---- Tool bar --------------------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CXTToolBar, CToolBar)

BEGIN_MESSAGE_MAP(CXTToolBar, CToolBar)
END_MESSAGE_MAP()

CXTToolBar::CXTToolBar() = default;
CXTToolBar::~CXTToolBar() = default;

BOOL CXTToolBar::Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID) {
  return CreateEx(pParentWnd, 0, dwStyle, CRect(1, 1, 1, 1), nID);
}

BOOL CXTToolBar::CreateEx(CWnd* pParentWnd, DWORD dwCtrlStyle, DWORD dwStyle, CRect rcBorders, UINT nID) {
  // The toolkit's bars are flat.
  if (!CToolBar::CreateEx(pParentWnd, dwCtrlStyle | TBSTYLE_FLAT, dwStyle, rcBorders, nID)) return FALSE;
  // The control reports to the bar, which passes its commands on as menu commands.
  SendMessage(TB_SETPARENT, reinterpret_cast<WPARAM>(m_hWnd), 0);
  return TRUE;
}

int CXTToolBar::GetCount() const { return (int)::SendMessage(m_hWnd, TB_BUTTONCOUNT, 0, 0); }

// Toolbar hit tests give a negative index off the buttons; separators are ruled out as well, so a
// result of 0 or more is a real button.
int CXTToolBar::HitTestButton(CPoint point) const {
  POINT pt = point;
  int i = (int)::SendMessage(m_hWnd, TB_HITTEST, 0, reinterpret_cast<LPARAM>(&pt));
  if (i < 0 || (GetButtonStyle(i) & TBBS_SEPARATOR)) return -1;
  return i;
}

int CXTToolBar::GetHotButton() const { return (int)::SendMessage(m_hWnd, TB_GETHOTITEM, 0, 0); }

CWnd* CXTToolBar::CommandTarget() const {
  CWnd* owner = GetOwner();
  if (owner && owner != this && owner != GetParent()) return owner;
  CFrameWnd* frame = GetParentFrame();
  if (frame) return frame;
  return GetParent();
}

BOOL CXTToolBar::OnCommand(WPARAM wParam, LPARAM lParam) {
  // After the TB_SETPARENT in CreateEx the control's own clicks arrive here with its handle in
  // lParam. They go on with only the id and a zero lParam, the form of a menu command. Controls
  // placed on the bar carry another handle and take the base route.
  if (reinterpret_cast<HWND>(lParam) == m_hWnd) {
    CWnd* target = CommandTarget();
    if (target && ::IsWindow(target->GetSafeHwnd())) target->SendMessage(WM_COMMAND, LOWORD(wParam), 0);
    return TRUE;
  }
  return CToolBar::OnCommand(wParam, lParam);
}

// A caller may pass no target; the updates then go where the bar's commands go, so enabling and
// handling agree.
void CXTToolBar::OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) {
  CWnd* target = CommandTarget();
  CToolBar::OnUpdateCmdUI(pTarget ? pTarget : static_cast<CFrameWnd*>(target), bDisableIfNoHndler);
}

// ---- Status bar ----------------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CXTStatusBar, CStatusBar)

BEGIN_MESSAGE_MAP(CXTStatusBar, CStatusBar)
  ON_MESSAGE(WM_GETFONT, &CXTStatusBar::OnGetFont)
END_MESSAGE_MAP()

CXTStatusBar::CXTStatusBar() = default;
CXTStatusBar::~CXTStatusBar() = default;

BOOL CXTStatusBar::Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID) { return CreateEx(pParentWnd, 0, dwStyle, nID); }

BOOL CXTStatusBar::CreateEx(CWnd* pParentWnd, DWORD dwCtrlStyle, DWORD dwStyle, UINT nID) {
  // The window must exist before it can be sent the font below.
  if (!CStatusBar::CreateEx(pParentWnd, dwCtrlStyle, dwStyle, nID)) return FALSE;
  // The toolkit's face font.
  if (HFONT font = (HFONT)CXTAuxData::GetData().font.GetSafeHandle()) SendMessage(WM_SETFONT, (WPARAM)font, FALSE);
  return TRUE;
}

// Falls back to a stock font, so whoever asks gets a usable handle even before a font is set.
LRESULT CXTStatusBar::OnGetFont(WPARAM, LPARAM) {
  return reinterpret_cast<LRESULT>(m_hFont ? m_hFont : (HFONT)::GetStockObject(DEFAULT_GUI_FONT));
}
