/*
 * Draws single price bars in a dozen styles from pixel rows and answers whether a point hits one.
 * A caller sets widths and colours, then creates the pens and brushes, then draws bar by bar; the
 * setters only store values, so GDI objects already made keep their old look until they are
 * created again. The drawing calls select those objects through a scoped helper that puts the DC's
 * own back, and draw nothing while the pen they need has no handle. Candle-like styles share the
 * body geometry and hit test of the base class. The band and the tower also depend on earlier
 * calls: the band collects its points before drawing, the tower carries a state from column to
 * column.
 */
#include "stratlab/series/bartype.h"

#include <algorithm>

#include "stratlab/series/drawdc.h"
#include "stratlab/series/hittest.h"

// The second name must be the direct base from the header, because run-time type checks follow
// this chain. Objects created by class go through the default constructor, so they start with kind
// 0 and the default widths and colours until the setters run.
IMPLEMENT_DYNCREATE(CBarType, CObject)
IMPLEMENT_DYNCREATE(CCandleBar, CBarType)
IMPLEMENT_DYNCREATE(COHLCBar, CBarType)
IMPLEMENT_DYNCREATE(CHLCBar, COHLCBar)
IMPLEMENT_DYNCREATE(CCloseBar, CBarType)
IMPLEMENT_DYNCREATE(CClosePointBar, CBarType)
IMPLEMENT_DYNCREATE(CCandleTrendBar, CBarType)
IMPLEMENT_DYNCREATE(CVolBarType, CCandleBar)
IMPLEMENT_DYNCREATE(CEquiVolumeBar, CVolBarType)
IMPLEMENT_DYNCREATE(CFlowChart, CBarType)
IMPLEMENT_DYNCREATE(CTowerChart, CBarType)
IMPLEMENT_DYNCREATE(CTivSignalBar, CHLCBar)
IMPLEMENT_DYNCREATE(CFXBidAskChart, CBarType)

namespace {

// Pixels added on each side of a hit rectangle, so that a one-pixel wick or a flat body can still
// be picked with the mouse.
constexpr int kHitMargin = 3;

BOOL InRect(int px, int py, int l, int t, int r, int b) {
  return CPtInRegion::PtInInflatedRect(l, t, r, b, CPoint(px, py), kHitMargin);
}

// Selects the pen and brush for one drawing call and puts the old ones back after it.
class Selection {
 public:
  // By handle: the bars select and put back thousands of times a draw, and need no
  // wrappers of the handles they put back.
  Selection(CDC* pDC, CPen* pPen, CBrush* pBrush) : m_pDC(pDC) {
    // A null pointer or a wrapper without a handle is skipped; the old handle then stays null and
    // the destructor leaves that slot of the DC alone.
    if (pPen && pPen->GetSafeHandle()) m_hOldPen = pDC->SelectObject(pPen->GetSafeHandle());
    if (pBrush && pBrush->GetSafeHandle()) m_hOldBrush = pDC->SelectObject(pBrush->GetSafeHandle());
  }
  // Must run while the DC is alive and before the selected pen or brush is deleted, as GDI does
  // not delete an object that is still selected.
  ~Selection() {
    if (m_hOldPen) m_pDC->SelectObject(m_hOldPen);
    if (m_hOldBrush) m_pDC->SelectObject(m_hOldBrush);
  }
  // A copy would put the old objects back twice, the second time possibly in the middle of another
  // drawing call.
  Selection(const Selection&) = delete;
  Selection& operator=(const Selection&) = delete;

 private:
  CDC* m_pDC;
  HGDIOBJ m_hOldPen = nullptr;
  HGDIOBJ m_hOldBrush = nullptr;
};

// LineTo leaves out its end point, so with a one-pixel pen the pixel at (x2, y2) is not painted,
// and a line of equal ends paints nothing.
void Line(CDC* pDC, int x1, int y1, int x2, int y2) {
  pDC->MoveTo(x1, y1);
  pDC->LineTo(x2, y2);
}

}  // namespace

// ---- CBarType ---------------------------------------------------------------------------------

CBarType::~CBarType() = default;

// The half width acts on the next draw or hit test, but the pen width reaches the pens only
// through CreatePens or a CreateGdi that calls it.
void CBarType::SetWidths(int nPenWidth, int nHalfWidth) {
  m_nPenWidth = nPenWidth;
  m_nHalfWidth = nHalfWidth;
}

