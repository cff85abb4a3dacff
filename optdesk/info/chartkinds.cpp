// The chart panes and symbol lists of the five option information screens: what each kind
// plots for a chosen symbol, and how its derived series are computed.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "basekit/resourcestring.h"
#include "basekit/screenmsg.h"
#include "info/boardsteps.h"
#include "optdesk/optioninfo.h"
#include "symboltable/symboltable.h"

namespace {

constexpr UINT kGreeksLabels = 63012;    // Delta|Gamma|Theta|Vega|Rho|连续期货
constexpr UINT kHvLabels = 63013;        // 5日|10日|20日|30日|60日|90日|120日|连续期货
constexpr UINT kIvSeriesLabels = 63014;  // 内在波动性|I.V.平均|Call平均-Put平均|连续期货
constexpr UINT kIvCheckLabels = 63015;   // I.V.平均|Call平均-Put平均|连续期货
constexpr UINT kComposeLabels = 63016;   // 各个商品|综合价格|连续期货
constexpr UINT kQuoteColumns = 60545;    // 日期|收盘|涨跌|涨跌幅|成交量|未平仓合约|...
// Seven periods and then the futures price. The class takes the last box, m_nCheckCount - 1 = 7,
// as the data index of the price series.
constexpr int kHvBoxes = 8;
// Turns a daily deviation into a yearly one: VolatilityOf multiplies by the square root of 244,
// about 15.62.
constexpr int kTradingDaysPerYear = 244;

// Pieces count from 0, and an index past the last piece gives an empty string, so a series without
// a label simply has no name.
CString Piece(const CString& text, int index) {
  CString out;
  AfxExtractSubString(out, text, index, '|');
  return out;
}

using optinfo::Trimmed;

// Null counts as no option, so items can be filtered by their symbol without a separate null
// check.
bool IsOption(const CODE_TABLE* p) { return p != nullptr && p->cInstKind == '6'; }

// The field holds a digit character, so '3' gives 3; anything that is not a digit gives 2. Unlike
// IsOption, this reads p unchecked, so callers rule out null first.
int DecimalsOf(const CODE_TABLE* p) {
  return p->cTickDecimals >= '0' && p->cTickDecimals <= '9' ? p->cTickDecimals - '0' : 2;
}

// A new series of a symbol: data index, group and label index alike, a line.
ChartItem* NewItem(CODE_TABLE* p, int dataIndex) {
  auto* item = new ChartItem;
  item->pCode = p;
  // The source code may fill its whole field without a terminator, hence the bounded length. No
  // terminator is copied either, so the rest of item->szCode stays as the constructor left it.
  std::memcpy(item->szCode, p->szCode, ::strnlen(p->szCode, sizeof p->szCode));
  // These are starting values: the callers later change decimals, and ApplyLineOption of the
  // volatility pane changes nGroup. The label index stays equal to the data index, which PeriodOf
  // relies on.
  item->nDataIndex = item->nGroup = item->nLabelIndex = dataIndex;
  item->nDecimals = DecimalsOf(p);
  item->nContentKind = 0;
  return item;
}

ChartPoint* PointAt(const CPtrArray& points, INT_PTR i) { return static_cast<ChartPoint*>(points[i]); }

// The time points a derived series is computed at: the linked futures' (newest first), or
// the given fallback's when there is no linked item.
const CPtrArray* TimePoints(ChartItem* linked, ChartItem* fallback) {
  // A linked item that has no points yet also gives way to the fallback. The array returned is the
  // item's own, so it must not be kept once the item is deleted.
  if (linked != nullptr && linked->points.GetSize() > 0) return &linked->points;
  return fallback != nullptr ? &fallback->points : nullptr;
}

}  // namespace

// ---- Symbol lists: maximum per side, single across sides, month chooser, futures
// selectable, mark selection -----------------------------------------------------------------

void COptionGrixChartLeftWnd::InitGridSelectMode() {
  // COptionInfoLeftWnd::OnCreate calls this before it builds the symbol list and passes the five
  // values on in this order, so an override has to fill all five. In linking code list mode they
  // are not used.
  const int grid[5] = {1, 1, 1, 0, 1};
  std::memcpy(m_nGridMode, grid, sizeof m_nGridMode);
}

