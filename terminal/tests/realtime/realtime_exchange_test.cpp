// Real-time records against the simulated exchange: a receiver registers through the
// frame's message, the exchange is subscribed, and its depth updates come back as tick
// and order-book records with the symbol master's record attached.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <thread>

#include "codetables.h"
#include "ctpexchange.h"
#include "cx_accounts.h"
#include "gateway/exchapi.h"
#include "instruments.h"
#include "support/connected_frame.h"
#include "support/mainframe_fixture.h"
#include "support/realtime_fixture.h"

namespace {

using rttest::Text;
using rttest::Trim;

bool IsNumber(const std::string& s) {
  if (s.empty()) return false;
  char* end = nullptr;
  std::strtod(s.c_str(), &end);
  return end != nullptr && *end == '\0';
}

class RtExchangeTest : public termtest::MainFrameTest {
 protected:
  void SetUp() override {
    const ctpsim::ExchangeOptions o = termtest::DemoExchangeOptions();
    ASSERT_TRUE(exchange_.Start(o)) << exchange_.error();
    MainFrameTest::SetUp();
    AfxSocketInit();
    // The symbol master of the exchange's own instruments.
    set_ = instruments::LoadInstrumentSet(instruments::DefaultDataDir());
    instruments::WriteCodeTables(set_, folder_->Path());
    ASSERT_EQ(CCodeTableMan::SetCodeTableOnMemory(), 1);
    termtest::WriteDemoBrokers(*folder_, exchange_);
    frame_ = new termtest::NoGreeksFrame;
    Load(frame_);
  }
  void TearDown() override {
    if (entry_ != nullptr && entry_->GetThread() != nullptr) {
      entry_->GetThread()->CloseSocket();
      EXPECT_TRUE(Pump([&] { return entry_->GetThread() == nullptr; }));
    }
    MainFrameTest::TearDown();
    CCodeTableMan::ResetCodeTableOnMemory();
    exchange_.Stop();
  }

  // Pumps messages and drains the connection's real-time queue (the poll's work).
  bool Pump(const std::function<bool()>& done, int limitMs = 15000) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
    for (;;) {
      MSG m;
      while (::PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) {
        ::TranslateMessage(&m);
        ::DispatchMessage(&m);
      }
      if (entry_ != nullptr && entry_->GetThread() != nullptr) frame_->DispatchRealtimeRecords(entry_);
      if (done()) return true;
      if (std::chrono::steady_clock::now() >= end) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  }

