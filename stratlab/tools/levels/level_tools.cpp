/*
 * Draws horizontal price levels over a span of time picked with two anchors, either quarter lines
 * between the span's high and low or Tirone lines built from high, low and close. The shared tool
 * turns anchor pixels into bar keys, reads the range of the chosen source, asks the concrete class
 * for its levels through LevelValues, and stores prices, pixel rows and span edges that drawing,
 * hit testing, labels and tips then read. The anchor keys are the lasting state, while during a
 * drag the screen points lead and EndDrag turns them back into keys. Both tools keep their
 * settings in the wider Tirone record, and the quadrant tool converts at its edges: sheet,
 * defaults and archive. CalcLevelsAt must therefore have run before the stored levels are used.
 */
#include "stratlab/tools/levels/level_tools.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "formulacore/engine.h"
#include "formulaui/manager.h"
#include "legacykit.h"
#include "platform/afxarch.h"
#include "stratengine/series.h"
#include "stratlab/canvas/canvas.h"
#include "stratlab/objects/indicator.h"
#include "stratlab/objects/stock.h"
#include "stratlab/series/barchart.h"
#include "stratlab/series/hittest.h"
#include "stratlab/series/subcanvas.h"
#include "stratlab/series/xpoint.h"
#include "stratlab/tools/levels/level_sheets.h"
#include "stratlab/tools/sheets/tool_defaults.h"

// MFC creates the objects of an archive through these entries, so both tools need a constructor
// that can be called without arguments.
IMPLEMENT_DYNCREATE(CQuadrantLine, CHelpTool)
IMPLEMENT_DYNCREATE(CTironeLevel, CHelpTool)

namespace {

constexpr UINT kQuadrantName = 30057;
constexpr UINT kTironeName = 30074;
constexpr UINT kSupportString = 62688;     // "支持线"
constexpr UINT kResistanceString = 62689;  // "阻力线"
constexpr UINT kQuadrantTip = 60035;
constexpr UINT kTironeTip = 60039;
constexpr const char* kQuadrantSection = "QUADRANTLINE_SECTION";
constexpr const char* kTironeSection = "TIRONELEVEL_SECTION";
constexpr double kEmptyValue = 18446744073709551616.0;
constexpr double kEmptyValueAlt = 17298326168730075136.0;
// The two x results of TimeToXOrMissing that Draw refuses to draw from.
constexpr int kNoX = -32768;
constexpr int kFarX = 32767;

// Exact comparison is intended: the markers are stored as these very doubles, not computed.
bool IsEmptyValue(double v) { return v == kEmptyValue || v == kEmptyValueAlt; }

// The two shared names, loaded once.
const CString& Resistance() {
  // The lambda runs on the first call and the static keeps its result, so later calls return a
  // reference to the same string. An empty resource falls back to the built-in text.
  static const CString text = [] {
    CString s = legacykit::LoadResString(kResistanceString);
    return s.IsEmpty() ? CString("阻力线") : s;
  }();
  return text;
}
const CString& Support() {
  static const CString text = [] {
    CString s = legacykit::LoadResString(kSupportString);
    return s.IsEmpty() ? CString("支持线") : s;
  }();
  return text;
}

CString SecondLine(UINT nId, const char* pFallback) {
  CString name;
  // Index 1 is the second newline-separated part of the resource. When there is no such part the
  // name stays empty and the fallback is returned.
  AfxExtractSubString(name, legacykit::LoadResString(nId), 1, '\n');
  return name.IsEmpty() ? CString(pFallback) : name;
}

// The format and line count of a tip string "format|lines".
void TipFormat(UINT nId, const char* pFallback, CString* pFormat, int* pLines) {
  CString table = legacykit::LoadResString(nId);
  // The fallback replaces the whole table, format and count together, so it needs its own "|lines"
  // ending: a text ending in "|5" sets five lines.
  if (table.IsEmpty()) table = pFallback;
  *pFormat = legacykit::ConvertStringTable(table, 0);
  *pLines = std::atoi(legacykit::ConvertStringTable(table, 1).GetString());
}

// An old date-time double of the chart form: truncated, times 100.
int64_t OldTime(double d) { return static_cast<int64_t>(d) * 100; }

// Null means the owner is not an indicator. Callers use that to choose between plot points and the
// bars of a basic chart.
CIndicator* IndicatorOf(CChartObject* pOwner) { return dynamic_cast<CIndicator*>(pOwner); }

// Whether any plot of the indicator holds a value.
bool HasPlottedValues(CIndicator* pIndicator) {
  // One usable value in one plot is enough. Plots without a point array are skipped, and an
  // indicator with nothing but empty markers answers false, which makes BeginPlace refuse the
  // tool.
  for (int plot = 0; plot < pIndicator->GetPlotCount(); ++plot) {
    const CArrayEx<PLOT_RESULT>* points = pIndicator->GetPlotPoints(plot);
    for (INT_PTR i = 0; points && i < points->GetSize(); ++i)
      if (!IsEmptyValue((*points)[i].value)) return true;
  }
  return false;
}

}  // namespace

// Leaves pTo->method as it was, because the quadrant record has no such field. RunSheet relies on
// this when it writes the sheet's result back.
void QuadrantToTirone(const QUADRANT_PROPERTY& from, TIRONE_PROPERTY* pTo) {
  pTo->applyItem = from.applyItem;
  pTo->startTime = from.startTime;
  pTo->endTime = from.endTime;
  // The ten 4-byte fields after the times are copied as one block of 40 bytes. They start at 20 in
  // the quadrant record (4 for the item, 16 for the times) and at 24 here, where the method adds
  // 4. A field added, moved or resized in one struct alone breaks this copy.
  std::memcpy(reinterpret_cast<char*>(pTo) + 24, reinterpret_cast<const char*>(&from) + 20, 40);
}

// The reverse of QuadrantToTirone with the offsets exchanged; the method is dropped.
QUADRANT_PROPERTY TironeToQuadrant(const TIRONE_PROPERTY& from) {
  QUADRANT_PROPERTY to;
  to.applyItem = from.applyItem;
  to.startTime = from.startTime;
  to.endTime = from.endTime;
  std::memcpy(reinterpret_cast<char*>(&to) + 20, reinterpret_cast<const char*>(&from) + 24, 40);
  return to;
}

// ---- Defaults --------------------------------------------------------------------------------

constexpr TOOL_DEFAULT_KEY kQuadrantPropertyKeys[] = {
    IntKey("quadrantline_left", offsetof(QUADRANT_PROPERTY, extendLeft), 0),
    IntKey("quadrantline_right", offsetof(QUADRANT_PROPERTY, extendRight), 0),
};

