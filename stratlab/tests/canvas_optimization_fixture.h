#pragma once
// The optimisation fixtures: a loaded canvas of the strategy chart whose data-file dialog and
// worker start can be scripted, strategies made from optimisation entries, waits on the run,
// and the optimiser runs' trade settings with the result file read back.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include "stratlab/graphs/optvalmanager.h"
#include "stratlab/graphs/simoptcalcprogstatuswnd.h"
#include "stratlab/graphs/simoptcalcthread.h"
#include "stratlab/graphs/simoptfileman.h"
#include "loaded_canvas_fixture.h"
#include "stratlab/objects/system.h"
#include "platform/detail/paths.h"
#include "platform/mmsystem.h"
#include "platform/parallel.h"

namespace canvas_optimization_test {

namespace fs = std::filesystem;

class OptimizationCanvas : public charttests::StrategyTestCanvas {
 public:
  bool failThread = false;
  std::string dataFileAnswer;  // the data-file dialog's choice
  CSimOptCalcThread* StartOptimizeThread() override {
    return failThread ? nullptr : charttests::StrategyTestCanvas::StartOptimizeThread();
  }
  INT_PTR RunFileDialog(CFileDialog& dialog) override {
    if (dataFileAnswer.empty()) return IDCANCEL;
    std::snprintf(dialog.m_ofn.lpstrFile, dialog.m_ofn.nMaxFile, "%s", dataFileAnswer.c_str());
    return IDOK;
  }
};

class OptimizationFrame : public charttests::StrategyTestFrame {
 protected:
  CCanvas* NewCanvasObject() override { return new OptimizationCanvas; }
};

// One optimisation entry: name, on flag, first, last and step.
struct EntrySpec {
  const char* name;
  int use;
  double first, last, step;
};

class CanvasOptimizationTest : public charttests::FormulaChartTest {
 protected:
  void SetUp() override {
    FormulaChartTest::SetUp();
    legacykit::TIV_AFX_DATA& data = legacykit::TIV_AFX_DATA::GetData();
    savedResources_ = data.hResourceDll;
    if (!data.hResourceDll) {
      const std::string library = fs::path(TIVCHART_PROGRAM).parent_path().string() + "/kitres.dll";
      data.hResourceDll = ::LoadLibrary(library.c_str());
    }
    frame_ = MakeFrame<OptimizationFrame>(CHARTMODE_SIMULATION);
    ASSERT_NE(frame_, nullptr);
    frame_->recording = false;
    canvas_ = static_cast<OptimizationCanvas*>(frame_->CreateCanvas(1, 0));
    ASSERT_NE(canvas_, nullptr);
    ASSERT_NE(canvas_->GetViewWndPointer(), nullptr);
    CHART_REQUEST_INFO& request = canvas_->GetChartPropertyP()->request;
    request.chartkind = 0;
    request.bongjugi_kind = 4;
    request.bongjugi = 1;
    request.bongcount = 60;
    ASSERT_TRUE(canvas_->ChangeMainCode("cu2701"));
    for (int i = 0; i < 10 && !host_.pending.empty(); ++i) host_.Deliver();
    main_stock_ = canvas_->GetMainStock();
    ASSERT_NE(main_stock_, nullptr);
  }
  void TearDown() override {
    if (canvas_ && canvas_->HasSimOptCalc()) frame_->StopAllOptimization();
    if (CWnd* report = CStratlabChart::GetReportWindow(2)) report->DestroyWindow();
    FormulaChartTest::TearDown();
    legacykit::TIV_AFX_DATA::GetData().hResourceDll = savedResources_;
  }

