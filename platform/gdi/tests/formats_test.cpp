// 16- and 24-bit DIB sections with direct pixel access, and halftone shrinking.
#include <cstring>
#include <vector>

#include "gditest.h"

namespace {

struct Format {
  const char* name;
  int bpp;
  DWORD compression;
  DWORD masks[3];
  bool topDown;
  // What pure red, green and blue look like in the caller's bits (little-endian bytes).
  std::vector<uint8_t> red, green, blue;
};

const Format kFormats[] = {
    {"555 bottom-up", 16, BI_RGB, {0, 0, 0}, false, {0x00, 0x7C}, {0xE0, 0x03}, {0x1F, 0x00}},
    {"565 top-down", 16, BI_BITFIELDS, {0xF800, 0x07E0, 0x001F}, true, {0x00, 0xF8}, {0xE0, 0x07}, {0x1F, 0x00}},
    {"24 bottom-up", 24, BI_RGB, {0, 0, 0}, false, {0, 0, 0xFF}, {0, 0xFF, 0}, {0xFF, 0, 0}},
    {"24 top-down", 24, BI_RGB, {0, 0, 0}, true, {0, 0, 0xFF}, {0, 0xFF, 0}, {0xFF, 0, 0}},
};

struct Info {
  BITMAPINFOHEADER h;
  DWORD masks[3];
};

Info MakeInfo(const Format& f, int w, int h) {
  Info i{};
  i.h.biSize = sizeof(BITMAPINFOHEADER);
  i.h.biWidth = w;
  i.h.biHeight = f.topDown ? -h : h;
  i.h.biPlanes = 1;
  i.h.biBitCount = static_cast<WORD>(f.bpp);
  i.h.biCompression = f.compression;
  std::memcpy(i.masks, f.masks, sizeof i.masks);
  return i;
}

TEST(DibFormats, SectionsExposeTheirOwnFormatAndDrawingLandsInIt) {
  const int w = 3, h = 2;  // odd width: rows are padded to 4 bytes
  for (const Format& f : kFormats) {
    SCOPED_TRACE(f.name);
    Info info = MakeInfo(f, w, h);
    HDC dc = CreateCompatibleDC(nullptr);
    uint8_t* bits = nullptr;
    HBITMAP bm = CreateDIBSection(dc, reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS,
                                  reinterpret_cast<void**>(&bits), nullptr, 0);
    ASSERT_NE(bm, nullptr);
    ASSERT_NE(bits, nullptr);
    int stride = ((w * f.bpp + 31) / 32) * 4;
    DIBSECTION ds{};
    ASSERT_EQ(GetObject(bm, sizeof ds, &ds), static_cast<int>(sizeof ds));
    EXPECT_EQ(ds.dsBm.bmBitsPixel, f.bpp);
    EXPECT_EQ(ds.dsBm.bmWidthBytes, stride);
    EXPECT_EQ(ds.dsBm.bmBits, bits);
    HGDIOBJ old = SelectObject(dc, bm);
    // Drawing: red at the top-left pixel, blue at the bottom-right.
    SetPixel(dc, 0, 0, RGB(255, 0, 0));
    SetPixel(dc, w - 1, h - 1, RGB(0, 0, 255));
    int bpp8 = f.bpp / 8;
    auto at = [&](int x, int y) {  // y counted from the top of the image
      int row = f.topDown ? y : h - 1 - y;
      const uint8_t* p = bits + row * stride + x * bpp8;
      return std::vector<uint8_t>(p, p + bpp8);
    };
    EXPECT_EQ(at(0, 0), f.red);
    EXPECT_EQ(at(w - 1, h - 1), f.blue);
    // Writing the bits directly shows in the DC.
    std::vector<uint8_t> g = f.green;
    int row = f.topDown ? 1 : 0;
    std::memcpy(bits + row * stride, g.data(), g.size());
    EXPECT_EQ(GetPixel(dc, 0, 1), RGB(0, 255, 0));
    // A colour the format cannot hold reads back as stored.
    SetPixel(dc, 1, 0, RGB(0x13, 0x57, 0x9B));
    COLORREF kept = GetPixel(dc, 1, 0);
    if (f.bpp == 24) EXPECT_EQ(kept, RGB(0x13, 0x57, 0x9B));
    else EXPECT_NE(kept, RGB(0x13, 0x57, 0x9B));
    SelectObject(dc, old);

    // GetDIBits to 32 bits and SetDIBits from 32 bits convert.
    BITMAPINFO q{};
    q.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    q.bmiHeader.biWidth = w;
    q.bmiHeader.biHeight = -h;
    q.bmiHeader.biPlanes = 1;
    q.bmiHeader.biBitCount = 32;
    std::vector<uint32_t> px(w * h);
    ASSERT_EQ(GetDIBits(dc, bm, 0, h, px.data(), &q, DIB_RGB_COLORS), h);
    EXPECT_EQ(px[0] & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(px[w] & 0xFFFFFF, 0x00FF00u);
    EXPECT_EQ(px[w * h - 1] & 0xFFFFFF, 0x0000FFu);
    px[0] = 0x0000FF;
    ASSERT_EQ(SetDIBits(dc, bm, 0, h, px.data(), &q, DIB_RGB_COLORS), h);
    EXPECT_EQ(at(0, 0), f.blue);
    // And back out in the section's own format, byte for byte.
    std::vector<uint8_t> same(stride * h);
    Info out = MakeInfo(f, w, h);
    ASSERT_EQ(GetDIBits(dc, bm, 0, h, same.data(), reinterpret_cast<BITMAPINFO*>(&out), DIB_RGB_COLORS), h);
    EXPECT_EQ(std::memcmp(same.data(), bits, same.size()), 0);
    DeleteObject(bm);
    DeleteDC(dc);
  }
}

TEST(DibFormats, BlitsReadTheCallersBits) {
  Info info = MakeInfo(kFormats[1], 2, 2);
  HDC src = CreateCompatibleDC(nullptr);
  uint16_t* bits = nullptr;
  HBITMAP bm = CreateDIBSection(src, reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS,
                                reinterpret_cast<void**>(&bits), nullptr, 0);
  ASSERT_NE(bits, nullptr);
  bits[0] = 0xF800;  // red, top-left
  bits[1] = 0x07E0;  // green
  bits[2] = 0x001F;  // blue
  bits[3] = 0xFFFF;  // white
  HGDIOBJ old = SelectObject(src, bm);
  gditest::Canvas dst(2, 2, RGB(0, 0, 0));
  BitBlt(dst.dc(), 0, 0, 2, 2, src, 0, 0, SRCCOPY);
  EXPECT_EQ(dst.At(0, 0), RGB(255, 0, 0));
  EXPECT_EQ(dst.At(1, 0), RGB(0, 255, 0));
  EXPECT_EQ(dst.At(0, 1), RGB(0, 0, 255));
  EXPECT_EQ(dst.At(1, 1), RGB(255, 255, 255));
  SelectObject(src, old);
  DeleteObject(bm);
  DeleteDC(src);
}

TEST(StretchModes, HalftoneAveragesWhereColorOnColorDropsRows) {
  // Stripes one pixel high, alternating black and white, shrunk to half height.
  gditest::Canvas src(4, 8, RGB(255, 255, 255));
  HBRUSH black = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
  for (int y = 0; y < 8; y += 2) {
    RECT r{0, y, 4, y + 1};
    FillRect(src.dc(), &r, black);
  }
  struct Case {
    int mode;
    bool averaged;
  } cases[] = {{COLORONCOLOR, false}, {HALFTONE, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    gditest::Canvas dst(2, 4, RGB(255, 0, 0));
    SetStretchBltMode(dst.dc(), c.mode);
    EXPECT_EQ(GetStretchBltMode(dst.dc()), c.mode);
    ASSERT_TRUE(StretchBlt(dst.dc(), 0, 0, 2, 4, src.dc(), 0, 0, 4, 8, SRCCOPY));
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 2; ++x) {
        COLORREF v = dst.At(x, y);
        if (c.averaged) {
          EXPECT_EQ(v, RGB(128, 128, 128)) << x << "," << y;
        } else {
          EXPECT_TRUE(v == RGB(0, 0, 0) || v == RGB(255, 255, 255)) << x << "," << y;
        }
      }
  }
  // Halftone enlarging repeats pixels, with no blur.
  gditest::Canvas big(8, 16, RGB(255, 0, 0));
  SetStretchBltMode(big.dc(), HALFTONE);
  StretchBlt(big.dc(), 0, 0, 8, 16, src.dc(), 0, 0, 4, 8, SRCCOPY);
  EXPECT_EQ(big.At(0, 0), RGB(0, 0, 0));
  EXPECT_EQ(big.At(0, 2), RGB(255, 255, 255));
}

}  // namespace
