// The result graphs on the graph page of the performance report after a real back-test: a
// moving-average strategy run by the engine on a canvas of demo bars, the report opened by its
// command, the graphs chosen with the page's lists, then tracked, zoomed and printed with the
// mouse and the report's print request. Pictures go to screenshots/stratlab/reports/graphs.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>

#include "formulaui/execution.h"
#include "formulaui/manager.h"
#include "legacykit.h"
#include "loaded_canvas_fixture.h"
#include "modal_dialog_fixture.h"
#include "platform/testing/capture.h"
#include "platform/testing/display.h"
#include "stratlab/graphs/simulationnotyetmaxgraph.h"
#include "stratlab/graphs/simulationprofitlossspreadgraph.h"
#include "stratlab/objects/system.h"
#include "stratlab/reports/horzposvaluetipwnd.h"
#include "stratlab/reports/performancegraphrecords.h"
#include "stratlab/reports/performancereport.h"
#include "stratlab/reports/systemperformancegraphview.h"
#include "stratlab/reports/systemperformancewnd.h"

namespace result_graph_backtest_test {
namespace {

namespace fs = std::filesystem;
using charttests::CancelDialogs;
using platform::test::Button;

// A test calls RunStrategy before OpenReport, because the report shows the result of that run. The
// canvas, the frame, the price pane and main_stock_ come from the base fixture, and TearDown copes
// with a test that stopped before either call.
class ResultGraphBacktestTest : public charttests::LoadedCanvasTest {
 protected:
  // The order matters: the report window goes before the formula charts whose results it shows,
  // and the base's TearDown comes last because the steps before it still use main_stock_.
  void TearDown() override {
    if (CWnd* report = CStratlabChart::GetReportWindow(1)) ::DestroyWindow(report->GetSafeHwnd());
    if (main_stock_) main_stock_->RemoveAllFormulaCharts();
    legacykit::TIV_AFX_DATA::GetData().nLibraryUsage = 0;
    // Both paths stay empty until OpenReport runs, so a test that failed earlier changes no
    // directory and removes nothing. The process leaves the folder before it is deleted.
    if (!previous_.empty()) fs::current_path(previous_);
    // The error_code overload keeps a failed removal from throwing out of TearDown.
    std::error_code ignored;
    if (!folder_.empty()) fs::remove_all(folder_, ignored);
    LoadedCanvasTest::TearDown();
  }
  // The crossing strategy on the price pane, compiled and run once.
  bool RunStrategy() {
    _FORMULA_BASICINFO formula;
    formula.kind = KIND_STRATEGY;
    CFormulaManager manager;
    manager.LoadNewFormula(&formula);
    // Set a second time so that the kind holds whatever LoadNewFormula has written into the
    // formula.
    formula.kind = KIND_STRATEGY;
    formula.name = "MACross";
    formula.path = "C:\\F\\MACross.qst";
    CString text =
        "If CrossUp(MA(Close, 3), MA(Close, 8)) Then Buy(\"B\", AtMarket);\n"
        "If CrossDown(MA(Close, 3), MA(Close, 8)) Then Sell(\"S\", AtMarket);";
    CFormulaManager::SecurityTempSet(text, 1);
    CFormulaManager::GetFormulaBody(&formula)->text = text;
    CFormulaManager::GetFormulaHeader(&formula)->verified = 1;
    // The engine belongs to this method until SetExecuteLang hands it to the system; the returns
    // before that point delete it.
    auto* engine = new CExecuteLang;
    if (!engine->ParseExecute(&formula, 1, canvas_->GetSafeHwnd())) {
      delete engine;
      CFormulaManager::DeleteFormulaPointer(&formula, FALSE);
      return false;
    }
    SYSTRADE_INFO info;
    info.Name = "MACross";
    // A default strategy supplies the whole trade setup, so the fields not set below keep their
    // normal values. One fixed contract a trade keeps the results independent of any account size.
    CStrategy defaults;
    info.Setup.Trade = defaults.GetTradeInfo();
    info.Setup.Trade.SizingMethod = 0;
    info.Setup.Trade.FixedContracts = 1;
    info.Setup.Trade.TradeDirection = 2;
    auto* system = static_cast<CSystem*>(main_stock_->AddFormulaChart(
        FORMULA_OBJECT_STRATEGY, new CSystem(FORMULA_OBJECT_STRATEGY, formula), price_pane_, &formula, 0, &info, 0, '0'));
    if (!system) {
      delete engine;
      return false;
    }
    // The system takes the engine only once its chart is on the pane, and the formula is released
    // afterwards because SetExecuteLang still reads it.
    system->SetExecuteLang(engine, &formula);
    CFormulaManager::DeleteFormulaPointer(&formula, FALSE);
    // A system without draw info counts as a failure, which stops the test at its first ASSERT
    // instead of later in an empty report.
    return system->GetSystemDrawInfo() != nullptr;
  }
  // The report command, in a folder of its own (the window keeps its rectangle in a file).
  CSystemPerformanceWnd* OpenReport() {
    // The old directory is kept before the change so that TearDown can go back to it. The process
    // id in the folder's name keeps test processes running side by side apart.
    previous_ = fs::current_path();
    folder_ = fs::temp_directory_path() / ("result_graph_backtest_" + std::to_string(::getpid()));
    fs::create_directories(folder_);
    fs::current_path(folder_);
    // SendMessage returns after the command has been handled, so the report window can be asked
    // for on the next line.
    frame_->SendMessage(WM_COMMAND, 8251, 0);
    auto* window = static_cast<CSystemPerformanceWnd*>(CStratlabChart::GetReportWindow(1));
    if (window) {
      // A fixed size gives every run the same layout for the plot positions and the pictures.
      // SWP_NOZORDER makes the null first argument irrelevant, and neither this call nor SW_SHOWNA
      // activates the window.
      window->SetWindowPos(nullptr, 0, 0, 760, 480, SWP_NOZORDER | SWP_NOACTIVATE);
      window->ShowWindow(SW_SHOWNA);
      platform::test::PumpMessages();
    }
    return window;
  }
  // Injected input works in screen coordinates, while the tests reckon in client coordinates of
  // the window they aim at.
  static CPoint Screen(CWnd& wnd, CPoint point) {
    wnd.ClientToScreen(&point);
    return point;
  }
  static void Click(CWnd& wnd, CPoint point) {
    point = Screen(wnd, point);
    platform::test::InjectClick(Button::Left, point.x, point.y);
    platform::test::PumpMessages();
  }
  // A choice from a list as a trader makes it: a click opens it, arrows move, Enter takes.
  static void Choose(CWnd& list, int steps, UINT key) {
    CRect rect;
    list.GetClientRect(&rect);
    Click(list, rect.CenterPoint());
    // The steps count from the entry selected at the time: three downs from entry 0 choose entry
    // 3. The keys go to the list because the click before them opened it.
    for (int i = 0; i < steps; ++i) platform::test::InjectKeyPress(key);
    platform::test::InjectKeyPress(VK_RETURN);
    platform::test::PumpMessages();
  }
  // Leaves the button down so that a test can look at the state in mid-drag; a Release has to
  // follow. The messages are pumped after the press and after each move, so the graph sees every
  // step on its own.
  static void Drag(CWnd& wnd, CPoint from, CPoint to) {
    from = Screen(wnd, from), to = Screen(wnd, to);
    platform::test::InjectMouseMove(from.x, from.y);
    platform::test::InjectMouseButton(Button::Left, true, from.x, from.y);
    platform::test::PumpMessages();
    for (int step = 1; step <= 4; ++step) {
      // Multiplying before dividing makes the fourth step land exactly on the target. From x 100
      // to 110 the moves go to 102, 105, 107 and 110.
      platform::test::InjectMouseMove(from.x + (to.x - from.x) * step / 4, from.y + (to.y - from.y) * step / 4);
      platform::test::PumpMessages();
    }
  }
  static void Release(CWnd& wnd, CPoint at) {
    at = Screen(wnd, at);
    platform::test::InjectMouseButton(Button::Left, false, at.x, at.y);
    platform::test::PumpMessages();
  }
  static fs::path PictureDir() {
    const fs::path dir = fs::path(SCREENSHOT_DIR) / "reports" / "graphs";
    fs::create_directories(dir);
    return dir;
  }
  // Reads the screen inside the window's rectangle, not the window itself, so that a tip window
  // lying over the graph gets into the picture as well.
  static bool CaptureScreen(CWnd& wnd, const char* name) {
    CRect rect;
    wnd.GetWindowRect(&rect);
    return platform::test::CaptureScreenToPng((PictureDir() / name).string(), &rect);
  }

