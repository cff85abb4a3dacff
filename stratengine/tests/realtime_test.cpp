// The real-time records and the engine's real-time thread: filtering, tick direction,
// synthetic session ticks and packing per period kind, driven step by step on a thread that
// is never started, and once on the running thread.
#include <gtest/gtest.h>

#include <cfloat>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "stratengine/realtime.h"

namespace realtimetest {

// Dates are written as yyyymmdd. This one is a Wednesday, which the week bar cases rely on.
constexpr uint32_t kDate = 20261216;
constexpr const char* kCode = "rb2701";

// Times are HHMMSS times 10000 plus a fraction in ten-thousandths of a second: 100058 with
// fraction 5000 gives 1000585000, that is 10:00:58.5. Open, high, low and price start equal, so a
// test changes just the ones it needs.
UPDATECHART_DATA Rec(uint32_t hhmmss, double price, uint32_t fraction = 0, double volume = 100) {
  UPDATECHART_DATA r{};
  // The code field is padded with blanks, not zeros. The exchange, where a test sets one, goes to
  // offset 31 of the same field.
  std::memset(r.code, ' ', sizeof r.code);
  std::memcpy(r.code, kCode, std::strlen(kCode));
  r.date = kDate;
  r.time = hhmmss * 10000 + fraction;
  r.tradeDate = kDate;
  r.price = r.open = r.high = r.low = price;
  r.volume = volume;
  r.tickVolume = 1;
  r.tradeCount = 1;
  r.barSequence = 1;
  return r;
}

// A thread object that never runs; the test calls the packing step itself.
struct Stepper {
  CSysChartAutoSiseRcvThread* t = new CSysChartAutoSiseRcvThread;
  // DBL_MAX stands for no loaded high or low, so no session ticks arise by default. Tests of
  // session ticks or tick direction pass real prices together with the marker '+'.
  explicit Stepper(int chartKind, int period, double lastHigh = DBL_MAX, double lastLow = DBL_MAX, char marker = '0',
                   double lastPrice = 0, int tickCount = 0) {
    _MARKET_TIME mt{};
    mt.sessionCount = 1;
    mt.sessions[0] = {90000, 150000, 1};
    // The order is code, period properties, then the time of the loaded data. Tests that change
    // the code afterwards go through the same three steps again.
    t->SetMainCode(kCode, &mt);
    t->SetMainPeriodProperty(chartKind, period, 0, tickCount, 1, lastPrice, marker, lastHigh, lastLow, 0);
    // Loaded up to the session's start on the same trading day.
    t->MergeMainDataBefore(legacykit::MergeDateTime(kDate, 900000000), kDate, nullptr);
  }
  // The thread object is ended through DestroyThread and not with delete, although it never ran.
  ~Stepper() { t->DestroyThread(); }
  // Returns the number of records taken: 1, or 0 if the record was filtered out. The header
  // carries a count of one and the address of this call's own copy.
  int Feed(UPDATECHART_DATA r) {
    UPDATE_DATA_HEADER h{0, 1, &r};
    // The size argument tells the thread which kind of record the header points to.
    return t->RcvAutoUpdateData(kUpdateChartSize, reinterpret_cast<BYTE*>(&h));
  }
  // Packs and pops until nothing is left; the popped records in order.
  std::vector<PACKED_UPDATE_DATA> Drain() {
    std::vector<PACKED_UPDATE_DATA> out;
    // The guard ends the loop if the queue never runs empty, so a fault shows as a failed count
    // instead of a hang.
    for (int guard = 0; guard < 100; ++guard) {
      t->PackRcvData();
      CPtrArray popped;
      // Key 0 is the main symbol; reference entries have keys of their own.
      t->PopPackedRecord(0, &popped);
      if (popped.GetSize() == 0) break;
      auto* p = static_cast<PACKED_UPDATE_DATA*>(popped[0]);
      out.push_back(*p);
      // A popped record belongs to the caller, so it is copied out and deleted here.
      delete p;
    }
    return out;
  }
};

TEST(RealtimeRecords, SizesAndHeaderSizeValues) {
  // The size constants are eight bytes larger than the structures. A field added to a record must
  // be matched by its constant.
  EXPECT_EQ(sizeof(UPDATECHART_DATA) + 8, static_cast<size_t>(kUpdateChartSize));
  EXPECT_EQ(sizeof(UPDATESIMPLE_DATA) + 8, static_cast<size_t>(kUpdateSimpleSize));
}

TEST(RealtimeThread, UpdateKindsFourAndFiveAreIgnoredOneToThreeCloseTheRecord) {
  Stepper s(1, 60);
  UPDATECHART_DATA r = Rec(100010, 10);
  r.updateKind = 4;
  EXPECT_EQ(s.Feed(r), 0);
  r.updateKind = 5;
  EXPECT_EQ(s.Feed(r), 0);
  EXPECT_TRUE(s.Drain().empty());

  // Same price, same minute: kinds 1 to 3 still stand alone.
  Stepper k(1, 60);
  // Records of the same minute and price would normally be packed into one. The middle one, of
  // kind 2, must join neither the record before it nor the one after it, hence three.
  k.Feed(Rec(100010, 10));
  UPDATECHART_DATA closing = Rec(100011, 10);
  closing.updateKind = 2;
  k.Feed(closing);
  k.Feed(Rec(100012, 10));
  const auto out = k.Drain();
  ASSERT_EQ(out.size(), 3u);
  EXPECT_EQ(out[1].data.updateKind, 2);
}

TEST(RealtimeThread, RecordsNotNewerThanTheLoadedDataAreDropped) {
  Stepper s(1, 60);
  // The third argument is the volume already loaded, 500. It decides for records that carry
  // exactly the loaded time.
  s.t->SetMainPeriodProperty(1, 60, 500, 0, 1, 0, '0', DBL_MAX, DBL_MAX, 0);
  EXPECT_EQ(s.t->MergeMainDataBefore(legacykit::MergeDateTime(kDate, 1000000000), kDate, nullptr), 0);
  // A volume of 900 does not help a record that is earlier than the loaded data.
  EXPECT_EQ(s.Feed(Rec(95959, 10, 0, 900)), 0);   // earlier
  EXPECT_EQ(s.Feed(Rec(100000, 10, 0, 500)), 0);  // at the time, volume not above
  EXPECT_EQ(s.Feed(Rec(100000, 10, 0, 501)), 1);
  EXPECT_EQ(s.Feed(Rec(100001, 10, 0, 10)), 1);   // later, whatever the volume
}

TEST(RealtimeThread, AMainCodeWithoutExchangeTakesItsCodesRecordsAtAnyExchangeOneWithItOnlyThere) {
  Stepper s(1, 60);  // main code "rb2701", no exchange
  // An exchange held by the main code must match exactly, so a record with a blank exchange is
  // refused by "SHFE". A main code without one takes both blank and named exchanges.
  const struct {
    const char* exchange;
    const char* held;  // the main code's exchange; null: none
    int taken;
  } cases[] = {{"SHFE", nullptr, 1}, {"", nullptr, 1}, {"SHFE", "SHFE", 1}, {"DCE", "SHFE", 0}, {"", "SHFE", 0}};
  // The time moves on a second per case, so the exchange and not the time decides.
  uint32_t at = 100000;
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.exchange) + " to " + (c.held ? c.held : "none"));
    // Forty blank-padded characters and a final zero, laid out like a record's code: the symbol at
    // the front and the exchange at offset 31.
    char held[41];
    std::memset(held, ' ', 40);
    held[40] = 0;
    std::memcpy(held, kCode, std::strlen(kCode));
    if (c.held) std::memcpy(held + 31, c.held, std::strlen(c.held));
    _MARKET_TIME mt{};
    s.t->SetMainCode(held, &mt);
    UPDATECHART_DATA r = Rec(at++, 10);
    std::memcpy(r.code + 31, c.exchange, std::strlen(c.exchange));
    EXPECT_EQ(s.Feed(r), c.taken);
  }
  UPDATECHART_DATA other = Rec(at, 10);
  other.code[1] = 'u';  // "ru2701"
  EXPECT_EQ(s.Feed(other), 0);
}

