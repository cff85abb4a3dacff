// The drawing-tool bar: its settings readers (stored sets, defaults, usage type 9, the
// drawing-tool commands), and the bar in a chart frame: the chevron for clipped buttons and
// its menu, the plain cursor, the shared image lists, the delayed tool tip and its pictures.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "chart_fixture.h"
#include "platform/testing/capture.h"
#include "stratlab/shell/assistbar/assisttoolbar.h"
#include "stratlab/tools/toolbarsetup/assisttbsetupdlg.h"
#include "stratlab/tools/toolbarsetup/toolbarsetup.h"

namespace charttests::assistbar {
namespace {

namespace fs = std::filesystem;

// Tests the settings functions of the drawing-tool bar directly, then the bar itself inside chart
// frames. Both levels read a settings file from the current folder, so the fixture gives each test
// an empty folder and WriteSettings replaces the file whole. A frame that already exists does not
// see a new file until RebuildButtons and a WM_SIZE message follow. Tests that open a dialog or a
// menu arrange a timer or a posted message beforehand, because the call that opens it does not
// return until it closes.
std::vector<int> Commands(const CPtrArray& items) {
  std::vector<int> out;
  for (INT_PTR i = 0; i < items.GetSize(); ++i) out.push_back(static_cast<ASSIST_TB_ITEM*>(items[i])->command);
  return out;
}

// A chart test in a folder of its own, where .\AssistTB.ini is written and read.
class AssistBarTest : public ChartTest {
 protected:
  // Changes folder before the base setup, so nothing built there can read a settings file left
  // elsewhere. The process id and test name keep parallel runs apart, and a folder left by an
  // earlier run is removed first.
  void SetUp() override {
    saved_ = fs::current_path();
    dir_ = fs::temp_directory_path() / ("stratlab_assistbar_" + std::to_string(::getpid()) + "_" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    fs::current_path(dir_);
    ChartTest::SetUp();
  }
  // The base teardown runs while the test folder is still current, because a bar stores its
  // display mode when its window goes. The old folder is restored before the test folder is
  // deleted, so the process never stands in a removed folder.
  void TearDown() override {
    ChartTest::TearDown();
    fs::current_path(saved_);
    fs::remove_all(dir_);
  }
  // Opening the stream truncates the file, so keys from an earlier call do not survive. An empty
  // argument leaves just the section heading, which reads as the default set.
  static void WriteSettings(const std::string& keys) { std::ofstream("AssistTB.ini") << "[TB_Property]\n" << keys; }
  // The array holds pointers to items, so the commands are copied out before FreeAssistTBItems
  // releases them.
  std::vector<int> Load(int nSet) {
    CPtrArray items;
    LoadAssistTBItems(&items, nSet);
    std::vector<int> out = Commands(items);
    FreeAssistTBItems(&items);
    return out;
  }
  static CAssistToolBar* BarOf(CStratlabChart* frame) { return frame->GetAssistToolBar(); }
  // Reads the ids by position, including buttons that are clipped out of view.
  static std::vector<UINT> ButtonIds(CAssistToolBar* bar) {
    std::vector<UINT> ids;
    for (int i = 0; i < bar->GetToolBarCtrl().GetButtonCount(); ++i) ids.push_back(bar->GetItemID(i));
    return ids;
  }

  fs::path saved_, dir_;
};

TEST_F(AssistBarTest, StoredSetsKeepTheirCommandsWithImagesElseTheDefaults) {
  const std::vector<int> set0 = Load(0);
  // A fatal check, because the next line takes the first four elements.
  ASSERT_EQ(set0.size(), 32u) << "no file: the default set";
  EXPECT_EQ((std::vector<int>(set0.begin(), set0.begin() + 4)), (std::vector<int>{32999, 33000, 30001, 33024}));
  EXPECT_EQ(set0.back(), 30046);
  const std::vector<int> set1 = Load(1);
  ASSERT_EQ(set1.size(), 24u);
  EXPECT_EQ(set1.front(), 32999);
  EXPECT_EQ(set1[1], 26007);
  EXPECT_EQ(set1.back(), 33045);

  struct Case {
    const char* keys;
    int set;
    std::vector<int> expected;
  };
  // In the first row 99999 has no image and drops out, while the commands around it keep their
  // order. In the row with the huge count, reading ends with the two items that are present.
  const Case cases[] = {
      {"TB0_CNT=3\nTB0_ITEM0=30075\nTB0_ITEM1=99999\nTB0_ITEM2=30001\n", 0, {30075, 30001}},
      {"TB1_CNT=2\nTB1_ITEM0=32999\nTB1_ITEM1=8252\n", 1, {32999, 8252}},
      {"TB0_CNT=2\nTB0_ITEM0=32999\nTB0_ITEM1=33000\n", 0, {32999, 33000}},   // only the fixed items
      {"TB1_CNT=1\nTB1_ITEM0=32999\nTB1_ITEM1=33001\n", 1, {32999}},          // the count bounds the reading
      {"TB0_CNT=2000000000\nTB0_ITEM0=30024\nTB0_ITEM1=30059\n", 0, {30024, 30059}},  // a damaged count
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    WriteSettings(c.keys);
    EXPECT_EQ(Load(c.set), c.expected);
  }
  // Three ways to end up with no buttons: a zero count beside a valid item, two items that are
  // both dropped, and a negative count. In each case the full default set of 32 comes back instead
  // of an empty bar.
  for (const char* keys : {"TB0_CNT=0\nTB0_ITEM0=30075\n", "TB0_CNT=2\nTB0_ITEM0=8\nTB0_ITEM1=-4\n", "TB0_CNT=-3\n"}) {
    SCOPED_TRACE(keys);
    WriteSettings(keys);
    EXPECT_EQ(Load(0).size(), 32u) << "an empty stored set reads as the default";
  }
}

TEST_F(AssistBarTest, UsageTypeNineDropsTheFourCommandsWithoutImages) {
  legacykit::TIV_AFX_DATA::GetData().nLibraryUsage = 9;
  // Image 0 means that the command has no picture, and commands without one are left out of a
  // loaded set.
  for (UINT command : {33219u, 33005u, 33009u, 33010u}) EXPECT_EQ(GetAssistTBImage(command), 0u) << command;
  EXPECT_EQ(GetAssistTBImage(33006), 762u);
  const std::vector<int> set1 = Load(1);
  // Set 1 normally has 24 commands. All four without an image belong to it, so 20 remain.
  EXPECT_EQ(set1.size(), 20u);
  WriteSettings("TB1_CNT=3\nTB1_ITEM0=32999\nTB1_ITEM1=33219\nTB1_ITEM2=33006\n");
  // The same filter applies to a stored set: 33219 drops out and its neighbours stay.
  EXPECT_EQ(Load(1), (std::vector<int>{32999, 33006}));
  // The usage type is shared by the whole process, so it goes back to 0 before other tests run.
  // The image of 33219 is then found again.
  legacykit::TIV_AFX_DATA::GetData().nLibraryUsage = 0;
  EXPECT_EQ(GetAssistTBImage(33219), 775u);
  EXPECT_EQ(GetAssistTBImage(12345), 0u);
}

TEST_F(AssistBarTest, DrawingToolCommandsAndTheDisplaySettings) {
  for (UINT yes : {30001u, 30003u, 30024u, 30030u, 30055u, 30079u, 32998u, 33024u, 33049u, 33068u, 33070u})
    EXPECT_TRUE(IsAssistToolCommand(yes)) << yes;
  // 32999 and 33000 are on the bar, but they switch the set and open the setup, so they do not
  // count as drawing tools.
  for (UINT no : {32999u, 33000u, 30080u, 30023u, 30002u, 30060u, 33001u, 33069u})
    EXPECT_FALSE(IsAssistToolCommand(no)) << no;
  // With no file both settings read as 0.
  EXPECT_EQ(GetAssistTBDisplayMode(), 0);
  EXPECT_EQ(GetAssistTBDisplayKind(), 0);
  SetAssistTBDisplayMode(1);
  EXPECT_EQ(GetAssistTBDisplayMode(), 1);
  // Replaces the file behind the functions' back. The new kind is seen at once, so the getter does
  // not keep an older value.
  WriteSettings("TB_DSP_KIND=1\n");
  EXPECT_EQ(GetAssistTBDisplayKind(), 1);
}

TEST_F(AssistBarTest, TheChevronShowsOnlyWhileButtonsAreClippedAndListsThem) {
  TestFrame* tall = MakeFrame(CHARTMODE_REALTIME, CRect(0, 0, 600, 1000));
  ASSERT_NE(tall, nullptr);
  CAssistToolBar* bar = BarOf(tall);
  ASSERT_NE(bar, nullptr);
  // Six buttons for a frame 1000 pixels high. The frame was built before the file was written, so
  // its bar must be rebuilt.
  WriteSettings("TB0_CNT=6\nTB0_ITEM0=32999\nTB0_ITEM1=33000\nTB0_ITEM2=30001\nTB0_ITEM3=30075\n"
                "TB0_ITEM4=30033\nTB0_ITEM5=30076\n");
  bar->RebuildButtons();
  // Makes the frame lay out again, after which the chevron's visibility matches the new buttons.
  tall->SendMessage(WM_SIZE);
  EXPECT_FALSE(bar->GetChevron()->IsWindowVisible()) << "every button fits";
  CMenu none;
  none.CreatePopupMenu();
  // The return value is the number of entries added, 0 when nothing is clipped.
  EXPECT_EQ(bar->FillChevronMenu(none), 0);

  // The default set in a short frame: the lower buttons are clipped.
  TestFrame* shortFrame = MakeFrame(CHARTMODE_REALTIME, CRect(0, 0, 600, 300));
  ASSERT_NE(shortFrame, nullptr);
  CAssistToolBar* clipped = BarOf(shortFrame);
  // Removes the six stored items, so this bar takes the default 32 buttons.
  WriteSettings("");
  clipped->RebuildButtons();
  shortFrame->SendMessage(WM_SIZE);
  ASSERT_TRUE(clipped->GetChevron()->IsWindowVisible());
  CRect client, chevron;
  clipped->GetClientRect(&client);
  clipped->GetChevron()->GetWindowRect(&chevron);
  // The chevron is a child window, so its screen rectangle is brought into the bar's client
  // coordinates before comparing.
  clipped->ScreenToClient(&chevron);
  EXPECT_EQ(chevron, CRect(client.left, client.bottom - 12, client.right, client.bottom)) << "a vertical bar's end";

  const std::vector<UINT> ids = ButtonIds(clipped);
  std::vector<UINT> expected;
  for (int i = 0; i < static_cast<int>(ids.size()); ++i) {
    CRect item;
    clipped->GetItemRect(i, &item);
    // A button counts as clipped as soon as its lower edge passes the client area, even if part of
    // it still shows.
    if (item.bottom > client.bottom) expected.push_back(ids[i]);
  }
  // The state checks need one disabled, one checked and at least one plain entry.
  ASSERT_GT(expected.size(), 2u);
  const int disabledIndex = clipped->CommandToIndex(expected[0]);
  const int checkedIndex = clipped->CommandToIndex(expected[1]);
  // The first two clipped buttons get different states, so the menu can be seen to copy each state
  // to the right entry.
  clipped->SetButtonStyle(disabledIndex, clipped->GetButtonStyle(disabledIndex) | TBBS_DISABLED);
  clipped->SetButtonStyle(checkedIndex, clipped->GetButtonStyle(checkedIndex) | TBBS_CHECKED);
  CMenu menu;
  menu.CreatePopupMenu();
  ASSERT_EQ(clipped->FillChevronMenu(menu), static_cast<int>(expected.size()));
  for (int i = 0; i < static_cast<int>(expected.size()); ++i) {
    EXPECT_EQ(menu.GetMenuItemID(i), expected[i]) << "in bar order";
    const UINT state = menu.GetMenuState(i, MF_BYPOSITION);
    EXPECT_EQ((state & MF_GRAYED) != 0, i == 0);
    EXPECT_EQ((state & MF_CHECKED) != 0, i == 1);
  }
}

TEST_F(AssistBarTest, ThePlainCursorButtonClearsTheDrawingTool) {
  TestFrame* frame = MakeFrame(CHARTMODE_REALTIME);
  ASSERT_NE(frame, nullptr);
  CAssistToolBar* bar = BarOf(frame);
  ASSERT_NE(bar, nullptr);
  // Starts from an active drawing tool, so the fall to 0 below is a real change.
  ASSERT_TRUE(Command(frame, 30075));
  EXPECT_EQ(frame->GetAssistToolKind(), 506);
  const int index = bar->CommandToIndex(30001);
  ASSERT_GE(index, 0);
  CRect item;
  bar->GetItemRect(index, &item);
  // A press and release at the button's centre goes through the toolbar's own click handling, not
  // straight to the command.
  bar->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(item.CenterPoint().x, item.CenterPoint().y));
  bar->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(item.CenterPoint().x, item.CenterPoint().y));
  EXPECT_EQ(frame->GetAssistToolKind(), 0);

