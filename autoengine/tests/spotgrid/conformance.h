#pragma once
// What every ISpotGrid implementation must do, as one suite over a subject that makes the grid
// and reads a cell's look. A host's tests include this header and instantiate the suite with
// their own subject:
//   namespace spotgrid_conformance {
//   INSTANTIATE_TEST_SUITE_P(MyGrid, SpotGridConformance, ::testing::Values(&MakeMySubject));
//   }
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "autoengine/spotgrid.h"

namespace spotgrid_conformance {

// A cell's look as the grid library keeps it.
struct CELL_LOOK {
  short align = 0;
  COLORREF text = 0;
  COLORREF back = 0;
  COLORREF hback = 0;
  short border = 0;
  bool operator==(const CELL_LOOK& o) const {
    return align == o.align && text == o.text && back == o.back && hback == o.hback && border == o.border;
  }
};

inline std::ostream& operator<<(std::ostream& out, const CELL_LOOK& c) {
  return out << "{align " << c.align << ", text " << c.text << ", back " << c.back << ", hback " << c.hback
             << ", border " << c.border << "}";
}

class Subject {
 public:
  virtual ~Subject() = default;
  // The host's grid for the request; with bGrid false, its window as when the grid control
  // failed to be made.
  virtual ISpotGrid* Make(const SPOT_GRID_REQ& req, bool bGrid) = 0;
  // The look of a cell of the grid made last.
  virtual CELL_LOOK Look(int col, int row) = 0;
};

using SubjectMaker = std::unique_ptr<Subject> (*)();

class SpotGridConformance : public ::testing::TestWithParam<SubjectMaker> {
 protected:
  void SetUp() override { subject_ = GetParam()(); }
  void TearDown() override { subject_.reset(); }

  ISpotGrid* Make(int cols, int rows, bool grid = true) {
    SPOT_GRID_REQ req;
    req.strName = "Grid1";
    req.nCols = cols;
    req.nRows = rows;
    req.nTopHeaders = 1;
    req.nDefHeight = 20;
    return subject_->Make(req, grid);
  }
  static CStringArray* List(std::vector<std::string> values, CStringArray& out) {
    for (const std::string& v : values) out.Add(v.c_str());
    return &out;
  }
  static std::vector<std::string> Read(ISpotGrid* grid, int col, int row, int count, int horizontal) {
    CStringArray out;
    grid->GetValue(col, row, &out, count, horizontal);
    std::vector<std::string> texts;
    for (INT_PTR i = 0; i < out.GetSize(); ++i) texts.emplace_back(out[i].GetString());
    return texts;
  }
  static void Delete(ISpotGrid* grid, std::vector<DWORD> rows) {
    CDWordArray list;
    for (DWORD r : rows) list.Add(r);
    grid->DeleteRows(&list);
  }
  static void FillColumn(ISpotGrid* grid, int rows) {
    CStringArray texts;
    for (int r = 0; r < rows; ++r) texts.Add(CString("r") + static_cast<char>('0' + r));
    grid->SetValue(0, 0, &texts, 0);
  }

