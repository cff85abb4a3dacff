// The result graph base and its two graphs: conversions, layout, the index window's spacing
// limits, the mouse rules, the excursion scatter's kinds, cursor texts and zoom history, the
// distribution's classes and axes, and printing. Pictures go to screenshots/stratlab/graphs.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cfloat>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "chart_fixture.h"
#include "legacykit.h"
#include "platform/afxcdlg.h"
#include "platform/testing/capture.h"
#include "stratlab/graphs/simulationnotyetmaxgraph.h"
#include "stratlab/graphs/simulationprofitlossspreadgraph.h"
#include "stratlab/reports/horzposvaluetipwnd.h"
#include "stratlab/reports/performancegraphrecords.h"
#include "widgetlegacy/common.h"

namespace result_graph_test {
namespace {

namespace fs = std::filesystem;

// A graph whose print dialog picks a PDF printer writing to pdf, or finds no printer.
template <typename Graph>
class Printable : public Graph {
 public:
  // Left empty, the dialog yields no device context, and Print takes its path for a missing
  // printer.
  std::string pdf;
  int dialogs = 0;

 protected:
  // Replaces the modal dialog, so Print runs without anyone to answer it. It returns IDOK with or
  // without a printer; the difference lies only in hDC.
  INT_PTR RunPrintDialog(CPrintDialog& dialog) override {
    ++dialogs;
    if (!pdf.empty()) {
      DEVMODE mode{};
      mode.dmSize = sizeof mode;
      // Only the members named in dmFields count. The paper is given in tenths of a millimetre, so
      // 2100 by 1480 is 210 by 148 mm, and at 100 dots an inch the page is about 827 by 583
      // pixels.
      mode.dmFields = DM_PAPERWIDTH | DM_PAPERLENGTH | DM_PRINTQUALITY;
      mode.dmPaperWidth = 2100;
      mode.dmPaperLength = 1480;
      mode.dmPrintQuality = 100;
      dialog.m_pd.hDC = ::CreateDC(nullptr, "PDF", pdf.c_str(), &mode);
    }
    return IDOK;
  }
};
using Scatter = Printable<CSimulationNotYetMaxGraph>;
using Spread = Printable<CSimulationProfitLossSpreadGraph>;

// The client pixels of a window as it shows.
std::vector<COLORREF> Snapshot(CWnd& wnd) {
  // Paints what is still invalid first; otherwise the pixels would show the state before the last
  // change. They are then read from the screen row by row, so two snapshots of a window of
  // unchanged size can be compared directly.
  wnd.UpdateWindow();
  CRect client;
  wnd.GetClientRect(&client);
  CPoint origin(0, 0);
  wnd.ClientToScreen(&origin);
  std::vector<COLORREF> pixels;
  for (int y = 0; y < client.Height(); ++y)
    for (int x = 0; x < client.Width(); ++x) pixels.push_back(platform::test::ReadPixel(origin.x + x, origin.y + y));
  return pixels;
}

int CountPdfPages(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  const std::string pdf((std::istreambuf_iterator<char>(in)), {});
  int pages = 0;
  // The page tree's "/Type /Pages" begins with the same eleven characters as a page's "/Type
  // /Page". Comparing twelve characters leaves the tree out, so one page object and one tree give
  // 1.
  for (size_t at = pdf.find("/Type /Page"); at != std::string::npos; at = pdf.find("/Type /Page", at + 1))
    pages += pdf.compare(at, 12, "/Type /Pages") != 0;
  return pages;
}

// The arguments are the result, run-down and run-up in money, then the same three in percent.
// Run-downs are passed as zero or negative numbers.
TRADE_RUN_RECORD Trade(double result, double down, double up, double resultPct, double downPct, double upPct) {
  // The number runs on through all tests of the process, so it tells records apart but is no
  // position in a list.
  static double number = 0;
  return TRADE_RUN_RECORD{++number, 0, 0, result, down, up, resultPct, downPct, upPct};
}

// The two lists hold pointers to the elements of a test's own vectors. Those vectors have to
// outlive the graph's use of them and must not grow after the graph is made, or the pointers would
// dangle. Writing new values into the elements is allowed and is seen at the next build.
class ResultGraphTest : public ::testing::Test {
 protected:
  void SetUp() override {
    charttests::App();
    widgetlegacy::InitWidgetLegacy();
    auto& data = legacykit::TIV_AFX_DATA::GetData();
    data.nLoadCount = 1;  // message boxes that ask nothing are collected
    data.arLoadMessages.RemoveAll();
    // The mode is static, so a test that stopped in the middle of a zoom would otherwise pass it
    // on to the next one.
    CSimulationResultGraph::SetMouseMode(CSimulationResultGraph::kModeValue);
    // The parent is visible because Snapshot reads real screen pixels; a hidden one would leave
    // nothing of the graph to read.
    ASSERT_TRUE(parent_.CreateEx(0, AfxRegisterWndClass(0), "graph parent", WS_POPUP | WS_VISIBLE, 0, 0, 900, 500,
                                 nullptr, nullptr));
  }
  void TearDown() override {
    parent_.DestroyWindow();
    auto& data = legacykit::TIV_AFX_DATA::GetData();
    data.nLoadCount = 0;
    data.arLoadMessages.RemoveAll();
  }
  // The excursion graph of a kind over the runs, as the page makes it.
  void MakeScatter(Scatter& graph, std::vector<TRADE_RUN_RECORD>& runs, int kind, int decimals = -1) {
    // The list is emptied first, so one test can build several graphs in turn and each gets its
    // own runs only.
    runList_.RemoveAll();
    for (auto& run : runs) runList_.Add(&run);
    ASSERT_TRUE(graph.CreateGraphWnd(&parent_, 0, 0, 700, 400, 10000));
    // The kind and the source are set before BuildAndDraw, which turns them into points. Negative
    // decimals leave the graph at its default of two.
    graph.SetDataKind(kind);
    graph.SetDataSource(&runList_);
    graph.SetUnitText("(元)");
    if (decimals >= 0) graph.SetFormatInfo(1, decimals);
    graph.BuildAndDraw();
    graph.MoveWindow(0, 0, 700, 400);
    // Paints at once, so the plot rectangle and the pixels are ready when the helper returns.
    graph.UpdateWindow();
  }
  void MakeSpread(Spread& graph, std::vector<TRADE_POINT>& trades, CRect rect = CRect(0, 0, 700, 400)) {
    pointList_.RemoveAll();
    // The bounds start inverted so that the first trade sets both. With no trades they would stay
    // inverted, so callers pass at least one.
    double lo = DBL_MAX, hi = -DBL_MAX;
    for (auto& trade : trades) {
      pointList_.Add(&trade);
      lo = std::min(lo, trade.Value), hi = std::max(hi, trade.Value);
    }
    ASSERT_TRUE(graph.CreateGraphWnd(&parent_, rect.left, rect.top, rect.right, rect.bottom, 10000));
    graph.SetValueRange(&pointList_, lo, hi);
    graph.BuildAndDraw();
    graph.MoveWindow(rect);
    graph.UpdateWindow();
  }
  // Sends the message straight to the window in client coordinates. The handler has finished on
  // return, so no pumping is needed and the real cursor plays no part. Moves carry MK_LBUTTON even
  // before a press.
  static void Mouse(CWnd& graph, UINT message, int x, int y) {
    graph.SendMessage(message, message == WM_LBUTTONUP ? 0 : MK_LBUTTON, MAKELPARAM(x, y));
  }
  static std::vector<bool> Buttons(CSimulationResultGraph& graph) {
    // The enabled states change only in the idle update, so it is sent before they are read.
    graph.SendMessage(WM_IDLEUPDATECMDUI);
    std::vector<bool> enabled;
    for (int i = 0; i < 4; ++i) enabled.push_back(graph.GetScrollBar().GetButton(i)->IsWindowEnabled() != FALSE);
    return enabled;  // widen, narrow, zoom, zoom back
  }
  static fs::path PictureDir() {
    const fs::path dir = fs::path(SCREENSHOT_DIR) / "graphs";
    fs::create_directories(dir);
    return dir;
  }

