// GDI objects, regions, bitmaps and DIBs, images and image lists, icons, printing.
#include <regex>
#include <vector>

#include "gditest.h"
#include "platform/imagelist.h"
#include "platform/testing/capture.h"

using gditest::Canvas;
using gditest::TempDir;

namespace {

// COLORREF keeps red in the low byte, so R is 0x000000FF here, while a 32-bit DIB stores the same
// red as 0x00FF0000. Code that reads bitmap memory directly must use the second form.
constexpr COLORREF W = RGB(255, 255, 255), K = RGB(0, 0, 0), R = RGB(255, 0, 0), G = RGB(0, 255, 0);

TEST(Objects, StockObjectsAndClassicColours) {
  EXPECT_EQ(GetObjectType(GetStockObject(BLACK_PEN)), static_cast<DWORD>(OBJ_PEN));
  EXPECT_EQ(GetObjectType(GetStockObject(NULL_BRUSH)), static_cast<DWORD>(OBJ_BRUSH));
  EXPECT_EQ(GetObjectType(GetStockObject(DEFAULT_GUI_FONT)), static_cast<DWORD>(OBJ_FONT));
  EXPECT_TRUE(DeleteObject(GetStockObject(WHITE_BRUSH)));  // ignored, stays usable
  LOGBRUSH lb{};
  // GetObject returns the number of bytes it wrote, so equality with the structure size means it
  // was filled completely. The read comes after the DeleteObject call to show that the stock brush
  // outlived it.
  ASSERT_EQ(GetObject(GetStockObject(WHITE_BRUSH), sizeof(lb), &lb), static_cast<int>(sizeof(lb)));
  EXPECT_EQ(lb.lbColor, RGB(255, 255, 255));
  // These literals pin the classic colour scheme. Tests elsewhere that ask GetSysColor for their
  // expectations would follow a changed table, but this one fails.
  EXPECT_EQ(GetSysColor(COLOR_BTNFACE), RGB(212, 208, 200));
  EXPECT_EQ(GetSysColor(COLOR_WINDOW), RGB(255, 255, 255));
  EXPECT_EQ(GetSysColor(COLOR_HIGHLIGHT), RGB(10, 36, 106));
  LOGBRUSH sys{};
  // The brush from GetSysColorBrush belongs to the system, so the test keeps no handle and deletes
  // nothing.
  GetObject(GetSysColorBrush(COLOR_BTNSHADOW), sizeof(sys), &sys);
  EXPECT_EQ(sys.lbColor, RGB(128, 128, 128));
}

TEST(Objects, PensReportTheirStyle) {
  HPEN pen = CreatePen(PS_DASH, 1, R);
  LOGPEN lp{};
  GetObject(pen, sizeof(lp), &lp);
  EXPECT_EQ(lp.lopnStyle, static_cast<UINT>(PS_DASH));
  EXPECT_EQ(lp.lopnColor, R);
  DeleteObject(pen);
  LOGBRUSH lb{BS_SOLID, G, 0};
  // The colour of an extended pen comes from the LOGBRUSH. GetObject then answers with an
  // EXTLOGPEN, not with the LOGPEN a CreatePen pen gives.
  HPEN ext = ExtCreatePen(PS_GEOMETRIC | PS_SOLID | PS_ENDCAP_FLAT, 5, &lb, 0, nullptr);
  EXPECT_EQ(GetObjectType(ext), static_cast<DWORD>(OBJ_EXTPEN));
  EXTLOGPEN elp{};
  GetObject(ext, sizeof(elp), &elp);
  EXPECT_EQ(elp.elpWidth, 5u);
  EXPECT_EQ(elp.elpColor, G);
  DeleteObject(ext);
  // A cosmetic pen must be one unit wide. Width 3 gives null, so no handle is left to delete.
  EXPECT_EQ(ExtCreatePen(PS_COSMETIC | PS_SOLID, 3, &lb, 0, nullptr), nullptr);
}

// Walks one bitmap through being selected, refused by a second DC, released and selected again.
// The handle must survive both refusals, because the later steps go on using it.
TEST(Objects, SelectedBitmapCannotBeInTwoDCs) {
  HBITMAP bm = CreateBitmap(4, 4, 1, 32, nullptr);
  HDC a = CreateCompatibleDC(nullptr), b = CreateCompatibleDC(nullptr);
  // The returned object is the DC's default bitmap. Selecting it back later is what releases bm.
  HGDIOBJ old = SelectObject(a, bm);
  EXPECT_NE(old, nullptr);
  EXPECT_EQ(SelectObject(b, bm), nullptr);
  EXPECT_FALSE(DeleteObject(bm));
  SelectObject(a, old);
  // This succeeds only because a has let go of bm.
  EXPECT_NE(SelectObject(b, bm), nullptr);
  // Here bm is still selected into b, and deleting the DC releases it. With the order reversed,
  // DeleteObject would be refused as it was above.
  DeleteDC(b);
  DeleteDC(a);
  EXPECT_TRUE(DeleteObject(bm));
}

// CreateCompatibleBitmap takes its format from the bitmap selected in the DC. A new memory DC
// holds a monochrome one, so a colour bitmap has to be requested from a screen DC.
TEST(Objects, CompatibleBitmapOfAFreshMemoryDCIsMonochrome) {
  HDC mem = CreateCompatibleDC(nullptr);
  HBITMAP bm = CreateCompatibleBitmap(mem, 8, 8);
  BITMAP info{};
  GetObject(bm, sizeof(info), &info);
  EXPECT_EQ(info.bmBitsPixel, 1);
  DeleteObject(bm);
  HDC screen = GetDC(nullptr);
  bm = CreateCompatibleBitmap(screen, 8, 8);
  GetObject(bm, sizeof(info), &info);
  EXPECT_EQ(info.bmBitsPixel, 32);
  // A row is 8 pixels of 4 bytes, which is 32 bytes. That it equals the bit depth above is a
  // coincidence.
  EXPECT_EQ(info.bmWidthBytes, 32);
  ReleaseDC(nullptr, screen);
  DeleteObject(bm);
  DeleteDC(mem);
}

TEST(Bitmaps, DibSectionBottomUpDirectAccess) {
  BITMAPINFO bi{};
  bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  bi.bmiHeader.biWidth = 3;
  bi.bmiHeader.biHeight = 2;  // bottom-up
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 32;
  // The pixel memory belongs to the bitmap, so this pointer is valid until DeleteObject and is not
  // freed separately.
  uint32_t* bits = nullptr;
  HBITMAP bm = CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, reinterpret_cast<void**>(&bits), nullptr, 0);
  ASSERT_NE(bits, nullptr);
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, bm);
  SetPixel(dc, 0, 0, R);  // top row is the last in memory
  // Index 3 is memory row 1 times width 3, plus x = 0. Rows of 32-bit pixels need no padding, so
  // the width serves as the row step.
  EXPECT_EQ(bits[3], 0x00FF0000u);
  // Index 2 is memory row 0 at x = 2, which a bottom-up bitmap shows as the point (2, 1).
  bits[2] = 0x000000FF;  // bottom-right, blue
  EXPECT_EQ(GetPixel(dc, 2, 1), RGB(0, 0, 255));
  DIBSECTION ds{};
  EXPECT_EQ(GetObject(bm, sizeof(ds), &ds), static_cast<int>(sizeof(ds)));
  EXPECT_EQ(ds.dsBm.bmBits, bits);
  EXPECT_EQ(ds.dsBmih.biHeight, 2);
  SelectObject(dc, old);
  DeleteDC(dc);
  DeleteObject(bm);
}

