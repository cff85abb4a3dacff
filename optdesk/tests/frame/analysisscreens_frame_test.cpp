// The strategy-analysis (5501) and synthetic-profit (5502) screens opened from their menu
// entries in the connected terminal, and the condition dialog from the leg grid window's
// button on the opened screen.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "basekit/window_messages.h"
#include "optdesk/analysis.h"
#include "platform/testing/capture.h"
#include "support/connected_frame.h"
#include "symboltable/symboltable.h"

namespace fs = std::filesystem;

namespace {

using termtest::PumpUntil;

std::string Shot(const char* name) {
  const char* dir = std::getenv("OPTDESK_SCREENSHOT_DIR");
  const std::string folder = dir != nullptr ? dir : OPTDESK_SCREENSHOT_DIR;
  fs::create_directories(folder);
  return folder + "/" + name;
}

// Runs inside the dialog's modal loop: finds the condition dialog once it is up, pictures
// it and cancels it. Reposts itself until the dialog shows (bounded).
class CDialogWatcher : public CWnd {
 public:
  static constexpr UINT kLook = WM_APP + 72;
  COptConditionSettingDlg* found = nullptr;
  std::string caption;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message != kLook) return CWnd::WindowProc(message, wParam, lParam);
    for (HWND h = ::GetWindow(::GetDesktopWindow(), GW_CHILD); h != nullptr && found == nullptr;
         h = ::GetWindow(h, GW_HWNDNEXT))
      if (auto* dlg = dynamic_cast<COptConditionSettingDlg*>(CWnd::FromHandlePermanent(h));
          dlg != nullptr && dlg->IsWindowVisible())
        found = dlg;
    if (found == nullptr) {
      if (wParam < 2000) PostMessage(kLook, wParam + 1, 0);
      return 0;
    }
    CString text;
    found->GetWindowText(text);
    caption = text.GetString();
    found->UpdateWindow();
    CRect rc;
    found->GetWindowRect(&rc);
    platform::test::CaptureScreenToPng(Shot("condition-dialog-frame.png"), &rc);
    found->PostMessage(WM_COMMAND, MAKEWPARAM(1237, BN_CLICKED), 0);
    return 0;
  }
};

class AnalysisScreensFrameTest : public termtest::ConnectedFrameFixture {
 protected:
  static inline std::string s_dist;
  static void SetUpTestSuite() { s_dist = fs::current_path().string(); }

  void SetUp() override {
    ConnectedFrameFixture::SetUp();
    if (HasFatalFailure()) return;
    fs::create_directories(folder_->File("Table"));
    fs::create_directories(folder_->File("SysFiles/Default"));
    // The delivered menu, as the program folder holds it.
    for (const char* file : {"Table/menu_china.tbl", "Table/menu.tbl", "SysFiles/Default/ScreenDef.ini"})
      fs::copy_file(s_dist + "/" + file, folder_->File(file), fs::copy_options::overwrite_existing);
    CMainMenuMan::ResetMainMenuOnMemory();
    CMainMenuMan::ConvUserLevel("S1demo01");
    ASSERT_EQ(CMainMenuMan::SetMainMenuOnMemory(), 1);
    frame_->GetMDIClient()->SetMDIMode(0);
    frame_->SetWindowPos(nullptr, 0, 0, 1300, 760, SWP_NOZORDER | SWP_SHOWWINDOW);
    frame_->RecalcLayout();
    PumpUntil([] { return false; }, 50);
  }
  void TearDown() override {
    if (frame_ != nullptr) frame_->GetMDIClient()->TerminateAllScreens();
    PumpUntil([] { return false; }, 20);
    ConnectedFrameFixture::TearDown();
    CMainMenuMan::ResetMainMenuOnMemory();
    CMainMenuMan::ConvUserLevel("");
  }

  CScreenBase* OpenFromMenu(int number) {
    frame_->SendMessage(WM_TIV_OPEN_SCREEN, static_cast<WPARAM>(number), 0);
    CDockStation* station = frame_->GetMDIClient()->GetCurrentStation();
    return station != nullptr ? station->GetActiveScreenBase() : nullptr;
  }
  void Picture(const char* name) {
    PumpUntil([] { return false; }, 200);
    frame_->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN | RDW_ERASE);
    CRect rc;
    frame_->GetWindowRect(&rc);
    EXPECT_TRUE(platform::test::CaptureScreenToPng(Shot(name), &rc));
  }
};

TEST_F(AnalysisScreensFrameTest, MenuEntriesOpenBothScreensAndTheConditionDialog) {
  auto* strategy = dynamic_cast<COptStgAnalysisScreen*>(OpenFromMenu(5501));
  ASSERT_NE(strategy, nullptr) << "5501 opens the strategy analysis screen";
  EXPECT_EQ(strategy->GetScreenNo(), 5501);
  COptionMainWnd* main = strategy->GetMainWnd();
  ASSERT_NE(main, nullptr);
  ASSERT_NE(main->GetSafeHwnd(), nullptr);
  EXPECT_TRUE(main->IsInitialised());
  EXPECT_EQ(main->GetOptScreenMode(), 0);
  ASSERT_NE(main->GetGridWnd(), nullptr);
  ASSERT_NE(main->GetChartWnd(), nullptr);
  Picture("strategy-analysis.png");

  // The condition dialog from its button on the opened screen.
  CDialogWatcher watcher;
  ASSERT_TRUE(watcher.CreateEx(0, AfxRegisterWndClass(0), "watcher", WS_POPUP, CRect(0, 0, 1, 1), nullptr, 0));
  watcher.PostMessage(CDialogWatcher::kLook, 0, 0);
  CButton* button = main->GetGridWnd()->GetButton(4004);
  ASSERT_NE(button, nullptr);
  main->GetGridWnd()->SendMessage(WM_COMMAND, MAKEWPARAM(4004, BN_CLICKED), reinterpret_cast<LPARAM>(button->GetSafeHwnd()));
  EXPECT_NE(watcher.found, nullptr) << "the condition dialog opened";
  EXPECT_EQ(watcher.caption, "条件设置");
  watcher.DestroyWindow();

  auto* synthetic = dynamic_cast<COptSyntheticProfitScreen*>(OpenFromMenu(5502));
  ASSERT_NE(synthetic, nullptr) << "5502 opens the synthetic profit screen";
  ASSERT_NE(synthetic->GetMainWnd(), nullptr);
  EXPECT_EQ(synthetic->GetMainWnd()->GetOptScreenMode(), 1);
  Picture("synthetic-profit.png");
}

}  // namespace
