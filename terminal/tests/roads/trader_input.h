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
