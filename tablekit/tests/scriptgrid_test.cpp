// The script grid: the process-wide marks and their life, rise/fall marks in cells, row
// insertion through the store, header colours with the grid's own sort marks, and the
// export menu.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "basekit/kitdata.h"
#include "platform/testing/display.h"
#include "tablekit/export.h"

namespace {

// The static initialiser runs once per process, so every test shares one app object and MFC is set
// up before the first window. An app object that already exists is used as it is.
void EnsureApp() {
  static CWinApp* app = [] {
    CWinApp* a = AfxGetApp();
    if (!a) a = new CWinApp("tablekit_script_tests");  // lives as long as the process
    AfxWinInit(nullptr, nullptr, const_cast<char*>(""), SW_SHOW);
    return a;
  }();
  ASSERT_NE(app, nullptr);
}

// Selects the bitmap into a memory DC to read one pixel. A bitmap can be in only one DC at a time,
// so the old object goes back before the DC is deleted; otherwise the next reader could not select
// it.
COLORREF PixelAt(CBitmap* bitmap, int x, int y) {
  HDC dc = ::CreateCompatibleDC(nullptr);
  HGDIOBJ old = ::SelectObject(dc, bitmap->GetSafeHandle());
  const COLORREF c = ::GetPixel(dc, x, y);
  ::SelectObject(dc, old);
  ::DeleteDC(dc);
  return c;
}

// Replaces the grid's resource menu and its tracking, so that a right click runs to the end
// without a menu resource or a modal menu loop. Tests set sortGrid and choice beforehand and read
// the other fields afterwards.
class ScriptGrid : public CUGScriptGrid {
 public:
  BOOL sortGrid = FALSE;
  UINT choice = 0;
  int menusShown = 0;
  bool exportGreyed = false;
  std::vector<UINT> commands;

  BOOL IsSortGrid() override { return sortGrid; }

 protected:
  // Menu 6011's first pop-up as the terminal's resources hold it.
  BOOL LoadScriptMenu(CMenu& menu) override {
    CMenu popup;
    if (!menu.CreateMenu() || !popup.CreatePopupMenu()) return FALSE;
    popup.AppendMenu(MF_STRING, TIV_ID_GRID_SEND_EXCEL, "export");
    // Detach hands the pop-up to the menu. Without it the local CMenu would destroy the handle on
    // return and leave the menu with a dead entry.
    menu.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(popup.Detach()), "main");
    return TRUE;
  }
  UINT TrackScriptMenu(CMenu* popup, POINT, CWnd*) override {
    ++menusShown;
    // The grey state is read while the menu is being tracked, which is after the grid has had its
    // chance to enable or disable the item.
    exportGreyed = (popup->GetMenuState(TIV_ID_GRID_SEND_EXCEL, MF_BYCOMMAND) & MF_GRAYED) != 0;
    return choice;
  }
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
    // Recorded before the base class acts, so the id is kept whatever the base does with it.
    commands.push_back(LOWORD(wParam));
    return CUGScriptGrid::OnCommand(wParam, lParam);
  }
};

class MainWindow : public CWnd {
 public:
  std::vector<std::pair<WPARAM, LPARAM>> forwarded;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_TIV_FORWARD_COMMAND_TO_SCREEN) {
      forwarded.emplace_back(wParam, lParam);
      return 1;
    }
    return CWnd::WindowProc(message, wParam, lParam);
  }
};

class ScriptGridTest : public ::testing::Test {
 protected:
  // The main window must exist before the grid, which is its child, and is set as the app's main
  // window before the grid is created. The grid starts with three columns; tests that need rows
  // set them themselves.
  void SetUp() override {
    EnsureApp();
    platform::test::ConfigureDisplay(platform::test::DisplayLayout{});
    ASSERT_TRUE(main_.CreateEx(0, AfxRegisterWndClass(0), "main", WS_POPUP | WS_VISIBLE, 0, 0, 600, 400, nullptr,
                               nullptr));
    AfxGetApp()->m_pMainWnd = &main_;
    grid_ = std::make_unique<ScriptGrid>();
    ASSERT_TRUE(grid_->CreateGrid(WS_CHILD | WS_VISIBLE, CRect(0, 0, 500, 300), &main_, 50));
    grid_->SetNumberCols(3);
  }
  void TearDown() override {
    // A test may already have destroyed and released the grid, hence both checks. The child goes
    // before its parent.
    if (grid_ && grid_->GetSafeHwnd()) grid_->DestroyWindow();
    grid_.reset();
    // Cleared before main_ is destroyed, because MFC posts a quit message when the app's main
    // window goes, and that would reach the next test.
    AfxGetApp()->m_pMainWnd = nullptr;
    main_.DestroyWindow();
    platform::test::PumpMessages();
    CWnd::DeleteTempMap();
  }
  // Calls the handler directly with a press on cell 0,0, so no mouse message or hit test is
  // involved.
  void RightClick() {
    RECT r{};
    POINT p{5, 5};
    grid_->OnRClicked(0, 0, 1, &r, &p, 0);
  }
  CBitmap* CellBitmap(int col, LONG row) {
    CUGCell cell;
    grid_->GetCellIndirect(col, row, &cell);
    return cell.GetBitmap();
  }
  short CellAlignment(int col, LONG row) {
    CUGCell cell;
    grid_->GetCellIndirect(col, row, &cell);
    return cell.GetAlignment();
  }