  // The frame's command states reach the buttons.
  frame->SendMessage(WM_IDLEUPDATECMDUI, 1, 0);
  bar->SendMessage(WM_IDLEUPDATECMDUI, 1, 0);
  EXPECT_NE(bar->GetButtonStyle(index) & TBBS_CHECKED, 0u) << "the plain cursor is the current tool";
  EXPECT_EQ(bar->GetButtonStyle(bar->CommandToIndex(33000)) & TBBS_DISABLED, 0u) << "the bar setup opens";
  int x = 0, y = 0;
  // The function fills x and y with the button's top right corner in screen coordinates. A command
  // without a button gives -1 for x.
  frame->GetAssistToolState(30001, x, y);
  CRect screenItem = item;
  bar->ClientToScreen(&screenItem);
  EXPECT_EQ(x, screenItem.right);
  EXPECT_EQ(y, screenItem.top);
  frame->GetAssistToolState(30063, x, y);  // not a button of the default set
  EXPECT_EQ(x, -1);
}

// Command 33000 runs the bar setup; on OK the frame takes the form and every bar its set.
TEST_F(AssistBarTest, TheBarSetupCommandReloadsTheBarsOnOk) {
  TestFrame* frame = MakeFrame(CHARTMODE_REALTIME);
  ASSERT_NE(frame, nullptr);
  struct Answer {
    static void CALLBACK Tick(HWND, UINT, UINT_PTR id, DWORD) {
      // The timer can fire before the dialog exists. Those ticks return and leave the timer
      // running; the tick that finds the window by its title kills the timer, so the answers are
      // sent once.
      HWND dialog = ::FindWindowA(nullptr, "编辑辅助工具栏");
      if (dialog == nullptr) return;
      ::KillTimer(nullptr, id);
      ::SendMessage(dialog, WM_COMMAND, MAKEWPARAM(CAssistTBSetupDlg::kRemoveAll, BN_CLICKED), 0);
      ::CheckRadioButton(dialog, CAssistTBSetupDlg::kAlwaysShown, CAssistTBSetupDlg::kAutoHidden,
                         CAssistTBSetupDlg::kAutoHidden);
      ::SendMessage(dialog, WM_COMMAND, IDOK, 0);
    }
  };
  ::SetTimer(nullptr, 0, 10, &Answer::Tick);
  // This call blocks in the dialog's message loop, which is why the timer is set beforehand.
  ASSERT_TRUE(Command(frame, 33000));
  // Removing everything still leaves 32999 and 33000, the fixed items of a bar.
  EXPECT_EQ(ButtonIds(BarOf(frame)), (std::vector<UINT>{32999, 33000}));
  EXPECT_EQ(GetAssistTBDisplayKind(), 1);
}

// A drawing-tool command keeps its tool after each placement when the bar has its button.
TEST_F(AssistBarTest, AToolWhoseButtonIsOnTheBarRepeats) {
  TestFrame* frame = MakeFrame(CHARTMODE_REALTIME);
  ASSERT_NE(frame, nullptr);
  ASSERT_TRUE(Command(frame, 30063));  // the speed arc: not on the default bar
  // Without a button the tool is not kept after a placement; 30075 has one, so the option turns to
  // 1.
  EXPECT_EQ(frame->GetKeepToolOption(), 0);
  ASSERT_TRUE(Command(frame, 30075));
  EXPECT_EQ(frame->GetKeepToolOption(), 1);
}

TEST_F(AssistBarTest, BarsShareOneImageListPerSet) {
  TestFrame* first = MakeFrame(CHARTMODE_REALTIME);
  TestFrame* second = MakeFrame(CHARTMODE_REALTIME);
  ASSERT_TRUE(first && second);
  // The list is asked for after both frames exist, and each bar must hold this same pointer rather
  // than a copy.
  CImageList* list = CAssistToolBar::GetSharedImageList(0);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->GetImageCount(), 32) << "every button of the default set has its image";
  EXPECT_EQ(BarOf(first)->GetToolBarCtrl().GetImageList(), list);
  EXPECT_EQ(BarOf(second)->GetToolBarCtrl().GetImageList(), list);
  ::DestroyWindow(first->GetSafeHwnd());
  // Closing one frame must not destroy the list, since the other bar still draws from it.
  EXPECT_EQ(CAssistToolBar::GetSharedImageList(0), list);
  EXPECT_EQ(list->GetImageCount(), 32);
  EXPECT_EQ(BarOf(second)->GetToolBarCtrl().GetImageList(), list);

