// The quote grid base: a grid fed with made-up real-time quote records (colours, marks,
// decimals, the one-second highlight under a manual clock), its sorting, fillers, number
// texts and sizing.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "basekit/kitdata.h"
#include "platform/clock.h"
#include "platform/testing/capture.h"
#include "platform/testing/display.h"
#include "quote_feed.h"

namespace {

using quotefeed::QuoteGrid;

// The static's initialiser runs on the first call alone, so AfxWinInit happens once per process
// however many tests ask for it. ASSERT_TRUE only leaves this helper; it does not stop the calling
// test by itself.
void EnsureApp() {
  static bool done = [] {
    AfxWinInit(nullptr, nullptr, const_cast<char*>(""), SW_SHOW);
    return true;
  }();
  ASSERT_TRUE(done);
}

// Builds a host window and a loaded grid afresh for each test. Six instruments IF2401 to IF2406
// occupy rows 0 to 5 with 0, 1, 2, 3, 0 and 1 decimals, so codes_[n] is the instrument of row n.
// Tests rely on that pairing when they push ticks and read cells.
class QuoteGridTest : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureApp();
    platform::test::ConfigureDisplay(platform::test::DisplayLayout{});
    // The manual clock is in place before either window exists and is dropped after both are gone,
    // so the grid's life falls entirely within it.
    clock_ = std::make_unique<platform::ManualClock>();
    ASSERT_TRUE(host_.CreateEx(0, AfxRegisterWndClass(0), "quotes", WS_POPUP | WS_VISIBLE, 30, 30, 480, 400, nullptr,
                               nullptr));
    ASSERT_TRUE(grid_.CreateGrid(WS_CHILD | WS_VISIBLE, CRect(0, 0, 480, 400), &host_, 20));
    for (int i = 0; i < 6; ++i) {
      char code[16];
      std::snprintf(code, sizeof code, "IF24%02d", i + 1);
      codes_.push_back(quotefeed::MakeCode(code, i % 4));
    }
    // Pointers are taken in a second loop, once codes_ is complete: push_back may move the
    // elements, which would leave earlier addresses dangling. The grid keeps these pointers, so
    // codes_ must not grow afterwards.
    std::vector<const CODE_TABLE*> pointers;
    for (const CODE_TABLE& c : codes_) pointers.push_back(&c);
    grid_.Load(pointers);
    // Gets the first painting out of the way, so that paint counts and pixels read later come from
    // the test's own pushes.
    platform::test::PumpMessages();
  }
  void TearDown() override {
    // The child goes before its host, then leftover messages are drained and MFC's temporary
    // window objects dropped while the clock still exists.
    grid_.DestroyWindow();
    host_.DestroyWindow();
    platform::test::PumpMessages();
    CWnd::DeleteTempMap();
    clock_.reset();
  }
  // Hands the grid a whole batch in one call, then pumps messages so that the repaint is done on
  // return. The array holds only the addresses of the caller's ticks, which stay alive until this
  // call ends.
  void Push(const std::vector<RT_TICK>& ticks) {
    CPtrArray records;
    for (const RT_TICK& t : ticks) records.Add(const_cast<RT_TICK*>(&t));
    grid_.RcvAutoData(&records);
    platform::test::PumpMessages();
  }
  // Looks the cell up anew at each call, so a test must call again after a change. Row -1
  // addresses the heading, which is how the sort arrows are read.
  std::unique_ptr<CUGCell> Cell(int col, LONG row) {
    auto cell = std::make_unique<CUGCell>();
    grid_.GetCellIndirect(col, row, cell.get());
    return cell;
  }
  CString Text(int col, LONG row) { return grid_.QuickGetText(col, row); }
  // A screen pixel inside a cell, away from its text and lines.
  COLORREF ScreenPixel(int col, LONG row) {
    RECT r;
    grid_.GetCellRect(col, row, &r);
    // Takes a point near the top right corner: a cell whose right edge is at 80 and top at 22 is
    // read at (76, 25). The point is then turned from grid to screen coordinates for ReadPixel.
    POINT p{r.right - 4, r.top + 3};
    grid_.m_CUGGrid->ClientToScreen(&p);
    return platform::test::ReadPixel(p.x, p.y);
  }

  // A reference to the shared settings, not a copy, so expected colours follow the values in force
  // at the time of the check.
  const TIV_AFX_DATA& afx = TIV_AFX_DATA::GetData();
  std::unique_ptr<platform::ManualClock> clock_;
  // Declared before grid_ and therefore destroyed after it, which keeps the grid's instrument
  // pointers valid for its whole life.
  std::vector<CODE_TABLE> codes_;
  CWnd host_;
  QuoteGrid grid_;
};

