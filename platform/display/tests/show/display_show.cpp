// A top-level window with a push button, for the on-screen check: reports on the file
// named by argv[1] when it is up ("ready <back end> <x> <y>", the button's centre on the
// screen), when it has been moved or sized ("moved <left> <top> <right> <bottom>") and
// when a key goes down ("key <virtual key>") and when the button is clicked ("BN_CLICKED"),
// then ends. Ends by itself after a minute so
// a check that goes wrong never leaves it behind. With "send-to-gone-window" after the
// report file it first sends an X event to a window that does not exist, as SDL's wake-up
// does to a window destroyed meanwhile, and reports "sent" once the server has answered.
// With "gone-window-at-exit" it sends that event before the back end starts, on a connection
// it reads only as the program ends, after the back end has stopped, as SDL reads the errors
// of its wake-ups when its video ends.
// With "frame X Y W H" the window stands there and the report names its minimise button's
// centre too ("minimize <x> <y>"), and "popup" after the rectangle adds a pop-up the window
// owns, filled with kPopupColour, at 720,100 (120x80); with "maximized" it is a maximised window titled "Other"
// (class OtherFrame) filled with kOtherColour, another program beside the first. With
// "second-start CLASS" it starts as a second copy does: it restores the running program's
// window of that class when minimised, brings it to the front, reports "brought" and ends.
#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/detail/win.h"
#include "platform/win32.h"
#include "platform/winres.h"
#include "platform/wingdi.h"

// After the layer's headers: X's macros (None, Bool, Status) would rename their names.
#include <X11/Xlib.h>

namespace {

constexpr int kButtonId = 100;
constexpr COLORREF kOtherColour = RGB(200, 40, 40);
constexpr COLORREF kPopupColour = RGB(40, 160, 60);
std::string g_report;

void Report(const std::string& line) {
  FILE* f = std::fopen(g_report.c_str(), "a");
  if (!f) return;
  std::fprintf(f, "%s\n", line.c_str());
  std::fclose(f);
}

// Stands in for the standard button where the controls library has none: a raised face
// that sends BN_CLICKED to its parent when a click ends on it.
LRESULT CALLBACK OwnButtonProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd, &ps);
      RECT r;
      GetClientRect(hwnd, &r);
      FillRect(dc, &r, GetSysColorBrush(COLOR_BTNFACE));
      DrawEdge(dc, &r, GetCapture() == hwnd ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT);
      char text[64];
      int n = GetWindowText(hwnd, text, sizeof(text));
      SetBkMode(dc, TRANSPARENT);
      DrawText(dc, text, n, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_LBUTTONDOWN:
      SetCapture(hwnd);
      InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case WM_LBUTTONUP: {
      if (GetCapture() != hwnd) return 0;
      ReleaseCapture();
      InvalidateRect(hwnd, nullptr, TRUE);
      RECT r;
      GetClientRect(hwnd, &r);
      POINT p{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
      if (PtInRect(&r, p))
        SendMessage(GetParent(hwnd), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(hwnd), BN_CLICKED),
                    reinterpret_cast<LPARAM>(hwnd));
      return 0;
    }
  }
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

LRESULT CALLBACK FrameProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_COMMAND:
      if (LOWORD(wParam) == kButtonId && HIWORD(wParam) == BN_CLICKED) {
        Report("BN_CLICKED");
        PostQuitMessage(0);
      }
      return 0;
    case WM_EXITSIZEMOVE: {
      RECT r;
      GetWindowRect(hwnd, &r);
      Report("moved " + std::to_string(r.left) + " " + std::to_string(r.top) + " " + std::to_string(r.right) + " " +
             std::to_string(r.bottom));
      return 0;
    }
    case WM_KEYDOWN:
      Report("key " + std::to_string(wParam));
      return 0;
    case WM_TIMER:
      Report("timed out");
      PostQuitMessage(2);
      return 0;
    case WM_DESTROY:
      PostQuitMessage(1);
      return 0;
  }
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

// The Xlib calls of the checks below, through the process's libX11.
struct Xlib {
  decltype(&XOpenDisplay) open = nullptr;
  decltype(&XSendEvent) send = nullptr;
  decltype(&XSync) sync = nullptr;
  decltype(&XCloseDisplay) close = nullptr;
};

bool LoadXlib(int flags, Xlib* x) {
  void* lib = dlopen("libX11.so.6", RTLD_LAZY | flags);
  if (!lib) return false;
  x->open = reinterpret_cast<decltype(&XOpenDisplay)>(dlsym(lib, "XOpenDisplay"));
  x->send = reinterpret_cast<decltype(&XSendEvent)>(dlsym(lib, "XSendEvent"));
  x->sync = reinterpret_cast<decltype(&XSync)>(dlsym(lib, "XSync"));
  x->close = reinterpret_cast<decltype(&XCloseDisplay)>(dlsym(lib, "XCloseDisplay"));
  return x->open && x->send && x->sync && x->close;
}

// A connection of its own with an event to a window id no client holds, still in Xlib's
// buffer: the next round trip or the close sends it and reads the server's BadWindow.
Display* OpenWithAnEventToAGoneWindow(const Xlib& x) {
  Display* display = x.open(nullptr);
  if (!display) return nullptr;
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.format = 32;
  x.send(display, 0x1ffffffful, False, NoEventMask, &event);
  return display;
}

// Through the Xlib the display back end's SDL loaded, with a round trip so that the error
// has come back to the process's error handler before it reports.
bool SendToAGoneWindow() {
  Xlib x;
  Display* display = LoadXlib(RTLD_NOLOAD, &x) ? OpenWithAnEventToAGoneWindow(x) : nullptr;
  if (!display) return false;
  x.sync(display, False);
  x.close(display);
  return true;
}

