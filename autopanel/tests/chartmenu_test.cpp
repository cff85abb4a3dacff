// The play grid's view buttons and their menu, through the real screen: a strategy's Grid
// object fills its pop-up grid window, the view button opens the menu of the strategy's
// windows, whose rows show and hide them; the menu's sizes, its place near a monitor's corner,
// closing by Shift and the show-all and hide-all rows.
#include <gtest/gtest.h>

#include <filesystem>

#include "autopanel/popupwnds.h"
#include "autopanel/screen.h"
#include "basekit/window_messages.h"
#include "hostfixture.h"
#include "platform/testing/capture.h"
#include "platform/testing/display.h"

namespace chartmenu_test {

using hostfixture::HostTest;
using platform::test::Button;

// Drives the pop-up window menu with injected mouse and key input against a real spot screen.
// SetUp builds the screen and takes its play pane; Apply starts a strategy there, and its grid
// windows come from the strategy's own objects or from OpenGrids, which sends requests to the
// screen. The first test uses the menu that the play grid opens itself, while the others show the
// fixture's own menu through ShowMenu, with a kind of 0 for charts or 1 for grids. Expected
// rectangles are screen coordinates, so the display layout is reset around every test.
class ChartMenuTest : public HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    // The default layout comes before any window is made, because the tests click and compare at
    // fixed screen points.
    platform::test::ConfigureDisplay(platform::test::DisplayLayout{});
    spot_ = static_cast<CTivSpotScreen*>(RUNTIME_CLASS(CTivSpotScreen)->CreateObject());
    // TearDown deletes the screen itself, so destroying the window must not do it as well.
    spot_->m_bAutoDelete = FALSE;
    spot_->m_nScreenTR = 6004;
    ASSERT_TRUE(spot_->CreateEx(0, AfxRegisterWndClass(0), "spot", WS_POPUP, CRect(600, 300, 1500, 900), nullptr, 0));
    // The same 900 x 600 as the rectangle above (1500 - 600 by 900 - 300), sent so that the panes
    // are laid out before play_ is used.
    spot_->SendMessage(WM_SIZE, 0, MAKELPARAM(900, 600));
    spot_->ShowWindow(SW_SHOW);
    play_ = spot_->GetFrame()->m_pPlayPane;
    platform::test::PumpMessages();
  }
  void TearDown() override {
    spot_->DestroyWindow();
    delete spot_;
    autopanel::CloseAllPopupWnds();
    // Undoes the two-monitor layout of the corner test, so that it does not reach tests of other
    // fixtures.
    platform::test::ConfigureDisplay(platform::test::DisplayLayout{});
    HostTest::TearDown();
  }
  CWrapSpotWnd* Apply(const std::string& name, const std::string& objects = "", const std::string& script = "") {
    return play_->ApplyStrategy(Strategy(name, objects, script).c_str());
  }
  // Grid windows of a host, opened through the screen.
  void OpenGrids(CWrapSpotWnd* host, int count) {
    // Names run from G0 to G(count - 1), which lets a test tell from a row's text which window it
    // stands for.
    for (int i = 0; i < count; ++i) {
      SPOT_GRID_REQ grid;
      grid.strName.Format("G%d", i);
      grid.nCols = 2;
      grid.nRows = 2;
      grid.nTopHeaders = 1;
      grid.nDefHeight = 20;
      CString title;
      title.Format("[%s] - G%d", host->GetStrategyName().GetString(), i);
      POPUP_WND_REQ request{1, 1, title, host, &grid, nullptr};
      // The request structures live on the stack. That is enough because SendMessage returns after
      // the screen has handled them; a posted message would find them gone.
      MAINFRAME_REQUEST frame{autopanel::kPopupRequestCode, host->GetSafeHwnd(), &request};
      ASSERT_EQ(spot_->SendMessage(WM_TIV_MAINFRAME_REQUEST, 0, reinterpret_cast<LPARAM>(&frame)), 1);
    }
  }
  CChartShowHideList* ShowMenu(CWrapSpotWnd* host, int kind, CPoint at) {
    // One menu is created on first use and shown again by later calls, so a pointer from an
    // earlier call stays good within the test.
    if (menu_ == nullptr) {
      menu_ = std::make_unique<CChartShowHideList>();
      EXPECT_TRUE(menu_->Create(CWnd::GetDesktopWindow(), CRect(0, 0, 0, 0), 10146));
    }
    CPtrArray entries;
    autopanel::GetPopupWnds(entries, host, kind);
    menu_->SetObjectMode(kind);
    // Set on every call, because closing the menu can drop its main window, as the Shift test
    // checks.
    menu_->SetMainWnd(&play_->m_playGrid);
    menu_->ShowChartListMenu(&entries, at);
    return menu_.get();
  }
  static CRect Rect(CWnd* window) {
    CRect rect;
    window->GetWindowRect(&rect);
    return rect;
  }
  // The screen point of a cell's centre (cell rectangles are of the grid's cell area).
  static CPoint CellCentre(CUGCtrl& grid, int col, LONG row) {
    CRect cell;
    grid.GetCellRect(col, row, &cell);
    // Converted through the cell area's window and not the control's, since the control also holds
    // headings and the point would otherwise miss the cell.
    grid.m_CUGGrid->ClientToScreen(&cell);
    return cell.CenterPoint();
  }
  static COLORREF Back(CUGCtrl& grid, int col, LONG row) {
    CUGCell cell;
    grid.GetCell(col, row, &cell);
    return cell.GetBackColor();
  }
  static COLORREF Text(CUGCtrl& grid, int col, LONG row) {
    CUGCell cell;
    grid.GetCell(col, row, &cell);
    return cell.GetTextColor();
  }
  static void Click(CPoint point) {
    platform::test::InjectClick(Button::Left, point.x, point.y);
    // The injected click is only queued input; pumping here lets callers check its effect straight
    // after the call.
    platform::test::PumpMessages();
  }
  static std::vector<SPOT_POPUP_ENTRY*> Entries(CWrapSpotWnd* host) {
    CPtrArray list;
    // Kind 2 also returns the grid windows that kind 1 would, so the first test can check nKind
    // itself.
    autopanel::GetPopupWnds(list, host, 2);
    std::vector<SPOT_POPUP_ENTRY*> entries;
    // The list comes newest first. Walking it backwards gives the order of creation, so
    // Entries(host)[0] is G0 and matches the first window row of the menu.
    for (INT_PTR i = list.GetSize() - 1; i >= 0; --i) entries.push_back(static_cast<SPOT_POPUP_ENTRY*>(list[i]));
    return entries;
  }

  CTivSpotScreen* spot_ = nullptr;
  CStrategyPlayWnd* play_ = nullptr;
  std::unique_ptr<CChartShowHideList> menu_;
};