void COptionIVChartLeftWnd::InitGridSelectMode() {
  const int grid[5] = {-1, 1, 1, 0, 1};
  std::memcpy(m_nGridMode, grid, sizeof m_nGridMode);
}

void COptionOpenInterestLeftWnd::InitGridSelectMode() {
  // The fourth value is 1 only here, so futures can be chosen in this list as well as options.
  const int grid[5] = {1, 1, 1, 1, 1};
  std::memcpy(m_nGridMode, grid, sizeof m_nGridMode);
}

void COptionPriceComposeLeftWnd::InitGridSelectMode() {
  // The second value is 0, unlike in the other three lists above: calls and puts can be chosen
  // together, and the pane adds them up.
  const int grid[5] = {-1, 0, 1, 0, 1};
  std::memcpy(m_nGridMode, grid, sizeof m_nGridMode);
}

// ---- Greeks -------------------------------------------------------------------------------

COptionGrixChartRightWnd::COptionGrixChartRightWnd() {
  // Five Greeks and the futures. The boxes run one behind the data indices, since index 0 is the
  // option's own price: box 0 is Delta, data index 1.
  m_nCheckCount = 6;
  m_bComputeOptionValues = 1;
}

COLORREF COptionGrixChartRightWnd::GetSeriesColor(int index) {
  static const COLORREF kColours[] = {RGB(255, 0, 0),   RGB(0, 255, 0),   RGB(255, 0, 255), RGB(255, 255, 0),
                                      RGB(0, 255, 255), RGB(255, 128, 64), RGB(255, 0, 0)};
  return index >= 0 && index < 7 ? kColours[index] : RGB(255, 0, 0);
}

void COptionGrixChartRightWnd::GetCheckLabels(CString* labels) {
  if (labels != nullptr) *labels = basekit::ResourceString(kGreeksLabels);
}

// Label 0 is the option's own price series, so label i names data index i.
void COptionGrixChartRightWnd::GetSeriesLabels(CString* labels) {
  if (labels != nullptr) labels->Format("|%s", static_cast<LPCSTR>(basekit::ResourceString(kGreeksLabels)));
}

// Chooses which of the values already held in the point is drawn; nothing is computed here. An
// index above 5, such as the futures at 6, keeps the dPlot it has.
void COptionGrixChartRightWnd::SetPointValue(ChartPoint* point, CODE_TABLE*, int dataIndex) {
  if (point == nullptr) return;
  switch (dataIndex) {
    case 0: point->dPlot = point->dValue; break;
    case 1: point->dPlot = point->dDelta; break;
    case 2: point->dPlot = point->dGamma; break;
    case 3: point->dPlot = point->dTheta; break;
    case 4: point->dPlot = point->dVega; break;
    case 5: point->dPlot = point->dRho; break;
    default: break;
  }
}

ChartItem* COptionGrixChartRightWnd::AddSeriesItem(CODE_TABLE* pCode, int dataIndex) {
  // One item per symbol and data index: a repeated request returns null and adds nothing, so null
  // does not have to mean failure.
  if (pCode == nullptr || ItemExists(pCode, dataIndex) == 1) return nullptr;
  ChartItem* item = NewItem(pCode, dataIndex);
  if (dataIndex >= 1 && dataIndex <= 5) {
    CString labels;
    GetSeriesLabels(&labels);
    // Greeks are shown with four decimals whatever the symbol's tick. The price series keeps the
    // tick decimals set by NewItem and bears the symbol's name.
    item->nDecimals = 4;
    item->strName = Piece(labels, dataIndex);
  } else {
    item->strName = Trimmed(pCode->szName, sizeof pCode->szName);
  }
  item->nYAxisWidth = 6;
  item->nMerge = 1;
  item->clr = GetSeriesColor(dataIndex);
  m_arrItems.Add(item);
  return item;
}

// ---- Historical volatility ----------------------------------------------------------------

