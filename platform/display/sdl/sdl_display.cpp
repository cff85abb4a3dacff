// The on-screen back end: the program's part of the virtual screen in one SDL window. By
// default the window takes the place and size of the program's shown top-level windows (their
// bounding box on the display, shaped to them), moves and sizes with them and gives the
// screen back while none is shown, so the other programs' windows show beside and below it;
// with PLATFORM_SCREEN_SIZE it shows the whole virtual screen, desktop and all, in a window
// of that size. Its thread owns SDL's video: it turns SDL events into the window manager's
// input and layout changes, and presents the damaged parts of the virtual screen at most once
// per display refresh, so painting never waits for the screen and a burst of repaints costs
// one frame.
#include <errno.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/detail/gdi.h"
#include "platform/detail/text.h"
#include "platform/winkernel.h"
#include "sdl_backend.h"

namespace platform::sdl {

namespace {

struct Request {
  std::function<void()> fn;
  bool done = false;
};

struct Backend {
  std::thread thread;
  std::mutex lock;
  std::condition_variable cv;
  bool started = false, ok = false, finished = false;
  std::atomic<bool> quit{false};
  std::thread::id id;
  std::deque<std::shared_ptr<Request>> requests;
  Uint32 wakeEvent = 0;

  // Owned by the back end's thread.
  SDL_Window* window = nullptr;
  // The window is mapped when the program first shows a top-level window, so a process
  // that only asks about windows (FindWindow, a helper tool) never covers the screen.
  bool mapped = false;
  // The window follows the program's shown top-level windows (else it shows the whole
  // virtual screen): it shows the part view of the virtual screen, whose origin lies at base
  // on the display, shaped to the windows' rectangles (shape, window coordinates).
  bool follow = false;
  POINT base{0, 0};
  RECT view{0, 0, 0, 0};
  std::vector<RECT> shape;
  bool minimized = false;  // iconified because the program's windows are
  bool windowManager = true;
  // Where on the display the pointer event being read happened.
  POINT eventAt{0, 0};
  bool eventKnown = false;
  bool maximizeWhenMapped = false;
  std::string title;
  Uint64 titleCheckedAt = 0;
  bool fullscreen = false;
  int refreshHz = 60;
  POINT origin{0, 0};
  bool fullRedraw = true;
  InputMapper input;
  CursorShower cursor;
  bool textInput = false;
  RECT imeArea{-1, -1, -1, -1};
  ScreenLayout layout;
};

Backend& TheBackend() {
  static Backend* b = new Backend;
  return *b;
}

bool ParseSize(const char* s, int* w, int* h) {
  if (!s) return false;
  char* end = nullptr;
  long x = std::strtol(s, &end, 10);
  if (end == s || (*end != 'x' && *end != 'X')) return false;
  const char* rest = end + 1;
  long y = std::strtol(rest, &end, 10);
  if (end == rest || *end) return false;
  if (x < 320 || y < 200 || x > 16384 || y > 16384) return false;
  *w = static_cast<int>(x);
  *h = static_cast<int>(y);
  return true;
}

// The layout for a window client area of w x h: one monitor; the work area is the whole
// monitor, or the display's usable part when the window covers the display.
ScreenLayout LayoutFor(Backend& b, int w, int h) {
  ScreenLayout l;
  l.monitors.push_back(RECT{0, 0, w, h});
  RECT work{0, 0, w, h};
  if (b.fullscreen) {
    int d = SDL_GetWindowDisplayIndex(b.window);
    SDL_Rect all, usable;
    if (d >= 0 && SDL_GetDisplayBounds(d, &all) == 0 && SDL_GetDisplayUsableBounds(d, &usable) == 0) {
      RECT u{usable.x - all.x, usable.y - all.y, usable.x - all.x + usable.w, usable.y - all.y + usable.h};
      RECT x;
      if (IntersectRect(&x, &u, &work)) work = x;
    }
  }
  l.work.push_back(work);
  SDL_DisplayMode mode;
  int d = SDL_GetWindowDisplayIndex(b.window);
  l.bitsPerPixel = 32;
  if (d >= 0 && SDL_GetCurrentDisplayMode(d, &mode) == 0) {
    int bpp = SDL_BITSPERPIXEL(mode.format);
    if (bpp >= 15) l.bitsPerPixel = bpp == 24 ? 32 : bpp;
  }
  return l;
}

// PLATFORM_SCREEN_TITLE when set, else the text of the program's main window (as its
// caption shows it), else the program's name.
std::string WindowTitle(const std::string& windowText) {
  const char* t = std::getenv("PLATFORM_SCREEN_TITLE");
  if (t && *t) return t;
  if (!windowText.empty()) return AcpToUtf8(windowText);
  return program_invocation_short_name ? program_invocation_short_name : "screen";
}

// Only the drivers that put a window on a screen; SDL would otherwise settle for an
// off-screen one and the program would run where nobody sees it. SDL_VIDEODRIVER, when
// set, is taken as it stands.
bool InitOnScreenVideo(std::string* error) {
  DropErrorsOfWakeUpsToGoneWindows();
  const char* chosen = std::getenv("SDL_VIDEODRIVER");
  if (chosen && *chosen) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0) return true;
    *error = SDL_GetError();
    return false;
  }
  std::string tried;
  for (const char* driver : {"x11", "wayland"}) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, driver);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0) return true;
    tried += std::string(tried.empty() ? "" : "; ") + driver + ": " + SDL_GetError();
  }
  *error = tried;
  return false;
}

