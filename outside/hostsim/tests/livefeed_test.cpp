// Live quotes: depth updates of the exchange become the latest snapshot and the recorded
// trades, the quote transactions answer from them, and the feed follows the simulated
// exchange's ticks.
#include "livefeed.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <chrono>
#include <cstring>
#include <thread>

#include "ctpexchange.h"
#include "record.h"
#include "test_client.h"
#include "test_data.h"
#include "transactions.h"
#include "wire.h"

namespace hostsim {
namespace {

using testing::SampleRequest;

CThostFtdcDepthMarketDataField LiveDepth(const char* code, const char* time, double last, int volume) {
  CThostFtdcDepthMarketDataField d;
  std::memset(&d, 0, sizeof d);
  std::strncpy(d.InstrumentID, code, sizeof d.InstrumentID - 1);
  std::memcpy(d.TradingDay, "20261215", 8);
  std::memcpy(d.ActionDay, "20261215", 8);
  std::strncpy(d.UpdateTime, time, sizeof d.UpdateTime - 1);
  d.LastPrice = last;
  d.Volume = volume;
  d.OpenInterest = 1000 + volume;
  for (double* p : {&d.OpenPrice, &d.HighestPrice, &d.LowestPrice, &d.PreSettlementPrice, &d.PreClosePrice,
                    &d.SettlementPrice, &d.AveragePrice, &d.UpperLimitPrice, &d.LowerLimitPrice, &d.Turnover,
                    &d.PreOpenInterest, &d.BidPrice1, &d.BidPrice2, &d.BidPrice3, &d.BidPrice4, &d.BidPrice5,
                    &d.AskPrice1, &d.AskPrice2, &d.AskPrice3, &d.AskPrice4, &d.AskPrice5})
    *p = DBL_MAX;  // absent
  d.BidPrice1 = last - 10;
  d.BidVolume1 = 3;
  return d;
}

double LiveNumber(const std::string& body, size_t at, size_t n) { return std::stod(body.substr(at, n)); }

std::string LiveAppHeader(std::string_view body) {
  std::string app(kAppHeaderSize, ' ');
  app[0] = app[1] = 'N';
  return app + std::string(body);
}

class LiveTest : public ::testing::Test {
 protected:
  LiveTest()
      : users_(UserStore::Parse(testing::TestUsersText(), "users.ini")),
        market_(testing::DemoInstruments(), 20261215),
        clock_(Clock::StartingAt(20261215, 93012)),
        tx_(market_, users_, clock_),
        live_(market_) {}
  void SetUp() override {
    Record r(46);
    r.Text(0, 10, "9999").Text(10, 15, "demo01").Text(25, 20, "127.000.000.001").Char(45, 'C');
    ASSERT_EQ(Call(501, r.bytes()).result, kResultOk);
  }
  Answer Call(int tr, std::string_view body) { return tx_.Handle(PortKind::Data, session_, tr, LiveAppHeader(body)); }

