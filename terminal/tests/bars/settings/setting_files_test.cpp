// The setting record's eight files: what a load gives for missing and stored values, what a
// save writes, the factory loaders, and saves that cannot replace a file.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <map>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "bars/settings/setting_files.h"
#include "basekit/profile.h"
#include "basekit/screenmsg.h"
#include "core/protocol/window_messages.h"
#include "platform/testing/faults.h"
#include "platform/testing/file_size_limit.h"
#include "support/app_fixture.h"

namespace {

namespace fs = std::filesystem;

// The names a save must leave in the user folder, and the count from which the failure tests work
// out how many failures they must at least have seen. SetBaseFile.ini is the one reported when no
// file can be written.
const char* const kSettingFiles[] = {"SetBaseFile.ini", "SetBackFile.ini", "SetScreenFile.ini", "SetInfo.ini",
                                     "AccelFile.ini",   "SetMainTB.ini",   "SetupScreenMode.ini", "SetupSpot.ini"};

class SettingFilesTest : public ::testing::Test {
 protected:
  // The application object comes first, then the temporary program folder, then the record with
  // its initial values. A test that needs a second record pairs InitSetupInfo and FreeSetupInfo
  // itself.
  void SetUp() override {
    termtest::EnsureApp();
    folder_ = std::make_unique<termtest::TempProgramFolder>();
    InitSetupInfo(info_);
  }
  void TearDown() override {
    FreeSetupInfo(info_);
    folder_.reset();
  }

  std::string User(const char* name) const { return std::string("SysFiles/User/") + name; }
  // Lists whatever lies in the folder, not just the known names, so a leftover temporary file
  // shows up in a comparison. The folder must exist, otherwise the directory iterator throws.
  std::set<std::string> UserFolder() const {
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(folder_->File("SysFiles/User"))) names.insert(e.path().filename());
    return names;
  }

  std::unique_ptr<termtest::TempProgramFolder> folder_;
  SETUP_INFO info_{};
};

TEST_F(SettingFilesTest, AnEmptyOrMissingUserFolderLoadsTheFileDefaults) {
  // Both runs must end alike: a missing folder is made by the load, and neither run may write a
  // file.
  for (bool bFolderThere : {true, false}) {
    SCOPED_TRACE(bFolderThere ? "empty folder" : "no folder");
    fs::remove_all(folder_->File("SysFiles/User"));
    if (bFolderThere) fs::create_directories(folder_->File("SysFiles/User"));
    SETUP_INFO s{};
    // The initial values differ on purpose from what a load gives for a missing key. Index[0]
    // starts at 0 and must become 5, BackColor goes from 0xAE9990 to 0x999999; a load that left
    // fields alone when their key is missing would fail the rows marked "initially".
    InitSetupInfo(s);
    LoadSetupFiles(&s);
    // Values are copied into the rows after the load, so the table must stay below the
    // LoadSetupFiles call. The six Show values are joined with &, so a single 0 among them makes
    // the row fail.
    struct Row {
      const char* field;
      int value, expected;
    } const rows[] = {
        {"ShowLastScreen", s.ShowLastScreen, 1},
        {"AlwaysScreen", s.AlwaysScreen, 1},
        {"UserDefineScreen (initially -1)", s.UserDefineScreen, 0},
        {"UseReLogin", s.UseReLogin, 0},
        {"ReLoginStartTime_Number", s.ReLoginStartTime_Number, 85000},
        {"ReLoginEndTime_Number", s.ReLoginEndTime_Number, 153000},
        {"BackColor (initially 0xAE9990)", (int)s.BackColor, 0x999999},
        {"ScreenColorSel", s.ScreenColorSel, 0},
        {"Index_000 (initially 0)", s.Index[0], 5},
        {"Index_001", s.Index[1], 0},
        {"Index_002", s.Index[2], 1},
        {"Index_003", s.Index[3], 2},
        {"Index_004", s.Index[4], 3},
        {"Index_005", s.Index[5], 4},
        {"Show_000..005 all shown", s.Show[0] & s.Show[1] & s.Show[2] & s.Show[3] & s.Show[4] & s.Show[5], 1},
        {"NewScreenCouple (initially 0)", s.NewScreenCouple, 1},
        {"ConPer (initially 0)", (int)s.ConPer, 100},
        {"UseMode (initially 2)", s.UseMode, 0},
        {"UseServerTime (initially 1)", s.UseServerTime, 0},
    };
    for (const Row& r : rows) EXPECT_EQ(r.value, r.expected) << r.field;
    EXPECT_STREQ(s.NetErrorSndPath, ".\\data\\Sound\\Alert.wav");
    EXPECT_STREQ(s.PicturePath, ".\\Data\\Image\\BackGround.bmp");
    EXPECT_TRUE(fs::is_directory(folder_->File("SysFiles/User"))) << "the folder is made";
    EXPECT_TRUE(UserFolder().empty()) << "and no file is";
    // Each pass has its own record and must free it, since the fixture frees info_ alone.
    FreeSetupInfo(s);
  }
  LoadSetupFiles(nullptr);  // does nothing
}

