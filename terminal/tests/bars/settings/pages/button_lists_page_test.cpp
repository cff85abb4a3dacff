// The toolbar button-list page: groups, adding screens as buttons and into folders,
// folders, removing, renaming, rebuilding from the tree after a drop, and what reaches
// Toolbar.ini and the short names, only at SaveSetting.
#include <algorithm>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "bars/settings/pages/button_lists_page.h"
#include "list_pages_fixture.h"

namespace button_lists_page_test {

namespace fs = std::filesystem;

// The page with its two prompts answered by the test.
class TestPage : public CSetupMenuToolbar {
 public:
  std::deque<std::string> names;  // answers of the name dialog; empty: cancelled
  std::vector<std::string> asked;
  std::vector<int> menus;

 protected:
  BOOL AskGroupName(LPCSTR lpszInitial, CString& strName) override {
    asked.push_back(lpszInitial);
    if (names.empty()) return FALSE;
    strName = names.front().c_str();
    names.pop_front();
    return TRUE;
  }
  void PopupMenu(int nSub, UINT) override { menus.push_back(nSub); }
};

using Lists = std::vector<std::pair<std::string, std::vector<std::string>>>;

class ButtonListsPageTest : public listpages::ListPagesTest {
 protected:
  void TearDown() override {
    if (page_.GetSafeHwnd()) page_.DestroyWindow();
    ListPagesTest::TearDown();
  }
  static void WriteLists(const Lists& lists, const std::string& current) {
    fs::create_directories("SysFiles/User");
    std::ofstream f("SysFiles/User/Toolbar.ini", std::ios::binary);
    f << "[TOOLBAR INFO]\r\nlist_count=" << lists.size() << "\r\nlist_current=" << current << "\r\nToolbarMode=3\r\n";
    for (size_t i = 0; i < lists.size(); ++i) {
      char sec[32];
      std::snprintf(sec, sizeof(sec), "list_%03zu", i);
      f << "[" << sec << "]\r\nbutton_count=" << lists[i].second.size() << "\r\nlist_name=" << lists[i].first
        << "\r\nlist_version=1\r\n";
      for (size_t k = 0; k < lists[i].second.size(); ++k) {
        char key[24];
        std::snprintf(key, sizeof(key), "%03zu", k);
        f << key << "=" << lists[i].second[k] << "\r\n";
      }
    }
  }
  void Open(const Lists& lists, const std::string& current) {
    WriteLists(lists, current);
    ASSERT_TRUE(page_.Create(CRect(0, 0, 480, 420), host_.get(), 457));
    Pump();
  }
  std::vector<std::string> Lines(int nList = -1) {
    std::vector<std::string> out;
    const TOOLBAR_LIST* p = nList < 0 ? page_.EditedList() : page_.Info().arLists[nList];
    if (p == nullptr) return out;
    for (int i = 0; i < p->arLines.GetSize(); ++i) out.push_back(std::string(p->arLines[i]));
    return out;
  }
  // The tree item of a line index (top level or member).
  HTREEITEM ItemOfLine(int nLine) {
    CTreeCtrl& t = page_.m_tree;
    for (HTREEITEM h = t.GetRootItem(); h; h = t.GetNextSiblingItem(h)) {
      if ((int)t.GetItemData(h) == nLine) return h;
      for (HTREEITEM c = t.GetChildItem(h); c; c = t.GetNextSiblingItem(c))
        if ((int)t.GetItemData(c) == nLine) return c;
    }
    return nullptr;
  }
  void SelectLine(int nLine) {
    HTREEITEM h = ItemOfLine(nLine);
    ASSERT_NE(h, nullptr) << nLine;
    page_.m_tree.SelectItem(h);
  }
  void PickScreen(const char* text) { ASSERT_NE(page_.m_search.m_tree.MoveSelectItem(CString(text)), nullptr) << text; }
  std::string ShortName(int n) { return std::string(page_.ShortNames().GetShortName(n)); }
  std::string NameBox() {
    CString t;
    page_.m_edit.GetWindowText(t);
    return std::string(t);
  }
  std::string ComboText() {
    CString t;
    page_.m_combo.GetWindowText(t);
    return std::string(t);
  }
  std::string ButtonLine(const char* letter, const char* number, const char* name) {
    return std::string(letter) + "|" + number + "|" + name + "|" + ShortName(atoi(number)) + "|00";
  }

