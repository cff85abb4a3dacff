// The menu selection dialog: which item the stored choice highlights and selects, and
// what OK and Cancel store.
#include <filesystem>

#include "basekit/kitdata.h"
#include "menu_fixture.h"
#include "scripted_dialog.h"

namespace menutest {
namespace {

using SelectDlg = navtest::ScriptedDlg<CMenuSelectDlg>;

class MenuSelectTest : public MenuFixture {
 protected:
  void SetUp() override {
    MenuFixture::SetUp();
    Frame();
    WriteUserMenu("alpha", {Rec('P', "", "A"), Rec('X', "", "")});
    WriteUserMenu("Beta", {Rec('P', "", "B"), Rec('X', "", "")});
  }
  void Store(const char* choice) {
    WriteFile("SysFiles/User/launcher.ini",
              std::string("[CUSTOM]\r\nLANGUAGE=CHINA\r\n[Sel_Menu]\r\nSelect_Menu=") + choice + "\r\n");
  }
  // The user menus as the symbol master lists them.
  static std::vector<std::string> Names() {
    CStringArray names;
    CMainMenuMan::GetMenuGroupList(&names);
    std::vector<std::string> out;
    for (INT_PTR i = 0; i < names.GetSize(); ++i) out.emplace_back(names[i].GetString());
    return out;
  }
  struct Seen {
    std::vector<std::string> items;
    std::vector<bool> highlighted;
    int selected = -2;
  };
  // What the dialog shows for the stored choice; the script then picks an item (or none)
  // and ends the dialog with the answer.
  Seen Open(int pick, int answer, INT_PTR* result = nullptr) {
    Seen seen;
    SelectDlg dlg(frame_);
    dlg.script = [&](SelectDlg& d) {
      const COLORREF highlight = TIV_AFX_DATA::GetData().clrTextUp;
      for (int i = 0; i < d.m_list.GetCount(); ++i) {
        CString text;
        d.m_list.GetText(i, text);
        seen.items.emplace_back(text.GetString());
        seen.highlighted.push_back(d.m_list.GetItemRecord(i)->color == highlight);
      }
      seen.selected = d.m_list.GetCurSel();
      if (pick != -2) d.m_list.SetCurSel(pick);
      d.SendMessage(WM_COMMAND, answer, 0);
    };
    const INT_PTR r = dlg.DoModal();
    if (result) *result = r;
    return seen;
  }
};

TEST_F(MenuSelectTest, TheStoredChoiceIsHighlightedAndSelectedOnlyWhenItMatchesExactly) {
  struct Row {
    const char* stored;
    std::vector<bool> highlighted;
    int selected;
  };
  // The user menus follow in the order the folder lists them.
  const int alpha = Names()[0] == "alpha" ? 1 : 2, beta = 3 - alpha;
  auto only = [](int item) {
    std::vector<bool> v(3, false);
    v[static_cast<size_t>(item)] = true;
    return v;
  };
  const Row rows[] = {
      {"", only(0), -1},
      {"Table\\menu_china.tbl", only(0), -1},
      {"TABLE\\MENU_CHINA.TBL", only(0), -1},
      {"alpha", only(alpha), alpha},
      {"beta", only(beta), -1},                     // another letter case: highlighted, not selected
      {"gamma", {false, false, false}, -1},  // no such menu
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.stored);
    Store(row.stored);
    const Seen seen = Open(-2, IDCANCEL);
    ASSERT_EQ(seen.items.size(), 3u);
    EXPECT_EQ(seen.items[0], "基本菜单");
    EXPECT_EQ(seen.highlighted, row.highlighted);
    EXPECT_EQ(seen.selected, row.selected);
  }
}

TEST_F(MenuSelectTest, OkStoresTheBaseMenuPathAUserMenuOrNothingAndCancelStoresNothing) {
  struct Row {
    int pick;
    int answer;
    const char* stored;
  };
  const int beta = Names()[0] == "Beta" ? 1 : 2;
  const Row rows[] = {
      {0, IDOK, "Table\\menu_china.tbl"},  // the base menu's path, not the item's text
      {beta, IDOK, "Beta"},
      {-1, IDOK, ""},
      {beta, IDCANCEL, "alpha"},  // as it was
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.stored);
    Store("alpha");
    INT_PTR result = 0;
    Open(row.pick, row.answer, &result);
    EXPECT_EQ(result, row.answer);
    EXPECT_EQ(CMenuSelectDlg::LoadSelectMenu(), CString(row.stored));
    EXPECT_NE(ReadFile("SysFiles/User/launcher.ini").find("LANGUAGE=CHINA"), std::string::npos);
  }
}

TEST_F(MenuSelectTest, AnEmptyUserMenuFolderListsTheBaseMenuAlone) {
  std::filesystem::remove_all(temp_ + "/sysfiles");
  const Seen seen = Open(-2, IDCANCEL);
  EXPECT_EQ(seen.items, std::vector<std::string>{"基本菜单"});
}

}  // namespace
}  // namespace menutest
