// The performance report: the report tab as the hub of the report data, its painting and
// printing, the summary page's figures, labels and layout, and the report window that feeds
// them. Pictures go to screenshots/stratlab/reports/summary.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "chart_fixture.h"
#include "figure_colours.h"
#include "formulacore/backtest.h"
#include "legacykit.h"
#include "platform/testing/capture.h"
#include "platform/testing/display.h"
#include "stratlab/reports/performancereport.h"
#include "stratlab/reports/printtext.h"
#include "stratlab/reports/simbasicdata.h"
#include "modal_dialog_fixture.h"
#include "stratlab/reports/systemperformancegraphview.h"
#include "stratlab/reports/systemperformancereporttab.h"
#include "stratlab/reports/systemperformancetotalview.h"
#include "stratlab/reports/systemperformancewnd.h"
#include "toolkitex/xtglobals.h"
#include "widgetlegacy/common.h"

namespace performance_report_test {
namespace {

namespace fs = std::filesystem;

// The folder is made on demand, and calling this again is harmless because create_directories
// accepts one that exists.
fs::path SummaryDir() {
  const fs::path dir = fs::path(SCREENSHOT_DIR) / "reports" / "summary";
  fs::create_directories(dir);
  return dir;
}

// The summary uses these three for its figures: red for a gain, blue for a loss and black for
// plain counts.
constexpr COLORREF kRed = RGB(223, 2, 2);
constexpr COLORREF kBlue = RGB(0, 0, 206);
constexpr COLORREF kBlack = RGB(0, 0, 0);

// The gross loss comes before the gross profit in the arguments and is passed as a negative
// number. Fields without an argument start at zero, so a caller adds the largest trades, streaks
// and bar counts itself when a case needs them.
STRATEGY_REPORT_BLOCK Block(double entry, double loss, double profit, double net, double wins, double losses,
                            double trades) {
  STRATEGY_REPORT_BLOCK b{};
  b.FirstEntryPrice = entry;
  b.GrossLoss = loss;
  b.GrossProfit = profit;
  b.NetProfit = net;
  b.NumWinTrades = wins;
  b.NumLosTrades = losses;
  b.TotalTrades = trades;
  return b;
}

// The report of seven trades: the all-trades block in full, the two sides in part; the last
// position long and open with 150 of open profit.
class PerformanceReportTest : public ::testing::Test {
 protected:
  // Creates a real report window around the fixture's data, but sends it nothing. A case calls
  // Send when it wants the first refresh, so the state before it can be tested too.
  void SetUp() override {
    charttests::App();
    widgetlegacy::InitWidgetLegacy();
    // The window keeps its rectangle in .\RptWnd.ini: each case in a folder of its own.
    previous_ = fs::current_path();
    folder_ = fs::temp_directory_path() / ("performance_report_" + std::to_string(::getpid()));
    fs::create_directories(folder_);
    fs::current_path(folder_);
    ResetData();

    window_ = new CSystemPerformanceWnd;
    // The window is given the address of self_ and sets it to null when it is destroyed. TearDown
    // relies on that, both to see whether a case has closed the window already and to check that
    // the pointer was cleared.
    self_ = window_;
    // A fatal failure in SetUp keeps the case's body from running, so the bodies can use window_
    // without testing it.
    ASSERT_TRUE(window_->CreatePopUpWnd(&self_));
    window_->SetWindowPos(nullptr, 0, 0, 700, 660, SWP_NOZORDER | SWP_NOACTIVATE);
    platform::test::PumpMessages();  // the window's answer to the first selection
  }
  // Also called within a case that tries several changes in turn, so everything is reset first and
  // then filled. Emptying positions_ matters there: otherwise last_ would be in the list more than
  // once.
  void ResetData() {
    report_ = STRATEGY_REPORT{};
    basic_ = SimBasicData();
    last_ = POSITION_INFO{};
    positions_.RemoveAll();
    // The seven trades have three winners and three losers, so one trade counts as neither. The
    // rows that divide by the number of trades therefore use 7 and not 6.
    report_.AllTrades = Block(100, -7, 9, 2, 3, 3, 7);
    report_.AllTrades.LargestLosTrade = -4;
    report_.AllTrades.LargestWinTrade = 5;
    report_.AllTrades.MaxConsecLosers = 2;
    report_.AllTrades.MaxConsecWinners = 2;
    report_.AllTrades.MaxIDDrawDown = -6;
    report_.AllTrades.TotalBarsLosTrades = 6;
    report_.AllTrades.TotalBarsWinTrades = 9;
    report_.LongTrades = Block(100, -2, 8, 6, 2, 1, 3);
    // The two sides add up to the all-trades block: net 6 - 4 = 2, profit 8 + 1 = 9, loss -2 - 5 =
    // -7 and trades 3 + 4 = 7. Keep this when changing a number.
    report_.ShortTrades = Block(104, -5, 1, -4, 1, 2, 4);
    basic_.PriceUnit = 2;
    basic_.MoneyName = "元";
    basic_.DayCount = 30;
    basic_.ChangePeriod = 10;
    basic_.FirstClose = 100;
    last_.Side = 1;
    last_.Contracts = 1;
    last_.OpenProfit = 150;
    // The array stores just the address, so last_ has to outlive it, which it does as a member of
    // the same fixture.
    positions_.Add(&last_);
    data_ = PERFORMANCE_DATA{};
    // The data holds pointers to the fixture's members. A case can change report_ or basic_ and
    // send again without building a new PERFORMANCE_DATA.
    data_.pBasicData = &basic_;
    data_.pReport = &report_;
    data_.pPositions = &positions_;
  }
  void TearDown() override {
    if (self_) ::DestroyWindow(window_->GetSafeHwnd());
    EXPECT_EQ(self_, nullptr);
    legacykit::TIV_AFX_DATA::GetData().nLibraryUsage = 0;
    // The working folder is left before it is deleted, or the next case's SetUp could not ask for
    // its current folder.
    fs::current_path(previous_);
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
  }

