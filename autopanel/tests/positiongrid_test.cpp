// The position book's grids under a test grid window and a test main window that records
// what the chart is told: the layouts and labels, rows from the items, the sums kept by
// difference through check boxes (64-bit greeks), the weighted volatility, the call/put
// accumulation, the average volatility and the clearing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "basekit/convert.h"
#include "basekit/rtreceiver.h"
#include "basekit/window_messages.h"
#include "bookfixture.h"
#include "dealpad/orderwindow.h"
#include "gateway/greeksregister.h"
#include "gateway/quoterecords.h"
#include "gateway/rtregister.h"
#include "platform/clock.h"
#include "platform/testing/display.h"
#include "positionbook/gridwnd.h"
#include "positionbook/positiongrid.h"
#include "push_feed.h"
#include "symboltable/symboltable.h"
#include "symboltable/optionsise.h"

namespace positiongridtest {

using autopanel::COPBBaseGrid;
using autopanel::COPBGridWnd;
using autopanel::COPBMainWnd;
using autopanel::COptPosBook;
using autopanel::OPB_ITEM;
using autopanel::OPB_ROW_DATA;
using autopanel::OPB_UNDERLYING;
using bookfixture::BookTest;
using bookfixture::WatchedFrees;
using bookfixture::WatchFrees;

// Shared recorder between a test and the window classes below. The log keeps calls in the order
// they arrive, so a test can compare a whole sequence and fail on an extra or misplaced call. The
// other fields steer the windows: which underlying they report and whether the chart refuses a
// selection.
struct Calls {
  std::vector<std::string> log;
  OPB_UNDERLYING* current = nullptr;
  int noDraw = 0;
  std::function<void()> onSise;  // run once inside the next batch's hand-over of quotes
};
// The book creates its windows itself, through runtime classes and a factory method, so they
// cannot be handed the recorder and reach it through this pointer. GetNoDrawChart and AddSiseData
// use it without a null check, which means it has to be set for as long as a main window can call
// them.
Calls* g_calls = nullptr;

void Log(const std::string& line) {
  if (g_calls != nullptr) g_calls->log.push_back(line);
}

class CGridsTestGridWnd : public COPBGridWnd {
  DECLARE_DYNCREATE(CGridsTestGridWnd)
 public:
  // The answer comes from the recorder at each call, so a test changes the underlying by assigning
  // calls_.current. Null stands for a grid window that has no underlying, as the registration test
  // needs just before it destroys its grid.
  OPB_UNDERLYING* GetUnderlyingRecord() const override { return g_calls != nullptr ? g_calls->current : nullptr; }
};
IMPLEMENT_DYNCREATE(CGridsTestGridWnd, COPBGridWnd)

class CGridsTestMainWnd : public COPBMainWnd {
 public:
  // Chosen in the constructor so that it is in place before the main window creates its grid
  // window. The class must keep its DYNCREATE macros, since it is instantiated through this
  // runtime class.
  CGridsTestMainWnd() { m_pGridClass = RUNTIME_CLASS(CGridsTestGridWnd); }
  void CheckJong(OPB_ITEM*, int flag) override { Log("CheckJong " + std::to_string(flag)); }
  int GetNoDrawChart() override { return g_calls->noDraw; }
  void AddSiseData(CPtrArray* pList, int nKind) override {
    // std::exchange empties the hook before the old function runs, so a hook that sets off another
    // batch does not call itself again. It runs ahead of the base class, while the batch is still
    // in progress and the quotes have not been passed on.
    if (g_calls->onSise) std::exchange(g_calls->onSise, nullptr)();
    COPBMainWnd::AddSiseData(pList, nKind);
  }
  // The chart overrides from here on log and answer with a fixed result without calling the base
  // class. Selection tests therefore depend on what the grid asks of the chart, not on what a
  // chart would compute from it.
  int CheckedAddItem(OPB_ITEM*, double) override {
    Log("CheckedAddItem");
    return 1;
  }
  int CheckedRemveItem(OPB_ITEM*) override {
    Log("CheckedRemveItem");
    return 1;
  }
  int CheckedCheckAddItem(CPtrArray* items) override {
    Log("CheckedCheckAddItem " + std::to_string(items->GetSize()));
    return 1;
  }
  int AddProfitChartItem() override {
    Log("AddProfitChartItem");
    return 0;
  }
  int RemoveProfitChartItem() override {
    Log("RemoveProfitChartItem");
    return 1;
  }
};

class CGridsTestBook : public COptPosBook {
  DECLARE_DYNCREATE(CGridsTestBook)
 protected:
  // The book takes ownership of nothing from the test here: it asks for a new main window, and
  // this factory substitutes the recording one, which in turn brings in the test grid window.
  COPBMainWnd* NewMainWnd() override { return new CGridsTestMainWnd; }
};
IMPLEMENT_DYNCREATE(CGridsTestBook, COptPosBook)

class PositionGridTest : public BookTest {
 protected:
  // The order matters. The recorder is in place before the book opens, because opening creates
  // windows that may call it. The underlying gets its code before it becomes current, and the grid
  // is created last because it needs the grid window as parent and the main window as owner.
  void SetUp() override {
    BookTest::SetUp();
    g_calls = &calls_;
    book_ = Open(1000, 640, RUNTIME_CLASS(CGridsTestBook));
    main_ = book_->GetMainWnd();
    wnd_ = main_->GetGridWnd();
    // A fatal failure here leaves grid_ null, and the test framework still runs TearDown, which is
    // why that method checks the pointer.
    ASSERT_NE(wnd_, nullptr);
    underlying_.pCode = &fut_;
    calls_.current = &underlying_;
    grid_ = new COPBBaseGrid;
    ASSERT_TRUE(grid_->Create(wnd_, CRect(0, 0, 900, 500), 4001));
    grid_->SetOwner(main_, main_->GetConditionProperty());
  }
  // The grid goes first, while its parent and the main window still exist. The recorder pointer is
  // cleared last because closing the book in the base TearDown can still reach the overrides that
  // use it.
  void TearDown() override {
    if (grid_ != nullptr) {
      grid_->DestroyWindow();
      delete grid_;
    }
    BookTest::TearDown();
    g_calls = nullptr;
  }
  // The structure starts zeroed and strncpy copies at most one byte less than each field, so the
  // texts stay terminated. The multiplier of 10 enters the amounts and profits expected below: 2
  // options at 100 make 2 x 100 x 10 = 2,000.
  static CODE_TABLE Code(const char* code, const char* exchange, char kind, char side = 0) {
    CODE_TABLE c{};
    std::strncpy(c.szCode, code, sizeof c.szCode - 1);
    std::strncpy(c.szName, code, sizeof c.szName - 1);
    std::strncpy(c.szExchangeId, exchange, sizeof c.szExchangeId - 1);
    c.cInstKind = kind;
    c.cOptionType = side;
    c.nMultiplier = 10;
    c.cTickDecimals = '2';
    return c;
  }
  // Puts an item into the main window's array; the grid shows it only after LoadPositions.
  // Direction 0 is a long position and 1 a short one. The item points to the fixture's underlying,
  // the one the test grid window reports as current, which is what gets it a row.
  OPB_ITEM* Item(CODE_TABLE* code, int qty, double avg, BYTE direction = 0, int yesterday = 0, char hedge = '1',
                 BYTE checked = 1) {
    auto* item = new OPB_ITEM{};
    item->bChecked = checked;
    item->pCode = code;
    item->nQty = qty;
    item->dAvgPrice = avg;
    item->bDirection = direction;
    item->nYesterdayQty = yesterday;
    item->cHedgeFlag = hedge;
    item->pUnderlying = &underlying_;
    main_->GetOPBItemArray().Add(item);
    return item;
  }
  // A cell without text can give a null pointer, which std::string must not be built from, so it
  // is turned into an empty string. Row -1 is the heading.
  std::string Text(int col, LONG row) { return grid_->QuickGetText(col, row) ? grid_->QuickGetText(col, row) : ""; }
  // Reads the attached sum grid: row 0 adds up the selected rows, row 1 all rows. Its value
  // columns are addressed with the same numbers as the position grid's, for example 6 for the
  // profit and 13 for vega.
  std::string Sum(int col, LONG row) {
    const char* t = grid_->GetSumGrid()->QuickGetText(col, row);
    return t != nullptr ? t : "";
  }
  // The state of a check box is the number held by the cell in column 0, so it is read from the
  // cell and not from the item.
  int Checked(LONG row) {
    CUGCell cell;
    grid_->GetCell(0, row, &cell);
    return static_cast<int>(cell.GetNumber());
  }
  // Sends the notification a check-box cell gives, without mouse input. Row -1 is the heading box,
  // which acts on the selectable rows together.
  void Click(LONG row, int state) { grid_->OnCellTypeNotify(0, 0, row, UGCT_CHECKBOXSET, state); }
  // Prices, volatilities and greeks as the pushes leave them.
  void Price(LONG row, double price, double iv = 0, double delta = 0, double vega = 0) {
    // Only the row's record changes; texts and sums follow with RefreshPositions(0). Delta and
    // vega are the row's totals with the quantity already in them: a vega of 12.3456 on a row of 6
    // options adds 12.3456 to the sum, not six times that.
    OPB_ROW_DATA* data = grid_->GetRowData(row);
    data->dPrice = price;
    data->dIV = iv;
    data->dDelta = delta;
    data->dVega = vega;
  }