void CBarType::SetColors(COLORREF crUp, COLORREF crDown) {
  m_crUp = crUp;
  m_crDown = crDown;
}

void CBarType::Renew(CPen& pen, int nWidth, COLORREF cr) {
  // The old object goes first, so that the wrapper is free to take the new handle and repeated
  // walks do not pile up GDI objects. It must not be selected in a DC at this time.
  if (pen.GetSafeHandle()) pen.DeleteObject();
  pen.CreatePen(PS_SOLID, nWidth, cr);
}

void CBarType::Renew(CBrush& brush, COLORREF cr) {
  if (brush.GetSafeHandle()) brush.DeleteObject();
  brush.CreateSolidBrush(cr);
}

void CBarType::CreatePens() {
  Renew(m_penUp, m_nPenWidth, m_crUp);
  Renew(m_penDown, m_nPenWidth, m_crDown);
}

void CBarType::BodyColumns(int x, int nHalf, int* pLeft, int* pRight) {
  *pLeft = nHalf != 0 ? x - nHalf : x;
  *pRight = nHalf != 0 ? x + nHalf + 1 : x + 2;
}

// The bottom edge is excluded, hence the + 1. Falling from row 10 to 14 gives top 10 and bottom
// 15, five rows; open and close both at 10 give bottom 11, one row. Falling from 10 to 11 takes
// the extra row: bottom 13, rows 10 to 12.
CRect CBarType::BodyRect(int x, int nHalf, int nOpenY, int nCloseY, bool bRising) {
  int left = 0, right = 0;
  // For x = 50, a half width of 4 gives columns 46 to 54, nine in all, centred on the wick; a half
  // width of 0 gives columns 50 and 51.
  BodyColumns(x, nHalf, &left, &right);
  const int extra = nCloseY == nOpenY + 1 ? 1 : 0;
  if (bRising) return CRect(left, nCloseY, right, nOpenY + 1 + extra);
  return CRect(left, nOpenY, right, nCloseY + 1 + extra);
}

BOOL CBarType::HitCandle(int px, int py, int x, int nOpenY, int nHighY, int nLowY, int nCloseY, int nPenWidth,
                         int nHalf) {
  return InRect(px, py, x - nPenWidth, nHighY, x + nPenWidth, nLowY) ||
         InRect(px, py, x - nHalf, nCloseY, x + nHalf, nOpenY);
}

void CBarType::DrawCandleBody(CDC* pDC, int x, int nOpenY, int nHighY, int nLowY, int nCloseY, bool bRising,
                              int nHalf, CPen* pPen, CBrush* pBrush) {
  if (!pPen->GetSafeHandle()) return;
  Selection selection(pDC, pPen, pBrush);
  // The wick goes first and the body is painted over it, so a body filled with the background
  // colour looks hollow, with no line through it. Without a brush the wick stands alone.
  Line(pDC, x, nHighY, x, nLowY);
  if (pBrush->GetSafeHandle()) pDC->Rectangle(BodyRect(x, nHalf, nOpenY, nCloseY, bRising));
}

// ---- Candles ------------------------------------------------------------------------------------

void CCandleBar::CreateGdi(CDC* pDC, int bFillUp, int bFillDown) {
  CreatePens();
  // The background colour must be set on the DC before this call, since it is read once here; a
  // later change leaves the unfilled bodies in the old colour.
  const COLORREF back = pDC->GetBkColor();
  Renew(m_brUp, bFillUp ? m_crUp : back);
  Renew(m_brDown, bFillDown ? m_crDown : back);
}

void CCandleBar::DrawCandle(CDC* pDC, int x, int nOpenY, int nHighY, int nLowY, int nCloseY, int bRising) {
  DrawCandleBody(pDC, x, nOpenY, nHighY, nLowY, nCloseY, bRising != 0, m_nHalfWidth, bRising ? &m_penUp : &m_penDown,
                 bRising ? &m_brUp : &m_brDown);
}

BOOL CCandleBar::HitTest(int px, int py, int x, int nOpenY, int nHighY, int nLowY, int nCloseY) {
  return HitCandle(px, py, x, nOpenY, nHighY, nLowY, nCloseY, m_nPenWidth, m_nHalfWidth);
}

// ---- High-low bars ------------------------------------------------------------------------------

