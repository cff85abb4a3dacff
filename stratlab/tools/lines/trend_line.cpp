/*
 * Keeps a two-anchor line on a chart pane in step between its stored form, a bar key and a value
 * per end, and its screen points. Drawing turns the anchors into screen points and hands them to
 * the same routine that paints the line while it is dragged; the end of a drag goes the other way
 * and then redraws. Placing, moving and editing share one snapping routine, which turns a bar
 * index and a row into a bar or plot value, or into an empty marker that tells the caller to keep
 * its own value. The rest carries the line's style and anchors to and from the defaults file,
 * archives, the property sheet and formula records.
 */
#include "stratlab/tools/lines/trend_line.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "formulacore/engine.h"
#include "legacykit.h"
#include "platform/afxarch.h"
#include "stratengine/series.h"
#include "stratlab/canvas/canvas.h"
#include "stratlab/objects/indicatorbase.h"
#include "stratlab/objects/profitchart.h"
#include "stratlab/objects/stock.h"
#include "stratlab/series/barchart.h"
#include "stratlab/series/hittest.h"
#include "stratlab/series/pricechart.h"
#include "stratlab/series/subcanvas.h"
#include "stratlab/series/xpoint.h"
#include "stratlab/series/yaxis.h"
#include "stratlab/tools/lines/trend_line_sheet.h"
#include "stratlab/tools/sheets/tool_defaults.h"

IMPLEMENT_DYNCREATE(CTrendLine, CHelpTool)

namespace {

constexpr UINT kNameString = 30075;
constexpr UINT kTipString = 60040;
constexpr const char* kSection = "TRENDLINE_SECTION";
constexpr double kEmptyValue = 18446744073709551616.0;
constexpr double kEmptyValueAlt = 17298326168730075136.0;

// Both markers are exact doubles, so plain equality finds them; a value that has been through
// arithmetic or scaling no longer counts as empty.
bool IsEmptyValue(double v) { return v == kEmptyValue || v == kEmptyValueAlt; }

// The bars a value snaps to: the owner's own for a bar chart, else its series' price chart's.
CDataObjectArray* SnapBars(CChartObject* pOwner) {
  // The result is null when the owner, its stock or a suitable price chart is missing, and callers
  // read that as having no bars to snap to.
  if (auto* bars = dynamic_cast<CBarChart*>(pOwner)) return bars->GetData();
  CStock* stock = pOwner ? pOwner->GetStock() : nullptr;
  auto* price = stock ? dynamic_cast<CBasicChart*>(stock->GetPriceChart()) : nullptr;
  return price ? price->GetData() : nullptr;
}

// A price series of bars: the owner itself, or (for a chart that is neither a profit chart
// nor an indicator) its series' price chart.
bool OnBarSeries(CChartObject* pOwner) {
  if (dynamic_cast<CBarChart*>(pOwner)) return true;
  // Profit charts and indicators are refused before the stock is looked at, because their series
  // may well have a bar chart while their own values are not prices. BeginPlace relies on this to
  // reset the apply settings there.
  if (!pOwner || dynamic_cast<CProfitChart*>(pOwner) || dynamic_cast<CIndicatorBase*>(pOwner)) return false;
  CStock* stock = pOwner->GetStock();
  return stock && dynamic_cast<CBarChart*>(stock->GetPriceChart());
}

// The choices of the sheet's apply list: the indicator's or bar chart's own, the bar chart of
// the series for other charts; none for other price charts and profit charts.
CObList* ApplyList(CChartObject* pOwner) {
  if (!pOwner) return nullptr;
  if (dynamic_cast<CIndicatorBase*>(pOwner) && !dynamic_cast<CProfitChart*>(pOwner)) return pOwner->GetValueNames();
  // This test has to precede the CPriceChart one below, or a bar chart that is also a CPriceChart
  // would get no list.
  if (dynamic_cast<CBarChart*>(pOwner)) return pOwner->GetValueNames();
  if (dynamic_cast<CPriceChart*>(pOwner) || dynamic_cast<CProfitChart*>(pOwner)) return nullptr;
  CStock* stock = pOwner->GetStock();
  auto* bars = stock ? dynamic_cast<CBarChart*>(stock->GetPriceChart()) : nullptr;
  return bars ? bars->GetValueNames() : nullptr;
}

CString FormatValue(CToolObject* pTool, double dValue) {
  // The code's own notation decides the format when the tool has code info; otherwise the number
  // is plain, with the chart's decimals.
  if (const CODE_INFO* code = pTool->GetChartCodeInfo())
    return legacykit::ConvertDoubleToString(dValue, code->notationBase, code->notationSubBase, code->priceDecimals, 1);
  return legacykit::ConvertDoubleToString(dValue, 1, 0, pTool->GetChartDecimals(), 1);
}

// Gives the bar key for a formula's date and hhmmss time, moved on by the time shift.
// GetFormulaDrawing undoes both steps.
int64_t FormulaTime(int32_t nDate, int32_t nHhmmss) {
  // The cast comes before the multiplication because late times overflow a signed 32-bit int:
  // 235959 * 10000 is 2359590000, above 2147483647 but within a ULONG.
  const LONGLONG merged = legacykit::MergeDateTime(nDate, static_cast<ULONG>(nHhmmss) * 10000u);
  return legacykit::GetNextDtimeBySec(merged, legacykit::GetShiftTime());
}

}  // namespace

