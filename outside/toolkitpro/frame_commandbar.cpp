// Command bars: layout and drawing of their controls, mouse handling, command-state
// updates, dragging by the gripper; toolbars from TOOLBAR resources, the menu bar from a
// menu, and pop-up bars.
#include <algorithm>

#include "frame_internal.h"
#include "platform/winres.h"

#if TOOLKITPRO_FRAME_PARTS

using namespace tkframe;

namespace tkframe {

// CS_DBLCLKS is needed for WM_LBUTTONDBLCLK to arrive, which OnLButtonDblClk uses to float a
// docked bar. There is no background brush because the windows of this class answer WM_ERASEBKGND
// themselves and fill their surface in OnPaint.
LPCSTR BarClass() {
  static LPCSTR name = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursor(nullptr, IDC_ARROW), nullptr, nullptr);
  return name;
}

// CS_SAVEBITS asks Windows to keep the screen image beneath the window, which suits a small bar
// shown for a moment: hiding it needs less repainting of what lies below.
LPCSTR PopupClass() {
  static LPCSTR name =
      AfxRegisterWndClass(CS_DBLCLKS | CS_SAVEBITS, ::LoadCursor(nullptr, IDC_ARROW), nullptr, nullptr);
  return name;
}

// CCmdUI::DoUpdate looks at m_bEnableChanged after the update handler has run. If it is still
// FALSE and automatic disabling is on, DoUpdate enables or disables the command by whether a
// command handler exists, so the flag has to record that a handler already decided.
void CXTPControlCmdUI::Enable(BOOL bOn) {
  m_bEnableChanged = TRUE;
  m_pControl->SetEnabled(bOn);
}

// A control knows two states here, so MFC's third value, 2 for indeterminate, shows as checked
// just like 1.
void CXTPControlCmdUI::SetCheck(int nCheck) { m_pControl->SetChecked(nCheck != 0); }

void CXTPControlCmdUI::SetText(LPCSTR lpszText) { m_pControl->SetCaption(lpszText); }

}  // namespace tkframe

// ---------------------------------------------------------------------------------------
// CXTPCommandBar.

IMPLEMENT_DYNCREATE(CXTPCommandBar, CWnd)

BEGIN_MESSAGE_MAP(CXTPCommandBar, CWnd)
  ON_WM_CREATE()
  ON_WM_DESTROY()
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
  ON_WM_SIZE()
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONUP()
  ON_WM_LBUTTONDBLCLK()
  ON_WM_MOUSEMOVE()
  ON_WM_MOUSELEAVE()
  ON_WM_RBUTTONDOWN()
  ON_WM_CAPTURECHANGED()
  ON_MESSAGE(WM_IDLEUPDATECMDUI, &CXTPCommandBar::OnIdleUpdateCmdUI)
  ON_MESSAGE(tkframe::kDelayedLayout, &CXTPCommandBar::OnDelayedLayout)
END_MESSAGE_MAP()

CXTPCommandBar::CXTPCommandBar()
    : m_nRow(-1),
      m_nOffset(0),
      m_rcFloat(0, 0, 0, 0),
      m_lastDockPosition(xtpBarTop),
      m_pControls(new CXTPControls),
      m_pCommandBars(nullptr),
      m_nBarID(0),
      m_barPosition(xtpBarTop),
      m_barType(xtpBarTypeNormal),
      m_dwFlags(xtpFlagAlignAny | xtpFlagFloating),
      m_bVisible(TRUE),
      m_bGripper(TRUE),
      m_bCustomizable(TRUE),
      m_bTemporary(FALSE),
      m_pDockBar(nullptr),
      m_pFloatFrame(nullptr),
      m_nSelected(-1),
      m_pPressed(nullptr),
      m_bTracking(FALSE),
      m_bLayoutPosted(FALSE),
      m_bDragging(FALSE),
      m_rcDragLast(0, 0, 0, 0) {
  m_pControls->SetParent(this);
}

// A floating frame deletes itself when its window goes and so can outlive the bar. It is told to
// let go first, since its handlers reach the bar through m_pBar.
CXTPCommandBar::~CXTPCommandBar() {
  if (m_pFloatFrame) static_cast<CXTPFloatingFrame*>(m_pFloatFrame)->ReleaseBar();
  delete m_pControls;
}

CFrameWnd* CXTPCommandBar::GetSite() const { return m_pCommandBars ? m_pCommandBars->GetSite() : nullptr; }

// A bar without a manager, such as one just constructed, falls back to the shared paint manager,
// so measuring and drawing code can use the result without a null test.
CXTPPaintManager* CXTPCommandBar::GetPaintManager() const {
  return m_pCommandBars ? m_pCommandBars->GetPaintManager() : XTPPaintManager();
}

// The title lives in the string and in up to two windows, the bar and its floating frame. Either
// window may not exist yet: OnCreate applies the string to the bar later, and CreateFrame takes it
// for the frame's caption. Null counts as an empty title.
void CXTPCommandBar::SetTitle(LPCSTR lpszTitle) {
  m_strTitle = lpszTitle ? lpszTitle : "";
  if (m_hWnd) SetWindowText(m_strTitle);
  if (m_pFloatFrame && m_pFloatFrame->m_hWnd) m_pFloatFrame->SetWindowText(m_strTitle);
}

BOOL CXTPCommandBar::IsVisible() const { return m_bVisible; }

// The flag is stored even without a window, so visibility can be chosen before creation. The
// windows are shown without activation so that the focus stays where it was.
BOOL CXTPCommandBar::SetVisible(BOOL bVisible) {
  m_bVisible = bVisible != FALSE;
  if (m_hWnd) {
    if (m_pFloatFrame && m_pFloatFrame->m_hWnd) m_pFloatFrame->ShowWindow(m_bVisible ? SW_SHOWNOACTIVATE : SW_HIDE);
    ShowWindow(m_bVisible ? SW_SHOWNOACTIVATE : SW_HIDE);
    // Custom controls host windows of their own. Such a window is shown when both the bar and its
    // control are visible, so a control hidden by itself stays hidden when its bar comes back.
    for (int i = 0; i < GetControlCount(); ++i)
      if (auto* c = DYNAMIC_DOWNCAST(CXTPControlCustom, GetControl(i)); c && c->GetControl() && c->GetControl()->m_hWnd)
        c->GetControl()->ShowWindow(m_bVisible && c->IsVisible() ? SW_SHOWNOACTIVATE : SW_HIDE);
  }
  // CXTPDockBar::RecalcLayout skips hidden bars, so a change of visibility alters the rows and the
  // space left to the frame's view.
  if (m_pCommandBars) m_pCommandBars->RecalcFrameLayout();
  return TRUE;
}

