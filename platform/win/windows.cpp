// The window table, creation and destruction, long values, relations, enumeration,
// FindWindow, properties and window text.
#include <atomic>
#include <unistd.h>
#include <algorithm>
#include <cstring>

#include "platform/detail/text.h"
#include "platform/winkernel.h"
#include "wm.h"

namespace platform::wm {

namespace {

// Handles of this process lie in its slot's range (remote.cpp): base + [first, last).
constexpr uint32_t kFirstHandle = 0x00010010;
// Exclusive: AllocHandle wraps to kFirstHandle on reaching this value.
constexpr uint32_t kLastHandle = 0x007FFFF0;

// The process's window table, keyed by the low 32 bits of the handle. The map and next are used
// under Lock().
struct Table {
  std::unordered_map<uint32_t, std::shared_ptr<Window>> windows;
  uint32_t base = ProcessHandleBase();
  // Each process starts at its own place in the range, so that a handle kept from a
  // process that has ended rarely names a window of the next one in its slot.
  uint32_t next = kFirstHandle + ((static_cast<uint32_t>(getpid()) * 2654435761u) % (kLastHandle - kFirstHandle) & ~1u);
  HWND desktop = nullptr;
  HWND messageRoot = nullptr;
};

// Never destroyed: a thread ending after static destruction still tears down its windows here.
Table& TheTable() {
  static auto* table = new Table;
  return *table;
}

// Drops the upper half of a 64-bit handle, which is why Find turns away larger values before it
// looks up the key.
uint32_t Key(HWND h) { return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(h)); }

// WM_CLOSE is swallowed here, as the default answer to it is to destroy the window.
LRESULT CALLBACK DesktopProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_NCHITTEST) return HTCLIENT;
  if (msg == WM_CLOSE) return 0;
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

// Builds a window without registering its class or giving it a thread or queue, so code reaching
// such a window must allow for a null queue. kSystem is what makes DestroyWindow, SetParent and
// SetWindowLongPtr refuse it.
std::shared_ptr<Window> MakeSystemWindow(const char* className, uint32_t flags) {
  auto cls = std::make_shared<WindowClass>();
  cls->name = className;
  cls->proc = DesktopProc;
  cls->system = true;
  auto w = std::make_shared<Window>();
  w->cls = cls;
  w->proc = DesktopProc;
  w->style = WS_POPUP | WS_CLIPCHILDREN | ((flags & kMessageOnly) ? 0 : WS_VISIBLE);
  w->flags = flags | kSystem;
  return w;
}

// Takes the window out of its parent's list but leaves w.parent as it is. It changes the list
// without locking around the change, so the caller must hold Lock().
void Unlink(Window& w) {
  auto p = Find(w.parent);
  if (!p) return;
  auto& c = p->children;
  c.erase(std::remove(c.begin(), c.end(), w.hwnd), c.end());
}

// Sends WM_PARENTNOTIFY up the chain of parents as Windows does.
void ParentNotify(HWND hwnd, UINT event) {
  // Both the current window and the original one are looked up afresh in each round, because a
  // parent's handler may have destroyed either. The climb ends at the first window that lacks
  // WS_CHILD or has WS_EX_NOPARENTNOTIFY; lParam names the original window throughout.
  HWND cur = hwnd;
  for (;;) {
    auto w = Find(cur);
    if (!w || !(w->style & WS_CHILD) || (w->exStyle & WS_EX_NOPARENTNOTIFY)) return;
    HWND parent = w->parent;
    auto self = Find(hwnd);
    UINT_PTR id = self ? self->id : 0;
    SendMessage(parent, WM_PARENTNOTIFY, MAKEWPARAM(event, id), reinterpret_cast<LPARAM>(hwnd));
    cur = parent;
  }
}

// Sends WM_DESTROY from the top down. The child list is copied after the parent has handled its
// message, so children it destroyed or added there are accounted for, and no lock is held while a
// handler runs.
void SendDestroy(HWND hwnd) {
  SendMessage(hwnd, WM_DESTROY, 0, 0);
  std::vector<HWND> kids;
  if (auto w = Find(hwnd)) {
    Guard g(Lock());
    kids = w->children;
  }
  for (HWND k : kids) {
    if (auto c = Find(k)) {
      {
        Guard g(Lock());
        // With the flag set, a DestroyWindow call for this child from a handler returns TRUE at
        // once instead of starting a second pass.
        c->flags |= kDestroying;
      }
      SendDestroy(k);
    }
  }
}

// Sends WM_NCDESTROY from the bottom up and then removes each window. For a parent A with a child
// B the order is WM_DESTROY to A, WM_DESTROY to B, WM_NCDESTROY to B, WM_NCDESTROY to A. The child
// list is copied because each nested call unlinks its window from the original.
void FinalDestroy(HWND hwnd) {
  std::vector<HWND> kids;
  if (auto w = Find(hwnd)) {
    Guard g(Lock());
    kids = w->children;
  }
  for (HWND k : kids) FinalDestroy(k);
  auto w = Find(hwnd);
  if (!w) return;
  // Must come before kDestroyed is set: from then on Find returns null for the handle, and the
  // handler could no longer use its own window.
  SendMessage(hwnd, WM_NCDESTROY, 0, 0);
  std::shared_ptr<Queue> q;
  {
    // Flag, unlinking, owner links, queue and table entry change under one hold of the lock, so
    // another thread finds the window either whole or not at all. Code that still holds the
    // shared_ptr can tell from kDestroyed that the window has gone.
    Guard g(Lock());
    w->flags |= kDestroyed;
    Unlink(*w);
    for (auto& other : AllWindows()) {
      if (other->owner == hwnd) other->owner = nullptr;
    }
    if (w->cls) --w->cls->windows;
    q = w->queue;
    if (q) {
      PurgeWindowMessages(*q, hwnd);
      KillWindowTimers(*q, hwnd);
    }
    FreeHandle(hwnd);
  }
  OnWindowGone(hwnd);
  ReleaseSendersOf(hwnd);
}

}  // namespace

// Recursive because code that holds it goes on to call Find, AllWindows and others that lock
// again. Code in this file releases it before sending messages or calling hooks and enumeration
// callbacks.
std::recursive_mutex& Lock() {
  static std::recursive_mutex& lock = *new std::recursive_mutex;  // outlives the exit, as the display does
  return lock;
}

