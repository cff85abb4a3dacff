// The report graph base: value and pixel conversions, nearest-point and date searches,
// calendar boundaries, the value axis scale, markers, spacing, zooming and scrolling,
// value tracking on the window, printing, and pictures of each x-axis kind
// (screenshots/stratlab/graphs).
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/testing/capture.h"
#include "platform/testing/printers.h"
#include "report_graph_fixture.h"
#include "stratlab/reports/horzposvaluetipwnd.h"

namespace report_graph_test {
namespace {

namespace fs = std::filesystem;
using graphtests::GraphTest;
using graphtests::Item;
using graphtests::TestGraph;

// Times are written as hours, minutes, seconds and four digits of fraction: 930050000 is 09:30:05
// and 930001234 is 0.1234 seconds after 09:30. Late times such as 2359590000 exceed a signed
// 32-bit number, so the parameter is unsigned.
LONGLONG Key(LONG date, ULONG time = 0) { return legacykit::MergeDateTime(date, time); }

// The client pixels of a window as it shows on the screen.
std::vector<COLORREF> Snapshot(CWnd& wnd) {
  // Reads the screen rather than the back buffer, so cross-hairs, zoom rectangles and tip windows
  // over the client area are included. Two snapshots can be compared only if the window kept its
  // size and place.
  CRect client;
  wnd.GetClientRect(&client);
  CPoint origin(0, 0);
  wnd.ClientToScreen(&origin);
  std::vector<COLORREF> pixels;
  pixels.reserve(static_cast<size_t>(client.Width()) * client.Height());
  for (int y = 0; y < client.Height(); ++y)
    for (int x = 0; x < client.Width(); ++x) pixels.push_back(platform::test::ReadPixel(origin.x + x, origin.y + y));
  return pixels;
}

fs::path PictureDir() {
  const fs::path dir = fs::path(SCREENSHOT_DIR) / "graphs";
  fs::create_directories(dir);
  return dir;
}

// ---- Conversions and searches ------------------------------------------------------------

TEST(ReportGraphConversions, ValueAndPixelReserveTheTopAndBottomAndStayIn16Bits) {
  TestGraph graph;  // two decimals
  // The expected rows follow top + 24 + (high - value) * H / (high - low), where H is bottom - top
  // - 34. For the area 10 to 144, H is 100, so the value 50 lands on 34 + 50 = 84. With the area 0
  // to 34, H would be 0; counted as 1, it puts the lowest value on 24 + 1 = 25.
  struct Case {
    double value, low, high;
    int top, bottom, y;
  } cases[] = {
      {100, 0, 100, 10, 144, 34},       // the highest value 24 pixels below the top
      {0, 0, 100, 10, 144, 134},        // the lowest 10 above the bottom
      {50, 0, 100, 10, 144, 84},
      {1e12, 0, 100, 10, 144, -32768},  // clamped
      {-1e12, 0, 100, 10, 144, 32767},
      {7, 7, 7, 10, 144, 77},           // an empty range: the middle of the area
      {std::nan(""), 0, 100, 10, 144, 77},
      {0, 0, 100, 0, 34, 25},           // no height: H counts as 1
  };
  for (const Case& c : cases)
    EXPECT_EQ(graph.ValueToY(c.value, c.low, c.high, 0, c.top, 50, c.bottom), c.y) << c.value << " " << c.low;
  // The way back adds half a unit of the second decimal: row 84 gives (134 - 84) * 100 / 100 +
  // 0.005 = 50.005. Rows outside the area are not clamped, so row 184, 50 pixels below the lowest
  // value, gives -49.995.
  struct Back {
    int y;
    double value;
  } backs[] = {{34, 100.005}, {134, 0.005}, {84, 50.005}, {184, -49.995}};
  for (const Back& b : backs) EXPECT_NEAR(graph.YToValue(b.y, 0, 100, 0, 10, 50, 144), b.value, 1e-9) << b.y;
}

TEST(ReportGraphConversions, NearestPointTiesGoToTheProbedPointThenItsLeftNeighbour) {
  TestGraph graph;
  EXPECT_EQ(graph.IndexAtX(30), 0) << "no points";
  EXPECT_EQ(graph.XOfIndex(0), 0);
  graph.SetPositions({10, 20, 30, 40});
  // Exactly between two points the answer depends on which one the search probes: 15 gives the
  // left point 0, but 25 and 35 give the right points 2 and 3. These entries therefore pin the
  // order of probing and not a rounding rule. An x beyond either end gives the end point.
  const int cases[][2] = {{10, 0}, {14, 0}, {15, 0}, {16, 1}, {24, 1}, {25, 2}, {30, 2},
                          {35, 3}, {40, 3}, {0, 0},  {-50, 0}, {99, 3}};
  for (const auto& c : cases) EXPECT_EQ(graph.IndexAtX(c[0]), c[1]) << "x " << c[0];
  EXPECT_EQ(graph.XOfIndex(2), 30);
  graph.SetPositions({50});
  for (int x : {0, 50, 500}) EXPECT_EQ(graph.IndexAtX(x), 0) << x;
}

TEST(ReportGraphConversions, DateSearchComparesAtEachGranularity) {
  TestGraph graph;
  EXPECT_EQ(graph.FindIndexOfDateTime(Key(20240102), 0), 0) << "no points";
  // Only the number of x positions matters here; the keys are what is searched, and they ascend.
  graph.SetPositions({1, 2, 3, 4, 5}, {Key(20240102, 930000000), Key(20240103, 1000000000), Key(20240215),
                                       Key(20240301), Key(20250110)});
  // A coarse granularity can match several points: the 2nd and 3rd of January both share the week
  // of the 4th, and the answer is point 0 although point 1 is the nearer date. 20 February matches
  // point 2 by month, but as a whole key it equals none and ends on point 3.
  struct Case {
    LONGLONG key;
    int granularity, index;
  } cases[] = {
      {Key(20240103, 2359590000u), 0, 1},  // by date
      {Key(20240104), 1, 0},               // by week: Tuesday 2nd and Thursday 4th share one
      {Key(20240220), 2, 2},               // by month
      {Key(20250601), 3, 4},               // by year
      {Key(20240301), 9, 3},               // the whole key
      {Key(20240220), 9, 3},               // no match: the last probed
  };
  for (const Case& c : cases) EXPECT_EQ(graph.FindIndexOfDateTime(c.key, c.granularity), c.index) << c.key;
}

// Smaller units are not reported just because they differ. 10:00 after 09:30 sets the hour bit
// alone, although the minutes went from 30 to 0. The day bit stays off from 15 February to 15
// March, where the day number is the same. 1 January 2024 is a Monday, so the step from 31
// December crosses a week as well as a day, month and year. A change below one second sets no bit.
TEST(ReportGraphConversions, CalendarBoundaryBits) {
  struct Case {
    LONGLONG key, previous;
    int flags;
  } cases[] = {
      {Key(20240315, 930000000), Key(20240215, 930000000), CTiv2DGraph::kMonthChanged | CTiv2DGraph::kWeekChanged},
      {Key(20240101), Key(20231231), 0x1 | 0x2 | 0x4 | 0x8},
      {Key(20240103), Key(20240102), CTiv2DGraph::kDayChanged},
      {Key(20240102, 1000000000), Key(20240102, 930000000), CTiv2DGraph::kHourChanged},
      {Key(20240102, 931000000), Key(20240102, 930000000), CTiv2DGraph::kMinuteChanged},
      {Key(20240102, 930050000), Key(20240102, 930000000), CTiv2DGraph::kSecondChanged},
      {Key(20240102, 930001234), Key(20240102, 930000000), 0},
  };
  for (const Case& c : cases) EXPECT_EQ(CTiv2DGraph::CompareDateTime(c.key, c.previous), c.flags) << c.key;
}

// ---- The value axis -----------------------------------------------------------------------

TEST_F(GraphTest, ValueAxisWidensOneValueAndScalesLabelsThatDoNotFit) {
  TestGraph& graph = Make(graphtests::DailyItems(20));
  CDC dc;
  graph.PrepareMemDC(dc);
  // One value: 0 shows -100..100, v shows v -+ |v| / 10.
  struct Range {
    double value, lo, hi;
  } ranges[] = {{0, -100, 100}, {50, 45, 55}, {-50, -55, -45}};
  // An equal low and high would leave a range of zero to divide by. Taking a tenth of the absolute
  // value keeps lo below hi for negative values too: -50 gives -55 to -45.
  for (const Range& r : ranges) {
    const auto scale = graph.CalcValueAxisScale(&dc, r.value, r.value, 0, 0, 200, 300);
    EXPECT_DOUBLE_EQ(scale.lo, r.lo) << r.value;
    EXPECT_DOUBLE_EQ(scale.hi, r.hi) << r.value;
    EXPECT_EQ(scale.factor, 1);
  }
  // Labels in thousands when only the thousands fit.
  const int fits = dc.GetTextExtent("-123.46").cx;
  ASSERT_GT(dc.GetTextExtent("-123456.00").cx, fits + 1);
  auto scaled = graph.CalcValueAxisScale(&dc, 0, 123456, 0, 0, fits + 8, 300);
  EXPECT_EQ(scaled.factor, 1000);
  EXPECT_DOUBLE_EQ(scaled.hi, 123.456);
  // A band narrower than any text stops at the largest factor instead of looping.
  EXPECT_EQ(graph.CalcValueAxisScale(&dc, 0, 5, 0, 0, 5, 300).factor, 1e18);
  // Minor steps 10 pixels or closer are dropped.
  const auto dense = graph.CalcValueAxisScale(&dc, 0, 100, 0, 0, 200, 1034);   // 10 px a unit
  // The axis loses the same 34 reserved pixels as ValueToY: a height of 2034 leaves 2000 pixels
  // for 100 units, and 1034 leaves 1000.
  const auto sparse = graph.CalcValueAxisScale(&dc, 0, 100, 0, 0, 200, 2034);  // 20 px a unit
  // A dropped minor step is reported as equal to the major one, not as zero. Where it is kept, the
  // major step has to be a whole multiple of it, so that each major tick falls on a minor
  // position.
  EXPECT_EQ(dense.minor, dense.major);
  EXPECT_LT(sparse.minor, sparse.major);
  EXPECT_EQ(std::fmod(sparse.major, sparse.minor), 0);
  graph.ReleaseMemDC(dc);
}

TEST_F(GraphTest, ScaleBoxShowsTheFactorUnderTheAxis) {
  std::vector<Item> items = graphtests::DailyItems(30);
  for (Item& item : items) item.y *= 100000;  // hundreds of millions
  TestGraph& graph = Make(items);  // "350000000.00" is wider than the axis
  EXPECT_GT(graph.GetScaleFactor(), 1);
  // The box's frame: its left edge stands one pixel right of the axis (plus the viewport).
  CDC mem;
  mem.CreateCompatibleDC(nullptr);
  // A bitmap can be selected into only one DC at a time, so the back buffer is put back after the
  // reading, before the graph needs it again.
  CBitmap* old = mem.SelectObject(&graph.GetBackBuffer());
  const CRect& r = graph.GetRightAxisRect();
  int dark = 0;
  // Counts black pixels in one column over the last 20 rows of the axis. The column is the axis'
  // left edge plus one for the box and one for the viewport, and the row is shifted by the
  // viewport as well. At least 8 are asked for, since the height of the box is not fixed here.
  for (int y = r.bottom - 20; y < r.bottom; ++y) dark += mem.GetPixel(r.left + 2, y + 1) == RGB(0, 0, 0);
  mem.SelectObject(old);
  EXPECT_GE(dark, 8) << "the box's left side";
  platform::test::CaptureWindowToPng(graph.GetSafeHwnd(), (PictureDir() / "scale_box.png").string());
}

TEST_F(GraphTest, IndexAxisOverAThousandPointsAtTwoPixels) {
  // A plot 1002 * 2 pixels wide gives the thousand points a spacing of 2.
  int width = 2100;
  // The width taken by the axes is known only after a layout. The first pass measures the plot and
  // corrects the window width, and the second builds the graph with it. All points are visible, so
  // the spacing is the plot width over last - first + 2, here 2002 / (999 + 2) = 2.
  for (int pass = 0; pass < 2; ++pass) {
    TestGraph& probe = Make(graphtests::DailyItems(1000), 5, 0, CRect(0, 0, width, 400));
    width += 2002 - probe.GetPlotRect().Width();
  }
  // Each Make deletes the graph before it, so the current one is taken from the fixture.
  TestGraph& graph = *graph_;
  ASSERT_DOUBLE_EQ(graph.GetSpacing(), 2.0);
  CDC mem;
  mem.CreateCompatibleDC(nullptr);
  CBitmap* old = mem.SelectObject(&graph.GetBackBuffer());
  const int top = graph.GetXAxisRect().top + 1;  // the memory DC draws one pixel in
  auto dark = [&](int index, int row) { return mem.GetPixel(graph.XOfIndex(index) + 1, top + row) == RGB(0, 0, 0); };
  // The 50th or the 100th point carries the first label, by the width of "1000".
  const int major = dark(49, 3) ? 50 : 100;
  const int minor = major == 50 ? 10 : 50;
  // Every point is checked, so a stray tick fails as well as a missing one. Row 1 is dark for
  // major ticks too, because the minor step divides the major one: 10 divides 50, and 50 divides
  // 100.
  for (int i = 0; i < 1000; ++i) {
    const int n = i + 1;
    EXPECT_EQ(dark(i, 3), n % major == 0) << "major tick at point " << n;
    EXPECT_EQ(dark(i, 1), n % minor == 0) << "minor tick at point " << n;
  }
  mem.SelectObject(old);
}

// The back buffer of a graph, read in the graph's logical coordinates (one pixel in).
class BackBuffer {
 public:
  // Holds the graph's bitmap in its own DC for as long as it lives, so it has to go out of scope
  // before the graph draws or is replaced.
  explicit BackBuffer(TestGraph& graph) {
    mem_.CreateCompatibleDC(nullptr);
    old_ = mem_.SelectObject(&graph.GetBackBuffer());
  }
  ~BackBuffer() { mem_.SelectObject(old_); }
  COLORREF At(int x, int y) { return mem_.GetPixel(x + 1, y + 1); }
  // The darkest channel over a rectangle.
  int Darkest(int left, int top, int right, int bottom) {
    int darkest = 255;
    for (int y = top; y < bottom; ++y)
      for (int x = left; x < right; ++x) {
        const COLORREF c = At(x, y);
        // Taking the smallest channel makes strong colours count as dark: the line colour RGB(0,
        // 0, 160) gives 0, while only pure white gives 255.
        darkest = std::min({darkest, int(GetRValue(c)), int(GetGValue(c)), int(GetBValue(c))});
      }
    return darkest;
  }
  // Columns of [left, right) with a dark pixel in rows [top, bottom).
  int DarkColumns(int left, int right, int top, int bottom) {
    int columns = 0;
    // A column counts once however many dark pixels it has, so the sum grows with the width of a
    // text and not with its weight.
    for (int x = left; x < right; ++x) columns += Darkest(x, top, x + 1, bottom) < 128;
    return columns;
  }

