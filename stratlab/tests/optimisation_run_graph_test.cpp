// The road a trader takes: an optimisation run of a moving-average cross over Fast 1..5 and
// Slow 10..22 on the canvas, then the chart's optimisation report, its graph page and the
// 3D surface of the run's results. The picture goes to
// screenshots/stratlab/reports/optimisation-graph/after_run_surface.png.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "canvas_optimization_fixture.h"
#include "platform/testing/capture.h"
#include "platform/testing/display.h"
#include "stratlab/graphs/3dsurfacegraph.h"
#include "stratlab/reports/optimizedgraphview.h"
#include "stratlab/reports/optimizedsimulationreport.h"
#include "stratlab/shell/systemchart.h"

namespace optimisation_run_graph_test {
namespace {

namespace fs = std::filesystem;

// Runs the grid optimisation through the fixture, opens the optimisation report by command, picks
// the surface graph on its graph page, then checks the graph's data and its painted pixels. The
// steps depend on each other: the report needs the finished run, the graph object exists as a
// surface only after the type is chosen, and the pixels are read only after a forced repaint.
// SetUp and TearDown keep the files the report writes to the current folder inside a folder of
// this process.
class OptimisationRunGraphTest : public canvas_optimization_test::OptimiserRunTest {
 protected:
  // The report's grid keeps its column widths in the current folder: the case works in one
  // of its own.
  void SetUp() override {
    OptimiserRunTest::SetUp();
    saved_ = fs::current_path();
    dir_ = fs::temp_directory_path() / ("optrungraph_" + std::to_string(::getpid()));
    fs::create_directories(dir_);
  }
  void TearDown() override {
    // Closed while the test's folder is still current, so anything the window saves as it closes
    // lands there.
    if (CWnd* report = CStratlabChart::GetReportWindow(2)) report->DestroyWindow();
    // Must come before the removal, or the process would be left standing in a deleted folder.
    fs::current_path(saved_);
    fs::remove_all(dir_);
    OptimiserRunTest::TearDown();
  }
  fs::path saved_, dir_;
};

TEST_F(OptimisationRunGraphTest, ARunsResultsShowOnTheReportsGraphPageAsASurface) {
  const GridRun run = RunCrossGrid(1);
  // 5 Fast values times 7 Slow values, 10 to 22 in steps of 2.
  ASSERT_EQ(run.rows.size(), 35u);
  fs::current_path(dir_);
  // SendMessage returns only once the command has been handled, so the report can be looked up
  // straight after.
  frame_->SendMessage(WM_COMMAND, 8252, 0);
  auto* window = static_cast<COptimizedSimulationReport*>(CStratlabChart::GetReportWindow(2));
  ASSERT_NE(window, nullptr);
  window->SetWindowPos(nullptr, 0, 0, 860, 460, SWP_NOMOVE | SWP_NOZORDER);
  window->GetTab().SetActiveView(COptimizedSimulationReport::kPageGraphs);
  auto* view = dynamic_cast<COptimizedGraphView*>(window->GetPage(COptimizedSimulationReport::kPageGraphs));
  ASSERT_NE(view, nullptr);
  auto* types = static_cast<CComboBox*>(view->GetDlgItem(COptimizedGraphView::kTypeId));
  ASSERT_EQ(types->GetCount(), 5) << "a grid run offers the 3D kinds";
  // SetCurSel sends no CBN_SELCHANGE to the parent, so the next statement sends it by hand.
  types->SetCurSel(COptimizedGraphView::kTypeSurface);
  view->SendMessage(WM_COMMAND, MAKEWPARAM(COptimizedGraphView::kTypeId, CBN_SELCHANGE),
                    reinterpret_cast<LPARAM>(types->GetSafeHwnd()));
  auto* surface = dynamic_cast<C3DSurfaceGraph*>(view->GetGraph());
  ASSERT_NE(surface, nullptr);
  EXPECT_EQ(surface->GetSeries().size(), 35u);
  EXPECT_EQ(surface->GetZValueCount(), 7) << "one row per Fast value, Slow along it";
  // The range holds a low and high pair per axis: 0 and 1 for Fast, 4 and 5 for Slow. The pair at
  // 2 and 3 bounds the result values and drives the colour scan below.
  EXPECT_EQ(surface->GetAxisRange()[0], 1.0f);
  EXPECT_EQ(surface->GetAxisRange()[1], 5.0f);
  EXPECT_EQ(surface->GetAxisRange()[4], 10.0f);
  EXPECT_EQ(surface->GetAxisRange()[5], 22.0f);

  window->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  platform::test::PumpMessages();
  CRect client;
  surface->GetClientRect(&client);
  CPoint origin(0, 0);
  surface->ClientToScreen(&origin);
  int wall = 0, scaled = 0;
  // Every second pixel both ways is sampled, so 500 hits stand for roughly 2000 pixels.
  for (int y = 0; y < client.bottom; y += 2)
    for (int x = 0; x < client.right; x += 2) {
      const COLORREF c = platform::test::ReadPixel(origin.x + x, origin.y + y);
      wall += c == RGB(255, 255, 128);
      // Tries the colour of each value from low to high in steps of 1. The break counts a pixel
      // once even if several values share its colour, and black never counts.
      for (double v = surface->GetAxisRange()[2]; v <= surface->GetAxisRange()[3]; v += 1)
        if (c == surface->ColorForValue(v) && c != 0) {
          ++scaled;
          break;
        }
    }
  EXPECT_GT(wall, 500) << "the wall";
  EXPECT_GT(scaled, 500) << "the surface in the colours of the results";
  const fs::path shots = fs::path(SCREENSHOT_DIR) / "reports" / "optimisation-graph";
  fs::create_directories(shots);
  EXPECT_TRUE(platform::test::CaptureWindowToPng(window->GetSafeHwnd(), (shots / "after_run_surface.png").string()));
}

}  // namespace
}  // namespace optimisation_run_graph_test
