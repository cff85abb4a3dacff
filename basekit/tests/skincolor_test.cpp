// The skin colours of the system's controls.
#include <vector>

#include "kittest.h"

namespace kittest {
namespace {

std::vector<COLORREF> Table(const CONTROL_SKIN_COLOR& colors) {
  return std::vector<COLORREF>(colors.GetColorTable(), colors.GetColorTable() + SKIN_ALL_COLORS);
}

CONTROL_SKIN_COLOR Skin(int skin) {
  CONTROL_SKIN_COLOR colors;
  colors.SetSkinColor(skin);
  return colors;
}

TEST(SkinColorTest, TheInitialColorsAreInPlace) {
  CONTROL_SKIN_COLOR colors;
  EXPECT_EQ(colors.GetTabColor(0, 0), RGB(163, 163, 163));
  EXPECT_EQ(colors.GetTabColor(4, 1), RGB(0, 0, 0));
  EXPECT_EQ(colors.GetPublicBtnColor(0, 1), RGB(83, 83, 84));
  EXPECT_EQ(colors.GetPublicBtnColor(3, 3), RGB(208, 208, 209));
  EXPECT_EQ(colors.GetPublicBtnColor(6, 1), RGB(232, 236, 226));
  EXPECT_EQ(colors.GetThemeColor(3, 2), RGB(230, 230, 230));
  // Stored section by section, property by property.
  const COLORREF* table = colors.GetColorTable();
  EXPECT_EQ(table[2 * 1 + 0], RGB(247, 247, 247));                 // tab 1/0
  EXPECT_EQ(table[SKIN_TAB_COLORS + 4 * 2 + 2], RGB(200, 200, 200)); // button 2/2
  EXPECT_EQ(table[SKIN_TAB_COLORS + SKIN_BUTTON_COLORS + 3 * 1], RGB(255, 255, 255));
  const CONTROL_SKIN_COLOR::SPUBLICBTNCOLORSECTION buttons = colors.GetPublicBtnColor();
  EXPECT_EQ(buttons.clrColor[4][1], RGB(216, 219, 212));
  EXPECT_EQ(colors.GetTabColor(5, 0), CLR_INVALID);
}

TEST(SkinColorTest, ASkinSetsTabsAndThemedPartsButNotButtons) {
  struct {
    int skin;
    COLORREF tab1, tab4, themed0, themed3State2;
  } cases[] = {
      {0, RGB(255, 191, 191), RGB(225, 0, 0), RGB(115, 25, 33), RGB(214, 0, 0)},
      {3, RGB(239, 225, 212), RGB(172, 65, 0), RGB(85, 45, 13), RGB(162, 102, 51)},
  };
  for (const auto& c : cases) {
    CONTROL_SKIN_COLOR colors = Skin(c.skin);
    EXPECT_EQ(colors.GetTabColor(1, 1), c.tab1);
    EXPECT_EQ(colors.GetTabColor(4, 1), c.tab4);
    EXPECT_EQ(colors.GetThemeColor(0, 1), c.themed0);
    EXPECT_EQ(colors.GetThemeColor(3, 2), c.themed3State2);
    EXPECT_EQ(colors.GetTabColor(0, 1), RGB(0, 0, 0));  // the selected tab's outline
    EXPECT_EQ(colors.GetTabColor(2, 0), RGB(238, 238, 238));
    EXPECT_EQ(colors.GetThemeColor(2, 0), RGB(247, 247, 247));
  }
  const CONTROL_SKIN_COLOR initial;
  for (int skin = 0; skin < SKIN_COLOR_COUNT; ++skin) {
    const std::vector<COLORREF> table = Table(Skin(skin));
    const std::vector<COLORREF> start = Table(initial);
    EXPECT_TRUE(std::equal(table.begin() + SKIN_TAB_COLORS, table.begin() + SKIN_TAB_COLORS + SKIN_BUTTON_COLORS,
                           start.begin() + SKIN_TAB_COLORS))
        << skin;
  }
}

TEST(SkinColorTest, SkinsOutsideTheRangeAndUnknownKeysGiveSkinZero) {
  const std::vector<COLORREF> zero = Table(Skin(0));
  EXPECT_EQ(Table(Skin(18)), zero);
  EXPECT_EQ(Table(Skin(-1)), zero);
  EXPECT_NE(Table(Skin(7)), zero);
  CONTROL_SKIN_COLOR byKey;
  byKey.SetSkinColor(RGB(238, 246, 222));  // the key of skin 7
  EXPECT_EQ(Table(byKey), Table(Skin(7)));
  EXPECT_EQ(CONTROL_SKIN_COLOR::GetSkinKeyColor(7), RGB(238, 246, 222));
  byKey.SetSkinColor(RGB(1, 2, 3));
  EXPECT_EQ(Table(byKey), zero);
  // Every skin has its own colours.
  for (int a = 0; a < SKIN_COLOR_COUNT; ++a)
    for (int b = a + 1; b < SKIN_COLOR_COUNT; ++b) EXPECT_NE(Table(Skin(a)), Table(Skin(b))) << a << " " << b;
}

TEST(SkinColorTest, ReleaseGivesTheInitialColorsBack) {
  CONTROL_SKIN_COLOR::GetInstance()->SetSkinColor(5);
  EXPECT_EQ(CONTROL_SKIN_COLOR::GetInstance(), CONTROL_SKIN_COLOR::GetInstance());
  EXPECT_EQ(Table(*CONTROL_SKIN_COLOR::GetInstance()), Table(Skin(5)));
  CONTROL_SKIN_COLOR::Release();
  EXPECT_EQ(Table(*CONTROL_SKIN_COLOR::GetInstance()), Table(CONTROL_SKIN_COLOR()));
  CONTROL_SKIN_COLOR::Release();
}

TEST(SkinColorTest, CopiesCarryAllColors) {
  CONTROL_SKIN_COLOR source = Skin(12);
  CONTROL_SKIN_COLOR copy(source);
  EXPECT_EQ(Table(copy), Table(source));
  CONTROL_SKIN_COLOR assigned;
  assigned = source;
  EXPECT_EQ(Table(assigned), Table(source));
  assigned.InitColor();
  EXPECT_EQ(Table(assigned), Table(CONTROL_SKIN_COLOR()));
}

}  // namespace
}  // namespace kittest
