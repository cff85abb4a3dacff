#pragma once
// A small 32-bit bitmap to draw objects into and read back pixel by pixel.
#include <string>

#include "platform/afxwin.h"
#include "platform/testing/capture.h"

namespace formtest {

constexpr COLORREF kPaper = RGB(255, 0, 255);  // what no object draws

// A 32-bit bitmap of paper in a memory DC with a black pen selected.
class Canvas {
 public:
  Canvas(int width, int height) : width_(width), height_(height) {
    dc.CreateCompatibleDC(nullptr);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    bitmap_ = ::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    old_ = ::SelectObject(dc, bitmap_);
    dc.FillSolidRect(0, 0, width, height, kPaper);
    ::SelectObject(dc, ::GetStockObject(BLACK_PEN));
  }
  ~Canvas() {
    ::SelectObject(dc, old_);
    ::DeleteObject(bitmap_);
  }
  COLORREF At(int x, int y) { return ::GetPixel(dc, x, y); }
  // Every pixel, row by row.
  std::string Pixels() {
    std::string out;
    for (int y = 0; y < height_; ++y)
      for (int x = 0; x < width_; ++x) out += std::to_string(At(x, y)) + ",";
    return out;
  }
  bool Untouched() { return Pixels() == Canvas(width_, height_).Pixels(); }
  bool Save(const std::string& path) { return platform::test::SaveBitmapToPng(bitmap_, path); }
  CDC dc;

 private:
  int width_, height_;
  HBITMAP bitmap_;
  HGDIOBJ old_;
};

}  // namespace formtest
