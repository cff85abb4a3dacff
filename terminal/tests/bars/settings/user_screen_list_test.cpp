// The user screen list: the slots of the user-made table, naming, renaming, clearing and
// moving them, and the table file it writes for the symbol master's loader.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "bars/settings/user_screen_list.h"
#include "basekit/datasecurity.h"
#include "basekit/screenmsg.h"
#include "core/protocol/window_messages.h"
#include "platform/testing/capture.h"
#include "platform/testing/display.h"
#include "platform/testing/file_size_limit.h"
#include "support/mainframe_fixture.h"

namespace user_screen_list_test {

namespace fs = std::filesystem;

const fs::path g_distDir = fs::current_path();

MAINMENU Record(char kind, const char* number = "", const char* name = "") {
  MAINMENU m;
  std::memset(&m, ' ', sizeof(m));
  m.kind = kind;
  m.division = 'U';
  std::memcpy(m.screenNo, number, std::strlen(number));
  std::memcpy(m.title, name, std::strlen(name));
  m.reserveArea[8] = (char)(kind + 1);  // a byte the dialog carries unchanged
  return m;
}

// The head, twenty slots 0001-0020 (some named) and the tail, as a full table file holds them.
std::vector<MAINMENU> FullTable(const std::vector<std::pair<int, const char*>>& names) {
  std::vector<MAINMENU> records{Record('P', "", "用户界面")};
  for (int i = 1; i <= 20; ++i) {
    char number[8];
    std::snprintf(number, sizeof(number), "%04d", i);
    const char* name = "";
    for (const auto& [slot, text] : names)
      if (slot == i) name = text;
    records.push_back(Record('N', number, name));
  }
  records.push_back(Record('X'));
  return records;
}

std::string Name(const MAINMENU& m) { return (LPCSTR)SlotName(m); }

// The main window: answers message boxes, keeps the work groups saved and the 1224s.
class MainStandIn : public CWnd {
 public:
  std::vector<UINT> boxes;       // string ids, 0 for a text
  std::vector<std::string> texts;
  std::vector<int> answers;      // given in order; IDYES when used up
  std::vector<std::string> saved;
  int builds = 0;
  std::function<void()> onBuild;
  MainStandIn() { CreateEx(0, AfxRegisterWndClass(0), "main", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr); }
  ~MainStandIn() override { DestroyWindow(); }

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_TIV_SHOW_MESSAGE && wParam != 0) {
      const auto* pInfo = reinterpret_cast<const SCREEN_MSGBOX_INFO*>(wParam);
      boxes.push_back(pInfo->lpszText != nullptr ? 0 : pInfo->nStringID);
      texts.emplace_back(pInfo->lpszText != nullptr ? pInfo->lpszText : "");
      if (answers.empty()) return IDYES;
      const int answer = answers.front();
      answers.erase(answers.begin());
      return answer;
    }
    if (message == WM_TIV_SAVE_WORKGROUP) {
      saved.emplace_back(reinterpret_cast<LPCSTR>(wParam));
      return 1;
    }
    if (message == WM_TIV_BUILD_MENU_BUTTONS) {
      ++builds;
      if (onBuild) onBuild();
      return 0;
    }
    return CWnd::WindowProc(message, wParam, lParam);
  }
};

// The dialog run modally with a script once it is up; closed by Cancel if still open.
class ScriptedList : public CUserScreenListDlg {
 public:
  std::function<void(ScriptedList&)> script;
  bool openAfterScript = false;
  using CUserScreenListDlg::PreTranslateMessage;

 protected:
  BOOL OnInitDialog() override {
    const BOOL result = CUserScreenListDlg::OnInitDialog();
    SetTimer(77, 10, nullptr);
    return result;
  }
  LRESULT WindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam) override {
    if (nMsg == WM_TIMER && wParam == 77) {
      KillTimer(77);
      if (script) script(*this);
      openAfterScript = ContinueModal() != FALSE;
      if (ContinueModal()) SendMessage(WM_COMMAND, IDCANCEL);
      return 0;
    }
    return CUserScreenListDlg::WindowProc(nMsg, wParam, lParam);
  }
};

