// The drag of a main-toolbar screen button into a dock station: the drop zones, the
// screen created at the drop, and whole drags through the tracking loop against the main
// frame's answers and the dock library.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bars/toolbar/dock_drag.h"
#include "basekit/datasecurity.h"
#include "core/screens/screens.h"
#include "support/mainframe_fixture.h"
#include "platform/testing/display.h"
#include "symboltable/symboltable.h"

namespace dock_drag_test {

namespace fs = std::filesystem;

class DropTestScreen : public CScreenBase {
  DECLARE_DYNCREATE(DropTestScreen)
 public:
  DropTestScreen() : CScreenBase(4400) {}
  int inits = 0, finished = 0;
  void OnInitialScreenBase(int) override { ++inits; }
  void OnInitialScreenBaseFinished(int) override { ++finished; }
};
IMPLEMENT_DYNCREATE(DropTestScreen, CScreenBase)

// A context whose screen factory knows screen id 4400 only.
class TestDropContext : public CDockToolbarContext {
 protected:
  CRuntimeClass* GetScreenClass(int nScreenID) override {
    return nScreenID == 4400 ? RUNTIME_CLASS(DropTestScreen) : nullptr;
  }
};

// A menu record of a screen: blank-padded text fields.
MAINMENU MenuRecord(const char* screenNo, const char* title, const char* defID, int w, int h, BYTE opt = 0,
                    BYTE argKind = 0, BYTE argValue = 0) {
  MAINMENU m;
  memset(&m, ' ', sizeof(m));
  m.kind = 'N';
  memcpy(m.screenNo, screenNo, strlen(screenNo));
  memcpy(m.title, title, strlen(title));
  memcpy(m.screenDefID, defID, 4);
  char size[8];
  snprintf(size, sizeof(size), "%4d", w);
  memcpy(m.width, size, 4);
  snprintf(size, sizeof(size), "%4d", h);
  memcpy(m.height, size, 4);
  m.screenOpt = (char)opt;
  m.arg = (char)argKind;
  m.argExt = (char)argValue;
  return m;
}

TEST(MdiDropZone, TabTargetsSplitByThePointersPlace) {
  // A tab at (100, 100)-(500, 400) whose head is 22 pixels tall.
  const CRect tab(100, 100, 500, 400);
  struct Case {
    const char* what;
    CPoint pt;
    int side;
    CRect rect;
    UINT cursor;
  } cases[] = {
      {"under the head", CPoint(300, 131), DOCK_DIRECT_TOP, CRect(100, 100, 500, 250), kDropCursorTop},
      {"at the bottom edge", CPoint(300, 391), DOCK_DIRECT_BOTTOM, CRect(100, 250, 500, 400), kDropCursorBottom},
      {"5 pixels inside the left edge", CPoint(105, 250), DOCK_DIRECT_LEFT, CRect(100, 100, 300, 400), kDropCursorLeft},
      {"at the right edge", CPoint(491, 250), DOCK_DIRECT_RIGHT, CRect(300, 100, 500, 400), kDropCursorRight},
      {"in the middle", CPoint(300, 250), DOCK_DIRECT_CENTER, tab, kDropCursorCenter},
      {"top wins over left", CPoint(101, 101), DOCK_DIRECT_TOP, CRect(100, 100, 500, 250), kDropCursorTop},
      {"just below the head zone", CPoint(300, 132), DOCK_DIRECT_CENTER, tab, kDropCursorCenter},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CDockToolbarContext ctx;
    EXPECT_EQ(ctx.CalcSplitDropRect(22, tab, c.pt), c.cursor);
    EXPECT_EQ(ctx.m_nDropSide, c.side);
    EXPECT_EQ(ctx.m_rectDrag, c.rect);
  }
  // An odd size halves by integer division.
  CDockToolbarContext ctx;
  ctx.CalcSplitDropRect(0, CRect(0, 0, 301, 201), CPoint(2, 100));
  EXPECT_EQ(ctx.m_rectDrag, CRect(0, 0, 150, 201));
}

TEST(MdiDropZone, PaneEdgesTakeAThirdWithTheOppositeCursors) {
  const CRect pane(0, 0, 300, 300);
  struct Case {
    const char* what;
    CPoint pt;
    int side;
    CRect rect;
    UINT cursor;
  } cases[] = {
      {"just above", CPoint(150, -1), DOCK_DIRECT_TOP, CRect(0, 0, 300, 100), kDropCursorBottom},
      {"on the top edge", CPoint(150, 0), DOCK_DIRECT_TOP, CRect(0, 0, 300, 100), kDropCursorBottom},
      {"below", CPoint(150, 300), DOCK_DIRECT_BOTTOM, CRect(0, 200, 300, 300), kDropCursorTop},
      {"left", CPoint(0, 150), DOCK_DIRECT_LEFT, CRect(0, 0, 100, 300), kDropCursorRight},
      {"right", CPoint(305, 150), DOCK_DIRECT_RIGHT, CRect(200, 0, 300, 300), kDropCursorLeft},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CDockToolbarContext ctx;
    EXPECT_EQ(ctx.CalcEdgeDropRect(pane, c.pt), c.cursor);
    EXPECT_EQ(ctx.m_nDropSide, c.side);
    EXPECT_EQ(ctx.m_rectDrag, c.rect);
  }
  // Inside the pane: the whole pane, side and cursor unchanged.
  CDockToolbarContext ctx;
  ctx.m_nDropSide = DOCK_DIRECT_LEFT;
  EXPECT_EQ(ctx.CalcEdgeDropRect(pane, CPoint(150, 150)), 0u);
  EXPECT_EQ(ctx.m_nDropSide, DOCK_DIRECT_LEFT);
  EXPECT_EQ(ctx.m_rectDrag, pane);
}

TEST(MdiDropZone, FreshContextHasDrawnNothing) {
  CDockToolbarContext ctx;
  EXPECT_EQ(ctx.m_rectLast, CRect(-1, -1, -1, -1));
  EXPECT_EQ(ctx.m_pDockStation, nullptr);
  EXPECT_EQ(ctx.m_pDC, nullptr);
  // Without a drawing DC the rectangles still move on.
  ctx.m_rectDrag = CRect(1, 2, 3, 4);
  ctx.DrawFocusRect(FALSE);
  EXPECT_EQ(ctx.m_rectLast, CRect(1, 2, 3, 4));
  EXPECT_EQ(ctx.m_nLastFrameWidth, 3);
  ctx.DrawFocusRect(TRUE);
  EXPECT_EQ(ctx.m_nLastFrameWidth, 0);
}

class MdiDropTest : public termtest::MainFrameTest {
 protected:
  void SetUp() override {
    MainFrameTest::SetUp();
    frame_ = new termtest::NoGreeksFrame;
    Load(frame_);
    frame_->GetMDIClient()->SetMDIMode(0);
    frame_->ShowWindow(SW_SHOW);
    frame_->RecalcLayout();
    platform::test::PumpMessages();
    station_ = frame_->GetMDIClient()->GetCurrentStation();
  }
  termtest::NoGreeksFrame* frame_ = nullptr;
  CDockStation* station_ = nullptr;
};

TEST_F(MdiDropTest, DropOpensTheScreenWhereThePointerSays) {
  ASSERT_NE(station_, nullptr);
  ASSERT_TRUE(station_->IsWindowVisible());
  CRect rcStation;
  station_->GetWindowRect(&rcStation);
  MAINMENU menu = MenuRecord("0777", "[0777] 行情", "4400", 320, 200, 0x10, 3, 9);

  // Over the empty station: the screen fills it.
  TestDropContext ctx;
  ctx.m_pDockStation = station_;
  ctx.m_ptStart = rcStation.CenterPoint() + CPoint(-40, 0);
  ctx.m_rectFloat = CRect(0, 0, 100, 100);
  EXPECT_EQ(ctx.Move(ctx.m_ptStart.x + 1, ctx.m_ptStart.y + 1), kDropCursorUnchanged) << "closer than 2 pixels: nothing";
  EXPECT_EQ(ctx.Move(rcStation.CenterPoint().x, rcStation.CenterPoint().y), kDropCursorArrow);
  EXPECT_EQ(ctx.m_dockTest.nKind, DOCK_TEST_INTO_CRAFT);
  EXPECT_EQ(ctx.m_rectLast, ctx.m_rectDrag);
  auto* p = DYNAMIC_DOWNCAST(DropTestScreen, ctx.DockMenuScreen(&menu, 777));
  ASSERT_NE(p, nullptr);
  EXPECT_TRUE(station_->HoldsScreen(p));
  EXPECT_EQ(p->GetScreenNo(), 777);
  EXPECT_EQ(p->m_nWidth, 320);
  EXPECT_EQ(p->m_nHeight, 200);
  EXPECT_EQ(p->m_nChartKind, 3);
  EXPECT_EQ(p->GetExtArgument(), CString("9"));
  EXPECT_NE(p->GetTitle().Find("行情"), -1);
  EXPECT_EQ(p->inits, 1);
  EXPECT_EQ(p->finished, 1);

  // Outside the station: a floating frame at the dragged float rectangle.
  TestDropContext away;
  away.m_pDockStation = station_;
  away.m_ptStart = CPoint(rcStation.left - 600, rcStation.top - 600);
  away.m_rectFloat = CRect(away.m_ptStart, CSize(330, 250));
  const CPoint pt = away.m_ptStart + CPoint(30, 20);
  EXPECT_EQ(away.Move(pt.x, pt.y), kDropCursorArrow);
  ASSERT_EQ(away.m_dockTest.nKind, DOCK_TEST_FLOAT);
  EXPECT_EQ(away.m_rectDrag, CRect(away.m_ptStart + CPoint(30, 20), CSize(330, 250)));
  CScreenBase* pFloat = away.DockMenuScreen(&menu, 778);
  ASSERT_NE(pFloat, nullptr);
  EXPECT_TRUE(pFloat->IsFloating());

  // A screen id the factory does not know opens nothing; neither does a missing record.
  MAINMENU unknown = MenuRecord("0779", "x", "9999", 100, 100);
  EXPECT_EQ(away.DockMenuScreen(&unknown, 779), nullptr);
  EXPECT_EQ(away.DockMenuScreen(nullptr, 780), nullptr);
  CPtrArray screens;
  EXPECT_EQ(station_->GetScreenList(screens, 0), 2);

  // The drop cursors are in the language resources.
  for (UINT id : {kDropCursorTop, kDropCursorNone, kDropCursorLeft, kDropCursorRight, kDropCursorBottom,
                  kDropCursorCenter})
    EXPECT_NE(::LoadCursor(AfxGetResourceHandle(), MAKEINTRESOURCE(id)), nullptr) << id;
}


// ---- Whole drags ------------------------------------------------------------------------

// The screen the factory makes for class 1001 in these tests.
class DragTestScreen : public CScreenBase {
  DECLARE_DYNCREATE(DragTestScreen)
 public:
  DragTestScreen() : CScreenBase(CScreenBase::GetScreenID("ID_SCREEN_SYSTEMCHART")) {}
};
IMPLEMENT_DYNCREATE(DragTestScreen, CScreenBase)

// A context that remembers the cursors it was asked to show.
class CursorLogContext : public CDockToolbarContext {
 public:
  std::vector<int> cursors;

