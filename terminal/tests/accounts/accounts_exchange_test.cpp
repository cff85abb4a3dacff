// Against the simulated exchange: a further account's password checked through the trade
// connection and kept in memory only; the settlement statement fetched into the
// statement window, saved, and confirmed once per day; a day without a statement shows the
// delivered error table's text.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "basekit/passwordstore.h"
#include "basekit/screenmsg.h"
#include "core/accounts/account_dialogs.h"
#include "core/connection/poll_routing.h"
#include "core/connection/trade_notices.h"
#include "ctpexchange.h"
#include "cx_accounts.h"
#include "cx_clock.h"
#include "gateway/commdef.h"
#include "platform/afxsock.h"
#include "platform/testing/capture.h"
#include "support/relogin_fixture.h"
#include "support/standins.h"

namespace {

namespace fs = std::filesystem;

// The program folder the tests start in (each test then works in a temporary one).
const fs::path g_programFolder = fs::current_path();

// The frame with a stand-in of the trade manager: trade results become notices for the
// main frame and the requesting window, and account queries go to the connection.
class AcctExchangeFrame : public termtest::ReloginFrame {
 public:
  std::vector<CString> messages;
  // Counted on entry to RunSettlementConfirm, so a run counts however its dialog ends.
  int nConfirmRuns = 0;
  // Called once per confirmation dialog, in the first step, before the script tries to close it.
  // May be left empty.
  std::function<void(CBalanceSheetDlg&)> onConfirm;
  BOOL Build(CONNECTION_ENTRY* pEntry) { return BuildCtpThread(pEntry); }
  BOOL Start(CONNECTION_ENTRY* pEntry) { return StartConnection(pEntry, 60000); }

 protected:
  INT_PTR RunSettlementConfirm(const BYTE* pAnswer, const CString& userKey) override;
  // Turns the exchange's answer into the notice layout the windows expect. The notice is a local
  // buffer and the body belongs to the caller, so both must be delivered with SendMessage; a
  // posted message would arrive after the buffer is gone.
  LRESULT OnRcvTrade(WPARAM wParam, LPARAM) {
    const auto* rec = reinterpret_cast<const RCV_TRADE*>(wParam);
    // Zero-filled, so any notice field that is not copied below reads as 0.
    std::vector<BYTE> notice(tradenotice::kNoticeSize, 0);
    std::memcpy(notice.data() + tradenotice::kNoticeTag, rec->szReqTag, 20);
    std::memcpy(notice.data() + 24, &rec->nReqWnd, 4);
    std::memcpy(notice.data() + tradenotice::kNoticeKind, &rec->nTrCode, 4);
    std::memcpy(notice.data() + 44, &rec->nTrCode, 4);
    std::memcpy(notice.data() + tradenotice::kNoticeResult, &rec->nResult, 4);
    std::memcpy(notice.data() + kNoticeOrderSeq, &rec->nValue3, 4);
    std::memcpy(notice.data() + tradenotice::kNoticeDataLen, &rec->nBodyLen, 4);
    const WPARAM w = reinterpret_cast<WPARAM>(notice.data());
    const LPARAM l = reinterpret_cast<LPARAM>(rec->pBody);
    if (rec->nTrCode == kTrAccountCheck) {
      SendMessage(WM_TIV_NOTIFY_TRADE, w, l);  // the main frame passes it to the asker
    } else {
      // The asker travels in the request as an int and may have closed before its answer came,
      // hence the IsWindow test. The two conditions exclude each other, so a request made by the
      // frame itself is delivered once.
      HWND hAsker = gateway::IntToHandle(rec->nReqWnd);
      if (::IsWindow(hAsker) && hAsker != m_hWnd) ::SendMessage(hAsker, WM_TIV_NOTIFY_TRADE, w, l);
      if (hAsker == m_hWnd) SendMessage(WM_TIV_NOTIFY_TRADE, w, l);
    }
    return 1;
  }
  // The request pointer moves from lParam to wParam on its way to the connection. Whatever nonzero
  // value comes back is reported as 3, and zero stays 0.
  LRESULT OnSendOrder(WPARAM, LPARAM lParam) { return SendMessage(WM_TIV_SEND_TRADE, lParam, 0) ? 3 : 0; }
  LRESULT OnShowMessage(WPARAM wParam, LPARAM) {
    const auto* info = reinterpret_cast<const SCREEN_MSGBOX_INFO*>(wParam);
    CString text;
    // A text given directly wins over the string ID. The handler answers IDOK at once and opens no
    // box, so a test is not held up by one.
    if (info->lpszText != nullptr) text = info->lpszText;
    else text.LoadString(info->nStringID);
    messages.push_back(text);
    return IDOK;
  }
  DECLARE_MESSAGE_MAP()
};
// The derived map is searched before the base one, so these three handlers take the messages ahead
// of ReloginFrame.
BEGIN_MESSAGE_MAP(AcctExchangeFrame, termtest::ReloginFrame)
  ON_MESSAGE(WM_TIV_RCV_TRADE, &AcctExchangeFrame::OnRcvTrade)
  ON_MESSAGE(WM_TIV_SEND_ORDER, &AcctExchangeFrame::OnSendOrder)
  ON_MESSAGE(WM_TIV_SHOW_MESSAGE, &AcctExchangeFrame::OnShowMessage)
END_MESSAGE_MAP()

// A modal dialog driven by a script of steps, each tried every 20 ms until it answers true.
template <class Base>
class ScriptedDlg : public Base {
 public:
  using Base::Base;
  // Run strictly in order, one per tick at most. A step that answers false is called again from
  // its beginning, so it must test its condition before it changes anything.
  std::vector<std::function<bool(ScriptedDlg&)>> steps;
  // Index of the step to try next. Once it equals steps.size() the ticks only count towards the
  // time limit, so the last step has to end the dialog.
  size_t nStep = 0;
  int nTicks = 0;
  // Stays empty unless the time limit was reached; read it after DoModal to tell a stuck script
  // from an ordinary result.
  CString failure;

