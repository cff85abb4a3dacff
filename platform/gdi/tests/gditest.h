#pragma once
// Shared helpers of the GDI tests: a memory canvas over a 32-bit DIB section, pixel art
// comparison, temporary directories and a window class whose painting a test supplies.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <string>

#include "platform/wingdi.h"
#include "platform/winkernel.h"

namespace gditest {

// A w x h 32-bit top-down DIB selected into a memory DC, filled with a colour.
class Canvas {
 public:
  Canvas(int w, int h, COLORREF fill = RGB(255, 255, 255)) : w_(w), h_(h) {
    dc_ = CreateCompatibleDC(nullptr);
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bi.bmiHeader.biWidth = w;
    bi.bmiHeader.biHeight = -h;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    bm_ = CreateDIBSection(dc_, &bi, DIB_RGB_COLORS, reinterpret_cast<void**>(&bits_), nullptr, 0);
    old_ = SelectObject(dc_, bm_);
    Fill(fill);
  }
  ~Canvas() {
    SelectObject(dc_, old_);
    DeleteObject(bm_);
    DeleteDC(dc_);
  }
  void Fill(COLORREF c) {
    HBRUSH b = CreateSolidBrush(c);
    RECT r{0, 0, w_, h_};
    FillRect(dc_, &r, b);
    DeleteObject(b);
  }
  HDC dc() const { return dc_; }
  HBITMAP bitmap() const { return bm_; }
  // 0x00RRGGBB as stored.
  uint32_t Raw(int x, int y) const { return bits_[y * w_ + x] & 0xFFFFFF; }
  COLORREF At(int x, int y) const { return GetPixel(dc_, x, y); }
  // One character per pixel, rows joined by '\n'; `legend` maps colours to characters
  // ('?' for anything else).
  std::string Art(std::initializer_list<std::pair<COLORREF, char>> legend) const {
    std::string s;
    for (int y = 0; y < h_; ++y) {
      if (y) s += '\n';
      for (int x = 0; x < w_; ++x) {
        char c = '?';
        for (auto& l : legend)
          if (At(x, y) == l.first) c = l.second;
        s += c;
      }
    }
    return s;
  }
  int CountNot(COLORREF c) const {
    int n = 0;
    for (int y = 0; y < h_; ++y)
      for (int x = 0; x < w_; ++x)
        if (At(x, y) != c) ++n;
    return n;
  }
  int width() const { return w_; }
  int height() const { return h_; }

 private:
  int w_, h_;
  HDC dc_;
  HBITMAP bm_;
  HGDIOBJ old_;
  uint32_t* bits_ = nullptr;
};

class TempDir {
 public:
  TempDir() {
    char tmpl[] = "/tmp/gditest.XXXXXX";
    path_ = mkdtemp(tmpl);
  }
  ~TempDir() { std::filesystem::remove_all(path_); }
  std::string File(const std::string& name) const { return path_ + "/" + name; }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

inline std::string ReadAll(const std::string& path) {
  FILE* f = fopen(path.c_str(), "rb");
  if (!f) return {};
  std::string s;
  char buf[65536];
  size_t n;
  while ((n = fread(buf, 1, sizeof(buf), f)) > 0) s.append(buf, n);
  fclose(f);
  return s;
}

// Windows of this class paint with the test's function.
using PaintFn = std::function<void(HWND, HDC, const RECT& client)>;
inline PaintFn& ThePaint() {
  static PaintFn f;
  return f;
}
inline LRESULT CALLBACK PaintProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_PAINT) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    RECT c;
    GetClientRect(hwnd, &c);
    if (ThePaint()) ThePaint()(hwnd, dc, c);
    EndPaint(hwnd, &ps);
    return 0;
  }
  return DefWindowProc(hwnd, msg, wParam, lParam);
}
inline const char* PaintClass() {
  static bool done = [] {
    WNDCLASSEX wc{};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = PaintProc;
    wc.lpszClassName = "GdiTestPaint";
    wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<uintptr_t>(COLOR_WINDOW + 1));
    RegisterClassEx(&wc);
    return true;
  }();
  (void)done;
  return "GdiTestPaint";
}

}  // namespace gditest