  CSystemPerformanceReportTab& Tab() { return window_->GetReportTab(); }
  CSystemPerformanceTotalView& Summary() {
    return *static_cast<CSystemPerformanceTotalView*>(Tab().GetView(kPageSummary));
  }
  CSystemPerformanceTotalGrid& Grid() { return Summary().GetGrid(); }
  // Serves the cases that look at a page's record of refreshes and pip changes, whatever class the
  // page has.
  CSystemPerformancePageView& Page(int index) { return *static_cast<CSystemPerformancePageView*>(Tab().GetView(index)); }
  // The message carries the address of data_ and is handled before SendMessage returns, so the
  // cells can be read right after it.
  void Send(LPARAM flags) { Tab().SendMessage(WM_TIV_PERFORMANCE_UPDATE, reinterpret_cast<WPARAM>(&data_), flags); }
  // Selects the page as the toolkit does on a click, then lets the window's posted refresh in.
  void Select(int index) {
    Tab().SetActiveView(index);
    platform::test::PumpMessages();
  }
  // Column 0 has the labels, 1 all trades, 2 the long and 3 the short side; row -1 is the heading.
  std::string Cell(int col, int row) {
    CString text;
    Grid().QuickGetText(col, row, &text);
    return text.GetString();
  }
  COLORREF TextColour(int col, int row) {
    CUGCell cell;
    Grid().GetCell(col, row, &cell);
    return cell.GetTextColor();
  }

