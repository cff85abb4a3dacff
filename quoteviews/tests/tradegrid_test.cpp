// The position and unfilled-order grids, their totals tail and the account summary grid.
#include <string>
#include <vector>

#include "basekit/kitdata.h"
#include "qvtest.h"
#include "quoteviews/tradegrid.h"
#include "tablekit/ugparts.h"

namespace qvtest {
namespace {

// Records the grid's click notices.
class CClickSink : public CWnd {
 public:
  std::vector<std::pair<UINT, std::pair<WPARAM, LPARAM>>> got;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_QV_GRID_CLICK || message == WM_QV_GRID_DBLCLICK) got.push_back({message, {wParam, lParam}});
    return CWnd::WindowProc(message, wParam, lParam);
  }
};

class TradeGridTest : public QuoteviewsTest {
 protected:
  void SetUp() override {
    QuoteviewsTest::SetUp();
    LoadStandard();
    ASSERT_TRUE(sink_.CreateEx(0, AfxRegisterWndClass(0), "sink", WS_CHILD | WS_VISIBLE, CRect(0, 0, 600, 400),
                               &Host(), 401));
  }
  void TearDown() override {
    if (grid_.GetSafeHwnd()) grid_.DestroyWindow();
    if (sink_.GetSafeHwnd()) sink_.DestroyWindow();
    QuoteviewsTest::TearDown();
  }
  void Make(int kind, int height = 300) {
    ASSERT_TRUE(grid_.Create(&sink_, CRect(0, 0, 500, height), 402));
    grid_.SetTradeKind(kind);
  }
  static std::string Str(const char* p) { return p != nullptr ? p : ""; }
  std::string Text(int col, LONG row) { return Str(grid_.QuickGetText(col, row)); }
  std::string Tail(int col, LONG row) { return Str(grid_.GetTail()->QuickGetText(col, row)); }

  CClickSink sink_;
  CFuoptTradeGrid grid_;
};

TEST_F(TradeGridTest, FuturesRowsTallyAndTotals) {
  Make(TRADE_KIND_FUTURES);
  EXPECT_EQ(grid_.GetTH_NumberRows(), 2);
  EXPECT_EQ(Text(0, -2), "商品");
  EXPECT_EQ(Text(4, -2), "买入");
  EXPECT_EQ(Text(5, -1), "未成交");
  grid_.AddSymbolRow(Code("cu2702"), 0, TRADE_KIND_FUTURES, 0);
  grid_.AddSymbolRow(Code("cu2703"), 1, TRADE_KIND_FUTURES, 0);
  EXPECT_EQ(Text(0, 1), "cu2703");
  int row = 0, col = 0;
  TRADE_ROW_TALLY* rec = grid_.FindSymbolCell(Code("cu2703"), row, col);
  ASSERT_NE(rec, nullptr);
  EXPECT_EQ(row, 1);
  EXPECT_EQ(col, 1);
  EXPECT_EQ(grid_.FindSymbolCell(Code("IF2701"), row, col), nullptr);
  EXPECT_EQ(row, -1);
  EXPECT_EQ(col, -1);

  // Offset, direction or side, quantity, and the total that moves (-1: none).
  struct Case {
    bool unfilled;
    char a, b;
    int qty, tally;
  } cases[] = {
      {true, '0', '0', 5, TALLY_OPEN_BUY},   {true, '0', '1', 4, TALLY_OPEN_SELL},
      {true, '1', '0', 3, TALLY_CLOSE_BUY},  {true, '3', '1', 2, TALLY_CLOSE_SELL},
      {true, '0', '2', 9, -1},               {false, 0, '2', 7, TALLY_LONG},
      {false, 0, '3', 6, TALLY_SHORT},       {false, 0, '1', 9, -1},
      {false, 0, '4', 9, -1},
  };
  for (const Case& c : cases) {
    int before[TALLY_COUNT];
    for (int t = 0; t < TALLY_COUNT; ++t) before[t] = grid_.GetTotal(TRADE_CLASS_FUTURES, t);
    if (c.unfilled)
      grid_.AddUnfilledTotal(Code("cu2702"), c.a, c.b, c.qty);
    else
      grid_.AddPositionTotal(Code("cu2702"), c.b, c.qty);
    for (int t = 0; t < TALLY_COUNT; ++t)
      EXPECT_EQ(grid_.GetTotal(TRADE_CLASS_FUTURES, t), before[t] + (t == c.tally ? c.qty : 0))
          << c.a << c.b << " tally " << t;
    EXPECT_EQ(grid_.GetTotal(TRADE_CLASS_CALLS, c.tally < 0 ? 0 : c.tally), 0);
  }
  grid_.DrawTotals(1, 0);
  grid_.DrawTotals(0, 0);
  EXPECT_EQ(Tail(0, 0), "合计");
  const char* tail[7] = {"合计", "-6", "-4", "3", "7", "5", "-2"};
  for (int c = 1; c < 7; ++c) EXPECT_EQ(Tail(c, 0), tail[c]) << c;
  grid_.DrawTotals(1, 1);
  EXPECT_EQ(Tail(1, 0), "0");
  EXPECT_EQ(Tail(4, 0), "0");
  EXPECT_EQ(Tail(5, 0), "5");

  // Cells: sells and shorts negative, thousands grouped, 0 empty.
  rec->nTally[TALLY_SHORT] = 1200;
  rec->nTally[TALLY_OPEN_BUY] = 3;
  grid_.WriteTally(rec, TALLY_SHORT, 1, 1);
  grid_.WriteTally(rec, TALLY_OPEN_BUY, 1, 1);
  grid_.WriteTally(rec, TALLY_LONG, 1, 1);
  EXPECT_EQ(Text(1, 1), "-1,200");
  EXPECT_EQ(Text(5, 1), "3");
  EXPECT_EQ(Text(4, 1), "");
  const TIV_AFX_DATA& kit = TIV_AFX_DATA::GetData();
  EXPECT_EQ(grid_.QuickGetTextColor(2, 1), kit.clrTextDown);
  EXPECT_EQ(grid_.QuickGetTextColor(3, 1), kit.clrTextUp);

  CString code;
  EXPECT_EQ(grid_.GetFullCode(3, 1, code), Code("cu2703"));
  EXPECT_EQ(std::string(code), "cu2703");
}