// The canvas is top-down with 32 bits, and the header asks for bottom-up with 24 bits, so the trip
// converts both row order and depth. The marked pixels sit in opposite corners to expose a flip in
// either direction.
TEST(Bitmaps, GetAndSetDIBitsRoundTrip24Bit) {
  Canvas c(5, 3);
  SetPixel(c.dc(), 0, 0, R);
  SetPixel(c.dc(), 4, 2, RGB(1, 2, 3));
  BITMAPINFO bi{};
  bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  bi.bmiHeader.biWidth = 5;
  bi.bmiHeader.biHeight = 3;
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 24;
  // A row holds 5 * 3 = 15 bytes, rounded up to a multiple of 4.
  std::vector<uint8_t> buf(16 * 3);  // rows padded to 16 bytes
  // The return value is the number of scan lines copied, not a byte count.
  ASSERT_EQ(GetDIBits(c.dc(), c.bitmap(), 0, 3, buf.data(), &bi, DIB_RGB_COLORS), 3);
  // Bottom-up: the last row in memory is the top row; B, G, R order.
  EXPECT_EQ(buf[32 + 2], 0xFF);
  EXPECT_EQ(buf[32 + 0], 0x00);
  // Pixel (4, 2) lies in the bottom row, which is first in memory, at byte 4 * 3 = 12. Blue 3 is
  // at 12 and red 1 at 14.
  EXPECT_EQ(buf[12], 3);
  EXPECT_EQ(buf[14], 1);
  HBITMAP copy = CreateBitmap(5, 3, 1, 32, nullptr);
  // No DC is needed because the colours are plain RGB. The copy must not be selected into a DC
  // during this call, so it is selected afterwards.
  ASSERT_EQ(SetDIBits(nullptr, copy, 0, 3, buf.data(), &bi, DIB_RGB_COLORS), 3);
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, copy);
  EXPECT_EQ(GetPixel(dc, 0, 0), R);
  EXPECT_EQ(GetPixel(dc, 4, 2), RGB(1, 2, 3));
  SelectObject(dc, old);
  DeleteDC(dc);
  DeleteObject(copy);
}

