// Optimisation runs of a loaded canvas: starting while a run's window is up, the frame's
// stop-all and the chart interface's forced exit, the end sound, the best result applied as
// the main series' one simulation, a worker that cannot start, and the result table parked
// with a chart's data and restored.
#include <gtest/gtest.h>

#include "canvas_optimization_fixture.h"
#include "formulacore/backtest.h"
#include "formulaui/execution.h"
#include "formulaui/manager.h"
#include "own_working_folder.h"
#include "stratengine/bases.h"
#include "stratlab/objects/stock.h"
#include "stratlab/shell/syntheticchart.h"
#include "stratlab/shell/systemchart.h"

namespace canvas_optimization_test {


TEST_F(CanvasOptimizationTest, StartingWhileTheProgressWindowIsUpOnlyRaisesIt) {
  // The endless strategy spans 500 x 500 x 40 = 10,000,000 combinations, below the size limit, so
  // the run is accepted and still going when the second start arrives.
  ASSERT_EQ(Start(EndlessStrategy("First")), 1);
  ASSERT_TRUE(canvas_->HasSimOptCalc());
  CSimOptCalcProgStatusWnd* window = canvas_->GetOptimizeProgressWnd();
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(window->GetSafeHwnd());
  EXPECT_EQ(window->GetOptContext(), canvas_->GetOptimizeWorker());
  CRect rect;
  window->GetWindowRect(&rect);
  EXPECT_EQ(rect.Size(), CSize(285, 200)) << "the size of string 61051";
  // The window is hidden so that being visible afterwards proves that the second start raised it.
  window->ShowWindow(SW_HIDE);

  CPtrArray second;
  second.Add(Strategy("Second", {{"X", 1, 1, 3, 1}}));
  // The answer is 1 although no second run begins. The array is passed directly because the Start
  // helper expects the set to be taken over, which does not happen here.
  EXPECT_EQ(canvas_->StartOptimization(&second), 1);
  EXPECT_EQ(canvas_->GetOptimizeProgressWnd(), window);
  EXPECT_TRUE(window->IsWindowVisible());
  ASSERT_EQ(second.GetSize(), 1) << "the given array stays the caller's";
  ASSERT_EQ(canvas_->GetOptimizationFormulas()->GetSize(), 1);
  EXPECT_STREQ(static_cast<_FORMULA_BASICINFO*>(canvas_->GetOptimizationFormulas()->GetAt(0))->name, "First");
  // The refused formula still belongs to the test, which made it on the heap, so it is freed here.
  CFormulaManager::DeleteFormulaPointer(static_cast<_FORMULA_BASICINFO*>(second[0]), TRUE);
}

TEST_F(CanvasOptimizationTest, TheFramesStopAllEndsTheRunWithoutApplyingAResult) {
  ASSERT_EQ(Start(EndlessStrategy("Endless")), 1);
  ASSERT_TRUE(canvas_->HasSimOptCalc());
  // At least one back-test must have been counted, or there would be no best result that the stop
  // could wrongly apply. StopOptimization differs here: it ends the run and still applies the
  // best.
  ASSERT_TRUE(WaitForFirstResult());  // under way
  frame_->StopAllOptimization();
  EXPECT_FALSE(canvas_->HasSimOptCalc());
  EXPECT_EQ(canvas_->GetOptimizeStopRequest(), 0);
  EXPECT_TRUE(Simulations().empty());
  EXPECT_EQ(canvas_->GetOptimizeProgressWnd(), nullptr);
  EXPECT_EQ(canvas_->GetOptimizationFormulas()->GetSize(), 0);
  EXPECT_EQ(canvas_->GetOptimizeMainFormula()->data, nullptr) << "the stopped run's best went with the set";
  EXPECT_GT(canvas_->GetOptimizeProgress()->c2, 0) << "the run had begun";
}

// The chart interface's forced exit, as a closing simulation screen calls it: the runs of its
// own view end before it returns, with no result applied; another frame's run goes on.
TEST_F(CanvasOptimizationTest, TheInterfacesForcedExitEndsTheRunsOfItsViewBeforeItReturns) {
  _FORMULA_BASICINFO* strategy = EndlessStrategy("Closing");  // the cipher's tables lie here
  OwnWorkingFolder folder;  // the closing chart saves its column state
  CSystemChart::SetGetMainFrame(parent_.GetSafeHwnd());
  CSystemChart chart;
  // A call before Create has to be harmless, since a closing screen may not have a chart yet. The
  // same call is made once more at the end, when no run of this view is left.
  chart.SetForceSimulationExit();  // without a chart: nothing
  chart.SetDLLUsageType(legacykit::TIV_AFX_DATA::GetData().nLibraryUsage);
  chart.SetAxisMode(0);
  ASSERT_EQ(chart.Create(parent_.GetSafeHwnd(), &host_, CRect(0, 0, 1000, 700), CHARTMODE_SIMULATION, 0), 1);
  chart.SetModuleState(nullptr);
  ASSERT_EQ(chart.SetCodeInfo("cu2701", 0, 0), 1);
  for (int i = 0; i < 10 && !host_.pending.empty(); ++i) host_.Deliver();
  CCanvas* closing = chart.GetSyntheticChart()->GetChartView()->GetActiveCanvas();
  ASSERT_NE(closing, nullptr);
  CStock* series = closing->GetMainStock();
  ASSERT_NE(series, nullptr);
  int close = 5, enable = 5;
  EXPECT_EQ(chart.GetCloseChart(close, enable), 0) << "nothing runs yet";

  CPtrArray set;
  set.Add(strategy);
  // This starts on the new chart's canvas, so the Start helper, which is tied to the fixture's
  // canvas, cannot be used. The run on the fixture's frame is added to show that the forced exit
  // stays within its own view.
  ASSERT_EQ(closing->StartOptimization(&set), 1);
  ASSERT_EQ(Start(EndlessStrategy("Other")), 1);  // the fixture's own frame
  ASSERT_TRUE(PumpUntil([&] { return !closing->HasSimOptCalc() || closing->GetOptimizeWorker()->GetDoneCount() > 0; }));
  // The wait above also ends if the run finished by itself. This check rules that out, so the exit
  // below has something to stop.
  ASSERT_TRUE(closing->HasSimOptCalc()) << "under way";
  EXPECT_EQ(chart.GetCloseChart(close, enable), 1);
  EXPECT_EQ(chart.GetResponseWaitMode(), 2);

  chart.SetForceSimulationExit();
  // No message is pumped between the call and this check. A stop that merely asked the worker to
  // end, and finished later through the queue, would fail here.
  EXPECT_FALSE(closing->HasSimOptCalc()) << "ended before the call returned";
  EXPECT_EQ(closing->GetOptimizeProgressWnd(), nullptr);
  EXPECT_EQ(closing->GetOptimizationFormulas()->GetSize(), 0);
  EXPECT_EQ(closing->GetOptimizeStopRequest(), 0);
  int simulations = 0;
  CObList* objects = series->GetFormulaChartObjectList();
  for (POSITION pos = objects->GetHeadPosition(); pos;) {
    auto* system = dynamic_cast<CSystem*>(objects->GetNext(pos));
    simulations += system && system->GetObjectKind() == CHART_OBJECT_SIMULATION;
  }
  EXPECT_EQ(simulations, 0) << "a stopped run applies no result";
  EXPECT_EQ(chart.GetCloseChart(close, enable), 0);
  EXPECT_EQ(chart.GetResponseWaitMode(), 0);
  // This run is left going on purpose; the fixture's TearDown stops it.
  EXPECT_TRUE(canvas_->HasSimOptCalc()) << "another frame's run is not the chart's";
  chart.SetForceSimulationExit();  // nothing left to stop
  chart.DestroyWnd();
}

TEST_F(CanvasOptimizationTest, TheEndSoundPlaysOnlyWhenItsFileIsThere) {
  int plays = 0;
  // The output callbacks replace real sound, and the first counts the plays in a local variable by
  // reference. They must be taken out again before the test returns, which the last line does.
  platform::SetSoundOutput({[&](const platform::WaveSound&, bool) {
                              ++plays;
                              return true;
                            },
                            [] {}, [] { return false; }});
  // A short 8-bit mono wave.
  std::string wave = "RIFF____WAVEfmt ";
  // Numbers go into a wave file with the low byte first: 8000, which is 0x1F40, is written as 40
  // 1F 00 00.
  auto put32 = [&wave](uint32_t v) { for (int i = 0; i < 4; ++i) wave += static_cast<char>(v >> (8 * i)); };
  auto put16 = [&wave](uint16_t v) { for (int i = 0; i < 2; ++i) wave += static_cast<char>(v >> (8 * i)); };
  // The format block is 16 bytes long and holds, in this order, PCM, one channel, 8000 samples and
  // 8000 bytes a second, 1 byte per frame and 8 bits per sample. The order of the calls is the
  // file layout.
  put32(16);
  put16(1);
  put16(1);
  put32(8000);
  put32(8000);
  put16(1);
  put16(8);
  wave += "data";
  put32(80);
  // In unsigned 8-bit samples 0x80 is the middle level, so these 80 bytes are 10 ms of silence.
  wave += std::string(80, static_cast<char>(0x80));
  // The RIFF size leaves out the tag and the size field itself. The file has 16 + 20 + 8 + 80 =
  // 124 bytes, so 116 replaces the four underscores at offset 4.
  const uint32_t riff = static_cast<uint32_t>(wave.size() - 8);
  for (int i = 0; i < 4; ++i) wave[4 + i] = static_cast<char>(riff >> (8 * i));
  const std::string sound = platform::ResolvePath(".\\SimEnd.wav");

  // The round without the file has to come first, because the file written in the second round
  // stays until the cleanup below.
  for (bool present : {false, true}) {
    SCOPED_TRACE(present);
    if (present) std::ofstream(sound, std::ios::binary) << wave;
    plays = 0;
    ASSERT_EQ(Start(Strategy("Short", {{"N", 1, 1, 3, 1}})), 1);
    ASSERT_TRUE(WaitForEnd());
    EXPECT_EQ(plays, present ? 1 : 0);
  }
  std::error_code ignored;
  fs::remove(sound, ignored);
  platform::SetSoundOutput({});
}

TEST_F(CanvasOptimizationTest, TheBestResultBecomesTheMainSeriesOnlySimulation) {
  // The second round starts with the first round's simulation still on the chart. A count of 1
  // then shows that a new result replaces the old simulation and is not added beside it.
  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE(run);
    // The default body places no orders, so the five results tie at profit 0 and no trades. Slow
    // is switched off and adds no combinations.
    ASSERT_EQ(Start(Strategy("Cross", {{"Fast", 1, 1, 9, 2}, {"Slow", 0, 20, 20, 0}})), 1);
    ASSERT_TRUE(WaitForEnd());
    const std::vector<CSystem*> simulations = Simulations();
    ASSERT_EQ(simulations.size(), 1u);
    EXPECT_STREQ(simulations[0]->GetName(), "Cross(1,20)") << "named with its input values";
    EXPECT_EQ(InputValue(simulations[0], 0), "1.000000") << "no trades: the first result stays the best";
    EXPECT_EQ(InputValue(simulations[0], 1), "20.000000") << "an input that is not optimised keeps its value";
    EXPECT_EQ(canvas_->GetOptimizeProgress()->c2, 5) << "1, 3, 5, 7, 9";
    ASSERT_EQ(canvas_->GetOptimizeProgress()->k, 2);
    EXPECT_EQ(canvas_->GetOptimizeProgress()->values, nullptr) << "the set is cleared";
    EXPECT_EQ(canvas_->GetOptimizedInput(), 1);
    EXPECT_EQ(canvas_->IsLoadingSimulation(), 1);
    EXPECT_EQ(canvas_->GetOptimizeProgressWnd(), nullptr);
    EXPECT_EQ(canvas_->GetOptimizationFormulas()->GetSize(), 0);
    EXPECT_EQ(canvas_->GetOptimizeMainFormula()->data, nullptr);
    EXPECT_NE(CStratlabChart::GetReportWindow(2), nullptr) << "notice 1091 opens the optimisation report";
  }
  // The engine's trade settings reach the process's optimisation-value store.
  _FORMULA_BASICINFO* formula = Strategy("Stored", {{"Len", 1, 2, 8, 3}});
  OptimizeKind* kind = CFormulaManager::GetOptimizeKind(formula);
  ASSERT_NE(kind, nullptr);
  kind->method = 1;
  kind->value = 3;
  EXPECT_EQ(canvas_->InsertOptimizeInfo("Stored", kind, CFormulaManager::GetOptimizeInputs(formula)), 1);
  // The entry was stored as Stored and is looked up as stored, so the store must find names
  // regardless of case.
  const _OPTINFO* item = COptValManager::GetStore().GetItem("stored");
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->kind[0], 1);
  EXPECT_EQ(item->kind[1], 3);
  ASSERT_NE(item->parameters, nullptr);
  ASSERT_EQ(item->parameters->GetSize(), 1);
  const auto* len = static_cast<const OptimizeInput*>(item->parameters->GetAt(0));
  EXPECT_EQ(std::string(len->name), "Len");
  EXPECT_EQ(len->use, 1);
  EXPECT_EQ(len->start, 2);
  EXPECT_EQ(len->end, 8);
  EXPECT_EQ(len->step, 3);
  // The store is shared by the whole process, so it is emptied to keep this entry out of other
  // tests.
  COptValManager::GetStore().DeleteAllItem();
  CFormulaManager::DeleteFormulaPointer(formula, TRUE);
}

