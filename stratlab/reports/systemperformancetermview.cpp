/*
 * Splits a back-test into years, months, weeks and days and shows each period's result beside the
 * figures of the whole run. CalcTermData walks the bars and positions once, filling a list of
 * period records for each kind and the stores of single trade results that the records point into.
 * FillTermGrids then turns one kind's list into table rows, sorts them, and fills a two-row strip
 * with the whole run and the averages of the rows. A performance update drives this in a fixed
 * order: old data dropped, cost source set, periods computed, grids filled. Changing the period
 * kind or the method only refills the grids from the stored records. The text report and the Excel
 * sheet are read back from the grids' cells, so they carry what is on screen.
 */
#include "stratlab/reports/systemperformancetermview.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "basekit/datetime.h"
#include "formulacore/backtest.h"
#include "legacykit.h"
#include "stratengine/series.h"
#include "stratlab/reports/performancereport.h"
#include "stratlab/reports/reportfiguregrid.h"
#include "stratlab/reports/simbasicdata.h"
#include "stratlab/series/basicchart.h"
#include "widgetlegacy/common.h"

IMPLEMENT_DYNCREATE(CSystemPerformanceTermView, CSystemPerformancePageView)

namespace {

// The GetChangedDate bit that ends a period of each kind: year, month, week, day.
constexpr int kEndBits[4] = {1, 2, 8, 4};

// What one trade is valued from within one kind of period: its entry price at first, later the
// close at which an earlier period ended. Each kind keeps its own list because the kinds end at
// different bars.
struct Base {
  double price;
  int mark;  // 1 entered in the current period, 2 carried over from an earlier one
};

// The results go to the kind's stores; the record counts its run in each.
void Book(TERM_RECORD& record, std::vector<double>& profits, std::vector<double>& losses, double value) {
  // A zero result is only counted. It enters neither store, so the number of trades in a period is
  // both runs plus ZeroResults.
  if (value > 0) {
    record.GrossProfit += value;
    profits.push_back(value);
    ++record.Profits.Count;
  } else if (value < 0) {
    record.GrossLoss += value;
    losses.push_back(value);
    ++record.Losses.Count;
  } else {
    ++record.ZeroResults;
  }
}

// A missing signal or a count that is not positive gives 0, which makes the trade's value 0 in
// CalcTradeValue.
int Quantity(const SIGNAL_CORE* signal) { return signal && signal->Contracts > 0 ? signal->Contracts : 0; }

}  // namespace

// Without price bands the tick is a power of ten: PriceUnit 2 gives 0.01, and 0 or less gives 1.
double GetPriceScaleAt(const SimBasicData& data, double dPrice) {
  if (data.PriceScales.empty()) return std::pow(10.0, -std::max(0, data.PriceUnit));
  // The bands must ascend by UpperBound, as the first one above the price wins. A price equal to a
  // bound belongs to the next band, and one at or beyond the last bound takes the last band's
  // tick.
  for (const PriceScaleBand& band : data.PriceScales)
    if (band.UpperBound > dPrice) return band.TickSize;
  return data.PriceScales.back().TickSize;
}

CSystemPerformanceTermView::CSystemPerformanceTermView() = default;
CSystemPerformanceTermView::~CSystemPerformanceTermView() = default;

// Both pointers are kept, not copied, so what they point to must outlive their use here.
// CalcTradeValue reads both, hence this call must come before CalcTermData.
void CSystemPerformanceTermView::SetCostSource(const TRADE_INFO* pTrade, const SimBasicData* pData) {
  m_pTrade = pTrade;
  m_pData = pData;
}

// The price move in direction d less the costs the mode picks, times n. Going long from 100 to 110
// with 2 units and costs of 0.5 on each side gives 2 * (10 - 0.5 - 0.5) = 18 with both costs and
// 19 with the entry's alone. Without trade settings the costs stay 0 and the plain move is
// returned; an unknown mode gives 0.
double CSystemPerformanceTermView::CalcTradeValue(double a, double b, int n, int d, int nMode) const {
  double ce = 0, cx = 0, se = 0, sx = 0;
  if (m_pTrade) {
    // S scales the costs only; the price move itself is not multiplied by it.
    const double S = m_pData ? m_pData->PriceScale : 1.0;
    auto tick = [this](double price) { return m_pData ? GetPriceScaleAt(*m_pData, price) : 0.0; };
    // Cost per unit by kind: 0 is a percentage of the price on that side, 1 a fixed amount, 2 a
    // number of ticks at that price. With kind 0, a rate of 0.1 on a price of 200 and S of 1, the
    // cost is 0.2. Another kind leaves the outputs at 0.
    auto cost = [&](int kind, double entry, double exit, double& outEntry, double& outExit) {
      switch (kind) {
        case 0: outEntry = a * (entry / 100) * S; outExit = b * (exit / 100) * S; break;
        case 1: outEntry = entry * S; outExit = exit * S; break;
        case 2: outEntry = tick(a) * entry * S; outExit = tick(b) * exit * S; break;
        default: break;
      }
    };
    cost(m_pTrade->CommissionMethod, m_pTrade->EntryCommission, m_pTrade->ExitCommission, ce, cx);
    double entrySlip = m_pTrade->EntrySlippage, exitSlip = m_pTrade->ExitSlippage;
    if (m_pTrade->SlippageMethod == 0) {
      entrySlip = legacykit::CalcDoubleValidNumber(entrySlip, 4);
      exitSlip = legacykit::CalcDoubleValidNumber(exitSlip, 4);
    }
    cost(m_pTrade->SlippageMethod, entrySlip, exitSlip, se, sx);
  }
  // d is 1 for long and -1 for short, so a fall in price is a gain for a short trade.
  const double m = (b - a) * d;
  switch (nMode) {
    case kCostBoth: return n * (m - (ce + se) - (cx + sx));
    case kCostEntry: return n * (m - (ce + se));
    case kCostExit: return n * (m - (cx + sx));
    case kCostNone: return n * m;
    default: return 0;
  }
}

