// The toolkit's list and tree: sorting by a column (numbers by value) with the mark in
// the header, column sizing, and the tree's searches.
#include "xttest.h"

namespace {

using namespace xttest;

// Fills a report list and a tree with a few contracts and compares the resulting order, header
// marks and found items with hand-worked answers. The list is sorted twice in a row, so the second
// sort starts from the rows as the first left them and must also move the mark. Each test creates
// its own host and control, and nothing is shared between them.
class ListTest : public ToolkitTest {};

TEST_F(ListTest, SortsByColumnAndMarksTheHeading) {
  Host host;
  CXTListCtrl list;
  ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT, CRect(10, 10, 400, 300), &host, 1));
  list.InsertColumn(0, "合约");
  list.InsertColumn(1, "最新价");
  const char* rows[][2] = {{"rb2605", "3512"}, {"cu2605", "78,950"}, {"au2606", "612.5"}, {"ag2606", "7,830"}};
  for (int i = 0; i < 4; ++i) {
    list.InsertItem(i, rows[i][0]);
    list.SetItemText(i, 1, rows[i][1]);
    list.SetItemData(i, 100 + i);
  }
  // By value the order is 612.5, 3512, 7,830, 78,950, with the commas ignored. Compared as text,
  // "3512" would come first.
  ASSERT_TRUE(list.SortColumn(1, TRUE));
  const char* byPrice[] = {"au2606", "rb2605", "ag2606", "cu2605"};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(list.GetItemText(i, 0), CString(byPrice[i])) << i;
  // au2606 was inserted as row 2 with data 102 and is now row 0.
  EXPECT_EQ(list.GetItemData(0), 102u) << "the item data goes with its row";
  ASSERT_TRUE(list.SortColumn(0, FALSE));
  const char* byName[] = {"rb2605", "cu2605", "au2606", "ag2606"};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(list.GetItemText(i, 0), CString(byName[i])) << i;
  EXPECT_EQ(list.GetSortColumn(), 0);
  EXPECT_FALSE(list.IsSortAscending());
  HDITEM hdi{};
  hdi.mask = HDI_FORMAT;
  list.GetHeaderCtrl()->GetItem(0, &hdi);
  EXPECT_TRUE(hdi.fmt & HDF_SORTDOWN);
  list.GetHeaderCtrl()->GetItem(1, &hdi);
  EXPECT_FALSE(hdi.fmt & (HDF_SORTDOWN | HDF_SORTUP));
  // Only columns 0 and 1 exist, so the sort is refused.
  EXPECT_FALSE(list.SortColumn(5, TRUE));

  // Made too narrow first, so the width checked below must come from the sizing.
  list.SetColumnWidth(0, 5);
  list.AutoSizeColumn(0);
  EXPECT_GE(list.GetColumnWidth(0), list.GetStringWidth("rb2605"));
}

TEST_F(ListTest, TreeSearches) {
  Host host;
  CXTTreeCtrl tree;
  ASSERT_TRUE(tree.Create(WS_CHILD | WS_VISIBLE | TVS_HASBUTTONS, CRect(10, 10, 300, 300), &host, 2));
  HTREEITEM shfe = tree.InsertItem("上期所");
  HTREEITEM rb = tree.InsertItem("螺纹钢", shfe);
  tree.InsertItem("rb2605", rb);
  HTREEITEM cu = tree.InsertItem("铜", shfe);
  HTREEITEM dce = tree.InsertItem("大商所");
  HTREEITEM last = tree.InsertItem("铁矿石", dce);
  EXPECT_EQ(tree.FindItem("RB2605"), tree.GetChildItem(rb));
  EXPECT_EQ(tree.FindItem("RB2605", TRUE), nullptr);
  EXPECT_EQ(tree.FindItem("铁矿石", FALSE, shfe), nullptr) << "only under the given item";
  EXPECT_EQ(tree.FindItem("铜", FALSE, shfe), cu);
  EXPECT_EQ(tree.GetLastItem(), last);
  // The leaf has no child or sibling, so the walk climbs to rb and takes its next sibling.
  EXPECT_EQ(tree.GetNextItemDepthFirst(tree.GetChildItem(rb)), cu);
  EXPECT_EQ(tree.GetNextItemDepthFirst(last), nullptr);
  // Direct children only: rb2605 lies one level deeper and is not counted.
  EXPECT_EQ(tree.CountChildren(shfe), 2);
  tree.ExpandAll();
  EXPECT_TRUE(tree.GetItemState(rb, TVIS_EXPANDED) & TVIS_EXPANDED);
}

}  // namespace
