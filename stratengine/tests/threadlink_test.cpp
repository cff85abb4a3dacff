// The engine window's real-time link: the thread it runs and stops, the codes it registers
// with the host, and the thread's packed records turned into bars of its series.
#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "charthost.h"
#include "engine_fixture.h"
#include "market.h"

namespace {

using charttest::TestChartHost;
using charttest::TestEngine;
using charttest::TestStock;

// The date lies mid-month, so tests can write kDay + 1 for the next calendar day: 20261216 + 1 is
// the valid date 20261217.
constexpr uint32_t kDay = charttest::kTradingDate;

// A one-trade record whose open, high, low and price are equal. Volume, change and the rest stay
// zero unless a test sets them, and the trade day defaults to kDay, so night-session records must
// pass kDay + 1.
UPDATECHART_DATA Record(const char* code, uint32_t date, uint32_t hhmmss, double price, uint32_t tradeDate = kDay) {
  UPDATECHART_DATA r{};
  // The code field is filled with blanks and the code copied over its front without a terminator,
  // so the code must not be longer than the field.
  std::memset(r.code, ' ', sizeof r.code);
  std::memcpy(r.code, code, std::strlen(code));
  r.date = date;
  // The time carries four digits below the second: 145830 becomes 1458300000. From 21:47:49 on the
  // product exceeds a signed 32-bit integer, so it has to stay unsigned.
  r.time = hhmmss * 10000;
  r.tradeDate = tradeDate;
  r.price = r.open = r.high = r.low = price;
  r.tickVolume = 1;
  r.tradeCount = 1;
  r.barSequence = 1;
  return r;
}

// The record is taken by value because the header points at it. That copy lives only until the
// call returns.
void Send(TestEngine& engine, UPDATECHART_DATA r) {
  UPDATE_DATA_HEADER header{0, 1, &r};
  engine.SetUpdateData(&header, kUpdateChartSize);
}

// Code lists are joined from fields of 40 characters, so "cu2701" gets 34 blanks. A code longer
// than 40 would wrap the unsigned subtraction and ask for a huge string.
std::string Padded(const std::string& code) { return code + std::string(40 - code.size(), ' '); }

class ThreadLinkTest : public enginetest::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine_ = std::make_unique<TestEngine>();
    engine_->SetMasterIF(&host_);
  }
  // The engine goes first, while the host it was given and the base fixture's setup still exist.
  void TearDown() override {
    engine_.reset();
    EngineTest::TearDown();
  }
  // Answers one queued request at a time and pumps after each, so the engine handles one answer
  // before the next arrives. The bound of 20 ends the loop even if requests keep coming. To load
  // the same engine again, tests first set reqStatus back to 0.
  void Load() {
    engine_->SendRequestData();
    engine_->Pump();
    for (int i = 0; i < 20 && !host_.pending.empty(); ++i) {
      host_.Deliver(1);
      engine_->Pump();
    }
  }
  // The registrations as "+code" and "-code".
  std::vector<std::string> Registrations() const {
    // Flattens the host's registrations in the order they were made. Mode 1 gives "+", any other
    // mode "-".
    std::vector<std::string> out;
    for (const auto& r : host_.registrations)
      for (const std::string& c : r.codes) out.push_back((r.mode == 1 ? "+" : "-") + c);
    return out;
  }

  // Declared before engine_, so the host is also destroyed after it.
  TestChartHost host_;
  std::unique_ptr<TestEngine> engine_;
};

TEST_F(ThreadLinkTest, ALoadedChartRegistersItsCodeOnceAndLiveRecordsChangeItsBars) {
  engine_->main.Set("cu2701", 1, 60, 30);
  Load();
  ASSERT_NE(engine_->mainStock, nullptr);
  ASSERT_NE(engine_->GetAutoUpdateThread(), nullptr);
  EXPECT_EQ(Registrations(), (std::vector<std::string>{"+cu2701"}));
  CStockBase& stock = *engine_->mainStock;
  // Taken before any record is sent; the checks below count from these values.
  const int bars = stock.GetMainStockDataCount();
  const double close = stock.GetTailStockData()->close;

  // Records before the newest loaded data are not taken again.
  Send(*engine_, Record("cu2701", kDay, 145830, close + 900));
  // The next trading day's night session: a new bar at the session's start, the base price
  // renewed from the last close.
  UPDATECHART_DATA night = Record("cu2701", kDay, 210030, close + 100, kDay + 1);
  // The base price is the price less the change: (close + 100) - 100 gives the loaded close, which
  // the price master must show below.
  night.change = 100;
  Send(*engine_, night);
  // The records travel through the thread, so the test pumps until their effect shows instead of
  // checking right after Send.
  ASSERT_TRUE(engine_->PumpNotices([&] { return stock.GetMainStockDataCount() == bars + 1; }));
  // The record came at 21:00:30, but its bar is keyed by the start of the minute, 21:00:00. The
  // key keeps the calendar date kDay while businessDate is the next trading day.
  EXPECT_EQ(stock.GetTailStockData()->firstKey, legacykit::MergeDateTime(kDay, 2100000000));
  EXPECT_EQ(stock.GetTailStockData()->businessDate, kDay + 1);
  EXPECT_DOUBLE_EQ(stock.GetPriceMaster().basePrice, close);
  EXPECT_DOUBLE_EQ(stock.GetPriceMaster().price, close + 100);

  // Within the bar's minute: merged.
  UPDATECHART_DATA later = Record("cu2701", kDay, 210045, close + 300, kDay + 1);
  // The change grows with the price, so the base price stays at the loaded close.
  later.change = 300;
  Send(*engine_, later);
  ASSERT_TRUE(engine_->PumpNotices([&] { return stock.GetTailStockData()->close == close + 300; }));
  EXPECT_EQ(stock.GetMainStockDataCount(), bars + 1);
  // This also shows that the early record at close + 900 never reached the bar.
  EXPECT_EQ(stock.GetTailStockData()->high, close + 300);
  EXPECT_EQ(stock.GetTailStockData()->open, close + 100);
  EXPECT_EQ(stock.GetTailStockData()->ticks, 2);

  // A reload of the same code registers nothing more.
  engine_->main.reqStatus = 0;
  Load();
  EXPECT_EQ(Registrations(), (std::vector<std::string>{"+cu2701"}));
  engine_->RemoveThread();
  EXPECT_EQ(Registrations(), (std::vector<std::string>{"+cu2701", "-cu2701"}));
}

