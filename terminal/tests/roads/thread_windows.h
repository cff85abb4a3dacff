#pragma once
// The windows of a class on the calling thread: its top-level windows (the floating screens'
// frames among them) and all their children.
#include <set>
#include <vector>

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

// The thread's visible top-level windows.
inline std::vector<HWND> VisibleThreadWindows() {
  struct Walk {
    static BOOL CALLBACK Visit(HWND hwnd, LPARAM lParam) {
      if (::IsWindowVisible(hwnd)) reinterpret_cast<std::vector<HWND>*>(lParam)->push_back(hwnd);
      return TRUE;
    }
  };
  std::vector<HWND> found;
  ::EnumThreadWindows(::GetCurrentThreadId(), Walk::Visit, reinterpret_cast<LPARAM>(&found));
  return found;
}