 protected:
  void ShowCursor(int nCursor) override {
    cursors.push_back(nCursor);
    CDockToolbarContext::ShowCursor(nCursor);
  }
};

class DockDragTest : public termtest::MainFrameTest {
 protected:
  void SetUp() override {
    MainFrameTest::SetUp();
    if (HasFatalFailure()) return;
    // Screen 777 may be open several times; 778 names no screen class.
    std::vector<MAINMENU> records = {MenuRecord("0777", "行情", "1001", 320, 200, MENU_OPT_REPEAT),
                                     MenuRecord("0778", "无类", "0000", 320, 200)};
    for (MAINMENU& m : records) {
      m.viewMode = '0';
      memcpy(m.level, "fff", 3);
    }
    WriteMenu(records);
    CMainMenuMan::ResetMainMenuOnMemory();
    CMainMenuMan::ConvUserLevel("S1");
    ASSERT_EQ(CMainMenuMan::SetMainMenuOnMemory(), 1);
    ASSERT_TRUE(RegisterScreenClass("ID_SCREEN_SYSTEMCHART", RUNTIME_CLASS(DragTestScreen)));

    frame_ = new termtest::NoGreeksFrame;
    Load(frame_);
    AfxGetApp()->m_pMainWnd = frame_;
    frame_->GetMDIClient()->SetMDIMode(0);
    frame_->SetWindowPos(nullptr, 0, 0, 1000, 700, SWP_NOZORDER | SWP_SHOWWINDOW);
    frame_->RecalcLayout();
    platform::test::PumpMessages();
    station_ = frame_->GetMDIClient()->GetCurrentStation();
    ASSERT_NE(station_, nullptr);
    station_->GetWindowRect(&rcStation_);
  }
  void TearDown() override {
    RegisterScreenClass("ID_SCREEN_SYSTEMCHART", nullptr);
    CMainMenuMan::ResetMainMenuOnMemory();
    CMainMenuMan::ConvUserLevel("");
    MainFrameTest::TearDown();
  }

