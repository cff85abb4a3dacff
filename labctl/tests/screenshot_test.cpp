// A chart made by the control inside a host window, showing the demo market's bars.
#include <filesystem>

#include "charthost.h"
#include "labctl_fixture.h"
#include "platform/testing/capture.h"
#include "platform/testing/display.h"

namespace fs = std::filesystem;

namespace {

// The host program's own application object, which the library's must not replace.
CWinApp& HostApp() {
  static CWinApp* app = [] {
    CWinApp* a = new CWinApp("labctl_tests");
    AfxWinInit(nullptr, nullptr, const_cast<char*>(""), SW_SHOW);
    return a;
  }();
  return *app;
}

LONG Handle(HWND hWnd) { return static_cast<LONG>(reinterpret_cast<uintptr_t>(hWnd)); }

}  // namespace

TEST_F(LabctlTest, AChartMadeByCreateChartShowsTheDemoBars) {
  CWinApp& app = HostApp();
  CWnd parent;
  ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), "chart host", WS_POPUP | WS_VISIBLE, 0, 0, 1000, 700,
                              nullptr, nullptr));
  charttest::TestChartHost host;
  CRect rect(0, 0, 1000, 700);
  control_->SetAxisMode(0);
  ASSERT_EQ(control_->CreateChart(Handle(parent.GetSafeHwnd()), reinterpret_cast<LONG_PTR>(&host),
                                  reinterpret_cast<LONG_PTR>(&rect), 0, 0, Handle(parent.GetSafeHwnd())),
            S_FALSE)
      << "1 is the answer for a chart made";
  EXPECT_EQ(AfxGetApp(), &app) << "the library's application object is its own";
  char code[] = "cu2701";
  control_->SetCodeInfo(code, 0, 0);
  host.Deliver();
  EXPECT_GT(control_->GetStockCnt(), 0);
  CString title;
  control_->GetChartTitle(reinterpret_cast<LONG_PTR>(&title));

  platform::test::PumpMessages();
  parent.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  platform::test::PumpMessages();
  const fs::path dir = SCREENSHOT_DIR;
  fs::create_directories(dir);
  EXPECT_TRUE(platform::test::CaptureWindowToPng(parent.GetSafeHwnd(), (dir / "labctl_chart.png").string()));

  EXPECT_EQ(control_->DestroyWnd(), S_OK);
  EXPECT_EQ(control_->Chart(), nullptr);
  parent.DestroyWindow();
}
