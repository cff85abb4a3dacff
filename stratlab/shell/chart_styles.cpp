// The interface's style records as the frame keeps them: the series styles and y axis of a
// host-driven chart and its canvas display options, colours and font, written into the
// active canvas's records or, before the first canvas, into the records the first canvas
// and the queued references will take.
#include <cstring>

#include "stratlab/canvas/canvas.h"
#include "stratlab/canvas/canvas_property.h"
#include "stratlab/canvas/canvas_property_sheet.h"
#include "stratlab/canvas/chart_property_sheet.h"
#include "legacykit.h"
#include "stratlab/shell/chartview.h"

namespace {

constexpr int32_t kDefaultPreCloseColor = 0x00FF00;

}  // namespace

// ---- Series records ------------------------------------------------------------------------

CHART_PROPERTY* CStratlabChart::SeriesRecordToSet(int nIndex, CCanvas*& pCanvas) {
  pCanvas = nullptr;
  if (IsWindowMode() || nIndex < 0) return nullptr;
  if (CCanvas* canvas = GetActiveCanvas()) {
    if (nIndex != 0) return nullptr;  // the canvas has no reference series yet
    pCanvas = canvas;
    return canvas->GetChartPropertyP();
  }
  return nIndex == 0 ? GetDefaultChartProperty() : GetPendingRefProperty(nIndex - 1);
}

const CHART_PROPERTY* CStratlabChart::SeriesRecordToGet(int nIndex, CHART_PROPERTY& scratch) {
  const CHART_PROPERTY* source = nullptr;
  if (CCanvas* canvas = GetActiveCanvas()) source = canvas->GetChartPropertyP();
  else if (nIndex == 0) source = m_pDefaultChartProperty;
  else source = GetPendingRefProperty(nIndex - 1);
  if (source == nullptr) source = m_pDefaultChartProperty;
  if (source) return source;
  const int type = m_nChartMode == CHARTMODE_SIMULATION || m_nChartMode == CHARTMODE_HOST_SIMPLE ? m_nChartMode : -1;
  ResetChartProperty(scratch);
  CChartPropertySheet::ReadProperty(scratch, type);
  return &scratch;
}

int CStratlabChart::SetSeriesStyle(int nIndex, const CHART_STYLE& style) {
  CCanvas* canvas = nullptr;
  CHART_PROPERTY* target = SeriesRecordToSet(nIndex, canvas);
  if (target == nullptr) return 0;
  CHART_PROPERTY property = *target;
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
  if (canvas) canvas->ApplySeriesProperty(property);
  else *target = property;
  return 1;
}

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
  if (target == nullptr) return 0;
  CHART_PROPERTY property = *target;
  CHART_BONG_INFO& bong = property.display.bong;
  bong.bongkind = style.barKind;
  bong.usbong_upcolor = style.usUpColor;
  bong.usbong_downcolor = style.usDownColor;
  bong.usplusjong_upcolor = style.usPlusUpColor;
  bong.usplusjong_downcolor = style.usPlusDownColor;
  bong.jongga_upcolor = bong.jonnga_downcolor = style.closeColor;
  bong.ClosePoint_Up = bong.ClosePoint_Dn = style.closePoint;
  bong.ClosePoint_Kind = style.closePointKind;
  bong.CT_Up = style.ctUp;
  bong.CT_Dn = style.ctDown;
  bong.CT_SM = style.ctSame;
  bong.plusbong_fill = style.plusFill;
  bong.minusbong_fill = style.minusFill;
  bong.memulte = style.volumeByPrice;
  bong.memulte_linecolor = style.volumeByPriceColor;
  bong.memulte_lineweight = style.volumeByPriceWeight;
  if (canvas) canvas->ApplySeriesProperty(property);
  else *target = property;
  return 1;
}

