// The performance report's two-dimensional graphs on their own: value ranges, series colours,
// the point texts as they show on the window, the period graph's divider, the profit line's
// ends when scrolled and the fit by index.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "chart_fixture.h"
#include "legacykit.h"
#include "own_working_folder.h"
#include "platform/afxcdlg.h"
#include "platform/testing/capture.h"
#include "stratlab/graphs/simulationaccumtradegraph.h"
#include "stratlab/graphs/simulationefficiencygraph.h"
#include "stratlab/graphs/simulationfundincdecgraph.h"
#include "stratlab/graphs/simulationfundprofitgrpah.h"
#include "stratlab/graphs/simulationgraphrecords.h"
#include "stratlab/graphs/simulationmonthlyprofitgraph.h"
#include "stratlab/graphs/simulationprofitgraph.h"
#include "stratlab/graphs/simulationtradegraph.h"
#include "widgetlegacy/common.h"

namespace simulation_graphs_test {
namespace {

// Count and ExpectPointText compare colours for exact equality, so these must be the very values
// the graphs draw with. The red is 223, 2, 2, not full red; one step off in a channel would make
// the counts zero and let the "expected 0" checks pass for nothing.
constexpr COLORREF kRed = RGB(223, 2, 2), kBlue = RGB(0, 0, 206), kBlack = RGB(0, 0, 0), kWhite = RGB(255, 255, 255);
constexpr COLORREF kGreen = RGB(0, 255, 0), kMagenta = RGB(255, 0, 255);

// Packs date and time into one decimal number with four zero digits at the end: 20240104 and
// 150000 give 202401041500000000. The cast comes before the multiplication because date * 1000000
// does not fit an int. Write 09:30:00 as 93000, since a leading zero would make the literal octal.
LONGLONG Stamp(int date, int hhmmss = 0) { return (static_cast<LONGLONG>(date) * 1000000 + hhmmss) * 10000; }

// A graph with the members the tests set.
template <typename Graph>
class Probe : public Graph {
 public:
  // Only stores the index; the positions follow when the test calls RecalcPositions. The this-> is
  // needed because the base class depends on the template parameter, so a bare m_nFirst would not
  // be looked up there.
  void SetFirst(int nFirst) { this->m_nFirst = nFirst; }
  void SetSpacing(double dSpacing) { this->m_dSpacing = dSpacing; }
};

// One item of the result series as the profit graph reads it.
struct ProfitPoint {
  // The graph gets these items as untyped pointers through a CPtrArray, so the compiler cannot
  // check the layout. Order and width of the two fields have to stay as the graph reads them.
  int64_t stamp;
  double profit;
};

// One text of a point text: what, in which colour, and whether the 10-pixel gap follows.
struct Text {
  CString text;
  COLORREF colour;
  // False for labels such as "盈亏 : ", whose value starts right where the label ends.
  bool gap = true;
};

class SimulationGraphsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    charttests::App();
    widgetlegacy::InitWidgetLegacy();
    // The mouse mode is static and so shared by the graphs; without this reset a case that stopped
    // in the middle of a divider drag would hand its mode to the next one.
    CTiv2DGraph::SetMouseMode(CTiv2DGraph::kModeValue);
    // The window has to be visible because Shown reads pixels from the screen.
    ASSERT_TRUE(parent_.CreateEx(0, AfxRegisterWndClass(0), "graphs", WS_POPUP | WS_VISIBLE, 0, 0, 900, 500, nullptr,
                                 nullptr));
  }
  void TearDown() override {
    // The graph is a child window of parent_, so its object goes first; destroying the parent
    // first would take the child's window away from under a live object.
    graph_.reset();
    parent_.DestroyWindow();
  }
  // A graph of the items with a draw mode (-1: none), laid out and drawn as the page does it.
  template <typename Graph, typename Item>
  Graph& Make(std::vector<Item>& items, int nDrawMode = -1, int nXAxisKind = 5) {
    // The array keeps the addresses of the caller's items, not copies. The vector must therefore
    // neither grow nor go away while the graph may still read it.
    source_.RemoveAll();
    for (Item& item : items) source_.Add(&item);
    auto* graph = new Graph;
    // Deletes the graph of the previous call, so a reference returned by an earlier Make is dead
    // from here on. Tests that build several graphs finish with one before making the next.
    graph_.reset(graph);
    EXPECT_TRUE(graph->CreateGraphWnd(&parent_, 0, 0, 800, 400, 10000));
    graph->SetDataSource(&source_);
    // Lets one helper serve graph types with and without an accessible m_nDrawMode: for the latter
    // the block is dropped at compile time. With -1 the constructor's mode stays, which the "draws
    // no bars" check relies on.
    if constexpr (requires { graph->m_nDrawMode; }) {
      if (nDrawMode >= 0) graph->m_nDrawMode = nDrawMode;
    }
    graph->SetXAxisKind(nXAxisKind);
    graph->SetHideSeconds(0);
    graph->SetUnitText("(元)");
    graph->InitGraph();
    // Paints at once instead of waiting for a message loop, which the tests do not run; the pixel
    // counts that follow need a finished back buffer.
    graph->UpdateWindow();
    return *graph;
  }

