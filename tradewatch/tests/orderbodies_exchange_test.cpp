// The bodies built from order frames, sent through the API library to the simulated
// exchange in this process: opening, closing today's and yesterday's positions, a cancel,
// an exercise and its cancel are taken; a close beyond the position gets the exchange's
// own error.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "ThostFtdcTraderApi.h"
#include "ctpexchange.h"
#include "cx_accounts.h"
#include "cx_errors.h"
#include "symboltable/symboltable.h"
#include "tradewatch/orderbodies.h"

namespace {

using namespace orderbody;

struct Event {
  std::string name;
  std::string record;
  int errorId = 0;
  std::string errorMsg;
  template <class T>
  T As() const {
    T t;
    std::memset(&t, 0, sizeof t);
    if (record.size() == sizeof t) std::memcpy(&t, record.data(), sizeof t);
    return t;
  }
};

// Records the callbacks the tests wait for.
class Spy : public CThostFtdcTraderSpi {
 public:
  // Waits for an event of that name satisfying pred, after those already taken.
  Event Next(const std::string& name, const std::function<bool(const Event&)>& pred = {}) {
    std::unique_lock<std::mutex> guard(lock_);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    size_t i = 0;
    for (;;) {
      for (; i < events_.size(); ++i) {
        if (taken_[i] || events_[i].name != name || (pred && !pred(events_[i]))) continue;
        taken_[i] = true;
        return events_[i];
      }
      if (cv_.wait_until(guard, deadline) == std::cv_status::timeout) {
        std::string seen;
        for (const Event& e : events_) seen += " " + e.name + (e.errorId ? "(" + std::to_string(e.errorId) + ")" : "");
        ADD_FAILURE() << "no " << name << "; seen:" << seen;
        return {};
      }
    }
  }

  void OnFrontConnected() override { Push("OnFrontConnected", nullptr, 0, nullptr); }
  void OnRspUserLogin(CThostFtdcRspUserLoginField* r, CThostFtdcRspInfoField* i, int, bool) override {
    Push("OnRspUserLogin", r, sizeof *r, i);
  }
  void OnRspSettlementInfoConfirm(CThostFtdcSettlementInfoConfirmField* r, CThostFtdcRspInfoField* i, int,
                                  bool) override {
    Push("OnRspSettlementInfoConfirm", r, sizeof *r, i);
  }
  void OnRspOrderInsert(CThostFtdcInputOrderField* r, CThostFtdcRspInfoField* i, int, bool) override {
    Push("OnRspOrderInsert", r, sizeof *r, i);
  }
  void OnRspOrderAction(CThostFtdcInputOrderActionField* r, CThostFtdcRspInfoField* i, int, bool) override {
    Push("OnRspOrderAction", r, sizeof *r, i);
  }
  void OnRspExecOrderInsert(CThostFtdcInputExecOrderField* r, CThostFtdcRspInfoField* i, int, bool) override {
    Push("OnRspExecOrderInsert", r, sizeof *r, i);
  }
  void OnRspExecOrderAction(CThostFtdcInputExecOrderActionField* r, CThostFtdcRspInfoField* i, int, bool) override {
    Push("OnRspExecOrderAction", r, sizeof *r, i);
  }
  void OnRspQryDepthMarketData(CThostFtdcDepthMarketDataField* r, CThostFtdcRspInfoField* i, int, bool) override {
    Push("OnRspQryDepthMarketData", r, sizeof *r, i);
  }
  void OnRtnOrder(CThostFtdcOrderField* r) override { Push("OnRtnOrder", r, sizeof *r, nullptr); }
  void OnRtnTrade(CThostFtdcTradeField* r) override { Push("OnRtnTrade", r, sizeof *r, nullptr); }
  void OnRtnExecOrder(CThostFtdcExecOrderField* r) override { Push("OnRtnExecOrder", r, sizeof *r, nullptr); }
  void OnErrRtnOrderInsert(CThostFtdcInputOrderField* r, CThostFtdcRspInfoField* i) override {
    Push("OnErrRtnOrderInsert", r, sizeof *r, i);
  }

