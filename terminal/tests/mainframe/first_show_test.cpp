// The main frame's first showing restores the saved placement; later showings keep it.
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "support/mainframe_fixture.h"
#include "platform/testing/capture.h"
#include "platform/testing/display.h"
#include "platform/testing/shown.h"

namespace {

using termtest::MainFrameTest;
using termtest::NoGreeksFrame;

class FirstShow : public MainFrameTest {
 protected:
  // The display is put back to its default after each test, otherwise the narrow monitor of one
  // test would shape the windows of later ones.
  void TearDown() override {
    MainFrameTest::TearDown();
    platform::test::ConfigureDisplay(platform::test::DisplayLayout{});
  }
  // Writes the settings before the frame is loaded and shown, then returns the placement that
  // resulted. An empty section writes no file, so within one test such a call must come before
  // those that do write one.
  WINDOWPLACEMENT ShowFirst(const std::string& windowSection) {
    if (!windowSection.empty())
      folder_->Write("SysFiles/User/launcher.ini", "[CUSTOM]\r\nLANGUAGE=CHINA\r\n[Window]\r\n" + windowSection);
    frame_ = new NoGreeksFrame;
    Load(frame_);
    frame_->ShowWindow(SW_SHOW);
    platform::test::PumpMessages();
    WINDOWPLACEMENT wp{};
    // GetWindowPlacement needs the structure's length filled in beforehand.
    wp.length = sizeof(wp);
    frame_->GetWindowPlacement(&wp);
    return wp;
  }
  NoGreeksFrame* frame_ = nullptr;
};

TEST_F(FirstShow, SavedPlacementIsRestored) {
  struct Case {
    const char* section;
    // Left, top, right and bottom, whereas the file holds a position and a size: X=10 with CX=300
    // gives a right edge of 310. Sizes of zero or less are replaced by 1360 and 840, which makes
    // the right edge 10 + 1360 = 1370.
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
    // The flag is static and the showing clears it, so it is set again for every frame of the
    // loop.
    CMainFrame::s_bFirstShow = 1;
    WINDOWPLACEMENT wp = ShowFirst(c.section);
    EXPECT_EQ(CRect(wp.rcNormalPosition), CRect(c.normal));
    EXPECT_EQ(frame_->IsZoomed() != FALSE, c.zoomed);
    EXPECT_FALSE(frame_->IsIconic());
    EXPECT_EQ(CMainFrame::s_bFirstShow, 0);
    // Each frame goes before the next is created, as ShowFirst overwrites the pointer.
    frame_->DestroyWindow();
  }
}

TEST_F(FirstShow, ANarrowWorkAreaGivesTheFullWidth) {
  platform::test::DisplayLayout layout;
  layout.monitors = {RECT{0, 0, 640, 480}};
  // Must come before the frame is shown, since the placement is worked out from the work area at
  // that moment.
  platform::test::ConfigureDisplay(layout);
  WINDOWPLACEMENT wp = ShowFirst("Show=1\r\n");
  // The default width of 800 does not fit into 640, so the window takes the whole work area from
  // its corner.
  EXPECT_EQ(CRect(wp.rcNormalPosition), CRect(0, 0, 640, 480));
}

TEST_F(FirstShow, LaterShowingsKeepThePlacement) {
  WINDOWPLACEMENT first = ShowFirst("Show=1\r\nX=10\r\nY=20\r\nCX=300\r\nCY=200\r\n");
  frame_->ShowWindow(SW_HIDE);
  // A placement clearly unlike the first: had the file been read again, the window would stand at
  // 400, 400 to 900, 900.
  folder_->Write("SysFiles/User/launcher.ini", "[Window]\r\nShow=1\r\nX=400\r\nY=400\r\nCX=500\r\nCY=500\r\n");
  frame_->ShowWindow(SW_SHOW);
  platform::test::PumpMessages();
  WINDOWPLACEMENT again{};
  again.length = sizeof(again);
  frame_->GetWindowPlacement(&again);
  EXPECT_EQ(CRect(again.rcNormalPosition), CRect(first.rcNormalPosition));
}

// The main window as the log-in completion shows it: each of its bars and the screens'
// area lies whole inside the window's client area, none over another, the screens' area
// the widest of them; written as a PNG when the variable names a folder (the picture of
// the documentation).
TEST_F(FirstShow, TheMainWindowsBarsAndScreensAreaLieApartInsideIt) {
  TERMINAL_CMDLINE info;
  ASSERT_TRUE(StartTerminalFrame(AfxGetApp(), info));
  CMainFrame* frame = TerminalMainFrame();
  frameWnd_ = frame->GetSafeHwnd();
  frame->ShowWindow(SW_SHOW);
  platform::test::PumpMessages();
  const std::vector<std::string> out = platform::test::ChildrenOutOfPlace(frameWnd_);
  // The text after the check is built only on failure, when the list has an entry, so front() is
  // not reached on an empty one.
  EXPECT_TRUE(out.empty()) << out.size() << " out of place, first: " << out.front();
  CWnd* pClient = CWnd::FromHandle(frame->m_hWndMDIClient);
  ASSERT_TRUE(pClient != nullptr && pClient->IsWindowVisible());
  CRect client, area;
  frame->GetClientRect(&client);
  pClient->GetWindowRect(&area);
  // One rectangle is in client and the other in screen coordinates, so only their sizes can be
  // compared.
  EXPECT_EQ(area.Width(), client.Width()) << "the screens' area across the window";
  EXPECT_GT(area.Height(), client.Height() / 2);
  if (const char* dir = getenv("TERMINAL_SCREENSHOT_DIR")) {
    std::filesystem::create_directories(dir);
    EXPECT_TRUE(platform::test::CaptureWindowToPng(frameWnd_, std::string(dir) + "/main_window.png"));
  }
}

}  // namespace
