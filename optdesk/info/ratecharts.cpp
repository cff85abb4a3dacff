// The call/put ratio and rise/fall-rate chart panes with their symbol lists: the put
// business against the call business of the chosen options per bar, and each option's
// change rate against the previous close or today's open.
#include <cstdlib>
#include <cstring>

#include "basekit/kitdata.h"
#include "basekit/profile.h"
#include "basekit/resourcestring.h"
#include "gateway/quoterecords.h"
#include "info/boardsteps.h"
#include "optdesk/optioninfo.h"
#include "symboltable/symboltable.h"
#include "widgetplus/combos.h"

namespace {

constexpr UINT kRatioLabels = 63017;  // 交易量比率|交易贷款比率|连续期货
constexpr UINT kRateLabels = 63018;   // 涨跌率|连续期货
constexpr UINT kRateBases = 63024;    // 昨日收盘价对比涨跌率|开盘价对比涨跌率
// Index 3 is left out here because IsItemChecked ties index k to box k - 1, so 3 belongs to the
// third box. Indexes 4 and 5 have no box and serve only as inputs of the ratios.
constexpr int kPrice = 0, kVolumeRatio = 1, kAmountRatio = 2, kAmount = 4, kVolume = 5;
constexpr DWORD kComboStyle = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_VSCROLL | CBS_DROPDOWNLIST;
const char kSettingsFile[] = ".\\SysFiles\\User\\launcher.ini";

// An index past the last piece yields an empty string; FillBaseSelector uses that to find the end
// of its list.
CString Piece(const CString& text, int index) {
  CString out;
  AfxExtractSubString(out, text, index, '|');
  return out;
}

using optinfo::Trimmed;

// A blank field gives 0, which the callers treat as "no value" before they divide.
double Field(const char* p, size_t n) { return std::atof(Trimmed(p, n)); }

bool IsOption(const CODE_TABLE* p) { return p != nullptr && p->cInstKind == '6'; }

// The code copy is bounded by strnlen because the table field may fill its array without a
// terminator; the rest of szCode keeps the blanks set by the ChartItem constructor. A decimals
// character '3' gives 3, anything outside '0' to '9' gives 2. The caller must put the item into
// m_arrItems, which owns it.
ChartItem* NewItem(CODE_TABLE* p, int dataIndex, COLORREF clr) {
  auto* item = new ChartItem;
  item->pCode = p;
  std::memcpy(item->szCode, p->szCode, ::strnlen(p->szCode, sizeof p->szCode));
  item->nDataIndex = item->nGroup = item->nLabelIndex = dataIndex;
  item->nDecimals = p->cTickDecimals >= '0' && p->cTickDecimals <= '9' ? p->cTickDecimals - '0' : 2;
  item->clr = clr;
  item->bEnabled = 1;
  return item;
}

ChartPoint* PointAt(const CPtrArray& points, INT_PTR i) { return static_cast<ChartPoint*>(points[i]); }

using optinfo::ReadInt;
using optinfo::WriteInt;

}  // namespace

void COptionCallPutRatioLeftWnd::InitGridSelectMode() {
  const int grid[5] = {1, 0, 1, 0, 1};
  // The copy length is that of the member, so m_nGridMode must not grow beyond the five values of
  // the local array.
  std::memcpy(m_nGridMode, grid, sizeof m_nGridMode);
}

void COptionTodayDungrakLeftWnd::InitGridSelectMode() {
  const int grid[5] = {-1, 0, 1, 1, 1};
  std::memcpy(m_nGridMode, grid, sizeof m_nGridMode);
}

// ---- Call/put ratio -----------------------------------------------------------------------

COptionCallPutRatioRightWnd::COptionCallPutRatioRightWnd() {
  // Must be set before the window is created, since CreateControls makes this many boxes. The last
  // of them, index 2, is the linked futures box.
  m_nCheckCount = 3;
  // Lets OnAddSymbol tick the first ratio when neither ratio box is ticked.
  m_bKeepOneTicked = 1;
}

void COptionCallPutRatioRightWnd::GetCheckLabels(CString* labels) {
  if (labels != nullptr) *labels = basekit::ResourceString(kRatioLabels);
}

