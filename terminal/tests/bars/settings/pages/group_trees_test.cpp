// The settings dialog's group tree and the button-list tree: filling, clicks, double
// clicks and drops.
#include <cstdio>
#include <string>
#include <vector>

#include "bars/settings/pages/group_trees.h"
#include "list_pages_fixture.h"
#include "platform/testing/display.h"

namespace group_trees_test {

using listpages::HostWnd;

class GroupTreesTest : public listpages::ListPagesTest {
 protected:
  std::vector<std::string> Children(CTreeCtrl& tree, HTREEITEM hParent) {
    std::vector<std::string> out;
    for (HTREEITEM h = hParent ? tree.GetChildItem(hParent) : tree.GetRootItem(); h; h = tree.GetNextSiblingItem(h))
      out.push_back(std::string(tree.GetItemText(h)));
    return out;
  }
  static HTREEITEM Nth(CTreeCtrl& tree, HTREEITEM hParent, int n) {
    HTREEITEM h = hParent ? tree.GetChildItem(hParent) : tree.GetRootItem();
    while (h && n-- > 0) h = tree.GetNextSiblingItem(h);
    return h;
  }
  // A click on the label of an item, through the input path.
  void ClickItem(CTreeCtrl& tree, HTREEITEM hItem) {
    tree.EnsureVisible(hItem);
    Pump();
    CRect rc;
    ASSERT_TRUE(tree.GetItemRect(hItem, &rc, TRUE));
    ClickAt(&tree, rc.CenterPoint());
  }

  // A list of the host's record.
  void SetLists(const std::vector<std::vector<const char*>>& lists) {
    for (TOOLBAR_LIST* p : owned_) delete p;
    owned_.clear();
    info_.arLists.RemoveAll();
    for (const auto& lines : lists) {
      auto* p = new TOOLBAR_LIST;
      for (const char* l : lines) p->arLines.Add(l);
      p->nButtonCount = static_cast<int>(lines.size());
      owned_.push_back(p);
      info_.arLists.Add(p);
    }
    info_.nListCount = static_cast<int>(lists.size());
    host_->info = &info_;
  }
  CToolbarListTree& ListTree() {
    if (listTree_.GetSafeHwnd() == nullptr) {
      EXPECT_TRUE(listTree_.Create(CRect(10, 10, 300, 400), host_.get(), 441));
    }
    return listTree_;
  }
  void TearDown() override {
    if (listTree_.GetSafeHwnd()) listTree_.DestroyWindow();
    if (groupTree_.GetSafeHwnd()) groupTree_.DestroyWindow();
    for (TOOLBAR_LIST* p : owned_) delete p;
    owned_.clear();
    ListPagesTest::TearDown();
  }

