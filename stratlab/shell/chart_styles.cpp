// The interface's style records as the frame keeps them: the series styles and y axis of a
// host-driven chart and its canvas display options, colours and font, written into the
// active canvas's records or, before the first canvas, into the records the first canvas
// and the queued references will take.
#include <cstddef>
#include <cstring>
#include <utility>

#include "stratlab/canvas/canvas.h"
#include "stratlab/canvas/canvas_property.h"
#include "stratlab/canvas/canvas_property_sheet.h"
#include "stratlab/canvas/chart_property_sheet.h"
#include "legacykit.h"
#include "stratlab/shell/chartview.h"

namespace {

constexpr int32_t kDefaultPreCloseColor = 0x00FF00;

// One field of an interface record and the field of the frame's record it stands for.
struct FIELD_PAIR {
  // Both offsets count from the start of the record passed to CopyIn or CopyOut. The candle table
  // is built on CHART_BONG_INFO, so its callers pass display.bong, not the whole series record.
  size_t outer;
  size_t inner;
  size_t size;
};
// The two fields' common size; fields of different sizes do not compile.
constexpr size_t CommonSize(size_t nOuter, size_t nInner) {
  // A throw cannot be part of a constant expression, so unequal sizes stop the build, but only
  // because the tables are constexpr. In a table built at run time the same line would throw
  // instead.
  return nOuter == nInner ? nOuter : throw "the paired fields differ in size";
}
// The inner field may be a path such as info.IsDebi, which sizeof cannot take in the Inner::field
// form; declval names an object for it without creating one.
#define FIELD_PAIR_OF(Outer, outerField, Inner, innerField)                  \
  FIELD_PAIR {                                                              \
    offsetof(Outer, outerField), offsetof(Inner, innerField),               \
        CommonSize(sizeof(Outer::outerField), sizeof(std::declval<Inner&>().innerField)) \
  }

// Every pair's field of the interface record into the frame's record.
template <size_t N>
void CopyIn(const FIELD_PAIR (&pairs)[N], const void* pOuter, void* pInner) {
  // Bytes are copied as they are. Only the sizes are checked at compile time, so a new pair must
  // also agree in type: an int paired with a float of the same size would build and carry wrong
  // values.
  for (const FIELD_PAIR& f : pairs)
    std::memcpy(static_cast<char*>(pInner) + f.inner, static_cast<const char*>(pOuter) + f.outer, f.size);
}

// Back again; where two inner fields stand for one outer field, the later one is read.
template <size_t N>
void CopyOut(const FIELD_PAIR (&pairs)[N], const void* pInner, void* pOuter) {
  // Rows run in table order, so the later one overwrites: closeColor is first filled from
  // jongga_upcolor and then from jonnga_downcolor, and the second is what the caller gets.
  for (const FIELD_PAIR& f : pairs)
    std::memcpy(static_cast<char*>(pOuter) + f.outer, static_cast<const char*>(pInner) + f.inner, f.size);
}

#define CANDLE_PAIR(outerField, innerField) FIELD_PAIR_OF(CHART_STYLE_CANDLE, outerField, CHART_BONG_INFO, innerField)
// Setting and getting both run from this table, so one new row serves both directions. closeColor
// and closePoint stand twice, each filling an up and a down field on the way in; swapping their
// rows would change which one is read back.
constexpr FIELD_PAIR kCandlePairs[] = {
    CANDLE_PAIR(barKind, bongkind),
    CANDLE_PAIR(usUpColor, usbong_upcolor),
    CANDLE_PAIR(usDownColor, usbong_downcolor),
    CANDLE_PAIR(usPlusUpColor, usplusjong_upcolor),
    CANDLE_PAIR(usPlusDownColor, usplusjong_downcolor),
    CANDLE_PAIR(closeColor, jongga_upcolor),
    CANDLE_PAIR(closeColor, jonnga_downcolor),
    CANDLE_PAIR(closePoint, ClosePoint_Up),
    CANDLE_PAIR(closePoint, ClosePoint_Dn),
    CANDLE_PAIR(closePointKind, ClosePoint_Kind),
    CANDLE_PAIR(ctUp, CT_Up),
    CANDLE_PAIR(ctDown, CT_Dn),
    CANDLE_PAIR(ctSame, CT_SM),
    CANDLE_PAIR(plusFill, plusbong_fill),
    CANDLE_PAIR(minusFill, minusbong_fill),
    CANDLE_PAIR(volumeByPrice, memulte),
    CANDLE_PAIR(volumeByPriceColor, memulte_linecolor),
    CANDLE_PAIR(volumeByPriceWeight, memulte_lineweight),
};
#undef CANDLE_PAIR

#define INFO_PAIR(outerField, innerField) FIELD_PAIR_OF(CANVAS_DSP_INFO, outerField, CANVAS_PROPERTY, innerField)
// These inner offsets count from the start of CANVAS_PROPERTY and reach into both its info and etc
// parts, so the whole canvas record is passed. Some pairs differ in name: realTimeOption is kept
// in FitAllBars and dataTipOption in InfoReserved.
constexpr FIELD_PAIR kCanvasInfoPairs[] = {
    INFO_PAIR(subTitleKind, info.SubTitleKind),
    INFO_PAIR(isHLPoint, info.IsHLPoint),
    INFO_PAIR(isHLPercent, info.IsHLPercent),
    INFO_PAIR(isCurrent, info.IsCurrent),
    INFO_PAIR(isDebi, info.IsDebi),
    INFO_PAIR(isDungrak, info.IsDungrak),
    INFO_PAIR(barSpace, etc.BarSpace),
    INFO_PAIR(marginCount, etc.MaginCount),
    INFO_PAIR(autoSize, etc.AutoSize),
    INFO_PAIR(partition, etc.Partition),
    INFO_PAIR(hScrollViewMode, etc.HScrollViewMode),
    INFO_PAIR(saveInverseY, etc.SaveInverseY),
    INFO_PAIR(upMarginY, etc.UpMarginY),
    INFO_PAIR(downMarginY, etc.DownMarginY),
    INFO_PAIR(yAxisMode, info.YAxisMode),
    INFO_PAIR(xAxisMode, info.XAxisMode),
    INFO_PAIR(xAxisPeriod, info.XAxisPeriod),
    INFO_PAIR(xAxisHide, info.XAxisHide),
    INFO_PAIR(showDataTip, info.ShowDataTip),
    INFO_PAIR(showLimitZone, info.ShowLimitZone),
    INFO_PAIR(alwaysCrossLine, etc.AlwaysCrossLine),
    INFO_PAIR(showRefText, etc.ShowRefText),
    INFO_PAIR(isDrawOrder, etc.IsDrawOrder),
    INFO_PAIR(realTimeOption, etc.FitAllBars),
    INFO_PAIR(dataTipOption, info.InfoReserved),
    INFO_PAIR(closeOpt, info.CloseOpt),
};
#undef INFO_PAIR
#undef FIELD_PAIR_OF

// A changed copy of a series record (target, or nothing when null) goes to the canvas, which
// applies it, or, before the first canvas, into the record kept for it.
template <class Change>
int ChangeSeriesRecord(CHART_PROPERTY* target, CCanvas* canvas, Change change) {
  // Null is how the record lookup reports a refusal, and it becomes the 0 the interface returns.
  if (target == nullptr) return 0;
  // Starting from the full record keeps every field the change does not write. A canvas's live
  // record is not touched here; the canvas receives the new values through ApplySeriesProperty.
  CHART_PROPERTY property = *target;
  change(property);
  if (canvas) canvas->ApplySeriesProperty(property);
  else *target = property;
  return 1;
}

// The same for the canvas record.
template <class Change>
int ChangeCanvasRecord(CANVAS_PROPERTY* target, CCanvas* canvas, Change change) {
  // Target and canvas must come from the same CanvasRecordToSet call: a null canvas means that
  // target is the frame's own record and may be written directly.
  if (target == nullptr) return 0;
  CANVAS_PROPERTY property = *target;
  change(property);
  if (canvas) canvas->SetCanvasProperty(property);
  else *target = property;
  return 1;
}

}  // namespace