  std::unique_ptr<Subject> subject_;
};

using Texts = std::vector<std::string>;

TEST_P(SpotGridConformance, WritesStopAtTheGridsEdgeAndCentreVertically) {
  ISpotGrid* grid = Make(4, 5);
  ASSERT_NE(grid, nullptr);
  CStringArray three;
  grid->SetValue(2, 0, List({"a", "b", "c"}, three), 1);
  EXPECT_EQ(Read(grid, 0, 0, 4, 1), (Texts{"", "", "a", "b"}));
  EXPECT_EQ(grid->GetCols(), 4);
  EXPECT_TRUE(subject_->Look(2, 0).align & 32);
  EXPECT_TRUE(subject_->Look(3, 0).align & 32);

  CStringArray two;
  grid->SetValue(1, 4, List({"x", "y"}, two), 0);  // from the last row: one cell
  EXPECT_EQ(Read(grid, 1, 3, 3, 0), (Texts{"", "x"}));
  EXPECT_EQ(grid->GetRows(), 5);
}

TEST_P(SpotGridConformance, ReadsAppendOnlyCellsInsideTheGrid) {
  ISpotGrid* grid = Make(4, 5);
  ASSERT_NE(grid, nullptr);
  CStringArray texts;
  grid->SetValue(0, 0, List({"p", "q", "r", "s"}, texts), 1);
  CStringArray out;
  out.Add("kept");
  grid->GetValue(4, 0, &out, 2, 1);   // column outside
  grid->GetValue(0, 5, &out, 2, 1);   // row outside
  grid->GetValue(-1, 0, &out, 2, 1);  // before the first column
  grid->GetValue(0, 0, &out, 0, 1);   // count 0
  ASSERT_EQ(out.GetSize(), 1);
  grid->GetValue(2, 0, &out, 5, 1);  // runs past the last column: the rest is skipped
  ASSERT_EQ(out.GetSize(), 3);
  EXPECT_STREQ(out[0], "kept");
  EXPECT_STREQ(out[1], "r");
  EXPECT_STREQ(out[2], "s");
}

TEST_P(SpotGridConformance, AlignmentIsReplacedByTheFlagsTranslation) {
  ISpotGrid* grid = Make(4, 5);
  ASSERT_NE(grid, nullptr);
  grid->SetAlign(1, 1, 0x204);
  EXPECT_EQ(subject_->Look(1, 1).align, 2 | 32);
  grid->SetAlign(1, 1, 0x201);
  EXPECT_EQ(subject_->Look(1, 1).align, 1 | 32);
  grid->SetAlign(1, 1, 0x202);
  EXPECT_EQ(subject_->Look(1, 1).align, 4 | 32);
  grid->SetAlign(1, 1, 0x200);  // vertical centring alone
  EXPECT_EQ(subject_->Look(1, 1).align, 32);
}

TEST_P(SpotGridConformance, ColoursReachTheCell) {
  ISpotGrid* grid = Make(4, 5);
  ASSERT_NE(grid, nullptr);
  grid->SetColorText(0, 2, RGB(1, 2, 3));
  grid->SetColorBack(3, 4, RGB(9, 8, 7));
  EXPECT_EQ(subject_->Look(0, 2).text, RGB(1, 2, 3));
  EXPECT_EQ(subject_->Look(3, 4).back, RGB(9, 8, 7));
  EXPECT_EQ(subject_->Look(3, 4).hback, RGB(9, 8, 7));  // a selected cell keeps it
}

TEST_P(SpotGridConformance, DeletesTheListedRowsAndSkipsOthers) {
  ISpotGrid* grid = Make(2, 7);
  ASSERT_NE(grid, nullptr);
  FillColumn(grid, 7);
  Delete(grid, {5, 2});
  EXPECT_EQ(Read(grid, 0, 0, 5, 0), (Texts{"r0", "r1", "r3", "r4", "r6"}));
  Delete(grid, {9, 0xFFFFFFFFu, 4});  // outside the grid: skipped
  EXPECT_EQ(Read(grid, 0, 0, 5, 0), (Texts{"r0", "r1", "r3", "r4"}));
  EXPECT_EQ(grid->GetRows(), 4);
}

TEST_P(SpotGridConformance, InsertsRowsOnlyInsideTheGrid) {
  ISpotGrid* grid = Make(2, 3);
  ASSERT_NE(grid, nullptr);
  FillColumn(grid, 3);
  grid->InsertRows(3, 1);   // at the count: outside
  grid->InsertRows(-1, 1);  // before the first row
  grid->InsertRows(0, 0);
  EXPECT_EQ(grid->GetRows(), 3);
  grid->InsertRows(1, 2);
  EXPECT_EQ(Read(grid, 0, 0, 5, 0), (Texts{"r0", "", "", "r1", "r2"}));
}

TEST_P(SpotGridConformance, AddedRowsAreStyledLikeTheOthers) {
  ISpotGrid* grid = Make(3, 3);
  ASSERT_NE(grid, nullptr);
  grid->AddRows(2);
  ASSERT_EQ(grid->GetRows(), 5);
  std::vector<CELL_LOOK> added;
  for (int row = 0; row < 5; ++row)
    for (int col = 0; col < 3; ++col) added.push_back(subject_->Look(col, row));
  grid->SetCols(6);
  grid->SetRows(2);
  EXPECT_EQ(grid->GetCols(), 6);
  EXPECT_EQ(grid->GetRows(), 2);
  // As a grid made with five rows.
  ISpotGrid* made = Make(3, 5);
  ASSERT_NE(made, nullptr);
  for (int row = 0; row < 5; ++row)
    for (int col = 0; col < 3; ++col) EXPECT_EQ(added[row * 3 + col], subject_->Look(col, row)) << col << "," << row;
}

TEST_P(SpotGridConformance, WithoutAGridControlNothingHappens) {
  ISpotGrid* grid = Make(4, 5, false);
  ASSERT_NE(grid, nullptr);
  CStringArray texts;
  grid->SetValue(0, 0, List({"a"}, texts), 1);
  grid->SetColWidth(0, 50);
  grid->SetColorText(0, 0, 1);
  grid->SetColorBack(0, 0, 1);
  grid->SetAlign(0, 0, 0x201);
  grid->SetCols(3);
  grid->SetRows(3);
  grid->AddRows(2);
  grid->InsertRows(0, 1);
  Delete(grid, {0});
  EXPECT_EQ(grid->GetCols(), 0);
  EXPECT_EQ(grid->GetRows(), 0);
  EXPECT_TRUE(Read(grid, 0, 0, 1, 1).empty());
}

}  // namespace spotgrid_conformance
