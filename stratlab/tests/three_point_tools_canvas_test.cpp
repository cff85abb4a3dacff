// The pitchfork and the Elliott waves placed with the mouse on a loaded chart, as a trader
// places them, with labels. Pictures go to screenshots/stratlab/tools.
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
#include "stratlab/tools/elliott/elliott_wave.h"
#include "stratlab/tools/pitchfork/andrews_pitchfork.h"

namespace threepointcanvastests {
namespace {

using platform::test::Button;
using platform::test::InjectMouseButton;
using platform::test::InjectMouseMove;

// Places tools with injected mouse input on a visible, loaded canvas, then reads the result back
// from the screen and from the stock's tool list. SetUp copies the bar stamps once; At turns a bar
// index and a height share into a client point, and Mouse and Click send it and pump the messages
// before they return. Last then finds the tool that the clicks made. Screen pixels are compared by
// position, so the window has to stay uncovered and in place while the pitchfork test runs.
class ThreePointCanvasTest : public charttests::LoadedCanvasTest {
 protected:
  void SetUp() override {
    LoadedCanvasTest::SetUp();
    // A fatal assertion in the base SetUp returns from that function alone; without this check the
    // lines below would go on with a canvas that may not exist.
    if (HasFatalFailure()) return;
    frame_->ShowWindow(SW_SHOW);
    canvas_->RedrawAll();
    platform::test::PumpMessages();
    int n = 0;
    const LONGLONG* stamps = canvas_->GetXPoint()->GetDateTimeList(n);
    stamps_.assign(stamps, stamps + n);
    last_ = canvas_->GetXPoint()->FindIndex(canvas_->GetXPoint()->GetLastRealDateTime());
  }
  void TearDown() override {
    LoadedCanvasTest::TearDown();
    platform::test::PumpMessages();
  }
  CPoint At(int nIndex, double dHeight) {
    const CRect pane = price_pane_->GetChartRect();
    // A share of 0 is the top edge, so the larger share is the lower price: 0.6 of a 400-pixel
    // pane lies 240 pixels below its top.
    return CPoint(canvas_->GetXPoint()->GetXOfDateTime(stamps_[nIndex]), pane.top + static_cast<int>(pane.Height() * dHeight));
  }
  void Mouse(CPoint point, int nButton) {  // -1 move only, 0 up, 1 down
    canvas_->ClientToScreen(&point);
    InjectMouseMove(point.x, point.y);
    if (nButton >= 0) InjectMouseButton(Button::Left, nButton == 1, point.x, point.y);
    platform::test::PumpMessages();
  }
  void Click(CPoint point) {
    Mouse(point, -1);
    Mouse(point, 1);
    Mouse(point, 0);
  }
  // The list is walked to its end, so the last match wins; null means that no tool of type T is
  // there. A T that is a base class matches its derived tools as well.
  template <class T>
  T* Last() {
    T* found = nullptr;
    CObList* tools = main_stock_->GetToolList();
    for (POSITION pos = tools->GetHeadPosition(); pos;)
      if (auto* tool = dynamic_cast<T*>(tools->GetNext(pos))) found = tool;
    return found;
  }
  static void Shot(HWND hWnd, const std::string& name) {
    const std::filesystem::path dir = std::filesystem::path(SCREENSHOT_DIR) / "tools";
    std::filesystem::create_directories(dir);
    EXPECT_TRUE(platform::test::CaptureWindowToPng(hWnd, (dir / name).string()));
  }