  // Switches this bar to set 1, which has 24 buttons and a list of its own.
  ASSERT_TRUE(Command(second, 32999));  // the other set, with its own list
  EXPECT_EQ(BarOf(second)->GetButtonSet(), 1);
  EXPECT_EQ(BarOf(second)->GetToolBarCtrl().GetImageList(), CAssistToolBar::GetSharedImageList(1));
  EXPECT_EQ(ButtonIds(BarOf(second)).size(), 24u);
  ::DestroyWindow(second->GetSafeHwnd());
  EXPECT_EQ(GetAssistTBDisplayMode(), 1) << "the last bar's set is stored";
}

TEST_F(AssistBarTest, AToolTipFollowsHalfASecondOfHoverAndGoesWithTheNextMove) {
  TestFrame* frame = MakeFrame(CHARTMODE_REALTIME);
  ASSERT_NE(frame, nullptr);
  CAssistToolBar* bar = BarOf(frame);
  CRect item;
  bar->GetItemRect(bar->CommandToIndex(30075), &item);
  CPoint at = item.CenterPoint();
  CPoint screen = at;
  bar->ClientToScreen(&screen);
  // Moves the pointer itself as well as sending the message, so the cursor position and the
  // message agree on the button.
  platform::test::InjectMouseMove(screen.x, screen.y);
  bar->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(at.x, at.y));
  EXPECT_TRUE(bar->GetTipText().IsEmpty());
  const DWORD start = ::GetTickCount();
  // The text appears through messages, so the loop keeps pumping while it waits. It gives up after
  // three seconds so that a missing tip fails the test instead of hanging it.
  while (bar->GetTipText().IsEmpty() && ::GetTickCount() - start < 3000) {
    platform::test::PumpMessages();
    ::Sleep(20);
  }
  EXPECT_EQ(bar->GetTipText(), "趋势线");
  // The limit is a little under half a second because the tick count advances in coarse steps.
  EXPECT_GE(::GetTickCount() - start, 450u);
  bar->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(at.x + 1, at.y));
  EXPECT_TRUE(bar->GetTipText().IsEmpty()) << "the next move empties the text at once";
}