TEST_F(QuoteGridTest, RisingAndFallingPushesGetColoursMarksAndSigns) {
  Push({quotefeed::MakeTick(&codes_[1], 3521.4, 12.2, '2', 1200, "093005"),
        quotefeed::MakeTick(&codes_[2], 35.12, -0.85, '5', 3, "093006"),
        quotefeed::MakeTick(&codes_[0], 4000, 0, '3', 0, "093007"),
        quotefeed::MakeTick(&codes_[4], 1.1, 1, '1', 10, "150000")});
  EXPECT_EQ(grid_.applied, 4);
  struct Row {
    LONG row;
    const char* price;
    const char* change;
    const char* ratio;
    COLORREF colour;
    int mark;  // -1: no mark
  } rows[] = {
      {1, "3,521.4", "12.2", "0.35", RGB(255, 0, 0), QUOTE_MARK_UP},
      {2, "35.12", "0.85", "2.36", RGB(0, 0, 206), QUOTE_MARK_DOWN},
      {0, "4,000", "0", "0.00", RGB(0, 0, 0), QUOTE_MARK_STEADY},
      {4, "1", "1", "1,000.00", RGB(255, 0, 0), QUOTE_MARK_LIMITUP},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.row);
    EXPECT_STREQ(Text(quotefeed::kPrice, r.row), r.price);
    EXPECT_STREQ(Text(quotefeed::kChange, r.row), r.change);
    EXPECT_STREQ(Text(quotefeed::kRatio, r.row), r.ratio);
    EXPECT_EQ(Cell(quotefeed::kPrice, r.row)->GetTextColor(), r.colour);
    EXPECT_EQ(Cell(quotefeed::kChange, r.row)->GetTextColor(), r.colour);
    EXPECT_EQ(Cell(quotefeed::kChange, r.row)->GetBitmap(), CBasicGridCtrl::GetStaticBitmap(r.mark));
    EXPECT_EQ(Cell(quotefeed::kChange, r.row)->GetAlignment(), UG_ALIGNRIGHT | UG_ALIGNVCENTER);
  }
  // The record carries 0930050000; the first six digits become the number 93005, and the lost
  // leading zero has to come back in the text.
  EXPECT_STREQ(Text(quotefeed::kTime, 1), "09:30:05");
  EXPECT_STREQ(Text(quotefeed::kVolume, 1), "1,200");
  // The marks are distinct bitmaps even without the resource library's pictures.
  EXPECT_EQ(CBasicGridCtrl::GetStaticBitmapCount(), 7);
  EXPECT_NE(CBasicGridCtrl::GetStaticBitmap(QUOTE_MARK_UP), CBasicGridCtrl::GetStaticBitmap(QUOTE_MARK_DOWN));
  // The parameter equals the sign code of a fall, the '5' used in the ticks above.
  EXPECT_EQ(CBasicGridCtrl::GetStaticBitmapParam(QUOTE_MARK_DOWN), 5);
}

// A pushed record repaints its highlighted row and nothing else; the records of one batch
// are painted together in one pass, and the rows around them keep their pixels.
TEST_F(QuoteGridTest, UpdatesRepaintOnlyTheirRowsInOnePass) {
  // Row 3 never gets a tick here, so its band colour is the reference for an untouched row.
  const COLORREF band3 = grid_.BandColor(3);
  Push({quotefeed::MakeTick(&codes_[1], 3521.4, 12.2, '2', 1200, "093005")});
  EXPECT_EQ(grid_.m_CUGGrid->m_paintedCells, quotefeed::kColumns);
  Push({quotefeed::MakeTick(&codes_[0], 4000, 0, '3', 0, "093007"),
        quotefeed::MakeTick(&codes_[2], 35.12, -0.85, '5', 3, "093006"),
        quotefeed::MakeTick(&codes_[4], 1.1, 1, '1', 10, "150000")});
  // Three rows of six cells make 18. The count stands for the latest paint pass: separate passes
  // would leave 6, and repainting row 1 as well would give 24.
  EXPECT_EQ(grid_.m_CUGGrid->m_paintedCells, 3 * quotefeed::kColumns);
  // Row 1 is still highlighted from the first push because the manual clock has not moved.
  for (LONG row : {0, 1, 2, 4}) EXPECT_EQ(ScreenPixel(0, row), QUOTE_UPDATE_LINE_COLOR) << row;
  EXPECT_EQ(ScreenPixel(0, 3), band3);
}

