// The two-pane splitter window and the splitter with hideable rows and columns, driven
// with the mouse as a user drags their bars.
#include <gtest/gtest.h>

#include "basekit/basekit.h"
#include "platform/testing/capture.h"
#include "platform/testing/display.h"
#include "widgetplus/widgetplus.h"
#include "mainframe_fixture.h"
#include "dialogbundle.h"

namespace {

using platform::test::Button;
using platform::test::InjectKeyPress;
using platform::test::InjectMouseButton;
using platform::test::InjectMouseMove;

// ---- Two-pane splitter -------------------------------------------------------------------

class SplitterStaticTest : public wptest::WpTest {
 protected:
  void SetUp() override {
    WpTest::SetUp();
    wqtest::UseTempProfile();
    host = Host(600, 700);
  }
  void TearDown() override {
    Close();
    WpTest::TearDown();
  }

  // A splitter of two panes under the given control id, 600 x 700 with the given style.
  CSplitterStaticWnd& Make(UINT id, DWORD dir, UINT min1, UINT min2) {
    Close();
    split = new CSplitterStaticWnd;
    first = new CWnd;
    second = new CWnd;
    const char* cls = AfxRegisterWndClass(0, nullptr, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
    first->CreateEx(0, cls, "a", WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), host, 1);
    second->CreateEx(0, cls, "b", WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), host, 2);
    EXPECT_TRUE(split->Create(WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | dir, host, first, second, id,
                              CRect(0, 0, 600, 700), min1, min2));
    Pump();
    return *split;
  }
  void Close() {
    if (split && split->GetSafeHwnd()) split->DestroyWindow();
    delete split;
    delete first;
    delete second;
    split = nullptr;
    first = second = nullptr;
  }
  void Drag(CWnd* wnd, CPoint from, CPoint to) {
    CPoint a = wqtest::ScreenPt(wnd, from.x, from.y), b = wqtest::ScreenPt(wnd, to.x, to.y);
    InjectMouseMove(a.x, a.y);
    InjectMouseButton(Button::Left, true, a.x, a.y);
    Pump();
    InjectMouseMove((a.x + b.x) / 2, (a.y + b.y) / 2);
    Pump();
    InjectMouseMove(b.x, b.y);
    Pump();
    InjectMouseButton(Button::Left, false, b.x, b.y);
    Pump();
  }

  CWnd* host = nullptr;
  CSplitterStaticWnd* split = nullptr;
  CWnd* first = nullptr;
  CWnd* second = nullptr;
};

TEST_F(SplitterStaticTest, HorizontalPositionComesFromMinimumAndSurvivesTheScreen) {
  CSplitterStaticWnd& s = Make(9101, 2, 163, 205);
  ASSERT_EQ(s.GetSplitterStyle(), 2u);
  EXPECT_EQ(s.GetBottomRect().Height(), 410);
  EXPECT_EQ(first->GetParent(), &s);

  const int bar = s.GetHorizBarRect().CenterPoint().y;
  Drag(&s, CPoint(300, bar), CPoint(300, bar - 100));
  EXPECT_FALSE(s.IsDragging());
  const int dragged = s.GetBottomRect().Height();
  EXPECT_NEAR(dragged, 510, 2);
  Shot(host, "splitter_static_horizontal");

  Make(9101, 2, 163, 205);
  EXPECT_EQ(split->GetBottomRect().Height(), dragged);
  Make(9102, 2, 163, 205);  // another identifier has its own position
  EXPECT_EQ(split->GetBottomRect().Height(), 410);
}

