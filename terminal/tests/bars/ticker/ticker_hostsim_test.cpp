// A watch-list bar against the own data server (hostsim on loopback) through the real main
// frame: its TR 1110 and TR 1111 go out and their answers fill the bar, which then
// registers what it shows; without the server the refused request is not left outstanding.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <cstring>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "bars/ticker/ticker_bars.h"
#include "basekit/window_messages.h"
#include "core/connection/poll_routing.h"
#include "core/mainframe/mainframe.h"
#include "ctpexchange.h"
#include "cx_accounts.h"
#include "gateway/exchapi.h"
#include "gateway/packetconv.h"
#include "gateway/tivsvrport.h"
#include "hostsim_fixture.h"
#include "support/connected_frame.h"
#include "support/mainframe_fixture.h"
#include "support/realtime_fixture.h"
#include "symboltable/symboltable.h"
#include "tablekit/layer.h"

namespace ticker_hostsim_test {

using termtest::PumpUntil;

// Connection states and data replies.
using StateWnd = termtest::ReplyWnd;

// The real frame, keeping what its screen openings were given; the opening itself is
// the frame's and answered here.
class OpeningFrame : public termtest::NoGreeksFrame {
 public:
  struct Opening {
    WPARAM nScreen = 0;
    int nLinkType = 0;
    std::string code;
    int nValue50 = 0;
  };
  std::vector<Opening> openings;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_TIV_OPEN_SCREEN) {
      Opening o;
      o.nScreen = wParam;
      if (const auto* d = reinterpret_cast<const SCREEN_LINK_DETAIL*>(lParam); d != nullptr) {
        o.nLinkType = d->nLinkType;
        if (d->pRecord != nullptr) {
          o.code.assign(d->pRecord->szCode, sizeof d->pRecord->szCode);
          o.nValue50 = d->pRecord->nValue50;
        }
      }
      openings.push_back(o);
      return 7;
    }
    return NoGreeksFrame::WindowProc(message, wParam, lParam);
  }
};

class TickerHostSimTest : public termtest::MainFrameTest {
 protected:
  void SetUp() override {
    MainFrameTest::SetUp();
    if (HasFatalFailure()) return;
    rttest::LoadDemoSymbols(folder_->Path());
    frame_ = new OpeningFrame;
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
    EXPECT_TRUE(termtest::CloseConnection(entry_));
    PumpUntil([] { return false; }, 50);
    AfxGetApp()->m_pMainWnd = oldMain_;
    MainFrameTest::TearDown();
    server_.Stop();
    rttest::UnloadSymbols();
  }
  void Connect() {
    entry_ = termtest::StartDataServerConnection(frame_, server_.dataPort(), states_.GetSafeHwnd());
    ASSERT_NE(entry_, nullptr);
    ASSERT_TRUE(PumpUntil([&] { return !states_.states.empty(); }));
    entry_->nState = CONN_CONNECTED;
    frame_->StartPollTimer();
    // The own server's log-in.
    ASSERT_TRUE(termtest::SendDataServerLogin(frame_, &states_));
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

  OpeningFrame* frame_ = nullptr;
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

TEST_F(TickerHostSimTest, AClickOpensTheClickScreenWithTheSymbolLink) {
  CInterestBarParent* p = MakeBar("INTEREST_SelectJongmok=0\nINTEREST_Jongmok=cu2701\nINTEREST_Screen=1101\n");
  ASSERT_TRUE(PumpUntil([&] { return p->GetArticle().GetCount() == 1; }));
  p->GetInnerBar()->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
  PumpUntil([&] { return !frame_->openings.empty(); }, 2000);
  ASSERT_EQ(frame_->openings.size(), 1u) << "the frame's request 1038 opens the screen";
  const OpeningFrame::Opening& o = frame_->openings[0];
  EXPECT_EQ(o.nScreen, 1101u);
  EXPECT_EQ(o.nLinkType, ticker::kLinkTypeSymbol) << "the link detail reaches the opening whole";
  EXPECT_EQ(o.code, "cu2701" + std::string(25, ' '));
  EXPECT_EQ(o.nValue50, 50);
}

TEST_F(TickerHostSimTest, AGroupOfThreeIsOneRequestAndRotatesWrapping) {
  std::filesystem::create_directories(folder_->File("Data/InterestGroup"));
  CPtrArray rows;
  for (const char* code : {"cu2701", "m2705", "IF2703"}) {
    auto* pItem = new INTEREST_ITEM{0, 0, CCodeTableMan::GetCodeRecord(code)};
    ASSERT_NE(pItem->pCode, nullptr) << code;
    rows.Add(pItem);
  }
  ASSERT_EQ(CInterestCodeMan::MakeGroupHTS("demo", &rows, TRUE), 1);
  CInterestBarParent* p = MakeBar("INTEREST_SelectJongmok=1\nINTEREST_GROUP=demo\n");
  EXPECT_EQ(p->GetOutstanding(), 1) << "one request for the three";
  ASSERT_TRUE(PumpUntil([&] { return p->GetRegisteredCount() == 3; }));
  EXPECT_EQ(p->GetArticle().GetCount(), 3);
  const std::string log = Log();
  const size_t first = log.find("TR 1110 result 0");
  ASSERT_NE(first, std::string::npos) << log;
  EXPECT_EQ(log.find("TR 1110", first + 1), std::string::npos) << "a single request answered the three";
  EXPECT_TRUE(p->IsRotating());
  std::vector<std::string> shown{std::string(p->GetInnerBar()->GetQuote().GetCode())};
  for (int i = 0; i < 3; ++i) {
    p->SendMessage(WM_TIMER, kTickerRotateTimer, 0);
    shown.push_back(std::string(p->GetInnerBar()->GetQuote().GetCode()));
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"cu2701", "m2705", "IF2703", "cu2701"}));
}

