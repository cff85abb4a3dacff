// The distribution chart: a dot per bar at (volume, close) in the colour of its direction,
// and a ring on the last bar.
#include <algorithm>

#include "stratlab/canvas/canvas.h"
#include "stratlab/objects/stock.h"
#include "stratlab/series/subcanvas.h"
#include "stratlab/series/volumechart.h"
#include "stratlab/series/xpoint.h"

// Paints in increments. Draw lets the base class draw first, then either starts at bar 0 after a
// full redraw request or resumes at the bar that carried the end marker. The marker is XORed onto
// the canvas, so repeating it with the same position and direction removes it; m_LevelPoints keeps
// the position and m_nDirection the direction for that. The text methods read the same bar data
// and do not depend on a paint.
IMPLEMENT_DYNCREATE(CDistributeChart, CVolumeChart)

namespace {

// A round dot of the diameter at (x, y), as a zero-length line of a pen that wide draws it,
// in the DC's raster operation.
void DrawDot(CDC* pDC, int x, int y, int nDiameter, COLORREF clr) {
  // For d = 7 the shape spans x - 3 to x + 3, exactly seven pixels, because the missing pen takes
  // one pixel off the box of d + 1.
  const int d = std::max(nDiameter, 1);
  const int left = x - d / 2, top = y - d / 2;
  CBrush brush(clr);
  CGdiObject* oldPen = pDC->SelectStockObject(NULL_PEN);
  CGdiObject* oldBrush = pDC->SelectObject(&brush);
  // Without a pen the shape ends a pixel before the right and bottom edges.
  if (d <= 2)
    pDC->Rectangle(left, top, left + d + 1, top + d + 1);
  else
    pDC->Ellipse(left, top, left + d + 1, top + d + 1);
  // The brush must leave the DC before its destructor runs, since GDI does not delete a selected
  // object properly.
  if (oldBrush) pDC->SelectObject(oldBrush);
  if (oldPen) pDC->SelectObject(oldPen);
}

}  // namespace

CDistributeChart::CDistributeChart(CCanvas* pCanvas, CStock* pStock)
    : CVolumeChart(pCanvas, pStock, CHART_OBJECT_DISTRIBUTION) {}

// Moves each channel 120/255 of the way to white: 0 becomes 120, 100 becomes 173 and 255 stays
// 255.
COLORREF CDistributeChart::LightColor(COLORREF clr) {
  auto raise = [](int v) { return v + ::MulDiv(255 - v, 120, 255); };
  return RGB(raise(GetRValue(clr)), raise(GetGValue(clr)), raise(GetBValue(clr)));
}

// Returns 1 for rising and 0 for falling. A bar that closes at its open is judged against the
// previous close: at 50, a previous close of 50 or less gives 1 and 51 gives 0. Without a previous
// bar it counts as falling.
int CDistributeChart::Direction(const DATA_OBJECT& bar, const DATA_OBJECT* pPrevious) {
  if (bar.close > bar.open) return 1;
  if (bar.close < bar.open) return 0;
  return pPrevious && !(pPrevious->close > bar.close) ? 1 : 0;
}

void CDistributeChart::DrawEndMarker(CDC* pDC, int nRising, int x, int y) {
  CSubCanvas* pane = GetSubCanvas();
  if (!pDC || !pane || !m_pStock) return;
  CCanvas* canvas = m_pChartCanvas ? m_pChartCanvas : GetCanvas();
  const COLORREF back = canvas ? canvas->GetBackGroundColor() : RGB(255, 255, 255);
  const CHART_LINE_INFO style = m_pStock->GetChartProperty().display.line;
  const COLORREF clr = static_cast<COLORREF>(nRising ? style.upcolor : style.downcolor);
  // A lineweight of 1 gives r = 5, so the ring spans x - 4 to x + 4 around a dot six pixels wide.
  const int r = (style.lineweight + 10) / 2;
  const CRect plot = pane->GetChartRect();
  BeginClip(pDC, plot.left, plot.top, plot.right, plot.bottom, R2_XORPEN);
  CGdiObject* oldBrush = pDC->SelectStockObject(HOLLOW_BRUSH);
  CGdiObject* oldPen = pDC->SelectStockObject(NULL_PEN);
  // Selecting the stock pen after the ellipse also releases the local ring pen before it is
  // destroyed.
  auto pass = [&](COLORREF clrRing, COLORREF clrDot) {
    CPen ring(PS_SOLID, 1, clrRing);
    pDC->SelectObject(&ring);
    pDC->Ellipse(x - r + 1, y - r + 1, x + r, y + r);
    pDC->SelectStockObject(NULL_PEN);
    DrawDot(pDC, x, y, style.lineweight + 5, clrDot);
  };
  // XOR with the background colour first and the wanted colour second leaves exactly the wanted
  // colour on bare background. The same two passes run again bring the former pixels back.
  pass(back, back);
  pass(clr, LightColor(clr));
  if (oldPen) pDC->SelectObject(oldPen);
  if (oldBrush) pDC->SelectObject(oldBrush);
  EndClip(pDC);
  // Kept for the erasing call: the last bar's close may have moved by then, and a newly computed
  // direction could XOR with the wrong colour.
  m_nDirection = nRising;
}

