// The ledger against the simulated exchange in this process: its query bodies go through
// the API library, the exchange's records come back as the gateway delivers them (the
// records of one query collected into one answer, order and fill notices converted), and
// the books and a screen's view follow.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "ThostFtdcTraderApi.h"
#include "codetables.h"
#include "ctpexchange.h"
#include "cx_accounts.h"
#include "instruments.h"
#include "ledgerfixture.h"
#include "symboltable/symboltable.h"
#include "tradewatch/orderbodies.h"

namespace ledger_exchange_cases {

using namespace ledgertest;
namespace fs = std::filesystem;

// One callback copied out of the API. The record holds the struct's raw bytes and stays empty when
// the callback came with a null pointer. An Event with an empty name is what Next returns after a
// time-out, so callers can tell it from a real answer without records.
struct Event {
  std::string name;
  std::string record;
  int errorId = 0;
  bool last = true;
  // Copies the bytes out only when their count is exactly that of T. An empty record or the wrong
  // type therefore gives a zeroed T, with empty strings and zero numbers, instead of a partly
  // filled one.
  template <class T>
  T As() const {
    T t{};
    if (record.size() == sizeof t) std::memcpy(&t, record.data(), sizeof t);
    return t;
  }
};

// Turns the API's callbacks into a list the test can wait on. The callbacks may run on a thread of
// the API while the test thread sits in Next, so events_ and taken_ are touched only under lock_.
class Spy : public CThostFtdcTraderSpi {
 public:
  // The next event of that name after those taken, waiting at most 15 seconds.
  Event Next(const std::string& name, const std::function<bool(const Event&)>& pred = {}) {
    std::unique_lock<std::mutex> guard(lock_);
    // Fixed once, before the loop: a wake-up for some other event must not start the wait again.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    for (;;) {
      for (size_t i = 0; i < events_.size(); ++i) {
        // Events are marked and not erased, so one that arrives early under another name stays for
        // a later call, and the scan from the front gives the oldest match. The predicate runs
        // with lock_ held and must not call back into the Spy, as the mutex is not recursive.
        if (taken_[i] || events_[i].name != name || (pred && !pred(events_[i]))) continue;
        taken_[i] = true;
        return events_[i];
      }
      // A time-out records a failure but does not end the test; the caller goes on with the empty
      // Event.
      if (cv_.wait_until(guard, deadline) == std::cv_status::timeout) {
        ADD_FAILURE() << "no " << name;
        return {};
      }
    }
  }
  // The records of one query answer, up to its last.
  std::vector<Event> Answer(const std::string& name) {
    // An answer without records is one callback with a null record and the last flag set, which
    // gives an empty vector. A callback with an error is kept even when it has no record, so the
    // caller can read the error number. Two positions come as two callbacks, the second one marked
    // last, and give two entries.
    std::vector<Event> out;
    for (;;) {
      Event e = Next(name);
      if (e.name.empty()) return out;
      if (!e.record.empty() || e.errorId != 0) out.push_back(e);
      if (e.last) return out;
    }
  }

  void OnFrontConnected() override { Push("OnFrontConnected", nullptr, 0, nullptr, true); }
  // The record may be null here and in the query answers below. The sizeof does not evaluate its
  // operand, so the size is still right, and Push leaves the record empty.
  void OnRspUserLogin(CThostFtdcRspUserLoginField* r, CThostFtdcRspInfoField* i, int, bool l) override {
    Push("OnRspUserLogin", r, sizeof *r, i, l);
  }
  void OnRspSettlementInfoConfirm(CThostFtdcSettlementInfoConfirmField* r, CThostFtdcRspInfoField* i, int,
                                  bool l) override {
    Push("OnRspSettlementInfoConfirm", r, sizeof *r, i, l);
  }
  void OnRspQryInvestorPosition(CThostFtdcInvestorPositionField* r, CThostFtdcRspInfoField* i, int, bool l) override {
    Push("OnRspQryInvestorPosition", r, sizeof *r, i, l);
  }
  void OnRspQryOrder(CThostFtdcOrderField* r, CThostFtdcRspInfoField* i, int, bool l) override {
    Push("OnRspQryOrder", r, sizeof *r, i, l);
  }
  void OnRspQryDepthMarketData(CThostFtdcDepthMarketDataField* r, CThostFtdcRspInfoField* i, int, bool l) override {
    Push("OnRspQryDepthMarketData", r, sizeof *r, i, l);
  }
  void OnRspOrderInsert(CThostFtdcInputOrderField* r, CThostFtdcRspInfoField* i, int, bool l) override {
    Push("OnRspOrderInsert", r, sizeof *r, i, l);
  }
  // Order and fill notices carry neither an error nor a last flag, so each is stored as complete,
  // with error 0.
  void OnRtnOrder(CThostFtdcOrderField* r) override { Push("OnRtnOrder", r, sizeof *r, nullptr, true); }
  void OnRtnTrade(CThostFtdcTradeField* r) override { Push("OnRtnTrade", r, sizeof *r, nullptr, true); }