TEST_F(TradeGridTest, ClearValuesKeepsTheOtherColumns) {
  Make(TRADE_KIND_FUTURES);
  grid_.AddSymbolRow(Code("cu2702"), 0, TRADE_KIND_FUTURES, 0);
  int row = 0, col = 0;
  TRADE_ROW_TALLY* rec = grid_.FindSymbolCell(Code("cu2702"), row, col);
  ASSERT_NE(rec, nullptr);
  auto fill = [&] {
    for (int t = 0; t < TALLY_COUNT; ++t) {
      rec->nTally[t] = t + 1;
      grid_.WriteTally(rec, t, 1, 0);
    }
    grid_.AddPositionTotal(Code("cu2702"), '2', 4);
    grid_.AddUnfilledTotal(Code("cu2702"), '0', '0', 5);
  };
  // Which, then the columns that keep their text and the tallies that keep their value.
  struct Case {
    int which;
    std::vector<int> kept;
    std::vector<int> keptTallies;
  } cases[] = {
      {1, {0, 1, 4}, {TALLY_SHORT, TALLY_LONG}},
      {2, {0, 2, 3, 5, 6}, {TALLY_OPEN_SELL, TALLY_CLOSE_BUY, TALLY_OPEN_BUY, TALLY_CLOSE_SELL}},
      {0, {0}, {}},
  };
  for (const Case& c : cases) {
    fill();
    grid_.ClearValues(c.which);
    for (int column = 0; column < 7; ++column) {
      const bool kept = std::find(c.kept.begin(), c.kept.end(), column) != c.kept.end();
      EXPECT_EQ(Text(column, 0).empty(), !kept) << c.which << " column " << column;
    }
    for (int t = 0; t < TALLY_COUNT; ++t) {
      const bool kept = std::find(c.keptTallies.begin(), c.keptTallies.end(), t) != c.keptTallies.end();
      EXPECT_EQ(rec->nTally[t], kept ? t + 1 : 0) << c.which << " tally " << t;
    }
    EXPECT_EQ(grid_.GetTotal(TRADE_CLASS_FUTURES, TALLY_LONG) == 0, c.which != 1) << c.which;
    EXPECT_EQ(grid_.GetTotal(TRADE_CLASS_FUTURES, TALLY_OPEN_BUY) == 0, c.which != 2) << c.which;
    grid_.DrawTotals(1, 1);
    grid_.DrawTotals(0, 1);
  }
  EXPECT_EQ(Text(0, 0), "cu2702");
}