// Loading and saving share one key table, so a key renamed or added there changes both directions
// together. The apply item and the times have no key.
void LoadQuadrantLinePropertyDefaults(QUADRANT_PROPERTY* pRecord) {
  CToolDefaults(kQuadrantSection).ReadKeys(kQuadrantPropertyKeys, pRecord);
}

void SaveQuadrantLinePropertyDefaults(const QUADRANT_PROPERTY& record) {
  CToolDefaults(kQuadrantSection).WriteKeys(kQuadrantPropertyKeys, &record);
}

// Each key is tied to its field by offset and by the Int or Long kind, so a field whose type
// changes needs its entry changed too.
constexpr TOOL_DEFAULT_KEY kQuadrantStyleKeys[] = {
    LongKey("quadrantline_linestyle", offsetof(QUADRANT_PROPERTY, lineStyle), 0),
    LongKey("quadrantline_linecolor", offsetof(QUADRANT_PROPERTY, lineColor), 0),
    LongKey("quadrantline_lineweight", offsetof(QUADRANT_PROPERTY, lineWeight), 0),
    IntKey("QuadrantLine_DisplayValue", offsetof(QUADRANT_PROPERTY, displayValue), 1),
    IntKey("QuadrantLine_DisplayRight", offsetof(QUADRANT_PROPERTY, displayRight), 0),
    IntKey("QuadrantLine_DisplayRatio", offsetof(QUADRANT_PROPERTY, displayRatio), 1),
    IntKey("QuadrantLine_DisplayPrice", offsetof(QUADRANT_PROPERTY, displayPrice), 1),
};

void LoadQuadrantLineStyleDefaults(QUADRANT_PROPERTY* pRecord) {
  CToolDefaults(kQuadrantSection).ReadKeys(kQuadrantStyleKeys, pRecord);
  // Must follow ReadKeys, since it converts the weight that ReadKeys has just put in the record.
  pRecord->lineWeight = PenWeightFromFile(pRecord->lineWeight);
}

void SaveQuadrantLineStyleDefaults(const QUADRANT_PROPERTY& record) {
  CToolDefaults(kQuadrantSection).WriteKeys(kQuadrantStyleKeys, &record);
}

// The two groups fill different fields, so their order does not matter.
void LoadQuadrantLineDefaults(QUADRANT_PROPERTY* pRecord) {
  LoadQuadrantLinePropertyDefaults(pRecord);
  LoadQuadrantLineStyleDefaults(pRecord);
}

// The same two extension switches as the quadrant table plus the method, under the Tirone tool's
// own section.
constexpr TOOL_DEFAULT_KEY kTironePropertyKeys[] = {
    IntKey("tironelevel_left", offsetof(TIRONE_PROPERTY, extendLeft), 0),
    IntKey("tironelevel_right", offsetof(TIRONE_PROPERTY, extendRight), 0),
    IntKey("tironelevel_midmeanentry", offsetof(TIRONE_PROPERTY, method), 0),
};

void LoadTironeLevelPropertyDefaults(TIRONE_PROPERTY* pRecord) {
  CToolDefaults(kTironeSection).ReadKeys(kTironePropertyKeys, pRecord);
}

void SaveTironeLevelPropertyDefaults(const TIRONE_PROPERTY& record) {
  CToolDefaults(kTironeSection).WriteKeys(kTironePropertyKeys, &record);
}

constexpr TOOL_DEFAULT_KEY kTironeStyleKeys[] = {
    LongKey("tironelevel_linestyle", offsetof(TIRONE_PROPERTY, lineStyle), 0),
    LongKey("tironelevel_linecolor", offsetof(TIRONE_PROPERTY, lineColor), 0),
    LongKey("tironelevel_lineweight", offsetof(TIRONE_PROPERTY, lineWeight), 0),
    IntKey("TironeLevel_DisplayValue", offsetof(TIRONE_PROPERTY, displayValue), 1),
    IntKey("TironeLevel_DisplayRight", offsetof(TIRONE_PROPERTY, displayRight), 0),
    IntKey("TironeLevel_DisplayRatio", offsetof(TIRONE_PROPERTY, displayRatio), 1),
    IntKey("TironeLevel_DisplayPrice", offsetof(TIRONE_PROPERTY, displayPrice), 1),
};

void LoadTironeLevelStyleDefaults(TIRONE_PROPERTY* pRecord) {
  CToolDefaults(kTironeSection).ReadKeys(kTironeStyleKeys, pRecord);
  // As for the quadrant lines, the weight is converted after the keys have been read.
  pRecord->lineWeight = PenWeightFromFile(pRecord->lineWeight);
}

void SaveTironeLevelStyleDefaults(const TIRONE_PROPERTY& record) {
  CToolDefaults(kTironeSection).WriteKeys(kTironeStyleKeys, &record);
}

// Leaves the apply item and the times alone, so the constructor can load straight into m_Set.
void LoadTironeLevelDefaults(TIRONE_PROPERTY* pRecord) {
  LoadTironeLevelPropertyDefaults(pRecord);
  LoadTironeLevelStyleDefaults(pRecord);
}

// ---- Level values and labels -----------------------------------------------------------------

int QuadrantLevelValues(double dHigh, double dLow, double* pOut) {
  // Levels run from top to bottom: a high of 20 and a low of 10 give 20, 17.5, 15, 12.5 and 10.
  // Index 2 must stay the middle line, because the dotted pen and the two handles use that index.
  const double r = dHigh - dLow;
  pOut[0] = dHigh;
  pOut[1] = dHigh - 0.25 * r;
  pOut[2] = dHigh - 0.5 * r;
  pOut[3] = dHigh - 0.75 * r;
  pOut[4] = dLow;
  return 5;
}

int TironeLevelValues(int nMethod, double dHigh, double dLow, double dClose, double* pOut) {
  const double r = dHigh - dLow;
  // Any method other than the mean one takes this branch. The lines are not in price order: a high
  // of 40 and a low of 10 give 30, 20 and then the middle, 25, which keeps the middle at index 2.
  if (nMethod != TIRONE_MEAN) {
    pOut[0] = dHigh - r / 3;
    pOut[1] = dLow + r / 3;
    pOut[2] = dLow + r / 2;
    return 3;
  }
  // With a high of 40, a low of 10 and a close of 31 the mean is 27 and the range 30, so the
  // levels are 57, 44, 27, 14 and -3. The outer ones can lie outside the span's own range.
  const double am = (dHigh + dLow + dClose) / 3;
  pOut[0] = am + r;
  pOut[1] = 2 * am - dLow;
  pOut[2] = am;
  pOut[3] = 2 * am - dHigh;
  pOut[4] = am - r;
  return 5;
}

