// The report value conversion: factors and decimals from the basic data and the switches,
// the converted texts, and the result graph tied to its x axis.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "stratlab/reports/simbasicdata.h"
#include "stratlab/graphs/simulationresultgraph.h"
#include "stratlab/series/reportvalue.h"
#include "stratlab/series/xaxis.h"

namespace reportvalue_test {

// The check on the returned pointer holds FormatValue to handing back its own output argument.
// Decimals of -1 leave the number of places to the conversion itself; flag 1 writes the digits
// without thousands separators.
std::string Text(const _ICalcReport& calc, double value, int flag = 1, int decimals = -1) {
  CString out;
  EXPECT_EQ(calc.FormatValue(&out, value, flag, decimals), &out);
  return out.GetString();
}

// The default rate of 7 and base price of 10 differ, so a result shows which of the two factors
// went into it.
SimBasicData Record(int priceUnit, double priceScale, double exchangeRate = 7.0, double basePrice = 10.0) {
  SimBasicData data;
  data.PriceUnit = priceUnit;
  data.PriceScale = priceScale;
  data.ExchangeRate = exchangeRate;
  data.BasePrice = basePrice;
  return data;
}

TEST(ReportValue, WithoutBasicDataValuesPassUnchangedWithTwoDecimals) {
  _ICalcReport calc;
  EXPECT_EQ(calc.GetDecimals(), 2);
  EXPECT_EQ(calc.ConvertValue(1234.5678), 1234.5678);
  EXPECT_EQ(Text(calc, 1234.5678), "1234.57");
  EXPECT_EQ(Text(calc, 1234.5678, 0), "1,234.57") << "flag 0 groups";
  // The switches have nothing to convert with.
  calc.SetUsePriceUnit(1);
  calc.SetUseFactor1(1);
  calc.SetUseFactor2(1);
  EXPECT_EQ(calc.ConvertValue(1234.5678), 1234.5678);
  EXPECT_EQ(calc.GetDecimals(), 2);
  // Fixed decimals work without a record too: 0 places round -1234.5678 to -1235.
  calc.SetFormatInfo(1, 0);
  EXPECT_EQ(Text(calc, -1234.5678), "-1235");
}

TEST(ReportValue, ThePriceScaleSwitchDividesAndSetsTwoDecimals) {
  SimBasicData data = Record(4, 0.0001);
  _ICalcReport calc;
  calc.SetCodeRecord(&data);
  // The factors multiply and the price scale divides. With all three switches on, 1.2345 * 7 * 10
  // = 86.415, and 86.415 / 0.0001 = 864150. The decimals are 4 from PriceUnit, 2 once the price
  // scale is on, and the fixed count above both.
  struct {
    int priceScale, exchangeRate, basePrice, fixed, fixedDecimals;
    double converted;
    int decimals;
  } cases[] = {
      {0, 0, 0, 0, 2, 1.2345, 4},             // the instrument's decimals
      {1, 0, 0, 0, 2, 12345, 2},              // in price units
      {0, 1, 0, 0, 2, 1.2345 * 7, 4},         // the exchange rate leaves the decimals
      {1, 1, 0, 0, 2, 1.2345 * 7 / 0.0001, 2},
      {0, 1, 1, 0, 2, 1.2345 * 7 * 10, 4},
      {1, 1, 1, 0, 2, 1.2345 * 7 * 10 / 0.0001, 2},
      {0, 0, 0, 1, 3, 1.2345, 3},             // the caller's fixed decimals win
      {1, 0, 0, 1, 5, 12345, 5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.priceScale << c.exchangeRate << c.basePrice << c.fixed);
    calc.SetUsePriceUnit(c.priceScale);
    calc.SetUseFactor1(c.exchangeRate);
    calc.SetUseFactor2(c.basePrice);
    calc.SetFormatInfo(c.fixed, c.fixedDecimals);
    EXPECT_DOUBLE_EQ(calc.ConvertValue(1.2345), c.converted);
    EXPECT_EQ(calc.GetDecimals(), c.decimals);
  }
  // The record may change under the conversion; the next setter reads it again.
  calc.SetFormatInfo(0, 2);
  calc.SetUsePriceUnit(0);
  data.PriceUnit = 1;
  // Still 4 although PriceUnit is now 1: the decimals are worked out in the setters and kept, not
  // read from the record at each call.
  EXPECT_EQ(calc.GetDecimals(), 4);
  calc.SetCodeRecord(&data);
  EXPECT_EQ(calc.GetDecimals(), 1);
  // Without a record the defaults return, two decimals and a rate of 1, so nothing of the old
  // record stays behind.
  calc.SetCodeRecord(nullptr);
  EXPECT_EQ(calc.GetDecimals(), 2);
  EXPECT_EQ(calc.GetExchangeRate(), 1.0);
}

TEST(ReportValue, FormatValueTakesTheGivenDecimalsAndTheFractionFormat) {
  SimBasicData data = Record(4, 1.0);
  _ICalcReport calc;
  calc.SetCodeRecord(&data);
  EXPECT_EQ(Text(calc, 2.5), "2.5000");
  EXPECT_EQ(Text(calc, 2.5, 1, 3), "2.500") << "3 decimals whatever is in use";
  EXPECT_EQ(Text(calc, 2.5, 1, 0), "3");
  // A price in 32nds: the record's fraction format.
  data.Bases = 32;
  data.BasesLength = 2;
  // 0.515625 * 32 = 16.5, written after the apostrophe with the one decimal asked for. No setter
  // ran after Bases changed, so FormatValue reads the fraction format from the record at the call.
  EXPECT_EQ(Text(calc, 110.515625, 1, 1), "110'16.5");
}

TEST(ReportValue, ADamagedPriceScaleDoesNotDivideByZero) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  for (double scale : {0.0, nan, std::numeric_limits<double>::infinity()}) {
    SimBasicData data = Record(2, scale);
    _ICalcReport calc;
    calc.SetCodeRecord(&data);
    // The switch has to be on, as ConvertValue leaves the scale out otherwise. A scale of 0, NaN
    // or infinity is then replaced by 1, and 12.5 comes back unchanged.
    calc.SetUsePriceUnit(1);
    EXPECT_EQ(calc.GetPriceScale(), 1.0) << scale;
    EXPECT_EQ(calc.ConvertValue(12.5), 12.5) << scale;
  }
}

TEST(ReportValue, TheResultGraphGivesItselfToItsXAxis) {
  CSimulationResultGraph graph;
  // No window has been created here, so the axis and its link back to the graph exist from
  // construction on.
  ASSERT_NE(graph.GetXAxis(), nullptr);
  EXPECT_EQ(graph.GetXAxis()->GetGraph(), &graph);
  EXPECT_EQ(graph.GetXAxis()->GetPointPlacement(), 1);
  EXPECT_EQ(graph.GetCalcReport().GetDecimals(), 2);
}

}  // namespace reportvalue_test