 protected:
  BOOL OnInitDialog() override {
    const BOOL result = Base::OnInitDialog();
    // Started after the base has initialised, so the controls exist when the first step runs.
    this->SetTimer(77, 20, nullptr);
    return result;
  }
  LRESULT WindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam) override {
    // Timer 77 is taken here and never reaches Base; other timers pass through. nStep moves on
    // only after a step has returned, so a step that pumps messages can be entered again by the
    // next tick.
    if (nMsg == WM_TIMER && wParam == 77) {
      // The count is not reset between steps: 1000 ticks of 20 ms cover the whole dialog. Tick
      // 1001 ends it with -1 and names the stuck step, counted from 0.
      if (++nTicks > 1000) {  // 20 s: give up
        this->KillTimer(77);
        failure.Format("step %d did not finish", static_cast<int>(nStep));
        this->EndDialog(-1);
      } else if (nStep < steps.size() && steps[nStep](*this)) {
        ++nStep;
      }
      return 0;
    }
    return Base::WindowProc(nMsg, wParam, lParam);
  }
};

using ScriptedConfirm = ScriptedDlg<CBalanceSheetDlg>;

INT_PTR AcctExchangeFrame::RunSettlementConfirm(const BYTE* pAnswer, const CString& userKey) {
  ++nConfirmRuns;
  // The dialog lives on this stack frame and DoModal blocks until it ends, so the steps may
  // capture this.
  ScriptedConfirm dlg(pAnswer, userKey, this);
  dlg.steps.push_back([this](ScriptedConfirm& d) {
    if (onConfirm) onConfirm(d);
    // Sent rather than posted, so both attempts to leave have been handled before the step returns
    // and the next tick sees their effect.
    d.SendMessage(WM_COMMAND, IDCANCEL, 0);  // Escape and the close box: no effect
    d.SendMessage(WM_CLOSE, 0, 0);
    return true;
  });
  // A step of its own, so the modal loop gets a turn after the attempts to close. Had one of them
  // ended the loop, IDOK would not be sent and DoModal would give another result.
  dlg.steps.push_back([](ScriptedConfirm& d) {
    EXPECT_TRUE(d.IsWindowVisible()) << "still up after Escape";
    d.SendMessage(WM_COMMAND, IDOK, 0);
    return true;
  });
  return dlg.DoModal();
}

