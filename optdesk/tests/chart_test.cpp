// The expiration profit-and-loss chart and the chart tab window on the small instrument
// set: payoffs at expiry against hand-computed values, the theoretical curve against
// Black-Scholes computed here, the range and its steps, the sensitivity panes, the
// refresh timer on a manual clock, the status texts, the tab window's pages and archive.
#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include "basekit/window_messages.h"
#include "codetables.h"
#include "miniplot/miniplot.h"
#include "odtest.h"
#include "optdesk/leggrid.h"
#include "optdesk/profitchart.h"
#include "platform/clock.h"

namespace charttest {

using odtest::OptdeskTest;

// Fixture shared by the chart tests: it loads the code tables, opens the main window and holds the
// chart it shows. Legs point at the one underlying record u_, so changing u_.dPrice moves the
// price behind the legs, but the tests expect the chart to follow only at the next add or refresh.
// Curves are read back by price through IndexOf, because inserted strikes shift the point numbers.
class ChartTest : public OptdeskTest {
 protected:
  void SetUp() override {
    OptdeskTest::SetUp();
    // Both extra instruments are copies of entry 3 with only the listed fields replaced, so every
    // other field keeps that entry's value.
    instruments::InstrumentSet set = StandardSet();
    // A second strike and a 13-character code on the index.
    instruments::Instrument high = set.instruments[3];
    high.code = high.name = "cu2702C72000";
    high.strike = 72000;
    instruments::Instrument io = set.instruments[3];
    io.code = io.name = "IO2701-C-4100";
    io.exchange = "CFFEX";
    io.underlying = io.series = "IF2701";
    io.strike = 4100;
    io.file = "CFFEX.csv";
    set.instruments.push_back(high);
    set.instruments.push_back(io);
    // The tables are written to disk first and then loaded. Days patches the loaded records, so it
    // has to come after the load.
    instruments::WriteCodeTables(set, temp_);
    ASSERT_EQ(CCodeTableMan::SetCodeTableOnMemory(), 1) << CCodeTableMan::GetLoadProblems().GetString();
    for (const char* c : {"cu2702C70000", "cu2702P70000", "cu2702C72000", "IO2701-C-4100"}) Days(c, "0030");
    // 60 days against 30 for the other options makes this the later month, with 30 days left when
    // the nearest one expires.
    Days("cu2703C71000", "0060");
    // The answer 3500000 stands for the rate 0.035 that Theory and the sensitivity test pass to
    // BlackScholes; change them together.
    Frame().Answer(WM_TIV_GET_CD_INTEREST, [](WPARAM, LPARAM) -> LRESULT { return 3500000; });
    main_ = new COptionMainWnd;
    main_->SetOptScreenMode(0);
    ASSERT_TRUE(main_->Create(nullptr, "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, CRect(0, 0, 1000, 600), &Host(), 2000));
    main_->InitialScreen(1);
    tab_ = main_->GetChartWnd();
    ASSERT_NE(tab_, nullptr);
    chart_ = dynamic_cast<COptExpirationPnLChart*>(tab_->GetChart());
    ASSERT_NE(chart_, nullptr);
    u_.bReady = 1;
    u_.pReference = u_.pUnderlying = Code("cu2702");
    u_.dPrice = 70000;
    // In percent, and equal to the 20 passed to BlackScholes in the expected values.
    u_.dHistoricalVolatility = 20;
    // Starts each test from a reset condition, so a test sets only the fields it is about.
    Cond() = OPT_PROPERTY{};
  }
  void TearDown() override {
    // TearDown also runs when an assertion stopped SetUp early, so the window may not have been
    // created yet.
    if (main_ != nullptr) {
      // The window goes while the legs and u_ still exist: they are members of the fixture and are
      // destroyed only after TearDown.
      main_->DestroyWindow();
      delete main_;
    }
    OptdeskTest::TearDown();
  }
  // Copies exactly four characters and no terminator, so the text must be four digits, such as
  // "0030".
  static void Days(const char* code, const char* days) { std::memcpy(Code(code)->szDaysLeft, days, 4); }
  OPT_PROPERTY& Cond() { return main_->GetCondition(); }
  // Builds a leg owned by legs_; side 0 buys and 1 sells. Each leg is a separate heap object, so
  // the returned pointer stays valid while the vector grows, until the end of the test.
  OPT_JONGINFO* Leg(const char* code, int side, int qty, double price) {
    auto leg = std::make_unique<OPT_JONGINFO>();
    leg->pCode = Code(code);
    leg->bSide = static_cast<BYTE>(side);
    leg->nQty = qty;
    // The record holds the price multiplied by the code's scale, while the tests write prices in
    // plain units.
    leg->dPrice = price * optdesk::PriceScale(leg->pCode);
    leg->pUnderlying = &u_;
    legs_.push_back(std::move(leg));
    return legs_.back().get();
  }
  // The legs as one batch over the owner's range 60000 to 80000: points every 160.
  void Show(std::vector<OPT_JONGINFO*> legs, double low = 60000, double high = 80000) {
    // The old legs go first and the range is handed over before the batch, so the one drawing that
    // AddLegs causes already uses it.
    chart_->RemoveAllLegs();
    const double range[2] = {low, high};
    chart_->SetSiseData(range, nullptr, 0);
    CPtrArray batch;
    for (OPT_JONGINFO* l : legs) batch.Add(l);
    // A failure here ends only Show; the calling test carries on and fails at its own checks.
    ASSERT_EQ(chart_->AddLegs(&batch), 1);
  }
  // Finds a point by price and not by number, with a small tolerance for prices built up from
  // fractional steps. Returns -1 when no point lies there.
  int IndexOf(double x) const {
    for (int i = 0; i < chart_->GetPointCount(); ++i)
      if (std::abs(chart_->PriceAt(i) - x) < 1e-6) return i;
    return -1;
  }
  double ExpiryAt(double x) const {
    const int i = IndexOf(x);
    // Not fatal, since the method returns a value; the 0 below keeps a missing point from being
    // used as index -1.
    EXPECT_GE(i, 0) << x;
    return i >= 0 ? chart_->GetExpiryProfit()[static_cast<size_t>(i)] : 0;
  }
  static OPT_SISE_DATA Quote(const char* code, double last, double ask, double bid) {
    OPT_SISE_DATA q{};
    // Shorter codes are padded with zeros; a code that fills the whole field is stored without a
    // terminator.
    std::strncpy(q.szCode, code, sizeof q.szCode);
    q.dPrice = last;
    q.dAsk = ask;
    q.dBid = bid;
    return q;
  }
  // A leg's theoretical profit by Black-Scholes at the chart's volatility and rate.
  static double Theory(bool call, double x, double K, int days, double entry, int qty, int sign) {
    // Black-Scholes needs time left. At expiry the caller works out the payoff itself and does not
    // use this 0.
    if (days < 1) return 0;
    // 5 is the contract's units per lot; sign is 1 for a bought leg and -1 for a sold one.
    return (odtest::BlackScholes(call, x, K, days, 0.035, 20).price - entry) * 5 * qty * sign;
  }

  // Only main_ is deleted by the fixture. The tests fetch the chart from tab_ again after
  // switching the page and after the first archive load, and do not reuse chart_ there.
  COptionMainWnd* main_ = nullptr;
  COptionChartWnd* tab_ = nullptr;
  COptExpirationPnLChart* chart_ = nullptr;
  OPT_UNDERLYING_INFO u_;
  std::vector<std::unique_ptr<OPT_JONGINFO>> legs_;
};

TEST_F(ChartTest, EachStrikeIsAPointSoTheKinkIsDrawnWhereItIs) {
  // The automatic range of 70500: from 59925 in steps of 160, so no step lands on 70000.
  u_.dPrice = 70500;
  // (70000 - 59925) / 160 is 62.97 and (72000 - 59925) / 160 is 75.47, so both strikes can be
  // points only if they are inserted between steps.
  Show({Leg("cu2702C70000", 0, 1, 520), Leg("cu2702P70000", 0, 1, 310), Leg("cu2702C72000", 1, 1, 150)}, 59925, 81075);
  ASSERT_EQ(chart_->PriceAt(1) - chart_->PriceAt(0), 160);
  const int n = chart_->GetPointCount();
  // Inserted strikes must keep the prices strictly rising, without duplicates.
  for (int i = 1; i < n; ++i) ASSERT_LT(chart_->PriceAt(i - 1), chart_->PriceAt(i)) << i;
  // The straddle's payoff at its strike: both premiums lost, 830 a unit of 5; the short
  // call's kink at 72000 is a point as well.
  EXPECT_DOUBLE_EQ(ExpiryAt(70000), (-830 + 150) * 5);
  // The long call pays 2000 and the put nothing; less 830 paid and plus 150 received that is 1320,
  // or 6600 for 5 units.
  EXPECT_DOUBLE_EQ(ExpiryAt(72000), (2000 - 830 + 150) * 5);
  const std::vector<double>& expiry = chart_->GetExpiryProfit();
  // Without the inserted strike the nearest step would be 70005, where the result is (5 - 830 +
  // 150) x 5 = -3375 and not the true -3400.
  EXPECT_DOUBLE_EQ(*std::min_element(expiry.begin(), expiry.end()), (-830 + 150) * 5) << "the lowest point drawn is the true one";
  // What the canvas draws holds the point at the strike.
  miniplot::CContent* drawn = chart_->GetChartControl()->GetCanvas()->GetContent("到期盈亏:");
  ASSERT_NE(drawn, nullptr);
  ASSERT_EQ(drawn->GetPointCount(), n);
  // Stays false both when the strike is missing from the drawn points and when its value differs.
  bool atStrike = false;
  for (int i = 0; i < n; ++i)
    if (drawn->GetPoint(i)->m_dX == 70000) atStrike = drawn->GetPoint(i)->m_dY == (-830 + 150) * 5;
  EXPECT_TRUE(atStrike);
  Shot(main_, "expiry-chart-kinks-at-strikes");
  // A strike on a step is not taken twice; one outside the range is not taken.
  Show({Leg("cu2702C70000", 0, 1, 520)}, 60000, 80000);
  // 20000 / 160 gives 125 intervals and 126 points. 70000 lies at step 62.5 and adds one; 72000
  // lies exactly on step 75 and adds none.
  EXPECT_EQ(chart_->GetPointCount(), 127);
  Show({Leg("cu2702C72000", 0, 1, 150)}, 60000, 80000);
  EXPECT_EQ(chart_->GetPointCount(), 126);
  Show({Leg("cu2702C72000", 0, 1, 150)}, 60000, 70000);
  EXPECT_EQ(IndexOf(72000), -1);
}

TEST_F(ChartTest, ExpiryProfitOfTheStrategiesAtChosenPrices) {
  struct Case {
    const char* name;
    std::vector<OPT_JONGINFO*> legs;
    // 70080 is step 63, the first one above the strike, so the calls struck at 70000 are in the
    // money by just 80.
    double at60000, at70080, at80000;
  };
  // Worked at 5 units: the bull call spread at 80000 is (10000 - 520 - 8000 + 150) x 5 = 8150, and
  // the futures with a put at 70080 is (80 - 310) x 5 = -1150.
  const std::vector<Case> cases = {
      {"long call", {Leg("cu2702C70000", 0, 1, 520)}, -2600, -2200, 47400},
      {"short call x2", {Leg("cu2702C70000", 1, 2, 520)}, 5200, 4400, -94800},
      {"long put", {Leg("cu2702P70000", 0, 1, 310)}, 48450, -1550, -1550},
      {"short put", {Leg("cu2702P70000", 1, 1, 310)}, -48450, 1550, 1550},
      {"bull call spread", {Leg("cu2702C70000", 0, 1, 520), Leg("cu2702C72000", 1, 1, 150)}, -1850, -1450, 8150},
      {"long straddle", {Leg("cu2702C70000", 0, 1, 520), Leg("cu2702P70000", 0, 1, 310)}, 45850, -3750, 45850},
      {"futures with a put", {Leg("cu2702", 0, 1, 70000), Leg("cu2702P70000", 0, 1, 310)}, -1550, -1150, 48450},
  };
  for (const Case& c : cases) {
    Show(c.legs);
    // The 126 steps of 160 and the strike 70000, which falls between two of them.
    ASSERT_EQ(chart_->GetPointCount(), 127) << c.name;
    EXPECT_DOUBLE_EQ(chart_->PriceAt(1) - chart_->PriceAt(0), 160) << c.name;
    EXPECT_DOUBLE_EQ(ExpiryAt(60000), c.at60000) << c.name;
    EXPECT_DOUBLE_EQ(ExpiryAt(70080), c.at70080) << c.name;
    EXPECT_DOUBLE_EQ(ExpiryAt(80000), c.at80000) << c.name;
    // The legs' own curves add up to the position.
    const int i = IndexOf(70080);
    double sum = 0;
    // Legs are numbered in the order they were added. The sum equals the position only because
    // these legs share one expiry; a later-month leg enters the position at its theoretical value
    // instead.
    for (size_t l = 0; l < c.legs.size(); ++l) sum += chart_->GetLegValue(0, i, static_cast<int>(l));
    EXPECT_DOUBLE_EQ(sum, c.at70080) << c.name;
  }
}

TEST_F(ChartTest, ExpiryBasePriceFollowsTheConditionAndAThirteenCharacterCodeTakesItsQuote) {
  std::vector<OPT_SISE_DATA> quotes = {Quote("cu2702C70000", 530, 535, 525), Quote("cu2702P70000", 300, 305, 295),
                                       Quote("IO2701-C-4100", 61.2, 61.4, 61.0)};
  CPtrArray list;
  for (OPT_SISE_DATA& q : quotes) list.Add(&q);
  // The quotes arrive before any leg exists and are still used for legs added later. Show passes a
  // null list, which leaves them in place.
  chart_->SetSiseData(nullptr, &list, 0);
  struct Case {
    // 0 measures from the entry price, 1 from the last price, 2 from the ask for a bought leg and
    // the bid for a sold one. For 2 that is -535 x 5 = -2675 and (295 - 10000) x 5 = -48525.
    int expire;
    double at60000;
  };
  // Long call, short put at 60000: (0 - P) x 5 + (P' - 10000) x 5.
  for (const Case& c : {Case{0, -2600 - 48450}, Case{1, -2650 - 48500}, Case{2, -2675 - 48525}}) {
    // Set before Show, because the curves are calculated when the legs are added.
    Cond().Expire = c.expire;
    Show({Leg("cu2702C70000", 0, 1, 520), Leg("cu2702P70000", 1, 1, 310)});
    EXPECT_DOUBLE_EQ(ExpiryAt(60000), c.at60000) << c.expire;
  }
  // The whole code compares, not its first 12 characters.
  chart_->RemoveAllLegs();
  OPT_UNDERLYING_INFO index = u_;
  index.pReference = index.pUnderlying = Code("IF2701");
  OPT_JONGINFO* io = Leg("IO2701-C-4100", 0, 1, 60);
  io->pUnderlying = &index;
  ASSERT_EQ(chart_->AddLeg(io, 60), 1);
  ASSERT_EQ(chart_->GetLegCount(), 1);
  EXPECT_DOUBLE_EQ(chart_->GetItem(0)->dLast, 61.2);
  EXPECT_DOUBLE_EQ(chart_->GetItem(0)->dAsk, 61.4);
  EXPECT_DOUBLE_EQ(chart_->GetItem(0)->dBid, 61.0);
  // Kind 1 and 2 updates match by the trimmed code.
  OPT_SISE_DATA later = Quote("IO2701-C-4100", 62, 62.4, 61.8);
  CPtrArray one;
  one.Add(&later);
  // Kind 1 brings the last price only, so the ask stays at 61.4 until the same record is sent as
  // kind 2.
  chart_->SetSiseData(nullptr, &one, 1);
  EXPECT_DOUBLE_EQ(chart_->GetItem(0)->dLast, 62);
  EXPECT_DOUBLE_EQ(chart_->GetItem(0)->dAsk, 61.4);
  chart_->SetSiseData(nullptr, &one, 2);
  EXPECT_DOUBLE_EQ(chart_->GetItem(0)->dAsk, 62.4);
}

TEST_F(ChartTest, TheoreticalCurveAgainstBlackScholesAndTheLaterMonthAtTheNearestExpiry) {
  // Added to the 30 days left, these give 30, 35 and 0 days; the last one reaches the branch for
  // expiry.
  for (int surDay : {0, 5, -30}) {
    Cond().SurDay = surDay;
    Show({Leg("cu2702C70000", 0, 1, 520), Leg("cu2702P70000", 1, 2, 310)});
    ASSERT_TRUE(chart_->HasOption());
    for (double x : {60000.0, 70080.0, 80000.0}) {
      const int days = 30 + surDay;
      double want;
      if (days < 1)  // at expiry: the payoff against the entry price
        want = (std::max(x - 70000, 0.0) - 520) * 5 + (310 - std::max(70000 - x, 0.0)) * 5 * 2;
      else
        want = Theory(true, x, 70000, days, 520, 1, 1) + Theory(false, x, 70000, days, 310, 2, -1);
      // Looked up by price, since the inserted strike moves the numbers of the points after it.
      EXPECT_NEAR(chart_->GetTheoryProfit()[static_cast<size_t>(IndexOf(x))], want, 1e-6) << surDay << " " << x;
    }
  }
  // Two months: the later call enters the expiry curve at its value 30 days on.
  Cond().SurDay = 0;
  // The nearest expiry is 30 days away and the later one 60, so the second call still has 30 days
  // to run when the first expires.
  Show({Leg("cu2702C70000", 0, 1, 520), Leg("cu2703C71000", 0, 1, 400)});
  EXPECT_EQ(chart_->GetItem(1)->bLaterMonth, 1);
  EXPECT_EQ(chart_->GetItem(1)->nDaysAfterNearest, 30);
  for (double x : {60000.0, 70080.0, 80000.0}) {
    // The first term is the near call's plain payoff; the second values the later call with its
    // remaining 30 days.
    const double want = (std::max(x - 70000, 0.0) - 520) * 5 + Theory(true, x, 71000, 30, 400, 1, 1);
    EXPECT_NEAR(ExpiryAt(x), want, 1e-6) << x;
    EXPECT_DOUBLE_EQ(chart_->GetLegValue(0, IndexOf(x), 1), (std::max(x - 71000, 0.0) - 400) * 5)
        << "the leg's own curve stays at expiry";
  }
  // The text follows the nearest leg, and its 30 days are shown as 29.
  EXPECT_EQ(std::string(chart_->GetDaysText().GetString()), "剩余日数 29日");
}

TEST_F(ChartTest, RangeAndSteps) {
  // Automatic: the underlying +-15 %, widened 7.5 % beyond a strike outside it.
  chart_->RemoveAllLegs();
  // The plain range would be 76500 to 103500. The strike 70000 lies below it, so the low end moves
  // to 70000 - 5250 = 64750 and the high end stays.
  u_.dPrice = 90000;
  ASSERT_EQ(chart_->AddLeg(Leg("cu2702C70000", 0, 1, 520), 520), 1);
  EXPECT_DOUBLE_EQ(chart_->GetLowest(), 70000 - 0.075 * 70000);
  EXPECT_DOUBLE_EQ(chart_->GetHighest(), 90000 * 1.15);
  // The owner's range is used once; then the edits hold the range.
  u_.dPrice = 70000;
  Show({Leg("cu2702C70000", 0, 1, 520)}, 65000, 75000);
  EXPECT_DOUBLE_EQ(chart_->GetLowest(), 65000);
  CString shown;
  chart_->MinEdit().GetWindowTextA(shown);
  EXPECT_EQ(std::string(shown.GetString()), "65,000");
  // The text carries thousands separators, and Refresh must read it back as 66000.
  chart_->MinEdit().SetWindowTextA("66,000");
  chart_->Refresh();
  EXPECT_DOUBLE_EQ(chart_->GetLowest(), 66000);
  // A single leg added brings the automatic range back.
  ASSERT_EQ(chart_->AddLeg(Leg("cu2702P70000", 0, 1, 310), 310), 1);
  EXPECT_DOUBLE_EQ(chart_->GetLowest(), 70000 * 0.85);
  // A tick of 0.2: steps of 2.0 over 100, 8.0 over 1000.
  Code("cu2702")->dPriceTick = 0.2;
  u_.dPrice = 1050;
  struct Case {
    double low, high;
    // The step is the tick times this multiplier: 0.2 x 10 = 2 gives 100 / 2 + 1 = 51 points, and
    // 0.2 x 40 = 8 gives 1000 / 8 + 1 = 126. The strike 70000 is outside both ranges and adds
    // none.
    unsigned m;
    int points;
  };
  for (const Case& c : {Case{1000, 1100, 10, 51}, Case{1000, 2000, 40, 126}}) {
    Show({Leg("cu2702C70000", 0, 1, 520)}, c.low, c.high);
    EXPECT_EQ(chart_->GetStepMultiplier(), c.m) << c.high;
    EXPECT_EQ(chart_->GetPointCount(), c.points) << c.high;
    EXPECT_NEAR(chart_->PriceAt(1) - chart_->PriceAt(0), 0.2 * c.m, 1e-9);
  }
  // Narrower than one tick: no curves, the edits stay usable.
  Show({Leg("cu2702C70000", 0, 1, 520)}, 1000, 1000.1);
  EXPECT_EQ(chart_->GetPointCount(), 0);
  EXPECT_TRUE(chart_->MinEdit().IsWindowEnabled());
  EXPECT_TRUE(chart_->RefreshButton().IsWindowEnabled());
  // A minimum above the maximum is swapped on Enter.
  Code("cu2702")->dPriceTick = 10;
  u_.dPrice = 70000;
  chart_->MinEdit().SetWindowTextA("75,000");
  chart_->MaxEdit().SetWindowTextA("65,000");
  // The key message is built by hand for the inner edit window and given straight to
  // PreTranslateMessage; a true result means the chart consumed the Enter.
  MSG enter{chart_->MinEdit().InnerNum()->GetSafeHwnd(), WM_KEYDOWN, VK_RETURN, 0, 0, {0, 0}};
  EXPECT_TRUE(chart_->PreTranslateMessage(&enter));
  EXPECT_DOUBLE_EQ(chart_->GetLowest(), 65000);
  EXPECT_DOUBLE_EQ(chart_->GetHighest(), 75000);
}

TEST_F(ChartTest, SensitivityPanesAndTheirOrder) {
  // Three bought and one sold leave a net quantity of 2, which the first sensitivity must show at
  // every price.
  Show({Leg("cu2702", 0, 3, 70000), Leg("cu2702", 1, 1, 70000)});
  EXPECT_EQ(chart_->HasOption(), 0) << "no theoretical curve for futures alone";
  const double multiple = CCodeTableMan::GetMultipleByUnderlying(Code("cu2702"));
  // First, inner and last point: futures have no strike to insert, so there are just the 126
  // steps.
  for (int i : {0, 60, 125}) {
    EXPECT_DOUBLE_EQ(chart_->GetSensitivity(i, 0), multiple * 2) << i;
    for (int c = 1; c < 5; ++c) EXPECT_EQ(chart_->GetSensitivity(i, c), 0) << i;
  }
  // An option's greeks at every point, by the quantity and the sell sign.
  Show({Leg("cu2702C70000", 1, 2, 520)});
  const int i = IndexOf(70080);
  const odtest::BsValues bs = odtest::BlackScholes(true, 70080, 70000, 30, 0.035, 20);
  EXPECT_NEAR(chart_->GetSensitivity(i, 0), -2 * bs.delta, 1e-9);
  // Gamma near a price of 70000 is of the order of 1e-4, so it needs a much tighter tolerance than
  // delta.
  EXPECT_NEAR(chart_->GetSensitivity(i, 1), -2 * bs.gamma, 1e-12);
  EXPECT_NEAR(chart_->GetSensitivity(i, 3), -2 * bs.vega, 1e-9);
  // Gamma ticked before Delta: the panes still go profit, Delta, Gamma.
  chart_->PaneCheck(1).SetCheck(1);
  chart_->PaneCheck(0).SetCheck(1);
  // The boxes were set from code, so the drawing is asked for directly to build the panes from
  // them.
  chart_->DrawChart();
  miniplot::CCanvas* canvas = chart_->GetChartControl()->GetCanvas();
  ASSERT_EQ(canvas->GetSubCanvasCount(), 3);
  EXPECT_EQ(canvas->GetContent("到期盈亏:")->GetSubCanvas(), canvas->GetSubCanvas(0));
  EXPECT_EQ(canvas->GetContent("理论盈亏:")->GetSubCanvas(), canvas->GetSubCanvas(0));
  EXPECT_EQ(canvas->GetContent("Delta:")->GetSubCanvas(), canvas->GetSubCanvas(1));
  EXPECT_EQ(canvas->GetContent("Gamma:")->GetSubCanvas(), canvas->GetSubCanvas(2));
  // The last leg removed: empty and disabled.
  chart_->RemoveLeg(legs_.back().get());
  EXPECT_EQ(chart_->GetLegCount(), 0);
  EXPECT_FALSE(chart_->MinEdit().IsWindowEnabled());
  EXPECT_FALSE(chart_->PropertiesButton().IsWindowEnabled());
  CString text;
  chart_->MinEdit().GetWindowTextA(text);
  EXPECT_TRUE(text.IsEmpty());
  EXPECT_EQ(canvas->GetContentCount(), 0);
}

TEST_F(ChartTest, RefreshTimerEveryThirtySecondsAndAManualRefreshRestartsIt) {
  // Created before the leg is added, so that the timer AddLeg starts counts on this clock.
  platform::ManualClock clock;
  // The value 3 gives a period of 30000 ms, checked below from both sides: nothing at 29999, a
  // refresh one millisecond later.
  Cond().Refresh = 3;
  chart_->RemoveAllLegs();
  ASSERT_EQ(chart_->AddLeg(Leg("cu2702C70000", 0, 1, 520), 520), 1);
  ASSERT_NE(chart_->GetTimerId(), 0u);
  u_.dPrice = 72000;  // the next refresh moves the automatic range
  clock.AdvanceMs(29999);
  // Moving the clock is not enough; the timer's message has to be pumped before the chart reacts.
  Pump();
  EXPECT_DOUBLE_EQ(chart_->GetLowest(), 70000 * 0.85);
  clock.AdvanceMs(1);
  Pump();
  EXPECT_DOUBLE_EQ(chart_->GetLowest(), 72000 * 0.85);
  clock.AdvanceMs(20000);
  chart_->Refresh();
  // Changed after the manual refresh, so a new low can come only from the timer.
  u_.dPrice = 74000;
  // 40 seconds after the last timer refresh but only 20 after the manual one, so nothing may
  // happen yet.
  clock.AdvanceMs(20000);
  Pump();
  EXPECT_DOUBLE_EQ(chart_->GetLowest(), 72000 * 0.85) << "the count started again";
  clock.AdvanceMs(10000);
  Pump();
  EXPECT_DOUBLE_EQ(chart_->GetLowest(), 74000 * 0.85);
}

TEST_F(ChartTest, RemainingDaysAndVolatilityTexts) {
  struct Case {
    int change, day, surDay;
    // In hundredths of a percent: 2550 is shown as 25.50%. It counts only when change is 1;
    // otherwise the underlying's historical 20 is shown.
    float per;
    const char* days;
    const char* vol;
  };
  for (const Case& c : {Case{0, 1, 0, 0, "剩余日数 29日", "波动性 20.00%(60H.V)"},
                        Case{0, 4, 5, 0, "剩余日数 29日(调整+5)", "波动性 20.00%(270H.V)"},
                        Case{1, 1, -3, 2550, "剩余日数 29日(调整-3)", "波动性 25.50%(用户定义)"}}) {
    // All four fields are set in each round, so no case inherits a value from the one before.
    Cond().ConChange = c.change;
    Cond().ConDay = c.day;
    Cond().SurDay = c.surDay;
    Cond().ConPer = c.per;
    Show({Leg("cu2702C70000", 0, 1, 520), Leg("cu2702", 0, 1, 70000)});
    EXPECT_EQ(std::string(chart_->GetDaysText().GetString()), c.days) << "futures legs take no part";
    EXPECT_EQ(std::string(chart_->GetVolatilityText().GetString()), c.vol);
  }
}

TEST_F(ChartTest, TabWindowKeepsTheRangeAndPanesAndIgnoresChartCallsOnTheValuationTab) {
  Show({Leg("cu2702C70000", 0, 1, 520)}, 65000, 75000);
  chart_->PaneCheck(3).SetCheck(1);
  // Leaving the expiry page must save its range and ticked panes in the tab window, which is where
  // the next checks read them.
  tab_->SelectTab(1);
  EXPECT_EQ(tab_->GetPageIndex(), 1);
  EXPECT_NE(dynamic_cast<CValuationChartWnd*>(tab_->GetChart()), nullptr);
  EXPECT_DOUBLE_EQ(tab_->GetExpirationState().dLow, 65000);
  EXPECT_EQ(tab_->GetExpirationState().nCheck[3], 1);
  // Ignored while the valuation page is shown.
  OPT_SISE_DATA q = Quote("cu2702C70000", 1, 1, 1);
  CPtrArray list;
  list.Add(&q);
  tab_->AddSiseData(&list, 0);
  // If this lock were remembered, the expiry chart would come back with drawing switched off; the
  // last check of the test rules that out.
  tab_->LockChart(1);
  EXPECT_EQ(tab_->GetNoDrawChart(), 0);
  tab_->SelectTab(0);
  // The page is fetched anew after the switch; the saved state must have been put into it.
  auto* chart = dynamic_cast<COptExpirationPnLChart*>(tab_->GetChart());
  ASSERT_NE(chart, nullptr);
  EXPECT_DOUBLE_EQ(chart->GetLowest(), 65000);
  EXPECT_EQ(chart->PaneCheck(3).GetCheck(), 1);
  EXPECT_EQ(chart->GetDrawEnabled(), 1);
}

TEST_F(ChartTest, ArchivesOfVersionsOneAndTwo) {
  Show({Leg("cu2702C70000", 0, 1, 520)}, 66000, 74000);
  chart_->PaneCheck(0).SetCheck(1);
  chart_->Settings().BkColor = RGB(1, 2, 3);
  CMemFile file;
  {
    // The inner scope matters: the archive writes its buffer out when it is destroyed, so the file
    // length is complete only after it.
    CArchive ar(&file, CArchive::store);
    tab_->Serialize(ar);
  }
  // The tab window's fields, then the chart's 257 bytes.
  EXPECT_EQ(file.GetLength(), 52u + 4 + 257);
  std::vector<BYTE> bytes(static_cast<size_t>(file.GetLength()));
  file.SeekToBegin();
  file.Read(bytes.data(), static_cast<UINT>(bytes.size()));
  EXPECT_EQ(bytes[0], 2);
  double low = 0;
  // Copied out byte by byte, since a double at offset 4 of a byte buffer need not be aligned.
  std::memcpy(&low, &bytes[4], 8);
  EXPECT_DOUBLE_EQ(low, 66000);
  EXPECT_EQ(bytes[56], 2) << "the chart's version";
  EXPECT_TRUE(std::all_of(bytes.end() - 24, bytes.end(), [](BYTE b) { return b == ' '; }));
  // Read back into a fresh page.
  chart_->Settings().BkColor = 0;
  chart_->PaneCheck(0).SetCheck(0);
  file.SeekToBegin();
  {
    CArchive ar(&file, CArchive::load);
    tab_->Serialize(ar);
  }
  auto* chart = dynamic_cast<COptExpirationPnLChart*>(tab_->GetChart());
  ASSERT_NE(chart, nullptr);
  EXPECT_EQ(chart->Settings().BkColor, RGB(1, 2, 3));
  EXPECT_EQ(chart->PaneCheck(0).GetCheck(), 1);
  EXPECT_DOUBLE_EQ(tab_->GetExpirationState().dLow, 66000);
  // Version 1: the page's own data follows at once; the chart's old layout carries the range.
  CMemFile old;
  {
    CArchive ar(&old, CArchive::store);
    // The fixed-width types matter, because the reader expects exactly four bytes for each of
    // these fields.
    ar << int32_t{1} << int32_t{1} << int32_t{0};
    OPT_CHART_SETTING s = chart->Settings();
    s.BkColor = RGB(9, 9, 9);
    ar.Write(&s, sizeof s);
    char blanks[24];
    std::memset(blanks, ' ', sizeof blanks);
    ar.Write(blanks, sizeof blanks);
    // The old layout after the blanks: low and high as doubles, two integers, then one flag for
    // each of the five panes, of which only the last is set.
    ar << 61000.0 << 79000.0 << int32_t{0} << int32_t{1};
    for (int i = 0; i < 5; ++i) ar << int32_t{i == 4 ? 1 : 0};
  }
  old.SeekToBegin();
  {
    CArchive ar(&old, CArchive::load);
    tab_->Serialize(ar);
  }
  EXPECT_EQ(chart->Settings().BkColor, RGB(9, 9, 9));
  EXPECT_DOUBLE_EQ(chart->GetLowest(), 61000);
  EXPECT_EQ(chart->PaneCheck(4).GetCheck(), 1);
}

}  // namespace charttest

namespace charttest {

// The property dialog running a script inside its modal loop.
class CScriptedPropertyDlg : public COptProfitChartPropertyDlg {
 public:
  using Script = std::function<void(CScriptedPropertyDlg&)>;
  // A private message number in the application range, handled by WindowProc below before the base
  // class sees it.
  static constexpr UINT kRun = WM_APP + 41;
  CScriptedPropertyDlg(CWnd* parent, Script script) : COptProfitChartPropertyDlg(0, parent), script_(std::move(script)) {}
  // The page active when the dialog opened, read before the script can change it; -1 if it never
  // opened.
  int openedOn = -1;

