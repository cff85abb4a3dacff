// The rasteriser's pixel rules: lines without their end point, rectangles and shapes,
// raster operations, brushes, blits, clipping and mapping.
#include <functional>
#include <string>
#include <vector>

#include "gditest.h"
#include "platform/detail/gdi.h"

using gditest::Canvas;

namespace {

// A COLORREF keeps red in its low byte, so R is 0x0000FF. Canvas::Raw, used further down, has red
// on top: the same red reads there as 0xFF0000.
constexpr COLORREF W = RGB(255, 255, 255), K = RGB(0, 0, 0), R = RGB(255, 0, 0), B = RGB(0, 0, 255);

// The first line lights x 0 to 3, the second goes upwards and lights y 3 to 1, and the diagonal
// lights (0,1) and (1,2). The pixels (4,0), (5,0) and (2,3) stay white, whichever way the line
// runs.
TEST(Lines, EndPointIsExcluded) {
  Canvas c(6, 4);
  MoveToEx(c.dc(), 0, 0, nullptr);
  LineTo(c.dc(), 4, 0);
  MoveToEx(c.dc(), 5, 3, nullptr);
  LineTo(c.dc(), 5, 0);
  MoveToEx(c.dc(), 0, 1, nullptr);
  LineTo(c.dc(), 2, 3);
  EXPECT_EQ(c.Art({{W, '.'}, {K, '#'}}),
            "####..\n"
            "#....#\n"
            ".#...#\n"
            ".....#");
  // The current position is the end point that was not drawn, so a following LineTo would start by
  // drawing it.
  POINT p;
  GetCurrentPositionEx(c.dc(), &p);
  EXPECT_EQ(p.x, 2);
  EXPECT_EQ(p.y, 3);
}

TEST(Lines, ClosedPolylineTouchesEachPixelOnce) {
  // XOR twice over a closed figure restores everything, corners included.
  Canvas c(12, 12, RGB(10, 200, 30));
  SetROP2(c.dc(), R2_XORPEN);
  HPEN pen = CreatePen(PS_SOLID, 1, RGB(255, 255, 255));
  SelectObject(c.dc(), pen);
  // Each segment leaves its end point to the next one, and the last ends where the first began.
  // That makes 9 + 8 + 7 + 9 = 33 pixels. A corner drawn twice would cancel itself under XOR and
  // lower the first count, though the second pass would still restore the picture.
  POINT pts[] = {{1, 1}, {10, 1}, {10, 9}, {3, 10}, {1, 1}};
  Polyline(c.dc(), pts, 5);
  int changed = c.CountNot(RGB(10, 200, 30));
  EXPECT_GT(changed, 30);
  Polyline(c.dc(), pts, 5);
  EXPECT_EQ(c.CountNot(RGB(10, 200, 30)), 0);
  SelectObject(c.dc(), GetStockObject(BLACK_PEN));
  DeleteObject(pen);
}

TEST(Lines, DottedPenFillsGapsOnlyWhenOpaque) {
  Canvas c(12, 2);
  // The dot pattern is three pixels on and three off, a period of six. Both rows start at x 0, so
  // they differ only in what the gaps receive.
  HPEN pen = CreatePen(PS_DOT, 1, K);
  SelectObject(c.dc(), pen);
  SetBkColor(c.dc(), R);
  SetBkMode(c.dc(), TRANSPARENT);
  MoveToEx(c.dc(), 0, 0, nullptr);
  LineTo(c.dc(), 12, 0);
  SetBkMode(c.dc(), OPAQUE);
  MoveToEx(c.dc(), 0, 1, nullptr);
  LineTo(c.dc(), 12, 1);
  EXPECT_EQ(c.Art({{W, '.'}, {K, '#'}, {R, 'r'}}),
            "###...###...\n"
            "###rrr###rrr");
  SelectObject(c.dc(), GetStockObject(BLACK_PEN));
  DeleteObject(pen);
}

// Rows and columns of a styled pen: the pattern runs on from segment to segment and from
// the start point whichever way the line goes, gaps take the background colour only when
// opaque, the clip's rectangles cut the runs, and the mix mode applies to each pixel.
TEST(Lines, StyledRowsAndColumnsFollowThePatternThroughTheClip) {
  Canvas c(10, 10);
  HPEN pen = CreatePen(PS_DOT, 1, K);
  SelectObject(c.dc(), pen);
  SetBkColor(c.dc(), R);
  SetBkMode(c.dc(), OPAQUE);
  // The column takes nine pixels: three on, three off, three on. The row therefore starts at place
  // 9 of the pattern, which is 3 in a period of six, and opens with a full gap: "rrr###rr".
  const POINT down[] = {{1, 0}, {1, 9}, {9, 9}};
  Polyline(c.dc(), down, 3);
  SetBkMode(c.dc(), TRANSPARENT);
  // Drawn from right to left, so the pattern counts from x 9: 9 to 7 are on, 6 to 4 are a gap left
  // alone, and 3 is on. The end point x 2 is not drawn.
  MoveToEx(c.dc(), 9, 1, nullptr);
  LineTo(c.dc(), 2, 1);
  // Clipped to two rectangles, XOR over what is there.
  HRGN clip = CreateRectRgn(3, 0, 5, 10);
  HRGN more = CreateRectRgn(6, 0, 8, 10);
  CombineRgn(clip, clip, more, RGN_OR);
  SelectClipRgn(c.dc(), clip);
  SetROP2(c.dc(), R2_XORPEN);
  HPEN white = CreatePen(PS_DOT, 1, W);
  SelectObject(c.dc(), white);
  // The pattern counts from x 2 even though the clip hides that pixel: 2 to 4 on, 5 to 7 off, 8
  // and 9 on. The clip lets through 3, 4, 6 and 7, so only 3 and 4 change; white XOR white paper
  // gives black.
  MoveToEx(c.dc(), 2, 4, nullptr);
  LineTo(c.dc(), 10, 4);
  SelectClipRgn(c.dc(), nullptr);
  EXPECT_EQ(c.Art({{W, '.'}, {K, '#'}, {R, 'r'}}),
            ".#........\n"
            ".#.#...###\n"
            ".#........\n"
            ".r........\n"
            ".r.##.....\n"
            ".r........\n"
            ".#........\n"
            ".#........\n"
            ".#........\n"
            ".rrr###rr.");
  SelectObject(c.dc(), GetStockObject(BLACK_PEN));
  DeleteObject(pen);
  DeleteObject(white);
  DeleteObject(clip);
  DeleteObject(more);
}

// A slanted segment the clip hides still moves the pattern on for the segments after it.
TEST(Lines, AHiddenSlantedSegmentKeepsThePatternsPlace) {
  Canvas c(12, 6);
  HPEN pen = CreatePen(PS_DOT, 1, K);
  SelectObject(c.dc(), pen);
  HRGN clip = CreateRectRgn(0, 4, 12, 6);
  SelectClipRgn(c.dc(), clip);
  // The hidden segments take 4 and 2 pixels, so the visible row starts at place 6, a fresh period:
  // "###...##". If the slanted one were left out of the count, the row would start at place 2 and
  // read "#...###.".
  const POINT pts[] = {{0, 0}, {4, 2}, {4, 4}, {12, 4}};
  Polyline(c.dc(), pts, 4);
  SelectClipRgn(c.dc(), nullptr);
  EXPECT_EQ(c.Art({{W, '.'}, {K, '#'}}),
            "............\n"
            "............\n"
            "............\n"
            "............\n"
            "....###...##\n"
            "............");
  SelectObject(c.dc(), GetStockObject(BLACK_PEN));
  DeleteObject(pen);
  DeleteObject(clip);
}

TEST(Lines, WidePenIsCentredOnTheLine) {
  Canvas c(8, 7);
  // Three pixels wide on y 3 means rows 2 to 4. The loop leaves out columns 0 and 7, where the
  // shape of the line's ends would matter.
  HPEN pen = CreatePen(PS_SOLID, 3, K);
  SelectObject(c.dc(), pen);
  MoveToEx(c.dc(), 0, 3, nullptr);
  LineTo(c.dc(), 7, 3);
  // The stock pen goes back in first, so the pen is no longer selected when it is deleted. The
  // other tests follow the same order.
  SelectObject(c.dc(), GetStockObject(BLACK_PEN));
  DeleteObject(pen);
  for (int x = 1; x < 7; ++x) {
    EXPECT_EQ(c.At(x, 1), W) << x;
    EXPECT_EQ(c.At(x, 2), K) << x;
    EXPECT_EQ(c.At(x, 3), K) << x;
    EXPECT_EQ(c.At(x, 4), K) << x;
    EXPECT_EQ(c.At(x, 5), W) << x;
  }
}

TEST(Shapes, RectangleCoversExactlyTheGdiPixels) {
  Canvas c(6, 5);
  HBRUSH red = CreateSolidBrush(R);
  SelectObject(c.dc(), red);
  // Right and bottom are exclusive: the outline runs over columns 0 to 3 and rows 0 to 2, which
  // leaves two pixels for the brush.
  Rectangle(c.dc(), 0, 0, 4, 3);
  EXPECT_EQ(c.Art({{W, '.'}, {K, '#'}, {R, 'r'}}),
            "####..\n"
            "#rr#..\n"
            "####..\n"
            "......\n"
            "......");
  // Without a pen the filled area loses its right column and bottom row.
  c.Fill(W);
  SelectObject(c.dc(), GetStockObject(NULL_PEN));
  // The box spans columns 1 to 4 and rows 1 to 3; with no pen, columns 1 to 3 and rows 1 to 2 are
  // filled.
  Rectangle(c.dc(), 1, 1, 5, 4);
  EXPECT_EQ(c.Art({{W, '.'}, {R, 'r'}}),
            "......\n"
            ".rrr..\n"
            ".rrr..\n"
            "......\n"
            "......");
  SelectObject(c.dc(), GetStockObject(WHITE_BRUSH));
  SelectObject(c.dc(), GetStockObject(BLACK_PEN));
  DeleteObject(red);
}

TEST(Shapes, InsideFramePenStaysInTheBox) {
  Canvas c(8, 8);
  // A pen of this style is moved inwards instead of being centred on the edge. The box covers 1 to
  // 6, so the frame takes 1, 2, 5 and 6 and leaves the 2 by 2 middle open.
  HPEN pen = CreatePen(PS_INSIDEFRAME, 2, K);
  SelectObject(c.dc(), pen);
  SelectObject(c.dc(), GetStockObject(NULL_BRUSH));
  Rectangle(c.dc(), 1, 1, 7, 7);
  EXPECT_EQ(c.Art({{W, '.'}, {K, '#'}}),
            "........\n"
            ".######.\n"
            ".######.\n"
            ".##..##.\n"
            ".##..##.\n"
            ".######.\n"
            ".######.\n"
            "........");
  SelectObject(c.dc(), GetStockObject(BLACK_PEN));
  DeleteObject(pen);
}

TEST(Shapes, EllipseIsSymmetricAndInsideItsBox) {
  Canvas c(21, 15);
  SelectObject(c.dc(), GetStockObject(BLACK_BRUSH));
  Ellipse(c.dc(), 2, 1, 19, 14);
  for (int y = 0; y < 15; ++y)
    for (int x = 0; x < 21; ++x) {
      // The box covers x 2 to 18 and y 1 to 13, so its centre is the pixel (10, 7). Mirroring
      // therefore maps x to 20 - x and y to 14 - y, and the canvas of 21 by 15 has the same
      // centre.
      bool inBox = x >= 2 && x < 19 && y >= 1 && y < 14;
      if (!inBox) {
        EXPECT_EQ(c.At(x, y), W) << x << "," << y;
      }
      // Mirror image about the box centre.
      EXPECT_EQ(c.At(x, y), c.At(20 - x, y)) << x << "," << y;
      EXPECT_EQ(c.At(x, y), c.At(x, 14 - y)) << x << "," << y;
    }
  EXPECT_EQ(c.At(10, 7), K);
  EXPECT_EQ(c.At(2, 1), W);  // corners are cut
  EXPECT_EQ(c.At(2, 7), K);
  EXPECT_EQ(c.At(10, 1), K);
  SelectObject(c.dc(), GetStockObject(WHITE_BRUSH));
}

TEST(Shapes, PolygonFillModes) {
  // A pentagram: the centre is outside with ALTERNATE and inside with WINDING.
  POINT star[] = {{20, 2}, {32, 38}, {1, 15}, {39, 15}, {8, 38}};
  Canvas c(41, 41);
  SelectObject(c.dc(), GetStockObject(NULL_PEN));
  SelectObject(c.dc(), GetStockObject(BLACK_BRUSH));
  SetPolyFillMode(c.dc(), ALTERNATE);
  Polygon(c.dc(), star, 5);
  // The edges wind twice round the centre: an even count, so outside for ALTERNATE, but not zero,
  // so inside for WINDING. The point (20, 8) lies in the top spike, which is wound round once and
  // is filled either way.
  EXPECT_EQ(c.At(20, 22), W);
  EXPECT_EQ(c.At(20, 8), K);
  SetPolyFillMode(c.dc(), WINDING);
  // Drawn over the first star without clearing, which is enough because WINDING only adds the
  // centre to what ALTERNATE fills.
  Polygon(c.dc(), star, 5);
  EXPECT_EQ(c.At(20, 22), K);
  SelectObject(c.dc(), GetStockObject(BLACK_PEN));
  SelectObject(c.dc(), GetStockObject(WHITE_BRUSH));
}

TEST(Shapes, PieFillsOnlyItsSector) {
  Canvas c(40, 40);
  SelectObject(c.dc(), GetStockObject(BLACK_BRUSH));
  SelectObject(c.dc(), GetStockObject(NULL_PEN));
  // Counter-clockwise from the right (3 o'clock) to the top (12 o'clock): upper right.
  Pie(c.dc(), 0, 0, 40, 40, 40, 20, 20, 0);
  EXPECT_EQ(c.At(28, 12), K);
  EXPECT_EQ(c.At(12, 12), W);
  EXPECT_EQ(c.At(28, 28), W);
  EXPECT_EQ(c.At(12, 28), W);
  SelectObject(c.dc(), GetStockObject(BLACK_PEN));
  SelectObject(c.dc(), GetStockObject(WHITE_BRUSH));
}

TEST(Rop2, AllSixteenModes) {
  // The lower two bytes hold all four pairings of a pen bit with a destination bit, so no two of
  // the modes give the same result. For example P ^ D is 0x0AAAF0 and P & D is 0x00500C. The masks
  // in the table cut off the top byte that a complement sets.
  const uint32_t P = 0x00F0CC, D = 0x0A5A3C;  // as COLORREF bytes
  struct Case {
    int mode;
    uint32_t expect;
  } cases[] = {
      {R2_BLACK, 0},
      {R2_NOTMERGEPEN, ~(P | D) & 0xFFFFFF},
      {R2_MASKNOTPEN, ~P & D & 0xFFFFFF},
      {R2_NOTCOPYPEN, ~P & 0xFFFFFF},
      {R2_MASKPENNOT, P & ~D & 0xFFFFFF},
      {R2_NOT, ~D & 0xFFFFFF},
      {R2_XORPEN, P ^ D},
      {R2_NOTMASKPEN, ~(P & D) & 0xFFFFFF},
      {R2_MASKPEN, P & D},
      {R2_NOTXORPEN, ~(P ^ D) & 0xFFFFFF},
      {R2_NOP, D},
      {R2_MERGENOTPEN, (~P | D) & 0xFFFFFF},
      {R2_COPYPEN, P},
      {R2_MERGEPENNOT, (P | ~D) & 0xFFFFFF},
      {R2_MERGEPEN, P | D},
      {R2_WHITE, 0xFFFFFF},
  };
  for (const Case& k : cases) {
    // A new canvas for each mode, so that every one starts from D and not from the previous
    // result.
    Canvas c(3, 1, D);
    HPEN pen = CreatePen(PS_SOLID, 1, P);
    SelectObject(c.dc(), pen);
    SetROP2(c.dc(), k.mode);
    MoveToEx(c.dc(), 0, 0, nullptr);
    LineTo(c.dc(), 2, 0);
    EXPECT_EQ(c.At(0, 0), k.expect) << "mode " << k.mode;
    // The end point is not drawn, so it shows that the mode left its neighbour alone.
    EXPECT_EQ(c.At(2, 0), D) << "mode " << k.mode;
    SelectObject(c.dc(), GetStockObject(BLACK_PEN));
    DeleteObject(pen);
  }
}

TEST(Blit, RasterOperationsOnKnownPixels) {
  const COLORREF S = RGB(0xF0, 0x0F, 0xAA), D = RGB(0xCC, 0x33, 0x55), P = RGB(0x81, 0x42, 0x18);
  auto bits = [](COLORREF c) { return static_cast<uint32_t>(c); };
  // The last entry takes the source as a mask: where a source bit is 1 the destination stays,
  // where it is 0 the brush comes through. In the red byte S is 0xF0, D is 0xCC and P is 0x81, so
  // the result is 0xC1: high half from D, low half from P.
  struct Case {
    DWORD rop;
    uint32_t expect;
    const char* name;
  } cases[] = {
      {SRCCOPY, bits(S), "SRCCOPY"},
      {SRCAND, bits(S) & bits(D), "SRCAND"},
      {SRCINVERT, bits(S) ^ bits(D), "SRCINVERT"},
      {SRCPAINT, bits(S) | bits(D), "SRCPAINT"},
      {SRCERASE, bits(S) & ~bits(D) & 0xFFFFFF, "SRCERASE"},
      {NOTSRCCOPY, ~bits(S) & 0xFFFFFF, "NOTSRCCOPY"},
      {MERGECOPY, bits(S) & bits(P), "MERGECOPY"},
      {MERGEPAINT, (~bits(S) | bits(D)) & 0xFFFFFF, "MERGEPAINT"},
      {PATCOPY, bits(P), "PATCOPY"},
      {PATINVERT, bits(P) ^ bits(D), "PATINVERT"},
      {DSTINVERT, ~bits(D) & 0xFFFFFF, "DSTINVERT"},
      {BLACKNESS, 0, "BLACKNESS"},
      {WHITENESS, 0xFFFFFF, "WHITENESS"},
      {0x00B8074A, ((bits(P) ^ bits(D)) & bits(S)) ^ bits(P), "PSDPxax"},
  };
  Canvas src(4, 4, S);
  for (const Case& k : cases) {
    Canvas dst(4, 4, D);
    // The brush is selected for every operation, including those that must ignore it.
    HBRUSH br = CreateSolidBrush(P);
    HGDIOBJ old = SelectObject(dst.dc(), br);
    // Only the middle 2 by 2 block is written. Both its opposite corners are checked, and so are
    // the pixels diagonally outside them.
    ASSERT_TRUE(BitBlt(dst.dc(), 1, 1, 2, 2, src.dc(), 0, 0, k.rop)) << k.name;
    EXPECT_EQ(dst.At(1, 1), k.expect) << k.name;
    EXPECT_EQ(dst.At(2, 2), k.expect) << k.name;
    EXPECT_EQ(dst.At(0, 0), D) << k.name;
    EXPECT_EQ(dst.At(3, 3), D) << k.name;
    SelectObject(dst.dc(), old);
    DeleteObject(br);
  }
}

TEST(Blit, MonochromeConversionsUseTextAndBackgroundColours) {
  // Colour to mono: the source's background colour becomes white, the rest black.
  Canvas src(2, 1);
  SetPixel(src.dc(), 0, 0, RGB(255, 0, 255));
  SetPixel(src.dc(), 1, 0, RGB(10, 20, 30));
  // Set on the source DC, since that one decides which colour becomes white.
  SetBkColor(src.dc(), RGB(255, 0, 255));
  HDC mono = CreateCompatibleDC(nullptr);
  HBITMAP mbm = CreateBitmap(2, 1, 1, 1, nullptr);
  HGDIOBJ old = SelectObject(mono, mbm);
  BitBlt(mono, 0, 0, 2, 1, src.dc(), 0, 0, SRCCOPY);
  EXPECT_EQ(GetPixel(mono, 0, 0), W);
  EXPECT_EQ(GetPixel(mono, 1, 0), K);
  // Mono to colour: 0 takes the text colour, 1 the background colour of the target.
  Canvas dst(2, 1);
  SetTextColor(dst.dc(), R);
  SetBkColor(dst.dc(), B);
  // The mono bitmap now holds 1 then 0, so the left pixel takes the blue background and the right
  // one the red text colour.
  BitBlt(dst.dc(), 0, 0, 2, 1, mono, 0, 0, SRCCOPY);
  EXPECT_EQ(dst.At(0, 0), B);
  EXPECT_EQ(dst.At(1, 0), R);
  SelectObject(mono, old);
  DeleteObject(mbm);
  DeleteDC(mono);
}

TEST(Blit, OverlappingCopyWithinOneBitmap) {
  Canvas c(6, 1);
  for (int x = 0; x < 6; ++x) SetPixel(c.dc(), x, 0, RGB(x * 40, 0, 0));
  // Columns 0 to 4 go to 1 to 5 of the same row. A plain copy from left to right would read pixels
  // it had just written and spread column 0 over the whole row.
  BitBlt(c.dc(), 1, 0, 5, 1, c.dc(), 0, 0, SRCCOPY);
  for (int x = 1; x < 6; ++x) EXPECT_EQ(c.At(x, 0), RGB((x - 1) * 40, 0, 0));
  // A block moved by one pixel or two in each direction, without a clip, inside one clip
  // rectangle, and inside a clip of two rectangles.
  // Read as stored: GetPixel keeps to the clip.
  auto colour = [](int x, int y) { return uint32_t((x * 30 + 5) << 16 | (y * 30 + 5) << 8 | 99); };
  struct Move {
    int dx, dy;
  };
  // The clips are 0 for none, 1 for rows 1 to 6, and 2 for the same rows plus the first three
  // pixels of row 0.
  for (int clips = 0; clips < 3; ++clips)
    for (Move m : {Move{-2, 0}, Move{1, 0}, Move{0, -1}, Move{0, 2}, Move{1, 1}, Move{-1, -2}}) {
      Canvas b(8, 8);
      // Every pixel gets a colour of its own, so a wrongly moved one shows where it came from. The
      // largest component is 7 * 30 + 5 = 215, which fits a byte.
      for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) SetPixel(b.dc(), x, y, RGB(x * 30 + 5, y * 30 + 5, 99));
      HRGN clip = CreateRectRgn(0, 1, 8, 7);
      if (clips == 2) {
        HRGN more = CreateRectRgn(0, 0, 3, 1);
        CombineRgn(clip, clip, more, RGN_OR);
        DeleteObject(more);
      }
      if (clips > 0) SelectClipRgn(b.dc(), clip);
      // SelectClipRgn works on a copy of the region, so the handle can go before the blit.
      DeleteObject(clip);
      BitBlt(b.dc(), 2 + m.dx, 2 + m.dy, 4, 4, b.dc(), 2, 2, SRCCOPY);
      for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
          // A pixel changes when it lies in the moved block and the clip lets it through. The move
          // (-1, -2) writes columns 1 to 4 of rows 0 to 3: with one rectangle row 0 is cut off,
          // with two its columns 1 and 2 are written.
          const bool moved = x >= 2 + m.dx && x < 6 + m.dx && y >= 2 + m.dy && y < 6 + m.dy &&
                             (clips == 0 || (y >= 1 && y < 7) || (clips == 2 && y == 0 && x < 3));
          EXPECT_EQ(b.Raw(x, y), moved ? colour(x - m.dx, y - m.dy) : colour(x, y))
              << "clips " << clips << " move " << m.dx << "," << m.dy << " at " << x << "," << y;
        }
    }
}