// Gives null for a null handle, one above 32 bits, an unknown one and a destroyed window. The
// shared_ptr keeps the object alive even after its handle is freed, so holding one does not prove
// that the window still exists. That is why callers repeat Find after sending a message.
std::shared_ptr<Window> Find(HWND hwnd) {
  if (!hwnd) return nullptr;
  uintptr_t v = reinterpret_cast<uintptr_t>(hwnd);
  if (v > 0xFFFFFFFFu) return nullptr;
  Guard g(Lock());
  Table& t = TheTable();
  auto it = t.windows.find(Key(hwnd));
  if (it == t.windows.end() || (it->second->flags & kDestroyed)) return nullptr;
  return it->second;
}

// Searches from where the last allocation stopped, so a freed value is not reused until the
// counter has gone round the range. Stepping by 2 keeps handles even, and the loop needs at least
// one free value to end.
HWND AllocHandle(std::shared_ptr<Window> w) {
  Guard g(Lock());
  Table& t = TheTable();
  while (t.windows.count(t.base | t.next)) {
    t.next += 2;
    if (t.next >= kLastHandle) t.next = kFirstHandle;
  }
  uint32_t v = t.base | t.next;
  t.next += 2;
  if (t.next >= kLastHandle) t.next = kFirstHandle;
  HWND h = reinterpret_cast<HWND>(static_cast<uintptr_t>(v));
  // Must precede the move below, which leaves w empty.
  w->hwnd = h;
  t.windows[v] = std::move(w);
  return h;
}

void FreeHandle(HWND hwnd) {
  Guard g(Lock());
  TheTable().windows.erase(Key(hwnd));
}

// A snapshot in the order of the hash map, not in Z order. The entries keep their windows alive
// while the caller walks the list.
std::vector<std::shared_ptr<Window>> AllWindows() {
  Guard g(Lock());
  std::vector<std::shared_ptr<Window>> out;
  out.reserve(TheTable().windows.size());
  for (auto& [k, w] : TheTable().windows)
    if (!(w->flags & kDestroyed)) out.push_back(w);
  return out;
}

// Creates the desktop and the root of message-only windows on first use. The lock is held to the
// end, so other threads cannot see one without the other.
void EnsureSystemWindows() {
  Guard g(Lock());
  Table& t = TheTable();
  if (t.desktop) return;
  auto d = MakeSystemWindow("#32769", 0);
  // Stored before the monitor calls, so a nested call on this thread would return at the test
  // above and not make a second desktop.
  t.desktop = AllocHandle(d);
  HMONITOR primary = MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY);
  MONITORINFO mi{sizeof(mi)};
  GetMonitorInfo(primary, &mi);
  d->rect = mi.rcMonitor;
  d->client = RECT{0, 0, mi.rcMonitor.right - mi.rcMonitor.left, mi.rcMonitor.bottom - mi.rcMonitor.top};
  auto m = MakeSystemWindow("Message", kMessageOnly);
  t.messageRoot = AllocHandle(m);
}

HWND Desktop() {
  EnsureSystemWindows();
  return TheTable().desktop;
}

HWND MessageRoot() {
  EnsureSystemWindows();
  return TheTable().messageRoot;
}

std::shared_ptr<Window> DesktopWindowObject() { return Find(Desktop()); }

// Compares with the table's desktop directly. Message-only windows hang under the other root, so
// they do not count as top-level.
bool IsTopLevel(const Window& w) { return w.parent == TheTable().desktop; }

}  // namespace platform::wm

using namespace platform;
using namespace platform::wm;

HWND WINAPI GetDesktopWindow() { return Desktop(); }

