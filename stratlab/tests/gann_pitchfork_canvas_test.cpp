// The Gann tools and the pitchfork on a loaded canvas: placed with the mouse, their sheets
// open from a double click on them and from the selected tool's properties command, and what
// OK takes back is redrawn on the chart. Pictures go to screenshots/stratlab/tools/gann-pitchfork.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "legacykit.h"
#include "loaded_canvas_fixture.h"
#include "platform/testing/capture.h"
#include "platform/testing/display.h"
#include "stratlab/canvas/canvas.h"
#include "stratlab/objects/stock.h"
#include "stratlab/series/subcanvas.h"
#include "stratlab/series/xpoint.h"
#include "stratlab/tools/gann/gann_fan.h"
#include "stratlab/tools/gann/gann_line.h"
#include "stratlab/tools/gann/gann_sheets.h"
#include "stratlab/tools/pitchfork/pitchfork_sheet.h"
#include "tool_sheet_driver.h"

namespace gannpitchforkcanvastests {
namespace {

using platform::test::Button;
using platform::test::InjectMouseButton;
using platform::test::InjectMouseMove;

// Runs each test on a shown, loaded canvas. SetUp copies the bar time stamps and finds the last
// real bar, and the tests name bars by index into that copy. At turns a bar and a height into a
// client point, Mouse and Click place tools with injected input, and Last fetches the placed tool
// from the main stock's list. A sheet driver must be in place before the action that opens its
// sheet.
class GannPitchForkCanvasTest : public charttests::LoadedCanvasTest {
 protected:
  void SetUp() override {
    LoadedCanvasTest::SetUp();
    // A fatal failure in the base SetUp only returns from that function, so without this check the
    // lines below would run on a canvas that was not set up.
    if (HasFatalFailure()) return;
    frame_->ShowWindow(SW_SHOW);
    canvas_->RedrawAll();
    platform::test::PumpMessages();
    int n = 0;
    const LONGLONG* stamps = canvas_->GetXPoint()->GetDateTimeList(n);
    stamps_.assign(stamps, stamps + n);
    // The tests count back from this index, so a series too short for their offsets stops at their
    // assertions.
    last_ = canvas_->GetXPoint()->FindIndex(canvas_->GetXPoint()->GetLastRealDateTime());
  }
  void TearDown() override {
    LoadedCanvasTest::TearDown();
    platform::test::PumpMessages();
  }
  // dHeight is a share of the pane's height measured down from its top: with top 10 and height
  // 400, 0.2 gives y 90, so a larger value means a lower price area. nIndex must be a valid index
  // into stamps_.
  CPoint At(int nIndex, double dHeight) {
    const CRect pane = price_pane_->GetChartRect();
    return CPoint(canvas_->GetXPoint()->GetXOfDateTime(stamps_[nIndex]), pane.top + static_cast<int>(pane.Height() * dHeight));
  }
  void Mouse(CPoint point, int nButton) {  // -1 move only, 0 up, 1 down
    // Injected input takes screen coordinates. The point is passed by value, so the caller's
    // client point stays usable for the next call.
    canvas_->ClientToScreen(&point);
    InjectMouseMove(point.x, point.y);
    if (nButton >= 0) InjectMouseButton(Button::Left, nButton == 1, point.x, point.y);
    // Lets the canvas handle this step before the next one is injected.
    platform::test::PumpMessages();
  }
  void Click(CPoint point) {
    Mouse(point, -1);
    Mouse(point, 1);
    Mouse(point, 0);
  }
  // A click that selects what lies there, then a double click on it.
  void DoubleClick(CPoint point) {
    // Sent straight to the canvas in client coordinates, so the result does not hang on the
    // system's double click time or on the cursor's place.
    canvas_->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(point.x, point.y));
    canvas_->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(point.x, point.y));
    platform::test::PumpMessages();
    canvas_->SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(point.x, point.y));
    platform::test::PumpMessages();
  }
  // Walks from head to tail and keeps the last match, so a tool appended just now wins over
  // earlier ones of its type. Gives null when there is none.
  template <class T>
  T* Last() {
    T* found = nullptr;
    CObList* tools = main_stock_->GetToolList();
    for (POSITION pos = tools->GetHeadPosition(); pos;)
      if (auto* tool = dynamic_cast<T*>(tools->GetNext(pos))) found = tool;
    return found;
  }
  // Matches the stamp exactly and gives -1 for a key that lies on no bar.
  int BarOf(LONGLONG llKey) const {
    for (size_t i = 0; i < stamps_.size(); ++i)
      if (stamps_[i] == llKey) return static_cast<int>(i);
    return -1;
  }
  // Without a window it takes the canvas. The repaint is forced to finish before the capture, so
  // the picture shows the current state.
  void Shot(const std::string& name, HWND hWnd = nullptr) {
    if (!hWnd) hWnd = canvas_->GetSafeHwnd();
    ::RedrawWindow(hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    platform::test::PumpMessages();
    const std::filesystem::path dir = std::filesystem::path(SCREENSHOT_DIR) / "tools" / "gann-pitchfork";
    std::filesystem::create_directories(dir);
    EXPECT_TRUE(platform::test::CaptureWindowToPng(hWnd, (dir / name).string()));
  }

  std::vector<LONGLONG> stamps_;
  int last_ = 0;
};