CString LevelLabelText(const CString& strName, const CString& strPrice, int bRatio, int bPrice) {
  // Both switches on give "50.00%(12.30)", the ratio alone "50.00%", the price alone "12.30". With
  // both off the text is empty and DrawLevelLabel draws nothing.
  CString text = bRatio ? strName : CString();
  if (bPrice) text += bRatio ? "(" + strPrice + ")" : strPrice;
  return text;
}

// ---- The shared tool -------------------------------------------------------------------------

CLevelTool::CLevelTool(int nKind, CSubCanvas* pSubCanvas) : CTwoPointTool(nKind) {
  // Restoring answers 1 either way.
  SetRestoreRedraw(TOOL_RESTORE_REDRAW_RESTORED, true);
  m_bValueTipEnabled = 1;
  m_nHitPart = TOOL_HIT_RIGHT;
  // Users move the ends in time only; the heights follow from the prices inside the span.
  m_nAxisLock = TOOL_AXIS_HORIZONTAL_ONLY;
  InitDrawnTool(3, pSubCanvas);
  // The returned strings are ignored here. The calls fill the two static names before any label is
  // drawn.
  Resistance();
  Support();
}

// The pens can still exist here if the tool goes away between BeginDrag and EndDrag.
CLevelTool::~CLevelTool() { DeletePens(); }

CString CLevelTool::PriceText(double dValue, int bGrouped) {
  // A known code supplies its own price notation and decimals. Otherwise the price is written
  // plainly with the chart's decimals.
  if (const CODE_INFO* code = GetChartCodeInfo())
    return legacykit::ConvertDoubleToString(dValue, code->notationBase, code->notationSubBase, code->priceDecimals,
                                            bGrouped);
  return legacykit::ConvertDoubleToString(dValue, 1, 0, GetChartDecimals(), bGrouped);
}

void CLevelTool::SelectPlot() {
  // Reset first, so that each early return below leaves the lines undisplaced instead of keeping
  // the shift of a plot chosen earlier.
  m_nDisplace = 0;
  m_nShift = 0;
  m_bMainIsBars = 1;
  CIndicator* indicator = IndicatorOf(m_pOwnerChart);
  if (!indicator) return;
  CStock* stock = indicator->GetStock();
  m_bMainIsBars = stock && dynamic_cast<CBarChart*>(stock->GetPriceChart()) ? 1 : 0;
  // Plot sources count from 10, so source 12 is plot 2. A source below 10 gives a negative index
  // and is not a plot.
  const int plot = m_nLevelSource - 10;
  if (plot < 0 || plot >= indicator->GetPlotCount()) return;
  const FormulaPlotProperty* property = indicator->GetPlotProperty(plot);
  CXPoint* xpoint = GetXMapping();
  if (!property || !xpoint) return;
  m_nDisplace = property->value5;
  // The displacement is in bars and the shift in pixels: 3 bars at a spacing of 8 give 24. It
  // depends on the present bar spacing, which is why CalcLevelsAt calls this method each time.
  m_nShift = static_cast<int>(m_nDisplace * xpoint->GetBarSpacing());
}

// Lowest and highest value between two keys, both ends included and accepted in either order. On
// an indicator, a result of 0 leaves the outputs untouched.
int CLevelTool::SourceRange(LONGLONG llFirst, LONGLONG llLast, double* pLow, double* pHigh) {
  if (llFirst > llLast) std::swap(llFirst, llLast);
  if (CIndicator* indicator = IndicatorOf(m_pOwnerChart)) {
    // The plot's own points between the keys (not where a displacement draws them).
    const int plot = m_nLevelSource - 10;
    if (plot < 0 || plot >= indicator->GetPlotCount()) return 0;
    const CArrayEx<PLOT_RESULT>* points = indicator->GetPlotPoints(plot);
    const FormulaPlotProperty* property = indicator->GetPlotProperty(plot);
    const double percent = property ? property->value6 : 0.0;
    // The starting values lie outside the prices expected, so the first usable point replaces
    // both. The found flag, not these numbers, tells whether there was one.
    double low = 1e19, high = -1e18;
    bool found = false;
    for (INT_PTR i = 0; points && i < points->GetSize(); ++i) {
      const PLOT_RESULT& point = (*points)[i];
      // Empty markers must be skipped because they are huge numbers and would otherwise become the
      // high.
      if (point.key < llFirst || point.key > llLast || IsEmptyValue(point.value)) continue;
      // The plot's percentage scales the value as it is drawn: 50 with 10 percent becomes 55.
      // LastClose applies the same formula, so high, low and close stay comparable.
      const double v = point.value + point.value * percent / 100;
      low = std::min(low, v);
      high = std::max(high, v);
      found = true;
    }
    if (!found) return 0;
    *pLow = low;
    *pHigh = high;
    return 1;
  }
  CStock* stock = m_pOwnerChart ? m_pOwnerChart->GetStock() : nullptr;
  // Without a stock the owner itself is used if it is a basic chart. The source number is passed
  // on to the chart, which picks the prices.
  CBasicChart* chart = stock ? stock->GetBasicChart() : dynamic_cast<CBasicChart*>(m_pOwnerChart);
  if (!chart) return 0;
  return chart->GetRangeBetween(llFirst, llLast, pLow, pHigh, m_nLevelSource);
}

// Walks backwards from the newest entry to the first usable one at or before llLast. The scan has
// no lower limit, so the value can come from before the span. On 0, *pClose is unchanged and
// CalcLevelsAt keeps its midpoint.
int CLevelTool::LastClose(LONGLONG llLast, double* pClose) {
  if (CIndicator* indicator = IndicatorOf(m_pOwnerChart)) {
    const int plot = m_nLevelSource - 10;
    const CArrayEx<PLOT_RESULT>* points =
        plot >= 0 && plot < indicator->GetPlotCount() ? indicator->GetPlotPoints(plot) : nullptr;
    const FormulaPlotProperty* property = points ? indicator->GetPlotProperty(plot) : nullptr;
    const double percent = property ? property->value6 : 0.0;
    for (INT_PTR i = points ? points->GetSize() - 1 : -1; i >= 0; --i) {
      const PLOT_RESULT& point = (*points)[i];
      // Zero counts as no value here, while SourceRange accepts it.
      if (point.key > llLast || point.value == 0 || IsEmptyValue(point.value)) continue;
      *pClose = point.value + point.value * percent / 100;
      return 1;
    }
    return 0;
  }
  CStock* stock = m_pOwnerChart ? m_pOwnerChart->GetStock() : nullptr;
  CBasicChart* chart = stock ? stock->GetBasicChart() : dynamic_cast<CBasicChart*>(m_pOwnerChart);
  CDataObjectArray* bars = chart ? chart->GetData() : nullptr;
  for (INT_PTR i = bars ? bars->GetSize() - 1 : -1; i >= 0; --i) {
    const DATA_OBJECT& bar = bars->GetAt(i);
    if (CBasicChart::KeyStamp(bar) > llLast || bar.close == 0 || IsEmptyValue(bar.close)) continue;
    *pClose = bar.close;
    return 1;
  }
  return 0;
}