bool OpenWindow(Backend& b, std::string* error) {
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
  SDL_SetHint(SDL_HINT_IME_SHOW_UI, "1");
  if (!InitOnScreenVideo(error)) return false;
  // SDL starts with text input on; it is on only while a focus window may compose, so
  // nobody sees it on before the input method has followed the focus.
  SDL_StopTextInput();
  SDL_Rect usable{0, 0, 1280, 800};
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) SDL_GetDisplayBounds(0, &usable);
  SDL_DisplayMode mode;
  if (SDL_GetDesktopDisplayMode(0, &mode) == 0 && mode.refresh_rate > 0) b.refreshHz = std::clamp(mode.refresh_rate, 24, 240);
  // PLATFORM_SCREEN_SIZE: WIDTHxHEIGHT for a window of that size, "fullscreen" for the
  // whole display; by default the virtual screen is the display's usable area and the window
  // follows the program's windows on it.
  const char* size = std::getenv("PLATFORM_SCREEN_SIZE");
  int w = usable.w, h = usable.h;
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  int x = usable.x, y = usable.y;
  if (!size || !*size) {
    b.follow = true;
    b.base = POINT{usable.x, usable.y};
    flags = SDL_WINDOW_BORDERLESS | SDL_WINDOW_ALLOW_HIGHDPI;
    // The surface in the video driver's own memory: one drawn through a renderer makes the
    // window anew, losing its place and shape.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  } else if (std::strcmp(size, "fullscreen") == 0) {
    SDL_Rect all;
    if (SDL_GetDisplayBounds(0, &all) == 0) {
      w = all.w;
      h = all.h;
      x = all.x;
      y = all.y;
    }
    flags = SDL_WINDOW_FULLSCREEN_DESKTOP;
    b.fullscreen = true;
  } else {
    if (!ParseSize(size, &w, &h))
      std::fprintf(stderr, "display: PLATFORM_SCREEN_SIZE=%s is not WIDTHxHEIGHT (320x200 and up) or fullscreen\n", size);
    if (ParseSize(size, &w, &h)) {
      x = SDL_WINDOWPOS_CENTERED;
      y = SDL_WINDOWPOS_CENTERED;
    } else {
      flags |= SDL_WINDOW_MAXIMIZED;
    }
  }
  if (w < 320 || h < 200) {
    w = 1280;
    h = 800;
  }
  if (flags & SDL_WINDOW_MAXIMIZED) {
    flags &= ~SDL_WINDOW_MAXIMIZED;
    b.maximizeWhenMapped = true;
  }
  b.title = WindowTitle(std::string());
  b.window = SDL_CreateWindow(b.title.c_str(), x, y, w, h, flags | SDL_WINDOW_HIDDEN);
  if (!b.window) {
    *error = SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    return false;
  }
  if (b.follow) {
    b.windowManager = WindowManagerRuns(b.window);
    // Pointer events' own X events say where the window stood as they happened.
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
  } else {
    SDL_GetWindowSize(b.window, &w, &h);
  }
  b.layout = LayoutFor(b, w, h);
  b.wakeEvent = SDL_RegisterEvents(1);
  return true;
}

