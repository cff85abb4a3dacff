// The grid's headings, corner button, scroll bars, sheet tabs, hint window, printing,
// clipboard, text drag, find and replace, sort requests and bitmap files, driven through
// messages and the test injector.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/afxcdlg.h"
#include "platform/afxole.h"
#include "platform/testing/display.h"
#include "platform/winclipboard.h"
#include "tablekit/ugctrl.h"
#include "tablekit/ugdroptarget.h"

namespace {

using platform::test::Button;
using platform::test::InjectMouseButton;
using platform::test::InjectMouseMove;

// Handles queued messages until none are left. The counter stops it after 9999 dispatched
// messages, so a window that keeps posting to itself cannot hang a test. WM_QUIT is taken out and
// dropped.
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

// Besides MFC this starts OLE, which dragging text between grids needs. The outcome is kept, so a
// failed start fails every later caller too.
void EnsureApp() {
  static bool done = [] {
    AfxWinInit(nullptr, nullptr, const_cast<char*>(""), SW_SHOW);
    return AfxOleInit() != FALSE;
  }();
  ASSERT_TRUE(done);
}

// Records the grid's owner callbacks as short strings in log, so a test can compare both what was
// reported and in which order. The public switches let a test refuse drops or start a drag without
// another subclass.
class PartsGrid : public CUGCtrl {
 public:
  std::vector<std::string> log;
  int sortCalls = 0;
  int lastSortFlags = 0;
  int notFound = 0;
  bool acceptDrops = true;
  bool dragOnPress = false;

  RECT lastThRect{};
  void OnTH_LClicked(int col, LONG row, int updn, RECT* rect, POINT*, int) override {
    // Later calls overwrite the rectangle, so after a full click it holds what the release
    // reported rather than the press.
    if (rect) lastThRect = *rect;
    log.push_back("th " + std::to_string(col) + "," + std::to_string(row) + (updn ? " down" : " up"));
  }
  void OnSH_LClicked(int col, LONG row, int updn, RECT*, POINT*, int) override {
    log.push_back("sh " + std::to_string(col) + "," + std::to_string(row) + (updn ? " down" : " up"));
  }
  void OnColSized(int col, int* width) override {
    log.push_back("colsized " + std::to_string(col) + "=" + std::to_string(*width));
  }
  void OnRowSized(LONG row, int* height) override {
    log.push_back("rowsized " + std::to_string(row) + "=" + std::to_string(*height));
  }
  void OnTabSelected(int id) override { log.push_back("tab " + std::to_string(id)); }
  int OnVScrollHint(LONG row, CString* text) override {
    text->Format("row %ld", static_cast<long>(row));
    return 1;
  }
  // Counts the call and notes the flags, then leaves the comparison to the base class, so the rows
  // are still really sorted.
  int OnSortEvaluate(CUGCell* a, CUGCell* b, int flags) override {
    ++sortCalls;
    lastSortFlags = flags;
    return CUGCtrl::OnSortEvaluate(a, b, flags);
  }
  void OnFindNotFound(CWnd*) override { ++notFound; }
  DWORD OnDragEnter(void*) override { return acceptDrops ? DROPEFFECT_COPY : DROPEFFECT_NONE; }
  DWORD OnDragOver(void*, int, LONG) override { return acceptDrops ? DROPEFFECT_COPY : DROPEFFECT_NONE; }
  DWORD OnDragDrop(void*, int col, LONG row) override {
    log.push_back("drop " + std::to_string(col) + "," + std::to_string(row));
    return acceptDrops ? DROPEFFECT_COPY : DROPEFFECT_NONE;
  }
  // Starts the drag from within the press notification. With dragOnPress off, a press in the other
  // tests remains an ordinary click.
  void StartTivDragDrop(int, LONG) override {
    if (dragOnPress) StartDragDrop();
  }
};

// A grid of five 60-pixel columns and twenty 20-pixel rows in a popup host. The tests compute
// their mouse points from these sizes: column c starts at 60 * c in the top heading and row r at
// 20 * r in the side heading.
class GridParts : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureApp();
    platform::test::ConfigureDisplay(platform::test::DisplayLayout{});
    Drain();
    host_.CreateEx(0, AfxRegisterWndClass(0), "host", WS_POPUP | WS_VISIBLE, 100, 100, 460, 340, nullptr, nullptr);
    ASSERT_TRUE(grid_.CreateGrid(WS_CHILD | WS_VISIBLE, CRect(0, 0, 440, 320), &host_, 77));
    grid_.SetDefRowHeight(20);
    grid_.SetDefColWidth(60);
    grid_.SetNumberCols(5);
    grid_.SetNumberRows(20);
    Drain();
    // Injected keys go to the window with the focus, so the cell area gets it before a test
    // begins.
    grid_.m_CUGGrid->SetFocus();
    Drain();
    // Drops whatever creating and sizing the grid has logged, so a test sees its own entries only.
    grid_.log.clear();
  }
  void TearDown() override {
    grid_.DestroyWindow();
    host_.DestroyWindow();
    Drain();
    CWnd::DeleteTempMap();
  }
  POINT ToScreen(CWnd* wnd, int x, int y) {
    POINT p{x, y};
    wnd->ClientToScreen(&p);
    return p;
  }
  // Press at (x1, y1) of a child window, move to (x2, y2), release there.
  void Drag(CWnd* wnd, int x1, int y1, int x2, int y2) {
    // Both ends are converted before the press, because a sizing drag can move or shrink the child
    // window while it runs.
    const POINT a = ToScreen(wnd, x1, y1), b = ToScreen(wnd, x2, y2);
    InjectMouseMove(a.x, a.y);
    Drain();
    InjectMouseButton(Button::Left, true, a.x, a.y);
    Drain();
    // One move halfway gives the control a tracking step between press and release. Each step is
    // drained, so it is handled before the next input is made.
    InjectMouseMove((a.x + b.x) / 2, (a.y + b.y) / 2);
    Drain();
    InjectMouseMove(b.x, b.y);
    Drain();
    InjectMouseButton(Button::Left, false, b.x, b.y);
    Drain();
  }
  void ClickAt(CWnd* wnd, int x, int y) {
    const POINT p = ToScreen(wnd, x, y);
    InjectMouseMove(p.x, p.y);
    platform::test::InjectClick(Button::Left, p.x, p.y);
    Drain();
  }

  CWnd host_;
  PartsGrid grid_;
};

// ---- Headings -------------------------------------------------------------------------------

TEST_F(GridParts, HeadingPressMovesToTheColumnAndKeepsTheRow) {
  ASSERT_EQ(grid_.GotoCell(0, 3), UG_SUCCESS);
  grid_.log.clear();
  // x is 150, inside column 2, which spans 120 to 179. The current row is set to 3 beforehand to
  // show that a press on the heading changes the column alone.
  ClickAt(grid_.m_CUGTopHdg, 2 * 60 + 30, 9);
  EXPECT_EQ(grid_.GetCurrentCol(), 2);
  EXPECT_EQ(grid_.GetCurrentRow(), 3);
  // Heading cells have negative indexes: the top heading's row is -1 and the side heading's column
  // is -1.
  EXPECT_EQ(grid_.log, (std::vector<std::string>{"th 2,-1 down", "th 2,-1 up"}));

  grid_.log.clear();
  ClickAt(grid_.m_CUGSideHdg, 10, 4 * 20 + 10);
  EXPECT_EQ(grid_.log, (std::vector<std::string>{"sh -1,4 down", "sh -1,4 up"}));
}

TEST_F(GridParts, DraggingAColumnBorderSizesTheColumn) {
  // The right border of column 1 lies at 2 * 60 = 120. Moving it by 25 makes that column 60 + 25 =
  // 85 wide and must leave column 0 as it was.
  Drag(grid_.m_CUGTopHdg, 120, 9, 145, 9);
  EXPECT_EQ(grid_.GetColWidth(1), 85);
  EXPECT_EQ(grid_.GetColWidth(0), 60);
  EXPECT_EQ(grid_.log.back(), "colsized 1=85");

  // A hidden column is re-opened from the border left of it.
  grid_.SetColWidth(3, 0);
  grid_.AdjustComponentSizes();
  Drain();
  // With column 3 at width 0, its left and right borders both lie at 60 + 85 + 60 = 205. Dragging
  // from there by 30 must open the hidden column to 30 instead of widening column 2.
  Drag(grid_.m_CUGTopHdg, 60 + 85 + 60, 9, 60 + 85 + 60 + 30, 9);
  EXPECT_EQ(grid_.GetColWidth(3), 30);
  EXPECT_EQ(grid_.GetColWidth(2), 60);
}