  TOOLBAR_INFO info_;
  std::vector<TOOLBAR_LIST*> owned_;
  CToolbarListTree listTree_;
  CSetupGroupTree groupTree_;
};

TEST_F(GroupTreesTest, GroupStringGivesPagesAndGroupsAndAClickNamesTheEntry) {
  ASSERT_TRUE(groupTree_.Create(CRect(0, 0, 200, 400), host_.get(), 462));
  CTreeCtrl& tree = groupTree_;
  EXPECT_EQ(Children(tree, nullptr), (std::vector<std::string>{"默认环境", "界面设置", "用户环境"}));
  HTREEITEM hScreen = Nth(tree, nullptr, 1), hUser = Nth(tree, nullptr, 2);
  EXPECT_EQ(Children(tree, hScreen),
            (std::vector<std::string>{"菜单结构", "工具栏设置", "工具栏", "行情栏设置", "主题设置", "界面构成"}));
  EXPECT_EQ(Children(tree, hUser), (std::vector<std::string>{"快捷键设置"}));
  EXPECT_EQ(tree.GetItemData(Nth(tree, nullptr, 0)), 0u);
  EXPECT_EQ(tree.GetItemData(hScreen), 1u);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(tree.GetItemData(Nth(tree, hScreen, i)), DWORD_PTR(2 + i)) << i;
  EXPECT_EQ(tree.GetItemData(hUser), 8u);
  EXPECT_TRUE(tree.GetItemState(hScreen, TVIS_EXPANDED) & TVIS_EXPANDED);
  EXPECT_TRUE(tree.GetItemState(hUser, TVIS_EXPANDED) & TVIS_EXPANDED);
  EXPECT_EQ(groupTree_.GetRootItems(), (std::vector<HTREEITEM>{Nth(tree, nullptr, 0), hScreen, hUser}));
  // Every entry can be selected by its index, the page at the top too.
  EXPECT_EQ(groupTree_.MoveSelectItem(DWORD{0}), Nth(tree, nullptr, 0));
  EXPECT_EQ(groupTree_.MoveSelectItem(DWORD{4}), Nth(tree, hScreen, 2));

  ClickItem(tree, Nth(tree, hUser, 0));
  ASSERT_EQ(host_->Count(WM_SETUP_GROUP_CLICKED), 1);
  EXPECT_EQ(host_->seen.back().text, "快捷键设置");
  EXPECT_EQ(host_->seen.back().lParam, 9);
  Shot(groupTree_.GetSafeHwnd(), "setup_group_tree");
}

TEST_F(GroupTreesTest, ItemTextsOfLines) {
  struct Case {
    const char* line;
    const char* text;
  } const cases[] = {
      {"B|1511|Futures total|ABCDEFGHIJ|00", "1511 ABCDEFGH"},  // caption cut to 8 bytes
      {"B|0007|Quotes|Q|00", "0007 Q"},                         // trailing blanks removed
      {"X|123456|Long|L|00", "1234 L"},                         // four characters of the number
      {"F|00|00|Quotes and more|02", "Quotes a"},
      {"f|01|01|  |00", ""},
      {"B|0012|Chart|图表分析窗口|00", "0012 图表分析"},  // GB18030: 8 bytes, four characters
  };
  for (const Case& c : cases) EXPECT_EQ(std::string(CToolbarListTree::ItemTextOf(c.line)), c.text) << c.line;
}

TEST_F(GroupTreesTest, ShowListBuildsFoldersAndSelectsTheLastVisibleItem) {
  SetLists({{"F|00|00|Quotes|02", "B|0007|Quotes|Q|00", "X|0012|Chart|C|00", "B|0034|List|L|00",
             "F|01|01|Empty|00"},
            {}});
  CToolbarListTree& tree = ListTree();
  tree.ShowList(0);
  EXPECT_EQ(Children(tree, nullptr), (std::vector<std::string>{"Quotes", "0034 L", "Empty"}));
  HTREEITEM hQuotes = Nth(tree, nullptr, 0), hEmpty = Nth(tree, nullptr, 2);
  EXPECT_EQ(Children(tree, hQuotes), (std::vector<std::string>{"0007 Q", "0012 C"}));
  EXPECT_EQ(tree.GetItemData(Nth(tree, hQuotes, 1)), 2u);
  EXPECT_EQ(tree.GetItemData(hEmpty), 4u);
  EXPECT_FALSE(tree.GetItemState(hQuotes, TVIS_EXPANDED) & TVIS_EXPANDED) << "folders stay closed";
  EXPECT_TRUE(tree.ItemHasChildren(hEmpty)) << "an empty folder keeps the children mark";
  EXPECT_EQ(tree.GetChildItem(hEmpty), nullptr);
  EXPECT_EQ(tree.GetSelectedItem(), hEmpty);
  EXPECT_EQ(tree.GetRootItems(), (std::vector<HTREEITEM>{hQuotes, hEmpty}));

  // The list: one folder with two buttons, then a top-level button, selected.
  SetLists({{"F|00|00|Quotes|02", "B|0007|Quotes|Q|00", "X|0012|Chart|C|00", "B|0034|List|L|00"}});
  tree.ShowList(0);
  EXPECT_EQ(Children(tree, nullptr), (std::vector<std::string>{"Quotes", "0034 L"}));
  EXPECT_EQ(tree.GetSelectedItem(), Nth(tree, nullptr, 1));

  // No record, no lists or no such list: an empty tree, and clicks send nothing.
  for (int variant = 0; variant < 3; ++variant) {
    if (variant == 0) host_->info = nullptr;
    if (variant == 1) SetLists({});
    tree.ShowList(variant == 2 ? 5 : 0);
    EXPECT_EQ(tree.GetCount(), 0u) << variant;
  }
  host_->info = nullptr;
  SetLists({{"B|0034|List|L|00"}});
  tree.ShowList(0);
  host_->info = nullptr;
  ClickItem(tree, tree.GetRootItem());
  EXPECT_EQ(host_->Count(WM_TOOLBARLIST_SELECTED), 0);
}

TEST_F(GroupTreesTest, ClickAndDoubleClickSendTheLine) {
  SetLists({{"F|00|00|Quotes|02", "B|0007|Quotes|Q|00", "X|0012|Chart|C|00", "B|0034|List|L|00"}});
  CToolbarListTree& tree = ListTree();
  tree.ShowList(0);
  Pump();
  HTREEITEM hButton = Nth(tree, nullptr, 1), hFolder = Nth(tree, nullptr, 0);
  ClickItem(tree, hButton);
  ASSERT_EQ(host_->Count(WM_TOOLBARLIST_SELECTED), 1);
  EXPECT_EQ(host_->seen.back().text, "B|0034|List|L|00");

  CRect rc;
  ASSERT_TRUE(tree.GetItemRect(hFolder, &rc, TRUE));
  tree.SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(rc.CenterPoint().x, rc.CenterPoint().y));
  ASSERT_EQ(host_->Count(WM_TOOLBARLIST_DBLCLK), 1);
  EXPECT_EQ(host_->seen.back().text, "F|00|00|Quotes|02");
  EXPECT_EQ(host_->seen.back().lParam, 0);
  EXPECT_FALSE(tree.GetItemState(hFolder, TVIS_EXPANDED) & TVIS_EXPANDED) << "a double click opens nothing";
}

