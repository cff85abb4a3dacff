// The log-in password change against a stand-in main window that records the requests
// and message boxes; the frame's use of the changed password; the authentication-wait
// box; and copy-data requests from another process.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "basekit/passwordstore.h"
#include "basekit/screenmsg.h"
#include "core/accounts/account_data.h"
#include "core/app/application.h"
#include "core/connection/handover_file.h"
#include "core/outside/outside_requests.h"
#include "core/connection/trade_notices.h"
#include "gateway/commdef.h"
#include "support/handover_image.h"
#include "support/mainframe_fixture.h"
#include "support/relogin_fixture.h"
#include "platform/clock.h"
#include "platform/testing/capture.h"
#include "platform/testing/display.h"

// Passed to posix_spawn so that the probe runs with this process's environment.
extern char** environ;

namespace {

// The main window as the dialogs see it.
class FakeMain : public CWnd {
 public:
  // A request as it arrived. head keeps the sender's pBody pointer, which need not outlive the
  // call, so tests read the bytes from body.
  struct Order {
    REQ_TRADE head;
    std::vector<char> body;
  };
  std::vector<Order> orders;
  std::vector<std::pair<CString, UINT>> messages;  // text, style
  std::vector<std::string> logLines;
  int nCancelLogin = 0;
  // Returned for every trade request: 3 means taken, 0 not taken. The request is recorded in
  // orders either way.
  LRESULT nTake = 3;
  std::function<void(HWND hAsker)> answerInside;  // answers within the request when set
  LOGIN_INFO_BLOCK login{};
  ACCOUNT_TABLE table{0, nullptr};
  // Owns the memory that table points into; the two have to be changed together.
  std::vector<ACCOUNT_RECORD> records;

  FakeMain() {
    std::memcpy(login.szLoginID, "investor01", 10);
    std::memcpy(login.szBrokerID, "9999", 4);
    // A real but never shown window: the dialogs reach their main window through its handle.
    CreateEx(0, AfxRegisterWndClass(0), "main", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr);
  }
  ~FakeMain() override {
    // Destroyed while the object is still a FakeMain, so messages sent during the destruction find
    // its WindowProc.
    if (::IsWindow(m_hWnd)) DestroyWindow();
  }
  void SetFirstAccount(const char* pszNumber, const char* pszName) {
    // Replaces the earlier record, and the table takes its pointer afterwards because assign may
    // move the storage. Both texts must fit their fields, as their lengths are not checked.
    records.assign(1, ACCOUNT_RECORD{});
    records[0].Init();
    std::memcpy(records[0].szAccNo, pszNumber, std::strlen(pszNumber));
    std::memcpy(records[0].szAccName, pszName, std::strlen(pszName));
    table = ACCOUNT_TABLE{1, records.data()};
  }
  // Everything the stand-in was shown or asked to log, as one text.
  std::string Seen() const {
    std::string all;
    for (const auto& m : messages) all += std::string(static_cast<LPCSTR>(m.first)) + "\n";
    for (const auto& l : logLines) all += l + "\n";
    return all;
  }

 protected:
  LRESULT WindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam) override {
    switch (nMsg) {
      case WM_TIV_SEND_ORDER: {
        const auto* req = reinterpret_cast<const REQ_TRADE*>(lParam);
        const char* body = reinterpret_cast<const char*>(req->pBody);
        // Recorded before any answer is given, so the order is in the list even when the answer
        // comes inside the request.
        orders.push_back({*req, std::vector<char>(body, body + req->nBodyLen)});
        // Runs before the return, so the dialog receives its answer before it learns whether the
        // request was taken.
        if (answerInside) answerInside(reinterpret_cast<HWND>(static_cast<intptr_t>(req->nReqWnd)));
        return nTake;
      }
      case WM_TIV_SHOW_MESSAGE: {
        const auto* info = reinterpret_cast<const SCREEN_MSGBOX_INFO*>(wParam);
        CString text;
        if (info->lpszText != nullptr) text = info->lpszText;
        else text.LoadString(info->nStringID);
        messages.emplace_back(text, info->nStyle);
        return IDOK;
      }
      case WM_TIV_WRITE_LOG:
        if (lParam != 0) logLines.emplace_back(reinterpret_cast<const char*>(lParam));
        return 0;
      case WM_TIV_CANCEL_LOGIN: ++nCancelLogin; return 1;
      // These queries hand out pointers to live members, so a change a test makes to login or
      // table is seen at the next query.
      case WM_TIV_GET_SESSION_INFO: return reinterpret_cast<LRESULT>(&login);
      case WM_TIV_GET_ACCOUNT_RECORD: return reinterpret_cast<LRESULT>(login.szBrokerID);
      case WM_TIV_GET_ACCOUNT_TABLE: return reinterpret_cast<LRESULT>(&table);
      default: return CWnd::WindowProc(nMsg, wParam, lParam);
    }
  }
};