TEST_F(GridParts, RowSizingFollowsThePointerWithUniformHeights) {
  grid_.SetUniformRowHeight(1);
  grid_.AdjustComponentSizes();
  Drain();
  // The bottom border of the third row (at 60 with 20-pixel rows) is dragged to 75.
  Drag(grid_.m_CUGSideHdg, 10, 60, 10, 75);
  // The dragged border is the bottom of three equal rows, so a pointer at 75 means 75 / 3 = 25 for
  // each. Row 7 is checked because a uniform height applies beyond the rows above the pointer.
  EXPECT_EQ(grid_.GetRowHeight(0), 25);
  EXPECT_EQ(grid_.GetRowHeight(7), 25);

  grid_.SetUniformRowHeight(0);
  grid_.SetRowHeight(0, 20);
  grid_.SetRowHeight(1, 20);
  grid_.AdjustComponentSizes();
  Drain();
  // With individual heights the border at 40 belongs to row 1 alone, and 12 pixels of travel give
  // 20 + 12 = 32.
  Drag(grid_.m_CUGSideHdg, 10, 40, 10, 52);
  EXPECT_EQ(grid_.GetRowHeight(1), 32);
  EXPECT_EQ(grid_.GetRowHeight(0), 20);
  EXPECT_EQ(grid_.log.back(), "rowsized 1=32");
}

TEST_F(GridParts, RefusedSizingLeavesTheColumnAlone) {
  struct NoSize : PartsGrid {
    int OnCanSizeCol(int) override { return 0; }
  };
  NoSize other;
  // The second grid covers the same place in the host, so the first one is hidden to let the
  // injected mouse reach the new one.
  grid_.ShowWindow(SW_HIDE);
  ASSERT_TRUE(other.CreateGrid(WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 200), &host_, 78));
  other.SetDefColWidth(60);
  other.SetNumberCols(3);
  other.SetNumberRows(3);
  Drain();
  Drag(other.m_CUGTopHdg, 60, 9, 90, 9);
  EXPECT_EQ(other.GetColWidth(0), 60);
  other.DestroyWindow();
}

TEST_F(GridParts, CornerButtonSizesBothHeadings) {
  const int th = grid_.GetTH_Height(), sh = grid_.GetSH_Width();
  // The height follows the pointer's position, not the distance travelled: the drag covers 13
  // pixels, from th - 1 to th + 12, and the result is th + 12.
  Drag(grid_.m_CUGCnrBtn, sh / 2, th - 1, sh / 2, th + 12);
  EXPECT_EQ(grid_.GetTH_Height(), th + 12);
  // Above the window's top the height stops at 0.
  Drag(grid_.m_CUGCnrBtn, sh / 2, th + 12 - 1, sh / 2, -30);
  EXPECT_EQ(grid_.GetTH_Height(), 0);
  // The height is put back so that the corner button has an area to grab for the sideways drag.
  grid_.SetTH_Height(th);
  Drain();
  Drag(grid_.m_CUGCnrBtn, sh - 1, th / 2, sh + 20, th / 2);
  EXPECT_EQ(grid_.GetSH_Width(), sh + 20);
}

TEST_F(GridParts, EmptyHeadingStripContinuesTheBands) {
  grid_.SetNumberCols(2);
  ASSERT_EQ(grid_.SetTH_NumberRows(2), UG_SUCCESS);
  // Heading rows count upwards from the cells: -1 is next to them and -2 lies above it. Row -2
  // therefore covers y from 0 to 17 and row -1 from 18 to 35.
  grid_.SetTH_RowHeight(-1, 18);
  grid_.SetTH_RowHeight(-2, 18);
  grid_.SetTH_Height(36);
  grid_.QuickSetBackColor(0, -2, RGB(255, 0, 0));
  grid_.QuickSetBackColor(0, -1, RGB(0, 255, 0));
  grid_.AdjustComponentSizes();
  grid_.m_CUGTopHdg->Update();
  Drain();
  CDC* dc = grid_.m_CUGTopHdg->GetDC();
  // Two columns of 60 end at 120, so x = 160 lies in the empty strip to their right. The colours
  // were set on column 0 and are expected to carry on there.
  const int x = 2 * 60 + 40;
  EXPECT_EQ(dc->GetPixel(x, 5), RGB(255, 0, 0));
  // y = 17 is the last line of the upper band. A separating line must show there instead of the
  // band's red.
  EXPECT_EQ(dc->GetPixel(x, 17), static_cast<COLORREF>(0xB8B1AE));
  EXPECT_EQ(dc->GetPixel(x, 25), RGB(0, 255, 0));
  EXPECT_EQ(dc->GetPixel(x, 34), RGB(0, 255, 0));
  grid_.m_CUGTopHdg->ReleaseDC(dc);
}

TEST_F(GridParts, JoinedHeadingCellsPaintAsOne) {
  const COLORREF red = RGB(255, 0, 0), blue = RGB(0, 0, 255), green = RGB(0, 255, 0);
  ASSERT_EQ(grid_.SetTH_NumberRows(2), UG_SUCCESS);
  grid_.SetTH_RowHeight(-1, 18);
  grid_.SetTH_RowHeight(-2, 18);
  grid_.SetTH_Height(36);
  grid_.QuickSetBackColor(0, -2, red);
  grid_.QuickSetBackColor(1, -2, blue);
  grid_.QuickSetBackColor(1, -1, green);
  ASSERT_EQ(grid_.JoinCells(0, -2, 1, -2), UG_SUCCESS);
  // Side heading: rows 2 to 4 joined, rows 3 and 4 coloured differently.
  grid_.QuickSetBackColor(-1, 2, red);
  grid_.QuickSetBackColor(-1, 3, blue);
  grid_.QuickSetBackColor(-1, 4, blue);
  ASSERT_EQ(grid_.JoinCells(-1, 2, -1, 4), UG_SUCCESS);
  grid_.AdjustComponentSizes();
  grid_.m_CUGTopHdg->Update();
  grid_.m_CUGSideHdg->Update();
  Drain();

  CDC* dc = grid_.m_CUGTopHdg->GetDC();
  // x = 59 is the last pixel of column 0, where a border would be drawn between two separate
  // cells.
  EXPECT_EQ(dc->GetPixel(59, 5), red);   // no border between the joined columns
  EXPECT_EQ(dc->GetPixel(90, 5), red);   // the second column shows the start cell
  EXPECT_EQ(dc->GetPixel(90, 25), green);  // the row below stays split
  grid_.m_CUGTopHdg->ReleaseDC(dc);

  dc = grid_.m_CUGSideHdg->GetDC();
  // The joined rows cover y from 40 to 99. The three points are the last line of row 2, where a
  // border would be, and one point each in rows 3 and 4, whose own blue must not show.
  EXPECT_EQ(dc->GetPixel(20, 59), red);
  EXPECT_EQ(dc->GetPixel(20, 70), red);
  EXPECT_EQ(dc->GetPixel(20, 95), red);
  grid_.m_CUGSideHdg->ReleaseDC(dc);

  // With joins off every heading cell paints on its own again.
  grid_.EnableJoins(FALSE);
  grid_.m_CUGTopHdg->Update();
  grid_.m_CUGSideHdg->Update();
  Drain();
  dc = grid_.m_CUGTopHdg->GetDC();
  // The cells kept their own colours while joined, so the second column turns blue again as soon
  // as joins are off.
  EXPECT_EQ(dc->GetPixel(90, 5), blue);
  grid_.m_CUGTopHdg->ReleaseDC(dc);
  dc = grid_.m_CUGSideHdg->GetDC();
  EXPECT_EQ(dc->GetPixel(20, 70), blue);
  grid_.m_CUGSideHdg->ReleaseDC(dc);
}