class UserScreenListTest : public termtest::MainFrameTest {
 protected:
  void SetUp() override {
    MainFrameTest::SetUp();
    if (HasFatalFailure()) return;
    fs::create_directories(folder_->File("Table"));
    main_ = std::make_unique<MainStandIn>();
    AfxGetApp()->m_pMainWnd = main_.get();
  }
  void TearDown() override {
    if (injected_) *CMainMenuMan::GetMainMenuInfo() = savedInfo_;
    CMainMenuMan::ResetMakeUserMenu();
    AfxGetApp()->m_pMainWnd = nullptr;
    main_.reset();
    MainFrameTest::TearDown();
  }

  static std::string Scrambled(const std::vector<MAINMENU>& records) {
    LONG key = 0;
    EXPECT_TRUE(GetDataSecurityKey(DATASECURITY_MENU_FILE_KEY, key));
    const int32_t header = 1;
    std::string bytes(reinterpret_cast<const char*>(&header), sizeof(header));
    bytes.append(reinterpret_cast<const char*>(records.data()), records.size() * sizeof(MAINMENU));
    DataSecurity(bytes.data() + sizeof(header), (int)(bytes.size() - sizeof(header)), key, 1);
    return bytes;
  }
  // The table file through the symbol master's loader.
  void LoadTable(const std::vector<MAINMENU>& records) {
    folder_->Write("Table/makeusermenu.tbl", Scrambled(records));
    ASSERT_EQ(CMainMenuMan::LoadMakeUserMenu(), 1);
  }
  // A table in memory as it stands (one the loader would not make), kept by the test.
  void InjectTable(std::vector<MAINMENU> records) {
    injected_ = true;
    table_ = std::move(records);
    MAINMENU_INFO* pInfo = CMainMenuMan::GetMainMenuInfo();
    savedInfo_ = *pInfo;
    pInfo->nMakeUserCount = (int32_t)table_.size();
    pInfo->pMakeUserMenu = table_.empty() ? nullptr : table_.data();
  }
  std::vector<MAINMENU> Table() const {
    const MAINMENU_INFO* pInfo = CMainMenuMan::GetMainMenuInfo();
    if (pInfo->pMakeUserMenu == nullptr) return {};
    return {pInfo->pMakeUserMenu, pInfo->pMakeUserMenu + pInfo->nMakeUserCount};
  }
  std::string FileBytes() const { return folder_->Read("Table/makeusermenu.tbl"); }
  std::set<std::string> TableFolder() const {
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(folder_->File("Table"))) names.insert(e.path().filename());
    return names;
  }
  static std::vector<std::string> Column(CListCtrl& list, int col) {
    std::vector<std::string> texts;
    for (int i = 0; i < list.GetItemCount(); ++i) texts.emplace_back((LPCSTR)list.GetItemText(i, col));
    return texts;
  }
  static int Selected(CListCtrl& list) { return list.GetNextItem(-1, LVNI_SELECTED); }
  static void Select(CListCtrl& list, int row) {
    for (int i = 0; i < list.GetItemCount(); ++i) list.SetItemState(i, 0, LVIS_SELECTED | LVIS_FOCUSED);
    list.SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  }
  static std::string NameBox(CDialog& d) {
    CString text;
    d.GetDlgItemText(kUserScreenName, text);
    return (LPCSTR)text;
  }
  static bool Enabled(CDialog& d, UINT nID) { return d.GetDlgItem(nID)->IsWindowEnabled() != FALSE; }
  static void Shot(HWND hWnd, const std::string& name) {
    platform::test::PumpMessages();
    const fs::path dir = g_distDir / "screenshots/terminal/settings";
    fs::create_directories(dir);
    EXPECT_TRUE(platform::test::CaptureWindowToPng(hWnd, (dir / (name + ".png")).string())) << name;
  }

  std::unique_ptr<MainStandIn> main_;
  bool injected_ = false;
  MAINMENU_INFO savedInfo_{};
  std::vector<MAINMENU> table_;
};