BEGIN_MESSAGE_MAP(COptionHVRightWnd, COptionInfoRightWnd)
  ON_MESSAGE(WM_OPTINFO_REMOVE_SYMBOL, &COptionHVRightWnd::OnRemoveHvSymbol)
END_MESSAGE_MAP()

COptionHVRightWnd::COptionHVRightWnd() {
  m_nCheckCount = kHvBoxes;
  m_nPeriodKind = 4;
  m_bShowDay = 0;
  m_bShowMinute = 0;
  m_bShowLineOption = 1;
  // Box i stands for data index i here, with no offset as in the Greeks pane.
  m_bCheckIsDataIndex = 1;
}

// The days follow the order of the pieces in kHvLabels, so both must change together. The price
// series has label index 7 and gets 0, which RecalculateValues takes as "no period".
int COptionHVRightWnd::PeriodOf(int labelIndex) {
  static const int kDays[] = {5, 10, 20, 30, 60, 90, 120};
  return labelIndex >= 0 && labelIndex < 7 ? kDays[labelIndex] : 0;
}

// Points run newest first, so the window starts at from and reaches back over n points. A window
// that would run past the oldest point gives 0 rather than a figure from fewer days.
double COptionHVRightWnd::VolatilityOver(const CPtrArray& points, INT_PTR from, int n) {
  if (n < 2 || from < 0 || from + n > points.GetSize()) return 0;
  double sum = 0, sumSq = 0;
  for (INT_PTR j = from; j < from + n; ++j) {
    const ChartPoint* p = PointAt(points, j);
    // dValue2 holds the value of the bar before, so each point yields its own log return. A zero
    // or negative value on either side counts as a return of 0, since the logarithm is undefined
    // there.
    const double r = p->dValue > 0 && p->dValue2 > 0 ? std::log(p->dValue / p->dValue2) : 0;
    sum += r;
    sumSq += r * r;
  }
  return VolatilityOf(sum, sumSq, n);
}

// Equal returns make v and m equal but for rounding: a difference at that level is none.
double COptionHVRightWnd::VolatilityOf(double sum, double sumSq, int n) {
  // Sample deviation from running sums, with n - 1 as divisor, hence the need for two returns.
  // Returns of 0.01, -0.01, 0.01, -0.01 and 0 give sum 0 and sumSq 0.0004; with n = 5, d is
  // 0.0001, its root 0.01, and the result about 15.62 percent a year.
  if (n < 2) return 0;
  const double m = sum * sum / (n * (n - 1.0));
  const double v = sumSq / (n - 1.0);
  double d = v - m;
  // The tolerance is relative to the larger term, so it suits both large and tiny returns. Five
  // returns of 0.01 make both terms 0.000125, and the result is 0 instead of rounding noise or the
  // 0.01 given for a negative difference.
  if (std::fabs(d) <= 1e-12 * std::max(v, m)) d = 0;
  if (d < 0) return 0.01;
  return std::sqrt(static_cast<double>(kTradingDaysPerYear)) * std::sqrt(d) * 100.0;
}

COLORREF COptionHVRightWnd::GetSeriesColor(int index) {
  static const COLORREF kColours[] = {RGB(0, 255, 0),   RGB(255, 0, 255), RGB(255, 255, 0),  RGB(0, 255, 255),
                                      RGB(255, 128, 64), RGB(0, 128, 255), RGB(204, 153, 255)};
  // The price series at index 7 lies outside the table and so is drawn red.
  return index >= 0 && index < 7 ? kColours[index] : RGB(255, 0, 0);
}

void COptionHVRightWnd::GetCheckLabels(CString* labels) {
  if (labels != nullptr) *labels = basekit::ResourceString(kHvLabels);
}

void COptionHVRightWnd::SetPointValue(ChartPoint* point, CODE_TABLE*, int dataIndex) {
  // Only the price series is copied here. The period series need a whole window of points and get
  // their values from RecalculateValues.
  if (point != nullptr && dataIndex == m_nCheckCount - 1) point->dPlot = point->dValue;
}

