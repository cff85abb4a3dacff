/*
 * Checks the simulated market: calendar helpers, quotes, and the daily and minute bars built from
 * them. Each MarketData is made from the demo instruments and one date, and no server or live feed
 * is involved. Expected values are mostly taken from a second path through the same market, such
 * as an option's bars against its future's bars put through the pricing model, or a continuous
 * code's bars against its contract's. Bars come newest first, so row 0 is tied to the quote and
 * the later rows to each other.
 */
#include "market.h"

#include <gtest/gtest.h>

#include <cmath>

#include "greeks/pricing.h"
#include "optionmodel.h"
#include "test_data.h"

namespace hostsim {
namespace {

bool OnTick(double price, double tick) {
  double steps = price / tick;
  return std::fabs(steps - std::round(steps)) < 1e-6;
}

TEST(MarketCalendar, DatesAndBusinessDays) {
  EXPECT_EQ(Weekday(20261215), 2);  // a Tuesday
  EXPECT_EQ(AddDays(20261231, 1), 20270101);
  // 2024 is a leap year, so the day before 1 March is the 29th. The validity checks below use the
  // same rule: 29 February exists in 2024 and not in 2023.
  EXPECT_EQ(AddDays(20240301, -1), 20240229);
  EXPECT_EQ(PreviousBusinessDay(20261214), 20261211);  // Monday -> Friday
  EXPECT_TRUE(IsValidDate(20240229));
  EXPECT_FALSE(IsValidDate(20230229));
  EXPECT_FALSE(IsValidDate(20261301));
}

TEST(MarketData, SameDateGivesTheSameQuotesAnotherDateOthers) {
  const auto& set = testing::DemoInstruments();
  MarketData a(set, 20261215), b(set, 20261215), c(set, 20261216);
  int differ = 0;
  for (const instruments::Instrument& i : set.instruments) {
    const Quote* qa = a.Find(i.code);
    const Quote* qb = b.Find(i.code);
    ASSERT_NE(qa, nullptr) << i.code;
    EXPECT_EQ(qa->last, qb->last) << i.code;
    EXPECT_EQ(qa->volume, qb->volume) << i.code;
    // Adds one per instrument whose last price or volume differs. Some may agree by chance on two
    // dates, so only more than half have to differ.
    differ += qa->last != c.Find(i.code)->last || qa->volume != c.Find(i.code)->volume;
  }
  EXPECT_GT(differ, int(set.instruments.size()) / 2);
  std::vector<Bar> d1 = a.DailyBars(*a.Find("cu2701"), 30), d2 = b.DailyBars(*b.Find("cu2701"), 30);
  ASSERT_EQ(d1.size(), 30u);
  for (size_t i = 0; i < d1.size(); ++i) EXPECT_EQ(d1[i].close, d2[i].close);
}

TEST(MarketData, QuotesAreConsistent) {
  const auto& set = testing::DemoInstruments();
  MarketData m(set, 20261215);
  for (const instruments::Instrument& i : set.instruments) {
    const Quote& q = *m.Find(i.code);
    SCOPED_TRACE(i.code);
    EXPECT_TRUE(OnTick(q.last, i.tick));
    EXPECT_TRUE(OnTick(q.bid[0].price, i.tick));
    EXPECT_LE(q.low, q.last);
    EXPECT_GE(q.high, q.last);
    EXPECT_LE(q.low, q.open);
    EXPECT_GE(q.high, q.open);
    // A limit of zero or less is taken as no limit, here and for the book levels below.
    if (i.upperLimit > 0) {
      EXPECT_LE(q.high, i.upperLimit + 1e-9);
    }
    if (i.lowerLimit > 0) {
      EXPECT_GE(q.low, i.lowerLimit - 1e-9);
    }
    EXPECT_LT(q.bid[0].price, q.ask[0].price);
    // Five levels a side, a tick apart; only a level past a limit is empty.
    for (int k = 0; k < 5; ++k) {
      SCOPED_TRACE(k);
      // The expected ladder is counted from level one: with a tick of 10 and a best bid of 77000,
      // level k = 3 should be 76970.
      const double bid = q.bid[0].price - k * i.tick, ask = q.ask[0].price + k * i.tick;
      // Half a tick of slack keeps rounding from deciding a level that lies on the limit. With a
      // tick of 10 and a lower limit of 76980, the level at 76980 must be filled, as it is not
      // below 76975, while 76970 must be empty. A bid that would fall to zero or below is empty
      // too.
      if (bid < i.tick / 2 || (i.lowerLimit > 0 && bid < i.lowerLimit - i.tick / 2)) {
        EXPECT_EQ(q.bid[k].qty, 0);
      } else {
        EXPECT_NEAR(q.bid[k].price, bid, i.tick / 100);
        EXPECT_GT(q.bid[k].qty, 0);
      }
      if (i.upperLimit > 0 && ask > i.upperLimit + i.tick / 2) {
        EXPECT_EQ(q.ask[k].qty, 0);
      } else {
        EXPECT_NEAR(q.ask[k].price, ask, i.tick / 100);
        EXPECT_GT(q.ask[k].qty, 0);
      }
    }
    EXPECT_GT(q.volume, 0);
    EXPECT_NEAR(q.change, q.last - q.preSettle, i.tick / 2);
  }
  // A continuous code quotes as the contract it stands for.
  for (const instruments::Instrument& i : set.instruments) {
    if (i.kind != instruments::Kind::Link) continue;
    EXPECT_EQ(m.Find(i.code)->last, m.Find(i.underlying)->last) << i.code;
  }
}

// Options are priced on their future's rows of the same day or minute: never under their
// intrinsic value, and a European option near the money gives back its volatility.
TEST(MarketData, OptionRowsArePricedOnTheirFuturesRowsOfTheSameDayOrMinute) {
  const auto& set = testing::DemoInstruments();
  const int date = 20261215;
  MarketData m(set, date);
  CDerivativePricingingLib lib;
  // Two options whose implied volatility is checked, then two on DCE and CZCE, which the European
  // test below leaves out. Calls and puts are both covered in each pair.
  for (const char* code : {"cu2702C77000", "IO2701-P-4200", "m2705-C-2900", "SR705P5500"}) {
    SCOPED_TRACE(code);
    const Quote* o = m.Find(code);
    ASSERT_NE(o, nullptr);
    const Quote* f = m.FutureOf(*o);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->inst->code, o->inst->series);
    const instruments::Instrument& i = *o->inst;
    // The future's previous settlement is the reference for the volatility and for every price
    // below, so on live futures too only the future's price moves.
    const double ref = f->inst->preSettle, vol = optionmodel::Volatility(i, ref);
    const bool call = i.kind == instruments::Kind::Call, european = i.exchange != "DCE" && i.exchange != "CZCE";
    auto price = [&](double future, int day) { return optionmodel::Price(i, ref, future, day); };
    EXPECT_EQ(o->last, price(f->last, date));
    EXPECT_EQ(o->preSettle, price(f->preSettle, date));
    // A put gains when its future falls, so its high comes from the future's low.
    EXPECT_EQ(o->high, price(call ? f->high : f->low, date));
    // Checks the intrinsic value for every row, but recovers the volatility only for a European
    // option near the money. With a strike of 77000, a future at 78000 is checked (log ratio about
    // -0.013) and one at 80000 is skipped (about -0.038).
    auto checkIv = [&](double optionPrice, double future, int day, int* near) {
      EXPECT_GE(optionPrice + 1e-9, std::max(0.0, call ? future - i.strike : i.strike - future));
      if (!european || std::fabs(std::log(i.strike / future)) > 0.03) return;
      DERIVATIVE_PRICING_INPUT_VALUES in;
      in.chMarketKind = '6';
      in.nCallPut = call ? DERIVATIVE_CALL : DERIVATIVE_PUT;
      in.dUnderlyingPrice = future;
      in.dStrikePrice = i.strike;
      in.nRemainDays = greeks::CountDaysToExpiry(i.expireDate, day);
      EXPECT_NEAR(lib.GetIV(optionPrice, &in), vol, 0.5) << day;
      ++*near;
    };
    int near = 0;
    const std::vector<Bar> days = m.DailyBars(*o, 250), futureDays = m.DailyBars(*f, 250);
    ASSERT_EQ(days.size(), futureDays.size());
    // Starts at 1 because row 0 is the day of the quote itself, whose price was compared above.
    for (size_t k = 1; k < days.size(); ++k) {
      ASSERT_EQ(days[k].date, futureDays[k].date);
      EXPECT_EQ(days[k].close, price(futureDays[k].close, days[k].date));
      EXPECT_EQ(days[k - 1].prevClose, days[k].close);
      checkIv(days[k].close, futureDays[k].close, days[k].date, &near);
    }
    // The volatility check skips rows silently, so this makes sure that it ran on more than five.
    if (european) EXPECT_GT(near, 5);
    // Minute bars, on the fixture future and on a live one that has moved.
    Quote live = *f;
    // The last price moves up by twelve ticks, so the high may have to follow to keep the last
    // inside the day's range. The low needs no change.
    live.last = RoundToTick(f->last + 12 * f->inst->tick, f->inst->tick);
    live.high = std::max(live.high, live.last);
    // The cast gives both entries one type; without it the list of a const and a non-const pointer
    // does not compile.
    for (const Quote* future : {f, static_cast<const Quote*>(&live)}) {
      const std::vector<Bar> bars = m.MinuteBars(*o, 1, 1000, future), futureBars = m.MinuteBars(*future, 1, 1000);
      ASSERT_EQ(bars.size(), futureBars.size());
      ASSERT_GT(bars.size(), 100u);
      // The newest bar closes at the option's own last price even when the future passed in has
      // moved, so the comparison with the model starts at row 1.
      EXPECT_EQ(bars[0].close, o->last);
      for (size_t k = 1; k < bars.size(); ++k) {
        ASSERT_EQ(bars[k].time, futureBars[k].time);
        EXPECT_EQ(bars[k].close, price(futureBars[k].close, date));
        EXPECT_GE(bars[k].high, bars[k].low);
      }
    }
  }
}

// A continuous code's daily and minute bars are its contract's, on the fixture quotes and on
// live ones, so a chart of either shows one past and one volatility.
TEST(MarketData, AContinuousCodeHasItsContractsPast) {
  const auto& set = testing::DemoInstruments();
  MarketData m(set, 20261215);
  int links = 0;
  for (const instruments::Instrument& i : set.instruments) {
    if (i.kind != instruments::Kind::Link) continue;
    SCOPED_TRACE(i.code);
    ++links;
    const Quote* link = m.Find(i.code);
    const Quote* contract = m.Find(i.underlying);
    ASSERT_NE(link, nullptr);
    ASSERT_NE(contract, nullptr);
    // Both copies move by the same three ticks, so link and contract still quote alike and their
    // bars must still match.
    Quote liveLink = *link, liveContract = *contract;
    for (Quote* q : {&liveLink, &liveContract}) {
      q->last = RoundToTick(q->last + 3 * i.tick, i.tick);
      q->high = std::max(q->high, q->last);
    }
    const std::pair<const Quote*, const Quote*> pairs[] = {{link, contract}, {&liveLink, &liveContract}};
    auto same = [](const Bar& a, const Bar& b) {
      return a.date == b.date && a.time == b.time && a.open == b.open && a.high == b.high && a.low == b.low &&
             a.close == b.close && a.volume == b.volume;
    };
    // Counts unequal rows plus the difference in length, so a missing row is not overlooked: 60
    // rows against 58 with one mismatch give 3.
    auto differing = [&](const std::vector<Bar>& a, const std::vector<Bar>& b) {
      int n = 0;
      for (size_t k = 0; k < a.size() && k < b.size(); ++k) n += !same(a[k], b[k]);
      return n + int(std::max(a.size(), b.size()) - std::min(a.size(), b.size()));
    };
    for (const auto& [l, c] : pairs) {
      EXPECT_EQ(differing(m.DailyBars(*l, 60), m.DailyBars(*c, 60)), 0) << "daily bars, live " << (l == &liveLink);
      EXPECT_EQ(differing(m.MinuteBars(*l, 1, 100000), m.MinuteBars(*c, 1, 100000)), 0)
          << "minute bars, live " << (l == &liveLink);
    }
  }
  // Guards against a loop that found hardly any continuous codes and so proved nothing.
  EXPECT_GT(links, 10);
}

TEST(MarketData, BarsFollowTheQuoteAndTheSessions) {
  const auto& set = testing::DemoInstruments();
  MarketData m(set, 20261215);
  const Quote& q = *m.Find("cu2701");
  std::vector<Bar> daily = m.DailyBars(q, 250);
  ASSERT_EQ(daily.size(), 250u);
  EXPECT_EQ(daily[0].date, 20261215);
  EXPECT_EQ(daily[0].close, q.last);
  EXPECT_EQ(daily[1].close, daily[0].prevClose);
  for (size_t i = 1; i < daily.size(); ++i) {
    EXPECT_LT(daily[i].date, daily[i - 1].date);
    // Weekday counts from Sunday as 0, so 0 and 6 are the weekend.
    EXPECT_NE(Weekday(daily[i].date), 0);
    EXPECT_NE(Weekday(daily[i].date), 6);
  }
  std::vector<Bar> minutes = m.MinuteBars(q, 1, 100000);  // the whole day, newest first
  ASSERT_FALSE(minutes.empty());
  EXPECT_EQ(minutes.front().close, q.last);
  EXPECT_EQ(minutes.back().date, 20261214);  // the night session opens the day
  EXPECT_EQ(minutes.back().time, 210000);
  long long total = 0;
  for (const Bar& b : minutes) {
    EXPECT_GE(b.low, q.low - 1e-9);
    EXPECT_LE(b.high, q.high + 1e-9);
    total += b.volume;
  }
  std::vector<Bar> fives = m.MinuteBars(q, 5, 100000);
  long long total5 = 0;
  for (const Bar& b : fives) total5 += b.volume;
  // Grouping minutes into fives may neither lose nor repeat volume.
  EXPECT_EQ(total5, total);
  EXPECT_EQ(m.MinuteBars(q, 1, 10).size(), 10u);
}

}  // namespace
}  // namespace hostsim
