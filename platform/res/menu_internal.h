#pragma once
// Menu objects shared by the menu data functions, the tracking loop and the menu bar.
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/winres.h"

namespace platform::res {

struct MenuItem {
  UINT type = MFT_STRING;  // MFT_ bits
  UINT state = 0;          // MFS_ bits
  UINT id = 0;
  HMENU sub = nullptr;
  std::string text;  // system code page
  HBITMAP bitmap = nullptr;  // MFT_BITMAP item, or hbmpItem
  HBITMAP checked = nullptr;
  HBITMAP unchecked = nullptr;
  ULONG_PTR data = 0;
  RECT rect{};  // layout: popup window client or menu bar (window) coordinates
};

struct Menu {
  bool popup = false;
  bool system = false;
  std::vector<MenuItem> items;
};

std::recursive_mutex& MenuLock();
using MenuGuard = std::lock_guard<std::recursive_mutex>;
// The menu of a handle (lock held by the caller); null for a stale handle.
Menu* MenuOf(HMENU menu);

// Layout and drawing of a pop-up: sizes items (WM_MEASUREITEM to owner for owner-drawn
// ones) and returns the window size.
SIZE LayoutPopup(HMENU menu, HWND owner);
void DrawPopup(HMENU menu, HWND owner, HDC dc, const RECT& client, int selected);
// Menu bar layout in window coordinates of hwnd, height SM_CYMENU.
void LayoutMenuBar(HWND hwnd, HMENU menu);
void DrawMenuBarItems(HWND hwnd, HMENU menu, HDC windowDC, int selected);
// Tracks a menu bar's pop-up from item index (keyboard: select its first item).
void TrackMenuBar(HWND hwnd, int index, bool keyboard);

}  // namespace platform::res
