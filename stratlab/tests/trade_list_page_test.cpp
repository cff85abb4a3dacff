// The trade list page of the performance report on hand-made positions: the cells of entry
// and exit rows, the name lists and their filters, the real-time refreshes, the headings'
// money unit, the remembered widths, the page text, the spreadsheet export and the message
// of a double click. Pictures go to screenshots/stratlab/reports/trades.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "legacykit.h"
#include "report_page_fixture.h"
#include "stratlab/reports/simbasicdata.h"
#include "stratlab/reports/systemperformancetradeview.h"
#include "stratlab/series/bartimetext.h"
#include "trade_list_fixture.h"

namespace trade_list_page_test {
namespace {

using charttests::TradeSpec;
using View = CSystemPerformanceTradeView;
constexpr COLORREF kRed = RGB(223, 2, 2), kBlue = RGB(0, 0, 206), kBlack = RGB(0, 0, 0);

// The page reads data_ and trades_ through the pointers set in SetUp, so a test may change them
// after Open and then send a refresh. page_ is declared last and so destroyed first, while the two
// objects its record points to still exist.
class TradeListPageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    data_.PriceUnit = 2;
    data_.MoneyName = "元";
    data_.Period = 1;
    data_.PeriodKind = 4;
    // JanuaryStamp counts from 1 and bars from 0, so a trade entered on bar 12 shows the date of
    // JanuaryStamp(13).
    data_.LastTime = charttests::JanuaryStamp(20);
    data_.LastClose = 107.5;
    page_.record.pBasicData = &data_;
    page_.record.pPositions = &trades_.list;
  }
  void TearDown() override {
    if (page_.Tab().GetSafeHwnd()) page_.Tab().DestroyWindow();
  }
  // Four positions: a long and a short trade with default names, a stopped long trade whose
  // highest and lowest price are equal, and an open long trade.
  void FourPositions() {
    // Bought at 100 with high 112 and low 98, quantity 2: run-up (112 - 100) * 2 = 24, drawdown
    // (98 - 100) * 2 = -4. The efficiencies use the range of 14: entry 12 / 14 = 85.71, exit (110
    // - 98) / 14 = 85.71, total 10 / 14 = 71.43.
    trades_.Add(trades_.Position(), {.side = 1, .entry = 100, .exit = 110, .high = 112, .low = 98, .quantity = 2,
                                     .profit = 20, .percent = 10, .bars = 5, .entryNumber = 3, .exitNumber = 4,
                                     .entryBar = 0, .exitBar = 4});
    // Sold at 120, the best price is the low: run-up 120 - 113 = 7, drawdown 120 - 121 = -1. Over
    // the range of 8 the entry scores 7 / 8 = 87.50, the exit (121 - 115) / 8 = 75.00 and the
    // whole trade 5 / 8 = 62.50.
    trades_.Add(trades_.Position(), {.side = -1, .entry = 120, .exit = 115, .high = 121, .low = 113, .profit = 5,
                                     .percent = 4.17, .bars = 3, .entryType = kSignalSell,
                                     .exitType = kSignalExitShort, .entryNumber = 5, .exitNumber = 6, .entryBar = 5,
                                     .exitBar = 8});
    // With high equal to low the range is 0 and nothing can be divided by it, so both efficiencies
    // are expected as 0. The total then follows entry + exit - 100 = -100, the sum that also gives
    // 87.50 + 75.00 - 100 = 62.50 for the short trade.
    trades_.Add(trades_.Position(), {.side = 1, .entry = 100, .exit = 100, .high = 100, .low = 100, .profit = 0,
                                     .bars = 1, .exitType = kSignalStopLoss, .entryName = "B2", .exitName = "SL",
                                     .entryBar = 9, .exitBar = 10});
    // The arguments of Position are the open profit and the contracts held. Entry efficiency is
    // (110 - 105) / 6 = 83.33, and with no exit efficiency the total comes to 83.33 - 100 =
    // -16.67.
    trades_.Add(trades_.Position(2.5, 1), {.side = 1, .entry = 105, .open = true, .high = 110, .low = 104,
                                           .percent = 2.38, .bars = 4, .entryName = "B3", .entryBar = 11});
  }
  void Open() { page_.Open(kPageTrades, 900, 300); }
  View& Page() { return *static_cast<View*>(page_.View(kPageTrades)); }
  CSystemPerformanceTradeGrid& Grid() { return Page().GetGrid(); }
  // Rows -2 and -1 are the headings of the entry and exit rows; without a filter, position p (from
  // 0) occupies rows 2p and 2p + 1.
  std::string Cell(int col, LONG row) { return charttests::ReportPage::Cell(Grid(), col, row); }
  COLORREF Colour(int col, LONG row) {
    CUGCell cell;
    Grid().GetCell(col, row, &cell);
    return cell.GetTextColor();
  }
  static std::vector<std::string> Items(CComboBox& list) {
    std::vector<std::string> items;
    for (int i = 0; i < list.GetCount(); ++i) {
      CString text;
      list.GetLBText(i, text);
      items.emplace_back(text.GetString());
    }
    return items;
  }
  // SetCurSel sends no notification, so CBN_SELCHANGE is sent by hand; without it the page would
  // not learn of the new choice.
  void Select(CComboBox& list, int index) {
    list.SetCurSel(index);
    Page().SendMessage(WM_COMMAND, MAKEWPARAM(list.GetDlgCtrlID(), CBN_SELCHANGE),
                       reinterpret_cast<LPARAM>(list.GetSafeHwnd()));
  }
  std::string Date(int64_t stamp) { return FormatBarDateTime(stamp, 4, 1, 1, 0).GetString(); }

