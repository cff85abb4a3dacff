// Check-box cells of the list control: their states, how they travel with their rows, and
// how they are painted.
#include <gtest/gtest.h>

#include "platform/testing/capture.h"
#include "platform/testing/display.h"
#include "xlistctrl/xlistctrl.h"

namespace xlistctrl_tests {

// A visible pop-up window to parent the list, since the painting test reads real pixels from the
// screen.
class Host : public CWnd {
 public:
  Host() { CreateEx(0, AfxRegisterWndClass(0), "host", WS_POPUP | WS_VISIBLE, 40, 40, 320, 200, nullptr, nullptr); }
  ~Host() override { DestroyWindow(); }
};

class XListCtrlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(list_.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT, CRect(0, 0, 300, 180), &host_, 1));
    list_.SetExtendedStyle(LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
    list_.InsertColumn(0, "Name", LVCFMT_LEFT, 100);
    for (int c = 1; c <= 2; ++c) list_.InsertColumn(c, "Mark", LVCFMT_CENTER, 60);
    list_.InsertItem(0, "first");
    list_.InsertItem(1, "second");
  }
  COLORREF CellCentre(int row, int column) {
    CRect cell;
    list_.GetSubItemRect(row, column, LVIR_BOUNDS, cell);
    // The cell rectangle is in the list's client coordinates, while ReadPixel is given screen
    // ones.
    list_.ClientToScreen(&cell);
    return platform::test::ReadPixel(cell.CenterPoint().x, cell.CenterPoint().y);
  }

  // Declared before list_, so the parent exists first and goes last: members are destroyed in
  // reverse order.
  Host host_;
  CXListCtrl list_;
};

TEST_F(XListCtrlTest, CellsKeepTheirStatesAndMoveWithTheirRows) {
  EXPECT_EQ(list_.GetCheckbox(0, 1), -1) << "no box before one is set";
  EXPECT_TRUE(list_.SetCheckbox(0, 1, 1));
  EXPECT_TRUE(list_.SetCheckbox(1, 1, 0));
  EXPECT_TRUE(list_.SetCheckbox(1, 2, 1));
  EXPECT_EQ(list_.GetCheckbox(0, 1), 1);
  EXPECT_EQ(list_.GetCheckbox(1, 1), 0);
  // Row 1 made column 2 a box column, but this cell's text is still empty, so it reads as -1.
  EXPECT_EQ(list_.GetCheckbox(0, 2), -1) << "a column with boxes may hold cells without one";
  EXPECT_EQ(list_.GetCheckbox(0, 0), -1);

  // Rows inserted above and rows deleted take the states along.
  list_.InsertItem(0, "zero");
  // "first" is now row 1 and "second" row 2.
  EXPECT_EQ(list_.GetCheckbox(1, 1), 1);
  EXPECT_EQ(list_.GetCheckbox(2, 2), 1);
  list_.DeleteItem(1);
  // Deleting "first" moves "second" up to row 1, with its 0 in column 1 and its 1 in column 2.
  EXPECT_EQ(list_.GetCheckbox(1, 1), 0);
  EXPECT_EQ(list_.GetCheckbox(1, 2), 1);

  EXPECT_TRUE(list_.SetCheckbox(1, 2, -1));
  EXPECT_EQ(list_.GetCheckbox(1, 2), -1);
  EXPECT_STREQ(list_.GetItemText(1, 2), "");

  // Two rows and three columns exist at this point, so row 5 and column 3 lie past the end.
  for (auto [row, column] : {std::pair{5, 1}, {-1, 1}, {0, 3}, {0, -1}})
    EXPECT_FALSE(list_.SetCheckbox(row, column, 1)) << row << "," << column;
}

TEST_F(XListCtrlTest, TickedAndEmptyBoxesArePaintedInsteadOfTheirText) {
  list_.SetCheckbox(0, 1, 1);
  list_.SetCheckbox(1, 1, 0);
  list_.SetItemText(0, 2, "1");  // a column without boxes shows its text
  // RDW_UPDATENOW paints before the call returns and RDW_ALLCHILDREN takes in the list, so the
  // pixels read below are current.
  host_.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  const COLORREF ticked = CellCentre(0, 1), empty = CellCentre(1, 1);
  EXPECT_NE(ticked, empty) << "the tick shows in the box's centre";
  EXPECT_EQ(empty, RGB(255, 255, 255)) << "an empty box is white inside";
  CRect cell;
  list_.GetSubItemRect(1, 1, LVIR_BOUNDS, cell);
  const CRect box = CXListCtrl::BoxRect(cell);
  // The middle of the left side lies on the frame, away from the corners.
  CPoint edge(box.left, box.CenterPoint().y);
  list_.ClientToScreen(&edge);
  EXPECT_NE(platform::test::ReadPixel(edge.x, edge.y), RGB(255, 255, 255)) << "the box has a frame";
  EXPECT_EQ(box.Width(), box.Height());
  EXPECT_LE(box.Width(), 13);
}

}  // namespace xlistctrl_tests
