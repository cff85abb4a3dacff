// What the on-screen back end asks of X itself for a window that shows part of the screen:
// whether a window manager runs, the window's shape and where on the display a pointer event happened.
// Xlib and its shape extension are reached through the copies SDL's X11 driver loaded; the X
// headers stay in this file.
// The layer's headers first: X's macros (None, Bool, Status) would rename their names.
#include "sdl_backend.h"

#include <SDL2/SDL_syswm.h>
#include <X11/Xlib.h>
#include <dlfcn.h>

#include <cstdio>

namespace platform::sdl {
namespace {

struct XCalls {
  Atom (*internAtom)(Display*, const char*, int) = nullptr;
  ::Window (*selectionOwner)(Display*, Atom) = nullptr;
  // XShapeCombineRectangles of libXext.
  void (*shapeRectangles)(Display*, ::Window, int, int, int, XRectangle*, int, int, int) = nullptr;
  int (*flush)(Display*) = nullptr;
};

const XCalls& Calls() {
  static const XCalls calls = [] {
    XCalls c;
    if (void* x11 = dlopen("libX11.so.6", RTLD_LAZY)) {
      c.internAtom = reinterpret_cast<decltype(c.internAtom)>(dlsym(x11, "XInternAtom"));
      c.selectionOwner = reinterpret_cast<decltype(c.selectionOwner)>(dlsym(x11, "XGetSelectionOwner"));
      c.flush = reinterpret_cast<decltype(c.flush)>(dlsym(x11, "XFlush"));
    }
    if (void* ext = dlopen("libXext.so.6", RTLD_LAZY))
      c.shapeRectangles = reinterpret_cast<decltype(c.shapeRectangles)>(dlsym(ext, "XShapeCombineRectangles"));
    return c;
  }();
  return calls;
}

bool X11Of(SDL_Window* window, Display** display, ::Window* xwindow) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
  *display = info.info.x11.display;
  *xwindow = info.info.x11.window;
  return *display != nullptr;
}

// The shape extension's codes (X11/extensions/shape.h).
constexpr int kShapeBounding = 0, kShapeSet = 0, kUnsorted = 0;

}  // namespace

bool WindowManagerRuns(SDL_Window* window) {
  Display* display;
  ::Window xwindow;
  if (!X11Of(window, &display, &xwindow)) return true;  // elsewhere the desktop always has one
  const XCalls& x = Calls();
  if (!x.internAtom || !x.selectionOwner) return true;
  char name[32];
  std::snprintf(name, sizeof name, "WM_S%d", DefaultScreen(display));
  return x.selectionOwner(display, x.internAtom(display, name, False)) != 0;
}

void ShapeWindow(SDL_Window* window, const std::vector<RECT>& parts) {
  Display* display;
  ::Window xwindow;
  const XCalls& x = Calls();
  if (parts.empty() || !x.shapeRectangles || !X11Of(window, &display, &xwindow)) return;
  std::vector<XRectangle> rects;
  rects.reserve(parts.size());
  for (const RECT& r : parts)
    rects.push_back(XRectangle{static_cast<short>(r.left), static_cast<short>(r.top),
                               static_cast<unsigned short>(r.right - r.left), static_cast<unsigned short>(r.bottom - r.top)});
  x.shapeRectangles(display, xwindow, kShapeBounding, 0, 0, rects.data(), static_cast<int>(rects.size()), kShapeSet,
                    kUnsorted);
  if (x.flush) x.flush(display);
}

bool PointerEventAt(const SDL_SysWMmsg* msg, POINT* at) {
  if (!msg || msg->subsystem != SDL_SYSWM_X11) return false;
  const XEvent& e = msg->msg.x11.event;
  switch (e.type) {
    case ButtonPress:
    case ButtonRelease: *at = POINT{e.xbutton.x_root, e.xbutton.y_root}; return true;
    case MotionNotify: *at = POINT{e.xmotion.x_root, e.xmotion.y_root}; return true;
    default: return false;
  }
}

}  // namespace platform::sdl
