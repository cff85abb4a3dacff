// Period kinds, daylight-saving dates, exchange-time conversion, session ends and bar starts
// (night sessions across midnight and the demo instruments' own sessions), bar end times and
// the chart's switch between exchange time and one common zone.
#include <memory>

#include "instruments.h"
#include "series_fixture.h"

using namespace seriestest;

namespace {

std::string Dt(LONGLONG v) {
  LONG d = 0;
  ULONG t = 0;
  legacykit::SeparateDateTime(d, t, v);
  char text[32];
  snprintf(text, sizeof text, "%ld %06lu", static_cast<long>(d), static_cast<unsigned long>(t / 10000));
  return text;
}

}  // namespace

TEST(MarketTimeTest, PeriodKinds) {
  struct Case {
    LONG kind, period;
    int result;
    LONG periodAfter;
  } cases[] = {{1, 1, 0, 1}, {2, 10, 5, 10}, {3, 5, 1, 300}, {4, 1, 4, 1}, {5, 1, 3, 1}, {6, 1, 2, 1},
               {7, 2, 6, 2}, {8, 3, 7, 3}, {9, 4, 8, 4}, {0, 7, -1, 7}, {10, 7, -1, 7}};
  for (const Case& c : cases) {
    LONG period = c.period;
    EXPECT_EQ(CMarketTime::ConvertPeriodKind(c.kind, period), c.result) << c.kind;
    EXPECT_EQ(period, c.periodAfter) << c.kind;
  }
}