  MainWindow main_;
  std::unique_ptr<ScriptGrid> grid_;
};

TEST_F(ScriptGridTest, SharedMarksCarryTheirParametersAndLiveWithTheLastGrid) {
  const LONG params[7] = {1, 2, 3, 4, 5, 0, 0};
  for (int i = 0; i < 7; ++i) {
    EXPECT_NE(grid_->GetStaticBitmap(i), nullptr) << i;
    EXPECT_EQ(CUGScriptGrid::GetStaticBitmapParam(i), params[i]) << i;
  }
  EXPECT_EQ(grid_->GetStaticBitmap(7), nullptr);
  EXPECT_EQ(CUGScriptGrid::GetStaticBitmapParam(7), 0);
  // The pointer overload answers the index, not the parameter: mark 4 gives 4, although its
  // parameter is 5. A bitmap outside the list gives -1, which no index can be.
  EXPECT_EQ(CUGScriptGrid::GetStaticBitmapParam(static_cast<void*>(grid_->GetStaticBitmap(4))), 4);
  CBitmap foreign;
  EXPECT_EQ(CUGScriptGrid::GetStaticBitmapParam(static_cast<void*>(&foreign)), -1);
  // The sort marks take the heading colour at the sample point.
  EXPECT_EQ(PixelAt(grid_->GetStaticBitmap(5), 0, 0), TIV_AFX_DATA::GetData().clrGridTitleBack);

  EXPECT_EQ(CUGScriptGrid::m_lGridCnt, 1);
  // This grid never gets a window, yet it counts: the count follows the life of the object, not of
  // the window.
  auto second = std::make_unique<ScriptGrid>();
  EXPECT_EQ(CUGScriptGrid::m_lGridCnt, 2);
  EXPECT_EQ(second->GetStaticBitmap(1), grid_->GetStaticBitmap(1));
  grid_->DestroyWindow();
  grid_.reset();
  // One grid is left, so the marks must survive the first grid's end; they go when the count
  // reaches 0.
  EXPECT_NE(CUGScriptGrid::m_StaticbitmapList, nullptr);
  second.reset();
  EXPECT_EQ(CUGScriptGrid::m_lGridCnt, 0);
  EXPECT_EQ(CUGScriptGrid::m_StaticbitmapList, nullptr);
}

TEST_F(ScriptGridTest, UpDownMarksSetRemoveOrKeepTheBitmap) {
  grid_->SetNumberRows(2);
  struct Step {
    int kind;
    int expected;  // shared index, -1 none, -2 unchanged from the step before
  } steps[] = {{1, 0}, {2, 1}, {4, 3}, {5, 4}, {7, -2}, {3, -1}, {5, 4}, {0, -1}};
  CBitmap* before = nullptr;
  for (const Step& s : steps) {
    grid_->QuickSetStaticUpdnMark(1, 1, s.kind);
    CBitmap* now = CellBitmap(1, 1);
    if (s.expected == -2) EXPECT_EQ(now, before) << s.kind;
    else if (s.expected == -1) EXPECT_EQ(now, nullptr) << s.kind;
    else EXPECT_EQ(now, grid_->GetStaticBitmap(s.expected)) << s.kind;
    EXPECT_EQ(CellAlignment(1, 1), 34) << s.kind;
    before = now;
  }
}