// The loaded bars seed the thread: the last bar's volume holds back a record at exactly its
// time, and the answer's session range switches high/low tracking on.
TEST_F(ThreadLinkTest, TheLoadSeedsTheLastVolumeAndTheSessionRangeOfTheThread) {
  engine_->main.Set("cu2701", 1, 60, 30);
  Load();
  ASSERT_NE(engine_->mainStock, nullptr);
  CStockBase& stock = *engine_->mainStock;
  // A copy, not a reference, because the second load below supplies the bars again and the
  // expectations need the values of the first.
  const DATA_OBJECT last = *stock.GetTailStockData();
  ASSERT_GT(last.volume, 0);
  // Loaded again with a session range in the answer.
  host_.replyHigh = last.close + 50;
  // The range is 50 either side of the close, so the record high of close + 80 further down lies
  // outside it.
  host_.replyLow = last.close - 50;
  host_.replyMarker = '+';
  engine_->main.reqStatus = 0;
  Load();
  LONG date = 0;
  ULONG time = 0;
  legacykit::SeparateDateTime(date, time, last.firstKey);  // the newest minute's own time: the loaded data's last
  UPDATECHART_DATA same = Record("cu2701", static_cast<uint32_t>(date), time / 10000, last.close + 500);
  // Had this record been taken, its price of close + 500 would show in some bar's high; the loop
  // at the end looks for that.
  same.volume = last.volume;  // not above the loaded volume: dropped
  Send(*engine_, same);
  UPDATECHART_DATA more = Record("cu2701", static_cast<uint32_t>(date), time / 10000, last.close + 10);
  more.volume = last.volume + 1;
  more.high = last.close + 80;  // the session high rose above the loaded one
  Send(*engine_, more);
  ASSERT_TRUE(engine_->PumpNotices([&] { return stock.GetTailStockData()->close == last.close + 10; }));
  // The record's price is only close + 10, so a high of close + 80 can come only from its session
  // high. The maximum covers a loaded bar that was already higher.
  EXPECT_EQ(stock.GetTailStockData()->high, std::max(last.high, last.close + 80));
  for (int i = 0; i < stock.GetMainStockDataCount(); ++i)
    EXPECT_LT(stock.GetStockDynamicList()->GetAt(i).high, last.close + 500) << i;
}

// Inside a session the newest loaded bar's interval is still running: the records after its
// own time extend it, for a one-minute and a five-minute chart alike.
TEST_F(ThreadLinkTest, LiveRecordsInsideTheNewestBarsIntervalExtendIt) {
  // Both periods run on one engine, so the second pass also replaces the series the first one
  // loaded.
  for (const int period : {60, 300}) {
    SCOPED_TRACE(period);
    engine_->main.Set("cu2701", 1, period, 30);
    engine_->main.reqStatus = 0;
    Load();
    ASSERT_NE(engine_->mainStock, nullptr);
    CStockBase& stock = *engine_->mainStock;
    const DATA_OBJECT last = *stock.GetTailStockData();
    // The tick below comes 30 seconds after the bar's start. Without this precondition it could
    // fall beyond the bar's interval and rightly open a new one.
    ASSERT_GT(last.secondKey, legacykit::GetNextDtimeBySec(last.firstKey, 30));  // its period ends later
    LONG date = 0;
    ULONG time = 0;
    legacykit::SeparateDateTime(date, time, legacykit::GetNextDtimeBySec(last.firstKey, 30));
    UPDATECHART_DATA tick = Record("cu2701", static_cast<uint32_t>(date), time / 10000, last.close + 30);
    tick.volume = last.volume + 1;
    tick.change = 30;
    Send(*engine_, tick);
    ASSERT_TRUE(engine_->PumpNotices([&] { return stock.GetTailStockData()->close == last.close + 30; }));
    // Still the 30 loaded bars: the tick was merged, not appended.
    EXPECT_EQ(stock.GetMainStockDataCount(), 30);
    EXPECT_EQ(stock.GetTailStockData()->firstKey, last.firstKey);
    EXPECT_DOUBLE_EQ(stock.GetPriceMaster().price, last.close + 30);
  }
}

