// One input at a time: the optimised inputs of a strategy are swept one after the other over
// rounds, each sweep starting from the best values so far, until the rounds are used up or a
// round changes nothing. Every distinct combination is kept in a set sorted by value, with
// one summary row per round, and written when the strategy ends. Each sweep's values run in
// parallel and are bookkept in sequence order, so any number of threads gives the same file.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

#include "formulacore/engine.h"
#include "formulaui/execution.h"
#include "formulaui/manager.h"
#include "legacykit.h"
#include "platform/parallel.h"
#include "stratengine/strategy.h"
#include "stratlab/canvas/canvas.h"
#include "stratlab/graphs/simoptcalcprogstatuswnd.h"
#include "stratlab/graphs/simoptcalcthread.h"
#include "stratlab/graphs/simoptfileman.h"

namespace {

// Marks a value that does not exist yet: the round's best profit before a result is accepted, and
// the starting value of an unnamed entry. It is -2^31, which a double holds exactly, so testing it
// with == and != works.
constexpr double kNone = -2147483648.0;

CString ValueText(double value) { return legacykit::CvtDblValidValueToStr(value, 1, 0, 5); }

}  // namespace

// The working state of one strategy.
struct CSimOptCalcThread::Quick {
  _FORMULA_BASICINFO* formula = nullptr;
  std::vector<_I_PARAMETER>* inputs = nullptr;
  const std::vector<OptParamRange>* ranges = nullptr;
  OptResultRow T;  // the round's result rows: swept entries hold their sweep's best
  OptResultRow B;  // the round's best values and the report of its best back-test
  std::vector<double> P;  // the values the round started with
  // Owned here, so ~Quick frees it when a round ends by exception or stop. OptimizeQuick sets it
  // to null once the canvas has taken the engine over.
  CExecuteLang* E = nullptr;  // the engine of the round's best back-test
  double roundBestProfit = kNone;
  double roundBestTrades = 0;
  int skipFlag = 0;
  ~Quick() { delete E; }
};

namespace {

// The values of one sweep: run in any order, bookkept in order.
struct QuickSweep {
  // One worker fills its own slot under m_BestEngineLock, the lock under which the slots are also
  // emptied. ready is set for a failed value too; row and engine are then null.
  struct Slot {
    std::unique_ptr<OptResultRow> row;
    CExecuteLang* engine = nullptr;
    bool skipped = false;
    bool ready = false;
  };
  std::vector<Slot> slots;
  // Index of the first value not yet bookkept. It waits at a value that is still running, even if
  // later ones are ready.
  size_t next = 0;
  // Frees the engines of values that finished but were never bookkept. Those handed on were set to
  // null in their slot first.
  ~QuickSweep() {
    for (Slot& slot : slots) delete slot.engine;
  }
};

OptResultRow* RowFromFile(const OptimizeResultRow& r) {
  auto* row = new OptResultRow;
  row->RoundIndex = r.RoundIndex;
  row->RowKind = r.RowKind;
  std::memcpy(row->report, r.report, sizeof row->report);
  row->Indexes.assign(r.indexes, r.indexes + r.n);
  row->Values.assign(r.values, r.values + r.n);
  return row;
}

}  // namespace

// Binary search that needs m_ResultSet sorted by CompareOptRows. When the row is absent, the
// returned index is where it must be inserted to keep that order. With 5 rows and a row that sorts
// after the fourth, the range goes 0-5, 3-5, 3-4 and ends at 4. It takes no lock itself: the
// inserting methods hold m_ResultSetLock around both the search and the insertion.
size_t CSimOptCalcThread::FindInResultSet(const OptResultRow& row, bool* pFound) const {
  *pFound = false;
  size_t low = 0, high = m_ResultSet.size();
  while (low < high) {
    const size_t middle = low + (high - low) / 2;
    const int order = CompareOptRows(*m_ResultSet[middle], row);
    if (order == 0) {
      *pFound = true;
      return middle;
    }
    if (order < 0) low = middle + 1;
    else high = middle;
  }
  return low;
}

