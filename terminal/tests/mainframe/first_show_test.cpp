// The main frame's first showing restores the saved placement; later showings keep it.
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "support/mainframe_fixture.h"
#include "platform/testing/capture.h"
#include "platform/testing/display.h"

namespace {

using termtest::MainFrameTest;
using termtest::NoGreeksFrame;

class FirstShow : public MainFrameTest {
 protected:
  void TearDown() override {
    MainFrameTest::TearDown();
    platform::test::ConfigureDisplay(platform::test::DisplayLayout{});
  }
  WINDOWPLACEMENT ShowFirst(const std::string& windowSection) {
    if (!windowSection.empty())
      folder_->Write("SysFiles/User/launcher.ini", "[CUSTOM]\r\nLANGUAGE=CHINA\r\n[Window]\r\n" + windowSection);
    frame_ = new NoGreeksFrame;
    Load(frame_);
    frame_->ShowWindow(SW_SHOW);
    platform::test::PumpMessages();
    WINDOWPLACEMENT wp{};
    wp.length = sizeof(wp);
    frame_->GetWindowPlacement(&wp);
    return wp;
  }
  NoGreeksFrame* frame_ = nullptr;
};

TEST_F(FirstShow, SavedPlacementIsRestored) {
  struct Case {
    const char* section;
    RECT normal;
    bool zoomed;
  } const cases[] = {
      // 1920 x 1080 work area: 800 x 600 centred, maximised.
      {"", {560, 240, 1360, 840}, true},
      {"Show=1\r\nX=10\r\nY=20\r\nCX=300\r\nCY=200\r\n", {10, 20, 310, 220}, false},
      {"Show=2\r\nX=10\r\nY=20\r\nCX=300\r\nCY=200\r\n", {10, 20, 310, 220}, false},  // minimised opens restored
      {"Show=1\r\nX=10\r\nY=20\r\nCX=0\r\nCY=-5\r\n", {10, 20, 10 + 1360, 20 + 840}, false},
      {"Show=3\r\nX=5\r\nY=6\r\nCX=700\r\nCY=500\r\n", {5, 6, 705, 506}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.section);
    CMainFrame::s_bFirstShow = 1;
    WINDOWPLACEMENT wp = ShowFirst(c.section);
    EXPECT_EQ(CRect(wp.rcNormalPosition), CRect(c.normal));
    EXPECT_EQ(frame_->IsZoomed() != FALSE, c.zoomed);
    EXPECT_FALSE(frame_->IsIconic());
    EXPECT_EQ(CMainFrame::s_bFirstShow, 0);
    frame_->DestroyWindow();
  }
}

TEST_F(FirstShow, ANarrowWorkAreaGivesTheFullWidth) {
  platform::test::DisplayLayout layout;
  layout.monitors = {RECT{0, 0, 640, 480}};
  platform::test::ConfigureDisplay(layout);
  WINDOWPLACEMENT wp = ShowFirst("Show=1\r\n");
  EXPECT_EQ(CRect(wp.rcNormalPosition), CRect(0, 0, 640, 480));
}

TEST_F(FirstShow, LaterShowingsKeepThePlacement) {
  WINDOWPLACEMENT first = ShowFirst("Show=1\r\nX=10\r\nY=20\r\nCX=300\r\nCY=200\r\n");
  frame_->ShowWindow(SW_HIDE);
  folder_->Write("SysFiles/User/launcher.ini", "[Window]\r\nShow=1\r\nX=400\r\nY=400\r\nCX=500\r\nCY=500\r\n");
  frame_->ShowWindow(SW_SHOW);
  platform::test::PumpMessages();
  WINDOWPLACEMENT again{};
  again.length = sizeof(again);
  frame_->GetWindowPlacement(&again);
  EXPECT_EQ(CRect(again.rcNormalPosition), CRect(first.rcNormalPosition));
}

// The main window as the log-in completion shows it, written as a PNG when the variable
// names a folder (the picture of the documentation).
TEST_F(FirstShow, MainWindowScreenshot) {
  const char* dir = getenv("TERMINAL_SCREENSHOT_DIR");
  if (!dir) GTEST_SKIP() << "TERMINAL_SCREENSHOT_DIR not set";
  TERMINAL_CMDLINE info;
  ASSERT_TRUE(StartTerminalFrame(AfxGetApp(), info));
  CMainFrame* frame = TerminalMainFrame();
  frameWnd_ = frame->GetSafeHwnd();
  folder_->Write("SysFiles/User/launcher.ini", "[Window]\r\nShow=1\r\nX=0\r\nY=0\r\nCX=1024\r\nCY=700\r\n");
  frame->ShowWindow(SW_SHOW);
  platform::test::PumpMessages();
  std::filesystem::create_directories(dir);
  EXPECT_TRUE(platform::test::CaptureWindowToPng(frameWnd_, std::string(dir) + "/main_window.png"));
}

}  // namespace
