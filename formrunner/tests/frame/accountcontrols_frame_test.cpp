// The account and password controls through the real host in the connected terminal, with
// demo01 signed in: the default account and its held password, the script's members and
// events, the total-list request answered by the data server, reloads, Tab, request fields
// refused while empty, the check order through the trade manager and Enter's request.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "basekit/passwordstore.h"
#include "dock.h"
#include "formparts/accountinputs.h"
#include "formparts/textobjects.h"
#include "formrunner/accountcontrols.h"
#include "formrunner/screen.h"
#include "formrunner/tr.h"
#include "formwindow/hostwindow.h"
#include "platform/testing/capture.h"
#include "platform/testing/display.h"
#include "screentest.h"
#include "support/connected_frame.h"
#include "tr_test_support.h"

namespace {

using termtest::PumpUntil;

// TR 5: the account name asked by account number (4530, answered by the data server); TR 6
// carries a password field and is only ever refused here.
constexpr const char* kAccountTR =
    "<TR Type='0' Server='0' Encryption='0' Transmission='4530'><I Kind='In'>"
    "<Data ID='1' Unique='1' type='1' Size='15' perUnit='0'/>"
    "<Data ID='2' Unique='2' type='1' Size='5' perUnit='0'/></I>"
    "<O Kind='Out'><Data ID='3' Unique='1' type='1' Size='89' perUnit='0'/></O></TR>";
constexpr const char* kPasswordTR =
    "<TR Type='0' Server='0' Encryption='0' Transmission='4510'><I Kind='In'>"
    "<Data ID='4' Unique='1' type='1' Size='10' perUnit='0'/></I>"
    "<O Kind='Out'><Data ID='5' Unique='1' type='1' Size='12' perUnit='0'/></O></TR>";

const char* const kScript =
    "function Acc::OnAccComboChanged(a) { Screen.String += 'acc:' + a + ';'; return true; }\n"
    "function Acc::OnAccEditChanged() { Screen.String += 'edit;'; }\n"
    "function Pass::OnPassEditChanged(t) { Screen.String += 'typed;'; return true; }\n"
    "function Pass::OnVerifyPassWord(m) { Screen.String += 'verify:' + m + ';'; }\n"
    "function Pass::OnBtnClick() { Screen.String += 'button;'; }\n"
    "function Pass::OnEnterKey() { Screen.String += 'enter;'; }\n"
    "function Screen::OnNotifyDataLoad(tr, ok) { Screen.String += 'loaded:' + tr + ';'; return 0; }\n";

// How the form is written: the account's kind mask and event key, the password's mode, TR and
// automatic request, the account's own request.
struct FormSetting {
  DWORD mask = 0x20000;  // kind 3, the demo accounts'
  const char* accountKey = "11";
  BOOL commit = FALSE;
  int passwordTR = 0;
  BOOL passwordAuto = FALSE;
  int accountTR = 0;
  BOOL accountAuto = FALSE;
  BOOL passwordField = FALSE;  // the password feeds TR 6
};

class AccountControlsFrameTest : public termtest::ConnectedFrameFixture {
 protected:
  void SetUp() override {
    ::CoInitialize(nullptr);
    ConnectedFrameFixture::SetUp();
    if (HasFatalFailure()) return;
    std::filesystem::create_directories(folder_->File("TRTable"));
    CEgMainDataMananger::Instance().Clear();
    trtest::WriteEnciphered(folder_->File("TRTable/T0005.tbl"), kAccountTR);
    trtest::WriteEnciphered(folder_->File("TRTable/T0006.tbl"), kPasswordTR);
    termtest::SetDemoLogin(frame_);
    ACCOUNT_RECORD records[2];
    for (ACCOUNT_RECORD& r : records) r.Init();
    records[0].cKind = records[1].cKind = '3';
    std::memcpy(records[0].szAccNo, "demo01", 6);
    std::memcpy(records[0].szAccName, "Demo one", 8);
    std::memcpy(records[0].szPassword, "pw-demo01", 9);
    std::memcpy(records[1].szAccNo, "demo02", 6);  // the terminal holds no password for it yet
    std::memcpy(records[1].szAccName, "Demo two", 8);
    ASSERT_EQ(frame_->m_MFData.SetAccountList(records, 2, 0), 0);
    ASSERT_TRUE(owner_.CreateEx(0, AfxRegisterWndClass(0), "screen", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN,
                                CRect(0, 0, 400, 300), &host_, 1));
  }
  void DestroyScreen() override {
    delete host;
    host = nullptr;
    if (::IsWindow(owner_.GetSafeHwnd())) owner_.DestroyWindow();
  }
  void TearDown() override {
    ConnectedFrameFixture::TearDown();
    passwordstore::Clear();
  }
  void Open(const FormSetting& s) {
    screentest::CFormWriter form;
    auto* acc = form.AddAs<formparts::CBaseAccountNo>("AccountNo", "Acc", CRect(10, 10, 200, 34), 1);
    acc->SetAccComboStyle(s.mask);
    acc->SetShowTrust(1);
    acc->SetAccNameWndMode(TRUE);
    acc->SetEventKey(s.accountKey);
    acc->SetTabStop(TRUE);
    if (s.accountTR > 0) {
      acc->SetTRID(s.accountTR);
      acc->SetREQDID(1);
      acc->SetREQDataIndex(1);
      acc->SetAutoREQ(s.accountAuto);
    }
    auto* pass = form.AddAs<formparts::CBasePassWord>("PassWord", "Pass", CRect(210, 10, 310, 34), 2);
    pass->SetCommitBtnMode(s.commit);
    pass->SetEventKey("1111");
    pass->SetTRID(s.passwordTR);
    pass->SetAutoREQ(s.passwordAuto);
    if (s.passwordField) {
      pass->SetREQDID(4);
      pass->SetREQDataIndex(1);  // the field's unique number
    }
    if (s.accountTR > 0) {
      // The answer's record, as the screen shows it.
      formparts::CBaseObject* answer = form.Add("Edit", "Answer", CRect(10, 40, 390, 64), 3);
      answer->SetTRID(s.accountTR);
      answer->SetRCVDID(3);
      answer->SetRCVDataIndex(1);
    }
    form.SetScript(kScript, screentest::AllEvents());
    std::filesystem::create_directories(folder_->File("map/Builder"));
    form.Write(folder_->File("map/Builder"), "accounts");
    host = new CScriptBaseWnd;
    ASSERT_TRUE(host->Create(WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, CRect(0, 0, 400, 300), &owner_, 1,
                             CString("0216"), CString("accounts")));
    ASSERT_NE(Manager(), nullptr);
    account_ = dynamic_cast<CQVAccountNo*>(Manager()->GetControls().at(0));
    password_ = dynamic_cast<CQVPassWord*>(Manager()->GetControls().at(1));
    ASSERT_NE(account_, nullptr);
    ASSERT_NE(password_, nullptr);
  }
  CScreenManager* Manager() { return host->GetWrappingScreen()->GetScreenManager(); }
  CScreen& Screen() { return Manager()->GetScreen(); }
  std::string Events() { return Screen().GetString().GetString(); }
  // The account window's events alone: the password edit, filled along with the account,
  // reports its own change too.
  std::string AccountEvents() {
    std::string all = Events(), kept;
    for (size_t at = 0; at < all.size();) {
      const size_t end = all.find(';', at);
      const std::string one = all.substr(at, end == std::string::npos ? std::string::npos : end - at + 1);
      if (one.rfind("acc:", 0) == 0 || one == "edit;") kept += one;
      if (end == std::string::npos) break;
      at = end + 1;
    }
    return kept;
  }
  std::string Eval(const std::u16string& expression) {
    const CString before = Screen().GetString();
    Screen().SetString("<failed>");
    Screen().RunScriptText((u"Screen.String = '' + (" + expression + u");").c_str());
    const std::string value = Screen().GetString().GetString();
    Screen().SetString(before);
    return value;
  }
  void Run(const std::u16string& statements) { Screen().RunScriptText(statements.c_str()); }
  static void Pump() {
    MSG m;
    while (::PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) {
      if (CWnd::WalkPreTranslateTree(nullptr, &m)) continue;
      ::TranslateMessage(&m);
      ::DispatchMessage(&m);
    }
  }
  CScriptPassWnd* PassWnd() { return password_->GetPassWindow(); }
  CScriptAccNoWnd* AccWnd() { return account_->GetAccWnd(); }
  std::string Status() { return owner_.GetStatusBarText().GetString(); }
  // The typed text, as a user types into the password edit.
  void Type(const std::string& text) {
    PassWnd()->GetEdit()->SetFocus();
    Pump();
    platform::test::InjectText(text);
    Pump();
  }
  void Press(UINT vk) {
    platform::test::InjectKeyPress(vk);
    Pump();
  }