void COHLCBar::DrawBar(CDC* pDC, int x, int nOpenY, int nHighY, int nLowY, int nCloseY, int bRising) {
  CPen* pen = bRising ? &m_penUp : &m_penDown;
  if (!pen->GetSafeHandle()) return;
  Selection selection(pDC, pen, nullptr);
  Line(pDC, x, nLowY, x, nHighY);
  // The ticks start at the stem and run outwards, open to the left and close to the right. CHLCBar
  // differs only in having this flag at 0.
  if (m_bOpenTick) Line(pDC, x, nOpenY, x - m_nHalfWidth, nOpenY);
  Line(pDC, x, nCloseY, x + m_nHalfWidth, nCloseY);
}

BOOL COHLCBar::HitTest(int px, int py, int x, int nOpenY, int nHighY, int nLowY, int nCloseY) {
  const int w = m_nPenWidth;
  if (InRect(px, py, x - w, nHighY, x + w, nLowY)) return TRUE;
  // The open tick can be hit only when it is drawn, so the left side of a CHLCBar answers no
  // further out than the stem's own rectangle.
  if (m_bOpenTick && InRect(px, py, x - m_nHalfWidth, nOpenY - w, x, nOpenY + w)) return TRUE;
  return InRect(px, py, x, nCloseY - w, x + m_nHalfWidth, nCloseY + w);
}

// ---- Close line ---------------------------------------------------------------------------------

void CCloseBar::DrawSegment(CDC* pDC, int x1, int y1, int x2, int y2, int bRising) {
  CPen* pen = bRising ? &m_penUp : &m_penDown;
  if (!pen->GetSafeHandle()) return;
  Selection selection(pDC, pen, nullptr);
  Line(pDC, x1, y1, x2, y2);
}

void CCloseBar::DrawMark(CDC* pDC, int x, int y, int nKind, int nSize, int bRising) {
  CPen* pen = bRising ? &m_penUp : &m_penDown;
  if (!pen->GetSafeHandle()) return;
  Selection selection(pDC, pen, nullptr);
  // The hollow brush lets whatever lies under the mark show through. The selection above covers
  // the pen only, so this brush is put back by hand at the end.
  CGdiObject* old = pDC->SelectStockObject(HOLLOW_BRUSH);
  switch (nKind) {
    case 1: CDrawDC::DrawUpMark(pDC, x, y, nSize); break;
    case 2: CDrawDC::DrawDownMark(pDC, x, y, nSize); break;
    case 3: CDrawDC::DrawSquareMark(pDC, x, y, nSize); break;
    case 4: CDrawDC::DrawCircleMark(pDC, x, y, nSize); break;
    default: break;
  }
  if (old) pDC->SelectObject(old);
}

BOOL CCloseBar::HitTest(int px, int py, int x1, int y1, int x2, int y2) {
  // The segment test takes its own tolerance instead of the rectangle margin: a pen of width 1
  // gives 3, a pen of width 5 gives 5.
  return CPtInRegion::HitTestSegment(CPoint(x1, y1), CPoint(x2, y2), CPoint(px, py), std::max(m_nPenWidth, 3));
}

// ---- Close points ---------------------------------------------------------------------------------

void CClosePointBar::CreateGdi(CDC*) {
  CreatePens();
  // Deleting both brushes even when none follow is what makes marks hollow after the half width
  // drops to 0: DrawPoint looks at the brush handle, not at the width. SetWidths must therefore
  // come before this call.
  if (m_brUp.GetSafeHandle()) m_brUp.DeleteObject();
  if (m_brDown.GetSafeHandle()) m_brDown.DeleteObject();
  if (m_nHalfWidth > 0) {
    Renew(m_brUp, m_crUp);
    Renew(m_brDown, m_crDown);
  }
}

