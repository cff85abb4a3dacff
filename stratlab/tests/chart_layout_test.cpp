// The chart splitter's layout: its arithmetic, divider drags, view drags and drops, pruning
// and renumbering, maximising, and the tool-bar drag of a new view.
#include <gtest/gtest.h>

#include "chart_layout_fixture.h"
#include "stratlab/canvas/canvas_view_base.h"
#include "stratlab/canvas/chart_context.h"
#include "stratlab/canvas/chart_layout_cursors.h"
#include "stratlab/canvas/chart_toolbar_context.h"
#include "stratlab/shell/toolbars/toptoolbar.h"

namespace charttests {
namespace {

using platform::test::Button;
using platform::test::InjectKeyPress;
using platform::test::InjectMouseButton;
using platform::test::InjectMouseMove;

// Bare views under a plain window, for the node arithmetic.
class NodeTest : public ChartTest {
 protected:
  // The view starts with an empty rectangle and gets its place from the node's layout. Each view
  // is recorded in views_, because TearDown is what destroys its window and deletes it.
  CCanvasViewWndBase* NewView() {
    auto* view = new CCanvasViewWndBase(nullptr);
    view->Create(AfxRegisterWndClass(0), "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), &parent_, 0);
    views_.push_back(view);
    return view;
  }
  // A side-by-side (or stacked) node of two views over the rectangle, divider at the position.
  CChartCraft* Pair(const CRect& rect, int sideBySide, int position) {
    // The rectangle, direction and divider are set before the views are attached, so the node
    // already has its geometry when it gets them. The node is recorded in nodes_ and must not be
    // deleted by the test as well.
    auto* node = new CChartCraft(nullptr, nullptr);
    node->m_rect = rect;
    node->m_nSideBySide = sideBySide;
    node->m_nPosition = position;
    node->AttachView(NewView(), 0);
    node->AttachView(NewView(), 1);
    nodes_.push_back(node);
    return node;
  }
  // Nodes go first: each lets go of its views before it is deleted, so the views are still whole
  // for the second loop. That loop clears the owner pointer, which would otherwise name a deleted
  // node, before it destroys the window. The base class comes last, since the views are children
  // of parent_.
  void TearDown() override {
    for (CChartCraft* node : nodes_) {
      node->Detach();
      delete node;
    }
    for (CCanvasViewWndBase* view : views_) {
      view->SetOwnerNode(nullptr);
      view->DestroyWindow();
      delete view;
    }
    ChartTest::TearDown();
  }
  std::vector<CChartCraft*> nodes_;
  std::vector<CCanvasViewWndBase*> views_;
};

// Along the split axis the minimum is the sum of the parts, 20 + 4 + 20 = 44 for two views and a
// divider. Across the axis it is that of a single view, 20.
TEST_F(NodeTest, MinimumSizesCountViewsDividersAndChildren) {
  CChartCraft* wide = Pair(CRect(0, 0, 600, 400), 1, 300);
  EXPECT_EQ(wide->GetMinWidth(), 44);
  EXPECT_EQ(wide->GetMinHeight(), 20);
  CChartCraft* tall = Pair(CRect(0, 0, 600, 400), 0, 200);
  EXPECT_EQ(tall->GetMinHeight(), 44);
  EXPECT_EQ(tall->GetMinWidth(), 20);
  // A stacked node counts its divider with one item already.
  CChartCraft* lone = Pair(CRect(0, 0, 600, 400), 0, 200);
  // Only the slot is emptied here; the view itself stays in views_ and is still deleted in
  // TearDown. What remains is one view and one divider, 20 + 4 = 24.
  lone->m_pView[1] = nullptr;
  EXPECT_EQ(lone->GetMinHeight(), 24);
  // A child beside a view: its minimum, the view's and the divider.
  CChartCraft outer(nullptr, nullptr);
  outer.m_nSideBySide = 1;
  outer.m_pChild[0] = wide;
  outer.m_pView[1] = NewView();
  EXPECT_EQ(outer.GetMinWidth(), 44 + 20 + 4);
  // The wide node and the new view are also in nodes_ and views_, and TearDown deletes them there.
  // The outer node therefore has to let go of them before it leaves scope.
  outer.Detach();
}

// An odd change can't be halved, so the spare pixel alternates between the two sides and m_nParity
// says whose turn it is. With parity 0, growing 600 to 603 moves the divider by 2 to 302, and
// growing to 606 moves it by 1 to 303. After both steps the divider has taken exactly half of the
// 6 pixels.
TEST_F(NodeTest, ResizesShareTheChangeAndClampNearViews) {
  struct Case {
    const char* what;
    // The parity is put into the node before the first step, while keepLeft is passed to every
    // Layout call.
    int sideBySide, position, parity, keepLeft;
    std::vector<int> widths;  // successive extents along the split axis
    std::vector<int> positions;
  };
  // The last two rows keep the extent at 600, so nothing is shared out and only the clamp acts. A
  // divider near a view is held 22 pixels from the edge, which is the view's 20 plus half of the
  // 4-pixel divider: 10 becomes 22, and 595 becomes 600 - 22 = 578.
  const Case cases[] = {
      {"growing by 3 twice: 2 then 1", 1, 300, 0, 0, {603, 606}, {302, 303}},
      {"the other parity: 1 then 2", 1, 300, 1, 0, {603, 606}, {301, 303}},
      {"shrinking by 3 twice", 1, 300, 0, 0, {597, 594}, {298, 297}},
      {"the keep-left flag keeps a side-by-side divider", 1, 300, 0, 1, {603, 700}, {300, 300}},
      {"the keep-left flag does not hold a stacked one", 0, 300, 0, 1, {604}, {302}},
      {"22 pixels from the left view", 1, 10, 0, 0, {600}, {22}},
      {"22 pixels from the right view", 1, 595, 0, 0, {600}, {578}},
  };
  for (const Case& c : cases) {
    // The rectangle is turned with the direction so that the split axis is 600 pixels long in both
    // cases, and the numbers in the table are always measured along it.
    CChartCraft* node = Pair(c.sideBySide ? CRect(0, 0, 600, 400) : CRect(0, 0, 400, 600), c.sideBySide, c.position);
    node->m_nParity = c.parity;
    // The steps run on one node without a reset. The second expected position depends on the
    // divider and the parity left by the first.
    for (size_t i = 0; i < c.widths.size(); ++i) {
      if (c.sideBySide) node->Layout(0, 0, c.widths[i], 400, c.keepLeft);
      else node->Layout(0, 0, 400, c.widths[i], c.keepLeft);
      EXPECT_EQ(node->m_nPosition, c.positions[i]) << c.what << ", step " << i;
    }
  }
}

// The third is taken from the side named. In a 900 by 600 node, left gives 900 / 3 = 300 and right
// gives 900 - 300 = 600; top gives 600 / 3 = 200 and bottom gives 600 - 200 = 400. The new view
// takes slot 0 at the top or left and slot 1 at the right or bottom.
TEST_F(NodeTest, SplittingAtASideGivesTheViewAThird) {
  struct Case {
    int side;
    int sideBySide, position, viewSlot;
  };
  const Case cases[] = {
      {kSplitTop, 0, 200, 0}, {kSplitLeft, 1, 300, 0}, {kSplitRight, 1, 600, 1}, {kSplitBottom, 0, 400, 1}};
  for (const Case& c : cases) {
    CChartCraft* node = Pair(CRect(0, 0, 900, 600), 1, 450);
    CCanvasViewWndBase* view = NewView();
    node->SplitView(view, c.side);
    EXPECT_EQ(node->m_nSideBySide, c.sideBySide) << c.side;
    EXPECT_EQ(node->m_nPosition, c.position) << c.side;
    EXPECT_EQ(node->m_pView[c.viewSlot], view) << c.side;
    // The slot opposite the new view is 1 - viewSlot. The node had both slots filled, so its two
    // old views have to move down together into a new child there.
    ASSERT_NE(node->m_pChild[1 - c.viewSlot], nullptr) << "the old pair moved into a child";
    EXPECT_EQ(node->m_pChild[1 - c.viewSlot]->GetViewCount(), 2);
    // SplitView made this child, so it is not in nodes_ and TearDown would miss it. It is taken
    // out of its slot first, so that the parent keeps no pointer to it, and its two views are left
    // to views_.
    CChartCraft* moved = node->m_pChild[1 - c.viewSlot];
    node->m_pChild[1 - c.viewSlot] = nullptr;
    moved->Detach();
    delete moved;
    node->Detach();
  }
}

// The divider is 4 pixels wide and centred on its position. At 600 it covers 598 to 602, so the
// left view ends at 598 and the right one begins at 602.
TEST_F(LayoutTest, NewViewsTakeTheRightThirdAndTheFirstPairMovesIntoAChild) {
  TestFrame* frame = MakeLayoutFrame();
  ASSERT_NE(frame, nullptr);
  CChartSplitter* splitter = Splitter(frame);
  ASSERT_EQ(Places(splitter), std::vector<CRect>{CRect(0, 0, 900, 600)});
  ASSERT_TRUE(Command(frame, 8076));
  EXPECT_EQ(Places(splitter), (std::vector<CRect>{CRect(0, 0, 598, 600), CRect(602, 0, 900, 600)}));
  ASSERT_TRUE(Command(frame, 8076));
  CChartCraft* root = splitter->GetRoot();
  ASSERT_NE(root->m_pChild[0], nullptr);
  // The pair had its divider at 600 in 900 pixels and now has 598, a loss of 302. Half of that
  // comes off the divider, 600 - 151 = 449, and the first view ends 2 pixels before it at 447.
  EXPECT_EQ(root->m_pChild[0]->m_nPosition, 449) << "the pair's divider in its 598 pixels";
  EXPECT_EQ(root->m_pChild[0]->m_rect, CRect(0, 0, 598, 600));
  EXPECT_EQ(Place(root->m_pView[1]), CRect(602, 0, 900, 600));
  EXPECT_EQ(Place(root->m_pChild[0]->m_pView[0]), CRect(0, 0, 447, 600));
}

// Each drag has to start where the one before left the divider, at 600, then 20, then 880, or the
// press would miss it. The limit here is 20 pixels from the edge to the divider's centre, not the
// 22 that Layout keeps when the node is resized.
TEST_F(LayoutTest, ADividerDragStopsTwentyPixelsFromAView) {
  TestFrame* frame = MakeLayoutFrame();
  ASSERT_NE(frame, nullptr);
  CChartSplitter* splitter = Splitter(frame);
  ASSERT_TRUE(Command(frame, 8076));
  CChartCraft* root = splitter->GetRoot();
  Drag(ToScreen(splitter, CPoint(600, 300)), ToScreen(splitter, CPoint(3, 300)));
  EXPECT_EQ(root->m_nPosition, 20);
  EXPECT_FALSE(splitter->IsTracking());
  EXPECT_EQ(splitter->IsLayoutChanged(), 1);
  Drag(ToScreen(splitter, CPoint(20, 300)), ToScreen(splitter, CPoint(898, 300)));
  // The far limit is measured from the other edge: 900 - 20 = 880.
  EXPECT_EQ(root->m_nPosition, 880);
  // This drag also moves up by 200 pixels. A side-by-side divider follows only the horizontal
  // part, so it ends at 500 and the right view starts at 502.
  Drag(ToScreen(splitter, CPoint(880, 300)), ToScreen(splitter, CPoint(500, 100)));
  EXPECT_EQ(root->m_nPosition, 500);
  EXPECT_EQ(Place(root->m_pView[1]), CRect(502, 0, 900, 600));
}

TEST_F(LayoutTest, HitTestsNameTheViewTheBandOrNothing) {
  TestFrame* frame = MakeLayoutFrame();
  ASSERT_NE(frame, nullptr);
  CChartSplitter* splitter = Splitter(frame);
  ASSERT_TRUE(Command(frame, 8076));
  std::vector<CCanvasViewWndBase*> views = Views(splitter);
  struct Case {
    CPoint client;
    int kind;
    // The type behind the pointer depends on the kind: a view for kView, the root node for kEdge
    // and kEmpty, and null for kNone. Code that uses the target must look at the kind first.
    void* target;
  };
  // The points are in the splitter's client coordinates and may lie outside it. With the bottom at
  // 600, a point 5 pixels below still counts as the edge band and one 12 pixels below does not; on
  // the left, 7 pixels out still counts.
  const Case cases[] = {
      {CPoint(100, 100), ChartDropHit::kView, views[0]},
      {CPoint(700, 100), ChartDropHit::kView, views[1]},
      {CPoint(600, 100), ChartDropHit::kNone, nullptr},  // the divider
      {CPoint(450, 605), ChartDropHit::kEdge, splitter->GetRoot()},
      {CPoint(-7, 300), ChartDropHit::kEdge, splitter->GetRoot()},
      {CPoint(450, 612), ChartDropHit::kNone, nullptr},
  };
  for (const Case& c : cases) {
    ChartDropHit hit;
    const int answer = splitter->HitTestDrop(ToScreen(splitter, c.client), hit);
    EXPECT_EQ(hit.nKind, c.kind) << c.client.x << "," << c.client.y;
    EXPECT_EQ(hit.pTarget, c.target) << c.client.x << "," << c.client.y;
    EXPECT_EQ(answer, c.kind == ChartDropHit::kNone ? 0 : 1);
  }
  // The second argument works the other way round from what one may expect: 0 maximises the view
  // and 1 restores the layout.
  splitter->MaximizeView(views[0], 0);
  ChartDropHit hit;
  EXPECT_EQ(splitter->HitTestDrop(ToScreen(splitter, CPoint(100, 100)), hit), 0) << "nothing while maximised";
  splitter->MaximizeView(views[0], 1);
  // The root node outlives its views. With none left, a point inside the splitter is reported as
  // kEmpty with the root as its target, so a drop still has somewhere to go.
  splitter->DestroyViews();
  EXPECT_EQ(splitter->HitTestDrop(ToScreen(splitter, CPoint(100, 100)), hit), 1);
  EXPECT_EQ(hit.nKind, ChartDropHit::kEmpty);
  EXPECT_EQ(hit.pTarget, splitter->GetRoot());
}

TEST(ChartContextTest, TheBandsOfAViewAndOfTheSplitterGiveSidesAndCursors) {
  const CRect view(100, 100, 500, 400);
  struct Case {
    CPoint point;
    int side;
    UINT cursor;
    CRect rect;
  };
  // A drop at a side of a view takes half of it: the view is 300 high from 100 to 400, so the top
  // half ends at 250, and 400 wide, so the left half ends at 300. The centre covers the whole view
  // and stands for a swap. In a corner both bands match, and the top is tested before the left.
  const Case inView[] = {
      {CPoint(300, 105), kSplitTop, chartlayout::kCursorArrowUp, CRect(100, 100, 500, 250)},
      {CPoint(300, 390), kSplitBottom, chartlayout::kCursorArrowDown, CRect(100, 250, 500, 400)},
      {CPoint(110, 250), kSplitLeft, chartlayout::kCursorArrowLeft, CRect(100, 100, 300, 400)},
      {CPoint(490, 250), kSplitRight, chartlayout::kCursorArrowRight, CRect(300, 100, 500, 400)},
      {CPoint(300, 250), kSplitCentre, chartlayout::kCursorSwap, CRect(100, 100, 500, 400)},
      {CPoint(105, 105), kSplitTop, chartlayout::kCursorArrowUp, CRect(100, 100, 500, 250)},  // top wins
  };
  for (const Case& c : inView) {
    // The two outputs start with values that no row expects, so a call that leaves one of them
    // unset fails the comparison.
    int side = -1;
    UINT cursor = 0;
    EXPECT_EQ(CChartContext::CalcSplitDropRect(view, c.point, side, cursor), c.rect) << c.point.x << "," << c.point.y;
    EXPECT_EQ(side, c.side) << c.point.x << "," << c.point.y;
    EXPECT_EQ(cursor, c.cursor) << c.point.x << "," << c.point.y;
  }
  const CRect splitter(0, 0, 900, 600);
  // Outside the splitter the drop takes a third of the whole, 900 / 3 = 300 or 600 / 3 = 200,
  // instead of half. The arrows point inwards here, so the band above shows the down arrow, while
  // inside a view the arrow points towards the side itself.
  const Case outside[] = {
      {CPoint(450, -3), kSplitTop, chartlayout::kCursorArrowDown, CRect(0, 0, 900, 200)},
      {CPoint(450, 603), kSplitBottom, chartlayout::kCursorArrowUp, CRect(0, 400, 900, 600)},
      {CPoint(904, 300), kSplitRight, chartlayout::kCursorArrowLeft, CRect(600, 0, 900, 600)},
      {CPoint(-4, 300), kSplitLeft, chartlayout::kCursorArrowRight, CRect(0, 0, 300, 600)},
  };
  for (const Case& c : outside) {
    int side = -1;
    UINT cursor = 0;
    EXPECT_EQ(CChartContext::CalcEdgeDropRect(splitter, c.point, side, cursor), c.rect)
        << c.point.x << "," << c.point.y;
    EXPECT_EQ(side, c.side);
    EXPECT_EQ(cursor, c.cursor);
  }
  // Every cursor of the drags is in the resource library.
  for (UINT id : {590u, 10016u, 10017u, 10018u, 10019u, 10020u, 10021u}) {
    HINSTANCE library = legacykit::TIV_AFX_DATA::GetData().hResourceDll;
    ASSERT_NE(library, nullptr);
    EXPECT_NE(::LoadCursor(library, MAKEINTRESOURCE(id)), nullptr) << id;
  }
}

// The test is one long sequence: each drag begins from the tree the last one left, so its parts
// can't be reordered or run alone.
TEST_F(LayoutTest, DraggingAViewByItsGripSwapsSplitsOrDocksItAtTheEdge) {
  TestFrame* frame = MakeLayoutFrame();
  ASSERT_NE(frame, nullptr);
  CChartSplitter* splitter = Splitter(frame);
  ASSERT_TRUE(Command(frame, 8076));
  ASSERT_TRUE(Command(frame, 8076));
  CChartCraft* root = splitter->GetRoot();
  // After two additions the root has the first pair in its child and the newest view in slot 1.
  // From left to right the views are a, b and c.
  CCanvasViewWndBase* a = root->m_pChild[0]->m_pView[0];
  CCanvasViewWndBase* b = root->m_pChild[0]->m_pView[1];
  CCanvasViewWndBase* c = root->m_pView[1];
  // The places and both divider positions are kept from before the first drag, because the swap
  // must exchange exactly these two rectangles and change nothing else.
  const CRect placeA = Place(a), placeC = Place(c);
  const int outer = root->m_nPosition, inner = root->m_pChild[0]->m_nPosition;

  // The centre of another view swaps the two; no divider moves.
  Drag(Grip(c), ToScreen(splitter, placeA.CenterPoint()));
  EXPECT_EQ(Place(c), placeA);
  EXPECT_EQ(Place(a), placeC);
  EXPECT_EQ(root->m_nPosition, outer);
  EXPECT_EQ(root->m_pChild[0]->m_nPosition, inner);
  EXPECT_EQ(splitter->IsLayoutChanged(), 1);

  // Back again, then the third view goes beside the first one's left edge: its old place goes.
  Drag(Grip(a), ToScreen(splitter, Place(c).CenterPoint()));
  // The point is 10 pixels inside the left edge of a, so it falls in the left band and not the
  // centre. Taking c out leaves a beside b; a's place is then split between c and a, which gives
  // the order c, a, b.
  Drag(Grip(c), ToScreen(splitter, CPoint(placeA.left + 10, placeA.CenterPoint().y)));
  platform::test::PumpMessages();
  // Moving a view rebuilds part of the tree, so the root is fetched again after the queued
  // messages have run; the earlier pointer may no longer be the root.
  root = splitter->GetRoot();
  ASSERT_EQ(Views(splitter).size(), 3u);
  EXPECT_EQ(root->m_pView[1], b) << "the second view holds the right half";
  ASSERT_NE(root->m_pChild[0], nullptr);
  EXPECT_EQ(root->m_pChild[0]->m_pView[0], c) << "the dropped view on the left";
  EXPECT_EQ(root->m_pChild[0]->m_pView[1], a);
  EXPECT_EQ(root->m_pChild[0]->m_nSideBySide, 1);
  EXPECT_EQ(Place(c).left, 0);
  // Neighbours are separated by exactly the divider's 4 pixels.
  EXPECT_EQ(Place(c).right + 4, Place(a).left);
  EXPECT_EQ(Place(b).right, 900);

  // The band below the splitter: the bottom third of the whole.
  const CRect whole(0, 0, 900, 600);
  // The point lies 4 pixels below the splitter's bottom edge, inside the edge band.
  CPoint below = ToScreen(splitter, CPoint(450, 604));
  Drag(Grip(b), below);
  platform::test::PumpMessages();
  // A third of 600 is 200, so the divider stands at 400 and covers 398 to 402. The dropped view
  // begins at 402, and the two that stay above it end at 398.
  EXPECT_EQ(Place(b), CRect(0, 402, 900, 600));
  EXPECT_EQ(Place(c).top, 0);
  EXPECT_EQ(Place(a).bottom, 398);

  // Nothing happens outside the band, nor on the view itself.
  const std::vector<CRect> before = Places(splitter);
  // This point is 40 pixels below the splitter, beyond the band. The next drag ends at the centre
  // of the dragged view itself, where a swap would have no partner.
  Drag(Grip(b), ToScreen(splitter, CPoint(450, 640)));
  Drag(Grip(b), ToScreen(splitter, Place(b).CenterPoint()));
  platform::test::PumpMessages();
  EXPECT_EQ(Places(splitter), before);
}

TEST_F(LayoutTest, ClosingViewsPrunesTheTreeAndRenumbersThem) {
  TestFrame* frame = MakeLayoutFrame();
  ASSERT_NE(frame, nullptr);
  CChartSplitter* splitter = Splitter(frame);
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(Command(frame, 8076));
  // With true the views come in the order of their indices, as the loop below confirms, so
  // views[1] is the second one by number wherever it stands in the tree.
  std::vector<CCanvasViewWndBase*> views = Views(splitter, true);
  ASSERT_EQ(views.size(), 4u);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(views[i]->GetViewIndex(), i);

  // Reading order: top to bottom, left to right.
  CPtrList reading;
  splitter->GetViewList(reading);
  // All four views stand in one row, so reading order means that the left edges strictly increase.
  // Starting from -1 lets the first view, at 0, pass the same check.
  int lastLeft = -1;
  for (POSITION pos = reading.GetHeadPosition(); pos;) {
    const CRect place = Place(static_cast<CCanvasViewWndBase*>(reading.GetNext(pos)));
    EXPECT_GT(place.left, lastLeft);
    lastLeft = place.left;
  }

  // Closing the second view: its half's partner fills the half, the indices close up.
  CCanvasViewWnd* second = static_cast<CCanvasViewWnd*>(views[1]);
  // The frame is told which chart to close by its canvas pointer, not by the view. The pump
  // afterwards runs what is still queued, so that the tree is examined only when the closing is
  // complete.
  frame->SendMessage(4534, 1, reinterpret_cast<LPARAM>(second->GetCanvas()));
  platform::test::PumpMessages();
  views = Views(splitter, true);
  ASSERT_EQ(views.size(), 3u);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(views[i]->GetViewIndex(), i);
  // The remaining indices are 0, 1 and 2 without a gap, so the next free index equals the number
  // of views.
  EXPECT_EQ(splitter->GetNextViewIndex(), 3);
  EXPECT_EQ(Place(views[0]).left, 0);
  ASSERT_TRUE(Command(frame, 8076));
  EXPECT_EQ(static_cast<CCanvasViewWnd*>(frame->GetActiveView())->GetViewIndex(), 3) << "the next view gets n";

  // Closing until one is left: the root holds it alone over the whole splitter.
  for (int closed = 0; closed < 8 && frame->GetCanvasCount() > 0; ++closed) {
    frame->SendMessage(4534, 1, reinterpret_cast<LPARAM>(frame->Canvas(0)));
    platform::test::PumpMessages();
  }
  CChartCraft* root = splitter->GetRoot();
  EXPECT_EQ(root->GetChildCount(), 0);
  EXPECT_EQ(root->GetViewCount(), 1);
  EXPECT_EQ(Places(splitter), std::vector<CRect>{CRect(0, 0, 900, 600)});
  EXPECT_EQ(Views(splitter)[0]->GetViewIndex(), 0);
}

TEST_F(LayoutTest, AMaximisedViewFillsTheSplitterAndFollowsActivation) {
  TestFrame* frame = MakeLayoutFrame();
  ASSERT_NE(frame, nullptr);
  CChartSplitter* splitter = Splitter(frame);
  ASSERT_TRUE(Command(frame, 8076));
  ASSERT_TRUE(Command(frame, 8076));
  // The places are saved before maximising so that the end of the test can show that neither the
  // maximising nor the switch to another view altered the layout beneath.
  const std::vector<CRect> before = Places(splitter);
  std::vector<CCanvasViewWndBase*> views = Views(splitter);
  CRect client;
  splitter->GetClientRect(&client);

  splitter->MaximizeView(views[0], 0);
  EXPECT_TRUE(splitter->IsViewMaximised());
  EXPECT_EQ(views[0]->IsMaximized(), 1);
  // The right-edge answer follows what is shown, not the tree. The first view stands at the left
  // in the normal layout and reports 0 there, but it reaches the right edge while it fills the
  // splitter.
  EXPECT_EQ(views[0]->IsAtRightEdge(), 1);
  EXPECT_EQ(Place(views[0]).left, 0);
  EXPECT_EQ(Place(views[0]).right, client.right);
  EXPECT_FALSE(views[1]->IsWindowVisible());
  EXPECT_FALSE(views[2]->IsWindowVisible());

  // Activation moves the maximised state along: the old view loses its flag and is hidden, and the
  // new one takes the whole client area without a restore in between.
  frame->SetActiveCanvas(static_cast<CCanvasViewWnd*>(views[2]), TRUE);
  EXPECT_EQ(splitter->GetMaximizedView(), views[2]) << "activating another view switches";
  EXPECT_EQ(views[0]->IsMaximized(), 0);
  EXPECT_FALSE(views[0]->IsWindowVisible());
  EXPECT_EQ(Place(views[2]), CRect(client));

  // Drops and the tool-bar drag are refused.
  ChartDropHit hit;
  EXPECT_EQ(splitter->HitTestDrop(ToScreen(splitter, CPoint(10, 10)), hit), 0);
  // No input is injected for this call, because it has to be turned down with a message before any
  // tracking begins.
  frame->StartNewViewDrag();
  const std::vector<std::string> messages = Messages();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0], "解除最大化状态，才能添加新画面.");
  EXPECT_EQ(Views(splitter).size(), 3u);

