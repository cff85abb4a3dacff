// The portfolio report's pages on hand-made entries: the total report's rows, colours and
// decimals, its double click and row heights, and its text form against a committed text.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/testing/capture.h"
#include "platform/testing/display.h"
#include "portfolio_fixture.h"
#include "stratlab/reports/systemportfolioreportview.h"
#include "stratlab/reports/systemportfoliostrategyview.h"
#include "stratlab/reports/systemportfoliotermview.h"

namespace portfolio_pages_test {
namespace {

using namespace portfolio_fixture;

// The grid's text colours: red for profits, blue for losses, black for counts, dates, ratios and
// zero amounts.
constexpr COLORREF kRed = RGB(223, 2, 2), kBlue = RGB(0, 0, 206), kBlack = RGB(0, 0, 0);

// The all-trades group in the report's field order.
struct Group {
  // The field order is significant: the structure is copied byte for byte over the report's
  // all-trades block, so a field moved here would land in another one there without any error.
  double firstEntry, grossLoss, grossProfit, net, largestLoss, largestWin, consecLosers, consecWinners, held,
      drawDown, losers, winners, loserBars, winnerBars, trades;
};

// Fills the entry in place and returns the same pointer, so it can be wrapped around MakeEntry in
// one expression.
SavedReport* WithReport(SavedReport* entry, const Group& g, int decimals, const char* item) {
  entry->pReport = new STRATEGY_REPORT{};
  // Catches a field added or removed on one side. Two fields swapped would pass, since all of them
  // are doubles.
  static_assert(sizeof(Group) == sizeof(STRATEGY_REPORT_BLOCK));
  std::memcpy(&entry->pReport->AllTrades, &g, sizeof g);
  entry->BasicData.PriceUnit = decimals;
  entry->BasicData.ItemName = item;
  // The prefix makes the strategy name differ from the item name, so a grid that shows the wrong
  // one of the two is noticed: "Scu2701" against "cu2701".
  entry->BasicData.SystemName = CString("S") + item;
  entry->BasicData.Cycle = "日";
  return entry;
}


// One position of closed long trades with these profits, entered at 100 between bars 0 and 4.
void AddTrades(SavedReport* entry, const std::vector<double>& profits) {
  // The list is made on first use, so further calls for the same entry add positions to it. Each
  // call adds exactly one position, however many profits are given.
  if (entry->pPositions == nullptr) entry->pPositions = new CPtrArray;
  auto* position = new POSITION_INFO();
  position->Cores = new CPtrArray;
  position->EntryBar = 0;
  position->ExitBar = 4;
  // The trades differ only in net profit. Entry price, high, low and bars are the same for all, so
  // expected values can be worked out from the profits alone.
  for (double profit : profits) {
    auto* trade = new POSITION_CORE();
    trade->Side = 1;
    trade->HighPrice = 110;
    trade->LowPrice = 95;
    trade->EntryBar = 0;
    trade->ExitBar = 4;
    trade->Profit.Net = profit;
    trade->EntrySignal = new SIGNAL_CORE();
    trade->EntrySignal->Price = 100;
    trade->ExitSignal = new SIGNAL_CORE();
    trade->ExitSignal->Contracts = 1;
    // The link back to the position lets code that holds a trade reach the position it belongs to.
    trade->Owner = position;
    position->Cores->Add(trade);
  }
  entry->pPositions->Add(position);
}

// A report group from closed trades' profits.
Group GroupOf(const std::vector<double>& profits) {
  // Starts from zeros and fills only the counts and sums. A profit of exactly 0 counts as a trade
  // but neither as a winner nor as a loser, so {0, 0} gives 2 trades, 0 winners and 0 losers.
  Group g{};
  for (double p : profits) {
    g.trades += 1;
    g.net += p;
    if (p > 0) g.winners += 1, g.grossProfit += p;
    // The gross loss stays negative, as in the hand-written groups below.
    if (p < 0) g.losers += 1, g.grossLoss += p;
  }
  return g;
}

class PortfolioPagesTest : public PortfolioFolderTest {
 protected:
  // Three entries: one with trades and an open position, one without losers (4 decimals), one
  // without trades.
  AnsweredPortfolio* Filled() {
    // Null is passed on to the caller, because ASSERT cannot be used in a function that returns a
    // pointer.
    AnsweredPortfolio* window = OpenAnswered();
    if (window == nullptr) return nullptr;
    // Each triple starts with a date and ends with the profit accumulated up to it. The group's
    // figures follow the field order above: a gross loss of -300 over 2 losers, a gross profit of
    // 900 over 3 winners, net 600 over 5 trades.
    SavedReport* a = WithReport(MakeEntry({{20260105, 1000, 0}, {20260204, 1000, 600}}),
                                {1000, -300, 900, 600, -200, 500, 1, 2, 0, -400, 2, 3, 4, 9, 5}, 0, "cu2701");
    a->pPositions = new CPtrArray;
    auto* position = new POSITION_INFO();
    position->Contracts = 1;
    // The open profit is in no closed trade, so it shows up only in the row that adds it: 600 net
    // becomes 650.
    position->OpenProfit = 50;
    position->Cores = new CPtrArray;
    a->pPositions->Add(position);
    SavedReport* b = WithReport(MakeEntry({{20260106, 1000, 100}}), {0, 0, 100, 100, 0, 100, 0, 1, 0, 0, 0, 1, 0, 3, 1},
                                4, "rb2701");
    // The empty braces give a group of zeros, so every ratio of this entry has a zero divisor.
    SavedReport* c = WithReport(MakeEntry({{20260107, 1000, 0}}), {}, 0, "au2612");
    CPtrArray list;
    for (SavedReport* e : {a, b, c}) list.Add(e);
    window->SetReportList(&list);
    // Setting the list does not fill the pages by itself here; each test calls Recalculate after
    // it and before reading a cell.
    window->Recalculate();
    return window;
  }
  static CSystemPortfolioReportGrid& Grid(CSystemPortfolioReportWnd* window) {
    return static_cast<CSystemPortfolioReportView*>(window->GetPage(0))->GetGrid();
  }
  static void Capture(CWnd* window, const char* lpszName) {
    window->SetWindowPos(nullptr, 0, 0, 760, 560, SWP_NOMOVE | SWP_NOZORDER);
    window->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    platform::test::PumpMessages();
    const fs::path dir = fs::path(SCREENSHOT_DIR) / "reports" / "portfolio";
    fs::create_directories(dir);
    EXPECT_TRUE(platform::test::CaptureWindowToPng(window->GetSafeHwnd(), (dir / lpszName).string()));
  }
  static std::string Text(CUGCtrl& grid, int col, LONG row) {
    CString text;
    grid.QuickGetText(col, row, &text);
    return text.GetString();
  }
  // The colour is read from the whole cell, as the quick accessor used above returns only the
  // text.
  static COLORREF Colour(CUGCtrl& grid, int col, LONG row) {
    CUGCell cell;
    grid.GetCell(col, row, &cell);
    return cell.GetTextColor();
  }
};

TEST_F(PortfolioPagesTest, TheTotalReportsRowsColoursAndDecimals) {
  AnsweredPortfolio* window = Filled();
  ASSERT_NE(window, nullptr);
  CSystemPortfolioReportGrid& grid = Grid(window);
  // One column of names, one for the portfolio and one for each of the three entries, so entry i
  // stands in column i + 2.
  ASSERT_EQ(grid.GetNumberCols(), 5);
  ASSERT_EQ(grid.GetNumberRows(), 28);
  EXPECT_EQ(Text(grid, 1, -1), "综合");
  EXPECT_EQ(Text(grid, 2, -1), "cu2701");
  struct Case {
    int col;
    LONG row;
    const char* text;
    COLORREF colour;
  };
  // Column 2 traced from its group: average trade 600 / 5 = 120, average win 900 / 3 = 300,
  // average loss -300 / 2 = -150, their ratio 2.00, profit factor 900 / 300 = 3.00, net over
  // drawdown 600 / 400 = 1.50, capital 1000 + 400 = 1,400 and return 600 / 1400 = 42.86. For the
  // portfolio, 4 winners of 6 trades round to 67, and (1000 / 4) / (300 / 2) gives 1.6667.
  const Case cases[] = {
      {2, 0, "Scu2701", kBlack}, {2, 1, "日", kBlack}, {2, 2, "2026/01/05", kBlack}, {2, 3, "2026/02/04", kBlack},
      {2, 4, "600", kRed}, {2, 5, "650", kRed}, {2, 6, "900", kRed}, {2, 7, "-300", kBlue},
      {2, 8, "7,065", kRed},  // 600 x 365 / 31 days
      {2, 9, "5", kBlack}, {2, 10, "3", kBlack}, {2, 11, "2", kBlack}, {2, 12, "60.00", kBlack}, {2, 13, "120", kBlack},
      {2, 14, "2.00", kBlack}, {2, 15, "500", kRed}, {2, 16, "300", kRed}, {2, 17, "2", kBlack}, {2, 18, "3", kBlack},
      {2, 19, "-200", kBlue}, {2, 20, "-150", kBlue}, {2, 21, "1", kBlack}, {2, 22, "2", kBlack},
      {2, 23, "-400", kBlack}, {2, 24, "1.50", kBlack}, {2, 25, "3.00", kBlack}, {2, 26, "1,400", kBlack},
      {2, 27, "42.86", kBlack},
      // No losers: "不能" for the ratios over losses, "0" for the averages over no losers.
      {3, 4, "100.0000", kRed}, {3, 14, "不能", kBlack}, {3, 25, "不能", kBlack}, {3, 20, "0", kBlack},
      {3, 22, "0", kBlack}, {3, 24, "不能", kBlack}, {3, 18, "3", kBlack},
      // No trades.
      {4, 12, "0", kBlack}, {4, 13, "0", kBlack}, {4, 4, "0", kBlack},
      // The portfolio: amounts with the largest decimals, ratios with at least as many.
      {1, 2, "2026/01/05", kBlack}, {1, 3, "2026/02/04", kBlack}, {1, 4, "700.0000", kRed},
      {1, 5, "750.0000", kRed}, {1, 9, "6", kBlack}, {1, 12, "67", kBlack}, {1, 14, "1.6667", kBlack},
      {1, 15, "500.0000", kRed}, {1, 19, "-200.0000", kBlue}, {1, 23, "0", kBlack}, {1, 24, "不能", kBlack},
      {1, 25, "3.3333", kBlack}, {1, 26, "1,000.0000", kBlack}, {1, 27, "70.0000", kBlack},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Text(grid, c.col, c.row), c.text) << "column " << c.col << " row " << c.row;
    // The colour is checked together with the text, as a wrong sign test would change only the
    // colour.
    EXPECT_EQ(Colour(grid, c.col, c.row), c.colour) << "column " << c.col << " row " << c.row;
  }
  EXPECT_EQ(Text(grid, 0, 4), "总盈亏") << "no unit text outside pip units";
  Capture(window, "report_page.png");
}

TEST_F(PortfolioPagesTest, TheTotalReportOpensAnEntryFitsItsRowsAndSurvivesADamagedDate) {
  AnsweredPortfolio* window = Filled();
  ASSERT_NE(window, nullptr);
  CSystemPortfolioReportGrid& grid = Grid(window);
  grid.OnTH_DClicked(0, -1, nullptr, nullptr, 0);
  grid.OnTH_DClicked(1, -1, nullptr, nullptr, 0);
  // The name column and the portfolio column stand for no single entry, so a double click on their
  // headings opens nothing. Column 3 belongs to entry 1.
  EXPECT_TRUE(window->shownReports.empty());
  grid.OnTH_DClicked(3, -1, nullptr, nullptr, 0);
  EXPECT_EQ(window->shownReports, (std::vector<const SavedReport*>{window->GetEntry(1)}));

  // The heading and 28 rows share the height. 290 / 29 is 10, below the smallest height of 16, so
  // the rows stay at 16 and a vertical scroll bar 10 wide appears. At 580 each gets 20 and no bar
  // is needed.
  grid.FitRowHeights(290);
  EXPECT_EQ(grid.GetTH_Height(), 16);
  EXPECT_EQ(grid.GetVS_Width(), 10);
  grid.FitRowHeights(29 * 20);
  EXPECT_EQ(grid.GetTH_Height(), 20);
  EXPECT_EQ(grid.GetVS_Width(), 0);

  // A date outside the calendar: row 8 shows "0" and the column is filled to its end.
  SavedReport* damaged = WithReport(MakeEntry({{20261399, 1000, 0}, {20261400, 1000, 10}}),
                                    {0, 0, 10, 10, 0, 10, 0, 1, 0, 0, 0, 1, 0, 1, 1}, 0, "bad");
  CPtrArray list;
  list.Add(damaged);
  window->SetReportList(&list);
  window->Recalculate();
  // No number of days can be counted from month 13, so the yearly profit falls back to "0". The
  // rows below it are still filled, which the next checks confirm.
  EXPECT_EQ(Text(grid, 2, 8), "0");
  // The return divides by first entry plus drawdown, and both are 0 in this group.
  EXPECT_EQ(Text(grid, 2, 27), "不能");
  EXPECT_EQ(Text(grid, 2, 25), "不能");

  // No entries: the names and the portfolio heading only.
  window->SetReportList(nullptr);
  window->Recalculate();
  EXPECT_EQ(grid.GetNumberCols(), 2);
  // The row names do not depend on entries and stay in place when the list is empty.
  EXPECT_EQ(Text(grid, 0, 27), "收益率(%)");
  EXPECT_EQ(Text(grid, 1, 4), "") << "nothing left of the earlier fill";
}


TEST_F(PortfolioPagesTest, TheStrategyAnalysisRatiosOutliersAndPortfolioColumn) {
  AnsweredPortfolio* window = OpenAnswered();
  ASSERT_NE(window, nullptr);
  // Ten winners of 1 and one of 100, more than three deviations above their average.
  std::vector<double> winners(10, 1.0);
  // The average is 110 / 11 = 10 and the deviation about 28.5, so the limit of three deviations
  // lies near 95.4 and 100 is beyond it. With fewer small winners the large one would raise the
  // limit above itself.
  winners.push_back(100);
  SavedReport* a = WithReport(MakeEntry({{20260105, 1000, 0}, {20260110, 1000, 110}}), GroupOf(winners), 0, "a");
  AddTrades(a, winners);
  // Trades at break-even only.
  SavedReport* b = WithReport(MakeEntry({{20260103, 1000, 0}, {20260108, 1000, 0}}), GroupOf({0, 0}), 0, "b");
  AddTrades(b, {0, 0});
  CPtrArray list;
  list.Add(a);
  list.Add(b);
  window->SetReportList(&list);
  window->Recalculate();
  CSystemPortfolioStrategyGrid& grid = static_cast<CSystemPortfolioStrategyView*>(window->GetPage(1))->GetGrid();
  ASSERT_EQ(grid.GetNumberCols(), 4);
  // Without the outlier, 110 - 100 leaves the 10 of row 19. Break-even trades are neither wins nor
  // losses, so the second strategy has a winning rate of 0, yet its two trades count in the
  // portfolio's divisor: 11 / 13 = 84.62.
  const struct {
    int col;
    LONG row;
    const char* text;
  } cases[] = {
      {0, -1, "商品名"}, {1, -1, "综合"}, {2, -1, "a"},
      {2, 5, "110"}, {2, 19, "10"},                    // the outlier counts in the profit, not without outliers
      {2, 7, "不能"}, {2, 9, "不能"}, {2, 14, "不能"},  // no losers
      {2, 10, "100.00"}, {3, 10, "0"},                 // break-even trades only: no winning rate
      {3, 7, "不能"}, {3, 8, "0"},
      {1, 2, "2026/01/03"}, {1, 3, "2026/01/10"}, {1, 4, "110"},  // the earlier start, the later end, the sum
      {1, 10, "84.62"},                                           // 11 winners of 13 trades
  };
  for (const auto& c : cases) EXPECT_EQ(Text(grid, c.col, c.row), c.text) << "column " << c.col << " row " << c.row;
  // Ten trades lie 9 below the average of 10 and one lies 90 above it. The sum is divided by the
  // full count of 11, not by one less.
  const double sigma = std::sqrt((10 * 81.0 + 8100) / 11);
  EXPECT_EQ(Text(grid, 2, 16), std::string(legacykit::ConvertDoubleToString(sigma, 1, 0, 0, 1)));
  EXPECT_EQ(grid.GetCombinedStats().ClosedTrades, 13);
  // Bars are counted once per position, 4 + 4. Counted per trade they would be 13 x 4 = 52.
  EXPECT_EQ(grid.GetCombinedStats().BarsHeld, 8) << "a position of four bars each";

  // Too little for all rows at the smallest height of 16, so the rows keep 16, equal to the
  // heading, and the scroll bar takes 10.
  grid.FitRowHeights(300);
  EXPECT_EQ(grid.GetTH_Height(), 16);
  EXPECT_EQ(grid.GetRowHeight(0), 16);
  EXPECT_EQ(grid.GetVS_Width(), 10);
  window->GetTab().SetActiveView(1);
  Capture(window, "strategy_page.png");
}


TEST_F(PortfolioPagesTest, ThePeriodAnalysisByMonthAndYearAndByMethod) {
  AnsweredPortfolio* window = OpenAnswered();
  ASSERT_NE(window, nullptr);
  // The profits are accumulated, so a month's own result is the difference from the month before:
  // 100, 200 and 100 for the first strategy, 50 and 100 for the second.
  SavedReport* a = MakeEntry({{20260115, 1000, 100}, {20260216, 1000, 300}, {20260316, 1000, 400}});
  SavedReport* b = MakeEntry({{20260115, 1000, 50}, {20260216, 1000, 150}});  // ends a month early
  a->BasicData.ItemName = "a";
  b->BasicData.ItemName = "b";
  CPtrArray list;
  list.Add(a);
  list.Add(b);
  window->SetReportList(&list);
  window->Recalculate();
  auto* view = static_cast<CSystemPortfolioTermView*>(window->GetPage(2));
  CSystemPortfolioTermGrid& grid = view->GetGrid();
  ASSERT_EQ(grid.GetNumberCols(), 5);
  // Five fixed rows above the periods and one row for each of the three months. The fixed rows are
  // locked, so they stay in view while the months scroll.
  ASSERT_EQ(grid.GetNumberRows(), 8);
  EXPECT_EQ(grid.m_GI->m_numLockRows, 5);
  const double mean = 550.0 / 3;
  // The portfolio's months are 150, 300 and 100. Their average is 183.33 and the deviation, taken
  // over all three months, about 84.98, which gives a ratio of about 2.16.
  const double sigma = std::sqrt(((150 - mean) * (150 - mean) + (300 - mean) * (300 - mean) + (100 - mean) * (100 - mean)) / 3);
  // Uses the program's own conversion, so the comparison does not depend on a second way of
  // rounding.
  auto two = [](double v) { return std::string(legacykit::ConvertDoubleToString(v, 1, 0, 2, 1)); };
  // Periods run from newest to oldest. Column 1 is the sum and column 2 the average per strategy,
  // so February shows 100 + 200 = 300 and 300 / 2 = 150. Column 3 is the first strategy.
  const struct {
    int col;
    LONG row;
    std::string text;
  } byMonth[] = {
      {0, 4, "年/月"}, {0, 5, "2026/03"}, {0, 6, "2026/02"}, {0, 7, "2026/01"},
      {1, 1, two(mean)}, {1, 2, two(sigma)}, {1, 3, two(mean / sigma)},
      {1, 5, "100.00"}, {1, 6, "300.00"}, {1, 7, "150.00"}, {2, 6, "150.00"},
      {3, 5, "100"}, {3, 6, "200"}, {3, 7, "100"},
      {4, 5, "N/A"}, {4, 6, "100"}, {4, 7, "50"},  // the newest month without the strategy
      {3, -1, "a"}, {3, 4, "a"}, {3, 0, "S"},
  };
  for (const auto& c : byMonth) EXPECT_EQ(Text(grid, c.col, c.row), c.text) << "column " << c.col << " row " << c.row;
  EXPECT_EQ(Colour(grid, 4, 5), kBlack);
  EXPECT_EQ(Colour(grid, 1, 5), RGB(223, 2, 2));

  // The accumulated profit: the periods change, the summary does not.
  const std::string summary = Text(grid, 1, 1) + Text(grid, 1, 2) + Text(grid, 3, 1);
  view->GetMethodChooser().SetCurSel(1);
  // SetCurSel changes the selection without notifying the parent, so the notification that a
  // user's choice would cause is sent by hand.
  view->SendMessage(WM_COMMAND, MAKEWPARAM(CSystemPortfolioTermView::kMethodId, CBN_SELCHANGE),
                    reinterpret_cast<LPARAM>(view->GetMethodChooser().GetSafeHwnd()));
  EXPECT_EQ(grid.GetMethod(), 1);
  // March now shows everything earned so far, 150 + 300 + 100 = 550, and the second strategy's
  // February shows 50 + 100 = 150.
  EXPECT_EQ(Text(grid, 1, 5), "550.00");
  EXPECT_EQ(Text(grid, 3, 5), "400");
  EXPECT_EQ(Text(grid, 4, 6), "150");
  EXPECT_EQ(Text(grid, 1, 1) + Text(grid, 1, 2) + Text(grid, 3, 1), summary);

  // By year: no deviation nor Sharpe ratio.
  view->GetPeriodChooser().SetCurSel(3);
  view->SendMessage(WM_COMMAND, MAKEWPARAM(CSystemPortfolioTermView::kPeriodId, CBN_SELCHANGE),
                    reinterpret_cast<LPARAM>(view->GetPeriodChooser().GetSafeHwnd()));
  EXPECT_EQ(grid.GetKind(), 3);
  EXPECT_EQ(Text(grid, 0, 4), "年");
  for (int col : {1, 2, 3, 4})
    for (LONG row : {2L, 3L}) EXPECT_EQ(Text(grid, col, row), "N/A") << col << " " << row;
  // All dates lie in 2026, so the three month rows become a single year row.
  EXPECT_EQ(Text(grid, 0, 5), "2026");

  grid.OnTH_DClicked(2, -1, nullptr, nullptr, 0);
  EXPECT_TRUE(window->shownReports.empty());
  // The average column shifts the strategies one to the right of the other pages: here entry i
  // stands in column i + 3, so column 4 opens the second one.
  grid.OnTH_DClicked(4, -1, nullptr, nullptr, 0);
  EXPECT_EQ(window->shownReports, (std::vector<const SavedReport*>{b}));
  // The two days are a Wednesday and the Thursday after it, on either side of a month's end. Under
  // kind 1 they must share a key, so the key cannot depend on the month.
  EXPECT_EQ(CSystemPortfolioPeriods::PeriodKey(1, 20260930), CSystemPortfolioPeriods::PeriodKey(1, 20261001));

  // Back to months for the picture. The accumulated method chosen above is still in force.
  view->GetPeriodChooser().SetCurSel(2);
  view->SendMessage(WM_COMMAND, MAKEWPARAM(CSystemPortfolioTermView::kPeriodId, CBN_SELCHANGE),
                    reinterpret_cast<LPARAM>(view->GetPeriodChooser().GetSafeHwnd()));
  window->GetTab().SetActiveView(2);
  Capture(window, "term_page.png");
}

TEST_F(PortfolioPagesTest, FourStrategiesShareTheMonthsProfitInTheAverageColumn) {
  AnsweredPortfolio* window = OpenAnswered();
  ASSERT_NE(window, nullptr);
  CPtrArray list;
  for (int i = 0; i < 4; ++i) list.Add(MakeEntry({{20260115, 1000, 100}}));
  window->SetReportList(&list);
  window->Recalculate();
  CSystemPortfolioTermGrid& grid = static_cast<CSystemPortfolioTermView*>(window->GetPage(2))->GetGrid();
  EXPECT_EQ(Text(grid, 1, 5), "400.00");
  // The divisor is the number of strategies, 400 / 4, which the two-strategy test above could not
  // tell from a fixed 2.
  EXPECT_EQ(Text(grid, 2, 5), "100.00");
  // No strategies: the label columns and the portfolio column only.
  window->SetReportList(nullptr);
  window->Recalculate();
  // With no strategy and no period, the three leading columns and the five fixed rows remain, and
  // the average is left blank.
  EXPECT_EQ(grid.GetNumberCols(), 3);
  EXPECT_EQ(grid.GetNumberRows(), 5);
  EXPECT_EQ(Text(grid, 2, 1), "");
}

// Each grid page keeps its grid across the view's width, the period page's below its band of
// choosers, and makes it with the grid id.
TEST_F(PortfolioPagesTest, TheGridPagesLayTheirGridBelowTheirBand) {
  AnsweredPortfolio* window = Filled();
  ASSERT_NE(window, nullptr);
  // Pairs each page with its grid and the height kept free above it. Only the period page has
  // choosers, so only its grid starts at 30.
  const struct {
    int page;
    CWnd* grid;
    int top;
  } cases[] = {
      {0, &static_cast<CSystemPortfolioReportView*>(window->GetPage(0))->GetGrid(), 0},
      {1, &static_cast<CSystemPortfolioStrategyView*>(window->GetPage(1))->GetGrid(), 0},
      {2, &static_cast<CSystemPortfolioTermView*>(window->GetPage(2))->GetGrid(), 30},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.page);
    CWnd* page = window->GetPage(c.page);
    // Resizing sends the size message before the call returns, so the grid is already laid out
    // when it is measured.
    page->MoveWindow(0, 0, 420, 260);
    ASSERT_NE(c.grid->GetSafeHwnd(), nullptr);
    EXPECT_EQ(c.grid->GetDlgCtrlID(), static_cast<int>(CSystemPortfolioGridPageView::kGridId));
    CRect grid;
    c.grid->GetWindowRect(&grid);
    // GetWindowRect gives screen coordinates, which must be converted to the page's own before
    // they are compared with its client area.
    page->ScreenToClient(&grid);
    CRect client;
    page->GetClientRect(&client);
    EXPECT_EQ(grid, CRect(0, c.top, client.right, client.bottom));
  }
}

