// Menus: templates, item data and states, pop-up tracking with mouse and keyboard through
// the injector, the menu messages, accelerators.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "testctl.h"

namespace {

using namespace restest;
using platform::test::Button;

// The ids must match those in the bundle's menus 200, 201 and 202 and its accelerator table 300,
// because the tests compare them with loaded resources.
constexpr UINT kOpen = 2000, kSave = 2001, kExit = 2002, kCopy = 2010, kPaste = 2011, kBig = 2020, kSmall = 2021;

// TrackPopupMenu does not return until the menu closes, so input has to come from inside its loop.
// A test sets this callback and posts WM_APP first; the loop then dispatches that message to
// OwnerProc, which runs the callback while the pop-up is open.
std::function<void(HWND)> g_onApp;
std::vector<UINT> g_menuMsgs;
// Holds the whole wParam: the id in the low word, and in the high word 1 for an accelerator or 0
// for a menu choice.
std::vector<WPARAM> g_commandIds;
bool g_appOnPopup = false;  // post WM_APP when a pop-up opens

LRESULT CALLBACK OwnerProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  switch (m) {
    case WM_APP:
      if (g_onApp) g_onApp(h);
      return 0;
    case WM_INITMENUPOPUP:
      if (g_appOnPopup) {
        // Cleared before posting, so one request gives one WM_APP even if a sub-menu opens later.
        g_appOnPopup = false;
        PostMessage(h, WM_APP, 0, 0);
      }
      [[fallthrough]];
    case WM_INITMENU:
    case WM_ENTERMENULOOP:
    case WM_EXITMENULOOP:
    case WM_MENUSELECT:
      g_menuMsgs.push_back(m);
      return 0;
    case WM_COMMAND:
      g_commandIds.push_back(w);
      return 0;
  }
  return DefWindowProc(h, m, w, l);
}

class MenuTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure here skips the test body, which would otherwise load menus from a null
    // module.
    ASSERT_NE(Bundle(), nullptr);
    WNDCLASS wc{};
    wc.lpfnWndProc = &OwnerProc;
    wc.lpszClassName = "ResMenuOwner";
    RegisterClass(&wc);
    owner_ = CreateWindowEx(0, "ResMenuOwner", "owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 400, 300,
                            nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(owner_, nullptr);
    SetActiveWindow(owner_);
    // Drains the messages of creation and activation before the records are cleared, so that each
    // test starts with empty lists.
    Pump();
    g_menuMsgs.clear();
    g_commandIds.clear();
    g_onApp = nullptr;
  }
  void TearDown() override {
    // The callback may hold handles or references from the finished test, so it goes before the
    // last messages are pumped.
    g_onApp = nullptr;
    DestroyWindow(owner_);
    Pump();
  }
  HWND owner_ = nullptr;
};

// Looks up by position because a pop-up item has no usable id. The buffer holds 63 bytes and the
// terminator.
std::string Text(HMENU m, UINT pos) {
  char buf[64];
  GetMenuString(m, pos, buf, sizeof buf, MF_BYPOSITION);
  return buf;
}