TEST(Clip, MetaRegionHoldsLaterClipRegionsInside) {
  Canvas c(6, 1, W);
  HRGN meta = CreateRectRgn(1, 0, 4, 1);
  SelectClipRgn(c.dc(), meta);
  // Merges the current clip region into the meta region and leaves the DC without a clip region,
  // which is why GetClipRgn returns 0 next.
  EXPECT_EQ(SetMetaRgn(c.dc()), SIMPLEREGION);
  HRGN back = CreateRectRgn(0, 0, 0, 0);
  EXPECT_EQ(GetClipRgn(c.dc(), back), 0) << "the clip region joins the meta region";
  EXPECT_EQ(GetMetaRgn(c.dc(), back), 1);
  RECT box{};
  GetRgnBox(back, &box);
  EXPECT_EQ(box.left, 1);
  EXPECT_EQ(box.right, 4);
  // A clip region selected later, and none, draw inside the meta region only.
  HRGN wide = CreateRectRgn(2, 0, 6, 1);
  // The clip covers x 2 to 5 and the meta region x 1 to 3, so the fill reaches only 2 and 3.
  SelectClipRgn(c.dc(), wide);
  HBRUSH red = CreateSolidBrush(R);
  RECT all{0, 0, 6, 1};
  FillRect(c.dc(), &all, red);  // read as stored: GetPixel keeps to the clip
  EXPECT_EQ(c.Raw(1, 0), 0xFFFFFFu);
  EXPECT_EQ(c.Raw(2, 0), 0xFF0000u);
  EXPECT_EQ(c.Raw(3, 0), 0xFF0000u);
  EXPECT_EQ(c.Raw(4, 0), 0xFFFFFFu);
  SelectClipRgn(c.dc(), nullptr);
  HBRUSH blue = CreateSolidBrush(B);
  // With the clip gone the meta region alone limits the fill: pixel 1 turns blue now, while 0 and
  // 4 are still white.
  FillRect(c.dc(), &all, blue);
  EXPECT_EQ(c.Raw(0, 0), 0xFFFFFFu);
  EXPECT_EQ(c.Raw(1, 0), 0x0000FFu);
  EXPECT_EQ(c.Raw(4, 0), 0xFFFFFFu);
  const RECT outside{4, 0, 6, 1};
  EXPECT_FALSE(RectVisible(c.dc(), &outside));
  // The saved state keeps it.
  const int saved = SaveDC(c.dc());
  SelectClipRgn(c.dc(), nullptr);
  RestoreDC(c.dc(), saved);
  EXPECT_EQ(GetMetaRgn(c.dc(), back), 1);
  for (HGDIOBJ o : {static_cast<HGDIOBJ>(meta), static_cast<HGDIOBJ>(back), static_cast<HGDIOBJ>(wide),
                    static_cast<HGDIOBJ>(red), static_cast<HGDIOBJ>(blue)})
    DeleteObject(o);
}