  Calls calls_;
  COptPosBook* book_ = nullptr;
  COPBMainWnd* main_ = nullptr;
  COPBGridWnd* wnd_ = nullptr;
  COPBBaseGrid* grid_ = nullptr;
  // The kind decides how the grid treats a symbol: '4' is a future, '6' an option whose side is
  // '1' for a call and '2' for a put, and '5' the spread that gets no check box. dce_ differs from
  // fut_ in its exchange, which the yesterday mark depends on.
  CODE_TABLE fut_ = Code("cu2701", "SHFE", '4');
  CODE_TABLE call_ = Code("cu2701C70000", "SHFE", '6', '1');
  CODE_TABLE put_ = Code("cu2701P70000", "SHFE", '6', '2');
  CODE_TABLE spread_ = Code("cu2701&cu2702", "SHFE", '5');
  CODE_TABLE dce_ = Code("m2705", "DCE", '4');
  OPB_UNDERLYING underlying_;
};

TEST_F(PositionGridTest, LayoutTitlesWidthsLabelsAndTheAttachedGridsBelow) {
  ASSERT_EQ(grid_->GetNumberCols(), 14);
  const char* titles[] = {"品种名", "区分", "昨日", "保证", "数量", "均价", "动态权益", "现价", "理论价", "I.V", "Delta",
                          "Gamma", "Theta", "Vega"};
  const int widths[] = {132, 40, 40, 40, 38, 55, 72, 55, 70, 54, 80, 80, 80, 80};
  // Column 0 is left out because its heading is a check-box cell, whose title is the label text
  // checked separately below.
  for (int c = 1; c < 14; ++c) {
    EXPECT_EQ(Text(c, -1), titles[c]) << c;
    EXPECT_EQ(grid_->GetColWidth(c), widths[c]) << c;
  }
  CUGCell heading;
  grid_->GetCell(0, -1, &heading);
  EXPECT_STREQ(heading.GetLabelText(), "品种名");
  // Four attached rows of 22 pixels, two for the sums and two for the call/put figures, make 88;
  // the grid reports them as a negative height.
  EXPECT_EQ(grid_->GetExtGridHeight(), -88);

  autopanel::COPBTailBaseGrid* sums = grid_->GetSumGrid();
  ASSERT_NE(sums, nullptr);
  EXPECT_EQ(sums->GetNumberCols(), 15);
  EXPECT_EQ(sums->GetNumberRows(), 2);
  EXPECT_EQ(Sum(0, 0), "合计(选择)");
  EXPECT_EQ(Sum(0, 1), "合计(全部)");
  EXPECT_EQ(sums->GetColWidth(6), 72);
  CUGCell cell;
  sums->GetCell(6, 1, &cell);
  EXPECT_EQ(cell.GetBackColor(), RGB(249, 153, 139));
  autopanel::COPBCallPutAccumGrid* callPut = grid_->GetCallPutGrid();
  ASSERT_NE(callPut, nullptr);
  EXPECT_STREQ(callPut->QuickGetText(0, 0), "多头看涨期权数量");
  EXPECT_STREQ(callPut->QuickGetText(6, 1), "空头看跌期权金额");
  EXPECT_EQ(callPut->GetColWidth(0), 125);
  EXPECT_EQ(callPut->GetColWidth(1), 60);
  EXPECT_EQ(callPut->GetColWidth(3), 100);
  callPut->GetCell(1, 0, &cell);
  EXPECT_EQ(cell.GetBackColor(), RGB(234, 235, 255));

  // The call/put rows at the bottom, the sum rows right above them, 44 pixels each.
  grid_->MoveWindow(0, 0, 900, 500);
  // Window rectangles are in screen coordinates, so the three can be compared directly although
  // the windows have different parents or origins. The last check allows for a border below the
  // call/put rows.
  CRect s, c, g;
  sums->GetWindowRect(&s);
  callPut->GetWindowRect(&c);
  grid_->GetWindowRect(&g);
  EXPECT_EQ(s.Height(), 44);
  EXPECT_EQ(c.Height(), 44);
  EXPECT_EQ(s.bottom, c.top);
  EXPECT_LE(c.bottom, g.bottom);
}

// The client's 498 pixels less the heading (22), the horizontal bar (16) and the attached
// rows (88) hold 16 rows; the always-shown vertical bar is enabled only when a row lies below.
TEST_F(PositionGridTest, TheVerticalBarCountsTheAttachedRowsAsTaken) {
  // 498 - 22 - 16 - 88 leaves 372 pixels, and 372 / 22 is 16 whole rows with 20 pixels over, so
  // the 17th row is cut off and needs the bar. Going back from 17 to 16 shows that the bar is
  // disabled again and does not stay as it was.
  const struct {
    int rows;
    bool enabled;
  } cases[] = {{16, false}, {17, true}, {16, false}, {3, false}};
  std::vector<OPB_ITEM*> items;
  for (int i = 0; i < 17; ++i) items.push_back(Item(&fut_, 1, 70000));
  for (const auto& c : cases) {
    // Empties the array of pointers without deleting the items, which the next case adds again.
    // LoadPositions then has to replace the rows of the previous case.
    main_->GetOPBItemArray().RemoveAll();
    for (int i = 0; i < c.rows; ++i) main_->GetOPBItemArray().Add(items[static_cast<size_t>(i)]);
    grid_->LoadPositions();
    grid_->AdjustComponentSizes();
    ASSERT_EQ(grid_->GetNumberRows(), c.rows);
    CRect bar;
    grid_->m_CUGVScroll->GetWindowRect(&bar);
    EXPECT_EQ(bar.Width(), 16) << c.rows;
    EXPECT_EQ(grid_->m_CUGVScroll->IsWindowEnabled() != FALSE, c.enabled) << c.rows;
  }
  // The last case left 14 of the 17 items outside the array. They are all put back so that the
  // array holds each item once when the book closes.
  main_->GetOPBItemArray().RemoveAll();
  for (OPB_ITEM* item : items) main_->GetOPBItemArray().Add(item);
}

// Rows run opposite to the order of adding: row 0 is the DCE future, 1 the spread, 2 the call and
// 3 the SHFE future. The expected texts below are easier to check with that in mind.
TEST_F(PositionGridTest, RowsShowTheItemsAndTheHeadingTickFollowsTheSelection) {
  Item(&fut_, 3, 70000.5, 0, 2, '1');
  Item(&call_, 5, 120, 1, 0, '3', 0);
  Item(&spread_, 1, 10, 0, 0, '1');
  Item(&dce_, 2, 3000, 1, 4, 'x');
  grid_->LoadPositions();
  ASSERT_EQ(grid_->GetNumberRows(), 4);
  // The items of the current underlying from the last to the first.
  EXPECT_EQ(grid_->GetRowData(0)->pItem->pCode, &dce_);
  EXPECT_EQ(Text(1, 0), "卖出");
  EXPECT_EQ(Text(2, 0), "") << "another exchange shows no yesterday mark";
  // The hedge flag chooses the text: '1' gives the first word, '3' the second, and the unknown 'x'
  // gives both joined by a bar.
  EXPECT_EQ(Text(3, 0), "投机|保证");
  EXPECT_EQ(Text(4, 0), "2");
  // Kind 5: no check box, one blank, no quantity; not counted for the tick.
  EXPECT_EQ(Text(1, 1), " ");
  EXPECT_EQ(Text(4, 1), "");
  EXPECT_EQ(Text(3, 2), "保证");
  EXPECT_EQ(Checked(2), 0);
  EXPECT_EQ(Text(1, 3), "买入");
  EXPECT_EQ(Text(2, 3), "昨天");
  EXPECT_EQ(Text(3, 3), "投机");
  EXPECT_EQ(Text(5, 3), "70,000.50");
  // Four rows less the spread are selectable. Of these three the call was added unchecked, so two
  // are selected and the heading box stays empty.
  EXPECT_EQ(grid_->GetSelectableRows(), 3);
  EXPECT_EQ(grid_->GetSelectedRows(), 2);
  CUGCell heading;
  grid_->GetCell(0, -1, &heading);
  EXPECT_EQ(heading.GetNumber(), 0) << "one row is not selected";
  EXPECT_TRUE(wnd_->IsBatchCloseEnabled());

  // The heading box selects the rest: a tick, and the chart reloaded once.
  Click(-1, 1);
  grid_->GetCell(0, -1, &heading);
  EXPECT_EQ(heading.GetNumber(), 1);
  EXPECT_EQ(Checked(2), 1);
  // Selecting through the heading reloads the chart in one call. The calls that accompany a click
  // on a single row, such as CheckJong and CheckedAddItem, must not appear.
  EXPECT_EQ(calls_.log, std::vector<std::string>{"AddProfitChartItem"});
  // Again with every row in that state: nothing changes and nothing is sent.
  calls_.log.clear();
  Click(-1, 1);
  EXPECT_TRUE(calls_.log.empty());
}

// One short put, one long call and one short future give each sum a different mix of signs. The
// all-rows texts are kept as reference, first to show that a deselection leaves them alone and
// then that selecting again brings the selected sums back to them.
TEST_F(PositionGridTest, DeselectingRemovesExactlyTheRowFromTheSelectedSums) {
  Item(&fut_, 2, 70000, 1);
  Item(&call_, 4, 100);
  Item(&put_, 6, 50, 1);
  grid_->LoadPositions();
  Price(0, 40, 30.5, -0.4, 12.3456);  // put, short
  Price(1, 110, 20.25, 0.6, 11.1111);  // call, long
  Price(2, 69000);                     // future, short: a profit below the average
  // An argument of 0 recomputes at once, so the sums can be read on the next line. The argument 1,
  // used in the timer test, only requests a later recomputation.
  grid_->RefreshPositions(0);
  EXPECT_EQ(Sum(6, 1), Sum(6, 0));
  const std::string allProfit = Sum(6, 1), allDelta = Sum(10, 1), allVega = Sum(13, 1);
  EXPECT_EQ(grid_->GetRowData(2)->dProfit, 20000.0) << "(70000 - 69000) x 2 x 10, short";
  EXPECT_EQ(Text(10, 2), "-2.0000") << "a short future's delta";
  // Volatility is weighted by option quantity: (4 x 20.25 + 6 x 30.5) / 10 = 264 / 10 = 26.40. The
  // future has no share in it, neither in the sum nor in the divisor.
  EXPECT_EQ(Sum(9, 1), "(" + std::string(ConvertDoubleToString((4 * 20.25 + 6 * 30.5) / 10, 2, 1)) + ")");
  // In this column short rows add and long rows subtract, without the multiplier: 140,000 + 300 -
  // 400 = 139,900.
  EXPECT_EQ(Sum(4, 1), ConvertDoubleToString(2 * 70000 + 6 * 50 - 4 * 100.0, 2, 1).GetString());

  // The refresh above has logged its own chart call, so the log is emptied to leave just what the
  // click causes.
  calls_.log.clear();
  Click(1, 0);  // the call
  EXPECT_EQ(calls_.log, (std::vector<std::string>{"CheckJong 0", "CheckedRemveItem", "CheckedCheckAddItem 2"}));
  EXPECT_EQ(Sum(6, 1), allProfit) << "all rows stay";
  EXPECT_EQ(Sum(13, 1), allVega);
  // The call's 11.1111 is taken off the total of 23.4567, which leaves the put's 12.3456. The
  // volatility is taken back the same way: 183 / 6 = 30.50.
  EXPECT_EQ(Sum(13, 0), "12.3456");
  EXPECT_EQ(Sum(9, 0), "(30.50)") << "only the put's volatility is left";
  calls_.log.clear();
  Click(1, 1);
  EXPECT_EQ(calls_.log, (std::vector<std::string>{"CheckJong 1", "CheckJong 1", "CheckJong 1", "CheckJong 1",
                                                  "CheckedAddItem"}));
  EXPECT_EQ(Sum(6, 0), allProfit);
  EXPECT_EQ(Sum(10, 0), allDelta);
  // Comparing the texts for equality is sound because the greeks are summed as whole
  // ten-thousandths. Subtracting a row and adding it again then gives the same number, where sums
  // of doubles could drift in the last digit.
  EXPECT_EQ(Sum(13, 0), allVega) << "restored exactly";

  // The last selected option row going leaves a weighted volatility of 0; one option row
  // selected alone gives its own.
  Click(0, 0);
  // The future is still selected, yet it carries no volatility weight. The option quantity is now
  // 0, and the result has to be 0 and not a division by zero.
  Click(1, 0);
  EXPECT_EQ(Sum(9, 0), "(0.00)");
  Click(0, 1);
  EXPECT_EQ(Sum(9, 0), "(30.50)");
  // The chart refusing a selection leaves the row selected without updating the heading.
  calls_.noDraw = 1;
  Click(1, 1);
  EXPECT_EQ(grid_->GetSelectedRows(), 3);
}

TEST_F(PositionGridTest, GreekSumsHoldLargePositionsWithoutWrapping) {
  // 1,000 options with a vega of 300 each: 300,000 is beyond a 32-bit count of
  // ten-thousandths.
  Item(&call_, 1000, 10);
  Item(&put_, 1000, 10);
  grid_->LoadPositions();
  Price(0, 10, 20, 0, 300000.0);
  Price(1, 10, 20, 0, 300000.0);
  grid_->RefreshPositions(0);
  // Index [1][3] is the vega of all rows. Each row gives 300,000 x 10,000 = 3,000,000,000, already
  // above the signed 32-bit limit of 2,147,483,647, and the two together also exceed the unsigned
  // one.
  EXPECT_EQ(grid_->GetSumGrid()->m_nGreeks[1][3], 6000000000LL);
  EXPECT_EQ(Sum(13, 1), "600,000.0000");
  Click(0, 0);
  EXPECT_EQ(Sum(13, 0), "300,000.0000");
  // Scaling rounds to the nearest ten-thousandth on both sides of zero: 12,345.6 becomes 12,346
  // and -12,345.1 becomes -12,345. A value as tiny as the smallest normal double gives 0.
  EXPECT_EQ(autopanel::ScaledGreek(1.23456), 12346);
  EXPECT_EQ(autopanel::ScaledGreek(-1.23451), -12345);
  EXPECT_EQ(autopanel::ScaledGreek(2.2250738585072014e-308), 0);
}

// The rows are 0 the future, 1 the unchecked put, 2 the short call and 3 the long call. In the
// call/put grid row 0 holds the calls and row 1 the puts, with the long figures in columns 1 and 3
// and the short ones in 5 and 7.
TEST_F(PositionGridTest, CallPutAccumulationAverageVolatilityAndClearing) {
  Item(&call_, 2, 100);
  Item(&call_, 3, 50, 1, 1);
  Item(&put_, 4, 25, 0, 0, '1', 0);
  Item(&fut_, 1, 70000);
  grid_->LoadPositions();
  autopanel::COPBCallPutAccumGrid* callPut = grid_->GetCallPutGrid();
  EXPECT_STREQ(callPut->QuickGetText(1, 0), "2");
  EXPECT_STREQ(callPut->QuickGetText(3, 0), "2,000.00");
  EXPECT_STREQ(callPut->QuickGetText(5, 0), "3");
  EXPECT_STREQ(callPut->QuickGetText(7, 0), "1,500.00");
  // The put was added unchecked and still counts, so the accumulation does not depend on the
  // selection.
  EXPECT_STREQ(callPut->QuickGetText(1, 1), "4");
  EXPECT_STREQ(callPut->QuickGetText(5, 1), "0");

  int mean = -1, lo = -1, hi = -1;
  Price(2, 1, 21.5);
  Price(3, 1, 30.25);
  // Works on the selected rows and in hundredths: (0 + 3025 + 2150) / 3 = 1725. The unchecked put
  // is left out; counting it would divide by 4.
  EXPECT_EQ(grid_->GetAverageIV(mean, lo, hi), 1);
  EXPECT_EQ(mean, (0 + 3025 + 2150) / 3) << "the future counts with 0";
  EXPECT_EQ(lo, 0);
  EXPECT_EQ(hi, 3025);
  Click(-1, 0);
  mean = lo = hi = -1;
  // With no row selected the result is 0 and the output arguments keep what the caller put in
  // them, so a caller must look at the return value first.
  EXPECT_EQ(grid_->GetAverageIV(mean, lo, hi), 0);
  EXPECT_EQ(mean, -1);

  std::vector<const void*> records;
  // The addresses are collected and watched beforehand because the rows can no longer be asked for
  // them after the clearing. A count of 4 rules out both a record left behind and one freed twice.
  for (LONG r = 0; r < grid_->GetNumberRows(); ++r) records.push_back(grid_->GetRowData(r));
  for (const void* p : records) WatchFrees({p});
  grid_->RefreshPositions(0);
  grid_->ClearPositions();
  EXPECT_EQ(WatchedFrees(), 4) << "every row record once";
  EXPECT_EQ(grid_->GetNumberRows(), 0);
  EXPECT_EQ(Sum(0, 0), "合计(选择)");
  EXPECT_EQ(Sum(0, 1), "合计(全部)");
  EXPECT_EQ(Sum(6, 1), "");
  EXPECT_EQ(Sum(13, 0), "");
  EXPECT_STREQ(callPut->QuickGetText(1, 0), "");
  EXPECT_STREQ(callPut->QuickGetText(2, 1), "多头看跌期权金额");
}

// A recomputation is recognised by the chart reload it logs. The manual clock stands in for
// waiting, and each check pumps messages first so that a timer that is due gets delivered.
TEST_F(PositionGridTest, ABurstOfRefreshRequestsGivesOneRecomputationASecondAfterTheLast) {
  Item(&fut_, 1, 70000);
  grid_->LoadPositions();
  platform::ManualClock clock;
  auto recomputations = [this] {
    bookfixture::Pump();
    return std::count(calls_.log.begin(), calls_.log.end(), "AddProfitChartItem");
  };
  // The requests lie 600 ms apart, less than the second of delay. A timer that was not restarted
  // by each request would have fired by the second pass, at 1,200 ms.
  for (int i = 0; i < 3; ++i) {
    grid_->RefreshPositions(1);
    clock.AdvanceMs(600);
    EXPECT_EQ(recomputations(), 0) << i;
  }
  // The loop ended 600 ms after the last request. Another 390 make 990, still inside the second,
  // and 20 more make 1,010, just past it.
  clock.AdvanceMs(390);
  EXPECT_EQ(recomputations(), 0) << "999 ms after the last request";
  clock.AdvanceMs(20);
  EXPECT_EQ(recomputations(), 1);
  clock.AdvanceMs(5000);
  EXPECT_EQ(recomputations(), 1) << "the timer fires once";
}

// The library's click timer shares the refresh timer's number: a release on a cell refreshes
// the grid half a second later; a release on a check-box square does not.
TEST_F(PositionGridTest, AClickReleasedOnACellGivesOneRecomputationHalfASecondLater) {
  frame_->Answer(WM_TIV_GET_FRAME_VALUE_E, [](WPARAM, LPARAM) -> LRESULT { return 1; });
  Item(&fut_, 1, 70000);
  Item(&call_, 2, 100);
  grid_->LoadPositions();
  platform::ManualClock clock;
  auto recomputations = [this] {
    bookfixture::Pump();
    return std::count(calls_.log.begin(), calls_.log.end(), "AddProfitChartItem");
  };
  // The rectangles follow the column widths: 132 pixels for the name and the next 40, up to 172,
  // for the side. The point at x = 8 falls on the check-box square in the name cell.
  CRect name(0, 0, 132, 22), side(132, 0, 172, 22);
  CPoint square(8, 10), inSide(150, 10);
  grid_->OnLClicked(0, 0, 1, &name, &square, 0);
  grid_->OnLClicked(0, 0, 0, &name, &square, 0);
  clock.AdvanceMs(2000);
  EXPECT_EQ(recomputations(), 0) << "a release on the check-box square";

  // The third argument is 1 for a press and 0 for a release. The press has to leave the timer
  // alone, so the half second is counted from the release and not from here.
  grid_->OnLClicked(1, 1, 1, &side, &inSide, 0);
  clock.AdvanceMs(300);
  EXPECT_EQ(recomputations(), 0) << "a press alone";
  grid_->OnLClicked(1, 1, 0, &side, &inSide, 0);
  clock.AdvanceMs(499);
  EXPECT_EQ(recomputations(), 0) << "499 ms after the release";
  clock.AdvanceMs(2);
  EXPECT_EQ(recomputations(), 1);
  clock.AdvanceMs(5000);
  EXPECT_EQ(recomputations(), 1) << "the timer fires once";
}

// ---- Live values -----------------------------------------------------------------------------------

class PositionGridLiveTest : public PositionGridTest {
 protected:
  void SetUp() override {
    PositionGridTest::SetUp();
    // A fatal failure in the base SetUp returns only from that method. Without this check the code
    // below would run on a half-built fixture.
    if (HasFatalFailure()) return;
    // Records each quote registration as "+code" or "-code", one entry per symbol. A null request
    // means that everything is withdrawn. The code's length is bounded because its field need not
    // end in a zero byte.
    frame_->Answer(WM_TIV_REGISTER_REALTIME, [this](WPARAM, LPARAM lParam) -> LRESULT {
      const auto* r = reinterpret_cast<const AUTOUPDATE_REQUEST*>(lParam);
      if (r == nullptr) {
        quotes_.push_back("withdraw all");
        return 1;
      }
      for (int i = 0; i < r->nCount; ++i)
        quotes_.push_back(std::string(r->nMode ? "+" : "-") + std::string(r->pSetInfo[i].szCode, ::strnlen(r->pSetInfo[i].szCode, 31)));
      return 1;
    });
    // Here one entry stands for a whole request, its codes joined by semicolons, so a test can see
    // how symbols are grouped and whether a group is replaced as a unit.
    frame_->Answer(WM_TIV_REQUEST_GREEKS, [this](WPARAM, LPARAM lParam) -> LRESULT {
      const auto* r = reinterpret_cast<const GREEKS_REQ*>(lParam);
      if (r == nullptr) return 1;
      std::string line = r->nMode == 1 ? "+" : "-";
      for (int i = 0; i < r->nCount; ++i) line += std::string(r->pSetInfo[i].szCode, ::strnlen(r->pSetInfo[i].szCode, 31)) + ";";
      greeks_.push_back(line);
      return 1;
    });
  }
  // Builds a record as the greeks service would fill it. The theoretical price is set to the price
  // plus 1, so that the two columns can be told apart. The values are per option; the grid
  // multiplies them by the row's quantity and sign.
  static GREEKS_DATA Greeks(CODE_TABLE* code, double price, double delta, double vega, double iv) {
    GREEKS_DATA g;
    std::memset(&g, 0, sizeof g);
    g.values.dPrice = price;
    g.values.dDelta = delta;
    g.values.dVega = vega;
    g.values.dIV = iv;
    g.values.dTheoretical = price + 1;
    g.tick.cSign = '2';
    std::memcpy(g.hoka.level[0].szBid, "99", 2);
    std::memcpy(g.hoka.level[0].szAsk, "101", 3);
    g.pCodeTable = code;
    return g;
  }
  std::vector<std::string> quotes_, greeks_;
  // An underlying with a code of its own, so that its registration can be told from the one for
  // the future held in a row.
  CODE_TABLE und_ = Code("cu2701U", "SHFE", '4');
};

TEST_F(PositionGridLiveTest, RegistrationsFollowTheRowsAndARefreshWithoutRowsKeepsTheUnderlying) {
  underlying_.pCode = &und_;
  Item(&fut_, 1, 70000);
  Item(&call_, 2, 100);
  Item(&put_, 3, 50);
  grid_->LoadPositions();
  grid_->RefreshPositions(0);
  // The underlying comes first, then the future. The options are absent because they are
  // registered for greeks instead.
  EXPECT_EQ(quotes_, (std::vector<std::string>{"+cu2701U", "+cu2701"}));
  EXPECT_EQ(greeks_, std::vector<std::string>{"+cu2701C70000;cu2701P70000;"}) << "one group per series";

  // By difference: the quotes stay, the greeks are replaced whole.
  quotes_.clear();
  greeks_.clear();
  main_->GetOPBItemArray().RemoveAt(1);  // the call
  grid_->LoadPositions();
  grid_->RefreshPositions(0);
  EXPECT_TRUE(quotes_.empty());
  // Removing one option withdraws the group of both and registers the remaining one anew, in this
  // order. The quotes need no change, since the underlying and the future are still wanted.
  EXPECT_EQ(greeks_, (std::vector<std::string>{"-cu2701C70000;cu2701P70000;", "+cu2701P70000;"}));

  // No rows: every greeks and futures registration goes, the underlying stays.
  quotes_.clear();
  greeks_.clear();
  grid_->ClearPositions();
  grid_->RefreshPositions(0);
  EXPECT_EQ(quotes_, std::vector<std::string>{"-cu2701"});
  EXPECT_EQ(greeks_, std::vector<std::string>{"-cu2701P70000;"});
  EXPECT_EQ(grid_->GetQuoteCodes().GetSize(), 1);
  EXPECT_EQ(grid_->GetGreeksCodes().GetSize(), 0);
  delete static_cast<OPB_ITEM*>(main_->GetOPBItemArray().GetAt(0));
  main_->GetOPBItemArray().RemoveAt(0);
  // The grid going (after the grid window dropped its underlying) withdraws what its
  // receiver holds.
  calls_.current = nullptr;
  quotes_.clear();
  grid_->DestroyWindow();
  EXPECT_EQ(quotes_, (std::vector<std::string>{"-cu2701U", "withdraw all"}));
}

TEST_F(PositionGridLiveTest, GreeksAndQuotesReplaceTheRowsValuesInTheSums) {
  Item(&fut_, 1, 70000);
  OPB_ITEM* call = Item(&call_, 5, 120, 1);  // short
  grid_->LoadPositions();
  grid_->RefreshPositions(0);
  ASSERT_EQ(grid_->GetRowData(0)->pItem, call);
  GREEKS_DATA first = Greeks(&call_, 90, 0.3, 0.1, 25), newer = Greeks(&call_, 100, 0.5, 0.2, 22.123456);
  EXPECT_EQ(grid_->GetGreeksPushes(), 0);
  EXPECT_TRUE(grid_->ApplyGreeksData(&first));
  EXPECT_TRUE(grid_->ApplyGreeksData(&newer));
  EXPECT_EQ(grid_->GetGreeksPushes(), 2);
  GREEKS_DATA other = Greeks(&put_, 30, -0.2, 0.1, 24);
  EXPECT_FALSE(grid_->ApplyGreeksData(&other)) << "a symbol without a row";
  EXPECT_EQ(grid_->GetGreeksPushes(), 2);
  const OPB_ROW_DATA* row = grid_->GetRowData(0);
  // 5 x 0.5 with the sign turned gives -2.5, and vega 5 x 0.2 gives -1.0. The volatility is
  // rounded to four decimals, and the profit is (120 - 100) x 5 x 10 = 1,000.
  EXPECT_DOUBLE_EQ(row->dDelta, -2.5) << "quantity x delta, negated when short";
  EXPECT_DOUBLE_EQ(row->dVega, -1.0);
  EXPECT_DOUBLE_EQ(row->dIV, 22.1235);
  EXPECT_DOUBLE_EQ(row->dProfit, 1000.0) << "a short call below its average price gains";
  EXPECT_EQ(Text(7, 0), "100.00");
  EXPECT_EQ(Text(8, 0), "101.00");
  EXPECT_EQ(Text(9, 0), "22.12");
  // The first record had put -0.5 into this sum. It must be taken out before the newer -1.0 goes
  // in; adding alone would show -1.5.
  EXPECT_EQ(Sum(13, 0), "-1.0000") << "the newer record's values alone";
  EXPECT_EQ(Sum(10, 1), "-1.5000") << "the future's delta 1 and the call's -2.5";
  EXPECT_EQ(Sum(9, 1), "(22.12)");
  EXPECT_EQ(book_->GetAutoSiseArray()->GetSize(), 0) << "handed to the chart and freed";

  // A quote of the future, once the rows are loaded.
  RT_TICK tick;
  std::memset(&tick, 0, sizeof tick);
  std::memcpy(tick.szPrice, "70100", 5);
  tick.cSign = '2';
  tick.pCodeTable = &fut_;
  EXPECT_EQ(grid_->RcvAutoData(&tick), 1);
  EXPECT_DOUBLE_EQ(grid_->GetRowData(1)->dProfit, 1000.0) << "(70100 - 70000) x 1 x 10";
  EXPECT_EQ(Sum(6, 1), "2,000.0");
  // Taking the future out of the selection leaves the all-rows sum.
  Click(1, 0);
  EXPECT_EQ(Sum(6, 0), "1,000.0");
  EXPECT_EQ(Sum(6, 1), "2,000.0");
}

// A push repaints the cells whose text or colour it changed, a snapshot quote its price;
// under the quote alert, which paints the row, a push repaints the whole row.
TEST_F(PositionGridLiveTest, APushRepaintsTheCellsItChangedOrTheRowTheAlertPaints) {
  Item(&fut_, 1, 70000);
  Item(&call_, 5, 120, 1);
  grid_->LoadPositions();
  grid_->RefreshPositions(0);
  GREEKS_DATA g = Greeks(&call_, 90, 0.3, 0.1, 25);
  grid_->ApplyGreeksData(&g);
  book_->ShowWindow(SW_SHOWNA);  // shown, so that its windows collect what they must paint
  grid_->UpdateWindow();
  CWnd* cells = grid_->m_CUGGrid;
  auto text = [](const RECT& r) {
    return std::to_string(r.left) + "," + std::to_string(r.top) + " " + std::to_string(r.right) + "," +
           std::to_string(r.bottom);
  };
  // Reads the area waiting to be painted without painting it. Windows returns a single bounding
  // rectangle, so separate cells appear as one span.
  auto invalid = [cells, &text] {
    CRect r;
    return cells->GetUpdateRect(&r) ? text(r) : std::string("none");
  };
  // The expected rectangle is cut to the client area because an update rectangle does not reach
  // beyond it, while the row's cells can.
  auto range = [this, cells, &text](int first, int last, LONG row) {
    CRect r, client;
    grid_->GetRangeRect(first, row, last, row, &r);
    cells->GetClientRect(&client);
    r.IntersectRect(&r, &client);
    return text(r);
  };
  struct {
    const char* what;
    double price, delta;
    int first, last;  // the span repainted; first > last: none
  } cases[] = {
      {"the same values", 90, 0.3, 1, 0},
      {"a new price: the price and the profit", 91, 0.3, 6, 7},
      {"a new delta", 91, 0.4, 10, 10},
      {"both", 92, 0.5, 6, 10},
  };
  for (const auto& c : cases) {
    // Clears what is still waiting, so that the rectangle read afterwards belongs to this push
    // alone.
    cells->ValidateRect(nullptr);
    g.values.dPrice = c.price;
    g.values.dDelta = c.delta;
    grid_->ApplyGreeksData(&g);
    EXPECT_EQ(invalid(), c.first <= c.last ? range(c.first, c.last, 0) : std::string("none")) << c.what;
  }
  cells->ValidateRect(nullptr);
  TR1110_ROW record;
  // The fields of this record are texts filled up with blanks, so it starts as blanks and not as
  // zero bytes, and just the needed digits are copied in.
  std::memset(&record, ' ', sizeof record);
  std::memcpy(record.szPrice, "95", 2);
  std::memcpy(record.szChange, "1", 1);
  grid_->ApplySnapshotQuote(&call_, record);
  EXPECT_EQ(invalid(), range(7, 7, 0)) << "a snapshot's price";
  cells->ValidateRect(nullptr);
  grid_->SetQuoteAlert(1);
  grid_->ApplyGreeksData(&g);
  EXPECT_EQ(invalid(), range(0, 13, 0)) << "the alert's colour on every cell";
}

TEST_F(PositionGridLiveTest, GreeksPushedToTheReceiverThreadReachTheRows) {
  Item(&call_, 2, 100);
  grid_->LoadPositions();
  grid_->RefreshPositions(0);
  ASSERT_NE(grid_->GetGreeksThread(), nullptr);
  // As the greeks service pushes it: the head, its body behind the pointer.
  GREEKS_DATA g = Greeks(&call_, 110, 0.4, 0.1, 20);
  // The head carries a pointer to the body, yet the length passed along counts both. The record
  // therefore has to stay in place while the receiver takes it.
  GREEKS_PUSH head{TIV_PUSH_GREEKS, reinterpret_cast<BYTE*>(&g), 0};
  ASSERT_EQ(grid_->GetGreeksThread()->RcvAutoUpdateData(static_cast<LONG>(basekit::kGreeksPushHeadLen + sizeof g),
                                                        reinterpret_cast<BYTE*>(&head)),
            1);
  MSG m;
  // The rows change when the grid handles a message on this thread, so the test has to pump. Up to
  // 400 waits of 10 ms bound it to about four seconds if nothing arrives.
  for (int i = 0; i < 400 && grid_->GetRowData(0)->dPrice != 110; ++i) {
    ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    while (::PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessage(&m);
  }
  EXPECT_EQ(grid_->GetRowData(0)->dPrice, 110);
  EXPECT_DOUBLE_EQ(grid_->GetRowData(0)->dDelta, 0.8);
}

// A nested batch would work on the rows while the outer one is still using them. The hook creates
// that situation on purpose, from inside the hand-over of the first batch's quotes.
TEST_F(PositionGridLiveTest, AGreeksNoticeArrivingInsideABatchLeavesItsRecordsForTheNext) {
  Item(&call_, 2, 100);
  grid_->LoadPositions();
  grid_->RefreshPositions(0);
  CGreeksUpdateRcvThread* thread = grid_->GetGreeksThread();
  ASSERT_NE(thread, nullptr);
  GREEKS_DATA first = Greeks(&call_, 110, 0.4, 0.1, 20), second = Greeks(&call_, 120, 0.45, 0.1, 21);
  GREEKS_PUSH firstHead{TIV_PUSH_GREEKS, reinterpret_cast<BYTE*>(&first), 0};
  GREEKS_PUSH secondHead{TIV_PUSH_GREEKS, reinterpret_cast<BYTE*>(&second), 0};
  const auto len = static_cast<LONG>(basekit::kGreeksPushHeadLen + sizeof first);
  LRESULT inner = -1;
  double priceInside = 0;
  // The second record is buffered first and then announced with SendMessage, which calls the grid
  // directly in the middle of the batch. The price read after it is still the first record's, 110.
  calls_.onSise = [&] {
    ASSERT_EQ(thread->RcvAutoUpdateData(len, reinterpret_cast<BYTE*>(&secondHead)), 1);
    inner = grid_->SendMessage(WM_TIV_GREEKS_UPDATE_NOTIFY);
    priceInside = grid_->GetRowData(0)->dPrice;
  };
  ASSERT_EQ(thread->RcvAutoUpdateData(len, reinterpret_cast<BYTE*>(&firstHead)), 1);
  MSG m;
  for (int i = 0; i < 400 && grid_->GetRowData(0)->dPrice != 120; ++i) {
    ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    while (::PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessage(&m);
  }
  EXPECT_EQ(inner, 0) << "the notice inside the batch is refused";
  EXPECT_EQ(priceInside, 110) << "and takes nothing from the buffer";
  EXPECT_EQ(grid_->GetRowData(0)->dPrice, 120) << "the next notice applies the buffered record";
  EXPECT_DOUBLE_EQ(grid_->GetRowData(0)->dDelta, 0.9);
}

// ---- Menu, order dialog, export, snapshot and alert ---------------------------------------------------

// A position grid whose menu and order dialog are recorded in place of shown.
class CRecordingGrid : public COPBBaseGrid {
 public:
  std::vector<std::pair<UINT, UINT>> menuItems;  // id, state of the menu shown
  // What the menu returns as the user's choice; 0 means that it was left without choosing.
  UINT choose = 0;
  std::vector<std::pair<int, ORDERDLG_INFO>> dialogs;

 protected:
  UINT TrackContextMenu(CMenu* pMenu, CPoint) override {
    menuItems.clear();
    for (UINT i = 0; i < pMenu->GetMenuItemCount(); ++i)
      menuItems.emplace_back(pMenu->GetMenuItemID(static_cast<int>(i)), pMenu->GetMenuState(i, MF_BYPOSITION));
    return choose;
  }
  void OpenOrderDialog(int nMode, const ORDERDLG_INFO& info) override { dialogs.emplace_back(nMode, info); }
};

class PositionGridMouseTest : public PositionGridTest {
 protected:
  void SetUp() override {
    PositionGridTest::SetUp();
    if (HasFatalFailure()) return;
    // Swaps the base fixture's grid for the recording one under the same parent, size and id.
    // grid_ remains the pointer that TearDown destroys, and recording_ is a second view of the
    // same object, not to be deleted.
    grid_->DestroyWindow();
    delete grid_;
    recording_ = new CRecordingGrid;
    grid_ = recording_;
    ASSERT_TRUE(grid_->Create(wnd_, CRect(0, 0, 900, 500), 4001));
    grid_->SetOwner(main_, main_->GetConditionProperty());
  }
  CRecordingGrid* recording_ = nullptr;
};

TEST_F(PositionGridMouseTest, TheMenuHoldsTheExportItemAloneGreyedWithoutRows) {
  CRect cell(0, 0, 132, 22);
  CPoint outside(60, 10), square(8, 10);
  grid_->OnRClicked(1, 0, 1, &cell, &outside, 0);
  ASSERT_EQ(recording_->menuItems.size(), 1u);
  EXPECT_EQ(recording_->menuItems[0].first, 8152u);
  EXPECT_NE(recording_->menuItems[0].second & MF_GRAYED, 0u);
  Item(&fut_, 1, 70000);
  grid_->LoadPositions();
  grid_->OnRClicked(3, 0, 1, &cell, &outside, 0);
  ASSERT_EQ(recording_->menuItems.size(), 1u);
  EXPECT_EQ(recording_->menuItems[0].second & MF_GRAYED, 0u);
  // Not on the name cell's check-box square.
  recording_->menuItems.clear();
  grid_->OnRClicked(0, 0, 1, &cell, &square, 0);
  EXPECT_TRUE(recording_->menuItems.empty());
}

// Row 0 is the short call and row 1 the long future. Of the first four double clicks two open a
// dialog; the one on the check-box square and the one in column 1 do not. The trading flag is set
// first because Code leaves it zero.
TEST_F(PositionGridMouseTest, ADoubleClickOnTheNameClosesThePositionInModesTwoAndThree) {
  fut_.cTradingFlag = '1';
  call_.cTradingFlag = '1';
  Item(&fut_, 3, 70000, 0, 2);
  Item(&call_, 4, 100, 1, 0);
  grid_->LoadPositions();
  grid_->GetRowData(0)->dPrice = 95;
  CRect cell(0, 0, 132, 22);
  CPoint name(60, 10), square(8, 10);
  grid_->OnDClicked(0, 0, &cell, &name, 0);
  grid_->OnDClicked(0, 1, &cell, &name, 0);
  grid_->OnDClicked(0, 1, &cell, &square, 0);
  grid_->OnDClicked(1, 1, &cell, &name, 0);
  ASSERT_EQ(recording_->dialogs.size(), 2u);
  EXPECT_EQ(recording_->dialogs[0].first, 3) << "buy to close a short position";
  EXPECT_EQ(recording_->dialogs[0].second.nReplaceKind, 7);
  EXPECT_EQ(recording_->dialogs[0].second.nQty, 4);
  EXPECT_EQ(recording_->dialogs[0].second.nCloseFlag, 0) << "no yesterday quantity: today's position";
  EXPECT_EQ(recording_->dialogs[0].second.dPrice, 95);
  EXPECT_EQ(recording_->dialogs[0].second.pCodeTable, &call_);
  EXPECT_EQ(recording_->dialogs[1].first, 2) << "sell to close a long position";
  EXPECT_EQ(recording_->dialogs[1].second.nReplaceKind, 5);
  // The long future has a yesterday quantity of 2, so the flag is 1. The short call has none and
  // gets 0.
  EXPECT_EQ(recording_->dialogs[1].second.nCloseFlag, 1);
  // An inactive symbol opens nothing.
  call_.cTradingFlag = '0';
  grid_->OnDClicked(0, 0, &cell, &name, 0);
  EXPECT_EQ(recording_->dialogs.size(), 2u);
}

// The order dialogs a double click opens: each one, once shown, is read and closed by an
// Escape key press, the way a user leaves it.
struct SeenOrderDlg {
  int mode;
  int qty;
  CODE_TABLE* code;
  int closeToday;
};
struct OrderDlgWatch {
  std::vector<SeenOrderDlg> seen;
  COrderDlg* pressed = nullptr;  // the dialog the Escape went to
  int ticksSincePress = 0;
  int escapesIgnored = 0;
};
// A timer procedure receives no pointer of the caller's, so the watch is reached through this
// global. It must be set before the timer starts and cleared only after the timer is stopped.
OrderDlgWatch* g_orderWatch = nullptr;

// Returning FALSE ends the enumeration at the first match. The permanent lookup gives null for
// windows without a lasting C++ object, and the visibility check passes over a dialog that is
// still being set up.
BOOL CALLBACK FindShownOrderDlg(HWND hWnd, LPARAM out) {
  auto* dlg = dynamic_cast<COrderDlg*>(CWnd::FromHandlePermanent(hWnd));
  if (dlg == nullptr || !::IsWindowVisible(hWnd)) return TRUE;
  *reinterpret_cast<COrderDlg**>(out) = dlg;
  return FALSE;
}

// Runs from the dialog's own modal message loop, as the double click does not return until the
// dialog closes. Each tick looks for a shown dialog, reads it once and presses Escape.
void CALLBACK WatchOrderDlg(HWND, UINT, UINT_PTR, DWORD) {
  OrderDlgWatch& w = *g_orderWatch;
  COrderDlg* dlg = nullptr;
  ::EnumThreadWindows(::GetCurrentThreadId(), FindShownOrderDlg, reinterpret_cast<LPARAM>(&dlg));
  if (dlg == nullptr) return;
  if (dlg == w.pressed) {
    // At 10 ms a tick the Escape has about half a second to work. After that the dialog is
    // cancelled by command and the count of ignored keys makes the test fail.
    if (++w.ticksSincePress < 50) return;
    ++w.escapesIgnored;  // the test fails instead of hanging
    dlg->SendMessage(WM_COMMAND, IDCANCEL, 0);
    return;
  }
  ORDER_COMMONFRAME& frame = dlg->MiniWnd().Frame();
  w.seen.push_back({dlg->GetMode(), frame.nQty, frame.pCodeTable, frame.nCloseToday});
  // Marked before the key is injected, so that later ticks that still find this dialog wait for it
  // to close and do not record it again.
  w.pressed = dlg;
  w.ticksSincePress = 0;
  platform::test::InjectKeyPress(VK_ESCAPE);
}

TEST_F(PositionGridTest, ADoubleClickOpensTheOrderDialogThatAnEscapeCloses) {
  fut_.cTradingFlag = '1';
  call_.cTradingFlag = '1';
  Item(&fut_, 3, 70000, 0, 2);
  Item(&call_, 4, 100, 1, 0);
  grid_->LoadPositions();  // row 0 the short call, row 1 the long future
  OrderDlgWatch watch;
  g_orderWatch = &watch;
  const UINT_PTR timer = ::SetTimer(nullptr, 0, 10, WatchOrderDlg);
  CRect cell(0, 0, 132, 22);
  CPoint name(60, 10);
  for (LONG row : {0, 1}) {
    // The second dialog may be created at the address of the first. Left in place, the old pointer
    // would make it look as if its Escape had already been sent.
    watch.pressed = nullptr;
    grid_->OnDClicked(0, row, &cell, &name, 0);
  }
  ::KillTimer(nullptr, timer);
  g_orderWatch = nullptr;
  EXPECT_EQ(watch.escapesIgnored, 0);
  ASSERT_EQ(watch.seen.size(), 2u);
  EXPECT_EQ(watch.seen[0].mode, 3) << "buy to close the short call";
  EXPECT_EQ(watch.seen[0].qty, 4);
  EXPECT_EQ(watch.seen[0].code, &call_);
  // The dialog's field is set for today's position, the opposite sense of the nCloseFlag handed
  // over when it opens, which is 0 in that case.
  EXPECT_EQ(watch.seen[0].closeToday, 1) << "no yesterday quantity";
  EXPECT_EQ(watch.seen[1].mode, 2) << "sell to close the long future";
  EXPECT_EQ(watch.seen[1].qty, 3);
  EXPECT_EQ(watch.seen[1].code, &fut_);
  EXPECT_EQ(watch.seen[1].closeToday, 0);
}

TEST_F(PositionGridMouseTest, ExportRangeTextsSnapshotQuotesAndTheAlertsReset) {
  Item(&fut_, 3, 70000);
  grid_->LoadPositions();
  int c0 = -1, c1 = -1;
  LONG r0 = 0, r1 = 0;
  EXPECT_EQ(grid_->SetMakeExcelRange(c0, c1, r0, r1), 1);
  EXPECT_EQ(c0, 0);
  // The upper ends equal the counts, 14 columns and 1 row, while the last indexes are 13 and 0.
  // The rows start at -1 so that the headings are exported too.
  EXPECT_EQ(c1, 14);
  EXPECT_EQ(r0, -1);
  EXPECT_EQ(r1, 1);
  EXPECT_EQ(grid_->ExcelText(0, -1), "品种名");
  EXPECT_EQ(grid_->ExcelText(0, 0), "cu2701");
  EXPECT_EQ(grid_->ExcelText(1, 0), "买入");
  CString code;
  EXPECT_EQ(grid_->GetFullCode(0, 0, code), &fut_);

  TR1110_ROW record;
  std::memset(&record, ' ', sizeof record);
  std::memcpy(record.szPrice, "70500", 5);
  std::memcpy(record.szChange, "-20", 3);
  std::memcpy(record.szBid, "70490", 5);
  std::memcpy(record.szAsk, "70510", 5);
  grid_->ApplySnapshotQuote(&fut_, record);
  EXPECT_EQ(grid_->GetRowData(0)->dPrice, 70500);
  EXPECT_EQ(Text(7, 0), "70,500.00");
  // A snapshot also produces a record for the chart, with bid and ask turned from text into
  // numbers.
  ASSERT_EQ(book_->GetSiseDataArray()->GetSize(), 1);
  const auto* sise = static_cast<const autopanel::OPB_SISE_DATA*>(book_->GetSiseDataArray()->GetAt(0));
  EXPECT_EQ(sise->dBid, 70490);
  EXPECT_EQ(sise->dAsk, 70510);

  // With the alert on an update paints its row until the list-update timer resets it.
  grid_->RefreshPositions(0);
  grid_->SetQuoteAlert(1);
  RT_TICK tick;
  std::memset(&tick, 0, sizeof tick);
  std::memcpy(tick.szPrice, "70600", 5);
  tick.pCodeTable = &fut_;
  grid_->RcvAutoData(&tick);
  CUGCell cell;
  grid_->GetCell(4, 0, &cell);
  EXPECT_EQ(cell.GetBackColor(), RGB(255, 255, 189));
  EXPECT_EQ(grid_->GetRowData(0)->bUpdated, 1);
  // Called directly in place of the timer. It has to restore the background and clear the row's
  // mark together, otherwise the row would keep counting as updated.
  grid_->ResetAutoSelectBar();
  grid_->GetCell(4, 0, &cell);
  EXPECT_EQ(cell.GetBackColor(), RGB(255, 255, 255));
  EXPECT_EQ(grid_->GetRowData(0)->bUpdated, 0);
}

class PositionGridThreadTest : public PositionGridLiveTest {
 protected:
  // Greeks of the call a tenth of a point and a thousandth of delta apart from 100 and 0.4.
  std::vector<testframe::PushRecord> Rising(int first, int count) {
    std::vector<testframe::PushRecord> records;
    for (int i = first; i < first + count; ++i) {
      const GREEKS_DATA g = Greeks(&call_, 100 + 0.1 * i, 0.4 + 0.001 * i, 0.1, 20);
      records.push_back({TIV_PUSH_GREEKS, std::string(reinterpret_cast<const char*>(&g), sizeof g)});
    }
    return records;
  }
};

// The greeks service's pushes from its own thread while the book paints and the rows and
// sums are read, then while the grid closes: the last record's price and delta stand, and
// the closed grid leaves the pusher no receiver.
TEST_F(PositionGridThreadTest, GreeksFromTheServiceThreadWhileTheBookPaintsAndCloses) {
  // The feed is created before the first refresh because it answers the greeks registration, which
  // is how it learns of the grid's receiver.
  testframe::CPushFeed feed(testframe::CPushFeed::Head::Greeks, *frame_, WM_TIV_REQUEST_GREEKS);
  Item(&call_, 2, 100);
  grid_->LoadPositions();
  grid_->RefreshPositions(0);
  ASSERT_EQ(feed.Receivers(), 1);
  book_->ShowWindow(SW_SHOWNA);
  feed.Start(Rising(0, 200));
  std::string sum;
  // Computed with the same expression as in Rising, so the two doubles are identical and can be
  // compared with ==.
  const double last = 100 + 0.1 * 199;
  EXPECT_TRUE(feed.ServeUntil(
      [&] {
        book_->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        sum = Sum(10, 0);
      },
      [&] { return feed.Ended() && grid_->GetRowData(0)->dPrice == last; }))
      << grid_->GetRowData(0)->dPrice;
  EXPECT_EQ(feed.Refused(), 0);
  // Quantity 2 times the last delta: 2 x 0.599 = 1.198.
  EXPECT_DOUBLE_EQ(grid_->GetRowData(0)->dDelta, 2 * (0.4 + 0.001 * 199));
  EXPECT_EQ(Text(7, 0), "119.90");

  feed.Start(Rising(200, 400));
  // Waits for a good number of records to be queued before closing, so that the grid is destroyed
  // with pushes in progress and not while it is idle.
  ASSERT_TRUE(feed.ServeUntil([] {}, [&] { return feed.Queued() >= 300; }));
  grid_->DestroyWindow();
  EXPECT_EQ(feed.Receivers(), 0) << "the stopped receiver is out of the table";
  // Taken after the grid is gone. The feed then runs to its end, and an unchanged count shows that
  // the remaining records found no receiver.
  const int queued = feed.Queued();
  EXPECT_TRUE(feed.ServeUntil([] {}, [&] { return feed.Ended(); }));
  EXPECT_EQ(feed.Queued(), queued) << "nothing reached the closed grid's receiver";
}

}  // namespace positiongridtest