TEST(SlotNames, NamesAreCutOnACharacterBoundaryAndBlankFilled) {
  const std::string forty(40, 'a');
  struct Case {
    std::string text;
    std::string stored;  // the 40 bytes of the field
  } const cases[] = {
      {"早盘", "早盘" + std::string(36, ' ')},
      {forty, forty},
      {forty + "b", forty},
      // 39 bytes and a double-byte character across byte 40: the character goes whole.
      {std::string(39, 'a') + "中", std::string(39, 'a') + " "},
      {"", std::string(40, ' ')},
  };
  for (const Case& c : cases) {
    MAINMENU m = Record('N', "0001", "old name");
    SetSlotName(m, c.text.c_str());
    EXPECT_EQ(std::string(m.title, 40), c.stored) << c.text;
    EXPECT_EQ(m.viewMode, ' ') << "the next field stays";
  }
}

TEST_F(UserScreenListTest, TheFirstFreeSlotIsOfferedAndEnterNamesItWithItsNumber) {
  LoadTable(FullTable({{1, "早盘"}, {3, "夜盘"}}));
  const std::vector<MAINMENU> before = Table();
  std::string fileAtBuild;
  main_->onBuild = [&] { fileAtBuild = FileBytes(); };
  ScriptedList dlg;
  dlg.script = [&](ScriptedList& d) {
    CListCtrl& list = d.List();
    ASSERT_EQ(list.GetItemCount(), 20);
    EXPECT_EQ(Column(list, 0)[0], "0001");
    EXPECT_EQ(Column(list, 1)[0], "早盘");
    EXPECT_EQ(Column(list, 1)[1], "");
    EXPECT_EQ(Selected(list), 1) << "the first free slot";
    EXPECT_EQ(NameBox(d), "0002");
    EXPECT_EQ(::GetFocus(), d.GetDlgItem(kUserScreenName)->GetSafeHwnd());
    Shot(d.GetSafeHwnd(), "user_screen_list");

    MSG msg{};
    msg.hwnd = ::GetFocus();
    msg.message = WM_KEYDOWN;
    msg.wParam = VK_RETURN;
    EXPECT_TRUE(d.PreTranslateMessage(&msg));
  };
  EXPECT_EQ(dlg.DoModal(), IDOK);
  EXPECT_FALSE(dlg.openAfterScript);
  EXPECT_EQ(main_->saved, std::vector<std::string>{"0002"});
  EXPECT_TRUE(main_->boxes.empty()) << "a free slot is named without a question";
  ASSERT_EQ(main_->builds, 1);
  EXPECT_EQ(fileAtBuild, FileBytes()) << "1224 follows the write";

  // The table in memory has the name at once; the file gives the same through the loader.
  std::vector<MAINMENU> expected = before;
  SetSlotName(expected[2], "0002");
  const std::vector<MAINMENU> now = Table();
  ASSERT_EQ(now.size(), expected.size());
  EXPECT_EQ(std::memcmp(now.data(), expected.data(), now.size() * sizeof(MAINMENU)), 0);
  EXPECT_EQ(FileBytes(), Scrambled(expected));
  ASSERT_EQ(CMainMenuMan::LoadMakeUserMenu(), 1);
  const std::vector<MAINMENU> reloaded = Table();
  ASSERT_EQ(reloaded.size(), 22u);
  EXPECT_EQ(Name(reloaded[2]), "0002");
  EXPECT_EQ(Name(reloaded[1]), "早盘");
  EXPECT_EQ(reloaded[0].kind, 'P');
  EXPECT_EQ(reloaded[21].kind, 'X');
}