// Computes everything that drawing and hit testing read, from two pixel columns in either order. A
// result of 0 means a column or key could not be mapped, and the earlier levels are then still in
// place. A result of 1 can still leave a degenerate span, so callers that care test m_bDegenerate.
int CLevelTool::CalcLevelsAt(int x1, int x2) {
  LONGLONG k1 = 0, k2 = 0;
  if (!XToKey(x1, &k1) || !XToKey(x2, &k2)) return 0;
  int sx1 = 0, sx2 = 0;
  // Going from pixel to key and back snaps the columns to bars, so the span edges sit on bars even
  // when the mouse is between two of them.
  if (!KeysToX(k1, &sx1, k2, &sx2)) return 0;
  const LONGLONG first = std::min(k1, k2), last = std::max(k1, k2);
  m_nSpanLeft = std::min(sx1, sx2);
  m_nSpanRight = std::max(sx1, sx2);
  SelectPlot();
  double low = 0, high = 0;
  // Zero for both prices makes the span degenerate just below, without a separate error path.
  if (!SourceRange(first, last, &low, &high)) low = high = 0;
  m_dHigh = high;
  m_dLow = low;
  // Written as a negated comparison so that a range that is not a number counts as degenerate too.
  // A span of a single bar is degenerate whatever its range.
  m_bDegenerate = !(high - low > 0) || first == last ? 1 : 0;
  // The midpoint stands in for the close until LastClose finds a real one.
  m_dClose = (high + low) / 2;
  if (NeedsClose()) {
    double close = 0;
    if (LastClose(last, &close)) m_dClose = close;
  }
  // High, low and close must be set before this call, since the concrete classes read them through
  // their getters. The count is 3 or 5 and bounds the loops over the two level arrays.
  m_nLines = LevelValues(m_dLevels);
  for (int i = 0; i < m_nLines; ++i) m_nLevelY[i] = ValueToY(static_cast<float>(m_dLevels[i]));
  // Even entries are x and odd ones y. The columns are stored without the plot's shift, which is
  // added at drawing time, so they can be turned back into keys directly.
  m_ScreenPoints[0] = sx1;
  m_ScreenPoints[2] = sx2;
  m_ScreenPoints[1] = ValueToY(static_cast<float>(high));
  m_ScreenPoints[3] = ValueToY(static_cast<float>(low));
  m_szDragExtent = CSize(m_nSpanRight - m_nSpanLeft, std::abs(m_ScreenPoints[3] - m_ScreenPoints[1]));
  return 1;
}

int CLevelTool::CalcLevels() {
  int x1 = 0, x2 = 0;
  if (!KeysToX(m_llStartKey, &x1, m_llEndKey, &x2)) return 0;
  return CalcLevelsAt(x1, x2);
}

void CLevelTool::GetLineExtent(int* pLeft, int* pRight) {
  // The shift moves the span's edges first, and an extension then replaces an edge by the pane's
  // own. Drawing and HitTest both use this extent, so a line can be clicked exactly where it is
  // drawn.
  int left = m_nSpanLeft + m_nShift, right = m_nSpanRight + m_nShift;
  const CRect pane = GetClipRect();
  if (m_Set.extendLeft) left = pane.left;
  if (m_Set.extendRight) right = pane.right;
  *pLeft = left;
  *pRight = right;
}

void CLevelTool::MakePens() {
  // Frees the earlier set, so making pens twice leaks no GDI handles.
  DeletePens();
  const COLORREF back = BackgroundColor();
  // Weight 0 is one pixel wide. CreatePen keeps dotted and dashed styles only at width 1, so from
  // weight 1 upwards the lines come out solid.
  const int width = m_Set.lineWeight + 1;
  const COLORREF color = static_cast<COLORREF>(m_Set.lineColor);
  m_hDotPen = ::CreatePen(PS_DOT, width, color);
  m_hStylePen = ::CreatePen(m_Set.lineStyle, width, color);
  m_hDotBack = ::CreatePen(PS_DOT, width, back);
  m_hStyleBack = ::CreatePen(m_Set.lineStyle, width, back);
}

void CLevelTool::DeletePens() {
  // Passes the address of each handle. DrawLevels and DrawRangeLines take a null m_hStylePen to
  // mean that no pens exist, so the handles have to be null after this.
  for (HPEN* pen : {&m_hDotPen, &m_hStylePen, &m_hDotBack, &m_hStyleBack})
    DeleteGdiHandle(reinterpret_cast<HGDIOBJ*>(pen));
}

CString CLevelTool::GetLevelLabel(int nLine) {
  CString name;
  double value = 0;
  LevelLabel(nLine, &name, &value);
  // A line without a name gets no label at all, even when the price switch is on.
  if (name.IsEmpty()) return CString();
  return LevelLabelText(name, PriceText(value, 0), m_Set.displayRatio, m_Set.displayPrice);
}

void CLevelTool::DrawLevelLabel(CDC* pDC, int nLeft, int nRight, int y, const CString& strText) {
  if (strText.IsEmpty()) return;
  // Text is measured on the attribute DC when there is one, since MFC allows it to differ from the
  // output DC.
  CDC* measure = pDC->m_hAttribDC ? CDC::FromHandle(pDC->m_hAttribDC) : pDC;
  const CSize size = measure->GetTextExtent(strText);
  // The box ends at y, so the text stands on its line: a 12-pixel text for a line at 100 fills
  // rows 88 to 100.
  CRect box(nLeft, y - size.cy, nLeft + size.cx, y);
  if (m_Set.displayRight) box = CRect(nRight - size.cx, y - size.cy, nRight, y);
  const COLORREF before = pDC->SetTextColor(static_cast<COLORREF>(m_Set.lineColor));
  pDC->DrawText(strText, &box, DT_SINGLELINE | DT_CENTER);
  pDC->SetTextColor(before);
}