TEST_F(SplitterStaticTest, DragStopsAtTheMinimumsAndEscapeLeavesThePanes) {
  CSplitterStaticWnd& s = Make(9103, 1, 120, 0);  // second minimum takes the first
  ASSERT_EQ(s.GetSplitterStyle(), 1u);
  EXPECT_EQ(s.GetLeftRect().right, 240);
  const int bar = s.GetVertBarRect().CenterPoint().x;
  Drag(&s, CPoint(bar, 300), CPoint(590, 300));
  EXPECT_LE(s.GetRightRect().Width(), 122);
  EXPECT_GE(s.GetRightRect().Width(), 118);
  Drag(&s, CPoint(s.GetVertBarRect().CenterPoint().x, 300), CPoint(5, 300));
  EXPECT_NEAR(s.GetLeftRect().Width(), 120, 2);

  // Esc in the middle of a drag: the panes stay, the focus goes back.
  first->SetFocus();
  const CRect before = s.GetLeftRect();
  CPoint a = wqtest::ScreenPt(&s, s.GetVertBarRect().CenterPoint().x, 300);
  InjectMouseMove(a.x, a.y);
  InjectMouseButton(Button::Left, true, a.x, a.y);
  Pump();
  InjectMouseMove(a.x + 150, a.y);
  Pump();
  ASSERT_TRUE(s.IsDragging());
  MSG esc{s.GetSafeHwnd(), WM_KEYDOWN, VK_ESCAPE, 0};
  EXPECT_TRUE(s.PreTranslateMessage(&esc));
  EXPECT_FALSE(s.IsDragging());
  InjectMouseButton(Button::Left, false, a.x + 150, a.y);
  Pump();
  EXPECT_EQ(s.GetLeftRect(), before);
  EXPECT_EQ(::GetFocus(), first->GetSafeHwnd());
}

TEST_F(SplitterStaticTest, StoredPositionOutsideTheWindowIsClamped) {
  CWinApp* app = AfxGetApp();
  ASSERT_NE(app, nullptr);
  app->WriteProfileInt("splt\\init_h9104", "HorizSplitPos", 5000);
  app->WriteProfileInt("splt\\init_v9105", "VertSplitPos", -40);
  Make(9104, 2, 100, 150);
  EXPECT_EQ(split->GetTopRect().top, 0);
  EXPECT_GE(split->GetTopRect().Height(), 96);
  Make(9105, 1, 100, 150);
  EXPECT_NEAR(split->GetLeftRect().Width(), 100, 2);
}

TEST_F(SplitterStaticTest, HiddenBottomPaneLetsTheTopFillAndComesBackAtItsHeight) {
  CSplitterStaticWnd& s = Make(9106, 2, 100, 150);
  const int height = s.GetBottomRect().Height();
  s.HideBottomPane();
  EXPECT_TRUE(s.IsHiddenBottomPane());
  EXPECT_FALSE(second->IsWindowVisible());
  CRect rc;
  first->GetWindowRect(&rc);
  EXPECT_EQ(rc.Height(), 700);
  s.SetWindowPos(nullptr, 0, 0, 500, 650, SWP_NOZORDER | SWP_NOMOVE);
  first->GetWindowRect(&rc);
  EXPECT_EQ(rc.Size(), CSize(500, 650));
  s.SetWindowPos(nullptr, 0, 0, 600, 700, SWP_NOZORDER | SWP_NOMOVE);
  s.ShowBottomPane();
  EXPECT_TRUE(second->IsWindowVisible());
  EXPECT_EQ(s.GetBottomRect().Height(), height);
  s.HideRightPane();  // not a vertical split: nothing
  EXPECT_FALSE(s.IsHiddenRightPane());
}

// ---- Splitter with hideable rows and columns -------------------------------------------

class ExtSplitterTest : public wptest::WpTest {
 protected:
  void SetUp() override {
    WpTest::SetUp();
    frame = new CSplitterFrameWnd;
    ASSERT_TRUE(frame->Create(nullptr, "boards", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(20, 20, 660, 500)));
  }
  void TearDown() override {
    if (frame && frame->GetSafeHwnd()) frame->DestroyWindow();  // deletes itself with the splitter's panes
    frame = nullptr;
    delete split;
    split = nullptr;
    WpTest::TearDown();
  }
  CExtSplitter& Make(int rows, int cols, long kind = 0) {
    split = new CExtSplitter;
    EXPECT_TRUE(split->CreateStatic(frame, rows, cols, kind, WS_CHILD | WS_VISIBLE, AFX_IDW_PANE_FIRST));
    for (int r = 0; r < rows; ++r)
      for (int c = 0; c < cols; ++c)
        EXPECT_TRUE(split->CreateView(true, r, c, RUNTIME_CLASS(CExtSplitterBaseWnd), CSize(100 + 10 * c, 80), nullptr));
    frame->SetSplitter(split);
    frame->RecalcLayout();
    split->RecalcLayout();
    Pump();
    return *split;
  }
  static std::vector<int> List(const CArray<int, int>& a) {
    std::vector<int> v;
    for (INT_PTR i = 0; i < a.GetSize(); ++i) v.push_back(a[i]);
    return v;
  }

  CSplitterFrameWnd* frame = nullptr;
  CExtSplitter* split = nullptr;
};