  SimBasicData data_;
  charttests::HandMadePositions trades_;
  charttests::ReportPage page_;
};

TEST_F(TradeListPageTest, TheRowsOfLongShortStoppedFlatAndOpenTrades) {
  FourPositions();
  Open();
  ASSERT_EQ(Grid().GetNumberRows(), 8);
  struct Case {
    int col;
    LONG row;
    const char* text;
    COLORREF colour;
  };
  // Column 5 of an exit row is the running total: 20, then 20 + 5 = 25, then 25 + 0, then 25 +
  // 2.50 open profit = 27.50. In an entry row the same column holds the trade's percentage.
  const Case cases[] = {
      // A long trade with default names: run-up and drawdown times the quantity.
      {1, 0, "多头开仓", kBlack}, {2, 0, "Buy_#3", kBlack}, {3, 0, "100.00", kBlack}, {4, 0, "2", kBlack},
      {5, 0, "10.00", kRed}, {6, 0, "24.00", kRed}, {7, 0, "85.71", kBlack}, {8, 0, "5", kBlack},
      {1, 1, "多头平仓", kBlack}, {2, 1, "ExitLong_#4", kBlack}, {3, 1, "110.00", kBlack}, {4, 1, "20.00", kRed},
      {5, 1, "20.00", kRed}, {6, 1, "-4.00", kBlue}, {7, 1, "85.71", kBlack}, {8, 1, "71.43", kBlack},
      // A short trade: run-up from the low, drawdown from the high.
      {1, 2, "空头开仓", kBlack}, {2, 2, "Sell_#5", kBlack}, {6, 2, "7.00", kRed}, {7, 2, "87.50", kBlack},
      {1, 3, "空头平仓", kBlack}, {2, 3, "ExitShort_#6", kBlack}, {5, 3, "25.00", kRed}, {6, 3, "-1.00", kBlue},
      {7, 3, "75.00", kBlack}, {8, 3, "62.50", kBlack},
      // A stop-loss exit of a flat trade: zeros written "0", a total efficiency of -100.
      {2, 4, "B2", kBlack}, {5, 4, "0", kBlack}, {6, 4, "0", kBlack}, {7, 4, "0", kBlack},
      {1, 5, "多头平仓(止损)", kBlack}, {2, 5, "SL", kBlack}, {4, 5, "0", kBlack}, {6, 5, "0", kBlack},
      {7, 5, "0", kBlack}, {8, 5, "-100.00", kBlack},
      // The open trade: the report's last time and close, the open profit, no exit efficiency.
      {1, 7, "评价", kBlack}, {2, 7, "", kBlack}, {3, 7, "107.50", kRed}, {4, 7, "2.50", kRed},
      {5, 7, "27.50", kRed}, {7, 7, "", kBlack}, {8, 7, "-16.67", kBlack},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Cell(c.col, c.row), c.text) << c.col << "," << c.row;
    EXPECT_EQ(Colour(c.col, c.row), c.colour) << c.col << "," << c.row;
  }
  EXPECT_EQ(Cell(0, 0), Date(charttests::JanuaryStamp(1)));
  EXPECT_EQ(Cell(0, 7), Date(data_.LastTime)) << "an open trade shows the last time";
  CUGCell cell;
  Grid().GetCell(0, 3, &cell);
  EXPECT_EQ(cell.GetParam(), 8) << "column 0 carries the signal's bar";
  Grid().GetCell(0, 7, &cell);
  EXPECT_EQ(cell.GetParam(), -1);
  // The lines under exit rows and under each position's last row.
  Grid().GetCell(4, 1, &cell);
  EXPECT_EQ(cell.GetBorder(), legacytable::kBorderThinBottom);
  // Taken before the next GetCell, which fills the same cell object again with the entry row's
  // format.
  CPen* navy = cell.GetBorderColor();
  Grid().GetCell(4, 0, &cell);
  EXPECT_EQ(cell.GetBorder(), 0);
  LOGPEN pen{};
  ASSERT_NE(navy, nullptr);
  navy->GetLogPen(&pen);
  EXPECT_EQ(pen.lopnColor, RGB(0, 0, 128));

  // Index 0 is the entry that switches the filter off. The names follow sorted, not in trade
  // order: Buy_#3 belongs to the first trade and stands third among them.
  EXPECT_EQ(Items(Page().GetEntryList()),
            (std::vector<std::string>{"所有开仓信号名", "B2", "B3", "Buy_#3", "Sell_#5"}));
  EXPECT_EQ(Items(Page().GetExitList()),
            (std::vector<std::string>{"所有平仓信号名", "ExitLong_#4", "ExitShort_#6", "SL"}));
  EXPECT_EQ(Page().GetEntryList().GetCurSel(), 0);
  page_.Picture("trades", "trade_list.png");
}

