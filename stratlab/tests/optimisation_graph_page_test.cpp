// The graph page of the optimisation report: the reduction of the result rows to points, the
// type, parameter, measure and statistic boxes, what the 2D and 3D graphs are handed, the pip
// switch and the report window's buttons while the page shows. The picture of the strip
// goes to screenshots/stratlab/reports/optimisation-graph.
#include <gtest/gtest.h>

#include <cfloat>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "optimisation_report_fixture.h"
#include "platform/detail/paths.h"
#include "platform/testing/capture.h"
#include "platform/testing/display.h"
#include "stratlab/graphs/3dsurfacegraph.h"
#include "stratlab/graphs/optimized3dlinegraph.h"
#include "stratlab/graphs/optimizedpointgraph.h"
#include "stratlab/reports/optimizedgraphview.h"

namespace optimisation_graph_test {

namespace fs = std::filesystem;
using optimisation_report_fixture::OptimisationWindowTest;

// Follows optimisation results from rows to graph, first through the reduction functions alone and
// then through the report window. The window tests open the report with the chart frame's command,
// reload it from result files they write, and change its boxes by message as a user would. Points
// lie with the X values outermost: with two Z values, the point of X number i and Z number j is at
// 2 * i + j. kMarker stands where a pair has no value. Window handles are compared to tell a
// rebuilt graph from one that was kept.
constexpr double kMarker = -1.7976931348623157e308;

// Result rows in memory: kind, parameter values at positions 0, 1, ... and the net profit.
class ResultRows {
 public:
  // The last number of a list is the profit and those before it are parameter values: {1, 10, 5}
  // is 1 at position 0, 10 at position 1 and a profit of 5. A list therefore needs at least one
  // number.
  ResultRows(std::initializer_list<std::vector<double>> rows, int nKind = 1) {
    for (const std::vector<double>& values : rows) {
      auto* row = new OptimizeResultRow;
      row->RowKind = nKind;
      // Zeroed first, so that the measures not set here do not hold chance values.
      STRATEGY_REPORT report{};
      report.AllTrades.NetProfit = values.back();
      std::memcpy(row->report, &report, sizeof report);
      row->SetPairCount(static_cast<int32_t>(values.size() - 1));
      for (size_t j = 0; j + 1 < values.size(); ++j) {
        row->indexes[j] = static_cast<int32_t>(j);
        row->values[j] = values[j];
      }
      rows_.Add(row);
    }
  }
  // CPtrArray does not delete what its pointers refer to, so the rows made with new above are
  // handed over here.
  ~ResultRows() { CSimOptFileMan::FreeOptimizeRows(rows_); }
  // Gives a row that can be changed, so a test can spoil its positions after it is built.
  OptimizeResultRow& operator[](int i) { return *static_cast<OptimizeResultRow*>(rows_.GetAt(i)); }
  const CPtrArray& All() const { return rows_; }

