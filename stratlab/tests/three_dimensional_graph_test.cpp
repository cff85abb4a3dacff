// The three-dimensional graph and its optimisation subclasses on the headless display: the
// colour scales, grid counts, records, ranges and labels as tables, then the pictures
// (checked by the colours where the frame, the wall, the grid, the letters and the points
// lie, not by Mesa's exact pixels), repaints, turning and zooming with the mouse. The
// pictures go to screenshots/stratlab/graphs/three-dimensional.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <limits>
#include <memory>
#include <vector>

#include "chart_fixture.h"
#include "platform/testing/capture.h"
#include "stratlab/graphs/3dsurfacegraph.h"
#include "stratlab/graphs/optimized3dlinegraph.h"
#include "stratlab/graphs/optimized3dpointgraph.h"
#include "stratlab/graphs/seededcolors.h"

namespace three_dimensional_graph_test {
namespace {

namespace fs = std::filesystem;

constexpr COLORREF kXRed = RGB(223, 2, 2), kYGreen = RGB(0, 255, 0), kZBlue = RGB(0, 0, 206);
constexpr COLORREF kWall = RGB(255, 255, 128), kGrey = RGB(128, 128, 128), kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);

TEST(ThreeDimensionalGraphRules, ColourScalesAtTheirBoundaries) {
  CTiv3DGraph graph;
  struct Case {
    const char* what;
    float low, high;
    double value;
    COLORREF colour;
  } cases[] = {
      {"mixed: the top", -16, 16, 16, 0x01019E},
      {"mixed: above the top takes entry 1", -16, 16, 40, 0x01019E},
      {"mixed: one step below the top is still entry 1", -16, 16, 15, 0x01019E},
      {"mixed: entry 2", -16, 16, 14.5, 0x0202C0},
      {"mixed: zero is entry 16", -16, 16, 0, 0xF68EF5},
      {"mixed: the bottom is entry 32", -16, 16, -16, 0x940404},
      {"mixed: below the bottom is black", -16, 16, -16.5, 0},
      {"positive: zero is entry 1", 0, 16, 0, 0x9292FA},
      {"positive: entry 11 as listed", 0, 16, 10.5, 0x2914C8},
      {"positive: the top is entry 16", 0, 16, 16, 0x01019E},
      {"positive: a range above zero still counts from zero", 8, 16, 8, 0x3939D6},
      {"negative: zero is entry 1", -16, 0, 0, 0xF8B0B0},
      {"negative: above the top takes entry 1", -16, 0, 3, 0xF8B0B0},
      {"negative: entry 2", -16, 0, -1.5, 0xF8A0A0},
      {"negative: the bottom is entry 16", -16, 0, -16, 0x940404},
      {"negative: below the bottom is black", -16, 0, -17, 0},
  };
  for (const Case& c : cases) {
    graph.SetAxisRange(0, 1, c.low, c.high, 0, 1);
    EXPECT_EQ(graph.ColorForValue(c.value), c.colour) << c.what;
  }
}

TEST(ThreeDimensionalGraphRules, GridCountsRecordsRangesAndLabels) {
  CTiv3DGraph graph;
  const int clamps[][2] = {{-3, 1}, {0, 1}, {1, 1}, {7, 7}, {10, 10}, {11, 10}};
  for (const auto& [n, expected] : clamps) {
    graph.SetXGridCount(n);
    graph.SetZGridCount(n);
    EXPECT_EQ(graph.GetXGridCount(), expected) << n;
    EXPECT_EQ(graph.GetZGridCount(), expected) << n;
  }
  EXPECT_EQ(graph.GetYGridCount(), 10) << "the vertical axis has no setter";

  EXPECT_EQ(graph.AddSeriesPoint(1, 2, 3, 0), 1) << "no records";
  EXPECT_EQ(graph.SetSeriesLineColor(0, 0), 1);
  graph.AddSeries();
  EXPECT_EQ(graph.SetSeriesPointColor(1, 0), 1) << "past the last record";
  EXPECT_EQ(graph.SetSeriesPointSize(0, 3), 0);
  const GRAPH3D_SERIES& fresh = graph.GetSeries()[0];
  EXPECT_EQ(fresh.hasPoint, 0);
  EXPECT_EQ(fresh.lineColor, 0x646464u);
  EXPECT_EQ(fresh.style, 2);

  // All or nothing.
  graph.SetAxisRange(0, 2, 0, 2, 0, 2);
  graph.SetAxisRange(0, 5, 3, 3, 0, 5);
  EXPECT_EQ(std::vector<float>(graph.GetAxisRange(), graph.GetAxisRange() + 6), (std::vector<float>{0, 2, 0, 2, 0, 2}));
  // The fit takes the whole numbers around the data.
  graph.AddSeries();
  graph.AddSeriesPoint(0.2f, -1.5f, 10, 0);
  graph.AddSeriesPoint(0.7f, 4.2f, 12, 1);
  graph.FitAxisRange();
  EXPECT_EQ(std::vector<float>(graph.GetAxisRange(), graph.GetAxisRange() + 6),
            (std::vector<float>{0, 1, -2, 5, 10, 12}));
  // A result that is not available leaves the bounds alone.
  graph.AddSeries();
  graph.AddSeriesPoint(0.5f, static_cast<float>(-1.7976931348623157e308), 11, 2);
  graph.FitAxisRange();
  EXPECT_EQ(graph.GetAxisRange()[2], -2.0f);
  // Every point on the same whole value of an axis: floor and ceiling coincide, the range stays.
  graph.RemoveAllSeries();
  graph.AddSeries();
  graph.AddSeriesPoint(3, 3, 3, 0);
  graph.FitAxisRange();
  EXPECT_EQ(graph.GetAxisRange()[0], 0.0f);
  EXPECT_EQ(graph.GetAxisRange()[1], 1.0f);

  // Labels every fifth division: 0, 5 and 10 of ten, 0 and 5 of seven.
  graph.SetAxisRange(0, 1, -10, 10, 0, 7);
  graph.SetXGridCount(10);
  graph.SetZGridCount(7);
  EXPECT_EQ(graph.LabelValues(0), (std::vector<double>{0, 0.5, 1}));
  EXPECT_EQ(graph.LabelValues(1), (std::vector<double>{-10, 0, 10}));
  EXPECT_EQ(graph.LabelValues(2), (std::vector<double>{0, 5}));
  EXPECT_EQ(graph.LabelText(12.5), "12.50");
  EXPECT_EQ(graph.LabelText(1e60).GetLength(), 49) << "cut to 49 characters";
}

// ---- Pictures ---------------------------------------------------------------------------------

class ThreeDimensionalGraphTest : public ::testing::Test {
 protected:
  void SetUp() override {
    charttests::App();
    ASSERT_TRUE(parent_.CreateEx(0, AfxRegisterWndClass(0), "3d", WS_POPUP | WS_VISIBLE, 0, 0, 520, 420, nullptr,
                                 nullptr));
  }
  void TearDown() override {
    graph_.reset();
    parent_.DestroyWindow();
  }
  template <class Graph>
  Graph& Make() {
    auto* graph = new Graph;
    graph_.reset(graph);
    EXPECT_TRUE(graph->Create(CRect(0, 0, 500, 400), &parent_, 10000));
    EXPECT_NE(graph->GetRenderingContext(), nullptr);
    return *graph;
  }
  // The optimisation page's records: a row of zCount points per x value (xFirst, xFirst + 1
  // ...), z 10, 20 ..., y from the table.
  static void Fill(CTiv3DGraph& graph, int xCount, int zCount, double (*y)(int, int), float xFirst = 1) {
    graph.RemoveAllSeries();
    graph.SetXGridCount(xCount - 1);
    graph.SetZGridCount(zCount - 1);
    graph.SetXValueCount(xCount);
    graph.SetZValueCount(zCount);
    graph.SetLineWidth(4);
    graph.SetPointSize(6);
    int k = 0;
    for (int a = 0; a < xCount; ++a)
      for (int b = 0; b < zCount; ++b, ++k) {
        graph.AddSeries();
        graph.SetSeriesPointColor(k, 0x0202DF);
        graph.SetSeriesLineColor(k, 0);
        graph.AddSeriesPoint(xFirst + static_cast<float>(a), static_cast<float>(y(a, b)), static_cast<float>(10 * (b + 1)), k);
      }
    graph.FitAxisRange();
  }
  // The client pixels as they show, after a repaint.
  std::vector<COLORREF> Paint() {
    graph_->Invalidate(FALSE);
    graph_->UpdateWindow();
    CPoint origin(0, 0);
    graph_->ClientToScreen(&origin);
    CRect client;
    graph_->GetClientRect(&client);
    std::vector<COLORREF> pixels;
    for (int y = 0; y < client.bottom; ++y)
      for (int x = 0; x < client.right; ++x) pixels.push_back(platform::test::ReadPixel(origin.x + x, origin.y + y));
    return pixels;
  }
  // Places where a 4 x 4 block is all of the colour: points, not lines or letters.
  int Blocks(const std::vector<COLORREF>& pixels, COLORREF colour) const {
    CRect client;
    graph_->GetClientRect(&client);
    const int w = client.right, h = client.bottom;
    int n = 0;
    for (int y = 0; y + 4 <= h; ++y)
      for (int x = 0; x + 4 <= w; ++x) {
        bool all = true;
        for (int dy = 0; dy < 4 && all; ++dy)
          for (int dx = 0; dx < 4 && all; ++dx) all = pixels[static_cast<size_t>((y + dy) * w + x + dx)] == colour;
        n += all;
      }
    return n;
  }
  static int Count(const std::vector<COLORREF>& pixels, COLORREF colour) {
    return static_cast<int>(std::count(pixels.begin(), pixels.end(), colour));
  }
  // Pixels of the scale colours of every entry the values of the fixture can take.
  int ScaleColoured(const std::vector<COLORREF>& pixels) const {
    int n = 0;
    for (COLORREF c : pixels) {
      const bool known = c == kXRed || c == kYGreen || c == kZBlue || c == kWall || c == kGrey || c == kWhite || c == kBlack;
      if (!known) {
        for (double v = graph_->GetAxisRange()[2]; v <= graph_->GetAxisRange()[3]; v += 0.25)
          if (graph_->ColorForValue(v) == c) {
            ++n;
            break;
          }
      }
    }
    return n;
  }
  void Save(const char* name) {
    const fs::path dir = fs::path(SCREENSHOT_DIR) / "graphs" / "three-dimensional";
    fs::create_directories(dir);
    EXPECT_TRUE(platform::test::CaptureWindowToPng(graph_->GetSafeHwnd(), (dir / name).string()));
  }
  // Where a point of the records shows in the client area: the cube coordinates of the
  // axis range, turned by the graph's rotations, seen 4.5 units away through its field of view.
  CPoint Screen(float x, float y, float z) const {
    const float* r = graph_->GetAxisRange();
    const double u[3] = {(x - r[0]) / (r[1] - r[0]) - 0.5, (y - r[2]) / (r[3] - r[2]) - 0.5, (z - r[4]) / (r[5] - r[4]) - 0.5};
    const double pi = std::acos(-1.0);
    const double ay = graph_->GetRotation(1) * pi / 180, ax = graph_->GetRotation(0) * pi / 180;
    // About y, then about x (the z rotation is 0).
    const double x1 = u[0] * std::cos(ay) + u[2] * std::sin(ay), z1 = -u[0] * std::sin(ay) + u[2] * std::cos(ay);
    const double y2 = u[1] * std::cos(ax) - z1 * std::sin(ax), z2 = u[1] * std::sin(ax) + z1 * std::cos(ax) - 4.5;
    CRect client;
    graph_->GetClientRect(&client);
    const double f = 1 / std::tan(graph_->GetFieldOfView() * pi / 360), aspect = double(client.Width()) / client.Height();
    const double nx = f / aspect * x1 / -z2, ny = f * y2 / -z2;
    return CPoint(static_cast<int>(std::lround((nx + 1) / 2 * client.Width() - 0.5)),
                  static_cast<int>(std::lround((1 - ny) / 2 * client.Height() - 0.5)));
  }
  COLORREF At(const std::vector<COLORREF>& pixels, CPoint p) const {
    CRect client;
    graph_->GetClientRect(&client);
    return pixels[static_cast<size_t>(p.y * client.Width() + p.x)];
  }
  bool Invalidated() const {
    CRect r;
    return graph_->GetUpdateRect(&r, FALSE) != FALSE;
  }

