// The tab row of an MDI client: one tab per child frame in the order they came, placed
// between the command bars and the client, a click activating its frame, closed frames
// leaving their tab, and a screenshot.
#include <algorithm>
#include <climits>

#include "frame_fixture.h"

#if TOOLKITPRO_FRAME_PARTS

using framekit::Drain;

namespace {

class TabClientTest : public framekit::FrameKitTest {
 protected:
  CMDIChildWnd* Child(const char* title) {
    auto* child = new CMDIChildWnd;
    EXPECT_TRUE(child->Create(nullptr, title, WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW, CRect(0, 0, 320, 200),
                              frame_));
    Drain();
    return child;
  }
  // The centre of a tab on the screen, found by the row's own hit test.
  CPoint TabCentre(int index) {
    CWnd* row = tabs_.GetTabRow();
    CRect rc;
    row->GetClientRect(&rc);
    int first = -1, last = -1;
    for (int x = 0; x < rc.right; ++x) {
      if (tabs_.HitTest(CPoint(x, rc.Height() / 2)) != index) continue;
      if (first < 0) first = x;
      last = x;
    }
    CPoint pt((first + last) / 2, rc.Height() / 2);
    row->ClientToScreen(&pt);
    return pt;
  }

  CXTPTabClientWnd tabs_;
};

TEST_F(TabClientTest, TheTabsFollowTheChildFramesAndAClickActivatesOne) {
  BuildBars();
  ASSERT_TRUE(tabs_.Attach(frame_));
  EXPECT_FALSE(tabs_.Attach(frame_)) << "attached once";
  Drain();
  // The row takes the top of the space the bars leave; the client gets the rest.
  CRect row = ScreenRectOf(tabs_.GetTabRow()), mdi;
  ::GetWindowRect(frame_->m_hWndMDIClient, &mdi);
  EXPECT_EQ(row.top, ScreenRectOf(format_).bottom);
  EXPECT_EQ(row.Height(), CXTPTabClientWnd::kRowHeight);
  EXPECT_EQ(mdi.top, row.bottom);
  EXPECT_EQ(row.left, mdi.left);
  EXPECT_EQ(row.right, mdi.right);
  EXPECT_EQ(tabs_.GetItemCount(), 0);
  EXPECT_EQ(tabs_.HitTest(CPoint(10, 10)), -1);

  CMDIChildWnd* quotes = Child("Quotes");
  CMDIChildWnd* orders = Child("Orders");
  CMDIChildWnd* positions = Child("Positions");
  ASSERT_EQ(tabs_.GetItemCount(), 3);
  EXPECT_EQ(tabs_.GetItemCaption(0), "Quotes");
  EXPECT_EQ(tabs_.GetItemCaption(1), "Orders");
  EXPECT_EQ(tabs_.GetItemCaption(2), "Positions");
  EXPECT_EQ(tabs_.GetItemFrame(2), positions);
  EXPECT_EQ(tabs_.GetItemFrame(3), nullptr);
  EXPECT_EQ(tabs_.GetCurSel(), 2);

  // A click on a tab activates its frame; activating a frame otherwise leaves the order.
  Click(TabCentre(0));
  EXPECT_EQ(frame_->MDIGetActive(), quotes);
  EXPECT_EQ(tabs_.GetCurSel(), 0);
  frame_->MDIActivate(orders);
  Drain();
  EXPECT_EQ(tabs_.GetCurSel(), 1);
  EXPECT_EQ(tabs_.GetItemCaption(0), "Quotes");
  // A minimised frame comes back when its tab is chosen.
  quotes->ShowWindow(SW_MINIMIZE);
  Drain();
  tabs_.SetCurSel(0);
  Drain();
  EXPECT_FALSE(quotes->IsIconic());
  EXPECT_EQ(frame_->MDIGetActive(), quotes);

  // A closed frame leaves its tab; the others keep their order.
  orders->MDIDestroy();
  Drain();
  ASSERT_EQ(tabs_.GetItemCount(), 2);
  EXPECT_EQ(tabs_.GetItemCaption(0), "Quotes");
  EXPECT_EQ(tabs_.GetItemCaption(1), "Positions");

  // Detached, the row goes and the client takes its place back.
  tabs_.Detach();
  Drain();
  ::GetWindowRect(frame_->m_hWndMDIClient, &mdi);
  EXPECT_EQ(mdi.top, ScreenRectOf(format_).bottom);
  EXPECT_EQ(tabs_.GetItemCount(), 0);
}

TEST_F(TabClientTest, ScreenshotOfThreeScreensInTabs) {
  BuildBars();
  ASSERT_TRUE(tabs_.Attach(frame_));
  Child("Quotes");
  CMDIChildWnd* orders = Child("Orders");
  Child("Positions");
  frame_->MDICascade();
  frame_->MDIActivate(orders);
  frame_->SendMessageToDescendants(WM_IDLEUPDATECMDUI, TRUE, 0, TRUE, TRUE);
  Drain();
  CRect shot = ScreenRectOf(frame_);
  EXPECT_TRUE(platform::test::CaptureScreenToPng(framekit::ScreenshotPath("frame_tabclient.png"), &shot));
  // On the screen: three tabs in the order the frames came, each with its whole caption in its
  // margins; the active frame's tab white and two pixels taller, the others on the face colour.
  CWnd* row = tabs_.GetTabRow();
  CRect rc;
  row->GetClientRect(&rc);
  auto pixel = [&](int x, int y) {
    CPoint p(x, y);
    row->ClientToScreen(&p);
    return platform::test::ReadPixel(p.x, p.y);
  };
  CClientDC dc(row);
  CFont* old = dc.SelectObject(XTPPaintManager()->GetRegularFont());
  const char* captions[] = {"Quotes", "Orders", "Positions"};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(captions[i]);
    int first = -1, last = -1;
    for (int x = 0; x < rc.right; ++x)
      if (tabs_.HitTest(CPoint(x, rc.Height() / 2)) == i) last = x, first = first < 0 ? x : first;
    ASSERT_GE(first, 0);
    const bool active = i == 1;
    const int mid = (first + last) / 2;
    EXPECT_EQ(pixel(mid, 2), active ? RGB(128, 128, 128) : RGB(212, 208, 200)) << "the active tab's top edge";
    EXPECT_EQ(pixel(first + 3, 6), active ? RGB(255, 255, 255) : RGB(236, 233, 226));
    int left = INT_MAX, right = INT_MIN;
    for (int y = 5; y < rc.bottom - 1; ++y)
      for (int x = first + 1; x < last; ++x)
        if (pixel(x, y) == RGB(0, 0, 0)) left = std::min(left, x), right = std::max(right, x + 1);
    ASSERT_LT(left, right) << "the caption shows";
    EXPECT_GE(left, first + 8);
    EXPECT_LE(right, last + 1 - 8);
    EXPECT_GE(right - left, dc.GetTextExtent(captions[i]).cx - 2) << "the whole caption";
  }
  dc.SelectObject(old);
  tabs_.Detach();
}

}  // namespace

#endif  // TOOLKITPRO_FRAME_PARTS