TEST(RealtimeThread, RecordsWithoutCalendarDateOrTimeAreDroppedAndCounted) {
  Stepper s(1, 60);
  UPDATECHART_DATA bad = Rec(100000, 10);
  // Month 13 and day 32. The record is built anew for each case, so exactly one field is wrong at
  // a time.
  bad.date = 20261332;
  EXPECT_EQ(s.Feed(bad), 0);
  bad = Rec(100000, 10);
  bad.time = 1000600000;  // ten o'clock and sixty seconds
  EXPECT_EQ(s.Feed(bad), 0);
  bad = Rec(100000, 10);
  bad.tradeDate = 0;
  EXPECT_EQ(s.Feed(bad), 0);
  // A record dropped as invalid returns 0 like a filtered one, so the counter is what tells the
  // two apart.
  EXPECT_EQ(s.t->GetInvalidRecordCount(), 3);
  EXPECT_TRUE(s.Drain().empty());
}

TEST(RealtimeThread, UsageTypeOneTakesARecordJustUnderASecondOlderAndTypeTwoCountsSides) {
  // The usage type is the one handed to the thread, whatever the process setting says.
  for (int usage : {0, 1}) {
    Stepper s(1, 60);
    s.t->SetLibraryUsage(usage);
    // The loaded time is 10:00:00.9995. The record at 10:00:00 is 9995 units older, under the
    // 10000 of a second, and passes with usage type 1. The one at 09:59:59 is 19995 units older
    // and fails with both types.
    s.t->MergeMainDataBefore(legacykit::MergeDateTime(kDate, 1000009995), kDate, nullptr);
    EXPECT_EQ(s.Feed(Rec(100000, 10)), usage == 1 ? 1 : 0) << usage;  // 9995 units older
    EXPECT_EQ(s.Feed(Rec(95959, 10)), 0) << usage;
  }
  Stepper s(4, 0);  // day bars: every price of the day in one record
  s.t->SetLibraryUsage(2);
  UPDATECHART_DATA buy = Rec(100001, 10), sell = Rec(100002, 11);
  buy.tickVolume = 3;
  sell.tickVolume = 2;
  // The sign of the trade count gives the side, so the volume of 3 goes to the buys and the volume
  // of 2 to the sells.
  sell.tradeCount = -1;
  s.Feed(buy);
  s.Feed(sell);
  const auto out = s.Drain();
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0].buyCount, 1);
  EXPECT_EQ(out[0].sellCount, 1);
  EXPECT_EQ(out[0].buyVolume, 3);
  EXPECT_EQ(out[0].sellVolume, 2);
  EXPECT_EQ(out[0].totalCount, 2);
}

