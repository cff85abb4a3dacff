// The window grid of user screens: its build from the form's grid description, record bands
// and merges, sorting, the cell kinds, editing, the events under the event key, the export
// range and a screenshot.
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "formparts/dataunits.h"
#include "formparts/grid.h"
#include "formrunner/grid.h"
#include "platform/afxdisp.h"
#include "platform/detail/process.h"
#include "platform/detail/text.h"
#include "platform/testing/capture.h"
#include "platform/testing/display.h"
#include "platform/testing/shown.h"
#include "screentest.h"
#include "tablekit/ugcelltype.h"

namespace grid_test {

using screentest::AllEvents;
using screentest::CFormWriter;
using screentest::ScreenTest;

// Each test describes a form, writes it to Folder() under a name and loads it by that same name,
// so everything set on the CBaseGrid template has to be in place before Write. Scripts report
// through Screen.String, and the test compares the whole string.
class GridTest : public ScreenTest {
 protected:
  // The scripts' only channel back to the test. Many scripts append with +=, so the text also
  // fixes the order in which the events came.
  static std::string Written(CWrappingScreen& facade) {
    return facade.GetScreenManager()->GetScreen().GetString().GetString();
  }
  // Gives the first control that is a CQVGrid, or null when the form produced none. The tests stop
  // on null before they use it.
  static CQVGrid* GridOf(CWrappingScreen& facade) {
    for (CIFControl* control : facade.GetScreenManager()->GetControls())
      if (auto* grid = dynamic_cast<CQVGrid*>(control)) return grid;
    return nullptr;
  }
  // Runs script code through the screen's timer event.
  static void Run(CWrappingScreen& facade) { facade.GetScreenManager()->SendMessage(WM_TIMER, 1); }

