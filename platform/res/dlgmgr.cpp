// The dialog manager: keyboard navigation of dialogs (Tab, arrows in groups, Enter, Esc,
// mnemonics) through IsDialogMessage, and the tab and group orders.
#include <cctype>
#include <vector>

#include "dialog_internal.h"

namespace platform::res {
namespace {

// Turns keyboard messages into focus moves and button presses for a message loop that offers its
// messages to IsDialogMessage. A control that claims a key through its dialog code receives it;
// other keys lead to the tab, group or mnemonic search, or to PressButton. Collect supplies the
// flat order shared by the tab and mnemonic searches, while the group search walks the siblings
// under one parent. Nothing is remembered between calls: the window tree is read afresh each time.
DWORD StyleOf(HWND c) { return static_cast<DWORD>(GetWindowLong(c, GWL_STYLE)); }
// Visible and enabled by its own style (the dialog itself may still be hidden).
bool Usable(HWND c) { return (StyleOf(c) & (WS_VISIBLE | WS_DISABLED)) == WS_VISIBLE; }
DWORD ExStyleOf(HWND c) { return static_cast<DWORD>(GetWindowLong(c, GWL_EXSTYLE)); }

// Controls of a dialog in tab order, descending into control parents (child dialogs).
void Collect(HWND parent, std::vector<HWND>* out) {
  for (HWND c = GetWindow(parent, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
    // A control parent is replaced by its children and is not listed itself; when it is hidden or
    // disabled, its children are left out too.
    if ((ExStyleOf(c) & WS_EX_CONTROLPARENT) && (StyleOf(c) & WS_CHILD)) {
      if (Usable(c)) Collect(c, out);
      continue;
    }
    out->push_back(c);
  }
}

// The control of a dialog that holds (or is) hwnd, for messages to a control's own child.
HWND ControlOf(HWND dialog, HWND hwnd) {
  while (hwnd && GetParent(hwnd) && GetParent(hwnd) != dialog) {
    HWND p = GetParent(hwnd);
    if (ExStyleOf(p) & WS_EX_CONTROLPARENT) break;
    hwnd = p;
  }
  return hwnd;
}

// The mnemonic of a control's text ("&x"), 0 when none.
int Mnemonic(HWND c) {
  char text[256];
  int n = GetWindowText(c, text, sizeof text);
  for (int i = 0; i + 1 < n; ++i) {
    if (text[i] != '&') continue;
    // A doubled ampersand is literal text, so both characters are skipped: "A&&B &Copy" yields
    // 'C'.
    if (text[i + 1] == '&') {
      ++i;
      continue;
    }
    return std::toupper(static_cast<unsigned char>(text[i + 1]));
  }
  return 0;
}

// The search begins after the focused control and wraps, trying that control last, so a repeated
// letter can move on to the next control sharing it. If the focus is not in the list, it begins at
// the first control.
bool DoMnemonic(HWND dialog, HWND focus, int ch) {
  ch = std::toupper(ch & 0xFF);
  if (!ch) return false;
  std::vector<HWND> all;
  Collect(dialog, &all);
  size_t start = 0;
  for (size_t i = 0; i < all.size(); ++i)
    if (all[i] == focus) start = i + 1;
  for (size_t k = 0; k < all.size(); ++k) {
    HWND c = all[(start + k) % all.size()];
    if (!(StyleOf(c) & WS_VISIBLE)) continue;
    UINT code = DlgCode(c);
    if ((code & DLGC_STATIC) && (StyleOf(c) & 0x80 /* SS_NOPREFIX */)) continue;
    if (Mnemonic(c) != ch) continue;
    if (code & DLGC_STATIC) {
      // A label gives the focus to the next control that takes it.
      size_t at = (start + k) % all.size();
      for (size_t j = 1; j < all.size(); ++j) {
        HWND n = all[(at + j) % all.size()];
        if ((StyleOf(n) & WS_TABSTOP) && Usable(n) && !(DlgCode(n) & DLGC_STATIC)) {
          DialogSetFocus(dialog, n);
          return true;
        }
      }
      // The matched label uses up the key even when no control can take the focus.
      return true;
    }
    if (!IsWindowEnabled(c)) continue;
    DialogSetFocus(dialog, c);
    if (code & (DLGC_BUTTON | DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON | DLGC_RADIOBUTTON))
      SendMessage(c, BM_CLICK, 0, 0);
    return true;
  }
  return false;
}

// The command is sent even when no control has this id, with a null handle, so Esc reaches a
// dialog that has no Cancel button. An existing but disabled control stops it with a beep.
void PressButton(HWND dialog, int id) {
  HWND c = GetDlgItem(dialog, id);
  if (c && !IsWindowEnabled(c)) {
    MessageBeep(0);
    return;
  }
  SendMessage(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(c));
}

void Dispatch(MSG* msg) {
  TranslateMessage(msg);
  DispatchMessage(msg);
}

}  // namespace
}  // namespace platform::res

using namespace platform::res;

HWND WINAPI GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous) {
  std::vector<HWND> all;
  Collect(dialog, &all);
  if (all.empty()) return nullptr;
  size_t n = all.size();
  size_t at = n;
  for (size_t i = 0; i < n; ++i)
    if (all[i] == control) at = i;
  // Counting up to n itself lets the starting control be tried last. With four controls, going
  // back from index 0 gives (0 + 4 - 1) % 4 = 3.
  for (size_t k = 1; k <= n; ++k) {
    size_t i;
    if (at == n) i = previous ? n - k : k - 1;
    else i = previous ? (at + n - k) % n : (at + k) % n;
    HWND c = all[i];
    if ((StyleOf(c) & WS_TABSTOP) && Usable(c)) return c;
  }
  return control;
}