// Each change of the clip, the meta region, the saved state or the bitmap reaches the
// next draw: after each step the whole row is filled and the pixels it reached are read.
TEST(Clip, EveryChangeReachesTheNextDraw) {
  Canvas c(8, 1, W);
  HRGN left = CreateRectRgn(0, 0, 3, 1), right = CreateRectRgn(5, 0, 8, 1), middle = CreateRectRgn(2, 0, 6, 1);
  int saved = 0;
  struct Step {
    const char* what;
    std::function<void()> change;
    const char* reached;
  };
  // The order matters, as each step works on the clip the one before it left. The restore needs
  // the level stored in saved, the move shifts 0 to 2 on to 2 to 4, and the hole then takes out 3.
  const std::vector<Step> steps = {
      {"no clip", [] {}, "########"},
      {"a region", [&] { SelectClipRgn(c.dc(), left); }, "###....."},
      {"saved, then narrowed", [&] { saved = SaveDC(c.dc()); IntersectClipRect(c.dc(), 1, 0, 8, 1); }, ".##....."},
      {"restored", [&] { RestoreDC(c.dc(), saved); }, "###....."},
      {"moved", [&] { OffsetClipRgn(c.dc(), 2, 0); }, "..###..."},
      {"a hole", [&] { ExcludeClipRect(c.dc(), 3, 0, 4, 1); }, "..#.#..."},
      {"another region", [&] { SelectClipRgn(c.dc(), right); }, ".....###"},
      {"the meta region, then a clip in it", [&] {
         // The clip is still x 5 to 7 here, so that becomes the meta region. The middle region, 2
         // to 5, then shares only pixel 5 with it.
         SetMetaRgn(c.dc());
         SelectClipRgn(c.dc(), middle);
       }, ".....#.."},
      {"the clip dropped, the meta region kept", [&] { SelectClipRgn(c.dc(), nullptr); }, ".....###"},
  };
  HBRUSH black = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
  const RECT all{0, 0, 8, 1};
  for (const Step& step : steps) {
    // Whitened before the change, so that the black pixels read below come from this step's fill.
    c.Fill(W);
    step.change();
    FillRect(c.dc(), &all, black);
    std::string reached;
    for (int x = 0; x < 8; ++x) reached += c.Raw(x, 0) == 0 ? '#' : '.';
    EXPECT_EQ(reached, step.reached) << step.what;
    RECT probe{0, 0, 1, 1};
    // Asks about pixel 0 without drawing, so the query and the fill must agree on the same clip.
    EXPECT_EQ(RectVisible(c.dc(), &probe) != FALSE, step.reached[0] == '#') << step.what;
  }
  // Another bitmap starts without a clip; the first one, put back, too.
  HBITMAP spare = CreateCompatibleBitmap(c.dc(), 8, 1);
  // The meta region x 5 to 7 is still set at this point, so it is the change of bitmap that has to
  // drop it.
  HGDIOBJ mine = SelectObject(c.dc(), spare);
  SelectObject(c.dc(), mine);
  c.Fill(K);
  EXPECT_EQ(c.CountNot(K), 0) << "the bitmap put back";
  for (HGDIOBJ o : {static_cast<HGDIOBJ>(left), static_cast<HGDIOBJ>(right), static_cast<HGDIOBJ>(middle),
                    static_cast<HGDIOBJ>(spare)})
    DeleteObject(o);
}

