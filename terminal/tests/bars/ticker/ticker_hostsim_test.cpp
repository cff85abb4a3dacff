// A watch-list bar against the own data server (hostsim on loopback) through the real main
// frame: its TR 1110 and TR 1111 go out and their answers fill the bar, which then
// registers what it shows; without the server the refused request is not left outstanding.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>

#include "bars/ticker/ticker_bars.h"
#include "core/connection/poll_routing.h"
#include "core/mainframe/mainframe.h"
#include "gateway/packetconv.h"
#include "gateway/tivsvrport.h"
#include "hostsim_fixture.h"
#include "support/mainframe_fixture.h"
#include "support/realtime_fixture.h"

namespace ticker_hostsim_test {

bool PumpUntil(const std::function<bool()>& done, int limitMs = 10000) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
  for (;;) {
    MSG m;
    while (::PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) {
      ::TranslateMessage(&m);
      ::DispatchMessage(&m);
    }
    if (done()) return true;
    if (std::chrono::steady_clock::now() >= end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}

class StateWnd : public CWnd {
 public:
  std::vector<int> states;
  int replies = 0;
  StateWnd() { CreateEx(0, AfxRegisterWndClass(0), "state", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr); }
  ~StateWnd() override {
    if (::IsWindow(m_hWnd)) DestroyWindow();
  }

 protected:
  LRESULT WindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam) override {
    if (nMsg == WM_TIV_CONNECTION_STATE) {
      states.push_back(static_cast<int>(wParam));
      return 1;
    }
    if (nMsg == WM_TIV_RCV_DATA) {
      ++replies;
      return 0;
    }
    return CWnd::WindowProc(nMsg, wParam, lParam);
  }
};

std::string Field(const std::string& text, size_t n) {
  std::string s = text.substr(0, n);
  s.resize(n, ' ');
  return s;
}

class TickerHostSimTest : public termtest::MainFrameTest {
 protected:
  void SetUp() override {
    MainFrameTest::SetUp();
    if (HasFatalFailure()) return;
    rttest::LoadDemoSymbols(folder_->Path());
    frame_ = new termtest::NoGreeksFrame;
    Load(frame_);
    oldMain_ = AfxGetApp()->m_pMainWnd;
    AfxGetApp()->m_pMainWnd = frame_;
    AfxSocketInit();
    hostsim::HostSimOptions o;
    o.logPath = folder_->File("hostsim.log");
    ASSERT_TRUE(server_.Start(o)) << server_.error();
    Connect();
    host_.CreateEx(0, nullptr, "bar host", WS_POPUP | WS_VISIBLE, 0, 0, 400, 18, nullptr, nullptr, nullptr);
  }
  void TearDown() override {
    if (bar_ != nullptr) {
      if (bar_->GetSafeHwnd() != nullptr) bar_->DestroyWindow();
      delete bar_;
    }
    host_.DestroyWindow();
    if (entry_ != nullptr && entry_->GetThread() != nullptr) {
      entry_->GetThread()->CloseSocket();
      EXPECT_TRUE(PumpUntil([&] { return entry_->GetThread() == nullptr; }));
    }
    PumpUntil([] { return false; }, 50);
    AfxGetApp()->m_pMainWnd = oldMain_;
    MainFrameTest::TearDown();
    server_.Stop();
    rttest::UnloadSymbols();
  }
  void Connect() {
    entry_ = new CONNECTION_ENTRY;
    entry_->nKind = CONN_KIND_TIVSVR;
    entry_->nState = CONN_STARTING;
    auto* thread = new CCommRcvDataManTivSvrThread(CONN_KIND_TIVSVR, 0);
    entry_->pThread = thread;
    thread->SetNetworkInfo(entry_, entry_->ThreadSlot());
    thread->InitializeCriticalSec();
    thread->SetThreadParams(new RcvDataBuffManParam{nullptr, 1});
    ASSERT_EQ(thread->Connect("127.0.0.1", UINT(server_.dataPort()), states_.GetSafeHwnd(), WM_TIV_CONNECTION_STATE,
                              WM_TIV_NETWORK_ERROR),
              1);
    frame_->m_ConnList.Add(entry_);
    ASSERT_TRUE(thread->CreateThread());
    ASSERT_TRUE(PumpUntil([&] { return !states_.states.empty(); }));
    entry_->nState = CONN_CONNECTED;
    frame_->StartPollTimer();
    // The own server's log-in.
    const std::string body = Field("9999", 10) + Field("demo01", 15) + Field("127.000.000.001", 20) + "C";
    DATA_REQRECORD rec;
    rec.hdr.Init();
    rec.hdr.nTrCode = 501;
    std::memcpy(rec.hdr.szReqTag, "LOGIN", 5);
    rec.pInData = const_cast<char*>(body.data());
    RAW_REQUEST_INFO info{&states_, int(body.size())};
    ASSERT_EQ(frame_->SendMessage(WM_TIV_REQUEST_DATA_RAW, reinterpret_cast<WPARAM>(&info),
                                  reinterpret_cast<LPARAM>(&rec)),
              1);
    ASSERT_TRUE(PumpUntil([&] { return states_.replies > 0; }));
  }
  CInterestBarParent* MakeBar(const std::string& section) {
    folder_->Write("SysFiles/user/Ticker_Interest.ini", "[0_00]\n" + section);
    bar_ = new CInterestBarParent(0);
    EXPECT_TRUE(bar_->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 400, 18), &host_, kTickerSlotCtrlID,
                             nullptr));
    return bar_;
  }
  std::string Log() const {
    std::ifstream in(folder_->File("hostsim.log"));
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }

  termtest::NoGreeksFrame* frame_ = nullptr;
  CWnd* oldMain_ = nullptr;
  CONNECTION_ENTRY* entry_ = nullptr;
  hostsim::HostSimProcess server_;
  StateWnd states_;
  CWnd host_;
  CInterestBarParent* bar_ = nullptr;
};