  UserStore users_;
  MarketData market_;
  Clock clock_;
  Transactions tx_;
  Session session_;
  LiveQuotes live_;
};

TEST_F(LiveTest, UpdatesBecomeTheLatestSnapshotOverTheFixture) {
  const Quote& fixture = *market_.Find("cu2701");
  Quote q;
  EXPECT_FALSE(live_.Latest("cu2701", &q));
  live_.Apply(LiveDepth("nosuchcode", "09:30:00", 1, 1));
  EXPECT_EQ(live_.updates(), 0u);

  live_.Apply(LiveDepth("cu2701", "09:30:01", fixture.preSettle + 50, 10));
  ASSERT_TRUE(live_.Latest("cu2701", &q));
  EXPECT_EQ(q.last, fixture.preSettle + 50);
  EXPECT_EQ(q.open, fixture.open) << "an absent price keeps the fixture's";
  EXPECT_EQ(q.change, 50);
  EXPECT_EQ(q.sign, '2');
  EXPECT_EQ(q.time, 93001);
  EXPECT_EQ(q.volume, 10);
  EXPECT_EQ(q.bid[0].price, fixture.preSettle + 40);
  EXPECT_EQ(q.ask[0].price, 0) << "an absent level is empty";

  // Trades count from the first update on: one is recorded when the volume grows.
  EXPECT_TRUE(live_.Trades("cu2701").empty());
  live_.Apply(LiveDepth("cu2701", "09:30:02", fixture.preSettle - 20, 10));
  live_.Apply(LiveDepth("cu2701", "09:30:03", fixture.preSettle - 30, 14));
  live_.Apply(LiveDepth("cu2701", "09:30:04", fixture.preSettle - 10, 16));
  const std::vector<Tick> trades = live_.Trades("cu2701");
  ASSERT_EQ(trades.size(), 2u);
  EXPECT_EQ(trades[0].time, 93004);
  EXPECT_EQ(trades[0].tickVolume, 2);
  EXPECT_EQ(trades[0].direction, '1');
  EXPECT_EQ(trades[1].time, 93003);
  EXPECT_EQ(trades[1].tickVolume, 4);
  EXPECT_EQ(trades[1].direction, '2');
}

TEST_F(LiveTest, QuoteAnswersFollowTheLiveSnapshotAndFixturesAnswerTheRest) {
  const Quote& fixture = *market_.Find("cu2701");
  tx_.SetLive(&live_);
  // Before the first update the fixtures answer.
  EXPECT_EQ(LiveNumber(Call(1130, SampleRequest(1130)).body, 40, 16), fixture.last);

  const double price = fixture.preSettle + 70;
  live_.Apply(LiveDepth("cu2701", "10:00:00", price, 5));
  live_.Apply(LiveDepth("cu2701", "10:00:05", price, 8));
  EXPECT_EQ(LiveNumber(Call(1130, SampleRequest(1130)).body, 40, 16), price);
  EXPECT_EQ(LiveNumber(Call(1100, SampleRequest(1100)).body, 92, 16), price);
  EXPECT_EQ(LiveNumber(Call(1110, SampleRequest(1110)).body, 5 + 40, 16), price);
  EXPECT_EQ(Call(1111, SampleRequest(1111)).result, kResultOk);

  // The first rows of the tick list are the live trades, newest first; older fixture
  // trades follow, none at or after the oldest live one.
  Answer a = Call(1120, SampleRequest(1120));
  ASSERT_EQ(a.result, kResultOk);
  const std::string rows = a.body.substr(55);
  ASSERT_GE(rows.size(), 2 * 90u);
  EXPECT_EQ(rows.substr(0, 6), "100005");
  EXPECT_EQ(LiveNumber(rows, 69, 10), 3);
  EXPECT_LT(std::stoi(rows.substr(90, 6)), 100005);
}

// Every answer about an instrument starts from the market state its live records come from:
// the newest bar of a history closes at the live last price.
TEST_F(LiveTest, HistoriesAndListsEndAtTheLiveLastPrice) {
  const Quote& fixture = *market_.Find("cu2701");
  tx_.SetLive(&live_);
  const double price = fixture.last + 370;  // on the tick, away from every fixture price
  live_.Apply(LiveDepth("cu2701", "10:00:00", price, 5));
  auto be = [](const std::string& b, size_t at) {
    return static_cast<int32_t>(uint32_t(uint8_t(b[at])) << 24 | uint32_t(uint8_t(b[at + 1])) << 16 |
                                uint32_t(uint8_t(b[at + 2])) << 8 | uint32_t(uint8_t(b[at + 3])));
  };
  // cu2701 has no decimals: scaled prices are the prices.
  struct Case {
    int tr;
    size_t at;
    size_t width;  // 0: a big-endian integer
  };
  const Case cases[] = {
      {1140, 45 + 9, 17},   // daily history, row 0's close
      {1121, 55 + 8, 16},   // minute list, newest row's close
      {1123, 56 + 96, 16},  // chart bars, newest bar's close
      {1271, 48 + 84, 16},  // daily series, newest row's close
      {1001, 222 + 32, 0},  // chart data, newest bar's close
      {1026, 55, 0},        // daily closes, newest first
      {1033, 47, 0},        // minute closes: last price
      {1033, 55, 0},        // and the newest close
      {1004, 4 + 47, 0},    // snapshot list, price
      {1239, 8 + 35, 0},    // code list, price
      {1202, 430, 16},      // order book, price
      {1238, 40, 16},       // prices
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tr);
    Answer a = Call(c.tr, SampleRequest(c.tr));
    ASSERT_EQ(a.result, kResultOk);
    ASSERT_GE(a.body.size(), c.at + (c.width ? c.width : 4));
    EXPECT_EQ(c.width ? LiveNumber(a.body, c.at, c.width) : be(a.body, c.at), price) << "at " << c.at;
  }
}

// An option's chart bars and daily history are priced on its future's live quote: the
// rows of TR 1123 and TR 1140 are those the market gives on the live future, not on the
// fixture's.
TEST_F(LiveTest, AnOptionsRowsArePricedOnItsLiveFuture) {
  tx_.SetLive(&live_);
  const Quote& future = *market_.Find("cu2702");
  const Quote& option = *market_.Find("cu2702C77000");
  const double moved = future.last + 600;
  live_.Apply(LiveDepth("cu2702", "10:00:00", moved, 5));
  Quote liveFuture;
  ASSERT_TRUE(live_.Latest("cu2702", &liveFuture));
  // TR 1123, one-minute bars of the option.
  Record r(52);
  r.Text(0, 8, "SHFE").Text(8, 30, "cu2702C77000").Char(38, '1').Raw(40, 4, "0100").Char(44, '3').Raw(48, 4, "0001");
  Answer a = Call(1123, r.bytes());
  ASSERT_EQ(a.result, kResultOk);
  const std::vector<Bar> onLive = market_.MinuteBars(option, 1, 100, &liveFuture);
  const std::vector<Bar> onFixture = market_.MinuteBars(option, 1, 100, &future);
  const size_t rows = (a.body.size() - 56) / 168;
  ASSERT_EQ(rows, onLive.size());
  int differ = 0;
  for (size_t i = 1; i < rows; ++i) {
    EXPECT_EQ(LiveNumber(a.body, 56 + 168 * i + 96, 16), onLive[i].close) << i;
    differ += onLive[i].close != onFixture[i].close;
  }
  EXPECT_GT(differ, 0) << "the live future's minutes differ from the fixture's";
  // TR 1140: the option's daily closes on the future's days.
  Record key(40, '\0');
  key.Code(0, 9, "SHFE").Code(9, 31, "cu2702C77000");
  std::string req = key.take() + "0030";
  req.push_back('\0');
  a = Call(1140, req);
  ASSERT_EQ(a.result, kResultOk);
  const std::vector<Bar> days = market_.DailyBars(option, 30, &liveFuture);
  ASSERT_EQ((a.body.size() - 45) / 83, days.size());
  for (size_t i = 1; i < days.size(); ++i) EXPECT_EQ(LiveNumber(a.body, 45 + 83 * i + 9, 17), days[i].close) << i;
}

// The day's bars end at the exchange's clock: the newest starts at or before the last live
// update and closes at its price, for every bar interval of the chart.
TEST_F(LiveTest, ChartBarsOfTheDayEndAtTheLiveClock) {
  const Quote& fixture = *market_.Find("cu2701");
  tx_.SetLive(&live_);
  const double price = fixture.last + 370;
  auto be = [](const std::string& b, size_t at) {
    return static_cast<int32_t>(uint32_t(uint8_t(b[at])) << 24 | uint32_t(uint8_t(b[at + 1])) << 16 |
                                uint32_t(uint8_t(b[at + 2])) << 8 | uint32_t(uint8_t(b[at + 3])));
  };
  struct Case {
    const char* clock;
    int minutes;     // the request's bar interval
    int newestTime;  // the start of the newest bar
  };
  const Case cases[] = {
      {"10:03:17", 1, 100300}, {"10:03:17", 5, 100000}, {"10:05:00", 5, 100500},
      {"00:42:10", 5, 4000},  // in the night session, past midnight
      {"10:20:00", 1, 101400},  // in the morning break: the last minute before it
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.clock) + " every " + std::to_string(c.minutes));
    CThostFtdcDepthMarketDataField d = LiveDepth("cu2701", c.clock, price, 5);
    live_.Apply(d);
    std::string req = SampleRequest(1001);
    Record r(req.size(), '\0');
    r.Raw(0, req.size(), req).BE32(54, 3).BE32(58, c.minutes).BE32(42, 5000);
    Answer a = Call(1001, r.bytes());
    ASSERT_EQ(a.result, kResultOk);
    ASSERT_GE(a.body.size(), 222u + 84);
    EXPECT_EQ(be(a.body, 222 + 8), c.newestTime);
    EXPECT_EQ(be(a.body, 222 + 4), 20261215) << "the newest bar's date";
    EXPECT_EQ(be(a.body, 222 + 32), price);
    // Newest first: every older bar starts earlier.
    const int n = be(a.body, 218);
    for (int i = 1; i < n; ++i) {
      const size_t at = 222 + 84 * size_t(i);
      const long long older = (long long)be(a.body, at + 4) * 1000000 + be(a.body, at + 8);
      const long long newer = (long long)be(a.body, at - 84 + 4) * 1000000 + be(a.body, at - 84 + 8);
      ASSERT_LT(older, newer) << "bar " << i;
    }
  }
}

