// The Kingstar API against the simulated exchange: its shorter records, its order
// number padding and its way of telling a cancel.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "KSMarketDataAPI.h"
#include "KSTradeAPI.h"
#include "ctpexchange.h"
#include "cx_accounts.h"

// Inside the namespace, the records named here are Kingstar's.
namespace KingstarAPI {
namespace {

// N comes from the field itself, so the text is cut to fit and a terminator remains: in a field of
// 3, "abcd" leaves "ab".
template <size_t N>
void Set(char (&field)[N], const std::string& text) {
  std::memset(field, 0, N);
  std::memcpy(field, text.data(), std::min(text.size(), N - 1));
}

// Records the Kingstar callbacks the tests look at.
class Spy : public CThostFtdcTraderSpi, public CThostFtdcMdSpi {
 public:
  // One callback as it arrived. The record is kept as raw bytes, copied because the API's record
  // ends with the callback; it is empty when the callback had none. An error of 0 stands both for
  // no info and for an info without an error.
  struct Seen {
    std::string name;
    std::string record;
    int error = 0;
  };
  // Both base classes declare this callback, and OnRspUserLogin too, with the same signature. One
  // override therefore serves the trader and the market data API.
  void OnFrontConnected() override { Add("connected", nullptr, 0, nullptr); }
  // sizeof *r is settled at compile time, so a null r is not read here; Add tests the pointer
  // before it copies.
  void OnRspUserLogin(CThostFtdcRspUserLoginField* r, CThostFtdcRspInfoField* i, int, bool) override {
    Add("login", r, sizeof *r, i);
  }
  void OnRspSettlementInfoConfirm(CThostFtdcSettlementInfoConfirmField* r, CThostFtdcRspInfoField* i, int,
                                  bool) override {
    Add("confirm", r, sizeof *r, i);
  }
  void OnRtnOrder(CThostFtdcOrderField* r) override { Add("order", r, sizeof *r, nullptr); }
  void OnRtnTrade(CThostFtdcTradeField* r) override { Add("trade", r, sizeof *r, nullptr); }
  void OnRspOrderInsert(CThostFtdcInputOrderField* r, CThostFtdcRspInfoField* i, int, bool) override {
    Add("insert-error", r, sizeof *r, i);
  }
  void OnRspQryOrder(CThostFtdcOrderField* r, CThostFtdcRspInfoField* i, int, bool) override {
    Add("query-order", r, r ? sizeof *r : 0, i);
  }
  void OnRtnDepthMarketData(CThostFtdcDepthMarketDataField* r) override { Add("depth", r, sizeof *r, nullptr); }

  // The n-th callback of that name (from 0), waiting for it.
  Seen Wait(const std::string& name, int n = 0) {
    // The lock guards seen_ against the API's thread, which appends through Add; wait_for lets go
    // of it while it sleeps.
    std::unique_lock<std::mutex> guard(lock_);
    Seen found;
    // The condition is tested before the first sleep, so a callback that came before this call is
    // found too. On a timeout the test is marked failed and an empty Seen returned, which As then
    // reports as a wrong size.
    bool ok = cv_.wait_for(guard, std::chrono::seconds(10), [&] {
      // The count restarts with each scan, and k goes up just on a matching name: with n = 2 the
      // third callback of that name is taken. Entries are not removed, so asking again gives the
      // same one.
      int k = 0;
      for (const Seen& s : seen_)
        if (s.name == name && k++ == n) {
          found = s;
          return true;
        }
      return false;
    });
    EXPECT_TRUE(ok) << "no " << name << " #" << n;
    return found;
  }

