/*
 * Draws a regression line or channel between two anchors on a chart and handles its placing,
 * dragging, hit testing, editing and storage. The record keeps the anchors as time keys;
 * CollectPoints turns them and the data between them into pixels, and FitRegression makes m_Fit,
 * which tracker, hit test and tip reuse until the next calculation. On a displaced indicator plot,
 * anchors and fit stay at the undisplaced bars and m_nShift moves only what is shown. During a
 * drag the pens live from BeginDrag to EndDrag, and an XOR image is erased by drawing it again
 * unchanged.
 */
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "formulacore/engine.h"
#include "formulaui/manager.h"
#include "legacykit.h"
#include "platform/afxarch.h"
#include "stratengine/series.h"
#include "stratlab/canvas/canvas.h"
#include "stratlab/objects/indicatorbase.h"
#include "stratlab/objects/profitchart.h"
#include "stratlab/objects/stock.h"
#include "stratlab/series/barchart.h"
#include "stratlab/series/basicchart.h"
#include "stratlab/series/hittest.h"
#include "stratlab/series/subcanvas.h"
#include "stratlab/series/xpoint.h"
#include "stratlab/series/yaxis.h"
#include "stratlab/tools/regression/regression_sheets.h"
#include "stratlab/tools/regression/regression_tools.h"
#include "stratlab/tools/two_point_tool.h"

// The MFC runtime chain names CHelpTool as the parent, so CRegressionTool does not appear in it;
// CopyFrom uses dynamic_cast instead. MFC archives objects by class name, so renaming one of these
// breaks reading stored objects.
IMPLEMENT_DYNCREATE(CLinearRegress, CHelpTool)
IMPLEMENT_DYNCREATE(CRaffRegress, CHelpTool)
IMPLEMENT_DYNCREATE(CStandardDev, CHelpTool)
IMPLEMENT_DYNCREATE(CStandardError, CHelpTool)

namespace {

// Marks a plot entry without a value. It is 2 to the power 64, which a double holds exactly, so
// comparing with == is reliable.
constexpr double kNoValue = 18446744073709551616.0;
constexpr int kMissingX = -32768;

UINT NameString(int nKind) {
  switch (nKind) {
    case TOOL_KIND_RAFF_REGRESS: return 30058;
    case TOOL_KIND_STANDARD_DEV: return 30065;
    case TOOL_KIND_STANDARD_ERROR: return 30066;
    default: return 30043;
  }
}

const char* FallbackName(int nKind) {
  switch (nKind) {
    case TOOL_KIND_RAFF_REGRESS: return "Raff Regression Channel";
    case TOOL_KIND_STANDARD_DEV: return "Standard Deviation Channel";
    case TOOL_KIND_STANDARD_ERROR: return "Standard Error Channel";
    default: return "Linear Regression Line";
  }
}

// An indicator's plots are the data; any other chart reads the bars of its series.
CIndicatorBase* IndicatorOf(CChartObject* pOwner) {
  // Tested first so that a profit chart reads price bars even if it would also pass as an
  // indicator.
  if (dynamic_cast<CProfitChart*>(pOwner)) return nullptr;
  return dynamic_cast<CIndicatorBase*>(pOwner);
}

CDataObjectArray* PriceBars(CChartObject* pOwner) {
  CStock* stock = pOwner ? pOwner->GetStock() : nullptr;
  // The stock's price chart wins over the owner; the owner's own bars serve only when there is no
  // such chart.
  if (auto* price = stock ? dynamic_cast<CBasicChart*>(stock->GetPriceChart()) : nullptr) return price->GetData();
  auto* own = dynamic_cast<CBasicChart*>(pOwner);
  return own ? own->GetData() : nullptr;
}

// The index of the key among n sorted keys: the key's, else the last probed.
template <class KeyAt>
int IndexOfKey(LONGLONG llKey, int n, KeyAt keyAt) {
  // For keys 10, 20, 30, 40 a search for 25 ends on 30 and one for 15 ends on 10, so an absent key
  // may land on either neighbour. With n = 0 the result is -1.
  int lo = 0, hi = n - 1, probe = -1;
  while (lo <= hi) {
    probe = (lo + hi) / 2;
    const LONGLONG k = keyAt(probe);
    if (k == llKey) return probe;
    if (k < llKey) lo = probe + 1;
    else hi = probe - 1;
  }
  return probe;
}

double Field(const DATA_OBJECT& bar, int nSource) {
  switch (nSource) {
    case 0: return bar.open;
    case 1: return bar.high;
    case 2: return bar.low;
    default: return bar.close;
  }
}

}  // namespace