TEST_F(GridParts, JoinedHeadingGivesItsWholeRegion) {
  ASSERT_EQ(grid_.SetTH_NumberRows(2), UG_SUCCESS);
  grid_.SetTH_RowHeight(-1, 18);
  grid_.SetTH_RowHeight(-2, 18);
  grid_.SetTH_Height(36);
  ASSERT_EQ(grid_.JoinCells(1, -2, 2, -1), UG_SUCCESS);
  grid_.AdjustComponentSizes();
  Drain();
  CUGTopHdg* top = grid_.m_CUGTopHdg;

  // The call starts from the region's last cell, so both indexes must be moved to its first one.
  // GetJoinRange changes col and row in place and returns the far corner through the other two.
  int col = 2, endCol = -1;
  LONG row = -1, endRow = 0;
  ASSERT_EQ(top->GetJoinRange(&col, &row, &endCol, &endRow), UG_SUCCESS);
  EXPECT_EQ(col, 1);
  EXPECT_EQ(row, -2);
  EXPECT_EQ(endCol, 2);
  EXPECT_EQ(endRow, -1);

  col = 2;
  row = -1;
  RECT r{};
  ASSERT_EQ(top->GetCellRect(&col, &row, &r), 0);
  EXPECT_EQ(col, 1);
  EXPECT_EQ(row, -2);
  // Columns 1 and 2 span 60 to 180 and the two heading rows 0 to 36, so the rectangle covers the
  // whole region although a single cell was asked for.
  EXPECT_EQ(r.left, 60);
  EXPECT_EQ(r.right, 180);
  EXPECT_EQ(r.top, 0);
  EXPECT_EQ(r.bottom, 36);

  // A cell outside the region keeps its own index and rectangle.
  col = 3;
  row = -1;
  // A result of 1 means that the cell belongs to no joined region; col and row then keep the
  // values passed in.
  EXPECT_EQ(top->GetJoinRange(&col, &row, &endCol, &endRow), 1);
  EXPECT_EQ(col, 3);
  ASSERT_EQ(top->GetCellRect(&col, &row, &r), 0);
  EXPECT_EQ(r.left, 180);
  EXPECT_EQ(r.right, 240);
  EXPECT_EQ(r.top, 18);

  // The release reports the whole region.
  ClickAt(top, 150, 25);
  // The click at (150, 25) falls on cell (2, -1), the region's last one, and the callback still
  // gets the rectangle of all four cells.
  EXPECT_EQ(grid_.lastThRect.left, 60);
  EXPECT_EQ(grid_.lastThRect.right, 180);
  EXPECT_EQ(grid_.lastThRect.top, 0);
  EXPECT_EQ(grid_.lastThRect.bottom, 36);

  grid_.EnableJoins(FALSE);
  col = 2;
  row = -1;
  // The same cell that led to the region before is now on its own: it starts at 2 * 60 = 120 and
  // at the lower row's top.
  EXPECT_EQ(top->GetJoinRange(&col, &row, &endCol, &endRow), 1);
  ASSERT_EQ(top->GetCellRect(&col, &row, &r), 0);
  EXPECT_EQ(col, 2);
  EXPECT_EQ(r.left, 120);
  EXPECT_EQ(r.top, 18);
}

TEST_F(GridParts, SideHeadingFollowsTheTopRowBelowLockedRows) {
  // Gives each row its own colour, so one pixel tells which row was painted. Row 19 gives 190 and
  // 65, still inside the byte range.
  auto colour = [](LONG row) { return RGB(10 * row, 255 - 10 * row, 40); };
  for (LONG r = 0; r < 20; ++r) grid_.QuickSetBackColor(-1, r, colour(r));
  ASSERT_EQ(grid_.LockRows(1), UG_SUCCESS);
  grid_.m_CUGSideHdg->Update();
  Drain();
  // The order mixes steps down, a step back and long jumps, so both scroll directions are covered.
  const LONG wanted[] = {4, 6, 2, 15, 1};
  for (LONG w : wanted) {
    grid_.SetTopRow(w);
    // The top row is read back because the grid may stop short of the one asked for near the end
    // of the table.
    const LONG top = grid_.GetTopRow();
    CDC* dc = grid_.m_CUGSideHdg->GetDC();
    // Row 0 is locked and stays at y = 10, while the first scrolled row follows at 30 and the next
    // at 50. The pixels are read with no Update or Drain, so SetTopRow itself has to bring the
    // heading up to date.
    EXPECT_EQ(dc->GetPixel(20, 10), colour(0)) << "top " << top;
    EXPECT_EQ(dc->GetPixel(20, 30), colour(top)) << "top " << top;
    EXPECT_EQ(dc->GetPixel(20, 50), colour(top + 1)) << "top " << top;
    grid_.m_CUGSideHdg->ReleaseDC(dc);
  }
}

// ---- Scroll bars, hints and sheet tabs ---------------------------------------------------------

TEST_F(GridParts, LongTablesScrollThroughAThousandStepBar) {
  grid_.SetNumberRows(250000);
  grid_.AdjustComponentSizes();
  Drain();
  int lo = -1, hi = -1;
  grid_.m_CUGVScroll->GetScrollRange(&lo, &hi);
  EXPECT_EQ(lo, 0);
  // A scroll message carries its position in 16 bits, too few for 250000 rows. The bar therefore
  // has 1000 steps of about 250 rows each.
  EXPECT_EQ(hi, 1000);
  grid_.SendMessage(WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 500), 0);
  Drain();
  // Step 500 is half of the range, so about row 125000. The tolerance leaves room for the last top
  // row lying up to a page before the end.
  EXPECT_NEAR(grid_.GetTopRow(), 125000, 20);
  EXPECT_EQ(grid_.m_CUGVScroll->GetScrollPos(), 500);
}

TEST_F(GridParts, ShortTablesHaveAPageOfRows) {
  grid_.SetNumberRows(500);
  grid_.SetNumberCols(12);
  grid_.AdjustComponentSizes();
  Drain();
  const int page = grid_.m_GI->m_gridHeight / 20;
  SCROLLINFO si{};
  si.cbSize = sizeof si;
  si.fMask = SIF_ALL;
  grid_.m_CUGVScroll->GetScrollInfo(&si, SIF_ALL);
  EXPECT_EQ(static_cast<int>(si.nPage), page);
  EXPECT_EQ(si.nMin, 0);
  // Windows lets a bar move to nMax - nPage + 1 at most. Adding page - 1 to the last top row makes
  // the bar end exactly there: with a page of 15 and a last top row of 485, nMax is 499 and the
  // furthest position 499 - 15 + 1 = 485.
  EXPECT_EQ(si.nMax, static_cast<int>(grid_.m_GI->m_maxTopRow) + page - 1);
  grid_.SendMessage(WM_VSCROLL, MAKEWPARAM(SB_PAGEDOWN, 0), 0);
  Drain();
  EXPECT_GT(grid_.GetTopRow(), 0);
  EXPECT_EQ(grid_.m_CUGVScroll->GetScrollPos(), static_cast<int>(grid_.GetTopRow()));
  grid_.SendMessage(WM_HSCROLL, MAKEWPARAM(SB_LINERIGHT, 0), 0);
  Drain();
  // Twelve columns of 60 need 720 pixels, more than the grid's 440, so there is room to scroll
  // sideways.
  EXPECT_EQ(grid_.GetLeftCol(), 1);
}

TEST_F(GridParts, ThumbTrackingShowsTheOwnersHint) {
  grid_.SetNumberRows(300);
  grid_.UseVScrollHints(1);
  grid_.AdjustComponentSizes();
  Drain();
  CUGHint* hint = grid_.m_CUGHint;
  ASSERT_TRUE(hint->m_hWnd);
  grid_.SendMessage(WM_VSCROLL, MAKEWPARAM(SB_THUMBTRACK, 40), 0);
  Drain();
  EXPECT_TRUE(hint->IsWindowVisible());
  // The text is the one PartsGrid::OnVScrollHint formats from the tracked row.
  EXPECT_STREQ(hint->GetText(), "row 40");
  // Ends left of the vertical bar.
  CRect hr, bar;
  hint->GetWindowRect(&hr);
  grid_.m_CUGVScroll->GetWindowRect(&bar);
  EXPECT_EQ(hr.right, bar.left - 1);
  EXPECT_GE(hr.Width(), 40);
  grid_.SendMessage(WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 40), 0);
  Drain();
  // Releasing the thumb arrives as SB_THUMBPOSITION, which hides the hint and leaves the table at
  // the tracked row.
  EXPECT_FALSE(hint->IsWindowVisible());
  EXPECT_EQ(grid_.GetTopRow(), 40);
}