void CStratlabChart::GetSeriesCandle(int nIndex, CHART_STYLE_CANDLE& out) {
  CHART_PROPERTY scratch;
  const CHART_BONG_INFO& bong = SeriesRecordToGet(nIndex, scratch)->display.bong;
  out.barKind = bong.bongkind;
  out.usUpColor = bong.usbong_upcolor;
  out.usDownColor = bong.usbong_downcolor;
  out.usPlusUpColor = bong.usplusjong_upcolor;
  out.usPlusDownColor = bong.usplusjong_downcolor;
  out.closeColor = bong.jonnga_downcolor;
  out.closePoint = bong.ClosePoint_Dn;
  out.closePointKind = bong.ClosePoint_Kind;
  out.ctUp = bong.CT_Up;
  out.ctDown = bong.CT_Dn;
  out.ctSame = bong.CT_SM;
  out.plusFill = bong.plusbong_fill;
  out.minusFill = bong.minusbong_fill;
  out.volumeByPrice = bong.memulte;
  out.volumeByPriceColor = bong.memulte_linecolor;
  out.volumeByPriceWeight = bong.memulte_lineweight;
}

int CStratlabChart::SetSeriesScaling(int nIndex, const CHART_STYLE_SCALING& scaling) {
  CCanvas* canvas = nullptr;
  CHART_PROPERTY* target = SeriesRecordToSet(nIndex, canvas);
  if (target == nullptr) return 0;
  CHART_PROPERTY property = *target;
  CHART_YAXIS_INFO& y = property.yaxis;
  y.yaxis_format = scaling.format;
  y.yaxis_away = scaling.away;
  y.yaxis_minvalue = scaling.minValue;
  y.yaxis_maxvalue = scaling.maxValue;
  y.yaxis_Split = scaling.split;
  y.yaxis_fixCnt = scaling.fixCount;
  if (canvas) canvas->ApplySeriesProperty(property);
  else *target = property;
  return 1;
}

void CStratlabChart::GetSeriesScaling(int nIndex, CHART_STYLE_SCALING& out) {
  CHART_PROPERTY scratch;
  const CHART_YAXIS_INFO& y = SeriesRecordToGet(nIndex, scratch)->yaxis;
  out = {y.yaxis_format, y.yaxis_away, y.yaxis_minvalue, y.yaxis_maxvalue, y.yaxis_Split, y.yaxis_fixCnt};
}

// ---- Canvas records ------------------------------------------------------------------------

CANVAS_PROPERTY* CStratlabChart::GetDefaultCanvasProperty() {
  if (m_pDefaultCanvasProperty == nullptr) {
    m_pDefaultCanvasProperty = new CANVAS_PROPERTY;
    CCanvasPropertySheet::ReadProperty(*m_pDefaultCanvasProperty);
  }
  return m_pDefaultCanvasProperty;
}

CANVAS_PROPERTY* CStratlabChart::CanvasRecordToSet(CCanvas*& pCanvas) {
  pCanvas = nullptr;
  if (IsWindowMode()) return nullptr;
  if (CCanvas* canvas = GetActiveCanvas()) {
    pCanvas = canvas;
    return canvas->GetCanvasPropertyP();
  }
  return GetDefaultCanvasProperty();
}

const CANVAS_PROPERTY* CStratlabChart::CanvasRecordToGet() {
  if (CCanvas* canvas = GetActiveCanvas()) return canvas->GetCanvasPropertyP();
  return GetDefaultCanvasProperty();
}