class AcctExchangeTest : public termtest::MainFrameTest {
 protected:
  void SetUp() override {
    MainFrameTest::SetUp();
    // A function-local static: the socket library is started once per process, and later tests
    // reuse the result.
    static const BOOL s_bSockets = AfxSocketInit();
    ASSERT_TRUE(s_bSockets);
    ctpsim::ExchangeOptions o = termtest::DemoExchangeOptions();
    o.accountsText = "[broker 9999]\nname=Demo broker\n"
                     "[user 9999 demo01]\nname=Demo one\npassword=" + ctpsim::HashSecret("pw-demo01") +
                     "\nbalance=1000000\n"
                     "[user 9999 demo02]\nname=Demo two\npassword=" + ctpsim::HashSecret("pw-demo02") +
                     "\nbalance=250000\n";
    o.marketMode = 2;
    o.startDate = 20261215;
    ASSERT_TRUE(exchange_.Start(o)) << exchange_.error();
    // Needs the running exchange, so it comes after Start, and before the frame is loaded.
    termtest::WriteDemoBrokers(*folder_, exchange_);
    frame_ = new AcctExchangeFrame;
    Load(frame_);
    AfxGetApp()->m_pMainWnd = frame_;
    frame_->m_SetupInfo.UseReLogin = 0;
    frame_->m_SetupInfo.UseNetErrorSnd = 0;
    termtest::SetDemoLogin(frame_);
    // The log-in account and one further account of the same broker.
    ACCOUNT_RECORD recs[2];
    for (int i = 0; i < 2; ++i) {
      // The copies below bring no terminator, so whatever follows the text in each field is what
      // Init left there.
      recs[i].Init();
      recs[i].cKind = '3';
      std::memcpy(recs[i].szAccNo, i == 0 ? "demo01" : "demo02", 6);
      std::memcpy(recs[i].szBrokerID, "9999", 4);
      std::memcpy(recs[i].szSiteID, "DEMO", 4);
    }
    // Record 1 gets no password here; the password test enters it through the dialog.
    std::memcpy(recs[0].szPassword, "pw-demo01", 9);  // the log-in account's, from the log-in
    ASSERT_EQ(frame_->m_MFData.SetAccountList(recs, 2, 0), 0);
    api_ = new CONNECTION_ENTRY;
    api_->nKind = CONN_KIND_CTPAPI;
    api_->nDeviceNo = 1;
    api_->nTimerID = 12346;
    frame_->m_ConnList.Add(api_);
    // A second, disabled entry stands in the list as well. Only api_ is built and started.
    auto* own = new CONNECTION_ENTRY;
    own->bEnabled = 0;
    frame_->m_ConnList.Add(own);
    // Runs before the connection is started, because the wait below sees progress only through
    // messages handled while pumping.
    frame_->StartPollTimer();
    ASSERT_TRUE(frame_->Build(api_));
    ASSERT_TRUE(frame_->Start(api_));
    ASSERT_TRUE(PumpUntil([&] { return api_->nState == CONN_CONNECTED; })) << "state " << api_->nState;
    fs::create_directories(g_programFolder / "screenshots/terminal/accounts");
  }
  // Also runs when SetUp stopped at a failed assertion, hence the checks on the frame. Connections
  // are closed while the exchange is still up, and the base fixture goes last.
  void TearDown() override {
    if (frame_ != nullptr && ::IsWindow(frameWnd_)) frame_->CloseAllConnections();
    exchange_.Stop();
    MainFrameTest::TearDown();
  }
  // Gives false when the limit passes first. With a condition that is never true it serves as a
  // plain wait that keeps messages flowing.
  bool PumpUntil(const std::function<bool()>& done, int nLimitMs = 20000) {
    return termtest::PumpFrameUntil(frameWnd_, done, nLimitMs);
  }
  // Every file of the program folder that holds the text.
  std::vector<std::string> FilesHolding(const std::string& text) {
    std::vector<std::string> found;
    for (const auto& e : fs::recursive_directory_iterator(folder_->Path())) {
      if (!e.is_regular_file()) continue;
      // Read whole and in binary, so the text is matched byte for byte, also behind zero bytes or
      // line ends.
      std::ifstream in(e.path(), std::ios::binary);
      const std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      if (content.find(text) != std::string::npos) found.push_back(e.path().string());
    }
    return found;
  }
  // Screenshots go below the program folder.
  std::string Cwd(const char* relative) { return (g_programFolder / relative).string(); }

