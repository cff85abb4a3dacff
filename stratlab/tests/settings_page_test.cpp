// The back-test settings page of the performance report: its five grids filled from the
// report data, the refreshes, the layout, the text form and the spreadsheet copy. Pictures go
// to screenshots/stratlab/reports/settings.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formulacore/backtest.h"
#include "formulaui/manager.h"
#include "legacykit.h"
#include "report_page_fixture.h"
#include "stratlab/reports/simbasicdata.h"
#include "stratlab/reports/systemperformancesettingupview.h"

namespace settings_page_test {
namespace {

// Drives the settings page through a fixture whose structs the page reads by pointer. A test
// changes those structs, calls Refresh with flags and compares the cell texts of the grids. SetUp
// fills the record before it opens the page, so the first texts can be read without a refresh.
// Later checks use the same data for the layout, the text form and the spreadsheet copy, whose
// line numbers follow from the row counts of the grids.
class SettingsPageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    data_.DataKind = 2;
    data_.ItemName = "cu2701";
    data_.SystemName = "MACross";
    data_.Cycle = "日";
    data_.YearCount = 1;
    data_.MonthCount = 14;
    data_.DayCount = 430;
    // The date times ten to the tenth leaves ten digits for the time, of which the first six are
    // hours, minutes and seconds. 930150000 is thus read as 0930150000, which is 09:30:15.
    data_.FirstTime = 20240102LL * 10000000000LL + 930150000LL;
    data_.LastTime = 20250305LL * 10000000000LL + 1500000000LL;
    data_.TotalBars = 1234;
    data_.MoneyName = "元";
    data_.PriceUnit = 1;
    trade_.CommissionMethod = 1;
    trade_.EntryCommission = 2;
    trade_.ExitCommission = 2.5;
    trade_.SlippageMethod = 0;
    trade_.FixedContracts = 3;
    trade_.PyramidingMode = 1;
    trade_.EntryLimit = 20;
    trade_.ContractLimit = 100;
    Input("Fast", "10.500");
    Input("Slow", "3.000");
    // The nameless input lies between named ones, so leaving it out must also move Mode up from
    // the fourth place to the third.
    Input("", "5");
    Input("Mode", "7");
    // The record keeps addresses of fixture members, so a test can change data_ or trade_ in place
    // and only has to call Refresh.
    page_.record.pBasicData = &data_;
    page_.record.pTradeInfo = &trade_;
    page_.record.pInputs = &inputs_;
    page_.record.pSpecialFuncs = special_;
    page_.Open(kPageSettings, 700, 500);
  }
  void TearDown() override {
    // The tab's window goes first, while the inputs that the record still points to are alive.
    page_.Tab().DestroyWindow();
    for (InternalInput* input : owned_) delete input;
  }
  // inputs_ holds bare pointers and owned_ is the list that TearDown deletes, so a test may empty
  // inputs_ without losing an input.
  void Input(const char* name, const char* value) {
    owned_.push_back(new InternalInput{name, value});
    inputs_.Add(owned_.back());
  }
  void Refresh(LPARAM flags) { page_.Refresh(flags); }
  // The cast is unchecked and relies on kPageSettings naming this kind of view.
  CSystemPerformanceSettingUpView& Page() {
    return *static_cast<CSystemPerformanceSettingUpView*>(page_.View(kPageSettings));
  }
  // Row -1 addresses the heading row of a grid; data rows count from 0.
  static std::string Text(CSystemPerformanceSettingUpGridBase& grid, int col, LONG row) {
    return grid.Text(col, row).GetString();
  }
  std::string Cost(int col, LONG row) { return Text(Page().GetCostGrid(), col, row); }
  std::string Exit(LONG row) { return Text(Page().GetForcedExitGrid(), 1, row); }
  std::string Basic(LONG row) { return Text(Page().GetBasicGrid(), 1, row); }

  SimBasicData data_;
  TRADE_INFO trade_{};
  // One flag for each of the five forced exits; a flag that is set replaces the exit's values by
  // the text for a setting made in the formula.
  int special_[5] = {};
  CPtrArray inputs_;
  std::vector<InternalInput*> owned_;
  // Declared last and therefore destroyed first, before the structs its record points to.
  charttests::ReportPage page_;
};

