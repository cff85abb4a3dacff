// The result grids' settings: the stored item list with its upgrades and its bounds, the
// list edits, the item dialog and the rotation dialog run headless over a temporary
// program folder, with pictures of both dialogs.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "basekit/kitdata.h"
#include "basekit/kitpath.h"
#include "basekit/profile.h"
#include "boardviews/boardviews.h"
#include "platform/detail/paths.h"
#include "platform/testing/capture.h"

namespace settingstest {

namespace fs = std::filesystem;
using Keys = std::vector<UINT>;

// CWinApp registers itself as the application of the process, which the dialogs need.
class TestApp : public CWinApp {
 public:
  TestApp() : CWinApp("BoardviewsTest") {}
};

// Called before every test, but the static initialiser runs its body once per process.
void EnsureApp() {
  static bool done = [] {
    // An application object may exist already when the tests share a process with others, and a
    // second CWinApp is not allowed.
    if (!AfxGetApp()) {
      auto* a = new TestApp;  // lives as long as the process
      AfxWinInit(nullptr, nullptr, const_cast<char*>(""), SW_SHOW);
      a->InitApplication();
    }
    ::InitCommonControls();
    TIV_AFX_DATA& data = TIV_AFX_DATA::GetData();
    // The shared font is created only when nobody has done so, since creating it over a live
    // handle is an error.
    if (data.fontSmall.GetSafeHandle() == nullptr)
      data.fontSmall.CreateFont(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "宋体");
    return true;
  }();
  (void)done;
}

// A vector can be compared and printed by EXPECT_EQ, which CUIntArray can't.
Keys ToKeys(const CUIntArray& a) {
  Keys out;
  for (INT_PTR i = 0; i < a.GetSize(); ++i) out.push_back(a[i]);
  return out;
}

// Clears the target first, so the result does not depend on what it held.
void FromKeys(CUIntArray& a, const Keys& keys) {
  a.RemoveAll();
  for (UINT k : keys) a.Add(k);
}

// Read in binary, so that comparing two results shows every changed byte. A missing file gives an
// empty string.
std::string Bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// One slot for the action waiting for the next modal dialog. ModalTick empties it; setting a
// second action before that replaces the first.
std::function<void(HWND)> g_whenModal;

BOOL CALLBACK FindDialog(HWND hwnd, LPARAM lParam) {
  // Only a visible window with a permanent CDialog object counts; for others the lookup gives null
  // and the cast stays null.
  if (::IsWindowVisible(hwnd) && dynamic_cast<CDialog*>(CWnd::FromHandlePermanent(hwnd)) != nullptr) {
    *reinterpret_cast<HWND*>(lParam) = hwnd;
    // FALSE ends the enumeration, so the first match is kept.
    return FALSE;
  }
  return TRUE;
}

void CALLBACK ModalTick(HWND, UINT, UINT_PTR id, DWORD) {
  HWND dialog = nullptr;
  ::EnumThreadWindows(::GetCurrentThreadId(), FindDialog, reinterpret_cast<LPARAM>(&dialog));
  // The dialog may not be up yet on this tick. The timer is left running and tries again 10 ms
  // later.
  if (dialog == nullptr) return;
  ::KillTimer(nullptr, id);
  // The slot is emptied and the timer stopped before the action runs, because the action may pump
  // messages and would otherwise be entered again by its own timer.
  auto fn = std::move(g_whenModal);
  g_whenModal = nullptr;
  if (fn) fn(dialog);
}

// Runs fn on the first timer tick inside the next modal loop.
void WhenModal(std::function<void(HWND)> fn) {
  // DoModal blocks the caller, so the action has to be set before it and has to close the dialog
  // itself; if it doesn't, the test hangs.
  g_whenModal = std::move(fn);
  ::SetTimer(nullptr, 0, 10, ModalTick);
}

void Pump() {
  MSG msg;
  // The limit of 200 messages keeps a window that repaints without end from holding the test.
  for (int i = 0; i < 200 && ::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE); ++i) {
    ::TranslateMessage(&msg);
    ::DispatchMessage(&msg);
  }
}