TEST_F(GridParts, ScrollBarsTurnOnTipsWithTheirHints) {
  struct Case {
    int vHints, hHints;
  };
  // One hint is on and the other off in each round, which shows that each bar follows its own
  // setting.
  for (const Case c : {Case{1, 0}, Case{0, 1}}) {
    grid_.UseVScrollHints(c.vHints);
    grid_.UseHScrollHints(c.hHints);
    CUGVScroll vbar;
    CUGHScroll hbar;
    // The bars are built by hand here, so they get their grid and its shared data before Create,
    // after which the tip flag is checked.
    vbar.m_ctrl = hbar.m_ctrl = &grid_;
    vbar.m_GI = hbar.m_GI = grid_.m_GI;
    ASSERT_TRUE(vbar.Create(WS_CHILD | SBS_VERT, CRect(0, 0, 16, 100), &grid_, 901));
    ASSERT_TRUE(hbar.Create(WS_CHILD, CRect(0, 0, 100, 16), &grid_, 902));
    EXPECT_EQ((vbar.m_nFlags & WF_TOOLTIPS) != 0, c.vHints != 0);
    EXPECT_EQ((hbar.m_nFlags & WF_TOOLTIPS) != 0, c.hHints != 0);
    vbar.DestroyWindow();
    hbar.DestroyWindow();
  }
}

TEST_F(GridParts, HintPlacementStaysInsideTheOwner) {
  CUGHint hint;
  ASSERT_EQ(hint.Create(&grid_), 1);
  hint.SetPlacement(34);  // ends at x, centred on y
  hint.SetText("x", 0);
  CRect client;
  grid_.GetClientRect(&client);
  // Centred on y = 0, half of the hint would stand above the owner. It is expected to move down to
  // 0 while its right end stays at x.
  hint.MoveHintWindow(client.right, 0, 40);
  CRect r;
  hint.GetWindowRect(&r);
  CPoint origin(0, 0);
  grid_.ClientToScreen(&origin);
  EXPECT_EQ(r.right - origin.x, client.right);
  EXPECT_EQ(r.top - origin.y, 0);  // pushed down to stay inside
  EXPECT_EQ(r.Width(), 40);

  const char* wide = "a hint much wider than forty pixels";
  hint.SetText(wide, 1);
  hint.SetPlacement(0);
  hint.MoveHintWindow(10, 10, 40);
  hint.GetWindowRect(&r);
  CClientDC dc(&hint);
  // The width passed in is a minimum. A longer text widens the window to the text's extent plus 4
  // pixels.
  EXPECT_EQ(r.Width(), dc.GetTextExtent(wide, static_cast<int>(std::strlen(wide))).cx + 4);
  hint.DestroyWindow();
}

TEST_F(GridParts, SheetTabsSelectDeleteAndSize) {
  grid_.SetTabWidth(300);
  grid_.AddTab("One", 10);
  grid_.AddTab("Two", 20);
  grid_.AddTab("Three", 30);
  grid_.AdjustComponentSizes();
  Drain();
  CUGTab* tabs = grid_.m_CUGTab;
  ASSERT_EQ(tabs->GetTabCount(), 3);
  const int x = tabs->TabLeft(1) + 8;
  ClickAt(tabs, x, 5);
  EXPECT_EQ(grid_.GetCurrentTab(), 1);
  // The callback passes the tab's ID, 20, whereas GetCurrentTab gives its position, 1.
  EXPECT_EQ(grid_.log.back(), "tab 20");

  // Deletes the tab that is current, so the selection has to move to one that remains.
  EXPECT_EQ(grid_.DeleteTab(20), UG_SUCCESS);
  EXPECT_EQ(grid_.GetCurrentTab(), 0);
  EXPECT_EQ(tabs->GetTabID(0), 10);
  // An unknown ID and an insert position beyond the two remaining tabs are both refused with
  // UG_ERROR.
  EXPECT_EQ(grid_.DeleteTab(99), UG_ERROR);
  EXPECT_EQ(grid_.InsertTab(5, "bad", 40), UG_ERROR);

  // The strip's right edge is dragged far left: it keeps 40 pixels.
  CRect r;
  tabs->GetClientRect(&r);
  Drag(tabs, r.right - 2, 5, -200, 5);
  EXPECT_EQ(grid_.m_GI->m_tabWidth, 40);
}

// ---- Printing -------------------------------------------------------------------------------