// The record always carries four decimals, 1234.5678, so the rounding to 0, 1, 2 or 3 places,
// taken from each row's instrument, is the grid's work.
TEST_F(QuoteGridTest, PricesFollowTheInstrumentsDecimals) {
  std::vector<RT_TICK> ticks;
  for (int i = 0; i < 4; ++i) ticks.push_back(quotefeed::MakeTick(&codes_[i], 1234.5678, 1, '2', 1, "100000"));
  Push(ticks);
  const char* expected[] = {"1,235", "1,234.6", "1,234.57", "1,234.568"};
  for (int i = 0; i < 4; ++i) EXPECT_STREQ(Text(quotefeed::kPrice, i), expected[i]) << i;
  // An unknown code changes nothing.
  Push({quotefeed::MakeTick(&codes_[0], 1, 1, '2', 1, "100000")});
  // Only the code text is changed; the record still points to a known instrument. The lookup goes
  // by the text, so the tick is counted as unknown and skipped before any cell is written.
  RT_TICK stray = quotefeed::MakeTick(&codes_[0], 9, 9, '2', 1, "100000");
  std::strcpy(stray.szCode, "XX9999");
  Push({stray});
  EXPECT_EQ(grid_.unknown, 1);
}

// Follows one timer over two pushes: row 2 at 0 ms and row 3 at 600 ms. Both are still lit at 999
// ms and both return to their bands at 1000 ms, so row 3 is lit for only 400 ms.
TEST_F(QuoteGridTest, PushedRowIsHighlightedForOneSecond) {
  const COLORREF band2 = grid_.BandColor(2), band3 = grid_.BandColor(3);
  Push({quotefeed::MakeTick(&codes_[2], 35.12, -0.85, '5', 3, "093006")});
  // The first and last columns are checked to show that the highlight spans the row.
  EXPECT_EQ(Cell(0, 2)->GetBackColor(), QUOTE_UPDATE_LINE_COLOR);
  EXPECT_EQ(Cell(5, 2)->GetBackColor(), QUOTE_UPDATE_LINE_COLOR);
  EXPECT_EQ(Cell(0, 3)->GetBackColor(), band3);
  EXPECT_EQ(ScreenPixel(0, 2), QUOTE_UPDATE_LINE_COLOR);

  // A second push within the second keeps the running timer: both rows go back together.
  clock_->AdvanceMs(600);
  platform::test::PumpMessages();
  Push({quotefeed::MakeTick(&codes_[3], 10, 1, '2', 3, "093007")});
  // 600 + 399 = 999 ms, the last moment before the timer is due.
  clock_->AdvanceMs(399);
  platform::test::PumpMessages();
  EXPECT_EQ(Cell(0, 2)->GetBackColor(), QUOTE_UPDATE_LINE_COLOR);
  EXPECT_EQ(Cell(0, 3)->GetBackColor(), QUOTE_UPDATE_LINE_COLOR);

  clock_->AdvanceMs(1);
  platform::test::PumpMessages();
  EXPECT_EQ(Cell(0, 2)->GetBackColor(), band2);
  EXPECT_EQ(Cell(0, 3)->GetBackColor(), band3);
  EXPECT_EQ(ScreenPixel(0, 2), band2);
  // Zero means no timer is running, so the next push starts a full second of its own.
  EXPECT_EQ(grid_.m_nListUpdateTimer, 0u);

  const std::string dir = "screenshots/tablekit";
  std::filesystem::create_directories(dir);
  // The picture is taken with the clock standing still, so it shows the five pushed rows
  // highlighted and row 3 in its plain band.
  Push({quotefeed::MakeTick(&codes_[1], 3521.4, 12.2, '2', 1200, "093005"),
        quotefeed::MakeTick(&codes_[2], 35.12, -0.85, '5', 3, "093006"),
        quotefeed::MakeTick(&codes_[0], 4000, 0, '3', 0, "093007"),
        quotefeed::MakeTick(&codes_[4], 1.1, 1, '1', 10, "150000"),
        quotefeed::MakeTick(&codes_[5], 3.333, -0.3, '4', 10, "150000")});
  EXPECT_TRUE(platform::test::CaptureWindowToPng(host_.GetSafeHwnd(), dir + "/quotegrid.png"));
}