void CDistributeChart::Draw(CDC* pDC) {
  CVolumeChart::Draw(pDC);
  CSubCanvas* pane = GetSubCanvas();
  const int count = GetBarCount();
  if (!pDC || !pane || !m_pXPoint || !m_pStock || count == 0 || IsHidden()) return;
  int start = 0;
  if (TakeFullRedraw()) {
    ClearLevelPoints();
  } else if (!m_LevelPoints.empty()) {
    // Erase the ring and go on from its bar.
    const VOLUME_HOVER_POINT end = m_LevelPoints.back();
    // The stored pixel position is used instead of a new mapping, so the erasing pass hits the
    // pixels that were drawn. The bar is then drawn again, as a plain dot if newer bars follow it.
    m_LevelPoints.pop_back();
    DrawEndMarker(pDC, m_nDirection, end.x, end.y);
    start = std::clamp(end.index, 0, count - 1);
  }
  const CHART_LINE_INFO style = m_pStock->GetChartProperty().display.line;
  const int width = style.lineweight + 2;
  CPen up(PS_SOLID, width, static_cast<COLORREF>(style.upcolor));
  CPen down(PS_SOLID, width, static_cast<COLORREF>(style.downcolor));
  CGdiObject* oldPen = pDC->SelectObject(&down);
  for (int i = start; i < count; ++i) {
    const DATA_OBJECT& bar = (*m_pData)[i];
    // The x mapping takes the volume in the place of a date-time stamp.
    const int x = m_pXPoint->GetXOfDateTime(static_cast<LONGLONG>(bar.volume));
    const int y = GetYPos(bar.close);
    const int rising = Direction(bar, i > 0 ? &(*m_pData)[i - 1] : nullptr);
    // The last bar gets the marker instead of a plain dot, and its point is recorded so that the
    // next paint can erase it and resume there.
    if (i == count - 1) {
      DrawEndMarker(pDC, rising, x, y);
      AddLevelPoint(x, y, i);
      break;
    }
    pDC->SelectObject(rising ? &up : &down);
    DrawDot(pDC, x, y, width, static_cast<COLORREF>(rising ? style.upcolor : style.downcolor));
  }
  // Takes the local pens out of the DC before they are destroyed.
  if (oldPen) pDC->SelectObject(oldPen);
  m_bFullRedraw = 0;
}

// ---- Texts -------------------------------------------------------------------------------------

void CDistributeChart::GetCaptionText(LONGLONG llStamp, int nPosition, CString* pText) {
  // The stamp and position reach only the base class; the part added here describes the last bar
  // whatever they are.
  if (!pText) return;
  CVolumeChart::GetCaptionText(llStamp, nPosition, pText);
  const int count = GetBarCount();
  if (count == 0) return;
  const DATA_OBJECT& last = (*m_pData)[count - 1];
  AddPointCaption(KeyStamp(last), last.close, last.volume, pText);
}

// An index outside the data gives an empty text, which also overwrites the caller's string when
// one is passed.
CString CDistributeChart::GetPointDate(CString* pOut, int nIndex) {
  const CString text = nIndex >= 0 && nIndex < GetBarCount() ? FormatPointDate(KeyStamp((*m_pData)[nIndex])) : CString();
  if (pOut) *pOut = text;
  return text;
}

CString CDistributeChart::GetPointValues(CString* pOut, int nIndex) {
  CString text;
  if (nIndex >= 0 && nIndex < GetBarCount()) {
    const DATA_OBJECT& bar = (*m_pData)[nIndex];
    text = FormatPointValues(bar.close, bar.volume);
  }
  if (pOut) *pOut = text;
  return text;
}
