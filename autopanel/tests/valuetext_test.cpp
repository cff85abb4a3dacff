#include "screen/valuetext.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "basekit/kitdata.h"
#include "symboltable/symboltable.h"

namespace valuetext_test {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

TEST(ValueTextTest, SignCodesPickThePriceColoursOfTheRecord) {
  TIV_AFX_DATA& data = TIV_AFX_DATA::GetData();
  const COLORREF up = data.clrTextUp;
  EXPECT_EQ(GetSignColor(2), RGB(255, 0, 0));
  EXPECT_EQ(GetSignColor(5), RGB(0, 0, 206));
  EXPECT_EQ(GetSignColor(3), RGB(0, 0, 0));
  struct {
    int sign;
    COLORREF colour;
  } cases[] = {{1, data.clrTextUp},     {2, data.clrTextUp},     {4, data.clrTextDown},
               {5, data.clrTextDown},   {3, data.clrTextSteady}, {0, data.clrTextSteady},
               {-1, data.clrTextSteady}, {6, data.clrTextSteady}};
  for (const auto& c : cases) EXPECT_EQ(GetSignColor(c.sign), c.colour) << c.sign;
  data.clrTextUp = RGB(1, 2, 3);
  EXPECT_EQ(GetSignColor(1), RGB(1, 2, 3));
  data.clrTextUp = up;
}

TEST(ValueTextTest, KeepPriceForCodeGivesThePriceBitForBit) {
  const double price = -0.0;
  const double got = KeepPriceForCode(price, nullptr);
  EXPECT_EQ(std::memcmp(&got, &price, sizeof price), 0);
  CODE_TABLE code{};
  EXPECT_EQ(KeepPriceForCode(3.14159, &code), 3.14159);
}

TEST(ValueTextTest, ScaledLongsRoundHalfAwayFromZeroAndSaturate) {
  struct {
    double value;
    LONG units;
  } cases[] = {
      {kSpotNoValue, 0},           {kNaN, 0},          {0.0, 0},           {-0.0, 0},
      {1.23456, 12346},            {-1.23456, -12346}, {2.5, 25000},       {-0.5, -5000},
      {12.3456, 123456},           {0.00004, 0},       {0.99996, 10000},   {214748.3647, 2147483647},
      {-214748.3647, -2147483647}, {214748.3648, 2147483647},              {-1e12, -2147483647},
      {kInf, 2147483647},          {-kInf, -2147483647},
  };
  for (const auto& c : cases) EXPECT_EQ(DoubleToScaledLong(c.value), c.units) << c.value;
}

TEST(ValueTextTest, PriceTextsGroupTheRoundedValueAndMarkEmptyValues) {
  struct {
    double value;
    int decimals;
    const char* text;
  } cases[] = {
      {kSpotNoValue, 2, "-"},   {kNaN, 0, "-"},           {kInf, 4, "-"},          {-kInf, 9, "-"},
      {0.0, 2, "0.00"},         {2 * kSpotNoValue, 2, "0.00"},                    {1234.5, 2, "1,234.50"},
      {-1234.5, 2, "-1,234.50"}, {999.999, 2, "1,000.00"}, {999.994, 2, "999.99"}, {0.1234, 4, "0.1234"},
      {-3.14159, 2, "-3.14"},   {5.5, 0, "6"},            {5.5, -3, "6"},          {1.5, 12, "1.500000000"},
  };
  for (const auto& c : cases) EXPECT_STREQ(FormatPriceText(c.value, c.decimals), c.text) << c.value << " " << c.decimals;
}

}  // namespace valuetext_test