  void WriteMenu(const std::vector<MAINMENU>& records) {
    LONG key = 0;
    ASSERT_TRUE(GetDataSecurityKey(DATASECURITY_MENU_FILE_KEY, key));
    int32_t header = 1;
    std::string bytes(reinterpret_cast<const char*>(&header), sizeof(header));
    bytes.append(reinterpret_cast<const char*>(records.data()), records.size() * sizeof(MAINMENU));
    DataSecurity(reinterpret_cast<unsigned char*>(bytes.data()) + sizeof(header),
                 static_cast<int>(bytes.size() - sizeof(header)), key, 1);
    fs::create_directories("Table");
    std::ofstream("Table/menu_china.tbl", std::ios::binary) << bytes;
  }

  // Queues a mouse message to the station at a screen point, as the loop will read it.
  void Post(UINT message, CPoint ptScreen, WPARAM wParam = 0) {
    CPoint pt = ptScreen;
    station_->ScreenToClient(&pt);
    ASSERT_TRUE(::PostMessage(station_->GetSafeHwnd(), message, wParam, MAKELPARAM(pt.x, pt.y)));
  }
  void PostKey(UINT vk) { ASSERT_TRUE(::PostMessage(station_->GetSafeHwnd(), WM_KEYDOWN, vk, 0)); }

