// The volume-axis chart base: ranges, the volume x mapping, hover points and their texts.
#include "stratlab/series/volumechart.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "stratlab/canvas/canvas.h"
#include "legacykit.h"
#include "stratlab/objects/stock.h"
#include "platform/afxarch.h"
#include "stratlab/series/bartimetext.h"
#include "stratlab/series/hittest.h"
#include "stratlab/series/pricechart.h"
#include "stratlab/series/xpoint.h"
#include "stratlab/series/yaxis.h"

// Holds the close range and the volume range behind a chart whose x axis is volume, and turns
// recorded hover points into hits and tip texts. A load through Attach and SetData scans all bars,
// puts the two bounding volumes into the x mapping and asks for a full redraw. BuildLevels later
// rescans just the tail, seeded with the close extremes saved before the last bar. The full-redraw
// flag these leave behind is read by TakeFullRedraw. Hover records hold point indices, which lead
// to the virtual GetPointDate and GetPointValues.
IMPLEMENT_DYNCREATE(CVolumeChart, CBasicChart)

namespace {

constexpr UINT kTipLabels = 60327;
constexpr int kCloseLabel = 6;
constexpr int kVolumeLabel = 7;
constexpr UINT kCaptionClose = 60075;
constexpr UINT kCaptionVolume = 8013;
constexpr int kHoverTolerance = 3;

// The volume and close ranges of a run of bars, and the close range before the last bar.
struct BarRanges {
  // Each pair starts reversed, so the first bar replaces both ends. Starting from 0 would stretch
  // a range of positive values down to 0.
  double smallest = std::numeric_limits<double>::max();
  double largest = std::numeric_limits<double>::lowest();
  double low = std::numeric_limits<double>::max();
  double high = std::numeric_limits<double>::lowest();
  double lowBeforeLast = std::numeric_limits<double>::max();
  double highBeforeLast = std::numeric_limits<double>::lowest();
};

// Widens the ranges by the bars nFrom to nCount - 1; the bar before the last fixes the range
// before the last.
void WidenRanges(const CDataObjectArray& bars, int nFrom, int nCount, BarRanges& r) {
  for (int i = nFrom; i < nCount; ++i) {
    const DATA_OBJECT& bar = bars[i];
    r.smallest = std::min(r.smallest, bar.volume);
    r.largest = std::max(r.largest, bar.volume);
    r.low = std::min(r.low, bar.close);
    r.high = std::max(r.high, bar.close);
    // Saved after this bar is taken in, so the pair covers everything up to nCount - 2. When nFrom
    // is nCount - 1 this step is not reached and the caller's earlier pair stays, which is right
    // because only the last bar changed.
    if (i == nCount - 2) {
      r.lowBeforeLast = r.low;
      r.highBeforeLast = r.high;
    }
  }
}

}  // namespace

CVolumeChart::CVolumeChart() : CVolumeChart(nullptr, nullptr, 0) {}

// The before-last pair starts reversed, unlike the two zeros, because BuildLevels seeds its close
// range from it.
CVolumeChart::CVolumeChart(CCanvas* pCanvas, CStock* pStock, int nObjectKind)
    : CBasicChart(pCanvas, pStock, nObjectKind),
      m_dHighest(0),
      m_dLowest(0),
      m_dLowBeforeLast(std::numeric_limits<double>::max()),
      m_dHighBeforeLast(std::numeric_limits<double>::lowest()) {}

CVolumeChart::~CVolumeChart() = default;

void CVolumeChart::Serialize(CArchive& ar) { SerializeWithPaneIndex(ar); }

void CVolumeChart::Draw(CDC* pDC) { CBasicChart::Draw(pDC); }

CDrawObject* CVolumeChart::HitTestSeries(int x, int y, int, int) { return HitTestLevel(x, y, nullptr); }

