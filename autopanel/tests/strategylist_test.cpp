// The strategy list pane: the tree of a list written by the engine's writer, the change
// notices of every kind, the double-click and the notice block's bounds.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "autoengine/strategylist.h"
#include "autopanel/screen.h"
#include "hostfixture.h"
#include "platform/testing/capture.h"

namespace strategylisttest {

using hostfixture::Dialogs;
using hostfixture::HostTest;

// A notice block of a kind with its texts at their offsets.
std::vector<char> Notice(int kind, const char* oldName = "", const char* group = "", const char* newName = "",
                         const char* path = "", size_t size = 1304 + 260) {
  std::vector<char> block(size, 0);
  std::memcpy(block.data(), &kind, sizeof kind);
  auto put = [&](size_t at, const char* text) {
    if (at < block.size()) std::memcpy(block.data() + at, text, std::min(std::strlen(text), block.size() - at));
  };
  put(264, oldName);
  put(784, group);
  put(1044, newName);
  put(1304, path);
  return block;
}

class StrategyListTest : public HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    if (HasFatalFailure()) return;
    // Groups A (collapsed) and B (expanded) with a strategy each, and m and z at the top, in
    // the file out of name order.
    auto group = [](const char* name, int expand) {
      auto* g = new _QV_STRATEGY_LIST;
      g->strName = name;
      g->nExpand = expand;
      return g;
    };
    auto strategy = [this](const char* name) {
      auto* s = new _QV_STRATEGY_LIST;
      s->strName = name;
      s->bGroup = 0;
      s->strPath = Strategy(name, "").c_str();
      return s;
    };
    _QV_STRATEGY_LIST root;
    _QV_STRATEGY_LIST* b = group("B", TVE_EXPAND);
    _QV_STRATEGY_LIST* a = group("A", TVE_COLLAPSE);
    b->arrStrategy.Add(strategy("b1"));
    a->arrStrategy.Add(strategy("a1"));
    root.arrGroup.Add(b);
    root.arrGroup.Add(a);
    root.arrStrategy.Add(strategy("z"));
    root.arrStrategy.Add(strategy("m"));
    ASSERT_EQ(CSpotFileManager::SaveStrategy(&root), 1);

    screen_ = static_cast<CTivSpotScreen*>(RUNTIME_CLASS(CTivSpotScreen)->CreateObject());
    screen_->m_bAutoDelete = FALSE;
    screen_->m_nScreenTR = 6004;
    ASSERT_TRUE(screen_->CreateEx(0, AfxRegisterWndClass(0), "spot", WS_POPUP | WS_VISIBLE, CRect(0, 0, 900, 600),
                                  nullptr, 0));
    screen_->SendMessage(WM_SIZE, 0, MAKELPARAM(900, 600));
    list_ = screen_->GetFrame()->m_pListPane;
    ASSERT_NE(list_, nullptr);
  }
  void TearDown() override {
    if (screen_ != nullptr) {
      screen_->DestroyWindow();
      delete screen_;
      screen_ = nullptr;
    }
    HostTest::TearDown();
  }

  // The tree below an item as "name/image[+|-]" lines, depth shown by two blanks; + and -
  // mark groups shown expanded or collapsed.
  std::string Tree(HTREEITEM parent = TVI_ROOT, int depth = 0) {
    std::string out;
    CXTTreeCtrl& tree = list_->m_tree;
    for (HTREEITEM item = tree.GetChildItem(parent); item != nullptr; item = tree.GetNextSiblingItem(item)) {
      int image = -1, selected = -1;
      tree.GetItemImage(item, image, selected);
      out += std::string(depth * 2, ' ') + std::string(tree.GetItemText(item)) + "/" + std::to_string(image);
      if (tree.ItemHasChildren(item)) out += (tree.GetItemState(item, TVIS_EXPANDED) & TVIS_EXPANDED) ? "+" : "-";
      out += "\n";
      out += Tree(item, depth + 1);
    }
    return out;
  }
  LRESULT Send(const std::vector<char>& block, CWnd* to = nullptr) {
    COPYDATASTRUCT data{2002, static_cast<DWORD>(block.size()), const_cast<char*>(block.data())};
    return (to != nullptr ? to : static_cast<CWnd*>(screen_))->SendMessage(WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data));
  }
  std::string Selected() {
    HTREEITEM item = list_->m_tree.GetSelectedItem();
    return item != nullptr ? std::string(list_->m_tree.GetItemText(item)) : std::string();
  }
  HTREEITEM Item(const char* name) { return list_->m_tree.FindItem(name, TRUE); }
  // The user's click on a group's button: the tree collapses it and tells its parent.
  void Collapse(HTREEITEM item) {
    list_->m_tree.Expand(item, TVE_COLLAPSE);
    NMTREEVIEW view{};
    view.hdr = {list_->m_tree.GetSafeHwnd(), 1000, static_cast<UINT>(TVN_ITEMEXPANDED)};
    view.action = TVE_COLLAPSE;
    view.itemNew.hItem = item;
    list_->SendMessage(WM_NOTIFY, 1000, reinterpret_cast<LPARAM>(&view));
  }
  void DoubleClick(HTREEITEM item) {
    list_->m_tree.SelectItem(item);
    NMHDR head{list_->m_tree.GetSafeHwnd(), 1000, static_cast<UINT>(NM_DBLCLK)};
    list_->SendMessage(WM_NOTIFY, 1000, reinterpret_cast<LPARAM>(&head));
  }

  CTivSpotScreen* screen_ = nullptr;
  CStrategyListWnd* list_ = nullptr;
};

