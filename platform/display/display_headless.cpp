// The display: the choice of back end, the monitors and work areas (a virtual screen in
// memory when headless, or the layout an on-screen back end reports), the task bar, and
// the system metrics of the classic Windows look at 96 DPI.
#include <dlfcn.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/testing/display.h"
#include "platform/winkernel.h"
#include "wm.h"

namespace platform::wm {

namespace {

// The order matters: a value below kHeadless means the choice is not finished. The state moves
// from kUnchosen through kChoosing to one of the last two and stays there.
enum BackendState : int { kUnchosen, kChoosing, kHeadless, kSdl };

// The one record of the screen, reached through TheDisplay. The first monitor in the layout is the
// primary one. Apart from the atomic backend, its fields are read and changed under the window
// manager's lock.
struct Display {
  test::DisplayLayout layout;
  std::vector<RECT> work;  // from an on-screen back end: the work area of each monitor
  int bitsPerPixel = 32;
  HWND taskBar = nullptr;
  std::atomic<int> backend{kUnchosen};
};

void ChooseBackend(Display& d);

Display& TheDisplay() {
  // Never destroyed: a request of another process served while this one exits may still
  // ask where a window lies (the request threads outlive the static destructors' start).
  static Display& d = *new Display;
  // The acquire load pairs with the release store in ChooseBackend, so a thread that sees a
  // finished choice also sees the layout stored before it.
  if (d.backend.load(std::memory_order_acquire) < kHeadless) ChooseBackend(d);
  return d;
}

// The on-screen back end lives in its own library beside this one (it needs the drawing
// library, which builds on this one). Its entry fills the layout of the display it opened.
using StartFn = bool (*)(ScreenLayout* layout);
using SnapshotFn = bool (*)(const char* path, int intervalMs);

void* DisplayLibrary() {
  static void* lib = [] {
    Dl_info self{};
    std::string path = "libplatform_display.so";
    // Finds the path of the module holding this function and swaps the file name: /opt/app/libx.so
    // leads to /opt/app/libplatform_display.so. With no slash in the path, the bare name is left
    // to the loader's search.
    if (dladdr(reinterpret_cast<void*>(&DisplayLibrary), &self) && self.dli_fname) {
      std::string me = self.dli_fname;
      size_t slash = me.rfind('/');
      if (slash != std::string::npos) path = me.substr(0, slash + 1) + path;
    }
    // Never closed: the libraries it brings register themselves with the window manager.
    void* h = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    // The outcome is kept in a function-local static, so a failed load is reported once and not
    // tried again; later calls return null.
    if (!h) std::fprintf(stderr, "display: %s\n", dlerror());
    return h;
  }();
  return lib;
}

bool StartOnScreen(ScreenLayout* layout) {
  void* lib = DisplayLibrary();
  if (!lib) {
    std::fprintf(stderr, "display: the sdl back end is not available\n");
    return false;
  }
  auto start = reinterpret_cast<StartFn>(dlsym(lib, "PlatformSdlStart"));
  // A start that reports no monitors counts as a failure, because code throughout takes the first
  // monitor without checking.
  return start && start(layout) && !layout->monitors.empty();
}

// PLATFORM_SCREEN_PNG names a file the virtual screen is written to every
// PLATFORM_SCREEN_PNG_INTERVAL milliseconds (default 1000), with either back end.
void StartSnapshots() {
  const char* path = std::getenv("PLATFORM_SCREEN_PNG");
  if (!path || !*path) return;
  int interval = 1000;
  if (const char* ms = std::getenv("PLATFORM_SCREEN_PNG_INTERVAL")) {
    char* end = nullptr;
    long v = std::strtol(ms, &end, 10);
    // The whole value must be a number: "250ms" stops at the m and is refused, as is 20 for being
    // under 50. Either way the default of 1000 applies.
    if (end != ms && !*end && v >= 50 && v <= 3600000) interval = static_cast<int>(v);
    else std::fprintf(stderr, "display: PLATFORM_SCREEN_PNG_INTERVAL=%s is not 50..3600000 ms; using 1000\n", ms);
  }
  void* lib = DisplayLibrary();
  auto start = lib ? reinterpret_cast<SnapshotFn>(dlsym(lib, "PlatformSnapshotStart")) : nullptr;
  // Snapshots are an extra, so failing to start them is only reported and the program runs on.
  if (!start || !start(path, interval)) std::fprintf(stderr, "display: no screen snapshots to %s\n", path);
}

void ApplyLayout(Display& d, const ScreenLayout& in) {
  d.layout.monitors = in.monitors;
  // The simulated task bar is switched off here, since the back end supplies its own work areas.
  d.layout.taskBar = false;
  d.work = in.work;
  // Keeps one work area per monitor, as WorkAreaOf indexes both lists alike. Missing entries are
  // added as empty rectangles, which the loop turns into the full monitor.
  d.work.resize(in.monitors.size(), RECT{});
  for (size_t i = 0; i < d.work.size(); ++i) {
    RECT x;
    // A work area is clipped to its monitor: one of 0,30,1920,1200 on a 1920 by 1080 screen
    // becomes 0,30,1920,1080. An empty one, or one lying elsewhere, is replaced by the whole
    // monitor.
    if (IsRectEmpty(&d.work[i]) || !IntersectRect(&x, &d.work[i], &in.monitors[i])) d.work[i] = in.monitors[i];
    else d.work[i] = x;
  }
  d.bitsPerPixel = in.bitsPerPixel > 0 ? in.bitsPerPixel : 32;
}

// Chosen by whoever first needs the display, under the window manager's lock; calls made
// while the back end starts (on the same thread) see the headless layout.
void ChooseBackend(Display& d) {
  Guard g(Lock());
  // Tested again under the lock. Another thread may have finished the choice while this one
  // waited, or this may be a nested call from the starting back end, which finds kChoosing and
  // returns instead of starting it twice.
  if (d.backend.load() != kUnchosen) return;
  d.backend.store(kChoosing);
  const char* env = std::getenv("PLATFORM_DISPLAY");
  bool want = false;
  // An empty PLATFORM_DISPLAY counts as unset. A value other than sdl or headless is reported and
  // gives headless, without looking at DISPLAY or WAYLAND_DISPLAY.
  if (env && *env) {
    want = std::strcmp(env, "sdl") == 0;
    if (!want && std::strcmp(env, "headless") != 0)
      std::fprintf(stderr, "display: PLATFORM_DISPLAY=%s is not a back end (headless, sdl); running headless\n", env);
  } else {
    const char* x = std::getenv("DISPLAY");
    const char* wl = std::getenv("WAYLAND_DISPLAY");
    want = (x && *x) || (wl && *wl);
  }
  ScreenLayout layout;
  bool on = want && StartOnScreen(&layout);
  if (want && !on) {
    // Asked for a screen that cannot show a window: running unseen would leave a person
    // waiting for a window that never comes.
    const char* x = std::getenv("DISPLAY");
    const char* wl = std::getenv("WAYLAND_DISPLAY");
    std::fprintf(stderr,
                 "display: no window can open on the display (DISPLAY=%s, WAYLAND_DISPLAY=%s); "
                 "PLATFORM_DISPLAY=headless runs without one\n",
                 x ? x : "", wl ? wl : "");
    std::fflush(stderr);
    // Leaves at once without running exit handlers or static destructors, while the lock is still
    // held and the choice is half made.
    _exit(1);
  }
  if (on) ApplyLayout(d, layout);
  // Must follow ApplyLayout: once this value is visible, other threads read the layout without
  // going through ChooseBackend.
  d.backend.store(on ? kSdl : kHeadless, std::memory_order_release);
  // Comes after the state is final, so a snapshot start that asks for the display gets the chosen
  // back end.
  StartSnapshots();
}

// Monitor handles are this base plus twice the monitor's index. No pointer stands behind them, and
// the first monitor's handle is not null.
constexpr uintptr_t kMonitorBase = 0x00030001;

int MonitorIndex(HMONITOR m) {
  uintptr_t v = reinterpret_cast<uintptr_t>(m);
  // Guards the unsigned subtraction below, which would wrap round for smaller values, null
  // included.
  if (v < kMonitorBase) return -1;
  size_t i = (v - kMonitorBase) / 2;
  // Handles lie two apart, so base + 2 is index 1 while base + 1 is no handle at all. The check is
  // against the present layout, so a handle stops being valid when its monitor goes away.
  if ((v - kMonitorBase) % 2 || i >= TheDisplay().layout.monitors.size()) return -1;
  return static_cast<int>(i);
}

HMONITOR MonitorHandle(size_t i) { return reinterpret_cast<HMONITOR>(kMonitorBase + i * 2); }

// The bar always sits on the first monitor. At 1920 by 1080 with a size of 30 on the bottom edge
// it is 0,1050,1920,1080.
RECT TaskBarRect() {
  const test::DisplayLayout& l = TheDisplay().layout;
  RECT m = l.monitors.front();
  // An auto-hidden bar keeps a 2-pixel strip on the screen.
  int size = l.taskBarAutoHide ? 2 : l.taskBarSize;
  switch (l.taskBarEdge) {
    case ABE_LEFT: return RECT{m.left, m.top, m.left + size, m.bottom};
    case ABE_TOP: return RECT{m.left, m.top, m.right, m.top + size};
    case ABE_RIGHT: return RECT{m.right - size, m.top, m.right, m.bottom};
    // Covers the bottom edge and any unknown edge value; WorkAreaOf has the same fallback, so the
    // two stay in step.
    default: return RECT{m.left, m.bottom - size, m.right, m.bottom};
  }
}

LRESULT CALLBACK TaskBarProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  // Every point counts as client area, so the bar offers no caption or border to drag. WM_CLOSE is
  // swallowed below to keep it from being closed.
  if (msg == WM_NCHITTEST) return HTCLIENT;
  if (msg == WM_CLOSE) return 0;
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

// Brings the task bar's window into line with the layout. ConfigureDisplay and SetScreenLayout
// call it after changing the layout.
void UpdateTaskBarWindow() {
  Display& d = TheDisplay();
  Guard g(Lock());
  if (!d.layout.taskBar) {
    if (d.taskBar) {
      if (auto w = Find(d.taskBar)) {
        // The window is hidden, not destroyed, so the same handle serves again when the bar
        // returns.
        w->style &= ~WS_VISIBLE;
      }
    }
    return;
  }
  // Builds the window on first use, or anew if the stored handle no longer leads to one. It is put
  // together by hand, so no creation messages are sent.
  if (!d.taskBar || !Find(d.taskBar)) {
    auto cls = std::make_shared<WindowClass>();
    cls->name = "Shell_TrayWnd";
    cls->proc = TaskBarProc;
    cls->system = true;
    auto w = std::make_shared<Window>();
    w->cls = cls;
    w->proc = TaskBarProc;
    w->style = WS_POPUP | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
    w->exStyle = WS_EX_TOOLWINDOW | WS_EX_TOPMOST;
    // The kSystem flag also keeps the bar out of the search for maximised windows in
    // SetScreenLayout.
    w->flags = kSystem;
    w->text = "";
    w->parent = Desktop();
    d.taskBar = AllocHandle(w);
    if (auto desk = Find(Desktop())) desk->children.insert(desk->children.begin(), d.taskBar);
  }
  auto w = Find(d.taskBar);
  RECT r = TaskBarRect();
  // The rectangles are written straight into the window object, so moving the bar sends it no size
  // or position messages.
  w->rect = r;
  w->client = RECT{0, 0, r.right - r.left, r.bottom - r.top};
  w->style |= WS_VISIBLE;
}

}  // namespace

RECT WorkAreaOf(HMONITOR m) {
  Guard g(Lock());
  const test::DisplayLayout& l = TheDisplay().layout;
  int i = MonitorIndex(m);
  // An unknown handle gets the primary monitor's work area, so callers always receive a usable
  // rectangle.
  if (i < 0) i = 0;
  // Areas reported by a back end take precedence. In a headless layout this list is empty and the
  // area is worked out from the task bar below.
  if (static_cast<size_t>(i) < TheDisplay().work.size()) return TheDisplay().work[static_cast<size_t>(i)];
  RECT r = l.monitors[static_cast<size_t>(i)];
  // Only the primary monitor gives up space, and an auto-hidden bar takes none. A 30-pixel bar at
  // the bottom of 1920 by 1080 leaves 0,0,1920,1050.
  if (i == 0 && l.taskBar && !l.taskBarAutoHide) {
    switch (l.taskBarEdge) {
      case ABE_LEFT: r.left += l.taskBarSize; break;
      case ABE_TOP: r.top += l.taskBarSize; break;
      case ABE_RIGHT: r.right -= l.taskBarSize; break;
      default: r.bottom -= l.taskBarSize; break;
    }
  }
  return r;
}

}  // namespace platform::wm