  ctpsim::Exchange exchange_;
  AcctExchangeFrame* frame_ = nullptr;
  CONNECTION_ENTRY* api_ = nullptr;
};

using ScriptedPW = ScriptedDlg<CKejaPWDlg>;

TEST_F(AcctExchangeTest, FurtherAccountPasswordIsCheckedAndKeptInMemoryOnly) {
  struct Case {
    const char* password;
    bool accepted;
  };
  // The wrong password goes first: its refusal leaves the account unconfirmed, so the second
  // dialog still has a row to edit.
  for (const Case c : {Case{"wrong-pass", false}, Case{"pw-demo02", true}}) {
    SCOPED_TRACE(c.password);
    ScriptedPW dlg(0, &frame_->m_AccTable, frame_, 0, 1, frameWnd_);
    const std::string shot = Cwd(c.accepted ? "screenshots/terminal/accounts/password_checked.png"
                                            : "screenshots/terminal/accounts/password_refused.png");
    dlg.steps.push_back([&](ScriptedPW& d) {
      CKejaPWGrid& g = d.Grid();
      if (!g.IsEditing()) return false;  // editing starts on the first unconfirmed row
      g.m_editPassword.SetWindowText(c.password);
      // Return sends the check and marks the row as pending at once; the answer comes later
      // through the message loop. Grid row 0 is the account held in record 1 of the table below.
      g.m_editPassword.SendMessage(WM_KEYDOWN, VK_RETURN, 0);
      EXPECT_EQ(g.GetPendingRow(), 0) << "check sent";
      return true;
    });
    bool boxShown = false;
    dlg.steps.push_back([&](ScriptedPW& d) {
      // -1 means that no row waits for an answer. Until then the step changes nothing and is
      // simply tried again.
      if (d.Grid().GetPendingRow() != -1) return false;  // the exchange answered
      // A refusal: the main frame shows the exchange's text in a message box.
      HWND box = ::GetActiveWindow();
      // An active window that is neither the dialog nor the frame is taken for the message box.
      // Its own modal loop delivers this tick, so OK is posted and takes effect after the step has
      // returned.
      if (box != nullptr && box != d.GetSafeHwnd() && box != frameWnd_) {
        boxShown = true;
        platform::test::CaptureWindowToPng(box, Cwd("screenshots/terminal/accounts/password_refused_box.png").c_str());
        ::PostMessage(box, WM_COMMAND, IDOK, 0);
      }
      platform::test::CaptureWindowToPng(d.GetSafeHwnd(), shot.c_str());
      d.SendMessage(WM_COMMAND, c.accepted ? IDOK : IDCANCEL, 0);
      return true;
    });
    const INT_PTR result = dlg.DoModal();
    // Checked first, since a script that ran out of time would otherwise show up only as an
    // unexpected -1.
    ASSERT_TRUE(dlg.failure.IsEmpty()) << static_cast<LPCSTR>(dlg.failure);
    EXPECT_EQ(boxShown, !c.accepted);
    EXPECT_EQ(result, c.accepted ? IDOK : IDCANCEL);
    const ACCOUNT_RECORD& rec = frame_->m_AccTable.pRecords[1];
    char stored[41];
    // CopyTo gives the number of characters copied, and the string is built from that count. After
    // a refusal it is 0 and the password compares as empty.
    const size_t n = passwordstore::CopyTo(passwordstore::AccountName(rec.szAccNo), stored, sizeof stored);
    const CString password(stored, static_cast<int>(n));
    EXPECT_EQ(rec.szPassword[0], 0) << "the password store keeps it";
    if (c.accepted) {
      EXPECT_EQ(password, CString("pw-demo02"));
      // The name field may fill its 80 bytes without a terminator, so the length is bounded, and
      // trailing blanks are cut before comparing.
      EXPECT_EQ(CString(rec.szAccName, static_cast<int>(strnlen(rec.szAccName, 80))).TrimRight(),
                CString("Demo two"));
    } else {
      EXPECT_EQ(password, CString(""));
    }
  }
  // Kept for this run only: no file of the program folder holds the password.
  EXPECT_TRUE(FilesHolding("pw-demo02").empty()) << FilesHolding("pw-demo02")[0];
  // The default of -1 tells a missing key from a stored 0.
  EXPECT_EQ(::GetPrivateProfileInt("SHOWCONFIRM_WND", "START_POPUP", -1, ".\\SysFiles\\User\\launcher.ini"), 1);
}