TEST(RealtimeThread, ForeignExchangeQuotesTakeTheSideTheMarketKindValuePicks) {
  struct Case {
    int chartKind, period, marketKindValue;
    double open, price;
  } cases[] = {
      {1, 60, 2, 12, 12},  // the high side
      {1, 60, 4, 8, 8},    // the low side
      {0, 1, 1, 8, 12},    // one-tick chart: from the low to the high
      {1, 60, -1, 10, 10}, // the price itself
  };
  for (const Case& c : cases) {
    Stepper s(c.chartKind, c.period);
    _MARKET_TIME fx{};
    fx.marketKind = '9';
    // Changing to another code and back makes the second call a real change of code, made with the
    // new market data, rather than a repeat of what the constructor set.
    s.t->SetMainCode("other", &fx);
    s.t->SetMainCode(kCode, &fx);
    s.t->SetMainPeriodProperty(c.chartKind, c.period, 0, 0, c.marketKindValue, 0, '0', DBL_MAX, DBL_MAX, 0);
    s.t->MergeMainDataBefore(legacykit::MergeDateTime(kDate, 900000000), kDate, nullptr);
    UPDATECHART_DATA r = Rec(100000, 10);
    r.high = 12;
    r.low = 8;
    s.Feed(r);
    const auto out = s.Drain();
    ASSERT_EQ(out.size(), 1u) << c.marketKindValue;
    EXPECT_EQ(out[0].data.open, c.open) << c.marketKindValue;
    EXPECT_EQ(out[0].data.price, c.price) << c.marketKindValue;
  }
}

TEST(RealtimeThread, EarlyBirdCountsARecordJustBeforeTheMinuteIntoTheNextBar) {
  struct Case {
    int earlyBird;
    uint32_t hhmmss, fraction;
    uint32_t packedTime;
  } cases[] = {
      {20, 100058, 5000, 1001000000},  // 1.5 s before: moved to 10:01
      {0, 100058, 5000, 1000585000},   // no early bird: stays
      {20, 100057, 0, 1000570000},     // 3 s before: too early
  };
  for (const Case& c : cases) {
    Stepper s(1, 60);
    s.t->SetEarlyBirdTime(c.earlyBird);
    // The start of the current bar is needed to know the next boundary: 10:00:00 plus the period
    // of 60 seconds.
    s.t->SetBarStartTime(0, legacykit::MergeDateTime(kDate, 1000000000));
    // A first record at another price keeps the two apart, so each case yields two packed records
    // and the second can be read alone.
    s.Feed(Rec(100030, 10));
    s.Feed(Rec(c.hhmmss, 11, c.fraction));
    const auto out = s.Drain();
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[1].data.time, c.packedTime) << c.earlyBird << " " << c.hhmmss;
  }
}

TEST(RealtimeThread, APriceChangeSplitsTickSecondAndMinutePackingButNotDayBars) {
  struct Case {
    int kind, period;
    size_t samePrice, changedPrice;
  } cases[] = {{0, 10, 1, 2}, {5, 60, 1, 2}, {1, 60, 1, 2}, {4, 0, 1, 1}, {3, 0, 1, 1}, {2, 0, 1, 1}};
  for (const Case& c : cases) {
    for (int change = 0; change < 2; ++change) {
      Stepper s(c.kind, c.period);
      s.Feed(Rec(100010, 10));
      s.Feed(Rec(100010, change ? 12 : 10, 5000));  // same second
      const auto out = s.Drain();
      EXPECT_EQ(out.size(), change ? c.changedPrice : c.samePrice) << "kind " << c.kind;
      // This also covers a changed price packed into one record: the open stays at the first
      // price, 10, and the high rises to 12.
      if (out.size() == 1) {
        EXPECT_EQ(out[0].totalCount, 2);
        EXPECT_EQ(out[0].data.tickVolume, 2);
        EXPECT_EQ(out[0].data.high, change ? 12 : 10);
        EXPECT_EQ(out[0].data.open, 10);
      }
    }
  }
}

TEST(RealtimeThread, ANewTradingDayPutsSyntheticSessionTicksFirstAndResetsTheTickCount) {
  Stepper s(1, 60, 100, 90, '+', 95);
  // The loaded data ends at 14:50 on the day before, so the record of the 16th opens a new trading
  // day.
  s.t->MergeMainDataBefore(legacykit::MergeDateTime(20261215, 1450000000), 20261215, nullptr);
  UPDATECHART_DATA r = Rec(90000, 101);
  r.high = 105;
  r.low = 99;
  ASSERT_EQ(s.Feed(r), 1);
  const auto out = s.Drain();
  // Two synthetic ticks come first, one for the session high of 105 and one for the low of 99,
  // then the record itself. The synthetic ones have no volume, so the bar's volume is not counted
  // twice.
  ASSERT_EQ(out.size(), 3u);
  EXPECT_EQ(out[0].data.price, 105);
  EXPECT_EQ(out[0].data.tickVolume, 0);
  EXPECT_EQ(out[1].data.price, 99);
  EXPECT_EQ(out[2].data.price, 101);
  EXPECT_EQ(out[2].data.tickVolume, 1);

  // The tick chart starts with three ticks already counted; the first record of the new day sets
  // the count back to 0.
  Stepper tick(0, 5, 100, 90, '+', 95, 3);
  tick.t->MergeMainDataBefore(legacykit::MergeDateTime(20261215, 1450000000), 20261215, nullptr);
  tick.Feed(Rec(90000, 95));
  EXPECT_EQ(tick.t->GetMainTickCount(), 0);
}

