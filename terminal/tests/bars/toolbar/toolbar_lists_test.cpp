// The toolbar button lists: Toolbar.ini read and written back, the repair of old lists,
// the line rewrites and the list operations that keep folders whole.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bars/toolbar/toolbar_lists.h"
#include "basekit/profile.h"
#include "core/protocol/window_messages.h"
#include "support/app_fixture.h"
#include "symboltable/symboltable.h"

namespace {

namespace fs = std::filesystem;

MAINMENU Menu(const char* number, const char* title) {
  MAINMENU m;
  std::memset(&m, ' ', sizeof(m));
  m.kind = 'N';
  std::memcpy(m.screenNo, number, std::strlen(number));
  std::memcpy(m.title, title, std::strlen(title));
  return m;
}

void Fill(TOOLBAR_LIST& list, const std::vector<std::string>& lines) {
  for (const std::string& l : lines) list.arLines.Add(l.c_str());
  list.nButtonCount = (int)list.arLines.GetSize();
}

std::vector<std::string> Lines(const TOOLBAR_LIST& list) {
  std::vector<std::string> out;
  for (int i = 0; i < list.arLines.GetSize(); ++i) out.emplace_back(list.arLines[i]);
  return out;
}

class ToolbarListsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    termtest::EnsureApp();
    folder_ = std::make_unique<termtest::TempProgramFolder>();
  }
  void TearDown() override {
    DeleteToolbarLists(&info_);
    FreeToolbarListInfo(&info_);
    folder_.reset();
  }
  void Reload() {
    DeleteToolbarLists(&info_);
    FreeToolbarListInfo(&info_);
    info_.nListCount = 0;
    info_.nToolbarMode = 0;
    LoadToolbarInfo(&info_);
  }
  CProfile Section(const char* name) const { return CProfile(folder_->File("SysFiles/User/Toolbar.ini").c_str(), name); }

  std::unique_ptr<termtest::TempProgramFolder> folder_;
  TOOLBAR_INFO info_;
};

// CP949 bytes of the old list names and of the line the repair puts in front.
const char kStock1[] = "\xC1\xD6\xBD\xC4" "1";
const char kRepair[] = "B|1511|\xC1\xD6\xBD\xC4 \xC1\xBE\xC7\xD5|\xC1\xD6\xBD\xC4\xC1\xBE\xC7\xD5|00";

TEST_F(ToolbarListsTest, ReadingAndWritingTheFile) {
  // No file: no lists, and a save writes the empty list_000.
  fs::remove_all(folder_->File("SysFiles/User"));
  Reload();
  EXPECT_TRUE(fs::is_directory(folder_->File("SysFiles/User"))) << "the folder is made";
  EXPECT_EQ(info_.nListCount, 0);
  EXPECT_TRUE(info_.strCurrentList.IsEmpty());
  folder_->Write("SysFiles/User/Toolbar.ini", "[TOOLBAR INFO]\r\nlist_count=0\r\n");
  Reload();
  ASSERT_TRUE(SaveToolbarInfo(&info_));
  EXPECT_EQ(Section("TOOLBAR INFO").GetProfileIntA("list_count", -1), 0);
  EXPECT_EQ(Section("list_000").GetProfileIntA("button_count", -1), 0);
  EXPECT_EQ(Section("list_000").GetProfileStringA("list_name", "missing"), "");
  EXPECT_EQ(Section("list_000").GetProfileIntA("list_version", -1), 1);

  // A list without a name, a count past a gap, the mode kept.
  folder_->Write("SysFiles/User/Toolbar.ini",
                 "[TOOLBAR INFO]\r\nlist_count=3\r\nToolbarMode=7\r\n"
                 "[list_000]\r\nlist_name=Main\r\nlist_version=1\r\nbutton_count=1\r\n000=B|1101|a|A|00\r\n"
                 "[list_001]\r\nlist_name=Gap\r\nlist_version=1\r\nbutton_count=5\r\n"
                 "000=B|1101|a|A|00\r\n001=B|1102|b|B|00\r\n003=B|1103|c|C|00\r\n"
                 "[list_002]\r\nbutton_count=0\r\n");
  Reload();
  ASSERT_EQ(info_.arLists.GetSize(), 3);
  EXPECT_EQ(info_.strCurrentList, "Main") << "empty list_current: the first list";
  EXPECT_EQ(info_.nToolbarMode, 7);
  EXPECT_EQ(info_.arLists[1]->arLines.GetSize(), 2) << "reading stops at the gap";
  EXPECT_EQ(info_.arLists[2]->strListName, "list_002") << "named after its section";
  EXPECT_EQ(info_.arLists[2]->nListVersion, 1) << "version 0 becomes 1 in memory";
  const std::string before = folder_->Read("SysFiles/User/Toolbar.ini");
  info_.strCurrentList.Empty();
  ASSERT_TRUE(SaveToolbarInfo(&info_));
  EXPECT_EQ(Section("list_001").GetProfileIntA("button_count", -1), 2);
  EXPECT_EQ(Section("list_002").GetProfileIntA("list_version", -1), 1);
  EXPECT_EQ(Section("TOOLBAR INFO").GetProfileIntA("ToolbarMode", -1), 7);
  EXPECT_EQ(Section("TOOLBAR INFO").GetProfileStringA("list_current", ""), "Main");
  EXPECT_NE(folder_->Read("SysFiles/User/Toolbar.ini"), before);
}

