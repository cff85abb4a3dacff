// A grid window driven through messages and the test injector: composed cells, the
// current cell with its veto notifications, selection blocks, in-place edits, painting
// and the switch to uniform row heights.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/testing/capture.h"
#include "platform/testing/display.h"
#include "tablekit/ugctrl.h"

namespace {

void Drain() {
  MSG m;
  int guard = 0;
  while (::PeekMessage(&m, nullptr, 0, 0, PM_REMOVE) && ++guard < 10000) {
    if (m.message != WM_QUIT) {
      ::TranslateMessage(&m);
      ::DispatchMessage(&m);
    }
  }
}

void EnsureApp() {
  static bool done = [] {
    AfxWinInit(nullptr, nullptr, const_cast<char*>(""), SW_SHOW);
    return true;
  }();
  (void)done;
}

// A grid that records its notifications and can veto moves and edits.
class TestGrid : public CUGCtrl {
 public:
  std::vector<std::string> log;
  bool allowMove = true;
  bool allowEdit = true;
  LONG evenRowColour = -1;
  std::string finishedText;

  void OnSetup() override { log.push_back("setup"); }
  void OnSheetSetup(int sheet) override { log.push_back("sheet" + std::to_string(sheet)); }
  void OnInitFinished() override { log.push_back("init"); }
  int OnCanMove(int, LONG, int newCol, LONG newRow) override {
    log.push_back("canmove " + std::to_string(newCol) + "," + std::to_string(newRow));
    return allowMove ? 1 : 0;
  }
  void OnColChange(int, int newCol) override { log.push_back("col " + std::to_string(newCol)); }
  void OnRowChange(LONG, LONG newRow) override { log.push_back("row " + std::to_string(newRow)); }
  void OnCellChange(int, int, LONG, LONG) override { log.push_back("cell"); }
  void OnHitBottom(LONG numRows, LONG past, LONG) override {
    log.push_back("bottom " + std::to_string(numRows) + "," + std::to_string(past));
  }
  void OnGetCell(int, LONG row, CUGCell* cell) override {
    if (evenRowColour >= 0 && row >= 0 && row % 2 == 0) cell->SetTextColor(static_cast<COLORREF>(evenRowColour));
  }
  int OnEditStart(int col, LONG row, CWnd**) override {
    log.push_back("editstart " + std::to_string(col) + "," + std::to_string(row));
    return allowEdit ? 1 : 0;
  }
  int OnEditFinish(int, LONG, CWnd*, LPCSTR text, BOOL cancelled) override {
    finishedText = cancelled ? "<cancelled>" : (text ? text : "");
    return 1;
  }
  void Clear() { log.clear(); }
};

class GridWindow : public ::testing::Test {
 protected:
  static constexpr int kCols = 5;
  static constexpr LONG kRows = 20;
  static constexpr int kColWidth = 60;
  static constexpr int kRowHeight = 20;

