// Bars a series shows before its data arrives, a bar's place in the canvas's time axis, the
// merge steps over a series' keys and the y-axis label step.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "loaded_canvas_fixture.h"
#include "stratlab/series/basicchart.h"
#include "stratlab/series/xpoint.h"

namespace charttests {
namespace {

// Treats bars as raw records: the two helpers copy eight bytes from a byte offset, so the
// expectations pin the record's layout as well as its values, and memcpy does this without reading
// through a pointer of another type. Some bars come from the static makers of CStock and are
// released by the test, others are borrowed from the fixture's main_stock_ and stay with it. A
// bar's key links the tests, since the time-axis lookup, the merge step and the range scan go by
// it. The last test swaps the price level table and puts it back.
double DoubleAt(const DATA_OBJECT& bar, int at) {
  double v;
  std::memcpy(&v, reinterpret_cast<const BYTE*>(&bar) + at, sizeof v);
  return v;
}
LONGLONG KeyAt(const DATA_OBJECT& bar, int at) {
  LONGLONG v;
  std::memcpy(&v, reinterpret_cast<const BYTE*>(&bar) + at, sizeof v);
  return v;
}

using SeriesDataTest = LoadedCanvasTest;

TEST_F(SeriesDataTest, PlaceholderBarsRiseFromTheBasePrice) {
  CDataObjectArray* bars = CStock::MakePlaceholderData(100);
  ASSERT_EQ(bars->GetSize(), 2);
  const double prices[] = {100, 400};
  // The upper eight digits of a key are the date that offset 128 holds as a double:
  // 200007010901010000 / 10^10 gives 20000701. The second key lies 20000 above the first.
  const LONGLONG keys[] = {200007010901010000LL, 200007010901030000LL};
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    const DATA_OBJECT& bar = (*bars)[i];
    EXPECT_EQ(DoubleAt(bar, 0), i);
    for (int at : {8, 16, 24, 32}) EXPECT_EQ(DoubleAt(bar, at), prices[i]);
    EXPECT_EQ(DoubleAt(bar, 40), 100);
    EXPECT_EQ(DoubleAt(bar, 128), 20000701.0);
    for (int at : {136, 144, 152}) EXPECT_EQ(KeyAt(bar, at), keys[i]);
  }
  delete bars;
}

TEST_F(SeriesDataTest, LineBarsFollowASourceArraysDatesAndKeys) {
  CDataObjectArray* source = main_stock_->GetStockDynamicList();
  ASSERT_NE(source, nullptr);
  ASSERT_GT(source->GetSize(), 2);
  // With a source the count of 99 has no effect. The value grows by 6 a bar, in line with 2 x 3,
  // so the last of four bars would hold 50 + 3 x 6 = 68.
  BONGLISTSTRUCT* list = CStock::MakeLineData(50, 99, "cu2701", source, 2, 3);
  EXPECT_EQ(list->code, "cu2701");
  ASSERT_EQ(list->bars->GetSize(), source->GetSize()) << "the count is the source's";
  const DATA_OBJECT& last = (*list->bars)[source->GetSize() - 1];
  const DATA_OBJECT& from = (*source)[source->GetSize() - 1];
  EXPECT_EQ(DoubleAt(last, 8), 50 + (source->GetSize() - 1) * 6.0);
  EXPECT_EQ(DoubleAt(last, 128), DoubleAt(from, 128));
  EXPECT_EQ(KeyAt(last, 144), KeyAt(from, 144));
  // Offset 152 is filled from the source's key at 136, while the key at 144 keeps its offset.
  EXPECT_EQ(KeyAt(last, 152), KeyAt(from, 136));
  FreeDataString(list);
  FreeDataString(nullptr);
}

TEST_F(SeriesDataTest, SignalIndexIsTheBarsPlaceOnTheTimeAxis) {
  CDataObjectArray* bars = main_stock_->GetStockDynamicList();
  ASSERT_NE(bars, nullptr);
  const int n = static_cast<int>(bars->GetSize());
  const int last = n - 1;
  EXPECT_EQ(main_stock_->GetSignalIndex(last),
            canvas_->GetXPoint()->FindIndex(CBasicChart::KeyStamp((*bars)[last])));
  // The equality above would also hold if both lookups gave the same negative answer, so a real
  // position is required as well.
  EXPECT_GE(main_stock_->GetSignalIndex(last), 0);
  for (int outside : {-1, n}) EXPECT_EQ(main_stock_->GetSignalIndex(outside), -1);
}

TEST_F(SeriesDataTest, NextDateTimeStepsOverEqualKeysAndEndsPastTheLastBar) {
  CDataObjectArray* bars = main_stock_->GetStockDynamicList();
  ASSERT_NE(bars, nullptr);
  const int n = static_cast<int>(bars->GetSize());
  const LONGLONG lastKey = CBasicChart::KeyStamp((*bars)[n - 1]);
  // A later key than the bar's takes the bar's key; an earlier one changes nothing.
  LONGLONG key = lastKey + 1;
  int index = n - 1;
  EXPECT_EQ(main_stock_->NextDateTime(0, 0, &key, &index), 1);
  EXPECT_EQ(key, lastKey);
  EXPECT_EQ(index, n - 1);
  LONGLONG earlier = lastKey - 1;
  EXPECT_EQ(main_stock_->NextDateTime(0, 0, &earlier, &index), 0);
  EXPECT_EQ(earlier, lastKey - 1);
  // The index still stands on the last bar, as neither call before moved it. An equal key moves it
  // on to n, and from there the answer is -1.
  EXPECT_EQ(main_stock_->NextDateTime(0, 0, &key, &index), 0);
  EXPECT_EQ(index, n);
  EXPECT_EQ(main_stock_->NextDateTime(0, 0, &key, &index), -1);
}

// Bars of one value widen to a range around it; bars outside the keys are not looked at.
TEST_F(SeriesDataTest, PriceRangeBetweenKeysWidensAFlatValue) {
  struct Case {
    double value;
    LONGLONG first, last;
    double low, high;
    int answer;
  };
  // The three flat bars have keys 20000 apart, so k2 is the last one's key and a range from k2 + 1
  // on finds no bar.
  const LONGLONG k0 = 200007010901010000LL, k2 = k0 + 2 * 20000;
  const Case cases[] = {
      {10, k0, k2, 9, 11, 1},
      {0, k0, k2, -1, 1, 1},
      {10, k2 + 1, k2 + 5, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    BONGLISTSTRUCT* flat = CStock::MakeLineData(c.value, 3, "", nullptr, 0, 3);
    // Starting at 5, a value no case expects, shows that both outputs are written even when the
    // answer is 0.
    double low = 5, high = 5;
    EXPECT_EQ(main_stock_->GetPriceRangeBetween(&low, &high, c.first, c.last, flat->bars), c.answer);
    EXPECT_EQ(low, c.low);
    EXPECT_EQ(high, c.high);
    if (c.answer) EXPECT_EQ(main_stock_->GetSingleValue(), c.value);
    FreeDataString(flat);
  }
}

TEST_F(SeriesDataTest, AverageStepUsesTheTickOfTheMatchingPriceLevel) {
  CPtrArray* table = main_stock_->GetPriceScaleArray();
  // The array holds bare pointers, so they are kept here while the table is replaced and RemoveAll
  // frees none of them.
  std::vector<double*> saved;
  for (INT_PTR i = 0; i < table->GetSize(); ++i) saved.push_back(static_cast<double*>(table->GetAt(i)));
  table->RemoveAll();
  double broken[2] = {1000, 0};  // a tick of 0 would make the step endless
  double level[2] = {1000, 1};
  // Both entries have the level 1000 and the one with tick 0 comes first, so a step of 3 shows
  // that it was passed over.
  table->Add(broken);
  table->Add(level);
  EXPECT_EQ(main_stock_->GetAverageStep(100, 110, 5), 3) << "1 x (10 / 5 + 1)";
  EXPECT_EQ(main_stock_->GetAverageStep(100, 103, 5), 1) << "fewer ticks than divisions";
  EXPECT_EQ(main_stock_->GetAverageStep(100, 110, 0), 0);
  // The test's entries are local arrays and must leave the table before they go out of scope. The
  // checks above are EXPECTs, so a failed one still gets here.
  table->RemoveAll();
  for (double* p : saved) table->Add(p);
}

}  // namespace
}  // namespace charttests