TEST(Regions, CombineModesAndQueries) {
  // CombineRgn writes into an existing region, so out starts as an empty one. The two squares
  // overlap from 5 to 10 on both axes.
  HRGN a = CreateRectRgn(0, 0, 10, 10), b = CreateRectRgn(5, 5, 15, 15), out = CreateRectRgn(0, 0, 0, 0);
  // Each case names a point the result must contain, one it must not, and the expected complexity.
  // RGN_AND leaves the single square 5..10 and is simple. For RGN_OR the point (12, 2) lies within
  // the bounding box but in neither square, so an answer based on the box alone would fail.
  struct Case {
    int mode;
    POINT in, outside;
    int type;
  } cases[] = {
      {RGN_AND, {6, 6}, {2, 2}, SIMPLEREGION},
      {RGN_OR, {12, 12}, {12, 2}, COMPLEXREGION},
      {RGN_XOR, {2, 2}, {6, 6}, COMPLEXREGION},
      {RGN_DIFF, {2, 2}, {12, 12}, COMPLEXREGION},
      {RGN_COPY, {2, 2}, {12, 12}, SIMPLEREGION},
  };
  for (const Case& k : cases) {
    EXPECT_EQ(CombineRgn(out, a, b, k.mode), k.type) << k.mode;
    EXPECT_TRUE(PtInRegion(out, k.in.x, k.in.y)) << k.mode;
    EXPECT_FALSE(PtInRegion(out, k.outside.x, k.outside.y)) << k.mode;
  }
  RECT box;
  CombineRgn(out, a, b, RGN_OR);
  EXPECT_EQ(GetRgnBox(out, &box), COMPLEXREGION);
  EXPECT_EQ(box.right, 15);
  // The union spans 0 to 15 horizontally, and moving it left by 5 makes that -5 to 10.
  OffsetRgn(out, -5, 0);
  GetRgnBox(out, &box);
  EXPECT_EQ(box.left, -5);
  HRGN e = CreateEllipticRgn(0, 0, 20, 10);
  EXPECT_TRUE(PtInRegion(e, 10, 5));
  EXPECT_FALSE(PtInRegion(e, 0, 0));
  // The right edge is exclusive, so x = 20 is outside even at mid-height.
  EXPECT_FALSE(PtInRegion(e, 20, 5));
  HRGN e2 = CreateEllipticRgn(0, 0, 20, 10);
  EXPECT_TRUE(EqualRgn(e, e2));
  POINT tri[] = {{0, 0}, {10, 0}, {0, 10}};
  // The slanted side runs along x + y = 10. Point (8, 8) is inside the bounding box but beyond
  // that side.
  HRGN t = CreatePolygonRgn(tri, 3, ALTERNATE);
  EXPECT_TRUE(PtInRegion(t, 1, 1));
  EXPECT_FALSE(PtInRegion(t, 8, 8));
  for (HRGN r : {a, b, out, e, e2, t}) DeleteObject(r);
}