void CClosePointBar::DrawPoint(CDC* pDC, int x, int nCloseY, int bRising, int nKind, int nSize) {
  CPen* pen = bRising ? &m_penUp : &m_penDown;
  if (!pen->GetSafeHandle()) return;
  CBrush* brush = bRising ? &m_brUp : &m_brDown;
  Selection selection(pDC, pen, brush);
  // Either the bar's own brush was selected just above or the hollow stock brush is selected here.
  // A null result means there is no stock selection to undo at the end.
  CGdiObject* oldStock = brush->GetSafeHandle() ? nullptr : pDC->SelectStockObject(HOLLOW_BRUSH);
  const int s = nSize;
  switch (nKind) {
    case 1:
      CDrawDC::DrawUpMark(pDC, x, nCloseY, s);
      break;
    case 2:
      CDrawDC::DrawDownMark(pDC, x, nCloseY, s);
      break;
    case 3:
      CDrawDC::DrawSquareMark(pDC, x, nCloseY, s);
      break;
    case 4:
      CDrawDC::DrawCircleMark(pDC, x, nCloseY, s);
      break;
    case 5: {
      int left = 0, right = 0;
      BodyColumns(x, m_nHalfWidth, &left, &right);
      // For a histogram bar the size argument is the row of the zero line, not a size.
      const int z = nSize;
      // The extra row keeps a bar one row from zero visible: zero at 10 and close at 11 would give
      // edges 11 and 11, with no height, and become 11 and 12. A close on the zero row takes the
      // other branch and gets one row.
      if (z < nCloseY)
        pDC->Rectangle(left, nCloseY, right, z + 1 + (nCloseY == z + 1 ? 1 : 0));
      else
        pDC->Rectangle(left, z, right, nCloseY + 1 + (z == nCloseY + 1 ? 1 : 0));
      break;
    }
    default: {
      // A dot of the pen's width, filled in its colour.
      const COLORREF colour = bRising ? m_crUp : m_crDown;
      CPen outline(PS_SOLID, 1, colour);
      CBrush fill(colour);
      // Declared after the pen and brush, so it is destroyed first and takes them out of the DC
      // before they are deleted. It nests inside the outer selection and restores what that one
      // had selected.
      Selection dot(pDC, &outline, &fill);
      // A pen width of 5 at x = 50 gives left 48 and right 53, a dot five pixels wide centred on
      // the bar.
      const int left = x - m_nPenWidth / 2, top = nCloseY - m_nPenWidth / 2;
      pDC->Ellipse(left, top, left + m_nPenWidth, top + m_nPenWidth);
      break;
    }
  }
  if (oldStock) pDC->SelectObject(oldStock);
}

BOOL CClosePointBar::HitTest(int px, int py, int x, int nOpenY, int nHighY, int nLowY, int nCloseY, int nKind,
                             int nZeroY) {
  // A histogram bar is hit between the close and the zero row. The other kinds use the whole
  // candle area, high to low and open to close, although only a mark at the close is drawn.
  if (nKind == 5) return InRect(px, py, x - m_nHalfWidth, nCloseY, x + m_nHalfWidth, nZeroY);
  return HitCandle(px, py, x, nOpenY, nHighY, nLowY, nCloseY, m_nPenWidth, m_nHalfWidth);
}

// ---- Trend candles ----------------------------------------------------------------------------------

void CCandleTrendBar::SetColors3(COLORREF crUp, COLORREF crDown, COLORREF crSame) {
  SetColors(crUp, crDown);
  m_crSame = crSame;
}

void CCandleTrendBar::CreateGdi(CDC* pDC) {
  CreatePens();
  Renew(m_penSame, m_nPenWidth, m_crSame);
  Renew(m_brUp, m_crUp);
  Renew(m_brDown, m_crDown);
  Renew(m_brSame, m_crSame);
  Renew(m_brBack, pDC->GetBkColor());
}

void CCandleTrendBar::DrawCandle(CDC* pDC, int x, int nOpenY, int nHighY, int nLowY, int nCloseY, int nTrend,
                                 int bRising) {
  CPen* pen = nTrend == 2 ? &m_penUp : nTrend == 1 ? &m_penDown : &m_penSame;
  CBrush* brush = nTrend == 2 ? &m_brUp : nTrend == 1 ? &m_brDown : &m_brSame;
  // Two separate comparisons meet here: the trend picks the colour, the bar's own direction picks
  // hollow or filled. With a previous close of 100, an open of 110 and a close of 105, the trend
  // is 2 and the bar falls, so the body is filled in the up colour.
  if (bRising) brush = &m_brBack;
  DrawCandleBody(pDC, x, nOpenY, nHighY, nLowY, nCloseY, bRising != 0, m_nHalfWidth, pen, brush);
}

BOOL CCandleTrendBar::HitTest(int px, int py, int x, int nOpenY, int nHighY, int nLowY, int nCloseY) {
  return HitCandle(px, py, x, nOpenY, nHighY, nLowY, nCloseY, m_nPenWidth, m_nHalfWidth);
}