// ---- Defaults --------------------------------------------------------------------------------

constexpr TOOL_DEFAULT_KEY kTrendLineStyleKeys[] = {
    LongKey("trendline_linestyle", offsetof(TrendLineStyle, penStyle), 0),
    LongKey("trendline_linecolor", offsetof(TrendLineStyle, color), 0),
    LongKey("trendline_lineweight", offsetof(TrendLineStyle, weight), 0),
    IntKey("trendline_LeftExt", offsetof(TrendLineStyle, extendLeft), 0),
    IntKey("trendline_RightExt", offsetof(TrendLineStyle, extendRight), 0),
    IntKey("TrendLine_DisplayValue", offsetof(TrendLineStyle, showLabel), 1),
    IntKey("TrendLine_DisplayRight", offsetof(TrendLineStyle, labelAtRight), 0),
    IntKey("TrendLine_DisplayAngle", offsetof(TrendLineStyle, showAngle), 1),
    IntKey("TrendLine_DisplayRatio", offsetof(TrendLineStyle, showRatio), 1),
};

void LoadTrendLineStyleDefaults(TrendLineStyle* pStyle) {
  if (!pStyle) return;
  CToolDefaults(kSection).ReadKeys(kTrendLineStyleKeys, pStyle);
  // Has to follow ReadKeys, since it converts the weight that was just read from the file.
  pStyle->weight = PenWeightFromFile(pStyle->weight);
}

// Kept apart from the display keys so that either group can be loaded or saved without touching
// the other. The offsets are into TrendLineStyle, so ReadKeys and WriteKeys must be given a whole
// one.
constexpr TOOL_DEFAULT_KEY kTrendLineApplyKeys[] = {
    IntKey("TRENDLINE_APPLY_KIND", offsetof(TrendLineStyle, applyKind), 0),
    IntKey("TRENDLINE_APPLY_VALUE", offsetof(TrendLineStyle, applyValue), 0),
};

void LoadTrendLineApplyDefaults(TrendLineStyle* pStyle) {
  if (!pStyle) return;
  CToolDefaults(kSection).ReadKeys(kTrendLineApplyKeys, pStyle);
}

// Both loaders ignore a null pointer, so no check is needed here.
void LoadTrendLineDefaults(TrendLineStyle* pStyle) {
  LoadTrendLineStyleDefaults(pStyle);
  LoadTrendLineApplyDefaults(pStyle);
}

// Writes through the table the loader reads, so a key added there is both saved and loaded. The
// anchor times and values are in neither table and so do not become defaults.
void SaveTrendLineStyleDefaults(const TrendLineStyle& style) {
  CToolDefaults(kSection).WriteKeys(kTrendLineStyleKeys, &style);
}

void SaveTrendLineApplyDefaults(const TrendLineStyle& style) {
  CToolDefaults(kSection).WriteKeys(kTrendLineApplyKeys, &style);
}