// Takes over identity, flags and controls but not the place: the dock bar, row, offset, floating
// rectangle, visibility and window of this bar stay as they are. Copying a bar onto itself does
// nothing.
void CXTPCommandBar::Copy(CXTPCommandBar* pCommandBar, BOOL bRecursive) {
  if (!pCommandBar || pCommandBar == this) return;
  m_nBarID = pCommandBar->m_nBarID;
  m_strTitle = pCommandBar->m_strTitle;
  m_dwFlags = pCommandBar->m_dwFlags;
  m_bGripper = pCommandBar->m_bGripper;
  m_bCustomizable = pCommandBar->m_bCustomizable;
  m_bTemporary = pCommandBar->m_bTemporary;
  m_pControls->Copy(pCommandBar->m_pControls, bRecursive);
}

// Creates the object through the runtime class, so a derived bar gives a copy of its own class.
// The class must therefore support dynamic creation; otherwise the result is null. The copy has no
// window, is not in the manager's list, and belongs to the caller.
CXTPCommandBar* CXTPCommandBar::Clone(BOOL bRecursive) {
  CObject* pObject = GetRuntimeClass()->CreateObject();
  auto* p = pObject && pObject->IsKindOf(RUNTIME_CLASS(CXTPCommandBar)) ? (CXTPCommandBar*)pObject : nullptr;
  if (!p) {
    delete pObject;
    return nullptr;
  }
  p->m_pCommandBars = m_pCommandBars;
  p->Copy(this, bRecursive);
  return p;
}

// The alignment and floating bits are replaced, while other bits can be added here but not
// removed. For example, a bar with all alignments, floating and xtpFlagStretched that is given
// xtpFlagAlignTop ends with xtpFlagAlignTop and xtpFlagStretched. SetFlags can clear the other
// bits.
void CXTPCommandBar::EnableDocking(DWORD dwFlags) {
  m_dwFlags = (m_dwFlags & ~(xtpFlagAlignAny | xtpFlagFloating)) | (dwFlags & (xtpFlagAlignAny | xtpFlagFloating));
  m_dwFlags |= dwFlags & ~(xtpFlagAlignAny | xtpFlagFloating);
}

// Removal comes before adding, so a bit named in both arguments ends up set.
void CXTPCommandBar::SetFlags(DWORD dwAdd, DWORD dwRemove) {
  m_dwFlags = (m_dwFlags & ~dwRemove) | dwAdd;
  DelayLayout();
}

void CXTPCommandBar::ShowGripper(BOOL bShow) {
  m_bGripper = bShow != FALSE;
  DelayLayout();
}

// An index of -1 means no selection. The old control is told before m_nSelected changes and the
// new one after it, so each is notified once per change; the early return keeps repeated mouse
// moves over one control from notifying at all.
void CXTPCommandBar::SetSelected(int nIndex) {
  if (nIndex == m_nSelected) return;
  if (CXTPControl* pOld = GetControl(m_nSelected)) pOld->OnSetSelected(FALSE);
  m_nSelected = nIndex;
  if (CXTPControl* pNew = GetControl(m_nSelected)) pNew->OnSetSelected(TRUE);
}

// Asks the paint manager for the size by calling the gripper's drawing routine without a device
// context. A width means a grip at the left over the full height, a height one across the top: (7,
// 0) in a client area of 200 by 26 gives (0, 0, 7, 26). The empty rectangle contains no point, so
// hit tests against it fail.
CRect CXTPCommandBar::GetGripperRect() const {
  if (!m_hWnd || !m_bGripper || m_barType == xtpBarTypePopup) return CRect(0, 0, 0, 0);
  CSize g = GetPaintManager()->DrawCommandBarGripper(nullptr, const_cast<CXTPCommandBar*>(this), FALSE);
  CRect rc;
  GetClientRect(&rc);
  if (g.cx > 0) return CRect(rc.left, rc.top, rc.left + g.cx, rc.bottom);
  if (g.cy > 0) return CRect(rc.left, rc.top, rc.right, rc.top + g.cy);
  return CRect(0, 0, 0, 0);
}

// Measures the bar: borders, gripper, controls with separators between groups.
CSize CXTPCommandBar::CalcDockingLayout(int nLength, BOOL bVertical) {
  // One pass adds up the length along the bar and keeps the largest thickness across it. With
  // borders of 2, a grip 7 wide, two buttons of 23 by 22 and a separator of 6 between them, a
  // horizontal bar is 2+7+23+6+23+2 = 63 long and 22+4 = 26 thick. LayoutControls must add the
  // same parts in the same order, or controls will not fit the size reserved here.
  CXTPPaintManager* pm = GetPaintManager();
  MeasureDC dc;
  CRect borders = pm->GetCommandBarBorders(this);
  CSize grip = m_bGripper ? pm->DrawCommandBarGripper(nullptr, this, FALSE) : CSize(0, 0);
  int along = bVertical ? borders.top + grip.cy : borders.left + grip.cx;
  int across = 0;
  BOOL first = TRUE;
  for (int i = 0; i < GetControlCount(); ++i) {
    CXTPControl* c = GetControl(i);
    if (!c->IsVisible()) continue;
    // A separator belongs between two visible controls, so the first visible one gets none even if
    // it begins a group.
    if (c->GetBeginGroup() && !first) {
      CSize sep = pm->DrawCommandBarSeparator(nullptr, this, c, FALSE);
      along += bVertical ? sep.cy : sep.cx;
    }
    first = FALSE;
    CSize size = c->GetSize(dc.Get());
    along += bVertical ? size.cy : size.cx;
    across = std::max<int>(across, bVertical ? size.cx : size.cy);
  }
  along += bVertical ? borders.bottom : borders.right;
  // A bar with no visible controls still gets the height of one control, so that it does not
  // collapse to its borders.
  if (across == 0) across = pm->GetControlHeight();
  across += bVertical ? borders.left + borders.right : borders.top + borders.bottom;
  // In a horizontal bar a grip that reports a height sets a lower limit for the thickness.
  if (!bVertical && grip.cy > 0) across = std::max<int>(across, grip.cy);
  // A length of 0 asks for the natural size, which is what dragging and floating pass; a stretched
  // bar fills the row when a dock bar passes the row's length.
  if ((m_dwFlags & xtpFlagStretched) && nLength > 0) along = nLength;
  return bVertical ? CSize(across, along) : CSize(along, across);
}