  std::vector<LONGLONG> stamps_;
  int last_ = 0;
};

TEST_F(ThreePointCanvasTest, APitchforkTakesThreeClicksAndShowsItsTines) {
  const int a = last_ - 45, b = last_ - 35, c = last_ - 25;
  // At indexes stamps_ without a check, so a chart with too few bars must stop the test here.
  ASSERT_GT(a, 0);
  // The pane as the screen shows it before the fork: the fork's pixels are those that differ.
  auto pixel = [&](CPoint at) {
    canvas_->ClientToScreen(&at);
    return platform::test::ReadPixel(at.x, at.y);
  };
  const CRect pane = price_pane_->GetChartRect();
  ::RedrawWindow(canvas_->GetSafeHwnd(), nullptr, nullptr,
                 RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  platform::test::PumpMessages();
  // Stored row by row: in a pane 300 wide, the pixel 4 right and 2 down is entry 2 * 300 + 4 =
  // 604, the same sum that changed uses.
  std::vector<COLORREF> bare;
  for (int y = pane.top; y < pane.bottom; ++y)
    for (int x = pane.left; x < pane.right; ++x) bare.push_back(pixel(CPoint(x, y)));
  // Two rows either side allow for rounding of the sampled point against the drawn line. PtInRect
  // comes first because a point outside the pane has no entry in bare.
  auto changed = [&](CPoint at) {
    for (int dy = -2; dy <= 2; ++dy) {
      const CPoint p(at.x, at.y + dy);
      if (pane.PtInRect(p) && pixel(p) != bare[static_cast<size_t>(p.y - pane.top) * pane.Width() + (p.x - pane.left)])
        return true;
    }
    return false;
  };
  canvas_->SetToolKind(TOOL_KIND_PITCHFORK);
  canvas_->SetToolCursor(TOOL_KIND_PITCHFORK);
  Click(At(a, 0.6));
  Mouse(At(b, 0.2), -1);
  Click(At(b, 0.2));
  Mouse(At(c, 0.8), -1);
  Click(At(c, 0.8));
  auto* fork = Last<CAndrewsPitchFork>();
  ASSERT_NE(fork, nullptr);
  EXPECT_EQ(fork->GetStage(), 4);
  canvas_->SetToolKind(0);
  canvas_->SetSelectObject(nullptr);
  fork->Property().retrace.lineColor = static_cast<int32_t>(RGB(230, 200, 40));
  fork->Property().tines.push_back({5, 50, 0, 0, 0});
  fork->Property().tines.push_back({5, 161.8f, 0, 0, 0});
  const char* names[3] = {"pitchfork_method_0.png", "pitchfork_method_1.png", "pitchfork_method_2.png"};
  const CPoint pa = At(a, 0.6), pb = At(b, 0.2), pc = At(c, 0.8);
  // In a 400-pixel pane the clicks lie 240, 80 and 320 down, so this point is 200 down and the
  // three starts below are 240, 160 and 160 down.
  const CPoint middle((pb.x + pc.x) / 2, (pb.y + pc.y) / 2);
  // The median starts at the first point, midway between the first two, or below the first at
  // the height midway between them, and runs to the middle of the other two.
  const CPoint starts[3] = {pa, CPoint((pa.x + pb.x) / 2, (pa.y + pb.y) / 2), CPoint(pa.x, (pa.y + pb.y) / 2)};
  for (int method = 0; method < 3; ++method) {
    SCOPED_TRACE(method);
    fork->Property().calcMethod = method;
    canvas_->RedrawAll();
    platform::test::PumpMessages();
    Shot(canvas_->GetSafeHwnd(), names[method]);
    int shown = 0;
    // Seven samples, from 20 to 80 percent of the median; each hit adds 1, so a single gap fails
    // the count.
    for (int k = 2; k <= 8; ++k) {
      const double t = k / 10.0;
      shown += changed(CPoint(static_cast<int>(starts[method].x + t * (middle.x - starts[method].x)),
                              static_cast<int>(starts[method].y + t * (middle.y - starts[method].y))));
    }
    EXPECT_EQ(shown, 7) << "the median on the screen";
  }
  const CPoint tine = At(c, 0.8);
  EXPECT_EQ(canvas_->FindObjectAtPoint(tine.x, tine.y, 0), fork);
}

TEST_F(ThreePointCanvasTest, ElliottWavesAreDrawnWithTheirLabels) {
  const int a = last_ - 48, b = last_ - 42;
  ASSERT_GT(a, 0);
  canvas_->SetToolKind(kToolKindElliottWave2);
  Mouse(At(a, 0.75), -1);
  // This wave is placed by one drag, button down at a and up at b, where the next tool takes three
  // separate clicks.
  Mouse(At(a, 0.75), 1);
  Mouse(At(a, 0.75) + CPoint(3, -2), -1);
  Mouse(At(b, 0.6), -1);
  Mouse(At(b, 0.6), 0);
  auto* two = Last<CElliottWave2>();
  ASSERT_NE(two, nullptr);
  EXPECT_EQ(two->Legs().size(), 7u);

  const int c = last_ - 30, d = last_ - 24, e = last_ - 20;
  canvas_->SetToolKind(kToolKindElliottWave3);
  canvas_->SetToolCursor(kToolKindElliottWave3);
  Click(At(c, 0.9));
  Mouse(At(d, 0.7), -1);
  Click(At(d, 0.7));
  Mouse(At(e, 0.8), -1);
  Click(At(e, 0.8));
  auto* three = Last<CElliottWave3>();
  ASSERT_NE(three, nullptr);
  EXPECT_EQ(three->GetStage(), 4);
  canvas_->SetToolKind(0);
  canvas_->SetSelectObject(nullptr);
  for (ELLIOTTWAVE_STYLE* style : {&two->Style(), &three->Style()}) {
    style->color = static_cast<int32_t>(RGB(80, 220, 255));
    style->showAngle = 1;
    style->showRate = 1;
  }
  canvas_->RedrawAll();
  platform::test::PumpMessages();
  Shot(canvas_->GetSafeHwnd(), "elliott_waves_labelled.png");
}

}  // namespace
}  // namespace threepointcanvastests
