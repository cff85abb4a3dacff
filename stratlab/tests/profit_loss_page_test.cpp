// The winning and losing trades page of the performance report: the runs of the closed trades,
// the two summaries and run tables, the selection that the consecutive-trades dialog gets, the
// layout, the text form and the export grid. Pictures go to
// screenshots/stratlab/reports/win-loss.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "formulacore/backtest.h"
#include "legacykit.h"
#include "modal_script.h"
#include "report_page_fixture.h"
#include "stratlab/graphs/systemperformancecontinualtradedlg.h"
#include "stratlab/reports/simbasicdata.h"
#include "stratlab/reports/systemperformanceprofitlosstradeview.h"

namespace profit_loss_page_test {
namespace {

using View = CSystemPerformanceProfitLossTradeView;

// Copies the MFC array into a vector so that a whole list of trade indices can be compared in one
// expectation.
std::vector<unsigned> Values(const CUIntArray& list) {
  std::vector<unsigned> values;
  for (INT_PTR i = 0; i < list.GetSize(); ++i) values.push_back(list[i]);
  return values;
}

// The page's record points at data_, report_ and list_ of this fixture, so a test changes those
// members in place and then calls Refresh to have the page work them out again. The fixture owns
// the positions, cores and signals behind the list.
class ProfitLossPageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    data_.PriceUnit = 2;
    data_.MoneyName = "元";
    data_.Period = 1;
    data_.PeriodKind = 4;
    data_.LastTime = 20240105LL * 10000000000LL;
    // The totals below are typed in by hand and have to agree with these results: 5 + 3 + 1 = 9
    // won in three trades, -2 - 4 - 1 = -7 lost in three. The zero trade counts on neither side.
    Results({5, 3, -2, 0, 1, -4, -1});
    report_.AllTrades.NumWinTrades = 3;
    report_.AllTrades.NumLosTrades = 3;
    report_.AllTrades.GrossProfit = 9;
    report_.AllTrades.GrossLoss = -7;
    report_.AllTrades.LargestWinTrade = 5;
    report_.AllTrades.LargestLosTrade = -4;
    page_.record.pBasicData = &data_;
    page_.record.pReport = &report_;
    page_.record.pPositions = &list_;
    // The data has to be complete by now, because the first test reads the runs straight after
    // opening, without a refresh.
    page_.Open(kPageProfitLoss, 700, 420);
  }
  void TearDown() override {
    // The window goes first, while the positions that its record still points at exist.
    page_.Tab().DestroyWindow();
    Free();
  }
  void Free() {
    for (POSITION_INFO* p : positions_) {
      // CPtrArray holds plain void pointers and deletes nothing by itself, so the cores are cast
      // back and deleted before their array, and the array before its position. The signals belong
      // to signals_ and go when that is cleared.
      for (INT_PTR i = 0; i < p->Cores->GetSize(); ++i) delete static_cast<POSITION_CORE*>(p->Cores->GetAt(i));
      delete p->Cores;
      delete p;
    }
    positions_.clear();
    list_.RemoveAll();
    signals_.clear();
  }
  // One position of one closed trade a result, then one still open.
  void Results(const std::vector<double>& results) {
    Free();
    for (double r : results) Position(r, true);
    // The open position carries 100 so that it would show if it were counted: it would add a win
    // run at index 7 and change the sums.
    Position(100, false);
  }
  // The exit signal is the one thing that tells a closed position from an open one here; the
  // result and the entry signal are set for both.
  void Position(double result, bool closed) {
    auto* core = new POSITION_CORE{};
    core->Side = 1;
    core->Profit.Net = result;
    // The cores keep raw pointers to the signals. Those stay valid while the vector grows, because
    // it moves the unique_ptr objects and not the signals they own.
    signals_.emplace_back(new SIGNAL_CORE{});
    core->EntrySignal = signals_.back().get();
    if (closed) {
      signals_.emplace_back(new SIGNAL_CORE{});
      core->ExitSignal = signals_.back().get();
    }
    auto* position = new POSITION_INFO{};
    position->Cores = new CPtrArray;
    position->Cores->Add(core);
    positions_.push_back(position);
    list_.Add(position);
  }
  void Refresh(LPARAM flags) { page_.Refresh(flags); }
  View& Page() { return *static_cast<View*>(page_.View(kPageProfitLoss)); }
  static std::string Cell(CUGCtrl& grid, int col, LONG row) { return charttests::ReportPage::Cell(grid, col, row); }
  static void Click(CUGCtrl& grid, int col, LONG row) { charttests::ReportPage::Click(grid, col, row); }

