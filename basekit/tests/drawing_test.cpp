// Drawing routines of the controls, checked pixel by pixel on a memory bitmap.
#include <cmath>
#include <vector>

#include "kittest.h"

namespace kittest {
namespace {

// Draws on small in-memory bitmaps and compares single pixels with positions and colours worked
// out by hand. A Canvas starts white with a black pen and brush, so untouched and drawn pixels are
// easy to tell apart. No window is needed, which is why these are plain tests without a fixture.
// Where two routines must agree, as with the one-gradient and banded fills, whole canvases are
// compared through Pixels.
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);

// A white 32-bit bitmap in a memory DC with a black pen and a black brush.
class Canvas {
 public:
  Canvas(int width, int height) : width_(width), height_(height) {
    dc.CreateCompatibleDC(nullptr);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    // A negative height makes a top-down bitmap, with row 0 first in memory.
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    // At 32 bits a pixel keeps its colour exactly, whatever the display's depth, so tests can ask
    // for values such as RGB(127, 127, 127).
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    bitmap_ = ::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    // The DC's first bitmap is kept because a bitmap must not be deleted while it is selected; the
    // destructor selects this one back before deleting its own.
    old_ = ::SelectObject(dc, bitmap_);
    dc.FillSolidRect(0, 0, width, height, kWhite);
    ::SelectObject(dc, ::GetStockObject(BLACK_PEN));
    ::SelectObject(dc, ::GetStockObject(BLACK_BRUSH));
  }
  ~Canvas() {
    ::SelectObject(dc, old_);
    ::DeleteObject(bitmap_);
  }
  // GetPixel gives CLR_INVALID outside the bitmap, so a misplaced read does not pass as white.
  COLORREF At(int x, int y) { return dc.GetPixel(x, y); }
  std::vector<COLORREF> Pixels() {
    std::vector<COLORREF> out;
    for (int y = 0; y < height_; ++y)
      for (int x = 0; x < width_; ++x) out.push_back(At(x, y));
    return out;
  }
  CDC dc;

 private:
  int width_, height_;
  HBITMAP bitmap_;
  HGDIOBJ old_;
};

TEST(DrawingTest, TheTriangleRectangleIsOddCentredAndOffset) {
  struct {
    CRect rc;
    double offset;
    // In these cases the width is half the rectangle's, rounded down, plus one, and the height is
    // half of that rounded up: 20 gives 11 by 6, placed at (20 - 11) / 2 = 4 and (20 - 6) / 2 = 7.
    // The offset is a share of the height: 0.25 x 20 moves the top from 17 to 22.
    CRect triangle;
  } cases[] = {
      {CRect(0, 0, 20, 20), 0.0, CRect(4, 7, 15, 13)},  // 11 wide, 6 high
      {CRect(0, 0, 21, 10), 0.0, CRect(5, 2, 16, 8)},
      {CRect(10, 10, 30, 30), 0.25, CRect(14, 22, 25, 28)},
      {CRect(0, 0, 13, 13), 0.0, CRect(3, 4, 10, 8)},
  };
  for (const auto& c : cases) EXPECT_EQ(CalcTriangleRect(c.rc, c.offset), c.triangle);
}

TEST(DrawingTest, TrianglesAreDrawnColumnByColumn) {
  Canvas down(20, 20);
  DrawTriangle(&down.dc, CRect(0, 0, 20, 20), 1, 0.0);
  Canvas up(20, 20);
  DrawTriangle(&up.dc, CRect(0, 0, 20, 20), 0, 0.0);
  for (int column = 0; column < 11; ++column) {
    const int x = 4 + column;
    // Columns grow from 1 pixel at the sides to 6 in the middle (column 5). Pointing down they
    // hang from row 7; pointing up they stand on row 12.
    const int length = std::min(column, 10 - column) + 1;
    for (int y = 7; y < 13; ++y) {
      EXPECT_EQ(down.At(x, y), y < 7 + length ? kBlack : kWhite) << x << "," << y;
      EXPECT_EQ(up.At(x, y), y > 12 - length ? kBlack : kWhite) << x << "," << y;
    }
  }
  EXPECT_EQ(down.At(3, 7), kWhite);
  EXPECT_EQ(down.At(15, 7), kWhite);
}

TEST(DrawingTest, AGradientCoversBothEdgesAndEndsOnTheBottomColour) {
  Canvas solid(20, 20);
  DrawGradientRect(&solid.dc, CRect(2, 3, 12, 8), RGB(10, 20, 30), RGB(10, 20, 30));
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 20; ++x) {
      const bool inside = x >= 2 && x <= 12 && y >= 3 && y <= 8;  // one wider and higher
      EXPECT_EQ(solid.At(x, y), inside ? RGB(10, 20, 30) : kWhite) << x << "," << y;
    }
  Canvas ramp(8, 12);
  DrawGradientRect(&ramp.dc, CRect(0, 0, 5, 10), kBlack, kWhite);
  EXPECT_EQ(ramp.At(0, 0), kBlack);
  // The step is 6528 in 1/256 units; five rows make 32640, and 32640 / 256 is 127 after dropping
  // the fraction.
  EXPECT_EQ(ramp.At(3, 5), RGB(127, 127, 127));  // 255 x 256 / 10 per row, 8 fraction bits
  EXPECT_EQ(ramp.At(5, 10), kWhite);
  for (int y = 1; y <= 10; ++y) EXPECT_GE(GetRValue(ramp.At(0, y)), GetRValue(ramp.At(0, y - 1)));
  // A rectangle without height paints nothing.
  Canvas flat(8, 8);
  // Since the bottom edge is normally painted too, row 3 would be filled if an empty height were
  // not treated apart.
  DrawGradientRect(&flat.dc, CRect(0, 3, 5, 3), kBlack, kBlack);
  EXPECT_EQ(flat.At(0, 3), kWhite);
}

