// The chart toolbar's current-price grid in the connected terminal: the real main frame with
// its data-server connection to hostsim (a process of its own) for the TR 1004 snapshot and
// the simulated exchange in process for the live quotes of the demo contract.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "basekit/window_messages.h"
#include "codetables.h"
#include "ctpexchange.h"
#include "hostsim_fixture.h"
#include "instruments.h"
#include "platform/afxsock.h"
#include "platform/testing/capture.h"
#include "plotwindows/charttoolbar.h"
#include "plotwindows/currentgrids.h"
#include "plotwindows/module.h"
#include "support/relogin_fixture.h"
#include "support/standins.h"
#include "symboltable/symboltable.h"

namespace fs = std::filesystem;

namespace toolbarframe {

bool Pump(const std::function<bool()>& done, int limitMs = 15000) { return termtest::PumpUntil(done, limitMs); }

// Besides counting connection messages, an instance of this class serves as the visible screen
// that holds the toolbar. A second instance in the test counts the exchange connection's states,
// so the two connections can't be confused.
class StateWnd : public CWnd {
 public:
  int states = 0, replies = 0;

 protected:
  LRESULT WindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam) override {
    if (nMsg == WM_TIV_CONNECTION_STATE) return ++states, 1;
    if (nMsg == WM_TIV_RCV_DATA) return ++replies, 0;
    return CWnd::WindowProc(nMsg, wParam, lParam);
  }
};

// SetUp ends with a logged-in data-server connection. The exchange and its connection belong to
// the test, which has to close them before TearDown runs.
class ToolBarFrameTest : public termtest::MainFrameTest {
 protected:
  void SetUp() override {
    // Taken before the base SetUp, so the links below point into the directory the test began in.
    const fs::path program = fs::current_path();
    MainFrameTest::SetUp();
    for (const auto& entry : fs::directory_iterator(program)) {
      const std::string name = entry.path().filename().string();
      const fs::path to = fs::path(folder_->Path()) / name;
      if ((name.ends_with(".so") || name.ends_with(".res")) && !fs::exists(to)) fs::create_symlink(entry.path(), to);
    }
    ASSERT_TRUE(InitPlotwindows());
    static const BOOL s_bSockets = AfxSocketInit();
    ASSERT_TRUE(s_bSockets);
    instruments::WriteCodeTables(instruments::LoadInstrumentSet(instruments::DefaultDataDir()), folder_->Path());
    ASSERT_EQ(CCodeTableMan::SetCodeTableOnMemory(), 1);
    frame_ = new termtest::ReloginFrame;
    Load(frame_);
    oldMain_ = AfxGetApp()->m_pMainWnd;
    AfxGetApp()->m_pMainWnd = frame_;
    frame_->m_SetupInfo.UseReLogin = 0;
    frame_->m_SetupInfo.UseNetErrorSnd = 0;
    termtest::SetDemoLogin(frame_);
    // This window receives the data server's messages as well as holding the toolbar, so it must
    // exist before the connection starts.
    screen_.CreateEx(0, AfxRegisterWndClass(0), "screen", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 900, 80, nullptr,
                     nullptr);
    hostsim::HostSimOptions o;
    o.logPath = folder_->File("hostsim.log");
    o.args = {"--clock", "20261216145600"};
    ASSERT_TRUE(server_.Start(o)) << server_.error();
    entry_ = termtest::StartDataServerConnection(frame_, server_.dataPort(), screen_.GetSafeHwnd());
    ASSERT_NE(entry_, nullptr);
    // The login waits for the first state message, and the test then marks the entry connected
    // itself because StateWnd does no more than count.
    ASSERT_TRUE(Pump([&] { return screen_.states > 0; }));
    entry_->nState = CONN_CONNECTED;
    frame_->StartPollTimer();
    ASSERT_TRUE(termtest::SendDataServerLogin(frame_, &screen_));
    ASSERT_TRUE(Pump([&] { return screen_.replies > 0; }));
  }
  // The toolbar is destroyed before its parent and before the connection closes. After a full run
  // the test has already destroyed it, and the IsWindow check skips it here.
  void TearDown() override {
    if (::IsWindow(bar_.GetSafeHwnd())) bar_.DestroyWindow();
    EXPECT_TRUE(termtest::CloseConnection(entry_, 15000));
    Pump([] { return false; }, 50);
    if (::IsWindow(screen_.GetSafeHwnd())) screen_.DestroyWindow();
    if (AfxGetApp()) AfxGetApp()->m_pMainWnd = oldMain_;
    MainFrameTest::TearDown();
    server_.Stop();
    CCodeTableMan::ResetCodeTableOnMemory();
  }