TEST_F(TradeListPageTest, FiltersShowTheirTradesWithTheirOwnTotalAndHideOpenTrades) {
  FourPositions();
  Open();
  struct Case {
    int entry, exit;
    LONG rows;
    const char* total;  // of the last row
  };
  // The indexes follow the sorted lists: entry 1 B2, 2 B3, 3 Buy_#3, 4 Sell_#5; exit 1
  // ExitLong_#4, 2 ExitShort_#6, 3 SL. For ExitShort_#6 a total carried over from the unfiltered
  // list would read 25.00 and not 5.00.
  const Case cases[] = {
      {2, 0, 0, nullptr},    // the open trade's entry name: open trades never pass a filter
      {3, 0, 2, "20.00"},    // Buy_#3
      {0, 2, 2, "5.00"},     // ExitShort_#6: the total adds only the trades shown
      {0, 3, 2, "0"},        // SL
      {3, 2, 0, nullptr},    // no trade has both
      {0, 0, 8, "27.50"},    // both "all" entries: everything again, the open trade too
  };
  for (const Case& c : cases) {
    Select(Page().GetEntryList(), c.entry);
    Select(Page().GetExitList(), c.exit);
    ASSERT_EQ(Grid().GetNumberRows(), c.rows) << c.entry << "," << c.exit;
    // No total is given where no row is left, since row 0 - 1 = -1 would be a heading.
    if (c.total) EXPECT_EQ(Cell(5, c.rows - 1), c.total) << c.entry << "," << c.exit;
  }
  EXPECT_EQ(Cell(1, 7), "评价");
}

