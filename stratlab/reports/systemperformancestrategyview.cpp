/*
 * Works out the performance analysis of a back-test for long, short and all trades and shows it in
 * a three-column grid. An update message makes the view fetch the report, positions, bars and cost
 * settings from its parent tab. It then books trade results by month, reduces the months to Sharpe
 * ratios and computes the analysis, which the grid formats. These steps must run in that order,
 * because each reads members the one before has set. The analysis is kept, so a change of display
 * unit refills the grid without computing again, while a new deviation multiplier repeats the
 * whole update.
 */
#include "stratlab/reports/systemperformancestrategyview.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "basekit/datetime.h"
#include "formulacore/backtest.h"
#include "legacykit.h"
#include "stratengine/series.h"
#include "stratlab/reports/performancereport.h"
#include "stratlab/reports/reportfiguregrid.h"
#include "stratlab/reports/simbasicdata.h"
#include "stratlab/reports/systemperformancetermview.h"
#include "stratlab/series/basicchart.h"

IMPLEMENT_DYNCREATE(CSystemPerformanceStrategyView, CSystemPerformancePageView)

namespace {

constexpr int kMonthChanged = 2;  // the GetChangedDate bit of a new month

// A missing signal or a negative contract count gives 0, so such a trade adds nothing to amounts
// and costs instead of turning their sign.
int Quantity(const SIGNAL_CORE* signal) { return signal && signal->Contracts > 0 ? signal->Contracts : 0; }

// The month list of a trade's side: 1 long, 2 short, -1 neither.
int SideList(int side) {
  return side == 1 ? CSystemPerformanceStrategyView::kLong
                   : side == -1 ? CSystemPerformanceStrategyView::kShort : -1;
}

}  // namespace

// Mean monthly result divided by its population deviation, neither annualised nor reduced by a
// risk-free rate. Total must be a running sum from the first month, since the mean is taken from
// the last entry alone. Months of 100 and 300 end with a Total of 400: mean 200, deviation 100,
// ratio 2. No months, a single month or equal months give 0.
double CalcMonthlySharpe(const std::vector<MONTH_RESULT>& months) {
  if (months.empty()) return 0;
  const double c = static_cast<double>(months.size());
  const double mean = months.back().Total / c;
  double squares = 0;
  for (const MONTH_RESULT& m : months) squares += (m.Result - mean) * (m.Result - mean);
  const double s = std::sqrt(squares / c);
  return s == 0 ? 0 : mean / s;
}

// ---- The computation ---------------------------------------------------------------------------

CSystemPerformanceStrategyView::CSystemPerformanceStrategyView() = default;
CSystemPerformanceStrategyView::~CSystemPerformanceStrategyView() = default;

// Both pointers are kept, not copied, so the records must outlive their use here. Either may be
// null: without trade settings costs and trade values are 0, without basic data the scale is 1 and
// costs of kind 2 vanish. The next complete performance update replaces both.
void CSystemPerformanceStrategyView::SetCostSource(const TRADE_INFO* pTrade, const SimBasicData* pData) {
  m_pTrade = pTrade;
  m_pData = pData;
}

// Result of n contracts moving from price a to price b, with d as 1 for long and -1 for short. The
// mode picks whose costs are deducted, so that a trade split over months can be charged in parts.
// For a = 200, b = 210, n = 3, d = 1, scale 1, a commission of 0.1 percent per side and no
// slippage, kCostBoth gives 3 * (10 - 0.20 - 0.21) = 28.77.
double CSystemPerformanceStrategyView::CalcTradeValue(double a, double b, int n, int d, int nMode) const {
  if (m_pTrade == nullptr) return 0;
  const double S = m_pData ? m_pData->PriceScale : 1.0;
  auto tick = [this](double price) { return m_pData ? GetPriceScaleAt(*m_pData, price) : 0.0; };
  // The entry's and the exit's charge of one kind of cost.
  auto charge = [&](int kind, double entry, double exit, double& atEntry, double& atExit) {
    // Kind 0 is a percentage of the price, kind 1 an amount per contract, and kind 2 a multiple of
    // what GetPriceScaleAt returns for the price. CalcAnalysis applies the same three kinds to
    // summed trades, so a new kind has to be added in both places.
    switch (kind) {
      case 0: atEntry = a * entry / 100 * S; atExit = b * exit / 100 * S; break;
      case 1: atEntry = entry * S; atExit = exit * S; break;
      case 2: atEntry = tick(a) * entry * S; atExit = tick(b) * exit * S; break;
      default: atEntry = atExit = 0; break;
    }
  };
  double ce, cx, se, sx;
  charge(m_pTrade->CommissionMethod, m_pTrade->EntryCommission, m_pTrade->ExitCommission, ce, cx);
  charge(m_pTrade->SlippageMethod, m_pTrade->EntrySlippage, m_pTrade->ExitSlippage, se, sx);
  const double move = (b - a) * d;
  switch (nMode) {
    case kCostBoth: return n * (move - ce - se - cx - sx);
    case kCostEntry: return n * (move - ce - se);
    case kCostExit: return n * (move - cx - sx);
    case kCostNone: return n * move;
    default: return 0;
  }
}