void COptionCallPutRatioRightWnd::GetSeriesLabels(CString* labels) {
  // The leading separator shifts the names by one, so that piece 1 is the first ratio and piece 0,
  // the price series, has an empty name.
  if (labels != nullptr) labels->Format("|%s", static_cast<LPCSTR>(basekit::ResourceString(kRatioLabels)));
}

// Bars: the close, the volume and the trading amount of the bar record.
int COptionCallPutRatioRightWnd::ReadHistoryValue(ChartPoint* point, const char* record, const char*, int dataIndex) {
  if (point == nullptr || record == nullptr) return 0;
  const auto* r = reinterpret_cast<const TR1123_ROW*>(record);
  if (dataIndex == kPrice) point->dValue = Field(r->szPrice, sizeof r->szPrice);
  // A ratio series takes the same raw figure as its input series. It stays in dValue, while
  // RecalculateValues writes the percentage into dPlot.
  if (dataIndex == kVolumeRatio || dataIndex == kVolume) point->dValue = Field(r->szVolume, sizeof r->szVolume);
  if (dataIndex == kAmountRatio || dataIndex == kAmount) point->dValue = Field(r->szTurnover, sizeof r->szTurnover);
  return 1;
}

int COptionCallPutRatioRightWnd::ReadRealtimeValue(ChartPoint* point, const char* tick, int dataIndex) {
  if (point == nullptr || tick == nullptr) return 0;
  const auto* t = reinterpret_cast<const RT_TICK*>(tick);
  if (dataIndex == kPrice) point->dValue = Field(t->szPrice, sizeof t->szPrice);
  if (dataIndex == kVolumeRatio || dataIndex == kVolume) point->dValue = Field(t->szVolume, sizeof t->szVolume);
  if (dataIndex == kAmountRatio || dataIndex == kAmount) point->dValue = Field(t->szTurnover, sizeof t->szTurnover);
  return 1;
}

// Walks the bars of one reference series, sums puts and calls over the own option series at each
// bar's time, and writes put / call * 100 into the ratio series. Points are stored newest first,
// so newestOnly handles index 0 alone.
void COptionCallPutRatioRightWnd::RecalculateValues(int newestOnly) {
  // Refreshes m_arrDerived and m_arrOwn, which the loops below read.
  SplitItemsByKind();
  ChartItem* reference = FindLinkedFuturesItem();
  // Without linked futures bars the first derived series supplies the times instead.
  if ((reference == nullptr || reference->points.GetSize() == 0) && m_arrDerived.GetSize() > 0)
    reference = static_cast<ChartItem*>(m_arrDerived[0]);
  if (reference == nullptr || reference->points.GetSize() == 0) return;
  const INT_PTR last = newestOnly ? 0 : reference->points.GetSize() - 1;
  for (INT_PTR t = last; t >= 0; --t) {
    const ChartPoint* at = PointAt(reference->points, t);
    // Days carry time 0 and are found by their date; a point without a date is the newest.
    auto pointOf = [&](ChartItem* item) -> ChartPoint* {
      if (at->dDate == 0) return item->Newest();
      return FindPoint(at->dDate, at->dTime, item->points);
    };
    double callVolume = 0, callAmount = 0, putVolume = 0, putAmount = 0;
    for (INT_PTR i = 0; i < m_arrOwn.GetSize(); ++i) {
      auto* item = static_cast<ChartItem*>(m_arrOwn[i]);
      // Price series and futures are passed over: only the volume and amount series of options are
      // summed.
      if (item == reference || !IsOption(item->pCode) || (item->nDataIndex != kVolume && item->nDataIndex != kAmount)) continue;
      const ChartPoint* p = pointOf(item);
      // An option that has no bar at this time adds nothing; the others still count.
      if (p == nullptr) continue;
      // Type '1' is a call and everything else is summed as a put.
      const bool call = item->pCode->cOptionType == '1';
      if (item->nDataIndex == kVolume) (call ? callVolume : putVolume) += p->dValue;
      if (item->nDataIndex == kAmount) (call ? callAmount : putAmount) += p->dValue;
    }
    for (INT_PTR i = 0; i < m_arrDerived.GetSize(); ++i) {
      auto* item = static_cast<ChartItem*>(m_arrDerived[i]);
      if (item->bLinked || (item->nDataIndex != kVolumeRatio && item->nDataIndex != kAmountRatio)) continue;
      ChartPoint* p = pointOf(item);
      if (p == nullptr) continue;
      // Put volumes of 300 and 200 against a call volume of 400 plot 500 / 400 * 100 = 125. With
      // no call business the ratio is plotted as 0 rather than divided by zero.
      if (item->nDataIndex == kVolumeRatio)
        p->dPlot = callVolume != 0 ? putVolume / callVolume * 100.0 : 0;
      else
        p->dPlot = callAmount != 0 ? putAmount / callAmount * 100.0 : 0;
    }
  }
}