TEST(MarketTimeTest, DaylightSavingSwitchDates) {
  struct Case {
    LONG date;
    short month, week;
    int weekday;
    LONG result;
  } cases[] = {
      {20260101, 3, 9, 1, 20260329},   // last Sunday of March
      {20260101, 10, 9, 1, 20261025},  // last Sunday of October
      {20261231, 12, 9, 1, 20261227},  // December: back from January of the next year
      {20260101, 3, 2, 1, 20260308},   // second Sunday
      {20260101, 11, 1, 1, 20261101},  // the first day is a Sunday
      {20260101, 3, 5, 1, 20260329},   // March 2026 has five Sundays
      {20260101, 2, 5, 1, 20260222},   // February 2026 has four: the last one
      {20260101, 2, 5, 2, 20260223},   // ... and four Mondays
      {18991231, 3, 9, 1, 0},          // before 1900
      {20260101, 13, 1, 1, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CMarketTime::CalcSMTime(c.date, c.month, c.week, c.weekday), c.result) << c.month << "/" << c.week;
}

TEST(MarketTimeTest, GmtOffsetOnADateFollowsTheLastSundayRule) {
  CODE_INFO code = Code("EU", 2, 1, 100);
  code.marketTime.dstStartMonth = 3;
  code.marketTime.dstStartWeek = 9;
  code.marketTime.dstEndMonth = 10;
  code.marketTime.dstEndWeek = 9;
  LONG year = 0, start = 0, end = 0;
  const std::pair<LONG, LONG> cases[] = {{20260328, 100}, {20260329, 200}, {20260715, 200}, {20261025, 200},
                                         {20261026, 100}, {20270327, 100}, {20270328, 200}, {20261231, 100}};
  for (auto [date, offset] : cases) EXPECT_EQ(CMarketTime::GetDiffGMTTime(date, year, start, end, &code), offset) << date;
  EXPECT_EQ(year, 2026);
  EXPECT_EQ(start, 20260329);
  EXPECT_EQ(end, 20261025);
  CODE_INFO plain = Code("CN", 2, 1, 800);
  EXPECT_EQ(CMarketTime::GetDiffGMTTime(20260715, year, start, end, &plain), 800);
}

TEST(MarketTimeTest, ExchangeTimeAcrossMidnightAndMonthEnds) {
  struct Case {
    LONG offset;
    ULONG date, time;
    int flag;
    ULONG dateAfter, timeAfter;
  } cases[] = {
      {800, 20261216, 930000000u, 1, 20261216, 130000000u},     // 09:30 - 8 h
      {800, 20261216, 300001234u, 1, 20261215, 1900001234u},    // back over midnight, digits kept
      {800, 20260301, 500000000u, 1, 20260228, 2100000000u},    // back over a month end
      {100, 20280301, 30000000u, 1, 20280229, 2330000000u},     // a leap day
      {-500, 20261231, 2000000000u, 1, 20270101, 100000000u},    // a negative offset, over the year end
      {930, 20260131, 2000000000u, 0, 20260201, 530000000u},     // added, with minutes
      {0, 20261216, 930000000u, 1, 20261216, 930000000u},       // nothing for 0
  };
  for (const Case& c : cases) {
    ULONG date = c.date, time = c.time;
    CMarketTime::ConvExchangeTime(c.offset, date, time, c.flag);
    EXPECT_EQ(date, c.dateAfter) << c.offset << " " << c.date << " " << c.time;
    EXPECT_EQ(time, c.timeAfter) << c.offset << " " << c.date << " " << c.time;
  }
}

TEST(MarketTimeTest, NightSessionEndsAndBarStarts) {
  const _MARKET_TIME t = Sessions({{210000, 23000}, {90000, 150000}});
  // Wednesday 23:15 ends on Thursday; 01:00 on Thursday ends the same day.
  EXPECT_EQ(Dt(CMarketTime::GetMarketTime(&t, At(20261216, 231500), 1, 0)), "20261217 023000");
  EXPECT_EQ(Dt(CMarketTime::GetMarketTime(&t, At(20261217, 10000), 1, 0)), "20261217 023000");
  EXPECT_EQ(Dt(CMarketTime::GetMarketTime(&t, At(20261217, 100000), 1, 0)), "20261217 150000");
  EXPECT_EQ(Dt(CMarketTime::GetMarketTime(&t, At(20261217, 40000), 1, 0)), "20261217 040000");  // no session
  // A flag that no session carries finds none.
  EXPECT_EQ(Dt(CMarketTime::GetMarketTime(&t, At(20261216, 231500), 2, 0)), "20261216 231500");

  struct Case {
    LONG date;
    int time, kind, period;
    const char* start;
  } cases[] = {
      {20261217, 10000, 4, 1, "20261216 210000"},    // 1:00 belongs to the previous day's bar
      {20261221, 10000, 4, 1, "20261218 210000"},    // Monday 1:00 to the Friday before
      {20261217, 100000, 4, 1, "20261216 210000"},   // the day session too
      {20261216, 220000, 4, 1, "20261216 210000"},
      {20261216, 231700, 1, 300, "20261216 231500"}, // five-minute bars from the session start
      {20261217, 10200, 1, 300, "20261217 010000"},  // after midnight: counted from 21:00
      {20261217, 91000, 5, 30, "20261217 091000"},
      {20261217, 40000, 1, 300, "20261217 040000"},  // no session: unchanged
  };
  for (const Case& c : cases)
    EXPECT_EQ(Dt(CMarketTime::AdjustMarketTime(&t, At(c.date, c.time), c.kind, c.period, 1, 0)), c.start)
        << c.date << " " << c.time << " kind " << c.kind;
  // Shift minutes open every session earlier.
  EXPECT_EQ(Dt(CMarketTime::AdjustMarketTime(&t, At(20261216, 204700), 1, 300, 1, 15)), "20261216 204500");
  // Without sessions the bar ends on the period's interval.
  const _MARKET_TIME none = Sessions({});
  EXPECT_EQ(Dt(CMarketTime::AdjustMarketTime(&none, At(20261216, 100100), 1, 300, 1, 0)), "20261216 100500");
}

TEST(MarketTimeTest, DemoInstrumentsOwnSessions) {
  const instruments::InstrumentSet set = instruments::LoadInstrumentSet(INSTRUMENT_DATA_DIR);
  const instruments::Instrument* cu = set.Find("cu2702", "SHFE");
  const instruments::Instrument* index = set.Find("IF2701", "CFFEX");
  ASSERT_TRUE(cu && index);
  auto table = [](const instruments::Instrument& in) {
    _MARKET_TIME t = Sessions({});
    for (const instruments::Session& s : in.sessions) {
      _MARKET_SESSION& e = t.sessions[t.sessionCount++];
      e = {Hms(s.start), Hms(s.end), 1};
    }
    return t;
  };
  const _MARKET_TIME night = table(*cu), day = table(*index);
  ASSERT_TRUE(cu->sessions.front().CrossesMidnight());

  EXPECT_EQ(Dt(CMarketTime::GetMarketTime(&night, At(20261216, 231500), 1, 0)), "20261217 010000");
  EXPECT_EQ(Dt(CMarketTime::AdjustMarketTime(&night, At(20261217, 3000), 4, 1, 1, 0)), "20261216 210000");
  EXPECT_EQ(Dt(CMarketTime::AdjustMarketTime(&night, At(20261221, 3000), 4, 1, 1, 0)), "20261218 210000");
  EXPECT_EQ(Dt(CMarketTime::AdjustMarketTime(&night, At(20261217, 103200), 1, 300, 1, 0)), "20261217 103000");

  EXPECT_EQ(Dt(CMarketTime::GetMarketTime(&day, At(20261216, 100000), 1, 0)), "20261216 113000");
  EXPECT_EQ(Dt(CMarketTime::GetMarketTime(&day, At(20261216, 120000), 1, 0)), "20261216 120000");
  EXPECT_EQ(Dt(CMarketTime::AdjustMarketTime(&day, At(20261216, 140000), 4, 1, 1, 0)), "20261216 093000");
  EXPECT_EQ(Dt(CMarketTime::AdjustMarketTime(&day, At(20261216, 130700), 1, 300, 1, 0)), "20261216 130500");
}

TEST(MarketTimeTest, BarEndTimes) {
  const _MARKET_TIME day = Sessions({{93000, 113000}, {130000, 150000}});
  const _MARKET_TIME night = Sessions({{210000, 23000}, {90000, 150000}});
  struct Case {
    const _MARKET_TIME* table;
    int kind, period;
    LONG date, tradingDate;
    int time;
    const char* end;
  } cases[] = {
      {&day, 1, 300, 20261216, 20261216, 145800, "20261216 150000"},     // cut at the session end
      {&day, 1, 300, 20261216, 20261216, 100000, "20261216 100500"},
      {&day, 1, 300, 20261216, 20261216, 112800, "20261216 113000"},
      {&day, 1, 300, 20261216, 20261216, 160000, "20261216 160500"},     // in no session
      {&night, 1, 300, 20261216, 20261217, 235800, "20261217 000300"},   // over midnight inside a session
      {&night, 1, 300, 20261217, 20261217, 22800, "20261217 023000"},    // cut after midnight
      {&night, 5, 30, 20261217, 20261217, 145950, "20261217 150000"},    // seconds
      {&day, 0, 1, 20261216, 20261216, 100012, "20261216 100012"},       // ticks end where they start
      {&day, 4, 1, 20261216, 20261216, 93000, "20261216 150000"},        // a day
      {&night, 4, 1, 20261216, 20261217, 210000, "20261217 150000"},     // a day from the night session
      {&day, 3, 1, 20261214, 20261214, 93000, "20261218 150000"},        // a week, Monday to Friday
      {&day, 2, 1, 20261201, 20261201, 93000, "20261231 150000"},        // a month
      {&day, 2, 1, 20260501, 20260501, 93000, "20260529 150000"},        // ... its last weekday
  };
  for (const Case& c : cases) {
    DATA_OBJECT bar = Bar(c.tradingDate, 0, 1);
    bar.firstKey = At(c.date, c.time);
    EXPECT_EQ(CMarketTime::ConvertBaseTime(&bar, c.kind, c.period, c.table, 1, 0, 0, 0), 1);
    EXPECT_EQ(Dt(bar.secondKey), c.end) << "kind " << c.kind << " " << c.date << " " << c.time;
  }
  // A table in another zone moves the session ends with it: an exchange one hour ahead ends
  // its 15:00 session at 14:00 here.
  DATA_OBJECT bar = Bar(20261216, 0, 1);
  bar.firstKey = At(20261216, 135800);
  CMarketTime::ConvertBaseTime(&bar, 1, 300, &day, 1, 0, 0, 100);
  EXPECT_EQ(Dt(bar.secondKey), "20261216 140000");
}

TEST(MarketTimeTest, CommonZoneWhenASeriesOfAnotherOffsetComesAndBackWhenItGoes) {
  TestHost host;
  auto make = [&](const char* code, int gmt, bool reference) {
    auto* s = new TestStock;
    s->code = Code(code, 2, 1, gmt);
    s->host = &host;
    CDataObjectArray* bars = Bars({Bar(20261216, 100000, 10), Bar(20261216, 100500, 11)});
    if (reference)
      s->CreateRefStockBase(bars);
    else
      s->CreateStockBase(bars, nullptr, nullptr);
    return std::unique_ptr<TestStock>(s);
  };
  auto main = make("rb2705", 800, false);
  host.GetStockList()->AddTail(main.get());
  host.CheckTimeZone(&main->code, 1, nullptr);
  EXPECT_EQ(host.GetComplexTimeZone(), 0);

  auto other = make("NK2703", 900, true);
  host.GetStockList()->AddTail(other.get());
  host.CheckTimeZone(&other->code, 1, nullptr);
  EXPECT_EQ(host.GetComplexTimeZone(), 1);
  EXPECT_EQ(host.GetBaseGMTTime(), 800);  // the main series' zone
  EXPECT_EQ(Dt((*other->GetStockDynamicList())[0].secondKey), "20261216 090000");
  EXPECT_EQ(Dt((*main->GetStockDynamicList())[0].secondKey), "20261216 100000");
  EXPECT_EQ(other->GetBaseGMTTime(), 100);
  EXPECT_EQ(host.redraws, 1);
  ASSERT_FALSE(host.threadZones.empty());
  EXPECT_EQ(host.threadZones.back(), std::make_pair(1, LONG(800)));
  // Adding one more of the common zone keeps it.
  host.CheckTimeZone(&main->code, 1, nullptr);
  EXPECT_EQ(host.GetComplexTimeZone(), 1);

  // Back to exchange time: the other series returns to its own times.
  host.SetComplexTimeZone(0, 0);
  EXPECT_EQ(Dt((*other->GetStockDynamicList())[0].secondKey), "20261216 100000");
  EXPECT_EQ(other->GetBaseGMTTime(), 0);
  host.SetComplexTimeZone(1, kGmtNotSet);
  EXPECT_EQ(Dt((*other->GetStockDynamicList())[0].secondKey), "20261216 090000");

  // It goes: one series left, the chart shows exchange time again.
  host.GetStockList()->RemoveTail();
  host.CheckTimeZone(nullptr, 0, nullptr);
  EXPECT_EQ(host.GetComplexTimeZone(), 0);
  EXPECT_EQ(Dt((*main->GetStockDynamicList())[0].secondKey), "20261216 100000");
}

TEST(MarketTimeTest, ASeriesChangingToTheCommonZonesCodeEndsTheCommonZone) {
  TestHost host;
  TestStock a, b;
  a.code = Code("rb2705", 2, 1, 800);
  b.code = Code("NK2703", 2, 1, 900);
  a.host = b.host = &host;
  a.CreateStockBase(Bars({Bar(20261216, 100000, 10)}), nullptr, nullptr);
  b.CreateRefStockBase(Bars({Bar(20261216, 100000, 10)}));
  host.GetStockList()->AddTail(&a);
  host.GetStockList()->AddTail(&b);
  host.CheckTimeZone(&b.code, 1, nullptr);
  ASSERT_EQ(host.GetComplexTimeZone(), 1);
  // b changes to a code of the main zone: no other series differs, so exchange time returns.
  const CODE_INFO next = Code("rb2710", 2, 1, 800);
  host.CheckTimeZone(&next, 0, &b);
  EXPECT_EQ(host.GetComplexTimeZone(), 0);
  EXPECT_EQ(b.GetUseGMT(), 1);
  // Nothing happens for a code of the series' own offset.
  host.CheckTimeZone(&b.code, 0, &b);
  EXPECT_EQ(host.GetComplexTimeZone(), 0);
}

TEST(MarketTimeTest, ACommonZoneGivenOutrightMovesEverySeries) {
  TestHost host;
  TestStock a, b;
  a.code = Code("rb2705", 2, 1, 800);
  b.code = Code("NK2703", 2, 1, 900);
  a.host = b.host = &host;
  a.CreateStockBase(Bars({Bar(20261216, 100000, 10)}), nullptr, nullptr);
  b.CreateRefStockBase(Bars({Bar(20261216, 100000, 10)}));
  host.GetStockList()->AddTail(&a);
  host.GetStockList()->AddTail(&b);
  host.SetComplexTimeZone(1, 900);
  EXPECT_EQ(Dt((*a.GetStockDynamicList())[0].secondKey), "20261216 110000");
  EXPECT_EQ(Dt((*b.GetStockDynamicList())[0].secondKey), "20261216 100000");
  host.SetComplexTimeZone(1, 800);  // from one common zone to another
  EXPECT_EQ(Dt((*a.GetStockDynamicList())[0].secondKey), "20261216 100000");
  EXPECT_EQ(Dt((*b.GetStockDynamicList())[0].secondKey), "20261216 090000");
  host.SetComplexTimeZone(0, 0);
  EXPECT_EQ(Dt((*a.GetStockDynamicList())[0].secondKey), "20261216 100000");
  EXPECT_EQ(Dt((*b.GetStockDynamicList())[0].secondKey), "20261216 100000");
  host.GetStockList()->RemoveAll();
}

TEST(MarketTimeTest, DaylightSavingMovesEachBarByItsOwnDatesOffset) {
  TestHost host;
  TestStock main, europe;
  main.code = Code("rb2705", 2, 1, 800);
  europe.code = Code("FDAX2703", 2, 1, 100);
  europe.code.marketTime.dstStartMonth = 3;
  europe.code.marketTime.dstStartWeek = 9;
  europe.code.marketTime.dstEndMonth = 10;
  europe.code.marketTime.dstEndWeek = 9;
  main.host = europe.host = &host;
  main.CreateStockBase(Bars({Bar(20261216, 100000, 10)}), nullptr, nullptr);
  europe.CreateRefStockBase(Bars({Bar(20260715, 100000, 10), Bar(20261216, 100000, 10)}));
  host.GetStockList()->AddTail(&main);
  host.GetStockList()->AddTail(&europe);
  host.CheckTimeZone(&europe.code, 1, nullptr);
  ASSERT_EQ(host.GetComplexTimeZone(), 1);
  EXPECT_EQ(Dt((*europe.GetStockDynamicList())[0].secondKey), "20260715 160000");  // summer: 6 h behind
  EXPECT_EQ(Dt((*europe.GetStockDynamicList())[1].secondKey), "20261216 170000");  // winter: 7 h
  host.SetComplexTimeZone(0, 0);
  EXPECT_EQ(Dt((*europe.GetStockDynamicList())[0].secondKey), "20260715 100000");
  EXPECT_EQ(Dt((*europe.GetStockDynamicList())[1].secondKey), "20261216 100000");
  host.GetStockList()->RemoveAll();
}