TEST(RealtimeThread, TickDirectionSignsTheTradeCount) {
  // The loaded high of 200 and low of 1 equal those of the records below, so no new session
  // extreme occurs and no synthetic tick joins the five.
  Stepper s(1, 60, 200, 1, '+', 100);
  s.t->SetExtendedRecordFlag(1);  // records pass unpacked
  const double prices[] = {99, 99, 100, 100, 98};
  // Starting from the loaded price 100, 99 is a fall, and a repeated price keeps the last
  // direction. 100 is then a rise and 98 a fall again. The records all arrive with a trade count
  // of 1, so the sign is the thread's work.
  const int signs[] = {-1, -1, 1, 1, -1};
  for (double p : prices) {
    UPDATECHART_DATA r = Rec(100010, p);
    r.high = 200;
    r.low = 1;
    s.Feed(r);
  }
  const auto out = s.Drain();
  ASSERT_EQ(out.size(), 5u);
  for (size_t i = 0; i < out.size(); ++i) {
    EXPECT_EQ(out[i].data.tradeCount, signs[i]) << i;
    EXPECT_EQ(out[i].buyCount, signs[i] > 0 ? 1 : 0);
    EXPECT_EQ(out[i].sellCount, signs[i] < 0 ? 1 : 0);
  }
}

TEST(RealtimeThread, TheRunningThreadPacksWhatIsQueued) {
  auto* t = new CSysChartAutoSiseRcvThread;
  _MARKET_TIME mt{};
  t->SetMainCode(kCode, &mt);
  t->SetMainPeriodProperty(1, 60, 0, 0, 1, 0, '0', DBL_MAX, DBL_MAX, 0);
  t->SetThreadProc(&legacykit::CUpdateRcvBaseThread::ThreadFunc);
  // No window is given for the notice, so this test polls for the packed record.
  t->SetThreadParams(new legacykit::UpdateRcvThreadParam{nullptr, nullptr, 2054, 0});
  ASSERT_TRUE(t->CreateThread(CREATE_SUSPENDED));
  t->ResumeThread();
  UPDATECHART_DATA r = Rec(100010, 10);
  UPDATE_DATA_HEADER h{0, 1, &r};
  for (int i = 0; i < 3; ++i) t->RcvAutoUpdateData(kUpdateChartSize, reinterpret_cast<BYTE*>(&h));
  CPtrArray popped;
  // The time limit turns a thread that packs nothing into a failed assertion instead of an endless
  // wait.
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (popped.GetSize() == 0 && std::chrono::steady_clock::now() < until) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    t->PopPackedRecord(0, &popped);
  }
  ASSERT_EQ(popped.GetSize(), 1);
  auto* p = static_cast<PACKED_UPDATE_DATA*>(popped[0]);
  // How many of the three records the thread has packed at the first pop depends on timing, so the
  // check asks for one at least.
  EXPECT_GE(p->totalCount, 1);
  delete p;
  t->DestroyThread();
}

}  // namespace

#include "stratengine/bases.h"

