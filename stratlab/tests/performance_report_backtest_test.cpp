// The performance report over a real back-test: a moving-average strategy run by the engine
// on a canvas of demo bars, and the report opened by its command.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <typeinfo>
#include <vector>

#include "formulacore/backtest.h"
#include "formulaui/execution.h"
#include "formulaui/manager.h"
#include "legacykit.h"
#include "loaded_canvas_fixture.h"
#include "platform/testing/display.h"
#include "stratengine/settings.h"
#include "stratlab/objects/formulachart.h"
#include "stratlab/objects/system.h"
#include "platform/testing/capture.h"
#include "stratlab/graphs/simulationaccumtradegraph.h"
#include "stratlab/graphs/simulationefficiencygraph.h"
#include "stratlab/graphs/simulationfundincdecgraph.h"
#include "stratlab/graphs/simulationfundprofitgrpah.h"
#include "stratlab/graphs/simulationmonthlyprofitgraph.h"
#include "stratlab/graphs/simulationprofitgraph.h"
#include "stratlab/graphs/simulationprofitlossspreadgraph.h"
#include "stratlab/graphs/simulationtradegraph.h"
#include "stratlab/reports/performancegraphrecords.h"
#include "stratlab/reports/systemperformancegraphview.h"
#include "stratlab/reports/systemperformanceprofitlosstradeview.h"
#include "stratlab/reports/systemperformancesettingupview.h"
#include "stratlab/reports/systemperformancestrategyview.h"
#include "stratlab/reports/systemperformancetermview.h"
#include "stratlab/reports/systemperformancetotalview.h"
#include "stratlab/reports/systemperformancewnd.h"