void CVolumeChart::CalcRange() {
  CChartObject::CalcRange();
  SetDataRange(m_dLowest, m_dHighest);
  SetScaleRange(m_dLowest, m_dHighest);
  SetViewRange(m_dLowest, m_dHighest);
  if (!m_pStock) return;
  CHART_PROPERTY* property = static_cast<CHART_PROPERTY*>(m_pStock->GetProperty());
  property->yaxis.yaxis_minvalue = m_dLowest;
  property->yaxis.yaxis_maxvalue = m_dHighest;
}

void CVolumeChart::GetCaptionColors(int* pText, int* pBack) {
  // The chart's own canvas comes before the one GetCanvas returns; with neither, the entries are
  // black on white.
  CCanvas* canvas = m_pChartCanvas ? m_pChartCanvas : GetCanvas();
  *pText = canvas ? canvas->GetCanvasProperty()->font.FontColor : 0;
  *pBack = canvas ? static_cast<int>(canvas->GetBackGroundColor()) : 0xFFFFFF;
}

void CVolumeChart::GetCaptionText(LONGLONG, int, CString* pText) {
  if (!pText) return;
  // The text is emptied here, so an override has to call this first and append its own entries
  // afterwards.
  pText->Empty();
  int textColor = 0, backColor = 0;
  GetCaptionColors(&textColor, &backColor);
  const CString title = GetSeriesTitle();
  AddTipItem(textColor, backColor, title.GetString(), title.GetLength(), pText);
}

void CVolumeChart::AddPointCaption(LONGLONG llStamp, double dClose, double dVolume, CString* pText) {
  int textColor = 0, backColor = 0;
  GetCaptionColors(&textColor, &backColor);
  const CHART_PROPERTY property = m_pStock ? m_pStock->GetChartProperty() : CHART_PROPERTY{};
  auto add = [&](const CString& text) { AddTipItem(textColor, backColor, text.GetString(), text.GetLength(), pText); };
  add(FormatBarDateTime(llStamp, property.request.bongjugi_kind, property.request.bongjugi, 1, 0));
  CString text;
  // The resource text serves as the format string and gets one string argument, so its placeholder
  // must match that. The same holds for the volume entry.
  text.Format(legacykit::LoadResString(kCaptionClose), FormatPrice(dClose).GetString());
  add(text);
  text.Format(legacykit::LoadResString(kCaptionVolume), FormatVolume(dVolume).GetString());
  add(text);
}

CString CVolumeChart::FormatPrice(double dValue) {
  const CODE_INFO* code = GetCodeInfo();
  // Two decimals stand in when the symbol has no code record.
  return CYAxis::FormatValue(dValue, code ? code->priceDecimals : 2, code);
}

CString CVolumeChart::FormatVolume(double dVolume) { return legacykit::ConvertDoubleToString(dVolume, 1, 0, 0, 0); }

CString CVolumeChart::FormatPointDate(LONGLONG llStamp) { return GetDateTipText(llStamp); }

CString CVolumeChart::FormatPointValues(double dClose, double dVolume) {
  return legacykit::ExtractSubString(kTipLabels, kCloseLabel) + "\n" + FormatPrice(dClose) + "\n" +
         legacykit::ExtractSubString(kTipLabels, kVolumeLabel) + "\n" + FormatVolume(dVolume) + "\n";
}

CString CVolumeChart::GetPointDate(CString* pOut, int) {
  if (pOut) pOut->Empty();
  return CString();
}

CString CVolumeChart::GetPointValues(CString* pOut, int) {
  if (pOut) pOut->Empty();
  return CString();
}

CString CVolumeChart::GetLevelLabel(CString* pOut, int nIndex) {
  if (nIndex < 0 || nIndex >= static_cast<int>(m_LevelPoints.size())) {
    if (pOut) pOut->Empty();
    return CString();
  }
  // nIndex counts hover records, while the virtual call wants a point index: with records for
  // points 0, 4 and 9, record 1 asks for point 4.
  return GetPointDate(pOut, m_LevelPoints[static_cast<size_t>(nIndex)].index);
}