 private:
  void Push(const char* name, const void* rec, size_t size, const CThostFtdcRspInfoField* info) {
    Event e;
    e.name = name;
    if (rec) e.record.assign(static_cast<const char*>(rec), size);
    if (info) {
      e.errorId = info->ErrorID;
      e.errorMsg = std::string(info->ErrorMsg, strnlen(info->ErrorMsg, sizeof info->ErrorMsg));
    }
    std::lock_guard<std::mutex> guard(lock_);
    events_.push_back(std::move(e));
    taken_.push_back(false);
    cv_.notify_all();
  }

  std::mutex lock_;
  std::condition_variable cv_;
  std::vector<Event> events_;
  std::vector<bool> taken_;
};

CODE_TABLE Instrument(const char* code, const char* exchange) {
  CODE_TABLE c;
  std::memset(&c, ' ', sizeof c);
  std::memset(c.szCode, 0, sizeof c.szCode);
  std::memcpy(c.szCode, code, std::strlen(code));
  std::memset(c.szExchangeId, 0, sizeof c.szExchangeId);
  std::memcpy(c.szExchangeId, exchange, std::strlen(exchange));
  c.cTickDecimals = '0';
  return c;
}

std::string Field(const char* p, size_t n) { return std::string(p, strnlen(p, n)); }

class BodiesAtTheExchange : public ::testing::Test {
 protected:
  void SetUp() override {
    ctpsim::ExchangeOptions o;
    o.accountsText = "[broker 9999]\nname=Demo broker\n[user 9999 demo01]\nname=Demo one\npassword=" +
                     ctpsim::HashSecret("pw-demo01") +
                     "\nbalance=10000000\nposition=cu2701:long:2:77900\nposition=SR703:short:5:5600\n";
    o.manualClock = true;
    o.startDate = 20261215;  // a Tuesday, in the morning session
    o.startTime = 100000;
    o.marketMode = 1;        // snapshots only by "tick"
    ASSERT_TRUE(exchange_.Start(o)) << exchange_.error();
    ASSERT_EQ(exchange_.Command("tick").rfind("OK", 0), 0u);

    api_ = CThostFtdcTraderApi::CreateFtdcTraderApi("");
    api_->RegisterSpi(&spy_);
    std::string front = exchange_.traderFront();
    api_->RegisterFront(front.data());
    api_->SubscribePrivateTopic(THOST_TERT_QUICK);
    api_->SubscribePublicTopic(THOST_TERT_QUICK);
    api_->Init();
    spy_.Next("OnFrontConnected");

    CThostFtdcReqUserLoginField login;
    std::memset(&login, 0, sizeof login);
    std::strcpy(login.BrokerID, "9999");
    std::strcpy(login.UserID, "demo01");
    std::strcpy(login.Password, "pw-demo01");
    ASSERT_EQ(api_->ReqUserLogin(&login, 1), 0);
    Event in = spy_.Next("OnRspUserLogin");
    ASSERT_EQ(in.errorId, 0);
    auto session = in.As<CThostFtdcRspUserLoginField>();
    front_ = session.FrontID;
    session_ = session.SessionID;

    CThostFtdcSettlementInfoConfirmField confirm;
    std::memset(&confirm, 0, sizeof confirm);
    std::strcpy(confirm.BrokerID, "9999");
    std::strcpy(confirm.InvestorID, "demo01");
    ASSERT_EQ(api_->ReqSettlementInfoConfirm(&confirm, 2), 0);
    ASSERT_EQ(spy_.Next("OnRspSettlementInfoConfirm").errorId, 0);
  }
  void TearDown() override {
    if (api_) api_->Release();
    exchange_.Stop();
  }

  ORDER_COMMONFRAME Frame(int kind, CODE_TABLE* code, int qty) {
    ORDER_COMMONFRAME f;
    f.Init();
    f.nOrderKind = kind;
    std::memcpy(f.szAccountNo, "demo01", 6);
    f.nQty = qty;
    f.nHedgeMode = orders::kHedgeSpeculation;
    f.pCodeTable = code;
    return f;
  }

