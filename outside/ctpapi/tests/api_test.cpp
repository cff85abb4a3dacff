// The API objects against the in-process exchange with faults: request results and flow
// control, lost fronts with their reasons, refused log-ins, authentication, resumption
// of the private flow, and release from a callback.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <dirent.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstring>
#include <deque>
#include <fstream>
#include <thread>

#include "ctp_testing.h"
#include "ctpexchange.h"

namespace ctptest {
namespace {

// Drives real trader and market data API objects over local connections against an exchange
// running in the same process. A test starts the exchange, lets an API object connect and log in,
// and then reads the callbacks that its spy recorded. Faults, price moves and market states are
// set by text commands to the exchange, while time moves through its manual clock. The spies are
// called from the API's side, so they have to live until the API objects are released. A derived
// fixture adds a temporary folder for tests whose state must outlive an API object or the
// exchange.
class Api : public ::testing::Test {
 protected:
  // The clock starts at 10:00:00 on 15 December 2026 and stands still until a test advances it.
  // Tests change single fields of this copy before they call Start.
  ctpsim::ExchangeOptions Options() {
    ctpsim::ExchangeOptions o;
    o.accountsText = AccountsText();
    o.instrumentsDir = InstrumentDir();
    o.manualClock = true;
    o.startDate = 20261215;
    o.startTime = 100000;
    o.marketMode = 1;
    return o;
  }
  void Start(const ctpsim::ExchangeOptions& o) { ASSERT_TRUE(exchange_.Start(o)) << exchange_.error(); }
  // API objects are released while the exchange still runs and before the spies, being members,
  // are destroyed.
  void TearDown() override {
    for (CThostFtdcTraderApi* api : traders_) api->Release();
    if (md_) md_->Release();
    exchange_.Stop();
  }

  // The spy, the front and the resume modes have to be set before Init, which starts the
  // connecting. It returns after OnFrontConnected, so the caller can log in at once. The object is
  // listed for TearDown; a test that wants it gone earlier has to use Forget.
  CThostFtdcTraderApi* Trader(TraderSpy& spy, THOST_TE_RESUME_TYPE mode = THOST_TERT_QUICK, const char* flow = "") {
    CThostFtdcTraderApi* api = CThostFtdcTraderApi::CreateFtdcTraderApi(flow);
    traders_.push_back(api);
    api->RegisterSpi(&spy);
    // RegisterFront takes a non-const char pointer, hence a local string whose data can be handed
    // over.
    std::string front = exchange_.traderFront();
    api->RegisterFront(front.data());
    api->SubscribePrivateTopic(mode);
    api->SubscribePublicTopic(mode);
    api->Init();
    spy.events.Next("OnFrontConnected");
    return api;
  }
  // Releases an object in mid-test and takes it off the list, so that TearDown does not release it
  // a second time. The object must have come from Trader, or there is nothing to erase.
  void Forget(CThostFtdcTraderApi* api) {
    api->Release();
    traders_.erase(std::find(traders_.begin(), traders_.end(), api));
  }
  // Checks only that the request went out; the answer goes back to the caller as it is, since
  // refused log-ins also arrive as OnRspUserLogin.
  Event LogIn(CThostFtdcTraderApi* api, TraderSpy& spy, const char* user = "demo01", const char* password = "pw-demo01") {
    auto req = Login("9999", user, password);
    EXPECT_EQ(api->ReqUserLogin(&req, 1), 0);
    return spy.events.Next("OnRspUserLogin");
  }
  // Works for demo01 only. Tests call it before their first order; the resume test confirms in its
  // first session and places an order in its fourth without confirming again.
  void Confirm(CThostFtdcTraderApi* api, TraderSpy& spy) {
    CThostFtdcSettlementInfoConfirmField c;
    std::memset(&c, 0, sizeof c);
    Set(c.BrokerID, "9999");
    Set(c.InvestorID, "demo01");
    ASSERT_EQ(api->ReqSettlementInfoConfirm(&c, 2), 0);
    ASSERT_EQ(spy.events.Next("OnRspSettlementInfoConfirm").ErrorID(), 0);
  }
  // A resting order far under the market, told up to its acceptance.
  void RestingOrder(CThostFtdcTraderApi* api, TraderSpy& spy, const char* ref) {
    auto o = LimitOrder("cu2701", THOST_FTDC_D_Buy, THOST_FTDC_OF_Open, 72540, 1, ref);
    ASSERT_EQ(api->ReqOrderInsert(&o, 5), 0);
    // Passes over notices of other orders and this order's earlier one. An order has brought two
    // notices by the time it rests, a number that the tests below count on.
    spy.events.Next("OnRtnOrder", [&](const Event& e) {
      auto r = e.As<CThostFtdcOrderField>();
      return Trimmed(r.OrderRef) == ref && r.OrderStatus == THOST_FTDC_OST_NoTradeQueueing;
    });
  }
  // Counts notices, not orders, and looks at everything recorded, including events that Next has
  // already handed out.
  int Orders(TraderSpy& spy, const char* ref) {
    int n = 0;
    for (const Event& e : spy.events.Snapshot())
      if (e.name == "OnRtnOrder" && Trimmed(e.As<CThostFtdcOrderField>().OrderRef) == ref) ++n;
    return n;
  }

