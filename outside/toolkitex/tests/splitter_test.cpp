// CXTSplitterWnd: a column or row hides with its panes kept and shows again in its
// place; a locked splitter has no bars to drag; the flat look paints the bars flat.
#include "xttest.h"

namespace {

using namespace xttest;

// CreateView makes its panes from a run-time class, so the class needs dynamic creation even
// though it adds nothing to CWnd.
class Pane : public CWnd {
  DECLARE_DYNCREATE(Pane)
};
IMPLEMENT_DYNCREATE(Pane, CWnd)

class SplitterTest : public ToolkitTest {
 protected:
  // A 2 x 3 splitter whose panes are told apart by their objects.
  void Make(Host& host, CXTSplitterWnd& split) {
    // The ASSERT macros return without a value, so this helper is void and hands its result over
    // in panes_.
    ASSERT_TRUE(split.CreateStatic(&host, 2, 3));
    for (int r = 0; r < 2; ++r)
      for (int c = 0; c < 3; ++c) ASSERT_TRUE(split.CreateView(r, c, RUNTIME_CLASS(Pane), CSize(100, 100), nullptr));
    split.MoveWindow(0, 0, 600, 400);
    split.RecalcLayout();
    // Taken before anything is hidden, so the tests can compare later positions with this first
    // order.
    for (int r = 0; r < 2; ++r)
      for (int c = 0; c < 3; ++c) panes_[r][c] = split.GetPane(r, c);
  }
  // Indexed by row, then column, as first laid out; the splitter's own indices shift while a
  // column or row is hidden.
  CWnd* panes_[2][3] = {};
};

TEST_F(SplitterTest, HiddenColumnKeepsItsPanesAndComesBackInPlace) {
  Host host;
  CXTSplitterWnd split;
  Make(host, split);
  // The minimum of 10 marks this column's size record, so the check after ShowColumn can recognise
  // it.
  split.SetColumnInfo(1, 150, 10);
  split.RecalcLayout();
  ASSERT_TRUE(split.HideColumn(1));
  EXPECT_EQ(split.GetColumnCount(), 2);
  EXPECT_EQ(split.GetHiddenColumn(), 1);
  EXPECT_FALSE(panes_[0][1]->IsWindowVisible());
  // The indices close up while column 1 is hidden: index 0 is still the old column 0, and index 1
  // is the old column 2.
  EXPECT_EQ(split.GetPane(0, 1), panes_[0][2]) << "the next column moved into its place";
  EXPECT_FALSE(split.HideColumn(0)) << "one column at a time";
  ASSERT_TRUE(split.ShowColumn());
  EXPECT_EQ(split.GetColumnCount(), 3);
  for (int r = 0; r < 2; ++r)
    for (int c = 0; c < 3; ++c) EXPECT_EQ(split.GetPane(r, c), panes_[r][c]) << r << "," << c;
  EXPECT_TRUE(panes_[1][1]->IsWindowVisible());
  int cur = 0, min = 0;
  split.GetColumnInfo(1, cur, min);
  EXPECT_EQ(min, 10) << "its size record came back with it";
  // Nothing is hidden any more, so there is no column to bring back.
  EXPECT_FALSE(split.ShowColumn());

  ASSERT_TRUE(split.HideRow(0));
  EXPECT_EQ(split.GetRowCount(), 1);
  // With row 0 hidden, the old row 1 answers to index 0.
  EXPECT_EQ(split.GetPane(0, 0), panes_[1][0]);
  ASSERT_TRUE(split.ShowRow());
  EXPECT_EQ(split.GetPane(0, 0), panes_[0][0]);
}

TEST_F(SplitterTest, ALockedSplitterHasNoBars) {
  Host host;
  CXTSplitterWnd split;
  Make(host, split);
  CRect left, right;
  panes_[0][0]->GetWindowRect(&left);
  panes_[0][1]->GetWindowRect(&right);
  split.ScreenToClient(&left);
  split.ScreenToClient(&right);
  // Halfway across the gap between the first two panes, 20 pixels below their top. Both rectangles
  // had to be converted first, because GetWindowRect gives screen coordinates and HitTest is given
  // a client point.
  CPoint onBar((left.right + right.left) / 2, left.top + 20);
  EXPECT_NE(split.HitTest(onBar), CSplitterWnd::noHit);
  split.EnableNoSize(TRUE);
  EXPECT_EQ(split.HitTest(onBar), CSplitterWnd::noHit);
  split.EnableNoSize(FALSE);
  split.SetFlatSplitter(TRUE);
  EXPECT_EQ(ClientPixel(&split, onBar.x, onBar.y), CXTAuxData::GetData().clr3DFace);
}

}  // namespace
