// The environment settings dialog run by the main frame: its start pages, the group tree,
// Apply, OK and Cancel against the frame's record and files, and the resets.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <map>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "bars/settings/pages/base_page.h"
#include "bars/settings/pages/group_trees.h"
#include "bars/settings/pages/ticker_page.h"
#include "bars/settings/setting_files.h"
#include "bars/settings/settings_dialog.h"
#include "basekit/screenmsg.h"
#include "core/protocol/window_messages.h"
#include "platform/detail/win.h"
#include "platform/testing/capture.h"
#include "platform/testing/display.h"
#include "platform/testing/faults.h"
#include "platform/testing/file_size_limit.h"
#include "platform/testing/shown.h"
#include "support/mainframe_fixture.h"

namespace settings_dialog_test {

namespace fs = std::filesystem;

const fs::path g_distDir = fs::current_path();

const char* const kSettingFiles[] = {"SetBaseFile.ini", "SetBackFile.ini", "SetScreenFile.ini", "SetInfo.ini",
                                     "AccelFile.ini",   "SetMainTB.ini",   "SetupScreenMode.ini", "SetupSpot.ini"};

// The script that runs once the next settings dialog is up; the dialog is cancelled after
// it when the script left it open.
std::function<void(CQNSettingDlg&)> g_script;
bool g_ran = false;

void CALLBACK RunScript(HWND, UINT, UINT_PTR nTimer, DWORD) {
  auto* pDlg = dynamic_cast<CQNSettingDlg*>(CWnd::FromHandlePermanent(::GetActiveWindow()));
  if (pDlg == nullptr || !pDlg->IsWindowVisible()) return;  // not up yet
  ::KillTimer(nullptr, nTimer);
  g_ran = true;
  auto script = std::move(g_script);
  g_script = nullptr;
  if (script) script(*pDlg);
  if (pDlg->ContinueModal()) pDlg->SendMessage(WM_COMMAND, kSettingsCancel);
}

// The frame, its message boxes and log lines kept instead of shown.
class RecordingFrame : public termtest::NoGreeksFrame {
 public:
  std::vector<std::string> boxes;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_TIV_SHOW_MESSAGE && wParam != 0) {
      const auto* pInfo = reinterpret_cast<const SCREEN_MSGBOX_INFO*>(wParam);
      boxes.emplace_back(pInfo->lpszText != nullptr ? pInfo->lpszText : "");
      return IDOK;
    }
    if (message == WM_TIV_WRITE_LOG) return 1;
    return NoGreeksFrame::WindowProc(message, wParam, lParam);
  }
};

class SettingsDialogTest : public termtest::MainFrameTest {
 protected:
  void SetUp() override {
    MainFrameTest::SetUp();
    if (HasFatalFailure()) return;
    frame_ = new RecordingFrame;
    Load(frame_);
    AfxGetApp()->m_pMainWnd = frame_;
  }
  void TearDown() override {
    g_script = nullptr;
    MainFrameTest::TearDown();
  }
  // Sends the message to the frame with the script ready for the dialog it opens.
  LRESULT Open(UINT message, WPARAM wParam, std::function<void(CQNSettingDlg&)> script) {
    g_script = std::move(script);
    g_ran = false;
    const UINT_PTR timer = ::SetTimer(nullptr, 0, 20, &RunScript);
    const LRESULT result = frame_->SendMessage(message, wParam, 0);
    ::KillTimer(nullptr, timer);
    EXPECT_TRUE(g_ran) << "the dialog came up";
    return result;
  }
  std::string User(const char* name) const { return folder_->Read(std::string("SysFiles/User/") + name); }
  std::set<std::string> UserFolder() const {
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(folder_->File("SysFiles/User"))) names.insert(e.path().filename());
    return names;
  }
  static std::string SelectedEntry(CQNSettingDlg& d) {
    CTreeCtrl* pTree = d.GetTree();
    HTREEITEM hItem = pTree->GetSelectedItem();
    return hItem != nullptr ? (LPCSTR)pTree->GetItemText(hItem) : "";
  }
  static bool Shown(CQNSettingDlg& d, int nPage) {
    CFormWnd* pPage = d.GetPage(nPage);
    return pPage != nullptr && pPage->IsWindowVisible();
  }
  static void Shot(HWND hWnd, const std::string& name) {
    platform::test::PumpMessages();
    const fs::path dir = g_distDir / "screenshots/terminal/settings";
    fs::create_directories(dir);
    EXPECT_TRUE(platform::test::CaptureWindowToPng(hWnd, (dir / (name + ".png")).string())) << name;
  }

  RecordingFrame* frame_ = nullptr;
};