TEST(DrawingTest, GradientBandsSplitTheHeight) {
  COLORREF two[2] = {RGB(0, 0, 255), RGB(255, 0, 0)};
  Canvas single(10, 20), pair(10, 20);
  DrawGradientRect(&single.dc, CRect(1, 1, 6, 15), two[0], two[1]);
  DrawGradientRectN(&pair.dc, CRect(1, 1, 6, 15), 2, two);
  EXPECT_EQ(pair.Pixels(), single.Pixels());  // two colours: one gradient

  COLORREF three[3] = {RGB(0, 0, 0), RGB(100, 100, 100), RGB(200, 200, 200)};
  Canvas even(6, 12);
  // The middle colour is reached where the second band starts: row 5 here, and row 6 in the 11-row
  // case below, whose bands have 6 and 5 rows.
  DrawGradientRectN(&even.dc, CRect(0, 0, 4, 9), 3, three);  // 10 rows: 5 and 5
  EXPECT_EQ(even.At(0, 0), three[0]);
  EXPECT_EQ(even.At(0, 5), three[1]);
  EXPECT_EQ(even.At(0, 9), three[2]);
  Canvas odd(6, 12);
  DrawGradientRectN(&odd.dc, CRect(0, 0, 4, 10), 3, three);  // 11 rows: the first band gets one more
  EXPECT_EQ(odd.At(0, 6), three[1]);
  EXPECT_EQ(odd.At(0, 10), three[2]);

  Canvas one(6, 6);
  // With a count of 1 the first colour fills the rectangle and the rest of the array is ignored.
  DrawGradientRectN(&one.dc, CRect(0, 0, 4, 4), 1, three);
  EXPECT_EQ(one.At(3, 3), three[0]);
  EXPECT_EQ(one.At(4, 4), kWhite);  // a plain fill leaves the right and bottom edges
  Canvas none(6, 6);
  DrawGradientRectN(&none.dc, CRect(0, 0, 4, 4), 0, three);
  DrawGradientRectN(&none.dc, CRect(0, 0, 4, 4), 3, nullptr);
  EXPECT_EQ(none.At(1, 1), kWhite);
}

