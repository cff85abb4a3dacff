// The drop zones of a toolbar screen dragged over a dock station, and the command-bar
// theme chosen by the skin.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "support/mainframe_fixture.h"
#include "bars/frame_bars.h"
#include "basekit/kitdata.h"
#include "platform/testing/capture.h"
#include "platform/testing/display.h"
#include "symboltable.h"

namespace {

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
  EXPECT_EQ(ctx.OnTrackMove(ctx.m_ptStart + CPoint(1, 1)), -1) << "closer than 2 pixels: nothing";
  EXPECT_EQ(ctx.OnTrackMove(rcStation.CenterPoint()), 0);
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
  EXPECT_EQ(away.OnTrackMove(pt), 0);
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

class MdiThemeTest : public termtest::MainFrameTest {
 protected:
  void SetUp() override {
    char cwd[4096] = {};
    if (getcwd(cwd, sizeof(cwd))) distDir_ = cwd;
    oldSkin_ = TIV_AFX_DATA::GetData().nSkinIndex;
    MainFrameTest::SetUp();
    frame_ = new termtest::NoGreeksFrame;
    Load(frame_);
  }
  void TearDown() override {
    TIV_AFX_DATA::GetData().nSkinIndex = oldSkin_;
    CLeadingTheme::SetTwoRowToolbar(0);
    CLeadingTheme::Reload();
    MainFrameTest::TearDown();
  }
  // The colour a bar's fill leaves at a point of its client area.
  COLORREF FillPixel(CXTPCommandBar* pBar, CPoint pt) {
    CClientDC screen(pBar);
    CRect rc;
    pBar->GetClientRect(&rc);
    CDC mem;
    mem.CreateCompatibleDC(&screen);
    CBitmap bitmap;
    bitmap.CreateCompatibleBitmap(&screen, rc.Width(), rc.Height());
    CBitmap* pOld = mem.SelectObject(&bitmap);
    mem.FillSolidRect(&rc, RGB(1, 2, 3));
    frame_->GetLeadingTheme()->FillCommandBarEntry(&mem, pBar);
    COLORREF clr = mem.GetPixel(pt);
    mem.SelectObject(pOld);
    return clr;
  }
  // The top pixel of a theme bitmap.
  static COLORREF BitmapTop(int nIndex) {
    CDC mem;
    mem.CreateCompatibleDC(nullptr);
    CBitmap* pOld = mem.SelectObject(CLeadingTheme::GetBitmap(nIndex));
    COLORREF clr = mem.GetPixel(0, 0);
    mem.SelectObject(pOld);
    return clr;
  }

  std::string distDir_;
  int oldSkin_ = 0;
  termtest::NoGreeksFrame* frame_ = nullptr;
};

TEST_F(MdiThemeTest, SkinChoosesBitmapsColoursAndBarHeights) {
  ASSERT_NE(frame_->GetLeadingTheme(), nullptr) << "the frame installs the theme";
  CTickerToolbar* pTicker = frame_->GetTickerBar();
  CSCreenListToolBar* pList = frame_->GetScreenListBar();
  ASSERT_NE(pTicker, nullptr);
  ASSERT_NE(pList, nullptr);
  frame_->ShowWindow(SW_SHOW);
  frame_->RecalcLayout();
  platform::test::PumpMessages();

  struct Case {
    int skin;
    UINT menuBitmap, listBitmap, tickerBitmap;
    COLORREF ticker, menuLine, menuText, menuTextOff;
  } cases[] = {
      {0, 1078, 1010, 1214, RGB(81, 81, 81), RGB(169, 169, 169), RGB(255, 255, 255), RGB(255, 255, 255)},
      {1, 1079, 1013, 1215, RGB(17, 28, 47), RGB(53, 92, 131), RGB(255, 255, 255), RGB(83, 110, 136)},
      {2, 1080, 1014, 1216, RGB(212, 208, 200), RGB(128, 128, 128), RGB(0, 0, 0), RGB(255, 255, 255)},
      {3, 1081, 1017, 1217, RGB(40, 40, 44), RGB(31, 31, 31), RGB(255, 255, 255), RGB(255, 255, 255)},
      {9, 1078, 1010, 1214, RGB(81, 81, 81), RGB(169, 169, 169), RGB(255, 255, 255), RGB(255, 255, 255)},
  };
  const std::string shots = distDir_ + "/screenshots/terminal/cmdtheme";
  std::filesystem::create_directories(shots);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.skin);
    TIV_AFX_DATA::GetData().nSkinIndex = c.skin;
    frame_->ReloadCommandBarTheme();
    EXPECT_EQ(CLeadingTheme::GetBitmapID(0, c.skin), c.menuBitmap);
    EXPECT_EQ(CLeadingTheme::GetBitmapID(2, c.skin), c.listBitmap);
    EXPECT_EQ(CLeadingTheme::GetBitmapID(3, c.skin), c.tickerBitmap);
    EXPECT_EQ(CLeadingTheme::GetBitmapID(1, c.skin), 1026u);
    for (int i = 0; i < kThemeBitmapCount; ++i) EXPECT_NE(CLeadingTheme::GetBitmap(i), nullptr) << i;