// Walks the bars once with two cursors, i for the bar and p for the position, and marks open
// trades to the close at month ends. Missing or empty input leaves the three lists empty, which
// later yields Sharpe ratios of 0.
void CSystemPerformanceStrategyView::CalcMonthlyResults(const void* pBars, const CPtrArray* pPositions) {
  for (auto& list : m_months) list.clear();
  const auto* bars = static_cast<const CDataObjectArray*>(pBars);
  if (bars == nullptr || pPositions == nullptr || bars->GetSize() == 0 || pPositions->GetSize() == 0) return;
  const int count = static_cast<int>(bars->GetSize());
  const int positions = static_cast<int>(pPositions->GetSize());
  auto date = [bars](int i) { return static_cast<int>(std::trunc(bars->GetAt(i).businessDate)); };
  // A bar ends its month when the next bar lies in another one. The last bar has no successor and
  // so never counts here; its month is closed after the loop.
  auto monthEnds = [&](int i) {
    return i + 1 < count && (::GetChangedDate(date(i) * 1e8, date(i + 1) * 1e8) & kMonthChanged) != 0;
  };

  MONTH_RESULT current[3] = {};
  // Pushes one entry into each of the three lists, even when a side had no trade that month. The
  // lists therefore keep equal length and dates, and idle months count as 0 in the Sharpe ratio.
  // Total carries on from the previous entry before the accumulator is reset.
  auto closeMonths = [&](int i) {
    const LONGLONG stamp = CBasicChart::KeyStamp(bars->GetAt(i));
    for (int k = 0; k < 3; ++k) {
      current[k].Stamp = stamp;
      current[k].Date = date(i);
      current[k].Total = current[k].Result + (m_months[k].empty() ? 0 : m_months[k].back().Total);
      m_months[k].push_back(current[k]);
      current[k] = MONTH_RESULT{};
    }
  };
  auto book = [&](int list, double value) {
    current[list].Result += value;
    current[kAll].Result += value;
  };
  // Bars before the entry of position p only close their months.
  auto advance = [&](int& i, int p) {
    const auto* position = static_cast<const POSITION_INFO*>(pPositions->GetAt(p));
    const int entry = position ? position->EntryBar : count;
    for (; i < count && i < entry; ++i)
      if (monthEnds(i)) closeMonths(i);
  };

  struct Base {
    double price;
    int mark;  // 1 entered in this month, 2 carried over from an earlier one
  };
  // Valuation base of each trade in the current position, addressed by the trade's index in Cores.
  // It is emptied when the position ends, so the next position starts again at slot 0.
  std::vector<Base> bases;
  int p = 0, i = 0;
  bool ended = false;
  advance(i, p);
  while (i < count) {
    const bool ends = monthEnds(i);
    // Tested before the ended flag, because after the last position p is out of range and advance
    // would read past the end of the array. From here on the bars just close their months.
    if (p >= positions) {
      if (ends) closeMonths(i);
      ++i;
      continue;
    }
    // The bar on which a position ended is seen again. If the next position enters on this same
    // bar, advance leaves i where it is and the entry is booked here; otherwise it moves on and
    // closes the months it passes, this bar's included.
    if (ended) {
      ended = false;
      advance(i, p);
      continue;
    }
    const auto* position = static_cast<const POSITION_INFO*>(pPositions->GetAt(p));
    const DATA_OBJECT& bar = bars->GetAt(i);
    const LONGLONG T = CBasicChart::KeyStamp(bar);
    if (position && position->Cores) {
      for (INT_PTR j = 0; j < position->Cores->GetSize(); ++j) {
        const auto* core = static_cast<const POSITION_CORE*>(position->Cores->GetAt(j));
        // Leaving the loop at the first trade not yet entered relies on Cores being in order of
        // entry.
        if (core == nullptr || T < core->EntryStamp) break;
        const int list = SideList(core->Side);
        if (list < 0) continue;
        // Open trades carry no result into any month.
        const bool hasExit = core->ExitBar != -1;
        const int qty = Quantity(core->EntrySignal);
        const double entryPrice = core->EntrySignal ? core->EntrySignal->Price : 0;
        // A trade that leaves on its entry bar is booked once, by the exit branch below, with both
        // costs.
        const bool exitsHere = hasExit && T == core->ExitStamp;
        const size_t slot = static_cast<size_t>(j);
        if (T == core->EntryStamp) {
          bases.push_back({entryPrice, 1});
          if (hasExit && !exitsHere && ends) book(list, CalcTradeValue(entryPrice, bar.close, qty, core->Side, kCostEntry));
        } else if (hasExit && T < core->ExitStamp && slot < bases.size() && ends) {
          // A month end inside a trade books the move since the base and then makes the close the
          // new base. Take one long contract entered at 100 earlier in the month, with costs of 1
          // per side. A month-end close of 110 books 110 - 100 - 1 = 9, the next one at 105 books
          // -5, and an exit at 120 books 15 - 1 = 14. Together that is 18, the move of 20 less
          // both costs.
          Base& base = bases[slot];
          book(list, CalcTradeValue(base.price, bar.close, qty, core->Side, base.mark == 1 ? kCostEntry : kCostNone));
          base = {bar.close, 2};
        }
        if (exitsHere && slot < bases.size()) {
          // Mark 1 means no month end has rebased the trade, so entry and exit costs both fall in
          // this month. Otherwise the entry cost was charged before and the exit cost alone is
          // left. Without an exit signal the bar's close serves as exit price.
          const Base& base = bases[slot];
          const double exitPrice = core->ExitSignal ? core->ExitSignal->Price : bar.close;
          book(list, CalcTradeValue(base.price, exitPrice, qty, core->Side, base.mark == 1 ? kCostBoth : kCostExit));
        }
      }
    }
    // The position's end is handled before the month is closed, and the continue skips both the
    // closing and the increment. That way a reversal on the last bar of a month still lands in
    // that month, and the month is not closed twice.
    if (position && position->ExitBar != -1 && T == position->ExitStamp) {
      bases.clear();
      ended = true;
      ++p;
      continue;  // the bar once more, for the next position
    }
    if (ends) closeMonths(i);
    ++i;
  }
  // Closes the final month, complete or not, so a list is never empty after a full run.
  closeMonths(count - 1);
}