 private:
  // Copies the record before returning, because the API's pointers are good only during the
  // callback. The copy is made outside the lock; both vectors then grow under one hold of it, so
  // no reader sees an event without its mark.
  void Push(const char* name, const void* rec, size_t size, const CThostFtdcRspInfoField* info, bool last) {
    Event e;
    e.name = name;
    e.last = last;
    if (rec) e.record.assign(static_cast<const char*>(rec), size);
    if (info) e.errorId = info->ErrorID;
    std::lock_guard<std::mutex> guard(lock_);
    events_.push_back(std::move(e));
    taken_.push_back(false);
    cv_.notify_all();
  }
  std::mutex lock_;
  std::condition_variable cv_;
  std::vector<Event> events_;
  // Runs parallel to events_: the mark at index i belongs to the event at index i.
  std::vector<bool> taken_;
};

// Stops at n, so a field filled to its full width without a terminating zero is read no further
// than its end.
std::string Field(const char* p, size_t n) { return std::string(p, strnlen(p, n)); }

// Joins three parts: the exchange, an API session whose callbacks land in spy_, and the ledger,
// whose queries land in main_->sent. Nothing passes between ledger and exchange by itself; a test
// moves each query with Serve and each notice with Deliver, and can check the state between the
// steps.
class LedgerAtTheExchange : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureApp();
    // The ledger's time in nanoseconds, moved only by Advance. The exchange has a date and time of
    // its own, set in the options below.
    clock_ = std::make_unique<platform::ManualClock>(1765850400LL * 1000000000LL);
    home_ = fs::current_path().string();
    // mkdtemp writes the chosen name over the X characters, so this has to be a writable array.
    char pattern[] = "/tmp/ledger-exchange-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    temp_ = pattern;
    ASSERT_TRUE(::SetCurrentDirectory(temp_.c_str()));
    CCodeTableMan::ResetCodeTableOnMemory();
    // The tables are written into temp_, which is already the current directory, and then loaded
    // by a call that takes no path. The order of reset, write and load matters.
    instruments::WriteCodeTables(instruments::LoadInstrumentSet(instruments::DefaultDataDir()), temp_);
    ASSERT_EQ(CCodeTableMan::SetCodeTableOnMemory(), 1) << CCodeTableMan::GetLoadProblems().GetString();
    // The books are reached through free functions and not through the fixture, so rows from an
    // earlier test would otherwise still count here.
    LibClearAll();

    ctpsim::ExchangeOptions o;
    // The two position lines are the figures the test counts on: two lots long of cu2701 and five
    // short of SR703 make a book of two rows.
    o.accountsText = "[broker 9999]\nname=Demo broker\n[user 9999 demo01]\nname=Demo one\npassword=" +
                     ctpsim::HashSecret("pw-demo01") +
                     "\nbalance=10000000\nposition=cu2701:long:2:77900\nposition=SR703:short:5:5600\n";
    o.manualClock = true;
    o.startDate = 20261215;  // a Tuesday, in the morning session
    o.startTime = 100000;
    o.marketMode = 1;
    ASSERT_TRUE(exchange_.Start(o)) << exchange_.error();
    // rfind with position 0 can match only at the start, so this asks whether the reply begins
    // with OK.
    ASSERT_EQ(exchange_.Command("tick").rfind("OK", 0), 0u);
    api_ = CThostFtdcTraderApi::CreateFtdcTraderApi("");
    api_->RegisterSpi(&spy_);
    std::string front = exchange_.traderFront();
    api_->RegisterFront(front.data());
    api_->SubscribePrivateTopic(THOST_TERT_QUICK);
    api_->SubscribePublicTopic(THOST_TERT_QUICK);
    api_->Init();
    // Each step of the session waits for the answer to the one before: connected, logged in,
    // settlement confirmed. The Event of a time-out has error 0 as well, so a missing answer shows
    // as the failure recorded by Next and not through the comparisons below.
    spy_.Next("OnFrontConnected");
    CThostFtdcReqUserLoginField login{};
    std::strcpy(login.BrokerID, "9999");
    std::strcpy(login.UserID, "demo01");
    std::strcpy(login.Password, "pw-demo01");
    ASSERT_EQ(api_->ReqUserLogin(&login, 1), 0);
    ASSERT_EQ(spy_.Next("OnRspUserLogin").errorId, 0);
    CThostFtdcSettlementInfoConfirmField confirm{};
    std::strcpy(confirm.BrokerID, "9999");
    std::strcpy(confirm.InvestorID, "demo01");
    ASSERT_EQ(api_->ReqSettlementInfoConfirm(&confirm, 2), 0);
    ASSERT_EQ(spy_.Next("OnRspSettlementInfoConfirm").errorId, 0);

    main_ = std::make_unique<CTestMain>();
    manager_ = std::make_unique<CWnd>();
    ASSERT_TRUE(manager_->CreateEx(0, AfxRegisterWndClass(0), "trade manager", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
    ledger_ = std::make_unique<CGawonManager>();
    ASSERT_TRUE(ledger_->CreateLedger(manager_.get(), main_->GetSafeHwnd()));
  }
  // Runs after a SetUp that stopped half way too, hence the null checks. The ledger goes before
  // the window that is its parent, and the API is released while both spy_ and the exchange still
  // exist, so no callback meets a dead object.
  void TearDown() override {
    ledger_.reset();
    if (manager_) manager_->DestroyWindow();
    manager_.reset();
    main_.reset();
    if (api_) api_->Release();
    exchange_.Stop();
    LibClearAll();
    CCodeTableMan::ResetCodeTableOnMemory();
    ::SetCurrentDirectory(home_.c_str());
    // The overload with an error code does not throw if something in the directory can't be
    // removed.
    std::error_code ignored;
    fs::remove_all(temp_, ignored);
    clock_.reset();
  }

  void Advance(int ms) {
    clock_->AdvanceMs(ms);
    LedgerTest::Pump();
  }

  // The position query's body serves the order query too, since both structs begin with the broker
  // and the investor. The body lives in this call's frame, so its pointer is good only until
  // TransData returns.
  bool Ask(CNoticeWnd& w, int tr, WPARAM wParam) {
    CThostFtdcQryInvestorPositionField q{};
    std::strcpy(q.BrokerID, "9999");
    std::strcpy(q.InvestorID, "demo01");
    REQ_TRADE r;
    InitTradeRequest(r);
    r.nReqWnd = w.Handle();
    r.nTrCode = tr;
    r.nBodyLen = sizeof q;
    r.pBody = reinterpret_cast<BYTE*>(&q);
    return ledger_->TransData(static_cast<UINT>(wParam), &r);
  }

  // Sends the ledger's last query to the exchange and hands it the collected answer, or
  // the exchange's error, with the head the trade manager builds.
  void Serve() {
    // Takes the newest query, so it belongs directly after the call that caused it. A positions
    // answer makes the ledger add a funds query, and anything that is not a positions query is
    // sent below as an orders query.
    ASSERT_FALSE(main_->sent.empty());
    CTestMain::Sent q = main_->sent.back();
    std::vector<Event> records;
    int sent = -1;
    if (q.req.nTrCode == orders::kTrQueryPositions) {
      CThostFtdcQryInvestorPositionField body;
      std::memcpy(&body, q.body.data(), sizeof body);
      sent = api_->ReqQryInvestorPosition(&body, ++request_);
      if (sent == 0) records = spy_.Answer("OnRspQryInvestorPosition");
    } else {
      CThostFtdcQryOrderField body;
      std::memcpy(&body, q.body.data(), sizeof body);
      sent = api_->ReqQryOrder(&body, ++request_);
      // A refused request brings no callback. Waiting for one would cost the full 15 seconds and
      // record a failure.
      if (sent == 0) records = spy_.Answer("OnRspQryOrder");
    }
    int error = sent != 0 ? 90 : 0;  // the API refused it (flow control)
    // Four bytes are kept for the record count, which is known only after the loop. Two records
    // give a body of 4 bytes plus twice the record size. With an error, a text takes the place of
    // count and records alike.
    std::string data(4, '\0');
    int count = 0;
    for (const Event& e : records) {
      if (e.errorId != 0) error = e.errorId;
      if (e.record.empty()) continue;
      data += e.record;
      ++count;
    }
    std::memcpy(&data[0], &count, 4);
    if (error != 0) data = "查询过于频繁";
    RCV_TRADE t;
    // Text fields start as blanks, so each number the head needs must be set afterwards: four
    // blank bytes read as an integer are 538976288.
    std::memset(&t, ' ', sizeof t);
    std::memcpy(t.szReqTag, q.req.szReqTag, sizeof t.szReqTag);
    // The window field carries the ledger's query number; echoing it is what ties the answer to
    // its query.
    t.nReqWnd = q.req.nReqWnd;
    t.nTrCode = q.req.nTrCode;
    t.nResult = error;
    t.nValue1 = t.nValue2 = t.nValue3 = 0;
    std::memcpy(t.szBrokerID, q.req.szBrokerID, 11);
    std::memcpy(t.szAccountID, q.req.szUserID, 16);
    TRADE_NOTIFY_HEADER h = tradeconvert::BuildNoticeHeader(t, static_cast<int>(data.size()));
    ledger_->OnNotifyTrade(&h, &data[0], false);
  }

  // An exchange notice converted as the trade manager does, then given to the ledger.
  void Deliver(int tr, const std::string& record, int notice, const char* tradeId = nullptr) {
    std::string data;
    // The two kinds differ in what precedes the record: an order notice has the notice number and
    // four zero bytes, so its record starts at byte 8, while a fill's record starts at byte 4.
    if (tr == orders::kTrNewOrder) data.append(reinterpret_cast<const char*>(&notice), 4).append(4, '\0');
    else data.append(4, '\0');
    data += record;
    RCV_TRADE t;
    std::memset(&t, 0, sizeof t);
    t.nTrCode = tr;
    t.nBodyLen = static_cast<int>(data.size());
    t.pBody = reinterpret_cast<BYTE*>(&data[0]);
    std::strcpy(t.szBrokerID, "9999");
    std::strcpy(t.szAccountID, "demo01");
    RCV_CONTRACT r{};
    ASSERT_EQ(tradeconvert::ConvertResult(t, r, ledger_.get()), 1);
    TRADE_NOTIFY_HEADER h = tradeconvert::BuildNoticeHeader(t, orders::kContractSize);
    h.nNoticeKind = tr == orders::kTrFillNotice ? orders::kNoticeFill : orders::kNoticeOrderAnswer;
    ledger_->OnNotifyTrade(&h, &r, false, tradeId);
  }

  std::string temp_, home_;
  std::unique_ptr<platform::ManualClock> clock_;
  ctpsim::Exchange exchange_;
  Spy spy_;
  CThostFtdcTraderApi* api_ = nullptr;
  // The login and the settlement used 1 and 2, and the queries count on from 11, so no number is
  // used twice.
  int request_ = 10;
  std::unique_ptr<CTestMain> main_;
  std::unique_ptr<CWnd> manager_;
  std::unique_ptr<CGawonManager> ledger_;
};

