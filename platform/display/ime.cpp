// Input contexts: per-thread defaults, associations with windows, open and conversion
// state, composition and candidate forms, and the input method's target for the focus
// window (read by the on-screen back end).
#include <mutex>
#include <unordered_map>

#include "platform/detail/win.h"
#include "platform/winimm.h"
#include "platform/winkernel.h"

namespace platform {

namespace {

// Keeps a table of input contexts behind one mutex and answers the Imm calls from it. A window
// resolves to its associated context, or without an association to the default context of its
// thread, made on first need. The Imm setters change a context under the lock, and the open and
// conversion setters notify the focus window after releasing it. CurrentInputMethod reads the same
// state, plus the caret left by SetInputMethodCaret, to work out whether the focus window may
// compose and where on the screen.
struct Context {
  bool open = true;
  DWORD conversion = IME_CMODE_NATIVE;
  DWORD sentence = IME_SMODE_NONE;
  COMPOSITIONFORM composition{CFS_DEFAULT, {0, 0}, {0, 0, 0, 0}};
  CANDIDATEFORM candidates[4]{};
  DWORD thread = 0;  // a thread's default context; 0 for created ones
};

struct Contexts {
  std::mutex lock;
  std::unordered_map<uintptr_t, Context> table;
  std::unordered_map<DWORD, uintptr_t> defaults;  // thread -> its default context
  // An entry holding 0 differs from a missing one: 0 leaves the window without a context, while a
  // missing entry falls back to the thread's default.
  std::unordered_map<HWND, uintptr_t> associated;  // 0: none
  uintptr_t next = 0x00050001;
  HWND caretWindow = nullptr;
  RECT caret{};
};

Contexts& TheContexts() {
  // Never deleted, so calls made while the process is ending still find a live lock and table.
  static Contexts* c = new Contexts;
  return *c;
}

uintptr_t NewContext(Contexts& c, DWORD thread) {
  // Handles run 0x00050001, 0x00050003 and so on, so they don't start at 0, which stands for no
  // context, and a destroyed context's handle is not handed out again.
  uintptr_t h = c.next;
  c.next += 2;
  Context ctx;
  ctx.thread = thread;
  for (DWORD i = 0; i < 4; ++i) ctx.candidates[i].dwIndex = i;
  c.table.emplace(h, ctx);
  return h;
}

uintptr_t DefaultOf(Contexts& c, DWORD thread) {
  auto it = c.defaults.find(thread);
  if (it != c.defaults.end()) return it->second;
  uintptr_t h = NewContext(c, thread);
  c.defaults.emplace(thread, h);
  return h;
}

// The context of a window (0: none); the lock is held.
uintptr_t ContextOf(Contexts& c, HWND hwnd) {
  auto it = c.associated.find(hwnd);
  // An association whose context was destroyed reads as none; it does not fall back to the
  // thread's default.
  if (it != c.associated.end()) return c.table.count(it->second) ? it->second : 0;
  return DefaultOf(c, GetWindowThreadProcessId(hwnd, nullptr));
}

// The lock must be held for as long as the returned pointer is used, since ImmDestroyContext may
// erase the entry once it is free. An unknown or null handle sets the last error and gives null.
Context* Get(Contexts& c, HIMC himc) {
  auto it = c.table.find(reinterpret_cast<uintptr_t>(himc));
  if (it == c.table.end()) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  return &it->second;
}

HIMC AsHandle(uintptr_t h) { return reinterpret_cast<HIMC>(h); }

// Call this with the lock released: ImmGetContext takes the same non-recursive mutex, and the
// window procedure reached by SendMessage may call Imm functions itself.
void Notify(HIMC himc, WPARAM what) {
  // The windows of the context hear of the change as on Windows (WM_IME_NOTIFY).
  HWND focus = GetFocus();
  if (focus && ImmGetContext(focus) == himc) SendMessage(focus, WM_IME_NOTIFY, what, 0);
}

RECT ToScreen(HWND hwnd, RECT r) {
  POINT a{r.left, r.top}, b{r.right, r.bottom};
  ClientToScreen(hwnd, &a);
  ClientToScreen(hwnd, &b);
  return RECT{a.x, a.y, b.x, b.y};
}

}  // namespace

InputMethodState CurrentInputMethod() {
  InputMethodState s;
  HWND focus = GetFocus();
  if (!focus || !IsWindow(focus)) return s;
  Contexts& c = TheContexts();
  bool haveArea = false;
  {
    std::lock_guard<std::mutex> g(c.lock);
    // This may create the default context of the focus window's thread, so even a read needs the
    // lock.
    uintptr_t h = ContextOf(c, focus);
    if (h) {
      const Context& ctx = c.table[h];
      // An open context still counts as disabled while its conversion mode lacks the native bit.
      s.enabled = ctx.open && (ctx.conversion & IME_CMODE_NATIVE);
      const CANDIDATEFORM& cand = ctx.candidates[0];
      // The first candidate form wins over the composition form, and a rectangle wins over a
      // point. All of these are in client coordinates until the ToScreen call at the end.
      if (cand.dwStyle == CFS_EXCLUDE) {
        s.area = cand.rcArea;
        haveArea = true;
      } else if (cand.dwStyle == CFS_CANDIDATEPOS) {
        s.area = RECT{cand.ptCurrentPos.x, cand.ptCurrentPos.y, cand.ptCurrentPos.x + 1, cand.ptCurrentPos.y + 1};
        haveArea = true;
      } else if (ctx.composition.dwStyle & CFS_RECT) {
        s.area = ctx.composition.rcArea;
        haveArea = true;
      } else if (ctx.composition.dwStyle & (CFS_POINT | CFS_FORCE_POSITION)) {
        POINT p = ctx.composition.ptCurrentPos;
        // A bare point becomes a thin strip 16 high: (10, 20) gives {10, 20, 11, 36}.
        s.area = RECT{p.x, p.y, p.x + 1, p.y + 16};
        haveArea = true;
      }
    }
    // The reported caret counts only when no form gave a place, and only for the window it was
    // reported for, so a caret left from another window is not used.
    if (!haveArea && c.caretWindow == focus && !IsRectEmpty(&c.caret)) {
      s.area = c.caret;
      haveArea = true;
    }
  }
  if (!haveArea) {
    RECT client;
    GetClientRect(focus, &client);
    // Last resort is the bottom left pixel of the client area: with a client height of 600, {0,
    // 599, 1, 600}.
    s.area = RECT{0, client.bottom - 1, 1, client.bottom};
  }
  s.area = ToScreen(focus, s.area);
  return s;
}

void SetInputMethodCaret(HWND hwnd, const RECT& caret) {
  Contexts& c = TheContexts();
  std::lock_guard<std::mutex> g(c.lock);
  // An empty rectangle withdraws the caret by clearing its window.
  c.caretWindow = IsRectEmpty(&caret) ? nullptr : hwnd;
  c.caret = caret;
}

}  // namespace platform