TEST_F(GroupTreesTest, DropsMoveEntriesAtTheTopOrIntoAFolder) {
  const std::vector<const char*> lines = {"F|00|00|Quotes|02", "B|0007|Quotes|Q|00", "X|0012|Chart|C|00",
                                          "B|0034|List|L|00", "B|0120|Account|A|00"};
  SetLists({lines});
  CToolbarListTree& tree = ListTree();
  auto reset = [&] {
    tree.ShowList(0);
    host_->seen.clear();
  };
  // A top-level button onto the folder: after the folder, at the top.
  reset();
  EXPECT_TRUE(tree.DropItem(Nth(tree, nullptr, 2), Nth(tree, nullptr, 0)));
  EXPECT_EQ(Children(tree, nullptr), (std::vector<std::string>{"Quotes", "0120 A", "0034 L"}));
  EXPECT_EQ(tree.GetSelectedItem(), Nth(tree, nullptr, 1));
  EXPECT_EQ(host_->Count(WM_TOOLBARLIST_MOVED), 1);
  EXPECT_EQ(tree.GetItemData(Nth(tree, nullptr, 1)), 4u) << "the item keeps its line index";

  // The folder onto the last button: it goes after it with its members.
  reset();
  EXPECT_TRUE(tree.DropItem(Nth(tree, nullptr, 0), Nth(tree, nullptr, 2)));
  EXPECT_EQ(Children(tree, nullptr), (std::vector<std::string>{"0034 L", "0120 A", "Quotes"}));
  EXPECT_EQ(Children(tree, Nth(tree, nullptr, 2)), (std::vector<std::string>{"0007 Q", "0012 C"}));
  EXPECT_EQ(tree.GetRootItems(), (std::vector<HTREEITEM>{Nth(tree, nullptr, 2)}));

  // A top-level button onto a member: into that folder after the member.
  reset();
  HTREEITEM hFolder = Nth(tree, nullptr, 0);
  EXPECT_TRUE(tree.DropItem(Nth(tree, nullptr, 1), Nth(tree, hFolder, 0)));
  EXPECT_EQ(Children(tree, hFolder), (std::vector<std::string>{"0007 Q", "0034 L", "0012 C"}));
  EXPECT_EQ(Children(tree, nullptr), (std::vector<std::string>{"Quotes", "0120 A"}));

  // Refused, with nothing changed and nothing sent: no target, the item itself, a member
  // of the dragged folder.
  reset();
  hFolder = Nth(tree, nullptr, 0);
  EXPECT_FALSE(tree.DropItem(Nth(tree, nullptr, 1), nullptr));
  EXPECT_FALSE(tree.DropItem(Nth(tree, nullptr, 1), Nth(tree, nullptr, 1)));
  EXPECT_FALSE(tree.DropItem(hFolder, Nth(tree, hFolder, 1)));
  EXPECT_EQ(Children(tree, nullptr), (std::vector<std::string>{"Quotes", "0034 L", "0120 A"}));
  EXPECT_EQ(host_->Count(WM_TOOLBARLIST_MOVED), 0);
}