TEST_F(LedgerAtTheExchange, BooksFromTheAnswersFollowAnOrderAndItsFill) {
  CNoticeWnd screen, view;
  Ask(screen, orders::kTrQueryPositions, 0);
  Serve();
  ASSERT_FALSE(screen.notices.empty());
  EXPECT_EQ(int{screen.notices.back().head.nResult}, 0);
  EXPECT_EQ(books::GetTheNumberOfBalances("demo01"), 2) << "demo01's two positions, one answer of several records";
  const GWJANGO_ITEM* cu = books::GetBalanceInfoByFullCode("demo01", "cu2701", 2, 0);
  ASSERT_NE(cu, nullptr);
  // Both lots come from the account's opening position, so they count as yesterday's.
  EXPECT_EQ(int{cu->nYdPosition}, 2);
  Ask(screen, orders::kTrQueryOrders, 0);
  Serve();
  EXPECT_EQ(books::GetTheNumberOfUncontracts("demo01"), 0);
  screen.notices.clear();

  // One lot of cu2701 bought at the upper limit.
  CThostFtdcQryDepthMarketDataField dq{};
  std::strcpy(dq.InstrumentID, "cu2701");
  ASSERT_EQ(api_->ReqQryDepthMarketData(&dq, ++request_), 0);
  const auto depth = spy_.Next("OnRspQryDepthMarketData").As<CThostFtdcDepthMarketDataField>();
  ORDER_COMMONFRAME f;
  f.Init();
  f.nOrderKind = ORDERKIND_BUY_OPEN;
  std::memcpy(f.szAccountNo, "demo01", 6);
  f.nQty = 1;
  // The highest price allowed for the day, so that the buy can meet whatever sellers there are and
  // fill at once.
  f.nPrice = static_cast<int>(depth.UpperLimitPrice);
  f.nHedgeMode = orders::kHedgeSpeculation;
  f.pCodeTable = CCodeTableMan::GetCodeRecord("cu2701", 1);
  CThostFtdcInputOrderField o;
  ASSERT_EQ(orderbody::BuildNewOrder(f, "9999", orderbody::NextOrderRef(), &o), orderbody::kBuilt);
  ASSERT_EQ(api_->ReqOrderInsert(&o, ++request_), 0);
  const std::string ref = Field(o.OrderRef, sizeof o.OrderRef);
  // An order can be reported before it has a number from the exchange. The test skips such notices
  // and takes the first one of its own order with a system number.
  const Event accepted = spy_.Next("OnRtnOrder", [&](const Event& e) {
    auto r = e.As<CThostFtdcOrderField>();
    return Field(r.OrderRef, 13) == ref && Field(r.OrderSysID, 21) != "";
  });
  Deliver(orders::kTrNewOrder, accepted.record, 0);
  ASSERT_EQ(screen.notices.size(), 1u);
  ASSERT_EQ(screen.notices[0].miche.size(), 1u);
  EXPECT_EQ(int{screen.notices[0].miche[0].nChangeKind}, 0);

  const Event fill = spy_.Next("OnRtnTrade", [&](const Event& e) {
    return Field(e.As<CThostFtdcTradeField>().OrderRef, 13) == ref;
  });
  const std::string tradeId = Field(fill.As<CThostFtdcTradeField>().TradeID, 21);
  Deliver(orders::kTrFillNotice, fill.record, 0, tradeId.c_str());
  Deliver(orders::kTrFillNotice, fill.record, 0, tradeId.c_str());  // a resumed flow repeats it
  // One notice came from the order and one from the first fill; the second delivery with the same
  // trade ID adds none.
  ASSERT_EQ(screen.notices.size(), 2u) << "the repeat changes nothing";
  ASSERT_EQ(screen.notices[1].jango.size(), 1u);
  EXPECT_EQ(int{screen.notices[1].jango[0].nChangeKind}, 0) << "a new today row beside yesterday's";
  EXPECT_EQ(int{screen.notices[1].jango[0].nPosition}, 1);
  EXPECT_EQ(books::GetTheNumberOfUncontracts("demo01"), 0);

  // Another screen's view from the books: the three positions.
  Ask(view, orders::kTrQueryPositions, ledger::kAnswerFromBooks);
  // An answer from the books is posted, so it arrives only once messages are pumped.
  LedgerTest::Pump();
  ASSERT_EQ(view.notices.size(), 1u);
  int count = 0;
  std::memcpy(&count, view.notices[0].data.data(), 4);
  EXPECT_EQ(count, 3);

  // The refresh two seconds later asks the exchange and keeps the figures.
  Advance(3000);
  // The key shows that the ledger itself asked. After the exchange's own answer the count must
  // still be 3, so the rows made from the notices agree with those the exchange reports.
  ASSERT_STREQ(main_->sent.back().req.szReqTag, ledger::kRefreshKey);
  Serve();
  EXPECT_EQ(books::GetTheNumberOfBalances("demo01"), 3);

  // A query throttled by the API's flow control (one query in flight) reaches the screen
  // as an error and leaves the book as it was.
  ASSERT_EQ(api_->ReqQryDepthMarketData(&dq, ++request_), 0);
  // The depth query just sent is still open, so Serve's request is refused and becomes error 90.
  // The depth answer is collected only afterwards.
  Ask(screen, orders::kTrQueryPositions, 0);
  Serve();
  spy_.Next("OnRspQryDepthMarketData");
  EXPECT_EQ(int{screen.notices.back().head.nResult}, 90);
  EXPECT_EQ(books::GetTheNumberOfBalances("demo01"), 3);
}

}  // namespace ledger_exchange_cases
