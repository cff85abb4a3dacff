// The volume-axis charts on a canvas: a symbol loaded as count clock or distribution draws
// against the volume axis with its labels, answers data tips over its points, and its
// pictures are kept for review.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "stratlab/canvas/canvas.h"
#include "stratlab/canvas/canvas_view.h"
#include "chart_fixture.h"
#include "legacykit.h"
#include "stratlab/objects/stock.h"
#include "platform/testing/capture.h"
#include "stratlab/series/subcanvas.h"
#include "stratlab/series/volumechart.h"
#include "stratlab/series/xpoint.h"

namespace volumechart_canvas_test {

// Loads one symbol into a canvas of a new frame. The host's answers wait in a queue and arrive
// only when delivered, so the loading runs inside the test's own calls.
class VolumeCanvasTest : public charttests::ChartTest {
 protected:
  // A canvas showing the symbol as the chart kind, after the host answered.
  CCanvas* LoadKind(int nKind) {
    frame_ = MakeFrame(CHARTMODE_REALTIME);
    if (!frame_) return nullptr;
    frame_->recording = false;
    CCanvas* canvas = frame_->CreateCanvas(1, 0);
    if (!canvas) return nullptr;
    CHART_PROPERTY* property = canvas->GetChartPropertyP();
    property->request.chartkind = nKind;
    // Daily bars: their volumes spread wide enough for the axis.
    property->request.bongjugi_kind = 4;
    property->request.bongjugi = 1;
    property->request.bongcount = 300;
    // Kind 7 takes its settings from the clock record and kind 8 from the line record, so only the
    // matching one is filled.
    if (nKind == 7) {
      property->display.clock.clock_lineweight = 0;
      property->display.clock.clock_aveValue = 25;
    } else {
      property->display.line.lineweight = 2;
      // A COLORREF holds blue, green, red from the high byte down: 0x0202DF is a strong red,
      // 0xCE0000 a blue.
      property->display.line.upcolor = 0x0202DF;
      property->display.line.downcolor = 0xCE0000;
    }
    if (!canvas->ChangeMainCode("cu2701")) return nullptr;
    // Delivers until nothing is pending, but at most ten times, so requests that keep coming
    // cannot hang the test.
    for (int i = 0; i < 10 && !host_.pending.empty(); ++i) host_.Deliver();
    return canvas;
  }
  // Set anew by each LoadKind call, so it refers to the frame of the latest canvas.
  charttests::TestFrame* frame_ = nullptr;
};

TEST_F(VolumeCanvasTest, BothKindsDrawAgainstTheVolumeAxis) {
  struct {
    int kind;
    const char* picture;
  } cases[] = {{7, "count_clock.png"}, {8, "distribution.png"}};
  const std::string dir = std::string(SCREENSHOT_DIR) + "/volume-axis";
  std::filesystem::create_directories(dir);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.picture);
    CCanvas* canvas = LoadKind(c.kind);
    ASSERT_NE(canvas, nullptr);
    CStock* main = canvas->GetMainStock();
    ASSERT_NE(main, nullptr);
    auto* chart = dynamic_cast<CVolumeChart*>(main->GetPriceChart());
    ASSERT_NE(chart, nullptr);
    // The clock averages 25 bars per point, so 26 bars give 26 - 25 + 1 = 2 points, the fewest for
    // which it draws anything.
    ASSERT_GT(main->GetMainStockDataCount(), 25);
    CXPoint* x = canvas->GetXPoint();
    EXPECT_EQ(x->GetPointMapKind(), 7) << "the x axis maps volumes";
    EXPECT_EQ(x->IsTimeAxis(), 0);
    canvas->GetCanvasProperty()->info.SubTitleKind = 2;
    canvas->RedrawAll();
    CSubCanvas* pane = chart->GetSubCanvas();
    ASSERT_NE(pane, nullptr);
    pane->UpdateCaption(x->GetLastRealDateTime(), x->GetLastIndex(), 2);
    // Paints again so that the caption text just set reaches the picture.
    canvas->RedrawAll();
    EXPECT_GT(chart->GetHighest(), chart->GetLowest());
    // The hover points are collected while drawing, so they are read only after a redraw.
    ASSERT_FALSE(chart->GetLevelPoints().empty()) << "the chart drew its points";
    EXPECT_EQ(chart->GetFullRedrawFlag(), 0);
    EXPECT_TRUE(platform::test::CaptureWindowToPng(frame_->GetActiveView()->GetSafeHwnd(), dir + "/" + c.picture));
    // The data tip over the end mark names the point's close and volume.
    const VOLUME_HOVER_POINT end = chart->GetLevelPoints().back();
    // The end mark shows after the paints: the block's centre in the path colour, the ring's
    // dot in the light colour.
    CDC* dc = canvas->GetViewDrawDC();
    ASSERT_NE(dc, nullptr);
    const COLORREF centre = dc->GetPixel(end.x, end.y);
    // The DC goes back before the colour checks; the pixel value is already copied.
    canvas->ReleaseViewDrawDC(dc);
    // The clock's mark has the colour its path ended in, while the distribution's dot depends on
    // the last bar's direction: rising takes the light form of the up colour, falling that of the
    // down colour.
    if (auto* clock = dynamic_cast<CCountClockChart*>(chart))
      EXPECT_EQ(centre, CCountClockChart::PathColor(clock->GetColorIndex()));
    else
      EXPECT_EQ(centre, CDistributeChart::LightColor(static_cast<CDistributeChart*>(chart)->GetDirection() ? 0x0202DF : 0xCE0000));
    canvas->GetCanvasProperty()->info.ShowDataTip = 1;
    CString tip;
    ASSERT_EQ(pane->GetDataTipText(end.x, end.y, &tip), 1);
    // The tip must contain the labels for closing price and volume; Find returns -1 when a text is
    // absent.
    EXPECT_NE(tip.Find("收盘价"), -1) << tip.GetString();
    EXPECT_NE(tip.Find("交易量"), -1) << tip.GetString();
  }
}