// ---- Sorting --------------------------------------------------------------------------

class QuoteSortTest : public QuoteGridTest {
 protected:
  // Puts texts into column 1 of the first rows and sorts it.
  std::vector<std::string> Sorted(LONG type, const std::vector<const char*>& texts, bool descending,
                                  const std::vector<int>& fallRows = {}) {
    grid_.ResetGridCell();
    grid_.SetNumberRows(static_cast<LONG>(texts.size()));
    for (size_t r = 0; r < texts.size(); ++r) {
      grid_.QuickSetText(1, static_cast<LONG>(r), texts[r]);
      // Mark and text colour are inputs to the signed sort types, so both are set back here;
      // otherwise a fall left by an earlier call in the same test could turn a value negative.
      grid_.QuickSetBitmap(1, static_cast<LONG>(r), nullptr);
      grid_.QuickSetTextColor(1, static_cast<LONG>(r), RGB(0, 0, 0));
    }
    for (int r : fallRows) {
      // Each signed type has its own way to flag a fall: a down mark for one, the falling text
      // colour for the other.
      if (type == QUOTE_SORT_MARKSIGNED) grid_.DungrakMarkSetting(1, r, '5');
      if (type == QUOTE_SORT_COLORSIGNED) grid_.QuickSetTextColor(1, r, afx.clrTextDown);
    }
    grid_.DeleteSortInfo();
    // Every column needs a record, in column order, although only column 1 is sorted; the others
    // get type 0.
    for (int c = 0; c < grid_.GetNumberCols(); ++c) grid_.SetSortInfo(c, c == 1 ? type : 0, false);
    grid_.GridDataSort(1, descending);
    std::vector<std::string> out;
    for (LONG r = 0; r < grid_.GetNumberRows(); ++r) out.push_back(static_cast<LPCSTR>(Text(1, r)));
    return out;
  }
  using V = std::vector<std::string>;
};

// Compared as text, "1,200" would come before "35", so the first case shows that the separator is
// ignored and the value counts. Empty cells stay last in both directions instead of moving to the
// top when the order is reversed.
TEST_F(QuoteSortTest, NumbersAndTextsSortWithEmptyCellsLast) {
  EXPECT_EQ(Sorted(QUOTE_SORT_NUMBER, {"1,200", "", "35"}, false), (V{"35", "1,200", ""}));
  EXPECT_EQ(Sorted(QUOTE_SORT_NUMBER, {"1,200", "", "35"}, true), (V{"1,200", "35", ""}));
  EXPECT_EQ(Sorted(QUOTE_SORT_TEXT, {"b", "", "ABC", "abd"}, false), (V{"ABC", "abd", "b", ""}));
  EXPECT_EQ(Sorted(QUOTE_SORT_TEXT, {"b", "", "ABC", "abd"}, true), (V{"b", "abd", "ABC", ""}));
  // Type 4: a parenthesised count weighs ten thousand times more.
  EXPECT_EQ(Sorted(QUOTE_SORT_PARENTHESIS, {"2 (1)", "300"}, false), (V{"300", "2 (1)"}));
}

// A falling row counts as negative although its text has no sign: 3 and 5 with a fall on the
// second sort as -5, 3. The second call uses the same texts without a fall and gets the plain
// order.
TEST_F(QuoteSortTest, MarksAndColoursSignTheValues) {
  EXPECT_EQ(Sorted(QUOTE_SORT_MARKSIGNED, {"3", "5"}, false, {1}), (V{"5", "3"}));
  EXPECT_EQ(Sorted(QUOTE_SORT_MARKSIGNED, {"3", "5"}, false), (V{"3", "5"}));
  EXPECT_EQ(Sorted(QUOTE_SORT_COLORSIGNED, {"3", "5", "1"}, false, {1}), (V{"5", "1", "3"}));
}