// ItemExists matches a derived series by instrument kind, so the first option creates the ratio
// series and later options share it. Each option still gets its own price series, and with it the
// amount and volume series that feed the sums.
ChartItem* COptionCallPutRatioRightWnd::AddSeriesItem(CODE_TABLE* pCode, int dataIndex) {
  if (pCode == nullptr || ItemExists(pCode, dataIndex) == 1) return nullptr;
  CString labels;
  GetSeriesLabels(&labels);
  ChartItem* item = NewItem(pCode, dataIndex, GetSeriesColor(dataIndex));
  item->strName = Piece(labels, dataIndex);
  // Only the ratios are derived; the flag decides which list SplitItemsByKind puts the item in.
  item->bDerived = dataIndex != kPrice ? 1 : 0;
  m_arrItems.Add(item);
  // The two inputs depend on the price series: the existence test above, made for index 0, guards
  // them too. Only the price item is returned.
  if (dataIndex == kPrice) {
    ChartItem* amount = NewItem(pCode, kAmount, GetSeriesColor(kAmount));
    amount->strName = Piece(labels, kAmountRatio);
    m_arrItems.Add(amount);
    ChartItem* volume = NewItem(pCode, kVolume, GetSeriesColor(kVolume));
    volume->strName = Piece(labels, kVolumeRatio);
    m_arrItems.Add(volume);
  }
  return item;
}

// A series of kind k follows box k - 1: the ratios their boxes, the own series never.
int COptionCallPutRatioRightWnd::IsItemChecked(ChartItem* item) {
  // A series without bars counts as unticked, so ShowCheckedItems opens no pane for it.
  if (item == nullptr || item->points.GetSize() == 0) return 0;
  if (item->nDataIndex == kPrice || item->nDataIndex == kAmount || item->nDataIndex == kVolume) return 0;
  const int box = item->nDataIndex - 1;
  return box >= 0 && box < m_nCheckCount ? IsChecked(box) : 0;
}

// ---- Rise/fall rate -----------------------------------------------------------------------

BEGIN_MESSAGE_MAP(COptionTodayDungrakRightWnd, COptionInfoRightWnd)
  ON_CBN_SELCHANGE(IDC_OPTINFO_RATE_BASE, &COptionTodayDungrakRightWnd::OnBaseChanged)
END_MESSAGE_MAP()

COptionTodayDungrakRightWnd::COptionTodayDungrakRightWnd() {
  // The single box is the linked futures box. With a count of 1 the base class shows the option
  // series regardless of ticks.
  m_nCheckCount = 1;
  m_bShowDay = 0;
}

COptionTodayDungrakRightWnd::~COptionTodayDungrakRightWnd() { delete m_pBaseCombo; }

void COptionTodayDungrakRightWnd::GetCheckLabels(CString* labels) {
  // Piece 0 of this resource names the rate series, piece 1 the box.
  if (labels != nullptr) *labels = Piece(basekit::ResourceString(kRateLabels), 1);
}

void COptionTodayDungrakRightWnd::GetSeriesLabels(CString* labels) {
  if (labels != nullptr) *labels = basekit::ResourceString(kRateLabels);
}