  // A new strategy with one input per entry (its value the entry's first value).
  static _FORMULA_BASICINFO* Strategy(const char* lpszName, const std::vector<EntrySpec>& entries,
                                      const char* lpszBody = "Value1 = Close;") {
    auto* f = new _FORMULA_BASICINFO;
    f->name = lpszName;
    f->kind = KIND_STRATEGY;
    f->path = CString("C:\\F\\") + lpszName + ".qst";
    CFormulaManager manager;
    manager.LoadNewFormula(f);
    f->kind = KIND_STRATEGY;
    auto* block = static_cast<STRATEGY*>(f->data);
    if (!block->inputs) block->inputs = new CPtrArray;
    if (!block->optimizeInputs) block->optimizeInputs = new CPtrArray;
    for (const EntrySpec& e : entries) {
      auto* input = new FormulaInput;
      input->name = e.name;
      input->value.Format("%g", e.first);
      block->inputs->Add(input);
      auto* entry = new OptimizeInput;
      entry->name = e.name;
      entry->use = e.use;
      entry->value = e.first;
      entry->start = e.first;
      entry->end = e.last;
      entry->step = e.step;
      block->optimizeInputs->Add(entry);
    }
    // A body that compiles: the applied result runs it.
    CString text;
    for (const EntrySpec& e : entries) {
      CString item;
      item.Format("%s%s(%g)", text.IsEmpty() ? "Inputs: " : ", ", e.name, e.first);
      text += item;
    }
    text += text.IsEmpty() ? CString(lpszBody) : ";\r\n" + CString(lpszBody);
    CFormulaManager::SecurityTempSet(text, 1);
    CFormulaManager::GetFormulaBody(f)->text = text;
    return f;
  }
  // A run that lasts until it is stopped, in sweeps of kEndlessSweep back-tests (a stop ends
  // the sweep under way).
  static constexpr int kEndlessSweep = 40;
  static _FORMULA_BASICINFO* EndlessStrategy(const char* lpszName) {
    return Strategy(lpszName, {{"P", 1, 1, 500, 1}, {"Q", 1, 1, 500, 1}, {"R", 1, 1, kEndlessSweep, 1}});
  }
  // The waits' ceiling, only for a run that never gets there (a stopped run still ends its
  // sweep under way, seconds under ThreadSanitizer).
  static constexpr auto kRunCeiling = std::chrono::minutes(10);