void COptionHVRightWnd::RecalculateValues(int newestOnly) {
  for (INT_PTR i = 0; i < m_arrItems.GetSize(); ++i) {
    auto* item = static_cast<ChartItem*>(m_arrItems[i]);
    const INT_PTR count = item->points.GetSize();
    if (count == 0) continue;
    const int n = PeriodOf(item->nLabelIndex);
    if (n == 0) {
      // The price series has no window: its values are copied, either the newest point alone or
      // all of them.
      for (INT_PTR k = 0; k < (newestOnly ? 1 : count); ++k) SetPointValue(PointAt(item->points, k), item->pCode, item->nDataIndex);
      continue;
    }
    if (newestOnly) {
      if (n < count) PointAt(item->points, 0)->dPlot = VolatilityOver(item->points, 0, n);
      continue;
    }
    // Each point gets the volatility of the n bars ending at it. With 20 points and n = 5, k = 15
    // is the last full window (15 + 5 = 20); the four older points get 0.
    for (INT_PTR k = 0; k < count; ++k)
      PointAt(item->points, k)->dPlot = k + n <= count ? VolatilityOver(item->points, k, n) : 0;
  }
}

int COptionHVRightWnd::UpdateFromRealtime(const char* tick, ChartItem* item) {
  if (tick == nullptr || item == nullptr) return 0;
  const auto* t = reinterpret_cast<const RT_TICK*>(tick);
  // A tick is offered to an item without regard to its symbol, so the codes are compared first;
  // both are trimmed because the fields are of fixed width.
  if (Trimmed(t->szCode, sizeof t->szCode) != Trimmed(item->szCode, sizeof item->szCode)) return 0;
  ChartPoint* p = nullptr;
  if (item->points.GetSize() == 0 || IsNewBar(item, tick)) {
    p = new ChartPoint;
    // The bar that was newest until now becomes the previous value of the new one, from which
    // VolatilityOver takes the return. This must happen before the new point is inserted.
    if (ChartPoint* newest = item->Newest()) p->dValue2 = newest->dValue;
  } else {
    p = item->Newest();
    // The running bar is taken out, updated and put back at the front below. The point object
    // stays the same, so its dValue2 still refers to the bar before.
    item->points.RemoveAt(0);
  }
  p->dPrice = std::atof(Trimmed(t->szPrice, sizeof t->szPrice));
  p->dDate = std::atof(Trimmed(t->szDate, sizeof t->szDate));
  p->dTime = std::atof(Trimmed(t->szTime, sizeof t->szTime));
  // Date first, then the time without its last four digits: a time of 134500 adds 13. Ticks that
  // differ only in those four digits share a key.
  p->dKey = p->dDate * 1000000.0 + std::floor(p->dTime / 10000.0);
  ReadRealtimeValue(p, tick, item->nDataIndex);
  item->points.InsertAt(0, p);
  // Has to follow the insertion, since the newest window starts at point 0. It refreshes the
  // newest value of all items in the pane, not just this one.
  RecalculateValues(1);
  return 1;
}

int COptionHVRightWnd::RefreshLinkedFutures() {
  ChartItem* linked = FindLinkedFuturesItem();
  if (linked == nullptr) return 1;
  if (IsChecked(m_nCheckCount - 1))
    ShowItem(linked);
  else
    HideItem(linked);
  return 1;
}

void COptionHVRightWnd::OnLinkedFuturesCheck(CTPBaseButton* box) {
  if (m_arrSymbols.GetSize() == 0) {
    ScreenMsgBox(0, 0, this, MB_OK, "code ary count zero");
    return;
  }
  // The window handle is tested before GetCheck, which needs a live button. A box that is null or
  // has no window counts as not ticked.
  const bool ticked = box != nullptr && box->GetSafeHwnd() != nullptr && box->GetCheck() == BST_CHECKED;
  const int priceIndex = m_nCheckCount - 1;
  if (ticked) {
    // Ticking looks from the end and shows only the price item added last, and only once it has
    // points. Clearing the box, below, hides all price items.
    for (INT_PTR i = m_arrItems.GetSize() - 1; i >= 0; --i) {
      auto* item = static_cast<ChartItem*>(m_arrItems[i]);
      if (item->nDataIndex == priceIndex) {
        if (item->points.GetSize() > 0) ShowItem(item);
        return;
      }
    }
    return;
  }
  for (INT_PTR i = 0; i < m_arrItems.GetSize(); ++i) {
    auto* item = static_cast<ChartItem*>(m_arrItems[i]);
    if (item->nDataIndex == priceIndex) HideItem(item);
  }
}