// Gives every control its rectangle in the client area.
void CXTPCommandBar::LayoutControls(const CRect& rcClient) {
  // Works in one set of variables for both directions: pos runs along the bar, limit is where it
  // ends, start and thick describe the space across it. Pop-up bars are laid out as a vertical
  // column whatever their position.
  CXTPPaintManager* pm = GetPaintManager();
  MeasureDC dc;
  BOOL popup = m_barType == xtpBarTypePopup;
  BOOL vertical = popup || m_barPosition == xtpBarLeft || m_barPosition == xtpBarRight;
  CRect borders = pm->GetCommandBarBorders(this);
  CSize grip = m_bGripper && !popup ? pm->DrawCommandBarGripper(nullptr, this, FALSE) : CSize(0, 0);
  int pos = vertical ? rcClient.top + borders.top + grip.cy : rcClient.left + borders.left + grip.cx;
  int limit = vertical ? rcClient.bottom - borders.bottom : rcClient.right - borders.right;
  int start = vertical ? rcClient.left + borders.left : rcClient.top + borders.top;
  int thick = vertical ? rcClient.Width() - borders.left - borders.right : rcClient.Height() - borders.top - borders.bottom;
  BOOL first = TRUE;
  for (int i = 0; i < GetControlCount(); ++i) {
    CXTPControl* c = GetControl(i);
    // A hidden control gets an empty rectangle so that no old place is left behind for drawing or
    // hit tests.
    if (!c->IsVisible()) {
      c->SetRect(CRect(0, 0, 0, 0));
      continue;
    }
    if (c->GetBeginGroup() && !first) {
      CSize sep = pm->DrawCommandBarSeparator(nullptr, this, c, FALSE);
      pos += vertical ? sep.cy : sep.cx;
    }
    first = FALSE;
    CSize size = c->GetSize(dc.Get());
    int len = vertical ? size.cy : size.cx;
    int cross = vertical ? size.cx : size.cy;
    if (popup) cross = thick;  // a pop-up's rows take its whole width
    // Centres the control across the bar: with a thickness of 22 and a control of 16 the gap is 3.
    // A control thicker than the bar starts at the border instead of at a negative offset.
    int off = std::max(0, (thick - cross) / 2);
    CRect r = vertical ? CRect(start + off, pos, start + off + cross, pos + len)
                       : CRect(pos, start + off, pos + len, start + off + cross);
    // A control that would pass the end is given an empty rectangle, and DrawCommandBar skips it.
    // With the limit at 100, a button of 23 at 90 would end at 113 and is dropped. A custom
    // control that begins before the limit keeps its full rectangle.
    if (pos + len > limit && !(c->GetType() == xtpControlCustom && pos < limit)) r.SetRectEmpty();
    c->SetRect(r);
    // The position advances for a dropped control too, so a smaller one after it does not slip
    // into the gap and change the order.
    pos += len;
  }
}

// Places the controls within the present window size and repaints. It does not resize the bar, so
// OnSize can call it without starting another round of layout; RecalcLayout is the one that lets
// the size change.
void CXTPCommandBar::OnRecalcLayout() {
  if (!m_hWnd) return;
  CRect rc;
  GetClientRect(&rc);
  LayoutControls(rc);
  Invalidate(FALSE);
}

void CXTPCommandBar::RecalcLayout() {
  // Cleared before the work, so that a change made while the layout runs can post another request.
  m_bLayoutPosted = FALSE;
  if (!m_hWnd) return;
  // Fitting the frame resizes the bar and through OnSize lays out its controls, but just when the
  // size differs. The closing OnRecalcLayout covers a change that leaves the size as it was.
  if (m_pFloatFrame && m_pFloatFrame->m_hWnd) static_cast<CXTPFloatingFrame*>(m_pFloatFrame)->FitToBar();
  if (m_pDockBar && m_pCommandBars) m_pCommandBars->RecalcFrameLayout();
  OnRecalcLayout();
}

// Gathers many changes into one layout: the flag lets one message be pending at a time, so filling
// a bar with twenty buttons costs one pass. Without a window nothing is posted and the flag stays
// clear.
void CXTPCommandBar::DelayLayout() {
  if (!m_hWnd || m_bLayoutPosted) return;
  m_bLayoutPosted = TRUE;
  PostMessage(tkframe::kDelayedLayout);
}

LRESULT CXTPCommandBar::OnDelayedLayout(WPARAM, LPARAM) {
  // RecalcLayout may have been called directly after the message was posted. It clears the flag,
  // and the late message then has nothing to do.
  if (m_bLayoutPosted) RecalcLayout();
  return 0;
}

void CXTPCommandBar::Redraw() {
  if (m_hWnd) Invalidate(FALSE);
}

// Paints from back to front: bar surface, gripper, then separators and controls in the order of
// the list. It relies on the rectangles that LayoutControls stored and measures nothing itself.
void CXTPCommandBar::DrawCommandBar(CDC* pDC, CRect rcClient) {
  CXTPPaintManager* pm = GetPaintManager();
  pm->FillCommandBarEntry(pDC, this);
  if (m_bGripper && m_barType != xtpBarTypePopup) pm->DrawCommandBarGripper(pDC, this, TRUE);
  CFont* pOld = pDC->SelectObject(pm->GetRegularFont());
  pDC->SetBkMode(TRANSPARENT);
  BOOL first = TRUE;
  for (int i = 0; i < GetControlCount(); ++i) {
    CXTPControl* c = GetControl(i);
    if (!c->IsVisible()) continue;
    if (c->GetRect().IsRectEmpty()) continue;
    if (c->GetBeginGroup() && !first) pm->DrawCommandBarSeparator(pDC, this, c, TRUE);
    first = FALSE;
    c->Draw(pDC);
  }
  // The font must be selected out again, because it belongs to the paint manager and the device
  // context does not own it.
  pDC->SelectObject(pOld);
}

// Sends each command control through MFC's update routing, starting at the frame, so ordinary
// update handlers set its state, check and text through CXTPControlCmdUI. Without a live site
// window there is nobody to ask and the states stay as they are.
void CXTPCommandBar::OnUpdateCmdUI() {
  CFrameWnd* pSite = GetSite();
  if (!pSite || !pSite->m_hWnd) return;
  for (int i = 0; i < GetControlCount(); ++i) {
    CXTPControl* c = GetControl(i);
    // Controls without a positive command id have no handler to route to, and xtpFlagManualUpdate
    // marks those whose state the program sets itself.
    if (c->GetID() <= 0 || (c->GetFlags() & xtpFlagManualUpdate)) continue;
    if (c->GetType() == xtpControlPopup || c->GetType() == xtpControlCustom) continue;
    CXTPControlCmdUI ui(c);
    ui.m_nID = (UINT)c->GetID();
    ui.m_nIndex = (UINT)i;
    ui.m_nIndexMax = (UINT)GetControlCount();
    ui.m_pOther = this;
    // m_bAutoMenuEnable is the frame's own MFC setting; when it is on, a command with no handler
    // is disabled.
    ui.DoUpdate(pSite, pSite->m_bAutoMenuEnable);
  }
}