  CWnd parent_;
  std::unique_ptr<CTiv3DGraph> graph_;
};

double Saddle(int a, int b) { return (a - 1) * (b - 1.5) * 3 + a; }

TEST_F(ThreeDimensionalGraphTest, AnEmptyGraphShowsTheFrameTheWallTheGridAndTheLetters) {
  Make<CTiv3DGraph>();
  const std::vector<COLORREF> pixels = Paint();
  Save("empty.png");
  EXPECT_GT(Count(pixels, kWall), 5000) << "the yellow wall";
  EXPECT_GT(Count(pixels, kXRed), 150) << "the frame and labels in the x colour";
  EXPECT_GT(Count(pixels, kZBlue), 150) << "the frame and labels in the z colour";
  EXPECT_GT(Count(pixels, kYGreen), 10) << "the y labels and letter";
  EXPECT_GT(Count(pixels, kGrey), 300) << "the dotted grid";
  EXPECT_GT(Count(pixels, kWhite), 100000) << "the background";
  EXPECT_EQ(Paint(), pixels) << "a second paint gives the same pixels";
}

TEST_F(ThreeDimensionalGraphTest, TheThreeByFourExampleAsSurfacePointsAndLines) {
  // The surface: scale-coloured triangles with a black mesh.
  Fill(Make<C3DSurfaceGraph>(), 3, 4, Saddle);
  std::vector<COLORREF> surface = Paint();
  Save("surface.png");
  EXPECT_GT(ScaleColoured(surface), 5000);
  EXPECT_GT(Count(surface, kBlack), 300) << "the mesh";

  // On a plane seen from above no cell hides another: each cell's first triangle (its corner,
  // the next row's and the next point's) is flat in the scale colour of its corner's value,
  // so its centre shows that colour, and every corner lies on the black mesh.
  Fill(Make<C3DSurfaceGraph>(), 3, 4, [](int a, int b) { return a * 2.0 + b; });
  const std::vector<COLORREF> plane = Paint();
  const std::vector<GRAPH3D_SERIES>& s = graph_->GetSeries();
  for (int a = 0; a + 1 < 3; ++a)
    for (int b = 0; b + 1 < 4; ++b) {
      const GRAPH3D_SERIES &p = s[a * 4 + b], &q = s[(a + 1) * 4 + b], &r = s[a * 4 + b + 1];
      const CPoint centre = Screen((p.x + q.x + r.x) / 3, (p.y + q.y + r.y) / 3, (p.z + q.z + r.z) / 3);
      EXPECT_EQ(At(plane, centre), graph_->ColorForValue(p.y)) << "cell " << a << "," << b << " at " << centre.x << "," << centre.y;
    }
  for (const GRAPH3D_SERIES& p : s) {
    const CPoint at = Screen(p.x, p.y, p.z);
    bool mesh = false;
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx) mesh = mesh || At(plane, at + CPoint(dx, dy)) == kBlack;
    EXPECT_TRUE(mesh) << "corner " << p.x << "," << p.z << " at " << at.x << "," << at.y;
  }

