// The value axis: values to rows and back with margins, inverted and log scales, the
// tick-step rule, the first label, the divisor, and the label values of level lists and
// division modes.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "stratlab/canvas/canvas.h"
#include "pixelcanvas.h"
#include "platform/testing/capture.h"
#include "stratlab/objects/indicator.h"
#include "stratlab/objects/stock.h"
#include "stratlab/series/basicchart.h"
#include "stratlab/series/chartobject.h"
#include "stratlab/series/subcanvas.h"
#include "stratlab/series/yaxis.h"
#include "stratengine/series.h"

namespace yaxis_test {

// A pane with no caption line and no margins: it keeps its least caption band of 2 rows, so
// a plotting rectangle from row 8 to row 210 gives the rows of one from 10 without a band.
class YAxisTest : public ::testing::Test {
 protected:
  void SetUp() override {
    CANVAS_PROPERTY* property = canvas_.GetCanvasProperty();
    property->etc.UpMarginY = 0;
    property->etc.DownMarginY = 0;
    property->etc.SaveInverseY = 0;
    property->info.IsHLPoint = 0;
    property->info.IsHLPercent = 0;
    property->info.SubTitleKind = 0;
    Layout(CRect(0, 8, 300, 210));
  }
  void Layout(const CRect& plot, const CRect& left = CRect(), const CRect& right = CRect()) {
    pane_.SetLayoutRects(plot, left, right);
  }
  CANVAS_PROPERTY* Property() { return canvas_.GetCanvasProperty(); }
  CYAxis& Axis() { return *pane_.GetYAxis(); }