// Sends the command straight to the dialog and returns after the handler has run, so its result
// can be checked on the next line.
void Click(HWND dialog, UINT id) { ::SendMessage(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0); }

std::string ShotPath(const char* name) {
  const char* dir = std::getenv("BOARDVIEWS_SCREENSHOT_DIR");
  // The environment variable wins over the folder compiled in, and the folder is created so that
  // the first picture can be saved.
  const std::string folder = dir != nullptr ? dir : BOARDVIEWS_SCREENSHOT_DIR;
  fs::create_directories(folder);
  return folder + "/" + name + ".png";
}

class SettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureApp();
    // The program folder is remembered and the language resources are loaded from it before the
    // move to the temporary folder, where they don't exist.
    dist_ = fs::current_path().string();
    ASSERT_TRUE(InitBoardviews()) << "the language resources of the program folder";
    // A writable array, because mkdtemp replaces the X characters in place.
    char pattern[] = "/tmp/boardviews-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    temp_ = pattern;
    // From here on the settings file lies below a folder of this test's own, so tests neither see
    // each other's settings nor touch real ones.
    ASSERT_TRUE(::SetCurrentDirectory(temp_.c_str()));
    fs::create_directories(temp_ + "/SysFiles/User");
  }
  void TearDown() override {
    ::SetCurrentDirectory(dist_.c_str());
    std::error_code ignored;
    // The form with an error code does not throw, so a failed clean-up can't hide the test's own
    // result.
    fs::remove_all(temp_, ignored);
  }

  // Turns the settings path as the program writes it into one the standard streams can open.
  std::string File() const { return platform::ResolvePath(boardviews::SearchSettingsPath()); }
  // Replaces the whole file; sections not in the text are gone.
  void Write(const std::string& text) { std::ofstream(File(), std::ios::binary | std::ios::trunc) << text; }
  // Reads the file and not the dialog's state. With the default of -1 a missing key can be told
  // from a stored 0.
  int Stored(const char* section, const char* key, int def = -1) {
    return static_cast<int>(::GetPrivateProfileInt(section, key, def, boardviews::SearchSettingsPath()));
  }

  std::string dist_, temp_;
};

// ---- LoadItem ----

struct LoadCase {
  const char* name;
  const char* file;            // nullptr: no file
  // The list LoadItem must return, which can differ from what the file then holds.
  Keys items;
  int resultCheck;
  int count;                   // "Total_Count" afterwards (-1: none)
  int version;                 // "Total_Version" afterwards (-1: none)
  std::vector<std::pair<const char*, int>> written;
};

