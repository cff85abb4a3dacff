// The price series base: appending and updating bars, revised prices (roll adjustments by
// difference and ratio, gap ratios, which periods and modes revise), reference numbering,
// period texts, series information and the input of a formula run.
#include <memory>

#include "series_fixture.h"
#include "stratengine/strategy.h"

using namespace seriestest;

class SeriesTest : public SeriesTestBase {};

namespace {

// Reads the live list, so a revision in force shows in the result; a series without a list gives
// an empty vector.
std::vector<double> Closes(TestStock& s) {
  std::vector<double> out;
  CDataObjectArray* bars = s.GetStockDynamicList();
  for (int32_t i = 0; bars && i < bars->GetSize(); ++i) out.push_back((*bars)[i].close);
  return out;
}

}  // namespace

TEST_F(SeriesTest, AppendingAndUpdatingBars) {
  TestHost host;
  TestStock s;
  s.host = &host;
  s.code = Code("rb2705", 0, 1);
  s.CreateStockBase(Bars({Bar(20261216, 100000, 10), Bar(20261216, 100500, 12)}), nullptr, nullptr);
  // Sets a known range, 10 to 12, so that the new closes 9 and 15 must widen it on both sides.
  s.low = 10, s.high = 12;
  std::unique_ptr<CDataObjectArray> more(Bars({Bar(20261216, 101000, 9), Bar(20261216, 101500, 15)}));
  ASSERT_EQ(s.AppendStockData(more.get(), 0), 1);
  // The reference is used again after the update below, so it also relies on the series changing
  // its list in place.
  CDataObjectArray& bars = *s.GetStockDynamicList();
  ASSERT_EQ(bars.GetSize(), 4);
  EXPECT_EQ(bars[2].owner, 2);  // appended bars take their places
  EXPECT_EQ(bars[3].owner, 3);
  EXPECT_EQ(s.low, 9);
  EXPECT_EQ(s.high, 15);
  int appended = 0, removed = 0;
  EXPECT_EQ(s.GetAutoUpdateStatus(appended, removed), 2);
  EXPECT_EQ(appended, 2);
  EXPECT_EQ(removed, 0);
  EXPECT_EQ(host.appended, std::vector<LONG>{0});
  EXPECT_EQ(s.GetLastStartTime(), At(20261216, 101500));

  std::unique_ptr<CDataObjectArray> none(new CDataObjectArray);
  EXPECT_EQ(s.AppendStockData(none.get(), 0), 0);
  EXPECT_EQ(s.GetAutoUpdateStatus(appended, removed), 0);

  // The bar has the time of the last one and therefore replaces it: the size stays 4 and the place
  // stays 3, while the new price lifts the high to 16.
  std::unique_ptr<CDataObjectArray> last(Bars({Bar(20261216, 101500, 16)}));
  ASSERT_EQ(s.UpdateStockData(last.get()), 1);
  EXPECT_EQ(bars.GetSize(), 4);
  EXPECT_EQ(bars[3].close, 16);
  EXPECT_EQ(bars[3].owner, 3);
  EXPECT_EQ(s.high, 16);
  // Status 1 reports an update of existing bars, where the append above reported 2.
  EXPECT_EQ(s.GetAutoUpdateStatus(appended, removed), 1);
  EXPECT_EQ(s.UpdateStockData(nullptr), 0);
}

