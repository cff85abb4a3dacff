// The base settings page: what it shows of the general block and stores back, the
// reconnection modes with their consent, the enabling of its controls, the sound chooser
// and the consent dialog's text.
#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "bars/settings/pages/base_page.h"
#include "basekit/kitdata.h"
#include "basekit/screenmsg.h"
#include "core/protocol/window_messages.h"
#include "navigator/menufiles.h"
#include "platform/testing/capture.h"
#include "platform/testing/display.h"
#include "support/mainframe_fixture.h"

namespace base_page_test {

namespace fs = std::filesystem;

const fs::path g_distDir = fs::current_path();

MAINMENU Screen(char kind, const char* number = "", const char* title = "") {
  MAINMENU m;
  std::memset(&m, ' ', sizeof(m));
  m.kind = kind;
  m.division = 'N';
  m.viewMode = '0';
  m.image = 0;
  std::memcpy(m.screenNo, number, std::strlen(number));
  std::memcpy(m.title, title, std::strlen(title));
  std::memcpy(m.level, "fff", 3);
  return m;
}

std::string Cwd() {
  char path[PATH_MAX] = {};
  return getcwd(path, sizeof(path)) != nullptr ? path : "";
}

// The main window: keeps the message boxes.
class MainStandIn : public CWnd {
 public:
  std::vector<UINT> boxes;
  MainStandIn() { CreateEx(0, AfxRegisterWndClass(0), "main", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr); }
  ~MainStandIn() override { DestroyWindow(); }

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_TIV_SHOW_MESSAGE && wParam != 0) {
      boxes.push_back(reinterpret_cast<const SCREEN_MSGBOX_INFO*>(wParam)->nStringID);
      return IDOK;
    }
    return CWnd::WindowProc(message, wParam, lParam);
  }
};

// The page with its modal runs answered by the test.
class TestBasePage : public CSetupBase {
 public:
  INT_PTR consentAnswer = IDCANCEL;
  int consents = 0;
  std::function<INT_PTR(CFileDialog&)> soundDialog;

 protected:
  INT_PTR RunConsent() override {
    ++consents;
    return consentAnswer;
  }
  INT_PTR RunSoundDialog(CFileDialog& dlg) override { return soundDialog ? soundDialog(dlg) : IDCANCEL; }
};

class BasePageTest : public termtest::MainFrameTest {
 protected:
  void SetUp() override {
    MainFrameTest::SetUp();
    if (HasFatalFailure()) return;
    fs::create_directories(folder_->File("Table"));
    WriteMenuTableFile("Table\\menu_china.tbl",
                       {Screen('P', "", "行情"), Screen('N', "1101", "自选合约"), Screen('N', "2201", "下单"), Screen('X')});
    CMainMenuMan::ConvUserLevel("C3tester");
    CMainMenuMan::ConvUseOption('1');
    ASSERT_EQ(CMainMenuMan::SetMainMenuOnMemory(), 1);
    main_ = std::make_unique<MainStandIn>();
    AfxGetApp()->m_pMainWnd = main_.get();
    ASSERT_TRUE(host_.CreateEx(0, AfxRegisterWndClass(0), "host", WS_POPUP | WS_VISIBLE, 40, 40, 640, 480, nullptr,
                               nullptr));
    ASSERT_TRUE(page_.Create(CRect(0, 0, 622, 432), &host_, 457));
    InitSetupInfo(info_);
  }
  void TearDown() override {
    FreeSetupInfo(info_);
    if (page_.GetSafeHwnd() != nullptr) page_.DestroyWindow();
    if (host_.GetSafeHwnd() != nullptr) host_.DestroyWindow();
    AfxGetApp()->m_pMainWnd = nullptr;
    main_.reset();
    CMainMenuMan::ResetMainMenuOnMemory();
    CMainMenuMan::ConvUserLevel("");
    MainFrameTest::TearDown();
  }

