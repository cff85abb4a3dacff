// The merged time line of runs over a main and a reference series.
#include <gtest/gtest.h>

#include <vector>

#include "syslang_fixture.h"

namespace {

using namespace syslang_test;

std::vector<int64_t> Times(CSysLang& engine) {
  std::vector<int64_t> keys;
  CPtrArray* table = engine.GetGTime();
  for (INT_PTR g = 0; g < table->GetSize(); ++g)
    keys.push_back(*static_cast<int64_t*>((*table)[g]));
  return keys;
}

std::vector<int32_t> Entries(const XA_INTLIST_S* list) {
  std::vector<int32_t> out;
  for (int32_t g = 0; list && g <= list->last; ++g)
    out.push_back(list->items[g]);
  return out;
}

// Main bars at 10:00, 10:05 and 10:10; Data2 bars at 10:03 and 10:08.
struct TwoSeries : Bars {
  TwoSeries() {
    main.Add(95500, 100000, 10);
    main.Add(100000, 100500, 11);
    main.Add(100500, 101000, 12);
    data2.Add(95800, 100300, 50);
    data2.Add(100300, 100800, 51);
  }
};

TEST(Timeline, MainAndReferenceBarsMergeIntoOneTimeLine) {
  TwoSeries run;
  auto engine = Compile("Plot1(Data2(Close) + Close, \"P\");", 1);
  ASSERT_TRUE(engine->GetPlotInfo());
  engine->SetData(run.Input(0, 3, true));
  CPtrArray* result = engine->GetResult(run.Input(0, 3, true));
  ASSERT_TRUE(result) << engine->GetRuntimeError();
  EXPECT_EQ(1, engine->GetBneedCvt());
  EXPECT_EQ((std::vector<int64_t>{Key(100000), Key(100300), Key(100500), Key(100800),
                                  Key(101000)}),
            Times(*engine));
  EXPECT_EQ((std::vector<int32_t>{0, 1, 1, 2, 2}), Entries(engine->GetConvertTable(1)));
  EXPECT_EQ((std::vector<int32_t>{-1, 0, 0, 1, 1}), Entries(engine->GetConvertTable(2)));
  // Results by main bar, the last global time of each winning; Data2 shows its last
  // completed bar.
  CArrayEx<PLOT_RESULT>& plot = Plot(result, 0);
  ASSERT_EQ(3, plot.GetSize());
  EXPECT_EQ(kNoResultValue, plot[0].value);
  EXPECT_EQ(50 + 11, plot[1].value);
  EXPECT_EQ(51 + 12, plot[2].value);
  EXPECT_EQ(Key(101000), plot[2].key);
  EXPECT_EQ(4, engine->_findIndexInGTime(Key(101000)));
  EXPECT_EQ(1, engine->_findIndexInGTime(Key(100300)));
  EXPECT_EQ(0, engine->_findIndexInGTime(Key(100400))) << "a missing key gives 0";
}

TEST(Timeline, EqualKeysAddNoTimeAndTimesWithoutAMainBarStoreNothing) {
  TwoSeries run;
  run.data2.bars.SetSize(0);
  run.data2.Add(94000, 95000, 40);  // before the first main bar
  run.data2.Add(95000, 100500, 41);  // on a main bar
  run.data2.Add(100500, 102000, 42);  // after the last main bar
  auto engine = Compile("Plot1(Data2(Close), \"P\");", 1);
  CPtrArray* result = engine->GetResult((engine->SetData(run.Input(0, 3, true)),
                                         run.Input(0, 3, true)));
  ASSERT_TRUE(result) << engine->GetRuntimeError();
  EXPECT_EQ((std::vector<int64_t>{Key(95000), Key(100000), Key(100500), Key(101000),
                                  Key(102000)}),
            Times(*engine));
  EXPECT_EQ((std::vector<int32_t>{-1, 0, 1, 2, -1}), Entries(engine->GetConvertTable(1)));
  EXPECT_EQ((std::vector<int32_t>{0, 0, 1, 1, 2}), Entries(engine->GetConvertTable(2)));
  CArrayEx<PLOT_RESULT>& plot = Plot(result, 0);
  ASSERT_EQ(3, plot.GetSize());
  EXPECT_EQ(Key(100000), plot[0].key);
  EXPECT_EQ(40, plot[0].value);
  EXPECT_EQ(41, plot[1].value);
  EXPECT_EQ(41, plot[2].value) << "the Data2 bar after the last main bar is not seen";
}

TEST(Timeline, OnlyTheMainDataBuildsNoTables) {
  TwoSeries run;
  auto engine = Compile("Plot1(Close, \"P\");", 1);
  engine->SetData(run.Input(0, 3, true));
  ASSERT_TRUE(engine->GetResult(run.Input(0, 3, true))) << engine->GetRuntimeError();
  EXPECT_EQ(0, engine->GetBneedCvt());
  EXPECT_EQ(0, engine->GetGTime()->GetSize());
  EXPECT_EQ(nullptr, engine->GetConvertTable(1));
  EXPECT_EQ(nullptr, engine->GetConvertTable(2));
}

// A first bar whose first key is not before its key is taken as beginning just before it.
TEST(Timeline, AFirstBarWithAnEmptyIntervalStillOwnsItsKey) {
  TwoSeries run;
  run.main.bars[0].firstKey = run.main.bars[0].alignKey;
  auto engine = Compile("Plot1(Data2(Close) + Close, \"P\");", 1);
  engine->SetData(run.Input(0, 3, true));
  ASSERT_TRUE(engine->GetResult(run.Input(0, 3, true))) << engine->GetRuntimeError();
  EXPECT_EQ((std::vector<int32_t>{0, 1, 1, 2, 2}), Entries(engine->GetConvertTable(1)));
}

TEST(Timeline, IntListsDoubleWhenFull) {
  XA_INTLIST_S list = {nullptr, -1, 0};
  for (int32_t i = 0; i < kIntListStart + 1; ++i)
    ASSERT_EQ(0, IntListAppend(&list, i));
  EXPECT_EQ(kIntListStart, list.last);
  EXPECT_EQ(2 * kIntListStart, list.capacity);
  EXPECT_EQ(kIntListStart, list.items[kIntListStart]);
  IntListFree(&list);
  EXPECT_EQ(0, IntListCount(&list));
}

// A variable of Data2 moves its history only when Data2 reaches a new bar: over five main
// bars inside one Data2 bar it keeps one slot, recomputed from the same previous value.
TEST(Timeline, AData2VariableKeepsOneSlotPerData2Bar) {
  Bars run;
  for (int i = 0; i < 5; ++i)
    run.main.Add(i == 0 ? 95500 : 100000 + (i - 1) * 500, 100000 + i * 500, 10 + i);
  run.data2.Add(94500, 95000, 50);
  run.data2.Add(95000, 95800, 51);  // covers the five main bars
  run.data2.Add(95800, 102200, 52);
  auto engine = Compile("Var: D(0, Data2);\nD = D + 1;\nPlot1(D, \"P\");\nPlot2(D[1], \"Q\");", 1);
  ASSERT_TRUE(engine->GetPlotInfo());
  engine->SetData(run.Input(0, 5, true));
  CPtrArray* result = engine->GetResult(run.Input(0, 5, true));
  ASSERT_TRUE(result) << engine->GetRuntimeError();
  for (int32_t i = 0; i < 5; ++i) {
    EXPECT_EQ(2, Plot(result, 0)[i].value) << i;
    EXPECT_EQ(1, Plot(result, 1)[i].value) << i;
  }
}

// A search updating its last bar sees every data set at its last bar, a Data2 bar that came
// after the main bar included; the convert tables are restored afterwards.
TEST(Timeline, ASearchUpdateReadsEverySetAtItsLastBar) {
  TwoSeries run;
  run.data2.Add(100800, 101200, 52);
  auto engine = Compile("Find(Data2(Close) >= 52);", 3);
  ASSERT_TRUE(engine->GetSpecialFuncInfo());
  engine->SetData(run.Input(0, 3, true));
  CPtrArray* result = engine->GetResult(run.Input(0, 3, true));
  ASSERT_TRUE(result) << engine->GetRuntimeError();
  CArrayEx<SEARCH_RESULT>& hits = *static_cast<SysLangSearchResults*>((*result)[0])->results;
  ASSERT_EQ(3, hits.GetSize());
  EXPECT_EQ(0, hits[2].value) << "at 10:10 Data2 has completed its 10:08 bar";
  run.main.bars[2].close = 13;
  engine->SetData(run.Input(1, 3, true));
  ASSERT_TRUE(engine->GetResult(run.Input(1, 3, true))) << engine->GetRuntimeError();
  EXPECT_EQ(1, hits[2].value);
  EXPECT_EQ((std::vector<int32_t>{-1, 0, 0, 1, 1, 2}), Entries(engine->GetConvertTable(2)));
}

}  // namespace