TEST_F(TradeListPageTest, LongNamesAreCutWholeCharactersAndStillFilter) {
  std::string name;
  for (int i = 0; i < 70; ++i) name += "多";  // 140 bytes
  trades_.Add(trades_.Position(), {.side = 1, .entry = 100, .exit = 101, .high = 102, .low = 99, .profit = 1,
                                   .entryName = name.c_str(), .exitName = "S", .entryBar = 0, .exitBar = 1});
  trades_.Add(trades_.Position(), {.side = 1, .entry = 100, .exit = 101, .high = 102, .low = 99, .profit = 1,
                                   .entryName = "B", .exitName = "S", .entryBar = 2, .exitBar = 3});
  Open();
  EXPECT_EQ(Cell(2, 0), name.substr(0, 126)) << "63 characters";
  const std::vector<std::string> items = Items(Page().GetEntryList());
  ASSERT_EQ(items.size(), 3u);
  // Where the long name sorts against B depends on the list box, so its index is looked up.
  const int index = items[1] == "B" ? 2 : 1;
  EXPECT_EQ(items[static_cast<size_t>(index)], name.substr(0, 126));
  // The list holds 126 bytes of a name given as 140, so a filter comparing the two as they are
  // would find no trade.
  Select(Page().GetEntryList(), index);
  ASSERT_EQ(Grid().GetNumberRows(), 2);
  EXPECT_EQ(Cell(5, 1), "1.00");
}

TEST_F(TradeListPageTest, TheMoneyUnitOfTheHeadings) {
  FourPositions();
  struct Case {
    char market;
    int pips;
    const char* suffix;
  };
  // Pip money shows its unit only while it is shown in pips.
  const Case cases[] = {{'0', 0, "(元)"}, {'0', 1, "(元)"}, {'9', 0, ""}, {'9', 1, "(元)"}};
  Open();
  for (const Case& c : cases) {
    data_.MarketKind = c.market;
    page_.Tab().SendMessage(WM_TIV_RPT_SETPIPVIEW, c.pips);
    page_.Refresh(kReportFresh);
    const std::string suffix = c.suffix;
    EXPECT_EQ(Cell(6, -2), "最大盈利" + suffix) << c.market << c.pips;
    EXPECT_EQ(Cell(3, -2), "开仓价格" + suffix) << c.market << c.pips;
    EXPECT_EQ(Cell(4, -1), "盈利" + suffix) << c.market << c.pips;
    EXPECT_EQ(Cell(5, -1), "累计盈利" + suffix) << c.market << c.pips;
    EXPECT_EQ(Cell(4, -2), "数量");
    EXPECT_EQ(Cell(0, -2), "开仓日期");
    EXPECT_EQ(Cell(8, -1), "总效率");
  }
}

TEST_F(TradeListPageTest, RealTimeRefreshesRewriteAppendAndRedate) {
  FourPositions();
  Open();
  // 0x10: the last position again from its first row, after the total before it.
  POSITION_INFO* open = static_cast<POSITION_INFO*>(trades_.list.GetAt(3));
  open->OpenProfit = 4;
  data_.LastClose = 109;
  page_.Refresh(kReportLiveLast);
  EXPECT_EQ(Cell(4, 7), "4.00");
  EXPECT_EQ(Cell(3, 7), "109.00");
  EXPECT_EQ(Cell(5, 7), "29.00");
  // The profit changes together with the contracts, so a rewrite in spite of the zero would show
  // 6.00.
  open->Contracts = 0;
  open->OpenProfit = 6;
  page_.Refresh(kReportLiveLast);
  EXPECT_EQ(Cell(4, 7), "4.00") << "a position holding nothing is not rewritten";
  open->Contracts = 1;

  // 0x20: a new position; its names go after the "all" entry, the list grows.
  trades_.Add(trades_.Position(), {.side = 1, .entry = 100, .exit = 101, .high = 102, .low = 99, .profit = 1,
                                   .entryName = "A1", .exitName = "A9", .entryBar = 12, .exitBar = 13});
  page_.Refresh(kReportLiveNew);
  ASSERT_EQ(Grid().GetNumberRows(), 10);
  EXPECT_EQ(Items(Page().GetEntryList())[0], "所有开仓信号名");
  EXPECT_EQ(Items(Page().GetEntryList())[1], "A1");
  EXPECT_EQ(Items(Page().GetExitList())[1], "A9");
  EXPECT_EQ(Cell(2, 8), "A1");
  EXPECT_EQ(Cell(5, 9), "32.00") << "20 + 5 + 0 + 6 open + 1";

  // 0x2000 after an append: column 0 only.
  data_.LastTime = charttests::JanuaryStamp(25);
  data_.LastClose = 90;
  page_.Refresh(CSystemPerformanceTradeView::kReportLiveDates);
  EXPECT_EQ(Cell(0, 7), Date(data_.LastTime));
  EXPECT_EQ(Cell(3, 7), "109.00") << "the prices stay";

  // A list that shrank is left alone until the next full refresh.
  trades_.DropLast(3);
  page_.Refresh(kReportLiveLast);
  page_.Refresh(kReportLiveNew);
  EXPECT_EQ(Grid().GetNumberRows(), 10);
  page_.Refresh(kReportFresh);
  EXPECT_EQ(Grid().GetNumberRows(), 4);
}

