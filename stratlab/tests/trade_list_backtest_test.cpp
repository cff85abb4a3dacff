// The trade list and the consecutive-trades dialog over a real back-test: a moving-average
// strategy run by the engine on a canvas of demo bars, the report opened by its command, the
// trade list reached by a click on its tab, a double click moving the chart to a trade, and
// the dialog opened from the winning and losing trades page. Pictures go to
// screenshots/stratlab/reports/trades and .../runs.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "formulacore/backtest.h"
#include "formulaui/execution.h"
#include "formulaui/manager.h"
#include "legacykit.h"
#include "loaded_canvas_fixture.h"
#include "modal_script.h"
#include "platform/testing/capture.h"
#include "platform/testing/display.h"
#include "stratengine/settings.h"
#include "stratlab/graphs/systemperformancecontinualtradedlg.h"
#include "stratlab/objects/formulachart.h"
#include "stratlab/objects/system.h"
#include "stratlab/reports/systemperformanceprofitlosstradeview.h"
#include "stratlab/reports/systemperformancetradeview.h"
#include "stratlab/reports/systemperformancewnd.h"
#include "stratlab/series/xpoint.h"

namespace trade_list_backtest_test {
namespace {

// The names B and S matter to the cases: the trade page's entry list is expected to hold both of
// them besides its entry for all.
constexpr char kStrategy[] =
    "If CrossUp(MA(Close, 3), MA(Close, 8)) Then Buy(\"B\", AtMarket);\n"
    "If CrossDown(MA(Close, 3), MA(Close, 8)) Then Sell(\"S\", AtMarket);";

// RunStrategy has to come before OpenReport, because the report shows the trades of the strategy
// on the canvas. The cases then work on the report window through clicks and messages.
class TradeListBacktestTest : public charttests::LoadedCanvasTest {
 protected:
  // The order matters: the report window goes before the strategy whose trades it shows, and the
  // working directory is restored before the temporary folder is removed. Each step checks its own
  // precondition, so a case that stopped early is cleaned up too.
  void TearDown() override {
    if (CWnd* report = CStratlabChart::GetReportWindow(1)) ::DestroyWindow(report->GetSafeHwnd());
    if (main_stock_) main_stock_->RemoveAllFormulaCharts();
    if (!previous_.empty()) std::filesystem::current_path(previous_);
    std::error_code ignored;
    // The overload with an error code does not throw on a file system error, so a failed removal
    // cannot keep the base TearDown from running.
    if (!folder_.empty()) std::filesystem::remove_all(folder_, ignored);
    LoadedCanvasTest::TearDown();
  }
  // The strategy on the price pane with its compiled engine, run once.
  CSystem* RunStrategy() {
    _FORMULA_BASICINFO formula;
    formula.kind = KIND_STRATEGY;
    CFormulaManager manager;
    manager.LoadNewFormula(&formula);
    // Set again after LoadNewFormula, so the kind is right whatever the load left in the record.
    formula.kind = KIND_STRATEGY;
    formula.name = "MACross";
    formula.path = "C:\\F\\MACross.qst";
    CString text = kStrategy;
    CFormulaManager::SecurityTempSet(text, 1);
    CFormulaManager::GetFormulaBody(&formula)->text = text;
    CFormulaManager::GetFormulaHeader(&formula)->verified = 1;
    // The engine belongs to this method until SetExecuteLang is given it; the exits before that
    // delete it.
    auto* engine = new CExecuteLang;
    if (!engine->ParseExecute(&formula, 1, canvas_->GetSafeHwnd())) {
      // ASSERT macros need a void function, so the failure is recorded here and the null result
      // stops the case at the caller's ASSERT_NE.
      ADD_FAILURE() << "the strategy does not compile";
      delete engine;
      CFormulaManager::DeleteFormulaPointer(&formula, FALSE);
      return nullptr;
    }
    SYSTRADE_INFO info;
    info.Name = "MACross";
    // The trade settings start from CStrategy's defaults, and only the three fields below are
    // fixed, among them one contract for the trade size.
    CStrategy defaults;
    info.Setup.Trade = defaults.GetTradeInfo();
    info.Setup.Trade.SizingMethod = 0;
    info.Setup.Trade.FixedContracts = 1;
    info.Setup.Trade.TradeDirection = 2;
    auto* system = static_cast<CSystem*>(main_stock_->AddFormulaChart(
        FORMULA_OBJECT_STRATEGY, new CSystem(FORMULA_OBJECT_STRATEGY, formula), price_pane_, &formula, 0, &info, 0, '0'));
    if (system == nullptr) {
      delete engine;
      return nullptr;
    }
    system->SetExecuteLang(engine, &formula);
    // The formula's data is released only after SetExecuteLang, which is still given the formula.
    CFormulaManager::DeleteFormulaPointer(&formula, FALSE);
    // A system without draw info also counts as a failed run and is answered with null.
    return system->GetSystemDrawInfo() ? system : nullptr;
  }
  // The report command, in a folder of the case's own (.\RptWnd.ini, .\SPR.ini).
  CSystemPerformanceWnd* OpenReport() {
    // Call this once in a case. A second call would store the temporary folder as previous_, and
    // TearDown would go back there instead of to the starting directory.
    previous_ = std::filesystem::current_path();
    // The process id keeps test processes running side by side out of each other's folder.
    folder_ = std::filesystem::temp_directory_path() / ("trade_list_backtest_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder_);
    // The ini paths are relative, so the directory has to change before the command opens the
    // report.
    std::filesystem::current_path(folder_);
    // The command is sent, not posted, so its handler has finished when the window is looked up on
    // the next line.
    frame_->SendMessage(WM_COMMAND, 8251, 0);
    auto* window = static_cast<CSystemPerformanceWnd*>(CStratlabChart::GetReportWindow(1));
    if (window) {
      window->SetWindowPos(nullptr, 0, 0, 900, 460, SWP_NOZORDER | SWP_NOACTIVATE);
      window->ShowWindow(SW_SHOWNA);
      platform::test::PumpMessages();
    }
    return window;
  }
  // The click is injected at a screen position, so the tab has to be shown and uncovered there.
  // GetItemRect answers client coordinates, which is why the point is converted first.
  void ClickTab(CSystemPerformanceReportTab& tab, int nPage) {
    CRect item;
    tab.GetItemRect(nPage, &item);
    CPoint point = item.CenterPoint();
    tab.ClientToScreen(&point);
    platform::test::InjectClick(platform::test::Button::Left, point.x, point.y);
    platform::test::PumpMessages();
  }
  static std::filesystem::path Pictures(const char* lpszFolder) {
    const std::filesystem::path dir = std::filesystem::path(SCREENSHOT_DIR) / "reports" / lpszFolder;
    std::filesystem::create_directories(dir);
    return dir;
  }
  // Both stay empty until OpenReport runs; TearDown takes that as the sign that there is nothing
  // to restore or remove.
  std::filesystem::path previous_, folder_;
};

TEST_F(TradeListBacktestTest, TheTradeTabListsEveryTradeAndADoubleClickCentresTheChartOnIt) {
  CSystem* system = RunStrategy();
  ASSERT_NE(system, nullptr);
  CPtrArray* positions = system->GetExecuteLang()->GetSystemPositionInfo();
  ASSERT_NE(positions, nullptr);
  int trades = 0;
  // A position can hold several trades, so the cores are summed. Positions with 2 and 1 cores make
  // 3 trades, and the grid must then have 6 rows, two for each trade.
  for (INT_PTR i = 0; i < positions->GetSize(); ++i)
    trades += static_cast<POSITION_INFO*>(positions->GetAt(i))->Cores->GetSize();
  ASSERT_GE(trades, 3) << "the demo bars cross";
  auto* window = OpenReport();
  ASSERT_NE(window, nullptr);
  CSystemPerformanceReportTab& tab = window->GetReportTab();
  ClickTab(tab, kPageTrades);
  ASSERT_EQ(tab.GetCurSel(), kPageTrades);
  auto* page = static_cast<CSystemPerformanceTradeView*>(tab.GetView(kPageTrades));
  CSystemPerformanceTradeGrid& grid = page->GetGrid();
  ASSERT_EQ(grid.GetNumberRows(), 2 * trades);
  const auto* first = static_cast<POSITION_CORE*>(static_cast<POSITION_INFO*>(positions->GetAt(0))->Cores->GetAt(0));
  // The grid takes the column first and then the row: this is column 2 of row 0, the first trade's
  // entry.
  EXPECT_EQ(grid.CellText(2, 0), first->EntrySignal->Name.GetString());
  CUGCell cell;
  grid.GetCell(0, 0, &cell);
  EXPECT_EQ(cell.GetParam(), first->EntryBar);
  EXPECT_EQ(page->GetEntryList().GetCount(), 3) << "all, B and S";
  window->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  platform::test::PumpMessages();
  EXPECT_TRUE(platform::test::CaptureWindowToPng(window->GetSafeHwnd(),
                                                 (Pictures("trades") / "trade_list_backtest.png").string()));

  // The first trade's entry, double-clicked with the chart at its end, comes to the middle.
  CXPoint* axis = canvas_->GetXPoint();
  // Starting from the end gives the double click a known view to move, and last keeps the index of
  // the end for the final check.
  axis->ScrollToEnd();
  int before = 0, last = 0;
  axis->GetViewIndexRange(before, last);
  // EntryBar is a bar of the back-test; the axis counts in indexes of the chart's series, so it is
  // translated before the two are compared.
  const int index = main_stock_->GetSignalIndex(first->EntryBar);
  ASSERT_GE(index, 0);
  // Row 0 must be in view, or its cell would have no place to click.
  grid.SetTopRow(0);
  CRect rect;
  grid.GetCellRect(3, 0, &rect);
  grid.m_CUGGrid->SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(rect.CenterPoint().x, rect.CenterPoint().y));
  int from = 0, to = 0;
  axis->GetViewIndexRange(from, to);
  // For example, a view of 200 to 299 gives half = 50. An entry at index 120 moves the view by 120
  // - 299 + 50 = -129, so it ends at 170. An entry at index 30 would need bars before 0, so the
  // view must start at 0 instead.
  const int half = (last - before + 1) / 2;
  if (index - half >= 0) {
    EXPECT_EQ(to, index + half) << "scrolled by index - last + half";
  } else {
    EXPECT_EQ(from, 0) << "held at the first bar";
  }
  EXPECT_LE(from, index);
  EXPECT_GE(to, index);
  // The exit of an open trade (-1) shows the end again.
  window->SendMessage(WM_TIV_RPT_GOTOSIGNAL, static_cast<WPARAM>(-1));
  axis->GetViewIndexRange(from, to);
  EXPECT_EQ(to, last);
}

TEST_F(TradeListBacktestTest, TheDialogOfTheWinLossPageShowsTheBackTestsTrades) {
  ASSERT_NE(RunStrategy(), nullptr);
  auto* window = OpenReport();
  ASSERT_NE(window, nullptr);
  CSystemPerformanceReportTab& tab = window->GetReportTab();
  ClickTab(tab, kPageProfitLoss);
  auto* page = static_cast<CSystemPerformanceProfitLossTradeView*>(tab.GetView(kPageProfitLoss));
  ASSERT_FALSE(page->GetWinRuns().empty());
  // Selects the first winning run directly. The button checked below must be enabled by then, and
  // the dialog must report this run's length.
  page->OnRunSelected(&page->GetWinRunGrid(), 0);
  int trades = 0;
  const CPtrArray* positions = window->GetReportData().pPositions;
  for (INT_PTR i = 0; i < positions->GetSize(); ++i)
    trades += static_cast<POSITION_INFO*>(positions->GetAt(i))->Cores->GetSize();
  // The script has to be in place before the click: a modal dialog runs its own message loop, so
  // the code after the click goes on only once the dialog has ended.
  charttests::ModalScript modal([&](CDialog& shown) {
    auto& dialog = static_cast<CSystemPerformanceContinualTradeDlg&>(shown);
    // The dialog lists all trades of the back-test, not only those of the chosen run.
    EXPECT_EQ(dialog.GetGrid().GetNumberRows(), 2 * trades);
    EXPECT_EQ(dialog.GetRunLength(), page->GetWinRuns()[0].Length);
    dialog.SetWindowPos(nullptr, 0, 0, 820, 400, SWP_NOZORDER | SWP_NOACTIVATE);
    dialog.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    platform::test::PumpMessages();
    EXPECT_TRUE(platform::test::CaptureWindowToPng(dialog.GetSafeHwnd(),
                                                   (Pictures("runs") / "consecutive_trades_backtest.png").string()));
    // Ends the modal loop; without it the case would hang in the dialog.
    shown.EndDialog(IDCANCEL);
  });
  // The page's button, as a trader clicks it.
  CButton& button = page->GetViewButton();
  ASSERT_TRUE(button.IsWindowEnabled());
  CRect rect;
  // GetWindowRect already answers screen coordinates, so nothing is converted here, unlike in
  // ClickTab.
  button.GetWindowRect(&rect);
  platform::test::InjectClick(platform::test::Button::Left, rect.CenterPoint().x, rect.CenterPoint().y);
  platform::test::PumpMessages();
  // The checks inside the script would be skipped silently if no dialog opened; the count proves
  // that it ran once.
  EXPECT_EQ(modal.Runs(), 1);
}

}  // namespace
}  // namespace trade_list_backtest_test
