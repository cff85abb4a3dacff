// The menu view: titles in rows, sub-menus, captions, the pixels of entries and of the
// drop marker, hit testing and extending a selection.
#include <cstring>

#include "basekit/kitdata.h"
#include "menu_fixture.h"
#include "platform/testing/capture.h"

namespace menutest {
namespace {

// Builds menus from records written to disk, loads them with InitView, opens sub-menus with
// OnSelPopUp or mouse messages, and reads back the view's entries, rectangles, selection and
// pixels. SetUp writes the master first, and each test then writes its own user menu on top.
// Expected widths are measured at run time with Width, so the tests hold no fixed text widths. An
// entry's rectangle depends on which sub-menus are open, so a test must open a sub-menu before it
// measures or clicks inside.
class MenuViewTest : public MenuFixture {
 protected:
  // A master that knows the screens used below.
  void SetUp() override {
    MenuFixture::SetUp();
    MAINMENU grey = Rec('N', "0103", "Greyed screen");
    // This is the one master record given view mode '2'. The greying test writes 0103 into its
    // user menu with a plain Rec, so the grey it expects has to come from here.
    grey.viewMode = '2';
    WriteMaster({Rec('P', "", "All"), Rec('N', "0101", "Quote board"), Rec('N', "0102", "Order window"), grey,
                 Rec('N', "12", "Short number"), Rec('X', "", "")});
  }
  // Titles of these names, each with the given children, in one user menu.
  void LoadTitles(const std::vector<const char*>& titles, const std::vector<MAINMENU>& children = {}) {
    std::vector<MAINMENU> records;
    for (const char* t : titles) {
      // 'P' opens a level and 'X' closes it. Without the closing 'X' the next title would land
      // inside this one as a sub-menu.
      records.push_back(Rec('P', "", t));
      for (const MAINMENU& c : children) records.push_back(c);
      records.push_back(Rec('X', "", ""));
    }
    WriteUserMenu("titles", records);
    view_->InitView(0, "titles", 0);
  }
  // Returns entry indexes, not pointers. Children stand between the titles, so with sub-menus the
  // second title is not entry 1.
  std::vector<int> Titles() {
    std::vector<int> out;
    for (int i = 0; i < view_->GetEntryCount(); ++i)
      if (view_->IsTitle(view_->Entry(i))) out.push_back(i);
    return out;
  }
};

// Loading and resizing lay the titles out by different rules, so the first half computes the
// expected rectangles itself, while the second takes the row breaks from the view and checks that
// rows and titles join without gaps.
TEST_F(MenuViewTest, TitlesWrapIntoRowsTenPixelsApartAfterLoadingAndTouchingAfterAResize) {
  CMenuView& view = View(220, 300);
  LoadTitles({"Quotes and boards", "Orders and trades", "Options", "Settings and tools"});
  const std::vector<int> t = Titles();
  ASSERT_EQ(t.size(), 4u);
  const CRect first = view.Entry(t[0])->rect;
  EXPECT_EQ(first, CRect(10, 10, 10 + Width(view, "Quotes and boards"), 34));
  // Each later title adds 10 pixels; one that passes the right edge starts a row 10 px
  // below the last.
  int right = first.right, top = 10;
  for (size_t i = 1; i < t.size(); ++i) {
    const CRect r = view.Entry(t[i])->rect;
    const int w = Width(view, view.Entry(t[i])->caption);
    // The 10 extra pixels count towards the fit. With right at 150, a title 60 wide gives 220 and
    // stays, ending exactly at the edge; one 61 wide gives 221 and wraps to 10..71, this time
    // without the extra 10.
    if (right + w + 10 > 220) {
      // 34 is the row height of 24 plus the gap of 10.
      top += 34;
      EXPECT_EQ(r, CRect(10, top, 10 + w, top + 24)) << i;
    } else {
      EXPECT_EQ(r, CRect(right, top, right + w + 10, top + 24)) << i;
    }
    right = r.right;
  }
  // Without a wrap the row branch above would never run and the test would prove nothing about
  // rows.
  ASSERT_GT(top, 10) << "the titles should not fit one row";
  // After loading, the bar keeps a margin of 10 below the last row; the resize below drops it.
  EXPECT_EQ(view.m_nBarBottom, top + 24 + 10);

  // The width really changes, from 220 to 230, so the view gets a size message and lays the titles
  // out again.
  view.GetParent()->MoveWindow(0, 0, 230, 300);
  view.MoveWindow(0, 0, 230, 300);
  Pump();
  int rowTop = 10, x = 10;
  for (size_t i = 0; i < t.size(); ++i) {
    const CRect r = view.Entry(t[i])->rect;
    // A changed top marks a new row. It must stand exactly 24 below the last one, and its first
    // title must start at x = 10 again.
    if (i > 0 && r.top != rowTop) {
      EXPECT_EQ(r.top, rowTop + 24) << "rows touch after a resize";
      rowTop = r.top;
      x = 10;
    }
    EXPECT_EQ(r.left, x) << i;
    x = r.right;
  }
  EXPECT_EQ(view.m_nBarBottom, rowTop + 24);
}

// Neither width leaves room for the first title, yet it stays at the top; wrapping it would leave
// an empty first row. The second title shows both row steps: 10 + 34 = 44 after loading and 10 +
// 24 = 34 after the resize.
TEST_F(MenuViewTest, TheFirstTitleNeverWraps) {
  CMenuView& view = View(40, 200);
  LoadTitles({"A title far wider than the view", "Second"});
  const std::vector<int> t = Titles();
  EXPECT_EQ(view.Entry(t[0])->rect.TopLeft(), CPoint(10, 10));
  EXPECT_EQ(view.Entry(t[1])->rect.TopLeft(), CPoint(10, 44));
  view.MoveWindow(0, 0, 30, 200);
  Pump();
  EXPECT_EQ(view.Entry(t[0])->rect.TopLeft(), CPoint(10, 10));
  EXPECT_EQ(view.Entry(t[1])->rect.TopLeft(), CPoint(10, 34));
}

TEST_F(MenuViewTest, BarBottomIs24AfterInitView) {
  CMenuView& view = View(400, 300);
  EXPECT_EQ(view.m_nBarBottom, 24);
  LoadTitles({"One"});
  // One row gives 10 above, 24 for the title and 10 below.
  EXPECT_EQ(view.m_nBarBottom, 44);
  view.InitView(1, "", 0);
  EXPECT_EQ(view.m_nBarBottom, 24);
  EXPECT_EQ(view.GetEntryCount(), 0);
}

TEST_F(MenuViewTest, ASubMenuIsItsWidestCaptionPlus40WideWithShortSeparators) {
  CMenuView& view = View(500, 400);
  // 0101 gets a blank title on purpose. The master calls it "Quote board", but the caption below
  // must use the user menu's own record.
  LoadTitles({"File"}, {Rec('N', "0101", ""), Rec('S', "", ""), Rec('N', "12", "Short number")});
  view.OnSelPopUp(0, 0, 0);
  const CRect title = view.Entry(0)->rect;
  const CString a = view.MakeCaption(view.Entry(1)->record), b = view.MakeCaption(view.Entry(3)->record);
  EXPECT_EQ(b, "[12  ] Short number") << "the blanks of a short number stay";
  EXPECT_EQ(a, "[0101] ");
  const int widest = std::max(Width(view, a), Width(view, b));
  // All entries of a sub-menu share the width of the widest caption plus 40, and the first starts
  // right under its title.
  EXPECT_EQ(view.Entry(1)->rect, CRect(title.left, title.bottom, title.left + widest + 40, title.bottom + 24));
  // A separator is 10 high instead of 24, so it runs from 24 to 34 below the title and the next
  // entry starts at 34.
  EXPECT_EQ(view.Entry(2)->rect, CRect(title.left, title.bottom + 24, title.left + widest + 40, title.bottom + 34));
  EXPECT_EQ(view.Entry(3)->rect.top, title.bottom + 34);
  // The first entry of the sub-menu carries edge 1 and the last one edge 2.
  EXPECT_EQ(view.Entry(1)->edge, 1);
  EXPECT_EQ(view.Entry(3)->edge, 2);
  ASSERT_EQ(view.m_openPopups.size(), 1u);
  // The list holds the index of the opened entry, here title 0.
  EXPECT_EQ(view.m_openPopups[0], 0u);
}

TEST_F(MenuViewTest, ANestedPopupHasATriangleOfFiveLines) {
  CMenuView& view = View(500, 400);
  WriteUserMenu("nested", {Rec('P', "", "Top"), Rec('N', "0101", "Quote board with a long title"),
                           Rec('P', "", "Sub"), Rec('N', "0102", ""), Rec('X', "", ""), Rec('X', "", "")});
  view.InitView(0, "nested", 0);
  // The sub-menus are opened from the outside in: "Sub" has no place on the screen until "Top" is
  // open.
  view.OnSelPopUp(0, 0, 0);
  const int sub = Find(view, 'P', "Sub");
  view.OnSelPopUp(sub, 0, 0);
  ASSERT_EQ(view.m_openPopups.size(), 2u);
  const CRect r = view.Entry(sub)->rect;
  const CRect child = view.Entry(sub + 1)->rect;
  // The nested sub-menu overlaps its parent by 10 pixels and starts level with the entry that
  // opened it.
  EXPECT_EQ(child.TopLeft(), CPoint(r.right - 10, r.top)) << "a nested sub-menu opens at its parent's right";
  const COLORREF text = TIV_AFX_DATA::GetData().clrTextSteady;
  // Each step checks one column of the triangle at both ends, and the pixel just beyond each end.
  // In an entry 24 high, column 0 runs from top + 6 to top + 17, which is 12 pixels, and column 4
  // from top + 10 to top + 13, which is 4. The point is therefore on the right.
  for (int i = 0; i < 5; ++i) {
    const int x = r.right - 15 + i;
    SCOPED_TRACE(i);
    EXPECT_EQ(Pixel(view, x, r.top + 6 + i), text);
    EXPECT_EQ(Pixel(view, x, r.bottom - 7 - i), text);
    EXPECT_NE(Pixel(view, x, r.top + 5 + i), text);
    EXPECT_NE(Pixel(view, x, r.bottom - 6 - i), text);
  }
  // Opening another popup of the same depth closes the nested one.
  view.OnSelPopUp(1, 0, 0);
  EXPECT_EQ(view.m_openPopups.size(), 1u);
  // The entry of a closed sub-menu stays in the list at its index, but its rectangle is empty, so
  // no point can hit it.
  EXPECT_TRUE(view.Entry(sub + 1)->rect.IsRectEmpty());
}

// The grey entry stands first on purpose: a text colour left over from drawing it would show in
// the entry after it.
TEST_F(MenuViewTest, AGreyedEntryDoesNotGreyTheEntriesAfterIt) {
  CMenuView& view = View(500, 400);
  LoadTitles({"Screens"}, {Rec('N', "0103", "Greyed screen"), Rec('N', "0101", "Quote board")});
  view.OnSelPopUp(0, 0, 0);
  // Clears the selection before drawing, so that the counted text colours are those of unselected
  // entries.
  view.DelSelect();
  view.DrawMenu();
  // Counts exact colour matches and leaves out the outermost pixels, so a border line is not taken
  // for text.
  auto count = [&](const CRect& r, COLORREF c) {
    int n = 0;
    for (int y = r.top + 1; y < r.bottom - 1; ++y)
      for (int x = r.left + 2; x < r.right - 1; ++x) n += Pixel(view, x, y) == c;
    return n;
  };
  const COLORREF black = TIV_AFX_DATA::GetData().clrTextSteady, grey = ::GetSysColor(COLOR_GRAYTEXT);
  EXPECT_GT(count(view.Entry(1)->rect, grey), 0);
  EXPECT_EQ(count(view.Entry(1)->rect, black), 0);
  EXPECT_GT(count(view.Entry(2)->rect, black), 0);
}

TEST_F(MenuViewTest, ADropDownEntryOverATitleRowWinsTheHitTest) {
  CMenuView& view = View(120, 300);
  LoadTitles({"Quotes", "Orders and more"}, {Rec('N', "0101", "Quote board"), Rec('N', "0102", "Order window")});
  const std::vector<int> t = Titles();
  // The narrow view puts the second title at 44..68. The first title's sub-menu starts at 34 and
  // its first entry ends at 58, so y = 50 lies in both rectangles.
  ASSERT_EQ(view.Entry(t[1])->rect.top, 44) << "the second title should stand in a second row";
  view.OnSelPopUp(t[0], 0, 0);
  const CRect child = view.Entry(t[0] + 1)->rect;
  const CPoint over(child.left + 5, 50);
  ASSERT_TRUE(child.PtInRect(over));
  ASSERT_TRUE(view.Entry(t[1])->rect.PtInRect(over));
  EXPECT_EQ(view.FindIdx(over), t[0] + 1);
  // The titles start at (10, 10), so (1, 1) is outside every entry.
  EXPECT_EQ(view.FindIdx(CPoint(1, 1)), -1);
}

TEST_F(MenuViewTest, ShiftOrCtrlAddsEntriesOfTheSameDepthOnly) {
  CMenuView& view = View(500, 400);
  LoadTitles({"First", "Second"}, {Rec('N', "0101", "Quote board"), Rec('N', "0102", "Order window")});
  const std::vector<int> t = Titles();
  auto click = [&](int index, UINT keys) {
    // The centre is read at the moment of the click, because opening a sub-menu moves entries. The
    // entry must be showing: an empty rectangle would send the click to the wrong place.
    const CPoint p = view.Entry(index)->rect.CenterPoint();
    view.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON | keys, MAKELPARAM(p.x, p.y));
    view.SendMessage(WM_LBUTTONUP, keys, MAKELPARAM(p.x, p.y));
  };
  click(t[0], 0);
  // This works only after the click on the title, which opens the sub-menu and gives the entry its
  // rectangle.
  click(t[0] + 1, 0);
  EXPECT_EQ(view.CountSelectMenu(), 1);
  click(t[0] + 2, MK_SHIFT);
  EXPECT_EQ(view.CountSelectMenu(), 2);
  click(t[1], MK_CONTROL);  // a title: another depth
  // An entry of another depth replaces the selection instead of joining it, even with Ctrl held.
  EXPECT_EQ(view.CountSelectMenu(), 1);
  EXPECT_TRUE(view.Entry(t[1])->selected);
  // A click outside every entry with Shift changes nothing; without, it clears.
  view.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON | MK_SHIFT, MAKELPARAM(400, 300));
  EXPECT_EQ(view.CountSelectMenu(), 1);
  view.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(400, 300));
  EXPECT_EQ(view.CountSelectMenu(), 0);
  EXPECT_EQ(view.m_nCurrentIndex, -1);
  EXPECT_TRUE(view.m_openPopups.empty());
}

