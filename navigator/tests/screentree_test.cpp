// The screen tree: folders and screens from the menu, selecting by data and by text,
// check boxes that carry to descendants, double clicks, and screens dragged out in make
// mode.
#include <memory>

#include "drag_helpers.h"
#include "basekit/cipher.h"
#include "menu_fixture.h"

namespace menutest {
namespace {

// Tree creates the control and must come before Child, which searches the current tree. Tests that
// make a popup destroy its window themselves and leave the object to TearDown.
class ScreenTreeTest : public MenuFixture {
 protected:
  void SetUp() override {
    MenuFixture::SetUp();
    ASSERT_TRUE(AfxOleInit());
    Frame();
    // A P record opens a folder and an X record closes the innermost open one, so twelve records
    // give four roots. 0101 stands in two folders with the same name, so that selecting by text
    // and selecting by data can be told apart.
    WriteMaster({
        Rec('P', "", "Folder A"),    // 0
        Rec('N', "0101", "Same"),    // 1
        Rec('P', "", "Sub"),         // 2
        Rec('N', "0102", "Deep"),    // 3
        Rec('X', "", ""),            // 4
        Rec('X', "", ""),            // 5
        Rec('P', "", "Empty"),       // 6
        Rec('X', "", ""),            // 7
        Rec('P', "", "Folder B"),    // 8
        Rec('N', "0101", "Same"),    // 9
        Rec('X', "", ""),            // 10
        Rec('N', "0103", "Loose"),   // 11: outside every folder
    });
    CMainMenuMan::ResetMainMenuOnMemory();
    ASSERT_EQ(CMainMenuMan::SetMainMenuOnMemory(), 1);
  }
  void TearDown() override {
    // The tree is destroyed before the fixture that supplied its parent window is torn down.
    tree_.reset();
    delete popup_;
    popup_ = nullptr;
    MenuFixture::TearDown();
  }
  CScreenTreeCtrl& Tree(BOOL checks, BOOL dblclk, int make = 0) {
    tree_ = std::make_unique<CScreenTreeCtrl>();
    // Make mode is set before Create, so that the tree is already in it when its window is made
    // and filled.
    tree_->SetMakeMode(make);
    EXPECT_TRUE(tree_->Create(CRect(0, 0, 300, 400), &Host(300, 400), 1004, TRUE, checks, dblclk));
    tree_->Expand(tree_->GetRootItem(), TVE_EXPAND);
    Pump();
    return *tree_;
  }
  // Looks at direct children only and returns the first whose text is equal, or nullptr. A deeper
  // item takes nested calls, such as Child(Child(root, "Sub"), "0102 Deep").
  HTREEITEM Child(HTREEITEM parent, const char* text) {
    for (HTREEITEM h = tree_->GetChildItem(parent); h; h = tree_->GetNextSiblingItem(h))
      if (tree_->GetItemText(h) == text) return h;
    return nullptr;
  }
  std::unique_ptr<CScreenTreeCtrl> tree_;
  CWnd* popup_ = nullptr;
};

TEST_F(ScreenTreeTest, FoldersAndScreensFollowTheMenu) {
  CScreenTreeCtrl& tree = Tree(FALSE, TRUE);
  const std::vector<HTREEITEM>& roots = tree.GetRootItems();
  ASSERT_EQ(roots.size(), 4u);
  EXPECT_EQ(tree.GetItemText(roots[0]), "Folder A");
  EXPECT_EQ(tree.GetItemText(roots[1]), "Empty");
  EXPECT_EQ(tree.GetItemText(roots[2]), "Folder B");
  EXPECT_EQ(tree.GetItemText(roots[3]), "0103 Loose");
  // The data is the record's index in the menu, and closing records count too: "0103 Loose" is the
  // fourth root but has 11.
  EXPECT_EQ(tree.GetItemData(roots[3]), 11u);
  HTREEITEM sub = Child(roots[0], "Sub");
  ASSERT_NE(sub, nullptr);
  EXPECT_NE(Child(sub, "0102 Deep"), nullptr);
  // A folder closed by the next record has no expand button.
  EXPECT_FALSE(tree.ItemHasChildren(roots[1]));
  EXPECT_TRUE(tree.ItemHasChildren(roots[0]));
  // A second fill refills.
  const UINT count = tree.GetCount();
  tree.FillMenuList();
  EXPECT_EQ(tree.GetCount(), count);
  EXPECT_EQ(tree.GetRootItems().size(), 4u);
}

TEST_F(ScreenTreeTest, MoveSelectItemSelectsTheFirstMatchInRootOrder) {
  CScreenTreeCtrl& tree = Tree(FALSE, TRUE);
  const std::vector<HTREEITEM>& roots = tree.GetRootItems();
  HTREEITEM first = Child(roots[0], "0101 Same"), second = Child(roots[2], "0101 Same");
  // Both folders hold this text; Folder A comes first among the roots, so its screen is taken.
  EXPECT_EQ(tree.MoveSelectItem(CString("0101 Same")), first);
  EXPECT_EQ(tree.GetSelectedItem(), first);
  // DWORD picks the overload that compares item data. Record 9 is the copy in Folder B, which the
  // text alone could not reach.
  EXPECT_EQ(tree.MoveSelectItem(DWORD{9}), second);
  EXPECT_EQ(tree.GetSelectedItem(), second);
  // Record 3 lies two levels below its root, so the search goes down through sub-folders.
  EXPECT_EQ(tree.MoveSelectItem(DWORD{3}), Child(Child(roots[0], "Sub"), "0102 Deep"));
  EXPECT_EQ(tree.MoveSelectItem(DWORD{777}), nullptr);
  EXPECT_EQ(tree.MoveSelectItem(CString("0101 same")), nullptr) << "text is compared case-sensitively";
}

TEST_F(ScreenTreeTest, AFolderCheckBoxSetsAllItsDescendants) {
  CScreenTreeCtrl& tree = Tree(TRUE, TRUE);
  HTREEITEM folder = tree.GetRootItems()[0];
  // The folder and its sub-folder are opened because the clicks below need boxes that are visible
  // on the screen.
  tree.Expand(folder, TVE_EXPAND);
  HTREEITEM sub = Child(folder, "Sub");
  tree.Expand(sub, TVE_EXPAND);
  Pump();
  auto clickBox = [&](HTREEITEM item) {
    CRect text;
    ASSERT_TRUE(tree.GetItemRect(item, &text, TRUE));
    // The box lies somewhere left of the label, so the probe walks left one pixel at a time until
    // the hit test names this item's state icon.
    for (int x = text.left; x >= 0; --x) {
      UINT flags = 0;
      const CPoint p(x, text.CenterPoint().y);
      if (tree.HitTest(p, &flags) == item && (flags & TVHT_ONITEMSTATEICON)) {
        const CPoint s = ScreenPoint(tree, p);
        // The click is injected at a screen position, so it reaches the tree as mouse input and
        // not as a message sent by the test.
        platform::test::InjectClick(platform::test::Button::Left, s.x, s.y);
        Pump();
        return;
      }
    }
    FAIL() << "no check box found";
  };
  auto count = [&](HTREEITEM item) {
    int checked = 0, unchecked = 0;
    // The folder itself is not counted, only what lies below it.
    tree.GetCheckCnt(item, checked, unchecked);
    return std::make_pair(checked, unchecked);
  };
  // Consecutive clicks go to different boxes, so that none is a double click.
  clickBox(folder);
  EXPECT_TRUE(tree.GetCheck(folder));
  EXPECT_EQ(count(folder), std::make_pair(3, 0));  // the screen, the sub-folder and its screen
  HTREEITEM deep = Child(sub, "0102 Deep");
  // Clearing 0102 leaves the boxes of "Sub" and the folder set, so the count drops from 3 to 2
  // checked.
  clickBox(deep);  // a screen's box affects only itself
  EXPECT_FALSE(tree.GetCheck(deep));
  EXPECT_TRUE(tree.GetCheck(sub));
  EXPECT_EQ(count(folder), std::make_pair(2, 1));
  // The folder's own box is still set, so this click clears it. Its new state is carried down to
  // the two items still checked, while 0102 was clear already.
  clickBox(folder);
  EXPECT_FALSE(tree.GetCheck(folder));
  EXPECT_EQ(count(folder), std::make_pair(0, 3));
}

TEST_F(ScreenTreeTest, DoubleClickingAScreenSendsItsNumberToTheParentsParent) {
  CScreenTreeCtrl& tree = Tree(FALSE, TRUE);
  auto dblclk = [&](HTREEITEM item) {
    tree.SelectItem(item);
    CRect label;
    tree.GetItemRect(item, &label, TRUE);
    const CPoint p = label.CenterPoint();
    tree.SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(p.x, p.y));
  };
  dblclk(tree.GetRootItems()[3]);
  // The number arrives one window further out than the tree's direct parent, whose own record
  // stays empty.
  EXPECT_EQ(outerOpened_, std::vector<WPARAM>{103});
  EXPECT_TRUE(hostOpened_.empty());
  HTREEITEM folder = tree.GetRootItems()[2];
  // Closed first, so that the expanded state found afterwards can come only from the double click.
  tree.Expand(folder, TVE_COLLAPSE);
  dblclk(folder);
  EXPECT_TRUE(tree.GetItemState(folder, TVIS_EXPANDED) & TVIS_EXPANDED) << "a folder opens";
  EXPECT_EQ(outerOpened_.size(), 1u);
}

TEST_F(ScreenTreeTest, InMakeModeScreensDragOutAndFoldersOfferNothing) {
  CScreenTreeCtrl& tree = Tree(FALSE, TRUE, 1);
  // Folder B has to be open, or its screen would have no visible row to drag from.
  tree.Expand(tree.GetRootItems()[2], TVE_EXPAND);
  Pump();
  popup_ = MakePopup(CRect(600, 100, 800, 300), "drop here");
  CRecordingTarget target;
  ASSERT_TRUE(target.Register(popup_));
  auto dragFrom = [&](HTREEITEM item) {
    CRect label;
    tree.GetItemRect(item, &label, TRUE);
    InjectDrag(ScreenPoint(tree, label.CenterPoint()), CPoint(700, 200));
    Pump();
  };
  // The order of the two drags matters: the target numbers its entries, so 0 is the screen and 1
  // is the folder.
  dragFrom(Child(tree.GetRootItems()[2], "0101 Same"));
  dragFrom(tree.GetRootItems()[1]);  // the empty folder
  ASSERT_EQ(target.entered, 2);
  EXPECT_TRUE(target.accepted[0]);
  EXPECT_EQ(target.numbers[0], std::vector<std::string>{"0101"});
  // The folder's drag does start and reaches the target, but it carries no screens and is not
  // accepted.
  EXPECT_FALSE(target.accepted[1]);
  EXPECT_TRUE(target.numbers[1].empty());
  // The tree itself is never a drop target.
  EXPECT_NE(::RevokeDragDrop(tree.m_hWnd), S_OK);
  target.Revoke();
  popup_->DestroyWindow();
}

TEST_F(ScreenTreeTest, MakeModeWithTheEditorsSwitchesShowsTheBaseMenuThenTheScriptScreens) {
  // SetUp has already initialised COM on this thread, in which case the call returns S_FALSE. That
  // counts as success and needs its own CoUninitialize, at the end of the test.
  ASSERT_TRUE(SUCCEEDED(CoInitialize(nullptr)));
  std::string definition = "<Form FormName=\"Built screen\"/>";
  // The buffer is converted in place and keeps its length; the file then receives the converted
  // bytes.
  CZMCLibrary().Encryption(definition.data(), static_cast<int>(definition.size()), 1);
  WriteFile("map/Builder/1234.qsf", definition);  // the main menu, loaded before, does not list it
  // The Tree helper does not fit here, because AddOtherMenu has to be called before Create.
  tree_ = std::make_unique<CScreenTreeCtrl>();
  tree_->SetMakeMode(1);
  tree_->AddOtherMenu(0, 0, 0, 1);
  ASSERT_TRUE(tree_->Create(CRect(0, 0, 300, 400), &Host(300, 400), 1004, TRUE, FALSE, TRUE));
  const MAINMENU_INFO* total = CMainMenuMan::GetTotMainMenuInfo();
  ASSERT_EQ(total->nMainCount, 12);
  ASSERT_GT(total->nScriptCount, 0);
  const std::vector<HTREEITEM>& roots = tree_->GetRootItems();
  // The four roots of the main menu come first, and the fifth holds the script screens.
  ASSERT_EQ(roots.size(), 5u);
  EXPECT_EQ(tree_->GetItemText(roots[3]), "0103 Loose");
  HTREEITEM built = nullptr;
  // Collects the root's text and its children so that a failure shows what was there instead of
  // the expected screen.
  std::string seen = std::string(tree_->GetItemText(roots[4])) + ":";
  for (HTREEITEM h = tree_->GetChildItem(roots[4]); h; h = tree_->GetNextSiblingItem(h)) {
    seen += " [" + std::string(tree_->GetItemText(h)) + "]";
    if (tree_->GetItemText(h) == "1234 Built screen") built = h;
  }
  ASSERT_NE(built, nullptr) << seen;
  // The added tables are numbered after the main table.
  EXPECT_GE(tree_->GetItemData(built), 12u);
  // The tree releases the total menu when it goes.
  tree_.reset();
  EXPECT_EQ(CMainMenuMan::GetTotMainMenuInfo()->nMainCount, 0);
  CoUninitialize();
}

TEST_F(ScreenTreeTest, OutsideMakeModeAPressNeverDrags) {
  CScreenTreeCtrl& tree = Tree(FALSE, TRUE, 0);
  popup_ = MakePopup(CRect(600, 100, 800, 300), "drop here");
  CRecordingTarget target;
  ASSERT_TRUE(target.Register(popup_));
  CRect row;
  tree.GetItemRect(tree.GetRootItems()[3], &row, FALSE);
  InjectDrag(ScreenPoint(tree, row.CenterPoint()), CPoint(700, 200));
  Pump();
  // The target was registered before the press, so a drag reaching it would have been counted.
  EXPECT_EQ(target.entered, 0);
  target.Revoke();
  popup_->DestroyWindow();
}

}  // namespace
}  // namespace menutest