int CXTPCommandBar::OnHookMessage(HWND, UINT, WPARAM&, LPARAM&, LRESULT&) { return FALSE; }

int CXTPCommandBar::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  if (CWnd::OnCreate(lpCreateStruct) == -1) return -1;
  // A title set before the window existed reached just the string, so it is passed to the window
  // now.
  if (!m_strTitle.IsEmpty()) SetWindowText(m_strTitle);
  return 0;
}

// Runs while the window handle is still valid, which ending a drag and closing pop-ups need. The
// manager is then told, so that a pop-up chain rooted in this bar does not stay open without its
// parent.
void CXTPCommandBar::OnDestroy() {
  if (m_bDragging) EndDrag(CPoint(0, 0), FALSE);
  for (int i = 0; i < GetControlCount(); ++i)
    if (auto* p = DYNAMIC_DOWNCAST(CXTPControlPopup, GetControl(i)); p && p->GetPopuped()) p->OnSetPopup(FALSE);
  if (m_pCommandBars) m_pCommandBars->OnBarDestroyed(this);
  CWnd::OnDestroy();
}

BOOL CXTPCommandBar::OnEraseBkgnd(CDC*) { return TRUE; }

// The paint context is made before the test for an empty area, since its construction validates
// the update region; leaving earlier would make Windows send WM_PAINT again and again. The buffer
// is declared after it and so is destroyed first, while the paint context still exists.
void CXTPCommandBar::OnPaint() {
  CPaintDC paint(this);
  CRect rc;
  GetClientRect(&rc);
  if (rc.IsRectEmpty()) return;
  CXTPBufferDC dc(paint.m_hDC, rc);
  DrawCommandBar(&dc, rc);
}

void CXTPCommandBar::OnSize(UINT nType, int cx, int cy) {
  CWnd::OnSize(nType, cx, cy);
  OnRecalcLayout();
}

// Handles dragging first, then hover, switching between open pop-ups and the look of a pressed
// control. During a drag nothing else may react, because the captured mouse also passes over
// controls.
void CXTPCommandBar::OnMouseMove(UINT nFlags, CPoint point) {
  if (m_bDragging) {
    CPoint pt = point;
    ClientToScreen(&pt);
    TrackDrag(pt);
    return;
  }
  // TrackMouseEvent gives a single WM_MOUSELEAVE per request. OnMouseLeave clears the flag, so the
  // next move asks again.
  if (!m_bTracking) {
    TRACKMOUSEEVENT tme{sizeof tme, TME_LEAVE, m_hWnd, 0};
    m_bTracking = ::TrackMouseEvent(&tme);
  }
  CXTPControl* c = m_pControls->HitTest(point);
  // A disabled control counts as no selection, but c itself stays set for the tool tip and for the
  // control's own mouse handling.
  int index = c && c->GetEnabled() ? c->GetIndex() : -1;
  FilterToolTip(c, nFlags, point);
  // With a pop-up open from this bar, moving onto another pop-up control opens that one.
  CXTPControl* pOpen = nullptr;
  for (int i = 0; i < GetControlCount(); ++i)
    if (GetControl(i)->GetPopuped()) pOpen = GetControl(i);
  if (pOpen && c && c != pOpen && c->GetEnabled() && c->GetType() == xtpControlPopup) {
    // The old pop-up closes before the new one opens, and the selection is set in between:
    // CXTPPopupBar::Close clears the selection of its parent bar, so selecting earlier would be
    // undone.
    static_cast<CXTPControlPopup*>(pOpen)->OnSetPopup(FALSE);
    SetSelected(index);
    static_cast<CXTPControlPopup*>(c)->OnSetPopup(TRUE);
    return;
  }
  // While a pop-up is open its control keeps the selection, even when the mouse crosses other
  // controls of the bar.
  if (!pOpen) SetSelected(index);
  // The control pressed first stays the pressed one until the button is released. Leaving it lifts
  // it and returning pushes it in again, so the user can see whether letting go will count as a
  // click.
  if (m_pPressed && c == m_pPressed && !m_pPressed->GetPressed()) {
    m_pPressed->SetPressed(TRUE);
    m_pPressed->RedrawParent();
  } else if (m_pPressed && c != m_pPressed && m_pPressed->GetPressed()) {
    m_pPressed->SetPressed(FALSE);
    m_pPressed->RedrawParent();
  }
  if (c) c->OnMouseMove(point);
  CWnd::OnMouseMove(nFlags, point);
}

// A tool bar's control under the mouse shows its tip: the tip text as the title and the
// description beneath it, as the bars' tool-tip context shows them.
void CXTPCommandBar::FilterToolTip(CXTPControl* pControl, UINT nFlags, CPoint point) {
  // The control under the mouse is registered again on each move, which passes on its current
  // rectangle and texts. The message is forwarded even when no control is hit, so the context also
  // learns that the mouse has moved off one.
  CXTPToolTipContext* pTips = m_pCommandBars ? m_pCommandBars->GetToolTipContext() : nullptr;
  if (!pTips || m_barType != xtpBarTypeNormal) return;
  if (pControl && pControl->GetID() > 0 && !pControl->GetTooltip().IsEmpty())
    pTips->AddTool(this, (UINT)pControl->GetID(), pControl->GetRect(), pControl->GetDescription(), pControl->GetTooltip());
  pTips->FilterToolTipMessage(this, WM_MOUSEMOVE, nFlags, MAKELPARAM(point.x, point.y));
}

// The selection is kept while a pop-up is open or a control is pressed; in both cases the mouse is
// expected to be outside the bar for a time.
void CXTPCommandBar::OnMouseLeave() {
  if (m_pCommandBars && m_pCommandBars->GetToolTipContext()) m_pCommandBars->GetToolTipContext()->CancelToolTips();
  m_bTracking = FALSE;
  BOOL open = FALSE;
  for (int i = 0; i < GetControlCount(); ++i) open |= GetControl(i)->GetPopuped();
  if (!open && !m_pPressed) SetSelected(-1);
  CWnd::OnMouseLeave();
}

