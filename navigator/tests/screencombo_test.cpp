// The screen combo with its shared lists: recent entries, typing and Enter, the lists'
// geometry and keys, closing by clicks and modifiers, and the three mended faults.
#include <functional>
#include <memory>

#include "navtest.h"

namespace navtest {
namespace {

using platform::test::Button;

class ScreenComboTest : public NavTest {
 protected:
  MAINMENU* Record(int number) { return CMainMenuMan::GetMenuRecordbyID(number, 0); }
  CScreenComboList& RecentList() { return *recentList_; }
  CScreenComboList& SearchList() { return *searchList_; }
  std::string EditText() { return Text(*Combo().GetEdit()); }
  // The positions start at -1, so a GetSel that wrote nothing would fail the check. An empty edit
  // passes, as 0..0 is then the whole text.
  bool EditHasFocusWithAllSelected() {
    CScreenComboEdit* edit = Combo().GetEdit();
    int start = -1, end = -1;
    edit->GetSel(start, end);
    return CWnd::GetFocus() == edit && start == 0 && end == edit->GetWindowTextLength();
  }
};

// Adds no leading zeros, so it suits numbers of four digits: 12 would give "12", while the entries
// hold "0012".
std::vector<std::string> Numbers(std::initializer_list<int> numbers) {
  std::vector<std::string> out;
  for (int n : numbers) out.push_back(std::to_string(n));
  return out;
}

// Choosing a record through the combo, and what the recent entries and the edit become.
TEST_F(ScreenComboTest, ChoosingMovesTheScreenToTheTopOfTheRecentEntries) {
  std::vector<MAINMENU> menu = NumberedScreens(21);
  menu.push_back(Rec('N', "102003", "Transfer", 'D'));  // a dialog entry of screen 1020
  LoadMenu(menu);
  struct Case {
    const char* name;
    int chosen;            // a screen number, or 0 for the dialog entry
    std::vector<std::string> after;
    const char* last;      // bytes 884-887 afterwards
    const char* edit;
  } const cases[] = {
      {"entry 5 moves to 0, 0-4 shift down, 6-19 stay", 1006,
       Numbers({1006, 1001, 1002, 1003, 1004, 1005, 1007, 1008, 1009, 1010, 1011, 1012, 1013, 1014, 1015, 1016, 1017,
                1018, 1019, 1020}),
       "1006", "1006"},
      {"a 21st distinct screen drops entry 19", 1021,
       Numbers({1021, 1001, 1002, 1003, 1004, 1005, 1006, 1007, 1008, 1009, 1010, 1011, 1012, 1013, 1014, 1015, 1016,
                1017, 1018, 1019}),
       "1021", "1021"},
      {"entry 0 chosen again stays where it is", 1001,
       Numbers({1001, 1002, 1003, 1004, 1005, 1006, 1007, 1008, 1009, 1010, 1011, 1012, 1013, 1014, 1015, 1016, 1017,
                1018, 1019, 1020}),
       "1001", "1001"},
      {"a dialog entry shows in the edit but does not enter the list", 0,
       Numbers({1001, 1002, 1003, 1004, 1005, 1006, 1007, 1008, 1009, 1010, 1011, 1012, 1013, 1014, 1015, 1016, 1017,
                1018, 1019, 1020}),
       "    ", "1020"},
  };
  Combo();
  for (const Case& c : cases) {
    // Each case changes the shared record, so the twenty entries are written anew. This also
    // blanks the last number, which is why the dialog case expects four blanks.
    SetRecent({1001, 1002, 1003, 1004, 1005, 1006, 1007, 1008, 1009, 1010, 1011, 1012, 1013, 1014, 1015, 1016, 1017,
               1018, 1019, 1020});
    // The dialog entry is taken by position: the 21 screens fill 0 to 20, so it stands at 21. It
    // cannot be found through its screen, because 1020 also has a record of its own.
    MAINMENU* record = c.chosen != 0 ? Record(c.chosen) : CMainMenuMan::GetMainMenuInfo()->pMainMenu + 21;
    ASSERT_NE(record, nullptr) << c.name;
    // Here the message carries a pointer to the record, while the main frame's opened list holds
    // screen numbers.
    Combo().SendMessage(WM_TIV_OPEN_SCREEN, reinterpret_cast<WPARAM>(record), 0);
    EXPECT_EQ(RecentNumbers(), c.after) << c.name;
    EXPECT_EQ(std::string(Frame().file.szLastNumber, 4), c.last) << c.name;
    EXPECT_EQ(EditText(), c.edit) << c.name;
    if (c.chosen != 0) {
      // Compares all 40 bytes, so the blank padding must be copied with the name.
      EXPECT_EQ(std::memcmp(Frame().file.entries[0].szName, record->title, 40), 0) << c.name;
    }
  }
}

TEST_F(ScreenComboTest, FourDigitsOpenTheirScreenAtOnce) {
  LoadMenu({Rec('N', "0012", "Quotes"), Rec('N', "1001", "Orders")});
  Combo();
  Type("001");
  EXPECT_TRUE(Frame().opened.empty()) << "nothing before the fourth digit";
  Type("2");
  // The screen opens by its value, 12, while the recent entry keeps the four digits "0012".
  EXPECT_EQ(Frame().opened, std::vector<WPARAM>{12});
  EXPECT_EQ(RecentNumbers(), std::vector<std::string>{"0012"});
  EXPECT_TRUE(Frame().boxes.empty());
  // With the whole text selected, the next digit typed replaces the old number.
  EXPECT_TRUE(EditHasFocusWithAllSelected());
  // A key that types no digit completes nothing, though the text is still a number.
  Frame().opened.clear();
  // The edit still holds "0012", so a check of the text alone would open the screen a second time.
  Combo().GetEdit()->SendMessage(WM_CHAR, 1, 0);  // Ctrl+A
  EXPECT_TRUE(Frame().opened.empty());
  EXPECT_TRUE(Frame().boxes.empty());
}

TEST_F(ScreenComboTest, FourDigitsOfNoScreenShowTheNotFoundBox) {
  // 0034 is in the menu, but a 'U' record with a blank title must be refused like a missing
  // screen.
  LoadMenu({Rec('N', "1001", "Orders"), Rec('N', "0034", "", 'U')});
  Combo();
  struct Case {
    const char* typed;
    const char* text;
  } const cases[] = {
      {"0012", "0012 : 不存在的界面号."},
      {"0034", "0034 : 不存在的界面号."},  // a user entry without a name
  };
  for (const Case& c : cases) {
    Frame().boxes.clear();
    // The refused number stays in the edit, so it has to be removed before the next four digits
    // are typed.
    Combo().GetEdit()->SetWindowText("");
    Type(c.typed);
    ASSERT_EQ(Frame().boxes.size(), 1u) << c.typed;
    const ShownBox& box = Frame().boxes[0];
    EXPECT_EQ(box.text, c.text);
    EXPECT_EQ(box.suppressible, 4);
    EXPECT_EQ(box.style, 0x10u);
    EXPECT_EQ(box.owner, Combo().GetEdit()->GetSafeHwnd());
    EXPECT_TRUE(Frame().opened.empty());
    EXPECT_EQ(EditText(), c.typed) << "the edit keeps its text";
  }
}

// Digits and Enter: by number first, then the text by name. (Numbers 1 to 20 are the
// user-made menu's placeholders, which refuse with the not-found box.)
TEST_F(ScreenComboTest, EnterLooksTheTextUpByNumberThenByName) {
  struct Case {
    const char* name;
    std::vector<MAINMENU> menu;
    std::vector<WPARAM> opened;
  } const cases[] = {
      {"screen 45 exists", {Rec('N', "0045", "Quotes"), Rec('N', "0345", "45")}, {45}},
      {"no screen 45: the screen named 45", {Rec('N', "0345", "45")}, {345}},
      {"neither, and no list open", {Rec('N', "0345", "Other")}, {}},
  };
  for (const Case& c : cases) {
    // The menu is replaced under a combo that lives on from the case before, so the lookup has to
    // use the current table.
    LoadMenu(c.menu);
    Combo();
    Frame().opened.clear();
    Combo().GetEdit()->SetWindowText("");
    Combo().SetFocus();
    Type("45");
    // Two digits must not open anything by themselves; this makes sure Enter does the work.
    ASSERT_EQ(EditText(), "45") << c.name;
    Press(VK_RETURN);
    // In the first case both records fit "45", one by number and one by name, and the number wins.
    EXPECT_EQ(Frame().opened, c.opened) << c.name;
    // A failed Enter stays silent, unlike four typed digits that match no screen.
    EXPECT_TRUE(Frame().boxes.empty()) << c.name;
  }
}

TEST_F(ScreenComboTest, EnterThatFindsNothingChoosesTheCurrentRowOfTheVisibleList) {
  LoadMenu(NumberedScreens(3));
  // The order differs from the menu's, so row 1 is 1003. Taking the row from the menu instead
  // would open 1002.
  SetRecent({1002, 1003, 1001});
  Combo().OnDropBtn();
  ASSERT_TRUE(RecentList().IsWindowVisible());
  RecentList().GetGrid().SetCurrentRow(1);
  // The text is neither a number nor a screen's name, so both lookups fail and the list's row
  // decides.
  Combo().GetEdit()->SetWindowText("nothing");
  Press(VK_RETURN);
  EXPECT_EQ(Frame().opened, std::vector<WPARAM>{1003});
  EXPECT_FALSE(RecentList().IsWindowVisible());
  EXPECT_EQ(EditText(), "1003");
}

TEST_F(ScreenComboTest, ListGeometry) {
  LoadMenu(NumberedScreens(20));
  Combo();
  CRect combo;
  Combo().GetWindowRect(&combo);
  struct Case {
    const char* name;
    int recent;       // entries in the recent list; -1: an empty search instead
    // A row is 22 high and the border adds 2: 7 rows give 7 * 22 + 2 = 156 and an empty list gives
    // 2. Eight rows would need 178, but the height stops at 172.
    int height;
  } const cases[] = {{"7 rows", 7, 156}, {"8 rows", 8, 172}, {"20 rows", 20, 172}, {"an empty search", -1, 2}};
  for (const Case& c : cases) {
    CScreenComboList* list = &RecentList();
    if (c.recent >= 0) {
      std::vector<int> numbers;
      for (int i = 1; i <= c.recent; ++i) numbers.push_back(1000 + i);
      SetRecent(numbers);
      Combo().OnDropBtn();
    } else {
      list = &SearchList();
      // No title contains this text, so the search list is shown without rows.
      Combo().GetEdit()->SetWindowText("QQQ");
      Combo().StartSearch();
    }
    Pump();
    ASSERT_TRUE(list->IsWindowVisible()) << c.name;
    CRect rc;
    list->GetWindowRect(&rc);
    EXPECT_EQ(rc.Height(), c.height) << c.name;
    EXPECT_EQ(rc.Width(), 180) << c.name;
    EXPECT_EQ(rc.TopLeft(), CPoint(combo.left, combo.bottom)) << c.name;
    EXPECT_NE(list->GetExStyle() & WS_EX_TOPMOST, 0u) << c.name;
    EXPECT_EQ(CWnd::GetFocus(), Combo().GetEdit()) << c.name << ": shown without taking the focus";
    if (c.recent > 0) {
      CMenuSelectListGrid& grid = list->GetGrid();
      const int number = grid.GetColWidth(0), name = grid.GetColWidth(1);
      // The number column gets three tenths of the total, rounded down: of 162 pixels it takes 48
      // and the name 114.
      EXPECT_EQ(number, static_cast<int>(0.3 * (number + name))) << c.name;
      EXPECT_GE(number + name, 180 - 16 - 2) << c.name << ": the grid's width less its scroll bar and border";
    }
    // Closes the list so that the next case starts with none open, and checks that closing also
    // clears the active list.
    Combo().CheckHideListCtrl();
    EXPECT_FALSE(list->IsWindowVisible()) << c.name;
    EXPECT_EQ(CScreenComboList::GetActiveList(), nullptr) << c.name;
  }
}

TEST_F(ScreenComboTest, UpAndDownWrapAtBothEnds) {
  LoadMenu(NumberedScreens(5));
  SetRecent({1001, 1002, 1003, 1004, 1005});
  Combo().OnDropBtn();
  CMenuSelectListGrid& grid = RecentList().GetGrid();
  struct Case {
    LONG from;
    UINT key;
    LONG to;
    const char* edit;
  } const cases[] = {
      {0, VK_UP, 4, "1005"}, {4, VK_DOWN, 0, "1001"}, {2, VK_DOWN, 3, "1004"}, {2, VK_UP, 1, "1002"},
  };
  for (const Case& c : cases) {
    // Sets the starting row directly, so a case does not depend on where the one before it ended.
    // Up from row 0 must reach row 4, and Down from row 4 row 0.
    grid.SetCurrentRow(c.from);
    Combo().SetFocus();
    Press(c.key);
    EXPECT_EQ(grid.GetCurrentRow(), c.to) << c.from << " " << c.key;
    // The edit follows the row at once, before anything is chosen.
    EXPECT_EQ(EditText(), c.edit);
    EXPECT_TRUE(Frame().opened.empty()) << "moving opens nothing";
  }
}

TEST_F(ScreenComboTest, AClickOutsideOrCtrlOrShiftClosesTheList) {
  LoadMenu(NumberedScreens(3));
  SetRecent({1001, 1002, 1003});
  Combo();
  CRect host;
  // The host covers (100, 60) to (520, 360), so the clicks land at (500, 340). The list with three
  // rows covers x 200 to 380 and y 120 to 188, well away from them.
  host_->GetWindowRect(&host);
  struct Case {
    const char* name;
    bool refocused;  // false: the click activates another window, which keeps the focus
    std::function<void()> act;
  } const cases[] = {
      {"left click on the host", true,
       [&] { platform::test::InjectClick(Button::Left, host.right - 20, host.bottom - 20); }},
      {"right click on the host", true,
       [&] { platform::test::InjectClick(Button::Right, host.right - 20, host.bottom - 20); }},
      {"a click on another window's caption", false, [&] {
         CRect frame;
         // Moves the frame clear of the host and shows it without activating it, so that the click
         // itself changes the active window.
         Frame().SetWindowPos(&CWnd::wndTop, 600, 500, 0, 0, SWP_NOSIZE | SWP_SHOWWINDOW | SWP_NOACTIVATE);
         Frame().GetWindowRect(&frame);
         platform::test::InjectClick(Button::Left, frame.left + 60, frame.top + 8);
       }},
      {"Ctrl", true, [] { platform::test::InjectKeyPress(VK_CONTROL); }},
      {"Shift", true, [] { platform::test::InjectKeyPress(VK_SHIFT); }},
  };
  for (const Case& c : cases) {
    // The caption case leaves another window active, so the host is made active again before each
    // case.
    host_->SetActiveWindow();
    // Gives the edit some text, because in an empty edit the check for a full selection would
    // prove little.
    Combo().GetEdit()->SetWindowText("1002");
    Combo().OnDropBtn();
    Pump();
    ASSERT_TRUE(RecentList().IsWindowVisible()) << c.name;
    ASSERT_EQ(CScreenComboList::GetActiveList(), &RecentList());
    c.act();
    Pump();
    EXPECT_FALSE(RecentList().IsWindowVisible()) << c.name;
    EXPECT_EQ(CScreenComboList::GetActiveList(), nullptr) << c.name;
    if (c.refocused) {
      EXPECT_TRUE(EditHasFocusWithAllSelected()) << c.name;
    }
    // Closing the list is not choosing: the current row must not be opened.
    EXPECT_TRUE(Frame().opened.empty()) << c.name;
  }
}

TEST_F(ScreenComboTest, AClickOnARowChoosesIt) {
  LoadMenu(NumberedScreens(3));
  SetRecent({1001, 1002, 1003});
  Combo().OnDropBtn();
  Pump();
  CRect rc;
  RecentList().GetWindowRect(&rc);
  // Rows are 22 high, so 22 skips row 0 and 11 more reaches the middle of row 1.
  platform::test::InjectClick(Button::Left, rc.left + 60, rc.top + 22 + 11);  // row 1
  Pump();
  EXPECT_EQ(Frame().opened, std::vector<WPARAM>{1002});
  EXPECT_FALSE(RecentList().IsWindowVisible());
  // The chosen screen moves from row 1 to the top and pushes 1001 down; 1003 keeps its place.
  EXPECT_EQ(RecentNumbers(), (std::vector<std::string>{"1002", "1001", "1003"}));
}

// ---- The mended faults ----

// Typed letters match only at character starts: the trail byte of 稟 is 'A'.
TEST_F(ScreenComboTest, ATypedLetterFindsNoChineseNameByItsTrailByte) {
  const std::string han = "稟";
  // Fails at once if the source is not compiled with a two-byte Chinese encoding; in UTF-8 the
  // character takes three bytes and the test would mean nothing.
  ASSERT_EQ(han.size(), 2u);
  ASSERT_EQ(han[1], 'A') << "the fixture needs a character whose trail byte is A";
  // 稟告 holds the byte 'A' only as a trail byte and must not be found. "Another A" has a real one,
  // but it is a title, not a screen.
  LoadMenu({Rec('N', "1001", "稟告"), Rec('N', "1002", "A股行情"), Rec('N', "1003", "期权Abc"),
            Rec('P', "", "Another A"), Rec('N', "1004", "abc")});
  Combo().GetEdit()->SetWindowText("a");
  Combo().StartSearch();
  CMenuSelectListGrid& grid = SearchList().GetGrid();
  std::vector<std::string> found;
  for (LONG r = 0; r < grid.GetNumberRows(); ++r) found.emplace_back(grid.QuickGetText(0, r));
  // Lower-case letters are searched as capitals; stored names are not folded.
  EXPECT_EQ(found, (std::vector<std::string>{"1002", "1003"}));

  struct Case {
    const char* name;
    const char* text;
    int found;
  } const cases[] = {
      {"a trail byte", "A", 0}, {"lead and trail", "稟", 1}, {"from the second character", "告", 1},
  };
  // The field is blank-padded without a closing zero, like a record's title, so the search must
  // stop by length.
  char field[40];
  std::memset(field, ' ', sizeof field);
  std::memcpy(field, "稟告", std::strlen("稟告"));
  for (const Case& c : cases) EXPECT_EQ(CScreenComboList::SearchString(field, c.text), c.found) << c.name;
}

// Every start where the text would reach past the 40-byte field is skipped; the field here
// is a heap block of exactly 40 bytes, so the address sanitiser sees any read past it.
TEST_F(ScreenComboTest, ALongSearchReadsNothingPastTheNameField) {
  std::unique_ptr<char[]> field(new char[40]);
  std::memset(field.get(), ' ', 40);
  // QUOTE fills bytes 35 to 39, the very end of the field. "OTE" starts at 37 and just fits.
  // "QUOTES" from 35 would need byte 40, and so would "E " from 39; both must count as not found.
  std::memcpy(field.get() + 35, "QUOTE", 5);
  struct Case {
    const char* text;
    int found;
  } const cases[] = {
      {"QUOTE", 1}, {"OTE", 1}, {"QUOTES", 0}, {"E ", 0},
      {"QUOTE                                          X", 0},  // longer than the field
  };
  for (const Case& c : cases) EXPECT_EQ(CScreenComboList::SearchString(field.get(), c.text), c.found) << c.text;

  // The same at the last record of the table, through the search.
  LoadMenu({Rec('N', "1001", "First"), Rec('N', "1002", "                                   QUOTE")});
  // 60 letters are longer than a whole name field, so there is no position at which the text could
  // start.
  Combo().GetEdit()->SetWindowText(std::string(60, 'Q').c_str());
  Combo().StartSearch();
  EXPECT_EQ(SearchList().GetGrid().GetNumberRows(), 0);
  Combo().GetEdit()->SetWindowText("quote");
  Combo().StartSearch();
  // The lower-case text is found as QUOTE, so a match that ends on the field's last byte still
  // counts.
  EXPECT_EQ(SearchList().GetGrid().GetNumberRows(), 1);
}

// An entry whose screen left the menu is skipped and the rows close up.
TEST_F(ScreenComboTest, AnEntryThatLeftTheMenuLeavesNoBlankRow) {
  LoadMenu(NumberedScreens(4));
  SetRecent({1001, 1002, 1003, 1004});
  // Menu 1001 to 1004 has no 9999. The entry keeps its name, "Screen 2", so a list that trusted
  // the stored name would still show it.
  std::memcpy(Frame().file.entries[1].szNumber, "9999", 4);
  // The rows were loaded earlier, so the changed entry shows its effect only after loading again.
  RecentList().LoadScreenMenuList();
  CMenuSelectListGrid& grid = RecentList().GetGrid();
  // Three rows, not four with one blank: the row number must advance only for entries that were
  // found.
  ASSERT_EQ(grid.GetNumberRows(), 3);
  std::vector<std::string> rows;
  for (LONG r = 0; r < grid.GetNumberRows(); ++r) {
    CString number, name;
    grid.QuickGetText(0, r, &number);
    grid.QuickGetText(1, r, &name);
    rows.push_back(std::string(number) + " " + std::string(name));
  }
  EXPECT_EQ(rows, (std::vector<std::string>{"1001 Screen 1", "1003 Screen 3", "1004 Screen 4"}));
}

// A picture of the combo with its recent list dropped, for people to look at.
TEST_F(ScreenComboTest, Screenshot) {
  // Runs with the other tests but checks only that the list is visible and the picture can be
  // written; how it looks is left to the reader.
  LoadMenu({Rec('N', "1101", "自选合约查看"), Rec('N', "1102", "综合自选"), Rec('N', "1103", "期权综合"),
            Rec('N', "2001", "期货下单"), Rec('N', "2002", "持仓查询"), Rec('N', "4700", "查询信息")});
  SetRecent({1102, 2001, 1101, 4700, 2002, 1103});
  Combo().GetEdit()->SetWindowText("2001");
  Combo().OnDropBtn();
  Pump();
  CRect combo, list;
  Combo().GetWindowRect(&combo);
  RecentList().GetWindowRect(&list);
  EXPECT_TRUE(RecentList().IsWindowVisible());
  // A margin of 20 pixels around the combo and its list shows some of the background.
  Shot(CRect(combo.left - 20, combo.top - 20, list.right + 20, list.bottom + 20), "screencombo_recent");
}

}  // namespace
}  // namespace navtest