TEST_F(GannPitchForkCanvasTest, ADoubleClickOnAGannFanOpensItsSheetAndOkReshapesIt) {
  const int start = last_ - 40;
  ASSERT_GT(start, 0);
  canvas_->SetToolKind(TOOL_KIND_GANN_FAN);
  Mouse(At(start, 0.7), 1);
  Mouse(At(start, 0.7), 0);
  canvas_->SetToolKind(0);
  CGannFan* fan = Last<CGannFan>();
  ASSERT_NE(fan, nullptr);
  fan->Style().lineColor = static_cast<int32_t>(RGB(230, 200, 40));
  canvas_->RedrawAll();
  // Kept for the check after OK: the end price must hold while the start price moves to give the
  // new rise.
  const float endPrice = fan->GetEndPrice();
  int x1 = 0, x2 = 0;
  ASSERT_TRUE(fan->KeysToX(fan->GetStartKey(), &x1, fan->GetEndKey(), &x2));
  const int y1 = fan->ValueToY(fan->GetStartPrice()), y2 = fan->ValueToY(fan->GetEndPrice());
  // Eight bars at twice the placed slope.
  const double rise = 2 * (fan->GetEndPrice() - fan->GetStartPrice()) * 8 / (BarOf(fan->GetEndKey()) - start);
  CString caption, text;
  using Driver = charttests::SheetDriver<CGannFanSheet>;
  Driver driver([&](CGannFanSheet& sheet) {
    sheet.GetWindowText(caption);
    CWnd* slope = Driver::Page(sheet, 0);
    slope->SetDlgItemText(8065, "8");
    // The text is rounded, so the final check parses it back instead of comparing with the
    // unrounded rise.
    text = legacykit::ConvertDoubleToString(rise, 1, 0, 2, 0);
    slope->SetDlgItemText(8064, text);
    sheet.ShowWindow(SW_SHOW);
    Shot("gann-fan-sheet-over-the-chart.png", frame_->GetSafeHwnd());
    Driver::Press(sheet, IDOK);
  });
  DoubleClick(CPoint((x1 + x2) / 2, (y1 + y2) / 2));
  EXPECT_EQ(driver.Runs(), 1) << "the sheet opened";
  EXPECT_EQ(caption, fan->GetDisplayName());
  EXPECT_EQ(BarOf(fan->GetStartKey()), start);
  EXPECT_EQ(BarOf(fan->GetEndKey()), start + 8);
  EXPECT_EQ(fan->GetEndPrice(), endPrice);
  EXPECT_NEAR(fan->GetEndPrice() - fan->GetStartPrice(), legacykit::ConvertStringToDouble(text, 1), 0.01);
  canvas_->SetSelectObject(nullptr);
  canvas_->RedrawAll();
  Shot("gann-fan-after-ok.png");
}