  // Pixels of a colour in an area of the back buffer (the window's client pixels one to the
  // right and one down).
  static int Count(CTiv2DGraph& graph, const CRect& area, COLORREF colour) {
    // The area excludes its right and bottom edges and is in graph coordinates, which lie one
    // pixel off the buffer's: an area starting at x = 10 is read from buffer column 11.
    CClientDC window(&graph);
    CDC mem;
    mem.CreateCompatibleDC(&window);
    CBitmap* old = mem.SelectObject(&graph.GetBackBuffer());
    int count = 0;
    for (int y = area.top; y < area.bottom; ++y)
      for (int x = area.left; x < area.right; ++x) count += mem.GetPixel(x + 1, y + 1) == colour;
    // The bitmap belongs to the graph and can be selected into only one device context at a time,
    // so it is released before the graph needs it again.
    mem.SelectObject(old);
    return count;
  }
  // One pixel row, without the plot's first two columns. Counting more than 100 pixels in it tells
  // a horizontal line from a marker or a piece of text that happens to cross the row.
  static CRect Row(const CRect& plot, int y) { return CRect(plot.left + 2, y, plot.right, y + 1); }

  // The window's client pixels of a band.
  static std::vector<COLORREF> Shown(CWnd& wnd, const CRect& band) {
    // Reads the screen rather than the back buffer, so it sees what ShowPointInfo put on the
    // window. Pixels are stored row by row, the order Expected uses too and the one
    // ExpectPointText needs to turn an index back into a position.
    CPoint origin(0, 0);
    wnd.ClientToScreen(&origin);
    std::vector<COLORREF> pixels;
    for (int y = band.top; y < band.bottom; ++y)
      for (int x = band.left; x < band.right; ++x) pixels.push_back(platform::test::ReadPixel(origin.x + x, origin.y + y));
    return pixels;
  }
  // The back buffer with the texts written from (x, y) (buffer coordinates before the
  // one-pixel viewport shift), one after the other, in the report text font; its band.
  static std::vector<COLORREF> Expected(CTiv2DGraph& graph, const CRect& band,
                                        const std::vector<std::pair<CPoint, std::vector<Text>>>& lines) {
    // Works on a copy of the back buffer, so the expected texts never get into the graph's own
    // picture. The background stays part of the comparison: grid or series pixels under and beside
    // the text have to match as well.
    CClientDC window(&graph);
    BITMAP info{};
    graph.GetBackBuffer().GetBitmap(&info);
    CDC source, copy;
    source.CreateCompatibleDC(&window);
    copy.CreateCompatibleDC(&window);
    CBitmap bitmap;
    bitmap.CreateCompatibleBitmap(&window, info.bmWidth, info.bmHeight);
    CBitmap* oldSource = source.SelectObject(&graph.GetBackBuffer());
    CBitmap* oldCopy = copy.SelectObject(&bitmap);
    copy.BitBlt(0, 0, info.bmWidth, info.bmHeight, &source, 0, 0, SRCCOPY);
    CFont font;
    // Height, face and quality have to equal those of the graph's text font, since the comparison
    // is pixel by pixel and a different glyph edge already fails it.
    font.CreateFont(-12, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                    CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, widgetlegacy::LoadKitString(60229));
    CFont* oldFont = copy.SelectObject(&font);
    // A text given at (x, y) lands on bitmap pixel (x + 1, y + 1), as the graph's own drawing
    // does. The origin goes back to 0 before the pixels are read, because the band is in unshifted
    // window coordinates.
    copy.SetViewportOrg(1, 1);
    copy.SetBkMode(TRANSPARENT);
    for (const auto& [start, texts] : lines) {
      int x = start.x;
      for (const Text& t : texts) {
        copy.SetTextColor(t.colour);
        copy.TextOut(x, start.y, t.text);
        // The width is measured with the report font selected, so the next text starts where the
        // graph would start it: a 60-pixel date at x = 3 puts the value at 73, while a 60-pixel
        // label without gap puts it at 63.
        x += copy.GetTextExtent(t.text).cx + (t.gap ? 10 : 0);
      }
    }
    copy.SetViewportOrg(0, 0);
    std::vector<COLORREF> pixels;
    for (int y = band.top; y < band.bottom; ++y)
      for (int x = band.left; x < band.right; ++x) pixels.push_back(copy.GetPixel(x, y));
    // Font and bitmap are declared after the device contexts and so destroyed before them; left
    // selected, they could not be deleted.
    copy.SelectObject(oldFont);
    copy.SelectObject(oldCopy);
    source.SelectObject(oldSource);
    return pixels;
  }
  // The point text of an index against the texts expected from the plot's top left.
  void ExpectPointText(CSimulationGraph& graph, int nIndex, BOOL bErase,
                       const std::vector<std::pair<CPoint, std::vector<Text>>>& lines, const std::string& name) {
    // Finishes pending painting first, so that window and back buffer agree before the text is
    // added.
    graph.UpdateWindow();
    // The rows of each line of text (the plot's first rows when none is expected).
    CRect client;
    graph.GetClientRect(&client);
    const int width = client.Width();
    std::vector<CRect> bands;
    // A band spans the whole window width, from 2 rows above the text's start to 19 below it, so a
    // stray or overlong text beside the expected one fails too.
    for (const auto& line : lines) bands.emplace_back(0, line.first.y - 2, width, line.first.y + 20);
    if (lines.empty()) bands.emplace_back(0, graph.GetPlotRect().top, width, graph.GetPlotRect().top + 24);
    std::vector<std::vector<COLORREF>> expected;
    // Taken before ShowPointInfo runs, so nothing that call does to the back buffer can slip into
    // the expectation.
    for (const CRect& band : bands) expected.push_back(Expected(graph, band, lines));
    graph.ShowPointInfo(nIndex, bErase);
    for (size_t i = 0; i < bands.size(); ++i) {
      const std::vector<COLORREF> shown = Shown(graph, bands[i]);
      // Finds the first differing pixel; reaching the size means the bands are equal. With a width
      // of 800, index 1605 is column 5 of the band's third row. The conditionals in the message
      // keep it from reading past the end when nothing differs.
      size_t at = 0;
      while (at < shown.size() && shown[at] == expected[i][at]) ++at;
      EXPECT_EQ(at, shown.size()) << name << " line " << i << ": at (" << at % width << ", " << bands[i].top + at / width
                                  << ") shown " << std::hex << (at < shown.size() ? shown[at] : 0) << " expected "
                                  << (at < shown.size() ? expected[i][at] : 0);
    }
    // Repaints the window so the text just shown is gone before the next call on the same graph.
    graph.Invalidate(FALSE);
    graph.UpdateWindow();
  }
  CPoint TextStart(CTiv2DGraph& graph) { return {graph.GetPlotRect().left + 3, graph.GetPlotRect().top + 3}; }

