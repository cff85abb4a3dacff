// The shared recent lists: the check of the records against the symbol master and the
// menus, the validity marker over a run, and two processes on the same files (one holds
// them, the other works on a copy; a list left by a crash is cleared at the next open).
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/mainframe_fixture.h"
#include "basekit/convert.h"
#include "navigator/screencombo.h"
#include "platform/testing/display.h"
#include "platform/winprocess.h"
#include "support/realtime_fixture.h"

namespace {

namespace fs = std::filesystem;

std::string Pad(const std::string& s, size_t n) { return (s + std::string(n, ' ')).substr(0, n); }

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

int MarkerOf(const std::string& bytes) {
  int n = -1;
  if (bytes.size() >= 4) std::memcpy(&n, bytes.data(), 4);
  return n;
}

std::string MarkerBytes(int n) { return std::string(reinterpret_cast<const char*>(&n), 4); }

// A whole list file: marker, the records (blank-filled), blanks to the mapped size.
std::string ListImage(int nKind, int nMarker, const std::vector<std::string>& records) {
  const RECENT_FILE_LAYOUT& l = termrt::RecentLayout(nKind);
  std::string image(l.nSize, ' ');
  image.replace(0, 4, MarkerBytes(nMarker));
  for (size_t i = 0; i < records.size(); ++i)
    image.replace(l.nFirstRecord + i * l.nRecordSize, l.nRecordSize, Pad(records[i], l.nRecordSize));
  return image;
}

std::string RecordAt(const std::string& image, int nKind, int n) {
  const RECENT_FILE_LAYOUT& l = termrt::RecentLayout(nKind);
  return image.substr(l.nFirstRecord + n * l.nRecordSize, l.nRecordSize);
}

// Symbol records: code (31) and name (21); with exchange: exchange (9) first.
std::string Sym(const std::string& code, const std::string& name = "stale") { return Pad(code, 31) + Pad(name, 21); }
// The name field of the symbol master's record, as the check copies it.
std::string NameOf(const std::string& code) {
  const CODE_TABLE* p = CCodeTableMan::GetCodeRecord(code.c_str(), 1);
  return p != nullptr ? std::string(p->szName, sizeof p->szName) : std::string();
}
std::string SymEx(const std::string& exchange, const std::string& code, const std::string& name = "stale") {
  return Pad(exchange, 9) + Sym(code, name);
}

class RecentListTest : public termtest::MainFrameTest {
 protected:
  static inline std::string s_dist;
  static void SetUpTestSuite() { s_dist = fs::current_path().string(); }

