// Captures: windows and the virtual screen to PNG files, PrintWindow.
#include <algorithm>
#include <fstream>
#include <iterator>

#include "gdi_internal.h"
#include "platform/testing/capture.h"
#include "platform/winkernel.h"

using namespace platform;
using namespace platform::gdi;

namespace {

// Cuts the rectangle, in screen coordinates, down to the part the screen buffer covers, so a
// window half off the screen gives a smaller image and one wholly off it gives false. The lock is
// held until the PNG is written, because the pixels are read straight from the shared screen
// buffer.
bool WriteScreenRect(RECT r, const std::string& path) {
  Lock lock(Mutex());
  EnsureScreen();
  POINT origin;
  PixelBuffer b = ScreenBuffer(&origin);
  if (!b.pixels) return false;
  RECT screen{origin.x, origin.y, origin.x + b.width, origin.y + b.height};
  RECT x;
  if (!IntersectRect(&x, &r, &screen)) return false;
  std::string error;
  // The buffer's first pixel stands for the screen's origin, which can be negative: with origin.x
  // at -1920, a left edge of -1900 is column 20.
  const uint32_t* start = b.Row(x.top - origin.y) + (x.left - origin.x);
  return WritePng(path, start, x.right - x.left, x.bottom - x.top, b.stride, &error);
}

}  // namespace

