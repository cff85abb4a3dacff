#pragma once
// The trader's input as the road drivers give it: clicks of the platform's synthetic mouse
// and keys of its synthetic keyboard, each only where the screen shows its window, so a
// covered, hidden or disabled control fails its step as it would fail the trader.
#include <algorithm>
#include <string>

#include "platform/afxwin.h"

namespace traderinput {

// The screen point of a client point of the window, when the screen shows the window there.
inline bool ShownAt(HWND hWnd, POINT client, POINT& at) {
  RECT area;
  if (!::IsWindow(hWnd) || !::IsWindowVisible(hWnd) || !::GetClientRect(hWnd, &area)) return false;
  if (client.x < area.left || client.x >= area.right || client.y < area.top || client.y >= area.bottom) return false;
  at = client;
  ::ClientToScreen(hWnd, &at);
  return ::WindowFromPoint(at) == hWnd;
}

// One or more clicks of a mouse button at a screen point.
inline void ClickAt(POINT at, int nClicks = 1, bool bRight = false) {
  ::SetCursorPos(at.x, at.y);
  for (int i = 0; i < nClicks; ++i) {
    ::mouse_event(bRight ? MOUSEEVENTF_RIGHTDOWN : MOUSEEVENTF_LEFTDOWN, 0, 0, 0, 0);
    ::mouse_event(bRight ? MOUSEEVENTF_RIGHTUP : MOUSEEVENTF_LEFTUP, 0, 0, 0, 0);
  }
}

// Clicks at a client point of the window; false when the screen does not show it there.
inline bool ClickIn(HWND hWnd, POINT client, int nClicks = 1, bool bRight = false) {
  POINT at;
  if (!ShownAt(hWnd, client, at)) return false;
  ClickAt(at, nClicks, bRight);
  return true;
}

// Clicks the middle of a control; false when it is disabled or the screen does not show it.
inline bool ClickControl(HWND hControl) {
  RECT area;
  if (!::IsWindow(hControl) || !::IsWindowEnabled(hControl) || !::GetClientRect(hControl, &area)) return false;
  return ClickIn(hControl, POINT{(area.left + area.right) / 2, (area.top + area.bottom) / 2});
}

// Presses a dialog's button with the mouse, as the trader presses it.
inline bool PressButton(HWND hDialog, int nId) {
  return ClickControl(::GetDlgItem(hDialog, nId));
}

// One key pressed and let go on the keyboard, to the window with the focus.
inline void PressKey(BYTE vk) {
  ::keybd_event(vk, 0, 0, 0);
  ::keybd_event(vk, 0, KEYEVENTF_KEYUP, 0);
}

// A key pressed with Shift held.
inline void PressShifted(BYTE vk) {
  ::keybd_event(VK_SHIFT, 0, 0, 0);
  PressKey(vk);
  ::keybd_event(VK_SHIFT, 0, KEYEVENTF_KEYUP, 0);
}

// Text typed key by key to the window with the focus: letters, digits, space and . - / :;
// false (nothing typed) when the text holds another character.
inline bool TypeText(const std::string& text) {
  for (char c : text)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == ' ' || c == '.' ||
          c == '-' || c == '/' || c == ':'))
      return false;
  for (char c : text) {
    if (c >= 'a' && c <= 'z') PressKey(static_cast<BYTE>(c - 'a' + 'A'));
    else if (c >= 'A' && c <= 'Z') PressShifted(static_cast<BYTE>(c));
    else if (c == '.') PressKey(VK_OEM_PERIOD);
    else if (c == '-') PressKey(VK_OEM_MINUS);
    else if (c == '/') PressKey(VK_OEM_2);
    else if (c == ':') PressShifted(VK_OEM_1);
    else if (c == ' ') PressKey(VK_SPACE);
    else PressKey(static_cast<BYTE>(c));
  }
  return true;
}

// Text typed over what the edit with the focus holds, as the trader types it: Home and
// Shift+End select its text, then the keys; false (nothing typed) when the text has a
// character TypeText does not type.
inline bool TypeOver(const std::string& text) {
  for (char c : text)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == ' ' || c == '.' ||
          c == '-' || c == '/' || c == ':'))
      return false;
  PressKey(VK_HOME);
  PressShifted(VK_END);
  if (text.empty()) {
    PressKey(VK_DELETE);
    return true;
  }
  return TypeText(text);
}

// An item of the dropped list of the combo box with the focus chosen by the keys: Home to
// its first item, Down to the item, Enter.
inline void ChooseDroppedItem(int nItem) {
  PressKey(VK_HOME);
  for (int i = 0; i < nItem; ++i) PressKey(VK_DOWN);
  PressKey(VK_RETURN);
}

// A click on a tab of a tab control; false when the control is disabled or the screen does
// not show the tab.
inline bool ClickTab(HWND hTab, int nItem) {
  RECT item{};
  if (!::IsWindow(hTab) || !::IsWindowEnabled(hTab) ||
      ::SendMessage(hTab, TCM_GETITEMRECT, static_cast<WPARAM>(nItem), reinterpret_cast<LPARAM>(&item)) == 0)
    return false;
  return ClickIn(hTab, POINT{(item.left + item.right) / 2, (item.top + item.bottom) / 2});
}

// A click on a window's close box where the screen shows it (the point its caption answers
// as the close box); false when the screen shows none.
inline bool ClickCloseBox(HWND hFrame) {
  RECT frame;
  if (!::IsWindow(hFrame) || !::IsWindowVisible(hFrame) || !::GetWindowRect(hFrame, &frame)) return false;
  for (LONG y = frame.top + 1; y < frame.top + 48 && y < frame.bottom; ++y)
    for (LONG x = frame.right - 2; x > frame.right - 72 && x > frame.left; --x) {
      const POINT at{x, y};
      if (::WindowFromPoint(at) != hFrame) continue;
      if (::SendMessage(hFrame, WM_NCHITTEST, 0, MAKELPARAM(x, y)) != HTCLOSE) continue;
      ClickAt(at);
      return true;
    }
  return false;
}