TEST_F(UserScreenListTest, RegisteringOverANamedSlotAsksFirst) {
  LoadTable(FullTable({{1, "早盘"}}));
  const std::string fileBefore = FileBytes();
  ScriptedList dlg;
  dlg.script = [&](ScriptedList& d) {
    Select(d.List(), 0);
    EXPECT_EQ(NameBox(d), "早盘") << "a selected row shows its name";
    d.SetDlgItemText(kUserScreenName, "盘后");
    main_->answers = {IDNO};
    d.RegisterUserScreen();
    EXPECT_EQ(main_->boxes, std::vector<UINT>{kUserScreenOverwriteString});
    EXPECT_EQ(Column(d.List(), 1)[0], "早盘");
    EXPECT_TRUE(main_->saved.empty());
    ASSERT_TRUE(d.ContinueModal()) << "declining keeps the dialog open";

    main_->answers = {IDYES};
    d.RegisterUserScreen();
  };
  EXPECT_EQ(dlg.DoModal(), IDOK);
  EXPECT_EQ(main_->boxes, (std::vector<UINT>{kUserScreenOverwriteString, kUserScreenOverwriteString}));
  EXPECT_EQ(main_->saved, std::vector<std::string>{"0001"});
  EXPECT_NE(FileBytes(), fileBefore);
  EXPECT_EQ(Name(Table()[1]), "盘后");
}

TEST_F(UserScreenListTest, RenamingDeletingAndTheButtonsThatAllowThem) {
  LoadTable(FullTable({{2, "早盘"}}));
  ScriptedList dlg;
  dlg.script = [&](ScriptedList& d) {
    CListCtrl& list = d.List();
    // The first free slot is selected with its number in the name box.
    d.UpdateButtons();
    EXPECT_TRUE(Enabled(d, kUserScreenRegister));
    EXPECT_FALSE(Enabled(d, kUserScreenRename)) << "the selected slot has no name";
    EXPECT_FALSE(Enabled(d, kUserScreenDelete));
    EXPECT_TRUE(Enabled(d, kUserScreenUp));
    d.SetDlgItemText(kUserScreenName, "   ");
    d.UpdateButtons();
    EXPECT_FALSE(Enabled(d, kUserScreenRegister)) << "blanks are no name";
    EXPECT_TRUE(Enabled(d, kUserScreenClose));

    // An empty name is refused with 62678 and changes nothing.
    d.RenameUserScreen();
    d.RegisterUserScreen();
    EXPECT_EQ(main_->boxes, (std::vector<UINT>{kUserScreenNoNameString, kUserScreenNoNameString}));
    EXPECT_TRUE(main_->saved.empty());

    // Renaming a free slot saves the work space under its number; a named one does not.
    d.SetDlgItemText(kUserScreenName, "新界面");
    d.RenameUserScreen();
    EXPECT_EQ(Column(list, 1)[0], "新界面");
    EXPECT_EQ(main_->saved, std::vector<std::string>{"0001"});
    Select(list, 1);
    d.SetDlgItemText(kUserScreenName, "改名");
    d.RenameUserScreen();
    EXPECT_EQ(Column(list, 1)[1], "改名");
    EXPECT_EQ(main_->saved.size(), 1u);
    d.UpdateButtons();
    EXPECT_TRUE(Enabled(d, kUserScreenRename));
    EXPECT_TRUE(Enabled(d, kUserScreenDelete));

    // Deleting asks 63003; declining keeps the name.
    main_->boxes.clear();
    main_->answers = {IDNO, IDYES};
    d.DeleteUserScreen();
    EXPECT_EQ(Column(list, 1)[1], "改名");
    d.DeleteUserScreen();
    EXPECT_EQ(main_->boxes, (std::vector<UINT>{kUserScreenDeleteString, kUserScreenDeleteString}));
    EXPECT_EQ(Column(list, 1)[1], "");
    EXPECT_TRUE(d.IsModified());
    EXPECT_EQ(main_->builds, 0) << "nothing is written before the close";
    d.SendMessage(WM_COMMAND, kUserScreenClose);
  };
  EXPECT_EQ(dlg.DoModal(), IDOK);
  EXPECT_EQ(main_->builds, 1);
  const std::vector<MAINMENU> table = Table();
  EXPECT_EQ(Name(table[1]), "新界面");
  EXPECT_EQ(Name(table[2]), "");
}