// Copies the damaged rectangles of the virtual screen into the window and shows them.
void Present(Backend& b) {
  SDL_Surface* surface = SDL_GetWindowSurface(b.window);
  if (!surface) return;
  std::vector<SDL_Rect> rects;
  LockScreen();
  ScreenInfo info = ScreenSurface();
  std::vector<RECT> damage = TakeDamage();
  if (info.buffer.pixels) {
    // The virtual screen's point at the window's top left.
    if (!b.follow) b.origin = info.origin;
    if (b.fullRedraw) {
      damage.assign(1, RECT{info.origin.x, info.origin.y, info.origin.x + info.buffer.width,
                            info.origin.y + info.buffer.height});
      b.fullRedraw = false;
    }
    const int shownW = info.origin.x + info.buffer.width - b.origin.x, shownH = info.origin.y + info.buffer.height - b.origin.y;
    RECT bounds{0, 0, std::min(shownW, surface->w), std::min(shownH, surface->h)};
    bool direct = surface->format->format == SDL_PIXELFORMAT_RGB888 || surface->format->format == SDL_PIXELFORMAT_ARGB8888;
    if (SDL_MUSTLOCK(surface)) SDL_LockSurface(surface);
    for (RECT r : damage) {
      OffsetRect(&r, -b.origin.x, -b.origin.y);
      RECT c;
      if (!IntersectRect(&c, &r, &bounds)) continue;
      int cw = c.right - c.left, ch = c.bottom - c.top;
      const int sx = c.left + b.origin.x - info.origin.x, sy = c.top + b.origin.y - info.origin.y;
      const uint32_t* src = info.buffer.Row(sy) + sx;
      uint8_t* dst = static_cast<uint8_t*>(surface->pixels) + static_cast<ptrdiff_t>(c.top) * surface->pitch +
                     c.left * surface->format->BytesPerPixel;
      if (direct) {
        for (int row = 0; row < ch; ++row)
          std::memcpy(dst + static_cast<ptrdiff_t>(row) * surface->pitch, src + row * info.buffer.stride,
                      static_cast<size_t>(cw) * 4);
      } else {
        SDL_ConvertPixels(cw, ch, SDL_PIXELFORMAT_RGB888, src, static_cast<int>(info.buffer.stride * 4),
                          surface->format->format, dst, surface->pitch);
      }
      rects.push_back(SDL_Rect{c.left, c.top, cw, ch});
    }
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
  }
  UnlockScreen();
  if (!rects.empty()) SDL_UpdateWindowSurfaceRects(b.window, rects.data(), static_cast<int>(rects.size()));
}

// The input method follows the focus window: on where it may compose, its candidates
// next to the caret.
void UpdateInputMethod(Backend& b) {
  InputMethodState ime = CurrentInputMethod();
  if (ime.enabled != b.textInput || ime.enabled != (SDL_IsTextInputActive() == SDL_TRUE)) {
    if (ime.enabled) SDL_StartTextInput();
    else SDL_StopTextInput();
    b.textInput = ime.enabled;
    b.imeArea = RECT{-1, -1, -1, -1};
  }
  if (ime.enabled && !EqualRect(&ime.area, &b.imeArea)) {
    b.imeArea = ime.area;
    SDL_Rect r{ime.area.left - b.origin.x, ime.area.top - b.origin.y, std::max<int>(1, ime.area.right - ime.area.left),
               std::max<int>(1, ime.area.bottom - ime.area.top)};
    SDL_SetTextInputRect(&r);
  }
}

void Resized(Backend& b, int w, int h) {
  if (w <= 0 || h <= 0) return;
  ScreenLayout l = LayoutFor(b, w, h);
  if (!b.layout.monitors.empty() && EqualRect(&l.monitors[0], &b.layout.monitors[0]) && !b.layout.work.empty() &&
      EqualRect(&l.work[0], &b.layout.work[0]))
    return;
  b.layout = l;
  SetScreenLayout(l);
  b.fullRedraw = true;
}