CRegressionTool::CRegressionTool(int nObjectKind, CSubCanvas* pSubCanvas) : CHelpTool(nObjectKind) {
  SetRestoreRedraw(TOOL_RESTORE_REDRAW_RESTORED);
  m_nHitPart = nObjectKind == TOOL_KIND_LINEAR_REGRESS ? TOOL_HIT_SECOND : TOOL_HIT_RIGHT;
  // Anchors move only sideways, because the heights come from the fit and not from the mouse.
  m_nAxisLock = TOOL_AXIS_HORIZONTAL_ONLY;
  m_bValueTipEnabled = 1;
  InitDrawnTool(2, pSubCanvas);
  LoadRegressionDefaults(nObjectKind, &m_Record);
}

CRegressionTool::~CRegressionTool() { DeletePens(); }

CString CRegressionTool::GetName() {
  CString name;
  // The resource holds several parts split by line breaks; index 1 is the second part. The
  // built-in English name covers a missing or empty one.
  AfxExtractSubString(name, legacykit::LoadResString(NameString(GetObjectKind())), 1, '\n');
  return name.IsEmpty() ? CString(FallbackName(GetObjectKind())) : name;
}

// Turns the apply item into m_nSource: 0 to 3 are open, high, low and close, and 10 to 14 are
// plots 0 to 4. Item 2 on an indicator gives 12, while item 7 falls back to 10. The result depends
// on the owner chart, so the owner has to be set before the call. Returns the previous source.
int CRegressionTool::SetApplyItem(int nItem) {
  const int previous = m_nSource;
  if (IndicatorOf(m_pOwnerChart))
    m_nSource = nItem >= 1 && nItem <= 4 ? 10 + nItem : 10;
  else
    m_nSource = nItem >= 0 && nItem <= 2 ? nItem : 3;
  return previous;
}

void CRegressionTool::MakePens() {
  // Frees the former handles first, so repeated calls do not leak GDI objects.
  DeletePens();
  const int width = m_Record.lineWeight + 1;
  const auto color = static_cast<COLORREF>(m_Record.lineColor);
  // A channel's centre line is dotted whatever the chosen style, which then applies to the bands
  // alone.
  const int centreStyle = IsChannel() ? PS_DOT : m_Record.lineStyle;
  MakePenPair(centreStyle, width, color, &m_hCentrePen, &m_hCentreBack);
  MakePenPair(m_Record.lineStyle, width, color, &m_hBandPen, &m_hBandBack);
}

void CRegressionTool::DeletePens() {
  for (HPEN* pen : {&m_hCentrePen, &m_hCentreBack, &m_hBandPen, &m_hBandBack})
    DeleteGdiHandle(reinterpret_cast<HGDIOBJ*>(pen));
}

const FormulaPlotProperty* CRegressionTool::PlotRecord() {
  CIndicatorBase* indicator = IndicatorOf(m_pOwnerChart);
  const int plot = m_nSource - 10;
  // Null means that no plot is used: a price source of 0 to 3 gives a negative plot number, and a
  // stored number may exceed the plots present.
  return indicator && plot >= 0 && plot < indicator->GetPlotCount() ? indicator->GetPlotProperty(plot) : nullptr;
}

// Returns the sideways displacement in pixels, negative to the left, and the bar count through
// pBars. Three bars at a spacing of 6.8 give 3 * 6 = 18 for the Raff channel and 20, from 20.4,
// for the others. Without a plot both are 0.
int CRegressionTool::ShiftPixels(int* pBars) {
  const FormulaPlotProperty* property = PlotRecord();
  CXPoint* xpoint = GetXMapping();
  const int bars = property ? property->value5 : 0;
  if (pBars) *pBars = bars;
  if (!xpoint) return 0;
  const double spacing = xpoint->GetBarSpacing();
  // The Raff channel holds the spacing as whole pixels.
  return GetObjectKind() == TOOL_KIND_RAFF_REGRESS ? bars * static_cast<int>(spacing)
                                                   : static_cast<int>(bars * spacing);
}

// Shifts a key by pixels through the x axis and returns 0 if it has no position there. The key
// comes in by value, so callers may pass the same variable as the target. With bKeepToRangeEnd the
// result stops at the end of the valid range.
int CRegressionTool::MoveKeyByX(LONGLONG llKey, int dx, LONGLONG* pKey, bool bKeepToRangeEnd) {
  int x = 0;
  if (!KeyToX(llKey, &x) || x == -32768) return 0;
  x += dx;
  int endX = 0;
  if (bKeepToRangeEnd && KeyToX(m_llRangeTo, &endX)) x = std::min(x, endX);
  return XToKey(x, pKey);
}