  STRATEGY_REPORT report_{};
  SimBasicData basic_;
  POSITION_INFO last_{};
  CPtrArray positions_;
  PERFORMANCE_DATA data_{};
  CSystemPerformanceWnd* window_ = nullptr;
  CSystemPerformanceWnd* self_ = nullptr;
  fs::path previous_, folder_;
};

// ---- The summary page --------------------------------------------------------------------------

TEST_F(PerformanceReportTest, TheAllTradesColumnShowsTheTwentySevenFigures) {
  Send(kReportFresh);
  // Some of the values worked out: row 1 adds the open profit, 2 + 150 = 152; row 7 spreads the
  // net profit over a year, 2 * 365 / 30 = 24.33; row 11 is 3 winners of 7, 42.86 percent; row 12
  // is 2 / 7 = 0.29; row 19 is -7 / 3 = -2.33; row 23 is 2 / 6 = 0.33.
  const char* const expected[27] = {"2.00", "152.00", "9.00", "-7.00", "", "", "", "24.33", "7", "3",
                                    "3", "42.86", "0.29", "1.29", "5.00", "3.00", "2", "3", "-4.00", "-2.33",
                                    "2", "2", "-6.00", "0.33", "1.29", "106.00", "1.89"};
  // The last two rows build on each other. The least investment is the first entry price plus the
  // drawdown, 100 + 6 = 106, and the return on it is 2 / 106 = 1.89 percent. Rows 4 to 6 stay
  // empty here because the price change is given for the two sides separately.
  for (int row = 0; row < 27; ++row) EXPECT_EQ(Cell(1, row), expected[row]) << "row " << row;
  EXPECT_EQ(TextColour(1, 0), kRed);
  EXPECT_EQ(TextColour(1, 3), kBlue);
  EXPECT_EQ(TextColour(1, 14), kRed);
  EXPECT_EQ(TextColour(1, 19), kBlue);
  EXPECT_EQ(TextColour(1, 8), kBlack);

  // The open profit reaches the long column only: the last position is long.
  EXPECT_EQ(Cell(2, 1), "156.00");
  // The short side has no open position, so its result with open profit equals its plain net
  // profit.
  EXPECT_EQ(Cell(3, 1), Cell(3, 0));
  EXPECT_EQ(Cell(3, 0), "-4.00");
  // The price rose by 10 percent, which counts as 10 for the long side and -10 for the short one.
  // Row 5 compares the result with it: (6 - 10) / 10 = -40 percent and (-4 + 10) / 10 = 60
  // percent. Row 6 is the change over a year, 10 * 365 / 30 = 121.67, and row 7 the net profit
  // over a year, 6 * 365 / 30 = 73 and -4 * 365 / 30 = -48.67.
  const char* const sides[4][2] = {{"10.00", "-10.00"}, {"-40.00", "60.00"}, {"121.67", "-121.67"}, {"73.00", "-48.67"}};
  for (int row = 4; row <= 7; ++row) {
    EXPECT_EQ(Cell(2, row), sides[row - 4][0]) << "long row " << row;
    EXPECT_EQ(Cell(3, row), sides[row - 4][1]) << "short row " << row;
  }
  EXPECT_EQ(Cell(1, -1), "全部");
  EXPECT_EQ(Cell(3, -1), "空头开仓");
  EXPECT_EQ(Cell(0, 0), "总盈亏(元)");
  EXPECT_EQ(Cell(0, 5), "对比价格变化收益率(%)") << "no unit on a ratio row";
  EXPECT_EQ(Cell(0, 25), "最低投资金额(元)");
}

TEST_F(PerformanceReportTest, GuardedFiguresShowZeroOrCannot) {
  // A case changes the fresh data in one way and lists the cells that must react. The changes are
  // lambdas without captures, so they fit a plain function pointer and get the data as arguments.
  struct Case {
    const char* name;
    void (*change)(STRATEGY_REPORT&, SimBasicData&, CPtrArray&);
    std::vector<std::pair<int, std::string>> cells;  // all-trades column
  };
  const std::vector<Case> cases = {
      {"no losing trade",
       [](STRATEGY_REPORT& r, SimBasicData&, CPtrArray&) {
         // Count, loss and bars go to 0 together, as they would without losers. Averages over the
         // losing trades then show "0", while ratios that need a loss to divide by show the word
         // for "cannot".
         r.AllTrades.NumLosTrades = 0;
         r.AllTrades.GrossLoss = 0;
         r.AllTrades.TotalBarsLosTrades = 0;
       },
       {{13, "不能"}, {19, "0"}, {24, "不能"}, {21, "0"}}},
      {"no drawdown",
       [](STRATEGY_REPORT& r, SimBasicData&, CPtrArray&) { r.AllTrades.MaxIDDrawDown = 0; },
       {{22, "0"}, {23, "不能"}, {25, "100.00"}, {26, "2.00"}}},
      {"no days", [](STRATEGY_REPORT&, SimBasicData& b, CPtrArray&) { b.DayCount = 0; }, {{7, "0"}, {0, "2.00"}}},
      {"no trade at all but counted winners",
       [](STRATEGY_REPORT& r, SimBasicData&, CPtrArray&) { r.AllTrades.TotalTrades = 0; },
       {{11, "0"}, {12, "0"}}},
      {"no position", [](STRATEGY_REPORT&, SimBasicData&, CPtrArray& p) { p.RemoveAll(); },
       {{0, ""}, {1, ""}, {8, ""}, {26, ""}}},
  };
  // The data is reset on each pass, so one case's zeros don't reach the next. The summary keeps no
  // old cells either, because a fresh refresh writes them again.
  for (const Case& c : cases) {
    ResetData();
    c.change(report_, basic_, positions_);
    Send(kReportFresh);
    for (const auto& [row, text] : c.cells) EXPECT_EQ(Cell(1, row), text) << c.name << ", row " << row;
    // An empty first text marks the case without positions. There the whole summary must be blank,
    // so the two side columns are checked over all 27 rows as well.
    if (c.cells.front().second.empty())
      for (int row = 0; row < 27; ++row) EXPECT_EQ(Cell(2, row) + Cell(3, row), "") << c.name;
    if (!c.cells.front().second.empty()) EXPECT_EQ(TextColour(1, 0), kRed) << c.name;
  }
}

TEST_F(PerformanceReportTest, DayCountZeroAlsoEmptiesTheYearlyChangeOfTheSides) {
  // The yearly rows would divide by the day count; with 0 days they show "0" on the sides too, for
  // the price change in row 6 and the net profit in row 7.
  basic_.DayCount = 0;
  Send(kReportFresh);
  EXPECT_EQ(Cell(2, 6), "0");
  EXPECT_EQ(Cell(3, 7), "0");
  // A later refresh without a report clears what was shown.
  data_.pReport = nullptr;
  // The cells must go blank when the data comes without a report; the old 2.00 would otherwise
  // stay on the screen as if it still held.
  Send(0x200);
  EXPECT_EQ(Cell(1, 0), "");
}

TEST_F(PerformanceReportTest, ThePipViewDividesMoneyByThePipAndNamesItsUnit) {
  basic_.MarketKind = '9';
  basic_.PriceScale = 0.0001;
  // PriceUnit gives the number of decimals of money values, so the net profit of 2 reads "2.0000"
  // below, where the other cases with a unit of 2 read "2.00".
  basic_.PriceUnit = 4;
  Send(kReportFresh);
  EXPECT_EQ(Cell(0, 0), "总盈亏") << "pip market money is unnamed while shown as money";
  EXPECT_EQ(Cell(1, 0), "2.0000");
  EXPECT_EQ(Cell(1, 12), "0.2857");
  EXPECT_EQ(Cell(1, 13), "1.2857") << "ratios take the money decimals, at least 2";

  // Turning the flag on rewrites the page shown at once, without a new refresh: the cells are read
  // again right after this message.
  Tab().SendMessage(WM_TIV_RPT_SETPIPVIEW, 1);
  EXPECT_EQ(Cell(0, 0), "总盈亏(元)");
  // The net profit is divided by the price scale, 2 / 0.0001 = 20,000, and shown with two
  // decimals. The least investment goes the same way, 106 / 0.0001 = 1,060,000.
  EXPECT_EQ(Cell(1, 0), "20,000.00");
  EXPECT_EQ(Cell(1, 25), "1,060,000.00");
  // Ratios, percentages and counts have no money unit, so they aren't divided. This ratio just
  // loses its extra decimals, from 1.2857 to 1.29.
  EXPECT_EQ(Cell(1, 13), "1.29");
  EXPECT_EQ(Cell(1, 11), "42.86");
  EXPECT_EQ(Cell(1, 8), "7");
  EXPECT_EQ(Tab().SendMessage(WM_TIV_RPT_GETPIPVIEW), 1);
  // A fresh back-test reads the stored flag again.
  Send(kReportFresh);
  EXPECT_EQ(Cell(1, 0), "20,000.00");
}

TEST_F(PerformanceReportTest, RowsGrowWithTheHeightAndColumnsShareTheWidth) {
  struct Case {
    int cx, cy, row, vbar, hbar, column;
  };
  // The height is shared by 28 rows, the heading and 27 figures, and the width left beside the
  // label column of 150 by three columns. In the first case that is 560 / 28 = 20 and (600 - 150)
  // / 3 = 150. In the second the bar takes 10 off the width, so (600 - 10 - 150) / 3 gives 146,
  // rounded down. In the last one the bar takes 10 off the height, and 550 / 28 gives 19.
  const Case cases[] = {
      {600, 560, 20, 0, 0, 150},  // 28 rows of 20 fill 560 exactly
      {600, 500, 19, 10, 0, 146},  // 17 is raised to 19; 532 rows do not fit
      {500, 700, 25, 0, 0, 116},
      {499, 560, 19, 0, 10, 116},  // narrower: the widths stay, a horizontal bar shows
  };
  CRect window, client;
  Grid().GetWindowRect(&window);
  Grid().GetClientRect(&client);
  // MoveWindow takes the outer size, so the border's share is measured once and added to the
  // client size of each case.
  const CSize frame = window.Size() - client.Size();
  for (const Case& c : cases) {
    Grid().MoveWindow(0, 0, c.cx + frame.cx, c.cy + frame.cy);  // the client area is the size asked for
    EXPECT_EQ(Grid().GetRowHeight(3), c.row) << c.cx << "x" << c.cy;
    EXPECT_EQ(Grid().GetTH_Height(), c.row) << c.cx << "x" << c.cy;
    EXPECT_EQ(Grid().GetVS_Width(), c.vbar) << c.cx << "x" << c.cy;
    EXPECT_EQ(Grid().GetHS_Height(), c.hbar) << c.cx << "x" << c.cy;
    EXPECT_EQ(Grid().GetColWidth(0), 150);
    EXPECT_EQ(Grid().GetColWidth(2), c.column) << c.cx << "x" << c.cy;
  }
}

TEST_F(PerformanceReportTest, TheReportTextIsOneFixedWidthLinePerRow) {
  Send(kReportFresh);
  CString text;
  Summary().GetReportText(text);
  std::vector<std::string> lines;
  std::string all = text.GetString();
  // Cuts the text at the line ends. A last line without its "\r\n" fails the assertion, which also
  // keeps end + 2 from being computed from npos.
  for (size_t at = 0; at < all.size();) {
    const size_t end = all.find("\r\n", at);
    ASSERT_NE(end, std::string::npos);
    lines.push_back(all.substr(at, end - at));
    at = end + 2;
  }
  ASSERT_EQ(lines.size(), 28u) << "the heading row and 27 rows";
  // Fills up on the left and never cuts, the same as a width in a printf format. A text longer
  // than its field comes back whole.
  auto pad = [](const std::string& text, size_t width) {
    return std::string(text.size() < width ? width - text.size() : 0, ' ') + text;
  };
  // Widths count bytes; a label longer than its field pushes the line on.
  for (size_t i = 1; i < lines.size(); ++i) {
    CString label;
    Grid().QuickGetText(0, static_cast<LONG>(i) - 1, &label);
    const std::string expected = pad(label.GetString(), 25) + ":" + pad(Cell(1, static_cast<int>(i) - 1), 20) +
                                 pad(Cell(2, static_cast<int>(i) - 1), 20) + pad(Cell(3, static_cast<int>(i) - 1), 20);
    EXPECT_EQ(lines[i], expected);
  }
  EXPECT_EQ(lines[0], std::string(25, ' ') + ":" + pad("全部", 20) + pad("多头开仓", 20) + pad("空头开仓", 20));
  EXPECT_EQ(lines[1], pad("总盈亏(元)", 25) + ":" + pad("2.00", 20) + pad("6.00", 20) + pad("-4.00", 20));
  // A normal line has 25 + 1 + 3 * 20 = 86 bytes. This label is 26 bytes long, one more than its
  // field, so the line grows to 87.
  EXPECT_EQ(lines[2].size(), 26u + 61u) << "the longest label";
  int sc, ec;
  LONG sr, er;
  ASSERT_EQ(Grid().SetMakeExcelRange(sc, ec, sr, er), 1) << "the spreadsheet gets what the text shows";
  // The end values lie one past the last cell, with the columns running from 0 to 3 and the rows
  // from -1, the heading, to 26.
  EXPECT_EQ(ec, 4);
  EXPECT_EQ(sr, -1);
  EXPECT_EQ(er, 27);
}

// ---- The tab as the hub ------------------------------------------------------------------------

TEST_F(PerformanceReportTest, TheFirstRefreshReachesTheSummaryAndOtherPagesWhenSelected) {
  Send(kReportFresh);
  // The pages not selected must not have been refreshed yet; they get their data when they are
  // first opened, which the selections below show.
  for (int page = 1; page < kPageCount; ++page) EXPECT_TRUE(Page(page).GetUpdates().empty()) << page;
  EXPECT_EQ(Cell(1, 0), "2.00");

  Select(kPagePeriods);
  EXPECT_EQ(Page(kPagePeriods).GetUpdates(), std::vector<LPARAM>{kReportPageFirst});
  Select(kPageSummary);
  Select(kPagePeriods);
  // Coming back to a page that has had its data sends the lighter "shown" update instead of a
  // second first one.
  EXPECT_EQ(Page(kPagePeriods).GetUpdates(), (std::vector<LPARAM>{kReportPageFirst, kReportPageShown}));
  // The trade list gets a first showing every time.
  Select(kPageTrades);
  Select(kPageSummary);
  Select(kPageTrades);
  EXPECT_EQ(Page(kPageTrades).GetUpdates(), (std::vector<LPARAM>{kReportPageFirst, kReportPageFirst}));
  // Only the selected page is shown.
  EXPECT_TRUE(Page(kPageTrades).GetStyle() & WS_VISIBLE);
  EXPECT_FALSE(Summary().GetStyle() & WS_VISIBLE);
  // A page that isn't selected is disabled as well as hidden, so it can't take the keyboard focus.
  EXPECT_FALSE(Page(kPagePeriods).IsWindowEnabled());
}

TEST_F(PerformanceReportTest, AClickOnATabShowsItsPageWithItsFirstRefresh) {
  window_->ShowWindow(SW_SHOWNA);
  platform::test::PumpMessages();
  Send(kReportFresh);
  // The same path as a user's click: the tab's rectangle is in client coordinates, and the
  // injected click needs screen coordinates. The window was shown above so that the click can hit
  // it.
  CRect item;
  Tab().GetItemRect(kPageStrategy, &item);
  CPoint point = item.CenterPoint();
  Tab().ClientToScreen(&point);
  platform::test::InjectClick(platform::test::Button::Left, point.x, point.y);
  platform::test::PumpMessages();
  EXPECT_EQ(Tab().GetCurSel(), kPageStrategy);
  // Exactly one update is expected; a click that refreshed the page twice would leave two entries
  // here.
  EXPECT_EQ(Page(kPageStrategy).GetUpdates(), std::vector<LPARAM>{kReportPageFirst});
  EXPECT_TRUE(Page(kPageStrategy).IsWindowVisible());
  EXPECT_FALSE(Summary().IsWindowVisible());
}

TEST_F(PerformanceReportTest, QueriesAnswerFromTheCopyAndNullAfterClearing) {
  CSystemPerformanceReportTab& tab = Tab();
  EXPECT_EQ(tab.SendMessage(WM_TIV_RPT_GETREPORT), 0) << "nothing before the first refresh";
  int special[5] = {1, 0, 0, 0, 1};
  data_.pSpecialFuncs = special;
  Send(kReportFresh);
  data_.pReport = nullptr;  // the tab answers from its copy
  // The tab copied the structure, not what it points to. Clearing the pointer in data_ therefore
  // changes nothing here, and the answer is still the address of the fixture's own report.
  EXPECT_EQ(tab.SendMessage(WM_TIV_RPT_GETREPORT), reinterpret_cast<LRESULT>(&report_));
  EXPECT_EQ(tab.SendMessage(WM_TIV_RPT_GETBASICDATA), reinterpret_cast<LRESULT>(&basic_));
  EXPECT_EQ(tab.SendMessage(WM_TIV_RPT_GETPOSITIONS), reinterpret_cast<LRESULT>(&positions_));
  EXPECT_EQ(tab.SendMessage(WM_TIV_RPT_GETSPECIAL), reinterpret_cast<LRESULT>(special));
  EXPECT_EQ(reinterpret_cast<const PERFORMANCE_DATA*>(tab.SendMessage(WM_TIV_RPT_GETDATA))->pReport, &report_);

  // Clearing goes through the window this time, which must pass it on to the tab. All the queries
  // then answer 0, and the summary page is emptied too.
  window_->SetSystemData(nullptr, 3);
  const UINT queries[] = {WM_TIV_RPT_GETBASICDATA, WM_TIV_RPT_GETREPORT,    WM_TIV_RPT_GETPOSITIONS,
                          WM_TIV_RPT_GETRESULT,    WM_TIV_RPT_GETSPECIAL,   WM_TIV_RPT_GETINPUTS,
                          WM_TIV_RPT_GETTRADEINFO, WM_TIV_RPT_GETBARS};
  for (UINT query : queries) EXPECT_EQ(tab.SendMessage(query), 0) << query;
  EXPECT_EQ(Cell(1, 0), "") << "the summary emptied";
}

TEST_F(PerformanceReportTest, APipChangeReachesOnlyThePageShown) {
  Send(kReportFresh);
  Select(kPageProfitLoss);
  Tab().SendMessage(WM_TIV_RPT_SETPIPVIEW, 1);
  // The flag is stored in the tab and passed on to the selected page alone. The others, the
  // summary included, take it up when they are refreshed the next time.
  EXPECT_EQ(Page(kPageProfitLoss).GetPipChanges(), std::vector<int>{1});
  for (int page : {kPageTrades, kPagePeriods, kPageStrategy, kPageGraphs, kPageSettings})
    EXPECT_TRUE(Page(page).GetPipChanges().empty()) << page;
  EXPECT_EQ(Cell(1, 0), "2.00") << "the summary reads the flag at its next refresh";
}

TEST_F(PerformanceReportTest, ThePipBoxShowsOnlyForThePipUsage) {
  CWnd* box = window_->GetDlgItem(CSystemPerformanceWnd::kPipId);
  ASSERT_NE(box, nullptr);
  EXPECT_FALSE(box->IsWindowVisible());
  CString text;
  box->GetWindowText(text);
  EXPECT_EQ(text, "以PIP单位查看");
}

// A tab whose printing is recorded instead of run.
class RecordingTab : public CSystemPerformanceReportTab {
 public:
  // One entry for one print request, in order, so the sizes also tell whether the text path was
  // used at all.
  std::vector<std::string> titles, subTitles, texts;