    // Heights of the bitmaps the bars use.
    EXPECT_EQ(CLeadingTheme::GetBarSize(kTickerBarID).cy, 16);
    EXPECT_EQ(CLeadingTheme::GetBarSize(kScreenListBarID).cy, 25);
    EXPECT_EQ(CLeadingTheme::GetBarSize(kMainToolbarID).cy, 30);
    EXPECT_EQ(CLeadingTheme::GetBarSize(4711).cy, 23);
    CLeadingTheme::SetTwoRowToolbar(1);
    EXPECT_EQ(CLeadingTheme::GetBarSize(kMainToolbarID).cy, 37);
    CLeadingTheme::SetTwoRowToolbar(0);

    // Fills: the ticker bar in the skin's colour, the screen-list bar from its bitmap.
    EXPECT_EQ(FillPixel(pTicker, CPoint(3, 3)), c.ticker);
    EXPECT_EQ(FillPixel(pList, CPoint(5, 0)), BitmapTop(2));
    CLeadingTheme* pTheme = frame_->GetLeadingTheme();
    EXPECT_EQ(pTheme->GetRectangleTextColor(FALSE, FALSE, TRUE, FALSE, FALSE, xtpBarTypeMenuBar, xtpBarTop), c.menuText);
    EXPECT_EQ(pTheme->GetRectangleTextColor(FALSE, FALSE, FALSE, FALSE, FALSE, xtpBarTypeMenuBar, xtpBarTop),
              c.menuTextOff);
    if (CXTPMenuBar* pMenu = frame_->GetCommandBars()->GetMenuBar(); pMenu && pMenu->GetSafeHwnd()) {
      CRect rc;
      pMenu->GetClientRect(&rc);
      EXPECT_EQ(FillPixel(pMenu, CPoint(rc.Width() / 2, rc.Height() - 1)), c.menuLine);
      EXPECT_EQ(FillPixel(pMenu, CPoint(rc.Width() / 2, 0)), BitmapTop(0));
    }
    frame_->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN | RDW_FRAME);
    platform::test::PumpMessages();
    platform::test::CaptureWindowToPng(frame_->GetSafeHwnd(), shots + "/skin" + std::to_string(c.skin) + ".png");
  }
}

TEST_F(MdiThemeTest, HighlightTextAndBordersFollowTheControlState) {
  CLeadingTheme* pTheme = frame_->GetLeadingTheme();
  ASSERT_NE(pTheme, nullptr);
  struct Case {
    BOOL selected, pressed, enabled, checked, popuped;
    XTPBarType type;
    XTPBarPosition pos;
    COLORREF expected;
  } cases[] = {
      {FALSE, FALSE, TRUE, FALSE, FALSE, xtpBarTypePopup, xtpBarPopup, RGB(0, 0, 0)},
      {FALSE, FALSE, FALSE, FALSE, FALSE, xtpBarTypePopup, xtpBarPopup, ::GetSysColor(COLOR_GRAYTEXT)},
      {TRUE, FALSE, TRUE, FALSE, FALSE, xtpBarTypeNormal, xtpBarTop, RGB(0, 0, 0)},
      {FALSE, FALSE, FALSE, FALSE, FALSE, xtpBarTypeNormal, xtpBarTop, pTheme->GetXtremeColor(60)},
      {FALSE, FALSE, TRUE, FALSE, TRUE, xtpBarTypeNormal, xtpBarTop, pTheme->GetXtremeColor(46)},
      {FALSE, 2, TRUE, FALSE, FALSE, xtpBarTypeNormal, xtpBarTop, pTheme->GetXtremeColor(47)},
      {FALSE, TRUE, TRUE, FALSE, FALSE, xtpBarTypeNormal, xtpBarTop, pTheme->GetXtremeColor(45)},
      {FALSE, FALSE, TRUE, TRUE, FALSE, xtpBarTypeNormal, xtpBarTop, pTheme->GetXtremeColor(45)},
      {FALSE, FALSE, TRUE, FALSE, FALSE, xtpBarTypeNormal, xtpBarTop, pTheme->GetXtremeColor(46)},
      {FALSE, FALSE, TRUE, FALSE, FALSE, xtpBarTypeNormal, xtpBarPopup, pTheme->GetXtremeColor(44)},
  };
  for (size_t i = 0; i < sizeof(cases) / sizeof(cases[0]); ++i) {
    const Case& c = cases[i];
    EXPECT_EQ(pTheme->GetRectangleTextColor(c.selected, c.pressed, c.enabled, c.checked, c.popuped, c.type, c.pos),
              c.expected)
        << "case " << i;
  }
  // Borders: the menu bar only.
  CXTPCommandBar* pTicker = frame_->GetTickerBar();
  ASSERT_NE(pTicker, nullptr);
  EXPECT_EQ(pTheme->GetCommandBarBorders(pTicker), CRect(0, 0, 0, 0));
  if (CXTPMenuBar* pMenu = frame_->GetCommandBars()->GetMenuBar())
    EXPECT_EQ(pTheme->GetCommandBarBorders(pMenu), CRect(2, 2, 3, 3));
}

}  // namespace