// With method 1 the older bars move by the new base minus the last close: 3050 - 3010 = 40, so
// 3000 becomes 3040. Method 2 multiplies by their ratio and cuts off what exceeds the decimals:
// 3000 * 3050 / 3010 = 3039.87 gives 3039, and 2.95 * 3.41 / 3.10 = 3.245 gives 3.24. Rounding to
// the nearest would give 3040 in the second case.
TEST_F(SeriesTest, RollAdjustmentsByDifferenceAndRatioKeepTheDecimals) {
  struct Case {
    uint8_t method;
    int decimals;
    double first, close, newerBase;
    double firstAfter, closeAfter;
  } cases[] = {
      {1, 0, 3000, 3010, 3050, 3040, 3050},    // difference
      {2, 0, 3000, 3010, 3050, 3039, 3050},    // ratio, whole prices
      {2, 2, 2.95, 3.10, 3.41, 3.24, 3.41},    // ratio, a price with decimals keeps them
      {2, 1, 412.37, 410.0, 451.0, 453.6, 451.0},
  };
  for (const Case& c : cases) {
    TestHost host;
    TestStock s;
    s.host = &host;
    s.prop.down = 1;
    s.code = Code("rb2705", c.decimals, c.method);
    s.CreateStockBase(Bars({Bar(20261215, 140000, c.first), Bar(20261215, 145500, c.close)}), nullptr, nullptr);
    // Both bars have the same date, so there is no roll to adjust yet although the property is on.
    EXPECT_EQ(s.IsRevisionData(), 0);
    // The new close lies 1 above the base, so an adjustment taken from the close instead of the
    // base would miss the expected values.
    std::unique_ptr<CDataObjectArray> next(Bars({Bar(20261216, 90000, c.newerBase + 1, c.newerBase)}));
    ASSERT_EQ(s.AppendStockData(next.get(), 0), 1);
    const std::vector<double> closes = Closes(s);
    EXPECT_NEAR(closes[0], c.firstAfter, 1e-9) << int(c.method) << "/" << c.decimals;
    EXPECT_NEAR(closes[1], c.closeAfter, 1e-9) << int(c.method) << "/" << c.decimals;
    EXPECT_EQ(s.IsRevisionData(), 1);
    // One revising append recalculates the drawing tools once.
    EXPECT_EQ(s.recalcs, 1);
  }
}

TEST_F(SeriesTest, AppendingOnTheSameDateDoesNotRevise) {
  TestHost host;
  TestStock s;
  s.host = &host;
  s.code = Code("rb2705", 0, 1);
  s.CreateStockBase(Bars({Bar(20261215, 145500, 3010), Bar(20261216, 90000, 3060, 3050)}), nullptr, nullptr);
  // Turned on after creation, so the list starts with an unadjusted roll from 3010 to 3050 that a
  // later revision can pick up.
  s.prop.down = 1;
  std::unique_ptr<CDataObjectArray> same(Bars({Bar(20261216, 90500, 3061, 3050)}));
  s.AppendStockData(same.get(), 0);
  EXPECT_EQ(Closes(s)[0], 3010);
  EXPECT_EQ(s.IsRevisionData(), 0);
  // Nor with the no-revision argument on a new date.
  std::unique_ptr<CDataObjectArray> quiet(Bars({Bar(20261217, 90000, 3070, 3065)}));
  s.AppendStockData(quiet.get(), 1);
  EXPECT_EQ(Closes(s)[0], 3010);
  // This append revises the whole list, including the boundaries passed over before: 3050 - 3010 =
  // 40, 3065 - 3061 = 4 and 3075 - 3070 = 5, which takes 3010 to 3059.
  std::unique_ptr<CDataObjectArray> next(Bars({Bar(20261218, 90000, 3080, 3075)}));
  s.AppendStockData(next.get(), 0);
  EXPECT_EQ(Closes(s)[0], 3010 + 40 + 4 + 5);  // the rolls of every day boundary add up
}

TEST_F(SeriesTest, GapRevisionRoundsToTheDecimals) {
  // Builds a new series for each run, because the revision happens while the series is created
  // from the property and code set before.
  auto run = [](int kind, uint8_t allowed) {
    TestStock s;
    s.prop.gap = 1;
    s.prop.periodKind = kind;
    s.code = Code("i2705", 2, 1);
    s.code.gapRevision = allowed;
    DATA_OBJECT open = Bar(20261216, 90000, 10.6);
    // The open differs from the close of 10.6 to show which one counts: the factor is the new open
    // over the previous close, 10.50 / 10.00 = 1.05. Using the close would turn 9.87 into 10.46
    // instead of 10.36.
    open.open = 10.50;
    s.CreateStockBase(Bars({Bar(20261215, 145000, 9.87), Bar(20261215, 145500, 9.99), Bar(20261215, 150000, 10.00),
                            open}),
                      nullptr, nullptr);
    return Closes(s);
  };
  // Unlike the roll ratio, which cuts off, the gap ratio rounds to the nearest: 10.4895 becomes
  // 10.49 at two decimals.
  const std::vector<double> gap = run(1, 1);
  EXPECT_NEAR(gap[0], 10.36, 1e-9);  // 10.3635
  EXPECT_NEAR(gap[1], 10.49, 1e-9);  // 10.4895
  EXPECT_NEAR(gap[2], 10.50, 1e-9);
  EXPECT_EQ(run(1, 0)[0], 9.87);  // the code does not allow it
  EXPECT_EQ(run(4, 1)[0], 9.87);  // daily bars have no gaps without roll adjustment
}