// The angle is taken from the start and end points in the order given, while the ratio compares
// left with right. A line drawn from right to left therefore has a different angle but the same
// ratio. With both parts switched off the text is empty and DrawDragImage draws no label.
CString TrendLineLabel(const TrendLineStyle& style, const CString& angleFormat, int x1, int y1, int x2, int y2,
                       double dLeftValue, double dRightValue) {
  CString text;
  if (style.showAngle) text.Format(angleFormat.IsEmpty() ? CString("%d°") : angleFormat, CHelpTool::AngleOf(x2, y2, x1, y1));
  // Against a left value of 0 there is no ratio.
  if (style.showRatio && dLeftValue != 0) {
    // The change in percent from left to right: 50 to 55 gives 55 / 50 * 100 - 100 = 10, shown as
    // "10.00%", or "(10.00%)" after an angle.
    const double r = dRightValue / dLeftValue * 100 - 100;
    CString part;
    // Only an exact zero takes the short form; a change of 0.001 still prints as "0.00%".
    if (r == 0)
      part = style.showAngle ? "(0%)" : "0%";
    else
      part.Format(style.showAngle ? "(%.2f%%)" : "%.2f%%", r);
    text += part;
  }
  return text;
}

// ---- The line --------------------------------------------------------------------------------

CTrendLine::CTrendLine(CSubCanvas* pSubCanvas, char cLoadDefaults) : CTwoPointTool(TOOL_KIND_TREND_LINE) {
  // Restoring answers 1 either way.
  SetRestoreRedraw(TOOL_RESTORE_REDRAW_RESTORED, true);
  SetNameString(kNameString, "趋势线");
  m_bValueTipEnabled = 1;
  // The end point counts as the part being held from the start, as it does again in BeginPlace.
  m_nHitPart = TOOL_HIT_SECOND;
  InitDrawnTool(5, pSubCanvas);
  // Any other character leaves the member initialisers of TrendLineStyle in place.
  if (cLoadDefaults == '1') LoadTrendLineDefaults(&m_Style);
}

CTrendLine::~CTrendLine() { DeletePens(); }

void CTrendLine::MakePens() {
  // Frees the previous pair first, so repeated calls do not leak handles.
  DeletePens();
  // Weight 0 is the thinnest line, hence the pen is made one wider: 0 gives 1 pixel, 5 gives 6.
  MakePenPair(m_Style.penStyle, m_Style.weight + 1, static_cast<COLORREF>(m_Style.color), &m_hPen, &m_hBackPen);
}

void CTrendLine::DeletePens() { DeleteGdiHandles(&m_hPen, &m_hBackPen); }

// Drawing and hit testing both go through here, so an extended part that is visible can also be
// clicked.
void CTrendLine::DrawnSegment(int x1, int y1, int x2, int y2, CPoint* pFrom, CPoint* pTo) {
  // When x1 > x2 the end point is the left one; on one bar the start point is.
  const CPoint left = x1 > x2 ? CPoint(x2, y2) : CPoint(x1, y1);
  const CPoint right = x1 > x2 ? CPoint(x1, y1) : CPoint(x2, y2);
  *pFrom = left;
  *pTo = right;
  const CRect pane = GetClipRect();
  POINT out{};
  // Each ray starts at the opposite end and runs through this one to the pane's edge. Both use the
  // original left and right points, not *pFrom or *pTo, so extending one side cannot disturb the
  // other.
  if (m_Style.extendLeft) {
    ExtendRay(&out, right.x, right.y, left.x, left.y, pane.left, pane.top, pane.right, pane.bottom);
    *pFrom = out;
  }
  if (m_Style.extendRight) {
    ExtendRay(&out, left.x, left.y, right.x, right.y, pane.left, pane.top, pane.right, pane.bottom);
    *pTo = out;
  }
}

void CTrendLine::Draw(CDC* pDC) {
  int x1 = 0, x2 = 0;
  if (!pDC || !KeysToX(m_llStartKey, &x1, m_llEndKey, &x2)) return;
  // An extended line skips this check, as it can cross the view with both anchors outside it.
  if (!m_Style.extendLeft && !m_Style.extendRight) {
    CXPoint* xpoint = GetXMapping();
    LONGLONG first = 0, last = 0;
    if (!xpoint || !xpoint->GetViewDateRange(first, last)) return;
    const bool startIn = m_llStartKey >= first && m_llStartKey <= last;
    const bool endIn = m_llEndKey >= first && m_llEndKey <= last;
    if (!startIn && !endIn) return;
  }
  // DrawDragImage takes its coordinates from the stored screen points, so they must be set before
  // it is called.
  SetScreenPoints(x1, ValueToY(m_fStartPrice), x2, ValueToY(m_fEndPrice));
  // Making the pens here means DrawDragImage finds them and leaves them alone; this method then
  // deletes them.
  MakePens();
  DrawDragImage(pDC);
  DeletePens();
}

