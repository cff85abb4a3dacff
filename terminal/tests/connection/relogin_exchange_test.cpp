// Against the simulated exchange: a market-data disconnect gives the reconnecting and
// reconnected status texts when the API thread reconnects by itself, and the automatic
// relogin (a restart with the reconnect count) when the terminal restarts itself.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "basekit/passwordstore.h"
#include "ctpexchange.h"
#include "cx_accounts.h"
#include "platform/afxsock.h"
#include "support/relogin_fixture.h"
#include "support/standins.h"

namespace {

// Runs the terminal's own exchange-API thread against a simulated exchange and cuts its
// market-data link. Connect builds a frame whose single enabled connection is the API entry and
// pumps messages until it is logged in; a test then sends the exchange a disconnect command and
// pumps again until the expected text or state shows. The reconnect setting given to Connect
// decides the outcome: with 2 the link comes back inside the running terminal, with 1 the frame
// asks for a restart. The API thread's results reach the frame while PumpUntil runs, so a state is
// checked after pumping.
class ExchangeFrame : public termtest::ReloginFrame {
 public:
  // Hides the list of the same name in ReloginFrame; frame_ is an ExchangeFrame pointer, so
  // HasNotice reads this one.
  std::vector<CString> notices;
  BOOL Build(CONNECTION_ENTRY* pEntry) { return BuildCtpThread(pEntry); }
  BOOL Start(CONNECTION_ENTRY* pEntry) { return StartConnection(pEntry, 60000); }

 protected:
  // Keeps each text in order, as m_strLastConnStatus holds just the latest and a quick reconnect
  // would overwrite the text before it.
  void ShowConnStatusNotice(int nPopupID, BOOL bLong, LPCSTR lpszText) override {
    CMainFrame::ShowConnStatusNotice(nPopupID, bLong, lpszText);
    notices.push_back(lpszText);
  }
};

class ReloginExchangeTest : public termtest::MainFrameTest {
 protected:
  void SetUp() override {
    MainFrameTest::SetUp();
    // Being static, the socket start-up runs once per process and later tests reuse its result.
    static const BOOL s_bSockets = AfxSocketInit();
    ASSERT_TRUE(s_bSockets);
    if (CTivMain_ChinaApp* app = TerminalApp()) app->SetRestartRequest(0, 0, 0, "");
    // The accounts text holds the hash of the same password that Connect puts in the password
    // store; change both together or the log-in is refused.
    ctpsim::ExchangeOptions o = termtest::DemoExchangeOptions();
    o.accountsText = "[broker 9999]\nname=Demo broker\n[user 9999 demo01]\nname=Demo one\npassword=" +
                     ctpsim::HashSecret("pw-demo01") + "\nbalance=1000000\n";
    ASSERT_TRUE(exchange_.Start(o)) << exchange_.error();
    termtest::WriteDemoBrokers(*folder_, exchange_);
  }
  void TearDown() override {
    // The connections are closed while the exchange still runs and the window still exists. frame_
    // is null when SetUp stopped at an assertion or Connect was not reached.
    if (frame_ != nullptr && ::IsWindow(frameWnd_)) frame_->CloseAllConnections();
    exchange_.Stop();
    MainFrameTest::TearDown();
  }
  // A frame with the exchange-API entry only, connected; nUseReLogin before the thread is built.
  void Connect(int nUseReLogin) {
    frame_ = new ExchangeFrame;
    Load(frame_);
    frame_->m_SetupInfo.UseReLogin = nUseReLogin;
    frame_->m_SetupInfo.UseNetErrorSnd = 0;
    LOGIN_INFO_BLOCK& l = frame_->m_LoginInfo;
    // Fields are filled with blanks and carry no terminating zero; the text must fit its field, as
    // nothing here cuts it.
    auto put = [](char* p, size_t n, const char* s) {
      std::memset(p, ' ', n);
      std::memcpy(p, s, std::strlen(s));
    };
    put(l.szBrokerID, sizeof(l.szBrokerID), "9999");
    put(l.szLoginID, sizeof(l.szLoginID), "demo01");
    put(l.szID, sizeof(l.szID), "demo01");
    // 9 is the length of pw-demo01 without its terminating zero.
    passwordstore::Set(passwordstore::kUser, "pw-demo01", 9);
    put(l.szSiteID, sizeof(l.szSiteID), "DEMO");
    std::memcpy(l.szLevel, "UYYN", 4);
    api_ = new CONNECTION_ENTRY;
    api_->nKind = CONN_KIND_CTPAPI;
    api_->nDeviceNo = 1;
    api_->nTimerID = 12346;
    frame_->m_ConnList.Add(api_);
    auto* own = new CONNECTION_ENTRY;
    // With the own server disabled there is no second log-in to wait for.
    own->bEnabled = 0;
    frame_->m_ConnList.Add(own);
    frame_->StartPollTimer();
    ASSERT_TRUE(frame_->Build(api_));
    ASSERT_TRUE(frame_->Start(api_));
    ASSERT_TRUE(PumpUntil([&] { return api_->nState == CONN_CONNECTED; })) << "state " << api_->nState;
  }
  // Counts the frame's completion, close and exit messages instead of dispatching them, as they
  // would act on the frame under test. The queue is emptied before done() is asked, so a
  // completion posted by the handler that set the state is already counted on return.
  bool PumpUntil(const std::function<bool()>& done, int nLimitMs = 20000) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(nLimitMs);
    while (std::chrono::steady_clock::now() < end) {
      MSG msg;
      while (::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.hwnd == frameWnd_ && msg.message == WM_TIV_LOGIN_COMPLETE) {
          ++nCompletes_;
          continue;
        }
        if (msg.hwnd == frameWnd_ && (msg.message == WM_CLOSE || msg.message == WM_TIV_EXIT_PROGRAM)) {
          ++nCloses_;
          continue;
        }
        ::TranslateMessage(&msg);
        ::DispatchMessage(&msg);
      }
      if (done()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return done();
  }
  bool HasNotice(const CString& text) const {
    for (const CString& n : frame_->notices)
      if (n == text) return true;
    return false;
  }

