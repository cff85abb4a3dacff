// The bar styles: the golden pixels of candles, high-low bars, close points, equivolume
// boxes, the flow band and the tower, and their hit tests.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "pixelcanvas.h"
#include "stratlab/series/bartype.h"

namespace bartype_test {

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kUp = RGB(223, 2, 2);
constexpr COLORREF kDown = RGB(0, 0, 206);

template <class Style>
void Prepare(Style& style, int nHalf, int nPen = 1) {
  style.SetWidths(nPen, nHalf);
  style.SetColors(kUp, kDown);
}

TEST(BarStyles, CandleBodiesAndWicks) {
  struct {
    const char* name;
    int half, open, high, low, close, rising;
    CRect painted;
  } cases[] = {
      // Spacing 8 gives half body 3: body Rectangle(97, 30, 104, 41), wick 20 .. 49.
      {"rising", 3, 40, 20, 50, 30, 1, CRect(97, 20, 104, 50)},
      {"falling", 3, 30, 20, 50, 40, 0, CRect(97, 20, 104, 50)},
      {"doji is one pixel tall", 3, 35, 35, 35, 35, 1, CRect(97, 35, 104, 36)},
      {"falling one pixel apart is three tall", 3, 35, 35, 36, 36, 0, CRect(97, 35, 104, 38)},
      {"rising one pixel apart is two tall", 3, 36, 35, 36, 35, 1, CRect(97, 35, 104, 37)},
      // Spacing 2 gives half body 1; half width 0 still gives two columns.
      {"spacing 2", 1, 40, 30, 40, 30, 1, CRect(99, 30, 102, 41)},
      {"half width 0", 0, 40, 30, 40, 30, 1, CRect(100, 30, 102, 41)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    stratlabtest::PixelCanvas picture(200, 80);
    CCandleBar candle;
    Prepare(candle, c.half);
    candle.CreateGdi(&picture.dc(), 1, 1);
    candle.DrawCandle(&picture.dc(), 100, c.open, c.high, c.low, c.close, c.rising);
    EXPECT_EQ(picture.Painted(kWhite), c.painted);
    const COLORREF colour = c.rising ? kUp : kDown;
    EXPECT_EQ(picture.At(c.painted.left, std::min(c.open, c.close)), colour);
    EXPECT_EQ(picture.At(100, c.painted.top), colour);
  }
  // An unfilled rising body is background inside its outline; its wick runs behind it.
  stratlabtest::PixelCanvas picture(200, 80);
  CCandleBar candle;
  Prepare(candle, 3);
  candle.CreateGdi(&picture.dc(), 0, 1);
  candle.DrawCandle(&picture.dc(), 100, 40, 20, 50, 30, 1);
  EXPECT_EQ(picture.At(99, 35), kWhite);
  EXPECT_EQ(picture.At(97, 35), kUp);
  EXPECT_EQ(picture.At(100, 45), kUp);
  EXPECT_TRUE(candle.HitTest(103, 35, 100, 40, 20, 50, 30));
  EXPECT_TRUE(candle.HitTest(98, 17, 100, 40, 20, 50, 30)) << "the wick's margin";
  EXPECT_FALSE(candle.HitTest(108, 45, 100, 40, 20, 50, 30));
}

TEST(BarStyles, TrendCandlesAreHollowWhenRising) {
  stratlabtest::PixelCanvas picture(200, 80);
  CCandleTrendBar trend;
  Prepare(trend, 3);
  trend.SetColors3(kUp, kDown, RGB(0, 255, 0));
  trend.CreateGdi(&picture.dc());
  // Below the previous close but rising from its open: down colour, hollow.
  trend.DrawCandle(&picture.dc(), 50, 40, 20, 50, 30, 1, 1);
  EXPECT_EQ(picture.At(47, 35), kDown);
  EXPECT_EQ(picture.At(49, 35), kWhite);
  // Unchanged and falling: filled in the unchanged colour.
  trend.DrawCandle(&picture.dc(), 150, 30, 20, 50, 40, 0, 0);
  EXPECT_EQ(picture.At(149, 35), RGB(0, 255, 0));
}

TEST(BarStyles, HighLowBarTicksAreHalfBodyPlusOneLong) {
  // Spacing 8: the series passes half body + 1 = 4.
  stratlabtest::PixelCanvas picture(200, 80);
  CHLCBar hlc;
  Prepare(hlc, 4);
  hlc.CreatePens();
  hlc.DrawBar(&picture.dc(), 100, 40, 20, 50, 30, 1);
  // The line runs from the low row up to the high row, which the pen leaves out.
  EXPECT_EQ(picture.Painted(kWhite), CRect(100, 21, 104, 51));
  EXPECT_EQ(picture.At(103, 30), kUp);
  EXPECT_EQ(picture.At(103, 40), kWhite) << "no open tick";
  EXPECT_TRUE(hlc.HitTest(106, 31, 100, 40, 20, 50, 30));
  EXPECT_FALSE(hlc.HitTest(94, 40, 100, 40, 20, 50, 30));

  picture.Fill(kWhite);
  COHLCBar ohlc;
  Prepare(ohlc, 4);
  ohlc.CreatePens();
  ohlc.DrawBar(&picture.dc(), 100, 40, 20, 50, 30, 0);
  EXPECT_EQ(picture.Painted(kWhite), CRect(97, 21, 104, 51));
  EXPECT_EQ(picture.At(97, 40), kDown);
  EXPECT_TRUE(ohlc.HitTest(94, 40, 100, 40, 20, 50, 30));
}

TEST(BarStyles, ClosePointsAreHollowAndKindFiveIsAHistogram) {
  for (int kind = 1; kind <= 4; ++kind) {
    SCOPED_TRACE(kind);
    stratlabtest::PixelCanvas picture(60, 60);
    CClosePointBar points;
    Prepare(points, -1, 2);
    points.CreateGdi(&picture.dc());
    points.DrawPoint(&picture.dc(), 30, 30, 1, kind, 8);
    EXPECT_FALSE(picture.Painted(kWhite).IsRectEmpty());
    EXPECT_EQ(picture.At(30, 31), kWhite) << "no brush: hollow";
  }
  // Kind 0: a filled dot as wide as the pen.
  stratlabtest::PixelCanvas dot(60, 60);
  CClosePointBar dots;
  Prepare(dots, -1, 5);
  dots.CreateGdi(&dot.dc());
  dots.DrawPoint(&dot.dc(), 30, 30, 0, 0, 0);
  EXPECT_EQ(dot.At(30, 30), kDown);
  EXPECT_EQ(dot.Painted(kWhite).Width(), 5);

  // The histogram from the zero row 50 up to the close row 30, and down to row 70.
  stratlabtest::PixelCanvas picture(60, 90);
  CClosePointBar histogram;
  Prepare(histogram, 3);
  histogram.CreateGdi(&picture.dc());
  histogram.DrawPoint(&picture.dc(), 20, 30, 1, 5, 50);
  histogram.DrawPoint(&picture.dc(), 40, 70, 0, 5, 50);
  const CRect up = picture.Painted(kWhite);
  EXPECT_EQ(up.left, 17);
  EXPECT_EQ(up.right, 44);
  for (int y = 32; y < 49; ++y) EXPECT_EQ(picture.At(20, y), kUp) << y;
  for (int y = 52; y < 69; ++y) EXPECT_EQ(picture.At(40, y), kDown) << y;
  EXPECT_EQ(picture.At(20, 60), kWhite);
  EXPECT_TRUE(histogram.HitTest(22, 40, 20, 0, 0, 0, 30, 5, 50));
  EXPECT_FALSE(histogram.HitTest(22, 60, 20, 0, 0, 0, 30, 5, 50));
}

TEST(BarStyles, EquivolumeBoxesAndVolumeCandlesTakeTheirHalfWidth) {
  stratlabtest::PixelCanvas picture(200, 80);
  CEquiVolumeBar box;
  Prepare(box, 3);
  box.CreateGdi(&picture.dc(), 1, 1);
  box.DrawBar(&picture.dc(), 100, 40, 20, 50, 30, 1, 5);
  EXPECT_EQ(picture.Painted(kWhite), CRect(95, 20, 106, 51)) << "no wick, high to low";
  EXPECT_TRUE(box.HitTestBar(108, 30, 100, 40, 20, 50, 30, 5));
  // One pixel apart it is three rows tall.
  picture.Fill(kWhite);
  box.DrawBar(&picture.dc(), 100, 40, 20, 21, 30, 0, 0);
  EXPECT_EQ(picture.Painted(kWhite), CRect(100, 20, 102, 23));

  picture.Fill(kWhite);
  CVolBarType candle;
  Prepare(candle, 3);
  candle.CreateGdi(&picture.dc(), 1, 1);
  candle.DrawBar(&picture.dc(), 100, 30, 20, 50, 40, 0, 6);
  EXPECT_EQ(picture.Painted(kWhite), CRect(94, 20, 107, 50));
}

TEST(BarStyles, TheFlowBandHoldsTwoPointsPerBar) {
  stratlabtest::PixelCanvas picture(100, 80);
  CFlowChart flow;
  Prepare(flow, 3);
  flow.CreateGdi(&picture.dc(), 3);
  ASSERT_EQ(flow.GetPoints().size(), 6u);
  flow.SetPoint(0, 10, 20, 60);
  flow.SetPoint(1, 50, 10, 40);
  flow.SetPoint(2, 90, 30, 70);
  const int expected[6][2] = {{10, 20}, {50, 10}, {90, 30}, {90, 70}, {50, 40}, {10, 60}};
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(flow.GetPoints()[i].x, expected[i][0]) << i;
    EXPECT_EQ(flow.GetPoints()[i].y, expected[i][1]) << i;
  }
  flow.DrawBand(&picture.dc());
  EXPECT_EQ(picture.At(50, 25), kUp) << "inside the band";
  EXPECT_EQ(picture.At(50, 5), kWhite);
  EXPECT_EQ(picture.At(50, 50), kWhite);
  EXPECT_TRUE(flow.HitTest(52, 30, 50, 30, 10, 40, 20));
}

TEST(BarStyles, ATowerTurnsWhenACloseFallsBelowBothPreviousCloses) {
  stratlabtest::PixelCanvas picture(120, 100);
  CTowerChart tower;
  Prepare(tower, 3);
  tower.CreateGdi(&picture.dc());
  TOWER_STATE state;
  auto y = [](double v) { return static_cast<int>(100 - 4 * v); };
  const double closes[] = {10, 12, 14, 9};
  for (int i = 0; i < 4; ++i) tower.DrawColumn(&picture.dc(), 20 + 25 * i, closes[i], y(closes[i]), state);
  // Rising columns go from the previous close's row to the new one, hollow in the up colour.
  EXPECT_EQ(picture.At(45, y(10) - 1), kUp);
  EXPECT_EQ(picture.At(45, y(12)), kUp);
  EXPECT_EQ(picture.At(45, 56), kWhite);
  EXPECT_EQ(picture.At(70, y(14)), kUp);
  // The fourth repaints the third's span hollow, then falls filled from its bottom to 9.
  EXPECT_EQ(picture.At(95, y(14)), kUp);
  EXPECT_EQ(picture.At(95, 48), kWhite);
  EXPECT_EQ(picture.At(95, 58), kDown);
  EXPECT_EQ(picture.At(95, y(9) - 1), kDown);
  EXPECT_EQ(picture.At(95, y(9) + 1), kWhite);
  EXPECT_EQ(state.trend, 0);
  EXPECT_EQ(state.baseY, y(12));
  EXPECT_EQ(state.farY, y(9));
  EXPECT_TRUE(tower.HitTest(95, 60, 95, y(12), y(9)));
}

TEST(BarStyles, SignalBarsAndBidAskLines) {
  stratlabtest::PixelCanvas picture(100, 80);
  CTivSignalBar signal;
  Prepare(signal, 4);
  signal.CreateGdi(&picture.dc());
  const int codes[] = {2, 1, 0};
  const COLORREF colours[] = {kUp, kDown, CTivSignalBar::kFlatColor};
  for (int i = 0; i < 3; ++i) signal.DrawBar(&picture.dc(), 20 + 30 * i, 10, 50, 30, codes[i]);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(picture.At(20 + 30 * i, 20), colours[i]) << i;
    EXPECT_EQ(picture.At(23 + 30 * i, 30), colours[i]) << i;
    EXPECT_EQ(picture.At(17 + 30 * i, 30), kWhite) << "no open tick";
  }
  picture.Fill(kWhite);
  CFXBidAskChart fx;
  Prepare(fx, 4);
  fx.CreatePens();
  fx.DrawSegments(&picture.dc(), 10, 50, 20, 20, 40, 40);
  EXPECT_EQ(picture.At(30, 20), kUp);
  EXPECT_EQ(picture.At(30, 40), kDown);
}

}  // namespace bartype_test