void CTrendLine::DrawDragImage(CDC* pDC) {
  if (!pDC) return;
  // Pens that already exist belong to the caller and stay; a pair made here is deleted at the end.
  const bool ownPens = m_hPen == nullptr || m_hBackPen == nullptr;
  if (ownPens) MakePens();
  const int x1 = m_ScreenPoints[0], y1 = m_ScreenPoints[1], x2 = m_ScreenPoints[2], y2 = m_ScreenPoints[3];
  CPoint from, to;
  DrawnSegment(x1, y1, x2, y2, &from, &to);
  const CRect pane = GetClipRect();
  BeginClip(pDC, pane.left, pane.top, pane.right, pane.bottom, R2_XORPEN);
  // The two strokes combine under XOR: over a background B, the background pen gives B ^ B = 0,
  // and the line pen C then gives 0 ^ C = C, the line's true colour. Repeating both strokes on the
  // same points takes the line off again.
  for (HPEN pen : {m_hBackPen, m_hPen}) {
    CPen* before = pDC->SelectObject(CPen::FromHandle(pen));
    pDC->MoveTo(from);
    pDC->LineTo(to);
    // The earlier pen must go back in, because GDI will not delete a pen that is still selected
    // into a device context.
    pDC->SelectObject(before);
  }
  if (m_bLabelsVisible && m_Style.showLabel) {
    // The label hangs on the anchors, not on the extended ends, so it stays with the points the
    // user placed.
    const CPoint left = x1 > x2 ? CPoint(x2, y2) : CPoint(x1, y1);
    const CPoint right = x1 > x2 ? CPoint(x1, y1) : CPoint(x2, y2);
    // The values are read back from the screen rows, so the percentage follows the line while it
    // is dragged, before the anchors change.
    const CString text = TrendLineLabel(m_Style, m_strAngleFormat, x1, y1, x2, y2, YToValue(left.y), YToValue(right.y));
    if (!text.IsEmpty()) {
      // In MFC the attribute DC can differ from the output DC, as in print preview, and text
      // metrics belong to the former.
      CDC* measure = pDC->m_hAttribDC ? CDC::FromHandle(pDC->m_hAttribDC) : pDC;
      const CSize size = measure->GetTextExtent(text);
      const CPoint at = m_Style.labelAtRight ? right : left;
      // The box ends at the left point, or starts at the right one, and is centred on its row. For
      // text 40 by 12 at (100, 50) it spans x 60 to 100 on the left, or 100 to 140 on the right,
      // and y 44 to 56.
      CRect box(at.x - size.cx, at.y - size.cy / 2, at.x, at.y + size.cy / 2);
      if (m_Style.labelAtRight) box = CRect(at.x, at.y - size.cy / 2, at.x + size.cx, at.y + size.cy / 2);
      const COLORREF before = pDC->SetTextColor(static_cast<COLORREF>(m_Style.color));
      pDC->DrawText(text, &box, DT_SINGLELINE | DT_VCENTER | DT_CENTER);
      pDC->SetTextColor(before);
    }
  }
  EndClip(pDC);
  if (ownPens) DeletePens();
}

CDrawObject* CTrendLine::HitTest(CPoint point) {
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  if (!StoredPointsAround(point, &x1, &y1, &x2, &y2)) return nullptr;
  // Thin lines keep a tolerance of 3 pixels so that they can still be picked.
  const int t = std::max(static_cast<int>(m_Style.weight), 3);
  // The handles go first because they lie on the segment too; the body test would otherwise claim
  // them.
  if (HitPointHandle(point, t, x1, y1, x2, y2)) return this;
  CPoint from, to;
  DrawnSegment(x1, y1, x2, y2, &from, &to);
  if (!CPtInRegion::HitTestSegment(from, to, point, t)) return nullptr;
  m_nHitPart = TOOL_HIT_BODY;
  return this;
}