TEST_F(UserScreenListTest, MovedRowsWrapAroundAndTheirOrderIsSaved) {
  LoadTable(FullTable({{1, "一"}, {2, "二"}, {20, "末"}}));
  ScriptedList dlg;
  dlg.script = [&](ScriptedList& d) {
    CListCtrl& list = d.List();
    Select(list, 0);
    d.MoveUserScreenRows(TRUE);  // the top row up: to the bottom
    EXPECT_EQ(Column(list, 0).back(), "0001");
    EXPECT_EQ(Column(list, 1).back(), "一");
    EXPECT_EQ(Column(list, 0)[0], "0002");
    EXPECT_EQ(Selected(list), 19);
    d.MoveUserScreenRows(FALSE);  // the bottom row down: to the top
    EXPECT_EQ(Column(list, 0)[0], "0001");
    EXPECT_EQ(Selected(list), 0);
    d.MoveUserScreenRows(FALSE);  // a middle move swaps with the neighbour
    EXPECT_EQ(Column(list, 0)[0], "0002");
    EXPECT_EQ(Column(list, 0)[1], "0001");
    EXPECT_EQ(Column(list, 1)[1], "一");
    EXPECT_EQ(Selected(list), 1);
    d.SendMessage(WM_COMMAND, kUserScreenClose);
  };
  EXPECT_EQ(dlg.DoModal(), IDOK);
  const std::vector<MAINMENU> table = Table();
  EXPECT_EQ(std::string(table[1].screenNo, 4), "0002");
  EXPECT_EQ(Name(table[1]), "二");
  EXPECT_EQ(std::string(table[2].screenNo, 4), "0001");
  EXPECT_EQ(table[0].kind, 'P');
  EXPECT_EQ(table[21].kind, 'X');
}

