// The sheet tabs: windows shown by their tab's selection above the strip, insertion before
// the selection, removal without destroying the window, finding by label, and a click on a
// tab that tells the parent.
#include "protest.h"

namespace sheettabs_tests {

using namespace protest;

class SheetTabsTest : public ProTest {};

TEST_F(SheetTabsTest, TabsCarryTheirWindowsAndAClickSelects) {
  Host host;
  CXTExcelTabCtrl tabs;
  ASSERT_TRUE(tabs.Create(0x5000001F, CRect(10, 10, 410, 310), &host, 10000));
  EXPECT_EQ(tabs.GetTabFlags(), 0x1Fu);
  CEdit a, b, c;
  for (auto [edit, id] : {std::pair{&a, 10001}, {&b, 10002}, {&c, 10003}})
    ASSERT_TRUE(edit->Create(WS_CHILD, CRect(0, 0, 10, 10), &tabs, static_cast<UINT>(id)));
  EXPECT_EQ(tabs.InsertItem(-1, "View1", &a), 0);
  EXPECT_EQ(tabs.InsertItem(-1, "期货 - 代码", &b), 1);
  EXPECT_EQ(tabs.GetCurSel(), -1);
  EXPECT_EQ(tabs.SetCurSel(1), -1);
  EXPECT_TRUE(b.IsWindowVisible());
  EXPECT_FALSE(a.IsWindowVisible());
  CRect page = tabs.GetPageRect(), shown;
  b.GetWindowRect(&shown);
  tabs.ScreenToClient(&shown);
  EXPECT_EQ(shown, page) << "the window fills the control above the strip";
  EXPECT_EQ(page.bottom, 300 - tabs.GetTabHeight());

  // Inserting before the selection keeps the selected window.
  EXPECT_EQ(tabs.InsertItem(0, "first", &c), 0);
  EXPECT_EQ(tabs.GetCurSel(), 2);
  EXPECT_EQ(tabs.GetItemWnd(2), &b);
  EXPECT_EQ(tabs.FindItem("VIEW1"), 1);
  EXPECT_EQ(tabs.FindItem("VIEW1", TRUE), -1);
  EXPECT_EQ(tabs.FindItem("none"), -1);

  // A click on the tab of View1.
  const CRect tab = tabs.GetItemRect(1);
  ASSERT_FALSE(tab.IsRectEmpty());
  host.received.clear();
  Click(&tabs, tab.CenterPoint().x, tab.CenterPoint().y);
  EXPECT_EQ(tabs.GetCurSel(), 1);
  EXPECT_TRUE(a.IsWindowVisible());
  EXPECT_FALSE(b.IsWindowVisible());
  const auto notices = host.Of(WM_NOTIFY);
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_EQ(notices[0].wParam, 10000u);

  // Removing the selected tab selects its neighbour; the window stays.
  ASSERT_TRUE(tabs.DeleteItem(1));
  EXPECT_TRUE(::IsWindow(a.m_hWnd));
  EXPECT_FALSE(a.IsWindowVisible());
  EXPECT_EQ(tabs.GetItemCount(), 2);
  EXPECT_EQ(tabs.GetItemText(tabs.GetCurSel()), "期货 - 代码");
  EXPECT_TRUE(b.IsWindowVisible());
  EXPECT_FALSE(tabs.DeleteItem(5));
  tabs.DeleteAllItems();
  EXPECT_EQ(tabs.GetCurSel(), -1);
  EXPECT_FALSE(b.IsWindowVisible());
}

}  // namespace sheettabs_tests