  SimBasicData data_;
  STRATEGY_REPORT report_{};
  CPtrArray list_;
  std::vector<POSITION_INFO*> positions_;
  std::vector<std::unique_ptr<SIGNAL_CORE>> signals_;
  charttests::ReportPage page_;
};

TEST_F(ProfitLossPageTest, TheRunsOfFiveThreeMinusTwoZeroOneMinusFourMinusOne) {
  // The run tables are ordered by length, not by time. Trades 0 and 1 (5 + 3) form the later run
  // of length 2 with sum 8, yet they come second, after the single win of 1.
  const auto& wins = Page().GetWinRuns();
  ASSERT_EQ(wins.size(), 2u);
  EXPECT_EQ(wins[0].Length, 1);
  EXPECT_EQ(wins[0].Occurrences, 1);
  EXPECT_EQ(wins[0].Sum, 1);
  EXPECT_EQ(wins[1].Length, 2);
  EXPECT_EQ(wins[1].Sum, 8);
  const auto& losses = Page().GetLossRuns();
  ASSERT_EQ(losses.size(), 2u);
  EXPECT_EQ(losses[0].Sum, -2);
  EXPECT_EQ(losses[1].Length, 2);
  EXPECT_EQ(losses[1].Sum, -5);
  // Starts and ends are trade indices in time order, and the end belongs to the run: wins cover 0
  // to 1 and 4 to 4, losses 2 to 2 and 5 to 6.
  EXPECT_EQ(Values(Page().GetWinRunStarts()), (std::vector<unsigned>{0, 4}));
  EXPECT_EQ(Values(Page().GetWinRunEnds()), (std::vector<unsigned>{1, 4}));
  EXPECT_EQ(Values(Page().GetLossRunStarts()), (std::vector<unsigned>{2, 5}));
  EXPECT_EQ(Values(Page().GetLossRunEnds()), (std::vector<unsigned>{2, 6})) << "the zero trade 3 ends a run";

  CSystemPerformanceProfitLossTradeGrid1& win = Page().GetWinSummary();
  CSystemPerformanceProfitLossTradeGrid1& loss = Page().GetLossSummary();
  // The third value divides by the number of trades, not by one less. The wins 5, 3, 1 have mean 3
  // and squared deviations 4 + 0 + 4, and the root of 8 / 3 is 1.63; dividing by 2 would give
  // 2.00. The last value is the sum of the best run, 5 + 3, beside the largest single trade of
  // 5.00.
  const std::vector<std::string> winColumn = {"3", "3.00", "1.63", "5.00", "8.00"};
  const std::vector<std::string> lossColumn = {"3", "-2.33", "1.25", "-4.00", "-5.00"};
  for (LONG row = 0; row < 5; ++row) {
    EXPECT_EQ(Cell(win, 1, row), winColumn[row]) << row;
    EXPECT_EQ(Cell(loss, 1, row), lossColumn[row]) << row;
  }
  EXPECT_EQ(Cell(win, 0, -1), "盈利交易");
  EXPECT_EQ(Cell(win, 0, 1), "盈利交易平均盈利(元)");
  EXPECT_EQ(Cell(win, 0, 2), "标准偏差");
  CSystemPerformanceProfitLossTradeGrid2& runs = Page().GetWinRunGrid();
  ASSERT_EQ(runs.GetNumberRows(), 2);
  // Headings sit in negative rows: -1 is the column heading and, in the run tables, -2 the title
  // above it. Data starts at row 0.
  EXPECT_EQ(Cell(runs, 0, -2), "连续盈利交易");
  EXPECT_EQ(Cell(runs, 2, -1), "平均盈利(元)");
  EXPECT_EQ(Cell(runs, 0, 1), "2");
  EXPECT_EQ(Cell(runs, 1, 1), "1");
  // This length occurred once, so the average equals the sum of that run, 5 + 3, and is not the
  // average per trade.
  EXPECT_EQ(Cell(runs, 2, 1), "8.00");
  EXPECT_EQ(Cell(Page().GetLossRunGrid(), 2, 1), "-5.00");
}

TEST_F(ProfitLossPageTest, EveryRunCountsWhenTheReportCountsFewerTrades) {
  Results({2, 2, 2, -1});
  // The report now claims one win while the list holds three. The run must still be 3 long with
  // sum 6, so the run lists cannot be sized or cut off by the report's counts.
  report_.AllTrades.NumWinTrades = 1;
  report_.AllTrades.NumLosTrades = 1;
  Refresh(kReportFresh);
  const auto& wins = Page().GetWinRuns();
  ASSERT_EQ(wins.size(), 1u);
  EXPECT_EQ(wins[0].Length, 3);
  EXPECT_EQ(wins[0].Sum, 6);
  EXPECT_EQ(Page().GetWinStats().LargestRun, 6);
}