HWND WINAPI GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous) {
  if (!control) return GetNextDlgTabItem(dialog, nullptr, previous);
  HWND parent = GetParent(control);
  if (!parent) return nullptr;
  std::vector<HWND> sib;
  for (HWND c = GetWindow(parent, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) sib.push_back(c);
  size_t at = 0;
  while (at < sib.size() && sib[at] != control) ++at;
  if (at == sib.size()) return nullptr;
  // A group runs from the nearest WS_GROUP control at or before this one to just before the next.
  // With first 2 and last 5, stepping forward from index 4 gives 2 + (2 + 1) % 3 = 2.
  size_t first = at;
  while (first > 0 && !(StyleOf(sib[first]) & WS_GROUP)) --first;
  size_t last = at + 1;
  while (last < sib.size() && !(StyleOf(sib[last]) & WS_GROUP)) ++last;
  size_t count = last - first;
  for (size_t k = 1; k < count; ++k) {
    size_t i = previous ? first + (at - first + count - k) % count : first + (at - first + k) % count;
    if (Usable(sib[i])) return sib[i];
  }
  return control;
}

// TRUE means the message is finished with, dispatched here where needed, so the caller must not
// dispatch it again.
BOOL WINAPI IsDialogMessage(HWND dialog, LPMSG msg) {
  if (!msg || !dialog || !IsWindow(dialog)) return FALSE;
  if (msg->hwnd != dialog && !IsChild(dialog, msg->hwnd)) return FALSE;
  HWND focus = msg->hwnd;
  bool key = msg->message == WM_KEYDOWN || msg->message == WM_CHAR || msg->message == WM_SYSCHAR;
  if (!key) {
    Dispatch(msg);
    return TRUE;
  }
  UINT code = DlgCode(focus, msg);
  if (code & DLGC_WANTMESSAGE) {
    Dispatch(msg);
    return TRUE;
  }
  HWND ctl = ControlOf(dialog, focus);
  switch (msg->message) {
    case WM_KEYDOWN:
      switch (msg->wParam) {
        case VK_TAB:
          if (code & DLGC_WANTTAB) break;
          SendMessage(dialog, WM_NEXTDLGCTL, (GetKeyState(VK_SHIFT) & 0x8000) ? 1 : 0, 0);
          return TRUE;
        case VK_LEFT:
        case VK_UP:
        case VK_RIGHT:
        case VK_DOWN: {
          if (code & DLGC_WANTARROWS) break;
          bool prev = msg->wParam == VK_LEFT || msg->wParam == VK_UP;
          HWND next = GetNextDlgGroupItem(dialog, ctl, prev);
          if (next && next != ctl) {
            SendMessage(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(next), 1);
            if (DlgCode(next) & DLGC_RADIOBUTTON) SendMessage(next, BM_CLICK, 0, 0);
          }
          return TRUE;
        }
        case VK_RETURN: {
          // Asks ctl rather than the focus window, which may be a child inside the control. A
          // focused push button wins over the dialog's default button.
          UINT fc = DlgCode(ctl);
          int id;
          if (fc & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) {
            id = GetDlgCtrlID(ctl);
          } else {
            LRESULT def = SendMessage(dialog, DM_GETDEFID, 0, 0);
            id = HIWORD(def) == DC_HASDEFID ? LOWORD(def) : IDOK;
          }
          PressButton(dialog, id);
          return TRUE;
        }
        case VK_ESCAPE:
          PressButton(dialog, IDCANCEL);
          return TRUE;
        case VK_EXECUTE: {
          LRESULT def = SendMessage(dialog, DM_GETDEFID, 0, 0);
          PressButton(dialog, HIWORD(def) == DC_HASDEFID ? LOWORD(def) : IDOK);
          return TRUE;
        }
      }
      Dispatch(msg);
      return TRUE;
    case WM_CHAR:
      if (code & DLGC_WANTCHARS) break;
      // These keys act on WM_KEYDOWN, so their characters are dropped before the mnemonic search.
      if (msg->wParam == '\t' || msg->wParam == '\r' || msg->wParam == 27) return TRUE;
      if (DoMnemonic(dialog, ctl, static_cast<int>(msg->wParam))) return TRUE;
      break;
    case WM_SYSCHAR:
      // Unlike WM_CHAR, this ignores DLGC_WANTCHARS, so Alt with a letter works from a control
      // that takes typed text.
      if (DoMnemonic(dialog, ctl, static_cast<int>(msg->wParam))) return TRUE;
      break;
  }
  Dispatch(msg);
  return TRUE;
}