 protected:
  BOOL PrintPageText(CPrintText& printer, LPCSTR lpszTitle, LPCSTR lpszSubTitle) override {
    titles.push_back(lpszTitle);
    subTitles.push_back(lpszSubTitle);
    // The text is copied during the call, because the printer object belongs to the caller and may
    // be gone afterwards.
    texts.push_back(printer.GetText().GetString());
    EXPECT_STREQ(printer.m_szTitleFace, "宋体");
    EXPECT_EQ(printer.m_nTitleSize, 10);
    EXPECT_EQ(printer.m_nFooterSize, 12);
    // TRUE reports success to the caller, so the case needs no printer.
    return TRUE;
  }
};

TEST_F(PerformanceReportTest, PrintingUsesThePageTextOrTheGraph) {
  CWnd parent;
  // The fixture's window has a tab of its own class already, so the recording tab gets a separate
  // parent and is fed the data directly.
  ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), "", WS_POPUP, CRect(0, 0, 600, 500), nullptr, 0));
  RecordingTab tab;
  ASSERT_TRUE(tab.CreateReportTab(&parent, 10000));
  tab.MoveWindow(0, 0, 600, 500);
  tab.SendMessage(WM_TIV_PERFORMANCE_UPDATE, reinterpret_cast<WPARAM>(&data_), kReportFresh);
  CString title = "策略性能报告", header = "head\r\n\r\n";
  tab.SendMessage(WM_TIV_RPT_PRINT, reinterpret_cast<WPARAM>(&title), reinterpret_cast<LPARAM>(&header));
  ASSERT_EQ(tab.texts.size(), 1u);
  EXPECT_EQ(tab.titles[0], "策略性能报告");
  EXPECT_EQ(tab.subTitles[0], "综合");
  // rfind with position 0 can match at the start alone, so this tests that the caller's header
  // comes before the page's text.
  EXPECT_EQ(tab.texts[0].rfind("head\r\n\r\n", 0), 0u);
  EXPECT_NE(tab.texts[0].find("总盈亏(元)"), std::string::npos);

  tab.SetActiveView(kPageSettings);
  tab.SendMessage(WM_TIV_RPT_PRINT, reinterpret_cast<WPARAM>(&title), reinterpret_cast<LPARAM>(&header));
  ASSERT_EQ(tab.texts.size(), 2u);
  EXPECT_EQ(tab.subTitles[1], "设置");
  EXPECT_EQ(tab.texts[1].rfind("head\r\n\r\n[基本信息]\r\n", 0), 0u) << "the settings page's own text";

  tab.SetActiveView(kPageGraphs);
  // Stands ready for a print dialog, which would otherwise wait for a user and stop the run. None
  // is expected, as the graph page has not been refreshed here and has no graph to print.
  charttests::CancelDialogs dialogs;
  tab.SendMessage(WM_TIV_RPT_PRINT, reinterpret_cast<WPARAM>(&title), reinterpret_cast<LPARAM>(&header));
  EXPECT_EQ(tab.texts.size(), 2u) << "the graph page prints its graph";
  EXPECT_EQ(static_cast<CSystemPerformanceGraphView*>(tab.GetView(kPageGraphs))->GetPrintRequests(), 1);
  EXPECT_EQ(dialogs.seen, 0) << "no graph before the page's first refresh";
  // The child goes before its parent, and both while their C++ objects still exist.
  tab.DestroyWindow();
  parent.DestroyWindow();
}

