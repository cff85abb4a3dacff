// The work-group list of the main toolbar over a work-group folder of the test.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "bars/toolbar/workgroup_combo.h"
#include "core/protocol/window_messages.h"
#include "support/mainframe_fixture.h"
#include "platform/testing/display.h"

namespace workgroup_combo_test {

namespace fs = std::filesystem;

constexpr UINT kComboID = 4321;

// The main window of the test: keeps the work groups it is asked to open.
class OpenRecorder : public CWnd {
 public:
  std::vector<std::pair<std::string, LPARAM>> opened;
  OpenRecorder() { CreateEx(0, AfxRegisterWndClass(0), "main", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr); }
  ~OpenRecorder() override { DestroyWindow(); }

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_TIV_OPEN_WORKGROUP) {
      opened.emplace_back(reinterpret_cast<const char*>(wParam), lParam);
      return 0;
    }
    return CWnd::WindowProc(message, wParam, lParam);
  }
};

class WorkGroupComboTest : public termtest::MainFrameTest {
 protected:
  void SetUp() override {
    MainFrameTest::SetUp();
    if (HasFatalFailure()) return;
    main_ = std::make_unique<OpenRecorder>();
    AfxGetApp()->m_pMainWnd = main_.get();
    host_ = std::make_unique<CWnd>();
    ASSERT_TRUE(host_->CreateEx(0, AfxRegisterWndClass(0), "host", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 300, 200,
                                nullptr, nullptr));
  }
  void TearDown() override {
    AfxGetApp()->m_pMainWnd = nullptr;
    if (host_) host_->DestroyWindow();
    host_.reset();
    main_.reset();
    MainFrameTest::TearDown();
  }
  static void Group(const std::string& name) {
    fs::create_directories("Data/WorkGroup");
    std::ofstream("Data/WorkGroup/" + name + ".qwf") << "x";
  }
  std::unique_ptr<CWorkGroupCombo> Make() {
    auto combo = std::make_unique<CWorkGroupCombo>();
    EXPECT_TRUE(combo->Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL, CRect(10, 10, 130, 200), host_.get(), kComboID));
    return combo;
  }
  void Notify(CWorkGroupCombo& combo, WORD code) {
    host_->SendMessage(WM_COMMAND, MAKEWPARAM(kComboID, code), (LPARAM)combo.GetSafeHwnd());
  }
  static std::vector<std::string> Entries(CWorkGroupCombo& combo) {
    std::vector<std::string> out;
    for (int i = 0; i < combo.GetCount(); ++i) {
      CString text;
      combo.GetLBText(i, text);
      out.emplace_back(text);
    }
    return out;
  }

  std::unique_ptr<OpenRecorder> main_;
  std::unique_ptr<CWnd> host_;
};

TEST_F(WorkGroupComboTest, AMissingFolderGivesAnEmptyList) {
  auto combo = Make();
  EXPECT_EQ(combo->GetNames().GetSize(), 0);
  EXPECT_EQ(combo->GetCount(), 0);
  // An empty choice opens nothing.
  Notify(*combo, CBN_SELENDOK);
  EXPECT_TRUE(main_->opened.empty());
}

TEST_F(WorkGroupComboTest, FilesGiveEntriesAndAPickOpensTheGroup) {
  Group("Morning");
  Group("Night");
  fs::create_directories("Data/WorkGroup");
  std::ofstream("Data/WorkGroup/notes.txt") << "not a group";
  auto combo = Make();
  EXPECT_EQ(Entries(*combo), (std::vector<std::string>{"Morning", "Night"}));
  EXPECT_EQ(combo->GetCurSel(), -1) << "nothing selected at creation";

  combo->SetCurSel(1);
  Notify(*combo, CBN_SELENDOK);
  ASSERT_EQ(main_->opened.size(), 1u);
  EXPECT_EQ(main_->opened[0].first, "Night");
  EXPECT_EQ(main_->opened[0].second, 5);

  // A group saved meanwhile appears after a scan; opening the drop-down keeps the shown
  // entry selected and does not search the folder itself.
  Group("Alpha");
  combo->SetCurSel(1);  // Night
  Notify(*combo, CBN_DROPDOWN);
  EXPECT_EQ(Entries(*combo), (std::vector<std::string>{"Morning", "Night"}));
  EXPECT_EQ(combo->GetCurSel(), 1);
  combo->ScanWorkGroups();
  Notify(*combo, CBN_DROPDOWN);
  EXPECT_EQ(Entries(*combo), (std::vector<std::string>{"Alpha", "Morning", "Night"}));
  EXPECT_EQ(combo->GetCurSel(), 2);

  // FillWorkGroups matches without regard to case; an unknown name selects nothing.
  combo->FillWorkGroups("morning");
  EXPECT_EQ(combo->GetCurSel(), 1);
  combo->FillWorkGroups("Evening");
  EXPECT_EQ(combo->GetCurSel(), -1);
}

TEST_F(WorkGroupComboTest, ALongNameIsCutToEightBytesWhenClosed) {
  Group("Overnight_Spread");
  auto combo = Make();
  combo->FillWorkGroups("Overnight_Spread");
  ASSERT_EQ(combo->GetCurSel(), 0);
  EXPECT_EQ(combo->GetShownText(), CString("Overnigh"));
  CString full;
  combo->GetLBText(0, full);
  EXPECT_EQ(full, CString("Overnight_Spread"));
  // The closed control paints itself without fault.
  combo->RedrawWindow();
  platform::test::PumpMessages();
}

}  // namespace workgroup_combo_test
