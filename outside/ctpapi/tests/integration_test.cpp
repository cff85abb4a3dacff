// The API library against the simulated exchange, with nothing else: log-in, settlement
// confirmation, market data, an order filled in two parts, a cancel, queries, and a
// disconnection whose missed notices come with the reconnection.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstring>

#include "ctp_testing.h"
#include "ctpexchange.h"

namespace ctptest {
namespace {

// Runs a simulated exchange inside the test and drives the trader and market-data APIs against it.
// Requests go out through the Req calls, and answers and notices come back on the spies, whose
// events the tests read in order with Next. The steps lean on each other: connect, log in, confirm
// the settlement, then trade. Later checks reuse the session numbers, snapshot prices and volume
// taken earlier. The clock and the market stand still unless told to move, so a price read from a
// snapshot still holds when the order goes in.
class ExchangeSession : public ::testing::Test {
 protected:
  void SetUp() override {
    ctpsim::ExchangeOptions o;
    o.accountsText = AccountsText();
    o.instrumentsDir = InstrumentDir();
    o.manualClock = true;
    o.startDate = 20261215;  // a Tuesday, in the morning session
    o.startTime = 100000;
    o.marketMode = 1;  // snapshots only when the test asks
    ASSERT_TRUE(exchange_.Start(o)) << exchange_.error();
  }
  // The APIs are released before the exchange stops and before the spies they report to are
  // destroyed with the fixture. The null checks serve tests that never created one of them: the
  // first test has no market-data API.
  void TearDown() override {
    if (md_) md_->Release();
    if (trader_) trader_->Release();
    exchange_.Stop();
  }

  // The spy, the front and both topics are registered before Init starts the connection. Waiting
  // for OnFrontConnected at the end lets the caller log in at once.
  void StartTrader(THOST_TE_RESUME_TYPE mode = THOST_TERT_QUICK) {
    trader_ = CThostFtdcTraderApi::CreateFtdcTraderApi("");
    trader_->RegisterSpi(&spy_);
    std::string front = exchange_.traderFront();
    trader_->RegisterFront(front.data());
    trader_->SubscribePrivateTopic(mode);
    trader_->SubscribePublicTopic(mode);
    trader_->Init();
    spy_.events.Next("OnFrontConnected");
  }

  // EXPECT is used instead of ASSERT because the ASSERT macros need a function that returns void.
  // The caller keeps the returned FrontID and SessionID, which name its orders in a later cancel.
  CThostFtdcRspUserLoginField LogIn(const char* user = "demo01", const char* password = "pw-demo01") {
    auto req = Login("9999", user, password);
    EXPECT_EQ(trader_->ReqUserLogin(&req, 1), 0);
    Event e = spy_.events.Next("OnRspUserLogin");
    EXPECT_EQ(e.ErrorID(), 0) << e.info.ErrorMsg;
    EXPECT_TRUE(e.last);
    return e.As<CThostFtdcRspUserLoginField>();
  }

  // The 0 returned by the request says only that it was sent; the exchange's verdict is the
  // ErrorID of the answer. The same split holds for the other requests here.
  void Confirm() {
    CThostFtdcSettlementInfoConfirmField c;
    std::memset(&c, 0, sizeof c);
    Set(c.BrokerID, "9999");
    Set(c.InvestorID, "demo01");
    ASSERT_EQ(trader_->ReqSettlementInfoConfirm(&c, 2), 0);
    Event e = spy_.events.Next("OnRspSettlementInfoConfirm");
    EXPECT_EQ(e.ErrorID(), 0);
    EXPECT_EQ(Text(e.As<CThostFtdcSettlementInfoConfirmField>().ConfirmDate), "20261215");
  }

  // Queries wait for the previous answer (one query in flight).
  template <class Fn>
  void Query(Fn&& send) {
    // A refused send is repeated until it returns 0 or the wait runs out. The lambdas hold their
    // query struct by reference, which works because they run only inside this call.
    ASSERT_TRUE(Eventually([&] { return send() == 0; }));
  }