// Gathers the data between the anchors for FitRegression and sets m_nStartX, m_nEndX and m_nShift
// on the way. Returns false when there is no x mapping or no data, and pSameBar is then not set.
bool CRegressionTool::CollectPoints(std::vector<REGRESSION_POINT>* pPoints, int* pXFirst, bool* pSameBar) {
  pPoints->clear();
  CXPoint* xpoint = GetXMapping();
  if (!xpoint) return false;
  auto xOrMissing = [this](LONGLONG key) {
    int x = 0;
    return KeyToX(key, &x) && x >= -32767 ? x : kMissingX;
  };
  const int x0 = xOrMissing(m_Record.startKey), x1 = xOrMissing(m_Record.endKey);
  // Sorted here because the anchors can be dragged past each other.
  m_nStartX = std::min(x0, x1);
  m_nEndX = std::max(x0, x1);
  const double spacing = xpoint->GetBarSpacing();
  // The Raff channel steps whole pixels of the truncated spacing; the others truncate the
  // first x as a double and step trunc(spacing).
  const bool raff = GetObjectKind() == TOOL_KIND_RAFF_REGRESS;
  // The start lies one step left because the fit adds a step before using each point. With the
  // anchor at 100 and a spacing of 6.8, Raff starts at 94 and its first point is at 100; the
  // others start at 93 and reach 99.
  const int step = static_cast<int>(spacing);
  *pXFirst = raff ? m_nStartX - step : static_cast<int>(m_nStartX - spacing);

  // Cleared first so that price data, or a plot without entries, does not keep an old
  // displacement.
  m_nShift = 0;
  if (CIndicatorBase* indicator = IndicatorOf(m_pOwnerChart)) {
    const int plot = m_nSource - 10;
    // A displaced plot: N bars right and P percent up; the fit keeps to the unshifted bars.
    const FormulaPlotProperty* property = PlotRecord();
    const float percent = property ? property->value6 : 0.0f;
    m_nShift = ShiftPixels(nullptr);
    const CArrayEx<PLOT_RESULT>* entries =
        plot >= 0 && plot < indicator->GetPlotCount() ? indicator->GetPlotPoints(plot) : nullptr;
    const int n = entries ? static_cast<int>(entries->GetSize()) : 0;
    if (n == 0) return false;
    auto keyAt = [entries](int i) { return static_cast<LONGLONG>((*entries)[i].key); };
    int i0 = IndexOfKey(m_Record.startKey, n, keyAt), i1 = IndexOfKey(m_Record.endKey, n, keyAt);
    if (i0 > i1) std::swap(i0, i1);
    *pSameBar = i0 == i1;
    for (int i = std::max(i0, 0); i <= i1 && i < n; ++i) {
      REGRESSION_POINT point;
      const double v = (*entries)[i].value;
      // A missing entry still goes into the list, because the fit compares the number of missing
      // points with the list size.
      point.missing = v == kNoValue;
      if (!point.missing) {
        point.dx = step;
        // The percentage is applied before the conversion to pixels: 50 with 10 percent is fitted
        // as 55. Sideways displacement is not included.
        point.y = ValueToY(static_cast<float>(v + v * (percent / 100)));
      }
      pPoints->push_back(point);
    }
    return true;
  }
  CDataObjectArray* bars = PriceBars(m_pOwnerChart);
  const int n = bars ? static_cast<int>(bars->GetSize()) : 0;
  if (n == 0) return false;
  auto keyAt = [bars](int i) { return CBasicChart::KeyStamp(bars->GetAt(i)); };
  int i0 = IndexOfKey(m_Record.startKey, n, keyAt), i1 = IndexOfKey(m_Record.endKey, n, keyAt);
  if (i0 > i1) std::swap(i0, i1);
  *pSameBar = i0 == i1;
  int previous = 0;
  for (int i = std::max(i0, 0); i <= i1 && i < n; ++i) {
    const DATA_OBJECT& bar = bars->GetAt(i);
    REGRESSION_POINT point;
    const int b = xOrMissing(CBasicChart::KeyStamp(bar));
    // The first bar uses the nominal step; later ones use the real pixel distance, so uneven gaps
    // reach the fit.
    point.dx = previous == 0 ? step : b - previous;
    previous = b;
    point.y = ValueToY(static_cast<float>(Field(bar, m_nSource)));
    point.yHigh = ValueToY(static_cast<float>(bar.high));
    point.yLow = ValueToY(static_cast<float>(bar.low));
    // Makes the Raff width reach to the highs and lows; plot entries leave this unset and are
    // measured by their single value.
    point.hasRange = true;
    pPoints->push_back(point);
  }
  return true;
}