  bool Checked(UINT nID) { return page_.GetDlgItem(nID)->SendMessage(BM_GETCHECK, 0, 0) == BST_CHECKED; }
  void Check(UINT nID, bool on) { page_.GetDlgItem(nID)->SendMessage(BM_SETCHECK, on ? BST_CHECKED : BST_UNCHECKED, 0); }
  bool Enabled(UINT nID) { return page_.GetDlgItem(nID)->IsWindowEnabled() != FALSE; }
  std::string Text(UINT nID) {
    CString text;
    page_.GetDlgItemText(nID, text);
    return (LPCSTR)text;
  }
  // A click as the button gives it: its check changes, then the page hears of it.
  void Click(UINT nID) {
    CWnd* pButton = page_.GetDlgItem(nID);
    const LONG style = pButton->GetStyle() & 0x0F;
    if (style == BS_AUTORADIOBUTTON) {
      for (UINT other : {kBaseCloseOnLoss, kBaseReconnect, kBaseKeepOnLoss, kBaseStrikeUp, kBaseStrikeDown})
        if ((other >= kBaseCloseOnLoss) == (nID >= kBaseCloseOnLoss)) Check(other, other == nID);
    } else if (style == BS_AUTOCHECKBOX) {
      Check(nID, !Checked(nID));
    }
    page_.SendMessage(WM_COMMAND, MAKEWPARAM(nID, BN_CLICKED), (LPARAM)pButton->GetSafeHwnd());
  }
  SYSTEMTIME PickerTime(UINT nID) {
    SYSTEMTIME st{};
    page_.GetDlgItem(nID)->SendMessage(DTM_GETSYSTEMTIME, 0, (LPARAM)&st);
    return st;
  }
  void SetPicker(UINT nID, WORD h, WORD m, WORD s) {
    SYSTEMTIME st = PickerTime(nID);
    st.wHour = h;
    st.wMinute = m;
    st.wSecond = s;
    page_.GetDlgItem(nID)->SendMessage(DTM_SETSYSTEMTIME, GDT_VALID, (LPARAM)&st);
  }
  static void Shot(HWND hWnd, const std::string& name) {
    platform::test::PumpMessages();
    const fs::path dir = g_distDir / "screenshots/terminal/settings";
    fs::create_directories(dir);
    EXPECT_TRUE(platform::test::CaptureWindowToPng(hWnd, (dir / (name + ".png")).string())) << name;
  }

  std::unique_ptr<MainStandIn> main_;
  CWnd host_;
  TestBasePage page_;
  SETUP_INFO info_{};
};

TEST(TimesOfDay, HhmmssNumbers) {
  struct Case {
    int number, h, m, s;
  } const cases[] = {{85000, 8, 50, 0}, {90507, 9, 5, 7}, {0, 0, 0, 0}, {235959, 23, 59, 59}, {153000, 15, 30, 0}};
  for (const Case& c : cases) {
    int h = -1, m = -1, s = -1;
    SplitTimeOfDay(c.number, h, m, s);
    EXPECT_EQ(h * 10000 + m * 100 + s, c.h * 10000 + c.m * 100 + c.s) << c.number;
    EXPECT_EQ(TimeOfDayNumber(c.h, c.m, c.s), c.number);
  }
}