// ---- Painting ----------------------------------------------------------------------------------

// A report tab of 600 x 300 made while the tab colours are the test's (the tab takes them when
// it is constructed and created), with page 2 selected, and one edge's tabs painted into a
// bitmap and saved.
struct ReportTabPainting {
  // Three colours that differ from each other, so a pixel tells which fill reached it.
  static constexpr COLORREF kBody = RGB(250, 240, 200), kHead = RGB(200, 220, 240), kSelected = RGB(255, 255, 200);

  // At the top edge the tab draws its captions in bold.
  void Make(bool bTop) {
    auto& afx = legacykit::TIV_AFX_DATA::GetData();
    // The colours are global, so the old ones are kept and put back as soon as the tab exists. The
    // tab has taken its own by then, and later cases see the usual colours.
    const COLORREF saved[3] = {afx.clrTabBody, afx.clrTabHead, afx.clrTabSelHead};
    afx.clrTabBody = kBody;
    afx.clrTabHead = kHead;
    afx.clrTabSelHead = kSelected;
    ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), "", WS_POPUP, CRect(0, 0, 600, 300), nullptr, 0));
    tab = std::make_unique<CSystemPerformanceReportTab>();
    ASSERT_TRUE(tab->CreateReportTab(&parent, 10000));
    afx.clrTabBody = saved[0];
    afx.clrTabHead = saved[1];
    afx.clrTabSelHead = saved[2];
    if (bTop) {
      tab->ModifyStyle(TCS_BOTTOM, 0);
      tab->SetBoldFont(TRUE);
    }
    tab->MoveWindow(0, 0, 600, 300);
    // Page 2 is the selected one, and Paint asks for the rectangle of the same index; the two must
    // agree.
    tab->SetActiveView(2);
  }
  // The selected tab's rectangle.
  CRect Paint(bool bTop, const char* file) {
    screen = std::make_unique<CClientDC>(tab.get());
    dc.CreateCompatibleDC(screen.get());
    // The bitmap is made to match the screen and not the memory context, which starts with a
    // monochrome bitmap and would lose the colours.
    bitmap.CreateCompatibleBitmap(screen.get(), 600, 300);
    old = dc.SelectObject(&bitmap);
    CRect client(0, 0, 600, 300), sel;
    tab->GetItemRect(2, &sel);
    if (bTop)
      tab->OnDrawTop(&dc, client, sel);
    else
      tab->OnDrawBottom(&dc, client, sel);
    platform::test::SaveBitmapToPng(static_cast<HBITMAP>(bitmap.GetSafeHandle()), (SummaryDir() / file).string());
    return sel;
  }
  ~ReportTabPainting() {
    // The bitmap has to leave the context before it is deleted. It is declared after dc and so is
    // destroyed first, when dc would still hold it. A painting that was never made has old at null
    // and skips this.
    if (old) dc.SelectObject(old);
    if (tab) tab->DestroyWindow();
    parent.DestroyWindow();
  }

  CWnd parent;
  std::unique_ptr<CSystemPerformanceReportTab> tab;
  std::unique_ptr<CClientDC> screen;
  CDC dc;
  CBitmap bitmap;
  CBitmap* old = nullptr;
};

