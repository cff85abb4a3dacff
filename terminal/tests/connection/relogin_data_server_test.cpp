// Against the own-server stand-in: the log-in completes on the server's answer; the server
// is killed, the terminal asks and stores a restart; the restarted terminal logs in again.
// With the exchange API still up the frame connects again by itself instead: told, bounded,
// logged in anew without a restart.
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <functional>
#include <string>
#include <thread>

#include "core/mainframe/registered_windows.h"
#include "gateway/tivsvrport.h"
#include "platform/afxsock.h"
#include "hostsim_fixture.h"
#include "support/relogin_fixture.h"

namespace {

using termtest::ReloginFrame;

// A window that counts the frame's word that the data server is back.
class RestoredCounter : public CWnd {
 public:
  int nTold = 0;
  BOOL Make(CWnd* pParent) {
    return pParent == nullptr ? CreateEx(0, AfxRegisterWndClass(0), "told", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr)
                              : Create(AfxRegisterWndClass(0), "told", WS_CHILD, CRect(0, 0, 1, 1), pParent, 1);
  }

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == g_nTivDataLinkRestoredMsg) ++nTold;
    return CWnd::WindowProc(message, wParam, lParam);
  }
};

// The back-off's rule with waits short enough for a test: fast and steady attempts alike.
class QuickRetryFrame : public ReloginFrame {
 protected:
  UINT DataLinkRetryDelayMs(int nAttempt) const override { return DataLinkBackoffMs(nAttempt) != 0 ? 20 : 0; }
};