TEST_F(GroupTreesTest, ADropNeverMakesAHundredthMember) {
  std::vector<std::string> texts = {"F|00|00|Full|99"};
  for (int i = 0; i < 99; ++i) {
    char line[64];
    std::snprintf(line, sizeof(line), "%s|%04d|S|s|00", i == 98 ? "X" : "B", 2000 + i);
    texts.push_back(line);
  }
  texts.push_back("B|0034|List|L|00");
  std::vector<const char*> lines;
  for (const std::string& t : texts) lines.push_back(t.c_str());
  SetLists({lines});
  CToolbarListTree& tree = ListTree();
  tree.ShowList(0);
  HTREEITEM hFolder = Nth(tree, nullptr, 0);
  EXPECT_FALSE(tree.DropItem(Nth(tree, nullptr, 1), Nth(tree, hFolder, 5)));
  EXPECT_EQ(Children(tree, hFolder).size(), 99u);
  EXPECT_EQ(host_->Count(WM_TOOLBARLIST_MOVED), 0);
  // A member moved within its own folder keeps the count.
  EXPECT_TRUE(tree.DropItem(Nth(tree, hFolder, 0), Nth(tree, hFolder, 5)));
  EXPECT_EQ(Children(tree, hFolder).size(), 99u);
  EXPECT_EQ(Children(tree, hFolder)[5], "2000 s");
}

TEST_F(GroupTreesTest, DragWithTheMouseDropsOntoTheItemUnderTheButton) {
  SetLists({{"F|00|00|Quotes|01", "X|0007|Quotes|Q|00", "B|0034|List|L|00", "B|0120|Account|A|00"}});
  CToolbarListTree& tree = ListTree();
  tree.ShowList(0);
  Pump();
  CRect from, to;
  ASSERT_TRUE(tree.GetItemRect(Nth(tree, nullptr, 2), &from, TRUE));
  ASSERT_TRUE(tree.GetItemRect(Nth(tree, nullptr, 0), &to, TRUE));
  const CPoint a = ScreenPoint(&tree, from.CenterPoint()), b = ScreenPoint(&tree, to.CenterPoint());
  platform::test::InjectMouseButton(platform::test::Button::Left, true, a.x, a.y);
  Pump();
  for (int step = 1; step <= 6; ++step) {
    platform::test::InjectMouseMove(a.x, a.y + (b.y - a.y) * step / 6);
    Pump();
  }
  EXPECT_TRUE(tree.IsDragging());
  platform::test::InjectMouseButton(platform::test::Button::Left, false, b.x, b.y);
  Pump();
  EXPECT_FALSE(tree.IsDragging());
  EXPECT_EQ(Children(tree, nullptr), (std::vector<std::string>{"Quotes", "0120 A", "0034 L"}));
  EXPECT_EQ(host_->Count(WM_TOOLBARLIST_MOVED), 1);
}

}  // namespace group_trees_test