// ---- Series records ------------------------------------------------------------------------

CHART_PROPERTY* CStratlabChart::SeriesRecordToSet(int nIndex, CCanvas*& pCanvas) {
  // Cleared first, because callers take a non-null canvas as the sign that the change must go
  // through it rather than straight into the record.
  pCanvas = nullptr;
  if (IsWindowMode() || nIndex < 0) return nullptr;
  if (CCanvas* canvas = GetActiveCanvas()) {
    if (nIndex != 0) return nullptr;  // the canvas has no reference series yet
    pCanvas = canvas;
    return canvas->GetChartPropertyP();
  }
  // Before the first canvas, index 0 is the main series and 1 is queue slot 0. An index past the
  // queue gives null, and the setters then return 0.
  return nIndex == 0 ? GetDefaultChartProperty() : GetPendingRefProperty(nIndex - 1);
}

// Finds the record to read and never returns null. The result may be scratch itself, so the caller
// must keep scratch alive as long as it uses the pointer. Unlike the lookup for setting, it
// refuses nothing: with an active canvas each index reads the main series.
const CHART_PROPERTY* CStratlabChart::SeriesRecordToGet(int nIndex, CHART_PROPERTY& scratch) {
  const CHART_PROPERTY* source = nullptr;
  if (CCanvas* canvas = GetActiveCanvas()) source = canvas->GetChartPropertyP();
  else if (nIndex == 0) source = m_pDefaultChartProperty;
  else source = GetPendingRefProperty(nIndex - 1);
  // An index without a queued reference falls back to the frame's default record, if there is one.
  if (source == nullptr) source = m_pDefaultChartProperty;
  if (source) return source;
  // Simulation and simple host charts read settings under their own mode number; other modes read
  // those of type -1.
  const int type = m_nChartMode == CHARTMODE_SIMULATION || m_nChartMode == CHARTMODE_HOST_SIMPLE ? m_nChartMode : -1;
  ResetChartProperty(scratch);
  CChartPropertySheet::ReadProperty(scratch, type);
  return &scratch;
}