TEST_F(TickerHostSimTest, OneSymbolIsAnsweredAndRegistered) {
  CInterestBarParent* p = MakeBar("INTEREST_SelectJongmok=0\nINTEREST_Jongmok=cu2701\n");
  EXPECT_EQ(p->GetOutstanding(), 1);
  ASSERT_TRUE(PumpUntil([&] { return p->GetArticle().GetCount() == 1; }));
  EXPECT_GT(p->GetArticle().GetAt(0)->m_dPrice, 0);
  EXPECT_EQ(p->GetOutstanding(), 0);
  EXPECT_EQ(p->GetRegisteredCount(), 1);
  EXPECT_NE(Log().find("TR 1110 result 0"), std::string::npos);
}

TEST_F(TickerHostSimTest, ExchangeCellAsksForTheExchangeList) {
  CInterestBarParent* p = MakeBar("INTEREST_SelectJongmok=2\nINTEREST_ExchangeCode=sHfE\n");
  // Only the demo symbol master's SHFE futures are kept of the server's list.
  ASSERT_TRUE(PumpUntil([&] { return p->GetArticle().GetCount() > 0; }));
  EXPECT_EQ(p->GetRegisteredCount(), p->GetArticle().GetCount());
  EXPECT_NE(Log().find("TR 1111 result 0"), std::string::npos);
}

TEST_F(TickerHostSimTest, WithoutTheServerTheRefusedRequestIsNotOutstanding) {
  entry_->GetThread()->CloseSocket();
  ASSERT_TRUE(PumpUntil([&] { return entry_->GetThread() == nullptr; }));
  server_.Stop();
  CInterestBarParent* p = MakeBar("INTEREST_SelectJongmok=0\nINTEREST_Jongmok=cu2701\n");
  EXPECT_EQ(p->GetOutstanding(), 0) << "a request the frame refuses counts as failed at once";
  EXPECT_EQ(p->GetArticle().GetCount(), 0);
}

}  // namespace ticker_hostsim_test