  CWnd parent_;
  std::unique_ptr<CWnd> graph_;
  // Not the owner of the items; RemoveAll only forgets the pointers.
  CPtrArray source_;
};

// ---- Value ranges and series -----------------------------------------------------------------

TEST_F(SimulationGraphsTest, ValueRangesWidenEqualValuesAndMakeRoomAroundTheSeries) {
  {
    std::vector<GRAPH_ACCUM_TRADE> items{{Stamp(20240102), 1, 50}, {Stamp(20240103), 2, 50}, {Stamp(20240104), 3, 50}};
    auto& graph = Make<CSimulationAccumTradeGraph>(items);
    EXPECT_EQ(graph.GetValueLow(), 49);
    EXPECT_EQ(graph.GetValueHigh(), 51);
    const CRect& r = graph.GetRightAxisRect();
    // 50 is halfway between 49 and 51. The band leaves 24 pixels free above and 10 below, hence
    // the 34: an axis 334 high puts the value 24 + 300 / 2 = 174 below its top.
    const int middle = graph.ValueToY(50, 49, 51, r.left, r.top, r.right, r.bottom);
    EXPECT_EQ(middle, r.top + 24 + (r.Height() - 34) / 2) << "the middle of the plot's value band";
    EXPECT_GT(Count(graph, Row(graph.GetPlotRect(), middle), kRed), 100) << "the line runs through it";
  }
  {
    std::vector<ProfitPoint> items{{Stamp(20240102), 7}};
    auto& graph = Make<CSimulationProfitGraph>(items);
    EXPECT_EQ(graph.GetValueLow(), 6);
    EXPECT_EQ(graph.GetValueHigh(), 8);
  }
  {
    // Draw mode 0 plots the run-downs, -50 and -10. The range does not stretch to zero, and the
    // markers are blue although both trades made a profit of 5.
    std::vector<GRAPH_TRADE_EXCURSION> items{{1, 0, Stamp(20240102), 5, -50, 3}, {2, 0, Stamp(20240103), 5, -10, 3}};
    auto& graph = Make<CSimulationFundIncDecGraph>(items, 0);
    EXPECT_EQ(graph.GetValueLow(), -51);
    EXPECT_EQ(graph.GetValueHigh(), -5);
    EXPECT_GT(Count(graph, graph.GetPlotRect(), kBlue), 0) << "blue down-triangles";
    EXPECT_EQ(Count(graph, graph.GetPlotRect(), kRed), 0);
  }
  struct Bars {
    double low, high, barLow, barHigh;
  } bars[] = {{100, 400, -40, 400}, {-400, -100, -400, 40}};
  // Bars grow from zero, so the range is opened past it by a tenth of the largest value: profits
  // of 100 and 400 give -40 to 400, and the negated ones mirror that. The far end gets no extra
  // room.
  for (const Bars& b : bars) {
    std::vector<GRAPH_PERIOD_PROFIT> items{{Stamp(20240131), 20240131, b.low, b.low},
                                           {Stamp(20240229), 20240229, b.high, b.low + b.high}};
    auto& graph = Make<CSimulationMonthlyProfitGraph>(items, -1, 7);
    EXPECT_EQ(graph.GetBarLow(), b.barLow) << b.low;
    EXPECT_EQ(graph.GetBarHigh(), b.barHigh) << b.low;
    const COLORREF shown = b.low > 0 ? kRed : kBlue, hidden = b.low > 0 ? kBlue : kRed;
    EXPECT_GT(Count(graph, graph.GetLowerPane(), shown), 0) << b.low;
    EXPECT_EQ(Count(graph, graph.GetLowerPane(), hidden), 0) << b.low;
  }
}