namespace realtimetest {

// Exponents of 0 leave the prices as given. The total count of 1 makes the bar start with one
// tick, which the merge checks build on.
DATA_OBJECT Bar(uint32_t hhmmss, double price, LONG date = kDate) {
  PACKED_UPDATE_DATA p{};
  p.data = Rec(hhmmss, price);
  p.data.date = p.data.tradeDate = static_cast<uint32_t>(date);
  p.totalCount = 1;
  DATA_OBJECT b{};
  CRealtimeBars::MakeBar(p, 0, 0, 0, &b);
  return b;
}

TEST(RealtimeBars, ARecordBecomesABarWithTheCodesExponents) {
  PACKED_UPDATE_DATA p{};
  p.data = Rec(100010, 12345);
  p.data.tickVolume = 3;
  p.data.tickTurnover = 7;
  p.data.openInterest = 11;
  p.data.auxValue1 = 21;
  p.data.auxValue2 = 22;
  p.totalCount = 4;
  p.buyCount = 3;
  p.sellCount = 1;
  p.buyVolume = 2;
  p.sellVolume = 1;
  DATA_OBJECT b{};
  // The price exponent divides and the other two multiply: 12345 becomes 123.45 with 2, a volume
  // of 3 becomes 0.3 with -1, and a turnover of 7 becomes 70 with 1.
  CRealtimeBars::MakeBar(p, 2, -1, 1, &b);
  EXPECT_DOUBLE_EQ(b.close, 123.45);
  EXPECT_DOUBLE_EQ(b.volume, 0.3);
  EXPECT_DOUBLE_EQ(b.amount, 70);
  EXPECT_EQ(b.openInterest, 11);
  // The second auxiliary value holds the bids and the first one the asks.
  EXPECT_EQ(b.bids, 22);
  EXPECT_EQ(b.asks, 21);
  EXPECT_EQ(b.ticks, 4);
  EXPECT_EQ(b.downTicks, 3);
  EXPECT_EQ(b.upTicks, 1);
  EXPECT_DOUBLE_EQ(b.upVolume, 0.2);
  EXPECT_DOUBLE_EQ(b.downVolume, 0.1);
  EXPECT_EQ(b.firstKey, legacykit::MergeDateTime(kDate, 1000100000));
  // A bar fresh from one record has the record's time as both start and end; applying the period
  // rule is what sets the end to the end of the period.
  EXPECT_EQ(b.secondKey, b.firstKey);
}

TEST(RealtimeBars, PeriodRules) {
  struct Case {
    const char* name;
    REALTIME_BAR_RULE rule;
    DATA_OBJECT tick;
    int result;
    int bars;  // after the tick, from one bar at 10:00:00 and price 10
  } cases[] = {
      {"minute gap of three periods, flat bars", {1, 60, 1}, Bar(100310, 12), 2, 4},
      {"minute gap of three periods, no flat bars", {1, 60, 0}, Bar(100310, 12), 2, 2},
      {"same minute", {1, 60, 1}, Bar(100050, 12), 1, 1},
      {"second bar", {5, 10, 0}, Bar(100015, 12), 2, 2},
      {"tick chart of period 1", {0, 1, 0}, Bar(100001, 10), 2, 2},
      {"tick chart of period 5, bar not complete", {0, 5, 0}, Bar(100001, 10), 1, 1},
      {"day bar, same day", {4, 0, 0}, Bar(140000, 12), 1, 1},
      {"day bar, next day", {4, 0, 0}, Bar(90000, 12, 20261217), 2, 2},
      {"week bar, next day of the week", {3, 0, 0}, Bar(90000, 12, 20261218), 1, 1},
      {"week bar, next week", {3, 0, 0}, Bar(90000, 12, 20261221), 2, 2},
      {"month bar, later in the month", {2, 0, 0}, Bar(90000, 12, 20261230), 1, 1},
      {"tick older than the last bar", {1, 60, 0}, Bar(95959, 12), 4, 1},
  };
  for (const Case& c : cases) {
    CDataObjectArray bars;
    bars.Add(Bar(100000, 10));
    EXPECT_EQ(CRealtimeBars::ApplyTickToBars(bars, c.tick, 0, c.rule), c.result) << c.name;
    ASSERT_EQ(bars.GetSize(), c.bars) << c.name;
    const DATA_OBJECT& last = bars[bars.GetSize() - 1];
    if (c.result == 1) {
      EXPECT_EQ(last.open, 10) << c.name;
      EXPECT_EQ(last.close, c.tick.close) << c.name;
      // One tick from the starting bar and one from the merged tick.
      EXPECT_EQ(last.ticks, 2) << c.name;
    }
    if (c.result == 2 && c.rule.periodKind == 1) {
      // The new bar starts on the period boundary, 10:03:00, not at the tick's own 10:03:10.
      EXPECT_EQ(last.firstKey, legacykit::MergeDateTime(kDate, 1003000000)) << c.name;
      if (c.bars == 4) {
        // A flat bar carries the previous close forward and has no volume.
        EXPECT_EQ(bars[1].close, 10);
        EXPECT_EQ(bars[1].volume, 0);
        EXPECT_EQ(bars[2].firstKey, legacykit::MergeDateTime(kDate, 1002000000));
      }
    }
  }
}

TEST(RealtimeBars, UpdateKindsOneToThreeMergeOnTheSameDay) {
  CDataObjectArray bars;
  bars.Add(Bar(100000, 10));
  // By its time, five minutes on, this tick would open a new minute bar; the update kind 2 in the
  // third argument makes it merge instead.
  EXPECT_EQ(CRealtimeBars::ApplyTickToBars(bars, Bar(100500, 11), 2, REALTIME_BAR_RULE{1, 60, 0}), 1);
  EXPECT_EQ(bars.GetSize(), 1);
  EXPECT_EQ(bars[0].high, 11);
}

TEST(RealtimeBars, PriceRangeOfPeriodTwoWithStepFive) {
  const double scale[] = {1e9, 5};
  const REALTIME_BAR_RULE rule{6, 2, 0, scale, 1};
  // Two steps of 5 give a range of 10 on either side of the price.
  EXPECT_EQ(CRealtimeBars::MovePriceUp(100, 2, scale, 1), 110);
  EXPECT_EQ(CRealtimeBars::MovePriceDown(100, 2, scale, 1), 90);
  struct Case {
    double lastClose;
    int result;
  } cases[] = {{105, 1}, {109.99, 1}, {110, 2}, {115, 2}, {95, 1}, {90, 2}, {85, 2}};
  for (const Case& c : cases) {
    CDataObjectArray bars;
    DATA_OBJECT first = Bar(100000, 100);
    first.close = c.lastClose;
    // The tick repeats the last close, so the cases differ just in their distance from the open.
    bars.Add(first);
    EXPECT_EQ(CRealtimeBars::ApplyTickToBars(bars, Bar(100001, c.lastClose), 0, rule), c.result) << c.lastClose;
  }
}

TEST(RealtimeBars, WholeTickTradeCountDecides) {
  struct Case {
    int tradeCount, result, bars;
    double lastClose;
  } cases[] = {{1, 2, 2, 10}, {-1, 1, 1, 12}, {0, 0, 1, 10}, {3, 0, 1, 10}};
  for (const Case& c : cases) {
    CDataObjectArray bars;
    bars.Add(Bar(100000, 10));
    EXPECT_EQ(CRealtimeBars::ApplyWholeTick(bars, Bar(100001, 12), c.tradeCount), c.result) << c.tradeCount;
    ASSERT_EQ(bars.GetSize(), c.bars);
    EXPECT_EQ(bars[0].close, c.lastClose) << c.tradeCount;
  }
}

TEST(RealtimeThread, QueuedPackedRecordsFollowTheTimeZoneView) {
  Stepper s(1, 60);
  _MARKET_TIME mt{};
  // Zone offsets are written as hours and minutes: 800 is 8:00, and the view's 930 below is 9:30,
  // an hour and a half later.
  mt.gmtOffset = 800;  // the exchange's zone
  s.t->SetMainCode("other", &mt);
  s.t->SetMainCode(kCode, &mt);
  s.t->SetMainPeriodProperty(1, 60, 0, 0, 1, 0, '0', DBL_MAX, DBL_MAX, 0);
  s.t->MergeMainDataBefore(legacykit::MergeDateTime(kDate, 900000000), kDate, nullptr);
  s.Feed(Rec(100010, 10));
  // Packing before the zone is set puts the first record into the queue in exchange time, so
  // setting the zone has to shift it there.
  s.t->PackRcvData();
  s.t->SetComplexTimeZone(1, 930);   // 1:30 later
  s.t->SetComplexTimeZone(1, 930);   // unchanged: no second shift
  s.Feed(Rec(100020, 11));           // packed in the view's zone
  auto out = s.Drain();
  ASSERT_EQ(out.size(), 2u);
  // 10:00:10 plus 1:30 is 11:30:10.
  EXPECT_EQ(out[0].data.time, 1130100000u);
  EXPECT_EQ(out[1].data.time, 1130200000u);

  s.Feed(Rec(100030, 12));
  s.t->PackRcvData();
  // The shift has to be taken from the zone the queued record is in now, not from exchange time;
  // otherwise repeated changes would add up to a wrong time.
  s.t->SetComplexTimeZone(1, 730);  // the view moves from +1:30 to -0:30
  s.t->SetComplexTimeZone(0, 0);    // and back to exchange time
  out = s.Drain();
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0].data.time, 1000300000u);  // 11:30:30, then 09:30:30, then exchange time
}

