// The trading engine without the network: order checks, matching with partial fills,
// time and volume conditions, close rules, funds, the trading day roll, transfers,
// passwords and exercise orders.
#include <gtest/gtest.h>

#include <algorithm>

#include <cstring>
#include <memory>

#include "ctp_testing.h"
#include "ctp_wire.h"
#include "cx_engine.h"

namespace ctpsim {
namespace {

using ctptest::LimitOrder;
using ctptest::Set;
using ctptest::Trimmed;
using namespace ctpwire;

// One message of an account's private flow, decoded. error stays 0 if the message has no info, so
// a notice whose result is inside its record, such as a transfer's, must be read from the record.
struct Notice {
  uint8_t kind = 0;
  std::string record;
  int error = 0;
  template <class T>
  T As() const {
    T t;
    std::memset(&t, 0, sizeof t);
    if (record.size() == sizeof t) std::memcpy(&t, record.data(), sizeof t);
    return t;
  }
};

// Gives each test a fresh engine and account book at a fixed time, with both demo accounts logged
// in and allowed to trade. Requests go in through Send. An empty reply means the request was
// taken, and what became of it is read with Flow; a refusal comes back in the reply itself. The
// instrument set is shared by the tests of a suite.
class EngineTest : public ::testing::Test {
 protected:
  // Runs once for each suite, so also for the suites of the derived fixtures: each loads its own
  // set after the one before has deleted its set.
  static void SetUpTestSuite() { set_ = new instruments::InstrumentSet(instruments::LoadInstrumentSet(INSTRUMENT_DATA_DIR)); }
  static void TearDownTestSuite() { delete set_; }

  void SetUp() override {
    // The accounts made below begin with new flows. A count left from an earlier run would make
    // Flow skip their first notices, which matters because one test calls SetUp again for each of
    // its cases.
    seen_.clear();
    book_ = std::make_unique<AccountBook>(AccountBook::Parse(ctptest::AccountsText(), "accounts"));
    engine_ = std::make_unique<Engine>(*set_, *book_, clock_, EngineOptions{});
    // In this mode the tests move the market themselves with Tick and MoveMarket, so prices don't
    // change between two requests.
    engine_->SetMarketMode(MarketMode::Manual);
    one_ = Session("demo01", 7);
    two_ = Session("demo02", 8);
    // An account that hasn't confirmed its statement is refused with error 42 when it orders; the
    // test of the day roll shows this.
    Confirm(one_);
    Confirm(two_);
  }

  // Builds what a log-in would have given. The session number matters: order references count per
  // session, and notices carry the number back, 7 for demo01 and 8 for demo02.
  static SessionCtx Session(const std::string& user, int id) {
    SessionCtx s;
    s.frontId = 1;
    s.sessionId = id;
    s.broker = "9999";
    s.user = user;
    s.investor = user;
    // The same key finds the account in the engine and its place in seen_.
    s.account = AccountBook::Key("9999", user);
    return s;
  }

  template <class T>
  Replies Send(const SessionCtx& s, uint8_t kind, const T& rec, int id = 1) {
    // The request's body is the plain bytes of the record, so rec must be of the type that belongs
    // to kind; nothing here checks it.
    std::string body(reinterpret_cast<const char*>(&rec), sizeof rec);
    return engine_->Request(s, kind, body.data(), id);
  }

  // The assertions end this helper but not its caller, so after a failure here the test still runs
  // on.
  void Confirm(const SessionCtx& s) {
    CThostFtdcSettlementInfoConfirmField c;
    std::memset(&c, 0, sizeof c);
    Set(c.BrokerID, "9999");
    Set(c.InvestorID, s.investor);
    Replies r = Send(s, kReqSettlementInfoConfirm, c);
    ASSERT_EQ(r.size(), 1u);
    ASSERT_EQ(r[0].info.ErrorID, 0);
  }

  // The notices of an account's private flow since the last call.
  std::vector<Notice> Flow(const SessionCtx& s) {
    const AccountState* a = engine_->Account(s.account);
    std::vector<Notice> out;
    // The first use of an account creates a count of 0. As a reference it moves on with the loop,
    // so each notice is handed out once: with 3 notices read and 5 in the flow, the next call
    // returns the last 2. A call whose result is dropped thus serves to skip old notices.
    size_t& seen = seen_[s.account];
    for (; seen < a->flow.size(); ++seen) {
      Notice n;
      n.kind = a->flow[seen].kind;
      Answer ans;
      EXPECT_TRUE(DecodeAnswer(n.kind, a->flow[seen].body, &ans));
      // Info gives the record's size for this kind. Copying just that many bytes is what lets As
      // accept the record.
      if (ans.record) n.record.assign(ans.record, Info(n.kind)->size);
      if (ans.info) n.error = ans.info->ErrorID;
      out.push_back(n);
    }
    return out;
  }
  // Keeps the order of the flow, so back() is the latest state told of the last order that
  // changed. Calling back() needs at least one order notice.
  std::vector<CThostFtdcOrderField> Orders(const std::vector<Notice>& flow) {
    std::vector<CThostFtdcOrderField> out;
    for (const Notice& n : flow)
      if (n.kind == kRtnOrder) out.push_back(n.As<CThostFtdcOrderField>());
    return out;
  }
  // One fill can be several trades, one per price level, so tests that care about lots add up the
  // volumes.
  std::vector<CThostFtdcTradeField> Trades(const std::vector<Notice>& flow) {
    std::vector<CThostFtdcTradeField> out;
    for (const Notice& n : flow)
      if (n.kind == kRtnTrade) out.push_back(n.As<CThostFtdcTradeField>());
    return out;
  }

  // Returns a reference to the engine's own state: its prices and volumes change as the market
  // moves, so a test that needs the old figures copies them first. The code must exist, since the
  // result of Find is dereferenced unchecked. The reference ends with the engine.
  const InstrumentState& State(const char* code) { return *engine_->market().Find(code); }

  CThostFtdcTradingAccountField Funds(const SessionCtx& s) {
    CThostFtdcQryTradingAccountField q;
    std::memset(&q, 0, sizeof q);
    // The query's filter is left all zero. at(0) throws if no answer came, which fails the test at
    // this point.
    Replies r = Send(s, kReqQryTradingAccount, q);
    CThostFtdcTradingAccountField a;
    std::memcpy(&a, r.at(0).record.data(), sizeof a);
    return a;
  }

  // Positions of one instrument and direction: {today, yesterday}.
  std::pair<int, int> Held(const SessionCtx& s, const char* code, char direction) {
    const AccountState* a = engine_->Account(s.account);
    // Positions are kept per instrument index and direction. No entry counts as nothing held, the
    // same as an entry of {0, 0}.
    auto it = a->positions.find({State(code).index, direction});
    if (it == a->positions.end()) return {0, 0};
    return {it->second.Today(), it->second.Yd()};
  }

