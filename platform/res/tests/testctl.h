/*
 * Supplies the minimal controls, message log, resource library and message loops that the resource
 * tests share. The edit and button procedures append chosen messages to one process-wide list
 * under a mutex; a test takes the whole list and counts entries in its own copy. Each control
 * answers WM_GETDLGCODE, from which the dialog manager learns how to treat it. The classes must be
 * registered before a dialog that names them is created.
 */
#pragma once
// Small control classes for the dialog tests ("TestEdit", "TestButton", "TestStatic"),
// the test bundle, and a dialog message loop.
#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

#include "platform/testing/display.h"
#include "platform/winkernel.h"
#include "platform/winmodule.h"
#include "platform/winres.h"

namespace restest {

struct Seen {
  HWND hwnd;
  UINT msg;
  WPARAM wParam;
  LPARAM lParam;
};

inline std::mutex& SeenLock() {
  static std::mutex m;
  return m;
}
// Callers must hold SeenLock while they use the returned reference.
inline std::vector<Seen>& SeenList() {
  static std::vector<Seen> v;
  return v;
}
inline void Record(HWND h, UINT m, WPARAM w, LPARAM l) {
  std::lock_guard<std::mutex> g(SeenLock());
  SeenList().push_back({h, m, w, l});
}
inline std::vector<Seen> TakeSeen() {
  std::lock_guard<std::mutex> g(SeenLock());
  std::vector<Seen> out;
  // The swap empties the shared list, so a second call returns only what was recorded since;
  // calling it before an action discards older entries.
  out.swap(SeenList());
  return out;
}
inline int Count(const std::vector<Seen>& v, UINT msg, HWND h = nullptr) {
  int n = 0;
  for (const Seen& s : v)
    if (s.msg == msg && (!h || s.hwnd == h)) ++n;
  return n;
}

inline LRESULT CALLBACK EditProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == WM_SETFONT || m == EM_SETSEL) Record(h, m, w, l);
  if (m == WM_GETDLGCODE) return DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
  return DefWindowProc(h, m, w, l);
}

inline LRESULT CALLBACK StaticProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == WM_GETDLGCODE) return DLGC_STATIC;
  return DefWindowProc(h, m, w, l);
}

inline LRESULT CALLBACK ButtonProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  // Read afresh for each message, because BM_SETSTYLE can change the type at run time.
  LONG style = GetWindowLong(h, GWL_STYLE);
  LONG type = style & BS_TYPEMASK;
  switch (m) {
    case WM_SETFONT:
      Record(h, m, w, l);
      return 0;
    case WM_GETDLGCODE:
      if (type == BS_DEFPUSHBUTTON) return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
      if (type == BS_PUSHBUTTON) return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
      if (type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON) return DLGC_BUTTON | DLGC_RADIOBUTTON;
      return DLGC_BUTTON;
    case BM_SETSTYLE:
      // Replaces only the type bits and keeps the rest of the style, such as WS_VISIBLE.
      SetWindowLong(h, GWL_STYLE, (style & ~BS_TYPEMASK) | static_cast<LONG>(w & BS_TYPEMASK));
      return 0;
    case BM_GETCHECK:
      return GetWindowLongPtr(h, GWLP_USERDATA);
    case BM_SETCHECK:
      SetWindowLongPtr(h, GWLP_USERDATA, static_cast<LONG_PTR>(w));
      return 0;
    case BM_CLICK:
      if (type == BS_AUTOCHECKBOX) SetWindowLongPtr(h, GWLP_USERDATA, !GetWindowLongPtr(h, GWLP_USERDATA));
      if (type == BS_AUTORADIOBUTTON) {
        // Auto radio buttons clear the others of their group.
        HWND parent = GetParent(h);
        // The group walk wraps around, so coming back to h ends it; null ends it too.
        for (HWND c = GetNextDlgGroupItem(parent, h, FALSE); c && c != h; c = GetNextDlgGroupItem(parent, c, FALSE))
          SendMessage(c, BM_SETCHECK, BST_UNCHECKED, 0);
        SetWindowLongPtr(h, GWLP_USERDATA, BST_CHECKED);
      }
      // Sent after the check state is updated, so a parent that asks BM_GETCHECK in its handler
      // sees the new value.
      SendMessage(GetParent(h), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(h), BN_CLICKED), reinterpret_cast<LPARAM>(h));
      return 0;
  }
  return DefWindowProc(h, m, w, l);
}

inline void RegisterTestClasses() {
  static std::once_flag once;
  std::call_once(once, [] {
    WNDCLASS wc{};
    wc.lpfnWndProc = &EditProc;
    wc.lpszClassName = "TestEdit";
    RegisterClass(&wc);
    wc.lpfnWndProc = &StaticProc;
    wc.lpszClassName = "TestStatic";
    RegisterClass(&wc);
    wc.lpfnWndProc = &ButtonProc;
    wc.lpszClassName = "TestButton";
    RegisterClass(&wc);
  });
}

// The test bundle, built beside the programs.
inline HMODULE Bundle() {
  static HMODULE h = LoadLibrary("restest.dll");
  return h;
}

// Runs the thread's messages until none is waiting.
inline void Pump() {
  MSG msg;
  // The guard stops the loop after 10000 messages, in case handlers keep posting new ones.
  for (int guard = 0; guard < 10000 && PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE); ++guard) {
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
}

// Runs a dialog's messages until none is waiting.
inline void PumpDialog(HWND dlg) {
  MSG msg;
  for (int guard = 0; guard < 10000 && PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE); ++guard) {
    // IsDialogMessage has already translated and dispatched what it accepts; dispatching it again
    // would deliver it twice.
    if (!IsDialogMessage(dlg, &msg)) {
      TranslateMessage(&msg);
      DispatchMessage(&msg);
    }
  }
}

}  // namespace restest