// The engine window's side of the notice: it answers at once and takes the packed record.
class NoticeWindow : public CWnd {
 public:
  // Null before the thread is attached and again once it has ended; a notice is then counted and
  // answered, and nothing is popped.
  CSysChartAutoSiseRcvThread* thread = nullptr;
  int notices = 0;
  int taken = 0;
  // A hidden window. Its messages are handled on the thread that creates it, so the test has to
  // pump for a notice to be served.
  NoticeWindow() { CreateEx(0, AfxRegisterWndClass(0), "notices", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr); }
  // The window is destroyed while the object is still a NoticeWindow, so messages sent during
  // destruction reach this class's WindowProc.
  ~NoticeWindow() override { DestroyWindow(); }
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    // The number must match the one put into the thread's parameters.
    if (message != 2054) return CWnd::WindowProc(message, wParam, lParam);
    ::ReplyMessage(1);
    // The reply has already released the sending thread at this point, so it does not wait while
    // the records are taken.
    ++notices;
    if (!thread) return 0;
    CPtrArray popped;
    thread->PopPackedRecord(0, &popped);
    for (INT_PTR i = 0; i < popped.GetSize(); ++i) {
      auto* p = static_cast<PACKED_UPDATE_DATA*>(popped[i]);
      // Several records may be packed into one, so the records inside are counted rather than the
      // packed ones.
      taken += p->totalCount;
      delete p;
    }
    return 0;
  }
  // Handles sent messages until done() or the limit.
  template <class Done>
  bool PumpUntil(Done done) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
      if (std::chrono::steady_clock::now() > until) return false;
      ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_SENDMESSAGE);
      // PeekMessage handles sent messages inside the call, even when it returns nothing to
      // dispatch. The wait before it lasts 5 milliseconds at most, so done() and the time limit
      // are looked at regularly.
      MSG msg;
      while (::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessage(&msg);
    }
    return true;
  }
};

TEST(RealtimeThread, TheRunningThreadNotifiesTheEngineWindowWhichTakesEveryRecord) {
  NoticeWindow window;
  ASSERT_TRUE(window.GetSafeHwnd() != nullptr);
  auto* t = new CSysChartAutoSiseRcvThread;
  // Set before the thread starts, so the first notice already finds it.
  window.thread = t;
  _MARKET_TIME mt{};
  t->SetMainCode(kCode, &mt);
  t->SetMainPeriodProperty(0, 1000, 0, 0, 1, 0, '0', DBL_MAX, DBL_MAX, 0);
  t->MergeMainDataBefore(legacykit::MergeDateTime(kDate, 900000000), kDate, nullptr);
  t->SetThreadProc(&legacykit::CUpdateRcvBaseThread::ThreadFunc);
  t->SetThreadParams(new legacykit::UpdateRcvThreadParam{nullptr, &window, 2054, 0});
  ASSERT_TRUE(t->CreateThread(CREATE_SUSPENDED));
  t->ResumeThread();
  int fed = 0;
  for (int i = 0; i < 200; ++i) {
    // Ten records share each second, from 10:00:00 to 10:00:19, and the price changes with every
    // record.
    UPDATECHART_DATA r = Rec(100000 + i / 10, 10 + i % 3);
    UPDATE_DATA_HEADER h{0, 1, &r};
    fed += t->RcvAutoUpdateData(kUpdateChartSize, reinterpret_cast<BYTE*>(&h));
  }
  EXPECT_EQ(fed, 200);
  // The notice count is not fixed, because one packed record can stand for several fed ones; the
  // sum of records taken must still be exactly 200.
  EXPECT_TRUE(window.PumpUntil([&] { return window.taken == 200; }));
  EXPECT_GE(window.notices, 1);
  // Ended while it may be sending: the window goes on answering until the thread is gone.
  t->SetSuspendMode(1);
  t->DestroyThread();
  // The object must not be used after DestroyThread, so a late notice finds null and is merely
  // answered.
  window.thread = nullptr;
  int idle = 0;
  // Pumps twenty more rounds to serve notices still under way. The result is not needed.
  window.PumpUntil([&] { return ++idle > 20; });
}