  // The instrument's limits, as the exchange has them today.
  CThostFtdcDepthMarketDataField Depth(const char* code) {
    CThostFtdcQryDepthMarketDataField q;
    std::memset(&q, 0, sizeof q);
    std::strcpy(q.InstrumentID, code);
    EXPECT_EQ(api_->ReqQryDepthMarketData(&q, ++request_), 0);
    return spy_.Next("OnRspQryDepthMarketData").As<CThostFtdcDepthMarketDataField>();
  }

  // Sends a new-order body; its order reference.
  std::string SendOrder(const ORDER_COMMONFRAME& f) {
    CThostFtdcInputOrderField o;
    EXPECT_EQ(BuildNewOrder(f, kBroker, NextOrderRef(), &o), kBuilt);
    EXPECT_EQ(api_->ReqOrderInsert(&o, ++request_), 0);
    return Field(o.OrderRef, sizeof o.OrderRef);
  }
  CThostFtdcTradeField FillOf(const std::string& ref) {
    return spy_.Next("OnRtnTrade", [&](const Event& e) {
                 return Field(e.As<CThostFtdcTradeField>().OrderRef, 13) == ref;
               }).As<CThostFtdcTradeField>();
  }
  CThostFtdcOrderField OrderIn(const std::string& ref, char status) {
    return spy_.Next("OnRtnOrder", [&](const Event& e) {
                 auto o = e.As<CThostFtdcOrderField>();
                 return Field(o.OrderRef, 13) == ref && o.OrderStatus == status;
               }).As<CThostFtdcOrderField>();
  }