TEST(DrawingTest, DropRectanglesFollowTheirState) {
  CPen frame(PS_SOLID, 1, RGB(255, 0, 0));
  CPen arrow(PS_SOLID, 1, RGB(0, 0, 255));
  const CRect rc(0, 0, 20, 20);
  struct {
    ENUM_STATUS_CTRL state;
    int enabled;
    // Pixels (0, 0), (1, 1) and (1, 18): the frame's corner, then the first and last rows inside
    // it. The corner takes the frame pen's red only in the hover and pressed states; otherwise the
    // face is one flat colour.
    COLORREF corner, top, lowest;
  } cases[] = {
      {STATUS_CTRL_NORMAL, 0, RGB(222, 222, 222), RGB(222, 222, 222), RGB(222, 222, 222)},
      {STATUS_CTRL_NORMAL, 1, kWhite, kWhite, kWhite},
      {STATUS_CTRL_OVER, 1, RGB(255, 0, 0), RGB(250, 250, 250), RGB(248, 248, 248)},
      {STATUS_CTRL_PRESSED, 1, RGB(255, 0, 0), RGB(216, 216, 216), RGB(234, 234, 234)},
  };
  for (const auto& c : cases) {
    Canvas canvas(24, 24);
    HGDIOBJ penBefore = ::GetCurrentObject(canvas.dc, OBJ_PEN);
    DrawDropRect(&canvas.dc, rc, c.state, c.enabled, &frame, &arrow);
    // The caller's pen has to be selected again afterwards, or later drawing in the same DC would
    // use the arrow or frame pen.
    EXPECT_EQ(::GetCurrentObject(canvas.dc, OBJ_PEN), penBefore);
    EXPECT_EQ(canvas.At(0, 0), c.corner) << c.state << c.enabled;
    EXPECT_EQ(canvas.At(1, 1), c.top) << c.state << c.enabled;
    EXPECT_EQ(canvas.At(1, 18), c.lowest) << c.state << c.enabled;
    // The arrow box for a 20 by 20 rectangle starts at (4, 7) and is 11 wide, so column 9 is its
    // middle.
    EXPECT_EQ(canvas.At(9, 7), RGB(0, 0, 255));  // the arrow's top row
  }
}

TEST(DrawingTest, ReplacingTheKeyColourMakesANewBitmap) {
  const COLORREF magenta = RGB(255, 0, 255), green = RGB(0, 160, 0), blue = RGB(0, 0, 255);
  Canvas source(4, 3);
  source.dc.FillSolidRect(0, 0, 4, 3, green);
  source.dc.SetPixel(0, 0, magenta);
  source.dc.SetPixel(2, 1, magenta);
  source.dc.SetPixel(3, 2, magenta);
  HBITMAP held = static_cast<HBITMAP>(::GetCurrentObject(source.dc, OBJ_BITMAP));
  // The point picks the key colour with y counted from the bottom row: {3, 0} means canvas pixel
  // (3, 2), which is magenta, while canvas pixel (3, 0) is green.
  HBITMAP copy = ReplaceColor(held, POINT{3, 0}, blue, source.dc);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(::GetCurrentObject(source.dc, OBJ_BITMAP), held);  // selected back
  EXPECT_EQ(source.At(2, 1), magenta);                          // the source is unchanged
  BITMAP bm{};
  ASSERT_TRUE(::GetObject(copy, sizeof(bm), &bm));
  EXPECT_EQ(bm.bmBitsPixel, 32);
  CDC dc;
  dc.CreateCompatibleDC(nullptr);
  // The new bitmap belongs to the caller, who must select it out of the DC again before deleting
  // it.
  HGDIOBJ old = ::SelectObject(dc, copy);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 4; ++x) {
      const bool key = (x == 0 && y == 0) || (x == 2 && y == 1) || (x == 3 && y == 2);
      EXPECT_EQ(dc.GetPixel(x, y), key ? blue : green) << x << "," << y;
    }
  ::SelectObject(dc, old);
  ::DeleteObject(copy);
  EXPECT_EQ(ReplaceColor(nullptr, POINT{0, 0}, blue, nullptr), nullptr);
}

