// The exchange API's flow control against the simulated exchange: a query the API finds busy
// waits and is sent again once it may be, an order it refuses is answered to its requester
// with the API's code and is never sent again by the thread, a log-in step the API finds
// busy goes again or, busy for good, fails the log-in.
#include <cstring>
#include <string>
#include <vector>

#include "cx_engine.h"
#include "exch_fixture.h"

using namespace exchtest;
using namespace gateway;

namespace {

class ExchFlowTest : public ExchFixture {
 protected:
  int Count(int tr, const char* tag) {
    int n = 0;
    for (const TradeRec& r : trades_)
      if (r.head.nTrCode == tr && std::string(r.head.szReqTag, strlen(tag)) == tag) ++n;
    return n;
  }
  INT_PTR GetWaitCount() {
    thread_->Lock();
    const INT_PTR n = thread_->GetWaitSendPacketArray()->GetSize();
    thread_->Unlock();
    return n;
  }
  // Starts the log-in session alone and, once its log-in is answered and while the
  // exchange holds back the settlement confirmation, sends a screen's account query the
  // exchange answers late (or never): the log-in's investor query finds the API busy.
  void StartWithQueryInTheGap(const char* accountKind) {
    EnableLog();
    ASSERT_EQ(exchange_.Command("delay 1500 ReqSettlementInfoConfirm"), "OK");
    ASSERT_EQ(exchange_.Command(accountKind), "OK");
    StartThread("demo01", "pw-demo01", false);
    ASSERT_TRUE(gwtest::PumpUntil(
        [&] {
          char day[9] = {}, time[9] = {};
          thread_->GetCertSvrLoginDate(day, time);
          return day[0] != 0;
        },
        15000));
    ASSERT_NE(thread_->GetSessionState(kSessionLogin), kStateReady);
    CThostFtdcQryTradingAccountField account;
    memset(&account, 0, sizeof account);
    strcpy(account.BrokerID, "9999");
    strcpy(account.InvestorID, "demo01");
    SendTrade(TR_QRY_TRADING_ACCOUNT, &account, sizeof account, "demo01", "screen");
  }
  // The orders the exchange holds of demo01, resting or done.
  size_t ExchangeOrders() {
    size_t n = 0;
    exchange_.WithEngine([&](ctpsim::Engine& e) {
      if (const ctpsim::AccountState* a = e.Account(ctpsim::AccountBook::Key("9999", "demo01"))) n = a->orders.size();
    });
    return n;
  }
};

// One query in flight at a time, the first one's answer held back: the second finds the API
// busy (-2), waits and goes once the first is answered, ahead of a query queued after it.
// Each is answered once and without an error.
TEST_F(ExchFlowTest, ABusyQueryWaitsForTheApiAndIsAnsweredOnce) {
  ASSERT_EQ(exchange_.Command("limits 0 1 0 0"), "OK");
  StartThread("demo01", "pw-demo01", false);
  ASSERT_TRUE(WaitState(kSessionLogin, kStateReady));
  ASSERT_EQ(exchange_.Command("delay 1500 ReqQryTradingAccount"), "OK");
  CThostFtdcQryTradingAccountField account;
  memset(&account, 0, sizeof account);
  strcpy(account.BrokerID, "9999");
  strcpy(account.InvestorID, "demo01");
  CThostFtdcQryInvestorPositionField position;
  memset(&position, 0, sizeof position);
  strcpy(position.BrokerID, "9999");
  strcpy(position.InvestorID, "demo01");
  SendTrade(TR_QRY_TRADING_ACCOUNT, &account, sizeof account, "demo01", "account", 0x1234, 1);
  SendTrade(TR_QRY_INVESTOR_POSITION, &position, sizeof position, "demo01", "position", 0x1234, 1);
  SendTrade(TR_QRY_INVESTOR_POSITION, &position, sizeof position, "demo01", "after", 0x1234, 1);
  const int last = WaitTrade([](const TradeRec& r) { return std::string(r.head.szReqTag, 5) == "after"; }, 30000);
  ASSERT_GE(last, 0);
  int accountAt = -1, positionAt = -1;
  for (size_t i = 0; i < trades_.size(); ++i) {
    const TradeRec& r = trades_[i];
    EXPECT_EQ(r.head.nResult, 0) << r.body;
    if (accountAt < 0 && r.head.nTrCode == TR_QRY_TRADING_ACCOUNT) accountAt = int(i);
    if (positionAt < 0 && std::string(r.head.szReqTag, 8) == "position") positionAt = int(i);
  }
  ASSERT_GE(accountAt, 0);
  ASSERT_GE(positionAt, 0);
  EXPECT_LT(accountAt, positionAt) << "the position query went while the API was busy";
  EXPECT_LT(positionAt, last);
  EXPECT_EQ(Count(TR_QRY_TRADING_ACCOUNT, "account"), 1);
  EXPECT_EQ(Count(TR_QRY_INVESTOR_POSITION, "position"), 1);
  EXPECT_EQ(GetWaitCount(), 0);
}

// Orders never wait: one the API refuses (-2: an order unacknowledged; -3: too many a
// second) is answered to its window with the code and the reason, reaches the exchange
// never, and is not sent again; the order before it stands, once.
TEST_F(ExchFlowTest, AnOrderTheApiRefusesIsAnsweredWithItsCodeAndNeverSent) {
  struct Case {
    const char* name;
    const char* limits;
    const char* delay;
    int code;
    const char* reason;
    const char* refs[2];
  } const cases[] = {
      {"an order unacknowledged", "limits 0 1 0 1", "delay 1500 ReqOrderInsert", -2,
       "too many requests wait for answers", {"41", "42"}},
      {"too many a second", "limits 0 1 1 0", "delay 0", -3, "too many requests a second", {"51", "52"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    trades_.clear();
    ASSERT_EQ(exchange_.Command(c.limits), "OK");
    ASSERT_EQ(exchange_.Command(c.delay), "OK");
    const size_t before = ExchangeOrders();
    StartThread();
    ASSERT_TRUE(WaitState(kSessionLogin, kStateReady));
    CThostFtdcInputOrderField first = Order("cu2701", THOST_FTDC_D_Buy, 72540, 1, c.refs[0]);
    CThostFtdcInputOrderField second = Order("cu2701", THOST_FTDC_D_Buy, 72540, 1, c.refs[1]);
    SendTrade(TR_ORDER_INSERT, &first, sizeof first, "demo01", "first");
    SendTrade(TR_ORDER_INSERT, &second, sizeof second, "demo01", "second", 0x4321);
    const int refused = WaitTrade([](const TradeRec& r) { return std::string(r.head.szReqTag, 6) == "second"; });
    ASSERT_GE(refused, 0);
    const TradeRec r = trades_[size_t(refused)];
    EXPECT_EQ(r.head.nResult, c.code);
    EXPECT_EQ(r.head.nRequester, 0x4321);
    EXPECT_NE(r.body.find(c.reason), std::string::npos) << r.body;
    const int accepted = WaitTrade([](const TradeRec& t) {
      return t.head.nTrCode == TR_ORDER_INSERT && std::string(t.head.szReqTag, 5) == "first";
    });
    ASSERT_GE(accepted, 0);
    EXPECT_EQ(trades_[size_t(accepted)].head.nResult, 0) << trades_[size_t(accepted)].body;
    EXPECT_EQ(ExchangeOrders(), before + 1) << "the refused order never reached the exchange";
    EXPECT_EQ(Count(TR_ORDER_INSERT, "second"), 1);
    EXPECT_EQ(GetWaitCount(), 0) << "a refused order does not wait";
    StopThread();
    slot_ = nullptr;
  }
}

// The screen's query goes between the log-in answer and the log-in's investor query: the
// API refuses the investor query as busy, which goes again once the screen's query is
// answered; the log-in completes with its investor, the screen has its answer.
TEST_F(ExchFlowTest, ALogInStepTheApiFindsBusyGoesAgainAndTheLogInCompletes) {
  StartWithQueryInTheGap("delay 2500 ReqQryTradingAccount");
  ASSERT_TRUE(WaitStatus(kStatusApiConnected)) << "the log-in stayed unfinished";
  EXPECT_EQ(thread_->GetSessionState(kSessionLogin), kStateReady);
  EXPECT_EQ(Statuses(), std::vector<int>{kStatusApiConnected});
  CThostFtdcInvestorField investor;
  thread_->GetCertSvrInvestorInfo(investor);
  EXPECT_STREQ(investor.InvestorID, "demo01");
  const int at = WaitTrade([](const TradeRec& r) { return std::string(r.head.szReqTag, 6) == "screen"; });
  ASSERT_GE(at, 0);
  EXPECT_EQ(trades_[size_t(at)].head.nResult, 0) << trades_[size_t(at)].body;
  EXPECT_NE(ReadLog().find("refused [-2]"), std::string::npos) << "the investor query never found the API busy";
}

// The screen's query is never answered: the log-in's investor query, refused once a
// second, gives up after its tries and the log-in fails saying why, instead of hanging.
TEST_F(ExchFlowTest, ALogInStepTheApiStaysBusyForFailsTheLogInWithTheReason) {
  StartWithQueryInTheGap("mute ReqQryTradingAccount");
  ASSERT_TRUE(WaitStatus(kStatusApiFailed, 1, 30000));
  EXPECT_EQ(thread_->GetSessionState(kSessionLogin), kStateLoginFailed);
  CString text;
  EXPECT_EQ(thread_->TakeStatus(kStatusApiFailed, text), -2);
  EXPECT_NE(text.Find("<demo01> Log-in failed: API busy, investor query refused"), -1) << text.GetString();
  EXPECT_EQ(Statuses(), std::vector<int>{kStatusApiFailed});
}

}  // namespace
