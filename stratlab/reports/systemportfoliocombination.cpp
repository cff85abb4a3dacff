// The portfolio's combination of its entries' result series and period rows.
#include "stratlab/reports/systemportfoliocombination.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "formulacore/backtest.h"
#include "formulacore/engine.h"
#include "legacykit.h"
#include "stratlab/graphs/savedreport.h"
#include "stratlab/graphs/simulationgraphrecords.h"
#include "stratlab/series/reportvalue.h"

namespace {

using Kinds = CSystemPortfolioPeriods;

// One point of an entry as the merge sees it.
struct PointRow {
  int64_t stamp = 0;
  int32_t date = 0;
  double value = 0;
};

// The merge's state of one entry.
struct Cursor {
  const SavedReport* entry = nullptr;
  INT_PTR size = 0;  // result points
  INT_PTR next = 0;
  PointRow current, previous;
  PointRow last[Kinds::kKinds];  // the last period row of each kind
  bool firstPending = true;
  bool finished = false;
  bool finalWritten = false;
  bool lastCounted = false;  // the last point's signals have changed the open quantity
};

const SIGNAL_RESULT* PointAt(const SavedReport* entry, INT_PTR i) {
  return static_cast<const SIGNAL_RESULT*>(entry->pResults->GetAt(i));
}

int32_t DateAt(const SavedReport* entry, INT_PTR i, int64_t stamp) {
  if (entry->pBars && i < entry->pBars->GetSize()) return static_cast<int32_t>(std::trunc((*entry->pBars)[static_cast<int32_t>(i)].businessDate));
  return static_cast<int32_t>(stamp / 10000000000LL);
}

void AppendRow(CPtrArray& list, int64_t stamp, int32_t date, double result, double total) {
  list.Add(new GRAPH_PERIOD_PROFIT{stamp, date, result, total});
}

// A date the calendar functions take; a damaged file may hold others.
bool IsCalendarDate(int32_t date) {
  const int y = date / 10000, m = date / 100 % 100, d = date % 100;
  return y >= 1900 && m >= 1 && m <= 12 && d >= 1 && d <= 31;
}

// The period rows that close between the previous and the current point; a date outside
// the calendar starts no period.
void AddPeriodRows(Cursor& c, CPtrArray* const* lists) {
  if (c.current.date == c.previous.date) return;  // the same day changes no period
  if (!IsCalendarDate(c.current.date) || !IsCalendarDate(c.previous.date)) return;
  const int changed = legacykit::GetChangedDate(c.current.date, c.previous.date);
  static const int kFlags[Kinds::kKinds] = {8, 4, 2, 1};
  for (int k = 0; k < Kinds::kKinds; ++k) {
    if (!(changed & kFlags[k])) continue;
    AppendRow(*lists[k], c.previous.stamp, c.previous.date, c.previous.value - c.last[k].value, c.previous.value);
    c.last[k] = c.previous;
  }
}

}  // namespace

void CSystemPortfolioPeriods::Free() {
  for (int k = 0; k < kKinds; ++k) {
    for (INT_PTR i = 0; i < m_totals[k].GetSize(); ++i) delete static_cast<GRAPH_PERIOD_PROFIT*>(m_totals[k].GetAt(i));
    m_totals[k].RemoveAll();
    if (m_entries[k] == nullptr) continue;
    for (int e = 0; e < m_nEntries; ++e) {
      CPtrArray& rows = m_entries[k][e];
      for (INT_PTR i = 0; i < rows.GetSize(); ++i) delete static_cast<GRAPH_PERIOD_PROFIT*>(rows.GetAt(i));
    }
    delete[] m_entries[k];
    m_entries[k] = nullptr;
  }
  m_nEntries = 0;
}

CPtrArray* CSystemPortfolioPeriods::GetTotals(int nKind) {
  return nKind >= 0 && nKind < kKinds ? &m_totals[nKind] : nullptr;
}

CPtrArray* CSystemPortfolioPeriods::GetEntryPeriods(int nKind, int nEntry) {
  if (nKind < 0 || nKind >= kKinds || nEntry < 0 || nEntry >= m_nEntries || m_entries[nKind] == nullptr) return nullptr;
  return &m_entries[nKind][nEntry];
}

int64_t CSystemPortfolioPeriods::PeriodKey(int nKind, int32_t nDate) {
  switch (nKind) {
    case kWeek:
      return (IsCalendarDate(nDate) ? legacykit::GetWeeksFromDateTime(nDate) : 0) + static_cast<int64_t>(nDate / 10000) * 100;
    case kMonth: return nDate / 100;
    case kYear: return nDate / 10000;
    default: return nDate;
  }
}

