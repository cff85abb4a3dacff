// The poll against the simulated exchange: quotes of a subscribed instrument reach the
// receiver registered for it, and an order's answer reaches the frame as a trade record.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "core/mainframe/mainframe.h"
#include "core/connection/poll_routing.h"
#include "codetables.h"
#include "ctpexchange.h"
#include "instruments.h"
#include "support/connected_frame.h"
#include "support/realtime_fixture.h"
#include "cx_accounts.h"
#include "gateway/exchapi.h"
#include "gateway/rtregister.h"
#include "support/mainframe_fixture.h"

namespace {

bool PumpUntil(const std::function<bool()>& done, int limitMs = 15000) { return termtest::PumpUntil(done, limitMs); }

class TradeFrame : public termtest::NoGreeksFrame {
 public:
  std::vector<RCV_TRADE> trades;

 protected:
  LRESULT OnRcvTrade(WPARAM wParam, LPARAM) {
    trades.push_back(*reinterpret_cast<RCV_TRADE*>(wParam));
    trades.back().pBody = nullptr;  // valid for the call only
    return 0;
  }
  DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(TradeFrame, termtest::NoGreeksFrame)
  ON_MESSAGE(WM_TIV_RCV_TRADE, &TradeFrame::OnRcvTrade)
END_MESSAGE_MAP()

class QuoteReceiver : public CIFAutoCommRcv {
 public:
  struct Quote {
    std::string code;
    double upper;
  };
  std::vector<Quote> quotes;
  std::vector<int> kinds;
  int RcvAutoUpdateData(LONG nLen, BYTE* pData) override {
    auto* p = reinterpret_cast<RT_PUSH*>(pData);
    if ((p->nKind == TIV_PUSH_FIRST_TICK || p->nKind == TIV_PUSH_TICK) &&
        nLen - basekit::kRtPushHeadLen >= static_cast<LONG>(sizeof(RT_TICK))) {
      const auto* t = reinterpret_cast<const RT_TICK*>(p->pData);
      std::string code(t->szCode, sizeof t->szCode);
      code.erase(code.find_last_not_of(' ') + 1);
      quotes.push_back({code, std::atof(std::string(t->szUpper, sizeof t->szUpper).c_str())});
      kinds.push_back(p->nKind);
    }
    return 1;
  }
  unsigned int GetScreenID() override { return 1; }
};

class PollExchangeTest : public termtest::MainFrameTest {
 protected:
  void SetUp() override {
    const ctpsim::ExchangeOptions o = termtest::DemoExchangeOptions();
    ASSERT_TRUE(exchange_.Start(o)) << exchange_.error();  // in the program folder: its instruments
    MainFrameTest::SetUp();
    AfxSocketInit();
    // The symbol master of the exchange's own instruments, which real-time records point into.
    instruments::WriteCodeTables(instruments::LoadInstrumentSet(instruments::DefaultDataDir()), folder_->Path());
    ASSERT_EQ(CCodeTableMan::SetCodeTableOnMemory(), 1);
    termtest::WriteDemoBrokers(*folder_, exchange_);
    frame_ = new TradeFrame;
    Load(frame_);
  }
  void TearDown() override {
    EXPECT_TRUE(termtest::CloseConnection(entry_, 15000));
    MainFrameTest::TearDown();
    CCodeTableMan::ResetCodeTableOnMemory();
    exchange_.Stop();
  }