  // A grid of the given shape; every body column 80 wide, side headings 60.
  static formparts::CBaseGrid* AddGrid(CFormWriter& form, LONG th, LONG sh, LONG cols, LONG rows, CRect rect) {
    // Every grid is named "Quotes", the name the test scripts address it and its event handlers
    // by.
    auto* grid = form.AddAs<formparts::CBaseGrid>("Grid", "Quotes", rect, 5);
    grid->SetTHCount(th);
    grid->SetSHCount(sh);
    grid->SetCol(cols);
    grid->SetRow(rows);
    LONG x = rect.left;
    // Column info counts the side headings first. With one side heading, three body columns and a
    // left edge of 10 the columns lie at 10-70, 70-150, 150-230 and 230-310, so body column 0 is
    // index 1.
    for (LONG c = 0; c < sh + cols; ++c) {
      const LONG w = c < sh ? 60 : 80;
      grid->GetColumnInfo(static_cast<int>(c))->SetPos(x, x + w);
      x += w;
    }
    return grid;
  }
  // The ranges are inclusive and count from the form's top-left cell, headings included. Under two
  // heading rows and one side heading, columns 2 to 3 of row 0 become columns 1 and 2 of row -2 in
  // the window grid.
  static void AddMerge(formparts::CBaseGrid* grid, LONG c0, LONG c1, LONG r0, LONG r1) {
    auto* merge = new formparts::_MERGECELL{c0, c1, r0, r1};
    grid->SetMergeInfo(merge);
    grid->GetMergeArray()->Add(merge);
  }
  // GetJoinStartCell overwrites the position it is given with the start of the join, hence the
  // local copies. A cell outside any join fails the call and counts as not joined.
  static bool JoinedTo(CQVGrid* grid, int col, LONG row, int startCol, LONG startRow) {
    int c = col;
    LONG r = row;
    return grid->GetJoinStartCell(&c, &r) == UG_SUCCESS && c == startCol && r == startRow;
  }
};

// Covers the shift between the two numberings. The form counts cells from its top-left corner,
// while the window numbers body cells from 0 and headings below zero, so form cell (1,0) is read
// back at (0,-2) and form cell (2,2) at (1,0).
TEST_F(GridTest, AFixedRowsGridIsBuiltFromTheFormWithHeadingsSideHeadingsAndMerges) {
  CFormWriter form(CSize(420, 260));
  formparts::CBaseGrid* grid = AddGrid(form, 2, 1, 3, 4, CRect(10, 10, 390, 200));
  grid->SetDrawObject(FALSE);
  const char* const titles[] = {"", "Contract", "Price", "Change"};
  for (LONG c = 0; c < 4; ++c) grid->GetCellBase(c, 0)->SetTitle(titles[c]);
  grid->GetCellBase(1, 1)->SetTitle("code");
  grid->GetCellBase(2, 1)->SetTitle("last");
  grid->GetCellBase(2, 2)->SetAlign(2);
  grid->GetCellBase(2, 2)->SetTitle("3512");
  grid->GetCellBase(0, 2)->SetTitle("row 1");
  AddMerge(grid, 2, 3, 0, 0);  // "Price" spans two heading columns
  // SetDefRowHeight answers 1 for a refused height and 0 for an accepted one. The heights 0, 1025
  // and 1024 therefore write "110", and only 1024 is in force afterwards.
  form.SetScript(
      "function Screen::OnTimer(n) {\n"
      "  Screen.String = Quotes.GetNumberRows() + '|' + Quotes.GetNumberCols() + '|' + Quotes.GetText(1, 0) + '|' +\n"
      "      Quotes.GetText(2, 0) + '|' + Quotes.SetDefRowHeight(0) + Quotes.SetDefRowHeight(1025) +\n"
      "      Quotes.SetDefRowHeight(1024);\n"
      "}\n",
      AllEvents());
  form.Write(Folder(), "built");
  CWrappingScreen facade;
  ASSERT_EQ(Load(facade, "built"), 1);
  CQVGrid* control = GridOf(facade);
  ASSERT_NE(control, nullptr) << "a grid the form does not draw is a window";
  ASSERT_TRUE(control->IsCreated());
  EXPECT_EQ(control->GetTH_NumberRows(), 2);
  CRect client;
  control->GetClientRect(&client);
  // Two heading rows and four body rows share the client height. The integer division comes first,
  // so both heading rows have the same whole height.
  EXPECT_EQ(control->GetTH_Height(), 2 * (client.Height() / 6)) << "fitted rows: two heading rows of six";
  EXPECT_EQ(control->GetSH_NumberCols(), 1);
  EXPECT_STREQ(control->QuickGetText(0, -2), "Contract");
  EXPECT_STREQ(control->QuickGetText(1, -1), "last");
  EXPECT_STREQ(control->QuickGetText(-1, 0), "row 1") << "side headings keep their form position";
  EXPECT_TRUE(JoinedTo(control, 2, -2, 1, -2)) << "the merged heading";
  CUGCell cell;
  control->GetCell(1, 0, &cell);
  // The form's alignment 2 comes back with the bit 0x20 added, which the form did not set.
  EXPECT_EQ(cell.GetAlignment(), 0x22);
  EXPECT_EQ(control->GetGridInfo()->m_defRowHeight, 17);
  // Must come before Run, because the script's GetText(2, 0) is what shows that the hidden column
  // reads empty.
  control->GridObject()->GetCell(2, 0)->SetCol(0x80000000);  // as a saved layout hides a column
  Run(facade);
  EXPECT_EQ(Written(facade), "4|3|3512||110") << "refused heights change nothing; a hidden column reads empty";
  EXPECT_EQ(control->GetGridInfo()->m_defRowHeight, 1024);
}

// A record here is one or two grid rows. The form describes a single record, and the merges and
// the selection must repeat for each record added at run time.
TEST_F(GridTest, RecordsOfTwoRowsBandInTwosRejoinTheirMergesAndSelectTogether) {
  struct Case {
    LONG rowsPerRecord;
    LONG band;
  };
  // Bands are two lines deep in both cases, for two-row records and for one-row records alike.
  for (const Case& c : {Case{2, 2}, Case{1, 2}}) {
    CFormWriter form(CSize(420, 260));
    formparts::CBaseGrid* grid = AddGrid(form, 3, 0, 3, c.rowsPerRecord, CRect(10, 10, 390, 240));
    // The request id binds the grid to data. That is why it starts with no rows although its form
    // has rowsPerRecord of them.
    grid->SetREQDID(7);
    grid->SetSelRowCount(c.rowsPerRecord);
    grid->SetSelectMode(1);
    // Form rows 0 to 2 are headings, so rows 3 and 4 are the two body rows of the record.
    if (c.rowsPerRecord == 2) AddMerge(grid, 2, 2, 3, 4);  // the last column spans both rows of a record
    form.SetScript("function Screen::OnTimer(n) { for (var i = 0; i < 6; ++i) Quotes.AddRow(); }\n", AllEvents());
    form.Write(Folder(), "records");
    CWrappingScreen facade;
    ASSERT_EQ(Load(facade, "records"), 1);
    CQVGrid* control = GridOf(facade);
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(control->GetNumberRows(), 0) << "a bound grid starts empty";
    EXPECT_EQ(control->GetTH_Height(), 3 * grid->GetHeaderHeight());
    EXPECT_EQ(control->GetFillLineCount(), c.band) << c.rowsPerRecord;
    Run(facade);
    ASSERT_EQ(control->GetNumberRows(), 6);
    if (c.rowsPerRecord != 2) continue;
    control->FormatAllRows(TRUE);
    // With six rows there are three records. The lower rows 1, 3 and 5 must report their joins
    // starting at rows 0, 2 and 4.
    for (LONG record = 0; record < 3; ++record)
      EXPECT_TRUE(JoinedTo(control, 2, record * 2 + 1, 2, record * 2)) << "record " << record;
    EXPECT_FALSE(JoinedTo(control, 1, 1, 1, 0)) << "only the merged column";
    RECT rect{};
    POINT point{};
    // Row 3 is the second row of record 1, so the click has to select rows 2 and 3 and leave row
    // 4, the start of the next record, alone.
    control->OnLClicked(0, 3, 1, &rect, &point, 0);
    EXPECT_TRUE(control->IsSelected(1, 2)) << "the first row of the clicked record";
    EXPECT_TRUE(control->IsSelected(1, 3));
    EXPECT_FALSE(control->IsSelected(1, 4));
  }
}

// Follows the sort state through heading clicks and direct SetSort calls. The state behaves as the
// direction the next click will take: it is 1 after an ascending sort, and the click that follows
// sorts descending.
TEST_F(GridTest, NumericHeadingsSortBySignedValuesAndAMergedHeadingSortsByItsFirstColumn) {
  CFormWriter form(CSize(420, 260));
  formparts::CBaseGrid* grid = AddGrid(form, 2, 0, 2, 4, CRect(10, 10, 390, 240));
  for (LONG c = 0; c < 2; ++c) {
    grid->GetCell(c, -1)->SetSort(TRUE);
    grid->GetCell(c, -2)->SetSort(TRUE);
  }
  // Marks column 0 as numeric through its first body cell. As text "1,200" would come before "35"
  // and "900"; as a number it is the largest value.
  grid->GetCell(0, 0)->SetDSPKind(formparts::kDisplayNumber);
  // Form row 0 is heading row -2, so a click on either column there lands in the same merged cell.
  AddMerge(grid, 0, 1, 0, 0);  // the upper heading spans both columns
  form.SetScript(
      "function Screen::OnTimer(n) {\n"
      "  var v = ['1,200', '35', '-7', '900'];\n"
      "  for (var i = 0; i < 4; ++i) { Quotes.SetInitText(0, i, v[i], 0); Quotes.SetInitText(1, i, 'r' + i, 0); }\n"
      "}\n",
      AllEvents());
  form.Write(Folder(), "sorting");
  CWrappingScreen facade;
  ASSERT_EQ(Load(facade, "sorting"), 1);
  CQVGrid* control = GridOf(facade);
  ASSERT_NE(control, nullptr);
  ASSERT_TRUE(control->IsSortGrid());
  Run(facade);
  control->FormatAllRows(FALSE);
  // "35" carries the sign byte: it counts as -35.
  CUGCell cell;
  // Row 1 holds "35". Its sign is kept in the cell's extra memory and not in its text, so the cell
  // is read, given the byte if it has none yet, and written back with SetCell. The text still
  // shows "35" while the sort uses -35.
  control->GetCell(0, 1, &cell);
  auto* sign = static_cast<unsigned char*>(cell.GetExtraMemPtr());
  if (sign == nullptr) sign = static_cast<unsigned char*>(cell.AllocExtraMem(1));
  *sign = 1;
  control->SetCell(0, 1, &cell);
  auto column = [control](int col) {
    std::string out;
    for (LONG r = 0; r < control->GetNumberRows(); ++r) out += std::string(control->QuickGetText(col, r)) + ";";
    return out;
  };
  // The inner call gets the heading cell's type object and the outer one that type's id. A
  // negative id would mean the type is not registered, and the notifications below need a valid
  // one.
  const int sortType = control->GetCellType(control->GetCellType(0, -1));
  ASSERT_GE(sortType, 0);
  // Stands for a mouse press on the heading. The values compared are -35, -7, 900 and 1200.
  control->OnCellTypeNotify(sortType, 0, -1, UGCT_BUTTONDOWN, 0);
  EXPECT_EQ(column(0), "35;-7;900;1,200;") << "ascending by signed value";
  EXPECT_EQ(control->GetSortState(0), 1);
  control->OnCellTypeNotify(sortType, 0, -1, UGCT_BUTTONDOWN, 0);
  EXPECT_EQ(column(0), "1,200;900;-7;35;") << "a second click reverses";
  control->SetSort(0, FALSE);
  EXPECT_EQ(column(0), "35;-7;900;1,200;") << "state 0 sorts ascending";
  control->SetSort(0, TRUE);
  EXPECT_EQ(column(0), "1,200;900;-7;35;") << "state 1 sorts descending";
  // The press is on column 1 but inside the merged heading, so column 0 is sorted and the state of
  // column 1 stays 0. The direction is ascending again because the descending SetSort before it
  // turned the state back.
  control->OnCellTypeNotify(sortType, 1, -2, UGCT_BUTTONDOWN, 0);
  EXPECT_EQ(control->GetSortState(0), 1) << "the merged heading sorts its top-left column";
  EXPECT_EQ(control->GetSortState(1), 0);
  EXPECT_EQ(column(0), "35;-7;900;1,200;");
}

// Each column has one cell kind: check box, drop list, edit. The script first sets values itself,
// then the test plays the user's part through the grid's notifications.
TEST_F(GridTest, CheckBoxDropListAndEditCellsRaiseTheirEvents) {
  CFormWriter form(CSize(420, 260));
  formparts::CBaseGrid* grid = AddGrid(form, 1, 0, 3, 2, CRect(10, 10, 390, 200));
  grid->SetEventKey(AllEvents());
  for (LONG r = 0; r < 2; ++r) {
    grid->GetCell(0, r)->SetCellType(CQVGrid::kindCheckBox);
    grid->GetCell(1, r)->SetCellType(CQVGrid::kindDropList);
    grid->GetCell(2, r)->SetCellType(CQVGrid::kindEdit);
  }
  // GetCheck and GetCurSel answer -1 for a cell of another kind, so the timer writes "2c1-1-1;".
  // No check or combo entry appears in that text, which shows that values set by the script raise
  // no events.
  form.SetScript(
      "function Quotes::OnCheckClicked(c, r, v) { Screen.String += 'check' + c + r + v + ':' + Quotes.GetCheck(c, r) + ';'; }\n"
      "function Quotes::OnComboSelChange(c, r, i) { Screen.String += 'combo' + c + r + i + ';'; }\n"
      "function Quotes::OnEditStart(c, r) { Screen.String += 'start' + c + r + ';'; }\n"
      "function Quotes::OnEditEnd(c, r) { Screen.String += 'end' + Quotes.GetText(c, r) + ';'; }\n"
      "function Screen::OnTimer(n) {\n"
      "  Quotes.AddComboString(1, 0, 'a|b|c');\n"
      "  Quotes.SetCurSel(1, 0, 2);\n"
      "  Quotes.SetCheck(0, 1, 1);\n"
      "  Screen.String += Quotes.GetCurSel(1, 0) + Quotes.GetText(1, 0) + Quotes.GetCheck(0, 1) + Quotes.GetCheck(2, 0) +\n"
      "      Quotes.GetCurSel(0, 0) + ';';\n"
      "  Quotes.SetCurSel(1, 0, 3);\n"
      "}\n",
      AllEvents());
  form.Write(Folder(), "kinds");
  CWrappingScreen facade;
  ASSERT_EQ(Load(facade, "kinds"), 1);
  CQVGrid* control = GridOf(facade);
  ASSERT_NE(control, nullptr);
  Run(facade);
  EXPECT_EQ(Written(facade), "2c1-1-1;");
  EXPECT_EQ(control->GetCurSel(1, 0), 2) << "an index past the items changes nothing";
  // The handler sees the new value already stored: "check001:1" is column 0, row 0, value 1, and
  // then what GetCheck reads back.
  control->OnCellTypeNotify(0, 0, 0, UGCT_CHECKBOXSET, 1);
  control->OnCellTypeNotify(0, 1, 1, UGCT_DROPLISTSELECTED, 0);
  EXPECT_EQ(control->GetCurSel(1, 1), 0);
  EXPECT_STREQ(control->GridObject()->GetCell(0, 0)->GetTitle(), "1") << "the template's title follows the check";
  CWnd* edit = nullptr;
  EXPECT_TRUE(control->OnEditStart(2, 1, &edit));
  EXPECT_EQ(edit, &control->NumEdit());
  // The text is in the cell before OnEditEnd runs, since the handler reads it with GetText and
  // writes "end1,250".
  EXPECT_TRUE(control->OnEditFinish(2, 1, edit, "1,250", FALSE));
  EXPECT_EQ(Written(facade), "2c1-1-1;check001:1;combo110;start21;end1,250;");
}

// With user sizing the form's widths are taken as they are, which makes the zoomed numbers exact.
TEST_F(GridTest, AZoomedGridWithUserSizingScalesEveryFormWidth) {
  CFormWriter form(CSize(420, 260));
  formparts::CBaseGrid* grid = AddGrid(form, 1, 1, 3, 2, CRect(10, 10, 390, 200));
  grid->SetUseColSize(1);
  // Index 2 is body column 1 because the side heading takes index 0. The width is the difference
  // of the two positions, 155 - 70.
  grid->GetColumnInfo(2)->SetPos(70, 155);  // an odd width: 85
  form.Write(Folder(), "zoomed");
  CWrappingScreen facade;
  ASSERT_EQ(Load(facade, "zoomed"), 1);
  CQVGrid* control = GridOf(facade);
  ASSERT_NE(control, nullptr);
  EXPECT_EQ(control->GetColWidth(1), 85) << "no fitting with user sizing";
  // Widths of 80, 85 and 60 become 40, 42 (from 42.5) and 30. The default row height of 17 becomes
  // 8 (from 8.5).
  facade.ZoomScreen(0, 0, 0.5f, 0.5f);
  EXPECT_EQ(control->GetColWidth(0), 40);
  EXPECT_EQ(control->GetColWidth(1), 42) << "halved and truncated";
  EXPECT_EQ(control->GetSH_Width(), 30);
  EXPECT_EQ(control->GetGridInfo()->m_defRowHeight, 8) << "the form default, scaled and truncated";
}

TEST_F(GridTest, AScrollPositionOfOnePutsTheVerticalBarAtTheLeftEdge) {
  for (LONG position : {0L, 1L}) {
    CFormWriter form(CSize(420, 260));
    formparts::CBaseGrid* grid = AddGrid(form, 1, 0, 2, 1, CRect(10, 10, 390, 120));
    // A bound grid starts without rows, so the forty rows come from SetInitCount in the script.
    grid->SetREQDID(7);
    grid->SetScrollPos(position);
    form.SetScript("function Screen::OnTimer(n) { Quotes.SetInitCount(40); }\n", AllEvents());
    form.Write(Folder(), "leftbar");
    CWrappingScreen facade;
    ASSERT_EQ(Load(facade, "leftbar"), 1);
    CQVGrid* control = GridOf(facade);
    ASSERT_NE(control, nullptr);
    Run(facade);
    // Lays the parts out again now that the rows exist, before the rectangles are read.
    control->AdjustComponentSizes();
    const CUGGridInfo* info = control->GetGridInfo();
    CRect client;
    control->GetClientRect(&client);
    // The bar's width is measured and not assumed, so both layouts are checked against whatever
    // width it really has.
    const LONG bar = info->m_vScrollRect.right - info->m_vScrollRect.left;
    ASSERT_GT(bar, 0) << "forty rows need the bar";
    if (position == 1) {
      EXPECT_EQ(info->m_vScrollRect.left, 0);
      EXPECT_EQ(info->m_gridRect.left, bar) << "the grid area moves right by the bar's width";
      EXPECT_EQ(info->m_topHdgRect.left, bar);
      EXPECT_EQ(info->m_gridRect.right, client.right);
    } else {
      EXPECT_EQ(info->m_vScrollRect.right, client.right);
      EXPECT_EQ(info->m_gridRect.left, 0);
    }
  }
}

// Four cells show who takes the face colour: a plain heading, a heading with a colour of its own,
// a body cell of background kind 2 and an ordinary body cell.
TEST_F(GridTest, AFaceColourOfAFixedBackgroundBecomesTheHeadingColour) {
  CFormWriter form(CSize(420, 260));
  formparts::CBaseGrid* grid = AddGrid(form, 1, 0, 2, 2, CRect(10, 10, 390, 200));
  grid->GetCell(1, -1)->SetBkgDSPKind(1);
  grid->GetCell(1, -1)->SetFaceColor(RGB(250, 240, 200));
  grid->GetCell(0, 1)->SetBkgDSPKind(2);
  form.Write(Folder(), "face");
  CWrappingScreen facade;
  ASSERT_EQ(Load(facade, "face"), 1);
  CQVGrid* control = GridOf(facade);
  ASSERT_NE(control, nullptr);
  const COLORREF face = RGB(200, 220, 240);
  // The first call is made while the grid's background is not fixed and must leave the plain
  // heading at the default colour. The second, after SetFixBkgnd, applies it.
  control->SetFaceColor(face);
  CUGCell cell;
  control->GetCell(0, -1, &cell);
  EXPECT_EQ(cell.GetBackColor(), CUGScriptGrid::GetDefClrHeaderBkgn()) << "a background that is not fixed";
  control->GridObject()->SetFixBkgnd(TRUE);
  control->SetFaceColor(face);
  control->GetCell(0, -1, &cell);
  EXPECT_EQ(cell.GetBackColor(), face);
  control->GetCell(1, -1, &cell);
  EXPECT_EQ(cell.GetBackColor(), RGB(250, 240, 200)) << "a heading with a face colour of its own keeps it";
  control->GetCell(0, 1, &cell);
  EXPECT_EQ(cell.GetBackColor(), face) << "a body cell of background kind 2";
  EXPECT_EQ(cell.GetTextColor(), CUGScriptGrid::GetDefClrHeaderTitle());
  control->GetCell(0, 0, &cell);
  EXPECT_NE(cell.GetBackColor(), face);
}

// Also pins how the client height is shared out: the quotient goes to the rows and headings, and
// row 0 takes an extra pixel when there is a remainder. A height of 190 would give 47 for the
// heading and 48 for row 0.
TEST_F(GridTest, ScriptMembersChangeCellsAndRows) {
  CFormWriter form(CSize(420, 260));
  formparts::CBaseGrid* grid = AddGrid(form, 1, 0, 3, 3, CRect(10, 10, 390, 200));
  grid->SetEventKey(AllEvents());
  // Of the up/down codes '2' and '5' read back unchanged and '3' reads as 0. As a colour key '3'
  // gives the blue and the unknown key 'x' gives 0. SetInitCount(5) does more than resize: the
  // text "kept" and the code 5 in row 2 are gone afterwards.
  form.SetScript(
      "function Screen::OnTimer(n) {\n"
      "  Quotes.SetUPDN(1, 0, '2', 0); Quotes.SetUPDN(1, 1, '3', 0); Quotes.SetUPDN(1, 2, '5', 0);\n"
      "  Quotes.SetTextColorKey(2, 0, '3', 0); Quotes.SetTextColorKey(2, 1, 'x', 0);\n"
      "  Quotes.SetStrData(0, 0, 'hidden'); Quotes.SetInitText(0, 2, 'kept', 0);\n"
      "  Screen.String = Quotes.GetUPDN(1, 0) + ',' + Quotes.GetUPDN(1, 1) + ',' + Quotes.GetUPDN(1, 2) + '|' +\n"
      "      Quotes.GetTextColor(2, 0) + ',' + Quotes.GetTextColor(2, 1) + '|' + Quotes.GetStrData(0, 0) + '|' +\n"
      "      Quotes.GetText(0, 2) + '|' + Quotes.GetOrgCol(1) + '|' + Quotes.JoinCells(0, 0, 1, 0, 1) + '|';\n"
      "  Quotes.SetInitCount(5);\n"
      "  Screen.String += Quotes.GetNumberRows() + ',' + Quotes.GetText(0, 2) + ',' + Quotes.GetUPDN(1, 2);\n"
      "}\n",
      AllEvents());
  form.Write(Folder(), "members");
  CWrappingScreen facade;
  ASSERT_EQ(Load(facade, "members"), 1);
  CQVGrid* control = GridOf(facade);
  ASSERT_NE(control, nullptr);
  // Three data rows and one heading row share the client height.
  CRect client;
  control->GetClientRect(&client);
  const int height = client.Height() / 4;
  EXPECT_EQ(control->GetTH_Height(), height);
  EXPECT_EQ(control->GetRowHeight(0), client.Height() % 4 > 0 ? height + 1 : height);
  Run(facade);
  EXPECT_EQ(Written(facade), "2,0,5|" + std::to_string(formparts::kUpDownBlue) + ",0|hidden|kept|1|0|5,,0");
}

// The n-th character of the key switches event n. In "00001110001010" the ones stand at 5, 6, 7,
// 11 and 13, which are row, cell, click, check and range.
TEST_F(GridTest, EventsAreRaisedByTheirCausesOnlyWhereTheEventKeyHasAOne) {
  struct Case {
    const char* key;
    const char* seen;
  };
  // Events 4 to 14 by position; 1 to 3 come with replies and pushes.
  const Case cases[] = {
      {"00011111111111", "after;row;cell;click;width;scroll;combo;check;start;range;end;"},
      {"00001110001010", "row;cell;click;check;range;"},
      {"00000010000000", "click;"},
      {"", ""},
  };
  for (const Case& c : cases) {
    CFormWriter form(CSize(420, 260));
    formparts::CBaseGrid* grid = AddGrid(form, 1, 0, 2, 3, CRect(10, 10, 390, 200));
    grid->SetEventKey(c.key);
    // Width and range events can come once per column or per range value, so those handlers write
    // only for number 0 and leave a single entry. The empty answer of OnGetExcelRange keeps the
    // default range.
    form.SetScript(
        "function Quotes::OnAfterSetData(r, f, tr) { Screen.String += 'after;'; }\n"
        "function Quotes::OnRowChange(a, b) { Screen.String += 'row;'; }\n"
        "function Quotes::OnCellChange(a, b, x, y) { Screen.String += 'cell;'; }\n"
        "function Quotes::OnCellClicked(k, c, r) { Screen.String += 'click;'; }\n"
        "function Quotes::OnColWidthChange(c, w) { if (c == 0) Screen.String += 'width;'; }\n"
        "function Quotes::OnScroll(k, a, b) { Screen.String += 'scroll;'; }\n"
        "function Quotes::OnComboSelChange(c, r, i) { Screen.String += 'combo;'; }\n"
        "function Quotes::OnCheckClicked(c, r, v) { Screen.String += 'check;'; }\n"
        "function Quotes::OnEditStart(c, r) { Screen.String += 'start;'; }\n"
        "function Quotes::OnGetExcelRange(i) { if (i == 0) Screen.String += 'range;'; return ''; }\n"
        "function Quotes::OnEditEnd(c, r) { Screen.String += 'end;'; }\n",
        AllEvents());
    form.Write(Folder(), "keyed");
    CWrappingScreen facade;
    ASSERT_EQ(Load(facade, "keyed"), 1);
    CQVGrid* control = GridOf(facade);
    ASSERT_NE(control, nullptr);
    // Drops anything written during the load, so that the text holds only what the calls below
    // cause. These calls follow the order of the event numbers, and so does the expected text.
    facade.GetScreenManager()->GetScreen().SetString("");
    control->AfterSetData(0, FALSE, 1);
    control->OnRowChange(0, 1);
    control->OnCellChange(0, 1, 0, 1);
    RECT rect{};
    POINT point{};
    control->OnLClicked(1, 1, 1, &rect, &point, 0);
    control->AdjustComponentSizes();
    control->SendMessage(WM_VSCROLL, SB_ENDSCROLL, 0);
    control->OnCellTypeNotify(0, 0, 0, UGCT_DROPLISTSELECTED, 1);
    control->OnCellTypeNotify(0, 0, 0, UGCT_CHECKBOXSET, 1);
    CWnd* edit = nullptr;
    control->OnEditStart(1, 1, &edit);
    int sc = 0, ec = 0;
    LONG sr = 0, er = 0;
    control->SetMakeExcelRange(sc, ec, sr, er);
    // Uses the edit control that OnEditStart handed out, so the two calls have to stay in this
    // order.
    control->OnEditFinish(1, 1, edit, "5", FALSE);
    EXPECT_EQ(Written(facade), c.seen) << "key \"" << c.key << "\"";
  }
}

// The handler is asked by index, where 3 is the end row. An empty answer leaves the grid's own
// value.
TEST_F(GridTest, TheExportRangeTakesTheScriptsAnswersOverTheDefaults) {
  CFormWriter form(CSize(420, 260));
  AddGrid(form, 2, 1, 3, 4, CRect(10, 10, 390, 200))->SetEventKey(AllEvents());
  form.SetScript("function Quotes::OnGetExcelRange(i) { return i == 3 ? '5' : ''; }\n", AllEvents());
  form.Write(Folder(), "range");
  CWrappingScreen facade;
  ASSERT_EQ(Load(facade, "range"), 1);
  CQVGrid* control = GridOf(facade);
  ASSERT_NE(control, nullptr);
  // Starting values that no default equals, so each of the four has to be overwritten.
  int sc = 99, ec = 99;
  LONG sr = 99, er = 99;
  control->SetMakeExcelRange(sc, ec, sr, er);
  EXPECT_EQ(sc, -1) << "the side headings when they have a width";
  // The end is one past the last column: columns 0 to 2 give 3. The script's 5 is taken as it
  // stands, although the grid has only four rows.
  EXPECT_EQ(ec, 3);
  EXPECT_EQ(sr, -2);
  EXPECT_EQ(er, 5);
}

// A property or method of an automation object by name; arguments in order.
VARIANT Call(IDispatch* object, const char16_t* name, std::vector<VARIANT> args = {}) {
  VARIANT result;
  VariantInit(&result);
  // The result is an empty VARIANT from here on, so a null object or an unknown name yields
  // VT_EMPTY, which ReadWorkbook tests for as it goes from object to object.
  if (object == nullptr) return result;
  DISPID id = 0;
  LPOLESTR member = const_cast<LPOLESTR>(name);
  if (FAILED(object->GetIDsOfNames(IID_NULL, &member, 1, 0, &id))) return result;
  // IDispatch::Invoke expects the arguments last to first.
  std::vector<VARIANT> reversed(args.rbegin(), args.rend());
  DISPPARAMS params{reversed.empty() ? nullptr : reversed.data(), nullptr, static_cast<UINT>(reversed.size()), 0};
  // Both flags are passed so that one helper serves properties such as Workbooks and methods such
  // as Open.
  object->Invoke(id, IID_NULL, 0, DISPATCH_PROPERTYGET | DISPATCH_METHOD, &params, &result, nullptr, nullptr);
  // Frees the caller's arguments, including a string made by Bstr. The reversed vector holds
  // shallow copies of the same VARIANTs and must not be cleared as well.
  for (VARIANT& arg : args) VariantClear(&arg);
  return result;
}

// The string is allocated here and belongs to whoever holds the VARIANT. Passed to Call, it is
// freed there after the invoke.
VARIANT Bstr(const std::string& text) {
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_BSTR;
  v.bstrVal = SysAllocString(platform::AcpToUtf16(text).c_str());
  return v;
}

// The texts of range address on the first sheet of a workbook file, row by row, ';' after each cell.
std::string ReadWorkbook(const std::string& file, const std::string& address) {
  COleDispatchDriver app;
  // Without a spreadsheet application to automate, the answer is this text, which the test reports
  // as a mismatch.
  if (!app.CreateDispatch("Excel.Application")) return "no spreadsheet";
  VARIANT books = Call(app.m_lpDispatch, u"Workbooks");
  VARIANT book = Call(books.pdispVal, u"Open", {Bstr(file)});
  VARIANT one;
  VariantInit(&one);
  one.vt = VT_I4;
  // Worksheets are numbered from 1.
  one.lVal = 1;
  // Each step runs only if the one before gave an object. A failure along the way therefore ends
  // in an empty string and not in a call on null.
  VARIANT sheets = book.vt == VT_DISPATCH ? Call(book.pdispVal, u"Worksheets") : VARIANT{};
  VARIANT sheet = sheets.vt == VT_DISPATCH ? Call(sheets.pdispVal, u"Item", {one}) : VARIANT{};
  VARIANT range = sheet.vt == VT_DISPATCH ? Call(sheet.pdispVal, u"Range", {Bstr(address)}) : VARIANT{};
  VARIANT values = range.vt == VT_DISPATCH ? Call(range.pdispVal, u"Value") : VARIANT{};
  std::string out;
  // A range of several cells answers Value with a two-dimensional array, rows first. A single cell
  // answers with a plain value, so an address of one cell would give an empty text here.
  if (values.vt == (VT_ARRAY | VT_VARIANT)) {
    LONG r0 = 0, r1 = 0, c0 = 0, c1 = 0;
    SafeArrayGetLBound(values.parray, 1, &r0);
    SafeArrayGetUBound(values.parray, 1, &r1);
    SafeArrayGetLBound(values.parray, 2, &c0);
    SafeArrayGetUBound(values.parray, 2, &c1);
    for (LONG r = r0; r <= r1; ++r) {
      for (LONG c = c0; c <= c1; ++c) {
        LONG at[2] = {r, c};
        VARIANT e;
        VariantInit(&e);
        SafeArrayGetElement(values.parray, at, &e);
        VARIANT text;
        VariantInit(&text);
        // An empty cell adds only its ';', so a blank row of two cells reads ";;".
        if (e.vt != VT_EMPTY && SUCCEEDED(VariantChangeType(&text, &e, 0, VT_BSTR)))
          out += platform::Utf16ToAcp(std::u16string(text.bstrVal, SysStringLen(text.bstrVal)));
        out += ";";
        VariantClear(&text);
        VariantClear(&e);
      }
      out += "\n";
    }
  }
  // Releases the innermost objects first and the workbook collection last.
  for (VARIANT* v : {&values, &range, &sheet, &sheets, &book, &books}) VariantClear(v);
  return out;
}

// Runs the export from the script's range to the file on disk and reads the file back through
// automation.
TEST_F(GridTest, TheExportWritesTheScriptsRangeToAWorkbook) {
  CFormWriter form(CSize(420, 260));
  formparts::CBaseGrid* grid = AddGrid(form, 1, 0, 2, 3, CRect(10, 10, 390, 200));
  grid->SetEventKey(AllEvents());
  grid->SetUseExportExcel(TRUE);
  grid->GetCellBase(0, 0)->SetTitle("code");
  grid->GetCellBase(1, 0)->SetTitle("last");
  form.SetScript(
      "function Quotes::OnGetExcelRange(i) { return i == 3 ? '2' : ''; }\n"
      "function Screen::OnTimer(n) {\n"
      "  var c = ['rb2701', 'cu2702', 'au2706'], p = ['3,512', '71,230', '612'];\n"
      "  for (var i = 0; i < 3; ++i) { Quotes.SetInitText(0, i, c[i], 0); Quotes.SetInitText(1, i, p[i], 0); }\n"
      "}\n",
      AllEvents());
  form.Write(Folder(), "export");
  CWrappingScreen facade;
  ASSERT_EQ(Load(facade, "export"), 1);
  CQVGrid* control = GridOf(facade);
  ASSERT_NE(control, nullptr);
  EXPECT_TRUE(control->GetUseMenu()) << "the right-click menu offers the export";
  Run(facade);
  std::vector<std::string> opened;
  // Replaces the desktop's opener, so the finished file's path is recorded and no program is
  // started. The previous opener is put back after the export.
  const platform::DesktopOpener previous = platform::SetDesktopOpener([&opened](const std::string& target) {
    opened.push_back(target);
    return true;
  });
  const char* oldTmp = getenv("TMPDIR");
  // The value is copied because the pointer from getenv may no longer hold once setenv has changed
  // the variable.
  const std::string keptTmp = oldTmp != nullptr ? oldTmp : "";
  setenv("TMPDIR", Folder().c_str(), 1);
  control->SendExcelData();
  if (oldTmp != nullptr) {
    setenv("TMPDIR", keptTmp.c_str(), 1);
  } else {
    unsetenv("TMPDIR");
  }
  platform::SetDesktopOpener(previous);
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_NE(opened[0].find(".xlsx"), std::string::npos) << opened[0];
  // The address takes in one row more than the export should fill. Had row 2 been written,
  // "au2706;612;" would stand in place of ";;".
  EXPECT_EQ(ReadWorkbook(opened[0], "A1:B4"), "code;last;\nrb2701;3,512;\ncu2702;71,230;\n;;\n")
      << "the heading row and rows 0 and 1: the script ends the range at row 2";
}

// What the grid of the picture shows: its six rows sorted by the price column (ascending),
// every text inside its cell and drawn to its right, and the change the script coloured in
// its colour on the row it went to with the sort (cu2702's), no other change so. The body
// columns' widths are given back for the zoom's.
std::vector<int> ExpectCellsShownInTheirColumns(CQVGrid& grid) {
  std::vector<int> widths;
  EXPECT_EQ(grid.GetNumberRows(), 6);
  // Lower than any price shown, so the first row passes the comparison.
  double last = -1;
  for (LONG r = 0; r < 6; ++r) {
    std::string price = grid.QuickGetText(1, r);
    // atof stops at a comma: "71,230" would otherwise count as 71.
    price.erase(std::remove(price.begin(), price.end(), ','), price.end());
    const double value = std::atof(price.c_str());
    EXPECT_GE(value, last) << "row " << r << " in the price order";
    last = value;
  }
  for (int c = 0; c < 3; ++c) {
    widths.push_back(grid.GetColWidth(c));
    for (LONG r = 0; r < 6; ++r) {
      SCOPED_TRACE(std::to_string(c) + "," + std::to_string(r));
      CRect cell;
      grid.GetCellRect(c, r, &cell);
      // Cell rectangles are relative to the grid's window, while the pixels are read at screen
      // positions.
      grid.m_CUGGrid->ClientToScreen(&cell);
      // The background is sampled in each cell's own top-left corner, because bands give rows
      // different colours and right-aligned text stays clear of that corner.
      const COLORREF back = platform::test::ReadPixel(cell.left + 2, cell.top + 2);
      CRect inner = cell;
      // Leaves out the cell's border, where grid lines would count as ink.
      inner.DeflateRect(1, 1);
      const CRect ink = platform::test::InkBox(inner, back);
      if (ink.IsRectEmpty()) {
        ADD_FAILURE() << "the cell's text shows";
        // An empty box has no edges to compare, so the position checks are skipped for this cell.
        continue;
      }
      EXPECT_GT(ink.left, inner.left) << "inside the cell";
      EXPECT_LT(ink.right, inner.right);
      EXPECT_GT(ink.right, cell.right - 8) << "drawn to the right";
      int red = 0;  // the script's 0xC0 red, smoothed at the edges of a large font
      for (int y = cell.top; y < cell.bottom; ++y)
        for (int x = cell.left; x < cell.right; ++x) {
          const COLORREF px = platform::test::ReadPixel(x, y);
          // A pixel counts as red when its red part is at least 0x80 and green and blue are below
          // half of it. The script's (192,0,0) passes; a grey of (128,128,128) from smoothed black
          // text does not.
          red += GetRValue(px) >= 0x80 && GetGValue(px) < GetRValue(px) / 2 && GetBValue(px) < GetRValue(px) / 2;
        }
      // The colour was set on row 1 before the sort. In price order cu2702 stands in row 4, after
      // 612, 3,512, 7,840 and 23,015, so red there and nowhere else shows that the cell's colour
      // moved with its row.
      if (c == 2)
        EXPECT_EQ(red > 0, std::string(grid.QuickGetText(0, r)) == "cu2702") << "the script's colour";
    }
  }
  return widths;
}

TEST_F(GridTest, ScreenshotOfAGridWithHeadingsMergesSortArrowAndBands) {
  CFormWriter form(CSize(440, 240));
  formparts::CBaseGrid* grid = AddGrid(form, 2, 1, 3, 6, CRect(10, 10, 430, 230));
  const char* const top[] = {"", "Contract", "Quote", ""};
  const char* const second[] = {"#", "code", "last", "change"};
  for (LONG c = 0; c < 4; ++c) {
    grid->GetCellBase(c, 0)->SetTitle(top[c]);
    grid->GetCellBase(c, 1)->SetTitle(second[c]);
  }
  for (LONG c = 0; c < 3; ++c) grid->GetCell(c, -1)->SetSort(TRUE);
  // Makes the price column sort as numbers; as text "128,400" would come before "23,015".
  grid->GetCell(1, 0)->SetDSPKind(formparts::kDisplayNumber);
  for (LONG r = 0; r < 6; ++r) {
    grid->GetCell(-1, r)->SetTitle(std::to_string(r + 1).c_str());
    grid->GetCell(1, r)->SetAlign(2);
    grid->GetCell(2, r)->SetAlign(2);
  }
  // "Quote" spans the price and change columns, which is why the last title of the upper row is
  // left empty.
  AddMerge(grid, 2, 3, 0, 0);
  // The changes are +2, -5, +8, -11, +14 and -17. The colour is set before SetSort, since the
  // check relies on the sort carrying it along.
  form.SetScript(
      "function Screen::OnTimer(n) {\n"
      "  var c = ['rb2701', 'cu2702', 'au2706', 'ag2706', 'ni2703', 'zn2702'];\n"
      "  var p = ['3,512', '71,230', '612', '7,840', '128,400', '23,015'];\n"
      "  for (var i = 0; i < 6; ++i) {\n"
      "    Quotes.SetInitText(0, i, c[i], 0); Quotes.SetInitText(1, i, p[i], 0);\n"
      "    Quotes.SetInitText(2, i, (i % 2 ? '-' : '+') + (i * 3 + 2), 0);\n"
      "  }\n"
      "  Quotes.SetTextColor(2, 1, 0xC0, 0); Quotes.SetSort(1, 0);\n"
      "}\n",
      AllEvents());
  form.Write(Folder(), "picture");
  CWrappingScreen facade;
  ASSERT_EQ(Load(facade, "picture"), 1);
  ASSERT_NE(GridOf(facade), nullptr);
  Run(facade);
  // The checks read pixels from the display, so the window has to be visible and fully painted
  // first. It is shown without being activated.
  parent_.ShowWindow(SW_SHOWNOACTIVATE);
  const HWND screen = facade.GetScreenWnd()->GetSafeHwnd();
  ::RedrawWindow(screen, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  platform::test::PumpMessages();
  EXPECT_TRUE(platform::test::CaptureWindowToPng(screen, Screenshot("grid_headings_merges_sort")));
  CQVGrid* shown = GridOf(facade);
  const std::vector<int> plain = ExpectCellsShownInTheirColumns(*shown);
  // The same window is zoomed and checked again, so order, colour and alignment must survive the
  // zoom as well.
  facade.ZoomScreen(0, 0, 1.5f, 1.5f);
  ::RedrawWindow(screen, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  platform::test::PumpMessages();
  EXPECT_TRUE(platform::test::CaptureWindowToPng(screen, Screenshot("grid_headings_merges_sort_zoom_1_5")));
  SCOPED_TRACE("zoomed 1.5");
  const std::vector<int> zoomed = ExpectCellsShownInTheirColumns(*shown);
  ASSERT_EQ(zoomed.size(), plain.size());
  // The expected widths come from the widths measured before the zoom, since fitting may change
  // those the form gives. Two pixels are allowed for rounding.
  for (size_t c = 0; c < plain.size(); ++c) EXPECT_NEAR(zoomed[c], plain[c] * 1.5, 2) << "column " << c;
}

}  // namespace grid_test