TEST_F(MenuTest, TemplatesGiveItemsTextsAndStates) {
  HMENU bar = LoadMenu(Bundle(), MAKEINTRESOURCE(200));
  ASSERT_NE(bar, nullptr);
  ASSERT_EQ(GetMenuItemCount(bar), 2);
  EXPECT_EQ(Text(bar, 0), "文件(&F)");
  HMENU file = GetSubMenu(bar, 0);
  ASSERT_NE(file, nullptr);
  ASSERT_EQ(GetMenuItemCount(file), 4);
  EXPECT_EQ(Text(file, 0), "打开(&O)...\tCtrl+O");
  EXPECT_EQ(GetMenuItemID(file, 0), kOpen);
  EXPECT_EQ(GetMenuItemID(bar, 0), static_cast<UINT>(-1));  // a pop-up
  EXPECT_EQ(GetMenuState(file, kSave, MF_BYCOMMAND) & MF_GRAYED, static_cast<UINT>(MF_GRAYED));
  EXPECT_EQ(GetMenuState(file, 2, MF_BYPOSITION) & MF_SEPARATOR, static_cast<UINT>(MF_SEPARATOR));
  EXPECT_EQ(GetMenuState(bar, kCopy, MF_BYCOMMAND) & MF_CHECKED, static_cast<UINT>(MF_CHECKED));  // found in a sub-menu
  // For a pop-up item the state carries the number of sub-menu items in its second byte: four
  // items give 4 << 8 = 0x400, beside MF_POPUP. The comparison is exact, so no other flag may be
  // set.
  EXPECT_EQ(GetMenuState(bar, 0, MF_BYPOSITION), static_cast<UINT>(MF_POPUP | (4 << 8)));
  EXPECT_EQ(GetMenuItemID(file, 3), kExit);
  EXPECT_TRUE(DestroyMenu(bar));
  EXPECT_FALSE(IsMenu(file));  // sub-menus go with it

  HMENU ex = LoadMenu(Bundle(), MAKEINTRESOURCE(202));
  ASSERT_NE(ex, nullptr);
  HMENU view = GetSubMenu(ex, 0);
  MENUITEMINFO mii{sizeof mii};
  mii.fMask = MIIM_FTYPE | MIIM_STATE | MIIM_ID;
  ASSERT_TRUE(GetMenuItemInfo(view, 0, TRUE, &mii));
  // Type and state are compared whole, not masked, so an extra flag on the item fails the test
  // too.
  EXPECT_EQ(mii.fType, static_cast<UINT>(MFT_RADIOCHECK));
  EXPECT_EQ(mii.fState, static_cast<UINT>(MFS_CHECKED));
  EXPECT_EQ(mii.wID, kBig);
  EXPECT_EQ(GetMenuState(view, 1, MF_BYPOSITION) & MF_SEPARATOR, static_cast<UINT>(MF_SEPARATOR));
  EXPECT_EQ(GetMenuDefaultItem(view, FALSE, 0), kSmall);
  DestroyMenu(ex);
}

