// Pixel formats, rendering contexts and SwapBuffers on OSMesa. Each window with a pixel
// format owns one back buffer (bottom-up 0xAARRGGBB rows, as OSMesa's BGRA format lays
// them out); contexts render into the buffer of the window they were last made current on.
#include "platform/wingl.h"

#include <dlfcn.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <map>
#include <mutex>
#include <string_view>
#include <vector>

#include "platform/win32.h"

// After the platform's headers, whose APIENTRY the OpenGL headers keep.
#include <GL/gl.h>
#include <GL/osmesa.h>

namespace platform::gl {
namespace {

// The one pixel format on offer, so this is both the only valid index and the highest index that
// DescribePixelFormat reports. It must not be 0, which marks a Surface without a format and is the
// failure result of the format calls.
constexpr int kFormat = 1;
constexpr uintptr_t kContextBase = 0x47000000;  // keeps handles apart from other kinds

// Back buffer of one window. A format of 0 means none has been set; width and height describe
// pixels, which stays empty until Bind first sizes it for a context.
struct Surface {
  int format = 0;
  int width = 0, height = 0;
  std::vector<uint32_t> pixels;
};

// Owns its OSMesa context, which wglDeleteContext destroys. The window stays recorded after the
// context is released from a thread, and this keeps Prune from dropping the buffer the context
// last rendered into.
struct Context {
  OSMesaContext mesa = nullptr;
  HWND window = nullptr;  // whose buffer it renders into, once made current
};

// The lock guards the maps and the id counter. Ids start at 1 so that 0 can mean "no context" in
// t_current and is never a key in contexts.
struct State {
  std::mutex lock;
  std::map<HWND, Surface> surfaces;
  std::map<uintptr_t, Context> contexts;
  uintptr_t next = 1;
};

State& Global() {
  static State* state = new State;  // outlives windows destroyed during exit
  return *state;
}

// Per thread, as OpenGL's current context is, and therefore used without the lock. It holds the
// bare id, without kContextBase.
thread_local uintptr_t t_current = 0;
thread_local HDC t_currentDC = nullptr;

// Clamps both sides to at least 1, so an empty client area (0 x 0, as when minimised) gives a 1 x
// 1 buffer and Bind always has pixel storage to hand to OSMesa.
SIZE ClientSize(HWND hwnd) {
  RECT r{};
  ::GetClientRect(hwnd, &r);
  return {std::max<LONG>(1, r.right - r.left), std::max<LONG>(1, r.bottom - r.top)};
}

// Sizes the buffer to the window's client area and binds the context to it.
bool Bind(Context& context, HWND hwnd, Surface& surface) {
  const SIZE size = ClientSize(hwnd);
  // The storage is replaced only on a size change or first use, so binding again at the same size
  // keeps the drawn image. New pixels start as opaque black.
  if (surface.width != size.cx || surface.height != size.cy || surface.pixels.empty()) {
    surface.width = size.cx;
    surface.height = size.cy;
    surface.pixels.assign(static_cast<size_t>(size.cx) * static_cast<size_t>(size.cy), 0xFF000000u);
  }
  // OSMesa keeps the raw pointer and draws straight into pixels, so a reallocated buffer must be
  // bound again before the context draws. The window is recorded only once this succeeds.
  if (!OSMesaMakeCurrent(context.mesa, surface.pixels.data(), GL_UNSIGNED_BYTE, surface.width, surface.height))
    return false;
  context.window = hwnd;
  return true;
}

// Surfaces of destroyed windows that no context renders into.
void Prune(State& state) {
  for (auto it = state.surfaces.begin(); it != state.surfaces.end();) {
    const HWND hwnd = it->first;
    const bool used = std::any_of(state.contexts.begin(), state.contexts.end(),
                                  [hwnd](const auto& entry) { return entry.second.window == hwnd; });
    // Both conditions are needed: a live window keeps its format, and a dead window's buffer may
    // still be the target of a context. Taking the iterator from erase keeps the loop valid after
    // a removal.
    it = !::IsWindow(hwnd) && !used ? state.surfaces.erase(it) : std::next(it);
  }
}

// Call with the lock held and use the result only while holding it. Adding other windows does not
// move a map element, but Prune can erase one.
Surface* SurfaceOf(State& state, HWND hwnd) {
  const auto it = state.surfaces.find(hwnd);
  return it == state.surfaces.end() || it->second.format == 0 ? nullptr : &it->second;
}

// The back buffer into the DC at device (0, 0), whatever the DC's mapping, within its clip.
void Show(HDC dc, const Surface& surface) {
  // Works on a copy with the top byte cleared, since that byte is unused in 32-bit BI_RGB rows;
  // 0xFF336699 becomes 0x00336699. The back buffer itself keeps its alpha.
  std::vector<uint32_t> rows(surface.pixels.size());
  std::transform(surface.pixels.begin(), surface.pixels.end(), rows.begin(),
                 [](uint32_t p) { return p & 0x00FFFFFFu; });
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = surface.width;
  info.bmiHeader.biHeight = surface.height;  // bottom-up, as OpenGL's rows run
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  // The mapping is reset so that (0, 0) means the DC's device origin, and the saved state then
  // gives the caller its own mapping back. The clip region is left alone, so it still limits the
  // copy.
  const int saved = ::SaveDC(dc);
  ::SetMapMode(dc, MM_TEXT);
  ::SetViewportOrgEx(dc, 0, 0, nullptr);
  ::SetWindowOrgEx(dc, 0, 0, nullptr);
  ::SetDIBitsToDevice(dc, 0, 0, static_cast<DWORD>(surface.width), static_cast<DWORD>(surface.height), 0, 0, 0,
                      static_cast<UINT>(surface.height), rows.data(), &info, DIB_RGB_COLORS);
  ::RestoreDC(dc, saved);
}

// Also supplies the depth, stencil and accumulation sizes in wglCreateContext, so what is
// advertised and what is requested from OSMesa change together. The shifts 16, 8 and 0 match the
// 0xAARRGGBB pixels.
void DescribeFormat(PIXELFORMATDESCRIPTOR* pfd) {
  std::memset(pfd, 0, sizeof *pfd);
  pfd->nSize = sizeof *pfd;
  pfd->nVersion = 1;
  pfd->dwFlags = PFD_DRAW_TO_WINDOW | PFD_DRAW_TO_BITMAP | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER | PFD_GENERIC_FORMAT;
  pfd->iPixelType = PFD_TYPE_RGBA;
  pfd->cColorBits = 32;
  pfd->cRedBits = 8;
  pfd->cRedShift = 16;
  pfd->cGreenBits = 8;
  pfd->cGreenShift = 8;
  pfd->cBlueBits = 8;
  pfd->cBlueShift = 0;
  pfd->cAccumBits = 64;
  pfd->cAccumRedBits = 16;
  pfd->cAccumGreenBits = 16;
  pfd->cAccumBlueBits = 16;
  pfd->cDepthBits = 24;
  pfd->cStencilBits = 8;
  pfd->iLayerType = PFD_MAIN_PLANE;
}

}  // namespace
}  // namespace platform::gl

