// The counting bar, the Fibonacci time zones and the picture tools on a loaded canvas, placed
// with the mouse on the display after their buttons of the drawing-tool bar (or their menu
// commands) chose them: the counting bar dragged over the candles, the time zones and every
// picture by one click. Pictures of the
// counting bar on each bar style, of the zones with their labels and of the ten pictures in
// three sizes go to screenshots/stratlab/tools.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "loaded_canvas_fixture.h"
#include "platform/testing/capture.h"
#include "platform/testing/display.h"
#include "stratlab/canvas/canvas.h"
#include "stratlab/canvas/chart_property.h"
#include "stratlab/objects/stock.h"
#include "stratlab/series/basicchart.h"
#include "stratlab/series/subcanvas.h"
#include "stratlab/series/xpoint.h"
#include "stratlab/shell/assistbar/assisttoolbar.h"
#include "stratlab/shell/chartview.h"
#include "stratlab/tools/counting/counting_bar.h"
#include "stratlab/tools/counting/fibonacci_line.h"
#include "stratlab/tools/pictures/pictures.h"

namespace bartoolsCanvasTests {

using platform::test::Button;
using platform::test::InjectMouseButton;
using platform::test::InjectMouseMove;

// Keeps a copy of the time axis's stamps, so a test names a bar by its index and gets its pixel
// from At, or its index back from BarOf. Input is injected in screen coordinates and the message
// queue is pumped behind it, which is why a test can assert on the canvas straight after a helper
// returns.
class BarToolsCanvasTest : public charttests::LoadedCanvasTest {
 protected:
  void SetUp() override {
    LoadedCanvasTest::SetUp();
    // A fatal failure in the base SetUp only returns from that function, so it is asked for here
    // before frame_ and canvas_ are used.
    if (HasFatalFailure()) return;
    frame_->ShowWindow(SW_SHOW);
    canvas_->RedrawAll();
    platform::test::PumpMessages();
    int n = 0;
    const LONGLONG* stamps = canvas_->GetXPoint()->GetDateTimeList(n);
    stamps_.assign(stamps, stamps + n);
    // The axis can hold positions after the newest bar, so the last bar's index is looked up by
    // its stamp and not taken as n - 1.
    last_ = canvas_->GetXPoint()->FindIndex(canvas_->GetXPoint()->GetLastRealDateTime());
  }
  // dHeight is a fraction of the price pane's height counted from its top: 0.5 in a pane 400
  // pixels high is 200 pixels below pane.top. nIndex is not checked, so the tests assert first
  // that their smallest index is positive.
  CPoint At(int nIndex, double dHeight) {
    const CRect pane = price_pane_->GetChartRect();
    return CPoint(canvas_->GetXPoint()->GetXOfDateTime(stamps_[nIndex]), pane.top + static_cast<int>(pane.Height() * dHeight));
  }
  void Mouse(CPoint point, int button) {  // -1 none, 1 down, 0 up
    // Changes the by-value copy only, so Click and Drag can go on using their client points.
    canvas_->ClientToScreen(&point);
    // The move comes before the button, so that the press or release finds the pointer already at
    // its place.
    InjectMouseMove(point.x, point.y);
    if (button >= 0) InjectMouseButton(Button::Left, button == 1, point.x, point.y);
    platform::test::PumpMessages();
  }
  void Click(CPoint at) {
    Mouse(at, 1);
    Mouse(at, 0);
  }
  void Drag(CPoint from, CPoint to) {
    Mouse(from, 1);
    // A short step and then the midpoint give the canvas several moves with the button down, as a
    // hand does, and not one jump from press to release. The last move and the release share a
    // point.
    Mouse(from + CPoint(3, 2), -1);
    Mouse(CPoint((from.x + to.x) / 2, (from.y + to.y) / 2), -1);
    Mouse(to, -1);
    Mouse(to, 0);
  }
  // The drawing tool chosen as a trader does: a click on its button of the frame's
  // drawing-tool bar, or its menu command for a tool without a button.
  void Choose(UINT nCommand) {
    CAssistToolBar* bar = frame_->GetAssistToolBar();
    const int index = bar ? bar->CommandToIndex(nCommand) : -1;
    CRect item, client;
    if (index >= 0) {
      bar->GetItemRect(index, &item);
      bar->GetClientRect(&client);
    }
    // A button that the bar's width clips off still has an index but cannot be reached with the
    // mouse, so its centre must lie inside the client area. The index is tested first because both
    // rectangles are filled only when it is not negative.
    if (index >= 0 && client.PtInRect(item.CenterPoint())) {
      CPoint at = item.CenterPoint();
      bar->ClientToScreen(&at);
      InjectMouseMove(at.x, at.y);
      InjectMouseButton(Button::Left, true, at.x, at.y);
      InjectMouseButton(Button::Left, false, at.x, at.y);
      platform::test::PumpMessages();
      ++buttons_;
    } else {
      // SendMessage returns after the command was handled, so this branch needs no pumping before
      // the check below.
      frame_->SendMessage(WM_COMMAND, MAKEWPARAM(nCommand, 0), 0);
    }
    // The canvas stores the kind of the tool and not the command, so the command is translated
    // before the two are compared.
    ASSERT_EQ(canvas_->GetToolKind(), static_cast<int>(GetCommandToObjectID(nCommand))) << nCommand;
  }
  template <class Tool>
  std::vector<Tool*> Tools() {
    // The cast also lets classes derived from Tool through, and the list's order is kept. The
    // picture test relies on that order when it takes back() as the tool just placed.
    std::vector<Tool*> out;
    CObList* tools = main_stock_->GetToolList();
    for (POSITION pos = tools->GetHeadPosition(); pos;)
      if (auto* tool = dynamic_cast<Tool*>(tools->GetNext(pos))) out.push_back(tool);
    return out;
  }
  void Shot(const std::string& name) {
    // Drops the chosen tool and the selection before the redraw, so that the picture shows the
    // tools without a selected state. The pump lets pending paint messages run before the window
    // is captured.
    canvas_->SetToolKind(0);
    canvas_->SetSelectObject(nullptr);
    canvas_->RedrawAll();
    platform::test::PumpMessages();
    const std::filesystem::path dir = std::filesystem::path(SCREENSHOT_DIR) / "tools";
    std::filesystem::create_directories(dir);
    EXPECT_TRUE(platform::test::CaptureWindowToPng(canvas_->GetSafeHwnd(), (dir / name).string()));
  }
  int BarOf(LONGLONG llKey) const {
    // Needs an exact match: a tool anchored at a stamp that is not on the axis gives -1 and fails
    // the comparison with its expected index.
    for (size_t i = 0; i < stamps_.size(); ++i)
      if (stamps_[i] == llKey) return static_cast<int>(i);
    return -1;
  }