  // Points in the scale colour of their values.
  Fill(Make<COptimized3DPointGraph>(), 3, 4, Saddle);
  std::vector<COLORREF> points = Paint();
  Save("points.png");
  const int coloured = ScaleColoured(points);
  EXPECT_GT(coloured, 12 * 20) << "twelve 6-pixel points";
  EXPECT_LT(coloured, 12 * 60);
  for (const GRAPH3D_SERIES& p : graph_->GetSeries()) {
    const CPoint at = Screen(p.x, p.y, p.z);
    EXPECT_EQ(At(points, at), graph_->ColorForValue(p.y)) << "point " << p.x << "," << p.z << " at " << at.x << "," << at.y;
  }

  // Three polylines in the three first colours of the seeded generator, on every repaint.
  Fill(Make<COptimized3DLineGraph>(), 3, 4, Saddle);
  const std::vector<COLORREF> lines = Paint();
  Save("lines.png");
  SeededColors colours;
  for (int row = 0; row < 3; ++row) {
    const COLORREF c = colours.Next(256);
    EXPECT_GT(Count(lines, c), 100) << "row " << row;
  }
  EXPECT_EQ(Count(lines, colours.Next(256)), 0) << "no fourth line";
  EXPECT_EQ(Paint(), lines);
}

TEST_F(ThreeDimensionalGraphTest, OneRowAndARowCountBelowOneShowThePlainPoints) {
  Make<C3DSurfaceGraph>();
  EXPECT_EQ(Blocks(Paint(), kXRed), 0) << "the frame and letters make no red blocks";
  // A single X value: its four points in their own colour, 0x0202DF, whatever the subclass.
  // (Not a whole number: a fit whose floor and ceiling coincide on an axis is refused.)
  Fill(Make<C3DSurfaceGraph>(), 1, 4, Saddle, 1.5f);
  std::vector<COLORREF> single = Paint();
  Save("single_x_value.png");
  EXPECT_EQ(ScaleColoured(single), 0) << "no surface";
  EXPECT_GE(Blocks(single, kXRed), 4 * 9) << "four red 6-pixel points";

  // No row count: the plain points rather than a division by zero.
  CTiv3DGraph& rowless = Make<COptimized3DLineGraph>();
  Fill(rowless, 3, 4, Saddle);
  rowless.SetZValueCount(0);
  std::vector<COLORREF> pixels = Paint();
  Save("no_row_count.png");
  EXPECT_GE(Blocks(pixels, kXRed), 6 * 9) << "the red points (some crossed by grid lines)";
  SeededColors colours;
  EXPECT_EQ(Count(pixels, colours.Next(256)), 0) << "no lines";
}

