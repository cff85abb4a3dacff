// The control object with a real wizard: creation into a host window, sizing, the closing
// answer, a second Create, the module state around each method, and the library's start-up.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "conditionbuilder/conditionbuilder.h"
#include "conditionbuilder/window.h"
#include "control/conditioncontrol.h"
#include "platform/afxstate.h"
#include "platform/testing/display.h"
#include "server/module.h"

namespace {

namespace fs = std::filesystem;

LONG_PTR Address(const void* p) { return reinterpret_cast<LONG_PTR>(p); }

class BuilderctlControlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(SUCCEEDED(::CoInitialize(nullptr)));
    start_ = fs::current_path();
    fs::current_path(PROGRAM_FOLDER);
    ASSERT_TRUE(InitConditionbuilder());
    folder_ = start_ / ("builderctl_" + std::to_string(::getpid()));
    fs::create_directories(folder_);
    fs::current_path(folder_);
    ASSERT_TRUE(parent_.CreateEx(0, AfxRegisterWndClass(0), "host", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 800,
                                 600, nullptr, nullptr));
    control_ = new CTivATLConditionbuilder;
  }
  void TearDown() override {
    if (control_ != nullptr) control_->Release();
    if (::IsWindow(parent_.GetSafeHwnd())) parent_.DestroyWindow();
    platform::test::PumpMessages();
    fs::current_path(start_);
    std::error_code ec;
    fs::remove_all(folder_, ec);
    ::CoUninitialize();
  }
  HRESULT CreateIn(CWnd* parent, RECT rect) {
    return control_->Create(Address(&host_), Address(&rect), Address(parent), Address(&parent_));
  }
  CRect WizardRect() const {
    CRect r;
    control_->Wizard()->GetWindow()->GetWindowRect(&r);
    return r;
  }

  CWnd parent_;
  _IConditionbuilder host_;
  fs::path start_, folder_;
  CTivATLConditionbuilder* control_ = nullptr;
};

}  // namespace

TEST_F(BuilderctlControlTest, TheWizardIsMadeInTheHostAndFollowsItsSize) {
  ASSERT_EQ(CreateIn(&parent_, {0, 0, 640, 480}), S_OK);
  ASSERT_NE(control_->Wizard(), nullptr);
  CConditionbuilderWnd* wnd = control_->Wizard()->GetWindow();
  ASSERT_NE(wnd, nullptr);
  EXPECT_EQ(::GetParent(wnd->GetSafeHwnd()), parent_.GetSafeHwnd());
  EXPECT_EQ(wnd->m_pHost, &host_);
  EXPECT_EQ(WizardRect().Size(), CSize(640, 480));

  EXPECT_EQ(control_->MoveWindow(0, 0, 700, 520), S_OK);
  EXPECT_EQ(WizardRect().Size(), CSize(700, 520));
  // Nothing unsaved: the wizard's 1 is the HRESULT, with no question asked.
  EXPECT_EQ(control_->CheckOperation(), 1);
  const COLORREF colours[8] = {};
  EXPECT_EQ(control_->ChangeColor(Address(colours)), S_OK);
}

TEST_F(BuilderctlControlTest, ASecondCreateKeepsTheNewestAndAWindowlessOneAnswersFalse) {
  ASSERT_EQ(CreateIn(&parent_, {0, 0, 300, 200}), S_OK);
  const CConditionbuilder* first = control_->Wizard();
  ASSERT_EQ(CreateIn(&parent_, {0, 0, 500, 400}), S_OK);
  ASSERT_NE(control_->Wizard(), first);
  EXPECT_EQ(WizardRect().Size(), CSize(500, 400));

  // No parent window: the wizard refuses, and the control keeps the window-less object.
  EXPECT_EQ(CreateIn(nullptr, {0, 0, 100, 100}), S_FALSE);
  ASSERT_NE(control_->Wizard(), nullptr);
  EXPECT_EQ(control_->Wizard()->GetWindow(), nullptr);
  EXPECT_EQ(control_->MoveWindow(0, 0, 10, 10), S_OK);
  EXPECT_EQ(control_->CheckOperation(), 1);
}

// A method runs with the library's resource handle and application name; the caller's are
// back afterwards.
TEST_F(BuilderctlControlTest, EveryMethodRunsInTheLibrarysModuleState) {
  ASSERT_TRUE(BuilderctlServer().Start(::GetModuleHandle(nullptr), PROGRAM_FOLDER));
  {
    AFX_MANAGE_STATE(BuilderctlModuleState());
    EXPECT_STREQ(AfxGetAppName(), "Conditionbuilder");
    ASSERT_NE(BuilderctlServer().LanguageHandle(), nullptr);  // the delivered setting: kitres.dll
    EXPECT_EQ(AfxGetResourceHandle(), BuilderctlServer().LanguageHandle());
  }
  const HINSTANCE callerResources = AfxGetResourceHandle();
  const CString callerName = AfxGetAppName() != nullptr ? AfxGetAppName() : "";
  ASSERT_EQ(CreateIn(&parent_, {0, 0, 300, 200}), S_OK);
  control_->MoveWindow(0, 0, 320, 220);
  control_->CheckOperation();
  EXPECT_EQ(AfxGetResourceHandle(), callerResources);
  EXPECT_EQ(CString(AfxGetAppName() != nullptr ? AfxGetAppName() : ""), callerName);
  BuilderctlServer().Stop();
}
