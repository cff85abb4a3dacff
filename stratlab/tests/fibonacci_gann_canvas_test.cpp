// The Fibonacci arc and fan and the Gann tools on a loaded canvas, placed with the mouse on
// the display: a Gann tool by one press at 45 degrees and none where no bar lies to the
// right, arcs and fans dragged out over the candles. Pictures of their modes go to
// screenshots/stratlab/tools.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "loaded_canvas_fixture.h"
#include "platform/testing/capture.h"
#include "platform/testing/display.h"
#include "stratlab/canvas/canvas.h"
#include "stratlab/objects/stock.h"
#include "stratlab/series/subcanvas.h"
#include "stratlab/series/xpoint.h"
#include "stratlab/tools/fibonacci/fibonacci_arc.h"
#include "stratlab/tools/fibonacci/fibonacci_fan.h"
#include "stratlab/tools/gann/gann_fan.h"
#include "stratlab/tools/gann/gann_line.h"

namespace fibogannCanvasTests {

using platform::test::Button;
using platform::test::InjectMouseButton;
using platform::test::InjectMouseMove;

class FiboGannCanvasTest : public charttests::LoadedCanvasTest {
 protected:
  void SetUp() override {
    LoadedCanvasTest::SetUp();
    if (HasFatalFailure()) return;
    frame_->ShowWindow(SW_SHOW);
    canvas_->RedrawAll();
    platform::test::PumpMessages();
    int n = 0;
    const LONGLONG* stamps = canvas_->GetXPoint()->GetDateTimeList(n);
    stamps_.assign(stamps, stamps + n);
    last_ = canvas_->GetXPoint()->FindIndex(canvas_->GetXPoint()->GetLastRealDateTime());
  }
  CPoint At(int nIndex, double dHeight) {
    const CRect pane = price_pane_->GetChartRect();
    return CPoint(canvas_->GetXPoint()->GetXOfDateTime(stamps_[nIndex]), pane.top + static_cast<int>(pane.Height() * dHeight));
  }
  void Mouse(CPoint point, int button) {  // -1 none, 1 down, 0 up
    canvas_->ClientToScreen(&point);
    InjectMouseMove(point.x, point.y);
    if (button >= 0) InjectMouseButton(Button::Left, button == 1, point.x, point.y);
    platform::test::PumpMessages();
  }
  // Press at the first point, drag through the middle to the second and let go.
  void Drag(CPoint from, CPoint to) {
    Mouse(from, 1);
    Mouse(from + CPoint(3, 2), -1);
    Mouse(CPoint((from.x + to.x) / 2, (from.y + to.y) / 2), -1);
    Mouse(to, -1);
    Mouse(to, 0);
  }
  template <class Tool>
  std::vector<Tool*> Tools() {
    std::vector<Tool*> out;
    CObList* tools = main_stock_->GetToolList();
    for (POSITION pos = tools->GetHeadPosition(); pos;)
      if (auto* tool = dynamic_cast<Tool*>(tools->GetNext(pos))) out.push_back(tool);
    return out;
  }
  void Shot(const std::string& name) {
    canvas_->SetToolKind(0);
    canvas_->SetSelectObject(nullptr);
    canvas_->RedrawAll();
    platform::test::PumpMessages();
    const std::filesystem::path dir = std::filesystem::path(SCREENSHOT_DIR) / "tools";
    std::filesystem::create_directories(dir);
    EXPECT_TRUE(platform::test::CaptureWindowToPng(canvas_->GetSafeHwnd(), (dir / name).string()));
  }
  int BarOf(LONGLONG llKey) const {
    for (size_t i = 0; i < stamps_.size(); ++i)
      if (stamps_[i] == llKey) return static_cast<int>(i);
    return -1;
  }