  static constexpr char kBroker[11] = "9999";
  ctpsim::Exchange exchange_;
  Spy spy_;
  CThostFtdcTraderApi* api_ = nullptr;
  int front_ = 0, session_ = 0, request_ = 10;
};

TEST_F(BodiesAtTheExchange, OpenCloseTodayCloseYesterdayCancelAndOverClose) {
  CODE_TABLE cu = Instrument("cu2701", "SHFE");
  const CThostFtdcDepthMarketDataField depth = Depth("cu2701");
  const int upper = static_cast<int>(depth.UpperLimitPrice), lower = static_cast<int>(depth.LowerLimitPrice);
  ASSERT_GT(lower, 0);

  // Open one lot at the upper limit, then close it as today's at the lower limit.
  ORDER_COMMONFRAME open = Frame(ORDERKIND_BUY_OPEN, &cu, 1);
  open.nPrice = upper;
  const CThostFtdcTradeField opened = FillOf(SendOrder(open));
  EXPECT_EQ(opened.OffsetFlag, THOST_FTDC_OF_Open);
  EXPECT_EQ(opened.Volume, 1);

  ORDER_COMMONFRAME today = Frame(ORDERKIND_SELL_CLOSE, &cu, 1);
  today.nPrice = lower;
  today.nCloseToday = 1;
  const CThostFtdcTradeField closedToday = FillOf(SendOrder(today));
  EXPECT_EQ(closedToday.OffsetFlag, THOST_FTDC_OF_CloseToday);
  EXPECT_EQ(closedToday.Direction, THOST_FTDC_D_Sell);

  // Yesterday's two lots of the account close with close-today 0.
  ORDER_COMMONFRAME yesterday = Frame(ORDERKIND_SELL_CLOSE, &cu, 2);
  yesterday.nPrice = lower;
  yesterday.nCloseToday = 0;
  const CThostFtdcOrderField done = OrderIn(SendOrder(yesterday), THOST_FTDC_OST_AllTraded);
  EXPECT_EQ(done.CombOffsetFlag[0], THOST_FTDC_OF_Close);
  EXPECT_EQ(done.VolumeTraded, 2);

  // Nothing is left: one more lot is refused with the exchange's error.
  ORDER_COMMONFRAME beyond = yesterday;
  beyond.nQty = 1;
  const std::string beyondRef = SendOrder(beyond);
  Event refused = spy_.Next("OnRspOrderInsert", [&](const Event& e) {
    return Field(e.As<CThostFtdcInputOrderField>().OrderRef, 13) == beyondRef;
  });
  EXPECT_EQ(refused.errorId, ctpsim::kErrOverClose.id);
  EXPECT_EQ(refused.errorMsg, ctpsim::kErrOverClose.text);

  // A resting order at the lower limit, cancelled by its reference, front and session.
  ORDER_COMMONFRAME resting = Frame(ORDERKIND_BUY_OPEN, &cu, 1);
  resting.nPrice = lower;
  const std::string restingRef = SendOrder(resting);
  OrderIn(restingRef, THOST_FTDC_OST_NoTradeQueueing);
  ORDER_COMMONFRAME cancel = Frame(ORDERKIND_CANCEL, &cu, 1);
  std::memcpy(cancel.szTargetOrderRef, restingRef.data(), restingRef.size());
  cancel.nTargetFrontNo = front_;
  cancel.nTargetSessionNo = session_;
  CThostFtdcInputOrderActionField action;
  ASSERT_EQ(BuildOrderAction(cancel, kBroker, &action), kBuilt);
  ASSERT_EQ(api_->ReqOrderAction(&action, ++request_), 0);
  OrderIn(restingRef, THOST_FTDC_OST_Canceled);

  // An order at any price where the exchange takes them, closed today on an exchange that
  // does not tell today's positions apart.
  CODE_TABLE m = Instrument("m2701", "DCE");
  ORDER_COMMONFRAME market = Frame(ORDERKIND_BUY_OPEN, &m, 1);
  market.nPriceType = orders::kPriceMarket;
  EXPECT_EQ(FillOf(SendOrder(market)).Volume, 1);
  ORDER_COMMONFRAME closeDce = Frame(ORDERKIND_SELL_CLOSE, &m, 1);
  closeDce.nPriceType = orders::kPriceMarket;
  const CThostFtdcTradeField closedDce = FillOf(SendOrder(closeDce));
  EXPECT_EQ(closedDce.OffsetFlag, THOST_FTDC_OF_Close);
}

TEST_F(BodiesAtTheExchange, ExerciseAfterBuyingTheOptionAndItsCancel) {
  CODE_TABLE call = Instrument("cu2702C77000", "SHFE");
  ORDER_COMMONFRAME buy = Frame(ORDERKIND_BUY_OPEN, &call, 1);
  buy.nPrice = static_cast<int>(Depth("cu2702C77000").UpperLimitPrice);
  EXPECT_EQ(FillOf(SendOrder(buy)).Volume, 1);

  ORDER_COMMONFRAME exercise = Frame(ORDERKIND_EXERCISE, &call, 1);
  CThostFtdcInputExecOrderField e;
  ASSERT_EQ(BuildExercise(exercise, kBroker, NextOrderRef(), &e), kBuilt);
  ASSERT_EQ(api_->ReqExecOrderInsert(&e, ++request_), 0);
  const std::string ref = Field(e.ExecOrderRef, sizeof e.ExecOrderRef);
  auto isRef = [&](char result) {
    return [&ref, result](const Event& ev) {
      auto x = ev.As<CThostFtdcExecOrderField>();
      return Field(x.ExecOrderRef, 13) == ref && x.ExecResult == result;
    };
  };
  const auto taken = spy_.Next("OnRtnExecOrder", isRef(THOST_FTDC_OER_NoExec)).As<CThostFtdcExecOrderField>();
  EXPECT_EQ(taken.OrderSubmitStatus, THOST_FTDC_OSS_Accepted);
  EXPECT_EQ(taken.PosiDirection, THOST_FTDC_PD_Long);

  ORDER_COMMONFRAME cancel = Frame(ORDERKIND_EXERCISE_CANCEL, &call, 1);
  std::memcpy(cancel.szTargetExecRef, ref.data(), ref.size());
  cancel.nTargetFrontNo = front_;
  cancel.nTargetSessionNo = session_;
  CThostFtdcInputExecOrderActionField a;
  ASSERT_EQ(BuildExerciseCancel(cancel, kBroker, &a), kBuilt);
  ASSERT_EQ(api_->ReqExecOrderAction(&a, ++request_), 0);
  spy_.Next("OnRtnExecOrder", isRef(THOST_FTDC_OER_Canceled));
}

}  // namespace