void CRegressionTool::CalcRegression() {
  std::vector<REGRESSION_POINT> points;
  int xFirst = 0;
  bool sameBar = false;
  if (!CollectPoints(&points, &xFirst, &sameBar)) {
    m_Fit = REGRESSION_FIT();
    m_Fit.degenerate = 1;
    // The same "no line" mark that FitRegression uses, so callers need to test only startY.
    m_Fit.startY = m_Fit.endY = INT_MIN;
    return;
  }
  m_Fit = FitRegression(GetObjectKind(), points, xFirst, m_nStartX, m_nEndX, m_Record.multiplier, sameBar);
}

void CRegressionTool::GetLineEnds(int* pStartX, int* pStartY, int* pEndX, int* pEndY) const {
  // These are the fitted ends, without the plot displacement and without extension to the pane
  // edge.
  if (pStartX) *pStartX = m_nStartX;
  if (pStartY) *pStartY = m_Fit.startY;
  if (pEndX) *pEndX = m_nEndX;
  if (pEndY) *pEndY = m_Fit.endY;
}

// Fills pairs of end points, the centre line first, then the bands at -w and +w, and returns the
// number of lines. A channel needs room for six points. A start height of 200 with half width 12
// gives lines starting at 200, 188 and 212.
int CRegressionTool::Lines(CPoint* pOut) {
  if (m_Fit.startY == INT_MIN) return 0;
  const int w = m_Fit.halfWidth;
  const int count = IsChannel() ? 3 : 1;
  const int offsets[3] = {0, -w, w};
  const CRect pane = GetClipRect();
  for (int i = 0; i < count; ++i) {
    const CPoint left(m_nStartX + m_nShift, m_Fit.startY + offsets[i]), right(m_nEndX + m_nShift, m_Fit.endY + offsets[i]);
    CPoint from = left, to = right;
    POINT out{};
    if (m_Record.extendLeft) {
      // Both rays are built from the fitted ends, not from an end that is already extended, so the
      // two extensions do not affect each other.
      ExtendRay(&out, right.x, right.y, left.x, left.y, pane.left, pane.top, pane.right, pane.bottom);
      from = out;
    }
    if (m_Record.extendRight) {
      ExtendRay(&out, left.x, left.y, right.x, right.y, pane.left, pane.top, pane.right, pane.bottom);
      to = out;
    }
    pOut[2 * i] = from;
    pOut[2 * i + 1] = to;
  }
  return count;
}

// The pens must exist before this call. With no line to show, the range lines are still drawn if
// asked for.
void CRegressionTool::DrawFigure(CDC* pDC, bool bRangeLines) {
  CPoint lines[6];
  const int count = Lines(lines);
  const CRect pane = GetClipRect();
  BeginClip(pDC, pane.left, pane.top, pane.right, pane.bottom, R2_XORPEN);
  auto segment = [pDC](HPEN pen, CPoint a, CPoint b) {
    CPen* before = pDC->SelectObject(CPen::FromHandle(pen));
    pDC->MoveTo(a);
    pDC->LineTo(b);
    // The former pen goes back at once, since a GDI pen must not be deleted while it is selected.
    pDC->SelectObject(before);
  };
  // Background pens first, then the colour pens: drawn twice, everything is gone.
  for (int pass = 0; pass < 2; ++pass) {
    HPEN band = pass == 0 ? m_hBandBack : m_hBandPen;
    HPEN centre = pass == 0 ? m_hCentreBack : m_hCentrePen;
    for (int i = 1; i < count; ++i) segment(band, lines[2 * i], lines[2 * i + 1]);
    if (count > 0) segment(centre, lines[0], lines[1]);
    if (bRangeLines) {
      for (int x : {m_nStartX + m_nShift, m_nEndX + m_nShift}) segment(band, CPoint(x, pane.top), CPoint(x, pane.bottom));
    }
  }
  EndClip(pDC);
}

void CRegressionTool::Draw(CDC* pDC) {
  // Cleared up front so that each early return leaves the tool marked as not drawn, which HitTest
  // and DrawTracker check.
  m_bDrawn = 0;
  int x1 = 0, x2 = 0;
  if (!pDC || !KeysToX(m_Record.startKey, &x1, m_Record.endKey, &x2)) return;
  // Both extremes of the 16-bit range are taken as no usable position.
  for (int x : {x1, x2})
    if (x == -32768 || x == 32767) return;
  // A plot displaced left starts |N| bars into the valid range; a line before that is not drawn.
  int bars = 0;
  const int d = ShiftPixels(&bars);
  LONGLONG shiftedFrom = 0;
  // Here d is negative, so -d moves the range start to the right: with d = -18 a start at x 50
  // becomes 68, and an anchor before that is not drawn. The test is skipped during a drag.
  if (!m_bDragging && bars < 0 && MoveKeyByX(m_llRangeFrom, -d, &shiftedFrom, false) &&
      m_Record.startKey < shiftedFrom)
    return;
  MakePens();
  CalcRegression();
  DrawFigure(pDC, false);
  DeletePens();
  m_bDrawn = 1;
}

