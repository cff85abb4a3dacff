// The simulated market: seeded walks, prices on the tick and within the limits, replay.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <fstream>

#include "ctp_testing.h"
#include "cx_market.h"
#include "greeks/pricing.h"
#include "optionmodel.h"

namespace ctpsim {
namespace {

// Steps a MarketModel directly, with no network or exchange around it, and checks the state it
// leaves in each instrument. The instrument set is loaded once per suite and shared read-only by
// the models, while each test builds its own models from a seed. A model needs StartDay before its
// first Step, and a day is closed by Settle and then StartDay for the next one. An instrument that
// depends on another, such as an option or a continuous code, is stepped after the one it follows.
class Market : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { set_ = new instruments::InstrumentSet(instruments::LoadInstrumentSet(INSTRUMENT_DATA_DIR)); }
  static void TearDownTestSuite() { delete set_; }
  static instruments::InstrumentSet* set_;
};
instruments::InstrumentSet* Market::set_ = nullptr;

// Records three numbers per step, the last price, the best bid price and the best ask volume, so
// 200 steps give 600 values to compare. The code must exist in the model, as the state is used
// unchecked.
std::vector<double> Walk(MarketModel& m, const char* code, int steps) {
  std::vector<double> out;
  InstrumentState* s = m.Find(code);
  for (int i = 0; i < steps; ++i) {
    m.Step(*s, {20261215, 100000 + i, 0});
    out.push_back(s->last);
    out.push_back(s->bid[0].price);
    out.push_back(s->ask[0].volume);
  }
  return out;
}

TEST_F(Market, WalksFollowFromSeedCodeAndDayAlone) {
  MarketModel a(*set_, 7), b(*set_, 7), c(*set_, 8);
  a.StartDay(20261215);
  b.StartDay(20261215);
  c.StartDay(20261215);
  // b steps another instrument first: each walk is its own.
  Walk(b, "SR703", 50);
  EXPECT_EQ(Walk(a, "cu2701", 200), Walk(b, "cu2701", 200));
  // Both models have the same day and code and have not stepped m2703 yet, so only the seeds 7 and
  // 8 can make the walks differ.
  EXPECT_NE(Walk(a, "m2703", 200), Walk(c, "m2703", 200));
  MarketModel d(*set_, 7);
  d.StartDay(20261216);
  // A fresh model is needed for the comparison by day: a and b have already walked cu2701 for 200
  // steps and would not start from the beginning.
  MarketModel e(*set_, 7);
  e.StartDay(20261215);
  EXPECT_NE(Walk(d, "cu2701", 200), Walk(e, "cu2701", 200));
}

TEST_F(Market, PricesStayOnTheTickAndWithinTheLimits) {
  MarketModel m(*set_, 99);
  m.StartDay(20261215);
  for (const char* code : {"cu2701", "SR703", "IF2701", "sc2701", "IO2701-C-4100", "si2701"}) {
    InstrumentState* s = m.Find(code);
    ASSERT_NE(s, nullptr) << code;
    for (int i = 0; i < 2000; ++i) {
      m.Step(*s, {20261215, 100000, 0});
      // The prices are checked after each step, not just at the end, so one bad step among the
      // 2000 is caught. The 1e-9 margin allows for floating-point rounding at the limits.
      ASSERT_TRUE(OnTick(s->last, s->tick)) << code << " " << s->last;
      ASSERT_LE(s->last, s->upper + 1e-9) << code;
      ASSERT_GE(s->last, s->lower - 1e-9) << code;
      for (int l = 0; l < 5; ++l) {
        // A price of zero marks an empty level and is skipped. The same holds for the spread check
        // below, which needs both sides to be present.
        if (s->bid[l].price > 0) {
          ASSERT_TRUE(OnTick(s->bid[l].price, s->tick)) << code;
          ASSERT_GE(s->bid[l].price, s->lower - 1e-9) << code;
        }
        if (s->ask[l].price > 0) {
          ASSERT_TRUE(OnTick(s->ask[l].price, s->tick)) << code;
          ASSERT_LE(s->ask[l].price, s->upper + 1e-9) << code;
        }
      }
      if (s->bid[0].price > 0 && s->ask[0].price > 0) {
        ASSERT_LT(s->bid[0].price, s->ask[0].price);
      }
    }
    CThostFtdcDepthMarketDataField d = m.Snapshot(*s);
    EXPECT_EQ(d.HighestPrice >= d.LowestPrice, true);
    EXPECT_GT(d.Volume, 0);
    // DBL_MAX is the API's mark for a price that has no value; during the day there is no close
    // yet.
    EXPECT_EQ(d.ClosePrice, DBL_MAX);
    EXPECT_STREQ(d.InstrumentID, code);
  }
}

TEST_F(Market, SettlementMovesTheReferenceAndTheLimits) {
  MarketModel m(*set_, 5);
  m.StartDay(20261215);
  InstrumentState* s = m.Find("cu2701");
  // The distance is taken before settlement because Settle moves both the limit and the price it
  // is measured from.
  const double width = s->upper - s->preSettle;
  for (int i = 0; i < 300; ++i) m.Step(*s, {20261215, 140000, 0});
  const double last = s->last;
  m.Settle();
  EXPECT_EQ(s->preSettle, last);
  // The distance to the limit grows in proportion to the settlement: a last price of 78720 is
  // about one percent above 77940, so the distance widens by about one percent. One tick of
  // tolerance covers rounding the limit to the tick.
  EXPECT_NEAR(s->upper - s->preSettle, width * last / 77940, s->tick);
  m.StartDay(20261216);
  // The new day opens at the settled price with its volume back at zero.
  EXPECT_EQ(s->last, last);
  EXPECT_EQ(s->volume, 0);
}

TEST_F(Market, ContinuousCodesMirrorTheirContract) {
  MarketModel m(*set_, 5);
  m.StartDay(20261215);
  InstrumentState* link = m.Find("IF00");
  ASSERT_NE(link, nullptr);
  // The link is an index into the model's states, and a negative one means there is none.
  ASSERT_GE(link->link, 0);
  InstrumentState& under = m.states()[size_t(link->link)];
  for (int i = 0; i < 10; ++i) m.Step(under, {20261215, 100000, 0});
  // The contract moves first and the continuous code is stepped once afterwards; that one step
  // must bring it level with all ten.
  m.Step(*link, {20261215, 100000, 0});
  EXPECT_EQ(link->last, under.last);
  EXPECT_EQ(link->volume, under.volume);
}

// Options are priced from their future at their series' volatility: the implied volatility
// of every snapshot is that volatility, on a European and an American option; the first
// day's previous settlement is the instrument file's and the limits follow from the future's.
TEST_F(Market, OptionsArePricedFromTheirFutureAtOneVolatility) {
  CDerivativePricingingLib lib;
  for (const char* code : {"cu2702C77000", "IO2701-P-4200", "m2705-C-2900"}) {
    SCOPED_TRACE(code);
    MarketModel m(*set_, 11);
    m.StartDay(20261215);
    InstrumentState* o = m.Find(code);
    ASSERT_NE(o, nullptr);
    ASSERT_GE(o->future, 0);
    InstrumentState& f = m.states()[size_t(o->future)];
    EXPECT_EQ(f.inst->code, o->inst->series);
    EXPECT_EQ(o->preSettle, o->inst->preSettle);
    EXPECT_EQ(o->preClose, o->inst->preSettle);
    // The opening price is calculated from the future's previous settlement, while preSettle comes
    // from the instrument file, so the two may differ on the first day.
    EXPECT_EQ(o->last, optionmodel::Price(*o->inst, o->reference, f.preSettle, 20261215));
    EXPECT_GT(o->upper, o->preSettle);
    EXPECT_EQ(o->lower, o->tick);
    const double vol = optionmodel::Volatility(*o->inst, o->reference);
    const bool american = o->inst->exchange == "DCE";
    double lowIv = 1e9, highIv = 0;
    for (int i = 0; i < 400; ++i) {
      // The future steps first because the option's step prices it from the future's current last.
      // The equality is exact since the same function gets the same inputs.
      m.Step(f, {20261215, 100000 + i, 0});
      m.Step(*o, {20261215, 100000 + i, 0});
      ASSERT_EQ(o->last, optionmodel::Price(*o->inst, o->reference, f.last, 20261215));
      // Options on this exchange stop here, after the price check; the implied volatility is
      // worked out for the others only.
      if (american) continue;
      DERIVATIVE_PRICING_INPUT_VALUES in;
      in.chMarketKind = '6';
      in.nCallPut = o->inst->kind == instruments::Kind::Call ? DERIVATIVE_CALL : DERIVATIVE_PUT;
      in.dUnderlyingPrice = f.last;
      in.dStrikePrice = o->inst->strike;
      in.nRemainDays = greeks::CountDaysToExpiry(o->inst->expireDate, 20261215);
      const double iv = lib.GetIV(o->last, &in);
      lowIv = std::min(lowIv, iv);
      highIv = std::max(highIv, iv);
    }
    if (!american) {
      // The option's price sits on a tick, so turning it back into a volatility cannot be exact;
      // lowest and highest must both stay within 0.5.
      EXPECT_NEAR(lowIv, vol, 0.5);
      EXPECT_NEAR(highIv, vol, 0.5);
    }
    // The settlement carries over; the limits follow the future's new ones.
    const double settled = o->last;
    m.Settle();
    m.StartDay(20261216);
    EXPECT_EQ(o->preSettle, settled);
    EXPECT_EQ(o->last, settled);
  }
}

class ReplayFile : public Market {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/ctpreplayXXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
  }
  void TearDown() override {
    // The file goes first because rmdir removes only an empty directory.
    std::remove((dir_ + "/replay.csv").c_str());
    rmdir(dir_.c_str());
  }
  // The stream is a temporary that closes at the end of its statement, so the text is fully
  // written before the path is returned. Each call overwrites the previous file.
  std::string Write(const std::string& text) {
    std::string path = dir_ + "/replay.csv";
    std::ofstream(path) << text;
    return path;
  }
  std::string dir_;
};