 private:
  CDC mem_;
  CBitmap* old_ = nullptr;
};

// A graph whose plot is the given width.
TestGraph& MakeWithPlotWidth(TestGraph*& graph, const std::function<TestGraph&(int)>& make, int plotWidth) {
  // The 120 pixels are a first guess for the margins. If they really take 130, a plot of 120
  // starts with the width 240, measures 110, and gets 250 on the second pass. This needs margins
  // that do not change with the window width. The graph pointer comes by reference because every
  // make replaces the graph.
  int width = plotWidth + 120;
  for (int pass = 0; pass < 2; ++pass) width += plotWidth - make(width).GetPlotRect().Width();
  return *graph;
}

TEST_F(GraphTest, TimeAxisErasesATimeLabelCloseToTheDayLabel) {
  // Spacing 30: the time label of the second point ends 8 pixels short of the day label
  // of the third, so it is erased when the third starts a new day.
  struct Case {
    LONG thirdDate;
    bool erased;
  } cases[] = {{20240102, false}, {20240103, true}};
  for (const Case& c : cases) {
    // Only the date of the third point differs between the cases, so the change of day alone
    // decides whether the second label survives.
    const std::vector<Item> items = {{Key(20240102, 930000000), 1}, {Key(20240102, 931000000), 2},
                                     {Key(c.thirdDate, 932000000), 3}};
    TestGraph& graph = MakeWithPlotWidth(
        graph_, [&](int width) -> TestGraph& { return Make(items, 1, 1, CRect(0, 0, width, 300)); }, 120);
    // Three visible points make 2 + 2 = 4 slots, and a plot of 120 pixels gives 30 for each.
    ASSERT_EQ(graph.GetSpacing(), 30);
    BackBuffer back(graph);
    const int top = graph.GetXAxisRect().top + 7, x = graph.XOfIndex(1);
    // Looks only 10 pixels to either side of the second point, over the rows of the label text,
    // which keeps its neighbours' labels at 30 pixels out of the reading.
    const int darkest = back.Darkest(x - 10, top, x + 10, top + 12);
    if (c.erased) {
      EXPECT_GE(darkest, 180) << "the time label is drawn over in white";
      EXPECT_LT(back.Darkest(graph.XOfIndex(2) - 8, top, graph.XOfIndex(2) + 8, top + 12), 100) << "the day label";
    } else {
      EXPECT_LT(darkest, 100) << "the time label stays";
    }
  }
}

TEST_F(GraphTest, DailyDataAtLevelFiveLabelsMonthsAndDays) {
  // 16 days at about 45 pixels: wider than a time label, so days are labelled one by one.
  TestGraph& graph = Make(graphtests::DailyItems(16, 20240122));
  // Above 42 pixels, the 40 pixel windows that labelColumns reads around neighbouring points
  // cannot overlap, so each count belongs to one label.
  ASSERT_GT(graph.GetSpacing(), 42);
  BackBuffer back(graph);
  const CRect plot = graph.GetPlotRect();
  const int top = graph.GetXAxisRect().top + 7;
  // Tells labels apart by their inked width instead of reading the text: a month with a day covers
  // more columns than a day alone.
  auto labelColumns = [&](int index) {
    const int x = graph.XOfIndex(index);
    return back.DarkColumns(x - 20, x + 20, top, top + 12);
  };
  // Point 1 is the first day boundary (1/23), point 2 a later day (24), point 10 the month
  // (2/1) and point 11 a day after it (2).
  EXPECT_GT(labelColumns(1), labelColumns(2) + 4) << "month/day first, the day alone after it";
  EXPECT_GT(labelColumns(10), labelColumns(11) + 4) << "the month change shows month/day";
  // Counts white pixels in 40 rows of a point's column inside the plot. A solid grid line leaves
  // none, a dotted one leaves its gaps.
  auto gridGaps = [&](int index) {
    int gaps = 0;
    for (int y = plot.top + 40; y < plot.top + 80; ++y) gaps += back.At(graph.XOfIndex(index), y) == RGB(255, 255, 255);
    return gaps;
  };
  EXPECT_EQ(gridGaps(10), 0) << "a solid grid line at the month";
  EXPECT_GT(gridGaps(2), 5) << "a dotted one at a day";
}

TEST_F(GraphTest, PaintersDrawNothingWithoutPoints) {
  // An empty list still makes a real window and data source, so the painters and handlers run with
  // a count of zero rather than with nothing set up.
  TestGraph& graph = Make({});
  CDC dc;
  dc.CreateCompatibleDC(nullptr);
  CBitmap bitmap;
  bitmap.CreateBitmap(200, 100, 1, 32, nullptr);
  CBitmap* old = dc.SelectObject(&bitmap);
  // The bitmap is created without initial bits, so its content is undefined until it is filled;
  // the count below relies on a purely white start.
  dc.FillSolidRect(0, 0, 200, 100, RGB(255, 255, 255));
  for (int kind : {1, 3, 5, 7}) {
    graph.SetXAxisKind(kind);
    graph.DrawXAxis(&dc);
  }
  graph.DrawDailyAxis(&dc);
  graph.DrawWeeklyAxis(&dc);
  graph.DrawMonthlyAxis(&dc);
  graph.DrawIndexAxis(&dc);
  graph.DrawPointMarkers(&dc, RGB(255, 0, 0), 1);
  graph.DrawValueLine(&dc, 1, 0, 2, 0, 0, 200, 100, 1, RGB(255, 0, 0));
  int marked = 0;
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 200; ++x) marked += dc.GetPixel(x, y) != RGB(255, 255, 255);
  EXPECT_EQ(marked, 0);
  dc.SelectObject(old);
  // The search, undo and mouse handlers have to cope with no points as well: the search answers 0,
  // an undo finds no history, and a press opens no value tip.
  EXPECT_EQ(graph.IndexAtX(50), 0);
  Command(ID_SCROLL_ZOOM_BACK);
  Mouse(WM_LBUTTONDOWN, 100, 100);
  Mouse(WM_MOUSEMOVE, 120, 110);
  Mouse(WM_LBUTTONUP, 120, 110);
  EXPECT_EQ(graph.GetValueTip(), nullptr);
}

// ---- Markers ------------------------------------------------------------------------------

TEST(ReportGraphMarkers, ShapesPixelForPixel) {
  charttests::App();
  TestGraph graph;
  CDC dc;
  dc.CreateCompatibleDC(nullptr);
  CBitmap bitmap;
  bitmap.CreateBitmap(40, 40, 1, 32, nullptr);
  CBitmap* old = dc.SelectObject(&bitmap);
  const COLORREF red = RGB(255, 0, 0), green = RGB(0, 200, 0), white = RGB(255, 255, 255), black = 0;
  struct Probe {
    int x, y;
    COLORREF colour;
  };
  // With radius 4 around (20, 20), the outline passes through row 16 and column 16. The corner
  // (24, 24) is about 5.7 pixels away, so a circle leaves it white while the upward triangle
  // reaches it. The outline 0x20000 draws black, 0x30000 draws black and leaves the inside
  // unfilled, and an ordinary colour is used as it is.
  struct Case {
    const char* name;
    int shape;
    DWORD outline;
    std::vector<Probe> probes;
  } cases[] = {
      {"circle", 1, 0x20000, {{20, 20, red}, {20, 16, black}, {16, 20, black}, {24, 24, white}, {26, 20, white}}},
      {"up", 2, 0x20000, {{20, 16, black}, {16, 24, black}, {24, 24, black}, {20, 22, red}, {20, 14, white}, {16, 17, white}}},
      {"down", 4, 0x20000, {{20, 24, black}, {16, 16, black}, {24, 16, black}, {20, 18, red}, {20, 26, white}, {16, 23, white}}},
      {"hollow", 1, 0x30000, {{20, 20, white}, {20, 16, black}}},
      {"outline colour", 1, green, {{20, 20, red}, {20, 16, green}}},
      {"no shape", 3, 0x20000, {{20, 20, white}, {20, 16, white}, {16, 24, white}}},
  };
  for (const Case& c : cases) {
    // Each case starts from white, or pixels of the previous shape would satisfy or spoil its
    // probes.
    dc.FillSolidRect(0, 0, 40, 40, white);
    graph.DrawMarker(&dc, 20, 20, 4, red, c.shape, c.outline);
    for (const Probe& p : c.probes) EXPECT_EQ(dc.GetPixel(p.x, p.y), p.colour) << c.name << " " << p.x << "," << p.y;
  }
  dc.SelectObject(old);
}

TEST_F(GraphTest, PointMarkersOnTheBackBufferMatchMarkersDrawnOneByOne) {
  TestGraph& graph = Make(graphtests::DailyItems(120));
  const CRect r = graph.GetRightAxisRect();
  // Draws the same markers by either route on equal backgrounds and returns all pixels.
  // DrawPointMarkers must match single DrawMarker calls from left to right, including where
  // neighbouring markers overlap.
  auto render = [&](bool oneByOne, int shape) {
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CBitmap bitmap;
    bitmap.CreateBitmap(800, 400, 1, 32, nullptr);
    CBitmap* old = dc.SelectObject(&bitmap);
    dc.FillSolidRect(0, 0, 800, 400, RGB(255, 255, 255));
    // A marker that painted its whole square, corners included, would cut into this green stripe
    // and show up in the comparison.
    dc.FillSolidRect(100, 0, 3, 400, RGB(0, 160, 0));  // something under the markers
    if (oneByOne) {
      for (int i = graph.GetFirstVisible(); i <= graph.GetLastVisible(); ++i) {
        // Takes the values from the items and the range from the graph, so the rows come from the
        // same conversion that places the data.
        const int y = graph.ValueToY(items_[i].y, graph.GetValueLow(), graph.GetValueHigh(), r.left, r.top, r.right,
                                     r.bottom);
        graph.DrawMarker(&dc, graph.XOfIndex(i), y, 4, RGB(0, 128, 255), shape, 0x20000);
      }
    } else {
      graph.DrawPointMarkers(&dc, RGB(0, 128, 255), shape);
    }
    std::vector<COLORREF> pixels;
    for (int y = 0; y < 400; ++y)
      for (int x = 0; x < 800; ++x) pixels.push_back(dc.GetPixel(x, y));
    dc.SelectObject(old);
    return pixels;
  };
  for (int shape : {1, 2, 4}) EXPECT_EQ(render(false, shape), render(true, shape)) << "shape " << shape;
}

// ---- Spacing, zooming and scrolling -------------------------------------------------------

TEST_F(GraphTest, OnePointSitsHalfASpacingInAndDoesNotScroll) {
  TestGraph& graph = Make(graphtests::DailyItems(1));
  const CRect plot = graph.GetPlotRect();
  // One visible point gives 0 - 0 + 2 = 2 slots, hence half the plot width.
  EXPECT_DOUBLE_EQ(graph.GetSpacing(), plot.Width() / 2.0);
  EXPECT_EQ(graph.XOfIndex(0), plot.left + static_cast<int>(graph.GetSpacing() / 2));
  // The message carries the handle of the scroll bar control, as it would when the bar itself
  // sends it.
  graph.SendMessage(WM_HSCROLL, SB_LINERIGHT, reinterpret_cast<LPARAM>(graph.GetScrollBar().GetSafeHwnd()));
  graph.SendMessage(WM_HSCROLL, SB_PAGELEFT, reinterpret_cast<LPARAM>(graph.GetScrollBar().GetSafeHwnd()));
  EXPECT_EQ(graph.GetFirstVisible(), 0);
  EXPECT_EQ(graph.GetLastVisible(), 0);
  // A scroll that cannot move must not cause a redraw for scrolling.
  EXPECT_EQ(graph.redraws[3], 0);
}

TEST_F(GraphTest, BarWidthAndTheButtonsFollowTheSpacing) {
  TestGraph& graph = Make(graphtests::DailyItems(1000));
  ASSERT_LT(graph.GetSpacing(), 3);
  // Below a spacing of 3 the width depends on the path taken: the initial fit and a zoom give 1,
  // while the spacing commands give three quarters of the spacing, so a spacing of 0.8 would give
  // 0.6.
  EXPECT_EQ(graph.GetBarWidth(), 1) << "after the count";
  Command(ID_SCROLL_MORE_BARS);  // narrower
  EXPECT_DOUBLE_EQ(graph.GetBarWidth(), 0.75 * graph.GetSpacing()) << "after the spacing commands";
  const CRect plot = graph.GetPlotRect();
  Command(ID_SCROLL_ZOOM);
  // The rectangle is 200 pixels wide, well over the ten that a zoom has to exceed.
  Mouse(WM_LBUTTONDOWN, plot.left + 50, plot.top + 20);
  Mouse(WM_MOUSEMOVE, plot.left + 250, plot.bottom - 20);
  Mouse(WM_LBUTTONUP, plot.left + 250, plot.bottom - 20);
  ASSERT_EQ(graph.GetZoomDepth(), 1);
  ASSERT_LT(graph.GetSpacing(), 3);
  EXPECT_EQ(graph.GetBarWidth(), 1) << "after a zoom";

  // Widening is offered below 200 only; narrowing at any spacing.
  TestGraph& few = Make(graphtests::DailyItems(3));
  auto enabled = [&](int button) {
    // MFC normally refreshes the button states from its idle loop. The test runs no such loop, so
    // it sends the update message itself before asking.
    few.SendMessage(WM_IDLEUPDATECMDUI);
    return few.GetScrollBar().GetButton(button)->IsWindowEnabled() != FALSE;
  };
  // The loop below needs a start under 200 to show the change; it ends at the first spacing of 200
  // or more.
  ASSERT_LT(few.GetSpacing(), 200);
  EXPECT_TRUE(enabled(0));
  EXPECT_FALSE(enabled(3)) << "nothing to undo";
  while (few.GetSpacing() < 200) Command(ID_SCROLL_FEWER_BARS);
  EXPECT_FALSE(enabled(0));
  EXPECT_FALSE(enabled(2)) << "zoom follows the same rule";
  EXPECT_TRUE(enabled(1));

  TestGraph& none = Make({});
  none.SendMessage(WM_IDLEUPDATECMDUI);
  for (int button = 0; button < 4; ++button) EXPECT_FALSE(none.GetScrollBar().GetButton(button)->IsWindowEnabled());
  EXPECT_FALSE(none.GetScrollBar().IsWindowEnabled());
}

TEST_F(GraphTest, ZoomsAndUndosRestoreTheViewExactly) {
  // The view is saved before the first zoom, because the last undo is compared with these exact
  // numbers.
  TestGraph& graph = Make(graphtests::DailyItems(200));
  const CRect plot = graph.GetPlotRect();
  const int first = graph.GetFirstVisible(), last = graph.GetLastVisible();
  const double low = graph.GetValueLow(), high = graph.GetValueHigh();

  // Ten pixels or fewer: ignored, and zoom mode ends.
  Command(ID_SCROLL_ZOOM);
  EXPECT_EQ(CTiv2DGraph::GetMouseMode(), CTiv2DGraph::kModeZoom);
  // Sent by hand because no real pointer moves over the window; the hit test code says the pointer
  // is in the client area.
  graph.SendMessage(WM_SETCURSOR, reinterpret_cast<WPARAM>(graph.GetSafeHwnd()), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
  EXPECT_NE(::GetCursor(), nullptr);
  EXPECT_NE(::GetCursor(), ::LoadCursor(nullptr, IDC_ARROW)) << "the zoom cursor";
  const int x = graph.XOfIndex(50);
  Mouse(WM_LBUTTONDOWN, x, plot.top + 30);
  // The height of 60 pixels does not help: a width of 8 is within the limit, so the release
  // changes nothing but the mode.
  Mouse(WM_MOUSEMOVE, x + 8, plot.top + 90);
  Mouse(WM_LBUTTONUP, x + 8, plot.top + 90);
  EXPECT_EQ(graph.GetZoomDepth(), 0);
  EXPECT_EQ(CTiv2DGraph::GetMouseMode(), CTiv2DGraph::kModeValue);
  EXPECT_EQ(graph.GetFirstVisible(), first);

  // A rectangle on one row keeps the value range it had.
  Command(ID_SCROLL_ZOOM);
  // Both ends lie exactly on points, so the nearest-point search gives 20 and 150 without ties.
  Mouse(WM_LBUTTONDOWN, graph.XOfIndex(20), plot.top + 60);
  Mouse(WM_MOUSEMOVE, graph.XOfIndex(150), plot.top + 60);
  // Start and end share one row, which would make a value range of zero height; the zoom then
  // narrows the points only.
  Mouse(WM_LBUTTONUP, graph.XOfIndex(150), plot.top + 60);
  ASSERT_EQ(graph.GetZoomDepth(), 1);
  EXPECT_EQ(graph.GetFirstVisible(), 20);
  EXPECT_EQ(graph.GetValueLow(), low);
  EXPECT_EQ(graph.GetValueHigh(), high);
  const int first1 = graph.GetFirstVisible(), last1 = graph.GetLastVisible();

  Command(ID_SCROLL_ZOOM);
  Mouse(WM_LBUTTONDOWN, graph.XOfIndex(40), plot.top + 40);
  Mouse(WM_MOUSEMOVE, graph.XOfIndex(90), plot.bottom - 40);
  Mouse(WM_LBUTTONUP, graph.XOfIndex(90), plot.bottom - 40);
  ASSERT_EQ(graph.GetZoomDepth(), 2);
  EXPECT_EQ(graph.GetFirstVisible(), 40);
  EXPECT_LT(graph.GetValueHigh() - graph.GetValueLow(), high - low);
  // The points 40 to 90 take 90 - 40 + 2 = 52 slots of the plot width.
  EXPECT_DOUBLE_EQ(graph.GetSpacing(), plot.Width() / static_cast<double>(90 - 40 + 2));

  Command(ID_SCROLL_ZOOM_BACK);
  EXPECT_EQ(graph.GetFirstVisible(), first1);
  // This undo may be one point off at the right end, while the undo back to the full view below is
  // checked for equality.
  EXPECT_NEAR(graph.GetLastVisible(), last1, 1) << "the spacing of an undo counts the last index it stored";
  Command(ID_SCROLL_ZOOM_BACK);
  EXPECT_EQ(graph.GetFirstVisible(), first);
  EXPECT_EQ(graph.GetLastVisible(), last);
  EXPECT_EQ(graph.GetValueLow(), low);
  EXPECT_EQ(graph.GetValueHigh(), high);
  Command(ID_SCROLL_ZOOM_BACK);  // an empty history
  EXPECT_EQ(graph.GetZoomDepth(), 0);
  EXPECT_EQ(graph.GetFirstVisible(), first);
}

TEST_F(GraphTest, ThumbDraggedPastEitherEndKeepsTheVisibleCount) {
  TestGraph& graph = Make(graphtests::DailyItems(300));
  const CRect plot = graph.GetPlotRect();
  Command(ID_SCROLL_ZOOM);
  Mouse(WM_LBUTTONDOWN, graph.XOfIndex(100), plot.top + 10);
  Mouse(WM_MOUSEMOVE, graph.XOfIndex(160), plot.bottom - 10);
  Mouse(WM_LBUTTONUP, graph.XOfIndex(160), plot.bottom - 10);
  // This is last minus first, one less than the number of points shown.
  const int visible = graph.GetLastVisible() - graph.GetFirstVisible();
  ASSERT_EQ(graph.GetFirstVisible(), 100);
  CScrollBar& bar = graph.GetScrollBar();
  ASSERT_EQ(bar.GetScrollPos(), 100);
  CRect track;
  bar.GetClientRect(&track);
  const int arrow = ::GetSystemMetrics(SM_CXHSCROLL);
  int lowest = 0, highest = 0;
  bar.GetScrollRange(&lowest, &highest);
  // Aims 3 pixels inside the thumb, whose start is position 100 scaled to the track between the
  // arrows. With a bar of 634 pixels, arrows of 17 and a highest position of 299, that is 17 + 600
  // * 100 / 300 + 3 = 220.
  const int thumb = arrow + (track.Width() - 2 * arrow) * 100 / (highest + 1) + 3;
  // The messages go to the scroll bar itself, so its own tracking runs and the graph is driven by
  // the notifications that result.
  auto drag = [&](int from, int to) {
    bar.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(from, 5));
    bar.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(to, 5));
    bar.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(to, 5));
  };
  drag(thumb, track.right + 40);
  EXPECT_EQ(graph.GetLastVisible(), 299);
  EXPECT_EQ(graph.GetLastVisible() - graph.GetFirstVisible(), visible);
  EXPECT_GT(graph.redraws[3], 0);
  // The thumb now rests against the right end of the track, so 4 pixels inside that end is a point
  // on it.
  const int end = arrow + (track.Width() - 2 * arrow) - 4;
  drag(end, -40 + arrow);
  EXPECT_EQ(graph.GetFirstVisible(), 0);
  EXPECT_EQ(graph.GetLastVisible() - graph.GetFirstVisible(), visible);
  EXPECT_EQ(bar.GetScrollPos(), lowest);
  // Lines and pages move by whole points.
  graph.SendMessage(WM_HSCROLL, SB_LINERIGHT, reinterpret_cast<LPARAM>(bar.GetSafeHwnd()));
  EXPECT_EQ(graph.GetFirstVisible(), 1);
  graph.SendMessage(WM_HSCROLL, SB_PAGELEFT, reinterpret_cast<LPARAM>(bar.GetSafeHwnd()));
  EXPECT_EQ(graph.GetFirstVisible(), 0) << "a page left from 1 moves by 1";
  graph.SendMessage(WM_HSCROLL, SB_PAGERIGHT, reinterpret_cast<LPARAM>(bar.GetSafeHwnd()));
  // A page is one more than last minus first: with 0 to 60 visible, the next page starts at 61 and
  // repeats no point.
  EXPECT_EQ(graph.GetFirstVisible(), visible + 1);
}