TEST_F(SimulationGraphsTest, KindsChooseTheirLinesMarkersAndBars) {
  // Exit efficiencies with a negative average: the magenta line below zero, blue markers.
  std::vector<GRAPH_TRADE_EFFICIENCY> efficiencies{{0, 0, 1, 50, 1, -30, 1, 0}, {0, 0, 2, 50, 2, 10, 2, 0},
                                                   {0, 0, 3, 50, 3, -40, 3, 0}};
  auto& efficiency = Make<CSimulationEfficiencyGraph>(efficiencies, 2);
  EXPECT_DOUBLE_EQ(efficiency.GetAverage(), -20);
  const CRect& r = efficiency.GetRightAxisRect();
  const int average = efficiency.ValueToY(-20, efficiency.GetValueLow(), efficiency.GetValueHigh(), r.left, r.top, r.right,
                                          r.bottom);
  EXPECT_GT(average, efficiency.ValueToY(0, efficiency.GetValueLow(), efficiency.GetValueHigh(), r.left, r.top, r.right,
                                         r.bottom));
  EXPECT_GT(Count(efficiency, Row(efficiency.GetPlotRect(), average), kMagenta), 100);
  EXPECT_GT(Count(efficiency, efficiency.GetPlotRect(), kBlue), 0);
  EXPECT_EQ(Count(efficiency, efficiency.GetPlotRect(), kRed), 0) << "whatever their sign";
  EXPECT_EQ(Count(efficiency, efficiency.GetPlotRect(), kGreen), 0);

  // A losing trade's bar is blue, also from its profit to its run-up.
  std::vector<GRAPH_TRADE_EXCURSION> trades{{1, 0, Stamp(20240102), -30, -40, 12}};
  auto& bars = Make<CSimulationFundProfitGrpah>(trades, 5);
  EXPECT_EQ(bars.GetValueLow(), -30);
  EXPECT_EQ(bars.GetValueHigh(), 12);
  EXPECT_GT(Count(bars, bars.GetPlotRect(), kBlue), 100);
  EXPECT_EQ(Count(bars, bars.GetPlotRect(), kRed), 0);
  // Draw mode 0, as constructed, draws no bars.
  auto& none = Make<CSimulationFundProfitGrpah>(trades);
  EXPECT_EQ(Count(none, none.GetPlotRect(), kBlue), 0);

  // Winning trades: a green average line and red up-triangles.
  std::vector<GRAPH_ACCUM_TRADE> winners{{Stamp(20240102), 1, 5}, {Stamp(20240103), 2, 9}};
  auto& trade = Make<CSimulationTradeGraph>(winners, 1);
  EXPECT_DOUBLE_EQ(trade.GetAverage(), 7);
  EXPECT_GT(Count(trade, trade.GetPlotRect(), kGreen), 100);
  EXPECT_GT(Count(trade, trade.GetPlotRect(), kRed), 0);
}