// ---- Volume-width bars -----------------------------------------------------------------------------

void CVolBarType::DrawBar(CDC* pDC, int x, int nOpenY, int nHighY, int nLowY, int nCloseY, int bRising, int nHalf) {
  DrawCandleBody(pDC, x, nOpenY, nHighY, nLowY, nCloseY, bRising != 0, nHalf, bRising ? &m_penUp : &m_penDown,
                 bRising ? &m_brUp : &m_brDown);
}

BOOL CVolBarType::HitTestBar(int px, int py, int x, int nOpenY, int nHighY, int nLowY, int nCloseY, int nHalf) {
  return HitCandle(px, py, x, nOpenY, nHighY, nLowY, nCloseY, m_nPenWidth, nHalf);
}

void CEquiVolumeBar::DrawBar(CDC* pDC, int x, int, int nHighY, int nLowY, int, int bRising, int nHalf) {
  CPen* pen = bRising ? &m_penUp : &m_penDown;
  CBrush* brush = bRising ? &m_brUp : &m_brDown;
  // The box is the whole bar, so a missing brush stops the drawing here, where a candle would
  // still show its wick.
  if (!pen->GetSafeHandle() || !brush->GetSafeHandle()) return;
  Selection selection(pDC, pen, brush);
  int left = 0, right = 0;
  BodyColumns(x, nHalf, &left, &right);
  // Follows the one-pixel rule of BodyRect: a falling bar with high row 10 and low row 11 gets
  // bottom 13 and covers rows 10 to 12.
  const bool apart = bRising ? nHighY == nLowY + 1 : nLowY == nHighY + 1;
  pDC->Rectangle(left, nHighY, right, nLowY + 1 + (apart ? 1 : 0));
}

BOOL CEquiVolumeBar::HitTestBar(int px, int py, int x, int, int nHighY, int nLowY, int, int nHalf) {
  return InRect(px, py, x - m_nPenWidth, nHighY, x + m_nPenWidth, nLowY) ||
         InRect(px, py, x - nHalf, nLowY, x + nHalf, nHighY);
}

// ---- Flow band ----------------------------------------------------------------------------------------

void CFlowChart::CreateGdi(CDC*, int nCount) {
  Renew(m_penBand, 1, m_crUp);
  Renew(m_brBand, m_crUp);
  // A negative count becomes 0 and leaves no points, and DrawBand then draws nothing. Every index
  // must be set before drawing, as a point left at (0, 0) pulls the polygon to the origin.
  m_Points.assign(static_cast<size_t>(std::max(nCount, 0)) * 2, POINT{0, 0});
}

void CFlowChart::SetPoint(int nIndex, int x, int nUpperY, int nLowerY) {
  const int n = static_cast<int>(m_Points.size()) / 2;
  if (nIndex < 0 || nIndex >= n) return;
  m_Points[static_cast<size_t>(nIndex)] = POINT{x, nUpperY};
  // The lower edge is stored backwards so that the outline runs out along the top and home along
  // the bottom without crossing itself. With n = 3, index 0 fills slots 0 and 5, index 1 slots 1
  // and 4, index 2 slots 2 and 3.
  m_Points[static_cast<size_t>(2 * n - 1 - nIndex)] = POINT{x, nLowerY};
}

void CFlowChart::DrawBand(CDC* pDC) {
  if (m_Points.empty() || !m_penBand.GetSafeHandle()) return;
  Selection selection(pDC, &m_penBand, &m_brBand);
  pDC->Polygon(m_Points.data(), static_cast<int>(m_Points.size()));
}

BOOL CFlowChart::HitTest(int px, int py, int x, int nOpenY, int nHighY, int nLowY, int nCloseY) {
  // Fixed widths of 1 and 4 are used, so SetWidths has no effect on picking a bar of the band.
  return HitCandle(px, py, x, nOpenY, nHighY, nLowY, nCloseY, 1, 4);
}

// ---- Tower ----------------------------------------------------------------------------------------------

void CTowerChart::CreateGdi(CDC* pDC) {
  CreatePens();
  Renew(m_brUp, pDC->GetBkColor());
  Renew(m_brDown, m_crDown);
}