TEST_F(ScriptGridTest, InsertedRowsCountOnlyWhenTheStoreTakesThem) {
  grid_->SetNumberRows(3);
  // An empty store refuses: the count stays.
  grid_->InsertRowBase(1, 2, 0);
  EXPECT_EQ(grid_->GetNumberRows(), 3);
  for (LONG r = 0; r < 3; ++r) grid_->QuickSetText(0, r, std::to_string(r).c_str());
  grid_->InsertRowBase(4, 1, 0);  // beyond the last row
  EXPECT_EQ(grid_->GetNumberRows(), 3);
  // Two rows go in before row 1, so old row 1 moves to 3 and old row 2 to 4, while row 0 stays.
  grid_->InsertRowBase(1, 2, 0);
  EXPECT_EQ(grid_->GetNumberRows(), 5);
  EXPECT_STREQ(grid_->QuickGetText(0, 0), "0");
  EXPECT_STREQ(grid_->QuickGetText(0, 3), "1");
  EXPECT_STREQ(grid_->QuickGetText(0, 4), "2");
}

TEST_F(ScriptGridTest, HeaderColourRecoloursTheGridsOwnSortMarks) {
  CBitmap* shared = grid_->GetStaticBitmap(5);
  COLORREF colour = RGB(10, 200, 30);
  grid_->SetClrGridHeader(TRUE, colour);
  EXPECT_EQ(grid_->GetClrGridHeader(), RGB(10, 200, 30));
  EXPECT_EQ(grid_->GetOwnHeaderBitmaps(), nullptr);  // not a sort grid
  EXPECT_EQ(grid_->GetStaticBitmap(5), shared);

  // From here the grid has sort marks of its own, and GetStaticBitmap answers those for 5 and 6 in
  // place of the shared ones, which must keep their colour for other grids.
  grid_->sortGrid = TRUE;
  grid_->SetClrGridHeader(TRUE, colour);
  ASSERT_NE(grid_->GetOwnHeaderBitmaps(), nullptr);
  CBitmap* own = grid_->GetStaticBitmap(5);
  ASSERT_NE(own, nullptr);
  EXPECT_NE(own, shared);
  EXPECT_EQ(PixelAt(own, 0, 0), RGB(10, 200, 30));
  EXPECT_EQ(PixelAt(grid_->GetStaticBitmap(6), 0, 0), RGB(10, 200, 30));
  EXPECT_NE(PixelAt(shared, 0, 0), RGB(10, 200, 30));

  colour = RGB(250, 240, 5);
  grid_->SetClrGridHeader(TRUE, colour);
  EXPECT_EQ(grid_->GetStaticBitmap(5), own);  // recoloured in place
  EXPECT_EQ(PixelAt(own, 0, 0), RGB(250, 240, 5));

  // The colour is passed by reference: with FALSE the call writes the default background into it,
  // so the 0 must be gone afterwards.
  colour = 0;
  grid_->SetClrGridHeader(FALSE, colour);
  EXPECT_EQ(colour, CUGScriptGrid::GetDefClrHeaderBkgn());
  EXPECT_EQ(CUGScriptGrid::GetDefClrHeaderTitle(), 0x434343u);
}

TEST_F(ScriptGridTest, MenuShowsOnlyWhenAskedAndRoutesItsCommands) {
  RightClick();
  EXPECT_EQ(grid_->menusShown, 0);

  grid_->SetUseMenu(TRUE);
  RightClick();
  EXPECT_EQ(grid_->menusShown, 1);
  EXPECT_TRUE(grid_->exportGreyed);  // no rows

  grid_->SetNumberRows(2);
  grid_->choice = 40005;
  RightClick();
  EXPECT_FALSE(grid_->exportGreyed);
  // Exactly one message: the earlier menu, closed with choice 0, forwarded nothing.
  ASSERT_EQ(main_.forwarded.size(), 1u);
  EXPECT_EQ(main_.forwarded[0].first, 40005u);
  EXPECT_EQ(main_.forwarded[0].second, reinterpret_cast<LPARAM>(grid_.get()));

  // The export command goes to the grid's own OnCommand, unlike 40005, which went to the main
  // window with the grid as its LPARAM.
  grid_->choice = TIV_ID_GRID_SEND_EXCEL;
  RightClick();
  ASSERT_FALSE(grid_->commands.empty());
  EXPECT_EQ(grid_->commands.back(), static_cast<UINT>(TIV_ID_GRID_SEND_EXCEL));
  // Without a range of its own the script grid exports nothing.
  int sc = 1, ec = 1;
  LONG sr = 1, er = 1;
  EXPECT_FALSE(grid_->SetMakeExcelRange(sc, ec, sr, er));
  EXPECT_EQ(sc + ec + sr + er, 0);
}

}  // namespace