void CRegressionTool::DrawDragImage(CDC* pDC) {
  SetLabelsVisible(0);
  LONGLONG k1 = 0, k2 = 0;
  // The anchors follow the screen points even when there is no device context; if the conversion
  // fails, the former keys stay.
  if (XsToKeys(m_ScreenPoints[0], &k1, m_ScreenPoints[2], &k2)) {
    m_Record.startKey = k1;
    m_Record.endKey = k2;
  }
  if (!pDC) return;
  // BeginDrag normally made the pens and they must last for the whole drag, so only pens made here
  // are deleted here.
  const bool ownPens = m_hCentrePen == nullptr;
  if (ownPens) MakePens();
  CalcRegression();
  DrawFigure(pDC, m_bDragging != 0);
  if (ownPens) DeletePens();
}

void CRegressionTool::DrawTracker(CDC* pDC) {
  if (!m_bDrawn || !pDC || m_Fit.startY == INT_MIN) return;
  CTwoPointTool::InvertHandles(pDC, GetClipRect(), CPoint(m_nStartX + m_nShift, m_Fit.startY),
                               CPoint(m_nEndX + m_nShift, m_Fit.endY));
}

CDrawObject* CRegressionTool::HitTest(CPoint point) {
  const CRect pane = GetClipRect();
  if (!m_bDrawn || pane.IsRectEmpty() || !pane.PtInRect(point) || m_Fit.startY == INT_MIN) return nullptr;
  // The tolerance is at least 3 pixels and grows with heavier lines.
  const int t = m_Record.lineWeight > 2 ? m_Record.lineWeight : 3;
  // The end handles are tried before the lines so that a click on an end moves that end and not
  // the whole figure. They sit on the fitted ends, even when the line is extended.
  if (CPtInRegion::PtNearPoint(CPoint(m_nStartX + m_nShift, m_Fit.startY), point, t)) {
    m_nHitPart = TOOL_HIT_LEFT;
    return this;
  }
  CPoint lines[6];
  const int count = Lines(lines);
  bool end = CPtInRegion::PtNearPoint(CPoint(m_nEndX + m_nShift, m_Fit.endY), point, t) != FALSE;
  bool band = false;
  // Skipped once the end handle is hit, so the end wins over a band that passes close to it.
  for (int i = 1; i < count && !end; ++i) band = band || CPtInRegion::HitTestSegment(lines[2 * i], lines[2 * i + 1], point, t);
  if (end || band) {
    m_nHitPart = end ? TOOL_HIT_RIGHT : TOOL_HIT_BODY;
    return this;
  }
  if (count > 0 && CPtInRegion::HitTestSegment(lines[0], lines[1], point, t)) {
    m_nHitPart = TOOL_HIT_BODY;
    return this;
  }
  return nullptr;
}

int CRegressionTool::BeginPlace(CDC* pDC, CXPoint* pXPoint, int x, int y) {
  CHelpTool::BeginPlace(pDC, pXPoint, x, y);
  LONGLONG key = 0;
  if (!XToKey(x, &key, pXPoint)) return 0;
  // Both anchors start on the clicked bar; the drag that follows pulls them apart.
  m_Record.startKey = m_Record.endKey = key;
  m_bPlacingShifted = 0;
  if (auto* indicator = IndicatorOf(m_pOwnerChart)) {
    // Refused when no plot holds data in view.
    LONGLONG firstKey = 0, lastKey = 0;
    // Only the return value matters; the two keys are not used.
    if (!indicator->GetPlotKeyRange(&firstKey, &lastKey)) return 0;
    m_Record.applyItem = 0;
    SetApplyItem(0);
    // The mouse is where the line is drawn: on a displaced plot the anchors lie d to its left.
    m_bPlacingShifted = 1;
    int bars = 0;
    const int d = ShiftPixels(&bars);
    if (bars > 0) {
      int fromX = 0, toX = 0;
      // The anchor would lie before the valid range once it is moved back by the displacement.
      if (KeyToX(m_llRangeFrom, &fromX) && x - d < fromX) return 0;
      // A click beyond the range end but within the displaced part takes the key at x - d at once.
      // With d = 18 and the end at 300, a click at 310 anchors at 292, and the flag is cleared so
      // that BeginDrag does not subtract d again.
      if (KeyToX(m_llRangeTo, &toX) && x > toX && x <= toX + d) {
        m_bPlacingShifted = 0;
        if (!XToKey(x - d, &key)) return 0;
        m_Record.startKey = m_Record.endKey = key;
        return 1;
      }
    }
  } else {
    m_Record.applyItem = 3;
    SetApplyItem(3);
  }
  return IsKeyInRange(m_Record.startKey);
}