// Monthly bars (kind 2) are revised in neither mode and weekly bars (kind 3) in update mode alone;
// the daily, minute and tick cases are revised in the mode listed for them.
TEST_F(SeriesTest, WhichPeriodsAndModesRevise) {
  struct Case {
    int kind, updateMode, changed;
  } cases[] = {{2, 0, 0}, {2, 1, 0}, {3, 0, 0}, {3, 1, 1}, {4, 0, 1}, {1, 0, 1}, {0, 1, 1}};
  for (const Case& c : cases) {
    TestStock s;
    s.prop.periodKind = c.kind;
    s.code = Code("rb2705", 0, 1);
    s.CreateStockBase(Bars({Bar(20261201, 150000, 3010), Bar(20261216, 150000, 3060, 3050)}), nullptr, nullptr);
    // Turned on after creation so that the explicit call below does the revising and its return
    // value tells whether prices changed.
    s.prop.down = 1;
    EXPECT_EQ(s.SetRevisionPriceData(1, c.updateMode, 0), c.changed) << c.kind << "/" << c.updateMode;
    // The roll is 3050 - 3010 = 40, so a revised first close is 3050.
    EXPECT_EQ(Closes(s)[0], c.changed ? 3050 : 3010) << c.kind << "/" << c.updateMode;
  }
  // A revision method of 0 turns roll adjustments off.
  TestStock off;
  off.code = Code("rb2705", 0, 0);
  // Here the property is on before creation, so the revision method is what keeps the prices as
  // they are.
  off.prop.down = 1;
  off.CreateStockBase(Bars({Bar(20261215, 150000, 3010), Bar(20261216, 150000, 3060, 3050)}), nullptr, nullptr);
  EXPECT_EQ(Closes(off)[0], 3010);
}

TEST_F(SeriesTest, AReferenceIsRevisedAtMostOnceInUpdateMode) {
  TestHost host;
  TestStock main, ref;
  main.host = ref.host = &host;
  main.code = ref.code = Code("rb2705", 0, 1);
  main.CreateStockBase(Bars({Bar(20261215, 150000, 3010)}), nullptr, nullptr);
  host.GetStockList()->AddTail(&main);
  ref.prop.down = 1;
  ref.CreateRefStockBase(Bars({Bar(20261215, 145500, 3010), Bar(20261215, 150000, 3010)}));
  host.GetStockList()->AddTail(&ref);
  std::unique_ptr<CDataObjectArray> day2(Bars({Bar(20261216, 90000, 3060, 3050)}));
  // The bar is later than the last one, so the update adds it, and the new date brings the one
  // revision: 3010 + 40 = 3050.
  ref.UpdateStockData(day2.get());
  EXPECT_EQ(Closes(ref)[0], 3050);
  EXPECT_EQ(ref.IsRevisionData(), 1);
  std::unique_ptr<CDataObjectArray> day3(Bars({Bar(20261217, 90000, 3100, 3090)}));
  // A second revision would add 3090 - 3060 = 30 and give 3080; the close staying at 3050 shows
  // that the roll was passed over.
  ref.UpdateStockData(day3.get());
  EXPECT_EQ(Closes(ref)[0], 3050);
  EXPECT_EQ(ref.SetRevisionPriceData(1, 1, 0), 0);
  // Outside update mode it still revises.
  EXPECT_EQ(ref.SetRevisionPriceData(1, 0, 0), 1);
}