TEST_F(StrategyListTest, ShowsTheEnginesListSortedWithItsImagesAndExpandedStates) {
  EXPECT_EQ(Tree(), "A/1-\n  a1/3\nB/1+\n  b1/3\nm/3\nz/3\n");
  CString caption;
  list_->m_editorButton.GetWindowText(caption);
  EXPECT_EQ(caption, CString("打开TivSpot编辑器"));
  CRect button, tree;
  list_->m_editorButton.GetWindowRect(&button);
  list_->m_tree.GetWindowRect(&tree);
  EXPECT_EQ(button.Height(), 20);
  EXPECT_EQ(tree.top, button.bottom);
  const std::filesystem::path shots = runFolder_ / "screenshots" / "autopanel";
  std::filesystem::create_directories(shots);
  EXPECT_TRUE(platform::test::CaptureWindowToPng(screen_->GetSafeHwnd(), (shots / "strategy_list.png").string()));
  // The list file is only read.
  const auto written = std::filesystem::last_write_time(folder_ / "Spot" / "StrategyList.sgl");
  Send(Notice(1, "", "", "New group"));
  EXPECT_EQ(std::filesystem::last_write_time(folder_ / "Spot" / "StrategyList.sgl"), written);
}

TEST_F(StrategyListTest, NoticesOfEveryKindKeepTheTreeInStep) {
  // 5: a strategy sorting before every top-level one comes right after the last group.
  EXPECT_EQ(Send(Notice(5, "", "", "a0", (folder_ / "Spot" / "a0.qssx").string().c_str())), 1);
  EXPECT_EQ(Tree(), "A/1-\n  a1/3\nB/1+\n  b1/3\na0/3\nm/3\nz/3\n");
  EXPECT_EQ(Selected(), "a0");
  EXPECT_EQ(std::string(CStrategyListWnd::FindStrategy(list_->Root(), "a0")->strPath),
            (folder_ / "Spot" / "a0.qssx").string());
  // 1: a group at its place among the groups.
  Send(Notice(1, "", "", "AB"));
  EXPECT_EQ(Tree(), "A/1-\n  a1/3\nAB/1\nB/1+\n  b1/3\na0/3\nm/3\nz/3\n");
  // 2 on the collapsed group: its new name and place, its strategy under it, still collapsed.
  Send(Notice(2, "A", "", "C"));
  EXPECT_EQ(Tree(), "AB/1\nB/1+\n  b1/3\nC/1-\n  a1/3\na0/3\nm/3\nz/3\n");
  EXPECT_EQ(Selected(), "C");
  // A group the user collapsed keeps that state through a rename.
  Collapse(Item("B"));
  Send(Notice(2, "B", "", "BB"));
  EXPECT_EQ(Tree(), "AB/1\nBB/1-\n  b1/3\nC/1-\n  a1/3\na0/3\nm/3\nz/3\n");
  // 8 to a group (selecting the moved item opens its group), then to a group that does not
  // exist: the top level.
  Send(Notice(8, "m", "C"));
  EXPECT_EQ(Tree(), "AB/1\nBB/1-\n  b1/3\nC/1+\n  a1/3\n  m/3\na0/3\nz/3\n");
  EXPECT_EQ(Selected(), "m");
  Send(Notice(8, "b1", "missing"));
  EXPECT_EQ(Tree(), "AB/1\nBB/1\nC/1+\n  a1/3\n  m/3\na0/3\nb1/3\nz/3\n");
  // 6: new name and path in the same group; 7 and 3 remove.
  Send(Notice(6, "a1", "", "n1", "/elsewhere/n1.qssx"));
  EXPECT_EQ(Tree(), "AB/1\nBB/1\nC/1+\n  m/3\n  n1/3\na0/3\nb1/3\nz/3\n");
  EXPECT_EQ(Selected(), "n1");
  EXPECT_EQ(CStrategyListWnd::FindStrategy(list_->Root(), "n1")->strPath, CString("/elsewhere/n1.qssx"));
  Send(Notice(7, "", "", "z"));
  Send(Notice(3, "", "", "C"));
  EXPECT_EQ(Tree(), "AB/1\nBB/1\na0/3\nb1/3\n");
  EXPECT_TRUE(std::filesystem::exists(folder_ / "Spot" / "a1.qssx")) << "removing a node never deletes its file";
}