TEST_F(SimulationGraphsTest, OneItemIsOnePointAndNoItemsDrawNoSeries) {
  std::vector<GRAPH_ACCUM_TRADE> one{{Stamp(20240102), 1, 25}};
  auto& accum = Make<CSimulationAccumTradeGraph>(one);
  ASSERT_EQ(accum.GetPointCount(), 1);
  // The first point stands half a spacing into the plot but at least one pixel: a spacing of 40
  // gives 20, a spacing of 1 would truncate to 0 and gives 1.
  EXPECT_EQ(accum.GetPositions()[0].x, accum.GetPlotRect().left + std::max(1, static_cast<int>(accum.GetSpacing() / 2)));
  EXPECT_EQ(Count(accum, accum.GetPlotRect(), kRed), 0) << "a line of one point shows nothing";

  std::vector<GRAPH_TRADE_EFFICIENCY> single{{0, 0, 1, 40, 1, 30, 1, -30}};
  auto& efficiency = Make<CSimulationEfficiencyGraph>(single, 0);
  EXPECT_DOUBLE_EQ(efficiency.GetAverage(), efficiency.GetValues()[0].y) << "the average line on the marker";

  std::vector<GRAPH_PERIOD_PROFIT> month{{Stamp(20240131), 20240131, 30, 30}};
  auto& monthly = Make<CSimulationMonthlyProfitGraph>(month, -1, 7);
  EXPECT_EQ(Count(monthly, monthly.GetUpperPane(), kRed), 0);
  EXPECT_GT(Count(monthly, monthly.GetLowerPane(), kRed), 0) << "its bar";

  std::vector<GRAPH_ACCUM_TRADE> none;
  auto& empty = Make<CSimulationTradeGraph>(none);
  EXPECT_EQ(empty.GetPointCount(), 0);
  EXPECT_EQ(empty.GetValues(), nullptr);
  const CRect plot = empty.GetPlotRect();
  for (COLORREF colour : {kRed, kBlue, kGreen, RGB(0, 0, 128)}) EXPECT_EQ(Count(empty, plot, colour), 0);
  // With no items index 0 is already past the end; the empty list makes the helper check that the
  // plot's top 24 rows stay as they were.
  ExpectPointText(empty, 0, FALSE, {}, "no point text without items");
}

// ---- Point texts -----------------------------------------------------------------------------