// The records point into the profit and loss stores, so lists and stores have to be emptied
// together.
void CSystemPerformanceTermView::FreeTermData() {
  for (int k = 0; k < kTermKinds; ++k) {
    m_terms[k].clear();
    m_profits[k].clear();
    m_losses[k].clear();
  }
}

// Fills m_terms for all kinds in one pass. Without bars or positions the lists stay empty;
// otherwise each kind gets at least one record, as the last period is added after the loop. The
// bars are expected in time order and the positions in order of entry.
void CSystemPerformanceTermView::CalcTermData(const void* pBars, const CPtrArray* pPositions) {
  FreeTermData();
  const auto* bars = static_cast<const CDataObjectArray*>(pBars);
  if (bars == nullptr || pPositions == nullptr || bars->GetSize() == 0 || pPositions->GetSize() == 0) return;
  const int count = static_cast<int>(bars->GetSize());
  const int positions = static_cast<int>(pPositions->GetSize());
  // The date is a whole number of the form yyyymmdd; multiplying it by 1e8 below appends eight
  // zero digits under the day for GetChangedDate.
  auto date = [bars](int i) { return static_cast<int>(std::trunc(bars->GetAt(i).businessDate)); };
  auto flags = [&](int i) {
    // The last bar has no successor to compare with and reports no period end. Its period is
    // closed after the main loop instead, so it is not added twice.
    if (i + 1 >= count) return 0;
    return ::GetChangedDate(date(i) * 1e8, date(i + 1) * 1e8);
  };
  auto ends = [](int k, int f) { return (f & kEndBits[k]) != 0; };

  TERM_RECORD current[kTermKinds];
  // All are kept per kind. V is the position's value at this bar and X the part of it that passes
  // to R when the position ends; both are cleared for each bar. R sums the ended positions since
  // the period began and Q is R plus V. K sums the booked results of the period, and H is the
  // highest K seen at an entry.
  double R[kTermKinds] = {}, Q[kTermKinds] = {}, K[kTermKinds] = {}, X[kTermKinds] = {}, V[kTermKinds] = {};
  double H[kTermKinds];
  // Until an entry or a period end sets H, this floor makes Q - H hugely positive, so the minimum
  // in drawdown() leaves the record as it is.
  std::fill(std::begin(H), std::end(H), -DBL_MAX);
  std::vector<Base> bases[kTermKinds];

  auto closePeriods = [&](int i, int f) {
    for (int k = 0; k < kTermKinds; ++k) {
      if (!ends(k, f)) continue;
      // A period is keyed by the date of its last bar, from which BuildRows makes the label.
      current[k].Key = date(i);
      m_terms[k].push_back(current[k]);
      current[k] = TERM_RECORD();
      // The new period's runs begin where the stores now end: with 5 profits stored so far, its
      // first profit will be number 5, counting from 0. Offsets are used because the stores still
      // grow and may move in memory.
      current[k].Profits.First = m_profits[k].size();
      current[k].Losses.First = m_losses[k].size();
    }
  };
  auto resetFlagged = [&](int f) {
    for (int k = 0; k < kTermKinds; ++k)
      if (ends(k, f)) R[k] = Q[k] = H[k] = K[k] = 0;
  };
  auto drawdown = [&]() {
    // The deepest fall of the running value below the peak H. It is 0 or less once set, and it
    // needs Q to be current.
    for (int k = 0; k < kTermKinds; ++k) current[k].DrawDown = std::min(current[k].DrawDown, Q[k] - H[k]);
  };
  auto clearBarValues = [&]() {
    std::fill(std::begin(X), std::end(X), 0.0);
    std::fill(std::begin(V), std::end(V), 0.0);
  };
  // The bars before the entry of position p only close their periods.
  auto advance = [&](int& i, int p) {
    const auto* position = static_cast<const POSITION_INFO*>(pPositions->GetAt(p));
    // A null position counts as entering after the last bar, so the remaining bars merely close
    // their periods.
    const int entry = position ? position->EntryBar : count;
    for (; i < count && i < entry; ++i) {
      const int f = flags(i);
      closePeriods(i, f);
      resetFlagged(f);
    }
  };

  int p = 0, i = 0;
  bool ended = false;
  advance(i, p);
  // One pass handles one bar for one position. A bar is passed over again when a position ends on
  // it, so i moves on only once the bar's period ends have been dealt with.
  while (i < count) {
    const int f = flags(i);
    const DATA_OBJECT& bar = bars->GetAt(i);
    // With all positions used up, the remaining bars only have to end their periods.
    if (p >= positions) {
      drawdown();
      resetFlagged(f);
      clearBarValues();
      closePeriods(i, f);
      ++i;
      continue;
    }
    // Moves from the exit bar to the next entry. If the next position enters on this same bar,
    // nothing is skipped and the bar is valued again for it; otherwise advance closes the exit
    // bar's periods, which the exit branch left open.
    if (ended) {
      ended = false;
      advance(i, p);
      continue;
    }
    const auto* position = static_cast<const POSITION_INFO*>(pPositions->GetAt(p));
    const LONGLONG T = CBasicChart::KeyStamp(bar);
    const double close = bar.close;
    if (position && position->Cores) {
      for (INT_PTR j = 0; j < position->Cores->GetSize(); ++j) {
        const auto* core = static_cast<const POSITION_CORE*>(position->Cores->GetAt(j));
        // The cores must be in order of entry: the first one not yet entered ends the search, and
        // later ones are not looked at.
        if (core == nullptr || T < core->EntryStamp) break;
        if (core->Side != 1 && core->Side != -1) continue;
        const bool hasExit = core->ExitBar != -1;
        const double entryPrice = core->EntrySignal ? core->EntrySignal->Price : 0;
        const int entryQty = Quantity(core->EntrySignal), exitQty = Quantity(core->ExitSignal);
        const bool exitsHere = hasExit && T == core->ExitStamp;
        for (int k = 0; k < kTermKinds; ++k) {
          if (T == core->EntryStamp) {
            // Bases are added as the cores enter, so that base j belongs to core j.
            bases[k].push_back({entryPrice, 1});
            if (!exitsHere) {
              const double v = CalcTradeValue(entryPrice, close, entryQty, core->Side, kCostEntry);
              V[k] += v;
              if (hasExit) {
                X[k] += v;
                if (ends(k, f)) (v > 0 ? current[k].GrossProfit : current[k].GrossLoss) += v;
              }
            }
            // The peak moves only when a trade is entered, to the results booked by then, not with
            // the open value of each bar.
            H[k] = std::max(H[k], K[k]);
          } else if (static_cast<size_t>(j) < bases[k].size()) {
            const Base base = bases[k][static_cast<size_t>(j)];
            if (!hasExit) {
              // The entry cost is charged while the trade is in its first period. A trade carried
              // over (mark 2) has paid it there and is valued without it.
              V[k] += CalcTradeValue(base.price, close, entryQty, core->Side, base.mark == 1 ? kCostEntry : kCostNone);
            } else if (T < core->ExitStamp) {
              const double v = CalcTradeValue(base.price, close, entryQty, core->Side, base.mark == 1 ? kCostEntry : kCostNone);
              V[k] += v;
              X[k] += v;
              // An open trade is split at the period's end. A long unit entered at 100 with the
              // period closing at 110 books 10 less the entry cost; when it later exits at 105,
              // the next period books -5 less the exit cost. Together that is the whole trade's 5
              // less both costs.
              if (ends(k, f)) {
                Book(current[k], m_profits[k], m_losses[k], v);
                K[k] += v;
              }
            }
          }
          // Not an else branch: a trade entered on this bar has just received its base and can
          // exit on the same bar, paying both costs.
          if (exitsHere && static_cast<size_t>(j) < bases[k].size()) {
            const Base base = bases[k][static_cast<size_t>(j)];
            const int mode = base.mark == 1 ? kCostBoth : kCostExit;
            const double exitPrice = core->ExitSignal ? core->ExitSignal->Price : close;
            // The running value used for the drawdown takes the bar's close, while the booked
            // result below takes the exit price.
            V[k] += CalcTradeValue(base.price, close, exitQty, core->Side, mode);
            const double r = CalcTradeValue(base.price, exitPrice, exitQty, core->Side, mode);
            X[k] += r;
            Book(current[k], m_profits[k], m_losses[k], r);
            K[k] += r;
          }
        }
        // A period ending here carries the trade on from this close, its entry paid; a trade
        // that never exits keeps its entry price.
        if (hasExit && !exitsHere)
          for (int k = 0; k < kTermKinds; ++k)
            if (ends(k, f) && static_cast<size_t>(j) < bases[k].size()) bases[k][static_cast<size_t>(j)] = {close, 2};
      }
    }
    if (position && position->ExitBar != -1 && T == position->ExitStamp) {
      // The next position numbers its cores from 0 again, so bases left over would be taken for
      // its own.
      for (auto& list : bases) list.clear();
      // Q must be taken before R receives X. In the other order this bar's results would be
      // counted in R and again through V.
      for (int k = 0; k < kTermKinds; ++k) Q[k] = V[k] + R[k];
      drawdown();
      for (int k = 0; k < kTermKinds; ++k) R[k] += X[k];
      clearBarValues();
      ended = true;
      ++p;
      continue;  // the bar once more
    }
    // The order matters: the drawdown has to reach the record while Q and H still belong to the
    // ending period, and closePeriods must come after it to store that record.
    for (int k = 0; k < kTermKinds; ++k) Q[k] = V[k] + R[k];
    drawdown();
    resetFlagged(f);
    clearBarValues();
    closePeriods(i, f);
    ++i;
  }
  for (int k = 0; k < kTermKinds; ++k) {
    // The period still open at the end of the data is stored under the last bar's date, even if
    // the calendar period is not over.
    current[k].Key = date(count - 1);
    m_terms[k].push_back(current[k]);
    // The stores are complete: the runs can point into them.
    for (TERM_RECORD& r : m_terms[k]) {
      // Done only now because adding to a vector can move its contents, which would leave earlier
      // pointers dangling.
      r.Profits.Data = m_profits[k].data() + r.Profits.First;
      r.Losses.Data = m_losses[k].data() + r.Losses.First;
    }
  }
}