TEST_F(MenuViewTest, TheMarkerIsANotXorPenDrawnTwiceToRestoreThePixels) {
  CMenuView& view = View(500, 400);
  LoadTitles({"Marker"}, {Rec('N', "0101", "Quote board")});
  view.OnSelPopUp(0, 0, 0);
  // Pending painting must finish first. If it came between the two readings, the pixels would
  // differ for a reason other than the marker.
  view.UpdateWindow();
  const CRect r = view.Entry(1)->rect;
  CPoint origin(0, 0);
  view.ClientToScreen(&origin);
  const int x = origin.x + r.CenterPoint().x;
  std::vector<COLORREF> before;
  // The marker is read from the screen, not from the view's own picture, hence the screen
  // coordinates. Seven rows around the entry's top edge leave room for the 2-pixel line wherever
  // it falls there.
  for (int y = r.top - 3; y <= r.top + 3; ++y) before.push_back(platform::test::ReadPixel(x, origin.y + y));

  view.DrawCrossLine(r, 1, -1);
  const COLORREF pen = RGB(51, 153, 255);
  int changed = 0;
  for (int i = 0; i < 7; ++i) {
    const COLORREF now = platform::test::ReadPixel(x, origin.y + r.top - 3 + i);
    // The pen is not white, so this drawing mode changes every pixel it touches. Counting the
    // changed pixels therefore gives the true thickness.
    if (now == before[i]) continue;
    ++changed;
    // On white the result is the pen colour itself; on black it is the pen's inverse, RGB(204,
    // 102, 0). The mask clears the top byte, which the inversion would otherwise set.
    EXPECT_EQ(now, ~(pen ^ before[i]) & 0x00FFFFFF) << i;
  }
  EXPECT_EQ(changed, 2) << "a 2-pixel pen";

  // The same call is the way to remove the marker. It works only with the same rectangle and
  // arguments, since the second drawing must hit the very same pixels.
  view.DrawCrossLine(r, 1, -1);
  for (int i = 0; i < 7; ++i) EXPECT_EQ(platform::test::ReadPixel(x, origin.y + r.top - 3 + i), before[i]) << i;
}

}  // namespace
}  // namespace menutest