TEST_F(MenuTest, ItemsAreInsertedModifiedAndRemoved) {
  HMENU m = CreatePopupMenu();
  HMENU sub = CreatePopupMenu();
  AppendMenu(m, MF_STRING, 1, "one");
  AppendMenu(m, MF_STRING, 3, "three");
  InsertMenu(m, 3, MF_BYCOMMAND | MF_STRING, 2, "two");  // before item 3
  // The order is now sub, one, two, three at positions 0 to 3; the checks by position below depend
  // on it.
  InsertMenu(m, 0, MF_BYPOSITION | MF_POPUP, reinterpret_cast<UINT_PTR>(sub), "sub");
  AppendMenu(sub, MF_STRING, 10, "ten");
  ASSERT_EQ(GetMenuItemCount(m), 4);
  EXPECT_EQ(Text(m, 0), "sub");
  EXPECT_EQ(Text(m, 2), "two");
  // A null buffer only asks for the length. Id 10 lives in the sub-menu, so the search by command
  // must descend into it to find "ten", 3 bytes long.
  EXPECT_EQ(GetMenuString(m, 10, nullptr, 0, MF_BYCOMMAND), 3);

  // CheckMenuItem and EnableMenuItem return the previous state, so each call in a pair verifies
  // what the one before it set. An unknown id gives -1.
  EXPECT_EQ(CheckMenuItem(m, 2, MF_BYCOMMAND | MF_CHECKED), static_cast<DWORD>(MF_UNCHECKED));
  EXPECT_EQ(CheckMenuItem(m, 2, MF_BYCOMMAND | MF_UNCHECKED), static_cast<DWORD>(MF_CHECKED));
  EXPECT_EQ(CheckMenuItem(m, 99, MF_BYCOMMAND), static_cast<DWORD>(-1));
  EXPECT_EQ(EnableMenuItem(m, 1, MF_BYCOMMAND | MF_GRAYED), MF_ENABLED);
  EXPECT_EQ(EnableMenuItem(m, 1, MF_BYCOMMAND | MF_ENABLED), MF_GRAYED);
  EXPECT_TRUE(CheckMenuRadioItem(m, 1, 3, 2, MF_BYCOMMAND));
  EXPECT_EQ(GetMenuState(m, 2, MF_BYCOMMAND) & MF_CHECKED, static_cast<UINT>(MF_CHECKED));
  MENUITEMINFO radio{sizeof radio};
  radio.fMask = MIIM_FTYPE;
  ASSERT_TRUE(GetMenuItemInfo(m, 2, FALSE, &radio));
  EXPECT_TRUE(radio.fType & MFT_RADIOCHECK);
  // The same group, now by position: choosing position 3 ("three") must clear the mark that the
  // call by id put on "two".
  EXPECT_TRUE(CheckMenuRadioItem(m, 1, 3, 3, MF_BYPOSITION));
  EXPECT_EQ(GetMenuState(m, 2, MF_BYCOMMAND) & MF_CHECKED, 0u);
  EXPECT_TRUE(SetMenuDefaultItem(m, 3, FALSE));
  EXPECT_EQ(GetMenuDefaultItem(m, TRUE, 0), 3u);

  ModifyMenu(m, 1, MF_BYCOMMAND | MF_STRING, 11, "eleven");
  EXPECT_EQ(Text(m, 1), "eleven");
  EXPECT_EQ(GetMenuItemID(m, 1), 11u);
  MENUITEMINFO mii{sizeof mii};
  mii.fMask = MIIM_STRING | MIIM_DATA;
  mii.dwTypeData = const_cast<char*>("二");
  mii.dwItemData = 1234;
  EXPECT_TRUE(SetMenuItemInfo(m, 2, FALSE, &mii));
  char buf[8];
  MENUITEMINFO out{sizeof out};
  out.fMask = MIIM_STRING | MIIM_DATA;
  out.dwTypeData = buf;
  // On input cch is the size of the buffer, on output the length of the text without its
  // terminator. The 2 expected below counts bytes in a double-byte encoding; UTF-8 would need 3
  // for this character.
  out.cch = sizeof buf;
  ASSERT_TRUE(GetMenuItemInfo(m, 2, FALSE, &out));
  EXPECT_STREQ(buf, "二");
  EXPECT_EQ(out.cch, 2u);
  EXPECT_EQ(out.dwItemData, 1234u);

  EXPECT_TRUE(RemoveMenu(m, 0, MF_BYPOSITION));  // keeps the sub-menu
  EXPECT_TRUE(IsMenu(sub));
  InsertMenu(m, 0, MF_BYPOSITION | MF_POPUP, reinterpret_cast<UINT_PTR>(sub), "sub");
  EXPECT_TRUE(DeleteMenu(m, 0, MF_BYPOSITION));  // destroys it
  EXPECT_FALSE(IsMenu(sub));
  EXPECT_FALSE(DeleteMenu(m, 99, MF_BYCOMMAND));
  // Remove and insert took the count from 4 to 3 and back to 4, the delete left 3, and the failed
  // delete of id 99 changed nothing.
  EXPECT_EQ(GetMenuItemCount(m), 3);
  DestroyMenu(m);
  EXPECT_EQ(GetMenuItemCount(m), -1);
}