TEST_F(BasePageTest, TheRecordIsShownAndStoredBack) {
  info_.ShowLastScreen = 1;
  info_.AlwaysScreen = 1;
  info_.ShowUserScreen = 0;
  info_.UseSeriesfeed = 1;
  info_.ShowTrayICon = 0;
  info_.ShowTraySignal = 1;
  info_.ShowErrorMsg = 1;
  info_.UseServerTime = 1;
  info_.FirstTickDelay = 1;
  info_.UseNetErrorSnd = 1;
  info_.TopmostNetErrorMsg = 0;
  info_.StrikePriceSort = 1;
  info_.SecTime = 15;
  info_.UseReLogin = 1;
  info_.ReLoginStartTime_Number = 85000;
  info_.ReLoginEndTime_Number = 153000;
  info_.UserDefineScreen = 2201;
  SetSetupText(info_.NetErrorSndPath, ".\\data\\Sound\\Alert.wav");
  info_.ScreenColorSel = 3;
  page_.ApplyRecord(&info_);

  EXPECT_TRUE(Checked(kBaseShowLastScreen));
  EXPECT_TRUE(Checked(kBaseServerTime));
  EXPECT_TRUE(Checked(kBaseStrikeDown));
  EXPECT_FALSE(Checked(kBaseStrikeUp));
  EXPECT_TRUE(Checked(kBaseReconnect));
  EXPECT_TRUE(Enabled(kBaseReLoginStart)) << "UseReLogin 1 enables the pickers at once";
  EXPECT_TRUE(Enabled(kBaseReLoginEnd));
  EXPECT_FALSE(Enabled(kBaseScreenName)) << "474 and 473 follow 472";
  EXPECT_FALSE(Enabled(kBaseFindScreen));
  EXPECT_EQ(Text(kBaseLockMinutes), "15");
  EXPECT_EQ(Text(kBaseSoundPath), "..\\Alert.wav");
  EXPECT_EQ(Text(kBaseScreenName), "下单");
  const SYSTEMTIME start = PickerTime(kBaseReLoginStart);
  EXPECT_EQ((int)start.wHour * 10000 + start.wMinute * 100 + start.wSecond, 85000) << "08:50:00";
  EXPECT_FALSE(page_.GetDlgItem(kBaseAlertNotice)->IsWindowVisible()) << "481 is made hidden";
  Shot(page_.GetSafeHwnd(), "base_page");

  SETUP_INFO out;
  InitSetupInfo(out);
  out.ScreenColorSel = 2;
  out.SelectScreenMode = 5;
  SetPicker(kBaseReLoginStart, 9, 5, 7);
  SetPicker(kBaseReLoginEnd, 7, 0, 0);  // before the start: stored as it is
  page_.SetDlgItemText(kBaseLockMinutes, "");
  page_.StoreSettings(&out);
  EXPECT_EQ(out.ShowLastScreen, 1);
  EXPECT_EQ(out.UseSeriesfeed, 1);
  EXPECT_EQ(out.ShowTrayICon, 0);
  EXPECT_EQ(out.ShowTraySignal, 1);
  EXPECT_EQ(out.FirstTickDelay, 1);
  EXPECT_EQ(out.UseNetErrorSnd, 1);
  EXPECT_EQ(out.UseServerTime, 0) << "a checked 483 still stores 0";
  EXPECT_EQ(out.SecTime, 0) << "an empty 466";
  EXPECT_EQ(out.ReLoginStartTime_Number, 90507);
  EXPECT_EQ(out.ReLoginEndTime_Number, 70000);
  EXPECT_EQ(out.UseReLogin, 1);
  EXPECT_EQ(out.StrikePriceSort, 1);
  EXPECT_EQ(out.UserDefineScreen, 2201);
  EXPECT_STREQ(out.NetErrorSndPath, ".\\data\\Sound\\Alert.wav");
  EXPECT_EQ(out.ScreenColorSel, 2) << "other blocks are not touched";
  EXPECT_EQ(out.SelectScreenMode, 5);
  FreeSetupInfo(out);
}

TEST_F(BasePageTest, ReconnectionNeedsConsent) {
  info_.UseReLogin = 0;
  page_.ApplyRecord(&info_);
  EXPECT_FALSE(Enabled(kBaseReLoginStart));

  // Declined: 11032 again and the pickers stay disabled.
  page_.consentAnswer = IDCANCEL;
  Click(kBaseReconnect);
  EXPECT_EQ(page_.consents, 1);
  EXPECT_EQ(page_.GetReconnectMode(), 0);
  EXPECT_TRUE(Checked(kBaseCloseOnLoss));
  EXPECT_FALSE(Checked(kBaseReconnect));
  EXPECT_FALSE(Enabled(kBaseReLoginStart));
  EXPECT_FALSE(Enabled(kBaseReLoginEnd));

  page_.consentAnswer = IDOK;
  Click(kBaseReconnect);
  EXPECT_EQ(page_.consents, 2);
  EXPECT_EQ(page_.GetReconnectMode(), 1);
  EXPECT_TRUE(Enabled(kBaseReLoginStart));
  Click(kBaseReconnect);
  EXPECT_EQ(page_.consents, 2) << "the mode already: no consent";

  Click(kBaseKeepOnLoss);
  EXPECT_EQ(page_.consents, 2) << "the other modes need none";
  EXPECT_EQ(page_.GetReconnectMode(), 2);
  EXPECT_FALSE(Enabled(kBaseReLoginStart));
  Click(kBaseCloseOnLoss);
  EXPECT_EQ(page_.GetReconnectMode(), 0);

  SETUP_INFO out;
  InitSetupInfo(out);
  page_.StoreSettings(&out);
  EXPECT_EQ(out.UseReLogin, 0);
  FreeSetupInfo(out);
}

