#pragma once
// The portfolio's combination of several back-tests: one merge pass over their result series
// in time order gives the combined value of every step and the largest drawdown while
// positions are open; each entry's period rows (day, week, month, year) are summed into the
// portfolio's period rows by the period's key.
#include <cstdint>

#include "platform/afxcoll.h"
#include "stratlab/shell/module.h"

struct GRAPH_PERIOD_PROFIT;
struct SavedReport;

class STRATLAB_API CSystemPortfolioPeriods {
 public:
  enum : int { kDay = 0, kWeek = 1, kMonth = 2, kYear = 3, kKinds = 4 };

  CSystemPortfolioPeriods() = default;
  ~CSystemPortfolioPeriods() { Free(); }
  CSystemPortfolioPeriods(const CSystemPortfolioPeriods&) = delete;
  CSystemPortfolioPeriods& operator=(const CSystemPortfolioPeriods&) = delete;

  // Frees every row; the entry tables go with them.
  void Free();
  // Combines the SavedReport entries (their values converted by each entry's basic data:
  // divided by the pip with bPipUnit, in yuan with bToYuan) and returns the maximum drawdown,
  // 0 when no step had a position open. An entry without result points keeps empty rows.
  double Combine(const CPtrArray& entries, int bPipUnit, int bToYuan);

  // The portfolio's rows of a kind (GRAPH_PERIOD_PROFIT); null for a kind outside 0..3.
  CPtrArray* GetTotals(int nKind);
  // One entry's rows of a kind; null outside the kinds or the entries of the last Combine.
  CPtrArray* GetEntryPeriods(int nKind, int nEntry);
  int GetEntryCount() const { return m_nEntries; }

  // The key a row's date has among the rows of a kind.
  static int64_t PeriodKey(int nKind, int32_t nDate);

 private:
  void SumTotals(int nKind);

  CPtrArray m_totals[kKinds];
  CPtrArray* m_entries[kKinds] = {};  // m_nEntries lists per kind
  int m_nEntries = 0;
};