TEST_F(SimulationGraphsTest, PointTextsShowTheirDatesAndColouredValues) {
  // The values show the number format as well: two decimals, a comma between thousands, red above
  // zero and blue below.
  std::vector<GRAPH_ACCUM_TRADE> accum{{Stamp(20240104, 150000), 11, -8}, {Stamp(20240105, 150000), 12, 1234.5}};
  {
    auto& graph = Make<CSimulationAccumTradeGraph>(accum);
    ExpectPointText(graph, 1, FALSE, {{TextStart(graph), {{"2024/01/05", kBlack}, {"12", kBlack}, {"1,234.50", kRed}}}},
                    "accumulated trades");
    ExpectPointText(graph, 0, TRUE, {{TextStart(graph), {{"2024/01/04", kWhite}, {"11", kWhite}, {"-8.00", kWhite}}}},
                    "erased in white");
    ExpectPointText(graph, 2, FALSE, {}, "nothing past the items");
  }
  {
    auto& graph = Make<CSimulationTradeGraph>(accum, 0);
    ExpectPointText(graph, 0, FALSE, {{TextStart(graph), {{"2024/01/04", kBlack}, {"-8.00", kBlue}}}}, "trade");
  }
  std::vector<GRAPH_TRADE_EFFICIENCY> efficiency{{Stamp(20240102, 93000), Stamp(20240103, 150000), 1, 55.5, 1, 0, 1, -44.5}};
  // Kind 1 takes the first stamp and the fourth field, kind 2 the second stamp and the sixth. A
  // zero is written "0" in black, without decimals. The axis kind 1 passed here brings the time of
  // day into the text, where the default 5 shows the date alone.
  for (int kind : {1, 2}) {
    auto& graph = Make<CSimulationEfficiencyGraph>(efficiency, kind, 1);
    const std::vector<Text> texts = kind == 1
                                        ? std::vector<Text>{{"2024/01/02 09:30:00", kBlack}, {"55.50", kRed}}
                                        : std::vector<Text>{{"2024/01/03 15:00:00", kBlack}, {"0", kBlack}};
    ExpectPointText(graph, 0, FALSE, {{TextStart(graph), texts}}, "efficiency " + std::to_string(kind));
  }
  std::vector<GRAPH_TRADE_EXCURSION> trades{{1, Stamp(20240102), Stamp(20240103), -30, -40, 12},
                                            {2, Stamp(20240104), Stamp(20240105), 40, -5, 60}};
  {
    auto& graph = Make<CSimulationFundIncDecGraph>(trades, 0);
    ExpectPointText(graph, 0, FALSE, {{TextStart(graph), {{"2024/01/03", kBlack}, {"-40.00", kBlue}}}}, "run-down");
  }
  {
    // The trade's result colours both values, not their own signs: the run-up of 12 is blue
    // because the trade lost 30. The next block has the opposite, a run-down of -5 in red because
    // the trade won 40.
    auto& graph = Make<CSimulationFundProfitGrpah>(trades, 5);
    ExpectPointText(graph, 0, FALSE,
                    {{TextStart(graph),
                      {{"2024/01/03", kBlack},
                       {"盈亏 : ", kBlack, false},
                       {"-30.00", kBlue},
                       {"最大未实现盈利 : ", kBlack, false},
                       {"12.00", kBlue}}}},
                    "a losing trade's run-up in blue");
  }
  {
    auto& graph = Make<CSimulationFundProfitGrpah>(trades, 1);
    ExpectPointText(graph, 1, FALSE,
                    {{TextStart(graph),
                      {{"2024/01/05", kBlack},
                       {"盈亏 : ", kBlack, false},
                       {"40.00", kRed},
                       {"最大未实现亏损 : ", kBlack, false},
                       {"-5.00", kRed}}}},
                    "a winning trade's run-down in red");
  }
  {
    std::vector<GRAPH_PERIOD_PROFIT> months{{Stamp(20240131), 20240131, 10, 10}, {Stamp(20240229), 20240229, -30, -20}};
    auto& graph = Make<CSimulationMonthlyProfitGraph>(months, -1, 7);
    const CRect& upper = graph.GetUpperPane();
    const CRect& lower = graph.GetLowerPane();
    ExpectPointText(graph, 1, FALSE,
                    {{{upper.left + 3, upper.top + 3}, {{"2024/02", kBlack}, {"-20.00", kRed}}},
                     {{lower.left + 3, lower.top + 3}, {{"2024/02", kBlack}, {"-30.00", kBlue}}}},
                    "period profit: the accumulated profit red whatever its sign");
  }
}

// ---- The period graph's divider --------------------------------------------------------------