TEST_F(SettingsPageTest, CostTextsByTheirUnitKinds) {
  struct Case {
    int kind;
    double value;
    const char* text;
  };
  // Kind 0 adds a percent sign and kind 1 the money name from data_. Kind 2 adds no unit but keeps
  // the blank before it, so 1.5 becomes "1.5 " with a trailing space.
  const Case cases[] = {{0, 0, "0 %"}, {0, 0.05, "0.05 %"}, {1, 2, "2 元"}, {2, 1.5, "1.5 "}, {2, 0, "0 "}};
  for (const Case& c : cases) {
    trade_.CommissionMethod = c.kind;
    trade_.EntryCommission = trade_.ExitCommission = c.value;
    trade_.SlippageMethod = c.kind;
    trade_.EntrySlippage = trade_.ExitSlippage = c.value;
    Refresh(kReportFresh);
    // Columns 1 and 2 are entry and exit, rows 1 and 2 commission and slippage. They were given
    // the same kind and value, so one expected text serves the four cells.
    for (auto [col, row] : {std::pair{1, 1}, {2, 1}, {1, 2}, {2, 2}}) EXPECT_EQ(Cost(col, row), c.text) << c.text;
  }
  EXPECT_EQ(Cost(0, -1), "费用/数量");
  EXPECT_EQ(Cost(1, 0), "开仓");
  EXPECT_EQ(Cost(0, 3), "计算方法");
}

TEST_F(SettingsPageTest, QuantityRowsOfTheThreeMethods) {
  struct Case {
    int method;
    double amount;
    std::vector<std::string> cells;  // (1,3), (1,4), (2,4)
  };
  // Method 0 shows the 3 fixed contracts from SetUp. The asset methods show TradeAmount with
  // thousands separators and two decimals, except that zero is a bare 0 without decimals.
  const Case cases[] = {{0, 0, {"相同数量(合约)开仓", "交易数量", "3"}},
                        {1, 100000, {"以固定资产为基准开仓", "基准资产", "100,000.00"}},
                        {2, 0, {"以累计资产为基准开仓", "基准资产", "0"}}};
  for (const Case& c : cases) {
    trade_.SizingMethod = c.method;
    trade_.TradeAmount = c.amount;
    Refresh(kReportFresh);
    EXPECT_EQ((std::vector<std::string>{Cost(1, 3), Cost(1, 4), Cost(2, 4)}), c.cells) << c.method;
  }
  // Method 9 matches none of the three, so the 0 expected here is the text that the loop's last
  // case left behind.
  trade_.SizingMethod = 9;
  Refresh(kReportFresh);
  EXPECT_EQ(Cost(2, 4), "0") << "another method leaves the rows as they were";
}

TEST_F(SettingsPageTest, PyramidingModes) {
  const char* texts[] = {"不允许", "只允许不同开仓信号", "允许所有开仓信号", ""};
  // Mode 3 lies outside the known range and must give an empty text instead of keeping the one of
  // mode 2.
  const int modes[] = {0, 1, 2, 3};
  for (int i = 0; i < 4; ++i) {
    trade_.PyramidingMode = modes[i];
    Refresh(kReportFresh);
    EXPECT_EQ(Text(Page().GetPyramidingGrid(), 1, 0), texts[i]);
  }
  // Mode 3 is still set here, so the contract limit of 100 and the entry limit of 20 are shown
  // whatever the mode is.
  EXPECT_EQ(Text(Page().GetPyramidingGrid(), 1, 2), "100");
  EXPECT_EQ(Text(Page().GetPyramidingGrid(), 1, 3), "20");
  EXPECT_EQ(Text(Page().GetPyramidingGrid(), 0, 1), "开仓设置(允许相同头寸累计)");
}

