// Style combo boxes: the items they register, the selection they fall back to and the
// rows an owner-drawn item paints.
#include <gtest/gtest.h>

#include "platform/winglobal.h"
#include "widgetplus/widgetplus.h"
#include "mainframe_fixture.h"

namespace {

class StyleComboTest : public wptest::WpTest {
 protected:
  // A template lets one helper create each combo class with its own type. The rectangle's height
  // includes the dropped-down list, not just the closed box. Combos made at x 10, 160 and 310 are
  // 140 wide and so stand 10 pixels apart.
  template <class Combo>
  void Make(Combo& combo, DWORD style, int x, UINT id) {
    ASSERT_TRUE(combo.Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | style, CRect(x, 10, x + 140, 200), Host(), id));
  }
};

// Draws one item of the combo into a white bitmap and counts the rows holding black
// pixels in the middle column.
int PaintedRows(COwnerComboBox& combo, int index, int width, int height) {
  CClientDC screen(&combo);
  CDC mem;
  mem.CreateCompatibleDC(&screen);
  CBitmap bmp;
  bmp.CreateCompatibleBitmap(&screen, width, height);
  CBitmap* old = mem.SelectObject(&bmp);
  // The white ground makes sure that black pixels counted later come from the item's drawing.
  mem.FillSolidRect(0, 0, width, height, RGB(255, 255, 255));
  // The structure is filled by hand as the system would for a full redraw, so an item can be drawn
  // at a chosen size without opening the list.
  DRAWITEMSTRUCT dis{};
  dis.CtlType = ODT_COMBOBOX;
  dis.itemID = static_cast<UINT>(index);
  dis.itemAction = ODA_DRAWENTIRE;
  dis.hDC = mem.GetSafeHdc();
  dis.rcItem = CRect(0, 0, width, height);
  dis.itemData = combo.GetItemData(index);
  combo.DrawComboBoxItem(&dis, RGB(255, 255, 255), RGB(0, 0, 0), MERGECOPY);
  int rows = 0;
  // One column is enough for horizontal lines: each painted row adds exactly one black pixel to
  // it.
  for (int y = 0; y < height; ++y)
    if (mem.GetPixel(width / 2, y) == RGB(0, 0, 0)) ++rows;
  mem.SelectObject(old);
  return rows;
}

TEST_F(StyleComboTest, LineStyleAndWeightItemsAndFallbackSelection) {
  // The constructor argument is the item height, read back near the end of the test.
  CLineStyleComboBox style(18);
  CLineWeightComboBox weight(20);
  Make(style, CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED, 10, 11);
  Make(weight, CBS_DROPDOWNLIST | CBS_OWNERDRAWVARIABLE, 160, 12);
  // There are five items, 0 to 4, so 9 matches none and the first is selected.
  style.RegisterDefaultItem(9);
  EXPECT_EQ(style.GetCount(), 5);
  EXPECT_EQ(style.GetCurSel(), 0);
  EXPECT_EQ(style.GetItemData(3), 3u);
  weight.RegisterDefaultItem(7);
  EXPECT_EQ(weight.GetCount(), 8);
  EXPECT_EQ(weight.GetCurSel(), 7);
  // The last weight is selected at this point, so falling back to 0 is a visible change.
  weight.RegisterDefaultItem(-1);
  EXPECT_EQ(weight.GetCurSel(), 0);

  // Weight w paints w + 1 rows around the middle of the item.
  const struct {
    int index, rows;
  } cases[] = {{0, 1}, {3, 4}, {7, 8}};
  // Weight 3 must give 4 black rows, and weight 0 still gives one.
  for (const auto& c : cases) EXPECT_EQ(PaintedRows(weight, c.index, 100, 20), c.rows) << c.index;
  EXPECT_EQ(PaintedRows(style, 0, 100, 20), 1);

  EXPECT_EQ(COwnerComboBox::CalcRectResize(100), 10);
  EXPECT_EQ(style.SetReItemHeight(30), 0u);  // fixed height: unchanged
  EXPECT_EQ(style.GetItemHeight(), 18u);
  // With variable height the call returns the previous height, 20, and applies the new one. The
  // fixed combo above answers 0 and keeps 18.
  EXPECT_EQ(weight.SetReItemHeight(26), 20u);
  EXPECT_EQ(weight.GetItemHeight(), 26u);
  Shot(Host(), "style_combos_lines");
}