  CScreenBase owner_;
  CScriptBaseWnd* host = nullptr;
  CQVAccountNo* account_ = nullptr;
  CQVPassWord* password_ = nullptr;
};

TEST_F(AccountControlsFrameTest, TheDefaultAccountAndItsPasswordComeFromTheTerminalUnreported) {
  Open({});
  EXPECT_EQ(Eval(u"Acc.RecvGetAccount() + '|' + Acc.GetAccountName() + '|' + Acc.GetAccountNum() + '|' + "
                 u"Acc.GetCurrentAccKind() + '|' + Acc.GetCurrentComboMode()"),
            "demo01|Demo one|1|3|131072")
      << "demo02 has no password yet, so it is not listed";
  EXPECT_EQ(Eval(u"Pass.RecvGetPass() + '|' + Pass.IsConfirmPass()"), "pw-demo01|1");
  EXPECT_EQ(Events().find("acc:"), std::string::npos) << "the default account raises no event";
  // The account number window is a registered order window of the terminal.
  EXPECT_EQ(Eval(u"Acc.SetAccount('demo01') ? 'T' : 'F'"), "T");
  EXPECT_EQ(Eval(u"Acc.SetAccount('nosuch') ? 'T' : 'F'"), "F");
  EXPECT_EQ(Events().find("acc:"), std::string::npos);
}

TEST_F(AccountControlsFrameTest, AReloadListsANewlyHeldAccountAndSetAccountReportsItOnce) {
  Open({});
  EXPECT_EQ(Eval(u"Acc.GetAccountNum()"), "1");
  // A trade notice stored demo02's password; the terminal tells its order windows.
  passwordstore::Set(passwordstore::AccountName("demo02"), "pw-demo02", 9);
  AccWnd()->SendMessage(WM_TIV_ACCOUNTS_RELOADED);
  EXPECT_EQ(Eval(u"Acc.GetAccountNum()"), "2");
  Screen().SetString("");
  Run(u"var changed = Acc.SetAccount('demo02'); Screen.String += changed ? 'acc:T;' : 'acc:F;';");
  EXPECT_EQ(AccountEvents(), "acc:demo02;acc:T;");
  EXPECT_EQ(Eval(u"Acc.GetAccountName() + '|' + Pass.RecvGetPass()"), "Demo two|pw-demo02");
  // The tooltip over the name label says the name.
  NMTTDISPINFOA info{};
  info.hdr.code = TTN_NEEDTEXTA;
  AccWnd()->SendMessage(WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&info));
  EXPECT_STREQ(info.lpszText, "Demo two");
}