TEST_F(SeriesTest, ReferenceNumbersAndTheLimitOf99) {
  TestHost host;
  TestStock main;
  main.host = &host;
  main.code = Code("rb2705", 0, 1);
  main.CreateStockBase(Bars({Bar(20261216, 100000, 1)}), nullptr, nullptr);
  host.GetStockList()->AddTail(&main);
  std::vector<std::unique_ptr<TestStock>> refs;
  // Creates the series before listing it, so its number is chosen against the series already in
  // the host's list. That list holds bare pointers; refs owns the objects.
  auto add = [&]() {
    auto s = std::make_unique<TestStock>();
    s->host = &host;
    s->code = Code("hc2705", 0, 1);
    s->CreateRefStockBase(Bars({Bar(20261216, 100000, 1)}));
    host.GetStockList()->AddTail(s.get());
    refs.push_back(std::move(s));
    return refs.back()->GetReferenceStockNo();
  };
  EXPECT_EQ(add(), 1);
  EXPECT_EQ(add(), 2);
  EXPECT_EQ(add(), 3);
  // Takes number 2 out of the list while refs keeps the object alive; the other series keep their
  // numbers.
  host.GetStockList()->RemoveAt(host.GetStockList()->Find(refs[1].get()));
  EXPECT_EQ(add(), 2);  // the lowest free number
  // The argument is a place in the host's list, not a reference number: the list now runs main,
  // number 1, number 3, number 2, so place 2 is refs[2], which has number 3.
  EXPECT_EQ(main.GetReferenceStockData(2), refs[2]->GetStockDynamicList());
  EXPECT_EQ(refs[0]->GetReferenceStockData(0), nullptr);
  while (host.GetStockCount() < 100) add();
  // The list holds 100 series, main and 99 references, so the numbers 1 to 99 are all taken.
  EXPECT_EQ(refs.back()->GetReferenceStockNo(), 99);

  TestStock extra;
  extra.host = &host;
  extra.code = Code("j2705", 0, 1);
  // Starts at 0 so that the check below also fails if nothing is thrown.
  UINT code = 0;
  CString text;
  try {
    extra.CreateRefStockBase(Bars({Bar(20261216, 100000, 1)}));
  } catch (CTivException* e) {
    // The code is copied before Delete, after which the exception object must not be used.
    code = e->m_nErrorCode;
    text = CTivException::LoadErrorMessage(code);
    e->Delete();
  }
  EXPECT_EQ(code, TIVMSG_TOO_MANY_REFERENCE_SERIES);
  EXPECT_NE(Str(text).find("99"), std::string::npos) << Str(text);
  EXPECT_EQ(extra.GetReferenceStockNo(), 0);
  EXPECT_EQ(extra.GetStockDynamicList(), nullptr);  // nothing kept
  // The references are destroyed before the host, so the list is emptied first and the host is not
  // left with pointers to dead series.
  host.GetStockList()->RemoveAll();
}

// Minute periods are divided by 60, so 300 shows as 5, while seconds are shown as given. Day, week
// and month texts drop the count, and kind 6 shows a number without a unit. A reference number
// above 0 adds its Data part before the closing bracket.
TEST_F(SeriesTest, PeriodTexts) {
  struct Case {
    int kind, period, reference;
    // The first text is split into two literals because a hex escape takes in every hex digit that
    // follows: the D of Data would otherwise become part of the escape before it.
    const char* text;
  } cases[] = {
      // The resource texts are in the system's code page: 分 minute, 日均 day, 周均 week,
      // 月均 month, 秒 second.
      {1, 300, 2, "(5\xB7\xD6" "Data2 )"}, {1, 300, 0, "(5\xB7\xD6)"}, {4, 1, 0, "(\xC8\xD5\xBE\xF9)"},
      {3, 1, 0, "(\xD6\xDC\xBE\xF9)"},    {2, 1, 0, "(\xD4\xC2\xBE\xF9)"}, {5, 30, 0, "(30\xC3\xEB)"},
      {0, 1, 0, "(1Tick)"},                  {6, 3, 1, "(3Data1 )"}};
  for (const Case& c : cases) {
    TestStock s;
    s.prop.periodKind = c.kind;
    s.prop.period = c.period;
    // Sets the number directly, which avoids building a host with enough series to reach it.
    s.SetReferenceNo(c.reference);
    EXPECT_EQ(Str(s.GetPeriodString()), c.text) << c.kind;
  }
}