TEST_F(AcctExchangeTest, StatementIsFetchedShownSavedAndConfirmedOncePerDay) {
  frame_->OpenSettlementWindow();
  CBalanceSheetWnd* pWnd = frame_->GetSettlementWindow();
  ASSERT_NE(pWnd, nullptr);
  ASSERT_TRUE(::IsWindow(pWnd->GetSafeHwnd()));
  frame_->OpenSettlementWindow();
  EXPECT_EQ(frame_->GetSettlementWindow(), pWnd) << "one window, brought to the front";

  // The statement of the day before the trading day.
  const int day = ctpsim::PreviousBusinessDay(20261215);
  SYSTEMTIME st;
  std::memset(&st, 0, sizeof st);
  // Splits the yyyymmdd number: 20261214 would give 20261214 / 10000 = 2026, 202612 % 100 = 12 and
  // 20261214 % 100 = 14.
  st.wYear = static_cast<WORD>(day / 10000);
  st.wMonth = static_cast<WORD>(day / 100 % 100);
  st.wDay = static_cast<WORD>(day % 100);
  pWnd->DatePicker().SetTime(&st);
  CString broker, user;
  pWnd->AccountWnd().GetBrokerIDUserID(broker, user);
  EXPECT_EQ(broker, CString("9999"));
  CString comboText;
  if (pWnd->AccountWnd().GetAccCombo()) pWnd->AccountWnd().GetAccCombo()->GetWindowText(comboText);
  EXPECT_EQ(user, CString("demo01")) << "the first account is chosen; count " << pWnd->AccountWnd().GetAccCount()
                                     << " text [" << static_cast<LPCSTR>(comboText) << "]";
  // Query only sends the request. The statement arrives while pumping, and SavedText stays empty
  // until then.
  ASSERT_TRUE(pWnd->Query());
  ASSERT_TRUE(PumpUntil([&] { return !pWnd->SavedText().IsEmpty(); }))
      << "page: " << (folder_->Exists("SysFiles/User/Settlement.html") ? folder_->Read("SysFiles/User/Settlement.html")
                                                                      : std::string("none"));
  // A copy of its own, because the text is needed again after the window has been closed.
  const CString text = pWnd->SavedText();
  EXPECT_NE(text.Find("demo01"), -1) << static_cast<LPCSTR>(text.Left(200));
  const std::string page = folder_->Read("SysFiles/User/Settlement.html");
  EXPECT_NE(page.find("<pre>"), std::string::npos);
  // The condition is never true, so this pumps for 300 ms and lets the page be drawn before the
  // screenshot.
  PumpUntil([] { return false; }, 300);
  platform::test::CaptureWindowToPng(pWnd->GetSafeHwnd(), Cwd("screenshots/terminal/accounts/statement.png").c_str());

  // Saving twice for one date replaces the text file.
  char name[40];
  std::snprintf(name, sizeof name, "Settlement_%08d.txt", day);
  ASSERT_TRUE(pWnd->SaveText());
  ASSERT_TRUE(pWnd->SaveText());
  // Equality with a single copy of the text shows that the second save replaced the file and did
  // not append to it.
  EXPECT_EQ(folder_->Read(name), std::string(static_cast<LPCSTR>(text), text.GetLength()));

  // Narrow windows keep the layout of a 700-pixel one.
  pWnd->SetWindowPos(nullptr, 0, 0, 500, 300, SWP_NOMOVE | SWP_NOZORDER);
  CRect close;
  pWnd->GetDlgItem(454)->GetWindowRect(&close);
  pWnd->ScreenToClient(&close);
  // The button's left edge stays at 660, which lies outside a window only 500 pixels wide.
  EXPECT_EQ(close.left, 700 - 40);

  // The window is gone after this command, so pWnd must not be used below.
  pWnd->SendMessage(WM_COMMAND, 454, 0);
  EXPECT_EQ(frame_->GetSettlementWindow(), nullptr) << "closing clears the main frame's slot";

  // The answer reaching the main frame asks for the confirmation once a day.
  std::vector<BYTE> notice(tradenotice::kNoticeSize, 0);
  const int tr = kTrSettlementInfo;
  std::memcpy(notice.data() + tradenotice::kNoticeKind, &tr, 4);
  // The answer is a 4-byte record count followed by the records. One record is built, with up to
  // 500 characters of the statement at its content offset and zeros behind them.
  std::vector<BYTE> answer(4 + kSettlementRecordSize, 0);
  const int one = 1;
  std::memcpy(answer.data(), &one, 4);
  std::memcpy(answer.data() + 4 + kSettlementContentOffset, static_cast<LPCSTR>(text),
              std::min(text.GetLength(), 500));
  CString shown;
  // Holds references to locals of this test, so it may run only while the test body does; the
  // SendMessage calls below trigger it.
  frame_->onConfirm = [&](CBalanceSheetDlg& d) {
    d.GetDlgItemText(IDC_SETTLE_TEXT, shown);
    platform::test::CaptureWindowToPng(d.GetSafeHwnd(),
                                       Cwd("screenshots/terminal/accounts/statement_confirm.png").c_str());
  };
  // SendMessage returns after the modal confirmation has ended, so the second notice meets the
  // confirmation already stored by the first.
  for (int i = 0; i < 2; ++i)
    frame_->SendMessage(WM_TIV_NOTIFY_TRADE, reinterpret_cast<WPARAM>(notice.data()),
                        reinterpret_cast<LPARAM>(answer.data()));
  EXPECT_EQ(frame_->nConfirmRuns, 1) << "confirmed once: not asked again today";
  EXPECT_NE(shown.Find("demo01"), -1);
  EXPECT_TRUE(IsSettlementConfirmed(SettlementUserKey(reinterpret_cast<const char*>(&frame_->m_LoginInfo))));

}