int CRegressionTool::BeginDrag(CDC* pDC, CXPoint* pXPoint, int x, int y) {
  CHelpTool::BeginDrag(pDC, pXPoint, x, y);
  if (!pXPoint) pXPoint = GetXMapping();
  PrepareDrag(pXPoint);
  MakePens();
  int x1 = 0, x2 = 0;
  KeysToX(m_Record.startKey, &x1, m_Record.endKey, &x2);
  // Set by BeginPlace while the anchor still lies under the mouse; a drag of an existing line
  // works from its undisplaced anchors.
  if (m_bPlacingShifted) {
    const int d = ShiftPixels(nullptr);
    x1 -= d;
    x2 -= d;
  }
  SetScreenPoints(x1, 0, x2, 0);
  m_szDragExtent = CSize(std::abs(x2 - x1), 0);
  PrepareValueTip(pDC, x, y);
  return 1;
}

int CRegressionTool::DragTo(CDC* pDC, CXPoint* pXPoint, int x, int y) {
  int before[4];
  // Saved before the base class moves them, so that a refused step can be undone completely.
  std::copy(m_ScreenPoints, m_ScreenPoints + 4, before);
  const CPoint anchor = m_ptDragAnchor, mouse = m_ptLastMouse;
  const int anchorBar = m_nAnchorBarIndex;
  if (!CHelpTool::DragTo(pDC, pXPoint, x, y)) return 0;
  int bars = 0;
  const int d = ShiftPixels(&bars);
  // Without a displacement the base class's result stands and no further limits apply here.
  if (bars == 0) return 1;
  // On a displaced plot the anchors keep inside the valid range, and (unless the prices are
  // bars) the drawn line stays at or left of its end.
  int fromX = INT_MIN, toX = INT_MAX;
  KeyToX(m_llRangeFrom, &fromX);
  KeyToX(m_llRangeTo, &toX);
  CStock* stock = m_pOwnerChart ? m_pOwnerChart->GetStock() : nullptr;
  const bool barChart = stock && dynamic_cast<CBarChart*>(stock->GetPriceChart());
  bool refused = false;
  for (int at : {m_ScreenPoints[0], m_ScreenPoints[2]}) {
    LONGLONG key = 0;
    // With d = -18 and the range starting at 50, an anchor at 60 would be drawn at 42 and is
    // refused.
    if (bars < 0) refused = refused || at > toX || at + d < fromX;
    if (bars > 0) refused = refused || at < fromX || (!barChart && at + d > toX);
    refused = refused || !XToKey(at, &key);
  }
  if (!refused) return 1;
  // Back to the previous step: the XOR image of the refused one is drawn again to erase it.
  DrawDragImage(pDC);
  // The restore has to come between the two draw calls: the first needs the refused points to
  // erase their image, the second the former points to show theirs again and to reset the keys.
  std::copy(before, before + 4, m_ScreenPoints);
  m_ptDragAnchor = anchor;
  m_ptLastMouse = mouse;
  m_nAnchorBarIndex = anchorBar;
  DrawDragImage(pDC);
  return 0;
}

int CRegressionTool::EndDrag(CDC* pDC) {
  // The drag pens end here; Draw makes and deletes its own.
  DeletePens();
  // A new tool that was not moved is given up, and 0 tells the caller so.
  if (!WasMovedOrNotNew()) {
    CHelpTool::EndDrag(pDC);
    return 0;
  }
  // Anchors that a displaced plot puts outside the valid x range keep the keys they had.
  int bars = 0;
  const int d = ShiftPixels(&bars);
  int fromX = INT_MIN, toX = INT_MAX;
  KeyToX(m_llRangeFrom, &fromX);
  KeyToX(m_llRangeTo, &toX);
  bool outside = false;
  for (int x : {m_ScreenPoints[0], m_ScreenPoints[2]}) {
    if (bars < 0) outside = outside || x > toX || x + d < fromX;
    if (bars > 0) outside = outside || x < fromX;
  }
  LONGLONG k1 = 0, k2 = 0;
  if (!outside && XsToKeys(m_ScreenPoints[0], &k1, m_ScreenPoints[2], &k2)) {
    m_Record.startKey = k1;
    m_Record.endKey = k2;
  }
  CHelpTool::EndDrag(pDC);
  Draw(pDC);
  DrawTracker(pDC);
  // Draw can return before it fits anything, so the fit is brought up to date for the test below.
  if (!m_bDrawn) CalcRegression();
  // Both anchors on one bar, or no data between them, make no valid line.
  if (m_Fit.degenerate) return 0;
  m_bPlacingShifted = 0;
  return 1;
}