TEST_F(GraphTest, AfterNarrowingTheLastPointSlidesToTheRightEdge) {
  TestGraph& graph = Make(graphtests::DailyItems(120));
  const CRect plot = graph.GetPlotRect();
  Command(ID_SCROLL_ZOOM);
  Mouse(WM_LBUTTONDOWN, graph.XOfIndex(80), plot.top + 10);
  Mouse(WM_MOUSEMOVE, graph.XOfIndex(100), plot.bottom - 10);
  Mouse(WM_LBUTTONUP, graph.XOfIndex(100), plot.bottom - 10);
  ASSERT_EQ(graph.GetFirstVisible(), 80);
  // Narrowing makes room for more points than remain after 80, so the view has to pull in earlier
  // ones.
  for (int i = 0; i < 12; ++i) Command(ID_SCROLL_MORE_BARS);
  // Truncated to whole pixels, so a spacing below 1 becomes 0; the assertion that follows divides
  // by at least 1.
  const int spacing = static_cast<int>(graph.GetSpacing());
  // Proves that the case arises: with a plot of 720 pixels and a spacing of 10, a view from point
  // 80 would reach to 152, past the 120 there are.
  ASSERT_GT(80 + plot.Width() / std::max(1, spacing), 120) << "the data would end inside the plot";
  const int lastX = graph.XOfIndex(119);
  EXPECT_LT(graph.GetFirstVisible(), 80);
  EXPECT_LE(lastX, plot.right);
  // The last point may stand half a spacing in from the edge, and one more spacing is allowed
  // because the view moves by whole points.
  EXPECT_GE(lastX, plot.right - spacing / 2 - spacing) << "near the right edge";
  EXPECT_EQ(graph.GetLastVisible(), 119);
}