TEST_F(VolumeCanvasTest, AnArrivingBarWithAWiderVolumeWidensTheAxisAndRedrawsWhole) {
  CCanvas* canvas = LoadKind(8);
  ASSERT_NE(canvas, nullptr);
  CStock* main = canvas->GetMainStock();
  ASSERT_NE(main, nullptr);
  auto* chart = dynamic_cast<CVolumeChart*>(main->GetPriceChart());
  ASSERT_NE(chart, nullptr);
  canvas->RedrawAll();
  // The flag must be down before the append, or the later check could not tell that the new bar
  // raised it.
  ASSERT_EQ(chart->GetFullRedrawFlag(), 0);
  CDataObjectArray* bars = main->GetStockDynamicList();
  DATA_OBJECT next = bars->GetAt(bars->GetSize() - 1);
  double largest = 0;
  for (int i = 0; i < bars->GetSize(); ++i) largest = std::max(largest, bars->GetAt(i).volume);
  // All three keys move one day (86400 seconds) past the last bar, so the copy counts as a new bar
  // and not as a change to the last one.
  next.firstKey = next.secondKey = next.alignKey = legacykit::GetNextDtimeBySec(next.firstKey, 86400);
  // Twice the largest loaded volume lies outside the present range whatever data the host sent.
  next.volume = largest * 2;
  CDataObjectArray added;
  added.Add(next);
  ASSERT_EQ(main->AppendStockData(&added, 0), 1);
  int appended = 0, removed = 0;
  main->SetUpdateNoFormulaData(appended, removed);
  EXPECT_EQ(chart->GetFullRedrawFlag(), 1) << "the volume range grew";
  LONGLONG first = 0, last = 0;
  ASSERT_TRUE(canvas->GetXPoint()->GetFirstLastDateTime(first, last));
  // The date-time call returns volumes here, because the axis maps them as its keys. In the
  // distribution every bar is a point of its own, so the upper end is exactly the new bar's
  // volume, cut to a whole number; a moving average would stay below it.
  EXPECT_EQ(last, static_cast<LONGLONG>(next.volume)) << "the axis reaches the new volume";
  canvas->RedrawAll();
}

}  // namespace volumechart_canvas_test
