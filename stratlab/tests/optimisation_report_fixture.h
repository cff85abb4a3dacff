/*
 * Builds a simulation chart with one loaded canvas, puts a strategy with two optimised inputs on
 * it and writes result files that an optimisation report can open. SetUp prepares the canvas and a
 * first file of four rows; a test then opens the report through Open or through the chart frame,
 * and may write other rows. Result files belong to a canvas by its window handle, so they are
 * written and deleted while that canvas lives. The working folder, the resource library handle and
 * the store of optimisation values are shared by the process, and TearDown puts back or empties
 * them.
 */
#pragma once
// The optimisation report over a simulation chart whose canvas runs a strategy with the
// inputs Fast and Slow: the report with its dialogs, save and print answered by the test,
// and result files written for the canvas. Each case works in a folder of its own.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "formulacore/backtest.h"
#include "loaded_canvas_fixture.h"
#include "stratlab/graphs/optvalmanager.h"
#include "stratlab/graphs/simoptfileman.h"
#include "stratlab/objects/system.h"
#include "stratlab/reports/optimizedreportview.h"
#include "stratlab/reports/optimizedsimulationreport.h"
#include "stratlab/shell/systemchart.h"

namespace optimisation_report_fixture {

namespace fs = std::filesystem;

struct ResultSpec {
  int kind;
  double fast, slow, netProfit;
};

// The report with its dialogs, save and print answered by the test.
class AnsweredReport : public COptimizedSimulationReport {
 public:
  // Stands in for the column dialog; while it is unset the dialog counts as cancelled.
  std::function<BOOL()> columnDialog;
  CString savePath;
  std::vector<std::string> errors;
  std::vector<std::vector<std::string>> printed;  // text, document name, sub-title

 protected:
  BOOL RunColumnDialog() override { return columnDialog ? columnDialog() : FALSE; }
  CString AskSavePath() override { return savePath; }
  void ReportSaveError(const CString& strError) override { errors.emplace_back(strError.GetString()); }
  BOOL PrintReportText(const CString& strText, LPCSTR lpszDoc, LPCSTR lpszSub) override {
    printed.push_back({strText.GetString(), lpszDoc, lpszSub});
    return TRUE;
  }
};

// Records the flags of every refresh the window sends one page while it lives.
class UpdateRecorder {
 public:
  // The hook sees messages sent on this thread before the window gets them, but not posted ones.
  // The hook procedure is static, so current_ is set before the hook is installed, and one
  // recorder at a time can exist.
  explicit UpdateRecorder(HWND hPage) : page_(hPage) {
    current_ = this;
    hook_ = ::SetWindowsHookEx(WH_CALLWNDPROC, &UpdateRecorder::Proc, nullptr, ::GetCurrentThreadId());
  }
  ~UpdateRecorder() {
    ::UnhookWindowsHookEx(hook_);
    current_ = nullptr;
  }
  UpdateRecorder(const UpdateRecorder&) = delete;
  UpdateRecorder& operator=(const UpdateRecorder&) = delete;
  std::vector<LPARAM> flags;