// Region data round-trips through GetRegionData and ExtCreateRegion, scaled and moved by
// a transform; malformed data is refused.
TEST(Regions, DataBuildsTheRegionBackAndBadDataIsRefused) {
  HRGN src = CreateRectRgn(0, 0, 10, 4);
  HRGN part = CreateRectRgn(2, 4, 8, 10);
  // The source also serves as the destination, which CombineRgn permits. The result is a T: a bar
  // 10 wide above a stem from x = 2 to 8, so its data needs more than one rectangle.
  CombineRgn(src, src, part, RGN_OR);
  // With a null buffer the call returns the number of bytes needed, which sizes the buffer for the
  // second call.
  const DWORD size = GetRegionData(src, 0, nullptr);
  std::vector<char> buf(size);
  auto* data = reinterpret_cast<RGNDATA*>(buf.data());
  ASSERT_EQ(GetRegionData(src, size, data), size);

  HRGN copy = ExtCreateRegion(nullptr, size, data);
  ASSERT_NE(copy, nullptr);
  EXPECT_TRUE(EqualRgn(copy, src));
  // The transform maps x to 2x + 100 and y to 2y + 50. The box 0..10 by 0..10 becomes 100..120 by
  // 50..70.
  XFORM twice{2, 0, 0, 2, 100, 50};
  HRGN scaled = ExtCreateRegion(&twice, size, data);
  ASSERT_NE(scaled, nullptr);
  RECT box;
  GetRgnBox(scaled, &box);
  EXPECT_EQ(box.left, 100);
  EXPECT_EQ(box.top, 50);
  EXPECT_EQ(box.right, 120);
  EXPECT_EQ(box.bottom, 70);
  EXPECT_TRUE(PtInRegion(scaled, 110, 65));
  // Point (101, 65) maps back to (0.5, 7.5), left of the stem that starts at x = 2. The shape has
  // to be scaled, not just its box.
  EXPECT_FALSE(PtInRegion(scaled, 101, 65));

  // This matrix sends (x, y) to (-y, x), a quarter turn.
  XFORM turned{0, 1, -1, 0, 0, 0};
  EXPECT_EQ(ExtCreateRegion(&turned, size, data), nullptr) << "a rotation";
  EXPECT_EQ(ExtCreateRegion(nullptr, sizeof(RGNDATAHEADER) - 1, data), nullptr) << "short header";
  EXPECT_EQ(ExtCreateRegion(nullptr, size - 1, data), nullptr) << "truncated rectangles";
  data->rdh.iType = 2;
  EXPECT_EQ(ExtCreateRegion(nullptr, size, data), nullptr) << "another type";
  // The valid type goes back in first, so that the next refusal can come only from the count.
  data->rdh.iType = RDH_RECTANGLES;
  // In 32-bit arithmetic this count times 16 bytes a rectangle, plus the 32-byte header, wraps
  // round to 16, which is less than size. A bounds check that wrapped would accept it.
  data->rdh.nCount = 0xFFFFFFFFu;
  EXPECT_EQ(ExtCreateRegion(nullptr, size, data), nullptr) << "a count beyond the data";
  for (HRGN r : {src, part, copy, scaled}) DeleteObject(r);
}

TEST(Regions, PaintInvertAndFrame) {
  Canvas c(6, 6);
  HRGN r = CreateRectRgn(1, 1, 5, 5);
  // The region's right and bottom edges are exclusive, so it covers pixels 1 to 4. The frame is
  // drawn inside that area.
  FrameRgn(c.dc(), r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)), 1, 1);
  EXPECT_EQ(c.Art({{W, '.'}, {K, '#'}}),
            "......\n"
            ".####.\n"
            ".#..#.\n"
            ".#..#.\n"
            ".####.\n"
            "......");
  // Inverting flips the whole region, so the white interior turns black and the black frame turns
  // white.
  InvertRgn(c.dc(), r);
  EXPECT_EQ(c.At(2, 2), K);
  EXPECT_EQ(c.At(1, 1), W);
  DeleteObject(r);
}

TEST(Images, BmpAndPngRoundTripThroughLoadImage) {
  TempDir tmp;
  Canvas c(7, 5);
  SetPixel(c.dc(), 0, 0, R);
  SetPixel(c.dc(), 6, 4, RGB(0, 0, 255));
  ASSERT_TRUE(platform::test::SaveBitmapToPng(c.bitmap(), tmp.File("a.png")));
  // Zero width and height, without LR_DEFAULTSIZE, keep the size stored in the file.
  HBITMAP png = static_cast<HBITMAP>(LoadImage(nullptr, tmp.File("a.png").c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE));
  ASSERT_NE(png, nullptr);
  BITMAP info{};
  GetObject(png, sizeof(info), &info);
  EXPECT_EQ(info.bmWidth, 7);
  EXPECT_EQ(info.bmHeight, 5);
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, png);
  EXPECT_EQ(GetPixel(dc, 0, 0), R);
  EXPECT_EQ(GetPixel(dc, 6, 4), RGB(0, 0, 255));
  SelectObject(dc, old);
  DeleteObject(png);
  DeleteDC(dc);
  // A damaged file fails cleanly.
  std::string bytes = gditest::ReadAll(tmp.File("a.png"));
  // Half of the bytes keep the start of a real PNG, so the decoder gets past the signature and has
  // to notice the missing rest.
  FILE* f = fopen(tmp.File("bad.png").c_str(), "wb");
  fwrite(bytes.data(), 1, bytes.size() / 2, f);
  fclose(f);
  EXPECT_EQ(LoadImage(nullptr, tmp.File("bad.png").c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE), nullptr);
  EXPECT_EQ(LoadImage(nullptr, tmp.File("missing.bmp").c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE), nullptr);
}