// Searches in order for an exact key match. For an indicator the keys come from plot 0, yet
// SnapToBar applies the index to whichever plot is chosen, so the plots have to run bar for bar.
// The -1 for no match may be passed straight to SnapToBar, which then snaps nothing.
int CTrendLine::GetIndexOfTime(LONGLONG llTime) {
  if (auto* indicator = dynamic_cast<CIndicatorBase*>(m_pOwnerChart)) {
    const CArrayEx<PLOT_RESULT>* points = indicator->GetPlotCount() > 0 ? indicator->GetPlotPoints(0) : nullptr;
    for (INT_PTR i = 0; points && i < points->GetSize(); ++i)
      if ((*points)[i].key == llTime) return static_cast<int>(i);
    return -1;
  }
  CDataObjectArray* bars = SnapBars(m_pOwnerChart);
  for (INT_PTR i = 0; bars && i < bars->GetSize(); ++i)
    if (CBasicChart::KeyStamp(bars->GetAt(i)) == llTime) return static_cast<int>(i);
  return -1;
}

// pValue may be null when the caller needs just the row, as in SnapMove. The free kind is not
// tested here and would snap like the fixed one, so callers must handle it first.
int CTrendLine::SnapToBar(int nBarIndex, int y, int nApplyKind, int nApplyValue, double* pValue) {
  double out = kEmptyValue;
  double v = kEmptyValue;
  int answer = y;
  if (auto* indicator = dynamic_cast<CIndicatorBase*>(m_pOwnerChart)) {
    const int count = indicator->GetPlotCount();
    // A plot number the indicator does not have falls back to plot 0.
    const int plot = nApplyValue >= 0 && nApplyValue < count ? nApplyValue : 0;
    const CArrayEx<PLOT_RESULT>* points = count > 0 ? indicator->GetPlotPoints(plot) : nullptr;
    if (!points || points->GetSize() == 0 || nBarIndex < 0 || nBarIndex >= points->GetSize()) {
      if (pValue) *pValue = out;
      return y;
    }
    v = (*points)[nBarIndex].value;
    // A plot has one value per bar, so there is no high or low to choose between.
    if (nApplyKind == TRENDLINE_APPLY_HIGH_LOW) {
      if (pValue) *pValue = v;
      return ValueToY(v);
    }
  } else {
    CDataObjectArray* bars = SnapBars(m_pOwnerChart);
    if (!bars || nBarIndex < 0 || nBarIndex >= bars->GetSize()) {
      if (pValue) *pValue = out;
      return y;
    }
    const DATA_OBJECT& bar = bars->GetAt(nBarIndex);
    if (nApplyKind == TRENDLINE_APPLY_HIGH_LOW) {
      const int yHigh = ValueToY(bar.high), yLow = ValueToY(bar.low);
      bool high = false;
      // Screen rows grow downwards. With the high at row 100 and the low at 140, y = 115 takes the
      // high (15 against 25) and y = 130 the low (30 against 10). A tie at 120 goes to the high,
      // and a point beyond either end takes that end.
      if (yHigh <= yLow) {  // the high above the low
        high = y <= yHigh || (y < yLow && (y - yHigh) <= (yLow - y));
      } else {  // an inverted axis
        // The same choice mirrored: with the high at row 140 and the low at 100, y = 125 takes the
        // high (15 against 25).
        high = y >= yHigh || (y > yLow && (yHigh - y) <= (y - yLow));
      }
      out = high ? bar.high : bar.low;
      if (pValue) *pValue = out;
      return high ? yHigh : yLow;
    }
    // Any number other than 0, 1 or 2 means the close.
    v = nApplyValue == 0 ? bar.open : nApplyValue == 1 ? bar.high : nApplyValue == 2 ? bar.low : bar.close;
  }
  // A bar without a value must not reach ValueToY; the marker goes out instead and the row stays.
  if (IsEmptyValue(v)) {
    if (pValue) *pValue = v;
    return y;
  }
  const int yv = ValueToY(v);
  // The magnet pulls from less than 10 pixels away: with the value at row 200, y = 209 snaps and y
  // = 210 does not. The value handed out is then still the empty marker. The fixed kind snaps from
  // any distance.
  if (nApplyKind == TRENDLINE_APPLY_MAGNET && std::abs(y - yv) >= 10) {
    if (pValue) *pValue = out;
    return y;
  }
  if (pValue) *pValue = v;
  answer = yv;
  return answer;
}

// Falls back to the axis value at y when the snap gives nothing, for instance for index -1 or
// outside the magnet's reach.
double CTrendLine::ValueForPoint(int nBarIndex, int y) {
  if (m_Style.applyKind == TRENDLINE_APPLY_FREE) return YToValue(y);
  double value = kEmptyValue;
  SnapToBar(nBarIndex, y, m_Style.applyKind, m_Style.applyValue, &value);
  return IsEmptyValue(value) ? YToValue(y) : value;
}