TEST_F(ThreeDimensionalGraphTest, TheLeftButtonTurnsAndTheRightButtonZoomsWithinItsLimits) {
  CTiv3DGraph& graph = Make<C3DSurfaceGraph>();
  Fill(graph, 3, 4, Saddle);
  const std::vector<COLORREF> before = Paint();
  const auto send = [&graph](UINT message, int x, int y, WPARAM keys = 0) {
    graph.SendMessage(message, keys, MAKELPARAM(x, y));
  };

  send(WM_LBUTTONDOWN, 100, 100, MK_LBUTTON);
  send(WM_MOUSEMOVE, 100, 100, MK_LBUTTON);
  EXPECT_FALSE(Invalidated()) << "a move to the same point does nothing";
  send(WM_MOUSEMOVE, 130, 100, MK_LBUTTON);
  EXPECT_TRUE(Invalidated());
  send(WM_LBUTTONUP, 130, 100);
  EXPECT_EQ(graph.GetRotation(1), -43.0f + 20) << "30 pixels turn the cube by 20 degrees";
  EXPECT_EQ(graph.GetRotation(0), 19.0f);
  EXPECT_EQ(CWnd::GetCapture(), nullptr);
  const std::vector<COLORREF> turned = Paint();
  Save("turned.png");
  EXPECT_NE(turned, before);

  send(WM_RBUTTONDOWN, 100, 100, MK_RBUTTON);
  send(WM_MOUSEMOVE, 100, 130, MK_RBUTTON);
  EXPECT_EQ(graph.GetFieldOfView(), 10.0f) << "down narrows the view";
  graph.UpdateWindow();
  send(WM_MOUSEMOVE, 100, 133, MK_RBUTTON);
  EXPECT_EQ(graph.GetFieldOfView(), 10.0f) << "not below 10 degrees";
  EXPECT_FALSE(Invalidated()) << "a refused zoom does not repaint";
  send(WM_MOUSEMOVE, 100, -137, MK_RBUTTON);
  EXPECT_EQ(graph.GetFieldOfView(), 100.0f) << "from the last point seen: up by 270 pixels, 90 degrees";
  graph.UpdateWindow();
  send(WM_MOUSEMOVE, 100, -140, MK_RBUTTON);
  EXPECT_EQ(graph.GetFieldOfView(), 100.0f) << "not above 100 degrees";
  EXPECT_FALSE(Invalidated());
  send(WM_RBUTTONUP, 100, -140);
  const std::vector<COLORREF> wide = Paint();
  Save("zoomed_out.png");
  EXPECT_GT(Count(wide, kWhite), Count(turned, kWhite)) << "the cube looks smaller";
}