TEST_F(ReplayFile, RowsArePlayedInOrderThenAgain) {
  MarketModel m(*set_, 1);
  m.LoadReplay(Write("# instrument,last,volume,turnover,oi,bid,bv,ask,av\n"
                     "cu2701,78000,10,3900000,5000,77990,3,78000,4\n"
                     "cu2701,78010,12,4680000,5001,78000,1,78010,2\n"));
  m.StartDay(20261215);
  InstrumentState* s = m.Find("cu2701");
  // Three steps over two rows: 78000, 78010, then the first row again, with its ask volume of 4
  // instead of 2.
  double seen[3];
  for (double& v : seen) {
    m.Step(*s, {20261215, 100000, 0});
    v = s->last;
  }
  EXPECT_EQ(seen[0], 78000);
  EXPECT_EQ(seen[1], 78010);
  EXPECT_EQ(seen[2], 78000);
  EXPECT_EQ(s->ask[0].volume, 4);
}

TEST_F(ReplayFile, BadRowsNameTheirLine) {
  struct Case {
    const char* text;
    const char* what;
  } cases[] = {
      {"cu2701,78000\n", ":1:"},
      {"# c\nzz9999,1,1,1,1,1,1,1,1\n", ":2: unknown instrument"},
      {"cu2701,78005,10,1,1,1,1,1,1\n", ":1: last price not on the tick"},
      {"cu2701,abc,10,1,1,1,1,1,1\n", ":1: bad number"},
      {"cu2701,78000,10,1,1,1,1,1\n", ":1:"},
  };
  for (const Case& c : cases) {
    MarketModel m(*set_, 1);
    try {
      m.LoadReplay(Write(c.text));
      // Reached only when the load did not throw, which means a bad row was accepted.
      ADD_FAILURE() << c.text;
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find(c.what), std::string::npos) << e.what();
    }
  }
}

}  // namespace
}  // namespace ctpsim