TEST_F(CanvasOptimizationTest, AWorkerThatCannotStartAnswersZeroAndKeepsTheSet) {
  canvas_->failThread = true;
  // The Start helper also checks that the array was emptied. The canvas therefore takes over the
  // formulas even when the worker fails, and the caller must not free them.
  EXPECT_EQ(Start(Strategy("Cross", {{"Fast", 1, 1, 9, 2}})), 0);
  EXPECT_FALSE(canvas_->HasSimOptCalc());
  EXPECT_EQ(canvas_->GetOptimizeProgressWnd(), nullptr);
  ASSERT_EQ(canvas_->GetOptimizationFormulas()->GetSize(), 1);
  EXPECT_STREQ(static_cast<_FORMULA_BASICINFO*>(canvas_->GetOptimizationFormulas()->GetAt(0))->name, "Cross");
  canvas_->failThread = false;
  ASSERT_EQ(Start(Strategy("Again", {{"Fast", 1, 1, 3, 1}})), 1) << "a later start replaces the set";
  ASSERT_TRUE(WaitForEnd());
  ASSERT_EQ(Simulations().size(), 1u);
  EXPECT_STREQ(Simulations()[0]->GetName(), "Again(1)");
}

TEST_F(CanvasOptimizationTest, TheResultTableIsParkedWithTheChartDataAndBroughtBack) {
  canvas_->dataFileAnswer = "/tmp/Run1.ssd";
  // The chosen file gives the canvas its title: /tmp/Run1.ssd becomes Run1. The parked table is
  // looked for under that title, so this step has to come before the moves.
  ASSERT_FALSE(canvas_->AskChartDataFile(1, 1).IsEmpty());
  ASSERT_EQ(std::string(canvas_->GetChartDataTitle()), "Run1");
  const std::string table = platform::ResolvePath(CSimOptFileMan::GetResultTablePath(canvas_));
  const std::string parked = platform::ResolvePath(CSimOptFileMan::GetParkingTablePath("Run1"));
  const std::string tempRoot = platform::ResolvePath(CSimOptFileMan::GetProgramFolder() + "Simulation-Temp");
  // Whether the folder existed before is noted so that the cleanup removes it only if this test
  // caused it to be made. The remove there takes an empty folder only, so other parked tables
  // survive.
  const bool hadTempRoot = fs::exists(tempRoot);
  ASSERT_FALSE(table.empty());
  fs::create_directories(fs::path(table).parent_path());
  std::ofstream(table, std::ios::binary) << "table of results";
  auto read = [](const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };

  // Argument 1 parks the table and 0 brings it back; a nonzero answer means success.
  EXPECT_NE(canvas_->MoveSimulationTable(1), 0);
  EXPECT_EQ(read(parked), "table of results");
  EXPECT_TRUE(fs::exists(table)) << "parking copies";
  EXPECT_NE(canvas_->MoveSimulationTable(1), 0) << "an earlier parked table is replaced";

  // The live table is overwritten so that the restore can be seen: had it done nothing, the file
  // would still read as the later run. The stray other.tmp shows whether the folder is cleared
  // first.
  std::ofstream(table, std::ios::binary) << "a later run";
  std::ofstream(fs::path(table).parent_path() / "other.tmp") << "x";
  EXPECT_NE(canvas_->MoveSimulationTable(0), 0);
  EXPECT_EQ(read(table), "table of results");
  EXPECT_FALSE(fs::exists(fs::path(table).parent_path() / "other.tmp")) << "the result folder starts empty";
  EXPECT_TRUE(fs::is_empty(fs::path(parked).parent_path())) << "the table moved out";
  EXPECT_EQ(canvas_->MoveSimulationTable(0), 0) << "nothing parked";

  std::error_code ignored;
  fs::remove_all(fs::path(parked).parent_path(), ignored);
  if (!hadTempRoot) fs::remove(tempRoot, ignored);
}