 private:
  CPtrArray rows_;
};

// Position 0 is X and position 1 is Z. With nParams at 1 the result has one point for each X value
// and the Z position plays no part.
std::vector<double> Reduce(const ResultRows& rows, int nParams, int nStat, int nMode = 1, int nMeasure = 0) {
  OptimizeReduction how;
  how.nParams = nParams;
  how.nXParam = 0;
  how.nZParam = 1;
  how.nMode = nMode;
  how.nMeasure = nMeasure;
  how.nStat = nStat;
  return ReduceOptimizeResults(rows.All(), CollectOptimizeParameterValues(rows.All(), nParams), how);
}

TEST(OptimisationGraphReduction, HighestLowestAndAverageOverOneAndTwoParameters) {
  // The pair (2, 10) has two rows, 7 and 1: highest 7, lowest 1, average 4. The pair (2, 20) has
  // none.
  const ResultRows two({{1, 10, 5}, {1, 20, -3}, {2, 10, 7}, {2, 10, 1}});
  // X 1 has the profits 5 and -3: highest 5, lowest -3, average 1. X 2 has only 7, whatever the
  // statistic.
  const ResultRows one({{1, 5}, {1, -3}, {2, 7}});
  struct Case {
    const char* what;
    const ResultRows& rows;
    int params, stat;
    std::vector<double> points;
  } cases[] = {
      {"two, highest: (2, 20) has no row", two, 2, kOptimizeHighest, {5, -3, 7, kMarker}},
      {"two, lowest", two, 2, kOptimizeLowest, {5, -3, 1, kMarker}},
      {"two, average: an empty group is 0", two, 2, kOptimizeAverage, {5, -3, 4, 0}},
      {"one, highest", one, 1, kOptimizeHighest, {5, 7}},
      {"one, lowest", one, 1, kOptimizeLowest, {-3, 7}},
      {"one, average", one, 1, kOptimizeAverage, {1, 7}},
  };
  for (const Case& c : cases) EXPECT_EQ(Reduce(c.rows, c.params, c.stat), c.points) << c.what;

  // With profits below zero throughout, a maximum that started from 0 would wrongly win over -2.
  const ResultRows negative({{1, -4}, {1, -2}, {1, -9}});
  EXPECT_EQ(Reduce(negative, 1, kOptimizeHighest), std::vector<double>{-2}) << "the largest negative value, not 0";
  EXPECT_EQ(Reduce(two, 2, kOptimizeHighest, 2), (std::vector<double>{kMarker, kMarker, kMarker, kMarker}))
      << "the batch mode counts only rows of kind 2";
  // The average gives 0 for an empty pair, but without a measure even the average gives the marker
  // at all four points.
  EXPECT_EQ(Reduce(two, 2, kOptimizeAverage, 1, -1), (std::vector<double>{kMarker, kMarker, kMarker, kMarker}))
      << "no measure of that name";
  // The valid indexes are 0 to 22, so 23 is the first one past the end; the number of points is
  // checked, not their values.
  EXPECT_EQ(Reduce(two, 2, kOptimizeAverage, 1, 23).size(), 4u) << "the lookup stops at the 23 measures";
}

TEST(OptimisationGraphReduction, ValueListsKeepFirstAppearanceAndIgnorePositionsBeyondTheParameters) {
  ResultRows rows({{3, 20, 1}, {1, 10, 1}, {3, 10, 1}, {2, 30, 1}});
  rows[1].indexes[1] = 2;   // a position beyond the two named parameters
  rows[2].indexes[0] = -1;  // a value without a position
  const auto lists = CollectOptimizeParameterValues(rows.All(), 2);
  ASSERT_EQ(lists.size(), 2u);
  // Row 2 is left out here because its position is -1; the 3 comes from row 0. The values are not
  // sorted.
  EXPECT_EQ(lists[0], (std::vector<double>{3, 1, 2}));
  // The 10 of row 1 now belongs to position 2 and is ignored, so 10 enters the list from row 2,
  // after 20.
  EXPECT_EQ(lists[1], (std::vector<double>{20, 10, 30}));
}

class OptimisationGraphPageTest : public OptimisationWindowTest {
 protected:
  // The report as the chart frame opens it, on its graph page.
  COptimizedGraphView* OpenGraphPage() {
    frame_->SendMessage(WM_COMMAND, 8252, 0);
    // Null when the command opened no report; the tests assert on the view before they go on.
    window_ = static_cast<COptimizedSimulationReport*>(CStratlabChart::GetReportWindow(2));
    if (window_ == nullptr) return nullptr;
    // A fixed size keeps the strip's layout and the pictures the same from run to run.
    window_->SetWindowPos(nullptr, 0, 0, 860, 360, SWP_NOMOVE | SWP_NOZORDER);
    window_->GetTab().SetActiveView(COptimizedSimulationReport::kPageGraphs);
    return dynamic_cast<COptimizedGraphView*>(window_->GetPage(COptimizedSimulationReport::kPageGraphs));
  }
  static CComboBox* Box(COptimizedGraphView* view, UINT nId) { return static_cast<CComboBox*>(view->GetDlgItem(nId)); }
  static std::vector<std::string> Items(COptimizedGraphView* view, UINT nId) {
    std::vector<std::string> items;
    CComboBox* box = Box(view, nId);
    for (int i = 0; i < box->GetCount(); ++i) {
      CString text;
      box->GetLBText(i, text);
      items.emplace_back(text.GetString());
    }
    return items;
  }
  static void Choose(COptimizedGraphView* view, UINT nId, int nItem) {
    CComboBox* box = Box(view, nId);
    box->SetCurSel(nItem);
    // SetCurSel sends no notification of its own, so the page is told of the change here, as it is
    // when a user picks an item.
    view->SendMessage(WM_COMMAND, MAKEWPARAM(nId, CBN_SELCHANGE), reinterpret_cast<LPARAM>(box->GetSafeHwnd()));
  }
  // Copies the numbers out of the view's array of pointers, so a list taken before a change can be
  // compared with one taken after it.
  static std::vector<double> Points(COptimizedGraphView* view) {
    std::vector<double> points;
    for (INT_PTR i = 0; i < view->GetPoints().GetSize(); ++i)
      points.push_back(*static_cast<const double*>(view->GetPoints().GetAt(i)));
    return points;
  }
  HWND GraphWindow(COptimizedGraphView* view) { return view->GetGraph() ? view->GetGraph()->GetSafeHwnd() : nullptr; }
  // The file has to be written first, since SetSystemData is what makes the window load it.
  // OpenGraphPage must have set window_ before.
  void Reload(int nKind, const std::vector<Entry>& entries, const std::vector<Row>& rows) {
    WriteResultFile(canvas_, "Cross", nKind, entries, rows);
    window_->SetSystemData(canvas_, 0x401);
  }