// Snaps the first point to the bar's value.
int CTrendLine::BeginPlace(CDC* pDC, CXPoint* pXPoint, int x, int y) {
  CHelpTool::BeginPlace(pDC, pXPoint, x, y);
  m_nHitPart = TOOL_HIT_SECOND;
  LONGLONG start = 0;
  // Leaves before the anchors are changed when x gives no key.
  if (!XToKey(x, &start, pXPoint)) return 0;
  // Both ends start on the same bar, so the line has no length until its end is dragged.
  m_llStartKey = m_llEndKey = start;
  // The apply settings must be put in order before ValueForPoint reads them. On a bar series a
  // value outside 0 to 3 becomes 0, the open; elsewhere the line becomes free.
  if (OnBarSeries(m_pOwnerChart)) {
    if (m_Style.applyValue < 0 || m_Style.applyValue > 3) m_Style.applyValue = 0;
  } else {
    m_Style.applyKind = m_Style.applyValue = 0;
  }
  const double value = ValueForPoint(GetIndexOfTime(start), y);
  m_fStartPrice = m_fEndPrice = static_cast<float>(value);
  return IsKeyInRange(start);
}

// Measures the drag's extent from the points just set.
int CTrendLine::BeginDrag(CDC* pDC, CXPoint* pXPoint, int x, int y) {
  CTwoPointTool::BeginDrag(pDC, pXPoint, x, y);
  m_szDragExtent = CSize(std::abs(m_ScreenPoints[2] - m_ScreenPoints[0]), std::abs(m_ScreenPoints[3] - m_ScreenPoints[1]));
  return 1;
}

// The base's end of drag runs on the unmoved path too.
int CTrendLine::EndDrag(CDC* pDC) {
  // Draw makes its own pens, so any left from the drag can go on either path.
  DeletePens();
  if (!WasMovedOrNotNew()) {
    CHelpTool::EndDrag(pDC);
    return 0;
  }
  // Must come before Draw, which recomputes the screen points from the anchors; otherwise the line
  // would jump back to where it was before the drag.
  TakeScreenPoints();
  CHelpTool::EndDrag(pDC);
  Draw(pDC);
  DrawTracker(pDC);
  return 1;
}

// Changes the source as well as this line: the copy takes over the old position and apply
// settings, and the source is the one that moves away.
void CTrendLine::CopyFrom(CToolObject* pSource, float fOffsetFactor) {
  auto* source = CopyPointsOf<CTrendLine>(pSource, 0);
  if (!source) return;
  // Copied before the source is set free, so that the copy keeps the apply kind.
  m_Style = source->m_Style;
  source->m_Style.applyKind = TRENDLINE_APPLY_FREE;
  if (fOffsetFactor != 0.0f) {
    // The same offset goes on both ends, which keeps the slope: with an offset of 2, values 10 and
    // 12 become 12 and 14.
    const double offset = source->GetValueOffset(fOffsetFactor);
    source->m_fStartPrice = static_cast<float>(source->m_fStartPrice + offset);
    source->m_fEndPrice = static_cast<float>(source->m_fEndPrice + offset);
  }
}

void CTrendLine::SnapMove(int* pPoint, const int* pReference, int* pDx, int* pDy, int bAllowSnap) {
  if (m_Style.applyKind == TRENDLINE_APPLY_FREE) {
    CTwoPointTool::SnapMove(pPoint, pReference, pDx, pDy, bAllowSnap);
    return;
  }
  LONGLONG key = 0;
  // The key is looked up before pPoint[0] moves, so the snap uses the bar the point came from. If
  // no bar has that key, the index is -1 and the vertical move stays as asked.
  XToKey(pPoint[0], &key);
  const int index = GetIndexOfTime(key);
  pPoint[0] += *pDx;
  const int moved = pPoint[1] + *pDy;
  // *pDy is rewritten so that the caller sees the real move. With the point at row 200, *pDy = 5
  // and a magnet value at row 212, 205 is 7 pixels off and snaps, so *pDy becomes 12.
  const int snapped = SnapToBar(index, moved, m_Style.applyKind, m_Style.applyValue, nullptr);
  *pDy = snapped - pPoint[1];
  // Written last, because the new *pDy is measured from the old row.
  pPoint[1] = snapped;
}

