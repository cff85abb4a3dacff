// Thread hooks (SetWindowsHookEx) and subclass chains (SetWindowSubclass).
#include <algorithm>
#include <atomic>

#include "platform/winkernel.h"
#include "wm.h"

namespace platform::wm {

namespace {

// One list serves all threads and is read and changed under Lock(). Its order is the call order:
// what stands after a hook is what CallNextHookEx may call next.
std::vector<Hook>& Hooks() {
  static std::vector<Hook> hooks;  // newest first
  return hooks;
}

// WH_MSGFILTER is -1 and WH_MOUSE_LL is 14, so Slot() maps the types to 0..15, which takes
// WH_MOUSE_LL + 2 counters. They are atomic so that HasHooks can read them without the lock.
std::atomic<int> g_hookCount[WH_MOUSE_LL + 2];
uintptr_t g_nextHook = 0x20004;

int Slot(int type) { return type + 1; }

// Hooks of the type that apply to the calling thread, newest first.
std::vector<Hook> Chain(int type) {
  // The result is a copy, so the caller can run a hook procedure with the lock released, and that
  // procedure may itself add or remove hooks.
  DWORD tid = GetCurrentThreadId();
  Guard g(Lock());
  std::vector<Hook> out;
  for (const Hook& h : Hooks())
    if (h.type == type && !h.dead && (h.tid == 0 || h.tid == tid)) out.push_back(h);
  return out;
}

}  // namespace

// A cheap test before the caller builds hook arguments. It counts hooks of every thread, so true
// can still lead to an empty Chain(), for which CallHooks returns 0.
bool HasHooks(int type) {
  if (type < WH_MSGFILTER || type > WH_MOUSE_LL) return false;
  return g_hookCount[Slot(type)].load(std::memory_order_relaxed) > 0;
}

// Runs just the newest hook; older ones run if that hook passes the call on through
// CallNextHookEx.
LRESULT CallHooks(int type, int code, WPARAM wParam, LPARAM lParam) {
  std::vector<Hook> chain = Chain(type);
  if (chain.empty()) return 0;
  return chain.front().proc(code, wParam, lParam);
}

}  // namespace platform::wm

using namespace platform;
using namespace platform::wm;