int COptionHVRightWnd::AddFuturesItem(CODE_TABLE* pCode, int linked) {
  if (pCode == nullptr) return 0;
  m_arrSeriesOrder.RemoveAll();
  CString labels;
  GetCheckLabels(&labels);
  // The price item is built here because AddSeriesItem refuses its index. For the same reason the
  // loop below may run over all boxes: its last round adds nothing.
  ChartItem* price = NewItem(pCode, m_nCheckCount - 1);
  price->bLinked = linked;
  price->bDerived = 1;
  price->clr = GetSeriesColor(price->nDataIndex);
  price->nMerge = 0;
  price->strName = Piece(labels, price->nDataIndex);
  m_arrItems.Add(price);
  for (int i = 0; i < m_nCheckCount; ++i) AddSeriesItem(pCode, i);
  // Has to follow the loop, because AddSeriesItem leaves bOverlaid unset and each item in the
  // group of its own data index.
  ApplyLineOption();
  RegisterRealtime(pCode, 0);
  RequestDailyHistory(pCode);
  return 1;
}

ChartItem* COptionHVRightWnd::AddSeriesItem(CODE_TABLE* pCode, int dataIndex) {
  if (pCode == nullptr || dataIndex == m_nCheckCount - 1 || ItemExists(pCode, dataIndex) == 1) return nullptr;
  CString labels;
  GetCheckLabels(&labels);
  ChartItem* item = NewItem(pCode, dataIndex);
  item->nDecimals = 2;
  item->strName = Piece(labels, dataIndex);
  item->clr = GetSeriesColor(dataIndex);
  item->nMerge = 1;
  m_arrItems.Add(item);
  return item;
}

void COptionHVRightWnd::ApplyLineOption() {
  const int priceIndex = m_nCheckCount - 1;
  for (INT_PTR i = 0; i < m_arrItems.GetSize(); ++i) {
    auto* item = static_cast<ChartItem*>(m_arrItems[i]);
    if (item->nDataIndex == priceIndex) continue;
    // With line option 1 the period series share group 0 and overlay each other; otherwise each
    // goes back to its own group. The price item is skipped and keeps its group in both cases.
    item->bOverlaid = m_nLineOption == 1 ? 1 : 0;
    item->nGroup = m_nLineOption == 1 ? 0 : item->nDataIndex;
  }
}

LRESULT COptionHVRightWnd::OnRemoveHvSymbol(WPARAM wParam, LPARAM) {
  auto* p = reinterpret_cast<CODE_TABLE*>(wParam);
  for (INT_PTR i = 0; i < m_arrSymbols.GetSize(); ++i)
    if (m_arrSymbols[i] == p) {
      m_arrSymbols.RemoveAt(i);
      break;
    }
  if (p != nullptr) RegisterRealtime(p, 0);
  // Removes the seven period series of the whole pane, not just those of p; the price item at
  // index 7 is not touched by this loop. Counting down keeps the indices still to come valid when
  // items leave the array.
  for (int j = 0; j + 1 < m_nCheckCount; ++j)
    for (INT_PTR i = m_arrItems.GetSize() - 1; i >= 0; --i)
      if (static_cast<ChartItem*>(m_arrItems[i])->nDataIndex == j) DeleteItem(static_cast<ChartItem*>(m_arrItems[i]));
  DeleteOrphanedDerived();
  // Splits the items again after the deletions, so that m_arrOwn and m_arrDerived match what is
  // left.
  SplitItemsByKind();
  return 1;
}

const CPtrArray* COptionInfoRightWnd::DerivedTimePoints() {
  // The split comes first because the fallback is read from m_arrDerived. The callers also loop
  // over m_arrOwn and m_arrDerived right after this call and rely on it. The result is null when
  // there is neither a linked item with points nor a derived item.
  SplitItemsByKind();
  ChartItem* fallback = m_arrDerived.GetSize() > 0 ? static_cast<ChartItem*>(m_arrDerived[0]) : nullptr;
  return TimePoints(FindLinkedFuturesItem(), fallback);
}

