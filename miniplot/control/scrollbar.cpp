// The chart's own scroll bar: flat arrow buttons, a translucent thumb with a grip at each
// end, painted off screen; the thumb and the grips are dragged here, the arrows and the
// track by the standard control underneath.
#include <algorithm>

#include "miniplot/control.h"

namespace miniplot {

// ---- The off-screen DC ---------------------------------------------------------------------

CTempDC::CTempDC(CDC* pDC, const CRect& rect, COLORREF clrFill) : m_rect(rect), m_pDC(pDC) {
  // The early returns below come before m_bValid is set, so the destructor then copies nothing
  // back.
  if (!pDC || !pDC->GetSafeHdc()) return;
  // An empty rectangle stands for whatever area the target DC is currently clipped to.
  if (m_rect.IsRectEmpty()) pDC->GetClipBox(&m_rect);
  if (m_rect.IsRectEmpty() || !CreateCompatibleDC(pDC)) return;
  if (!m_bitmap.CreateCompatibleBitmap(pDC, m_rect.Width(), m_rect.Height())) {
    DeleteDC();
    return;
  }
  SetMapMode(pDC->GetMapMode());
  // The previous bitmap is kept because m_bitmap cannot be deleted while it is still selected into
  // a DC.
  m_hOldBitmap = static_cast<HBITMAP>(::SelectObject(m_hDC, m_bitmap.GetSafeHandle()));
  // A fill colour of -1 leaves the new bitmap unpainted.
  if (clrFill != static_cast<COLORREF>(-1)) FillSolidRect(0, 0, m_rect.Width(), m_rect.Height(), clrFill);
  m_bValid = TRUE;
}

CTempDC::~CTempDC() {
  if (m_bValid) {
    // Drawing reaches the target only here, so the object must be destroyed while m_pDC is still
    // alive.
    m_pDC->BitBlt(m_rect.left, m_rect.top, m_rect.Width(), m_rect.Height(), this, 0, 0, SRCCOPY);
    ::SelectObject(m_hDC, m_hOldBitmap);
  }
  m_bitmap.DeleteObject();
  if (m_hDC) DeleteDC();
}

// ---- The bar ----------------------------------------------------------------------------------

IMPLEMENT_DYNCREATE(CCustomScrollBar, CScrollBar)

BEGIN_MESSAGE_MAP(CCustomScrollBar, CScrollBar)
  ON_WM_ERASEBKGND()
  ON_WM_PAINT()
  ON_MESSAGE(SBM_SETSCROLLINFO, &CCustomScrollBar::OnSetScrollInfo)
  ON_MESSAGE(SBM_GETSCROLLINFO, &CCustomScrollBar::OnGetScrollInfo)
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONDBLCLK()
  ON_WM_MOUSEMOVE()
  ON_WM_LBUTTONUP()
END_MESSAGE_MAP()

CCustomScrollBar::Layout CCustomScrollBar::Geometry(const CRect& rc, int a, int nMin, int nMax, UINT nPage, int nPos) {
  Layout out;
  out.rcLeft = CRect(rc.left, rc.top, rc.left + a, rc.bottom);
  out.rcRight = CRect(rc.right - a, rc.top, rc.right, rc.bottom);
  out.rcTrack = CRect(rc.left + a, rc.top, rc.right - a, rc.bottom);
  const int L = out.rcTrack.Width();
  // With a track from 17 to 217, range 0 to 100 and page 20, the thumb length is 40. Position 50
  // puts its left edge at 17 + 100 = 117 and its right edge at 158.
  const double span = static_cast<double>(nMax) - nMin;
  double ratio = 1;
  if (nMax != nMin) ratio = nPos == 0 ? 0 : nPos / span;
  int c = L;
  if (nPage != 0) c = nMax == nMin ? static_cast<int>(static_cast<double>(L) * nPage) : static_cast<int>(nPage / span * L);
  // The thumb is at least 15 pixels long so that it can be grabbed, but on a track narrower than
  // that the track width wins.
  c = std::min(std::max(c, 15), L);
  int left = out.rcTrack.left + static_cast<int>(L * ratio + 0.5);
  int right = left + c + 1;
  // Near the end the thumb is pushed back as a whole and keeps its length: in the example above
  // position 90 gives 197 to 238, which becomes 176 to 217.
  if (right > out.rcTrack.right) {
    left -= right - out.rcTrack.right;
    right = out.rcTrack.right;
  }
  out.rcThumb = CRect(left, rc.top, right, rc.bottom);
  return out;
}

CCustomScrollBar::Layout CCustomScrollBar::CurrentLayout() {
  CRect rc;
  GetClientRect(&rc);
  SCROLLINFO si{};
  si.cbSize = sizeof si;
  si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
  // The standard control's values; while the thumb is dragged it shows the tracked position.
  ::SendMessage(m_hWnd, SBM_GETSCROLLINFO, 0, reinterpret_cast<LPARAM>(&si));
  // A tracked position of -1 means that no thumb drag is running.
  const int pos = m_nTrackPos != -1 ? m_nTrackPos : si.nPos;
  return Geometry(rc, ::GetSystemMetrics(SM_CXHSCROLL), si.nMin, si.nMax, si.nPage, pos);
}

int CCustomScrollBar::HitTest(CPoint point) {
  CRect rc;
  GetClientRect(&rc);
  const int a = ::GetSystemMetrics(SM_CXHSCROLL);
  if (point.x <= rc.left + a) return PART_LEFT_ARROW;
  if (point.x >= rc.right - a) return PART_RIGHT_ARROW;
  // The grips lie inside the thumb, so they must be tested before it. Their rectangles are those
  // of the last paint, while the thumb is worked out afresh.
  if (m_rcLeftGrip.PtInRect(point)) return PART_LEFT_GRIP;
  if (m_rcRightGrip.PtInRect(point)) return PART_RIGHT_GRIP;
  if (CurrentLayout().rcThumb.PtInRect(point)) return PART_THUMB;
  return PART_TRACK;
}

COLORREF CCustomScrollBar::FaceColor() {
  if (auto* pChart = dynamic_cast<CChartControl*>(GetParent())) return pChart->GetScrollFaceColor();
  return RGB(192, 192, 192);
}

BOOL CCustomScrollBar::OnEraseBkgnd(CDC*) { return FALSE; }

void CCustomScrollBar::OnPaint() {
  CPaintDC paint(this);
  CRect rc;
  GetClientRect(&rc);
  const COLORREF face = FaceColor();
  const Layout lay = CurrentLayout();
  {
    CTempDC dc(&paint, rc, face);
    if (!dc.m_bValid) return;
    dc.FillSolidRect(&lay.rcTrack, face);
    const COLORREF light = ::GetSysColor(COLOR_BTNHIGHLIGHT), dark = ::GetSysColor(COLOR_3DDKSHADOW);
    const COLORREF ink = ::GetSysColor(COLOR_BTNTEXT);
    for (int part : {PART_LEFT_ARROW, PART_RIGHT_ARROW}) {
      const CRect& r = part == PART_LEFT_ARROW ? lay.rcLeft : lay.rcRight;
      dc.FillSolidRect(&r, face);
      if (m_nPressed == part) dc.Draw3dRect(&r, dark, light);
      else dc.Draw3dRect(&r, light, dark);
      const int cx = r.left + r.Width() / 2, mid = r.top + r.Height() / 2;
      for (int i = 0; i < 4; ++i) {
        // Four columns, 1, 3, 5 and 7 pixels high, form the triangle. The left arrow grows
        // rightwards from its tip, the right arrow leftwards.
        const int x = part == PART_LEFT_ARROW ? cx - 3 + i : cx + 1 - i;
        dc.FillSolidRect(x, mid - i, 1, 2 * i + 1, ink);
      }
    }
    // The thumb darkens the track; its grips are solid.
    const CRect& t = lay.rcThumb;
    CDC shade;
    CBitmap dot;
    if (t.Width() > 0 && t.Height() > 0 && shade.CreateCompatibleDC(&dc) &&
        dot.CreateCompatibleBitmap(&dc, t.Width(), t.Height())) {
      CBitmap* pOld = shade.SelectObject(&dot);
      // The thumb colour goes into a bitmap of the thumb's own size, which is then blended without
      // scaling at one constant alpha, so the track shows through.
      shade.FillSolidRect(0, 0, t.Width(), t.Height(), kThumbColor);
      BLENDFUNCTION blend{AC_SRC_OVER, 0, kThumbAlpha, 0};
      dc.AlphaBlend(t.left, t.top, t.Width(), t.Height(), &shade, 0, 0, t.Width(), t.Height(), blend);
      shade.SelectObject(pOld);
    }
    // The grips are stored as members because HitTest and OnMouseMove need them between paints.
    m_rcLeftGrip = CRect(t.left, t.top + 1, t.left + kGripWidth, t.bottom - 1);
    m_rcRightGrip = CRect(t.right - kGripWidth, t.top + 1, t.right, t.bottom - 1);
    for (const CRect* g : {&m_rcLeftGrip, &m_rcRightGrip}) {
      dc.FillSolidRect(g, kGripColor);
      dc.Draw3dRect(g, RGB(255, 255, 255), RGB(255, 255, 255));
    }
  }
}

LRESULT CCustomScrollBar::OnSetScrollInfo(WPARAM wParam, LPARAM) {
  // The standard control stores the new values first, so the repaint reads them through
  // CurrentLayout. A nonzero wParam is the caller's request to redraw.
  const LRESULT result = Default();
  if (wParam) InvalidateRect(nullptr, FALSE);
  return result;
}

LRESULT CCustomScrollBar::OnGetScrollInfo(WPARAM, LPARAM lParam) {
  const LRESULT result = Default();
  auto* si = reinterpret_cast<SCROLLINFO*>(lParam);
  // A thumb drag never reaches the standard control, so its own track position is replaced by the
  // one kept here.
  if (result && si && (si->fMask & SIF_TRACKPOS) && m_nTrackPos != -1) si->nTrackPos = m_nTrackPos;
  return result;
}

void CCustomScrollBar::PaintPart(int nPart) {
  const Layout lay = CurrentLayout();
  CRect r = nPart == PART_LEFT_ARROW ? lay.rcLeft : nPart == PART_RIGHT_ARROW ? lay.rcRight : lay.rcTrack;
  InvalidateRect(&r, FALSE);
  // Painting at once shows the pressed look before Default takes over the mouse in OnLButtonDown.
  UpdateWindow();
}

void CCustomScrollBar::OnLButtonDown(UINT, CPoint point) {
  m_nPressed = HitTest(point);
  if (m_nPressed == PART_THUMB || m_nPressed == PART_LEFT_GRIP || m_nPressed == PART_RIGHT_GRIP) {
    // Capture keeps the moves coming when the pointer leaves the bar, and OnMouseMove takes its
    // absence as the end of the drag.
    SetCapture();
    m_nDragX = point.x;
    m_nDragY = point.y;
    SCROLLINFO si{};
    si.cbSize = sizeof si;
    si.fMask = SIF_PAGE | SIF_POS;
    ::SendMessage(m_hWnd, SBM_GETSCROLLINFO, 0, reinterpret_cast<LPARAM>(&si));
    if (m_nPressed == PART_THUMB) {
      // m_nDragValue is the value at the start of the drag: the position for the thumb, the page
      // size for a grip.
      m_nDragValue = si.nPos;
      m_nTrackPos = si.nPos;
    } else {
      m_nDragValue = static_cast<int>(si.nPage);
      ::SetCursor(::LoadCursor(nullptr, IDC_SIZEWE));
    }
    return;
  }
  // Arrows and track: the standard control scrolls and repeats until the release.
  PaintPart(m_nPressed);
  Default();
}

void CCustomScrollBar::OnLButtonDblClk(UINT nFlags, CPoint point) {
  // The second press of a quick pair arrives as a double click, so it is handled as a normal press
  // to let fast clicks on an arrow each count. On the thumb it starts no drag.
  if (HitTest(point) != PART_THUMB) OnLButtonDown(nFlags, point);
}

void CCustomScrollBar::OnMouseMove(UINT nFlags, CPoint point) {
  const bool dragging = ::GetCapture() == m_hWnd &&
                        (m_nPressed == PART_THUMB || m_nPressed == PART_LEFT_GRIP || m_nPressed == PART_RIGHT_GRIP);
  if (!dragging) {
    if (nFlags == 0 && (m_rcLeftGrip.PtInRect(point) || m_rcRightGrip.PtInRect(point))) {
      ::SetCursor(::LoadCursor(nullptr, IDC_SIZEWE));
    }
    Default();
    return;
  }
  // The test is for equality, so the drag also pauses while Shift, Ctrl or another mouse button is
  // down.
  if (nFlags != MK_LBUTTON) return;
  CRect rc;
  GetClientRect(&rc);
  int width = rc.Width() - 2 * ::GetSystemMetrics(SM_CXHSCROLL);
  // Two arrows that use up the whole bar would otherwise cause a division by zero below.
  if (width == 0) width = 1;
  SCROLLINFO si{};
  si.cbSize = sizeof si;
  si.fMask = SIF_RANGE;
  ::SendMessage(m_hWnd, SBM_GETSCROLLINFO, 0, reinterpret_cast<LPARAM>(&si));
  const int span = si.nMax - si.nMin;
  // The distance is taken from the start of the drag, so rounding does not add up from move to
  // move. With span 100 and width 200, 30 pixels to the right give 15. The product is formed in 64
  // bits because a large range would overflow an int.
  const int d = static_cast<int>(static_cast<long long>(span) * (point.x - m_nDragX) / width);
  CWnd* pParent = GetParent();
  if (m_nPressed == PART_THUMB) {
    // std::clamp needs its lower bound not above its upper one, which the inner max ensures for a
    // reversed range.
    const int pos = std::clamp(d + m_nDragValue, si.nMin, std::max(si.nMin, si.nMax));
    // Each position reaches the parent once.
    if (pos == m_nTrackPos) return;
    // The position is stored before the message goes out, so a parent that asks for SIF_TRACKPOS
    // in its handler gets the new value.
    m_nTrackPos = pos;
    InvalidateRect(nullptr, FALSE);
    if (pParent) {
      // The message has room for only 16 bits: position 70000 arrives as 4464, and the full value
      // has to be fetched with SIF_TRACKPOS.
      pParent->SendMessage(WM_HSCROLL, MAKEWPARAM(SB_THUMBTRACK, static_cast<WORD>(pos)),
                           reinterpret_cast<LPARAM>(m_hWnd));
    }
    return;
  }
  const bool right = m_nPressed == PART_RIGHT_GRIP;
  // Pulling either grip outwards enlarges the page, hence the opposite signs. The result stays
  // between 1 and the span, and the parent receives it as a request; nothing is changed here.
  const int page = std::clamp(right ? m_nDragValue + d : m_nDragValue - d, 1, std::max(1, span));
  if (page != m_nDragValue && pParent) pParent->SendMessage(WM_SCROLL_SLIDER, right ? 1 : 0, page);
}

void CCustomScrollBar::OnLButtonUp(UINT, CPoint) {
  Default();
  // The part is remembered before the reset, so that a released arrow can be repainted in its
  // raised state.
  const int pressed = m_nPressed;
  m_nPressed = PART_TRACK;
  if (::GetCapture() == m_hWnd) ::ReleaseCapture();
  // From here on the thumb follows the standard control's position again. If the parent has not
  // stored the dragged position there, the thumb returns to where that control has it.
  m_nTrackPos = -1;
  if (pressed == PART_LEFT_ARROW || pressed == PART_RIGHT_ARROW) PaintPart(pressed);
  else InvalidateRect(nullptr, FALSE);
}

}  // namespace miniplot
