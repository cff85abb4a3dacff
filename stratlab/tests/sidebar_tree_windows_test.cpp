// The side bar's symbol and chart-kind trees: the chart kinds by mode, the watch-list groups
// opened one at a time and loaded from the host once, items reaching every tree that shows
// their group, symbols picked for the chart, and the reference groups; their pictures.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "chart_fixture.h"
#include "platform/testing/capture.h"
#include "stratlab/shell/sidebartrees/chartkinds.h"
#include "stratlab/shell/sidebartrees/sidebartrees.h"
#include "stratlab/shell/shortcutlink.h"
#include "stratlab/shell/sidebar.h"

namespace charttests {
namespace {

namespace fs = std::filesystem;

// Builds each tree as a real child window, drives it through its public calls and reads the result
// back from the tree's own items. A tree reaches its host through Link. WatchHost hands over group
// names at once but only notes requests for items, so a test plays the host's answer itself
// through ReceiveInterestItems and can look at the tree while the request is pending. The
// watch-list groups live outside the trees, in lists by kind that all trees share, so tests begin
// by clearing them.
constexpr DWORD kTreeStyle = WS_CHILD | WS_VISIBLE | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_SHOWSELALWAYS;

// A host with two watch-list groups of kind 1 whose items it sends when asked.
class WatchHost : public Host {
 public:
  // Names of the groups whose items were requested, in order; a repeated request shows up as a
  // repeated name.
  std::vector<std::string> asked;
  int TivGetInterestKind() override { return 1; }
  void TivGetInterestGroupList(void* pList) override {
    for (const char* name : {"Metals", "能源"}) {
      // Allocated on the heap because the group outlives this call in the caller's list. The
      // length counts bytes without the terminator, which the copy below still includes.
      auto* group = new INTEREST_GROUP;
      group->nameLength = static_cast<int>(std::strlen(name));
      group->name = new char[group->nameLength + 1];
      std::memcpy(group->name, name, group->nameLength + 1);
      static_cast<CPtrArray*>(pList)->Add(group);
    }
  }
  void TivGetItemListByInterestGroup(void* pGroup) override {
    // Sends nothing back, so the tree's request stays pending until the test delivers items.
    asked.push_back(interestgroups::GroupName(*static_cast<INTEREST_GROUP*>(pGroup)).GetString());
  }
};

// The top window's side a tree reaches: the chart mode and the host.
class Link : public CShortCutChartLink {
 public:
  // Has to be set before the tree is created: 0 gives the full list of chart kinds, 1 the shorter
  // simulation list.
  int mode = 0;
  CIFSystemChart* host = nullptr;
  int ShortCutChartMode() override { return mode; }
  CIFSystemChart* ShortCutHost() override { return host; }
  void ShortCutRegisterBar(CShortCutBarFrame*) override {}
  void ShortCutAddFormula(_FORMULA_BASICINFO*) override {}
  void ShortCutAddMarketFormula(MarketFormulaRequest*, int, int, int) override {}
  void ShortCutOpenReport(int) override {}
  void ShortCutSetModified() override {}
  void ShortCutSerializeCounters(int& a, int& b) override { a = b = 0; }
};

// Fills a fixed-width record: the code is followed by zeros, the name by spaces up to the field's
// end with no terminator. Lengths aren't checked, so both texts must fit their fields.
INTEREST_ITEM WatchItem(const char* code, const char* name) {
  INTEREST_ITEM item;
  std::memset(&item, 0, sizeof item);
  std::memcpy(item.code, code, std::strlen(code));
  std::memset(item.name, ' ', sizeof item.name);
  std::memcpy(item.name, name, std::strlen(name));
  return item;
}

class SideBarTreeTest : public ChartTest {
 protected:
  void SetUp() override {
    ChartTest::SetUp();
    // Groups left by an earlier test would otherwise show up in this test's trees.
    interestgroups::FreeGroups(-1);
    link_.host = &watch_;
  }
  template <class Tree>
  bool Make(Tree& tree, UINT nID, CRect rect = CRect(0, 0, 200, 300)) {
    // The link goes in before Create, because the tree is already filled when Create returns.
    tree.SetChartLink(&link_);
    tree.SetOneClickSource(&oneClick_);
    return tree.Create(kTreeStyle, rect, &parent_, nID) != FALSE;
  }
  // Follows the tree's structure, not what is visible, so the children of a collapsed group are
  // listed too.
  static std::vector<std::string> Texts(CTreeCtrl& tree, HTREEITEM parent = TVI_ROOT) {
    std::vector<std::string> texts;
    for (HTREEITEM h = tree.GetChildItem(parent); h; h = tree.GetNextSiblingItem(h))
      texts.emplace_back(tree.GetItemText(h).GetString());
    return texts;
  }
  static void Shoot(CWnd& wnd, const char* name) {
    const fs::path dir = SCREENSHOT_DIR;
    fs::create_directories(dir);
    platform::test::PumpMessages();
    // Paints the window and its children before returning, so the capture doesn't catch a stale or
    // half-drawn tree.
    wnd.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    platform::test::PumpMessages();
    EXPECT_TRUE(platform::test::CaptureWindowToPng(wnd.GetSafeHwnd(), (dir / name).string()));
  }
  WatchHost watch_;
  Link link_;
  int oneClick_ = 0;
};

TEST_F(SideBarTreeTest, ChartTypeTreeListsEighteenKindsOrTenInSimulation) {
  CChartTypeTreeCtrl all;
  ASSERT_TRUE(Make(all, CChartTypeTreeCtrl::kControlId));
  EXPECT_EQ(all.GetCount(), 18u);
  Shoot(all, "charttype_tree.png");
  all.DestroyWindow();
  link_.mode = 1;
  CChartTypeTreeCtrl simulation;
  ASSERT_TRUE(Make(simulation, CChartTypeTreeCtrl::kControlId));
  const std::vector<std::string> texts = Texts(simulation);
  ASSERT_EQ(texts.size(), 10u);
  // Shows that simulation picks its kinds rather than cutting the list short: the eighth row holds
  // entry 13.
  EXPECT_EQ(texts[7], std::string(chartkinds::EntryText(13).GetString()));
  Shoot(simulation, "charttype_tree_simulation.png");
  simulation.DestroyWindow();
}

TEST_F(SideBarTreeTest, OneGroupOpensAtATimeAndLoadedGroupsAreNotAskedAgain) {
  CInterestItemTreeCtrl tree;
  ASSERT_TRUE(Make(tree, 10006));
  EXPECT_EQ(tree.GetInterestKind(), 1);
  ASSERT_EQ(tree.GetGroupCount(), 2);
  EXPECT_EQ(Texts(tree), (std::vector<std::string>{"Metals", "能源"}));

  tree.OpenGroup(0);
  EXPECT_EQ(watch_.asked, (std::vector<std::string>{"Metals"}));
  EXPECT_TRUE(tree.IsRequestPending());
  // Metals is still pending here, so this opens the second group and collapses the first without
  // sending a request.
  tree.OpenGroup(1);
  EXPECT_EQ(watch_.asked.size(), 1u) << "one request at a time";
  EXPECT_EQ(tree.GetOpenedGroup(), tree.GetGroup(1)->hItem);
  EXPECT_FALSE(tree.GetItemState(tree.GetGroup(0)->hItem, TVIS_EXPANDED) & TVIS_EXPANDED) << "the first collapsed";

  // The host's answer arrives: the group is loaded, shown and opened in the tree that asked.
  INTEREST_GROUP answer;
  answer.name = const_cast<char*>("Metals");
  answer.nameLength = 6;
  INTEREST_ITEM cu = WatchItem("cu2701", "铜2701"), al = WatchItem("al2701", "铝2701");
  answer.items.Add(&cu);
  answer.items.Add(&al);
  // The second group is the open one when this answer comes, yet Metals is expanded, because it
  // was the group asked for.
  CInterestItemTreeCtrl::ReceiveInterestItems(&answer, 1);
  EXPECT_FALSE(tree.IsRequestPending());
  EXPECT_EQ(Texts(tree, tree.GetGroup(0)->hItem), (std::vector<std::string>{"铜2701", "铝2701"}));
  EXPECT_TRUE(tree.GetItemState(tree.GetGroup(0)->hItem, TVIS_EXPANDED) & TVIS_EXPANDED);

  tree.OpenGroup(1);
  tree.OpenGroup(0);
  // Counts Metals alone, since opening the second group again may send a request of its own.
  EXPECT_EQ(std::count(watch_.asked.begin(), watch_.asked.end(), std::string("Metals")), 1) << "Metals is loaded";
  Shoot(tree, "watchlist_tree.png");
  // The name is a literal and the items are locals, so both are detached before the answer is
  // destroyed; nothing may free them.
  answer.name = nullptr;
  answer.items.RemoveAll();
  tree.DestroyWindow();
  EXPECT_EQ(interestgroups::Groups(1)->GetSize(), 0) << "the last tree frees the groups";
}

TEST_F(SideBarTreeTest, ItemsForAGroupReachEveryTreeButOnlyTheAskerOpensIt) {
  CInterestItemTreeCtrl first, second;
  ASSERT_TRUE(Make(first, 10006));
  ASSERT_TRUE(Make(second, 10007, CRect(210, 0, 410, 300)));
  // Two groups, not four: creating the second tree adds no duplicates to the shared list.
  EXPECT_EQ(interestgroups::Groups(1)->GetSize(), 2) << "the second tree shares the first's groups";
  first.OpenGroup(1);
  INTEREST_GROUP answer;
  answer.name = const_cast<char*>("能源");
  answer.nameLength = static_cast<int>(std::strlen(answer.name));
  INTEREST_ITEM sc = WatchItem("sc2703", "原油2703");
  answer.items.Add(&sc);
  CInterestItemTreeCtrl::ReceiveInterestItems(&answer, 1);
  EXPECT_EQ(Texts(first, first.GetGroup(1)->hItem), (std::vector<std::string>{"原油2703"}));
  EXPECT_EQ(Texts(second, second.GetGroup(1)->hItem), (std::vector<std::string>{"原油2703"}));
  EXPECT_TRUE(first.GetItemState(first.GetGroup(1)->hItem, TVIS_EXPANDED) & TVIS_EXPANDED);
  EXPECT_FALSE(second.GetItemState(second.GetGroup(1)->hItem, TVIS_EXPANDED) & TVIS_EXPANDED);
  // Items for a group no one has are ignored; kind -1 clears pending requests.
  answer.name = const_cast<char*>("其他");
  answer.nameLength = static_cast<int>(std::strlen(answer.name));
  CInterestItemTreeCtrl::ReceiveInterestItems(&answer, 1);
  second.OpenGroup(0);
  EXPECT_TRUE(second.IsRequestPending());
  CInterestItemTreeCtrl::ReceiveInterestItems(nullptr, -1);
  EXPECT_FALSE(second.IsRequestPending());
  answer.name = nullptr;
  answer.items.RemoveAll();
  first.DestroyWindow();
  second.DestroyWindow();
}

TEST_F(SideBarTreeTest, APickedSymbolBecomesTheActiveCanvasesCode) {
  TestFrame* frame = MakeFrame(CHARTMODE_SYNTHETIC);
  ASSERT_NE(frame, nullptr);
  frame->recording = false;
  link_.host = &host_;
  CInterestItemTreeCtrl tree;
  tree.SetChartView(frame);
  auto* group = new INTEREST_GROUP;
  group->nameLength = 2;
  group->name = new char[3]{'M', 'e', 0};
  // Marked as loaded, with its item already in place, so the symbol is there without a request.
  // Name and item come from the heap because the shared list keeps them beyond this block.
  group->loaded = 1;
  group->items.Add(new INTEREST_ITEM(WatchItem("cu2701", "铜")));
  interestgroups::Groups(0)->Add(group);
  ASSERT_TRUE(Make(tree, 10006));
  HTREEITEM symbol = tree.GetGroup(0) ? tree.GetChildItem(tree.GetGroup(0)->hItem) : nullptr;
  ASSERT_NE(symbol, nullptr);
  tree.PickSymbol(symbol);
  // The picked code is checked only after the host has delivered its answer.
  host_.Deliver();
  ASSERT_NE(frame->GetActiveCanvas(), nullptr);
  EXPECT_EQ(frame->GetActiveCanvas()->GetMainFullCode(), CString("cu2701"));
  tree.DestroyWindow();
}

TEST_F(SideBarTreeTest, ReferenceTreeShowsTheHostsGroupsWithTheirItems) {
  CPtrArray groups;
  auto* group = new ReferItemGroup;
  group->strName = "参照指数";
  group->items.Add(new ReferItem{"沪深300", "IF2701"});
  group->items.Add(new ReferItem{"上证50", "IH2701"});
  groups.Add(group);
  // The tree is given a pointer to the test's own array, so the groups must stay alive until its
  // window is destroyed.
  CReferItemTreeCtrl tree(&groups);
  ASSERT_TRUE(Make(tree, 10010));
  EXPECT_EQ(Texts(tree), (std::vector<std::string>{"参照指数"}));
  HTREEITEM top = tree.GetRootItem();
  EXPECT_EQ(tree.GetItemData(top), 0u) << "groups carry no item";
  EXPECT_EQ(Texts(tree, top), (std::vector<std::string>{"沪深300", "上证50"}));
  tree.Expand(top, TVE_EXPAND);
  Shoot(tree, "reference_tree.png");
  tree.DestroyWindow();
  // The group's destructor belongs to the side bar's data and is not exported: the test
  // frees what it made itself.
  for (INT_PTR i = 0; i < group->items.GetSize(); ++i) delete static_cast<ReferItem*>(group->items[i]);
  // Drops the pointers just deleted. The array and the string are emptied by hand because the
  // plain operator delete below releases the memory without running a destructor.
  group->items.RemoveAll();
  group->strName.Empty();
  ::operator delete(static_cast<void*>(group));
}

}  // namespace
}  // namespace charttests