// ---- The grids -------------------------------------------------------------------------------

namespace {

// A relative path, so the file is looked for in the process's current directory.
constexpr char kSprFile[] = ".\\SPR.ini";
constexpr int kDefaultWidths[9] = {70, 80, 100, 125, 70, 70, 105, 110, 110};
constexpr UINT kHeadingsString = 62435;
constexpr UINT kStripLabelsString = 62436;
constexpr UINT kTableFirstString = 62437;
constexpr UINT kKindsString = 62429;
constexpr UINT kMethodsString = 62430;
constexpr UINT kSameBarsString = 62439;
constexpr UINT kTextsString = 62467;
constexpr UINT kCannotString = 61110;
constexpr UINT kArrowUpBitmap = 9047, kArrowDownBitmap = 9008;

CString Part(UINT nID, int nIndex) { return legacykit::ConvertStringTable(legacykit::LoadResString(nID), nIndex); }
CString Plain(double value, int decimals) { return legacykit::ConvertDoubleToString(value, 1, 0, decimals, 1); }
CString Cannot() { return legacykit::LoadResString(kCannotString); }

}  // namespace

BEGIN_MESSAGE_MAP(CSystemPerformanceTermGridBase, legacytable::CTablekitCtrl)
  ON_WM_DESTROY()
END_MESSAGE_MAP()

CSystemPerformanceTermGridBase::CSystemPerformanceTermGridBase(LPCSTR lpszSection)
    : legacytable::CTablekitCtrl(0), m_strSection(lpszSection) {
  for (int col = 0; col < kCols; ++col) {
    CString key;
    key.Format("Col%d", col + 1);
    // Widths are stored as Col1 to Col9 in the grid's own section; a missing key falls back to the
    // default of that column.
    m_nWidths[col] = static_cast<int>(::GetPrivateProfileInt(m_strSection, key, kDefaultWidths[col], kSprFile));
  }
}