// Trade count 1 appends a bar, -1 replaces the last one and 0 leaves the bars alone. From 30
// loaded bars the steps give 31, 31, 31 and 32, with 70200 at index 30 after the replacement and
// 70400 at the tail. The 70300 of the third step reaches the price master only.
TEST_F(ThreadLinkTest, WholeTickRecordsAppendReplaceOrLeaveTheLastBarByTheirTradeCount) {
  engine_->main.Set("cu2701", 1, 60, 30);
  Load();
  ASSERT_NE(engine_->mainStock, nullptr);
  CStockBase& stock = *engine_->mainStock;
  engine_->wholeTick = 1;
  struct Step {
    int tradeCount;
    double price;
    int bars;  // after the step, more than loaded
  } steps[] = {{1, 70100, 1}, {-1, 70200, 1}, {0, 70300, 1}, {1, 70400, 2}};
  uint32_t second = 0;
  for (const Step& st : steps) {
    UPDATECHART_DATA r = Record("cu2701", kDay, 210000 + second++, st.price, kDay + 1);
    r.tradeCount = st.tradeCount;
    // The step with trade count 0 changes no bar, so the wait goes by the number of handled
    // notices, read before sending.
    const int notices = engine_->notices;
    Send(*engine_, r);
    ASSERT_TRUE(engine_->PumpNotices([&] { return engine_->notices > notices; })) << st.tradeCount;
    EXPECT_EQ(stock.GetStockDynamicList()->GetSize(), 30 + st.bars) << st.tradeCount;
    EXPECT_DOUBLE_EQ(stock.GetPriceMaster().price, st.price) << st.tradeCount;  // refreshed always
  }
  EXPECT_EQ(stock.GetStockDynamicList()->GetAt(30).close, 70200);
  EXPECT_EQ(stock.GetTailStockData()->close, 70400);
}

// The steps build on each other, because the registered list lives in the thread link and is
// carried from row to row. Their order matters.
TEST_F(ThreadLinkTest, CodesAreRegisteredByDifferenceIgnoringLetterCase) {
  struct Step {
    std::string codes;
    std::vector<std::string> registered;  // what this step sends
  } steps[] = {
      {Padded("cu2701") + Padded("rb2701"), {"+cu2701", "+rb2701"}},
      {Padded("cu2701") + Padded("rb2701"), {}},
      {Padded("CU2701") + Padded("rb2701"), {}},
      {Padded("rb2701") + Padded("al2701"), {"-cu2701", "+al2701"}},
      {"", {"-rb2701", "-al2701"}},
  };
  for (const Step& s : steps) {
    // Cleared before each step, so the comparison sees what this step sent and nothing older.
    host_.registrations.clear();
    // The list passed in is compared with the registered one: codes that fell out are sent first
    // as removals, then the new ones. After the step with "CU2701" the removal still reads
    // "-cu2701", so the spelling first registered is the one kept. An empty list removes all that
    // is left.
    engine_->SetCodeForAutoUpdate(s.codes.c_str(), '0', engine_->GetThreadLink()->registeredCodes);
    EXPECT_EQ(Registrations(), s.registered) << s.codes;
  }
  EXPECT_TRUE(engine_->GetThreadLink()->registeredCodes.IsEmpty());
}

// Runs the same scenario through RemoveThread and through SetDataThreadInit. Both must leave no
// thread, a cleared load flag and one removal for the one registration.
TEST_F(ThreadLinkTest, RemovingOrForgettingTheThreadWhileItSendsEndsItAndItsRegistrations) {
  for (int forget : {0, 1}) {
    SCOPED_TRACE(forget);
    host_.registrations.clear();
    engine_->main.Set("cu2701", 1, 60, 5);
    engine_->main.reqStatus = 0;
    Load();
    ASSERT_NE(engine_->GetAutoUpdateThread(), nullptr);
    // Every record a price of its own: the thread keeps sending while the window is busy.
    for (int i = 0; i < 300; ++i) Send(*engine_, Record("cu2701", kDay + 1, 90000 + i % 60, 70000 + i, kDay + 1));
    // No pumping happens between the 300 sends and this call, so the thread is ended with notices
    // possibly still waiting for the window.
    if (forget) engine_->SetDataThreadInit();
    else engine_->RemoveThread();
    EXPECT_EQ(engine_->GetAutoUpdateThread(), nullptr);
    EXPECT_EQ(engine_->GetThreadLink()->dataLoadComplete, 0);
    EXPECT_EQ(Registrations(), (std::vector<std::string>{"+cu2701", "-cu2701"}));
    const int notices = engine_->notices;
    Send(*engine_, Record("cu2701", kDay + 1, 100000, 1));  // nowhere to go
    // There is no event to wait for when nothing should happen, so the window is pumped for twenty
    // rounds of up to 5 ms waiting each, and the notice count must not have moved.
    int idle = 0;
    engine_->PumpNotices([&] { return ++idle > 20; });
    EXPECT_EQ(engine_->notices, notices);
  }
}