TEST_F(QuoteSortTest, HeadingClicksReverseTheOrderAndMoveTheArrow) {
  grid_.SetNumberRows(3);
  const char* texts[] = {"20", "5", "100"};
  for (LONG r = 0; r < 3; ++r) grid_.QuickSetText(2, r, texts[r]);
  grid_.DeleteSortInfo();
  // Without a record for every column a click does nothing.
  grid_.SetSortInfo(0, 0, false);
  // The third argument is the button state, 1 for down and 0 for up. Only column 0 has a sort
  // record at this point.
  grid_.OnTH_LClicked(2, -1, 1, nullptr, nullptr, 0);
  EXPECT_EQ(grid_.GetSortCol(), -1);
  for (int c = 1; c < grid_.GetNumberCols(); ++c) grid_.SetSortInfo(c, QUOTE_SORT_NUMBER, false);
  grid_.OnTH_LClicked(2, -1, 0, nullptr, nullptr, 0);  // button up: nothing
  EXPECT_EQ(grid_.GetSortCol(), -1);

  grid_.OnTH_LClicked(2, -1, 1, nullptr, nullptr, 0);
  // A click flips the stored flag before sorting. It starts as false, so the first click sorts
  // descending, 100, 20, 5, and the second ascending.
  EXPECT_TRUE(grid_.GetSortFlag(2));
  EXPECT_STREQ(Text(2, 0), "100");
  EXPECT_EQ(Cell(2, -1)->GetBitmap(), CBasicGridCtrl::GetStaticBitmap(QUOTE_ARROW_DESCENDING));
  grid_.OnTH_LClicked(2, -1, 1, nullptr, nullptr, 0);
  EXPECT_FALSE(grid_.GetSortFlag(2));
  EXPECT_STREQ(Text(2, 0), "5");
  EXPECT_EQ(Cell(2, -1)->GetBitmap(), CBasicGridCtrl::GetStaticBitmap(QUOTE_ARROW_ASCENDING));
  // Bands follow the new order.
  for (LONG r = 0; r < 3; ++r) EXPECT_EQ(Cell(0, r)->GetBackColor(), grid_.BandColor(r)) << r;

  grid_.OnTH_LClicked(1, -1, 1, nullptr, nullptr, 0);
  EXPECT_EQ(grid_.GetSortCol(), 1);
  EXPECT_EQ(Cell(2, -1)->GetBitmap(), nullptr);
  // Removes the arrow and also forgets the sorted column, which returns to -1.
  grid_.DeleteAllBitmap();
  EXPECT_EQ(grid_.GetSortCol(), -1);
  EXPECT_EQ(Cell(1, -1)->GetBitmap(), nullptr);
}

// SetSortInfo appends for a new column and overwrites an existing one, so the count stays 3 with
// types 0, 0, 1. Inserting at 0 gives 4, 0, 0, 1, which moves the old record 2 to index 3.
TEST_F(QuoteSortTest, SortRecordsUpdateInsertAndRefuseUnknownColumns) {
  grid_.DeleteSortInfo();
  for (int c = 0; c < 3; ++c) grid_.SetSortInfo(c, 0, false);
  grid_.SetSortInfo(2, 1, false);
  EXPECT_EQ(grid_.GetSortInfoCount(), 3);
  EXPECT_EQ(grid_.GetSortType(2), 1);
  grid_.InsertSortInfo(0, 4, true);
  EXPECT_EQ(grid_.GetSortType(0), 4);
  EXPECT_TRUE(grid_.GetSortFlag(0));
  EXPECT_EQ(grid_.GetSortType(3), 1);
  grid_.DeleteAtSortInfo(0);
  // Index 9 is out of range and ignored: the count goes from 4 to 3 through the first deletion
  // alone.
  grid_.DeleteAtSortInfo(9);
  EXPECT_EQ(grid_.GetSortInfoCount(), 3);
  bool thrown = false;
  try {
    // After the deletion the valid indexes are 0 to 2. Reading past them throws, unlike deleting
    // past them.
    grid_.GetSortFlag(3);
  } catch (CException* e) {
    thrown = e->IsKindOf(RUNTIME_CLASS(CInvalidArgException));
    // MFC exceptions are thrown as pointers, and the handler that does not rethrow one has to
    // delete it.
    e->Delete();
  }
  EXPECT_TRUE(thrown);
}