// A trade notice as the trade manager gives it, with its data.
void Answer(HWND hDlg, int nTr, int nResult, const char* pszText = "") {
  std::vector<BYTE> notice(tradenotice::kNoticeSize, 0);
  // The length leaves out the terminator and the data carries none, so the receiver has to go by
  // kNoticeDataLen. An empty text is passed as a null pointer.
  const int nLength = static_cast<int>(std::strlen(pszText));
  std::memcpy(notice.data() + tradenotice::kNoticeKind, &nTr, 4);
  std::memcpy(notice.data() + tradenotice::kNoticeResult, &nResult, 4);
  std::memcpy(notice.data() + tradenotice::kNoticeDataLen, &nLength, 4);
  std::vector<char> data(pszText, pszText + nLength);  // exactly as long as it says
  ::SendMessage(hDlg, WM_TIV_NOTIFY_TRADE, reinterpret_cast<WPARAM>(notice.data()),
                reinterpret_cast<LPARAM>(data.empty() ? nullptr : data.data()));
}

void Fill(HWND hDlg, const char* pszOld, const char* pszNew, const char* pszRepeat) {
  ::SetDlgItemText(hDlg, IDC_PWCHANGE_OLD, pszOld);
  ::SetDlgItemText(hDlg, IDC_PWCHANGE_NEW, pszNew);
  ::SetDlgItemText(hDlg, IDC_PWCHANGE_REPEAT, pszRepeat);
}

// True only when all three fields and OK are enabled. InputsDisabled is not its opposite: with
// some enabled and some disabled, both answer false, so a half-switched dialog fails either check.
bool InputsEnabled(HWND hDlg) {
  for (UINT id : {IDC_PWCHANGE_OLD, IDC_PWCHANGE_NEW, IDC_PWCHANGE_REPEAT, static_cast<UINT>(IDOK)})
    if (!::IsWindowEnabled(::GetDlgItem(hDlg, static_cast<int>(id)))) return false;
  return true;
}
bool InputsDisabled(HWND hDlg) {
  for (UINT id : {IDC_PWCHANGE_OLD, IDC_PWCHANGE_NEW, IDC_PWCHANGE_REPEAT, static_cast<UINT>(IDOK)})
    if (::IsWindowEnabled(::GetDlgItem(hDlg, static_cast<int>(id)))) return false;
  return true;
}

// Expected texts come from the same string resources the dialog uses, so the tests depend on the
// ID and not on the wording.
CString ResString(UINT nID) {
  CString s;
  s.LoadString(nID);
  return s;
}

void SaveShot(HWND hWnd, const char* pszName) {
  // Without the environment variable this does nothing, and the tests run the same apart from the
  // pictures.
  if (const char* dir = std::getenv("TERMINAL_SCREENSHOT_DIR")) {
    std::filesystem::create_directories(std::string(dir) + "/pwchange");
    // A modal dialog shows once its loop first idles: show and paint it now.
    ::ShowWindow(hWnd, SW_SHOW);
    platform::test::PumpMessages();
    ::UpdateWindow(hWnd);
    platform::test::CaptureWindowToPng(hWnd, std::string(dir) + "/pwchange/" + pszName);
  }
}

// The password change dialog with a script run once its modal loop is up.
class ScriptedPWChangeDlg : public CPWChangeDlg {
 public:
  using CPWChangeDlg::CPWChangeDlg;
  std::function<void(ScriptedPWChangeDlg&)> script;

 protected:
  static constexpr UINT kRunScript = WM_APP + 310;
  BOOL OnInitDialog() override {
    const BOOL result = CPWChangeDlg::OnInitDialog();
    // Posted, so the script starts from the modal loop after initialisation has finished; commands
    // that end the dialog then work as they do for a user.
    PostMessage(kRunScript);
    return result;
  }
  LRESULT WindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam) override {
    if (nMsg == kRunScript) {
      if (script) script(*this);
      // An ASSERT inside the script only leaves the script. Ending the dialog here keeps such a
      // failure from hanging the test, and IDABORT differs from the results the tests expect.
      if (ContinueModal()) EndDialog(IDABORT);  // the script left it open
      return 0;
    }
    return CPWChangeDlg::WindowProc(nMsg, wParam, lParam);
  }
};

class PasswordChangeTest : public termtest::MainFrameTest {
 protected:
  void SetUp() override {
    MainFrameTest::SetUp();
    main_ = std::make_unique<FakeMain>();
    AfxGetApp()->m_pMainWnd = main_.get();
  }
  void TearDown() override {
    // Cleared before the window is destroyed, so the application never points at a main window
    // that is gone.
    AfxGetApp()->m_pMainWnd = nullptr;
    main_.reset();
    MainFrameTest::TearDown();
  }
  std::unique_ptr<FakeMain> main_;
};