CSystemPerformanceTermGridBase::~CSystemPerformanceTermGridBase() = default;

void CSystemPerformanceTermGridBase::SaveWidths() {
  for (int col = 0; col < kCols; ++col) {
    CString key, value;
    key.Format("Col%d", col + 1);
    value.Format("%d", m_nWidths[col]);
    ::WritePrivateProfileString(m_strSection, key, value, kSprFile);
  }
}

void CSystemPerformanceTermGridBase::OnDestroy() {
  // A grid without a section name keeps its widths for its lifetime only and writes nothing.
  if (!m_strSection.IsEmpty()) SaveWidths();
  legacytable::CTablekitCtrl::OnDestroy();
}

void CSystemPerformanceTermGridBase::OnColSized(int col, int* width) {
  legacytable::CTablekitCtrl::OnColSized(col, width);
  // Read after the base class has handled the event, so a width it adjusts is the one remembered.
  // SetHeadings applies these widths again at each refill, which keeps the user's sizing.
  if (col >= 0 && col < kCols && width) m_nWidths[col] = *width;
}

CString CSystemPerformanceTermGridBase::Money(double dValue) const {
  if (dValue == 0) return "0";
  CString text;
  FormatValue(&text, dValue, 0, -1);
  return text;
}

CString CSystemPerformanceTermGridBase::Ratio(double dValue) const {
  if (dValue == 0) return "0";
  // At least two decimals, even where prices have fewer.
  return Plain(dValue, std::max(GetDecimals(), 2));
}

void CSystemPerformanceTermGridBase::SetHeadings(int nKind, BOOL bTable) {
  m_nKind = nKind;
  const SimBasicData* data = GetCodeRecord();
  m_strUnit.Empty();
  // The currency is left out for market kind '9' unless the price unit is in use. This needs the
  // code record, so headings set before SetCodeRecord carry no unit from it.
  if (data && !(data->MarketKind == '9' && !GetUsePriceUnit())) m_strUnit.Format("(%s)", static_cast<LPCSTR>(data->MoneyName));
  for (int col = 0; col < kCols; ++col) {
    CString text = Part(kHeadingsString, col);
    // These are the columns that hold money: result, drawdown and deviation.
    if (col == 1 || col == 6 || col == 7) text += m_strUnit;
    // Weeks and days share one heading, as both label their rows with a full date.
    if (bTable && col == 0) text = Part(kTableFirstString, std::min(nKind, 2));
    QuickSetText(col, -1, text);
    QuickSetAlignment(col, -1, UG_ALIGNCENTER | UG_ALIGNVCENTER);
    SetColWidth(col, m_nWidths[col]);
  }
}

CSystemPerformanceTermGrid1::CSystemPerformanceTermGrid1() : CSystemPerformanceTermGridBase("TermTop") {}

void CSystemPerformanceTermGrid1::OnSetup() {
  SetMargin(5);
  SetSH_Width(0);
  SetHS_Height(8);
  SetVS_Width(0);
  SetTH_Height(17);
  SetDefRowHeight(17);
  SetUserSizingMode(1);
  SetNumberRows(2, FALSE);
  SetNumberCols(kCols, FALSE);
  SetVirtualFill(0);
  if (m_hGridFont != nullptr) SetDefFont(m_hGridFont);
  SetLabels(0);
}

void CSystemPerformanceTermGrid1::SetLabels(int nKind) {
  SetHeadings(nKind, FALSE);
  QuickSetText(0, 0, Part(kStripLabelsString, 4));
  // Parts 0 to 3 of the string name the averages row by period kind; part 4 names the row of the
  // whole back-test.
  QuickSetText(0, 1, Part(kStripLabelsString, nKind));
  QuickSetAlignment(0, 0, UG_ALIGNCENTER | UG_ALIGNVCENTER);
  QuickSetAlignment(0, 1, UG_ALIGNCENTER | UG_ALIGNVCENTER);
}

void CSystemPerformanceTermGrid1::ClearValues() {
  for (int row = 0; row < 2; ++row)
    for (int col = 1; col < kCols; ++col) QuickSetText(col, row, "");
}

// Mean, population deviation and their quotient over the periods' net results. Two periods of 10
// and 20 give a mean of 15, a deviation of 5 and a ratio of 3. No periods give 0 for both, and no
// spread gives a ratio of 0. A period without trades counts as a result of 0.
void CSystemPerformanceTermGrid1::CalcTermSharpe(const std::vector<TERM_RECORD>& terms, double* pDeviation,
                                                 double* pSharpe) {
  *pDeviation = *pSharpe = 0;
  if (terms.empty()) return;
  double sum = 0;
  for (const TERM_RECORD& r : terms) sum += r.GrossProfit + r.GrossLoss;
  const double mean = sum / terms.size();
  double squares = 0;
  for (const TERM_RECORD& r : terms) squares += std::pow(r.GrossProfit + r.GrossLoss - mean, 2);
  *pDeviation = std::sqrt(squares / terms.size());
  *pSharpe = *pDeviation == 0 ? 0 : mean / *pDeviation;
}

CSystemPerformanceTermGrid2::CSystemPerformanceTermGrid2() : CSystemPerformanceTermGridBase("TermBottom") {}

void CSystemPerformanceTermGrid2::OnSetup() {
  SetMargin(5);
  SetSH_Width(0);
  SetHS_Height(10);
  SetVS_Width(11);
  SetTH_Height(18);
  SetDefRowHeight(18);
  SetUserSizingMode(1);
  SetNumberRows(0, FALSE);
  SetNumberCols(kCols, FALSE);
  SetVirtualFill(0);
  if (m_hGridFont != nullptr) SetDefFont(m_hGridFont);
  {
    // The braces limit the resource switch to the two bitmap loads.
    widgetlegacy::CKitResourceSwitch resources;
    m_nArrowBitmaps[0] = AddHeaderMaskBitmap(kArrowUpBitmap, 0, 0);
    m_nArrowBitmaps[1] = AddHeaderMaskBitmap(kArrowDownBitmap, 0, 0);
  }
  SetHeadings(0, TRUE);
}