TEST_F(StrategyListTest, UnknownNamesDuplicatesShortBlocksAndUnknownKindsChangeNothing) {
  const std::string before = Tree();
  for (const auto& block : {Notice(2, "nope", "", "X"), Notice(3, "", "", "nope"), Notice(6, "nope", "", "X"),
                            Notice(7, "", "", "nope"), Notice(8, "nope", "A"), Notice(1, "", "", "A"),
                            Notice(5, "", "", "m"), Notice(2, "A", "", "B"), Notice(6, "m", "", "z"),
                            Notice(5, "", "", "short", "", 1303), Notice(1, "", "", "short", "", 1043),
                            Notice(8, "m", "", "", "", 783), std::vector<char>(3, 5)})
    EXPECT_EQ(Send(block), 1) << "the frame answers every 2002";
  EXPECT_EQ(Tree(), before);
  EXPECT_EQ(Send(Notice(4, "", "", "four"), list_), 0) << "an unknown kind goes to the default handling";
  EXPECT_EQ(Send(Notice(9, "", "", "nine"), list_), 0);

  // A text without its zero is read within its slot only.
  std::vector<char> block = Notice(1);
  std::fill(block.begin() + 1044, block.end(), 'x');
  Send(block);
  EXPECT_NE(Item(std::string(260, 'x').c_str()), nullptr) << Tree();
}

TEST_F(StrategyListTest, ADoubleClickAppliesAStrategyAndAGroupDoesNothing) {
  CStrategyPlayWnd* play = screen_->GetFrame()->m_pPlayPane;
  DoubleClick(Item("A"));
  EXPECT_EQ(Dialogs().setups, 0);
  EXPECT_EQ(play->hosts.GetSize(), 0);
  DoubleClick(Item("b1"));
  EXPECT_EQ(Dialogs().waits, 1);
  EXPECT_EQ(Dialogs().setups, 1);
  ASSERT_EQ(play->hosts.GetSize(), 1);
  EXPECT_EQ(play->hosts[0]->GetStrategyName(), "b1");
  EXPECT_TRUE(play->hosts[0]->IsRunning());
  // The group's expanded state follows the tree's notification.
  Collapse(Item("B"));
  EXPECT_EQ(CStrategyListWnd::FindGroup(list_->Root(), "B")->nExpand, TVE_COLLAPSE);
}

TEST(ListNoticeBlock, KindsNeedTheirLastTextsOffset) {
  struct Case {
    int kind;
    size_t size;
    bool read;
  } cases[] = {{1, 1043, false}, {1, 1044, true}, {2, 1044, true}, {3, 1043, false}, {5, 1303, false},
               {5, 1304, true}, {6, 1303, false}, {7, 1044, true}, {8, 783, false}, {8, 784, true},
               {4, 2000, false}, {0, 2000, false}};
  for (const Case& c : cases) {
    std::vector<char> block = Notice(c.kind, "old", "grp", "new", "", c.size);
    autopanel::LIST_NOTICE notice;
    EXPECT_EQ(autopanel::ReadListNotice(block.data(), block.size(), notice), c.read) << c.kind << " " << c.size;
  }
  autopanel::LIST_NOTICE notice;
  EXPECT_FALSE(autopanel::ReadListNotice(nullptr, 0, notice));
  std::vector<char> block = Notice(8, "old", "grp", "new", "", 790);
  ASSERT_TRUE(autopanel::ReadListNotice(block.data(), block.size(), notice));
  EXPECT_EQ(notice.strOldName, CString("old"));
  EXPECT_EQ(notice.strGroupName, CString("grp"));
  EXPECT_EQ(notice.strNewName, CString(""));
}

}  // namespace strategylisttest