// A paused run saved in a simulation-data form comes back in another canvas: the set with its
// entries and the progress counters moved on, the parked table restored and the run started
// again; the file goes only then.
TEST_F(CanvasOptimizationTest, ASimulationDataFormCarriesThePausedRun) {
  // The process id in the name keeps test processes running side by side out of each other's
  // folder.
  const fs::path folder = fs::temp_directory_path() / ("simdata-" + std::to_string(::getpid()));
  fs::create_directories(folder);
  // A signal: its file is read back as it was saved (a strategy merges its signals anew).
  auto* formula = new _FORMULA_BASICINFO;
  formula->name = "Sweep";
  formula->kind = KIND_SIGNAL;
  formula->path = (folder / "Sweep.qsi").string().c_str();
  CFormulaManager manager;
  manager.LoadNewFormula(formula);
  formula->kind = KIND_SIGNAL;
  auto* block = static_cast<SIGNAL*>(formula->data);
  if (!block->inputs) block->inputs = new CPtrArray;
  if (!block->optimizeInputs) block->optimizeInputs = new CPtrArray;
  // Three entries of 1 to 500 make 125,000,000 combinations. That stays below the limit of
  // 200,000,000, so the run is accepted, and it is far too long to end during the test.
  for (const char* name : {"A", "B", "C"}) {
    auto* input = new FormulaInput;
    input->name = name;
    input->value = "1";
    block->inputs->Add(input);
    auto* entry = new OptimizeInput;
    entry->name = name;
    entry->use = 1;
    entry->value = entry->start = 1;
    entry->end = 500;
    entry->step = 1;
    block->optimizeInputs->Add(entry);
  }
  CFormulaManager::GetFormulaHeader(formula)->verified = 1;
  ASSERT_EQ(manager.SaveFormula(formula), 0);
  ASSERT_EQ(Start(formula), 1);
  ASSERT_TRUE(canvas_->HasSimOptCalc());
  canvas_->GetOptimizeWorker()->GetRunContext()->state = 1;  // the progress dialog's pause
  const std::string table = platform::ResolvePath(CSimOptFileMan::GetResultTablePath(canvas_));
  fs::create_directories(fs::path(table).parent_path());
  // This text replaces whatever the run has written so far, so the table is easy to recognise
  // after it has been parked and restored.
  std::ofstream(table, std::ios::binary) << "rows so far";
  int c1 = 0, c2 = 0;
  {
    CSingleLock lock(&canvas_->GetOptimizeWorker()->GetRunContext()->progressLock, TRUE);  // the worker counts on
    c1 = canvas_->GetOptimizeProgress()->c1;
    c2 = canvas_->GetOptimizeProgress()->c2;
  }

  const std::string path = (folder / "Run2.ssd").string();
  canvas_->dataFileAnswer = path;
  ASSERT_EQ(std::string(canvas_->SaveSimulationDataAs(1)), path);
  EXPECT_EQ(canvas_->GetOptimizeProgress()->continueFlag, 1);
  // The run is stopped after its state was saved and before the table is parked. The form on disk
  // and the parked table together are what the next opening needs.
  frame_->StopAllOptimization();
  ASSERT_NE(canvas_->MoveSimulationTable(1), 0);
  // Opening the form successfully deletes it, so a copy is kept for the attempt without a parked
  // table at the end.
  fs::copy_file(path, folder / "copy.ssd");

  // The canvas opens the file again (its window keeps the view the run needs).
  ASSERT_FALSE(canvas_->HasSimOptCalc());
  OptimizationCanvas* other = canvas_;
  other->dataFileAnswer = path;
  other->OpenSimulationData();
  ASSERT_TRUE(other->HasSimOptCalc()) << "the run starts again";
  // The restarted run is paused again so that it moves on as little as possible while the set and
  // the counters are checked.
  other->GetOptimizeWorker()->GetRunContext()->state = 1;
  EXPECT_FALSE(fs::exists(path)) << "its state lives in the canvas now";
  CPtrArray* set = other->GetOptimizationFormulas();
  ASSERT_EQ(set->GetSize(), 1);
  auto* restored = static_cast<_FORMULA_BASICINFO*>((*set)[0]);
  EXPECT_EQ(restored->name, "Sweep");
  CPtrArray* entries = CStructManager::GetFormulaOptimizeArr(restored);
  ASSERT_TRUE(entries && entries->GetSize() == 3);
  for (INT_PTR i = 0; i < 3; ++i) {
    const auto* e = static_cast<const OptimizeInput*>((*entries)[i]);
    EXPECT_EQ(e->use, 1);
    EXPECT_EQ(e->start, 1);
    EXPECT_EQ(e->end, 500);
    EXPECT_EQ(e->step, 1);
  }
  {
    CSingleLock lock(&other->GetOptimizeWorker()->GetRunContext()->progressLock, TRUE);
    EXPECT_EQ(other->GetOptimizeProgress()->c1, c1 + 1);
    // The second counter is compared with at least, because the worker may count on between the
    // sample, the save and the pause. The first counter must be exactly one ahead.
    EXPECT_GE(other->GetOptimizeProgress()->c2, c2 + 1) << "counted on from the stored count";
    EXPECT_EQ(other->GetOptimizeProgress()->continueFlag, 1);
  }
  std::ifstream in(platform::ResolvePath(CSimOptFileMan::GetResultTablePath(other)), std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "rows so far");
  frame_->StopAllOptimization();

  // Without a parked table the set cannot go on: nothing runs and the file stays.
  OptimizationCanvas* third = canvas_;
  // The first opening moved the table out of Run2's parking place, and the test parked nothing for
  // this copy. The opening therefore has no table to restore and must leave the form file alone.
  third->dataFileAnswer = (folder / "copy.ssd").string();
  third->OpenSimulationData();
  EXPECT_FALSE(third->HasSimOptCalc());
  EXPECT_TRUE(fs::exists(folder / "copy.ssd"));

  CSimOptFileMan::DeleteResultFiles(canvas_);
  std::error_code ignored;
  fs::remove_all(folder, ignored);
  fs::remove_all(fs::path(platform::ResolvePath(CSimOptFileMan::GetParkingTablePath("Run2"))).parent_path(), ignored);
}