void CSystemPerformanceTermGrid2::ShowArrows() {
  for (int col = 0; col < kCols; ++col) {
    // m_nArrows holds -1 for no arrow, 0 for up and 1 for down; passing a null bitmap removes an
    // arrow shown before.
    const int index = m_nArrows[col] < 0 ? -1 : m_nArrowBitmaps[m_nArrows[col]];
    QuickSetBitmap(col, -1, index < 0 ? nullptr : GetBitmap(index));
  }
}

// The sort column and the directions are kept, so the next fill comes up in the order the user
// chose.
void CSystemPerformanceTermGrid2::ClearRows() {
  m_rows.clear();
  std::fill(std::begin(m_averages), std::end(m_averages), 0.0);
  SetNumberRows(0, FALSE);
  SetHeadings(m_nKind, TRUE);
}

// Method 0 gives each period its own figures; otherwise the totals run on from the first period.
// With profits and losses of 100/-50 and then 50/-50, the second row shows a result of 0 and a
// factor of 1 under method 0, but 50 and 1.5 when running. Drawdown, deviation and Sharpe ratio
// are the period's own in both cases.
void CSystemPerformanceTermGrid2::BuildRows(const std::vector<TERM_RECORD>& terms, int nKind, int nMethod) {
  m_rows.clear();
  double P = 0, L = 0, W = 0, Z = 0, N = 0;
  double sums[8] = {};
  for (const TERM_RECORD& r : terms) {
    if (nMethod == 0) P = L = W = Z = N = 0;
    P += r.GrossProfit;
    L += r.GrossLoss;
    W += static_cast<double>(r.Profits.size());
    Z += r.ZeroResults;
    N += static_cast<double>(r.Losses.size());
    // The zeroed row matters for sorting: SortRows compares the whole label array, including the
    // bytes behind the text.
    TERM_ROW row{};
    const int y = r.Key / 10000, m = r.Key % 10000 / 100, d = r.Key % 100;
    if (nKind == 0)
      std::snprintf(row.Label, sizeof row.Label, "%04d", y);
    else if (nKind == 1)
      std::snprintf(row.Label, sizeof row.Label, "%04d/%02d", y, m);
    else
      std::snprintf(row.Label, sizeof row.Label, "%04d/%02d/%02d", y, m, d);
    row.Result = P + L;
    row.ProfitFactor = L == 0 ? kTermUndefined : std::fabs(P / L);
    // Average win over average loss: 300 from 3 wins against -100 from 2 losses gives 100 / 50 =
    // 2. It is undefined as soon as one of the four is 0.
    row.WinLossRatio = W != 0 && N != 0 && L != 0 && P != 0 ? std::fabs((P / W) / (L / N)) : kTermUndefined;
    row.Trades = W + Z + N;
    // Zero results count as trades: 3 wins, 1 zero and 4 losses give 37.5 %.
    row.WinRate = W + N != 0 ? W / (W + Z + N) * 100 : 0;
    row.DrawDown = r.DrawDown;
    const double n = static_cast<double>(r.Profits.size() + r.Losses.size()) + r.ZeroResults;
    if (n > 0) {
      const double mean = (r.GrossProfit + r.GrossLoss) / n;
      double squares = 0;
      for (double x : r.Profits) squares += (x - mean) * (x - mean);
      for (double x : r.Losses) squares += (x - mean) * (x - mean);
      row.Deviation = std::sqrt(squares / n);
      row.Sharpe = row.Deviation == 0 ? 0 : mean / row.Deviation;
    }
    // The order is that of grid columns 1 to 8; m_averages keeps it, and FillTermGrids relies on
    // it.
    const double figures[8] = {row.Result, row.ProfitFactor, row.WinLossRatio, row.Trades,
                               row.WinRate, row.DrawDown,    row.Deviation,    row.Sharpe};
    for (int i = 0; i < 8; ++i)
      if (figures[i] != kTermUndefined) sums[i] += figures[i];
    m_rows.push_back(row);
  }
  for (int i = 0; i < 8; ++i) m_averages[i] = m_rows.empty() ? 0 : sums[i] / m_rows.size();
}

void CSystemPerformanceTermGrid2::SortRows() {
  const int col = m_nSortCol;
  const bool descending = m_nDirections[col] == 1;
  // The sort is stable, so rows equal in this column keep the order of the previous sort.
  std::stable_sort(m_rows.begin(), m_rows.end(), [col, descending](const TERM_ROW& a, const TERM_ROW& b) {
    int order = 0;
    if (col == 0) {
      // Labels are padded with zeros and run from year to day, so comparing bytes gives the order
      // of time.
      order = std::memcmp(a.Label, b.Label, sizeof a.Label);
    } else {
      // Reads the figures of TERM_ROW as an array starting at Result, so its eight doubles must
      // stay adjacent and in column order. An undefined ratio is sorted by its marker value.
      const double x = (&a.Result)[col - 1], y = (&b.Result)[col - 1];
      order = x < y ? -1 : x > y ? 1 : 0;
    }
    return descending ? order > 0 : order < 0;
  });
}

void CSystemPerformanceTermGrid2::FillRows() {
  const LONG count = static_cast<LONG>(m_rows.size());
  if (count > 0)
    InitialGrid(count, -10);
  else
    SetNumberRows(0, FALSE);
  const CString cannot = Cannot();
  for (LONG i = 0; i < count; ++i) {
    const TERM_ROW& row = m_rows[static_cast<size_t>(i)];
    QuickSetText(0, i, row.Label);
    QuickSetAlignment(0, i, UG_ALIGNCENTER | UG_ALIGNVCENTER);
    const CString cells[8] = {Money(row.Result),
                              row.ProfitFactor == kTermUndefined ? cannot : Ratio(row.ProfitFactor),
                              row.WinLossRatio == kTermUndefined ? cannot : Ratio(row.WinLossRatio),
                              row.Trades == 0 ? CString("0") : Plain(row.Trades, 0),
                              row.WinRate == 0 ? CString("0") : Plain(row.WinRate, 2),
                              Money(row.DrawDown),
                              Money(row.Deviation),
                              Ratio(row.Sharpe)};
    for (int col = 1; col < kCols; ++col) {
      QuickSetText(col, i, cells[col - 1]);
      QuickSetAlignment(col, i, UG_ALIGNRIGHT | UG_ALIGNVCENTER);
    }
  }
  ShowArrows();
  RedrawAll();
}