// CreateControls calls this before LoadSettings, so the selector is filled by the time the saved
// base is chosen. Its height of 324 includes the dropped-down list.
int COptionTodayDungrakRightWnd::OnControlsCreated() {
  m_pBaseCombo = new CColorComboBox;
  if (!m_pBaseCombo->Create(kComboStyle, CRect(0, 0, 180, 324), this, IDC_OPTINFO_RATE_BASE)) return 0;
  m_pBaseCombo->SetFont(const_cast<CFont*>(&TIV_AFX_DATA::GetData().fontNormal));
  FillBaseSelector(-1);
  return 1;
}

// Rebuilds the list and sets m_nRateBase from the resulting selection, since selecting by code
// sends no change notification. It does not reload the bars.
void COptionTodayDungrakRightWnd::FillBaseSelector(int wanted) {
  if (m_pBaseCombo == nullptr || m_pBaseCombo->GetSafeHwnd() == nullptr) return;
  m_pBaseCombo->ResetContent();
  const CString items = basekit::ResourceString(kRateBases);
  for (int i = 0;; ++i) {
    const CString piece = Piece(items, i);
    if (piece.IsEmpty()) break;
    m_pBaseCombo->AddString(piece);
  }
  // With two entries, 1 is kept, while 2 or -1 falls back to entry 0.
  m_pBaseCombo->SetCurSel(wanted >= 0 && wanted < m_pBaseCombo->GetCount() ? wanted : 0);
  m_nRateBase = m_pBaseCombo->GetCurSel() >= 0 ? m_pBaseCombo->GetCurSel() : 0;
}

void COptionTodayDungrakRightWnd::RefreshExtraControls() { FillBaseSelector(-1); }

// Takes the free edge of the control row and returns the new one. At width 170, right alignment
// turns x = 600 into 428; left alignment turns x = 100 into 272.
int COptionTodayDungrakRightWnd::LayoutExtraControls(int, int, int, int, int x) {
  const int width = IsKoreanVersion() == 'C' ? 180 : 170;
  if (m_pBaseCombo == nullptr || m_pBaseCombo->GetSafeHwnd() == nullptr) return x;
  if (m_bAlignRight) {
    m_pBaseCombo->MoveWindow(x - width - 2, 1, width, 324);
    return x - width - 2;
  }
  m_pBaseCombo->MoveWindow(x + 2, 1, width, 324);
  return x + width + 2;
}

void COptionTodayDungrakRightWnd::OnBaseChanged() {
  if (m_pBaseCombo == nullptr) return;
  const int sel = m_pBaseCombo->GetCurSel();
  if (sel < 0 || sel == m_nRateBase) return;
  m_nRateBase = sel;
  // The stored rates were computed for the old base while the bars were read, so the bars have to
  // be fetched again.
  ReloadAll();
}

// A bar against today's open here; against the previous close once the previous trading
// date's close is known (RecalculateValues): the bar record holds none of its own.
int COptionTodayDungrakRightWnd::ReadHistoryValue(ChartPoint* point, const char* record, const char*, int dataIndex) {
  if (point == nullptr || record == nullptr || dataIndex != 0) return 0;
  const auto* r = reinterpret_cast<const TR1123_ROW*>(record);
  const double close = Field(r->szPrice, sizeof r->szPrice);
  // The close is kept apart from the rate because RecalculateValues needs it as the base of the
  // next trading date.
  point->dPrice = close;
  point->dValue2 = Field(r->szOpen, sizeof r->szOpen);
  point->dValue = point->dPlot = 0;
  // A close of 2.20 on an open of 2.00 gives 10. Without an open the rate stays 0.
  if (m_nRateBase == 1 && point->dValue2 != 0) point->dValue = point->dPlot = (close - point->dValue2) / point->dValue2 * 100.0;
  return 1;
}