CString CVolumeChart::GetLevelText(CString* pOut, int nIndex) {
  if (nIndex < 0 || nIndex >= static_cast<int>(m_LevelPoints.size())) {
    if (pOut) pOut->Empty();
    return CString();
  }
  return GetPointValues(pOut, m_LevelPoints[static_cast<size_t>(nIndex)].index);
}

CDrawObject* CVolumeChart::HitTestLevel(int x, int y, int* pOut) {
  // Records are tried in the order they were added, so where two marks overlap the earlier one
  // answers.
  for (size_t i = 0; i < m_LevelPoints.size(); ++i) {
    const VOLUME_HOVER_POINT& p = m_LevelPoints[i];
    if (CPtInRegion::HitTestSegment(CPoint(x, y), CPoint(x + 2, y + 2), CPoint(p.x, p.y), kHoverTolerance)) {
      if (pOut) *pOut = static_cast<int>(i);
      return this;
    }
  }
  return nullptr;
}

void CVolumeChart::GetAnchorRange(LONGLONG* pFirst, LONGLONG* pLast) {
  LONGLONG first = 0, last = 0;
  // A failed lookup resets both values, so callers get 0 and 0 and not a half-filled pair.
  if (!m_pXPoint || !m_pXPoint->GetFirstLastDateTime(first, last)) first = last = 0;
  if (pFirst) *pFirst = first;
  if (pLast) *pLast = last;
}

int CVolumeChart::IsVolumeScaled() {
  // The conditional binds more loosely than ||, so either flag gives 1. Asking here changes
  // nothing, unlike TakeFullRedraw, which remembers the spacing flag.
  return m_bFullRedraw || (m_pXPoint && m_pXPoint->GetSpacingChanged()) ? 1 : 0;
}

bool CVolumeChart::TakeFullRedraw() {
  const int spacing = m_pXPoint && m_pXPoint->GetSpacingChanged() ? 1 : 0;
  // With m_bFullRedraw at 0, a spacing flag going from 0 to 1 gives true on the first call and
  // false on the next, as m_bSpacingDrawn is then 1. Once a call sees the flag at 0 again, the
  // next change counts anew. The old value must be read before it is overwritten below.
  const bool full = m_bFullRedraw || (spacing && !m_bSpacingDrawn);
  m_bSpacingDrawn = spacing;
  return full;
}

void CVolumeChart::LoadVolumeRange(double dSmallest, double dLargest) {
  if (!m_pXPoint) return;
  CDataObjectArray range;
  range.SetSize(2);
  range[0] = DATA_OBJECT{};
  range[1] = DATA_OBJECT{};
  // The smallest volume goes first and the largest second, the order in which GetMappedVolumeRange
  // reads them back.
  range[0].volume = dSmallest;
  range[1].volume = dLargest;
  m_pXPoint->SetData(&range, GetObjectKind() == CHART_OBJECT_DISTRIBUTION ? 8 : 7, 0);
  // The two columns of the map follow the new values at once.
  m_pXPoint->RecalcPositions();
}

bool CVolumeChart::GetMappedVolumeRange(LONGLONG* pSmallest, LONGLONG* pLargest) const {
  int count = 0;
  const LONGLONG* list = m_pXPoint && m_pXPoint->GetPointMapKind() == 7 ? m_pXPoint->GetDateTimeList(count) : nullptr;
  // The outputs stay untouched on false, so callers initialise them and test the result before
  // use.
  if (!list || count < 2) return false;
  *pSmallest = list[0];
  *pLargest = list[1];
  return true;
}