TEST(DrawingTest, TheCrossMarkSitsAwayFromTheLine) {
  struct {
    POINT from, to;
    // Top left corner of a 10 by 10 mark that keeps 4 pixels clear of the end point. For an end at
    // (80, 20) it starts at 80 + 4 = 84 and 20 - 4 - 10 = 6; for (80, 80) it starts at 80 - 14 =
    // 66 and 84.
    int left, top;
  } cases[] = {
      {{50, 50}, {80, 20}, 84, 6},   // to above, right of from
      {{50, 50}, {20, 20}, 6, 6},    // above, left
      {{50, 50}, {80, 80}, 66, 84},  // below: down and to the left
  };
  for (const auto& c : cases) {
    Canvas canvas(100, 100);
    DrawNo(canvas.dc, c.from, c.to);
    EXPECT_EQ(canvas.At(c.left, c.top), kBlack);
    EXPECT_EQ(canvas.At(c.left + 5, c.top + 5), kBlack);
    EXPECT_EQ(canvas.At(c.left + 9, c.top + 9), kBlack);
    EXPECT_EQ(canvas.At(c.left, c.top + 9), kBlack);
    EXPECT_EQ(canvas.At(c.left + 9, c.top), kBlack);
    EXPECT_EQ(canvas.At(c.left + 10, c.top + 10), kWhite);
    EXPECT_EQ(canvas.At(c.to.x, c.to.y), kWhite);
  }
  Canvas same(100, 100);
  // A vertical or a horizontal line gets no mark at all.
  DrawNo(same.dc, POINT{50, 50}, POINT{50, 80});
  DrawNo(same.dc, POINT{50, 50}, POINT{80, 50});
  for (COLORREF pixel : same.Pixels()) ASSERT_EQ(pixel, kWhite);
}

TEST(DrawingTest, StraightArrowsEndAtTheirPoint) {
  for (bool fill : {true, false}) {
    Canvas canvas(100, 100);
    // The arctangent of 1 is 45 degrees, the whole angle at the tip. Ten pixels behind it each
    // side is 10 x tan 22.5 = 4.1 away from the shaft, which is why rows 46 and 54 are black at x
    // 80.
    tARROWSTRUCT head{10, static_cast<float>(std::atan(1.0)), fill};
    // ArrowTo starts at the DC's current position and, like LineTo, leaves it at the end point.
    canvas.dc.MoveTo(10, 50);
    ArrowTo(canvas.dc, 90, 50, &head);
    EXPECT_EQ(canvas.dc.GetCurrentPosition(), CPoint(90, 50));
    EXPECT_EQ(canvas.At(40, 50), kBlack);   // the shaft
    EXPECT_EQ(canvas.At(80, 54), kBlack);   // the back of the head, 5 either side
    EXPECT_EQ(canvas.At(80, 46), kBlack);
    EXPECT_EQ(canvas.At(80, 57), kWhite);
    EXPECT_EQ(canvas.At(95, 50), kWhite);
    // At x 85 the sides are about 2 pixels from the shaft, so row 51 lies between them and is
    // black only in a filled head.
    EXPECT_EQ(canvas.At(85, 51), fill ? kBlack : kWhite);  // inside the head
  }
}

TEST(DrawingTest, ACurvedArrowStraightDownEndsInAHeadPointingDown) {
  Canvas canvas(220, 220);
  BezierTo(canvas.dc, POINT{100, 10}, POINT{100, 200});
  // The head lies above the end point, 16 long and 10 wide.
  EXPECT_EQ(canvas.At(100, 195), kBlack);
  EXPECT_EQ(canvas.At(100, 188), kBlack);
  EXPECT_EQ(canvas.At(100, 206), kWhite);
  // Just above the head the straight line between the points stays white, because the curve
  // arrives from the side.
  EXPECT_EQ(canvas.At(100, 180), kWhite);
  // The curve bows 15 degrees counter-clockwise: to the right of a line going down.
  bool right = false;
  // The curve's exact column at this height is left open: any black pixel from 115 to 139 will do,
  // while the straight line and the left side must stay white.
  for (int x = 115; x < 140; ++x) right = right || canvas.At(x, 133) == kBlack;
  EXPECT_TRUE(right);
  for (int x = 60; x <= 100; ++x) EXPECT_EQ(canvas.At(x, 133), kWhite) << x;
}

}  // namespace
}  // namespace kittest
