#pragma once
// Screenshots for tests and for users without a display: a window or the whole virtual
// screen to a PNG file, single screen pixels, and an X server's screen file as a PNG.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/wingdi.h"

namespace platform::test {

// Repaints the window (pending WM_PAINT and the frame) and writes its screen rectangle
// (or its client area) as it shows on the virtual screen. path is a Linux path (UTF-8).
PLATFORM_GDI_API bool CaptureWindowToPng(HWND hwnd, const std::string& path, bool clientOnly = false);
// Asks the window to draw itself with WM_PRINT into a memory bitmap (it need not be
// visible) and writes that.
PLATFORM_GDI_API bool PrintWindowToPng(HWND hwnd, const std::string& path);
// The whole virtual screen, or the given screen rectangle.
PLATFORM_GDI_API bool CaptureScreenToPng(const std::string& path, const RECT* area = nullptr);
// The colour of a screen pixel (CLR_INVALID outside the virtual screen).
PLATFORM_GDI_API COLORREF ReadPixel(int x, int y);
// Writes the pixels of a bitmap as a PNG file.
PLATFORM_GDI_API bool SaveBitmapToPng(HBITMAP bitmap, const std::string& path);

// A screen an X server keeps in an XWD file (Xvfb's -fbdir): 32 bits a pixel, ZPixmap.
struct XwdImage {
  int width = 0, height = 0;
  std::vector<uint32_t> pixels;  // 0x00RRGGBB, top-down
  uint32_t At(int x, int y) const {
    return x >= 0 && y >= 0 && x < width && y < height ? pixels[static_cast<size_t>(y) * width + x] : 0xFFFFFFFFu;
  }
};
// False for a file that is missing, short or not of that form.
PLATFORM_GDI_API bool ReadXwdFile(const std::string& path, XwdImage* out);
PLATFORM_GDI_API bool SaveXwdAsPng(const XwdImage& image, const std::string& path);

}  // namespace platform::test