TEST_F(PasswordChangeTest, RequestLayoutAndSuccessKeepTheTrimmedNewPassword) {
  main_->SetFirstAccount("investor01", "Zhang San");
  ScriptedPWChangeDlg dlg(nullptr, main_->GetSafeHwnd());
  // Kept for the check after DoModal, when the dialog no longer has a window to ask.
  HWND hDialog = nullptr;
  dlg.script = [&](ScriptedPWChangeDlg& d) {
    const HWND h = d.GetSafeHwnd();
    hDialog = h;
    CString user, holder;
    d.GetDlgItemText(IDC_PWCHANGE_USER, user);
    d.GetDlgItemText(IDC_PWCHANGE_HOLDER, holder);
    EXPECT_STREQ(user, "investor01");
    EXPECT_STREQ(holder, "Zhang San");
    // The repetition differs only by spaces around it: the same password.
    Fill(h, " old-pw ", "new-pw", "new-pw ");
    SaveShot(h, "password_change_dialog.png");
    // Sent, so the request has been made and recorded when this returns and the pending state can
    // be checked at once.
    d.SendMessage(WM_COMMAND, IDOK, 0);
    ASSERT_EQ(main_->orders.size(), 1u);
    EXPECT_TRUE(InputsDisabled(h)) << "inputs wait for the answer";
    EXPECT_TRUE(d.IsPending());
    Answer(h, kTrPasswordChange, 0);
  };
  EXPECT_EQ(dlg.DoModal(), IDOK);
  EXPECT_STREQ(dlg.GetNewPassword(), "new-pw");

  const FakeMain::Order& o = main_->orders[0];
  EXPECT_EQ(o.head.nTrCode, kTrPasswordChange);
  EXPECT_EQ(o.head.nBodyLen, 109);
  EXPECT_EQ(o.head.nReqWnd, gateway::HandleToInt(hDialog)) << "the dialog asks";
  // The first eight bytes of the character array hold two ints; memcpy reads them without assuming
  // alignment.
  int nKind = 0, nOne = 0;
  std::memcpy(&nKind, o.head.szHead0, 4);
  std::memcpy(&nOne, o.head.szHead0 + 4, 4);
  EXPECT_EQ(nKind, 2);
  EXPECT_EQ(nOne, 1);
  EXPECT_EQ(o.head.nValue1, 0);
  EXPECT_EQ(o.head.nValue2, 0);
  EXPECT_EQ(o.head.nValue3, -1);
  EXPECT_EQ(o.head.cFlag1, ' ');
  EXPECT_EQ(std::string(o.head.szBrokerID, strnlen(o.head.szBrokerID, 11)), "9999");
  EXPECT_EQ(std::string(o.head.szUserID, strnlen(o.head.szUserID, 16)), "investor01");
  ASSERT_EQ(o.body.size(), 109u);
  // The body is four fixed fields: broker at 0 (11 bytes), user at 11 (16), old password at 27
  // (41) and new password at 68 (41), which makes 11 + 16 + 41 + 41 = 109. Unused bytes are zero,
  // and the blanks typed around the old password are gone.
  std::vector<char> expected(109, 0);
  std::memcpy(expected.data(), "9999", 4);
  std::memcpy(expected.data() + 11, "investor01", 10);
  std::memcpy(expected.data() + 27, "old-pw", 6);
  std::memcpy(expected.data() + 68, "new-pw", 6);
  EXPECT_EQ(o.body, expected);

  ASSERT_EQ(main_->messages.size(), 1u);
  EXPECT_EQ(main_->messages[0].first, ResString(60151));
  EXPECT_EQ(main_->messages[0].second & MB_ICONMASK, static_cast<UINT>(MB_ICONINFORMATION));
  // Neither password may turn up in a message box or in a log line.
  const std::string seen = main_->Seen();
  EXPECT_EQ(seen.find("old-pw"), std::string::npos);
  EXPECT_EQ(seen.find("new-pw"), std::string::npos);
  // The dialog object keeps the accepted password after it has closed, until its user wipes it.
  dlg.WipeNewPassword();
  EXPECT_STREQ(dlg.GetNewPassword(), "");
}

TEST_F(PasswordChangeTest, IncompleteInputIsRefusedWithoutARequest) {
  // The fields are checked in the order old, new, repetition, and the first failing one gets the
  // focus. Blanks alone count as empty. With both new fields empty the complaint is the missing
  // password, 60813, not the mismatch, 60065.
  const struct {
    const char *oldPw, *newPw, *repeat;
    UINT nMessage, nFocus;
  } cases[] = {
      {"", "new", "new", 60813, IDC_PWCHANGE_OLD},
      {"   ", "new", "new", 60813, IDC_PWCHANGE_OLD},
      {"old", "", "", 60813, IDC_PWCHANGE_NEW},
      {"old", "new", "newer", 60065, IDC_PWCHANGE_REPEAT},
      {"old", "new", "", 60065, IDC_PWCHANGE_REPEAT},
  };
  ScriptedPWChangeDlg dlg(nullptr, main_->GetSafeHwnd());
  dlg.script = [&](ScriptedPWChangeDlg& d) {
    for (const auto& c : cases) {
      // Emptied for each case, so message 0 always belongs to the case at hand.
      main_->messages.clear();
      Fill(d.GetSafeHwnd(), c.oldPw, c.newPw, c.repeat);
      d.SendMessage(WM_COMMAND, IDOK, 0);
      ASSERT_EQ(main_->messages.size(), 1u) << c.oldPw << "/" << c.newPw << "/" << c.repeat;
      EXPECT_EQ(main_->messages[0].first, ResString(c.nMessage));
      EXPECT_EQ(main_->messages[0].second & MB_ICONMASK, static_cast<UINT>(MB_ICONEXCLAMATION));
      EXPECT_EQ(::GetFocus(), d.GetDlgItem(static_cast<int>(c.nFocus))->GetSafeHwnd()) << c.nFocus;
      EXPECT_TRUE(InputsEnabled(d.GetSafeHwnd()));
    }
    d.EndDialog(IDCANCEL);
  };
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  EXPECT_TRUE(main_->orders.empty());
  EXPECT_STREQ(dlg.GetNewPassword(), "");
}

