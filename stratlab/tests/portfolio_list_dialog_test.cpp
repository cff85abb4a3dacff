// The portfolio list dialog over two canvases of a chart frame with strategies run on demo
// bars and two reports saved in the Simulation folder: its rows, ticking, column widths, OK
// into the window, and the window's refresh after a chart closes. The pictures go to
// screenshots/stratlab/reports/portfolio.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "formulacore/backtest.h"
#include "formulaui/execution.h"
#include "formulaui/manager.h"
#include "legacykit.h"
#include "loaded_canvas_fixture.h"
#include "platform/objbase.h"
#include "platform/testing/capture.h"
#include "platform/testing/display.h"
#include "portfolio_fixture.h"
#include "stratengine/settings.h"
#include "stratlab/graphs/simoptfileman.h"
#include "stratlab/graphs/systemperformancedlg.h"
#include "stratlab/objects/system.h"

namespace portfolio_list_dialog_test {
namespace {

namespace fs = std::filesystem;

// Runs a function on a modal dialog when its loop first idles.
class WhileModal {
 public:
  // The hook procedure gets no context argument, so it finds the active object through this
  // static. It holds one object at a time: a second WhileModal alive alongside the first would
  // replace it, and either destructor clears it. That is why consecutive uses in one test sit in
  // their own braces.
  static inline WhileModal* current = nullptr;
  std::function<void(HWND)> action;
  // Takes the action and arms it at once. The dialog must be opened while this object is in scope,
  // because the action runs from inside the dialog's modal loop.
  explicit WhileModal(std::function<void(HWND)> what) : action(std::move(what)) {
    current = this;
    // A WH_CALLWNDPROC hook sees messages delivered by SendMessage before the target window does,
    // which includes the WM_ENTERIDLE that a modal loop sends to the dialog's owner. The thread id
    // limits the hook to this thread's windows.
    hook_ = ::SetWindowsHookEx(WH_CALLWNDPROC, &WhileModal::Proc, nullptr, ::GetCurrentThreadId());
  }
  ~WhileModal() {
    ::UnhookWindowsHookEx(hook_);
    // Cleared after the unhook, so a later hook call cannot reach a destroyed object.
    current = nullptr;
  }

 private:
  static LRESULT CALLBACK Proc(int code, WPARAM wParam, LPARAM lParam) {
    // The cast is made for every call, but the structure is read only after the code >= 0 check
    // below.
    const auto* msg = reinterpret_cast<const CWPSTRUCT*>(lParam);
    WhileModal* self = current;
    // WM_ENTERIDLE with MSGF_DIALOGBOX means the dialog has emptied its message queue, so it is
    // created and shown by the time the action touches it. Menus send the same message with
    // another wParam and are passed over.
    if (code >= 0 && self && msg->message == WM_ENTERIDLE && msg->wParam == MSGF_DIALOGBOX && self->action) {
      // The action is taken out before it is called because it sends messages itself, and these
      // come back through this hook. The explicit nullptr matters too: a moved-from std::function
      // may still test as non-empty, which would let the action run a second time.
      auto action = std::move(self->action);
      self->action = nullptr;
      // For MSGF_DIALOGBOX the message's lParam is the handle of the idling dialog, which is how
      // the action gets a window that the test did not create itself.
      action(reinterpret_cast<HWND>(msg->lParam));
    }
    // The message is passed on in every case, so the hook observes without swallowing anything.
    return ::CallNextHookEx(self ? self->hook_ : nullptr, code, wParam, lParam);
  }
  HHOOK hook_;
};

// Each test works in a private folder that is also the process's working directory, since the
// report listing is called without a path and has to find the Simulation folder from there.
class PortfolioListTest : public charttests::LoadedCanvasTest {
 protected:
  void SetUp() override {
    LoadedCanvasTest::SetUp();
    // Saved before the directory changes: RunStrategy needs it to switch back for compiling, and
    // TearDown to restore it.
    previous_ = fs::current_path();
    // The process id and the test name keep parallel runs and the tests of one run apart. Whatever
    // an interrupted run left under the same name is removed before the folder is made.
    folder_ = fs::temp_directory_path() / ("portfolio_list_" + std::to_string(::getpid()) + "_" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder_);
    fs::create_directories(folder_ / "Simulation");
    fs::current_path(folder_);
    ASSERT_TRUE(SUCCEEDED(::CoInitialize(nullptr)));  // the report files' basic data is a DOM document
  }
  void TearDown() override {
    ::CoUninitialize();
    // The report window is reached through a static accessor and not owned by the fixture, so one
    // left open would carry over into the next test.
    if (CWnd* open = CStratlabChart::GetReportWindow(3)) ::DestroyWindow(open->GetSafeHwnd());
    // minute_ is null when a test adds no second canvas or has already closed it, so both pointers
    // are checked before the stock is asked for.
    for (CCanvas* canvas : {static_cast<CCanvas*>(canvas_), static_cast<CCanvas*>(minute_)})
      if (canvas && canvas->GetMainStock()) canvas->GetMainStock()->RemoveAllFormulaCharts();
    // The working directory is moved off the folder before the folder is deleted. The error code
    // overload keeps a failed deletion from throwing out of the teardown.
    fs::current_path(previous_);
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
    LoadedCanvasTest::TearDown();
  }