TEST_F(ExtSplitterTest, HiddenColumnComesBackInOrderWithItsSizes) {
  CExtSplitter& s = Make(4, 4);
  s.SetColumnInfo(3, 77, 10);
  s.RecalcLayout();
  const CSplitterWnd::CRowColInfo sizes3 = s.m_pColInfo[3];
  s.HideColumn(3);
  s.HideColumn(1);
  s.ShowColumn(3);
  EXPECT_EQ(List(s.VisibleCols()), (std::vector<int>{0, 2, 3}));
  EXPECT_EQ(List(s.HiddenCols()), (std::vector<int>{1}));
  // Absolute column 3 is laid out third (and, being last, takes the rest of the width).
  EXPECT_EQ(s.m_pColInfo[2].nIdealSize, sizes3.nIdealSize);
  EXPECT_EQ(s.m_pColInfo[2].nMinSize, sizes3.nMinSize);
  EXPECT_EQ(s.m_pColInfo[2].nIdealSize, 77);
  int cols = 0, rows = 0;
  s.GetShowColRow(cols, rows);
  EXPECT_EQ(cols, 3);
  EXPECT_EQ(rows, 4);
  EXPECT_FALSE(s.GetRenumeratePane(0, 3)->IsWindowVisible());
  EXPECT_TRUE(s.GetRenumeratePane(0, 2)->IsWindowVisible());
  Shot(frame, "ext_splitter_hidden_column");
}

TEST_F(ExtSplitterTest, BadIndexesAndTheLastVisiblePaneAreRefused) {
  CExtSplitter& s = Make(2, 2);
  const struct {
    int index;
    bool col;
    bool show;
  } cases[] = {{-1, true, false}, {2, true, false}, {9, false, false}, {-3, false, true}, {5, true, true}};
  for (const auto& c : cases) {
    if (c.col)
      c.show ? s.ShowColumn(c.index) : s.HideColumn(c.index);
    else
      c.show ? s.ShowRow(c.index) : s.HideRow(c.index);
  }
  EXPECT_EQ(List(s.VisibleCols()), (std::vector<int>{0, 1}));
  EXPECT_EQ(List(s.VisibleRows()), (std::vector<int>{0, 1}));

  s.HideColumn(0);
  s.HideColumn(1);  // the last one stays
  EXPECT_EQ(List(s.VisibleCols()), (std::vector<int>{1}));
  s.ShowColumn(1);  // already visible: nothing
  EXPECT_EQ(List(s.HiddenCols()), (std::vector<int>{0}));
}

TEST_F(ExtSplitterTest, HiddenRowRenumbersThePanes) {
  CExtSplitter& s = Make(2, 2);
  CWnd* lower = s.GetPane(1, 0);
  CWnd* upper = s.GetPane(0, 0);
  s.HideRow(0);
  EXPECT_EQ(lower->GetDlgCtrlID(), AFX_IDW_PANE_FIRST);
  EXPECT_EQ(s.GetRenumeratePane(0, 0), lower);
  EXPECT_FALSE(upper->IsWindowVisible());
  EXPECT_TRUE(lower->IsWindowVisible());
  s.ShowRow(0);
  EXPECT_EQ(upper->GetDlgCtrlID(), AFX_IDW_PANE_FIRST);
  EXPECT_TRUE(upper->IsWindowVisible());
}

TEST_F(ExtSplitterTest, HidingTheActiveColumnMovesTheActivation) {
  CExtSplitter& s = Make(1, 3);
  s.SetActivePane(0, 2);
  int row = -1, col = -1;
  ASSERT_EQ(s.GetActivePane(&row, &col), s.GetPane(0, 2));
  CWnd* first = s.GetPane(0, 0);
  s.HideColumn(2);  // the last column: activation goes to the first
  EXPECT_EQ(s.GetActivePane(&row, &col), first);

  CWnd* middle = s.GetPane(0, 1);
  s.HideColumn(0);  // the active one, not the last: the next one takes over
  EXPECT_EQ(frame->GetActiveWnd(), middle);
}