TEST_F(GridParts, PrintsALargeRangeOnSeveralPdfPages) {
  grid_.SetNumberCols(20);
  grid_.SetNumberRows(90);
  for (int c = 0; c < 20; ++c) grid_.QuickSetText(c, -1, "价格");
  for (LONG r = 0; r < 90; r += 9) grid_.QuickSetText(0, r, "合约");
  grid_.PrintSetOption(1, 1);
  // mkdtemp writes the final name over the X characters, so this must be a writable array and not
  // a pointer to a literal.
  char dir[] = "/tmp/tablekit_printXXXXXX";
  ASSERT_TRUE(mkdtemp(dir));
  const std::string file = std::string(dir) + "/grid.pdf";
  CDC dc;
  ASSERT_TRUE(dc.CreateDC(nullptr, "PDF", nullptr, nullptr));
  // Lays out columns 0 to 19 and rows 0 to 89 and returns the number of pages. Pages are numbered
  // from 1 in the calls that follow.
  const int pages = grid_.PrintInit(&dc, nullptr, 0, 0, 19, 89);
  // Page 2 continues the first row band to the right; the second band follows the first.
  int groups = 0;
  int c1, c2;
  LONG r1, r2;
  for (int p = 1; p <= pages; ++p) {
    ASSERT_EQ(grid_.GetUGPrint()->GetPageRange(p, &c1, &r1, &c2, &r2), 0);
    // Pages that start at row 0 make up the first band, so their count is the number of column
    // groups side by side. With three groups, pages 1 to 3 start at row 0 and page 4 returns to
    // column 0 further down.
    if (r1 == 0) ++groups;
  }
  ASSERT_GT(groups, 1);
  ASSERT_GT(pages, groups);
  ASSERT_EQ(grid_.GetUGPrint()->GetPageRange(groups + 1, &c1, &r1, &c2, &r2), 0);
  EXPECT_EQ(c1, 0);
  EXPECT_GT(r1, 0);
  // One page past the end is answered with 1 instead of 0, and PrintPage does the same below.
  EXPECT_EQ(grid_.GetUGPrint()->GetPageRange(pages + 1, &c1, &r1, &c2, &r2), 1);

  DOCINFO info{};
  info.cbSize = sizeof info;
  info.lpszDocName = "grid";
  info.lpszOutput = file.c_str();
  ASSERT_GT(dc.StartDoc(&info), 0);
  for (int p = 1; p <= pages; ++p) {
    dc.StartPage();
    EXPECT_EQ(grid_.PrintPage(&dc, p), 0);
    dc.EndPage();
  }
  dc.EndDoc();
  EXPECT_EQ(grid_.PrintPage(&dc, pages + 1), 1);
  std::ifstream in(file, std::ios::binary);
  const std::string pdf((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_GE(pdf.size(), 5u);
  EXPECT_EQ(pdf.substr(0, 5), "%PDF-");
  int found = 0;
  // "/Type /Page" is also the start of "/Type /Pages", the entry for the page tree. Comparing
  // twelve characters leaves those out, so the count is of real pages.
  for (size_t at = pdf.find("/Type /Page"); at != std::string::npos; at = pdf.find("/Type /Page", at + 1))
    if (pdf.compare(at, 12, "/Type /Pages") != 0) ++found;
  EXPECT_EQ(found, pages);
  unlink(file.c_str());
  rmdir(dir);
}

TEST_F(GridParts, AColumnWiderThanThePageIsPrintedAlone) {
  grid_.SetNumberCols(3);
  grid_.SetNumberRows(2);
  grid_.SetColWidth(1, 5000);
  CDC dc;
  ASSERT_TRUE(dc.CreateDC(nullptr, "PDF", nullptr, nullptr));
  // Column 1 is too wide to share a page, so the three columns need three pages and the middle one
  // holds column 1 alone.
  ASSERT_EQ(grid_.PrintInit(&dc, nullptr, 0, 0, 2, 1), 3);
  int c1, c2;
  LONG r1, r2;
  ASSERT_EQ(grid_.GetUGPrint()->GetPageRange(2, &c1, &r1, &c2, &r2), 0);
  EXPECT_EQ(c1, 1);
  EXPECT_EQ(c2, 1);
}

// ---- Clipboard ------------------------------------------------------------------------------

std::string ClipboardText(HWND owner) {
  // A clipboard that cannot be opened gives "<closed>", so that failure is not mistaken for empty
  // text.
  std::string out;
  if (!::OpenClipboard(owner)) return "<closed>";
  if (HANDLE h = ::GetClipboardData(CF_TEXT)) {
    // The text is copied while the block is locked, because the memory belongs to the clipboard
    // and must not be used after closing it.
    out = static_cast<const char*>(::GlobalLock(h));
    ::GlobalUnlock(h);
  }
  ::CloseClipboard();
  return out;
}

TEST_F(GridParts, CopiesABlockAsTabSeparatedCodePageTextAndPastesItBack) {
  grid_.SetMultiSelectMode(1);
  grid_.QuickSetText(1, 1, "a");
  grid_.QuickSetText(2, 1, "多头");
  grid_.QuickSetText(1, 2, "空头");
  grid_.QuickSetText(2, 2, "d");
  grid_.GotoCell(1, 1);
  grid_.SelectRange(1, 1, 2, 2);
  ASSERT_EQ(grid_.CopySelected(), UG_SUCCESS);
  // Fields are parted by tabs and rows by a single line feed, with none after the last row. At two
  // bytes per Chinese character that makes 1 + 1 + 4 + 1 + 4 + 1 + 1 = 13 bytes.
  const std::string expected = std::string("a\t") + "多头" + "\n" + "空头" + "\td";
  const std::string copied = ClipboardText(grid_.m_hWnd);
  EXPECT_EQ(copied, expected);
  // The bytes are GB18030 (two per character), not UTF-8.
  EXPECT_EQ(copied.size(), 1 + 1 + 4 + 1 + 4 + 1 + 1u);

  // Paste at (3, 5) with Windows line breaks; the read-only cell keeps its text.
  grid_.QuickSetText(4, 6, "locked");
  CUGCell cell;
  grid_.GetCell(4, 6, &cell);
  cell.SetReadOnly(1);
  grid_.SetCell(4, 6, &cell);
  CString text = "x\ty\r\nz\tw\r\n";
  grid_.GotoCell(3, 5);
  grid_.Paste(text);
  EXPECT_STREQ(grid_.QuickGetText(3, 5), "x");
  EXPECT_STREQ(grid_.QuickGetText(4, 5), "y");
  EXPECT_STREQ(grid_.QuickGetText(3, 6), "z");
  EXPECT_STREQ(grid_.QuickGetText(4, 6), "locked");
  // The line break at the end of the pasted text must not write into a further row. The text
  // pointer may be null or point to an empty string for an empty cell, so both are accepted.
  EXPECT_FALSE(grid_.QuickGetText(3, 7) && *grid_.QuickGetText(3, 7));
  // The whole pasted block ends up selected, including the read-only cell that kept its text.
  EXPECT_TRUE(grid_.IsSelected(4, 6));

  // The clipboard round trip lands the copied block.
  grid_.GotoCell(0, 10);
  // Without an argument, Paste takes the text from the clipboard. The block starts at the current
  // cell (0, 10), so its second column lands in column 1 and its second row in row 11.
  ASSERT_EQ(grid_.Paste(), UG_SUCCESS);
  EXPECT_STREQ(grid_.QuickGetText(1, 10), "多头");
  EXPECT_STREQ(grid_.QuickGetText(0, 11), "空头");
}

TEST_F(GridParts, FieldsPastTheTableAreDroppedAndCutClearsCells) {
  grid_.GotoCell(3, 18);
  CString text = "1\t2\t3\n4\t5\t6\n7\t8\t9";
  grid_.Paste(text);
  // From (3, 18) only columns 3 and 4 and rows 18 and 19 exist, so of the nine fields 1, 2, 4 and
  // 5 fit. The table must not grow to take the rest.
  EXPECT_STREQ(grid_.QuickGetText(4, 19), "5");
  EXPECT_EQ(grid_.GetNumberCols(), 5);
  EXPECT_EQ(grid_.GetNumberRows(), 20);

  grid_.SetMultiSelectMode(1);
  grid_.QuickSetText(0, 0, "keep");
  CUGCell cell;
  grid_.GetCell(0, 0, &cell);
  cell.SetReadOnly(1);
  grid_.SetCell(0, 0, &cell);
  grid_.QuickSetText(1, 0, "gone");
  grid_.GotoCell(0, 0);
  grid_.SelectRange(0, 0, 1, 0);
  ASSERT_EQ(grid_.CutSelected(), UG_SUCCESS);
  // Cutting copies both cells but clears only the one that may be written; the read-only cell
  // keeps its text.
  EXPECT_EQ(ClipboardText(grid_.m_hWnd), "keep\tgone");
  EXPECT_STREQ(grid_.QuickGetText(0, 0), "keep");
  EXPECT_FALSE(grid_.QuickGetText(1, 0) && *grid_.QuickGetText(1, 0));
}

// ---- Text drag ------------------------------------------------------------------------------

TEST_F(GridParts, DragsCellTextIntoAnotherGrid) {
  PartsGrid target;
  ASSERT_TRUE(target.CreateGrid(WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 150), &host_, 79));
  target.SetDefRowHeight(20);
  target.SetDefColWidth(60);
  target.SetNumberCols(3);
  target.SetNumberRows(5);
  target.DragDropTarget(1);
  // Above the first grid in z-order, over its right part.
  target.SetWindowPos(&CWnd::wndTop, 230, 150, 200, 150, SWP_SHOWWINDOW);
  Drain();
  grid_.QuickSetText(0, 1, "螺纹钢");
  // The press itself now starts the drag, through StartTivDragDrop.
  grid_.dragOnPress = true;
  RECT from, to;
  grid_.GetCellRect(0, 1, &from);
  target.GetCellRect(1, 2, &to);
  const POINT a = ToScreen(grid_.m_CUGGrid, from.left + 10, from.top + 10);
  const POINT b = ToScreen(target.m_CUGGrid, to.left + 10, to.top + 10);
  // All the input is queued before Drain runs. The drag has its own message loop inside the press,
  // so the moves and the release must already be waiting when it starts.
  InjectMouseButton(Button::Left, true, a.x, a.y);
  InjectMouseMove(a.x + 8, a.y + 3);
  InjectMouseMove((a.x + b.x) / 2, (a.y + b.y) / 2);
  InjectMouseMove(b.x, b.y);
  InjectMouseButton(Button::Left, false, b.x, b.y);
  Drain();
  EXPECT_EQ(target.log, (std::vector<std::string>{"drop 1,2"}));
  EXPECT_STREQ(target.QuickGetText(1, 2), "螺纹钢");
  // The source keeps its text, so the drag copies and does not move.
  EXPECT_STREQ(grid_.QuickGetText(0, 1), "螺纹钢");

  // A refusing owner keeps its cells.
  target.acceptDrops = false;
  target.log.clear();
  // The text differs from the one dropped before, so a drop that went through despite the refusal
  // would show in the target.
  grid_.QuickSetText(0, 1, "changed");
  InjectMouseButton(Button::Left, true, a.x, a.y);
  InjectMouseMove(a.x + 8, a.y + 3);
  InjectMouseMove(b.x, b.y);
  InjectMouseButton(Button::Left, false, b.x, b.y);
  Drain();
  EXPECT_STREQ(target.QuickGetText(1, 2), "螺纹钢");
  // The window is taken off as a drop target while it still exists, since OLE expects that before
  // the window is destroyed.
  target.DragDropTarget(0);
  target.DestroyWindow();
}

// ---- Find and replace ----------------------------------------------------------------------

class GridFind : public GridParts {
 protected:
  // Adds four cells in column 1 that differ in case, in length and in content, so exact, partial
  // and case-blind searches each stop at a different row.
  void SetUp() override {
    GridParts::SetUp();
    grid_.QuickSetText(1, 0, "Apple");
    grid_.QuickSetText(1, 1, "apple pie");
    grid_.QuickSetText(1, 2, "APPLE");
    grid_.QuickSetText(1, 3, "pear");
  }
  // Sends the dialog's request the way the dialog does.
  void Request(CFindReplaceDialog* dialog, const char* find, const char* replace, DWORD flags) {
    // The text goes into the dialog's own buffers, so it must be short enough for them. A dialog
    // without a replace field has no second buffer, hence the null check.
    std::strcpy(dialog->m_fr.lpstrFindWhat, find);
    if (dialog->m_fr.lpstrReplaceWith) std::strcpy(dialog->m_fr.lpstrReplaceWith, replace);
    dialog->m_fr.Flags = flags;
    // The common find dialog tells its owner through this registered message with its FINDREPLACE
    // structure, so the grid takes the same path as for a real button press.
    grid_.SendMessage(::RegisterWindowMessage(FINDMSGSTRING), 0, reinterpret_cast<LPARAM>(&dialog->m_fr));
    Drain();
  }
};

TEST_F(GridFind, FindsWithAndWithoutCase) {
  struct Case {
    const char* text;
    int flags;
    LONG row;  // -1: not found
  };
  // With no flags a cell must equal the text exactly: "apple" matches none of "Apple", "apple pie"
  // and "APPLE". Partial matching finds it in row 1, and ignoring case already finds it in row 0.
  const Case cases[] = {
      {"apple", UG_FIND_CASEINSENSITIVE, 0},
      {"apple", UG_FIND_CASEINSENSITIVE | UG_FIND_PARTIAL, 0},
      {"apple", UG_FIND_PARTIAL, 1},
      {"APPLE", 0, 2},
      {"apple", 0, -1},
      {"ple p", UG_FIND_PARTIAL, 1},
      {"PIE", UG_FIND_PARTIAL, -1},
      {"PIE", UG_FIND_PARTIAL | UG_FIND_CASEINSENSITIVE, 1},
  };
  for (const Case& c : cases) {
    CString text = c.text;
    // FindFirst takes its start from col and row and writes the match back into them, so both are
    // set anew for each case.
    int col = 1;
    LONG row = 0;
    const int result = grid_.FindFirst(&text, &col, &row, c.flags);
    if (c.row < 0) {
      EXPECT_NE(result, UG_SUCCESS) << c.text << " " << c.flags;
    } else {
      EXPECT_EQ(result, UG_SUCCESS) << c.text << " " << c.flags;
      EXPECT_EQ(row, c.row) << c.text << " " << c.flags;
    }
  }
}

TEST_F(GridFind, TheDialogFindsAndReplacesOnlyMatches) {
  ASSERT_EQ(grid_.ReplaceDialog(), 0);
  EXPECT_EQ(grid_.FindDialog(), 1);  // one at a time
  CFindReplaceDialog* dialog = grid_.m_findDialog;
  ASSERT_TRUE(dialog && dialog->m_hWnd);
  // The whole-word box asks for the entire cell text.
  char title[64] = {0};
  ::GetWindowText(::GetDlgItem(dialog->m_hWnd, chx1), title, sizeof title);
  EXPECT_STREQ(title, "Match &entire cell text");

  grid_.GotoCell(1, 3);
  Request(dialog, "APPLE", "", FR_DOWN | FR_FINDNEXT | FR_MATCHCASE | FR_WHOLEWORD);
  // The search starts on the last of the four texts and goes down, so it has to wrap around the
  // table's end to reach "APPLE" in row 2.
  EXPECT_EQ(grid_.GetCurrentRow(), 2);
  EXPECT_EQ(grid_.notFound, 0);

  // Replace on a cell that does not match leaves it alone and moves to the next match.
  grid_.GotoCell(1, 3);
  Request(dialog, "apple", "plum", FR_DOWN | FR_REPLACE | FR_WHOLEWORD);
  EXPECT_STREQ(grid_.QuickGetText(1, 3), "pear");
  // The first request finds "pear" under the cursor, so it only moves on, here round to "Apple" in
  // row 0. The same request sent again now stands on a match and replaces it.
  EXPECT_EQ(grid_.GetCurrentRow(), 0);
  Request(dialog, "apple", "plum", FR_DOWN | FR_REPLACE | FR_WHOLEWORD);
  EXPECT_STREQ(grid_.QuickGetText(1, 0), "plum");

  Request(dialog, "banana", "", FR_DOWN | FR_FINDNEXT);
  EXPECT_EQ(grid_.notFound, 1);
  // Closing the dialog makes the grid clear m_findDialog, so the local pointer must not be used
  // after this.
  dialog->SendMessage(WM_CLOSE);
  Drain();
  EXPECT_EQ(grid_.m_findDialog, nullptr);
}

TEST_F(GridFind, ReplaceAllEndsAfterOnePass) {
  ASSERT_EQ(grid_.ReplaceDialog(), 0);
  CFindReplaceDialog* dialog = grid_.m_findDialog;
  grid_.GotoCell(1, 0);
  // Ignoring case, the replacement is what the search finds: nothing is searched.
  Request(dialog, "apple", "APPLE", FR_DOWN | FR_REPLACEALL | FR_WHOLEWORD);
  EXPECT_STREQ(grid_.QuickGetText(1, 0), "Apple");
  // Case kept: every whole-cell match is replaced once.
  Request(dialog, "apple", "fig", FR_DOWN | FR_REPLACEALL | FR_WHOLEWORD);
  // FR_MATCHCASE is not set, so "Apple" and "APPLE" both become "fig". FR_WHOLEWORD asks for the
  // whole cell text, which leaves "apple pie" alone.
  EXPECT_STREQ(grid_.QuickGetText(1, 0), "fig");
  EXPECT_STREQ(grid_.QuickGetText(1, 2), "fig");
  EXPECT_STREQ(grid_.QuickGetText(1, 1), "apple pie");
  dialog->SendMessage(WM_CLOSE);
  Drain();
}

// ---- Sorting --------------------------------------------------------------------------------

TEST_F(GridParts, SortRequestsReachTheOwner) {
  const char* names[] = {"cu", "al", "zn", "ni"};
  for (LONG r = 0; r < 4; ++r) grid_.QuickSetText(2, r, names[r]);
  // The table is cut to the four filled rows, so that empty rows take no part in the sort.
  grid_.SetNumberRows(4);
  ASSERT_EQ(grid_.SortBy(2, UG_SORT_DESCENDING), UG_SUCCESS);
  EXPECT_GT(grid_.sortCalls, 0);
  EXPECT_EQ(grid_.lastSortFlags, UG_SORT_DESCENDING);
  // Descending order is zn, ni, cu, al, so the first and last rows show that the direction was
  // kept.
  EXPECT_STREQ(grid_.QuickGetText(2, 0), "zn");
  EXPECT_STREQ(grid_.QuickGetText(2, 3), "al");

  // Column numbers are turned into data columns in place; heading columns stay.
  grid_.SetColTranslation(2, 4);
  int cols[2] = {2, -1};
  grid_.SortBy(cols, 2, UG_SORT_ASCENDING);
  // SortBy writes into the caller's array: column 2 is translated to data column 4, while the
  // negative heading column is left as it is. A caller that needs its own numbers again must keep
  // a copy.
  EXPECT_EQ(cols[0], 4);
  EXPECT_EQ(cols[1], -1);
}

// ---- Bitmap files ---------------------------------------------------------------------------

void WriteFile(const std::string& path, const std::vector<unsigned char>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Builds a minimal uncompressed 24-bit bitmap in memory: 14 bytes of file header, 40 of info
// header, then the pixels. Rows are padded to four bytes, so width 3 gives a stride of 12, and 3
// by 2 pixels make 54 + 24 = 78 bytes.
std::vector<unsigned char> Bmp24(int w, int h) {
  const int stride = ((w * 24 + 31) / 32) * 4;
  const uint32_t size = 54 + stride * h;
  std::vector<unsigned char> b(size, 0);
  // Writes the value lowest byte first, the byte order of the bitmap format. Header fields that
  // are not set keep the zero from the vector.
  auto put32 = [&](size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<unsigned char>(v >> (8 * i));
  };
  b[0] = 'B';
  b[1] = 'M';
  put32(2, size);
  put32(10, 54);
  put32(14, 40);
  put32(18, static_cast<uint32_t>(w));
  put32(22, static_cast<uint32_t>(h));
  b[26] = 1;
  b[28] = 24;
  for (size_t i = 54; i < size; ++i) b[i] = 0x80;
  return b;
}

TEST_F(GridParts, BitmapFilesAreCheckedBeforeUse) {
  char dir[] = "/tmp/tablekit_bmpXXXXXX";
  ASSERT_TRUE(mkdtemp(dir));
  const std::string good = std::string(dir) + "/good.bmp";
  WriteFile(good, Bmp24(3, 2));
  const int index = grid_.AddBitmap(good.c_str());
  ASSERT_GE(index, 0);
  ASSERT_NE(grid_.GetBitmap(index), nullptr);
  BITMAP info{};
  grid_.GetBitmap(index)->GetBitmap(&info);
  EXPECT_EQ(info.bmWidth, 3);
  EXPECT_EQ(info.bmHeight, 2);

  // One way to spoil a good file: a single byte is overwritten and, where cut is not 0, the file
  // is shortened to that length.
  struct Bad {
    const char* name;
    size_t at;
    unsigned char value;
    size_t cut;  // 0: keep the size
  };
  // Offset byte 0xF0 puts the pixels at 240, past the 78-byte end. Byte 21 is the top byte of the
  // width, so 0x7F makes it enormous. The truncated case rewrites the same 'B' and keeps 60 bytes,
  // only 6 of the 24 pixel bytes.
  const Bad bad[] = {
      {"signature", 0, 'X', 0}, {"pixel offset", 10, 0xF0, 0}, {"huge width", 21, 0x7F, 0},
      {"bit count", 28, 7, 0},  {"truncated", 0, 'B', 60},     {"planes", 26, 0, 0},
  };
  for (const Bad& b : bad) {
    auto bytes = Bmp24(3, 2);
    bytes[b.at] = b.value;
    if (b.cut) bytes.resize(b.cut);
    const std::string path = std::string(dir) + "/bad.bmp";
    WriteFile(path, bytes);
    // Each spoilt file must be refused with -1, the same result as for a file that does not exist.
    EXPECT_EQ(grid_.AddBitmap(path.c_str()), -1) << b.name;
    unlink(path.c_str());
  }
  EXPECT_EQ(grid_.AddBitmap((std::string(dir) + "/missing.bmp").c_str()), -1);
  unlink(good.c_str());
  rmdir(dir);
}

// ---- Check-box and arrow cells ------------------------------------------------------------

TEST(GridCheckBox, BoxGeometry) {
  struct Case {
    RECT cell;
    LONG style;
    short align;
    bool box;
    RECT expected;
  };
  // In a 20-pixel cell the box is 12 pixels high and starts at (20 - 12) / 2 = 4. At 14 pixels it
  // shrinks to 8 and starts at 3, and at 10 there is none. Centred in 80 pixels, it starts at (80
  // - 12) / 2 = 34.
  const Case cases[] = {
      {{0, 0, 80, 20}, 0, 0, true, {3, 4, 15, 16}},
      {{0, 0, 80, 10}, 0, 0, false, {}},
      {{0, 0, 80, 14}, 0, 0, true, {3, 3, 11, 11}},
      {{0, 0, 80, 20}, UGCT_CHECKBOXBOXONLY, UG_ALIGNRIGHT, true, {62, 4, 74, 16}},
      {{0, 0, 80, 20}, UGCT_CHECKBOXBOXONLY, UG_ALIGNCENTER | UG_ALIGNTOP, true, {34, 3, 46, 15}},
  };
  for (const Case& c : cases) {
    RECT box{};
    const int result = CUGCheckBoxType::GetBoxRect(c.cell, c.style, c.align, &box);
    // A result other than 0 means the cell has no room for a box, and the rectangle is then not
    // looked at.
    EXPECT_EQ(result == 0, c.box);
    if (c.box) {
      EXPECT_EQ(box.left, c.expected.left);
      EXPECT_EQ(box.top, c.expected.top);
      EXPECT_EQ(box.right, c.expected.right);
      EXPECT_EQ(box.bottom, c.expected.bottom);
    }
  }
}

TEST_F(GridParts, CheckBoxesCycleByClickAndSpace) {
  // Keeps the new state from each check-box notification, so the sequence of states can be
  // compared and not just the last one.
  struct Notes : PartsGrid {
    std::vector<LONG_PTR> states;
    int OnCellTypeNotify(LONG, int, LONG, LONG msg, LONG_PTR param) override {
      if (msg == UGCT_CHECKBOXSET) states.push_back(param);
      return 1;
    }
  };
  Notes g;
  grid_.ShowWindow(SW_HIDE);
  ASSERT_TRUE(g.CreateGrid(WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 200), &host_, 80));
  g.SetDefRowHeight(20);
  g.SetDefColWidth(80);
  g.SetNumberCols(3);
  g.SetNumberRows(3);
  // Index 2 is the check-box type. The cell in column 0 gets the three-state style and the one in
  // column 1 stays with two.
  g.QuickSetCellType(0, 0, 2);
  g.QuickSetCellTypeEx(0, 0, UGCT_CHECKBOX3STATE);
  g.QuickSetNumber(0, 0, 0);
  g.QuickSetCellType(1, 0, 2);
  g.QuickSetNumber(1, 0, 0);
  Drain();
  RECT r;
  g.GetCellRect(0, 0, &r);
  // Eight pixels in is inside the box, which spans 3 to 15 in a 20-pixel row. The label point at
  // 60 lies well to its right.
  const POINT tri = ToScreen(g.m_CUGGrid, r.left + 8, r.top + 10);
  g.GetCellRect(1, 0, &r);
  const POINT two = ToScreen(g.m_CUGGrid, r.left + 8, r.top + 10);
  const POINT label = ToScreen(g.m_CUGGrid, r.left + 60, r.top + 10);
  for (int i = 0; i < 3; ++i) {
    platform::test::InjectClick(Button::Left, tri.x, tri.y);
    Drain();
  }
  EXPECT_EQ(g.states, (std::vector<LONG_PTR>{1, 2, 0}));
  g.states.clear();
  for (int i = 0; i < 2; ++i) {
    platform::test::InjectClick(Button::Left, two.x, two.y);
    Drain();
  }
  platform::test::InjectClick(Button::Left, label.x, label.y);  // outside the box
  Drain();
  // On and off again give 1 and 0. The click beside the box adds no third entry.
  EXPECT_EQ(g.states, (std::vector<LONG_PTR>{1, 0}));

  // Space toggles, but not on a read-only cell.
  CUGCellType* type = g.GetCellType(2);
  UINT key = VK_SPACE;
  EXPECT_EQ(type->OnCharDown(1, 0, &key), 1);
  CUGCell cell;
  g.GetCell(1, 0, &cell);
  EXPECT_EQ(static_cast<int>(cell.GetNumber()), 1);
  cell.SetReadOnly(1);
  g.SetCell(1, 0, &cell);
  // On a read-only cell the key is answered with 0 instead of 1, and the stored number stays 1.
  EXPECT_EQ(type->OnCharDown(1, 0, &key), 0);
  g.GetCell(1, 0, &cell);
  EXPECT_EQ(static_cast<int>(cell.GetNumber()), 1);
  g.DestroyWindow();
}

// ---- Masked edit --------------------------------------------------------------------------

TEST_F(GridParts, MaskedEditTypesLiteralsAndRefusesWrongCharacters) {
  struct Case {
    const char* mask;
    const char* typed;
    const char* text;
  };
  // Literals are filled in when the next fitting character arrives: in "99-99" the 3 brings the
  // dash with it. That is why "1x2" ends as "12": the x is refused and no third digit follows. The
  // backslash makes the A a literal instead of a mask character.
  const Case cases[] = {
      {"99-99", "1234", "12-34"},
      {"\\A99", "12", "A12"},
      {"99-99", "1x2", "12"},
      {"LL.0", "ab5", "ab.5"},
      {"99", "123", "12"},
      {"0--0", "123", "1-23"},  // a second literal in a row takes the typed character
  };
  for (const Case& c : cases) {
    // A new control for each case, so no text or mask is left over from the one before.
    CUGMaskedEdit edit;
    ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 100, 20), &host_, 90));
    edit.SetMask(c.mask);
    // The cast to BYTE keeps characters above 127 from turning negative when they are widened to
    // the message parameter.
    for (const char* p = c.typed; *p; ++p) edit.SendMessage(WM_CHAR, static_cast<BYTE>(*p), 1);
    CString text;
    // The qualified call reads the window's text through CWnd itself, literals included.
    edit.CWnd::GetWindowText(text);
    EXPECT_STREQ(text, c.text) << c.mask << " " << c.typed;
    edit.DestroyWindow();
  }
}