// ---- Value tracking on the window ---------------------------------------------------------

TEST_F(GraphTest, TrackingDrawsOverlaysThatLeaveThePixelsAsTheyWere) {
  TestGraph& graph = Make(graphtests::DailyItems(100));
  const CRect plot = graph.GetPlotRect();
  // The zoom rectangle further down spans one spacing. Below 11 pixels it stays within the ten
  // that are ignored, so no zoom alters the picture.
  ASSERT_LT(graph.GetSpacing(), 11);
  const std::vector<COLORREF> before = Snapshot(graph);
  // The press is one pixel off the point, so the search has to snap to a neighbour rather than hit
  // one exactly.
  Mouse(WM_LBUTTONDOWN, graph.XOfIndex(10) + 1, plot.top + 80);
  ASSERT_NE(graph.GetValueTip(), nullptr);
  EXPECT_NE(Snapshot(graph), before) << "the cross-hair shows";
  Mouse(WM_MOUSEMOVE, graph.XOfIndex(30), plot.top + 150);
  CString text;
  graph.GetValueTip()->GetWindowText(text);
  EXPECT_EQ(text, graph.ValueTipText(plot.top + 150));
  // Several moves in a row also check that each overlay is removed before the next one is drawn; a
  // leftover would show in the final comparison.
  Mouse(WM_MOUSEMOVE, graph.XOfIndex(31), plot.top + 151);
  Mouse(WM_LBUTTONUP, graph.XOfIndex(31), plot.top + 151);
  EXPECT_EQ(graph.GetValueTip(), nullptr);
  // Lets the graph repaint any area that the closed tip window uncovered before the screen is
  // read.
  graph.UpdateWindow();
  EXPECT_EQ(Snapshot(graph), before);

  // The zoom rectangle too, when it is too narrow to apply.
  Command(ID_SCROLL_ZOOM);
  Mouse(WM_LBUTTONDOWN, graph.XOfIndex(10), plot.top + 40);
  Mouse(WM_MOUSEMOVE, graph.XOfIndex(11), plot.top + 90);
  EXPECT_NE(Snapshot(graph), before);
  Mouse(WM_LBUTTONUP, graph.XOfIndex(11), plot.top + 90);
  EXPECT_EQ(graph.GetZoomDepth(), 0);
  EXPECT_EQ(Snapshot(graph), before);
}