TEST_F(AccountControlsFrameTest, TheEventKeyDecidesWhichAccountEventsTheScriptHears) {
  struct Case {
    const char* key;
    const char* events;
  } cases[] = {{"10", "acc:demo01;"}, {"11", "acc:demo01;edit;"}, {"01", "edit;"}};
  // Both accounts are held; the terminal then picks demo02 as the default.
  passwordstore::Set(passwordstore::AccountName("demo02"), "pw-demo02", 9);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    FormSetting s;
    s.accountKey = c.key;
    Open(s);
    ASSERT_EQ(Eval(u"Acc.RecvGetAccount()"), "demo02");
    Screen().SetString("");
    Run(u"Acc.SetAccount('demo01');");
    AccWnd()->SendMessage(WM_COMMAND, MAKEWPARAM(CScriptAccNoWnd::kComboID, CBN_EDITCHANGE), 0);
    EXPECT_EQ(AccountEvents(), c.events);
    DestroyScreen();
    ASSERT_TRUE(owner_.CreateEx(0, AfxRegisterWndClass(0), "screen", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN,
                                CRect(0, 0, 400, 300), &host_, 1));
  }
}

TEST_F(AccountControlsFrameTest, TheTotalListIsAskedOfTheDataServerForTheSignBit) {
  FormSetting s;
  s.mask = 0x20000 | 0x80000000u;
  Open(s);
  // The data server answers the request the account window sent at its creation; the reply
  // re-applies the selection, which the script hears.
  ASSERT_TRUE(PumpUntil([&] { return Events().find("acc:demo01;") != std::string::npos; }));
  EXPECT_EQ(Eval(u"Acc.RecvGetAccount()"), "demo01");
}

