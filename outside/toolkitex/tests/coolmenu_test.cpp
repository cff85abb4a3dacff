// CXTCoolMenu: the entries of a hooked window's pop-ups are owner-drawn while the pop-up
// is open (with their command images) and plain again when it closes; derived menus
// measure entries their own way.
#include <filesystem>
#include <functional>

#include "xttest.h"

namespace {

using namespace xttest;

// Checks a hooked window's menu by sending it the pop-up messages directly, or by running a real
// tracked menu, and then reading back entry types, sizes and the window procedure. Where a menu is
// needed, MakePopup builds the same four entries; TypeOf reads one entry's type and item data, and
// that data goes into a MEASUREITEMSTRUCT to ask for its size. The order counts: hook the window,
// send WM_INITMENUPOPUP, measure while the entries are converted, then send WM_UNINITMENUPOPUP
// before destroying the menu. MenuOwner lets a test act from inside the modal menu loop.
constexpr UINT kBuy = 41001, kSell = 41002, kCancel = 41003;

class MenuOwner : public Host {
 public:
  std::function<void()> onApp;
  std::function<void()> onTimer;

 protected:
  // Runs each callback once, on the window's own thread, even when the message is dispatched by a
  // menu's modal loop. What has no callback waiting goes on to Host.
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_APP && onApp) {
      // Copied out and cleared before the call, so a message arriving while it runs cannot start
      // it again, and the callback may set a new one.
      auto f = onApp;
      onApp = nullptr;
      f();
      return 0;
    }
    if (message == WM_TIMER && wParam == 77 && onTimer) {
      // A window timer repeats until it is killed, so it is stopped before the callback runs.
      KillTimer(77);
      auto f = onTimer;
      onTimer = nullptr;
      f();
      return 0;
    }
    return Host::WindowProc(message, wParam, lParam);
  }
};

// An icon of one colour.
HICON SolidIcon(COLORREF clr, int size = 16) {
  HDC screen = ::GetDC(nullptr);
  HBITMAP color = ::CreateCompatibleBitmap(screen, size, size);
  // Created without initial bits, so its content is undefined until the black fill below. Black in
  // the mask means opaque, which lets the colour show at every pixel.
  HBITMAP mask = ::CreateBitmap(size, size, 1, 1, nullptr);
  HDC mem = ::CreateCompatibleDC(screen);
  HGDIOBJ old = ::SelectObject(mem, color);
  RECT r{0, 0, size, size};
  HBRUSH brush = ::CreateSolidBrush(clr);
  ::FillRect(mem, &r, brush);
  ::DeleteObject(brush);
  ::SelectObject(mem, mask);
  ::PatBlt(mem, 0, 0, size, size, BLACKNESS);
  ::SelectObject(mem, old);
  ::DeleteDC(mem);
  ::ReleaseDC(nullptr, screen);
  ICONINFO info{TRUE, 0, 0, mask, color};
  // The icon gets its own copies of both bitmaps, so they are deleted right after. Both are
  // already out of the memory DC by then.
  HICON icon = ::CreateIconIndirect(&info);
  ::DeleteObject(color);
  ::DeleteObject(mask);
  return icon;
}

// Positions 0 to 3 are buy (default), sell (checked), a separator and cancel (grayed). The menu
// belongs to no window, so the caller destroys it.
HMENU MakePopup() {
  HMENU menu = ::CreatePopupMenu();
  ::AppendMenu(menu, MF_STRING, kBuy, "买入(&B)\tF2");
  ::AppendMenu(menu, MF_STRING, kSell, "卖出(&S)\tF3");
  ::AppendMenu(menu, MF_SEPARATOR, 0, nullptr);
  ::AppendMenu(menu, MF_STRING | MF_GRAYED, kCancel, "撤单");
  ::SetMenuDefaultItem(menu, kBuy, FALSE);
  ::CheckMenuItem(menu, kSell, MF_BYCOMMAND | MF_CHECKED);
  return menu;
}