// Must run after CalcMonthlyResults and before CalcAnalysis, which reads m_dSharpe. The month
// lists are released here, so a second call without new months would set the ratios to 0.
void CSystemPerformanceStrategyView::TakeSharpeRatios() {
  for (int k = 0; k < 3; ++k) {
    m_dSharpe[k] = CalcMonthlySharpe(m_months[k]);
    m_months[k].clear();
    m_months[k].shrink_to_fit();
  }
}

// Needs several passes: averages come first, deviations are measured from those averages, and the
// in-range sums need the deviations. Positions may be null; the figures taken from the report
// block are still filled.
void CSystemPerformanceStrategyView::CalcAnalysis(const STRATEGY_REPORT& report, const CPtrArray* pPositions,
                                                  STRATEGY_ANALYSIS& result) const {
  result = STRATEGY_ANALYSIS{};
  // Indexed 0 long, 1 short, 2 all, as the blocks lie in both records.
  const STRATEGY_REPORT_BLOCK* in[3] = {&report.LongTrades, &report.ShortTrades, &report.AllTrades};
  STRATEGY_ANALYSIS_BLOCK* out[3] = {&result.LongTrades, &result.ShortTrades, &result.AllTrades};
  const double sharpe[3] = {m_dSharpe[kLong], m_dSharpe[kShort], m_dSharpe[kAll]};
  // The list index 0 to 2 stands for a band of 1 to 3 deviations.
  const double m = m_nSel + 1;

  struct Sums {
    double held = 0;
    double entryEfficiency = 0, entryCount = 0;
    double exitEfficiency = 0, exitCount = 0;
    double excursion = 0, excursionCount = 0;
    double squares = 0, winSquares = 0, lossSquares = 0;
    double entryAmount = 0, entryQty = 0, entryTicks = 0;
    double exitAmount = 0, exitQty = 0, exitTicks = 0;
  } sums[3];

  for (int s = 0; s < 3; ++s) {
    const STRATEGY_REPORT_BLOCK& b = *in[s];
    STRATEGY_ANALYSIS_BLOCK& a = *out[s];
    // Held as doubles so that the divisions below are not integer divisions.
    const double W = b.NumWinTrades, L = b.NumLosTrades, N = b.TotalTrades;
    a.NetProfit = b.NetProfit;
    a.GrossProfit = b.GrossProfit;
    a.GrossLoss = b.GrossLoss;
    a.WinRate = N == 0 ? 0 : W / N * 100;
    a.AverageWin = W == 0 ? 0 : b.GrossProfit / W;
    a.AverageLoss = L == 0 ? 0 : b.GrossLoss / L;
    a.AverageResult = N == 0 ? 0 : b.NetProfit / N;
    // Pessimistic gross figures: the number of wins is lowered by its square root and the number
    // of losses raised by it. With 16 wins averaging 100 the profit becomes 100 * (16 - 4) = 1200,
    // and with 9 losses averaging -50 the loss becomes -50 * (9 + 3) = -600, leaving a net of 600.
    if (a.AverageWin != 0) a.AdjustedGrossProfit = a.AverageWin * (W - std::sqrt(W));
    if (a.AverageLoss != 0) a.AdjustedGrossLoss = a.AverageLoss * (L + std::sqrt(L));
    a.AdjustedNetProfit = a.AdjustedGrossProfit - std::fabs(a.AdjustedGrossLoss);
    a.Sharpe = sharpe[s];
  }

  const int decimals = m_pData == nullptr ? 0 : m_pData->Bases < 2 ? m_pData->PriceUnit : m_pData->BasesLength + 1;
  auto tick = [this](double price) { return m_pData ? GetPriceScaleAt(*m_pData, price) : 0.0; };
  auto sideOf = [](int side) { return side == 1 ? 0 : side == -1 ? 1 : -1; };
  const INT_PTR positions = pPositions ? pPositions->GetSize() : 0;
  // Passes on just the trades whose side is 1 or -1, so visitors can use sideOf as an array index
  // without checking it.
  auto forEachTrade = [&](auto&& visit) {
    for (INT_PTR p = 0; p < positions; ++p) {
      const auto* position = static_cast<const POSITION_INFO*>(pPositions->GetAt(p));
      if (position == nullptr || position->Cores == nullptr) continue;
      for (INT_PTR j = 0; j < position->Cores->GetSize(); ++j) {
        const auto* core = static_cast<const POSITION_CORE*>(position->Cores->GetAt(j));
        if (core && sideOf(core->Side) >= 0) visit(*core);
      }
    }
  };

  // Bars in the market are counted per closed position, not per trade, so several entries within
  // one position do not count the same bars repeatedly. Entry on bar 10 and exit on bar 15 makes
  // 5.
  for (INT_PTR p = 0; p < positions; ++p) {
    const auto* position = static_cast<const POSITION_INFO*>(pPositions->GetAt(p));
    if (position == nullptr) continue;
    const int side = sideOf(position->Side);
    if (position->ExitBar != -1 && side >= 0) {
      const double held = position->ExitBar - position->EntryBar;
      sums[side].held += held;
      sums[2].held += held;
    }
  }
  forEachTrade([&](const POSITION_CORE& core) {
    const int side = sideOf(core.Side);
    const bool isLong = core.Side == 1;
    const double H = core.HighPrice, Lo = core.LowPrice, range = H - Lo;
    const double E = core.EntrySignal ? core.EntrySignal->Price : 0;
    const double entryQty = Quantity(core.EntrySignal);
    // Share of the trade's price range that was still ahead at entry. A long trade entered at 95
    // in a range of 90 to 110 scores (110 - 95) / 20 = 75 percent. A range of 0 scores 0 rather
    // than dividing by it.
    const double entryEfficiency = range == 0 ? 0 : (isLong ? H - E : E - Lo) / range * 100;
    for (int s : {side, 2}) {
      Sums& sum = sums[s];
      sum.entryEfficiency += entryEfficiency;
      sum.entryCount += 1;
      sum.entryAmount += E * entryQty;
      sum.entryQty += entryQty;
      sum.entryTicks += tick(E) * entryQty;
    }
    // Open trades count for the entry figures above but not for the exit figures below, which is
    // why the two have separate counters.
    if (core.ExitBar == -1) return;
    const double r = core.Profit.Net;
    const double X = core.ExitSignal ? core.ExitSignal->Price : 0;
    const double exitQty = Quantity(core.ExitSignal);
    const double exitEfficiency = range == 0 ? 0 : (isLong ? X - Lo : H - X) / range * 100;
    // Worst move against the entry price times the exit quantity, normally zero or negative. Long
    // from 95 with a low of 90 and 2 contracts gives -10.
    const double excursion = legacykit::CalcDoubleValidNumber(isLong ? Lo - E : E - H, decimals) * exitQty;
    for (int s : {side, 2}) {
      const STRATEGY_ANALYSIS_BLOCK& a = *out[s];
      Sums& sum = sums[s];
      sum.squares += (r - a.AverageResult) * (r - a.AverageResult);
      // A trade with a result of exactly 0 belongs to neither the wins nor the losses, yet it does
      // count in the overall deviation.
      if (r > 0) sum.winSquares += (r - a.AverageWin) * (r - a.AverageWin);
      if (r < 0) sum.lossSquares += (r - a.AverageLoss) * (r - a.AverageLoss);
      sum.exitEfficiency += exitEfficiency;
      sum.exitCount += 1;
      sum.excursion += excursion;
      sum.excursionCount += 1;
      sum.exitAmount += X * exitQty;
      sum.exitQty += exitQty;
      sum.exitTicks += tick(X) * exitQty;
    }
  });

  for (int s = 0; s < 3; ++s) {
    const STRATEGY_REPORT_BLOCK& b = *in[s];
    STRATEGY_ANALYSIS_BLOCK& a = *out[s];
    const Sums& sum = sums[s];
    const double W = b.NumWinTrades, L = b.NumLosTrades, N = b.TotalTrades;
    a.Deviation = N == 0 ? 0 : std::sqrt(sum.squares / N);
    a.WinDeviation = W == 0 ? 0 : std::sqrt(sum.winSquares / W);
    a.LossDeviation = L == 0 ? 0 : std::sqrt(sum.lossSquares / L);
    a.Variation = a.AverageResult == 0 ? 0 : a.Deviation / a.AverageResult * 100;
  }

  forEachTrade([&](const POSITION_CORE& core) {
    if (core.ExitBar == -1) return;
    const double r = core.Profit.Net;
    for (int s : {sideOf(core.Side), 2}) {
      STRATEGY_ANALYSIS_BLOCK& a = *out[s];
      // Wins are cut off just at the upper end and losses at the lower end, while the net figure
      // drops outliers on both sides, so it need not equal the sum of the other two. With an
      // average win of 100, a deviation of 40 and multiplier 1, a win of 150 is left out and one
      // of 10 stays.
      if (r > 0 && r <= a.AverageWin + m * a.WinDeviation) a.GrossProfitInRange += r;
      if (r < 0 && r >= a.AverageLoss - m * a.LossDeviation) a.GrossLossInRange += r;
      if (r >= a.AverageResult - m * a.Deviation && r <= a.AverageResult + m * a.Deviation) a.NetProfitInRange += r;
    }
  });

  const double totalBars = m_pData ? m_pData->TotalBars : 0;
  const double scale = m_pData ? m_pData->PriceScale : 1.0;
  for (int s = 0; s < 3; ++s) {
    STRATEGY_ANALYSIS_BLOCK& a = *out[s];
    const Sums& sum = sums[s];
    const double excursion = sum.excursionCount == 0 ? 0 : sum.excursion / sum.excursionCount;
    // In-range net profit over the average excursion weighted by the share of bars spent in the
    // market. For 1000, -50 and 200 of 1000 bars this is 1000 / (-50 * 0.2) = -100. The sentinel
    // marks a zero divisor, and FillColumn turns it into the "cannot" text.
    a.Rina = totalBars == 0 || excursion == 0 || sum.held == 0
                 ? kRinaUndefined
                 : a.NetProfitInRange / (excursion * sum.held / totalBars);
    if (sum.entryCount != 0) a.EntryEfficiency = sum.entryEfficiency / sum.entryCount;
    if (sum.exitCount != 0) a.ExitEfficiency = sum.exitEfficiency / sum.exitCount;
    // A side without trades keeps a total of 0.
    if (sum.entryCount != 0 || sum.exitCount != 0) a.TotalEfficiency = a.EntryEfficiency + a.ExitEfficiency - 100;
    if (m_pTrade == nullptr) continue;
    // Costs are taken from the sums instead of trade by trade. At 0.1 percent per side and scale
    // 1, an entry amount of 1000 and an exit amount of 1100 cost 1 + 1.1 = 2.1. The entry sums
    // include trades still open.
    auto cost = [&](int kind, double entry, double exit) {
      switch (kind) {
        case 0: return exit / 100 * scale * sum.exitAmount + entry / 100 * scale * sum.entryAmount;
        case 1: return exit * scale * sum.exitQty + entry * scale * sum.entryQty;
        case 2: return exit * scale * sum.exitTicks + entry * scale * sum.entryTicks;
        default: return 0.0;
      }
    };
    a.Commission = cost(m_pTrade->CommissionMethod, m_pTrade->EntryCommission, m_pTrade->ExitCommission);
    a.Slippage = cost(m_pTrade->SlippageMethod, m_pTrade->EntrySlippage, m_pTrade->ExitSlippage);
  }
}