TEST_F(SeriesTest, SeriesInformationAndNames) {
  TestStock s;
  s.code = Code("rb2705.SHFE", 0, 1);
  // The tail after the number, blanks and a two-byte character, must be cut by GetStockName while
  // the blank inside the name stays.
  snprintf(s.code.name, sizeof s.code.name, "rebar 2705  \xA1\xA1");
  s.code.subCategory = 4;
  s.code.secondCategory = 21;
  s.code.tickFigure = 10;
  s.code.priceUnit = 10;
  s.code.bandCount = 2;
  s.prop.periodKind = 1;
  s.prop.period = 300;
  PRICE_MASTER master{};
  master.price = 3050;
  s.SetPriceMaster(master);
  const DataInfo& info = *s.GetSDataInfo();
  EXPECT_EQ(Str(info.symbolCode), "rb2705.SHFE");
  EXPECT_EQ(info.periodKind, 2);  // the runtime's minute compression
  // The 300 seconds become 5, since the length is counted in minutes here.
  EXPECT_EQ(info.periodLength, 5);
  EXPECT_EQ(info.codeCategory, 4);
  EXPECT_EQ(info.codeCategoryEx, 21);
  EXPECT_EQ(info.expirationDate, 10);
  EXPECT_EQ(info.bigPointValue, 10);
  // The tick table gets one entry for each of the code's bands.
  EXPECT_EQ(info.tickTable->GetSize(), 2);
  EXPECT_EQ(Str(s.GetStockName()), "rebar 2705");
  // With this market kind the text set below follows the trimmed name after one blank.
  s.code.marketTime.marketKind = '1';
  s.SetStrMarketKind("night");
  EXPECT_EQ(Str(s.GetStockName()), "rebar 2705 night");

  // The price equals the one in the master, so nothing changes and the result is 0.
  EXPECT_EQ(s.UpdatePriceMaster(3050, 0, 0), 0);
  EXPECT_EQ(s.UpdatePriceMaster(3060, 10, 0), 1);
  EXPECT_EQ(s.GetPriceMaster().change, 10);
  // Foreign exchange: either side's change counts, changes from the base prices.
  s.code.marketTime.marketKind = '9';
  // This pointer reaches the live record, so the base prices set here are the ones the next update
  // subtracts.
  s.GetPriceMasterP()->basePrice = 3000;
  s.GetPriceMasterP()->secondBasePrice = 200;
  // The changes are worked out as 3060 - 3000 = 60 and 199 - 200 = -1; the 0 passed as the change
  // is not used.
  EXPECT_EQ(s.UpdatePriceMaster(3060, 0, 199), 1);
  EXPECT_EQ(s.GetPriceMaster().change, 60);
  EXPECT_EQ(s.GetPriceMaster().secondChange, -1);
  // Both changes come out the same as before, so the result is 0 even though the passed change is
  // now 5.
  EXPECT_EQ(s.UpdatePriceMaster(3060, 5, 199), 0);
}

TEST_F(SeriesTest, RunInputFillsSlotsZeroNAnd99) {
  SetEngineUserInfo("trader07");
  TestHost host;
  TestStock main, ref1, ref2;
  for (TestStock* s : {&main, &ref1, &ref2}) {
    s->host = &host;
    s->code = Code("rb2705", 0, 1);
  }
  main.CreateStockBase(Bars({Bar(20261216, 100000, 1)}), Bars({Bar(20261215, 150000, 1)}), nullptr);
  host.GetStockList()->AddTail(&main);
  ref1.CreateRefStockBase(Bars({Bar(20261216, 100000, 2)}));
  host.GetStockList()->AddTail(&ref1);
  ref2.CreateRefStockBase(Bars({Bar(20261216, 100000, 3)}));
  host.GetStockList()->AddTail(&ref2);

  auto input = std::make_unique<SysLangResultInput>();
  // A marker that is compared but must not be dereferenced, since it points to the host. With
  // every slot holding it, a slot that the call leaves untouched can be told from one it clears.
  auto* junk = reinterpret_cast<SysLangSeriesInfo*>(&host);
  for (auto& p : input->series) p = junk;
  main.SetTivLangResultInfo(input.get(), 1);
  EXPECT_EQ(Str(input->userId), "trader07");
  EXPECT_EQ(input->series[5], junk);  // mode 1 sets the user only

  main.SetTivLangResultInfo(input.get(), 0);
  EXPECT_EQ(input->series[0], main.GetSDataInfo());
  EXPECT_EQ(input->bars[0], main.GetStockDynamicList());
  EXPECT_EQ(input->series[1], ref1.GetSDataInfo());
  EXPECT_EQ(input->bars[2], ref2.GetStockDynamicList());
  // Slot 99 is the main series again, paired with its daily list instead of its own bars.
  EXPECT_EQ(input->series[99], main.GetSDataInfo());
  EXPECT_EQ(input->bars[99], main.GetRefDailyData2());
  EXPECT_EQ(input->series[3], nullptr);
  EXPECT_EQ(input->bars[98], nullptr);
  // A null input must be accepted without effect.
  main.SetTivLangResultInfo(nullptr, 0);
  host.GetStockList()->RemoveAll();
  // The user name belongs to the engine, not to this test, so it is reset before other tests run.
  SetEngineUserInfo("");
}