TEST_F(SettingsPageTest, ForcedExitsAndTheFormulaMark) {
  Refresh(kReportFresh);
  for (LONG row = 0; row < 8; ++row) EXPECT_EQ(Exit(row), "") << "all off";

  // The first field switches a stop on. Here the zero after it selects percent, so the value 2 is
  // shown as 2.00 %.
  trade_.StopLoss = {1, 0, 2, 0};
  trade_.StopTrailing = {1, 1, 1, 15, 0, 0};
  trade_.StopProfitTarget = {1, 1, 123.4, 0};
  trade_.StopInactivity = {1, 2, 3, 0.5, 0};
  // The time is a plain hhmmss number: 145500 becomes 14:55:00.
  trade_.StopEndOfDay = {1, 145500, 0};
  Refresh(kReportFresh);
  EXPECT_EQ(Exit(0), "2.00 %");
  EXPECT_EQ(Exit(1), "对比最高价");
  EXPECT_EQ(Exit(2), "15.0 元") << "a price amount in the price's decimals";
  EXPECT_EQ(Exit(3), "0 元 盈利后");
  EXPECT_EQ(Exit(4), "123.4 元");
  EXPECT_EQ(Exit(5), "0.50 元");
  EXPECT_EQ(Exit(6), "3 BAR以内");
  EXPECT_EQ(Exit(7), "14:55:00");

  // Both mode fields drop from 1 to 0 together, which changes the basis from the highest price to
  // the profit and the unit from money to percent.
  trade_.StopTrailing = {1, 0, 0, 5, 20, 0};
  // Zero is not shown as midnight: it stands for leaving on the last bar of the day.
  trade_.StopEndOfDay.Time = 0;
  Refresh(kReportFresh);
  EXPECT_EQ(Exit(1), "对比盈利");
  EXPECT_EQ(Exit(3), "20.00 % 盈利后");
  EXPECT_EQ(Exit(7), "当日最后一个BAR");

  // The stops in trade_ stay switched on, so this shows that the formula marks win over them. The
  // five first rows carry the mark, and rows 2, 3 and 6, which hold further details of an exit,
  // become empty.
  for (int& flag : special_) flag = 1;
  Refresh(kReportFresh);
  for (LONG row : {0, 1, 4, 5, 7}) EXPECT_EQ(Exit(row), "在公式内设置") << row;
  for (LONG row : {2, 3, 6}) EXPECT_EQ(Exit(row), "") << row;
  EXPECT_EQ(Text(Page().GetForcedExitGrid(), 0, 7), "当日平仓");
}

TEST_F(SettingsPageTest, InputsLoseTrailingZerosAndNamelessOnes) {
  CSystemPerformanceSettingUpSystemGrid& grid = Page().GetInputGrid();
  // Four inputs were added and the nameless one is dropped. Values lose trailing zeros, and a bare
  // decimal point goes with them: 10.500 becomes 10.5 and 3.000 becomes 3.
  ASSERT_EQ(grid.GetNumberRows(), 3);
  EXPECT_EQ(Text(grid, 0, 0), "Fast");
  EXPECT_EQ(Text(grid, 1, 0), "10.5");
  EXPECT_EQ(Text(grid, 1, 1), "3");
  EXPECT_EQ(Text(grid, 0, 2), "Mode");
  EXPECT_EQ(Text(grid, 1, 2), "7");
  // RemoveAll drops only the pointers. The grid must lose its rows but keep its column headings.
  inputs_.RemoveAll();
  Refresh(kReportFresh);
  EXPECT_EQ(grid.GetNumberRows(), 0);
  EXPECT_EQ(Text(grid, 0, -1), "参数");
  EXPECT_EQ(Text(grid, 1, -1), "最小");
}

TEST_F(SettingsPageTest, LiveUpdatesRefreshOnlyTheBasicGridAndMissingDataEmptiesThePage) {
  EXPECT_EQ(Basic(5), "1,234");
  EXPECT_EQ(Cost(1, 1), "2 元");
  for (LPARAM live : {0x11, 0x21}) {
    data_.TotalBars += 1;
    // The new commission is put into the record before a live refresh to show that the cost grid
    // is not read again; the 9 appears only after the later full refresh.
    trade_.EntryCommission = 9;
    Refresh(live);
    EXPECT_EQ(Basic(5), live == 0x11 ? "1,235" : "1,236");
    EXPECT_EQ(Cost(1, 1), "2 元") << "costs stay";
  }
  // One missing pointer is enough to empty the grids filled from the record, even though
  // pTradeInfo and pInputs are still set.
  page_.record.pSpecialFuncs = nullptr;
  Refresh(kReportFresh);
  EXPECT_EQ(Cost(1, 1), "");
  EXPECT_EQ(Text(Page().GetPyramidingGrid(), 1, 0), "");
  EXPECT_EQ(Page().GetInputGrid().GetNumberRows(), 0);
  EXPECT_EQ(Basic(0), "cu2701") << "the basic grid comes from the tab";
  page_.record.pSpecialFuncs = special_;
  Refresh(kReportFresh);
  EXPECT_EQ(Cost(1, 1), "9 元");
  // DataKind 0 leaves the basic grid empty, while the record's other pointers are still complete
  // and fill the cost grid again.
  data_.DataKind = 0;
  Refresh(kReportNoResults);
  EXPECT_EQ(Basic(0), "");
  EXPECT_EQ(Cost(1, 1), "9 元") << "emptied first, then filled again from the record";
}