// ---- The grid ----------------------------------------------------------------------------------

namespace {

constexpr UINT kGridId = 10000, kListId = 10001, kLabelId = 10002, kRestId = 10003;
constexpr UINT kSendExcelCommand = 8152;
constexpr UINT kLabelsString = 62431;
constexpr UINT kCannotString = 61110;
constexpr UINT kMultiplierString = 62468;

constexpr COLORREF kProfit = RGB(223, 2, 2);
constexpr COLORREF kLoss = RGB(0, 0, 206);
constexpr COLORREF kNeutral = RGB(0, 0, 0);

bool IsShadedRow(int row) { return (row >= 4 && row <= 6) || (row >= 11 && row <= 13) || (row >= 17 && row <= 19); }

// Has to list exactly the rows FillColumn writes through its money formatter; a row moved there
// must be moved here too.
bool IsMoneyRow(int row) {
  switch (row) {
    case 0: case 1: case 2: case 4: case 7: case 8: case 9: case 11: case 12: case 13: case 14: case 15: case 16:
    case 23: case 24: return true;
    default: return false;
  }
}

// Net figures are coloured by their sign. Tinted below gives gross figures the fixed colour of
// their row and leaves just a zero neutral.
COLORREF BySign(double value) { return value > 0 ? kProfit : value < 0 ? kLoss : kNeutral; }
COLORREF Tinted(double value, COLORREF colour) { return value == 0 ? kNeutral : colour; }

CString Plain(double value, int decimals) { return legacykit::ConvertDoubleToString(value, 1, 0, decimals, 1); }

}  // namespace