void CVolumeChart::SetData(CDataObjectArray* pData) {
  const int count = pData ? pData->GetSize() : 0;
  if (count == 0) legacykit::AfxThrowGeneralTivException(TIVMSG_NO_DERIVED_BARS);
  BarRanges r;
  WidenRanges(*pData, 0, count, r);
  LoadVolumeRange(r.smallest, r.largest);
  TakeLoadedRanges(pData, r.low, r.high, r.lowBeforeLast, r.highBeforeLast);
}

void CVolumeChart::TakeLoadedRanges(CDataObjectArray* pData, double dLow, double dHigh, double dLowBeforeLast,
                                    double dHighBeforeLast) {
  m_dLowBeforeLast = dLowBeforeLast;
  m_dHighBeforeLast = dHighBeforeLast;
  m_dHighest = dHigh;
  m_dLowest = dLow;
  // Only the pointer is kept, so the array has to stay alive while the chart uses it.
  m_pData = pData;
  SetDataRange(dLow, dHigh);
  m_bFullRedraw = 1;
}

void CVolumeChart::TakeUpdatedRanges(bool bMapped, LONGLONG llMappedSmallest, LONGLONG llMappedLargest,
                                     double dSmallest, double dLargest, double dLow, double dHigh) {
  // The map holds whole numbers, so the comparison drops fractions: a smallest volume of 1234.0
  // against a mapped 1234 needs no reload, while 1233.4 becomes 1233 and does.
  if (!bMapped || static_cast<LONGLONG>(dSmallest) != llMappedSmallest ||
      static_cast<LONGLONG>(dLargest) != llMappedLargest) {
    LoadVolumeRange(dSmallest, dLargest);
    m_bFullRedraw = 1;
  }
  // Compared before the members are overwritten. A moved close range shifts the y positions, so
  // points already drawn would no longer line up with new ones.
  if (dLow != m_dLowest || dHigh != m_dHighest) m_bFullRedraw = 1;
  m_dLowest = dLow;
  m_dHighest = dHigh;
  SetDataRange(dLow, dHigh);
}

void CVolumeChart::Attach(CDataObjectArray* pData, CXPoint* pXPoint, CSubCanvas* pSubCanvas) {
  SetSubCanvas(pSubCanvas);
  // The mapping must be in place before SetData, because LoadVolumeRange returns without loading
  // when there is none.
  SetXPoint(pXPoint);
  try {
    SetData(pData);
  } catch (CTivException* e) {
    legacykit::ScreenMsgBox(5, 0, GetCanvas(), MB_OK | MB_ICONERROR, e->GetErrorMessage());
    e->Delete();
  }
}

int CVolumeChart::BuildLevels(CDataObjectArray* pBars, int nNew) {
  const int count = pBars ? pBars->GetSize() : 0;
  if (count == 0) return 1;
  LONGLONG mappedSmallest = 0, mappedLargest = 0;
  const bool mapped = GetMappedVolumeRange(&mappedSmallest, &mappedLargest);
  BarRanges r;
  if (mapped) {
    // Seeding with the mapped bounds means that, once mapped, the volume range can widen on an
    // update but not narrow; a full load sets it afresh.
    r.smallest = static_cast<double>(mappedSmallest);
    r.largest = static_cast<double>(mappedLargest);
  }
  // Starting before the last bar lets a revised close shrink the range again: with 60 as the high
  // before it, a last close going from 65 to 58 brings the high back to 60.
  r.low = r.lowBeforeLast = m_dLowBeforeLast;
  r.high = r.highBeforeLast = m_dHighBeforeLast;
  // Starts at the bar that was last before the update, since it may have changed too: 100 bars
  // plus 2 new ones give a count of 102 and a start at index 99.
  WidenRanges(*pBars, std::max(0, count - std::max(nNew, 0) - 1), count, r);
  m_dLowBeforeLast = r.lowBeforeLast;
  m_dHighBeforeLast = r.highBeforeLast;
  m_pData = pBars;
  TakeUpdatedRanges(mapped, mappedSmallest, mappedLargest, r.smallest, r.largest, r.low, r.high);
  return 1;
}