  std::vector<LONGLONG> stamps_;
  int last_ = 0;
};

TEST_F(FiboGannCanvasTest, GannToolsArePlacedAt45DegreesByOnePress) {
  const int start = last_ - 40;
  ASSERT_GT(start, 0);
  canvas_->SetToolKind(TOOL_KIND_GANN_FAN);
  Mouse(At(start, 0.7), 1);
  Mouse(At(start, 0.7), 0);
  ASSERT_EQ(Tools<CGannFan>().size(), 1u);
  CGannFan* fan = Tools<CGannFan>().front();
  EXPECT_EQ(BarOf(fan->GetStartKey()), start);
  const int x1 = At(start, 0.7).x, x2 = canvas_->GetXPoint()->GetXOfDateTime(fan->GetEndKey());
  EXPECT_GT(x2, x1);
  // The rise is the whole pixels of the bars; the end key is the bar under them.
  const double spacing = canvas_->GetXPoint()->GetBarSpacing();
  EXPECT_NEAR(fan->ValueToY(fan->GetStartPrice()) - fan->ValueToY(fan->GetEndPrice()), x2 - x1, spacing) << "45 degrees";
  Shot("gann_fan_placed.png");
  main_stock_->RemoveToolObject(fan);

  // The line's drag moves its end point on from the 45-degree start.
  canvas_->SetToolKind(TOOL_KIND_GANN_LINE);
  const CPoint press = At(last_ - 45, 0.85);
  Mouse(press, 1);
  ASSERT_EQ(Tools<CGannLine>().size(), 1u);
  CGannLine* line = Tools<CGannLine>().front();
  const int placedEnd = BarOf(line->GetEndKey());
  ASSERT_GT(placedEnd, last_ - 45);
  Mouse(press + CPoint(3, 2), -1);
  Mouse(At(last_ - 40, 0.6), -1);
  Mouse(At(last_ - 40, 0.6), 0);
  EXPECT_EQ(BarOf(line->GetStartKey()), last_ - 45);
  EXPECT_EQ(BarOf(line->GetEndKey()), placedEnd + 5);
  line->Style().extend = 1;
  Shot("gann_line_extended.png");
  line->Style().extend = 0;
  Shot("gann_line_from_start.png");

  // No bar right of the last one: the press places nothing.
  canvas_->SetToolKind(TOOL_KIND_GANN_LINE);
  const CRect pane = price_pane_->GetChartRect();
  Mouse(CPoint(pane.right - 2, pane.top + 40), 1);
  Mouse(CPoint(pane.right - 2, pane.top + 40), 0);
  EXPECT_EQ(Tools<CGannLine>().size(), 1u);
}

TEST_F(FiboGannCanvasTest, ArcsAndFansAreDraggedOutOverTheCandles) {
  canvas_->SetToolKind(TOOL_KIND_FIBO_ARC);
  Drag(At(last_ - 30, 0.85), At(last_ - 18, 0.45));
  ASSERT_EQ(Tools<CFibonacciArc>().size(), 1u);
  CFibonacciArc* arc = Tools<CFibonacciArc>().front();
  EXPECT_EQ(BarOf(arc->GetStartKey()), last_ - 30);
  EXPECT_EQ(BarOf(arc->GetEndKey()), last_ - 18);
  arc->Style().lineColor = static_cast<int32_t>(RGB(230, 200, 40));
  Shot("fibo_arc_upper_halves.png");
  arc->Style().fullCircle = 1;
  Shot("fibo_arc_circles.png");
  arc->Style().fullCircle = 0;
  arc->SetPoints(arc->GetStartKey(), arc->GetEndPrice(), arc->GetEndKey(), arc->GetStartPrice());
  Shot("fibo_arc_lower_halves.png");
  main_stock_->RemoveToolObject(arc);

  canvas_->SetToolKind(TOOL_KIND_FIBO_FAN);
  Drag(At(last_ - 45, 0.85), At(last_ - 30, 0.45));
  ASSERT_EQ(Tools<CFibonacciFan>().size(), 1u);
  CFibonacciFan* fan = Tools<CFibonacciFan>().front();
  EXPECT_EQ(BarOf(fan->GetStartKey()), last_ - 45);
  fan->Style().lineColor = static_cast<int32_t>(RGB(230, 200, 40));
  Shot("fibo_fan_time_and_price.png");
  fan->Style().priceFan = 0;
  Shot("fibo_fan_time_only.png");
  fan->Style().timeFan = 0;
  Shot("fibo_fan_box_only.png");
}

}  // namespace fibogannCanvasTests
