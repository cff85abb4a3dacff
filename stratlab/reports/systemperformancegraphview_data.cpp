// The graph page's records: the closed trades of the positions and the periods of the result
// series.
#include <cfloat>
#include <cmath>
#include <new>

#include "basekit/datetime.h"
#include "formulacore/backtest.h"
#include "legacykit.h"
#include "stratengine/series.h"
#include "stratlab/reports/performancegraphrecords.h"
#include "stratlab/reports/performancereport.h"
#include "stratlab/reports/systemperformancegraphview.h"
#include "stratlab/series/basicchart.h"

namespace {

// CPtrArray holds untyped pointers, so Record must be the type that Append stored in this list;
// deleting through another type is undefined behaviour.
template <typename Record>
void FreeRecords(CPtrArray& list) {
  for (INT_PTR i = 0; i < list.GetSize(); ++i) delete static_cast<Record*>(list.GetAt(i));
  list.RemoveAll();
}

// Stores a heap copy that the list owns until FreeRecords deletes it, so callers can pass
// temporaries.
template <typename Record>
void Append(CPtrArray& list, const Record& record) {
  try {
    list.Add(new Record(record));
  } catch (const std::bad_alloc&) {
    legacykit::AfxThrowMemoryTivException();
  }
}

}  // namespace

void CSystemPerformanceGraphView::ClearGraphData() {
  DeleteGraph();
  // The pointer is dropped and not deleted, since BuildTradeData got it from the tab; the lists
  // below hold the view's own copies.
  m_pResultSeries = nullptr;
  FreeRecords<TRADE_EFFICIENCY>(m_efficiency);
  FreeRecords<TRADE_POINT>(m_tradePoints);
  FreeRecords<TRADE_POINT>(m_winPoints);
  FreeRecords<TRADE_POINT>(m_lossPoints);
  FreeRecords<TRADE_RUN_RECORD>(m_runUpDown);
  FreeRecords<TRADE_POINT>(m_accumPoints);
  FreeRecords<MONTH_RESULT>(m_dailyResults);
  FreeRecords<MONTH_RESULT>(m_monthlyResults);
  EnableLists(FALSE);
}

// This method and BuildPeriodData append to their lists without emptying them, so a rebuild needs
// ClearGraphData first or the records double.
void CSystemPerformanceGraphView::BuildTradeData() {
  const auto* positions = reinterpret_cast<const CPtrArray*>(AskTab(WM_TIV_RPT_GETPOSITIONS));
  m_pResultSeries = reinterpret_cast<CPtrArray*>(AskTab(WM_TIV_RPT_GETRESULT));
  // Reversed start values let the first trade set both bounds; with no trade the minimum stays
  // above the maximum.
  m_dMinResult = DBL_MAX;
  m_dMaxResult = -DBL_MAX;
  if (!positions) return;
  int number = 0, winners = 0, losers = 0;
  double sum = 0;
  for (INT_PTR p = 0; p < positions->GetSize(); ++p) {
    const auto* position = static_cast<const POSITION_INFO*>(positions->GetAt(p));
    if (!position || !position->Cores) continue;
    for (INT_PTR c = 0; c < position->Cores->GetSize(); ++c) {
      const auto* trade = static_cast<const POSITION_CORE*>(position->Cores->GetAt(c));
      // A trade lacking either signal is skipped before it is counted, so the numbers run 1, 2, 3
      // without gaps.
      if (!trade || !trade->EntrySignal || !trade->ExitSignal) continue;
      const double r = trade->Profit.Net, H = trade->HighPrice, L = trade->LowPrice;
      const double E = trade->EntrySignal->Price, X = trade->ExitSignal->Price;
      const int d = trade->Side, dx = trade->ExitSignal->Side;
      ++number;

      TRADE_RUN_RECORD run{};
      run.Number = number;
      run.EntryStamp = trade->EntryStamp;
      run.ExitStamp = trade->ExitStamp;
      TRADE_EFFICIENCY efficiency{};
      efficiency.EntryStamp = trade->EntryStamp;
      efficiency.ExitStamp = trade->ExitStamp;
      efficiency.EntryNumber = efficiency.ExitNumber = efficiency.TotalNumber = number;
      // A trade whose bars never moved has no range to measure against.
      if (H != L) {
        run.Result = r;
        // Entry 100, high 110 and low 95 give a run-down of -5 and a run-up of 10 for side 1, but
        // -10 and 5 for side -1.
        run.RunDown = d == -1 ? E - H : d == 1 ? L - E : 0;
        run.RunUp = d == -1 ? E - L : d == 1 ? H - E : 0;
        if (E != 0) {
          run.ResultPercent = run.Result / E * 100;
          run.RunDownPercent = run.RunDown / E * 100;
          run.RunUpPercent = run.RunUp / E * 100;
        }
        const double range = H - L;
        // With E 100, X 107, H 110, L 95 and both sides 1, entry scores 10 / 15 = 66.7, exit 12 /
        // 15 = 80 and total 66.7 + 80 - 100 = 46.7, which equals (X - E) / range. The exit goes by
        // its own signal's side, and a side other than 1 or -1 scores 0.
        efficiency.EntryEfficiency = d == -1 ? (E - L) * 100 / range : d == 1 ? (H - E) * 100 / range : 0;
        efficiency.ExitEfficiency = dx == -1 ? (H - X) * 100 / range : dx == 1 ? (X - L) * 100 / range : 0;
        efficiency.TotalEfficiency = efficiency.EntryEfficiency + efficiency.ExitEfficiency - 100;
      }
      Append(m_runUpDown, run);
      Append(m_efficiency, efficiency);

      // A result of 0 enters neither of these two lists, yet still gets its number among all
      // trades and a point in the running sum.
      if (r > 0) Append(m_winPoints, TRADE_POINT{trade->ExitStamp, static_cast<double>(++winners), r});
      if (r < 0) Append(m_lossPoints, TRADE_POINT{trade->ExitStamp, static_cast<double>(++losers), r});
      Append(m_tradePoints, TRADE_POINT{trade->ExitStamp, static_cast<double>(number), r});
      sum += r;
      Append(m_accumPoints, TRADE_POINT{trade->ExitStamp, static_cast<double>(number), sum});
      if (r < m_dMinResult) m_dMinResult = r;
      if (r > m_dMaxResult) m_dMaxResult = r;
    }
  }
}