// Looks up by position because the separator has no command ID of its own. If the query fails, the
// zeroed structure makes both the type and the data 0.
UINT TypeOf(HMENU menu, UINT pos, ULONG_PTR* data = nullptr) {
  MENUITEMINFO mii{};
  mii.cbSize = sizeof mii;
  mii.fMask = MIIM_FTYPE | MIIM_DATA;
  ::GetMenuItemInfo(menu, pos, TRUE, &mii);
  if (data) *data = mii.dwItemData;
  return mii.fType;
}

// The image-only variant the older controls make: width from the image, no texts.
class ImageOnlyMenu : public CXTCoolMenu {
 public:
  ImageOnlyMenu() : CXTCoolMenu(FALSE) {}
  int texts = 0;
  // The base class decides first whether the entry is one of its own; otherwise the sizes are left
  // alone and 0 is returned. With a 40 by 20 image the result is 40 - 9 = 31 wide and 20 + 4 = 24
  // high.
  BOOL OnMeasureItem(LPMEASUREITEMSTRUCT lpMIS) override {
    if (CXTCoolMenu::OnMeasureItem(lpMIS) != 1) return 0;
    lpMIS->itemWidth = static_cast<UINT>(GetImageSize().cx - 9);
    lpMIS->itemHeight = static_cast<UINT>(GetImageSize().cy + 4);
    return 1;
  }
  void DrawMenuText(CDC*, CRect, CString, COLORREF) override { ++texts; }
};

class CoolMenuTest : public ToolkitTest {};

TEST_F(CoolMenuTest, EntriesAreOwnerDrawnOnlyWhileThePopupIsOpen) {
  MenuOwner owner;
  CXTCoolMenu cool;
  ASSERT_TRUE(cool.HookWindow(&owner));
  ASSERT_TRUE(cool.AddImage(kBuy, SolidIcon(RGB(220, 0, 0))));
  EXPECT_EQ(cool.GetImageIndex(kBuy), 0);
  EXPECT_EQ(cool.GetImageIndex(kSell), -1);
  HMENU menu = MakePopup();
  owner.SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu), 0);
  for (UINT pos = 0; pos < 4; ++pos) EXPECT_TRUE(TypeOf(menu, pos) & MFT_OWNERDRAW) << pos;
  ULONG_PTR data = 0;
  TypeOf(menu, 0, &data);
  XT_MENUITEM* item = CXTCoolMenu::ItemFromData(data);
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->nID, kBuy);
  EXPECT_EQ(item->strText, CString("买入(&B)\tF2"));
  EXPECT_EQ(item->nImage, 0);
  EXPECT_TRUE(item->bVisibleFirst);

  // Width and height start at 0, so the sizes checked below must come from the handler. The item
  // data ties the request to the entry, here the one at position 0.
  MEASUREITEMSTRUCT mis{ODT_MENU, 0, kBuy, 0, 0, data};
  EXPECT_TRUE(owner.SendMessage(WM_MEASUREITEM, 0, reinterpret_cast<LPARAM>(&mis)));
  EXPECT_GT(static_cast<int>(mis.itemWidth), cool.GetImageColumnWidth());
  EXPECT_GE(static_cast<int>(mis.itemHeight), cool.GetImageSize().cy);
  EXPECT_TRUE(cool.IsFirstVisibleItem(&mis));
  EXPECT_FALSE(cool.IsLastVisibleItem(&mis));

  owner.SendMessage(WM_UNINITMENUPOPUP, reinterpret_cast<WPARAM>(menu), 0);
  for (UINT pos = 0; pos < 4; ++pos) EXPECT_FALSE(TypeOf(menu, pos) & MFT_OWNERDRAW) << pos;
  // The text must survive the round trip, including the tab and the shortcut after it.
  char text[64] = {};
  ::GetMenuString(menu, kSell, text, sizeof text, MF_BYCOMMAND);
  EXPECT_STREQ(text, "卖出(&S)\tF3");
  EXPECT_TRUE(TypeOf(menu, 2) & MFT_SEPARATOR);
  // An item data of the window's own is not the menu's to measure.
  MEASUREITEMSTRUCT foreign{ODT_MENU, 0, kBuy, 0, 0, 12345};
  EXPECT_FALSE(cool.OnMeasureItem(&foreign));
  ::DestroyMenu(menu);
}