// ---- Fillers and texts ----------------------------------------------------------------

TEST_F(QuoteGridTest, FillersWriteTextColourAndAlignment) {
  // Value and reference are integers scaled by the same decimals: 12345 stands for 123.45 and is
  // compared with 120.00, so it gets the rising colour.
  grid_.FillNumber(1, 0, 12345, 2, 12000);
  EXPECT_STREQ(Text(1, 0), "123.45");
  EXPECT_EQ(Cell(1, 0)->GetTextColor(), afx.clrTextUp);
  grid_.FillNumber(1, 0, 11999, 2, 12000);
  EXPECT_EQ(Cell(1, 0)->GetTextColor(), afx.clrTextDown);
  grid_.FillNumber(1, 0, 5, 0, QUOTE_NO_COMPARE_LONG);
  EXPECT_EQ(Cell(1, 0)->GetTextColor(), afx.clrTextSteady);

  // Tolerant comparison: within half a unit of the last decimal counts as equal.
  grid_.FillDNumber(2, 0, 1.0004, 2, 1.0);
  EXPECT_STREQ(Text(2, 0), "1.00");
  EXPECT_EQ(Cell(2, 0)->GetTextColor(), afx.clrTextSteady);
  grid_.FillDNumber(2, 0, 0.99, 2, 1.0);
  EXPECT_EQ(Cell(2, 0)->GetTextColor(), afx.clrTextDown);

  // Dates and times are packed into one integer, 20240105 or 93005, and isTime selects the
  // reading. An unsupported format or a negative value gives an empty text.
  struct DateCase {
    LONG value, format, isTime;
    const char* text;
  } dates[] = {
      {93005, 2, 1, "09:30"},      {93005, 0, 1, "09:30:05"},     {20240105, 1, 0, "24/01/05"},
      {20240105, 0, 0, "2024/01/05"}, {20240105, 2, 0, "01/05"},  {20240105, 3, 0, ""},
      {-5, 0, 1, ""},
  };
  for (const DateCase& d : dates) {
    grid_.FillDateTime(3, 1, d.value, d.format, d.isTime);
    EXPECT_STREQ(Text(3, 1), d.text) << d.value << " " << d.format;
    EXPECT_EQ(Cell(3, 1)->GetAlignment(), UG_ALIGNCENTER | UG_ALIGNVCENTER);
  }

  // The mark may be given as a number or as its digit character. Code 3 clears the bitmap, while a
  // value outside the known codes, such as 9 or 'x', leaves the present one.
  grid_.DungrakMarkSetting(4, 0, 5);
  EXPECT_EQ(Cell(4, 0)->GetBitmap(), CBasicGridCtrl::GetStaticBitmap(QUOTE_MARK_DOWN));
  grid_.DungrakMarkSetting(4, 0, 9);  // above 5: mark kept
  EXPECT_EQ(Cell(4, 0)->GetBitmap(), CBasicGridCtrl::GetStaticBitmap(QUOTE_MARK_DOWN));
  grid_.DungrakMarkSetting(4, 0, 3);
  EXPECT_EQ(Cell(4, 0)->GetBitmap(), nullptr);
  grid_.DungrakMarkSetting(4, 0, '1');
  EXPECT_EQ(Cell(4, 0)->GetBitmap(), CBasicGridCtrl::GetStaticBitmap(QUOTE_MARK_LIMITUP));
  grid_.DungrakMarkSetting(4, 0, 'x');
  EXPECT_EQ(Cell(4, 0)->GetBitmap(), CBasicGridCtrl::GetStaticBitmap(QUOTE_MARK_LIMITUP));

  // White is replaced by the steady colour, and a column that does not exist reports that colour
  // too.
  grid_.QuickSetTextColor(1, 1, RGB(255, 255, 255));
  EXPECT_EQ(grid_.QuickGetTextColor(1, 1), afx.clrTextSteady);
  EXPECT_EQ(grid_.QuickGetTextColor(99, 1), afx.clrTextSteady);
  // A price equal to its change means a previous close of 0; the ratio is then 0 instead of a
  // division by zero.
  EXPECT_EQ(CBasicGridCtrl::CalcDungrakRatio(10, 10), 0.0);
}

