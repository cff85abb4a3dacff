// The price overview the frame's scroll bar shows: one column strip a bar of the main chart,
// drawn as it maps its bars, squeezed and stretched as bars and values are added, and built
// anew when a change passes a third of its height.
#include <algorithm>
#include <cmath>
#include <limits>

#include "stratlab/canvas/canvas.h"
#include "stratlab/objects/stock.h"
#include "stratlab/series/basicchart.h"
#include "stratlab/shell/chartview.h"

namespace {

// Keeps a small bitmap of the main chart's prices up to date one bar at a time. DrawScrollBar
// widens the value range, reshapes the existing picture through ResizeScrollBitmap when the bar
// count or the range has changed, and then adds the new bar's strip. m_ScrollQuad[1] carries the
// last bar's point from call to call, so it must be shifted along with the picture. Strips one
// column wide wait in m_ScrollPending until FlushScrollBar draws them.
constexpr COLORREF kOverviewBack = 0xC0C0C0;
constexpr COLORREF kOverviewInk = 0x505050;

int OverviewHeight() { return ::GetSystemMetrics(SM_CYHSCROLL); }

}  // namespace

void CCanvas::CreateScrollBitmap() {
  delete m_pScrollBitmap;
  // Cleared before anything can fail, so a failed creation leaves null, which the other methods
  // test for.
  m_pScrollBitmap = nullptr;
  CClientDC screen(nullptr);
  CDC memory;
  if (!memory.CreateCompatibleDC(&screen)) return;
  auto* bitmap = new CBitmap;
  if (!bitmap->CreateCompatibleBitmap(&screen, kScrollBitmapWidth, OverviewHeight())) {
    delete bitmap;
    return;
  }
  CBitmap* old = memory.SelectObject(bitmap);
  memory.FillSolidRect(0, 0, kScrollBitmapWidth, OverviewHeight(), kOverviewBack);
  // A bitmap can be selected into only one device context at a time, so it is released here before
  // others use it.
  memory.SelectObject(old);
  m_pScrollBitmap = bitmap;
}

// The bitmap stays the canvas's own and may be null; a later create or resize deletes it, so
// callers should not keep the pointer.
CBitmap* CCanvas::GetScrollBarMetrics(int* pWidth, int* pHeight) {
  if (pWidth) *pWidth = kScrollBitmapWidth;
  if (pHeight) *pHeight = OverviewHeight();
  return m_pScrollBitmap;
}

void CCanvas::ResetPriceScale(CChartObject* pChart) {
  if (!pChart || !m_pMainStock || m_pMainStock->GetPriceChart() != pChart) return;
  // The reversed limits mean that no value has been seen: the first value becomes both low and
  // high. The bar count of 0 likewise keeps the first bar from squeezing the picture.
  m_dScrollLow = std::numeric_limits<double>::max();
  m_dScrollHigh = std::numeric_limits<double>::lowest();
  m_dScrollScale = 600.0;
  m_dScrollOffset = 0.0;
  m_nScrollBarCount = 0;
  std::fill(std::begin(m_ScrollQuad), std::end(m_ScrollQuad), POINT{0, 0});
  CreateScrollBitmap();
}

void CCanvas::ResizeScrollBitmap(int nSqueeze, int nTopRows, int nBottomRows, CDC* pDC) {
  if (!m_pScrollBitmap) return;
  const int w = kScrollBitmapWidth, h = OverviewHeight();
  CClientDC screen(nullptr);
  CDC source, target;
  if (!source.CreateCompatibleDC(&screen) || !target.CreateCompatibleDC(&screen)) return;
  auto* resized = new CBitmap;
  if (!resized->CreateCompatibleBitmap(&screen, w, h)) {
    delete resized;
    return;
  }
  CBitmap* oldSource = source.SelectObject(m_pScrollBitmap);
  CBitmap* oldTarget = target.SelectObject(resized);
  target.FillSolidRect(0, 0, w, h, kOverviewBack);
  // The old picture is squeezed towards the left, which leaves nSqueeze background columns at the
  // right for new bars. At least one column and one row remain.
  const int width = std::max(1, w - nSqueeze);
  const int height = std::max(1, h - nTopRows - nBottomRows);
  // This mode drops surplus rows and columns instead of combining their pixels, so the picture
  // keeps its plain colours.
  target.SetStretchBltMode(COLORONCOLOR);
  target.StretchBlt(0, nTopRows, width, height, &source, 0, 0, w, h, SRCCOPY);
  // The rows gained below repeat the bottom row.
  if (nBottomRows > 0) target.StretchBlt(0, nTopRows + height, width, nBottomRows, &source, 0, h - 1, w, 1, SRCCOPY);
  source.SelectObject(oldSource);
  target.SelectObject(oldTarget);
  const bool selected = pDC && pDC->GetCurrentBitmap() &&
                        pDC->GetCurrentBitmap()->GetSafeHandle() == m_pScrollBitmap->GetSafeHandle();
  delete m_pScrollBitmap;
  m_pScrollBitmap = resized;
  if (selected) pDC->SelectObject(m_pScrollBitmap);
}

// Draws with the pen and brush then selected in the waiting context. That context is held as a
// bare pointer, so the flush must come while it still exists; a second call does nothing.
void CCanvas::FlushScrollBar() {
  if (!m_pScrollPendingDC) return;
  CDC* dc = m_pScrollPendingDC;
  m_pScrollPendingDC = nullptr;
  dc->Polygon(m_ScrollPending, 4);
}