TEST_F(GraphTest, ValueTipIsCutBeforeItsPointWhenTheAxisIsNarrow) {
  TestGraph& graph = Make(graphtests::DailyItems(40));
  const int y = graph.GetPlotRect().top + 60;
  EXPECT_NE(graph.ValueTipText(y).Find('.'), -1) << graph.ValueTipText(y).GetString();
  graph.SetLabelsRight(0);
  // Reason 0 is the one that lays out again, so the changed label setting takes effect on the
  // areas.
  graph.Redraw(0);
  const CString cut = graph.ValueTipText(y);
  // The text loses its decimals together with the point but must keep the whole part.
  EXPECT_EQ(cut.Find('.'), -1) << cut.GetString();
  EXPECT_FALSE(cut.IsEmpty());
}

// ---- Printing ----------------------------------------------------------------------------

class GraphPrintTest : public GraphTest {
 protected:
  void SetUp() override {
    GraphTest::SetUp();
    // The process id keeps test processes that run at the same time out of each other's folder;
    // what an earlier process with the same id left is removed first.
    folder_ = fs::temp_directory_path() / ("report_graph_print_" + std::to_string(::getpid()));
    fs::remove_all(folder_);
    fs::create_directories(folder_);
  }
  void TearDown() override {
    fs::remove_all(folder_);
    GraphTest::TearDown();
  }
  fs::path folder_;
};