// ---- Implied volatility -------------------------------------------------------------------

COptionIVChartRightWnd::COptionIVChartRightWnd() {
  m_nCheckCount = 3;
  m_nPeriodKind = 4;
  m_bShowLineOption = 1;
  m_bComputeOptionValues = 1;
}

void COptionIVChartRightWnd::GetCheckLabels(CString* labels) {
  if (labels != nullptr) *labels = basekit::ResourceString(kIvCheckLabels);
}

// One piece more than the check labels: piece 0 names the option's own series, so box 0 belongs to
// data index 1.
void COptionIVChartRightWnd::GetSeriesLabels(CString* labels) {
  if (labels != nullptr) *labels = basekit::ResourceString(kIvSeriesLabels);
}

void COptionIVChartRightWnd::SetPointValue(ChartPoint* point, CODE_TABLE*, int) {
  if (point != nullptr) point->dPlot = point->dIV;
}

ChartItem* COptionIVChartRightWnd::AddSeriesItem(CODE_TABLE* pCode, int dataIndex) {
  if (pCode == nullptr || ItemExists(pCode, dataIndex) == 1) return nullptr;
  CString labels;
  GetSeriesLabels(&labels);
  ChartItem* item = NewItem(pCode, dataIndex);
  // Volatilities and their average and difference show two decimals; a higher index keeps the tick
  // decimals of its symbol.
  if (dataIndex <= 2) item->nDecimals = 2;
  item->nMerge = 1;
  if (dataIndex == 0) {
    item->clr = GetSymbolColor(pCode);
    item->strName.Format("%s %s", static_cast<LPCSTR>(Trimmed(pCode->szName, sizeof pCode->szName)),
                         static_cast<LPCSTR>(Piece(labels, 0)));
    item->bOverlaid = m_nLineOption != 0 ? 1 : 0;
  } else {
    // Marked as derived so that SplitItemsByKind can set it apart: its values come from
    // RecalculateValues and not from a symbol's own data.
    item->bDerived = 1;
    item->clr = GetSeriesColor(dataIndex);
    item->strName = Piece(labels, dataIndex);
  }
  m_arrItems.Add(item);
  return item;
}

// Averages dPlot, not dIV, so the option points must have been through SetPointValue first.
// Without any time points the derived series are left as they are.
void COptionIVChartRightWnd::RecalculateValues(int newestOnly) {
  const CPtrArray* times = DerivedTimePoints();
  if (times == nullptr || times->GetSize() == 0) return;
  const INT_PTR last = newestOnly ? 0 : times->GetSize() - 1;
  for (INT_PTR t = last; t >= 0; --t) {
    const ChartPoint* at = PointAt(*times, t);
    double all = 0, calls = 0, puts = 0;
    int nAll = 0, nCalls = 0, nPuts = 0;
    for (INT_PTR i = 0; i < m_arrOwn.GetSize(); ++i) {
      auto* item = static_cast<ChartItem*>(m_arrOwn[i]);
      if (item->nDataIndex != 0 || !IsOption(item->pCode)) continue;
      const ChartPoint* p = FindPoint(at->dDate, at->dTime, item->points);
      // An option that did not trade at this time is left out of both sum and count, so it does
      // not pull the average down.
      if (p == nullptr) continue;
      all += p->dPlot;
      ++nAll;
      if (item->pCode->cOptionType == '1') {
        calls += p->dPlot;
        ++nCalls;
      } else {
        puts += p->dPlot;
        ++nPuts;
      }
    }
    const double average = nAll > 0 ? all / nAll : 0;
    // A side without options counts as 0. Calls at 20 and 22 with a put at 25 give an average of
    // 67 / 3 = 22.33 and a difference of 21 - 25 = -4; the call at 20 alone gives 20 for both.
    const double difference = (nCalls > 0 ? calls / nCalls : 0) - (nPuts > 0 ? puts / nPuts : 0);
    for (INT_PTR i = 0; i < m_arrDerived.GetSize(); ++i) {
      auto* item = static_cast<ChartItem*>(m_arrDerived[i]);
      if (item->nDataIndex != 1 && item->nDataIndex != 2) continue;
      if (ChartPoint* p = FindPoint(at->dDate, at->dTime, item->points)) p->dPlot = item->nDataIndex == 1 ? average : difference;
    }
  }
}