 private:
  // Runs on the API's callback thread. The bytes are copied before it returns, and waiters are
  // woken to scan again.
  void Add(const char* name, const void* r, size_t size, CThostFtdcRspInfoField* i) {
    std::lock_guard<std::mutex> guard(lock_);
    Seen s;
    s.name = name;
    if (r) s.record.assign(static_cast<const char*>(r), size);
    s.error = i ? i->ErrorID : 0;
    seen_.push_back(std::move(s));
    cv_.notify_all();
  }
  std::mutex lock_;
  std::condition_variable cv_;
  std::vector<Seen> seen_;
};

// Turns the kept bytes back into a record. The size check shows that the callback delivered
// Kingstar's layout and not the longer CTP one; on a mismatch the result is all zero, so later
// checks do not read stray bytes.
template <class T>
T As(const Spy::Seen& s) {
  T t;
  std::memset(&t, 0, sizeof t);
  EXPECT_EQ(s.record.size(), sizeof t);
  if (s.record.size() == sizeof t) std::memcpy(&t, s.record.data(), sizeof t);
  return t;
}

// Googletest builds a new fixture for each test, so each one starts its own exchange with an empty
// Spy.
class Kingstar : public ::testing::Test {
 protected:
  void SetUp() override {
    ctpsim::ExchangeOptions o;
    // One account, whose broker, user and password must agree with what Login fills in.
    o.accountsText = "[user 8888 ks01]\npassword=" + ctpsim::HashSecret("ks-secret") + "\nbalance=10000000\n";
    o.instrumentsDir = INSTRUMENT_DATA_DIR;
    o.manualClock = true;
    o.startDate = 20261215;
    o.startTime = 100000;
    o.marketMode = 1;
    // A fatal failure in SetUp keeps the test body from running without an exchange.
    ASSERT_TRUE(exchange_.Start(o)) << exchange_.error();
  }
  // Also runs after a failed assertion. The API objects must go before the members are destroyed,
  // because their callbacks write to spy_; a pointer still null belongs to an API the test did not
  // create.
  void TearDown() override {
    if (trader_) trader_->Release();
    if (md_) md_->Release();
  }
  CThostFtdcReqUserLoginField Login() {
    CThostFtdcReqUserLoginField r;
    std::memset(&r, 0, sizeof r);
    Set(r.BrokerID, "8888");
    Set(r.UserID, "ks01");
    Set(r.Password, "ks-secret");
    return r;
  }
  ctpsim::Exchange exchange_;
  Spy spy_;
  CThostFtdcTraderApi* trader_ = nullptr;
  CThostFtdcMdApi* md_ = nullptr;
};

// Follows one order from log-in through insert, acceptance and cancel to a query, checking at each
// stage that the Kingstar layout and conventions hold.
TEST_F(Kingstar, OrdersInKingstarRecords) {
  trader_ = CThostFtdcTraderApi::CreateFtdcTraderApi("");
  trader_->RegisterSpi(&spy_);
  // RegisterFront takes a char* that is not const, so the address needs a string of its own to
  // point into.
  std::string front = exchange_.traderFront();
  trader_->RegisterFront(front.data());
  // In the CTP API the topics are to be chosen before Init, which starts the connection.
  trader_->SubscribePrivateTopic(THOST_TERT_QUICK);
  trader_->SubscribePublicTopic(THOST_TERT_QUICK);
  trader_->Init();
  spy_.Wait("connected");
  CThostFtdcReqUserLoginField login = Login();  // 188 bytes, no log-in remark
  ASSERT_EQ(trader_->ReqUserLogin(&login, 1), 0);
  Spy::Seen in = spy_.Wait("login");
  ASSERT_EQ(in.error, 0);
  auto session = As<CThostFtdcRspUserLoginField>(in);
  CThostFtdcSettlementInfoConfirmField c;
  std::memset(&c, 0, sizeof c);
  Set(c.BrokerID, "8888");
  Set(c.InvestorID, "ks01");
  ASSERT_EQ(trader_->ReqSettlementInfoConfirm(&c, 2), 0);
  ASSERT_EQ(spy_.Wait("confirm").error, 0);

  // A DCE order resting under the market: 184 bytes in, 576-byte order records out.
  CThostFtdcInputOrderField o;
  // Fields not set below go to the exchange as zero.
  std::memset(&o, 0, sizeof o);
  Set(o.BrokerID, "8888");
  Set(o.InvestorID, "ks01");
  Set(o.InstrumentID, "m2703");
  Set(o.OrderRef, "7");
  o.OrderPriceType = THOST_FTDC_OPT_LimitPrice;
  o.Direction = THOST_FTDC_D_Buy;
  o.CombOffsetFlag[0] = THOST_FTDC_OF_Open;
  o.CombHedgeFlag[0] = THOST_FTDC_HF_Speculation;
  o.LimitPrice = 2738;  // the lower limit
  o.VolumeTotalOriginal = 2;
  o.TimeCondition = THOST_FTDC_TC_GFD;
  o.VolumeCondition = THOST_FTDC_VC_AV;
  o.MinVolume = 1;
  ASSERT_EQ(trader_->ReqOrderInsert(&o, 3), 0);
  // The order callbacks are counted: 0 is the submission, 1 the acceptance and 2 the cancel.
  auto submitted = As<CThostFtdcOrderField>(spy_.Wait("order", 0));
  EXPECT_STREQ(submitted.InstrumentID, "m2703");
  EXPECT_EQ(submitted.VolumeTotalOriginal, 2);
  EXPECT_EQ(submitted.LimitPrice, 2738);
  // Equal session numbers in two different records show that the field sits at the right place in
  // both.
  EXPECT_EQ(submitted.SessionID, session.SessionID);
  auto accepted = As<CThostFtdcOrderField>(spy_.Wait("order", 1));
  EXPECT_EQ(accepted.OrderSubmitStatus, THOST_FTDC_OSS_Accepted);
  EXPECT_EQ(std::strlen(accepted.OrderSysID), 12u);  // right-aligned in 12 characters
  EXPECT_EQ(accepted.OrderSysID[0], ' ');
  // The exchange's first order is number 1, so eleven blanks come before the digit at index 11.
  EXPECT_EQ(accepted.OrderSysID[11], '1');

  // Cancelled: cancel submitted and cancelled, where the CTP API says accepted.
  CThostFtdcInputOrderActionField a;
  std::memset(&a, 0, sizeof a);
  Set(a.BrokerID, "8888");
  Set(a.InvestorID, "ks01");
  Set(a.ExchangeID, "DCE");
  // Copied byte for byte, so the blanks go back to the exchange and the cancel also shows that a
  // padded number is accepted.
  std::memcpy(a.OrderSysID, accepted.OrderSysID, sizeof a.OrderSysID);  // padded as it came
  a.ActionFlag = THOST_FTDC_AF_Delete;
  ASSERT_EQ(trader_->ReqOrderAction(&a, 4), 0);
  auto cancelled = As<CThostFtdcOrderField>(spy_.Wait("order", 2));
  EXPECT_EQ(cancelled.OrderStatus, THOST_FTDC_OST_Canceled);
  EXPECT_EQ(cancelled.OrderSubmitStatus, THOST_FTDC_OSS_CancelSubmitted);

  // Queries give the same records.
  CThostFtdcQryOrderField q;
  // A zeroed query names no instrument or order number to narrow the result.
  std::memset(&q, 0, sizeof q);
  ASSERT_EQ(trader_->ReqQryOrder(&q, 5), 0);
  auto queried = As<CThostFtdcOrderField>(spy_.Wait("query-order"));
  // Queried orders pass through the same conversion as pushed ones, so number and submit status
  // must agree with what was pushed.
  EXPECT_STREQ(queried.OrderSysID, accepted.OrderSysID);
  EXPECT_EQ(queried.OrderSubmitStatus, THOST_FTDC_OSS_CancelSubmitted);
}

TEST_F(Kingstar, MarketDataWithTheShorterLogIn) {
  md_ = CThostFtdcMdApi::CreateFtdcMdApi("");
  md_->RegisterSpi(&spy_);
  std::string front = exchange_.mdFront();
  md_->RegisterFront(front.data());
  md_->Init();
  spy_.Wait("connected");
  // This log-in is shorter than the CTP record, so it exercises the zero filling in the market
  // data API's own ReqUserLogin.
  CThostFtdcReqUserLoginField login = Login();
  ASSERT_EQ(md_->ReqUserLogin(&login, 1), 0);
  ASSERT_EQ(spy_.Wait("login").error, 0);
  // Writable arrays, because SubscribeMarketData takes char* elements and a string literal does
  // not convert to one.
  char id[] = "sc2701";
  char* ids[] = {id};
  ASSERT_EQ(md_->SubscribeMarketData(ids, 1), 0);
  auto depth = As<CThostFtdcDepthMarketDataField>(spy_.Wait("depth"));
  EXPECT_STREQ(depth.InstrumentID, "sc2701");
  EXPECT_STREQ(depth.ExchangeID, "INE");
  // The day comes from startDate in SetUp, 20261215, given back as text.
  EXPECT_STREQ(md_->GetTradingDay(), "20261215");
}

}  // namespace
}  // namespace KingstarAPI