TEST_F(ChartMenuTest, AGridObjectFillsItsWindowAndTheViewButtonShowsAndHidesIt) {
  // One Grid object gives one window, so the menu later has a single row without the show-all and
  // hide-all rows.
  CWrapSpotWnd* host = Apply("gridded", "<Object Name=\"Prices\" Type=\"14\" Cols=\"3\" Rows=\"4\" TopHeaders=\"1\" DefHeight=\"20\"/>",
                             "Prices.SetValue(0, 0, ['cu2701', '70,120', '+35'], true);"
                             "Prices.SetColorText(2, 0, 255);");
  ASSERT_NE(host, nullptr);
  const std::vector<SPOT_POPUP_ENTRY*> entries = Entries(host);
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0]->nKind, 1);
  EXPECT_EQ(entries[0]->strName, "Prices");
  auto* window = static_cast<CSpotGridWnd*>(entries[0]->pWnd);
  EXPECT_TRUE(window->IsWindowVisible());
  CString title;
  window->GetWindowText(title);
  EXPECT_EQ(title, "[gridded] - Prices");
  CStringArray texts;
  // Reads three columns of one row, the cells the script filled with SetValue.
  window->GetValue(0, 0, &texts, 3, 1);
  ASSERT_EQ(texts.GetSize(), 3);
  EXPECT_EQ(texts[0], "cu2701");
  EXPECT_EQ(texts[2], "+35");

  // Column 5 is its view button; column 4 stays empty without a chart.
  CStrategyPlayGrid& grid = play_->m_playGrid;
  EXPECT_EQ(CString(grid.QuickGetText(5, 0)), CString("查看"));
  EXPECT_EQ(CString(grid.QuickGetText(4, 0)), CString());

  // The button opens the menu of the strategy's grid windows below the cell.
  Click(CellCentre(grid, 5, 0));
  // Read after the click, and it is the play grid's own menu, not the one ShowMenu creates.
  CChartShowHideList* menu = grid.m_pGridMenu;
  ASSERT_NE(menu, nullptr);
  ASSERT_TRUE(menu->IsWindowVisible());
  EXPECT_EQ(menu->m_menuGrid.GetNumberRows(), 1);
  EXPECT_EQ(CString(menu->m_menuGrid.QuickGetText(0, 0)), "Prices");
  EXPECT_EQ(CString(menu->m_menuGrid.QuickGetText(1, 0)), CString("显示"));
  EXPECT_EQ(CString(menu->m_menuGrid.QuickGetText(2, 0)), CString("隐藏"));
  EXPECT_EQ(Rect(menu).Height(), 24);
  CRect cell;
  grid.GetCellRect(5, 0, &cell);
  // Here the cell goes through the control's client area, unlike in CellCentre, so the expected
  // offsets below are measured from that rectangle.
  grid.ClientToScreen(&cell);
  EXPECT_EQ(Rect(menu).TopLeft(), CPoint(cell.left - 1, cell.bottom + 22));

  EXPECT_EQ(Back(menu->m_menuGrid, 1, 0), 0x7F7F7Fu);  // shown: the show button is dark
  Click(CellCentre(menu->m_menuGrid, 2, 0));  // hide
  EXPECT_FALSE(menu->IsWindowVisible());
  EXPECT_FALSE(window->IsWindowVisible());
  // Hiding must keep the window alive, or the show button would have nothing to bring back.
  EXPECT_TRUE(::IsWindow(window->GetSafeHwnd()));
  Click(CellCentre(grid, 5, 0));
  ASSERT_TRUE(menu->IsWindowVisible());
  EXPECT_EQ(Back(menu->m_menuGrid, 2, 0), 0x7F7F7Fu);  // hidden: the hide button is dark
  Click(CellCentre(menu->m_menuGrid, 1, 0));  // show
  EXPECT_FALSE(menu->IsWindowVisible());
  EXPECT_TRUE(window->IsWindowVisible());

  // The screenshot: the screen with the strategy's grid window over it.
  window->SetWindowPos(nullptr, 700, 420, 420, 200, SWP_NOZORDER | SWP_NOACTIVATE);
  window->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  spot_->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  platform::test::PumpMessages();
  const std::filesystem::path dir = AUTOPANEL_SCREENSHOT_DIR;
  std::filesystem::create_directories(dir);
  const RECT area = Rect(spot_);
  EXPECT_TRUE(platform::test::CaptureScreenToPng((dir / "automation-grid.png").string(), &area));

  // Removing the strategy closes its window.
  const HWND gone = window->GetSafeHwnd();
  play_->RemoveStrategy(0);
  EXPECT_FALSE(::IsWindow(gone));
  EXPECT_EQ(autopanel::PopupEntries().GetSize(), 0);
}

