// The period analysis computation: the cost model and the walk that cuts a back-test into
// years, months, weeks and days.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <numeric>
#include <vector>

#include "basekit/datetime.h"
#include "chart_fixture.h"
#include "formulacore/backtest.h"
#include "legacykit.h"
#include "stratengine/bases.h"
#include "stratlab/reports/simbasicdata.h"
#include "platform/testing/display.h"
#include "stratlab/reports/performancereport.h"
#include "stratlab/reports/systemperformancereporttab.h"
#include "stratlab/reports/systemperformancetermview.h"
#include "widgetlegacy/common.h"

namespace period_analysis_test {

using Term = CSystemPerformanceTermView;

// Copies the stored results into a plain vector, so that one EXPECT_EQ checks the count, the order
// and the values together.
std::vector<double> Values(const TERM_RESULTS& results) { return {results.begin(), results.end()}; }

// The kind chooses how a cost is read: 0 is a percentage of the price, 1 a fixed amount per
// contract, 2 a number of ticks. Fields not set here stay zero, and by default slippage costs
// nothing.
TRADE_INFO Costs(int nCommissionKind, double dEntry, double dExit, int nSlippageKind = 1, double dSlip = 0) {
  TRADE_INFO t{};
  t.CommissionMethod = nCommissionKind;
  t.EntryCommission = dEntry;
  t.ExitCommission = dExit;
  t.SlippageMethod = nSlippageKind;
  t.EntrySlippage = t.ExitSlippage = dSlip;
  return t;
}

// Each case trades 2 contracts from 100 to 104, a gross value of 8. Fixed costs of 1 per side and
// contract take 2 at entry and 2 at exit, which leaves 4. In percent, 0.1 % of 100 and of 104 is
// 0.1 + 0.104, times 2 is 0.408, which leaves 7.592. Two ticks of 0.5 make 1 per side, so 4 again.
// A short loses the 8 and still pays the 4, hence -12. A mode outside the four known ones yields
// 0, not the gross value.
TEST(PeriodCosts, TheModesChargeTheirCosts) {
  SimBasicData data;
  data.PriceScales.push_back({1000, 0.5});
  struct Case {
    const char* name;
    TRADE_INFO trade;
    int side, mode;
    double value;
  };
  const Case cases[] = {
      {"fixed, both", Costs(1, 1, 1), 1, Term::kCostBoth, 4},
      {"fixed, entry", Costs(1, 1, 1), 1, Term::kCostEntry, 6},
      {"fixed, exit", Costs(1, 1, 1), 1, Term::kCostExit, 6},
      {"fixed, none", Costs(1, 1, 1), 1, Term::kCostNone, 8},
      {"percent", Costs(0, 0.1, 0.1, 0, 0), 1, Term::kCostBoth, 7.592},
      {"ticks", Costs(2, 2, 2), 1, Term::kCostBoth, 4},
      {"short, fixed", Costs(1, 1, 1), -1, Term::kCostBoth, -12},
      // 0.123456 % is taken as 0.1235 %: 2 x (4 - 0.1235 - 0.12844)
      {"percent slippage rounded", Costs(1, 0, 0, 0, 0.123456), 1, Term::kCostBoth, 2 * (4 - 0.1235 - 0.12844)},
      {"another mode", Costs(1, 1, 1), 1, 5, 0},
  };
  for (const Case& c : cases) {
    Term view;
    // The view is given addresses, so the case and the scale data have to stay alive while it
    // calculates.
    view.SetCostSource(&c.trade, &data);
    EXPECT_NEAR(view.CalcTradeValue(100, 104, 2, c.side, c.mode), c.value, 1e-9) << c.name;
  }
}

TEST(PeriodCosts, TicksComeFromTheBandAboveThePrice) {
  SimBasicData data;
  data.PriceUnit = 2;
  EXPECT_DOUBLE_EQ(GetPriceScaleAt(data, 5000), 0.01) << "no bands: one unit of the decimals";
  // The first number of a band is its exclusive upper limit: 99.9 still belongs to the band up to
  // 100, while 100 itself already takes the tick of the next one.
  data.PriceScales = {{100, 0.1}, {1000, 0.5}};
  EXPECT_DOUBLE_EQ(GetPriceScaleAt(data, 99.9), 0.1);
  EXPECT_DOUBLE_EQ(GetPriceScaleAt(data, 100), 0.5);
  EXPECT_DOUBLE_EQ(GetPriceScaleAt(data, 2000), 0.5) << "above every band: the last band's tick";
}

// Daily bars and positions of hand-made trades.
class PeriodWalkFixture : public ::testing::Test {
 protected:
  // The cost source is set before any bar or trade exists. The view gets the address of trade_, so
  // a test that changes trade_ later changes the costs of the next walk.
  void SetUp() override {
    charttests::App();
    legacykit::TIV_AFX_DATA::GetData().nAxisMode = 17;
    trade_ = Costs(1, 1, 1);
    view_.SetCostSource(&trade_, &data_);
  }
  void TearDown() override {
    // The fixture owns the positions, their core arrays and the cores. list_ holds the same
    // position pointers without owning them, so deleting through it as well would free them twice.
    for (POSITION_INFO* p : positions_) {
      for (INT_PTR i = 0; i < p->Cores->GetSize(); ++i) delete static_cast<POSITION_CORE*>(p->Cores->GetAt(i));
      delete p->Cores;
      delete p;
    }
    // Signals are kept in a list of their own because cores only point at them; they are freed
    // once here, not through the cores.
    for (SIGNAL_CORE* s : signals_) delete s;
  }
  // Puts the date in front of ten zero digits: 20240102 becomes 202401020000000000, which needs 64
  // bits.
  static LONGLONG Stamp(int date) { return static_cast<LONGLONG>(date) * 10000000000LL; }
  void Bar(int date, double close) {
    DATA_OBJECT bar{};
    bar.close = close;
    bar.businessDate = date;
    bar.firstKey = bar.secondKey = bar.alignKey = Stamp(date);
    bars_.Add(bar);
  }
  SIGNAL_CORE* Signal(double price) {
    signals_.push_back(new SIGNAL_CORE{});
    signals_.back()->Price = price;
    signals_.back()->Contracts = 1;
    return signals_.back();
  }
  // One position of one trade from bar a to bar b (-1: still open).
  void Trade(int side, int a, int b, double exitPrice) {
    // Bars a and b must have been added before, since their dates and the entry price are read
    // from bars_. The entry is always at the close of bar a, while the exit price is free and may
    // differ from the close of bar b. With b = -1 the exit stamp is 0, the exit signal is null and
    // exitPrice is ignored.
    auto* core = new POSITION_CORE{};
    core->Side = side;
    core->EntryBar = a;
    core->EntryStamp = Stamp(static_cast<int>(bars_[a].businessDate));
    core->EntrySignal = Signal(bars_[a].close);
    core->ExitBar = b;
    core->ExitStamp = b < 0 ? 0 : Stamp(static_cast<int>(bars_[b].businessDate));
    core->ExitSignal = b < 0 ? nullptr : Signal(exitPrice);
    auto* position = new POSITION_INFO{};
    position->Side = side;
    position->EntryBar = a;
    position->ExitBar = b;
    position->ExitStamp = core->ExitStamp;
    position->Cores = new CPtrArray;
    position->Cores->Add(core);
    positions_.push_back(position);
    list_.Add(position);
  }
  void Walk() { view_.CalcTermData(&bars_, &list_); }
  // Gross losses are stored as negative numbers, so adding both sides gives the net result over
  // all periods of that kind.
  double Sum(int kind) {
    double sum = 0;
    for (const TERM_RECORD& r : view_.GetTerms(kind)) sum += r.GrossProfit + r.GrossLoss;
    return sum;
  }