TEST(Blit, CopyLeavesWhatTheSourceLacksAndKeepsToTheClip) {
  constexpr COLORREF G = RGB(0, 255, 0);
  Canvas src(4, 4);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) SetPixel(src.dc(), x, y, RGB(x * 40 + 10, y * 40 + 10, 0));
  auto from = [](int x, int y) { return RGB(x * 40 + 10, y * 40 + 10, 0); };
  // The source rectangle reaches outside its bitmap on every side.
  Canvas dst(6, 6, G);
  // Destination (x, y) reads source (x - 1, y - 1), which exists only for 1 to 4. The outer ring
  // has no source pixel and stays green.
  BitBlt(dst.dc(), 0, 0, 6, 6, src.dc(), -1, -1, SRCCOPY);
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 6; ++x) {
      const bool inside = x >= 1 && x <= 4 && y >= 1 && y <= 4;
      EXPECT_EQ(dst.At(x, y), inside ? from(x - 1, y - 1) : G) << x << "," << y;
    }
  // A clip region and a viewport origin on the destination.
  dst.Fill(G);
  HRGN clip = CreateRectRgn(2, 2, 4, 4);
  SelectClipRgn(dst.dc(), clip);
  DeleteObject(clip);
  // The origin moves the blit to columns 1 to 4 but not the clip, which is held in device units.
  // Pixel (2, 2) therefore shows source (1, 2).
  SetViewportOrgEx(dst.dc(), 1, 0, nullptr);
  BitBlt(dst.dc(), 0, 0, 4, 4, src.dc(), 0, 0, SRCCOPY);
  SetViewportOrgEx(dst.dc(), 0, 0, nullptr);
  SelectClipRgn(dst.dc(), nullptr);
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 6; ++x) {
      const bool inside = x >= 2 && x < 4 && y >= 2 && y < 4;
      EXPECT_EQ(dst.At(x, y), inside ? from(x - 1, y) : G) << x << "," << y;
    }
  // Apart within one bitmap.
  Canvas row(6, 1);
  for (int x = 0; x < 6; ++x) SetPixel(row.dc(), x, 0, RGB(x * 40, 0, 0));
  BitBlt(row.dc(), 3, 0, 3, 1, row.dc(), 0, 0, SRCCOPY);
  // Columns 0 to 2 are copied to 3 to 5, so both halves hold the same three colours.
  for (int x = 0; x < 6; ++x) EXPECT_EQ(row.At(x, 0), RGB((x % 3) * 40, 0, 0)) << x;
}