TEST_F(ProfitLossPageTest, LiveUpdatesKeepTheTablesAndMissingPositionsEmptyThePage) {
  Results({1});
  // A live flag outweighs kReportFresh. The new results would give a single win row, so the 2 rows
  // expected below are those left from SetUp.
  Refresh(kReportLiveNew | kReportFresh);
  Refresh(kReportLiveLast | kReportFresh);
  EXPECT_EQ(Page().GetWinRunGrid().GetNumberRows(), 2);
  page_.record.pPositions = nullptr;
  Refresh(kReportFresh);
  EXPECT_EQ(Page().GetWinRunGrid().GetNumberRows(), 0);
  EXPECT_EQ(Cell(Page().GetWinSummary(), 1, 0), "");
}

TEST_F(ProfitLossPageTest, SelectionsGoToTheDialogAndSurviveRefreshes) {
  page_.Show();
  EXPECT_FALSE(Page().GetViewButton().IsWindowEnabled()) << "nothing selected";
  // A run is selected in one table at a time: the click sets that table's index and puts the
  // other's back to -1. Table 1 is the losses, table 0 the wins.
  Click(Page().GetLossRunGrid(), 1, 1);
  EXPECT_EQ(Page().GetSelectedLossRun(), 1);
  EXPECT_EQ(Page().GetSelectedWinRun(), -1);
  EXPECT_EQ(Page().GetSelectedTable(), 1);
  EXPECT_TRUE(Page().GetViewButton().IsWindowEnabled());
  Click(Page().GetWinRunGrid(), 0, 0);
  EXPECT_EQ(Page().GetSelectedWinRun(), 0);
  EXPECT_EQ(Page().GetSelectedLossRun(), -1);
  EXPECT_EQ(Page().GetLossRunGrid().GetCurrentRow(), -1) << "the other table loses its row";

  {
    // The dialog gets the selection; its window shows the runs of the chosen table.
    int table = -1, winIndex = -1, lossIndex = -1, kind = -1, lengths = -1;
    int64_t last = 0;
    // The script reads the dialog while it is open and then ends it. SendMessage below returns
    // after that, so the captured values are filled in before they are checked. Their starting
    // values differ from the expected ones, so a script that never ran would show.
    charttests::ModalScript script([&](CDialog& dialog) {
      auto& runs = static_cast<CSystemPerformanceContinualTradeDlg&>(dialog);
      table = runs.GetTable();
      winIndex = runs.GetRunIndex(0);
      lossIndex = runs.GetRunIndex(1);
      kind = runs.GetPeriodKind();
      last = runs.GetLastTime();
      lengths = runs.GetLengthList().GetCount();
      dialog.EndDialog(IDCANCEL);
    });
    Page().SendMessage(WM_COMMAND, 10005);
    ASSERT_EQ(script.Runs(), 1);
    EXPECT_EQ(table, 0);
    EXPECT_EQ(winIndex, 0);
    EXPECT_EQ(lossIndex, 0) << "none is handed as 0";
    EXPECT_EQ(kind, 4);
    EXPECT_EQ(last, data_.LastTime);
    EXPECT_EQ(lengths, 2);
  }

  Click(Page().GetWinRunGrid(), 1, 1);
  Refresh(kReportFresh);
  EXPECT_EQ(Page().GetSelectedWinRun(), 1) << "kept";
  EXPECT_EQ(Page().GetWinRunGrid().GetCurrentRow(), 1);
  EXPECT_TRUE(Page().GetViewButton().IsWindowEnabled());
  // One win and one loss leave a single row in each table, so the selected row 1 no longer exists
  // and the selection is dropped rather than moved to row 0.
  Results({1, -1});
  Refresh(kReportFresh);
  EXPECT_EQ(Page().GetSelectedWinRun(), -1) << "no such row any more";
  EXPECT_FALSE(Page().GetViewButton().IsWindowEnabled());

  Click(Page().GetWinRunGrid(), 0, 0);
  EXPECT_TRUE(Page().GetViewButton().IsWindowEnabled());
  // A click on the title row selects nothing, and it also clears the selection held by the other
  // table.
  Click(Page().GetLossRunGrid(), 0, -2);
  EXPECT_EQ(Page().GetSelectedWinRun(), -1);
  EXPECT_EQ(Page().GetSelectedLossRun(), -1);
  EXPECT_FALSE(Page().GetViewButton().IsWindowEnabled());
}