TEST_F(SimulationGraphsTest, TheDividerFollowsTheMouseButStops20PixelsFromThePlotsEdges) {
  std::vector<GRAPH_PERIOD_PROFIT> months;
  // Month 1 is 20240128 with profit -50 and accumulated 5, month 12 is 20241228 with 60 and 60.
  // The stamps stay 0.
  for (int m = 1; m <= 12; ++m) months.push_back({0, 20240028 + m * 100, m * 10.0 - 60, m * 5.0});
  auto& graph = Make<CSimulationMonthlyProfitGraph>(months, -1, 7);
  const CRect plot = graph.GetPlotRect();
  const int third = plot.bottom - (plot.bottom - plot.top) / 3;
  ASSERT_EQ(graph.GetUpperPane().bottom, third) << "two thirds above";
  // The tip's value comes from the pane under the cross-hair.
  auto tip = [&](int y) { return std::atof(graph.PaneValueText(y)); };
  EXPECT_NEAR(tip(graph.GetUpperPane().top + 24), 60, 0.02) << "the highest accumulated profit";
  EXPECT_NEAR(tip(graph.GetLowerPane().bottom - 10), -50, 0.02) << "the lowest period profit";
  EXPECT_EQ(tip(plot.bottom + 5), 0) << "below both panes";
  // SendMessage returns after the handler has run, so mode and panes can be checked right after
  // it.
  auto send = [&](UINT message, UINT flags, int y) { graph.SendMessage(message, flags, MAKELPARAM(plot.left + 100, y)); };
  send(WM_MOUSEMOVE, 0, third + 5);
  EXPECT_EQ(CTiv2DGraph::GetMouseMode(), CTiv2DGraph::kModeValue);
  send(WM_MOUSEMOVE, 0, third + 2);
  EXPECT_EQ(CTiv2DGraph::GetMouseMode(), CTiv2DGraph::kModeLine) << "within 2 pixels";
  send(WM_LBUTTONDOWN, MK_LBUTTON, third + 2);
  struct Step {
    int y, divider;
  } steps[] = {{plot.top + 60, plot.top + 60},        {plot.top + 20, plot.top + 60},
               {plot.top + 21, plot.top + 21},        {plot.bottom - 20, plot.top + 21},
               {plot.bottom - 21, plot.bottom - 21}};
  for (const Step& s : steps) {
    send(WM_MOUSEMOVE, MK_LBUTTON, s.y);
    EXPECT_EQ(graph.GetUpperPane().bottom, s.divider) << s.y;
    EXPECT_EQ(graph.GetLowerPane().top, s.divider) << s.y;
    EXPECT_EQ(graph.GetLowerRightAxis().top, s.divider) << s.y;
    EXPECT_EQ(graph.GetRightAxisRect().bottom, s.divider) << s.y;
  }
  EXPECT_GT(Count(graph, Row(graph.GetPlotRect(), plot.bottom - 21), kBlack), plot.Width() - 10) << "the divider drawn there";
  send(WM_LBUTTONUP, 0, plot.bottom - 21);
  EXPECT_EQ(CTiv2DGraph::GetMouseMode(), CTiv2DGraph::kModeValue);
  EXPECT_EQ(graph.GetUpperPane().bottom, plot.bottom - 21) << "the divider stays after the drag";
  graph.Redraw(0);
  EXPECT_EQ(graph.GetUpperPane().bottom, third) << "a layout restores it";
}

// A period graph whose print dialog picks a PDF printer writing to a file.
class PdfMonthlyGraph : public CSimulationMonthlyProfitGraph {
 public:
  // Has to be set before Print, which reaches RunPrintDialog and opens the file under this name.
  std::string pdf;

 protected:
  INT_PTR RunPrintDialog(CPrintDialog& dialog) override {
    DEVMODE mode{};
    mode.dmSize = sizeof mode;
    // Only members named in dmFields count. Paper sizes are in tenths of a millimetre, so the page
    // is 210 by 148 mm, at 100 dots per inch.
    mode.dmFields = DM_PAPERWIDTH | DM_PAPERLENGTH | DM_PRINTQUALITY;
    mode.dmPaperWidth = 2100;
    mode.dmPaperLength = 1480;
    mode.dmPrintQuality = 100;
    // Puts the device context where the real dialog would leave it; with IDOK the printing code
    // goes on as if the user had chosen this printer.
    dialog.m_pd.hDC = ::CreateDC(nullptr, "PDF", pdf.c_str(), &mode);
    return IDOK;
  }
};