// Takes a picture of the screen while a menu is open and closes it.
class MenuShooter : public CWnd {
 public:
  std::function<void()> action;

 protected:
  // A menu's own loop still dispatches messages to other windows of the thread, so the action runs
  // while the menu is open.
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_APP && action) {
      action();
      return 0;
    }
    return CWnd::WindowProc(message, wParam, lParam);
  }
};

TEST_F(AssistBarTest, Pictures) {
  const fs::path dir = SCREENSHOT_DIR;
  fs::create_directories(dir);
  TestFrame* frame = MakeFrame(CHARTMODE_REALTIME, CRect(0, 0, 1000, 700));
  ASSERT_NE(frame, nullptr);
  platform::test::PumpMessages();
  // Paints the parent and its children at once; a capture taken earlier could show areas not yet
  // drawn.
  parent_.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  platform::test::PumpMessages();
  CRect strip;
  BarOf(frame)->GetWindowRect(&strip);
  EXPECT_TRUE(platform::test::CaptureScreenToPng((dir / "assistbar_set0.png").string(), &strip));
  ::DestroyWindow(frame->GetSafeHwnd());

  // Set 1 in a frame too short for it, its chevron menu open.
  MenuShooter shooter;
  ASSERT_TRUE(shooter.CreateEx(0, AfxRegisterWndClass(0), "shooter", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr));
  // A height of 330 is too small for the 24 buttons of set 1, which the visible chevron confirms.
  TestFrame* shortFrame = MakeFrame(CHARTMODE_REALTIME, CRect(0, 0, 700, 330));
  ASSERT_NE(shortFrame, nullptr);
  ASSERT_TRUE(Command(shortFrame, 32999));
  CAssistToolBar* set1 = BarOf(shortFrame);
  ASSERT_TRUE(set1->GetChevron()->IsWindowVisible());
  // Command states are updated before the styles are set by hand, since an update pass afterwards
  // could overwrite them.
  shortFrame->SendMessage(WM_IDLEUPDATECMDUI, 1, 0);
  set1->SendMessage(WM_IDLEUPDATECMDUI, 1, 0);
  const int disabled = set1->CommandToIndex(57605);
  // An index below 0 means the command is not on the bar, and then no style is touched.
  if (disabled >= 0) set1->SetButtonStyle(disabled, set1->GetButtonStyle(disabled) | TBBS_DISABLED);
  const int checked = set1->CommandToIndex(8252);
  if (checked >= 0) set1->SetButtonStyle(checked, set1->GetButtonStyle(checked) | TBBS_CHECKED);
  platform::test::PumpMessages();
  parent_.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  CRect area;
  set1->GetWindowRect(&area);
  shooter.action = [&] {
    parent_.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    // Widens the shot by 260 pixels to the left, 200 to the right and 320 downwards, so the open
    // menu fits in the picture.
    CRect shot(area.left - 260, area.top, area.right + 200, area.bottom + 320);
    EXPECT_TRUE(platform::test::CaptureScreenToPng((dir / "assistbar_set1_chevron.png").string(), &shot));
    // Escape closes the menu. Without it the chevron command below would not return.
    platform::test::InjectKeyPress(VK_ESCAPE);
  };
  // Posted before the chevron is clicked, because that call returns only after the menu has
  // closed.
  shooter.PostMessage(WM_APP);
  set1->SendMessage(WM_COMMAND, MAKEWPARAM(ID_ASSIST_CHEVRON, BN_CLICKED),
                    reinterpret_cast<LPARAM>(set1->GetChevron()->GetSafeHwnd()));
  // The bar must have cleared its menu flag by the time the command returns.
  EXPECT_EQ(set1->IsMenuShown(), 0);
  shooter.DestroyWindow();
}

}  // namespace
}  // namespace charttests::assistbar