TEST_F(BasePageTest, StartScreenControlsFollowTheirSwitches) {
  info_.AlwaysScreen = 1;
  info_.ShowUserScreen = 1;
  page_.ApplyRecord(&info_);
  EXPECT_TRUE(Enabled(kBaseScreenName));
  EXPECT_TRUE(Enabled(kBaseFindScreen));

  Click(kBaseAlwaysScreen);  // unchecked: 472 stays checked but everything under it is off
  EXPECT_TRUE(Checked(kBaseUserScreen));
  for (UINT nID : {kBaseUserScreen, kBaseSeriesfeed, kBaseFindScreen, kBaseScreenName})
    EXPECT_FALSE(Enabled(nID)) << nID;
  Click(kBaseAlwaysScreen);
  for (UINT nID : {kBaseUserScreen, kBaseSeriesfeed, kBaseFindScreen, kBaseScreenName})
    EXPECT_TRUE(Enabled(nID)) << nID;
  Click(kBaseUserScreen);
  EXPECT_FALSE(Enabled(kBaseFindScreen));
  EXPECT_FALSE(Enabled(kBaseScreenName));
  EXPECT_TRUE(Enabled(kBaseSeriesfeed));

  // The picker's choice is taken only for a screen the menu knows.
  EXPECT_EQ(page_.SendMessage(WM_COPY, 1101, 0), 0);
  EXPECT_EQ(Text(kBaseScreenName), "自选合约");
  EXPECT_EQ(page_.GetChosenScreen(), 1101);
  page_.SendMessage(WM_COPY, 9999, 0);
  EXPECT_EQ(Text(kBaseScreenName), "自选合约");
  EXPECT_EQ(page_.GetChosenScreen(), 1101);
}

TEST_F(BasePageTest, TheStrikeSortButtonsAlwaysShowTheRestartNotice) {
  page_.ApplyRecord(&info_);
  ASSERT_TRUE(Checked(kBaseStrikeUp));
  Click(kBaseStrikeUp);  // already checked
  Click(kBaseStrikeDown);
  Click(kBaseStrikeDown);
  EXPECT_EQ(main_->boxes, std::vector<UINT>(3, kStrikeSortNoticeString));
}

TEST_F(BasePageTest, TheSoundChooserOpensInTheSoundsFolderAndLeavesTheCurrentDirectory) {
  fs::create_directories(folder_->File("data/Sound"));
  const std::string start = Cwd();
  auto norm = [](const std::string& path) {
    std::string full = fs::absolute(path).lexically_normal().string();
    while (full.size() > 1 && full.back() == '/') full.pop_back();
    return full;
  };
  struct Case {
    const char* kept;
    std::string folder;  // where the dialog opens
  } const cases[] = {
      {".\\data\\Sound\\Alert.wav", start + "/data/Sound"},
      {"./data/Sound/Alert.wav", start + "/data/Sound"},
      {"Alert.wav", start},
      {"C:\\Program Files\\TIV\\Data\\Alert.wav", "/Program Files/TIV/Data"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kept);
    SetSetupText(info_.NetErrorSndPath, c.kept);
    page_.ApplyRecord(&info_);
    std::string during, initial;
    page_.soundDialog = [&](CFileDialog& dlg) {
      during = Cwd();
      initial = dlg.m_ofn.lpstrInitialDir != nullptr ? dlg.m_ofn.lpstrInitialDir : "";
      return IDCANCEL;
    };
    page_.SendMessage(WM_COMMAND, MAKEWPARAM(kBaseChooseSound, BN_CLICKED), 0);
    EXPECT_EQ(during, start) << "while the chooser is open";
    EXPECT_EQ(Cwd(), start) << "afterwards";
    EXPECT_EQ(norm(initial), norm(c.folder));
    EXPECT_EQ(page_.GetSoundPath(), CString(c.kept)) << "a cancelled chooser keeps the path";
  }

  // The platform's own dialog, closed once it is up: it opens in the folder and leaves the
  // current directory alone as well.
  SetSetupText(info_.NetErrorSndPath, ".\\data\\Sound\\Alert.wav");
  page_.ApplyRecord(&info_);
  static std::string s_during;
  static std::string s_folder;
  static CFileDialog* s_pDlg;
  static HWND s_hHost;
  s_during.clear();
  s_folder.clear();
  s_hHost = host_.GetSafeHwnd();
  page_.soundDialog = [&](CFileDialog& dlg) {
    s_pDlg = &dlg;
    const UINT_PTR timer = ::SetTimer(nullptr, 0, 20, [](HWND, UINT, UINT_PTR nTimer, DWORD) {
      HWND hDlg = ::GetActiveWindow();
      if (hDlg == nullptr || hDlg == s_hHost || !::IsWindowVisible(hDlg)) return;  // not up yet
      ::KillTimer(nullptr, nTimer);
      s_during = Cwd();
      s_folder = (LPCSTR)s_pDlg->GetFolderPath();
      ::PostMessage(hDlg, WM_COMMAND, IDCANCEL, 0);
    });
    const INT_PTR answer = dlg.DoModal();
    ::KillTimer(nullptr, timer);
    return answer;
  };
  page_.SendMessage(WM_COMMAND, MAKEWPARAM(kBaseChooseSound, BN_CLICKED), 0);
  EXPECT_EQ(s_during, start);
  EXPECT_EQ(norm(s_folder), norm(start + "/data/Sound"));
  EXPECT_EQ(Cwd(), start);

  // A chosen file becomes the kept path.
  folder_->Write("data/Sound/Bell.wav", "RIFF");
  SetSetupText(info_.NetErrorSndPath, ".\\data\\Sound\\Alert.wav");
  page_.ApplyRecord(&info_);
  page_.soundDialog = [&](CFileDialog& dlg) {
    std::strcpy(dlg.m_ofn.lpstrFile, (folder_->Path() + "/data/Sound/Bell.wav").c_str());
    return IDOK;
  };
  page_.SendMessage(WM_COMMAND, MAKEWPARAM(kBaseChooseSound, BN_CLICKED), 0);
  EXPECT_EQ(Text(kBaseSoundPath), "..\\Bell.wav");
  EXPECT_NE(std::string((LPCSTR)page_.GetSoundPath()).find("Bell.wav"), std::string::npos);
  EXPECT_EQ(Cwd(), start);
  // Playing goes through the platform; headless it plays nothing and fails nothing.
  page_.SendMessage(WM_COMMAND, MAKEWPARAM(kBasePlaySound, BN_CLICKED), 0);
}

