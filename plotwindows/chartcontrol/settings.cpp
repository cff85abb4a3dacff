// The chart control's settings file: where it is and how its sections fill the chart's
// records. Nothing here writes the file.
#include <algorithm>
#include <cstring>
#include <vector>

#include "basekit/profile.h"
#include "plotwindows/chartcontrol.h"
#include "stratlab/shell/chartrecords.h"

namespace {

constexpr UINT kFontFaceString = 60229;
constexpr int kMaxIndicators = 100;  // the default face, "宋体" in the Chinese resources

// One section of the control's file; a control without a file answers every default.
class Section {
 public:
  Section(const CString& strFile, LPCSTR lpszSection) : m_profile(strFile, lpszSection), m_bFile(!strFile.IsEmpty()) {}
  int Int(LPCSTR lpszKey, int nDefault) { return m_bFile ? m_profile.GetProfileIntA(lpszKey, nDefault) : nDefault; }
  CString Text(LPCSTR lpszKey, LPCSTR lpszDefault) {
    return m_bFile ? m_profile.GetProfileStringA(lpszKey, lpszDefault) : CString(lpszDefault);
  }

 private:
  CProfile m_profile;
  bool m_bFile;
};

}  // namespace

CString CTivChartControl::ConfigProfileName(const CString& strName) {
  if (strName.IsEmpty()) return CString();
  // Names come from user screens' files: one that could leave the folder gives no file.
  if (strName.FindOneOf("\\/:") >= 0 || strName.Find("..") >= 0) return CString();
  return CString(".\\SysFiles\\User") + "\\" + strName + "." + "cfg";
}

int CTivChartControl::IsZoomInOutViewWnd() { return Section(GetConfigProfileName(), "ForeGround").Int("ZoomInOutView", 1); }

int CTivChartControl::GetDefChartDataInfo(void* pChartInfo) {
  auto* info = static_cast<CHART_INFO*>(pChartInfo);
  Section s(GetConfigProfileName(), "ChartData");
  std::memset(info, 0, sizeof *info);
  info->barCount = s.Int("Count", 100);
  info->chartKind = s.Int("ChartKind", 0);
  info->periodKind = s.Int("PeriodKind", 1);
  info->period = s.Int("Period", 5);
  info->revisedPrice = 0;
  info->tickGap = s.Int("GapRevision", 0);
  info->tickGapToday = s.Int("OnlyToday", 0);
  info->startDate = s.Int("SDATE", 0);
  info->endDate = s.Int("EDate", 0);
  info->startDayKind = s.Int("SDateKind", 1);
  info->endDayKind = s.Int("EDateKind", 0);
  info->marketKind = 0;
  if (m_nLastPeriodKind == -1) {
    // The file's period is used once; afterwards the period follows the toolbar.
    m_nLastPeriodKind = info->periodKind;
    m_nLastPeriod = info->period;
  } else {
    int kind = -1, period = 0;
    if (GetLastPeriodInfo(kind, period) == 1 && kind >= 0) {
      m_nLastPeriodKind = kind;
      m_nLastPeriod = period;
    }
  }
  info->periodKind = m_nLastPeriodKind;
  info->period = m_nLastPeriod;
  return 1;
}

int CTivChartControl::GetDefChartStyle(void* pStyle) {
  auto* style = static_cast<CHART_STYLE*>(pStyle);
  Section s(GetConfigProfileName(), "ChartStyle");
  style->style1 = s.Int("Weight", 0);
  style->style2 = s.Int("Up", 0x0202DF);
  style->style3 = s.Int("Down", 0xCE0000);
  return 1;
}

int CTivChartControl::GetDefCandleStyle(void* pCandle) {
  auto* candle = static_cast<CHART_STYLE_CANDLE*>(pCandle);
  Section s(GetConfigProfileName(), "CandleChartStyle");
  candle->barKind = s.Int("ChartKind", 0);
  candle->usUpColor = s.Int("UpHLC", 0x800000);
  candle->usDownColor = s.Int("DownHLC", 0x800000);
  candle->usPlusUpColor = s.Int("UpOHLC", 0x800000);
  candle->usPlusDownColor = s.Int("DownOHLC", 0x800000);
  candle->closeColor = s.Int("LineColor", 0x800000);
  candle->closePoint = s.Int("PointColor", 0x800000);
  candle->closePointKind = s.Int("PointKind", 0);
  candle->ctUp = s.Int("UpCanTrend", 0x0202DF);
  candle->ctDown = s.Int("DnCanTrend", 0xCE0000);
  candle->ctSame = s.Int("SmCanTrend", 0x00FF00);
  candle->plusFill = s.Int("FillPlus", 1);
  candle->minusFill = s.Int("FillMinus", 1);
  candle->volumeByPrice = s.Int("ApplyVP", 0);
  candle->volumeByPriceColor = s.Int("VP_Color", 0xC0C0C0);
  candle->volumeByPriceWeight = s.Int("VP_Weight", 6);
  return 1;
}

