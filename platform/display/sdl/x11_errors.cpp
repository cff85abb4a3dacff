// The X error handler of the on-screen back end. Xlib is reached through the copy SDL's X11
// driver loaded, so the library links nothing of X itself; the X headers stay in this file.
// The layer's headers first: X's macros (None, Bool, Status) would rename their names.
#include "sdl_backend.h"

#include <X11/Xlib.h>
#include <dlfcn.h>

#include <atomic>
#include <cstdio>

namespace platform::sdl {
namespace {

// X_SendEvent's request code (X11/Xproto.h, whose types clash with the layer's).
constexpr unsigned char kSendEventRequest = 25;

using ErrorHandler = int (*)(Display*, XErrorEvent*);
using SetErrorHandler = ErrorHandler (*)(ErrorHandler);

std::atomic<ErrorHandler> g_before{nullptr};

int OnXError(Display* display, XErrorEvent* e) {
  if (e->error_code == BadWindow && e->request_code == kSendEventRequest) {
    std::fprintf(stderr, "display: an event sent to window 0x%lx, already gone, was dropped\n", e->resourceid);
    return 0;
  }
  ErrorHandler before = g_before.load();
  return before ? before(display, e) : 0;
}

}  // namespace

void DropErrorsOfWakeUpsToGoneWindows() {
  // Loaded ahead of SDL's X11 driver, which then finds it loaded, and kept: the handler lives
  // in the library's state.
  void* x11 = dlopen("libX11.so.6", RTLD_LAZY);
  if (!x11) return;
  if (auto set = reinterpret_cast<SetErrorHandler>(dlsym(x11, "XSetErrorHandler"))) {
    ErrorHandler before = set(OnXError);
    if (before != OnXError) g_before.store(before);
  }
}

}  // namespace platform::sdl