// The consent dialog: seventeen rows of string 60600, one column, row 4 empty.
class ScriptedConsent : public CReLoginDlg {
 public:
  using CReLoginDlg::CReLoginDlg;
  std::function<void(ScriptedConsent&)> script;

 protected:
  BOOL OnInitDialog() override {
    const BOOL result = CReLoginDlg::OnInitDialog();
    SetTimer(77, 10, nullptr);
    return result;
  }
  LRESULT WindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam) override {
    if (nMsg == WM_TIMER && wParam == 77) {
      KillTimer(77);
      if (script) script(*this);
      if (ContinueModal()) SendMessage(WM_COMMAND, IDCANCEL);
      return 0;
    }
    return CReLoginDlg::WindowProc(nMsg, wParam, lParam);
  }
};

TEST_F(BasePageTest, TheConsentShowsTheConditionsRowByRow) {
  CString text;
  ASSERT_TRUE(text.LoadString(kReLoginWarningString));
  ScriptedConsent dlg(&host_);
  dlg.script = [&](ScriptedConsent& d) {
    CReLoginWarningGrid& grid = d.Grid();
    ASSERT_EQ(grid.GetNumberRows(), 17);
    ASSERT_EQ(grid.GetNumberCols(), 1);
    EXPECT_EQ(CString(grid.QuickGetText(0, 0)), ConvertStringTable(text, 0));
    EXPECT_EQ(CString(grid.QuickGetText(0, 4)), CString(""));
    EXPECT_EQ(CString(grid.QuickGetText(0, 3)), CString("如断接时，连续的重新连接操作最多只能做到10次。"));
    EXPECT_EQ(CString(grid.QuickGetText(0, 15)), CString("同意使用自动重新连接功能？"));
    EXPECT_EQ(CString(grid.QuickGetText(0, 16)), CString("")) << "the string has no field 16";
    CRect rc;
    grid.GetClientRect(rc);
    EXPECT_GE(grid.GetColWidth(0), rc.Width() - 2) << "the column fills the grid";
    CString caption;
    d.GetWindowText(caption);
    EXPECT_EQ(caption, CString("自动重新连接功能使用同意书"));
    Shot(d.GetSafeHwnd(), "relogin_consent");
    d.SendMessage(WM_COMMAND, IDOK);
  };
  EXPECT_EQ(dlg.DoModal(), IDOK);
}

}  // namespace base_page_test