TEST_F(ToolbarListsTest, OldStockListsAreRepairedOnceAndWrittenBack) {
  struct Case {
    const char* what;
    std::string file;
    std::vector<std::string> lines;  // after loading
    bool written;                    // the file was written back
  } const cases[] = {
      {"version 0 without 1511",
       std::string("[TOOLBAR INFO]\r\nlist_count=1\r\n[list_000]\r\nlist_name=") + kStock1 +
           "\r\nbutton_count=1\r\n000=B|2001|x|X|00\r\n",
       {kRepair, "B|2001|x|X|00"}, true},
      {"version 0 with 1511 somewhere",
       std::string("[TOOLBAR INFO]\r\nlist_count=1\r\n[list_000]\r\nlist_name=") + kStock1 +
           "\r\nbutton_count=1\r\n000=B|2001|x|1511|00\r\n",
       {"B|2001|x|1511|00"}, true},
      {"version 1", std::string("[TOOLBAR INFO]\r\nlist_count=1\r\n[list_000]\r\nlist_name=") + kStock1 +
                        "\r\nlist_version=1\r\nbutton_count=1\r\n000=B|2001|x|X|00\r\n",
       {"B|2001|x|X|00"}, false},
      {"another name", "[TOOLBAR INFO]\r\nlist_count=1\r\n[list_000]\r\nlist_name=Main\r\nbutton_count=1\r\n000=B|2001|x|X|00\r\n",
       {"B|2001|x|X|00"}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    folder_->Write("SysFiles/User/Toolbar.ini", c.file);
    Reload();
    ASSERT_EQ(info_.arLists.GetSize(), 1);
    EXPECT_EQ(Lines(*info_.arLists[0]), c.lines);
    EXPECT_EQ(info_.arLists[0]->nListVersion, 1);
    EXPECT_EQ(folder_->Read("SysFiles/User/Toolbar.ini") != c.file, c.written);
    if (c.written) {
      EXPECT_EQ(Section("list_000").GetProfileIntA("list_version", -1), 1);
      EXPECT_EQ(Section("list_000").GetProfileIntA("button_count", -1), (int)c.lines.size());
      EXPECT_EQ(std::string(Section("list_000").GetProfileStringA("000", "")), c.lines[0]);
    }
  }
}

TEST_F(ToolbarListsTest, TheFactoryCopyIsReadWithVersionOneAndNeverWritten) {
  folder_->Write("SysFiles/Default/Toolbar.ini", std::string("[TOOLBAR INFO]\r\nlist_count=1\r\n[list_000]\r\nlist_name=") +
                                                     kStock1 + "\r\nbutton_count=1\r\n000=B|2001|x|X|00\r\n");
  LoadDefaultToolbarInfo(&info_);
  ASSERT_EQ(info_.arLists.GetSize(), 1);
  EXPECT_EQ(info_.arLists[0]->nListVersion, 1);
  EXPECT_EQ(Lines(*info_.arLists[0]), std::vector<std::string>{"B|2001|x|X|00"});
  EXPECT_FALSE(folder_->Exists("SysFiles/User/Toolbar.ini"));
}

// A window standing in for the main frame: keeps the program log's lines.
class LogStandIn : public CWnd {
 public:
  std::vector<std::string> logs;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_TIV_WRITE_LOG) {
      logs.push_back(reinterpret_cast<LPCSTR>(lParam));
      return 1;
    }
    return CWnd::WindowProc(message, wParam, lParam);
  }
};