void CSimOptCalcThread::FreeResultSet() {
  for (OptResultRow* row : m_ResultSet) delete row;
  m_ResultSet.clear();
}

void CSimOptCalcThread::ShowParamValues(const OptResultRow& row) {
  CString text;
  for (size_t k = 0; k < row.Indexes.size(); ++k) {
    if (row.Indexes[k] == -1) continue;
    CString item;
    item.Format("%f", row.Values[k]);
    // Zeros may be trimmed only behind a decimal point, or 100 would become 1. So 10 goes from
    // "10.000000" over "10." to "10", and 0.25 from "0.250000" to "0.25".
    if (item.Find('.') >= 0) item.TrimRight('0');
    item.TrimRight('.');
    if (!text.IsEmpty()) text += ",";
    text += item;
  }
  SetParamText(text);
}

// Fills the starting rows either from the formula's optimise entries or, after a resume, from the
// saved progress and the result file. Unnamed entries keep index -1 in both rows, which is how
// later code tells them apart. It runs before the first sweep, so it may touch m_ResultSet without
// its lock.
void CSimOptCalcThread::PrepareQuickRows(Quick& quick, bool bResumed) {
  const size_t count = quick.ranges->size();
  CPtrArray* entries = CStructManager::GetFormulaOptimizeArr(quick.formula);
  auto entryValue = [entries](size_t k) {
    return entries && static_cast<INT_PTR>(k) < entries->GetSize()
               ? static_cast<const OptimizeInput*>(entries->GetAt(static_cast<INT_PTR>(k)))->value
               : 0.0;
  };
  CCanvas::OptimizeProgress* p = m_pContext->canvas->GetOptimizeProgress();
  if (!bResumed) {
    CSingleLock hold(&m_pContext->progressLock, TRUE);
    delete[] p->values;
    p->k = static_cast<int32_t>(count);
    p->values = count ? new double[count] : nullptr;
    for (size_t k = 0; k < count; ++k) {
      p->values[k] = 0;
      if (!(*quick.ranges)[k].named) {
        quick.P[k] = kNone;
        continue;
      }
      quick.P[k] = entryValue(k);
      quick.T.Indexes[k] = quick.B.Indexes[k] = static_cast<int32_t>(k);
      quick.T.Values[k] = quick.B.Values[k] = quick.P[k];
      p->values[k] = quick.P[k];
    }
    return;
  }

  {
    CSingleLock hold(&m_pContext->progressLock, TRUE);
    for (size_t k = 0; k < count; ++k) {
      if (!(*quick.ranges)[k].named) {
        quick.P[k] = kNone;
        continue;
      }
      // The saved best values win over the formula's own entry; the entry is the fallback for a
      // position the saved array does not cover.
      const double best = p->values && static_cast<int32_t>(k) < p->k ? p->values[k] : entryValue(k);
      quick.T.Indexes[k] = quick.B.Indexes[k] = static_cast<int32_t>(k);
      quick.T.Values[k] = quick.B.Values[k] = best;
    }
  }
  // The rows written before the state was saved.
  {
    OptimizeResultHeader header;
    CPtrArray rows;
    try {
      CSimOptFileMan::LoadOptimizeResult(m_hCanvasWnd, header, rows);
      for (INT_PTR i = 0; i < rows.GetSize(); ++i) {
        std::unique_ptr<OptResultRow> row(RowFromFile(*static_cast<const OptimizeResultRow*>(rows[i])));
        bool found = false;
        const size_t at = FindInResultSet(*row, &found);
        // A duplicate row is not released, so the unique_ptr deletes it at the end of the pass.
        if (!found) m_ResultSet.insert(m_ResultSet.begin() + static_cast<std::ptrdiff_t>(at), row.release());
      }
    } catch (CException* e) {
      e->Delete();
      FreeResultSet();
    } catch (const std::bad_alloc&) {
      FreeResultSet();
    }
    // Reached after a failed load as well, since neither handler rethrows.
    CSimOptFileMan::FreeOptimizeRows(rows);
  }
  int summaries = 0;
  const OptResultRow* latest = nullptr;
  for (const OptResultRow* row : m_ResultSet) {
    if (row->RowKind != 2) continue;
    ++summaries;
    // The summary with the highest round index holds the values the interrupted round started
    // from. With summaries for rounds 0 and 1, the values of round 1 are what round 2 has to be
    // compared with.
    if (latest == nullptr || row->RoundIndex > latest->RoundIndex) latest = row;
  }
  {
    CSingleLock hold(&m_pContext->progressLock, TRUE);
    // Without restored rows nothing counts as done: values skipped then would be lost.
    p->c2 = static_cast<int32_t>(m_ResultSet.size()) - summaries;
    // The round's best back-test ran before the save: its report is the summary's.
    if (p->p3 != kNone) {
      // Back-test rows are stored with kind 1 while the summary row has kind 2, so the lookup
      // needs a copy with the kind changed.
      OptResultRow probe = quick.B;
      probe.RowKind = 1;
      bool found = false;
      const size_t at = FindInResultSet(probe, &found);
      if (found) std::memcpy(quick.B.report, m_ResultSet[at]->report, sizeof quick.B.report);
    }
  }
  for (size_t k = 0; k < count; ++k) {
    if (!(*quick.ranges)[k].named) continue;
    // Without a summary no round was completed, and the comparison starts from the formula's own
    // values.
    quick.P[k] = latest && k < latest->Values.size() ? latest->Values[k] : entryValue(k);
  }
}

