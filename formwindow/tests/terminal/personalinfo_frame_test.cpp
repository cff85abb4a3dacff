// The delivered personal-information form (0215) in the connected terminal: command 64010 runs
// it as a modal dialog over the frame, its fields take the log-in's own values and hostsim's
// answers for the user's accounts and the log-in's time.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <regex>
#include <string>

#include "core/protocol/window_messages.h"
#include "formparts/baseobject.h"
#include "formrunner/binding.h"
#include "formrunner/controls.h"
#include "formrunner/grid.h"
#include "formrunner/scripthost.h"
#include "formwindow/outerhosts.h"
#include "platform/testing/capture.h"
#include "support/connected_frame.h"
#include "symboltable/symboltable.h"

namespace personalinfo_test {

namespace fs = std::filesystem;

namespace {

using termtest::PumpUntil;

CIFControl* ControlNamed(CWrappingScreen* facade, const char* lpszName) {
  if (facade == nullptr || facade->GetScreenManager() == nullptr) return nullptr;
  for (CIFControl* control : facade->GetScreenManager()->GetControls())
    if (control->GetBaseObject() != nullptr && control->GetBaseObject()->GetName() == lpszName) return control;
  return nullptr;
}

std::string TextOf(CWrappingScreen* facade, const char* lpszName) {
  CIFControl* control = ControlNamed(facade, lpszName);
  if (control == nullptr) return "<no " + std::string(lpszName) + ">";
  CString text;
  control->GetText(&text, 0, 0, FALSE);
  text.Trim();
  return text.GetString();
}

// Finds the script dialog from inside its modal loop, runs the check on it and closes it.
class DialogProbe : public CWnd {
 public:
  std::function<void(CScriptDlg*)> check;
  bool ran = false;
  DialogProbe() { CreateEx(0, AfxRegisterWndClass(0), "probe", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr); }
  ~DialogProbe() override {
    if (::IsWindow(m_hWnd)) DestroyWindow();
  }
  void Arm() { PostMessage(WM_APP + 3); }

 protected:
  LRESULT WindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam) override {
    if (nMsg != WM_APP + 3) return CWnd::WindowProc(nMsg, wParam, lParam);
    CScriptDlg* found = nullptr;
    ::EnumThreadWindows(
        ::GetCurrentThreadId(),
        [](HWND h, LPARAM out) -> BOOL {
          auto* dialog = dynamic_cast<CScriptDlg*>(CWnd::FromHandlePermanent(h));
          if (dialog == nullptr) return TRUE;
          *reinterpret_cast<CScriptDlg**>(out) = dialog;
          return FALSE;
        },
        reinterpret_cast<LPARAM>(&found));
    if ((found == nullptr || !found->IsWindowVisible()) && wParam < 100) {
      PostMessage(WM_APP + 3, wParam + 1);
      return 0;
    }
    ran = true;
    if (found != nullptr) {
      if (check) check(found);
      found->SendMessage(WM_COMMAND, IDCANCEL);
    }
    return 0;
  }
};

class PersonalInfoFrameTest : public termtest::ConnectedFrameFixture {
 protected:
  static inline std::string s_dist;
  static void SetUpTestSuite() { s_dist = fs::current_path().string(); }