// Why the trader cannot click a control: missing, disabled or not where the screen shows it.
inline const char* WhyRefused(HWND hControl) {
  return !::IsWindow(hControl) ? "no such control" : !::IsWindowEnabled(hControl) ? "disabled" : "not shown";
}

// The text of the edit with the focus replaced by a typed one: its text selected from the
// end back to the start with Shift+Home, then the keys.
inline bool ReplaceTyped(const std::string& text) {
  PressKey(VK_END);
  PressShifted(VK_HOME);
  return TypeText(text);
}

// The turns of the mouse wheel at a client point of the window (positive away from the
// trader); false when the screen does not show it there.
inline bool WheelIn(HWND hWnd, POINT client, int nNotches) {
  POINT at;
  if (!ShownAt(hWnd, client, at)) return false;
  ::SetCursorPos(at.x, at.y);
  ::mouse_event(MOUSEEVENTF_WHEEL, 0, 0, static_cast<DWORD>(nNotches * WHEEL_DELTA), 0);
  return true;
}

// Clicks an item of a list box (a combo box's dropped list as well) where the screen shows
// it; false when the item is not among the rows the list shows or another window covers it.
inline bool ClickListItem(HWND hList, int nIndex, int nClicks = 1) {
  RECT item{};
  if (nIndex < 0 || !::IsWindow(hList) || !::IsWindowEnabled(hList) ||
      ::SendMessage(hList, LB_GETITEMRECT, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(&item)) == LB_ERR)
    return false;
  return ClickIn(hList, POINT{(item.left + item.right) / 2, (item.top + item.bottom) / 2}, nClicks);
}

// The dropped list of a combo box while the screen shows it, or null.
inline HWND DroppedList(HWND hCombo) {
  COMBOBOXINFO info{};
  info.cbSize = sizeof info;
  if (!::IsWindow(hCombo) || !::GetComboBoxInfo(hCombo, &info) || info.hwndList == nullptr ||
      !::IsWindowVisible(info.hwndList))
    return nullptr;
  return info.hwndList;
}

// One move of the trader choosing an item of a shown list box: the list wheeled until the
// item shows, then the item clicked. kPicked once it is clicked; kRefused (the reason in
// why) when the list has no such item or the screen does not show it.
enum PickMove { kPicking, kPicked, kRefused };
inline PickMove PickInList(HWND hList, int nItem, std::string& why) {
  const int count = ::IsWindow(hList) ? static_cast<int>(::SendMessage(hList, LB_GETCOUNT, 0, 0)) : 0;
  if (nItem < 0 || nItem >= count) {
    why = "no such item";
    return kRefused;
  }
  RECT item{}, area{};
  ::SendMessage(hList, LB_GETITEMRECT, static_cast<WPARAM>(nItem), reinterpret_cast<LPARAM>(&item));
  ::GetClientRect(hList, &area);
  const POINT middle{(area.left + area.right) / 2, (area.top + area.bottom) / 2};
  bool moved = false;
  if (item.top < area.top || item.bottom > area.bottom)
    moved = WheelIn(hList, middle, item.top < area.top ? 1 : -1);
  else
    moved = ClickIn(hList, POINT{(item.left + item.right) / 2, (item.top + item.bottom) / 2});
  if (!moved) {
    why = "not shown";
    return kRefused;
  }
  return item.top < area.top || item.bottom > area.bottom ? kPicking : kPicked;
}

// One move of the trader choosing an item of a drop-down list, called until it is done:
// the box clicked to drop its list, then the item picked in the list. kRefused (the reason
// in why) when the box is missing, disabled or covered, or its list has no such item.
inline PickMove PickInCombo(HWND hCombo, int nItem, std::string& why) {
  HWND list = DroppedList(hCombo);
  if (list != nullptr) return PickInList(list, nItem, why);
  if (ClickControl(hCombo)) return kPicking;
  why = WhyRefused(hCombo);
  return kRefused;
}

// Closes a dialog as the trader does: its cancel button pressed with the mouse, or Esc when
// it has no cancel button and holds the focus; false when the button is not shown or the
// dialog does not hold the focus.
inline bool CloseDialog(HWND hDialog) {
  if (!::IsWindow(hDialog)) return false;
  if (HWND cancel = ::GetDlgItem(hDialog, IDCANCEL)) return ClickControl(cancel);
  const HWND focus = ::GetFocus();
  if (focus == nullptr || (focus != hDialog && !::IsChild(hDialog, focus))) return false;
  PressKey(VK_ESCAPE);
  return true;
}

// Clicks an arrow of a vertical scroll bar control where the screen shows it: the lower one
// (bDown) or the upper one.
inline bool ClickScrollArrow(HWND hScrollBar, bool bDown) {
  RECT area;
  if (!::IsWindow(hScrollBar) || !::IsWindowEnabled(hScrollBar) || !::GetClientRect(hScrollBar, &area)) return false;
  const int arrow = std::min<int>(::GetSystemMetrics(SM_CYVSCROLL), (area.bottom - area.top) / 2);
  const int y = bDown ? area.bottom - arrow / 2 - 1 : area.top + arrow / 2;
  return ClickIn(hScrollBar, POINT{(area.left + area.right) / 2, y});
}

}  // namespace traderinput