int CStratlabChart::SetCanvasInfo(const CANVAS_DSP_INFO& info) {
  CCanvas* canvas = nullptr;
  CANVAS_PROPERTY* target = CanvasRecordToSet(canvas);
  if (target == nullptr) return 0;
  CANVAS_PROPERTY property = *target;
  CANVASPROP_INFO& i = property.info;
  CANVASPROP_ETC& e = property.etc;
  i.SubTitleKind = info.subTitleKind;
  i.IsHLPoint = info.isHLPoint;
  i.IsHLPercent = info.isHLPercent;
  i.IsCurrent = info.isCurrent;
  i.IsDebi = info.isDebi;
  i.IsDungrak = info.isDungrak;
  e.BarSpace = info.barSpace;
  e.MaginCount = info.marginCount;
  e.AutoSize = info.autoSize;
  e.Partition = info.partition;
  e.HScrollViewMode = info.hScrollViewMode;
  e.SaveInverseY = info.saveInverseY;
  e.UpMarginY = info.upMarginY;
  e.DownMarginY = info.downMarginY;
  i.YAxisMode = info.yAxisMode;
  i.XAxisMode = info.xAxisMode;
  i.XAxisPeriod = info.xAxisPeriod;
  i.XAxisHide = info.xAxisHide;
  i.ShowDataTip = info.showDataTip;
  i.ShowLimitZone = info.showLimitZone;
  e.AlwaysCrossLine = info.alwaysCrossLine;
  e.ShowRefText = info.showRefText;
  e.IsDrawOrder = info.isDrawOrder;
  e.FitAllBars = info.realTimeOption;
  i.InfoReserved = info.dataTipOption;
  i.CloseOpt = info.closeOpt;
  // Without a canvas a changed scroll mode would go to the scroll bar, which the frame does
  // not have yet; the record keeps it for the first canvas.
  if (canvas) canvas->SetCanvasProperty(property);
  else *target = property;
  return 1;
}

void CStratlabChart::GetCanvasInfo(CANVAS_DSP_INFO& out) {
  const CANVAS_PROPERTY& p = *CanvasRecordToGet();
  const CANVASPROP_INFO& i = p.info;
  const CANVASPROP_ETC& e = p.etc;
  out.subTitleKind = i.SubTitleKind;
  out.isHLPoint = i.IsHLPoint;
  out.isHLPercent = i.IsHLPercent;
  out.isCurrent = i.IsCurrent;
  out.isDebi = i.IsDebi;
  out.isDungrak = i.IsDungrak;
  out.barSpace = e.BarSpace;
  out.marginCount = e.MaginCount;
  out.autoSize = e.AutoSize;
  out.partition = e.Partition;
  out.hScrollViewMode = e.HScrollViewMode;
  out.saveInverseY = e.SaveInverseY;
  out.upMarginY = e.UpMarginY;
  out.downMarginY = e.DownMarginY;
  out.yAxisMode = i.YAxisMode;
  out.xAxisMode = i.XAxisMode;
  out.xAxisPeriod = i.XAxisPeriod;
  out.xAxisHide = i.XAxisHide;
  out.showDataTip = i.ShowDataTip;
  out.showLimitZone = i.ShowLimitZone;
  out.alwaysCrossLine = e.AlwaysCrossLine;
  out.showRefText = e.ShowRefText;
  out.isDrawOrder = e.IsDrawOrder;
  out.realTimeOption = e.FitAllBars;
  out.dataTipOption = i.InfoReserved;
  out.closeOpt = i.CloseOpt;
}

int CStratlabChart::SetCanvasBK(const CANVAS_DSP_BKINFO& info) {
  CCanvas* canvas = nullptr;
  CANVAS_PROPERTY* target = CanvasRecordToSet(canvas);
  if (target == nullptr) return 0;
  CANVAS_PROPERTY property = *target;
  CANVASPROP_BACKGROUND& b = property.background;
  b.BackGroundColor = info.backColor;
  b.GridType = info.gridType;
  b.GridStyle = info.gridStyle;
  b.GridColor = info.gridColor;
  b.DayChangeLine = info.dayChangeLine;
  b.BackGroundColorSystem = info.backColorSystem;
  const bool usage = legacykit::TIV_AFX_DATA::GetData().nLibraryUsage != 0;
  b.BackPreCloseLine = usage ? info.preCloseLine : 0;
  b.BackPreCloseColor = usage ? info.preCloseColor : kDefaultPreCloseColor;
  property.etc.ShowRSTIME = info.showRealTime;
  if (canvas) canvas->SetCanvasProperty(property);
  else *target = property;
  return 1;
}