TEST_F(SettingsPageTest, BasicRowsAndTheSecondsRule) {
  EXPECT_EQ(Basic(0), "cu2701");
  EXPECT_EQ(Basic(1), "MACross");
  EXPECT_EQ(Basic(2), "日, 年(1) 月(14) 日(430)");
  EXPECT_EQ(Basic(6), "未适用修改股价");
  struct Case {
    int usage, useSecond;
    const char* first;
    const char* last;
  };
  // Usage 0 cuts both times to minutes and usage 2 shows seconds. With usage 2, UseSecond 1
  // shortens the first time only, so the two columns have to be checked separately.
  const Case cases[] = {{0, 0, "2024/01/02 09:30", "2025/03/05 15:00"},
                        {2, 0, "2024/01/02 09:30:15", "2025/03/05 15:00:00"},
                        {2, 1, "2024/01/02 09:30", "2025/03/05 15:00:00"}};
  for (const Case& c : cases) {
    legacykit::TIV_AFX_DATA::GetData().nLibraryUsage = c.usage;
    data_.UseSecond = c.useSecond;
    Refresh(kReportFresh);
    EXPECT_EQ(Basic(3), c.first) << c.usage << c.useSecond;
    EXPECT_EQ(Basic(4), c.last) << c.usage << c.useSecond;
  }
  data_.ModifiedStock = 1;
  Refresh(kReportFresh);
  EXPECT_EQ(Basic(6), "适用修改股价");
}

TEST_F(SettingsPageTest, LayoutAtTwoHeights) {
  struct Case {
    int cy;
    int basic, cost, basicRow, costRow;
  };
  // extra = (cy - 313) / 3 above 313; rows share what 16-pixel rows leave.
  const Case cases[] = {{313, 131, 99, 16, 16}, {400, 160, 128, 20, 22}};
  for (const Case& c : cases) {
    Page().MoveWindow(0, 0, 600, c.cy);
    // Window rectangles come in screen coordinates; converting them to the page's client area
    // makes them comparable with the layout numbers.
    auto rect = [this](CWnd& grid) {
      CRect r;
      grid.GetWindowRect(&r);
      Page().ScreenToClient(&r);
      return r;
    };
    EXPECT_EQ(rect(Page().GetBasicGrid()), CRect(0, 0, 300, c.basic)) << c.cy;
    EXPECT_EQ(rect(Page().GetCostGrid()), CRect(0, c.basic, 300, c.basic + c.cost)) << c.cy;
    EXPECT_EQ(rect(Page().GetPyramidingGrid()), CRect(0, c.basic + c.cost, 300, c.cy)) << c.cy;
    // Integer halving gives the upper grid 156 of 313 pixels, and the input grid below it gets the
    // other 157.
    EXPECT_EQ(rect(Page().GetForcedExitGrid()), CRect(300, 0, 600, c.cy / 2)) << c.cy;
    EXPECT_EQ(rect(Page().GetInputGrid()), CRect(300, c.cy / 2, 600, c.cy)) << c.cy;
    EXPECT_EQ(Page().GetBasicGrid().GetRowHeight(6), c.basicRow) << c.cy;
    EXPECT_EQ(Page().GetCostGrid().GetRowHeight(0), c.costRow) << c.cy;
    CRect client;
    Page().GetBasicGrid().GetClientRect(&client);
    // The label column has a fixed width of 110 and the value column takes what is left of the
    // client area, borders excluded.
    EXPECT_EQ(Page().GetBasicGrid().GetColWidth(1), client.Width() - 110);
  }
}