TEST_F(SettingsDialogTest, StartPagesAndTheGroupTree) {
  struct Case {
    UINT message;
    WPARAM wParam;
    int page;
    const char* entry;
  } const cases[] = {
      {WM_TIV_OPEN_SETTINGS, 0, kPageBase, "默认环境"},
      {WM_COMMAND, 33030, kPageBase, "默认环境"},
      {WM_COMMAND, 8212, kPageAccel, "快捷键设置"},
      {WM_COMMAND, 33039, kPageScreenColor, "主题设置"},
      {WM_COMMAND, 8203, kPageMenuToolbar, "工具栏设置"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    Open(c.message, c.wParam, [&](CQNSettingDlg& d) {
      EXPECT_EQ(d.GetCurrentPage(), c.page);
      EXPECT_EQ(SelectedEntry(d), c.entry);
      for (int i = 0; i < kSettingsPageSlots; ++i)
        if (d.GetPage(i) != nullptr) {
          EXPECT_EQ(Shown(d, i), i == c.page) << i;
        }
    });
  }

  // A group entry leaves the shown page, and the page reset then does nothing.
  Open(WM_TIV_OPEN_SETTINGS, 0, [&](CQNSettingDlg& d) {
    CSetupBase* pBase = d.GetBasePage();
    pBase->SetDlgItemText(kBaseLockMinutes, "42");
    for (LPARAM group : {1, 8}) {
      d.SendMessage(WM_SETUP_GROUP_CLICKED, 0, group);
      EXPECT_EQ(d.GetCurrentPage(), (int)group);
      EXPECT_TRUE(Shown(d, kPageBase));
      EXPECT_EQ(SelectedEntry(d), "默认环境");
      d.SendMessage(WM_COMMAND, kSettingsResetPage);
      CString text;
      pBase->GetDlgItemText(kBaseLockMinutes, text);
      EXPECT_EQ(text, CString("42"));
    }
    d.SendMessage(WM_SETUP_GROUP_CLICKED, 0, kPageScreenColor);
    EXPECT_TRUE(Shown(d, kPageScreenColor));
    EXPECT_FALSE(Shown(d, kPageBase));
    EXPECT_EQ(SelectedEntry(d), "主题设置");
  });
}

// Apply hands the edited record to the frame at once; Cancel brings back what was in force
// and saves it; OK keeps the edited record and saves all eight files even unchanged.
TEST_F(SettingsDialogTest, ApplyThenCancelRestoresAndOKSaves) {
  frame_->m_SetupInfo.SecTime = 5;
  frame_->m_SetupInfo.UseReLogin = 2;
  Open(WM_TIV_OPEN_SETTINGS, 0, [&](CQNSettingDlg& d) {
    EXPECT_EQ(d.Record().SecTime, 5) << "the frame's record is copied in";
    d.GetBasePage()->SetDlgItemText(kBaseLockMinutes, "33");
    d.SendMessage(WM_COMMAND, kSettingsApply);
    EXPECT_EQ(frame_->m_SetupInfo.SecTime, 33) << "applied before Apply returns";
    EXPECT_EQ(frame_->m_SetupInfo.UseReLogin, 2);
    d.SendMessage(WM_COMMAND, kSettingsCancel);
  });
  EXPECT_EQ(frame_->m_SetupInfo.SecTime, 5);
  EXPECT_NE(User("SetBaseFile.ini").find("SecTime=5\r\n"), std::string::npos) << User("SetBaseFile.ini");

  for (const char* name : kSettingFiles) fs::remove(folder_->File(std::string("SysFiles/User/") + name));
  EXPECT_EQ(Open(WM_TIV_OPEN_SETTINGS, 0, [&](CQNSettingDlg& d) { d.SendMessage(WM_COMMAND, kSettingsOK); }), 1);
  for (const char* name : kSettingFiles) EXPECT_TRUE(folder_->Exists(std::string("SysFiles/User/") + name)) << name;
  EXPECT_NE(User("SetBaseFile.ini").find("nSerVersion=2\r\n"), std::string::npos);

  Open(WM_TIV_OPEN_SETTINGS, 0, [&](CQNSettingDlg& d) {
    d.GetBasePage()->SetDlgItemText(kBaseLockMinutes, "9");
    d.SendMessage(WM_COMMAND, kSettingsOK);
  });
  EXPECT_EQ(frame_->m_SetupInfo.SecTime, 9);
  EXPECT_NE(User("SetBaseFile.ini").find("SecTime=9\r\n"), std::string::npos);

  // Esc is a Cancel: the edit is dropped.
  EXPECT_EQ(Open(WM_TIV_OPEN_SETTINGS, 0, [&](CQNSettingDlg& d) {
              d.GetBasePage()->SetDlgItemText(kBaseLockMinutes, "44");
              MSG msg{};
              msg.hwnd = d.GetSafeHwnd();
              msg.message = WM_KEYDOWN;
              msg.wParam = VK_ESCAPE;
              d.PreTranslateMessage(&msg);
              platform::test::PumpMessages();
              EXPECT_FALSE(d.ContinueModal());
            }),
            0);
  EXPECT_EQ(frame_->m_SetupInfo.SecTime, 9);
}

TEST_F(SettingsDialogTest, TheTickerMessageOpensItsPageOnTheCell) {
  Open(WM_TIV_OPEN_SETTINGS_PAGE5, 13, [&](CQNSettingDlg& d) {
    EXPECT_EQ(d.GetCurrentPage(), kPageTicker);
    EXPECT_TRUE(Shown(d, kPageTicker));
    EXPECT_EQ(SelectedEntry(d), "行情栏设置");
    EXPECT_EQ(d.GetTickerPage()->GetCurrentCell(), 13);
  });
  // The next dialog selects no cell of its own.
  Open(WM_TIV_OPEN_SETTINGS_PAGE5, 0, [&](CQNSettingDlg& d) { EXPECT_NE(d.GetTickerPage()->GetCurrentCell(), 13); });
}

// What the pages write to their own files on Apply stays written after Cancel; OK writes
// every file of the dialog whole.
TEST_F(SettingsDialogTest, ThePagesFilesAfterApplyCancelAndOK) {
  const char* const kPageFiles[] = {"Ticker_Base.ini", "Ticker_Interest.ini", "AccelFile.ini", "Toolbar.ini"};
  Open(WM_TIV_OPEN_SETTINGS, 0, [&](CQNSettingDlg& d) {
    d.SendMessage(WM_COMMAND, kSettingsApply);
    d.SendMessage(WM_COMMAND, kSettingsCancel);
  });
  std::vector<std::string> written;
  for (const char* name : kPageFiles) {
    EXPECT_TRUE(folder_->Exists(std::string("SysFiles/User/") + name)) << name << " stays after Cancel";
    written.push_back(User(name));
  }
  for (const auto& e : fs::directory_iterator(folder_->File("SysFiles/User"))) fs::remove(e.path());
  Open(WM_TIV_OPEN_SETTINGS, 0, [&](CQNSettingDlg& d) { d.SendMessage(WM_COMMAND, kSettingsOK); });
  for (const char* name : kSettingFiles) EXPECT_TRUE(folder_->Exists(std::string("SysFiles/User/") + name)) << name;
  for (const char* name : kPageFiles) EXPECT_TRUE(folder_->Exists(std::string("SysFiles/User/") + name)) << name;
  EXPECT_NE(User("AccelFile.ini").find("[Accel_Setting]"), std::string::npos) << "the frame's section beside the page's";
  for (const std::string& name : UserFolder()) EXPECT_EQ(name.find(".tmp"), std::string::npos) << name;
}

TEST_F(SettingsDialogTest, ResetsTakeTheFactoryValuesButKeepTheScreenMode) {
  folder_->Write("SysFiles/Default/SetBaseFile.ini", "[Global_Setting]\r\nSecTime=12\r\n");
  frame_->m_SetupInfo.SecTime = 3;
  frame_->m_SetupInfo.SelectScreenMode = 1;
  frame_->m_SetupInfo.ScreenColorSel = 2;
  Open(WM_TIV_OPEN_SETTINGS, 0, [&](CQNSettingDlg& d) {
    d.SendMessage(WM_COMMAND, kSettingsResetPage);
    CString text;
    d.GetBasePage()->GetDlgItemText(kBaseLockMinutes, text);
    EXPECT_EQ(text, CString("12"));
    EXPECT_EQ(d.Record().ScreenColorSel, 2) << "the page reset is the page's own";

    d.SendMessage(WM_COMMAND, kSettingsResetAll);
    EXPECT_EQ(d.Record().SelectScreenMode, 1) << "the screen mode stays";
    EXPECT_EQ(d.Record().ScreenColorSel, 0);
    d.SendMessage(WM_COMMAND, kSettingsOK);
  });
  EXPECT_EQ(frame_->m_SetupInfo.SecTime, 12);
  EXPECT_EQ(frame_->m_SetupInfo.SelectScreenMode, 1);
}

// OK into a folder that cannot take the files keeps every previous file, says so once and
// leaves nothing behind.
TEST_F(SettingsDialogTest, AnOKThatCannotBeSavedKeepsThePreviousFiles) {
  std::vector<std::string> files(std::begin(kSettingFiles), std::end(kSettingFiles));
  for (const char* name : {"Toolbar.ini", "Ticker_Base.ini", "Ticker_Interest.ini", "Usermenulist.ini"})
    files.push_back(name);
  for (const std::string& name : files)
    folder_->Write("SysFiles/User/" + name, "; before\r\n[" + name + "]\r\n");
  const std::set<std::string> before = UserFolder();
  {
    platform::test::FileSizeLimit limit(16);
    Open(WM_TIV_OPEN_SETTINGS, 0, [&](CQNSettingDlg& d) {
      d.GetBasePage()->SetDlgItemText(kBaseLockMinutes, "21");
      d.SendMessage(WM_COMMAND, kSettingsOK);
    });
  }
  ASSERT_EQ(frame_->boxes.size(), 1u) << "the pages' files and the record's in one box";
  for (const char* name : {"SetBaseFile.ini", "Toolbar.ini", "Ticker_Base.ini"})
    EXPECT_NE(frame_->boxes[0].find(name), std::string::npos) << name << " in " << frame_->boxes[0];
  const size_t accel = frame_->boxes[0].find("AccelFile.ini");
  EXPECT_NE(accel, std::string::npos);
  EXPECT_EQ(frame_->boxes[0].find("AccelFile.ini", accel + 1), std::string::npos) << "each file once";
  EXPECT_EQ(frame_->m_SetupInfo.SecTime, 21) << "the record in memory is the edited one";
  for (const std::string& name : files) EXPECT_EQ(User(name.c_str()), "; before\r\n[" + name + "]\r\n") << name;
  EXPECT_EQ(UserFolder(), before) << "no temporary file stays";
}

// Apply writes the pages' own files; with the disk failing at any one read, write, flush,
// sync or rename, each file is its previous text or its whole new one, nothing is left
// beside them, and one box names the file not written.
TEST_F(SettingsDialogTest, AnApplyFailedAtAnyFileCallKeepsEachFileWholeAndSaysSoOnce) {
  using Snapshot = std::map<std::string, std::string>;
  auto snapshot = [&] {
    Snapshot files;
    for (const std::string& name : UserFolder()) files[name] = User(name.c_str());
    return files;
  };
  for (int error : {EIO, ENOSPC}) {
    SCOPED_TRACE(error);
    Open(WM_TIV_OPEN_SETTINGS, 0, [&](CQNSettingDlg& d) {
      d.SendMessage(WM_COMMAND, kSettingsApply);
      Snapshot previous;
      for (const auto& [name, text] : snapshot()) previous[name] = "; before\r\n[" + name + "]\r\n";
      std::vector<std::pair<std::string, Snapshot>> failed;  // the box and the files of each failed Apply
      const long runs = platform::test::ForEachFileFailure(
          platform::test::kEveryFileCall, error,
          [&] {
            for (const auto& [name, text] : previous) folder_->Write("SysFiles/User/" + name, text);
            frame_->boxes.clear();
            d.SendMessage(WM_COMMAND, kSettingsApply);
            return frame_->boxes.empty();
          },
          [&](long n, bool quiet) {
            EXPECT_FALSE(quiet) << "call " << n;
            ASSERT_EQ(frame_->boxes.size(), 1u) << "call " << n;
            failed.emplace_back(frame_->boxes[0], snapshot());
          },
          [&](bool quiet) {
            EXPECT_TRUE(quiet);
            const Snapshot after = snapshot();
            ASSERT_EQ(after.size(), previous.size()) << "no copy stays";
            int written = 0;
            for (const auto& [name, text] : after) written += text != previous.at(name);
            EXPECT_GE(written, 4) << "the ticker's two files, the shortcuts and the button lists";
            for (const auto& [box, files] : failed) {
              SCOPED_TRACE(box);
              ASSERT_EQ(files.size(), previous.size()) << "no copy stays";
              int named = 0;
              for (const auto& [name, text] : files) {
                EXPECT_TRUE(text == previous.at(name) || text == after.at(name)) << name << " is cut";
                if (box.find(name) == std::string::npos) continue;
                ++named;
                EXPECT_EQ(text, previous.at(name)) << "the file the box names";
              }
              EXPECT_EQ(named, 1);
            }
          });
      EXPECT_GE(runs, 12) << "at least a write, a sync and a rename of each of four files";
      d.SendMessage(WM_COMMAND, kSettingsCancel);
    });
  }
}

// Each page picked shows alone, inside the dialog beside the group tree, with every control
// of it whole inside the page and something drawn; its picture is written.
TEST_F(SettingsDialogTest, EveryPageShowsAloneWithItsControlsInsideIt) {
  int pages = 0;
  Open(WM_TIV_OPEN_SETTINGS, 0, [&](CQNSettingDlg& d) {
    const CRect dialog = platform::test::ClientOnScreen(d.GetSafeHwnd());
    CRect tree;
    d.GetTree()->GetWindowRect(&tree);
    for (int i = 0; i < kSettingsPageSlots; ++i) {
      CFormWnd* pPage = d.GetPage(i);
      if (pPage == nullptr) continue;
      SCOPED_TRACE(i);
      ++pages;
      d.SendMessage(WM_SETUP_GROUP_CLICKED, 0, i);
      ASSERT_TRUE(Shown(d, i));
      for (int j = 0; j < kSettingsPageSlots; ++j)
        if (j != i) {
          EXPECT_FALSE(Shown(d, j)) << "page " << j << " hidden";
        }
      d.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
      platform::test::PumpMessages();
      CRect page, both;
      pPage->GetWindowRect(&page);
      EXPECT_TRUE(both.IntersectRect(&page, &dialog) && both == page) << "the page lies inside the dialog";
      EXPECT_FALSE(both.IntersectRect(&page, &tree)) << "beside the tree";
      const std::vector<std::string> out = platform::test::ChildrenOutOfPlace(pPage->GetSafeHwnd(), false);
      EXPECT_TRUE(out.empty()) << out.size() << " out of place, first: " << out.front();
      int controls = 0;
      for (CWnd* p = pPage->GetWindow(GW_CHILD); p != nullptr; p = p->GetWindow(GW_HWNDNEXT)) controls += p->IsWindowVisible() != FALSE;
      EXPECT_GT(controls, 0) << "the page shows its controls";
      Shot(d.GetSafeHwnd(), "settings_page_" + std::to_string(i));
    }
  });
  EXPECT_GT(pages, 1);
}

// Keys typed on the keyboard go where the focus is: the dialog has it once it shows, so
// Escape cancels and Enter confirms as they do from the dialog's own controls.
HWND g_typedInto = nullptr;
bool g_stillOpen = false;
void CALLBACK CancelLeftOpen(HWND, UINT, UINT_PTR nTimer, DWORD) {
  ::KillTimer(nullptr, nTimer);
  if (!::IsWindow(g_typedInto)) return;
  g_stillOpen = true;
  ::PostMessage(g_typedInto, WM_COMMAND, kSettingsCancel, 0);
}

TEST_F(SettingsDialogTest, TypedEscapeAndEnterReachTheDialog) {
  const struct {
    UINT vk;
    LRESULT result;
  } cases[] = {{VK_ESCAPE, 0}, {VK_RETURN, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.vk);
    g_stillOpen = false;
    const LRESULT result = Open(WM_TIV_OPEN_SETTINGS, 0, [&](CQNSettingDlg& d) {
      const HWND hFocus = ::GetFocus();
      EXPECT_TRUE(hFocus == d.GetSafeHwnd() || ::IsChild(d.GetSafeHwnd(), hFocus)) << "the dialog has the focus";
      g_typedInto = d.GetSafeHwnd();
      platform::FeedKeyInput(c.vk, 0, true, false);
      platform::FeedKeyInput(c.vk, 0, false, false);
      // The thread's own pump, as the modal loop's: the dialog's key handling sees the key.
      const UINT_PTR guard = ::SetTimer(nullptr, 0, 2000, &CancelLeftOpen);
      while (d.ContinueModal()) AfxGetThread()->PumpMessage();
      ::KillTimer(nullptr, guard);
    });
    EXPECT_FALSE(g_stillOpen) << "the key ended the dialog";
    EXPECT_EQ(result, c.result);
  }
}

}  // namespace settings_dialog_test
