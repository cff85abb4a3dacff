// The poll against the own data server (hostsim on loopback): a screen's requests go out
// through the main frame and the answers come back to the screen as data replies.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "core/mainframe/mainframe.h"
#include "core/connection/poll_routing.h"
#include "gateway/packetconv.h"
#include "gateway/simulport.h"
#include "gateway/tivsvrport.h"
#include "hostsim_fixture.h"
#include "support/mainframe_fixture.h"
#include "support/standins.h"

namespace {

using termtest::PumpUntil;

// A screen that keeps its replies; also the connection's state window of the test.
class ScreenWnd : public CWnd {
 public:
  struct Reply {
    DATA_RCVHEADER head;
    std::string body;
  };
  std::vector<Reply> replies;
  std::vector<int> states;
  ScreenWnd() { CreateEx(0, AfxRegisterWndClass(0), "screen", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr); }
  ~ScreenWnd() override {
    if (::IsWindow(m_hWnd)) DestroyWindow();
  }

 protected:
  LRESULT WindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam) override {
    if (nMsg == WM_TIV_RCV_DATA) {
      Reply r;
      std::memcpy(&r.head, reinterpret_cast<void*>(lParam), sizeof r.head);
      r.body.assign(reinterpret_cast<char*>(lParam) + sizeof(DATA_RCVHEADER), static_cast<int>(wParam));
      replies.push_back(r);
      return 0;
    }
    if (nMsg == WM_TIV_CONNECTION_STATE) {
      states.push_back(static_cast<int>(wParam));
      return 1;
    }
    return CWnd::WindowProc(nMsg, wParam, lParam);
  }
};

std::string Field(const std::string& text, size_t n) {
  std::string s = text.substr(0, n);
  s.resize(n, ' ');
  return s;
}