  void SetUp() override {
    ConnectedFrameFixture::SetUp();
    if (HasFatalFailure()) return;
    ::CoInitialize(nullptr);
    ASSERT_TRUE(termtest::SetDemoAccount(frame_));
    for (const char* dir : {"Table", "TRTable", "map/Builder"}) fs::create_directories(folder_->File(dir));
    // The delivered menu, TR tables and form, as the program folder holds them.
    for (const char* file : {"Table/menu_china.tbl", "Table/menu.tbl", "SysFiles/Default/ScreenDef.ini",
                             "TRTable/DataControl.dct", "TRTable/T0004.tbl", "TRTable/T0005.tbl",
                             "map/Builder/0215.qsf"})
      fs::copy_file(s_dist + "/" + file, folder_->File(file), fs::copy_options::overwrite_existing);
    CMainMenuMan::ResetMainMenuOnMemory();
    CMainMenuMan::ConvUserLevel("S1demo01");
    ASSERT_EQ(CMainMenuMan::SetMainMenuOnMemory(), 1);
    frame_->SetWindowPos(nullptr, 0, 0, 1000, 640, SWP_NOZORDER | SWP_SHOWWINDOW);
    PumpUntil([] { return false; }, 20);
  }
  void TearDown() override {
    ConnectedFrameFixture::TearDown();
    CMainMenuMan::ResetMainMenuOnMemory();
    CMainMenuMan::ConvUserLevel("");
  }
  void Shot(const char* name, CWnd* wnd) {
    const char* dir = std::getenv("FORMWINDOW_SCREENSHOT_DIR");
    if (dir == nullptr || *dir == '\0') return;  // pictures only when asked for
    fs::create_directories(dir);
    PumpUntil([] { return false; }, 200);
    CRect rc;
    wnd->GetWindowRect(&rc);
    EXPECT_TRUE(platform::test::CaptureScreenToPng(std::string(dir) + "/" + name, &rc));
  }
};

TEST_F(PersonalInfoFrameTest, Command64010ShowsTheUsersOwnValuesAndAccountsFromTheDataServer) {
  DialogProbe probe;
  std::string title, user, broker, level, server, loginAt, heading, status;
  std::vector<std::pair<std::string, std::string>> accounts;
  CRect dialogRect, gridRect, closeRect;
  probe.check = [&](CScriptDlg* dialog) {
    CString text;
    dialog->GetWindowText(text);
    title = text.GetString();
    ASSERT_NE(dialog->GetHost(), nullptr);
    CWrappingScreen* facade = dialog->GetHost()->GetWrappingScreen();
    ASSERT_NE(facade, nullptr) << "the delivered form loads";
    auto* grid = dynamic_cast<CQVGrid*>(ControlNamed(facade, "Accounts"));
    ASSERT_NE(grid, nullptr);
    // Both answers in: the accounts listed and the log-in's time shown.
    EXPECT_TRUE(PumpUntil([&] { return grid->GetNumberRows() == 2 && !TextOf(facade, "LoginAt").empty(); }, 5000))
        << grid->GetNumberRows() << " rows, log-in at \"" << TextOf(facade, "LoginAt") << "\"";
    user = TextOf(facade, "UserId");
    broker = TextOf(facade, "Broker");
    level = TextOf(facade, "Level");
    server = TextOf(facade, "Server");
    loginAt = TextOf(facade, "LoginAt");
    heading = TextOf(facade, "lblAccounts");
    status = TextOf(facade, "Status");
    for (long row = 0; row < grid->GetNumberRows(); ++row)
      accounts.emplace_back(grid->GetCellText(0, row).Trim().GetString(), grid->GetCellText(1, row).Trim().GetString());
    dialog->GetClientRect(&dialogRect);
    grid->GetWindowRect(&gridRect);
    dialog->ScreenToClient(&gridRect);
    if (auto* close = dynamic_cast<CQVButton*>(ControlNamed(facade, "CloseButton")); close && close->GetButtonWnd()) {
      close->GetButtonWnd()->GetWindowRect(&closeRect);
      dialog->ScreenToClient(&closeRect);
    }
    Shot("personal-info.png", dialog);
  };
  probe.Arm();
  frame_->SendMessage(WM_COMMAND, 64010);
  ASSERT_TRUE(probe.ran);
  EXPECT_EQ(title, "用户个人信息管理");
  EXPECT_EQ(user, "demo01");
  EXPECT_EQ(broker, "9999");
  EXPECT_FALSE(level.empty());
  EXPECT_FALSE(server.empty());
  EXPECT_TRUE(std::regex_match(loginAt, std::regex(R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d)"))) << loginAt;
  EXPECT_EQ(heading, "交易账户 (2)");
  EXPECT_EQ(status, "") << "the question's notice goes once the answer is in";
  const std::vector<std::pair<std::string, std::string>> expected = {{"80010001", "演示账户一"},
                                                                     {"80010002", "演示账户二"}};
  EXPECT_EQ(accounts, expected);
  // The form fits its dialog: the list and the close button inside the client area.
  auto inside = [&](const CRect& r) {
    return !r.IsRectEmpty() && r.left >= dialogRect.left && r.top >= dialogRect.top && r.right <= dialogRect.right &&
           r.bottom <= dialogRect.bottom;
  };
  EXPECT_TRUE(inside(gridRect)) << gridRect.left << "," << gridRect.top << " " << gridRect.right << "," << gridRect.bottom;
  EXPECT_TRUE(inside(closeRect)) << closeRect.left << "," << closeRect.top << " " << closeRect.right << ","
                                 << closeRect.bottom;
}

}  // namespace
}  // namespace personalinfo_test