// The chart library does not bring the software renderer: in a process of its own, nothing of
// OpenGL is mapped before the first graph is made, and the graph made draws.
bool Mapped(const char* library) {
  std::ifstream maps("/proc/self/maps");
  for (std::string line; std::getline(maps, line);)
    if (line.find(library) != std::string::npos) return true;
  return false;
}

TEST(ThreeDimensionalGraphLoading, TheRendererIsLoadedWhenTheFirstGraphIsMade) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        charttests::App();
        const bool before = Mapped("libOSMesa") || Mapped("libplatform_gl");
        CWnd parent;
        parent.CreateEx(0, AfxRegisterWndClass(0), "3d", WS_POPUP | WS_VISIBLE, 0, 0, 220, 220, nullptr, nullptr);
        C3DSurfaceGraph graph;
        const bool made = graph.Create(CRect(0, 0, 200, 200), &parent, 10000) && graph.GetRenderingContext();
        graph.UpdateWindow();
        CPoint corner(100, 100);
        graph.ClientToScreen(&corner);
        const bool drawn = platform::test::ReadPixel(corner.x, corner.y) != kBlack;
        std::fprintf(stderr, "mapped before %d, made %d, mapped after %d, drawn %d\n", before, made,
                     Mapped("libOSMesa"), drawn);
        std::_Exit(!before && made && Mapped("libOSMesa") && drawn ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "mapped before 0, made 1, mapped after 1, drawn 1");
}

}  // namespace
}  // namespace three_dimensional_graph_test