TEST_F(PasswordChangeTest, RefusalTimeOutAndAnUntakenRequestLeaveTheDialogOpen) {
  // Time moves only through AdvanceMs, and a timer that has come due is delivered by the pumping
  // that follows. This makes the ten-second wait exact and quick to test.
  platform::ManualClock clock;
  ScriptedPWChangeDlg dlg(nullptr, main_->GetSafeHwnd());
  dlg.script = [&](ScriptedPWChangeDlg& d) {
    const HWND h = d.GetSafeHwnd();
    Fill(h, "old", "weak", "weak");
    d.SendMessage(WM_COMMAND, IDOK, 0);
    // A nonzero result is a refusal, and the text sent with it is shown as it came.
    Answer(h, kTrPasswordChange, 1000131, "密码强度不够");
    ASSERT_EQ(main_->messages.size(), 1u);
    EXPECT_EQ(main_->messages[0].first, CString("密码强度不够"));
    EXPECT_EQ(main_->messages[0].second & MB_ICONMASK, static_cast<UINT>(MB_ICONSTOP));
    EXPECT_TRUE(InputsEnabled(h)) << "another try may follow";
    // Twice the waiting time: a timer still running after the refusal would add a second message
    // here.
    clock.AdvanceMs(20000);
    platform::test::PumpMessages();
    EXPECT_EQ(main_->messages.size(), 1u) << "the answer stopped the wait";

    // No answer within ten seconds.
    d.SendMessage(WM_COMMAND, IDOK, 0);
    ASSERT_TRUE(InputsDisabled(h));
    // 9990 ms is just short of the limit; the next 20 ms bring the total to 10010, past 10000.
    clock.AdvanceMs(9990);
    platform::test::PumpMessages();
    EXPECT_EQ(main_->messages.size(), 1u);
    clock.AdvanceMs(20);
    platform::test::PumpMessages();
    ASSERT_EQ(main_->messages.size(), 2u);
    EXPECT_EQ(main_->messages[1].first, ResString(60881));
    EXPECT_EQ(main_->messages[1].second & MB_ICONMASK, static_cast<UINT>(MB_ICONSTOP));
    EXPECT_TRUE(InputsEnabled(h));

    // The main window does not take the request: inputs stay, the wait still ends.
    main_->nTake = 0;
    d.SendMessage(WM_COMMAND, IDOK, 0);
    EXPECT_TRUE(InputsEnabled(h));
    EXPECT_FALSE(d.IsPending());
    clock.AdvanceMs(10010);
    platform::test::PumpMessages();
    ASSERT_EQ(main_->messages.size(), 3u);
    EXPECT_EQ(main_->messages[2].first, ResString(60881));
    d.SendMessage(WM_COMMAND, IDCANCEL, 0);
  };
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  EXPECT_EQ(main_->orders.size(), 3u);
  EXPECT_STREQ(dlg.GetNewPassword(), "");
}

TEST_F(PasswordChangeTest, TheKeptPasswordIsTheOneTheServerAccepted) {
  // A success that comes after the wait ended keeps what was sent, not what was typed since.
  ScriptedPWChangeDlg late(nullptr, main_->GetSafeHwnd());
  late.script = [&](ScriptedPWChangeDlg& d) {
    const HWND h = d.GetSafeHwnd();
    Fill(h, "old", "first-pw", "first-pw");
    d.SendMessage(WM_COMMAND, IDOK, 0);
    // The timer message is sent by hand, which ends the wait without a clock.
    d.SendMessage(WM_TIMER, kPasswordChangeTimer, 0);
    Fill(h, "old", "second-pw", "second-pw");
    main_->nTake = 0;
    d.SendMessage(WM_COMMAND, IDOK, 0);  // not taken: nothing new was sent
    // Answers the first request, the only one taken. The fields now read second-pw, so a dialog
    // that took the password from them would keep the wrong one.
    Answer(h, kTrPasswordChange, 0);
  };
  EXPECT_EQ(late.DoModal(), IDOK);
  EXPECT_STREQ(late.GetNewPassword(), "first-pw");

  // A success before anything was sent changes nothing; one inside the request counts.
  main_->nTake = 3;
  ScriptedPWChangeDlg inside(nullptr, main_->GetSafeHwnd());
  inside.script = [&](ScriptedPWChangeDlg& d) {
    // No request is outstanding, so this success has no password to confirm and the dialog must
    // stay open.
    Answer(d.GetSafeHwnd(), kTrPasswordChange, 0);
    ASSERT_TRUE(d.ContinueModal()) << "nothing was sent yet";
    // The success arrives while the request is still being sent. The dialog must therefore have
    // noted the password before sending, or there would be nothing to keep.
    main_->answerInside = [](HWND hAsker) { Answer(hAsker, kTrPasswordChange, 0); };
    Fill(d.GetSafeHwnd(), "old", "third-pw", "third-pw");
    d.SendMessage(WM_COMMAND, IDOK, 0);
  };
  EXPECT_EQ(inside.DoModal(), IDOK);
  EXPECT_STREQ(inside.GetNewPassword(), "third-pw");
}