TEST_F(CoolMenuTest, TrackedMenuIsDrawnAndChosenAndUnhookingRestoresTheWindow) {
  MenuOwner owner;
  // Read before hooking, as the reference for the comparison after unhooking.
  WNDPROC own = reinterpret_cast<WNDPROC>(::GetWindowLongPtr(owner.GetSafeHwnd(), GWLP_WNDPROC));
  CXTCoolMenu cool;
  ASSERT_TRUE(cool.HookWindow(&owner));
  EXPECT_NE(reinterpret_cast<WNDPROC>(::GetWindowLongPtr(owner.GetSafeHwnd(), GWLP_WNDPROC)), own);
  cool.AddImage(kBuy, SolidIcon(RGB(220, 0, 0)));
  cool.AddImage(kCancel, SolidIcon(RGB(0, 120, 220)));
  HMENU menu = MakePopup();
  // Inside the menu's loop: two steps down; once they are done and drawn (timers come
  // after input and painting), a picture and Enter.
  owner.onApp = [&] {
    // The first Down selects position 0 and the second position 1, so Enter returns kSell.
    platform::test::InjectKeyPress(VK_DOWN);
    platform::test::InjectKeyPress(VK_DOWN);
    owner.SetTimer(77, 0, nullptr);
  };
  owner.onTimer = [&] {
    CRect area(296, 296, 520, 400);
    std::filesystem::create_directories("screenshots/toolkits");
    EXPECT_TRUE(platform::test::CaptureScreenToPng("screenshots/toolkits/coolmenu.png", &area));
    // Enter comes after the capture because it closes the menu.
    platform::test::InjectKeyPress(VK_RETURN);
  };
  // Posted, not sent: the message waits in the queue until the loop inside TrackPopupMenu fetches
  // it. A sent one would run the callback before the menu exists.
  owner.PostMessage(WM_APP);
  UINT cmd = static_cast<UINT>(::TrackPopupMenu(menu, TPM_RETURNCMD, 300, 300, 0, owner.GetSafeHwnd(), nullptr));
  EXPECT_EQ(cmd, kSell);
  for (UINT pos = 0; pos < 4; ++pos) EXPECT_FALSE(TypeOf(menu, pos) & MFT_OWNERDRAW) << pos;
  ::DestroyMenu(menu);
  // A null window takes the hook off while the owner is still alive.
  cool.HookWindow(static_cast<CWnd*>(nullptr));
  EXPECT_EQ(reinterpret_cast<WNDPROC>(::GetWindowLongPtr(owner.GetSafeHwnd(), GWLP_WNDPROC)), own);
}

TEST_F(CoolMenuTest, DerivedMeasuresEntriesByTheImageSize) {
  MenuOwner owner;
  ImageOnlyMenu cool;
  // Set before the pop-up opens, so the entries are measured with this size.
  cool.SetImageSize(CSize(40, 20));
  ASSERT_TRUE(cool.HookWindow(&owner));
  HMENU menu = MakePopup();
  owner.SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu), 0);
  ULONG_PTR data = 0;
  TypeOf(menu, 1, &data);
  MEASUREITEMSTRUCT mis{ODT_MENU, 0, kSell, 0, 0, data};
  owner.SendMessage(WM_MEASUREITEM, 0, reinterpret_cast<LPARAM>(&mis));
  EXPECT_EQ(mis.itemWidth, 31u);
  EXPECT_EQ(mis.itemHeight, 24u);
  owner.SendMessage(WM_UNINITMENUPOPUP, reinterpret_cast<WPARAM>(menu), 0);
  ::DestroyMenu(menu);
}

TEST_F(CoolMenuTest, ADestroyedWindowLeavesTheHook) {
  CXTCoolMenu cool;
  {
    // The inner scope destroys the window while the hook object lives on, with no unhooking call
    // in between.
    MenuOwner owner;
    ASSERT_TRUE(cool.HookWindow(&owner));
    EXPECT_EQ(cool.GetHookedWindow(), owner.GetSafeHwnd());
  }
  EXPECT_EQ(cool.GetHookedWindow(), nullptr);
  MenuOwner again;
  EXPECT_TRUE(cool.HookWindow(&again)) << "the hook can watch another window";
}

}  // namespace