  fs::path previous_, folder_;
};

TEST_F(ResultGraphBacktestTest, TheExcursionScatterIsTrackedZoomedAndPrintedOnTheGraphPage) {
  ASSERT_TRUE(RunStrategy());
  CSystemPerformanceWnd* window = OpenReport();
  ASSERT_NE(window, nullptr);
  CSystemPerformanceReportTab& tab = window->GetReportTab();
  CRect item;
  // The tab is found by its item rectangle and really clicked, so the page change runs through the
  // control's own mouse handling.
  tab.GetItemRect(kPageGraphs, &item);
  Click(tab, item.CenterPoint());
  ASSERT_EQ(tab.GetCurSel(), kPageGraphs);
  auto* page = static_cast<CSystemPerformanceGraphView*>(tab.GetView(kPageGraphs));
  // Run-up/run-down, then its largest unrealised loss.
  Choose(page->GetKindList(), 3, VK_DOWN);
  ASSERT_EQ(page->GetKind(), 3);
  Choose(page->GetVariantList(), 2, VK_DOWN);
  ASSERT_EQ(page->GetVariant(3), 2);
  // The cast fails unless the page has made the excursion graph for the chosen kind, which checks
  // the class along with the pointer.
  auto* graph = dynamic_cast<CSimulationNotYetMaxGraph*>(page->GetGraph());
  ASSERT_NE(graph, nullptr);
  const CPtrArray& runs = page->GetRunUpDown();
  ASSERT_GT(runs.GetSize(), 1);
  // There is one point for each run record, in the same order, with the run-down as x and the
  // result as y.
  ASSERT_EQ(graph->GetPoints().size(), static_cast<size_t>(runs.GetSize()));
  for (INT_PTR i = 0; i < runs.GetSize(); ++i) {
    const auto* run = static_cast<const TRADE_RUN_RECORD*>(runs[i]);
    EXPECT_EQ(graph->GetPoints()[i].x, run->RunDown) << i;
    EXPECT_EQ(graph->GetPoints()[i].y, run->Result) << i;
  }
  window->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  platform::test::PumpMessages();
  EXPECT_TRUE(platform::test::CaptureWindowToPng(window->GetSafeHwnd(), (PictureDir() / "backtest_excursion.png").string()));

  // The page's idle update reaches the buttons: the spacing buttons stay off.
  window->SendMessage(WM_IDLEUPDATECMDUI, 1, 0);
  // The idle message is sent by hand because nothing here runs an idle loop; without it the
  // buttons would keep their earlier state.
  page->SendMessage(WM_IDLEUPDATECMDUI, 1, 0);
  CChartHScrollBarExt& bar = graph->GetScrollBar();
  // Buttons 0 and 1 widen and narrow the spacing, 2 zooms and 3 zooms back. The last is off
  // because the zoom history is still empty.
  EXPECT_FALSE(bar.GetButton(0)->IsWindowEnabled());
  EXPECT_FALSE(bar.GetButton(1)->IsWindowEnabled());
  EXPECT_TRUE(bar.GetButton(2)->IsWindowEnabled());
  EXPECT_FALSE(bar.GetButton(3)->IsWindowEnabled());

  // The cross-hair with its values while the button is held.
  const CRect plot = graph->GetPlotRect();
  const CPoint from(plot.left + plot.Width() / 3, plot.top + plot.Height() / 3);
  const CPoint to(plot.left + plot.Width() / 2, plot.top + plot.Height() / 2);
  Drag(*graph, from, to);
  EXPECT_EQ(graph->GetCapturing(), 1);
  EXPECT_EQ(graph->GetCurrentPoint(), to);
  // A Find result of 0 means that the text starts with the label. The numbers behind it depend on
  // the back-test and are not compared.
  EXPECT_EQ(graph->CursorText().Find("X轴(最大未实现亏损) : "), 0) << graph->CursorText().GetString();
  EXPECT_TRUE(CaptureScreen(*window, "backtest_excursion_tracking.png"));
  Release(*graph, to);
  EXPECT_EQ(graph->GetCapturing(), 0);

  // The zoom button, then a rectangle over the middle of the plot.
  CRect button;
  bar.GetButton(2)->GetClientRect(&button);
  Click(*bar.GetButton(2), button.CenterPoint());
  EXPECT_EQ(graph->GetZoomArmed(), 1);
  // The limits are saved before the drag, both for the strict comparisons after the zoom and for
  // the exact ones after zooming back.
  const double xLow = graph->GetXLow(), xHigh = graph->GetXHigh();
  const double vLow = graph->GetValueLow(), vHigh = graph->GetValueHigh();
  // From the left edge, below the reserve at the top, to the middle, above the lowest trade.
  const CPoint anchor(plot.left + 4, plot.top + 30), corner(plot.left + plot.Width() / 2, plot.bottom - 11);
  Drag(*graph, anchor, corner);
  // The mouse mode is static, shared by the result graphs, which is why it is asked of the class
  // and not of this graph.
  EXPECT_EQ(CSimulationResultGraph::GetMouseMode(), CSimulationResultGraph::kModeZoom);
  EXPECT_TRUE(CaptureScreen(*window, "backtest_excursion_zoom_rectangle.png"));
  Release(*graph, corner);
  EXPECT_EQ(graph->GetZoomDepth(), 1);
  EXPECT_GT(graph->GetXLow(), xLow);
  EXPECT_LT(graph->GetXHigh(), xHigh);
  EXPECT_GT(graph->GetValueLow(), vLow);
  EXPECT_LT(graph->GetValueHigh(), vHigh);
  window->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  platform::test::PumpMessages();
  EXPECT_TRUE(platform::test::CaptureWindowToPng(window->GetSafeHwnd(), (PictureDir() / "backtest_excursion_zoomed.png").string()));
  page->SendMessage(WM_IDLEUPDATECMDUI, 1, 0);
  // Asserted, not expected, because a click on a disabled button would do nothing and the checks
  // below would then mislead.
  ASSERT_TRUE(bar.GetButton(3)->IsWindowEnabled());
  bar.GetButton(3)->GetClientRect(&button);
  Click(*bar.GetButton(3), button.CenterPoint());
  EXPECT_EQ(graph->GetZoomDepth(), 0);
  // Exact equality is right here: zooming back restores stored limits and does not calculate them
  // again.
  EXPECT_EQ(graph->GetXLow(), xLow);
  EXPECT_EQ(graph->GetValueHigh(), vHigh);

  // The report's print request opens the print dialog of the graph.
  CancelDialogs dialogs;
  CString title, header;
  // CancelDialogs has to be alive before this call, since the request runs a modal dialog that
  // would otherwise hold SendMessage. The print count rises for the request even though the dialog
  // is cancelled.
  tab.SendMessage(WM_TIV_RPT_PRINT, reinterpret_cast<WPARAM>(&title), reinterpret_cast<LPARAM>(&header));
  EXPECT_EQ(graph->GetPrintCount(), 1);
  EXPECT_EQ(dialogs.seen, 1);
}

TEST_F(ResultGraphBacktestTest, TheDistributionCountsEveryClosedTradeOnTheGraphPage) {
  ASSERT_TRUE(RunStrategy());
  CSystemPerformanceWnd* window = OpenReport();
  ASSERT_NE(window, nullptr);
  CSystemPerformanceReportTab& tab = window->GetReportTab();
  CRect item;
  tab.GetItemRect(kPageGraphs, &item);
  Click(tab, item.CenterPoint());
  auto* page = static_cast<CSystemPerformanceGraphView*>(tab.GetView(kPageGraphs));
  Choose(page->GetKindList(), 1, VK_DOWN);
  Choose(page->GetVariantList(), 3, VK_DOWN);
  auto* graph = dynamic_cast<CSimulationProfitLossSpreadGraph*>(page->GetGraph());
  ASSERT_NE(graph, nullptr);
  const CPtrArray& trades = page->GetTradePoints();
  int nonzero = 0;
  // Trades with a result of 0 fall into no class, so they are left out of the number to be
  // compared.
  for (INT_PTR i = 0; i < trades.GetSize(); ++i) nonzero += static_cast<const TRADE_POINT*>(trades[i])->Value != 0;
  ASSERT_GT(nonzero, 1);
  // The y of each point is the count of its class; together they must make up the trades counted
  // above, none lost at the outer bounds and none counted twice.
  double counted = 0;
  for (const auto& point : graph->GetPoints()) counted += point.y;
  EXPECT_EQ(counted, nonzero) << "every trade with a result falls into one class";
  // The classes lie symmetrically about zero, so the larger magnitude sets both ends: results from
  // -120 to 30 give an upper end of 120.
  EXPECT_DOUBLE_EQ(graph->GetClassHigh(), std::max(std::fabs(page->GetMinResult()), std::fabs(page->GetMaxResult())));
  // The count under the cross-hair shows in the tip beside the axis.
  const CRect plot = graph->GetPlotRect();
  const CPoint at(plot.left + plot.Width() / 2, plot.top + plot.Height() / 2);
  Drag(*graph, at, CPoint(at.x + 30, at.y + 10));
  ASSERT_NE(graph->GetValueTip(), nullptr);
  CString tip;
  graph->GetValueTip()->GetWindowText(tip);
  // The tip takes its count from the cursor's y alone, so the expected text comes from the end of
  // the drag, 10 pixels below its start.
  EXPECT_EQ(tip, graph->CountText(at.y + 10));
  EXPECT_TRUE(CaptureScreen(*window, "backtest_distribution_tracking.png"));
  Release(*graph, CPoint(at.x + 30, at.y + 10));
  // The tip lives only while the button is held; the release destroys it and clears the pointer.
  EXPECT_EQ(graph->GetValueTip(), nullptr);
}

}  // namespace
}  // namespace result_graph_backtest_test
