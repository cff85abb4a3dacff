// Monitors and the task bar's corner.
#include <vector>

#include "kittest.h"
#include "platform/testing/display.h"

namespace kittest {
namespace {

class MonitorTest : public ::testing::Test {
 protected:
  void TearDown() override { platform::test::ConfigureDisplay(platform::test::DisplayLayout{}); }
  static std::vector<CRect> Monitors() {
    CPtrArray rects;
    EXPECT_TRUE(GetAllMonitorRect(&rects));
    std::vector<CRect> out;
    for (INT_PTR i = 0; i < rects.GetSize(); ++i) {
      auto* rect = static_cast<RECT*>(rects[i]);
      out.emplace_back(*rect);
      delete rect;
    }
    return out;
  }
};

TEST_F(MonitorTest, EveryMonitorGivesItsRectangle) {
  EXPECT_EQ(Monitors(), std::vector<CRect>{CRect(0, 0, 1920, 1080)});
  platform::test::DisplayLayout layout;
  layout.monitors = {RECT{0, 0, 1920, 1080}, RECT{-1280, 100, 0, 1124}};
  platform::test::ConfigureDisplay(layout);
  EXPECT_EQ(Monitors(), (std::vector<CRect>{CRect(0, 0, 1920, 1080), CRect(-1280, 100, 0, 1124)}));
  EXPECT_FALSE(GetAllMonitorRect(nullptr));
}

TEST_F(MonitorTest, PopUpsGoToTheCornerNextToTheTaskBar) {
  struct {
    bool taskBar;
    UINT edge;
    bool autoHide;
    int where;
    CRect rect;
  } cases[] = {
      {true, ABE_BOTTOM, false, TASKBAR_AT_BOTTOM, CRect(1720, 950, 1920, 1050)},
      {true, ABE_TOP, false, TASKBAR_AT_TOP, CRect(1720, 30, 1920, 130)},
      {true, ABE_LEFT, false, TASKBAR_AT_LEFT, CRect(30, 980, 230, 1080)},
      {true, ABE_RIGHT, false, TASKBAR_AT_RIGHT, CRect(1690, 980, 1890, 1080)},
      // An auto-hidden bar leaves the whole screen: the bottom-right corner.
      {true, ABE_BOTTOM, true, TASKBAR_AT_RIGHT, CRect(1720, 980, 1920, 1080)},
      {false, ABE_BOTTOM, false, TASKBAR_AT_RIGHT, CRect(1720, 980, 1920, 1080)},
  };
  for (const auto& c : cases) {
    platform::test::DisplayLayout layout;
    layout.taskBar = c.taskBar;
    layout.taskBarEdge = c.edge;
    layout.taskBarAutoHide = c.autoHide;
    layout.taskBarSize = 30;
    platform::test::ConfigureDisplay(layout);
    CRect rect;
    EXPECT_EQ(CheckTaskBarPosition(rect, 200, 100), c.where) << c.edge << " " << c.autoHide;
    EXPECT_EQ(rect, c.rect) << c.edge << " " << c.autoHide;
  }
}

}  // namespace
}  // namespace kittest
