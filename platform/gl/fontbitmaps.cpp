// wglUseFontBitmaps: each character is drawn by the GDI in white on black into a cell as
// wide as its advance and as high as the font, then packed one bit a pixel (set where the
// glyph covers at least half the pixel), rows bottom-up and most significant bit first, as
// glBitmap takes them. The bitmap's origin is the cell's bottom left raised by the font's
// descent, so the raster position is the character's origin on the base line.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/win32.h"
#include "platform/wingl.h"

// After the platform's headers, whose APIENTRY the OpenGL headers keep.
#include <GL/gl.h>
#include <GL/osmesa.h>

namespace {

struct Cell {
  int width = 0, height = 0;
  std::vector<GLubyte> bits;  // glBitmap rows, bottom-up
};

// One character's cell, drawn with the font selected into the memory DC.
Cell DrawCell(HDC memory, const TEXTMETRIC& tm, BYTE ch) {
  Cell cell;
  cell.height = std::max(1, static_cast<int>(tm.tmHeight));
  const char text[2] = {static_cast<char>(ch), 0};
  const bool alone = ch >= 0x20 && !::IsDBCSLeadByte(ch);
  SIZE extent{tm.tmAveCharWidth, tm.tmHeight};
  if (alone) ::GetTextExtentPoint32(memory, text, 1, &extent);
  cell.width = std::max(1, static_cast<int>(extent.cx));

  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = cell.width;
  info.bmiHeader.biHeight = -cell.height;  // top-down
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* pixels = nullptr;
  HBITMAP bitmap = ::CreateDIBSection(memory, &info, DIB_RGB_COLORS, &pixels, nullptr, 0);
  const size_t stride = (static_cast<size_t>(cell.width) + 7) / 8;
  cell.bits.assign(stride * static_cast<size_t>(cell.height), 0);
  if (bitmap == nullptr || pixels == nullptr) return cell;
  HGDIOBJ old = ::SelectObject(memory, bitmap);
  ::PatBlt(memory, 0, 0, cell.width, cell.height, BLACKNESS);
  if (alone) {
    ::SetBkMode(memory, TRANSPARENT);
    ::SetTextColor(memory, RGB(255, 255, 255));
    ::SetTextAlign(memory, TA_LEFT | TA_TOP | TA_NOUPDATECP);
    ::TextOut(memory, 0, 0, text, 1);
  }
  ::GdiFlush();
  const auto* rows = static_cast<const uint32_t*>(pixels);
  for (int y = 0; y < cell.height; ++y) {
    GLubyte* out = &cell.bits[stride * static_cast<size_t>(cell.height - 1 - y)];
    for (int x = 0; x < cell.width; ++x)
      if (((rows[static_cast<size_t>(y) * cell.width + x] >> 8) & 0xFF) >= 128) out[x / 8] |= 0x80 >> (x % 8);
  }
  ::SelectObject(memory, old);
  ::DeleteObject(bitmap);
  return cell;
}

}  // namespace

BOOL WINAPI wglUseFontBitmapsA(HDC dc, DWORD first, DWORD count, DWORD listBase) {
  if (dc == nullptr || OSMesaGetCurrentContext() == nullptr) {
    ::SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  HDC memory = ::CreateCompatibleDC(dc);
  if (memory == nullptr) return FALSE;
  HGDIOBJ oldFont = ::SelectObject(memory, ::GetCurrentObject(dc, OBJ_FONT));
  TEXTMETRIC tm{};
  ::GetTextMetrics(memory, &tm);
  glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
  glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
  glPixelStorei(GL_UNPACK_LSB_FIRST, GL_FALSE);
  for (DWORD i = 0; i < count; ++i) {
    const DWORD code = first + i;
    const Cell cell = code <= 0xFF ? DrawCell(memory, tm, static_cast<BYTE>(code)) : Cell{};
    glNewList(listBase + i, GL_COMPILE);
    glBitmap(cell.width, cell.height, 0.0f, static_cast<GLfloat>(tm.tmDescent), static_cast<GLfloat>(cell.width),
             0.0f, cell.bits.empty() ? nullptr : cell.bits.data());
    glEndList();
  }
  glPopClientAttrib();
  ::SelectObject(memory, oldFont);
  ::DeleteDC(memory);
  return TRUE;
}