TEST(RealtimeBars, MinuteBarsAcrossASessionBreak) {
  _MARKET_TIME mt{};
  mt.sessionCount = 2;
  mt.sessions[0] = {90000, 101500, 1};
  mt.sessions[1] = {103000, 113000, 1};
  struct Case {
    const char* name;
    int period, fillGaps;
    uint32_t lastStart, tick;
    int result, bars;
    uint32_t newStart;  // HHMMSS of the last bar's start afterwards
  } cases[] = {
      {"next session, flat bars asked for", 60, 1, 101400, 103110, 2, 2, 103100},
      {"next session, no flat bars", 60, 0, 101400, 103110, 2, 2, 103100},
      {"in the break, no whole period to the session end", 120, 1, 101400, 102000, 1, 1, 101400},
      {"in the break, a period to the session end", 60, 0, 101400, 102000, 2, 2, 101500},
      {"same session, three periods", 60, 1, 103000, 103310, 2, 4, 103300},
  };
  // The expected times are unshifted, so a shift left over from another test would make the table
  // wrong.
  ASSERT_EQ(legacykit::GetShiftTime(), 0);
  for (const Case& c : cases) {
    // The rule holds a pointer to the market times, so mt must live as long as the rule is used.
    const REALTIME_BAR_RULE rule{1, c.period, c.fillGaps, nullptr, 0, &mt, 1, 0};
    CDataObjectArray bars;
    bars.Add(Bar(c.lastStart, 10));
    EXPECT_EQ(CRealtimeBars::ApplyTickToBars(bars, Bar(c.tick, 11), 0, rule), c.result) << c.name;
    ASSERT_EQ(bars.GetSize(), c.bars) << c.name;
    EXPECT_EQ(bars[bars.GetSize() - 1].firstKey, legacykit::MergeDateTime(kDate, c.newStart * 10000)) << c.name;
  }
}

TEST(RealtimeBars, PriceChangeBarsCountChangesAwayFromTheClose) {
  int counter = 1;
  // The counter belongs to the caller and is passed by address, so the count carries over from one
  // tick to the next.
  const REALTIME_BAR_RULE rule{8, 3, 0, nullptr, 0, nullptr, 1, 0, &counter};
  CDataObjectArray bars;
  bars.Add(Bar(100000, 10));
  // The first 10 equals the close and counts nothing; 11 and 12 raise the counter to 3, the
  // period. The bar is then full, so 13 opens a new one and the counter restarts at 1. The second
  // 13 changes nothing and 14 makes 2.
  const double prices[] = {10, 11, 12, 13, 13, 14};
  const int results[] = {1, 1, 1, 2, 1, 1};
  const int counters[] = {1, 2, 3, 1, 1, 2};
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(CRealtimeBars::ApplyTickToBars(bars, Bar(100001 + i, prices[i]), 0, rule), results[i]) << i;
    EXPECT_EQ(counter, counters[i]) << i;
  }
  EXPECT_EQ(bars.GetSize(), 2);
}

}  // namespace

namespace realtimetest {

// Loaded bars and new ones end where their period ends; a tick inside such a bar is newer than
// the bar and merges into it.
TEST(RealtimeBars, BarsEndWithTheirPeriodAndTicksInsideThemMerge) {
  _MARKET_TIME mt{};
  mt.sessionCount = 2;
  mt.sessions[0] = {90000, 101500, 1};
  mt.sessions[1] = {103000, 150000, 1};
  struct Case {
    const char* name;
    int kind, period;
    uint32_t lastStart, lastEnd, tick;
    int result;
    uint32_t start, end;  // of the last bar afterwards
  } cases[] = {
      {"minute bar as loaded, tick inside", 1, 60, 100000, 100100, 100030, 1, 100000, 100030},
      {"minute bar, the next minute", 1, 60, 100000, 100100, 100110, 2, 100100, 100200},
      {"ten-minute bar bounded by the session end", 1, 600, 100000, 101000, 101010, 2, 101000, 101500},
      {"second bar, the next period", 5, 10, 100000, 100010, 100015, 2, 100010, 100020},
      {"day bar as loaded, tick of the day", 4, 0, 90000, 150000, 140000, 1, 90000, 140000},
      {"tick bar, an older tick", 0, 5, 100000, 100020, 100010, 4, 100000, 100020},
      {"tick bar, a tick of the last tick's time", 0, 5, 100000, 100020, 100020, 1, 100000, 100020},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const REALTIME_BAR_RULE rule{c.kind, c.period, 0, nullptr, 0, &mt, 1, 0};
    CDataObjectArray bars;
    DATA_OBJECT last = Bar(c.lastStart, 10);
    // Bar makes start and end equal, so the end of a loaded bar, which lies at the end of its
    // period, is set by hand.
    last.secondKey = legacykit::MergeDateTime(kDate, c.lastEnd * 10000);
    bars.Add(last);
    ASSERT_EQ(CRealtimeBars::ApplyTickToBars(bars, Bar(c.tick, 11), 0, rule), c.result);
    const DATA_OBJECT& now = bars[bars.GetSize() - 1];
    EXPECT_EQ(now.firstKey, legacykit::MergeDateTime(kDate, c.start * 10000));
    EXPECT_EQ(now.secondKey, legacykit::MergeDateTime(kDate, c.end * 10000));
    if (c.result == 2) {
      const INT_PTR count = bars.GetSize();
      // The new bar's end lies ahead of its first tick. A tick one second later must merge and not
      // be refused as older than the bar.
      EXPECT_EQ(CRealtimeBars::ApplyTickToBars(bars, Bar(c.tick + 1, 12), 0, rule), 1);
      EXPECT_EQ(bars.GetSize(), count);
      EXPECT_EQ(bars[count - 1].close, 12);
    }
  }
}

}  // namespace realtimetest