  ctpsim::Exchange exchange_;
  instruments::InstrumentSet set_;
  termtest::NoGreeksFrame* frame_ = nullptr;
  CONNECTION_ENTRY* entry_ = nullptr;
};

TEST_F(RtExchangeTest, DepthUpdatesArriveAsTickAndBookRecords) {
  termtest::ReplyWnd states;
  entry_ = termtest::StartExchangeConnection(frame_, states.GetSafeHwnd());
  ASSERT_NE(entry_, nullptr);
  ASSERT_TRUE(Pump([&] { return !states.states.empty(); }));
  ASSERT_EQ(states.states.front(), gateway::kStatusApiConnected);
  entry_->nState = CONN_CONNECTED;

  rttest::RecordingReceiver receiver;
  rttest::Registration reg;
  reg.Add("cu2701", "SHFE", AUTOUPDATE_BIT_TICK | AUTOUPDATE_BIT_HOKA);
  ASSERT_EQ(::SendMessage(frame_->GetSafeHwnd(), WM_TIV_REGISTER_REALTIME,
                          reinterpret_cast<WPARAM>(static_cast<CIFAutoCommRcv*>(&receiver)),
                          reinterpret_cast<LPARAM>(reg.Make(1))),
            1);
  Pump([] { return false; }, 300);  // the subscription reaches the exchange

  auto count = [&](int kind) {
    int n = 0;
    for (const auto& d : receiver.got) n += d.nKind == kind;
    return n;
  };
  ASSERT_EQ(exchange_.Command("tick").rfind("OK", 0), 0u);
  ASSERT_TRUE(Pump([&] { return count(TIV_PUSH_FIRST_TICK) > 0; })) << "no first tick";
  EXPECT_EQ(receiver.got[0].nKind, TIV_PUSH_FIRST_TICK);
  for (int i = 0; i < 40 && (count(TIV_PUSH_HOKA) == 0 || count(TIV_PUSH_TICK) == 0); ++i) {
    ASSERT_EQ(exchange_.Command("tick").rfind("OK", 0), 0u);
    Pump([&] { return count(TIV_PUSH_HOKA) > 0 && count(TIV_PUSH_TICK) > 0; }, 500);
  }
  ASSERT_GT(count(TIV_PUSH_HOKA), 0) << "no order book";
  ASSERT_GT(count(TIV_PUSH_TICK), 0) << "no trade tick";
  EXPECT_EQ(count(TIV_PUSH_FIRST_TICK), 1);  // only the first update after the registration

  const instruments::Instrument* cu = set_.Find("cu2701");
  ASSERT_NE(cu, nullptr);
  for (const auto& d : receiver.got) {
    if (d.nKind != TIV_PUSH_FIRST_TICK && d.nKind != TIV_PUSH_TICK) continue;
    SCOPED_TRACE(d.nKind);
    ASSERT_EQ(d.nLen, basekit::kRtPushHeadLen + static_cast<LONG>(sizeof(RT_TICK)));
    const RT_TICK& t = d.As<RT_TICK>();
    EXPECT_EQ(d.nDeviceID, CONN_KIND_CTPAPI);
    EXPECT_EQ(Text(t.szCode, 31), "cu2701" + std::string(25, ' '));
    EXPECT_EQ(Text(t.szExchange, 9), "SHFE     ");
    EXPECT_EQ(Text(t.szHead, 8).find_first_not_of("0123456789"), std::string::npos);
    EXPECT_EQ(Text(t.szTime, 10).find_first_not_of("0123456789"), std::string::npos);
    EXPECT_EQ(Text(t.szDate, 8).find_first_not_of("0123456789"), std::string::npos);
    EXPECT_NE(std::string("12345").find(t.cSign), std::string::npos);
    EXPECT_TRUE(IsNumber(Trim(t.szPrice, 16))) << Text(t.szPrice, 16);
    EXPECT_TRUE(IsNumber(Trim(t.szVolume, 10)));
    EXPECT_NEAR(std::atof(Trim(t.szPrevSettle, 16).c_str()), cu->preSettle, 1e-6);
    EXPECT_NEAR(std::atof(Trim(t.szUpper, 16).c_str()), cu->upperLimit, 1e-6);
    EXPECT_NEAR(std::atof(Trim(t.szLower, 16).c_str()), cu->lowerLimit, 1e-6);
    ASSERT_NE(t.pCodeTable, nullptr);
    EXPECT_EQ(Trim(t.pCodeTable->szCode, 31), "cu2701");
  }
  for (const auto& d : receiver.got) {
    if (d.nKind != TIV_PUSH_HOKA) continue;
    ASSERT_EQ(d.nLen, basekit::kRtPushHeadLen + static_cast<LONG>(sizeof(RT_HOKA)));
    const RT_HOKA& h = d.As<RT_HOKA>();
    EXPECT_EQ(Trim(h.szCode, 31), "cu2701");
    EXPECT_TRUE(IsNumber(Trim(h.level[0].szBid, 16)) || Text(h.level[0].szBid, 16) == std::string(16, 'F'));
    EXPECT_TRUE(IsNumber(Trim(h.level[0].szBidVol, 10)));
    EXPECT_TRUE(IsNumber(Trim(h.szTotal1, 10)));
    EXPECT_EQ(h.pCodeTable, receiver.got[0].As<RT_TICK>().pCodeTable);
  }

  // The last quote of the registered symbol answers from the same table.
  char quote[64] = {};
  std::memcpy(quote, "SHFE", 4);
  std::memcpy(quote + 9, "cu2701", 6);
  EXPECT_EQ(::SendMessage(frame_->GetSafeHwnd(), WM_TIV_GET_LAST_QUOTE, 0, reinterpret_cast<LPARAM>(quote)), 1);
  EXPECT_TRUE(IsNumber(quote + 40)) << (quote + 40);
  // The stop order, as a leaving screen sends it: nothing reaches the receiver after it.
  ::SendMessage(frame_->GetSafeHwnd(), WM_TIV_REGISTER_REALTIME,
                reinterpret_cast<WPARAM>(static_cast<CIFAutoCommRcv*>(&receiver)), 0);
  const size_t nGot = receiver.got.size();
  ASSERT_EQ(exchange_.Command("tick").rfind("OK", 0), 0u);
  Pump([] { return false; }, 200);
  EXPECT_EQ(receiver.got.size(), nGot);
}

}  // namespace