using namespace platform;
using namespace platform::wm;

namespace platform::test {

void ConfigureDisplay(const DisplayLayout& layout) {
  {
    Guard g(Lock());
    DisplayLayout& l = TheDisplay().layout;
    l = layout;
    // Drops areas left by an on-screen back end, which would otherwise override the ones computed
    // from the new task bar.
    TheDisplay().work.clear();
    // Keeps the rule that at least one monitor exists, which every use of front() depends on.
    if (l.monitors.empty()) l.monitors.push_back(RECT{0, 0, 1920, 1080});
    if (l.taskBarSize < 2) l.taskBarSize = 2;
  }
  // Has to come before the desktop is looked up below, so that there is a desktop window to
  // resize.
  EnsureSystemWindows();
  {
    Guard g(Lock());
    if (auto desk = Find(Desktop())) {
      RECT m = TheDisplay().layout.monitors.front();
      // The desktop window covers the primary monitor only, not the whole virtual screen.
      desk->rect = m;
      desk->client = RECT{0, 0, m.right - m.left, m.bottom - m.top};
    }
  }
  UpdateTaskBarWindow();
}

DisplayLayout CurrentDisplay() {
  Guard g(Lock());
  return TheDisplay().layout;
}

}  // namespace platform::test

namespace platform {

void SetScreenLayout(const ScreenLayout& layout) {
  if (layout.monitors.empty()) return;
  std::vector<RECT> oldMonitors, oldWork;
  // One monitor that is empty, inverted or over 32768 pixels on a side rejects the whole layout
  // before anything changes. Within that limit the size also fits the 16-bit halves of the
  // WM_DISPLAYCHANGE parameter.
  for (const RECT& m : layout.monitors)
    if (m.right <= m.left || m.bottom <= m.top || m.right - m.left > 32768 || m.bottom - m.top > 32768) return;
  EnsureSystemWindows();
  int bpp;
  {
    Guard g(Lock());
    Display& d = TheDisplay();
    oldMonitors = d.layout.monitors;
    // The old work areas must be gathered before ApplyLayout overwrites what WorkAreaOf computes
    // them from.
    for (size_t i = 0; i < oldMonitors.size(); ++i) oldWork.push_back(WorkAreaOf(MonitorHandle(i)));
    ApplyLayout(d, layout);
    bpp = d.bitsPerPixel;
    if (auto desk = Find(Desktop())) {
      RECT m = d.layout.monitors.front();
      desk->rect = m;
      desk->client = RECT{0, 0, m.right - m.left, m.bottom - m.top};
    }
  }
  UpdateTaskBarWindow();
  std::vector<RECT> newWork;
  for (size_t i = 0; i < layout.monitors.size(); ++i) newWork.push_back(WorkAreaOf(MonitorHandle(i)));
  // Compares position by position, so the same monitors in another order count as a change. That
  // is intended to matter, as the first one is the primary.
  auto same = [](const std::vector<RECT>& a, const std::vector<RECT>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
      if (!EqualRect(&a[i], &b[i])) return false;
    return true;
  };
  const RECT& p = layout.monitors.front();
  // Sent only when the monitors themselves changed. A moved panel that alters just a work area
  // skips this and leads only to the WM_SETTINGCHANGE at the end.
  if (!same(oldMonitors, layout.monitors))
    SendNotifyMessage(HWND_BROADCAST, WM_DISPLAYCHANGE, static_cast<WPARAM>(bpp),
                      MAKELPARAM(p.right - p.left, p.bottom - p.top));
  if (same(oldWork, newWork)) return;
  // Maximised top-level windows keep filling the work area of their monitor.
  std::vector<HWND> maximised;
  {
    // Handles are collected under the lock but the windows are moved after its release, because
    // SetWindowPos runs window procedures.
    Guard g(Lock());
    if (auto desk = DesktopWindowObject())
      for (HWND h : desk->children) {
        auto w = Find(h);
        if (w && !(w->flags & kSystem) && (w->style & WS_MAXIMIZE) && !(w->style & WS_CHILD)) maximised.push_back(h);
      }
  }
  for (HWND h : maximised) {
    // Moving one window can make its program destroy another on the list.
    if (!IsWindow(h)) continue;
    MINMAXINFO mmi;
    GetMinMax(h, &mmi);
    RECT work = WorkAreaOf(MonitorFromWindow(h, MONITOR_DEFAULTTOPRIMARY));
    // The maximised position is an offset from the work area's corner: an offset of -4,-4 on a
    // work area starting at 1920,0 gives 1916,-4.
    POINT pos{work.left + mmi.ptMaxPosition.x, work.top + mmi.ptMaxPosition.y};
    {
      Guard g(Lock());
      // The stored placement is updated as well, so it agrees with where the window is about to be
      // put.
      if (auto w = Find(h)) w->placement.ptMaxPosition = pos;
    }
    SetWindowPos(h, nullptr, pos.x, pos.y, mmi.ptMaxSize.x, mmi.ptMaxSize.y, SWP_NOZORDER | SWP_NOACTIVATE);
  }
  // Broadcast after the windows have been moved, so a program that reacts by looking at them finds
  // their new places.
  SendNotifyMessage(HWND_BROADCAST, WM_SETTINGCHANGE, SPI_SETWORKAREA, 0);
}

ScreenLayout CurrentScreenLayout() {
  Guard g(Lock());
  Display& d = TheDisplay();
  ScreenLayout out;
  out.monitors = d.layout.monitors;
  // Fills in one work area per monitor even when headless, where the stored list is empty.
  for (size_t i = 0; i < out.monitors.size(); ++i) out.work.push_back(WorkAreaOf(MonitorHandle(i)));
  out.bitsPerPixel = d.bitsPerPixel;
  return out;
}

// Calling TheDisplay settles the back end first. A call made from within its start still sees
// kChoosing and answers headless.
const char* DisplayBackendName() { return TheDisplay().backend.load() == kSdl ? "sdl" : "headless"; }

}  // namespace platform