// Records that are not slots keep their places; a table without slots lists nothing and
// writes its records again.
TEST_F(UserScreenListTest, RecordsThatAreNotSlotsAreKept) {
  struct Case {
    const char* what;
    std::vector<MAINMENU> table;
  } const cases[] = {
      {"no slots", {Record('P', "", "用户界面"), Record('X')}},
      {"a heading among the slots",
       {Record('P', "", "用户界面"), Record('N', "0001", "一"), Record('E', "", "分组"), Record('N', "0002", ""),
        Record('X')}},
      {"a heading only", {Record('P', "", "用户界面"), Record('E', "", "分组"), Record('X')}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    InjectTable(c.table);
    main_->builds = 0;
    ScriptedList dlg;
    dlg.script = [&](ScriptedList& d) {
      int slots = 0;
      for (const MAINMENU& m : c.table) slots += m.kind == 'N';
      EXPECT_EQ(d.List().GetItemCount(), slots);
      if (slots > 0) {
        Select(d.List(), 1);
        d.MoveUserScreenRows(TRUE);
      }
      d.SendMessage(WM_COMMAND, kUserScreenClose);
    };
    EXPECT_EQ(dlg.DoModal(), IDOK);
    std::vector<MAINMENU> expected = c.table;
    if (expected.size() == 5) std::swap(expected[1], expected[3]);  // the two slots, the heading between
    EXPECT_EQ(FileBytes(), Scrambled(expected));
    EXPECT_EQ(main_->builds, 1);
    *CMainMenuMan::GetMainMenuInfo() = savedInfo_;
    injected_ = false;
  }
}

// A save that cannot be made keeps the previous file and the dialog, says so, and sends
// no 1224.
TEST_F(UserScreenListTest, AFailedSaveKeepsTheFileAndTheDialog) {
  struct Case {
    const char* what;
    std::function<void()> prepare;
    UINT box;                     // the message's string, 0 for an error text
    bool needsUnprivileged;
  } const cases[] = {
      {"a full disk", [this] { LoadTable(FullTable({{1, "一"}})); },
       0, false},
      {"a read-only Table folder", [this] { LoadTable(FullTable({{1, "一"}})); },
       0, true},
      {"the master's load failed", [this] {
         folder_->Write("Table/makeusermenu.tbl", "old bytes");
         CMainMenuMan::ResetMakeUserMenu();
       },
       kUserScreenNoTableString, false},
      {"a table without its head", [this] {
         folder_->Write("Table/makeusermenu.tbl", "old bytes");
         InjectTable({Record('N', "0001", "一"), Record('X')});
       },
       kUserScreenNoTableString, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.needsUnprivileged && geteuid() == 0) continue;  // root writes into any folder
    c.prepare();
    const std::string before = FileBytes();
    const std::set<std::string> names = TableFolder();
    main_->boxes.clear();
    main_->builds = 0;
    ScriptedList dlg;
    dlg.script = [&](ScriptedList& d) {
      if (std::string(c.what) == "a full disk") {
        platform::test::FileSizeLimit limit(100);
        d.SendMessage(WM_COMMAND, kUserScreenClose);
      } else if (std::string(c.what) == "a read-only Table folder") {
        fs::permissions(folder_->File("Table"), fs::perms::owner_write, fs::perm_options::remove);
        d.SendMessage(WM_COMMAND, kUserScreenClose);
        fs::permissions(folder_->File("Table"), fs::perms::owner_write, fs::perm_options::add);
      } else {
        EXPECT_EQ(d.List().GetItemCount(), c.box == kUserScreenNoTableString && !injected_ ? 0 : 1);
        d.SendMessage(WM_COMMAND, kUserScreenClose);
      }
    };
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_TRUE(dlg.openAfterScript) << "the dialog stays open";
    EXPECT_EQ(FileBytes(), before);
    EXPECT_EQ(TableFolder(), names) << "nothing is left behind";
    ASSERT_EQ(main_->boxes.size(), 1u);
    EXPECT_EQ(main_->boxes[0], c.box);
    if (c.box == 0) {
      EXPECT_FALSE(main_->texts[0].empty());
    }
    EXPECT_EQ(main_->builds, 0);
    if (injected_) {
      *CMainMenuMan::GetMainMenuInfo() = savedInfo_;
      injected_ = false;
    }
  }
}

// Command 33098 of the main frame runs the dialog; 关闭 saves and the frame rebuilds its
// menu buttons.
void CALLBACK CloseList(HWND, UINT, UINT_PTR nTimer, DWORD) {
  auto* pDlg = dynamic_cast<CUserScreenListDlg*>(CWnd::FromHandlePermanent(::GetActiveWindow()));
  if (pDlg == nullptr || !pDlg->IsWindowVisible()) return;
  ::KillTimer(nullptr, nTimer);
  EXPECT_EQ(pDlg->List().GetItemCount(), 20);
  pDlg->SendMessage(WM_COMMAND, kUserScreenClose);
  if (pDlg->ContinueModal()) pDlg->SendMessage(WM_COMMAND, IDCANCEL);
}

class BoxFrame : public termtest::NoGreeksFrame {
 public:
  std::vector<std::string> boxes;
  int builds = 0;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_TIV_SHOW_MESSAGE && wParam != 0) {
      const auto* pInfo = reinterpret_cast<const SCREEN_MSGBOX_INFO*>(wParam);
      boxes.emplace_back(pInfo->lpszText != nullptr ? pInfo->lpszText : std::to_string(pInfo->nStringID));
      return IDOK;
    }
    if (message == WM_TIV_BUILD_MENU_BUTTONS) ++builds;
    return NoGreeksFrame::WindowProc(message, wParam, lParam);
  }
};

TEST_F(UserScreenListTest, TheFrameRunsItForItsCommand) {
  auto* pFrame = new BoxFrame;
  Load(pFrame);
  AfxGetApp()->m_pMainWnd = pFrame;
  platform::test::PumpMessages();  // the frame's own start (its menu load) is done
  LoadTable(FullTable({{4, "四"}}));
  fs::remove(folder_->File("Table/makeusermenu.tbl"));
  const UINT_PTR timer = ::SetTimer(nullptr, 0, 20, &CloseList);
  pFrame->SendMessage(WM_COMMAND, 33098, 0);
  ::KillTimer(nullptr, timer);
  EXPECT_EQ(pFrame->boxes, std::vector<std::string>{});
  EXPECT_EQ(pFrame->builds, 1);
  ASSERT_TRUE(folder_->Exists("Table/makeusermenu.tbl"));
  ASSERT_EQ(CMainMenuMan::LoadMakeUserMenu(), 1);
  EXPECT_EQ(Name(Table()[4]), "四");
}

}  // namespace user_screen_list_test