TEST_F(SeriesTest, TickBarsTakeTheirSessionEndAsMarketTime) {
  TestHost host;
  TestStock s;
  s.host = &host;
  s.prop.periodKind = 0;
  s.prop.period = 1;
  s.code = Code("NK2703", 0, 1, 900);
  // The first session runs over midnight, from 21:00 to 02:30. The end is written 23000 because a
  // leading zero would make the number octal.
  s.code.marketTime = Sessions({{210000, 23000}, {90000, 150000}});
  // Replacing the session table above also dropped the offset given to Code, so it is set again.
  s.code.marketTime.gmtOffset = 900;
  s.CreateStockBase(Bars({Bar(20261216, 231500, 1)}), nullptr, nullptr);
  EXPECT_EQ(s.GetLastTickTime(), At(20261216, 231500));
  // 23:15 lies in the night session, whose end falls on the next date, hence 02:30 on the 17th.
  EXPECT_EQ(s.GetTailStockData()->alignKey, At(20261217, 23000));
  // Shown in a common zone an hour behind: the session end is found in exchange time and
  // moved back.
  host.SetBaseGMTTime(800);
  // 22:15 in the common zone is 23:15 at the exchange; that session ends at 02:30, which is 01:30
  // in the common zone.
  s.SetLastTickTime(At(20261216, 221500));
  EXPECT_EQ(s.GetLastMarketTime(20261216, 1), At(20261217, 13000));
  // Cached while the last tick is not later.
  host.SetBaseGMTTime(kGmtNotSet);
  // With 0 the stored time comes back although the zone has changed; passing 1 works it out again,
  // with 22:15 now read as exchange time.
  EXPECT_EQ(s.GetLastMarketTime(20261216, 0), At(20261217, 13000));
  EXPECT_EQ(s.GetLastMarketTime(20261216, 1), At(20261217, 23000));  // exchange time again
  s.SetLastTickTime(At(20261216, 160000));
  // 16:00 is after the day session and before the night one, so the tick's own time is returned.
  EXPECT_EQ(s.GetLastMarketTime(20261216, 1), At(20261216, 160000));  // outside every session
}

TEST_F(SeriesTest, BarListsAndTheirRanges) {
  TestStock s;
  s.code = Code("rb2705", 0, 1);
  // Before the series is created there are no bars, and the result is null instead of an empty
  // record.
  EXPECT_EQ(s.GetBongList(), nullptr);
  s.CreateStockBase(Bars({Bar(20261216, 100000, 1), Bar(20261216, 100500, 2)}), nullptr, nullptr);
  std::unique_ptr<BONGLISTSTRUCT> list(s.GetBongList());
  ASSERT_NE(list, nullptr);
  // The record does not free its bars, so they get an owner of their own.
  std::unique_ptr<CDataObjectArray> copy(list->bars);
  EXPECT_EQ(Str(list->code), "rb2705");
  ASSERT_EQ(copy->GetSize(), 2);
  EXPECT_NE(copy.get(), s.GetStockDynamicList());
  EXPECT_EQ((*copy)[1].close, 2);
  // The array in the record is returned itself, not a copy, so the owner above remains the one
  // that frees it.
  EXPECT_EQ(s.MakeDynamicData(list.get()), copy.get());
  BONGLISTSTRUCT empty;
  UINT code = 0;
  try {
    s.MakeDynamicData(&empty);
  } catch (CTivException* e) {
    code = e->m_nErrorCode;
    e->Delete();
  }
  EXPECT_EQ(code, TIVMSG_NO_DATA_IN_RANGE);
  EXPECT_EQ(s.MakeDynamicData(nullptr), nullptr);
}

