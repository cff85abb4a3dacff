// Grids through the form file: the factory makes them, and a saved form loads and saves
// again to the same enciphered bytes.
#include <string>

#include "formtest.h"

namespace grid_formfile_test {

using formparts::_MERGECELL;
using formparts::CBaseGrid;

// A form of the kind table's objects that finds its grids.
class KindsForm : public formtest::CKindForm {
 public:
  // Null for an index out of range and for an object that is not a grid, so the tests assert the
  // pointer before using it.
  CBaseGrid* Grid(int nIndex) { return dynamic_cast<CBaseGrid*>(GetBaseObject(nIndex)); }
};

class GridFormFileTest : public formtest::FormTest {};

// Two grids: one of cells with their own settings, a merged block and set widths; one
// bound to a reply with two rows a record.
void Fill(KindsForm& form) {
  form.SetFormName("grids");
  form.SetRect(CRect(0, 0, 400, 300));
  form.SetScriptLanguage("JavaScript");

  // The form takes ownership in AddBaseObject, which stores the pointer in a unique_ptr, so
  // nothing here deletes the grid.
  auto* quotes = new CBaseGrid;
  quotes->SetTypeName("Grid");
  quotes->SetRect(CRect(5, 5, 305, 105));
  quotes->SetName("quotes");
  quotes->SetSHCount(1);
  quotes->SetCol(3);
  quotes->SetRow(3);
  // The widths are the distances between the edges, 45 - 5 = 40 and 125 - 45 = 80, which the load
  // test expects back.
  quotes->GetColumnInfo(0)->SetPos(5, 45);
  quotes->GetColumnInfo(1)->SetPos(45, 125);
  quotes->SetRect(quotes->GetRect());
  // GetCell counts rows from the first data row, so -1 is the header. GetCellBase counts from the
  // top, where the header is row 0.
  quotes->GetCell(0, -1)->SetTitle("Last");
  quotes->GetCell(1, -1)->SetSort(TRUE);
  quotes->GetCell(0, 0)->SetDSPKind(formparts::kDisplayNumber);
  quotes->GetCell(0, 0)->SetRCVDID(12);
  quotes->GetCell(0, 0)->SetRCVDataIndex(3);
  // Any other title would be dropped when the file is loaded, and the second save would then
  // differ from the first.
  quotes->GetCell(0, 0)->SetTitle("");  // a bound data cell shows nothing until data comes
  quotes->GetCell(1, 1)->SetUseUpdn(TRUE);
  quotes->GetCell(1, 1)->SetRCVUPDNDID(13);
  quotes->GetCell(2, 2)->SetTransData("1;2");
  quotes->GetCell(2, 2)->SetDiplayData("Buy;Sell");
  // Columns 1 to 2 and rows 2 to 3, counted from the top with the header as row 0. The block is
  // both linked to its cells and added to the grid's array.
  auto* block = new _MERGECELL{1, 2, 2, 3};
  quotes->SetMergeInfo(block);
  quotes->GetMergeArray()->Add(block);
  quotes->SetDrawHori(TRUE);
  form.AddBaseObject(quotes);

  auto* orders = new CBaseGrid;
  orders->SetTypeName("Grid");
  orders->SetRect(CRect(5, 110, 305, 200));
  orders->SetTRID(2001);
  orders->SetRCVDID(5);
  orders->SetCol(2);
  orders->SetSelRowCount(2);
  orders->SetUpdateType(2);
  form.AddBaseObject(orders);
}

TEST_F(GridFormFileTest, SaveLoadAndSaveAgainGiveTheSameBytes) {
  KindsForm original;
  Fill(original);
  const std::string first = Path("first.qsf");
  original.SaveForm(first.c_str());

  KindsForm loaded;
  loaded.LoadForm(first.c_str());
  EXPECT_STREQ(loaded.GetLoadError(), "");
  ASSERT_EQ(loaded.Count(), 2);
  CBaseGrid* quotes = loaded.Grid(0);
  ASSERT_NE(quotes, nullptr);
  EXPECT_STREQ(quotes->GetTypeName(), "Grid");
  EXPECT_EQ(quotes->GetCellWidth(0), 40);
  EXPECT_EQ(quotes->GetCellWidth(1), 80);
  EXPECT_STREQ(quotes->GetCell(0, -1)->GetTitle(), "Last");
  EXPECT_EQ(quotes->GetCell(0, 0)->GetRCVDataIndex(), 3);
  ASSERT_NE(quotes->GetMergeInfo(0), nullptr);
  // Column 2, row 3 is the far corner of the block, so the link reaches beyond its first cell.
  EXPECT_EQ(quotes->GetCellBase(2, 3)->GetMerge(), quotes->GetMergeInfo(0));
  EXPECT_EQ(quotes->GetUseUpdnArray()->GetSize(), 1);
  CBaseGrid* orders = loaded.Grid(1);
  ASSERT_NE(orders, nullptr);
  // Two rows a record give two header rows and two data rows, although Fill never calls SetRow for
  // this grid.
  EXPECT_EQ(orders->GetTHCount(), 2);
  EXPECT_EQ(orders->GetRow(), 2);
  EXPECT_EQ(orders->GetUpdateCol(), -1);  // no keyed update

  const std::string second = Path("second.qsf");
  loaded.SaveForm(second.c_str());
  // Equal files alone would not show that the merged block was written, since both could lack it.
  // The first file is therefore deciphered and searched for it.
  EXPECT_EQ(formtest::ReadBytes(second), formtest::ReadBytes(first));
  EXPECT_NE(formtest::Ciphered(formtest::ReadBytes(first), 0).find("<Merge><MergeItem StartRow=\"2\""),
            std::string::npos);
}

TEST_F(GridFormFileTest, AGridAskingForTooManyRowsEndsTheLoadAndNothingElse) {
  const std::string path =
      WriteForm("rows.qsf",
                "<?xml version=\"1.0\"?><Form FormName=\"f\"><Rect Left=\"0\" Top=\"0\" Right=\"9\" Bottom=\"9\"/>"
                "<Property BkDSPKind=\"0\" clrBkgnd=\"0\" FixBkgnd=\"0\"/><Controls>"
                "<CTRL Type=\"Grid\"><Property THCnt=\"1\" SHCnt=\"0\" ColCnt=\"4\" LockCol=\"0\" SizeCol=\"0\" "
                "RowCnt=\"100000000\"/></CTRL></Controls><Script Language=\"JavaScript\"/></Form>");
  KindsForm form;
  // LoadForm both throws and keeps a message with the file, the element path, the attribute and
  // the limit. The message is searched rather than compared whole, because only this part of it
  // matters here.
  EXPECT_THROW(form.LoadForm(path.c_str()), _com_error);
  const std::string error = static_cast<const char*>(form.GetLoadError());
  EXPECT_NE(error.find("rows.qsf: Form/Controls/CTRL/Property: attribute RowCnt: 100000000 is more than 10000"),
            std::string::npos)
      << error;
  EXPECT_EQ(form.Count(), 0);  // the grid was not added
}

TEST_F(GridFormFileTest, TheFuzzSeedOfAGridLoadsWhole) {
  const std::string text = formtest::ReadBytes(std::string(TEST_SOURCE_DIR) + "/fuzz/corpus/formfile_fuzz/grid");
  // ReadBytes returns an empty string for a file it cannot open, so a missing seed stops the test
  // here.
  ASSERT_FALSE(text.empty());
  KindsForm form;
  // The seed is plain text, while LoadForm expects enciphered bytes, so WriteForm enciphers it on
  // the way.
  form.LoadForm(WriteForm("seed.qsf", text).c_str());
  EXPECT_STREQ(form.GetLoadError(), "");
  ASSERT_EQ(form.Count(), 1);
  CBaseGrid* grid = form.Grid(0);
  ASSERT_NE(grid, nullptr);
  EXPECT_EQ(grid->GetCellArray()->GetSize(), 2);
  EXPECT_EQ(grid->GetFullColCount(), 3);
  EXPECT_EQ(grid->GetCellWidth(0), 60);
  EXPECT_NE(grid->GetCellBase(2, 0)->GetMerge(), nullptr);
  EXPECT_TRUE(grid->IsUseUpdn());
}

}  // namespace grid_formfile_test
