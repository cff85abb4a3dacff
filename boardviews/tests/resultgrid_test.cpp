// The result grid: the value formats, the request window, the snapshot request and reply
// through a recording main window, the real-time batches through the receiver thread, the
// sort by a loaded column and the colour schemes.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "basekit/kitdata.h"
#include "basekit/window_messages.h"
#include "boardviews/boardviews.h"
#include "codetables.h"
#include "gateway/commdef.h"
#include "gateway/rtregister.h"
#include "instruments.h"
#include "platform/clock.h"
#include "symboltable/symboltable.h"
#include "resultgrid_fixture.h"

namespace resultgridtest {

namespace fs = std::filesystem;

// ---- Pure rules -----------------------------------------------------------------------

TEST(ResultFormats, ValuesShowAsTheGridWritesThem) {
  // Each row pairs text that was already formatted with the string expected, so a new rule needs
  // just one more line. The last argument of PriceText turns a zero into a dash: 0 gives "-" with
  // true and "0.0" with false. Turnover is rounded where prices are cut: 12345678 / 10000 =
  // 1234.57 shows as 1,235(万), while 9999999 stays below the switch and is written in full.
  struct Case {
    CString got;
    const char* want;
  };
  const Case cases[] = {
      {boardviews::PriceText(0, 2, true), "-"},
      {boardviews::PriceText(0, 1, false), "0.0"},
      {boardviews::PriceText(3500.39, 1, true), "3,500.3"},  // cut toward zero
      {boardviews::PriceText(-12.57, 1, false), "-12.5"},
      {boardviews::PriceText(3500.3, 1, true), "3,500.3"},   // no loss on a binary fraction
      {boardviews::TurnoverText(12345678), "1,235(万)"},
      {boardviews::TurnoverText(9999999), "9,999,999"},
      {boardviews::TimeText(931050000u), "09:31:05"},
      {boardviews::TimeText(1459590000u), "14:59:59"},
  };
  for (const Case& c : cases) EXPECT_STREQ(c.got.GetString(), c.want);
  // The fields have a fixed width of 16 bytes and are padded with blanks, so the length is passed.
  // An "F", a "nan" at any offset and a blank field count as no value, but a written "0" is a real
  // value.
  EXPECT_TRUE(boardviews::IsNoValue("F               ", 16));
  EXPECT_TRUE(boardviews::IsNoValue("   nan          ", 16));
  EXPECT_TRUE(boardviews::IsNoValue("                ", 16));
  EXPECT_FALSE(boardviews::IsNoValue("0               ", 16));
  // Nine digits are read as three decimal groups, red, green and blue: "255255000" is 255, 255, 0.
  EXPECT_EQ(boardviews::ParseColorText("255255000", 7), RGB(255, 255, 0));
  EXPECT_EQ(boardviews::ParseColorText("000186000", 7), RGB(0, 186, 0));
  // A wrong length, a group above 255, letters and empty text each give the fallback colour. The
  // fallback is an odd value, 7, so it can't be taken for a parsed colour.
  for (const char* bad : {"25525500", "256000000", "red", ""}) EXPECT_EQ(boardviews::ParseColorText(bad, 7), 7u) << bad;
}

// The window has an exclusive end. With 20 rows in view from 40 to 59 it starts at 40 - 21 = 19
// and ends at 59 + 23 = 82, which makes 63 rows; at the edges it is cut to 0 and to the row count.
TEST(ResultRequestWindow, VisibleRowsWithAsManyAboveAndBelow) {
  struct Case {
    LONG top, bottom, rows, fit, first, end;
  };
  const Case cases[] = {
      {40, 59, 100, 20, 19, 82},  // rows 19 to 81
      {0, 19, 100, 20, 0, 42},
      {90, 99, 100, 20, 79, 100},
      {0, 4, 5, 20, 0, 5},        // all rows fit
      {0, 0, 100, 20, 0, 40},     // nothing drawn yet: the rows that fit
  };
  for (const Case& c : cases) {
    // Both outputs start at -1, so a path that leaves one unwritten fails the comparison.
    LONG first = -1, end = -1;
    boardviews::RequestWindow(c.top, c.bottom, c.rows, c.fit, first, end);
    EXPECT_EQ(first, c.first) << c.top << ".." << c.bottom;
    EXPECT_EQ(end, c.end) << c.top << ".." << c.bottom;
  }
}

// ---- The grid -------------------------------------------------------------------------

TEST_F(ResultGridTest, RowsComeFromKnownCodesAndTheWindowIsRequested) {
  // 110 codes go in and 100 rows come out; the title counts the rows made, not the codes given.
  grid_->SetCodeList(Codes(110, 11), TRUE, "group");
  EXPECT_EQ(grid_->GetNumberRows(), 100) << "codes missing from the table make no row";
  CString title;
  grid_->QuickGetText(0, -1, &title);
  EXPECT_STREQ(title.GetString(), "商品名(100)");
  ASSERT_FALSE(frame_->requests.empty());
  EXPECT_EQ(frame_->requests.back().tr, 1110);

  frame_->requests.clear();
  grid_->SetTopRow(40);
  ASSERT_EQ(grid_->GetBottomRow(), 59);
  // Cleared a second time because the scrolling above may have asked for rows itself; what follows
  // must count the direct call alone.
  frame_->requests.clear();
  grid_->RequestVisibleQuotes(0);
  ASSERT_EQ(frame_->requests.size(), 1u);
  EXPECT_EQ(grid_->RequestFirst(), 19);
  EXPECT_EQ(grid_->RequestEnd(), 82);
  EXPECT_EQ(frame_->requests[0].count, "0063");
  // The index steps over the unknown codes, one at the start and one more for every ten rows: row
  // 0 is code 1, row 10 is code 12, row 19 is 19 + 1 + 1 = 21.
  EXPECT_EQ(frame_->requests[0].codes.front(), Code(19 + 19 / 10 + 1)) << "row 19 holds the 21st known code";
  ASSERT_GE(frame_->registrations.size(), 2u);
  EXPECT_EQ(frame_->registrations.back(), std::make_pair(1, 63));
  // A registration is recorded as a pair of on (1) or off (0) and a row count. The order matters:
  // were the old list removed after the new one was added, symbols in both lists could lose their
  // quotes.
  EXPECT_EQ(frame_->registrations[frame_->registrations.size() - 2].first, 0) << "the old list goes first";
}

TEST_F(ResultGridTest, TheDataServersNewLogInAsksForTheRowsInViewAgain) {
  // The message number is given out at run time for a name, so the test registers the same name to
  // get the number to send.
  const UINT restored = ::RegisterWindowMessage(TIV_MSGNAME_DATA_LINK_RESTORED);
  grid_->SendMessage(restored, 0, 0);
  // Sent before any code list is set, to pin that a new log-in with an empty grid makes no
  // request.
  EXPECT_TRUE(frame_->requests.empty()) << "no rows, nothing to ask";
  grid_->SetCodeList(Codes(5), TRUE, "");
  ASSERT_EQ(frame_->requests.size(), 1u);
  frame_->requests.clear();
  grid_->SendMessage(restored, 0, 0);
  ASSERT_EQ(frame_->requests.size(), 1u);
  EXPECT_EQ(frame_->requests[0].tr, 1110);
  // With 5 rows everything fits, so the window is the whole list.
  EXPECT_EQ(frame_->requests[0].count, "0005");
  EXPECT_EQ(frame_->registrations.back(), std::make_pair(1, 5)) << "registered again for the same rows";
}

TEST_F(ResultGridTest, AnEmptyCodeListClearsTheRowsAndUnregisters) {
  grid_->SetCodeList(Codes(5), TRUE, "");
  ASSERT_EQ(frame_->registrations.back(), std::make_pair(1, 5));
  grid_->SetCodeList(CString(), TRUE, "");
  EXPECT_EQ(grid_->GetNumberRows(), 0);
  // The old 5 rows are unregistered and no new registration follows, since the off entry is the
  // last one recorded.
  EXPECT_EQ(frame_->registrations.back(), std::make_pair(0, 5));
  CString title;
  grid_->QuickGetText(0, -1, &title);
  // Without rows the title also loses its count, so "(0)" does not appear.
  EXPECT_STREQ(title.GetString(), "商品名");
}

TEST_F(ResultGridTest, SheetTabsHoldAScreenfulOfRowsEach) {
  grid_->SetCodeList(Codes(100), TRUE, "");
  CRect client;
  grid_->GetClientRect(&client);
  // The expected height is worked out from the real client area: 38 pixels go first, then whole
  // rows of 22 pixels are counted, and the division drops a row that would show only in part.
  const int perSheet = (client.Height() - 22 - 16) / 22;
  ASSERT_GT(perSheet, 5);
  EXPECT_EQ(grid_->GetRowsPerSheet(), perSheet);
  // Rounded up, so a part-filled last sheet still gets its tab.
  EXPECT_EQ(grid_->GetSheetCount(), (100 + perSheet - 1) / perSheet);
  grid_->OnTabSelected(3);
  // Tabs count from 0, so tab 3 starts after three full sheets.
  EXPECT_EQ(grid_->GetTopRow(), 3 * perSheet);
  // One row more than four full sheets, the smallest list that needs a fifth tab.
  grid_->SetCodeList(Codes(perSheet * 4 + 1), TRUE, "");
  EXPECT_EQ(grid_->GetSheetCount(), 5);
  grid_->SetCodeList(CString(), TRUE, "");
  EXPECT_EQ(grid_->GetSheetCount(), 0);
}

TEST_F(ResultGridTest, ScrollingRequestsTheWindowAgainAfterAQuietPeriod) {
  // Time moves only when the test advances this clock, so the quiet period can be checked to the
  // millisecond without waiting.
  platform::ManualClock clock;
  grid_->SetCodeList(Codes(100), TRUE, "");
  frame_->requests.clear();
  grid_->SetTopRow(40);
  auto pump = [] {
    MSG m;
    // Bounded to 100 messages, so a timer or paint that keeps producing messages can't hang the
    // test.
    for (int i = 0; i < 100 && ::PeekMessage(&m, nullptr, 0, 0, PM_REMOVE); ++i) ::DispatchMessage(&m);
  };
  pump();
  // 299 ms must stay silent and one more must fire, which pins the period at exactly 300 ms from
  // the scroll.
  clock.AdvanceMs(299);
  pump();
  EXPECT_TRUE(frame_->requests.empty());
  clock.AdvanceMs(1);
  pump();
  ASSERT_EQ(frame_->requests.size(), 1u);
  // Here every code is known, so row and code index agree: 40 - 21 = 19.
  EXPECT_EQ(frame_->requests[0].codes.front(), Code(19));
  // A timer left running would ask again within this second.
  clock.AdvanceMs(1000);
  pump();
  EXPECT_EQ(frame_->requests.size(), 1u) << "one request per quiet period";
}

TEST_F(ResultGridTest, FullLoadsGoInPartsOfAtMost9999RowsAndSortAfterTheLast) {
  CString codes;
  const CString some = Codes(kSymbols);
  // 20 times 500 codes plus 50 more, at 31 characters a code, make 10050 rows. The codes repeat,
  // so this also relies on a duplicate code getting a row of its own.
  for (int i = 0; i < 20; ++i) codes += some;
  codes += some.Left(50 * 31);
  grid_->SetCodeList(codes, TRUE, "");
  ASSERT_EQ(grid_->GetNumberRows(), 10050);
  frame_->requests.clear();
  grid_->OnTH_LClicked(grid_->ColumnOfKey(5), -1, 1, nullptr, nullptr, 0);
  ASSERT_EQ(frame_->requests.size(), 2u);
  // The count field has four digits, so one request can't ask for more than 9999 rows: 10050
  // splits into 9999 and 51.
  EXPECT_EQ(frame_->requests[0].count, "9999");
  EXPECT_EQ(frame_->requests[1].count, "0051");
  // A single item is enough to answer a part; the grid waits for the number of answers, not for
  // every row to be filled.
  Reply({ReplyItem(Code(0), "1", "0", '3', "5", "1", "0931050000")}, 1);
  EXPECT_EQ(frame_->requests.size(), 2u) << "the sort waits for the second part";
  Reply({ReplyItem(Code(1), "1", "0", '3', "9", "1", "0931050000")}, 1);
  EXPECT_EQ(frame_->requests.size(), 3u) << "sorted, then the window again";
}

TEST_F(ResultGridTest, ReplyFillsTheColumnsAndTrustsOnlyTheBody) {
  grid_->SetCodeList(Codes(3), TRUE, "");
  Reply({ReplyItem(Code(0), "0", "0", '3', "0", "12345678", "0931050000"),
         ReplyItem(Code(1), "69000", "-1000", '5', "120", "9999999", "1459590000")},
        5);  // the count says 5; the body holds 2
  const COLORREF steady = TIV_AFX_DATA::GetData().clrTextSteady, fall = TIV_AFX_DATA::GetData().clrTextDown;
  // A price of 0 means no trade and shows as a dash, while a change of 0 is a real value and is
  // written.
  EXPECT_EQ(grid_->Text(1, 0), "-");
  EXPECT_EQ(grid_->Text(2, 0), "0") << "a change of 0 is shown (no decimals for this symbol)";
  EXPECT_EQ(grid_->Colour(2, 0), steady);
  EXPECT_EQ(grid_->Text(5, 0), "0");
  EXPECT_EQ(grid_->Text(17, 0), "1,235(万)");
  EXPECT_EQ(grid_->Text(14, 0), "09:31:05");
  // The minus is not written: -1000 shows as 1,000 and the fall is told by the colour alone, so
  // text and colour must be checked together.
  EXPECT_EQ(grid_->Text(2, 1), "1,000");
  EXPECT_EQ(grid_->Colour(2, 1), fall);
  EXPECT_EQ(grid_->Colour(1, 1), fall);
  EXPECT_EQ(grid_->Text(17, 1), "9,999,999");
  EXPECT_EQ(grid_->Text(21, 1), "-") << "open interest is not the change";
  EXPECT_EQ(grid_->Text(1, 2), "") << "no item for the third row";

  // An error answer leaves the rows as they are.
  std::vector<char> error(sizeof(DATA_RCVHEADER), 0);
  // The buffer holds the header and no body, so the result code has to be looked at before any
  // item is read.
  auto* head = reinterpret_cast<DATA_RCVHEADER*>(error.data());
  head->nResult = 7;
  head->nTrCode = 1110;
  std::strcpy(head->szMessage, "no data");
  EXPECT_EQ(grid_->RcvData(0, error.data()), 0);
  EXPECT_EQ(grid_->Text(2, 1), "1,000");

  // A count written right-aligned is read as well.
  Reply({ReplyItem(Code(2), "70010", "10", '2', "1", "1", "0931050000")}, "    1");
  // The count came as "    1" instead of zero-padded digits; the leading blanks must not turn it
  // into 0.
  EXPECT_EQ(grid_->Text(1, 2), "70,010");
  // The candle cell of the second row: scaled prices, the change, the kind, a quantity.
  CUGCell cell;
  grid_->GetCell(grid_->ColumnOfKey(25), 1, &cell);
  const auto* candle = static_cast<const SINGLE_CANDLE_DATA*>(cell.GetExtraMemPtr());
  ASSERT_NE(candle, nullptr);
  EXPECT_EQ(candle->nCurrent, 69000);
  EXPECT_EQ(candle->nChange, -1000);
  EXPECT_EQ(candle->nActive, 1);
  // The kind comes from the code table and not from the reply, so it is compared with the record
  // itself.
  EXPECT_EQ(candle->cKind, CCodeTableMan::GetCodeRecord(Code(1).c_str(), 1)->cInstKind);
}

TEST_F(ResultGridTest, BatchesApplyTheNewestQuoteAndBook) {
  grid_->SetCodeList(Codes(2), TRUE, "");
  // Two quotes of one symbol, 5 seconds apart, with different prices so that the cell tells which
  // one was applied.
  const RT_TICK older = Tick(Code(0), 20270105, 931000000, "70100", "100");
  const RT_TICK newer = Tick(Code(0), 20270105, 931050000, "70200", "200");
  const RT_HOKA bookOld = Book(Code(0), 20270105, 931000000, "70050");
  const RT_HOKA bookNew = Book(Code(0), 20270105, 931050000, "70150");
  // Oldest first in the buffer, as they arrive; the grid drains newest first.
  Push(TIV_PUSH_TICK, &older, sizeof older);
  Push(TIV_PUSH_TICK, &newer, sizeof newer);
  // SendMessage runs the handler before it returns, so the cells can be read on the next line.
  // Because the drain starts at the newest entry, the first quote met for a symbol must win;
  // applying the older one after it would put 70,100 back.
  grid_->SendMessage(WM_BOARD_CURPRICE_NOTIFY, 0, 0);
  EXPECT_EQ(grid_->Text(1, 0), "70,200");
  EXPECT_EQ(grid_->Text(21, 0), "-12") << "the change of open interest";
  EXPECT_EQ(grid_->Text(14, 0), "09:31:05");
  Push(TIV_PUSH_HOKA, &bookOld, sizeof bookOld);
  Push(TIV_PUSH_HOKA, &bookNew, sizeof bookNew);
  grid_->SendMessage(WM_BOARD_CURPRICE_NOTIFY, 0, 0);
  // The book follows the same rule as the quotes: 70,150 is the later of the two.
  EXPECT_EQ(grid_->Text(6, 0), "70,150");
  EXPECT_EQ(grid_->Text(7, 0), "4");
  // A book batch must leave the last price and its colour alone.
  EXPECT_EQ(grid_->Text(1, 0), "70,200");
  EXPECT_EQ(grid_->Colour(1, 0), TIV_AFX_DATA::GetData().clrTextUp);
  // The updated row is marked but for a price cell at a limit.
  CUGCell marked;
  grid_->GetCell(grid_->ColumnOfKey(5), 0, &marked);
  // The volume cell shows the plain update mark; the price cell below is the exception.
  EXPECT_EQ(marked.GetBackColor(), RGB(255, 255, 189));
  RT_TICK limit = Tick(Code(0), 20270105, 931060000, "77000", "7000");
  // The sign decides that the price is at its upper limit, and the cell then takes the rise colour
  // as its background instead of the mark.
  limit.cSign = '1';
  Push(TIV_PUSH_TICK, &limit, sizeof limit);
  grid_->SendMessage(WM_BOARD_CURPRICE_NOTIFY, 0, 0);
  grid_->GetCell(grid_->ColumnOfKey(1), 0, &marked);
  EXPECT_EQ(marked.GetBackColor(), TIV_AFX_DATA::GetData().clrTextUp);

  // The first quote after a registration counts as a quote.
  const RT_TICK first = Tick(Code(1), 20270105, 931000000, "69500", "50");
  Push(TIV_PUSH_FIRST_TICK, &first, sizeof first);
  grid_->SendMessage(WM_BOARD_CURPRICE_NOTIFY, 0, 0);
  EXPECT_EQ(grid_->Text(1, 1), "69,500");

  // A symbol outside the rows is dropped.
  const RT_TICK stranger = Tick(Code(7), 20270105, 940000000, "1", "1");
  // This quote is newer than the others and priced at 1, so had it landed in either row, the two
  // checks below would show it.
  Push(TIV_PUSH_TICK, &stranger, sizeof stranger);
  grid_->SendMessage(WM_BOARD_CURPRICE_NOTIFY, 0, 0);
  EXPECT_EQ(grid_->Text(1, 1), "69,500");
  EXPECT_EQ(grid_->Text(1, 0), "77,000");
}

TEST_F(ResultGridTest, VolumeTitleLoadsEveryRowThenSortsAndTheCandleDoesNot) {
  grid_->SetCodeList(Codes(ResultGridTest::kSymbols), TRUE, "");
  frame_->requests.clear();
  grid_->OnTH_LClicked(grid_->ColumnOfKey(25), -1, 1, nullptr, nullptr, 0);
  EXPECT_TRUE(frame_->requests.empty()) << "the candle column does not sort";
  // Sorting needs the volume of all 500 rows, not just those in view, so the click asks for the
  // full list first and sorts when the answer is in.
  const int volCol = grid_->ColumnOfKey(5);
  grid_->OnTH_LClicked(volCol, -1, 1, nullptr, nullptr, 0);
  ASSERT_EQ(frame_->requests.size(), 1u);
  EXPECT_EQ(frame_->requests[0].count, "0500");
  std::vector<std::string> items;
  // The volumes are shuffled without ties: 37 and 501 share no factor, so 500 rows get 500
  // different values, such as 0, 37, 74, and at i = 14, 518 - 501 = 17.
  for (int i = 0; i < kSymbols; ++i)
    items.push_back(ReplyItem(Code(i), "70000", "10", '2', std::to_string((i * 37) % 501).c_str(), "1", "0931050000"));
  Reply(items, kSymbols);
  EXPECT_EQ(frame_->requests.size(), 2u) << "the window is requested after the sort";
  // The other columns stay empty until the window request after the sort is answered.
  EXPECT_EQ(grid_->Text(1, 0), "") << "only the sorted column is written by the full load";
  std::vector<int> volumes;
  for (LONG r = 0; r < grid_->GetNumberRows(); ++r) {
    CString t = grid_->Text(5, r).c_str();
    t.Remove(',');
    volumes.push_back(std::atoi(t));
  }
  // Either direction passes; the test pins that the rows are in order, not which way the first
  // click sorts.
  EXPECT_TRUE(std::is_sorted(volumes.begin(), volumes.end()) || std::is_sorted(volumes.rbegin(), volumes.rend()));
}

TEST_F(ResultGridTest, SchemesSwitchOnceAndReadTheViewerFile) {
  grid_->SetCodeList(Codes(2), TRUE, "");
  Reply({ReplyItem(Code(0), "69000", "-1000", '5', "120", "1", "0931050000")}, 1);
  // The number of registrations before the switch, compared at the end to show that recolouring
  // leaves the data link alone.
  const int heads = static_cast<int>(frame_->registrations.size());
  grid_->SetTotalViewerColor(TRUE);
  EXPECT_TRUE(grid_->IsTotalViewerColor());
  EXPECT_EQ(grid_->Colour(5, 0), RGB(255, 255, 0)) << "the volume colour of the file";
  EXPECT_EQ(grid_->Colour(1, 0), RGB(0, 255, 0)) << "the fall colour of the file";
  EXPECT_EQ(grid_->Colour(0, 0), RGB(255, 255, 255));
  // A marker colour no scheme uses: if setting the same scheme again recoloured the cells, it
  // would be overwritten.
  grid_->QuickSetTextColor(grid_->ColumnOfKey(5), 0, RGB(1, 2, 3));
  grid_->SetTotalViewerColor(TRUE);  // unchanged: nothing happens
  EXPECT_EQ(grid_->Colour(5, 0), RGB(1, 2, 3));
  grid_->SetTotalViewerColor(FALSE);
  EXPECT_EQ(grid_->Colour(1, 0), TIV_AFX_DATA::GetData().clrTextDown);
  EXPECT_EQ(static_cast<int>(frame_->registrations.size()), heads) << "a scheme change requests nothing";
}

// A missing pen or a failed read gives CLR_INVALID, which matches no line colour, so the check
// fails with a row and column instead of crashing.
COLORREF PenColour(CPen* pen) {
  LOGPEN lp{};
  return pen != nullptr && pen->GetLogPen(&lp) ? lp.lopnColor : CLR_INVALID;
}

TEST_F(ResultGridTest, BandsCloseWithALineAndTheEmptyAreaFollowsThemInBothSchemes) {
  // With bands of 5, rows 0 to 4 form the first band and rows 5 to 9 the second.
  grid_->SetFillLineCount(5);  // as the pane sets it
  grid_->SetCodeList(Codes(7), TRUE, "");
  Reply({ReplyItem(Code(0), "77000", "7000", '1', "1", "1", "0931050000"),
         ReplyItem(Code(1), "63000", "-7000", '4', "1", "1", "0931050000")},
        2);
  const COLORREF skinLine = TIV_AFX_DATA::GetData().clrGridInnerBorder;
  auto check = [&](COLORREF line) {
    for (LONG r = 0; r < 7; ++r)
      for (int c = 0; c < grid_->GetNumberCols(); ++c) {
        CUGCell cell;
        grid_->GetCell(c, r, &cell);
        // Only row 4 ends a band among the 7 rows. Row 6 is the last row but lies inside the
        // second band, so it must not get a bottom line.
        const short want = static_cast<short>(UG_BDR_RTHIN | (r == 4 ? UG_BDR_BTHIN : 0));
        EXPECT_EQ(cell.GetBorder(), want) << "row " << r << " col " << c;
        EXPECT_EQ(PenColour(cell.GetBorderColor()), line) << "row " << r << " col " << c;
      }
  };
  check(skinLine);

  // The area below the 7 rows: rows 7 to 9 close the second band, row 10 opens a first one.
  auto paint = [this](COLORREF* at) {
    CDC dc;
    // A failed ASSERT leaves only this lambda, which must return void for it to compile; the
    // pixels therefore go out through the pointer.
    ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
    CBitmap bitmap;
    ASSERT_TRUE(bitmap.CreateBitmap(300, 200, 1, 32, nullptr));
    CBitmap* old = dc.SelectObject(&bitmap);
    // The colour put down first belongs to no scheme, so a pixel the grid did not draw stands out.
    dc.FillSolidRect(0, 0, 300, 200, RGB(1, 2, 3));
    ASSERT_EQ(grid_->DrawVirtualGridLine(INT_MIN, 1, 7, &dc), 1);
    // Drawing starts at y = 1 with row 7 and each row is 22 high, so sample i lies near the middle
    // of row 7 + i, and i = 3 reaches row 10.
    for (int i = 0; i < 4; ++i) at[i] = dc.GetPixel(3, 1 + i * 22 + 10);
    at[4] = dc.GetPixel(grid_->GetColWidth(0) - 1, 30);  // the line right of the name column
    // The bitmap is destroyed before the device context, and a bitmap still selected can't be
    // deleted, so the old one goes back first.
    dc.SelectObject(old);
  };
  const TIV_AFX_DATA& kit = TIV_AFX_DATA::GetData();
  COLORREF px[5];
  paint(px);
  EXPECT_EQ(px[0], kit.clrGridCellBackAlt);
  EXPECT_EQ(px[2], kit.clrGridCellBackAlt);
  EXPECT_EQ(px[3], kit.clrGridCellBack);
  EXPECT_EQ(px[4], skinLine);

  grid_->SetTotalViewerColor(TRUE);
  check(RGB(194, 194, 194));  // "Border" of the file
  const boardviews::ResultColors viewer = boardviews::ResultColors::Viewer();
  paint(px);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(px[i], viewer.back) << "the viewer has no bands";
  EXPECT_EQ(px[4], RGB(194, 194, 194));
  // Cells at a limit keep their colours; the highlight follows the scheme.
  const int price = grid_->ColumnOfKey(1);
  CUGCell up, down;
  // Row 0 is at the upper limit and row 1 at the lower. Only the lower one changes its background
  // with the scheme, to minBack, while both highlights do.
  grid_->GetCell(price, 0, &up);
  grid_->GetCell(price, 1, &down);
  EXPECT_EQ(up.GetBackColor(), kit.clrTextUp);
  EXPECT_EQ(up.GetHBackColor(), viewer.up);
  EXPECT_EQ(down.GetBackColor(), viewer.minBack);
  EXPECT_EQ(down.GetHBackColor(), viewer.down);
  grid_->SetTotalViewerColor(FALSE);
  grid_->GetCell(price, 1, &down);
  EXPECT_EQ(down.GetBackColor(), kit.clrTextDown);
  // Switching back must restore the borders too, not just the text and background colours.
  check(skinLine);
}

}  // namespace resultgridtest