CExecuteLang* CSimOptCalcThread::RunQuickBacktest(_FORMULA_BASICINFO* pFormula, std::vector<_I_PARAMETER>& inputs) {
  try {
    return RunPrivateBacktest(pFormula, inputs);
  } catch (CException*) {
    // Passed on unchanged; without this handler the catch-all below would replace it with the
    // general exception.
    throw;
  } catch (...) {
    legacykit::AfxThrowGeneralTivException(0, "");
  }
  return nullptr;
}

// Takes over both the row and the engine: on return *ppEngine is null, and the row belongs to the
// result set or has been deleted. Returns 1 when the result took part in the choice of the overall
// best, otherwise 0.
int CSimOptCalcThread::InsertQuickResult(_FORMULA_BASICINFO* pFormula, CExecuteLang** ppEngine, OptResultRow* pRow) {
  bool found = false;
  {
    CSingleLock hold(&m_ResultSetLock, TRUE);
    const size_t at = FindInResultSet(*pRow, &found);
    if (!found) m_ResultSet.insert(m_ResultSet.begin() + static_cast<std::ptrdiff_t>(at), pRow);
  }
  if (found) {  // met before: dropped with its engine
    ShowParamValues(*pRow);
    delete *ppEngine;
    *ppEngine = nullptr;
    delete pRow;
    return 0;
  }
  const double profit = pRow->NetProfit();
  const double trades = pRow->Trades();
  CCanvas* canvas = m_pContext->canvas;
  const bool minimumText = profit < m_dMinimum;
  if (minimumText) m_dMinimum = profit;
  bool maximumText = false, best = false;
  int result = 0;
  if (trades > 0 || m_nCounted.load() == 1) {
    result = 1;
    if (profit > m_dMaximum) {
      m_dMaximum = profit;
      best = maximumText = true;
    } else if (m_dMaximum == 0 && m_dTradesOfBest == 0) {
      m_dMaximum = profit;
      best = true;
    }
  }
  if (best) {
    CExecuteLang* held = canvas->GetOptimizeEngine();
    canvas->SetOptimizeEngine(*ppEngine);  // none when it went to the round's best
    // The canvas already points to the new engine here, so it never holds a deleted one. The
    // comparison keeps an engine that is set again from being freed.
    if (held != *ppEngine) delete held;
    *ppEngine = nullptr;
    KeepBest(pFormula, *pRow);
  }
  PostExtremes(nullptr);  // the values are told input by input (CommitQuickValue)
  delete *ppEngine;
  *ppEngine = nullptr;
  KeepResultTexts(maximumText, minimumText, profit);
  ++m_nDone;
  ShowResultTexts(maximumText, minimumText);
  ShowParamValues(*pRow);
  return result;
}