void CRegressionTool::OnAnchorLost() {
  // Goes back to the saved anchors in ascending order, and frees pens that an unfinished drag may
  // have left.
  m_Record.startKey = std::min(m_llSavedKey1, m_llSavedKey2);
  m_Record.endKey = std::max(m_llSavedKey1, m_llSavedKey2);
  DeletePens();
}

void CRegressionTool::CopyFrom(CToolObject* pSource, float) {
  CHelpTool::CopyFrom(pSource, 0);
  auto* source = dynamic_cast<CRegressionTool*>(pSource);
  if (!source || source == this) return;
  // Pen handles are not copied: each tool deletes its own, and shared handles would be deleted
  // twice.
  m_Record = source->m_Record;
  m_nSource = source->m_nSource;
  m_Fit = source->m_Fit;
  m_nStartX = source->m_nStartX;
  m_nEndX = source->m_nEndX;
  m_nShift = source->m_nShift;
  m_bDrawn = source->m_bDrawn;
}

void CRegressionTool::TakeScreenKeys() {
  LONGLONG k1 = 0, k2 = 0;
  if (XsToKeys(m_ScreenPoints[0], &k1, m_ScreenPoints[2], &k2)) {
    m_Record.startKey = k1;
    m_Record.endKey = k2;
  }
}

void CRegressionTool::GetTipText(CString* pText, int* pLines) {
  CString table = legacykit::LoadResString(GetObjectKind() == TOOL_KIND_LINEAR_REGRESS ? 60034 : 60036);
  if (table.IsEmpty()) table = "开始 : %s\n完 : %s\n角度 : %d|3";
  const CString format = legacykit::ConvertStringTable(table, 0);
  // The table text carries the format and the number of lines, split by a bar; the built-in text
  // gives 3. The format has to take two strings and one integer, in that order, to match the
  // arguments below.
  const int lines = std::atoi(legacykit::ConvertStringTable(table, 1).GetString());
  CPoint ends[6];
  // These are the ends as drawn, so an extended line shows its values at the extended ends.
  // Without a line both are set to the origin.
  if (Lines(ends) == 0) ends[0] = ends[1] = CPoint(0, 0);
  double unit = 1;
  // Only the Raff channel shows its values in the axis' unit.
  if (GetObjectKind() == TOOL_KIND_RAFF_REGRESS)
    if (CSubCanvas* pane = GetSubCanvas())
      if (CYAxis* axis = pane->GetYAxis()) unit = axis->GetUnitValue() != 0 ? axis->GetUnitValue() : 1;
  // The security's own price notation is used when known; otherwise the chart's decimals apply.
  auto format1 = [this, unit](int y) {
    const double v = YToValue(y) / unit;
    if (const CODE_INFO* code = GetChartCodeInfo())
      return legacykit::ConvertDoubleToString(v, code->notationBase, code->notationSubBase, code->priceDecimals, 1);
    return legacykit::ConvertDoubleToString(v, 1, 0, GetChartDecimals(), 1);
  };
  if (pText)
    pText->Format(format, format1(ends[0].y).GetString(), format1(ends[1].y).GetString(),
                  AngleOf(ends[1].x, ends[1].y, ends[0].x, ends[0].y));
  if (pLines) *pLines = lines;
}

void CRegressionTool::GetChannelPoints(LONGLONG* pFrom, LONGLONG* pTo) {
  if (pFrom) *pFrom = m_Record.startKey;
  if (pTo) *pTo = m_Record.endKey;
}

void CRegressionTool::GetEndPoints(LONGLONG* pKey1, double* pValue1, LONGLONG* pKey2, double* pValue2) {
  // Without a line the values are 0 while the keys are still given.
  const bool line = m_Fit.startY != INT_MIN;
  if (pKey1) *pKey1 = m_Record.startKey;
  if (pValue1) *pValue1 = line ? YToValue(m_Fit.startY) : 0;
  if (pKey2) *pKey2 = m_Record.endKey;
  if (pValue2) *pValue2 = line ? YToValue(m_Fit.endY) : 0;
}