TEST_F(StyleComboTest, FontFaceIsMatchedIgnoringCase) {
  CFontKindComboBox faces(20);
  Make(faces, CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS, 10, 13);
  faces.RegisterDefaultItem("no such face at all");
  // The test goes on to read the first and last names, so an empty list has to stop it here.
  ASSERT_GT(faces.GetFontCount(), 0);
  EXPECT_EQ(faces.GetCount(), faces.GetFontCount());
  EXPECT_EQ(faces.GetCurSel(), 0);
  // Neighbours are compared by byte order, and equal names are allowed.
  for (int i = 1; i < faces.GetFontCount(); ++i) {
    CString a, b;
    faces.GetIndexToFontName(i - 1, a);
    faces.GetIndexToFontName(i, b);
    EXPECT_LE(std::strcmp(a, b), 0);
  }
  CString last;
  faces.GetIndexToFontName(faces.GetFontCount() - 1, last);
  CString shouted = last;
  shouted.MakeUpper();
  // The two lookups are compared with each other and not with the last index, because a repeated
  // name may be found earlier.
  EXPECT_EQ(faces.GetFontNameToIndex(shouted), faces.GetFontNameToIndex(last));
  CString untouched = "keep";
  // The count is one past the last index, and such an index must leave the caller's string alone.
  faces.GetIndexToFontName(faces.GetFontCount(), untouched);
  EXPECT_STREQ(untouched, "keep");
  char buf[64];
  const int length = faces.GetIndexToFontName(0, buf);
  CString firstFace;
  faces.GetIndexToFontName(0, firstFace);
  EXPECT_STREQ(buf, firstFace);
  // The buffer form returns the name's length without the terminator.
  EXPECT_EQ(length, firstFace.GetLength());
}

TEST_F(StyleComboTest, StringKindsConvertBetweenIndexAndText) {
  CFontSizeComboBox sizes;
  CGridTypeComboBox grids;
  CFigureTypeComboBox figures;
  Make(sizes, CBS_DROPDOWNLIST, 10, 14);
  Make(grids, CBS_DROPDOWNLIST, 160, 15);
  Make(figures, CBS_DROPDOWNLIST, 310, 16);

  sizes.RegisterDefaultItem(12);
  EXPECT_EQ(sizes.GetCount(), 50);
  EXPECT_EQ(sizes.GetIndexToFontSize(sizes.GetCurSel()), 12);
  // The list is emptied first, so the earlier selection of 12 cannot carry over. Size 60 is not
  // among the 50 items and falls back to the first.
  sizes.ResetContent();
  sizes.RegisterDefaultItem(60);
  EXPECT_EQ(sizes.GetCurSel(), 0);

  grids.RegisterDefaultItem("Vertical");
  EXPECT_EQ(grids.GetCurSel(), 2);
  EXPECT_EQ(grids.GetGridTypeToIndex("Diagonal"), 0);
  CString text;
  grids.GetIndexToGridType(3, text);
  EXPECT_STREQ(text, "Closs");
  grids.GetIndexToGridType(9, text);
  // Here an index past the end clears the string, unlike the font face lookup, which keeps it.
  EXPECT_TRUE(text.IsEmpty());

  figures.RegisterDefaultItem("Histogram");
  EXPECT_EQ(figures.GetCurSel(), 1);
  char buf[16];
  EXPECT_EQ(figures.GetIndexToFigureType(2, buf), 5);
  EXPECT_STREQ(buf, "Point");
  Shot(Host(), "style_combos_kinds");
}

}  // namespace