void CLevelTool::DrawLevels(CDC* pDC) {
  // During a drag the pens made by BeginDrag are reused. Pens made here are deleted here, and pens
  // of the caller are left alone.
  const bool ownPens = m_hStylePen == nullptr;
  if (ownPens) MakePens();
  const CRect pane = GetClipRect();
  int left = 0, right = 0;
  GetLineExtent(&left, &right);
  BeginClip(pDC, pane.left, pane.top, pane.right, pane.bottom, R2_XORPEN);
  const HPEN passes[2][2] = {{m_hStyleBack, m_hDotBack}, {m_hStylePen, m_hDotPen}};
  // Each line is drawn twice in XOR mode, first in the background colour and then in the line
  // colour. On a background pixel B this gives B^B^C, which is the line colour C, and drawing the
  // same figure again gives C^B^C, which is B. Erasing during a drag depends on this, so both
  // passes have to stay.
  for (const auto& pass : passes) {
    for (int i = 0; i < m_nLines; ++i) {
      CPen* before = pDC->SelectObject(CPen::FromHandle(i == 2 ? pass[1] : pass[0]));
      pDC->MoveTo(left, m_nLevelY[i]);
      pDC->LineTo(right, m_nLevelY[i]);
      // A pen still selected into a DC cannot be deleted properly, so the old one goes back before
      // the pens are freed.
      pDC->SelectObject(before);
    }
  }
  if (m_bLabelsVisible && m_Set.displayValue)
    for (int i = 0; i < m_nLines; ++i) DrawLevelLabel(pDC, left, right, m_nLevelY[i], GetLevelLabel(i));
  EndClip(pDC);
  if (ownPens) DeletePens();
}

void CLevelTool::DrawRangeLines(CDC* pDC) {
  const bool ownPens = m_hStylePen == nullptr;
  if (ownPens) MakePens();
  const CRect pane = GetClipRect();
  BeginClip(pDC, pane.left, pane.top, pane.right, pane.bottom, R2_XORPEN);
  // The same two XOR passes as in DrawLevels, so a second call at the same columns removes the
  // vertical lines.
  for (HPEN pen : {m_hStyleBack, m_hStylePen}) {
    CPen* before = pDC->SelectObject(CPen::FromHandle(pen));
    for (int x : {m_nSpanLeft + m_nShift, m_nSpanRight + m_nShift}) {
      pDC->MoveTo(x, pane.top);
      pDC->LineTo(x, pane.bottom);
    }
    pDC->SelectObject(before);
  }
  EndClip(pDC);
  if (ownPens) DeletePens();
}

void CLevelTool::Draw(CDC* pDC) {
  // Cleared before the checks, so that a tool which fails to draw takes no clicks and shows no
  // handles.
  m_bDrawn = 0;
  if (!pDC) return;
  int x1 = TimeToXOrMissing(m_llStartKey), x2 = TimeToXOrMissing(m_llEndKey);
  // If either end has no usable column the whole tool is left out, not just that end.
  if (x1 == kNoX || x2 == kNoX || x1 == kFarX || x2 == kFarX) return;
  if (!CalcLevelsAt(x1, x2)) return;
  // A plot displaced left has no drawing for its first |N| bars.
  if (m_nDisplace < 0 && !m_bDragging) {
    // With a displacement of -3 the limit is the bar three places after the range's first one, and
    // a span starting earlier is not drawn. If the limit cannot be worked out, the test is passed
    // over.
    LONGLONG first = m_llRangeFrom;
    if (BarsShift(&first, -m_nDisplace) && std::min(m_llStartKey, m_llEndKey) < first) return;
  }
  MakePens();
  DrawLevels(pDC);
  // Outside a drag the pens live for one drawing only.
  DeletePens();
  m_bDrawn = 1;
}

// Moves a key by whole bars through its index in the time list, not by time arithmetic, so gaps
// between bars do not matter. In a list of 100 bars, index 98 plus 3 is out of range: the result
// is 0 and the key stays as it was.
int CLevelTool::BarsShift(LONGLONG* pKey, int nBars) {
  CXPoint* xpoint = GetXMapping();
  int n = 0;
  const LONGLONG* list = xpoint ? xpoint->GetDateTimeList(n) : nullptr;
  const int index = xpoint ? xpoint->FindIndex(*pKey) : -1;
  if (!list || index < 0 || index + nBars < 0 || index + nBars >= n) return 0;
  *pKey = list[index + nBars];
  return 1;
}

void CLevelTool::DrawDragImage(CDC* pDC) {
  // Uses the screen points because the keys still hold the position from before the drag. Calling
  // this twice with the same points draws the lines and then removes them.
  if (!pDC || !CalcLevelsAt(m_ScreenPoints[0], m_ScreenPoints[2])) return;
  DrawLevels(pDC);
  DrawRangeLines(pDC);
}

void CLevelTool::DrawTracker(CDC* pDC) {
  if (!pDC || !m_bDrawn) return;
  int x1 = 0, x2 = 0;
  if (!KeysToX(m_llStartKey, &x1, m_llEndKey, &x2)) return;
  // The handles sit on the middle line at the shifted ends of the span, even where the line itself
  // runs on to the pane's edge.
  InvertHandles(pDC, GetClipRect(), CPoint(x1 + m_nShift, m_nLevelY[2]), CPoint(x2 + m_nShift, m_nLevelY[2]));
}

CDrawObject* CLevelTool::HitTest(CPoint point) {
  const CRect pane = GetClipRect();
  if (!m_bDrawn || pane.IsRectEmpty() || !pane.PtInRect(point)) return nullptr;
  // Weights up to 3 give a tolerance of 3 pixels, and thicker lines use their weight.
  const int t = m_Set.lineWeight > 2 ? m_Set.lineWeight : 3;
  int left = 0, right = 0;
  GetLineExtent(&left, &right);
  auto onLine = [&](int i) {
    return i < m_nLines && CPtInRegion::HitTestSegment(CPoint(left, m_nLevelY[i]), CPoint(right, m_nLevelY[i]), point, t);
  };
  int x1 = 0, x2 = 0;
  const bool handles = KeysToX(m_llStartKey, &x1, m_llEndKey, &x2) != 0;
  int part = TOOL_HIT_NONE;
  if (onLine(0) || onLine(1))
    part = TOOL_HIT_BODY;
  else if (handles && CPtInRegion::PtNearPoint(CPoint(x1 + m_nShift, m_nLevelY[2]), point, t))
    part = TOOL_HIT_LEFT;
  else if (handles && CPtInRegion::PtNearPoint(CPoint(x2 + m_nShift, m_nLevelY[2]), point, t))
    part = TOOL_HIT_RIGHT;
  else if (onLine(2) || onLine(3) || onLine(4))
    part = TOOL_HIT_BODY;
  // A miss returns before m_nHitPart is written, so the part of the last hit is kept.
  if (part == TOOL_HIT_NONE) return nullptr;
  m_nHitPart = part;
  return this;
}