TEST(Images, BmpDepthsDecode) {
  // 1-, 4-, 8-, 24- and 32-bit files written by hand: a 2x2 image, red top-left.
  TempDir tmp;
  for (int bpp : {1, 4, 8, 24, 32}) {
    // Rows are padded to 4 bytes: two 1-bit pixels take 4 bytes, and two 24-bit pixels take 6,
    // padded to 8.
    int stride = ((2 * bpp + 31) / 32) * 4;
    int colors = bpp <= 8 ? 2 : 0;
    // The order is file header, info header, colour table, then two rows. For 1 bit that is 14 +
    // 40 + 8 + 8 = 70 bytes. Zero filling makes every indexed pixel entry 0, so the cases below
    // set just the red one.
    std::vector<uint8_t> file(14 + 40 + colors * 4 + stride * 2, 0);
    BITMAPFILEHEADER fh{0x4D42, static_cast<DWORD>(file.size()), 0, 0, static_cast<DWORD>(54 + colors * 4)};
    BITMAPINFOHEADER ih{40, 2, 2, 1, static_cast<WORD>(bpp), BI_RGB, 0, 0, 0, static_cast<DWORD>(colors), 0};
    std::memcpy(file.data(), &fh, 14);
    std::memcpy(file.data() + 14, &ih, 40);
    uint8_t* table = file.data() + 54;
    uint8_t* bits = table + colors * 4;
    if (colors) {
      // Entry 0 white, entry 1 red.
      table[0] = table[1] = table[2] = 255;
      // Entries are four bytes in the order blue, green, red, unused, so byte 6 is the red of
      // entry 1.
      table[6] = 255;
    }
    // Bottom-up: the second row in the file is the top row; pixel (0, top) is red.
    uint8_t* top = bits + stride;
    // Below 8 bits the leftmost pixel occupies the highest bits of the byte: index 1 is 0x80 at 1
    // bit and 0x10 at 4 bits.
    switch (bpp) {
      case 1: top[0] = 0x80; break;
      case 4: top[0] = 0x10; break;
      case 8: top[0] = 1; break;
      case 24:
      case 32:
        for (int y = 0; y < 2; ++y)
          for (int x = 0; x < 2; ++x) {
            uint8_t* p = bits + y * stride + x * (bpp / 8);
            bool red = y == 1 && x == 0;
            // White and red both have full red, so only blue and green differ between the pixels.
            p[0] = red ? 0 : 255;
            p[1] = red ? 0 : 255;
            p[2] = 255;
          }
        break;
    }
    std::string path = tmp.File("d" + std::to_string(bpp) + ".bmp");
    FILE* f = fopen(path.c_str(), "wb");
    fwrite(file.data(), 1, file.size(), f);
    fclose(f);
    HBITMAP bm = static_cast<HBITMAP>(LoadImage(nullptr, path.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE));
    ASSERT_NE(bm, nullptr) << bpp;
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, bm);
    if (bpp == 1) {
      // A 1-bit file loads as a monochrome bitmap: red maps to black.
      BITMAP info{};
      GetObject(bm, sizeof(info), &info);
      EXPECT_EQ(info.bmBitsPixel, 1);
      EXPECT_EQ(GetPixel(dc, 0, 0), K);
    } else {
      EXPECT_EQ(GetPixel(dc, 0, 0), R) << bpp;
    }
    EXPECT_EQ(GetPixel(dc, 1, 1), W) << bpp;
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(bm);
  }
}

TEST(ImageLists, MaskedListDrawsOnlyUnmaskedPixels) {
  // Two 3x2 images; magenta is the mask colour.
  const COLORREF M = RGB(255, 0, 255);
  // The strip is cut into images 3 pixels wide, so x = 4 becomes x = 1 of image 1.
  Canvas strip(6, 2, M);
  SetPixel(strip.dc(), 0, 0, R);
  SetPixel(strip.dc(), 2, 1, G);
  SetPixel(strip.dc(), 4, 0, RGB(0, 0, 255));
  HIMAGELIST il = ImageList_Create(3, 2, ILC_COLOR32 | ILC_MASK, 2, 1);
  // The result is the index of the first image added, while the count below shows that the strip
  // gave two.
  EXPECT_EQ(ImageList_AddMasked(il, strip.bitmap(), M), 0);
  EXPECT_EQ(ImageList_GetImageCount(il), 2);
  const COLORREF Y = RGB(200, 200, 0);
  Canvas dst(3, 2, Y);
  ImageList_Draw(il, 0, dst.dc(), 0, 0, ILD_TRANSPARENT);
  EXPECT_EQ(dst.Art({{Y, '.'}, {R, 'r'}, {G, 'g'}}), "r..\n..g");
  // With a background colour the masked pixels take it; ILD_MASK draws the mask.
  ImageList_DrawEx(il, 1, dst.dc(), 0, 0, 0, 0, W, CLR_DEFAULT, ILD_NORMAL);
  EXPECT_EQ(dst.Art({{W, '.'}, {RGB(0, 0, 255), 'b'}}), ".b.\n...");
  // The mask is drawn black where the image is opaque and white where it is masked out.
  ImageList_Draw(il, 0, dst.dc(), 0, 0, ILD_MASK);
  EXPECT_EQ(dst.Art({{W, '.'}, {K, '#'}}), "#..\n..#");
  // Overlays draw the overlay image transparently on top.
  ImageList_SetOverlayImage(il, 1, 1);
  dst.Fill(Y);
  // Overlay slots count from 1, and slot 1 was just assigned image 1. Its blue pixel at (1, 0)
  // joins the red and green of image 0.
  ImageList_Draw(il, 0, dst.dc(), 0, 0, ILD_TRANSPARENT | INDEXTOOVERLAYMASK(1));
  EXPECT_EQ(dst.Art({{Y, '.'}, {R, 'r'}, {G, 'g'}, {RGB(0, 0, 255), 'b'}}), "rb.\n..g");
  ImageList_Destroy(il);
}