TEST(PasswordChangeApply, LockAndLogInAccountTakeTheNewPassword) {
  namespace ps = passwordstore;
  // Builds the string from the length CopyTo gives, so a name without a password compares as
  // empty.
  auto stored = [](LPCSTR name) {
    char buf[41];
    const size_t n = ps::CopyTo(name, buf, sizeof buf);
    return std::string(buf, n);
  };
  // The store is shared by the whole process; entries left by another test would change the count
  // checked below.
  ps::Clear();
  LOGIN_INFO_BLOCK login{};
  std::memcpy(login.szLoginID, "investor01", 10);
  ps::Set(ps::kLogIn, "xxxx", 4);
  ps::Set(ps::kUser, "yyyy", 4);
  ACCOUNT_RECORD rec[2];
  for (auto& r : rec) r.Init();
  std::memcpy(rec[0].szAccNo, "investor01", 10);
  ps::Set(ps::AccountName("investor01"), "old-pw", 6);
  std::memcpy(rec[1].szAccNo, "other", 5);
  ps::Set(ps::AccountName("other"), "other-pw", 8);
  ACCOUNT_TABLE table{2, rec};
  ApplyChangedLoginPassword(login, table, "new-pw");
  EXPECT_EQ(stored(ps::kLogIn), "new-pw");
  EXPECT_EQ(stored(ps::kUser), "new-pw");
  EXPECT_EQ(stored(ps::AccountName("investor01")), "new-pw");
  EXPECT_EQ(stored(ps::AccountName("other")), "other-pw");
  // Four names are set but only two passwords are counted: new-pw, held under the log-in, the user
  // and the investor01 names, and other-pw.
  EXPECT_EQ(ps::Count(), 2) << "the new password once, the other account's";
  EXPECT_EQ(login.szLoginPwd[0], 0) << "the block's fields stay empty";
  EXPECT_EQ(login.szPassword[0], 0);
  EXPECT_EQ(rec[0].szPassword[0], 0);

  // Record 0 of another account, or an empty password, changes no record.
  std::memcpy(rec[0].szAccNo, "someone", 8);
  ApplyChangedLoginPassword(login, table, "newer-pw");
  // Record 0 no longer matches the log-in ID, so the entry of investor01 keeps its value while the
  // log-in password changes.
  EXPECT_EQ(stored(ps::AccountName("investor01")), "new-pw");
  EXPECT_EQ(stored(ps::kLogIn), "newer-pw");
  ApplyChangedLoginPassword(login, table, "");
  EXPECT_EQ(stored(ps::kLogIn), "newer-pw");
  ps::Clear();
}

// A frame whose trade requests are taken (as the trade manager answers) and recorded.
class ChangeFrame : public termtest::ReloginFrame {
 public:
  std::vector<int> trCodes;

 protected:
  LRESULT WindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam) override {
    if (nMsg == WM_TIV_SEND_ORDER) {
      trCodes.push_back(reinterpret_cast<const REQ_TRADE*>(lParam)->nTrCode);
      // The same value as a taken request in FakeMain, so the dialog goes on waiting until
      // ChangeTick sends the answer.
      return 3;
    }
    return ReloginFrame::WindowProc(nMsg, wParam, lParam);
  }
};

// Drives the modal password change dialog of this thread from a thread timer: fills it
// and presses OK, then answers with success (or cancels it).
struct ChangeScript {
  bool bCancel = false;
  // Set at the first sight of the dialog, so the script acts once. The tests assert it, because
  // otherwise a dialog that never opened could go unnoticed.
  bool bSawDialog = false;
};
// A timer callback gets no pointer of its own, so the script is passed through this global. It is
// set only while WithScript runs.
ChangeScript* g_change = nullptr;

// Recognises the dialog by its caption and only once it is visible. FALSE stops the enumeration;
// if nothing matches, the caller's handle stays null.
BOOL CALLBACK FindChangeDialog(HWND hWnd, LPARAM lParam) {
  char text[32] = {};
  ::GetWindowText(hWnd, text, sizeof text);
  if (std::strcmp(text, "修改密码") != 0 || !::IsWindowVisible(hWnd)) return TRUE;
  *reinterpret_cast<HWND*>(lParam) = hWnd;
  return FALSE;
}