// A day without a statement: the exchange answers no records, and the window shows the text
// the program folder's error table gives the connection's code for that, not its built-in one.
TEST_F(AcctExchangeTest, ADayWithoutAStatementShowsTheErrorTablesText) {
  std::ifstream table(std::string(TEST_SOURCE_DIR) + "/../install/SysFiles/Default/ErrorKorMsgTbl.ctp",
                      std::ios::binary);
  ASSERT_TRUE(table.good());
  // Copied into the temporary program folder before the window opens and asks, so the table is in
  // place when the error text is needed.
  folder_->Write("SysFiles/Default/ErrorKorMsgTbl.ctp",
                 std::string((std::istreambuf_iterator<char>(table)), std::istreambuf_iterator<char>()));
  frame_->OpenSettlementWindow();
  CBalanceSheetWnd* pWnd = frame_->GetSettlementWindow();
  ASSERT_NE(pWnd, nullptr);
  SYSTEMTIME st;
  std::memset(&st, 0, sizeof st);
  // 5 January 2026 is a Monday, but it lies long before the exchange's start date of 20261215, so
  // there is no statement for it.
  st.wYear = 2026;
  st.wMonth = 1;
  st.wDay = 5;
  pWnd->DatePicker().SetTime(&st);
  ASSERT_TRUE(pWnd->Query());
  // Reads the file afresh on each call and gives an empty string while it does not exist, which
  // lets the wait below poll it.
  const auto page = [&] {
    return folder_->Exists("SysFiles/User/Settlement.html") ? folder_->Read("SysFiles/User/Settlement.html")
                                                            : std::string();
  };
  // The message puts the account in angle brackets, and the page holds them escaped, so the search
  // uses the escaped form.
  ASSERT_TRUE(PumpUntil([&] { return page().find("&lt;demo01&gt;") != std::string::npos; })) << page();
  EXPECT_NE(page().find("&lt;demo01&gt; 没有数据"), std::string::npos) << page();
  EXPECT_EQ(page().find("No data"), std::string::npos);
  EXPECT_TRUE(pWnd->SavedText().IsEmpty()) << "an error text is not a statement to save";
}

}  // namespace