void CXTPCommandBar::OnLButtonDown(UINT nFlags, CPoint point) {
  // The gripper is tested before the controls, and a bar that can neither dock nor float cannot be
  // dragged by it.
  if (GetGripperRect().PtInRect(point) && (m_dwFlags & (xtpFlagAlignAny | xtpFlagFloating))) {
    CPoint pt = point;
    ClientToScreen(&pt);
    BeginDrag(pt);
    return;
  }
  CXTPControl* c = m_pControls->HitTest(point);
  if (!c || !c->GetEnabled()) {
    CWnd::OnLButtonDown(nFlags, point);
    return;
  }
  SetSelected(c->GetIndex());
  // The right part of a split button, kDropDownWidth wide, opens the pop-up instead of pressing
  // the button. If that width were 12, a control from 10 to 50 would drop down from x = 38 on.
  if (c->GetType() == xtpControlSplitButtonPopup && point.x >= c->GetRect().right - CXTPControlPopup::kDropDownWidth) {
    static_cast<CXTPControlPopup*>(c)->OnDropDown();
    return;
  }
  // Controls that open a pop-up act at once and take no capture, so the mouse can go on into the
  // pop-up window.
  if (c->GetType() == xtpControlPopup || c->GetType() == xtpControlButtonPopup) {
    c->OnClick(FALSE, point);
    return;
  }
  // The capture brings the release to this bar even if the mouse has left it; OnLButtonUp then
  // finds the control in m_pPressed.
  m_pPressed = c;
  SetCapture();
  c->OnClick(FALSE, point);
}

void CXTPCommandBar::OnLButtonUp(UINT nFlags, CPoint point) {
  if (m_bDragging) {
    CPoint pt = point;
    ClientToScreen(&pt);
    EndDrag(pt, TRUE);
    return;
  }
  if (m_pPressed) {
    CXTPControl* p = m_pPressed;
    // Must be cleared before the capture is released. ReleaseCapture sends WM_CAPTURECHANGED at
    // once, and OnCaptureChanged would take a control still noted here for a cancelled press and
    // lift it.
    m_pPressed = nullptr;
    if (GetCapture() == this) ReleaseCapture();
    // The control is pressed just when the button was released over it, and its own OnLButtonUp
    // can go by that state. Nothing after that call touches the control, whose command may have
    // changed the bar.
    p->SetPressed(p->GetRect().PtInRect(point));
    p->OnLButtonUp(point);
    return;
  }
  CWnd::OnLButtonUp(nFlags, point);
}

// A double click on the gripper floats a docked bar; on a control it is a second press.
void CXTPCommandBar::OnLButtonDblClk(UINT nFlags, CPoint point) {
  if (GetGripperRect().PtInRect(point)) {
    if (m_pCommandBars && (m_dwFlags & xtpFlagFloating) && m_pDockBar && IsKindOf(RUNTIME_CLASS(CXTPToolBar))) {
      CRect r;
      GetWindowRect(&r);
      // The frame opens 20 pixels below the docked place, so it does not cover the spot the bar
      // has just left.
      m_pCommandBars->FloatCommandBar(static_cast<CXTPToolBar*>(this), r.TopLeft() + CPoint(0, 20));
    }
    return;
  }
  // Windows sends the second of two quick clicks as a double click, so without this a button
  // clicked fast would miss every other press.
  OnLButtonDown(nFlags, point);
}

// The bars of the frame with their visibility, to switch one on or off.
void CXTPCommandBar::OnRButtonDown(UINT nFlags, CPoint point) {
  // The menu is offered when the manager allows customizing. Bars without a title are left out
  // since they would give an empty line, as are those marked as not customizable.
  if (!m_pCommandBars || m_barType == xtpBarTypePopup || !m_pCommandBars->IsCustomizable()) {
    CWnd::OnRButtonDown(nFlags, point);
    return;
  }
  CMenu menu;
  menu.CreatePopupMenu();
  for (int i = 0; i < m_pCommandBars->GetCount(); ++i) {
    CXTPToolBar* b = m_pCommandBars->GetAt(i);
    if (b->GetTitle().IsEmpty() || !b->IsCustomizable()) continue;
    // Menu ids are the bar's index plus one, because TrackPopupMenu returns 0 with TPM_RETURNCMD
    // when nothing was chosen.
    menu.AppendMenu(MF_STRING | (b->IsVisible() ? MF_CHECKED : 0), 1 + i, b->GetTitle());
  }
  if (menu.GetMenuItemCount() == 0) return;
  CPoint pt = point;
  ClientToScreen(&pt);
  int chosen = (int)::TrackPopupMenu(menu.m_hMenu, TPM_RETURNCMD | TPM_RIGHTBUTTON, pt.x, pt.y, 0, m_hWnd, nullptr);
  // The menu runs its own message loop, during which bars can go away, so the manager and the
  // index are tested again.
  if (chosen > 0 && m_pCommandBars && chosen - 1 < m_pCommandBars->GetCount()) {
    CXTPToolBar* b = m_pCommandBars->GetAt(chosen - 1);
    b->SetVisible(!b->IsVisible());
  }
}

// Called when another window takes the capture: a drag ends without moving the bar, and a pressed
// control is lifted without a click.
void CXTPCommandBar::OnCaptureChanged(CWnd* pWnd) {
  if (m_bDragging && pWnd != this) EndDrag(CPoint(0, 0), FALSE);
  if (m_pPressed && pWnd != this) {
    m_pPressed->SetPressed(FALSE);
    m_pPressed->RedrawParent();
    m_pPressed = nullptr;
  }
  CWnd::OnCaptureChanged(pWnd);
}

LRESULT CXTPCommandBar::OnIdleUpdateCmdUI(WPARAM, LPARAM) {
  if (IsVisible()) OnUpdateCmdUI();
  return 0;
}

// ---------------------------------------------------------------------------------------
// Dragging by the gripper: the bar's future place is shown as a frame on the screen.

void CXTPCommandBar::BeginDrag(CPoint ptScreen) {
  // Limited to tool bars because EndDrag casts the bar to CXTPToolBar. A non-null manager is also
  // assured here, and TrackDrag relies on that.
  if (!m_pCommandBars || !IsKindOf(RUNTIME_CLASS(CXTPToolBar))) return;
  CRect r;
  GetWindowRect(&r);
  m_bDragging = TRUE;
  m_ptDragStart = ptScreen;
  // The distance from the bar's corner to the mouse is kept, so the frame and the dropped bar stay
  // under the same point of the gripper.
  m_ptGrab = ptScreen - r.TopLeft();
  m_rcDragLast.SetRectEmpty();
  SetCapture();
}

namespace {

// DrawDragRect inverts screen pixels, so drawing the same rectangle twice removes it. The last
// rectangle therefore has to be remembered exactly: moving passes it along to be undone, and
// erasing draws it against a frame of no thickness.
void DragFrame(CRect& last, const CRect& rc, BOOL erase) {
  HDC hdc = ::GetDC(nullptr);
  if (!hdc) return;
  CDC* pDC = CDC::FromHandle(hdc);
  CSize thick(2, 2), none(0, 0);
  if (erase) {
    if (!last.IsRectEmpty()) pDC->DrawDragRect(&last, none, &last, thick);
    last.SetRectEmpty();
  } else {
    pDC->DrawDragRect(&rc, thick, last.IsRectEmpty() ? nullptr : &last, thick);
    last = rc;
  }
  ::ReleaseDC(nullptr, hdc);
}

}  // namespace

