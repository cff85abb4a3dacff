// A user screen with an account number, its password and a price type, opened from its menu
// entry in the connected terminal with demo01 signed in: the terminal's account and held
// password fill the pair, the password stays masked, Tab moves into it, and the price type
// waits for a symbol.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "basekit/passwordstore.h"
#include "basekit/window_messages.h"
#include "formparts/accountinputs.h"
#include "formparts/formparts.h"
#include "formparts/orderinputs.h"
#include "formrunner/accountcontrols.h"
#include "formrunner/screen.h"
#include "formrunner/scripthost.h"
#include "formwidgets/accounts.h"
#include "formwidgets/pricetype.h"
#include "formwindow/outerhosts.h"
#include "platform/testing/capture.h"
#include "platform/testing/display.h"
#include "support/connected_frame.h"

namespace fs = std::filesystem;

namespace {

using termtest::PumpUntil;

// The form: the account (kind 3, name label on, the tab stop), the password in commit-button
// mode after it, and the price type.
class AccountForm : public formparts::CBaseForm {
 public:
  AccountForm() {
    SetLoadingSize(CSize(420, 80));
    SetDefRect(CRect(0, 0, 420, 80));
    SetFormName("Account check");
    SetBKDSPKind(1);
    SetBackgroundColor(RGB(226, 234, 244));
    SetScriptCode("var n = 0;", nullptr);
    auto* account = static_cast<formparts::CBaseAccountNo*>(Add("AccountNo", "Acc", CRect(10, 10, 230, 34)));
    account->SetAccComboStyle(0x20000);
    account->SetAccNameWndMode(TRUE);
    account->SetTabStop(TRUE);
    static_cast<formparts::CBasePassWord*>(Add("PassWord", "Pass", CRect(240, 10, 330, 34)))->SetCommitBtnMode(TRUE);
    Add("HokaType", "Kind", CRect(10, 44, 130, 68));
  }
  formparts::CBaseObject* GetBaseObject(int nIndex) override {
    return nIndex >= 0 && nIndex < static_cast<int>(objects_.size()) ? objects_[static_cast<size_t>(nIndex)].get()
                                                                     : nullptr;
  }

 private:
  formparts::CBaseObject* Add(const char* type, const char* name, CRect rect) {
    formparts::CBaseObject* object = formparts::CBaseForm::GetNewBaseObject(type);
    if (object == nullptr) return nullptr;
    object->SetTypeName(type);
    object->SetName(name);
    object->SetRect(rect);
    object->SetCtrlID(static_cast<int>(objects_.size()) + 1);
    objects_.emplace_back(object);
    return object;
  }
  std::vector<std::unique_ptr<formparts::CBaseObject>> objects_;
};

class AccountScreenFrameTest : public termtest::ConnectedFrameFixture {
 protected:
  // The waiting messages through the application's own pre-translation, as its loop takes
  // them.
  static void PumpAsTheTerminal() {
    MSG m;
    while (::PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) {
      CWinApp* app = AfxGetApp();
      if (app != nullptr ? app->PreTranslateMessage(&m) : CWnd::WalkPreTranslateTree(nullptr, &m)) continue;
      ::TranslateMessage(&m);
      ::DispatchMessage(&m);
    }
  }
  static inline std::string s_dist;
  static void SetUpTestSuite() { s_dist = fs::current_path().string(); }