TEST_F(ChartMenuTest, ElevenWindowsGetTheAllRowsAndAScrollBar) {
  CWrapSpotWnd* host = Apply("many");
  ASSERT_NE(host, nullptr);
  OpenGrids(host, 11);
  CChartShowHideList* menu = ShowMenu(host, 1, CPoint(100, 100));
  // Eleven windows plus the show-all and hide-all rows.
  EXPECT_EQ(menu->m_menuGrid.GetNumberRows(), 13);
  EXPECT_EQ(menu->m_menuGrid.GetVS_Width(), 16);
  // The height stops at ten rows: 10 * 22 + 2 = 222, so 100 + 222 = 322. Thirteen rows do not fit,
  // hence the scroll bar, which lies within the width of 220.
  EXPECT_EQ(Rect(menu), CRect(100, 100, 320, 322));
  EXPECT_EQ(CString(menu->m_menuGrid.QuickGetText(0, 0)), CString("显示所有Grid对象"));
  EXPECT_EQ(CString(menu->m_menuGrid.QuickGetText(0, 1)), CString("隐藏所有Grid对象"));
  // In the order the windows were made.
  EXPECT_EQ(CString(menu->m_menuGrid.QuickGetText(0, 2)), "G0");
  EXPECT_EQ(CString(menu->m_menuGrid.QuickGetText(0, 12)), "G10");
  menu->HideList();
  EXPECT_FALSE(menu->IsWindowVisible());
  EXPECT_EQ(CChartShowHideList::GetActiveMenu(), nullptr);

  // One window: one row, no scroll bar; chart mode words the all rows for charts.
  CWrapSpotWnd* single = Apply("single");
  // The other strategy's eleven windows still exist, so a single row also shows that the list is
  // taken per strategy.
  OpenGrids(single, 1);
  menu = ShowMenu(single, 1, CPoint(100, 100));
  EXPECT_EQ(menu->m_menuGrid.GetNumberRows(), 1);
  EXPECT_EQ(menu->m_menuGrid.GetVS_Width(), 0);
  EXPECT_EQ(Rect(menu).Height(), 24);
  menu->HideList();
  menu->SetMainWnd(&play_->m_playGrid);
  menu->SetObjectMode(0);
  CPtrArray two;
  // Grid entries are passed to a chart-mode menu on purpose: the wording of the all rows follows
  // the mode, not the windows listed.
  autopanel::GetPopupWnds(two, host, 1);
  // Two entries are enough to bring up the all rows.
  two.SetSize(2);
  menu->ShowChartListMenu(&two, CPoint(100, 100));
  EXPECT_EQ(CString(menu->m_menuGrid.QuickGetText(0, 0)), CString("图表对象全部显示"));
  EXPECT_EQ(CString(menu->m_menuGrid.QuickGetText(0, 1)), CString("图表对象全部隐藏"));
  menu->HideList();
}