  splitter->MaximizeView(views[2], 1);
  EXPECT_FALSE(splitter->IsViewMaximised());
  for (CCanvasViewWndBase* view : views) EXPECT_TRUE(view->IsWindowVisible());
  EXPECT_EQ(Places(splitter), before);
  EXPECT_EQ(views[0]->IsAtRightEdge(), 0);
  EXPECT_EQ(views[2]->IsAtRightEdge(), 1);
}

// Runs the tool-bar drag from the splitter point with the input already queued.
class ToolbarDragTest : public LayoutTest {
 protected:
  // TrackNewView returns only when the gesture is over, so every move and release must be injected
  // before this call. The result is 1 once a drag has begun, even if it is cancelled or dropped
  // where no view can go, and 0 for a click, a capture held elsewhere or a quit.
  int Track(CChartToolbarContext& context, CChartSplitter* splitter, CPoint start) {
    const CPoint screen = ToScreen(splitter, start);
    return context.TrackNewView(screen.x, screen.y);
  }
};

TEST_F(ToolbarDragTest, AClickIsNoDragAndEscapeOrARightClickEndTheGesture) {
  TestFrame* frame = MakeLayoutFrame();
  ASSERT_NE(frame, nullptr);
  CChartSplitter* splitter = Splitter(frame);
  CChartToolbarContext context(splitter);
  const CPoint start = ToScreen(splitter, CPoint(300, 300));

  InjectMouseMove(start.x + 1, start.y + 1);
  // Only the release is injected. The context is called as if the button were already down at the
  // start point, so a press would be out of place here.
  InjectMouseButton(Button::Left, false, start.x + 1, start.y + 1);
  EXPECT_EQ(Track(context, splitter, CPoint(300, 300)), 0) << "released within 2 pixels";
  EXPECT_EQ(CWnd::GetCapture(), nullptr);

  // Forty pixels is well past the 2-pixel limit, so the drag has begun when Escape arrives. That
  // is why the answer is 1 although nothing is made.
  InjectMouseMove(start.x + 40, start.y);
  InjectKeyPress(VK_ESCAPE);
  EXPECT_EQ(Track(context, splitter, CPoint(300, 300)), 1);

  InjectMouseMove(start.x + 40, start.y);
  InjectMouseButton(Button::Right, true, start.x + 40, start.y);
  EXPECT_EQ(Track(context, splitter, CPoint(300, 300)), 1);
  platform::test::PumpMessages();
  EXPECT_EQ(Views(splitter).size(), 1u) << "neither made a view";
  EXPECT_EQ(CWnd::GetCapture(), nullptr);

  // A window holding the capture keeps the drag from starting.
  splitter->SetCapture();
  EXPECT_EQ(Track(context, splitter, CPoint(300, 300)), 0);
  ::ReleaseCapture();

  // A quit met in the loop ends it and is posted again.
  ::PostQuitMessage(7);
  EXPECT_EQ(Track(context, splitter, CPoint(300, 300)), 0);
  MSG msg;
  // The quit message is taken out of the queue here, which also keeps it from ending a message
  // loop in a later test. Its wParam carries the exit code given to PostQuitMessage.
  ASSERT_TRUE(::PeekMessage(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
  EXPECT_EQ(msg.wParam, 7u);
}

TEST_F(ToolbarDragTest, ADropBesideAViewOrAtTheEdgeMakesAViewThere) {
  TestFrame* frame = MakeLayoutFrame();
  ASSERT_NE(frame, nullptr);
  CChartSplitter* splitter = Splitter(frame);
  CChartToolbarContext context(splitter);
  CCanvasViewWndBase* first = Views(splitter)[0];

  // The left band of the only view: the new view takes its left half.
  CPoint to = ToScreen(splitter, CPoint(10, 300));
  InjectMouseMove(to.x, to.y);
  InjectMouseButton(Button::Left, false, to.x, to.y);
  // The drop is 10 pixels from the left edge of a 900-pixel view. Half is 450, less 2 for the
  // divider, so the new view ends at 448 and the old one moves to second place.
  EXPECT_EQ(Track(context, splitter, CPoint(450, 300)), 1);
  EXPECT_EQ(context.GetLastHit().nKind, ChartDropHit::kView);
  EXPECT_EQ(context.GetDockSide(), kSplitLeft);
  std::vector<CCanvasViewWndBase*> views = Views(splitter);
  ASSERT_EQ(views.size(), 2u);
  EXPECT_EQ(views[1], first);
  EXPECT_EQ(Place(views[0]), CRect(0, 0, 448, 600));
  EXPECT_EQ(static_cast<CCanvasViewWndBase*>(frame->GetActiveView()), views[0]) << "the new view is active";
  EXPECT_NE(frame->GetActiveView()->GetCanvas(), nullptr) << "with a canvas";

  // The centre of a view is no place for a new one.
  to = ToScreen(splitter, CPoint(650, 300));
  InjectMouseMove(to.x, to.y);
  InjectMouseButton(Button::Left, false, to.x, to.y);
  // The drag did take place, so the answer is still 1; only the number of views shows that the
  // drop was refused.
  EXPECT_EQ(Track(context, splitter, CPoint(450, 300)), 1);
  EXPECT_EQ(Views(splitter).size(), 2u);

  // The band right of the splitter: the right third of the whole.
  to = ToScreen(splitter, CPoint(905, 300));
  InjectMouseMove(to.x, to.y);
  InjectMouseButton(Button::Left, false, to.x, to.y);
  EXPECT_EQ(Track(context, splitter, CPoint(450, 300)), 1);
  views = Views(splitter);
  ASSERT_EQ(views.size(), 3u);
  EXPECT_EQ(Place(views[2]), CRect(602, 0, 900, 600));
}

TEST_F(ToolbarDragTest, TheToolBarsNewChartButtonDragsAViewOrAddsOneOnAClick) {
  TestFrame* frame = MakeFrame(CHARTMODE_REALTIME, CRect(0, 0, 1000, 700), nullptr, 1);
  ASSERT_NE(frame, nullptr);
  ASSERT_NE(frame->GetTopToolBar(), nullptr);
  CWnd* button = frame->GetTopToolBar()->GetControl(ID_TB_NEWCHART);
  ASSERT_NE(button, nullptr);
  CChartSplitter* splitter = Splitter(frame);
  CRect face;
  button->GetWindowRect(&face);
  const CPoint press = face.CenterPoint();

  // Pressed and released in place: command 8076 adds the view at the right.
  InjectMouseMove(press.x, press.y);
  // Unlike the tests above, this one injects the press too, since the button itself has to start
  // the gesture. The release is queued before the pump as well, because tracking reads it from the
  // same queue.
  InjectMouseButton(Button::Left, true, press.x, press.y);
  InjectMouseButton(Button::Left, false, press.x, press.y);
  platform::test::PumpMessages();
  ASSERT_EQ(Views(splitter).size(), 2u);
  CRect client;
  splitter->GetClientRect(&client);
  EXPECT_EQ(Place(Views(splitter)[1]).right, client.right);

  // Dragged into the top band of the first view: the new view takes its upper half.
  CCanvasViewWndBase* first = Views(splitter)[0];
  const CRect target = Place(first);
  const CPoint to = ToScreen(splitter, CPoint(target.CenterPoint().x, target.top + 8));
  const CPoint again(face.left + 3, face.top + 3);  // not a double click
  InjectMouseMove(again.x, again.y);
  InjectMouseButton(Button::Left, true, again.x, again.y);
  // The first move leaves the button's press point by more than the click limit and so turns the
  // press into a drag. The second brings the pointer to the drop point, 8 pixels below the view's
  // top.
  InjectMouseMove(again.x + 20, again.y + 30);
  InjectMouseMove(to.x, to.y);
  InjectMouseButton(Button::Left, false, to.x, to.y);
  platform::test::PumpMessages();
  ASSERT_EQ(Views(splitter).size(), 3u);
  CCanvasViewWndBase* made = static_cast<CCanvasViewWndBase*>(frame->GetActiveView());
  EXPECT_NE(made, first);
  EXPECT_EQ(Place(made).top, target.top);
  EXPECT_EQ(Place(made).left, target.left);
  // The old view keeps the lower half and begins right after the 4-pixel divider under the new
  // one.
  EXPECT_EQ(Place(first).top, Place(made).bottom + 4);
}

}  // namespace
}  // namespace charttests
