// The current edition's tab control beside the older one in one program: views per
// tab, the selection hook derived controls override, the notify window, and each class
// keeping its own run-time identity.
#include "protest.h"
#include "toolkitex.h"

namespace {

using namespace protest;

// As the basic controls derive from it: on a new selection the view is re-activated and
// the notify window is told.
class FlatTab : public toolkitpro::CXTTabCtrl {
 public:
  int changes = 0;
  void OnSelChange() override {
    ++changes;
    CWnd* view = GetView(GetCurSel());
    if (view) {
      view->ShowWindow(SW_HIDE);
      view->EnableWindow(FALSE);
      ActivateView(view);
    }
    if (CWnd* notify = GetNotifyWnd()) notify->SendMessage(10048, GetDlgCtrlID(), reinterpret_cast<LPARAM>(this));
  }
};

class ProTabTest : public ProTest {};

TEST_F(ProTabTest, ViewsFollowTheSelectionAndTheNotifyWindowIsTold) {
  Host host;
  FlatTab tab;
  ASSERT_TRUE(tab.Create(WS_CHILD | WS_VISIBLE, CRect(10, 10, 410, 310), &host, 300));
  CEdit a, b;
  ASSERT_TRUE(a.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), &host, 301));
  ASSERT_TRUE(b.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), &host, 302));
  tab.AddControl("期货", &a);
  tab.AddControl("期权", &b);
  EXPECT_TRUE(a.IsWindowVisible());
  EXPECT_FALSE(b.IsWindowVisible());
  EXPECT_EQ(tab.GetNotifyWnd(), &host);
  CRect item;
  tab.GetItemRect(1, &item);
  Click(&tab, item.CenterPoint().x, item.CenterPoint().y);
  EXPECT_EQ(tab.changes, 1);
  EXPECT_TRUE(b.IsWindowVisible());
  EXPECT_TRUE(b.IsWindowEnabled()) << "activation shows and enables the view";
  EXPECT_FALSE(a.IsWindowVisible());
  auto told = host.Of(10048);
  ASSERT_EQ(told.size(), 1u);
  EXPECT_EQ(told[0].wParam, 300u);
  EXPECT_EQ(told[0].lParam, reinterpret_cast<LPARAM>(&tab));
  Host other(700, 500, 100, 100);
  tab.SetNotifyWnd(&other);
  tab.SetActiveView(0);
  EXPECT_TRUE(a.IsWindowVisible());
  EXPECT_EQ(other.Of(10048).size(), 1u);
}

TEST_F(ProTabTest, BothEditionsKeepTheirOwnClasses) {
  Host host;
  toolkitpro::CXTTabCtrl current;
  ::CXTTabCtrl older;
  ASSERT_TRUE(current.Create(WS_CHILD | WS_VISIBLE, CRect(10, 10, 200, 100), &host, 1));
  ASSERT_TRUE(older.Create(WS_CHILD | WS_VISIBLE, CRect(10, 110, 200, 200), &host, 2));
  EXPECT_STREQ(current.GetRuntimeClass()->m_lpszClassName, "toolkitpro::CXTTabCtrl");
  EXPECT_STREQ(older.GetRuntimeClass()->m_lpszClassName, "CXTTabCtrl");
  EXPECT_TRUE(current.IsKindOf(RUNTIME_CLASS(CTabCtrl)));
  EXPECT_FALSE(current.IsKindOf(RUNTIME_CLASS(::CXTTabCtrl)));
  EXPECT_FALSE(older.IsKindOf(RUNTIME_CLASS(toolkitpro::CXTTabCtrl)));
  EXPECT_EQ(AfxFindRuntimeClass("toolkitpro::CXTTabCtrl"), RUNTIME_CLASS(toolkitpro::CXTTabCtrl));
  // The controls the current edition carries are the older edition's own classes.
  CXTButton button;
  EXPECT_TRUE(button.IsKindOf(RUNTIME_CLASS(CButton)));
  CXTTabExBase* base = &current;
  EXPECT_EQ(base->GetViewCount(), 0);
}

}  // namespace