void CTrendLine::GetTipText(CString* pText, int* pLines) {
  // The table holds a format and a line count separated by a bar. A replacement string must keep
  // two %s and one %d in this order to match the Format call below.
  CString table = legacykit::LoadResString(kTipString);
  if (table.IsEmpty()) table = "开始 : %s\n完 : %s\n角度 : %d|3";
  const CString format = legacykit::ConvertStringTable(table, 0);
  const int lines = std::atoi(legacykit::ConvertStringTable(table, 1).GetString());
  double unit = 1;
  if (CSubCanvas* pane = GetSubCanvas())
    if (CYAxis* axis = pane->GetYAxis()) unit = axis->GetUnitValue() != 0 ? axis->GetUnitValue() : 1;
  // Taken from the screen points, so the tip shows the position during a drag, before EndDrag
  // updates the anchors.
  const CString start = FormatValue(this, YToValue(m_ScreenPoints[1]) / unit);
  const CString end = FormatValue(this, YToValue(m_ScreenPoints[3]) / unit);
  if (pText)
    pText->Format(format, start.GetString(), end.GetString(),
                  AngleOf(m_ScreenPoints[2], m_ScreenPoints[3], m_ScreenPoints[0], m_ScreenPoints[1]));
  if (pLines) *pLines = lines;
}

int CTrendLine::EditProperty(CCanvas* pCanvas) {
  // The sheet edits a single record, so the current anchors are copied into the style before it
  // opens.
  m_Style.startTime = m_llStartKey;
  m_Style.endTime = m_llEndKey;
  m_Style.startValue = m_fStartPrice;
  m_Style.endValue = m_fEndPrice;
  m_Style.dailyPeriod = IsDailyPeriod();
  CObList* list = ApplyList(m_pOwnerChart);
  // Without choices for the apply list there is nothing to snap to, so the line is made free
  // before the sheet shows it.
  if (!list || list->IsEmpty()) m_Style.applyKind = m_Style.applyValue = 0;
  CTrendLineSheet sheet(GetDisplayName(), this, pCanvas);
  sheet.SetChartList(list);
  if (!RunRecordSheet(sheet, &m_Style)) return 0;
  // For these kinds the bar decides the value, so the typed ones are not used. The rows of the
  // current anchors are passed in because the high/low kind needs them to pick the nearer end; an
  // anchor whose bar gives no value stays as it is.
  if (m_Style.applyKind == TRENDLINE_APPLY_FIXED || m_Style.applyKind == TRENDLINE_APPLY_HIGH_LOW) {
    int x1 = 0, x2 = 0;
    KeysToX(m_llStartKey, &x1, m_llEndKey, &x2);
    const int y1 = ValueToY(m_fStartPrice), y2 = ValueToY(m_fEndPrice);
    double value = kEmptyValue;
    SnapToBar(GetIndexOfTime(m_llStartKey), y1, m_Style.applyKind, m_Style.applyValue, &value);
    if (!IsEmptyValue(value)) m_fStartPrice = static_cast<float>(value);
    value = kEmptyValue;
    SnapToBar(GetIndexOfTime(m_llEndKey), y2, m_Style.applyKind, m_Style.applyValue, &value);
    if (!IsEmptyValue(value)) m_fEndPrice = static_cast<float>(value);
  } else {
    m_fStartPrice = static_cast<float>(m_Style.startValue);
    m_fEndPrice = static_cast<float>(m_Style.endValue);
  }
  if (pCanvas) pCanvas->RedrawAll();
  return 1;
}

void CTrendLine::Serialize(CArchive& ar) {
  if (SerializeWithPoints(ar, 3)) {
    // Written as raw bytes from the start of the structure, so reordering or resizing the first
    // nine fields would change the stored format.
    ar.Write(&m_Style, kTrendLineDisplayBytes);
    ar << m_Style.applyKind << m_Style.applyValue;
    return;
  }
  const int major = m_nStoredMajor, minor = m_nStoredMinor;
  const bool later = major > 1;
  // Reading goes into a copy: fields an older form lacks keep their present values, and a read
  // that throws leaves the line's style untouched.
  TrendLineStyle style = m_Style;
  if (!later && minor <= 1) {
    // Three int32 fields: pen style, colour and weight.
    ar.EnsureRead(&style, 12);
    style.extendLeft = style.extendRight = 0;
  } else if (!later && minor == 2) {
    // Five int32 fields: the two extensions come on top of the first three.
    ar.EnsureRead(&style, 20);
  } else {
    ar.EnsureRead(&style, kTrendLineDisplayBytes);
    // Minor versions 3 and 4 end after the display fields. Any major version above 1 is read in
    // the newest layout.
    if (later || minor > 4) ar >> style.applyKind >> style.applyValue;
  }
  m_Style = style;
}

