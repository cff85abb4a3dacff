// The screen a mouse hook reports for a window: the first screen among its parents,
// except inside windows that keep their own context menus, such as a menu view.
#include <gtest/gtest.h>

#include "dock.h"
#include "navigator/menuview.h"
#include "support/mainframe_fixture.h"

namespace {

class ContextScreenTest : public termtest::MainFrameTest {
 protected:
  void SetUp() override {
    MainFrameTest::SetUp();
    frame_ = new termtest::NoGreeksFrame;
    Load(frame_);
    const CString cls = AfxRegisterWndClass(0);
    screen_.CreateEx(0, cls, "screen", WS_POPUP, 0, 0, 300, 200, nullptr, nullptr);
    plain_.Create(cls, "plain", WS_CHILD | WS_VISIBLE, CRect(0, 0, 50, 50), &screen_, 1);
    view_.Create(CRect(50, 0, 250, 150), &screen_, 2);
    inside_.Create(cls, "inside", WS_CHILD | WS_VISIBLE, CRect(0, 0, 20, 20), &view_, 3);
  }
  void TearDown() override {
    if (::IsWindow(screen_.GetSafeHwnd())) screen_.DestroyWindow();
    MainFrameTest::TearDown();
  }
  termtest::NoGreeksFrame* frame_ = nullptr;
  CScreenBase screen_;
  CWnd plain_, inside_;
  CMenuView view_;
};

TEST_F(ContextScreenTest, TheWalkStopsAtAMenuView) {
  EXPECT_EQ(frame_->FindContextScreen(&plain_), &screen_);
  EXPECT_EQ(frame_->FindContextScreen(&screen_), &screen_);
  EXPECT_EQ(frame_->FindContextScreen(&view_), nullptr);
  EXPECT_EQ(frame_->FindContextScreen(&inside_), nullptr);
}

}  // namespace
