// The page tab control and the coloured tab control.
#include <vector>

#include "programfolder.h"

namespace {

using namespace wltest;

class Tabs : public LegacyTest {};

TEST_F(Tabs, PlaceholderWithoutPagesStaysHiddenAndBare) {
  Host host;
  CTabCtrl placeholder;
  ASSERT_TRUE(placeholder.Create(WS_CHILD | WS_VISIBLE, CRect(10, 10, 300, 200), &host, 55));
  // Detach separates the window from placeholder without destroying it. SubclassWindow needs a
  // handle that no other window object holds, and placeholder's destructor would otherwise destroy
  // the window.
  HWND h = placeholder.Detach();
  CXTPageTabCtrl pages;
  ASSERT_TRUE(pages.SubclassWindow(h));
  EXPECT_FALSE(pages.IsWindowVisible());
  EXPECT_FALSE(pages.IsWindowEnabled());
  EXPECT_EQ(pages.m_sheet.m_hWnd, nullptr);
  EXPECT_ANY_THROW(pages.GetPage(0));
  EXPECT_ANY_THROW(pages.GetPage(-1));
}

TEST_F(Tabs, PlaceholderIsReplacedByASheetOfItsPages) {
  Host host;
  CTabCtrl placeholder;
  ASSERT_TRUE(placeholder.Create(WS_CHILD | WS_VISIBLE, CRect(10, 20, 310, 220), &host, 55));
  HWND h = placeholder.Detach();
  CKitResourceSwitch kit;
  CPropertyPage first(15150), second(15150);
  CXTPageTabCtrl pages;
  // Pages are added before SubclassWindow, because the sheet is built while the placeholder is
  // taken over. Both pages are declared ahead of the control and so outlive it.
  pages.AddPage(&first);
  pages.AddPage(&second);
  ASSERT_TRUE(pages.SubclassWindow(h));
  ASSERT_TRUE(::IsWindow(pages.m_sheet.m_hWnd));
  CRect rc;
  pages.m_sheet.GetWindowRect(&rc);
  host.ScreenToClient(&rc);
  EXPECT_EQ(rc, CRect(10, 20, 310, 220));
  EXPECT_EQ(pages.GetActiveIndex(), 0);
  EXPECT_EQ(pages.GetPage(1), &second);
  EXPECT_ANY_THROW(pages.GetPage(2));
  pages.SetActivePage(1);
  EXPECT_EQ(pages.GetActivePage(), &second);
}

TEST_F(Tabs, ColouredTabBoxingAndSelectionMessage) {
  Host host;
  CXTTivColorTab tab;
  ASSERT_TRUE(tab.Create(WS_CHILD | WS_VISIBLE, CRect(10, 10, 310, 160), &host, 77));
  EXPECT_TRUE(tab.IsBoxingMode());
  tab.SetBoxingMode(3);
  EXPECT_FALSE(tab.IsBoxingMode());
  tab.InsertItem(0, "报表");
  tab.InsertItem(1, "图形");
  tab.SetTabHeadColor(RGB(10, 20, 30), RGB(255, 255, 0));
  tab.SetTabBodyColor(RGB(200, 220, 240));
  tab.SetCurSel(0);
  tab.Invalidate();
  Pump();
  CRect unselected;
  // Tab 0 is selected, so tab 1 shows the head colour. The sample point lies just inside its
  // corner, and the later one at (150, 100) falls in the body.
  tab.GetItemRect(1, &unselected);
  EXPECT_EQ(ClientPixel(&tab, unselected.left + 3, unselected.top + 4), RGB(10, 20, 30));
  EXPECT_EQ(ClientPixel(&tab, 150, 100), RGB(200, 220, 240));
  Shot(host.m_hWnd, "colour_tab");

  tab.SetCurSel(1);
  // SetCurSel sends no change notification, so the handler is called directly. The host must then
  // get exactly one message, with the control id and the address of the tab object, not its window
  // handle.
  tab.OnSelChange();
  auto got = host.Of(WM_TIVCOLORTAB_SELCHANGE);
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].wParam, 77u);
  EXPECT_EQ(got[0].lParam, (LPARAM)&tab);
}

}  // namespace