int COptionTodayDungrakRightWnd::ReadRealtimeValue(ChartPoint* point, const char* tick, int dataIndex) {
  if (point == nullptr || tick == nullptr || dataIndex != 0) return 0;
  const auto* t = reinterpret_cast<const RT_TICK*>(tick);
  // Against the previous close the tick brings its rate ready made; only the rate against the open
  // is computed here.
  if (m_nRateBase == 0) {
    point->dValue = point->dPlot = Field(t->szRate, sizeof t->szRate);
    return 1;
  }
  const double open = Field(t->szOpen, sizeof t->szOpen);
  // Before there is an open no rate exists, and 0 tells the caller that the point got no value.
  if (open == 0) return 0;
  point->dValue = point->dPlot = (Field(t->szPrice, sizeof t->szPrice) - open) / open * 100.0;
  return 1;
}

// Against the previous close: each bar's base is the close of the newest bar of the
// trading date before its own; a bar without one keeps its values.
void COptionTodayDungrakRightWnd::RecalculateValues(int newestOnly) {
  // The newest point needs no pass of its own, because ReadRealtimeValue has already given it the
  // tick's rate.
  if (newestOnly || m_nRateBase != 0) return;
  for (INT_PTR i = 0; i < m_arrItems.GetSize(); ++i) {
    auto* item = static_cast<ChartItem*>(m_arrItems[i]);
    if (item->nDataIndex != 0 || item->bLinked || !IsOption(item->pCode)) continue;
    double date = 0, dateClose = 0, previousClose = 0;
    // Runs from oldest to newest, so that dateClose holds the last close of a date when the next
    // date begins.
    for (INT_PTR k = item->points.GetSize() - 1; k >= 0; --k) {
      ChartPoint* p = PointAt(item->points, k);
      if (p->dDate != date) {
        // If one date closes at 2.00 and then 2.10, a bar of 2.31 on the next date is measured
        // against 2.10 and gives 10. Date 0 marks the start, so the oldest date has no base.
        previousClose = date != 0 ? dateClose : 0;
        date = p->dDate;
      }
      dateClose = p->dPrice;
      if (previousClose != 0) p->dValue = p->dPlot = (p->dPrice - previousClose) / previousClose * 100.0;
    }
  }
}

// This pane has one series per option, index 0, in the colour the symbol list uses for it.
ChartItem* COptionTodayDungrakRightWnd::AddSeriesItem(CODE_TABLE* pCode, int dataIndex) {
  if (pCode == nullptr || dataIndex != 0 || ItemExists(pCode, 0) == 1) return nullptr;
  ChartItem* item = NewItem(pCode, 0, GetSymbolColor(pCode));
  item->strName.Format("%s %s", static_cast<LPCSTR>(Trimmed(pCode->szName, sizeof pCode->szName)),
                       static_cast<LPCSTR>(Piece(basekit::ResourceString(kRateLabels), 0)));
  m_arrItems.Add(item);
  return item;
}

void COptionTodayDungrakRightWnd::SaveSettings() {
  COptionInfoRightWnd::SaveSettings();
  if (m_pScreen == nullptr) return;
  CString section;
  section.Format("%04d", static_cast<int>(m_pScreen->m_nScreenID));
  // Goes into the same file and screen section as the base settings.
  CProfile(kSettingsFile, section).WriteProfileInt("SelectSubOptIdx", m_nRateBase);
}

void COptionTodayDungrakRightWnd::LoadSettings() {
  COptionInfoRightWnd::LoadSettings();
  if (m_pScreen == nullptr) return;
  CString section;
  section.Format("%04d", static_cast<int>(m_pScreen->m_nScreenID));
  const int saved = CProfile(kSettingsFile, section).GetProfileIntA("SelectSubOptIdx", 0);
  // FillBaseSelector checks the range, so a saved number outside the list selects entry 0.
  if (m_pBaseCombo != nullptr && m_pBaseCombo->GetSafeHwnd() != nullptr && saved != m_pBaseCombo->GetCurSel())
    FillBaseSelector(saved);
}

void COptionTodayDungrakRightWnd::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    // The leading 1 announces that the rate base follows; the base class writes 0 there and no
    // base. Reading must keep this order before SerializeBody.
    WriteInt(ar, 1);
    WriteInt(ar, m_nRateBase);
  } else if (ReadInt(ar) == 1) {
    const int32_t saved = ReadInt(ar);
    if (saved != m_nRateBase) FillBaseSelector(saved);
  }
  SerializeBody(ar);
}