double CSystemPortfolioPeriods::Combine(const CPtrArray& entries, int bPipUnit, int bToYuan) {
  Free();
  const int n = static_cast<int>(entries.GetSize());
  if (n == 0) return 0;

  m_nEntries = n;
  for (int k = 0; k < kKinds; ++k) m_entries[k] = new CPtrArray[n];
  std::vector<Cursor> cursors(n);
  // Each entry's values are converted with the factors of its own basic data.
  std::vector<_ICalcReport> converters(n);
  for (int i = 0; i < n; ++i) {
    cursors[i].entry = static_cast<const SavedReport*>(entries.GetAt(i));
    converters[i].SetUsePriceUnit(bPipUnit);
    converters[i].SetUseFactor1(bToYuan);
    converters[i].SetUseFactor2(bToYuan);
    if (cursors[i].entry) converters[i].SetCodeRecord(const_cast<SimBasicData*>(&cursors[i].entry->BasicData));
    const CPtrArray* results = cursors[i].entry ? cursors[i].entry->pResults : nullptr;
    cursors[i].size = results ? results->GetSize() : 0;
  }

  double peak = 0, drawdown = 0;
  bool anyCandidate = false;
  int64_t openQuantity = 0;
  for (;;) {
    bool any = false;
    int64_t stepTime = 0;
    for (const Cursor& c : cursors) {
      if (c.next >= c.size) continue;
      const int64_t stamp = PointAt(c.entry, c.next)->Stamp;
      if (!any || stamp < stepTime) stepTime = stamp;
      any = true;
    }
    if (!any) break;

    double sum = 0;
    bool exitStep = false;
    for (int i = 0; i < n; ++i) {
      Cursor& c = cursors[i];
      if (c.size == 0) continue;  // nothing to combine: its rows stay empty
      INT_PTR index = c.next;
      if (index >= c.size - 1) {
        index = c.size - 1;
        c.finished = true;
      }
      const SIGNAL_RESULT* point = PointAt(c.entry, index);
      c.current = {point->Stamp, DateAt(c.entry, index, point->Stamp), converters[i].ConvertValue(point->Equity)};
      CPtrArray* const lists[kKinds] = {&m_entries[0][i], &m_entries[1][i], &m_entries[2][i], &m_entries[3][i]};
      if (c.finished) {
        if (!c.finalWritten) {
          if (c.firstPending) c.previous = c.current;
          c.firstPending = false;
          AddPeriodRows(c, lists);
          c.previous = c.current;
          for (int k = 0; k < kKinds; ++k) {
            AppendRow(*lists[k], c.previous.stamp, c.previous.date, c.previous.value - c.last[k].value, c.previous.value);
            c.last[k] = c.previous;
          }
          c.finalWritten = true;
        }
      } else {
        if (c.firstPending) c.previous = c.current;
        c.firstPending = false;
        AddPeriodRows(c, lists);
        c.previous = c.current;
      }

      sum += c.current.value;
      if (point->Stamp > stepTime) continue;  // pending: its next point lies later
      const bool countSignals = !(c.finished && c.lastCounted);
      if (c.finished) c.lastCounted = true;
      if (countSignals && point->Fills) {
        for (INT_PTR s = 0; s < point->Fills->GetSize(); ++s) {
          const auto* signal = static_cast<const SIGNAL_CORE*>(point->Fills->GetAt(s));
          if (signal == nullptr) continue;
          if (signal->Type == kSignalBuy || signal->Type == kSignalSell) {
            openQuantity += signal->Contracts;
          } else {
            openQuantity -= signal->Contracts;
            exitStep = true;
          }
        }
      }
      ++c.next;
    }

    if (exitStep && sum > peak) peak = sum;
    if (openQuantity > 0) {
      const double candidate = sum - peak;
      if (!anyCandidate || candidate < drawdown) drawdown = candidate;
      anyCandidate = true;
    }
  }

  for (int k = 0; k < kKinds; ++k) SumTotals(k);
  return anyCandidate ? drawdown : 0;
}

void CSystemPortfolioPeriods::SumTotals(int nKind) {
  CPtrArray& totals = m_totals[nKind];
  std::vector<int64_t> keys;  // of the total rows, increasing
  for (int e = 0; e < m_nEntries; ++e) {
    const CPtrArray& rows = m_entries[nKind][e];
    for (INT_PTR r = 0; r < rows.GetSize(); ++r) {
      const auto* row = static_cast<const GRAPH_PERIOD_PROFIT*>(rows.GetAt(r));
      const int64_t key = PeriodKey(nKind, row->Date);
      const auto place = std::lower_bound(keys.begin(), keys.end(), key);
      const INT_PTR at = place - keys.begin();
      if (place != keys.end() && *place == key) {
        auto* total = static_cast<GRAPH_PERIOD_PROFIT*>(totals.GetAt(at));
        total->Result += row->Result;
        total->Total += row->Total;
        if (nKind == kWeek) {
          total->Stamp = row->Stamp;
          total->Date = row->Date;
        }
        continue;
      }
      keys.insert(place, key);
      totals.InsertAt(at, new GRAPH_PERIOD_PROFIT(*row));
    }
  }
  for (INT_PTR r = 1; r < totals.GetSize(); ++r) {
    auto* row = static_cast<GRAPH_PERIOD_PROFIT*>(totals.GetAt(r));
    row->Total = static_cast<const GRAPH_PERIOD_PROFIT*>(totals.GetAt(r - 1))->Total + row->Result;
  }
}