TEST_F(AccountControlsFrameTest, AnEmptyAccountIsRefusedForARequestUnlessItWasQuiet) {
  FormSetting s;
  s.mask = 0;  // no account listed
  s.accountTR = 5;
  s.accountAuto = TRUE;
  Open(s);
  EXPECT_EQ(Eval(u"Acc.RecvGetAccount() + '|' + Acc.GetAccountNum()"), "|0");
  EXPECT_FALSE(PassWnd()->GetEdit()->IsWindowEnabled()) << "nothing listed disables the password too";
  host->GetWrappingScreen()->InitScreen(0);  // the automatic request at the start: quiet
  Pump();
  EXPECT_EQ(Status(), "");
  Run(u"RequestData(5, 0);");
  EXPECT_EQ(Status(), "계좌번호가 입력되지 않았습니다.");
  EXPECT_EQ(Events().find("loaded:"), std::string::npos);
}

TEST_F(AccountControlsFrameTest, AnAccountRequestFieldIsSentAndAnswered) {
  FormSetting s;
  s.accountTR = 5;
  Open(s);
  Run(u"RequestData(5, 0);");
  ASSERT_TRUE(PumpUntil([&] { return Events().find("loaded:5;") != std::string::npos; }));
  // The data server names the account the request carried: its number echoed, then its name.
  ASSERT_EQ(Manager()->GetControls().size(), 3u);
  CWnd* answer = Manager()->GetControls().at(2)->GetControlWnd();
  ASSERT_NE(answer, nullptr);
  CString shown;
  answer->GetWindowText(shown);
  EXPECT_EQ(std::string(shown.GetString()), "demo01") << "the account number echoed first";
}

TEST_F(AccountControlsFrameTest, CommitModeNeedsAConfirmedPasswordForARequest) {
  FormSetting s;
  s.commit = TRUE;
  s.passwordTR = 6;
  s.passwordField = TRUE;
  Open(s);
  // The held password: masked, locked, confirmed and given.
  EXPECT_EQ(Eval(u"Pass.RecvGetPass() + '|' + Pass.IsConfirmPass()"), "pw-demo01|1");
  EXPECT_FALSE(PassWnd()->GetEdit()->IsWindowEnabled());
  EXPECT_FALSE(PassWnd()->GetConfirmButton()->IsWindowEnabled());
  // The screen's saved state keeps neither the password nor the account's.
  IXMLDOMDocument2Ptr document;
  ASSERT_TRUE(SUCCEEDED(document.CreateInstance(CLSID_DOMDocument)));
  IXMLDOMElementPtr saved = document->createElement("SScr");
  document->appendChild(saved);
  Manager()->SaveScreenData(document, saved);
  const std::string xml = static_cast<const char*>(saved->Getxml());
  EXPECT_EQ(xml.find("pw-demo01"), std::string::npos) << xml;
  // Typing a new account number empties the password; typed again it is unconfirmed.
  AccWnd()->SendMessage(WM_COMMAND, MAKEWPARAM(CScriptAccNoWnd::kComboID, CBN_EDITCHANGE), 0);
  EXPECT_TRUE(PassWnd()->GetEdit()->IsWindowEnabled());
  Type("other");
  EXPECT_EQ(Eval(u"Pass.RecvGetPass() + '|' + Pass.IsConfirmPass()"), "|0");
  Run(u"RequestData(6, 0);");
  EXPECT_EQ(Status(), "비밀번호가 입력되지 않았습니다.");
  // Enter confirms through the terminal's check: the button's event, then the check order,
  // which the trade manager answers to the password window.
  Screen().SetString("");
  std::vector<UINT> seen;
  static std::vector<UINT>* s_seen = nullptr;
  static HWND s_target = nullptr;
  s_seen = &seen;
  s_target = PassWnd()->GetSafeHwnd();
  HHOOK hook = ::SetWindowsHookEx(
      WH_CALLWNDPROC,
      [](int code, WPARAM w, LPARAM l) -> LRESULT {
        const auto* message = reinterpret_cast<const CWPSTRUCT*>(l);
        if (code >= 0 && message->hwnd == s_target && message->message == WM_TIV_NOTIFY_TRADE)
          s_seen->push_back(message->message);
        return ::CallNextHookEx(nullptr, code, w, l);
      },
      nullptr, ::GetCurrentThreadId());
  PassWnd()->GetEdit()->SetFocus();
  Press(VK_RETURN);
  // The check order's answer may come after the key's own messages.
  PumpUntil([&] { return Events() == "button;" && !seen.empty(); });
  ::UnhookWindowsHookEx(hook);
  EXPECT_EQ(Events(), "button;");
  EXPECT_EQ(seen.size(), 1u) << "the trade manager's answer reached the password window";
}