TEST_F(OptimiserRunTest, TheCountsOfRangesAndGrids) {
  struct Case {
    const char* what;
    std::vector<EntrySpec> entries;
    int64_t backtests;  // mode 0
    int64_t capacity;   // -1: refused with 8011
    std::vector<double> firstValues;
  };
  // A range counts its first value and each full step that fits: 1 to 10 by 4 gives 1, 5 and 9, as
  // 13 is too far. Grid counts multiply, so 20,000 x 10,000 reaches 200,000,000 and is refused,
  // while 199,999,999 is still accepted. A step of 0 counts as one back-test but has no grid.
  const std::vector<Case> cases = {
      {"1..10 step 3", {{"A", 1, 1, 10, 3}}, 4, 4, {1, 4, 7, 10}},
      {"1..10 step 4", {{"A", 1, 1, 10, 4}}, 3, 3, {1, 5, 9}},
      {"minimum = maximum is not optimised", {{"A", 1, 5, 5, 1}, {"B", 1, 1, 3, 1}}, 3, 3, {}},
      {"exactly 200,000,000", {{"A", 1, 1, 20000, 1}, {"B", 1, 1, 10000, 1}}, 200000000, -1, {}},
      {"199,999,999", {{"A", 1, 1, 199999999, 1}}, 199999999, 199999999, {}},
      {"step 0", {{"A", 1, 1, 10, 0}}, 1, -1, {}},
      {"not switched on", {{"A", 0, 1, 10, 1}}, 1, 1, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    _FORMULA_BASICINFO* f = Strategy("Count", c.entries);
    int anyOn = 0;
    EXPECT_EQ(CSimOptCalcThread::CountBacktests(f, 0, 0, &anyOn), c.backtests);
    const std::vector<OptParamRange> ranges = CSimOptCalcThread::BuildRanges(f);
    EXPECT_EQ(CSimOptCalcThread::GridCapacity(ranges), c.capacity);
    // Value(i) is the first value plus i steps, counted from 0: for 1 to 10 by 3, Value(2) is 7.
    // Cases that leave the list empty check the counts alone.
    for (size_t i = 0; i < c.firstValues.size(); ++i) EXPECT_EQ(ranges[0].Value(static_cast<int64_t>(i)), c.firstValues[i]);
    if (!c.firstValues.empty()) EXPECT_EQ(ranges[0].Count(), static_cast<int64_t>(c.firstValues.size()));
    CFormulaManager::DeleteFormulaPointer(f, TRUE);
  }
  // Mode 1 adds the counts and multiplies by the rounds.
  _FORMULA_BASICINFO* f = Strategy("Quick", {{"A", 1, 1, 10, 3}, {"B", 1, 1, 10, 4}, {"C", 1, 2, 2, 1}});
  // C runs from 2 to 2, is therefore not optimised and adds nothing to the sum, so the result is
  // 14. In a product it would have counted as 1.
  EXPECT_EQ(CSimOptCalcThread::CountBacktests(f, 1, 2, nullptr), (4 + 3) * 2);
  CFormulaManager::DeleteFormulaPointer(f, TRUE);
}

// A strategy applied on the simulation chart: its trade settings are the run's, as the back-tests
// and the result file's header take them (a run without them trades no contract).
TEST_F(OptimiserRunTest, AStrategyAppliedOnTheSimulationChartRunsWithItsTradeSettings) {
  *canvas_->GetOptimizeTradeInfo() = TRADE_INFO{};
  SYSTRADE_INFO given;
  given.Name = "Cross";
  CSysTradeSettingFile::SetDefaultSysTradeInfo(&given.Setup);
  // These values differ from the cleared settings set just before, so the byte comparisons below
  // cannot pass on a block that was left empty.
  given.Setup.Trade.FixedContracts = 3;
  given.Setup.Trade.TradeDirection = 2;
  given.Setup.Trade.EntryCommission = 1.5;
  given.Setup.Start = 1;
  given.Setup.SmsOn = 1;
  _FORMULA_BASICINFO formula;
  formula.name = "Cross";
  formula.kind = KIND_STRATEGY;
  formula.path = "C:\\F\\Cross.qst";
  // Applying a strategy on this chart starts an optimisation run by itself, which is why the test
  // waits for an end without calling Start.
  ASSERT_EQ(canvas_->ApplySystemWithInfo(nullptr, &formula, &given), 1);
  EXPECT_EQ(std::memcmp(canvas_->GetOptimizeTradeInfo(), &given.Setup.Trade, sizeof(TRADE_INFO)), 0);
  int32_t extra[7] = {};
  // The extra block is read as 32-bit numbers through a copy: index 0 holds Start and index 5
  // SmsOn.
  std::memcpy(extra, canvas_->GetOptimizeExtraInfo(), sizeof extra);
  EXPECT_EQ(extra[0], 1) << "the start rule";
  EXPECT_EQ(extra[5], 1) << "the SMS switch";
  EXPECT_EQ(canvas_->GetSimulationSetup()->Trade.FixedContracts, 3);
  EXPECT_EQ(canvas_->GetSimulationSetup()->AccountList, nullptr);
  ASSERT_TRUE(WaitForEnd());
  const std::string bytes = FileBytes();
  // The settings part begins at byte 114 and is 288 bytes long: the extra block sits 224 bytes
  // into it, at 338, and its 64 bytes end at 402. The size is checked first because the
  // comparisons read the raw buffer.
  ASSERT_GE(bytes.size(), 114u + 288u);
  EXPECT_EQ(std::memcmp(bytes.data() + 114, &given.Setup.Trade, sizeof(TRADE_INFO)), 0) << "the header's settings block";
  EXPECT_EQ(std::memcmp(bytes.data() + 114 + 224, canvas_->GetOptimizeExtraInfo(), 64), 0);
}

TEST_F(OptimiserRunTest, AGridWritesEveryRowInOrderAndTheSameOnOneAndFourThreads) {
  const GridRun one = RunCrossGrid(1);
  const GridRun four = RunCrossGrid(4);
  const GridRun three = RunCrossGrid(3);
  // The creation time lies in bytes 42 to 45 and differs between runs, so comparisons start at 46.
  // The equal-size and leading-byte checks below cover the rest for four threads.
  EXPECT_TRUE(three.bytes.substr(46) == one.bytes.substr(46)) << "three threads too";
  ASSERT_EQ(one.rows.size(), 35u) << "5 x 7 combinations";
  // Slow changes fastest, so the row number is (Fast - 1) x 7 + (Slow - 10) / 2. Fast 2 with Slow
  // 14 is row 7 + 2 = 9. The rows must keep this order however many threads ran them.
  size_t index = 0;
  bool anyTrades = false;
  for (double fast = 1; fast <= 5; ++fast)
    for (double slow = 10; slow <= 22; slow += 2, ++index) {
      const OptResultRow& row = one.rows[index];
      EXPECT_EQ(row.RoundIndex, -1);
      EXPECT_EQ(row.RowKind, 1);
      ASSERT_EQ(row.Values.size(), 2u);
      EXPECT_EQ(row.Values[0], fast);
      EXPECT_EQ(row.Values[1], slow);
      EXPECT_EQ(row.Indexes, (std::vector<int32_t>{0, 1}));
      anyTrades = anyTrades || row.Trades() > 0;
    }
  EXPECT_TRUE(anyTrades) << "the strategy trades on the test bars";
  ASSERT_EQ(one.bytes.size(), four.bytes.size());
  ASSERT_GT(one.bytes.size(), 46u);
  EXPECT_EQ(one.bytes.substr(0, 42), four.bytes.substr(0, 42));
  EXPECT_TRUE(one.bytes.substr(46) == four.bytes.substr(46)) << "the same file but for the creation time";
  // The sorted rows are the order they ran in: the best follows from them.
  const OptResultRow& best = one.rows[BestOf(one.rows)];
  CString fast, slow;
  // The applied inputs are texts with six decimals, so a best Fast of 3 has to be written as
  // 3.000000 before the two can be compared.
  fast.Format("%f", best.Values[0]);
  slow.Format("%f", best.Values[1]);
  EXPECT_EQ(one.fast, fast.GetString());
  EXPECT_EQ(one.slow, slow.GetString());
  EXPECT_EQ(four.fast, one.fast);
  EXPECT_EQ(four.slow, one.slow);

  // The grid compiles the strategy once and its back-tests load the code: each row's report
  // is the one of a back-test that compiles the strategy alone, to the last bit.
  CStock* stock = canvas_->GetMainStock();
  ASSERT_NE(stock, nullptr);
  CArrayEx<DATA_OBJECT>* referenceBars[99];
  SysLangSeriesInfo* referenceInfos[99];
  for (int k = 0; k < 99; ++k) {
    referenceBars[k] = stock->GetReferenceStockData(k);
    referenceInfos[k] = stock->GetRefernceDataInfo(k);
  }
  SysLangResultInput id{};
  stock->SetTivLangResultInfo(&id, 1);
  _FORMULA_BASICINFO* formula = Strategy("Alone", {{"Fast", 1, 1, 5, 1}, {"Slow", 1, 10, 22, 2}}, kCross);
  for (const OptResultRow& row : one.rows) {
    SCOPED_TRACE(testing::Message() << row.Values[0] << " " << row.Values[1]);
    _FORMULA_BASICINFO copy;
    // Each back-test gets its own copy of the formula, so the values written into one copy's
    // inputs do not reach the next row.
    ASSERT_TRUE(CFormulaManager::CopyFormulaPointer(&copy, formula));
    _I_PARAMETER inputs[2];
    for (int k = 0; k < 2; ++k) {
      inputs[k].name = k == 0 ? "Fast" : "Slow";
      inputs[k].type = 1;
      inputs[k].value.Format("%g", row.Values[static_cast<size_t>(k)]);
      // The value is set in two places, the parameter array and the copy's own input list, so that
      // both describe the same combination. Keep them equal when changing this loop.
      static_cast<FormulaInput*>(CStructManager::GetExecuteFormulaInputPtr(&copy)->GetAt(k))->value = inputs[k].value;
    }
    OptBacktestInput in;
    in.trade = canvas_->GetOptimizeTradeInfo();
    in.inputCount = 2;
    in.inputs = inputs;
    in.formula = &copy;
    in.mainBars = stock->GetStockDynamicList();
    in.dailyBars = stock->GetRefDailyDataPoint();
    in.referenceBars = referenceBars;
    in.mainInfo = stock->GetSDataInfo();
    in.referenceInfos = referenceInfos;
    in.userId = id.userId;
    // The engine returned here belongs to the caller. Its report must be compared before the
    // delete below, as it is read through the engine.
    CExecuteLang* engine = CSimOptCalcLib::RunBacktest(in);
    ASSERT_NE(engine, nullptr);
    EXPECT_EQ(std::memcmp(engine->GetStrategyReport(), row.report, sizeof row.report), 0);
    delete engine;
    // The copy is a local variable and is passed with FALSE, whereas the formula made on the heap
    // is passed with TRUE after the loop.
    CFormulaManager::DeleteFormulaPointer(&copy, FALSE);
  }
  CFormulaManager::DeleteFormulaPointer(formula, TRUE);
}

TEST_F(OptimiserRunTest, TheBestRuleAndAFormulaThatDoesNotCompile) {
  // No trades until Fast reaches 3: the first result is the best until a result with trades
  // replaces a best of profit 0 and 0 trades, even when it lost.
  ASSERT_EQ(Start(Strategy("Late", {{"Fast", 1, 1, 4, 1}, {"Slow", 0, 20, 20, 0}},
                           "Value1 = MA(Close, Fast);\r\nValue2 = MA(Close, 10);\r\n"
                           "If Fast >= 3 And CrossUp(Value1, Value2) Then Buy(\"B\", AtMarket);\r\n"
                           "If Fast >= 3 And CrossDown(Value1, Value2) Then Sell(\"S\", AtMarket);")),
            1);
  ASSERT_TRUE(WaitForEnd());
  std::vector<OptResultRow> rows = FileRows();
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows[0].Trades(), 0);
  EXPECT_EQ(rows[0].NetProfit(), 0);
  // Row i belongs to Fast = i + 1, so row 2 is Fast 3. The first row sets the best profit to 0
  // with no trades, the second changes nothing, and the third replaces it because it has trades.
  // Fast 4 could take over only with a greater profit.
  ASSERT_GT(rows[2].Trades(), 0);
  ASSERT_EQ(Simulations().size(), 1u);
  EXPECT_EQ(InputValue(Simulations()[0], 0), "3.000000") << "the first result with trades";

  ASSERT_EQ(Start(Strategy("Broken", {{"N", 1, 1, 3, 1}}, "Value1 = (Close;")), 1);
  ASSERT_TRUE(WaitForEnd());
  rows = FileRows();
  ASSERT_EQ(rows.size(), 3u) << "each failed back-test is still a row";
  // A back-test whose strategy does not compile leaves its report zeroed, so such rows can be told
  // from results with trades while the row count still matches the grid.
  for (const OptResultRow& row : rows)
    EXPECT_TRUE(std::all_of(std::begin(row.report), std::end(row.report), [](unsigned char b) { return b == 0; }));
}