void CStratlabChart::GetCanvasBK(CANVAS_DSP_BKINFO& out) {
  const CANVAS_PROPERTY& p = *CanvasRecordToGet();
  const CANVASPROP_BACKGROUND& b = p.background;
  out = {b.BackGroundColor, b.GridType, b.GridStyle, b.GridColor, b.DayChangeLine, b.BackGroundColorSystem,
         b.BackPreCloseLine, b.BackPreCloseColor, p.etc.ShowRSTIME};
}

int CStratlabChart::SetCanvasFontInfo(const CANVAS_DSP_FONT_INFO& info) {
  CCanvas* canvas = nullptr;
  CANVAS_PROPERTY* target = CanvasRecordToSet(canvas);
  if (target == nullptr) return 0;
  CANVAS_PROPERTY property = *target;
  CANVASPROP_FONT& f = property.font;
  // The face name is at most 32 characters whatever the caller's record holds.
  std::memset(f.FontKind, 0, sizeof f.FontKind);
  std::memcpy(f.FontKind, info.faceName, strnlen(info.faceName, sizeof f.FontKind - 1));
  f.FontSize = info.size;
  f.FontColor = info.color;
  f.FontBold = info.bold;
  f.FontItalic = info.italic;
  if (canvas) canvas->SetCanvasProperty(property);
  else *target = property;
  return 1;
}

void CStratlabChart::GetCanvasFontInfo(CANVAS_DSP_FONT_INFO& out) {
  const CANVASPROP_FONT& f = CanvasRecordToGet()->font;
  std::memcpy(out.faceName, f.FontKind, sizeof out.faceName);
  out.faceName[sizeof out.faceName - 1] = '\0';
  out.size = f.FontSize;
  out.color = f.FontColor;
  out.bold = f.FontBold;
  out.italic = f.FontItalic;
}

int CStratlabChart::SetFixTimeAxisInfo(const SET_FIXAXIS_INFO& info) {
  if (IsWindowMode()) return 0;
  CCanvas* canvas = GetActiveCanvas();
  if (canvas == nullptr) return 0;
  CANVAS_PROPERTY property = *canvas->GetCanvasPropertyP();
  property.etc.UseFixAxis = info.useFixAxis;
  canvas->SetCanvasProperty(property);
  return 1;
}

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
    delete[] kept->ranges;
    delete kept;
  }
  m_YAxisSplits.RemoveAll();
}

void CStratlabChart::SetYAxisSplitInfo(const YAXIS_SPLIT_INFO& info) {
  if (IsWindowMode() || info.count <= 0 || info.count > kMaxSplitRanges || info.ranges == nullptr) return;
  auto* copy = new YAXIS_SPLIT_INFO{info.key, info.count, new double[2 * static_cast<size_t>(info.count)]};
  std::memcpy(copy->ranges, info.ranges, sizeof(double) * 2 * static_cast<size_t>(info.count));
  for (INT_PTR i = 0; i < m_YAxisSplits.GetSize(); ++i) {
    auto* kept = static_cast<YAXIS_SPLIT_INFO*>(m_YAxisSplits[i]);
    if (kept->key != info.key) continue;
    delete[] kept->ranges;
    delete kept;
    m_YAxisSplits.RemoveAt(i);
    break;
  }
  m_YAxisSplits.Add(copy);

  CCanvas* canvas = GetActiveCanvas();
  if (canvas == nullptr) return;
  for (INT_PTR i = 0; i < m_YAxisSplits.GetSize(); ++i) {
    const auto* kept = static_cast<const YAXIS_SPLIT_INFO*>(m_YAxisSplits[i]);
    if (kept->key != 0) continue;  // the canvas has no reference series yet
    CHART_PROPERTY property = *canvas->GetChartPropertyP();
    CHART_YAXIS_INFO& y = property.yaxis;
    y.yaxis_format = (y.yaxis_format & 0xF0) | kUserRange;
    y.yaxis_minvalue = kept->ranges[0];
    y.yaxis_maxvalue = kept->ranges[2 * kept->count - 1];
    canvas->ApplySeriesProperty(property);
  }
  canvas->RedrawAll();
}