using namespace platform;

HIMC WINAPI ImmGetContext(HWND hwnd) {
  if (!IsWindow(hwnd)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  Contexts& c = TheContexts();
  std::lock_guard<std::mutex> g(c.lock);
  return AsHandle(ContextOf(c, hwnd));
}

// Contexts are not counted per ImmGetContext, so there is nothing to give back; only null is
// refused.
BOOL WINAPI ImmReleaseContext(HWND, HIMC himc) { return himc ? TRUE : FALSE; }

HIMC WINAPI ImmCreateContext() {
  Contexts& c = TheContexts();
  std::lock_guard<std::mutex> g(c.lock);
  return AsHandle(NewContext(c, 0));
}

BOOL WINAPI ImmDestroyContext(HIMC himc) {
  Contexts& c = TheContexts();
  std::lock_guard<std::mutex> g(c.lock);
  Context* ctx = Get(c, himc);
  if (!ctx || ctx->thread) return FALSE;  // a thread's default context stays
  c.table.erase(reinterpret_cast<uintptr_t>(himc));
  return TRUE;
}

HIMC WINAPI ImmAssociateContext(HWND hwnd, HIMC himc) {
  if (!IsWindow(hwnd)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  Contexts& c = TheContexts();
  std::lock_guard<std::mutex> g(c.lock);
  // Null is let through, as it takes the window's context away; an unknown handle fails before
  // anything changes.
  if (himc && !Get(c, himc)) return nullptr;
  // Read before the entry is overwritten. For a window with no association yet this is its
  // thread's default context, which the caller can pass back later to restore it.
  uintptr_t old = ContextOf(c, hwnd);
  // Forget the windows that are gone.
  for (auto it = c.associated.begin(); it != c.associated.end();) {
    if (!IsWindow(it->first)) it = c.associated.erase(it);
    else ++it;
  }
  c.associated[hwnd] = reinterpret_cast<uintptr_t>(himc);
  return AsHandle(old);
}

BOOL WINAPI ImmGetOpenStatus(HIMC himc) {
  Contexts& c = TheContexts();
  std::lock_guard<std::mutex> g(c.lock);
  Context* ctx = Get(c, himc);
  return ctx && ctx->open ? TRUE : FALSE;
}

BOOL WINAPI ImmSetOpenStatus(HIMC himc, BOOL open) {
  bool changed;
  {
    Contexts& c = TheContexts();
    std::lock_guard<std::mutex> g(c.lock);
    Context* ctx = Get(c, himc);
    if (!ctx) return FALSE;
    // Both sides are compared as bool, so setting 2 on an open context is no change and sends no
    // notification.
    changed = ctx->open != (open != FALSE);
    ctx->open = open != FALSE;
  }
  // The inner block has released the lock by here, which Notify needs.
  if (changed) Notify(himc, IMN_SETOPENSTATUS);
  return TRUE;
}

BOOL WINAPI ImmGetConversionStatus(HIMC himc, LPDWORD conversion, LPDWORD sentence) {
  Contexts& c = TheContexts();
  std::lock_guard<std::mutex> g(c.lock);
  Context* ctx = Get(c, himc);
  if (!ctx) return FALSE;
  // Either output may be null when the caller wants just the other value.
  if (conversion) *conversion = ctx->conversion;
  if (sentence) *sentence = ctx->sentence;
  return TRUE;
}

BOOL WINAPI ImmSetConversionStatus(HIMC himc, DWORD conversion, DWORD sentence) {
  bool changed;
  {
    Contexts& c = TheContexts();
    std::lock_guard<std::mutex> g(c.lock);
    Context* ctx = Get(c, himc);
    if (!ctx) return FALSE;
    changed = ctx->conversion != conversion || ctx->sentence != sentence;
    ctx->conversion = conversion;
    ctx->sentence = sentence;
  }
  if (changed) Notify(himc, IMN_SETCONVERSIONMODE);
  return TRUE;
}

BOOL WINAPI ImmGetCompositionWindow(HIMC himc, LPCOMPOSITIONFORM form) {
  if (!form) return FALSE;
  Contexts& c = TheContexts();
  std::lock_guard<std::mutex> g(c.lock);
  Context* ctx = Get(c, himc);
  if (!ctx) return FALSE;
  *form = ctx->composition;
  return TRUE;
}

BOOL WINAPI ImmSetCompositionWindow(HIMC himc, LPCOMPOSITIONFORM form) {
  if (!form) return FALSE;
  Contexts& c = TheContexts();
  std::lock_guard<std::mutex> g(c.lock);
  Context* ctx = Get(c, himc);
  if (!ctx) return FALSE;
  ctx->composition = *form;
  return TRUE;
}

BOOL WINAPI ImmGetCandidateWindow(HIMC himc, DWORD index, LPCANDIDATEFORM form) {
  if (!form || index > 3) return FALSE;
  Contexts& c = TheContexts();
  std::lock_guard<std::mutex> g(c.lock);
  Context* ctx = Get(c, himc);
  // A slot nobody has set still has the CFS_DEFAULT style from its zero initialisation and reports
  // failure, leaving the caller's form untouched.
  if (!ctx || ctx->candidates[index].dwStyle == CFS_DEFAULT) return FALSE;
  *form = ctx->candidates[index];
  return TRUE;
}

BOOL WINAPI ImmSetCandidateWindow(HIMC himc, LPCANDIDATEFORM form) {
  if (!form || form->dwIndex > 3) return FALSE;
  Contexts& c = TheContexts();
  std::lock_guard<std::mutex> g(c.lock);
  Context* ctx = Get(c, himc);
  if (!ctx) return FALSE;
  // The form itself names its slot, 0 to 3, hence the range check above. Only slot 0 steers
  // CurrentInputMethod.
  ctx->candidates[form->dwIndex] = *form;
  return TRUE;
}

LONG WINAPI ImmGetCompositionString(HIMC himc, DWORD, LPVOID, DWORD) {
  Contexts& c = TheContexts();
  std::lock_guard<std::mutex> g(c.lock);
  // A valid context reports length 0 whichever string is asked for, as no composition text is kept
  // here.
  return Get(c, himc) ? 0 : -1;  // IMM_ERROR_GENERAL for a bad context
}

BOOL WINAPI ImmNotifyIME(HIMC himc, DWORD, DWORD, DWORD) {
  Contexts& c = TheContexts();
  std::lock_guard<std::mutex> g(c.lock);
  // The requested action is ignored; the result tells only whether the context exists.
  return Get(c, himc) ? TRUE : FALSE;
}

DWORD WINAPI ImmGetProperty(HKL hkl, DWORD index) {
  if (!ImmIsIME(hkl)) return 0;
  switch (index) {
    case IGP_PROPERTY: return IME_PROP_AT_CARET | IME_PROP_UNICODE;
    case IGP_CONVERSION: return IME_CMODE_NATIVE | IME_CMODE_FULLSHAPE;
    case IGP_GETIMEVERSION: return 0x00040000;
    default: return 0;
  }
}

// The one layout that GetKeyboardLayout reports is the one accepted as an input method, so
// ImmGetProperty gives 0 for other layouts.
BOOL WINAPI ImmIsIME(HKL hkl) { return hkl == GetKeyboardLayout(0) ? TRUE : FALSE; }

HWND WINAPI ImmGetDefaultIMEWnd(HWND) { return nullptr; }

// The thread argument is ignored: every thread gets the same fixed layout.
HKL WINAPI GetKeyboardLayout(DWORD) { return reinterpret_cast<HKL>(static_cast<uintptr_t>(0xE00E0804u)); }