TEST(Blit, StretchTransparentAndAlpha) {
  Canvas src(2, 2);
  SetPixel(src.dc(), 0, 0, R);
  SetPixel(src.dc(), 1, 0, RGB(255, 0, 255));
  SetPixel(src.dc(), 0, 1, B);
  SetPixel(src.dc(), 1, 1, K);
  Canvas dst(4, 4, RGB(0, 255, 0));
  // Each source pixel grows to a 2 by 2 block: (1, 1) comes from (0, 0), (3, 0) from (1, 0) and
  // (0, 3) from (0, 1).
  StretchBlt(dst.dc(), 0, 0, 4, 4, src.dc(), 0, 0, 2, 2, SRCCOPY);
  EXPECT_EQ(dst.At(1, 1), R);
  EXPECT_EQ(dst.At(3, 0), RGB(255, 0, 255));
  EXPECT_EQ(dst.At(0, 3), B);
  dst.Fill(RGB(0, 255, 0));
  // Magenta is the transparent colour, so pixel (1, 0) keeps the green below it.
  TransparentBlt(dst.dc(), 0, 0, 2, 2, src.dc(), 0, 0, 2, 2, RGB(255, 0, 255));
  EXPECT_EQ(dst.At(0, 0), R);
  EXPECT_EQ(dst.At(1, 0), RGB(0, 255, 0));
  dst.Fill(RGB(0, 0, 200));
  // A constant alpha of 128 and no alpha per pixel. Red becomes 200 * 128 / 255, about 100, over a
  // destination of 0; blue is 200 on both sides and stays 200. The tolerance of 1 allows for
  // rounding.
  BLENDFUNCTION bf{AC_SRC_OVER, 0, 128, 0};
  Canvas white(1, 1, RGB(200, 200, 200));
  AlphaBlend(dst.dc(), 0, 0, 1, 1, white.dc(), 0, 0, 1, 1, bf);
  COLORREF c = dst.At(0, 0);
  EXPECT_NEAR(GetRValue(c), 100, 1);
  EXPECT_NEAR(GetBValue(c), 200, 1);
}

