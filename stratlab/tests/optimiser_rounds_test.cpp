// One input at a time over rounds: the rows, round summaries, counts and best of a run on the
// moving-average cross, checked against the same rounds worked out from the full grid of its
// results; the same file on one and on four threads; the edge cases of the rounds; and a run
// paused, saved and resumed from its parked result file.
#include <gtest/gtest.h>

#include <map>

#include "canvas_optimization_fixture.h"

namespace canvas_optimization_test {

class OptimiserRoundsTest : public OptimiserRunTest {
 protected:
  // A strategy of mode 1 whose inputs start at the values given (the entries' first values
  // without them).
  static _FORMULA_BASICINFO* Quick(const char* lpszName, const std::vector<EntrySpec>& entries, int nRounds,
                                   const char* lpszBody = kCross, const std::vector<double>& start = {}) {
    _FORMULA_BASICINFO* f = Strategy(lpszName, entries, lpszBody);
    OptimizeKind* kind = CFormulaManager::GetOptimizeKind(f);
    kind->method = 1;
    kind->value = nRounds;
    CPtrArray* items = CFormulaManager::GetOptimizeInputs(f);
    CPtrArray* inputs = CFormulaManager::GetFormulaInputs(f);
    for (size_t k = 0; k < start.size(); ++k) {
      static_cast<OptimizeInput*>(items->GetAt(static_cast<INT_PTR>(k)))->value = start[k];
      static_cast<FormulaInput*>(inputs->GetAt(static_cast<INT_PTR>(k)))->value.Format("%g", start[k]);
    }
    return f;
  }
  // Profit and trades of every combination, from a full grid over the same ranges.
  std::map<std::vector<double>, OptResultRow> Grid(const std::vector<EntrySpec>& entries) {
    std::map<std::vector<double>, OptResultRow> grid;
    EXPECT_EQ(Start(Strategy("Cross", entries, kCross)), 1);
    EXPECT_TRUE(WaitForEnd());
    for (const OptResultRow& row : FileRows()) grid[row.Values] = row;
    return grid;
  }
  // The rounds worked out by hand from the grid: the rows in value order, the back-tests
  // counted and the best values.
  struct Expected {
    std::vector<OptResultRow> rows;
    int counted = 0;
    int rounds = 0;
    std::vector<double> best;
  };
  static Expected Rounds(const std::map<std::vector<double>, OptResultRow>& grid,
                         const std::vector<EntrySpec>& entries, int nRounds, std::vector<double> P) {
    Expected out;
    std::vector<double> B = P;
    std::map<std::pair<std::vector<double>, int>, OptResultRow> set;
    double maximum = -2147483648.0, tradesOfBest = 0;
    for (int r = 0; r < nRounds; ++r) {
      ++out.rounds;
      std::vector<double> T = B;
      double roundBest = -2147483648.0, roundTrades = 0;
      bool E = false;
      OptResultRow summary;
      for (size_t k = 0; k < entries.size(); ++k) {
        if (entries[k].first == entries[k].last) continue;
        for (double v = entries[k].first; v <= entries[k].last + 1e-9; v += entries[k].step) {
          std::vector<double> values = T;
          values[k] = v;
          OptResultRow row = grid.at(values);
          row.RoundIndex = r;
          const double profit = row.NetProfit(), trades = row.Trades();
          if ((trades > 0 || (roundBest != -2147483648.0 && !E)) &&
              (profit > roundBest || (roundBest == 0 && roundTrades == 0))) {
            roundBest = profit;
            roundTrades = trades;
            E = true;
            B[k] = v;
            std::memcpy(summary.report, row.report, sizeof summary.report);
          }
          if (set.emplace(std::make_pair(values, 1), row).second && (trades > 0 || out.counted == 1)) {
            if (profit > maximum || (maximum == 0 && tradesOfBest == 0)) {
              maximum = profit;
              tradesOfBest = trades;
              out.best = values;
            }
          }
          ++out.counted;
        }
        T[k] = B[k];
      }
      const bool changed = B != P;
      if (changed || E) {
        summary.RoundIndex = r;
        summary.RowKind = 2;
        summary.Values = B;
        summary.Indexes = std::vector<int32_t>(B.size());
        for (size_t k = 0; k < B.size(); ++k) summary.Indexes[k] = static_cast<int32_t>(k);
        set.emplace(std::make_pair(B, 2), summary);
      }
      if (!changed) break;
      P = B;
    }
    for (auto& [key, row] : set) out.rows.push_back(row);
    return out;
  }
  static void ExpectSameRows(const std::vector<OptResultRow>& rows, const std::vector<OptResultRow>& expected) {
    ASSERT_EQ(rows.size(), expected.size());
    for (size_t i = 0; i < rows.size(); ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(rows[i].Values, expected[i].Values);
      EXPECT_EQ(rows[i].RowKind, expected[i].RowKind);
      EXPECT_EQ(rows[i].RoundIndex, expected[i].RoundIndex);
      EXPECT_EQ(std::memcmp(rows[i].report, expected[i].report, sizeof rows[i].report), 0);
    }
  }
  std::vector<std::string> AppliedInputs() {
    const std::vector<CSystem*> simulations = Simulations();
    if (simulations.size() != 1) return {};
    return {InputValue(simulations[0], 0), InputValue(simulations[0], 1)};
  }
  static std::vector<std::string> Texts(const std::vector<double>& values) {
    std::vector<std::string> out;
    for (double v : values) {
      CString text;
      text.Format("%f", v);
      out.push_back(text.GetString());
    }
    return out;
  }
  int Counted() { return canvas_->GetOptimizeProgress()->c2; }
  static int Summaries(const std::vector<OptResultRow>& rows) {
    return static_cast<int>(std::count_if(rows.begin(), rows.end(), [](const OptResultRow& r) { return r.RowKind == 2; }));
  }
};

TEST_F(OptimiserRoundsTest, TheRoundsFollowTheirBestValuesAndGiveTheSameFileOnAnyThreadCount) {
  const std::vector<EntrySpec> entries = {{"Fast", 1, 1, 5, 1}, {"Slow", 1, 10, 22, 2}};  // 5 and 7 values
  const std::map<std::vector<double>, OptResultRow> results = Grid(entries);
  ASSERT_EQ(results.size(), 35u);
  struct Case {
    const char* what;
    std::vector<double> start;
    int rounds;
    int roundsRun;  // on these bars
    int summaries;
  };
  const std::vector<Case> cases = {
      {"2 rounds that both change something: 24 back-tests", {1, 10}, 2, 2, 2},
      {"3 rounds, the second changes nothing: its summary is the first's", {5, 22}, 3, 2, 1},
      {"3 rounds, the third changes nothing", {1, 10}, 3, 3, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Expected expected = Rounds(results, entries, c.rounds, c.start);
    std::string bytes[2];
    for (int team : {1, 4}) {
      SCOPED_TRACE(team);
      platform::SetParallelTeamSize(team);
      ASSERT_EQ(Start(Quick("Cross", entries, c.rounds, kCross, c.start)), 1);
      ASSERT_TRUE(WaitForEnd());
      const std::vector<OptResultRow> rows = FileRows();
      ExpectSameRows(rows, expected.rows);
      EXPECT_EQ(Counted(), expected.counted) << "every back-test counted, a combination met again too";
      EXPECT_LT(rows.size() - Summaries(rows), static_cast<size_t>(expected.counted)) << "but stored once";
      EXPECT_EQ(AppliedInputs(), Texts(expected.best));
      bytes[team == 1 ? 0 : 1] = FileBytes();
    }
    ASSERT_GT(bytes[0].size(), 46u);
    EXPECT_TRUE(bytes[0].substr(46) == bytes[1].substr(46)) << "the same file but for the creation time";
    EXPECT_EQ(expected.rounds, c.roundsRun);
    EXPECT_EQ(expected.counted, 12 * c.roundsRun) << "5 + 7 a round";
    EXPECT_EQ(Summaries(expected.rows), c.summaries);
  }
}

TEST_F(OptimiserRoundsTest, TheEdgesOfTheRounds) {
  struct Case {
    const char* what;
    std::vector<EntrySpec> entries;
    int rounds;
    const char* body;
    size_t rows;
    int counted;
    size_t simulations;
  };
  const std::vector<Case> cases = {
      {"rounds = 0: the header only", {{"Fast", 1, 1, 5, 1}, {"Slow", 0, 20, 20, 0}}, 0, kCross, 0, 0, 0},
      {"a maximum below the minimum: a plain back-test", {{"Fast", 1, 5, 4.5, 1}, {"Slow", 0, 20, 20, 0}}, 2, kCross, 0,
       0, 1},
      {"a body that does not compile: no row, not counted", {{"Fast", 1, 1, 3, 1}}, 2, "Value1 = (Close;", 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<CSystem*> before = Simulations();
    ASSERT_EQ(Start(Quick("Edge", c.entries, c.rounds, c.body)), 1);
    ASSERT_TRUE(WaitForEnd());
    EXPECT_FALSE(FileBytes().empty()) << "the header";
    EXPECT_EQ(FileRows().size(), c.rows);
    EXPECT_EQ(Counted(), c.counted);
    if (c.simulations) EXPECT_EQ(Simulations().size(), c.simulations);
    else EXPECT_EQ(Simulations(), before) << "nothing to apply";
  }
}

// In a resumed run the strategy after the resumed one starts from its own entries' values,
// with a new header and nothing skipped; the resumed one without saved rows skips nothing.
TEST_F(OptimiserRoundsTest, ALaterStrategyOfAResumedRunStartsFromItsOwnEntries) {
  const std::vector<EntrySpec> entries = {{"Fast", 1, 1, 5, 1}, {"Slow", 1, 10, 22, 2}};
  ASSERT_EQ(Start(Quick("Second", entries, 2, kCross, {5, 22})), 1);
  ASSERT_TRUE(WaitForEnd());
  const std::string alone = FileBytes();
  const std::vector<std::string> best = AppliedInputs();

  CSimOptFileMan::DeleteResultFiles(canvas_);
  CCanvas::OptimizeProgress& p = *canvas_->GetOptimizeProgress();
  p.continueFlag = 1;
  p.s1.Empty();
  p.s2 = "First";
  p.s3 = "First|";
  p.q1 = 1;
  p.q3 = 2;
  p.c1 = 0;
  p.c2 = 100;  // the resumed strategy's rows are gone
  delete[] p.values;
  p.k = 2;
  p.values = new double[2]{2, 12};
  p.p3 = -2147483648.0;
  CPtrArray list;
  list.Add(Quick("First", entries, 2, kCross, {1, 10}));
  list.Add(Quick("Second", entries, 2, kCross, {5, 22}));
  ASSERT_EQ(canvas_->StartOptimization(&list), 1);
  ASSERT_TRUE(WaitForEnd());
  EXPECT_EQ(Counted(), 24) << "nothing skipped";
  const std::string resumed = FileBytes();
  ASSERT_EQ(resumed.size(), alone.size());
  EXPECT_TRUE(resumed.substr(46) == alone.substr(46)) << "the second strategy's file as when it runs alone";
  EXPECT_EQ(AppliedInputs(), best);
}

// A run held after the first round's second sweep, its state saved, stopped and started
// again from that state ends with the file and the best of a run never held.
TEST_F(OptimiserRoundsTest, ASavedRunResumesFromItsParkedResultFile) {
  platform::SetParallelTeamSize(1);
  const std::vector<EntrySpec> entries = {{"Fast", 1, 1, 5, 1}, {"Slow", 1, 10, 22, 2}};
  ASSERT_EQ(Start(Quick("Cross", entries, 3)), 1);
  ASSERT_TRUE(WaitForEnd());
  const std::string whole = FileBytes();
  const std::vector<std::string> best = AppliedInputs();
  ASSERT_FALSE(best.empty());

  const fs::path folder = fs::temp_directory_path() / ("rounds-" + std::to_string(::getpid()));
  fs::create_directories(folder);
  canvas_->GetOptimizeProgress()->c2 = 0;  // the count of the last run
  ASSERT_EQ(Start(Quick("Cross", entries, 3)), 1);
  OptRunContext* context = canvas_->GetOptimizeWorker()->GetRunContext();
  // The worker takes its snapshot on this thread, so it cannot pass a pause point yet.
  context->Pause();  // held after the first sweep
  ASSERT_TRUE(WaitForHeld());
  EXPECT_EQ(Counted(), 5);
  {
    // Each back-test records its count under this lock, so holding it keeps the worker
    // from the next pause point until it is paused again.
    CSingleLock lock(&context->progressLock, TRUE);
    context->Resume();
    const auto deadline = std::chrono::steady_clock::now() + kRunCeiling;
    while (context->held && std::chrono::steady_clock::now() < deadline) ::Sleep(0);
    ASSERT_FALSE(context->held);
    context->Pause();  // the next pause point: after the second sweep, 12 back-tests
  }
  ASSERT_TRUE(WaitForHeld());
  EXPECT_EQ(Counted(), 12);
  // What the progress form does on a confirmed save.
  canvas_->dataFileAnswer = (folder / "Rounds.ssd").string();
  ASSERT_FALSE(canvas_->SaveSimulationDataAs(1).IsEmpty());
  CCanvas::OptimizeProgress saved;
  std::vector<double> values;
  _FORMULA_BASICINFO main;
  {
    CSingleLock lock(&context->progressLock, TRUE);
    const CCanvas::OptimizeProgress& p = *canvas_->GetOptimizeProgress();
    saved.continueFlag = p.continueFlag;
    saved.p1 = p.p1;
    saved.p2 = p.p2;
    saved.p3 = p.p3;
    saved.p4 = p.p4;
    saved.p5 = p.p5;
    saved.q1 = p.q1;
    saved.q2 = p.q2;
    saved.q3 = p.q3;
    saved.c1 = p.c1;
    saved.c2 = p.c2;
    saved.s1 = p.s1;
    saved.s2 = p.s2;
    saved.s3 = p.s3;
    values.assign(p.values, p.values + p.k);
    ASSERT_TRUE(CFormulaManager::CopyFormulaPointer(&main, canvas_->GetOptimizeMainFormula()));
  }
  canvas_->SetOptimizeSavePending(1);
  canvas_->GetOptimizeWorker()->RequestStop();
  context->Resume();
  ASSERT_TRUE(WaitForEnd());
  const std::string parked = platform::ResolvePath(CSimOptFileMan::GetParkingTablePath("Rounds"));
  ASSERT_TRUE(fs::exists(parked)) << "parked at the end of the run";
  {
    std::ifstream in(parked, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(bytes, FileBytes()) << "the file the run wrote at its end, not the header alone";
  }
  const size_t parkedRows = FileRows().size();
  EXPECT_GE(parkedRows, 10u) << "the rows of both sweeps";

  // The state as opening the data file restores it.
  CCanvas::OptimizeProgress& p = *canvas_->GetOptimizeProgress();
  p.continueFlag = saved.continueFlag;
  p.p1 = saved.p1;
  p.p2 = saved.p2;
  p.p3 = saved.p3;
  p.p4 = saved.p4;
  p.p5 = saved.p5;
  p.q1 = saved.q1;
  p.q2 = saved.q2;
  p.q3 = saved.q3;
  p.c1 = saved.c1;
  p.c2 = saved.c2;
  p.s1 = saved.s1;
  p.s2 = saved.s2;
  p.s3 = saved.s3;
  delete[] p.values;
  p.k = static_cast<int32_t>(values.size());
  p.values = new double[values.size()];
  std::copy(values.begin(), values.end(), p.values);
  CFormulaManager::CopyFormulaPointer(canvas_->GetOptimizeMainFormula(), &main);
  CFormulaManager::DeleteFormulaPointer(&main, FALSE);
  ASSERT_NE(canvas_->MoveSimulationTable(0), 0);
  ASSERT_EQ(Start(Quick("Cross", entries, 3)), 1);
  ASSERT_TRUE(WaitForEnd());
  for (const std::string& t : main_.texts) ADD_FAILURE() << "no error box expected: " << t;
  const std::string resumed = FileBytes();
  ASSERT_EQ(resumed.size(), whole.size());
  EXPECT_TRUE(resumed.substr(46) == whole.substr(46)) << "the file of a run never held";
  EXPECT_EQ(AppliedInputs(), best);
  std::error_code ignored;
  fs::remove_all(folder, ignored);
  fs::remove_all(fs::path(parked).parent_path(), ignored);
}

}  // namespace canvas_optimization_test