TEST_F(SettingsTest, LoadItemReadsUpgradesAndBoundsTheStoredList) {
  // The stored version decides which keys are added. Without one, 5 entries lose the second 20 and
  // gain 23 and 24, so 5 - 1 + 2 = 6; version 0 gains 20, 21 and 22; version 2 only 22. Version 4
  // is current, so nothing is written back, and even the count of 1000000 stays in the file while
  // only positions 0 to 25 are read. There 99 and -3 are dropped, and the 6 from Item3 stays
  // beside the default 6.
  const std::vector<LoadCase> cases = {
      {"no file", nullptr, {0, 1, 2, 3, 5, 17, 4, 6, 8, 20, 21, 22}, 1, -1, -1, {}},
      {"no version: the second 20 goes, 23 and 24 come",
       "[Total_ItemCount]\nTotal_Count=5\n[Total_Items]\nItem0=0\nItem1=1\nItem2=20\nItem3=2\nItem4=20\n",
       {0, 1, 20, 2, 23, 24}, 1, 6, 4, {{"Item4", 23}, {"Item5", 24}}},
      {"version 0 with three items",
       "[Total_ItemCount]\nTotal_Count=3\n[Total_Items]\nItem0=0\nItem1=5\nItem2=1\nTotal_Result_Check=0\n"
       "[Total_Setting_Version]\nTotal_Version=0\n",
       {0, 5, 1, 20, 21, 22}, 0, 6, 4, {{"Item3", 20}, {"Item4", 21}, {"Item5", 22}}},
      {"version 2", "[Total_ItemCount]\nTotal_Count=2\n[Total_Items]\nItem0=0\nItem1=7\n"
                    "[Total_Setting_Version]\nTotal_Version=2\n",
       {0, 7, 22}, 1, 3, 4, {{"Item2", 22}}},
      {"version 4: as stored, the first entry made the name",
       "[Total_ItemCount]\nTotal_Count=3\n[Total_Items]\nItem0=9\nItem1=25\nItem2=3\n"
       "[Total_Setting_Version]\nTotal_Version=4\n",
       {0, 25, 3}, 1, 3, 4, {}},
      {"a huge count and keys outside the kinds",
       "[Total_ItemCount]\nTotal_Count=1000000\n[Total_Items]\nItem0=0\nItem1=99\nItem2=-3\nItem3=6\n"
       "[Total_Setting_Version]\nTotal_Version=4\n",
       // Item4..Item25 are missing and default to their positions.
       {0, 6, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25}, 1, 1000000, 4, {}},
  };
  for (const LoadCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::error_code ignored;
    // Each case starts without a file, so a null text really tests the missing file and no earlier
    // case leaks in.
    fs::remove(File(), ignored);
    if (c.file) Write(c.file);
    CUIntArray items;
    int check = -1;
    CTotalGridSettingDlg::LoadItem(items, check, 0);
    EXPECT_EQ(ToKeys(items), c.items);
    EXPECT_EQ(check, c.resultCheck);
    // These read the file again, to show that an upgrade is stored and not just returned.
    EXPECT_EQ(Stored("Total_ItemCount", "Total_Count"), c.count);
    EXPECT_EQ(Stored("Total_Setting_Version", "Total_Version"), c.version);
    for (const auto& [key, value] : c.written) EXPECT_EQ(Stored("Total_Items", key), value) << key;
  }
}

// ---- List edits ----