TEST_F(TradeGridTest, OptionPairsFindPutsThroughColumnFour) {
  Make(TRADE_KIND_OPTIONS);
  EXPECT_EQ(grid_.GetTH_NumberRows(), 3);
  EXPECT_EQ(Text(3, -3), "行使价");
  EXPECT_EQ(Text(0, -3), "Call买入");
  EXPECT_EQ(Text(4, -2), "Put卖出");
  grid_.SetNumberRows(2);
  grid_.QuickSetText(3, 0, "70000");
  grid_.AddSymbolRow(Code("cu2702C70000"), 0, TRADE_KIND_OPTIONS, 3);
  grid_.AddSymbolRow(Code("cu2702P70000"), 0, TRADE_KIND_OPTIONS, 3);
  int row = 0, col = 0;
  TRADE_ROW_TALLY* call = grid_.FindSymbolCell(Code("cu2702C70000"), row, col);
  ASSERT_NE(call, nullptr);
  EXPECT_EQ(col, 0);
  TRADE_ROW_TALLY* put = grid_.FindSymbolCell(Code("cu2702P70000"), row, col);
  ASSERT_NE(put, nullptr);
  EXPECT_EQ(row, 0);
  EXPECT_EQ(col, 4);
  EXPECT_EQ(put->pCode, Code("cu2702P70000"));

  // Each tally of a put lands on its row of the pair with its sign.
  const struct {
    int tally, col;
    LONG row;
    const char* text;
  } cells[] = {
      {TALLY_LONG, 4, 0, "1"},       {TALLY_SHORT, 4, 1, "-2"},     {TALLY_OPEN_BUY, 5, 0, "3"},
      {TALLY_OPEN_SELL, 5, 1, "-4"}, {TALLY_CLOSE_SELL, 6, 0, "-5"}, {TALLY_CLOSE_BUY, 6, 1, "6"},
  };
  for (const auto& c : cells) {
    put->nTally[c.tally] = std::abs(std::atoi(c.text));
    grid_.WriteTally(put, c.tally, 4, 0);
    EXPECT_EQ(Text(c.col, c.row), c.text) << c.tally;
    EXPECT_EQ(Text(c.col - 4, c.row), "") << c.tally;
  }
  grid_.AddPositionTotal(Code("cu2702C70000"), '3', 8);
  grid_.AddUnfilledTotal(Code("cu2702P70000"), '1', '1', 9);
  grid_.DrawTotals(1, 0);
  grid_.DrawTotals(0, 0);
  EXPECT_EQ(grid_.GetTotal(TRADE_CLASS_CALLS, TALLY_SHORT), 8);
  EXPECT_EQ(grid_.GetTotal(TRADE_CLASS_PUTS, TALLY_CLOSE_SELL), 9);
  EXPECT_EQ(Tail(3, 0), "合计");
  EXPECT_EQ(Tail(0, 1), "-8");
  EXPECT_EQ(Tail(0, 0), "0");
  EXPECT_EQ(Tail(6, 0), "-9");
  EXPECT_EQ(Tail(6, 1), "0");
  EXPECT_EQ(grid_.GetTail()->GetNumberRows(), 2);

  grid_.ClearValues(1);
  EXPECT_EQ(Text(4, 1), "-2");
  EXPECT_EQ(Text(5, 1), "");
  EXPECT_EQ(Text(3, 0), "70000");
  EXPECT_EQ(put->nTally[TALLY_SHORT], 2);
  EXPECT_EQ(put->nTally[TALLY_OPEN_SELL], 0);
}