  // Spies outlive the API objects that call them (released in TearDown).
  TraderSpy& NewSpy() { return spies_.emplace_back(); }

  ctpsim::Exchange exchange_;
  // A deque keeps references to its elements valid when another is added; a vector could move the
  // spies while API objects still hold their addresses.
  std::deque<TraderSpy> spies_;
  MdSpy mdSpy_;
  std::vector<CThostFtdcTraderApi*> traders_;
  // Stays null in tests without market data, which is why TearDown checks it.
  CThostFtdcMdApi* md_ = nullptr;
};

TEST_F(Api, RequestsAnswerMinusOneWhenNothingCanGo) {
  Start(Options());
  // Created by hand because Trader would call Init. It is not on the list, so the test has to
  // release it itself.
  CThostFtdcTraderApi* api = CThostFtdcTraderApi::CreateFtdcTraderApi("");
  auto req = Login("9999", "demo01", "pw-demo01");
  EXPECT_EQ(api->ReqUserLogin(&req, 1), -1);  // before Init: not connected
  EXPECT_STREQ(api->GetTradingDay(), "");
  api->Release();
  TraderSpy& spy = NewSpy();
  api = Trader(spy);
  // Even on an open connection a null request is turned down by the call itself, with -1.
  EXPECT_EQ(api->ReqUserLogin(nullptr, 1), -1);
  EXPECT_EQ(api->ReqQryOrder(nullptr, 1), -1);
  // Requests before the log-in are answered by the front with "not logged in".
  CThostFtdcQryOrderField q;
  std::memset(&q, 0, sizeof q);
  // A 0 says only that the request was sent. The refusal comes later as error 6, under the same
  // request id 3.
  ASSERT_EQ(api->ReqQryOrder(&q, 3), 0);
  Event e = spy.events.Next("OnRspQryOrder");
  EXPECT_EQ(e.ErrorID(), 6);
  EXPECT_EQ(e.requestId, 3);
}

TEST_F(Api, FlowControlRefusesWhatComesTooFast) {
  ctpsim::ExchangeOptions o = Options();
  // With 100 queries a second allowed, it is the limit of one in flight that stops the second
  // query, so the answer is -2 and not the -3 of a rate limit.
  o.queryRate = 100;
  o.queryInFlight = 1;
  o.orderRate = 3;
  Start(o);
  TraderSpy& spy = NewSpy();
  CThostFtdcTraderApi* api = Trader(spy);
  ASSERT_EQ(LogIn(api, spy).ErrorID(), 0);
  Confirm(api, spy);
  // A query whose answer does not come keeps the next one out.
  ASSERT_EQ(exchange_.Command("mute ReqQryTradingAccount"), "OK");
  CThostFtdcQryTradingAccountField qa;
  std::memset(&qa, 0, sizeof qa);
  ASSERT_EQ(api->ReqQryTradingAccount(&qa, 10), 0);
  CThostFtdcQryInvestorPositionField qp;
  std::memset(&qp, 0, sizeof qp);
  EXPECT_EQ(api->ReqQryInvestorPosition(&qp, 11), -2);
  // A refused query changes nothing about the one still open, so trying again gets the same
  // answer.
  EXPECT_EQ(api->ReqQryInvestorPosition(&qp, 11), -2);
  // Orders have their own limit: three a second.
  int results[4];
  for (int i = 0; i < 4; ++i) {
    auto order = LimitOrder("cu2701", THOST_FTDC_D_Buy, THOST_FTDC_OF_Open, 72540, 1, std::to_string(20 + i).c_str());
    // The loop only stores the results and checks them afterwards, so the four calls stay within
    // one second: the first three use up the limit and the fourth gets -3.
    results[i] = api->ReqOrderInsert(&order, 20 + i);
  }
  EXPECT_EQ(results[0], 0);
  EXPECT_EQ(results[1], 0);
  EXPECT_EQ(results[2], 0);
  EXPECT_EQ(results[3], -3);
  // A new connection forgets what was in flight.
  ASSERT_EQ(exchange_.Command("disconnect trader"), "OK 1");
  // Without a named reason the command cuts the connection as a failed read.
  EXPECT_EQ(spy.events.Next("OnFrontDisconnected").value, THOST_FTDC_DR_ReadFailed);
  spy.events.Next("OnFrontConnected");
  ASSERT_EQ(LogIn(api, spy).ErrorID(), 0);
  // The muted account query was never answered, yet this one goes out, as the count of open
  // queries ended with the old connection. The muting covers ReqQryTradingAccount only, so the
  // answer arrives.
  EXPECT_EQ(api->ReqQryInvestorPosition(&qp, 12), 0);
  EXPECT_TRUE(spy.events.Next("OnRspQryInvestorPosition").requestId == 12);
}

TEST_F(Api, LostFrontsAreReportedWithTheirReason) {
  ctpsim::ExchangeOptions o = Options();
  // A beat every 50 ms against a timeout of 400 ms leaves room for eight missed beats, so there is
  // time for a warning before the front is given up, and the wait stays short.
  o.heartbeatMs = 50;
  o.timeoutMs = 400;
  Start(o);
  TraderSpy& spy = NewSpy();
  CThostFtdcTraderApi* api = Trader(spy);
  ASSERT_EQ(LogIn(api, spy).ErrorID(), 0);
  struct Case {
    const char* command;
    int reason;
  } cases[] = {
      {"disconnect trader 9999/demo01 read", THOST_FTDC_DR_ReadFailed},
      {"disconnect trader * badframe", THOST_FTDC_DR_BadPacket},
      {"disconnect all * heartbeat", THOST_FTDC_DR_HeartbeatTimeout},
  };
  for (const Case& c : cases) {
    // Remembers how many events there are before the command, so that a disconnection from an
    // earlier round cannot satisfy the wait.
    size_t from = spy.events.size();
    // The number is the count of connections hit. The same single connection is reached by user,
    // by "*" among the traders, and by "all".
    ASSERT_EQ(exchange_.Command(c.command), "OK 1") << c.command;
    int at = spy.events.WaitFor("OnFrontDisconnected", {}, from);
    ASSERT_GE(at, 0) << c.command;
    EXPECT_EQ(spy.events.Snapshot()[size_t(at)].value, c.reason) << c.command;
    // The API connects again by itself.
    ASSERT_GE(spy.events.WaitFor("OnFrontConnected", {}, size_t(at)), 0) << c.command;
    // WaitFor searched from a given index; Next moves the spy's own reading position past the
    // reconnection before the log-in is read.
    spy.events.Next("OnFrontConnected");
    ASSERT_EQ(LogIn(api, spy).ErrorID(), 0) << c.command;
  }
  // A silent front is noticed before it is given up.
  EXPECT_GE(spy.events.Count("OnHeartBeatWarning"), 1);
}

TEST_F(Api, RefusedAndWeakLogIns) {
  Start(Options());
  TraderSpy& spy = NewSpy();
  CThostFtdcTraderApi* api = Trader(spy);
  EXPECT_EQ(LogIn(api, spy, "demo01", "wrong").ErrorID(), 3);
  EXPECT_EQ(LogIn(api, spy, "off04", "pw-off04").ErrorID(), 4);
  // An unknown user gets the same 3 as a wrong password, so the answer does not tell which of the
  // two was wrong.
  EXPECT_EQ(LogIn(api, spy, "nobody", "x").ErrorID(), 3);
  // Holds for log-ins until accept-login; the words after the number become the error message,
  // even for a correct password.
  ASSERT_EQ(exchange_.Command("refuse-login trader 75 Front closed"), "OK");
  Event refused = LogIn(api, spy);
  EXPECT_EQ(refused.ErrorID(), 75);
  EXPECT_STREQ(refused.info.ErrorMsg, "Front closed");
  ASSERT_EQ(exchange_.Command("accept-login"), "OK");
  // A weak password logs in and says so; the session works, and a new password clears it.
  Event weak = LogIn(api, spy, "weak03", "pw-weak03");
  EXPECT_EQ(weak.ErrorID(), 131);
  // The error id is not 0 here, so it is the session number that shows that the log-in counted.
  EXPECT_NE(weak.As<CThostFtdcRspUserLoginField>().SessionID, 0);
  CThostFtdcUserPasswordUpdateField p;
  std::memset(&p, 0, sizeof p);
  Set(p.BrokerID, "9999");
  Set(p.UserID, "weak03");
  Set(p.OldPassword, "pw-weak03");
  Set(p.NewPassword, "Much-better-9");
  ASSERT_EQ(api->ReqUserPasswordUpdate(&p, 8), 0);
  EXPECT_EQ(spy.events.Next("OnRspUserPasswordUpdate").ErrorID(), 0);
  // The running exchange takes the new password at once, and from then on the old one is simply
  // wrong.
  EXPECT_EQ(LogIn(api, spy, "weak03", "Much-better-9").ErrorID(), 0);
  EXPECT_EQ(LogIn(api, spy, "weak03", "pw-weak03").ErrorID(), 3);
}

TEST_F(Api, AuthenticationComesBeforeTheLogIn) {
  Start(Options());
  TraderSpy& spy = NewSpy();
  CThostFtdcTraderApi* api = Trader(spy);
  // The same user and password are accepted at the end of this test, so 64 is about the missing
  // authentication alone.
  EXPECT_EQ(LogIn(api, spy, "demo02", "pw-demo02").ErrorID(), 64);
  CThostFtdcReqAuthenticateField a;
  std::memset(&a, 0, sizeof a);
  Set(a.BrokerID, "9999");
  Set(a.UserID, "demo02");
  Set(a.UserProductInfo, "TESTPROD");
  Set(a.AuthCode, "wrong");
  ASSERT_EQ(api->ReqAuthenticate(&a, 4), 0);
  EXPECT_EQ(spy.events.Next("OnRspAuthenticate").ErrorID(), 63);
  // Each attempt changes one thing: first a wrong code with the right product, then the right code
  // with a wrong product, then both right. Both refusals answer 63.
  Set(a.AuthCode, "auth-02");
  Set(a.UserProductInfo, "OTHER");
  ASSERT_EQ(api->ReqAuthenticate(&a, 5), 0);
  EXPECT_EQ(spy.events.Next("OnRspAuthenticate").ErrorID(), 63);  // the code is for another product
  Set(a.UserProductInfo, "TESTPROD");
  ASSERT_EQ(api->ReqAuthenticate(&a, 6), 0);
  Event ok = spy.events.Next("OnRspAuthenticate");
  EXPECT_EQ(ok.ErrorID(), 0);
  EXPECT_STREQ(ok.As<CThostFtdcRspAuthenticateField>().UserID, "demo02");
  EXPECT_EQ(LogIn(api, spy, "demo02", "pw-demo02").ErrorID(), 0);
}

class FlowFolder : public Api {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/ctpflowXXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
    // The API appends its file names straight to this prefix, so the last part is the start of a
    // name and not a folder: "TD" becomes "TDFlow_9999_demo01.con".
    prefix_ = dir_ + "/TD";
  }
  void TearDown() override {
    // Comes first because a release writes the flow position; a folder emptied before that would
    // get a new file and rmdir would fail.
    Api::TearDown();
    // Deletes whatever files are found, without knowing their names. Skipping names with a leading
    // dot leaves out "." and "..".
    if (DIR* d = opendir(dir_.c_str())) {
      while (dirent* e = readdir(d))
        if (e->d_name[0] != '.') std::remove((dir_ + "/" + e->d_name).c_str());
      closedir(d);
    }
    rmdir(dir_.c_str());
  }
  std::string dir_, prefix_;
};

// Order 1 gets three notices over the day: two until it rests and one for the cancel. A later
// log-in sees 1 of them with resume, all 3 with restart and 0 with quick.
TEST_F(FlowFolder, ResumeRestartAndQuickAcrossApiObjects) {
  Start(Options());
  {
    TraderSpy& spy = NewSpy();
    CThostFtdcTraderApi* api = Trader(spy, THOST_TERT_RESUME, prefix_.c_str());
    ASSERT_EQ(LogIn(api, spy).ErrorID(), 0);
    Confirm(api, spy);
    RestingOrder(api, spy, "1");
    Forget(api);  // writes the flow position
  }
  // The position is kept for each broker and user, as the name shows, so a new API object with the
  // same prefix finds it.
  EXPECT_EQ(access((prefix_ + "Flow_9999_demo01.con").c_str(), F_OK), 0);
  // Something happens while nobody is logged in.
  ASSERT_EQ(exchange_.Command("cancel-all 9999/demo01"), "OK 1");
  {
    TraderSpy& spy = NewSpy();
    CThostFtdcTraderApi* api = Trader(spy, THOST_TERT_RESUME, prefix_.c_str());
    ASSERT_EQ(LogIn(api, spy).ErrorID(), 0);
    // Only what was missed: the cancel, not the order's first two notices.
    Event e = spy.events.Next("OnRtnOrder");
    EXPECT_EQ(e.As<CThostFtdcOrderField>().OrderStatus, THOST_FTDC_OST_Canceled);
    // A round trip to the exchange gives a wrongly repeated notice the chance to arrive before the
    // count.
    ASSERT_EQ(exchange_.Command("ping"), "OK pong");
    EXPECT_EQ(Orders(spy, "1"), 1);
    Forget(api);
  }
  {
    TraderSpy& spy = NewSpy();
    CThostFtdcTraderApi* api = Trader(spy, THOST_TERT_RESTART, prefix_.c_str());
    ASSERT_EQ(LogIn(api, spy).ErrorID(), 0);
    // The notices come one after another after the log-in, so the count is polled until it reaches
    // 3.
    ASSERT_TRUE(Eventually([&] { return Orders(spy, "1") == 3; }));  // the whole day again
    Forget(api);
  }
  {
    TraderSpy& spy = NewSpy();
    CThostFtdcTraderApi* api = Trader(spy, THOST_TERT_QUICK);
    ASSERT_EQ(LogIn(api, spy).ErrorID(), 0);
    // Notices come in the order of the flow, so once order 2 rests, a replay of order 1 would
    // already have been seen.
    RestingOrder(api, spy, "2");
    EXPECT_EQ(Orders(spy, "1"), 0);  // nothing from before the log-in
  }
}

// The exchange ends and starts again from its books on the same ports; the API object
// reconnects, and its flow goes on after the last notice it had: what happened meanwhile,
// nothing twice.
TEST_F(FlowFolder, ARestartedExchangeKeepsItsBooksAndTheFlowGoesOn) {
  ctpsim::ExchangeOptions o = Options();
  o.booksPath = dir_ + "/books.dat";
  Start(o);
  TraderSpy& spy = NewSpy();
  // This object is in quick mode and still gets what it missed later on: quick leaves out what
  // came before its first log-in, not what happens while it reconnects.
  CThostFtdcTraderApi* api = Trader(spy);
  Event login = LogIn(api, spy);
  ASSERT_EQ(login.ErrorID(), 0);
  const int session = login.As<CThostFtdcRspUserLoginField>().SessionID;
  Confirm(api, spy);
  RestingOrder(api, spy, "1");
  ASSERT_EQ(Orders(spy, "1"), 2);

  // The API object knows only the address it was given, so the second start has to use the same
  // ports. They are read before Stop.
  o.traderPort = exchange_.traderPort();
  o.mdPort = exchange_.mdPort();
  exchange_.Stop();
  spy.events.Next("OnFrontDisconnected");
  Start(o);
  // Asked before the client logs in again, so this comes from the books alone: the resting order
  // and the 2 lots held. The fill below adds 1, which gives 3 long and 0 resting at the end.
  EXPECT_EQ(exchange_.Command("books 9999/demo01"), "OK resting 1 positions cu2701:long:2,SR703:short:5");
  // 72530 is below the order's buying limit of 72540. The client has not logged in again yet, so
  // the trade belongs to what it missed.
  ASSERT_EQ(exchange_.Command("price cu2701 72530").rfind("OK", 0), 0u);  // the resting order trades
  spy.events.Next("OnFrontConnected");
  Event again = LogIn(api, spy);
  ASSERT_EQ(again.ErrorID(), 0);
  // Session numbers go on rising across the restart, so the earlier order cannot be taken for one
  // of the new session.
  EXPECT_GT(again.As<CThostFtdcRspUserLoginField>().SessionID, session);
  Event fill = spy.events.Next("OnRtnTrade");
  EXPECT_EQ(Trimmed(fill.As<CThostFtdcTradeField>().OrderRef), "1");
  ASSERT_EQ(exchange_.Command("ping"), "OK pong");
  EXPECT_EQ(Orders(spy, "1"), 3);  // the fill's order notice, not the first two again
  EXPECT_EQ(spy.events.Count("OnRtnTrade"), 1);

  // The order query of the new session answers the order of the earlier one.
  CThostFtdcQryOrderField q;
  std::memset(&q, 0, sizeof q);
  ASSERT_EQ(api->ReqQryOrder(&q, 7), 0);
  auto order = spy.events.Next("OnRspQryOrder").As<CThostFtdcOrderField>();
  EXPECT_EQ(Trimmed(order.OrderRef), "1");
  EXPECT_EQ(order.SessionID, session);
  EXPECT_EQ(order.OrderStatus, THOST_FTDC_OST_AllTraded);
  EXPECT_EQ(exchange_.Command("books 9999/demo01"), "OK resting 0 positions cu2701:long:3,SR703:short:5");
}

TEST_F(Api, ReleaseFromACallbackEndsTheObject) {
  Start(Options());
  TraderSpy& spy = NewSpy();
  // Not made through Trader: the callback releases this object, and TearDown must not do it again.
  CThostFtdcTraderApi* api = CThostFtdcTraderApi::CreateFtdcTraderApi("");
  api->RegisterSpi(&spy);
  std::string front = exchange_.traderFront();
  api->RegisterFront(front.data());
  // Written by the joining thread and read by others, hence atomic.
  std::atomic<bool> joined{false};
  std::atomic<pid_t> joinerTid{0};
  std::thread joiner([&] {
    // The kernel's thread id is needed, since it names the thread's folder under /proc/self/task.
    joinerTid = static_cast<pid_t>(syscall(SYS_gettid));
    api->Join();
    joined = true;
  });
  // Join must have taken hold of the object before the release deletes it: wait until
  // the joining thread sleeps.
  auto joinerAsleep = [&] {
    if (joinerTid == 0) return false;
    std::ifstream stat("/proc/self/task/" + std::to_string(joinerTid.load()) + "/stat");
    std::string line;
    std::getline(stat, line);
    // The thread name stands in parentheses and may contain one itself, so the last one is
    // searched. In "12 (name) S 1" the state letter is two places after it, and S means sleeping.
    size_t close = line.rfind(')');
    return close != std::string::npos && close + 2 < line.size() && line[close + 2] == 'S';
  };
  // Set before Init, so it is in place before the first callback can run.
  spy.onCallback = [&](const std::string& name) {
    if (name != "OnRspUserLogin") return;
    // Waits for about five seconds at most, then releases in any case, so a joiner that never
    // sleeps cannot hang the callback.
    for (int i = 0; i < 5000 && !joinerAsleep(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    api->Release();
  };
  api->Init();
  spy.events.Next("OnFrontConnected");
  auto req = Login("9999", "demo01", "pw-demo01");
  ASSERT_EQ(api->ReqUserLogin(&req, 1), 0);
  spy.events.Next("OnRspUserLogin");
  // Comes back only when Join has returned, so it would hang if the release did not end the
  // object. From here on api must not be used.
  joiner.join();
  EXPECT_TRUE(joined);
  // Nothing comes after the release.
  size_t n = spy.events.size();
  ASSERT_EQ(exchange_.Command("cancel-all 9999/demo01"), "OK 0");
  EXPECT_EQ(spy.events.size(), n);
}

TEST_F(Api, MarketDataSubscriptionsOutliveAReconnection) {
  Start(Options());
  MdSpy& spy = mdSpy_;
  md_ = CThostFtdcMdApi::CreateFtdcMdApi("");
  md_->RegisterSpi(&spy);
  std::string front = exchange_.mdFront();
  md_->RegisterFront(front.data());
  md_->Init();
  spy.events.Next("OnFrontConnected");
  auto req = Login("9999", "demo01", "pw-demo01");
  ASSERT_EQ(md_->ReqUserLogin(&req, 1), 0);
  spy.events.Next("OnRspUserLogin");
  char good[] = "IF2701";
  char bad[] = "XX9999";
  // The null entry is passed over although the count says 3: there are two answers, and the second
  // already carries the last flag.
  char* ids[] = {good, bad, nullptr};
  ASSERT_EQ(md_->SubscribeMarketData(ids, 3), 0);
  EXPECT_EQ(spy.events.Next("OnRspSubMarketData").ErrorID(), 0);
  Event unknown = spy.events.Next("OnRspSubMarketData");
  EXPECT_EQ(unknown.ErrorID(), 16);
  EXPECT_TRUE(unknown.last);
  char* none[] = {nullptr};
  // A list without a usable entry and a count of 0 are both turned down by the call itself.
  EXPECT_EQ(md_->SubscribeMarketData(none, 1), -1);
  EXPECT_EQ(md_->SubscribeMarketData(ids, 0), -1);

  ASSERT_EQ(exchange_.Command("front md down"), "OK");
  spy.events.Next("OnFrontDisconnected");
  ASSERT_EQ(exchange_.Command("front md up"), "OK");
  spy.events.Next("OnFrontConnected");
  // The log-in is not repeated by the API; the client has to do it after each reconnection.
  ASSERT_EQ(md_->ReqUserLogin(&req, 2), 0);
  spy.events.Next("OnRspUserLogin");
  // The API renews the subscription by itself; its answers are not passed on.
  size_t from = spy.events.cursor();
  // The renewal takes effect at a moment the test cannot see, so it keeps making ticks and waits
  // up to 50 ms after each. The search starts after the log-in, so older snapshots do not count.
  ASSERT_TRUE(Eventually([&] {
    exchange_.Command("tick");
    return spy.events.WaitFor("OnRtnDepthMarketData", {}, from, 50) >= 0;
  }));
  // Two is one answer each for IF2701 and XX9999 from the first subscription; a renewal that was
  // passed on would raise it.
  EXPECT_EQ(spy.events.Count("OnRspSubMarketData"), 2);
}

TEST_F(Api, RefusedOrdersSlowAnswersAndLogOut) {
  Start(Options());
  TraderSpy& spy = NewSpy();
  CThostFtdcTraderApi* api = Trader(spy);
  ASSERT_EQ(LogIn(api, spy).ErrorID(), 0);
  Confirm(api, spy);
  // The front refuses the next order with the given error; the one after goes through.
  ASSERT_EQ(exchange_.Command("reject-order 1 22 Duplicate"), "OK");
  auto order = LimitOrder("cu2701", THOST_FTDC_D_Buy, THOST_FTDC_OF_Open, 72540, 1, "1");
  ASSERT_EQ(api->ReqOrderInsert(&order, 30), 0);
  Event refused = spy.events.Next("OnRspOrderInsert");
  EXPECT_EQ(refused.ErrorID(), 22);
  EXPECT_EQ(refused.requestId, 30);
  EXPECT_STREQ(refused.info.ErrorMsg, "Duplicate");
  // A refusal by the front is told twice: as the answer with its request id, and again through
  // this callback.
  EXPECT_EQ(spy.events.Next("OnErrRtnOrderInsert").ErrorID(), 22);
  // The exchange refuses the next one.
  ASSERT_EQ(exchange_.Command("reject-order-exchange 1 Closed for the test"), "OK");
  Set(order.OrderRef, "2");
  ASSERT_EQ(api->ReqOrderInsert(&order, 31), 0);
  // A refusal by the exchange looks different: the request went through, and an order notice with
  // the status InsertRejected brings the reason in StatusMsg.
  auto rejected = spy.events.Next("OnRtnOrder", [](const Event& e) {
    return e.As<CThostFtdcOrderField>().OrderSubmitStatus == THOST_FTDC_OSS_InsertRejected;
  }).As<CThostFtdcOrderField>();
  EXPECT_STREQ(rejected.StatusMsg, "Closed for the test");
  // Both commands were given a count of 1, so the third order is accepted again.
  RestingOrder(api, spy, "3");
  // Slow answers still come, in order.
  ASSERT_EQ(exchange_.Command("delay 200 ReqQryInvestor"), "OK");
  CThostFtdcQryInvestorField qi;
  std::memset(&qi, 0, sizeof qi);
  ASSERT_EQ(api->ReqQryInvestor(&qi, 32), 0);
  EXPECT_EQ(spy.events.Next("OnRspQryInvestor").requestId, 32);
  ASSERT_EQ(exchange_.Command("delay 0"), "OK");
  // After a log-out the session is closed to requests until the next log-in.
  CThostFtdcUserLogoutField out;
  std::memset(&out, 0, sizeof out);
  Set(out.BrokerID, "9999");
  Set(out.UserID, "demo01");
  ASSERT_EQ(api->ReqUserLogout(&out, 33), 0);
  Event bye = spy.events.Next("OnRspUserLogout");
  EXPECT_EQ(bye.ErrorID(), 0);
  EXPECT_STREQ(bye.As<CThostFtdcUserLogoutField>().UserID, "demo01");
  // The API's own limits may hold the query back for a moment, so it is tried until one is sent.
  // The answer is then error 6, as before a first log-in.
  ASSERT_TRUE(Eventually([&] { return api->ReqQryInvestor(&qi, 34) == 0; }));
  EXPECT_EQ(spy.events.Next("OnRspQryInvestor").ErrorID(), 6);
}

TEST_F(Api, SnapshotsFollowTheClockAndTheSessions) {
  ctpsim::ExchangeOptions o = Options();
  o.marketMode = 0;  // by the clock
  Start(o);
  MdSpy& spy = mdSpy_;
  md_ = CThostFtdcMdApi::CreateFtdcMdApi("");
  md_->RegisterSpi(&spy);
  std::string front = exchange_.mdFront();
  md_->RegisterFront(front.data());
  md_->Init();
  spy.events.Next("OnFrontConnected");
  auto req = Login("9999", "demo01", "pw-demo01");
  ASSERT_EQ(md_->ReqUserLogin(&req, 1), 0);
  spy.events.Next("OnRspUserLogin");
  char cu[] = "cu2701", m[] = "m2703", ifx[] = "IF2701";
  char* first[] = {cu};
  ASSERT_EQ(md_->SubscribeMarketData(first, 1), 0);
  spy.events.Next("OnRtnDepthMarketData");  // the snapshot at subscription
  // What a clock step makes comes before the answer to a later subscription: the
  // snapshots of cu2701 that a step gave.
  auto step = [&](int64_t ms, char* id) {
    // The subscription acts as a marker and brings one snapshot of its own, so id must not be
    // subscribed yet.
    size_t before = size_t(spy.events.Count("OnRtnDepthMarketData"));
    exchange_.AdvanceClock(ms);
    char* ids[] = {id};
    EXPECT_EQ(md_->SubscribeMarketData(ids, 1), 0);
    spy.events.Next("OnRspSubMarketData", [&](const Event& e) {
      return Text(e.As<CThostFtdcSpecificInstrumentField>().InstrumentID) == id;
    });
    spy.events.Next("OnRtnDepthMarketData", [&](const Event& e) {
      return Text(e.As<CThostFtdcDepthMarketDataField>().InstrumentID) == id;
    });
    // The marker's own snapshot is taken off. In the first step the count goes from 1 to 3, and 3
    // - 1 - 1 leaves 1.
    return size_t(spy.events.Count("OnRtnDepthMarketData")) - before - 1;
  };
  EXPECT_EQ(step(500, m), 1u);  // one snapshot for half a second
  ASSERT_EQ(exchange_.Command("market off"), "OK");
  // With the market on, 5000 ms would cover ten half seconds; switched off, only the marker's
  // snapshot comes.
  EXPECT_EQ(step(5000, ifx), 0u);
  ASSERT_EQ(exchange_.Command("market auto"), "OK");
  // 10:20 is Shanghai's break; the financial futures trade on. Each step makes one
  // snapshot (steps missed while the clock jumped are not made up).
  size_t from = spy.events.size();
  // The clock stands at 10:00:05.5 after the two steps, so this leads to 10:20:05.5. The jump
  // gives one snapshot of IF2701 and the next half second another, hence the 2 at the end.
  exchange_.AdvanceClock(20 * 60 * 1000);
  exchange_.AdvanceClock(500);
  char* again[] = {cu};
  // The answer to this comes after the snapshots of both steps, so waiting for it makes the count
  // complete.
  md_->UnSubscribeMarketData(again, 1);
  spy.events.Next("OnRspUnSubMarketData");
  int cuSeen = 0, ifSeen = 0;
  auto all = spy.events.Snapshot();
  for (size_t i = from; i < all.size(); ++i) {
    if (all[i].name != "OnRtnDepthMarketData") continue;
    std::string id = all[i].As<CThostFtdcDepthMarketDataField>().InstrumentID;
    cuSeen += id == "cu2701";
    ifSeen += id == "IF2701";
  }
  EXPECT_EQ(cuSeen, 0);
  EXPECT_EQ(ifSeen, 2);
}

TEST_F(Api, GarbageOnAFrontClosesOnlyThatConnection) {
  Start(Options());
  TraderSpy& spy = NewSpy();
  CThostFtdcTraderApi* api = Trader(spy);
  ASSERT_EQ(LogIn(api, spy).ErrorID(), 0);
  // The third text holds zero bytes, so its length of 8 is given; without it the string would end
  // at the first one.
  for (const std::string& junk : {std::string("GET / HTTP/1.0\r\n\r\n"), std::string(64, '\xff'),
                                  std::string("\x43\x54\x01\x0b\x10\0\0\0", 8) + std::string(32, 'a')}) {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(uint16_t(exchange_.traderPort()));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    // MSG_NOSIGNAL turns a write to a closed connection into an error instead of a SIGPIPE that
    // would end the whole test process.
    ASSERT_EQ(send(fd, junk.data(), junk.size(), MSG_NOSIGNAL), ssize_t(junk.size()));
    char buf[64];
    // A result of 0 means that the front closed the connection without sending a byte back.
    EXPECT_EQ(recv(fd, buf, sizeof buf, 0), 0);  // closed by the front
    close(fd);
  }
  // One bad connection is counted for each of the three texts.
  EXPECT_NE(exchange_.Command("stats").find("bad=3"), std::string::npos);
  CThostFtdcQryInvestorField q;
  std::memset(&q, 0, sizeof q);
  // The trader connected all along still gets its answer without a new log-in.
  ASSERT_EQ(api->ReqQryInvestor(&q, 9), 0);
  EXPECT_STREQ(spy.events.Next("OnRspQryInvestor").As<CThostFtdcInvestorField>().InvestorID, "demo01");
  EXPECT_EQ(spy.events.Count("OnFrontDisconnected"), 0);
}

}  // namespace
}  // namespace ctptest
