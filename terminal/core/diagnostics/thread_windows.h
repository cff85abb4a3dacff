#pragma once
// The windows of a class on the calling thread: its top-level windows (the floating screens'
// frames among them) and all their children.
#include <set>

#include "platform/afxwin.h"

template <typename T>
std::set<T*> FindThreadWindows() {
  std::set<T*> found;
  struct Walk {
    static BOOL CALLBACK Visit(HWND hwnd, LPARAM lParam) {
      if (auto* p = dynamic_cast<T*>(CWnd::FromHandlePermanent(hwnd))) reinterpret_cast<std::set<T*>*>(lParam)->insert(p);
      return TRUE;
    }
    static BOOL CALLBACK Top(HWND hwnd, LPARAM lParam) {
      Visit(hwnd, lParam);
      ::EnumChildWindows(hwnd, Visit, lParam);
      return TRUE;
    }
  };
  ::EnumThreadWindows(::GetCurrentThreadId(), Walk::Top, reinterpret_cast<LPARAM>(&found));
  return found;
}