TEST_F(SimulationGraphsTest, ThePeriodGraphPrintsOnePageInItsPanesAndComesBackToTheScreen) {
  // Comes before current_path() is asked, so the PDF lands in this test's own folder.
  OwnWorkingFolder folder;
  std::vector<GRAPH_PERIOD_PROFIT> months;
  for (int m = 1; m <= 6; ++m) months.push_back({0, 20240028 + m * 100, m % 2 ? 30.0 : -20.0, m * 5.0});
  auto& graph = Make<PdfMonthlyGraph>(months, -1, 7);
  const CRect upper = graph.GetUpperPane();
  graph.pdf = (std::filesystem::current_path() / "periods.pdf").string();
  graph.Print();
  std::ifstream in(graph.pdf, std::ios::binary);
  const std::string pdf((std::istreambuf_iterator<char>(in)), {});
  int pages = 0;
  // "/Type /Page" also matches the start of "/Type /Pages", the page tree node, so the
  // 12-character comparison leaves that one out. A file that could not be opened reads as empty
  // and counts 0 pages, which fails the check.
  for (size_t at = pdf.find("/Type /Page"); at != std::string::npos; at = pdf.find("/Type /Page", at + 1))
    pages += pdf.compare(at, 12, "/Type /Pages") != 0;
  EXPECT_EQ(pages, 1);
  EXPECT_EQ(graph.GetUpperPane(), upper) << "the screen layout again";
  EXPECT_GT(Count(graph, graph.GetLowerPane(), kRed), 0);
}

// ---- Scrolling and fitting -------------------------------------------------------------------

TEST_F(SimulationGraphsTest, TheProfitLineEntersThePlotFromThePointBeforeTheFirstVisible) {
  std::vector<ProfitPoint> items;
  // Day numbers run from 20240102 to 20240131, so they stay real dates. Swinging between -40 and
  // 40 makes the segments steep and keeps the line crossing the plot.
  for (int i = 0; i < 30; ++i) items.push_back({Stamp(20240102 + i), i % 2 ? 40.0 : -40.0});
  auto& graph = Make<Probe<CSimulationProfitGraph>>(items);
  graph.SetFirst(10);
  graph.RecalcPositions();
  graph.Redraw(3);
  const CRect plot = graph.GetPlotRect();
  // Point 9 must really lie outside; were it inside the plot, red pixels before point 10 would
  // prove nothing about the line's entry.
  ASSERT_LT(graph.GetPositions()[9].x, plot.left);
  const CRect before(plot.left + 2, plot.top, graph.GetPositions()[10].x, plot.bottom);
  EXPECT_GT(Count(graph, before, kRed), 0) << "the segment from the point left of the plot";
  EXPECT_EQ(Count(graph, CRect(plot.left, plot.top, plot.left + 2, plot.bottom), kRed), 0) << "clipped";
}

TEST_F(SimulationGraphsTest, FittingByIndexAfterScrollingToTheEndPutsTheLastTradeAtTheRightEdge) {
  std::vector<GRAPH_ACCUM_TRADE> items;
  for (int i = 0; i < 40; ++i) items.push_back({Stamp(20240102), i + 1.0, (i % 5) * 3.0});
  auto& graph = Make<Probe<CSimulationTradeGraph>>(items, 0);
  const CRect plot = graph.GetPlotRect();
  graph.SetSpacing(40);
  graph.SetFirst(36);
  graph.RecalcPositions();
  // Half of the spacing of 40. With index 36 placed there, index 39 stands 3 * 40 = 120 further
  // right and most of the plot is empty.
  const int x0 = plot.left + 20;
  ASSERT_EQ(graph.GetPositions()[36].x, x0);
  ASSERT_EQ(graph.GetPositions()[35].x, x0 - 40);
  const int lastX = graph.GetPositions()[39].x;
  ASSERT_EQ(lastX, x0 + 120);
  graph.FitToView();
  // The free room to the right is filled with whole spacings. In a plot from 0 to 690, x0 is 20
  // and the last point 140; (690 - 20 - 140) / 40 is 13, so the first index becomes 23 and the
  // last point moves to 20 + 16 * 40 = 660.
  EXPECT_EQ(graph.GetFirstVisible(), 36 - (plot.right - 20 - lastX) / 40);
  const int fitted = graph.GetPositions()[39].x;
  EXPECT_LE(fitted, plot.right);
  EXPECT_GT(fitted, plot.right - 40);
  EXPECT_EQ(graph.GetPositions()[graph.GetFirstVisible()].x, x0);
  // Not scrolled: the points are placed from the first index with the spacing.
  graph.SetFirst(0);
  graph.RecalcPositions();
  graph.FitToView();
  // Index 0 leaves nothing further back to bring in, so the fit keeps it. Index 3 at x0 + 120
  // shows that the spacing is still 40.
  EXPECT_EQ(graph.GetFirstVisible(), 0);
  EXPECT_EQ(graph.GetPositions()[3].x, x0 + 120);
}

}  // namespace
}  // namespace simulation_graphs_test