// ---- Drop list ------------------------------------------------------------------------------

TEST_F(GridParts, DropListOffersTheLabelLinesAndStoresTheChoice) {
  // The parameter's meaning depends on the message: a pointer to the string list at the start, the
  // chosen index, or a pointer to the chosen text. Each cast is valid for its own message alone.
  struct Owner : PartsGrid {
    std::vector<std::string> notes;
    int OnCellTypeNotify(LONG, int, LONG, LONG msg, LONG_PTR param) override {
      if (msg == UGCT_DROPLISTSTART) notes.push_back("start " + std::to_string(reinterpret_cast<CStringList*>(param)->GetCount()));
      if (msg == UGCT_DROPLISTSELECTED) notes.push_back("index " + std::to_string(param));
      if (msg == UGCT_DROPLISTSELECT) notes.push_back(std::string("text ") + static_cast<LPCSTR>(*reinterpret_cast<CString*>(param)));
      return 1;
    }
  };
  Owner g;
  grid_.ShowWindow(SW_HIDE);
  ASSERT_TRUE(g.CreateGrid(WS_CHILD | WS_VISIBLE, CRect(0, 0, 400, 300), &host_, 81));
  g.SetDefRowHeight(20);
  g.SetDefColWidth(100);
  g.SetNumberCols(3);
  g.SetNumberRows(8);
  g.QuickSetCellType(1, 1, 1);
  g.QuickSetLabelText(1, 1, "cu\nal\nzn");  // the last piece has no line feed
  g.QuickSetText(1, 1, "cu");
  Drain();
  RECT r;
  g.GetCellRect(1, 1, &r);
  const POINT button = ToScreen(g.m_CUGGrid, r.right - 4, r.top + 10);
  platform::test::InjectClick(Button::Left, button.x, button.y);
  Drain();
  auto* type = static_cast<CUGDropListType*>(g.GetCellType(1));
  CUGLstBox* list = type->GetListBox();
  ASSERT_TRUE(list->m_hWnd);
  // The label has three names, but a line counts as an entry only when a line feed ends it, so
  // "zn" is not offered.
  EXPECT_EQ(list->GetCount(), 2);
  EXPECT_EQ(g.notes, (std::vector<std::string>{"start 2"}));

  RECT item;
  list->GetItemRect(1, &item);
  const POINT second = ToScreen(list, item.left + 5, (item.top + item.bottom) / 2);
  platform::test::InjectClick(Button::Left, second.x, second.y);
  Drain();
  // The list's window is gone after the choice, but the object belongs to the cell type and stays,
  // so its handle can still be read through the pointer.
  EXPECT_FALSE(list->m_hWnd);
  EXPECT_STREQ(g.QuickGetText(1, 1), "al");
  // The order matters to an owner: first the list is offered, then the index is reported and then
  // the text.
  EXPECT_EQ(g.notes, (std::vector<std::string>{"start 2", "index 1", "text al"}));

  // Pressing the button of an open list closes it and opens nothing.
  platform::test::InjectClick(Button::Left, button.x, button.y);
  Drain();
  ASSERT_TRUE(list->m_hWnd);
  platform::test::InjectClick(Button::Left, button.x, button.y);
  Drain();
  EXPECT_FALSE(list->m_hWnd);

  // A read-only cell opens no list.
  CUGCell cell;
  g.GetCell(1, 1, &cell);
  cell.SetReadOnly(1);
  g.SetCell(1, 1, &cell);
  platform::test::InjectClick(Button::Left, button.x, button.y);
  Drain();
  platform::test::InjectClick(Button::Left, button.x, button.y);
  Drain();
  EXPECT_FALSE(list->m_hWnd);
  g.DestroyWindow();
}