BOOL CALLBACK CloseOne(HWND hwnd, LPARAM) {
  if (IsWindowVisible(hwnd) && !GetWindow(hwnd, GW_OWNER)) PostMessage(hwnd, WM_CLOSE, 0, 0);
  return TRUE;
}

// The desktop minimised or restored the window that follows the program's windows: the
// program's main windows follow it (the window manager's own requests are not answered).
void FollowDesktopState(bool minimized) {
  for (const ShownTopLevel& w : ShownTopLevelWindows())
    if (!w.owned && w.iconic != minimized) PostMessage(w.hwnd, WM_SYSCOMMAND, minimized ? SC_MINIMIZE : SC_RESTORE, 0);
}

void HandleWindowEvent(Backend& b, const SDL_WindowEvent& e) {
  switch (e.event) {
    case SDL_WINDOWEVENT_SIZE_CHANGED:
      // A window that follows the program's windows is sized by them alone.
      if (!b.follow) Resized(b, e.data1, e.data2);
      break;
    case SDL_WINDOWEVENT_EXPOSED: b.fullRedraw = true; break;
    case SDL_WINDOWEVENT_RESTORED:
      b.fullRedraw = true;
      if (b.follow && b.minimized) FollowDesktopState(false);
      break;
    case SDL_WINDOWEVENT_MINIMIZED:
      if (b.follow && b.mapped) FollowDesktopState(true);
      break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
      ReleaseHeldKeys();
      b.input.Reset();
      break;
    case SDL_WINDOWEVENT_LEAVE:
      // Off the virtual screen: hover and leave tracking end as when the mouse leaves a window.
      FeedMouseInput(WM_MOUSEMOVE, POINT{b.layout.monitors[0].left - 1, b.layout.monitors[0].top - 1});
      break;
    case SDL_WINDOWEVENT_CLOSE: EnumWindows(CloseOne, 0); break;
    default: break;
  }
}

// The virtual screen's point at the window's top left for the input event being read, such
// that the event's window coordinates land where it happened on the display, while the
// window follows windows that move.
POINT EventOrigin(const Backend& b, const SDL_Event& e) {
  if (!b.follow || !b.eventKnown) return b.origin;
  POINT in;
  if (e.type == SDL_MOUSEMOTION) in = POINT{e.motion.x, e.motion.y};
  else if (e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_MOUSEBUTTONUP) in = POINT{e.button.x, e.button.y};
  else return b.origin;
  return POINT{b.eventAt.x - b.base.x - in.x, b.eventAt.y - b.base.y - in.y};
}

void RunRequests(Backend& b) {
  for (;;) {
    std::shared_ptr<Request> r;
    {
      std::lock_guard<std::mutex> g(b.lock);
      if (b.requests.empty()) return;
      r = b.requests.front();
      b.requests.pop_front();
    }
    r->fn();
    {
      std::lock_guard<std::mutex> g(b.lock);
      r->done = true;
    }
    b.cv.notify_all();
  }
}

bool SameRects(const std::vector<RECT>& a, const std::vector<RECT>& c) {
  return a.size() == c.size() && std::equal(a.begin(), a.end(), c.begin(), [](const RECT& x, const RECT& y) {
           return EqualRect(&x, &y) != FALSE;
         });
}