// The three style numbers change meaning with the chart kind: for kind 0 they are line weight, up
// colour and down colour; for other kinds they are bongkind, line weight and up colour. A caller
// therefore has to set the chart kind first, for instance with SetDataInfo, and the style after
// it.
int CStratlabChart::SetSeriesStyle(int nIndex, const CHART_STYLE& style) {
  CCanvas* canvas = nullptr;
  CHART_PROPERTY* target = SeriesRecordToSet(nIndex, canvas);
  return ChangeSeriesRecord(target, canvas, [&](CHART_PROPERTY& property) {
    CHART_BONG_INFO& bong = property.display.bong;
    if (property.request.chartkind == 0) {
      bong.bong_lineweight = style.style1;
      bong.bong_upcolor = style.style2;
      bong.bong_downcolor = style.style3;
    } else {
      bong.bongkind = style.style1;
      bong.bong_lineweight = style.style2;
      bong.bong_upcolor = style.style3;
    }
  });
}

// Mirrors SetSeriesStyle with the same test on the chart kind, so a style read here can be set
// again unchanged while the kind stays the same. The two must be altered together.
void CStratlabChart::GetSeriesStyle(int nIndex, CHART_STYLE& out) {
  CHART_PROPERTY scratch;
  const CHART_PROPERTY* source = SeriesRecordToGet(nIndex, scratch);
  const CHART_BONG_INFO& bong = source->display.bong;
  if (source->request.chartkind == 0) out = {bong.bong_lineweight, bong.bong_upcolor, bong.bong_downcolor};
  else out = {bong.bongkind, bong.bong_lineweight, bong.bong_upcolor};
}

int CStratlabChart::SetSeriesCandle(int nIndex, const CHART_STYLE_CANDLE& style) {
  CCanvas* canvas = nullptr;
  CHART_PROPERTY* target = SeriesRecordToSet(nIndex, canvas);
  return ChangeSeriesRecord(target, canvas,
                            [&](CHART_PROPERTY& property) { CopyIn(kCandlePairs, &style, &property.display.bong); });
}

