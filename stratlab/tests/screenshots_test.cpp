// Pictures of chart frames, written to screenshots/stratlab: a real-time frame with two views
// side by side, each canvas loaded with demo bars from the test host, and a host-driven frame
// with the host's bar window above its canvas area.
#include <gtest/gtest.h>

#include <filesystem>

#include "chart_fixture.h"
#include "platform/testing/capture.h"

namespace charttests {
namespace {

namespace fs = std::filesystem;

// A window of the host: a coloured strip with its name.
class HostBar : public CWnd {
 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_ERASEBKGND) return TRUE;
    if (message != WM_PAINT) return CWnd::WindowProc(message, wParam, lParam);
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    dc.FillSolidRect(&client, RGB(236, 233, 216));
    dc.SetBkMode(TRANSPARENT);
    CRect text = client;
    text.left += 8;
    dc.DrawText("主机工具栏  cu2701  5分钟", &text, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    return 0;
  }
};

fs::path ScreenshotDir() {
  const fs::path dir = SCREENSHOT_DIR;
  fs::create_directories(dir);
  return dir;
}

void Show(CWnd& wnd) {
  platform::test::PumpMessages();
  wnd.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  platform::test::PumpMessages();
}

TEST_F(ChartTest, RealtimeFrameWithTwoViewsSideBySide) {
  TestFrame* frame = MakeFrame(CHARTMODE_REALTIME);
  ASSERT_NE(frame, nullptr);
  CCanvas* left = frame->CreateCanvas(1, 0);
  ASSERT_TRUE(Command(frame, 8076));
  CCanvas* right = frame->Canvas(1);
  ASSERT_TRUE(left && right);
  ASSERT_TRUE(left->RequestChartData("cu2701", nullptr));
  host_.Deliver();
  ASSERT_TRUE(right->RequestChartData("IF2701", nullptr));
  host_.Deliver();
  ASSERT_NE(left->GetMainStockObject(), nullptr);
  ASSERT_NE(right->GetMainStockObject(), nullptr);
  EXPECT_GT(left->GetMainStockObject()->GetMainStockDataCount(), 0);

  CRect l, r;
  left->GetViewWnd()->GetWindowRect(&l);
  right->GetViewWnd()->GetWindowRect(&r);
  EXPECT_EQ(l.top, r.top) << "side by side";
  EXPECT_LT(l.right, r.left);
  Show(parent_);
  EXPECT_TRUE(platform::test::CaptureWindowToPng(parent_.GetSafeHwnd(), (ScreenshotDir() / "chartframe_realtime.png").string()));
}

TEST_F(ChartTest, HostFrameWithTheHostsBarAboveTheCanvas) {
  parent_.MoveWindow(0, 0, 800, 600);
  HostBar bar;
  ASSERT_TRUE(bar.CreateEx(0, AfxRegisterWndClass(0), "host bar", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS,
                           CRect(0, 0, 300, 28), &parent_, 100));
  host_.barWnd = bar.GetSafeHwnd();
  TestFrame* frame = MakeFrame(CHARTMODE_HOST, CRect(0, 0, 800, 600));
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame->GetHostBarWnd(), bar.GetSafeHwnd());
  CCanvas* canvas = frame->CreateCanvas(1, 0);
  ASSERT_NE(canvas, nullptr);
  ASSERT_TRUE(canvas->RequestChartData("cu2701", nullptr));
  host_.Deliver();
  ASSERT_NE(canvas->GetMainStockObject(), nullptr);
  bar.SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);

  CRect barRect, area;
  bar.GetWindowRect(&barRect);
  frame->GetSplitter()->GetWindowRect(&area);
  EXPECT_EQ(barRect.Height(), 28) << "the bar keeps its height";
  EXPECT_EQ(barRect.Width(), area.Width()) << "as wide as the canvas area";
  EXPECT_EQ(barRect.bottom, area.top) << "directly above it";
  Show(parent_);
  // The canvas draws through the shared bitmap, which covers the canvas area below the bar.
  CRect canvasRect;
  canvas->GetWindowRect(&canvasRect);
  EXPECT_EQ(platform::test::ReadPixel(canvasRect.CenterPoint().x, canvasRect.bottom - 2), RGB(255, 255, 255));
  EXPECT_TRUE(platform::test::CaptureWindowToPng(parent_.GetSafeHwnd(), (ScreenshotDir() / "chartframe_host.png").string()));
  bar.DestroyWindow();
}

}  // namespace
}  // namespace charttests