TEST_F(GraphPrintTest, PrintsOnePageAndRestoresTheScreen) {
  TestGraph& graph = Make(graphtests::DailyItems(90));
  // Printing has to fit the graph to a page of another size, so the screen's spacing and plot area
  // are noted to see that they come back.
  const double spacing = graph.GetSpacing();
  const CRect plot = graph.GetPlotRect();
  graph.answer = IDOK;
  graph.pdf = (folder_ / "graph.pdf").string();
  graph.Print();
  std::ifstream in(graph.pdf, std::ios::binary);
  const std::string pdf((std::istreambuf_iterator<char>(in)), {});
  ASSERT_FALSE(pdf.empty());
  size_t pages = 0;
  // The searched text is also the start of the page tree entry "/Type /Pages", so a match counts
  // only if the 12 characters there differ from that.
  for (size_t at = pdf.find("/Type /Page"); at != std::string::npos; at = pdf.find("/Type /Page", at + 1))
    pages += pdf.compare(at, 12, "/Type /Pages") != 0;
  EXPECT_EQ(pages, 1u);
  EXPECT_DOUBLE_EQ(graph.GetSpacing(), spacing);
  EXPECT_EQ(graph.GetPlotRect(), plot);
  EXPECT_EQ(legacykit::TIV_AFX_DATA::GetData().arLoadMessages.GetSize(), 0);

  // Cancelling the dialog is not a failure and must leave the message list empty.
  graph.answer = IDCANCEL;
  graph.Print();
  EXPECT_EQ(legacykit::TIV_AFX_DATA::GetData().arLoadMessages.GetSize(), 0);
}