TEST_F(PerformanceReportTest, TheBottomTabsHaveCutCornersAndTheirFills) {
  ReportTabPainting t;
  t.Make(false);
  // An ASSERT inside Make returns from Make alone, so the case has to ask for itself whether it
  // may go on.
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_TRUE(t.tab->GetStyle() & TCS_BOTTOM);
  const CRect sel = t.Paint(false, "tabs_bottom.png");
  const CXTAuxData& aux = CXTAuxData::GetData();
  CDC& dc = t.dc;
  const COLORREF body = t.kBody, head = t.kHead, selected = t.kSelected;

  CRect other;
  t.tab->GetItemRect(0, &other);
  // The drawn tab starts two rows below the rectangle the control reports. Row other.top still has
  // the body colour, and the fill begins under it.
  other.top += 2;
  EXPECT_EQ(dc.GetPixel(other.left + 3, other.bottom - 3), head);
  EXPECT_EQ(dc.GetPixel(other.left + 3, other.top), body) << "the row above the fill";
  EXPECT_EQ(dc.GetPixel(other.left, other.top + 3), aux.clr3DShadow) << "left edge";
  EXPECT_EQ(dc.GetPixel(other.left, other.bottom), body) << "lower left corner cut";
  EXPECT_EQ(dc.GetPixel(other.left, other.bottom - 1), body);
  // The cut corner takes one step: the pixel at the left edge keeps the body colour in the last
  // two rows, and the outline passes one pixel further in.
  EXPECT_EQ(dc.GetPixel(other.left + 1, other.bottom - 1), aux.clr3DShadow) << "the diagonal";
  EXPECT_EQ(dc.GetPixel(other.right, other.bottom), body) << "lower right corner cut";
  EXPECT_EQ(dc.GetPixel(other.left + 3, other.bottom), aux.clr3DShadow) << "bottom edge";

  CRect rc = sel;
  // The selected tab is shifted by the same two rows before its pixels are read.
  rc.top += 2;
  EXPECT_EQ(dc.GetPixel(rc.left + 3, rc.bottom - 3), selected) << "below the caption";
  EXPECT_EQ(dc.GetPixel(rc.left + 1, rc.top + 3), aux.clr3DHilight) << "inner highlight on the left";
  EXPECT_EQ(dc.GetPixel(rc.left + 4, rc.bottom - 1), aux.clr3DHilight) << "and along the bottom";
  EXPECT_EQ(dc.GetPixel(rc.right - 1, rc.top + 3), RGB(132, 130, 132)) << "the column inside the right edge";
  CRect last;
  t.tab->GetItemRect(t.tab->GetItemCount() - 1, &last);
  EXPECT_EQ(dc.GetPixel(last.right + 20, last.top + 5), body) << "the strip beside the tabs";
}