void CTowerChart::FillSpan(CDC* pDC, int x, int nFromY, int nToY, CPen* pPen, CBrush* pBrush) {
  if (!pPen->GetSafeHandle() || !pBrush->GetSafeHandle()) return;
  int left = 0, right = 0;
  BodyColumns(x, m_nHalfWidth, &left, &right);
  // The bottom row is excluded, so a span from row 30 to 20 paints rows 20 to 29 and the next one,
  // from 20 to 15, joins it without overlap. Equal rows get one extra, so an unchanged close still
  // shows as a line.
  const int top = std::min(nFromY, nToY), bottom = std::max(nFromY, nToY) + (nFromY == nToY ? 1 : 0);
  Selection selection(pDC, pPen, pBrush);
  pDC->Rectangle(left, top, right, bottom);
}

// Columns must come in bar order with one state for the whole walk, and a new walk needs a fresh
// state. Closes 10, 12 and 9 at rows 100, 80 and 110: the second column rises from 100 to 80; the
// third, below both, repaints 80 to 100 as rising, then falls from 100 to 110. A third close of 11
// would have kept the rising trend.
void CTowerChart::DrawColumn(CDC* pDC, int x, double dClose, int nCloseY, TOWER_STATE& state) {
  const bool firstColumn = state.farY == INT_MAX;
  int base = nCloseY;
  if (firstColumn) {
    // Both remembered closes take the first one, so the second column is compared with a real
    // price and not with the zeros of a new state.
    state.beforePrevious = state.previous = dClose;
  } else if (state.trend == 1) {
    if (dClose < std::min(state.beforePrevious, state.previous)) {
      FillSpan(pDC, x, state.baseY, state.farY, &m_penUp, &m_brUp);
      // The new trend starts at the lower end of the repainted span, the larger row, so the two
      // colours meet in one column. The opposite turn below starts at the upper end.
      base = std::max(state.baseY, state.farY);
      state.trend = 0;
    } else {
      base = state.farY;
    }
  } else {
    if (dClose > std::max(state.beforePrevious, state.previous)) {
      FillSpan(pDC, x, state.baseY, state.farY, &m_penDown, &m_brDown);
      base = std::min(state.baseY, state.farY);
      state.trend = 1;
    } else {
      base = state.farY;
    }
  }
  const bool rising = state.trend == 1;
  FillSpan(pDC, x, base, nCloseY, rising ? &m_penUp : &m_penDown, rising ? &m_brUp : &m_brDown);
  // The older close must be taken over before the newer one is replaced; the other way round both
  // would hold the current close and the two-close test would become a one-close test.
  state.beforePrevious = state.previous;
  state.previous = dClose;
  state.baseY = base;
  state.farY = nCloseY;
}

BOOL CTowerChart::HitTest(int px, int py, int x, int nFromY, int nCloseY) {
  return InRect(px, py, x - m_nHalfWidth, nFromY, x + m_nHalfWidth, nCloseY);
}

// ---- Signal bars and bid/ask lines ------------------------------------------------------------------------

void CTivSignalBar::CreateGdi(CDC*) {
  // The flat colour is a constant of the class, so SetColors changes only the long and short pens.
  Renew(m_penFlat, m_nPenWidth, kFlatColor);
  CreatePens();
}

void CTivSignalBar::DrawBar(CDC* pDC, int x, int nHighY, int nLowY, int nCloseY, int nCode) {
  CPen* pen = nCode == 2 ? &m_penUp : nCode == 1 ? &m_penDown : &m_penFlat;
  if (!pen->GetSafeHandle()) return;
  Selection selection(pDC, pen, nullptr);
  Line(pDC, x, nLowY, x, nHighY);
  Line(pDC, x, nCloseY, x + m_nHalfWidth, nCloseY);
}

void CFXBidAskChart::DrawSegments(CDC* pDC, int x1, int x2, int nBidY1, int nBidY2, int nAskY1, int nAskY2) {
  // Both pens are checked before anything is drawn, so a bid line never appears without its ask
  // line. CreatePens is enough to prepare this style, as it has no brushes.
  if (!m_penUp.GetSafeHandle() || !m_penDown.GetSafeHandle()) return;
  {
    // The inner block ends this selection before the ask pen goes in, so both selections save and
    // put back the DC's own pen.
    Selection selection(pDC, &m_penUp, nullptr);
    Line(pDC, x1, nBidY1, x2, nBidY2);
  }
  Selection selection(pDC, &m_penDown, nullptr);
  Line(pDC, x1, nAskY1, x2, nAskY2);
}