TEST_F(TradeListPageTest, FilteredLiveRefreshesAddEachTradeOnceAndKeepTheFilter) {
  FourPositions();
  Open();
  Select(Page().GetEntryList(), 3);  // Buy_#3
  ASSERT_EQ(Grid().GetNumberRows(), 2);
  // Without an entry name the trade gets the default one from its number, Buy_#3, which is the
  // chosen entry, and so passes the filter.
  trades_.Add(trades_.Position(), {.side = 1, .entry = 100, .exit = 107, .high = 108, .low = 99, .profit = 7,
                                   .exitName = "X", .entryNumber = 3, .entryBar = 12, .exitBar = 14});
  page_.Refresh(kReportLiveNew);
  ASSERT_EQ(Grid().GetNumberRows(), 4);
  EXPECT_EQ(Cell(5, 3), "27.00") << "20 + 7: the trade shown before counts once";
  // No position was added since, so a second refresh of this kind must leave 27.00; counting the
  // trade again would give 34.00.
  page_.Refresh(kReportLiveNew);
  EXPECT_EQ(Cell(5, 3), "27.00");
  page_.Refresh(CSystemPerformanceTradeView::kReportLiveDates);
  CString selected;
  Page().GetEntryList().GetLBText(Page().GetEntryList().GetCurSel(), selected);
  EXPECT_STREQ(selected, "Buy_#3") << "the rows are still the filtered ones";
  // Row 2 is the second trade shown but belongs to the fifth position. Finding the position by row
  // number alone, 2 / 2 = 1, would pick the short trade and the date of its entry bar 5,
  // JanuaryStamp(6).
  EXPECT_EQ(Cell(0, 2), Date(charttests::JanuaryStamp(13)));
  EXPECT_EQ(Cell(0, 3), Date(charttests::JanuaryStamp(15)));
  EXPECT_EQ(Cell(0, 0), Date(charttests::JanuaryStamp(1)));
}

TEST_F(TradeListPageTest, APipChangeAfterALiveRefreshRebuildsEveryRow) {
  FourPositions();
  data_.MarketKind = '9';
  data_.PriceScale = 0.5;
  Open();
  page_.Refresh(kReportLiveLast);
  // The net profit goes from 20 to 30 without a refresh, so 30 / 0.5 = 60.00 proves that the row
  // was written again from the position; converting the old figure would give 40.00.
  static_cast<POSITION_CORE*>(static_cast<POSITION_INFO*>(trades_.list.GetAt(0))->Cores->GetAt(0))->Profit.Net = 30;
  page_.Tab().SendMessage(WM_TIV_RPT_SETPIPVIEW, 1);
  EXPECT_EQ(Cell(4, 1), "60.00") << "the first position rewritten, in pips";
  EXPECT_EQ(Cell(3, 0), "200.00");
  EXPECT_EQ(Cell(3, -2), "开仓价格(元)");
}

TEST_F(TradeListPageTest, ResizedWidthsAreKeptForTheNextReport) {
  FourPositions();
  Open();
  int width = 123;
  Grid().SetColWidth(3, width);
  Grid().OnColSized(3, &width);
  page_.Tab().DestroyWindow();
  // The keys count from 1, so Col4 is column 3. The path names the current folder because Windows
  // looks for a bare file name in its own folder.
  EXPECT_EQ(::GetPrivateProfileInt("Trade_Page", "Col4", 0, ".\\SPR.ini"), 123u);
  EXPECT_EQ(::GetPrivateProfileInt("Trade_Page", "Col1", 0, ".\\SPR.ini"), 130u);
  CSystemPerformanceTradeGrid next;
  EXPECT_EQ(next.GetWidths()[3], 123) << "the next trade list reads it";
}

