// The local ledger: merged queries, answers relayed or composed from the books, funds
// queries, time-outs, refreshes and windows leaving.
#include <cstring>
#include <string>
#include <vector>

#include "basekit/screenmsg.h"
#include "basekit/window_messages.h"
#include "ledgerfixture.h"
#include "symboltable/symboltable.h"

namespace ledger_cases {

using namespace ledgertest;
using LedgerQueryTest = LedgerTest;

// Compared byte for byte with the notice, so this and the next text must equal the ledger's own.
// The first goes to a window that joins a running query, the second to one whose query got no
// answer in time.
const std::string kQuerying = "查询中...";
const std::string kNoData = "无查询内容.";

// Body is a template and can't deduce its record type from a braced list. Fixing the type here
// lets a test write Positions({}) for an answer with a count of zero.
std::string Positions(std::vector<CThostFtdcInvestorPositionField> rows) { return LedgerTest::Body(rows); }

// Follows one query through its whole life: sent for the first window, joined by the second,
// answered once for both, then followed by a funds query. Query returns true only when something
// went out to the server.
TEST_F(LedgerQueryTest, TheQueryGoesOutOnceForTwoWindowsAndBothGetTheAnswer) {
  CNoticeWnd a, b;
  EXPECT_TRUE(Query(a, orders::kTrQueryPositions, 0, "demo01", "9999", "KEY-A"));
  ASSERT_EQ(main_->sent.size(), 1u);
  const auto& q = main_->sent[0];
  EXPECT_EQ(q.wParam, ledger::kSendDirect);
  EXPECT_EQ(int{q.req.nReqWnd}, ledger::kFirstSeq) << "the query number travels in the window field";
  EXPECT_EQ(int{q.req.nTrCode}, orders::kTrQueryPositions);
  EXPECT_EQ(int{q.req.nValue3}, -1);
  EXPECT_EQ(std::string(q.req.szReqTag, 5), "KEY-A");
  EXPECT_STREQ(q.req.szBrokerID, "9999");
  EXPECT_STREQ(q.req.szUserID, "demo01");
  ASSERT_EQ(q.body.size(), sizeof(CThostFtdcQryInvestorPositionField));
  EXPECT_STREQ(reinterpret_cast<const CThostFtdcQryInvestorPositionField*>(q.body.data())->InvestorID, "demo01");

  // Account and TR code match a query still under way, so the ledger only adds the window to it.
  // Window a, asking again, is told the same but is not listed twice: it gets a single answer
  // below.
  EXPECT_FALSE(Query(b, orders::kTrQueryPositions, 0, "demo01", "9999", "KEY-B"));
  EXPECT_FALSE(Query(a, orders::kTrQueryPositions, 0, "demo01", "9999", "KEY-A")) << "a window repeating itself";
  EXPECT_EQ(main_->sent.size(), 1u);
  EXPECT_TRUE(b.notices.empty()) << "the querying notice is posted";
  Pump();
  ASSERT_EQ(b.notices.size(), 1u);
  EXPECT_EQ(b.notices[0].data, kQuerying);
  EXPECT_EQ(int{b.notices[0].head.nResult}, -1);
  EXPECT_EQ(int{b.notices[0].head.nReqWnd}, b.Handle());
  // The sequence field tells the two sources apart: 1 marks a notice the ledger composed itself,
  // -1 an answer passed on from the server.
  EXPECT_EQ(int{b.notices[0].head.nOrderSeqNo}, 1);
  ASSERT_EQ(a.notices.size(), 1u);
  EXPECT_EQ(a.notices[0].data, kQuerying);

  Answer(Positions({Position("m2705", '2', 0, 2, 20000, 1010)}));
  for (CNoticeWnd* w : {&a, &b}) {
    ASSERT_EQ(w->notices.size(), 2u);
    const auto& n = w->notices[1];
    EXPECT_EQ(int{n.head.nResult}, 0);
    EXPECT_EQ(int{n.head.nOrderSeqNo}, -1) << "relayed";
    EXPECT_EQ(int{n.head.nReqWnd}, w->Handle());
    // Window b asked with KEY-B and still sees KEY-A, since only the first request travelled. The
    // window field is the part of the head that is set for each receiver.
    EXPECT_EQ(std::string(n.head.szReqTag, 5), "KEY-A") << "the key of the answer";
    EXPECT_EQ(n.data.size(), 4 + sizeof(CThostFtdcInvestorPositionField));
  }
  EXPECT_EQ(books::GetTheNumberOfBalances("demo01"), 1);
  double price = 0;
  // The price came with the position row itself, whose last argument is 1010; no quote was needed.
  EXPECT_TRUE(ledger_->GetCurrentPrice("m2705", price));
  EXPECT_DOUBLE_EQ(price, 1010);
  ASSERT_EQ(main_->sent.size(), 2u) << "a funds query follows the positions answer";
  EXPECT_EQ(int{main_->sent[1].req.nTrCode}, books::kTrFunds);
  EXPECT_EQ(main_->sent[1].wParam, 0u);
  // Unlike a screen's query, this one carries the ledger's window handle and not a query number,
  // so its answer comes back to the ledger itself.
  EXPECT_EQ(int{main_->sent[1].req.nReqWnd}, gateway::HandleToInt(ledger_->GetSafeHwnd()));
  EXPECT_EQ(main_->sent[1].body.size(), sizeof(CThostFtdcQryTradingAccountField));
}

TEST_F(LedgerQueryTest, WhereTheBooksAnswer) {
  CNoticeWnd a, b;
  // Every kind of query is answered once first, so the cases below start with books and items in
  // place and nothing waiting.
  for (int tr : {orders::kTrQueryPositions, orders::kTrQueryOrders, orders::kTrQueryFills, orders::kTrQueryExercises}) {
    Query(a, tr, 0);
    Answer(tr == orders::kTrQueryOrders ? Body(std::vector<CThostFtdcOrderField>{Order("1", "S1", "m2705", '0', 0, 2)})
                                        : Positions({}));
  }
  struct Case {
    const char* name;
    int tr;
    WPARAM wParam;
    bool server;
  } const cases[] = {
      {"positions from the books", orders::kTrQueryPositions, ledger::kAnswerFromBooks, false},
      {"unfilled orders from the books", orders::kTrQueryOrders, ledger::kAnswerFromBooks, false},
      {"fills always from the server", orders::kTrQueryFills, ledger::kAnswerFromBooks, true},
      {"exercise orders always from the server", orders::kTrQueryExercises, ledger::kAnswerFromBooks, true},
      {"another wParam goes to the server", orders::kTrQueryPositions, 0, true},
  };
  for (const Case& c : cases) {
    const size_t sent = main_->sent.size();
    b.notices.clear();
    Query(b, c.tr, c.wParam);
    Pump();
    // A larger count is not enough, because the ledger also sends queries of its own, such as the
    // one for funds. The last query must have the TR code of the case as well.
    const bool toServer = main_->sent.size() > sent && main_->sent.back().req.nTrCode == c.tr;
    EXPECT_EQ(toServer, c.server) << c.name;
    if (toServer) {
      // Answered at once, so that a later case with the same TR code does not join this query in
      // place of sending its own.
      Answer(c.tr == orders::kTrQueryOrders ? Body(std::vector<CThostFtdcOrderField>{}) : Positions({}));
      continue;
    }
    ASSERT_EQ(b.notices.size(), 1u) << c.name;
    EXPECT_EQ(int{b.notices[0].head.nOrderSeqNo}, 1) << c.name << ": composed";
  }
  // The unfilled book answers with the order the server reported filled (no live-row filter
  // beyond the row state).
  b.notices.clear();
  // No case above sent an orders query to the server, so the book still holds the one order from
  // the first loop.
  Query(b, orders::kTrQueryOrders, ledger::kAnswerFromBooks);
  Pump();
  ASSERT_EQ(b.notices.size(), 1u);
  EXPECT_EQ(int{b.notices[0].head.nResult}, 0);
  ASSERT_EQ(b.notices[0].data.size(), 4 + sizeof(CThostFtdcOrderField));
  CThostFtdcOrderField o;  // copied out: the record follows the count unaligned
  std::memcpy(&o, b.notices[0].data.data() + 4, sizeof o);
  EXPECT_STREQ(o.OrderRef, "1");
  EXPECT_EQ(o.OrderStatus, '0');
  // An empty positions book answers without data and with -1.
  b.notices.clear();
  Query(b, orders::kTrQueryPositions, ledger::kAnswerFromBooks);
  Pump();
  ASSERT_EQ(b.notices.size(), 1u);
  // The -1 stands for no data here, the same result as in the querying notice, so a window has to
  // look at the length or the text as well.
  EXPECT_EQ(int{b.notices[0].head.nResult}, -1);
  EXPECT_EQ(int{b.notices[0].head.nDataLen}, 0);
}

TEST_F(LedgerQueryTest, BookAnswersCarryTheCurrentPrices) {
  CNoticeWnd a, b;
  Query(a, orders::kTrQueryPositions, 0);
  // The second row has no quantity. It stays out of the book answer, which therefore holds one
  // record and not two, and it gives no current price.
  Answer(Positions({Position("m2705", '2', 0, 2, 20000, 1010), Position("cu2702", '3', 0, 0, 0, 999)}));
  Query(b, orders::kTrQueryPositions, ledger::kAnswerFromBooks);
  Pump();
  ASSERT_EQ(b.notices.size(), 1u);
  ASSERT_EQ(b.notices[0].data.size(), 4 + sizeof(CThostFtdcInvestorPositionField)) << "the closed row is left out";
  CThostFtdcInvestorPositionField p;  // copied out: the record follows the count unaligned
  std::memcpy(&p, b.notices[0].data.data() + 4, sizeof p);
  EXPECT_DOUBLE_EQ(p.SettlementPrice, 1010);
  EXPECT_EQ(p.Position, 2);
  EXPECT_STREQ(p.BrokerID, "9999");
  double price = 0;
  EXPECT_FALSE(ledger_->GetCurrentPrice("cu2702", price)) << "no price for a row without quantity";

  // A window that refuses the book answer (result 0) also leaves the server waiters.
  b.reply = 0;
  b.notices.clear();
  Query(b, orders::kTrQueryPositions, ledger::kAnswerFromBooks);
  Pump();
  EXPECT_EQ(b.notices.size(), 1u);
  EXPECT_EQ(ledger_->Items()[0]->serverWaiters.size(), 1u);
}

// Every notice the ledger composes (querying, relayed answer, book answer, time-out) names
// its query's TR code in the TR code field as well as in the notice kind, never blanks.
TEST_F(LedgerQueryTest, ComposedNoticesNameTheirTrCode) {
  CNoticeWnd a, b;
  // The order of the steps fixes the indexes in the table. The first query gives a no notice; b
  // joins it and gets its querying notice at 0, the relayed answer at 1 and the book answer at 2.
  // The orders query is then left unanswered until it times out.
  Query(a, orders::kTrQueryPositions, 0);
  Query(b, orders::kTrQueryPositions, 0);
  Pump();
  Answer(Positions({Position("m2705", '2', 0, 2, 20000, 1010)}));
  Query(b, orders::kTrQueryPositions, ledger::kAnswerFromBooks);
  Pump();
  Query(a, orders::kTrQueryOrders, 0);
  Advance(22000);
  Advance(2000);
  struct Case {
    const char* what;
    const CNoticeWnd& w;
    // Worked out after all the steps, so for window a it points to its newest notice, the one from
    // the time-out.
    size_t index;
    int tr;
    int seq;
  } const cases[] = {
      {"querying", b, 0, orders::kTrQueryPositions, 1},
      {"relayed", b, 1, orders::kTrQueryPositions, -1},
      {"from the books", b, 2, orders::kTrQueryPositions, 1},
      {"timed out", a, a.notices.size() - 1, orders::kTrQueryOrders, 1},
  };
  for (const Case& c : cases) {
    ASSERT_LT(c.index, c.w.notices.size()) << c.what;
    const TRADE_NOTIFY_HEADER& h = c.w.notices[c.index].head;
    EXPECT_EQ(int{h.nNoticeKind}, c.tr) << c.what;
    EXPECT_EQ(int{h.nTrCode}, c.tr) << c.what;
    EXPECT_EQ(int{h.nOrderSeqNo}, c.seq) << c.what;
  }
  EXPECT_EQ(a.notices.back().data, kNoData);
}

// The steps reach 18, 20 and 22 seconds. Nothing may come at 18, and by 22 exactly one notice must
// have come.
TEST_F(LedgerQueryTest, TimeOutAfterTwentySecondsAndALateAnswerIsDropped) {
  CNoticeWnd a;
  Query(a, orders::kTrQueryOrders, 0);
  Advance(18000);
  EXPECT_TRUE(a.notices.empty());
  Advance(2000);
  Advance(2000);
  ASSERT_EQ(a.notices.size(), 1u);
  EXPECT_EQ(a.notices[0].data, kNoData);
  EXPECT_EQ(int{a.notices[0].head.nResult}, -1);
  // The item stays in the list but gives up its query number. The late answer still carries the
  // old number, finds no item to match and reaches neither the window nor the books.
  EXPECT_EQ(ledger_->Items()[0]->nSeq, -1);
  Answer(Body(std::vector<CThostFtdcOrderField>{Order("1", "S1", "m2705", '3', 1, 1)}));
  EXPECT_EQ(a.notices.size(), 1u);
  EXPECT_FALSE(LibHasAccount(orders::kTrQueryOrders, "9999", "demo01"));
}

TEST_F(LedgerQueryTest, AnErrorAnswerKeepsTheBookAndReachesTheWindows) {
  CNoticeWnd a;
  Query(a, orders::kTrQueryPositions, 0);
  Answer(Positions({Position("m2705", '2', 0, 2, 20000)}));
  Query(a, orders::kTrQueryPositions, 0);
  const std::string error = "查询过于频繁";
  // The result is not zero, so the body is taken as a text and passed on as it is. The row from
  // the first answer survives, and the item stops waiting, so the next query can go out.
  Answer(error, 90);
  ASSERT_EQ(a.notices.size(), 2u);
  EXPECT_EQ(int{a.notices[1].head.nResult}, 90);
  EXPECT_EQ(a.notices[1].data, error);
  EXPECT_EQ(books::GetTheNumberOfBalances("demo01"), 1) << "the book as it was";
  EXPECT_FALSE(ledger_->Items()[0]->bWaiting);
  // The exchange API's answer without records is an empty book, kept for later orders.
  Query(a, orders::kTrQueryPositions, 0);
  // This result also counts as an error for the window, but its effect on the book differs: after
  // 90 the one row was kept, after 10001 there are none.
  Answer("No data", 10001);
  EXPECT_EQ(int{a.notices.back().head.nResult}, 10001);
  EXPECT_EQ(books::GetTheNumberOfBalances("demo01"), 0);
  EXPECT_NE(LibFindJangoPacket("9999", "demo01"), nullptr) << "the account's book, empty";

  // A fills item is removed after an error; the next fills query is a new item.
  Query(a, orders::kTrQueryFills, 0);
  Answer("x", 90);
  // Only the positions item is left, so the fills query after it has nothing to join and goes to
  // the server.
  EXPECT_EQ(ledger_->Items().size(), 1u);
  EXPECT_TRUE(Query(a, orders::kTrQueryFills, 0));
}

TEST_F(LedgerQueryTest, FillsItemsForgetTheirWindowsAfterEachAnswer) {
  CNoticeWnd a, b;
  Query(a, orders::kTrQueryFills, 0);
  Answer(Body(std::vector<CThostFtdcTradeField>{CThostFtdcTradeField{}}));
  ASSERT_EQ(a.notices.size(), 1u);
  EXPECT_EQ(a.notices[0].data.size(), 4 + sizeof(CThostFtdcTradeField));
  // A positions item keeps its windows after an answer so that later changes reach them. A fills
  // item lets them go, which is why the second answer reaches b alone.
  EXPECT_TRUE(ledger_->Items()[0]->serverWaiters.empty());
  const size_t sent = main_->sent.size();
  Query(b, orders::kTrQueryFills, ledger::kAnswerFromBooks);
  // The request for a book answer makes no difference for fills: there is one more query on its
  // way.
  EXPECT_EQ(main_->sent.size(), sent + 1);
  Answer(Body(std::vector<CThostFtdcTradeField>{}));
  EXPECT_EQ(a.notices.size(), 1u) << "the first window no longer waits";
  EXPECT_EQ(b.notices.size(), 1u);
}

TEST_F(LedgerQueryTest, RefreshAccountInfoOncePerThreeSecondsAndNotWhileWaiting) {
  CNoticeWnd a;
  Query(a, orders::kTrQueryOrders, 0);
  Query(a, orders::kTrQueryPositions, 0, "other");
  // Two queries so far, both unanswered. The count falls to 1 with the pop below and is back at 2
  // after the first refresh, which is why that check compares with the same number.
  const size_t sent = main_->sent.size();
  ledger_->RefreshAccountInfo(0, nullptr, "demo01");
  EXPECT_EQ(main_->sent.size(), sent) << "waiting";
  main_->sent.pop_back();  // answer the orders query, not the other account's
  Answer(Body(std::vector<CThostFtdcOrderField>{}));
  ledger_->RefreshAccountInfo(0, nullptr, "demo01");
  ASSERT_EQ(main_->sent.size(), sent);
  EXPECT_EQ(int{main_->sent.back().req.nTrCode}, orders::kTrQueryOrders);
  EXPECT_EQ(std::string(main_->sent.back().req.szReqTag, 20), std::string(20, ' ')) << "a blank key";
  Answer(Body(std::vector<CThostFtdcOrderField>{}));
  // The clock is moved without pumping messages, so the ledger's timers don't run and can't add
  // queries to the count. Two seconds after the refresh a new one is still refused; at three it
  // goes out.
  clock_->AdvanceMs(2000);
  ledger_->RefreshAccountInfo(0, nullptr, "demo01");
  EXPECT_EQ(main_->sent.size(), sent);
  clock_->AdvanceMs(1000);
  ledger_->RefreshAccountInfo(0, nullptr, "demo01");
  EXPECT_EQ(main_->sent.size(), sent + 1);
  Answer(Body(std::vector<CThostFtdcOrderField>{}));
  ledger_->ResetTivSpotRefreshAcountInfo();
  ledger_->RefreshAccountInfo(0, nullptr, "demo01");
  EXPECT_EQ(main_->sent.size(), sent + 2) << "the re-query times cleared";
}

// Funds answers are matched by TR code and not by query number. Window b waits for another account
// and is told all the same, while c, with an orders query, is not.
TEST_F(LedgerQueryTest, TheFundsAnswerReachesEveryPositionsWindow) {
  CNoticeWnd a, b, c;
  Query(a, orders::kTrQueryPositions, 0);
  Answer(Positions({}));
  Query(b, orders::kTrQueryPositions, 0, "other");
  Query(c, orders::kTrQueryOrders, 0);
  // The balance is stored in the account's book, so that book must exist before the funds arrive;
  // the empty positions answer above made it.
  ASSERT_TRUE(LibFindJangoPacket("9999", "demo01") != nullptr);
  CThostFtdcTradingAccountField funds{};
  std::strcpy(funds.BrokerID, "9999");
  std::strcpy(funds.AccountID, "demo01");
  funds.Balance = 777;
  std::string body = Body(std::vector<CThostFtdcTradingAccountField>{funds});
  TRADE_NOTIFY_HEADER h = AnswerHead(books::kTrFunds, gateway::HandleToInt(ledger_->GetSafeHwnd()), 0,
                                     static_cast<int>(body.size()), "");
  EXPECT_EQ(ledger_->SendMessage(WM_TIV_NOTIFY_TRADE, reinterpret_cast<WPARAM>(&h), reinterpret_cast<LPARAM>(&body[0])), 0);
  EXPECT_DOUBLE_EQ(LibFindJangoPacket("9999", "demo01")->pDeposit->Balance, 777);
  EXPECT_EQ(int{a.notices.back().head.nNoticeKind}, books::kTrFunds);
  EXPECT_EQ(int{b.notices.back().head.nNoticeKind}, books::kTrFunds) << "every positions item";
  for (const auto& n : c.notices) EXPECT_NE(int{n.head.nNoticeKind}, books::kTrFunds);

  // With an error the message returns 1 in place of 0, and no window hears of it.
  h.nResult = 5;
  const size_t seen = a.notices.size();
  EXPECT_EQ(ledger_->SendMessage(WM_TIV_NOTIFY_TRADE, reinterpret_cast<WPARAM>(&h), reinterpret_cast<LPARAM>(&body[0])), 1);
  EXPECT_EQ(a.notices.size(), seen);
}

TEST_F(LedgerQueryTest, Request10001TakesAWindowOffAnItem) {
  CNoticeWnd a, b;
  Query(a, orders::kTrQueryPositions, 0);
  Query(b, orders::kTrQueryPositions, 0);
  // The request's data is packed: broker at 0 in 11 bytes, account at 11 in 16, TR code at 27 and
  // window at 31, in all 35 bytes. The two numbers lie at odd offsets, hence the memcpy.
  char data[35] = {};
  std::strcpy(data, "9999");
  std::strcpy(data + 11, "demo01");
  int tr = orders::kTrQueryPositions, wnd = b.Handle();
  std::memcpy(data + 27, &tr, 4);
  std::memcpy(data + 31, &wnd, 4);
  MAINFRAME_REQUEST r{ledger::kRequestLeave, nullptr, data};
  // The first request finds the window and returns 1. The same one again finds nothing and returns
  // 0, and so does another request code.
  EXPECT_EQ(ledger_->SendMessage(WM_TIV_MAINFRAME_REQUEST, 0, reinterpret_cast<LPARAM>(&r)), 1);
  EXPECT_EQ(ledger_->SendMessage(WM_TIV_MAINFRAME_REQUEST, 0, reinterpret_cast<LPARAM>(&r)), 0) << "already gone";
  r.nRequestCode = 14;
  EXPECT_EQ(ledger_->SendMessage(WM_TIV_MAINFRAME_REQUEST, 0, reinterpret_cast<LPARAM>(&r)), 0);
  // Window b still had its querying notice posted. It is pumped out and cleared first, so whatever
  // b holds at the end could only come from the answer.
  Pump();
  b.notices.clear();
  Answer(Positions({}));
  EXPECT_TRUE(b.notices.empty());
  EXPECT_FALSE(a.notices.empty());
}

TEST_F(LedgerQueryTest, QueryingNoticesEachKeepTheirOwnHead) {
  CNoticeWnd a, b, c;
  // Window a opens two queries, and b and c each join one. That leaves two querying notices in the
  // queue at the same time, for different accounts and TR codes, before either is delivered.
  Query(a, orders::kTrQueryPositions, 0);
  Query(a, orders::kTrQueryOrders, 0, "other");
  Query(b, orders::kTrQueryPositions, 0);
  Query(c, orders::kTrQueryOrders, 0, "other");
  Pump();
  ASSERT_EQ(b.notices.size(), 1u);
  ASSERT_EQ(c.notices.size(), 1u);
  EXPECT_EQ(int{b.notices[0].head.nNoticeKind}, orders::kTrQueryPositions) << "not overwritten by the later notice";
  EXPECT_STREQ(b.notices[0].head.szAccountID, "demo01");
  EXPECT_EQ(int{c.notices[0].head.nNoticeKind}, orders::kTrQueryOrders);
  EXPECT_STREQ(c.notices[0].head.szAccountID, "other");

  // A notice still posted when the ledger goes is freed with it and never delivered.
  Query(b, orders::kTrQueryPositions, 0);
  // Window b has just joined again, so one notice is posted but not yet delivered. The ledger goes
  // before the pump, and the count stays at the 1 from before.
  ledger_.reset();
  Pump();
  EXPECT_EQ(b.notices.size(), 1u);
}

}  // namespace ledger_cases