  static instruments::InstrumentSet* set_;
  // Date, time as HHMMSS and milliseconds: 10:00:00.000 on 15 December 2026, within trading hours.
  // It stands still until a test moves it.
  ManualClock clock_{{20261215, 100000, 0}};
  std::unique_ptr<AccountBook> book_;
  std::unique_ptr<Engine> engine_;
  SessionCtx one_, two_;
  // Per account, the number of its flow's notices that Flow has already returned.
  std::map<std::string, size_t> seen_;
};
instruments::InstrumentSet* EngineTest::set_ = nullptr;

// Checks that are made before an order exists: the sender gets the error as an answer and the same
// error as a notice, and no order record appears.
TEST_F(EngineTest, FrontRefusalsComeAsAnswerAndErrorNotice) {
  const double ask = State("cu2701").ask[0].price;
  struct Case {
    const char* what;
    CThostFtdcInputOrderField order;
    int error;
  };
  // Starts from an order that is in order and changes one thing, so that the expected error can be
  // put down to that change.
  auto order = [&](auto change) {
    auto o = LimitOrder("cu2701", THOST_FTDC_D_Buy, THOST_FTDC_OF_Open, ask, 1, "");
    change(o);
    return o;
  };
  // The copper tick is 10, so ask + 5 lies between two prices. 501 lots fail on size, while 500
  // pass that check and fail on money: at 77,900, say, the margin is 500 x 5 x 77,900 x 9 % =
  // 17,527,500, more than demo01's 10 million.
  std::vector<Case> cases = {
      {"unknown instrument", order([](auto& o) { Set(o.InstrumentID, "zz9999"); }), 16},
      {"continuous code", order([](auto& o) { Set(o.InstrumentID, "cu00"); }), 17},
      {"price off the tick", order([&](auto& o) { o.LimitPrice = ask + 5; }), 15},
      {"no volume", order([](auto& o) { o.VolumeTotalOriginal = 0; }), 15},
      {"over the largest order", order([](auto& o) { o.VolumeTotalOriginal = 501; }), 15},
      {"bad direction", order([](auto& o) { o.Direction = 'x'; }), 15},
      {"good till cancelled", order([](auto& o) { o.TimeCondition = THOST_FTDC_TC_GTC; }), 15},
      {"another investor", order([](auto& o) { Set(o.InvestorID, "demo02"); }), 9},
      {"more than the funds", order([](auto& o) { o.VolumeTotalOriginal = 500; }), 31},
      {"close today without today's position", order([](auto& o) {
         // Selling closes a long position. demo01's two lots are both from yesterday, so there is
         // nothing for close today to take.
         o.Direction = THOST_FTDC_D_Sell;
         o.CombOffsetFlag[0] = THOST_FTDC_OF_CloseToday;
       }), 50},
      {"close yesterday over the position", order([](auto& o) {
         // Three lots against the two held from yesterday. This has its own error, 51, apart from
         // the 50 of close today.
         o.Direction = THOST_FTDC_D_Sell;
         o.CombOffsetFlag[0] = THOST_FTDC_OF_CloseYesterday;
         o.VolumeTotalOriginal = 3;
       }), 51},
  };
  for (const Case& c : cases) {
    Replies r = Send(one_, kReqOrderInsert, c.order, 9);
    ASSERT_EQ(r.size(), 1u) << c.what;
    EXPECT_TRUE(r[0].last);
    EXPECT_EQ(r[0].info.ErrorID, c.error) << c.what;
    std::vector<Notice> flow = Flow(one_);
    // Exactly one notice: an order refused here leaves no order notice, unlike one that the
    // exchange rejects.
    ASSERT_EQ(flow.size(), 1u) << c.what;
    EXPECT_EQ(flow[0].kind, kErrRtnOrderInsert) << c.what;
    EXPECT_EQ(flow[0].error, c.error) << c.what;
  }
  // A second order of one session with the same reference.
  auto o = LimitOrder("cu2701", THOST_FTDC_D_Buy, THOST_FTDC_OF_Open, State("cu2701").lower, 1, "55");
  // At the lower limit price the order is taken but the second one, with the same reference,
  // isn't. The cases above could all use an empty reference, as each was refused for its own
  // reason.
  EXPECT_TRUE(Send(one_, kReqOrderInsert, o).empty());
  EXPECT_EQ(Send(one_, kReqOrderInsert, o).at(0).info.ErrorID, 22);
  EXPECT_TRUE(Send(two_, kReqOrderInsert, LimitOrder("cu2701", THOST_FTDC_D_Buy, THOST_FTDC_OF_Open,
                                                      State("cu2701").lower, 1, "55", "demo02"))
                  .empty());  // another session may use it
}

// Here the order passes the first checks, so Send returns nothing. The refusal arrives in the
// flow: the order as submitted, the same order as rejected and cancelled, and last the error
// notice.
TEST_F(EngineTest, ExchangeRefusalsComeAsRejectedOrders) {
  const InstrumentState& cu = State("cu2701");
  struct Case {
    const char* what;
    CThostFtdcInputOrderField order;
    const char* reason;
  };
  // A market order has no limit, hence price 0, and is set to immediate or cancel, so that the
  // kind of price is what Shanghai refuses.
  auto market = LimitOrder("cu2701", THOST_FTDC_D_Buy, THOST_FTDC_OF_Open, 0, 1, "");
  market.OrderPriceType = THOST_FTDC_OPT_AnyPrice;
  market.TimeCondition = THOST_FTDC_TC_IOC;
  Case cases[] = {
      {"over the upper limit", LimitOrder("cu2701", THOST_FTDC_D_Buy, THOST_FTDC_OF_Open, cu.upper + 10, 1, ""),
       "报单价格超出涨跌停板"},
      {"market order in Shanghai", market, "交易所不支持市价单"},
  };
  // Both cases send an empty reference from the same session and both are taken: an empty
  // reference doesn't count as a repeated one.
  for (const Case& c : cases) {
    EXPECT_TRUE(Send(one_, kReqOrderInsert, c.order).empty()) << c.what;
    std::vector<Notice> flow = Flow(one_);
    std::vector<CThostFtdcOrderField> orders = Orders(flow);
    ASSERT_EQ(orders.size(), 2u) << c.what;
    EXPECT_EQ(orders[0].OrderSubmitStatus, THOST_FTDC_OSS_InsertSubmitted);
    EXPECT_EQ(orders[1].OrderSubmitStatus, THOST_FTDC_OSS_InsertRejected);
    EXPECT_EQ(orders[1].OrderStatus, THOST_FTDC_OST_Canceled);
    // The texts are compared byte by byte, so the literals in this file have to stay in the
    // encoding the records use. Saving the file in another encoding breaks these checks.
    EXPECT_STREQ(orders[1].StatusMsg, c.reason);
    EXPECT_EQ(flow.back().kind, kErrRtnOrderInsert);
  }
  // A rejected order must give back whatever margin it held.
  EXPECT_EQ(Funds(one_).FrozenMargin, 0);
  // Out of trading hours.
  engine_->SetSessions(0);
  // With no trading sessions set, the same order at the ask that could fill otherwise is rejected.
  // It too comes as an order notice and not as an answer.
  EXPECT_TRUE(Send(one_, kReqOrderInsert, LimitOrder("cu2701", THOST_FTDC_D_Buy, THOST_FTDC_OF_Open, cu.ask[0].price, 1, "")).empty());
  EXPECT_STREQ(Orders(Flow(one_)).back().StatusMsg, "非交易时段");
}

// The limit is the second ask price, so exactly the volume of the first two levels can be reached.
// With 3 and 4 lots there, depth is 7 and 12 lots are wanted: fill and kill trades 7 and cancels
// 5, fill or kill trades none, a minimum of 8 trades none, and good for the day trades 7 and
// leaves 5 resting.
TEST_F(EngineTest, TimeAndVolumeConditions) {
  const InstrumentState& m = State("m2703");
  const int depth = m.ask[0].volume + m.ask[1].volume;
  struct Case {
    const char* what;
    char time, volume;
    int wanted, minimum;
    int traded;  // filled volume; the rest is cancelled, or rests for GFD
    char status;
  } cases[] = {
      {"fill and kill", THOST_FTDC_TC_IOC, THOST_FTDC_VC_AV, depth + 5, 1, depth, THOST_FTDC_OST_Canceled},
      {"fill or kill, too much", THOST_FTDC_TC_IOC, THOST_FTDC_VC_CV, depth + 5, 1, 0, THOST_FTDC_OST_Canceled},
      {"fill or kill, enough", THOST_FTDC_TC_IOC, THOST_FTDC_VC_CV, 2, 1, 2, THOST_FTDC_OST_AllTraded},
      {"minimum volume not there", THOST_FTDC_TC_IOC, THOST_FTDC_VC_MV, depth + 5, depth + 1, 0, THOST_FTDC_OST_Canceled},
      {"good for the day", THOST_FTDC_TC_GFD, THOST_FTDC_VC_AV, depth + 5, 1, depth, THOST_FTDC_OST_PartTradedQueueing},
  };
  for (const Case& c : cases) {
    // The engine is replaced as well, so m no longer refers to a live state. From here on depth is
    // used as the number it was, and the price is read again through State.
    SetUp();  // a fresh book for each case
    auto o = LimitOrder("m2703", THOST_FTDC_D_Buy, THOST_FTDC_OF_Open, State("m2703").ask[1].price, c.wanted, "");
    o.TimeCondition = c.time;
    o.VolumeCondition = c.volume;
    o.MinVolume = c.minimum;
    ASSERT_TRUE(Send(one_, kReqOrderInsert, o).empty()) << c.what;
    std::vector<Notice> flow = Flow(one_);
    // The fill may come as one trade per level, so the volumes are added up before they are
    // compared.
    int traded = 0;
    for (const auto& t : Trades(flow)) traded += t.Volume;
    EXPECT_EQ(traded, c.traded) << c.what;
    // The last order notice has the final status; the ones before it tell the steps on the way.
    CThostFtdcOrderField last = Orders(flow).back();
    EXPECT_EQ(last.OrderStatus, c.status) << c.what;
    EXPECT_EQ(last.VolumeTraded, c.traded) << c.what;
  }
}

TEST_F(EngineTest, MarketOrdersTakeTheBookAndNeverRest) {
  const InstrumentState& m = State("m2703");
  // Ten lots more than all ask levels hold together, so the order empties the book and a rest
  // remains that must be cancelled.
  int all = 0;
  for (const Level& l : m.ask) all += l.volume;
  auto o = LimitOrder("m2703", THOST_FTDC_D_Buy, THOST_FTDC_OF_Open, 0, all + 10, "");
  o.OrderPriceType = THOST_FTDC_OPT_AnyPrice;
  o.TimeCondition = THOST_FTDC_TC_GFD;  // a market order is immediate whatever it asks
  ASSERT_TRUE(Send(one_, kReqOrderInsert, o).empty());
  std::vector<Notice> flow = Flow(one_);
  std::vector<CThostFtdcTradeField> trades = Trades(flow);
  // One trade for each of the five ask levels, each at that level's price, which is why the prices
  // must rise strictly from one to the next.
  ASSERT_EQ(trades.size(), 5u);
  for (size_t i = 1; i < trades.size(); ++i) EXPECT_GT(trades[i].Price, trades[i - 1].Price);
  EXPECT_EQ(Orders(flow).back().OrderStatus, THOST_FTDC_OST_Canceled);
  EXPECT_EQ(Orders(flow).back().VolumeTraded, all);
  // The order notice shows the condition the engine applied, not the one that was sent.
  EXPECT_EQ(Orders(flow).back().TimeCondition, THOST_FTDC_TC_IOC);
}

TEST_F(EngineTest, CloseTodayAndYesterdayInShanghai) {
  // demo01 holds 2 cu2701 long from yesterday.
  const InstrumentState& cu = State("cu2701");
  ASSERT_TRUE(Send(one_, kReqOrderInsert, LimitOrder("cu2701", THOST_FTDC_D_Buy, THOST_FTDC_OF_Open, cu.ask[0].price, 1, "")).empty());
  // The pairs are {today, yesterday}. In this test copper goes from (1, 2) to (0, 2) by close
  // today and to (0, 1) by close.
  EXPECT_EQ(Held(one_, "cu2701", THOST_FTDC_PD_Long), std::make_pair(1, 2));
  // Close today takes today's lot; close takes yesterday's.
  ASSERT_TRUE(Send(one_, kReqOrderInsert, LimitOrder("cu2701", THOST_FTDC_D_Sell, THOST_FTDC_OF_CloseToday, cu.bid[0].price, 1, "")).empty());
  EXPECT_EQ(Held(one_, "cu2701", THOST_FTDC_PD_Long), std::make_pair(0, 2));
  ASSERT_TRUE(Send(one_, kReqOrderInsert, LimitOrder("cu2701", THOST_FTDC_D_Sell, THOST_FTDC_OF_Close, cu.bid[0].price, 1, "")).empty());
  EXPECT_EQ(Held(one_, "cu2701", THOST_FTDC_PD_Long), std::make_pair(0, 1));
  // A resting close holds the last lot: another close is refused.
  ASSERT_TRUE(Send(one_, kReqOrderInsert, LimitOrder("cu2701", THOST_FTDC_D_Sell, THOST_FTDC_OF_Close, cu.upper, 1, "")).empty());
  // At the upper limit the first close finds no buyer and rests. The last lot is bound to it, so
  // error 51 comes although the position still shows one lot.
  EXPECT_EQ(Send(one_, kReqOrderInsert, LimitOrder("cu2701", THOST_FTDC_D_Sell, THOST_FTDC_OF_CloseYesterday, cu.upper, 1, "")).at(0).info.ErrorID, 51);
  // Elsewhere a close takes yesterday's lots first, today's after them.
  const InstrumentState& sr = State("SR703");
  ASSERT_TRUE(Send(one_, kReqOrderInsert, LimitOrder("SR703", THOST_FTDC_D_Sell, THOST_FTDC_OF_Open, sr.bid[0].price, 1, "")).empty());
  EXPECT_EQ(Held(one_, "SR703", THOST_FTDC_PD_Short), std::make_pair(1, 5));
  // Two lots to close today, yet just one was opened today. The order isn't refused with 50 as in
  // Shanghai: both lots come off yesterday's part, from (1, 5) to (1, 3).
  ASSERT_TRUE(Send(one_, kReqOrderInsert, LimitOrder("SR703", THOST_FTDC_D_Buy, THOST_FTDC_OF_CloseToday, sr.ask[0].price, 2, "")).empty());
  EXPECT_EQ(Held(one_, "SR703", THOST_FTDC_PD_Short), std::make_pair(1, 3));
  // Four lots are left, one of today and three older, so closing five is refused. The error is 30
  // here, not Shanghai's 50 or 51, as the two parts are counted together.
  EXPECT_EQ(Send(one_, kReqOrderInsert, LimitOrder("SR703", THOST_FTDC_D_Buy, THOST_FTDC_OF_Close, sr.ask[0].price, 5, "")).at(0).info.ErrorID, 30);
}

// Follows the money of a resting order, of its cancellation and of a fill. Available must fall by
// what is frozen and come back in full after the cancellation.
TEST_F(EngineTest, FundsFollowOrdersFillsAndCancels) {
  const InstrumentState& cu = State("cu2701");
  CThostFtdcTradingAccountField start = Funds(one_);
  EXPECT_EQ(start.FrozenMargin, 0);
  auto resting = LimitOrder("cu2701", THOST_FTDC_D_Buy, THOST_FTDC_OF_Open, cu.lower, 2, "9");
  ASSERT_TRUE(Send(one_, kReqOrderInsert, resting).empty());
  CThostFtdcTradingAccountField held = Funds(one_);
  // Lots are 5 tonnes and the margin rate is 9 %, taken at the order's own price. At 70,000, two
  // lots would hold 70,000 x 5 x 2 x 0.09 = 63,000.
  EXPECT_NEAR(held.FrozenMargin, cu.lower * 5 * 2 * 0.09, 1e-6);
  EXPECT_GT(held.FrozenCommission, 0);
  EXPECT_NEAR(held.Available, start.Available - held.FrozenMargin - held.FrozenCommission, 1e-6);
  CThostFtdcInputOrderActionField cancel;
  std::memset(&cancel, 0, sizeof cancel);
  Set(cancel.BrokerID, "9999");
  Set(cancel.InvestorID, "demo01");
  Set(cancel.ExchangeID, "SHFE");
  // The number is padded with blanks in the order record, so it is trimmed before it goes into the
  // request.
  Set(cancel.OrderSysID, Trimmed(Orders(Flow(one_)).back().OrderSysID));  // by the exchange's number
  cancel.ActionFlag = THOST_FTDC_AF_Delete;
  ASSERT_TRUE(Send(one_, kReqOrderAction, cancel).empty());
  EXPECT_EQ(Orders(Flow(one_)).back().OrderStatus, THOST_FTDC_OST_Canceled);
  CThostFtdcTradingAccountField after = Funds(one_);
  // Compared within a small tolerance, as amounts added and taken off again as doubles needn't end
  // at exactly the same value.
  EXPECT_NEAR(after.FrozenMargin, 0, 1e-6);
  EXPECT_NEAR(after.Available, start.Available, 1e-6);
  // A fill: commission paid, margin used at the fill price.
  const double price = cu.ask[0].price;
  ASSERT_TRUE(Send(one_, kReqOrderInsert, LimitOrder("cu2701", THOST_FTDC_D_Buy, THOST_FTDC_OF_Open, price, 1, "10")).empty());
  CThostFtdcTradingAccountField filled = Funds(one_);
  // At 80,000 the commission for one lot would be 80,000 x 5 x 0.00005 = 20.
  EXPECT_NEAR(filled.Commission, price * 5 * 0.00005, 1e-6);
  // The difference is taken because demo01's positions from yesterday already use margin. One lot
  // at 80,000 adds 36,000.
  EXPECT_NEAR(filled.CurrMargin - start.CurrMargin, price * 5 * 0.09, 1e-6);
  // Unknown orders and a modify are refused with the action's error notice.
  Set(cancel.OrderSysID, "999999");
  EXPECT_EQ(Send(one_, kReqOrderAction, cancel).at(0).info.ErrorID, 25);
  EXPECT_EQ(Flow(one_).back().kind, kErrRtnOrderAction);
  cancel.ActionFlag = THOST_FTDC_AF_Modify;
  // The order number is still the unknown one, yet the error is 27 and not 25: the kind of action
  // is checked before the order is looked for.
  EXPECT_EQ(Send(one_, kReqOrderAction, cancel).at(0).info.ErrorID, 27);
}

TEST_F(EngineTest, OrdersOfTwoAccountsMeet) {
  const InstrumentState& sr = State("SR703");
  // One tick behind the fifth ask level, so this sell rests at the end of the queue and is reached
  // after the market's own volume.
  const double above = sr.ask[4].price + sr.tick;
  int book = 0;
  for (const Level& l : sr.ask) book += l.volume;
  ASSERT_TRUE(Send(two_, kReqOrderInsert, LimitOrder("SR703", THOST_FTDC_D_Sell, THOST_FTDC_OF_Open, above, 3, "1", "demo02")).empty());
  // Drops the notices of placing the order, so that the next call returns what the match brought.
  Flow(two_);
  ASSERT_TRUE(Send(one_, kReqOrderInsert, LimitOrder("SR703", THOST_FTDC_D_Buy, THOST_FTDC_OF_Open, above, book + 3, "1")).empty());
  std::vector<CThostFtdcTradeField> mine = Trades(Flow(one_));
  std::vector<CThostFtdcTradeField> theirs = Trades(Flow(two_));
  // Five trades with the market's levels and a sixth with demo02's three lots.
  ASSERT_EQ(mine.size(), 6u);
  ASSERT_EQ(theirs.size(), 1u);
  EXPECT_EQ(theirs[0].Volume, 3);
  EXPECT_EQ(theirs[0].Price, above);
  // The two sides of one trade are told under the same trade number.
  EXPECT_STREQ(mine.back().TradeID, theirs[0].TradeID);
  EXPECT_EQ(Held(two_, "SR703", THOST_FTDC_PD_Short), std::make_pair(3, 0));
}

TEST_F(EngineTest, RestingOrdersFillWhenTheMarketComesToThem) {
  const InstrumentState& m = State("m2703");
  // A buy at the best bid joins the queue without crossing the ask, so nothing trades when it
  // arrives.
  const double price = m.bid[0].price;
  ASSERT_TRUE(Send(one_, kReqOrderInsert, LimitOrder("m2703", THOST_FTDC_D_Buy, THOST_FTDC_OF_Open, price, 1, "")).empty());
  EXPECT_TRUE(Trades(Flow(one_)).empty());
  std::vector<CThostFtdcTradeField> trades;
  // Moves the market one step at a time until it reaches the order, with 5,000 steps as the bound
  // that keeps a failing test from running forever. Flow hands out each trade once, so the loop
  // stops with the trades of that step alone.
  for (int i = 0; i < 5000 && trades.empty(); ++i) {
    engine_->Tick(1, nullptr);
    trades = Trades(Flow(one_));
  }
  ASSERT_EQ(trades.size(), 1u);
  EXPECT_EQ(trades[0].Price, price);  // a resting order trades at its own price
}

// A price set from outside is a trade of one lot at it, so quote feeds take it as a trade.
TEST_F(EngineTest, AMovedMarketTradesOneLotAtItsPrice) {
  const InstrumentState& s = State("cu2701");
  // Copied before the move, because s refers to the live state and will show the new figures
  // afterwards.
  const long long volume = s.volume;
  const double turnover = s.turnover;
  // A whole number of ticks from the previous settlement, so the price is one the instrument can
  // have.
  const double price = s.preSettle + 7 * s.tick;
  ASSERT_TRUE(engine_->MoveMarket("cu2701", price, nullptr));
  EXPECT_EQ(s.last, price);
  EXPECT_EQ(s.volume, volume + 1);
  // One lot adds its price times the multiplier. Copper's is 5, so a trade at 78,000 adds 390,000.
  EXPECT_DOUBLE_EQ(s.turnover, turnover + price * s.inst->multiplier);
  EXPECT_TRUE(s.traded);
}

// A moved future moves the options priced from it, in the same update.
TEST_F(EngineTest, AMovedFutureMovesItsOptions) {
  const InstrumentState& f = State("cu2702");
  const InstrumentState& call = State("cu2702C77000");
  std::vector<int> updated;
  ASSERT_TRUE(engine_->MoveMarket("cu2702", f.preSettle + 40 * f.tick, &updated));
  // The option's last price must be exactly what the pricing model gives for the future's new
  // price. The next check rules out that both just stayed where they were.
  EXPECT_EQ(call.last, engine_->market().ModelPrice(call));
  EXPECT_NE(call.last, call.preSettle);
  // The list passed to MoveMarket collects the indexes of what changed, and the option has to be
  // among them and not just the future. Callers without use for the list pass nullptr.
  EXPECT_NE(std::find(updated.begin(), updated.end(), call.index), updated.end());
}

// A moved future re-prices its options and their continuous codes: resting orders that the
// new books reach trade at once, on the future and on each option alike.
TEST_F(EngineTest, AMovedFutureMeetsTheRestingOrdersOfEveryInstrumentItMoves) {
  const InstrumentState& f = State("cu2702");
  const InstrumentState& call = State("cu2702C77000");
  const InstrumentState& put = State("cu2702P77000");
  // Each rests a tick under its ask; the future falls, so the call gets cheaper and the put dearer.
  struct Case {
    // A reference, so the limit below is worked out from the book as it is when that case's turn
    // comes.
    const InstrumentState& st;
    char direction;
    const char* ref;
  } cases[] = {{call, THOST_FTDC_D_Buy, "31"}, {put, THOST_FTDC_D_Sell, "32"}, {f, THOST_FTDC_D_Buy, "33"}};
  for (const Case& c : cases) {
    // The two buys go one tick under the ask and the sell of the put one tick over the bid, so
    // none of the three crosses the book on arrival.
    const double limit = c.direction == THOST_FTDC_D_Buy ? c.st.ask[0].price - c.st.tick : c.st.bid[0].price + c.st.tick;
    ASSERT_TRUE(Send(one_, kReqOrderInsert, LimitOrder(c.st.inst->code.c_str(), c.direction, THOST_FTDC_OF_Open, limit, 1, c.ref))
                    .empty()) << c.st.inst->code;
  }
  ASSERT_TRUE(Trades(Flow(one_)).empty()) << "all three rest";
  // This single call has to do all the matching: no Tick follows that could fill the option orders
  // later.
  ASSERT_TRUE(engine_->MoveMarket("cu2702", f.preSettle - 40 * f.tick, nullptr));
  std::vector<std::string> traded;
  for (const CThostFtdcTradeField& t : Trades(Flow(one_))) traded.push_back(Trimmed(t.InstrumentID));
  // Sorted because the test doesn't fix in which order the instruments are matched. Each name must
  // appear exactly once, so no order may trade twice.
  std::sort(traded.begin(), traded.end());
  EXPECT_EQ(traded, (std::vector<std::string>{"cu2702", "cu2702C77000", "cu2702P77000"}));
}

// Goes into the evening with one filled and one resting order and checks what the new day keeps:
// the position and the balance, but not the orders, the notices, the commission or the frozen
// margin.
TEST_F(EngineTest, TheTradingDayRolls) {
  const InstrumentState& cu = State("cu2701");
  ASSERT_TRUE(Send(one_, kReqOrderInsert, LimitOrder("cu2701", THOST_FTDC_D_Buy, THOST_FTDC_OF_Open, cu.ask[0].price, 1, "")).empty());
  ASSERT_TRUE(Send(one_, kReqOrderInsert, LimitOrder("cu2701", THOST_FTDC_D_Buy, THOST_FTDC_OF_Open, cu.lower, 1, "")).empty());
  const int generation = engine_->dayGeneration();
  // Read after the fill, so its commission is already taken off; the new day must begin with this
  // sum.
  const double balance = Funds(one_).Balance;
  clock_.Set({20261215, 203000, 0});  // the evening: tomorrow's trading day
  // Moving the clock alone does nothing; it is Poll that looks at the time and starts the new day.
  engine_->Poll(nullptr);
  EXPECT_EQ(engine_->tradingDay(), 20261216);
  EXPECT_NE(engine_->dayGeneration(), generation);
  const AccountState* a = engine_->Account(one_.account);
  EXPECT_TRUE(a->flow.empty());
  EXPECT_TRUE(a->orders.empty());  // the resting order ended with its day
  // (1, 2) before the roll: the lot bought today joins the two older ones and counts as
  // yesterday's from now on.
  EXPECT_EQ(Held(one_, "cu2701", THOST_FTDC_PD_Long), std::make_pair(0, 3));
  CThostFtdcTradingAccountField f = Funds(one_);
  EXPECT_NEAR(f.PreBalance, balance, 1e-6);
  EXPECT_EQ(f.Commission, 0);
  EXPECT_EQ(f.FrozenMargin, 0);
  // The statement is the one of the day that ended, not of the day that begins.
  EXPECT_EQ(a->statementDay, "20261215");
  EXPECT_NE(a->statement.find("cu2701"), std::string::npos);
  // Trading needs the new statement's confirmation.
  EXPECT_EQ(Send(one_, kReqOrderInsert, LimitOrder("cu2701", THOST_FTDC_D_Buy, THOST_FTDC_OF_Open, cu.lower, 1, "")).at(0).info.ErrorID, 42);
}

TEST_F(EngineTest, BankTransfersAndBalance) {
  // The fund password is a parameter so that one case can send a wrong one. SessionID 7 is set to
  // see it come back in the notice.
  auto transfer = [&](double amount, const char* fund) {
    CThostFtdcReqTransferField t;
    std::memset(&t, 0, sizeof t);
    Set(t.BrokerID, "9999");
    Set(t.AccountID, "demo01");
    Set(t.BankID, "1");
    Set(t.Password, fund);
    t.TradeAmount = amount;
    t.SessionID = 7;
    return t;
  };
  Replies wrong = Send(one_, kReqFromBankToFutureByFuture, transfer(1000, "nope"));
  ASSERT_EQ(wrong.size(), 1u);
  // A wrong fund password is refused at once, in the answer and in an error notice. Refusals for
  // lack of money go another way: the request is taken and the notice's own record holds the
  // error.
  EXPECT_EQ(wrong[0].info.ErrorID, 203);
  CThostFtdcReqTransferField echoed;
  std::memcpy(&echoed, wrong[0].record.data(), sizeof echoed);
  EXPECT_STREQ(echoed.Password, "");  // secrets never come back
  EXPECT_EQ(Flow(one_).back().kind, kErrRtnBankToFutureByFuture);

  EXPECT_TRUE(Send(one_, kReqFromBankToFutureByFuture, transfer(1000, "fund-01")).empty());
  // Flow also returns the error notice's successors from here on, and back() picks the result of
  // the latest transfer.
  Notice in = Flow(one_).back();
  ASSERT_EQ(in.kind, kRtnFromBankToFutureByFuture);
  auto rsp = in.As<CThostFtdcRspTransferField>();
  EXPECT_EQ(rsp.ErrorID, 0);
  EXPECT_EQ(rsp.SessionID, 7);
  EXPECT_EQ(Funds(one_).Deposit, 1000);
  // More than the bank holds: the bank's refusal is in the notice.
  EXPECT_TRUE(Send(one_, kReqFromBankToFutureByFuture, transfer(1e9, "fund-01")).empty());
  EXPECT_EQ(Flow(one_).back().As<CThostFtdcRspTransferField>().ErrorID, 204);
  EXPECT_TRUE(Send(one_, kReqFromFutureToBankByFuture, transfer(1e9, "fund-01")).empty());
  // The other direction fails on the futures account's money, with an error of its own, 205 in
  // place of the bank's 204.
  EXPECT_EQ(Flow(one_).back().As<CThostFtdcRspTransferField>().ErrorID, 205);

  CThostFtdcReqQueryAccountField q;
  std::memset(&q, 0, sizeof q);
  Set(q.BrokerID, "9999");
  Set(q.AccountID, "demo01");
  Set(q.BankID, "1");
  Set(q.Password, "fund-01");
  EXPECT_TRUE(Send(one_, kReqQueryBankAccountMoneyByFuture, q).empty());
  Notice balance = Flow(one_).back();
  ASSERT_EQ(balance.kind, kRtnQueryBankBalanceByFuture);
  // The accounts text gives the bank account 500,000. The one transfer that went through took
  // 1,000, so 499,000 are left, and the refused ones must not have changed it.
  EXPECT_EQ(balance.As<CThostFtdcNotifyQueryAccountField>().BankUseAmount, 500000 - 1000);

  CThostFtdcQryTransferSerialField qs;
  std::memset(&qs, 0, sizeof qs);
  Replies serials = Send(one_, kReqQryTransferSerial, qs);
  // Four transfers were asked for and one went through; the list holds a single record.
  ASSERT_EQ(serials.size(), 1u);
  EXPECT_FALSE(serials[0].record.empty());
}

TEST_F(EngineTest, PasswordChanges) {
  CThostFtdcUserPasswordUpdateField p;
  std::memset(&p, 0, sizeof p);
  Set(p.BrokerID, "9999");
  Set(p.UserID, "demo01");
  Set(p.OldPassword, "wrong");
  Set(p.NewPassword, "pw-new-01");
  // The old password is checked first, so this refusal must leave the stored one as it is. The
  // next request relies on that by giving "pw-demo01".
  EXPECT_EQ(Send(one_, kReqUserPasswordUpdate, p).at(0).info.ErrorID, 14);
  Set(p.OldPassword, "pw-demo01");
  Replies ok = Send(one_, kReqUserPasswordUpdate, p);
  ASSERT_EQ(ok.size(), 1u);
  EXPECT_EQ(ok[0].info.ErrorID, 0);
  // Searches all bytes of the answer's record, not just the password fields, so the new password
  // may not come back in any of them.
  EXPECT_EQ(ok[0].record.find("pw-new-01"), std::string::npos);
  // The account book holds a hash and not the password, hence the check through VerifySecret.
  EXPECT_TRUE(VerifySecret(book_->User("9999", "demo01")->passwordHash, "pw-new-01"));
  // The old password has to be right now, so that the refusal below can come from the new one
  // being too short.
  Set(p.OldPassword, "pw-new-01");
  Set(p.NewPassword, "short");
  EXPECT_NE(Send(one_, kReqUserPasswordUpdate, p).at(0).info.ErrorID, 0);
}

// Takes one option from nothing held, through an exercise order, to its cancellation and a second
// cancellation that must fail.
TEST_F(EngineTest, ExerciseOrders) {
  const InstrumentState& opt = State("IO2701-C-4100");
  CThostFtdcInputExecOrderField e;
  std::memset(&e, 0, sizeof e);
  Set(e.BrokerID, "9999");
  Set(e.InvestorID, "demo01");
  Set(e.InstrumentID, "IO2701-C-4100");
  Set(e.ExecOrderRef, "5");
  e.Volume = 1;
  e.OffsetFlag = THOST_FTDC_OF_Close;
  e.HedgeFlag = THOST_FTDC_HF_Speculation;
  e.ActionType = THOST_FTDC_ACTP_Exec;
  e.PosiDirection = THOST_FTDC_PD_Long;
  EXPECT_EQ(Send(one_, kReqExecOrderInsert, e).at(0).info.ErrorID, 30);  // nothing held
  // One lot is bought so that the same exercise order, refused a moment ago for want of a
  // position, can be taken.
  ASSERT_TRUE(Send(one_, kReqOrderInsert, LimitOrder("IO2701-C-4100", THOST_FTDC_D_Buy, THOST_FTDC_OF_Open, opt.ask[0].price, 1, "")).empty());
  Flow(one_);
  ASSERT_TRUE(Send(one_, kReqExecOrderInsert, e).empty());
  std::vector<Notice> flow = Flow(one_);
  // The order is told twice: as handed in, with sequence 0 and an unknown result, and then as
  // accepted but not yet carried out.
  ASSERT_EQ(flow.size(), 2u);
  auto front = flow[0].As<CThostFtdcExecOrderField>();
  auto taken = flow[1].As<CThostFtdcExecOrderField>();
  EXPECT_EQ(front.OrderSubmitStatus, '0');
  EXPECT_EQ(front.ExecResult, THOST_FTDC_OER_Unknown);
  EXPECT_EQ(front.NotifySequence, 0);
  EXPECT_EQ(taken.OrderSubmitStatus, '3');
  EXPECT_EQ(taken.ExecResult, THOST_FTDC_OER_NoExec);
  EXPECT_EQ(taken.FrontID, 1);
  EXPECT_EQ(taken.SessionID, 7);
  CThostFtdcInputExecOrderActionField a;
  std::memset(&a, 0, sizeof a);
  Set(a.BrokerID, "9999");
  Set(a.InvestorID, "demo01");
  Set(a.ExecOrderRef, "5");
  // The exercise order is named by front, session and reference together, so all three must match
  // the ones it was sent with.
  a.FrontID = 1;
  a.SessionID = 7;
  a.ActionFlag = THOST_FTDC_AF_Delete;
  ASSERT_TRUE(Send(one_, kReqExecOrderAction, a).empty());
  auto cancelled = Flow(one_).back().As<CThostFtdcExecOrderField>();
  EXPECT_EQ(cancelled.OrderSubmitStatus, '3');
  EXPECT_EQ(cancelled.ExecResult, THOST_FTDC_OER_Canceled);
  // The sequence counts the notices of this order from 0, so the cancellation is the third.
  EXPECT_EQ(cancelled.NotifySequence, 2);
  // The order is already cancelled, so the same request is now an error.
  EXPECT_EQ(Send(one_, kReqExecOrderAction, a).at(0).info.ErrorID, 26);
}

TEST_F(EngineTest, QueriesAnswerInTheRecordsOfTheApi) {
  CThostFtdcQryInstrumentField qi;
  std::memset(&qi, 0, sizeof qi);
  // An exchange alone narrows the query; the instrument is left empty and so doesn't limit it.
  Set(qi.ExchangeID, "CFFEX");
  Replies instruments = Send(one_, kReqQryInstrument, qi);
  ASSERT_GT(instruments.size(), 10u);
  EXPECT_TRUE(instruments.back().last);
  for (const Reply& r : instruments) {
    CThostFtdcInstrumentField i;
    std::memcpy(&i, r.record.data(), sizeof i);
    EXPECT_STREQ(i.ExchangeID, "CFFEX");
  }
  // The exchange has to be emptied, or the filter would look for a Shanghai contract in CFFEX.
  Set(qi.ExchangeID, "");
  Set(qi.InstrumentID, "cu2701");
  CThostFtdcInstrumentField cu;
  std::memcpy(&cu, Send(one_, kReqQryInstrument, qi).at(0).record.data(), sizeof cu);
  // Like the status texts above, this literal is compared by its bytes.
  EXPECT_STREQ(cu.InstrumentName, "沪铜2701");  // GB18030, as the records carry text
  EXPECT_EQ(cu.VolumeMultiple, 5);
  EXPECT_EQ(cu.PriceTick, 10);
  EXPECT_EQ(cu.PositionDateType, THOST_FTDC_PDT_UseHistory);

  CThostFtdcQryInvestorPositionDetailField qd;
  std::memset(&qd, 0, sizeof qd);
  Replies details = Send(one_, kReqQryInvestorPositionDetail, qd);
  // demo01 holds 2 copper and 5 sugar lots, seven in all, but there is one detail record for each
  // position and not one per lot.
  ASSERT_EQ(details.size(), 2u);  // one lot of each yesterday's position
  CThostFtdcQryOrderField qo;
  std::memset(&qo, 0, sizeof qo);
  Replies none = Send(one_, kReqQryOrder, qo);
  ASSERT_EQ(none.size(), 1u);  // no orders: one last answer without a record
  EXPECT_TRUE(none[0].record.empty());
  EXPECT_TRUE(none[0].last);
  CThostFtdcQryInvestorField other;
  std::memset(&other, 0, sizeof other);
  Set(other.InvestorID, "demo02");
  // A query for another investor gets an error, 9 as for an order in another's name, and not an
  // empty answer.
  EXPECT_EQ(Send(one_, kReqQryInvestor, other).at(0).info.ErrorID, 9);
}

// ---------------------------------------------------------------------------
// Options: paid for in full when bought, margined by the short option rule when sold.

class OptionAccountTest : public EngineTest {
 protected:
  // Units per lot: a price of 1.76 makes a premium of 1.76 x 1,000 = 1,760.
  static constexpr double kMultiple = 1000;  // gold
  static constexpr double kFee = 2;          // per option lot