CSystemPerformanceStrategyGrid::CSystemPerformanceStrategyGrid() : CReportFigureGrid(kRows) {}

CSystemPerformanceStrategyGrid::~CSystemPerformanceStrategyGrid() = default;

void CSystemPerformanceStrategyGrid::OnSetup() {
  m_strCannot = legacykit::LoadResString(kCannotString);
  SetUpFigureGrid(*this, kRows, kLabelWidth, &m_nColWidths[1]);
  SetHS_Height(10);
  SetVS_Width(11);
  SetUserSizingMode(0);
  SetRowLabels();
}

void CSystemPerformanceStrategyGrid::SetRowLabels() {
  LabelRows(kLabelsString, IsShadedRow, IsMoneyRow);
}

void CSystemPerformanceStrategyGrid::FillColumn(const STRATEGY_ANALYSIS_BLOCK& a, int nCol) {
  // Ratios show at least two decimals, even for instruments priced in whole numbers.
  const int ratioDecimals = std::max(GetDecimals(), 2);
  auto money = [this](double value) {
    CString text;
    if (value == 0) return CString("0");
    FormatValue(&text, value, 0, -1);
    return text;
  };
  auto ratio = [ratioDecimals](double value) { return value == 0 ? CString("0") : Plain(value, ratioDecimals); };
  auto percent = [](double value) { return value == 0 ? CString("0") : Plain(value, 2); };
  // |x / y| as a ratio, "cannot" when y is 0.
  auto quotient = [&](double x, double y) { return y == 0 ? m_strCannot : ratio(std::fabs(x / y)); };
  auto put = [this, nCol](int row, const CString& text, COLORREF colour) {
    QuickSetText(nCol, row, text);
    QuickSetTextColor(nCol, row, colour);
    QuickSetAlignment(nCol, row, UG_ALIGNRIGHT | UG_ALIGNVCENTER);
  };

  put(0, money(a.NetProfit), BySign(a.NetProfit));
  put(1, money(a.GrossProfit), Tinted(a.GrossProfit, kProfit));
  put(2, money(a.GrossLoss), Tinted(a.GrossLoss, kLoss));
  put(3, quotient(a.GrossProfit, a.GrossLoss), kNeutral);
  put(4, money(a.AverageResult), kNeutral);
  put(5, quotient(a.AverageWin, a.AverageLoss), kNeutral);
  put(6, percent(a.WinRate), kNeutral);
  put(7, money(a.AdjustedNetProfit), BySign(a.AdjustedNetProfit));
  put(8, money(a.AdjustedGrossProfit), Tinted(a.AdjustedGrossProfit, kProfit));
  put(9, money(a.AdjustedGrossLoss), Tinted(a.AdjustedGrossLoss, kLoss));
  put(10, quotient(a.AdjustedGrossProfit, a.AdjustedGrossLoss), kNeutral);
  put(11, money(a.Deviation), kNeutral);
  put(12, money(a.WinDeviation), kNeutral);
  put(13, money(a.LossDeviation), kNeutral);
  put(14, money(a.NetProfitInRange), BySign(a.NetProfitInRange));
  put(15, money(a.GrossProfitInRange), Tinted(a.GrossProfitInRange, kProfit));
  put(16, money(a.GrossLossInRange), Tinted(a.GrossLossInRange, kLoss));
  put(17, percent(a.Variation), kNeutral);
  put(18, Plain(a.Sharpe, ratioDecimals), kNeutral);
  put(19, a.Rina == kRinaUndefined ? m_strCannot : Plain(std::fabs(a.Rina), ratioDecimals), kNeutral);
  put(20, percent(a.EntryEfficiency), kNeutral);
  put(21, percent(a.ExitEfficiency), kNeutral);
  put(22, percent(a.TotalEfficiency), kNeutral);
  put(23, money(a.Commission), kNeutral);
  put(24, money(a.Slippage), kNeutral);
}

