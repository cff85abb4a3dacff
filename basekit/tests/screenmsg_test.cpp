// Message boxes and screen opening asked of the main frame.
#include <filesystem>

#include "kittest.h"

namespace kittest {
namespace {

using ScreenMsgTest = KitTest;

TEST_F(ScreenMsgTest, WithoutAMainWindowNothingIsAsked) {
  EXPECT_EQ(ScreenMsgBox(0, 0, nullptr, MB_OK, "text"), 0);
  EXPECT_EQ(OpenScreenWindow(1234u, nullptr), 0);
  EXPECT_EQ(DisplayMsg(nullptr, 100, "a", "b"), 0);
}

TEST_F(ScreenMsgTest, TheMainFrameShowsTheBoxWithItsDefaults) {
  CTestMainFrame& frame = MainFrame();
  frame.nAnswer = IDYES;
  struct {
    UINT stringId;
    const char* text;
    const char* caption;
    const char* shownText;
    const char* shownCaption;
  } cases[] = {
      {0, nullptr, nullptr, "", "提示"},  // empty message, default caption
      {100, nullptr, nullptr, "文件 %1 无法保存到 %2。", "提示"},
      {100, "given", "Title", "given", "Title"},
  };
  for (const auto& c : cases) {
    frame.boxes.clear();
    EXPECT_EQ(ScreenMsgBox(0, c.stringId, nullptr, MB_YESNO | MB_ICONQUESTION, c.text, c.caption), IDYES);
    ASSERT_EQ(frame.boxes.size(), 1u);
    EXPECT_EQ(frame.boxes[0].text, c.shownText);
    EXPECT_EQ(frame.boxes[0].caption, c.shownCaption);
    EXPECT_EQ(frame.boxes[0].owner, frame.GetSafeHwnd());
    EXPECT_EQ(frame.boxes[0].style, static_cast<UINT>(MB_YESNO | MB_ICONQUESTION));
  }
}

TEST_F(ScreenMsgTest, SuppressibleBoxesFollowTheMessageOption) {
  CTestMainFrame& frame = MainFrame();
  struct {
    BOOL show;
    int suppressible;
    int result;
  } cases[] = {{TRUE, 1, IDOK}, {FALSE, 1, 0}, {FALSE, 0, IDOK}, {TRUE, 0, IDOK}};
  for (const auto& c : cases) {
    frame.bShowMessages = c.show;
    frame.boxes.clear();
    EXPECT_EQ(ScreenMsgBox(c.suppressible, 0, nullptr, MB_OK, "x"), c.result);
    EXPECT_EQ(frame.boxes.size(), c.result ? 1u : 0u);
  }
}

TEST_F(ScreenMsgTest, TheOwnerGoesWithTheRequest) {
  CTestMainFrame& frame = MainFrame();
  CWnd child;
  ASSERT_TRUE(child.Create(nullptr, "child", WS_CHILD, CRect(0, 0, 10, 10), &frame, 5));
  ScreenMsgBox(0, 0, &child, MB_OK, "x");
  ASSERT_EQ(frame.boxes.size(), 1u);
  EXPECT_EQ(frame.boxes[0].owner, child.GetSafeHwnd());
  child.DestroyWindow();
}

TEST_F(ScreenMsgTest, ScreensAndMenuCommandsAreOpenedByTheMainFrame) {
  CTestMainFrame& frame = MainFrame();
  int argument = 7;
  EXPECT_EQ(OpenScreenWindow(0u, &frame), 0);  // screen 0: nothing asked
  EXPECT_TRUE(frame.requesters.empty());
  EXPECT_EQ(OpenScreenWindow(1234u, &frame), 0);
  EXPECT_EQ(OpenScreenWindow(5678u, &argument, nullptr), 0);
  EXPECT_EQ(OpenScreenWindow(257u, nullptr), 1);  // ignored by the terminal
  EXPECT_EQ(OpenScreenWindow(64005u, nullptr), 1);
  ASSERT_EQ(frame.openedScreens.size(), 2u);
  EXPECT_EQ(frame.openedScreens[0], std::make_pair(1234u, static_cast<void*>(nullptr)));
  EXPECT_EQ(frame.openedScreens[1], std::make_pair(5678u, static_cast<void*>(&argument)));
  EXPECT_EQ(frame.commands, std::vector<UINT>{64005u});
  ASSERT_GE(frame.requesters.size(), 2u);
  EXPECT_EQ(frame.requesters[0], frame.GetSafeHwnd());
  EXPECT_EQ(frame.requesters[1], nullptr);
}

TEST_F(ScreenMsgTest, LinkedScreensComeFromTheLinkFile) {
  CTestMainFrame& frame = MainFrame();
  WriteFile("map/screenLink.ini", "[3]\r\n7=4321\r\n8=0\r\n9=-5\r\n[4]\r\n1=64010\r\n");
  int argument = 1;
  struct {
    UINT group, item;
    size_t opened;
  } cases[] = {{3, 7, 1}, {3, 8, 0}, {3, 9, 0}, {3, 10, 0}, {5, 1, 0}};
  for (const auto& c : cases) {
    frame.openedScreens.clear();
    OpenScreenWindow(c.group, c.item, &argument, &frame);
    EXPECT_EQ(frame.openedScreens.size(), c.opened) << c.group << "/" << c.item;
  }
  OpenScreenWindow(3u, 7u, &argument, &frame);
  ASSERT_EQ(frame.openedScreens.size(), 1u);
  EXPECT_EQ(frame.openedScreens[0], std::make_pair(4321u, static_cast<void*>(&argument)));
  EXPECT_EQ(OpenScreenWindow(4u, 1u, nullptr, &frame), 1);
  EXPECT_EQ(frame.commands, std::vector<UINT>{64010u});

  std::filesystem::remove(temp_ + "/map/screenLink.ini");
  frame.openedScreens.clear();
  EXPECT_EQ(OpenScreenWindow(3u, 7u, nullptr, &frame), 0);
  EXPECT_TRUE(frame.openedScreens.empty());
}

TEST_F(ScreenMsgTest, TheMainFrameAnswersOwnerScreenAndTradingDate) {
  CTestMainFrame& frame = MainFrame();
  CTestScreen screen;
  ASSERT_TRUE(screen.Create(nullptr, "screen", WS_CHILD, CRect(0, 0, 50, 50), &frame, 1));
  CWnd control;
  ASSERT_TRUE(control.Create(nullptr, "edit", WS_CHILD, CRect(0, 0, 5, 5), &screen, 2));
  EXPECT_EQ(frame.SendMessage(WM_TIV_GET_OWNER_SCREEN, reinterpret_cast<WPARAM>(&control)),
            reinterpret_cast<LRESULT>(&screen));
  EXPECT_EQ(frame.SendMessage(WM_TIV_GET_OWNER_SCREEN, reinterpret_cast<WPARAM>(&frame)), 0);
  EXPECT_EQ(frame.SendMessage(WM_TIV_GET_OWNER_SCREEN, 0), 0);
  control.DestroyWindow();
  screen.DestroyWindow();

  frame.lTradingDate = 20240105;
  EXPECT_EQ(frame.SendMessage(WM_TIV_GET_TRADING_DATE), 20240105);
}

}  // namespace
}  // namespace kittest