TEST_F(TickerHostSimTest, AfterTheServerWentTheErrorReplyEndsTheRequest) {
  server_.Stop();
  ASSERT_TRUE(PumpUntil([&] { return states_.states.size() >= 2; })) << "the loss is reported";
  EXPECT_EQ(states_.states.back(), -1);
  // The frame has not taken the loss in yet: the request goes to the connection thread,
  // which cannot send it and answers with an error record.
  ASSERT_EQ(entry_->nState, CONN_CONNECTED);
  CInterestBarParent* p = MakeBar("INTEREST_SelectJongmok=0\nINTEREST_Jongmok=cu2701\n");
  EXPECT_EQ(p->GetOutstanding(), 1);
  EXPECT_TRUE(PumpUntil([&] { return p->GetOutstanding() == 0; }, 8000)) << "no error reply reached the bar";
  EXPECT_EQ(p->GetArticle().GetCount(), 0);
}

// The same bar with the simulated exchange's market-data front as well: the snapshot comes
// from hostsim, the real-time updates from the exchange's manual ticks.
class TickerExchangeTest : public TickerHostSimTest {
 protected:
  void SetUp() override {
    TickerHostSimTest::SetUp();
    if (HasFatalFailure()) return;
    ctpsim::ExchangeOptions o = termtest::DemoExchangeOptions();
    o.marketMode = 0;  // by the clock until "market manual" below
    ASSERT_TRUE(exchange_.Start(o)) << exchange_.error();
    ASSERT_EQ(exchange_.Command("market manual"), "OK");
    termtest::WriteDemoBrokers(*folder_, exchange_);
    md_ = termtest::StartExchangeConnection(frame_, mdStates_.GetSafeHwnd());
    ASSERT_NE(md_, nullptr);
    ASSERT_TRUE(PumpUntil([&] { return !mdStates_.states.empty(); }, 15000));
    ASSERT_EQ(mdStates_.states[0], gateway::kStatusApiConnected);
    md_->nState = CONN_CONNECTED;
  }
  void TearDown() override {
    EXPECT_TRUE(termtest::CloseConnection(md_));
    TickerHostSimTest::TearDown();
    exchange_.Stop();
  }
  ctpsim::Exchange exchange_;
  CONNECTION_ENTRY* md_ = nullptr;
  StateWnd mdStates_;
};

TEST_F(TickerExchangeTest, ATickOfTheExchangeChangesTheShownPrice) {
  CInterestBarParent* p = MakeBar("INTEREST_SelectJongmok=0\nINTEREST_Jongmok=cu2701\n");
  ASSERT_TRUE(PumpUntil([&] { return p->GetRegisteredCount() == 1; }));
  const CStockData& shown = p->GetInnerBar()->GetQuote();
  ASSERT_EQ(shown.m_nSource, ticker::kSourceSnapshot);
  const double snapshot = shown.m_dPrice;
  PumpUntil([] { return false; }, 300);  // the subscription reaches the exchange
  EXPECT_EQ(shown.m_dPrice, snapshot) << "no update before a tick";
  // The first update after a registration is its own kind; the ticks after it are quotes.
  bool changed = false;
  for (int i = 0; i < 40 && !changed; ++i) {
    ASSERT_EQ(exchange_.Command("tick").rfind("OK", 0), 0u);
    changed = PumpUntil([&] { return shown.m_nSource == ticker::kSourceRealtime && shown.m_dPrice != snapshot; },
                        300);
  }
  ASSERT_TRUE(changed) << "the shown price never followed the exchange";
  EXPECT_EQ(std::string(shown.GetCode()), "cu2701");
  EXPECT_GT(shown.m_dPrice, 0);
  EXPECT_EQ(p->GetArticle().GetAt(0)->m_dPrice, shown.m_dPrice);
}

TEST_F(TickerExchangeTest, AHiddenBarShowsTheNewestQuoteOnlyOnceShown) {
  CInterestBarParent* p = MakeBar("INTEREST_SelectJongmok=0\nINTEREST_Jongmok=cu2701\n");
  ASSERT_TRUE(PumpUntil([&] { return p->GetRegisteredCount() == 1; }));
  PumpUntil([] { return false; }, 300);
  const CStockData& shown = p->GetInnerBar()->GetQuote();
  // The first update after the registration is its own kind; one tick past it.
  for (int i = 0; i < 40 && shown.m_nSource != ticker::kSourceRealtime; ++i) {
    ASSERT_EQ(exchange_.Command("tick").rfind("OK", 0), 0u);
    PumpUntil([&] { return shown.m_nSource == ticker::kSourceRealtime; }, 300);
  }
  ASSERT_EQ(shown.m_nSource, ticker::kSourceRealtime);
  host_.ShowWindow(SW_HIDE);
  const double before = shown.m_dPrice;
  const uint32_t beforeTime = shown.m_nTime;
  for (int i = 0; i < 10; ++i) ASSERT_EQ(exchange_.Command("tick").rfind("OK", 0), 0u);
  PumpUntil([] { return false; }, 500);
  EXPECT_EQ(shown.m_dPrice, before) << "nothing is applied while hidden";
  EXPECT_EQ(shown.m_nTime, beforeTime);
  host_.ShowWindow(SW_SHOW);
  ASSERT_EQ(exchange_.Command("tick").rfind("OK", 0), 0u);  // the next notice finds the bar shown
  EXPECT_TRUE(PumpUntil([&] { return shown.m_nTime != beforeTime; }, 3000)) << "the newest is shown";
}

}  // namespace ticker_hostsim_test