TEST_F(ThreadLinkTest, AReferenceSeriesTakesTheRecordsOfItsCodeByItsNumber) {
  engine_->main.Set("cu2701", 1, 60, 30);
  Load();
  ASSERT_NE(engine_->mainStock, nullptr);
  // The reference series is built by hand instead of through a request, so period, code, bars and
  // list entry are each set here before the thread learns of them.
  auto* ref = static_cast<TestStock*>(engine_->NewStock());
  ref->periodKind = 1;
  ref->period = 60;
  CODE_INFO code{};
  ASSERT_TRUE(charttest::MakeCodeInfo("cu2702", code));
  ref->SetProperty(&code);
  auto* bars = new CDataObjectArray;
  DATA_OBJECT bar{};
  bar.open = bar.high = bar.low = bar.close = 70000;
  bar.businessDate = kDay;
  bar.firstKey = bar.secondKey = bar.alignKey = legacykit::MergeDateTime(kDay, 1459000000);
  bars->Add(bar);
  ref->CreateRefStockBase(bars);
  engine_->GetStockList()->AddTail(ref);
  // The thread tells references apart by this number. The 1 passed to AddRefCodeInfo and
  // RemoveRefCodeInThread below must be the same.
  ASSERT_EQ(ref->GetReferenceStockNo(), 1);
  _PROPERTY_DATA property;
  property.periodKind = 1;
  property.period = 60;
  // The property points at the local code record, so that record has to outlive the calls that use
  // the property.
  property.code = &code;
  engine_->AddRefCodeInfo(1, "cu2702", "", &property);
  engine_->SetRefPeriodProperty(ref);
  // Completing the load sends the registrations. The main code is already registered, so only
  // "+cu2702" is added.
  engine_->SetDataLoadOK();
  EXPECT_EQ(Registrations(), (std::vector<std::string>{"+cu2701", "+cu2702"}));

  Send(*engine_, Record("cu2702", kDay, 145830, 70100));  // before the reference's last bar
  Send(*engine_, Record("cu2702", kDay, 210030, 70200, kDay + 1));
  // Waiting for exactly two bars checks both records at once: the one at 14:58:30 adds none, the
  // one at 21:00:30 adds one. Its open of 70200 shows that the dropped 70100 did not start it.
  ASSERT_TRUE(engine_->PumpNotices([&] { return ref->GetStockDynamicList()->GetSize() == 2; }));
  EXPECT_EQ(ref->GetTailStockData()->close, 70200);
  EXPECT_EQ(ref->GetTailStockData()->open, 70200);
  // The main series has another code and must not change.
  EXPECT_EQ(engine_->mainStock->GetMainStockDataCount(), 30);

  engine_->RemoveRefCodeInThread("cu2702", 1);
  EXPECT_EQ(Registrations().back(), "-cu2702");
  EXPECT_EQ(engine_->GetRefCodeThreadInfo("cu2702"), nullptr);
  // The engine's stocks vector owns the series through a unique_ptr, so the list only has to let
  // go of its pointer.
  engine_->GetStockList()->RemoveAll();
}

// A reference loaded inside a session: its answer's newest data (14:59) seeds the thread, not
// its last bar's period end (15:00), so a record of the running minute extends that bar.
TEST_F(ThreadLinkTest, AReferenceTakesTheRecordsOfItsLastBarsRunningInterval) {
  engine_->main.Set("cu2701", 1, 60, 30);
  Load();
  ASSERT_NE(engine_->mainStock, nullptr);
  auto* ref = static_cast<TestStock*>(engine_->NewStock());
  ref->periodKind = 1;
  ref->period = 60;
  CODE_INFO code{};
  ASSERT_TRUE(charttest::MakeCodeInfo("cu2702", code));
  ref->SetProperty(&code);
  auto* bars = new CDataObjectArray;
  DATA_OBJECT bar{};
  bar.open = bar.high = bar.low = bar.close = 70000;
  bar.businessDate = kDay;
  bar.firstKey = legacykit::MergeDateTime(kDay, 1459000000);
  // The bar starts at 14:59 and its period ends at 15:00. These two different keys are what the
  // test is about.
  bar.secondKey = bar.alignKey = legacykit::MergeDateTime(kDay, 1500000000);
  bars->Add(bar);
  ref->CreateRefStockBase(bars);
  engine_->GetStockList()->AddTail(ref);
  // The request slot carries the time of the answer's newest data, 14:59:00. With 15:00:00 as the
  // limit, the record at 14:59:30 would count as old and be dropped.
  engine_->AddRef("cu2702", 1, 60, 1).lastTime = bar.firstKey;
  _PROPERTY_DATA property;
  property.periodKind = 1;
  property.period = 60;
  property.code = &code;
  engine_->AddRefCodeInfo(1, "cu2702", "", &property);
  engine_->SetRefPeriodProperty(ref);
  engine_->SetDataLoadOK();

  Send(*engine_, Record("cu2702", kDay, 145930, 70100));
  ASSERT_TRUE(engine_->PumpNotices([&] { return ref->GetTailStockData()->close == 70100; }));
  EXPECT_EQ(ref->GetStockDynamicList()->GetSize(), 1);
  EXPECT_EQ(ref->GetTailStockData()->high, 70100);
  engine_->RemoveRefCodeInThread("cu2702", 1);
  engine_->GetStockList()->RemoveAll();
}