TEST(Icons, MaskAndColourDrawing) {
  HBITMAP mask = CreateBitmap(2, 1, 1, 1, nullptr);
  HBITMAP color = CreateBitmap(2, 1, 1, 32, nullptr);
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, mask);
  SetPixel(dc, 0, 0, W);  // transparent
  SelectObject(dc, color);
  SetPixel(dc, 1, 0, R);
  // Both bitmaps must be out of the DC before CreateIconIndirect reads them.
  SelectObject(dc, old);
  DeleteDC(dc);
  ICONINFO ii{TRUE, 0, 0, mask, color};
  HICON icon = CreateIconIndirect(&ii);
  ASSERT_NE(icon, nullptr);
  Canvas c(2, 1, G);
  DrawIconEx(c.dc(), 0, 0, icon, 0, 0, 0, nullptr, DI_NORMAL);
  EXPECT_EQ(c.At(0, 0), G);
  EXPECT_EQ(c.At(1, 0), R);
  HICON copy = CopyIcon(icon);
  ICONINFO got{};
  // GetIconInfo creates new bitmaps for the caller, which is why both are deleted below, apart
  // from the icon itself.
  ASSERT_TRUE(GetIconInfo(copy, &got));
  BITMAP bm{};
  GetObject(got.hbmColor, sizeof(bm), &bm);
  EXPECT_EQ(bm.bmWidth, 2);
  DeleteObject(got.hbmColor);
  DeleteObject(got.hbmMask);
  DestroyIcon(copy);
  // CreateIconIndirect copied the two bitmaps, so destroying the icon does not free the originals,
  // and they are deleted on their own.
  DestroyIcon(icon);
  DeleteObject(mask);
  DeleteObject(color);
  EXPECT_NE(LoadCursor(nullptr, IDC_ARROW), nullptr);
  // Predefined cursors are shared: repeated loads give the same handle, and callers do not destroy
  // it.
  EXPECT_EQ(LoadCursor(nullptr, IDC_ARROW), LoadCursor(nullptr, IDC_ARROW));
  HCURSOR prev = SetCursor(LoadCursor(nullptr, IDC_IBEAM));
  EXPECT_EQ(GetCursor(), LoadCursor(nullptr, IDC_IBEAM));
  SetCursor(prev);
}

