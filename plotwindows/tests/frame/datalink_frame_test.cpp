// The chart data link in the connected terminal: the real main frame and its data-server
// connection to hostsim (a process of its own), a host window over the real chart of labctl.
// The chart's requests leave as TR 1001 and TR 1238 and come back part by part into the chart.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "basekit/rtreceiver.h"
#include "basekit/window_messages.h"
#include "ctpexchange.h"
#include "codetables.h"
#include "gateway/commdef.h"
#include "hostsim_fixture.h"
#include "instruments.h"
#include "labctl/tivatlchart.h"
#include "platform/afxsock.h"
#include "platform/testing/capture.h"
#include "plotwindows/charthost.h"
#include "plotwindows/module.h"
#include "stratengine/main.h"
#include "support/relogin_fixture.h"
#include "support/standins.h"
#include "symboltable/symboltable.h"

namespace fs = std::filesystem;

namespace linkframe {

bool Pump(const std::function<bool()>& done, int limitMs = 15000) { return termtest::PumpUntil(done, limitMs); }

class ScreenWnd : public CWnd {
 public:
  int states = 0, replies = 0;

 protected:
  LRESULT WindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam) override {
    if (nMsg == WM_TIV_CONNECTION_STATE) return ++states, 1;
    if (nMsg == WM_TIV_RCV_DATA) return ++replies, 0;
    return CWnd::WindowProc(nMsg, wParam, lParam);
  }
};

// A host that counts the answers and requests passing through it.
class CountingHost : public CTivChartBase {
 public:
  struct Part {
    int tr;
    char status;
    int result;
  };
  std::vector<Part> answers;
  int requests = 0, continuations = 0;
  std::vector<int> pushes;  // kinds of the real-time records handed to the host
  int RcvAutoUpdateData(LONG nLen, BYTE* pData) override {
    if (pData != nullptr) pushes.push_back(reinterpret_cast<const RT_PUSH*>(pData)->nKind);
    return CTivChartBase::RcvAutoUpdateData(nLen, pData);
  }
  BOOL Registered() const { return m_bRegistered; }
  int TivSendRequest(void* pRequest, void* pExtra, int nExtraLen) override {
    ++requests;
    if (pExtra != nullptr && nExtraLen > 0) ++continuations;
    return CTivChartBase::TivSendRequest(pRequest, pExtra, nExtraLen);
  }

 protected:
  LRESULT WindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam) override {
    if (nMsg == WM_TIV_RCV_DATA && lParam != 0) {
      const auto* head = reinterpret_cast<const DATA_RCVHEADER*>(lParam);
      answers.push_back({head->nTrCode, head->cStatus, head->nResult});
    }
    return CTivChartBase::WindowProc(nMsg, wParam, lParam);
  }
};