void CRegressionTool::Serialize(CArchive& ar) {
  CHelpTool::Serialize(ar);
  // The record is stored as raw bytes, so field order, sizes and packing of both structures are
  // part of the file format. Linear and Raff tools use the narrower structure, and reading must
  // pick the same size as writing did.
  const UINT size = HasDeviationRecord() ? sizeof(DEVIATION_PROPERTY) : sizeof(REGRESS_PROPERTY);
  unsigned char bytes[sizeof(DEVIATION_PROPERTY)] = {};
  if (ar.IsStoring()) {
    if (HasDeviationRecord()) {
      std::memcpy(bytes, &m_Record, size);
    } else {
      REGRESS_PROPERTY narrow;
      narrow.applyItem = m_Record.applyItem;
      narrow.startKey = m_Record.startKey;
      narrow.endKey = m_Record.endKey;
      narrow.extendLeft = m_Record.extendLeft;
      narrow.extendRight = m_Record.extendRight;
      narrow.dateOnly = m_Record.dateOnly;
      narrow.lineStyle = m_Record.lineStyle;
      narrow.lineColor = m_Record.lineColor;
      narrow.lineWeight = m_Record.lineWeight;
      std::memcpy(bytes, &narrow, size);
    }
    ar.Write(bytes, size);
    return;
  }
  ar.EnsureRead(bytes, size);
  if (m_nStoredMajor == 1 && m_nStoredMinor == 1) {
    // The keys of the older form: doubles at the same places.
    for (size_t at : {offsetof(REGRESS_PROPERTY, startKey), offsetof(REGRESS_PROPERTY, endKey)}) {
      double old = 0;
      // The offsets come from the narrow structure but are used for both sizes, so the keys must
      // sit at the same place in each. Copying by memcpy avoids reading one type through a pointer
      // to another.
      std::memcpy(&old, bytes + at, sizeof old);
      // The fraction is dropped before scaling, so 1234.0 becomes 123400.
      const int64_t key = static_cast<int64_t>(old) * 100;
      std::memcpy(bytes + at, &key, sizeof key);
    }
  }
  // Starts from the current record so that the narrow form, which brings no multiplier, keeps the
  // one loaded by default.
  DEVIATION_PROPERTY record = m_Record;
  if (HasDeviationRecord()) {
    std::memcpy(&record, bytes, size);
  } else {
    REGRESS_PROPERTY narrow;
    std::memcpy(&narrow, bytes, size);
    record.applyItem = narrow.applyItem;
    record.startKey = narrow.startKey;
    record.endKey = narrow.endKey;
    record.extendLeft = narrow.extendLeft;
    record.extendRight = narrow.extendRight;
    record.dateOnly = narrow.dateOnly;
    record.lineStyle = narrow.lineStyle;
    record.lineColor = narrow.lineColor;
    record.lineWeight = narrow.lineWeight;
  }
  m_Record = record;
  // The source itself is not stored, so it is worked out again from the apply item.
  SetApplyItem(m_Record.applyItem);
}

int CRegressionTool::EditProperty(CCanvas* pCanvas) {
  std::unique_ptr<CRegressionSheet> sheet(NewRegressionSheet(GetObjectKind(), GetDisplayName(), this, pCanvas));
  sheet->m_Record = m_Record;
  sheet->m_Record.dateOnly = IsDailyPeriod();
  // The list now belongs to the sheet, which deletes it together with its entries.
  sheet->SetChartList(m_pOwnerChart ? m_pOwnerChart->GetValueNames() : nullptr);
  // On a displaced plot the sheet shows the bars the line is drawn at.
  const bool onPlot = PlotRecord() != nullptr && GetXMapping() != nullptr;
  int bars = 0;
  const int d = onPlot ? ShiftPixels(&bars) : 0;
  if (onPlot) {
    LONGLONG shown1 = 0, shown2 = 0;
    // Both keys must convert, or the sheet keeps the undisplaced pair; a mixture would show a
    // wrong span.
    if (MoveKeyByX(m_Record.startKey, d, &shown1, false) && MoveKeyByX(m_Record.endKey, d, &shown2, false)) {
      sheet->m_Record.startKey = shown1;
      sheet->m_Record.endKey = shown2;
    }
  }
  if (sheet->DoModal() != IDOK) return 0;
  DEVIATION_PROPERTY edited = sheet->m_Record;
  LONGLONG start = edited.startKey, end = edited.endKey;
  // For a plot displaced to the right the snap is done at the data bars. With d = 18 a shown
  // position of 118 goes back to 100, is snapped, returns to 118 for sorting and ends at 100. A
  // plot displaced to the left is snapped at the shown position and moved back once. A failed step
  // returns with the tool unchanged.
  if (onPlot && bars > 0 && (!MoveKeyByX(start, -d, &start, true) || !MoveKeyByX(end, -d, &end, true))) return 0;
  if (!SnapKeyToBar(&start) || !SnapKeyToBar(&end)) return 0;
  if (onPlot && bars > 0 && (!MoveKeyByX(start, d, &start, false) || !MoveKeyByX(end, d, &end, false))) return 0;
  if (start > end) std::swap(start, end);
  if (onPlot && (!MoveKeyByX(start, -d, &start, false) || !MoveKeyByX(end, -d, &end, false))) return 0;
  edited.startKey = start;
  edited.endKey = end;
  // The record and the source derived from it are changed together, so the next fit does not read
  // the wrong data.
  ChangeOnView(pCanvas, [&] {
    m_Record = edited;
    SetApplyItem(m_Record.applyItem);
  });
  return 1;
}