void COptionIVChartRightWnd::ApplyLineOption() {
  for (INT_PTR i = 0; i < m_arrItems.GetSize(); ++i) {
    auto* item = static_cast<ChartItem*>(m_arrItems[i]);
    if (item->nDataIndex == 0) item->bOverlaid = m_nLineOption == 1 ? 1 : 0;
  }
}

// ---- Open interest ------------------------------------------------------------------------

COLORREF COptionOpenInterestRightWnd::GetSeriesColor(int index) {
  return index == 1 || index == 2 ? RGB(255, 0, 255) : RGB(0, 255, 0);
}

int COptionOpenInterestRightWnd::ReadHistoryValue(ChartPoint* point, const char* record, const char*, int dataIndex) {
  if (point == nullptr || record == nullptr) return 0;
  if (dataIndex == 0) point->dValue = std::atof(Trimmed(record + 96, 16));
  // Index 2 reads the same open interest field as index 1; the change is only worked out later, in
  // RecalculateValues.
  if (dataIndex == 1 || dataIndex == 2) point->dValue = std::atof(Trimmed(record + 128, 10));
  return 1;
}

int COptionOpenInterestRightWnd::ReadRealtimeValue(ChartPoint* point, const char* tick, int dataIndex) {
  if (point == nullptr || tick == nullptr) return 0;
  if (dataIndex == 0) point->dValue = std::atof(Trimmed(tick + 91, 16));
  if (dataIndex == 1 || dataIndex == 2) point->dValue = std::atof(Trimmed(tick + 247, 10));
  return 1;
}

ChartItem* COptionOpenInterestRightWnd::AddSeriesItem(CODE_TABLE* pCode, int dataIndex) {
  if (pCode == nullptr || ItemExists(pCode, dataIndex) == 1) return nullptr;
  // A single call adds all three series, whichever index was asked for. Later calls for the other
  // two then stop at the ItemExists test, and null is returned even when items were added.
  for (int k = 0; k < 3; ++k) {
    ChartItem* item = NewItem(pCode, k);
    item->clr = GetSeriesColor(k);
    if (k == 0) {
      item->strName = Trimmed(pCode->szName, sizeof pCode->szName);
    } else {
      item->nDecimals = 0;
      if (k == 1) item->strName = Piece(basekit::ResourceString(kQuoteColumns), 5);
      if (k == 2) item->nContentKind = 2;
    }
    m_arrItems.Add(item);
  }
  return nullptr;
}

void COptionOpenInterestRightWnd::RecalculateValues(int newestOnly) {
  for (INT_PTR i = 0; i < m_arrItems.GetSize(); ++i) {
    auto* item = static_cast<ChartItem*>(m_arrItems[i]);
    const INT_PTR count = item->points.GetSize();
    const INT_PTR n = newestOnly ? std::min<INT_PTR>(1, count) : count;
    for (INT_PTR k = 0; k < n; ++k) {
      ChartPoint* p = PointAt(item->points, k);
      if (item->nDataIndex == 0 || item->nDataIndex == 1)
        p->dPlot = p->dValue;
      else if (item->nDataIndex == 2)
        p->dPlot = k + 1 < count ? p->dValue - PointAt(item->points, k + 1)->dValue : 0;
    }
  }
}

int COptionOpenInterestRightWnd::IsItemChecked(ChartItem* item) {
  // Anything but an option counts as unchecked, whatever the boxes say.
  if (item == nullptr || !IsOption(item->pCode)) return 0;
  return COptionInfoRightWnd::IsItemChecked(item);
}