void CCanvas::DrawScrollBar(int nCount, int nIndex, double dValue, int bContinue, CDC* pDC) {
  const int mode = m_pFrame ? m_pFrame->GetChartMode() : 0;
  if ((mode != 0 && mode != 1) || nCount <= 0) return;
  const int H = OverviewHeight();
  const int x = static_cast<int>(std::trunc(600.0 / nCount * nIndex));
  auto rowOf = [&](double v) {
    // A range of a single value would divide by zero, so it takes the bottom row.
    if (m_dScrollHigh == m_dScrollLow) return H - 1;
    return static_cast<int>(std::trunc((m_dScrollHigh - v) * H / (m_dScrollHigh - m_dScrollLow)));
  };
  // Starts a new picture but keeps the known range; the first bar only sets the point from which
  // the next strip begins.
  if (!bContinue) {
    FlushScrollBar();
    if (m_dScrollLow == std::numeric_limits<double>::max()) return;
    CreateScrollBitmap();
    m_dScrollScale = 600.0;
    m_dScrollOffset = 0.0;
    m_ScrollQuad[1] = POINT{x, std::min(rowOf(dValue), H - 1)};
    m_nScrollBarCount = nCount;
    return;
  }
  const double oldHigh = m_dScrollHigh, oldLow = m_dScrollLow;
  m_dScrollLow = std::min(m_dScrollLow, dValue);
  m_dScrollHigh = std::max(m_dScrollHigh, dValue);
  double squeeze = 0;
  if (nCount != m_nScrollBarCount && m_nScrollBarCount > 0) {
    const double scale = m_nScrollBarCount * m_dScrollScale / nCount;
    // The old bars now need only scale columns: going from 100 bars to 120 gives 500 and a squeeze
    // of 100.5. Squeezes under 3 are put off, and since the offset does not grow then, the first
    // term gathers them: from 1000 bars, adding one at a time, nothing moves until 1005, where it
    // reaches 3.48.
    squeeze = std::max(600 - scale + 0.5 - m_dScrollOffset, m_dScrollScale - scale + 0.5);
    if (squeeze < 3) squeeze = 0;
    m_ScrollQuad[1].x -= static_cast<int>(squeeze);
    m_dScrollOffset += squeeze;
    m_dScrollScale = scale;
  }
  int top = 0, bottom = 0;
  if (m_dScrollHigh > oldHigh && oldHigh != std::numeric_limits<double>::lowest()) {
    // The old high's row in the new range is how far the picture moves down. With H 17 and a range
    // of 100 to 110, a value of 112 gives 2 * 17 / 12, so 2 rows.
    top = rowOf(oldHigh);
    if (top == H) top = H - 1;
    m_ScrollQuad[1].y += top;
  } else if (m_dScrollHigh == oldHigh && m_dScrollLow < oldLow && oldLow != std::numeric_limits<double>::max()) {
    const int row = rowOf(oldLow);
    bottom = H - (row == 0 ? H - 1 : row);
    m_ScrollQuad[1].y -= bottom;
  }
  // The waiting column is in the old picture's coordinates, so it must be drawn before the picture
  // is reshaped.
  if (squeeze > 0 || top > 0 || bottom > 0) FlushScrollBar();
  if (top > H / 3 || bottom > H / 3) {
    // Too much of the picture would be stretched: the main chart maps its bars again.
    CBasicChart* chart = m_pMainStock ? dynamic_cast<CBasicChart*>(m_pMainStock->GetPriceChart()) : nullptr;
    if (chart) chart->RecalcBars();
    return;
  }
  if (squeeze > 0 || top > 0 || bottom > 0) ResizeScrollBitmap(static_cast<int>(squeeze), top, bottom, pDC);
  const int row = std::min(rowOf(dValue), H - 1);
  // The strip runs from the last bar's point to this one and down to the bottom edge.
  const POINT quad[4] = {{m_ScrollQuad[1].x, H}, m_ScrollQuad[1], {x, row}, {x, H}};
  // A bar on the column of the one before draws the column from the higher of the two
  // rows down: the bars of one column wait and draw once, from the highest row.
  const bool oneColumn = quad[0].x == x;
  const bool joins = pDC && oneColumn && m_pScrollPendingDC == pDC && m_ScrollPending[0].x == x;
  if (!joins) FlushScrollBar();
  if (pDC && oneColumn) {
    if (joins) {
      m_ScrollPending[1].y = std::min({m_ScrollPending[1].y, m_ScrollPending[2].y, quad[1].y, quad[2].y});
      m_ScrollPending[2].y = m_ScrollPending[1].y;
    } else {
      std::copy(std::begin(quad), std::end(quad), std::begin(m_ScrollPending));
      m_pScrollPendingDC = pDC;
    }
  } else if (pDC) {
    pDC->Polygon(quad, 4);
  } else if (m_pScrollBitmap) {
    CClientDC screen(nullptr);
    CDC memory;
    if (memory.CreateCompatibleDC(&screen)) {
      CBitmap* old = memory.SelectObject(m_pScrollBitmap);
      CPen pen(PS_SOLID, 1, kOverviewInk);
      CBrush brush(kOverviewInk);
      CPen* oldPen = memory.SelectObject(&pen);
      CBrush* oldBrush = memory.SelectObject(&brush);
      memory.Polygon(quad, 4);
      memory.SelectObject(oldBrush);
      memory.SelectObject(oldPen);
      memory.SelectObject(old);
    }
  }
  std::copy(std::begin(quad), std::end(quad), std::begin(m_ScrollQuadSaved));
  m_ScrollQuad[1] = POINT{x, row};
  m_nScrollBarCount = nCount;
}