HMONITOR WINAPI MonitorFromRect(LPCRECT rect, DWORD flags) {
  if (!rect) return nullptr;
  Guard g(Lock());
  const auto& mons = TheDisplay().layout.monitors;
  long bestArea = 0;
  int best = -1;
  for (size_t i = 0; i < mons.size(); ++i) {
    RECT x;
    if (IntersectRect(&x, rect, &mons[i])) {
      long area = static_cast<long>(x.right - x.left) * (x.bottom - x.top);
      // Only a strictly larger overlap replaces the best so far, so on a tie the monitor listed
      // first wins. An empty rectangle overlaps nothing and falls through to the flags.
      if (area > bestArea) {
        bestArea = area;
        best = static_cast<int>(i);
      }
    }
  }
  if (best >= 0) return MonitorHandle(static_cast<size_t>(best));
  if (flags == MONITOR_DEFAULTTOPRIMARY) return MonitorHandle(0);
  if (flags == MONITOR_DEFAULTTONEAREST) {
    long bestDist = LONG_MAX;
    best = 0;
    for (size_t i = 0; i < mons.size(); ++i) {
      const RECT& m = mons[i];
      // The gap is zero on an axis where the two spans overlap. The added 1 keeps a rectangle that
      // merely touches the edge apart from one that overlaps: with a monitor ending at 1920, a
      // left edge of 2000 gives 81.
      long dx = rect->right <= m.left ? m.left - rect->right + 1 : (rect->left >= m.right ? rect->left - m.right + 1 : 0);
      long dy = rect->bottom <= m.top ? m.top - rect->bottom + 1 : (rect->top >= m.bottom ? rect->top - m.bottom + 1 : 0);
      // The squared distance is enough for ranking, so no root is taken.
      long dist = dx * dx + dy * dy;
      if (dist < bestDist) {
        bestDist = dist;
        best = static_cast<int>(i);
      }
    }
    return MonitorHandle(static_cast<size_t>(best));
  }
  return nullptr;
}