namespace {

// A formula object that records how it is told to update; one that throws.
class RecordingFormula : public CBaseObject, public CFormulaBase {
 public:
  std::vector<std::string> calls;
  // When set, an update throws after the call has been recorded.
  bool fail = false;
  // Serves as an address that identifies this object's strategy part; it is compared and must not
  // be used as a strategy.
  int system = 0;
  // The class has two bases at different addresses and void* keeps no type, so the cast must pick
  // the formula part before the conversion; returning plain this would hand out the wrong address.
  void* GetFormulaBaseObject() override { return static_cast<CFormulaBase*>(this); }
  void* GetSystemBaseObject() override { return &system; }
  int UpdateStockDynamicList(int mode, int count, int flag) override {
    calls.push_back("update " + std::to_string(mode) + " " + std::to_string(count) + " " + std::to_string(flag));
    if (fail) AfxThrowGeneralTivException(0, "fails");
    return 1;
  }
  int NotifyStockDynamicListChange(int mode) override {
    calls.push_back("notify " + std::to_string(mode));
    return 1;
  }
};

class FormulaStock : public TestStock {
 public:
  // One entry for each formula object, in list order, nonzero for hidden. Objects beyond the end
  // count as shown, so an empty vector hides none.
  std::vector<int> hidden;
  int IsFormulaHideMode(CObject* o) override {
    POSITION pos = GetFormulaChartObjectList()->GetHeadPosition();
    for (size_t i = 0; pos; ++i)
      if (GetFormulaChartObjectList()->GetNext(pos) == o) return i < hidden.size() ? hidden[i] : 0;
    return 0;
  }
};

}  // namespace

TEST_F(SeriesTest, FormulaObjectsUpdateAfterAppendsAndUpdates) {
  TestHost host;
  FormulaStock main, ref;
  main.host = ref.host = &host;
  main.code = ref.code = Code("rb2705", 0, 1);
  main.CreateStockBase(Bars({Bar(20261216, 100000, 1)}), nullptr, nullptr);
  host.GetStockList()->AddTail(&main);
  ref.CreateRefStockBase(Bars({Bar(20261216, 100000, 1)}));
  host.GetStockList()->AddTail(&ref);
  RecordingFormula failing, second, onRef;
  failing.fail = true;
  // The throwing object comes first, so a call recorded by the second proves that the loop went on
  // after the exception.
  main.AddFormulaList(&failing);
  main.AddFormulaList(&second);
  ref.AddFormulaList(&onRef);

  std::unique_ptr<CDataObjectArray> two(Bars({Bar(20261216, 100500, 2), Bar(20261216, 101000, 3)}));
  // The append leaves status 2 and a count of 2, which SetUpdateFormulaData hands to the formulas;
  // the last argument is 1 for the main series and 0 for a reference.
  main.AppendStockData(two.get(), 0);
  main.SetUpdateFormulaData();
  EXPECT_EQ(second.calls, std::vector<std::string>{"update 2 2 1"});  // the first one's failure is skipped
  main.SetUpdateFormulaData();  // the status was read and cleared
  EXPECT_EQ(second.calls.size(), 1u);

  // A reference series updates without counts, and not while it is behind the main series.
  std::unique_ptr<CDataObjectArray> last(Bars({Bar(20261216, 100500, 2)}));
  // This brings the reference to 10:05 while the main series is at 10:10, so its formulas must
  // wait; the 10:10 bar below lets them run.
  ref.UpdateStockData(last.get());
  ref.SetUpdateFormulaData();
  EXPECT_TRUE(onRef.calls.empty());
  std::unique_ptr<CDataObjectArray> caught(Bars({Bar(20261216, 101000, 2)}));
  ref.UpdateStockData(caught.get());
  ref.SetUpdateFormulaData();
  EXPECT_EQ(onRef.calls, std::vector<std::string>{"update 1 0 0"});
  // The mode is passed on, but the count of 5 and the flag are replaced by zeros for a reference.
  ref.CalcUpdateFormula(2, 5, 1);
  EXPECT_EQ(onRef.calls.back(), "update 2 0 0");

  // In mode 1 the count of 7 is dropped on the main series too.
  main.CalcUpdateFormula(1, 7, 0);
  EXPECT_EQ(second.calls.back(), "update 1 0 1");
  main.prop.chartKind = 1;  // a chart not on time: the objects are notified
  main.CalcUpdateFormula(2, 7, 0);
  EXPECT_EQ(second.calls.back(), "notify 1");

  int appended = 0, removed = 0;
  // The same two bars are appended again and counted again; the next call returns the status and
  // counts and clears them, so the later query gives 0.
  main.AppendStockData(two.get(), 0);
  EXPECT_EQ(main.SetUpdateNoFormulaData(appended, removed), 2);
  EXPECT_EQ(appended, 2);
  EXPECT_EQ(main.GetAutoUpdateStatus(appended, removed), 0);

  // The strategy part of the first strategy object that is not hidden.
  EXPECT_EQ(static_cast<void*>(main.GetSystemObject()), &failing.system);
  main.hidden = {1, 0};
  EXPECT_EQ(static_cast<void*>(main.GetSystemObject()), &second.system);
  main.hidden = {1, 1};
  EXPECT_EQ(static_cast<void*>(main.GetSystemObject()), &second.system);  // a hidden one when it is the last
  host.GetStockList()->RemoveAll();
  // The formula objects are declared after the series and destroyed before them, so the lists must
  // not still point to them at the end of the test.
  main.GetFormulaChartObjectList()->RemoveAll();
  ref.GetFormulaChartObjectList()->RemoveAll();
}