class PollHostSimTest : public termtest::MainFrameTest {
 protected:
  void SetUp() override {
    MainFrameTest::SetUp();
    frame_ = new termtest::NoGreeksFrame;
    Load(frame_);
    AfxSocketInit();
    hostsim::HostSimOptions o;
    o.logPath = folder_->File("hostsim.log");
    ASSERT_TRUE(server_.Start(o)) << server_.error();
  }
  void TearDown() override {
    if (entry_ != nullptr && entry_->GetThread() != nullptr) {
      entry_->GetThread()->CloseSocket();
      EXPECT_TRUE(PumpUntil([&] { return entry_->GetThread() == nullptr; }));
    }
    MainFrameTest::TearDown();
    server_.Stop();
  }
  // The own-server connection of the frame, reporting its states to the screen.
  void Connect(ScreenWnd& stateWnd) {
    entry_ = new CONNECTION_ENTRY;
    entry_->nKind = CONN_KIND_TIVSVR;
    entry_->nState = CONN_STARTING;
    if (entry_->pTrayIcon != nullptr) entry_->pTrayIcon->m_strName = "hostsim";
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
  // A ready request packet through 2038.
  LRESULT SendRaw(ScreenWnd& screen, int nTr, const std::string& body, const char* tag) {
    DATA_REQRECORD rec;
    rec.hdr.Init();
    rec.hdr.nTrCode = nTr;
    std::memcpy(rec.hdr.szReqTag, tag, std::strlen(tag));
    rec.pInData = const_cast<char*>(body.data());
    RAW_REQUEST_INFO info{&screen, int(body.size())};
    return frame_->SendMessage(WM_TIV_REQUEST_DATA_RAW, reinterpret_cast<WPARAM>(&info),
                               reinterpret_cast<LPARAM>(&rec));
  }

  termtest::NoGreeksFrame* frame_ = nullptr;
  CONNECTION_ENTRY* entry_ = nullptr;
  hostsim::HostSimProcess server_;
};

TEST_F(PollHostSimTest, AScreensRequestsAreAnsweredToTheScreen) {
  ScreenWnd states, screen;
  Connect(states);
  // Log-in of the own server, then a symbol request built by the frame.
  ASSERT_EQ(SendRaw(screen, 501, Field("9999", 10) + Field("demo01", 15) + Field("127.000.000.001", 20) + "C",
                    "LOGIN"),
            1);
  ASSERT_TRUE(PumpUntil([&] { return !screen.replies.empty(); }));
  EXPECT_EQ(screen.replies[0].head.nTrCode, 501);
  EXPECT_EQ(screen.replies[0].head.nResult, 0);
  EXPECT_EQ(screen.replies[0].head.nDeviceID, CONN_KIND_TIVSVR);

  TR1004_INPUT in;
  std::string codes(31, '\0');
  std::memcpy(codes.data(), "IF2612", 6);
  in.nCount = 1;
  in.pCodes = codes.data();
  DATA_REQRECORD rec;
  rec.hdr.Init();
  rec.hdr.nTrCode = 1004;
  std::memcpy(rec.hdr.szReqTag, "CODES", 5);
  rec.pInData = &in;
  ASSERT_EQ(frame_->SendMessage(WM_TIV_REQUEST_DATA, reinterpret_cast<WPARAM>(screen.GetSafeHwnd()),
                                reinterpret_cast<LPARAM>(&rec)),
            1);
  ASSERT_TRUE(PumpUntil([&] { return screen.replies.size() >= 2; }));
  const auto& r = screen.replies[1];
  EXPECT_EQ(r.head.nTrCode, 1004);
  EXPECT_EQ(r.head.nResult, 0);
  EXPECT_EQ(std::string(r.head.szReqTag, 5), "CODES");
  int count = 0;
  ASSERT_GE(r.body.size(), 4u);
  std::memcpy(&count, r.body.data(), 4);
  EXPECT_EQ(count, 1);
  EXPECT_EQ(std::string(r.body.c_str() + 4), "IF2612");
}

// A TR 1001 request body (166 bytes): period kind 4 (days) at +0, market and code.
std::string ChartRequest(const char* code) {
  std::string b(166, '\0');
  const int kind = 4;
  std::memcpy(b.data(), &kind, 4);
  std::memcpy(b.data() + 4, "CFFEX", 5);
  std::memcpy(b.data() + 12, code, std::strlen(code));
  const int days = 4, count = 5;
  std::memcpy(b.data() + 54, &days, 4);
  std::memcpy(b.data() + 62, &count, 4);
  return b;
}

TEST_F(PollHostSimTest, SimulationRequestsWaitForTheConnectionAndGoOutInOrder) {
  folder_->Write("SysFiles/Default/SimulationServer.cfg",
                 "[SIMULATIONSERVER]\naddr=127.0.0.1\nport=" + std::to_string(server_.simPort()) + "\n");
  frame_->m_LoginInfo.cMode = 'N';
  ScreenWnd owner;
  std::string first = ChartRequest("IF2612"), second = ChartRequest("IF2703");
  DATA_REQRECORD r1, r2;
  r1.hdr.Init();
  r1.hdr.nTrCode = kTrSimOrder;
  std::memcpy(r1.hdr.szReqTag, "FIRST", 5);
  r1.pInData = first.data();
  r2 = r1;
  std::memcpy(r2.hdr.szReqTag, "SECOND", 6);
  r2.pInData = second.data();
  const WPARAM key = reinterpret_cast<WPARAM>(owner.GetSafeHwnd());
  ASSERT_EQ(frame_->SendMessage(WM_TIV_SIM_REQUEST, key, reinterpret_cast<LPARAM>(&r1)), 1);
  ASSERT_EQ(frame_->SendMessage(WM_TIV_SIM_REQUEST, key, reinterpret_cast<LPARAM>(&r2)), 1);
  EXPECT_EQ(frame_->GetSimulationLink()->GetCount(), 2);
  // Both go out once the socket reports connected; the answers come to the owner in order.
  ASSERT_TRUE(PumpUntil([&] { return owner.replies.size() >= 2; }));
  EXPECT_EQ(owner.replies[0].head.nTrCode, kTrSimOrder);
  EXPECT_EQ(std::string(owner.replies[0].head.szReqTag, 5), "FIRST");
  EXPECT_EQ(std::string(owner.replies[1].head.szReqTag, 6), "SECOND");
  // The last owner's release closes the socket; the next request connects again.
  frame_->SendMessage(WM_TIV_SIM_RELEASE, key, 0);
  EXPECT_FALSE(frame_->GetSimulationLink()->Socket()->IsConnectStatus());
  ASSERT_EQ(frame_->SendMessage(WM_TIV_SIM_REQUEST, key, reinterpret_cast<LPARAM>(&r1)), 1);
  ASSERT_TRUE(PumpUntil([&] { return owner.replies.size() >= 3; }));
  EXPECT_EQ(std::string(owner.replies[2].head.szReqTag, 5), "FIRST");
  frame_->SendMessage(WM_TIV_SIM_RELEASE, key, 0);
}

}  // namespace