// An exchange that started a minute ago has a day range of a tick or two; the bars of the
// day before it keep the fixture's range, so they are not a row of flat strokes.
TEST_F(LiveTest, BarsBeforeTheExchangesStartKeepTheFixturesRange) {
  const Quote& fixture = *market_.Find("cu2701");
  tx_.SetLive(&live_);
  const double price = fixture.last + 370;
  CThostFtdcDepthMarketDataField d = LiveDepth("cu2701", "14:00:00", price, 5);
  d.OpenPrice = d.LowestPrice = price - 10;
  d.HighestPrice = price;
  live_.Apply(d);
  Quote q;
  ASSERT_TRUE(live_.Latest("cu2701", &q));
  const std::vector<Bar> bars = market_.MinuteBars(q, 5, 5000);
  ASSERT_GT(bars.size(), 20u);
  EXPECT_EQ(bars.front().close, price);
  size_t bodies = 0;
  double low = bars.front().low, high = bars.front().high;
  for (const Bar& b : bars) {
    bodies += b.open != b.close;
    low = std::min(low, b.low);
    high = std::max(high, b.high);
  }
  EXPECT_GT(bodies, bars.size() / 2) << "most bars have a body";
  EXPECT_GE(high - low, fixture.high - fixture.low) << "the day's range is the fixture's, widened";
  EXPECT_LE(high, std::max(fixture.high, price));
  EXPECT_GE(low, std::min(fixture.low, price - 10));
}