TEST_F(MenuTest, ReturnCmdAnswersTheItemChosenBySynthesisedClick) {
  HMENU menu = LoadMenu(Bundle(), MAKEINTRESOURCE(201));
  HMENU popup = GetSubMenu(menu, 0);
  g_onApp = [popup](HWND owner) {
    RECT r;
    // The rectangle exists only while the pop-up is shown, so it is asked for inside the loop.
    // Position 1 is the Paste item.
    ASSERT_TRUE(GetMenuItemRect(owner, popup, 1, &r));
    platform::test::InjectClick(Button::Left, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
  };
  PostMessage(owner_, WM_APP, 0, 0);
  UINT cmd = static_cast<UINT>(TrackPopupMenu(popup, TPM_RETURNCMD | TPM_LEFTALIGN, 150, 150, 0, owner_, nullptr));
  EXPECT_EQ(cmd, kPaste);
  // A WM_COMMAND posted by mistake would still be in the queue; pumping lets it arrive before the
  // list is checked.
  Pump();
  EXPECT_TRUE(g_commandIds.empty());  // TPM_RETURNCMD: no WM_COMMAND
  // The loop tells the owner what happens, in Windows order.
  ASSERT_GE(g_menuMsgs.size(), 4u);
  EXPECT_EQ(g_menuMsgs[0], static_cast<UINT>(WM_ENTERMENULOOP));
  EXPECT_EQ(g_menuMsgs[1], static_cast<UINT>(WM_INITMENU));
  EXPECT_EQ(g_menuMsgs[2], static_cast<UINT>(WM_INITMENUPOPUP));
  // Checked from the end, since the number of WM_MENUSELECT messages in between is not fixed.
  EXPECT_EQ(g_menuMsgs.back(), static_cast<UINT>(WM_EXITMENULOOP));
  DestroyMenu(menu);
}

TEST_F(MenuTest, KeyboardChoosesAndEscapeCancels) {
  HMENU menu = LoadMenu(Bundle(), MAKEINTRESOURCE(201));
  HMENU popup = GetSubMenu(menu, 0);
  // Down, down, right (into View), down (Small), Enter; without TPM_RETURNCMD: WM_COMMAND.
  g_onApp = [](HWND) {
    for (UINT vk : {VK_DOWN, VK_DOWN, VK_DOWN, VK_RIGHT, VK_DOWN, VK_RETURN}) platform::test::InjectKeyPress(vk);
  };
  PostMessage(owner_, WM_APP, 0, 0);
  EXPECT_TRUE(TrackPopupMenu(popup, 0, 150, 150, 0, owner_, nullptr));
  // The choice reaches the owner as a posted WM_COMMAND, so it is recorded only once the queue has
  // been pumped.
  Pump();
  EXPECT_EQ(g_commandIds, (std::vector<WPARAM>{kSmall}));

  g_onApp = [](HWND) { platform::test::InjectText("p"); };  // mnemonic of "&Paste"
  PostMessage(owner_, WM_APP, 0, 0);
  EXPECT_EQ(TrackPopupMenu(popup, TPM_RETURNCMD, 150, 150, 0, owner_, nullptr), static_cast<BOOL>(kPaste));

  g_onApp = [](HWND) { platform::test::InjectKeyPress(VK_ESCAPE); };
  PostMessage(owner_, WM_APP, 0, 0);
  EXPECT_EQ(TrackPopupMenu(popup, TPM_RETURNCMD, 150, 150, 0, owner_, nullptr), 0);

  // A click outside the menu cancels it; TPM_NONOTIFY keeps the owner out of it.
  g_menuMsgs.clear();
  // Point (5, 5) lies outside both the pop-up at (150, 150) and the owner, whose corner is at
  // (100, 100). WM_APP still arrives under TPM_NONOTIFY because the test posts it itself.
  g_onApp = [](HWND) { platform::test::InjectClick(Button::Left, 5, 5); };
  PostMessage(owner_, WM_APP, 0, 0);
  EXPECT_EQ(TrackPopupMenu(popup, TPM_RETURNCMD | TPM_NONOTIFY, 150, 150, 0, owner_, nullptr), 0);
  EXPECT_TRUE(g_menuMsgs.empty());
  DestroyMenu(menu);
}

TEST_F(MenuTest, AcceleratorsSendCommandsUnlessTheMenuItemIsDisabled) {
  HACCEL accel = LoadAccelerators(Bundle(), MAKEINTRESOURCE(300));
  ASSERT_NE(accel, nullptr);
  HMENU bar = LoadMenu(Bundle(), MAKEINTRESOURCE(200));
  // TranslateAccelerator looks up the command in the window's menu to see whether it is disabled,
  // so the bar must be attached for the Save checks.
  SetMenu(owner_, bar);
  SetFocus(owner_);
  auto run = [&] {
    MSG msg;
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
      // A translated key must not be dispatched as well. The call also returns nonzero for a
      // disabled item, which is how that key is swallowed without a command.
      if (TranslateAccelerator(owner_, accel, &msg)) continue;
      TranslateMessage(&msg);
      DispatchMessage(&msg);
    }
  };
  platform::test::InjectKey(VK_CONTROL, true);
  platform::test::InjectKeyPress('O');
  platform::test::InjectKey(VK_CONTROL, false);
  platform::test::InjectKeyPress(VK_F5);
  platform::test::InjectKeyPress('O');  // no Ctrl: not an accelerator
  run();
  // The high word 1 marks an accelerator: kOpen arrives as 65536 + 2000 = 67536.
  EXPECT_EQ(g_commandIds, (std::vector<WPARAM>{MAKEWPARAM(kOpen, 1), MAKEWPARAM(kBig, 1)}));
  // Shift+Alt+S names the grayed Save item: eaten, no command.
  g_commandIds.clear();
  platform::test::InjectKey(VK_SHIFT, true);
  platform::test::InjectKey(VK_MENU, true);
  platform::test::InjectKeyPress('S');
  platform::test::InjectKey(VK_MENU, false);
  platform::test::InjectKey(VK_SHIFT, false);
  run();
  EXPECT_TRUE(g_commandIds.empty());
  // The same keys are pressed again with only the item's state changed, which shows that the
  // graying alone held the command back.
  EnableMenuItem(bar, kSave, MF_BYCOMMAND | MF_ENABLED);
  platform::test::InjectKey(VK_SHIFT, true);
  platform::test::InjectKey(VK_MENU, true);
  platform::test::InjectKeyPress('S');
  platform::test::InjectKey(VK_MENU, false);
  platform::test::InjectKey(VK_SHIFT, false);
  run();
  EXPECT_EQ(g_commandIds, (std::vector<WPARAM>{MAKEWPARAM(kSave, 1)}));

  ACCEL made[] = {{FVIRTKEY, VK_F2, 7}};
  HACCEL own = CreateAcceleratorTable(made, 1);
  // The message is built by hand and never queued. TranslateAccelerator sends WM_COMMAND directly,
  // so the result can be checked without pumping.
  MSG msg{owner_, WM_KEYDOWN, VK_F2, 0, 0, {}};
  g_commandIds.clear();
  EXPECT_EQ(TranslateAccelerator(owner_, own, &msg), 1);
  EXPECT_EQ(g_commandIds, (std::vector<WPARAM>{MAKEWPARAM(7, 1)}));
  DestroyAcceleratorTable(own);
  DestroyAcceleratorTable(accel);
  // A window destroys the menu attached to it, so the bar is detached first and then destroyed
  // here just once.
  SetMenu(owner_, nullptr);
  DestroyMenu(bar);
}

TEST_F(MenuTest, MenuBarClickOpensItsPopup) {
  HMENU bar = LoadMenu(Bundle(), MAKEINTRESOURCE(200));
  SetMenu(owner_, bar);
  RECT item;
  ASSERT_TRUE(GetMenuItemRect(owner_, bar, 1, &item));  // "&Edit"
  g_onApp = [](HWND owner) {
    HMENU edit = GetSubMenu(GetMenu(owner), 1);
    RECT r;
    if (GetMenuItemRect(owner, edit, 1, &r))
      platform::test::InjectClick(Button::Left, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
  };
  // The bar's pop-up opens inside the loop: the click on its item comes then.
  g_appOnPopup = true;
  platform::test::InjectClick(Button::Left, (item.left + item.right) / 2, (item.top + item.bottom) / 2);
  // Dispatching the click enters the menu loop, so this call returns only after the pop-up has
  // closed and its command has been delivered.
  Pump();
  EXPECT_EQ(g_commandIds, (std::vector<WPARAM>{MAKEWPARAM(kPaste, 0)}));
  SetMenu(owner_, nullptr);
  DestroyMenu(bar);
}

}  // namespace
