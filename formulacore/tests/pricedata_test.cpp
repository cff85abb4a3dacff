// The engine's price data: items of past bars, the bar of a moment, derived daily bars and
// the daily lookup, and the tick size of a price.
#include <gtest/gtest.h>

#include <vector>

#include "formulacore/engine.h"
#include "formulacore/pricedata.h"
#include "platform/afxcoll.h"

namespace {

// Main bars of 10:00 and 14:00 on consecutive days from 20261216 (days bars a day).
struct Series {
  Series(int days, int perDay) {
    bars.SetSize(days * perDay);
    for (int d = 0; d < days; ++d)
      for (int k = 0; k < perDay; ++k) {
        DATA_OBJECT& bar = bars[d * perDay + k];
        int64_t date = 20261216 + d;
        int64_t time = 100000 + 40000 * k;
        bar.secondKey = (date * 1000000 + time) * 10000;
        bar.firstKey = bar.secondKey;
        bar.open = 10 * d + k + 1;
        bar.high = 10 * d + k + 5;
        bar.low = 10 * d + k;
        bar.close = 10 * d + k + 2;
        bar.volume = 100;
        bar.openInterest = d;
      }
    input.bars[0] = &bars;
    PriceDataSet(&data, &input);
  }
  CArrayEx<DATA_OBJECT> bars;
  SysLangResultInput input{};
  CData data;
};

TEST(PriceData, PastItemsAndFutureBars) {
  Series s(1, 5);
  s.data.currentBar = 2;
  double v = 0;
  EXPECT_EQ(1, PriceDataPastItem(&s.data, 4, 1, &v));
  EXPECT_EQ(3, v);
  EXPECT_EQ(1, PriceDataPastItem(&s.data, 4, 3, &v));
  EXPECT_EQ(kPriceAbsent, v) << "a later bar is not visible";
  EXPECT_EQ(1, PriceDataPastItem(&s.data, 4, -1, &v));
  EXPECT_EQ(kPriceAbsent, v);
  EXPECT_EQ(0, PriceDataPastItem(&s.data, 17, 1, &v));
  EXPECT_EQ(0, PriceDataPastItem(&s.data, 205, 1, &v));
  EXPECT_EQ(1, PriceDataPastItem(&s.data, 204, 1, &v));
  EXPECT_EQ(140000, v);
  EXPECT_EQ(1, PriceDataPastItem(&s.data, 0, 1, &v));
  EXPECT_EQ(2, v) << "item 0 is the current bar";
  s.data.currentBar = 5;
  EXPECT_EQ(0, PriceDataPastItem(&s.data, 4, 1, &v));
  EXPECT_EQ(2 + 4, s.data.values[0]) << "the last main close";
}

TEST(PriceData, ResultKeysOfVisibleBars) {
  Series s(1, 3);
  s.data.currentBar = 1;
  int32_t key[2];
  EXPECT_EQ(1, PriceDataResultKey(&s.data, 1, 18, key));
  int64_t joined = int64_t(uint32_t(key[0])) | int64_t(key[1]) << 32;
  EXPECT_EQ(s.bars[1].secondKey, joined);
  EXPECT_EQ(1, PriceDataResultKey(&s.data, 2, 18, key));
  EXPECT_EQ(-1, key[0]);
  EXPECT_EQ(-1, key[1]);
  s.data.currentBar = 3;
  EXPECT_EQ(0, PriceDataResultKey(&s.data, 1, 18, key));
}

TEST(PriceData, BarOfAMomentByBinarySearch) {
  Series s(4, 2);  // 8 bars
  s.data.currentBar = 3;
  struct Case {
    int32_t date, time, bar;
  };
  const Case cases[] = {
      {20261216, 100000, 0}, {20261215, 0, 0},       {20261216, 100001, 1},
      {20261216, 140000, 1}, {20261217, 120000, 3},  {20261219, 100000, 6},
      {20261219, 140000, 7}, {20261230, 0, 7},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.bar, PriceDataBarOf(&s.data, c.date, c.time)) << c.date << " " << c.time;
  // The same answers as a scan from bar 1.
  for (int64_t moment = 20261216090000; moment <= 20261220000000; moment += 5000) {
    int32_t date = int32_t(moment / 1000000), time = int32_t(moment % 1000000);
    int32_t scan = 0;
    if (moment > 20261216100000) {
      scan = s.bars.GetSize() - 1;
      for (int i = 1; i < s.bars.GetSize() - 1; ++i)
        if (s.bars[i].secondKey / 10000 >= moment) {
          scan = i;
          break;
        }
    }
    ASSERT_EQ(scan, PriceDataBarOf(&s.data, date, time)) << moment;
  }
  CData empty;
  EXPECT_EQ(-1, PriceDataBarOf(&empty, 20261216, 0));
}

TEST(PriceData, DerivedDailyBars) {
  {
    Series one(1, 3);
    EXPECT_EQ(0, PriceDataBuildDaily(&one.data));
    ASSERT_NE(nullptr, one.data.daily);
    EXPECT_EQ(0, one.data.daily->GetSize());
    double v;
    EXPECT_EQ(0, PriceDataDaily(&one.data, 2, 1, 20261216, &v));
    EXPECT_EQ(kPriceAbsent, v);
  }
  Series three(3, 2);
  double v = 0;
  // The lookup builds the days: the second and the third.
  EXPECT_EQ(1, PriceDataDaily(&three.data, 2, 0, 20261218, &v));
  ASSERT_NE(nullptr, three.data.daily);
  ASSERT_EQ(2, three.data.daily->GetSize());
  const DATA_OBJECT& second = (*three.data.daily)[0];
  EXPECT_EQ(11, second.open);
  EXPECT_EQ(16, second.high);
  EXPECT_EQ(10, second.low);
  EXPECT_EQ(13, second.close);
  EXPECT_EQ(200, second.volume);
  EXPECT_EQ(1, second.openInterest);
  EXPECT_EQ(26, v) << "n = 0: that day's high";
  EXPECT_EQ(1, PriceDataDaily(&three.data, 2, 1, 20261218, &v));
  EXPECT_EQ(16, v) << "n = 1: the day before";
  EXPECT_EQ(0, PriceDataDaily(&three.data, 2, 2, 20261218, &v));
  // A date that is not a daily bar yet: one day back is the last daily bar.
  EXPECT_EQ(1, PriceDataDaily(&three.data, 4, 1, 20261219, &v));
  EXPECT_EQ(23, v);
  EXPECT_EQ(0, PriceDataDaily(&three.data, 4, 1, 20261201, &v));
  // New data drops the derived bars.
  PriceDataSet(&three.data, &three.input);
  EXPECT_EQ(nullptr, three.data.daily);
}

TEST(PriceData, TickSizeByPrice) {
  Series s(1, 1);
  EXPECT_EQ(0.01, PriceDataTick(&s.data, 999.99, -1));
  SysLangSeriesInfo info{};
  double low[2] = {1000, 0.5}, high[2] = {10000, 5};
  CPtrArray table;
  table.Add(low);
  table.Add(high);
  info.tickTable = &table;
  info.codeCategory = '3';
  s.input.series[0] = &info;
  PriceDataSet(&s.data, &s.input);
  EXPECT_EQ(3, info.codeCategory);
  EXPECT_EQ(0.5, PriceDataTick(&s.data, 999.99, -1));
  EXPECT_EQ(5, PriceDataTick(&s.data, 1000, 0));
  EXPECT_EQ(10.5, PriceDataTick(&s.data, 10500, 0));
}

}  // namespace
