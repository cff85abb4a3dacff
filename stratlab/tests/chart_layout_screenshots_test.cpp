// Pictures of the chart splitter's layouts and of its two drags in progress.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "chart_layout_fixture.h"
#include "platform/testing/capture.h"

namespace charttests {
namespace {

namespace fs = std::filesystem;
using platform::test::Button;

// Saves pictures of the splitter's layouts and of a view drag and a divider drag while the button
// is still down. Settled layouts are repainted and captured from the window; feedback during a
// drag is captured from the screen, because it is drawn over the windows. Each drag is stopped
// halfway by holding back the button release, and the splitter's state and a few pixels are
// checked there before it is ended.
class LayoutPictureTest : public LayoutTest {
 protected:
  static fs::path Dir() {
    const fs::path dir = fs::path(SCREENSHOT_DIR) / "layout";
    // An existing directory is no error here, so every picture may ask for the path again.
    fs::create_directories(dir);
    return dir;
  }
  bool Shoot(CStratlabChart* frame, const char* name) {
    // RDW_UPDATENOW paints the frame and all its children before the call returns, so the capture
    // does not catch an outdated picture.
    frame->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    platform::test::PumpMessages();
    return platform::test::CaptureWindowToPng(frame->GetSafeHwnd(), (Dir() / name).string());
  }
  // The screen under the frame as it is, drawn-over feedback included.
  bool ShootScreen(CStratlabChart* frame, const char* name) {
    // Nothing is repainted first, since that could wipe out the feedback the picture is meant to
    // show.
    CRect area;
    frame->GetWindowRect(&area);
    return platform::test::CaptureScreenToPng((Dir() / name).string(), &area);
  }
};

TEST_F(LayoutPictureTest, OneTwoAndThreeViewsAndTheGrid) {
  TestFrame* frame = MakeLayoutFrame();
  ASSERT_NE(frame, nullptr);
  EXPECT_TRUE(Shoot(frame, "layout_one_view.png"));
  ASSERT_TRUE(Command(frame, 8076));
  EXPECT_TRUE(Shoot(frame, "layout_two_views.png"));
  ASSERT_TRUE(Command(frame, 8076));
  EXPECT_TRUE(Shoot(frame, "layout_three_views.png"));
  // The grid replaces the three views rather than adding to them, so six are expected, not nine.
  ASSERT_TRUE(Load(Splitter(frame), Ints({1, 2, 0, 3, 2}), true));
  EXPECT_EQ(Views(Splitter(frame)).size(), 6u);
  EXPECT_TRUE(Shoot(frame, "layout_grid_3x2.png"));
}

TEST_F(LayoutPictureTest, TheFeedbackOfAViewDragAndOfADividerDrag) {
  TestFrame* frame = MakeLayoutFrame();
  ASSERT_NE(frame, nullptr);
  CChartSplitter* splitter = Splitter(frame);
  ASSERT_TRUE(Command(frame, 8076));
  ASSERT_TRUE(Command(frame, 8076));
  Shoot(frame, "layout_three_views.png");
  std::vector<CCanvasViewWndBase*> views = Views(splitter);

  // The last view's grip dragged into the first view's top band: its upper half is framed.
  const CPoint grip = Grip(views[2]);
  // The target is given in splitter coordinates and turned into screen coordinates, which the
  // injected mouse uses.
  const CPoint to = ToScreen(splitter, CPoint(200, 10));
  platform::test::InjectMouseMove(grip.x, grip.y);
  platform::test::InjectMouseButton(Button::Left, true, grip.x, grip.y);
  platform::test::InjectMouseMove(grip.x + 10, grip.y - 10);
  platform::test::InjectMouseMove(to.x, to.y);
  platform::test::PumpMessages();
  ASSERT_TRUE(views[2]->GetDockHandle().IsDragging());
  EXPECT_TRUE(ShootScreen(frame, "layout_view_drag_feedback.png"));
  const CPoint corner = ToScreen(splitter, CPoint(1, 1));
  EXPECT_NE(platform::test::ReadPixel(corner.x, corner.y), RGB(10, 36, 106)) << "the frame inverts the caption";
  // The right button goes down while the left is still held and ends the drag without a drop. The
  // layout stays, and the next part finds the outer divider still at 600.
  platform::test::InjectMouseButton(Button::Right, true, to.x, to.y);
  platform::test::InjectMouseButton(Button::Left, false, to.x, to.y);
  platform::test::PumpMessages();
  EXPECT_EQ(Places(splitter).size(), 3u);

  // The outer divider on its way to the left.
  const CPoint divider = ToScreen(splitter, CPoint(600, 300));
  platform::test::InjectMouseMove(divider.x, divider.y);
  platform::test::InjectMouseButton(Button::Left, true, divider.x, divider.y);
  platform::test::InjectMouseMove(divider.x - 300, divider.y);
  platform::test::PumpMessages();
  ASSERT_TRUE(splitter->IsTracking());
  // The divider is four pixels wide around its position: moved from 600 to 300 it covers 298 to
  // 301.
  EXPECT_EQ(splitter->GetTrackerRect().left, 298);
  EXPECT_TRUE(ShootScreen(frame, "layout_divider_drag.png"));
  int inverted = 0;  // the halftone bar over the first view's white body
  for (int x = 298; x < 302; ++x) {
    const CPoint at = ToScreen(splitter, CPoint(x, 300));
    inverted += platform::test::ReadPixel(at.x, at.y) != RGB(255, 255, 255);
  }
  // A halftone pattern changes only part of the pixels, so two of the four are enough.
  EXPECT_GE(inverted, 2);
  platform::test::InjectMouseButton(Button::Left, false, divider.x - 300, divider.y);
  platform::test::PumpMessages();
  // The position is read after the release, when the move of 300 to the left has been taken over
  // from the tracker.
  EXPECT_EQ(splitter->GetRoot()->m_nPosition, 300);
}

}  // namespace
}  // namespace charttests