TEST_F(GraphPrintTest, FailuresShowTheirMessages) {
  TestGraph& graph = Make(graphtests::DailyItems(10));
  // The fixture has messages collected instead of shown, so they pile up here, one for each failed
  // Print, in order.
  auto& messages = legacykit::TIV_AFX_DATA::GetData().arLoadMessages;
  graph.answer = IDOK;
  // The dialog then answers IDOK without setting a device context.
  graph.pdf.clear();  // no printer context
  graph.Print();
  ASSERT_EQ(messages.GetSize(), 1);
  EXPECT_EQ(messages[0], widgetlegacy::LoadKitString(62500));
  // The folder "missing" is never created, so the output file cannot be opened.
  graph.pdf = (folder_ / "missing" / "graph.pdf").string();  // the document cannot start
  graph.Print();
  ASSERT_EQ(messages.GetSize(), 2);
  EXPECT_EQ(messages[1], widgetlegacy::LoadKitString(62501));
  graph.pdf = (folder_ / "graph.pdf").string();  // the page cannot start
  // Affects the next page start only, so it is set directly before the Print that should fail.
  platform::test::FailNextStartPage();
  graph.Print();
  ASSERT_EQ(messages.GetSize(), 3);
  EXPECT_EQ(messages[2], widgetlegacy::LoadKitString(62502));
  // Also pins the wording, since comparing with the loaded string alone would pass if both sides
  // were wrong in the same way.
  EXPECT_EQ(messages[2], CString("无法打印."));
}