void CALLBACK ChangeTick(HWND, UINT, UINT_PTR, DWORD) {
  HWND hDlg = nullptr;
  ::EnumThreadWindows(::GetCurrentThreadId(), FindChangeDialog, reinterpret_cast<LPARAM>(&hDlg));
  // While the dialog is not up yet the tick does nothing, and the next one looks again.
  if (hDlg == nullptr || g_change == nullptr || g_change->bSawDialog) return;
  // Set before anything is sent, so a further tick dispatched during the calls below returns at
  // the check above.
  g_change->bSawDialog = true;
  if (g_change->bCancel) {
    ::PostMessage(hDlg, WM_COMMAND, IDCANCEL, 0);
    return;
  }
  Fill(hDlg, "loginpw", "new-pw", "new-pw");
  ::SendMessage(hDlg, WM_COMMAND, IDOK, 0);
  // Comes after OK has been sent, when the request is out; a success without a request would be
  // ignored by the dialog.
  Answer(hDlg, kTrPasswordChange, 0);
}

class PasswordChangeFrameTest : public termtest::MainFrameTest {
 protected:
  void SetUp() override {
    MainFrameTest::SetUp();
    frame_ = new ChangeFrame;
    Load(frame_);
    std::memcpy(frame_->m_LoginInfo.szLoginID, "investor01", 10);
    passwordstore::Set(passwordstore::kLogIn, "loginpw", 7);
    // The restart request lives in the application, which outlasts a single test, so it is emptied
    // here and again in TearDown. App() is null when the application is of another class.
    if (auto* app = App()) app->SetRestartRequest(0, 0, 0, "");
  }
  void TearDown() override {
    if (auto* app = App()) app->SetRestartRequest(0, 0, 0, "");
    MainFrameTest::TearDown();
  }
  static CTivMain_ChinaApp* App() { return dynamic_cast<CTivMain_ChinaApp*>(AfxGetApp()); }
  // Runs fn while the script answers the dialog it opens.
  void WithScript(ChangeScript& script, const std::function<void()>& fn) {
    g_change = &script;
    // A timer without a window gets its ID from the system, and that ID is needed to stop it. fn
    // blocks in the dialog's modal loop, and that loop is what delivers the ticks.
    const UINT_PTR timer = ::SetTimer(nullptr, 0, 20, ChangeTick);
    fn();
    ::KillTimer(nullptr, timer);
    g_change = nullptr;
    // The log-out that follows an expired password would end the program: not here.
    MSG msg;
    // The range from m to m removes just this one kind of message from the frame's queue and
    // leaves the others in place.
    for (UINT m : {static_cast<UINT>(WM_TIV_EXIT_PROGRAM), static_cast<UINT>(WM_CLOSE)})
      while (::PeekMessage(&msg, frameWnd_, m, m, PM_REMOVE)) {
      }
  }
  ChangeFrame* frame_ = nullptr;
};

TEST_F(PasswordChangeFrameTest, TheMenuChangeBecomesTheUnlockPassword) {
  ChangeScript script;
  // Returns only after the modal dialog has closed, so the stored passwords can be read straight
  // away.
  WithScript(script, [&] { frame_->SendMessage(WM_COMMAND, 33122, 0); });
  ASSERT_TRUE(script.bSawDialog);
  ASSERT_EQ(frame_->trCodes.size(), 1u);
  EXPECT_EQ(frame_->trCodes[0], kTrPasswordChange);
  char stored[41];
  EXPECT_EQ(std::string(stored, passwordstore::CopyTo(passwordstore::kLogIn, stored, sizeof stored)), "new-pw");
  EXPECT_EQ(std::string(stored, passwordstore::CopyTo(passwordstore::kUser, stored, sizeof stored)), "new-pw");
}

TEST_F(PasswordChangeFrameTest, AnExpiredPasswordRestartsTheLogInWithTheNewOne) {
  auto* api = new CONNECTION_ENTRY;
  api->nKind = CONN_KIND_CTPAPI;
  api->nDeviceNo = 1;
  api->nTimerID = 12346;
  frame_->m_ConnList.Add(api);
  // The frame asks before it opens the password change; this answers that question with yes.
  frame_->nBoxAnswer = IDYES;

  ChangeScript changed;
  WithScript(changed, [&] { frame_->Notice(api, CONNRES_PASSWORD_EXPIRED, 0, "password expired"); });
  ASSERT_TRUE(changed.bSawDialog);
  ASSERT_EQ(frame_->boxes.size(), 1u);
  EXPECT_NE(std::string(static_cast<LPCSTR>(frame_->boxes[0])).find("password expired"), std::string::npos)
      << static_cast<LPCSTR>(frame_->boxes[0]);
  EXPECT_EQ(api->nState, CONN_PASSWORD_EXPIRED);
  EXPECT_EQ(App()->IsRestartRequested(), 1);
  EXPECT_EQ(App()->GetRestartRequest().nOptions, RESTART_OPT_PASSWORD_CHANGED);
  EXPECT_STREQ(App()->GetRestartRequest().strText, "new-pw");

  // Emptied between the two runs, so the values checked after the cancelled one cannot be left
  // over from the first.
  App()->SetRestartRequest(0, 0, 0, "");
  ChangeScript cancelled;
  cancelled.bCancel = true;
  WithScript(cancelled, [&] { frame_->Notice(api, CONNRES_PASSWORD_EXPIRED, 0, "password expired"); });
  ASSERT_TRUE(cancelled.bSawDialog);
  // Cancelling still leaves a restart request, but one marked as a failed log-in and without a
  // password.
  EXPECT_EQ(App()->GetRestartRequest().nOptions, RESTART_OPT_LOGIN_FAILED);
  EXPECT_STREQ(App()->GetRestartRequest().strText, "");
}