TEST(Brushes, HatchPatternAndOrigin) {
  Canvas c(16, 8);
  HBRUSH h = CreateHatchBrush(HS_VERTICAL, K);
  SetBkMode(c.dc(), TRANSPARENT);
  SelectObject(c.dc(), GetStockObject(NULL_PEN));
  SelectObject(c.dc(), h);
  // Without a pen the last column and row are left out, so 17 by 9 fills exactly the 16 by 8
  // canvas.
  Rectangle(c.dc(), 0, 0, 17, 9);
  int black = 16 * 8 - c.CountNot(K);
  EXPECT_EQ(black, 2 * 8);  // one column in every eight
  // Moving the brush origin moves the columns.
  int before = -1;
  for (int x = 0; x < 8; ++x)
    if (c.At(x, 0) == K) before = x;
  c.Fill(W);
  SetBrushOrgEx(c.dc(), 3, 0, nullptr);
  Rectangle(c.dc(), 0, 0, 17, 9);
  // The pattern repeats every eight pixels, so the shifted column wraps: one at 7 would move to 2.
  EXPECT_EQ(c.At((before + 3) % 8, 0), K);
  SelectObject(c.dc(), GetStockObject(WHITE_BRUSH));
  SelectObject(c.dc(), GetStockObject(BLACK_PEN));
  DeleteObject(h);
}