  void SetUp() override {
    MainFrameTest::SetUp();
    rttest::LoadDemoSymbols(folder_->Path());
    // The delivered menus, for a user of level C3.
    fs::create_directories(folder_->Path() + "/Table");
    std::error_code ignored;
    for (const char* file : {"Table/menu_china.tbl", "Table/menu.tbl", "SysFiles/Default/ScreenDef.ini"})
      fs::copy_file(s_dist + "/" + file, folder_->File(file), ignored);
    CMainMenuMan::ConvUserLevel("C3tester");
    CMainMenuMan::SetMainMenuOnMemory();
  }
  void TearDown() override {
    CMainMenuMan::ResetMainMenuOnMemory();
    CMainMenuMan::ConvUserLevel("");
    MainFrameTest::TearDown();
    rttest::UnloadSymbols();
  }
  std::string PathOf(int nKind) const {
    const std::string name = fs::path(termrt::RecentLayout(nKind).pszPath).string();
    return folder_->File("SysFiles/Default/" + name.substr(name.rfind('\\') + 1));
  }
  termtest::NoGreeksFrame* MakeFrame() {
    auto* frame = new termtest::NoGreeksFrame;
    Load(frame);
    return frame;
  }
};

TEST_F(RecentListTest, CheckDropsGoneRecordsAndRefreshesNames) {
  // A screen the menus show and a number they do not know.
  CString known;
  const MAINMENU_INFO* menus = CMainMenuMan::GetMainMenuInfo();
  for (int i = 0; i < menus->nMainCount && known.IsEmpty(); ++i) {
    const MAINMENU& m = menus->pMainMenu[i];
    if (m.kind != 'N' && m.kind != 'W') continue;
    CString number(m.screenNo, 4);
    if (CMainMenuMan::GetMenuRecordbyID(std::atol(number), 0) != nullptr) known = number;
  }
  ASSERT_FALSE(known.IsEmpty()) << "no screen in the menu tables";
  const MAINMENU* screen = CMainMenuMan::GetMenuRecordbyID(std::atol(known), 0);
  ASSERT_EQ(CMainMenuMan::GetMenuRecordbyID(9871, 0), nullptr);

  std::vector<std::string> fifty, fiftyAfter, third, thirdAfter;
  const char* codes[] = {"cu2701", "cu2702", "au2702", "m2705", "SR705"};
  for (int i = 0; i < 50; ++i) {
    const std::string code = codes[i % 5];
    fifty.push_back(Sym(code));
    fiftyAfter.push_back(Sym(code, NameOf(code)));
  }
  third = fifty;
  third[2] = Sym("zz9999");
  thirdAfter = fiftyAfter;
  thirdAfter.erase(thirdAfter.begin() + 2);
  thirdAfter.push_back(std::string(52, ' '));

  struct Case {
    const char* what;
    int kind;
    std::vector<std::string> before, after;
    int removed;
  };
  const std::string screenName(screen->title, sizeof screen->title);
  const Case cases[] = {
      {"fifty valid stay, names refreshed", RECENT_SYMBOLS, fifty, fiftyAfter, 0},
      {"third gone: the rest moves up", RECENT_SYMBOLS, third, thirdAfter, 1},
      {"exchange must hold the code", RECENT_SYMBOLS_EXCH,
       {SymEx("DCE", "cu2701"), SymEx("SHFE", "cu2701"), SymEx("SHFE", "nope1"), SymEx("DCE", "m2705")},
       {SymEx("SHFE", "cu2701", NameOf("cu2701")), SymEx("DCE", "m2705", NameOf("m2705"))},
       48},
      {"screens by number", RECENT_SCREENS,
       {Pad("9871", 4) + Pad("gone", 40), std::string(known) + Pad("old name", 40)},
       {std::string(known) + screenName},
       19},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string image = ListImage(c.kind, 1, c.before);
    const std::string lastSlot = image.substr(image.size() - 31);
    EXPECT_EQ(termrt::CheckRecentRecords(c.kind, reinterpret_cast<BYTE*>(image.data())), c.removed);
    const RECENT_FILE_LAYOUT& l = termrt::RecentLayout(c.kind);
    for (int i = 0; i < l.nRecords; ++i) {
      const std::string want = i < static_cast<int>(c.after.size()) ? c.after[i] : std::string(l.nRecordSize, ' ');
      ASSERT_EQ(RecordAt(image, c.kind, i), want) << "record " << i;
    }
    EXPECT_EQ(MarkerOf(image), 1);
    EXPECT_EQ(image.substr(image.size() - 31), lastSlot);
  }
}

TEST_F(RecentListTest, MarkerIsZeroWhileOpenAndOneAfterACleanClose) {
  // A short file with a valid list grows to its size and keeps its records.
  std::string image = ListImage(RECENT_SYMBOLS, 1, {Sym("au2702"), Sym("cu2701")});
  WriteFile(PathOf(RECENT_SYMBOLS), image.substr(0, 4 + 2 * 52));
  // A list that was never written back is cleared.
  WriteFile(PathOf(RECENT_SYMBOLS_EXCH), ListImage(RECENT_SYMBOLS_EXCH, 0, {SymEx("SHFE", "cu2701")}));

  termtest::NoGreeksFrame* frame = MakeFrame();
  const HWND hFrame = frame->GetSafeHwnd();
  EXPECT_EQ(::SendMessage(hFrame, WM_TIV_GET_FRAME_VALUE_A, 0, 0), 0);  // not open yet
  frame->OpenRecentSymbolFiles();
  frame->OpenRecentScreenFile();  // no file yet: made new
  auto* symbols = reinterpret_cast<BYTE*>(::SendMessage(hFrame, WM_TIV_GET_FRAME_VALUE_A, 0, 0));
  auto* symbolsEx = reinterpret_cast<BYTE*>(::SendMessage(hFrame, WM_TIV_GET_FRAME_VALUE_C, 0, 0));
  auto* screens = reinterpret_cast<BYTE*>(::SendMessage(hFrame, WM_TIV_GET_FRAME_VALUE_B, 0, 0));
  ASSERT_NE(symbols, nullptr);
  ASSERT_NE(symbolsEx, nullptr);
  ASSERT_NE(screens, nullptr);

  std::string onDisk = ReadFile(PathOf(RECENT_SYMBOLS));
  ASSERT_EQ(onDisk.size(), 2635u);
  EXPECT_EQ(MarkerOf(onDisk), 0);  // in use: a crash now leaves it invalid
  EXPECT_EQ(RecordAt(onDisk, RECENT_SYMBOLS, 0), Sym("au2702", NameOf("au2702")));
  EXPECT_EQ(RecordAt(onDisk, RECENT_SYMBOLS, 1), Sym("cu2701", NameOf("cu2701")));
  EXPECT_EQ(std::string(reinterpret_cast<char*>(symbolsEx), 3115), std::string(MarkerBytes(0)) + std::string(3111, ' '));
  EXPECT_EQ(ReadFile(PathOf(RECENT_SCREENS)).size(), 888u);

  // A picker puts a symbol on top in place; the clean close writes it back valid.
  std::memmove(symbols + 4 + 52, symbols + 4, 49 * 52);
  std::memcpy(symbols + 4, Sym("m2705", NameOf("m2705")).data(), 52);
  std::memcpy(symbols + 2604, Pad("m2705", 31).data(), 31);
  frame->CloseRecentFiles();
  EXPECT_EQ(::SendMessage(hFrame, WM_TIV_GET_FRAME_VALUE_A, 0, 0), 0);
  onDisk = ReadFile(PathOf(RECENT_SYMBOLS));
  EXPECT_EQ(MarkerOf(onDisk), 1);
  EXPECT_EQ(RecordAt(onDisk, RECENT_SYMBOLS, 0), Sym("m2705", NameOf("m2705")));
  EXPECT_EQ(RecordAt(onDisk, RECENT_SYMBOLS, 2), Sym("cu2701", NameOf("cu2701")));
  EXPECT_EQ(onDisk.substr(2604, 31), Pad("m2705", 31));
  EXPECT_EQ(MarkerOf(ReadFile(PathOf(RECENT_SCREENS))), 1);
}

// The frame makes the combos' two shared lists in OnCreate as tool pop-ups of the desktop,
// hands them out by request 20 and destroys them with itself; its short names are loaded.
TEST_F(RecentListTest, TheFrameMakesTheSharedScreenListsAndDestroysThemWithItself) {
  MAINMENU* pFirst = CMainMenuMan::GetMenuRecordbyID(1101, 0);
  MAINMENU* pSecond = CMainMenuMan::GetMenuRecordbyID(1102, 0);
  ASSERT_NE(pFirst, nullptr);
  ASSERT_NE(pSecond, nullptr);
  WriteFile(PathOf(RECENT_SCREENS), ListImage(RECENT_SCREENS, 1, {"1102", "9999", "1101"}));

  termtest::NoGreeksFrame* frame = MakeFrame();
  const HWND hFrame = frame->GetSafeHwnd();
  auto ask = [&](int* pSelector) {
    MAINFRAME_REQUEST request{20, hFrame, pSelector};
    return reinterpret_cast<CWnd*>(::SendMessage(hFrame, WM_TIV_MAINFRAME_REQUEST, 0, (LPARAM)&request));
  };
  int selectors[] = {0, 1, 2};
  auto* pSearch = DYNAMIC_DOWNCAST(CScreenComboList, ask(&selectors[0]));
  auto* pRecent = DYNAMIC_DOWNCAST(CScreenComboList, ask(&selectors[1]));
  ASSERT_NE(pSearch, nullptr);
  ASSERT_NE(pRecent, nullptr);
  EXPECT_NE(pSearch, pRecent);
  EXPECT_EQ(ask(&selectors[2]), nullptr);
  EXPECT_EQ(ask(nullptr), nullptr);

  EXPECT_EQ(pRecent->GetFileMapPtr(), (void*)::SendMessage(hFrame, WM_TIV_GET_FRAME_VALUE_B, 0, 0));
  EXPECT_EQ(pSearch->GetFileMapPtr(), nullptr);
  // The recent list holds the entries the open left: 9999 named no screen.
  CMenuSelectListGrid& grid = pRecent->GetGrid();
  ASSERT_EQ(grid.GetNumberRows(), 2);
  CString number;
  grid.QuickGetText(0, 0, &number);
  EXPECT_EQ(std::string(number), "1102");
  grid.QuickGetText(0, 1, &number);
  EXPECT_EQ(std::string(number), "1101");
  EXPECT_EQ(pSearch->GetGrid().GetNumberRows(), 20) << "loaded empty";
  for (CScreenComboList* pList : {pSearch, pRecent}) {
    EXPECT_EQ(::GetParent(pList->GetSafeHwnd()), nullptr);
    EXPECT_EQ(::GetWindow(pList->GetSafeHwnd(), GW_OWNER), nullptr);
    EXPECT_NE(pList->GetExStyle() & WS_EX_TOOLWINDOW, 0u);
    EXPECT_NE(pList->GetStyle() & WS_POPUP, 0u);
    EXPECT_FALSE(pList->IsWindowVisible());
  }

  const CString shortName = frame->GetShortNames().GetShortName(1101);
  EXPECT_EQ(std::string(shortName), std::string(GetShortString(CString(pFirst->title, 40).TrimRight(), 8, 0)));

  const HWND hSearch = pSearch->GetSafeHwnd(), hRecent = pRecent->GetSafeHwnd();
  ::DestroyWindow(hFrame);
  platform::test::PumpMessages();
  EXPECT_FALSE(::IsWindow(hSearch));
  EXPECT_FALSE(::IsWindow(hRecent));
}

// ---- Two processes ------------------------------------------------------------------------

constexpr const char* kChildDirVar = "RT_RECENT_CHILD_DIR";
constexpr const char* kChildModeVar = "RT_RECENT_CHILD_MODE";

bool WaitForFile(const std::string& path, int limitMs) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
  while (!fs::exists(path)) {
    if (std::chrono::steady_clock::now() >= end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

// The second terminal process: this test binary run on the child test below.
HANDLE StartChild(const std::string& dir, const char* mode) {
  char exe[1024] = {};
  if (::GetModuleFileName(nullptr, exe, sizeof exe) == 0) return nullptr;
  std::string cmd = std::string("\"") + exe + "\" --gtest_brief=1 --gtest_also_run_disabled_tests --gtest_filter=RecentListChild.DISABLED_Run";
  setenv(kChildDirVar, dir.c_str(), 1);
  setenv(kChildModeVar, mode, 1);
  STARTUPINFOA si;
  std::memset(&si, 0, sizeof si);
  si.cb = sizeof si;
  PROCESS_INFORMATION pi;
  std::memset(&pi, 0, sizeof pi);
  std::vector<char> line(cmd.begin(), cmd.end());
  line.push_back('\0');
  const BOOL ok = ::CreateProcess(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, dir.c_str(), &si, &pi);
  unsetenv(kChildDirVar);
  unsetenv(kChildModeVar);
  if (!ok) return nullptr;
  if (pi.hThread != nullptr) ::CloseHandle(pi.hThread);
  return pi.hProcess;
}

DWORD WaitChild(HANDLE hProcess) {
  DWORD code = 999;
  if (::WaitForSingleObject(hProcess, 30000) == WAIT_OBJECT_0) ::GetExitCodeProcess(hProcess, &code);
  ::CloseHandle(hProcess);
  return code;
}

// Runs only as the child of the tests below: opens the recent symbols, puts au2702 on top
// and then either holds the list until told to let go ("hold") or ends without writing it
// back ("crash").
TEST(RecentListChild, DISABLED_Run) {
  const char* dir = getenv(kChildDirVar);
  const char* mode = getenv(kChildModeVar);
  if (dir == nullptr || mode == nullptr) GTEST_SKIP() << "child of the two-process tests only";
  ASSERT_EQ(::SetCurrentDirectory(dir), TRUE);
  ASSERT_EQ(CCodeTableMan::SetCodeTableOnMemory(), 1);
  CRecentListFiles lists;
  ASSERT_TRUE(lists.Open(RECENT_SYMBOLS));
  ASSERT_TRUE(lists.Slot(RECENT_SYMBOLS).bFileBacked);
  BYTE* view = lists.View(RECENT_SYMBOLS);
  std::memmove(view + 4 + 52, view + 4, 49 * 52);
  std::memcpy(view + 4, Sym("au2702", NameOf("au2702")).data(), 52);
  if (std::string(mode) == "crash") std::_Exit(3);
  WriteFile(std::string(dir) + "/child-ready", "1");
  if (!WaitForFile(std::string(dir) + "/child-release", 20000)) std::_Exit(4);
  lists.CloseAll();
  std::_Exit(0);
}

TEST_F(RecentListTest, SecondProcessWorksOnACopyWhileTheFirstHoldsTheList) {
  WriteFile(PathOf(RECENT_SYMBOLS), ListImage(RECENT_SYMBOLS, 1, {Sym("cu2701", NameOf("cu2701"))}));
  HANDLE child = StartChild(folder_->Path(), "hold");
  ASSERT_NE(child, nullptr);
  ASSERT_TRUE(WaitForFile(folder_->File("child-ready"), 20000)) << "the child did not open the list";

  // The other terminal holds the file: this one gets a blank list of its own.
  termtest::NoGreeksFrame* frame = MakeFrame();
  frame->OpenRecentSymbolFiles();
  const RECENT_FILE_SLOT& slot = frame->GetRecentFiles().Slot(RECENT_SYMBOLS);
  ASSERT_NE(slot.pView, nullptr);
  EXPECT_FALSE(slot.bFileBacked);
  EXPECT_EQ(RecordAt(std::string(reinterpret_cast<char*>(slot.pView), 2635), RECENT_SYMBOLS, 0),
            std::string(52, ' '));
  std::memcpy(slot.pView + 4, Sym("SR705", NameOf("SR705")).data(), 52);  // never reaches the file
  frame->CloseRecentFiles();

  WriteFile(folder_->File("child-release"), "1");
  EXPECT_EQ(WaitChild(child), 0u);
  const std::string onDisk = ReadFile(PathOf(RECENT_SYMBOLS));
  EXPECT_EQ(MarkerOf(onDisk), 1);
  EXPECT_EQ(RecordAt(onDisk, RECENT_SYMBOLS, 0), Sym("au2702", NameOf("au2702")));
  EXPECT_EQ(RecordAt(onDisk, RECENT_SYMBOLS, 1), Sym("cu2701", NameOf("cu2701")));

  // Now free, the file is this terminal's and shows what the other one left.
  frame->OpenRecentSymbolFiles();
  EXPECT_TRUE(frame->GetRecentFiles().Slot(RECENT_SYMBOLS).bFileBacked);
  auto* view = reinterpret_cast<char*>(::SendMessage(frame->GetSafeHwnd(), WM_TIV_GET_FRAME_VALUE_A, 0, 0));
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(RecordAt(std::string(view, 2635), RECENT_SYMBOLS, 0), Sym("au2702", NameOf("au2702")));
  frame->CloseRecentFiles();
}

TEST_F(RecentListTest, ListLeftByACrashIsRebuiltAtTheNextOpen) {
  WriteFile(PathOf(RECENT_SYMBOLS), ListImage(RECENT_SYMBOLS, 1, {Sym("cu2701", NameOf("cu2701"))}));
  HANDLE child = StartChild(folder_->Path(), "crash");
  ASSERT_NE(child, nullptr);
  EXPECT_EQ(WaitChild(child), 3u);
  std::string onDisk = ReadFile(PathOf(RECENT_SYMBOLS));
  EXPECT_EQ(MarkerOf(onDisk), 0);  // the half-written list is marked as such
  EXPECT_EQ(RecordAt(onDisk, RECENT_SYMBOLS, 0), Sym("au2702", NameOf("au2702")));

  termtest::NoGreeksFrame* frame = MakeFrame();
  frame->OpenRecentSymbolFiles();
  auto* view = reinterpret_cast<char*>(::SendMessage(frame->GetSafeHwnd(), WM_TIV_GET_FRAME_VALUE_A, 0, 0));
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(std::string(view + 4, 2631), std::string(2631, ' '));
  frame->CloseRecentFiles();
  onDisk = ReadFile(PathOf(RECENT_SYMBOLS));
  EXPECT_EQ(MarkerOf(onDisk), 1);
  EXPECT_EQ(onDisk.substr(4), std::string(2631, ' '));
}

}  // namespace