// ---- In-place edit keys -------------------------------------------------------------------

TEST_F(GridParts, EditArrowsStopAtTheFirstAndLastRows) {
  struct Case {
    LONG row;
    UINT key;
    LONG next;
  };
  // The first two cases stand on the table's edge rows, 0 and 19, and must stay there; the last
  // two move by one row from the middle.
  const Case cases[] = {{0, VK_UP, 0}, {19, VK_DOWN, 19}, {5, VK_UP, 4}, {5, VK_DOWN, 6}};
  for (const Case& c : cases) {
    ASSERT_EQ(grid_.StartEdit(1, c.row, 0), UG_SUCCESS);
    platform::test::InjectKeyPress(c.key);
    Drain();
    EXPECT_EQ(grid_.GetCurrentRow(), c.next) << c.row;
    // The editor may still be open after the key, so it is cancelled to let the next case start a
    // fresh one.
    if (grid_.IsEditing()) grid_.EditCancel();
    Drain();
  }
}

TEST_F(GridParts, EditGrowsOverTheCellsToItsRight) {
  ASSERT_EQ(grid_.StartEdit(0, 2, 0), UG_SUCCESS);
  CWnd* edit = grid_.m_editCtrl;
  ASSERT_TRUE(edit && edit->m_hWnd);
  CRect before;
  edit->GetWindowRect(&before);
  platform::test::InjectText("a text much longer than one cell");
  Drain();
  CRect after;
  edit->GetWindowRect(&after);
  EXPECT_GT(after.Width(), before.Width());
  // It snaps to a cell's right edge.
  grid_.m_CUGGrid->ScreenToClient(&after);
  RECT cell{};
  int col;
  LONG row;
  // Looks up the cell under the editor's last pixel column. The right edge must lie one pixel
  // inside that cell's edge, which shows that the editor grew to a cell border and not just to the
  // length of its text.
  ASSERT_EQ(grid_.GetCellFromPoint(after.right - 1, after.top + 2, &col, &row, &cell), UG_SUCCESS);
  EXPECT_EQ(after.right, cell.right - 1);
  grid_.EditCancel();
  Drain();
}