void CStratlabChart::GetSeriesCandle(int nIndex, CHART_STYLE_CANDLE& out) {
  CHART_PROPERTY scratch;
  // closeColor and closePoint come back from their down fields, as the table's row order decides.
  CopyOut(kCandlePairs, &SeriesRecordToGet(nIndex, scratch)->display.bong, &out);
}

int CStratlabChart::SetSeriesScaling(int nIndex, const CHART_STYLE_SCALING& scaling) {
  CCanvas* canvas = nullptr;
  CHART_PROPERTY* target = SeriesRecordToSet(nIndex, canvas);
  return ChangeSeriesRecord(target, canvas, [&](CHART_PROPERTY& property) {
    CHART_YAXIS_INFO& y = property.yaxis;
    y.yaxis_format = scaling.format;
    y.yaxis_away = scaling.away;
    y.yaxis_minvalue = scaling.minValue;
    y.yaxis_maxvalue = scaling.maxValue;
    y.yaxis_Split = scaling.split;
    y.yaxis_fixCnt = scaling.fixCount;
  });
}

void CStratlabChart::GetSeriesScaling(int nIndex, CHART_STYLE_SCALING& out) {
  CHART_PROPERTY scratch;
  const CHART_YAXIS_INFO& y = SeriesRecordToGet(nIndex, scratch)->yaxis;
  // The values are matched by position, so their order has to follow the order in which
  // CHART_STYLE_SCALING declares its fields.
  out = {y.yaxis_format, y.yaxis_away, y.yaxis_minvalue, y.yaxis_maxvalue, y.yaxis_Split, y.yaxis_fixCnt};
}

// ---- Canvas records ------------------------------------------------------------------------

CANVAS_PROPERTY* CStratlabChart::GetDefaultCanvasProperty() {
  // Made on first use and read from the settings just that once. Later calls return the same
  // record, so changes made before the first canvas add up in it instead of being read over.
  if (m_pDefaultCanvasProperty == nullptr) {
    m_pDefaultCanvasProperty = new CANVAS_PROPERTY;
    CCanvasPropertySheet::ReadProperty(*m_pDefaultCanvasProperty);
  }
  return m_pDefaultCanvasProperty;
}

// Window modes get null, which the setters turn into a result of 0. Otherwise there is always a
// record: the active canvas's, with pCanvas set, or the frame's default, with pCanvas null.
CANVAS_PROPERTY* CStratlabChart::CanvasRecordToSet(CCanvas*& pCanvas) {
  pCanvas = nullptr;
  if (IsWindowMode()) return nullptr;
  if (CCanvas* canvas = GetActiveCanvas()) {
    pCanvas = canvas;
    return canvas->GetCanvasPropertyP();
  }
  return GetDefaultCanvasProperty();
}

// Reading is not refused in window modes. Without an active canvas this can create the default
// record, so even a getter may allocate and read the settings.
const CANVAS_PROPERTY* CStratlabChart::CanvasRecordToGet() {
  if (CCanvas* canvas = GetActiveCanvas()) return canvas->GetCanvasPropertyP();
  return GetDefaultCanvasProperty();
}

int CStratlabChart::SetCanvasInfo(const CANVAS_DSP_INFO& info) {
  CCanvas* canvas = nullptr;
  CANVAS_PROPERTY* target = CanvasRecordToSet(canvas);
  // Without a canvas a changed scroll mode would go to the scroll bar, which the frame does
  // not have yet; the record keeps it for the first canvas.
  return ChangeCanvasRecord(target, canvas,
                            [&](CANVAS_PROPERTY& property) { CopyIn(kCanvasInfoPairs, &info, &property); });
}

void CStratlabChart::GetCanvasInfo(CANVAS_DSP_INFO& out) { CopyOut(kCanvasInfoPairs, CanvasRecordToGet(), &out); }

