// The account books: answers building them, order answers and fills changing them, the
// accessors reading them.
#include <cstring>
#include <string>
#include <vector>

#include "ledgerfixture.h"
#include "symboltable/symboltable.h"

namespace accountbooks_cases {

using namespace ledgertest;
using AccountBooksTest = LedgerTest;

// Owns the two packets that a call of LibApplyNotice hands back and frees them when the test or
// loop pass ends. Both pointers start null, so a row that was never written is freed as null.
// Tests pass it by reference, because a copy would hold the same pointers and free them twice.
struct Applied {
  LIB_MICHEPACKET* miche = nullptr;
  LIB_JANGOPACKET* jango = nullptr;
  BOOL changed = FALSE;
  ~Applied() {
    LibFreePacket(miche);
    LibFreePacket(jango);
  }
};

// Sends one notice straight to the library, past the ledger object. The packets of the previous
// call are freed first because LibApplyNotice writes over both pointers, so a pointer taken from
// a.miche or a.jango is dead after the next Apply. The contract comes by value, which gives the
// library a copy it may write to while the caller's stays as it was.
void Apply(Applied& a, int kind, int tr, RCV_CONTRACT r, const char* tradeId = nullptr) {
  TRADE_NOTIFY_HEADER h = LedgerTest::NoticeHead(kind, tr);
  LibFreePacket(a.miche);
  LibFreePacket(a.jango);
  LibApplyNotice(&h, &r, &a.miche, &a.jango, &a.changed, tradeId);
}

void ApplyFill(Applied& a, const RCV_CONTRACT& r, const char* tradeId = nullptr) {
  Apply(a, orders::kNoticeFill, orders::kTrFillNotice, r, tradeId);
}

TEST_F(AccountBooksTest, FillsOnPositionRows) {
  // One starting book, one fill on it, and the row expected afterwards. Directions and offsets are
  // the exchange interface's characters: '0' buy and '1' sell, then '0' open, '1' close, '3' close
  // today and '4' close yesterday. In the rows, side '2' is long and '3' is short.
  struct Case {
    const char* name;
    std::vector<CThostFtdcInvestorPositionField> rows;
    const char* symbol;
    char direction, offset;
    int qty;
    double price;
    int row;  // the row to look at afterwards
    int count;
    // '0' is a row as it was added or answered, '1' a row that a fill altered, '2' a row whose
    // quantity reached zero.
    char state;
    int yd, position;
    // Cost is price times lots times the contract's multiplier, which is 10 for m2705 and 5 for
    // cu2702 here. Adding 3 lots at 1100 to 20000 gives 20000 + 3 * 1100 * 10 = 53000. A close
    // takes off lots at the average cost and ignores the fill price: 40000 over 4 lots, less one
    // lot, leaves 30000 even though the fill was at 1200.
    double cost;
    // TRUE when the fill opened lots or left part of a row standing; FALSE when the close emptied
    // its row or found none to close.
    BOOL changed;
  } const cases[] = {
      {"a buy opens a new symbol", {}, "m2705", '0', '0', 2, 1000, 0, 1, '0', 0, 2, 20000, TRUE},
      {"a second buy adds to the row", {Position("m2705", '2', 0, 2, 20000)}, "m2705", '0', '0', 3, 1100, 0, 1,
       '1', 0, 5, 53000, TRUE},
      {"a sell opens a short row", {Position("m2705", '2', 0, 2, 20000)}, "m2705", '1', '0', 1, 1000, 1, 2, '0', 0,
       1, 10000, TRUE},
      {"a close to zero", {Position("m2705", '2', 0, 2, 20000)}, "m2705", '1', '1', 2, 1200, 0, 1, '2', 0, 0, 0,
       FALSE},
      {"a partial close keeps the average", {Position("m2705", '2', 0, 4, 40000)}, "m2705", '1', '1', 1, 1200, 0, 1,
       '1', 0, 3, 30000, TRUE},
      {"elsewhere a close leaves the yesterday quantity", {Position("m2705", '2', 3, 3, 30000)}, "m2705", '1', '1',
       1, 1000, 0, 1, '1', 3, 2, 20000, TRUE},
      {"Shanghai: an open passes over a yesterday row", {Position("cu2702", '2', 2, 2, 10000)}, "cu2702", '0', '0',
       1, 1000, 1, 2, '0', 0, 1, 5000, TRUE},
      {"Shanghai: a close lowers the yesterday quantity", {Position("cu2702", '2', 3, 3, 15000)}, "cu2702", '1',
       '1', 2, 1000, 0, 1, '1', 1, 1, 5000, TRUE},
      {"Shanghai: a close of yesterday to zero", {Position("cu2702", '2', 2, 2, 10000)}, "cu2702", '1', '4', 2,
       1000, 0, 1, '2', 0, 0, 0, FALSE},
      {"Shanghai: a close of today takes the today row only",
       {Position("cu2702", '2', 2, 2, 10000), Position("cu2702", '2', 0, 3, 15000)}, "cu2702", '1', '3', 1, 1000, 1,
       2, '1', 0, 2, 10000, TRUE},
      {"a close without a fitting row", {Position("m2705", '3', 0, 2, 20000)}, "m2705", '1', '1', 1, 1000, 0, 1,
       '0', 0, 2, 20000, FALSE},
  };
  for (const Case& c : cases) {
    // The library's tables outlive a loop pass, and the cases share one account and one order
    // number, so each has to start from empty books.
    LibClearAll();
    // An answer with no rows still sets up the account's head. The first case needs that, since
    // its fill must find a head before it can add a row.
    ASSERT_EQ(Feed(orders::kTrQueryPositions, Body(c.rows)), 0) << c.name;
    Applied a;
    ApplyFill(a, Fill("1", "S1", c.symbol, c.direction, c.offset, c.qty, c.price));
    LIB_JANGOPACKET* h = LibFindJangoPacket("9999", "demo01");
    ASSERT_NE(h, nullptr) << c.name;
    // The count has to hold before the row is indexed: with a row missing, pItems[c.row] would
    // read past the book.
    ASSERT_EQ(int{h->nCount}, c.count) << c.name;
    const GWJANGO_ITEM& r = h->pItems[c.row];
    EXPECT_EQ(r.cState, c.state) << c.name;
    EXPECT_EQ(int{r.nYdPosition}, c.yd) << c.name;
    EXPECT_EQ(int{r.nPosition}, c.position) << c.name;
    EXPECT_DOUBLE_EQ(r.dPositionCost, c.cost) << c.name;
    EXPECT_EQ(a.changed, c.changed) << c.name;
    // The position packet comes back for each case, even for the close that fits no row, where the
    // changed mark is FALSE.
    ASSERT_NE(a.jango, nullptr) << c.name;
    EXPECT_STREQ(a.jango->szAccount, "demo01") << c.name;
  }
}

TEST_F(AccountBooksTest, OrderAnswerReplacesTheBookAndTheAccessorsCountWorkingOrders) {
  // This order is working too, so if the next answer were added to the book instead of replacing
  // it, both the row count and the working count would come out one too high.
  ASSERT_EQ(Feed(orders::kTrQueryOrders, Body(std::vector<CThostFtdcOrderField>{Order("1", "S1", "m2705", '3', 2, 2)})), 0);
  const std::vector<CThostFtdcOrderField> answer = {Order("2", "  S2 ", "m2705", '3', 1, 1),
                                                    Order("3", "S3", "m2705", '0', 0, 4),
                                                    Order("4", "S4", "cu2702", '5', 2, 2),
                                                    Order("5", "S5", "cu2702", '1', 1, 3)};
  ASSERT_EQ(Feed(orders::kTrQueryOrders, Body(answer)), 0);
  LIB_MICHEPACKET* h = LibFindMichePacket("9999", "demo01");
  ASSERT_NE(h, nullptr);
  ASSERT_EQ(int{h->nCount}, 4) << "the earlier book is gone, every order of the answer kept";
  // The filled order 3 and the cancelled order 4 carry the same row mark as the working ones, so
  // the count of 2 below has to come from the order status and not from cState.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(h->pItems[i].cState, '0');
  EXPECT_EQ(LibHeadCount(orders::kTrQueryOrders), 1);
  EXPECT_EQ(books::GetTheNumberOfUncontracts("demo01"), 2) << "status '3' and '1'";
  // The index counts working orders only. Order 2 is index 0 and order 5 is index 1, although
  // order 5 sits in row 3 of the book; index 2 is therefore already past the end.
  EXPECT_STREQ(books::GetUncontractInfoByIndex("demo01", 1)->szOrderRef, "5");
  EXPECT_EQ(books::GetUncontractInfoByIndex("demo01", 2), nullptr);
  // -1 means the account has no book at all, whereas a book without working orders gives 0.
  EXPECT_EQ(books::GetTheNumberOfUncontracts("nobody"), -1);
  ASSERT_EQ(Feed(orders::kTrQueryOrders, Body(std::vector<CThostFtdcOrderField>{Order("9", "S9", "m2705", '3', 1, 1)}),
                 "demo02"),
            0);
  EXPECT_EQ(books::CountWorkingOrders(), 3) << "over every account";
  EXPECT_STREQ(books::GetUncontractInfoByOrderNumber("demo01", "s2")->szOrderRef, "2") << "trimmed, any case";
  EXPECT_EQ(books::GetUncontractInfoByOrderNumber("demo01", " "), nullptr);
  EXPECT_TRUE(books::IsExistMicheg("3", "S3", "9999", "demo01"));
  // Reference and order number must belong to the same order: S4 is in the book, but under
  // reference 4.
  EXPECT_FALSE(books::IsExistMicheg("3", "S4", "9999", "demo01"));

  // A body claiming more records than it holds changes nothing.
  std::string torn = Body(answer);
  // The count at the head of the body still says four while the last record is ten bytes short.
  // The earlier book must survive, so the length has to be checked before anything is replaced.
  torn.resize(torn.size() - 10);
  EXPECT_EQ(Feed(orders::kTrQueryOrders, torn), -1);
  EXPECT_EQ(int{LibFindMichePacket("9999", "demo01")->nCount}, 4);
}

TEST_F(AccountBooksTest, PositionAnswerRowsFundsAndLookups) {
  ASSERT_EQ(Feed(orders::kTrQueryPositions, Body(std::vector<CThostFtdcInvestorPositionField>{
                                                Position("m2705", '2', 0, 0, 0), Position("cu2702", '2', 2, 2, 10000),
                                                Position("cu2702", '2', 0, 1, 5000), Position("m2705", '3', 1, 1, 1)})),
            0);
  EXPECT_EQ(LibFindJangoPacket("9999", "demo01")->pItems[0].cState, '2') << "quantity 0";
  // Four rows were answered, but the closed m2705 long row is not counted. The index skips it as
  // well, so index 0 is the cu2702 row with the yesterday quantity of 2.
  EXPECT_EQ(books::GetTheNumberOfBalances("demo01"), 3);
  EXPECT_EQ(int{books::GetBalanceInfoByIndex("demo01", 0)->nYdPosition}, 2);
  EXPECT_EQ(books::GetTheNumberOfBalances("nobody"), -1);
  // By symbol: on a Shanghai-type exchange today mark 0 takes the yesterday row.
  EXPECT_EQ(int{books::GetBalanceInfoByFullCode("demo01", "cu2702", 2, 0)->nYdPosition}, 2);
  // Today mark 1 picks the row without a yesterday quantity, which holds 1 lot. Side 0 still finds
  // the long row; below, side 1 asks for the short row and side 2 for the long one.
  EXPECT_EQ(int{books::GetBalanceInfoByFullCode("demo01", "cu2702", 0, 1)->nPosition}, 1);
  EXPECT_EQ(books::GetBalanceInfoByFullCode("demo01", "m2705", 1, 0)->cSide, '3');
  EXPECT_EQ(books::GetBalanceInfoByFullCode("demo01", "m2705", 2, 0), nullptr) << "the closed long row";
  EXPECT_EQ(books::GetBalanceInfoByFullCode("demo01", "xx9999", 0, 0), nullptr);

  CThostFtdcTradingAccountField funds{};
  // LibStoreDeposit gets no account of its own, so the broker and account inside the record are
  // what lead to the right head.
  std::strcpy(funds.BrokerID, "9999");
  std::strcpy(funds.AccountID, "demo01");
  funds.Available = 123456;
  const std::string fundsBody = Body(std::vector<CThostFtdcTradingAccountField>{funds});
  LibStoreDeposit(books::kTrFunds, reinterpret_cast<const BYTE*>(fundsBody.data()));
  LIB_JANGOPACKET* h = LibFindJangoPacket("9999", "demo01");
  ASSERT_TRUE(h->pDeposit != nullptr);
  EXPECT_EQ(int{h->nDepositMark}, books::kTrFunds);
  EXPECT_DOUBLE_EQ(h->pDeposit->Available, 123456);
  ASSERT_EQ(Feed(orders::kTrQueryPositions, Body(std::vector<CThostFtdcInvestorPositionField>{})), 0);
  EXPECT_TRUE(LibFindJangoPacket("9999", "demo01")->pDeposit == nullptr) << "a new answer drops the funds";
  EXPECT_EQ(LibGetPacket("9999", "demo01", orders::kTrQueryPositions), nullptr) << "no rows";
  // The head stays after an empty answer, so an account known to have no positions can be told
  // from one that was never answered, though LibGetPacket returns null here.
  EXPECT_TRUE(LibHasAccount(orders::kTrQueryPositions, "9999", "demo01"));
}

TEST_F(AccountBooksTest, FillsOnUnfilledOrdersAndAnOversizeFill) {
  ASSERT_EQ(Feed(orders::kTrQueryOrders, Body(std::vector<CThostFtdcOrderField>{Order("1", "S1", "m2705", '3', 5, 5),
                                                                                Order("2", "S2", "m2705", '3', 2, 2),
                                                                                Order("3", "S3", "m2705", '3', 2, 2)})),
            0);
  // The fills below change the position book as well as the orders, so the account needs a
  // position head, even an empty one.
  ASSERT_EQ(Feed(orders::kTrQueryPositions, Body(std::vector<CThostFtdcInvestorPositionField>{})), 0);
  Applied a;
  ApplyFill(a, Fill("1", "S1", "m2705", '0', '0', 2, 1000));
  const GWMICHE_ITEM* r = &LibFindMichePacket("9999", "demo01")->pItems[0];
  EXPECT_EQ(r->cState, '1');
  // 5 lots remained and 2 were filled, which leaves 3; nLastChange holds the lots of this fill
  // alone.
  EXPECT_EQ(int{r->nRemain}, 3);
  EXPECT_EQ(int{r->nFilled}, 2);
  EXPECT_EQ(int{r->nLastChange}, 2);
  ASSERT_NE(a.miche, nullptr);
  EXPECT_EQ(int{a.miche->pItems[0].nRemain}, 3);

  ApplyFill(a, Fill("2", "S2", "m2705", '0', '0', 2, 1000));
  r = &LibFindMichePacket("9999", "demo01")->pItems[1];
  EXPECT_EQ(r->cState, '2');
  // Filling the last lots alters the exchange's order status as well as the row mark; '0' is its
  // value for fully traded.
  EXPECT_EQ(r->cOrderStatus, '0');
  EXPECT_EQ(int{r->nRemain}, 0);
  EXPECT_EQ(int{r->nFilled}, 2);

  // Larger than what remains: the order ends, the position still takes the lots, and the
  // positions-changed mark asks for a refresh.
  ApplyFill(a, Fill("3", "S3", "m2705", '0', '0', 3, 1000));
  r = &LibFindMichePacket("9999", "demo01")->pItems[2];
  EXPECT_EQ(r->cState, '2');
  // 3 lots against 2 remaining stops at 0 and does not go to -1.
  EXPECT_EQ(int{r->nRemain}, 0);
  const LIB_JANGOPACKET* h = LibFindJangoPacket("9999", "demo01");
  ASSERT_EQ(int{h->nCount}, 1);
  EXPECT_EQ(int{h->pItems[0].nPosition}, 2 + 2 + 3);
  EXPECT_TRUE(a.changed);
}

TEST_F(AccountBooksTest, OrderAnswersAddCancelAndRefuse) {
  // Builds the empty order book that the answers below add to. Without it they would be dropped,
  // as the one for account "nobody" is.
  ASSERT_EQ(Feed(orders::kTrQueryOrders, Body(std::vector<CThostFtdcOrderField>{})), 0);
  Applied a;
  Apply(a, orders::kNoticeOrderAnswer, orders::kTrNewOrder, OrderAnswer("7", "S7", "m2705", "01", 3));
  ASSERT_NE(a.miche, nullptr);
  EXPECT_EQ(a.miche->pItems[0].cState, '0');
  Apply(a, orders::kNoticeOrderAnswer, orders::kTrNewOrder, OrderAnswer("8", "S8", "m2705", "01", 1));
  ASSERT_EQ(int{LibFindMichePacket("9999", "demo01")->nCount}, 2);
  EXPECT_EQ(books::GetTheNumberOfUncontracts("demo01"), 2);

  Apply(a, orders::kNoticeOrderAnswer, orders::kTrOrderAction, OrderAnswer("7", "S7", "m2705", "13", 3));
  ASSERT_NE(a.miche, nullptr);
  EXPECT_EQ(a.miche->pItems[0].cState, '2');
  EXPECT_EQ(int{a.miche->pItems[0].nLastChange}, 3);
  // A refusal arrives under the same code as a new order, so it is the "14" in the contract, and
  // not the transaction, that ends order 8.
  Apply(a, orders::kNoticeOrderAnswer, orders::kTrNewOrder, OrderAnswer("8", "S8", "m2705", "14", 1));
  ASSERT_NE(a.miche, nullptr) << "a refusal takes the order off like a cancel";
  EXPECT_EQ(LibFindMichePacket("9999", "demo01")->pItems[1].cState, '2');
  EXPECT_EQ(books::GetTheNumberOfUncontracts("demo01"), 0);

  Apply(a, orders::kNoticeOrderAnswer, orders::kTrNewOrder, OrderAnswer("9", "S9", "m2705", "01", 1, "nobody"));
  EXPECT_EQ(a.miche, nullptr) << "no head for the account";
  Apply(a, orders::kNoticeOrderAnswer, orders::kTrOrderAction, OrderAnswer("99", "S99", "m2705", "13", 1));
  EXPECT_EQ(a.miche, nullptr) << "an order not in the book";
}

TEST_F(AccountBooksTest, TablesGrowPastAHundredAccounts) {
  // Each account gets its own quantity, i + 1, so acct149 must hold 150 and acct0 must hold 1. A
  // table that lost or mixed up entries while growing would show in these figures.
  for (int i = 0; i < 150; ++i) {
    const std::string account = "acct" + std::to_string(i);
    ASSERT_EQ(Feed(orders::kTrQueryPositions,
                   Body(std::vector<CThostFtdcInvestorPositionField>{Position("m2705", '2', 0, i + 1, 1, 0, account.c_str())}),
                   account.c_str()),
              0);
  }
  EXPECT_EQ(LibHeadCount(orders::kTrQueryPositions), 150);
  EXPECT_EQ(int{books::GetBalanceInfoByIndex("acct149", 0)->nPosition}, 150);
  EXPECT_EQ(int{books::GetBalanceInfoByIndex("acct0", 0)->nPosition}, 1);
  // A rebuilt book takes a slot again instead of adding one.
  ASSERT_EQ(Feed(orders::kTrQueryPositions, Body(std::vector<CThostFtdcInvestorPositionField>{}), "acct5"), 0);
  EXPECT_EQ(LibHeadCount(orders::kTrQueryPositions), 150);
}

TEST_F(AccountBooksTest, AFillDeliveredTwiceCountsOnce) {
  ASSERT_EQ(Feed(orders::kTrQueryPositions, Body(std::vector<CThostFtdcInvestorPositionField>{})), 0);
  Applied a;
  const RCV_CONTRACT buy = Fill("1", "S1", "m2705", '0', '0', 2, 1000);
  ApplyFill(a, buy, "T100");
  ApplyFill(a, buy, "T100");
  EXPECT_EQ(a.jango, nullptr) << "the repeat hands back nothing";
  EXPECT_EQ(int{LibFindJangoPacket("9999", "demo01")->pItems[0].nPosition}, 2);
  RCV_CONTRACT sell = Fill("2", "S2", "m2705", '1', '0', 1, 1000);
  ApplyFill(a, sell, "T100");  // the same trade ID in the other direction is another fill
  EXPECT_EQ(int{LibFindJangoPacket("9999", "demo01")->nCount}, 2);
  // The contract is identical to the first buy and only the trade ID differs, so it counts as a
  // new fill: 2 + 2 = 4.
  ApplyFill(a, buy, "T101");
  EXPECT_EQ(int{LibFindJangoPacket("9999", "demo01")->pItems[0].nPosition}, 4);
}

TEST_F(AccountBooksTest, OneAccountNumberAtTwoBrokers) {
  ASSERT_EQ(Feed(orders::kTrQueryPositions, Body(std::vector<CThostFtdcInvestorPositionField>{Position("m2705", '2', 0, 1, 10000)}),
                 "demo01", "1111"),
            0);
  ASSERT_EQ(Feed(orders::kTrQueryPositions, Body(std::vector<CThostFtdcInvestorPositionField>{Position("m2705", '2', 0, 5, 50000)}),
                 "demo01", "2222"),
            0);
  EXPECT_EQ(LibHeadCount(orders::kTrQueryPositions), 2);
  Applied a;
  // Only the broker tells the two books apart. The 2 lots go to broker 2222, 5 + 2 = 7, and the
  // single lot at 1111 stays.
  ApplyFill(a, Fill("1", "S1", "m2705", '0', '0', 2, 1000, "demo01", "2222"));
  EXPECT_EQ(int{LibFindJangoPacket("1111", "demo01")->pItems[0].nPosition}, 1);
  EXPECT_EQ(int{LibFindJangoPacket("2222", "demo01")->pItems[0].nPosition}, 7);
  ASSERT_NE(a.jango, nullptr);
  EXPECT_STREQ(a.jango->szBrokerID, "2222");
}

TEST_F(AccountBooksTest, YesterdayPositionEndsWithItsClose) {
  // The checks below name an account but no broker, so the main window's entry supplies it. It is
  // padded with spaces here and must still match the book's "9999".
  main_->brokers["demo01"] = "9999      ";
  ASSERT_EQ(Feed(orders::kTrQueryPositions,
                 Body(std::vector<CThostFtdcInvestorPositionField>{Position("cu2702", '2', 2, 2, 10000),
                                                                    Position("cu2702", '3', 1, 1, 5000)})),
            0);
  CODE_TABLE* cu = CCodeTableMan::GetCodeRecord("cu2702", 1);
  // The key joins a mark and an account with a bar. Mark 4 finds long yesterday lots, 6 finds
  // short ones, and 5 finds neither of these rows.
  EXPECT_TRUE(books::IsExistYdPosition(cu, "4|demo01"));
  EXPECT_TRUE(books::IsExistYdPosition(cu, "6|demo01"));
  EXPECT_FALSE(books::IsExistYdPosition(cu, "5|demo01"));
  EXPECT_FALSE(books::IsExistYdPosition(cu, "4|other"));
  Applied a;
  ApplyFill(a, Fill("1", "S1", "cu2702", '1', '1', 2, 1000));
  EXPECT_FALSE(books::IsExistYdPosition(cu, "4|demo01")) << "the close took the yesterday lots";
  EXPECT_TRUE(books::IsExistYdPosition(cu, "6|demo01"));
}

TEST_F(AccountBooksTest, RefreshOverwritesTheChangedRowsOnly) {
  ASSERT_EQ(Feed(orders::kTrQueryPositions,
                 Body(std::vector<CThostFtdcInvestorPositionField>{Position("m2705", '2', 0, 2, 20000),
                                                                    Position("cu2702", '2', 0, 1, 5000)})),
            0);
  Applied a;
  ApplyFill(a, Fill("1", "S1", "m2705", '0', '0', 1, 1000));
  ASSERT_EQ(LibFindJangoPacket("9999", "demo01")->pItems[0].cChanged, '1');
  // The rows come in another order than in the book, with M2705 in capitals, so a row has to be
  // matched by symbol and side, not by place or exact case. The cu2702 figures of 9 are
  // deliberately different, to show whether an unchanged row gets overwritten.
  std::vector<CThostFtdcInvestorPositionField> server = {Position("cu2702", '2', 0, 9, 9), Position("M2705", '2', 0, 3, 31000),
                                                         Position("a2705", '3', 0, 1, 1)};
  server[1].UseMargin = 3100;
  const std::string body = Body(server);
  TRADE_NOTIFY_HEADER h = AnswerHead(orders::kTrQueryPositions, 0, 0, static_cast<int>(body.size()), "GAWON_REFRESH");
  ASSERT_EQ(LibRcvQueryData(&h, reinterpret_cast<const BYTE*>(body.data()), TRUE), 0);
  const LIB_JANGOPACKET* p = LibFindJangoPacket("9999", "demo01");
  EXPECT_EQ(int{p->pItems[0].nPosition}, 3);
  // The fill had brought the local cost to 20000 + 1 * 1000 * 10 = 30000, so 31000 can only come
  // from the refresh.
  EXPECT_DOUBLE_EQ(p->pItems[0].dPositionCost, 31000);
  EXPECT_DOUBLE_EQ(p->pItems[0].dUseMargin, 3100);
  EXPECT_EQ(p->pItems[0].cChanged, '1') << "the mark stays for the notice";
  EXPECT_EQ(int{p->pItems[1].nPosition}, 1) << "an unchanged row keeps its figures";
}

}  // namespace accountbooks_cases