// ---- Pictures of each x-axis kind ---------------------------------------------------------

// For people to look at, compared with nothing: scripts/pictures writes it.
TEST_F(GraphTest, DISABLED_PicturesOfEachAxisKind) {
  struct Case {
    const char* name;
    std::vector<Item> items;
    int kind, dateAxis;
  } cases[] = {
      {"daily_dates", graphtests::DailyItems(150), 5, 1},
      {"daily_level5", graphtests::DailyItems(16, 20240122), 5, 1},
      {"minute_times", [] {
         auto items = graphtests::MinuteItems(200);
         // A second day is appended after the first, so the picture has a change of day after 200
         // points and the keys still ascend.
         auto next = graphtests::MinuteItems(200, 20240103);
         items.insert(items.end(), next.begin(), next.end());
         return items;
       }(), 1, 1},
      {"minute_dates", graphtests::MinuteItems(300), 3, 1},
      {"index", graphtests::DailyItems(1000), 5, 0},
  };
  for (Case& c : cases) {
    TestGraph& graph = Make(c.items, c.kind, c.dateAxis);
    EXPECT_TRUE(platform::test::CaptureWindowToPng(graph.GetSafeHwnd(),
                                                   (PictureDir() / (std::string(c.name) + ".png")).string()))
        << c.name;
  }
}

// For people to look at, compared with nothing: scripts/pictures writes it.
TEST_F(GraphTest, DISABLED_PictureWhileTracking) {
  TestGraph& graph = Make(graphtests::DailyItems(80));
  const CRect plot = graph.GetPlotRect();
  Mouse(WM_LBUTTONDOWN, graph.XOfIndex(30), plot.top + 120);
  Mouse(WM_MOUSEMOVE, graph.XOfIndex(41), plot.top + 140);
  // Takes the screen rather than the window, because the value tip is a window of its own.
  EXPECT_TRUE(platform::test::CaptureScreenToPng((PictureDir() / "tracking.png").string(), [&] {
    // The callback returns the address of this rectangle, so it has to outlive the call; static
    // storage does that.
    static CRect screen;
    graph.GetWindowRect(&screen);
    return &screen;
  }()));
  // Ends the tracking, which also closes the value tip, before the fixture deletes the graph.
  Mouse(WM_LBUTTONUP, graph.XOfIndex(41), plot.top + 140);
}

}  // namespace
}  // namespace report_graph_test