// Links the window into table and parent first, then lets application code see it: CBT hook, size
// limits, WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE, WM_SIZE, WM_MOVE, WM_PARENTNOTIFY and finally
// ShowWindow. A handler may destroy the window at any of these messages, hence the repeated
// Find(hwnd) between the steps. Keep the order; handlers rely on it.
HWND WINAPI CreateWindowEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y,
                           int width, int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param) {
  EnsureSystemWindows();
  auto cls = FindClass(className, instance);
  if (!cls) {
    SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
    return nullptr;
  }
  std::shared_ptr<Queue> queue = CurrentQueue();
  HWND owner = nullptr;
  bool messageOnly = parent == HWND_MESSAGE;
  if (messageOnly) {
    parent = MessageRoot();
  } else if (style & WS_CHILD) {
    if (!Find(parent)) {
      SetLastError(parent ? ERROR_INVALID_WINDOW_HANDLE : ERROR_TLW_WITH_WSCHILD);
      return nullptr;
    }
  } else {
    // Without WS_CHILD the parent argument names an owner, not a parent. If it is a child window,
    // its root becomes the owner, and the new window itself hangs under the desktop.
    if (parent) {
      if (!Find(parent)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
      }
      // The desktop as parent of a top-level window makes it unowned, as on Windows.
      if (parent != Desktop()) owner = GetAncestor(parent, GA_ROOT);
    }
    parent = Desktop();
  }
  // Overlapped top-level windows always have a caption.
  if (!(style & (WS_CHILD | WS_POPUP)) && !messageOnly) {
    style |= WS_CAPTION | WS_CLIPSIBLINGS;
    exStyle |= WS_EX_WINDOWEDGE;
  }
  // WS_CAPTION is WS_BORDER and WS_DLGFRAME together, so the middle test catches a dialog frame
  // that has no caption.
  if ((exStyle & WS_EX_DLGMODALFRAME) || ((style & WS_DLGFRAME) && !(style & WS_BORDER)) ||
      (style & WS_THICKFRAME))
    exStyle |= WS_EX_WINDOWEDGE;

  // Default position and size.
  if (!(style & WS_CHILD) && !messageOnly) {
    RECT work;
    SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0);
    static int cascade = 0;
    if (x == CW_USEDEFAULT) {
      // Each window placed by default moves 26 pixels further right and down, and the ninth starts
      // over: the first lies at the corner of the work area, the third 52 pixels in, the ninth at
      // the corner again.
      int step = (cascade++ % 8) * 26;
      x = work.left + step;
      // An overlapped window loses the y it was given once x is CW_USEDEFAULT; a popup keeps an
      // explicit y.
      if (!(style & WS_POPUP) || y == CW_USEDEFAULT) y = work.top + step;
    }
    // A default width sets the height too, whatever was passed for it. A work area of 1920 by 1040
    // gives 1440 by 780.
    if (width == CW_USEDEFAULT) {
      width = (work.right - work.left) * 3 / 4;
      height = (work.bottom - work.top) * 3 / 4;
    }
  } else {
    if (x == CW_USEDEFAULT) x = y = 0;
    if (width == CW_USEDEFAULT) width = height = 0;
  }
  if (width < 0) width = 0;
  if (height < 0) height = 0;

  auto w = std::make_shared<Window>();
  w->cls = cls;
  w->proc = cls->proc;
  // WS_VISIBLE is held back until ShowWindow at the end, so the window does not count as visible
  // while its creation messages run.
  w->style = style & ~WS_VISIBLE;
  w->exStyle = exStyle;
  w->parent = parent;
  w->owner = owner;
  w->id = reinterpret_cast<UINT_PTR>(menu);
  w->instance = instance;
  w->extra.assign(static_cast<size_t>(cls->wndExtra), 0);
  w->tid = GetCurrentThreadId();
  w->queue = queue;
  w->rect = RECT{x, y, x + width, y + height};
  w->client = RECT{0, 0, width, height};
  if (messageOnly) w->flags |= kMessageOnly;
  HWND hwnd;
  {
    // Counting, allocating the handle and linking to the parent belong together; abandon below
    // undoes all three.
    Guard g(Lock());
    ++cls->windows;
    hwnd = AllocHandle(w);
    auto p = Find(parent);
    // A new child goes to the bottom of its siblings (so creation order is tab order);
    // a new top-level window goes to the top of its band, topmost windows staying above.
    auto& kids = p->children;
    auto pos = IsTopLevel(*w) ? kids.begin() : kids.end();
    // A window that is not topmost is placed behind the topmost ones at the front of the list.
    // With children T1, T2, A, where both T are topmost, a new window N gives T1, T2, N, A; a
    // topmost N would go before T1.
    if (!(exStyle & WS_EX_TOPMOST) && IsTopLevel(*w)) {
      while (pos != kids.end()) {
        auto k = Find(*pos);
        if (!k || !(k->exStyle & WS_EX_TOPMOST)) break;
        ++pos;
      }
    }
    kids.insert(pos, hwnd);
    w->placement.length = sizeof(WINDOWPLACEMENT);
    w->placement.rcNormalPosition = w->rect;
    w->placement.ptMinPosition = POINT{-1, -1};
    w->placement.ptMaxPosition = POINT{-1, -1};
  }

  CREATESTRUCT cs{};
  cs.lpCreateParams = param;
  cs.hInstance = instance;
  cs.hMenu = menu;
  // Handlers get HWND_MESSAGE back, not the internal root, and for an owned window the owner found
  // above, which may differ from the parent argument.
  cs.hwndParent = messageOnly ? HWND_MESSAGE : ((style & WS_CHILD) ? parent : owner);
  cs.cx = width;
  cs.cy = height;
  cs.x = x;
  cs.y = y;
  cs.style = static_cast<LONG>(style);
  cs.lpszName = windowName;
  cs.lpszClass = className;
  cs.dwExStyle = exStyle;

  // Undoes the creation without WM_DESTROY. A hook or handler may already have posted messages or
  // set timers for the window, so the queue is cleaned as well. WM_NCDESTROY is left out after a
  // hook's veto, since the window has not had WM_NCCREATE by then.
  auto abandon = [&](bool sendNcDestroy) {
    if (sendNcDestroy) SendMessage(hwnd, WM_NCDESTROY, 0, 0);
    Guard g(Lock());
    w->flags |= kDestroyed;
    auto p = Find(parent);
    if (p) {
      auto& c = p->children;
      c.erase(std::remove(c.begin(), c.end(), hwnd), c.end());
    }
    --cls->windows;
    PurgeWindowMessages(*queue, hwnd);
    KillWindowTimers(*queue, hwnd);
    FreeHandle(hwnd);
  };

  if (HasHooks(WH_CBT)) {
    CBT_CREATEWND cbt{&cs, HWND_TOP};
    if (CallHooks(WH_CBT, HCBT_CREATEWND, reinterpret_cast<WPARAM>(hwnd), reinterpret_cast<LPARAM>(&cbt))) {
      abandon(false);
      return nullptr;
    }
  }

  // The maximum is applied before the minimum, so the minimum wins when they conflict: width 150
  // with maximum 100 and minimum 120 becomes 100, then 120. The result is written to cs, so
  // WM_NCCREATE and WM_CREATE report the limited size. Message-only windows skip the minimum.
  if ((style & WS_THICKFRAME) || !(style & (WS_POPUP | WS_CHILD))) {
    MINMAXINFO mmi;
    GetMinMax(hwnd, &mmi);
    if (cs.cx > mmi.ptMaxTrackSize.x) cs.cx = mmi.ptMaxTrackSize.x;
    if (cs.cy > mmi.ptMaxTrackSize.y) cs.cy = mmi.ptMaxTrackSize.y;
    if (cs.cx < mmi.ptMinTrackSize.x && !messageOnly) cs.cx = mmi.ptMinTrackSize.x;
    if (cs.cy < mmi.ptMinTrackSize.y && !messageOnly) cs.cy = mmi.ptMinTrackSize.y;
    Guard g(Lock());
    w->rect = RECT{x, y, x + cs.cx, y + cs.cy};
    w->client = RECT{0, 0, cs.cx, cs.cy};
    w->placement.rcNormalPosition = w->rect;
  }

  if (!SendMessage(hwnd, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs))) {
    // The handler may have destroyed the window itself. Calling abandon then would lower the
    // class's window count a second time.
    if (Find(hwnd)) abandon(true);
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  if (!Find(hwnd)) return nullptr;

  RECT r;
  {
    Guard g(Lock());
    r = w->rect;
  }
  // WM_NCCALCSIZE overwrites r with the client area, so the window rectangle is kept to work out
  // the offset.
  RECT wr = r;
  SendMessage(hwnd, WM_NCCALCSIZE, FALSE, reinterpret_cast<LPARAM>(&r));
  {
    Guard g(Lock());
    // A handler may return an inverted rectangle; it is reduced to an empty one, so width and
    // height do not go negative.
    if (r.right < r.left) r.right = r.left;
    if (r.bottom < r.top) r.bottom = r.top;
    // The client area is stored relative to the window's corner. A window at 100,100 to 500,400
    // whose r comes back as 108,131 to 492,392 gets the client rectangle 8,31 to 392,292.
    w->client = RECT{r.left - wr.left, r.top - wr.top, r.right - wr.left, r.bottom - wr.top};
  }

  // After a refused WM_CREATE the window goes through DestroyWindow, so it gets WM_DESTROY and
  // WM_NCDESTROY and can release what WM_NCCREATE had set up.
  if (SendMessage(hwnd, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
    if (Find(hwnd)) DestroyWindow(hwnd);
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  if (!Find(hwnd)) return nullptr;

  bool sentSize;
  RECT client, rect;
  {
    // The flag is read after WM_CREATE has run; if it is set by now, the WM_SIZE and WM_MOVE below
    // are skipped. The rectangles are copied so that both messages go out without the lock.
    Guard g(Lock());
    sentSize = w->flags & kSentSizeMove;
    client = w->client;
    rect = w->rect;
  }
  if (!sentSize) {
    SendMessage(hwnd, WM_SIZE, SIZE_RESTORED,
                MAKELPARAM(client.right - client.left, client.bottom - client.top));
    // WM_MOVE carries the corner of the client area, not of the window: with the window at x 100
    // and a client offset of 8 it reports 108.
    SendMessage(hwnd, WM_MOVE, 0, MAKELPARAM(rect.left + client.left, rect.top + client.top));
  }
  if (!Find(hwnd)) return nullptr;

  ParentNotify(hwnd, WM_CREATE);
  if (!Find(hwnd)) return nullptr;

  if (style & WS_VISIBLE) {
    int cmd = SW_SHOW;
    // WS_MAXIMIZE wins if both bits are given. They are cleared before ShowWindow, which then
    // brings in the state through cmd.
    if (style & WS_MAXIMIZE) cmd = SW_SHOWMAXIMIZED;
    else if (style & WS_MINIMIZE) cmd = SW_SHOWMINIMIZED;
    {
      Guard g(Lock());
      w->style &= ~(WS_MAXIMIZE | WS_MINIMIZE);
    }
    ShowWindow(hwnd, cmd);
  }
  return Find(hwnd) ? hwnd : nullptr;
}

// Destroys a window of the calling thread in a fixed order: hook, notice to the parents, hiding,
// owned windows, WM_DESTROY downwards, WM_NCDESTROY upwards. The steps before WM_DESTROY run while
// the window and its children are still whole.
BOOL WINAPI DestroyWindow(HWND hwnd) {
  auto w = Find(hwnd);
  if (!w || (w->flags & kSystem)) {
    SetLastError(w ? ERROR_ACCESS_DENIED : ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  if (w->tid != GetCurrentThreadId()) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  {
    Guard g(Lock());
    // A handler that calls DestroyWindow again during the destruction ends up here and gets
    // success, without a second round of messages.
    if (w->flags & kDestroying) return TRUE;
  }
  // The hook is asked before kDestroying is set, so a veto leaves the window as it was and a later
  // call can still destroy it.
  if (HasHooks(WH_CBT) && CallHooks(WH_CBT, HCBT_DESTROYWND, reinterpret_cast<WPARAM>(hwnd), 0)) return FALSE;
  {
    Guard g(Lock());
    w->flags |= kDestroying;
  }
  ParentNotify(hwnd, WM_DESTROY);
  if (!Find(hwnd)) return TRUE;
  if (IsWindowVisible(hwnd)) {
    bool top;
    {
      Guard g(Lock());
      top = IsTopLevel(*w);
    }
    // For a top-level window SWP_NOACTIVATE is left out, so hiding it may move the activation
    // elsewhere.
    SetWindowPos(hwnd, nullptr, 0, 0, 0, 0,
                 SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | (top ? 0 : SWP_NOACTIVATE));
  }
  // Owned windows go first.
  std::vector<HWND> owned;
  {
    Guard g(Lock());
    for (auto& o : AllWindows())
      if (o->owner == hwnd) owned.push_back(o->hwnd);
  }
  // Destroying one owned window can take others with it, hence the fresh lookup for each handle. A
  // window of another thread cannot be destroyed from here, as DestroyWindow refuses it, so it
  // merely loses its owner.
  for (HWND o : owned) {
    auto ow = Find(o);
    if (!ow) continue;
    if (ow->tid == GetCurrentThreadId()) DestroyWindow(o);
    else {
      Guard g(Lock());
      ow->owner = nullptr;
    }
  }
  // FinalDestroy calls this again for the same handle, so it has to put up with a repeated call.
  OnWindowGone(hwnd);
  SendDestroy(hwnd);
  FinalDestroy(hwnd);
  return TRUE;
}

// Also accepts windows of other processes, which Find does not know. TRUE therefore does not mean
// that Find will return an object.
BOOL WINAPI IsWindow(HWND hwnd) {
  if (Find(hwnd)) return TRUE;
  if (hwnd) {
    RemoteTransport* t = CurrentRemoteTransport();
    if (t && t->Owns(hwnd)) return TRUE;
  }
  return FALSE;
}

BOOL WINAPI IsWindowVisible(HWND hwnd) { return IsVisibleChain(hwnd) ? TRUE : FALSE; }

BOOL WINAPI IsWindowEnabled(HWND hwnd) {
  auto w = Find(hwnd);
  return w && !(w->style & WS_DISABLED);
}

BOOL WINAPI IsWindowUnicode(HWND) { return FALSE; }

// Climbs while the window has WS_CHILD, so a popup is not a child of the desktop although its
// parent field names it. A window is not its own child.
BOOL WINAPI IsChild(HWND parent, HWND hwnd) {
  Guard g(Lock());
  auto w = Find(hwnd);
  while (w && (w->style & WS_CHILD)) {
    if (w->parent == parent) return TRUE;
    w = Find(w->parent);
  }
  return FALSE;
}

namespace {
// A window's style, asked of its own process when it belongs to another; 0 when gone.
DWORD StyleOf(HWND hwnd) {
  if (auto w = Find(hwnd)) return w->style;
  DWORD style = 0;
  RemoteTransport* t = hwnd ? CurrentRemoteTransport() : nullptr;
  return t && t->Style(hwnd, &style) ? style : 0;
}
}  // namespace

BOOL WINAPI IsIconic(HWND hwnd) { return (StyleOf(hwnd) & WS_MINIMIZE) ? TRUE : FALSE; }

BOOL WINAPI IsZoomed(HWND hwnd) { return (StyleOf(hwnd) & WS_MAXIMIZE) ? TRUE : FALSE; }

HWND WINAPI GetParent(HWND hwnd) {
  auto w = Find(hwnd);
  if (!w) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  // An owned window without WS_POPUP gives null here; its owner can be had through GetWindow with
  // GW_OWNER.
  Guard g(Lock());
  if (w->style & WS_CHILD) return w->parent;
  if (w->style & WS_POPUP) return w->owner;
  return nullptr;
}

HWND WINAPI GetAncestor(HWND hwnd, UINT flags) {
  Guard g(Lock());
  auto w = Find(hwnd);
  if (!w) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  // A system window is its own root and has no parent.
  if (w->flags & kSystem) return flags == GA_PARENT ? nullptr : hwnd;
  switch (flags) {
    // Unlike GetParent, this returns the desktop for a top-level window and does not return an
    // owner.
    case GA_PARENT:
      return w->parent;
    case GA_ROOT:
    case GA_ROOTOWNER: {
      // Stops below the system windows, so the root is a top-level or message-only window and not
      // the desktop.
      while (w->style & WS_CHILD) {
        auto p = Find(w->parent);
        if (!p || (p->flags & kSystem)) break;
        w = p;
      }
      if (flags == GA_ROOTOWNER) {
        while (w->owner) {
          auto o = Find(w->owner);
          if (!o) break;
          w = o;
        }
      }
      return w->hwnd;
    }
  }
  return nullptr;
}

// Sibling queries read the parent's list, whose front is the top of the Z order. At either end of
// the list the result is null without an error being set.
HWND WINAPI GetWindow(HWND hwnd, UINT cmd) {
  Guard g(Lock());
  auto w = Find(hwnd);
  if (!w) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  switch (cmd) {
    case GW_CHILD:
      return w->children.empty() ? nullptr : w->children.front();
    case GW_OWNER:
      return w->owner;
    case GW_HWNDFIRST:
    case GW_HWNDLAST:
    case GW_HWNDNEXT:
    case GW_HWNDPREV: {
      auto p = Find(w->parent);
      if (!p) return nullptr;
      auto& k = p->children;
      if (k.empty()) return nullptr;
      if (cmd == GW_HWNDFIRST) return k.front();
      if (cmd == GW_HWNDLAST) return k.back();
      auto it = std::find(k.begin(), k.end(), hwnd);
      if (it == k.end()) return nullptr;
      if (cmd == GW_HWNDNEXT) return (it + 1) == k.end() ? nullptr : *(it + 1);
      return it == k.begin() ? nullptr : *(it - 1);
    }
    case GW_ENABLEDPOPUP: {
      for (auto& o : AllWindows())
        if (o->owner == hwnd && (o->style & WS_VISIBLE) && !(o->style & WS_DISABLED)) return o->hwnd;
      return nullptr;
    }
  }
  SetLastError(ERROR_INVALID_PARAMETER);
  return nullptr;
}

HWND WINAPI GetNextWindow(HWND hwnd, UINT cmd) { return GetWindow(hwnd, cmd); }

HWND WINAPI GetTopWindow(HWND hwnd) { return GetWindow(hwnd ? hwnd : Desktop(), GW_CHILD); }

// Falls back to the window itself when the remembered popup is hidden, disabled or gone.
HWND WINAPI GetLastActivePopup(HWND hwnd) {
  auto w = Find(hwnd);
  if (!w) return nullptr;
  Guard g(Lock());
  if (w->lastActivePopup && IsWindowVisible(w->lastActivePopup) && IsWindowEnabled(w->lastActivePopup))
    return w->lastActivePopup;
  return hwnd;
}

HWND WINAPI SetParent(HWND child, HWND newParent) {
  auto w = Find(child);
  if (!w || (w->flags & kSystem)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  if (!newParent) newParent = Desktop();
  if (newParent == HWND_MESSAGE) newParent = MessageRoot();
  auto p = Find(newParent);
  // A new parent inside the child's own subtree would close a loop of parents, and climbs such as
  // the one in GetAncestor would not end.
  if (!p || newParent == child || IsChild(child, newParent)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  bool visible = IsWindowVisible(child);
  // The window is hidden while it changes lists and shown again with SW_SHOWNA, which does not
  // activate it. The lock is held for the relinking alone, not for the two ShowWindow calls.
  if (visible) ShowWindow(child, SW_HIDE);
  HWND old;
  {
    Guard g(Lock());
    old = w->parent;
    // The position stays the same relative to the new parent, as on Windows.
    auto op = Find(old);
    if (op) {
      auto& c = op->children;
      c.erase(std::remove(c.begin(), c.end(), child), c.end());
    }
    w->parent = newParent;
    // The window goes to the top of its new siblings, whereas CreateWindowEx puts a new child at
    // the bottom. WS_CHILD is not touched, so the caller has to adapt the style.
    p->children.insert(p->children.begin(), child);
  }
  if (visible) ShowWindow(child, SW_SHOWNA);
  // Callers get HWND_MESSAGE, the value they can pass back in, instead of the internal root.
  return old == MessageRoot() ? HWND_MESSAGE : old;
}

namespace {

// Visits each window before its children. The callback runs without the lock and may destroy
// windows: handles that have gone are skipped, and the window is looked up again before its
// children are copied. A zero from the callback ends the walk at all levels.
bool Enumerate(const std::vector<HWND>& list, WNDENUMPROC proc, LPARAM lParam, bool recurse) {
  for (HWND h : list) {
    if (!Find(h)) continue;
    if (!proc(h, lParam)) return false;
    if (recurse) {
      std::vector<HWND> kids;
      if (auto w = Find(h)) {
        Guard g(Lock());
        kids = w->children;
      }
      if (!Enumerate(kids, proc, lParam, true)) return false;
    }
  }
  return true;
}

std::vector<HWND> ChildrenOf(HWND h) {
  Guard g(Lock());
  auto w = Find(h);
  return w ? w->children : std::vector<HWND>{};
}

// A null class name or title matches anything. The class may be given as an atom or as a name
// compared through ClassKey. The title must equal the stored text exactly; no WM_GETTEXT is sent.
bool TextMatches(const std::shared_ptr<Window>& w, LPCSTR className, LPCSTR title) {
  if (className) {
    if (IS_INTRESOURCE(className)) {
      if (w->cls->atom != static_cast<ATOM>(reinterpret_cast<uintptr_t>(className))) return false;
    } else if (ClassKey(className) != ClassKey(w->cls->name.c_str())) {
      return false;
    }
  }
  if (title && w->text != title) return false;
  return true;
}

}  // namespace

namespace platform {

namespace {
// Nothing here resets the counter, so a reader notices a request by comparing with the value it
// read before.
std::atomic<unsigned> g_screenToFront{0};
}  // namespace

void RequestScreenToFront() { ++g_screenToFront; }

unsigned ScreenToFrontRequests() { return g_screenToFront.load(); }

// An unowned window wins even with an owned one in front of it: for a visible dialog above its
// visible main window the result is the main window. When nothing is shown, text is left
// unchanged.
HWND FirstShownTopLevelWindow(std::string* text) {
  Guard g(Lock());
  auto desktop = Find(Desktop());
  if (!desktop) return nullptr;
  std::shared_ptr<Window> shown;  // the first unowned one, else the first owned one
  for (HWND h : desktop->children) {
    auto w = Find(h);
    if (!w || !(w->style & WS_VISIBLE)) continue;
    if (!w->owner) {
      shown = w;
      break;
    }
    if (!shown) shown = w;
  }
  if (!shown) return nullptr;
  if (text) *text = shown->text;
  return shown->hwnd;
}

// Lists front to back. Minimized windows are included and marked, as long as they have WS_VISIBLE.
std::vector<ShownTopLevel> ShownTopLevelWindows() {
  Guard g(Lock());
  std::vector<ShownTopLevel> shown;
  auto desktop = Find(Desktop());
  if (!desktop) return shown;
  for (HWND h : desktop->children) {
    auto w = Find(h);
    if (!w || !(w->style & WS_VISIBLE)) continue;
    shown.push_back(ShownTopLevel{h, w->rect, w->owner != nullptr, (w->style & WS_MINIMIZE) != 0});
  }
  return shown;
}

}  // namespace platform

BOOL WINAPI EnumWindows(WNDENUMPROC proc, LPARAM lParam) {
  if (!proc) return FALSE;
  if (!Enumerate(ChildrenOf(Desktop()), proc, lParam, false)) return FALSE;
  // Then the top-level windows of the other processes of the user.
  if (RemoteTransport* t = CurrentRemoteTransport())
    for (HWND h : t->TopLevelWindows())
      if (!proc(h, lParam)) return FALSE;
  return TRUE;
}

// Visits the whole subtree, not just direct children. A null parent stands for the desktop, so all
// its windows in this process are visited.
BOOL WINAPI EnumChildWindows(HWND parent, WNDENUMPROC proc, LPARAM lParam) {
  if (!proc) return FALSE;
  return Enumerate(ChildrenOf(parent ? parent : Desktop()), proc, lParam, true);
}

BOOL WINAPI EnumThreadWindows(DWORD threadId, WNDENUMPROC proc, LPARAM lParam) {
  if (!proc) return FALSE;
  std::vector<HWND> list;
  {
    // The handles are gathered under the lock and the callbacks run after its release, so a
    // callback may wait for another thread that needs the lock.
    Guard g(Lock());
    for (HWND h : ChildrenOf(Desktop())) {
      auto w = Find(h);
      if (w && w->tid == threadId) list.push_back(h);
    }
  }
  return Enumerate(list, proc, lParam, false);
}

HWND WINAPI FindWindowEx(HWND parent, HWND childAfter, LPCSTR className, LPCSTR windowName) {
  // An empty class name counts as none and matches every class.
  if (className && !IS_INTRESOURCE(className) && !*className) className = nullptr;
  HWND root = parent == HWND_MESSAGE ? MessageRoot() : (parent ? parent : Desktop());
  {
    Guard g(Lock());
    std::vector<HWND> kids = ChildrenOf(root);
    auto it = kids.begin();
    if (childAfter) {
      it = std::find(kids.begin(), kids.end(), childAfter);
      if (it == kids.end()) return nullptr;
      ++it;
    }
    // Siblings are searched front to back, so of several matches the topmost is returned.
    for (; it != kids.end(); ++it) {
      auto w = Find(*it);
      if (w && TextMatches(w, className, windowName)) return *it;
    }
  }
  // Other processes are asked after this one, and only in a search among top-level windows.
  if (root == Desktop()) {
    if (RemoteTransport* t = CurrentRemoteTransport()) return t->Find(className, windowName, childAfter);
  }
  return nullptr;
}

HWND WINAPI FindWindow(LPCSTR className, LPCSTR windowName) {
  return FindWindowEx(nullptr, nullptr, className, windowName);
}

DWORD WINAPI GetWindowThreadProcessId(HWND hwnd, LPDWORD processId) {
  auto w = Find(hwnd);
  if (!w) {
    if (RemoteTransport* t = CurrentRemoteTransport(); t && t->Owns(hwnd)) {
      DWORD pid = 0;
      DWORD tid = t->ThreadProcess(hwnd, &pid);
      if (processId) *processId = pid;
      return tid;
    }
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  if (processId) *processId = GetCurrentProcessId();
  return w->tid;
}

// ---- Long values ---------------------------------------------------------------------

LONG_PTR WINAPI GetWindowLongPtr(HWND hwnd, int index) {
  auto w = Find(hwnd);
  if (!w) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  // Extra bytes and named fields are read under one hold of the lock.
  Guard g(Lock());
  if (index >= 0) {
    if (static_cast<size_t>(index) + sizeof(LONG) > w->extra.size()) {
      SetLastError(ERROR_INVALID_INDEX);
      return 0;
    }
    // Near the end of the extra bytes only a LONG fits. With 16 extra bytes and an 8-byte
    // LONG_PTR, index 8 transfers 8 bytes, index 12 transfers 4, and index 13 is refused above.
    size_t n = static_cast<size_t>(index) + sizeof(LONG_PTR) <= w->extra.size() ? sizeof(LONG_PTR) : sizeof(LONG);
    LONG_PTR v = 0;
    std::memcpy(&v, w->extra.data() + index, n);
    // Extends the sign, so four bytes FF read as -1 and not as 4294967295.
    if (n == sizeof(LONG)) v = static_cast<LONG>(v);
    return v;
  }
  switch (index) {
    case GWLP_WNDPROC: return reinterpret_cast<LONG_PTR>(w->proc);
    case GWLP_HINSTANCE: return reinterpret_cast<LONG_PTR>(w->instance);
    case GWLP_HWNDPARENT:
      return reinterpret_cast<LONG_PTR>((w->style & WS_CHILD) ? w->parent : w->owner);
    case GWL_STYLE: return static_cast<LONG>(w->style);
    case GWL_EXSTYLE: return static_cast<LONG>(w->exStyle);
    case GWLP_USERDATA: return w->userData;
    case GWLP_ID: return static_cast<LONG_PTR>(w->id);
  }
  SetLastError(ERROR_INVALID_INDEX);
  return 0;
}

LONG_PTR WINAPI SetWindowLongPtr(HWND hwnd, int index, LONG_PTR value) {
  auto w = Find(hwnd);
  if (!w || (w->flags & kSystem)) {
    SetLastError(w ? ERROR_ACCESS_DENIED : ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  // Style changes go through two messages. The WM_STYLECHANGING handler may alter ss.styleNew, and
  // what it leaves there is stored, not the caller's value. It may also destroy the window, hence
  // the check after it.
  if (index == GWL_STYLE || index == GWL_EXSTYLE) {
    STYLESTRUCT ss;
    {
      Guard g(Lock());
      ss.styleOld = index == GWL_STYLE ? w->style : w->exStyle;
    }
    ss.styleNew = static_cast<DWORD>(value);
    SendMessage(hwnd, WM_STYLECHANGING, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&ss));
    if (!Find(hwnd)) return 0;
    {
      Guard g(Lock());
      if (index == GWL_STYLE) {
        w->style = ss.styleNew;
      } else {
        w->exStyle = ss.styleNew;
        if (!(w->exStyle & WS_EX_LAYERED)) w->flags &= ~kLayerAttributes;
      }
    }
    SendMessage(hwnd, WM_STYLECHANGED, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&ss));
    // Zero is a valid old value, so a caller needs the cleared error code to tell success from
    // failure.
    SetLastError(0);
    return static_cast<LONG>(ss.styleOld);
  }
  Guard g(Lock());
  LONG_PTR old = GetWindowLongPtr(hwnd, index);
  if (index >= 0) {
    if (static_cast<size_t>(index) + sizeof(LONG) > w->extra.size()) {
      SetLastError(ERROR_INVALID_INDEX);
      return 0;
    }
    size_t n = static_cast<size_t>(index) + sizeof(LONG_PTR) <= w->extra.size() ? sizeof(LONG_PTR) : sizeof(LONG);
    std::memcpy(w->extra.data() + index, &value, n);
    SetLastError(0);
    return old;
  }
  switch (index) {
    case GWLP_WNDPROC: w->proc = reinterpret_cast<WNDPROC>(value); break;
    case GWLP_HINSTANCE: w->instance = reinterpret_cast<HINSTANCE>(value); break;
    case GWLP_HWNDPARENT:
      // For a child this index would mean its parent, which needs the relinking that SetParent
      // does.
      if (w->style & WS_CHILD) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
      }
      w->owner = value ? GetAncestor(reinterpret_cast<HWND>(value), GA_ROOT) : nullptr;
      break;
    case GWLP_USERDATA: w->userData = value; break;
    case GWLP_ID: w->id = static_cast<UINT_PTR>(value); break;
    default: SetLastError(ERROR_INVALID_INDEX); return 0;
  }
  SetLastError(0);
  return old;
}

// Cuts the value to 32 bits, so on a 64-bit build pointers such as the window procedure need
// GetWindowLongPtr.
LONG WINAPI GetWindowLong(HWND hwnd, int index) { return static_cast<LONG>(GetWindowLongPtr(hwnd, index)); }

LONG WINAPI SetWindowLong(HWND hwnd, int index, LONG value) {
  // Extra bytes are not passed on to SetWindowLongPtr, which writes a whole LONG_PTR where it
  // fits: storing a LONG at index 0 would then overwrite bytes 4 to 7 too.
  if (index >= 0) {
    // Writes exactly four bytes.
    auto w = Find(hwnd);
    if (!w) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return 0;
    }
    Guard g(Lock());
    if (static_cast<size_t>(index) + sizeof(LONG) > w->extra.size()) {
      SetLastError(ERROR_INVALID_INDEX);
      return 0;
    }
    LONG old;
    std::memcpy(&old, w->extra.data() + index, sizeof(LONG));
    std::memcpy(w->extra.data() + index, &value, sizeof(LONG));
    return old;
  }
  return static_cast<LONG>(SetWindowLongPtr(hwnd, index, value));
}

WORD WINAPI GetWindowWord(HWND hwnd, int index) {
  auto w = Find(hwnd);
  if (!w) return 0;
  Guard g(Lock());
  // Both bytes must fit: with 16 extra bytes, 14 is the last valid index.
  if (index < 0 || static_cast<size_t>(index) + 2 > w->extra.size()) {
    SetLastError(ERROR_INVALID_INDEX);
    return 0;
  }
  WORD v;
  std::memcpy(&v, w->extra.data() + index, 2);
  return v;
}

WORD WINAPI SetWindowWord(HWND hwnd, int index, WORD value) {
  auto w = Find(hwnd);
  if (!w) return 0;
  Guard g(Lock());
  if (index < 0 || static_cast<size_t>(index) + 2 > w->extra.size()) {
    SetLastError(ERROR_INVALID_INDEX);
    return 0;
  }
  WORD old;
  std::memcpy(&old, w->extra.data() + index, 2);
  std::memcpy(w->extra.data() + index, &value, 2);
  return old;
}

// The id field has two uses: a control id for a child, a menu handle for other windows. The
// WS_CHILD tests here, in GetMenu and in SetMenu keep one from being read as the other.
int WINAPI GetDlgCtrlID(HWND hwnd) {
  auto w = Find(hwnd);
  if (!w || !(w->style & WS_CHILD)) return 0;
  return static_cast<int>(w->id);
}

// Looks at direct children only. If several share an id, the first in sibling order is returned.
HWND WINAPI GetDlgItem(HWND dialog, int id) {
  Guard g(Lock());
  for (HWND h : ChildrenOf(dialog)) {
    auto w = Find(h);
    if (w && static_cast<int>(w->id) == id) return h;
  }
  return nullptr;
}

HMENU WINAPI GetMenu(HWND hwnd) {
  auto w = Find(hwnd);
  if (!w || (w->style & WS_CHILD)) return nullptr;
  return reinterpret_cast<HMENU>(w->id);
}

BOOL WINAPI SetMenu(HWND hwnd, HMENU menu) {
  auto w = Find(hwnd);
  if (!w || (w->style & WS_CHILD)) {
    SetLastError(w ? ERROR_INVALID_PARAMETER : ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  {
    Guard g(Lock());
    w->id = reinterpret_cast<UINT_PTR>(menu);
  }
  // A menu changes the non-client area, so SWP_FRAMECHANGED has the frame worked out again;
  // position, size, Z order and activation stay.
  SetWindowPos(hwnd, nullptr, 0, 0, 0, 0,
               SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  return TRUE;
}

// ---- Text ----------------------------------------------------------------------------

BOOL WINAPI SetWindowText(HWND hwnd, LPCSTR text) {
  if (!IsWindow(hwnd)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  // The text travels as a message, so a window procedure can store or refuse it in its own way. A
  // null text is sent as an empty string.
  return SendMessage(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text ? text : "")) ? TRUE : FALSE;
}

int WINAPI GetWindowText(HWND hwnd, LPSTR text, int size) {
  if (!text || size <= 0) return 0;
  // Leaves a terminated string in the buffer even when the handle turns out to be invalid.
  text[0] = 0;
  if (!IsWindow(hwnd)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  return static_cast<int>(SendMessage(hwnd, WM_GETTEXT, static_cast<WPARAM>(size), reinterpret_cast<LPARAM>(text)));
}

int WINAPI GetWindowTextLength(HWND hwnd) {
  if (!IsWindow(hwnd)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  return static_cast<int>(SendMessage(hwnd, WM_GETTEXTLENGTH, 0, 0));
}

// Reads the stored text and sends no message, so it does not wait for the window's thread, but it
// misses text that a procedure keeps for itself.
int WINAPI InternalGetWindowText(HWND hwnd, LPWSTR text, int size) {
  auto w = Find(hwnd);
  if (!w || !text || size <= 0) return 0;
  std::string copy;
  {
    Guard g(Lock());
    copy = w->text;
  }
  std::u16string u = AcpToUtf16(copy);
  // One unit is kept for the terminator: with size 4, "Hello" becomes "Hel" and the result is 3.
  size_t n = std::min(u.size(), static_cast<size_t>(size - 1));
  std::memcpy(text, u.data(), n * sizeof(WCHAR));
  text[n] = 0;
  return static_cast<int>(n);
}

// ---- Properties ----------------------------------------------------------------------

namespace {

// Brings atoms and strings into one key space: atom 5 becomes "#5" and so names the same property
// as the string "#5".
std::string PropKey(LPCSTR name) {
  if (IS_INTRESOURCE(name)) return "#" + std::to_string(reinterpret_cast<uintptr_t>(name));
  return name;
}

}  // namespace

BOOL WINAPI SetProp(HWND hwnd, LPCSTR name, HANDLE data) {
  auto w = Find(hwnd);
  if (!w || !name) {
    SetLastError(w ? ERROR_INVALID_PARAMETER : ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  Guard g(Lock());
  std::string key = PropKey(name);
  // An existing name gets the new value in its old place, so names stay unique and the order of
  // enumeration does not change.
  for (Prop& p : w->props) {
    if (p.name == key) {
      p.value = data;
      return TRUE;
    }
  }
  w->props.push_back(Prop{key, data});
  return TRUE;
}

HANDLE WINAPI GetProp(HWND hwnd, LPCSTR name) {
  auto w = Find(hwnd);
  if (!w || !name) return nullptr;
  Guard g(Lock());
  std::string key = PropKey(name);
  for (Prop& p : w->props)
    if (p.name == key) return p.value;
  return nullptr;
}

// Hands the stored value back to the caller and does not free it.
HANDLE WINAPI RemoveProp(HWND hwnd, LPCSTR name) {
  auto w = Find(hwnd);
  if (!w || !name) return nullptr;
  Guard g(Lock());
  std::string key = PropKey(name);
  for (auto it = w->props.begin(); it != w->props.end(); ++it) {
    if (it->name == key) {
      HANDLE v = it->value;
      w->props.erase(it);
      return v;
    }
  }
  return nullptr;
}

// Goes from the newest property to the oldest over a copy, so the callback may add or remove
// properties meanwhile. Returns -1 when there are none, otherwise the callback's last result,
// which is 0 if it stopped the walk.
int WINAPI EnumProps(HWND hwnd, PROPENUMPROC proc) {
  auto w = Find(hwnd);
  if (!w || !proc) return -1;
  std::vector<Prop> copy;
  {
    Guard g(Lock());
    copy = w->props;
  }
  int last = -1;
  for (auto it = copy.rbegin(); it != copy.rend(); ++it) {
    // Turns a key made from an atom back into the atom. A string name points into the copy, so it
    // is valid just until this function returns.
    LPCSTR n = it->name[0] == '#' ? reinterpret_cast<LPCSTR>(std::strtoull(it->name.c_str() + 1, nullptr, 10))
                                  : it->name.c_str();
    last = proc(hwnd, n, it->value);
    if (!last) break;
  }
  return last;
}