void CXTPCommandBar::TrackDrag(CPoint ptScreen) {
  // Moves of less than 4 pixels in both directions count as a click on the gripper and show no
  // frame.
  if (abs(ptScreen.x - m_ptDragStart.x) < 4 && abs(ptScreen.y - m_ptDragStart.y) < 4) return;
  XTPBarPosition pos = m_pCommandBars->DockTestPosition(this, ptScreen);
  BOOL vertical = pos == xtpBarLeft || pos == xtpBarRight;
  // The frame takes the shape the bar would have at the tested place, upright along the left and
  // right edges.
  CSize size = CalcDockingLayout(0, vertical);
  CRect rc(CPoint(ptScreen - m_ptGrab), size);
  // A floating bar also has a caption and borders, so the outer frame's rectangle is shown.
  if (pos == xtpBarFloating) rc = CXTPFloatingFrame::CalcFrameRect(rc.TopLeft(), CalcDockingLayout(0, FALSE));
  DragFrame(m_rcDragLast, rc, FALSE);
}

void CXTPCommandBar::EndDrag(CPoint ptScreen, BOOL bApply) {
  // Cleared first, since releasing the capture below calls OnCaptureChanged, which would otherwise
  // end the drag a second time. The frame is erased on each way out, including a cancelled drag.
  m_bDragging = FALSE;
  CRect last = m_rcDragLast;
  DragFrame(m_rcDragLast, last, TRUE);
  if (GetCapture() == this) ReleaseCapture();
  if (!bApply || !m_pCommandBars) return;
  if (abs(ptScreen.x - m_ptDragStart.x) < 4 && abs(ptScreen.y - m_ptDragStart.y) < 4) return;
  auto* self = static_cast<CXTPToolBar*>(this);
  XTPBarPosition pos = m_pCommandBars->DockTestPosition(this, ptScreen);
  if (pos == xtpBarFloating) {
    m_pCommandBars->FloatCommandBar(self, ptScreen - m_ptGrab);
    return;
  }
  CXTPDockBar* pDock = m_pCommandBars->GetDockBar(pos);
  if (!pDock) return;
  CPoint pt = ptScreen;
  // RowFromPoint expects coordinates of the frame's client area, while the offset below is worked
  // out in screen coordinates.
  pDock->GetParent()->ScreenToClient(&pt);
  int row = pDock->RowFromPoint(pt);
  CRect dr;
  pDock->GetWindowRect(&dr);
  // The offset is where the bar's own edge would fall, not where the mouse is: dropped at x = 300,
  // grabbed 5 from the left, with the dock bar starting at 100, it is 195. A negative result
  // becomes 0.
  int offset = pDock->IsVertical() ? ptScreen.y - m_ptGrab.y - dr.top : ptScreen.x - m_ptGrab.x - dr.left;
  m_pCommandBars->DockCommandBar(self, pos, row, std::max(0, offset));
}

// ---------------------------------------------------------------------------------------
// CXTPToolBar.

IMPLEMENT_DYNCREATE(CXTPToolBar, CXTPCommandBar)

BEGIN_MESSAGE_MAP(CXTPToolBar, CXTPCommandBar)
END_MESSAGE_MAP()

CXTPToolBar::CXTPToolBar() = default;
CXTPToolBar::~CXTPToolBar() = default;

// The TOOLBAR resource: version 1, image width and height, the count, then the command of
// each button (0 begins a group).
BOOL CXTPToolBar::LoadToolBar(UINT nIDResource, BOOL bLoadIcons) {
  // The bar id is set before the resource is looked up, so it also holds when the function returns
  // FALSE.
  m_nBarID = nIDResource;
  LPCSTR name = MAKEINTRESOURCE(nIDResource);
  HINSTANCE hInst = AfxFindResourceHandle(name, RT_TOOLBAR);
  HRSRC hRes = ::FindResource(hInst, name, RT_TOOLBAR);
  if (!hRes) return FALSE;
  DWORD size = ::SizeofResource(hInst, hRes);
  HGLOBAL hData = ::LoadResource(hInst, hRes);
  const WORD* p = hData ? static_cast<const WORD*>(::LockResource(hData)) : nullptr;
  // The tests run from left to right, so the header words are read after the size is known to
  // cover them. The header is four words, 8 bytes, and each entry takes 2 more: three entries need
  // 14 bytes.
  if (!p || size < 8 || p[0] != 1 || p[3] > 1024 || size < 8u + 2u * p[3]) return FALSE;
  int cx = p[1], cy = p[2], count = p[3];
  CArray<UINT, UINT> commands;
  for (int i = 0; i < count; ++i) commands.Add(p[4 + i]);
  SetButtons(commands.GetData(), count);
  // The site may give the bar controls of its own.
  if (m_pCommandBars)
    if (CXTPControls* pGiven = m_pCommandBars->GetSiteControls(this); pGiven && pGiven != m_pControls)
      m_pControls->Copy(pGiven, TRUE);
  if (bLoadIcons && cx > 0 && cy > 0) {
    // The bitmap holds no picture for a separator, so zeros are left out to keep commands and
    // pictures in step: 101, 0, 102 gives 101 for the first picture and 102 for the second.
    CArray<UINT, UINT> withImages;
    for (int i = 0; i < count; ++i)
      if (commands[i]) withImages.Add(commands[i]);
    if (m_pCommandBars)
      m_pCommandBars->GetImageManager()->SetIcons(nIDResource, withImages.GetData(), (int)withImages.GetSize(),
                                                   CSize(cx, cy));
  }
  return TRUE;
}

// Replaces all controls of the bar. A zero is remembered and marks the next control as the start
// of a group, so several zeros in a row give one separator and a trailing zero none.
BOOL CXTPToolBar::SetButtons(const UINT* pButtons, int nCount) {
  m_pControls->RemoveAll();
  BOOL group = FALSE;
  for (int i = 0; i < nCount; ++i) {
    if (!pButtons[i]) {
      group = TRUE;
      continue;
    }
    // The site may make the control itself, or choose its type.
    XTP_CONTROL_CREATE create{this, pButtons[i], xtpControlButton, nullptr};
    CXTPControl* c = nullptr;
    // The site answers with a nonzero result and a control to supply its own. Otherwise the type
    // in the structure decides, which the site may have changed from the plain button it was
    // given. The message is sent, not posted, so a local structure can be passed.
    if (m_pCommandBars && m_pCommandBars->NotifySite(XTPWM_CONTROL_CREATE, 0, reinterpret_cast<LPARAM>(&create)) &&
        create.pControl)
      c = m_pControls->Add(create.pControl, (int)pButtons[i]);
    else
      c = m_pControls->Add(create.controlType, (int)pButtons[i]);
    // The command's string: its description, then after a line break its tip (a string
    // without a break is the tip alone).
    CString prompt;
    if (prompt.LoadString(pButtons[i])) {
      const int br = prompt.Find('\n');
      if (br >= 0) c->SetDescription(prompt.Left(br));
      c->SetTooltip(br >= 0 ? prompt.Mid(br + 1) : prompt);
    }
    if (group) c->SetBeginGroup(TRUE);
    group = FALSE;
  }
  DelayLayout();
  return TRUE;
}

