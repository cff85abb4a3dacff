// The connection-lost dialogs: their texts, the top-most setting, the disabled main window
// and the modal state when another dialog already disables it.
#include <gtest/gtest.h>

#include "core/connection/connection_lost_dialogs.h"
#include "core/mainframe/frame_data.h"
#include "support/mainframe_fixture.h"
#include "platform/afxframe.h"

namespace {

// Records what the dialog showed once it is up, then ends with the preset answer.
template <class Base>
class ProbeDlg : public Base {
 public:
  using Base::Base;
  int nAnswer = IDOK;
  CString strText;
  BOOL bTopMost = FALSE;
  BOOL bMainEnabled = TRUE;
  BOOL bModalState = FALSE;
  CAlertNetworkStateDlg* pOpenSeen = nullptr;
  bool bEndOpenFirst = false;

  BOOL OnInitDialog() override {
    Base::OnInitDialog();
    this->GetDlgItemText(kAlertOneTextCtrl, strText);
    bTopMost = (this->GetExStyle() & WS_EX_TOPMOST) != 0;
    CWnd* pMain = AfxGetMainWnd();
    bMainEnabled = pMain != nullptr && pMain->IsWindowEnabled();
    if (auto* pFrame = dynamic_cast<CFrameWnd*>(pMain)) bModalState = pFrame->InModalState();
    pOpenSeen = CAlertNetworkStateDlg::GetOpenDialog();
    // The next loss ends an open dialog as "no".
    if (bEndOpenFirst) pOpenSeen->EndModalLoop(IDCANCEL);
    else this->PostMessage(WM_COMMAND, nAnswer, 0);
    return TRUE;
  }
};

class ConnLostDialogTest : public termtest::MainFrameTest {
 protected:
  void SetUp() override {
    MainFrameTest::SetUp();
    frame_ = new termtest::NoGreeksFrame;
    Load(frame_);
    frame_->ShowWindow(SW_SHOW);
    AfxGetApp()->m_pMainWnd = frame_;
  }
  CMainFrame* frame_ = nullptr;
};

TEST_F(ConnLostDialogTest, OneDialogNamesTheConnectionAndDisablesTheMainWindow) {
  for (int top : {1, 0}) {
    ProbeDlg<CAlertNetworkStateOneDlg> dlg("交易系统", frame_);
    dlg.m_bTopMost = top;
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.strText, CString("与交易系统服务器的连接终止."));
    EXPECT_EQ(dlg.bTopMost, top == 1) << "top-most " << top;
    EXPECT_FALSE(dlg.bMainEnabled);
    EXPECT_TRUE(frame_->IsWindowEnabled()) << "enabled again afterwards";
    EXPECT_EQ(dlg.pOpenSeen, &dlg);
    EXPECT_EQ(CAlertNetworkStateDlg::GetOpenDialog(), nullptr);
  }
}

TEST_F(ConnLostDialogTest, AllDialogAnswersNo) {
  ProbeDlg<CAlertNetworkStateAllDlg> dlg(frame_);
  dlg.nAnswer = IDCANCEL;
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
}

TEST_F(ConnLostDialogTest, AlreadyDisabledMainWindowGoesIntoModalState) {
  frame_->EnableWindow(FALSE);  // another modal dialog runs
  ProbeDlg<CAlertNetworkStateAllDlg> dlg(frame_);
  EXPECT_EQ(dlg.DoModal(), IDOK);
  EXPECT_TRUE(dlg.bModalState);
  EXPECT_FALSE(frame_->InModalState());
  frame_->EnableWindow(TRUE);
}

TEST_F(ConnLostDialogTest, EndedFromOutsideAnswersNo) {
  ProbeDlg<CAlertNetworkStateOneDlg> dlg("行情", frame_);
  dlg.bEndOpenFirst = true;
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
}

TEST_F(ConnLostDialogTest, MissingTemplateAnswersMinusOne) {
  class NoTemplate : public CAlertNetworkStateDlg {
   public:
    NoTemplate() : CAlertNetworkStateDlg(59999, nullptr) {}
  } dlg;
  EXPECT_EQ(dlg.DoModal(), -1);
  EXPECT_TRUE(frame_->IsWindowEnabled());
}

TEST(ConnLostSoundTest, PathSetting) {
  SETUP_INFO setup;
  InitSetupInfo(setup);
  setup.UseNetErrorSnd = 1;
  SetSetupText(setup.NetErrorSndPath, "");
  EXPECT_EQ(PlayNetErrorSound(setup), CString("./Data/Alert.wav"));
  SetSetupText(setup.NetErrorSndPath, ".\\data\\Sound\\Missing.wav");
  EXPECT_EQ(PlayNetErrorSound(setup), CString(".\\data\\Sound\\Missing.wav"));
  setup.UseNetErrorSnd = 0;
  EXPECT_EQ(PlayNetErrorSound(setup), CString());
  FreeSetupInfo(setup);
}

}  // namespace
