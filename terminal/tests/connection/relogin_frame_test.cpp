// The main frame's connection results: log-in completion, failures, losses with and without
// the automatic reconnection, and the own server's refusal.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/clock.h"
#include "platform/testing/display.h"
#include "support/relogin_fixture.h"

namespace {

using termtest::ReloginFrame;

// Drives the main frame's connection handling with no server or thread: the tests set the state of
// two hand-made entries, one for the exchange API and one for the own server, and send the frame
// result codes as a connection thread would. The frame answers by changing the entry, recording
// boxes, dialogs and notices in ReloginFrame, storing a restart request in the application, and
// posting completion, close or exit messages to itself. Posted messages stay in the queue until a
// test takes them out, so the frame doesn't end under the test. An entry's state has to be set
// before its result is sent, since the handling depends on it.
class ReloginFrameTest : public termtest::MainFrameTest {
 protected:
  void SetUp() override {
    MainFrameTest::SetUp();
    frame_ = new ReloginFrame;
    Load(frame_);
    api_ = AddEntry(CONN_KIND_CTPAPI, 1, 12346);
    own_ = AddEntry(CONN_KIND_TIVSVR, 0, 12345);
    // The request is kept in the application, not in the frame, so one stored earlier would show
    // up in this test's checks.
    if (CTivMain_ChinaApp* app = TerminalApp()) app->SetRestartRequest(0, 0, 0, "");
    frame_->m_SetupInfo.UseReLogin = 0;
    // Times of day are HHMMSS integers: the window runs from 08:50:00 to 15:30:00.
    frame_->m_SetupInfo.ReLoginStartTime_Number = 85000;
    frame_->m_SetupInfo.ReLoginEndTime_Number = 153000;
    frame_->m_SetupInfo.UseNetErrorSnd = 0;
  }
  void TearDown() override {
    // Takes out what a test left in the queue, so that no close, exit or late result is dispatched
    // while the base class takes the frame down.
    for (UINT m : {(UINT)WM_TIV_LOGIN_COMPLETE, (UINT)WM_TIV_EXIT_PROGRAM, (UINT)WM_CLOSE, (UINT)WM_TIV_CONNECTION_STATE})
      Posted(m);
    MainFrameTest::TearDown();
  }
  // nTimer is the number by which OnConnectionTimeout finds the entry, 12346 for the exchange and
  // 12345 for the own server.
  CONNECTION_ENTRY* AddEntry(int nKind, int nDevice, int nTimer) {
    auto* p = new CONNECTION_ENTRY;
    p->nKind = nKind;
    p->nDeviceNo = nDevice;
    p->nTimerID = nTimer;
    frame_->m_ConnList.Add(p);
    return p;
  }
  // SendMessage returns after the handler has run, so the entry, boxes and dialogs can be checked
  // on the next line. The code is widened through INT_PTR to keep its sign.
  LRESULT Result(int nCode, CONNECTION_ENTRY* pEntry) {
    return ::SendMessage(frameWnd_, WM_TIV_CONNECTION_STATE, static_cast<WPARAM>(static_cast<INT_PTR>(nCode)),
                         reinterpret_cast<LPARAM>(pEntry));
  }
  // Removes every posted message of that number for the frame; TRUE when there was one.
  bool Posted(UINT nMsg) {
    MSG msg;
    bool any = false;
    while (::PeekMessage(&msg, frameWnd_, nMsg, nMsg, PM_REMOVE)) any = true;
    return any;
  }
  int RestartOptions() const { return TerminalApp()->GetRestartRequest().nOptions; }
  int Restarting() const { return TerminalApp()->IsRestartRequested(); }