BOOL CXTPToolBar::SetVisible(BOOL bVisible) { return CXTPCommandBar::SetVisible(bVisible); }

// ---------------------------------------------------------------------------------------
// CXTPMenuBar.

IMPLEMENT_DYNCREATE(CXTPMenuBar, CXTPToolBar)

CXTPMenuBar::CXTPMenuBar() : m_nMenuID(0) {
  // These members belong to the base class and so cannot stand in the initializer list. The
  // stretched flag makes the bar as long as its dock bar and gives it a row of its own when it is
  // docked.
  m_barType = xtpBarTypeMenuBar;
  m_nBarID = XTP_IDR_MENUBAR;
  m_dwFlags |= xtpFlagStretched;
}

CXTPMenuBar::~CXTPMenuBar() = default;

BOOL CXTPMenuBar::LoadMenuBar(UINT nIDResource) {
  CMenu menu;
  if (!menu.LoadMenu(nIDResource)) return FALSE;
  BOOL ok = LoadMenu(&menu);
  menu.DestroyMenu();
  // The id is noted on success, so after a failed load it still names the menu that was loaded
  // before.
  if (ok) m_nMenuID = nIDResource;
  return ok;
}

// Turns the top level of a menu into controls: each submenu becomes a pop-up control, each plain
// item a button. Returns FALSE before touching the old controls if there is no menu.
BOOL CXTPMenuBar::LoadMenu(CMenu* pMenu) {
  if (!pMenu || !pMenu->m_hMenu) return FALSE;
  m_pControls->RemoveAll();
  int n = (int)pMenu->GetMenuItemCount();
  for (int i = 0; i < n; ++i) {
    CString text;
    pMenu->GetMenuString(i, text, MF_BYPOSITION);
    UINT state = ::GetMenuState(pMenu->m_hMenu, i, MF_BYPOSITION);
    CMenu* pSub = pMenu->GetSubMenu(i);
    // A pop-up's state carries its item count in the high byte, not flags.
    if (pSub != nullptr) state &= 0xFF;
    if (state & MF_SEPARATOR) continue;
    CXTPControl* c;
    if (pSub != nullptr) {
      auto* pPopup = CXTPControlPopup::CreateControlPopup(xtpControlPopup);
      // The id 0 keeps OnUpdateCmdUI from routing the pop-up as a command.
      m_pControls->Add(pPopup, 0);
      pPopup->SetCommandBar(pSub);
      c = pPopup;
    } else {
      c = m_pControls->Add(xtpControlButton, (int)pMenu->GetMenuItemID(i));
    }
    c->SetCaption(text);
    c->SetStyle(xtpButtonCaption);
    if (state & (MF_GRAYED | MF_DISABLED)) c->SetEnabled(FALSE);
  }
  // The frame shows the bar instead of its own menu.
  if (CFrameWnd* pSite = GetSite(); pSite && pSite->m_hWnd && ::GetMenu(pSite->m_hWnd))
    ::SetMenu(pSite->m_hWnd, nullptr);
  DelayLayout();
  return TRUE;
}

// ---------------------------------------------------------------------------------------
// CXTPPopupBar.

IMPLEMENT_DYNCREATE(CXTPPopupBar, CXTPCommandBar)

BEGIN_MESSAGE_MAP(CXTPPopupBar, CXTPCommandBar)
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONDBLCLK()
  ON_WM_LBUTTONUP()
  ON_WM_MOUSEMOVE()
  ON_WM_MOUSEACTIVATE()
END_MESSAGE_MAP()

CXTPPopupBar::CXTPPopupBar() : m_pControlPopup(nullptr), m_pChild(nullptr), m_pParentPopup(nullptr) {
  // Starts hidden, without a gripper or docking flags, so the base class neither drags nor docks
  // it; Popup makes it visible.
  m_barType = xtpBarTypePopup;
  m_barPosition = xtpBarPopup;
  m_bGripper = FALSE;
  m_dwFlags = 0;
  m_bVisible = FALSE;
}

// Undoes the links in both directions, so neither a child, a parent pop-up nor the manager keeps a
// pointer to this bar. For the tracked root, OnPopupClosed also removes the mouse hook.
CXTPPopupBar::~CXTPPopupBar() {
  if (m_pChild) m_pChild->m_pParentPopup = nullptr;
  if (m_pParentPopup && m_pParentPopup->m_pChild == this) m_pParentPopup->m_pChild = nullptr;
  if (m_pCommandBars && m_pCommandBars->GetTrackingPopup() == this) m_pCommandBars->OnPopupClosed(this);
}

// The bar has no window yet; Popup creates it on first use. The manager gets the pointer but does
// not list the bar, so the caller has to see to its deletion.
CXTPPopupBar* PASCAL CXTPPopupBar::CreatePopupBar(CXTPCommandBars* pCommandBars) {
  auto* p = new CXTPPopupBar;
  p->m_pCommandBars = pCommandBars;
  return p;
}

// Climbs from each pop-up to the bar holding the control that opened it, until that bar is not a
// pop-up. A pop-up opened without a control, as a context menu is, has no such bar and gives null.
CXTPCommandBar* CXTPPopupBar::GetRootParent() const {
  const CXTPPopupBar* p = this;
  while (p->m_pControlPopup && p->m_pControlPopup->GetParent()) {
    CXTPCommandBar* parent = p->m_pControlPopup->GetParent();
    auto* popup = DYNAMIC_DOWNCAST(CXTPPopupBar, parent);
    if (!popup) return parent;
    p = popup;
  }
  return nullptr;
}