HMONITOR WINAPI MonitorFromPoint(POINT pt, DWORD flags) {
  // Right and bottom edges are exclusive, so the point becomes a one-pixel rectangle. On screens
  // side by side, x = 1920 falls on the one that starts there.
  RECT r{pt.x, pt.y, pt.x + 1, pt.y + 1};
  return MonitorFromRect(&r, flags);
}

HMONITOR WINAPI MonitorFromWindow(HWND hwnd, DWORD flags) {
  RECT r;
  // A handle that is no window has no position to measure from, so both non-null flags give the
  // primary monitor.
  if (!GetWindowRect(hwnd, &r)) return flags == MONITOR_DEFAULTTONULL ? nullptr : MonitorHandle(0);
  if (IsIconic(hwnd)) {
    WINDOWPLACEMENT wp{sizeof(wp)};
    GetWindowPlacement(hwnd, &wp);
    // A minimised window is judged by the place it will be restored to, not by where its icon
    // sits.
    r = wp.rcNormalPosition;
  }
  // A window with no width or height would intersect nothing, so it is widened to one pixel and
  // still found on its monitor.
  if (r.right <= r.left) r.right = r.left + 1;
  if (r.bottom <= r.top) r.bottom = r.top + 1;
  return MonitorFromRect(&r, flags);
}