TEST_F(ExtSplitterTest, BarsFollowLockAndSplitKind) {
  CExtSplitter& s = Make(2, 2, 1);
  int cx = 0, cy = 0, min = 0;
  s.GetColumnInfo(0, cx, min);
  s.GetRowInfo(0, cy, min);
  CRect inside;
  s.GetClientRect(&inside);
  const int colBarX = cx + 2 + 3, rowBarY = cy + 2 + 3;
  EXPECT_EQ(s.HitTest(CPoint(colBarX, 20)), CSplitterWnd::hSplitterBar1);
  EXPECT_EQ(s.HitTest(CPoint(20, rowBarY)), CSplitterWnd::noHit);
  s.LockSplitter(TRUE);
  EXPECT_EQ(s.HitTest(CPoint(colBarX, 20)), CSplitterWnd::noHit);
}

TEST_F(ExtSplitterTest, DraggingAColumnBarWithTheTracker) {
  CExtSplitter& s = Make(2, 2);
  int cx = 0, min = 0;
  s.GetColumnInfo(0, cx, min);
  int barX = -1;
  for (int x = 0; x < 400 && barX < 0; ++x)
    if (s.HitTest(CPoint(x, 30)) == CSplitterWnd::hSplitterBar1) barX = x;
  ASSERT_GE(barX, 0);
  CPoint a = wqtest::ScreenPt(&s, barX + 1, 30);
  InjectMouseMove(a.x, a.y);
  InjectMouseButton(Button::Left, true, a.x, a.y);
  Pump();
  InjectMouseMove(a.x + 40, a.y);
  Pump();
  InjectMouseMove(a.x + 80, a.y);
  Pump();
  InjectMouseButton(Button::Left, false, a.x + 80, a.y);
  Pump();
  int after = 0;
  s.GetColumnInfo(0, after, min);
  EXPECT_NEAR(after, cx + 80, 3);
  frame->SetActiveWnd(s.GetPane(1, 1), FALSE);  // the red frame marks it
  s.RefreshSplitterBars();
  Shot(frame, "ext_splitter_dragged");
  // On the screen the red frame runs just outside the active pane's edges, and round no other.
  for (int r = 0; r < 2; ++r)
    for (int c = 0; c < 2; ++c) {
      SCOPED_TRACE(::testing::Message() << r << "," << c);
      CRect pane;
      s.GetPane(r, c)->GetWindowRect(&pane);
      const bool active = r == 1 && c == 1;
      const CPoint ring[] = {{pane.CenterPoint().x, pane.top - 1}, {pane.CenterPoint().x, pane.bottom},
                             {pane.left - 1, pane.CenterPoint().y}, {pane.right, pane.CenterPoint().y}};
      for (const CPoint& at : ring)
        EXPECT_EQ(platform::test::ReadPixel(at.x, at.y) == RGB(255, 0, 0), active) << at.x << "," << at.y;
    }
}

// The screen that holds a splitter frame as a child and hears of the active pane.
class CBoardScreen : public CWnd {
 public:
  std::vector<std::pair<WPARAM, LPARAM>> active;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_TIV_SPLITTER_ACTIVE_PANE) active.emplace_back(wParam, lParam);
    return CWnd::WindowProc(message, wParam, lParam);
  }
};

TEST_F(ExtSplitterTest, PaintingTellsTheScreenWhichPaneIsActive) {
  CBoardScreen screen;
  screen.CreateEx(0, AfxRegisterWndClass(0), "screen", WS_POPUP | WS_VISIBLE, 10, 10, 500, 400, nullptr, nullptr);
  auto* inner = new CSplitterFrameWnd;  // deletes itself when destroyed
  ASSERT_TRUE(inner->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 480, 380), &screen));
  CExtSplitter s;
  ASSERT_TRUE(s.CreateStatic(inner, 1, 2, 0));
  for (int c = 0; c < 2; ++c)
    ASSERT_TRUE(s.CreateView(true, 0, c, RUNTIME_CLASS(CExtSplitterBaseWnd), CSize(200, 300), nullptr));
  inner->SetSplitter(&s);
  inner->RecalcLayout();
  inner->SetActiveWnd(s.GetPane(0, 1), FALSE);
  s.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  Pump();
  ASSERT_FALSE(screen.active.empty());
  EXPECT_EQ(screen.active.back(), std::make_pair(WPARAM(0), LPARAM(1)));

  s.HideColumn(0);  // one pane left: still told, without the red frame
  screen.active.clear();
  s.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  Pump();
  ASSERT_FALSE(screen.active.empty());
  EXPECT_EQ(screen.active.back().second, 0);
  s.DestroyWindow();
  inner->DestroyWindow();
  screen.DestroyWindow();
}

}  // namespace
