// The server clock against the own data server (hostsim on loopback): the frame asks TR
// 1093, the answer sets its clock and trading date, and the clock runs on from there.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>
#include <vector>

#include "core/mainframe/mainframe.h"
#include "core/connection/server_time.h"
#include "gateway/tivsvrport.h"
#include "hostsim_fixture.h"
#include "support/mainframe_fixture.h"
#include "support/standins.h"

namespace {

using termtest::PumpUntil;

// Receives the connection's states.
class StateWnd : public CWnd {
 public:
  std::vector<int> states;
  StateWnd() { CreateEx(0, AfxRegisterWndClass(0), "states", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr); }
  ~StateWnd() override {
    if (::IsWindow(m_hWnd)) DestroyWindow();
  }

 protected:
  LRESULT WindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam) override {
    if (nMsg == WM_TIV_CONNECTION_STATE) {
      states.push_back(static_cast<int>(wParam));
      return 1;
    }
    return CWnd::WindowProc(nMsg, wParam, lParam);
  }
};

class ServerTimeHostSimTest : public termtest::MainFrameTest {
 protected:
  void SetUp() override {
    MainFrameTest::SetUp();
    frame_ = new termtest::NoGreeksFrame;
    Load(frame_);
    frame_->KillTimer(kLauncherReplyTimer);
    AfxSocketInit();
    hostsim::HostSimOptions o;
    o.args = {"--clock", "20260109203000"};  // a Friday evening
    o.logPath = folder_->File("hostsim.log");
    ASSERT_TRUE(server_.Start(o)) << server_.error();
  }
  void TearDown() override {
    if (frame_ != nullptr && ::IsWindow(frameWnd_)) frame_->StopServerTimeThread();
    if (entry_ != nullptr && entry_->GetThread() != nullptr) {
      entry_->GetThread()->CloseSocket();
      EXPECT_TRUE(PumpUntil([&] { return entry_->GetThread() == nullptr; }));
    }
    MainFrameTest::TearDown();
    server_.Stop();
  }
  void Connect(StateWnd& stateWnd) {
    entry_ = new CONNECTION_ENTRY;
    entry_->nKind = CONN_KIND_TIVSVR;
    entry_->nState = CONN_STARTING;
    auto* thread = new CCommRcvDataManTivSvrThread(CONN_KIND_TIVSVR, 0);
    entry_->pThread = thread;
    thread->SetNetworkInfo(entry_, entry_->ThreadSlot());
    thread->InitializeCriticalSec();
    thread->SetThreadParams(new RcvDataBuffManParam{nullptr, 1});
    ASSERT_EQ(thread->Connect("127.0.0.1", UINT(server_.dataPort()), stateWnd.GetSafeHwnd(), WM_TIV_CONNECTION_STATE,
                              WM_TIV_NETWORK_ERROR),
              1);
    frame_->m_ConnList.Add(entry_);
    ASSERT_TRUE(thread->CreateThread());
    ASSERT_TRUE(PumpUntil([&] { return !stateWnd.states.empty(); })) << "no connection state";
    ASSERT_EQ(stateWnd.states[0], 1);
    entry_->nState = CONN_CONNECTED;
    frame_->StartPollTimer();
  }
  LRESULT Ask(UINT message) { return frame_->SendMessage(message, 0, 0); }

  termtest::NoGreeksFrame* frame_ = nullptr;
  CONNECTION_ENTRY* entry_ = nullptr;
  hostsim::HostSimProcess server_;
};

TEST_F(ServerTimeHostSimTest, ServerClockTicksFromTheAnswerOfTr1093) {
  StateWnd states;
  Connect(states);
  EXPECT_EQ(Ask(WM_TIV_CHECK_SERVER_TIME), 1) << "TR 1093 queued on the own server";
  ASSERT_TRUE(PumpUntil([&] { return Ask(WM_TIV_GET_SERVER_TIME) != 0; })) << "no answer of TR 1093";

  const int first = static_cast<int>(Ask(WM_TIV_GET_SERVER_TIME));
  EXPECT_GE(first, 203000);
  EXPECT_LT(first, 203100);
  EXPECT_EQ(Ask(WM_TIV_GET_TODAY), 20260109);
  EXPECT_EQ(Ask(WM_TIV_GET_TRADING_DATE), 20260112) << "the Friday night session trades for Monday";
  EXPECT_EQ(frame_->m_ServerTime.nServerDate, 20260109);

  // The clock runs on between answers.
  ASSERT_TRUE(PumpUntil([&] { return Ask(WM_TIV_GET_SERVER_TIME) > first; })) << "the clock stands";
  EXPECT_EQ(Ask(WM_TIV_GET_TODAY), 20260109);
}

}  // namespace
