// The optimisation graphs where the report shows them: the graph page of the optimisation
// report over a run of 5 x 7 combinations in all five kinds, the refill on the money-unit
// switch, the 2D legend, twelve and more series in repeatable colours, the x labels, the
// one-parameter mode and an even result. The pictures go to
// screenshots/stratlab/reports/optimisation-graph.
#include <gtest/gtest.h>

#include <cfloat>
#include <filesystem>
#include <string>
#include <vector>

#include "optimisation_report_fixture.h"
#include "platform/testing/capture.h"
#include "platform/testing/display.h"
#include "stratlab/graphs/3dsurfacegraph.h"
#include "stratlab/graphs/optimized3dlinegraph.h"
#include "stratlab/graphs/optimized3dpointgraph.h"
#include "stratlab/graphs/optimizedpointgraph.h"
#include "stratlab/graphs/seededcolors.h"
#include "stratlab/reports/optimizedgraphview.h"

namespace optimisation_graphs_test {
namespace {

namespace fs = std::filesystem;
using optimisation_report_fixture::OptimisationWindowTest;

constexpr double kNotAvailable = -DBL_MAX;

// OpenGraphPage sets window_, and Reload, Shown and Save use it without a check, so a case has to
// open the page and assert the result before it calls the others.
class OptimisationGraphsTest : public OptimisationWindowTest {
 protected:
  // The report as the chart frame opens it after a run, on its graph page.
  COptimizedGraphView* OpenGraphPage() {
    // The command gives back no pointer, so the report is fetched from report slot 2. The
    // fixture's TearDown looks in the same slot, so a report opened this way is destroyed there
    // although report_ stays null.
    frame_->SendMessage(WM_COMMAND, 8252, 0);
    window_ = static_cast<COptimizedSimulationReport*>(CStratlabChart::GetReportWindow(2));
    if (window_ == nullptr) return nullptr;
    // A fixed size, because the pixel thresholds in the cases depend on how large the graphs are
    // drawn.
    window_->SetWindowPos(nullptr, 0, 0, 860, 460, SWP_NOMOVE | SWP_NOZORDER);
    window_->GetTab().SetActiveView(COptimizedSimulationReport::kPageGraphs);
    return dynamic_cast<COptimizedGraphView*>(window_->GetPage(COptimizedSimulationReport::kPageGraphs));
  }
  void Reload(const std::vector<Entry>& entries, const std::vector<Row>& rows) {
    // The file has to be written before SetSystemData, since the report shows what the canvas's
    // result file holds at that moment.
    WriteResultFile(canvas_, "Cross", 0, entries, rows);
    window_->SetSystemData(canvas_, 0x401);
  }
  static void Choose(COptimizedGraphView* view, int nType) {
    // nType serves as the list position, so the kType constants have to follow the order of the
    // box's items.
    auto* box = static_cast<CComboBox*>(view->GetDlgItem(COptimizedGraphView::kTypeId));
    box->SetCurSel(nType);
    // SetCurSel sends no CBN_SELCHANGE to the parent, so the notification is sent by hand; without
    // it the view would keep its old graph.
    view->SendMessage(WM_COMMAND, MAKEWPARAM(COptimizedGraphView::kTypeId, CBN_SELCHANGE),
                      reinterpret_cast<LPARAM>(box->GetSafeHwnd()));
  }
  // The graph's client pixels as they show, after a repaint of the report.
  std::vector<COLORREF> Shown(CWnd* graph) {
    // RDW_UPDATENOW paints before the call returns, and the pump then handles what the painting
    // posted. Reading the screen earlier could catch the previous graph.
    window_->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    platform::test::PumpMessages();
    CRect client;
    graph->GetClientRect(&client);
    CPoint origin(0, 0);
    graph->ClientToScreen(&origin);
    // The pixels are stored row by row, so the one at (x, y) has index y * client.right + x. The
    // redraw comparison further down relies on this order.
    std::vector<COLORREF> pixels;
    for (int y = 0; y < client.bottom; ++y)
      for (int x = 0; x < client.right; ++x) pixels.push_back(platform::test::ReadPixel(origin.x + x, origin.y + y));
    return pixels;
  }
  // Counts exact matches, so a pixel blended with its background does not count.
  static int Count(const std::vector<COLORREF>& pixels, COLORREF colour) {
    return static_cast<int>(std::count(pixels.begin(), pixels.end(), colour));
  }
  // Captures the whole report window, not the graph alone. A failed capture is recorded and the
  // case goes on.
  void Save(const char* name) {
    const fs::path dir = fs::path(SCREENSHOT_DIR) / "reports" / "optimisation-graph";
    fs::create_directories(dir);
    EXPECT_TRUE(platform::test::CaptureWindowToPng(window_->GetSafeHwnd(), (dir / name).string()));
  }
  // A run of Fast 1..5 by Slow 10..22 step 2, in the optimiser's order.
  static std::vector<Row> FiveBySeven() {
    std::vector<Row> rows;
    // Fast is the outer loop and Slow the inner one. The results form a saddle: (1, 10) gives -2 *
    // -6 + 1 = 13, (5, 22) gives 17, (1, 22) gives -11 and (5, 10) gives -7, so both signs occur
    // and the series cross.
    for (int fast = 1; fast <= 5; ++fast)
      for (int slow = 10; slow <= 22; slow += 2) rows.push_back({1, {double(fast), double(slow)}, (fast - 3.0) * (slow - 16) + fast});
    return rows;
  }
  // Name, flag, value, minimum, maximum and step. The ranges have to agree with FiveBySeven: five
  // steps of Fast by seven of Slow make its 35 rows.
  const std::vector<Entry> entries_ = {{"Fast", 1, 1, 1, 5, 1}, {"Slow", 1, 10, 10, 22, 2}};
  COptimizedSimulationReport* window_ = nullptr;
};

TEST_F(OptimisationGraphsTest, AFiveBySevenRunInAllFiveKinds) {
  COptimizedGraphView* view = OpenGraphPage();
  ASSERT_NE(view, nullptr);
  Reload(entries_, FiveBySeven());
  ASSERT_EQ(view->GetPoints().GetSize(), 35);

  struct Kind {
    int type;
    const char* picture;
  } kinds[] = {{COptimizedGraphView::kTypePoints, "points_2d.png"},
               {COptimizedGraphView::kTypeLines, "lines_2d.png"},
               {COptimizedGraphView::kTypeSurface, "surface_3d.png"},
               {COptimizedGraphView::kType3DPoints, "points_3d.png"},
               {COptimizedGraphView::kType3DLines, "lines_3d.png"}};
  for (const Kind& kind : kinds) {
    SCOPED_TRACE(kind.picture);
    Choose(view, kind.type);
    // Fetched again for every kind, because the class of the graph window changes with the kind.
    CWnd* graph = view->GetGraph();
    ASSERT_NE(graph, nullptr);
    EXPECT_EQ(graph->GetDlgCtrlID(), 10000);
    const std::vector<COLORREF> pixels = Shown(graph);
    Save(kind.picture);
    if (auto* flat = dynamic_cast<COptimizedPointGraph*>(graph)) {
      // The 2D kinds share one class and differ in the line mode, whose numbers equal the type
      // constants.
      EXPECT_EQ(flat->GetLineMode(), kind.type);
      // In 2D the Fast values run along x and each Slow value makes a series, hence seven series
      // of five points.
      ASSERT_EQ(flat->GetSeriesPoints().size(), 7u) << "one series per Slow value";
      for (const auto& series : flat->GetSeriesPoints()) EXPECT_EQ(series.size(), 5u);
      for (int s = 0; s < 7; ++s) EXPECT_GT(Count(pixels, flat->SeriesColor(s)), 20) << "series " << s;
    } else {
      auto* solid = dynamic_cast<CTiv3DGraph*>(graph);
      ASSERT_NE(solid, nullptr);
      // Unlike the 2D graph, GetSeries here has one element per combination, 5 * 7 = 35, while the
      // seven Slow values lie along z.
      EXPECT_EQ(solid->GetSeries().size(), 35u);
      EXPECT_EQ(solid->GetZValueCount(), 7);
      EXPECT_GT(Count(pixels, RGB(255, 255, 128)), 2000) << "the wall";
      // Counts the pixels that carry a colour of the result scale, sampled in half units over the
      // z pair of the axis range. The break counts a pixel once even if several values share its
      // colour, and black is left out.
      int scaled = 0;
      for (COLORREF c : pixels)
        for (double v = solid->GetAxisRange()[2]; v <= solid->GetAxisRange()[3]; v += 0.5)
          if (c == solid->ColorForValue(v) && c != 0) {
            ++scaled;
            break;
          }
      if (kind.type == COptimizedGraphView::kType3DLines) {
        // A new generator repeats the graph's sequence from its start, so colours are drawn in
        // polyline order, one for each of the five Fast values.
        SeededColors colours;
        for (int row = 0; row < 5; ++row) EXPECT_GT(Count(pixels, colours.Next(256)), 50) << "polyline " << row;
      } else {
        // The surface covers an area and has to show over 5000 scaled pixels; the points need over
        // 350, ten for each of the 35.
        EXPECT_GT(scaled, kind.type == COptimizedGraphView::kTypeSurface ? 5000 : 35 * 10) << "coloured by result";
      }
    }
  }
  EXPECT_TRUE(dynamic_cast<COptimized3DLineGraph*>(view->GetGraph()) != nullptr);

  // The money-unit switch fills a 3D graph again in place, and makes a 2D graph anew.
  const HWND lines = view->GetGraph()->GetSafeHwnd();
  // The loop ended on the 3D lines, so the first switch meets a 3D graph. Comparing window handles
  // tells a refill of the same window from a new one.
  view->SendMessage(WM_TIV_OPTIMIZE_PIP, 1, 0);
  ASSERT_EQ(view->GetGraph()->GetSafeHwnd(), lines);
  EXPECT_EQ(static_cast<CTiv3DGraph*>(view->GetGraph())->GetSeries().size(), 35u);
  Choose(view, COptimizedGraphView::kTypeLines);
  // Taken after Choose, so that a change of handle can come from the money-unit message alone.
  const HWND flat = view->GetGraph()->GetSafeHwnd();
  view->SendMessage(WM_TIV_OPTIMIZE_PIP, 0, 0);
  EXPECT_NE(view->GetGraph()->GetSafeHwnd(), flat);
  EXPECT_EQ(static_cast<COptimizedPointGraph*>(view->GetGraph())->GetSeriesPoints().size(), 7u);
}

TEST_F(OptimisationGraphsTest, TheLegendWritesZeroNotAvailableAndFormattedResultsInTheSeriesColours) {
  COptimizedGraphView* view = OpenGraphPage();
  ASSERT_NE(view, nullptr);
  // Slow 20 of Fast 2 has no row: its highest value is not available.
  Reload(entries_, {{1, {1, 10}, 0}, {1, {1, 20}, 5.5}, {1, {2, 10}, -3}});
  auto* graph = dynamic_cast<COptimizedPointGraph*>(view->GetGraph());
  ASSERT_NE(graph, nullptr);
  CString formatted, negative;
  // The expected texts come from the graph's own FormatValue, so the case does not depend on the
  // number format. Zero is the exception: the legend writes it as a plain 0.
  graph->FormatValue(&formatted, 5.5, 1, -1);
  graph->FormatValue(&negative, -3, 1, -1);
  // Point 0 is Fast 1 and point 1 is Fast 2. The first text is the name of the series input,
  // followed by one text per Slow value.
  EXPECT_EQ(graph->LegendTexts(0), (std::vector<CString>{"Slow", "10 : 0", "20 : " + formatted}));
  EXPECT_EQ(graph->LegendTexts(1), (std::vector<CString>{"Slow", "10 : " + negative, "20 : N/A"}));
  EXPECT_TRUE(graph->LegendTexts(2).empty()) << "past the points";
  EXPECT_EQ(graph->GetValueLow(), -3) << "N/A does not widen the range";
  EXPECT_EQ(graph->GetValueHigh(), 5.5);

  // On the window: the caption in black, then each text in its series' colour; erased in white.
  Shown(graph);
  const CRect& plot = graph->GetPlotRect();
  // A strip 17 pixels high at the top left of the plot, where the legend is written.
  const CRect legend(plot.left + 3, plot.top + 3, plot.left + 300, plot.top + 20);
  // Reads the screen directly instead of through Shown, whose repaint would come between drawing
  // the legend and reading it.
  const auto count = [&](COLORREF colour) {
    CPoint origin(0, 0);
    graph->ClientToScreen(&origin);
    int n = 0;
    for (int y = legend.top; y < legend.bottom; ++y)
      for (int x = legend.left; x < legend.right; ++x) n += platform::test::ReadPixel(origin.x + x + 1, origin.y + y + 1) == colour;
    return n;
  };
  // FALSE writes the legend of point 0 and TRUE writes the same texts over it in white, so the
  // second call needs the same index to cover the first.
  graph->ShowPointInfo(0, FALSE);
  EXPECT_GT(count(RGB(0, 0, 0)), 10) << "the caption";
  EXPECT_GT(count(graph->SeriesColor(0)), 10);
  EXPECT_GT(count(graph->SeriesColor(1)), 10);
  graph->ShowPointInfo(0, TRUE);
  EXPECT_EQ(count(graph->SeriesColor(1)), 0) << "written again in white";
}

TEST_F(OptimisationGraphsTest, TwelveAndMoreSeriesTakeRepeatableColoursOfTheSeededGenerator) {
  COptimizedGraphView* view = OpenGraphPage();
  ASSERT_NE(view, nullptr);
  std::vector<Row> rows;
  // Two Fast by thirteen Slow values give 13 series. The results run from 11 to 132 and
  // neighbouring series lie 10 apart, so no line hides another.
  for (int fast = 1; fast <= 2; ++fast)
    for (int slow = 1; slow <= 13; ++slow) rows.push_back({1, {double(fast), double(slow)}, double(slow * 10 + fast)});
  Reload({{"Fast", 1, 1, 1, 2, 1}, {"Slow", 1, 1, 1, 13, 1}}, rows);
  auto* graph = dynamic_cast<COptimizedPointGraph*>(view->GetGraph());
  ASSERT_NE(graph, nullptr);
  ASSERT_EQ(graph->GetSeriesPoints().size(), 13u);
  SeededColors colours;
  // The declarators are evaluated from left to right, so the twelfth series gets the first draw
  // and the thirteenth the second.
  const COLORREF twelfth = colours.Next(255), thirteenth = colours.Next(255);
  // Series 0 to 10 use the fixed colours; from index 11 on they come from the generator.
  EXPECT_EQ(graph->SeriesColor(10), 0x800080u) << "the last fixed colour";
  EXPECT_EQ(graph->SeriesColor(11), twelfth);
  EXPECT_EQ(graph->SeriesColor(12), thirteenth);
  const std::vector<COLORREF> first = Shown(graph);
  Save("thirteen_series.png");
  EXPECT_GT(Count(first, twelfth), 20);
  EXPECT_GT(Count(first, thirteenth), 20);
  graph->Redraw(0);
  // The plot only: the buttons of the strip below take their state when the page is idle.
  const std::vector<COLORREF> again = Shown(graph);
  CRect client;
  graph->GetClientRect(&client);
  const CRect plot = graph->GetPlotRect();
  // With an empty plot the loops would compare nothing and the case would pass without a check.
  ASSERT_FALSE(plot.IsRectEmpty());
  for (int y = plot.top; y < plot.bottom; ++y)
    for (int x = plot.left; x < plot.right; ++x)
      if (again[y * client.right + x] != first[y * client.right + x]) {
        ADD_FAILURE() << "the same colours on a redraw: differs first at " << x << "," << y;
        // Moving y to the bottom ends the outer loop as well, so one difference is reported
        // instead of thousands.
        y = plot.bottom;
        break;
      }
  EXPECT_EQ(graph->SeriesColor(12), thirteenth) << "and in the legend";
}

TEST_F(OptimisationGraphsTest, XLabelsOneParameterModeAndAnEvenResult) {
  COptimizedGraphView* view = OpenGraphPage();
  ASSERT_NE(view, nullptr);
  // One parameter: each x value takes the result row of its position.
  Reload({{"Fast", 1, 1.5, 1.5, 20, 0.5}}, {{1, {1.5}, 5}, {1, {2}, 0}, {1, {20}, 5}});
  auto* graph = dynamic_cast<COptimizedPointGraph*>(view->GetGraph());
  ASSERT_NE(graph, nullptr);
  // The range 1.5 to 20 by 0.5 has 38 values, but the file has three rows, and the graph takes one
  // point per row.
  ASSERT_EQ(graph->GetPointCount(), 3);
  // Without a second input there are no z values, and the legend shows the result without a series
  // value before it.
  EXPECT_EQ(graph->GetZValues(), nullptr);
  EXPECT_EQ(graph->GetValues()[0].y, 5);
  EXPECT_EQ(graph->GetValues()[1].y, 0);
  EXPECT_EQ(graph->GetValues()[2].y, 5);
  CString five;
  graph->FormatValue(&five, 5, 1, -1);
  EXPECT_EQ(graph->LegendTexts(0), (std::vector<CString>{"Fast", five}));
  EXPECT_EQ(graph->LegendTexts(1), (std::vector<CString>{"Fast", "0"}));
  EXPECT_EQ(graph->GetValueLow(), 0);
  EXPECT_EQ(graph->GetValueHigh(), 5);
  Shown(graph);
  Save("one_parameter.png");

  graph->SetFormatInfo(TRUE, 2);
  // At most two decimals, with trailing zeros dropped: 1.456 becomes 1.46 and 2 stays 2 rather
  // than 2.00, while 20 keeps the zero that belongs to the number.
  const std::pair<double, const char*> labels[] = {{1.5, "1.5"}, {2, "2"}, {20, "20"}, {1.456, "1.46"}, {-0.5, "-0.5"}};
  for (const auto& [value, text] : labels) EXPECT_EQ(graph->IndexLabel(value), text) << value;

  // Every result 5: the range is 4 .. 6.
  Reload(entries_, {{1, {1, 10}, 5}, {1, {1, 20}, 5}, {1, {2, 10}, 5}, {1, {2, 20}, 5}});
  graph = dynamic_cast<COptimizedPointGraph*>(view->GetGraph());
  ASSERT_NE(graph, nullptr);
  // Equal results would leave a range of no height to scale by, so it is widened by 1 on both
  // sides: 5 - 1 = 4 and 5 + 1 = 6.
  EXPECT_EQ(graph->GetValueLow(), 4);
  EXPECT_EQ(graph->GetValueHigh(), 6);
}

}  // namespace
}  // namespace optimisation_graphs_test