// Keys only, from the indicator's own bars; the levels give the values.
int CLevelTool::BeginPlace(CDC* pDC, CXPoint* pXPoint, int x, int y) {
  CHelpTool::BeginPlace(pDC, pXPoint, x, y);
  // Both ends start on the same key, and the drag that follows pulls out the right one.
  m_nHitPart = TOOL_HIT_RIGHT;
  LONGLONG key = 0;
  if (!XToKey(x, &key, pXPoint)) return 0;
  if (CIndicator* indicator = IndicatorOf(m_pOwnerChart)) {
    // With no values in the plots there would be no range to build levels from, so placing is
    // refused.
    if (!HasPlottedValues(indicator)) return 0;
    m_Set.applyItem = 0;
    SetLevelApplyItem(0);
    // Must come after the apply item is set, since the displacement belongs to the plot just
    // chosen.
    SelectPlot();
    // The mouse is on the drawn (displaced) plot: the keys are those of its own bars.
    if (m_nDisplace != 0 && !BarsShift(&key, -m_nDisplace)) return 0;
  } else {
    m_Set.applyItem = 3;
    SetLevelApplyItem(3);
  }
  m_llStartKey = m_llEndKey = key;
  // A key outside the permitted range refuses the placement, although both ends have already been
  // set to it.
  return IsKeyInRange(key);
}

// The levels, not the stored prices, give the screen points.
int CLevelTool::BeginDrag(CDC* pDC, CXPoint* pXPoint, int x, int y) {
  CHelpTool::BeginDrag(pDC, pXPoint, x, y);
  if (!pXPoint) pXPoint = GetXMapping();
  PrepareDrag(pXPoint);
  // These pens serve the whole drag, and EndDrag or OnAnchorLost frees them.
  MakePens();
  int x1 = 0, x2 = 0;
  KeysToX(m_llStartKey, &x1, m_llEndKey, &x2);
  CalcLevelsAt(x1, x2);
  // CalcLevelsAt has just filled the screen points and the drag extent with the heights of high
  // and low. This line and the next put zero heights in their place, so they must stay after it.
  SetScreenPoints(x1, 0, x2, 0);
  m_szDragExtent = CSize(std::abs(x2 - x1), 0);
  PrepareValueTip(pDC, x, y);
  if (pDC) DrawRangeLines(pDC);
  return 1;
}

int CLevelTool::DragTo(CDC* pDC, CXPoint* pXPoint, int x, int y) {
  int old[4];
  // Saved before the base class moves the figure, together with the anchor, mouse and bar index,
  // because a refused move has to restore all of them. Restoring the points alone would make the
  // next move start from the wrong offset.
  std::copy(m_ScreenPoints, m_ScreenPoints + 4, old);
  const CPoint anchor = m_ptDragAnchor, lastMouse = m_ptLastMouse;
  const int anchorBar = m_nAnchorBarIndex;
  if (!CTwoPointTool::DragTo(pDC, pXPoint, x, y)) return 0;
  LONGLONG k1 = 0, k2 = 0;
  bool allowed = XToKey(m_ScreenPoints[0], &k1, pXPoint) && XToKey(m_ScreenPoints[2], &k2, pXPoint);
  // Where a displaced plot draws the points: not left of the range's first bar, and past its
  // last bar only over a bar series (for the Tirone levels whatever the direction).
  for (int drawn : {m_ScreenPoints[0] + m_nShift, m_ScreenPoints[2] + m_nShift}) {
    // With a shift of -16, an end 10 pixels right of the range's start would be drawn 6 pixels
    // left of it, so the move is refused.
    if (m_nDisplace < 0 && drawn < m_nRangeXFrom) allowed = false;
    const bool beyondChecked = m_nDisplace > 0 || (m_nDisplace < 0 && GetObjectKind() == TOOL_KIND_TIRONE_LEVEL);
    if (beyondChecked && !m_bMainIsBars && drawn > m_nRangeXTo) allowed = false;
  }
  if (allowed) return 1;
  // Refused: the figure goes back where it was.
  DrawDragImage(pDC);
  // The image has to be drawn once before this line, which erases the refused position, and once
  // after it, which shows the old one. Without a DC nothing is drawn but the state is still
  // restored.
  std::copy(old, old + 4, m_ScreenPoints);
  m_ptDragAnchor = anchor;
  m_ptLastMouse = lastMouse;
  m_nAnchorBarIndex = anchorBar;
  DrawDragImage(pDC);
  return 0;
}

// Ordered keys only; the base's end of drag runs on the unmoved path too.
int CLevelTool::EndDrag(CDC* pDC) {
  // The drag's pens go first; the Draw call below makes its own set.
  DeletePens();
  if (!WasMovedOrNotNew()) {
    CHelpTool::EndDrag(pDC);
    return 0;
  }
  LONGLONG k1 = m_llStartKey, k2 = m_llEndKey;
  // Both columns must convert before either key changes, so a failure leaves the old span whole.
  if (XToKey(m_ScreenPoints[0], &k1) && XToKey(m_ScreenPoints[2], &k2)) {
    // The user may have dragged one end past the other, so the keys are sorted here.
    m_llStartKey = std::min(k1, k2);
    m_llEndKey = std::max(k1, k2);
  }
  CHelpTool::EndDrag(pDC);
  if (pDC) {
    Draw(pDC);
    DrawTracker(pDC);
  } else {
    // Without a DC nothing is drawn, but the levels and the degenerate flag are still needed for
    // the result.
    CalcLevels();
  }
  // 0 reports a span with no height or a single bar.
  return m_bDegenerate ? 0 : 1;
}

// The saved keys come back in order.
void CLevelTool::OnAnchorLost() {
  TakeSavedAnchors();
  if (m_llStartKey > m_llEndKey) std::swap(m_llStartKey, m_llEndKey);
  // The drag ends here without EndDrag, so the pens it held are freed.
  DeletePens();
}

void CLevelTool::CopyFrom(CToolObject* pSource, float) {
  CTwoPointTool::CopyFrom(pSource, 0);
  auto* source = dynamic_cast<CLevelTool*>(pSource);
  // The base part is copied from any source, the level settings only from a tool of the same kind.
  if (!source || source == this || source->GetObjectKind() != GetObjectKind()) return;
  CopyPoints(source, 0);
  m_Set = source->m_Set;
  m_nLevelSource = source->m_nLevelSource;
  m_dHigh = source->m_dHigh;
  m_dLow = source->m_dLow;
  m_dClose = source->m_dClose;
  m_bDegenerate = source->m_bDegenerate;
  m_nLines = source->m_nLines;
  // Computed levels are copied with the settings, so the copy has values before its first
  // calculation. The pens are left out on purpose: each tool deletes its own handles, and shared
  // ones would be deleted twice.
  std::copy(source->m_dLevels, source->m_dLevels + 5, m_dLevels);
  std::copy(source->m_nLevelY, source->m_nLevelY + 5, m_nLevelY);
  m_nSpanLeft = source->m_nSpanLeft;
  m_nSpanRight = source->m_nSpanRight;
  m_nDisplace = source->m_nDisplace;
  m_nShift = source->m_nShift;
  m_bMainIsBars = source->m_bMainIsBars;
}

