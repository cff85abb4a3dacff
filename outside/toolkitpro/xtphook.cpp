// The hook manager: one window procedure placed before the window's own, which offers
// each message to the window's hooks, newest first.
#include "toolkitpro/xtphook.h"

#include <algorithm>
#include <map>
#include <vector>

namespace {

struct HookedWindow {
  WNDPROC oldProc = nullptr;
  std::vector<CXTPHookManagerHookAble*> hooks;  // newest first
};

// The message being handled on this thread, for Default().
struct CurrentMessage {
  HWND hwnd;
  UINT msg;
  WPARAM wParam;
  LPARAM lParam;
  size_t next;  // the hook after the one that is handling it
};

std::map<HWND, HookedWindow>& Windows() {
  static auto* windows = new std::map<HWND, HookedWindow>;  // lives as long as the process
  return *windows;
}

thread_local std::vector<CurrentMessage> t_current;

LRESULT Dispatch(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, size_t from) {
  auto it = Windows().find(hwnd);
  if (it == Windows().end()) return ::DefWindowProc(hwnd, msg, wParam, lParam);
  std::vector<CXTPHookManagerHookAble*> hooks = it->second.hooks;
  WNDPROC old = it->second.oldProc;
  for (size_t i = from; i < hooks.size(); ++i) {
    // A hook removed by an earlier one no longer sees the message.
    auto again = Windows().find(hwnd);
    if (again == Windows().end() ||
        std::find(again->second.hooks.begin(), again->second.hooks.end(), hooks[i]) == again->second.hooks.end())
      continue;
    LRESULT result = 0;
    t_current.push_back({hwnd, msg, wParam, lParam, i + 1});
    int done = hooks[i]->OnHookMessage(hwnd, msg, wParam, lParam, result);
    t_current.pop_back();
    if (done) return result;
  }
  return ::CallWindowProc(old, hwnd, msg, wParam, lParam);
}

}  // namespace

LRESULT CALLBACK XTPHookProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  auto it = Windows().find(hwnd);
  if (it == Windows().end()) return ::DefWindowProc(hwnd, msg, wParam, lParam);
  if (msg == WM_NCDESTROY) {
    // The hooks see the last message, then the window's own procedure comes back.
    WNDPROC old = it->second.oldProc;
    std::vector<CXTPHookManagerHookAble*> hooks = it->second.hooks;
    for (auto* hook : hooks) {
      LRESULT ignored = 0;
      WPARAM w = wParam;
      LPARAM l = lParam;
      hook->OnHookMessage(hwnd, msg, w, l, ignored);
    }
    Windows().erase(hwnd);
    ::SetWindowLongPtr(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(old));
    return ::CallWindowProc(old, hwnd, msg, wParam, lParam);
  }
  return Dispatch(hwnd, msg, wParam, lParam, 0);
}

CXTPHookManagerHookAble::~CXTPHookManagerHookAble() { CXTPHookManager::Instance().RemoveAll(this); }

CXTPHookManager::CXTPHookManager() = default;

CXTPHookManager& CXTPHookManager::Instance() {
  static CXTPHookManager* manager = new CXTPHookManager;  // lives as long as the process
  return *manager;
}

CXTPHookManager* XTPHookManager() { return &CXTPHookManager::Instance(); }

void CXTPHookManager::SetHook(HWND hWnd, CXTPHookManagerHookAble* pHook) {
  if (!::IsWindow(hWnd) || !pHook) return;
  auto& windows = Windows();
  auto it = windows.find(hWnd);
  if (it == windows.end()) {
    HookedWindow w;
    w.oldProc = reinterpret_cast<WNDPROC>(::GetWindowLongPtr(hWnd, GWLP_WNDPROC));
    it = windows.emplace(hWnd, w).first;
    ::SetWindowLongPtr(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(XTPHookProc));
  }
  auto& hooks = it->second.hooks;
  if (std::find(hooks.begin(), hooks.end(), pHook) == hooks.end()) hooks.insert(hooks.begin(), pHook);
}

void CXTPHookManager::RemoveHook(HWND hWnd, CXTPHookManagerHookAble* pHook) {
  auto& windows = Windows();
  auto it = windows.find(hWnd);
  if (it == windows.end()) return;
  auto& hooks = it->second.hooks;
  hooks.erase(std::remove(hooks.begin(), hooks.end(), pHook), hooks.end());
  if (!hooks.empty()) return;
  // The last hook gone: the window gets its procedure back, when nobody placed another
  // procedure after ours.
  if (::IsWindow(hWnd) && reinterpret_cast<WNDPROC>(::GetWindowLongPtr(hWnd, GWLP_WNDPROC)) == XTPHookProc) {
    ::SetWindowLongPtr(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(it->second.oldProc));
    windows.erase(it);
  }
}

void CXTPHookManager::RemoveAll(CXTPHookManagerHookAble* pHook) {
  std::vector<HWND> hwnds;
  for (auto& [hwnd, w] : Windows())
    if (std::find(w.hooks.begin(), w.hooks.end(), pHook) != w.hooks.end()) hwnds.push_back(hwnd);
  for (HWND h : hwnds) RemoveHook(h, pHook);
}

int CXTPHookManager::GetHookCount(HWND hWnd) const {
  auto it = Windows().find(hWnd);
  return it == Windows().end() ? 0 : static_cast<int>(it->second.hooks.size());
}

LRESULT CXTPHookManager::Default() {
  if (t_current.empty()) return 0;
  CurrentMessage cur = t_current.back();
  return Dispatch(cur.hwnd, cur.msg, cur.wParam, cur.lParam, cur.next);
}

LRESULT CXTPHookManager::Default(WPARAM wParam, LPARAM lParam) {
  if (t_current.empty()) return 0;
  CurrentMessage cur = t_current.back();
  return Dispatch(cur.hwnd, cur.msg, wParam, lParam, cur.next);
}
