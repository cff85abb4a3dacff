// The exchange-API sessions logging in, out and in again on the API's own threads while the
// caller's thread reads their states, log-in records and investor, and sends trade frames
// that the connection thread checks against the session's log-in. Run under
// ThreadSanitizer on the thread road.
#include <cstring>
#include <string>

#include "exch_fixture.h"

using namespace exchtest;
using namespace gateway;

namespace {

class ExchThreadTest : public ExchFixture {
 protected:
  // The exchange takes any number of queries at once: a query sent while a session logs in
  // must not find the API busy with the log-in's own investor query.
  void SetUp() override {
    ExchFixture::SetUp();
    ASSERT_EQ(exchange_.Command("limits 0 0 0 0"), "OK");
  }
  // Everything the caller's thread reads of the sessions, and now and then an account
  // query, whose log-in the connection thread checks (answered at once while the session
  // is down); true once the wanted status count is reached.
  bool ReadWhileWaiting(int status, int count) {
    const int state = thread_->GetSessionState(kSessionLogin);
    reads_ += state >= 0;
    reads_ += thread_->GetSessionState(kSessionMarketData, "9999", "demo01") >= 0;
    CThostFtdcInvestorField investor;
    thread_->GetCertSvrInvestorInfo(investor);
    char day[9] = {}, time[9] = {};
    thread_->GetCertSvrLoginDate(day, time);
    CThostFtdcRspInfoField info;
    thread_->GetTDLoginRspInfo(info);
    CThostFtdcQryTradingAccountField account;
    memset(&account, 0, sizeof account);
    strcpy(account.BrokerID, "9999");
    strcpy(account.InvestorID, "demo01");
    if (++passes_ % 5 == 0)
      SendTrade(TR_QRY_TRADING_ACCOUNT, &account, sizeof account, "demo01", "read", 0x1234, 1);
    DrainAll();
    return notify_.Count(WM_TIV_CONNECTION_STATE, status) >= count;
  }
  bool WaitReading(int status, int count) {
    return gwtest::PumpUntil([&] { return ReadWhileWaiting(status, count); }, 30000);
  }
  // An account query answered without an error after the last one sent.
  bool QueryAnswered(const char* tag) {
    CThostFtdcQryTradingAccountField account;
    memset(&account, 0, sizeof account);
    strcpy(account.BrokerID, "9999");
    strcpy(account.InvestorID, "demo01");
    SendTrade(TR_QRY_TRADING_ACCOUNT, &account, sizeof account, "demo01", tag, 0x1234, 1);
    const int at = WaitTrade([&](const TradeRec& r) { return std::string(r.head.szReqTag, strlen(tag)) == tag; }, 30000);
    return at >= 0 && trades_[size_t(at)].head.nResult == 0;
  }

  int reads_ = 0;
  int passes_ = 0;
};

// Both sides lost and logged in again, round after round: the API's threads log out and in
// (the trading side's front and session with it) while the caller reads.
TEST_F(ExchThreadTest, SessionsReconnectingWhileTheCallerReadsTheirStates) {
  for (const char* site : {"DEMO", "KSDEMO"}) {
    SCOPED_TRACE(site);
    notify_.notes.clear();
    trades_.clear();
    StartThread("demo01", "pw-demo01", true, 1, site);
    ASSERT_TRUE(WaitReading(kStatusApiConnected, 1));
    constexpr int kRounds = 3;
    for (int round = 1; round <= kRounds; ++round) {
      SCOPED_TRACE(round);
      // A query answered while the session is up, then both sides go.
      ASSERT_TRUE(QueryAnswered(("up" + std::to_string(round)).c_str()));
      ASSERT_EQ(exchange_.Command("disconnect trader").rfind("OK", 0), 0u);
      ASSERT_EQ(exchange_.Command("disconnect md").rfind("OK", 0), 0u);
      ASSERT_TRUE(WaitReading(kStatusApiRetryOk, 2 * round));
    }
    EXPECT_TRUE(WaitState(kSessionLogin, kStateReconnected));
    EXPECT_TRUE(WaitState(kSessionMarketData, kStateReconnected));
    EXPECT_TRUE(QueryAnswered("after"));
    StopThread();
  }
  EXPECT_GT(reads_, 0);
}

// The market-data side lost without reconnection: its thread logs the trading side out (the
// partner's flags and session) while the caller reads and sends.
TEST_F(ExchThreadTest, APartnerLoggedOutFromTheOtherSidesThreadWhileTheCallerReads) {
  StartThread();
  ASSERT_TRUE(WaitReading(kStatusApiConnected, 1));
  ASSERT_EQ(exchange_.Command("disconnect md").rfind("OK", 0), 0u);
  ASSERT_TRUE(WaitReading(kStatusApiLost, 1));
  EXPECT_TRUE(gwtest::PumpUntil(
      [&] {
        ReadWhileWaiting(kStatusApiLost, 1);
        return thread_->GetSessionState(kSessionLogin) == kStatePartnerFailed;
      },
      15000));
  trades_.clear();
  CThostFtdcInputOrderField order = Order("cu2701", THOST_FTDC_D_Buy, 77000, 1, "9");
  SendTrade(TR_ORDER_INSERT, &order, sizeof order);
  const int at = WaitTrade([](const TradeRec& r) { return r.head.nTrCode == TR_ORDER_INSERT; });
  ASSERT_GE(at, 0);
  EXPECT_EQ(trades_[size_t(at)].body, "TestSys(demo01) is not connected");
}

}  // namespace