void CSimOptCalcThread::InsertRoundSummary(const OptResultRow& summary) {
  CSingleLock hold(&m_ResultSetLock, TRUE);
  bool found = false;
  const size_t at = FindInResultSet(summary, &found);
  // The set gets its own copy, because the caller goes on changing its row in the next round.
  if (!found) m_ResultSet.insert(m_ResultSet.begin() + static_cast<std::ptrdiff_t>(at), new OptResultRow(summary));
}

// In sequence order, under m_BestEngineLock.
void CSimOptCalcThread::CommitQuickValue(Quick& quick, size_t nRange, int nValue, OptResultRow* pRow,
                                         CExecuteLang* pEngine) {
  const OptParamRange& range = (*quick.ranges)[nRange];
  const size_t d = static_cast<size_t>(range.inputIndex);
  const double value = range.Value(nValue);
  CCanvas::OptimizeProgress* p = m_pContext->canvas->GetOptimizeProgress();
  {
    CString text;
    text.Format("%d/%d(%d/%d)", m_nRoundCounter.load(), m_nRounds, m_nCounted.load(),
                static_cast<int>(m_nTotal.load()));
    ShowText(IDC_OPT_PROGRESS_TEXT, text);
    ShowBar(m_nCounted.load());
  }
  if (pEngine == nullptr) {  // no row, not counted
    delete pRow;
    return;
  }
  const double profit = pRow->NetProfit();
  const double trades = pRow->Trades();
  // A result without trades is normally passed over. It is considered when a round best exists
  // without an engine, as after a resume, where the figures were restored but the back-test itself
  // was not.
  if (trades > 0 || (quick.roundBestProfit != kNone && quick.E == nullptr)) {
    // The strict comparison leaves a tie with the earlier value: if 3 and 7 both earn 1500, 3
    // stays. This is why values must arrive in sequence order. A round best of zero profit and no
    // trades is replaced regardless of profit.
    if (profit > quick.roundBestProfit || (quick.roundBestProfit == 0 && quick.roundBestTrades == 0)) {
      quick.roundBestProfit = profit;
      quick.roundBestTrades = trades;
      delete quick.E;
      quick.E = pEngine;
      // From here the round owns the engine, and InsertQuickResult receives null instead of a
      // second pointer to the same object.
      pEngine = nullptr;
      if (d < quick.B.Values.size()) quick.B.Values[d] = value;
      std::memcpy(quick.B.report, pRow->report, sizeof quick.B.report);
      CSingleLock hold(&m_pContext->progressLock, TRUE);
      p->p3 = profit;
      p->p5 = trades;
      // Kept in the progress record so that PrepareQuickRows can continue from this value after a
      // resume.
      if (p->values && static_cast<int32_t>(d) < p->k) p->values[d] = value;
    }
  }
  if (d < pRow->Values.size()) pRow->Values[d] = value;
  InsertQuickResult(quick.formula, &pEngine, pRow);
  const int counted = ++m_nCounted;
  CSingleLock hold(&m_pContext->progressLock, TRUE);
  p->c2 = counted;
}

