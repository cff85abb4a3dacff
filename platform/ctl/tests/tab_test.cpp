// The tab control: selection by mouse and keyboard with TCN_SELCHANGING (refusable) then
// TCN_SELCHANGE, items and their data, the geometry messages, rows, scroll arrows, owner
// drawing and tool tips.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "comctl_basic_test.h"
#include "platform/clock.h"

namespace {

using namespace basictest;

// These tests drive tab controls with clicks, keys and messages, then compare the notifications
// logged for the parent with the state the control reports. Make fills a control with numbered
// items and empties the log afterwards, so a test sees only the events it causes. A callback
// stored through TheAnswer can watch messages as they arrive, or answer one by setting the result
// and returning true. Clicks on tabs aim at rectangles the control itself reports, so they do not
// depend on font widths. TabSides repeats one geometry test for several tab placements.
class TabTest : public BasicCtlTest {
 protected:
  HWND Make(DWORD style, int w = 400, int h = 200, int count = 3) {
    HWND tab = Child(WC_TABCONTROL, style | WS_CLIPSIBLINGS, 10, 10, w, h, 500);
    const char* names[] = {"General", "Orders", "Positions", "Fills", "Accounts", "Charts", "Alerts", "Settings",
                           "History", "Help"};
    // Item i carries 1000 + i as its data, so tab 2 holds 1002; the owner-drawing test relies on
    // this.
    for (int i = 0; i < count; ++i) Insert(tab, i, names[i % 10], 1000 + i);
    Events().clear();
    return tab;
  }
  // Returns the index the control really used, which can differ from `at`: asking for 99 with two
  // tabs present gives 2.
  static int Insert(HWND tab, int at, const char* text, LPARAM data = 0) {
    TCITEM it{};
    it.mask = TCIF_TEXT | TCIF_PARAM;
    it.pszText = const_cast<char*>(text);
    it.lParam = data;
    return TabCtrl_InsertItem(tab, at, &it);
  }
  // The check sits in the helper so that a bad index fails the test where it is used, instead of
  // passing on an empty rectangle unnoticed.
  static RECT ItemRect(HWND tab, int i) {
    RECT r{};
    EXPECT_TRUE(TabCtrl_GetItemRect(tab, i, &r));
    return r;
  }
  static POINT Center(const RECT& r) { return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }
  void ClickItem(HWND tab, int i) {
    POINT c = Center(ItemRect(tab, i));
    Click(tab, c.x, c.y);
  }
  static std::string Text(HWND tab, int i) {
    char buf[64] = {};
    TCITEM it{};
    it.mask = TCIF_TEXT;
    it.pszText = buf;
    // The control needs the buffer size to limit its copy; the limit includes the terminator.
    it.cchTextMax = sizeof buf;
    TabCtrl_GetItem(tab, i, &it);
    return buf;
  }
};

TEST_F(TabTest, ClickingATabSendsSelChangingThenSelChangeThenClick) {
  HWND tab = Make(0);
  ASSERT_EQ(TabCtrl_GetCurSel(tab), 0);
  // -2 is neither a tab index nor the -1 for no selection, so a notification that never came
  // cannot pass the checks.
  int selDuringChanging = -2, selDuringChange = -2;
  // Returns false throughout, so it only observes and the change goes ahead. It reads the
  // selection during the notification, because afterwards both values would be the same.
  TheAnswer() = [&](HWND, UINT msg, WPARAM, LPARAM lParam, LRESULT*) {
    if (msg != WM_NOTIFY) return false;
    UINT code = reinterpret_cast<NMHDR*>(lParam)->code;
    if (code == TCN_SELCHANGING) selDuringChanging = TabCtrl_GetCurSel(tab);
    if (code == TCN_SELCHANGE) selDuringChange = TabCtrl_GetCurSel(tab);
    return false;
  };
  ClickItem(tab, 2);
  EXPECT_EQ(TabCtrl_GetCurSel(tab), 2);
  EXPECT_EQ(Codes(tab), (std::vector<UINT>{TCN_SELCHANGING, TCN_SELCHANGE, static_cast<UINT>(NM_CLICK)}));
  EXPECT_EQ(selDuringChanging, 0) << "asked before the change";
  EXPECT_EQ(selDuringChange, 2) << "told after it";
  EXPECT_EQ(Events()[0].id, 500u);
  EXPECT_EQ(GetFocus(), tab);

  Events().clear();
  ClickItem(tab, 2);
  EXPECT_EQ(Codes(tab), (std::vector<UINT>{static_cast<UINT>(NM_CLICK)})) << "the selected tab again changes nothing";
}

TEST_F(TabTest, AParentCanRefuseTheChange) {
  HWND tab = Make(0);
  TheAnswer() = [](HWND, UINT msg, WPARAM, LPARAM lParam, LRESULT* r) {
    // TRUE as the reply to TCN_SELCHANGING forbids the change, and returning true marks *r as the
    // reply to use.
    if (msg == WM_NOTIFY && reinterpret_cast<NMHDR*>(lParam)->code == TCN_SELCHANGING) {
      *r = TRUE;
      return true;
    }
    return false;
  };
  ClickItem(tab, 1);
  EXPECT_EQ(TabCtrl_GetCurSel(tab), 0);
  std::vector<UINT> codes = Codes(tab);
  EXPECT_EQ(std::count(codes.begin(), codes.end(), TCN_SELCHANGE), 0);
  // The keyboard asks the parent in the same way, so the arrow is refused as well.
  Key(VK_RIGHT);
  EXPECT_EQ(TabCtrl_GetCurSel(tab), 0);
}

TEST_F(TabTest, ArrowKeysReportTheKeyThenMoveTheSelection) {
  HWND tab = Make(0);
  SetFocus(tab);
  Pump();
  // Drops anything the focus change itself logged.
  Events().clear();
  Key(VK_RIGHT);
  EXPECT_EQ(TabCtrl_GetCurSel(tab), 1);
  ASSERT_EQ(Codes(tab), (std::vector<UINT>{TCN_KEYDOWN, TCN_SELCHANGING, TCN_SELCHANGE}));
  EXPECT_EQ(Events()[0].vkey, VK_RIGHT);
  // The first press ended on tab 1, so these two would reach 3; the selection stays at 2 and does
  // not wrap round.
  Key(VK_RIGHT);
  Key(VK_RIGHT);
  EXPECT_EQ(TabCtrl_GetCurSel(tab), 2) << "stops at the last tab";
  Events().clear();
  Key(VK_LEFT);
  EXPECT_EQ(TabCtrl_GetCurSel(tab), 1);
  Key(VK_HOME);
  // With the key report last, no selection change followed it: Home is reported but does not move
  // the selection.
  EXPECT_EQ(Codes(tab).back(), TCN_KEYDOWN) << "every key is reported";
  // This answer stops a dialog from using the arrows to move between controls.
  EXPECT_EQ(SendMessage(tab, WM_GETDLGCODE, 0, 0) & DLGC_WANTARROWS, DLGC_WANTARROWS);
}

TEST_F(TabTest, SetCurSelChangesQuietly) {
  HWND tab = Make(0);
  // The result is the previous selection, or -1 for an index that does not exist, which leaves the
  // selection alone.
  EXPECT_EQ(TabCtrl_SetCurSel(tab, 2), 0);
  EXPECT_EQ(TabCtrl_SetCurSel(tab, 1), 2);
  EXPECT_EQ(TabCtrl_SetCurSel(tab, 7), -1);
  EXPECT_EQ(TabCtrl_GetCurSel(tab), 1);
  EXPECT_TRUE(Codes().empty());
  // Unlike TCM_SETCURSEL above, this message sends both notifications.
  SendMessage(tab, TCM_SETCURFOCUS, 2, 0);
  EXPECT_EQ(TabCtrl_GetCurSel(tab), 2) << "TCM_SETCURFOCUS selects tabs (not buttons) as the user would";
  EXPECT_EQ(Codes(tab), (std::vector<UINT>{TCN_SELCHANGING, TCN_SELCHANGE}));
}

TEST_F(TabTest, ItemsKeepTheirTextDataStateAndImage) {
  HWND tab = Make(0, 400, 200, 0);
  EXPECT_EQ(TabCtrl_GetCurSel(tab), -1);
  EXPECT_EQ(Insert(tab, 0, "B", 2), 0);
  EXPECT_EQ(TabCtrl_GetCurSel(tab), 0) << "the first tab is selected";
  // Inserting in front pushes "B" from 0 to 1, and the selection index moves with it.
  EXPECT_EQ(Insert(tab, 0, "A", 1), 0);
  EXPECT_EQ(TabCtrl_GetCurSel(tab), 1) << "the selection follows its tab";
  EXPECT_EQ(Insert(tab, 99, "C", 3), 2) << "past the end appends";
  EXPECT_EQ(TabCtrl_GetItemCount(tab), 3);
  EXPECT_EQ(Text(tab, 0), "A");
  EXPECT_EQ(Text(tab, 2), "C");

  TCITEM it{};
  it.mask = TCIF_PARAM | TCIF_IMAGE | TCIF_STATE;
  // Only the state bits named in this mask are reported, so without it the highlight would not
  // show up in dwState.
  it.dwStateMask = TCIS_HIGHLIGHTED;
  ASSERT_TRUE(TabCtrl_GetItem(tab, 1, &it));
  EXPECT_EQ(it.lParam, 2);
  EXPECT_EQ(it.iImage, -1);
  EXPECT_EQ(it.dwState, 0u);
  EXPECT_TRUE(TabCtrl_HighlightItem(tab, 1, TRUE));
  ASSERT_TRUE(TabCtrl_GetItem(tab, 1, &it));
  EXPECT_EQ(it.dwState, static_cast<DWORD>(TCIS_HIGHLIGHTED));

  TCITEM set{};
  set.mask = TCIF_TEXT;
  set.pszText = const_cast<char*>("中文标签");
  EXPECT_TRUE(TabCtrl_SetItem(tab, 1, &set));
  EXPECT_EQ(Text(tab, 1), "中文标签");
  // With two-byte characters, three bytes beside the terminator hold one whole character, and the
  // odd byte must not receive half of the next.
  char small[4] = {};
  TCITEM cut{};
  cut.mask = TCIF_TEXT;
  cut.pszText = small;
  cut.cchTextMax = sizeof small;
  TabCtrl_GetItem(tab, 1, &cut);
  EXPECT_EQ(std::string(small), "中") << "cut to the buffer, never half a character";

  EXPECT_TRUE(TabCtrl_DeleteItem(tab, 1));
  // No neighbour takes over the selection, so a caller that deletes the current tab has to select
  // another one itself.
  EXPECT_EQ(TabCtrl_GetCurSel(tab), -1) << "deleting the selected tab leaves none selected";
  EXPECT_EQ(Text(tab, 1), "C");
  EXPECT_FALSE(TabCtrl_DeleteItem(tab, 5));
  EXPECT_TRUE(TabCtrl_DeleteAllItems(tab));
  EXPECT_EQ(TabCtrl_GetItemCount(tab), 0);
}

TEST_F(TabTest, ExtraBytesTravelWithEachItem) {
  HWND tab = Make(0, 400, 200, 0);
  struct Record {
    TCITEMHEADER header;
    char payload[12];
  };
  // Twelve bytes now take the place of the usual lParam in each item. The size has to be fixed
  // before items exist, as the last check of this test shows.
  EXPECT_TRUE(TabCtrl_SetItemExtra(tab, 12));
  Record in{};
  in.header.mask = TCIF_TEXT | TCIF_PARAM;
  in.header.pszText = const_cast<char*>("x");
  // Eleven letters and the terminator make exactly 12 bytes.
  std::memcpy(in.payload, "abcdefghijk", 12);
  // The payload starts where TCITEM's lParam is.
  static_assert(offsetof(TCITEM, lParam) >= sizeof(TCITEMHEADER));
  // The payload starts at lParam and may run past the end of TCITEM, so the buffer has 16 bytes to
  // spare. The alignment makes the cast to TCITEM* valid.
  alignas(TCITEM) unsigned char buf[sizeof(TCITEM) + 16] = {};
  TCITEM* item = reinterpret_cast<TCITEM*>(buf);
  item->mask = TCIF_TEXT | TCIF_PARAM;
  item->pszText = const_cast<char*>("x");
  std::memcpy(&item->lParam, in.payload, 12);
  EXPECT_EQ(TabCtrl_InsertItem(tab, 0, item), 0);
  // Reading copies the full 12 bytes too, so this buffer needs the same spare room.
  alignas(TCITEM) unsigned char out[sizeof(TCITEM) + 16] = {};
  TCITEM* got = reinterpret_cast<TCITEM*>(out);
  got->mask = TCIF_PARAM;
  ASSERT_TRUE(TabCtrl_GetItem(tab, 0, got));
  EXPECT_EQ(std::memcmp(&got->lParam, "abcdefghijk", 12), 0);
  EXPECT_FALSE(TabCtrl_SetItemExtra(tab, 4)) << "only before the first item";
}

TEST_F(TabTest, TabWidthsFollowTextPaddingMinimumAndFixedSizes) {
  HWND tab = Make(0, 500, 200, 0);
  Insert(tab, 0, "A");
  Insert(tab, 1, "A much longer caption");
  RECT a = ItemRect(tab, 0), b = ItemRect(tab, 1);
  EXPECT_EQ(a.right, b.left) << "tabs touch";
  EXPECT_GT(b.right - b.left, a.right - a.left);
  // The call returns the old minimum, which must be the width "A" had before the call.
  EXPECT_EQ(a.right - a.left, TabCtrl_SetMinTabWidth(tab, 20)) << "a short tab has the minimum width";
  RECT a2 = ItemRect(tab, 0);
  EXPECT_LT(a2.right - a2.left, a.right - a.left);
  RECT b1 = ItemRect(tab, 1);
  TabCtrl_SetPadding(tab, 16, 3);
  RECT b2 = ItemRect(tab, 1);
  // Padding grows on the left and the right, so 20 more pixels means 10 a side: from 6 to 16.
  EXPECT_EQ((b2.right - b2.left) - (b1.right - b1.left), 20) << "padding counts on both sides";
  // Without TCS_FIXEDWIDTH only the height counts, hence the width of 0. The 77 below takes effect
  // because the style has been added by then.
  TabCtrl_SetItemSize(tab, 0, 30);
  EXPECT_EQ(ItemRect(tab, 1).bottom - ItemRect(tab, 1).top, 30) << "the height applies to every tab";

  SetWindowLong(tab, GWL_STYLE, GetWindowLong(tab, GWL_STYLE) | TCS_FIXEDWIDTH);
  TabCtrl_SetItemSize(tab, 77, 0);
  EXPECT_EQ(ItemRect(tab, 0).right - ItemRect(tab, 0).left, 77);
  EXPECT_EQ(ItemRect(tab, 1).right - ItemRect(tab, 1).left, 77);
}

struct SideCase {
  const char* name;
  DWORD style;
};
// gtest finds this overload by name and prints the case's name in place of its raw bytes.
void PrintTo(const SideCase& c, std::ostream* os) { *os << c.name; }

// Joins the tab helpers with gtest's parameter support; GetParam() gives the current SideCase.
class TabSides : public TabTest, public ::testing::WithParamInterface<SideCase> {};

TEST_P(TabSides, TheDisplayAreaLiesBesideTheTabsAndAdjustRectRoundTrips) {
  HWND tab = Make(GetParam().style, 400, 240);
  RECT client;
  GetClientRect(tab, &client);
  RECT display = client;
  // FALSE turns a window rectangle into the display area inside it, and TRUE further down does the
  // reverse.
  TabCtrl_AdjustRect(tab, FALSE, &display);
  RECT inside;
  // The intersection equals the display area only if that area lies wholly inside the client area.
  // IntersectRect also fails on an empty result, so an empty display area is caught as well.
  EXPECT_TRUE(IntersectRect(&inside, &display, &client) && EqualRect(&inside, &display)) << GetParam().name;
  // Button-style tabs draw no frame round the page, so the strict margins are not required of
  // them.
  if (!(GetParam().style & TCS_BUTTONS)) {
    // Tabs frame the display area on every side.
    EXPECT_GT(display.left, client.left);
    EXPECT_LT(display.right, client.right);
    EXPECT_GT(display.top, client.top);
    EXPECT_LT(display.bottom, client.bottom);
  }
  RECT item = ItemRect(tab, 1);
  RECT overlap;
  // Rectangles that merely touch do not intersect, which is why the comparisons below allow equal
  // edges.
  EXPECT_FALSE(IntersectRect(&overlap, &display, &item)) << GetParam().name;
  DWORD style = GetParam().style;
  // TCS_RIGHT and TCS_BOTTOM are the same bit, so TCS_VERTICAL has to be tested first. In the
  // other order the "right" case would be checked as if its tabs were at the bottom.
  if (style & TCS_VERTICAL) {
    if (style & TCS_RIGHT)
      EXPECT_GE(item.left, display.right);
    else
      EXPECT_LE(item.right, display.left);
    EXPECT_GT(item.bottom - item.top, item.right - item.left) << "tabs stand on end";
  } else if (style & TCS_BOTTOM) {
    EXPECT_GE(item.top, display.bottom);
  } else {
    EXPECT_LE(item.bottom, display.top);
  }
  RECT back = display;
  TabCtrl_AdjustRect(tab, TRUE, &back);
  EXPECT_TRUE(EqualRect(&back, &client)) << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(Table, TabSides,
                         ::testing::Values(SideCase{"top", 0}, SideCase{"bottom", TCS_BOTTOM},
                                           SideCase{"left", TCS_VERTICAL | TCS_MULTILINE},
                                           SideCase{"right", TCS_VERTICAL | TCS_RIGHT | TCS_MULTILINE},
                                           SideCase{"buttons", TCS_BUTTONS}));

TEST_F(TabTest, HitTestNamesTheTabUnderAPoint) {
  HWND tab = Make(0);
  TCHITTESTINFO hit{};
  hit.pt = Center(ItemRect(tab, 1));
  EXPECT_EQ(TabCtrl_HitTest(tab, &hit), 1);
  EXPECT_NE(hit.flags & TCHT_ONITEM, 0u);
  // Well below the single row of tabs, in the page area of the 400 by 200 control.
  hit.pt = POINT{300, 150};
  EXPECT_EQ(TabCtrl_HitTest(tab, &hit), -1);
  EXPECT_EQ(hit.flags, static_cast<UINT>(TCHT_NOWHERE));
}

TEST_F(TabTest, MultipleRowsPutTheSelectedRowNextToThePage) {
  HWND tab = Make(TCS_MULTILINE, 260, 200, 10);
  int rows = TabCtrl_GetRowCount(tab);
  ASSERT_GT(rows, 1);
  RECT display;
  GetClientRect(tab, &display);
  TabCtrl_AdjustRect(tab, FALSE, &display);
  // Tab 0 is selected at first, so its row is the one next to the page, and its bottom edge is the
  // reference for the rest of the test.
  int nearest = ItemRect(tab, 0).bottom;
  for (int i = 0; i < 10; ++i) EXPECT_LE(ItemRect(tab, i).bottom, nearest);
  // Pick the last tab (in another row): its row moves next to the display area.
  ClickItem(tab, 9);
  ASSERT_EQ(TabCtrl_GetCurSel(tab), 9);
  EXPECT_EQ(ItemRect(tab, 9).bottom, nearest);
  EXPECT_LT(ItemRect(tab, 0).bottom, nearest);
  // Rows are stretched to the full width unless ragged.
  RECT client;
  GetClientRect(tab, &client);
  int rightmost = 0;
  // Tabs of one row share the same top, so this finds the right end of the row that holds tab 0.
  for (int i = 0; i < 10; ++i)
    if (ItemRect(tab, i).top == ItemRect(tab, 0).top) rightmost = std::max<int>(rightmost, ItemRect(tab, i).right);
  // A stretched row stops two pixels short of the client edge.
  EXPECT_EQ(rightmost, client.right - 2);
  SetWindowLong(tab, GWL_STYLE, GetWindowLong(tab, GWL_STYLE) | TCS_RAGGEDRIGHT);
  rightmost = 0;
  for (int i = 0; i < 10; ++i)
    if (ItemRect(tab, i).top == ItemRect(tab, 0).top) rightmost = std::max<int>(rightmost, ItemRect(tab, i).right);
  EXPECT_LT(rightmost, client.right - 2);
}

TEST_F(TabTest, TabsThatDoNotFitScrollWithArrows) {
  HWND tab = Make(0, 240, 120, 8);
  HWND arrows = FindWindowEx(tab, nullptr, UPDOWN_CLASS, nullptr);
  ASSERT_NE(arrows, nullptr);
  EXPECT_TRUE(IsWindowVisible(arrows));
  EXPECT_EQ(TabCtrl_GetRowCount(tab), 1);
  RECT before = ItemRect(tab, 1);
  RECT ar;
  GetClientRect(arrows, &ar);
  // Three quarters of the way across falls in the right half of the arrow pair.
  Click(arrows, ar.right * 3 / 4, ar.bottom / 2);
  RECT after = ItemRect(tab, 1);
  EXPECT_LT(after.left, before.left) << "the strip moved left by one tab";
  // 2 is where the first tab of an unscrolled strip starts, as the last check of this test shows.
  EXPECT_EQ(ItemRect(tab, 1).left, 2) << "the second tab now comes first";
  // Selecting the last tab by keyboard brings it into view.
  SetFocus(tab);
  // Scrolling did not move the selection, so seven presses go from tab 0 to tab 7 and the eighth
  // has no effect.
  for (int i = 0; i < 8; ++i) Key(VK_RIGHT);
  ASSERT_EQ(TabCtrl_GetCurSel(tab), 7);
  RECT arrowsInTab;
  GetWindowRect(arrows, &arrowsInTab);
  // Brings the arrows into the tab control's client coordinates, the ones ItemRect uses.
  MapWindowPoints(nullptr, tab, reinterpret_cast<POINT*>(&arrowsInTab), 2);
  EXPECT_LE(ItemRect(tab, 7).right, arrowsInTab.left);
  // Wide enough again: no arrows, nothing scrolled.
  SetWindowPos(tab, nullptr, 0, 0, 1200, 120, SWP_NOMOVE | SWP_NOZORDER);
  EXPECT_FALSE(IsWindowVisible(arrows));
  // The scroll position must go back to the start by itself; otherwise the first tabs would stay
  // out of sight with no arrows to reach them.
  EXPECT_EQ(ItemRect(tab, 0).left, 2);
}

TEST_F(TabTest, OwnerDrawnTabsAreDrawnByTheParent) {
  HWND tab = Make(TCS_OWNERDRAWFIXED, 400, 200, 3);
  TabCtrl_SetCurSel(tab, 1);
  InvalidateRect(tab, nullptr, TRUE);
  UpdateWindow(tab);
  std::vector<Event> draws;
  for (const Event& e : Events())
    if (e.msg == WM_DRAWITEM) draws.push_back(e);
  // One request for each tab. SetCurSel must leave its painting to this update, or some tabs would
  // be counted twice.
  ASSERT_EQ(draws.size(), 3u);
  for (const Event& e : draws) {
    EXPECT_EQ(e.draw.CtlType, static_cast<UINT>(ODT_TAB));
    EXPECT_EQ(e.draw.CtlID, 500u);
    EXPECT_EQ(e.draw.hwndItem, tab);
    EXPECT_EQ(e.draw.itemAction, static_cast<UINT>(ODA_DRAWENTIRE));
    EXPECT_EQ(e.draw.itemData, 1000u + e.draw.itemID) << "the item's lParam";
    EXPECT_EQ((e.draw.itemState & ODS_SELECTED) != 0, e.draw.itemID == 1u);
    RECT item = ItemRect(tab, static_cast<int>(e.draw.itemID));
    RECT inside;
    // Only an overlap is required, so the rectangle handed to the parent may differ from the one
    // the control reports.
    EXPECT_TRUE(IntersectRect(&inside, &item, &e.draw.rcItem));
  }
}

TEST_F(TabTest, FocusNeverKeepsTheFocusWhereItWas) {
  // Placed at x = 450, beyond the tab control's right edge at 410, so the click cannot land on it.
  HWND edit = Child("Edit", WS_BORDER, 450, 10, 100, 22, 600);
  HWND tab = Make(TCS_FOCUSNEVER);
  SetFocus(edit);
  Pump();
  ClickItem(tab, 1);
  EXPECT_EQ(TabCtrl_GetCurSel(tab), 1);
  EXPECT_EQ(GetFocus(), edit);
}

TEST_F(TabTest, ButtonsAreSpacedAndSelectLikeTabs) {
  HWND tab = Make(TCS_BUTTONS);
  RECT a = ItemRect(tab, 0), b = ItemRect(tab, 1);
  // Buttons leave three pixels between them, where plain tabs touch.
  EXPECT_EQ(b.left - a.right, 3);
  ClickItem(tab, 1);
  EXPECT_EQ(TabCtrl_GetCurSel(tab), 1);
  EXPECT_EQ(Codes(tab), (std::vector<UINT>{TCN_SELCHANGING, TCN_SELCHANGE, static_cast<UINT>(NM_CLICK)}));
  EXPECT_NE(GetFocus(), tab) << "buttons take the focus only with TCS_FOCUSONBUTTONDOWN";
}

TEST_F(TabTest, ToolTipsAskTheParentForEachTabsText) {
  // The test moves time itself: AdvanceMs passes the tip's delay without waiting.
  platform::ManualClock clock;
  HWND tab = Make(TCS_TOOLTIPS);
  HWND tip = TabCtrl_GetToolTips(tab);
  ASSERT_NE(tip, nullptr);
  // One tool for each tab, identified by the tab's index.
  EXPECT_EQ(SendMessage(tip, TTM_GETTOOLCOUNT, 0, 0), 3);
  TheAnswer() = [&](HWND, UINT msg, WPARAM, LPARAM lParam, LRESULT*) {
    if (msg == WM_NOTIFY && reinterpret_cast<NMHDR*>(lParam)->code == TTN_GETDISPINFO) {
      auto* di = reinterpret_cast<NMTTDISPINFO*>(lParam);
      // The text goes back inside the structure, so the callback can still return false.
      std::snprintf(di->szText, sizeof di->szText, "tab %d", static_cast<int>(di->hdr.idFrom));
    }
    return false;
  };
  POINT c = Center(ItemRect(tab, 2));
  MoveTo(tab, c.x, c.y);
  MoveTo(tab, c.x + 1, c.y);
  clock.AdvanceMs(1000);
  Pump();
  auto asks = Only(WM_NOTIFY, TTN_GETDISPINFO);
  ASSERT_FALSE(asks.empty());
  EXPECT_EQ(asks.back().id, 2u);
  EXPECT_EQ(asks.back().from, tip);
  EXPECT_TRUE(IsWindowVisible(tip));
  char text[80] = {};
  // hwnd and uId together pick the tool, here the one for tab 2.
  TOOLINFO ti{};
  ti.cbSize = sizeof ti;
  ti.hwnd = tab;
  ti.uId = 2;
  ti.lpszText = text;
  SendMessage(tip, TTM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(&ti));
  EXPECT_STREQ(text, "tab 2");
  DestroyWindow(tab);
  EXPECT_FALSE(IsWindow(tip)) << "the tab control's own tip goes with it";
}


TEST_F(TabTest, InADialogTheArrowsSwitchTabsAndTabLeaves) {
  DialogTemplate t(WS_POPUP | WS_VISIBLE | WS_CAPTION, 260, 160);
  t.Add(u"Edit", u"", 101, WS_BORDER | WS_TABSTOP, 10, 10, 60, 14);
  t.Add(u"SysTabControl32", u"", 102, WS_TABSTOP, 10, 30, 200, 100);
  HWND dlg = CreateDialogIndirectParam(nullptr, t.Get(), parent_, PlainDialogProc, 0);
  ASSERT_NE(dlg, nullptr);
  HWND tab = GetDlgItem(dlg, 102);
  // A dialog template describes controls but not tabs, so these are added once the dialog exists.
  Insert(tab, 0, "One");
  Insert(tab, 1, "Two");
  SetFocus(GetDlgItem(dlg, 101));
  PumpDialog(dlg);
  DialogKey(dlg, VK_TAB);
  ASSERT_EQ(GetFocus(), tab);
  DialogKey(dlg, VK_RIGHT);
  EXPECT_EQ(TabCtrl_GetCurSel(tab), 1);
  EXPECT_EQ(GetFocus(), tab);
  // The edit and the tab control are the only tab stops, so Tab wraps round to the edit.
  DialogKey(dlg, VK_TAB);
  EXPECT_EQ(GetFocus(), GetDlgItem(dlg, 101));
  DestroyWindow(dlg);
}

}  // namespace