void CSystemPerformanceGraphView::BuildPeriodData() {
  const auto* results = reinterpret_cast<const CPtrArray*>(AskTab(WM_TIV_RPT_GETRESULT));
  const auto* bars = reinterpret_cast<const CDataObjectArray*>(AskTab(WM_TIV_RPT_GETBARS));
  if (!results || !bars) return;
  if (results->GetSize() == 0) {
    Append(m_dailyResults, MONTH_RESULT{});
    Append(m_monthlyResults, MONTH_RESULT{});
    return;
  }
  // The result series has a record per bar; a shorter bar array ends the walk early.
  const INT_PTR n = std::min<INT_PTR>(results->GetSize(), bars->GetSize());
  auto cumulative = [results](INT_PTR i) {
    const auto* record = static_cast<const SIGNAL_RESULT*>(results->GetAt(i));
    return record ? record->Equity : 0.0;
  };
  // A record not stamped (-1, or 0 on a bar still forming) takes its bar's own stamp.
  auto stamp = [results, bars](INT_PTR i) {
    const auto* record = static_cast<const SIGNAL_RESULT*>(results->GetAt(i));
    return record && record->Stamp > 0 ? record->Stamp : CBasicChart::KeyStamp(bars->GetAt(i));
  };
  auto day = [bars](INT_PTR i) { return static_cast<int32_t>(std::trunc(bars->GetAt(i).businessDate)); };
  double dailyMark = 0, monthlyMark = 0;
  // A period's result is the equity at its last bar less the equity at the previous close, with
  // the first measured from 0: closes of 100, 130 and 90 give 100, 30 and -40. Days and months
  // keep separate marks.
  auto close = [&](CPtrArray& list, double& mark, INT_PTR i) {
    const double c = cumulative(i);
    Append(list, MONTH_RESULT{stamp(i), day(i), c - mark, c});
    mark = c;
  };
  // A change shows on the first bar of the new period, so the record is taken from bar i - 1, the
  // last of the old one.
  for (INT_PTR i = 1; i < n; ++i) {
    const int flags = ::GetChangedDate(day(i) * 1e8, day(i - 1) * 1e8);
    if (flags & 4) close(m_dailyResults, dailyMark, i - 1);
    if (flags & 2) close(m_monthlyResults, monthlyMark, i - 1);
  }
  // No later bar ends the last day and month, so they are closed here; an empty bar array gives n
  // = 0 and gets zero records instead.
  if (n > 0) {
    close(m_dailyResults, dailyMark, n - 1);
    close(m_monthlyResults, monthlyMark, n - 1);
  } else {
    Append(m_dailyResults, MONTH_RESULT{});
    Append(m_monthlyResults, MONTH_RESULT{});
  }
}