 private:
  static LRESULT CALLBACK Proc(int code, WPARAM wParam, LPARAM lParam) {
    const auto* msg = reinterpret_cast<const CWPSTRUCT*>(lParam);
    UpdateRecorder* self = current_;
    // A negative code has to be passed on without being handled. Other messages and windows go
    // through unrecorded, so flags holds the refreshes of the one page in the order they were
    // sent.
    if (code >= 0 && self && msg->hwnd == self->page_ && msg->message == WM_TIV_OPTIMIZE_UPDATE)
      self->flags.push_back(msg->lParam);
    return ::CallNextHookEx(self ? self->hook_ : nullptr, code, wParam, lParam);
  }
  static inline UpdateRecorder* current_ = nullptr;
  HHOOK hook_;
  HWND page_;
};

class OptimisationWindowTest : public charttests::FormulaChartTest {
 protected:
  // The asserts end SetUp at the first failure, so TearDown has to cope with a report_ that is
  // still null and an empty canvases_.
  void SetUp() override {
    FormulaChartTest::SetUp();
    saved_ = fs::current_path();
    // The process id and the test name make the folder unique, also when tests run side by side.
    dir_ = fs::temp_directory_path() / ("optwindow_" + std::to_string(::getpid()) + "_" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir_);
    legacykit::TIV_AFX_DATA& data = legacykit::TIV_AFX_DATA::GetData();
    // Kept even when null, so that TearDown puts back exactly what was there; the library is
    // loaded only if none is set.
    savedResources_ = data.hResourceDll;
    if (!data.hResourceDll) {
      const std::string library = fs::path(TIVCHART_PROGRAM).parent_path().string() + "/kitres.dll";
      data.hResourceDll = ::LoadLibrary(library.c_str());
    }
    frame_ = MakeFrame<charttests::StrategyTestFrame>(CHARTMODE_SIMULATION);
    ASSERT_NE(frame_, nullptr);
    frame_->recording = false;
    canvas_ = LoadedCanvas();
    ASSERT_NE(canvas_, nullptr);
    _FORMULA_BASICINFO* strategy = Strategy("Cross");
    ASSERT_EQ(canvas_->ApplyOptimizeResult(strategy, nullptr, nullptr), 1);
    // The strategy object belongs to the test, which frees it once the canvas has applied it.
    CFormulaManager::DeleteFormulaPointer(strategy, TRUE);
    ASSERT_NE(canvas_->GetMainStock()->GetSystemChart(), nullptr);
    WriteResults(canvas_, "Cross", 1,
                 {{1, 1, 10, 5}, {1, 3, 10, -2}, {2, 3, 10, 7}, {1, 5, 20, 12}});
    fs::current_path(dir_);  // the grid's settings and OptGridSetup.dat stay in the test's folder
  }
  // The order matters: the report windows go first, the result files are deleted while the
  // canvases still exist, and only then does the base class take down the chart.
  void TearDown() override {
    if (report_ && report_->GetSafeHwnd()) report_->DestroyWindow();
    // A report opened by the frame's command is not in report_, so the chart's slot is checked as
    // well.
    if (CWnd* open = CStratlabChart::GetReportWindow(2)) open->DestroyWindow();
    for (CCanvas* canvas : canvases_) CSimOptFileMan::DeleteResultFiles(canvas);
    COptValManager::GetStore().DeleteAllItem();
    FormulaChartTest::TearDown();
    legacykit::TIV_AFX_DATA::GetData().hResourceDll = savedResources_;
    // The working folder is left before it is deleted, as a folder in use as the current one may
    // not be removable.
    fs::current_path(saved_);
    fs::remove_all(dir_);
  }
  charttests::StrategyTestCanvas* LoadedCanvas() {
    auto* canvas = static_cast<charttests::StrategyTestCanvas*>(frame_->CreateCanvas(1, 0));
    if (canvas == nullptr) return nullptr;
    // The period has to be set before ChangeMainCode, so that the data request carries it.
    CHART_REQUEST_INFO& request = canvas->GetChartPropertyP()->request;
    request.chartkind = 0;
    request.bongjugi_kind = 4;
    request.bongjugi = 1;
    request.bongcount = 60;
    if (!canvas->ChangeMainCode("cu2701")) return nullptr;
    // A delivery can queue a further request, so this repeats until none is pending, but ten times
    // at most so that a test cannot hang.
    for (int i = 0; i < 10 && !host_.pending.empty(); ++i) host_.Deliver();
    canvases_.push_back(canvas);
    return canvas;
  }
  // A strategy with the inputs Fast and Slow, both optimised.
  static _FORMULA_BASICINFO* Strategy(const char* lpszName) {
    auto* f = new _FORMULA_BASICINFO;
    f->name = lpszName;
    f->kind = KIND_STRATEGY;
    f->path = CString("C:\\F\\") + lpszName + ".qst";
    CFormulaManager manager;
    manager.LoadNewFormula(f);
    // Set again after the load, so that the kind agrees with the STRATEGY block that f->data is
    // cast to, whatever the load did to it.
    f->kind = KIND_STRATEGY;
    auto* block = static_cast<STRATEGY*>(f->data);
    // The lists are made only where the load left none, so existing ones are kept.
    if (!block->inputs) block->inputs = new CPtrArray;
    if (!block->optimizeInputs) block->optimizeInputs = new CPtrArray;
    for (const char* name : {"Fast", "Slow"}) {
      auto* input = new FormulaInput;
      input->name = name;
      input->value = "1";
      block->inputs->Add(input);
      auto* entry = new OptimizeInput;
      entry->name = name;
      entry->use = 1;
      entry->start = 1;
      entry->end = 20;
      entry->step = 1;
      block->optimizeInputs->Add(entry);
    }
    CString text = "Inputs: Fast(1), Slow(1);\r\nValue1 = Close;";
    CFormulaManager::SecurityTempSet(text, 1);
    CFormulaManager::GetFormulaBody(f)->text = text;
    return f;
  }
  // A result file of the canvas: the header's entries (name, flag), then per row its kind,
  // its parameter values (stored at positions 0, 1, ... unless positions are given) and its
  // net profit.
  struct Entry {
    // Without further values an entry gets the same range, 1 to 20 by 1, as the inputs in
    // Strategy.
    const char* name;
    int flag;
    double value = 1, minimum = 1, maximum = 20, step = 1;
  };
  struct Row {
    int kind;
    std::vector<double> values;
    double netProfit;
    std::vector<int> positions = {};
  };
  // Creating the result with its header comes first and the rows are appended to it, so each call
  // replaces the test's data by a complete set.
  static void WriteResultFile(CCanvas* pCanvas, const char* lpszName, int nMode, const std::vector<Entry>& entries,
                              const std::vector<Row>& rows) {
    OptimizeResultHeader header;
    header.name = lpszName;
    header.mode = nMode;
    for (const Entry& entry : entries) header.AddEntry(entry.name, entry.flag, entry.value, entry.minimum, entry.maximum, entry.step);
    CSimOptFileMan::CreateOptimizeResult(pCanvas->GetSafeHwnd(), header);
    CPtrArray results;
    for (const Row& spec : rows) {
      auto* row = new OptimizeResultRow;
      row->RowKind = spec.kind;
      STRATEGY_REPORT report{};
      report.AllTrades.NetProfit = spec.netProfit;
      // The gross figures follow from the net profit so that they add up to it: 5 gives a profit
      // of 5 and a loss of 0, -2 gives 0 and -2.
      report.AllTrades.GrossProfit = spec.netProfit > 0 ? spec.netProfit : 0;
      report.AllTrades.GrossLoss = spec.netProfit < 0 ? spec.netProfit : 0;
      report.AllTrades.TotalTrades = 4;
      report.AllTrades.MaxIDDrawDown = -3;
      std::memcpy(row->report, &report, sizeof report);
      // The number of pairs is set before the indexes and values are filled in, one pair for each
      // parameter value.
      row->SetPairCount(static_cast<int32_t>(spec.values.size()));
      for (size_t j = 0; j < spec.values.size(); ++j) {
        // Values beyond the given positions fall back to their own place: positions {3} with two
        // values store them at 3 and 1.
        row->indexes[j] = j < spec.positions.size() ? spec.positions[j] : static_cast<int32_t>(j);
        row->values[j] = spec.values[j];
      }
      results.Add(row);
    }
    CSimOptFileMan::AppendOptimizeResults(pCanvas->GetSafeHwnd(), results, TRUE);
  }
  static void WriteResults(CCanvas* pCanvas, const char* lpszName, int nMode, const std::vector<ResultSpec>& rows) {
    std::vector<Row> specs;
    for (const ResultSpec& spec : rows) specs.push_back({spec.kind, {spec.fast, spec.slow}, spec.netProfit});
    // These ranges fit the rows SetUp writes: Fast 1, 3, 5 and Slow 10, 20. Rows outside them need
    // WriteResultFile with entries of their own.
    WriteResultFile(pCanvas, lpszName, nMode, {{"Fast", 1, 1, 1, 5, 2}, {"Slow", 1, 10, 10, 20, 10}}, specs);
  }
  AnsweredReport* Open() {
    report_ = new AnsweredReport;
    // The report gets the address of report_ as its slot, so the fixture has to outlive the
    // window; TearDown destroys it if it is still open.
    if (!report_->CreatePopUpWnd(reinterpret_cast<COptimizedSimulationReport**>(&report_))) return nullptr;
    report_->ShowWindow(SW_SHOW);
    return report_;
  }
  COptimizedReportView* ResultView(COptimizedSimulationReport* window) {
    return dynamic_cast<COptimizedReportView*>(window->GetPage(COptimizedSimulationReport::kPageResults));
  }
  static std::vector<std::string> Column(COptimizedReportGrid& grid, int nCol) {
    std::vector<std::string> texts;
    for (LONG r = 0; r < grid.GetNumberRows(); ++r) texts.emplace_back(grid.QuickGetText(nCol, r));
    return texts;
  }
  static bool Visible(CWnd* window, int id) {
    CWnd* control = window->GetDlgItem(id);
    // Tests the control's own style bit. IsWindowVisible would also depend on the parents, so a
    // control on a hidden page would count as hidden.
    return control && (control->GetStyle() & WS_VISIBLE) != 0;
  }
  // The control's rectangle in client coordinates of the given window, so places can be compared
  // wherever the window stands. The control has to exist.
  static CRect Place(CWnd* window, int id) {
    CRect r;
    window->GetDlgItem(id)->GetWindowRect(&r);
    window->ScreenToClient(&r);
    return r;
  }

  fs::path saved_, dir_;
  HINSTANCE savedResources_ = nullptr;
  charttests::StrategyTestFrame* frame_ = nullptr;
  charttests::StrategyTestCanvas* canvas_ = nullptr;
  std::vector<CCanvas*> canvases_;
  AnsweredReport* report_ = nullptr;
};

}  // namespace optimisation_report_fixture