namespace menutest {
namespace {

// A picture for people to look at: two sub-menus open and the drop marker.
// For people to look at, compared with nothing: scripts/pictures writes it.
TEST_F(MenuViewTest, DISABLED_PictureOfAViewWithTwoSubMenusAndTheDropMarker) {
  CMenuView& view = View(520, 300);
  WriteUserMenu("picture",
                {Rec('P', "", "Quotes"), Rec('N', "0101", "Quote board"), Rec('N', "0102", "Order window"),
                 Rec('S', "", ""), Rec('P', "", "Options"), Rec('N', "0103", "Greyed screen"),
                 Rec('N', "12", "Short number"), Rec('X', "", ""), Rec('X', "", ""), Rec('P', "", "Orders"),
                 Rec('N', "0102", "Order window"), Rec('X', "", ""), Rec('P', "", "Empty"), Rec('X', "", "")});
  view.InitView(0, "picture", 0);
  // "Quotes" has to be open before "Options" inside it can open.
  view.OnSelPopUp(0, 0, 0);
  view.OnSelPopUp(Find(view, 'P', "Options"), 0, 0);
  // Paints the view first, since a later paint would cover the marker, which is drawn straight
  // onto the screen.
  view.UpdateWindow();
  // Two entries after "Options" is "Short number", so the marker lies inside the nested sub-menu.
  view.DrawCrossLine(view.Entry(Find(view, 'P', "Options") + 2)->rect, 1, -1);
  CRect rc;
  view.GetWindowRect(&rc);
  Shot(rc, "menuview_two_submenus_marker");
}

}  // namespace
}  // namespace menutest