void CSystemPerformanceTermGrid2::SortByColumn(int nCol) {
  if (nCol < 0 || nCol >= kCols) return;
  // One arrow is shown at a time, so the one on the previously sorted column goes first.
  if (m_nLastSorted >= 0 && m_nLastSorted != nCol) m_nArrows[m_nLastSorted] = -1;
  m_nSortCol = m_nLastSorted = nCol;
  // Each column remembers its own direction, and each call flips it: 1 is descending with the down
  // arrow, 0 ascending with the up arrow.
  m_nDirections[nCol] = m_nDirections[nCol] ? 0 : 1;
  m_nArrows[nCol] = m_nDirections[nCol] == 0 ? 0 : 1;
  SortRows();
  FillRows();
}

void CSystemPerformanceTermGrid2::OnTH_LClicked(int col, LONG row, int updn, RECT* rect, POINT* point, int processed) {
  legacytable::CTablekitCtrl::OnTH_LClicked(col, row, updn, rect, point, processed);
  // Sorting on one value of updn only keeps the press and the release of the same click from
  // flipping the direction twice.
  if (updn == 0 && row == -1) SortByColumn(col);
}

CSystemPerformanceTermGrid::CSystemPerformanceTermGrid() : CSystemPerformanceTermGridBase("") {}

int CSystemPerformanceTermGrid::SetMakeExcelRange(int& startCol, int& endCol, LONG& startRow, LONG& endRow) {
  return WholeGridRange(*this, startCol, endCol, startRow, endRow);
}

void CSystemPerformanceTermGrid::OnSetup() {
  SetMargin(5);
  SetSH_Width(0);
  SetHS_Height(0);
  SetVS_Width(0);
  SetTH_Height(17);
  SetDefRowHeight(17);
  SetUserSizingMode(0);
  SetNumberRows(4, FALSE);
  SetNumberCols(kCols, FALSE);
  if (m_hGridFont != nullptr) SetDefFont(m_hGridFont);
}

// ---- The page --------------------------------------------------------------------------------

namespace {
constexpr UINT kSheetId = 10000, kStripId = 10001, kTableId = 10002, kTermListId = 10003, kMethodListId = 10004;
constexpr UINT kTermLabelId = 10005, kMethodLabelId = 10006, kRestLabelId = 10007;
constexpr UINT kSendExcelCommand = 8152;
}  // namespace

BEGIN_MESSAGE_MAP(CSystemPerformanceTermView, CSystemPerformancePageView)
  ON_WM_CREATE()
  ON_WM_SIZE()
  ON_WM_DESTROY()
  ON_CBN_SELCHANGE(kTermListId, &CSystemPerformanceTermView::OnTermChange)
  ON_CBN_SELCHANGE(kMethodListId, &CSystemPerformanceTermView::OnMethodChange)
  ON_COMMAND(kSendExcelCommand, &CSystemPerformanceTermView::OnSendExcel)
  ON_MESSAGE(WM_TIV_PERFORMANCE_UPDATE, &CSystemPerformanceTermView::OnPerformanceUpdate)
  ON_MESSAGE(WM_TIV_RPT_SETPIPVIEW, &CSystemPerformanceTermView::OnPipView)
END_MESSAGE_MAP()

int CSystemPerformanceTermView::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  if (CSystemPerformancePageView::OnCreate(lpCreateStruct) == -1) return -1;
  m_strTexts = legacykit::LoadResString(kTextsString);
  const CRect none(0, 0, 0, 0);
  m_sheet.Create(this, none, kSheetId);
  // The sheet is never laid out on the page; it serves as the source of the Excel export.
  m_sheet.ShowWindow(SW_HIDE);
  m_strip.Create(this, none, kStripId);
  m_table.Create(this, none, kTableId);
  const DWORD list = WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST;
  // For a drop-down list the height given here includes the opened list, hence 200.
  m_cmbTerm.Create(list, CRect(0, 0, 100, 200), this, kTermListId);
  m_cmbMethod.Create(list, CRect(0, 0, 100, 200), this, kMethodListId);
  const DWORD label = WS_CHILD | WS_VISIBLE | SS_CENTERIMAGE;
  m_lblTerm.Create(legacykit::ConvertStringTable(m_strTexts, 0), label, none, this, kTermLabelId);
  m_lblMethod.Create(legacykit::ConvertStringTable(m_strTexts, 1), label, none, this, kMethodLabelId);
  m_lblRest.Create("", label, none, this, kRestLabelId);
  UseStandardFont({&m_cmbTerm, &m_cmbMethod, &m_lblTerm, &m_lblMethod, &m_lblRest});
  return 0;
}

void CSystemPerformanceTermView::OnInitialUpdate() {
  CSystemPerformancePageView::OnInitialUpdate();
  // Emptied first so that a repeated initial update does not double the entries.
  m_cmbTerm.ResetContent();
  m_cmbMethod.ResetContent();
  for (int i = 0; i < 4; ++i) m_cmbTerm.AddString(Part(kKindsString, i));
  for (int i = 0; i < 2; ++i) m_cmbMethod.AddString(Part(kMethodsString, i));
  m_cmbTerm.SetCurSel(m_nKind);
  m_cmbMethod.SetCurSel(m_nMethod);
}

void CSystemPerformanceTermView::OnSize(UINT nType, int cx, int cy) {
  CSystemPerformancePageView::OnSize(nType, cx, cy);
  // The window can be sized before its children exist.
  if (!m_table.GetSafeHwnd()) return;
  LayOutTopRow({{&m_lblTerm, &m_cmbTerm}, {&m_lblMethod, &m_cmbMethod}}, m_lblRest, cx);
  // The 62 pixels hold the strip's heading and two rows of 17 each, plus its 8 pixel scroll bar;
  // the table takes what is left, but never a negative height.
  m_strip.MoveWindow(0, 20, cx, 62);
  m_table.MoveWindow(0, 82, cx, std::max(0, cy - 82));
}