TEST_F(GannPitchForkCanvasTest, TheSelectedGannLinesPropertiesCommandOpensItsSheet) {
  // The pane as the screen shows it without the line: the line's pixels are those that differ.
  auto redraw = [&] {
    ::RedrawWindow(canvas_->GetSafeHwnd(), nullptr, nullptr,
                   RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    platform::test::PumpMessages();
  };
  auto pixel = [&](int x, int y) {
    CPoint at(x, y);
    canvas_->ClientToScreen(&at);
    return platform::test::ReadPixel(at.x, at.y);
  };
  const CRect pane = price_pane_->GetChartRect();
  redraw();
  // Stored row by row and taken before the line exists. In a pane 300 wide, the pixel 5 right and
  // 2 down from the corner is at 2 * 300 + 5 = 605.
  std::vector<COLORREF> bare;
  for (int y = pane.top; y < pane.bottom; ++y)
    for (int x = pane.left; x < pane.right; ++x) bare.push_back(pixel(x, y));
  canvas_->SetToolKind(TOOL_KIND_GANN_LINE);
  Mouse(At(last_ - 45, 0.8), 1);
  Mouse(At(last_ - 45, 0.8), 0);
  canvas_->SetToolKind(0);
  CGannLine* line = Last<CGannLine>();
  ASSERT_NE(line, nullptr);
  // A known start, so the 1 found after OK can only come from the sheet.
  line->Style().extend = 0;
  // The share of the points of the line's ray behind the pressed point (or ahead of it) that
  // the line changed on the screen; the ray's slope is read where it crosses the column 200
  // pixels ahead.
  const CPoint pressed = At(last_ - 45, 0.8);
  // Does no bounds check: the point must lie inside the pane.
  auto changed = [&](int x, int y) {
    return pixel(x, y) != bare[static_cast<size_t>(y - pane.top) * pane.Width() + (x - pane.left)];
  };
  // Accepts a change up to two rows off, since the slope is read from whole pixels and the
  // computed row is rounded.
  auto shows = [&](int x, int y) {
    for (int dy = -2; dy <= 2; ++dy) {
      const int row = y + dy;
      if (row < pane.top || row >= pane.bottom || x < pane.left || x >= pane.right) continue;
      if (changed(x, row)) return true;
    }
    return false;
  };
  auto ray = [&](bool behind) {
    redraw();
    int crossing = -1;
    const int column = pressed.x + 200;
    for (int y = pane.top; y < pane.bottom && crossing < 0; ++y)
      if (changed(column, y)) crossing = y;
    EXPECT_GE(crossing, 0) << "the line crosses the column ahead";
    // Pressed at y 300 and crossing at 200, the slope is -0.5, so 100 pixels behind the anchor the
    // ray is expected at y 350.
    const double slope = (crossing - pressed.y) / 200.0;
    int points = 0, shown = 0;
    // Starts six pixels off the anchor, so the line's own end does not count as part of the other
    // side.
    for (int x = behind ? pressed.x - 6 : pressed.x + 6; behind ? x > pane.left + 2 : x < pressed.x + 200;
         x += behind ? -3 : 3) {
      const int y = pressed.y + static_cast<int>(std::lround((x - pressed.x) * slope));
      if (y <= pane.top + 2 || y >= pane.bottom - 2) break;
      ++points;
      shown += shows(x, y);
    }
    EXPECT_GT(points, 5) << (behind ? "behind" : "ahead");
    return static_cast<double>(shown) / std::max(points, 1);
  };
  // Anything drawn for the selection would count as changed pixels.
  canvas_->SetSelectObject(nullptr);
  EXPECT_GT(ray(false), 0.9) << "the line ahead of its anchor";
  EXPECT_EQ(ray(true), 0.0) << "not extended: nothing behind it";
  // The properties command works on the selected tool, so the line is selected again.
  canvas_->SetSelectObject(line);
  using Driver = charttests::SheetDriver<CGannLineSheet>;
  Driver driver([](CGannLineSheet& sheet) {
    Driver::Click(Driver::Page(sheet, 1), 8014, BST_CHECKED);
    Driver::Press(sheet, IDOK);
  });
  canvas_->OnSelectedToolProperties();
  platform::test::PumpMessages();
  EXPECT_EQ(driver.Runs(), 1);
  EXPECT_EQ(line->Style().extend, 1);
  canvas_->SetSelectObject(nullptr);
  canvas_->RedrawAll();
  Shot("gann-line-extended-after-ok.png");
  EXPECT_GT(ray(true), 0.9) << "extended behind its anchor to the pane's edge";
  EXPECT_GT(ray(false), 0.9);
}

TEST_F(GannPitchForkCanvasTest, APitchforksMethodChosenInItsSheetIsRedrawn) {
  const int a = last_ - 45, b = last_ - 35, c = last_ - 25;
  ASSERT_GT(a, 0);
  canvas_->SetToolKind(TOOL_KIND_PITCHFORK);
  canvas_->SetToolCursor(TOOL_KIND_PITCHFORK);
  Click(At(a, 0.6));
  Mouse(At(b, 0.2), -1);
  Click(At(b, 0.2));
  Mouse(At(c, 0.8), -1);
  Click(At(c, 0.8));
  canvas_->SetToolKind(0);
  auto* fork = Last<CAndrewsPitchFork>();
  ASSERT_NE(fork, nullptr);
  // Three clicks must have completed the fork before its points are used.
  ASSERT_EQ(fork->GetStage(), 4);
  fork->Property().retrace.lineColor = static_cast<int32_t>(RGB(230, 200, 40));
  canvas_->SetSelectObject(nullptr);
  canvas_->RedrawAll();
  platform::test::PumpMessages();
  using Driver = charttests::SheetDriver<CAndrewsPitchForkSheet>;
  // Method 0 comes last, so it is tested as a change back from 2.
  for (int method : {1, 2, 0}) {
    Driver driver([method](CAndrewsPitchForkSheet& sheet) {
      Driver::Page(sheet, 0)->CheckRadioButton(11049, 11051, 11049 + method);
      Driver::Press(sheet, IDOK);
    });
    // On the handle line, between the first two points.
    const CPoint p1 = fork->GetScreenPoint(0), p2 = fork->GetScreenPoint(1);
    DoubleClick(CPoint((p1.x + p2.x) / 2, (p1.y + p2.y) / 2));
    EXPECT_EQ(driver.Runs(), 1) << method;
    EXPECT_EQ(fork->Property().calcMethod, method);
    // Indexed by method. With p1 (100, 300) and p2 (200, 100), 0 gives (100, 300), 1 gives (150,
    // 200) and 2 gives (100, 200).
    const CPoint expected[3] = {p1, {(p1.x + p2.x) / 2, (p1.y + p2.y) / 2}, {p1.x, (p1.y + p2.y) / 2}};
    EXPECT_EQ(fork->MedianStart(), expected[method]) << method;
    canvas_->SetSelectObject(nullptr);
    canvas_->RedrawAll();
    Shot("pitchfork-method-" + std::to_string(method) + "-after-ok.png");
  }
}

}  // namespace
}  // namespace gannpitchforkcanvastests
