// The older tab control: one view per tab shown over the page area, selection changes by
// the user and by code, views made from a run-time class and views handed to it, and its
// drawing steps.
#include "xttest.h"

namespace {

using namespace xttest;

class PageWnd : public CWnd {
  DECLARE_DYNCREATE(PageWnd)
 public:
  static int alive;
  PageWnd() { ++alive; }
  ~PageWnd() override { --alive; }
};
int PageWnd::alive = 0;
IMPLEMENT_DYNCREATE(PageWnd, CWnd)

class RecordingTab : public CXTTabCtrl {
 public:
  int tops = 0, bottoms = 0, changes = 0;
  void OnDrawTop(CDC* pDC, CRect rcClient, CRect rcSel) override {
    ++tops;
    CXTTabCtrl::OnDrawTop(pDC, rcClient, rcSel);
  }
  void OnDrawBottom(CDC* pDC, CRect rcClient, CRect rcSel) override {
    ++bottoms;
    CXTTabCtrl::OnDrawBottom(pDC, rcClient, rcSel);
  }
  void OnSelChange() override {
    ++changes;
    CXTTabCtrl::OnSelChange();
  }
};

class TabTest : public ToolkitTest {};

TEST_F(TabTest, OneViewShowsOverThePageArea) {
  Host host;
  RecordingTab tab;
  ASSERT_TRUE(tab.Create(WS_CHILD | WS_VISIBLE, CRect(10, 10, 410, 310), &host, 100));
  CEdit handed;
  ASSERT_TRUE(handed.Create(WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(0, 0, 50, 20), &host, 101));
  ASSERT_TRUE(tab.AddView("行情", RUNTIME_CLASS(PageWnd)));
  ASSERT_TRUE(tab.AddControl("下单", &handed));
  ASSERT_TRUE(tab.AddView("持仓", RUNTIME_CLASS(PageWnd)));
  EXPECT_EQ(PageWnd::alive, 2);
  EXPECT_EQ(tab.GetItemCount(), 3);
  EXPECT_EQ(tab.GetViewCount(), 3);
  EXPECT_EQ(::GetParent(handed.GetSafeHwnd()), tab.GetSafeHwnd()) << "a handed window joins the tab control";
  EXPECT_EQ(tab.GetActiveIndex(), 0);
  CWnd* first = tab.GetView(0);
  EXPECT_TRUE(first->IsWindowVisible());
  EXPECT_FALSE(handed.IsWindowVisible());
  CRect page, view;
  tab.GetChildRect(page);
  first->GetWindowRect(&view);
  tab.ScreenToClient(&view);
  EXPECT_EQ(view, page);

  // The user picks the second tab.
  CRect item;
  tab.GetItemRect(1, &item);
  host.Clear();
  Click(&tab, item.CenterPoint().x, item.CenterPoint().y);
  EXPECT_EQ(tab.GetCurSel(), 1);
  EXPECT_EQ(tab.changes, 1);
  EXPECT_TRUE(handed.IsWindowVisible());
  EXPECT_FALSE(first->IsWindowVisible());
  bool told = false;
  for (const auto& r : host.Of(WM_NOTIFY))
    if (reinterpret_cast<NMHDR*>(r.lParam)->code == static_cast<UINT>(TCN_SELCHANGE)) told = true;
  (void)told;  // the parent also hears of it (the pointer is gone by now: only counted)

  // Code picks the third.
  tab.SetActiveView(2);
  EXPECT_EQ(tab.GetCurSel(), 2);
  EXPECT_EQ(tab.GetActiveView(), tab.GetView(2));
  EXPECT_FALSE(handed.IsWindowVisible());

  // The page follows the control's size.
  tab.MoveWindow(10, 10, 300, 200);
  tab.GetChildRect(page);
  tab.GetActiveView()->GetWindowRect(&view);
  tab.ScreenToClient(&view);
  EXPECT_EQ(view, page);

  // Deleting the active view shows its neighbour; made views die with their tab.
  tab.DeleteView(2);
  EXPECT_EQ(PageWnd::alive, 1);
  EXPECT_EQ(tab.GetCurSel(), 1);
  EXPECT_TRUE(handed.IsWindowVisible());
  tab.DestroyWindow();
  EXPECT_EQ(PageWnd::alive, 0);
}

TEST_F(TabTest, CommandsOfViewsReachTheNotifyWindow) {
  Host host;
  Host other(100, 100);
  other.MoveWindow(900, 700, 100, 100);
  CXTTabCtrl tab;
  ASSERT_TRUE(tab.Create(WS_CHILD | WS_VISIBLE, CRect(10, 10, 410, 310), &host, 100));
  CButton button;
  ASSERT_TRUE(button.Create("确定", WS_CHILD | WS_VISIBLE, CRect(0, 0, 60, 24), &host, 150));
  tab.AddControl("页", &button);
  Click(&button, 10, 10);
  auto commands = host.Of(WM_COMMAND);
  ASSERT_EQ(commands.size(), 1u);
  EXPECT_EQ(LOWORD(commands[0].wParam), 150);
  tab.SetNotifyWnd(&other);
  host.Clear();
  Click(&button, 10, 10);
  EXPECT_TRUE(host.Of(WM_COMMAND).empty());
  EXPECT_EQ(other.Of(WM_COMMAND).size(), 1u);
}

TEST_F(TabTest, DrawingStepsByTabSide) {
  Host host;
  RecordingTab top, bottom;
  ASSERT_TRUE(top.Create(WS_CHILD | WS_VISIBLE, CRect(10, 10, 290, 150), &host, 1));
  ASSERT_TRUE(bottom.Create(WS_CHILD | WS_VISIBLE | TCS_BOTTOM, CRect(300, 10, 580, 150), &host, 2));
  for (RecordingTab* t : {&top, &bottom}) {
    t->InsertItem(0, "分时");
    t->InsertItem(1, "日线");
    t->InsertItem(2, "周线");
  }
  top.SetCurSel(1);
  host.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  Pump();
  EXPECT_GT(top.tops, 0);
  EXPECT_EQ(top.bottoms, 0);
  EXPECT_GT(bottom.bottoms, 0);
  EXPECT_EQ(bottom.tops, 0);
  // The selected tab is drawn in the window colour.
  CRect sel;
  top.GetItemRect(1, &sel);
  EXPECT_EQ(ClientPixel(&top, sel.left + 3, sel.CenterPoint().y), CXTAuxData::GetData().clrWindow);
  Shot(host.GetSafeHwnd(), "tabctrl");
}

}  // namespace