using namespace platform::gl;

// Checks only the structure's header and the pixel type. Requested colour, depth or stencil sizes
// are not compared, because there is just one format to answer with.
int WINAPI ChoosePixelFormat(HDC dc, const PIXELFORMATDESCRIPTOR* ppfd) {
  if (dc == nullptr || ppfd == nullptr || ppfd->nSize != sizeof(PIXELFORMATDESCRIPTOR) || ppfd->nVersion != 1 ||
      ppfd->iPixelType != PFD_TYPE_RGBA) {
    ::SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  return kFormat;
}

int WINAPI DescribePixelFormat(HDC dc, int iPixelFormat, UINT nBytes, LPPIXELFORMATDESCRIPTOR ppfd) {
  if (dc == nullptr) {
    ::SetLastError(ERROR_INVALID_HANDLE);
    return 0;
  }
  // A null descriptor asks only for the highest format index, so this comes before the index and
  // size checks.
  if (ppfd == nullptr) return kFormat;
  if (iPixelFormat != kFormat || nBytes < sizeof(PIXELFORMATDESCRIPTOR)) {
    ::SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  DescribeFormat(ppfd);
  return kFormat;
}

// Gives the window its Surface entry, which wglCreateContext, wglMakeCurrent and SwapBuffers
// require. Setting the same format again succeeds. The descriptor is ignored.
BOOL WINAPI SetPixelFormat(HDC dc, int iPixelFormat, const PIXELFORMATDESCRIPTOR*) {
  const HWND hwnd = ::WindowFromDC(dc);
  if (hwnd == nullptr) {
    ::SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  State& state = Global();
  std::lock_guard<std::mutex> hold(state.lock);
  Prune(state);
  // Indexing creates an entry with format 0 for a new window. If the request is then refused, that
  // entry is erased again: index 2 on a new window leaves nothing behind, while on a window with
  // format 1 it leaves the format in place.
  Surface& surface = state.surfaces[hwnd];
  if (iPixelFormat != kFormat || (surface.format != 0 && surface.format != iPixelFormat)) {
    if (surface.format == 0) state.surfaces.erase(hwnd);
    ::SetLastError(ERROR_INVALID_PIXEL_FORMAT);
    return FALSE;
  }
  surface.format = iPixelFormat;
  return TRUE;
}

int WINAPI GetPixelFormat(HDC dc) {
  const HWND hwnd = ::WindowFromDC(dc);
  State& state = Global();
  std::lock_guard<std::mutex> hold(state.lock);
  const Surface* surface = hwnd ? SurfaceOf(state, hwnd) : nullptr;
  return surface ? surface->format : 0;
}

HGLRC WINAPI wglCreateContext(HDC dc) {
  const HWND hwnd = ::WindowFromDC(dc);
  State& state = Global();
  std::lock_guard<std::mutex> hold(state.lock);
  if (hwnd == nullptr || SurfaceOf(state, hwnd) == nullptr) {
    ::SetLastError(ERROR_INVALID_PIXEL_FORMAT);
    return nullptr;
  }
  PIXELFORMATDESCRIPTOR pfd;
  DescribeFormat(&pfd);
  // The null last argument means the context shares no objects with another. No buffer is attached
  // here; that happens when wglMakeCurrent calls Bind.
  const OSMesaContext mesa = OSMesaCreateContextExt(OSMESA_BGRA, pfd.cDepthBits, pfd.cStencilBits, pfd.cAccumBits, nullptr);
  if (mesa == nullptr) {
    ::SetLastError(ERROR_INVALID_PIXEL_FORMAT);
    return nullptr;
  }
  const uintptr_t id = state.next++;
  state.contexts[id].mesa = mesa;
  // The first context, id 1, becomes handle 0x47000001; the other calls mask the base off again to
  // find the id.
  return reinterpret_cast<HGLRC>(kContextBase | id);
}

BOOL WINAPI wglDeleteContext(HGLRC rc) {
  const uintptr_t id = reinterpret_cast<uintptr_t>(rc) & ~kContextBase;
  State& state = Global();
  std::lock_guard<std::mutex> hold(state.lock);
  const auto it = state.contexts.find(id);
  if (rc == nullptr || it == state.contexts.end()) {
    ::SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  // A context current on this thread is released before it is destroyed, so neither OSMesa nor the
  // thread's variables go on referring to it.
  if (t_current == id) {
    OSMesaMakeCurrent(nullptr, nullptr, 0, 0, 0);
    t_current = 0;
    t_currentDC = nullptr;
  }
  OSMesaDestroyContext(it->second.mesa);
  state.contexts.erase(it);
  return TRUE;
}

// A null context releases the thread's current one and succeeds whatever the DC. Otherwise the
// handle and the window's format are checked before Bind, and the thread's variables change only
// after it succeeds.
BOOL WINAPI wglMakeCurrent(HDC dc, HGLRC rc) {
  State& state = Global();
  std::lock_guard<std::mutex> hold(state.lock);
  if (rc == nullptr) {
    if (t_current != 0) OSMesaMakeCurrent(nullptr, nullptr, 0, 0, 0);
    t_current = 0;
    t_currentDC = nullptr;
    return TRUE;
  }
  const uintptr_t id = reinterpret_cast<uintptr_t>(rc) & ~kContextBase;
  const auto it = state.contexts.find(id);
  if (it == state.contexts.end()) {
    ::SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  const HWND hwnd = ::WindowFromDC(dc);
  Surface* surface = hwnd ? SurfaceOf(state, hwnd) : nullptr;
  if (surface == nullptr) {
    ::SetLastError(ERROR_INVALID_PIXEL_FORMAT);
    return FALSE;
  }
  if (!Bind(it->second, hwnd, *surface)) {
    ::SetLastError(ERROR_INVALID_PIXEL_FORMAT);
    return FALSE;
  }
  t_current = id;
  t_currentDC = dc;
  return TRUE;
}

HGLRC WINAPI wglGetCurrentContext() {
  return t_current ? reinterpret_cast<HGLRC>(kContextBase | t_current) : nullptr;
}

HDC WINAPI wglGetCurrentDC() { return t_current ? t_currentDC : nullptr; }

// Copies the window's back buffer to the DC. The calling thread need not have a context current on
// that window; then the pixels are shown as they are.
BOOL WINAPI SwapBuffers(HDC dc) {
  const HWND hwnd = ::WindowFromDC(dc);
  State& state = Global();
  std::lock_guard<std::mutex> hold(state.lock);
  Surface* surface = hwnd ? SurfaceOf(state, hwnd) : nullptr;
  if (surface == nullptr) {
    ::SetLastError(ERROR_INVALID_PIXEL_FORMAT);
    return FALSE;
  }
  const auto current = state.contexts.find(t_current);
  const bool drawingHere = current != state.contexts.end() && current->second.window == hwnd;
  // Completes pending drawing before the pixels are read. It is limited to a context rendering
  // into this window because glFinish acts on whichever context the thread has current.
  if (drawingHere) glFinish();
  if (!surface->pixels.empty()) Show(dc, *surface);
  // A window resized since the context was bound gets a buffer of its new size for the
  // next frame.
  const SIZE size = ClientSize(hwnd);
  // Done after Show, because Bind replaces the pixels. If a 640 x 480 window grows to 800 x 600,
  // this call still shows the 640 x 480 frame and the next one starts on a black 800 x 600 buffer.
  if (drawingHere && (size.cx != surface->width || size.cy != surface->height)) Bind(current->second, hwnd, *surface);
  return TRUE;
}

FARPROC WINAPI wglGetProcAddress(LPCSTR name) {
  if (name == nullptr) {
    ::SetLastError(ERROR_PROC_NOT_FOUND);
    return nullptr;
  }
  const auto proc = [](auto* function) { return reinterpret_cast<FARPROC>(function); };
  // Names implemented here are matched first, which covers the wgl functions and those without a
  // "gl" prefix. A name that is neither listed nor starts with "gl" fails without a library
  // search.
  static const std::map<std::string_view, FARPROC> own = {
      {"ChoosePixelFormat", proc(&ChoosePixelFormat)},
      {"DescribePixelFormat", proc(&DescribePixelFormat)},
      {"SetPixelFormat", proc(&SetPixelFormat)},
      {"GetPixelFormat", proc(&GetPixelFormat)},
      {"SwapBuffers", proc(&SwapBuffers)},
      {"wglCreateContext", proc(&wglCreateContext)},
      {"wglDeleteContext", proc(&wglDeleteContext)},
      {"wglMakeCurrent", proc(&wglMakeCurrent)},
      {"wglGetCurrentContext", proc(&wglGetCurrentContext)},
      {"wglGetCurrentDC", proc(&wglGetCurrentDC)},
      {"wglUseFontBitmapsA", proc(&wglUseFontBitmapsA)},
      {"wglGetProcAddress", proc(&wglGetProcAddress)},
  };
  if (const auto it = own.find(name); it != own.end()) return it->second;
  void* found = nullptr;
  if (std::strncmp(name, "gl", 2) == 0) {
    // This library's own handle: a look-up through it searches the libraries it was loaded
    // with, OSMesa's OpenGL before GLU, as the link orders them.
    static void* const self = [] {
      Dl_info info{};
      // dladdr finds the path of the module holding this function, and RTLD_NOLOAD yields a handle
      // only if that module is already loaded. The look-up runs once; if it fails, self stays null
      // and names not listed above are reported as not found.
      return dladdr(reinterpret_cast<void*>(&wglGetProcAddress), &info) && info.dli_fname
                 ? dlopen(info.dli_fname, RTLD_LAZY | RTLD_NOLOAD)
                 : nullptr;
    }();
    if (self != nullptr) found = dlsym(self, name);
  }
  if (found == nullptr) ::SetLastError(ERROR_PROC_NOT_FOUND);
  return reinterpret_cast<FARPROC>(found);
}
