#pragma once
// The boards in the connected terminal: the real main frame with its data-server
// connection to hostsim and its exchange connection to the simulated exchange, and a
// popup host window for the board under test.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "basekit/convert.h"
#include "basekit/window_messages.h"
#include "boardviews.h"
#include "codetables.h"
#include "core/mainframe/mainframe.h"
#include "ctpexchange.h"
#include "cx_accounts.h"
#include "gateway/exchapi.h"
#include "gateway/tivsvrport.h"
#include "hostsim_fixture.h"
#include "instruments.h"
#include "platform/testing/capture.h"
#include "support/mainframe_fixture.h"
#include "symboltable.h"

namespace boardframe {

inline bool PumpUntil(const std::function<bool()>& done, int limitMs = 10000) {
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

inline std::string Field(const std::string& text, size_t n) {
  std::string s = text.substr(0, n);
  s.resize(n, ' ');
  return s;
}

// Connection states and the data replies the test asks for itself.
class ReplyWnd : public CWnd {
 public:
  std::vector<int> states;
  std::vector<std::string> bodies;
  int replies = 0;
  ReplyWnd() { CreateEx(0, AfxRegisterWndClass(0), "replies", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr); }
  ~ReplyWnd() override {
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
      const auto* head = reinterpret_cast<const DATA_RCVHEADER*>(lParam);
      if (head != nullptr && head->nResult == 0 && head->nTrCode == 1130)
        bodies.emplace_back(reinterpret_cast<const char*>(head) + sizeof(DATA_RCVHEADER), static_cast<size_t>(wParam));
      return 0;
    }
    return CWnd::WindowProc(nMsg, wParam, lParam);
  }
};

class ResultGridFrameTest : public termtest::MainFrameTest {
 protected:
  // The frame has an exchange connection as well, and hostsim follows the exchange's
  // market-data front: the grid's snapshots and its real time are live.
  bool WithExchange() const { return true; }