  // The market of code pinned at price: a snapshot with its levels around it.
  const InstrumentState& Pinned(const char* code, double price) {
    // The reference returned is live. Asks and bids read through it are those around the pinned
    // price until the next move.
    EXPECT_TRUE(engine_->MoveMarket(code, price, nullptr));
    return State(code);
  }
  // The position records of one instrument and side, summed over today's and older parts.
  CThostFtdcInvestorPositionField Position(const char* code, char direction) {
    CThostFtdcQryInvestorPositionField q;
    std::memset(&q, 0, sizeof q);
    Set(q.InstrumentID, code);
    CThostFtdcInvestorPositionField sum;
    std::memset(&sum, 0, sizeof sum);
    for (const Reply& r : Send(one_, kReqQryInvestorPosition, q)) {
      // Skips an answer without a record, which is what a query that finds nothing gets. The sum
      // then stays zero, so "nothing held" reads as position 0.
      if (r.record.size() != sizeof sum) continue;
      CThostFtdcInvestorPositionField p;
      std::memcpy(&p, r.record.data(), sizeof p);
      if (p.PosiDirection != direction) continue;
      sum.PosiDirection = direction;
      sum.Position += p.Position;
      sum.UseMargin += p.UseMargin;
      sum.PositionProfit += p.PositionProfit;
      // A rate can't be added up like lots and amounts; the last matching record's rate stands for
      // all.
      sum.MarginRateByMoney = p.MarginRateByMoney;
    }
    return sum;
  }
  // Margin of the one lot each detail record of code tells.
  double DetailMargin(const char* code) {
    CThostFtdcQryInvestorPositionDetailField q;
    std::memset(&q, 0, sizeof q);
    Set(q.InstrumentID, code);
    Replies r = Send(one_, kReqQryInvestorPositionDetail, q);
    CThostFtdcInvestorPositionDetailField d;
    // Reads the first detail record alone, so it is meant for instruments with a single lot held.
    std::memcpy(&d, r.at(0).record.data(), sizeof d);
    return d.Margin;
  }
  // True if the order was taken and led to exactly one trade. It uses up the notices, so a test
  // can't look at them afterwards.
  bool Fills(const CThostFtdcInputOrderField& order) {
    if (!Send(one_, kReqOrderInsert, order).empty()) return false;
    return Trades(Flow(one_)).size() == 1;
  }
};

TEST_F(OptionAccountTest, ABoughtOptionIsPaidForTakesNoMarginAndIsValuedAtItsMarket) {
  const CThostFtdcTradingAccountField start = Funds(one_);
  const double price = Pinned("au2702C1000", 1.74).ask[0].price;
  ASSERT_TRUE(Fills(LimitOrder("au2702C1000", THOST_FTDC_D_Buy, THOST_FTDC_OF_Open, price, 1, "1")));
  // The limit is the ask and one lot is wanted, so the fill is at this price and the premium can
  // be worked out from it.
  const double premium = price * kMultiple;  // 1,760 at 1.76
  CThostFtdcTradingAccountField bought = Funds(one_);
  EXPECT_NEAR(bought.CashIn, -premium, 1e-6);
  EXPECT_NEAR(bought.CurrMargin, start.CurrMargin, 1e-6);
  // Balance and Available fall by the same amount, 1,760 + 2 = 1,762 in the example, because no
  // margin is held beside the premium.
  EXPECT_NEAR(bought.Balance, start.Balance - premium - kFee, 1e-6);
  EXPECT_NEAR(bought.Available, start.Available - premium - kFee, 1e-6);
  CThostFtdcInvestorPositionField held = Position("au2702C1000", THOST_FTDC_PD_Long);
  EXPECT_EQ(held.Position, 1);
  EXPECT_EQ(held.UseMargin, 0);
  EXPECT_EQ(held.MarginRateByMoney, 0);
  EXPECT_EQ(DetailMargin("au2702C1000"), 0);

  // The option's price moves its position's profit, not the funds: they hold the premium paid.
  const double later = Pinned("au2702C1000", price + 0.5).last;
  EXPECT_NEAR(Position("au2702C1000", THOST_FTDC_PD_Long).PositionProfit, (later - price) * kMultiple, 1e-6);
  CThostFtdcTradingAccountField marked = Funds(one_);
  EXPECT_NEAR(marked.Balance, bought.Balance, 1e-6);
  // The account's position profit stays as it was although the position's own rose. Only futures
  // count towards the account's figure in this test.
  EXPECT_NEAR(marked.PositionProfit, bought.PositionProfit, 1e-6);

  // Closing receives the premium at the close price.
  const double close = State("au2702C1000").bid[0].price;
  ASSERT_TRUE(Fills(LimitOrder("au2702C1000", THOST_FTDC_D_Sell, THOST_FTDC_OF_CloseToday, close, 1, "2")));
  CThostFtdcTradingAccountField closed = Funds(one_);
  // CashIn nets the premium paid and the one received. Bought at 1.76 and sold at 2.24, it would
  // be 480, and the balance would be up 480 - 4 = 476 after two fees.
  EXPECT_NEAR(closed.CashIn, (close - price) * kMultiple, 1e-6);
  // The gain is in CashIn already; if it showed in CloseProfit as well, it would be counted twice.
  EXPECT_NEAR(closed.CloseProfit, start.CloseProfit, 1e-6);
  EXPECT_NEAR(closed.Balance, start.Balance + (close - price) * kMultiple - 2 * kFee, 1e-6);
  EXPECT_NEAR(closed.Available, start.Available + (close - price) * kMultiple - 2 * kFee, 1e-6);
  EXPECT_EQ(Position("au2702C1000", THOST_FTDC_PD_Long).Position, 0);
}

// The short rule on gold: futures margin 902.7 (au2702's previous settlement) x 1000 x 10 %
// = 90,270; half of the out-of-the-money amount comes off, never below half the futures margin.
TEST_F(OptionAccountTest, ASoldOptionBringsItsPremiumInAndTakesTheShortOptionMargin) {
  struct Case {
    const char* code;
    double over;  // margin per lot beyond the premium
  };
  // The strike's distance from 902.7 decides. C960: 57.3 x 1,000 / 2 = 28,650 off. C1000: 97.3
  // would take 48,650 off and leave 41,620, which is under the floor of 45,135, so the floor
  // applies. P800 would come to 38,920 and ends at the floor too.
  const Case cases[] = {
      {"au2702C800", 90270},   // in the money
      {"au2702P1000", 90270},  // in the money
      {"au2702C960", 61620},   // 57.3 out: 90,270 - 28,650
      {"au2702C1000", 45135},  // 97.3 out: the floor
      {"au2702P800", 45135},   // 102.7 out: the floor
  };
  const CThostFtdcTradingAccountField start = Funds(one_);
  double cashIn = 0, fees = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    // Taken anew for each case, since the options sold before are still held and their margin and
    // premiums are in the account.
    const CThostFtdcTradingAccountField before = Funds(one_);
    const double price = State(c.code).bid[0].price;
    ASSERT_TRUE(Fills(LimitOrder(c.code, THOST_FTDC_D_Sell, THOST_FTDC_OF_Open, price, 1, "")));
    // The margin includes the premium, here at the price of the fill.
    const double margin = price * kMultiple + c.over;
    const CThostFtdcTradingAccountField after = Funds(one_);
    EXPECT_NEAR(after.CashIn - before.CashIn, price * kMultiple, 1e-6);
    EXPECT_NEAR(after.CurrMargin - before.CurrMargin, margin, 1e-6);
    EXPECT_NEAR(after.Balance - before.Balance, price * kMultiple - kFee, 1e-6);
    // The premium comes in and is held again as part of the margin, so it cancels out. For C960
    // Available falls by 61,620 + 2 = 61,622.
    EXPECT_NEAR(after.Available - before.Available, -c.over - kFee, 1e-6);
    const CThostFtdcInvestorPositionField held = Position(c.code, THOST_FTDC_PD_Short);
    EXPECT_EQ(held.Position, 1);
    EXPECT_NEAR(held.UseMargin, margin, 1e-6);
    EXPECT_NEAR(DetailMargin(c.code), margin, 1e-6);
    cashIn += price * kMultiple;
    fees += kFee;
  }
  // Buying them back pays the premium at the close price and frees the margin.
  for (const Case& c : cases) {
    // The ask is read at this moment and the limit equals it, so the buy back fills at once and
    // its cost is known.
    const double price = State(c.code).ask[0].price;
    ASSERT_TRUE(Fills(LimitOrder(c.code, THOST_FTDC_D_Buy, THOST_FTDC_OF_CloseToday, price, 1, ""))) << c.code;
    cashIn -= price * kMultiple;
    fees += kFee;
  }
  const CThostFtdcTradingAccountField closed = Funds(one_);
  // All five shorts are closed, so the margin is back to that of demo01's futures alone.
  EXPECT_NEAR(closed.CurrMargin, start.CurrMargin, 1e-6);
  EXPECT_NEAR(closed.CashIn, cashIn, 1e-6);
  EXPECT_NEAR(closed.Balance, start.Balance + cashIn - fees, 1e-6);
  EXPECT_NEAR(closed.Available, start.Available + cashIn - fees, 1e-6);
  EXPECT_NEAR(closed.FrozenCash, 0, 1e-6);
}

TEST_F(OptionAccountTest, ARestingBuyHoldsItsPremiumUntilItFillsOrIsCancelled) {
  const CThostFtdcTradingAccountField start = Funds(one_);
  // Half a point under the bid, so the order rests and its premium is held without being paid.
  const double under = Pinned("au2702C800", 103.5).bid[0].price - 0.5;
  ASSERT_TRUE(Send(one_, kReqOrderInsert, LimitOrder("au2702C800", THOST_FTDC_D_Buy, THOST_FTDC_OF_Open, under, 3, "7")).empty());
  const CThostFtdcOrderField resting = Orders(Flow(one_)).back();
  ASSERT_EQ(resting.OrderStatus, THOST_FTDC_OST_NoTradeQueueing);
  const CThostFtdcTradingAccountField held = Funds(one_);
  // The premium is held at the limit for all three lots. At a limit of 103 that is 103 x 1,000 x 3
  // = 309,000, and 6 more for the fees.
  EXPECT_NEAR(held.FrozenCash, under * kMultiple * 3, 1e-6);
  EXPECT_NEAR(held.FrozenMargin, 0, 1e-6);
  EXPECT_NEAR(held.FrozenCommission, 3 * kFee, 1e-6);
  EXPECT_NEAR(held.Available, start.Available - (under * kMultiple + kFee) * 3, 1e-6);
  // Books written now read back with the premium held.
  {
    std::unique_ptr<Engine> again = std::make_unique<Engine>(*set_, *book_, clock_, EngineOptions{});
    // A second engine reads the books while the first goes on; the order is still resting in the
    // first, which cancels it below.
    again->LoadBooks(engine_->SaveBooks(), "books");
    const AccountState& read = *again->Account(one_.account);
    // Compared exactly, not within a tolerance: an amount written to the books has to read back as
    // the same double.
    EXPECT_EQ(read.frozenCash, held.FrozenCash);
    EXPECT_EQ(again->ComputeFunds(read).available, held.Available);
  }

  CThostFtdcInputOrderActionField cancel;
  std::memset(&cancel, 0, sizeof cancel);
  Set(cancel.BrokerID, "9999");
  Set(cancel.InvestorID, "demo01");
  Set(cancel.ExchangeID, "SHFE");
  Set(cancel.OrderSysID, Trimmed(resting.OrderSysID));
  cancel.ActionFlag = THOST_FTDC_AF_Delete;
  ASSERT_TRUE(Send(one_, kReqOrderAction, cancel).empty());
  const CThostFtdcTradingAccountField cancelled = Funds(one_);
  EXPECT_NEAR(cancelled.FrozenCash, 0, 1e-6);
  EXPECT_NEAR(cancelled.Available, start.Available, 1e-6);

  // A resting buy that the market comes to pays the price it trades at; what it held at
  // its limit is all given back.
  ASSERT_TRUE(Send(one_, kReqOrderInsert, LimitOrder("au2702C800", THOST_FTDC_D_Buy, THOST_FTDC_OF_Open, under, 2, "8")).empty());
  Flow(one_);
  // The price goes a full point under the limit, so the whole order can be reached in this one
  // move.
  ASSERT_TRUE(engine_->MoveMarket("au2702C800", under - 1, nullptr));
  // The two lots may come as one trade or two, so cost and lots are added up over all of them.
  double paid = 0;
  int lots = 0;
  for (const CThostFtdcTradeField& t : Trades(Flow(one_))) {
    paid += t.Price * t.Volume * kMultiple;
    lots += t.Volume;
  }
  ASSERT_EQ(lots, 2);
  // When the market is moved past a resting buy, it trades under its limit. This differs from the
  // fill by Tick in the earlier test, which is at the order's own price.
  EXPECT_LT(paid, under * kMultiple * 2);
  const CThostFtdcTradingAccountField filled = Funds(one_);
  // What was held at the limit must go in full, not just the part that was paid; the difference
  // would otherwise stay frozen.
  EXPECT_NEAR(filled.FrozenCash, 0, 1e-6);
  EXPECT_NEAR(filled.FrozenCommission, 0, 1e-6);
  EXPECT_NEAR(filled.CashIn, -paid, 1e-6);
  EXPECT_NEAR(filled.Available, start.Available - paid - 2 * kFee, 1e-6);

  // Premium beyond the funds is refused (demo02 holds 500,000).
  EXPECT_EQ(Send(two_, kReqOrderInsert, LimitOrder("au2702C800", THOST_FTDC_D_Buy, THOST_FTDC_OF_Open, under, 5, "9", "demo02"))
                .at(0).info.ErrorID, 31);
}

// ---------------------------------------------------------------------------
// The books across a restart.

class BooksTest : public EngineTest {
 protected:
  // A day of one account: a buy that fills, one resting under the market, a close of part
  // of yesterday's position, and one refused order.
  void TradeADay() {
    // The tests below count on these four orders: references 11 to 13 become orders, in this
    // sequence, and 14 is refused and leaves an error notice but no order. Reference 12 is the one
    // that rests, ten ticks under the bid.
    const InstrumentState& cu = State("cu2701");
    ASSERT_TRUE(Send(one_, kReqOrderInsert, LimitOrder("cu2701", THOST_FTDC_D_Buy, THOST_FTDC_OF_Open, cu.ask[0].price, 1, "11")).empty());
    ASSERT_TRUE(Send(one_, kReqOrderInsert, LimitOrder("cu2701", THOST_FTDC_D_Buy, THOST_FTDC_OF_Open, cu.bid[0].price - 10 * cu.tick, 1, "12")).empty());
    ASSERT_TRUE(Send(one_, kReqOrderInsert, LimitOrder("SR703", THOST_FTDC_D_Buy, THOST_FTDC_OF_Close, State("SR703").ask[1].price, 2, "13")).empty());
    ASSERT_EQ(Send(one_, kReqOrderInsert, LimitOrder("zz9999", THOST_FTDC_D_Buy, THOST_FTDC_OF_Open, 100, 1, "14")).size(), 1u);
    // Sets the highest session number given so far, which the restart test expects to be carried
    // over.
    engine_->TakeSessionId(0x2000);
  }
  // An engine started afresh on the same accounts and clock, as a restarted program is.
  std::unique_ptr<Engine> Restarted() {
    // Shares the set, the accounts and clock_ with the first engine, but has none of its orders or
    // positions until LoadBooks is called.
    auto e = std::make_unique<Engine>(*set_, *book_, clock_, EngineOptions{});
    e->SetMarketMode(MarketMode::Manual);
    return e;
  }
  template <class T>
  static std::vector<T> Records(const Replies& r) {
    std::vector<T> out;
    for (const Reply& x : r)
      if (x.record.size() == sizeof(T)) out.push_back(*reinterpret_cast<const T*>(x.record.data()));
    return out;
  }
  template <class T, class Q>
  std::vector<T> Query(Engine& e, uint8_t kind, const SessionCtx& s) {
    // An all-zero query has no filter and returns everything of the account. The engine is a
    // parameter, so the same question can be put to the engine before and after the restart.
    Q q;
    std::memset(&q, 0, sizeof q);
    std::string body(reinterpret_cast<const char*>(&q), sizeof q);
    return Records<T>(e.Request(s, kind, body.data(), 3));
  }
};

TEST_F(BooksTest, ARestartedEngineReadsItsBooksBackWhole) {
  TradeADay();
  const std::string books = engine_->SaveBooks();
  const auto orders = Query<CThostFtdcOrderField, CThostFtdcQryOrderField>(*engine_, kReqQryOrder, one_);
  const auto trades = Query<CThostFtdcTradeField, CThostFtdcQryTradeField>(*engine_, kReqQryTrade, one_);
  ASSERT_EQ(orders.size(), 3u);
  ASSERT_GE(trades.size(), 2u);
  const CThostFtdcTradingAccountField funds = Funds(one_);
  const size_t flow = engine_->Account(one_.account)->flow.size();

  // The old engine stays alive under another name, while engine_ becomes the new one that Send,
  // Funds, Held and Flow work on.
  std::unique_ptr<Engine> before = std::move(engine_);
  engine_ = Restarted();
  // Shows that the books do differ from a fresh engine's, so the equality two lines on proves that
  // they were read.
  EXPECT_NE(engine_->SaveBooks(), books);
  engine_->LoadBooks(books, "books");
  EXPECT_EQ(engine_->SaveBooks(), books) << "read back, the books write out as they were";
  EXPECT_EQ(engine_->Account(one_.account)->flow.size(), flow);
  // Exact equality again: the funds are worked out from what was read back and must not differ by
  // a rounding.
  EXPECT_EQ(Funds(one_).Available, funds.Available);
  EXPECT_EQ(Funds(one_).FrozenMargin, funds.FrozenMargin);
  EXPECT_EQ(Held(one_, "cu2701", THOST_FTDC_PD_Long), std::make_pair(1, 2));
  EXPECT_EQ(Held(one_, "SR703", THOST_FTDC_PD_Short), std::make_pair(0, 3));

  // The order and trade queries of the earlier session answer the same records.
  const auto orders2 = Query<CThostFtdcOrderField, CThostFtdcQryOrderField>(*engine_, kReqQryOrder, one_);
  const auto trades2 = Query<CThostFtdcTradeField, CThostFtdcQryTradeField>(*engine_, kReqQryTrade, one_);
  ASSERT_EQ(orders2.size(), orders.size());
  // Compares every byte of the records, fields that no other check looks at included. A field left
  // to chance would show up here.
  for (size_t i = 0; i < orders.size(); ++i) EXPECT_EQ(std::memcmp(&orders[i], &orders2[i], sizeof orders[i]), 0) << i;
  ASSERT_EQ(trades2.size(), trades.size());
  for (size_t i = 0; i < trades.size(); ++i) EXPECT_EQ(std::memcmp(&trades[i], &trades2[i], sizeof trades[i]), 0) << i;

  // The references stay taken in their session, sessions go on above the last one given,
  // and the resting order trades when the market comes to it.
  EXPECT_EQ(Send(one_, kReqOrderInsert, LimitOrder("cu2701", THOST_FTDC_D_Buy, THOST_FTDC_OF_Open, State("cu2701").lower, 1, "12"))
                .at(0).info.ErrorID, 22);
  // A number lower than the last one given is asked for, and the answer is one above the last:
  // 0x2000 + 1.
  EXPECT_EQ(engine_->TakeSessionId(1), 0x2001);
  // The books bring the old notices back as well. They are taken out here, so that the trades read
  // below are new ones.
  Flow(one_);
  // orders[1] is the resting order with reference 12, the second that was sent. One tick under its
  // limit is enough to reach it.
  ASSERT_TRUE(engine_->MoveMarket("cu2701", orders[1].LimitPrice - State("cu2701").tick, nullptr));
  const std::vector<CThostFtdcTradeField> filled = Trades(Flow(one_));
  ASSERT_EQ(filled.size(), 1u);
  EXPECT_EQ(Trimmed(filled[0].OrderRef), "12");
  EXPECT_LE(filled[0].Price, orders[1].LimitPrice);
  // Trade numbers go on from the old ones.
  for (const CThostFtdcTradeField& t : trades) EXPECT_NE(Trimmed(filled[0].TradeID), Trimmed(t.TradeID));
  // The lot from the resting order adds to today's part: (1, 2) becomes (2, 2).
  EXPECT_EQ(Held(one_, "cu2701", THOST_FTDC_PD_Long), std::make_pair(2, 2));
}

TEST_F(BooksTest, BooksOfAnEarlierDayRollIntoToday) {
  TradeADay();
  const std::string books = engine_->SaveBooks();
  // The next morning at 9:00, so the books are those of a day that is over. No Poll is called:
  // LoadBooks itself has to start the new day.
  clock_.Set({20261216, 90000, 0});
  std::unique_ptr<Engine> again = Restarted();
  again->LoadBooks(books, "books");
  EXPECT_EQ(again->tradingDay(), 20261216);
  const AccountState* a = again->Account(one_.account);
  EXPECT_TRUE(a->orders.empty());
  EXPECT_TRUE(a->flow.empty());
  // The index comes from the first engine. Both engines use the same instrument set, so it means
  // the same instrument in the second.
  auto it = a->positions.find({State("cu2701").index, THOST_FTDC_PD_Long});
  ASSERT_NE(it, a->positions.end());
  EXPECT_EQ(it->second.Yd(), 3);  // yesterday's two and the one bought
  EXPECT_EQ(it->second.Today(), 0);
  EXPECT_EQ(a->statementDay, "20261215");
}

// Books written before account lines told the premiums and order lines the premium held.
TEST_F(BooksTest, BooksOfTheEarlierLayoutRead) {
  TradeADay();
  const std::string books = engine_->SaveBooks();
  // Turns today's books into the earlier layout by leaving out the later fields, so the test needs
  // no stored sample that could grow stale.
  std::string older;
  for (size_t at = 0; at < books.size();) {
    // Relies on every line, the last one too, ending in a newline.
    const size_t end = books.find('\n', at);
    std::string line = books.substr(at, end - at);
    at = end + 1;
    if (line.rfind("account ", 0) == 0) {
      // Takes the last two words off an account line.
      line.erase(line.rfind(' '));
      line.erase(line.rfind(' '));
    } else if (line.rfind("order ", 0) == 0) {
      // The record is an order line's last word and stays; the word before it goes. "order a b 0
      // 4F" would become "order a b 4F".
      const size_t record = line.rfind(' ');
      const size_t premium = line.rfind(' ', record - 1);
      line.erase(premium, record - premium);
    }
    older += line + "\n";
  }
  // Makes sure that something was taken out, or the comparison at the end would prove nothing.
  ASSERT_NE(older, books);
  std::unique_ptr<Engine> again = Restarted();
  again->LoadBooks(older, "books");
  // The day dealt in futures only, so no premium is lost with the missing fields, and written
  // again the books are the same as the full ones.
  EXPECT_EQ(again->SaveBooks(), books);
}

TEST_F(BooksTest, BooksThatDoNotReadAreRefusedNamingTheLineAndChangeNothing) {
  TradeADay();
  const std::string good = engine_->SaveBooks();
  // The first line that begins with the given word. It is found by the newline before it, so this
  // can't find the file's first line.
  auto lineOf = [&](const std::string& kind) {
    const size_t at = good.find("\n" + kind + " ") + 1;
    return good.substr(at, good.find('\n', at) - at);
  };
  // Changes the first occurrence and nothing else. The text must be there: replace throws for a
  // position that wasn't found, so a case that no longer fits the layout can't pass unnoticed.
  auto replaced = [&](const std::string& from, const std::string& to) {
    std::string t = good;
    t.replace(t.find(from), from.size(), to);
    return t;
  };
  const std::string order = lineOf("order");
  struct Case {
    const char* what;
    std::string text;
    const char* says;
  };
  // Each text has one fault. Cutting 4 characters removes exactly "end" and its newline; cutting
  // 30 ends inside a line. The unknown instrument has six letters like the real one, so the line's
  // length stays. Two hex digits less make the record one byte short.
  const Case cases[] = {
      {"empty", "", "not a books file"},
      {"another file", "[user 9999 demo01]\n", "line 1: not a books file"},
      {"another version", replaced("ctpexchange-books 1", "ctpexchange-books 2"), "line 1: books of another version"},
      {"a later day", replaced("day 20261215", "day 20261216"), "line 2: books of trading day 20261216, after"},
      {"no end", good.substr(0, good.size() - 4), "no end line"},
      {"cut in a line", good.substr(0, good.size() - 30), "cut short"},
      {"an unknown account", replaced("account 9999/demo02", "account 9999/nobody"), "account 9999/nobody is not in the accounts file"},
      {"an unknown instrument", replaced(order, order.substr(0, order.find("cu2701")) + "zz9999" + order.substr(order.find("cu2701") + 6)),
       "instrument zz9999 is not in the instrument set"},
      {"a bad number", replaced("counters ", "counters x"), "is not a number"},
      {"a short record", replaced(order, order.substr(0, order.size() - 2)), "record of"},
      {"a record not hex", replaced(order, order.substr(0, order.size() - 2) + "zz"), "is not hex"},
      {"a field too many", replaced("\nend\n", "\nbank 9999/demo01 1 5 6\nend\n"), "bank has 4 fields, not 3"},
      {"an unknown line", replaced("\nend\n", "\nwhatever 1\nend\n"), "unknown line 'whatever'"},
      {"a line after the end", good + "day 20261215\n", "a line after the end line"},
      {"a bad escape", replaced("account 9999/demo01", "account 9999/demo%G1"), "a bad escape"},
  };
  for (const Case& c : cases) {
    // A new engine for each case, so that a fault in one can't hide behind what another left.
    std::unique_ptr<Engine> again = Restarted();
    const std::string before = again->SaveBooks();
    try {
      again->LoadBooks(c.text, "/data/books.dat");
      ADD_FAILURE() << c.what << ": read";
    } catch (const BooksError& e) {
      // The message must begin its complaint with the path as it was handed in, followed by a line
      // number; what is wrong is checked apart from that.
      EXPECT_NE(std::string(e.what()).find("/data/books.dat: line "), std::string::npos) << c.what << ": " << e.what();
      EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << c.what << ": " << e.what();
    }
    // Many of the faults come after lines that read well. Nothing of those may have been applied
    // when the error is thrown.
    EXPECT_EQ(again->SaveBooks(), before) << c.what << ": the engine changed";
  }
}

// The market is part of the books: every snapshot changes them, so they are written
// before it leaves.
TEST_F(BooksTest, ARestartedMarketGoesOnFromTheClockPricesAndVolumesItsBooksHeld) {
  const uint64_t revision = engine_->revision();
  engine_->Tick(3, nullptr);
  // The revision tells that the books have changed. Ticks alone, without an order, have to move
  // it.
  EXPECT_NE(engine_->revision(), revision);
  // 90,500 milliseconds, so the clock goes from 10:00:00.000 to 10:01:30.500.
  clock_.Advance(90500);
  engine_->Tick(2, nullptr);
  // A copy and not a reference: engine_ ticks again further down, and the later checks need the
  // figures of this moment.
  const InstrumentState cu = State("cu2701");
  ASSERT_GT(cu.volume, 0);
  const std::string books = engine_->SaveBooks();
  const CThostFtdcDepthMarketDataField sent = engine_->Depth(cu.index);

  // Started again at the first start's time, as a program given the same --clock is.
  ManualClock start{{20261215, 100000, 0}};
  Engine again(*set_, *book_, start, EngineOptions{});
  again.SetMarketMode(MarketMode::Manual);
  again.LoadBooks(books, "books");
  // LoadBooks moves the clock it was given forward, from 10:00 to the time at which the books were
  // written.
  EXPECT_EQ(start.NowMs(), clock_.NowMs());
  EXPECT_EQ(again.SaveBooks(), books);
  const CThostFtdcDepthMarketDataField first = again.Depth(cu.index);
  // All bytes of the snapshot are compared, times included, so reading the books may not stamp the
  // market anew.
  EXPECT_EQ(std::memcmp(&first, &sent, sizeof first), 0) << "the snapshot a subscriber gets first is the last one sent";
  // And it goes on as it would have without the restart.
  engine_->Tick(1, nullptr);
  // Both engines take one step from the same state, and the snapshots must match in every byte.
  // This holds only if the books keep all that the next step depends on.
  again.Tick(1, nullptr);
  const CThostFtdcDepthMarketDataField next = again.Depth(cu.index), expected = engine_->Depth(cu.index);
  EXPECT_EQ(std::memcmp(&next, &expected, sizeof next), 0);
  EXPECT_GE(next.Volume, sent.Volume);

  // A clock already past the books' keeps its time.
  ManualClock later{{20261215, 110000, 0}};
  Engine third(*set_, *book_, later, EngineOptions{});
  third.LoadBooks(books, "books");
  // The books' 10:01:30.500 is earlier than 11:00, and a clock isn't set back.
  EXPECT_EQ(later.Now().time, 110000);

  // Books of the earlier layout (no clock, no snapshot times) read; the clock keeps its
  // own time and the market its figures.
  std::string older;
  for (size_t at = 0; at < books.size();) {
    const size_t end = books.find('\n', at);
    std::string line = books.substr(at, end - at);
    at = end + 1;
    if (line.rfind("clock ", 0) == 0) continue;
    // Drops the three last words of each market line; the clock line is left out altogether above.
    if (line.rfind("market ", 0) == 0)
      for (int i = 0; i < 3; ++i) line.erase(line.rfind(' '));
    older += line + "\n";
  }
  ManualClock again2{{20261215, 100000, 0}};
  Engine fourth(*set_, *book_, again2, EngineOptions{});
  fourth.LoadBooks(older, "books");
  // Without a clock line there is no time to move to, so the clock stays at its start.
  EXPECT_EQ(again2.Now().time, 100000);
  EXPECT_EQ(fourth.market().Find("cu2701")->volume, cu.volume);
  // Date 0 stands for a snapshot time that isn't known. The volume before it shows that the rest
  // of the line was read.
  EXPECT_EQ(fourth.market().Find("cu2701")->updated.date, 0);
}

TEST_F(BooksTest, AClockOrMarketThatDoesNotReadIsRefusedAndTheMarketStartsFresh) {
  engine_->Tick(2, nullptr);
  // One minute after 10:00, which gives the clock line its 100100 and the cases below a time to be
  // earlier or later than.
  clock_.Advance(60000);
  const std::string good = engine_->SaveBooks();
  auto lineOf = [&](const std::string& start) {
    const size_t at = good.find("\n" + start) + 1;
    return good.substr(at, good.find('\n', at) - at);
  };
  auto replaced = [&](const std::string& from, const std::string& to) {
    std::string t = good;
    t.replace(t.find(from), from.size(), to);
    return t;
  };
  const std::string clock = lineOf("clock "), market = lineOf("market cu2701 ");
  // Many cases build on this very line, so a change of its form is reported here rather than as a
  // row of odd failures.
  ASSERT_EQ(clock, "clock 20261215 100100 000");
  // The market line with field i (0 the word "market") set to value.
  auto field = [&](size_t i, const std::string& value) {
    std::vector<std::string> words;
    for (size_t at = 0; at <= market.size();) {
      // The last word has no blank after it. The end of the line is taken in its place, at then
      // goes past the size and the loop ends.
      const size_t sp = std::min(market.find(' ', at), market.size());
      words.push_back(market.substr(at, sp - at));
      at = sp + 1;
    }
    // The word "market" and 40 fields. As it is word 0, an index here is the same number that the
    // messages give for the field.
    EXPECT_EQ(words.size(), 41u);
    words.at(i) = value;
    std::string line = words[0];
    for (size_t k = 1; k < words.size(); ++k) line += " " + words[k];
    return replaced(market, line);
  };
  struct Case {
    const char* what;
    std::string text;
    const char* says;
  };
  const Case cases[] = {
      {"a clock not a date", replaced(clock, "clock 20261232 100100 000"), "line 3: not a date: 20261232"},
      {"a clock not a time", replaced(clock, "clock 20261215 106100 000"), "line 3: not a time: 106100"},
      {"a clock out of range", replaced(clock, "clock 20261215 100100 1000"), "line 3: field 3 is not a number in range"},
      {"a clock without a date", replaced(clock, "clock 0 100100 000"), "line 3: a time without a date"},
      {"a clock cut short", replaced(clock, "clock 20261215 100100"), "line 3: clock has 2 fields, not 3"},
      {"two clocks", replaced(clock, clock + "\n" + clock), "line 4: a second clock line"},
      {"a volume below 0", field(14, "-5"), "field 14 is not a number in range: -5"},
      {"a last price below 0", field(7, "-1"), "field 7 is below 0"},
      {"a level price below 0", field(18, "-72500"), "field 18 is below 0"},
      {"a turnover not a number", field(11, "nan"), "field 11 is not a number"},
      {"limits the wrong way round", field(4, "1"), "an upper limit under the lower one"},
      {"a snapshot not a time", field(39, "250000"), "field 39 is not a number in range"},
      {"a snapshot after the clock", field(39, "100200"), "a snapshot after the books' clock"},
      {"a market line cut short", replaced(market, market.substr(0, market.rfind(' '))), "market has 39 fields, not 40"},
      {"the file cut in the market", good.substr(0, good.find(market) + market.size() / 2), "cut short"},
  };
  for (const Case& c : cases) {
    // Each case has a clock of its own, because LoadBooks may move the clock, and a moved one
    // would spoil the case after it.
    ManualClock start{{20261215, 100000, 0}};
    Engine again(*set_, *book_, start, EngineOptions{});
    const std::string before = again.SaveBooks();
    try {
      again.LoadBooks(c.text, "/data/books.dat");
      ADD_FAILURE() << c.what << ": read";
    } catch (const BooksError& e) {
      EXPECT_NE(std::string(e.what()).find("/data/books.dat: line "), std::string::npos) << c.what << ": " << e.what();
      EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << c.what << ": " << e.what();
    }
    // In the market cases the clock line itself is good and stands before the fault. The clock
    // must still be at 10:00, so it may not be set until the whole text has been read.
    EXPECT_EQ(start.Now().time, 100000) << c.what << ": the clock moved";
    // Had the refused market been taken, the volume of the two ticks would show here.
    EXPECT_EQ(again.market().Find("cu2701")->volume, 0) << c.what;
    EXPECT_EQ(again.SaveBooks(), before) << c.what << ": the engine changed";
  }
}

}  // namespace
}  // namespace ctpsim