  TRADE_INFO trade_{};
  SimBasicData data_;
  CDataObjectArray bars_;
  CPtrArray list_;
  std::vector<POSITION_INFO*> positions_;
  std::vector<SIGNAL_CORE*> signals_;
  Term view_;
};
using PeriodWalkTest = PeriodWalkFixture;

// The trade buys at 100 and sells at 103 with a cost of 1 on each side, 1 net. Each period gets
// only the move since the previous close: 2023 has 104 - 100 - 1 = 3, and 2024 has 103 - 104 - 1 =
// -2. The cut must not create or lose money, so every kind of period has to add up to the same 1.
TEST_F(PeriodWalkTest, ATradeHeldOverNewYearIsBookedIntoBothYears) {
  // The result is a set of flags. From Friday to the Tuesday after New Year all four bits are set
  // (1 + 2 + 4 + 8); from Thursday to Friday of one week only the day changes, which is 4.
  EXPECT_EQ(GetChangedDate(20231229 * 1e8, 20240102 * 1e8), 15);
  EXPECT_EQ(GetChangedDate(20231228 * 1e8, 20231229 * 1e8), 4);
  Bar(20231228, 100);
  Bar(20231229, 104);
  Bar(20240102, 106);
  Bar(20240103, 103);
  Trade(1, 0, 3, 103);
  Walk();

  const auto& years = view_.GetTerms(Term::kTermYear);
  ASSERT_EQ(years.size(), 2u);
  // A period's key is the date of its last bar, not its first day or calendar end.
  EXPECT_EQ(years[0].Key, 20231229);
  EXPECT_EQ(Values(years[0].Profits), std::vector<double>{3});
  EXPECT_TRUE(years[0].Losses.empty());
  // On the entry bar the year stands at -1, the entry cost alone, before the close of 104 lifts
  // it.
  EXPECT_DOUBLE_EQ(years[0].DrawDown, -1);
  EXPECT_EQ(years[1].Key, 20240103);
  EXPECT_EQ(Values(years[1].Losses), std::vector<double>{-2});
  EXPECT_DOUBLE_EQ(years[1].GrossLoss, -2);
  EXPECT_DOUBLE_EQ(years[1].DrawDown, -2);

  const auto& days = view_.GetTerms(Term::kTermDay);
  ASSERT_EQ(days.size(), 4u);
  // The entry cost falls on the first day and the exit cost on the last: -1, then 4, then 2, then
  // 103 - 106 - 1 = -4. The first day carries money but no counted result, so sums and trade
  // counts can differ in what they cover.
  EXPECT_DOUBLE_EQ(days[0].GrossLoss, -1) << "the entry bar's value";
  EXPECT_TRUE(days[0].Losses.empty() && days[0].Profits.empty() && days[0].ZeroResults == 0) << "not counted";
  EXPECT_EQ(Values(days[1].Profits), std::vector<double>{4});
  EXPECT_EQ(Values(days[2].Profits), std::vector<double>{2});
  EXPECT_EQ(Values(days[3].Losses), std::vector<double>{-4});
  for (int kind = 0; kind < Term::kTermKinds; ++kind) EXPECT_DOUBLE_EQ(Sum(kind), 1) << "kind " << kind;
  EXPECT_EQ(view_.GetTerms(Term::kTermMonth).size(), 2u);
  EXPECT_EQ(view_.GetTerms(Term::kTermWeek).size(), 2u);
}

TEST_F(PeriodWalkTest, ATradeInAndOutOnOneBarIsBookedOnceWithBothCosts) {
  Bar(20240102, 100);
  Bar(20240103, 103);
  Bar(20240104, 101);
  // Entry is at the close of 103 and exit at 108 on the same bar: 5 less both costs is 3. Days
  // before and after the trade still get a record, so the list has one entry per bar.
  Trade(1, 1, 1, 108);
  Walk();
  const auto& days = view_.GetTerms(Term::kTermDay);
  ASSERT_EQ(days.size(), 3u);
  EXPECT_EQ(Values(days[1].Profits), std::vector<double>{3}) << "from 103 to 108, less the two costs of 1";
  EXPECT_DOUBLE_EQ(days[0].GrossProfit + days[0].GrossLoss + days[0].DrawDown, 0) << "a day without trades";
  EXPECT_EQ(days[2].Key, 20240104);
  EXPECT_DOUBLE_EQ(Sum(Term::kTermYear), 3) << "booked once";
}

TEST_F(PeriodWalkTest, APositionOpenAtTheEndBooksNothingAndOnlyMovesTheDrawdown) {
  Bar(20240102, 100);
  Bar(20240103, 97);
  Bar(20240104, 99);
  // The second bar stands at 97 - 100 - 1 = -4 and the third recovers to -2. The drawdown has to
  // keep the lower value although no result is ever booked.
  Trade(1, 0, -1, 0);
  Walk();
  for (int kind = 0; kind < Term::kTermKinds; ++kind)
    for (const TERM_RECORD& r : view_.GetTerms(kind)) {
      EXPECT_TRUE(r.Profits.empty() && r.Losses.empty()) << kind;
      EXPECT_EQ(r.ZeroResults, 0);
      EXPECT_DOUBLE_EQ(r.GrossProfit + r.GrossLoss, 0);
    }
  // The year's equity fell to 97 - 100 - 1 against a peak of 0.
  ASSERT_EQ(view_.GetTerms(Term::kTermYear).size(), 1u);
  EXPECT_DOUBLE_EQ(view_.GetTerms(Term::kTermYear)[0].DrawDown, -4);
}

TEST_F(PeriodWalkTest, NothingWithoutBarsOrPositions) {
  Walk();
  EXPECT_TRUE(view_.GetTerms(Term::kTermYear).empty());
  // Bars alone are not enough: without a position the walk leaves the lists empty instead of
  // filling them with zero records.
  Bar(20240102, 100);
  Walk();
  EXPECT_TRUE(view_.GetTerms(Term::kTermDay).empty());
}

}  // namespace period_analysis_test