int CTivChartControl::GetDefIndicatorCount() {
  const CString file = GetConfigProfileName();
  const int count = Section(file, "Indicator").Int("Count", 0);
  if (count <= 0) return 0;
  // A damaged count names no more indicators than the file has sections, nor more than a
  // chart holds: each one named costs a read of the file.
  std::vector<char> names(64 * 1024);
  const DWORD n = ::GetPrivateProfileSectionNames(names.data(), static_cast<DWORD>(names.size()), file);
  int sections = 0;
  for (DWORD i = 0; i < n; ++i) sections += names[i] == '\0' ? 1 : 0;
  return std::min({count, sections, kMaxIndicators});
}

int CTivChartControl::GetDefIndicatorInfo(int nIndex, CString& strName, int& nPos) {
  CString section;
  section.Format("Indicator_%d", nIndex);
  Section s(GetConfigProfileName(), section);
  strName = s.Text("Name", "");
  nPos = s.Int("Pos", -1);
  return strName.IsEmpty() ? 0 : 1;
}

int CTivChartControl::GetDefCanvasForeGroundInfo(void* pDspInfo, long& nFixBarCount) {
  auto* dsp = static_cast<CANVAS_DSP_INFO*>(pDspInfo);
  Section s(GetConfigProfileName(), "ForeGround");
  std::memset(dsp, 0, sizeof *dsp);
  dsp->subTitleKind = s.Int("SubCanvasTitleView", 1);
  dsp->isHLPoint = s.Int("ShowPointHL", 0);
  dsp->isHLPercent = s.Int("ShowPercentHL", 0);
  dsp->isCurrent = s.Int("ShowClose", 0);
  dsp->isDebi = s.Int("ShowComparison", 0);
  dsp->isDungrak = s.Int("ShowPerUpDown", 0);
  dsp->barSpace = s.Int("Space", 4);
  dsp->marginCount = s.Int("xAxisMargin", 1);
  dsp->autoSize = s.Int("SpaceAuto", 1);
  dsp->partition = s.Int("ShowPartition", 1);
  dsp->hScrollViewMode = s.Int("HScrollViewMode", 1);
  dsp->saveInverseY = s.Int("InverseYAxis", 0);
  dsp->upMarginY = s.Int("YAxisTopMargin", 0);
  dsp->downMarginY = s.Int("YAxisBottomMargin", 0);
  dsp->yAxisMode = s.Int("YAxisDSPType", 1);
  dsp->xAxisMode = s.Int("XAxisDSPType", 0);
  dsp->xAxisPeriod = s.Int("XDSPPeriod", 60);
  dsp->xAxisHide = s.Int("XAxisHide", 0);
  dsp->showDataTip = s.Int("ShowDataTip", 1);
  dsp->showLimitZone = s.Int("ShowUpNDnLimit", 0);
  dsp->alwaysCrossLine = s.Int("AlwayCrossLine", 1);
  dsp->showRefText = s.Int("ShowRefIndex", 0);
  dsp->isDrawOrder = s.Int("DrawOrder", 0);
  nFixBarCount = s.Int("FixBarCount", 0);
  return 1;
}

int CTivChartControl::GetDefCanvasBackGroundInfo(void* pBkInfo) {
  auto* bk = static_cast<CANVAS_DSP_BKINFO*>(pBkInfo);
  Section s(GetConfigProfileName(), "BackGround");
  bk->backColor = s.Int("BKColor", 0xFFFFFF);
  bk->gridType = s.Int("Type", 3);
  bk->gridStyle = s.Int("Style", 2);
  bk->gridColor = s.Int("Color", 0);
  bk->dayChangeLine = s.Int("ShowDayChangeLine", 1);
  bk->backColorSystem = 0xFFFFFF;
  bk->preCloseLine = s.Int("ShowPreCloseLine", 0);
  bk->preCloseColor = s.Int("ShowPreCloseLineColor", 0);
  bk->showRealTime = 0;
  return 1;
}

int CTivChartControl::GetDefCanvasFontInfo(void* pFontInfo) {
  auto* font = static_cast<CANVAS_DSP_FONT_INFO*>(pFontInfo);
  CString face;
  face.LoadString(kFontFaceString);
  Section s(GetConfigProfileName(), "FontInfo");
  const CString kind = s.Text("Kind", face);
  std::memset(font->faceName, 0, sizeof font->faceName);
  std::strncpy(font->faceName, kind, 32);
  font->size = s.Int("Size", 12);
  font->color = s.Int("Color", 0);
  font->bold = s.Int("Bold", 0);
  font->italic = s.Int("Italic", 0);
  return 1;
}
