// A static splitter in a frame: pane ids, layout by the rows' and columns' sizes, hit codes
// of its bars, and the tracker moved with the mouse (Esc cancels).
#include "afxtest.h"
#include "platform/afxext.h"

namespace {

class PaneView : public CView {
  DECLARE_DYNCREATE(PaneView)
 public:
  void OnDraw(CDC*) override {}
};
IMPLEMENT_DYNCREATE(PaneView, CView)

class SplitFrame : public CFrameWnd {
 public:
  CSplitterWnd split;
  BOOL OnCreateClient(LPCREATESTRUCT, CCreateContext* pContext) override {
    if (!split.CreateStatic(this, 1, 2)) return FALSE;
    return split.CreateView(0, 0, RUNTIME_CLASS(PaneView), CSize(100, 0), pContext) &&
           split.CreateView(0, 1, RUNTIME_CLASS(PaneView), CSize(0, 0), pContext);
  }
};

class Splitter : public afxtest::AfxTest {
 protected:
  CRect PaneRect(int col) {
    CRect r;
    frame->split.GetPane(0, col)->GetWindowRect(&r);
    frame->split.ScreenToClient(&r);
    return r;
  }
  void SetUp() override {
    AfxTest::SetUp();
    frame = new SplitFrame;
    ASSERT_TRUE(frame->Create(nullptr, "split", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 400, 300)));
    Track(frame->m_hWnd);
    frame->split.RecalcLayout();
    platform::test::PumpMessages();
  }
  SplitFrame* frame = nullptr;
};

TEST_F(Splitter, PanesCarryTheirIdsAndTheLayoutFollowsTheColumnSizes) {
  CSplitterWnd& s = frame->split;
  EXPECT_EQ(s.GetDlgCtrlID(), AFX_IDW_PANE_FIRST);
  EXPECT_EQ(s.GetPane(0, 1)->GetDlgCtrlID(), AFX_IDW_PANE_FIRST + 1);
  int row = -1, col = -1;
  EXPECT_TRUE(s.IsChildPane(s.GetPane(0, 1), &row, &col));
  EXPECT_EQ(col, 1);
  int cur = 0, min = 0;
  s.GetColumnInfo(0, cur, min);
  EXPECT_EQ(cur, 100);
  // Panes sit inside their two-pixel borders; the gap of 7 separates the cells.
  EXPECT_EQ(PaneRect(0).left, 2);
  EXPECT_EQ(PaneRect(0).right, 98);
  EXPECT_EQ(PaneRect(1).left, 100 + 7 + 2);
  CRect client;
  s.GetClientRect(&client);
  EXPECT_EQ(PaneRect(1).right, client.right - 2);
  EXPECT_EQ(s.HitTest(CPoint(103, 50)), CSplitterWnd::hSplitterBar1);
  EXPECT_EQ(s.HitTest(CPoint(50, 50)), CSplitterWnd::noHit);
}

TEST_F(Splitter, TheTrackerMovesTheBarOnReleaseAndEscapeCancels) {
  CSplitterWnd& s = frame->split;
  CPoint bar(103, 60);
  s.ClientToScreen(&bar);
  platform::test::InjectMouseMove(bar.x, bar.y);
  platform::test::InjectMouseButton(platform::test::Button::Left, true, bar.x, bar.y);
  platform::test::PumpMessages();
  EXPECT_TRUE(s.m_bTracking);
  platform::test::InjectMouseMove(bar.x + 60, bar.y);
  platform::test::InjectMouseButton(platform::test::Button::Left, false, bar.x + 60, bar.y);
  platform::test::PumpMessages();
  EXPECT_FALSE(s.m_bTracking);
  int cur = 0, min = 0;
  s.GetColumnInfo(0, cur, min);
  EXPECT_EQ(cur, 160);
  EXPECT_EQ(PaneRect(1).left, 160 + 7 + 2);

  CPoint moved(163, 60);
  s.ClientToScreen(&moved);
  platform::test::InjectMouseMove(moved.x, moved.y);
  platform::test::InjectMouseButton(platform::test::Button::Left, true, moved.x, moved.y);
  platform::test::InjectMouseMove(moved.x - 100, moved.y);
  platform::test::InjectKeyPress(VK_ESCAPE);
  platform::test::InjectMouseButton(platform::test::Button::Left, false, moved.x - 100, moved.y);
  platform::test::PumpMessages();
  s.GetColumnInfo(0, cur, min);
  EXPECT_EQ(cur, 160);
}

}  // namespace