  ctpsim::Exchange exchange_;
  TraderSpy spy_;
  MdSpy mdSpy_;
  CThostFtdcTraderApi* trader_ = nullptr;
  CThostFtdcMdApi* md_ = nullptr;
};

TEST_F(ExchangeSession, TradingDayLogInAndSettlement) {
  StartTrader();
  // The trading day is expected as soon as the front is connected, before the log-in.
  EXPECT_STREQ(trader_->GetTradingDay(), "20261215");
  CThostFtdcRspUserLoginField login = LogIn();
  EXPECT_STREQ(login.TradingDay, "20261215");
  EXPECT_STREQ(login.BrokerID, "9999");
  EXPECT_STREQ(login.UserID, "demo01");
  EXPECT_EQ(login.FrontID, 1);
  EXPECT_NE(login.SessionID, 0);

  // The settlement statement of the previous day comes in pieces that make one text.
  CThostFtdcQrySettlementInfoField q;
  std::memset(&q, 0, sizeof q);
  Set(q.BrokerID, "9999");
  Set(q.InvestorID, "demo01");
  Query([&] { return trader_->ReqQrySettlementInfo(&q, 3); });
  std::string text;
  // Each piece carries the previous day's date, and only the last flag ends the loop, so the
  // number of pieces does not matter. The searches come after the loop because a word could be
  // split between two pieces.
  for (;;) {
    Event e = spy_.events.Next("OnRspQrySettlementInfo");
    auto piece = e.As<CThostFtdcSettlementInfoField>();
    EXPECT_STREQ(piece.TradingDay, "20261214");
    text += piece.Content;
    if (e.last) break;
  }
  EXPECT_NE(text.find("cu2701"), std::string::npos);
  EXPECT_NE(text.find("10,000,000.00"), std::string::npos);

  // Orders need the confirmation first.
  auto early = LimitOrder("cu2701", THOST_FTDC_D_Buy, THOST_FTDC_OF_Open, 77000, 1, "1");
  ASSERT_EQ(trader_->ReqOrderInsert(&early, 4), 0);
  EXPECT_EQ(spy_.events.Next("OnRspOrderInsert").ErrorID(), 42);
  EXPECT_EQ(spy_.events.Next("OnErrRtnOrderInsert").ErrorID(), 42);
  Confirm();
}

TEST_F(ExchangeSession, ShowLogInQuotesFillsCancelQueriesAndResume) {
  StartTrader();
  CThostFtdcRspUserLoginField login = LogIn();
  Confirm();

  // Market data of two instruments.
  md_ = CThostFtdcMdApi::CreateFtdcMdApi("");
  md_->RegisterSpi(&mdSpy_);
  std::string mdFront = exchange_.mdFront();
  md_->RegisterFront(mdFront.data());
  md_->Init();
  mdSpy_.events.Next("OnFrontConnected");
  auto mdLogin = Login("9999", "demo01", "pw-demo01");
  ASSERT_EQ(md_->ReqUserLogin(&mdLogin, 1), 0);
  EXPECT_EQ(mdSpy_.events.Next("OnRspUserLogin").ErrorID(), 0);
  char cu[] = "cu2701";
  char sr[] = "SR703";
  char* ids[] = {cu, sr};
  ASSERT_EQ(md_->SubscribeMarketData(ids, 2), 0);
  // One answer comes per instrument, in the order of the request, and only the second carries the
  // last flag.
  Event sub1 = mdSpy_.events.Next("OnRspSubMarketData");
  Event sub2 = mdSpy_.events.Next("OnRspSubMarketData");
  EXPECT_FALSE(sub1.last);
  EXPECT_TRUE(sub2.last);
  EXPECT_STREQ(sub2.As<CThostFtdcSpecificInstrumentField>().InstrumentID, "SR703");
  auto isFor = [](const char* id) {
    return [id](const Event& e) { return Text(e.As<CThostFtdcDepthMarketDataField>().InstrumentID) == id; };
  };
  // These snapshots come from the subscription, before any tick is commanded. Waiting for both
  // here keeps them below the index taken next, so they cannot be mistaken for the records of the
  // step.
  ASSERT_GE(mdSpy_.events.WaitFor("OnRtnDepthMarketData", isFor("cu2701")), 0);
  ASSERT_GE(mdSpy_.events.WaitFor("OnRtnDepthMarketData", isFor("SR703")), 0);

  // One snapshot step: both instruments get a new record with five levels on the tick.
  size_t before = mdSpy_.events.size();
  ASSERT_EQ(exchange_.Command("tick").rfind("OK", 0), 0u);
  // The search starts at the index taken before the tick. WaitFor gives the position of the match,
  // negative when none came, so it is checked before it is used as an index.
  int at = mdSpy_.events.WaitFor("OnRtnDepthMarketData", isFor("cu2701"), before);
  ASSERT_GE(mdSpy_.events.WaitFor("OnRtnDepthMarketData", isFor("SR703"), before), 0);
  ASSERT_GE(at, 0);
  auto depth = mdSpy_.events.Snapshot()[size_t(at)].As<CThostFtdcDepthMarketDataField>();
  EXPECT_STREQ(depth.TradingDay, "20261215");
  EXPECT_STREQ(depth.ExchangeID, "SHFE");
  EXPECT_STREQ(depth.UpdateTime, "10:00:00");
  // The tick of cu2701 is 10, so the second ask is a multiple of 10 and exactly one tick above the
  // first. Both levels must hold volume, since the order below is meant to eat into each.
  EXPECT_EQ(std::fmod(depth.AskPrice2, 10.0), 0.0);
  EXPECT_EQ(depth.AskPrice2 - depth.AskPrice1, 10.0);
  EXPECT_LE(depth.AskPrice1, depth.UpperLimitPrice);
  EXPECT_GT(depth.AskVolume1, 0);
  EXPECT_GT(depth.AskVolume2, 0);

  // A buy for one lot more than the best ask holds, limited at the second level: it
  // fills in two parts, each told by the order and then the fill.
  const int volume = depth.AskVolume1 + 1;
  auto order = LimitOrder("cu2701", THOST_FTDC_D_Buy, THOST_FTDC_OF_Open, depth.AskPrice2, volume, "100");
  ASSERT_EQ(trader_->ReqOrderInsert(&order, 10), 0);
  auto ofRef = [](const char* ref) {
    return [ref](const Event& e) { return Trimmed(e.As<CThostFtdcOrderField>().OrderRef) == ref; };
  };
  // The notices are read strictly in turn: submitted, accepted, partly traded, first fill, all
  // traded, second fill. A missing or extra order notice would shift the ones after it and fail
  // their status checks.
  auto submitted = spy_.events.Next("OnRtnOrder", ofRef("100")).As<CThostFtdcOrderField>();
  EXPECT_EQ(submitted.OrderSubmitStatus, THOST_FTDC_OSS_InsertSubmitted);
  EXPECT_EQ(submitted.OrderStatus, THOST_FTDC_OST_Unknown);
  // Front, session and order reference together identify the order; the cancel further down relies
  // on these same three.
  EXPECT_EQ(submitted.FrontID, login.FrontID);
  EXPECT_EQ(submitted.SessionID, login.SessionID);
  EXPECT_EQ(submitted.RequestID, 10);
  auto accepted = spy_.events.Next("OnRtnOrder", ofRef("100")).As<CThostFtdcOrderField>();
  EXPECT_EQ(accepted.OrderSubmitStatus, THOST_FTDC_OSS_Accepted);
  EXPECT_EQ(accepted.OrderStatus, THOST_FTDC_OST_NoTradeQueueing);
  EXPECT_FALSE(Trimmed(accepted.OrderSysID).empty());
  auto part = spy_.events.Next("OnRtnOrder", ofRef("100")).As<CThostFtdcOrderField>();
  EXPECT_EQ(part.OrderStatus, THOST_FTDC_OST_PartTradedQueueing);
  EXPECT_EQ(part.VolumeTraded, depth.AskVolume1);
  auto fill1 = spy_.events.Next("OnRtnTrade").As<CThostFtdcTradeField>();
  EXPECT_EQ(fill1.Volume, depth.AskVolume1);
  EXPECT_EQ(fill1.Price, depth.AskPrice1);
  auto all = spy_.events.Next("OnRtnOrder", ofRef("100")).As<CThostFtdcOrderField>();
  EXPECT_EQ(all.OrderStatus, THOST_FTDC_OST_AllTraded);
  EXPECT_EQ(all.VolumeTotal, 0);
  auto fill2 = spy_.events.Next("OnRtnTrade").As<CThostFtdcTradeField>();
  EXPECT_EQ(fill2.Volume, 1);
  EXPECT_EQ(fill2.Price, depth.AskPrice2);
  EXPECT_STREQ(fill2.OrderSysID, accepted.OrderSysID);
  // OnRspOrderInsert reports a refusal, as in the first test, so an accepted order must not
  // produce one.
  EXPECT_EQ(spy_.events.Count("OnRspOrderInsert"), 0);

  // A resting order far under the market, then cancelled by its reference.
  auto resting = LimitOrder("cu2701", THOST_FTDC_D_Buy, THOST_FTDC_OF_Open, depth.LowerLimitPrice, 1, "101");
  ASSERT_EQ(trader_->ReqOrderInsert(&resting, 11), 0);
  // The condition skips the submitted notice and waits until the order is queued. The next notice
  // for 101 is then the cancel itself.
  auto queued = spy_.events.Next("OnRtnOrder", [&](const Event& e) {
    auto o = e.As<CThostFtdcOrderField>();
    return Trimmed(o.OrderRef) == "101" && o.OrderStatus == THOST_FTDC_OST_NoTradeQueueing;
  });
  // No OrderSysID is set: the order is found by front, session and reference alone. Zeroing the
  // struct first leaves the unused fields empty.
  CThostFtdcInputOrderActionField cancel;
  std::memset(&cancel, 0, sizeof cancel);
  Set(cancel.BrokerID, "9999");
  Set(cancel.InvestorID, "demo01");
  Set(cancel.OrderRef, "101");
  cancel.FrontID = login.FrontID;
  cancel.SessionID = login.SessionID;
  Set(cancel.ExchangeID, "SHFE");
  Set(cancel.InstrumentID, "cu2701");
  cancel.ActionFlag = THOST_FTDC_AF_Delete;
  ASSERT_EQ(trader_->ReqOrderAction(&cancel, 12), 0);
  auto cancelled = spy_.events.Next("OnRtnOrder", ofRef("101")).As<CThostFtdcOrderField>();
  EXPECT_EQ(cancelled.OrderStatus, THOST_FTDC_OST_Canceled);
  EXPECT_EQ(cancelled.OrderSubmitStatus, THOST_FTDC_OSS_Accepted);
  EXPECT_STREQ(cancelled.ActiveUserID, "demo01");
  // Cancelling it again is refused.
  ASSERT_EQ(trader_->ReqOrderAction(&cancel, 13), 0);
  Event again = spy_.events.Next("OnRspOrderAction");
  EXPECT_EQ(again.ErrorID(), 26);
  EXPECT_EQ(again.requestId, 13);

  // Positions: Shanghai tells today's and yesterday's position apart.
  CThostFtdcQryInvestorPositionField qp;
  std::memset(&qp, 0, sizeof qp);
  Set(qp.BrokerID, "9999");
  Set(qp.InvestorID, "demo01");
  Set(qp.InstrumentID, "cu2701");
  Query([&] { return trader_->ReqQryInvestorPosition(&qp, 20); });
  // Starting at -1 tells a record that never came from one that reports zero lots.
  int today = -1, yesterday = -1;
  for (;;) {
    Event e = spy_.events.Next("OnRspQryInvestorPosition");
    auto p = e.As<CThostFtdcInvestorPositionField>();
    EXPECT_EQ(p.PosiDirection, THOST_FTDC_PD_Long);
    if (p.PositionDate == THOST_FTDC_PSD_Today) today = p.Position;
    if (p.PositionDate == THOST_FTDC_PSD_History) {
      yesterday = p.Position;
      EXPECT_EQ(p.YdPosition, 2);
    }
    if (e.last) break;
  }
  // Today's part equals the lots just filled, so the cancelled order added nothing; the 2 older
  // lots were held before the session.
  EXPECT_EQ(today, volume);
  EXPECT_EQ(yesterday, 2);

  // Funds: the fills cost commission and hold margin; the cancelled order holds nothing.
  CThostFtdcQryTradingAccountField qa;
  std::memset(&qa, 0, sizeof qa);
  Set(qa.BrokerID, "9999");
  Set(qa.InvestorID, "demo01");
  Query([&] { return trader_->ReqQryTradingAccount(&qa, 21); });
  Event ea = spy_.events.Next("OnRspQryTradingAccount");
  ASSERT_TRUE(ea.last);
  auto account = ea.As<CThostFtdcTradingAccountField>();
  EXPECT_EQ(account.PreBalance, 10000000);
  EXPECT_GT(account.Commission, 0);
  EXPECT_GT(account.CurrMargin, 0);
  EXPECT_EQ(account.FrozenMargin, 0);
  // Nothing is frozen at this point, so what is available is the balance less the margin in use.
  // The small tolerance absorbs floating-point rounding.
  EXPECT_NEAR(account.Balance, account.PreBalance + account.PositionProfit + account.CloseProfit - account.Commission,
              1e-6);
  EXPECT_NEAR(account.Available, account.Balance - account.CurrMargin, 1e-6);

  // A resting order, then the front goes away: the API reports the loss.
  auto pending = LimitOrder("cu2701", THOST_FTDC_D_Buy, THOST_FTDC_OF_Open, depth.LowerLimitPrice, 1, "102");
  ASSERT_EQ(trader_->ReqOrderInsert(&pending, 14), 0);
  // The order must be queued before the notices are counted; a late notice for it would otherwise
  // spoil the count compared at the end.
  spy_.events.Next("OnRtnOrder", [&](const Event& e) {
    auto o = e.As<CThostFtdcOrderField>();
    return Trimmed(o.OrderRef) == "102" && o.OrderStatus == THOST_FTDC_OST_NoTradeQueueing;
  });
  const int ordersBefore = spy_.events.Count("OnRtnOrder");
  ASSERT_EQ(exchange_.Command("front trader down"), "OK");
  EXPECT_EQ(spy_.events.Next("OnFrontDisconnected").value, THOST_FTDC_DR_ReadFailed);
  EXPECT_EQ(trader_->ReqOrderInsert(&pending, 15), -1);  // nothing goes while disconnected
  // While it is away, the order is cancelled by the administrator.
  const std::string held = "positions cu2701:long:" + std::to_string(2 + volume) + ",SR703:short:5";
  EXPECT_EQ(exchange_.Command("books 9999/demo01"), "OK resting 1 " + held);
  ASSERT_EQ(exchange_.Command("cancel-all 9999/demo01"), "OK 1");
  EXPECT_EQ(exchange_.Command("books 9999/demo01"), "OK resting 0 " + held);
  EXPECT_EQ(exchange_.Command("books 9999/nobody"), "ERR unknown account 9999/nobody");
  ASSERT_EQ(exchange_.Command("front trader up"), "OK");
  spy_.events.Next("OnFrontConnected");
  CThostFtdcRspUserLoginField again2 = LogIn();
  EXPECT_NE(again2.SessionID, login.SessionID);
  // The missed notice comes after the new log-in, and only it.
  auto missed = spy_.events.Next("OnRtnOrder", ofRef("102")).As<CThostFtdcOrderField>();
  EXPECT_EQ(missed.OrderStatus, THOST_FTDC_OST_Canceled);
  EXPECT_EQ(missed.OrderSource, THOST_FTDC_OSRC_Administrator);
  ASSERT_EQ(exchange_.Command("ping"), "OK pong");
  // Exactly one more than before the loss: notices already delivered are not sent again after the
  // reconnection.
  EXPECT_EQ(spy_.events.Count("OnRtnOrder"), ordersBefore + 1);
}

}  // namespace
}  // namespace ctptest