TEST_F(ProfitLossPageTest, TheExportGridAndTheTextLines) {
  CSystemPerformanceProfitLossTradeGrid& sheet = Page().GetExportGrid();
  ASSERT_EQ(sheet.GetNumberRows(), 10) << "two run rows and eight";
  EXPECT_EQ(Cell(sheet, 0, -1), "盈利交易");
  // The sheet puts wins on the left and losses from column 4 on, with column 3 as an empty gap.
  // Rows 0 to 4 are the summaries, 5 and 6 the title and headings of the runs, and the run rows
  // start at 7, so the loss run of length 2 is in row 8.
  EXPECT_EQ(Cell(sheet, 5, 4), "-5.00");
  EXPECT_EQ(Cell(sheet, 0, 5), "连续盈利交易");
  EXPECT_EQ(Cell(sheet, 4, 6), "连续次数");
  EXPECT_EQ(Cell(sheet, 6, 8), "-5.00");
  for (LONG row = -1; row < 10; ++row) EXPECT_EQ(Cell(sheet, 3, row), "") << row;
  int sc, ec;
  LONG sr, er;
  ASSERT_EQ(sheet.SetMakeExcelRange(sc, ec, sr, er), 1);
  EXPECT_EQ(ec, 7);
  EXPECT_EQ(sr, -1);
  EXPECT_EQ(er, 10);

  CString text;
  Page().GetReportText(text);
  const std::string s = text.GetString();
  std::vector<std::string> lines;
  for (size_t at = 0; at < s.size();) {
    const size_t end = s.find("\r\n", at);
    // Every line has to end in CR LF, the last one too; a tail without it fails here.
    ASSERT_NE(end, std::string::npos);
    lines.push_back(s.substr(at, end - at));
    at = end + 2;
  }
  ASSERT_EQ(lines.size(), 12u) << "eleven rows and the line after row 4";
  EXPECT_EQ(lines[6], "");
  // Right-aligns a cell by bytes, not characters. The subtraction is unsigned, so a cell must not
  // be longer than its width.
  auto pad = [](const std::string& cell, size_t w) { return std::string(w - cell.size(), ' ') + cell; };
  EXPECT_EQ(lines[1], pad("盈利交易次数", 15) + pad("3", 15) + pad("", 15) + pad("", 5) + pad("亏损交易次数", 15) +
                          pad("3", 15) + pad("", 15));
}

TEST_F(ProfitLossPageTest, ThePipMoneyIsNamedOnlyInPips) {
  data_.MarketKind = '9';
  Refresh(kReportFresh);
  EXPECT_EQ(Cell(Page().GetWinSummary(), 0, 1), "盈利交易平均盈利");
  data_.PriceScale = 0.5;
  // The message alone makes the page recalculate; no Refresh follows. The scale has to be set
  // before it, since the average of 3 is divided by it: 3 / 0.5 = 6.00.
  page_.Tab().SendMessage(WM_TIV_RPT_SETPIPVIEW, 1);
  EXPECT_EQ(Cell(Page().GetWinSummary(), 0, 1), "盈利交易平均盈利(元)");
  EXPECT_EQ(Cell(Page().GetWinSummary(), 1, 1), "6.00") << "3 in pips of 0.5";
}

TEST_F(ProfitLossPageTest, TheSummariesAreLowerOnANarrowPage) {
  struct Case {
    int cx, top;
  };
  // The limit lies between 579 and 580: one pixel less moves the run tables down by 10. The halves
  // are integer divisions, (580 - 20) / 2 = 280 and (579 - 20) / 2 = 279, and the bottom 20 of the
  // 400 pixels are left for the button.
  for (const Case& c : {Case{580, 117}, Case{579, 127}}) {
    Page().MoveWindow(0, 0, c.cx, 400);
    CRect runs, button;
    Page().GetWinRunGrid().GetWindowRect(&runs);
    Page().GetViewButton().GetWindowRect(&button);
    Page().ScreenToClient(&runs);
    Page().ScreenToClient(&button);
    const int half = (c.cx - 20) / 2;
    EXPECT_EQ(runs, CRect(0, c.top, half, 380)) << c.cx;
    EXPECT_EQ(button.right, c.cx);
    EXPECT_EQ(button.top, 380);
  }
}

// For people to look at, compared with nothing: scripts/pictures writes it.
TEST_F(ProfitLossPageTest, DISABLED_PictureOfThePage) {
  page_.Show();
  Click(Page().GetWinRunGrid(), 0, 1);
  page_.Picture("win-loss", "win_loss.png");
}

}  // namespace
}  // namespace profit_loss_page_test
