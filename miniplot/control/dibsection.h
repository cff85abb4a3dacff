#pragma once
// The back buffer the chart control and its position display draw into.
#include "platform/wingdi.h"

namespace miniplot_detail {

// A 32-bit bottom-up DIB section of width by height for hdc; null when none can be made.
inline HBITMAP CreateBackBufferBitmap(HDC hdc, int width, int height) {
  BITMAPINFO bi{};
  bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  bi.bmiHeader.biWidth = width;
  bi.bmiHeader.biHeight = height;
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 32;
  bi.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  return ::CreateDIBSection(hdc, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
}

}  // namespace miniplot_detail