TEST_F(ChartMenuTest, NearAMonitorsCornerTheMenuEndsFiveInside) {
  platform::test::DisplayLayout layout;
  layout.monitors = {RECT{0, 0, 1920, 1080}, RECT{1920, 0, 3200, 1024}};
  layout.taskBar = true;
  platform::test::ConfigureDisplay(layout);
  CWrapSpotWnd* host = Apply("corner");
  OpenGrids(host, 3);
  // The primary monitor's work area ends above the task bar.
  MONITORINFO info{};
  info.cbSize = sizeof info;
  // The work area is asked for and not written as numbers, so the test does not depend on the task
  // bar's height.
  ASSERT_TRUE(::GetMonitorInfo(::MonitorFromPoint(CPoint(10, 10), MONITOR_DEFAULTTOPRIMARY), &info));
  // The pointer goes to the same point as the one passed to ShowMenu, so the result does not
  // depend on which of the two selects the monitor.
  platform::test::InjectMouseMove(1910, 1070);
  CChartShowHideList* menu = ShowMenu(host, 1, CPoint(1910, 1070));
  // Three windows and two all rows make 5 * 22 + 2 = 112 in height, and the width is 220. With
  // five left free at the right and bottom, the left edge is 225 from the work area's right.
  EXPECT_EQ(Rect(menu), CRect(info.rcWork.right - 225, info.rcWork.bottom - 5 - 112, info.rcWork.right - 5, info.rcWork.bottom - 5));
  menu->HideList();
  // On the second monitor its own edges count.
  platform::test::InjectMouseMove(3190, 1000);
  menu = ShowMenu(host, 1, CPoint(3190, 1000));
  // Gives 2975, 907, 3195, 1019. The bottom is counted from the monitor's full 1024, as the task
  // bar takes nothing from this one.
  EXPECT_EQ(Rect(menu), CRect(3200 - 225, 1024 - 5 - 112, 3200 - 5, 1024 - 5));
  menu->HideList();
}