TEST_F(PerformanceReportTest, TheTopTabsHaveCutUpperCornersAndTheirFills) {
  ReportTabPainting t;
  t.Make(true);
  ASSERT_FALSE(HasFatalFailure());
  const CRect sel = t.Paint(true, "tabs_top.png");
  const CXTAuxData& aux = CXTAuxData::GetData();
  CDC& dc = t.dc;
  const COLORREF body = t.kBody, head = t.kHead, selected = t.kSelected;

  CRect other;
  t.tab->GetItemRect(0, &other);
  // The mirror image of the bottom tabs: the two spare rows are at the lower end here, next to the
  // page, and the corners are cut at the top.
  other.bottom -= 2;
  EXPECT_EQ(dc.GetPixel(other.left + 3, other.top + 3), head);
  EXPECT_EQ(dc.GetPixel(other.left, other.bottom - 3), aux.clr3DShadow) << "left edge";
  EXPECT_EQ(dc.GetPixel(other.left, other.top), body) << "upper left corner cut";
  EXPECT_EQ(dc.GetPixel(other.left, other.top + 1), body);
  EXPECT_EQ(dc.GetPixel(other.left + 1, other.top + 1), aux.clr3DShadow) << "the diagonal";
  EXPECT_EQ(dc.GetPixel(other.right, other.top), body) << "upper right corner cut";
  EXPECT_EQ(dc.GetPixel(other.left + 3, other.top), aux.clr3DShadow) << "top edge";

  CRect rc = sel;
  rc.bottom -= 2;
  EXPECT_EQ(dc.GetPixel(rc.left + 3, rc.top + 3), selected) << "above the caption";
  EXPECT_EQ(dc.GetPixel(rc.left + 1, rc.bottom - 3), aux.clr3DHilight) << "inner highlight on the left";
  EXPECT_EQ(dc.GetPixel(rc.left + 4, rc.top + 1), aux.clr3DHilight) << "and along the top";
  EXPECT_EQ(dc.GetPixel(rc.right - 1, rc.bottom - 3), RGB(132, 130, 132)) << "the column inside the right edge";
}