HHOOK WINAPI SetWindowsHookEx(int idHook, HOOKPROC proc, HINSTANCE, DWORD threadId) {
  if (!proc || idHook < WH_MSGFILTER || idHook > WH_MOUSE_LL || idHook == WH_JOURNALRECORD ||
      idHook == WH_JOURNALPLAYBACK) {
    // A type out of range gives ERROR_INVALID_FILTER_PROC; a null procedure or a journal type
    // gives ERROR_INVALID_PARAMETER.
    SetLastError(idHook < WH_MSGFILTER || idHook > WH_MOUSE_LL ? ERROR_INVALID_FILTER_PROC : ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  Guard g(Lock());
  HHOOK h = reinterpret_cast<HHOOK>(g_nextHook);
  g_nextHook += 4;
  Hooks().insert(Hooks().begin(), Hook{h, idHook, proc, threadId});
  ++g_hookCount[Slot(idHook)];
  return h;
}

BOOL WINAPI UnhookWindowsHookEx(HHOOK hook) {
  Guard g(Lock());
  auto& v = Hooks();
  for (auto it = v.begin(); it != v.end(); ++it) {
    if (it->handle == hook) {
      --g_hookCount[Slot(it->type)];
      v.erase(it);
      return TRUE;
    }
  }
  SetLastError(ERROR_INVALID_HOOK_HANDLE);
  return FALSE;
}

// Finds the caller's own entry and goes on from there to an older hook of the same type. With A
// (mouse), B (keyboard), C (mouse) in the list, A's call skips B and reaches C. If the hook was
// removed meanwhile, the chain ends with 0.
LRESULT WINAPI CallNextHookEx(HHOOK hook, int code, WPARAM wParam, LPARAM lParam) {
  HOOKPROC next = nullptr;
  {
    DWORD tid = GetCurrentThreadId();
    Guard g(Lock());
    auto& v = Hooks();
    auto it = std::find_if(v.begin(), v.end(), [&](const Hook& h) { return h.handle == hook; });
    if (it == v.end()) return 0;
    int type = it->type;
    for (++it; it != v.end(); ++it) {
      if (it->type == type && !it->dead && (it->tid == 0 || it->tid == tid)) {
        next = it->proc;
        break;
      }
    }
  }
  // Called after the lock's scope has closed, since the procedure is foreign code.
  return next ? next(code, wParam, lParam) : 0;
}

BOOL WINAPI CallMsgFilter(LPMSG msg, int code) {
  if (!msg || !HasHooks(WH_MSGFILTER)) return FALSE;
  return CallHooks(WH_MSGFILTER, code, 0, reinterpret_cast<LPARAM>(msg)) ? TRUE : FALSE;
}

// ---- Subclass chains -----------------------------------------------------------------

namespace platform::wm {

// Calls the subclass at index (0 = newest), or the window procedure past the last one.
LRESULT CallSubclassed(HWND hwnd, size_t index, UINT msg, WPARAM wParam, LPARAM lParam) {
  Subclass sc{};
  WNDPROC proc = nullptr;
  bool haveSub = false;
  {
    Guard g(Lock());
    auto w = Find(hwnd);
    if (!w) return 0;
    if (index < w->subclasses.size()) {
      // Copied, because the procedure may remove its own entry while it runs.
      sc = w->subclasses[index];
      haveSub = true;
    } else {
      proc = w->proc;
    }
  }
  if (!haveSub) return proc ? proc(hwnd, msg, wParam, lParam) : 0;
  auto q = CurrentQueue();
  {
    Guard g(Lock());
    q->subclassStack.emplace_back(hwnd, index + 1);  // the next one to call
  }
  LRESULT r = sc.proc(hwnd, msg, wParam, lParam, sc.id, sc.ref);
  {
    Guard g(Lock());
    q->subclassStack.pop_back();
  }
  return r;
}

}  // namespace platform::wm

// Procedure and id together identify a subclass. Setting the same pair again replaces the
// reference data and keeps its place in the chain.
BOOL WINAPI SetWindowSubclass(HWND hwnd, SUBCLASSPROC proc, UINT_PTR id, DWORD_PTR refData) {
  auto w = Find(hwnd);
  if (!w || !proc || w->tid != GetCurrentThreadId()) return FALSE;
  Guard g(Lock());
  for (Subclass& s : w->subclasses) {
    if (s.proc == proc && s.id == id) {
      s.ref = refData;
      return TRUE;
    }
  }
  w->subclasses.insert(w->subclasses.begin(), Subclass{proc, id, refData});
  // Calls in progress now find their next subclass one index further down.
  auto q = CurrentQueue();
  for (auto& [h, i] : q->subclassStack)
    if (h == hwnd) ++i;
  return TRUE;
}

BOOL WINAPI GetWindowSubclass(HWND hwnd, SUBCLASSPROC proc, UINT_PTR id, DWORD_PTR* refData) {
  auto w = Find(hwnd);
  if (!w) return FALSE;
  Guard g(Lock());
  for (const Subclass& s : w->subclasses) {
    if (s.proc == proc && s.id == id) {
      if (refData) *refData = s.ref;
      return TRUE;
    }
  }
  return FALSE;
}

BOOL WINAPI RemoveWindowSubclass(HWND hwnd, SUBCLASSPROC proc, UINT_PTR id) {
  auto w = Find(hwnd);
  if (!w) return FALSE;
  Guard g(Lock());
  auto& v = w->subclasses;
  for (size_t i = 0; i < v.size(); ++i) {
    if (v[i].proc == proc && v[i].id == id) {
      v.erase(v.begin() + static_cast<std::ptrdiff_t>(i));
      auto q = CurrentQueue();
      // If the subclass at 0 removes itself, its saved next index 1 becomes 0, where the following
      // subclass now stands. Removing an entry at or past the saved index leaves it as it is.
      for (auto& [h, idx] : q->subclassStack)
        if (h == hwnd && idx > i) --idx;
      return TRUE;
    }
  }
  return FALSE;
}

LRESULT WINAPI DefSubclassProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  auto q = CurrentQueue();
  size_t next = 0;
  bool found = false;
  {
    Guard g(Lock());
    // Searched from the innermost call outwards, as nested messages to other windows may lie on
    // top and the same window may appear more than once.
    for (auto it = q->subclassStack.rbegin(); it != q->subclassStack.rend(); ++it) {
      if (it->first == hwnd) {
        next = it->second;
        found = true;
        break;
      }
    }
  }
  // Outside a subclass call there is no position to continue from, so the message goes straight to
  // the window procedure.
  if (!found) return CallWindowProc(reinterpret_cast<WNDPROC>(GetWindowLongPtr(hwnd, GWLP_WNDPROC)), hwnd, msg,
                                    wParam, lParam);
  return CallSubclassed(hwnd, next, msg, wParam, lParam);
}