TEST_F(ChartMenuTest, ShiftOrAPressOutsideClosesItAndTheFocusGoesBack) {
  CWrapSpotWnd* host = Apply("keys");
  OpenGrids(host, 2);
  CChartShowHideList* menu = ShowMenu(host, 1, CPoint(200, 200));
  ASSERT_TRUE(menu->IsWindowVisible());
  // The focus is first put on the screen, so finding it in the play grid afterwards shows that
  // closing the menu moved it.
  spot_->SetFocus();
  platform::test::InjectKeyPress(VK_SHIFT);
  platform::test::PumpMessages();
  EXPECT_FALSE(menu->IsWindowVisible());
  const HWND focus = ::GetFocus();
  // The grid control has child windows, and the focus may rest on one of them.
  EXPECT_TRUE(focus == play_->m_playGrid.GetSafeHwnd() || ::IsChild(play_->m_playGrid.GetSafeHwnd(), focus));
  EXPECT_EQ(menu->GetMainWnd(), nullptr);

  menu = ShowMenu(host, 1, CPoint(200, 200));
  ASSERT_TRUE(menu->IsWindowVisible());
  Click(CPoint(1200, 800));  // on the screen, away from the menu
  EXPECT_FALSE(menu->IsWindowVisible());
  // A press inside leaves it open until a row is chosen.
  Entries(host)[0]->pWnd->ShowWindow(SW_HIDE);
  menu = ShowMenu(host, 1, CPoint(200, 200));
  // Rows 0 and 1 are the all rows, so row 2 is G0; column 0 holds the name.
  const CPoint inside = CellCentre(menu->m_menuGrid, 0, 2);
  // Press and release are injected apart to show that the press alone neither closes the menu nor
  // chooses the row.
  platform::test::InjectMouseButton(Button::Left, true, inside.x, inside.y);
  platform::test::PumpMessages();
  EXPECT_TRUE(menu->IsWindowVisible());
  platform::test::InjectMouseButton(Button::Left, false, inside.x, inside.y);
  platform::test::PumpMessages();
  EXPECT_FALSE(menu->IsWindowVisible());
  EXPECT_TRUE(Entries(host)[0]->pWnd->IsWindowVisible());  // its name: shown
}

TEST_F(ChartMenuTest, TheAllRowsActOnTheFirstListedStrategyAndTheMenusKindOnly) {
  CWrapSpotWnd* first = Apply("first");
  CWrapSpotWnd* second = Apply("second");
  OpenGrids(first, 2);
  OpenGrids(second, 1);
  // Puts all three windows in a known shown state without activating them, so the button colours
  // and the later hiding have a fixed start.
  for (CWrapSpotWnd* host : {first, second}) autopanel::ShowPopupWnds(host, 1, SW_SHOWNOACTIVATE);
  CChartShowHideList* menu = ShowMenu(first, 1, CPoint(200, 200));
  ASSERT_EQ(menu->m_menuGrid.GetNumberRows(), 4);
  // Shown windows: the dark button is the show button.
  EXPECT_EQ(Back(menu->m_menuGrid, 1, 2), 0x7F7F7Fu);
  EXPECT_EQ(Back(menu->m_menuGrid, 2, 2), 0xC6C2C6u);

  // A chart-mode menu over them hides no grid window.
  menu->SetObjectMode(0);
  Click(CellCentre(menu->m_menuGrid, 0, 1));
  for (SPOT_POPUP_ENTRY* entry : Entries(first)) EXPECT_TRUE(entry->pWnd->IsWindowVisible());

  menu = ShowMenu(first, 1, CPoint(200, 200));
  Click(CellCentre(menu->m_menuGrid, 0, 1));  // hide all
  for (SPOT_POPUP_ENTRY* entry : Entries(first)) EXPECT_FALSE(entry->pWnd->IsWindowVisible());
  // The second strategy's window is not in the menu's list and has to stay as it was.
  EXPECT_TRUE(Entries(second)[0]->pWnd->IsWindowVisible());
  menu = ShowMenu(first, 1, CPoint(200, 200));
  // Row 3 is the first strategy's second window, so the dark hide button shows that hide-all
  // reached past the first one.
  EXPECT_EQ(Back(menu->m_menuGrid, 2, 3), 0x7F7F7Fu);
  EXPECT_EQ(Text(menu->m_menuGrid, 2, 3), 0x5C5C5Cu);
  Click(CellCentre(menu->m_menuGrid, 0, 0));  // show all
  for (SPOT_POPUP_ENTRY* entry : Entries(first)) EXPECT_TRUE(entry->pWnd->IsWindowVisible());

  // The screenshot of the open menu.
  menu = ShowMenu(first, 1, CPoint(200, 200));
  menu->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  platform::test::PumpMessages();
  const std::filesystem::path dir = AUTOPANEL_SCREENSHOT_DIR;
  std::filesystem::create_directories(dir);
  EXPECT_TRUE(platform::test::CaptureWindowToPng(menu->GetSafeHwnd(), (dir / "automation-popup-menu.png").string()));
  menu->HideList();
}

}  // namespace chartmenu_test