TEST_F(OptimiserRunTest, TooManyCombinationsAreRefusedAndNoEntriesGiveAPlainBacktest) {
  main_.texts.clear();
  main_.answer = IDOK;
  // The start still answers 1, because the refusal comes from the run itself: it shows one
  // message, writes the header and ends.
  ASSERT_EQ(Start(Strategy("Huge", {{"A", 1, 1, 20000, 1}, {"B", 1, 1, 10000, 1}})), 1);
  ASSERT_TRUE(WaitForEnd());
  ASSERT_EQ(main_.texts.size(), 1u);
  EXPECT_NE(main_.texts[0].find("2亿"), std::string::npos) << main_.texts[0];
  EXPECT_TRUE(FileRows().empty()) << "only the header";
  EXPECT_FALSE(FileBytes().empty());

  // The second set has an entry whose first value 10 lies above its last value 9.5, so it gives no
  // combination and is treated like a strategy without entries.
  for (const auto& entries : {std::vector<EntrySpec>{}, std::vector<EntrySpec>{{"A", 1, 10, 9.5, 1}}}) {
    SCOPED_TRACE(entries.size());
    ASSERT_EQ(Start(Strategy("Plain", entries)), 1);
    ASSERT_TRUE(WaitForEnd());
    EXPECT_FALSE(FileBytes().empty());
    EXPECT_TRUE(FileRows().empty()) << "a plain back-test writes the header only";
    EXPECT_EQ(Simulations().size(), 1u) << "and is applied";
  }
}