// Read in binary so that the line ends stay as stored, since the texts are compared byte for byte.
// A missing file gives an empty string, which callers rule out first: an empty expectation would
// match an empty result.
std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST_F(PortfolioPagesTest, TheTotalReportsTextFormAndTheExportFileAreTheCommittedTexts) {
  AnsweredPortfolio* window = Filled();
  ASSERT_NE(window, nullptr);
  CString text;
  static_cast<CSystemPortfolioPageView*>(window->GetPage(0))->GetReportText(text);
  const std::string expected = ReadAll(std::string(TEST_SOURCE_DIR) + "/tests/data/portfolio/report_view.txt");
  // With the variable set, the produced text is written out before any check can end the test, so
  // it is available even when the committed text is missing or differs.
  if (const char* dump = std::getenv("PORTFOLIO_TEXT_DUMP")) std::ofstream(dump, std::ios::binary) << text.GetString();
  ASSERT_FALSE(expected.empty());
  EXPECT_EQ(std::string(text.GetString()), expected);
  // The window takes this path as the answer for where to save, so no file dialog opens.
  window->exportPath = (dir_ / "out.txt").string().c_str();
  window->SendMessage(WM_COMMAND, MAKEWPARAM(CSystemPortfolioReportWnd::kSaveId, BN_CLICKED), 0);
  // The file is the page's text form with a title block in front, so the same committed text
  // serves both checks.
  EXPECT_EQ(ReadAll((dir_ / "out.txt").string()), "\r\n策略组合分析\r\n\r\n" + expected);

  // The strategy analysis of the same portfolio.
  CString strategy;
  static_cast<CSystemPortfolioPageView*>(window->GetPage(1))->GetReportText(strategy);
  if (const char* dump = std::getenv("PORTFOLIO_STRATEGY_DUMP")) std::ofstream(dump, std::ios::binary) << strategy.GetString();
  const std::string expectedStrategy = ReadAll(std::string(TEST_SOURCE_DIR) + "/tests/data/portfolio/strategy_view.txt");
  ASSERT_FALSE(expectedStrategy.empty());
  EXPECT_EQ(std::string(strategy.GetString()), expectedStrategy);
  // Saving writes the active page, so the page is switched first. The same path is used again, and
  // comparing the whole content shows that the file is replaced, not appended to.
  window->GetTab().SetActiveView(1);
  window->SendMessage(WM_COMMAND, MAKEWPARAM(CSystemPortfolioReportWnd::kSaveId, BN_CLICKED), 0);
  EXPECT_EQ(ReadAll((dir_ / "out.txt").string()), "\r\n策略组合分析\r\n\r\n" + expectedStrategy);

  // The period analysis, by month.
  CString term;
  static_cast<CSystemPortfolioPageView*>(window->GetPage(2))->GetReportText(term);
  if (const char* dump = std::getenv("PORTFOLIO_TERM_DUMP")) std::ofstream(dump, std::ios::binary) << term.GetString();
  const std::string expectedTerm = ReadAll(std::string(TEST_SOURCE_DIR) + "/tests/data/portfolio/term_view.txt");
  ASSERT_FALSE(expectedTerm.empty());
  EXPECT_EQ(std::string(term.GetString()), expectedTerm);
  // The text form above was read without showing the page. Only the export depends on which view
  // is active.
  window->GetTab().SetActiveView(2);
  window->SendMessage(WM_COMMAND, MAKEWPARAM(CSystemPortfolioReportWnd::kSaveId, BN_CLICKED), 0);
  EXPECT_EQ(ReadAll((dir_ / "out.txt").string()), "\r\n策略组合分析\r\n\r\n" + expectedTerm);
}

}  // namespace
}  // namespace portfolio_pages_test