TEST_F(AccountControlsFrameTest, EnterInPlainModeRaisesItsEventAndSendsTheAutomaticRequest) {
  struct Case {
    int tr;
    BOOL automatic;
    bool sent;
  } cases[] = {{5, TRUE, true}, {0, TRUE, false}, {5, FALSE, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tr);
    FormSetting s;
    s.passwordTR = c.tr;
    s.passwordAuto = c.automatic;
    s.accountTR = 0;
    Open(s);
    Manager()->SetRefocusControl(nullptr);
    Screen().SetString("");
    PassWnd()->GetEdit()->SetFocus();
    Press(VK_RETURN);
    EXPECT_EQ(Events().substr(0, 6), "enter;");
    EXPECT_EQ(Manager()->GetRefocusControl() == password_, c.sent);
    if (c.sent) {
      EXPECT_TRUE(PumpUntil([&] { return Events().find("loaded:5;") != std::string::npos; }));
    }
    DestroyScreen();
    ASSERT_TRUE(owner_.CreateEx(0, AfxRegisterWndClass(0), "screen", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN,
                                CRect(0, 0, 400, 300), &host_, 1));
  }
}

TEST_F(AccountControlsFrameTest, AScriptCheckAcceptedByTheTerminalClearsTheStatusOnEnter) {
  Open({});
  owner_.SetStatusBarText("old message");
  Run(u"Pass.SetScriptReqPass();");
  EXPECT_EQ(PassWnd()->IsScriptRequest(), 1) << "the trade manager accepted the check";
  Screen().SetString("");
  PassWnd()->GetEdit()->SetFocus();
  Press(VK_RETURN);
  EXPECT_EQ(Events(), "enter;verify:;");
  EXPECT_EQ(Status(), "") << "an empty verification message clears the status line";
}

TEST_F(AccountControlsFrameTest, TabMovesFromTheAccountToThePassword) {
  frame_->m_LoginInfo.cServerKind = 'S';  // staff mode: the password registers for pushes too
  Open({});
  AccWnd()->GetCombo()->SetFocus();
  Pump();
  Press(VK_TAB);
  EXPECT_EQ(::GetFocus(), PassWnd()->GetEdit()->GetSafeHwnd());
  EXPECT_TRUE(CScriptPassWnd::IsStaffMode());
  Type("x");
  EXPECT_EQ(Eval(u"Pass.IsConfirmPass()"), "1") << "staff mode counts any text as confirmed";
  frame_->m_LoginInfo.cServerKind = ' ';
  // The user screen with the pair.
  host_.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  std::filesystem::create_directories(FORMRUNNER_SCREENSHOT_DIR);
  EXPECT_TRUE(platform::test::CaptureWindowToPng(host_.GetSafeHwnd(),
                                                 std::string(FORMRUNNER_SCREENSHOT_DIR) + "/account_pair_screen.png"));
}

}  // namespace