// ---- Pointer list ---------------------------------------------------------------------------

TEST(GridPtrList, FreedEntriesAreReused) {
  CUGPtrList list;
  // Twelve addresses to tell entries apart; the values themselves are not read. Ten fill the
  // list's first block of places, and two are kept for the reuse and growth checks.
  int values[12];
  for (int i = 0; i < 10; ++i) EXPECT_EQ(list.AddPointer(&values[i], static_cast<unsigned long>(i)), i);
  EXPECT_EQ(list.GetMaxCount(), 10);
  EXPECT_EQ(list.DeletePointer(2), 0);
  EXPECT_EQ(list.GetPointer(2), nullptr);
  EXPECT_EQ(list.UpdateParam(2, 5), 2);
  // The place freed above is taken before a new one is opened, so the index is 2. An index kept
  // after DeletePointer can therefore come to mean another pointer.
  EXPECT_EQ(list.AddPointer(&values[10]), 2);
  // With the ten places full, this entry gets index 10 and the capacity grows by ten, to 20.
  EXPECT_EQ(list.AddPointer(&values[11]), 10);
  EXPECT_EQ(list.GetMaxCount(), 20);
  EXPECT_EQ(list.GetPointerIndex(&values[11]), 10);
  // Ten added, one deleted and two added leave 11 entries in use, while GetMaxCount reports the
  // places available.
  EXPECT_EQ(list.GetCount(), 11);
  // An index beyond the list is refused with 1, where a successful deletion returns 0.
  EXPECT_EQ(list.DeletePointer(50), 1);
}

}  // namespace