TEST_F(OptimiserRunTest, AStopEndsTheSweepAndWritesEveryRowOnce) {
  platform::SetParallelTeamSize(4);
  ASSERT_EQ(Start(EndlessStrategy("Endless")), 1);
  ASSERT_TRUE(WaitForFirstResult());
  canvas_->StopOptimization();
  ASSERT_TRUE(WaitForEnd());
  const std::vector<OptResultRow> rows = FileRows();
  ASSERT_FALSE(rows.empty());
  // R, the last entry, has 40 values and forms one sweep. A stop during the third sweep therefore
  // leaves 120 rows, not a number in between.
  EXPECT_EQ(rows.size() % kEndlessSweep, 0u) << "the sweep under way completed";
  // A strictly negative comparison of neighbours proves two things at once: the rows are in order,
  // and no combination was written twice by the four threads.
  for (size_t i = 1; i < rows.size(); ++i)
    EXPECT_LT(CSimOptCalcThread::CompareOptRows(rows[i - 1], rows[i]), 0) << "sorted and each once";
  EXPECT_EQ(Simulations().size(), 1u) << "a stopped run still applies its best";
}

// A run paused after its first sweep, its state saved in a simulation-data form and stopped
// goes on where it stopped when started again with that state: together the two runs wrote
// the rows of one whole run.
TEST_F(OptimiserRunTest, ASavedRunResumesWithoutRunningACombinationTwice) {
  platform::SetParallelTeamSize(4);
  // Three values of Fast times 40 of Slow give 120 rows in sweeps of 40. The pause and the stop
  // below therefore fall on a sweep border with 80 rows still to run.
  const std::vector<EntrySpec> entries = {{"Fast", 1, 1, 3, 1}, {"Slow", 1, 10, 49, 1}};
  ASSERT_EQ(Start(Strategy("Cross", entries, kCross)), 1);
  ASSERT_TRUE(WaitForEnd());
  const std::vector<OptResultRow> whole = FileRows();
  ASSERT_EQ(whole.size(), 120u);

  const fs::path folder = fs::temp_directory_path() / ("resume-" + std::to_string(::getpid()));
  fs::create_directories(folder);
  ASSERT_EQ(Start(Strategy("Cross", entries, kCross)), 1);
  // The pause is requested right after the start but takes effect at the end of a sweep, which
  // makes the count of 40 below exact. Waiting for the held state is needed before the count is
  // read.
  canvas_->GetOptimizeWorker()->GetRunContext()->Pause();  // held after the first sweep
  ASSERT_TRUE(WaitForHeld());
  ASSERT_EQ(canvas_->GetOptimizeWorker()->GetDoneCount(), 40);
  const std::string path = (folder / "Resume.ssd").string();
  canvas_->dataFileAnswer = path;
  ASSERT_EQ(std::string(canvas_->SaveSimulationDataAs(1)), path);
  // The progress is copied into a local record because the stop clears the run, and the test then
  // puts these fields back by hand. The lock keeps the worker from changing them halfway through
  // the copy.
  CCanvas::OptimizeProgress saved;
  {
    CSingleLock lock(&canvas_->GetOptimizeWorker()->GetRunContext()->progressLock, TRUE);
    const CCanvas::OptimizeProgress& p = *canvas_->GetOptimizeProgress();
    saved.continueFlag = p.continueFlag;
    saved.c1 = p.c1;
    saved.c2 = p.c2;
    saved.s1 = p.s1;
    saved.s2 = p.s2;
    saved.s3 = p.s3;
  }
  frame_->StopAllOptimization();
  EXPECT_EQ(FileRows().size(), 40u) << "the stopped strategy wrote its first sweep";
  // The state as opening the form restores it.
  CCanvas::OptimizeProgress& p = *canvas_->GetOptimizeProgress();
  ASSERT_EQ(saved.continueFlag, 1);
  EXPECT_EQ(saved.c2, 41) << "the form counts one ahead";
  p.continueFlag = 1;
  p.c1 = saved.c1;
  p.c2 = saved.c2;
  p.s1 = saved.s1;
  p.s2 = saved.s2;
  p.s3 = saved.s3;
  // The first run took over its formulas, so the set is built anew from the same entries. The
  // continue flag makes this start append to the 40 rows on file instead of beginning a new one.
  ASSERT_EQ(Start(Strategy("Cross", entries, kCross)), 1);
  ASSERT_TRUE(WaitForEnd());

  const std::vector<OptResultRow> rows = FileRows();
  for (const std::string& t : main_.texts) ADD_FAILURE() << "no error box expected: " << t;
  ASSERT_EQ(rows.size(), whole.size()) << "no combination ran twice or was left out";
  std::vector<OptResultRow> sorted = rows;
  // The resumed file holds the rows of two runs, one after the other, so they are sorted before
  // being compared with the whole run position by position. Equal sizes together with equal values
  // rule out repeats and gaps.
  std::stable_sort(sorted.begin(), sorted.end(), [](const OptResultRow& a, const OptResultRow& b) {
    return CSimOptCalcThread::CompareOptRows(a, b) < 0;
  });
  for (size_t i = 0; i < whole.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(sorted[i].Values, whole[i].Values);
    EXPECT_EQ(std::memcmp(sorted[i].report, whole[i].report, sizeof whole[i].report), 0);
  }
  std::error_code ignored;
  fs::remove_all(folder, ignored);
}