namespace period_view_test {
namespace {

namespace fs = std::filesystem;

// The period page inside a report tab, fed the New Year back-test.
class PeriodPageTest : public period_analysis_test::PeriodWalkFixture {
 protected:
  void SetUp() override {
    PeriodWalkFixture::SetUp();
    widgetlegacy::InitWidgetLegacy();
    previous_ = fs::current_path();
    folder_ = fs::temp_directory_path() / ("period_page_" + std::to_string(::getpid()));
    // The column widths are stored in .\SPR.ini, relative to the current directory. A private
    // folder per process keeps stored widths from other runs out of the test.
    fs::create_directories(folder_);
    fs::current_path(folder_);
    auto& afx = legacykit::TIV_AFX_DATA::GetData();
    afx.nLoadCount = 1;
    // Refused selections are read back from this list, so it has to start empty for the message
    // counts to hold.
    afx.arLoadMessages.RemoveAll();
    Bar(20231228, 100);
    Bar(20231229, 104);
    Bar(20240102, 106);
    Bar(20240103, 103);
    Trade(1, 0, 3, 103);
    data_.PriceUnit = 2;
    data_.MoneyName = "元";
    // Kind 4 stands for daily bars here, which is why the day analysis is refused until a test
    // changes it.
    data_.PeriodKind = 4;
    // These totals are set by hand to match the trade's net 1. They have no gross loss, which
    // matters for the ratios in the strip's first row.
    report_.AllTrades.GrossProfit = 1;
    report_.AllTrades.NetProfit = 1;
    report_.AllTrades.NumWinTrades = 1;
    report_.AllTrades.TotalTrades = 1;
    // The record only points at fixture members, so changes to data_ after Refresh can still reach
    // the page.
    record_ = PERFORMANCE_DATA{};
    record_.pBasicData = &data_;
    record_.pReport = &report_;
    record_.pTradeInfo = &trade_;
    record_.pPositions = &list_;
    record_.pBars = &bars_;
    // A failed ASSERT leaves SetUp at once, but TearDown still runs; it therefore has to cope with
    // windows that were never created.
    ASSERT_TRUE(parent_.CreateEx(0, AfxRegisterWndClass(0), "", WS_POPUP, CRect(0, 0, 900, 500), nullptr, 0));
    ASSERT_TRUE(tab_.CreateReportTab(&parent_, 10000));
    tab_.MoveWindow(0, 0, 900, 500);
    tab_.SetActiveView(2);
    Refresh();
  }
  void TearDown() override {
    // The handles are checked because a test may already have destroyed the tab itself. The
    // windows go before the base class deletes the trades they were shown.
    if (tab_.GetSafeHwnd()) tab_.DestroyWindow();
    if (parent_.GetSafeHwnd()) parent_.DestroyWindow();
    auto& afx = legacykit::TIV_AFX_DATA::GetData();
    afx.nLoadCount = 0;
    afx.arLoadMessages.RemoveAll();
    // The process leaves the folder before deleting it, and the error code overload keeps a failed
    // removal from throwing.
    fs::current_path(previous_);
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
    PeriodWalkFixture::TearDown();
  }
  // SendMessage returns only after the page has handled the update, so the tables can be read
  // straight afterwards.
  void Refresh() { tab_.SendMessage(WM_TIV_PERFORMANCE_UPDATE, reinterpret_cast<WPARAM>(&record_), kReportPageFirst); }
  // The cast is unchecked and relies on index 2 being the period page, the same index SetUp
  // activates.
  CSystemPerformanceTermView& Page() { return *static_cast<CSystemPerformanceTermView*>(tab_.GetView(2)); }
  static std::string Text(CUGCtrl& grid, int col, LONG row) {
    CString text;
    grid.QuickGetText(col, row, &text);
    return text.GetString();
  }
  std::vector<std::string> TableRow(LONG row) {
    std::vector<std::string> cells;
    for (int col = 0; col < 9; ++col) cells.push_back(Text(Page().GetTable(), col, row));
    return cells;
  }