  CWnd parent_;
  CPtrArray runList_;
  CPtrArray pointList_;
};

// ---- Conversions and layout -----------------------------------------------------------------

TEST(ResultGraphConversions, ValueAndPixelReserveTwentyFourAboveTenBelowAndTwentyRight) {
  CSimulationResultGraph graph;  // two decimals: half is 0.005
  // The vertical rectangle is 134 high, which leaves 100 pixels after the reserves of 24 and 10;
  // the horizontal one is 120 wide and leaves 100 after 20. A range of 0 to 100 is therefore one
  // unit a pixel: 100 lies at y 10 + 24 = 34 and x 110, 0 at y 134 and x 10. The flat rectangle is
  // used up by the reserves entirely.
  const CRect vertical(0, 10, 50, 144), horizontal(10, 0, 130, 50), flat(0, 0, 20, 34);
  struct Case {
    double value, low, high;
    int y, x;  // on the vertical and the horizontal rectangle
  } cases[] = {
      {100, 0, 100, 34, 110},
      {0, 0, 100, 134, 10},
      {50, 0, 100, 84, 60},
      {1e12, 0, 100, -32768, 32767},
      {-1e12, 0, 100, 32767, -32768},
  };
  // The values of 1e12 either way check that pixels stop at the 16-bit limits instead of
  // overflowing. The sign turns around for y, which grows downwards.
  for (const Case& c : cases) {
    EXPECT_EQ(graph.ValueToY(c.value, c.low, c.high, vertical), c.y) << c.value;
    EXPECT_EQ(graph.ValueToX(c.value, c.low, c.high, horizontal), c.x) << c.value;
  }
  // The reserves leave no room here, so the one counted pixel puts the low value at 24 + 1 = 25.
  EXPECT_EQ(graph.ValueToY(0, 0, 100, flat), 25) << "no height counts as one pixel";
  EXPECT_EQ(graph.ValueToX(100, 0, 100, flat), 1) << "no width counts as one pixel";
  // The way back adds half of the last decimal, 0.005 for two places, so pixel 34 gives 100.005
  // and not 100.
  EXPECT_NEAR(graph.YToValue(34, 0, 100, vertical), 100.005, 1e-9);
  // 50 pixels below the zero at 134 gives -50 + 0.005: a pixel outside the range is carried on in
  // a straight line, not held at the bound.
  EXPECT_NEAR(graph.YToValue(184, 0, 100, vertical), -49.995, 1e-9);
  EXPECT_NEAR(graph.XToValue(60, 0, 100, horizontal), 50.005, 1e-9);
  EXPECT_NEAR(graph.XToValue(110, 0, 100, horizontal), 100.005, 1e-9);
}

// Equal bounds each move out by 1, and after that a bound of exactly 0 moves out by a tenth of the
// other's magnitude. For 1 and 1 the first step gives 0 and 2, the second -0.2 and 2. A range with
// neither fault stays as it is.
TEST(ResultGraphConversions, NormalizedRanges) {
  struct Case {
    double low, high, wantLow, wantHigh;
  } cases[] = {
      {5, 5, 4, 6},          // equal bounds move apart
      {0, 0, -1, 1},
      {1, 1, -0.2, 2},       // apart first, then the zero low takes a tenth of the high
      {0, 50, -5, 50},
      {-20, 0, -20, 2},
      {-3, 7, -3, 7},
  };
  for (const Case& c : cases) {
    double low = c.low, high = c.high;
    // The bounds are passed by reference and changed in place, so the case works on copies.
    CSimulationResultGraph::NormalizeRange(low, high);
    EXPECT_DOUBLE_EQ(low, c.wantLow) << c.low << ".." << c.high;
    EXPECT_DOUBLE_EQ(high, c.wantHigh) << c.low << ".." << c.high;
  }
}

TEST(ResultGraphAxes, LabelsTooWideForTheBandAreDividedByThousandsUpToABound) {
  charttests::App();
  CSimulationResultGraph graph;  // two decimals
  CDC dc;
  dc.CreateCompatibleDC(nullptr);
  CBitmap bitmap;
  bitmap.CreateBitmap(200, 300, 1, 32, nullptr);
  CBitmap* old = dc.SelectObject(&bitmap);
  // Measures a label as the axis would write it, with two decimals, in the font of the same device
  // context.
  auto width = [&dc](double v) { return dc.GetTextExtent(legacykit::ConvertDoubleToString(v, 1, 0, 2, 0)).cx; };
  struct Case {
    double high;
    int band;
  } cases[] = {{5, 80}, {5e9, 80}, {4.2e13, 70}, {5, 3}};
  for (const Case& c : cases) {
    // The negative end is the one measured below, as its minus sign makes it the wider label.
    graph.DrawValueAxis(&dc, -c.high, c.high, 100, 0, 100 + c.band, 280);
    const double divisor = graph.GetScaleDivisor();
    if (c.band < 7) {
      // 7 pixels of the band are not for text, so a band of 3 can hold no label. The divisor then
      // grows by thousands from 1 to 1e18, six steps, and stops there.
      EXPECT_EQ(divisor, 1e18) << "no label fits: the search stops at its bound";
      continue;
    }
    EXPECT_LT(width(-c.high / divisor), c.band - 7) << c.high;
    if (divisor > 1) {
      // Multiplying by 1000 gives the label of the divisor one step smaller. It has to be too
      // wide, or the search went one step too far.
      EXPECT_GE(width(-c.high / divisor * 1000), c.band - 7) << c.high << ": the smallest divisor that fits";
    }
  }
  // The same graph has just finished at 1e18, so this shows that the divisor does not carry over
  // from one drawing to the next.
  graph.DrawValueAxis(&dc, -5, 5, 100, 0, 180, 280);
  EXPECT_EQ(graph.GetScaleDivisor(), 1) << "a later fit starts again at 1";
  // The bitmap is declared after the device context and so destroyed before it; it must no longer
  // be selected by then.
  dc.SelectObject(old);
}

TEST_F(ResultGraphTest, MarginsComeFromTheExtentOfANine) {
  std::vector<TRADE_RUN_RECORD> runs = {Trade(5, -2, 7, 1, -0.4, 1.4), Trade(-3, -6, 1, -0.6, -1.2, 0.2)};
  Scatter graph;
  MakeScatter(graph, runs, 2);
  CClientDC dc(&graph);
  CFont font;
  // The margins depend on text size, so the test measures with the same font height and face name
  // as the graph.
  font.CreateFont(-12, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                  DEFAULT_QUALITY, DEFAULT_PITCH, widgetlegacy::LoadKitString(60229));
  CFont* old = dc.SelectObject(&font);
  const CSize nine = dc.GetTextExtent("9");
  dc.SelectObject(old);
  CRect client;
  graph.GetClientRect(&client);
  const int width = client.Width() - 3, height = client.Height() - 3;
  // Three pixels come off the client size first. With a nine of 6 by 12 and a client of 700 by 400
  // the plot starts at 6, 6, its right edge is 697 - 60 = 637 and its bottom 397 - (6 + 13 + 12) -
  // 5 = 361.
  const CRect plot(nine.cy / 2, nine.cy / 2, width - 10 * nine.cx, height - (nine.cy / 2 + 13 + nine.cy) - 5);
  EXPECT_EQ(graph.GetPlotRect(), plot);
  // The two axis bands share their edges with the plot, so a value converted in a band lies on the
  // same pixel in the plot.
  EXPECT_EQ(graph.GetXAxisRect(), CRect(plot.left, plot.bottom, plot.right, height));
  EXPECT_EQ(graph.GetValueAxisRect(), CRect(plot.right, plot.top, width, plot.bottom));
}

// ---- The index window: spacing limits and buttons -------------------------------------------

TEST_F(ResultGraphTest, SpacingLimitsAndTheirButtons) {
  // The records serve only as a source to lay the graph out with; the number of points in each
  // case comes from SetIndexWindow.
  std::vector<TRADE_POINT> trades(12, TRADE_POINT{0, 1, 5});
  CPtrArray list;
  for (auto& trade : trades) list.Add(&trade);
  CSimulationResultGraph graph;
  ASSERT_TRUE(graph.CreateGraphWnd(&parent_, 0, 0, 700, 400, 10000));
  graph.SetDataSource(&list);
  graph.Redraw();
  const int plotWidth = graph.GetPlotRect().Width();
  // The cases below depend on the plot's width, so its bounds are asserted first. At a spacing of
  // 480 two points are in view, and at 528 only one would be.
  ASSERT_GT(plotWidth, 400);
  ASSERT_LT(plotWidth, 1.375 * 1.1 * 480) << "a widened 480 leaves one point in view";
  struct Case {
    const char* name;
    int count;
    // Widening multiplies the spacing by 1.1 and narrowing by 0.9, so 10 becomes 11 or 9. Widening
    // is refused above 499.95 or where it would leave one point of several in view, narrowing
    // below 0.05.
    double spacing;
    UINT command;
    double wantSpacing;
    int wantLast, wantCanWiden;
    std::vector<bool> buttons;  // widen, narrow, zoom, zoom back after the command
  } cases[] = {
      {"widen", 10, 10, ID_SCROLL_FEWER_BARS, 11, 9, 1, {true, true, true, false}},
      {"widen above 499.95", 10, 500, ID_SCROLL_FEWER_BARS, 500, 0, 0, {false, true, true, false}},
      {"widen to one point of several is refused", 10, 480, ID_SCROLL_FEWER_BARS, 480, 1, 0, {false, true, true, false}},
      {"narrow", 10, 10, ID_SCROLL_MORE_BARS, 9, 9, 1, {true, true, true, false}},
      {"narrow below 0.05", 10, 0.04, ID_SCROLL_MORE_BARS, 0.04, 0, 1, {true, false, true, false}},
      {"one point", 1, 10, ID_SCROLL_MORE_BARS, 9, 0, 1, {false, false, true, false}},
  };
  for (const Case& c : cases) {
    // The last visible index goes in as 0, so a 9 afterwards shows that the command worked it out
    // again. The commands refused at 499.95 and 0.05 leave it at 0.
    graph.SetIndexWindow(c.count, 0, 0, c.spacing, 0.75 * c.spacing);
    graph.SendMessage(WM_COMMAND, c.command);
    EXPECT_NEAR(graph.GetSpacing(), c.wantSpacing, 1e-9) << c.name;
    EXPECT_EQ(graph.GetLastVisible(), c.wantLast) << c.name;
    EXPECT_EQ(graph.GetCanWiden(), c.wantCanWiden) << c.name;
    EXPECT_EQ(Buttons(graph), c.buttons) << c.name;
    graph.SendMessage(WM_COMMAND, ID_SCROLL_FEWER_BARS);  // a later success enables widening again
    // Left out are the single point and the wide spacings of 480 and 500, where widening stays
    // refused.
    if (c.count > 1 && c.spacing < 100) {
      EXPECT_EQ(graph.GetCanWiden(), 1) << c.name;
    }
  }
  // Zoom back with an empty history restores a spacing of 1.
  graph.SetIndexWindow(10, 0, 9, 30, 22.5);
  graph.ZoomBack();
  EXPECT_DOUBLE_EQ(graph.GetSpacing(), 1.0);
  // The bar width goes back to its own default of 3 and is not derived from the spacing, which
  // would give 0.75.
  EXPECT_DOUBLE_EQ(graph.GetBarWidth(), 3.0);
  graph.DestroyWindow();
}

TEST(ResultGraphIndexDrawers, DrawOnlyThePointsOfTheWindowThatExist) {
  charttests::App();
  CSimulationResultGraph graph;
  CDC dc;
  dc.CreateCompatibleDC(nullptr);
  CBitmap bitmap;
  bitmap.CreateBitmap(400, 200, 1, 32, nullptr);
  CBitmap* old = dc.SelectObject(&bitmap);
  // The signs alternate so that a bar's colour tells which point it belongs to: red for a positive
  // value, blue for a negative one.
  const CSimulationResultGraph::Point points[5] = {{1, 10}, {2, -10}, {3, 20}, {4, -20}, {5, 30}};
  const CRect rect(0, 0, 400, 200);
  // Counts the pixel columns that contain the colour at all, which gives the width of a bar
  // whatever its height. A range of columns limits the count to one cell.
  auto columnsOf = [&](COLORREF colour, int from = 0, int to = 400) {
    int columns = 0;
    for (int x = from; x < to; ++x) {
      bool hit = false;
      for (int y = 0; y < 200 && !hit; ++y) hit = dc.GetPixel(x, y) == colour;
      columns += hit;
    }
    return columns;
  };
  // A window from the fourth point to past the end: two cells of 20 pixels, bars 10 wide.
  graph.SetIndexWindow(5, 3, 9, 20, 10);
  dc.FillSolidRect(rect, RGB(255, 255, 255));
  graph.DrawBars(&dc, points, 5, -40, 40, rect, RGB(255, 0, 0), RGB(0, 0, 255));
  // One bar is exactly 10 columns wide, so 20 would mean that a point before the window had been
  // drawn too. The window's last index of 9 lies past the five points and must not be read.
  EXPECT_EQ(columnsOf(RGB(255, 0, 0)), 10) << "the fifth point";
  EXPECT_EQ(columnsOf(RGB(0, 0, 255)), 10) << "the fourth point";
  dc.FillSolidRect(rect, RGB(255, 255, 255));
  graph.DrawPoints(&dc, points, 5, -40, 40, rect, RGB(0, 160, 0), 1);
  EXPECT_GT(columnsOf(RGB(0, 160, 0), 0, 12), 0) << "the fourth point's marker in the first cell";
  EXPECT_GT(columnsOf(RGB(0, 160, 0), 20, 32), 0) << "the fifth point's in the second";
  EXPECT_EQ(columnsOf(RGB(0, 160, 0), 40, 400), 0) << "no cells past the data";
  dc.FillSolidRect(rect, RGB(255, 255, 255));
  graph.DrawLine(&dc, points, 5, -40, 40, rect, RGB(0, 160, 0));
  EXPECT_GT(columnsOf(RGB(0, 160, 0)), 0) << "from the point before the window to the last that exists";
  dc.SelectObject(old);
}

// ---- Mouse rules ----------------------------------------------------------------------------

TEST_F(ResultGraphTest, APressOutsideThePlotAndAZoomReleasedAtThePressXChangeNothing) {
  std::vector<TRADE_RUN_RECORD> runs = {Trade(5, -2, 7, 1, -0.4, 1.4), Trade(-3, -6, 1, -0.6, -1.2, 0.2),
                                        Trade(9, -1, 12, 2, -0.2, 2.5)};
  Scatter graph;
  MakeScatter(graph, runs, 2);
  const CRect plot = graph.GetPlotRect();
  // Taken with nothing pressed; the checks for an unchanged screen compare against it down to the
  // last pixel.
  const std::vector<COLORREF> before = Snapshot(graph);
  for (int mode : {CSimulationResultGraph::kModeValue, CSimulationResultGraph::kModeZoom}) {
    if (mode == CSimulationResultGraph::kModeZoom) graph.SendMessage(WM_COMMAND, ID_SCROLL_ZOOM);
    // One point lies in the value axis band right of the plot, the other in the x-axis band below
    // it. Neither press may take the mouse capture, even with the zoom armed.
    for (CPoint outside : {CPoint(plot.right + 4, plot.top + 40), CPoint(plot.left + 40, plot.bottom + 3)}) {
      Mouse(graph, WM_LBUTTONDOWN, outside.x, outside.y);
      EXPECT_EQ(graph.GetCapturing(), 0) << mode;
      EXPECT_EQ(CWnd::GetCapture(), nullptr) << mode;
    }
  }
  EXPECT_EQ(Snapshot(graph), before);
  // Armed: a rectangle pressed and released at the same x, whatever the y.
  const double ranges[4] = {graph.GetXLow(), graph.GetXHigh(), graph.GetValueLow(), graph.GetValueHigh()};
  // The command only arms the zoom; the mode becomes zoom once the mouse moves over the plot, so
  // this move has to come before the press.
  Mouse(graph, WM_MOUSEMOVE, plot.left + 60, plot.top + 50);
  ASSERT_EQ(CSimulationResultGraph::GetMouseMode(), CSimulationResultGraph::kModeZoom);
  Mouse(graph, WM_LBUTTONDOWN, plot.left + 60, plot.top + 50);
  Mouse(graph, WM_MOUSEMOVE, plot.left + 90, plot.top + 120);
  EXPECT_NE(Snapshot(graph), before) << "the rubber rectangle shows";
  // The rectangle is first pulled 30 pixels wide and then back to the x of the press, 100 pixels
  // high. With no width there is no x range to zoom to, so the release drops it.
  Mouse(graph, WM_MOUSEMOVE, plot.left + 60, plot.top + 150);
  Mouse(graph, WM_LBUTTONUP, plot.left + 60, plot.top + 150);
  EXPECT_EQ(graph.GetZoomDepth(), 0);
  EXPECT_EQ(graph.GetXLow(), ranges[0]);
  EXPECT_EQ(graph.GetXHigh(), ranges[1]);
  EXPECT_EQ(graph.GetValueLow(), ranges[2]);
  EXPECT_EQ(graph.GetValueHigh(), ranges[3]);
  // Arming holds for one rectangle only: a dropped one also ends the zoom mode and puts the
  // ordinary cursor mode back.
  EXPECT_EQ(CSimulationResultGraph::GetMouseMode(), CSimulationResultGraph::kModeValue);
  EXPECT_EQ(graph.GetZoomArmed(), 0);
  EXPECT_EQ(Snapshot(graph), before);
  graph.DestroyWindow();
}

// ---- The excursion scatter ------------------------------------------------------------------

TEST_F(ResultGraphTest, EachKindPlotsItsFieldsAndWritesItsCursorText) {
  // The texts follow from one unit a pixel and no decimals, where half a unit is 0.5. For
  // run-downs, 10 pixels left of -1000 is -1010 + 0.5 = -1009.5, written -1,010. For run-ups, 10
  // right of 1000 is 1010.5, written 1,011. The y is 10 below 500, so 490.5, written 491.
  struct Case {
    int kind;
    bool runUp;
    const char* text;
  } cases[] = {
      {2, false, "X轴(最大未实现亏损) : -1,010  Y轴(盈亏) : 491"},
      {3, false, "X轴(最大未实现亏损) : -1,010%  Y轴(盈亏) : 491%"},
      {6, true, "X轴(最大未实现盈利) : 1,011  Y轴(盈亏) : 491"},
      {7, true, "X轴(最大未实现盈利) : 1,011%  Y轴(盈亏) : 491%"},
  };
  for (const Case& c : cases) {
    // The first build gives the plot; the trades are then made to span one unit a pixel, so
    // the values under the cross-hair are whole numbers and a half.
    std::vector<TRADE_RUN_RECORD> runs = {Trade(1, -1, 1, 1, -1, 1), Trade(-1, -2, 2, -1, -2, 2)};
    Scatter graph;
    MakeScatter(graph, runs, c.kind, 0);
    const CRect plot = graph.GetPlotRect();
    // The pixels left after the reserves, 20 to the right and 24 + 10 in height, are used as the
    // span of the values.
    const double w = plot.Width() - 20, h = plot.Height() - 34;
    const double x1 = c.runUp ? 1000 : -1000 - w, x2 = c.runUp ? 1000 + w : -1000;
    const bool percent = c.kind == 3 || c.kind == 7;
    for (int i = 0; i < 2; ++i) {
      // The first trade has the highest y and the smallest x, the second the lowest y and the
      // largest x, so the two of them set both ranges.
      const double x = i ? x2 : x1, y = i ? 500 - h : 500;
      // The fields that a kind should not read hold 7 or 0. A graph that mixed up money and
      // percent, or run-up and run-down, would fail on its points.
      runs[i] = percent ? Trade(7, 0, 0, y, c.runUp ? 0 : x, c.runUp ? x : 0)
                        : Trade(y, c.runUp ? 0 : x, c.runUp ? x : 0, 7, 0, 0);
    }
    // No new source is needed: the list points at these elements, which were overwritten in place.
    graph.BuildAndDraw();
    ASSERT_EQ(graph.GetPoints().size(), 2u) << c.kind;
    EXPECT_EQ(graph.GetPoints()[0].x, x1) << c.kind;
    EXPECT_EQ(graph.GetPoints()[0].y, 500) << c.kind;
    EXPECT_EQ(graph.GetPoints()[1].x, x2) << c.kind;
    EXPECT_EQ(graph.GetPoints()[1].y, 500 - h) << c.kind;
    const int x = c.runUp ? plot.left + 10 : plot.left + static_cast<int>(w) - 10;
    // The press lies beside the target and the move ends on it, so the text has to follow the
    // current point and not the pressed one.
    Mouse(graph, WM_LBUTTONDOWN, x + 3, plot.top + 20);
    Mouse(graph, WM_MOUSEMOVE, x, plot.top + 34);
    EXPECT_EQ(graph.CursorText(), CString(c.text)) << c.kind;
    EXPECT_EQ(graph.GetValueTip(), nullptr) << "the scatter writes its values instead of a tip";
    Mouse(graph, WM_LBUTTONUP, x, plot.top + 34);
    EXPECT_EQ(graph.GetCapturing(), 0);
    graph.DestroyWindow();
  }
  // Other kinds build no points.
  std::vector<TRADE_RUN_RECORD> runs = {Trade(1, -1, 1, 1, -1, 1)};
  // These kinds belong to no pair of fields of this graph, and it stays empty instead of falling
  // back on one.
  for (int kind : {0, 1, 4, 5, 8}) {
    Scatter graph;
    MakeScatter(graph, runs, kind);
    EXPECT_TRUE(graph.GetPoints().empty()) << kind;
    graph.DestroyWindow();
  }
}

TEST_F(ResultGraphTest, WinnersAreRedUpTrianglesLosersBlueDownOnesAndAZeroResultNothing) {
  // The runs only give the graph its x range, which DrawScatter uses; the markers to be checked
  // are passed to it one at a time.
  std::vector<TRADE_RUN_RECORD> runs = {Trade(5, -2, 7, 1, -0.4, 1.4), Trade(-3, -6, 1, -0.6, -1.2, 0.2)};
  Scatter graph;
  MakeScatter(graph, runs, 2);
  const CRect plot = graph.GetPlotRect();
  CClientDC window(&graph);
  CDC dc;
  dc.CreateCompatibleDC(&window);
  CBitmap bitmap;
  bitmap.CreateCompatibleBitmap(&window, plot.right, plot.bottom);
  CBitmap* old = dc.SelectObject(&bitmap);
  struct Case {
    double y;
    COLORREF fill;
    // Negative means above the centre, since y grows downwards: a winner's tip is 5 pixels up, a
    // loser's 5 down. The result of 0 has no marker and so no tip.
    int tipDy;  // where the triangle's tip is, from its centre
  } cases[] = {{4, RGB(223, 2, 2), -5}, {-4, RGB(0, 0, 206), 5}, {0, 0, 0}};
  for (const Case& c : cases) {
    dc.FillSolidRect(0, 0, plot.right, plot.bottom, RGB(255, 255, 255));
    const CSimulationResultGraph::Point point{-4, c.y};
    // A COLORREF keeps blue in its highest byte, so 0x0202DF is RGB(223, 2, 2) and 0xCE0000 is
    // RGB(0, 0, 206), the fills expected above.
    graph.DrawScatter(&dc, &point, 1, -5, 5, plot, 5, 0x0202DF, 0xCE0000, 0x20000);
    // The centre is found with the graph's own conversions, so the test checks the marker's shape
    // wherever the layout has put it.
    const int x = graph.ValueToX(-4, graph.GetXLow(), graph.GetXHigh(), graph.GetXAxisRect());
    const int y = graph.ValueToY(c.y, -5, 5, plot);
    int coloured = 0;
    for (int py = 0; py < plot.bottom; ++py)
      for (int px = 0; px < plot.right; ++px) coloured += dc.GetPixel(px, py) != RGB(255, 255, 255);
    if (c.y == 0) {
      EXPECT_EQ(coloured, 0) << "a result of 0 has no marker";
      continue;
    }
    // Half of 5 in whole numbers is 2, so the fill is read 2 pixels from the centre towards the
    // tip, well inside the outline.
    EXPECT_EQ(dc.GetPixel(x, y + c.tipDy / 2), c.fill) << c.y;
    EXPECT_EQ(dc.GetPixel(x, y + c.tipDy), RGB(0, 0, 0)) << c.y << ": black outline at the tip";
    // Two pixels beyond the flat side, 7 from the centre on the side away from the tip. Colour
    // there would mean a triangle turned the wrong way or drawn too large.
    EXPECT_EQ(dc.GetPixel(x, y - c.tipDy + (c.tipDy < 0 ? 2 : -2)), RGB(255, 255, 255)) << c.y << ": past the flat side";
  }
  dc.SelectObject(old);
  graph.DestroyWindow();
}

TEST_F(ResultGraphTest, TrackingLeavesTheScatterAsItWas) {
  std::vector<TRADE_RUN_RECORD> runs;
  // Forty trades on a coarse grid give markers all over the plot, so the cross-hair crosses some
  // of them and has to leave them whole.
  for (int i = 0; i < 40; ++i) runs.push_back(Trade((i % 7) * 30.0 - 90, -(i % 5) * 25.0, (i % 6) * 20.0, 0, 0, 0));
  Scatter graph;
  MakeScatter(graph, runs, 2);
  const CRect plot = graph.GetPlotRect();
  const std::vector<COLORREF> before = Snapshot(graph);
  Mouse(graph, WM_LBUTTONDOWN, plot.left + 100, plot.top + 100);
  EXPECT_NE(Snapshot(graph), before);
  for (int step = 1; step <= 5; ++step) Mouse(graph, WM_MOUSEMOVE, plot.left + 100 + 40 * step, plot.top + 100 + 15 * step);
  EXPECT_EQ(graph.GetCurrentPoint(), CPoint(plot.left + 300, plot.top + 175));
  Mouse(graph, WM_LBUTTONUP, plot.left + 300, plot.top + 175);
  // Exact equality shows that each cross-hair and its text were taken away again and that the last
  // release left nothing behind.
  EXPECT_EQ(Snapshot(graph), before);
  graph.DestroyWindow();
}

TEST_F(ResultGraphTest, ZoomsNarrowBothRangesAndAreUndoneInReverseOrder) {
  std::vector<TRADE_RUN_RECORD> runs;
  for (int i = 0; i < 30; ++i) runs.push_back(Trade((i % 9) * 40.0 - 160, -(i % 4) * 35.0 - 5, (i % 5) * 30.0, 0, 0, 0));
  Scatter graph;
  MakeScatter(graph, runs, 2);
  const CRect plot = graph.GetPlotRect();
  EXPECT_EQ(Buttons(graph), (std::vector<bool>{false, false, true, false})) << "the spacing buttons are always off";
  struct Ranges {
    double xl, xh, vl, vh;
    // Compared without a tolerance, because zooming back must return the stored ranges themselves.
    bool operator==(const Ranges& o) const { return xl == o.xl && xh == o.xh && vl == o.vl && vh == o.vh; }
  };
  auto ranges = [&graph] { return Ranges{graph.GetXLow(), graph.GetXHigh(), graph.GetValueLow(), graph.GetValueHigh()}; };
  std::vector<Ranges> seen{ranges()};
  const std::vector<COLORREF> before = Snapshot(graph);
  // The rectangles serve as pairs of points, press at left and top, release at right and bottom.
  // The first runs up and to the left on purpose, so the graph has to put the corners in order
  // itself.
  for (CRect drag : {CRect(plot.left + 200, plot.top + 150, plot.left + 40, plot.top + 30),
                     CRect(plot.left + 20, plot.top + 20, plot.left + 400, plot.top + 200)}) {
    // The zoom is armed anew for each drag, as a finished rectangle uses it up.
    graph.SendMessage(WM_COMMAND, ID_SCROLL_ZOOM);
    Mouse(graph, WM_MOUSEMOVE, drag.left, drag.top);
    Mouse(graph, WM_LBUTTONDOWN, drag.left, drag.top);
    Mouse(graph, WM_MOUSEMOVE, drag.right, drag.bottom);
    Mouse(graph, WM_LBUTTONUP, drag.right, drag.bottom);
    const Ranges old = seen.back(), now = ranges();
    const CRect& xb = graph.GetXAxisRect();
    const CRect& vb = graph.GetValueAxisRect();
    // The drag's corners in the old ranges, in either order.
    EXPECT_DOUBLE_EQ(now.xl, graph.XToValue(std::min(drag.left, drag.right), old.xl, old.xh, xb));
    EXPECT_DOUBLE_EQ(now.xh, graph.XToValue(std::max(drag.left, drag.right), old.xl, old.xh, xb));
    // The lower value limit comes from the larger y and the upper from the smaller, since pixels
    // count downwards.
    EXPECT_DOUBLE_EQ(now.vl, graph.YToValue(std::max(drag.top, drag.bottom), old.vl, old.vh, vb));
    EXPECT_DOUBLE_EQ(now.vh, graph.YToValue(std::min(drag.top, drag.bottom), old.vl, old.vh, vb));
    seen.push_back(now);
  }
  EXPECT_EQ(graph.GetZoomDepth(), 2);
  EXPECT_NE(Snapshot(graph), before);
  EXPECT_TRUE(Buttons(graph)[3]) << "zoom back on";
  graph.SendMessage(WM_COMMAND, ID_SCROLL_ZOOM_BACK);
  // After two zooms seen holds the full range, the first zoom and the second. Going back must pass
  // through the first zoom and not jump straight to the full range.
  EXPECT_TRUE(ranges() == seen[1]);
  graph.SendMessage(WM_COMMAND, ID_SCROLL_ZOOM_BACK);
  EXPECT_TRUE(ranges() == seen[0]);
  EXPECT_FALSE(Buttons(graph)[3]) << "zoom back off with an empty history";
  EXPECT_EQ(Snapshot(graph), before);
  graph.DestroyWindow();
}

// ---- The distribution -----------------------------------------------------------------------

TEST_F(ResultGraphTest, ClassesOfTheDistribution) {
  // Twenty classes cover -m to m, with m the largest magnitude, so each is m / 10 wide, and the
  // axis reaches one class further on both sides. For +30 and -120 the width is 12 and the axis
  // ends at 132; 30 falls into class (30 + 120) / 12 = 12.5, cut to 12.
  struct Case {
    const char* name;
    std::vector<double> profits;
    double width, xLow, xHigh;
    std::map<int, int> counts;  // class -> trades, the others empty
  } cases[] = {
      {"one loss", {-7}, 0.7, -7.7, 7.7, {{0, 1}}},
      {"one profit", {7}, 0.7, -7.7, 7.7, {{19, 1}}},
      {"equal magnitudes", {-500, 500}, 50, -550, 550, {{0, 1}, {19, 1}}},
      {"+30 and -120", {30, -120}, 12, -132, 132, {{0, 1}, {12, 1}}},
      {"zeros count nowhere", {0, 25, 0, -25, 24.99}, 2.5, -27.5, 27.5, {{0, 1}, {19, 2}}},
      {"every profit 0", {0, 0}, 0, 0, 0, {}},
  };
  for (const Case& c : cases) {
    std::vector<TRADE_POINT> trades;
    // The trades are numbered from 1, while only the profit decides the class.
    for (double profit : c.profits) trades.push_back(TRADE_POINT{0, static_cast<double>(trades.size() + 1), profit});
    Spread graph;
    MakeSpread(graph, trades);
    EXPECT_NEAR(graph.GetClassWidth(), c.width, 1e-12) << c.name;
    EXPECT_NEAR(graph.GetXLow(), c.xLow, 1e-12) << c.name;
    EXPECT_NEAR(graph.GetXHigh(), c.xHigh, 1e-12) << c.name;
    ASSERT_EQ(graph.GetPoints().size(), 20u) << c.name;
    int most = 0;
    for (int n = 0; n < 20; ++n) {
      const auto it = c.counts.find(n);
      // A profit equal to m would work out as class 20 and is taken into the last one, 19. With m
      // at 25, both 25 and 24.99 land there.
      const int want = it == c.counts.end() ? 0 : it->second;
      most = std::max(most, want);
      EXPECT_EQ(graph.GetPoints()[n].y, want) << c.name << " class " << n;
      if (want) {
        // A point's x is the lower bound of its class, not the middle: class 12 above starts at
        // -120 + 12 * 12 = 24.
        EXPECT_NEAR(graph.GetPoints()[n].x, graph.GetClassLow() + n * c.width, 1e-9) << c.name << " start " << n;
      }
    }
    EXPECT_EQ(graph.GetValueLow(), 0) << c.name;
    // With nothing counted the axis still runs to 1, so its range never has zero height.
    EXPECT_EQ(graph.GetValueHigh(), most ? most : 1) << c.name << ": the count axis";
    graph.DestroyWindow();
  }
}

// Black pixels on the first row of the x-axis band: one per tick.
int TicksUnder(CSimulationProfitLossSpreadGraph& graph, double low, double high) {
  const CRect band = graph.GetXAxisRect();
  CClientDC window(&graph);
  CDC dc;
  dc.CreateCompatibleDC(&window);
  CBitmap bitmap;
  // The bitmap is a little larger than the band, so that what is drawn over its edge does not run
  // out of the bitmap.
  bitmap.CreateCompatibleBitmap(&window, band.right + 10, band.bottom + 10);
  CBitmap* old = dc.SelectObject(&bitmap);
  dc.FillSolidRect(0, 0, band.right + 10, band.bottom + 10, RGB(255, 255, 255));
  // The ends of the axis are passed in, while the boundaries between them come from the graph's
  // own class width.
  graph.DrawValueXAxis(&dc, low, high, band.left, band.top, band.right, band.bottom);
  int ticks = 0;
  for (int x = band.left; x < band.right; ++x) ticks += dc.GetPixel(x, band.top + 1) == RGB(0, 0, 0);
  dc.SelectObject(old);
  return ticks;
}

TEST_F(ResultGraphTest, AZeroClassWidthDrawsTheZeroBoundaryAlone) {
  std::vector<TRADE_POINT> zeros = {TRADE_POINT{0, 1, 0}, TRADE_POINT{0, 2, 0}};
  Spread graph;
  MakeSpread(graph, zeros);
  ASSERT_EQ(graph.GetClassWidth(), 0);
  // With a width of 0 each step along the boundaries would stay where it is, so the drawing must
  // stop after the one at zero or never end.
  EXPECT_EQ(TicksUnder(graph, -1.1, 1.1), 1) << "the walk over boundaries ends at once";
  // Bars: none in the plot.
  const std::vector<COLORREF> pixels = Snapshot(graph);
  // As a COLORREF this is RGB(30, 156, 45), the green of the bars.
  EXPECT_EQ(std::count(pixels.begin(), pixels.end(), COLORREF(0x2D9C1E)), 0);
  graph.DestroyWindow();
  // A width of 10 over -110 .. 110 has ten boundaries either side of zero.
  std::vector<TRADE_POINT> trades = {TRADE_POINT{0, 1, -100}, TRADE_POINT{0, 2, 40}};
  Spread wide;
  MakeSpread(wide, trades);
  // 10 + 1 + 10 ticks, from -100 to 100. The ends of the axis at -110 and 110 get none.
  EXPECT_EQ(TicksUnder(wide, -110, 110), 21);
  wide.DestroyWindow();
}

TEST_F(ResultGraphTest, TheDistributionTracksCountsAndKeepsItsBarsWhateverTheSpacing) {
  std::vector<TRADE_POINT> trades;
  // 37 and 23 have no common factor, so the results run through all 23 steps from -110 to 110,
  // each taken two or three times, and spread over the classes.
  for (int i = 0; i < 60; ++i) trades.push_back(TRADE_POINT{0, i + 1.0, ((i * 37) % 23) * 10.0 - 110});
  Spread graph;
  MakeSpread(graph, trades);
  EXPECT_EQ(Buttons(graph), (std::vector<bool>{true, true, true, false}));
  const std::vector<COLORREF> before = Snapshot(graph);
  EXPECT_GT(std::count(before.begin(), before.end(), COLORREF(0x2D9C1E)), 100) << "green bars";
  const double spacing = graph.GetSpacing();
  graph.SendMessage(WM_COMMAND, ID_SCROLL_FEWER_BARS);
  graph.SendMessage(WM_COMMAND, ID_SCROLL_MORE_BARS);
  // One step each way does not cancel out: 1.1 * 0.9 = 0.99 of the old spacing. The spacing has
  // therefore really changed when the bars are compared.
  EXPECT_NE(graph.GetSpacing(), spacing);
  EXPECT_EQ(Snapshot(graph), before) << "the spacing changes only the index window";
  const CRect plot = graph.GetPlotRect();
  const CRect band = graph.GetValueAxisRect();
  // The row of a count of 3 is rounded to a whole pixel, and converting it back may fall just
  // short of 3; that is why 2 is accepted below as well.
  const int y = graph.ValueToY(3, graph.GetValueLow(), graph.GetValueHigh(), band);
  Mouse(graph, WM_LBUTTONDOWN, plot.left + 50, y);
  ASSERT_NE(graph.GetValueTip(), nullptr);
  CString tip;
  graph.GetValueTip()->GetWindowText(tip);
  EXPECT_EQ(tip, graph.CountText(y));
  EXPECT_TRUE(tip == "3" || tip == "2") << tip.GetString();
  // Two pixels above the free 10 at the bottom, which is close enough to the axis for a count of
  // 0. The tip from the press has to change its text with the move.
  Mouse(graph, WM_MOUSEMOVE, plot.left + 90, plot.bottom - 12);
  graph.GetValueTip()->GetWindowText(tip);
  EXPECT_EQ(tip, "0");
  Mouse(graph, WM_LBUTTONUP, plot.left + 90, plot.bottom - 12);
  EXPECT_EQ(graph.GetValueTip(), nullptr);
  EXPECT_EQ(Snapshot(graph), before);
  graph.DestroyWindow();
}

// ---- Printing and pictures ------------------------------------------------------------------

TEST_F(ResultGraphTest, EachGraphPrintsOnePageAndKeepsItsScreen) {
  const fs::path folder = fs::temp_directory_path() / ("result_graph_print_" + std::to_string(::getpid()));
  fs::create_directories(folder);
  std::vector<TRADE_RUN_RECORD> runs;
  std::vector<TRADE_POINT> trades;
  for (int i = 0; i < 25; ++i) {
    const double result = ((i * 29) % 17) * 15.0 - 120;
    runs.push_back(Trade(result, -(i % 6) * 20.0, (i % 7) * 25.0, 0, 0, 0));
    trades.push_back(TRADE_POINT{0, i + 1.0, result});
  }
  // Printing lays the graph out for the paper. The plot rectangle and the ranges must be back
  // afterwards and the screen the same to the pixel, or the next mouse action would work with the
  // printer's measures.
  auto check = [&](CSimulationResultGraph& graph, const std::string& pdf) {
    const CRect plot = graph.GetPlotRect();
    const double ranges[4] = {graph.GetXLow(), graph.GetXHigh(), graph.GetValueLow(), graph.GetValueHigh()};
    const std::vector<COLORREF> before = Snapshot(graph);
    graph.Print();
    EXPECT_EQ(CountPdfPages(pdf), 1) << pdf;
    EXPECT_EQ(graph.GetPlotRect(), plot);
    EXPECT_EQ(graph.GetXLow(), ranges[0]);
    EXPECT_EQ(graph.GetXHigh(), ranges[1]);
    EXPECT_EQ(graph.GetValueLow(), ranges[2]);
    EXPECT_EQ(graph.GetValueHigh(), ranges[3]);
    EXPECT_EQ(Snapshot(graph), before) << pdf;
  };
  Spread spread;
  MakeSpread(spread, trades);
  // The path has to be set before check calls Print, because RunPrintDialog makes its device
  // context from it.
  spread.pdf = (folder / "spread.pdf").string();
  check(spread, spread.pdf);
  spread.DestroyWindow();
  Scatter scatter;
  MakeScatter(scatter, runs, 6);
  scatter.pdf = (folder / "scatter.pdf").string();
  check(scatter, scatter.pdf);
  // Neither graph may have raised a message so far; this also makes the one message counted below
  // the failed print's own.
  EXPECT_EQ(legacykit::TIV_AFX_DATA::GetData().arLoadMessages.GetSize(), 0);
  // Without a printer context: the stop box.
  scatter.pdf.clear();
  // The dialog still returns IDOK, so it is the missing device context and not a cancelled dialog
  // that leads to the message.
  scatter.Print();
  ASSERT_EQ(legacykit::TIV_AFX_DATA::GetData().arLoadMessages.GetSize(), 1);
  EXPECT_EQ(legacykit::TIV_AFX_DATA::GetData().arLoadMessages[0], widgetlegacy::LoadKitString(62500));
  scatter.DestroyWindow();
  fs::remove_all(folder);
}

// For people to look at, compared with nothing: scripts/pictures writes it.
TEST_F(ResultGraphTest, DISABLED_Pictures) {
  std::vector<TRADE_RUN_RECORD> runs;
  std::vector<TRADE_POINT> trades;
  for (int i = 0; i < 80; ++i) {
    // Run-downs lie between -4 and -184 and run-ups between 3 and 267. The different strides keep
    // the two from moving together, which spreads the markers.
    const double down = -((i * 13) % 11) * 18.0 - 4, up = ((i * 7) % 13) * 22.0 + 3;
    // Every third trade loses 0.8 of its run-down, one in nine ends at 0 and gets no marker, and
    // the others mix both excursions.
    const double result = i % 9 == 4 ? 0 : (i % 3 ? up * 0.6 + down * 0.3 : down * 0.8);
    runs.push_back(Trade(result, down, up, result / 40, down / 40, up / 40));
    trades.push_back(TRADE_POINT{0, i + 1.0, result});
  }
  Scatter scatter;
  MakeScatter(scatter, runs, 2);
  const CRect plot = scatter.GetPlotRect();
  EXPECT_TRUE(platform::test::CaptureWindowToPng(scatter.GetSafeHwnd(), (PictureDir() / "excursion_scatter.png").string()));
  Mouse(scatter, WM_LBUTTONDOWN, plot.left + 180, plot.top + 90);
  Mouse(scatter, WM_MOUSEMOVE, plot.left + 240, plot.top + 120);
  CRect screen;
  scatter.GetWindowRect(&screen);
  // The button is still held here, and the screen is read instead of the window, so the cross-hair
  // and its values are in the picture.
  EXPECT_TRUE(platform::test::CaptureScreenToPng((PictureDir() / "excursion_tracking.png").string(), &screen));
  Mouse(scatter, WM_LBUTTONUP, plot.left + 240, plot.top + 120);
  scatter.UpdateWindow();
  scatter.SendMessage(WM_COMMAND, ID_SCROLL_ZOOM);
  Mouse(scatter, WM_MOUSEMOVE, plot.left + 100, plot.top + 40);
  Mouse(scatter, WM_LBUTTONDOWN, plot.left + 100, plot.top + 40);
  Mouse(scatter, WM_MOUSEMOVE, plot.left + 330, plot.top + 200);
  // Taken before the release, as the rubber rectangle is gone once the button is up.
  EXPECT_TRUE(platform::test::CaptureScreenToPng((PictureDir() / "excursion_zoom_rectangle.png").string(), &screen));
  Mouse(scatter, WM_LBUTTONUP, plot.left + 330, plot.top + 200);
  EXPECT_TRUE(platform::test::CaptureWindowToPng(scatter.GetSafeHwnd(), (PictureDir() / "excursion_zoomed.png").string()));
  scatter.DestroyWindow();
  Spread spread;
  MakeSpread(spread, trades);
  EXPECT_TRUE(platform::test::CaptureWindowToPng(spread.GetSafeHwnd(), (PictureDir() / "distribution.png").string()));
  spread.DestroyWindow();
}

}  // namespace
}  // namespace result_graph_test
