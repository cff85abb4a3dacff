// A picture of a whole real-time chart made through the chart interface: its top tool bar,
// drawing-tool bar, status bar and short-cut column, and two canvas views with their scroll
// bars, each with bars of its own symbol.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "chart_fixture.h"
#include "platform/testing/capture.h"
#include "stratlab/shell/syntheticchart.h"
#include "stratlab/shell/systemchart.h"

namespace charttests::chartwindow {
namespace {

namespace fs = std::filesystem;

class ChartWindowPicture : public ChartTest {
 protected:
  void SetUp() override {
    ChartTest::SetUp();
    home_ = fs::current_path();
    folder_ = fs::temp_directory_path() / ("chartwindow_" + std::to_string(::getpid()));
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    fs::current_path(folder_);
    CSystemChart::SetGetMainFrame(parent_.GetSafeHwnd());
  }
  void TearDown() override {
    ChartTest::TearDown();
    fs::current_path(home_);
    fs::remove_all(folder_);
  }
  fs::path home_, folder_;
};

TEST_F(ChartWindowPicture, WholeChartWithAllItsBarsAndTwoViews) {
  parent_.MoveWindow(0, 0, 1200, 760);
  CSystemChart chart;
  chart.SetAxisMode(0);
  ASSERT_TRUE(chart.Create(parent_.GetSafeHwnd(), &host_, CRect(0, 0, 1200, 760), CHARTMODE_REALTIME, 1));
  chart.SetModuleState(nullptr);
  CStratlabChart* view = chart.GetSyntheticChart() ? chart.GetSyntheticChart()->GetChartView() : nullptr;
  ASSERT_NE(view, nullptr);
  ASSERT_EQ(chart.SetCodeInfo("cu2701", 0, 0), 1);
  host_.Deliver();
  ASSERT_TRUE(Command(view, 8076));
  ASSERT_EQ(chart.SetCodeInfo("IF2701", 0, 0), 1);
  host_.Deliver();
  ASSERT_EQ(view->GetSplitCanvasCnt(), 2);
  ASSERT_NE(view->GetAssistToolBar(), nullptr);
  chart.GetSyntheticChart()->ShowShortCutBar(TRUE);  // once its short-cut bar is ready

  platform::test::PumpMessages();
  view->SendMessage(WM_IDLEUPDATECMDUI, 1, 0);
  parent_.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  platform::test::PumpMessages();
  const fs::path dir = SCREENSHOT_DIR;
  fs::create_directories(dir);
  EXPECT_TRUE(platform::test::CaptureWindowToPng(parent_.GetSafeHwnd(), (dir / "chartwindow_all_bars.png").string()));
}

}  // namespace
}  // namespace charttests::chartwindow