// The window takes the bounding box of the program's shown windows on the virtual screen,
// shaped to them; with none shown it is hidden, or iconified while a minimised one may be
// given back by the window manager.
void FollowShownWindows(Backend& b) {
  const RECT screen = b.layout.monitors[0];
  std::vector<RECT> parts;
  RECT box{0, 0, 0, 0};
  bool iconic = false;
  for (const ShownTopLevel& w : ShownTopLevelWindows()) {
    RECT r;
    if (w.iconic) iconic = iconic || !w.owned;
    else if (IntersectRect(&r, &w.rect, &screen)) {
      parts.push_back(r);
      UnionRect(&box, &box, &r);
    }
  }
  if (parts.empty()) {
    if (!b.mapped) return;
    if (iconic && b.windowManager) {
      SDL_MinimizeWindow(b.window);
      b.minimized = true;
    } else {
      SDL_HideWindow(b.window);
    }
    b.mapped = false;
    return;
  }
  if (!EqualRect(&box, &b.view)) {
    if (box.left != b.view.left || box.top != b.view.top) SDL_SetWindowPosition(b.window, box.left + b.base.x, box.top + b.base.y);
    if (box.right - box.left != b.view.right - b.view.left || box.bottom - box.top != b.view.bottom - b.view.top)
      SDL_SetWindowSize(b.window, box.right - box.left, box.bottom - box.top);
    b.view = box;
    b.origin = POINT{box.left, box.top};
    b.fullRedraw = true;
  }
  for (RECT& r : parts) OffsetRect(&r, -box.left, -box.top);
  if (!SameRects(parts, b.shape)) {
    ShapeWindow(b.window, parts);
    b.shape = parts;
  }
  if (b.mapped) return;
  b.mapped = true;
  b.titleCheckedAt = 0;  // titled as it maps
  if (b.minimized) SDL_RestoreWindow(b.window);
  b.minimized = false;
  SDL_ShowWindow(b.window);
  b.fullRedraw = true;
}

// Maps the window once the program shows a top-level window (or follows them), and keeps its
// title on the main window's text.
void FollowTopLevelWindows(Backend& b) {
  if (b.follow) FollowShownWindows(b);
  const Uint64 now = SDL_GetTicks64();
  if ((b.mapped || b.follow) && b.titleCheckedAt && now - b.titleCheckedAt < 250) return;
  b.titleCheckedAt = now;
  std::string text;
  if (!FirstShownTopLevelWindow(&text)) return;
  std::string title = WindowTitle(text);
  if (title != b.title) {
    b.title = title;
    SDL_SetWindowTitle(b.window, b.title.c_str());
  }
  if (b.mapped || b.follow) return;
  b.mapped = true;
  SDL_ShowWindow(b.window);
  if (b.maximizeWhenMapped) SDL_MaximizeWindow(b.window);
  b.fullRedraw = true;
}

// Raises the window once for each request the program made to come to the front.
void FollowFrontRequests(Backend& b) {
  static unsigned served = 0;
  const unsigned requests = ScreenToFrontRequests();
  if (requests == served || !b.mapped) return;
  served = requests;
  SDL_RaiseWindow(b.window);
  // A window manager gives the raised window the keyboard; without one, the window takes it.
  if (b.follow && !b.windowManager) SDL_SetWindowInputFocus(b.window);
}

void Frame(Backend& b) {
  FollowTopLevelWindows(b);
  if (!b.mapped) return;
  FollowFrontRequests(b);
  Present(b);
  b.cursor.Update();
  UpdateInputMethod(b);
}

void Run(Backend& b) {
  std::string error;
  bool ok = OpenWindow(b, &error);
  {
    std::lock_guard<std::mutex> g(b.lock);
    b.id = std::this_thread::get_id();
    b.started = true;
    b.ok = ok;
  }
  b.cv.notify_all();
  if (!ok) {
    std::fprintf(stderr, "display: no on-screen display (%s)\n", error.c_str());
    std::lock_guard<std::mutex> g(b.lock);
    b.finished = true;
    b.cv.notify_all();
    return;
  }
  const Uint64 period = std::max<Uint64>(1000 / static_cast<Uint64>(b.refreshHz), 4);
  Uint64 next = SDL_GetTicks64();
  bool quitSeen = false;
  while (!b.quit.load()) {
    Uint64 now = SDL_GetTicks64();
    int wait = next > now ? static_cast<int>(next - now) : 0;
    SDL_Event e;
    if (SDL_WaitEventTimeout(&e, wait)) {
      do {
        if (e.type == SDL_WINDOWEVENT) HandleWindowEvent(b, e.window);
        else if (e.type == SDL_QUIT) quitSeen = true;
        else if (e.type == SDL_SYSWMEVENT) b.eventKnown = PointerEventAt(e.syswm.msg, &b.eventAt);
        else {
          b.input.Handle(e, EventOrigin(b, e), b.textInput);
          b.eventKnown = false;
        }
      } while (SDL_PollEvent(&e));
    }
    (void)quitSeen;
    RunRequests(b);
    now = SDL_GetTicks64();
    if (now >= next) {
      Frame(b);
      next = now + period;
    }
  }
  RunRequests(b);
  b.cursor.Release();
  SDL_DestroyWindow(b.window);
  b.window = nullptr;
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  // With no other part of the library in use (sound has its own), its hints and its bus
  // connection go too; a later start sets them again.
  if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
  std::lock_guard<std::mutex> g(b.lock);
  b.finished = true;
  b.cv.notify_all();
}

