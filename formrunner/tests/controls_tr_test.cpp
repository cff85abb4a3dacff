// A click-style-1 button sending its TR through the screen's TR layer, the reply spread into
// a static of the same screen and the focus back on the button while the screen's window is
// the active one; a window the trader works in meanwhile keeps the activation.
#include "formparts/buttons.h"
#include "formparts/textobjects.h"
#include "platform/testing/display.h"
#include "tr_test_support.h"

namespace {

using screentest::CFormWriter;
using screentest::ScreenTest;

class ControlsTrTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    std::filesystem::create_directories(Folder() + "/TRTable");
    CBaseTREntity::SetTableFolder((Folder() + "/TRTable/").c_str());
    CEgMainDataMananger::Instance().Clear();
  }
  void TearDown() override {
    CBaseTREntity::SetTableFolder(".\\TRTable\\");
    ScreenTest::TearDown();
  }
};

TEST_F(ControlsTrTest, AClickStyleOneButtonSendsItsTRAndHasTheFocusAfterTheReply) {
  trtest::WriteEnciphered(Folder() + "/TRTable/T0001.tbl",
                          "<TR Type='0' Server='0' Encryption='0' Transmission='1130'>"
                          "<I Kind='In'><Data ID='1' Unique='1' type='1' Size='6' perUnit='0'/></I>"
                          "<O Kind='Out'><Data ID='1' Unique='1' type='1' Size='6' perUnit='0'/></O></TR>");
  CFormWriter form;
  auto* send = form.AddAs<formparts::CBaseButton>("Button", "Send", CRect(10, 10, 90, 34), 1);
  send->SetTitle("Send");
  send->SetBtnClickStyle(1);
  send->SetBtnClickSub("cu2701");
  send->SetTRID(1);
  send->SetREQDID(1);
  send->SetREQDataIndex(1);
  send->SetEventKey("1");
  auto* code = form.AddAs<formparts::CBaseStatic>("Static", "Code", CRect(10, 40, 110, 60), 2);
  code->SetDrawObject(FALSE);
  code->SetTRID(1);
  code->SetRCVDID(1);
  code->SetRCVDataIndex(1);
  form.Add("Button", "Other", CRect(10, 70, 90, 94), 3)->SetTitle("Other");
  form.SetScript("function Send::OnClicked() { Screen.String += 'clicked;'; }\n", screentest::AllEvents());
  form.Write(Folder(), "send");

  CWrappingScreen facade;
  trtest::CTrHost host;
  host.facade = &facade;
  ASSERT_EQ(facade.LoadScreen(CWrappingScreen::GetScreenPath("send"), CRect(0, 0, 0, 0), &parent_, &host, 100, -1), 1);
  CScreenManager* manager = facade.GetScreenManager();
  ASSERT_NE(manager->GetTRManager(), nullptr);
  host.manager = manager->GetTRManager();
  parent_.ShowWindow(SW_SHOW);

  auto* sendButton = dynamic_cast<CQVButton*>(manager->GetControls()[0]);
  ASSERT_NE(sendButton, nullptr);
  sendButton->GetButtonWnd()->SendMessage(BM_CLICK);
  ASSERT_EQ(host.requests.size(), 1u);
  EXPECT_EQ(host.requests[0].record.nTrCode, 1130);
  EXPECT_EQ(host.requests[0].bytes, "cu2701") << "the button supplies its click value";
  EXPECT_EQ(manager->GetScreen().GetString(), "clicked;");

  auto* other = dynamic_cast<CQVButton*>(manager->GetControls()[2]);
  other->SetBtnFocus();
  // The reply: the TR layer spreads it, the manager gives the focus back.
  std::string reply = trtest::Field("ag2606", 6);
  facade.ReceiveData(1130, reinterpret_cast<BYTE*>(reply.data()), static_cast<long>(reply.size()), 0);
  CString shown;
  manager->GetControls()[1]->GetControlWnd()->GetWindowText(shown);
  EXPECT_EQ(shown, "ag2606");
  EXPECT_EQ(CWnd::GetFocus(), sendButton->GetButtonWnd());

  // A dialog-like window of its own opened over the screen and worked in: the next reply
  // fills the static and leaves the activation and the focus where they are.
  CWnd dialog;
  ASSERT_TRUE(dialog.CreateEx(0, AfxRegisterWndClass(0), "dialog", WS_POPUP | WS_CAPTION, CRect(200, 200, 400, 300),
                             &parent_, 0));
  dialog.ShowWindow(SW_SHOW);
  dialog.SetFocus();
  ASSERT_EQ(::GetActiveWindow(), dialog.GetSafeHwnd());
  sendButton->GetButtonWnd()->SendMessage(BM_CLICK);
  ASSERT_EQ(host.requests.size(), 2u);
  reply = trtest::Field("au2612", 6);
  facade.ReceiveData(1130, reinterpret_cast<BYTE*>(reply.data()), static_cast<long>(reply.size()), 0);
  manager->GetControls()[1]->GetControlWnd()->GetWindowText(shown);
  EXPECT_EQ(shown, "au2612");
  EXPECT_EQ(::GetActiveWindow(), dialog.GetSafeHwnd());
  EXPECT_EQ(::GetFocus(), dialog.GetSafeHwnd());
  dialog.DestroyWindow();
}

}  // namespace