void CSystemPerformanceStrategyGrid::FillReport(const STRATEGY_ANALYSIS& analysis) {
  // The rows can be written once the grid window exists; before that the call does nothing. Column
  // 1 is for all trades, 2 for long and 3 for short.
  if (GetSafeHwnd() == nullptr) return;
  FillColumn(analysis.LongTrades, 2);
  FillColumn(analysis.ShortTrades, 3);
  FillColumn(analysis.AllTrades, 1);
  RedrawAll();
}

// ---- The view ----------------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CSystemPerformanceStrategyView, CSystemPerformancePageView)
  ON_WM_CREATE()
  ON_WM_SIZE()
  ON_CBN_SELCHANGE(kListId, &CSystemPerformanceStrategyView::OnMultiplierChange)
  ON_COMMAND(kSendExcelCommand, &CSystemPerformanceStrategyView::OnSendExcel)
  ON_MESSAGE(WM_TIV_PERFORMANCE_UPDATE, &CSystemPerformanceStrategyView::OnPerformanceUpdate)
  ON_MESSAGE(WM_TIV_RPT_SETPIPVIEW, &CSystemPerformanceStrategyView::OnPipView)
END_MESSAGE_MAP()

int CSystemPerformanceStrategyView::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  if (CSystemPerformancePageView::OnCreate(lpCreateStruct) == -1) return -1;
  m_strMultiplier = legacykit::LoadResString(kMultiplierString);
  const CRect none(0, 0, 0, 0);
  // Created without a size, as OnSize places the controls.
  m_grid.Create(this, none, kGridId);
  // The height of 200 includes the opened list; with a small value the drop-down would have no
  // room for its entries.
  m_cmbMultiplier.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST, CRect(0, 0, 100, 200),
                         this, kListId);
  const DWORD label = WS_CHILD | WS_VISIBLE | SS_CENTER | SS_CENTERIMAGE;
  m_lblMultiplier.Create(m_strMultiplier, label, none, this, kLabelId);
  m_lblRest.Create("", label, none, this, kRestId);
  UseStandardFont({&m_cmbMultiplier, &m_lblMultiplier, &m_lblRest});
  return 0;
}