  // Pumps messages until the test holds, looking after each message (the workers' texts keep
  // the queue busy) and sleeping until the next one when there is none (at most 10 ms, for what
  // the workers change without a message); false at the ceiling.
  template <class Test>
  bool PumpUntil(Test test) {
    const auto ceiling = std::chrono::steady_clock::now() + kRunCeiling;
    while (!test()) {
      if (std::chrono::steady_clock::now() > ceiling) return false;
      MSG msg;
      if (::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
        ::TranslateMessage(&msg);
        ::DispatchMessage(&msg);
        continue;
      }
      ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
    return true;
  }
  // Until the run has counted a back-test; false when it ended first.
  bool WaitForFirstResult() {
    return PumpUntil([&] { return !canvas_->HasSimOptCalc() || canvas_->GetOptimizeWorker()->GetDoneCount() > 0; }) &&
           canvas_->HasSimOptCalc();
  }
  // Until a paused run's worker waits at its pause point.
  bool WaitForHeld() {
    return PumpUntil([&] { return canvas_->GetOptimizeWorker()->GetRunContext()->held.load(); });
  }
  int Start(_FORMULA_BASICINFO* pFormula) {
    CPtrArray list;
    list.Add(pFormula);
    const int started = canvas_->StartOptimization(&list);
    EXPECT_EQ(list.GetSize(), 0) << "the set takes the formulas over";
    return started;
  }
  // Until the run has ended.
  bool WaitForEnd() {
    return PumpUntil([&] { return !canvas_->HasSimOptCalc(); });
  }
  std::vector<CSystem*> Simulations() {
    std::vector<CSystem*> found;
    CObList* list = main_stock_->GetFormulaChartObjectList();
    for (POSITION pos = list->GetHeadPosition(); pos;) {
      auto* system = dynamic_cast<CSystem*>(list->GetNext(pos));
      if (system && system->GetObjectKind() == CHART_OBJECT_SIMULATION) found.push_back(system);
    }
    return found;
  }
  static std::string InputValue(CSystem* pSystem, int nIndex) {
    CPtrArray* inputs = CFormulaManager::GetFormulaInputs(pSystem->GetSelectFormula());
    if (!inputs || nIndex >= inputs->GetSize()) return "";
    return static_cast<FormulaInput*>(inputs->GetAt(nIndex))->value.GetString();
  }

  OptimizationFrame* frame_ = nullptr;
  OptimizationCanvas* canvas_ = nullptr;
  CStock* main_stock_ = nullptr;
  HINSTANCE savedResources_ = nullptr;
};

// The optimiser's runs on the canvas: the counts, the full grid of a moving-average cross on
// the test host's bars on one and on four threads, the best rule, the size limit and a stop.
class OptimiserRunTest : public CanvasOptimizationTest {
 protected:
  void SetUp() override {
    CanvasOptimizationTest::SetUp();
    SYSTRADE_SETUP setup;
    CSysTradeSettingFile::SetDefaultSysTradeInfo(&setup);
    *canvas_->GetOptimizeTradeInfo() = setup.Trade;  // the run's trade settings
    canvas_->GetOptimizeTradeInfo()->TradeDirection = 2;
  }
  void TearDown() override {
    platform::SetParallelTeamSize(0);
    CSimOptFileMan::DeleteResultFiles(canvas_);
    CanvasOptimizationTest::TearDown();
  }
  static constexpr char kCross[] =
      "Value1 = MA(Close, Fast);\r\nValue2 = MA(Close, Slow);\r\n"
      "If CrossUp(Value1, Value2) Then Buy(\"B\", AtMarket);\r\n"
      "If CrossDown(Value1, Value2) Then Sell(\"S\", AtMarket);";
  std::string FileBytes() {
    std::ifstream in(platform::ResolvePath(CSimOptFileMan::GetResultFilePath(canvas_->GetSafeHwnd())),
                     std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // The rows of the result file, as the optimiser keeps them.
  std::vector<OptResultRow> FileRows() {
    OptimizeResultHeader header;
    CPtrArray rows;
    std::vector<OptResultRow> out;
    if (!CSimOptFileMan::LoadOptimizeResult(canvas_->GetSafeHwnd(), header, rows)) return out;
    for (INT_PTR i = 0; i < rows.GetSize(); ++i) {
      const auto* r = static_cast<const OptimizeResultRow*>(rows[i]);
      OptResultRow row;
      row.RoundIndex = r->RoundIndex;
      row.RowKind = r->RowKind;
      std::memcpy(row.report, r->report, sizeof row.report);
      row.Indexes.assign(r->indexes, r->indexes + r->n);
      row.Values.assign(r->values, r->values + r->n);
      out.push_back(row);
    }
    CSimOptFileMan::FreeOptimizeRows(rows);
    return out;
  }
  // The best of rows taken in the order they ran, by the run's rule.
  static size_t BestOf(const std::vector<OptResultRow>& rows) {
    double maximum = -2147483648.0, trades = 0;
    size_t best = 0;
    for (size_t i = 0; i < rows.size(); ++i) {
      const double profit = rows[i].NetProfit(), t = rows[i].Trades();
      const double previous = maximum;
      if (profit > maximum || (previous == 0 && trades == 0 && t != 0)) {
        maximum = profit;
        trades = t;
        best = i;
      }
    }
    return best;
  }
  struct GridRun {
    std::string bytes;
    std::vector<OptResultRow> rows;
    std::string fast, slow;
  };
  GridRun RunCrossGrid(int nTeam) {
    platform::SetParallelTeamSize(nTeam);
    GridRun run;
    EXPECT_EQ(Start(Strategy("Cross", {{"Fast", 1, 1, 5, 1}, {"Slow", 1, 10, 22, 2}}, kCross)), 1);
    EXPECT_TRUE(WaitForEnd());
    run.bytes = FileBytes();
    run.rows = FileRows();
    const std::vector<CSystem*> simulations = Simulations();
    if (simulations.size() == 1) {
      run.fast = InputValue(simulations[0], 0);
      run.slow = InputValue(simulations[0], 1);
    }
    return run;
  }
};

}  // namespace canvas_optimization_test