// A monochrome cursor file (AND mask over XOR mask, one bit a pixel): the colour bitmap its
// icon information gives has no alpha, so that its AND mask still says what is transparent.
TEST(Icons, AMonochromeCursorsColourBitmapCarriesNoAlpha) {
  TempDir tmp;
  std::vector<uint8_t> file = {0, 0, 2, 0, 1, 0};                        // a cursor file, one image
  // Bytes 8 to 11 are the image size, left zero until the data is complete. The final 22 is the
  // image's offset, 6 bytes of header plus this 16-byte entry.
  const uint8_t entry[16] = {8, 8, 2, 0, 1, 0, 2, 0, 0, 0, 0, 0, 22, 0, 0, 0};  // 8 x 8, hot spot 1,2
  file.insert(file.end(), entry, entry + 16);
  BITMAPINFOHEADER h{};
  h.biSize = sizeof h;
  h.biWidth = 8;
  // The height counts both masks, 8 + 8 rows, although the cursor is 8 high.
  h.biHeight = 16;  // XOR over AND
  h.biPlanes = 1;
  h.biBitCount = 1;
  const uint8_t* p = reinterpret_cast<const uint8_t*>(&h);
  file.insert(file.end(), p, p + sizeof h);
  const uint8_t table[8] = {0, 0, 0, 0, 255, 255, 255, 0};
  file.insert(file.end(), table, table + 8);
  for (int row = 0; row < 8; ++row) file.insert(file.end(), {0x00, 0, 0, 0});      // XOR: black
  // The high bits are the left pixels, so 0x0F gives four 0 bits and then four 1 bits. An AND bit
  // of 1 with an XOR bit of 0 leaves the destination unchanged. Each row is one byte padded to
  // four.
  for (int row = 0; row < 8; ++row) file.insert(file.end(), {0x0F, 0, 0, 0});      // AND: right half clear
  // Everything after the first 22 bytes counts: 40 for the header, 8 for the table and 32 for each
  // mask, 112 in all.
  const uint32_t size = static_cast<uint32_t>(file.size() - 22);
  std::memcpy(file.data() + 6 + 8, &size, 4);
  const std::string path = tmp.File("mono.cur");
  FILE* f = fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  fwrite(file.data(), 1, file.size(), f);
  fclose(f);
  HCURSOR cursor = LoadCursorFromFile(path.c_str());
  ASSERT_NE(cursor, nullptr);
  ICONINFO got{};
  ASSERT_TRUE(GetIconInfo(cursor, &got));
  EXPECT_EQ(got.xHotspot, 1u);
  EXPECT_EQ(got.yHotspot, 2u);
  BITMAP bm{};
  ASSERT_EQ(GetObject(got.hbmColor, sizeof(bm), &bm), static_cast<int>(sizeof(bm)));
  // GetObject supplies a bits pointer just for DIB sections, and the loop below reads through it.
  ASSERT_NE(bm.bmBits, nullptr);
  const auto* colour = static_cast<const uint32_t*>(bm.bmBits);
  // The top byte of each of the 8 * 8 pixels is its alpha.
  for (int i = 0; i < 64; ++i) EXPECT_EQ(colour[i] >> 24, 0u) << i;
  // The mask still tells the clear half (white) from the drawn half (black).
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, got.hbmMask);
  EXPECT_EQ(GetPixel(dc, 0, 0), K);
  EXPECT_EQ(GetPixel(dc, 7, 0), W);
  SelectObject(dc, old);
  DeleteDC(dc);
  DeleteObject(got.hbmColor);
  DeleteObject(got.hbmMask);
  DestroyCursor(cursor);
}

TEST(Icons, DisabledStateEmbossesTheIconsShape) {
  // A 3 x 1 icon: transparent, red, red.
  HBITMAP mask = CreateBitmap(3, 1, 1, 1, nullptr);
  HBITMAP color = CreateBitmap(3, 1, 1, 32, nullptr);
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, mask);
  SetPixel(dc, 0, 0, W);
  SetPixel(dc, 1, 0, K);
  SetPixel(dc, 2, 0, K);
  SelectObject(dc, color);
  SetPixel(dc, 1, 0, R);
  SetPixel(dc, 2, 0, R);
  SelectObject(dc, old);
  DeleteDC(dc);
  ICONINFO ii{TRUE, 0, 0, mask, color};
  HICON icon = CreateIconIndirect(&ii);
  ASSERT_NE(icon, nullptr);
  const COLORREF hi = GetSysColor(COLOR_BTNHIGHLIGHT), sh = GetSysColor(COLOR_BTNSHADOW);
  // One pixel larger each way than the 3 x 1 icon, to leave room for the shifted highlight.
  Canvas c(4, 2, G);
  // For DST_ICON the icon handle travels in the data argument, and no brush or callback is
  // involved.
  EXPECT_TRUE(DrawState(c.dc(), nullptr, nullptr, reinterpret_cast<LPARAM>(icon), 0, 0, 0, 3, 1, DST_ICON | DSS_DISABLED));
  // The shape in shadow, its highlight copy one pixel down and right; no red anywhere.
  EXPECT_EQ(c.Art({{G, '.'}, {hi, 'h'}, {sh, 's'}}), ".ss.\n..hh");
  DestroyIcon(icon);
  DeleteObject(mask);
  DeleteObject(color);
}