TEST_F(SettingsPageTest, TheTextFormHasFiveSections) {
  CString text;
  Page().GetReportText(text);
  const std::string s = text.GetString();
  std::vector<std::string> lines;
  // Splits at CR LF. The assertion inside also demands that the last line ends with one.
  for (size_t at = 0; at < s.size();) {
    const size_t end = s.find("\r\n", at);
    ASSERT_NE(end, std::string::npos);
    lines.push_back(s.substr(at, end - at));
    at = end + 2;
  }
  // Pads by bytes and leaves a cell that is already wide enough as it is. Labels are filled on the
  // right, values on the left.
  auto pad = [](const std::string& cell, size_t width, bool left) {
    const std::string spaces(cell.size() < width ? width - cell.size() : 0, ' ');
    return left ? cell + spaces : spaces + cell;
  };
  // 8 bytes of labels and 24 of values in the basic section.
  ASSERT_GE(lines.size(), 36u);
  EXPECT_EQ(lines[0], "[基本信息]");
  // A field is one byte wider than the longest text in its section: 8 and 24 become 9 and 25, and
  // in the input section the four bytes of Fast and 10.5 become 5.
  EXPECT_EQ(lines[1], pad("商品", 9, true) + " : " + pad("cu2701", 25, false));
  EXPECT_EQ(lines[8], "");
  EXPECT_EQ(lines[9], "[费用/数量]");
  EXPECT_EQ(lines[16], "[分割交易]");
  EXPECT_EQ(lines[21], "[强制平仓]");
  EXPECT_EQ(lines[31], "[参数]");
  EXPECT_EQ(lines[32], pad("参数", 5, true) + " : " + pad("最小", 5, false));
  EXPECT_EQ(lines[33], pad("Fast", 5, true) + " : " + pad("10.5", 5, false));
  EXPECT_EQ(lines.size(), 36u);
  // The pyramiding lines: the setting, then the quantity and the number of entries under it.
  const std::string& quantity = lines[18];
  EXPECT_NE(quantity.find("开仓设置(允许相同头寸累计)"), std::string::npos);
  EXPECT_NE(quantity.find("下单数量"), std::string::npos);
  EXPECT_EQ(lines[19].substr(lines[19].size() - 2), "20");
}

TEST_F(SettingsPageTest, TheSpreadsheetCopyHoldsTheGridsOneUnderAnother) {
  Page().FillExcelGrid();
  CSystemPerformanceSettingUpExcelGrid& sheet = Page().GetExcelGrid();
  // Five titles, 7 + 5 + 4 + 8 + 3 grid rows and four blank rows between the sections give 36.
  ASSERT_EQ(sheet.GetNumberRows(), 36);
  auto cell = [&sheet](int col, LONG row) {
    CString text;
    sheet.QuickGetText(col, row, &text);
    return std::string(text.GetString());
  };
  EXPECT_EQ(cell(0, 0), "基本信息");
  EXPECT_EQ(cell(1, 1), "cu2701");
  EXPECT_EQ(cell(0, 8), "");
  EXPECT_EQ(cell(0, 9), "费用/数量");
  EXPECT_EQ(cell(1, 11), "2 元");
  EXPECT_EQ(cell(0, 16), "分割交易");
  // One row later than in the text form, because the pyramiding grid keeps its four rows here.
  EXPECT_EQ(cell(0, 22), "强制平仓");
  EXPECT_EQ(cell(0, 32), "参数");
  EXPECT_EQ(cell(1, 35), "7");
  int sc, ec;
  LONG sr, er;
  // The range comes back through the reference arguments and starts at -1, so the heading row is
  // included.
  ASSERT_EQ(sheet.SetMakeExcelRange(sc, ec, sr, er), 1);
  EXPECT_EQ(sc, 0);
  EXPECT_EQ(ec, 4);
  EXPECT_EQ(sr, -1);
  EXPECT_EQ(er, 36) << "one past the last row";
}

// For people to look at, compared with nothing: scripts/pictures writes it.
TEST_F(SettingsPageTest, DISABLED_PictureOfThePage) {
  trade_.StopLoss = {1, 0, 2, 0};
  trade_.StopTrailing = {1, 1, 1, 15, 0, 0};
  trade_.StopEndOfDay = {1, 145500, 0};
  // One formula mark among stops that are switched on lets the picture show both kinds of text.
  special_[2] = 1;
  Refresh(kReportFresh);
  page_.Picture("settings", "settings.png");
}

}  // namespace
}  // namespace settings_page_test