// Drives the thread object directly: the test itself feeds, packs and pops, so the counts do not
// depend on timing. Key 0 is the main series, 3 and 5 are the references.
TEST_F(ThreadLinkTest, ReferenceEntriesQueueAndPackByTheirOwnKey) {
  CSysChartAutoSiseRcvThread* t = new CSysChartAutoSiseRcvThread;
  _MARKET_TIME mt{};
  t->SetMainCode("cu2701", &mt);
  t->SetMainPeriodProperty(1, 60, 0, 0, 1, 0, '0', DBL_MAX, DBL_MAX, 0);
  t->AddRefCode("rb2701", &mt);
  t->AddRefCode("cu2701", &mt);  // the main code as a reference too
  t->SetRefPeriodProperty("rb2701", 3, 0, 1, 0, 0, 1, 0, '0', DBL_MAX, DBL_MAX, 0);
  t->SetRefPeriodProperty("cu2701", 5, 1, 60, 0, 0, 1, 0, '0', DBL_MAX, DBL_MAX, 0);
  // The list holds the references in the order they were added, each padded to 40 characters, and
  // keeps the main code when it is a reference too.
  EXPECT_EQ(t->GetRefCodeList(), CString((Padded("rb2701") + Padded("cu2701")).c_str()));
  // The limits are separate for each series: 09:00 for the main one, 10:00 for key 3. Key 5 gets
  // none.
  t->MergeMainDataBefore(legacykit::MergeDateTime(kDay, 900000000), kDay, nullptr);
  t->RemoveRefCodeBeforeTimeData(legacykit::MergeDateTime(kDay, 1000000000), "rb2701", 3, kDay);
  // Returns 1 when some series takes the record and 0 when none does, either because it is too old
  // or because its code is unknown.
  auto feed = [&](UPDATECHART_DATA r) {
    UPDATE_DATA_HEADER h{0, 1, &r};
    return t->RcvAutoUpdateData(kUpdateChartSize, reinterpret_cast<BYTE*>(&h));
  };
  EXPECT_EQ(feed(Record("rb2701", kDay, 95959, 3500)), 0);  // before the reference's loaded data
  EXPECT_EQ(feed(Record("rb2701", kDay, 100001, 3500)), 1);
  EXPECT_EQ(feed(Record("rb2701", kDay, 100002, 3500)), 1);  // tick period 1: its own record
  // One record, two takers: it is queued for the main series and for key 5, which the drains below
  // find separately.
  EXPECT_EQ(feed(Record("cu2701", kDay, 100001, 70000)), 1);
  EXPECT_EQ(feed(Record("al2701", kDay, 100001, 20000)), 0);
  // Packs and pops until a pop yields nothing, with a guard of 20 rounds. Popped records belong to
  // the caller, so each is copied and then deleted through its real type, as the array holds plain
  // void pointers.
  auto drain = [&](int key) {
    std::vector<PACKED_UPDATE_DATA> out;
    for (int guard = 0; guard < 20; ++guard) {
      t->PackRcvData();
      CPtrArray popped;
      t->PopPackedRecord(key, &popped);
      if (popped.GetSize() == 0) break;
      out.push_back(*static_cast<PACKED_UPDATE_DATA*>(popped[0]));
      delete static_cast<PACKED_UPDATE_DATA*>(popped[0]);
    }
    return out;
  };
  // Key 3 took 10:00:01 and 10:00:02 as two records, while key 5 and the main series each took the
  // single cu2701 record.
  EXPECT_EQ(drain(3).size(), 2u);
  EXPECT_EQ(drain(5).size(), 1u);
  EXPECT_EQ(drain(0).size(), 1u);
  // Code and key must both match, so the entry survives this call and goes with the next.
  EXPECT_EQ(t->RemoveRefCode("rb2701", 4), 0);  // another key
  EXPECT_EQ(t->RemoveRefCode("rb2701", 3), 1);
  EXPECT_EQ(t->GetRefCodeThreadInfo("rb2701"), nullptr);
  EXPECT_NE(t->GetRefCodeThreadInfo("cu2701"), nullptr);
  t->DestroyThread();
}

// One series of the test engine with bars of its own.
class ApplyTest : public ThreadLinkTest {
 protected:
  // Builds a series from the given bars and makes it the engine's main one, with no request or
  // thread involved. With daily set, the first bar doubles as the daily series, so bars must not
  // be empty then.
  TestStock& Series(int kind, int period, std::vector<DATA_OBJECT> bars, bool daily = false) {
    auto* stock = static_cast<TestStock*>(engine_->NewStock());
    stock->periodKind = kind;
    stock->period = period;
    auto* main = new CDataObjectArray;
    for (const DATA_OBJECT& b : bars) main->Add(b);
    CDataObjectArray* days = daily ? new CDataObjectArray : nullptr;
    if (days) days->Add(bars.front());
    CODE_INFO code{};
    charttest::MakeCodeInfo("cu2701", code);
    stock->CreateStockBase(main, days, &code);
    engine_->mainStock = stock;
    return *stock;
  }
  // A flat bar whose three keys are the same instant. One date serves as both calendar and
  // business date, so it does not suit night-session bars.
  static DATA_OBJECT Bar(uint32_t date, uint32_t hhmmss, double close) {
    DATA_OBJECT b{};
    b.open = b.high = b.low = b.close = close;
    b.businessDate = date;
    b.firstKey = b.secondKey = b.alignKey = legacykit::MergeDateTime(static_cast<LONG>(date), hhmmss * 10000);
    return b;
  }
  // Wraps a record as the thread would hand it over, as a pack of one, so that ApplyTickRecord can
  // be called directly.
  static PACKED_UPDATE_DATA Packed(UPDATECHART_DATA r) {
    PACKED_UPDATE_DATA p{};
    p.data = r;
    p.totalCount = 1;
    return p;
  }
};