TEST_F(TradeListPageTest, ThePageTextRightAlignsEveryColumnToItsLongestText) {
  trades_.Add(trades_.Position(), {.side = 1, .entry = 100, .exit = 1234.5, .high = 1300, .low = 99, .profit = 1134.5,
                                   .entryName = "LongEntryName", .exitName = "X", .entryBar = 0, .exitBar = 1});
  Open();
  CString text;
  Page().AppendPageText(text);
  std::vector<std::string> lines;
  std::istringstream in(text.GetString());
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  ASSERT_EQ(lines.size(), 4u) << "two heading rows and two rows";
  for (const std::string& line : lines) {
    EXPECT_EQ(line.back(), '\r');
    EXPECT_EQ(line.size(), lines[0].size()) << "every column as wide in every row";
  }
  const std::string date = Date(charttests::JanuaryStamp(1));
  // rfind with position 0 tests for a prefix. The third column is as wide as LongEntryName, 13
  // bytes; 开仓名 takes 6, which leaves 7 for padding and 1 for the separator, the 8 spaces here. The
  // first heading, 8 bytes, is padded to the length of a date.
  EXPECT_EQ(lines[0].rfind(std::string(date.size() - 8, ' ') + "开仓日期 开仓类型" + std::string(8, ' ') + "开仓名 ", 0), 0u) << lines[0];
  EXPECT_EQ(lines[2].rfind(date + " 多头开仓 LongEntryName ", 0), 0u) << lines[2];
  EXPECT_EQ(lines[3].rfind(Date(charttests::JanuaryStamp(2)) + " 多头平仓" + std::string(13, ' ') + "X ", 0), 0u) << lines[3];
}

TEST_F(TradeListPageTest, TheSpreadsheetExportStartsAtTheFirstHeadingRow) {
  trades_.Add(trades_.Position(), {.side = 1, .entry = 100, .exit = 101, .high = 102, .low = 99, .profit = 1,
                                   .entryName = "B", .exitName = "S", .entryBar = 0, .exitBar = 1});
  Open();
  ASSERT_TRUE(AfxOleInit());
  const std::string folder = std::filesystem::current_path().string();
  const std::string file = charttests::ExportedWorkbook(folder, [this] { Page().SendMessage(WM_COMMAND, 8152); });
  ASSERT_NE(file, "");
  const std::string texts = charttests::WorkbookTexts(file, "B1:C4");
  EXPECT_EQ(texts, "开仓类型;开仓名;\n平仓类型;平仓名;\n多头开仓;B;\n多头平仓;S;\n");
}

TEST_F(TradeListPageTest, ADoubleClickSendsTheRowsBarToTheReportWindow) {
  FourPositions();
  Open();
  page_.Show();
  // Static because a hook procedure is a plain function pointer and its lambda can capture
  // nothing. They outlive the test, so the vector is cleared before use.
  static std::vector<WPARAM> sent;
  static HWND target;
  sent.clear();
  target = page_.Parent().GetSafeHwnd();
  // WH_CALLWNDPROC sees messages on their way from SendMessage to a window of this thread, not
  // posted ones. The check on target keeps only what reaches the report's parent window.
  HHOOK hook = ::SetWindowsHookEx(
      WH_CALLWNDPROC,
      [](int code, WPARAM w, LPARAM l) -> LRESULT {
        const auto* msg = reinterpret_cast<const CWPSTRUCT*>(l);
        if (code >= 0 && msg->hwnd == target && msg->message == WM_TIV_RPT_GOTOSIGNAL) sent.push_back(msg->wParam);
        return ::CallNextHookEx(nullptr, code, w, l);
      },
      nullptr, ::GetCurrentThreadId());
  for (LONG row : {2L, 3L, 7L}) {
    Grid().SetTopRow(0);
    CRect cell;
    Grid().GetCellRect(4, row, &cell);
    Grid().m_CUGGrid->SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(cell.CenterPoint().x, cell.CenterPoint().y));
  }
  ::UnhookWindowsHookEx(hook);
  // Rows 2 and 3 are the short trade's entry on bar 5 and exit on bar 8; row 7 of the open trade
  // has no bar and sends -1.
  EXPECT_EQ(sent, (std::vector<WPARAM>{5, 8, static_cast<WPARAM>(-1)}));
}

}  // namespace
}  // namespace trade_list_page_test