BOOL WINAPI PrintWindow(HWND hwnd, HDC dc, UINT flags) {
  if (!IsWindow(hwnd) || !dc) return FALSE;
  RECT wr, cr;
  if (!WindowScreenRect(hwnd, &wr, &cr)) return FALSE;
  // A visible window goes by way of the screen, so whatever covers it there is copied too. A
  // hidden one has no pixels there and is asked to draw into the DC below.
  if (IsWindowVisible(hwnd)) {
    // The window paints itself onto the screen; its pixels are then copied.
    RedrawWindow(hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    bool client = flags & PW_CLIENTONLY;
    // The source DC must match the rectangle: the client DC starts at the client corner, the
    // window DC at the frame's, so 0,0 is right for both.
    HDC src = client ? GetDC(hwnd) : GetWindowDC(hwnd);
    RECT r = client ? cr : wr;
    BitBlt(dc, 0, 0, r.right - r.left, r.bottom - r.top, src, 0, 0, SRCCOPY);
    ReleaseDC(hwnd, src);
    return TRUE;
  }
  UINT prf = PRF_CLIENT | PRF_ERASEBKGND | PRF_CHILDREN | ((flags & PW_CLIENTONLY) ? 0 : PRF_NONCLIENT);
  SendMessage(hwnd, WM_PRINT, reinterpret_cast<WPARAM>(dc), static_cast<LPARAM>(prf));
  return TRUE;
}

namespace platform::test {

bool CaptureWindowToPng(HWND hwnd, const std::string& path, bool clientOnly) {
  RECT wr, cr;
  if (!WindowScreenRect(hwnd, &wr, &cr)) return false;
  UpdateWindow(hwnd);
  // Without RDW_INVALIDATE this paints just what is already pending, here for the child windows as
  // well.
  RedrawWindow(hwnd, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
  return WriteScreenRect(clientOnly ? cr : wr, path);
}

// Has the window draw into a private bitmap, so unlike CaptureWindowToPng the result doesn't
// depend on what covers it or on its place on the screen.
bool PrintWindowToPng(HWND hwnd, const std::string& path) {
  RECT wr, cr;
  if (!WindowScreenRect(hwnd, &wr, &cr)) return false;
  int w = wr.right - wr.left, h = wr.bottom - wr.top;
  if (w <= 0 || h <= 0) return false;
  HDC mem = CreateCompatibleDC(nullptr);
  BITMAPINFO bi{};
  bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  bi.bmiHeader.biWidth = w;
  // A negative height makes the rows run from the top down, the order in which WritePng gets them.
  // At 32 bits a pixel the rows have no padding, so the stride is simply w.
  bi.bmiHeader.biHeight = -h;
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 32;
  void* bits = nullptr;
  HBITMAP bm = CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ old = SelectObject(mem, bm);
  RECT all{0, 0, w, h};
  // Gives a plain background to whatever the window leaves unpainted.
  FillRect(mem, &all, GetSysColorBrush(COLOR_WINDOW));
  SendMessage(hwnd, WM_PRINT, reinterpret_cast<WPARAM>(mem),
              PRF_CLIENT | PRF_NONCLIENT | PRF_ERASEBKGND | PRF_CHILDREN);
  std::string error;
  bool ok = WritePng(path, static_cast<uint32_t*>(bits), w, h, w, &error);
  // The bitmap has to leave the DC before it is deleted.
  SelectObject(mem, old);
  DeleteObject(bm);
  DeleteDC(mem);
  return ok;
}

bool CaptureScreenToPng(const std::string& path, const RECT* area) {
  RECT r{GetSystemMetrics(SM_XVIRTUALSCREEN), GetSystemMetrics(SM_YVIRTUALSCREEN), 0, 0};
  r.right = r.left + GetSystemMetrics(SM_CXVIRTUALSCREEN);
  r.bottom = r.top + GetSystemMetrics(SM_CYVIRTUALSCREEN);
  return WriteScreenRect(area ? *area : r, path);
}

// Takes screen coordinates and gives CLR_INVALID outside the buffer or when there is no buffer.
COLORREF ReadPixel(int x, int y) {
  Lock lock(Mutex());
  POINT origin;
  PixelBuffer b = ScreenBuffer(&origin);
  int bx = x - origin.x, by = y - origin.y;
  if (!b.pixels || bx < 0 || by < 0 || bx >= b.width || by >= b.height) return CLR_INVALID;
  return ToColor(b.Row(by)[bx] & 0xFFFFFF);
}

bool SaveBitmapToPng(HBITMAP bitmap, const std::string& path) {
  Lock lock(Mutex());
  Bitmap* b = GetBitmap(bitmap);
  if (!b || !b->bits) return false;
  PixelBuffer px = b->Buffer();
  std::string error;
  return WritePng(path, px.pixels, px.width, px.height, px.stride, &error);
}

// XWD: a big-endian header (its size first; format at 8, width 16, height 20, byte order
// 28, bits per pixel 44, bytes per line 48, colour count 76), 12 bytes a colour, then the
// lines.
bool ReadXwdFile(const std::string& path, XwdImage* out) {
  // A file that can't be opened reads as an empty string and fails the size test below.
  std::ifstream f(path, std::ios::binary);
  std::string d((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  auto be = [&](size_t at) {
    const auto* p = reinterpret_cast<const unsigned char*>(d.data()) + at;
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
  };
  if (d.size() < 100) return false;
  const uint32_t header = be(0), format = be(8), w = be(16), h = be(20), order = be(28), bpp = be(44),
                 line = be(48), ncolors = be(76);
  // The limits on size and colour count are checked before they are used in sums, and a line may
  // be longer than w * 4 because of padding.
  if (format != 2 || bpp != 32 || w == 0 || h == 0 || w > 8192 || h > 8192 || line < w * 4 || ncolors > 65536)
    return false;
  // With a header of 100 bytes and 256 colours the pixels start at 100 + 3072 = 3172.
  const size_t start = size_t(header) + size_t(ncolors) * 12;
  if (header < 100 || d.size() < start + size_t(line) * h) return false;
  out->width = static_cast<int>(w);
  out->height = static_cast<int>(h);
  out->pixels.resize(size_t(w) * h);
  for (uint32_t y = 0; y < h; ++y)
    for (uint32_t x = 0; x < w; ++x) {
      const auto* p = reinterpret_cast<const unsigned char*>(d.data()) + start + size_t(y) * line + x * 4;
      // Order 0 has the lowest byte first: the bytes 33 22 11 00 become 0x00112233. Otherwise the
      // same value is stored as 00 11 22 33.
      const uint32_t v = order == 0 ? (p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24))
                                    : ((uint32_t(p[0]) << 24) | (p[1] << 16) | (p[2] << 8) | p[3]);
      out->pixels[size_t(y) * w + x] = v & 0xFFFFFF;
    }
  return true;
}

bool SaveXwdAsPng(const XwdImage& image, const std::string& path) {
  if (image.width <= 0 || image.height <= 0) return false;
  std::string error;
  return WritePng(path, image.pixels.data(), image.width, image.height, image.width, &error);
}

}  // namespace platform::test