  std::vector<LONGLONG> stamps_;
  int last_ = 0;
  int buttons_ = 0;  // tools chosen by their button
};

TEST_F(BarToolsCanvasTest, TheCountingBarIsDraggedOverTheBarsOfEveryStyle) {
  const int from = last_ - 30, to = last_ - 12;
  ASSERT_GT(from, 0);
  Choose(33049);
  EXPECT_EQ(buttons_, 1) << "chosen by its button";
  Drag(At(from, 0.35), At(to, 0.3));
  // Fatal, because front() on an empty vector is undefined.
  ASSERT_EQ(Tools<CCountingBar>().size(), 1u);
  CCountingBar* bar = Tools<CCountingBar>().front();
  EXPECT_EQ(BarOf(bar->GetStartKey()), from);
  EXPECT_EQ(BarOf(bar->GetEndKey()), to);
  bar->Style().lineColor = static_cast<int32_t>(RGB(20, 60, 200));
  bar->Style().showRange = 1;

  auto* record = static_cast<CHART_PROPERTY*>(main_stock_->GetProperty());
  auto* chart = main_stock_->GetBasicChart();
  ASSERT_NE(chart, nullptr);
  // The loaded style is put back before the last picture, so that the projection is shown on the
  // bars as they were loaded.
  const int saved = record->display.bong.bongkind;
  const struct {
    int style;
    const char* name;
  } styles[] = {{0, "candles"}, {1, "hlc_bars"}, {2, "ohlc_bars"}, {3, "close_line"},
                {4, "close_points"}, {5, "trend_candles"}, {8, "flow"}};
  for (const auto& s : styles) {
    // The kind is set in the record and on the chart, so that the two agree while the canvas
    // redraws.
    record->display.bong.bongkind = s.style;
    chart->SetBarStyle(s.style);
    Shot(std::string("counting_bar_") + s.name + ".png");
  }
  record->display.bong.bongkind = saved;
  chart->SetBarStyle(saved);
  bar->Style().showProjection = 1;
  bar->Style().textAtRight = 1;
  Shot("counting_bar_projected_text_at_right.png");
}

TEST_F(BarToolsCanvasTest, TimeZonesArePlacedByAClickAndShowTheirCounts) {
  const int start = last_ - 45;
  ASSERT_GT(start, 0);
  Choose(30027);
  EXPECT_EQ(buttons_, 1) << "chosen by its button";
  Click(At(start, 0.5));
  ASSERT_EQ(Tools<CFibonacciLine>().size(), 1u);
  CFibonacciLine* zones = Tools<CFibonacciLine>().front();
  EXPECT_EQ(BarOf(zones->GetStartKey()), start) << "a click without a drag keeps the tool";
  zones->Style().lineColor = static_cast<int32_t>(RGB(0, 140, 90));
  Shot("fibo_time_zones_labels_bottom.png");
  zones->Style().labelsAtTop = 1;
  Shot("fibo_time_zones_labels_top.png");
  // A lower bound, so the test does not fix how many positions the tool works out beyond the
  // sixth.
  EXPECT_GE(zones->GetPositions().size(), 6u);
}

TEST_F(BarToolsCanvasTest, EveryPictureIsPlacedByOneClickInThreeSizes) {
  const UINT commands[] = {30055, 30049, 30051, 30053, 30056, 30050, 30052, 30054, 30062, 30046};
  const COLORREF colours[] = {RGB(240, 60, 60), RGB(60, 200, 255), RGB(240, 200, 40)};
  // The leftmost picture stands at last_ - 50, so this keeps every index above zero.
  ASSERT_GT(last_, 50);
  // Each size gets a row of its own, at 0.2, 0.47 and 0.74 of the pane's height, and the ten
  // pictures of a row stand five bars apart, from last_ - 50 to last_ - 5.
  for (int size = 0; size < 3; ++size) {
    for (int i = 0; i < 10; ++i) {
      Choose(commands[i]);
      // Counted between the choice and the click, so the difference of one belongs to the click
      // alone.
      const size_t before = Tools<CPicAssistTool>().size();
      Click(At(last_ - 50 + i * 5, 0.2 + 0.27 * size));
      ASSERT_EQ(Tools<CPicAssistTool>().size(), before + 1) << commands[i];
      CPicAssistTool* picture = Tools<CPicAssistTool>().back();
      EXPECT_EQ(picture->GetObjectKind(), static_cast<int>(GetCommandToObjectID(commands[i])));
      EXPECT_EQ(BarOf(picture->GetKey()), last_ - 50 + i * 5);
      if (auto* mark = dynamic_cast<CPictureMark*>(picture)) {
        mark->MarkStyle().size = size;
        // The smile takes its kind from the row, 0 to 2. The other marks add the row to their
        // column, so one command shows a different kind in each size: column 4 gives 4, 5 and 6.
        mark->MarkStyle().kind = picture->GetObjectKind() == TOOL_KIND_SMILE ? size : i + size;
        mark->MarkStyle().color = static_cast<int32_t>(colours[size]);
      } else {
        picture->Style().size = size;
        picture->Style().color = static_cast<int32_t>(colours[size]);
      }
    }
  }
  // A command whose button is in reach is counted once per size, so a single such button already
  // gives 3.
  EXPECT_GE(buttons_, 3) << "the up arrow by its button; the bar's clipped buttons by their commands";
  Shot("pictures_three_sizes.png");
}

}  // namespace bartoolsCanvasTests
