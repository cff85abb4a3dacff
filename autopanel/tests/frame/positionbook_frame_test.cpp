// The option position book opened from its menu entry in the connected terminal: the
// factory's screen with its splitter, the grid pane at 934 pixels of the recorded 1000 and
// the chart pane beside it, pictured.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "autopanel/positionbook.h"
#include "basekit/window_messages.h"
#include "platform/testing/capture.h"
#include "positionbook/expirationchart.h"
#include "positionbook/gridwnd.h"
#include "support/connected_frame.h"
#include "symboltable/symboltable.h"

namespace positionbook_frame_tests {

namespace fs = std::filesystem;

std::string Shot(const char* name) {
  const char* dir = std::getenv("POSITIONBOOK_SCREENSHOT_DIR");
  const std::string folder = dir != nullptr ? dir : POSITIONBOOK_SCREENSHOT_DIR;
  fs::create_directories(folder);
  return folder + "/" + name;
}

class PositionBookFrameTest : public termtest::ConnectedFrameFixture {
 protected:
  static inline std::string s_dist;
  static void SetUpTestSuite() { s_dist = fs::current_path().string(); }
  // The delivered menu, as the program folder holds it; screens open docked.
  void SetUp() override {
    ConnectedFrameFixture::SetUp();
    if (HasFatalFailure()) return;
    fs::create_directories(folder_->File("Table"));
    fs::create_directories(folder_->File("SysFiles/Default"));
    for (const char* file : {"Table/menu_china.tbl", "Table/menu.tbl", "SysFiles/Default/ScreenDef.ini"})
      fs::copy_file(s_dist + "/" + file, folder_->File(file), fs::copy_options::overwrite_existing);
    CMainMenuMan::ResetMainMenuOnMemory();
    CMainMenuMan::ConvUserLevel("S1demo01");
    ASSERT_EQ(CMainMenuMan::SetMainMenuOnMemory(), 1);
    frame_->GetMDIClient()->SetMDIMode(0);
    frame_->SetWindowPos(nullptr, 0, 0, 1300, 800, SWP_NOZORDER | SWP_SHOWWINDOW);
    frame_->RecalcLayout();
    termtest::PumpUntil([] { return false; }, 50);
  }
  void TearDown() override {
    if (frame_ != nullptr) frame_->GetMDIClient()->TerminateAllScreens();
    termtest::PumpUntil([] { return false; }, 20);
    ConnectedFrameFixture::TearDown();
    CMainMenuMan::ResetMainMenuOnMemory();
    CMainMenuMan::ConvUserLevel("");
  }
  CScreenBase* OpenFromMenu(int number) {
    frame_->SendMessage(WM_TIV_OPEN_SCREEN, static_cast<WPARAM>(number), 0);
    CDockStation* station = frame_->GetMDIClient()->GetCurrentStation();
    return station != nullptr ? station->GetActiveScreenBase() : nullptr;
  }
};

TEST_F(PositionBookFrameTest, TheMenuEntryOpensTheBookWithItsSplitter) {
  MAINMENU* menu = CMainMenuMan::GetMenuRecordbyID(5503, 0);
  ASSERT_NE(menu, nullptr);
  ASSERT_EQ(CMainMenuMan::IsExecuteMenu(menu), 1);
  CScreenBase* opened = OpenFromMenu(5503);
  auto* book = dynamic_cast<autopanel::COptPosBook*>(opened);
  ASSERT_NE(book, nullptr) << (opened != nullptr ? opened->GetRuntimeClass()->m_lpszClassName : "nothing");
  EXPECT_STREQ(book->GetRuntimeClass()->m_lpszClassName, "COptPosBook");
  EXPECT_EQ(book->m_nScreenID, CScreenBase::GetScreenID("ID_SCREEN_OPTPOSBOOK"));
  EXPECT_EQ(book->GetScreenNo(), 5503);
  EXPECT_NE(book->GetDockStation(), nullptr);
  EXPECT_EQ(book->m_nWidth, 1000);
  EXPECT_EQ(book->m_nHeight, 640);

  autopanel::COPBMainWnd* main = book->GetMainWnd();
  ASSERT_NE(main, nullptr);
  ASSERT_NE(main->GetSafeHwnd(), nullptr);
  ASSERT_NE(main->GetGridWnd(), nullptr);
  ASSERT_NE(main->GetRightWnd(), nullptr);
  ASSERT_NE(main->GetRightWnd()->GetChart(), nullptr);
  EXPECT_NE(main->GetRightWnd()->GetChart()->GetSafeHwnd(), nullptr);
  EXPECT_EQ(main->GetGridWnd()->GetMainWnd(), main);
  termtest::PumpUntil([] { return false; }, 100);
  int left = 0, right = 0, min = 0;
  main->GetSplitter().GetColumnInfo(0, left, min);
  main->GetSplitter().GetColumnInfo(1, right, min);
  EXPECT_EQ(left, 934);
  CRect client;
  main->GetClientRect(&client);
  EXPECT_EQ(client.Width(), 1000);
  EXPECT_EQ(right, client.Width() - 934 - 4);
  EXPECT_EQ(OpenFromMenu(5503), book) << "the open book comes forward";

  termtest::PumpUntil([] { return false; }, 200);
  frame_->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN | RDW_ERASE);
  CRect rc;
  frame_->GetWindowRect(&rc);
  EXPECT_TRUE(platform::test::CaptureScreenToPng(Shot("positionbook-empty.png"), &rc));
}

}  // namespace positionbook_frame_tests
