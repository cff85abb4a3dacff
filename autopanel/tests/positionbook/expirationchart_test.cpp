// The position book's expiration chart on the small instrument set: steps, strides and
// counts, the automatic ranges, the remaining-days texts, expiry values of the six leg
// types under each exit price, typed ranges, the leg operations, quotes, the active flag,
// the radios and the Y list, two contract months, the strip without legs, the refresh
// timer on a manual clock, and the theoretical curve and sensitivities against values
// computed here and by the pricing library.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "chartfixture.h"
#include "miniplot/miniplot.h"
#include "platform/clock.h"

namespace expirationchart_test {

using autopanel::COPBExpirationPnLChart;
using autopanel::OPB_ITEM;
using autopanel::OPB_SISE_DATA;
using chartfixture::ChartTest;

// Feeds the chart small sets of legs and compares its points, ranges, texts and curves with
// numbers worked out by hand, by BlackScholes or by the pricing library. Legs go in through Show,
// AddItem or SetItems, which make an active chart calculate, and curve values are then mostly
// looked up by price. The chart reads the fixture's property record and underlyings through
// pointers, so a change to them takes effect at the next calculation, not at once. Radios, lists
// and the refresh button are worked through the notifications that the controls would send.
class ExpirationChartTest : public ChartTest {
 protected:
  // Sets both check marks itself, because a sent BN_CLICKED does not move them and the old choice
  // would still be marked.
  void Click(CButton& radio) {
    chart_->ProfitRadio().SetCheck(&radio == &chart_->ProfitRadio() ? 1 : 0);
    chart_->SensitivityRadio().SetCheck(&radio == &chart_->SensitivityRadio() ? 1 : 0);
    chart_->SendMessage(WM_COMMAND, MAKEWPARAM(radio.GetDlgCtrlID(), BN_CLICKED),
                        reinterpret_cast<LPARAM>(radio.GetSafeHwnd()));
  }
  // SetCurSel sends no CBN_SELCHANGE to the parent, so the notification has to follow by hand.
  void Select(CComboBox& list, int i) {
    list.SetCurSel(i);
    chart_->SendMessage(WM_COMMAND, MAKEWPARAM(list.GetDlgCtrlID(), CBN_SELCHANGE),
                        reinterpret_cast<LPARAM>(list.GetSafeHwnd()));
  }
  // The list holds pointers into quotes, so the vector must not grow during the call. Kind 0 is a
  // snapshot, 1 sets current prices and 2 the best bid and ask.
  void Apply(std::vector<OPB_SISE_DATA>& quotes, int kind) {
    CPtrArray list;
    for (OPB_SISE_DATA& q : quotes) list.Add(&q);
    chart_->ApplyQuotes(&list, kind);
  }
  double TheoreticalAt(double x) const {
    const int i = IndexOf(x);
    EXPECT_GE(i, 0) << x;
    return i >= 0 ? chart_->GetTheoreticalSums()[static_cast<size_t>(i)] : 0;
  }
};

// The spacing is stride times tick, and the points are the whole strides in the range plus the
// start. 3000 to 3600 at tick 0.2 is 3000 ticks: a stride of 10 would give 301 points, 20 gives
// 151. 0 to 50000 is 250000 ticks: 640 would give 391 points, 1280 gives 196. Copper's 2000 ticks
// need 16, as 8 would give 251.
TEST_F(ExpirationChartTest, StepsStridesAndCountsNeverPassTwoHundredAndOnePoints) {
  struct Case {
    OPB_ITEM* item;
    double tick;
    const char *start, *end;
    unsigned stride;
    int points;
    double spacing;
  };
  const std::vector<Case> cases = {
      {Item("IF2701", 0, 1, 4000, &index_), 0.2, "3000", "3600", 20, 151, 4.0},
      {Item("IF2701", 0, 1, 4000, &index_), 0.2, "3000", "3002", 10, 2, 2.0},
      {Item("IF2701", 0, 1, 4000, &index_), 0.2, "3000", "3001", 10, 1, 2.0},  // swallowed by the stride
      {Item("IF2701", 0, 1, 4000, &index_), 0.2, "0", "50000", 1280, 196, 256.0},
      {Item("cu2702", 0, 1, 70000), 10, "60000", "80000", 16, 126, 160.0},
      {Item("IF2701", 0, 1, 4000, &index_), 0.01, "3000", "3001", 100, 2, 1.0},
      // Ticks below 0.01 count in their own decimals.
      {Item("IF2701", 0, 1, 4000, &index_), 0.005, "3000", "3001", 1000, 1, 5.0},
      {Item("IF2701", 0, 1, 4000, &index_), 0.005, "3000", "3010", 1000, 3, 5.0},
  };
  for (const Case& c : cases) {
    // The tick is changed in the loaded code table record, so it stays for the following cases of
    // this test; SetUp loads the tables anew for the next one.
    Code(c.item->pCode->szCode[0] == 'c' ? "cu2702" : "IF2701")->dPriceTick = c.tick;
    Show({c.item}, c.start, c.end);
    EXPECT_EQ(chart_->GetStride(), c.stride) << c.start << ".." << c.end << " tick " << c.tick;
    EXPECT_EQ(chart_->GetPointCount(), c.points) << c.start << ".." << c.end << " tick " << c.tick;
    EXPECT_LE(chart_->GetPointCount(), 201);
    // The typed start is a point in its own right, even when the stride is wider than the range.
    EXPECT_DOUBLE_EQ(chart_->XAt(0), std::atof(c.start));
    if (c.points > 1) EXPECT_NEAR(chart_->XAt(1) - chart_->XAt(0), c.spacing, 1e-9);
    EXPECT_NE(chart_->GetTimerId(), 0u);
  }
  // Narrower than one tick: no points and no timer; the strip stays usable.
  Code("IF2701")->dPriceTick = 0.2;
  // A range of 0.1 is less than the tick of 0.2 and gives no point at all, while 3000 to 3001
  // above still gives the start.
  Show({Item("IF2701", 0, 1, 4000, &index_)}, "3000", "3000.1");
  EXPECT_EQ(chart_->GetPointCount(), 0);
  EXPECT_TRUE(chart_->RefreshButton().IsWindowEnabled());
}

TEST_F(ExpirationChartTest, AutomaticRangesOfTheThreeXChoices) {
  struct PriceCase {
    const char* code;
    double start, end;
  };
  // The range is 15 percent either side of the last price, 3400 to 4600 at 4000, widened to 7.5
  // percent either side of an option's strike. Strike 5000 moves the end to 5375, strike 3000 the
  // start to 2775.
  for (const PriceCase& c : {PriceCase{"IF2701", 3400, 4600}, PriceCase{"IO2701-C-5000", 3400, 5375},
                             PriceCase{"IO2701-P-3000", 2775, 4600}}) {
    chart_->ClearItems();
    ASSERT_EQ(chart_->AddItem(Item(c.code, 0, 1, 50, &index_), 50), 1) << c.code;
    EXPECT_DOUBLE_EQ(chart_->GetRangeStart(), c.start) << c.code;
    EXPECT_DOUBLE_EQ(chart_->GetRangeEnd(), c.end) << c.code;
  }
  EXPECT_EQ(Text(chart_->StartBox()), "2,775.0") << "the symbol's price decimals";
  // Volatility: historical, user-defined and the grid's mean implied volatility.
  Click(chart_->SensitivityRadio());
  struct VolCase {
    int change;
    float per;
    int gridAverage;
    double start, end;
  };
  // Half to one and a half times the volatility: 20 gives 10 to 30, and the grid's 3000, in
  // hundredths of a percent, gives 15 to 45. A ConChange of 5 finds no volatility, so both ends
  // are 0.
  for (const VolCase& c : {VolCase{0, 0, 0, 10, 30}, VolCase{1, 2000, 0, 10, 30}, VolCase{2, 0, 3000, 15, 45},
                           VolCase{5, 0, 0, 0, 0}}) {
    property_.ConChange = c.change;
    property_.ConPer = c.per;
    grid_.average = c.gridAverage;
    Select(chart_->XList(), 0);
    Select(chart_->XList(), 1);
    EXPECT_DOUBLE_EQ(chart_->GetRangeStart(), c.start) << c.change;
    EXPECT_DOUBLE_EQ(chart_->GetRangeEnd(), c.end) << c.change;
  }
  // Remaining period: 1 to the largest days + SurDay + 5, shown without decimals.
  property_.ConChange = 0;
  chart_->ClearItems();
  Click(chart_->SensitivityRadio());
  ASSERT_EQ(chart_->AddItem(Item("cu2703C71000", 0, 1, 400), 400), 1);
  Select(chart_->XList(), 2);
  EXPECT_DOUBLE_EQ(chart_->GetRangeStart(), 1);
  // The 60 days of the later contract plus SurDay 0 plus 5.
  EXPECT_DOUBLE_EQ(chart_->GetRangeEnd(), 65);
  EXPECT_EQ(Text(chart_->StartBox()), "1");
  EXPECT_EQ(Text(chart_->EndBox()), "65");
}

TEST_F(ExpirationChartTest, RemainingDaysTexts) {
  struct Case {
    int surDay;
    const char* text;
  };
  // The text takes the nearer leg, with 30 days, and shows one day less. The adjustment is added
  // in brackets with its sign and does not change the 29.
  for (const Case& c : {Case{0, "剩余日数 29日"}, Case{3, "剩余日数 29日(调整+3)"}, Case{-5, "剩余日数 29日(调整-5)"}}) {
    property_.SurDay = c.surDay;
    Show({Item("cu2702C70000", 0, 1, 520), Item("cu2703C71000", 1, 1, 400)}, "60000", "80000");
    EXPECT_EQ(std::string(chart_->GetDaysText().GetString()), c.text);
    CString shown;
    chart_->GetDlgItem(COPBExpirationPnLChart::kDaysId)->GetWindowTextA(shown);
    EXPECT_EQ(std::string(shown.GetString()), c.text);
  }
}

TEST_F(ExpirationChartTest, ExpiryValuesOfTheSixLegTypesAgainstHandComputedPayoffs) {
  struct Case {
    const char* name;
    std::vector<OPB_ITEM*> items;
    double at60000, at70080, at80000;
  };
  // One point of price is worth 5. The long call at 70080 is (80 - 520) * 5 = -2200; the spread at
  // 80000 is (10000 - 520 - 8000 + 150) * 5 = 8150.
  const std::vector<Case> cases = {
      {"long futures", {Item("cu2702", 0, 1, 70000)}, -50000, 400, 50000},
      {"short futures x3", {Item("cu2702", 1, 3, 70000)}, 150000, -1200, -150000},
      {"long call", {Item("cu2702C70000", 0, 1, 520)}, -2600, -2200, 47400},
      {"short call x2", {Item("cu2702C70000", 1, 2, 520)}, 5200, 4400, -94800},
      {"long put", {Item("cu2702P70000", 0, 1, 310)}, 48450, -1550, -1550},
      {"short put", {Item("cu2702P70000", 1, 1, 310)}, -48450, 1550, 1550},
      {"bull call spread", {Item("cu2702C70000", 0, 1, 520), Item("cu2702C72000", 1, 1, 150)}, -1850, -1450, 8150},
  };
  for (const Case& c : cases) {
    Show(c.items, "60000", "80000");
    ASSERT_EQ(chart_->GetPointCount(), 126) << c.name;
    EXPECT_DOUBLE_EQ(ExpiryAt(60000), c.at60000) << c.name;
    // 70080 is used in place of the strike because 70000 falls between two points of the 160 grid.
    EXPECT_DOUBLE_EQ(ExpiryAt(70080), c.at70080) << c.name;
    EXPECT_DOUBLE_EQ(ExpiryAt(80000), c.at80000) << c.name;
    double sum = 0;
    for (size_t l = 0; l < c.items.size(); ++l) sum += chart_->GetLegValue(0, IndexOf(70080), static_cast<int>(l));
    EXPECT_DOUBLE_EQ(sum, c.at70080) << c.name << ": the legs' lines add up";
  }
  // The exit price by Expire: entry, current, the bid of a long and the ask of a short leg
  // as the quotes carry them, and nothing for any other value.
  std::vector<OPB_SISE_DATA> quotes = {Quote("cu2702C70000", 530, 525, 535), Quote("cu2702P70000", 300, 295, 305)};
  // The snapshot comes before the legs: a leg takes its prices from it when it is added.
  Apply(quotes, 0);
  struct ExitCase {
    int expire;
    double at60000;
  };
  // With the call out of the money at 60000, its value is the exit price times -5: 530 gives
  // -2650, the bid 525 gives -2625. The short put loses 10000 less its exit price: 300 gives
  // -48500, the ask 305 gives -48475.
  for (const ExitCase& c : {ExitCase{0, -2600 - 48450}, ExitCase{1, -2650 - 48500}, ExitCase{2, -2625 - 48475},
                            ExitCase{3, 0}}) {
    property_.Expire = c.expire;
    Show({Item("cu2702C70000", 0, 1, 520), Item("cu2702P70000", 1, 1, 310)}, "60000", "80000");
    EXPECT_DOUBLE_EQ(ExpiryAt(60000), c.at60000) << c.expire;
  }
  // Every type's exit under each rule, leg by leg at 60000.
  std::vector<OPB_SISE_DATA> all = {Quote("cu2702", 70100, 70090, 70110), Quote("cu2702C70000", 530, 525, 535),
                                    Quote("cu2702P70000", 300, 295, 305)};
  Apply(all, 0);
  struct TypeCase {
    int expire;
    double legs[6];  // long/short futures, call, put
  };
  // A long leg leaves at the bid and a short one at the ask under rule 2. The long future gives
  // (60000 - 70090) * 5 = -50450, the short one (70110 - 60000) * 5 = 50550.
  for (const TypeCase& c : {TypeCase{1, {-50500, 50500, -2650, 2650, 48500, -48500}},
                            TypeCase{2, {-50450, 50550, -2625, 2675, 48525, -48475}},
                            TypeCase{3, {0, 0, 0, 0, 0, 0}}}) {
    property_.Expire = c.expire;
    Show({Item("cu2702", 0, 1, 70000), Item("cu2702", 1, 1, 70000), Item("cu2702C70000", 0, 1, 520),
          Item("cu2702C70000", 1, 1, 520), Item("cu2702P70000", 0, 1, 310), Item("cu2702P70000", 1, 1, 310)},
         "60000", "80000");
    for (int l = 0; l < 6; ++l) {
      // The legs are listed in type order, so index and type agree: 0 and 1 are futures, 2 and 3
      // calls, 4 and 5 puts, the even one long.
      EXPECT_EQ(chart_->GetLeg(l)->nType, l);
      EXPECT_DOUBLE_EQ(chart_->GetLegValue(0, 0, l), c.legs[l]) << "Expire " << c.expire << " type " << l;
    }
  }
  EXPECT_DOUBLE_EQ(COPBExpirationPnLChart::ExpiryValue(9, 100, 90, 5, 1, 5), 0) << "no type, no value";
}

TEST_F(ExpirationChartTest, ATypedRangeIsReadWithoutCommasAndAReversedOneIsSwapped) {
  Show({Item("IF2701", 0, 1, 4000, &index_)}, "5,000.0", "4,000.0");
  EXPECT_DOUBLE_EQ(chart_->GetRangeStart(), 4000);
  EXPECT_DOUBLE_EQ(chart_->GetRangeEnd(), 5000);
  EXPECT_EQ(Text(chart_->StartBox()), "5,000.0") << "the boxes keep the typed text";
  EXPECT_EQ(chart_->GetTypedRange(), 1);
  // A leg added later keeps the typed range; removing every leg forgets it.
  ASSERT_EQ(chart_->AddItem(Item("IO2701-C-4100", 0, 1, 60, &index_), 60), 1);
  // The automatic range would start at 3400, 15 percent below 4000, so 4000 shows that the typed
  // one was kept.
  EXPECT_DOUBLE_EQ(chart_->GetRangeStart(), 4000);
  chart_->ClearItems();
  EXPECT_EQ(chart_->GetTypedRange(), 0);
}

TEST_F(ExpirationChartTest, AddingTakingAndRemovingLegs) {
  OPB_ITEM* call = Item("cu2702C70000", 0, 1, 520);
  ASSERT_EQ(chart_->AddItem(call, 520), 1);
  EXPECT_EQ(chart_->GetUnderlying(), &copper_);
  EXPECT_EQ(chart_->GetLeg(0)->nType, 2);
  const int calculations = chart_->GetCalculations();
  // The second call brings another price; neither the entry nor the number of calculations may
  // move.
  EXPECT_EQ(chart_->AddItem(call, 500), 0) << "already a leg";
  EXPECT_EQ(chart_->GetLegCount(), 1);
  EXPECT_DOUBLE_EQ(chart_->GetLeg(0)->dEntry, 520);
  EXPECT_EQ(chart_->GetCalculations(), calculations);
  // A kind the chart does not value is not admitted and changes nothing.
  OPB_ITEM* other = Item("cu2702P70000", 1, 1, 310);
  // The record belongs to the shared code table, so its kind is put back after each trial; later
  // calls for the same code would otherwise see the changed one.
  const char kind = other->pCode->cInstKind;
  other->pCode->cInstKind = '5';
  EXPECT_EQ(chart_->AddItem(other, 310), 0);
  other->pCode->cInstKind = kind;
  EXPECT_EQ(chart_->GetLegCount(), 1);
  // A kind '7' symbol is valued as an option.
  other->pCode->cInstKind = '7';
  EXPECT_EQ(chart_->AddItem(other, 310), 1);
  EXPECT_EQ(chart_->GetLeg(1)->nType, 5);
  other->pCode->cInstKind = kind;
  // Modified: new entry price and type, the range kept.
  TypeRange("60000", "80000");
  // The type follows the direction held in the item at the time of ModifyItem: a long call, 2,
  // becomes a short call, 3.
  call->bDirection = 1;
  EXPECT_EQ(chart_->ModifyItem(call, 600), 1);
  EXPECT_EQ(chart_->GetLeg(0)->nType, 3);
  EXPECT_DOUBLE_EQ(chart_->GetLeg(0)->dEntry, 600);
  EXPECT_DOUBLE_EQ(chart_->GetRangeStart(), 60000);
  EXPECT_EQ(chart_->ModifyItem(Item("cu2702", 0, 1, 1), 1), 0);
  EXPECT_EQ(chart_->RemoveItem(Item("cu2702", 0, 1, 1)), 0);
  // An item of another underlying empties the chart and is refused.
  EXPECT_EQ(chart_->AddItem(Item("IF2701", 0, 1, 4000, &index_), 4000), 0);
  EXPECT_EQ(chart_->GetLegCount(), 0);
  EXPECT_EQ(chart_->GetUnderlying(), nullptr);
  // The last leg removed: no underlying, nothing drawn.
  ASSERT_EQ(chart_->AddItem(call, 520), 1);
  EXPECT_EQ(chart_->RemoveItem(call), 1);
  EXPECT_EQ(chart_->GetUnderlying(), nullptr);
  EXPECT_EQ(chart_->GetPointCount(), 0);
}

TEST_F(ExpirationChartTest, SetItemsTakesOneUnderlyingOnly) {
  OPB_ITEM* call = Item("cu2702C70000", 0, 1, 520);
  ASSERT_EQ(chart_->AddItem(call, 520), 1);
  CPtrArray mixed;
  mixed.Add(Item("cu2702P70000", 0, 1, 310));
  mixed.Add(Item("IF2701", 0, 1, 4000, &index_));
  // A mixed list is refused as a whole: its copper put is not taken either. The old leg stays
  // while the underlying is reset to null.
  EXPECT_EQ(chart_->SetItems(&mixed), 0);
  EXPECT_EQ(chart_->GetLegCount(), 1) << "the legs stay";
  EXPECT_EQ(chart_->GetUnderlying(), nullptr);
  // An underlying that names no instrument.
  chart_->ClearItems();
  autopanel::OPB_UNDERLYING none = copper_;
  none.pCode = nullptr;
  CPtrArray nameless;
  nameless.Add(Item("cu2702", 0, 1, 70000, &none));
  EXPECT_EQ(chart_->SetItems(&nameless), 0);
  EXPECT_EQ(chart_->GetLegCount(), 0);
  // One list, one calculation; the same list again adds nothing.
  chart_->ClearItems();
  CPtrArray list;
  list.Add(Item("cu2702C70000", 0, 1, 520));
  list.Add(Item("cu2702P70000", 0, 2, 310));
  const int before = chart_->GetCalculations();
  EXPECT_EQ(chart_->SetItems(&list), 1);
  EXPECT_EQ(chart_->GetLegCount(), 2);
  EXPECT_EQ(chart_->GetCalculations(), before + 1);
  EXPECT_DOUBLE_EQ(chart_->GetLeg(1)->dEntry, 310) << "the average price";
  // Items that are already legs count as success but cause no new calculation.
  EXPECT_EQ(chart_->SetItems(&list), 1);
  EXPECT_EQ(chart_->GetCalculations(), before + 1);
}

TEST_F(ExpirationChartTest, SetActiveHoldsCalculationsBack) {
  chart_->SetActive(0);
  const int before = chart_->GetCalculations();
  // Legs are accepted while the chart is inactive; the calculation they call for is made up once
  // on SetActive(1).
  for (const char* code : {"cu2702C70000", "cu2702P70000", "cu2702"}) ASSERT_EQ(chart_->AddItem(Item(code, 0, 1, 1), 1), 1);
  EXPECT_EQ(chart_->GetCalculations(), before);
  EXPECT_EQ(chart_->GetPointCount(), 0);
  chart_->SetActive(1);
  EXPECT_EQ(chart_->GetCalculations(), before + 1);
  EXPECT_GT(chart_->GetPointCount(), 0);
}

TEST_F(ExpirationChartTest, CheckUnderlyingKeepsTheNoDrawFlag) {
  ASSERT_EQ(chart_->AddItem(Item("cu2702C70000", 0, 1, 520), 520), 1);
  OPB_ITEM* index = Item("IO2701-C-4100", 0, 1, 60, &index_);
  chart_->CheckUnderlying(index, 0);
  EXPECT_EQ(chart_->GetNoDrawFlag(), 0);
  EXPECT_EQ(chart_->GetLegCount(), 1) << "flag 0 and another underlying: nothing changes";
  // With flag 1 a different underlying sets the no-draw flag and clears the legs; the same
  // underlying, as in a later call below, takes the flag back.
  chart_->CheckUnderlying(index, 1);
  EXPECT_EQ(chart_->GetNoDrawFlag(), 1);
  EXPECT_EQ(chart_->GetLegCount(), 0);
  ASSERT_EQ(chart_->AddItem(Item("cu2702C70000", 0, 1, 520), 520), 1);
  // The copper leg added just before did not reset the flag either, so it is still 1 here.
  chart_->CheckUnderlying(Item("cu2702P70000", 0, 1, 1), 7);
  EXPECT_EQ(chart_->GetNoDrawFlag(), 1) << "any other flag changes nothing";
  chart_->CheckUnderlying(Item("cu2702P70000", 0, 1, 1), 1);
  EXPECT_EQ(chart_->GetNoDrawFlag(), 0);
  chart_->ClearItems();
  chart_->CheckUnderlying(index, 1);
  EXPECT_EQ(chart_->GetNoDrawFlag(), 0) << "without an underlying";
}

TEST_F(ExpirationChartTest, QuotesPriceLegsByTheirWholeCode) {
  // Snapshot: stored in reverse; of two records for one code the first wins.
  std::vector<OPB_SISE_DATA> snapshot = {Quote("IO2701-C-4100", 61.2, 61.0, 61.4), Quote("cu2702C70000", 530, 525, 535),
                                         Quote("IO2701-C-4100", 99, 98, 100)};
  Apply(snapshot, 0);
  ASSERT_EQ(chart_->GetSnapshotCount(), 3);
  EXPECT_DOUBLE_EQ(chart_->GetSnapshot(0)->dPrice, 99);
  ASSERT_EQ(chart_->AddItem(Item("IO2701-C-4100", 0, 1, 60, &index_), 60), 1);
  EXPECT_DOUBLE_EQ(chart_->GetLeg(0)->dPrice, 99) << "a 13-character code takes its snapshot, the stored first";
  EXPECT_DOUBLE_EQ(chart_->GetLeg(0)->dBid, 98);
  EXPECT_DOUBLE_EQ(chart_->GetLeg(0)->dAsk, 100);
  // Kind 1 sets current prices only, kind 2 the best quotes only.
  std::vector<OPB_SISE_DATA> live = {Quote("IO2701-C-4100", 62, 1, 2)};
  Apply(live, 1);
  EXPECT_DOUBLE_EQ(chart_->GetLeg(0)->dPrice, 62);
  EXPECT_DOUBLE_EQ(chart_->GetLeg(0)->dBid, 98);
  std::vector<OPB_SISE_DATA> book = {Quote("IO2701-C-4100", 5, 61.8, 62.2)};
  Apply(book, 2);
  EXPECT_DOUBLE_EQ(chart_->GetLeg(0)->dPrice, 62);
  EXPECT_DOUBLE_EQ(chart_->GetLeg(0)->dBid, 61.8);
  EXPECT_DOUBLE_EQ(chart_->GetLeg(0)->dAsk, 62.2);
  // Would match on a comparison by prefix, as the first 11 characters are the same; the blank
  // padding makes the codes differ.
  std::vector<OPB_SISE_DATA> prefix = {Quote("IO2701-C-41", 1, 1, 1)};
  Apply(prefix, 1);
  EXPECT_DOUBLE_EQ(chart_->GetLeg(0)->dPrice, 62) << "a shorter code is another symbol";
  // An empty snapshot leaves the list empty.
  std::vector<OPB_SISE_DATA> empty;
  Apply(empty, 0);
  EXPECT_EQ(chart_->GetSnapshotCount(), 0);
  // A null list is accepted and leaves an empty snapshot, as a list without entries does.
  chart_->ApplyQuotes(nullptr, 0);
  EXPECT_EQ(chart_->GetSnapshotCount(), 0);
}

TEST_F(ExpirationChartTest, RadiosAndTheYList) {
  Show({Item("cu2702C70000", 0, 1, 520)}, "60000", "80000");
  // Profit and loss heads the list and is followed by the five sensitivities; in sensitivity mode
  // that first entry is taken out, so the positions shift by one.
  ASSERT_EQ(chart_->YList().GetCount(), 6);
  EXPECT_EQ(Item(chart_->YList(), 0), "盈亏");
  EXPECT_EQ(Item(chart_->YList(), 5), "Rho");
  EXPECT_FALSE(chart_->XList().IsWindowEnabled()) << "profit and loss: the lists are off";
  Click(chart_->SensitivityRadio());
  ASSERT_EQ(chart_->YList().GetCount(), 5);
  EXPECT_EQ(Item(chart_->YList(), 0), "Delta");
  EXPECT_EQ(chart_->YList().GetCurSel(), 0);
  EXPECT_TRUE(chart_->XList().IsWindowEnabled());
  // List 0 belongs to profit and loss and list 1 to the sensitivities; the one not shown is empty.
  EXPECT_EQ(chart_->GetListSize(0), 0u);
  EXPECT_EQ(chart_->GetListSize(1), static_cast<size_t>(chart_->GetPointCount()));
  miniplot::CCanvas* canvas = chart_->GetChartControl()->GetCanvas();
  EXPECT_NE(canvas->GetContent("Delta:"), nullptr);
  Select(chart_->YList(), 3);  // Vega
  EXPECT_NE(canvas->GetContent("Vega:"), nullptr);
  // Sensitivity over the volatility, then back: "盈亏" on top and X back to the price.
  Select(chart_->XList(), 1);
  EXPECT_EQ(chart_->GetXChoice(), 1);
  Click(chart_->ProfitRadio());
  ASSERT_EQ(chart_->YList().GetCount(), 6);
  EXPECT_EQ(Item(chart_->YList(), 0), "盈亏");
  EXPECT_EQ(chart_->YList().GetCurSel(), 0);
  EXPECT_EQ(chart_->XList().GetCurSel(), 0);
  // 70000 * 0.85 = 59500, so the typed 60000 to 80000 no longer applies.
  EXPECT_DOUBLE_EQ(chart_->GetRangeStart(), 59500) << "the automatic range again";
  EXPECT_NE(canvas->GetContent("到期盈亏:"), nullptr);
  EXPECT_NE(canvas->GetContent("理论盈亏:"), nullptr);
  Click(chart_->ProfitRadio());
  EXPECT_EQ(chart_->YList().GetCount(), 6) << "inserted once";
}

TEST_F(ExpirationChartTest, TwoContractMonths) {
  Show({Item("cu2702C70000", 0, 1, 520), Item("cu2703C71000", 0, 1, 400)}, "60000", "80000");
  // The flag marks the legs of the nearer month when there are two; with a single month, below, it
  // stays 0.
  EXPECT_EQ(chart_->GetLeg(0)->bEarliestMonth, 1);
  EXPECT_EQ(chart_->GetLeg(1)->bEarliestMonth, 0);
  EXPECT_EQ(chart_->GetLeg(0)->nRemainDays, 30);
  EXPECT_EQ(chart_->GetLeg(1)->nRemainDays, 60);
  for (double x : {60000.0, 70080.0, 80000.0}) {
    const double earlier = (chartfixture::BlackScholes(true, x, 70000, 30, 0.035, 20).price - 520) * 5;
    const double later = (std::max(x - 71000, 0.0) - 400) * 5;
    EXPECT_NEAR(ExpiryAt(x), earlier + later, 1e-6) << x;
    // The leg's own line keeps its payoff, even though the sum takes this leg at its model price
    // with 30 days left.
    EXPECT_DOUBLE_EQ(chart_->GetLegValue(0, IndexOf(x), 0), (std::max(x - 70000, 0.0) - 520) * 5);
  }
  // One month: every leg at expiry.
  Show({Item("cu2702C70000", 0, 1, 520), Item("cu2702P70000", 0, 1, 310)}, "60000", "80000");
  EXPECT_EQ(chart_->GetLeg(0)->bEarliestMonth, 0);
  EXPECT_DOUBLE_EQ(ExpiryAt(70080), -2200 - 1550);
}

TEST_F(ExpirationChartTest, TheStripWithoutLegs) {
  meal_.dLastPrice = 800;
  ASSERT_EQ(chart_->AddItem(Item("m2705", 0, 1, 800, &meal_), 800), 1);
  EXPECT_TRUE(chart_->ProfitRadio().IsWindowEnabled());
  // 800 * 0.85 = 680, which lies on the low side of the 1000 that decides whether the boxes keep
  // the range.
  EXPECT_EQ(Text(chart_->StartBox()), "680");
  chart_->ClearItems();
  for (CWnd* w : std::initializer_list<CWnd*>{&chart_->ProfitRadio(), &chart_->SensitivityRadio(), &chart_->XList(),
                                              &chart_->YList(), &chart_->StartBox(), &chart_->EndBox(),
                                              &chart_->PropertiesButton(), &chart_->RefreshButton()})
    EXPECT_FALSE(w->IsWindowEnabled()) << w->GetDlgCtrlID();
  EXPECT_EQ(Text(chart_->StartBox()), "") << "a range below 1000 in profit-and-loss mode is not shown";
  EXPECT_EQ(chart_->GetAutoRange(), 1);
  EXPECT_EQ(chart_->GetChartControl()->GetCanvas()->GetContentCount(), 0);
  // Above 1000 the last range stays in the boxes.
  ASSERT_EQ(chart_->AddItem(Item("cu2702", 0, 1, 70000), 70000), 1);
  chart_->ClearItems();
  EXPECT_EQ(Text(chart_->StartBox()), "59,500");
}

TEST_F(ExpirationChartTest, RefreshEveryThirtySecondsStartedAgainByEachCalculation) {
  platform::ManualClock clock;
  ASSERT_EQ(chart_->AddItem(Item("cu2702C70000", 0, 1, 520), 520), 1);
  ASSERT_EQ(chart_->GetTimerId(), static_cast<UINT_PTR>(COPBExpirationPnLChart::kRefreshTimer));
  EXPECT_DOUBLE_EQ(chart_->GetRangeStart(), 59500);
  copper_.dLastPrice = 72000;  // the next recalculation moves the automatic range
  clock.AdvanceMs(29999);
  Pump();
  EXPECT_DOUBLE_EQ(chart_->GetRangeStart(), 59500);
  clock.AdvanceMs(1);
  Pump();
  EXPECT_DOUBLE_EQ(chart_->GetRangeStart(), 72000 * 0.85);
  clock.AdvanceMs(20000);
  chart_->SendMessage(WM_COMMAND, MAKEWPARAM(COPBExpirationPnLChart::kRefreshId, BN_CLICKED),
                      reinterpret_cast<LPARAM>(chart_->RefreshButton().GetSafeHwnd()));
  // Changed after the refresh, so a new range start can only come from a timer call.
  copper_.dLastPrice = 74000;
  clock.AdvanceMs(20000);
  Pump();
  // 40 seconds have passed since the timer last fired but 20 since the refresh; the next 10
  // complete the 30.
  EXPECT_DOUBLE_EQ(chart_->GetRangeStart(), 72000 * 0.85) << "the refresh started the count again";
  clock.AdvanceMs(10000);
  Pump();
  EXPECT_DOUBLE_EQ(chart_->GetRangeStart(), 74000 * 0.85);
  // Without points no timer runs.
  chart_->ClearItems();
  EXPECT_EQ(chart_->GetPointCount(), 0);
  const int calculations = chart_->GetCalculations();
  clock.AdvanceMs(60000);
  Pump();
  EXPECT_EQ(chart_->GetCalculations(), calculations);
}

TEST_F(ExpirationChartTest, TheoreticalCurveAgainstClosedFormAndTheLibrarysTree) {
  // The main frame's answer of 3500000 appears here as 3500 and in the expected prices as a rate
  // of 0.035.
  EXPECT_DOUBLE_EQ(chart_->GetRateBase(), 3500);
  // A CFFEX leg (European) against Black-Scholes computed here; the user volatility is in
  // hundredths of a percent.
  struct Case {
    int change;
    float per;
    int surDay;
  };
  for (const Case& c : {Case{0, 0, 0}, Case{0, 0, 5}, Case{1, 2000, 0}, Case{0, 0, -30}}) {
    property_.ConChange = c.change;
    property_.ConPer = c.per;
    property_.SurDay = c.surDay;
    Show({Item("IO2701-C-4100", 1, 2, 60, &index_)}, "3600", "4400");
    // 4000 ticks of 0.2 in strides of 20 make 200 steps, which is exactly the largest count
    // allowed.
    ASSERT_EQ(chart_->GetPointCount(), 201);
    for (double x : {3600.0, 4000.0, 4400.0}) {
      const int days = 30 + c.surDay;
      // An adjustment of -30 leaves 0 days, for which BlackScholes would divide by zero, so the
      // payoff is expected instead. The leg is short two lots: price received less value, times 2,
      // times 5.
      const double want = days < 1 ? (60 - std::max(x - 4100, 0.0)) * 2 * 5
                                   : (60 - chartfixture::BlackScholes(true, x, 4100, days, 0.035, 20).price) * 2 * 5;
      EXPECT_NEAR(TheoreticalAt(x), want, 1e-6) << c.change << " " << c.surDay << " " << x;
    }
  }
  // A DCE leg (American) against the pricing library's own answer.
  property_ = autopanel::OPB_PROPERTY{};
  for (int surDay : {0, 5}) {
    property_.SurDay = surDay;
    Show({Item("m2705-C-3000", 0, 1, 80, &meal_)}, "2800", "3200");
    CDerivativePricingingLib library;
    for (double x : {2800.0, 3000.0, 3200.0}) {
      DERIVATIVE_PRICING_INPUT_VALUES in;
      in.nOptKind = 1;
      in.chMarketKind = '6';
      in.nCallPut = 2;
      in.dUnderlyingPrice = x;
      in.dStrikePrice = 3000;
      in.nRemainDays = 30 + surDay;
      in.dRiskFreeRate = 0.035;
      in.dVolatility = 20;
      // The code field is blank-padded like the one in the quotes.
      std::memset(in.szCode, ' ', sizeof in.szCode);
      std::memcpy(in.szCode, "m2705-C-3000", 12);
      const double price = library.GetTheoreticalPrice(&in);
      EXPECT_NEAR(TheoreticalAt(x), (price - 80) * 5, 1e-6) << surDay << " " << x;
    }
  }
}

TEST_F(ExpirationChartTest, SensitivitiesOfFuturesAndOptions) {
  Click(chart_->SensitivityRadio());
  // Three long and one short lot net to two, and a future's value does not bend, decay or react to
  // volatility or rate, so the other four sums are 0.
  Show({Item("cu2702", 0, 3, 70000), Item("cu2702", 1, 1, 70000)}, "60000", "80000");
  const double multiple = CCodeTableMan::GetMultipleByUnderlying(Code("cu2702"));
  for (int i : {0, 60, 125}) {
    EXPECT_DOUBLE_EQ(chart_->GetGreekSum(i, 0), multiple * 2) << i;
    for (int g = 1; g < 5; ++g) EXPECT_EQ(chart_->GetGreekSum(i, g), 0) << i;
  }
  for (int surDay : {0, 5}) {
    property_.SurDay = surDay;  // not applied to the sensitivities
    Show({Item("cu2702C70000", 1, 2, 520)}, "60000", "80000");
    const int i = IndexOf(70080);
    // 30 days in both rounds, with no SurDay added, which is how the expected value shows that the
    // adjustment is left out.
    const chartfixture::BsValues bs = chartfixture::BlackScholes(true, 70080, 70000, 30, 0.035, 20);
    EXPECT_NEAR(chart_->GetGreekSum(i, 0), -2 * bs.delta, 1e-9) << surDay;
    EXPECT_NEAR(chart_->GetGreekSum(i, 1), -2 * bs.gamma, 1e-12) << surDay;
    EXPECT_NEAR(chart_->GetGreekSum(i, 3), -2 * bs.vega, 1e-9) << surDay;
    EXPECT_DOUBLE_EQ(chart_->GetLegValue(1, i, 0), chart_->GetGreekSum(i, 0));
  }
  // A DCE leg (American) against the library's own greeks, its interest asked once.
  Show({Item("m2705-C-3000", 1, 3, 80, &meal_)}, "2800", "3200");
  CDerivativePricingingLib library;
  for (double x : {2800.0, 3000.0, 3200.0}) {
    DERIVATIVE_PRICING_INPUT_VALUES in;
    in.nOptKind = 1;
    in.chMarketKind = '6';
    in.nCallPut = 2;
    in.dUnderlyingPrice = x;
    in.dStrikePrice = 3000;
    // property_.SurDay is still 5 from the loop above, yet the expected days stay 30.
    in.nRemainDays = 30;
    in.dRiskFreeRate = 0.035;
    in.dVolatility = 20;
    std::memset(in.szCode, ' ', sizeof in.szCode);
    std::memcpy(in.szCode, "m2705-C-3000", 12);
    double g[5];
    library.GetGreeks(&in, g[0], g[1], g[2], g[3], g[4]);
    // Short three lots, hence -3; the contract multiple does not enter for options.
    for (int k = 0; k < 5; ++k) EXPECT_NEAR(chart_->GetGreekSum(IndexOf(x), k), -3 * g[k], 1e-9) << x << " " << k;
  }
  Show({Item("cu2702C70000", 1, 2, 520)}, "60000", "80000");
  // Over the volatility: x is the volatility at the underlying's last price.
  property_.SurDay = 0;
  Select(chart_->XList(), 1);
  ASSERT_GT(chart_->GetPointCount(), 1);
  const double vol = chart_->XAt(1);
  const chartfixture::BsValues bs = chartfixture::BlackScholes(true, 70000, 70000, 30, 0.035, vol);
  EXPECT_NEAR(chart_->GetGreekSum(1, 3), -2 * bs.vega, 1e-9);
}

}  // namespace expirationchart_test