TEST(Brushes, MonochromePatternTakesTextAndBackground) {
  // Rows of a bitmap are padded to 16 bits, hence the zero after each pattern byte. The highest
  // bit is the leftmost pixel.
  uint8_t bits[] = {0x80, 0, 0x40, 0};  // 2 rows of a 2x2 pattern: "1 0" / "0 1"
  HBITMAP pat = CreateBitmap(2, 2, 1, 1, bits);
  HBRUSH br = CreatePatternBrush(pat);
  Canvas c(4, 2);
  SetTextColor(c.dc(), R);
  SetBkColor(c.dc(), B);
  RECT r{0, 0, 4, 2};
  FillRect(c.dc(), &r, br);
  // A set bit takes the background colour and a clear one the text colour, so the first row starts
  // with blue.
  EXPECT_EQ(c.Art({{R, 'f'}, {B, 'b'}}), "bfbf\nfbfb");
  DeleteObject(br);
  DeleteObject(pat);
}

TEST(UserDraw, FocusRectTwiceRestores) {
  Canvas c(10, 10, RGB(30, 60, 90));
  RECT r{1, 1, 9, 8};
  // The focus rectangle is drawn with XOR, so the second call with the same rectangle undoes the
  // first.
  DrawFocusRect(c.dc(), &r);
  EXPECT_GT(c.CountNot(RGB(30, 60, 90)), 8);
  DrawFocusRect(c.dc(), &r);
  EXPECT_EQ(c.CountNot(RGB(30, 60, 90)), 0);
}

