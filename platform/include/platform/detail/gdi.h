#pragma once
// The GDI library's hand-over points for the other platform libraries: the virtual
// screen's pixels and their damage list (read by the on-screen back end), and direct
// access to the pixels behind DCs and bitmaps (GDI+, OpenGL). Not for the system's code.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/wingdi.h"

namespace platform {

// A 32-bit 0x00RRGGBB pixel buffer. stride is in pixels and may be negative (bottom-up
// DIBs): the pixel (x, y) is pixels[y * stride + x].
struct PixelBuffer {
  uint32_t* pixels = nullptr;
  int width = 0;
  int height = 0;
  ptrdiff_t stride = 0;
  uint32_t* Row(int y) const { return pixels + y * stride; }
};

// The virtual screen: one buffer the size of the virtual-screen rectangle, where every
// window paints. origin is the screen position of pixel (0, 0) (SM_XVIRTUALSCREEN,
// SM_YVIRTUALSCREEN). The buffer is re-sized when the virtual screen changes; hold
// ScreenLock while reading it.
struct ScreenInfo {
  PixelBuffer buffer;
  POINT origin;
};
PLATFORM_GDI_API ScreenInfo ScreenSurface();
PLATFORM_GDI_API void LockScreen();
PLATFORM_GDI_API void UnlockScreen();
// Rectangles (screen coordinates) changed since the last call; empties the list.
PLATFORM_GDI_API std::vector<RECT> TakeDamage();
// Marks a screen rectangle changed (for writers other than the rasteriser).
PLATFORM_GDI_API void AddDamage(const RECT& screen);

// The font window captions are drawn in (the window manager's non-client painting).
PLATFORM_GDI_API HFONT NonClientCaptionFont();

// Pixels of a bitmap (nullptr pixels for an unknown handle).
PLATFORM_GDI_API PixelBuffer BitmapPixels(HBITMAP bitmap);
// Pixels a DC draws into, and the device offset of its (0,0) in them; false for DCs
// without pixels (information DCs).
PLATFORM_GDI_API bool DCPixels(HDC dc, PixelBuffer* out, POINT* deviceOrigin);

// The installed family (UTF-8) that the font substitution table gives a face name of the
// system code page, as the DCs' fonts resolve it.
PLATFORM_GDI_API std::string SubstitutedFamily(const char* acpFace);

}  // namespace platform

namespace platform {

// Scroll bar state for the default non-client drawing; the library that keeps
// scroll bars (SetScrollInfo) registers a source. Without one, bars draw without a thumb.
struct ScrollBarState {
  int min = 0, max = 0, page = 0, pos = 0;
  bool enabled = true;
  bool visible = true;
};
using ScrollStateSource = bool (*)(HWND hwnd, bool vertical, ScrollBarState* out);
PLATFORM_GDI_API void SetScrollStateSource(ScrollStateSource source);

// Draws a window's default non-client area now (as WM_NCPAINT does).
PLATFORM_GDI_API void DrawDefaultNonClient(HWND hwnd, bool active);

}  // namespace platform

namespace platform {

// Resource data for LoadBitmap, LoadImage, LoadIcon and LoadCursor from modules; the
// resource library registers it. The data is a BMP or PNG file, a packed DIB (RT_BITMAP),
// or an icon/cursor file. Without a source those calls fail for module resources.
using ResourceImageSource = bool (*)(HINSTANCE module, LPCSTR name, LPCSTR type, std::vector<uint8_t>* data);
PLATFORM_GDI_API void SetResourceImageSource(ResourceImageSource source);

// The cursor SetCursor selected last (for the on-screen back end).
PLATFORM_GDI_API HCURSOR CurrentCursor();

}  // namespace platform