void CSystemPerformanceStrategyView::OnInitialUpdate() {
  CSystemPerformancePageView::OnInitialUpdate();
  // Emptied first, so that a repeated initial update does not list the multipliers twice.
  m_cmbMultiplier.ResetContent();
  for (const char* text : {"1", "2", "3"}) m_cmbMultiplier.AddString(text);
  m_cmbMultiplier.SetCurSel(0);
}

void CSystemPerformanceStrategyView::OnSize(UINT nType, int cx, int cy) {
  CSystemPerformancePageView::OnSize(nType, cx, cy);
  // A size message can arrive before the child windows have been created.
  if (!m_grid.GetSafeHwnd()) return;
  LayOutTopRow({{&m_lblMultiplier, &m_cmbMultiplier}}, m_lblRest, cx);
  m_grid.MoveWindow(0, 20, cx, std::max(0, cy - 20));
}

void CSystemPerformanceStrategyView::SelectMultiplier(int nIndex) {
  if (nIndex < 0 || nIndex > 2) return;
  if (m_cmbMultiplier.GetSafeHwnd()) m_cmbMultiplier.SetCurSel(nIndex);
  // Called directly because setting the selection from code sends no change notification.
  OnMultiplierChange();
}

void CSystemPerformanceStrategyView::OnMultiplierChange() {
  const int sel = m_cmbMultiplier.GetCurSel();
  // With nothing selected the index is -1, and the previous multiplier stays in force.
  if (sel >= 0) m_nSel = sel;
  CWnd* tab = GetParent();
  if (tab == nullptr) return;
  const LRESULT data = tab->SendMessage(WM_TIV_RPT_GETDATA);
  // Goes through the full update rather than CalcAnalysis alone, because the Sharpe inputs, the
  // positions and the cost settings are fetched anew there.
  SendMessage(WM_TIV_PERFORMANCE_UPDATE, static_cast<WPARAM>(data), kReportFresh);
}