TEST(UserDraw, EdgeColoursAndAdjust) {
  Canvas c(6, 6);
  RECT r{0, 0, 6, 6};
  // A sunken edge is two lines thick, and BF_ADJUST shrinks the rectangle by both: 0 to 6 becomes
  // 2 to 4. The middle is not asked for, so (2, 2) stays white.
  DrawEdge(c.dc(), &r, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
  EXPECT_EQ(r.left, 2);
  EXPECT_EQ(r.bottom, 4);
  EXPECT_EQ(c.At(0, 0), GetSysColor(COLOR_BTNSHADOW));
  EXPECT_EQ(c.At(5, 5), GetSysColor(COLOR_BTNHIGHLIGHT));
  EXPECT_EQ(c.At(1, 1), GetSysColor(COLOR_3DDKSHADOW));
  EXPECT_EQ(c.At(4, 4), GetSysColor(COLOR_3DLIGHT));
  EXPECT_EQ(c.At(2, 2), W);
}

TEST(UserDraw, FillRectAcceptsSystemColourIndices) {
  Canvas c(2, 2);
  RECT r{0, 0, 2, 2};
  // A colour index is passed as the brush handle plus one, because index 0 would otherwise be a
  // null handle.
  FillRect(c.dc(), &r, reinterpret_cast<HBRUSH>(static_cast<uintptr_t>(COLOR_BTNFACE + 1)));
  EXPECT_EQ(c.At(1, 1), GetSysColor(COLOR_BTNFACE));
  // A frame one pixel wide covers the whole 2 by 2 rectangle, so the inversion after it starts
  // from black everywhere.
  FrameRect(c.dc(), &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  EXPECT_EQ(c.At(1, 1), K);
  InvertRect(c.dc(), &r);
  EXPECT_EQ(c.At(0, 0), W);
}

TEST(Clipping, RegionsAndRectangles) {
  Canvas c(10, 10);
  HRGN rgn = CreateEllipticRgn(0, 0, 10, 10);
  SelectClipRgn(c.dc(), rgn);
  // The steps build on each other: the ellipse, then its rows 0 to 4, then a gap at columns 4 and
  // 5. What is left has several pieces, hence COMPLEXREGION.
  IntersectClipRect(c.dc(), 0, 0, 10, 5);
  ExcludeClipRect(c.dc(), 4, 0, 6, 10);
  RECT box;
  EXPECT_EQ(GetClipBox(c.dc(), &box), COMPLEXREGION);
  EXPECT_EQ(box.bottom, 5);
  RECT all{0, 0, 10, 10};
  FillRect(c.dc(), &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  EXPECT_EQ(c.Raw(0, 0), 0xFFFFFFu);  // outside the ellipse
  EXPECT_EQ(c.Raw(2, 3), 0u);
  EXPECT_EQ(c.Raw(5, 3), 0xFFFFFFu);  // excluded
  EXPECT_EQ(c.Raw(2, 7), 0xFFFFFFu);  // below the intersected rectangle
  EXPECT_EQ(c.At(0, 0), CLR_INVALID);  // GetPixel sees only the clip region
  SelectClipRgn(c.dc(), nullptr);
  FillRect(c.dc(), &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  EXPECT_EQ(c.CountNot(K), 0);
  DeleteObject(rgn);
}

TEST(Mapping, OriginsExtentsAndConversions) {
  Canvas c(100, 100);
  SetViewportOrgEx(c.dc(), 10, 20, nullptr);
  SetWindowOrgEx(c.dc(), 5, 5, nullptr);
  POINT p{5, 5};
  // Device is logical minus window origin plus viewport origin: 5 - 5 + 10 = 10 and 5 - 5 + 20 =
  // 20. By the same sum the pixel at (6, 6) lands on (11, 21).
  LPtoDP(c.dc(), &p, 1);
  EXPECT_EQ(p.x, 10);
  EXPECT_EQ(p.y, 20);
  SetPixel(c.dc(), 6, 6, K);
  EXPECT_EQ(c.Raw(11, 21), 0u);
  SetWindowOrgEx(c.dc(), 0, 0, nullptr);
  SetViewportOrgEx(c.dc(), 0, 100, nullptr);
  SetMapMode(c.dc(), MM_LOENGLISH);  // 0.01 inch, y up
  POINT q{100, 50};
  // At 96 pixels per inch 100 units are one inch, 96 pixels, and 50 units are 48 pixels. These are
  // taken from the origin at 100, as y points up.
  LPtoDP(c.dc(), &q, 1);
  EXPECT_EQ(q.x, 96);
  EXPECT_EQ(q.y, 100 - 48);
  DPtoLP(c.dc(), &q, 1);
  EXPECT_EQ(q.x, 100);
  EXPECT_EQ(q.y, 50);
  // The mode is set before the extents, because the fixed modes do not let them be changed. They
  // scale by 100 / 10 and 50 / 10, so (3, 4) becomes (30, 20).
  SetMapMode(c.dc(), MM_ANISOTROPIC);
  SetViewportOrgEx(c.dc(), 0, 0, nullptr);
  SetWindowExtEx(c.dc(), 10, 10, nullptr);
  SetViewportExtEx(c.dc(), 100, 50, nullptr);
  POINT s{3, 4};
  LPtoDP(c.dc(), &s, 1);
  EXPECT_EQ(s.x, 30);
  EXPECT_EQ(s.y, 20);
}

TEST(DCState, SaveAndRestore) {
  Canvas c(4, 4);
  int level = SaveDC(c.dc());
  SetTextColor(c.dc(), R);
  SelectObject(c.dc(), GetStockObject(NULL_PEN));
  IntersectClipRect(c.dc(), 0, 0, 1, 1);
  SaveDC(c.dc());
  SetTextColor(c.dc(), B);
  // Going back to the first level also discards the state saved after it, which is why a further
  // restore to level 1 fails below.
  EXPECT_TRUE(RestoreDC(c.dc(), level));
  EXPECT_EQ(GetTextColor(c.dc()), K);
  EXPECT_EQ(GetCurrentObject(c.dc(), OBJ_PEN), GetStockObject(BLACK_PEN));
  RECT box;
  EXPECT_EQ(GetClipBox(c.dc(), &box), SIMPLEREGION);
  // The 1 by 1 clip was set after the first save, so the box is the whole bitmap again.
  EXPECT_EQ(box.right, 4);
  EXPECT_FALSE(RestoreDC(c.dc(), 1));
  EXPECT_EQ(GetDeviceCaps(c.dc(), LOGPIXELSY), 96);
}

TEST(Gradient, RectangleEndsAtTheGivenColours) {
  Canvas c(11, 1);
  // Vertex colours are 16 bits a channel, so 0xFF00 stands for 0xFF. The right vertex lies at x
  // 11, one past the last pixel, so pixel 10 gets about 10/11 of full red, 231, and not 255.
  TRIVERTEX v[2] = {{0, 0, 0, 0, 0, 0}, {11, 1, 0xFF00, 0, 0xA000, 0}};
  GRADIENT_RECT g{0, 1};
  GradientFill(c.dc(), v, 2, &g, 1, GRADIENT_FILL_RECT_H);
  EXPECT_EQ(c.At(0, 0), RGB(0, 0, 0));
  EXPECT_GT(GetRValue(c.At(10, 0)), 0xE0);
  EXPECT_LT(GetRValue(c.At(5, 0)), GetRValue(c.At(6, 0)));
}

}  // namespace