// ---------------------------------------------------------------------------------------
// Authentication wait

class CertWaitTest : public PasswordChangeTest {};

TEST_F(CertWaitTest, TheBoxStaysOnTopWithoutCaptionAndOnlyItsButtonEndsTheLogIn) {
  // The slot is the caller's pointer to the box: creation fills it, a second call finds the box
  // through it, and destruction sets it back to null.
  CWnd* pSlot = nullptr;
  CWnd* pBox = CreateCertWaitDlg(main_.get(), &pSlot);
  ASSERT_NE(pBox, nullptr);
  EXPECT_EQ(pSlot, pBox);
  EXPECT_EQ(CreateCertWaitDlg(main_.get(), &pSlot), pBox) << "one box at a time";
  const HWND h = pBox->GetSafeHwnd();
  platform::test::PumpMessages();
  EXPECT_TRUE(::IsWindowVisible(h));
  // WS_CAPTION is made of two bits, the border and the dialog frame. Comparing against the whole
  // mask lets a box with only one of them pass.
  EXPECT_NE(::GetWindowLong(h, GWL_STYLE) & WS_CAPTION, WS_CAPTION) << "no caption";
  EXPECT_NE(::GetWindowLong(h, GWL_EXSTYLE) & WS_EX_TOPMOST, 0) << "always on top";
  EXPECT_EQ(::GetWindow(h, GW_OWNER), main_->GetSafeHwnd());
  CString text;
  pBox->GetDlgItemText(IDC_CERT_WAIT_TEXT, text);
  EXPECT_STREQ(text, "用户认证处理中...");

  CRect client, button;
  pBox->GetClientRect(&client);
  HWND hButton = ::GetDlgItem(h, IDC_CERT_WAIT_CANCEL);
  ASSERT_NE(hButton, nullptr);
  ::GetWindowRect(hButton, &button);
  pBox->ScreenToClient(&button);
  // The button is 65 - 12 = 53 wide and 34 - 12 = 22 high, set 12 pixels in from the right and
  // bottom edges.
  EXPECT_EQ(button, CRect(client.right - 65, client.bottom - 34, client.right - 12, client.bottom - 12));
  // 0xFFFF is -1 in 16 bits, the ID dialogs commonly give to static controls.
  HWND hImage = ::GetDlgItem(h, 0xFFFF);
  ASSERT_NE(hImage, nullptr);
  CRect image;
  ::GetWindowRect(hImage, &image);
  pBox->ScreenToClient(&image);
  EXPECT_EQ(image, CRect(12, 12, 40, 41));
  SaveShot(h, "cert_wait_box.png");

  // Enter and Escape, and the dialog commands they would give, leave the box up.
  ::SetFocus(hButton);
  // The button has the focus, so these keys take the path on which a dialog would normally press
  // or cancel.
  for (UINT vk : {VK_RETURN, VK_ESCAPE}) {
    platform::test::InjectKeyPress(vk);
    platform::test::PumpMessages();
  }
  pBox->SendMessage(WM_COMMAND, IDOK, 0);
  pBox->SendMessage(WM_COMMAND, IDCANCEL, 0);
  platform::test::PumpMessages();
  EXPECT_TRUE(::IsWindow(h));
  EXPECT_EQ(pSlot, pBox);
  EXPECT_EQ(main_->nCancelLogin, 0);

  ::SendMessage(hButton, BM_CLICK, 0, 0);
  platform::test::PumpMessages();
  // The click only informs the main window. The box is still there afterwards and is taken down by
  // the explicit destruction below.
  EXPECT_EQ(main_->nCancelLogin, 1) << "the button asks the main window to cancel";

  ::DestroyWindow(h);
  EXPECT_EQ(pSlot, nullptr) << "the box clears its slot when it goes";
}

// The frame holds the box from the start of the session until the log-in ends.
class WaitFrame : public termtest::NoGreeksFrame {
 protected:
  // Answers at once, because a real box would block the test during the session start.
  int ConnectMessageBox(LPCSTR, UINT, LPCSTR) override { return IDOK; }
};

TEST_F(PasswordChangeTest, TheSessionStartShowsTheWaitBoxUntilTheFrameClosesIt) {
  folder_->Write("SysFiles/Default/Brokers.ini",
                 "[DEMO]\nCount00=2\nAddress00_000=0|0|tcp://127.0.0.1:9\nAddress00_001=1|0|tcp://127.0.0.1:9\n");
  auto* frame = new WaitFrame;
  Load(frame);
  termtest::HandoverSpec h;
  h.products = {{"9999", "PRODA", "AUTHA", "DEMO", 'N'}};
  const std::string image = termtest::BuildHandoverImage(h);
  // The number 4321 goes into the file and again into the start message below; the two have to
  // agree.
  ASSERT_TRUE(WriteHandoverFile(kHandoverFileName, image.data(), static_cast<int>(image.size()), 4321));
  ASSERT_EQ(frame->m_pCertWaitDlg, nullptr);
  EXPECT_EQ(frame->SendMessage(WM_TIV_START_SESSION, 0, 4321), 1);
  ASSERT_NE(frame->m_pCertWaitDlg, nullptr);
  // The handle is taken now, since closing sets the frame's pointer to null and the last check
  // still needs it.
  const HWND hBox = frame->m_pCertWaitDlg->GetSafeHwnd();
  EXPECT_TRUE(::IsWindowVisible(hBox));
  EXPECT_EQ(::GetWindow(hBox, GW_OWNER), frame->GetSafeHwnd());
  frame->CloseCertWaitDlg();
  EXPECT_EQ(frame->m_pCertWaitDlg, nullptr);
  EXPECT_FALSE(::IsWindow(hBox));
}

