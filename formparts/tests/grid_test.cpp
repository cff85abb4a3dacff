// The grid object: its shape through the count setters, merged blocks, its element of the
// file and the limits of what a file may ask for.
#include <functional>
#include <string>
#include <vector>

#include "formtest.h"
#include "screenobjecttest.h"

namespace grid_test {

using formparts::_MERGECELL;
using formparts::CBaseGrid;
using formparts::CBaseGridCell;

// Every rule of the shape: rows and cells, header flags, places and owner of the cells,
// the column array and its edges from the object's left edge.
void ExpectShape(CBaseGrid& grid, const std::string& step) {
  SCOPED_TRACE(step);
  CPtrArray* rows = grid.GetCellArray();
  ASSERT_EQ(rows->GetSize(), grid.GetTHCount() + grid.GetRow());
  const LONG columns = grid.GetFullColCount();
  for (LONG r = 0; r < rows->GetSize(); ++r) {
    auto* row = static_cast<CBaseGridCell*>(rows->GetAt(r));
    ASSERT_EQ(CBaseGridCell::BlockLength(row), columns) << "row " << r;
    for (LONG c = 0; c < columns; ++c) {
      CBaseGridCell* cell = CBaseGridCell::BlockCell(row, c);
      const bool header = r < grid.GetTHCount() || c < grid.GetSHCount();
      EXPECT_EQ(cell->IsHeader() != FALSE, header) << r << "," << c;
      if (header) EXPECT_EQ(cell->GetAlign(), 1) << r << "," << c;
      EXPECT_EQ(cell->GetCol(), c);
      EXPECT_EQ(cell->GetRow(), r);
      EXPECT_EQ(cell->GetOwner(), &grid);
    }
  }
  if (!grid.HasColumnInfo()) {
    EXPECT_EQ(columns, 0);
    return;
  }
  ASSERT_EQ(grid.GetColumnInfoCount(), columns);
  LONG x = grid.GetRect().left;
  for (LONG c = 0; c < columns; ++c) {
    LONG left = 0, right = 0;
    grid.GetColumnInfo(c)->GetPos(left, right);
    EXPECT_EQ(left, x) << "column " << c;
    EXPECT_EQ(grid.GetColumnInfo(c)->GetCol(), c);
    x = right;
  }
  for (INT_PTR i = 0; i < grid.GetMergeArray()->GetSize(); ++i) {
    const _MERGECELL& block = *grid.GetMergeInfo(static_cast<int>(i));
    EXPECT_TRUE(grid.IsInside(block)) << "block " << i;
    for (LONG r = block.nStartRow; r <= block.nEndRow; ++r)
      for (LONG c = block.nStartCol; c <= block.nEndCol; ++c)
        EXPECT_EQ(grid.GetCellBase(c, r)->GetMerge(), &block) << "block " << i << " at " << r << "," << c;
  }
}

std::vector<LONG> Widths(CBaseGrid& grid) {
  std::vector<LONG> widths;
  for (LONG c = 0; c < grid.GetFullColCount(); ++c) widths.push_back(grid.GetCellWidth(c));
  return widths;
}

// The titles of one row.
std::vector<std::string> Titles(CBaseGrid& grid, LONG row) {
  std::vector<std::string> titles;
  for (LONG c = 0; c < grid.GetFullColCount(); ++c) titles.emplace_back(grid.GetCellBase(c, row)->GetTitle());
  return titles;
}

// Whether the call throws the framework's invalid-argument exception.
bool Refused(const std::function<void()>& call) {
  try {
    call();
  } catch (CException* e) {
    const bool invalid = e->IsKindOf(RUNTIME_CLASS(CInvalidArgException));
    e->Delete();
    return invalid;
  }
  return false;
}

_MERGECELL* Merge(CBaseGrid& grid, LONG startRow, LONG startCol, LONG endRow, LONG endCol) {
  auto* block = new _MERGECELL{startCol, endCol, startRow, endRow};
  grid.SetMergeInfo(block);
  grid.GetMergeArray()->Add(block);
  return block;
}

// A 300-pixel-wide grid of one header row, three data columns titled d0 to d2 and two data
// rows.
void ThreeColumns(CBaseGrid& grid) {
  grid.SetRect(CRect(0, 0, 300, 100));
  grid.SetCol(3);
  grid.SetRow(2);
  for (LONG c = 0; c < 3; ++c)
    for (LONG r = 0; r < 3; ++r) grid.GetCellBase(c, r)->SetTitle(CString("d") + char('0' + c));
}

TEST(GridShape, SequencesOfCountChangesKeepTheShape) {
  using S = std::vector<std::string>;
  struct Case {
    const char* name;
    std::function<void(CBaseGrid&)> steps;
    std::function<void(CBaseGrid&)> check;
  } cases[] = {
      {"SetCol 3 on 300 pixels, then a new left edge",
       [](CBaseGrid& g) {
         g.SetRect(CRect(0, 0, 300, 50));
         g.SetCol(3);
       },
       [](CBaseGrid& g) {
         EXPECT_EQ(Widths(g), (std::vector<LONG>{100, 100, 100}));
         g.SetRect(CRect(50, 0, 350, 50));
         ExpectShape(g, "moved");
         LONG left = 0, right = 0;
         g.GetColumnInfo(2)->GetPos(left, right);
         EXPECT_EQ(left, 250);
         EXPECT_EQ(right, 350);
       }},
      {"SetSHCount 2 on three data columns", [](CBaseGrid& g) { ThreeColumns(g), g.SetSHCount(2); },
       [](CBaseGrid& g) {
         EXPECT_EQ(Widths(g), (std::vector<LONG>{60, 60, 100, 100, 100}));
         EXPECT_EQ(Titles(g, 1), (S{"Cell", "Cell", "d0", "d1", "d2"}));
       }},
      {"SetSHCount 3 inserts one block", [](CBaseGrid& g) { ThreeColumns(g), g.SetSHCount(3); },
       [](CBaseGrid& g) {
         EXPECT_EQ(Widths(g), (std::vector<LONG>{50, 50, 50, 100, 100, 100}));
         EXPECT_EQ(Titles(g, 2), (S{"Cell", "Cell", "Cell", "d0", "d1", "d2"}));
       }},
      {"SetSHCount 2 then 1: the last side header column goes",
       [](CBaseGrid& g) {
         ThreeColumns(g);
         g.SetSHCount(2);
         g.GetCellBase(0, 1)->SetTitle("h0");
         g.GetCellBase(1, 1)->SetTitle("h1");
         g.SetSHCount(1);
       },
       [](CBaseGrid& g) {
         EXPECT_EQ(Titles(g, 1), (S{"h0", "d0", "d1", "d2"}));
         EXPECT_EQ(Widths(g), (std::vector<LONG>{60, 100, 100, 100}));
       }},
      {"SetTHCount 2 adds a header row at the top",
       [](CBaseGrid& g) {
         ThreeColumns(g);
         g.GetCellBase(0, 0)->SetTitle("top");
         g.GetCellBase(0, 2)->SetTitle("last");
         g.SetTHCount(2);
       },
       [](CBaseGrid& g) {
         EXPECT_STREQ(g.GetCellBase(0, 0)->GetTitle(), "Cell");
         EXPECT_STREQ(g.GetCellBase(0, 1)->GetTitle(), "top");
         EXPECT_STREQ(g.GetCellBase(0, 3)->GetTitle(), "last");
         EXPECT_STREQ(g.GetCell(0, -1)->GetTitle(), "top");
         EXPECT_EQ(g.GetCell(0, 2), nullptr);
       }},
      {"cutting and growing data columns and rows",
       [](CBaseGrid& g) {
         ThreeColumns(g);
         g.SetCol(1);
         g.SetRow(1);
         g.SetCol(4);
         g.SetRow(3);
         g.SetTHCount(0);
       },
       [](CBaseGrid& g) {
         EXPECT_EQ(Titles(g, 0), (S{"d0", "Cell", "Cell", "Cell"}));  // the old header row went
         EXPECT_EQ(g.GetCellBase(0, 0)->GetAlign(), 2);
         EXPECT_EQ(Widths(g), (std::vector<LONG>{100, 75, 75, 75}));
         EXPECT_EQ(g.GetCell(0, 0), g.GetCellBase(0, 0));
       }},
      {"negative and unchanged counts do nothing",
       [](CBaseGrid& g) {
         ThreeColumns(g);
         g.SetTHCount(-1);
         g.SetSHCount(-5);
         g.SetCol(-1);
         g.SetRow(-1);
         g.SetCol(3);
       },
       [](CBaseGrid& g) {
         EXPECT_EQ(g.GetTHCount(), 1);
         EXPECT_EQ(g.GetCol(), 3);
         EXPECT_EQ(Titles(g, 2), (S{"d0", "d1", "d2"}));
       }},
      {"counts beyond the limits do nothing",
       [](CBaseGrid& g) {
         ThreeColumns(g);
         g.SetRow(formparts::kGridMaxCount + 1);
         g.SetCol(formparts::kGridMaxCount + 1);
         g.SetRow(formparts::kGridMaxCount);  // 10,001 rows of 3 cells: allowed
       },
       [](CBaseGrid& g) {
         EXPECT_EQ(g.GetCol(), 3);
         EXPECT_EQ(g.GetRow(), formparts::kGridMaxCount);
         g.SetCol(100);  // 10,001 x 100 cells: too many
         EXPECT_EQ(g.GetCol(), 3);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CBaseGrid grid;
    c.steps(grid);
    ExpectShape(grid, "after the steps");
    c.check(grid);
    ExpectShape(grid, "after the check");
  }
}

TEST(GridShape, MergedBlocksGoOrMoveWithTheirCells) {
  struct Case {
    const char* name;
    std::function<void(CBaseGrid&)> change;
    size_t kept;           // blocks left
    _MERGECELL dataBlock;  // where the data block is then, when kept
  } cases[] = {
      {"a row change removes the data block", [](CBaseGrid& g) { g.SetRow(3); }, 1, {}},
      {"a column change removes it", [](CBaseGrid& g) { g.SetCol(4); }, 1, {}},
      {"a new header row moves it down and removes the header block",
       [](CBaseGrid& g) { g.SetTHCount(2); },
       1,
       {0, 1, 2, 3}},
      {"new side header columns move it right", [](CBaseGrid& g) { g.SetSHCount(2); }, 1, {2, 3, 1, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CBaseGrid grid;
    ThreeColumns(grid);
    _MERGECELL* header = Merge(grid, 0, 1, 0, 2);
    Merge(grid, 1, 0, 2, 1);
    ExpectShape(grid, "merged");
    c.change(grid);
    ExpectShape(grid, "changed");
    ASSERT_EQ(static_cast<size_t>(grid.GetMergeArray()->GetSize()), c.kept);
    const _MERGECELL* left = grid.GetMergeInfo(0);
    if (c.dataBlock.nEndRow > 0) {
      EXPECT_EQ(left->nStartCol, c.dataBlock.nStartCol);
      EXPECT_EQ(left->nEndCol, c.dataBlock.nEndCol);
      EXPECT_EQ(left->nStartRow, c.dataBlock.nStartRow);
      EXPECT_EQ(left->nEndRow, c.dataBlock.nEndRow);
    } else {
      EXPECT_EQ(left, header);
    }
  }

  // A header block that the cut columns leave is removed with them; the cells keep no trace.
  CBaseGrid grid;
  ThreeColumns(grid);
  Merge(grid, 0, 1, 0, 2);
  grid.SetCol(2);
  EXPECT_EQ(grid.GetMergeArray()->GetSize(), 0);
  ExpectShape(grid, "cut");
  EXPECT_EQ(grid.GetCellBase(1, 0)->GetMerge(), nullptr);

  // Blocks outside the grid and indexes outside the array are refused.
  _MERGECELL outside{0, 5, 0, 0};
  EXPECT_TRUE(Refused([&] { grid.SetMergeInfo(&outside); }));
  EXPECT_TRUE(Refused([&] { grid.RemoveMerge(0); }));
  grid.RemoveMerge(-1);
  _MERGECELL* block = Merge(grid, 1, 0, 2, 0);
  grid.RemoveMergeInfo(block);
  EXPECT_EQ(grid.GetMergeInfo(0), nullptr);
  EXPECT_EQ(grid.GetCellBase(0, 2)->GetMerge(), nullptr);
}

TEST(GridShape, TheUpDownListFollowsItsCells) {
  CBaseGrid grid;
  ThreeColumns(grid);
  CBaseGridCell* marked = grid.GetCellBase(2, 2);
  marked->SetTitle("marked");
  grid.SetUseUpdn(marked);
  grid.SetUseUpdn(grid.GetCellBase(0, 1));
  grid.SetSHCount(1);  // every row is rebuilt
  ASSERT_EQ(grid.GetUseUpdnArray()->GetSize(), 2);
  EXPECT_EQ(grid.GetUseUpdnArray()->GetAt(0), grid.GetCellBase(3, 2));
  EXPECT_STREQ(static_cast<CBaseGridCell*>(grid.GetUseUpdnArray()->GetAt(0))->GetTitle(), "marked");
  grid.SetRow(1);  // the marked row goes
  ASSERT_EQ(grid.GetUseUpdnArray()->GetSize(), 1);
  EXPECT_EQ(grid.GetUseUpdnArray()->GetAt(0), grid.GetCellBase(1, 1));
  grid.SetCol(0);
  EXPECT_FALSE(grid.IsUseUpdn());
}

TEST(GridShape, RowsPerRecordAndCopies) {
  CBaseGrid grid;
  grid.SetSelRowCount(2);
  EXPECT_EQ(grid.GetSelRowCount(), 2);
  EXPECT_EQ(grid.GetTHCount(), 1);  // not bound: only stored
  grid.SetRCVDID(7);
  grid.SetCol(2);
  grid.SetRow(5);
  grid.SetSelRowCount(0);
  EXPECT_EQ(grid.GetSelRowCount(), 2);
  grid.SetSelRowCount(2);
  EXPECT_EQ(grid.GetTHCount(), 2);
  EXPECT_EQ(grid.GetRow(), 2);
  ExpectShape(grid, "two rows a record");
  EXPECT_EQ(grid.GetRowHeight(3), 18 + 18 + 17);
  EXPECT_EQ(grid.GetRowHeight(0), 0);

  grid.SetRect(CRect(0, 0, 200, 80));
  grid.SetSHCount(1);
  grid.SetHeaderHeight(22);
  grid.SetLineColor(RGB(1, 2, 3));
  grid.SetDrawHori(TRUE);
  grid.SetLockCol(1);
  grid.GetCellBase(1, 2)->SetTitle("kept?");
  Merge(grid, 2, 1, 3, 2);
  grid.GetColumnInfo(0)->SetPos(0, 10);

  std::unique_ptr<formparts::CBaseObject> clone(grid.Clone());
  auto* copy = dynamic_cast<CBaseGrid*>(clone.get());
  ASSERT_NE(copy, nullptr);
  ExpectShape(*copy, "copy");
  EXPECT_EQ(copy->GetTHCount(), 2);
  EXPECT_EQ(copy->GetSHCount(), 1);
  EXPECT_EQ(copy->GetCol(), 2);
  EXPECT_EQ(copy->GetRow(), 2);
  EXPECT_EQ(copy->GetSelRowCount(), 2);
  EXPECT_EQ(copy->GetHeaderHeight(), 22);
  EXPECT_EQ(copy->GetLineColor(), RGB(1, 2, 3));
  EXPECT_TRUE(copy->IsDrawHori());
  EXPECT_EQ(copy->GetLockCol(), 1);
  EXPECT_STREQ(copy->GetCellBase(1, 2)->GetTitle(), "Cell");
  EXPECT_EQ(copy->GetMergeArray()->GetSize(), 0);
  EXPECT_EQ(Widths(*copy), (std::vector<LONG>{200, 66, 66}));  // the default widths of its own
}

class GridFileTest : public screenobjecttest::ObjectTest {
 protected:
  static std::string Xml(IXMLDOMNodePtr node) { return static_cast<const char*>(_bstr_t(node->Getxml())); }
  // The load error of the element, or "" when it loads.
  static std::string LoadError(CBaseGrid& grid, IXMLDOMElementPtr control) {
    try {
      grid.LoadObject(control);
    } catch (const _com_error& error) {
      const _bstr_t text = error.Description();
      return text.length() ? static_cast<const char*>(text) : "?";
    }
    return "";
  }
};

TEST_F(GridFileTest, ANewGridWritesItsSettingsAndNoBlocksOrWidths) {
  CBaseGrid grid;
  EXPECT_EQ(grid.GetCellArray()->GetSize(), 1);
  EXPECT_FALSE(grid.HasColumnInfo());
  EXPECT_FALSE(grid.IsTabStop());
  IXMLDOMElementPtr control = Saved(grid);
  EXPECT_EQ(Children(control), (std::vector<std::string>{"Rect", "Property", "CellInfo"}));
  EXPECT_EQ(Xml(formparts::FindChildElement(control, "CellInfo")), "<CellInfo/>");
  EXPECT_EQ(Xml(formparts::FindChildElement(control, "Property")),
            "<Property THCnt=\"1\" SHCnt=\"0\" ColCnt=\"0\" LockCol=\"0\" SizeCol=\"0\" RowCnt=\"0\" "
            "MaxRowCnt=\"-1\" HHeight=\"18\" Height=\"17\" clrLine=\"12104110\" clrUpdate=\"12451839\" "
            "selMode=\"0\" selCnt=\"1\" clrSel=\"11663581\" useExcel=\"1\" fixSize=\"0\" updateType=\"1\" "
            "UpdateData=\"0\" UpdateCol=\"0\" TRID=\"0\" drawObj=\"0\" SCHEIGHT=\"17\" GREQDID=\"0\" "
            "GREQDIdx=\"-1\" GRCVDID=\"0\" GRCVDIdx=\"-1\" GridName=\"\" GridID=\"0\" UseClrAuto=\"0\" "
            "UpdateCodeMode=\"1\" UpdateTR=\"0\" EditCell=\"0\" EKey=\"\" AlwaysSCBar=\"0\" SCPos=\"0\" "
            "VirtualLine=\"1\" DrawHori=\"0\" VirtualFill=\"1\"/>");
  EXPECT_STREQ(formparts::ReadText(control, "Type", ""), "Grid");

  // No keyed update: the update column is written, and kept, as -1.
  grid.SetUpdateType(0);
  grid.SetUpdateCol(3);
  control = Saved(grid);
  EXPECT_EQ(formparts::ReadLong(formparts::FindChildElement(control, "Property"), "UpdateCol", 0), -1);
  EXPECT_EQ(grid.GetUpdateCol(), -1);
}

TEST_F(GridFileTest, AWrittenGridReadsBack) {
  CBaseGrid grid;
  grid.SetRect(CRect(10, 20, 310, 120));
  grid.SetName("quotes");
  grid.SetCtrlID(12);
  grid.SetTRID(3001);
  grid.SetRCVDID(4);
  grid.SetRCVDataIndex(2);
  grid.SetEventKey("101");
  grid.SetSHCount(1);
  grid.SetCol(2);
  grid.SetRow(2);
  grid.SetSelRowCount(2);
  grid.GetColumnInfo(0)->SetPos(10, 50);
  grid.SetRect(grid.GetRect());
  grid.GetCellBase(1, 1)->SetTitle("bid");
  grid.GetCellBase(2, 0)->SetTitle("Ask");
  grid.GetCellBase(2, 2)->SetUseUpdn(TRUE);
  Merge(grid, 0, 1, 0, 2);
  grid.SetVirtualFill(FALSE);
  grid.SetScrollPos(1);
  const std::string first = Xml(Saved(grid));

  CBaseGrid loaded;
  EXPECT_EQ(LoadError(loaded, Element(first)), "");
  ExpectShape(loaded, "loaded");
  EXPECT_EQ(Widths(loaded), (std::vector<LONG>{40, 100, 100}));
  EXPECT_STREQ(loaded.GetName(), "quotes");
  EXPECT_STREQ(loaded.GetEventKey(), "101");
  EXPECT_EQ(loaded.GetRCVDataIndex(), 2);
  EXPECT_EQ(loaded.GetSelRowCount(), 2);
  EXPECT_EQ(loaded.GetRow(), 2);
  EXPECT_STREQ(loaded.GetCellBase(2, 0)->GetTitle(), "Ask");
  EXPECT_STREQ(loaded.GetCellBase(1, 1)->GetTitle(), "bid");  // the grid's binding is not the cell's
  ASSERT_EQ(loaded.GetUseUpdnArray()->GetSize(), 1);
  EXPECT_EQ(loaded.GetUseUpdnArray()->GetAt(0), loaded.GetCellBase(2, 2));
  EXPECT_EQ(Xml(Saved(loaded)), first);
}

// The text with the first occurrence of what replaced (the last one with bLast).
std::string Replaced(std::string text, const std::string& what, const std::string& with, bool bLast = false) {
  const size_t at = bLast ? text.rfind(what) : text.find(what);
  EXPECT_NE(at, std::string::npos) << what;
  return at == std::string::npos ? text : text.replace(at, what.size(), with);
}

// The text with an attribute's value replaced in the first element that has it.
std::string WithAttribute(const std::string& text, const std::string& name, const std::string& value) {
  const size_t at = text.find(" " + name + "=\"");
  EXPECT_NE(at, std::string::npos) << name;
  const size_t from = at + name.size() + 3;
  return text.substr(0, from) + value + text.substr(text.find('"', from));
}

TEST_F(GridFileTest, WhatTheReaderIgnoresAndWhatItRefuses) {
  CBaseGrid source;
  source.SetRect(CRect(0, 0, 90, 60));
  source.SetCol(3);
  source.SetRow(1);
  const std::string saved = Xml(Saved(source));
  const std::string firstCell =
      saved.substr(saved.find("<Cell "), saved.find("/>", saved.find("<Cell ")) + 2 - saved.find("<Cell "));
  const std::string mergeItem = "<Merge><MergeItem StartRow=\"0\" StartCol=\"1\" EndRow=\"0\" EndCol=\"3\"/></Merge>";
  struct Case {
    const char* name;
    std::string xml;
    const char* error;  // a part of the load error; "" to load
    std::function<void(CBaseGrid&)> check;
  } cases[] = {
      {"THCnt -1 leaves the count", WithAttribute(saved, "THCnt", "-1"), "",
       [](CBaseGrid& g) { EXPECT_EQ(g.GetTHCount(), 1); }},
      {"selCnt 2 is only stored on a grid read from a file",
       WithAttribute(WithAttribute(saved, "selCnt", "2"), "GRCVDID", "5"), "",
       [](CBaseGrid& g) {
         EXPECT_EQ(g.GetSelRowCount(), 2);
         EXPECT_EQ(g.GetRow(), 1);
         g.SetSelRowCount(2);
         EXPECT_EQ(g.GetTHCount(), 2);
         EXPECT_EQ(g.GetRow(), 2);
       }},
      {"surplus cells and widths are ignored",
       Replaced(Replaced(Replaced(saved, "Titile=\"Cell\"", "Titile=\"last\"", true), "</CellInfo>",
                         firstCell + "</CellInfo>"),
                "</HD>", "<HDItem HDWidht=\"7\"/></HD>"),
       "",
       [](CBaseGrid& g) {
         EXPECT_STREQ(g.GetCellBase(2, 1)->GetTitle(), "last");
         EXPECT_EQ(Widths(g), (std::vector<LONG>{30, 30, 30}));
       }},
      {"missing cells stay default, a child of another name takes its place",
       Replaced(saved, saved.substr(saved.find("<CellInfo>"), saved.find("</CellInfo>") - saved.find("<CellInfo>")),
                "<CellInfo><Other/>" + Replaced(firstCell, "Titile=\"Cell\"", "Titile=\"second\"")),
       "",
       [](CBaseGrid& g) {
         EXPECT_STREQ(g.GetCellBase(0, 0)->GetTitle(), "Cell");
         EXPECT_STREQ(g.GetCellBase(1, 0)->GetTitle(), "second");
         EXPECT_STREQ(g.GetCellBase(2, 0)->GetTitle(), "Cell");
       }},
      {"other children are skipped, names compared without case",
       Replaced(saved, "</CTRL>", "<Extra/><hd><HDItem HDWidht=\"45\"/></hd></CTRL>"), "",
       [](CBaseGrid& g) {
         EXPECT_EQ(Widths(g), (std::vector<LONG>{45, 30, 30}));
       }},
      {"RowCnt 100000000", WithAttribute(saved, "RowCnt", "100000000"),
       "Property: attribute RowCnt: 100000000 is more than 10000", nullptr},
      {"ColCnt 10000 with 200 rows: too many cells",
       WithAttribute(WithAttribute(saved, "ColCnt", "10000"), "RowCnt", "200"),
       "attribute RowCnt: 201 rows of 10000 columns are more than 1000000 cells", nullptr},
      {"THCnt 20000", WithAttribute(saved, "THCnt", "20000"), "attribute THCnt", nullptr},
      {"selCnt 10001", WithAttribute(saved, "selCnt", "10001"), "attribute selCnt", nullptr},
      {"a count that is not a number", WithAttribute(saved, "SHCnt", "two"),
       "attribute SHCnt \"two\" is not a 32-bit number", nullptr},
      {"a merged block beyond the columns", Replaced(saved, "</CTRL>", mergeItem + "</CTRL>"),
       "MergeItem: rows 0 to 0, columns 1 to 3 do not lie in the grid of 2 rows and 3 columns", nullptr},
      {"a text node in CellInfo", Replaced(saved, "</CellInfo>", "x</CellInfo>"),
       "CellInfo: a text node where only elements belong", nullptr},
      {"a width that is missing", Replaced(saved, "<HDItem HDWidht=\"30\"/>", "<HDItem/>"),
       "attribute HDWidht is missing", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CBaseGrid grid;
    const std::string error = LoadError(grid, Element(c.xml));
    if (*c.error == '\0') {
      EXPECT_EQ(error, "");
      ExpectShape(grid, "loaded");
      if (c.check) c.check(grid);
    } else {
      EXPECT_NE(error.find(c.error), std::string::npos) << error;
      ExpectShape(grid, "after the error");  // what was read stays, in shape
    }
  }
}

// A grid that runs out of memory for rows once told to.
class StarvedGrid : public CBaseGrid {
 public:
  CBaseGridCell* GetNewCellInfo(LONG nCount) override { return starved ? nullptr : CBaseGrid::GetNewCellInfo(nCount); }
  bool starved = false;
};

TEST_F(GridFileTest, RowsThatCannotBeMadeLeaveTheShapeAsItWas) {
  StarvedGrid grid;
  ThreeColumns(grid);
  grid.starved = true;
  for (const auto& change :
       std::vector<std::function<void()>>{[&] { grid.SetRow(5); }, [&] { grid.SetCol(4); }, [&] { grid.SetTHCount(3); },
                                          [&] { grid.SetSHCount(1); }}) {
    bool memory = false;
    try {
      change();
    } catch (CException* e) {
      memory = e->IsKindOf(RUNTIME_CLASS(CMemoryException));
      e->Delete();
    }
    EXPECT_TRUE(memory);
    ExpectShape(grid, "starved");
    EXPECT_EQ(grid.GetTHCount(), 1);
    EXPECT_EQ(grid.GetSHCount(), 0);
    EXPECT_EQ(grid.GetCol(), 3);
    EXPECT_EQ(grid.GetRow(), 2);
    EXPECT_STREQ(grid.GetCellBase(2, 2)->GetTitle(), "d2");
  }

  // Reading: the memory error of the attribute.
  grid.starved = false;
  const std::string saved = Xml(Saved(grid));
  StarvedGrid reader;
  reader.starved = true;
  EXPECT_NE(LoadError(reader, Element(saved)).find("Property: attribute ColCnt: not enough memory"), std::string::npos);
  EXPECT_EQ(reader.GetCol(), 0);
  ExpectShape(reader, "read starved");
}

}  // namespace grid_test