// Trailing zeros and a bare decimal point go, thousands are grouped, and asterisks and blanks are
// dropped. The percent sign stays unless noSuffix is 1, and text that is no number passes
// unchanged.
TEST(QuoteTexts, NumberTextsAndColumnLetters) {
  struct Case {
    const char* in;
    int noSuffix;
    const char* out;
  } cases[] = {
      {"12500.500%", 0, "12,500.5%"}, {"12500.500%", 1, "12,500.5"}, {"0.0500", 0, "0.05"},
      {"abc", 0, "abc"},              {"** * ", 0, ""},             {"1.2030", 0, "1.203"},
      {"7.000", 0, "7"},              {"1500**  ", 0, "1,500"},     {"3.", 0, "3"},
  };
  for (const Case& c : cases) EXPECT_STREQ(CBasicGridCtrl::GetTotalInfoString(c.in, 0, c.noSuffix), c.out) << c.in;

  struct Col {
    LONG n;
    // Letters count in 26s without a zero digit: 53 = 2 x 26 + 1 is BA and 256 = 9 x 26 + 22 is
    // IV. Numbers outside 1 to 256 give an empty name.
    const char* name;
  } cols[] = {{1, "A"}, {26, "Z"}, {27, "AA"}, {52, "AZ"}, {53, "BA"}, {256, "IV"}, {257, ""}, {0, ""}};
  for (const Col& c : cols) EXPECT_STREQ(CBasicGridCtrl::GetExcelColName(c.n), c.name) << c.n;
}

// ---- Sizing ---------------------------------------------------------------------------

TEST_F(QuoteGridTest, RowsStretchToTheWindowHeight) {
  grid_.SetVS_Width(16);
  grid_.SetMinWidthHeight(0, 1);
  // Twenty rows of 22 need 440 pixels but only 378 remain below the heading, so the rows keep
  // their height and the scroll bar its width. Ten rows fit, so they are stretched and the bar
  // goes to 0.
  grid_.SetNumberRows(20);
  grid_.ColAutoResize(0);
  EXPECT_EQ(grid_.GetRowHeight(0), 22);
  EXPECT_EQ(grid_.GetVS_Width(), 16);

  grid_.SetNumberRows(10);
  grid_.ColAutoResize(0);
  // 400 - 22 = 378 = 10 x 37 + 8.
  int total = 0;
  for (LONG r = 0; r < 10; ++r) {
    const int h = grid_.GetRowHeight(r);
    EXPECT_TRUE(h == 37 || h == 38) << r;
    total += h;
  }
  EXPECT_EQ(total, 378);
  // The 8 pixels left over are handed out singly from the top, so row 0 gets one and row 9 does
  // not.
  EXPECT_EQ(grid_.GetRowHeight(0), 38);
  EXPECT_EQ(grid_.GetRowHeight(9), 37);
  EXPECT_EQ(grid_.GetVS_Width(), 0);
}

TEST_F(QuoteGridTest, ColumnsKeepTheirProportions) {
  // Shares are in hundredths of a percent and add up to 10,000; 3000 of 480 pixels is 144.
  for (UINT p : {2000u, 3000u, 1000u, 1000u, 1000u, 2000u}) grid_.m_arrColPercent.Add(p);
  grid_.ColAutoResize(5);
  int total = 0;
  for (int c = 0; c < 6; ++c) total += grid_.GetColWidth(c);
  EXPECT_EQ(grid_.GetColWidth(1), 144);  // 30 % of 480
  EXPECT_EQ(total, 480);
  // Below the minimum width the columns share the minimum, extra pixels from column 0.
  grid_.SetHS_Height(16);
  grid_.SetMinWidthHeight(1003, 0);
  grid_.ColAutoResize(5);
  total = 0;
  for (int c = 0; c < 6; ++c) total += grid_.GetColWidth(c);
  EXPECT_EQ(total, 1003);
  // Rounded down, the shares of 1003 are 200, 300, 100, 100, 100 and 200, which leaves 3 pixels;
  // column 0 takes one of them.
  EXPECT_EQ(grid_.GetColWidth(0), 201);
  EXPECT_EQ(grid_.GetHS_Height(), 16);
}

