// The MDI frame, its client window and its children: creation, activation, tiling and
// cascading, destruction.
#include <algorithm>
#include <vector>

#include "afxtest.h"

using afxtest::AfxTest;

namespace {

class CountingChild : public CMDIChildWnd {
 public:
  int activations = 0, deactivations = 0;

 protected:
  afx_msg void OnMDIActivate(BOOL bActivate, CWnd* pActivateWnd, CWnd* pDeactivateWnd) {
    (bActivate ? activations : deactivations)++;
    CMDIChildWnd::OnMDIActivate(bActivate, pActivateWnd, pDeactivateWnd);
  }
  DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CountingChild, CMDIChildWnd)
  ON_WM_MDIACTIVATE()
END_MESSAGE_MAP()

class MdiTest : public AfxTest {
 protected:
  void SetUp() override {
    AfxTest::SetUp();
    frame_ = new CMDIFrameWnd;
    ASSERT_TRUE(frame_->LoadFrame(200, WS_OVERLAPPEDWINDOW | WS_VISIBLE));
    frameHwnd_ = frame_->m_hWnd;
    frame_->MoveWindow(0, 0, 900, 700);
    ASSERT_NE(frame_->m_hWndMDIClient, nullptr);
    for (int i = 0; i < 3; ++i) {
      auto* child = new CountingChild;
      CString title;
      title.Format("child %d", i);
      ASSERT_TRUE(child->Create(nullptr, title, WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW,
                                CFrameWnd::rectDefault, frame_));
      children_.push_back(child);
    }
  }
  void TearDown() override {
    if (::IsWindow(frameHwnd_)) ::DestroyWindow(frameHwnd_);
    AfxTest::TearDown();
  }
  // A child's rectangle in the client window's coordinates.
  CRect InClient(CWnd* child) {
    CRect r;
    child->GetWindowRect(&r);
    ::MapWindowPoints(nullptr, frame_->m_hWndMDIClient, reinterpret_cast<LPPOINT>(&r), 2);
    return r;
  }
  CRect ClientArea() {
    CRect r;
    ::GetClientRect(frame_->m_hWndMDIClient, &r);
    return r;
  }

  CMDIFrameWnd* frame_ = nullptr;
  HWND frameHwnd_ = nullptr;
  std::vector<CountingChild*> children_;
};

TEST_F(MdiTest, ChildrenLiveInTheClientAndTheNewestIsActive) {
  for (CountingChild* c : children_) {
    EXPECT_EQ(::GetParent(c->m_hWnd), frame_->m_hWndMDIClient);
    EXPECT_TRUE(c->GetExStyle() & WS_EX_MDICHILD);
    EXPECT_EQ(c->GetMDIFrame(), frame_);
  }
  BOOL maximized = TRUE;
  EXPECT_EQ(frame_->MDIGetActive(&maximized), children_[2]);
  EXPECT_FALSE(maximized);
  EXPECT_EQ(frame_->GetActiveFrame(), children_[2]);
  EXPECT_EQ(children_[0]->activations, 1);
  EXPECT_EQ(children_[0]->deactivations, 1);

  frame_->MDIActivate(children_[0]);
  EXPECT_EQ(frame_->MDIGetActive(), children_[0]);
  EXPECT_EQ(::GetTopWindow(frame_->m_hWndMDIClient), children_[0]->m_hWnd);
  EXPECT_EQ(children_[2]->deactivations, 1);

  frame_->MDINext();
  EXPECT_NE(frame_->MDIGetActive(), children_[0]);
}

TEST_F(MdiTest, TileVerticalSplitsTheClientIntoColumns) {
  frame_->MDITile(MDITILE_VERTICAL);
  CRect area = ClientArea();
  std::vector<CRect> rects;
  for (CountingChild* c : children_) rects.push_back(InClient(c));
  // Three columns side by side, each the full height, together the full width.
  std::sort(rects.begin(), rects.end(), [](const CRect& a, const CRect& b) { return a.left < b.left; });
  EXPECT_EQ(rects[0].left, area.left);
  EXPECT_EQ(rects[2].right, area.right);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(rects[i].top, area.top);
    EXPECT_EQ(rects[i].bottom, area.bottom);
    EXPECT_NEAR(rects[i].Width(), area.Width() / 3, 1);
    if (i > 0) {
      EXPECT_EQ(rects[i].left, rects[i - 1].right);
    }
  }

  frame_->MDITile(MDITILE_HORIZONTAL);
  rects.clear();
  for (CountingChild* c : children_) rects.push_back(InClient(c));
  std::sort(rects.begin(), rects.end(), [](const CRect& a, const CRect& b) { return a.top < b.top; });
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(rects[i].left, area.left);
    EXPECT_EQ(rects[i].right, area.right);
    if (i > 0) {
      EXPECT_EQ(rects[i].top, rects[i - 1].bottom);
    }
  }
  EXPECT_EQ(rects[2].bottom, area.bottom);
}

TEST_F(MdiTest, CascadeStacksWithTheActiveChildInFront) {
  frame_->MDIActivate(children_[1]);
  frame_->MDICascade();
  int step = ::GetSystemMetrics(SM_CYCAPTION) + ::GetSystemMetrics(SM_CYFRAME);
  ASSERT_GT(step, 0);
  CRect first = InClient(children_[0]);
  std::vector<CRect> byZ;
  for (HWND h = ::GetTopWindow(frame_->m_hWndMDIClient); h; h = ::GetWindow(h, GW_HWNDNEXT))
    byZ.push_back(InClient(CWnd::FromHandle(h)));
  ASSERT_EQ(byZ.size(), 3u);
  // The bottom window sits at the origin, each one above it one step further in.
  EXPECT_EQ(byZ[2].TopLeft(), CPoint(0, 0));
  EXPECT_EQ(byZ[1].TopLeft(), CPoint(step, step));
  EXPECT_EQ(byZ[0].TopLeft(), CPoint(2 * step, 2 * step));
  EXPECT_EQ(InClient(children_[1]).TopLeft(), CPoint(2 * step, 2 * step));
  for (const CRect& r : byZ) EXPECT_EQ(r.Size(), first.Size());
}

TEST_F(MdiTest, DestroyingTheActiveChildActivatesAnother) {
  HWND gone = children_[2]->m_hWnd;
  children_[2]->MDIDestroy();  // deletes the object
  EXPECT_FALSE(::IsWindow(gone));
  CMDIChildWnd* active = frame_->MDIGetActive();
  ASSERT_NE(active, nullptr);
  EXPECT_TRUE(active == children_[0] || active == children_[1]);
  children_.pop_back();

  // WM_CLOSE on a child goes through the client as WM_MDIDESTROY.
  HWND other = children_[0]->m_hWnd;
  ::SendMessage(other, WM_CLOSE, 0, 0);
  EXPECT_FALSE(::IsWindow(other));
  EXPECT_EQ(frame_->MDIGetActive(), children_[1]);
}

}  // namespace