void CSystemPerformanceStrategyView::OnSendExcel() {
  if (m_grid.GetSafeHwnd()) m_grid.SendExcelData();
}

LRESULT CSystemPerformanceStrategyView::OnPerformanceUpdate(WPARAM wParam, LPARAM lParam) {
  CSystemPerformancePageView::OnPerformanceUpdate(wParam, lParam);
  // Live updates of a running bar leave this page as it stands, so the whole history is not
  // computed again each time.
  if (lParam & (kReportLiveLast | kReportLiveNew)) return 0;
  if (lParam & (kReportNoResults | 0x8)) {
    m_grid.ClearValues();
    // Keeps a later change of display unit from bringing the cleared figures back out of
    // m_analysis.
    m_bShown = false;
  }
  CWnd* tab = GetParent();
  if (tab == nullptr) return 0;
  // The tab lends these pointers and nothing is freed here. If one is missing, or there are no
  // positions, the grid is left as it is at this point.
  auto* report = reinterpret_cast<const STRATEGY_REPORT*>(tab->SendMessage(WM_TIV_RPT_GETREPORT));
  auto* positions = reinterpret_cast<const CPtrArray*>(tab->SendMessage(WM_TIV_RPT_GETPOSITIONS));
  auto* data = reinterpret_cast<SimBasicData*>(tab->SendMessage(WM_TIV_RPT_GETBASICDATA));
  auto* bars = reinterpret_cast<const CDataObjectArray*>(tab->SendMessage(WM_TIV_RPT_GETBARS));
  m_pTrade = reinterpret_cast<const TRADE_INFO*>(tab->SendMessage(WM_TIV_RPT_GETTRADEINFO));
  if (report == nullptr || positions == nullptr || positions->GetSize() == 0 || data == nullptr || bars == nullptr ||
      m_pTrade == nullptr)
    return 0;
  // Set before the monthly booking, which reads the price scale and the costs through m_pData and
  // m_pTrade.
  m_pData = data;
  CalcMonthlyResults(bars, positions);
  TakeSharpeRatios();
  CalcAnalysis(*report, positions, m_analysis);
  // The instrument record and the unit have to reach the grid before FillReport, since the figures
  // are formatted with them.
  if (lParam & kReportFresh) {
    m_grid.SetCodeRecord(data);
    m_grid.SetUsePriceUnit(static_cast<int>(tab->SendMessage(WM_TIV_RPT_GETPIPVIEW)));
    m_grid.SetRowLabels();
  }
  m_grid.FillReport(m_analysis);
  m_bShown = true;
  return 0;
}

LRESULT CSystemPerformanceStrategyView::OnPipView(WPARAM wParam, LPARAM lParam) {
  CSystemPerformancePageView::OnPipView(wParam, lParam);
  m_grid.SetUsePriceUnit(static_cast<int>(wParam));
  m_grid.SetRowLabels();
  // Formats the kept analysis again in the new unit; before a first result, or after clearing,
  // there is nothing to refill.
  if (m_bShown) m_grid.FillReport(m_analysis);
  m_grid.RedrawAll();
  return 0;
}

void CSystemPerformanceStrategyView::GetReportText(CString& strText) {
  if (m_grid.GetSafeHwnd()) AppendFigureText(m_grid, CSystemPerformanceStrategyGrid::kRows, strText);
}