  void SetUp() override {
    if (WithExchange()) {
      ctpsim::ExchangeOptions x;
      x.accountsText = "[broker 9999]\nname=Demo broker\n[user 9999 demo01]\nname=Demo one\npassword=" +
                       ctpsim::HashSecret("pw-demo01") + "\nbalance=10000000\n";
      x.alwaysOpen = true;
      // A fixed hour of the day session: the trading day and the sessions do not follow the wall clock.
      x.startDate = 20261216;
      x.startTime = 100000;
      x.marketMode = 1;  // prices move on "tick" only
      x.queryRate = 0;
      ASSERT_TRUE(exchange_.Start(x)) << exchange_.error();
    }
    MainFrameTest::SetUp();
    if (HasFatalFailure()) return;
    set_ = instruments::LoadInstrumentSet(instruments::DefaultDataDir());
    instruments::WriteCodeTables(set_, folder_->Path());
    ASSERT_EQ(CCodeTableMan::SetCodeTableOnMemory(), 1);
    frame_ = new CMainFrame;
    Load(frame_);
    oldMain_ = AfxGetApp()->m_pMainWnd;
    AfxGetApp()->m_pMainWnd = frame_;
    AfxSocketInit();
    hostsim::HostSimOptions o;
    o.logPath = folder_->File("hostsim.log");
    if (WithExchange()) o.args = {"--md-front", exchange_.mdFront()};
    ASSERT_TRUE(server_.Start(o)) << server_.error();
    Connect();
    if (WithExchange()) ConnectExchange();
    host_.CreateEx(0, AfxRegisterWndClass(0), "screen host", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 760,
                   300, nullptr, nullptr, nullptr);
  }
  void TearDown() override {
    if (grid_ != nullptr && ::IsWindow(grid_->GetSafeHwnd())) grid_->DestroyWindow();
    delete grid_;
    grid_ = nullptr;
    host_.DestroyWindow();
    for (CONNECTION_ENTRY* e : {entry_, exchangeEntry_}) {
      if (e != nullptr && e->GetThread() != nullptr) {
        e->GetThread()->CloseSocket();
        EXPECT_TRUE(PumpUntil([&] { return e->GetThread() == nullptr; }));
      }
    }
    PumpUntil([] { return false; }, 50);
    if (AfxGetApp()) AfxGetApp()->m_pMainWnd = oldMain_;
    MainFrameTest::TearDown();
    server_.Stop();
    CCodeTableMan::ResetCodeTableOnMemory();
    if (WithExchange()) exchange_.Stop();
  }
  void ConnectExchange() {
    folder_->Write("SysFiles/Default/Brokers.ini", "[DEMO]\nCount00=2\nAddress00_000=0|0|" + exchange_.mdFront() +
                                                       "\nAddress00_001=1|0|" + exchange_.traderFront() + "\n");
    exchangeEntry_ = new CONNECTION_ENTRY;
    exchangeEntry_->nKind = CONN_KIND_CTPAPI;
    exchangeEntry_->nDeviceNo = 1;
    exchangeEntry_->nState = CONN_STARTING;
    auto* thread = new CCommRcvDataManCTPSvrThread(CONN_KIND_CTPAPI, 1, 0);
    exchangeEntry_->pThread = thread;
    thread->SetNetworkInfo(exchangeEntry_, exchangeEntry_->ThreadSlot());
    thread->InitializeCriticalSec();
    auto* param = new CTPServerThreadParam;
    param->hStatusWnd = exchangeStates_.GetSafeHwnd();
    param->nStatusMsg = WM_TIV_CONNECTION_STATE;
    param->cProvideKind = '0';
    param->cSimulFlag = 'N';
    param->strSystemName = "交易";
    param->strMsgTemplates = "%1 not connected|%1 no server|%1 busy";
    thread->SetCTPThreadParams(param);
    CTPApiLoginInfo md = Login(gateway::kSessionMarketData, gateway::kSideMarketData);
    CTPApiLoginInfo td = Login(gateway::kSessionLogin, gateway::kSideTrading);
    thread->AddInitLoginInfo(&md);
    thread->AddInitLoginInfo(&td);
    frame_->m_ConnList.Add(exchangeEntry_);
    ASSERT_TRUE(thread->CreateThread());
    ASSERT_TRUE(PumpUntil([&] { return !exchangeStates_.states.empty(); }));
    ASSERT_EQ(exchangeStates_.states.front(), gateway::kStatusApiConnected);
    exchangeEntry_->nState = CONN_CONNECTED;
  }
  static CTPApiLoginInfo Login(int type, int side) {
    CTPApiLoginInfo info;
    std::memset(&info, 0, sizeof info);
    info.nSessionType = type;
    info.nApiSide = side;
    std::strcpy(info.szBrokerID, "9999");
    std::strcpy(info.szUserID, "demo01");
    std::strcpy(info.szPassword, "pw-demo01");
    std::strcpy(info.szUserProductInfo, "TESTPROD");
    std::memset(info.szSiteID, ' ', sizeof info.szSiteID);
    std::memcpy(info.szSiteID, "DEMO", 4);
    return info;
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
    ASSERT_EQ(thread->Connect("127.0.0.1", UINT(server_.dataPort()), replies_.GetSafeHwnd(),
                              WM_TIV_CONNECTION_STATE, WM_TIV_NETWORK_ERROR),
              1);
    frame_->m_ConnList.Add(entry_);
    ASSERT_TRUE(thread->CreateThread());
    ASSERT_TRUE(PumpUntil([&] { return !replies_.states.empty(); }));
    entry_->nState = CONN_CONNECTED;
    frame_->StartPollTimer();
    const std::string body = Field("9999", 10) + Field("demo01", 15) + Field("127.000.000.001", 20) + "C";
    DATA_REQRECORD rec;
    rec.hdr.Init();
    rec.hdr.nTrCode = 501;
    std::memcpy(rec.hdr.szReqTag, "LOGIN", 5);
    rec.pInData = const_cast<char*>(body.data());
    RAW_REQUEST_INFO info{&replies_, int(body.size())};
    ASSERT_EQ(frame_->SendMessage(WM_TIV_REQUEST_DATA_RAW, reinterpret_cast<WPARAM>(&info),
                                  reinterpret_cast<LPARAM>(&rec)),
              1);
    ASSERT_TRUE(PumpUntil([&] { return replies_.replies > 0; }));
  }
  // The test's own TR 1130 of a symbol, through the frame.
  std::string Snapshot(const CODE_TABLE* code) {
    char key[40];
    std::memset(key, ' ', 9);
    std::memcpy(key, code->szExchangeId, ::strnlen(code->szExchangeId, 9));
    std::memcpy(key + 9, code->szCode, 31);
    DATA_REQRECORD rec;
    rec.hdr.Init();
    rec.hdr.nTrCode = 1130;
    rec.pInData = key;
    const size_t before = replies_.bodies.size();
    frame_->SendMessage(WM_TIV_REQUEST_DATA, reinterpret_cast<WPARAM>(replies_.GetSafeHwnd()),
                        reinterpret_cast<LPARAM>(&rec));
    if (!PumpUntil([&] { return replies_.bodies.size() > before; })) return std::string();
    return replies_.bodies.back();
  }

  // The full codes of the first listed futures, 31 characters each.
  CString FutureCodes(int n, std::vector<CODE_TABLE*>& codes) {
    CString all;
    for (const instruments::Instrument& in : set_.instruments) {
      if (static_cast<int>(codes.size()) == n) break;
      if (in.IsOption()) continue;
      CODE_TABLE* c = CCodeTableMan::GetCodeRecord(in.code.c_str(), 1);
      if (c == nullptr || c->cInstKind != '4') continue;
      codes.push_back(c);
      CString code(c->szCode, 31);
      all += code;
    }
    return all;
  }

  instruments::InstrumentSet set_;
  CMainFrame* frame_ = nullptr;
  CWnd* oldMain_ = nullptr;
  CONNECTION_ENTRY* entry_ = nullptr;
  CONNECTION_ENTRY* exchangeEntry_ = nullptr;
  ctpsim::Exchange exchange_;
  hostsim::HostSimProcess server_;
  ReplyWnd replies_;
  ReplyWnd exchangeStates_;
  CWnd host_;
  CResultBaseGrid* grid_ = nullptr;
};

inline std::string Shot(const char* name) {
  const char* dir = std::getenv("BOARDVIEWS_SCREENSHOT_DIR");
  const std::string folder = dir != nullptr ? dir : BOARDVIEWS_SCREENSHOT_DIR;
  std::filesystem::create_directories(folder);
  return folder + "/" + name;
}

}  // namespace boardframe