// ---- Formula lines ---------------------------------------------------------------------------

void CTrendLine::SetFormulaDrawing(const TrendLine* pRecord, const TrendLineStyle* pStyle) {
  if (pRecord == nullptr) return;
  // The style goes in first because the record then overrides its extensions, colour, pen and
  // weight.
  if (pStyle) m_Style = *pStyle;
  // One negative index is enough to make both ends use date and time.
  if (pRecord->beginBar >= 0 && pRecord->endBar >= 0) {
    auto* chart = dynamic_cast<CBasicChart*>(m_pOwnerChart);
    CDataObjectArray* bars = chart ? chart->GetData() : nullptr;
    // An index past the last bar, or an owner without bars, gives key 0.
    auto at = [bars](int n) { return bars && n < bars->GetSize() ? CBasicChart::KeyStamp(bars->GetAt(n)) : 0; };
    m_llStartKey = at(pRecord->beginBar);
    m_llEndKey = at(pRecord->endBar);
  } else {
    m_llStartKey = FormulaTime(pRecord->beginDate, pRecord->beginTime);
    m_llEndKey = FormulaTime(pRecord->endDate, pRecord->endTime);
  }
  SetLabelsVisible(1);
  m_fStartPrice = static_cast<float>(pRecord->beginValue);
  m_fEndPrice = static_cast<float>(pRecord->endValue);
  m_nFormulaDrawingId = pRecord->id;
  m_Style.extendLeft = pRecord->extendLeft == 1;
  m_Style.extendRight = pRecord->extendRight == 1;
  m_Style.color = pRecord->color;
  // The engine counts styles from 1 and the pen from 0: code 3 becomes 2, while 0 or 7 becomes 0,
  // solid.
  m_Style.penStyle = pRecord->style >= 1 && pRecord->style <= 5 ? pRecord->style - 1 : 0;
  m_Style.weight = pRecord->size >= 5 ? 5 : pRecord->size;
}

// The record is created on the first call and reused, so the pointer stays good as long as the
// line does, but each call overwrites what it points to.
TrendLine* CTrendLine::GetFormulaDrawing() {
  if (!m_pFormulaRecord) {
    m_pFormulaRecord = std::make_unique<TrendLine>();
    *m_pFormulaRecord = TrendLine{};
    m_pFormulaRecord->id = -1;
  }
  TrendLine& record = *m_pFormulaRecord;
  record.id = GetObjectNumber();
  const LONG shift = legacykit::GetShiftTime();
  LONG date = 0;
  ULONG time = 0;
  // The negative shift takes off what FormulaTime added.
  legacykit::SeparateDateTime(date, time, legacykit::GetNextDtimeBySec(m_llStartKey, -shift));
  record.beginDate = date;
  // Dividing by 10000 brings the time back to hhmmss and drops anything below a second.
  record.beginTime = static_cast<int32_t>(time / 10000);
  record.beginValue = m_fStartPrice;
  // date and time are reused here, so the start fields must already have been copied out.
  legacykit::SeparateDateTime(date, time, legacykit::GetNextDtimeBySec(m_llEndKey, -shift));
  record.endDate = date;
  record.endTime = static_cast<int32_t>(time / 10000);
  record.endValue = m_fEndPrice;
  record.extendLeft = m_Style.extendLeft ? 1 : 0;
  record.extendRight = m_Style.extendRight ? 1 : 0;
  record.reserved = 0;
  record.size = m_Style.weight;
  record.color = m_Style.color;
  // The reverse of the mapping in SetFormulaDrawing: pen styles 0 to 4 become 1 to 5, and anything
  // else becomes 1, solid.
  record.style = m_Style.penStyle >= 0 && m_Style.penStyle <= 4 ? m_Style.penStyle + 1 : 1;
  record.modified = 0;
  record.beginBar = record.endBar = -1;
  record.display = 1;
  return m_pFormulaRecord.get();
}
