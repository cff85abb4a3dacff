// The mark primitives pixel by pixel: triangle rows, boxes, arrows without a head, and
// every primitive staying inside the rectangle it returns.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "pixelcanvas.h"
#include "stratlab/series/drawdc.h"

namespace marks_test {

// Draws primitives on small white canvases and checks both the pixels they leave and the rectangle
// they return. The three colours are background, pen and brush, and the pictures are compared by
// exact colour, so a test prepares its canvas before drawing and fills it white again before
// reusing it. Two kinds of rectangle meet here: Painted() gives right and bottom edges one past
// the last pixel, while the primitives return edges that count as inside. The last test needs no
// canvas, as it checks plain geometry.
constexpr COLORREF W = RGB(255, 255, 255), K = RGB(0, 0, 0), G = RGB(0, 128, 0);

// GoogleTest builds a new fixture object for each test, so no pen or brush carries over from one
// test to the next.
class Marks : public ::testing::Test {
 protected:
  // A black 1-pixel pen and a green brush, so outlines and fills tell apart.
  void Prepare(stratlabtest::PixelCanvas& canvas) {
    pen_.CreatePen(PS_SOLID, 1, K);
    brush_.CreateSolidBrush(G);
    // Most primitives take no colours and draw with whatever the device context has selected, so
    // this must come before the first draw.
    canvas.dc().SelectObject(&pen_);
    canvas.dc().SelectObject(&brush_);
  }
  // Held by the fixture and not by Prepare(), because the device context goes on using the
  // selected tools after Prepare() returns.
  CPen pen_;
  CBrush brush_;
};

TEST_F(Marks, UpTriangleOfThreeAndFourHasRowsOfOneThreeAndFive) {
  // Leaves blank rows and columns around the triangle, so a stray pixel would show in the picture.
  stratlabtest::PixelCanvas canvas(11, 6);
  Prepare(canvas);
  const CRect r = CDrawDC::DrawUpTriangle(&canvas.dc(), 5, 1, 3, 4);
  EXPECT_EQ(canvas.Art({{W, '.'}, {K, '#'}}),
            "...........\n"
            ".....#.....\n"
            "....###....\n"
            "...#####...\n"
            "...........\n"
            "...........");
  // The rectangle is (2, 0, 8, 4) while the pixels cover x 3 to 7 and y 1 to 3: one spare pixel on
  // each side.
  EXPECT_EQ(r, CRect(5 - 3, 1 - 1, 5 + 3, 1 + 3));
  // The same rows pointing down and sideways.
  canvas.Fill(W);
  // The anchor is again the tip, now the lowest row: widths 1, 3 and 5 at y = 4, 3 and 2.
  CDrawDC::DrawDownTriangle(&canvas.dc(), 5, 4, 3, 4);
  EXPECT_EQ(canvas.Art({{W, '.'}, {K, '#'}}),
            "...........\n"
            "...........\n"
            "...#####...\n"
            "....###....\n"
            ".....#.....\n"
            "...........");
  stratlabtest::PixelCanvas side(6, 7);
  Prepare(side);
  // Here the tip is the leftmost pixel and the columns at x = 1, 2 and 3 are 1, 3 and 5 high. The
  // rectangle again leaves one pixel around them.
  EXPECT_EQ(CDrawDC::DrawLeftTriangle(&side.dc(), 1, 3, 3, 4), CRect(0, 0, 4, 6));
  EXPECT_EQ(side.Art({{W, '.'}, {K, '#'}}),
            "......\n"
            "...#..\n"
            "..##..\n"
            ".###..\n"
            "..##..\n"
            "...#..\n"
            "......");
}

TEST_F(Marks, BoxBelowOfSevenAndSevenIsNineWideAndEightHigh) {
  stratlabtest::PixelCanvas canvas(13, 12);
  Prepare(canvas);
  // The box is centred on x = 6 and its top edge lies on the anchor row. It covers x 2 to 10 and y
  // 2 to 9.
  const CRect r = CDrawDC::DrawBoxBelow(&canvas.dc(), 6, 2, 7, 7);
  EXPECT_EQ(canvas.Art({{W, '.'}, {K, '#'}, {G, 'g'}}),
            ".............\n"
            ".............\n"
            "..#########..\n"
            "..#ggggggg#..\n"
            "..#ggggggg#..\n"
            "..#ggggggg#..\n"
            "..#ggggggg#..\n"
            "..#ggggggg#..\n"
            "..#ggggggg#..\n"
            "..#########..\n"
            ".............\n"
            ".............");
  // Left, top and right are the outline itself, but the bottom edge, 11, lies two rows past the
  // last painted one, 9.
  EXPECT_EQ(r, CRect(2, 2, 10, 11));
  // Above a bottom line: the same box ending on the row before it.
  canvas.Fill(W);
  // The anchor row 10 stays unpainted, so a box can sit on a line without covering it.
  EXPECT_EQ(CDrawDC::DrawBoxAbove(&canvas.dc(), 6, 10, 7, 7), CRect(2, 1, 10, 10));
  // The right edge 11 means the last painted column is 10, the same value the returned rectangle
  // has as its right edge.
  EXPECT_EQ(canvas.Painted(W), CRect(2, 2, 11, 10));
}

TEST_F(Marks, HeadSizeZeroDrawsNoHeadAndTheBodyStartsAtTheTip) {
  stratlabtest::PixelCanvas canvas(9, 12);
  Prepare(canvas);
  CDrawDC::DrawUpArrow(&canvas.dc(), 4, 2, 0, 5);
  // One column wide and five rows high, y 2 to 6: without a head the body is a plain line starting
  // at the anchor.
  EXPECT_EQ(canvas.Painted(W), CRect(4, 2, 5, 7));
  canvas.Fill(W);
  CDrawDC::DrawUpTriangle(&canvas.dc(), 4, 2, 0, 1);  // m = 0
  // A canvas with nothing painted gives the all-zero rectangle.
  EXPECT_EQ(canvas.Painted(W), CRect(0, 0, 0, 0));
  // With a head of 3 the rows come first, the body of width 3 right under them.
  canvas.Fill(W);
  // The head takes y 1 to 3 and the body the four rows y 4 to 7, outlined by the pen with the
  // brush showing in its middle column.
  CDrawDC::DrawUpArrow(&canvas.dc(), 4, 1, 3, 4);
  EXPECT_EQ(canvas.Art({{W, '.'}, {K, '#'}, {G, 'g'}}),
            ".........\n"
            "....#....\n"
            "...###...\n"
            "..#####..\n"
            "...###...\n"
            "...#g#...\n"
            "...#g#...\n"
            "...###...\n"
            ".........\n"
            ".........\n"
            ".........\n"
            ".........");
}

// Unlike a picture-only mark, the function here has to hand back the primitive's rectangle, since
// that is what gets checked.
struct Primitive {
  const char* name;
  std::function<CRect(CDC*, int, int, int, int)> draw;
};

TEST_F(Marks, EveryPrimitiveStaysInsideItsRectangle) {
  // Kept by hand: a primitive is checked only if it has an entry here. The name serves the failure
  // messages.
  const std::vector<Primitive> primitives = {
      {"DrawUpArrow", [](CDC* d, int x, int y, int a, int b) { return CDrawDC::DrawUpArrow(d, x, y, a, b); }},
      {"DrawDownArrow", [](CDC* d, int x, int y, int a, int b) { return CDrawDC::DrawDownArrow(d, x, y, a, b); }},
      {"DrawUpArrowFoot", [](CDC* d, int x, int y, int a, int b) { return CDrawDC::DrawUpArrowFoot(d, x, y, a, b); }},
      {"DrawDownArrowFoot",
       [](CDC* d, int x, int y, int a, int b) { return CDrawDC::DrawDownArrowFoot(d, x, y, a, b); }},
      {"DrawLeftArrow", [](CDC* d, int x, int y, int a, int b) { return CDrawDC::DrawLeftArrow(d, x, y, a, b); }},
      {"DrawRightArrow", [](CDC* d, int x, int y, int a, int b) { return CDrawDC::DrawRightArrow(d, x, y, a, b); }},
      {"DrawTriangleBox",
       [](CDC* d, int x, int y, int a, int b) { return CDrawDC::DrawTriangleBox(d, x, y, a, b, RGB(0, 0, 255)); }},
      {"DrawUpTriangle", [](CDC* d, int x, int y, int a, int b) { return CDrawDC::DrawUpTriangle(d, x, y, a, b); }},
      {"DrawDownTriangle", [](CDC* d, int x, int y, int a, int b) { return CDrawDC::DrawDownTriangle(d, x, y, a, b); }},
      {"DrawLeftTriangle", [](CDC* d, int x, int y, int a, int b) { return CDrawDC::DrawLeftTriangle(d, x, y, a, b); }},
      {"DrawRightTriangle",
       [](CDC* d, int x, int y, int a, int b) { return CDrawDC::DrawRightTriangle(d, x, y, a, b); }},
      {"DrawUpArrowPolygon",
       [](CDC* d, int x, int y, int a, int b) { return CDrawDC::DrawUpArrowPolygon(d, x, y, a, b); }},
      {"DrawDownArrowPolygon",
       [](CDC* d, int x, int y, int a, int b) { return CDrawDC::DrawDownArrowPolygon(d, x, y, a, b); }},
      {"DrawUpArrowFootPolygon",
       [](CDC* d, int x, int y, int a, int b) { return CDrawDC::DrawUpArrowFootPolygon(d, x, y, a, b); }},
      {"DrawDownArrowFootPolygon",
       [](CDC* d, int x, int y, int a, int b) { return CDrawDC::DrawDownArrowFootPolygon(d, x, y, a, b); }},
      {"DrawUpTrianglePolygon",
       [](CDC* d, int x, int y, int a, int) { return CDrawDC::DrawUpTrianglePolygon(d, x, y, a); }},
      {"DrawDownTrianglePolygon",
       [](CDC* d, int x, int y, int a, int) { return CDrawDC::DrawDownTrianglePolygon(d, x, y, a); }},
      {"DrawBoxBelow", [](CDC* d, int x, int y, int a, int b) { return CDrawDC::DrawBoxBelow(d, x, y, a, b); }},
      {"DrawBoxAbove", [](CDC* d, int x, int y, int a, int b) { return CDrawDC::DrawBoxAbove(d, x, y, a, b); }},
      {"DrawCircleBelow", [](CDC* d, int x, int y, int a, int b) { return CDrawDC::DrawCircleBelow(d, x, y, a, b); }},
      {"DrawCircleAbove", [](CDC* d, int x, int y, int a, int b) { return CDrawDC::DrawCircleAbove(d, x, y, a, b); }},
  };
  // With the anchor in the middle there is ample room on all sides for the largest size, so pixels
  // outside the returned rectangle are seen and not cut off at the canvas edge.
  stratlabtest::PixelCanvas canvas(100, 100);
  Prepare(canvas);
  for (const Primitive& p : primitives)
    for (auto size : {std::pair{3, 4}, std::pair{5, 8}, std::pair{8, 12}}) {
      // Painted() spans everything that is not white, so remains of the previous mark would widen
      // the result.
      canvas.Fill(W);
      const CRect r = p.draw(&canvas.dc(), 50, 50, size.first, size.second);
      // The edges are one past the last pixel, hence the + 1 below: the box of the earlier test is
      // painted up to 11 with a returned right edge of 10, and still counts as inside.
      const CRect painted = canvas.Painted(W);
      // Ends the whole test when a primitive paints nothing, whereas a mark outside its rectangle
      // is reported and the loop goes on.
      ASSERT_FALSE(painted.IsRectEmpty()) << p.name;
      // Rectangles count their right and bottom edges.
      EXPECT_TRUE(painted.left >= r.left && painted.top >= r.top && painted.right <= r.right + 1 &&
                  painted.bottom <= r.bottom + 1)
          << p.name << " " << size.first << "," << size.second << ": painted (" << painted.left << ","
          << painted.top << "," << painted.right << "," << painted.bottom << ") in (" << r.left << "," << r.top
          << "," << r.right << "," << r.bottom << ")";
    }
}

TEST(MarkGeometry, SideOfLineAndNormalisedRectangles) {
  struct {
    // The line runs from a to b and p is the point. With y growing downwards, the expected side is
    // 1 where (bx - ax) * (py - ay) - (by - ay) * (px - ax) is above zero, else -1. The first case
    // gives 10 * 5 - 0 = 50; a point on the line or a line without length gives 0 and so -1. The
    // last two cases reach products of 6,400,000,000.
    int ax, ay, bx, by, px, py, side;
  } cases[] = {
      {0, 0, 10, 0, 5, 5, 1},     // below a line to the right
      {0, 0, 10, 0, 5, -5, -1},   // above it
      {0, 0, 10, 10, 5, 5, -1},   // on the line
      {0, 0, 10, 10, 20, 20, -1},  // on its extension
      {0, 0, 0, 0, 3, 4, -1},     // a point line
      {-40000, -40000, 40000, 40000, 40000, -40000, -1},  // products past 32 bits
      {-40000, -40000, 40000, 40000, -40000, 40000, 1},
  };
  for (const auto& c : cases)
    EXPECT_EQ(CDrawDC::SideOfLine(c.ax, c.ay, c.bx, c.by, c.px, c.py), c.side) << c.px << "," << c.py;
  // Left and right are put in order independently of top and bottom: here both pairs are swapped,
  // next only top and bottom, and a rectangle already in order comes back unchanged.
  EXPECT_EQ(CDrawDC::NormalizeRect(CRect(100, 50, 0, 0)), CRect(0, 0, 100, 50));
  EXPECT_EQ(CDrawDC::NormalizeRect(CRect(0, 50, 100, 0)), CRect(0, 0, 100, 50));
  EXPECT_EQ(CDrawDC::NormalizeRect(CRect(1, 2, 3, 4)), CRect(1, 2, 3, 4));
}

}  // namespace marks_test