void CSystemPerformanceTermView::OnDestroy() {
  CSystemPerformancePageView::OnDestroy();
  FreeTermData();
}

void CSystemPerformanceTermView::SelectTerm(int nKind) {
  if (nKind < 0 || nKind >= kTermKinds) return;
  // Setting the selection from code sends no change notification, so the handler is called
  // directly.
  if (m_cmbTerm.GetSafeHwnd()) m_cmbTerm.SetCurSel(nKind);
  OnTermChange();
}

void CSystemPerformanceTermView::SelectMethod(int nMethod) {
  if (nMethod < 0 || nMethod > 1) return;
  if (m_cmbMethod.GetSafeHwnd()) m_cmbMethod.SetCurSel(nMethod);
  OnMethodChange();
}

void CSystemPerformanceTermView::OnTermChange() {
  const int sel = m_cmbTerm.GetCurSel();
  // Without a selection the previous kind stays in force.
  if (sel >= 0) m_nKind = sel;
  m_strip.SetLabels(m_nKind);
  m_table.SetHeadings(m_nKind, TRUE);
  FillTermGrids(m_nKind, m_nMethod);
}

void CSystemPerformanceTermView::OnMethodChange() {
  const int sel = m_cmbMethod.GetCurSel();
  if (sel >= 0) m_nMethod = sel;
  FillTermGrids(m_nKind, m_nMethod);
}

LRESULT CSystemPerformanceTermView::OnPipView(WPARAM wParam, LPARAM lParam) {
  CSystemPerformancePageView::OnPipView(wParam, lParam);
  // The price display alters units and formatting, not the records, so a refill is enough.
  FillTermGrids(m_nKind, m_nMethod);
  return 0;
}

LRESULT CSystemPerformanceTermView::OnPerformanceUpdate(WPARAM wParam, LPARAM lParam) {
  CSystemPerformancePageView::OnPerformanceUpdate(wParam, lParam);
  // Live updates do not recompute this page.
  if (lParam & (kReportLiveLast | kReportLiveNew)) return 0;
  // Everything is cleared and the lists disabled before the data is fetched, so each early return
  // below leaves an empty, inactive page rather than old figures.
  m_cmbTerm.EnableWindow(FALSE);
  m_cmbMethod.EnableWindow(FALSE);
  FreeTermData();
  m_strip.ClearValues();
  m_strip.SetLabels(m_nKind);
  m_table.ClearRows();
  m_table.RedrawAll();
  m_strip.RedrawAll();
  m_pTrade = nullptr;
  // FillTermGrids does nothing while this is null, which covers messages arriving after a failed
  // update.
  m_pData = nullptr;
  CWnd* tab = GetParent();
  if (tab == nullptr) return 0;
  auto* trade = reinterpret_cast<const TRADE_INFO*>(tab->SendMessage(WM_TIV_RPT_GETTRADEINFO));
  if (trade == nullptr) return 0;
  auto* positions = reinterpret_cast<const CPtrArray*>(tab->SendMessage(WM_TIV_RPT_GETPOSITIONS));
  auto* bars = reinterpret_cast<const CDataObjectArray*>(tab->SendMessage(WM_TIV_RPT_GETBARS));
  if (positions == nullptr || positions->GetSize() == 0 || bars == nullptr || bars->GetSize() == 0) return 0;
  auto* data = reinterpret_cast<const SimBasicData*>(tab->SendMessage(WM_TIV_RPT_GETBASICDATA));
  if (data == nullptr) return 0;
  // The costs have to be in place first, as CalcTermData charges them while it books the results.
  SetCostSource(trade, data);
  CalcTermData(bars, positions);
  FillTermGrids(m_nKind, m_nMethod);
  m_cmbTerm.EnableWindow(TRUE);
  m_cmbMethod.EnableWindow(TRUE);
  return 0;
}