  ReloginFrame* frame_ = nullptr;
  CONNECTION_ENTRY* api_ = nullptr;
  CONNECTION_ENTRY* own_ = nullptr;
};

TEST_F(ReloginFrameTest, WithoutOwnServerTheExchangeLoginCompletes) {
  own_->bEnabled = 0;
  api_->nState = CONN_STARTING;
  EXPECT_EQ(Result(CONNRES_CONNECTED, api_), 1);
  EXPECT_EQ(api_->nState, CONN_CONNECTED);
  EXPECT_EQ(api_->bLoginDone, 1);
  EXPECT_TRUE(Posted(WM_TIV_LOGIN_COMPLETE));
  EXPECT_TRUE(frame_->boxes.empty());
}

// The completion needs both log-ins. For the exchange a connected result is enough, while the own
// server's connected result only opens the link and its log-in counts as done once the reply is
// handled.
TEST_F(ReloginFrameTest, CompletesOnlyAfterTheOwnServerAnswer) {
  api_->nState = CONN_STARTING;
  Result(CONNRES_CONNECTED, api_);
  EXPECT_FALSE(Posted(WM_TIV_LOGIN_COMPLETE));
  own_->nState = CONN_STARTING;
  Result(CONNRES_CONNECTED, own_);
  EXPECT_EQ(own_->nState, CONN_CONNECTED);
  EXPECT_EQ(own_->bLoginDone, 0) << "waits for the answer to the log-in request";
  EXPECT_FALSE(Posted(WM_TIV_LOGIN_COMPLETE));

  // The blank body is 150 bytes long; the date digits at offset 126 and the time digits at 134 end
  // at 142, inside it.
  std::vector<char> reply(sizeof(DATA_RCVHEADER) + 150, ' ');
  auto* head = reinterpret_cast<DATA_RCVHEADER*>(reply.data());
  // The zeroed header leaves nResult at 0, which is an accepted log-in; the refusal test below
  // sends 7.
  std::memset(head, 0, sizeof(*head));
  head->nDeviceID = CONN_KIND_TIVSVR;
  head->nTrCode = 501;
  std::memcpy(reply.data() + sizeof(DATA_RCVHEADER) + 126, "20261215", 8);
  std::memcpy(reply.data() + sizeof(DATA_RCVHEADER) + 134, "10300000", 8);
  frame_->m_LoginInfo.cReg = 'Y';
  EXPECT_EQ(frame_->OnOwnLoginReply(head, static_cast<int>(reply.size())), 1);
  EXPECT_EQ(own_->bLoginDone, 1);
  EXPECT_TRUE(Posted(WM_TIV_LOGIN_COMPLETE));
}

TEST_F(ReloginFrameTest, RefusedOwnLoginShowsTheTextAndEndsWithoutRestart) {
  own_->nState = CONN_CONNECTED;
  DATA_RCVHEADER head;
  std::memset(&head, 0, sizeof(head));
  head.nDeviceID = CONN_KIND_TIVSVR;
  head.nResult = 7;
  std::strcpy(head.szMessage, "账户已锁定");
  // A refusal isn't handled inside this call but posted to the frame as a connection result. The
  // test takes that message out to check its code, then dispatches it by hand to get the box and
  // the exit.
  frame_->OnOwnLoginReply(&head, sizeof(head));
  MSG msg;
  ASSERT_TRUE(::PeekMessage(&msg, frameWnd_, WM_TIV_CONNECTION_STATE, WM_TIV_CONNECTION_STATE, PM_REMOVE));
  EXPECT_EQ(static_cast<int>(static_cast<INT_PTR>(msg.wParam)), CONNRES_LOGIN_REFUSED);
  ::DispatchMessage(&msg);
  ASSERT_EQ(frame_->boxes.size(), 1u);
  EXPECT_EQ(frame_->boxes[0], CString("账户已锁定"));
  EXPECT_EQ(Restarting(), 0);
  EXPECT_TRUE(Posted(WM_TIV_EXIT_PROGRAM)) << "no log-out pending: the exit comes at once";
}

// An entry that fails while starting gets a message box and a restart for a new log-in, not the
// loss dialog of a connection that was already up.
TEST_F(ReloginFrameTest, FailedConnectionAsksForANewLogin) {
  api_->nState = CONN_STARTING;
  Result(CONNRES_FAILED, api_);
  EXPECT_EQ(api_->nState, CONN_FAILED);
  ASSERT_EQ(frame_->boxes.size(), 1u);
  EXPECT_NE(frame_->boxes[0].Find("(错误编码 : 0)"), -1) << static_cast<LPCSTR>(frame_->boxes[0]);
  EXPECT_EQ(Restarting(), 1);
  EXPECT_EQ(RestartOptions(), RESTART_OPT_LOGIN_FAILED);
  EXPECT_TRUE(Posted(WM_TIV_EXIT_PROGRAM));
}

TEST_F(ReloginFrameTest, RegisteredUserMayGoOnAfterAnExchangeTimeout) {
  frame_->m_LoginInfo.cReg = 'Y';
  api_->nState = CONN_STARTING;
  // The box is answered inside OnConnectionTimeout, so the answer has to be set first. Yes marks
  // the exchange log-in as done and the terminal stays open without a restart.
  frame_->nBoxAnswer = IDYES;
  frame_->OnConnectionTimeout(12346);
  ASSERT_EQ(frame_->boxes.size(), 1u);
  EXPECT_NE(frame_->boxes[0].Find("是否继续?"), -1);
  EXPECT_EQ(api_->bLoginDone, 1);
  EXPECT_EQ(Restarting(), 0);
  EXPECT_FALSE(Posted(WM_TIV_EXIT_PROGRAM));
}

struct LossCase {
  int nUseReLogin;
  int nNow;
  // Automatic reconnections already made in a row, before the loss being tested.
  int nCount;
  bool bAuto;
};

TEST_F(ReloginFrameTest, ExchangeLossReconnectsOrAsks) {
  const LossCase cases[] = {
      {1, 100000, 0, true},
      {1, 153100, 0, false},  // outside the window: the user is asked
      {1, 100000, 10, false}, // the eleventh loss in a row shows the dialog
      {0, 100000, 0, false},
  };
  for (const LossCase& c : cases) {
    SCOPED_TRACE(c.nNow);
    frame_->m_SetupInfo.UseReLogin = c.nUseReLogin;
    frame_->nNow = c.nNow;
    frame_->m_nReconnectCount = c.nCount;
    frame_->dialogs.clear();
    // The first case stores a restart; without the reset the declined cases after it would still
    // find that request.
    TerminalApp()->SetRestartRequest(0, 0, 0, "");
    // Each case starts from connected again, because a loss reported for an entry already lost is
    // ignored. With the own server also up, this is a partial loss and the dialog is the one for a
    // single connection.
    api_->nState = CONN_CONNECTED;
    own_->nState = CONN_CONNECTED;
    Result(CONNRES_LOST, api_);
    EXPECT_EQ(api_->nState, CONN_LOST);
    if (c.bAuto) {
      EXPECT_TRUE(frame_->dialogs.empty());
      EXPECT_EQ(Restarting(), 1);
      EXPECT_EQ(RestartOptions(), RESTART_OPT_AUTO_RECONNECT);
      // The stored count includes this loss: a count of 0 gives 1.
      EXPECT_EQ(TerminalApp()->GetRestartRequest().nReconnect, c.nCount + 1);
      EXPECT_TRUE(Posted(WM_CLOSE));
      EXPECT_NE(folder_->Read("SysFiles/User/AutoReconnect.log").find("|Logout|0|"), std::string::npos);
    } else {
      ASSERT_EQ(frame_->dialogs.size(), 1u);
      EXPECT_EQ(frame_->dialogs[0], CString("CAlertNetworkStateOneDlg"));
      EXPECT_EQ(Restarting(), 0) << "declined: the terminal stays open";
      EXPECT_FALSE(Posted(WM_CLOSE));
    }
  }
}

TEST_F(ReloginFrameTest, OwnServerLossWhileExchangeUpOnlyMarksIt) {
  api_->nState = CONN_CONNECTED;
  own_->nState = CONN_CONNECTED;
  Result(CONNRES_LOST, own_);
  EXPECT_EQ(own_->nState, CONN_LOST);
  EXPECT_TRUE(frame_->dialogs.empty());
  EXPECT_EQ(Restarting(), 0);
}

// With the exchange still up, a data server that stays down is tried after 1, 2, 4 and
// then 8 s up to the tenth attempt, and from then on every 30 s, never given up; that it goes
// on trying is told once. The entry has no thread here, so each attempt fails at once.
TEST_F(ReloginFrameTest, ADataServerThatStaysDownIsTriedOnEvery30Seconds) {
  // The frame's wait for the launcher is on the real clock, which the manual one is far ahead of.
  ::KillTimer(frameWnd_, kLauncherReplyTimer);
  // Timers now run on this clock, so the minutes of waiting below pass without real time.
  platform::ManualClock clock;
  // The exchange has to count as up and logged in, or the loss would lead to the dialog instead of
  // the retries.
  api_->bEnabled = 1;
  api_->nState = CONN_CONNECTED;
  api_->bLoginDone = 1;
  own_->bEnabled = 1;
  own_->nState = CONN_CONNECTED;
  own_->bLoginDone = 1;
  Result(CONNRES_LOST, own_);
  ASSERT_TRUE(frame_->IsDataLinkRecovering());
  CString goingOn;
  goingOn.LoadString(60066);
  goingOn.Replace("%1", CString(frame_->ConnectionNameOf(own_)));
  // Proves that the string was loaded, so that told() below doesn't count some empty text.
  ASSERT_NE(goingOn.Find("每30秒"), -1);
  const auto told = [&] { return std::count(frame_->notices.begin(), frame_->notices.end(), goingOn); };
  // Moving the clock alone runs nothing; the pump delivers the timers that have come due.
  const auto advance = [&](int64_t ms) {
    clock.AdvanceMs(ms);
    platform::test::PumpMessages();
  };
  for (int attempt = 0; attempt < kMaxAutoReconnects + 4; ++attempt) {
    SCOPED_TRACE(attempt);
    // Attempts 0, 1 and 2 wait 1000, 2000 and 4000 ms, attempts 3 to 9 wait 8000 ms, and the four
    // after them 30000 ms.
    const int64_t wait = attempt < kMaxAutoReconnects ? (attempt < 3 ? 1000 << attempt : 8000) : 30000;
    // Each wait is bracketed: 100 ms before its end the count is unchanged, 100 ms after it
    // exactly one more attempt was made.
    advance(wait - 100);
    EXPECT_EQ(frame_->GetDataLinkAttempts(), attempt) << "not before its wait";
    // With attempt at 10 the notice is expected before the eleventh attempt runs: it comes when
    // the tenth has failed, not with the first slow retry.
    EXPECT_EQ(told(), attempt < kMaxAutoReconnects ? 0 : 1);
    advance(200);
    EXPECT_EQ(frame_->GetDataLinkAttempts(), attempt + 1);
    EXPECT_TRUE(frame_->IsDataLinkRecovering()) << "never given up";
    EXPECT_EQ(own_->nState, CONN_LOST);
  }
  EXPECT_EQ(told(), 1);
  EXPECT_TRUE(frame_->dialogs.empty());
  EXPECT_TRUE(frame_->boxes.empty());
  EXPECT_EQ(Restarting(), 0);
}

// No enabled connection is left after this loss, which selects the dialog for all connections. OK
// stores a restart with count 0, so a reconnection the user chose doesn't add to the automatic
// ones in a row.
TEST_F(ReloginFrameTest, LastLossAsksWithTheAllDialogAndReconnects) {
  own_->bEnabled = 0;
  api_->nState = CONN_CONNECTED;
  frame_->nDialogAnswer = IDOK;
  Result(CONNRES_LOST, api_);
  ASSERT_EQ(frame_->dialogs.size(), 1u);
  EXPECT_EQ(frame_->dialogs[0], CString("CAlertNetworkStateAllDlg"));
  EXPECT_EQ(Restarting(), 1);
  EXPECT_EQ(RestartOptions(), RESTART_OPT_AUTO_RECONNECT);
  EXPECT_EQ(TerminalApp()->GetRestartRequest().nReconnect, 0) << "a reconnection the user chose";
  // A second loss of an entry already lost is not handled again.
  frame_->dialogs.clear();
  Result(CONNRES_LOST, api_);
  EXPECT_TRUE(frame_->dialogs.empty());
}

TEST_F(ReloginFrameTest, MarketDataStatusTexts) {
  api_->nState = CONN_CONNECTED;
  // Part 2 is the market data, named by field 1 of the string; the last notice below passes its
  // own text, which is shown unchanged. None of these codes changes the entry's state.
  frame_->Notice(api_, CONNRES_API_RECONNECTING, 2);
  EXPECT_EQ(frame_->m_strLastConnStatus, CString("重新连接交易系统(") + ResStringField(63477, 1) + ")中…");
  frame_->Notice(api_, CONNRES_API_RECONNECTED, 2);
  EXPECT_EQ(frame_->m_strLastConnStatus, CString("交易系统(") + ResStringField(63477, 1) + ")连接成功。");
  frame_->Notice(api_, CONNRES_API_NOTICE, 1, "front closed");
  EXPECT_EQ(frame_->m_strLastConnStatus, CString("front closed"));
  EXPECT_EQ(api_->nState, CONN_CONNECTED);
  EXPECT_TRUE(frame_->boxes.empty());
}

}  // namespace
