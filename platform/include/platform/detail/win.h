#pragma once
// The window manager's hand-over points for the other platform libraries: the region
// type, the device-context provider (GDI), the HRGN bridge, the remote transport
// (windows of other processes) and the display back ends. Not for the system's code.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/winuser.h"

namespace platform {

// A set of pixels as disjoint rectangles (right and bottom edges excluded).
class PLATFORM_WIN_API Region {
 public:
  Region() = default;
  explicit Region(const RECT& r) { Add(r); }

  bool Empty() const { return rects_.empty(); }
  const std::vector<RECT>& Rects() const { return rects_; }
  RECT Bounds() const;
  // NULLREGION, SIMPLEREGION or COMPLEXREGION.
  int Complexity() const;
  bool Contains(POINT p) const;
  bool Intersects(const RECT& r) const;
  bool operator==(const Region& other) const;  // same pixels

  void Clear() { rects_.clear(); }
  void Add(const RECT& r);  // union
  void Add(const Region& r);
  void Subtract(const RECT& r);
  void Subtract(const Region& r);
  void Intersect(const RECT& r);
  void Intersect(const Region& r);
  void Offset(int dx, int dy);

 private:
  std::vector<RECT> rects_;
};

// Supplies HDCs for BeginPaint/GetDC; the GDI library registers one. Regions are in
// screen coordinates; origin is the screen position of the DC's (0,0).
struct DCRequest {
  HWND hwnd;
  bool window;        // whole window (GetWindowDC) rather than client area
  bool paint;         // from BeginPaint
  POINT origin;       // screen point of logical (0,0)
  Region visible;     // visible region clipped by the clip styles (and window region)
  Region update;      // for paint: the area being painted; otherwise empty
};
class PLATFORM_WIN_API DCProvider {
 public:
  virtual ~DCProvider();
  virtual HDC Acquire(const DCRequest& request) = 0;
  virtual void Release(HWND hwnd, HDC dc) = 0;
  // Default drawing of DefWindowProc: background (WM_ERASEBKGND with the class brush)
  // and the non-client area (WM_NCPAINT, WM_NCACTIVATE). Update is in screen coordinates.
  virtual void FillBackground(HWND hwnd, HDC dc, HBRUSH brush, const RECT& client) {}
  virtual void DrawNonClient(HWND hwnd, const Region& update, bool active) {}
  // The window a DC of this provider draws into (WindowFromDC); nullptr for others.
  virtual HWND WindowOf(HDC dc) { return nullptr; }
  // Inverts the caret's rectangle (client coordinates) in the window: with the bitmap's
  // pixels, a grey pattern for (HBITMAP)1, else solid. Twice restores the pixels.
  virtual void InvertCaret(HWND hwnd, const RECT& rect, HBITMAP bitmap) {}
  // Copies the screen's pixels at dest offset by -delta to dest (screen coordinates), as
  // a moved window takes its pixels along. False when nothing was copied.
  virtual bool MoveScreenPixels(const Region& dest, POINT delta) { return false; }
};
// Replaces the provider (nullptr: dummy HDCs). Returns the previous one.
PLATFORM_WIN_API DCProvider* SetDCProvider(DCProvider* provider);

// Maps HRGN values to regions; the GDI library registers it. Without one, HRGN
// arguments other than NULL fail.
class PLATFORM_WIN_API RegionBridge {
 public:
  virtual ~RegionBridge();
  virtual bool Read(HRGN rgn, Region* out) = 0;
  virtual bool Write(HRGN rgn, const Region& region) = 0;
  // Takes ownership of an HRGN given to SetWindowRgn (deletes it when replaced).
  virtual void Delete(HRGN rgn) = 0;
};
PLATFORM_WIN_API RegionBridge* SetRegionBridge(RegionBridge* bridge);

// Default answers other libraries add to DefWindowProc (WM_CTLCOLOR*, WM_PRINT ...).
// A handler returns true when it answered the message.
using DefProcHandler = bool (*)(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result);
PLATFORM_WIN_API void AddDefWindowProcHandler(DefProcHandler handler);

// Windows that live in another process. The window manager asks the transport about
// every handle it does not know and hands it every delivery to such a handle.
enum class DeliveryKind { Send, SendTimeout, SendNotify, SendCallback, Post };
struct Delivery {
  DeliveryKind kind;
  HWND hwnd;
  UINT msg;
  WPARAM wParam;
  LPARAM lParam;
  UINT smtoFlags;
  UINT timeoutMs;
  SENDASYNCPROC callback;
  ULONG_PTR callbackData;
};
class PLATFORM_WIN_API RemoteTransport {
 public:
  virtual ~RemoteTransport();
  virtual bool Owns(HWND hwnd) = 0;
  // Delivers to a remote window. For sends, *result receives the answer; while waiting
  // the transport must keep serving the caller's sent messages (ServeSentMessages).
  virtual bool Deliver(const Delivery& d, LRESULT* result) = 0;
  // Top-level windows of other processes matching class and/or title (nullptr = any).
  virtual HWND Find(LPCSTR className, LPCSTR title, HWND after) = 0;
  virtual DWORD ThreadProcess(HWND hwnd, DWORD* pid) = 0;
  // The top-level windows of the other processes, each process's in its z-order.
  virtual std::vector<HWND> TopLevelWindows() { return {}; }
  // ShowWindow and SetForegroundWindow done by the window's own process; false when the
  // window is gone. *result is what the call answered there.
  virtual bool Show(HWND hwnd, int cmd, BOOL* result) { return false; }
  virtual bool Foreground(HWND hwnd) { return false; }
  // The window's style as its own process holds it; false when the window is gone.
  virtual bool Style(HWND hwnd, DWORD* style) { return false; }
};
PLATFORM_WIN_API RemoteTransport* SetRemoteTransport(RemoteTransport* transport);

// The one path every send and post takes. Returns FALSE for a dead window.
PLATFORM_WIN_API BOOL DeliverMessage(const Delivery& d, LRESULT* result);
// Serves the calling thread's inbox of sent messages (for waits outside the window
// manager). Returns the number served.
PLATFORM_WIN_API int ServeSentMessages();
// The calling thread's queue wake event, signalled when anything arrives for it.
PLATFORM_WIN_API HANDLE QueueWakeEvent();
// Brackets a modal loop of the calling thread (dialogs, message boxes, property sheets;
// nested loops count). While one runs, a few posted messages in a row give way to waiting
// input and painting, so a stream of posted messages (or one that posts itself again)
// never keeps a modal window from painting and taking keys and clicks.
PLATFORM_WIN_API void EnterModalLoop();
PLATFORM_WIN_API void LeaveModalLoop();
// Called on the looping thread with true as each modal loop starts and false as it ends (the
// script runtime stops counting script time meanwhile). Returns an id for removal.
PLATFORM_WIN_API int AddModalLoopListener(std::function<void(bool entering)> listener);
PLATFORM_WIN_API void RemoveModalLoopListener(int id);

// Geometry for the GDI library.
PLATFORM_WIN_API bool WindowScreenRect(HWND hwnd, RECT* window, RECT* client);
// Visible region of the client area (or whole window) in screen coordinates.
PLATFORM_WIN_API Region VisibleRegion(HWND hwnd, bool window, bool clipChildren, bool clipSiblings);

// ---- Display back ends -----------------------------------------------------------------
// The back end is chosen once, at the first use of the display: PLATFORM_DISPLAY=headless
// or sdl; unset, sdl where DISPLAY or WAYLAND_DISPLAY names a display and headless
// elsewhere. An on-screen back end that fails to start leaves the headless one in place.

// Monitors in virtual-screen coordinates (the first is the primary one and contains
// (0,0)) and the work area of each (empty: the whole monitor).
struct ScreenLayout {
  std::vector<RECT> monitors;
  std::vector<RECT> work;
  int bitsPerPixel = 32;
};
// Replaces the layout. The desktop window follows; when the primary monitor's size
// changed every top-level window gets WM_DISPLAYCHANGE (bits per pixel, MAKELPARAM(cx,
// cy)), and when a work area changed WM_SETTINGCHANGE (SPI_SETWORKAREA), both as
// notifications. Maximised windows are fitted to the new work area first (SetWindowPos:
// the caller waits for their threads, serving its own sent messages meanwhile).
PLATFORM_WIN_API void SetScreenLayout(const ScreenLayout& layout);
PLATFORM_WIN_API ScreenLayout CurrentScreenLayout();

// Device input from a back end; the same path SendInput and the test injector take.
// msg is WM_MOUSEMOVE, WM_[LRM]BUTTONDOWN/UP, WM_MOUSEWHEEL or WM_MOUSEHWHEEL (wheel:
// delta in WHEEL_DELTA units). scan 0 takes the scan code of the virtual key.
PLATFORM_WIN_API void FeedMouseInput(UINT msg, POINT screen, int wheel = 0);
PLATFORM_WIN_API void FeedKeyInput(UINT vk, UINT scan, bool down, bool extended);
// Committed text (UTF-8): WM_CHAR per code-page byte to the focus window.
PLATFORM_WIN_API void FeedTextInput(std::string_view utf8);
// Key-up for every key held down (the display lost the keyboard).
PLATFORM_WIN_API void ReleaseHeldKeys();

// The input method's state for the focus window: whether it may compose (a context is
// associated, open, and not in plain alphanumeric mode) and where its candidates go, a
// screen rectangle: the composition form of ImmSetCompositionWindow, else the caret
// reported by SetInputMethodCaret, else the bottom-left of the focus window's client area.
struct InputMethodState {
  bool enabled = false;
  RECT area{};
};
PLATFORM_WIN_API InputMethodState CurrentInputMethod();
// The caret code reports the caret (client coordinates of hwnd); an empty rect: none.
PLATFORM_WIN_API void SetInputMethodCaret(HWND hwnd, const RECT& caret);

// The topmost shown top-level window of this process, one without an owner (the
// program's main window, as a person sees it) before an owned one, with its text (system
// code page) when text is given; null while none is shown. Only this process's windows
// are looked at.
PLATFORM_WIN_API HWND FirstShownTopLevelWindow(std::string* text = nullptr);

// A shown top-level window of this process, as the on-screen back end follows them.
struct ShownTopLevel {
  HWND hwnd;
  RECT rect;    // screen coordinates
  bool owned;   // has an owner (a dialog, a pop-up)
  bool iconic;  // minimised: shows nothing on the screen
};
// The shown top-level windows of this process, topmost first.
PLATFORM_WIN_API std::vector<ShownTopLevel> ShownTopLevelWindows();

// Asks the back end to bring this process's screen in front of the other programs' (the
// on-screen back end raises the window that shows it); a program that shows a window for
// another program's request calls it. Each request is served once.
PLATFORM_WIN_API void RequestScreenToFront();
// How many requests were made so far.
PLATFORM_WIN_API unsigned ScreenToFrontRequests();

// The back end in use ("headless" or "sdl"); chooses it when not done yet.
PLATFORM_WIN_API const char* DisplayBackendName();

}  // namespace platform