namespace performance_report_backtest_test {
namespace {

using charttests::LoadedCanvasTest;

// RunStrategy compiles and runs a formula on the loaded canvas, OpenReport then opens the report
// on its result, and TearDown undoes both. A case has to call them in that order, because the
// report reads what the run left in the strategy object. Both helpers can hand back null, so a
// case asserts on their results before it goes on.
class PerformanceBacktestTest : public LoadedCanvasTest {
 protected:
  // The report command; the window keeps its rectangle in .\RptWnd.ini, so from here on the
  // case works in a folder of its own.
  CSystemPerformanceWnd* OpenReport() {
    // The old working folder is remembered before it changes; an empty previous_ later tells
    // TearDown that no report was opened and there is nothing to go back to.
    previous_ = std::filesystem::current_path();
    // The process id in the name keeps test processes that run at the same time out of each
    // other's folder. Cases of one process reuse the same path one after another, which works
    // because TearDown removes it.
    folder_ = std::filesystem::temp_directory_path() / ("performance_backtest_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder_);
    std::filesystem::current_path(folder_);
    // SendMessage returns after the command has been handled, so the report window can be looked
    // up on the next line without pumping messages. If the command opened nothing, the lookup's
    // null passes through the cast to the caller.
    frame_->SendMessage(WM_COMMAND, 8251, 0);
    return static_cast<CSystemPerformanceWnd*>(CStratlabChart::GetReportWindow(1));
  }
  void TearDown() override {
    // The window goes first, because its report data points straight into the strategy's engine
    // (the first case compares those pointers). Taking the formula charts away earlier would leave
    // an open window with pointers into freed objects. It also goes while the working folder is
    // still the case's own, so its relative ini file stays in there.
    if (CWnd* report = CStratlabChart::GetReportWindow(1)) ::DestroyWindow(report->GetSafeHwnd());
    if (main_stock_) main_stock_->RemoveAllFormulaCharts();
    // The usage number is global to the process and the pip box case sets it to 9; put back to 0
    // here, it can't show the box in a later case.
    legacykit::TIV_AFX_DATA::GetData().nLibraryUsage = 0;
    // The process leaves the folder before it is deleted. Staying inside would leave later cases
    // with a working folder that no longer exists, and current_path() would throw for them.
    if (!previous_.empty()) std::filesystem::current_path(previous_);
    std::error_code ignored;
    // The overload with an error code doesn't throw, so a file that can't be removed doesn't turn
    // a passing case into a failing one.
    if (!folder_.empty()) std::filesystem::remove_all(folder_, ignored);
    // The base class comes last, since the lines above still use the canvas objects it set up.
    LoadedCanvasTest::TearDown();
  }
  // Both stay empty until OpenReport runs, and TearDown tests each of them for that.
  std::filesystem::path previous_, folder_;
  // A strategy object on the price pane with the compiled formula as its engine, run once.
  CSystem* RunStrategy(const char* lpszText) {
    _FORMULA_BASICINFO formula;
    formula.kind = KIND_STRATEGY;
    CFormulaManager manager;
    manager.LoadNewFormula(&formula);
    formula.kind = KIND_STRATEGY;
    formula.name = "MACross";
    formula.path = "C:\\F\\MACross.qst";
    CString text = lpszText;
    CFormulaManager::SecurityTempSet(text, 1);
    CFormulaManager::GetFormulaBody(&formula)->text = text;
    CFormulaManager::GetFormulaHeader(&formula)->verified = 1;
    // The engine is a bare pointer that this function owns until SetExecuteLang hands it to the
    // strategy object. The returns before that point delete it, and the ones after must not.
    auto* engine = new CExecuteLang;
    // Compiling comes before the strategy object is made, so a formula with a mistake ends here
    // with the compiler's messages joined into one failure text, for example "first; second; ",
    // and nothing has been added to the chart.
    if (!engine->ParseExecute(&formula, 1, canvas_->GetSafeHwnd())) {
      std::string errors;
      if (CPtrArray* list = engine->GetErrorInfo())
        for (INT_PTR i = 0; i < list->GetSize(); ++i) errors += static_cast<ERROR_INFO*>(list->GetAt(i))->text.GetString() + std::string("; ");
      ADD_FAILURE() << "the strategy does not compile: " << errors;
      delete engine;
      CFormulaManager::DeleteFormulaPointer(&formula, FALSE);
      return nullptr;
    }
    SYSTRADE_INFO info;
    info.Name = "MACross";
    CStrategy defaults;
    // The trade settings start from a fresh CStrategy's defaults, and the next three lines
    // override what the cases depend on. One fixed contract makes a trade's profit equal to its
    // price difference, which the first case uses to work out the figures by itself, and the
    // settings page is expected to show that same 1.
    info.Setup.Trade = defaults.GetTradeInfo();
    info.Setup.Trade.SizingMethod = 0;
    info.Setup.Trade.FixedContracts = 1;
    info.Setup.Trade.TradeDirection = 2;  // both sides
    auto* system = static_cast<CSystem*>(main_stock_->AddFormulaChart(
        FORMULA_OBJECT_STRATEGY, new CSystem(FORMULA_OBJECT_STRATEGY, formula), price_pane_, &formula, 0, &info, 0, '0'));
    // No strategy object took the engine over on this path, so it is still deleted here.
    if (system == nullptr) {
      ADD_FAILURE() << "the strategy object was not added";
      delete engine;
      return nullptr;
    }
    // This call also runs the back-test, and the result can be read as soon as it returns: the
    // draw information is tested below without any message pumping. The formula is passed by
    // address and can be released right afterwards.
    system->SetExecuteLang(engine, &formula);
    CFormulaManager::DeleteFormulaPointer(&formula, FALSE);
    // Missing draw information is the sign of a failed run. The engine belongs to the strategy
    // object by now, so this path returns without deleting it and asks the object for the error
    // text. That text can be null, hence the empty string in its place, as a null char pointer
    // must not be streamed.
    if (system->GetSystemDrawInfo() == nullptr) {
      ADD_FAILURE() << "the run failed: " << (system->GetExecuteLang()->GetRuntimeError() ? system->GetExecuteLang()->GetRuntimeError() : "");
      return nullptr;
    }
    return system;
  }
};

TEST_F(PerformanceBacktestTest, TheSummaryShowsTheEnginesFiguresAfterTheReportCommand) {
  // The short average crossing above the long one buys and crossing below sells, so the run yields
  // trades on both sides of the market.
  CSystem* system = RunStrategy(
      "If CrossUp(MA(Close, 3), MA(Close, 8)) Then Buy(\"B\", AtMarket);\n"
      "If CrossDown(MA(Close, 3), MA(Close, 8)) Then Sell(\"S\", AtMarket);");
  ASSERT_NE(system, nullptr);
  ASSERT_EQ(main_stock_->GetSystemChart(), system);
  // The engine's own report serves as the reference; the window must show this very object, which
  // the pointer comparison after opening checks.
  const STRATEGY_REPORT* report = system->GetExecuteLang()->GetStrategyReport();
  ASSERT_NE(report, nullptr);
  CPtrArray* positions = system->GetExecuteLang()->GetSystemPositionInfo();
  // More than one trade is needed for the figures below to mean anything. The message is built
  // from values that help when the bars don't cross, and as positions isn't asserted until later,
  // it prints -1 for a null list.
  ASSERT_GT(report->AllTrades.TotalTrades, 1) << "the demo bars cross; positions " << (positions ? positions->GetSize() : -1)
      << " bars " << main_stock_->GetMainStockDataCount() << " contracts " << system->GetSysTradeInfo()->Setup.Trade.FixedContracts;

  auto* window = OpenReport();
  ASSERT_NE(window, nullptr);
  platform::test::PumpMessages();
  EXPECT_EQ(window->GetReportData().pReport, report);
  CPtrArray* results = window->GetReportData().pResults;
  ASSERT_NE(results, nullptr);
  // Comparing addresses shows that the window got the engine's own list and not a copy. Its size
  // must match the main stock's bar count, one record for one bar.
  EXPECT_EQ(results, system->GetExecuteLang()->GetResult()->GetAt(0)) << "the per-bar records";
  EXPECT_EQ(results->GetSize(), main_stock_->GetMainStockDataCount());
  EXPECT_EQ(window->GetReportData().pBars, main_stock_->GetStockDynamicList());
  EXPECT_NE(window->GetReportData().pTradeInfo, nullptr);
  EXPECT_NE(window->GetReportData().pSpecialFuncs, nullptr);
  EXPECT_EQ(window->GetBasicData().DataKind, 2);
  EXPECT_EQ(window->GetBasicData().TotalBars, main_stock_->GetMainStockDataCount());
  // The yearly figures divide by this number of days, so it must not be 0 for a real back-test.
  EXPECT_GT(window->GetBasicData().DayCount, 0);

  auto* summary = static_cast<CSystemPerformanceTotalView*>(window->GetReportTab().GetView(0));
  ASSERT_NE(summary, nullptr);
  CSystemPerformanceTotalGrid& grid = summary->GetGrid();
  // Column 1 of the summary grid covers all trades; column 0, read at the end of the case, holds
  // the row labels.
  auto cell = [&grid](int row) {
    CString text;
    grid.QuickGetText(1, row, &text);
    return std::string(text.GetString());
  };
  // The figures again from the trade list: one contract a trade at a unit of 1 and no costs,
  // so a closed trade earns its price difference in its direction.
  struct Figures {
    double net = 0, gross_profit = 0, gross_loss = 0;
    int trades = 0, winners = 0, losers = 0, most_winners = 0, most_losers = 0;
  } f;
  // A signed streak: positive while winners follow each other, negative for losers. Two winners
  // and then a loser take it through 1, 2, -1, so one variable is enough for both longest streaks.
  int run = 0;
  ASSERT_NE(positions, nullptr);
  for (INT_PTR i = 0; i < positions->GetSize(); ++i) {
    const auto* position = static_cast<const POSITION_INFO*>(positions->GetAt(i));
    // A position can hold several trades, each with its own entry and exit, so the count runs over
    // the cores and not over the positions.
    for (INT_PTR k = 0; k < position->Cores->GetSize(); ++k) {
      const auto* trade = static_cast<const POSITION_CORE*>(position->Cores->GetAt(k));
      if (trade->ExitSignal == nullptr) continue;  // the open trade
      // Side acts as the sign. A short trade with Side -1, entered at 10 and left at 8 with one
      // contract, gives (8 - 10) * -1 * 1 = 2, a profit.
      const double profit = (trade->ExitSignal->Price - trade->EntrySignal->Price) * trade->Side * trade->Contracts;
      ++f.trades;
      f.net += profit;
      // A trade that closes at exactly its entry price is counted in trades but matches neither
      // branch. It adds to neither side and leaves the streak alone, so winner, flat, winner still
      // counts as a streak of 2.
      if (profit > 0) {
        f.gross_profit += profit;
        ++f.winners;
        run = run > 0 ? run + 1 : 1;
      } else if (profit < 0) {
        f.gross_loss += profit;
        ++f.losers;
        run = run < 0 ? run - 1 : -1;
      }
      f.most_winners = std::max(f.most_winners, run);
      // The losing streak is negative in run, so its sign is turned before the comparison; a
      // streak of three losers has run at -3 and stores 3.
      f.most_losers = std::max(f.most_losers, -run);
    }
  }
  // Without a winner and a loser the gross figures and streaks would be compared as plain zeros,
  // and the checks would prove little.
  ASSERT_GT(f.winners, 0);
  ASSERT_GT(f.losers, 0);
  auto number = [&cell](int row) {
    std::string text = cell(row);
    // The cells group thousands with commas and std::stod stops at the first character it can't
    // read, so "1,234.50" would come out as 1. An empty cell makes stod throw, which fails the
    // case.
    std::erase(text, ',');
    return std::stod(text);
  };
  // The money rows are compared with a margin of half a unit because the cell holds a rounded
  // text, while the counts further down must match exactly.
  EXPECT_NEAR(number(0), f.net, 0.5) << cell(0);
  EXPECT_NEAR(number(2), f.gross_profit, 0.5) << cell(2);
  EXPECT_NEAR(number(3), f.gross_loss, 0.5) << cell(3);
  EXPECT_EQ(number(8), f.trades);
  EXPECT_EQ(number(9), f.winners);
  EXPECT_EQ(number(10), f.losers);
  EXPECT_EQ(number(16), f.most_winners);
  EXPECT_EQ(number(20), f.most_losers);
  CString name;
  grid.QuickGetText(0, 0, &name);
  EXPECT_EQ(std::string(name.GetString()), "总盈亏(元)");
  EXPECT_NE(window->GetNameText().Find("(MACross)"), -1);
}

TEST_F(PerformanceBacktestTest, ThePeriodPageShowsTheMonthsOfTheDailyBackTest) {
  ASSERT_NE(RunStrategy("If CrossUp(MA(Close, 3), MA(Close, 8)) Then Buy(\"B\", AtMarket);\n"
                        "If CrossDown(MA(Close, 3), MA(Close, 8)) Then Sell(\"S\", AtMarket);"),
            nullptr);
  auto* window = OpenReport();
  ASSERT_NE(window, nullptr);
  window->SetWindowPos(nullptr, 0, 0, 900, 420, SWP_NOZORDER | SWP_NOACTIVATE);
  // Selecting the view leaves the page's refresh waiting in the message queue. The pump on the
  // next line lets it in; without it the page would have no periods yet.
  window->GetReportTab().SetActiveView(2);
  platform::test::PumpMessages();
  auto* page = static_cast<CSystemPerformanceTermView*>(window->GetReportTab().GetView(2));
  ASSERT_NE(page, nullptr);
  page->SelectTerm(CSystemPerformanceTermView::kTermMonth);
  const auto& months = page->GetTerms(CSystemPerformanceTermView::kTermMonth);
  // At least two months are needed, or splitting the result into periods would not be tested at
  // all.
  ASSERT_GE(months.size(), 2u);
  EXPECT_EQ(page->GetTable().GetNumberRows(), static_cast<LONG>(months.size()));
  // Every kind books the same total: the net profit of the closed trades and the open one's
  // first-bar value aside, the walk sums to the back-test's result.
  double sum[4] = {};
  // The four kinds cut the same back-test into periods of different length. GrossLoss is negative,
  // as in the report, so adding both gives a period's net result. The totals are added up in
  // different groupings, so they are compared with a tiny tolerance and not for equality.
  for (int kind = 0; kind < 4; ++kind)
    for (const TERM_RECORD& r : page->GetTerms(kind)) sum[kind] += r.GrossProfit + r.GrossLoss;
  for (int kind = 1; kind < 4; ++kind) EXPECT_NEAR(sum[kind], sum[0], 1e-6) << kind;
  page->GetTable().SortByColumn(1);  // the picture shows the down arrow on the result heading
  window->ShowWindow(SW_SHOWNA);
  // RDW_UPDATENOW paints the window and its children before the call returns, so the picture taken
  // below doesn't catch a half-drawn page.
  window->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  platform::test::PumpMessages();
  const std::filesystem::path dir = std::filesystem::path(SCREENSHOT_DIR) / "reports" / "period";
  std::filesystem::create_directories(dir);
  EXPECT_TRUE(platform::test::CaptureWindowToPng(window->GetSafeHwnd(), (dir / "period_months.png").string()));
}

TEST_F(PerformanceBacktestTest, TheStrategyPageJudgesTheBackTestOnAClickOfItsTab) {
  CSystem* system = RunStrategy(
      "If CrossUp(MA(Close, 3), MA(Close, 8)) Then Buy(\"B\", AtMarket);\n"
      "If CrossDown(MA(Close, 3), MA(Close, 8)) Then Sell(\"S\", AtMarket);");
  ASSERT_NE(system, nullptr);
  const STRATEGY_REPORT* report = system->GetExecuteLang()->GetStrategyReport();
  ASSERT_NE(report, nullptr);
  auto* window = OpenReport();
  ASSERT_NE(window, nullptr);
  window->SetWindowPos(nullptr, 0, 0, 700, 620, SWP_NOZORDER | SWP_NOACTIVATE);
  // An injected click lands on whatever is on the screen at that point, so the window has to be
  // visible and its messages handled before the tab is clicked. SW_SHOWNA shows it without
  // activating it.
  window->ShowWindow(SW_SHOWNA);
  platform::test::PumpMessages();
  CSystemPerformanceReportTab& tab = window->GetReportTab();
  CRect item;
  tab.GetItemRect(kPageStrategy, &item);
  CPoint point = item.CenterPoint();
  // GetItemRect answers in the tab's client coordinates while the injected click takes screen
  // coordinates.
  tab.ClientToScreen(&point);
  platform::test::InjectClick(platform::test::Button::Left, point.x, point.y);
  platform::test::PumpMessages();
  ASSERT_EQ(tab.GetCurSel(), kPageStrategy);
  auto* page = static_cast<CSystemPerformanceStrategyView*>(tab.GetView(kPageStrategy));
  const STRATEGY_ANALYSIS& a = page->GetAnalysis();
  // These are compared exactly, without a tolerance: the page must carry the report's own numbers
  // and not sums it made again.
  EXPECT_EQ(a.AllTrades.NetProfit, report->AllTrades.NetProfit);
  EXPECT_EQ(a.LongTrades.GrossProfit, report->LongTrades.GrossProfit);
  // The efficiencies are percentages, so 0 and 100 bound them. The profit in range leaves some
  // trades out at most, so it can equal the gross profit but not exceed it.
  for (const STRATEGY_ANALYSIS_BLOCK* b : {&a.LongTrades, &a.ShortTrades, &a.AllTrades}) {
    EXPECT_GE(b->EntryEfficiency, 0);
    EXPECT_LE(b->EntryEfficiency, 100);
    EXPECT_GE(b->ExitEfficiency, 0);
    EXPECT_LE(b->ExitEfficiency, 100);
    EXPECT_GE(b->Deviation, 0);
    EXPECT_LE(b->GrossProfitInRange, b->GrossProfit);
  }
  CSystemPerformanceStrategyGrid& grid = page->GetGrid();
  CString net, expected;
  grid.QuickGetText(1, 0, &net);
  // The expected text comes from the grid's own formatter, so the check doesn't depend on the
  // number of decimals. A net profit of exactly 0 is the exception, as its cell reads "0".
  grid.FormatValue(&expected, report->AllTrades.NetProfit, 0, -1);
  EXPECT_EQ(std::string(net.GetString()), report->AllTrades.NetProfit == 0 ? "0" : expected.GetString());
  // The month lists went once their Sharpe ratios were known.
  EXPECT_TRUE(page->GetMonths(CSystemPerformanceStrategyView::kAll).empty());
  window->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  platform::test::PumpMessages();
  const std::filesystem::path dir = std::filesystem::path(SCREENSHOT_DIR) / "reports" / "strategy";
  std::filesystem::create_directories(dir);
  EXPECT_TRUE(platform::test::CaptureWindowToPng(window->GetSafeHwnd(), (dir / "strategy_backtest.png").string()));
}

TEST_F(PerformanceBacktestTest, TheWinLossAndSettingsPagesDescribeTheSameBackTest) {
  ASSERT_NE(RunStrategy("If CrossUp(MA(Close, 3), MA(Close, 8)) Then Buy(\"B\", AtMarket);\n"
                        "If CrossDown(MA(Close, 3), MA(Close, 8)) Then Sell(\"S\", AtMarket);"),
            nullptr);
  auto* window = OpenReport();
  ASSERT_NE(window, nullptr);
  // The report is taken from the window here, so the pages are checked against what the window was
  // given.
  const STRATEGY_REPORT* report = window->GetReportData().pReport;
  ASSERT_NE(report, nullptr);
  CSystemPerformanceReportTab& tab = window->GetReportTab();
  tab.SetActiveView(kPageProfitLoss);
  platform::test::PumpMessages();
  auto* runs = static_cast<CSystemPerformanceProfitLossTradeView*>(tab.GetView(kPageProfitLoss));
  // Every closed winner and loser lies in exactly one run.
  int winners = 0, losers = 0;
  // A row stands for runs of one length and how often they happened. Two runs of 3 and one run of
  // 1 make 3 * 2 + 1 * 1 = 7 winners, which must equal the report's count.
  for (const TRADE_RUN_ROW& row : runs->GetWinRuns()) winners += row.Length * row.Occurrences;
  for (const TRADE_RUN_ROW& row : runs->GetLossRuns()) losers += row.Length * row.Occurrences;
  EXPECT_EQ(winners, report->AllTrades.NumWinTrades);
  EXPECT_EQ(losers, report->AllTrades.NumLosTrades);
  // A run has one start and one end, so the two lists must be equally long.
  EXPECT_EQ(runs->GetWinRunStarts().GetSize(), runs->GetWinRunEnds().GetSize());

  tab.SetActiveView(kPageSettings);
  platform::test::PumpMessages();
  auto* settings = static_cast<CSystemPerformanceSettingUpView*>(tab.GetView(kPageSettings));
  EXPECT_EQ(settings->GetBasicGrid().Text(1, 0), window->GetBasicData().ItemName);
  EXPECT_EQ(settings->GetBasicGrid().Text(1, 1), window->GetBasicData().SystemName);
  EXPECT_EQ(settings->GetCostGrid().Text(2, 4), "1") << "one contract a trade";
}

TEST_F(PerformanceBacktestTest, ThePipBoxShowsUnderThePipUsageWithResultsButNotOnTheLastPage) {
  ASSERT_NE(RunStrategy("If CrossUp(MA(Close, 3), MA(Close, 8)) Then Buy(\"B\", AtMarket);"), nullptr);
  // The usage is set before the report opens, because the box is expected to be visible right
  // after opening.
  legacykit::TIV_AFX_DATA::GetData().nLibraryUsage = 9;
  auto* window = OpenReport();
  ASSERT_NE(window, nullptr);
  CWnd* box = window->GetDlgItem(CSystemPerformanceWnd::kPipId);
  ASSERT_NE(box, nullptr);
  // The style bit is tested instead of IsWindowVisible, which would also need the parent windows
  // to be visible.
  EXPECT_TRUE(box->GetStyle() & WS_VISIBLE);
  window->GetReportTab().SetActiveView(6);
  EXPECT_FALSE(box->GetStyle() & WS_VISIBLE) << "the settings page";
  window->GetReportTab().SetActiveView(0);
  EXPECT_TRUE(box->GetStyle() & WS_VISIBLE);
  // Ticking it hands the flag to the page shown.
  box->SendMessage(BM_SETCHECK, BST_CHECKED);
  // BM_SETCHECK changes the box without telling its parent, so the click notification that a
  // user's tick would cause is sent by hand.
  window->SendMessage(WM_COMMAND, MAKEWPARAM(CSystemPerformanceWnd::kPipId, BN_CLICKED),
                      reinterpret_cast<LPARAM>(box->GetSafeHwnd()));
  platform::test::PumpMessages();
  EXPECT_EQ(window->GetReportTab().GetPipView(), 1);
}

}  // namespace
}  // namespace performance_report_backtest_test

namespace performance_report_backtest_test {
namespace {

TEST_F(PerformanceBacktestTest, TheGraphPageDrawsTheBackTestChosenWithTheLists) {
  ASSERT_NE(RunStrategy("If CrossUp(MA(Close, 3), MA(Close, 8)) Then Buy(\"B\", AtMarket);\n"
                        "If CrossDown(MA(Close, 3), MA(Close, 8)) Then Sell(\"S\", AtMarket);"),
            nullptr);
  auto* window = OpenReport();
  ASSERT_NE(window, nullptr);
  const STRATEGY_REPORT* report = window->GetReportData().pReport;
  ASSERT_NE(report, nullptr);
  window->SetWindowPos(nullptr, 0, 0, 760, 480, SWP_NOZORDER | SWP_NOACTIVATE);
  window->ShowWindow(SW_SHOWNA);
  platform::test::PumpMessages();
  CSystemPerformanceReportTab& tab = window->GetReportTab();
  // The point is passed by value, so turning it into screen coordinates doesn't touch the
  // caller's. The pump afterwards lets the click take effect before the next check.
  auto click = [](CWnd& wnd, CPoint point) {
    wnd.ClientToScreen(&point);
    platform::test::InjectClick(platform::test::Button::Left, point.x, point.y);
    platform::test::PumpMessages();
  };
  CRect item;
  tab.GetItemRect(kPageGraphs, &item);
  click(tab, item.CenterPoint());
  ASSERT_EQ(tab.GetCurSel(), kPageGraphs);
  auto* page = static_cast<CSystemPerformanceGraphView*>(tab.GetView(kPageGraphs));
  EXPECT_TRUE(page->GetKindList().IsWindowEnabled());
  EXPECT_NE(dynamic_cast<CSimulationProfitGraph*>(page->GetGraph()), nullptr) << "the cumulative profit first";
  EXPECT_EQ(page->GetTradePoints().GetSize(), static_cast<INT_PTR>(report->AllTrades.TotalTrades));
  EXPECT_EQ(page->GetWinPoints().GetSize(), static_cast<INT_PTR>(report->AllTrades.NumWinTrades));
  EXPECT_EQ(page->GetLossPoints().GetSize(), static_cast<INT_PTR>(report->AllTrades.NumLosTrades));
  ASSERT_GT(page->GetAccumPoints().GetSize(), 0);
  // The accumulated points hold a running sum, so the last one must have gathered the whole net
  // profit. The size is asserted above, or the index would be -1 for an empty list.
  const auto* last = static_cast<const TRADE_POINT*>(page->GetAccumPoints()[page->GetAccumPoints().GetSize() - 1]);
  EXPECT_NEAR(last->Value, report->AllTrades.NetProfit, 1e-6) << "the running sum ends at the net profit";
  ASSERT_GT(page->GetMonthlyResults().GetSize(), 1) << "the demo bars span months";
  // The trade graphs with the kind list, then the distribution with the variant list, as a
  // trader picks them: a click opens the list, a key moves the choice, Enter takes it.
  CRect list;
  page->GetKindList().GetClientRect(&list);
  click(page->GetKindList(), list.CenterPoint());
  platform::test::InjectKeyPress(VK_DOWN);
  platform::test::InjectKeyPress(VK_RETURN);
  platform::test::PumpMessages();
  // One key press down moves the choice from kind 0 to kind 1. The graph is fetched from the page
  // again after a choice, because an object of another class stands there then.
  ASSERT_EQ(page->GetKind(), 1);
  EXPECT_NE(dynamic_cast<CSimulationTradeGraph*>(page->GetGraph()), nullptr);
  page->GetVariantList().GetClientRect(&list);
  click(page->GetVariantList(), list.CenterPoint());
  // Three presses take the variant from 0 to 3. The page is asked for it by kind, hence the 1 in
  // GetVariant below.
  for (int i = 0; i < 3; ++i) platform::test::InjectKeyPress(VK_DOWN);
  platform::test::InjectKeyPress(VK_RETURN);
  platform::test::PumpMessages();
  ASSERT_EQ(page->GetVariant(1), 3);
  EXPECT_NE(dynamic_cast<CSimulationProfitLossSpreadGraph*>(page->GetGraph()), nullptr);
  const std::filesystem::path dir = std::filesystem::path(SCREENSHOT_DIR) / "reports" / "graphs";
  std::filesystem::create_directories(dir);
  window->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  platform::test::PumpMessages();
  EXPECT_TRUE(platform::test::CaptureWindowToPng(window->GetSafeHwnd(), (dir / "graphs_backtest_distribution.png").string()));
  page->SelectKind(0);
  window->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  platform::test::PumpMessages();
  EXPECT_TRUE(platform::test::CaptureWindowToPng(window->GetSafeHwnd(), (dir / "graphs_backtest_profit.png").string()));
}

// The pixels of a colour in an area of a graph's back buffer (buffer coordinates, which are
// one pixel in from the window's).
int CountColour(CTiv2DGraph& graph, const CRect& area, COLORREF colour) {
  CClientDC window(&graph);
  CDC mem;
  mem.CreateCompatibleDC(&window);
  // The graph's own bitmap is borrowed, and GDI allows a bitmap in just one device context at a
  // time. It has to be selected out again before returning, or the graph could not draw into it
  // afterwards.
  CBitmap* old = mem.SelectObject(&graph.GetBackBuffer());
  int count = 0;
  // The right and bottom edges are left out, as usual for a CRect, and the comparison adds 1 for a
  // match and 0 otherwise.
  for (int y = area.top; y < area.bottom; ++y)
    for (int x = area.left; x < area.right; ++x) count += mem.GetPixel(x + 1, y + 1) == colour;
  mem.SelectObject(old);
  return count;
}

// Every variant of the two-dimensional graphs, built from the back-test and drawn in the
// series colours of its kind.
TEST_F(PerformanceBacktestTest, EveryTwoDimensionalGraphDrawsTheBackTest) {
  ASSERT_NE(RunStrategy("If CrossUp(MA(Close, 3), MA(Close, 8)) Then Buy(\"B\", AtMarket);\n"
                        "If CrossDown(MA(Close, 3), MA(Close, 8)) Then Sell(\"S\", AtMarket);"),
            nullptr);
  auto* window = OpenReport();
  ASSERT_NE(window, nullptr);
  window->SetWindowPos(nullptr, 0, 0, 760, 480, SWP_NOZORDER | SWP_NOACTIVATE);
  window->ShowWindow(SW_SHOWNA);
  platform::test::PumpMessages();
  CSystemPerformanceReportTab& tab = window->GetReportTab();
  CRect item;
  tab.GetItemRect(kPageGraphs, &item);
  CPoint point = item.CenterPoint();
  tab.ClientToScreen(&point);
  platform::test::InjectClick(platform::test::Button::Left, point.x, point.y);
  platform::test::PumpMessages();
  ASSERT_EQ(tab.GetCurSel(), kPageGraphs);
  auto* page = static_cast<CSystemPerformanceGraphView*>(tab.GetView(kPageGraphs));
  constexpr COLORREF red = RGB(223, 2, 2), blue = RGB(0, 0, 206), green = RGB(0, 255, 0);
  constexpr COLORREF navy = RGB(0, 0, 128), magenta = RGB(255, 0, 255);
  // One graph to check: the two list choices that bring it up, the exact class expected, the
  // page's list it should draw and the picture's name. A null list means that the graph's own data
  // source gives the expected count.
  struct Case {
    int kind, variant;
    const std::type_info& type;
    const CPtrArray* list;
    std::vector<COLORREF> colours;  // drawn in the plot
    const char* file;
  };
  const Case cases[] = {
      {0, 0, typeid(CSimulationProfitGraph), nullptr, {red}, "profit.png"},
      {0, 1, typeid(CSimulationAccumTradeGraph), &page->GetAccumPoints(), {red}, "accumulated_trades.png"},
      {0, 2, typeid(CSimulationMonthlyProfitGraph), &page->GetMonthlyResults(), {red, blue}, "monthly_profit.png"},
      {0, 3, typeid(CSimulationMonthlyProfitGraph), &page->GetDailyResults(), {red, blue}, "weekly_profit.png"},
      {1, 0, typeid(CSimulationTradeGraph), &page->GetTradePoints(), {navy, green}, "all_trades.png"},
      {1, 1, typeid(CSimulationTradeGraph), &page->GetWinPoints(), {green, red}, "winning_trades.png"},
      {1, 2, typeid(CSimulationTradeGraph), &page->GetLossPoints(), {magenta, blue}, "losing_trades.png"},
      {2, 0, typeid(CSimulationEfficiencyGraph), &page->GetEfficiency(), {navy, green}, "total_efficiency.png"},
      {2, 1, typeid(CSimulationEfficiencyGraph), &page->GetEfficiency(), {green, red}, "entry_efficiency.png"},
      {2, 2, typeid(CSimulationEfficiencyGraph), &page->GetEfficiency(), {magenta, blue}, "exit_efficiency.png"},
      {3, 0, typeid(CSimulationFundIncDecGraph), &page->GetRunUpDown(), {blue}, "run_down.png"},
      {3, 1, typeid(CSimulationFundProfitGrpah), &page->GetRunUpDown(), {red, blue}, "profit_with_run_down.png"},
      {3, 4, typeid(CSimulationFundIncDecGraph), &page->GetRunUpDown(), {red}, "run_up.png"},
      {3, 5, typeid(CSimulationFundProfitGrpah), &page->GetRunUpDown(), {red, blue}, "profit_with_run_up.png"},
  };
  const std::filesystem::path dir = std::filesystem::path(SCREENSHOT_DIR) / "report-graphs";
  std::filesystem::create_directories(dir);
  for (const Case& c : cases) {
    page->SelectKind(c.kind);
    // The kind has to be chosen first, because a variant number has a meaning only within its
    // kind: 1 is the accumulated trades under kind 0 but the entry efficiency under kind 2.
    page->SelectVariant(c.variant);
    const std::string name = c.file;
    auto* graph = dynamic_cast<CSimulationGraph*>(page->GetGraph());
    // This must come before typeid below, which throws when it is applied to a null pointer's
    // target.
    ASSERT_NE(graph, nullptr) << name;
    // typeid compares the exact class, where a dynamic_cast would also accept a class derived from
    // the expected one.
    EXPECT_EQ(typeid(*graph), c.type) << name;
    const INT_PTR items = c.list ? c.list->GetSize() : graph->GetDataSource()->GetSize();
    ASSERT_GT(items, 0) << name;
    EXPECT_EQ(graph->GetPointCount(), items) << name;
    // The colours are counted in the back buffer before the window is redrawn, so choosing the
    // variant must already have drawn the graph. The redraw below serves the picture.
    for (COLORREF colour : c.colours)
      EXPECT_GT(CountColour(*graph, graph->GetPlotRect(), colour), 0) << name << " colour " << std::hex << colour;
    window->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    platform::test::PumpMessages();
    EXPECT_TRUE(platform::test::CaptureWindowToPng(window->GetSafeHwnd(), (dir / c.file).string())) << name;
  }
}

// On the monthly graph a trader holds the left button on the plot to read a month, then drags
// the divider between the panes.
TEST_F(PerformanceBacktestTest, TheMonthlyGraphTracksAMonthAndItsDividerIsDragged) {
  ASSERT_NE(RunStrategy("If CrossUp(MA(Close, 3), MA(Close, 8)) Then Buy(\"B\", AtMarket);\n"
                        "If CrossDown(MA(Close, 3), MA(Close, 8)) Then Sell(\"S\", AtMarket);"),
            nullptr);
  auto* window = OpenReport();
  ASSERT_NE(window, nullptr);
  window->SetWindowPos(nullptr, 0, 0, 760, 480, SWP_NOZORDER | SWP_NOACTIVATE);
  window->ShowWindow(SW_SHOWNA);
  platform::test::PumpMessages();
  CSystemPerformanceReportTab& tab = window->GetReportTab();
  tab.SetActiveView(kPageGraphs);
  platform::test::PumpMessages();
  auto* page = static_cast<CSystemPerformanceGraphView*>(tab.GetView(kPageGraphs));
  // The page starts on kind 0, where variant 2 is the monthly profit graph.
  page->SelectVariant(2);
  auto* graph = dynamic_cast<CSimulationMonthlyProfitGraph*>(page->GetGraph());
  ASSERT_NE(graph, nullptr);
  window->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  platform::test::PumpMessages();
  // The pane edges and month positions are relative to the graph window, while the injected mouse
  // takes screen coordinates.
  auto screen = [graph](int x, int y) {
    CPoint point(x, y);
    graph->ClientToScreen(&point);
    return point;
  };
  const std::filesystem::path dir = std::filesystem::path(SCREENSHOT_DIR) / "report-graphs";
  std::filesystem::create_directories(dir);
  // Held on the second month: the cross-hair, the month's texts in both panes and the tip.
  const int x = graph->GetPositions()[1].x + 1, y = graph->GetUpperPane().top + 60;
  CPoint at = screen(x, y);
  platform::test::InjectMouseMove(at.x, at.y);
  platform::test::InjectMouseButton(platform::test::Button::Left, true, at.x, at.y);
  platform::test::PumpMessages();
  // The tip exists only while the button is held; after the release it must be gone, which is
  // checked by its null pointer.
  ASSERT_NE(graph->GetValueTip(), nullptr);
  EXPECT_TRUE(platform::test::CaptureWindowToPng(window->GetSafeHwnd(), (dir / "monthly_profit_tracking.png").string()));
  platform::test::InjectMouseButton(platform::test::Button::Left, false, at.x, at.y);
  platform::test::PumpMessages();
  EXPECT_EQ(graph->GetValueTip(), nullptr);
  // The divider, taken within two pixels and dragged up by 50.
  const int divider = graph->GetUpperPane().bottom;
  at = screen(x, divider + 1);
  platform::test::InjectMouseMove(at.x, at.y);
  platform::test::PumpMessages();
  // Hovering near the divider must switch the mouse mode before the button goes down, because the
  // press then starts a divider drag and not the reading of a month. The mode is asked from the
  // class, not from this graph.
  EXPECT_EQ(CTiv2DGraph::GetMouseMode(), CTiv2DGraph::kModeLine);
  platform::test::InjectMouseButton(platform::test::Button::Left, true, at.x, at.y);
  // The drag goes in five moves of 10 pixels, each handled before the next one, the way a real
  // mouse arrives.
  for (int step = 1; step <= 5; ++step) {
    at = screen(x, divider + 1 - 10 * step);
    platform::test::InjectMouseMove(at.x, at.y);
    platform::test::PumpMessages();
  }
  platform::test::InjectMouseButton(platform::test::Button::Left, false, at.x, at.y);
  platform::test::PumpMessages();
  // The last move goes to divider + 1 - 50, which is divider - 49. Both panes must meet there, so
  // the divider follows the pointer itself and the one pixel it was taken off by is not added
  // back.
  EXPECT_EQ(graph->GetUpperPane().bottom, divider - 49);
  EXPECT_EQ(graph->GetLowerPane().top, divider - 49);
  window->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  platform::test::PumpMessages();
  EXPECT_TRUE(platform::test::CaptureWindowToPng(window->GetSafeHwnd(), (dir / "monthly_profit_divider.png").string()));
}

}  // namespace
}  // namespace performance_report_backtest_test