void CLevelTool::GetChannelPoints(LONGLONG* pFrom, LONGLONG* pTo) {
  if (pFrom) *pFrom = m_llStartKey;
  if (pTo) *pTo = m_llEndKey;
}

void CLevelTool::GetEndPoints(LONGLONG* pKey1, double* pValue1, LONGLONG* pKey2, double* pValue2) {
  if (pKey1) *pKey1 = m_llStartKey;
  // The high is paired with the start and the low with the end, wherever in the span those prices
  // occurred.
  if (pValue1) *pValue1 = m_dHigh;
  if (pKey2) *pKey2 = m_llEndKey;
  if (pValue2) *pValue2 = m_dLow;
}

int CLevelTool::EditLevels(CCanvas* pCanvas) {
  // The sheet works on a copy, so cancelling it or failing to map the times leaves the tool
  // unchanged.
  TIRONE_PROPERTY record = m_Set;
  record.startTime = m_llStartKey;
  record.endTime = m_llEndKey;
  SelectPlot();
  // The sheet shows where the levels are drawn.
  const int bars = m_nDisplace;
  if (bars != 0) {
    LONGLONG start = record.startTime, end = record.endTime;
    // Both ends move or neither does. With a displacement of 2, a span on bars 10 to 20 is shown
    // as 12 to 22.
    if (BarsShift(&start, bars) && BarsShift(&end, bars)) {
      record.startTime = start;
      record.endTime = end;
    }
  }
  record.dateOnly = IsDailyPeriod();
  // Only an indicator has plot names to offer; on other charts the sheet receives a null list.
  CObList* list = IndicatorOf(m_pOwnerChart) ? m_pOwnerChart->GetValueNames() : nullptr;
  if (RunSheet(&record, list, pCanvas) != 1) return 0;
  LONGLONG start = record.startTime, end = record.endTime;
  if (bars != 0 && !(BarsShift(&start, -bars) && BarsShift(&end, -bars))) {
    // The first shift may have moved one end before the other failed, so both start again from the
    // sheet's times. A typed time need not match a bar, so it is snapped before the shift is tried
    // again.
    start = record.startTime;
    end = record.endTime;
    if (!SnapKeyToBar(&start) || !SnapKeyToBar(&end) || !BarsShift(&start, -bars) || !BarsShift(&end, -bars))
      return 0;
  }
  if (!SnapKeyToBar(&start) || !SnapKeyToBar(&end)) return 0;
  if (start > end) std::swap(start, end);
  // Nothing was stored before this point, as the last check that can fail is behind. Keys and
  // record times are set together so that they agree.
  m_Set = record;
  m_Set.startTime = m_llStartKey = start;
  m_Set.endTime = m_llEndKey = end;
  SetLevelApplyItem(m_Set.applyItem);
  if (pCanvas) pCanvas->RedrawAll();
  return 1;
}

void CLevelTool::ReadRecord(CArchive& ar, bool bWithMethod) {
  // Starting from the present settings means that fields missing from an old archive keep the
  // values the tool already has.
  TIRONE_PROPERTY record = m_Set;
  const int major = m_nStoredMajor, minor = m_nStoredMinor;
  const bool old = major == 1 && (minor == 1 || minor == 2);
  int32_t head[2] = {record.applyItem, record.method};
  // With the method, 8 bytes hold the apply item and the method; without it, 4 bytes hold the item
  // alone.
  ar.EnsureRead(head, bWithMethod ? 8 : 4);
  record.applyItem = head[0];
  if (bWithMethod) record.method = head[1];
  // Versions 1.1 and 1.2 hold the times as doubles, later ones as 64-bit integers. Both are 8
  // bytes wide, so choosing the wrong branch would raise no error and just give wrong times.
  if (old) {
    double start = 0, end = 0;
    ar >> start >> end;
    record.startTime = OldTime(start);
    record.endTime = OldTime(end);
  } else {
    int64_t start = 0, end = 0;
    ar >> start >> end;
    record.startTime = start;
    record.endTime = end;
  }
  int32_t tail[10] = {};
  // Version 1.1 ends after the line weight, so the four display switches are not read.
  const int tailCount = old && minor == 1 ? 6 : 10;
  ar.EnsureRead(tail, static_cast<UINT>(tailCount * 4));
  // This is the order in the file. WriteRecord stores the struct as raw bytes, so the list must
  // follow the struct's field order.
  int32_t* fields[10] = {&record.extendLeft,   &record.extendRight,  &record.dateOnly,     &record.lineStyle,
                         &record.lineColor,    &record.lineWeight,   &record.displayValue, &record.displayRight,
                         &record.displayRatio, &record.displayPrice};
  for (int i = 0; i < tailCount; ++i) *fields[i] = tail[i];
  m_Set = record;
  m_llStartKey = record.startTime;
  m_llEndKey = record.endTime;
  SetLevelApplyItem(m_Set.applyItem);
}

void CLevelTool::WriteRecord(CArchive& ar, bool bWithMethod) {
  // The keys are the current values and the times in m_Set may be older, so they are brought up to
  // date before the bytes are written.
  m_Set.startTime = m_llStartKey;
  m_Set.endTime = m_llEndKey;
  if (bWithMethod) {
    // The struct's memory is the file format. ReadRecord takes 8 + 16 + 40 = 64 bytes with the
    // method and 4 + 16 + 40 = 60 without it, so padding or a new field would make the two
    // disagree.
    ar.Write(&m_Set, sizeof m_Set);
    return;
  }
  const QUADRANT_PROPERTY record = TironeToQuadrant(m_Set);
  ar.Write(&record, sizeof record);
}

// ---- Quadrant lines --------------------------------------------------------------------------

CQuadrantLine::CQuadrantLine(CSubCanvas* pSubCanvas) : CLevelTool(TOOL_KIND_QUADRANT_LINE, pSubCanvas) {
  QUADRANT_PROPERTY record;
  // The defaults are read into a quadrant record because their offsets belong to that layout, and
  // SetRecord then converts it.
  LoadQuadrantLineDefaults(&record);
  SetRecord(record);
}

QUADRANT_PROPERTY CQuadrantLine::GetRecord() const {
  QUADRANT_PROPERTY record = TironeToQuadrant(m_Set);
  // The live keys replace the record's times, which can lag behind after a drag.
  record.startTime = m_llStartKey;
  record.endTime = m_llEndKey;
  return record;
}