  TestPage page_;
};

TEST_F(ButtonListsPageTest, LoadingShowsTheCurrentGroupWithTheShortNames) {
  Open({{"Zeta", {"B|0034|List|old|00"}}, {"Bq", {"F|00|00|Quotes|01", "X|0007|Quotes|Q|00", "B|0012|Chart|C|00"}}},
       "bq");
  ASSERT_EQ(page_.m_combo.GetCount(), 2);
  CString first;
  page_.m_combo.GetLBText(0, first);
  EXPECT_EQ(std::string(first), "Zeta") << "the combo keeps the lists' order";
  EXPECT_EQ(ComboText(), "Bq");
  EXPECT_EQ(page_.GetToolbarMode(), 3);
  EXPECT_EQ(Lines(1)[1], ButtonLine("X", "0007", "Quotes")) << "captions follow the short names";
  EXPECT_EQ(Lines(0)[0], "B|0034|List|old|00") << "other groups keep theirs until chosen";
  EXPECT_EQ(NameBox(), ShortName(12)) << "the caption of the last line";
  EXPECT_EQ(page_.m_tree.GetCount(), 3u);
  EXPECT_EQ(page_.m_combo.GetStyle() & CBS_SORT, 0u);

  page_.m_combo.SetCurSel(0);
  page_.SendMessage(WM_COMMAND, MAKEWPARAM(kToolbarPageGroupCombo, CBN_SELCHANGE), (LPARAM)page_.m_combo.GetSafeHwnd());
  EXPECT_EQ(std::string(page_.Info().strCurrentList), "Zeta");
  EXPECT_EQ(Lines(), std::vector<std::string>{ButtonLine("B", "0034", "List")});
  EXPECT_EQ(NameBox(), ShortName(34));
}

TEST_F(ButtonListsPageTest, AddingAScreenAsAButtonOrIntoAFolder) {
  Open({{"G", {"F|00|00|Box|00", "B|0034|List|L|00"}}}, "G");
  // Nothing selected in the tree: appended, once.
  page_.m_tree.SelectItem(nullptr);
  PickScreen("1511 Futures total");
  page_.AddScreen(FALSE);
  page_.AddScreen(FALSE);
  ASSERT_EQ(Lines().size(), 3u);
  EXPECT_EQ(Lines()[2], ButtonLine("B", "1511", "Futures total"));
  EXPECT_EQ(NameBox(), "Futures") << "the caption, trimmed";

  // The add button on a folder asks where; into the empty folder: 01 and an "X" member.
  SelectLine(0);
  PickScreen("0007 Quotes");
  page_.SendMessage(WM_COMMAND, MAKEWPARAM(kToolbarPageAdd, BN_CLICKED), 0);
  EXPECT_EQ(page_.menus, std::vector<int>{2});
  page_.SendMessage(WM_COMMAND, kToolbarPageAddToFolder, 0);
  EXPECT_EQ(Lines()[0], "F|00|00|Box|01");
  EXPECT_EQ(Lines()[1], ButtonLine("X", "0007", "Quotes"));
  // A second member: the first becomes "B", the count 02.
  SelectLine(0);
  PickScreen("0012 Chart");
  page_.SendMessage(WM_COMMAND, kToolbarPageAddToFolder, 0);
  EXPECT_EQ(Lines(), (std::vector<std::string>{"F|00|00|Box|02", ButtonLine("B", "0007", "Quotes"),
                                                ButtonLine("X", "0012", "Chart"), ButtonLine("B", "0034", "List"),
                                                ButtonLine("B", "1511", "Futures total")}));
  // As a button with the folder selected: after the folder's last member.
  SelectLine(0);
  PickScreen("0120 Account");
  page_.SendMessage(WM_COMMAND, kToolbarPageAddAsButton, 0);
  EXPECT_EQ(Lines()[3], ButtonLine("B", "0120", "Account"));
  EXPECT_EQ(Lines().size(), 6u);

  // A screen already in the group (also as a member), a folder of the screen tree and
  // an entry that is no screen add nothing.
  PickScreen("0007 Quotes");
  page_.AddScreen(FALSE);
  PickScreen("Futures");
  page_.AddScreen(FALSE);
  EXPECT_EQ(Lines().size(), 6u);
  // The search pane's open request acts as the add button.
  SelectLine(4);
  page_.SendMessage(WM_TIV_OPEN_SCREEN, 9999, 0);
  EXPECT_EQ(Lines().size(), 6u);
}

TEST_F(ButtonListsPageTest, AFullFolderTakesNoHundredthMember) {
  std::vector<std::string> lines = {"F|00|00|Full|99"};
  for (int i = 0; i < 99; ++i) {
    char line[40];
    std::snprintf(line, sizeof(line), "%s|%04d|S|s|00", i == 98 ? "X" : "B", 2000 + i);
    lines.push_back(line);
  }
  Open({{"G", lines}}, "G");
  SelectLine(0);
  PickScreen("0034 List");
  page_.AddScreen(TRUE);
  EXPECT_EQ(Lines().size(), 100u);
  EXPECT_EQ(Lines()[0], "F|00|00|Full|99");
  EXPECT_TRUE(main_->messages.empty()) << "refused without a message";
}

TEST_F(ButtonListsPageTest, RemovingMembersAndFolders) {
  Open({{"G", {"F|00|00|Box|01", "X|0007|Quotes|Q|00", "F|01|01|Two|02", "B|0012|Chart|C|00", "X|0034|List|L|00"}}},
       "G");
  // A folder with members stays; its only member goes and leaves count 00.
  SelectLine(0);
  page_.DeleteEntry();
  EXPECT_EQ(Lines().size(), 5u);
  SelectLine(1);
  page_.DeleteEntry();
  EXPECT_EQ(Lines()[0], "F|00|00|Box|00");
  // The empty folder can then go; the name box is emptied.
  page_.m_edit.SetWindowText("x");
  SelectLine(0);
  page_.SendMessage(WM_COMMAND, MAKEWPARAM(kToolbarPageDelete, BN_CLICKED), 0);
  EXPECT_EQ(Lines()[0], "F|01|01|Two|02");
  EXPECT_EQ(NameBox(), "");
  // The last member of a folder: the one before becomes the "X"; by a double click.
  SelectLine(2);
  page_.SendMessage(WM_TOOLBARLIST_DBLCLK, 0, 2);
  EXPECT_EQ(Lines(), (std::vector<std::string>{"F|01|01|Two|01", ButtonLine("X", "0012", "Chart")}));
}

TEST_F(ButtonListsPageTest, FoldersGoAfterTheChosenEntry) {
  Open({{"G", {"F|00|00|Box|02", "B|0007|Quotes|Q|00", "X|0012|Chart|C|00", "B|0034|List|L|00"}}}, "G");
  SelectLine(1);  // a member: after its folder's last member
  page_.CreateFolder();
  EXPECT_EQ(Lines()[3], "F|01|01|01|00");
  EXPECT_EQ(NameBox(), "01");
  SelectLine(4);  // a top-level button: right after it
  page_.CreateFolder();
  EXPECT_EQ(Lines()[5], "F|02|02|02|00");
  page_.m_tree.SelectItem(nullptr);
  page_.CreateFolder();
  EXPECT_EQ(Lines().back(), "F|03|03|03|00");
  // A removed folder leaves its number: the next folder takes a free one.
  SelectLine(3);
  page_.DeleteEntry();
  page_.m_tree.SelectItem(nullptr);
  page_.CreateFolder();
  EXPECT_EQ(Lines().back(), "F|04|04|04|00");
}

TEST_F(ButtonListsPageTest, GroupsAreCreatedRenamedAndDeleted) {
  Open({{"A", {"B|0034|List|L|00"}}, {"B", {"B|0007|Quotes|Q|00"}}}, "B");
  // A while B is current: B stays the current list.
  page_.names = {"C"};
  page_.SendMessage(WM_COMMAND, kToolbarPageNewGroup, 0);
  EXPECT_EQ(ComboText(), "C");
  EXPECT_EQ(page_.m_combo.GetCount(), 3);
  EXPECT_EQ(std::string(page_.Info().strCurrentList), "B");
  EXPECT_TRUE(Lines().empty());
  EXPECT_EQ(page_.m_tree.GetCount(), 0u);
  // A name any group has, in any case.
  page_.names = {"a"};
  page_.NewGroup();
  EXPECT_EQ(main_->messages, std::vector<UINT>{kToolbarPageNameTaken});
  EXPECT_EQ(ComboText(), "A");
  EXPECT_EQ(page_.Info().arLists.GetSize(), 3);

  // Renaming to its own name, to an empty name, then to a new one.
  main_->messages.clear();
  page_.names = {"A", "", "Z"};
  page_.RenameGroup();
  page_.RenameGroup();
  EXPECT_EQ(main_->messages, (std::vector<UINT>{kToolbarPageRenameTaken, kToolbarPageBadName}));
  page_.RenameGroup();
  EXPECT_EQ(page_.asked, (std::vector<std::string>{"", "", "A", "A", "A"}));
  EXPECT_EQ(ComboText(), "Z");
  EXPECT_EQ(std::string(page_.Info().arLists[0]->strListName), "Z");
  EXPECT_EQ(std::string(page_.Info().strCurrentList), "Z");

  // Deleting asks first; Cancel keeps the group, OK removes it and shows the last group.
  main_->messages.clear();
  main_->answer = IDCANCEL;
  page_.DeleteGroup();
  EXPECT_EQ(page_.Info().arLists.GetSize(), 3);
  main_->answer = IDOK;
  page_.SendMessage(WM_COMMAND, kToolbarPageDeleteGroup, 0);
  EXPECT_EQ(main_->messages, (std::vector<UINT>{kToolbarPageAskDelete, kToolbarPageAskDelete}));
  ASSERT_EQ(page_.Info().arLists.GetSize(), 2);
  EXPECT_EQ(page_.Info().nListCount, 2);
  EXPECT_EQ(ComboText(), "C");
  EXPECT_EQ(std::string(page_.Info().strCurrentList), "C");
}

TEST_F(ButtonListsPageTest, WithoutGroupsEveryEditDoesNothing) {
  Open({}, "");
  EXPECT_EQ(page_.m_combo.GetCount(), 0);
  EXPECT_EQ(page_.m_tree.GetCount(), 0u);
  PickScreen("0034 List");
  page_.AddScreen(FALSE);
  page_.CreateFolder();
  page_.DeleteEntry();
  page_.m_edit.SetWindowText("x");
  page_.ApplyName();
  page_.RebuildListFromTree();
  page_.names = {"Z"};
  page_.RenameGroup();
  EXPECT_EQ(page_.Info().arLists.GetSize(), 0);
  // Then a group made takes the screens.
  page_.names = {"New"};
  page_.NewGroup();
  page_.AddScreen(FALSE);
  EXPECT_EQ(Lines(), std::vector<std::string>{ButtonLine("B", "0034", "List")});
}

TEST_F(ButtonListsPageTest, AddAllNeedsASelectedResultAndAddsEachNewScreen) {
  Open({{"G", {"B|0007|Quotes|Q|00"}}}, "G");
  page_.m_search.m_list.SearchScreen("0");
  ASSERT_GE(page_.m_search.m_list.GetItemCount(), 4);
  page_.m_search.m_list.SetItemState(-1, 0, LVIS_SELECTED);
  page_.AddAll();
  EXPECT_EQ(main_->messages, std::vector<UINT>{kToolbarPageNoResults});
  EXPECT_EQ(Lines().size(), 1u);
  page_.m_search.m_list.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
  page_.SendMessage(WM_COMMAND, MAKEWPARAM(kToolbarPageAddAll, BN_CLICKED), 0);
  std::vector<std::string> numbers;
  for (const std::string& l : Lines()) numbers.push_back(l.substr(2, 4));
  EXPECT_EQ(numbers.front(), "0007");
  size_t others = 0;
  for (int i = 0; i < page_.m_search.m_list.GetItemCount(); ++i)
    others += page_.m_search.m_list.GetItemText(i, 0) != "0007";
  EXPECT_EQ(numbers.size(), 1 + others) << "every result not yet in the group";
  std::sort(numbers.begin(), numbers.end());
  EXPECT_EQ(std::adjacent_find(numbers.begin(), numbers.end()), numbers.end()) << "each screen once";
}

TEST_F(ButtonListsPageTest, RenamingEntriesAndSavingWritesOnlyThen) {
  Open({{"A", {"F|00|00|Box|01", "X|0007|Quotes|Q|00"}}, {"B", {"B|0007|Quotes|Q|00"}}}, "A");
  const std::string before = ReadFile("SysFiles/User/Toolbar.ini");
  SelectLine(0);
  page_.m_edit.SetWindowText("Main");
  page_.ApplyName();
  EXPECT_EQ(Lines()[0], "F|00|00|Main|01");
  EXPECT_EQ(std::string(page_.m_tree.GetItemText(ItemOfLine(0))), "Main");
  SelectLine(1);
  page_.m_edit.SetWindowText("Qt");
  MSG enter{page_.m_edit.GetSafeHwnd(), WM_KEYDOWN, VK_RETURN, 0};
  EXPECT_TRUE(page_.PreTranslateMessage(&enter)) << "Enter applies the name box";
  EXPECT_EQ(Lines()[1], "X|0007|Quotes|Qt|00");
  EXPECT_EQ(std::string(page_.m_tree.GetItemText(ItemOfLine(1))), "0007 Qt");

  // A drop rebuilds the list: the member leaves the folder for the top.
  page_.m_tree.Expand(page_.m_tree.GetRootItem(), TVE_EXPAND);
  ASSERT_TRUE(page_.m_tree.DropItem(ItemOfLine(1), ItemOfLine(0)));
  EXPECT_EQ(Lines(), (std::vector<std::string>{"F|00|00|Main|00", "B|0007|Quotes|Qt|00"}));
  EXPECT_EQ(ReadFile("SysFiles/User/Toolbar.ini"), before) << "nothing is written before SaveSetting";
  EXPECT_FALSE(fs::exists("SysFiles/User/ShortName.ini"));

  ASSERT_TRUE(page_.SaveSetting());
  page_.LoadSetting();
  EXPECT_EQ(ShortName(7), "Qt");
  page_.m_combo.SetCurSel(1);
  page_.SelectGroup();
  EXPECT_EQ(Lines(), std::vector<std::string>{"B|0007|Quotes|Qt|00"}) << "the screen's caption in every group";
  Shot(page_.GetSafeHwnd(), "setup_button_lists_page");
}

TEST_F(ButtonListsPageTest, ADropKeepsEveryLineOnceExpandedOrNot) {
  const std::vector<std::string> start = {"F|00|00|One|02", "B|0007|Quotes|Q|00", "X|0012|Chart|C|00",
                                          "F|01|01|Two|01", "X|0034|List|L|00", "B|0120|Account|A|00",
                                          "B|1511|Futures total|F|00"};
  for (int expanded = 0; expanded < 2; ++expanded) {
    SCOPED_TRACE(expanded ? "folders open" : "folders closed");
    if (page_.GetSafeHwnd() == nullptr) Open({{"G", start}}, "G");
    page_.LoadSetting();
    CTreeCtrl& t = page_.m_tree;
    if (expanded)
      for (HTREEITEM h = t.GetRootItem(); h; h = t.GetNextSiblingItem(h)) t.Expand(h, TVE_EXPAND);
    struct Drop {
      int from, onto;
    } const drops[] = {{0, 5}, {6, 3}, {4, 1}, {3, 0}};
    for (const Drop& d : drops) {
      // Line indexes change with each rebuild: find the items by screen and folder keys.
      const std::vector<std::string> before = Lines();
      auto itemOf = [&](const std::string& line) {
        for (size_t i = 0; i < before.size(); ++i)
          if (before[i].substr(2, 4) == line.substr(2, 4)) return ItemOfLine(static_cast<int>(i));
        return HTREEITEM(nullptr);
      };
      page_.m_tree.DropItem(itemOf(start[d.from]), itemOf(start[d.onto]));
      std::vector<std::string> keys;
      for (const std::string& l : Lines()) keys.push_back(l.substr(2, 4));
      std::vector<std::string> all = {"00|0", "0007", "0012", "0034", "01|0", "0120", "1511"};
      std::sort(keys.begin(), keys.end());
      std::sort(all.begin(), all.end());
      EXPECT_EQ(keys, all) << d.from << " onto " << d.onto;
      // The folder counts match their members.
      const std::vector<std::string> now = Lines();
      for (size_t i = 0; i < now.size(); ++i) {
        if (now[i][0] != 'F') continue;
        const int n = atoi(now[i].substr(now[i].size() - 2).c_str());
        for (int k = 1; k <= n; ++k) EXPECT_EQ(now[i + k][0], k == n ? 'X' : 'B') << now[i];
      }
    }
  }
}

TEST_F(ButtonListsPageTest, FactoryListsReplaceTheCopyWithoutWriting) {
  Open({{"Mine", {"B|0034|List|L|00"}}}, "Mine");
  fs::create_directories("SysFiles/Default");
  std::ofstream("SysFiles/Default/Toolbar.ini", std::ios::binary)
      << "[TOOLBAR INFO]\r\nlist_count=2\r\nlist_current=Two\r\n[list_000]\r\nbutton_count=1\r\nlist_name=One\r\n"
         "000=B|0007|Quotes|Q|00\r\n[list_001]\r\nbutton_count=2\r\nlist_name=Two\r\n000=F|00|00|Box|01\r\n"
         "001=X|0012|Chart|C|00\r\n";
  const std::string user = ReadFile("SysFiles/User/Toolbar.ini");
  page_.LoadDefaultSetting();
  ASSERT_EQ(page_.m_combo.GetCount(), 2);
  EXPECT_EQ(ComboText(), "Two");
  EXPECT_EQ(Lines(), (std::vector<std::string>{"F|00|00|Box|01", "X|0012|Chart|C|00"})) << "captions as the file has them";
  EXPECT_EQ(NameBox(), "Box") << "the caption of the first line";
  EXPECT_EQ(page_.m_tree.GetCount(), 2u);
  EXPECT_EQ(ReadFile("SysFiles/User/Toolbar.ini"), user);
}

}  // namespace button_lists_page_test