void CSimOptCalcThread::SweepQuickParam(Quick& quick, size_t nRange) {
  const OptParamRange& swept = (*quick.ranges)[nRange];
  const int n = static_cast<int>(swept.Count());
  if (n < 1) return;
  // Read once before the workers start, because the counter moves while values are bookkept. A
  // value's place in the whole run is base + i: with base 10 and 13 done, values 0 to 2 are
  // skipped and value 3 is the first to run.
  const int base = m_nCounted.load();
  int done = 0;
  {
    CSingleLock hold(&m_pContext->progressLock, TRUE);
    done = m_pContext->canvas->GetOptimizeProgress()->c2;
  }
  CCanvas::OptimizeProgress* p = m_pContext->canvas->GetOptimizeProgress();
  QuickSweep sweep;
  sweep.slots.resize(static_cast<size_t>(n));
  int ran = 0;
  // Under m_BestEngineLock: the finished values that are next in sequence.
  auto drain = [&] {
    // If value 2 finishes first, nothing happens; value 0 then commits itself, and value 1 commits
    // both itself and value 2.
    while (sweep.next < sweep.slots.size() && sweep.slots[sweep.next].ready) {
      const size_t i = sweep.next++;
      QuickSweep::Slot& slot = sweep.slots[i];
      if (slot.skipped) {
        ++m_nCounted;
        CSingleLock hold(&m_pContext->progressLock, TRUE);
        // OptimizeQuick cleared the round's best at the start of the round, so a skipped value
        // brings back the saved figures for the values after it to beat.
        quick.roundBestProfit = p->p3;
        quick.roundBestTrades = p->p5;
        continue;
      }
      ++ran;
      CExecuteLang* engine = slot.engine;
      // CommitQuickValue takes the engine over; left in the slot, it would be deleted again by
      // ~QuickSweep.
      slot.engine = nullptr;
      CommitQuickValue(quick, nRange, static_cast<int>(i), slot.row.release(), engine);
    }
  };
  platform::ParallelFor(n, [&](int i) {
    QuickSweep::Slot& slot = sweep.slots[static_cast<size_t>(i)];
    if (base + i < done) {  // done before the state was saved
      CSingleLock hold(&m_BestEngineLock, TRUE);
      slot.skipped = true;
      slot.ready = true;
      drain();
      return;
    }
    std::unique_ptr<OptResultRow> row;
    CExecuteLang* engine = nullptr;
    try {
      // Each value works on its own copy, since the workers share the original, which is changed
      // only between sweeps.
      std::vector<_I_PARAMETER> inputs = *quick.inputs;
      const double value = swept.Value(i);
      const size_t at = static_cast<size_t>(swept.inputIndex);
      if (at < inputs.size()) inputs[at].value = ValueText(value);
      engine = RunQuickBacktest(quick.formula, inputs);
      if (engine) {
        // Copied without a lock: bookkeeping changes B during a sweep, but T only changes after
        // it.
        row.reset(new OptResultRow(quick.T));
        row->RowKind = 1;
        if (STRATEGY_REPORT* report = engine->GetStrategyReport()) std::memcpy(row->report, report, sizeof row->report);
      }
    } catch (...) {
      // The engine never reached the slot, so it is freed here. The slot's null engine makes
      // CommitQuickValue skip the value without counting it.
      delete engine;
      CSingleLock hold(&m_BestEngineLock, TRUE);
      slot.ready = true;  // the order goes on without it
      drain();
      throw;
    }
    {
      CSingleLock hold(&m_BestEngineLock, TRUE);
      slot.row = std::move(row);
      slot.engine = engine;
      slot.ready = true;
      drain();
    }
    ::Sleep(10);
  });
  // Skipped values come before the others in the sequence, so a last sweep that ran nothing means
  // the whole round was done before the save.
  quick.skipFlag = ran == 0 ? 1 : 0;
}