TEST_F(LiveTest, FeedFollowsTheSimulatedExchangesTicks) {
  ctpsim::ExchangeOptions o;
  o.instrumentsDir = std::string(TEST_SOURCE_DIR) + "/../instruments/data";
  o.alwaysOpen = true;
  // A fixed hour of the day session: the trading day and the sessions do not follow the wall clock.
  o.startDate = 20261216;
  o.startTime = 100000;
  o.marketMode = 1;  // prices move only on "tick"
  ctpsim::Exchange exchange;
  ASSERT_TRUE(exchange.Start(o)) << exchange.error();
  LiveFeed feed(live_, testing::DemoInstruments(), exchange.mdFront());
  feed.Start();
  tx_.SetLive(&live_);
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  Quote q;
  while (!live_.Latest("cu2701", &q) && std::chrono::steady_clock::now() < end) {
    exchange.Command("tick 5");
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  ASSERT_TRUE(live_.Latest("cu2701", &q)) << "the exchange's updates reach the live quotes";
  // Once the updates of the ticks already asked for have arrived, the exchange is quiet and
  // the answer is the latest update's.
  const auto settle = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  size_t before = live_.updates();
  for (;;) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    const size_t now = live_.updates();
    if (now == before) break;
    ASSERT_LT(std::chrono::steady_clock::now(), settle) << "the updates do not stop";
    before = now;
  }
  ASSERT_TRUE(live_.Latest("cu2701", &q));
  EXPECT_NEAR(LiveNumber(Call(1130, SampleRequest(1130)).body, 40, 16), q.last, 1e-6);
  feed.Stop();
  exchange.Stop();
}

}  // namespace
}  // namespace hostsim