void CSystemPerformanceTermView::FillTermGrids(int nKind, int nMethod) {
  if (m_pData == nullptr || !m_table.GetSafeHwnd()) return;
  m_table.ClearRows();
  const int pk = m_pData->PeriodKind;
  // Month, week or day periods equal to the bars' own period would hold a single bar each, so a
  // message is shown instead of a table.
  if ((nKind == kTermMonth && pk == 2) || (nKind == kTermWeek && pk == 3) || (nKind == kTermDay && pk == 4)) {
    legacykit::ScreenMsgBox(1, 0, this, MB_OK | MB_ICONERROR, legacykit::LoadResString(kSameBarsString));
    for (int col = 1; col <= 6; ++col) m_strip.QuickSetText(col, 1, "");
    m_table.RedrawAll();
    m_strip.RedrawAll();
    return;
  }
  const std::vector<TERM_RECORD>& terms = m_terms[nKind];
  if (terms.empty()) return;
  CWnd* tab = GetParent();
  const int pip = tab ? static_cast<int>(tab->SendMessage(WM_TIV_RPT_GETPIPVIEW)) : 0;
  auto* data = const_cast<SimBasicData*>(m_pData);
  // Both grids need the record and the unit setting before any cell is written, since Money, Ratio
  // and the headings depend on them.
  for (_ICalcReport* grid : {static_cast<_ICalcReport*>(&m_strip), static_cast<_ICalcReport*>(&m_table)}) {
    grid->SetCodeRecord(data);
    grid->SetUsePriceUnit(pip);
  }
  // The whole back-test.
  const STRATEGY_REPORT* report = tab ? reinterpret_cast<const STRATEGY_REPORT*>(tab->SendMessage(WM_TIV_RPT_GETREPORT)) : nullptr;
  const CString cannot = Cannot();
  if (report) {
    const STRATEGY_REPORT_BLOCK& b = report->AllTrades;
    const double GP = b.GrossProfit, GL = b.GrossLoss, W = b.NumWinTrades, L = b.NumLosTrades, N = b.TotalTrades;
    m_strip.QuickSetText(1, 0, m_strip.Money(b.NetProfit));
    // Without losses the factor has no divisor, so the cell shows the text for an incalculable
    // value.
    m_strip.QuickSetText(2, 0, GL == 0 ? cannot : m_strip.Ratio(std::fabs(GP / GL)));
    if (GP != 0 && W != 0 && GL != 0 && L != 0)
      m_strip.QuickSetText(3, 0, m_strip.Ratio(std::fabs(GP / W) / std::fabs(GL / L)));
    else if (GL == 0 && L == 0)
      m_strip.QuickSetText(3, 0, cannot);
    else if (GP == 0 && W == 0)
      m_strip.QuickSetText(3, 0, "0");
    m_strip.QuickSetText(4, 0, N == 0 ? CString("0") : Plain(N, 0));
    m_strip.QuickSetText(5, 0, N == 0 ? CString("0") : Plain(W / N * 100, 2));
    m_strip.QuickSetText(6, 0, m_strip.Money(b.MaxIDDrawDown));
  }
  // ClearRows has already written headings, but for the former kind and record; this sets them for
  // the current ones.
  m_table.SetHeadings(nKind, TRUE);
  m_table.BuildRows(terms, nKind, nMethod);
  m_table.SortRows();
  m_table.FillRows();
  const double* a = m_table.GetAverages();
  const CString averages[8] = {m_strip.Money(a[0]), m_strip.Ratio(a[1]),  m_strip.Ratio(a[2]),
                               a[3] == 0 ? CString("0") : Plain(a[3], 2),
                               a[4] == 0 ? CString("0") : Plain(a[4], 2),
                               m_strip.Money(a[5]), m_strip.Money(a[6]), m_strip.Ratio(a[7])};
  for (int col = 1; col < 9; ++col) m_strip.QuickSetText(col, 1, averages[col - 1]);
  // In the top row these two figures describe the spread between the periods' results, whatever
  // the method. In the row below they are averages of each period's spread between its own trades.
  double deviation = 0, sharpe = 0;
  CSystemPerformanceTermGrid1::CalcTermSharpe(terms, &deviation, &sharpe);
  m_strip.QuickSetText(7, 0, m_strip.Money(deviation));
  m_strip.QuickSetText(8, 0, m_strip.Ratio(sharpe));
  for (int row = 0; row < 2; ++row)
    for (int col = 1; col < 9; ++col) m_strip.QuickSetAlignment(col, row, UG_ALIGNRIGHT | UG_ALIGNVCENTER);
  m_strip.SetLabels(nKind);
  m_strip.RedrawAll();
}

void CSystemPerformanceTermView::GetReportText(CString& strText) {
  if (!m_table.GetSafeHwnd()) return;
  CString kind, method, line;
  m_cmbTerm.GetWindowText(kind);
  m_cmbMethod.GetWindowText(method);
  // The selected entry's text replaces the window text whenever there is a selection.
  if (m_cmbTerm.GetCurSel() >= 0) m_cmbTerm.GetLBText(m_cmbTerm.GetCurSel(), kind);
  if (m_cmbMethod.GetCurSel() >= 0) m_cmbMethod.GetLBText(m_cmbMethod.GetCurSel(), method);
  line.Format("%s : %s\r\n%s : %s\r\n\r\n", static_cast<LPCSTR>(legacykit::ConvertStringTable(m_strTexts, 0)),
              static_cast<LPCSTR>(kind), static_cast<LPCSTR>(legacykit::ConvertStringTable(m_strTexts, 1)),
              static_cast<LPCSTR>(method));
  strText += line;
  // Widths are taken over both grids, headings (row -1) included, so that the strip and the table
  // line up in the text.
  int widths[9] = {};
  for (CUGCtrl* grid : {static_cast<CUGCtrl*>(&m_strip), static_cast<CUGCtrl*>(&m_table)})
    for (LONG row = -1; row < grid->GetNumberRows(); ++row)
      for (int col = 0; col < 9; ++col) {
        CString cell;
        grid->QuickGetText(col, row, &cell);
        widths[col] = std::max(widths[col], cell.GetLength());
      }
  auto render = [&](CUGCtrl* grid) {
    for (LONG row = -1; row < grid->GetNumberRows(); ++row) {
      for (int col = 0; col < 9; ++col) {
        CString cell, field;
        grid->QuickGetText(col, row, &cell);
        // Right-aligned, with one extra character so that neighbouring columns never touch.
        field.Format("%*s", widths[col] + 1, static_cast<LPCSTR>(cell));
        strText += field;
      }
      strText += "\r\n";
    }
  };
  render(&m_strip);
  strText += "\r\n\r\n";
  render(&m_table);
}

void CSystemPerformanceTermView::OnSendExcel() {
  // The sheet is filled afresh for each export, so it follows the current kind, method and sort
  // order.
  FillSheet();
  m_sheet.SendExcelData();
}

void CSystemPerformanceTermView::FillSheet() {
  const LONG stripRows = m_strip.GetNumberRows(), tableRows = m_table.GetNumberRows();
  m_sheet.SetNumberCols(m_strip.GetNumberCols(), FALSE);
  // The two extra rows are a blank one and the table's heading. With 2 strip rows and 3 table rows
  // there are 7: strip in 0 and 1, blank in 2, heading in 3, table in 4 to 6. The strip's own
  // heading goes to the sheet's heading row.
  m_sheet.SetNumberRows(tableRows + stripRows + 2, FALSE);
  for (int col = 0; col < 9; ++col) {
    CString cell;
    for (LONG row = -1; row < stripRows; ++row) {
      m_strip.QuickGetText(col, row, &cell);
      m_sheet.QuickSetText(col, row, cell);
    }
    m_sheet.QuickSetText(col, stripRows, "");
    for (LONG row = -1; row < tableRows; ++row) {
      m_table.QuickGetText(col, row, &cell);
      // Starting from -1, the table's heading lands in row stripRows + 1, just below the blank
      // one.
      m_sheet.QuickSetText(col, row + stripRows + 2, cell);
    }
  }
}