// The connection of "gone-window-at-exit", closed (and so read) at exit.
Xlib g_xlib;
Display* g_unread = nullptr;

void CloseUnread() {
  if (g_unread) g_xlib.close(g_unread);
}

bool SendToAGoneWindowReadAtExit() {
  g_unread = LoadXlib(0, &g_xlib) ? OpenWithAnEventToAGoneWindow(g_xlib) : nullptr;
  if (!g_unread) return false;
  // Registered before the back end registers its own stop, so it runs after that.
  std::atexit(CloseUnread);
  return true;
}

}  // namespace

// The centre of the window's minimise button on the screen, found by its hit code.
POINT MinimizeButton(HWND top) {
  RECT r;
  GetWindowRect(top, &r);
  for (int y = r.top; y < r.top + 40; ++y)
    for (int x = r.right - 1; x > r.left; --x)
      if (SendMessage(top, WM_NCHITTEST, 0, MAKELPARAM(x, y)) == HTMINBUTTON) {
        int right = x;
        while (right > r.left && SendMessage(top, WM_NCHITTEST, 0, MAKELPARAM(right, y)) == HTMINBUTTON) --right;
        return POINT{(x + right) / 2, y + 4};
      }
  return POINT{-1, -1};
}

int SecondStart(const char* cls) {
  HWND running = FindWindow(cls, nullptr);
  if (!running) {
    Report("none running");
    return 4;
  }
  if (IsIconic(running)) ShowWindow(running, SW_RESTORE);
  SetForegroundWindow(running);
  Report("brought");
  return 0;
}

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: display_show REPORT-FILE\n");
    return 64;
  }
  g_report = argv[1];
  const std::string mode = argc > 2 ? argv[2] : "";
  if (mode == "second-start" && argc > 3) return SecondStart(argv[3]);
  int left = 40, topY = 40, width = 420, height = 260;
  if (mode == "frame" && argc > 6) {
    left = std::atoi(argv[3]);
    topY = std::atoi(argv[4]);
    width = std::atoi(argv[5]);
    height = std::atoi(argv[6]);
  }
  if (argc > 2 && std::string(argv[2]) == "gone-window-at-exit")
    Report(SendToAGoneWindowReadAtExit() ? "sent unread" : "not sent");
  WNDCLASS frame{};
  frame.lpfnWndProc = FrameProc;
  frame.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
  frame.hCursor = LoadCursor(nullptr, IDC_ARROW);
  frame.lpszClassName = "ShowFrame";
  RegisterClass(&frame);
  WNDCLASS other = frame;
  other.hbrBackground = CreateSolidBrush(kOtherColour);
  other.lpszClassName = "OtherFrame";
  RegisterClass(&other);
  // The standard controls register themselves when their library loads.
  dlopen("libplatform_ctl.so", RTLD_NOW | RTLD_GLOBAL);
  const char* buttonClass = "Button";
  WNDCLASS have{};
  if (!GetClassInfo(nullptr, buttonClass, &have)) {
    WNDCLASS own{};
    own.lpfnWndProc = OwnButtonProc;
    own.hCursor = LoadCursor(nullptr, IDC_ARROW);
    own.lpszClassName = "ShowButton";
    RegisterClass(&own);
    buttonClass = "ShowButton";
  }
  const bool maximized = mode == "maximized";
  HWND top = CreateWindowEx(0, maximized ? "OtherFrame" : "ShowFrame", maximized ? "Other" : "Show",
                            WS_OVERLAPPEDWINDOW | (maximized ? WS_MAXIMIZE : 0) | WS_VISIBLE, left, topY, width, height,
                            nullptr, nullptr, nullptr, nullptr);
  HWND button = CreateWindowEx(0, buttonClass, "Click me", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 40, 60, 180, 48, top,
                               reinterpret_cast<HMENU>(static_cast<INT_PTR>(kButtonId)), nullptr, nullptr);
  if (!top || !button) {
    Report("no window");
    return 3;
  }
  SetForegroundWindow(top);
  UpdateWindow(top);
  SetTimer(top, 1, 60000, nullptr);
  RECT r;
  GetWindowRect(button, &r);
  if (mode == "send-to-gone-window") Report(SendToAGoneWindow() ? "sent" : "not sent");
  if (mode == "frame" && argc > 7 && std::string(argv[7]) == "popup") {
    WNDCLASS popup = frame;
    popup.hbrBackground = CreateSolidBrush(kPopupColour);
    popup.lpszClassName = "ShowPopup";
    RegisterClass(&popup);
    CreateWindowEx(WS_EX_TOOLWINDOW, "ShowPopup", "", WS_POPUP | WS_VISIBLE, 720, 100, 120, 80, top, nullptr, nullptr,
                   nullptr);
  }
  if (mode == "frame") {
    POINT min = MinimizeButton(top);
    Report("minimize " + std::to_string(min.x) + " " + std::to_string(min.y));
  }
  Report(std::string("ready ") + platform::DisplayBackendName() + " " + std::to_string((r.left + r.right) / 2) + " " +
         std::to_string((r.top + r.bottom) / 2) + " " + buttonClass);
  MSG m;
  int code = 1;
  while (GetMessage(&m, nullptr, 0, 0) > 0) {
    TranslateMessage(&m);
    DispatchMessage(&m);
  }
  if (m.message == WM_QUIT) code = static_cast<int>(m.wParam);
  DestroyWindow(top);
  return code;
}