void CQuadrantLine::SetRecord(const QUADRANT_PROPERTY& record) {
  QuadrantToTirone(record, &m_Set);
  m_Set.startTime = m_llStartKey = record.startTime;
  m_Set.endTime = m_llEndKey = record.endTime;
}

CString CQuadrantLine::GetName() { return SecondLine(kQuadrantName, "Quadrant Lines"); }

int CQuadrantLine::LevelValues(double* pOut) { return QuadrantLevelValues(GetHigh(), GetLow(), pOut); }

void CQuadrantLine::LevelLabel(int nLine, CString* pName, double* pValue) {
  // Indexed by line number from 0 to 4. The empty first and last entries keep the positions right,
  // since those two lines take the resistance and support names.
  static const char* const kRatios[] = {"", "75.00%", "50.00%", "25.00%", ""};
  *pName = nLine == 0 ? Resistance() : nLine == 4 ? Support() : CString(kRatios[nLine]);
  *pValue = GetLevelValue(nLine);
}

void CQuadrantLine::GetTipText(CString* pText, int* pLines) {
  // During a drag the levels are worked out again from the screen points, so the tip follows the
  // mouse.
  if (m_bDragging) CalcLevelsAt(m_ScreenPoints[0], m_ScreenPoints[2]);
  CString format;
  int lines = 0;
  // The format must have five %s fields to match the five strings passed to Format; %% prints a
  // percent sign.
  TipFormat(kQuadrantTip, "高价线 : %s\n75%% : %s\n50%% : %s\n25%% : %s\n低价线 : %s|5", &format, &lines);
  if (pText) {
    CString v[5];
    for (int i = 0; i < 5; ++i) v[i] = PriceText(GetLevelValue(i), 1);
    pText->Format(format, v[0].GetString(), v[1].GetString(), v[2].GetString(), v[3].GetString(), v[4].GetString());
  }
  if (pLines) *pLines = lines;
}

int CQuadrantLine::RunSheet(TIRONE_PROPERTY* pRecord, CObList* pApplyList, CCanvas* pCanvas) {
  CQuadrantLineSheet sheet(GetDisplayName(), this, pCanvas);
  sheet.SetApplyItemList(pApplyList);
  sheet.m_Record = TironeToQuadrant(*pRecord);
  // On any other answer *pRecord is untouched. After OK its method also stays, as the sheet's
  // record does not carry one.
  if (sheet.DoModal() != IDOK) return 0;
  QuadrantToTirone(sheet.m_Record, pRecord);
  return 1;
}

int CQuadrantLine::EditProperty(CCanvas* pCanvas) { return EditLevels(pCanvas); }

void CQuadrantLine::Serialize(CArchive& ar) {
  // The base part comes first in the archive, for reading and writing alike, and the record
  // without its method follows.
  CTwoPointTool::Serialize(ar);
  if (ar.IsStoring())
    WriteRecord(ar, false);
  else
    ReadRecord(ar, false);
}

// ---- Tirone levels ---------------------------------------------------------------------------

CTironeLevel::CTironeLevel(CSubCanvas* pSubCanvas) : CLevelTool(TOOL_KIND_TIRONE_LEVEL, pSubCanvas) {
  // The tool's record already has the Tirone layout, so no conversion is needed.
  LoadTironeLevelDefaults(&m_Set);
}

TIRONE_PROPERTY CTironeLevel::GetRecord() const {
  TIRONE_PROPERTY record = m_Set;
  record.startTime = m_llStartKey;
  record.endTime = m_llEndKey;
  return record;
}

void CTironeLevel::SetRecord(const TIRONE_PROPERTY& record) {
  // Copies the times with everything else; the keys are then set from them so that both agree.
  m_Set = record;
  m_llStartKey = record.startTime;
  m_llEndKey = record.endTime;
}

CString CTironeLevel::GetName() { return SecondLine(kTironeName, "Tirone Levels"); }

int CTironeLevel::LevelValues(double* pOut) {
  return TironeLevelValues(m_Set.method, GetHigh(), GetLow(), GetClose(), pOut);
}

// Takes the price from the line's pixel row, where the quadrant tool uses the computed level, so
// the label shows the price of the row on screen.
void CTironeLevel::LevelLabel(int nLine, CString* pName, double* pValue) {
  *pValue = YToValue(GetLevelY(nLine));
  if (nLine == 0) {
    *pName = Resistance();
  } else if (nLine == 2) {
    *pName = "50.00%";
  } else if (m_Set.method != TIRONE_MEAN) {
    *pName = nLine == 1 ? Support() : CString();
  } else if (nLine == 4) {
    *pName = Support();
  } else {
    // Measured in pixels from the extreme low line towards the extreme high line.
    const int span = GetLevelY(4) - GetLevelY(0);
    if (span == 0)
      *pName = CString();
    else
      pName->Format("%.2f%%", static_cast<double>(GetLevelY(4) - GetLevelY(nLine)) / span * 100);
  }
}

void CTironeLevel::GetTipText(CString* pText, int* pLines) {
  if (m_bDragging) CalcLevelsAt(m_ScreenPoints[0], m_ScreenPoints[2]);
  CString format;
  int lines = 0;
  TipFormat(kTironeTip, "阻力线 : %s\n50%% : %s\n支持线: %s|3", &format, &lines);
  if (pText) {
    // The lowest line is the last of five with the mean method and index 1 with the others, where
    // index 2 is the middle.
    const int support = m_Set.method == TIRONE_MEAN ? 4 : 1;
    const CString top = PriceText(YToValue(GetLevelY(0)), 1);
    const CString middle = PriceText(YToValue(GetLevelY(2)), 1);
    const CString bottom = PriceText(YToValue(GetLevelY(support)), 1);
    pText->Format(format, top.GetString(), middle.GetString(), bottom.GetString());
  }
  if (pLines) *pLines = lines;
}

int CTironeLevel::RunSheet(TIRONE_PROPERTY* pRecord, CObList* pApplyList, CCanvas* pCanvas) {
  CTironeLevelSheet sheet(GetDisplayName(), this, pCanvas);
  sheet.SetApplyItemList(pApplyList);
  // The sheet edits the same record type as the tool, so the record goes in and out without
  // conversion.
  return RunRecordSheet(sheet, pRecord) ? 1 : 0;
}

int CTironeLevel::EditProperty(CCanvas* pCanvas) { return EditLevels(pCanvas); }

void CTironeLevel::Serialize(CArchive& ar) {
  // Same order as for the quadrant lines, but the record includes the method, so the two formats
  // are not interchangeable.
  CTwoPointTool::Serialize(ar);
  if (ar.IsStoring())
    WriteRecord(ar, true);
  else
    ReadRecord(ar, true);
}