  ctpsim::Exchange exchange_;
  TradeFrame* frame_ = nullptr;
  CONNECTION_ENTRY* entry_ = nullptr;
};

TEST_F(PollExchangeTest, QuotesReachTheirReceiverAndOrderAnswersTheFrame) {
  termtest::ReplyWnd states;
  entry_ = termtest::StartExchangeConnection(frame_, states.GetSafeHwnd());
  ASSERT_NE(entry_, nullptr);
  ASSERT_TRUE(PumpUntil([&] { return !states.states.empty(); }));
  ASSERT_EQ(states.states[0], gateway::kStatusApiConnected);
  entry_->nState = CONN_CONNECTED;
  frame_->StartPollTimer();

  // A receiver registers cu2701 quotes with the frame, which subscribes it.
  QuoteReceiver receiver;
  rttest::Registration reg;
  reg.Add("cu2701", "SHFE", AUTOUPDATE_BIT_TICK);
  ASSERT_EQ(::SendMessage(frame_->GetSafeHwnd(), WM_TIV_REGISTER_REALTIME,
                          reinterpret_cast<WPARAM>(static_cast<CIFAutoCommRcv*>(&receiver)),
                          reinterpret_cast<LPARAM>(reg.Make(1))),
            1);
  PumpUntil([] { return false; }, 300);
  ASSERT_EQ(exchange_.Command("tick").rfind("OK", 0), 0u);
  ASSERT_TRUE(PumpUntil([&] { return !receiver.quotes.empty(); })) << "no quote delivered";
  EXPECT_EQ(receiver.quotes[0].code, "cu2701");
  EXPECT_EQ(receiver.kinds[0], TIV_PUSH_FIRST_TICK);
  const double upper = receiver.quotes[0].upper;

  // An order; its answers come to the frame through the trade drain.
  CThostFtdcInputOrderField order;
  std::memset(&order, 0, sizeof order);
  std::strcpy(order.BrokerID, "9999");
  std::strcpy(order.InvestorID, "demo01");
  std::strcpy(order.UserID, "demo01");
  std::strcpy(order.InstrumentID, "cu2701");
  std::strcpy(order.OrderRef, "11");
  std::strcpy(order.ExchangeID, "SHFE");
  order.OrderPriceType = THOST_FTDC_OPT_LimitPrice;
  order.Direction = THOST_FTDC_D_Buy;
  order.CombOffsetFlag[0] = THOST_FTDC_OF_Open;
  order.CombHedgeFlag[0] = THOST_FTDC_HF_Speculation;
  order.LimitPrice = upper;
  order.VolumeTotalOriginal = 1;
  order.TimeCondition = THOST_FTDC_TC_GFD;
  order.VolumeCondition = THOST_FTDC_VC_AV;
  order.MinVolume = 1;
  order.ContingentCondition = THOST_FTDC_CC_Immediately;
  order.ForceCloseReason = THOST_FTDC_FCC_NotForceClose;
  REQ_TRADE f;
  std::memset(&f, ' ', sizeof f);
  f.nReqWnd = 0x1234;
  f.nTrCode = gateway::TR_ORDER_INSERT;
  f.nValue1 = 12;
  f.nValue2 = 34;
  f.nValue3 = 56;
  std::memcpy(f.szReqTag, "order-tag", 9);
  std::memset(f.szBrokerID, 0, sizeof f.szBrokerID);
  std::memset(f.szUserID, 0, sizeof f.szUserID);
  std::strcpy(f.szBrokerID, "9999");
  std::strcpy(f.szUserID, "demo01");
  f.nBodyLen = sizeof order;
  f.pBody = reinterpret_cast<BYTE*>(&order);
  ASSERT_EQ(entry_->GetThread()->SendTradePacket(&f, 0), 1);
  ASSERT_TRUE(PumpUntil([&] {
    for (const auto& t : frame_->trades)
      if (t.nTrCode == gateway::TR_ORDER_INSERT) return true;
    return false;
  })) << "no order answer";
  const RCV_TRADE* answer = nullptr;
  for (const auto& t : frame_->trades)
    if (t.nTrCode == gateway::TR_ORDER_INSERT) answer = &t;
  ASSERT_NE(answer, nullptr);
  EXPECT_EQ(answer->nDeviceID, CONN_KIND_CTPAPI);
  EXPECT_EQ(answer->nDeviceNo, 1);
  EXPECT_EQ(answer->nReqWnd, 0x1234);
  EXPECT_EQ(answer->nResult, 0);
  EXPECT_EQ(std::string(answer->szReqTag, 9), "order-tag");
  EXPECT_EQ(answer->nValue1, 12);
  EXPECT_EQ(answer->nValue2, 34);
  EXPECT_EQ(answer->nValue3, 56);
  ::SendMessage(frame_->GetSafeHwnd(), WM_TIV_REGISTER_REALTIME,
                reinterpret_cast<WPARAM>(static_cast<CIFAutoCommRcv*>(&receiver)), 0);  // the stop order
}

}  // namespace
