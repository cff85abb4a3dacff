// Captures: windows and the virtual screen to PNG files, PrintWindow.
#include <algorithm>

#include "gdi_internal.h"
#include "platform/testing/capture.h"
#include "platform/winkernel.h"

using namespace platform;
using namespace platform::gdi;

namespace {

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
  const uint32_t* start = b.Row(x.top - origin.y) + (x.left - origin.x);
  return WritePng(path, start, x.right - x.left, x.bottom - x.top, b.stride, &error);
}

}  // namespace

BOOL WINAPI PrintWindow(HWND hwnd, HDC dc, UINT flags) {
  if (!IsWindow(hwnd) || !dc) return FALSE;
  RECT wr, cr;
  if (!WindowScreenRect(hwnd, &wr, &cr)) return FALSE;
  if (IsWindowVisible(hwnd)) {
    // The window paints itself onto the screen; its pixels are then copied.
    RedrawWindow(hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    bool client = flags & PW_CLIENTONLY;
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
  RedrawWindow(hwnd, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
  return WriteScreenRect(clientOnly ? cr : wr, path);
}

bool PrintWindowToPng(HWND hwnd, const std::string& path) {
  RECT wr, cr;
  if (!WindowScreenRect(hwnd, &wr, &cr)) return false;
  int w = wr.right - wr.left, h = wr.bottom - wr.top;
  if (w <= 0 || h <= 0) return false;
  HDC mem = CreateCompatibleDC(nullptr);
  BITMAPINFO bi{};
  bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  bi.bmiHeader.biWidth = w;
  bi.bmiHeader.biHeight = -h;
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 32;
  void* bits = nullptr;
  HBITMAP bm = CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ old = SelectObject(mem, bm);
  RECT all{0, 0, w, h};
  FillRect(mem, &all, GetSysColorBrush(COLOR_WINDOW));
  SendMessage(hwnd, WM_PRINT, reinterpret_cast<WPARAM>(mem),
              PRF_CLIENT | PRF_NONCLIENT | PRF_ERASEBKGND | PRF_CHILDREN);
  std::string error;
  bool ok = WritePng(path, static_cast<uint32_t*>(bits), w, h, w, &error);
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

}  // namespace platform::test