// The change histogram is drawn in the open interest's sub-canvas.
int COptionOpenInterestRightWnd::GetSubCanvasIndex(ChartItem* item) {
  // With an order of price, open interest, the change item gets index 1 and adds no entry. Any
  // other item appends itself on each call, so a second call for the same item would claim another
  // canvas. Open interest has to be placed before its change for the two to share one.
  if (item->nDataIndex == 2)
    for (INT_PTR i = 0; i < m_arrSeriesOrder.GetSize(); ++i) {
      const int index = static_cast<ChartItem*>(m_arrSeriesOrder[i])->nDataIndex;
      if (index == 2 || index == 1) return static_cast<int>(i);
    }
  m_arrSeriesOrder.Add(item);
  return static_cast<int>(m_arrSeriesOrder.GetSize() - 1);
}

// ---- Price composition --------------------------------------------------------------------

COptionPriceComposeRightWnd::COptionPriceComposeRightWnd() {
  m_nCheckCount = 3;
  m_bCheckIsDataIndex = 1;
}

void COptionPriceComposeRightWnd::GetCheckLabels(CString* labels) {
  if (labels != nullptr) *labels = basekit::ResourceString(kComposeLabels);
}

void COptionPriceComposeRightWnd::SetPointValue(ChartPoint* point, CODE_TABLE*, int dataIndex) {
  if (point == nullptr) return;
  if (dataIndex == 0) point->dPlot = point->dValue;
  // The composite has no value of its own; it starts at 0 until RecalculateValues writes the sum.
  if (dataIndex == 1) point->dPlot = 0;
}

ChartItem* COptionPriceComposeRightWnd::AddSeriesItem(CODE_TABLE* pCode, int dataIndex) {
  if (pCode == nullptr || ItemExists(pCode, dataIndex) == 1) return nullptr;
  ChartItem* item = NewItem(pCode, dataIndex);
  item->strName = Trimmed(pCode->szName, sizeof pCode->szName);
  item->nMerge = 1;
  if (dataIndex == 0) {
    item->clr = GetSymbolColor(pCode);
    item->bOverlaid = 1;
  } else if (dataIndex == 1) {
    CString labels;
    GetCheckLabels(&labels);
    item->bDerived = 1;
    item->clr = GetSeriesColor(1);
    item->strName = Piece(labels, 1);
  }
  m_arrItems.Add(item);
  return item;
}

int COptionPriceComposeRightWnd::ItemExists(CODE_TABLE* pCode, int dataIndex) {
  // The pane holds one composite for all symbols, so index 1 counts as present whichever symbol
  // carries it. Without this, each further symbol would add another copy of the same sum.
  if (dataIndex == 1)
    for (INT_PTR i = 0; i < m_arrItems.GetSize(); ++i)
      if (static_cast<ChartItem*>(m_arrItems[i])->nDataIndex == 1) return 1;
  return COptionInfoRightWnd::ItemExists(pCode, dataIndex);
}

void COptionPriceComposeRightWnd::RecalculateValues(int newestOnly) {
  const CPtrArray* times = DerivedTimePoints();
  if (times == nullptr || times->GetSize() == 0) return;
  const INT_PTR last = newestOnly ? 0 : times->GetSize() - 1;
  for (INT_PTR t = last; t >= 0; --t) {
    const ChartPoint* at = PointAt(*times, t);
    double sum = 0;
    for (INT_PTR i = 0; i < m_arrOwn.GetSize(); ++i) {
      auto* item = static_cast<ChartItem*>(m_arrOwn[i]);
      // Only the chosen options' own prices enter the sum; the linked futures and other series are
      // left out.
      if (item->bLinked || item->nDataIndex != 0 || !IsOption(item->pCode)) continue;
      // Options without a point at this time add nothing. Two options at 12.5 and 8 give 20.5; if
      // only the first has a point, the composite shows 12.5.
      if (const ChartPoint* p = FindPoint(at->dDate, at->dTime, item->points)) sum += p->dValue;
    }
    for (INT_PTR i = 0; i < m_arrDerived.GetSize(); ++i) {
      auto* item = static_cast<ChartItem*>(m_arrDerived[i]);
      if (item->nDataIndex != 1) continue;
      if (ChartPoint* p = FindPoint(at->dDate, at->dTime, item->points)) p->dPlot = sum;
    }
  }
}