// ---------------------------------------------------------------------------------------
// Copy-data requests from another process

// Runs the probe (from path) against the frame while pumping this thread's messages.
int RunProbe(const std::string& path, HWND hFrame, const std::string& cls, std::string* pOut) {
  // The process ID in the name keeps test processes running side by side from writing to the same
  // file.
  const std::string outFile = std::filesystem::temp_directory_path().string() + "/pwchange_probe_" +
                              std::to_string(::getpid()) + ".txt";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // Descriptor 1 is the probe's standard output, so what it prints can be read back after it has
  // ended.
  posix_spawn_file_actions_addopen(&actions, 1, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  const std::string handle = std::to_string(static_cast<unsigned long>(reinterpret_cast<uintptr_t>(hFrame)));
  std::vector<char*> argv = {const_cast<char*>(path.c_str()), const_cast<char*>(handle.c_str()),
                             const_cast<char*>(cls.c_str()), nullptr};
  pid_t pid = -1;
  const int spawned = ::posix_spawn(&pid, path.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // The probe never started: the result is -1 and *pOut keeps its earlier content.
  if (spawned != 0) return -1;
  int code = -1;
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  // The probe talks to a window of this thread and needs its replies, so a blocking wait would
  // leave both sides waiting. Each round checks for the exit without blocking, then handles
  // messages.
  while (std::chrono::steady_clock::now() < end) {
    int status = 0;
    if (::waitpid(pid, &status, WNOHANG) == pid) {
      code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      // Marks the process as collected, so the clean-up below does not signal an ID the system may
      // have given to another process.
      pid = -1;
      break;
    }
    platform::test::PumpMessages();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  // Reached with a live ID only when no exit was collected within the 30 seconds. The probe is
  // killed and collected, and the result stays -1, as it also does for a probe ended by a signal.
  if (pid > 0) {
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
  }
  if (pOut != nullptr) {
    pOut->clear();
    if (FILE* f = std::fopen(outFile.c_str(), "r")) {
      char buf[256];
      while (std::fgets(buf, sizeof buf, f) != nullptr) *pOut += buf;
      std::fclose(f);
    }
  }
  std::remove(outFile.c_str());
  return code;
}

TEST_F(PasswordChangeTest, OnlyTheSystemsOwnProgramsGetTheAccountListFromAnotherProcess) {
  AfxGetApp()->m_pMainWnd = nullptr;
  auto* frame = new termtest::NoGreeksFrame;
  Load(frame);
  ACCOUNT_RECORD rec[2];
  for (auto& r : rec) r.Init();
  std::memcpy(rec[0].szAccNo, "investor01", 10);
  std::memcpy(rec[1].szAccNo, "investor02", 10);
  frame->m_AccTable.nCount = 2;
  frame->m_AccTable.pRecords = rec;
  // The same class name goes into the settings file and to the probe, so a refusal in the first
  // run cannot be due to the window class.
  const std::string cls = "PwcStudio" + std::to_string(::getpid());
  folder_->Write("autoengine.ini", "[Config]\r\nScriptEditor=" + cls + "\r\n");

  // A program that is none of the system's is refused, even with the right window class.
  std::string out;
  EXPECT_EQ(RunProbe(TERMINAL_COPYDATA_PROBE, frameWnd_, cls, &out), 2) << out;
  EXPECT_NE(out.find("replies 0"), std::string::npos) << out;

  // The same program under the name of the system's automation studio is answered.
  const std::string studio = folder_->File("autostudio");
  // The copy has the same content as the first probe; what changes between the two runs is the
  // path and file name.
  std::filesystem::copy_file(TERMINAL_COPYDATA_PROBE, studio);
  std::filesystem::permissions(studio, std::filesystem::perms::owner_all);
  EXPECT_EQ(RunProbe(studio, frameWnd_, cls, &out), 0) << out;
  // Two accounts give two blocks and 5 further bytes, and the count is written with four digits.
  EXPECT_NE(out.find("replies 1 length " + std::to_string(2 * kCopyDataBlock + 5) + " count 0002"), std::string::npos)
      << out;
  std::filesystem::remove(studio);
  // rec is a local array while the frame lives on until TearDown, so the table has to let go of it
  // before this function returns.
  frame->m_AccTable.nCount = 0;
  frame->m_AccTable.pRecords = nullptr;
}

}  // namespace