// Stored values that a load or a save does not take as they are.
TEST_F(SettingFilesTest, StoredValuesThatLoadingAndSavingOverride) {
  // One file with the given text is the whole user folder of a case; the remaining fields load
  // from their defaults.
  struct Case {
    const char* what;
    const char* file;
    const char* text;
    std::function<void(const SETUP_INFO&)> check;
  } const cases[] = {
      {"UseServerTime 1 loads as 0", "SetBaseFile.ini", "[Global_Setting]\r\nUseServerTime=1\r\n",
       [](const SETUP_INFO& s) { EXPECT_EQ(s.UseServerTime, 0); }},
      {"UseOneClickCode 0 loads as 1", "SetBaseFile.ini", "[Global_Setting]\r\nUseOneClickCode=0\r\n",
       [](const SETUP_INFO& s) { EXPECT_EQ(s.UseOneClickCode, 1); }},
      {"ScreenColorSel 7 loads as 0", "SetScreenFile.ini", "[ScreenColor_Setting]\r\nScreenColorSel=7\r\n",
       [](const SETUP_INFO& s) { EXPECT_EQ(s.ScreenColorSel, 0); }},
      {"ScreenColorSel -1 loads as 0", "SetScreenFile.ini", "[ScreenColor_Setting]\r\nScreenColorSel=-1\r\n",
       [](const SETUP_INFO& s) { EXPECT_EQ(s.ScreenColorSel, 0); }},
      {"ScreenColorSel 3 loads as 3", "SetScreenFile.ini", "[ScreenColor_Setting]\r\nScreenColorSel=3\r\n",
       [](const SETUP_INFO& s) { EXPECT_EQ(s.ScreenColorSel, 3); }},
      {"TotalCount 4 still loads six positions", "SetMainTB.ini",
       "[MainTB_Setting]\r\nTotalCount=4\r\nIndex_004=1\r\nIndex_005=0\r\nShow_005=0\r\n",
       [](const SETUP_INFO& s) {
         // The stored count is ignored in both directions: the record says 6, and positions 4 and
         // 5, which a count of 4 would leave out, are still read from the file.
         EXPECT_EQ(s.TotalCount, 6);
         EXPECT_EQ(s.Index[4], 1);
         EXPECT_EQ(s.Index[5], 0);
         EXPECT_EQ(s.Show[5], 0);
       }},
      {"ConPer 12 loads as 12.0", "SetupSpot.ini", "[Spot_Setting]\r\nConPer=12\r\n",
       [](const SETUP_INFO& s) { EXPECT_DOUBLE_EQ(s.ConPer, 12.0); }},
      {"ConPer is read as a whole number", "SetupSpot.ini", "[Spot_Setting]\r\nConPer=12.9\r\n",
       [](const SETUP_INFO& s) { EXPECT_DOUBLE_EQ(s.ConPer, 12.0); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Emptied for each case, so that a file written by the one before cannot supply a value.
    fs::remove_all(folder_->File("SysFiles/User"));
    folder_->Write(User(c.file), c.text);
    SETUP_INFO s{};
    InitSetupInfo(s);
    LoadSetupFiles(&s);
    c.check(s);
    FreeSetupInfo(s);
  }

  // What the save writes back.
  fs::remove_all(folder_->File("SysFiles/User"));
  // Chosen to differ from what the save must write: 0 loads as 1 and goes back as 1, and the
  // version is written as 2 whether the file held 5 or the record holds 7.
  folder_->Write(User("SetBaseFile.ini"), "[Global_Setting]\r\nUseOneClickCode=0\r\nnSerVersion=5\r\n");
  folder_->Write(User("SetMainTB.ini"), "[MainTB_Setting]\r\nTotalCount=4\r\n");
  folder_->Write(User("SetupScreenMode.ini"), "[MainTB_Setting]\r\nSelectScreenMode=1\r\n"
                                              "[SCREENLISTTB_SETTING]\r\nShowButtons=0\r\n");
  LoadSetupFiles(&info_);
  // Saved as a whole number with the fraction cut off, not rounded: 12.9 gives "12".
  info_.ConPer = 12.9;
  info_.nSerVersion = 7;
  // Position 0 gets index 5 and is hidden, position 1 gets index 4 and is shown, and so on to
  // position 5 with index 0, shown. The exact text expected below follows from these pairs.
  for (int i = 0; i < 6; ++i) {
    info_.Index[i] = 5 - i;
    info_.Show[i] = i % 2;
  }
  ASSERT_TRUE(SaveSetupFiles(&info_));
  CProfile base(folder_->File(User("SetBaseFile.ini")).c_str(), "Global_Setting");
  // The fallback -1 tells a key that is missing from one that was written.
  EXPECT_EQ(base.GetProfileIntA("UseOneClickCode", -1), 1);
  EXPECT_EQ(base.GetProfileIntA("nSerVersion", -1), 2);
  EXPECT_EQ(CProfile(folder_->File(User("SetupSpot.ini")).c_str(), "Spot_Setting").GetProfileStringA("ConPer", ""),
            "12");
  // Compared as whole text, so the order of the keys, the line ends and the corrected TotalCount
  // are all fixed by this check.
  EXPECT_EQ(folder_->Read(User("SetMainTB.ini")),
            "[MainTB_Setting]\r\nTotalCount=6\r\nMainTB_Version=0\r\nMainTB_DoubleLine=0\r\n"
            "Index_000=5\r\nShow_000=0\r\nIndex_001=4\r\nShow_001=1\r\nIndex_002=3\r\nShow_002=0\r\n"
            "Index_003=2\r\nShow_003=1\r\nIndex_004=1\r\nShow_004=0\r\nIndex_005=0\r\nShow_005=1\r\n");
  // Two sections share this file. The save must replace the first and carry over the second, which
  // belongs to other settings and is not in the record.
  EXPECT_EQ(folder_->Read(User("SetupScreenMode.ini")),
            "[MainTB_Setting]\r\nSelectScreenMode=1\r\nNewScreenCouple=1\r\nVirtualScreenCouple=0\r\nnSerVersion=2\r\n"
            "[SCREENLISTTB_SETTING]\r\nShowButtons=0\r\n")
      << "the screen-list section stays";
}

// Every field that has a key comes back from a save; the others load as the loader sets them.
TEST_F(SettingFilesTest, ASaveLoadsBackEveryField) {
  // Pointers to members let one table both fill the record before the save and compare it after
  // the load. A new int field with a key of its own needs a row here to be covered.
  struct Field {
    const char* name;
    int SETUP_INFO::*member;
    int reloaded;  // what a load gives for a field it overrides; kStored for the others
  };
  // Marks a field that must come back as saved. It is far from the values given out below and from
  // the overridden results, so it cannot be taken for either.
  constexpr int kStored = 0x7fffffff;
  const Field fields[] = {
      {"SecTime", &SETUP_INFO::SecTime, kStored},
      {"ShowLastScreen", &SETUP_INFO::ShowLastScreen, kStored},
      {"AlwaysScreen", &SETUP_INFO::AlwaysScreen, kStored},
      {"ShowUserScreen", &SETUP_INFO::ShowUserScreen, kStored},
      {"UseSeriesfeed", &SETUP_INFO::UseSeriesfeed, kStored},
      {"UseOneClickCode", &SETUP_INFO::UseOneClickCode, 1},
      {"ScreenLink", &SETUP_INFO::ScreenLink, 1},
      {"ShowTrayICon", &SETUP_INFO::ShowTrayICon, kStored},
      {"ShowTraySignal", &SETUP_INFO::ShowTraySignal, kStored},
      {"TopmostAlertNotice", &SETUP_INFO::TopmostAlertNotice, kStored},
      {"ShowErrorMsg", &SETUP_INFO::ShowErrorMsg, kStored},
      {"UseServerTime", &SETUP_INFO::UseServerTime, 0},
      {"TopmostNetErrorMsg", &SETUP_INFO::TopmostNetErrorMsg, kStored},
      {"UseNetErrorSnd", &SETUP_INFO::UseNetErrorSnd, kStored},
      {"UserDefineScreen", &SETUP_INFO::UserDefineScreen, kStored},
      {"FirstTickDelay", &SETUP_INFO::FirstTickDelay, kStored},
      {"UseChartDataEndTime", &SETUP_INFO::UseChartDataEndTime, kStored},
      {"nSerVersion", &SETUP_INFO::nSerVersion, 2},
      {"UseAllGawonjang", &SETUP_INFO::UseAllGawonjang, kStored},
      {"UseReLogin", &SETUP_INFO::UseReLogin, kStored},
      {"ReLoginStartTime_Number", &SETUP_INFO::ReLoginStartTime_Number, kStored},
      {"ReLoginEndTime_Number", &SETUP_INFO::ReLoginEndTime_Number, kStored},
      {"StrikePriceSort", &SETUP_INFO::StrikePriceSort, kStored},
      {"CheckPicture", &SETUP_INFO::CheckPicture, kStored},
      {"ScreenColorSel", &SETUP_INFO::ScreenColorSel, kStored},
      {"AllCheck", &SETUP_INFO::AllCheck, kStored},
      {"ScreenCheck", &SETUP_INFO::ScreenCheck, kStored},
      {"ToolbarCheck", &SETUP_INFO::ToolbarCheck, kStored},
      {"TickerCheck", &SETUP_INFO::TickerCheck, kStored},
      {"AccelCheck", &SETUP_INFO::AccelCheck, kStored},
      {"BackCheck", &SETUP_INFO::BackCheck, kStored},
      {"BaseCheck", &SETUP_INFO::BaseCheck, kStored},
      {"MenuCheck", &SETUP_INFO::MenuCheck, kStored},
      {"Check_Accel", &SETUP_INFO::Check_Accel, kStored},
      {"Check_Ctrl", &SETUP_INFO::Check_Ctrl, kStored},
      {"Check_Shift", &SETUP_INFO::Check_Shift, kStored},
      {"Check_AccelEscKeyUse", &SETUP_INFO::Check_AccelEscKeyUse, kStored},
      {"Check_AccelHomeKeyUse", &SETUP_INFO::Check_AccelHomeKeyUse, kStored},
      {"MainTB_Version", &SETUP_INFO::MainTB_Version, kStored},
      {"MainTB_DoubleLine", &SETUP_INFO::MainTB_DoubleLine, kStored},
      {"TotalCount", &SETUP_INFO::TotalCount, 6},
      {"SelectScreenMode", &SETUP_INFO::SelectScreenMode, kStored},
      {"NewScreenCouple", &SETUP_INFO::NewScreenCouple, kStored},
      {"VirtualScreenCouple", &SETUP_INFO::VirtualScreenCouple, kStored},
      {"ScreenModeSpare1", &SETUP_INFO::ScreenModeSpare1, 0},
      {"UseMode", &SETUP_INFO::UseMode, kStored},
      {"ConChange", &SETUP_INFO::ConChange, kStored},
      {"ConDay", &SETUP_INFO::ConDay, kStored},
  };
  int n = 100;
  // Each field gets a number of its own, 100 for SecTime, 101 for ShowLastScreen and so on. Two
  // fields that swapped keys, or one that fell back to a default, would then be noticed.
  for (const Field& f : fields) info_.*f.member = n++;
  // The number given by the loop is above 3 and would load as 0, so this field needs a valid value
  // to show that it is stored.
  info_.ScreenColorSel = 2;  // 0-3 load as stored
  info_.ReLoginStartTime_Number = 91500;
  info_.ReLoginEndTime_Number = 145959;
  info_.BackColor = 0x123456;
  for (int i = 0; i < 6; ++i) {
    // Gives 2, 3, 4, 5, 0, 1, which differs at each position from the default order 5, 0, 1, 2, 3,
    // 4, so a position that was not saved cannot pass by chance.
    info_.Index[i] = (i + 2) % 6;
    info_.Show[i] = i == 3 ? 0 : 1;
  }
  info_.ConPer = 42.75;
  SetSetupText(info_.NetErrorSndPath, ".\\data\\Sound\\Other.wav");
  // A name outside ASCII shows that the text goes through the file unchanged.
  SetSetupText(info_.PicturePath, ".\\Data\\Image\\其他.bmp");
  ASSERT_TRUE(SaveSetupFiles(&info_));
  // The first save creates the files, the second has to replace existing ones.
  ASSERT_TRUE(SaveSetupFiles(&info_)) << "a second save replaces the files";
  std::set<std::string> expected(std::begin(kSettingFiles), std::end(kSettingFiles));
  expected.insert("launcher.ini");  // the program folder's own
  EXPECT_EQ(UserFolder(), expected) << "eight files and nothing else";

  // Loaded into a fresh record, so what it holds can come only from the files or the defaults.
  SETUP_INFO back{};
  InitSetupInfo(back);
  LoadSetupFiles(&back);
  // UseOneClickCode, for instance, is compared with 1 and not with its number from the loop, while
  // SecTime must come back as 100.
  for (const Field& f : fields)
    EXPECT_EQ(back.*f.member, f.reloaded == kStored ? info_.*f.member : f.reloaded) << f.name;
  EXPECT_EQ(back.BackColor, 0x123456u);
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(back.Index[i], info_.Index[i]) << i;
    EXPECT_EQ(back.Show[i], info_.Show[i]) << i;
  }
  EXPECT_DOUBLE_EQ(back.ConPer, 42.0) << "stored as a whole number";
  EXPECT_STREQ(back.NetErrorSndPath, ".\\data\\Sound\\Other.wav");
  EXPECT_STREQ(back.PicturePath, ".\\Data\\Image\\其他.bmp");
  FreeSetupInfo(back);
}

// The factory loaders read "\SysFiles\Default\" section by section; the screen mode has no
// factory copy and stays.
TEST_F(SettingFilesTest, DefaultLoadersReadTheFactoryFilesAndKeepTheScreenMode) {
  folder_->Write("SysFiles/Default/SetBaseFile.ini", "[Global_Setting]\r\nSecTime=9\r\nUseServerTime=1\r\n");
  folder_->Write("SysFiles/Default/SetBackFile.ini", "[BackColor_Setting]\r\nBackColor=255\r\n");
  folder_->Write("SysFiles/Default/SetScreenFile.ini", "[ScreenColor_Setting]\r\nScreenColorSel=2\r\n");
  folder_->Write("SysFiles/Default/SetInfo.ini", "[InfoManager_Setting]\r\nMenuCheck=0\r\n");
  folder_->Write("SysFiles/Default/AccelFile.ini", "[Accel_Setting]\r\nCheck_Shift=1\r\n");
  folder_->Write("SysFiles/Default/SetMainTB.ini", "[MainTB_Setting]\r\nMainTB_DoubleLine=1\r\n");
  folder_->Write("SysFiles/Default/SetupSpot.ini", "[Spot_Setting]\r\nConPer=80\r\n");
  // A decoy: the loader for all sections must not read it, so SelectScreenMode has to stay 4 and
  // not become 1.
  folder_->Write("SysFiles/Default/SetupScreenMode.ini", "[MainTB_Setting]\r\nSelectScreenMode=1\r\n");
  // A second decoy: a loader that took the user's copy would give 30 for SecTime, where the
  // factory file has 9.
  folder_->Write(User("SetBaseFile.ini"), "[Global_Setting]\r\nSecTime=30\r\n");

  struct Case {
    const char* what;
    // Each loader fills its own section and leaves the rest, which is why every case starts from a
    // newly initialised record.
    void (*load)(SETUP_INFO*);
    std::function<void(const SETUP_INFO&)> check;
  } const cases[] = {
      {"Global_Setting", LoadDefaultGlobalSetting,
       [](const SETUP_INFO& s) {
         EXPECT_EQ(s.SecTime, 9);
         // The factory file stores 1, so the rule that this field loads as 0 holds for the factory
         // copy too.
         EXPECT_EQ(s.UseServerTime, 0);
         EXPECT_EQ(s.BackColor, 0xAE9990u) << "other sections untouched";
       }},
      {"BackColor_Setting", LoadDefaultBackColorSetting, [](const SETUP_INFO& s) { EXPECT_EQ(s.BackColor, 255u); }},
      {"ScreenColor_Setting", LoadDefaultScreenColorSetting,
       [](const SETUP_INFO& s) { EXPECT_EQ(s.ScreenColorSel, 2); }},
      {"InfoManager_Setting", LoadDefaultInfoManagerSetting, [](const SETUP_INFO& s) { EXPECT_EQ(s.MenuCheck, 0); }},
      {"Accel_Setting", LoadDefaultAccelSetting, [](const SETUP_INFO& s) { EXPECT_EQ(s.Check_Shift, 1); }},
      {"MainTB_Setting", LoadDefaultMainTBSetting,
       [](const SETUP_INFO& s) {
         EXPECT_EQ(s.MainTB_DoubleLine, 1);
         EXPECT_EQ(s.Index[0], 5) << "a missing key gives the file default";
       }},
      {"Spot_Setting", LoadDefaultSpotSetting, [](const SETUP_INFO& s) { EXPECT_DOUBLE_EQ(s.ConPer, 80.0); }},
      {"all seven", LoadDefaultSetupFiles,
       [](const SETUP_INFO& s) {
         EXPECT_EQ(s.SecTime, 9);
         EXPECT_EQ(s.ScreenColorSel, 2);
         EXPECT_DOUBLE_EQ(s.ConPer, 80.0);
         EXPECT_EQ(s.SelectScreenMode, 4);
         EXPECT_EQ(s.NewScreenCouple, 5);
         EXPECT_EQ(s.VirtualScreenCouple, 6);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SETUP_INFO s{};
    InitSetupInfo(s);
    // Values that appear neither in the factory files nor among the file defaults, so any touch by
    // a loader would be seen.
    s.SelectScreenMode = 4;
    s.NewScreenCouple = 5;
    s.VirtualScreenCouple = 6;
    c.load(&s);
    c.check(s);
    // Every loader must accept a null record and simply return.
    c.load(nullptr);
    FreeSetupInfo(s);
  }

  fs::remove_all(folder_->File("SysFiles/Default"));
  SETUP_INFO s{};
  InitSetupInfo(s);
  LoadDefaultSetupFiles(&s);
  // InitSetupInfo leaves 0 here, so 5 shows that the load ran with its defaults and did not stop
  // at the missing folder.
  EXPECT_EQ(s.Index[0], 5) << "a missing factory file gives the file defaults";
  EXPECT_TRUE(fs::is_directory(folder_->File("SysFiles/Default"))) << "and its folder is made";
  FreeSetupInfo(s);
}

// A window standing in for the main frame: counts log lines and message boxes.
class FrameStandIn : public CWnd {
 public:
  std::vector<std::string> logs;
  std::vector<std::string> boxes;
  std::vector<int> boxKinds;

 protected:
  // Both messages carry pointers that belong to the sender, so the texts are copied into strings
  // before returning. A null box text is kept as an empty one, and a box is answered with IDOK at
  // once, so no test waits for a user.
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_TIV_WRITE_LOG) {
      logs.push_back(reinterpret_cast<LPCSTR>(lParam));
      return 1;
    }
    if (message == WM_TIV_SHOW_MESSAGE && wParam != 0) {
      const auto* box = reinterpret_cast<const SCREEN_MSGBOX_INFO*>(wParam);
      boxes.push_back(box->lpszText != nullptr ? box->lpszText : "");
      boxKinds.push_back(box->nSuppressible);
      return IDOK;
    }
    return CWnd::WindowProc(message, wParam, lParam);
  }
};

// A save that cannot replace its files keeps every previous file byte for byte, leaves no
// temporary file, answers failure and shows one box naming the first file.
TEST_F(SettingFilesTest, ASaveThatCannotReplaceAFileKeepsItAndSaysSo) {
  FrameStandIn frame;
  ASSERT_TRUE(frame.CreateEx(0, AfxRegisterWndClass(0), "frame", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
  // The pointer must be put back at the end: the frame is a local object, and later tests share
  // the application.
  CWnd* oldMain = AfxGetApp()->m_pMainWnd;
  AfxGetApp()->m_pMainWnd = &frame;

  // Each save lambda sets up its own obstacle and takes it away before returning, so the checks
  // afterwards and the next case work on a normal folder.
  struct Case {
    const char* what;
    const char* firstFailed;      // the file the box names
    // Listed per case because a save does not stop being useful when one file fails: in the last
    // case only SetBaseFile.ini is required to stay, the others may already hold new text.
    std::set<std::string> kept;   // files that must stay as they were
    std::function<bool()> save;   // true when the save answered success
    bool needsUnprivileged;
  } const cases[] = {
      {"a full disk", "SetBaseFile.ini", {std::begin(kSettingFiles), std::end(kSettingFiles)},
       [&] {
         // The limit lasts as long as this object, that is, for this one save.
         platform::test::FileSizeLimit limit(16);
         return SaveSetupFilesReported(&info_, &frame) != FALSE;
       },
       false},
      {"a read-only folder", "SetBaseFile.ini", {std::begin(kSettingFiles), std::end(kSettingFiles)},
       [&] {
         // Without write permission on the folder no new file can be made in it and none renamed,
         // though the files themselves stay readable. The permission is returned before the result
         // is, or the next remove_all would fail.
         fs::permissions(folder_->File("SysFiles/User"), fs::perms::owner_write, fs::perm_options::remove);
         const bool ok = SaveSetupFilesReported(&info_, &frame) != FALSE;
         fs::permissions(folder_->File("SysFiles/User"), fs::perms::owner_write, fs::perm_options::add);
         return ok;
       },
       true},
      {"one file the disk cannot take", "SetBaseFile.ini", {"SetBaseFile.ini"},
       [&] {
         // The general section is the only one past 400 bytes.
         platform::test::FileSizeLimit limit(400);
         return SaveSetupFilesReported(&info_, &frame) != FALSE;
       },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.needsUnprivileged && geteuid() == 0) continue;  // root writes into any folder
    fs::remove_all(folder_->File("SysFiles/User"));
    // The previous text has a comment line and a section named after the file, which is none of
    // the sections a save writes. A file that was saved after all can therefore not look
    // unchanged.
    for (const char* name : kSettingFiles) folder_->Write(User(name), std::string("; before\r\n[") + name + "]\r\n");
    const std::set<std::string> before = UserFolder();
    // Cleared for each case, so the counts of exactly one box and one log line refer to this save.
    frame.logs.clear();
    frame.boxes.clear();
    frame.boxKinds.clear();
    info_.SecTime = 77;

    EXPECT_FALSE(c.save());
    // Compared byte for byte, which also catches a file that was emptied or cut before the write
    // failed.
    for (const std::string& name : c.kept)
      EXPECT_EQ(folder_->Read(User(name.c_str())), "; before\r\n[" + name + "]\r\n") << name;
    // The names must be the same as before, so a partly written copy has to be removed even when
    // the save fails.
    EXPECT_EQ(UserFolder(), before) << "no temporary file stays";
    ASSERT_EQ(frame.boxes.size(), 1u);
    EXPECT_EQ(frame.boxKinds[0], 4);
    EXPECT_NE(frame.boxes[0].find(c.firstFailed), std::string::npos) << frame.boxes[0];
    ASSERT_EQ(frame.logs.size(), 1u);
    EXPECT_NE(frame.logs[0].find(c.firstFailed), std::string::npos) << frame.logs[0];
    EXPECT_EQ(info_.SecTime, 77) << "the record in memory stays";
  }

  // The same file set, writable again: no box.
  frame.boxes.clear();
  // The obstacles are gone by now, so a success here also shows that the failed saves left nothing
  // behind that blocks the next one.
  EXPECT_TRUE(SaveSetupFilesReported(&info_, &frame));
  EXPECT_TRUE(frame.boxes.empty());
  // Filled beforehand, so that the check below sees whether the call empties it on success.
  CString failed = "x";
  EXPECT_TRUE(SaveSetupFiles(nullptr, &failed)) << "a null record writes nothing";
  EXPECT_TRUE(failed.IsEmpty());

  AfxGetApp()->m_pMainWnd = oldMain;
  frame.DestroyWindow();
}

// The eight files saved with the disk failing at any one read, write, flush, sync or rename:
// each file is its previous text or its whole new one, nothing stays beside them, and one
// box and one log line name the file not written.
TEST_F(SettingFilesTest, ASaveFailedAtAnyFileCallKeepsEachFileWholeAndSaysSoOnce) {
  FrameStandIn frame;
  ASSERT_TRUE(frame.CreateEx(0, AfxRegisterWndClass(0), "frame", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
  CWnd* oldMain = AfxGetApp()->m_pMainWnd;
  AfxGetApp()->m_pMainWnd = &frame;  // the boxes go to the main window
  using Snapshot = std::map<std::string, std::string>;
  // Maps each name in the folder to its full text; a stray file would make the map larger than the
  // expected set of names.
  auto snapshot = [&] {
    Snapshot files;
    for (const std::string& name : UserFolder()) files[name] = folder_->Read(User(name.c_str()));
    return files;
  };
  info_.SecTime = 45;
  // Makes all eight files exist before the names are listed, so the list is what the folder must
  // contain after every run.
  for (const char* name : kSettingFiles) folder_->Write(User(name), "");
  const std::set<std::string> names = UserFolder();
  for (int error : {EIO, ENOSPC}) {
    SCOPED_TRACE(error);
    // The complete new text of a file is known only after the run that succeeds, so the results of
    // the failed runs are kept and judged at the end.
    std::vector<std::pair<std::string, Snapshot>> failed;  // the box and the files of each failed save
    // The first function makes one attempt with the folder put back to its previous state, the
    // second looks at an attempt in which a call failed, and the third at the attempt that got
    // through. The folder has to be reset inside the attempt, or a file renamed in one run would
    // count as changed in the next.
    const long runs = platform::test::ForEachFileFailure(
        platform::test::kEveryFileCall, error,
        [&] {
          for (const char* name : kSettingFiles) folder_->Write(User(name), std::string("; before\r\n[") + name + "]\r\n");
          frame.boxes.clear();
          frame.logs.clear();
          return SaveSetupFilesReported(&info_, &frame) != FALSE;
        },
        [&](long n, bool saved) {
          EXPECT_FALSE(saved) << "call " << n;
          // ASSERT leaves only this lambda, which is enough to keep the line that reads boxes[0]
          // from running on an empty list.
          ASSERT_EQ(frame.boxes.size(), 1u) << "call " << n;
          EXPECT_EQ(frame.logs.size(), 1u) << "call " << n;
          failed.emplace_back(frame.boxes[0], snapshot());
        },
        [&](bool saved) {
          EXPECT_TRUE(saved);
          EXPECT_TRUE(frame.boxes.empty());
          // Serves as the reference for the new text. It can be compared with the earlier runs
          // because each began from the same files and the same record.
          const Snapshot after = snapshot();
          EXPECT_EQ(UserFolder(), names) << "no copy stays";
          EXPECT_NE(after.at("SetBaseFile.ini").find("SecTime=45\r\n"), std::string::npos);
          for (const auto& [box, files] : failed) {
            SCOPED_TRACE(box);
            ASSERT_EQ(files.size(), names.size()) << "no copy stays";
            int named = 0;
            for (const char* name : kSettingFiles) {
              const std::string& text = files.at(name);
              const std::string previous = std::string("; before\r\n[") + name + "]\r\n";
              // A failure in the third file, say, may leave the first two new and the third old,
              // but a mix of both texts within one file is not accepted.
              EXPECT_TRUE(text == previous || text == after.at(name)) << name << " is cut";
              // Searching for the name is exact enough, as none of the eight names is contained in
              // another.
              if (box.find(name) == std::string::npos) continue;
              ++named;
              EXPECT_EQ(text, previous) << "the file the box names";
            }
            // The box must name one file, no more, even if several were not written.
            EXPECT_EQ(named, 1);
          }
        });
    // With eight files this asks for at least 24 runs. Without it the test would pass if the
    // failures were never reached.
    EXPECT_GE(runs, 3 * static_cast<long>(std::size(kSettingFiles))) << "a write, a sync and a rename of each file";
  }
  AfxGetApp()->m_pMainWnd = oldMain;
  frame.DestroyWindow();
}

// A save that fails at any one allocation or any one write says which failed: short of
// memory its box says memory, with a disk that refuses a write that the file cannot be
// written. Either way it answers failure, the box names the one file not written, which
// keeps its previous text, and the record in memory stays.
TEST_F(SettingFilesTest, AFailedSaveSaysWhetherMemoryOrTheDiskFailed) {
  FrameStandIn frame;
  ASSERT_TRUE(frame.CreateEx(0, AfxRegisterWndClass(0), "frame", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
  CWnd* oldMain = AfxGetApp()->m_pMainWnd;
  AfxGetApp()->m_pMainWnd = &frame;
  using Attempt = std::function<bool()>;
  using AfterFailure = std::function<void(long, bool)>;
  using AfterSuccess = std::function<void(bool)>;
  // Two different ways of making a save fail are put behind one function type, so that the same
  // checks run for both and the expected first line is all that differs.
  struct Case {
    const char* what;
    const char* said;  // the box's first line
    std::function<void(Attempt, AfterFailure, AfterSuccess)> run;
  } const cases[] = {
      {"memory", "设置未能保存: 内存不足\n",
       [](Attempt a, AfterFailure f, AfterSuccess s) { platform::test::ForEachAllocationFailure(a, f, s); }},
      {"the disk", "设置未能保存: 无法写入文件\n",
       [](Attempt a, AfterFailure f, AfterSuccess s) {
         // Limited to write calls, unlike the test before, so that each failure here is a refused
         // write.
         platform::test::ForEachFileFailure(platform::test::Calls(platform::FileCall::kWrite), ENOSPC, a, f, s);
       }},
  };
  info_.SecTime = 45;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Counted by the failure function through a reference, since the function type of the table
    // returns no number of runs.
    int failures = 0;
    c.run(
        [&] {
          // Written anew for each attempt, so that the file named in the box can be compared with
          // its previous text whatever earlier attempts saved.
          for (const char* name : kSettingFiles) folder_->Write(User(name), std::string("; before\r\n[") + name + "]\r\n");
          frame.boxes.clear();
          return SaveSetupFilesReported(&info_, &frame) != FALSE;
        },
        [&](long n, bool saved) {
          SCOPED_TRACE(n);
          ++failures;
          EXPECT_FALSE(saved);
          ASSERT_EQ(frame.boxes.size(), 1u);
          const std::string& box = frame.boxes[0];
          // rfind with position 0 can match only at the start, so the result 0 means that the box
          // begins with the expected line.
          EXPECT_EQ(box.rfind(c.said, 0), 0u) << box;
          int named = 0;
          // The file named in the box is looked up in the folder at once: it must still hold the
          // previous text, while nothing is asked here of the files that are not named.
          for (const char* name : kSettingFiles) {
            if (box.find(name) == std::string::npos) continue;
            ++named;
            EXPECT_EQ(folder_->Read(User(name)), std::string("; before\r\n[") + name + "]\r\n") << name;
          }
          EXPECT_EQ(named, 1) << box;
          EXPECT_EQ(info_.SecTime, 45) << "the record in memory stays";
        },
        [&](bool saved) {
          EXPECT_TRUE(saved);
          EXPECT_TRUE(frame.boxes.empty());
          // The value set before the loop is in the file, so the last attempt was a real save and
          // not just one without an error.
          EXPECT_NE(folder_->Read(User("SetBaseFile.ini")).find("SecTime=45\r\n"), std::string::npos);
        });
    // At least eight failures are needed for one in each file; fewer would mean that some file was
    // saved without the failure reaching it.
    EXPECT_GE(failures, static_cast<int>(std::size(kSettingFiles))) << "a failure in each file";
  }
  // Put back before the frame is destroyed, so the application does not point at a window that is
  // gone.
  AfxGetApp()->m_pMainWnd = oldMain;
  frame.DestroyWindow();
}

}  // namespace