 protected:
  BOOL OnInitDialog() override {
    const BOOL result = COptProfitChartPropertyDlg::OnInitDialog();
    openedOn = m_tabCtrl.GetActiveIndex();
    // Posted and not sent, so the script runs only after initialisation has returned and the modal
    // loop is taking messages. The script must end with OK or Cancel, or DoModal would not return.
    PostMessage(kRun, 0, 0);
    return result;
  }
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == kRun) {
      script_(*this);
      return 0;
    }
    return COptProfitChartPropertyDlg::WindowProc(message, wParam, lParam);
  }

 private:
  Script script_;
};

class PropertyDialogTest : public OptdeskTest {};

TEST_F(PropertyDialogTest, PagesEditTheirCopyAndTheDialogReopensOnTheLastPage) {
  OPT_CHART_SETTING start{};
  // An unedited record, kept to prove which entries the dialogs left alone.
  LoadChartSettings(&start, 0);
  // Gamma's colour, style and weight through row 1; the pages pictured.
  CScriptedPropertyDlg edit(&Host(), [](CScriptedPropertyDlg& d) {
    const char* names[] = {"property-background", "property-font", "property-grid", "property-display"};
    d.ShowWindow(SW_SHOW);
    // The loop ends on page 3, the display page, and the second dialog must open there.
    for (int page = 0; page < 4; ++page) {
      d.m_tabCtrl.SetActivePage(page);
      d.UpdateWindow();
      Shot(&d, names[page]);
    }
    optdesk::COPBProfitChartPropDispPage& disp = d.m_dispPage;
    disp.m_list.SetCurSel(2);  // Gamma
    // Selecting from code sends no notification, so the page is told by hand; only then do the
    // controls below apply to Gamma.
    disp.SendMessage(WM_COMMAND, MAKEWPARAM(10077, CBN_SELCHANGE), reinterpret_cast<LPARAM>(disp.m_list.GetSafeHwnd()));
    disp.m_pickers[0].SetColor(RGB(10, 20, 30));
    disp.SendMessage(WM_COMMAND, MAKEWPARAM(1274, 10028), reinterpret_cast<LPARAM>(disp.m_pickers[0].GetSafeHwnd()));
    disp.m_styles[0].SetCurSel(2);
    disp.m_weights[0].SetCurSel(3);
    // One notification from the style box is enough for the page to take both the style and the
    // weight.
    disp.SendMessage(WM_COMMAND, MAKEWPARAM(1264, CBN_SELCHANGE), reinterpret_cast<LPARAM>(disp.m_styles[0].GetSafeHwnd()));
    d.SendMessage(WM_COMMAND, IDOK, 0);
  });
  ASSERT_EQ(edit.DoModal(), IDOK);
  const OPT_CHART_LINE& gamma = edit.m_setting.Line[kOptLineGreeks + 1];
  EXPECT_EQ(gamma.Color, RGB(10, 20, 30));
  EXPECT_EQ(gamma.Style, 2);
  EXPECT_EQ(gamma.Weight, 3);
  EXPECT_EQ(std::memcmp(&edit.m_setting.Line[kOptLineExpire], &start.Line[kOptLineExpire], sizeof(OPT_CHART_LINE)), 0)
      << "the expiry entry keeps its values";
  // Delta, the entry just before Gamma, must not be touched by the edit either.
  EXPECT_EQ(std::memcmp(&edit.m_setting.Line[kOptLineGreeks], &start.Line[kOptLineGreeks], sizeof(OPT_CHART_LINE)), 0);
  // Reopened on the display page; a background change shows in the font page's preview;
  // Cancel keeps the record as it was filled.
  CScriptedPropertyDlg again(&Host(), [](CScriptedPropertyDlg& d) {
    d.m_tabCtrl.SetActivePage(0);
    d.m_bkPage.m_picker.SetColor(RGB(200, 10, 10));
    // Switching to the font page is what carries the new background into its preview.
    d.m_tabCtrl.SetActivePage(1);
    d.SendMessage(WM_COMMAND, IDCANCEL, 0);
  });
  ASSERT_EQ(again.DoModal(), IDCANCEL);
  EXPECT_EQ(again.openedOn, 3);
  EXPECT_EQ(again.m_fontPage.m_preview.GetLastBack(), RGB(200, 10, 10));
  // The picker was changed, but Cancel must not write it into the record. Equality with start also
  // shows that the first dialog's OK changed only its own copy.
  EXPECT_EQ(std::memcmp(&again.m_setting, &start, sizeof start), 0);
}

}  // namespace charttest