  int ScreenCount() {
    CPtrArray screens;
    return station_->GetScreenList(screens, 0);
  }

  // After every drag: nothing of the drag is held any more.
  void ExpectReleased(const CDockToolbarContext& ctx) {
    EXPECT_FALSE(ctx.IsTracking()) << "the desktop DC is released";
    EXPECT_FALSE(ctx.IsDesktopLocked()) << "the desktop is unlocked";
    EXPECT_EQ(::GetCapture(), nullptr) << "the capture is released";
  }

  termtest::NoGreeksFrame* frame_ = nullptr;
  CDockStation* station_ = nullptr;
  CRect rcStation_;
};

TEST_F(DockDragTest, NothingToDragOrAReleaseAtTheStartCreatesNothing) {
  const CPoint start = rcStation_.CenterPoint();
  struct Case {
    const char* what;
    int screen;
    CPoint release;
  } cases[] = {
      {"a release 1 pixel away", 777, start + CPoint(1, -1)},
      {"no menu entry", 9999, start + CPoint(50, 50)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Post(WM_MOUSEMOVE, start + CPoint(1, 1));
    Post(WM_LBUTTONUP, c.release);
    CDockToolbarContext ctx;
    EXPECT_EQ(ctx.StartDrag(start.x, start.y, c.screen), 0);
    EXPECT_EQ(ScreenCount(), 0);
    ExpectReleased(ctx);
    platform::test::PumpMessages();
  }
  // A zero screen class: the drop is made but no screen comes of it.
  Post(WM_MOUSEMOVE, start + CPoint(30, 0));
  Post(WM_LBUTTONUP, start + CPoint(30, 0));
  CDockToolbarContext ctx;
  EXPECT_EQ(ctx.StartDrag(start.x, start.y, 778), 1);
  EXPECT_EQ(ScreenCount(), 0);
  ExpectReleased(ctx);
}

TEST_F(DockDragTest, EscapeOrARightPressEndsWithOneAndCreatesNothing) {
  const CPoint start = rcStation_.CenterPoint();
  for (bool escape : {true, false}) {
    SCOPED_TRACE(escape ? "Escape" : "right press");
    Post(WM_MOUSEMOVE, start + CPoint(40, 40));
    if (escape)
      PostKey(VK_ESCAPE);
    else
      Post(WM_RBUTTONDOWN, start + CPoint(40, 40));
    Post(WM_LBUTTONUP, start + CPoint(40, 40));  // not reached
    CDockToolbarContext ctx;
    EXPECT_EQ(ctx.StartDrag(start.x, start.y, 777), 1);
    EXPECT_EQ(ScreenCount(), 0);
    ExpectReleased(ctx);
    platform::test::PumpMessages();
  }
}

TEST_F(DockDragTest, DropsJoinATabDockAtAnEdgeOrFloat) {
  // Into the empty station first: the screen fills it.
  const CPoint start = rcStation_.CenterPoint() + CPoint(-60, 0);
  Post(WM_MOUSEMOVE, rcStation_.CenterPoint());
  Post(WM_LBUTTONUP, rcStation_.CenterPoint());
  CursorLogContext ctx;
  ASSERT_EQ(ctx.StartDrag(start.x, start.y, 777), 1);
  ExpectReleased(ctx);
  ASSERT_EQ(ScreenCount(), 1);
  platform::test::PumpMessages();

  CPtrArray screens;
  station_->GetScreenList(screens, 0);
  auto* pFirst = static_cast<CScreenBase*>(screens[0]);
  CDockTab* pTab = pFirst->GetDockTab();
  ASSERT_NE(pTab, nullptr);
  CRect rcTab;
  pTab->GetWindowRect(&rcTab);
  const int head = pTab->GetTabHeadHeight();

  // 10 pixels inside every edge and below the tab head + 10: a tab of the same tab.
  const CPoint inside(rcTab.left + 10, rcTab.top + head + 10);
  Post(WM_MOUSEMOVE, inside);
  Post(WM_LBUTTONUP, inside);
  CursorLogContext join;
  ASSERT_EQ(join.StartDrag(start.x, start.y, 777), 1);
  ExpectReleased(join);
  EXPECT_EQ(join.m_dockTest.nKind, DOCK_TEST_SPLIT_TAB);
  EXPECT_EQ(join.m_nDropSide, DOCK_DIRECT_CENTER);
  EXPECT_EQ(join.GetLastCursor(), (int)kDropCursorCenter);
  ASSERT_FALSE(join.cursors.empty());
  EXPECT_EQ(join.cursors.back(), (int)kDropCursorCenter);
  ASSERT_EQ(ScreenCount(), 2);
  EXPECT_EQ(pTab->GetScreenCount(), 2) << "joined as a tab";
  platform::test::PumpMessages();

  // On the station's top edge: docked at the top, the arrow pointing down into it.
  const CPoint edge(rcStation_.CenterPoint().x, rcStation_.top);
  Post(WM_MOUSEMOVE, edge);
  Post(WM_LBUTTONUP, edge);
  CursorLogContext top;
  ASSERT_EQ(top.StartDrag(start.x, start.y, 777), 1);
  ExpectReleased(top);
  EXPECT_EQ(top.m_dockTest.nKind, DOCK_TEST_CRAFT_EDGE);
  EXPECT_EQ(top.m_nDropSide, DOCK_DIRECT_TOP);
  EXPECT_EQ(top.GetLastCursor(), (int)kDropCursorBottom);
  EXPECT_EQ(top.m_rectDrag.bottom, rcStation_.top + rcStation_.Height() / 3);
  ASSERT_EQ(ScreenCount(), 3);
  CPtrArray after;
  station_->GetScreenList(after, 0);
  for (INT_PTR i = 0; i < after.GetSize(); ++i) {
    auto* p = static_cast<CScreenBase*>(after[i]);
    if (p->GetDockTab() == pTab) continue;
    CRect rc;
    p->GetWindowRect(&rc);
    EXPECT_LT(rc.top, rcTab.top + rcTab.Height() / 2) << "the new screen sits above";
  }
  platform::test::PumpMessages();

  // Outside the station: a floating frame of the entry's size, moved with the pointer.
  const CPoint away(rcStation_.right + 40, rcStation_.bottom + 40);
  const CPoint startFloat = away - CPoint(100, 100);
  Post(WM_MOUSEMOVE, away);
  Post(WM_LBUTTONUP, away);
  CursorLogContext drift;
  ASSERT_EQ(drift.StartDrag(startFloat.x, startFloat.y, 777), 1);
  ExpectReleased(drift);
  EXPECT_EQ(drift.m_dockTest.nKind, DOCK_TEST_FLOAT);
  const CSize size(320 + 2 * ::GetSystemMetrics(SM_CXFRAME), 200 + 2 * ::GetSystemMetrics(SM_CYFRAME) + 24);
  EXPECT_EQ(drift.m_rectFloat, CRect(startFloat, size));
  EXPECT_EQ(drift.m_rectDrag, CRect(away, size));
  EXPECT_EQ(drift.GetLastCursor(), kDropCursorArrow);
  EXPECT_EQ(ScreenCount(), 4);
}

}  // namespace dock_drag_test