  termtest::ReloginFrame* frame_ = nullptr;
  CWnd* oldMain_ = nullptr;
  StateWnd screen_;
  hostsim::HostSimProcess server_;
  CONNECTION_ENTRY* entry_ = nullptr;
  CTivChartControlToolBar bar_;
};

TEST_F(ToolBarFrameTest, TheGridShowsTheDemoContractsSnapshotAndLiveQuotes) {
  ctpsim::Exchange exchange;
  ctpsim::ExchangeOptions options = termtest::DemoExchangeOptions();
  // The same time of day as the last six digits of hostsim's clock, so the snapshot and the live
  // quotes start from one time.
  options.startTime = 145600;
  ASSERT_TRUE(exchange.Start(options)) << exchange.error();
  // Written only after Start, since the broker settings are made from the running exchange, and
  // before the connection that follows.
  termtest::WriteDemoBrokers(*folder_, exchange);
  StateWnd exchangeStates;
  ASSERT_TRUE(exchangeStates.CreateEx(0, AfxRegisterWndClass(0), "states", WS_POPUP, CRect(0, 0, 1, 1), nullptr, 0));
  CONNECTION_ENTRY* md = termtest::StartExchangeConnection(frame_, exchangeStates.GetSafeHwnd());
  ASSERT_NE(md, nullptr);
  // Quotes from the exchange reach the grid only when their records are dispatched, so each poll
  // does that before it tests done(). Waits that depend on live quotes need this one; the plain
  // Pump doesn't dispatch them. The thread check skips a connection that has no thread.
  auto pump = [&](const std::function<bool()>& done, int limitMs) {
    return Pump([&] {
      if (md->GetThread() != nullptr) frame_->DispatchRealtimeRecords(md);
      return done();
    }, limitMs);
  };
  ASSERT_TRUE(pump([&] { return exchangeStates.states > 0; }, 15000));
  md->nState = CONN_CONNECTED;

  // The home chart's toolbar with its grid shown, as a chart window of kind 4 makes it.
  ASSERT_EQ(bar_.CreateToolBar(&screen_, 14319, 176, 0, nullptr, 1, 1, 1, 0), 1);
  CChartCurrentGrid* grid = bar_.GetSiseGridWindow();
  ASSERT_NE(grid, nullptr);
  CODE_TABLE* code = CCodeTableMan::GetCodeRecord("cu2701", CString("SHFE"));
  ASSERT_NE(code, nullptr);
  // The toolbar is given the contract first, and the second call then sends the snapshot request.
  // A result of 1 means that it left, not that the reply has come.
  bar_.SetJongFullCode(code);
  ASSERT_EQ(bar_.SetJongMokInfo(code), 1) << "the snapshot request left";
  ASSERT_TRUE(pump([&] { return !grid->IsWaiting(); }, 15000)) << folder_->Read("hostsim.log");
  ASSERT_EQ(grid->GetRegisteredCodeTable(), code) << "the snapshot came and the contract was registered";
  // Kept as the starting value: the live part of the test passes only when this cell's text
  // changes.
  const CString snapshot = grid->QuickGetText(1, 0);
  EXPECT_FALSE(snapshot.IsEmpty()) << "the last price";
  EXPECT_FALSE(CString(grid->QuickGetText(7, 0)).IsEmpty()) << "the open";

  pump([] { return false; }, 300);  // the subscription reaches the exchange
  CString last = snapshot;
  // One tick need not change the price, so up to 40 are sent, about 4 seconds at 100 ms each. The
  // loop stops at the first different text.
  for (int i = 0; i < 40 && last == snapshot; ++i) {
    // rfind with position 0 tests only the start of the reply, so text after "OK" is accepted.
    ASSERT_EQ(exchange.Command("tick").rfind("OK", 0), 0u);
    pump([] { return false; }, 100);
    last = grid->QuickGetText(1, 0);
  }
  EXPECT_NE(last, snapshot) << "a live quote moved the last price";

  screen_.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  Pump([] { return false; }, 100);
  const fs::path dir = PLOTWINDOWS_SCREENSHOT_DIR;
  fs::create_directories(dir);
  EXPECT_TRUE(platform::test::CaptureWindowToPng(screen_.GetSafeHwnd(), (dir / "charttoolbar_live_grid.png").string()));

  // The toolbar goes before the quote connection, the connection before the window it notifies,
  // and the exchange stops last.
  bar_.DestroyWindow();
  EXPECT_TRUE(termtest::CloseConnection(md, 15000));
  exchangeStates.DestroyWindow();
  exchange.Stop();
}

}  // namespace toolbarframe