void Stop() {
  Backend& b = TheBackend();
  {
    std::lock_guard<std::mutex> g(b.lock);
    if (!b.thread.joinable()) return;
  }
  StopSnapshots();
  UninstallClipboard();
  b.quit.store(true);
  SDL_Event wake{};
  wake.type = b.wakeEvent ? b.wakeEvent : static_cast<Uint32>(SDL_USEREVENT);
  SDL_PushEvent(&wake);
  // The thread may be waiting for a window's thread that is ending too: give it a moment.
  std::unique_lock<std::mutex> g(b.lock);
  bool done = b.cv.wait_for(g, std::chrono::seconds(2), [&] { return b.finished; });
  g.unlock();
  if (done) b.thread.join();
  else b.thread.detach();
}

}  // namespace

bool RunOnDisplayThread(std::function<void()> fn, int timeoutMs) {
  Backend& b = TheBackend();
  {
    std::lock_guard<std::mutex> g(b.lock);
    if (!b.ok || b.finished || b.quit.load()) return false;
    if (std::this_thread::get_id() == b.id) {
      fn();
      return true;
    }
  }
  auto r = std::make_shared<Request>();
  r->fn = std::move(fn);
  {
    std::lock_guard<std::mutex> g(b.lock);
    b.requests.push_back(r);
  }
  SDL_Event wake{};
  wake.type = b.wakeEvent;
  SDL_PushEvent(&wake);
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    {
      std::unique_lock<std::mutex> g(b.lock);
      if (b.cv.wait_for(g, std::chrono::milliseconds(10), [&] { return r->done || b.finished; })) {
        if (r->done) return true;
        break;
      }
    }
    // The back end's thread may be sending to one of our windows meanwhile.
    ServeSentMessages();
    if (std::chrono::steady_clock::now() >= deadline) break;
  }
  std::lock_guard<std::mutex> g(b.lock);
  auto it = std::find(b.requests.begin(), b.requests.end(), r);
  if (it != b.requests.end()) b.requests.erase(it);
  return r->done;
}

}  // namespace platform::sdl

using namespace platform;
using namespace platform::sdl;

// Called by the window manager when it chooses this back end. Opens the window and
// reports the layout; false when there is no display to open.
extern "C" PLATFORM_DISPLAY_API bool PlatformSdlStart(ScreenLayout* layout) {
  Backend& b = TheBackend();
  {
    std::lock_guard<std::mutex> g(b.lock);
    if (b.thread.joinable()) return false;
  }
  b.thread = std::thread([&b] { Run(b); });
  std::unique_lock<std::mutex> g(b.lock);
  b.cv.wait(g, [&] { return b.started; });
  if (!b.ok) {
    b.cv.wait(g, [&] { return b.finished; });
    g.unlock();
    b.thread.join();
    return false;
  }
  *layout = b.layout;
  g.unlock();
  InstallClipboard();
  std::atexit(Stop);
  return true;
}

// Ends the back end (the window closes); the layout stays as it was.
extern "C" PLATFORM_DISPLAY_API void PlatformSdlStop() { Stop(); }

// Started by the window manager (with either back end) when PLATFORM_SCREEN_PNG names a
// file: the virtual screen is written there every PLATFORM_SCREEN_PNG_INTERVAL ms.
extern "C" PLATFORM_DISPLAY_API bool PlatformSnapshotStart(const char* path, int intervalMs) {
  if (!path || !*path) return false;
  StartSnapshots(path, intervalMs);
  static bool registered = [] {
    std::atexit(StopSnapshots);
    return true;
  }();
  (void)registered;
  return true;
}

extern "C" PLATFORM_DISPLAY_API void PlatformSnapshotStop() { StopSnapshots(); }