// A user file without its info section cannot be read, and one whose counts are out of
// bounds is damaged: the factory lists are shown and one log line names the file (and the
// damaged key), which is left as it was. A readable user file is read as ever.
TEST_F(ToolbarListsTest, AnUnreadableOrDamagedUserFileFallsBackToTheFactoryCopy) {
  LogStandIn frame;
  ASSERT_TRUE(frame.CreateEx(0, AfxRegisterWndClass(0), "frame", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
  CWnd* oldMain = AfxGetApp()->m_pMainWnd;
  AfxGetApp()->m_pMainWnd = &frame;
  folder_->Write("SysFiles/Default/Toolbar.ini",
                 "[TOOLBAR INFO]\r\nlist_count=1\r\n[list_000]\r\nlist_name=Factory\r\nbutton_count=1\r\n"
                 "000=B|2001|x|X|00\r\n");
  const std::string mine = "[list_000]\r\nlist_name=Mine\r\nbutton_count=1\r\n000=B|1101|m|M|00\r\n";
  struct Case {
    const char* what;
    std::string user;
    const char* list;  // the first list read, nullptr for none
    size_t logs;
    const char* key;  // named by the log line when the file is damaged
  } const cases[] = {
      {"random bytes", std::string("\x8f\x01garbage\xff\x00[x", 15), "Factory", 1, nullptr},
      {"another section only", "[other]\r\nlist_count=3\r\n", "Factory", 1, nullptr},
      {"an absurd list count", "[TOOLBAR INFO]\r\nlist_count=100000000\r\n" + mine, "Factory", 1, "list_count"},
      {"a negative list count", "[TOOLBAR INFO]\r\nlist_count=-1\r\n" + mine, "Factory", 1, "list_count"},
      {"a list count past the int range", "[TOOLBAR INFO]\r\nlist_count=99999999999\r\n" + mine, "Factory", 1,
       "list_count"},
      {"a list count of text", "[TOOLBAR INFO]\r\nlist_count=1x\r\n" + mine, "Factory", 1, "list_count"},
      {"an absurd button count",
       "[TOOLBAR INFO]\r\nlist_count=1\r\n[list_000]\r\nlist_name=Mine\r\nbutton_count=2147483647\r\n000=B|1|m|M|00\r\n",
       "Factory", 1, "button_count"},
      {"a negative button count",
       "[TOOLBAR INFO]\r\nlist_count=1\r\n[list_000]\r\nlist_name=Mine\r\nbutton_count=-5\r\n", "Factory", 1,
       "button_count"},
      {"cut short after its first list", "[TOOLBAR INFO]\r\nlist_count=2\r\n" + mine, "Factory", 1, "list_count"},
      {"readable", "[TOOLBAR INFO]\r\nlist_count=1\r\n" + mine, "Mine", 0, nullptr},
      {"readable with fewer lines than its count",
       "[TOOLBAR INFO]\r\nlist_count=1\r\n[list_000]\r\nlist_name=Mine\r\nbutton_count=3\r\n000=B|1|m|M|00\r\n",
       "Mine", 0, nullptr},
      {"readable and empty", "[TOOLBAR INFO]\r\nlist_count=0\r\n", nullptr, 0, nullptr},
  };
  for (const Case& c : cases) {
    frame.logs.clear();
    folder_->Write("SysFiles/User/Toolbar.ini", c.user);
    Reload();
    if (c.list == nullptr) {
      EXPECT_EQ(info_.arLists.GetSize(), 0) << c.what;
    } else {
      ASSERT_EQ(info_.arLists.GetSize(), 1) << c.what;
      EXPECT_EQ(info_.arLists[0]->strListName, c.list) << c.what;
    }
    ASSERT_EQ(frame.logs.size(), c.logs) << c.what;
    if (c.logs > 0) {
      EXPECT_NE(frame.logs[0].find("Toolbar.ini"), std::string::npos) << frame.logs[0];
    }
    if (c.key != nullptr) {
      EXPECT_NE(frame.logs[0].find(c.key), std::string::npos) << c.what << ": " << frame.logs[0];
    } else {
      EXPECT_EQ(info_.arLists.GetSize() > 0 ? info_.arLists[0]->arLines.GetSize() : 0, c.list != nullptr ? 1 : 0) << c.what;
    }
    EXPECT_EQ(folder_->Read("SysFiles/User/Toolbar.ini"), c.user) << c.what;
  }
  AfxGetApp()->m_pMainWnd = oldMain;
  frame.DestroyWindow();
}

TEST(ToolbarLines, MakingAndRewritingLines) {
  const MAINMENU m = Menu("1101", "自选合约查看");
  struct Case {
    std::string got, expected;
  } const cases[] = {
      {std::string(MakeButtonLine(&m, "自选")), "B|1101|自选合约查看|自选|00"},
      {std::string(MakeLastButtonLine(&m, "自选")), "X|1101|自选合约查看|自选|00"},
      {std::string(MakeFolderLine(3)), "F|03|03|03|00"},
      {std::string(SetLineCaption("B|1|n|old|00|extra", "new")), "B|1|n|new|00"},
      {std::string(SetLineCaptionAsButton("x|1|n|c|00", "c")), "B|1|n|c|00"},
      {std::string(SetLineCaptionAsButton("F|1|n|c|02", "c")), "F|1|n|c|02"},
      {std::string(SetLineCaptionAsLast("b|1|n|c|00", "c")), "X|1|n|c|00"},
      {std::string(SetLineCaptionAddCount("F|1|1|c|09", "d")), "F|1|1|d|10"},
      {std::string(SetLineCaptionAddCount("F|1|1|c|99", "d")), "F|1|1|c|99"},  // full: unchanged
      {std::string(SetLineCaptionSubCount("F|1|1|c|00", "c")), "F|1|1|c|00"},
      {std::string(SetLineCaptionCount("F|1|1|c|00", "c", 7)), "F|1|1|c|07"},
      {std::string(GetLineScreenNo("B|1101|name|cap|00")), "1101"},
      {std::string(GetLineName("B|1101")), ""},
  };
  for (const Case& c : cases) EXPECT_EQ(c.got, c.expected);
  EXPECT_TRUE(IsFolderLine("f|01|01|x|00"));
  EXPECT_FALSE(IsFolderLine("B|01|01|x|00"));
}

TEST(ToolbarLines, ListOperationsKeepFoldersWhole) {
  const std::vector<std::string> base = {"B|1101|a|A|00", "F|00|00|Fold|02", "B|2101|b|B|00", "X|2102|c|C|00",
                                         "B|5201|d|D|00"};
  struct Case {
    const char* what;
    std::function<int(TOOLBAR_LIST&)> op;
    int answer;
    std::vector<std::string> lines;
  } const cases[] = {
      {"a folder with two members moved to position 0",
       [](TOOLBAR_LIST& l) { return MoveToolbarEntry(&l, 0, 0, "00"); }, 1,
       {"F|00|00|Fold|02", "B|2101|b|B|00", "X|2102|c|C|00", "B|1101|a|A|00", "B|5201|d|D|00"}},
      {"a folder moved past the last entry",
       [](TOOLBAR_LIST& l) { return MoveToolbarEntry(&l, 2, 0, "00"); }, 1,
       {"B|1101|a|A|00", "B|5201|d|D|00", "F|00|00|Fold|02", "B|2101|b|B|00", "X|2102|c|C|00"}},
      {"the last member moved to the top",
       [](TOOLBAR_LIST& l) { return MoveToolbarEntry(&l, 0, 1, "2102"); }, 1,
       {"B|2102|c|C|00", "B|1101|a|A|00", "F|00|00|Fold|01", "X|2101|b|B|00", "B|5201|d|D|00"}},
      {"a button moved behind the folder",
       [](TOOLBAR_LIST& l) { return MoveToolbarEntry(&l, 1, 1, "1101"); }, 1,
       {"F|00|00|Fold|02", "B|2101|b|B|00", "X|2102|c|C|00", "B|1101|a|A|00", "B|5201|d|D|00"}},
      {"a position past the list", [](TOOLBAR_LIST& l) { return MoveToolbarEntry(&l, 5, 1, "1101"); }, 0, {}},
      {"a folder without a key", [](TOOLBAR_LIST& l) { return MoveToolbarEntry(&l, 0, 0, ""); }, 0, {}},
      {"a folder removed with its members",
       [](TOOLBAR_LIST& l) { return RemoveToolbarEntry(l.arLines[1], &l, 1); }, 1,
       {"B|1101|a|A|00", "B|5201|d|D|00"}},
      {"the first member removed", [](TOOLBAR_LIST& l) { return RemoveToolbarEntry(l.arLines[2], &l, 2); }, 1,
       {"B|1101|a|A|00", "F|00|00|Fold|01", "X|2102|c|C|00", "B|5201|d|D|00"}},
      {"a listed screen placed in front as a button",
       [](TOOLBAR_LIST& l) {
         const MAINMENU m = Menu("2101", "b");
         return PlaceToolbarButton(&l, &m, 0, 1);
       },
       0, {"B|2101|b|B|00", "B|1101|a|A|00", "F|00|00|Fold|01", "X|2102|c|C|00", "B|5201|d|D|00"}},
      {"index -1 for a listed folder member",
       [](TOOLBAR_LIST& l) {
         const MAINMENU m = Menu("2102", "c");
         return PlaceToolbarButton(&l, &m, -1, 1);
       },
       0, {}},
      {"index -1 for a new screen",
       [](TOOLBAR_LIST& l) {
         const MAINMENU m = Menu("4700", "e");
         return PlaceToolbarButton(&l, &m, -1, 1);
       },
       1, {}},
      {"a member renamed by its number",
       [](TOOLBAR_LIST& l) { return RenameToolbarButton(&l, nullptr, "New", "2101 "); }, 1,
       {"B|1101|a|A|00", "F|00|00|Fold|02", "B|2101|b|New|00", "X|2102|c|C|00", "B|5201|d|D|00"}},
      {"a rename that changes nothing", [](TOOLBAR_LIST& l) { return RenameToolbarButton(&l, nullptr, "A", "1101"); },
       0, {}},
      {"a screen added into the folder",
       [](TOOLBAR_LIST& l) {
         const MAINMENU m = Menu("4700", "e");
         return AddToolbarFolderMember(&l, 1, &m, "E");
       },
       1,
       {"B|1101|a|A|00", "F|00|00|Fold|03", "B|2101|b|B|00", "B|2102|c|C|00", "X|4700|e|E|00", "B|5201|d|D|00"}},
      {"adding into a line that is no folder",
       [](TOOLBAR_LIST& l) {
         const MAINMENU m = Menu("4700", "e");
         return AddToolbarFolderMember(&l, 0, &m, "E");
       },
       0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TOOLBAR_LIST list;
    Fill(list, base);
    EXPECT_EQ(c.op(list), c.answer);
    EXPECT_EQ(Lines(list), c.lines.empty() ? base : c.lines);
    EXPECT_EQ(list.nButtonCount, (int)list.arLines.GetSize());
  }

  int nFolder = -1, nPosition = -1;
  TOOLBAR_LIST list;
  Fill(list, base);
  EXPECT_TRUE(FindButtonInFolders(&list, "B|2102|x|x|00", &nFolder, &nPosition));
  EXPECT_EQ(nFolder, 1);
  EXPECT_EQ(nPosition, 2);
  EXPECT_FALSE(FindButtonInFolders(&list, "B|5201|x|x|00", &nFolder, &nPosition)) << "after the folder closed";
}

// The member count has two digits: a full folder takes no 100th member.
TEST(ToolbarLines, AFolderOf99MembersRefusesAHundredth) {
  TOOLBAR_LIST list;
  list.arLines.Add("F|00|00|Full|00");
  for (int i = 0; i < 99; ++i) {
    char number[8];
    std::snprintf(number, sizeof number, "%04d", 3000 + i);
    const MAINMENU m = Menu(number, "s");
    ASSERT_EQ(AddToolbarFolderMember(&list, 0, &m, "s"), 1) << i;
  }
  ASSERT_EQ(GetLineCount(list.arLines[0]), 99);
  const std::vector<std::string> full = Lines(list);
  const MAINMENU m = Menu("4700", "e");
  EXPECT_EQ(AddToolbarFolderMember(&list, 0, &m, "E"), 0);
  EXPECT_EQ(Lines(list), full);
  EXPECT_EQ(std::string(list.arLines[99]).substr(0, 7), "X|3098|") << "the last member stays the X line";
  int nFolder = -1, nPosition = -1;
  EXPECT_TRUE(FindButtonInFolders(&list, "B|3098", &nFolder, &nPosition));
  EXPECT_EQ(nPosition, 99);
}

}  // namespace