  // A second canvas of the frame on 5-minute bars.
  void AddMinuteCanvas() {
    minute_ = static_cast<charttests::StrategyTestCanvas*>(frame_->CreateCanvas(1, 0));
    ASSERT_NE(minute_, nullptr);
    // The request is filled in before ChangeMainCode, which starts the load that uses it. The 300
    // here is what the dialog's cycle column later shows as 5 minutes.
    CHART_REQUEST_INFO& request = minute_->GetChartPropertyP()->request;
    request.chartkind = 0;
    request.bongjugi_kind = 1;
    request.bongjugi = 300;
    request.bongcount = 60;
    ASSERT_TRUE(minute_->ChangeMainCode("cu2701"));
    // Answers queued data requests until none is left. The limit of ten rounds turns a request
    // that keeps queuing others into a failed check below instead of an endless loop.
    for (int i = 0; i < 10 && !host_.pending.empty(); ++i) host_.Deliver();
    ASSERT_NE(minute_->GetMainStock(), nullptr);
    ASSERT_GT(minute_->GetMainStock()->GetStockDynamicList()->GetSize(), 1);
  }
  // A crossing strategy on the canvas's price pane, run once (from the program's folder,
  // where the formula files' key is).
  CSystem* RunStrategy(CCanvas* canvas, const char* lpszName) {
    // The working directory is switched around the call only. RunStrategyHere reports trouble by
    // returning null, so the line that switches back is reached after a failed compile as well.
    fs::current_path(previous_);
    CSystem* system = RunStrategyHere(canvas, lpszName);
    fs::current_path(folder_);
    return system;
  }
  // Compiles the script, attaches it to the price pane and forces its run. It returns a value, so
  // ASSERT macros cannot be used in it; failures are recorded with ADD_FAILURE and signalled by
  // null, which callers check with ASSERT_NE.
  CSystem* RunStrategyHere(CCanvas* canvas, const char* lpszName) {
    CStock* stock = canvas->GetMainStock();
    CSubCanvas* pane = stock->GetPriceChart()->GetSubCanvas();
    _FORMULA_BASICINFO formula;
    formula.kind = KIND_STRATEGY;
    CFormulaManager manager;
    manager.LoadNewFormula(&formula);
    // Set again after LoadNewFormula, which receives the whole structure, so the kind used below
    // does not depend on what that call leaves in it.
    formula.kind = KIND_STRATEGY;
    formula.name = lpszName;
    formula.path = CString("C:\\F\\") + lpszName + ".qst";
    // Buys when the 3-bar average crosses above the 8-bar one and sells on the opposite cross, so
    // ordinary moving bars give the strategy trades to report.
    CString text =
        "If CrossUp(MA(Close, 3), MA(Close, 8)) Then Buy(\"B\", AtMarket);\n"
        "If CrossDown(MA(Close, 3), MA(Close, 8)) Then Sell(\"S\", AtMarket);";
    CFormulaManager::SecurityTempSet(text, 1);
    CFormulaManager::GetFormulaBody(&formula)->text = text;
    CFormulaManager::GetFormulaHeader(&formula)->verified = 1;
    // The engine belongs to this function until SetExecuteLang hands it to the system object. Each
    // earlier failure path therefore deletes it, and the later one does not.
    auto* engine = new CExecuteLang;
    if (!engine->ParseExecute(&formula, 1, canvas->GetSafeHwnd())) {
      ADD_FAILURE() << "the strategy does not compile";
      delete engine;
      CFormulaManager::DeleteFormulaPointer(&formula, FALSE);
      return nullptr;
    }
    SYSTRADE_INFO info;
    info.Name = lpszName;
    CStrategy defaults;
    // Starts from the trade settings of a default CStrategy and overrides three of them, so the
    // remaining fields hold usable values.
    info.Setup.Trade = defaults.GetTradeInfo();
    info.Setup.Trade.SizingMethod = 0;
    info.Setup.Trade.FixedContracts = 1;
    info.Setup.Trade.TradeDirection = 2;
    auto* system = static_cast<CSystem*>(stock->AddFormulaChart(
        FORMULA_OBJECT_STRATEGY, new CSystem(FORMULA_OBJECT_STRATEGY, formula), pane, &formula, 0, &info, 0, '0'));
    if (system == nullptr) {
      ADD_FAILURE() << "the strategy object was not added";
      delete engine;
      return nullptr;
    }
    // The engine has to be attached before GetSystemDrawInfo is called, as that call triggers the
    // back-test. The local formula data is released only after it has been passed here.
    system->SetExecuteLang(engine, &formula);
    CFormulaManager::DeleteFormulaPointer(&formula, FALSE);
    if (system->GetSystemDrawInfo() == nullptr) {  // the back-test runs as the strategy draws first
      ADD_FAILURE() << "the run failed";
      return nullptr;
    }
    return system;
  }
  // A report file of the canvas's strategy, named for the file.
  void SaveReport(CCanvas* canvas, const char* lpszFile, const char* lpszSystem) {
    SavedReport entry;
    entry.pCanvas = canvas;
    ASSERT_EQ(BuildSimBasicData(&entry), 1);
    // Replaces the name taken from the chart, so a file row can be told from the row of the chart
    // it came from: the list shows the stored name with the file's stem, as in "FileOne(First)".
    entry.BasicData.SystemName = lpszSystem;
    entry.BasicData.Orderable = 1;
    CSimOptFileMan files;
    files.SaveSystemPerformance((folder_ / "Simulation" / lpszFile).string().c_str(), entry);
  }
  // Reads a column's texts from row 0 down. The heading is row -1 and is not included.
  static std::vector<std::string> Column(CSysPortListGrid& grid, int col) {
    std::vector<std::string> texts;
    for (LONG row = 0; row < grid.GetNumberRows(); ++row) texts.emplace_back(grid.QuickGetText(col, row));
    return texts;
  }
  // Does what a click on the check box would do: the cell gets its new state first, then the grid
  // is notified, because the test bypasses the control that would normally send the notification.
  static void Tick(CSysPortListGrid& grid, LONG row, int state) {
    grid.QuickSetNumber(0, row, state);
    grid.OnCellTypeNotify(legacytable::kCheckBoxCellType, 0, row, legacytable::kCheckBoxChanged, state);
  }
  // The heading row is addressed as row -1, and its box is an ordinary check cell whose number is
  // its state.
  static int HeadingState(CSysPortListGrid& grid) {
    CUGCell cell;
    grid.GetCell(0, -1, &cell);
    return static_cast<int>(cell.GetNumber());
  }
  void Capture(HWND hWnd, const char* lpszName) {
    ::RedrawWindow(hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    // The forced redraw paints at once, but messages it leaves in the queue must be handled too
    // before the pixels are read.
    platform::test::PumpMessages();
    const fs::path dir = fs::path(SCREENSHOT_DIR) / "reports" / "portfolio";
    fs::create_directories(dir);
    EXPECT_TRUE(platform::test::CaptureWindowToPng(hWnd, (dir / lpszName).string()));
  }

  // Null until AddMinuteCanvas, and set back to null by a test that closes the canvas, so TearDown
  // does not use a removed one.
  charttests::StrategyTestCanvas* minute_ = nullptr;
  fs::path previous_, folder_;
};

TEST_F(PortfolioListTest, TheDialogListsChartsThenFilesTicksAndFillsTheWindow) {
  ASSERT_NE(RunStrategy(canvas_, "DayCross"), nullptr);
  AddMinuteCanvas();
  ASSERT_NE(RunStrategy(minute_, "MinuteCross"), nullptr);
  SaveReport(canvas_, "First.spr", "FileOne");
  SaveReport(minute_, "Second.spr", "FileTwo");
  ASSERT_EQ(CStratlabChart::OpenReportWindow(3, frame_, nullptr), 1);
  auto* window = static_cast<CSystemPortfolioReportWnd*>(CStratlabChart::GetReportWindow(3));
  ASSERT_NE(window, nullptr);

  bool seen = false;
  {
    // Runs inside the SendMessage call further down, while the dialog is modal. An ASSERT in here
    // leaves only the lambda, and seen proves that the dialog appeared at all.
    WhileModal answer([&](HWND hDialog) {
      // FromHandlePermanent returns only an object already attached to the handle and makes no
      // temporary wrapper, so the dynamic_cast tests the dialog's real class.
      auto* dialog = dynamic_cast<CSystemPortfolioListDlg*>(CWnd::FromHandlePermanent(hDialog));
      ASSERT_NE(dialog, nullptr);
      seen = true;
      CSysPortListGrid& grid = dialog->GetGrid();
      CButton& ok = dialog->GetOkButton();
      // Two canvases with a strategy and two saved files make four rows.
      ASSERT_EQ(grid.GetNumberRows(), 4);
      std::vector<std::string> names = Column(grid, 1);
      EXPECT_EQ(names[0], "DayCross");
      EXPECT_EQ(names[1], "MinuteCross");
      // The charts come first in canvas order, so their names are checked by position. The file
      // rows are sorted before the comparison, which leaves the order of the folder listing open.
      std::sort(names.begin() + 2, names.end());
      EXPECT_EQ(names[2], "FileOne(First)");
      EXPECT_EQ(names[3], "FileTwo(Second)");
      EXPECT_EQ(Column(grid, 3)[0], "日 ");
      EXPECT_EQ(Column(grid, 3)[1], "5 分 ");
      EXPECT_EQ(grid.GetColWidth(3), 68);
      EXPECT_FALSE(ok.IsWindowEnabled());
      Capture(dialog->GetSafeHwnd(), "list_dialog.png");

      // Row by row: the heading box follows, then one untick clears it.
      for (LONG row = 0; row < 4; ++row) {
        // Checked before each tick, with 0, 1, 2 and 3 rows ticked: the heading box stays clear
        // until the last row is ticked, while a single tick is enough to enable OK.
        EXPECT_EQ(HeadingState(grid), 0) << row;
        Tick(grid, row, 1);
        EXPECT_TRUE(ok.IsWindowEnabled());
      }
      EXPECT_EQ(HeadingState(grid), 1);
      Tick(grid, 2, 0);
      EXPECT_EQ(HeadingState(grid), 0);
      EXPECT_EQ(grid.GetTickedCount(), 3);
      // The heading box: none, then all.
      grid.OnCellTypeNotify(legacytable::kCheckBoxCellType, 0, -1, legacytable::kCheckBoxChanged, 0);
      // Using the heading box changes every row, and with nothing ticked OK is disabled again.
      EXPECT_EQ(grid.GetTickedCount(), 0);
      EXPECT_FALSE(ok.IsWindowEnabled());
      grid.OnCellTypeNotify(legacytable::kCheckBoxCellType, 0, -1, legacytable::kCheckBoxChanged, 1);
      EXPECT_EQ(grid.GetTickedCount(), 4);
      EXPECT_TRUE(ok.IsWindowEnabled());
      Tick(grid, 3, 0);  // one file stays out
      // Posted rather than sent, so the dialog handles OK after this action and the hook call have
      // returned.
      dialog->PostMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    });
    // This call returns only when the dialog has closed, since the window runs it modally while
    // handling the command. The hook object must therefore outlive this line.
    window->SendMessage(WM_COMMAND, MAKEWPARAM(CSystemPortfolioReportWnd::kSelectId, BN_CLICKED), 0);
  }
  ASSERT_TRUE(seen);

  // OK filled the window: two chart entries (copies) and one file, recalculated.
  ASSERT_EQ(window->GetEntryCount(), 3);
  // An nMajor of -1 marks an entry built from an open chart, while the entry read from a file
  // carries 3. Both chart entries come before the file, in the order of the dialog's rows.
  EXPECT_EQ(window->GetEntry(0)->nMajor, -1);
  EXPECT_EQ(window->GetEntry(0)->pCanvas, canvas_);
  EXPECT_EQ(window->GetEntry(1)->pCanvas, minute_);
  EXPECT_EQ(window->GetEntry(2)->nMajor, 3);
  EXPECT_EQ(window->GetEntry(0)->BasicData.SystemName, "DayCross");
  CExecuteLang* engine = canvas_->GetMainStock()->GetSystemChart()->GetExecuteLang();
  // The chart's own result list is the first element of the engine's result. The entry must hold a
  // different list of equal length, because the chart can be closed while the window still shows
  // the entry.
  const auto* own = static_cast<const CPtrArray*>(engine->GetResult()->GetAt(0));
  ASSERT_NE(window->GetEntry(0)->pResults, nullptr);
  EXPECT_NE(window->GetEntry(0)->pResults, own) << "a copy, not the chart's list";
  EXPECT_EQ(window->GetEntry(0)->pResults->GetSize(), own->GetSize());
  ASSERT_GT(window->GetPeriodTotals(0)->GetSize(), 0);
  EXPECT_EQ(window->GetEntryPeriods(0, 2)->GetSize(), window->GetEntryPeriods(0, 0)->GetSize())
      << "the file was saved from the daily chart";
  window->SetWindowPos(nullptr, 0, 0, 700, 500, SWP_NOMOVE | SWP_NOZORDER);
  Capture(window->GetSafeHwnd(), "report_window.png");

  // A file entry's report opens in the performance dialog.
  bool opened = false;
  {
    WhileModal report([&](HWND hDialog) {
      auto* dialog = dynamic_cast<CSystemPerformanceDlg*>(CWnd::FromHandlePermanent(hDialog));
      opened = dialog != nullptr;
      // The performance dialog works on the entry's own result list, not on a copy. The cancel
      // that follows is posted even when the cast fails, so the modal loop ends either way.
      if (dialog) EXPECT_EQ(dialog->GetReportData().pResults, window->GetEntry(2)->pResults);
      ::PostMessage(hDialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    });
    window->ShowEntryReport(2);
  }
  EXPECT_TRUE(opened);

  // Refresh with both charts open rebuilds the chart entries.
  legacykit::TIV_AFX_DATA& data = legacykit::TIV_AFX_DATA::GetData();
  // The data object is a process-wide singleton. With the count raised, the refresh messages are
  // read from arLoadMessages, and both fields are reset at the end of the test so that later tests
  // start clean.
  data.nLoadCount = 1;
  data.arLoadMessages.RemoveAll();
  window->SendMessage(WM_COMMAND, MAKEWPARAM(CSystemPortfolioReportWnd::kRefreshId, BN_CLICKED), 0);
  EXPECT_EQ(data.arLoadMessages.GetSize(), 0);
  // Kept to show that a refresh which cannot rebuild its entries leaves the calculated totals as
  // they were.
  const int totals = static_cast<int>(window->GetPeriodTotals(0)->GetSize());

  // A chart closes: the entry stays readable, and refresh says so and keeps the entries.
  frame_->RemoveCanvas(minute_, TRUE);
  // The canvas is gone after RemoveCanvas, so the pointer is cleared before TearDown loops over
  // the canvases.
  minute_ = nullptr;
  const SavedReport* copy = window->GetEntry(1);
  // The entry's trades and bars can still be read because they are its own copies and not lists of
  // the closed chart.
  ASSERT_NE(copy->pResults, nullptr);
  EXPECT_GT(copy->pResults->GetSize(), 0);
  EXPECT_GT(copy->pBars->GetSize(), 0);
  window->SendMessage(WM_COMMAND, MAKEWPARAM(CSystemPortfolioReportWnd::kRefreshId, BN_CLICKED), 0);
  ASSERT_EQ(data.arLoadMessages.GetSize(), 1);
  EXPECT_EQ(std::string(data.arLoadMessages[0]), std::string(legacykit::LoadResString(62707)));
  EXPECT_EQ(window->GetEntryCount(), 3);
  // Comparing the pointer shows that the entry was kept as it is, not replaced by an equal one.
  EXPECT_EQ(window->GetEntry(1), copy);
  EXPECT_EQ(static_cast<int>(window->GetPeriodTotals(0)->GetSize()), totals);
  data.nLoadCount = 0;
  data.arLoadMessages.RemoveAll();
}

TEST_F(PortfolioListTest, NineCanvasesNarrowTheCycleAndALongNameWidensItsColumn) {
  ASSERT_NE(RunStrategy(canvas_, "AStrategyWithAVeryLongNameThatDoesNotFitTheColumn"), nullptr);
  CSystemPortfolioListDlg dialog(nullptr);
  // The same canvas is added nine times. The dialog does not merge duplicates, so one strategy is
  // enough to fill nine rows.
  for (int i = 0; i < 9; ++i) dialog.m_arrCanvases.Add(canvas_);
  bool seen = false;
  {
  WhileModal answer([&](HWND) {
    seen = true;
    CSysPortListGrid& grid = dialog.GetGrid();
    EXPECT_EQ(grid.GetNumberRows(), 9);
    // Ten less than the 68 of the same column in the four-row dialog above.
    EXPECT_EQ(grid.GetColWidth(3), 58);
    EXPECT_GT(grid.GetColWidth(1), 100);
    // The column widened for the long name no longer fits the grid, so the horizontal scroll bar
    // has a height.
    EXPECT_EQ(grid.GetHS_Height(), 10);
    dialog.PostMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
  });
  dialog.DoModal();
  }
  EXPECT_TRUE(seen);

  // Without strategies nor files: an empty grid and a disabled OK; a canvas without a
  // strategy gives no row.
  canvas_->GetMainStock()->RemoveAllFormulaCharts();
  CSystemPortfolioListDlg empty(nullptr);
  empty.m_arrCanvases.Add(canvas_);
  seen = false;
  // This object lives to the end of the test. The earlier one ended with its braces, otherwise its
  // destructor would have cleared the static pointer that this one uses.
  WhileModal none([&](HWND) {
    seen = true;
    EXPECT_EQ(empty.GetGrid().GetNumberRows(), 0);
    EXPECT_FALSE(empty.GetOkButton().IsWindowEnabled());
    // The two commands are handled in the order posted. Had OK closed the dialog, DoModal would
    // return IDOK, so the IDCANCEL expected below shows that OK was ignored.
    empty.PostMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    empty.PostMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
  });
  EXPECT_EQ(empty.DoModal(), IDCANCEL) << "an OK with nothing ticked does nothing";
  EXPECT_TRUE(seen);
}


// The list dialog telling what a report file that cannot be read says.
class NoisyListDialog : public CSystemPortfolioListDlg {
 public:
  using CSystemPortfolioListDlg::CSystemPortfolioListDlg;
  std::vector<std::string> errors;

 protected:
  // Collects the text instead of showing it, so the test does not stop at a message that nobody
  // answers.
  void ShowLoadError(const CString& strText) override { errors.emplace_back(strText.GetString()); }
};

TEST_F(PortfolioListTest, AReportThatCannotBeReadOnOkIsNamedAndTheDialogStays) {
  ASSERT_NE(RunStrategy(canvas_, "DayCross"), nullptr);
  SaveReport(canvas_, "Broken.spr", "FileOne");
  CPtrArray saved;
  // The listing has to be made while the file is whole. The file is cut short only afterwards, so
  // its row appears and the failure comes when OK loads it.
  CSimOptFileMan().ListSavedReports(&saved);
  ASSERT_EQ(saved.GetSize(), 1);
  fs::resize_file(folder_ / "Simulation" / "Broken.spr", 40);  // damaged after the listing
  ASSERT_EQ(CStratlabChart::OpenReportWindow(3, frame_, nullptr), 1);
  auto* window = static_cast<CSystemPortfolioReportWnd*>(CStratlabChart::GetReportWindow(3));
  NoisyListDialog dialog(window);
  dialog.m_arrCanvases.Add(canvas_);
  // The dialog is given the address of the test's list. The list and its entries must stay alive
  // until DoModal returns.
  dialog.m_pSavedReports = &saved;
  bool seen = false;
  {
    WhileModal answer([&](HWND) {
      seen = true;
      // Ticks every row through the heading box, so OK has to deal with a readable chart and the
      // damaged file together.
      dialog.GetGrid().OnCellTypeNotify(legacytable::kCheckBoxCellType, 0, -1, legacytable::kCheckBoxChanged, 1);
      // Sent, not posted, so OK has been handled completely before the next line checks that the
      // dialog is still there.
      dialog.SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
      EXPECT_TRUE(::IsWindow(dialog.GetSafeHwnd()) && dialog.IsWindowVisible()) << "the dialog stays";
      dialog.PostMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  }
  EXPECT_TRUE(seen);
  ASSERT_EQ(dialog.errors.size(), 1u);
  EXPECT_NE(dialog.errors[0].find("Broken.spr"), std::string::npos) << dialog.errors[0];
  // The ticked chart could be read, yet it is not passed on either: one unreadable file holds back
  // the whole selection.
  EXPECT_EQ(window->GetEntryCount(), 0) << "nothing reached the window";
  // The list stores untyped pointers and does not delete them, so the test casts and frees each
  // entry once the dialog is finished.
  for (INT_PTR i = 0; i < saved.GetSize(); ++i) delete static_cast<SavedReportEntry*>(saved.GetAt(i));
}

}  // namespace
}  // namespace portfolio_list_dialog_test
