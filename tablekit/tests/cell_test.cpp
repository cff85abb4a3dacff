// The cell record and the memory store on their own.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tablekit/ugctrl.h"

namespace {

// Each test builds its own cells or store, so no state passes from one test to the next and the
// tests can run in any order. The cell tests set values on a CUGCell, then read back its text,
// type and property bits, and check what copying, merging and comparing do with them. The store
// tests write to a CUGMem and read it back through the helpers Put and TextAt, then insert,
// delete, sort and search rows by column and row number.
TEST(CellRecord, NewCellAnswersDefaultsForUnsetProperties) {
  CUGCell cell;
  EXPECT_EQ(cell.GetDataType(), UGCELLDATA_STRING);
  EXPECT_EQ(cell.GetText(), nullptr);
  EXPECT_EQ(cell.GetTextColor(), ::GetSysColor(COLOR_WINDOWTEXT));
  EXPECT_EQ(cell.GetBackColor(), ::GetSysColor(COLOR_WINDOW));
  EXPECT_EQ(cell.GetCellType(), 0);
  EXPECT_EQ(cell.GetParam(), 0);
  EXPECT_EQ(cell.GetCellKind(), CUGCell::CELL_KIND_NORMAL);
  CString s;
  EXPECT_EQ(cell.GetText(&s), UG_ERROR);
  EXPECT_EQ(cell.AppendText("x"), UG_ERROR);
}

TEST(CellRecord, ValuesAndTheirTexts) {
  CUGCell cell;
  cell.SetAlignment(UG_ALIGNCENTER);
  EXPECT_EQ(cell.GetAlignment(), 36);

  cell.SetNumber(1.5);
  EXPECT_STREQ(cell.GetText(), "1.500000");
  EXPECT_EQ(cell.GetDataType(), UGCELLDATA_NUMBER);
  // The number is set again after the decimals change; the two-decimal text is checked for that
  // order only.
  cell.SetNumberDecimals(2);
  cell.SetNumber(1.5);
  EXPECT_STREQ(cell.GetText(), "1.50");

  cell.SetBool(1);
  EXPECT_STREQ(cell.GetText(), "1");
  EXPECT_EQ(cell.GetDataType(), UGCELLDATA_BOOL);
  // SetText replaces the bool set above, so GetBool has to interpret the text: "7" counts as true,
  // "no" as false.
  struct {
    const char* text;
    int expected;
  } bools[] = {{"true", 1}, {"T", 1}, {"0", 0}, {"", 0}, {"7", 1}, {"no", 0}};
  for (const auto& b : bools) {
    cell.SetText(b.text);
    EXPECT_EQ(cell.GetBool(), b.expected) << b.text;
  }

  // Arguments run from seconds up to the year: 09:30:00 on 1 February 2024.
  cell.SetTime(0, 30, 9, 1, 2, 2024);
  EXPECT_EQ(cell.GetDataType(), UGCELLDATA_TIME);
  int sec, min, hour, day, month, year;
  ASSERT_EQ(cell.GetTime(&sec, &min, &hour, &day, &month, &year), UG_SUCCESS);
  EXPECT_EQ(std::vector<int>({sec, min, hour, day, month, year}), std::vector<int>({0, 30, 9, 1, 2, 2024}));
  cell.SetText("not a date");
  cell.GetTime(&sec, &min, &hour, &day, &month, &year);
  // Text that is no date is reported through the year, not through the return value, which this
  // test leaves unchecked.
  EXPECT_EQ(year, -1);

  double value = 0;
  CString text("ab-12.3456x");
  // The decimal point takes one of the decimals.
  cell.SetNumberDecimals(3);
  // The letters are skipped and the sign is kept. With 3 decimals the point uses one and "34" the
  // other two, so "56" is cut off without rounding, which would give -12.35.
  cell.StringToNumber(&text, &value);
  EXPECT_DOUBLE_EQ(value, -12.34);
}

TEST(CellRecord, ParameterHoldsAnAddress) {
  CUGCell cell;
  static int record = 0;
  // The parameter must be as wide as a pointer; a 32-bit field would cut the address in a 64-bit
  // build.
  cell.SetParam(reinterpret_cast<LONG_PTR>(&record));
  CUGCell copy;
  copy.CopyInfoFrom(&cell);
  EXPECT_EQ(reinterpret_cast<int*>(copy.GetParam()), &record);
}

TEST(CellRecord, MergeOverridesOnlySetProperties) {
  CUGCell base, over;
  base.SetTextColor(RGB(1, 2, 3));
  base.SetText("old");
  over.SetText("new");
  base.AddInfoFrom(&over);
  EXPECT_STREQ(base.GetText(), "new");
  EXPECT_EQ(base.GetTextColor(), RGB(1, 2, 3));

  // The fill colour travels even without its bit; the bit stays the target's.
  CUGCell filled, plain;
  filled.SetFillColor(RGB(9, 9, 9));
  plain.AddInfoFrom(&filled);
  EXPECT_EQ(plain.GetFillColor(), RGB(9, 9, 9));
  EXPECT_EQ(plain.GetStateFrameFill(), 0);

  CFont font;
  CUGCell withFont, without;
  withFont.SetFont(&font);
  // Unlike the merge above, a full copy also takes over what the source lacks, so the font is
  // cleared.
  withFont.CopyInfoFrom(&without);
  EXPECT_EQ(withFont.GetFont(), nullptr);
}

TEST(CellRecord, ExtraMemoryIsCopiedNotShared) {
  CUGCell a, b;
  ASSERT_NE(a.AllocExtraMem(16), nullptr);
  // A second request for 16 bytes leaves the size at 16; the sizes do not add up.
  ASSERT_NE(a.AllocExtraMem(16), nullptr);
  EXPECT_EQ(a.GetExtraMemSize(), 16);
  static_cast<char*>(a.GetExtraMemPtr())[0] = 'q';
  a.CopyInfoTo(&b);
  ASSERT_EQ(b.GetExtraMemSize(), 16);
  EXPECT_NE(b.GetExtraMemPtr(), a.GetExtraMemPtr());
  EXPECT_EQ(static_cast<char*>(b.GetExtraMemPtr())[0], 'q');
}

TEST(CellRecord, FrameFillBitmapAndPercentBar) {
  CUGCell cell;
  const COLORREF frame = cell.GetFrameColor();
  cell.SetFrameFill(RGB(255, 255, 0), 1, RGB(0, 0, 255));
  // The frame colour reported before the fill was set must still be reported after it.
  EXPECT_EQ(cell.GetFrameColor(), frame);
  EXPECT_EQ(cell.GetStateFrameFill(), 1);
  CBitmap bitmap;
  cell.SetBitmap(&bitmap);
  cell.SetBitmap(nullptr);
  EXPECT_FALSE(cell.IsPropertySet(UGCELL_BITMAP_SET));
  cell.SetPercentBar(RGB(0, 255, 0), 40, 1, true);
  EXPECT_EQ(cell.GetStatePercentBar(), UGCELL_PERCENTBAR_SET);
  EXPECT_EQ(cell.IsAlignBar(), 1);
}

TEST(CellRecord, DefaultSortComparison) {
  CUGCell b, A, ten, nine, blank;
  b.SetText("b");
  A.SetText("A");
  ten.SetNumber(10);
  nine.SetNumber(9);
  EXPECT_GT(CUGCtrl::DefaultSortEvaluate(&b, &A, 0), 0);
  EXPECT_LT(CUGCtrl::DefaultSortEvaluate(&b, &A, UG_SORT_DESCENDING), 0);
  // Numbers compare by value; as text, "10" would come before "9".
  EXPECT_EQ(CUGCtrl::DefaultSortEvaluate(&ten, &nine, 0), 1);
  // A blank cell sorts after one with text, and so does a null pointer.
  EXPECT_EQ(CUGCtrl::DefaultSortEvaluate(&blank, &A, 0), 1);
  EXPECT_EQ(CUGCtrl::DefaultSortEvaluate(nullptr, &A, 0), 1);
  EXPECT_EQ(CUGCtrl::DefaultSortEvaluate(&A, nullptr, 0), -1);
}

// ---- Memory store ----------------------------------------------------------------------

CString TextAt(CUGMem& mem, int col, LONG row) {
  CUGCell cell;
  if (mem.GetCell(col, row, &cell) != UG_SUCCESS || !cell.GetText()) return CString("<none>");
  return CString(cell.GetText());
}

void Put(CUGMem& mem, int col, LONG row, const char* text) {
  CUGCell cell;
  cell.SetText(text);
  mem.SetCell(col, row, &cell);
}

TEST(MemoryStore, SparseRowsAndSlots) {
  CUGMem mem;
  EXPECT_EQ(mem.InsertRow(0), UG_ERROR);
  EXPECT_EQ(mem.GetNumRows(), 0);
  EXPECT_EQ(mem.GetStoredRowCount(), 0);
  Put(mem, 3, 5, "x");
  CUGCell cell;
  EXPECT_EQ(mem.GetCell(0, 2, &cell), UG_ERROR);  // row 2 has no slots
  EXPECT_EQ(TextAt(mem, 3, 5), CString("x"));
  // One cell in row 5 creates rows 0 to 5: six are stored, while GetNumRows gives the highest row
  // number.
  EXPECT_EQ(mem.GetNumRows(), 5);
  EXPECT_EQ(mem.GetStoredRowCount(), 6);
  // Deleting a row far past the end succeeds and changes nothing that the later reads check.
  EXPECT_EQ(mem.DeleteRow(40), UG_SUCCESS);
  // Headings are stored under negative numbers beside the cells.
  Put(mem, -1, 5, "side");
  Put(mem, 2, -1, "top");
  EXPECT_EQ(TextAt(mem, -1, 5), CString("side"));
  EXPECT_EQ(TextAt(mem, 2, -1), CString("top"));
  EXPECT_EQ(TextAt(mem, 3, 5), CString("x"));
  Put(mem, 0, 1, "r1");
  EXPECT_EQ(mem.InsertRow(1), UG_SUCCESS);
  EXPECT_EQ(TextAt(mem, 0, 2), CString("r1"));
  EXPECT_EQ(mem.DeleteRow(1), UG_SUCCESS);
  EXPECT_EQ(TextAt(mem, 0, 1), CString("r1"));
  EXPECT_EQ(mem.DeleteCol(3), UG_SUCCESS);
  // The insert and delete at row 1 moved "x" down to row 6 and back to 5, so its absence here is
  // due to DeleteCol.
  EXPECT_EQ(TextAt(mem, 3, 5), CString("<none>"));
}

TEST(MemoryStore, SortIsStableAndMissingKeysCompareAsEmpty) {
  CUGMem mem;
  const char* keys[] = {"b", "a", "b", nullptr, "a", "c"};
  for (int r = 0; r < 6; ++r) {
    // Row 3 gets no key cell, only a tag. The tag in column 1 holds the original row number and
    // shows that whole rows move.
    if (keys[r]) Put(mem, 0, r, keys[r]);
    CString tag;
    tag.Format("%d", r);
    Put(mem, 1, r, tag);
  }
  ASSERT_EQ(mem.SortBy(0, UG_SORT_ASCENDING), UG_SUCCESS);
  std::string order;
  for (int r = 0; r < 6; ++r) order += TextAt(mem, 1, r).GetString();
  // Cells without text sort after those with text.
  EXPECT_EQ(order, "140253");
  ASSERT_EQ(mem.SortBy(0, UG_SORT_DESCENDING), UG_SUCCESS);
  order.clear();
  for (int r = 0; r < 6; ++r) order += TextAt(mem, 1, r).GetString();
  // This sort starts from the ascending result. The order reverses by key, so the missing key (3)
  // comes first, then c (5), but equal keys keep their order: 0 before 2, 1 before 4.
  EXPECT_EQ(order, "350214");
}

TEST(MemoryStore, LongSortUsesJumpsAndStaysOrdered) {
  CUGMem mem;
  const int n = 1000;
  for (int r = 0; r < n; ++r) {
    CUGCell cell;
    // The keys run through all 263 remainders, so each occurs three or four times in 1000 rows.
    // Neighbours may therefore be equal, which is why the check below is "less or equal".
    cell.SetNumber((r * 7919) % 263);
    mem.SetCell(0, r, &cell);
  }
  ASSERT_EQ(mem.SortBy(0, 0), UG_SUCCESS);
  CUGCell a, b;
  for (int r = 1; r < n; ++r) {
    mem.GetCell(0, r - 1, &a);
    mem.GetCell(0, r, &b);
    ASSERT_LE(a.GetNumber(), b.GetNumber()) << r;
  }
}

TEST(MemoryStore, FindFoldsOnlySingleByteLetters) {
  CUGMem mem;
  Put(mem, 0, 0, "rb2405");
  Put(mem, 1, 1, "螺纹钢RB");
  Put(mem, 0, 2, "ZN");
  CString search("rb");
  int col = 0;
  LONG row = 0;
  // Without a control the store searches its stored rows, one column.
  ASSERT_EQ(mem.FindFirst(&search, &col, &row, UG_FIND_CASEINSENSITIVE | UG_FIND_PARTIAL), UG_SUCCESS);
  EXPECT_EQ(row, 0);
  CString chinese("纹钢rb");
  // The column passed in is the one searched, and the mixed text is in column 1.
  col = 1;
  row = 0;
  EXPECT_EQ(mem.FindFirst(&chinese, &col, &row, UG_FIND_CASEINSENSITIVE | UG_FIND_PARTIAL), UG_SUCCESS);
  EXPECT_EQ(row, 1);
  CString absent("cu");
  col = 0;
  EXPECT_EQ(mem.FindFirst(&absent, &col, &row, UG_FIND_CASEINSENSITIVE), UG_ERROR);
  // The second byte of 價 is the letter r; folding it would make 僐 match.
  Put(mem, 2, 3, "價");
  CString other("僐");
  col = 2;
  // The whole-cell search for 僐 must fail although 價 is stored in this column; the next search
  // finds 價 itself in row 3.
  EXPECT_EQ(mem.FindFirst(&other, &col, &row, UG_FIND_CASEINSENSITIVE), UG_ERROR);
  CString same("價");
  EXPECT_EQ(mem.FindFirst(&same, &col, &row, UG_FIND_CASEINSENSITIVE), UG_SUCCESS);
  EXPECT_EQ(row, 3);
}

}  // namespace