class DataLinkFrameTest : public termtest::MainFrameTest {
 protected:
  void SetUp() override {
    const fs::path program = fs::current_path();
    MainFrameTest::SetUp();
    // The chart control and the libraries' resources, from the program folder.
    for (const auto& entry : fs::directory_iterator(program)) {
      const std::string name = entry.path().filename().string();
      const fs::path to = fs::path(folder_->Path()) / name;
      if ((name.ends_with(".so") || name.ends_with(".res") || name == "TivLib.ini") && !fs::exists(to))
        fs::create_symlink(entry.path(), to);
    }
    ASSERT_TRUE(InitPlotwindows());
    static const BOOL s_bSockets = AfxSocketInit();
    ASSERT_TRUE(s_bSockets);
    // The code table also lists a contract the data server does not know.
    instruments::InstrumentSet set = instruments::LoadInstrumentSet(instruments::DefaultDataDir());
    for (const instruments::Instrument& in : set.instruments) {
      if (in.code != "cu2701") continue;
      instruments::Instrument unknown = in;
      unknown.code = "cu2799";
      set.instruments.push_back(unknown);
      break;
    }
    instruments::WriteCodeTables(set, folder_->Path());
    ASSERT_EQ(CCodeTableMan::SetCodeTableOnMemory(), 1);
    frame_ = new termtest::ReloginFrame;
    Load(frame_);
    oldMain_ = AfxGetApp()->m_pMainWnd;
    AfxGetApp()->m_pMainWnd = frame_;
    frame_->m_SetupInfo.UseReLogin = 0;
    frame_->m_SetupInfo.UseNetErrorSnd = 0;
    termtest::SetDemoLogin(frame_);
    screen_.CreateEx(0, AfxRegisterWndClass(0), "screen", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 1000, 620,
                     nullptr, nullptr);
    hostsim::HostSimOptions o;
    o.logPath = folder_->File("hostsim.log");
    // The simulated exchange's trading day (termtest::DemoExchangeOptions); its ticks come at
    // the end of the day, after the server's bars.
    o.args = {"--clock", "20261216145600"};
    ASSERT_TRUE(server_.Start(o)) << server_.error();
    entry_ = termtest::StartDataServerConnection(frame_, server_.dataPort(), screen_.GetSafeHwnd());
    ASSERT_NE(entry_, nullptr);
    ASSERT_TRUE(Pump([&] { return screen_.states > 0; }));
    entry_->nState = CONN_CONNECTED;
    frame_->StartPollTimer();
    ASSERT_TRUE(termtest::SendDataServerLogin(frame_, &screen_));
    ASSERT_TRUE(Pump([&] { return screen_.replies > 0; }));
  }
  void TearDown() override {
    if (::IsWindow(host_.GetSafeHwnd())) host_.DestroyWindow();
    EXPECT_TRUE(termtest::CloseConnection(entry_, 15000));
    Pump([] { return false; }, 50);
    if (::IsWindow(screen_.GetSafeHwnd())) screen_.DestroyWindow();
    if (AfxGetApp()) AfxGetApp()->m_pMainWnd = oldMain_;
    MainFrameTest::TearDown();
    server_.Stop();
    CCodeTableMan::ResetCodeTableOnMemory();
  }
  bool MakeHost() {
    return host_.Create(AfxRegisterWndClass(0), "chart host", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN,
                        CRect(0, 0, 1000, 620), &screen_, 0) != FALSE;
  }

  termtest::ReloginFrame* frame_ = nullptr;
  CWnd* oldMain_ = nullptr;
  ScreenWnd screen_;
  hostsim::HostSimProcess server_;
  CONNECTION_ENTRY* entry_ = nullptr;
  CountingHost host_;
};

TEST_F(DataLinkFrameTest, TheDemoContractsBarsComeFromTheDataServer) {
  ASSERT_TRUE(MakeHost());
  ASSERT_EQ(host_.LoadChartCode("cu2701", "SHFE", 0, 0), 1);
  ASSERT_TRUE(Pump([&] {
    for (const auto& a : host_.answers)
      if (a.tr == 1001 && a.status != 'Y') return true;
    return false;
  })) << "answers " << host_.answers.size() << ", requests " << host_.requests << "\n"
       << folder_->Read("hostsim.log");
  Pump([] { return false; }, 300);
  for (const auto& a : host_.answers) EXPECT_EQ(a.result, 0) << a.tr;
  EXPECT_GT(host_.GetATLChart()->GetStockCnt(), 0);
  int more = 0;
  for (const auto& a : host_.answers)
    if (a.tr == 1001 && a.status == 'Y') ++more;
  EXPECT_EQ(host_.continuations, more) << "each 'Y' part asks once for the next";
  CString code, market;
  host_.GetMainCode(code, market);
  EXPECT_EQ(code, "cu2701");

  screen_.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  Pump([] { return false; }, 100);
  const fs::path dir = PLOTWINDOWS_SCREENSHOT_DIR;
  fs::create_directories(dir);
  EXPECT_TRUE(platform::test::CaptureWindowToPng(screen_.GetSafeHwnd(), (dir / "chart_host_hostsim.png").string()));
}

std::vector<std::string> g_boxes;
int RecordBox(HWND, LPCSTR text, LPCSTR, UINT) {
  g_boxes.emplace_back(text ? text : "");
  return IDOK;
}

