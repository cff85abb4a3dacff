// Change notices: order answers and fills reaching the windows of the account and the
// automation screen, and the refresh and funds queries they schedule.
#include <cstring>
#include <string>
#include <vector>

#include "ledgerfixture.h"
#include "symboltable/symboltable.h"

namespace changenotices_cases {

using namespace ledgertest;

// Drives the ledger object from end to end: Query and Answer set up the books, Notify delivers an
// order answer or fill, and Advance moves the clock to let scheduled queries go out. What the
// windows receive collects in each CNoticeWnd, and what is sent to the exchange collects in
// main_->sent.
class ChangeNoticeTest : public LedgerTest {
 protected:
  // The account's positions and unfilled-order items, answered, with `w` waiting on both.
  void Books(CNoticeWnd& w, std::vector<CThostFtdcInvestorPositionField> rows,
             std::vector<CThostFtdcOrderField> orders = {}) {
    Query(w, orders::kTrQueryPositions, 0);
    Answer(Body(rows));
    Query(w, orders::kTrQueryOrders, 0);
    Answer(Body(orders));
    // The setup itself produces notices and requests. Clearing both lists lets a test count just
    // what its own notices cause.
    w.notices.clear();
    main_->sent.clear();
  }
  // Delivers one notice for account demo01 at broker 9999, whatever account the contract carries.
  // The contract is a copy, so the ledger may write to it.
  void Notify(int kind, int tr, RCV_CONTRACT r, int result = 0, const char* tradeId = nullptr) {
    TRADE_NOTIFY_HEADER h = NoticeHead(kind, tr, result);
    std::strcpy(h.szBrokerID, "9999");
    std::strcpy(h.szAccountID, "demo01");
    ledger_->OnNotifyTrade(&h, &r, false, tradeId);
  }
  // Returns pointers into w.notices, not copies, so call it again after a further notice instead
  // of keeping an old result.
  static std::vector<const CNoticeWnd::Notice*> Changes(const CNoticeWnd& w) {
    std::vector<const CNoticeWnd::Notice*> out;
    for (const auto& n : w.notices)
      if (n.head.nNoticeKind == ledger::kNoticeChange) out.push_back(&n);
    return out;
  }
  std::vector<int> SentCodes() const {
    std::vector<int> codes;
    for (const auto& s : main_->sent) codes.push_back(int{s.req.nTrCode});
    return codes;
  }
};

TEST_F(ChangeNoticeTest, OrderAnswersReachEachWindowOnceAndNoneOfTheExerciseWindows) {
  CNoticeWnd a, b, c;
  // Window a waits on two items, positions and orders, and must still get one notice for an order
  // answer. Window c waits on orders alone and b on exercise orders alone.
  Books(a, {});
  Query(b, orders::kTrQueryExercises, 0);
  Query(c, orders::kTrQueryOrders, 0);
  Answer(Body(std::vector<CThostFtdcOrderField>{}));
  main_->sent.clear();
  b.notices.clear();
  c.notices.clear();

  Notify(orders::kNoticeOrderAnswer, orders::kTrNewOrder, OrderAnswer("7", "S7", "m2705", "01", 3));
  auto changes = Changes(a);
  ASSERT_EQ(changes.size(), 1u) << "one notice over the positions and orders items";
  const auto& n = *changes[0];
  EXPECT_EQ(int{n.head.nReqWnd}, a.Handle());
  EXPECT_EQ(int{n.head.nResult}, 0);
  EXPECT_STREQ(n.head.szBrokerID, "9999");
  EXPECT_STREQ(n.head.szAccountID, "demo01");
  EXPECT_EQ(int{n.head.nDataLen}, static_cast<int>(sizeof(GW_UPDATEDATA)));
  ASSERT_EQ(n.miche.size(), 1u);
  EXPECT_EQ(int{n.miche[0].nChangeKind}, 0) << "added";
  EXPECT_STREQ(n.miche[0].szOrderRef, "7");
  EXPECT_EQ(int{n.miche[0].nRemain}, 3);
  // Compares 13 raw bytes, since a plain string comparison would stop at the first zero. "9999"
  // and seven zeros fill the 11-byte broker field, and the "de" of demo01 follows at once, so both
  // the padding and the absence of a gap are checked.
  EXPECT_EQ(std::string(n.miche[0].szBrokerID, 13), std::string("9999\0\0\0\0\0\0\0de", 13));
  EXPECT_TRUE(n.jango.empty());
  EXPECT_EQ(Changes(c).size(), 1u);
  EXPECT_TRUE(Changes(b).empty()) << "exercise-order windows";

  Notify(orders::kNoticeOrderAnswer, orders::kTrOrderAction, OrderAnswer("7", "S7", "m2705", "13", 3));
  ASSERT_EQ(Changes(a).size(), 2u);
  EXPECT_EQ(int{Changes(a)[1]->miche[0].nChangeKind}, 2) << "cancelled";
  Notify(orders::kNoticeOrderAnswer, orders::kTrNewOrder, OrderAnswer("8", "S8", "m2705", "01", 1));
  Notify(orders::kNoticeOrderAnswer, orders::kTrNewOrder, OrderAnswer("8", "S8", "m2705", "14", 1));
  // Order 8 adds two notices to the earlier two, one when it is accepted and one when it is
  // refused.
  ASSERT_EQ(Changes(a).size(), 4u);
  EXPECT_EQ(int{Changes(a)[3]->miche[0].nChangeKind}, 2) << "refused";
  Notify(orders::kNoticeOrderAnswer, orders::kTrNewOrder, OrderAnswer("9", "S9", "m2705", "01", 1), 31);
  EXPECT_EQ(Changes(a).size(), 4u) << "a non-zero result changes nothing";
  EXPECT_EQ(books::GetTheNumberOfUncontracts("demo01"), 0);

  // Unfilled rows without a position change: a funds query two seconds later.
  EXPECT_TRUE(main_->sent.empty());
  Advance(1000);
  EXPECT_TRUE(main_->sent.empty());
  Advance(2000);
  // The order answers above end in a single funds query, not one for each.
  EXPECT_EQ(SentCodes(), std::vector<int>{books::kTrFunds});

  // An exercise answer that changes no book schedules the funds query too.
  main_->sent.clear();
  RCV_CONTRACT x = OrderAnswer("E1", "E1", "m2705", "11", 1);
  // The record kind marks the contract as an exercise answer. The orders book stays as it was, so
  // the count of notices remains four.
  x.cRecordKind = orders::kContractExerciseAnswer;
  Notify(orders::kNoticeOrderAnswer, orders::kTrExercise, x);
  EXPECT_EQ(Changes(a).size(), 4u);
  Advance(4000);
  EXPECT_EQ(SentCodes(), std::vector<int>{books::kTrFunds});
}

TEST_F(ChangeNoticeTest, AFillClosingToZeroGivesKindTwoAndAFundsQuery) {
  CNoticeWnd a;
  Books(a, {Position("m2705", '2', 0, 2, 20000)});
  // Closing 2 of 2 lots empties the row. The library reports no positions-changed mark for that,
  // so just the funds query follows and there is nothing to refresh.
  Notify(orders::kNoticeFill, orders::kTrFillNotice, Fill("1", "S1", "m2705", '1', '1', 2, 1100));
  auto changes = Changes(a);
  ASSERT_EQ(changes.size(), 1u);
  ASSERT_EQ(changes[0]->jango.size(), 1u);
  EXPECT_EQ(int{changes[0]->jango[0].nChangeKind}, 2);
  EXPECT_EQ(int{changes[0]->jango[0].nPosition}, 0);
  EXPECT_EQ(changes[0]->jango[0].cLastOffsetFlag, '1');
  Advance(3000);
  EXPECT_EQ(SentCodes(), std::vector<int>{books::kTrFunds}) << "no refresh";
}

TEST_F(ChangeNoticeTest, APartialFillIsRefreshedTwoSecondsLater) {
  CNoticeWnd a;
  Books(a, {Position("m2705", '2', 0, 2, 20000)}, {Order("1", "S1", "m2705", '3', 3, 3)});
  Notify(orders::kNoticeFill, orders::kTrFillNotice, Fill("1", "S1", "m2705", '0', '0', 1, 1000), 0, "T1");
  auto changes = Changes(a);
  ASSERT_EQ(changes.size(), 1u);
  ASSERT_EQ(changes[0]->miche.size(), 1u);
  EXPECT_EQ(int{changes[0]->miche[0].nChangeKind}, 1) << "partly filled";
  EXPECT_EQ(int{changes[0]->miche[0].nRemain}, 2);
  ASSERT_EQ(changes[0]->jango.size(), 1u);
  EXPECT_EQ(int{changes[0]->jango[0].nChangeKind}, 1);
  EXPECT_EQ(int{changes[0]->jango[0].nPosition}, 3);
  // The same trade ID and direction again: the books do not move, so no second notice may go out.
  Notify(orders::kNoticeFill, orders::kTrFillNotice, Fill("1", "S1", "m2705", '0', '0', 1, 1000), 0, "T1");
  EXPECT_EQ(Changes(a).size(), 1u) << "the same fill again";

  Advance(3000);
  ASSERT_EQ(main_->sent.size(), 1u);
  EXPECT_EQ(int{main_->sent[0].req.nTrCode}, orders::kTrQueryPositions);
  // The tag is what sets the ledger's own refresh apart from a window's query with the same code.
  EXPECT_STREQ(main_->sent[0].req.szReqTag, ledger::kRefreshKey);
  // The cost differs on purpose from the local figure of 20000 + 1 * 1000 * 10 = 30000, so the
  // notice shows whether the exchange's values were taken over.
  CThostFtdcInvestorPositionField server = Position("m2705", '2', 0, 3, 30500);
  server.UseMargin = 3050;
  Answer(Body(std::vector<CThostFtdcInvestorPositionField>{server}));
  changes = Changes(a);
  ASSERT_EQ(changes.size(), 2u) << "the refresh reaches the window only as a change notice";
  EXPECT_EQ(a.notices.size(), 2u);
  ASSERT_EQ(changes[1]->jango.size(), 1u);
  EXPECT_EQ(int{changes[1]->jango[0].nChangeKind}, 1);
  EXPECT_DOUBLE_EQ(changes[1]->jango[0].dPositionCost, 30500);
  EXPECT_DOUBLE_EQ(changes[1]->jango[0].dUseMargin, 3050);
  // The changed mark is cleared once the notice has gone out, so a later refresh does not treat
  // this row as still waiting.
  EXPECT_EQ(LibFindJangoPacket("9999", "demo01")->pItems[0].cChanged, '0');
  EXPECT_EQ(SentCodes(), (std::vector<int>{orders::kTrQueryPositions, books::kTrFunds})) << "funds at once";
}

TEST_F(ChangeNoticeTest, ARefreshDueWhileAWindowsQueryIsOutWaitsForItsAnswer) {
  CNoticeWnd a, b;
  Books(a, {Position("m2705", '2', 0, 2, 20000)}, {Order("1", "S1", "m2705", '3', 3, 3)});
  Notify(orders::kNoticeFill, orders::kTrFillNotice, Fill("1", "S1", "m2705", '0', '0', 1, 1000), 0, "T1");
  // A positions list opened after the fill asks the exchange before the refresh falls due.
  Query(b, orders::kTrQueryPositions, 0, "demo01", "9999", "LIST");
  ASSERT_EQ(SentCodes(), std::vector<int>{orders::kTrQueryPositions});
  // A copy, because the answer's head is built from it and main_->sent is cleared further down.
  const REQ_TRADE asked = main_->sent[0].req;
  Advance(3000);
  EXPECT_EQ(SentCodes(), std::vector<int>{orders::kTrQueryPositions}) << "no refresh while the query is out";

  const std::string rows = Body(std::vector<CThostFtdcInvestorPositionField>{Position("m2705", '2', 0, 3, 30500)});
  TRADE_NOTIFY_HEADER h = AnswerHead(asked.nTrCode, asked.nReqWnd, 0, static_cast<int>(rows.size()), asked.szReqTag);
  // The ledger gets a writable buffer of its own; rows stays untouched for the comparison with
  // what each window received.
  std::string data = rows;
  ledger_->OnNotifyTrade(&h, &data[0], false);
  // Window a asked earlier and b just now, yet both wait on the same positions, so both must get
  // this answer under b's tag.
  for (CNoticeWnd* w : {&a, &b}) {
    ASSERT_FALSE(w->notices.empty());
    const auto& n = w->notices.back();
    EXPECT_EQ(int{n.head.nNoticeKind}, orders::kTrQueryPositions) << "the answer, not only a change notice";
    EXPECT_EQ(int{n.head.nResult}, 0);
    EXPECT_EQ(std::string(n.head.szReqTag, 4), "LIST");
    EXPECT_EQ(n.data, rows);
  }

  // The refresh follows the answer.
  main_->sent.clear();
  Advance(2000);
  Advance(2000);
  ASSERT_FALSE(main_->sent.empty());
  // Only the first request is checked, which leaves room for a funds query after it.
  EXPECT_EQ(int{main_->sent[0].req.nTrCode}, orders::kTrQueryPositions);
  EXPECT_STREQ(main_->sent[0].req.szReqTag, ledger::kRefreshKey);
}

TEST_F(ChangeNoticeTest, TheAutomationScreenHearsOfEachPositionRow) {
  CNoticeWnd a, spot;
  Books(a, {Position("m2705", '2', 0, 2, 20000), Position("cu2702", '3', 0, 1, 5000)});
  Notify(orders::kNoticeFill, orders::kTrFillNotice, Fill("1", "S1", "m2705", '1', '1', 2, 1000));
  EXPECT_TRUE(spot.spot.empty()) << "none before it registers";

  ledger_->SetTivSpotScreen(&spot);
  // The fill above closed the m2705 row, so the positions are answered afresh. As the screen is
  // now registered, this answer gives it the first entry expected below, which has no symbol.
  Query(a, orders::kTrQueryPositions, 0);
  Answer(Body(std::vector<CThostFtdcInvestorPositionField>{Position("m2705", '2', 0, 2, 20000),
                                                           Position("cu2702", '3', 0, 2, 10000)}));
  // Closing 1 of 2 long lots changes the row, the sell to open then adds a short m2705 row, and
  // buying back 2 of 2 closes the short cu2702 row. The expected list below follows this order.
  Notify(orders::kNoticeFill, orders::kTrFillNotice, Fill("2", "S2", "m2705", '1', '1', 1, 1000));
  Notify(orders::kNoticeFill, orders::kTrFillNotice, Fill("3", "S3", "m2705", '1', '0', 1, 1000));
  Notify(orders::kNoticeFill, orders::kTrFillNotice, Fill("4", "S4", "cu2702", '0', '1', 2, 1000));
  const CString m = CCodeTableMan::GetDisplayShortCode(CCodeTableMan::GetCodeRecord("m2705", 1));
  const CString cu = CCodeTableMan::GetDisplayShortCode(CCodeTableMan::GetCodeRecord("cu2702", 1));
  struct Want {
    int kind;
    CString symbol;
  } const want[] = {{ledger::kSpotPositions, ""}, {ledger::kSpotChanged, m}, {ledger::kSpotAdded, m},
                    {ledger::kSpotClosed, cu}};
  // The lengths must agree before the loop, which indexes both lists with the same i.
  ASSERT_EQ(spot.spot.size(), std::size(want));
  for (size_t i = 0; i < std::size(want); ++i) {
    EXPECT_EQ(spot.spot[i].nKind, want[i].kind) << i;
    EXPECT_EQ(spot.spot[i].strSymbol, want[i].symbol) << i;
    EXPECT_STREQ(spot.spot[i].szAccount, "demo01");
    EXPECT_STREQ(spot.spot[i].szBrokerID, "9999");
  }
}

}  // namespace changenotices_cases