  ctpsim::Exchange exchange_;
  ExchangeFrame* frame_ = nullptr;
  CONNECTION_ENTRY* api_ = nullptr;
  int nCompletes_ = 0;
  int nCloses_ = 0;
};

TEST_F(ReloginExchangeTest, MarketDataReconnectedByTheApiThread) {
  Connect(2);
  EXPECT_EQ(nCompletes_, 1) << "no own server: the exchange log-in completes";
  const CString md = ResStringField(63477, 1);
  exchange_.Command("disconnect md");
  // Waits for the last text of the sequence; the reconnecting text came earlier and is looked up
  // in the list afterwards.
  ASSERT_TRUE(PumpUntil([&] { return HasNotice(CString("交易系统(") + md + ")连接成功。"); }))
      << (frame_->notices.empty() ? "" : static_cast<LPCSTR>(frame_->notices.back()));
  EXPECT_TRUE(HasNotice(CString("重新连接交易系统(") + md + ")中…"));
  EXPECT_EQ(api_->nState, CONN_CONNECTED);
  EXPECT_EQ(TerminalApp()->IsRestartRequested(), 0);
  EXPECT_TRUE(frame_->dialogs.empty());
}

TEST_F(ReloginExchangeTest, MarketDataLossRestartsForTheAutomaticRelogin) {
  Connect(1);
  frame_->nNow = 100000;  // inside the default window
  exchange_.Command("disconnect md");
  ASSERT_TRUE(PumpUntil([&] { return api_->nState == CONN_LOST && nCloses_ > 0; })) << "state " << api_->nState;
  EXPECT_TRUE(frame_->dialogs.empty()) << "no question in the automatic mode";
  EXPECT_EQ(TerminalApp()->IsRestartRequested(), 1);
  EXPECT_EQ(TerminalApp()->GetRestartRequest().nOptions, RESTART_OPT_AUTO_RECONNECT);
  // The count was 0 before this loss, so the restart carries 0 + 1.
  EXPECT_EQ(TerminalApp()->GetRestartRequest().nReconnect, 1);
  EXPECT_NE(folder_->Read("SysFiles/User/AutoReconnect.log").find("|Logout|0|"), std::string::npos);
}

}  // namespace