void CSimOptCalcThread::WriteQuickResult(_FORMULA_BASICINFO* pFormula) {
  WriteHeader(pFormula);
  CPtrArray rows;
  try {
    for (const OptResultRow* row : m_ResultSet) {
      auto* out = new OptimizeResultRow;
      // Added before it is filled, so that the handler below also frees a row whose filling fails.
      rows.Add(out);
      out->RoundIndex = row->RoundIndex;
      out->RowKind = row->RowKind;
      std::memcpy(out->report, row->report, sizeof out->report);
      out->SetPairCount(static_cast<int32_t>(row->Values.size()));
      for (size_t k = 0; k < row->Values.size(); ++k) {
        out->indexes[k] = row->Indexes[k];
        out->values[k] = row->Values[k];
      }
    }
    // The file rows are full copies, so the set can go before the write. A second call from the
    // handler finds it empty and does nothing.
    FreeResultSet();
    CSimOptFileMan::AppendOptimizeResults(m_hCanvasWnd, rows, TRUE);
  } catch (...) {
    CSimOptFileMan::FreeOptimizeRows(rows);
    FreeResultSet();
    throw;
  }
}

void CSimOptCalcThread::OptimizeQuick(_FORMULA_BASICINFO* pFormula, bool bResumed, std::vector<_I_PARAMETER>& inputs,
                                      const std::vector<OptParamRange>& ranges) {
  FreeResultSet();
  const size_t count = ranges.size();
  Quick quick;
  quick.formula = pFormula;
  quick.inputs = &inputs;
  quick.ranges = &ranges;
  quick.T.RowKind = 1;
  quick.B.RowKind = 2;
  for (OptResultRow* row : {&quick.T, &quick.B}) {
    row->Indexes.assign(count, -1);
    row->Values.assign(count, 0.0);
  }
  quick.P.assign(count, 0.0);
  CCanvas* canvas = m_pContext->canvas;
  try {
    PrepareQuickRows(quick, bResumed);
    for (int r = 0; r < m_nRounds && !m_bStopRequested; ++r) {
      const int round = ++m_nRoundCounter;
      {
        CSingleLock hold(&m_pContext->progressLock, TRUE);
        canvas->GetOptimizeProgress()->q2 = round;
      }
      quick.roundBestProfit = kNone;
      quick.roundBestTrades = 0;
      quick.T.RoundIndex = quick.B.RoundIndex = r;
      ShowProgress();
      for (size_t k = 0; k < count && !m_bStopRequested; ++k) {
        if (!ranges[k].named) break;  // the inputs end at the first free slot
        if (!ranges[k].Optimised()) continue;
        // Sets the inputs to the best values so far, so that the next sweep changes just its own
        // input.
        for (size_t j = 0; j < count; ++j)
          if (ranges[j].named) inputs[j].value = ValueText(quick.B.Values[j]);
        SweepQuickParam(quick, k);
        PausePoint();
        // Later sweeps of the round copy T into their rows. If this sweep moved its input from 10
        // to 12, their rows must show 12.
        quick.T.Values[k] = quick.B.Values[k];
      }
      // After a stop this leads to the loop condition and ends the loop. The unfinished round gets
      // no summary, but the rows found so far are still written.
      if (quick.skipFlag == 1 || m_bStopRequested) continue;
      // Nothing was there to optimise, so one ordinary back-test takes the place of the rounds.
      if (quick.E == nullptr && m_nTotal.load() == 0) {
        PlainBacktest(pFormula, inputs);
        break;
      }
      bool changed = false;
      for (size_t k = 0; k < count && quick.B.Indexes[k] != -1; ++k)
        if (quick.B.Values[k] != quick.P[k]) changed = true;
      if (!changed && quick.E == nullptr) break;
      // Comes before the break for an unchanged round, so that the final round has its summary too
      // when it produced a best back-test.
      InsertRoundSummary(quick.B);
      {
        CSingleLock hold(&m_BestEngineLock, TRUE);
        CExecuteLang* held = canvas->GetOptimizeEngine();
        canvas->SetOptimizeEngine(quick.E);
        if (held != quick.E) delete held;
        quick.E = nullptr;
      }
      if (!changed) break;
      // The next round is measured against what this one reached.
      for (size_t k = 0; k < count; ++k)
        if (quick.B.Indexes[k] != -1) quick.P[k] = quick.B.Values[k];
    }
  } catch (...) {
    FreeResultSet();
    throw;
  }
  WriteQuickResult(pFormula);
}
