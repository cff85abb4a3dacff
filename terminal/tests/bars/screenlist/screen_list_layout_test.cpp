// The screen-list toolbar's layout and the captions made from window texts.
#include <gtest/gtest.h>

#include <string>

#include "bars/screenlist/screen_list_toolbar.h"

namespace {

TEST(ScreenListLayoutTest, OldestButtonsGiveWayFirst) {
  struct Case {
    int right, listed;
    int x0, limit, overflow;
    std::vector<int> lefts;  // by listed index, newest first; -1 hidden
  } cases[] = {
      {300, 3, 245, 228, 1, {102, 5, -1}},
      {300, 0, 245, 228, 0, {}},
      {1000, 3, 945, 928, 0, {199, 102, 5}},
      {900, 9, 845, 828, 1, {684, 587, 490, 393, 296, 199, 102, 5, -1}},
      // The limit hides a button that the overflow count lets stand.
      {350, 3, 295, 278, 0, {-1, 102, 5}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.right << " wide, " << c.listed << " listed");
    SCREEN_LIST_LAYOUT layout;
    CalcScreenListLayout(CRect(0, 0, c.right, 24), c.listed, &layout);
    EXPECT_EQ(layout.nX0, c.x0);
    EXPECT_EQ(layout.nLimit, c.limit);
    EXPECT_EQ(layout.nOverflow, c.overflow);
    EXPECT_EQ(layout.rcSetup, CRect(c.x0, 4, c.x0 + 15, 19));
    EXPECT_EQ(layout.rcList.left, c.x0 + 17);
    EXPECT_EQ(layout.rcCloseAll.left, c.x0 + 34);
    ASSERT_EQ(layout.bShown.size(), c.lefts.size());
    for (size_t i = 0; i < c.lefts.size(); ++i) {
      EXPECT_EQ(layout.bShown[i] != FALSE, c.lefts[i] >= 0) << i;
      if (c.lefts[i] >= 0) {
        EXPECT_EQ(layout.rcButtons[i], CRect(c.lefts[i], 4, c.lefts[i] + 95, 23)) << i;
      }
    }
  }
}

TEST(ScreenListLayoutTest, WindowTextCaptionsKeepWholeCharacters) {
  struct Case {
    const char* what;
    std::string text, caption;
  } cases[] = {
      {"bytes 8 to 15 of 20", "0123456ABCDEFGHxyzzy", "ABCDEFGH"},
      {"seven bytes or fewer", "0123456", ""},
      {"empty", "", ""},
      {"a lead byte at byte 8", "0123456\xD6\xD0\xCE\xC4\xD7\xD6\xCC\xE5X", "\xD6\xD0\xCE\xC4\xD7\xD6\xCC\xE5"},
      {"the last character would pass 8 bytes", "0123456A\xD6\xD0\xCE\xC4\xD7\xD6\xCC\xE5", "A\xD6\xD0\xCE\xC4\xD7\xD6"},
      {"a character across byte 7 is dropped", "012345\xD6\xD0\xCE\xC4xyz", "\xCE\xC4xyz"},
      {"a lead byte at the very end", "0123456ABC\xD6", "ABC\xD6"},
  };
  for (const Case& c : cases) EXPECT_EQ(std::string(WindowTextCaption(c.text.c_str())), c.caption) << c.what;
  EXPECT_EQ(std::string(WindowTextCaption(nullptr)), "");
}

}  // namespace
