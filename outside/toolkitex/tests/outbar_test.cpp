// CXTOutBarCtrl: folder captions above and below the selected folder, a click on a
// caption selects its folder and tells the parent, folder windows shown one at a time,
// item clicks, and the folders saved and restored.
#include "xttest.h"

namespace {

using namespace xttest;

// Builds bars of folders, works out where captions and contents must lie from the caption height,
// and clicks at the rectangles the bar itself reports. The host records the messages it receives,
// so clearing it before a click leaves just that click's notification to check. Rectangles are
// fetched again after a selection changes, because the captions move.
class OutBarTest : public ToolkitTest {};

TEST_F(OutBarTest, CaptionsAndTheSelectedFolder) {
  Host host;
  CXTOutBarCtrl bar;
  ASSERT_TRUE(bar.Create(WS_CHILD | WS_VISIBLE, CRect(10, 10, 210, 390), &host, 1));
  CEdit tree1, tree2;
  ASSERT_TRUE(tree1.Create(WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(0, 0, 10, 10), &host, 2));
  ASSERT_TRUE(tree2.Create(WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(0, 0, 10, 10), &host, 3));
  EXPECT_EQ(bar.AddFolderBar("指标", &tree1, 11), 0);
  EXPECT_EQ(bar.AddFolderBar("策略", &tree2, 12), 1);
  EXPECT_EQ(bar.AddFolder("工具", 13), 2);
  bar.InsertItem(2, 0, "画线");
  bar.InsertItem(2, 1, "斐波那契");
  EXPECT_EQ(bar.GetSelFolder(), 0);
  int h = bar.GetFolderHeight();
  CRect r, inside;
  bar.GetFolderRect(0, r);
  EXPECT_EQ(r.top, 0);
  bar.GetFolderRect(2, r);
  CRect client;
  bar.GetClientRect(&client);
  EXPECT_EQ(r.bottom, client.bottom) << "folders after the selected one sit at the bottom";
  EXPECT_EQ(r.top, client.bottom - h);
  bar.GetInsideRect(inside);
  EXPECT_EQ(inside.top, h);
  // Three folders with the first selected: one caption above and two below, so the inside runs
  // from h to the bottom less 2h.
  EXPECT_EQ(inside.bottom, client.bottom - 2 * h);
  EXPECT_TRUE(tree1.IsWindowVisible());
  EXPECT_FALSE(tree2.IsWindowVisible());
  CRect child;
  tree1.GetWindowRect(&child);
  // GetWindowRect gives screen coordinates, while the inside rectangle is in the bar's client
  // coordinates.
  bar.ScreenToClient(&child);
  EXPECT_EQ(child, inside);

  // The user opens the second folder.
  bar.GetFolderRect(1, r);
  host.Clear();
  Click(&bar, r.CenterPoint().x, r.CenterPoint().y);
  EXPECT_EQ(bar.GetSelFolder(), 1);
  EXPECT_FALSE(tree1.IsWindowVisible());
  EXPECT_TRUE(tree2.IsWindowVisible());
  auto told = host.Of(WM_XT_OUTBAR_NOTIFY);
  ASSERT_EQ(told.size(), 1u);
  EXPECT_EQ(told[0].wParam, static_cast<WPARAM>(OBN_XT_FOLDERCHANGE));
  EXPECT_EQ(told[0].lParam, 1);
  // Without an index the data is that of the selected folder, here 12 as given to AddFolderBar.
  EXPECT_EQ(bar.GetFolderData(), 12u);
  bar.GetFolderRect(1, r);
  EXPECT_EQ(r.top, h) << "the selected caption moved up under the first";

  // A folder of items: a click on an item is told with its index.
  bar.SetSelFolder(2);
  bar.GetItemRect(1, r);
  ASSERT_FALSE(r.IsRectEmpty());
  // Cleared after SetSelFolder, so whatever that call may have sent is not counted with the click.
  host.Clear();
  Click(&bar, r.CenterPoint().x, r.CenterPoint().y);
  told = host.Of(WM_XT_OUTBAR_NOTIFY);
  ASSERT_EQ(told.size(), 1u);
  EXPECT_EQ(told[0].wParam, static_cast<WPARAM>(OBN_XT_ITEMCLICK));
  EXPECT_EQ(told[0].lParam, 1);
  Shot(host.GetSafeHwnd(), "outbar");
}

TEST_F(OutBarTest, FoldersAreSavedAndRestored) {
  Host host;
  CXTOutBarCtrl bar;
  ASSERT_TRUE(bar.Create(WS_CHILD | WS_VISIBLE, CRect(10, 10, 210, 390), &host, 1));
  bar.AddFolder("指标", 1);
  bar.AddFolder("策略", 2);
  bar.SetSelFolder(1);
  CMemFile file;
  {
    // The archive buffers its output and flushes it when destroyed, so the block must end before
    // the file is read.
    CArchive ar(&file, CArchive::store);
    bar.Serialize(ar);
  }
  CXTOutBarCtrl other;
  ASSERT_TRUE(other.Create(WS_CHILD | WS_VISIBLE, CRect(220, 10, 420, 390), &host, 2));
  // Writing left the position at the end of the file; loading has to start from the beginning.
  file.SeekToBegin();
  {
    CArchive ar(&file, CArchive::load);
    other.Serialize(ar);
  }
  EXPECT_EQ(other.GetFolderCount(), 2);
  EXPECT_EQ(other.GetFolderText(0), CString("指标"));
  EXPECT_EQ(other.GetFolderData(1), 2u);
  EXPECT_EQ(other.GetSelFolder(), 1);
}

}  // namespace