  void SetUp() override {
    ConnectedFrameFixture::SetUp();
    if (HasFatalFailure()) return;
    ::CoInitialize(nullptr);
    std::error_code ignored;
    fs::create_directories(folder_->File("Table"), ignored);
    for (const char* file : {"Table/menu_china.tbl", "Table/menu.tbl", "SysFiles/Default/ScreenDef.ini"})
      fs::copy_file(s_dist + "/" + file, folder_->File(file), fs::copy_options::overwrite_existing, ignored);
    ASSERT_TRUE(termtest::SetDemoAccount(frame_));
    AccountForm form;
    fs::create_directories(folder_->File("map/Builder"));
    form.SaveForm(folder_->File("map/Builder/0215.qsf").c_str());
    CMainMenuMan::ResetMainMenuOnMemory();
    CMainMenuMan::ConvUserLevel("S1demo01");
    ASSERT_EQ(CMainMenuMan::SetMainMenuOnMemory(), 1);
    frame_->GetMDIClient()->SetMDIMode(0);
    frame_->SetWindowPos(nullptr, 0, 0, 1100, 700, SWP_NOZORDER | SWP_SHOWWINDOW);
    frame_->RecalcLayout();
    PumpUntil([] { return false; }, 50);
  }
  void TearDown() override {
    if (frame_ != nullptr) frame_->GetMDIClient()->TerminateAllScreens();
    PumpUntil([] { return false; }, 20);
    ConnectedFrameFixture::TearDown();
    CMainMenuMan::ResetMainMenuOnMemory();
    CMainMenuMan::ConvUserLevel("");
    passwordstore::Clear();
  }
};

TEST_F(AccountScreenFrameTest, TheMenusUserScreenShowsTheTerminalsAccountWithItsPasswordMasked) {
  frame_->SendMessage(WM_TIV_OPEN_SCREEN, 215, 0);
  CDockStation* station = frame_->GetMDIClient()->GetCurrentStation();
  ASSERT_NE(station, nullptr);
  auto* screen = dynamic_cast<CScriptScreen*>(station->GetActiveScreenBase());
  ASSERT_NE(screen, nullptr);
  ASSERT_NE(screen->GetHost(), nullptr);
  ASSERT_NE(screen->GetHost()->GetWrappingScreen(), nullptr) << "its form loaded";
  CScreenManager* manager = screen->GetHost()->GetWrappingScreen()->GetScreenManager();
  ASSERT_EQ(manager->GetControls().size(), 3u);
  auto* account = dynamic_cast<CQVAccountNo*>(manager->GetControls()[0]);
  auto* password = dynamic_cast<CQVPassWord*>(manager->GetControls()[1]);
  auto* kind = dynamic_cast<CQVHokaType*>(manager->GetControls()[2]);
  ASSERT_NE(account, nullptr);
  ASSERT_NE(password, nullptr);
  ASSERT_NE(kind, nullptr);
  ASSERT_NE(account->GetAccWnd(), nullptr);
  ASSERT_NE(password->GetPassWindow(), nullptr);

  // The terminal's account and its held password, confirmed and locked in commit mode; the
  // edit shows only mask characters.
  CString number;
  account->RecvGetAccNo(number);
  EXPECT_EQ(number, "demo01");
  EXPECT_EQ(password->RecvGetPass(), "pw-demo01");
  EXPECT_EQ(password->GetIsConfirmPass(), 1);
  CVCEdit* edit = password->GetPassWindow()->GetEdit();
  EXPECT_NE(edit->GetPasswordChar(), 0);
  EXPECT_FALSE(edit->IsWindowEnabled());

  // A new account number typed: the password empties and takes the focus on Tab.
  account->GetAccWnd()->SendMessage(WM_COMMAND, MAKEWPARAM(CScriptAccNoWnd::kComboID, CBN_EDITCHANGE), 0);
  EXPECT_TRUE(edit->IsWindowEnabled());
  account->GetAccWnd()->GetCombo()->SetFocus();
  platform::test::InjectKeyPress(VK_TAB);
  PumpAsTheTerminal();
  EXPECT_EQ(::GetFocus(), edit->GetSafeHwnd());
  platform::test::InjectText("typed");
  PumpAsTheTerminal();
  EXPECT_EQ(password->RecvGetPass(), "") << "typed but not confirmed";

  // No symbol handed yet: the price type is disabled and empty.
  ASSERT_NE(kind->GetCombo(), nullptr);
  EXPECT_FALSE(kind->GetCombo()->IsWindowEnabled());
  EXPECT_EQ(kind->GetCombo()->GetCount(), 0);

  if (const char* dir = std::getenv("FORMWINDOW_SCREENSHOT_DIR"); dir != nullptr && *dir != '\0') {
    fs::create_directories(dir);
    PumpUntil([] { return false; }, 200);
    CRect rc;
    frame_->GetWindowRect(&rc);
    EXPECT_TRUE(platform::test::CaptureScreenToPng(std::string(dir) + "/account-user-screen.png", &rc));
  }
}

}  // namespace