int CStratlabChart::SetCanvasBK(const CANVAS_DSP_BKINFO& info) {
  CCanvas* canvas = nullptr;
  CANVAS_PROPERTY* target = CanvasRecordToSet(canvas);
  return ChangeCanvasRecord(target, canvas, [&](CANVAS_PROPERTY& property) {
    CANVASPROP_BACKGROUND& b = property.background;
    b.BackGroundColor = info.backColor;
    b.GridType = info.gridType;
    b.GridStyle = info.gridStyle;
    b.GridColor = info.gridColor;
    b.DayChangeLine = info.dayChangeLine;
    b.BackGroundColorSystem = info.backColorSystem;
    // The previous-close line and colour are taken from the caller only while this process-wide
    // value is nonzero. Otherwise the line is stored as 0 with the default colour, and GetCanvasBK
    // then reports those stored values, not the ones passed in.
    const bool usage = legacykit::TIV_AFX_DATA::GetData().nLibraryUsage != 0;
    b.BackPreCloseLine = usage ? info.preCloseLine : 0;
    b.BackPreCloseColor = usage ? info.preCloseColor : kDefaultPreCloseColor;
    // This one option lives in etc, outside the background part, which is why the change works on
    // the whole canvas record.
    property.etc.ShowRSTIME = info.showRealTime;
  });
}

void CStratlabChart::GetCanvasBK(CANVAS_DSP_BKINFO& out) {
  const CANVAS_PROPERTY& p = *CanvasRecordToGet();
  const CANVASPROP_BACKGROUND& b = p.background;
  // Matched by position, like the scaling record: a field added to CANVAS_DSP_BKINFO needs its
  // value at the same place here.
  out = {b.BackGroundColor, b.GridType, b.GridStyle, b.GridColor, b.DayChangeLine, b.BackGroundColorSystem,
         b.BackPreCloseLine, b.BackPreCloseColor, p.etc.ShowRSTIME};
}

int CStratlabChart::SetCanvasFontInfo(const CANVAS_DSP_FONT_INFO& info) {
  CCanvas* canvas = nullptr;
  CANVAS_PROPERTY* target = CanvasRecordToSet(canvas);
  return ChangeCanvasRecord(target, canvas, [&](CANVAS_PROPERTY& property) {
    CANVASPROP_FONT& f = property.font;
    // The face name is at most 32 characters whatever the caller's record holds.
    std::memset(f.FontKind, 0, sizeof f.FontKind);
    // At most one byte less than the field is copied, so the last zero from the memset stays as
    // terminator even when the caller's name fills its field. The memset also removes the tail of
    // a longer earlier name.
    std::memcpy(f.FontKind, info.faceName, strnlen(info.faceName, sizeof f.FontKind - 1));
    f.FontSize = info.size;
    f.FontColor = info.color;
    f.FontBold = info.bold;
    f.FontItalic = info.italic;
  });
}

void CStratlabChart::GetCanvasFontInfo(CANVAS_DSP_FONT_INFO& out) {
  const CANVASPROP_FONT& f = CanvasRecordToGet()->font;
  // The length is that of the caller's field, so FontKind must be at least as long. The last byte
  // is then forced to zero, so the name ends inside the field.
  std::memcpy(out.faceName, f.FontKind, sizeof out.faceName);
  out.faceName[sizeof out.faceName - 1] = '\0';
  out.size = f.FontSize;
  out.color = f.FontColor;
  out.bold = f.FontBold;
  out.italic = f.FontItalic;
}

// Needs an active canvas: unlike the other canvas setters it does not fall back to the default
// record, and before the first canvas it returns 0 with nothing kept for later.
int CStratlabChart::SetFixTimeAxisInfo(const SET_FIXAXIS_INFO& info) {
  if (IsWindowMode()) return 0;
  CCanvas* canvas = GetActiveCanvas();
  if (canvas == nullptr) return 0;
  CANVAS_PROPERTY property = *canvas->GetCanvasPropertyP();
  property.etc.UseFixAxis = info.useFixAxis;
  canvas->SetCanvasProperty(property);
  return 1;
}

// Has no window-mode test, so it clears the fixed axis there too, where SetFixTimeAxisInfo refuses
// to set it.
void CStratlabChart::ResetFixTimeAxisInfo() {
  CCanvas* canvas = GetActiveCanvas();
  if (canvas == nullptr) return;
  CANVAS_PROPERTY property = *canvas->GetCanvasPropertyP();
  property.etc.UseFixAxis = 0;
  canvas->SetCanvasProperty(property);
}