TEST_F(TradeGridTest, TailSitsUnderTheRowsAndTheBarStays) {
  Make(TRADE_KIND_FUTURES, 200);
  auto* vs = grid_.m_CUGVScroll;
  struct Case {
    int rows;
    bool enabled;
  } cases[] = {{2, false}, {20, true}, {1, false}};
  for (const Case& c : cases) {
    grid_.SetNumberRows(c.rows);
    grid_.AdjustComponentSizes();
    EXPECT_TRUE(vs->IsWindowVisible()) << c.rows;
    EXPECT_EQ(vs->IsWindowEnabled() != FALSE, c.enabled) << c.rows;
    CRect bar;
    vs->GetWindowRect(&bar);
    EXPECT_EQ(bar.Width(), 16) << c.rows;
    CRect tail;
    grid_.GetTail()->GetWindowRect(&tail);
    grid_.ScreenToClient(&tail);
    EXPECT_EQ(tail.Height(), 24) << c.rows;
    EXPECT_EQ(tail.left, -1) << c.rows;
    if (!c.enabled) {
      EXPECT_EQ(tail.top, 44 + c.rows * 22) << c.rows;
    }
    CRect client;
    grid_.GetClientRect(&client);
    EXPECT_LE(tail.bottom, client.bottom) << c.rows;
  }
  EXPECT_EQ(grid_.GetExtGridHeight(), -22);
}

// Totals of today's lots only say so in their caption, in either layout and after a new one.
TEST_F(TradeGridTest, TodaysTotalsHaveTheirOwnCaption) {
  Make(TRADE_KIND_FUTURES);
  EXPECT_EQ(Tail(0, 0), "合计");
  grid_.SetTodayTotals(TRUE);
  EXPECT_EQ(Tail(0, 0), "今日合计");
  grid_.SetTradeKind(TRADE_KIND_OPTIONS);
  EXPECT_EQ(Tail(3, 0), "今日合计");
  grid_.SetTodayTotals(FALSE);
  EXPECT_EQ(Tail(3, 0), "合计");
}

TEST_F(TradeGridTest, DataRowClicksReachTheParent) {
  Make(TRADE_KIND_OPTIONS);
  grid_.SetNumberRows(4);
  grid_.OnLClicked(5, 3, 1, nullptr, nullptr, 0);
  grid_.OnLClicked(5, 3, 0, nullptr, nullptr, 0);  // button up
  grid_.OnLClicked(5, -1, 1, nullptr, nullptr, 0);  // heading
  grid_.OnDClicked(2, 1, nullptr, nullptr, 0);
  ASSERT_EQ(sink_.got.size(), 2u);
  EXPECT_EQ(sink_.got[0].first, static_cast<UINT>(WM_QV_GRID_CLICK));
  EXPECT_EQ(sink_.got[0].second.first, static_cast<WPARAM>(TRADE_KIND_OPTIONS));
  EXPECT_EQ(sink_.got[0].second.second, MAKELPARAM(5, 3));
  EXPECT_EQ(sink_.got[1].first, static_cast<UINT>(WM_QV_GRID_DBLCLICK));
  EXPECT_EQ(sink_.got[1].second.second, MAKELPARAM(2, 1));
}

TEST_F(TradeGridTest, AccountSummaryLabelsAndReset) {
  CTradingAccGridCtrl acc;
  ASSERT_TRUE(acc.Create(&sink_, CRect(0, 0, 300, 120), 403));
  ASSERT_EQ(acc.GetNumberRows(), 5);
  ASSERT_EQ(acc.GetNumberCols(), 2);
  const char* labels[5] = {"动态权益", "可用资金", "期货/期权市值", "浮动盈亏", "占用保证金"};
  for (LONG r = 0; r < 5; ++r) {
    EXPECT_EQ(std::string(acc.QuickGetText(0, r)), labels[r]);
    acc.QuickSetText(1, r, "1,000");
  }
  EXPECT_EQ(acc.QuickGetTextColor(0, 0), RGB(67, 67, 67));
  acc.ResetGridCell();
  for (LONG r = 0; r < 5; ++r) {
    EXPECT_EQ(std::string(acc.QuickGetText(1, r)), "");
    EXPECT_EQ(std::string(acc.QuickGetText(0, r)), labels[r]);
  }
  acc.DestroyWindow();
}

}  // namespace
}  // namespace qvtest
