#pragma once
// Screenshots for tests and for users without a display: a window or the whole virtual
// screen to a PNG file, and single screen pixels.
#include <string>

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

}  // namespace platform::test