// ---- Split y axes --------------------------------------------------------------------------

namespace {

constexpr int kMaxSplitRanges = 64;  // more ranges than a pane can show are not taken
constexpr int32_t kUserRange = 2;    // y-axis range mode: the given minimum and maximum

}  // namespace

// Returns the frame's own record, or null for an unknown key. The pointer is good until
// SetYAxisSplitInfo replaces that key or FreeYAxisSplits runs.
const YAXIS_SPLIT_INFO* CStratlabChart::GetYAxisSplit(int nKey) const {
  for (INT_PTR i = 0; i < m_YAxisSplits.GetSize(); ++i) {
    const auto* kept = static_cast<const YAXIS_SPLIT_INFO*>(m_YAxisSplits[i]);
    if (kept->key == nKey) return kept;
  }
  return nullptr;
}

void CStratlabChart::FreeYAxisSplits() {
  for (INT_PTR i = 0; i < m_YAxisSplits.GetSize(); ++i) {
    auto* kept = static_cast<YAXIS_SPLIT_INFO*>(m_YAxisSplits[i]);
    // The array goes first, since its only pointer is in the record. CPtrArray frees neither;
    // RemoveAll just drops the pointers.
    delete[] kept->ranges;
    delete kept;
  }
  m_YAxisSplits.RemoveAll();
}

// Keeps one set of ranges per key, replacing an earlier one, and applies the set of key 0 to the
// active canvas. Without a canvas the set is only stored. Bad input and window modes are ignored
// without a sign to the caller.
void CStratlabChart::SetYAxisSplitInfo(const YAXIS_SPLIT_INFO& info) {
  if (IsWindowMode() || info.count <= 0 || info.count > kMaxSplitRanges || info.ranges == nullptr) return;
  // A deep copy, so the caller keeps its own array. It is made before the old record is deleted,
  // which lets info be the very record GetYAxisSplit returned: nothing reads info after the
  // delete.
  auto* copy = new YAXIS_SPLIT_INFO{info.key, info.count, new double[2 * static_cast<size_t>(info.count)]};
  // Each range is two doubles, so a count of 3 copies six of them.
  std::memcpy(copy->ranges, info.ranges, sizeof(double) * 2 * static_cast<size_t>(info.count));
  for (INT_PTR i = 0; i < m_YAxisSplits.GetSize(); ++i) {
    auto* kept = static_cast<YAXIS_SPLIT_INFO*>(m_YAxisSplits[i]);
    if (kept->key != info.key) continue;
    delete[] kept->ranges;
    delete kept;
    m_YAxisSplits.RemoveAt(i);
    // Keys are unique, so there is nothing more to find. RemoveAt has also moved the later entries
    // down by one, and going on would step over the next.
    break;
  }
  m_YAxisSplits.Add(copy);

  CCanvas* canvas = GetActiveCanvas();
  if (canvas == nullptr) return;
  // Goes over all the kept sets, not just the new one, so storing another key applies a kept set
  // of key 0 again.
  for (INT_PTR i = 0; i < m_YAxisSplits.GetSize(); ++i) {
    const auto* kept = static_cast<const YAXIS_SPLIT_INFO*>(m_YAxisSplits[i]);
    if (kept->key != 0) continue;  // the canvas has no reference series yet
    CHART_PROPERTY property = *canvas->GetChartPropertyP();
    CHART_YAXIS_INFO& y = property.yaxis;
    // Bits 4 to 7 of the format are kept and the low four replaced by the range mode: 0x31 becomes
    // 0x32.
    y.yaxis_format = (y.yaxis_format & 0xF0) | kUserRange;
    // The axis spans from the first value of the first range to the last value of the last: ranges
    // 10 to 20 and 30 to 40 have a count of 2, so elements 0 and 3 give 10 and 40. The ranges must
    // come in ascending order for this to hold.
    y.yaxis_minvalue = kept->ranges[0];
    y.yaxis_maxvalue = kept->ranges[2 * kept->count - 1];
    canvas->ApplySeriesProperty(property);
  }
  // Reached for every accepted set while a canvas is active, even when no set of key 0 changed the
  // axis.
  canvas->RedrawAll();
}