// An error in the second of three strategies (a resumed strategy whose result file is gone
// cannot append its rows): confirmed, the third runs; declined, the run gives up.
TEST_F(OptimiserRunTest, AnErrorInTheSecondOfThreeStrategiesAsksWhetherToGoOn) {
  for (int answer : {IDYES, IDNO}) {
    SCOPED_TRACE(answer);
    CSimOptFileMan::DeleteResultFiles(canvas_);
    CCanvas::OptimizeProgress& p = *canvas_->GetOptimizeProgress();
    p.continueFlag = 1;
    // Names in the finished list and in the full list each end with a bar, while the strategy in
    // progress is a bare name. First is skipped, Second is resumed and Third has not been started.
    p.s1 = "First|";  // finished before the state was saved
    p.s2 = "Second";  // in progress
    p.s3 = "First|Second|";
    p.c1 = p.c2 = 0;
    main_.texts.clear();
    main_.answers = {answer};
    // The simulations are remembered by pointer. In the second round this list holds the one
    // applied in the first, so an abandoned run must leave that very object in place.
    const std::vector<CSystem*> before = Simulations();
    CPtrArray list;
    list.Add(Strategy("First", {{"Fast", 1, 1, 3, 1}, {"Slow", 0, 20, 20, 0}}, kCross));
    list.Add(Strategy("Second", {{"Fast", 1, 1, 3, 1}, {"Slow", 0, 20, 20, 0}}, kCross));
    list.Add(Strategy("Third", {{"Fast", 1, 1, 4, 1}, {"Slow", 0, 20, 20, 0}}, kCross));
    ASSERT_EQ(canvas_->StartOptimization(&list), 1);
    ASSERT_TRUE(WaitForEnd());
    ASSERT_EQ(main_.texts.size(), 1u);
    EXPECT_NE(main_.texts[0].find("是否继续?"), std::string::npos) << "not the last strategy: asked to go on";
    if (answer == IDYES) {
      OptimizeResultHeader header;
      CPtrArray rows;
      ASSERT_TRUE(CSimOptFileMan::LoadOptimizeResult(canvas_->GetSafeHwnd(), header, rows));
      EXPECT_EQ(header.name, "Third");
      // Third has four values of Fast where the others have three, so four rows confirm, along
      // with the name in the header, whose results the file holds.
      EXPECT_EQ(rows.GetSize(), 4);
      CSimOptFileMan::FreeOptimizeRows(rows);
      EXPECT_EQ(Simulations().size(), 1u) << "the best is applied";
      EXPECT_NE(Simulations(), before);
    } else {
      // The result file was deleted at the start of the round, so an empty read means that no
      // later strategy created a new one.
      EXPECT_TRUE(FileBytes().empty()) << "the third strategy never ran";
      EXPECT_EQ(Simulations(), before) << "an abandoned run applies nothing";
    }
  }
}

}  // namespace canvas_optimization_test