// Ignores both arguments, as a pop-up is a column whose width is that of its widest control, at
// least 120. With borders of 2, three rows of 22, one separator of 3 and a widest control of 90,
// the result is 124 by 73.
CSize CXTPPopupBar::CalcDockingLayout(int, BOOL) {
  CXTPPaintManager* pm = GetPaintManager();
  MeasureDC dc;
  CRect borders = pm->GetCommandBarBorders(this);
  int width = 120, height = borders.top;
  BOOL first = TRUE;
  for (int i = 0; i < GetControlCount(); ++i) {
    CXTPControl* c = GetControl(i);
    if (!c->IsVisible()) continue;
    if (c->GetBeginGroup() && !first) height += pm->DrawCommandBarSeparator(nullptr, this, c, FALSE).cy;
    first = FALSE;
    CSize size = c->GetSize(dc.Get());
    width = std::max<int>(width, size.cx);
    height += size.cy;
  }
  height += borders.bottom;
  // Here first is still TRUE, so no control was visible; 4 pixels between the borders keep the
  // window from vanishing.
  if (first) height = borders.top + borders.bottom + 4;
  return CSize(width + borders.left + borders.right, height);
}

BOOL CXTPPopupBar::Popup(int x, int y, LPCRECT rcExclude) {
  CFrameWnd* pSite = GetSite();
  // The window is created once and afterwards just hidden by Close, so later calls reuse it.
  if (!m_hWnd) {
    if (!CreateEx(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, PopupClass(), "", WS_POPUP | WS_CLIPCHILDREN,
                  CRect(0, 0, 0, 0), pSite, 0))
      return FALSE;
  }
  // Command states come before measuring, since an update handler may change a caption and with it
  // the width.
  OnUpdateCmdUI();
  CSize size = CalcDockingLayout(0, TRUE);
  CRect screen(::GetSystemMetrics(SM_XVIRTUALSCREEN), ::GetSystemMetrics(SM_YVIRTUALSCREEN), 0, 0);
  screen.right = screen.left + ::GetSystemMetrics(SM_CXVIRTUALSCREEN);
  screen.bottom = screen.top + ::GetSystemMetrics(SM_CYVIRTUALSCREEN);
  // A submenu opens beside its parent, a drop-down below its control. This decides which side it
  // turns to when the screen is too small.
  BOOL side = m_pControlPopup && m_pControlPopup->GetParent() &&
              m_pControlPopup->GetParent()->GetType() == xtpBarTypePopup;
  // A submenu of width 200 asked for at 1850 on a screen ending at 1920 goes left of the excluded
  // rectangle: if that begins at 1650, x becomes 1450. Without a rectangle it is pushed back to
  // 1720. A drop-down that is too low moves above its control in the same way.
  if (x + size.cx > screen.right) x = side && rcExclude ? rcExclude->left - size.cx : screen.right - size.cx;
  if (y + size.cy > screen.bottom) y = !side && rcExclude ? rcExclude->top - size.cy : screen.bottom - size.cy;
  // The left and top edges are applied last, so a pop-up larger than the screen shows its
  // beginning.
  x = std::max<int>(x, screen.left);
  y = std::max<int>(y, screen.top);
  m_nSelected = -1;
  m_bVisible = TRUE;
  SetWindowPos(&CWnd::wndTopMost, x, y, size.cx, size.cy, SWP_NOACTIVATE | SWP_SHOWWINDOW);
  OnRecalcLayout();
  auto* parentPopup = m_pControlPopup ? DYNAMIC_DOWNCAST(CXTPPopupBar, m_pControlPopup->GetParent()) : nullptr;
  // A nested pop-up hangs on its parent, which shows one child at a time, and so a sibling still
  // open is closed first. A root pop-up is reported to the manager instead, which tracks it and
  // sets the mouse hook.
  if (parentPopup) {
    if (parentPopup->m_pChild && parentPopup->m_pChild != this) parentPopup->m_pChild->Close();
    parentPopup->m_pChild = this;
    m_pParentPopup = parentPopup;
  } else if (m_pCommandBars) {
    m_pCommandBars->OnPopupOpened(this);
  }
  return TRUE;
}

// Closes children before the pop-up itself, then resets its controls and the control that opened
// it. The window is hidden, not destroyed.
void CXTPPopupBar::Close() {
  if (m_pChild) m_pChild->Close();
  m_bVisible = FALSE;
  SetSelected(-1);
  for (int i = 0; i < GetControlCount(); ++i) {
    CXTPControl* c = GetControl(i);
    c->m_bPressed = FALSE;
    c->m_bPopuped = FALSE;
  }
  if (m_hWnd) ShowWindow(SW_HIDE);
  if (m_pControlPopup) {
    m_pControlPopup->m_bPopuped = FALSE;
    if (CXTPCommandBar* parent = m_pControlPopup->GetParent()) {
      // A parent that is itself a pop-up keeps its row selected, so the keys go on from there
      // after a submenu closes.
      if (parent->GetType() != xtpBarTypePopup) parent->SetSelected(-1);
      m_pControlPopup->RedrawParent();
    }
  }
  // The root alone reports to the manager, whose tracking ends with it. The branch uses the link
  // to the parent pop-up, so that link must still be in place here.
  if (m_pParentPopup) {
    if (m_pParentPopup->m_pChild == this) m_pParentPopup->m_pChild = nullptr;
    m_pParentPopup = nullptr;
  } else if (m_pCommandBars) {
    m_pCommandBars->OnPopupClosed(this);
  }
}

void CXTPPopupBar::OnMouseMove(UINT, CPoint point) {
  CXTPControl* c = m_pControls->HitTest(point);
  // Over a border or a separator nothing changes, so a submenu stays open while the mouse crosses
  // the gap.
  if (!c) return;
  SetSelected(c->GetIndex());
  if (c->GetType() == xtpControlPopup && c->GetEnabled()) {
    static_cast<CXTPControlPopup*>(c)->OnSetPopup(TRUE);
  } else if (m_pChild) {
    m_pChild->Close();
  }
}

// Pressing just opens submenus. Commands run on release, in OnLButtonUp, so a press can be dragged
// to another row before it counts.
void CXTPPopupBar::OnLButtonDown(UINT, CPoint point) {
  CXTPControl* c = m_pControls->HitTest(point);
  if (c && c->GetType() == xtpControlPopup && c->GetEnabled()) static_cast<CXTPControlPopup*>(c)->OnSetPopup(TRUE);
}

void CXTPPopupBar::OnLButtonDblClk(UINT nFlags, CPoint point) { OnLButtonDown(nFlags, point); }

void CXTPPopupBar::OnLButtonUp(UINT, CPoint point) {
  CXTPControl* c = m_pControls->HitTest(point);
  if (!c || !c->GetEnabled() || c->GetType() == xtpControlPopup) return;
  c->OnLButtonUp(point);
}

// Clicking a row leaves the frame active with its focus, and the mouse message is still delivered
// to the pop-up.
int CXTPPopupBar::OnMouseActivate(CWnd*, UINT, UINT) { return MA_NOACTIVATE; }

#endif  // TOOLKITPRO_FRAME_PARTS