TEST(ItemListEdits, TheNameStaysFirstAndBlocksMoveTogether) {
  struct Case {
    const char* name;
    // An edit changes the list and the selected rows together, because a moved row has to stay
    // selected in its new place.
    std::function<void(CUIntArray&, CUIntArray&)> edit;
    Keys before, selection, after, selectionAfter;
  };
  using namespace boardviews;
  // Rows are positions in the list with the name at row 0, which no edit may move or remove. For
  // example, rows 3 and 4 moved up pass row 2 and the selection becomes 2 and 3. With rows 1 and 3
  // chosen, row 1 is stopped by the name while row 3 still moves to 2. Removing does not adjust
  // the selection, so the caller must not reuse those row numbers; here row 3 no longer exists.
  const std::vector<Case> cases = {
      {"remove skips the name", [](CUIntArray& i, CUIntArray& s) { RemoveItems(i, s); },
       {0, 1, 2, 3}, {0, 1, 3}, {0, 2}, {0, 1, 3}},
      {"add skips the name and listed keys",
       [](CUIntArray& i, CUIntArray&) {
         CUIntArray keys;
         // Of these only 5 is new: 0 is the name, 2 is listed already and comes twice, and 30 is
         // no known kind.
         FromKeys(keys, {0, 2, 5, 2, 30});
         AppendItems(i, keys);
       },
       {0, 2}, {}, {0, 2, 5}, {}},
      {"add all in key order", [](CUIntArray& i, CUIntArray&) { AppendAllItems(i); },
       {0, 25, 3},
       {},
       {0, 25, 3, 1, 2, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24},
       {}},
      {"up moves a block by one", [](CUIntArray& i, CUIntArray& s) { MoveItemsUp(i, s); },
       {0, 1, 2, 3, 4, 5}, {3, 4}, {0, 1, 3, 4, 2, 5}, {2, 3}},
      {"up on a block at the top does nothing", [](CUIntArray& i, CUIntArray& s) { MoveItemsUp(i, s); },
       {0, 1, 2, 3, 4}, {1, 2}, {0, 1, 2, 3, 4}, {1, 2}},
      {"up on split rows moves each", [](CUIntArray& i, CUIntArray& s) { MoveItemsUp(i, s); },
       {0, 1, 2, 3, 4}, {1, 3}, {0, 1, 3, 2, 4}, {1, 2}},
      {"down moves a block by one", [](CUIntArray& i, CUIntArray& s) { MoveItemsDown(i, s); },
       {0, 1, 2, 3, 4, 5}, {2, 3}, {0, 1, 4, 2, 3, 5}, {3, 4}},
      {"down on the last row does nothing", [](CUIntArray& i, CUIntArray& s) { MoveItemsDown(i, s); },
       {0, 1, 2, 3}, {3}, {0, 1, 2, 3}, {3}},
      {"top keeps the order of the moved rows", [](CUIntArray& i, CUIntArray& s) { MoveItemsTop(i, s); },
       {0, 1, 2, 3, 4, 5}, {2, 5}, {0, 2, 5, 1, 3, 4}, {1, 2}},
      {"bottom keeps the order of the moved rows", [](CUIntArray& i, CUIntArray& s) { MoveItemsBottom(i, s); },
       {0, 1, 2, 3, 4, 5}, {1, 3}, {0, 2, 4, 5, 1, 3}, {4, 5}},
      {"a selected name is not moved", [](CUIntArray& i, CUIntArray& s) { MoveItemsBottom(i, s); },
       {0, 1, 2}, {0}, {0, 1, 2}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CUIntArray items, selection;
    FromKeys(items, c.before);
    FromKeys(selection, c.selection);
    c.edit(items, selection);
    EXPECT_EQ(ToKeys(items), c.after);
    EXPECT_EQ(ToKeys(selection), c.selectionAfter);
  }
}

// ---- The item dialog ----

class ItemDlg : public CTotalGridSettingDlg {
 public:
  using CTotalGridSettingDlg::CTotalGridSettingDlg;
  // The grids are protected members; these accessors let a test choose rows as a user would.
  CTotalLeftGrid& Left() { return m_gridLeft; }
  CTotalRightGrid& Right() { return m_gridRight; }
  // The right grid leaves out the name, so its row r is position r + 1 of Items().
  std::vector<std::string> RightTexts() {
    std::vector<std::string> out;
    for (LONG r = 0; r < m_gridRight.GetNumberRows(); ++r) {
      CString text;
      m_gridRight.QuickGetText(0, r, &text);
      out.push_back(text.GetString());
    }
    return out;
  }
  Keys RightSelection() {
    CUIntArray rows;
    m_gridRight.GetSelectedRows(rows);
    return ToKeys(rows);
  }
};

TEST_F(SettingsTest, ItemDialogEditsTheListAndOkWritesIt) {
  CUIntArray start;
  FromKeys(start, {0, 1, 2, 5});
  ItemDlg dlg(&start, 0);
  std::vector<std::string> shown;
  Keys afterAdd, selectedAfterAdd, afterUp, afterEmpty;
  bool addEnabledEmpty = true, addEnabledChosen = false;
  // The locals are captured by reference, which holds because DoModal returns only after the
  // action has run. Values are copied out here and checked after the dialog is closed.
  WhenModal([&](HWND hDlg) {
    Pump();
    shown = dlg.RightTexts();
    ::SendMessage(hDlg, WM_KICKIDLE, 0, 0);
    // The button states are refreshed by WM_KICKIDLE, which the modal loop sends when idle. That
    // loop is held up while this action runs, so the test sends the message itself.
    addEnabledEmpty = ::IsWindowEnabled(::GetDlgItem(hDlg, 1017)) != FALSE;
    // The name row and "现价" (already listed) and "买价" are chosen on the left.
    dlg.Left().Select(0, 0);
    // On the left, the row number equals the key.
    dlg.Left().Select(0, 1);
    dlg.Left().Select(0, 6);
    ::SendMessage(hDlg, WM_KICKIDLE, 0, 0);
    addEnabledChosen = ::IsWindowEnabled(::GetDlgItem(hDlg, 1017)) != FALSE;
    Click(hDlg, 1017);
    afterAdd = ToKeys(dlg.Items());
    // Adding also selects what was chosen, even if it was listed before: right row 0 is key 1 and
    // right row 3 is the new key 6.
    selectedAfterAdd = dlg.RightSelection();
    // Rows 2 and 3 ("成交量", "买价") move up as one block.
    dlg.Right().ClearSelections();
    // Right rows 2 and 3 are list positions 3 and 4, so moving them up puts 5 and 6 before 2.
    dlg.Right().Select(0, 2);
    dlg.Right().Select(0, 3);
    Click(hDlg, 514);
    afterUp = ToKeys(dlg.Items());
    EXPECT_TRUE(platform::test::CaptureWindowToPng(hDlg, ShotPath("board_item_settings")));
    Click(hDlg, 585);
    // Emptying leaves the name, as the list is never without it.
    afterEmpty = ToKeys(dlg.Items());
    Click(hDlg, 578);  // the default list, which OK writes
    Click(hDlg, IDOK);
  });
  ASSERT_EQ(dlg.DoModal(), IDOK);
  EXPECT_EQ(shown, (std::vector<std::string>{"现价", "涨跌", "成交量"}));
  EXPECT_FALSE(addEnabledEmpty);
  EXPECT_TRUE(addEnabledChosen);
  EXPECT_EQ(afterAdd, (Keys{0, 1, 2, 5, 6}));
  EXPECT_EQ(selectedAfterAdd, (Keys{0, 3}));
  EXPECT_EQ(afterUp, (Keys{0, 1, 5, 6, 2}));
  EXPECT_EQ(afterEmpty, (Keys{0}));

  // The 12 entries are the default list chosen last; none of the edits before it reach the file.
  EXPECT_EQ(Stored("Total_ItemCount", "Total_Count"), 12);
  EXPECT_EQ(Stored("Total_Setting_Version", "Total_Version"), 4);
  EXPECT_EQ(Stored("Total_Items", "Total_Result_Check"), 1);
  EXPECT_EQ(Stored("Total_Items", "Item11"), 22);
  // Loading what OK wrote must give the same list back, so writing and reading agree on the format
  // and no upgrade step changes it.
  CUIntArray loaded;
  int check = 0;
  CTotalGridSettingDlg::LoadItem(loaded, check, 0);
  EXPECT_EQ(ToKeys(loaded), (Keys{0, 1, 2, 3, 5, 17, 4, 6, 8, 20, 21, 22}));
}

TEST_F(SettingsTest, OkMakesAMissingUserFolder) {
  // Writing a profile does not create folders, so OK has to make the path before it can store
  // anything.
  fs::remove_all(temp_ + "/SysFiles");
  {
    // With no list passed in, the dialog starts from the stored one, and without a file that is
    // the default of 12 entries.
    ItemDlg dlg(nullptr, 1);
    WhenModal([&](HWND hDlg) { Click(hDlg, IDOK); });
    ASSERT_EQ(dlg.DoModal(), IDOK);
  }
  EXPECT_EQ(Stored("Total_ItemCount", "Total_Count"), 12);
  // Removed again, because the first dialog has just created the folder and the second must manage
  // on its own.
  fs::remove_all(temp_ + "/SysFiles");
  {
    CTotalRotateSettingDlg dlg(0);
    WhenModal([&](HWND hDlg) { Click(hDlg, IDOK); });
    ASSERT_EQ(dlg.DoModal(), IDOK);
  }
  EXPECT_EQ(Stored("STAutoRotate", "Time"), 5);
}

TEST_F(SettingsTest, ItemDialogOkDropsOldKeysAndCancelWritesNothing) {
  Write("[Total_Items]\nItem0=0\nItem1=3\nItem2=4\nItem3=9\n");
  {
    CUIntArray start;
    FromKeys(start, {0, 3});
    ItemDlg dlg(&start, 1);
    WhenModal([&](HWND hDlg) {
      Pump();
      // A double click on the right grid removes the row.
      dlg.Right().Select(0, 0);
      // The handler is called directly with row 0, the only row, since the right grid holds just
      // key 3.
      dlg.Right().OnDClicked(0, 0, nullptr, nullptr, 0);
      Click(hDlg, IDOK);
    });
    ASSERT_EQ(dlg.DoModal(), IDOK);
  }
  EXPECT_EQ(Stored("Total_ItemCount", "Total_Count"), 1);
  // One entry is left, the name. If the section were only overwritten, the old Item1 to Item3
  // would stay behind it.
  EXPECT_EQ(Stored("Total_Items", "Item1"), -1) << "the section is written afresh";
  const std::string written = Bytes(File());
  {
    ItemDlg dlg(nullptr, 0);
    WhenModal([&](HWND hDlg) {
      Pump();
      Click(hDlg, 585);
      Click(hDlg, IDCANCEL);
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(ToKeys(dlg.Items()), (Keys{0})) << "the edits stay in the dialog";
  }
  // Compared byte by byte, so that even a rewrite of the same values in another layout would be
  // noticed.
  EXPECT_EQ(Bytes(File()), written);
}

// ---- The rotation dialog ----

class RotateDlg : public CTotalRotateSettingDlg {
 public:
  using CTotalRotateSettingDlg::CTotalRotateSettingDlg;
  CString answer;  // empty: the user cancels
  CString initial;

 protected:
  // Stands in for the file dialog, which would wait for a user. It keeps the path it was offered
  // and returns the prepared answer.
  BOOL RunFileDialog(const CString& strInitial, const CString&, CString& strChosen) override {
    initial = strInitial;
    ::SetCurrentDirectory("/");  // a file dialog may move the current directory
    // The current directory has moved by now in either case, so a cancelled choice needs it
    // restored just as an accepted one does.
    if (answer.IsEmpty()) return FALSE;
    strChosen = answer;
    return TRUE;
  }
};

TEST_F(SettingsTest, RotationSettingDefaultsAndBoundsTheStoredInterval) {
  // No file exists yet, so this shows the defaults; the sound path is built from the current
  // directory.
  ROTATE_SETTING s = CTotalRotateSettingDlg::LoadRotateSetting(0);
  EXPECT_EQ(s.Time, 5);
  EXPECT_EQ(s.Type, 0);
  CString cwd = GetCurrentDirectoryA();
  EXPECT_EQ(s.Path, cwd + "/Data/Alert.wav");
  // Stored values are pulled into 2 to 60: 0 and -7 become 2, 61 becomes 60, and the two ends stay
  // as they are.
  for (const auto& [stored, loaded] : std::vector<std::pair<int, int>>{{0, 2}, {-7, 2}, {61, 60}, {2, 2}, {60, 60}}) {
    Write("[STAutoRotate]\nTime=" + std::to_string(stored) + "\nType=2\nPath=/x/y.wav\n");
    s = CTotalRotateSettingDlg::LoadRotateSetting(0);
    EXPECT_EQ(s.Time, loaded) << stored;
    EXPECT_EQ(s.Type, 2);
    EXPECT_EQ(s.Path, "/x/y.wav");
  }
}

TEST_F(SettingsTest, RotationDialogAcceptsOnlyTwoToSixtySeconds) {
  // The stored values differ from the defaults of 5 and 0, so the dialog can show them only by
  // reading the file.
  Write("[STAutoRotate]\nTime=7\nType=1\nPath=/snd/ring.wav\n");
  struct Case {
    const char* text;
    bool accepted;
  };
  // Typed values are refused where stored ones are bounded: 61 keeps the dialog open instead of
  // becoming 60.
  for (const Case& c : {Case{"1", false}, Case{"61", false}, Case{"abc", false}, Case{"2", true}, Case{"60", true}}) {
    SCOPED_TRACE(c.text);
    const std::string before = Bytes(File());
    RotateDlg dlg(0);
    bool stayed = false;
    std::string path, time;
    int radio = 0;
    WhenModal([&](HWND hDlg) {
      Pump();
      char buffer[64] = {};
      ::GetDlgItemText(hDlg, 579, buffer, sizeof buffer);
      path = buffer;
      ::GetDlgItemText(hDlg, 10023, buffer, sizeof buffer);
      time = buffer;
      // The button 11036 stands for the stored Type 1; the click on 11037 below selects Type 2.
      radio = ::IsDlgButtonChecked(hDlg, 11036) == BST_CHECKED ? 11036 : 0;
      Click(hDlg, 11037);
      ::SetDlgItemText(hDlg, 10023, c.text);
      Click(hDlg, IDOK);
      // ContinueModal turns false once the dialog has been told to end, so a true value after OK
      // means that the input was refused.
      stayed = dlg.ContinueModal() != FALSE;
      // A refused dialog is still open and has to be cancelled, or DoModal would not return.
      if (stayed) Click(hDlg, IDCANCEL);
    });
    const INT_PTR rc = dlg.DoModal();
    EXPECT_EQ(path, "...\\ring.wav");
    EXPECT_EQ(time, "7");
    EXPECT_EQ(radio, 11036);
    if (c.accepted) {
      EXPECT_EQ(rc, IDOK);
      EXPECT_EQ(Stored("STAutoRotate", "Time"), std::atoi(c.text));
      EXPECT_EQ(Stored("STAutoRotate", "Type"), 2);
      // Puts the first settings back, as the next case again expects 7 seconds and Type 1.
      Write(before);
    } else {
      EXPECT_TRUE(stayed);
      EXPECT_EQ(rc, IDCANCEL);
      EXPECT_EQ(Bytes(File()), before);
    }
  }
}

TEST_F(SettingsTest, RotationDialogChoosesTheSoundAndKeepsTheFolder) {
  RotateDlg dlg(0);
  dlg.answer = "/sounds/bell.wav";
  std::string shown;
  WhenModal([&](HWND hDlg) {
    Pump();
    // Opens the file choice, which RotateDlg answers; the label then shows only the last part of
    // the path.
    Click(hDlg, 580);
    char buffer[64] = {};
    ::GetDlgItemText(hDlg, 579, buffer, sizeof buffer);
    shown = buffer;
    EXPECT_TRUE(platform::test::CaptureWindowToPng(hDlg, ShotPath("board_rotation_settings")));
    Click(hDlg, IDOK);
  });
  ASSERT_EQ(dlg.DoModal(), IDOK);
  EXPECT_EQ(shown, "...\\bell.wav");
  EXPECT_EQ(dlg.initial, GetCurrentDirectoryA() + "/Data/Alert.wav");
  EXPECT_EQ(fs::current_path().string(), fs::path(temp_).string()) << "the current directory is restored";
  CProfile profile(boardviews::SearchSettingsPath(), "STAutoRotate");
  // The full path is stored although the dialog shows it shortened, and the interval nobody
  // touched is written with its default.
  EXPECT_EQ(profile.GetProfileStringA("Path", ""), "/sounds/bell.wav");
  EXPECT_EQ(profile.GetProfileIntA("Time", 0), 5);
}

}  // namespace settingstest
