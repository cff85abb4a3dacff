#pragma once
// A chart drawing context over a 32-bit memory bitmap, for pixel-exact tests: pixels read
// back as colours and as text art, one character a pixel.
#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>

#include "platform/wingdi.h"
#include "stratlab/series/drawdc.h"

namespace stratlabtest {

class PixelCanvas {
 public:
  PixelCanvas(int w, int h, COLORREF fill = RGB(255, 255, 255)) : w_(w), h_(h) {
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bi.bmiHeader.biWidth = w;
    bi.bmiHeader.biHeight = -h;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HDC mem = ::CreateCompatibleDC(nullptr);
    bm_ = ::CreateDIBSection(mem, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    bits_ = static_cast<const uint32_t*>(bits);
    old_ = ::SelectObject(mem, bm_);
    dc_.Attach(mem);
    dc_.m_hAttribDC = mem;
    Fill(fill);
  }
  ~PixelCanvas() {
    HDC mem = dc_.Detach();
    ::SelectObject(mem, old_);
    ::DeleteObject(bm_);
    ::DeleteDC(mem);
  }
  void Fill(COLORREF c) { dc_.FillSolidRect(0, 0, w_, h_, c); }
  CDrawDC& dc() { return dc_; }
  HBITMAP bitmap() const { return bm_; }
  int width() const { return w_; }
  int height() const { return h_; }
  // The device pixel, whatever the DC's viewport origin.
  COLORREF At(int x, int y) const {
    const uint32_t px = bits_[y * w_ + x];
    return RGB((px >> 16) & 0xFF, (px >> 8) & 0xFF, px & 0xFF);
  }
  // Rows joined by '\n'; colours missing from the legend show as '?'.
  std::string Art(std::initializer_list<std::pair<COLORREF, char>> legend) const {
    std::string s;
    for (int y = 0; y < h_; ++y) {
      if (y) s += '\n';
      for (int x = 0; x < w_; ++x) {
        char c = '?';
        for (const auto& l : legend)
          if (At(x, y) == l.first) c = l.second;
        s += c;
      }
    }
    return s;
  }
  // The bounding rectangle (right and bottom exclusive) of pixels other than c; empty when none.
  CRect Painted(COLORREF c) const {
    int left = w_, top = h_, right = 0, bottom = 0;
    for (int y = 0; y < h_; ++y)
      for (int x = 0; x < w_; ++x)
        if (At(x, y) != c) {
          left = std::min(left, x);
          top = std::min(top, y);
          right = std::max(right, x + 1);
          bottom = std::max(bottom, y + 1);
        }
    return right > left ? CRect(left, top, right, bottom) : CRect(0, 0, 0, 0);
  }

 private:
  int w_, h_;
  HBITMAP bm_;
  HGDIOBJ old_;
  const uint32_t* bits_ = nullptr;
  CDrawDC dc_;
};

}  // namespace stratlabtest
