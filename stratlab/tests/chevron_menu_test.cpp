// The chevron menu measures its items from the tool bar's image size and draws each one with
// the button's image and the tool-tip line of the command's string.
#include <gtest/gtest.h>

#include "chart_fixture.h"
#include "pixelcanvas.h"
#include "platform/afxbars.h"
#include "stratlab/shell/toolbars/chevronmenu.h"

namespace charttests {
namespace {

using stratlabtest::PixelCanvas;

constexpr COLORREF kImageColours[] = {RGB(200, 0, 0), RGB(0, 0, 200), RGB(0, 150, 0)};
// 8113 and 8076 have prompts with a tool-tip line; 62503 is a string without a newline.
constexpr UINT kButtons[] = {8113, ID_SEPARATOR, 8076, 62503};

class ChevronMenuTest : public ChartTest {
 protected:
  void SetUp() override {
    ChartTest::SetUp();
    ASSERT_TRUE(bar_.Create(&parent_));
    // An image well of three solid 16 x 15 images.
    CClientDC screen(nullptr);
    CBitmap well;
    well.CreateCompatibleBitmap(&screen, 48, 15);
    CDC mem;
    mem.CreateCompatibleDC(&screen);
    CBitmap* old = mem.SelectObject(&well);
    for (int i = 0; i < 3; ++i) mem.FillSolidRect(i * 16, 0, 16, 15, kImageColours[i]);
    mem.SelectObject(old);
    ASSERT_TRUE(bar_.SetBitmap(static_cast<HBITMAP>(well.GetSafeHandle())));
    ASSERT_TRUE(bar_.SetButtons(kButtons, 4));
  }
  void TearDown() override {
    bar_.DestroyWindow();
    ChartTest::TearDown();
  }
  // Draws the item into a fresh 180 x 19 menu-coloured canvas.
  void Draw(CTivChevronMenu& menu, PixelCanvas& canvas, UINT nID, UINT nState) {
    canvas.Fill(::GetSysColor(COLOR_MENU));
    DRAWITEMSTRUCT dis{};
    dis.CtlType = ODT_MENU;
    dis.itemID = nID;
    dis.itemAction = ODA_DRAWENTIRE;
    dis.itemState = nState;
    dis.hDC = canvas.dc().GetSafeHdc();
    dis.rcItem = CRect(0, 0, canvas.width(), canvas.height());
    menu.DrawItem(&dis);
  }
  // The painted area of the text column, in pixels other than the given background.
  static CRect TextArea(const PixelCanvas& canvas, COLORREF back) {
    CRect painted;
    for (int y = 0; y < canvas.height(); ++y)
      for (int x = 16 + 14; x < canvas.width(); ++x)
        if (canvas.At(x, y) != back) painted |= CRect(x, y, x + 1, y + 1);
    return painted;
  }
  CToolBar bar_;
};

TEST_F(ChevronMenuTest, ItemSizeFollowsTheBarsImagesAndNothingWithoutABar) {
  CTivChevronMenu menu(&bar_);
  MEASUREITEMSTRUCT mis{ODT_MENU, 0, 8113, 7, 7, 0};
  menu.MeasureItem(&mis);
  EXPECT_EQ(mis.itemWidth, 16u + 118u);
  EXPECT_EQ(mis.itemHeight, 15u + 4u);

  CTivChevronMenu lone;
  MEASUREITEMSTRUCT untouched{ODT_MENU, 0, 8113, 7, 7, 0};
  lone.MeasureItem(&untouched);
  EXPECT_EQ(untouched.itemWidth, 7u);
  PixelCanvas canvas(180, 19);
  Draw(lone, canvas, 8113, 0);
  EXPECT_TRUE(canvas.Painted(::GetSysColor(COLOR_MENU)).IsRectEmpty());
}

TEST_F(ChevronMenuTest, ItemShowsTheButtonsImageAndTheTipLineOnly) {
  CTivChevronMenu menu(&bar_);
  PixelCanvas canvas(180, 19);
  const COLORREF back = ::GetSysColor(COLOR_MENU);
  // 8076 is the third button but the second image (the separator has none).
  Draw(menu, canvas, 8076, 0);
  EXPECT_EQ(canvas.At(4, 2), kImageColours[1]);
  EXPECT_EQ(canvas.At(4 + 15, 2 + 14), kImageColours[1]);
  EXPECT_EQ(canvas.At(4 + 16, 2), back);
  const CRect text = TextArea(canvas, back);
  EXPECT_FALSE(text.IsRectEmpty());
  EXPECT_GE(text.left, 16 + 14);
  EXPECT_LE(text.right, 180 - 4);
  EXPECT_EQ(CTivChevronMenu::TipTextOf(8076), CString("新图表"));

  // A string without a newline shows no text; a command without a button shows no image.
  EXPECT_EQ(CTivChevronMenu::TipTextOf(62503), CString());
  Draw(menu, canvas, 62503, 0);
  EXPECT_EQ(canvas.At(4, 2), kImageColours[2]);
  EXPECT_TRUE(TextArea(canvas, back).IsRectEmpty());
}

TEST_F(ChevronMenuTest, StatesFrameTheImageAndColourTheItem) {
  CTivChevronMenu menu(&bar_);
  PixelCanvas canvas(180, 19);
  const COLORREF shadow = ::GetSysColor(COLOR_BTNSHADOW);
  const COLORREF hilite = ::GetSysColor(COLOR_BTNHIGHLIGHT);
  // The frame is the image rectangle (4, 2, 16 x 15) grown by 2.
  struct Case {
    UINT state;
    COLORREF topLeft, bottomRight, textBack;
  } cases[] = {
      {ODS_CHECKED, shadow, hilite, ::GetSysColor(COLOR_MENU)},        // sunken
      {ODS_SELECTED, hilite, shadow, ::GetSysColor(COLOR_HIGHLIGHT)},  // raised, highlighted
      {0, ::GetSysColor(COLOR_BTNFACE), ::GetSysColor(COLOR_BTNFACE), ::GetSysColor(COLOR_MENU)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.state);
    Draw(menu, canvas, 8113, c.state);
    EXPECT_EQ(canvas.At(2, 0), c.topLeft);
    EXPECT_EQ(canvas.At(4 + 16 + 1, 2 + 15 + 1), c.bottomRight);
    EXPECT_EQ(canvas.At(179, 18), c.textBack);
    EXPECT_EQ(canvas.At(4 + 8, 2 + 7), kImageColours[0]);
  }
  // A grayed item draws its image in the disabled look, not in the image's colour.
  Draw(menu, canvas, 8113, ODS_GRAYED);
  EXPECT_NE(canvas.At(4 + 8, 2 + 7), kImageColours[0]);
}

}  // namespace
}  // namespace charttests