TEST_F(DataLinkFrameTest, AnUnknownCodeIsCancelledAtTheChartWithAMessage) {
  ASSERT_TRUE(MakeHost());
  g_boxes.clear();
  AFX_MESSAGEBOX_HOOK old = AfxSetMessageBoxHook(RecordBox);
  ASSERT_NE(CCodeTableMan::GetCodeRecord("cu2799", CString("SHFE")), nullptr) << "known to the code table only";
  BAR_REQUEST detail{};
  std::memset(detail.code, ' ', 40);
  std::memcpy(detail.code, "cu2799", 6);
  std::memcpy(detail.code + 31, "SHFE", 4);
  detail.periodKind = 4;
  detail.period = 1;
  detail.count = 100;
  CWnd canvas;
  ASSERT_TRUE(canvas.CreateEx(0, AfxRegisterWndClass(0), "canvas", WS_CHILD, CRect(0, 0, 1, 1), &host_, 0));
  REQUEST_RECORD request{canvas.GetSafeHwnd(), REQKIND_BARS, &detail};
  EXPECT_EQ(host_.TivSendRequest(&request, nullptr, 0), 1);
  ASSERT_TRUE(Pump([&] { return !host_.answers.empty(); }));
  EXPECT_NE(host_.answers[0].result, 0) << "the server refused the code";
  Pump([&] { return !g_boxes.empty(); }, 2000);
  ASSERT_EQ(g_boxes.size(), 1u) << "the server's message, shown later";
  EXPECT_FALSE(g_boxes[0].empty());
  AfxSetMessageBoxHook(old);
}

// The chart's symbol registered with the main frame reaches the simulated exchange's
// subscription; its depth updates come back as pushed quotes into the chart's updates.
TEST_F(DataLinkFrameTest, TheExchangesTicksUpdateTheChart) {
  ctpsim::Exchange exchange;
  ctpsim::ExchangeOptions options = termtest::DemoExchangeOptions();
  options.startTime = 145600;  // after the server's last bar
  ASSERT_TRUE(exchange.Start(options)) << exchange.error();
  termtest::WriteDemoBrokers(*folder_, exchange);
  ScreenWnd exchangeStates;
  ASSERT_TRUE(exchangeStates.CreateEx(0, AfxRegisterWndClass(0), "states", WS_POPUP, CRect(0, 0, 1, 1), nullptr, 0));
  CONNECTION_ENTRY* md = termtest::StartExchangeConnection(frame_, exchangeStates.GetSafeHwnd());
  ASSERT_NE(md, nullptr);
  auto pump = [&](const std::function<bool()>& done, int limitMs) {
    return Pump([&] {
      if (md->GetThread() != nullptr) frame_->DispatchRealtimeRecords(md);
      return done();
    }, limitMs);
  };
  ASSERT_TRUE(pump([&] { return exchangeStates.states > 0; }, 15000));
  md->nState = CONN_CONNECTED;

  ASSERT_TRUE(MakeHost());
  ASSERT_EQ(host_.LoadChartCode("cu2701", "SHFE", 0, 0), 1);
  ASSERT_TRUE(pump([&] {
    for (const auto& a : host_.answers)
      if (a.tr == 1001 && a.status != 'Y') return true;
    return false;
  }, 15000));
  ASSERT_TRUE(pump([&] { return host_.Registered() != FALSE; }, 5000)) << "the chart registers its symbol";
  pump([] { return false; }, 300);  // the subscription reaches the exchange
  auto ticks = [&] {
    int n = 0;
    for (int k : host_.pushes) n += k == TIV_PUSH_TICK || k == TIV_PUSH_FIRST_TICK;
    return n;
  };
  for (int i = 0; i < 40 && ticks() < 5; ++i) {
    ASSERT_EQ(exchange.Command("tick").rfind("OK", 0), 0u);
    pump([&] { return false; }, 100);
  }
  EXPECT_GE(ticks(), 5) << "quotes of cu2701 reach the host";

  // The host leaves the main frame's tables when it goes: no more pushes reach it.
  host_.DestroyWindow();
  const size_t got = host_.pushes.size();
  ASSERT_EQ(exchange.Command("tick").rfind("OK", 0), 0u);
  pump([] { return false; }, 200);
  EXPECT_EQ(host_.pushes.size(), got);
  EXPECT_TRUE(termtest::CloseConnection(md, 15000));
  exchangeStates.DestroyWindow();
  exchange.Stop();
}

}  // namespace linkframe
