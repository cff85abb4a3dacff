// Writes a picture of every mark primitive at three sizes, four times enlarged, to
// screenshots/stratlab/marks for people to look at: one sheet per family.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "pixelcanvas.h"
#include "platform/testing/capture.h"
#include "stratlab/series/drawdc.h"

namespace marks_screenshots_test {

using Draw = std::function<void(CDC*, int x, int y, int a, int b)>;
// One row of a sheet. Sheet() is given these as brace lists filled by position, so the order of
// the fields matters. The draw function has one signature for all marks, and primitives with fewer
// or extra arguments are adapted in the lambda.
struct Mark {
  const char* name;
  Draw draw;
  // Marks grow away from their anchor and nothing clips them to the cell, so the offset has to
  // leave room for the largest size. An up arrow of (8, 12) from y = 6 takes 20 rows and ends at y
  // = 25.
  int x, y;  // where in the 40 x 40 cell the mark's anchor goes
};

// The label column is in final sheet pixels and is not enlarged; a cell becomes 160 x 160. Twelve
// marks give a sheet of 260 + 3 * 160 = 740 by 12 * 160 = 1920.
constexpr int kCell = 40, kZoom = 4, kLabel = 260;
// The two size arguments (a, b) for each column. The column count 3 is written out in Sheet(), so
// another size needs those places changed too.
const std::pair<int, int> kSizes[] = {{3, 4}, {5, 8}, {8, 12}};

// Draws the marks at natural size on a small canvas first, then enlarges that as a whole, so that
// each pixel a primitive sets shows as a 4 x 4 block.
void Sheet(const std::string& file, const std::vector<Mark>& marks) {
  stratlabtest::PixelCanvas cells(3 * kCell, static_cast<int>(marks.size()) * kCell);
  CPen pen;
  pen.CreatePen(PS_SOLID, 1, RGB(0, 0, 0));
  CBrush brush;
  brush.CreateSolidBrush(RGB(240, 96, 96));
  cells.dc().SelectObject(&pen);
  cells.dc().SelectObject(&brush);
  // The anchor is the cell's corner plus the mark's offset: the first mark of line_rows.png in the
  // last column is drawn at (2 * 40 + 20, 6) = (100, 6) with sizes 8 and 12.
  for (size_t row = 0; row < marks.size(); ++row)
    for (int col = 0; col < 3; ++col)
      marks[row].draw(&cells.dc(), col * kCell + marks[row].x, static_cast<int>(row) * kCell + marks[row].y,
                      kSizes[col].first, kSizes[col].second);

  stratlabtest::PixelCanvas sheet(kLabel + 3 * kCell * kZoom, cells.height() * kZoom, RGB(255, 255, 255));
  CDrawDC& dc = sheet.dc();
  // The enlarged cells go down before the grid and the row lines, which would otherwise be painted
  // over.
  dc.StretchBlt(kLabel, 0, 3 * kCell * kZoom, cells.height() * kZoom, &cells.dc(), 0, 0, 3 * kCell, cells.height(),
                SRCCOPY);
  CPen grid;
  grid.CreatePen(PS_SOLID, 1, RGB(200, 200, 200));
  dc.SelectObject(&grid);
  for (int col = 0; col <= 3; ++col) {
    dc.MoveTo(kLabel + col * kCell * kZoom, 0);
    dc.LineTo(kLabel + col * kCell * kZoom, sheet.height());
  }
  CFont font;
  font.CreatePointFont(110, "Arial");
  dc.SelectObject(&font);
  // Without this the text would fill its background box behind the letters.
  dc.SetBkMode(TRANSPARENT);
  for (size_t row = 0; row < marks.size(); ++row) {
    const int top = static_cast<int>(row) * kCell * kZoom;
    dc.MoveTo(0, top);
    dc.LineTo(sheet.width(), top);
    // Puts the text's top 72 pixels below the row line, which is about the middle of the 160-pixel
    // row; the second row's label starts at y = 160 + 72 = 232.
    dc.TextOut(8, top + kCell * kZoom / 2 - 8, CString(marks[row].name));
  }
  const std::string dir = std::string(SCREENSHOT_DIR) + "/marks";
  // Creates missing parent directories as well and accepts one that already exists, so the sheets
  // can share it in any order.
  std::filesystem::create_directories(dir);
  EXPECT_TRUE(platform::test::SaveBitmapToPng(sheet.bitmap(), dir + "/" + file)) << file;
}

// For people to look at, compared with nothing: scripts/pictures writes it.
TEST(MarkScreenshots, DISABLED_PicturesOfEveryPrimitiveAtThreeSizes) {
  // Up marks hang from an anchor near the top of the cell and down marks stand on one near the
  // bottom. Left and right arrows likewise start near the side they point to.
  Sheet("line_rows.png",
        {{"DrawUpArrow", [](CDC* d, int x, int y, int a, int b) { CDrawDC::DrawUpArrow(d, x, y, a, b); }, 20, 6},
         {"DrawDownArrow", [](CDC* d, int x, int y, int a, int b) { CDrawDC::DrawDownArrow(d, x, y, a, b); }, 20, 33},
         {"DrawUpArrowFoot", [](CDC* d, int x, int y, int a, int b) { CDrawDC::DrawUpArrowFoot(d, x, y, a, b); }, 20, 6},
         {"DrawDownArrowFoot",
          [](CDC* d, int x, int y, int a, int b) { CDrawDC::DrawDownArrowFoot(d, x, y, a, b); }, 20, 33},
         {"DrawLeftArrow", [](CDC* d, int x, int y, int a, int b) { CDrawDC::DrawLeftArrow(d, x, y, a, b); }, 8, 20},
         {"DrawRightArrow", [](CDC* d, int x, int y, int a, int b) { CDrawDC::DrawRightArrow(d, x, y, a, b); }, 32, 20},
         {"DrawTriangleBox",
          [](CDC* d, int x, int y, int a, int b) { CDrawDC::DrawTriangleBox(d, x, y, a, b, RGB(96, 96, 240)); }, 32,
          20},
         {"DrawDoubleTriangle",
          [](CDC* d, int x, int y, int a, int b) { CDrawDC::DrawDoubleTriangle(d, x, y, a, b); }, 30, 20},
         {"DrawUpTriangle", [](CDC* d, int x, int y, int a, int b) { CDrawDC::DrawUpTriangle(d, x, y, a, b); }, 20, 12},
         {"DrawDownTriangle", [](CDC* d, int x, int y, int a, int b) { CDrawDC::DrawDownTriangle(d, x, y, a, b); }, 20,
          28},
         {"DrawLeftTriangle", [](CDC* d, int x, int y, int a, int b) { CDrawDC::DrawLeftTriangle(d, x, y, a, b); }, 12,
          20},
         {"DrawRightTriangle",
          [](CDC* d, int x, int y, int a, int b) { CDrawDC::DrawRightTriangle(d, x, y, a, b); }, 28, 20}});
  // The two triangle polygons take a single size, so their lambdas drop b and the columns differ
  // only by 3, 5 and 8.
  Sheet("polygons.png",
        {{"DrawUpArrowPolygon",
          [](CDC* d, int x, int y, int a, int b) { CDrawDC::DrawUpArrowPolygon(d, x, y, a, b); }, 20, 6},
         {"DrawDownArrowPolygon",
          [](CDC* d, int x, int y, int a, int b) { CDrawDC::DrawDownArrowPolygon(d, x, y, a, b); }, 20, 33},
         {"DrawUpArrowFootPolygon",
          [](CDC* d, int x, int y, int a, int b) { CDrawDC::DrawUpArrowFootPolygon(d, x, y, a, b); }, 20, 6},
         {"DrawDownArrowFootPolygon",
          [](CDC* d, int x, int y, int a, int b) { CDrawDC::DrawDownArrowFootPolygon(d, x, y, a, b); }, 20, 33},
         {"DrawUpTrianglePolygon",
          [](CDC* d, int x, int y, int a, int) { CDrawDC::DrawUpTrianglePolygon(d, x, y, a); }, 20, 14},
         {"DrawDownTrianglePolygon",
          [](CDC* d, int x, int y, int a, int) { CDrawDC::DrawDownTrianglePolygon(d, x, y, a); }, 20, 26}});
  Sheet("boxes_circles.png",
        {{"DrawBoxBelow", [](CDC* d, int x, int y, int a, int b) { CDrawDC::DrawBoxBelow(d, x, y, a, b); }, 20, 8},
         {"DrawBoxAbove", [](CDC* d, int x, int y, int a, int b) { CDrawDC::DrawBoxAbove(d, x, y, a, b); }, 20, 32},
         {"DrawCircleBelow", [](CDC* d, int x, int y, int a, int b) { CDrawDC::DrawCircleBelow(d, x, y, a, b); }, 20, 8},
         {"DrawCircleAbove", [](CDC* d, int x, int y, int a, int b) { CDrawDC::DrawCircleAbove(d, x, y, a, b); }, 20,
          32}});
  // Point marks are anchored at the cell's centre and also use only the first size.
  Sheet("point_marks.png",
        {{"DrawUpMark", [](CDC* d, int x, int y, int a, int) { CDrawDC::DrawUpMark(d, x, y, a); }, 20, 20},
         {"DrawDownMark", [](CDC* d, int x, int y, int a, int) { CDrawDC::DrawDownMark(d, x, y, a); }, 20, 20},
         {"DrawSquareMark", [](CDC* d, int x, int y, int a, int) { CDrawDC::DrawSquareMark(d, x, y, a); }, 20, 20},
         {"DrawCircleMark", [](CDC* d, int x, int y, int a, int) { CDrawDC::DrawCircleMark(d, x, y, a); }, 20, 20}});
}

}  // namespace marks_screenshots_test