  void SetUp() override {
    EnsureApp();
    platform::test::ConfigureDisplay(platform::test::DisplayLayout{});
    Drain();
    host_.CreateEx(0, AfxRegisterWndClass(0), "host", WS_POPUP | WS_VISIBLE, 100, 100, 420, 300, nullptr, nullptr);
    ASSERT_TRUE(grid_.CreateGrid(WS_CHILD | WS_VISIBLE, CRect(0, 0, 400, 280), &host_, 77));
    grid_.SetDefRowHeight(kRowHeight);
    grid_.SetDefColWidth(kColWidth);
    grid_.SetNumberCols(kCols);
    grid_.SetNumberRows(kRows);
    Drain();
    grid_.m_CUGGrid->SetFocus();
    Drain();
    grid_.Clear();
  }
  void TearDown() override {
    grid_.DestroyWindow();
    host_.DestroyWindow();
    Drain();
    CWnd::DeleteTempMap();
  }
  // Screen point in the middle of a cell.
  POINT CellCentre(int col, LONG row) {
    RECT r;
    grid_.GetCellRect(col, row, &r);
    POINT p{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    grid_.m_CUGGrid->ClientToScreen(&p);
    return p;
  }
  void Click(int col, LONG row) {
    POINT p = CellCentre(col, row);
    platform::test::InjectClick(platform::test::Button::Left, p.x, p.y);
    Drain();
  }
  void Key(UINT vk) {
    platform::test::InjectKeyPress(vk);
    Drain();
  }

  CWnd host_;
  TestGrid grid_;
};

TEST_F(GridWindow, CreationCallsSetupOnceInOrder) {
  TestGrid other;
  ASSERT_TRUE(other.CreateGrid(WS_CHILD, CRect(0, 0, 100, 100), &host_, 78));
  EXPECT_EQ(other.log, (std::vector<std::string>{"setup", "sheet0", "init"}));
  EXPECT_EQ(other.GetNumberSheets(), 1);
  EXPECT_EQ(other.GetCurrentCol(), -1);
  EXPECT_EQ(other.GetTH_Height(), 18);
  EXPECT_EQ(other.GetSH_Width(), 40);
}

TEST_F(GridWindow, SheetsKeepTheirOwnTables) {
  grid_.QuickSetText(0, 0, "first");
  ASSERT_EQ(grid_.SetNumberSheets(3), UG_SUCCESS);
  EXPECT_EQ(grid_.log, (std::vector<std::string>{"sheet1", "sheet2"}));
  EXPECT_EQ(grid_.GetSheetNumber(), 0);
  ASSERT_EQ(grid_.SetSheetNumber(2), UG_SUCCESS);
  EXPECT_EQ(grid_.GetNumberCols(), 0);
  grid_.SetNumberCols(2);
  grid_.SetNumberRows(2);
  grid_.QuickSetText(0, 0, "third");
  grid_.SetSheetNumber(1);
  ASSERT_EQ(grid_.SetNumberSheets(2), UG_SUCCESS);
  EXPECT_EQ(grid_.GetSheetNumber(), 1);
  grid_.SetSheetNumber(0);
  EXPECT_STREQ(grid_.QuickGetText(0, 0), "first");
  EXPECT_EQ(grid_.SetSheetNumber(2), UG_ERROR);
  EXPECT_EQ(grid_.SetNumberSheets(0), UG_ERROR);
}

TEST_F(GridWindow, DefaultNotificationsAllowAndDescribe) {
  CUGCtrl plain;
  CString hint;
  EXPECT_EQ(plain.OnHint(3, 12, UG_GRID, &hint), 1);
  EXPECT_EQ(hint, CString("Col:3 Row:12"));
  EXPECT_EQ(plain.OnGetContextHelpID(3, 12, UG_GRID), 0u);
  EXPECT_EQ(plain.OnCanMove(0, 0, 1, 1), 1);
  EXPECT_EQ(plain.OnCanColSwap(0, 1), 1);
  EXPECT_EQ(plain.GetBitmapDrawROPMode(), static_cast<DWORD>(SRCCOPY));
  EXPECT_EQ(plain.OnGetDefBackColor(UG_GRID), ::GetSysColor(COLOR_WINDOW));
  EXPECT_EQ(plain.GetCellType(0), plain.GetCellType(-5));
  EXPECT_STREQ(plain.GetCellType(2)->GetName(), "CheckBox");
}

TEST_F(GridWindow, DisplayedCellComposedFromColumnRowAndCell) {
  CUGCell def;
  grid_.GetColDefault(1, &def);
  def.SetBackColor(RGB(0, 0, 200));
  def.SetAlignment(UG_ALIGNRIGHT);
  grid_.SetColDefault(1, &def);
  grid_.evenRowColour = RGB(200, 0, 0);
  grid_.QuickSetText(1, 2, "3850");
  grid_.QuickSetBackColor(1, 3, RGB(0, 200, 0));

  CUGCell cell;
  grid_.GetCellIndirect(1, 2, &cell);
  EXPECT_STREQ(cell.GetText(), "3850");
  EXPECT_EQ(cell.GetBackColor(), RGB(0, 0, 200));
  EXPECT_EQ(cell.GetAlignment(), UG_ALIGNRIGHT | UG_ALIGNVCENTER);
  EXPECT_EQ(cell.GetTextColor(), RGB(200, 0, 0));

  grid_.GetCellIndirect(1, 3, &cell);
  EXPECT_EQ(cell.GetText(), nullptr);
  EXPECT_EQ(cell.GetBackColor(), RGB(0, 200, 0));
  EXPECT_EQ(cell.GetTextColor(), ::GetSysColor(COLOR_WINDOWTEXT));

  // Past the last row only the column default shows, without the row notification.
  grid_.GetCellIndirect(1, kRows + 2, &cell);
  EXPECT_EQ(cell.GetBackColor(), RGB(0, 0, 200));
  EXPECT_FALSE(cell.IsPropertySet(UGCELL_TEXTCOLOR_SET));

  // Headings and columns past the count take the heading default.
  grid_.GetCellIndirect(-1, 2, &cell);
  EXPECT_EQ(cell.GetAlignment() & UG_ALIGNCENTER, UG_ALIGNCENTER);
  EXPECT_EQ(grid_.QuickSetText(kCols, 0, "x"), UG_ERROR);
  EXPECT_EQ(grid_.QuickSetText(-1, 0, "side"), UG_SUCCESS);
  EXPECT_STREQ(grid_.QuickGetText(-1, 0), "side");
}

class RefusingSource : public CUGDataSource {
 public:
  int SetCell(int, LONG, CUGCell*) override { return 1; }
};

TEST_F(GridWindow, SetCellReportsARefusingDataSource) {
  RefusingSource source;
  const int index = grid_.AddDataSource(&source);
  ASSERT_GT(index, 0);
  ASSERT_EQ(grid_.SetColDataSource(2, index), UG_SUCCESS);
  CUGCell cell;
  cell.SetText("x");
  EXPECT_EQ(grid_.SetCell(2, 0, &cell), 2);
  EXPECT_EQ(grid_.SetCell(1, 0, &cell), UG_SUCCESS);
}

TEST_F(GridWindow, KeysAndClicksMoveTheCurrentCellWithNotifications) {
  ASSERT_EQ(grid_.GetCurrentCol(), 0);
  grid_.GotoRow(0);
  grid_.Clear();
  Key(VK_DOWN);
  EXPECT_EQ(grid_.GetCurrentRow(), 1);
  EXPECT_EQ(grid_.log, (std::vector<std::string>{"canmove 0,1", "row 1", "cell"}));
  grid_.Clear();
  Key(VK_RIGHT);
  EXPECT_EQ(grid_.GetCurrentCol(), 1);
  EXPECT_EQ(grid_.log, (std::vector<std::string>{"canmove 1,1", "col 1", "cell"}));

  Click(3, 4);
  EXPECT_EQ(grid_.GetCurrentCol(), 3);
  EXPECT_EQ(grid_.GetCurrentRow(), 4);

  grid_.allowMove = false;
  grid_.Clear();
  Key(VK_DOWN);
  Click(0, 0);
  EXPECT_EQ(grid_.GetCurrentCol(), 3);
  EXPECT_EQ(grid_.GetCurrentRow(), 4);
  for (const auto& entry : grid_.log) EXPECT_EQ(entry.rfind("canmove", 0), 0u) << entry;

  grid_.allowMove = true;
  grid_.Clear();
  EXPECT_EQ(grid_.GotoRow(4), UG_SUCCESS);
  EXPECT_TRUE(grid_.log.empty());
  Key(VK_END);  // last column
  EXPECT_EQ(grid_.GetCurrentCol(), kCols - 1);
}

TEST_F(GridWindow, HeldArrowKeyAcceleratesInBallisticMode) {
  grid_.SetNumberRows(100);
  grid_.SetBallisticKeyMode(2);
  grid_.GotoRow(0);
  std::vector<LONG> rows;
  for (int i = 0; i < 6; ++i) {
    platform::test::InjectKey(VK_DOWN, true);  // auto-repeat: no key-up between
    Drain();
    rows.push_back(grid_.GetCurrentRow());
  }
  platform::test::InjectKey(VK_DOWN, false);
  Drain();
  EXPECT_EQ(rows, (std::vector<LONG>{1, 3, 5, 14, 23, 51}));
  Key(VK_DOWN);
  EXPECT_EQ(grid_.GetCurrentRow(), 52);
}

TEST_F(GridWindow, MovingPastTheEndAsksForRowsThenStops) {
  EXPECT_EQ(grid_.GotoRow(kRows - 1), UG_SUCCESS);
  grid_.Clear();
  EXPECT_EQ(grid_.GotoRow(kRows), UG_ERROR);
  EXPECT_EQ(grid_.log, (std::vector<std::string>{"bottom 20,1"}));
  EXPECT_EQ(grid_.GotoRow(-5), UG_SUCCESS);
  EXPECT_EQ(grid_.GetCurrentRow(), 0);
  EXPECT_EQ(grid_.GotoRow(kRows + 10), UG_SUCCESS);
  EXPECT_EQ(grid_.GetCurrentRow(), kRows - 1);
  // The view followed: the current row is fully visible.
  RECT r;
  grid_.GetCellRect(0, kRows - 1, &r);
  EXPECT_LE(r.bottom, grid_.m_GI->m_gridHeight);
  EXPECT_GT(grid_.GetTopRow(), 0);
}

TEST_F(GridWindow, JoinedRegionsAreSkippedAndRowZeroStaysReachable) {
  ASSERT_EQ(grid_.JoinCells(0, 3, 0, 5), UG_SUCCESS);
  grid_.GotoRow(2);
  EXPECT_EQ(grid_.MoveCurrentRow(UG_LINEDOWN), UG_SUCCESS);
  EXPECT_EQ(grid_.GetCurrentRow(), 3);
  grid_.MoveCurrentRow(UG_LINEDOWN);
  EXPECT_EQ(grid_.GetCurrentRow(), 6);
  grid_.MoveCurrentRow(UG_LINEUP);
  EXPECT_EQ(grid_.GetCurrentRow(), 5);
  grid_.MoveCurrentRow(UG_LINEUP);
  EXPECT_EQ(grid_.GetCurrentRow(), 2);

  // A region that starts at row 1 can be left upward to row 0.
  ASSERT_EQ(grid_.JoinCells(1, 1, 1, 2), UG_SUCCESS);
  grid_.GotoCell(1, 1);
  EXPECT_EQ(grid_.GetCurrentRow(), 1);
  grid_.MoveCurrentRow(UG_LINEUP);
  EXPECT_EQ(grid_.GetCurrentRow(), 0);
  EXPECT_EQ(grid_.JoinCells(2, 1, 1, 1), UG_ERROR);
}

TEST_F(GridWindow, SelectionBlocksFromClicksAndModifiers) {
  grid_.SetMultiSelectMode(1);
  Click(1, 1);
  platform::test::InjectKey(VK_SHIFT, true);
  Click(3, 4);
  platform::test::InjectKey(VK_SHIFT, false);
  Drain();
  int c1, c2;
  LONG r1, r2;
  ASSERT_EQ(grid_.EnumFirstBlock(&c1, &r1, &c2, &r2), UG_SUCCESS);
  EXPECT_EQ(std::vector<LONG>({c1, r1, c2, r2}), std::vector<LONG>({1, 1, 3, 4}));
  EXPECT_NE(grid_.EnumNextBlock(&c1, &r1, &c2, &r2), UG_SUCCESS);
  EXPECT_TRUE(grid_.IsSelected(2, 3));
  EXPECT_FALSE(grid_.IsSelected(0, 3));

  // Ctrl+click on a selected cell deselects it; enumeration skips it.
  platform::test::InjectKey(VK_CONTROL, true);
  Click(2, 2);
  platform::test::InjectKey(VK_CONTROL, false);
  Drain();
  EXPECT_FALSE(grid_.IsSelected(2, 2));
  int col;
  LONG row;
  int count = 0;
  bool sawDeselected = false;
  for (int rc = grid_.EnumFirstSelected(&col, &row); rc == UG_SUCCESS; rc = grid_.EnumNextSelected(&col, &row)) {
    ++count;
    sawDeselected |= (col == 2 && row == 2);
  }
  EXPECT_EQ(count, 11);
  EXPECT_FALSE(sawDeselected);

  // A plain click starts over.
  Click(0, 0);
  ASSERT_EQ(grid_.EnumFirstBlock(&c1, &r1, &c2, &r2), UG_SUCCESS);
  EXPECT_EQ(std::vector<LONG>({c1, r1, c2, r2}), std::vector<LONG>({0, 0, 0, 0}));
}

TEST_F(GridWindow, InPlaceEditStartsOnTheCellAndReportsItsText) {
  grid_.QuickSetText(2, 3, "12");
  ASSERT_EQ(grid_.StartEdit(2, 3, 0), UG_SUCCESS);
  CWnd* edit = grid_.m_editCtrl;
  ASSERT_NE(edit, nullptr);
  EXPECT_TRUE(edit->IsWindowVisible());
  EXPECT_EQ(::GetFocus(), edit->m_hWnd);
  EXPECT_EQ(grid_.GetCurrentCol(), 2);
  EXPECT_EQ(grid_.GetCurrentRow(), 3);
  RECT cell, placed;
  grid_.GetCellRect(2, 3, &cell);
  edit->GetWindowRect(&placed);
  grid_.m_CUGGrid->ScreenToClient(&placed);
  EXPECT_EQ(placed.left, cell.left);
  EXPECT_EQ(placed.top, cell.top);
  EXPECT_EQ(placed.right, cell.right - 1);
  CString text;
  edit->GetWindowText(text);
  EXPECT_EQ(text, CString("12"));

  // Enter hands the text back and carries on editing the cell below.
  edit->SetWindowText("15");
  Key(VK_RETURN);
  EXPECT_EQ(grid_.finishedText, "15");
  EXPECT_TRUE(grid_.IsEditing());
  EXPECT_EQ(grid_.GetCurrentCol(), 2);
  EXPECT_EQ(grid_.GetCurrentRow(), 4);
  ASSERT_NE(grid_.m_editCtrl, nullptr);
  EXPECT_TRUE(grid_.m_editCtrl->IsWindowVisible());
  EXPECT_EQ(::GetFocus(), grid_.m_editCtrl->m_hWnd);

  // Escape ends the edit without continuing.
  Key(VK_ESCAPE);
  EXPECT_EQ(grid_.finishedText, "<cancelled>");
  EXPECT_FALSE(grid_.IsEditing());
  EXPECT_FALSE(grid_.m_editCtrl->IsWindowVisible());
  EXPECT_EQ(grid_.GetCurrentRow(), 4);
}

TEST_F(GridWindow, EnterOnTheLastRowContinuesAtTheTop) {
  ASSERT_EQ(grid_.StartEdit(1, kRows - 1, 0), UG_SUCCESS);
  Key(VK_RETURN);
  EXPECT_TRUE(grid_.IsEditing());
  EXPECT_EQ(grid_.GetCurrentCol(), 1);
  EXPECT_EQ(grid_.GetCurrentRow(), 0);
  Key(VK_ESCAPE);
  EXPECT_FALSE(grid_.IsEditing());
}

TEST_F(GridWindow, EditStartRefusedForReadOnlyCellsAndByVeto) {
  CUGCell cell;
  grid_.GetCell(1, 1, &cell);
  cell.SetReadOnly(1);
  grid_.SetCell(1, 1, &cell);
  EXPECT_EQ(grid_.StartEdit(1, 1, 0), UG_ERROR);
  EXPECT_FALSE(grid_.m_CUGEdit.IsWindowVisible());
  grid_.QuickSetCellType(2, 1, 2);  // the check-box type edits no text
  EXPECT_EQ(grid_.StartEdit(2, 1, 0), UG_ERROR);
  grid_.allowEdit = false;
  EXPECT_EQ(grid_.StartEdit(3, 1, 0), UG_ERROR);
  EXPECT_FALSE(grid_.IsEditing());
  EXPECT_FALSE(grid_.m_CUGEdit.IsWindowVisible());
}

TEST_F(GridWindow, PaintsAKnownTable) {
  const COLORREF back = RGB(250, 240, 200), text = RGB(0, 0, 255);
  for (LONG r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) grid_.QuickSetBackColor(c, r, back);
  grid_.QuickSetText(1, 1, "8888");
  grid_.QuickSetTextColor(1, 1, text);
  grid_.QuickSetBackColor(2, 2, RGB(10, 120, 10));
  CUGCell cell;
  grid_.GetCell(0, 2, &cell);
  cell.SetDrawBottomLine(1);
  grid_.SetCell(0, 2, &cell);
  grid_.GotoCell(4, 10);  // keep the current cell away
  grid_.RedrawAll();
  Drain();

  auto screenOf = [&](int col, LONG row, int dx, int dy) {
    RECT r;
    grid_.GetCellRect(col, row, &r);
    POINT p{r.left + dx, r.top + dy};
    grid_.m_CUGGrid->ClientToScreen(&p);
    return p;
  };
  POINT p = screenOf(0, 0, 2, 2);
  EXPECT_EQ(platform::test::ReadPixel(p.x, p.y), back);
  p = screenOf(2, 2, kColWidth / 2, kRowHeight / 2);
  EXPECT_EQ(platform::test::ReadPixel(p.x, p.y), RGB(10, 120, 10));
  // The bottom line of cell (0, 2) in the sheet's grid-line pen.
  p = screenOf(0, 2, kColWidth / 2, kRowHeight - 1);
  const COLORREF line = platform::test::ReadPixel(p.x, p.y);
  EXPECT_NE(line, back);
  EXPECT_EQ(line, platform::test::ReadPixel(p.x + 5, p.y));
  // Text pixels in the text colour inside (1, 1), background elsewhere in it.
  RECT r;
  grid_.GetCellRect(1, 1, &r);
  int ink = 0;
  for (int y = r.top; y < r.bottom; ++y)
    for (int x = r.left; x < r.right; ++x) {
      POINT q{x, y};
      grid_.m_CUGGrid->ClientToScreen(&q);
      const COLORREF px = platform::test::ReadPixel(q.x, q.y);
      if (px != back) ++ink;
    }
  EXPECT_GT(ink, 10);
  p = screenOf(1, 1, kColWidth - 3, 2);
  EXPECT_EQ(platform::test::ReadPixel(p.x, p.y), back);
}

TEST_F(GridWindow, RedrawCellPaintsOnlyThatCell) {
  grid_.GotoCell(0, 0);
  grid_.RedrawAll();
  Drain();
  EXPECT_GT(grid_.m_CUGGrid->m_paintedCells, 20);
  grid_.QuickSetBackColor(3, 5, RGB(255, 0, 0));
  grid_.RedrawCell(3, 5);
  // The changed cell and the current cell (previous and new) only.
  EXPECT_LE(grid_.m_CUGGrid->m_paintedCells, 2);
  RECT r;
  grid_.GetCellRect(3, 5, &r);
  POINT p{r.left + 3, r.top + 3};
  grid_.m_CUGGrid->ClientToScreen(&p);
  EXPECT_EQ(platform::test::ReadPixel(p.x, p.y), RGB(255, 0, 0));
}

TEST_F(GridWindow, WheelScrollsPixelsAndPaintsTheExposedRows) {
  for (LONG r = 0; r < kRows; ++r) grid_.QuickSetBackColor(0, r, RGB(10 * r, 100, 200 - 5 * r));
  grid_.RedrawAll();
  Drain();
  RECT area;
  grid_.m_CUGGrid->GetWindowRect(&area);
  platform::test::InjectWheel(-120, area.left + 20, area.top + 20);
  Drain();
  EXPECT_EQ(grid_.GetTopRow(), 3);
  for (LONG r = 3; r <= grid_.GetBottomRow(); ++r) {
    RECT cell;
    grid_.GetCellRect(0, r, &cell);
    if (cell.bottom > grid_.m_GI->m_gridHeight) break;
    POINT p{cell.left + 5, cell.top + 5};
    grid_.m_CUGGrid->ClientToScreen(&p);
    ASSERT_EQ(platform::test::ReadPixel(p.x, p.y), RGB(10 * r, 100, 200 - 5 * r)) << r;
  }
  platform::test::InjectWheel(120, area.left + 20, area.top + 20);
  Drain();
  EXPECT_EQ(grid_.GetTopRow(), 0);
}

// Rows inserted at the top with painting off, as a list of notices adds them, then marked
// with InvalidateRows: the top heading and corner button are not repainted, and the picture
// after the next paint is the one a repaint of every part gives.
TEST_F(GridWindow, RowsMarkedForRepaintShowAsAFullRepaintWould) {
  struct Case {
    const char* name;
    int sideWidth;
    LONG rows;  // before the inserts; 13 fit in view
    LONG topRow;
    int inserts;
  };
  const Case cases[] = {
      {"few rows, no side heading", 0, 2, 0, 3},
      {"rows past the view, no side heading", 0, 20, 0, 2},
      {"scrolled, no side heading", 0, 20, 5, 1},
      {"few rows with a side heading", 40, 2, 0, 3},
      {"scrolled with a side heading", 40, 20, 4, 2},
      {"the bar appears", 0, 12, 0, 3},
  };
  auto picture = [&] {
    Drain();
    RECT r;
    grid_.GetWindowRect(&r);
    std::vector<COLORREF> pixels;
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x) pixels.push_back(platform::test::ReadPixel(x, y));
    return pixels;
  };
  auto pending = [](CWnd* part) {
    RECT r;
    return part->GetUpdateRect(&r) != FALSE;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    grid_.SetSH_Width(c.sideWidth);
    grid_.SetNumberRows(c.rows);
    for (LONG r = 0; r < c.rows; ++r) grid_.QuickSetText(0, r, std::to_string(r).c_str());
    grid_.SetTopRow(c.topRow);
    grid_.RedrawAll();
    Drain();
    for (int i = 0; i < c.inserts; ++i) {
      grid_.m_GI->m_paintMode = 0;
      grid_.EnableUpdate(FALSE);
      ASSERT_EQ(grid_.InsertRow(0), UG_SUCCESS);
      grid_.QuickSetText(0, 0, ("new " + std::to_string(i)).c_str());
      grid_.QuickSetBackColor(1, 0, RGB(200, 30 * i, 90));
      grid_.QuickSetText(-1, 0, "s");
      grid_.m_GI->m_paintMode = 1;
      grid_.EnableUpdate(TRUE);
      grid_.InvalidateRows();
      EXPECT_FALSE(pending(grid_.m_CUGTopHdg));
      EXPECT_FALSE(pending(grid_.m_CUGCnrBtn));
      EXPECT_EQ(pending(grid_.m_CUGSideHdg), c.sideWidth > 0);
    }
    const std::vector<COLORREF> marked = picture();
    SCROLLINFO bar{sizeof bar, SIF_ALL};
    grid_.m_CUGVScroll->GetScrollInfo(&bar);
    grid_.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
    const std::vector<COLORREF> full = picture();
    EXPECT_TRUE(marked == full);
    SCROLLINFO after{sizeof after, SIF_ALL};
    grid_.m_CUGVScroll->GetScrollInfo(&after);
    EXPECT_EQ(bar.nMax, after.nMax);
    EXPECT_EQ(bar.nPage, after.nPage);
    EXPECT_EQ(bar.nPos, after.nPos);
  }
}

TEST_F(GridWindow, RowsAddedOneByOneKeepTheirHeightsAndNewOnesTakeTheDefault) {
  ASSERT_EQ(grid_.SetNumberRows(3), UG_SUCCESS);
  grid_.SetRowHeight(1, 30);
  for (LONG n = 4; n <= 1000; ++n) ASSERT_EQ(grid_.SetNumberRows(n), UG_SUCCESS);
  EXPECT_EQ(grid_.GetRowHeight(1), 30);
  EXPECT_EQ(grid_.GetRowHeight(999), kRowHeight);
  grid_.SetRowHeight(500, 40);
  // Rows cut off and added again come back at the default, not as they were.
  ASSERT_EQ(grid_.SetNumberRows(2), UG_SUCCESS);
  ASSERT_EQ(grid_.SetNumberRows(600), UG_SUCCESS);
  EXPECT_EQ(grid_.GetRowHeight(1), 30);
  EXPECT_EQ(grid_.GetRowHeight(500), kRowHeight);
}

TEST_F(GridWindow, RowHeightsTurnUniformAbove64000Rows) {
  ASSERT_EQ(grid_.SetNumberRows(64000), UG_SUCCESS);
  EXPECT_EQ(grid_.m_GI->m_uniformRowHeightFlag, 0);
  grid_.SetRowHeight(5, 30);
  EXPECT_EQ(grid_.GetRowHeight(5), 30);
  EXPECT_EQ(grid_.GetRowHeight(6), kRowHeight);
  ASSERT_EQ(grid_.SetNumberRows(64001), UG_SUCCESS);
  EXPECT_EQ(grid_.m_GI->m_uniformRowHeightFlag, 1);
  EXPECT_EQ(grid_.m_GI->m_rowHeights, nullptr);
  grid_.SetRowHeight(5, 25);
  EXPECT_EQ(grid_.GetRowHeight(5), 25);
  EXPECT_EQ(grid_.GetRowHeight(60000), 25);
  // Paging still walks the whole table.
  grid_.MoveCurrentRow(UG_BOTTOM);
  EXPECT_EQ(grid_.GetCurrentRow(), 64000);
}

TEST_F(GridWindow, ShapeOperations) {
  EXPECT_EQ(grid_.SetTH_NumberRows(0), UG_ERROR);
  EXPECT_EQ(grid_.SetTH_NumberRows(65), UG_ERROR);
  ASSERT_EQ(grid_.SetTH_NumberRows(2), UG_SUCCESS);
  EXPECT_EQ(grid_.SetTH_RowHeight(-1, 1025), 2);
  grid_.SetTH_RowHeight(-1, 18);
  grid_.SetTH_RowHeight(-2, 0);
  grid_.SetTH_Height(36);
  EXPECT_EQ(grid_.GetTH_RowHeight(-1), 36);
  EXPECT_EQ(grid_.GetTH_RowHeight(-2), 2);
  EXPECT_EQ(grid_.SetColWidth(-1, 30), UG_ERROR);
  EXPECT_EQ(grid_.GetSH_ColWidth(-1), 30);

  grid_.QuickSetText(0, 0, "c0");
  grid_.QuickSetText(3, 0, "c3");
  grid_.MoveColPosition(0, 3, 1);
  EXPECT_STREQ(grid_.QuickGetText(2, 0), "c0");
  EXPECT_STREQ(grid_.QuickGetText(3, 0), "c3");
  grid_.MoveColPosition(2, 2, 1);
  EXPECT_STREQ(grid_.QuickGetText(2, 0), "c0");

  grid_.QuickSetText(1, 0, "one");
  ASSERT_EQ(grid_.InsertCol(1), UG_SUCCESS);
  EXPECT_EQ(grid_.GetNumberCols(), kCols + 1);
  EXPECT_EQ(grid_.QuickGetText(1, 0), nullptr);
  EXPECT_STREQ(grid_.QuickGetText(2, 0), "one");
  ASSERT_EQ(grid_.DeleteCol(1), UG_SUCCESS);
  EXPECT_STREQ(grid_.QuickGetText(1, 0), "one");
}

}  // namespace