namespace ledger_cases {

// Repeats the basic path through the link the trade manager uses: create, send a query, take the
// answer and destroy. The link owns a second ledger that lives beside the fixture's own, under the
// same parent window.
TEST_F(LedgerQueryTest, TheTradeManagersLinkIsTheLedger) {
  AfxGetApp()->m_pMainWnd = nullptr;  // the link sends to the main window it was given
  CGawonLedgerLink link;
  ASSERT_TRUE(link.CreateLedgerWnd(manager_.get(), main_->GetSafeHwnd()));
  EXPECT_EQ(link.GetLedgerWnd(), &link.Ledger());
  EXPECT_EQ(::GetDlgCtrlID(link.Ledger().GetSafeHwnd()), static_cast<int>(ledger::kLedgerCtrlId));
  EXPECT_EQ(::GetParent(link.Ledger().GetSafeHwnd()), manager_->GetSafeHwnd());
  CNoticeWnd a;
  CThostFtdcQryInvestorPositionField q{};
  std::strcpy(q.BrokerID, "9999");
  std::strcpy(q.InvestorID, "demo01");
  REQ_TRADE r;
  InitTradeRequest(r);
  r.nReqWnd = a.Handle();
  r.nTrCode = orders::kTrQueryPositions;
  r.nBodyLen = sizeof q;
  r.pBody = reinterpret_cast<BYTE*>(&q);
  EXPECT_TRUE(link.TransData(0, &r));
  ASSERT_EQ(main_->sent.size(), 1u);
  std::string body = Body(std::vector<CThostFtdcInvestorPositionField>{Position("cu2702", '3', 1, 1, 5000)});
  // The head takes its window field from the query just sent, because that number is what leads
  // the link's ledger to the right item.
  TRADE_NOTIFY_HEADER h = AnswerHead(orders::kTrQueryPositions, main_->sent[0].req.nReqWnd, 0,
                                     static_cast<int>(body.size()), "KEY");
  link.OnNotifyTrade(&h, &body[0], FALSE);
  // Only positions have been answered; the account does not count as managed until its orders are
  // there too.
  EXPECT_FALSE(link.IsManagedAccount("demo01")) << "no unfilled-order book yet";
  main_->brokers["demo01"] = "9999";
  char text[] = "6|demo01";
  // The row was given with one yesterday lot, which is what the answer 1 reports. The account's
  // broker must be known to the main window before the call.
  EXPECT_EQ(link.OnIsExistYdPosition(reinterpret_cast<WPARAM>(CCodeTableMan::GetCodeRecord("cu2702", 1)),
                                     reinterpret_cast<LPARAM>(text)),
            1);
  // Destroyed while its parent window still exists. The application's main window is then put
  // back, as the fixture set it, before TearDown runs.
  link.DestroyLedgerWnd();
  AfxGetApp()->m_pMainWnd = main_.get();
}

}  // namespace ledger_cases