  COptimizedSimulationReport* window_ = nullptr;
  // Fast 1 and 2 against Slow 10 and 20, with two rows for (2, 10) and none for (2, 20).
  const std::vector<Row> grid_ = {{1, {1, 10}, 5}, {1, {1, 20}, -3}, {1, {2, 10}, 7}, {1, {2, 10}, 1}};
};

TEST_F(OptimisationGraphPageTest, TheChartCommandsReportShowsTheReducedPointsAndItsBoxes) {
  COptimizedGraphView* view = OpenGraphPage();
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(Items(view, COptimizedGraphView::kTypeId), (std::vector<std::string>{"点图", "线图"}))
      << "a one-input-at-a-time run offers the 2D types only";
  EXPECT_EQ(Items(view, COptimizedGraphView::kXParamId), (std::vector<std::string>{"Fast", "Slow"}));
  EXPECT_EQ(Items(view, COptimizedGraphView::kStatId), (std::vector<std::string>{"最高值", "最低值", "平均值"}));
  EXPECT_EQ(Items(view, COptimizedGraphView::kYDataId).size(), 6u) << "the default measures";
  EXPECT_EQ(view->GetMode(), 1);
  auto* graph = dynamic_cast<COptimizedPointGraph*>(view->GetGraph());
  ASSERT_NE(graph, nullptr);
  EXPECT_EQ(graph->GetDlgCtrlID(), 10000);
  CRect place;
  graph->GetWindowRect(&place);
  // GetWindowRect gives screen coordinates, so they are converted before they are compared with
  // the client area.
  view->ScreenToClient(&place);
  CRect client;
  view->GetClientRect(&client);
  EXPECT_EQ(place, CRect(0, 30, client.right, client.bottom)) << "below the strip";
  EXPECT_STREQ(graph->GetSeriesCaption(), "Slow");
  EXPECT_EQ(graph->GetXValues()->GetSize(), 3) << "Fast 1, 3 and 5";
  EXPECT_EQ(graph->GetZValues()->GetSize(), 2) << "Slow 10 and 20";
  // The addresses are compared: the graph refers to the view's own point array and not to a copy,
  // so the array has to stay valid while the graph uses it.
  EXPECT_EQ(graph->GetResults(), &view->GetPoints());
  EXPECT_EQ(graph->GetCodeRecord(), &window_->GetBasicData());
  // Three Fast by two Slow values make six points, in pairs by Fast: the first value has 5 and a
  // gap, the second -2 and a gap, the third a gap and 12.
  EXPECT_EQ(Points(view), (std::vector<double>{5, kMarker, -2, kMarker, kMarker, 12})) << "the kind 1 rows' profits";

  // The buttons of the result page are gone while the graphs show.
  window_->SendMessage(WM_IDLEUPDATECMDUI);
  for (UINT id : {COptimizedSimulationReport::kSaveId, COptimizedSimulationReport::kPrintId,
                  COptimizedSimulationReport::kColumnsId})
    EXPECT_FALSE(Visible(window_, static_cast<int>(id))) << id;
  EXPECT_FALSE(window_->GetDlgItem(COptimizedSimulationReport::kSaveId)->IsWindowEnabled());
  EXPECT_TRUE(Box(view, COptimizedGraphView::kTypeId)->IsWindowEnabled()) << "results are loaded";

  // The picture: the strip with its five boxes over the graph.
  window_->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  platform::test::PumpMessages();
  const fs::path dir = fs::path(SCREENSHOT_DIR) / "reports" / "optimisation-graph";
  fs::create_directories(dir);
  EXPECT_TRUE(platform::test::CaptureWindowToPng(window_->GetSafeHwnd(), (dir / "graph_page.png").string()));

  window_->GetTab().SetActiveView(COptimizedSimulationReport::kPageResults);
  // No idle message is sent between the switch and this check, so changing the page has to enable
  // the button by itself.
  EXPECT_TRUE(window_->GetDlgItem(COptimizedSimulationReport::kSaveId)->IsWindowEnabled()) << "enabled again";

  // Without results the boxes are disabled and the graph is empty.
  window_->GetTab().SetActiveView(COptimizedSimulationReport::kPageGraphs);
  // With the result file gone, the reload below finds no rows.
  fs::remove(platform::ResolvePath(CSimOptFileMan::GetResultTablePath(canvas_)));
  window_->SetSystemData(canvas_, 0x401);
  window_->SendMessage(WM_IDLEUPDATECMDUI);
  EXPECT_FALSE(Box(view, COptimizedGraphView::kTypeId)->IsWindowEnabled());
  EXPECT_EQ(view->GetPoints().GetSize(), 0);
  ASSERT_NE(dynamic_cast<COptimizedPointGraph*>(view->GetGraph()), nullptr) << "an empty graph of the type";
}

// The five captions show whole and none reaches over a box: the Z-axis box is not cut by
// its caption, nor any box by the caption before it.
TEST_F(OptimisationGraphPageTest, CaptionsShowWholeAndLeaveTheirBoxesClear) {
  COptimizedGraphView* view = OpenGraphPage();
  ASSERT_NE(view, nullptr);
  const UINT boxes[] = {COptimizedGraphView::kTypeId, COptimizedGraphView::kXParamId, COptimizedGraphView::kYDataId,
                        COptimizedGraphView::kZParamId, COptimizedGraphView::kStatId};
  const char* captions[] = {"图表类型", "X轴参数", "Y轴数据", "Z轴参数", "Y轴结果值"};
  // Boxes and captions are both kept in screen coordinates, so they can be compared without
  // conversion.
  CRect boxRc[5];
  for (int i = 0; i < 5; ++i) {
    Box(view, boxes[i])->GetWindowRect(&boxRc[i]);
    EXPECT_EQ(boxRc[i].Width(), 100);
  }
  CClientDC dc(view);
  // The width of a text depends on the selected font, so the standard font is chosen before
  // measuring; the DC's default font would give other widths.
  CFont* pOld = dc.SelectObject(legacykit::TIV_AFX_DATA::GetData().GetStandardFont());
  for (int i = 0; i < 5; ++i) {
    // The labels have consecutive ids in the same order as the arrays above, so i finds the
    // caption that belongs to box i.
    CWnd* label = view->GetDlgItem(COptimizedGraphView::kFirstLabelId + i);
    ASSERT_NE(label, nullptr);
    CString text;
    label->GetWindowText(text);
    EXPECT_STREQ(text, captions[i]);
    CRect rc;
    label->GetWindowRect(&rc);
    EXPECT_LE(dc.GetTextExtent(text, text.GetLength()).cx, rc.Width()) << captions[i];
    // A caption is held against all five boxes, not just the one it names.
    for (int b = 0; b < 5; ++b) {
      CRect overlap;
      EXPECT_FALSE(overlap.IntersectRect(&rc, &boxRc[b])) << captions[i] << " over box " << b;
    }
    // The box before a caption must end where the caption starts or earlier, which also fixes the
    // order from left to right.
    if (i > 0) EXPECT_LE(boxRc[i - 1].right, rc.left) << captions[i];
  }
  // The old font goes back in before the DC is destroyed, so that the shared font is not left
  // selected.
  dc.SelectObject(pOld);
}

TEST_F(OptimisationGraphPageTest, TypesKeepTheUsersChoiceAndTheParametersDefaultToTheFlaggedOnes) {
  COptimizedGraphView* view = OpenGraphPage();
  ASSERT_NE(view, nullptr);
  // The second number is the flag: Fast and Slow have it, Unused at position 0 does not.
  const std::vector<Entry> entries = {{"Unused", 0}, {"Fast", 1}, {"Slow", 1}};
  const std::vector<Row> rows = {{1, {0, 1, 10}, 5}, {1, {0, 1, 20}, -3}, {1, {0, 2, 10}, 7}, {1, {0, 2, 10}, 1}};
  Reload(0, entries, rows);
  EXPECT_EQ(Items(view, COptimizedGraphView::kTypeId),
            (std::vector<std::string>{"点图", "线图", "3维领域图表", "3维点图", "3维线图 "}));
  // The defaults are positions 1 and 2, the two flagged entries; simply taking the first two would
  // give 0 and 1.
  EXPECT_EQ(view->GetXParam(), 1);
  EXPECT_EQ(view->GetZParam(), 2);
  EXPECT_EQ(Points(view), (std::vector<double>{5, -3, 7, kMarker}));
  Choose(view, COptimizedGraphView::kStatId, kOptimizeAverage);
  // The pair (2, 10) goes from 7 to 4, the mean of 7 and 1, and the empty pair (2, 20) from the
  // marker to 0.
  EXPECT_EQ(Points(view), (std::vector<double>{5, -3, 4, 0}));

  Choose(view, COptimizedGraphView::kTypeId, COptimizedGraphView::kTypeLines);
  auto* lines = dynamic_cast<COptimizedPointGraph*>(view->GetGraph());
  ASSERT_NE(lines, nullptr);
  // Points and lines share one graph class, so the line mode is what tells them apart.
  EXPECT_EQ(lines->GetLineMode(), 1);
  Reload(0, entries, rows);
  EXPECT_EQ(view->GetType(), COptimizedGraphView::kTypeLines) << "a reload of the same kind keeps the type";
  EXPECT_EQ(Box(view, COptimizedGraphView::kTypeId)->GetCurSel(), COptimizedGraphView::kTypeLines);
  // The entries and rows are the same as before; only the kind of run has changed, from 0 to 1.
  Reload(1, entries, rows);
  EXPECT_EQ(view->GetType(), COptimizedGraphView::kTypePoints) << "another kind starts again";

  // X = Z stores the choice and keeps the points and the graph.
  const HWND before = GraphWindow(view);
  const std::vector<double> points = Points(view);
  // Z is position 2 already, so for now both axes name Slow. The page waits for a different pair
  // before it reduces again.
  Choose(view, COptimizedGraphView::kXParamId, 2);
  EXPECT_EQ(view->GetXParam(), 2);
  EXPECT_EQ(GraphWindow(view), before);
  EXPECT_EQ(Points(view), points);
  Choose(view, COptimizedGraphView::kZParamId, 1);  // X Slow, Z Fast
  EXPECT_NE(GraphWindow(view), before);
  // The average chosen earlier has outlived both reloads: the highest value would give 7 and a
  // marker where 4 and 0 stand.
  EXPECT_EQ(Points(view), (std::vector<double>{5, 4, -3, 0})) << "averages: Slow 10 over Fast 1 and 2, then Slow 20";

  // One parameter: the X name is the point caption.
  Reload(0, {{"Fast", 1}}, {{1, {1}, 5}, {1, {1}, -3}, {1, {2}, 7}});
  auto* single = dynamic_cast<COptimizedPointGraph*>(view->GetGraph());
  ASSERT_NE(single, nullptr);
  EXPECT_STREQ(single->GetPointCaption(), "Fast");
  // Without a second parameter the graph gets no Z list at all, not an empty one.
  EXPECT_EQ(single->GetZValues(), nullptr);
  // Fast 1 averages 5 and -3 to 1; Fast 2 has the single profit 7.
  EXPECT_EQ(Points(view), (std::vector<double>{1, 7}));
}

TEST_F(OptimisationGraphPageTest, TheThreeDimensionalGraphsRecordAndThePipSwitch) {
  COptimizedGraphView* view = OpenGraphPage();
  ASSERT_NE(view, nullptr);
  Reload(0, {{"Fast", 1}, {"Slow", 1}}, grid_);
  Choose(view, COptimizedGraphView::kTypeId, COptimizedGraphView::kTypeSurface);
  auto* surface = dynamic_cast<C3DSurfaceGraph*>(view->GetGraph());
  ASSERT_NE(surface, nullptr);
  EXPECT_EQ(surface->GetDlgCtrlID(), 10000);
  // The grid counts the steps between values, so two values make one step.
  EXPECT_EQ(surface->GetXGridCount(), 1);
  EXPECT_EQ(surface->GetZGridCount(), 1);
  EXPECT_EQ(surface->GetXValueCount(), 2);
  EXPECT_EQ(surface->GetZValueCount(), 2);
  EXPECT_EQ(surface->GetLineWidth(), 4);
  EXPECT_EQ(surface->GetPointSize(), 6);
  EXPECT_STREQ(surface->GetAxisTitle(0), "Fast");
  EXPECT_STREQ(surface->GetAxisTitle(1), "总盈亏");
  EXPECT_STREQ(surface->GetAxisTitle(2), "Slow");
  ASSERT_EQ(surface->GetSeries().size(), 4u);
  // In the order x, y, z: the Fast value, the profit, the Slow value. The empty pair (2, 20) still
  // gets a series of its own.
  const float expected[4][3] = {{1, 5, 10}, {1, -3, 20}, {2, 7, 10}, {2, static_cast<float>(kMarker), 20}};
  for (size_t k = 0; k < 4; ++k) {
    const GRAPH3D_SERIES& s = surface->GetSeries()[k];
    // Adds the series number to the message of a check that fails in this loop.
    SCOPED_TRACE(k);
    EXPECT_EQ(s.style, 2);
    EXPECT_EQ(s.pointColor, 0x0202DFu);
    EXPECT_EQ(s.lineColor, 0u);
    EXPECT_EQ(s.lineWidth, 1.0f);
    EXPECT_EQ(s.pointSize, 5.0f);
    EXPECT_EQ(s.hasPoint, 1);
    EXPECT_EQ(s.x, expected[k][0]);
    EXPECT_EQ(s.y, expected[k][1]);
    EXPECT_EQ(s.z, expected[k][2]);
  }
  // Element 0 is the lowest Fast value and element 5 the highest Slow value.
  EXPECT_EQ(surface->GetAxisRange()[0], 1.0f);
  EXPECT_EQ(surface->GetAxisRange()[5], 20.0f);
  window_->SendMessage(WM_IDLEUPDATECMDUI);
  window_->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  platform::test::PumpMessages();
  const fs::path dir = fs::path(SCREENSHOT_DIR) / "reports" / "optimisation-graph";
  fs::create_directories(dir);
  EXPECT_TRUE(platform::test::CaptureWindowToPng(window_->GetSafeHwnd(), (dir / "surface.png").string()));

  // The pip switch feeds a 3D graph again in place and replaces a 2D one.
  const HWND surfaceWindow = GraphWindow(view);
  view->SendMessage(WM_TIV_OPTIMIZE_PIP, 1, 0);
  // The surface pointer may be used below because the same window was kept.
  EXPECT_EQ(GraphWindow(view), surfaceWindow);
  EXPECT_EQ(surface->GetUsePriceUnit(), 1);
  EXPECT_EQ(surface->GetSeries().size(), 4u) << "fed again, not added to";
  Choose(view, COptimizedGraphView::kTypeId, COptimizedGraphView::kTypePoints);
  const HWND pointsWindow = GraphWindow(view);
  view->SendMessage(WM_TIV_OPTIMIZE_PIP, 0, 0);
  EXPECT_NE(GraphWindow(view), pointsWindow);
  // The graph is fetched anew, because the switch has replaced the one shown before.
  EXPECT_EQ(static_cast<COptimizedPointGraph*>(view->GetGraph())->GetUsePriceUnit(), 0);

  // A 3D type over one parameter gets a graph without series.
  Choose(view, COptimizedGraphView::kTypeId, COptimizedGraphView::kType3DLines);
  // The kind is 0 as in the last reload, so the 3D type chosen above is kept although there is no
  // second parameter for it.
  Reload(0, {{"Fast", 1}}, {{1, {1}, 5}});
  auto* lines = dynamic_cast<COptimized3DLineGraph*>(view->GetGraph());
  ASSERT_NE(lines, nullptr);
  EXPECT_TRUE(lines->GetSeries().empty());
}

TEST_F(OptimisationGraphPageTest, TheMeasureListFollowsTheColumnChoice) {
  COptimizedGraphView* view = OpenGraphPage();
  ASSERT_NE(view, nullptr);
  // The measures are read back in ascending order, so index 4 becomes item 0 of the box and index
  // 20 item 1.
  ASSERT_TRUE(WriteOptimizeColumns(OptimizeColumnsPath(), {20, 4}));
  const HWND before = GraphWindow(view);
  // Tells the page that the column choice has changed; its measure box is filled again from the
  // file.
  view->SendMessage(WM_TIV_OPTGRID_SETUP);
  EXPECT_EQ(Items(view, COptimizedGraphView::kYDataId), (std::vector<std::string>{"总交易次数", "总盈利/总亏损"}));
  EXPECT_EQ(GraphWindow(view), before) << "the graph is not rebuilt";
  Choose(view, COptimizedGraphView::kYDataId, 0);
  // The gaps are where they were for the profits, since a gap depends on the rows and not on the
  // measure.
  EXPECT_EQ(Points(view), (std::vector<double>{4, kMarker, 4, kMarker, kMarker, 4})) << "the trade counts";
  // Picks the second item, which the one-measure file written next no longer provides.
  Choose(view, COptimizedGraphView::kYDataId, 1);
  ASSERT_TRUE(WriteOptimizeColumns(OptimizeColumnsPath(), {0}));
  Reload(1, {{"Fast", 1}, {"Slow", 1}}, grid_);
  EXPECT_EQ(Box(view, COptimizedGraphView::kYDataId)->GetCurSel(), CB_ERR) << "item 1 no longer exists";
  // The reload brings two Fast and two Slow values, so there are four points, and without a
  // measure even pairs that have rows get the marker.
  EXPECT_EQ(Points(view), (std::vector<double>{kMarker, kMarker, kMarker, kMarker})) << "no measure chosen";
}

}  // namespace optimisation_graph_test