BOOL WINAPI GetMonitorInfo(HMONITOR monitor, LPMONITORINFO info) {
  Guard g(Lock());
  int i = MonitorIndex(monitor);
  if (i < 0 || !info || info->cbSize < sizeof(MONITORINFO)) {
    // A bad monitor handle takes priority in the error code over a null or undersized structure.
    SetLastError(i < 0 ? ERROR_INVALID_MONITOR_HANDLE : ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  info->rcMonitor = TheDisplay().layout.monitors[static_cast<size_t>(i)];
  info->rcWork = WorkAreaOf(monitor);
  info->dwFlags = i == 0 ? MONITORINFOF_PRIMARY : 0;
  // The caller's cbSize tells which structure it passed, so the device name is written only if
  // there is room for it. Index 0 becomes \\.\DISPLAY1.
  if (info->cbSize >= sizeof(MONITORINFOEX)) {
    auto* ex = reinterpret_cast<MONITORINFOEX*>(info);
    std::snprintf(ex->szDevice, sizeof(ex->szDevice), "\\\\.\\DISPLAY%d", i + 1);
  }
  return TRUE;
}

BOOL WINAPI EnumDisplayMonitors(HDC, LPCRECT clip, MONITORENUMPROC proc, LPARAM data) {
  if (!proc) return FALSE;
  std::vector<RECT> mons;
  {
    Guard g(Lock());
    // Works on a copy so that the callback runs without the lock and may change the layout without
    // upsetting the loop.
    mons = TheDisplay().layout.monitors;
  }
  for (size_t i = 0; i < mons.size(); ++i) {
    RECT r = mons[i];
    // The callback receives the part of the monitor inside the clip rectangle, and monitors wholly
    // outside are skipped.
    if (clip && !IntersectRect(&r, &mons[i], clip)) continue;
    // A callback that returns FALSE ends the enumeration, and the function then reports FALSE too.
    if (!proc(MonitorHandle(i), nullptr, &r, data)) return FALSE;
  }
  return TRUE;
}

int WINAPI GetSystemMetrics(int index) {
  RECT primary, virt, work;
  size_t count;
  {
    Guard g(Lock());
    const auto& mons = TheDisplay().layout.monitors;
    primary = mons.front();
    virt = primary;
    // The virtual screen is the bounding box of all monitors. One from 0 to 1920 with another from
    // -1280 to 0 beside it gives a left edge of -1280 and a width of 3200.
    for (const RECT& m : mons) UnionRect(&virt, &virt, &m);
    count = mons.size();
  }
  work = WorkAreaOf(MonitorHandle(0));
  switch (index) {
    case SM_CXSCREEN: return primary.right - primary.left;
    case SM_CYSCREEN: return primary.bottom - primary.top;
    case SM_CXVSCROLL: case SM_CYHSCROLL: case SM_CYVSCROLL: case SM_CXHSCROLL: return 16;
    case SM_CYVTHUMB: case SM_CXHTHUMB: return 16;
    case SM_CYCAPTION: return 19;
    case SM_CXBORDER: case SM_CYBORDER: return 1;
    case SM_CXDLGFRAME: case SM_CYDLGFRAME: return 3;
    case SM_CXFRAME: case SM_CYFRAME: return 4;
    case SM_CXICON: case SM_CYICON: case SM_CXCURSOR: case SM_CYCURSOR: return 32;
    case SM_CYMENU: return 19;
    case SM_CXFULLSCREEN: return work.right - work.left;
    // Subtracts the caption height, the same 19 that SM_CYCAPTION returns, so the two must change
    // together.
    case SM_CYFULLSCREEN: return work.bottom - work.top - 19;
    case SM_CYKANJIWINDOW: return 0;
    case SM_MOUSEPRESENT: return 1;
    case SM_DEBUG: return 0;
    case SM_SWAPBUTTON: return Input().swapButtons ? 1 : 0;
    case SM_CXMIN: return 112;
    case SM_CYMIN: return 27;
    case SM_CXSIZE: case SM_CYSIZE: return 18;
    case SM_CXMINTRACK: return 112;
    case SM_CYMINTRACK: return 27;
    case SM_CXDOUBLECLK: case SM_CYDOUBLECLK: return 4;
    case SM_CXICONSPACING: case SM_CYICONSPACING: return 75;
    case SM_MENUDROPALIGNMENT: return 0;
    case SM_DBCSENABLED: return 1;
    case SM_CMOUSEBUTTONS: return 3;
    case SM_CXEDGE: case SM_CYEDGE: return 2;
    case SM_CXMINSPACING: return 160;
    case SM_CYMINSPACING: return 24;
    case SM_CXSMICON: case SM_CYSMICON: return 16;
    case SM_CYSMCAPTION: return 16;
    case SM_CXSMSIZE: return 12;
    case SM_CYSMSIZE: return 15;
    case SM_CXMENUSIZE: case SM_CYMENUSIZE: return 18;
    case SM_ARRANGE: return 8;
    case SM_CXMINIMIZED: return 160;
    case SM_CYMINIMIZED: return 24;
    case SM_CXMAXTRACK: return virt.right - virt.left + 12;
    case SM_CYMAXTRACK: return virt.bottom - virt.top + 12;
    case SM_CXMAXIMIZED: return work.right - work.left + 8;
    case SM_CYMAXIMIZED: return work.bottom - work.top + 8;
    case SM_NETWORK: return 3;
    case SM_CLEANBOOT: return 0;
    case SM_CXDRAG: case SM_CYDRAG: return 4;
    case SM_SHOWSOUNDS: return 0;
    case SM_CXMENUCHECK: case SM_CYMENUCHECK: return 13;
    case SM_SLOWMACHINE: case SM_MIDEASTENABLED: return 0;
    case SM_MOUSEWHEELPRESENT: return 1;
    case SM_XVIRTUALSCREEN: return virt.left;
    case SM_YVIRTUALSCREEN: return virt.top;
    case SM_CXVIRTUALSCREEN: return virt.right - virt.left;
    case SM_CYVIRTUALSCREEN: return virt.bottom - virt.top;
    case SM_CMONITORS: return static_cast<int>(count);
    case SM_SAMEDISPLAYFORMAT: return 1;
    case SM_CXFOCUSBORDER: case SM_CYFOCUSBORDER: return 1;
    case SM_REMOTESESSION: return 0;
  }
  // An unknown index gives 0, which a caller cannot tell from a metric whose value is 0.
  return 0;
}

BOOL WINAPI SystemParametersInfo(UINT action, UINT param, PVOID data, UINT) {
  switch (action) {
    case SPI_GETWORKAREA:
      // A null buffer leaves the switch and ends in the same ERROR_INVALID_PARAMETER failure as an
      // unknown action. The other queries follow this pattern.
      if (!data) break;
      *static_cast<RECT*>(data) = WorkAreaOf(MonitorHandle(0));
      return TRUE;
    case SPI_GETDRAGFULLWINDOWS:
    case SPI_GETFONTSMOOTHING:
    case SPI_GETKEYBOARDCUES:
      if (!data) break;
      *static_cast<BOOL*>(data) = TRUE;
      return TRUE;
    case SPI_GETBEEP:
    case SPI_GETMENUANIMATION:
    case SPI_GETFLATMENU:
    case SPI_GETSHOWSOUNDS:
      if (!data) break;
      *static_cast<BOOL*>(data) = FALSE;
      return TRUE;
    case SPI_GETWHEELSCROLLLINES:
      if (!data) break;
      *static_cast<UINT*>(data) = 3;
      return TRUE;
    case SPI_GETMOUSEHOVERWIDTH:
    case SPI_GETMOUSEHOVERHEIGHT:
      if (!data) break;
      *static_cast<UINT*>(data) = 4;
      return TRUE;
    case SPI_GETMOUSEHOVERTIME:
      if (!data) break;
      *static_cast<UINT*>(data) = 400;
      return TRUE;
    case SPI_GETKEYBOARDDELAY:
      if (!data) break;
      *static_cast<int*>(data) = 1;
      return TRUE;
    case SPI_GETKEYBOARDSPEED:
      if (!data) break;
      *static_cast<DWORD*>(data) = 31;
      return TRUE;
    case SPI_GETBORDER:
      if (!data) break;
      *static_cast<int*>(data) = 1;
      return TRUE;
    case SPI_SETDOUBLECLICKTIME:
      // Takes its value from param, so data may be null here.
      SetDoubleClickTime(param);
      return TRUE;
    case SPI_GETHIGHCONTRAST:
      // Fails without touching data or the last error, unlike the failures that leave the switch.
      return FALSE;
  }
  SetLastError(ERROR_INVALID_PARAMETER);
  return FALSE;
}

HWND WINAPI GetShellWindow() { return GetDesktopWindow(); }

UINT_PTR WINAPI SHAppBarMessage(DWORD message, PAPPBARDATA data) {
  // Works from a copy of the layout, so the tests below need no lock.
  test::DisplayLayout l = test::CurrentDisplay();
  switch (message) {
    case ABM_GETSTATE:
      if (!l.taskBar) return ABS_ALWAYSONTOP;
      return ABS_ALWAYSONTOP | (l.taskBarAutoHide ? ABS_AUTOHIDE : 0);
    case ABM_GETTASKBARPOS:
      if (!data || !l.taskBar) return FALSE;
      {
        Guard g(Lock());
        data->rc = TaskBarRect();
        data->uEdge = l.taskBarEdge;
        data->hWnd = TheDisplay().taskBar;
      }
      return TRUE;
    case ABM_GETAUTOHIDEBAR:
      // Answers only for the edge the hidden bar really occupies; a query about another edge gets
      // 0, meaning no bar there.
      if (!data || !l.taskBar || !l.taskBarAutoHide || data->uEdge != l.taskBarEdge) return 0;
      return reinterpret_cast<UINT_PTR>(TheDisplay().taskBar);
    case ABM_NEW:
    case ABM_REMOVE:
    case ABM_QUERYPOS:
    case ABM_SETPOS:
    case ABM_ACTIVATE:
    case ABM_SETAUTOHIDEBAR:
      // These requests are acknowledged but change nothing: a program's own bar reserves no space
      // in WorkAreaOf, and data is left as passed in.
      return TRUE;
  }
  return 0;
}