TEST(Icons, TheMessageIconsCarryTheirGlyphsInTheirOwnColours) {
  // Each case samples one pixel of the icon's background shape and one of the symbol on it, so
  // moving or recolouring the artwork means updating these points.
  struct {
    LPCSTR id;
    POINT body;
    COLORREF bodyColour;
    POINT glyph;
    COLORREF glyphColour;
  } cases[] = {
      {IDI_HAND, {6, 16}, RGB(0xD4, 0x20, 0x20), {16, 16}, RGB(255, 255, 255)},         // white cross on red
      {IDI_EXCLAMATION, {9, 26}, RGB(0xFF, 0xD2, 0x1E), {16, 15}, RGB(0, 0, 0)},        // black mark on yellow
      {IDI_ASTERISK, {7, 16}, RGB(0x1E, 0x5F, 0xC8), {16, 18}, RGB(255, 255, 255)},     // white "i" on blue
      {IDI_QUESTION, {7, 20}, RGB(255, 255, 255), {16, 24}, RGB(0x1E, 0x5F, 0xC8)},     // blue "?" on white
  };
  for (const auto& c : cases) {
    // The id is a small integer stored in a string pointer. Traced as a string it would be
    // dereferenced, so it is printed as a number.
    SCOPED_TRACE(reinterpret_cast<uintptr_t>(c.id));
    HICON icon = LoadIcon(nullptr, c.id);
    ASSERT_NE(icon, nullptr);
    Canvas canvas(32, 32, G);
    DrawIconEx(canvas.dc(), 0, 0, icon, 0, 0, 0, nullptr, DI_NORMAL);
    EXPECT_EQ(canvas.At(c.body.x, c.body.y), c.bodyColour);
    EXPECT_EQ(canvas.At(c.glyph.x, c.glyph.y), c.glyphColour);
    EXPECT_EQ(canvas.At(0, 0), G) << "the corners stay transparent";
  }
}

TEST(Printing, TwoPagesMakeATwoPagePdf) {
  TempDir tmp;
  char name[64];
  // On input this is the buffer's capacity, and the call replaces it with the length of the name.
  DWORD size = sizeof(name);
  ASSERT_TRUE(GetDefaultPrinter(name, &size));
  EXPECT_STREQ(name, "PDF");
  DWORD needed = 0, count = 0;
  // A sizing call: it is expected to fail for want of a buffer, so its result is ignored and
  // needed is what matters.
  EnumPrinters(PRINTER_ENUM_LOCAL, nullptr, 2, nullptr, 0, &needed, &count);
  std::vector<BYTE> buf(needed);
  ASSERT_TRUE(EnumPrinters(PRINTER_ENUM_LOCAL, nullptr, 2, buf.data(), needed, &needed, &count));
  EXPECT_EQ(count, 1u);
  // The name pointer leads into buf itself, so the buffer must outlive its use.
  EXPECT_STREQ(reinterpret_cast<PRINTER_INFO_2*>(buf.data())->pPrinterName, "PDF");

  DEVMODEA dm{};
  dm.dmSize = sizeof(dm);
  // The driver honours just the members flagged here, so a value set without its flag would have
  // no effect.
  dm.dmFields = DM_PAPERSIZE | DM_PRINTQUALITY;
  dm.dmPaperSize = DMPAPER_A4;
  dm.dmPrintQuality = 100;
  HDC dc = CreateDC(nullptr, "PDF", nullptr, &dm);
  ASSERT_NE(dc, nullptr);
  EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSX), 100);
  // A4 is 210 mm wide, or 2100 tenths, and an inch is 254 tenths. At 100 dots an inch, integer
  // division gives 826.
  EXPECT_EQ(GetDeviceCaps(dc, HORZRES), 2100 * 100 / 254);
  EXPECT_EQ(GetDeviceCaps(dc, TECHNOLOGY), DT_RASPRINTER);
  std::string out = tmp.File("job.pdf");
  DOCINFOA di{sizeof(di), "job", out.c_str(), nullptr, 0};
  ASSERT_GT(StartDoc(dc, &di), 0);
  for (int page = 0; page < 2; ++page) {
    ASSERT_GT(StartPage(dc), 0);
    Rectangle(dc, 100, 100, 400, 300);
    TextOut(dc, 100, 400, "Page", 4);
    ASSERT_GT(EndPage(dc), 0);
  }
  ASSERT_GT(EndDoc(dc), 0);
  DeleteDC(dc);
  std::string pdf = gditest::ReadAll(out);
  ASSERT_EQ(pdf.compare(0, 5, "%PDF-"), 0);
  // The final [^s] keeps the page tree's /Pages entry out of the count, and \s* accepts the name
  // with or without a space before it.
  std::regex page("/Type\\s*/Page[^s]");
  auto n = std::distance(std::sregex_iterator(pdf.begin(), pdf.end(), page), std::sregex_iterator());
  EXPECT_EQ(n, 2);
  // An aborted job leaves nothing behind.
  dc = CreateDC(nullptr, "PDF", nullptr, nullptr);
  std::string aborted = tmp.File("aborted.pdf");
  DOCINFOA d2{sizeof(d2), "x", aborted.c_str(), nullptr, 0};
  StartDoc(dc, &d2);
  StartPage(dc);
  // Called with the page still open, in place of EndPage and EndDoc.
  AbortDoc(dc);
  DeleteDC(dc);
  EXPECT_FALSE(std::filesystem::exists(aborted));
  // An unknown printer name gives no DC, so a caller can detect it before starting a job.
  EXPECT_EQ(CreateDC(nullptr, "NoSuchPrinter", nullptr, nullptr), nullptr);
}

}  // namespace
