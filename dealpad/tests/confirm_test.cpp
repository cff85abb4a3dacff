// The confirmation dialogs: what they show for each kind of order and basket, run headless
// through the entry points, with pictures of both.
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "basekit/kitdata.h"
#include "dptest.h"
#include "platform/testing/capture.h"
#include "tablekit/ugcell.h"

namespace {

using dptest::DealpadTest;
using dptest::Symbol;

// Copies the headings into plain strings, so a whole column of rows is compared at once and a
// mismatch prints both lists.
std::vector<std::string> Headings(const dealpad::OrderConfirmView& v) {
  std::vector<std::string> out;
  for (const auto& r : v.rows) out.push_back(r.heading.GetString());
  return out;
}

class ConfirmTest : public DealpadTest {
 protected:
  // Two price decimals turn 351220 into 3,512.20, and the last value, 10, is the most lots one
  // order may have. The basket tests cut their orders by it.
  CODE_TABLE future_ = Symbol('4', "IF2701", 2, 0.2, 300, 10);
};

TEST_F(ConfirmTest, NewFuturesBuyShowsItsRowsUnitsAndQuestion) {
  ORDER_COMMONFRAME f = Frame(ORDERKIND_BUY_OPEN, &future_, 3, 351220);
  const dealpad::OrderConfirmView v = dealpad::DescribeOrderConfirm(f);
  EXPECT_STREQ(v.title, "买入");
  EXPECT_EQ(v.titleFill, RGB(161, 25, 87));
  EXPECT_EQ(v.headingFill, RGB(254, 234, 235));
  EXPECT_EQ(v.priceText, RGB(161, 25, 87));
  EXPECT_STREQ(v.caption, "买入确认");
  EXPECT_STREQ(v.question, "是否执行上述下单?");
  // An opening order has the short headings for quantity and price. The closing kinds in the next
  // test have longer ones, so the two are not interchangeable.
  EXPECT_EQ(Headings(v), (std::vector<std::string>{"账号", "账户名", "商品名", "下单类型", "买量", "买价"}));
  ASSERT_EQ(v.rows.size(), 6u);
  EXPECT_STREQ(v.rows[0].value, "8001234");
  EXPECT_STREQ(v.rows[1].value, "张三");
  EXPECT_STREQ(v.rows[2].value, "IF2701");
  EXPECT_STREQ(v.rows[3].value, "限价(ROD)");
  EXPECT_STREQ(v.rows[4].value, "3");
  EXPECT_STREQ(v.rows[4].unit, "合约");
  EXPECT_STREQ(v.rows[5].value, "3,512.20");
  EXPECT_STREQ(v.rows[5].unit, "Pt");
  // Rows without a unit are joined across the columns. The quantity and price rows keep a separate
  // unit cell.
  EXPECT_TRUE(v.rows[0].joined && !v.rows[4].joined && !v.rows[5].joined);
  EXPECT_EQ(v.columnShares[1], 4500);

  // The same order with only the price type changed. The price row stays, with its heading, though
  // its value is empty.
  f.nPriceType = HOKATYPE_MARKET;
  const dealpad::OrderConfirmView market = dealpad::DescribeOrderConfirm(f);
  EXPECT_STREQ(market.rows[3].value, "市场价(ROD)");
  EXPECT_STREQ(market.rows[5].value, "") << "a market price has no value";
  EXPECT_STREQ(market.rows[5].heading, "买价");

  // A repeat count of 3 replaces the usual question with one that names the count.
  f.nRepeatCount = 3;
  EXPECT_STREQ(dealpad::DescribeOrderConfirm(f).question, "上述下单执行3次?");
}

TEST_F(ConfirmTest, EachKindShowsItsOwnHeadingsAndValues) {
  // No decimals, so the same 351220 reads 351,220, and the unit is yuan where the index future
  // shows points.
  CODE_TABLE stockFuture = Symbol('S', "SF01", 0, 1, 1, 10);
  struct Case {
    const char* name;
    int kind;
    // '0' shows the quantity, as in "部分 ( 2 )", and '1' a fixed text for all of it. Kinds that do
    // not use the flag get a blank.
    char allOrPart;
    CODE_TABLE* code;
    // Headings, values and units run in parallel, one entry a row. A row without a unit has an
    // empty string, which keeps the three lists equally long.
    std::vector<std::string> headings;
    std::vector<std::string> values;
    std::vector<std::string> units;
    COLORREF title;
  };
  const std::vector<Case> cases = {
      {"buy to close is labelled as a buy", ORDERKIND_BUY_CLOSE, ' ', &future_,
       {"账号", "账户名", "商品名", "下单类型", "买入数量", "买入价格"},
       {"8001234", "张三", "IF2701", "限价(ROD)", "2", "3,512.20"}, {"", "", "", "", "合约", "Pt"}, RGB(161, 25, 87)},
      {"sell to close is labelled as a sell", ORDERKIND_SELL_CLOSE, ' ', &future_,
       {"账号", "账户名", "商品名", "下单类型", "卖出数量", "卖出价格"},
       {"8001234", "张三", "IF2701", "限价(ROD)", "2", "3,512.20"}, {"", "", "", "", "合约", "Pt"}, RGB(33, 85, 189)},
      {"modify of a part", ORDERKIND_MODIFY, '0', &future_,
       {"账号", "账户名", "商品名", "母订单号 ", "修改数量", "修改价格"},
       {"8001234", "张三", "IF2701", "77", "部分 ( 2 )", "3,512.20"}, {"", "", "", "", "合约", "Pt"}, RGB(68, 118, 14)},
      {"modify of all, stock future in yuan", ORDERKIND_MODIFY, '1', &stockFuture,
       {"账号", "账户名", "商品名", "母订单号 ", "修改数量", "修改价格"},
       {"8001234", "张三", "SF01", "77", "全部", "351,220"}, {"", "", "", "", "合约", "元"}, RGB(68, 118, 14)},
      {"cancel of all", ORDERKIND_CANCEL, '1', &future_, {"账号", "账户名", "商品名", "母订单号", "取消数量"},
       {"8001234", "张三", "IF2701", "77", "全部取消"}, {"", "", "", "", "合约"}, RGB(174, 88, 179)},
      {"exercise", ORDERKIND_EXERCISE, ' ', &future_, {"账号", "账户名", "商品名", "行权数量", "行权方式", "行权后平仓"},
       {"8001234", "张三", "IF2701", "2", "执行", "自动平仓"}, {"", "", "", "合约", "", ""}, RGB(36, 182, 250)},
      {"exercise cancel names the exercise", ORDERKIND_EXERCISE_CANCEL, '0', &future_,
       {"账号", "账户名", "商品名", "行权编号", "撤销数量"}, {"8001234", "张三", "IF2701", "E9", "2"},
       {"", "", "", "", "股"}, RGB(174, 88, 179)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // No price is passed, so the helper's default is used. The expected texts show it to be
    // 351220.
    ORDER_COMMONFRAME f = Frame(c.kind, c.code, 2);
    f.cAllOrPart = c.allOrPart;
    // Both references are filled in for all cases, and the kind decides which is shown: modify and
    // cancel show the order's 77, the exercise cancel shows E9.
    std::memcpy(f.szTargetOrderRef, "77", 2);
    std::memcpy(f.szTargetExecRef, "E9", 2);
    const dealpad::OrderConfirmView v = dealpad::DescribeOrderConfirm(f);
    EXPECT_EQ(Headings(v), c.headings);
    std::vector<std::string> values, units;
    for (const auto& r : v.rows) {
      values.push_back(r.value.GetString());
      units.push_back(r.unit.GetString());
    }
    EXPECT_EQ(values, c.values);
    EXPECT_EQ(units, c.units);
    EXPECT_EQ(v.titleFill, c.title);
    EXPECT_FALSE(v.caption.IsEmpty());
    EXPECT_FALSE(v.question.IsEmpty());
  }
  // A kind the dialog does not know: white, no rows, no texts.
  const dealpad::OrderConfirmView other = dealpad::DescribeOrderConfirm(Frame(10, &future_));
  EXPECT_EQ(other.rowCount, 0);
  EXPECT_TRUE(other.rows.empty());
  EXPECT_EQ(other.titleFill, RGB(255, 255, 255));
  EXPECT_STREQ(other.caption, "");
}

TEST_F(ConfirmTest, SingleConfirmationRunsHeadlessThroughTheEntryPoint) {
  ORDER_COMMONFRAME f = Frame(ORDERKIND_BUY_OPEN, &future_, 3, 351220);
  const ORDER_COMMONFRAME before = f;
  bool seen = false;
  // Set up before the entry point is called, since that call does not return until this callback
  // has closed the dialog.
  WhenModal([&](HWND hDlg) {
    auto* dlg = dynamic_cast<COrderConfirmDlg*>(CWnd::FromHandlePermanent(hDlg));
    ASSERT_NE(dlg, nullptr);
    seen = true;
    CString caption;
    dlg->GetWindowText(caption);
    EXPECT_STREQ(caption, "买入确认");
    COrderGridWnd& grids = dlg->GridWnd();
    // The dialog consists of three grids: the title, a body with heading, value and unit in
    // columns 0 to 2, and the question at the bottom.
    EXPECT_EQ(Cell(grids.m_TitleGrid, 0, 0), "买入");
    EXPECT_EQ(Cell(grids.m_BodyGrid, 0, 4), "买量");
    EXPECT_EQ(Cell(grids.m_BodyGrid, 1, 5), "3,512.20");
    EXPECT_EQ(Cell(grids.m_BodyGrid, 2, 5), "Pt");
    EXPECT_EQ(Cell(grids.m_TailGrid, 0, 0), "是否执行上述下单?");
    CUGCell cell;
    grids.m_BodyGrid.GetCell(1, 5, &cell);
    EXPECT_EQ(cell.GetTextColor(), RGB(161, 25, 87)) << "the price row in the buy colour";
    EXPECT_EQ(cell.GetAlignment(), UG_ALIGNRIGHT | UG_ALIGNVCENTER);
    // The three grids fill the area: title to 40, body, question at the bottom.
    CRect area, title, tail;
    grids.GetClientRect(&area);
    grids.m_TitleGrid.GetWindowRect(&title);
    grids.m_TailGrid.GetWindowRect(&tail);
    // GetWindowRect gives screen coordinates. They have to be converted before they can be
    // compared with the client area.
    grids.ScreenToClient(&title);
    grids.ScreenToClient(&tail);
    EXPECT_EQ(title.bottom, 40);
    EXPECT_EQ(tail.bottom, area.bottom);
    EXPECT_GT(tail.Height(), 0);
    // The units are measured in the figure font they are drawn in and fit their column.
    for (int row : {4, 5}) {
      SCOPED_TRACE(row);
      const CString unit = Cell(grids.m_BodyGrid, 2, row).c_str();
      CClientDC dc(&grids.m_BodyGrid);
      CFont* pOld = dc.SelectObject(&TIV_AFX_DATA::GetData().fontBold);
      const int need = dc.GetTextExtent(unit, unit.GetLength()).cx;
      dc.SelectObject(pOld);
      // The text must leave 4 pixels free in the column, or the unit would be drawn cut.
      EXPECT_LE(need + 4, grids.m_BodyGrid.GetColWidth(2)) << unit.GetString();
    }
    // Lets pending paint messages run, so the picture shows the finished dialog.
    Pump();
    EXPECT_TRUE(platform::test::CaptureWindowToPng(hDlg, ShotPath("order_confirm")));
    ::SendMessage(hDlg, WM_COMMAND, IDOK, 0);
  });
  // Frame() without arguments is the fixture's main window; with arguments it builds an order. The
  // entry point returns 1 for OK and 0 for Cancel.
  EXPECT_EQ(UserOrderConfirm(Frame().GetSafeHwnd(), f), 1);
  // Without this check, an entry point that returned 1 and opened no dialog would pass.
  EXPECT_TRUE(seen);
  // The order is compared byte by byte with the earlier copy: confirming must not change what will
  // be sent.
  EXPECT_EQ(std::memcmp(&f, &before, sizeof f), 0);

  WhenModal([](HWND hDlg) { ::SendMessage(hDlg, WM_COMMAND, IDCANCEL, 0); });
  EXPECT_EQ(UserOrderConfirm(Frame().GetSafeHwnd(), f), 0);
}

// A modify of a part names its quantity in the value column, right-aligned: the widest such
// text keeps its first character, the headings theirs.
TEST_F(ConfirmTest, AModifiedPartsQuantityFitsItsColumnWhole) {
  // 1,000 also brings in the thousands separator, so the text grows from "部分 ( 1 )" by four
  // characters.
  for (int quantity : {1, 100, 1000}) {
    SCOPED_TRACE(quantity);
    ORDER_COMMONFRAME f = Frame(ORDERKIND_MODIFY, &future_, quantity, 351220);
    f.cAllOrPart = '0';
    std::memcpy(f.szTargetOrderRef, "77", 2);
    bool seen = false;
    WhenModal([&](HWND hDlg) {
      auto* dlg = dynamic_cast<COrderConfirmDlg*>(CWnd::FromHandlePermanent(hDlg));
      ASSERT_NE(dlg, nullptr);
      seen = true;
      CBaseGridCtrl& body = dlg->GridWnd().m_BodyGrid;
      const std::string value = Cell(body, 1, 4);
      EXPECT_EQ(value, quantity == 1 ? "部分 ( 1 )" : quantity == 100 ? "部分 ( 100 )" : "部分 ( 1,000 )");
      CClientDC dc(&body);
      CFont* pOld = dc.SelectObject(&TIV_AFX_DATA::GetData().fontBold);
      const CString text = value.c_str(), heading = Cell(body, 0, 4).c_str();
      const int need = dc.GetTextExtent(text, text.GetLength()).cx;
      const int headingNeed = dc.GetTextExtent(heading, heading.GetLength()).cx;
      dc.SelectObject(pOld);
      // Value and heading columns share the width of the grid. Widening one to make its text fit
      // must not cut the other, so both are checked.
      EXPECT_LE(need + 4, body.GetColWidth(1)) << value << " " << body.GetColWidth(0) << " " << body.GetColWidth(2) << " heading " << headingNeed;
      EXPECT_LE(headingNeed + 4, body.GetColWidth(0)) << heading.GetString();
      ::SendMessage(hDlg, WM_COMMAND, IDCANCEL, 0);
    });
    EXPECT_EQ(UserOrderConfirm(Frame().GetSafeHwnd(), f), 0);
    EXPECT_TRUE(seen);
  }
}

TEST_F(ConfirmTest, DialogBackgroundTakesTheColourOfTheOrderKind) {
  // The expected brushes are read from the shared kit data, so the test compares handles and not
  // colours.
  const TIV_AFX_DATA& kit = TIV_AFX_DATA::GetData();
  struct Case {
    int kind;
    HBRUSH brush;  // null: the dialog's default
    const char* picture;
  } const cases[] = {
      {ORDERKIND_BUY_CLOSE, kit.hbrOrderPanelRed, nullptr},
      {ORDERKIND_SELL_CLOSE, kit.hbrOrderPanelBlue, "order_confirm_sell_close"},
      {ORDERKIND_MODIFY, kit.hbrOrderPanelGreen, "order_confirm_modify"},
      {ORDERKIND_EXERCISE, kit.hbrOrderPanelGreen, "order_confirm_exercise"},
      {ORDERKIND_EXERCISE_CANCEL, kit.hbrOrderPanelOlive, nullptr},
      {ORDERKIND_CHECK_PASSWORD, nullptr, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    ORDER_COMMONFRAME f = Frame(c.kind, &future_, 2);
    f.cAllOrPart = '0';
    std::memcpy(f.szTargetOrderRef, "77", 2);
    WhenModal([&](HWND hDlg) {
      // WM_CTLCOLORDLG needs a device context in wParam. The temporary wrapper from FromHandle is
      // enough to get one.
      CClientDC dc(CWnd::FromHandle(hDlg));
      // Asks the dialog for its background directly. The brush handle is the message's result, so
      // nothing has to be painted.
      const auto brush = reinterpret_cast<HBRUSH>(
          ::SendMessage(hDlg, WM_CTLCOLORDLG, reinterpret_cast<WPARAM>(dc.GetSafeHdc()), reinterpret_cast<LPARAM>(hDlg)));
      // A kind without a colour of its own gets the default brush, which has no known handle here.
      // The test can only say that it is none of the four panel brushes.
      if (c.brush != nullptr)
        EXPECT_EQ(brush, c.brush);
      else
        EXPECT_TRUE(brush != kit.hbrOrderPanelRed && brush != kit.hbrOrderPanelBlue &&
                    brush != kit.hbrOrderPanelGreen && brush != kit.hbrOrderPanelOlive);
      if (c.picture != nullptr) {
        Pump();
        EXPECT_TRUE(platform::test::CaptureWindowToPng(hDlg, ShotPath(c.picture)));
      }
      ::SendMessage(hDlg, WM_COMMAND, IDCANCEL, 0);
    });
    EXPECT_EQ(UserOrderConfirm(Frame().GetSafeHwnd(), f), 0);
  }
}

TEST_F(ConfirmTest, BasketCutsOrdersIntoPiecesOfTheMaximum) {
  // The last argument is 0: no maximum, so an order for this instrument is not cut.
  CODE_TABLE unlimited = Symbol('4', "cu2702", 0, 10, 5, 0);
  ORDER_COMMONFRAME big = Frame(ORDERKIND_BUY_OPEN, &future_, 25, 351220);
  ORDER_COMMONFRAME close = Frame(ORDERKIND_SELL_CLOSE, &unlimited, 4, 70010);
  close.nPriceType = HOKATYPE_MARKET;
  ORDER_COMMONFRAME none = Frame(ORDERKIND_BUY_OPEN, nullptr, 5);
  ORDER_COMMONFRAME zero = Frame(ORDERKIND_BUY_OPEN, &future_, 0);
  CPtrArray orders;
  orders.Add(&big);
  // The list may hold a null pointer, an order without an instrument or one with quantity 0. None
  // of them yields a row or stops the orders behind it.
  orders.Add(nullptr);
  orders.Add(&none);
  orders.Add(&zero);
  orders.Add(&close);
  const dealpad::BasketPlan plan(orders);
  // 25 lots at 10 an order make 10, 10 and 5. The close of 4 lots adds one row, which gives four.
  ASSERT_EQ(plan.RowCount(), 4) << "10, 10, 5, and the order whose maximum is 0 whole";
  std::vector<dealpad::BasketRow> rows;
  for (long long r = 0; r < plan.RowCount(); ++r) rows.push_back(plan.Row(r));
  const char* quantities[] = {"10", "10", "5", "4"};
  for (int i = 0; i < 4; ++i) {
    // Numbers run on through the whole basket and do not restart for a new order, so the close is
    // number 4.
    EXPECT_STREQ(rows[i].cells[0], std::to_string(i + 1).c_str());
    EXPECT_STREQ(rows[i].cells[3], quantities[i]);
  }
  EXPECT_STREQ(rows[0].cells[1], "IF2701");
  EXPECT_STREQ(rows[0].cells[2], "买入");
  EXPECT_STREQ(rows[0].cells[4], "限价(ROD)");
  EXPECT_STREQ(rows[0].cells[5], "3,512.20");
  EXPECT_STREQ(rows[0].cells[6], "8001234 张三");
  EXPECT_STREQ(rows[3].cells[2], "卖出平仓");
  EXPECT_STREQ(rows[3].cells[4], "市场价(ROD)");
  // The basket shows the price of a market order, 70,010, whereas the single confirmation leaves
  // that value empty.
  EXPECT_STREQ(rows[3].cells[5], "70,010");
  // The account's name is not part of the order: the plan asks the main window for it by number.
  ASSERT_FALSE(Frame().nameAsks.empty());
  EXPECT_EQ(Frame().nameAsks[0], "8001234");
  EXPECT_STREQ(dealpad::BasketNumberHeading(3), "号码(3)");
  // A row or column outside the plan reads as empty text, so a grid may ask for cells beyond its
  // data.
  EXPECT_STREQ(plan.Cell(-1, 3), "");
  EXPECT_STREQ(plan.Cell(4, 3), "") << "past the last row";
  EXPECT_STREQ(plan.Cell(0, 7), "");
}

// 999,999,999 lots at 500 an order: two million rows, each made when the grid reads it.
TEST_F(ConfirmTest, BasketOfTwoMillionPiecesShowsItsFirstAndLastRows) {
  CODE_TABLE capped = Symbol('4', "IF2701", 2, 0.2, 300, 500);
  // 999,999,999 / 500 leaves a remainder, so there are 1,999,999 full pieces and a last one of
  // 999,999,999 - 999,999,500 = 499 lots.
  ORDER_COMMONFRAME f = Frame(ORDERKIND_BUY_OPEN, &capped, 999999999, 351220);
  CPtrArray orders;
  orders.Add(&f);
  bool seen = false;
  WhenModal([&](HWND hDlg) {
    auto* dlg = dynamic_cast<COrderPackageConfirm*>(CWnd::FromHandlePermanent(hDlg));
    ASSERT_NE(dlg, nullptr);
    seen = true;
    COrderPackageGrid& grid = dlg->Grid();
    // The row count is known without building the rows. Code that made them all in advance would
    // hold two million here.
    EXPECT_EQ(grid.GetNumberRows(), 2000000);
    EXPECT_EQ(Cell(grid, 0, -1), "号码(2000000)");
    // The heading whole in its column, in the grid's font; the columns still fill the grid.
    {
      CClientDC dc(&grid);
      CFont* pOld = dc.SelectObject(&TIV_AFX_DATA::GetData().fontNormal);
      // The longest number heading the test produces. The first column must grow for it, at the
      // expense of the others.
      const int text = dc.GetTextExtent(CString("号码(2000000)")).cx;
      dc.SelectObject(pOld);
      EXPECT_LE(text + 4, grid.GetColWidth(0));
      int before = 0;
      for (int c = 0; c < 7; ++c) before += grid.GetColWidth(c);
      CRect area;
      ::GetWindowRect(::GetDlgItem(hDlg, 10944), &area);
      // The seven columns together may not be wider than the grid's control, or the widened first
      // column would push the last one out of view.
      EXPECT_LE(before, area.Width());
      EXPECT_GE(grid.GetColWidth(1), 40) << "the name column keeps its room";
    }
    struct Row {
      LONG row;
      const char* number;
      const char* qty;
    } const rows[] = {{0, "1", "500"}, {1, "2", "500"}, {1999998, "1999999", "500"}, {1999999, "2000000", "499"}};
    // Grid rows count from 0 and the shown numbers from 1. The last two rows lie on either side of
    // the change from a full piece to the remainder.
    for (const Row& r : rows) {
      SCOPED_TRACE(r.row);
      EXPECT_EQ(Cell(grid, 0, r.row), r.number);
      EXPECT_EQ(Cell(grid, 1, r.row), "IF2701");
      EXPECT_EQ(Cell(grid, 2, r.row), "买入");
      EXPECT_EQ(Cell(grid, 3, r.row), r.qty);
      EXPECT_EQ(Cell(grid, 5, r.row), "3,512.20");
      EXPECT_EQ(Cell(grid, 6, r.row), "8001234 张三");
    }
    EXPECT_EQ(Cell(grid, 3, 2000000), "") << "no row past the last";
    grid.GotoRow(1999999);
    Pump();
    // The top row must lie within 20 rows of the end, which shows that scrolling reaches the last
    // row even with this many.
    EXPECT_GT(grid.GetTopRow(), 1999999 - 20) << "scrolled to the end";
    EXPECT_TRUE(platform::test::CaptureWindowToPng(hDlg, ShotPath("basket_confirm_last_rows")));
    ::SendMessage(hDlg, WM_COMMAND, IDCANCEL, 0);
  });
  EXPECT_EQ(UserOrderPackageConFirm(&Frame(), orders), 0);
  EXPECT_TRUE(seen);
}

TEST_F(ConfirmTest, BasketConfirmationRunsHeadlessThroughTheEntryPoint) {
  ORDER_COMMONFRAME f = Frame(ORDERKIND_SELL_OPEN, &future_, 25, 351220);
  const ORDER_COMMONFRAME before = f;
  CPtrArray orders;
  orders.Add(&f);
  bool seen = false;
  WhenModal([&](HWND hDlg) {
    auto* dlg = dynamic_cast<COrderPackageConfirm*>(CWnd::FromHandlePermanent(hDlg));
    ASSERT_NE(dlg, nullptr);
    seen = true;
    COrderPackageGrid& grid = dlg->Grid();
    // 25 lots in pieces of 10 again give 10, 10 and 5. The heading carries the number of pieces,
    // 3, not the number of orders.
    EXPECT_EQ(grid.GetNumberRows(), 3);
    EXPECT_EQ(Cell(grid, 0, -1), "号码(3)");
    EXPECT_EQ(Cell(grid, 6, -1), "账号");
    EXPECT_EQ(Cell(grid, 3, 0), "10");
    EXPECT_EQ(Cell(grid, 3, 1), "10");
    EXPECT_EQ(Cell(grid, 3, 2), "5");
    // The remainder piece repeats the side of the order it was cut from.
    EXPECT_EQ(Cell(grid, 2, 2), "卖出");
    Pump();
    EXPECT_TRUE(platform::test::CaptureWindowToPng(hDlg, ShotPath("basket_confirm")));
    ::SendMessage(hDlg, WM_COMMAND, IDOK, 0);
  });
  EXPECT_EQ(UserOrderPackageConFirm(&Frame(), orders), 1);
  EXPECT_TRUE(seen);
  // Cutting happens only for display: the order itself still holds its 25 lots.
  EXPECT_EQ(std::memcmp(&f, &before, sizeof f), 0);

  WhenModal([](HWND hDlg) { ::SendMessage(hDlg, WM_COMMAND, IDCANCEL, 0); });
  EXPECT_EQ(UserOrderPackageConFirm(&Frame(), orders), 0);
}

// The split-order confirmation opens centred on its owner; without one, or with a hidden one
// (the trade manager's window), on the main window.
TEST_F(ConfirmTest, BasketConfirmationOpensCentredOnItsOwner) {
  // The main window's centre is at 800, 500 and the owner's at 250, 650. They lie far apart, so
  // the dialog's position shows which of them was used.
  Frame().SetWindowPos(nullptr, 300, 200, 1000, 600, SWP_NOZORDER | SWP_SHOWWINDOW);
  CWnd owner;
  ASSERT_TRUE(owner.CreateEx(0, AfxRegisterWndClass(0), "order window", WS_POPUP | WS_CAPTION | WS_VISIBLE,
                             CRect(50, 500, 450, 800), &Frame(), 0));
  CWnd hidden;
  // Created without WS_VISIBLE. Its centre would be 5, 5, so centring on it by mistake would show
  // at once.
  ASSERT_TRUE(hidden.CreateEx(0, AfxRegisterWndClass(0), "manager", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0));
  ORDER_COMMONFRAME f = Frame(ORDERKIND_SELL_OPEN, &future_, 25, 351220);
  CPtrArray orders;
  orders.Add(&f);
  struct Case {
    const char* name;
    // pOwner is what the caller passes and pCentre the window the dialog must be centred on. They
    // differ when the owner is null or hidden.
    CWnd* pOwner;
    CWnd* pCentre;
  } cases[] = {{"owner", &owner, &owner}, {"none", nullptr, &Frame()}, {"hidden owner", &hidden, &Frame()}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CRect dialog;
    // The position is read while the dialog is open, because the window is gone once the entry
    // point returns.
    WhenModal([&](HWND hDlg) {
      ::GetWindowRect(hDlg, &dialog);
      ::SendMessage(hDlg, WM_COMMAND, IDCANCEL, 0);
    });
    UserOrderPackageConFirm(c.pOwner, orders);
    CRect centre;
    c.pCentre->GetWindowRect(&centre);
    // An empty rectangle means the callback did not run, and the comparisons below would then mean
    // nothing.
    ASSERT_FALSE(dialog.IsRectEmpty());
    // One pixel of tolerance, since halving an odd width or height rounds.
    EXPECT_LE(std::abs(dialog.CenterPoint().x - centre.CenterPoint().x), 1) << dialog.left;
    EXPECT_LE(std::abs(dialog.CenterPoint().y - centre.CenterPoint().y), 1) << dialog.top;
  }
  // Both windows are destroyed before their CWnd objects, which are locals, go out of scope.
  owner.DestroyWindow();
  hidden.DestroyWindow();
}

TEST_F(DealpadTest, ConfirmationSwitchOfTheOrderSettings) {
  EXPECT_EQ(OderConFirmMessage(), 1) << "a missing file counts as on";
  // CreateDirectory makes one level at a time, so the parent comes first. It fails on an existing
  // directory, so the test needs a working directory without SysFiles.
  ASSERT_TRUE(::CreateDirectory("SysFiles", nullptr));
  ASSERT_TRUE(::CreateDirectory("SysFiles\\user", nullptr));
  ASSERT_TRUE(::WritePrivateProfileString("Order Info", "EnterWnd", "0", ".\\SysFiles\\user\\OrderSet.ini"));
  // The setting is read again on each call: the answer follows the file from 0 back to 1 with no
  // restart.
  EXPECT_EQ(OderConFirmMessage(), 0);
  ASSERT_TRUE(::WritePrivateProfileString("Order Info", "EnterWnd", "1", ".\\SysFiles\\user\\OrderSet.ini"));
  EXPECT_EQ(OderConFirmMessage(), 1);
  EXPECT_EQ(OderRecvConFirmMessage(), 1);
}

}  // namespace