  STRATEGY_REPORT report_{};
  PERFORMANCE_DATA record_{};
  CWnd parent_;
  CSystemPerformanceReportTab tab_;
  fs::path previous_, folder_;
};

TEST_F(PeriodPageTest, YearsOnTheirOwnAndAsRunningTotals) {
  ASSERT_EQ(Page().GetTable().GetNumberRows(), 2);
  EXPECT_EQ(Text(Page().GetTable(), 0, -1), "年");
  EXPECT_EQ(Text(Page().GetTable(), 1, -1), "盈亏(元)");
  // 不能 appears where a ratio has no divisor. 2023 has no loss, so neither ratio exists; 2024 has a
  // gross loss of 2 and no profit, so its profit ratio is 0, but without a winner the ratio of
  // averages still cannot be formed.
  const std::vector<std::string> first = {"2023", "3.00", "不能", "不能", "1", "100.00", "-1.00", "0", "0"};
  const std::vector<std::string> second = {"2024", "-2.00", "0", "不能", "1", "0", "-2.00", "0", "0"};
  EXPECT_EQ(TableRow(0), first);
  EXPECT_EQ(TableRow(1), second);
  // The strip: the whole back-test, then the average year.
  CSystemPerformanceTermGrid1& strip = Page().GetStrip();
  EXPECT_EQ(Text(strip, 0, 0), "全部期间");
  EXPECT_EQ(Text(strip, 0, 1), "年均");
  // The first row takes its ratios from the report's totals, where the gross loss is 0, and not
  // from the years, which would give 3 / 2.
  EXPECT_EQ(Text(strip, 2, 0), "不能");
  EXPECT_EQ(Text(strip, 3, 0), "不能");
  // The yearly results 3 and -2 average 0.5 and lie 2.5 from it each, a standard deviation of 2.5
  // over the whole set; 0.5 / 2.5 gives the 0.20 beside it.
  EXPECT_EQ(Text(strip, 7, 0), "2.50");
  EXPECT_EQ(Text(strip, 8, 0), "0.20");
  EXPECT_EQ(Text(strip, 1, 1), "0.50");
  EXPECT_EQ(Text(strip, 2, 1), "0");
  // The average year takes the mean of the yearly figures: 100 and 0 percent winners give 50,
  // drawdowns of -1 and -2 give -1.50.
  EXPECT_EQ(Text(strip, 5, 1), "50.00");
  EXPECT_EQ(Text(strip, 6, 1), "-1.50");

  Page().SelectMethod(1);
  // Running totals merge both years into the 2024 row: 3 - 2 = 1, a profit ratio of 3 / 2 and one
  // winner in two trades. The drawdown is the worse of the two, not their sum.
  const std::vector<std::string> running = {"2024", "1.00", "1.50", "1.50", "2", "50.00", "-2.00", "0", "0"};
  EXPECT_EQ(TableRow(1), running);
  EXPECT_TRUE(Page().GetTermList().IsWindowEnabled());
}

TEST_F(PeriodPageTest, DaysAndTheRefusedPairOfEqualBarsAndPeriods) {
  Page().SelectTerm(CSystemPerformanceTermView::kTermDay);
  EXPECT_TRUE(legacykit::TIV_AFX_DATA::GetData().arLoadMessages.GetSize() == 1) << "daily analysis of daily bars";
  EXPECT_EQ(Page().GetTable().GetNumberRows(), 0);
  // Only the declared bar kind changes; the four daily bars stay, so the day analysis below still
  // finds four days. No Refresh is needed after the change.
  data_.PeriodKind = 2;  // monthly bars: months are refused, days work
  Page().SelectTerm(CSystemPerformanceTermView::kTermMonth);
  // Messages accumulate, so the second refusal is at index 1.
  EXPECT_EQ(legacykit::TIV_AFX_DATA::GetData().arLoadMessages.GetSize(), 2);
  EXPECT_EQ(std::string(legacykit::TIV_AFX_DATA::GetData().arLoadMessages[1].GetString()),
            "BAR和周期相同或小的分析数据不提供 .");
  EXPECT_EQ(Page().GetTable().GetNumberRows(), 0);
  Page().SelectTerm(CSystemPerformanceTermView::kTermDay);
  ASSERT_EQ(Page().GetTable().GetNumberRows(), 4);
  EXPECT_EQ(Text(Page().GetTable(), 0, -1), "年/月/日");
  EXPECT_EQ(TableRow(0)[0], "2023/12/28");
  EXPECT_EQ(TableRow(0)[4], "0") << "the entry day counts no trade";
  EXPECT_EQ(TableRow(0)[2], "0") << "its gross loss is the entry value of -1";
  EXPECT_EQ(TableRow(0)[3], "不能");
}

TEST_F(PeriodPageTest, HeadingsSortTheTable) {
  CSystemPerformanceTermGrid2& table = Page().GetTable();
  ASSERT_GE(table.GetArrowBitmap(0), 0) << "the up arrow is in the resources";
  ASSERT_GE(table.GetArrowBitmap(1), 0) << "the down arrow is in the resources";
  CBitmap* up = table.GetBitmap(table.GetArrowBitmap(0));
  CBitmap* down = table.GetBitmap(table.GetArrowBitmap(1));
  // Returns the bitmap pointer of a heading cell, so the picture drawn can be compared with the
  // arrow state, which is held separately.
  auto headingPicture = [&table](int col) {
    CUGCell cell;
    table.GetCell(col, -1, &cell);
    return cell.GetBitmap();
  };
  // Direction 1 is descending and 0 ascending: 3.00 stands before -2.00 first, and the second call
  // reverses it. Moving to another column starts at descending again.
  table.SortByColumn(1);
  EXPECT_EQ(TableRow(0)[0], "2023") << "a first click sorts descending";
  EXPECT_EQ(table.GetHeadingArrow(1), 1);
  EXPECT_EQ(headingPicture(1), down);
  table.SortByColumn(1);
  EXPECT_EQ(TableRow(0)[0], "2024");
  EXPECT_EQ(table.GetHeadingArrow(1), 0);
  EXPECT_EQ(headingPicture(1), up);
  table.SortByColumn(0);
  EXPECT_EQ(table.GetHeadingArrow(1), -1) << "the previous column loses its arrow";
  EXPECT_EQ(TableRow(0)[0], "2024");
  EXPECT_EQ(headingPicture(1), nullptr);
  EXPECT_EQ(headingPicture(0), down);
  table.SortByColumn(0);
  EXPECT_EQ(TableRow(0)[0], "2023");

  // Month labels sort by their bytes: 2011/02 after 2010/12.
  std::vector<TERM_RECORD> months(2);
  // The later month goes in first, so the expected order cannot simply be the order of input.
  months[0].Key = 20110228;
  months[1].Key = 20101231;
  table.BuildRows(months, CSystemPerformanceTermView::kTermMonth, 0);
  table.SortRows();
  EXPECT_STREQ(table.GetRows()[0].Label, "2010/12");
  EXPECT_STREQ(table.GetRows()[1].Label, "2011/02");
}

TEST_F(PeriodPageTest, AClickOnAHeadingSortsByItsColumn) {
  // The injected click needs a visible window on the screen, and pumping lets the show messages
  // finish before the cell is measured.
  parent_.ShowWindow(SW_SHOWNA);
  platform::test::PumpMessages();
  CSystemPerformanceTermGrid2& table = Page().GetTable();
  CRect cell;
  table.GetCellRect(1, -1, &cell);
  CPoint point = cell.CenterPoint();
  // The cell rectangle is relative to the grid, while the click is injected in screen coordinates.
  table.ClientToScreen(&point);
  platform::test::InjectClick(platform::test::Button::Left, point.x, point.y);
  platform::test::PumpMessages();
  EXPECT_EQ(table.GetSortColumn(), 1);
  EXPECT_EQ(table.GetSortDirection(1), 1) << "one click, descending";
  EXPECT_EQ(TableRow(0)[0], "2023");
}

TEST_F(PeriodPageTest, TheTextFormAndTheStoredWidths) {
  CString text;
  Page().GetReportText(text);
  const std::string all = text.GetString();
  // Searching backwards from position 0 can only match at the very start, so this checks the
  // text's opening lines.
  EXPECT_EQ(all.rfind("周期 : 年度分析\r\n方法 : 单位分析\r\n\r\n", 0), 0u);
  EXPECT_NE(all.find("全部期间"), std::string::npos);
  EXPECT_NE(all.find("2024"), std::string::npos);

  // The sheet of the spreadsheet export.
  Page().FillSheet();
  CSystemPerformanceTermGrid& sheet = Page().GetSheet();
  // Two strip rows, then an empty row and the table's heading, then two years. Table row n
  // therefore stands at sheet row n + 4.
  EXPECT_EQ(sheet.GetNumberRows(), 2 + 2 + 2);
  EXPECT_EQ(Text(sheet, 0, 0), "全部期间");
  EXPECT_EQ(Text(sheet, 0, 1), "年均");
  EXPECT_EQ(Text(sheet, 0, 2), "");
  EXPECT_EQ(Text(sheet, 0, 3), "年") << "the table's heading";
  EXPECT_EQ(Text(sheet, 0, 4), "2023");
  EXPECT_EQ(Text(sheet, 1, 5), "-2.00");
  int sc, ec;
  LONG sr, er;
  ASSERT_EQ(sheet.SetMakeExcelRange(sc, ec, sr, er), 1) << "the export takes the whole sheet";
  EXPECT_EQ(ec, 9);
  EXPECT_EQ(sr, -1);
  EXPECT_EQ(er, 6);

  int width = 55;
  // Column 2 is stored as Col3, since the keys count from one. The width reaches the file by the
  // time the tab is destroyed, so the reads come after that; their default of 0 makes a missing
  // key fail.
  Page().GetStrip().OnColSized(2, &width);
  tab_.DestroyWindow();
  EXPECT_EQ(::GetPrivateProfileInt("TermTop", "Col3", 0, ".\\SPR.ini"), 55);
  EXPECT_EQ(::GetPrivateProfileInt("TermBottom", "Col1", 0, ".\\SPR.ini"), 70);
}

}  // namespace
}  // namespace period_view_test