namespace {
// Has a real strategy part, which the trade time and trade info calls work on; an address standing
// in for one, as in RecordingFormula, would not do here.
class StrategyObject : public CBaseObject, public CFormulaBase, public CSystemBase {
 public:
  void* GetFormulaBaseObject() override { return static_cast<CFormulaBase*>(this); }
  void* GetSystemBaseObject() override { return static_cast<CSystemBase*>(this); }
};
}  // namespace

TEST_F(SeriesTest, StrategyRelaysAndTheLastTradeTimeOfTickBars) {
  legacykit::TIV_AFX_DATA& settings = legacykit::TIV_AFX_DATA::GetData();
  // The settings are shared by the whole process, so the old mode is kept and put back at the end.
  const int axisMode = settings.nAxisMode;
  settings.nAxisMode = 19;  // axes on market times
  TestStock s;
  s.prop.periodKind = 0;
  s.prop.period = 1;
  s.code = Code("rb2705", 0, 1);
  EXPECT_EQ(s.GetSysTradeLastTime(), 0);  // no strategy object: nothing
  EXPECT_EQ(s.GetSysTradeInfo(), nullptr);
  // Without a strategy object the flag has nowhere to go, and the call must simply return.
  s.SetTradeStartFlag(1);
  StrategyObject strategy;
  s.AddFormulaList(&strategy);
  s.CreateStockBase(Bars({Bar(20261216, 100000, 1)}), nullptr, nullptr);
  // Read before the append, because afterwards the tail is the new bar and the expected time could
  // no longer be taken from it.
  const LONGLONG market = s.GetTailStockData()->alignKey;
  std::unique_ptr<CDataObjectArray> next(Bars({Bar(20261216, 100001, 2)}));
  s.AppendStockData(next.get(), 0);
  EXPECT_EQ(s.GetSysTradeLastTime(), market);  // the previous last bar's market time
  s.SetTradeStartFlag(1);
  ASSERT_NE(s.GetSysTradeInfo(), nullptr);
  // The start flag shows up in the strategy's first run state, so the relay reached the object in
  // the list.
  EXPECT_EQ(s.GetSysTradeInfo()->RunState[0], 1);
  settings.nAxisMode = axisMode;
  // The strategy object is destroyed before the series, so it is taken off the list first.
  s.GetFormulaChartObjectList()->RemoveAll();
}