namespace realtimetest {

// Records that arrive while the chart loads are queued before the loaded bars seed high/low
// tracking; once the loaded data's time is known the rest get their direction and session ticks.
TEST(RealtimeThread, RecordsQueuedBeforeTrackingIsSeededGetSessionTicksWhenTheLoadEnds) {
  for (int reference : {0, 1}) {
    SCOPED_TRACE(reference ? "reference entry" : "main symbol");
    Stepper s(1, 60);
    // Main symbol and reference entry have separate queues, told apart by this key, so both paths
    // must give the same result.
    const int key = reference ? 3 : 0;
    // The reference code has to be known before the records arrive, or they would be refused as
    // foreign.
    if (reference) s.t->AddRefCode("cu2701", nullptr);
    // One record lies before the loaded time of 10:00:00 and one after it: the first is folded
    // into the loaded data, the second stays queued.
    UPDATECHART_DATA folded = Rec(95959, 100);
    UPDATECHART_DATA later = Rec(100030, 99.5);
    later.high = 105;  // a new session high
    later.low = 95;    // not below the loaded low
    for (UPDATECHART_DATA r : {folded, later}) {
      // Both codes have six characters, so the blank padding behind them stays intact.
      if (reference) std::memcpy(r.code, "cu2701", 6);
      ASSERT_EQ(s.Feed(r), 1);
    }
    const LONGLONG loaded = legacykit::MergeDateTime(kDate, 1000000000);
    if (reference) {
      // The loaded close of 100, high of 100 and low of 90 are handed over before the loaded time,
      // because the queued records are measured against them.
      s.t->SetRefPeriodProperty("cu2701", key, 1, 60, 0, 0, 1, 100, '+', 100, 90, 0);
      s.t->RemoveRefCodeBeforeTimeData(loaded, "cu2701", key, kDate);
    } else {
      s.t->SetMainPeriodProperty(1, 60, 0, 0, 1, 100, '+', 100, 90, 0);
      PACKED_UPDATE_DATA out{};
      // The return value tells that one queued record was older than the loaded data, and the
      // record comes back in out.
      EXPECT_EQ(s.t->MergeMainDataBefore(loaded, kDate, &out), 1);
      EXPECT_EQ(out.data.time, 959590000u);
    }
    std::vector<PACKED_UPDATE_DATA> packed;
    // The same loop as Drain, but with the key of the entry under test.
    for (int guard = 0; guard < 10; ++guard) {
      s.t->PackRcvData();
      CPtrArray popped;
      s.t->PopPackedRecord(key, &popped);
      if (popped.GetSize() == 0) break;
      packed.push_back(*static_cast<PACKED_UPDATE_DATA*>(popped[0]));
      delete static_cast<PACKED_UPDATE_DATA*>(popped[0]);
    }
    // The high of 105 exceeds the loaded 100 and gives one synthetic tick; the low of 95 is not
    // below 90 and gives none. The record itself follows.
    ASSERT_EQ(packed.size(), 2u);
    EXPECT_EQ(packed[0].data.price, 105);
    EXPECT_EQ(packed[0].data.tickVolume, 0);
    EXPECT_EQ(packed[1].data.price, 99.5);
    EXPECT_EQ(packed[1].data.tradeCount, -1);  // below the loaded close
  }
}

}  // namespace realtimetest

#include "stratengine/settings.h"

namespace realtimetest {

TEST(RealtimeThread, TradeSettingsKeepTheirCostsAndForcedExitsUntilSwitchedOff) {
  Stepper s(1, 60);
  SYSTRADE_INFO info;
  info.Setup.Excute = 2;
  // A reference, so the lines below fill the settings inside info.
  TRADE_INFO& trade = info.Setup.Trade;
  trade.FixedContracts = 3;
  trade.TradeDirection = 1;
  trade.EntryCommission = 1.5;
  trade.MinCommission = 5;
  trade.StopTiming = 1;
  trade.StopLoss = {1, 0, 20, 0};
  trade.StopEndOfDay = {1, 145500, 0};
  trade.StopBreakEven.Enabled = 1;
  // The end-of-day time is also held by the thread on its own, so switching off must clear it in
  // both places.
  s.t->SetStopEndOfDay(145500);
  s.t->SetTradeSettings(1, &info);
  TRADE_INFO kept{};
  ASSERT_EQ(s.t->GetTradeSettings(&kept), 1);
  EXPECT_EQ(s.t->GetTradeExecuteMode(), 2);
  EXPECT_EQ(kept.FixedContracts, 3);
  // The direction was set to 1 above and reads back as 0, which shows that the thread takes
  // selected fields and not the whole structure.
  EXPECT_EQ(kept.TradeDirection, 0);  // not a cost or a forced exit
  EXPECT_EQ(kept.EntryCommission, 1.5);
  EXPECT_EQ(kept.MinCommission, 5);
  EXPECT_EQ(kept.StopTiming, 1);
  EXPECT_EQ(kept.StopLoss.Value, 20);
  EXPECT_EQ(kept.StopEndOfDay.Time, 145500);
  EXPECT_EQ(kept.StopBreakEven.Enabled, 1);

  s.t->SetTradeSettings(0, nullptr);
  // The buffer still holds the old settings at this call, so the stop value of 0 below shows that
  // the call clears it even when it returns 0.
  EXPECT_EQ(s.t->GetTradeSettings(&kept), 0);
  EXPECT_EQ(kept.StopLoss.Value, 0);
  // Switched off, the execute mode and the end-of-day time read -1, which keeps them apart from a
  // real setting of 0.
  EXPECT_EQ(s.t->GetTradeExecuteMode(), -1);
  EXPECT_EQ(s.t->GetStopEndOfDay(), -1);
}

}  // namespace realtimetest