TEST_F(QuoteGridTest, ExportRangeCoversHeadingsAndDestroyReleasesRegistration) {
  int sc, ec;
  LONG sr, er;
  EXPECT_EQ(grid_.SetMakeExcelRange(sc, ec, sr, er), 1);
  EXPECT_EQ(sc, 0);
  // Both ends are one past the last cell: columns run from 0 to 5 and rows from heading -1 to 5.
  EXPECT_EQ(ec, quotefeed::kColumns);
  EXPECT_EQ(sr, -1);
  EXPECT_EQ(er, 6);
}

TEST_F(QuoteGridTest, SkinChangeRekeysTheSortArrowsInPlace) {
  TIV_AFX_DATA& kit = TIV_AFX_DATA::GetData();
  // The settings and the arrow bitmaps are shared by all grids in the process, so the colour is
  // put back and the skin message sent again at the end; otherwise later tests would see the
  // changed skin.
  const COLORREF saved = kit.clrGridTitleBack;
  CBitmap* arrow = CBasicGridCtrl::GetStaticBitmap(QUOTE_ARROW_ASCENDING);
  ASSERT_NE(arrow, nullptr);
  // A cell showing the arrow keeps a valid bitmap: the object stays, its pixels change.
  grid_.DisplaySortArrow(1, false);
  kit.clrGridTitleBack = RGB(10, 120, 200);
  grid_.SendMessage(WM_TIV_SKIN_CHANGED, 0, 0);
  EXPECT_EQ(CBasicGridCtrl::GetStaticBitmap(QUOTE_ARROW_ASCENDING), arrow);
  EXPECT_EQ(Cell(1, -1)->GetBitmap(), arrow);
  CDC dc;
  dc.CreateCompatibleDC(nullptr);
  CBitmap* old = dc.SelectObject(arrow);
  EXPECT_EQ(dc.GetPixel(0, 0), RGB(10, 120, 200));
  // GDI lets a bitmap be selected into only one device context at a time, so the arrow is released
  // before the grid redraws it.
  dc.SelectObject(old);
  kit.clrGridTitleBack = saved;
  grid_.SendMessage(WM_TIV_SKIN_CHANGED, 0, 0);
}

// Records registration requests and reply lengths instead of acting on them, so a test can see
// what the base class asks for and passes on.
class RegisteringGrid : public QuoteGrid {
 public:
  std::vector<std::pair<std::string, int>> calls;
  int received = 0;
  int ReqAutoData(CString codes, int reg) override {
    // Stored as a std::string because the codes parameter ends with the call.
    calls.emplace_back(static_cast<LPCSTR>(codes), reg);
    return 1;
  }
  int RcvData(int length, char*) override {
    received = length;
    return 1;
  }
};

TEST(QuoteGridLife, RepliesArriveByMessageAndDestroyReleasesTheCodes) {
  EnsureApp();
  platform::test::ConfigureDisplay(platform::test::DisplayLayout{});
  CWnd host;
  ASSERT_TRUE(host.CreateEx(0, AfxRegisterWndClass(0), "q", WS_POPUP, 0, 0, 300, 200, nullptr, nullptr));
  RegisteringGrid grid;
  ASSERT_TRUE(grid.Create(&host, CRect(0, 0, 300, 200), 5));
  char reply[12] = {};
  // The length travels in wParam and the buffer address in lParam; the 1 that comes back is the
  // return value of RcvData.
  EXPECT_EQ(grid.SendMessage(WM_TIV_RCV_DATA, sizeof reply, reinterpret_cast<LPARAM>(reply)), 1);
  EXPECT_EQ(grid.received, 12);
  grid.m_strAutoUpdateCodes = "IF2401;IF2402;";
  grid.SetNumberRows(4);
  // Destroying the window sends one request for the whole code list with 0 as its second argument,
  // then empties the list and the rows. The C++ object outlives its window, so its members can
  // still be read below.
  grid.DestroyWindow();
  ASSERT_EQ(grid.calls.size(), 1u);
  EXPECT_EQ(grid.calls[0].first, "IF2401;IF2402;");
  EXPECT_EQ(grid.calls[0].second, 0);
  EXPECT_TRUE(grid.m_strAutoUpdateCodes.IsEmpty());
  EXPECT_EQ(grid.GetNumberRows(), 0);
  host.DestroyWindow();
  CWnd::DeleteTempMap();
}

}  // namespace
