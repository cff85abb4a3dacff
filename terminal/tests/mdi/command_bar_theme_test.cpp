// The command-bar theme chosen by the skin.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "support/mainframe_fixture.h"
#include "bars/frame_bars.h"
#include "basekit/kitdata.h"
#include "platform/testing/capture.h"
#include "platform/testing/display.h"
#include "symboltable/symboltable.h"

namespace {

// Gives each test a loaded frame with the theme installed, and two helpers that read single
// pixels: one from what the theme paints for a bar, one from a theme bitmap. The skin index and
// the theme's bitmaps are shared by the whole process, so TearDown puts them back for the tests
// that follow.
class MdiThemeTest : public termtest::MainFrameTest {
 protected:
  void SetUp() override {
    char cwd[4096] = {};
    // The folder is noted before the base SetUp runs, so the screenshots go below the folder the
    // program was started in even if the working directory changes later.
    if (getcwd(cwd, sizeof(cwd))) distDir_ = cwd;
    oldSkin_ = TIV_AFX_DATA::GetData().nSkinIndex;
    MainFrameTest::SetUp();
    frame_ = new termtest::NoGreeksFrame;
    Load(frame_);
  }
  void TearDown() override {
    // The index is restored before Reload, which loads the bitmaps for the skin it finds set.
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
    // The bitmap is made to match the screen DC, because a new memory DC holds only a single
    // monochrome pixel.
    bitmap.CreateCompatibleBitmap(&screen, rc.Width(), rc.Height());
    CBitmap* pOld = mem.SelectObject(&bitmap);
    // A marker colour that no row of the skin table expects: where the theme paints nothing, it
    // shows up in the result instead of passing for a fill.
    mem.FillSolidRect(&rc, RGB(1, 2, 3));
    frame_->GetLeadingTheme()->FillCommandBarEntry(&mem, pBar);
    COLORREF clr = mem.GetPixel(pt);
    // The bitmap is declared after mem and so destroyed before it. GDI does not delete a bitmap
    // that is still selected into a DC, so the old one must go back first.
    mem.SelectObject(pOld);
    return clr;
  }
  // The top pixel of a theme bitmap.
  static COLORREF BitmapTop(int nIndex) {
    CDC mem;
    mem.CreateCompatibleDC(nullptr);
    CBitmap* pOld = mem.SelectObject(CLeadingTheme::GetBitmap(nIndex));
    COLORREF clr = mem.GetPixel(0, 0);
    // The theme's bitmap is shared, and GDI lets a bitmap be selected into only one DC at a time,
    // so it has to be released here for the theme to use it again.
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
  // The frame is shown and laid out first, since FillPixel takes the size of its bitmap from the
  // bar's client area.
  frame_->ShowWindow(SW_SHOW);
  frame_->RecalcLayout();
  platform::test::PumpMessages();

  // One row for each skin, with the bitmap IDs and colours it must give. Skin 9 is not a known one
  // and expects the same values as skin 0, which is the fallback.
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
    // Setting the index alone does not exchange bitmaps already loaded; the reload makes the theme
    // follow it.
    frame_->ReloadCommandBarTheme();
    EXPECT_EQ(CLeadingTheme::GetBitmapID(0, c.skin), c.menuBitmap);
    EXPECT_EQ(CLeadingTheme::GetBitmapID(2, c.skin), c.listBitmap);
    EXPECT_EQ(CLeadingTheme::GetBitmapID(3, c.skin), c.tickerBitmap);
    // Slot 1 is the one bitmap that does not depend on the skin.
    EXPECT_EQ(CLeadingTheme::GetBitmapID(1, c.skin), 1026u);
    for (int i = 0; i < kThemeBitmapCount; ++i) EXPECT_NE(CLeadingTheme::GetBitmap(i), nullptr) << i;

    // Heights of the bitmaps the bars use.
    EXPECT_EQ(CLeadingTheme::GetBarSize(kTickerBarID).cy, 16);
    EXPECT_EQ(CLeadingTheme::GetBarSize(kScreenListBarID).cy, 25);
    EXPECT_EQ(CLeadingTheme::GetBarSize(kMainToolbarID).cy, 30);
    // 4711 belongs to none of the bars and gets the default height of 23.
    EXPECT_EQ(CLeadingTheme::GetBarSize(4711).cy, 23);
    CLeadingTheme::SetTwoRowToolbar(1);
    EXPECT_EQ(CLeadingTheme::GetBarSize(kMainToolbarID).cy, 37);
    // The switch is static and would carry over into the next pass, which expects a height of 30
    // again.
    CLeadingTheme::SetTwoRowToolbar(0);

    // Fills: the ticker bar in the skin's colour, the screen-list bar from its bitmap.
    EXPECT_EQ(FillPixel(pTicker, CPoint(3, 3)), c.ticker);
    EXPECT_EQ(FillPixel(pList, CPoint(5, 0)), BitmapTop(2));
    CLeadingTheme* pTheme = frame_->GetLeadingTheme();
    // The third argument is the enabled state; it is the only difference between the two calls.
    // Skins 0 and 3 use the same colour for both states.
    EXPECT_EQ(pTheme->GetRectangleTextColor(FALSE, FALSE, TRUE, FALSE, FALSE, xtpBarTypeMenuBar, xtpBarTop), c.menuText);
    EXPECT_EQ(pTheme->GetRectangleTextColor(FALSE, FALSE, FALSE, FALSE, FALSE, xtpBarTypeMenuBar, xtpBarTop),
              c.menuTextOff);
    if (CXTPMenuBar* pMenu = frame_->GetCommandBars()->GetMenuBar(); pMenu && pMenu->GetSafeHwnd()) {
      CRect rc;
      pMenu->GetClientRect(&rc);
      // The bottom row of the menu bar holds the separating line, while the top row comes from the
      // bitmap, so both ends of the fill are looked at.
      EXPECT_EQ(FillPixel(pMenu, CPoint(rc.Width() / 2, rc.Height() - 1)), c.menuLine);
      EXPECT_EQ(FillPixel(pMenu, CPoint(rc.Width() / 2, 0)), BitmapTop(0));
    }
    frame_->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN | RDW_FRAME);
    platform::test::PumpMessages();
    // The picture is for people to look at; nothing compares it, and the checks above decide the
    // result.
    platform::test::CaptureWindowToPng(frame_->GetSafeHwnd(), shots + "/skin" + std::to_string(c.skin) + ".png");
  }
}

TEST_F(MdiThemeTest, HighlightTextAndBordersFollowTheControlState) {
  CLeadingTheme* pTheme = frame_->GetLeadingTheme();
  ASSERT_NE(pTheme, nullptr);
  // Each row is one control state with its text colour. pressed is a BOOL but has three values
  // here: 2 gives colour 47 while TRUE gives 45, so it must not be reduced to a plain bool. The
  // last two rows differ only in the bar's position, which turns 46 into 44.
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
  if (CXTPMenuBar* pMenu = frame_->GetCommandBars()->GetMenuBar()) {
    // The order is left, top, right, bottom: 2 pixels at the left and top, 3 at the right and
    // bottom.
    EXPECT_EQ(pTheme->GetCommandBarBorders(pMenu), CRect(2, 2, 3, 3));
  }
}

}  // namespace