// A result of 0 means the record was not applied, 1 that it was merged into the last bar.
TEST_F(ApplyTest, WeekChartsReloadOnANewDaysBasePriceAndTheMarketFilterHoldsTicksBack) {
  struct Case {
    const char* name;
    int downRevision;
    double change;  // the record's base price is 71000 minus it
    int result, reloads;
  } cases[] = {
      {"base price moved: loaded anew", 1, 100, 0, 1},
      {"base price is the last close: merged", 1, 0, 1, 0},
      {"no down revision: merged", 0, 100, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestStock& s = Series(3, 0, {Bar(20261214, 150000, 70000), Bar(20261216, 150000, 71000)});  // Monday, Wednesday
    s.downRevision = c.downRevision;
    // The engine counts reloads over all rows, so each row compares the difference.
    const int reloads = engine_->reloads;
    UPDATECHART_DATA r = Record("cu2701", 20261216, 210100, 71200, 20261217);
    // The first row gives 71200 - (100 + 200) = 70900 as base price, 100 below the last close of
    // 71000, which forces the reload. The second gives 71200 - 200 = 71000, which matches.
    r.change = c.change + 200;  // price 71200
    int index = 0;
    EXPECT_EQ(engine_->ApplyTickRecord(&s, Packed(r), index), c.result);
    EXPECT_EQ(engine_->reloads - reloads, c.reloads);
    // Thursday the 17th falls in the same week as Wednesday the 16th, so a merged record adds no
    // bar; in the reload case nothing is applied at all.
    EXPECT_EQ(s.GetMainStockDataCount(), 2);
  }

  TestStock& s = Series(1, 60, {Bar(kDay, 100000, 70000)});
  // For this market kind the record's bar sequence decides: the record with 1 is held back, the
  // same record with 3 is taken, and the link remembers the 3.
  s.marketKind = 2;
  UPDATECHART_DATA r = Record("cu2701", kDay, 100030, 70010);
  int index = 0;
  EXPECT_EQ(engine_->ApplyTickRecord(&s, Packed(r), index), 0);
  r.barSequence = 3;
  EXPECT_EQ(engine_->ApplyTickRecord(&s, Packed(r), index), 1);
  EXPECT_EQ(engine_->GetThreadLink()->barSequence, 3);
  EXPECT_EQ(index, 1);  // the price changed
}

TEST_F(ApplyTest, AnIntradayChartKeepsItsDailyBarByTheDayRule) {
  TestStock& s = Series(1, 60, {Bar(kDay, 100000, 70000)}, true);
  int index = 0;
  UPDATECHART_DATA up = Record("cu2701", kDay, 100130, 70300);
  // The result 2 stands for a bar added. The ticks at 10:01:30 and 10:02:30 each open a minute
  // after the 10:00 bar, which makes three bars in the end.
  EXPECT_EQ(engine_->ApplyTickRecord(&s, Packed(up), index), 2);
  UPDATECHART_DATA down = Record("cu2701", kDay, 100230, 69800);
  EXPECT_EQ(engine_->ApplyTickRecord(&s, Packed(down), index), 2);
  ASSERT_EQ(s.GetRefDailyData2()->GetSize(), 1);
  const DATA_OBJECT& day = s.GetRefDailyData2()->GetAt(0);
  // The daily bar began flat at 70000. The two ticks widen it to 70300 and 69800, and the later
  // one sets the close.
  EXPECT_EQ(day.high, 70300);
  EXPECT_EQ(day.low, 69800);
  EXPECT_EQ(day.close, 69800);
  EXPECT_EQ(s.GetMainStockDataCount(), 3);
}

TEST_F(ThreadLinkTest, ADayOfDemoTicksMakesOneMinuteBarPerTradingMinute) {
  const hostsim::Quote* quote = charttest::Market().Find("cu2701");
  ASSERT_NE(quote, nullptr);
  std::vector<hostsim::Tick> ticks = charttest::Market().Ticks(*quote);
  // The order matters because records older than the newest data already taken are dropped.
  std::reverse(ticks.begin(), ticks.end());  // oldest first
  ASSERT_GT(ticks.size(), 300u);

  engine_->main.Set("cu2701", 1, 60, 0);
  // The thread is set up and an empty series applied directly, without a request, so every bar
  // below comes from the ticks.
  engine_->SetThreadInit();
  ASSERT_EQ(engine_->MainStockApply(), 1);  // no bars loaded yet
  CStockBase& stock = *engine_->mainStock;
  double high = 0, low = 1e300;
  for (const hostsim::Tick& t : ticks) {
    UPDATECHART_DATA r = Record("cu2701", static_cast<uint32_t>(t.date), static_cast<uint32_t>(t.time), t.price);
    r.volume = static_cast<double>(t.volume);
    r.tickVolume = static_cast<double>(t.tickVolume);
    r.openInterest = static_cast<int32_t>(t.openInterest);
    Send(*engine_, r);
    high = std::max(high, t.price);
    low = std::min(low, t.price);
  }
  // The demo data has one tick per trading minute, so the bar count must reach the tick count, and
  // bar i can be compared with tick i.
  ASSERT_TRUE(engine_->PumpNotices([&] { return stock.GetMainStockDataCount() == static_cast<int>(ticks.size()); }))
      << stock.GetMainStockDataCount();
  const _MARKET_TIME& mt = engine_->main.codeInfo.marketTime;
  for (int i = 0; i < stock.GetMainStockDataCount(); ++i) {
    const DATA_OBJECT& bar = stock.GetStockDynamicList()->GetAt(i);
    // A key is the date followed by ten time digits. The remainder keeps the time, e.g.
    // 1458000000, and dividing by 1000000 leaves 1458.
    const int hhmm = static_cast<int>(bar.firstKey % 10000000000LL / 1000000);
    EXPECT_EQ(hhmm, ticks[static_cast<size_t>(i)].time / 100) << i;
    bool inSession = false;
    for (int k = 0; k < mt.sessionCount; ++k) {
      const int from = mt.sessions[k].start / 100, to = mt.sessions[k].end / 100;
      // A session whose start is not before its end runs across midnight. For one from 2100 to
      // 230, both 2330 and 100 are inside and 1000 is not. The end is exclusive, so no bar may
      // start at the close.
      inSession = inSession || (from < to ? hhmm >= from && hhmm < to : hhmm >= from || hhmm < to);
    }
    EXPECT_TRUE(inSession) << hhmm;
  }
  ASSERT_NE(stock.GetRefDailyData2(), nullptr);
  ASSERT_EQ(stock.GetRefDailyData2()->GetSize(), 1);
  // One daily bar must span the day, so its extremes are those of all ticks fed.
  EXPECT_DOUBLE_EQ(stock.GetRefDailyData2()->GetAt(0).high, high);
  EXPECT_DOUBLE_EQ(stock.GetRefDailyData2()->GetAt(0).low, low);
}

// An hour of live ticks, four a second with the price moving on every one, packed by a
// real-time thread and applied to a loaded series: one bar per period of the sessions, the
// history's last bar left before the live clock, the night session of the next trading day
// across midnight.
class LiveHourTest : public ThreadLinkTest {
 protected:
  struct Stretch {
    // 'to' may be 240000, which converts to 86400 seconds and so includes the last second before
    // midnight.
    uint32_t date, from, to, tradeDay;  // ticks from 'from' up to, not including, 'to'
  };
  // Seconds of day of HHMMSS and back.
  static int Sec(uint32_t hhmmss) { return static_cast<int>(hhmmss / 10000 * 3600 + hhmmss / 100 % 100 * 60 + hhmmss % 100); }
  static uint32_t Hms(int s) { return static_cast<uint32_t>(s / 3600 * 10000 + s / 60 % 60 * 100 + s % 60); }

  // Loads the series, cuts its history after the bar that starts at lastStart and feeds the
  // stretches; the bars made, the ticks fed.
  std::vector<DATA_OBJECT> Run(int period, uint32_t lastStart, const std::vector<Stretch>& stretches, int& fed) {
    engine_->main.Set("cu2701", 1, period, 120);
    Load();
    CStockBase& stock = *engine_->mainStock;
    CDataObjectArray& bars = *stock.GetStockDynamicList();
    const LONGLONG cut = legacykit::MergeDateTime(kDay, lastStart * 10000);
    INT_PTR keep = bars.GetSize();
    while (keep > 0 && bars[keep - 1].firstKey > cut) --keep;
    EXPECT_GT(keep, 0);
    // Drops the later bars to put a gap between the history and the first tick.
    bars.SetSize(keep);
    const INT_PTR loaded = bars.GetSize();
    // A copy, because the array grows while the ticks are applied and a reference into it could
    // dangle.
    const DATA_OBJECT last = bars[loaded - 1];
    EXPECT_EQ(last.firstKey, cut);

    CSysChartAutoSiseRcvThread thread;  // not started: packed here, in turn with the bars
    thread.SetMainCode("cu2701", &engine_->main.codeInfo.marketTime);
    // The thread is seeded from the last bar that was kept, with its volume and close, then its
    // period end as the limit and its start as the running bar.
    thread.SetMainPeriodProperty(1, period, last.volume, 0, 1, last.close, '0', DBL_MAX, DBL_MAX, 0);
    thread.MergeMainDataBefore(last.secondKey, static_cast<LONG>(last.businessDate), nullptr);
    thread.SetBarStartTime(0, last.firstKey);
    double price = last.close;
    double volume = 100000;
    fed = 0;
    for (const Stretch& s : stretches) {
      // Counts quarter seconds of the day: 14:50 to 15:00 runs from 213600 to 216000, which is
      // 2400 ticks.
      for (int at = Sec(s.from) * 4; at < Sec(s.to) * 4; ++at) {
        const uint32_t date = at >= 86400 * 4 ? s.date + 1 : s.date;
        UPDATECHART_DATA r = Record("cu2701", date, Hms(at / 4 % 86400), price, s.tradeDay);
        // The four digits below the second take 0, 2500, 5000 and 7500, so times within a second
        // still rise.
        r.time += static_cast<uint32_t>(at % 4 * 2500);
        r.volume = volume += 1;
        // Two steps up and three down in every five ticks, so no two neighbouring ticks have the
        // same price.
        price += at % 5 < 2 ? 10 : -10;
        UPDATE_DATA_HEADER header{0, 1, &r};
        thread.RcvAutoUpdateData(kUpdateChartSize, reinterpret_cast<BYTE*>(&header));
        ++fed;
        // Emptied after every tick, so each one is applied before the next is fed.
        for (;;) {
          thread.PackRcvData();
          CPtrArray popped;
          thread.PopPackedRecord(0, &popped);
          if (popped.GetSize() == 0) break;
          int index = 0;
          auto* record = static_cast<PACKED_UPDATE_DATA*>(popped[0]);
          EXPECT_GE(engine_->ApplyTickRecord(&stock, *record, index), 1);
          delete record;
          // Applying the record may have opened a bar, so the thread is told the start of the one
          // now last before it packs again.
          thread.SetBarStartTime(0, stock.GetLastStartTime());
        }
      }
    }
    // Only bars after the history are returned. A tick wrongly merged into the history would
    // therefore be missing from the caller's tick total.
    std::vector<DATA_OBJECT> made;
    for (INT_PTR i = loaded; i < bars.GetSize(); ++i) made.push_back(bars[i]);
    return made;
  }
};

TEST_F(LiveHourTest, APeriodsTicksMakeOneBarAfterAnEarlierHistoryAndAcrossMidnight) {
  constexpr uint32_t kNight = kDay + 1;
  // The day session's last ten minutes after a history ending 14:46, then the next trading
  // day's night session.
  const std::vector<Stretch> dayAndNight = {{kDay, 145000, 150000, kDay}, {kDay, 210000, 214500, kNight}};
  // The live clock far ahead of the history, with a break in the ticks.
  const std::vector<Stretch> lateNight = {{kDay, 221000, 223000, kNight}, {kDay, 234000, 240000, kNight}};
  const std::vector<Stretch> midnight = {{kDay, 233000, 240000, kNight}, {kDay + 1, 0, 3000, kNight}};
  struct Case {
    const char* name;
    int period, gapFill;
    uint32_t lastStart;
    const std::vector<Stretch>* ticks;
    // With gaps drawn after 14:46, the flat bars are 14:47, 14:48 and 14:49, followed by 10 bars
    // to 15:00 and 45 from 21:00; the hours between the sessions get none. In the late-night row
    // the pause from 22:30 to 23:40 gives 70 flat bars, but the stretch between the history and
    // 22:10 gives none.
    int bars, flat;       // bars made, of them flat ones drawn in a gap
    uint32_t firstStart;  // the first one's start
  } cases[] = {
      {"1 minute after 14:46", 60, 0, 144600, &dayAndNight, 10 + 45, 0, 145000},
      {"1 minute after 14:46, gaps drawn", 60, 1, 144600, &dayAndNight, 3 + 10 + 45, 3, 144700},
      {"5 minutes after 14:45", 300, 0, 144500, &dayAndNight, 2 + 9, 0, 145000},
      {"5 minutes after 14:45, gaps drawn", 300, 1, 144500, &dayAndNight, 2 + 9, 0, 145000},
      {"1 minute from 22:10", 60, 0, 144600, &lateNight, 20 + 20, 0, 221000},
      {"1 minute from 22:10, gaps drawn", 60, 1, 144600, &lateNight, 20 + 70 + 20, 70, 221000},
      {"5 minutes from 22:10", 300, 0, 144500, &lateNight, 4 + 4, 0, 221000},
      {"1 minute across midnight", 60, 0, 144600, &midnight, 60, 0, 233000},
      {"5 minutes across midnight", 300, 0, 144500, &midnight, 12, 0, 233000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new engine for each row, so that no bars or thread state carry over; the host is shared.
    engine_ = std::make_unique<TestEngine>();
    engine_->SetMasterIF(&host_);
    engine_->gapFill = c.gapFill;
    int fed = 0;
    const std::vector<DATA_OBJECT> made = Run(c.period, c.lastStart, *c.ticks, fed);
    ASSERT_EQ(static_cast<int>(made.size()), c.bars);
    EXPECT_EQ(made.front().firstKey % 10000000000LL / 10000, c.firstStart);
    double ticks = 0;
    int flat = 0;
    for (size_t i = 0; i < made.size(); ++i) {
      const DATA_OBJECT& bar = made[i];
      ticks += bar.ticks;
      // On the period's grid, each later than the one before; a period's ticks in each, or
      // none in a flat bar at the close before.
      const int start = Sec(static_cast<uint32_t>(bar.firstKey % 10000000000LL / 10000));
      EXPECT_EQ(start % c.period, 0) << i;
      if (i > 0) EXPECT_GT(bar.firstKey, made[i - 1].firstKey) << i;
      if (bar.ticks == 0) {
        ++flat;
        EXPECT_TRUE(bar.open == bar.close && bar.high == bar.close && bar.low == bar.close) << i;
      } else {
        // Four ticks a second make 240 in a one-minute bar and 1200 in a five-minute one, so a
        // tick put in a neighbouring bar shows up in both.
        EXPECT_EQ(bar.ticks, c.period * 4) << i;
        EXPECT_LT(bar.low, bar.high) << i;
      }
    }
    EXPECT_EQ(flat, c.flat);
    // The sum over the new bars equals the ticks fed, so none was lost, counted twice or added to
    // the history.
    EXPECT_EQ(ticks, fed);
    engine_.reset();
  }
}

}  // namespace