// ---- The window --------------------------------------------------------------------------------

TEST(PerformanceWindowDays, CalendarDaysCountBothEnds) {
  // The dates are numbers in the form year, month, day. Both ends count, so a single day gives 1,
  // and 28 February to 1 March gives 3 in 2024, a leap year, but 2 in 2023. A reversed range, a
  // date of 0 and a month 13 give 0 instead of a negative or invented count.
  struct Case {
    int first, last, days;
  };
  const Case cases[] = {{20240101, 20240130, 30}, {20240228, 20240301, 3},  {20230228, 20230301, 2},
                        {20231231, 20240101, 2},  {20240105, 20240105, 1},  {20240105, 20240101, 0},
                        {0, 20240101, 0},         {20241301, 20241302, 0}};
  for (const Case& c : cases)
    EXPECT_EQ(CSystemPerformanceWnd::CountDays(c.first, c.last), c.days) << c.first << " " << c.last;
}

TEST_F(PerformanceReportTest, PicturesOfTheSummaryPage) {
  window_->ShowWindow(SW_SHOWNA);
  Send(kReportFresh);
  window_->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  platform::test::PumpMessages();
  EXPECT_TRUE(platform::test::CaptureWindowToPng(window_->GetSafeHwnd(), (SummaryDir() / "summary.png").string()));
  // On the screen the money figures show in the colours of their sign: the net result red
  // when positive and blue when negative, the gross profit red, the gross loss blue, a 0 black.
  using namespace figurecolours;
  // The entries name a column, a row and the colour rule for that cell: net result, gross profit
  // and gross loss for all trades and the two sides.
  const int tinted = ExpectFigureColours(Grid(), {{1, 0, kSigned}, {1, 2, kProfit}, {1, 3, kLoss}, {2, 0, kSigned}, {2, 2, kProfit},
                                                  {2, 3, kLoss}, {3, 0, kSigned}, {3, 2, kProfit}, {3, 3, kLoss}});
  EXPECT_GT(tinted, 3) << "the fixture's figures are not all 0";

  basic_.MarketKind = '9';
  basic_.PriceScale = 0.0001;
  // The flag is set before the refresh, so the page is written in pips from the start and the
  // second picture shows nothing of the money view.
  Tab().SendMessage(WM_TIV_RPT_SETPIPVIEW, 1);
  Send(kReportFresh);
  window_->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  platform::test::PumpMessages();
  EXPECT_TRUE(platform::test::CaptureWindowToPng(window_->GetSafeHwnd(), (SummaryDir() / "summary_pip.png").string()));
}

}  // namespace
}  // namespace performance_report_test
