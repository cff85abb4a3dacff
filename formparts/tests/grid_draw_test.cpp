// The grid's preview and its cells, checked pixel by pixel on a 32-bit bitmap.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "formtest.h"
#include "platform/afxwin.h"
#include "platform/testing/capture.h"
#include "screenobjecttest.h"

namespace grid_draw_test {

using formparts::_MERGECELL;
using formparts::CBaseGrid;
using formparts::CBaseGridCell;
using screenobjecttest::Canvas;
using screenobjecttest::kPaper;  // what the grid never draws

constexpr COLORREF kFace = RGB(200, 220, 240);  // the grid's face colour: header fill
constexpr COLORREF kLine = RGB(0, 128, 0);
constexpr COLORREF kMinus = RGB(0, 0, 230);

// Text pixels of a colour: antialiasing mixes the text into the fill, so a pixel counts
// when it is nearer the text colour than a third of the way from the fill.
bool Near(COLORREF c, COLORREF text, COLORREF fill) {
  auto distance = [](COLORREF a, COLORREF b) {
    return std::abs(GetRValue(a) - GetRValue(b)) + std::abs(GetGValue(a) - GetGValue(b)) +
           std::abs(GetBValue(a) - GetBValue(b));
  };
  return distance(c, text) * 3 < distance(text, fill);
}

// A form as a designing host sees it.
class DesignForm : public formtest::CTestForm {
 public:
  TCHAR GetFormMode() override { return '0'; }
};

// The grid of the pictures: 180 x 80 at (10, 10), three columns of 60, one header row and
// two data rows of 17; the data cells of rows 1 and 2, columns 0 and 1, are one block.
void Build(CBaseGrid& grid) {
  grid.SetRect(CRect(10, 10, 190, 90));
  grid.SetFaceColor(kFace);
  grid.SetLineColor(kLine);
  grid.SetCol(3);
  grid.SetRow(2);
  const char* const headers[] = {"Symbol", "Last", "Change"};
  for (LONG c = 0; c < 3; ++c) grid.GetCellBase(c, 0)->SetTitle(headers[c]);
  auto* block = new _MERGECELL{0, 1, 1, 2};
  grid.SetMergeInfo(block);
  grid.GetMergeArray()->Add(block);
  grid.GetCellBase(0, 1)->SetTitle("merged");
  grid.GetCellBase(1, 1)->SetTitle("hidden");
  CBaseGridCell* change = grid.GetCellBase(2, 1);
  change->SetDSPKind(formparts::kDisplayNumber);
  change->SetUserNumColor(TRUE);
  change->SetMinusColor(kMinus);
  int removed = 0;
  change->SetTitle(change->ConvData("-1500", 0, removed));
  change->SetUseUpdn(TRUE);
  change->SetUPDNKey(5);
  change->SetAlign(2);
  grid.GetCellBase(2, 2)->SetTitle("sel");
  grid.GetCellBase(2, 2)->Select(TRUE);
}

TEST(GridDrawTest, TheDesignViewOfAThreeByThreeGrid) {
  CBaseGrid grid;
  Build(grid);
  Canvas canvas(200, 100);
  grid.DrawObject(&canvas.dc, grid.GetRect());
  const COLORREF window = ::GetSysColor(COLOR_WINDOW);

  // Outside the rect widened by one nothing is drawn; the frame is grey.
  EXPECT_EQ(canvas.At(8, 50), kPaper);
  EXPECT_EQ(canvas.At(191, 50), kPaper);
  EXPECT_EQ(canvas.At(10, 80), RGB(102, 102, 102));
  EXPECT_EQ(canvas.At(100, 89), RGB(102, 102, 102));

  // The header row: the grid's face, its outline in the line pen, dark grey text.
  EXPECT_EQ(canvas.At(72, 12), kFace);
  EXPECT_EQ(canvas.At(70, 20), kLine);   // the left edge of column 1
  EXPECT_EQ(canvas.At(160, 27), kLine);  // the bottom of column 2's
  const CRect title(72, 12, 128, 26);
  EXPECT_GT(canvas.Count(title, [](COLORREF c) { return Near(c, 0x00434343, kFace); }), 5);
  // Antialiased text is never darker than its colour.
  EXPECT_EQ(canvas.Count(title, [](COLORREF c) { return GetRValue(c) < 0x38 && GetGValue(c) < 0x38; }), 0);

  // The block is drawn once over four cells: no line between its columns or rows.
  EXPECT_EQ(canvas.At(70, 40), window);
  EXPECT_EQ(canvas.At(40, 44), window);
  EXPECT_EQ(canvas.At(130, 40), kLine);  // its right edge
  const int mergedText = canvas.Count(CRect(11, 28, 130, 61), [](COLORREF c) { return Near(c, 0, 0x00FFFFFF); });
  EXPECT_GT(mergedText, 5);

  // Below the rows only the column lines go on down to the bottom.
  EXPECT_EQ(canvas.At(40, 75), window);
  EXPECT_EQ(canvas.At(70, 75), kLine);
  EXPECT_EQ(canvas.At(130, 75), kLine);
  EXPECT_EQ(canvas.At(190, 75), kLine);  // the last column's right edge, just outside the frame

  // The down mark and the number in the minus colour, after a negative value.
  EXPECT_GT(canvas.Count(formparts::kGridDownMark, CRect(130, 27, 190, 44)), 3);
  EXPECT_EQ(canvas.Count(formparts::kGridUpMark, CRect(130, 27, 190, 44)), 0);
  EXPECT_GT(canvas.Count(CRect(150, 27, 190, 44), [](COLORREF c) { return Near(c, kMinus, 0x00FFFFFF); }), 5);

  // No horizontal lines in data cells by default; the selected cell has its frame.
  EXPECT_EQ(canvas.At(135, 43), window);
  const CRect frame(132, 45, 188, 60);  // the text rect of row 2, column 2, widened by one
  EXPECT_GT(canvas.Count(CRect(frame.left, frame.top + 1, frame.left + 1, frame.bottom - 1),
                         [](COLORREF c) { return c == RGB(0, 0, 0); }),
            3);
  const CRect unselected(132, 28, 133, 43);
  EXPECT_EQ(canvas.Count(RGB(0, 0, 0), unselected), 0);

  // The horizontal line of data cells, one pixel above their bottom.
  grid.SetDrawHori(TRUE);
  Canvas hori(200, 100);
  grid.DrawObject(&hori.dc, grid.GetRect());
  EXPECT_EQ(hori.At(135, 43), kLine);
  EXPECT_EQ(hori.At(40, 60), kLine);  // the block's bottom
  EXPECT_EQ(hori.At(40, 43), window);

  // GRID_SCREENSHOT_DIR=screenshots/formparts writes the picture of this view.
  if (const char* dir = std::getenv("GRID_SCREENSHOT_DIR")) {
    std::filesystem::create_directories(dir);
    Canvas shot(200, 100);
    shot.dc.FillSolidRect(0, 0, 200, 100, kFace);
    grid.DrawObject(&shot.dc, grid.GetRect());
    EXPECT_TRUE(platform::test::SaveBitmapToPng(shot.Bitmap(), std::string(dir) + "/grid.png"));
  }
}

TEST(GridDrawTest, MarksScalesAndTheEmptyGrid) {
  // A new grid: the white fill and the grey frame only.
  CBaseGrid empty;
  empty.SetRect(CRect(0, 0, 40, 30));
  Canvas blank(40, 30);
  empty.DrawObject(&blank.dc, empty.GetRect());
  EXPECT_EQ(blank.Count(::GetSysColor(COLOR_WINDOW), CRect(1, 1, 39, 29)), 38 * 28);
  EXPECT_EQ(blank.Count(RGB(102, 102, 102), CRect(0, 0, 40, 30)), 2 * 40 + 2 * 28);

  // The marks by key; a designing host shows every marked cell as up.
  struct {
    LONG key;
    bool designing;
    COLORREF mark;  // 0: none
  } cases[] = {{1, false, formparts::kGridUpMark},   {2, false, formparts::kGridUpMark},   {3, false, 0},
               {4, false, formparts::kGridDownMark}, {5, false, formparts::kGridDownMark}, {-1, false, 0},
               {5, true, formparts::kGridUpMark}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    CBaseGrid grid;
    DesignForm form;
    if (c.designing) grid.SetParent(static_cast<formparts::CBaseForm*>(&form));
    grid.SetRect(CRect(0, 0, 60, 40));
    grid.SetCol(1);
    grid.SetRow(1);
    CBaseGridCell* cell = grid.GetCell(0, 0);
    cell->SetRCVUPDNDID(3);
    cell->SetUPDNKey(c.key);
    cell->SetTitle("");
    Canvas canvas(60, 40);
    grid.DrawObject(&canvas.dc, grid.GetRect());
    const CRect area(0, 17, 60, 34);
    EXPECT_EQ(canvas.Count(formparts::kGridUpMark, area) > 0, c.mark == formparts::kGridUpMark);
    EXPECT_EQ(canvas.Count(formparts::kGridDownMark, area) > 0, c.mark == formparts::kGridDownMark);
    if (c.designing) EXPECT_EQ(cell->GetUPDNKey(), 2);
  }

  // A number cell in the zero colour after a zero, in black before any value.
  for (const bool received : {true, false}) {
    SCOPED_TRACE(received ? "after a zero" : "before a value");
    CBaseGrid grid;
    grid.SetRect(CRect(0, 0, 60, 40));
    grid.SetCol(1);
    grid.SetRow(1);
    CBaseGridCell* cell = grid.GetCell(0, 0);
    cell->SetDSPKind(formparts::kDisplayNumber);
    cell->SetUserNumColor(TRUE);
    cell->SetZeroColor(RGB(0, 160, 0));
    int removed = 0;
    cell->SetTitle(received ? cell->ConvData("0", 0, removed) : CString("000"));
    Canvas canvas(60, 40);
    grid.DrawObject(&canvas.dc, grid.GetRect());
    const CRect area(2, 18, 58, 33);
    const COLORREF text = received ? RGB(0, 160, 0) : RGB(0, 0, 0);
    EXPECT_GT(canvas.Count(area, [text](COLORREF c) { return Near(c, text, 0x00FFFFFF); }), 3);
  }

  // A vertical scale of 2.0: every row 34 pixels high, the header's too; widths by 0.5.
  CBaseGrid grid;
  grid.SetRect(CRect(0, 0, 80, 100));
  grid.SetFaceColor(kFace);
  grid.SetLineColor(kLine);
  grid.SetCol(2);
  grid.SetRow(1);
  for (LONG r = 0; r < 2; ++r)
    for (LONG c = 0; c < 2; ++c) grid.GetCellBase(c, r)->SetTitle("");
  Canvas canvas(100, 100);
  grid.DrawObject(&canvas.dc, grid.GetRect(), 0.5f, 2.0f);
  EXPECT_EQ(canvas.At(5, 30), kFace);
  EXPECT_EQ(canvas.At(10, 34), kLine);  // the header's bottom
  EXPECT_EQ(canvas.At(5, 50), ::GetSysColor(COLOR_WINDOW));
  EXPECT_EQ(canvas.At(20, 50), kLine);  // columns of 20
  EXPECT_EQ(canvas.At(40, 80), kLine);  // the last column's line below the rows
  EXPECT_EQ(canvas.At(30, 80), ::GetSysColor(COLOR_WINDOW));
  EXPECT_EQ(grid.GetVerticalScale(), 2.0f);
  Canvas again(100, 100);
  grid.DrawObject(&again.dc, grid.GetRect());  // the scale stays
  EXPECT_EQ(again.At(10, 34), kLine);
}

}  // namespace grid_draw_test