  CCanvas canvas_;
  CSubCanvas pane_{&canvas_};
  CStock stock_;
};

TEST_F(YAxisTest, ValuesMapToRowsInsideTheBand) {
  EXPECT_EQ(Axis().ValueToY(0, 100, 100, 0), 15);
  EXPECT_EQ(Axis().ValueToY(0, 100, 0, 0), 205);
  EXPECT_EQ(Axis().ValueToY(0, 100, 50, 0), 110);
  // Equal low and high: a row just above the band.
  EXPECT_EQ(Axis().ValueToY(50, 50, 50, 0), 11);
  Property()->etc.SaveInverseY = 1;
  EXPECT_EQ(Axis().ValueToY(0, 100, 0, 0), 15);
  EXPECT_EQ(Axis().ValueToY(0, 100, 100, 0), 205);
  // Rows come back to their values on both scales.
  EXPECT_NEAR(Axis().YToValue(0, 100, 15, 0), 0.0, 1e-9);
  Property()->etc.SaveInverseY = 0;
  EXPECT_NEAR(Axis().YToValue(0, 100, 110, 0), 50.0, 1e-9);
  EXPECT_NEAR(Axis().YToValue(0, 100, 205, 0), 0.0, 1e-9);
}

TEST_F(YAxisTest, LogScaleAndItsFallBack) {
  EXPECT_EQ(Axis().ValueToY(10, 1000, 100, 1), 110);
  EXPECT_NEAR(Axis().YToValue(10, 1000, 110, 1), 100.0, 1e-6);
  // A negative low maps linearly.
  EXPECT_EQ(Axis().ValueToY(-10, 1000, 100, 1), Axis().ValueToY(-10, 1000, 100, 0));
  EXPECT_NE(Axis().ValueToY(-10, 1000, 100, 1), 110);
}

TEST_F(YAxisTest, MarginsCaptionPrintingAndClamping) {
  // A price chart of the usual bar style marks its high and low.
  CBasicChart marked(nullptr, &stock_);
  struct {
    int caption, up, down, hlPoint, hlPercent, marked, printing;
    int top, bottom;  // rows of 100 and 0 on 0 .. 100; printing doubles the 2-row band too
  } cases[] = {
      {0, 0, 0, 0, 0, 0, 0, 15, 205},   {20, 0, 0, 0, 0, 0, 0, 35, 205},  {0, 10, 6, 0, 0, 0, 0, 25, 199},
      {0, 0, 0, 1, 1, 1, 0, 30, 195},   {0, 0, 0, 1, 1, 0, 0, 15, 205},   {0, 10, 6, 0, 0, 0, 1, 42, 188},
      {0, 0, 0, 1, 0, 1, 1, 42, 180},
  };
  for (const auto& c : cases) {
    Property()->info.SubTitleKind = c.caption ? 1 : 0;
    Property()->font.FontSize = c.caption;  // the caption band is the font size + 2
    Property()->etc.UpMarginY = c.up;
    Property()->etc.DownMarginY = c.down;
    Property()->info.IsHLPoint = c.hlPoint;
    Property()->info.IsHLPercent = c.hlPercent;
    marked.SetSubCanvas(c.marked ? &pane_ : nullptr);
    Axis().SetPrinting(c.printing);
    EXPECT_EQ(Axis().ValueToY(0, 100, 100, 0), c.top) << c.caption << "/" << c.up << "/" << c.printing;
    EXPECT_EQ(Axis().ValueToY(0, 100, 0, 0), c.bottom) << c.caption << "/" << c.up << "/" << c.printing;
  }
  Axis().SetPrinting(0);
  Property()->info.SubTitleKind = 0;
  Property()->etc.UpMarginY = 0;
  Property()->etc.DownMarginY = 0;
  Property()->info.IsHLPoint = Property()->info.IsHLPercent = 0;
  EXPECT_EQ(Axis().ValueToY(0, 1, 1e12, 0), -32768);
  EXPECT_EQ(Axis().ValueToY(0, 1, -1e12, 0), 32767);
  // A band squeezed below nothing still maps.
  Layout(CRect(0, 8, 300, 14));
  EXPECT_EQ(Axis().ValueToY(0, 100, 100, 0), 9);
  double prices[4] = {10, 100, 0, 50};
  int rows[4];
  Layout(CRect(0, 8, 300, 210));
  Axis().ValuesToY(0, 100, 0, prices, rows);
  EXPECT_EQ(rows[0], 186);
  EXPECT_EQ(rows[1], 15);
  EXPECT_EQ(rows[2], 205);
  EXPECT_EQ(rows[3], 110);
}

TEST_F(YAxisTest, SeriesAskTheirPanesAxisWithTheirRange) {
  CChartObject series;
  EXPECT_EQ(series.GetYPos(50), 0);
  series.SetSubCanvas(&pane_);
  series.SetScaleMode(0);
  series.SetDataRange(0, 100);
  EXPECT_EQ(series.GetYPos(100), 15);
  EXPECT_EQ(series.GetYPos(0), 205);
  EXPECT_NEAR(series.GetValueAtY(110), 50.0, 1e-9);
  series.SetSubCanvas(nullptr);
}

TEST_F(YAxisTest, RangeDefaultsAndClamps) {
  double low, high;
  Axis().SetRange(0, 0);
  Axis().GetRange(&low, &high);
  EXPECT_EQ(low, -1.0);
  EXPECT_EQ(high, 1.0);
  Axis().SetRange(-2e19, 3e19);
  Axis().GetRange(&low, &high);
  EXPECT_EQ(low, -9.999999980506448e18);
  EXPECT_EQ(high, 9.999999980506448e18);
  Axis().SetRange(-5, 7);
  Axis().GetRange(&low, &high);
  EXPECT_EQ(low, -5.0);
  EXPECT_EQ(high, 7.0);
}

TEST_F(YAxisTest, TickStepOfTwoDecimalsOnTwoHundredPixels) {
  Layout(CRect(0, 0, 300, 200));
  const int anchor = Axis().ValueToY(1.0, 2.0, 1.5, 0);
  double minor = 0, major = 0;
  Axis().CalcTickStep(1.0, 2.0, 12, anchor, 0, &minor, &major, 100);
  EXPECT_DOUBLE_EQ(major, 0.5);
  EXPECT_DOUBLE_EQ(minor, 0.1);
  // One minor step stays more than a text height apart.
  EXPECT_GT(std::abs(Axis().ValueToY(1.0, 2.0, 1.6, 0) - anchor), 12);
  // A tall pane keeps five text heights: 60 of 690 rows of 0 .. 1000 is about 87 units.
  Layout(CRect(0, 0, 300, 700));
  Axis().CalcTickStep(0, 1000, 12, Axis().ValueToY(0, 1000, 500, 0), 0, &minor, &major, 1);
  EXPECT_DOUBLE_EQ(major, 100.0);
  EXPECT_DOUBLE_EQ(minor, 50.0);
}

TEST(YAxisScale, FirstLabelDivisorAndFixedSteps) {
  EXPECT_DOUBLE_EQ(CYAxis::CalcFirstLabel(1.5, 0.5, 100), 1.5);
  EXPECT_DOUBLE_EQ(CYAxis::CalcFirstLabel(1.73, 0.5, 100), 1.5);
  EXPECT_DOUBLE_EQ(CYAxis::CalcFirstLabel(1234.0, 100, 1), 1200.0);
  // A major step that rounds to nothing leaves the middle value.
  EXPECT_DOUBLE_EQ(CYAxis::CalcFirstLabel(3.0, 0.001, 1), 3.0);

  EXPECT_EQ(CYAxis::CalcDivisor(9, 7, 50), 1000.0);
  EXPECT_EQ(CYAxis::CalcDivisor(6, 7, 50), 1.0);
  EXPECT_EQ(CYAxis::FormatValue(1000, 0, nullptr), CString("1000"));
  EXPECT_EQ("x" + CYAxis::FormatValue(CYAxis::CalcDivisor(9, 7, 50), 0, nullptr), CString("x1000"));
  EXPECT_EQ(CYAxis::FormatValue(123456789.0, 0, nullptr), CString("123456789"));
  EXPECT_EQ(CYAxis::FormatValue(1.5, 2, nullptr), CString("1.50"));

  EXPECT_DOUBLE_EQ(CYAxis::CalcFixedStep(1, 4, 10, 30, nullptr), 5.0);
  EXPECT_DOUBLE_EQ(CYAxis::CalcFixedStep(2, 4, 10, 30, nullptr), 0.01);
  EXPECT_EQ(CYAxis::IntPow(10, 5), 100000);
  EXPECT_EQ(CYAxis::RoundToUnits(2.5), 3.0);
  EXPECT_EQ(CYAxis::RoundToUnits(-2.5), -2.0);

  CODE_INFO code;
  std::memset(&code, 0, sizeof(code));
  code.notationBase = 1;
  code.priceDecimals = 3;
  int fractional = -1;
  EXPECT_EQ(CYAxis::GetScaleDecimals(&code, 2, &fractional), 3);
  EXPECT_EQ(fractional, 0);
  code.notationBase = 32;
  code.notationSubBase = 2;
  EXPECT_EQ(CYAxis::GetScaleDecimals(&code, 2, &fractional), 4);
  EXPECT_EQ(fractional, 1);
  EXPECT_EQ(CYAxis::GetScaleDecimals(nullptr, 2, &fractional), 2);
}

TEST_F(YAxisTest, AverageStepFollowsThePriceLevelTable) {
  EXPECT_DOUBLE_EQ(stock_.GetAverageStep(10, 30, 4), 5.0);  // no table: the range over n
  EXPECT_EQ(stock_.GetAverageStep(10, 30, 0), 0.0);
  // Below 50 the tick is 0.5, above it 1.
  const double bands[2][2] = {{50, 0.5}, {1e9, 1.0}};
  for (const auto& band : bands) {
    void* level = ::operator new(sizeof band);
    std::memcpy(level, band, sizeof band);
    stock_.GetPriceScaleArray()->Add(level);
  }
  EXPECT_DOUBLE_EQ(stock_.GetAverageStep(10, 30, 4), 5.5);   // 40 ticks: 0.5 x (40 / 4 + 1)
  EXPECT_DOUBLE_EQ(stock_.GetAverageStep(60, 61.5, 4), 1.0);  // one tick of 1
  EXPECT_DOUBLE_EQ(stock_.GetAverageStep(60, 60.7, 4), 0.5);  // none of 1: the level before
  EXPECT_DOUBLE_EQ(CYAxis::CalcFixedStep(2, 4, 10, 30, &stock_), 5.5);
}

TEST_F(YAxisTest, LabelValuesOfLevelListsDivisionModesAndSteps) {
  Layout(CRect(0, 0, 300, 200));
  const std::vector<double> levels = {1.2, 1.4, 1.7, 1.9};
  YAXIS_TICKS ticks = Axis().CalcTicks(1.0, 2.0, 0, 0, 10, 0.1, 0.5, 1.5, levels);
  EXPECT_EQ(ticks.labels, levels);
  EXPECT_TRUE(ticks.minors.empty());

  // Mode 1: an equal split labels from low, then the value that ended the loop.
  ticks = Axis().CalcTicks(0, 100, 0, 1, 4, 25, 25, 0, {});
  EXPECT_EQ(ticks.labels, (std::vector<double>{0, 25, 50, 75, 100}));
  // Mode 2 stops at the division count.
  ticks = Axis().CalcTicks(0, 100, 0, 2, 2, 10, 10, 0, {});
  EXPECT_EQ(ticks.labels, (std::vector<double>{0, 10, 20}));

  // Mode 0: labels every major step from the first label across the visible values,
  // minor ticks between.
  ticks = Axis().CalcTicks(1.0, 2.0, 0, 0, 10, 0.1, 0.5, 1.5, {});
  ASSERT_EQ(ticks.labels.size(), 3u);
  EXPECT_NEAR(ticks.labels[0], 1.5, 1e-9);
  EXPECT_NEAR(ticks.labels[1], 1.0, 1e-9);
  EXPECT_NEAR(ticks.labels[2], 2.0, 1e-9);
  EXPECT_EQ(ticks.minors.size(), 8u);
  // A step that adds nothing to the values ends the walk.
  ticks = Axis().CalcTicks(1e18, 1e18 + 1e6, 0, 0, 10, 1e-3, 1e-2, 1e18, {});
  EXPECT_LE(ticks.labels.size() + ticks.minors.size(), 2u);
}

// A pane of 300 x 220 pixels with its plotting rectangle from row 10 to row 210 and the
// axis columns the test gives, painting one series with a range.
class YAxisPaintTest : public YAxisTest {
 protected:
  void Paint(const CRect& left, const CRect& right, double low, double high, int bGrid, const char* file) {
    Layout(CRect(left.Width(), 10, 300 - right.Width(), 210), left, right);
    series_.SetSubCanvas(&pane_);
    series_.SetScaleMode(0);
    series_.SetDataRange(low, high);
    Axis().SetGridInfo(PS_SOLID, kGrid, bGrid);
    picture_.Fill(RGB(255, 255, 255));
    picture_.dc().SetTextColor(RGB(0, 0, 0));
    picture_.dc().SetBkColor(RGB(255, 255, 255));
    Axis().Draw(&picture_.dc());
    if (file) {
      const std::string dir = std::string(SCREENSHOT_DIR) + "/panes";
      std::filesystem::create_directories(dir);
      EXPECT_TRUE(platform::test::SaveBitmapToPng(picture_.bitmap(), dir + "/" + file)) << file;
    }
  }
  // Rows of the plotting area's column x painted in the grid colour.
  int GridRows(int x) const {
    int rows = 0;
    for (int y = 0; y < picture_.height(); ++y) rows += picture_.At(x, y) == kGrid;
    return rows;
  }
  static constexpr COLORREF kGrid = RGB(0, 160, 0);
  CChartObject series_;
  stratlabtest::PixelCanvas picture_{300, 220};
};

TEST_F(YAxisPaintTest, WideValuesGetADivisorAndItsBox) {
  Paint(CRect(0, 0, 0, 0), CRect(250, 10, 300, 210), 0, 123456789, 1, "yaxis_divisor.png");
  const int digit = picture_.dc().GetTextExtent("9", 1).cx;
  ASSERT_GT(digit * 9, 42) << "the font's digits fit the column";
  EXPECT_EQ(Axis().GetUnitValue(), CYAxis::CalcDivisor(9, digit, 50));
  EXPECT_GT(Axis().GetUnitValue(), 1.0);
  EXPECT_EQ(Axis().GetMainSeries(), &series_);
  // The box stands at the bottom of the column, the boundary line along its left edge.
  EXPECT_NE(picture_.Painted(RGB(255, 255, 255)).Width(), 0);
  EXPECT_EQ(picture_.At(250, 100), RGB(0, 0, 0));
  int boxInk = 0;
  for (int y = 195; y < 210; ++y)
    for (int x = 252; x < 300; ++x) boxInk += picture_.At(x, y) == RGB(0, 0, 0);
  EXPECT_GT(boxInk, 0);
  EXPECT_GE(GridRows(100), 2);

  // A narrow range needs no divisor; the grid follows its flag.
  Paint(CRect(0, 0, 0, 0), CRect(250, 10, 300, 210), 1.0, 2.0, 0, nullptr);
  EXPECT_EQ(Axis().GetUnitValue(), 1.0);
  EXPECT_EQ(GridRows(100), 0);
}

TEST_F(YAxisPaintTest, ScalesOnTheLeftAndOnBothSides) {
  Paint(CRect(0, 10, 50, 210), CRect(0, 0, 0, 0), 1000, 2000, 1, "yaxis_left.png");
  EXPECT_EQ(picture_.At(49, 100), RGB(0, 0, 0));
  EXPECT_GE(GridRows(150), 2);

  // Both columns: a second series with the other side shows its own scale on the left.
  CIndicator other;
  other.SetSubCanvas(&pane_);
  other.SetScaleMode(0);
  other.SetDataRange(5, 5);
  series_.SetAxisSide(1);
  other.SetAxisSide(2);
  Layout(CRect(50, 10, 250, 210), CRect(0, 10, 50, 210), CRect(250, 10, 300, 210));
  series_.SetDataRange(0, 100);
  series_.SetSubCanvas(&pane_);  // the main series heads the pane
  picture_.Fill(RGB(255, 255, 255));
  Axis().Draw(&picture_.dc());
  EXPECT_EQ(Axis().GetSecondSeries(), &other);
  // The empty own range of the second series became -1 .. 1.
  double low = 0, high = 0;
  other.GetValueRange(&low, &high);
  EXPECT_EQ(low, -1.0);
  EXPECT_EQ(high, 1.0);
  EXPECT_EQ(picture_.At(250, 100), RGB(0, 0, 0));
  EXPECT_EQ(picture_.At(49, 100), RGB(0, 0, 0));
  const std::string dir = std::string(SCREENSHOT_DIR) + "/panes";
  std::filesystem::create_directories(dir);
  EXPECT_TRUE(platform::test::SaveBitmapToPng(picture_.bitmap(), dir + "/yaxis_both.png"));
  other.SetSubCanvas(nullptr);
}

}  // namespace yaxis_test