class ReloginHostSimTest : public termtest::MainFrameTest {
 protected:
  void SetUp() override {
    MainFrameTest::SetUp();
    static const BOOL s_bSockets = AfxSocketInit();  // the test application skips InitInstance
    ASSERT_TRUE(s_bSockets);
    if (CTivMain_ChinaApp* app = TerminalApp()) app->SetRestartRequest(0, 0, 0, "");
    frame_ = new QuickRetryFrame;
    Load(frame_);
    std::memcpy(frame_->m_LoginInfo.szBrokerID, "9999      ", 10);
    std::memcpy(frame_->m_LoginInfo.szLoginID, "demo01         ", 15);
    frame_->m_LoginInfo.cReg = 'Y';
    frame_->m_SetupInfo.UseNetErrorSnd = 0;
    frame_->m_SetupInfo.UseReLogin = 1;  // automatic mode is for the exchange API only
    frame_->nDialogAnswer = IDOK;
    api_ = new CONNECTION_ENTRY;
    api_->nKind = CONN_KIND_CTPAPI;
    api_->nDeviceNo = 1;
    api_->bEnabled = 0;
    frame_->m_ConnList.Add(api_);
    own_ = new CONNECTION_ENTRY;
    own_->nTimerID = 12345;
    frame_->m_ConnList.Add(own_);
    frame_->StartPollTimer();
  }
  void TearDown() override {
    CloseThread();
    server_.Stop();
    MainFrameTest::TearDown();
  }
  bool StartServer(int nPort = 0, const char* pszLog = "hostsim.log") {
    hostsim::HostSimOptions options;
    options.logPath = folder_->File(pszLog);
    if (nPort != 0) options.args = {"--port", std::to_string(nPort)};
    return server_.Start(options);
  }
  // The exchange API logged in (no thread of its own): a lost data server leaves it up.
  void ExchangeUp() {
    api_->bEnabled = 1;
    api_->nState = CONN_CONNECTED;
    api_->bLoginDone = 1;
  }
  bool ServerGone() { return ::kill(server_.pid(), SIGKILL) == 0 && server_.Wait(5000); }
  CString LastNotice() const { return frame_->m_strLastConnStatus; }
  void Connect(int nPort) {
    auto* thread = new CCommRcvDataManTivSvrThread(CONN_KIND_TIVSVR, 0);
    own_->pThread = thread;
    thread->SetNetworkInfo(own_, own_->ThreadSlot());
    thread->InitializeCriticalSec();
    thread->SetThreadParams(new RcvDataBuffManParam{nullptr, 1});
    ASSERT_EQ(thread->Connect("127.0.0.1", UINT(nPort), frameWnd_, WM_TIV_CONNECTION_STATE, WM_TIV_NETWORK_ERROR), 1);
    own_->nState = CONN_STARTING;
    ASSERT_TRUE(thread->CreateThread());
  }
  void CloseThread() {
    if (own_ == nullptr || own_->GetThread() == nullptr) return;
    own_->GetThread()->CloseSocket();
    EXPECT_TRUE(PumpUntil([&] { return own_->GetThread() == nullptr; }));
  }
  // Pumps the thread's messages; the frame's log-in completion, close and exit are counted
  // instead of run (they would show and end the frame).
  bool PumpUntil(const std::function<bool()>& done, int nLimitMs = 15000) {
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

  hostsim::HostSimProcess server_;
  ReloginFrame* frame_ = nullptr;
  CONNECTION_ENTRY* api_ = nullptr;
  CONNECTION_ENTRY* own_ = nullptr;
  int nCompletes_ = 0;
  int nCloses_ = 0;
};

TEST_F(ReloginHostSimTest, ServerLossAsksAndTheRestartLogsInAgain) {
  ASSERT_TRUE(StartServer()) << server_.error();
  Connect(server_.dataPort());
  ASSERT_TRUE(PumpUntil([&] { return nCompletes_ == 1; })) << "state " << own_->nState << " thread " << (own_->GetThread() != nullptr) << " conn " << (own_->GetThread() ? own_->GetThread()->IsConnectStatus() : -9) << "\n" << folder_->Read("hostsim.log");
  EXPECT_EQ(own_->nState, CONN_CONNECTED);
  EXPECT_EQ(own_->bLoginDone, 1);
  EXPECT_TRUE(frame_->boxes.empty());

  ASSERT_EQ(::kill(server_.pid(), SIGKILL), 0);
  ASSERT_TRUE(server_.Wait(5000));
  ASSERT_TRUE(PumpUntil([&] { return own_->nState == CONN_LOST && nCloses_ > 0; })) << "state " << own_->nState;
  ASSERT_EQ(frame_->dialogs.size(), 1u);
  EXPECT_EQ(frame_->dialogs[0], CString("CAlertNetworkStateAllDlg"));
  EXPECT_EQ(TerminalApp()->IsRestartRequested(), 1);
  EXPECT_EQ(TerminalApp()->GetRestartRequest().nOptions, RESTART_OPT_AUTO_RECONNECT);
  EXPECT_EQ(TerminalApp()->GetRestartRequest().nReconnect, 0) << "the own server has no automatic mode";

  // The launcher starts the terminal again: against the restarted server it logs in anew.
  CloseThread();
  ASSERT_TRUE(StartServer()) << server_.error();
  own_->nState = CONN_IDLE;
  own_->bLoginDone = 0;
  frame_->m_bLoginCompletePosted = 0;
  Connect(server_.dataPort());
  ASSERT_TRUE(PumpUntil([&] { return nCompletes_ == 2; })) << "state " << own_->nState;
  EXPECT_EQ(own_->nState, CONN_CONNECTED);
}

TEST_F(ReloginHostSimTest, DataServerLossWithTheExchangeUpConnectsAgainWithoutARestart) {
  ExchangeUp();
  ASSERT_TRUE(StartServer()) << server_.error();
  const int nPort = server_.dataPort();
  Connect(nPort);
  ASSERT_TRUE(PumpUntil([&] { return nCompletes_ == 1; })) << folder_->Read("hostsim.log");
  CString name;
  name.LoadString(63478);  // the data server's name, as the set-up gives its tray icon
  ASSERT_FALSE(name.IsEmpty());

  ASSERT_TRUE(ServerGone());
  // Told at once, and the attempts run against the closed port.
  ASSERT_TRUE(PumpUntil([&] { return frame_->GetDataLinkAttempts() >= 2; })) << "state " << own_->nState;
  EXPECT_TRUE(frame_->IsDataLinkRecovering());
  EXPECT_NE(own_->nState, CONN_CONNECTED);
  EXPECT_NE(LastNotice().Find(name), -1) << LastNotice().GetString();
  EXPECT_TRUE(frame_->dialogs.empty());
  EXPECT_TRUE(frame_->boxes.empty()) << frame_->boxes[0].GetString();
  EXPECT_EQ(nCloses_, 0);
  EXPECT_EQ(TerminalApp()->IsRestartRequested(), 0);

  // A registered window and the window inside it hear of the new log-in once it is done.
  RestoredCounter listener, inside;
  ASSERT_TRUE(listener.Make(nullptr));
  ASSERT_TRUE(inside.Make(&listener));
  ASSERT_TRUE(RegisteredWindowList::Add(listener.GetSafeHwnd()));
  ASSERT_TRUE(PumpUntil([&] { return frame_->GetDataLinkAttempts() >= 3; }));
  EXPECT_EQ(listener.nTold, 0) << "nothing is asked again while the link is down";

  ASSERT_TRUE(StartServer(nPort, "hostsim-again.log")) << server_.error();
  ASSERT_TRUE(PumpUntil([&] { return !frame_->IsDataLinkRecovering(); })) << "attempts " << frame_->GetDataLinkAttempts();
  EXPECT_TRUE(PumpUntil([&] { return listener.nTold > 0 && inside.nTold > 0; }));
  EXPECT_EQ(listener.nTold, 1);
  EXPECT_EQ(inside.nTold, 1);
  RegisteredWindowList::Remove(listener.GetSafeHwnd());
  listener.DestroyWindow();
  EXPECT_EQ(own_->nState, CONN_CONNECTED);
  EXPECT_EQ(own_->bLoginDone, 1);
  EXPECT_NE(folder_->Read("hostsim-again.log").find("TR 501 result 0"), std::string::npos) << folder_->Read("hostsim-again.log");
  EXPECT_EQ(frame_->GetDataLinkAttempts(), 0);
  EXPECT_NE(LastNotice().Find(name), -1);
  EXPECT_EQ(nCompletes_, 1) << "the log-in is not completed a second time";
  EXPECT_TRUE(frame_->boxes.empty());
  EXPECT_TRUE(frame_->dialogs.empty());
  EXPECT_EQ(nCloses_, 0);
  EXPECT_EQ(TerminalApp()->IsRestartRequested(), 0);

  // A second loss is told and made good the same way.
  ASSERT_TRUE(ServerGone());
  ASSERT_TRUE(PumpUntil([&] { return frame_->IsDataLinkRecovering(); }));
  ASSERT_TRUE(StartServer(nPort, "hostsim-third.log")) << server_.error();
  ASSERT_TRUE(PumpUntil([&] { return !frame_->IsDataLinkRecovering() && own_->nState == CONN_CONNECTED; }));
  EXPECT_EQ(nCloses_, 0);
}

// Past the fast attempts the link is tried on (told once), and a server that comes back
// then is connected and logged in to again.
TEST_F(ReloginHostSimTest, DataServerBackAfterTheFastAttemptsIsConnectedAgain) {
  ExchangeUp();
  ASSERT_TRUE(StartServer()) << server_.error();
  const int nPort = server_.dataPort();
  Connect(nPort);
  ASSERT_TRUE(PumpUntil([&] { return nCompletes_ == 1; })) << folder_->Read("hostsim.log");
  ASSERT_TRUE(ServerGone());
  ASSERT_TRUE(PumpUntil([&] { return frame_->GetDataLinkAttempts() >= kMaxAutoReconnects + 2; }))
      << "attempts " << frame_->GetDataLinkAttempts();
  EXPECT_TRUE(frame_->IsDataLinkRecovering()) << "never given up";
  EXPECT_NE(own_->nState, CONN_CONNECTED);
  CString goingOn;
  goingOn.LoadString(60066);
  CString name;
  name.LoadString(63478);
  goingOn.Replace("%1", name);
  EXPECT_EQ(LastNotice(), goingOn);
  EXPECT_EQ(std::count(frame_->notices.begin(), frame_->notices.end(), goingOn), 1) << "told once";
  // A request to the server meanwhile is answered at once as not connected.
  DATA_REQHEADER head;
  head.Init();
  head.nTrCode = 1110;
  EXPECT_EQ(frame_->SendDataToConnection(own_, frameWnd_, &head, 0), 1);

  ASSERT_TRUE(StartServer(nPort, "hostsim-back.log")) << server_.error();
  ASSERT_TRUE(PumpUntil([&] { return !frame_->IsDataLinkRecovering() && own_->bLoginDone == 1; }))
      << "attempts " << frame_->GetDataLinkAttempts();
  EXPECT_EQ(own_->nState, CONN_CONNECTED);
  EXPECT_NE(folder_->Read("hostsim-back.log").find("TR 501 result 0"), std::string::npos);
  CString back;
  back.LoadString(60064);
  back.Replace("%1", name);
  EXPECT_EQ(LastNotice(), back);
  EXPECT_TRUE(frame_->dialogs.empty());
  EXPECT_TRUE(frame_->boxes.empty());
  EXPECT_EQ(nCloses_, 0) << "the terminal stays open on the exchange API";
  EXPECT_EQ(TerminalApp()->IsRestartRequested(), 0);
}

}  // namespace
