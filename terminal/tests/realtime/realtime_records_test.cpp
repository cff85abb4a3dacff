// Real-time registration and records on a frame whose exchange-API connection is a thread
// that records what it would send: subscription packets, continuous codes, the records
// built from depth updates and who gets them.
#include <gtest/gtest.h>

#include <cfloat>
#include <cstring>
#include <string>
#include <vector>

#include "support/mainframe_fixture.h"
#include "support/realtime_fixture.h"

namespace {

using rttest::Delivered;
using rttest::Depth;
using rttest::RecordingReceiver;
using rttest::Registration;
using rttest::Text;
using rttest::Trim;

// The frame with its market-data reconnection step opened to the test.
class RtTestFrame : public termtest::NoGreeksFrame {
 public:
  using CMainFrame::ReregisterRealtime;
};

class RtFrameTest : public termtest::MainFrameTest {
 protected:
  void SetUp() override {
    MainFrameTest::SetUp();
    rttest::LoadDemoSymbols(folder_->Path());
    frame_ = new RtTestFrame;
    Load(frame_);
    entry_ = new CONNECTION_ENTRY;
    entry_->nKind = CONN_KIND_CTPAPI;
    entry_->nDeviceNo = 1;
    entry_->nState = CONN_CONNECTED;
    thread_ = new rttest::FakeExchangeThread;
    entry_->pThread = thread_;
    frame_->m_ConnList.Add(entry_);
  }
  void TearDown() override {
    MainFrameTest::TearDown();
    rttest::UnloadSymbols();
  }

  LRESULT Register(RecordingReceiver& r, Registration& reg, int mode = 1) {
    return ::SendMessage(frame_->GetSafeHwnd(), WM_TIV_REGISTER_REALTIME,
                         reinterpret_cast<WPARAM>(static_cast<CIFAutoCommRcv*>(&r)),
                         reinterpret_cast<LPARAM>(reg.Make(mode)));
  }
  void Push(const CThostFtdcDepthMarketDataField& q) {
    thread_->QueueDepth(q);
    frame_->OnPollTick();  // the poll's real-time drain
  }

  RtTestFrame* frame_ = nullptr;
  CONNECTION_ENTRY* entry_ = nullptr;
  rttest::FakeExchangeThread* thread_ = nullptr;
};

const int kBoth = AUTOUPDATE_BIT_TICK | AUTOUPDATE_BIT_HOKA;

TEST_F(RtFrameTest, UpdatesBecomeTickBookAndLimitRecordsInOrder) {
  RecordingReceiver rcv;
  Registration reg;
  reg.Add("cu2701", "SHFE", kBoth);
  ASSERT_EQ(Register(rcv, reg), 1);
  ASSERT_EQ(thread_->packets.size(), 1u);
  EXPECT_EQ(thread_->packets[0].nMode, 1);
  EXPECT_EQ(thread_->packets[0].codes, std::vector<std::string>{"cu2701"});

  // The first update: one first tick, no book.
  CThostFtdcDepthMarketDataField q = Depth("cu2701", "SHFE", "09:30:00", 102, 10);
  q.TradingDay[0] = '\0';  // filled with the server date
  frame_->m_ServerTime.nServerDate = 20270106;
  Push(q);
  ASSERT_EQ(rcv.Kinds(), std::vector<int>{TIV_PUSH_FIRST_TICK});
  const Delivered& first = rcv.got[0];
  EXPECT_EQ(first.nDeviceID, CONN_KIND_CTPAPI);
  EXPECT_EQ(first.nDeviceNo, 1);
  EXPECT_EQ(first.nLen, basekit::kRtPushHeadLen + static_cast<LONG>(sizeof(RT_TICK)));
  const RT_TICK& t = first.As<RT_TICK>();
  EXPECT_EQ(Text(t.szHead, 8), "20270106");
  EXPECT_EQ(Text(t.szTime, 10), "0930000500");
  EXPECT_EQ(Text(t.szCode, 31), std::string("cu2701") + std::string(25, ' '));
  EXPECT_EQ(Text(t.szExchange, 9), "SHFE     ");
  EXPECT_EQ(t.cSign, '2');
  EXPECT_EQ(Trim(t.szChange, 16), "2");
  EXPECT_EQ(Trim(t.szRate, 16), "2.00");
  EXPECT_EQ(Text(t.szPrice, 16), "102" + std::string(13, ' '));
  EXPECT_EQ(Trim(t.szPrevSettle, 16), "100");
  EXPECT_EQ(Trim(t.szPrevOpenInt, 10), "1000");
  EXPECT_EQ(Trim(t.szVolume, 10), "10");
  EXPECT_EQ(Trim(t.szTurnover, 15), "5100");
  EXPECT_EQ(Text(t.szClose, 16), std::string(16, 'F'));
  EXPECT_EQ(Text(t.szPrevDelta, 16), std::string(16, 'F'));
  EXPECT_EQ(Trim(t.szUpper, 16), "110");
  EXPECT_EQ(Text(t.szTotal1, 10), "0         ");
  ASSERT_NE(t.pCodeTable, nullptr);
  EXPECT_EQ(Trim(t.pCodeTable->szCode, 31), "cu2701");
  EXPECT_EQ(Text(t.szDate, 8), "20270106");

  // A trade with a book: the tick, then the book.
  rcv.got.clear();
  q = Depth("cu2701", "SHFE", "09:30:01", 104, 15);
  q.BidPrice1 = 103;
  q.BidVolume1 = 4;
  q.AskPrice1 = 105;
  q.AskVolume1 = 6;
  q.BidPrice2 = 102;
  q.BidVolume2 = 9;
  q.SettlementPrice = 103.5;
  Push(q);
  ASSERT_EQ(rcv.Kinds(), (std::vector<int>{TIV_PUSH_TICK, TIV_PUSH_HOKA}));
  const RT_TICK& t2 = rcv.got[0].As<RT_TICK>();
  EXPECT_EQ(Trim(t2.szTickVolume, 10), "5");                  // tick volume
  EXPECT_EQ(Trim(t2.szTickTurnover, 15), std::to_string(15 * 104 * 5 - 5100));  // tick turnover
  EXPECT_EQ(Trim(t2.szOpenIntChange, 10), "0");                  // open-interest change
  EXPECT_EQ(Trim(t2.szBid1, 16), "103");
  EXPECT_EQ(Trim(t2.szAskVol1, 10), "6");
  EXPECT_EQ(Trim(t2.szTotal1, 10), "6");   // ask levels with a price
  EXPECT_EQ(Trim(t2.szTotal2, 10), "13");  // bid levels
  EXPECT_EQ(rcv.got[1].nLen, basekit::kRtPushHeadLen + static_cast<LONG>(sizeof(RT_HOKA)));
  const RT_HOKA& h = rcv.got[1].As<RT_HOKA>();
  EXPECT_EQ(Text(h.szTime, 10), "0930010500");
  EXPECT_EQ(Trim(h.szPrice1, 16), "104");  // settlement, rounded to the symbol's decimals
  EXPECT_EQ(Trim(h.level[0].szBid, 16), "103");
  EXPECT_EQ(Trim(h.level[0].szBidVol, 10), "4");
  EXPECT_EQ(Trim(h.level[0].szAsk, 16), "105");
  EXPECT_EQ(Trim(h.level[1].szBid, 16), "102");
  EXPECT_EQ(Text(h.level[1].szAsk, 16), std::string(16, 'F'));
  EXPECT_EQ(Trim(h.level[1].szAskVol, 10), "0");
  EXPECT_EQ(Text(h.szDate, 8), "20270105");

  // A limit change without a trade: the limits first, then the book.
  rcv.got.clear();
  q.UpperLimitPrice = 112;
  std::strcpy(q.UpdateTime, "09:30:02");
  Push(q);
  ASSERT_EQ(rcv.Kinds(), (std::vector<int>{TIV_PUSH_EXTRA, TIV_PUSH_HOKA}));
  const RT_EXTRA& x = rcv.got[0].As<RT_EXTRA>();
  EXPECT_EQ(rcv.got[0].nLen, basekit::kRtPushHeadLen + static_cast<LONG>(sizeof(RT_EXTRA)));
  EXPECT_EQ(Text(x.szDate, 8), "20270105");
  EXPECT_EQ(Text(x.szUpdateTime, 10), "0930020500");
  EXPECT_EQ(Trim(x.szCode, 31), "cu2701");
  EXPECT_DOUBLE_EQ(x.dUpperLimit, 112);
  EXPECT_DOUBLE_EQ(x.dLowerLimit, 90);

  // A symbol nobody registered is dropped.
  rcv.got.clear();
  Push(Depth("cu2702", "SHFE", "09:30:03", 104, 1));
  EXPECT_TRUE(rcv.got.empty());
}

// After the market data reconnected, the exchange's first quote is its snapshot: a restarted
// exchange stamps an instrument it has not traded yet 00:00:00, which a chart would take as
// a tick of the trading day's start, after every real one. It goes out as no tick; the next
// trade is the tick.
TEST_F(RtFrameTest, TheFirstQuoteAfterAReconnectionIsNoTick) {
  RecordingReceiver rcv;
  Registration reg;
  reg.Add("cu2701", "SHFE", kBoth);
  ASSERT_EQ(Register(rcv, reg), 1);
  Push(Depth("cu2701", "SHFE", "21:30:04", 102, 10));
  ASSERT_EQ(rcv.Kinds(), std::vector<int>{TIV_PUSH_FIRST_TICK});

  frame_->ReregisterRealtime(entry_);
  rcv.got.clear();
  CThostFtdcDepthMarketDataField stale = Depth("cu2701", "SHFE", "00:00:00", 101, 0);
  stale.UpdateMillisec = 0;
  Push(stale);
  for (int kind : rcv.Kinds()) EXPECT_TRUE(kind != TIV_PUSH_TICK && kind != TIV_PUSH_FIRST_TICK) << kind;

  rcv.got.clear();
  Push(Depth("cu2701", "SHFE", "21:30:05", 103, 11));
  ASSERT_FALSE(rcv.got.empty());
  ASSERT_EQ(rcv.got[0].nKind, TIV_PUSH_TICK);
  EXPECT_EQ(Text(rcv.got[0].As<RT_TICK>().szTime, 10), "2130050500");
}

TEST_F(RtFrameTest, ExchangeCorrectionsOfAverageAndTurnover) {
  struct Case {
    const char* code;
    const char* exchange;
    double average;
    double turnover;
    const char* wantAverage;   // book field
    const char* wantTurnover;  // first tick field
  };
  const Case cases[] = {
      {"m2705", "DCE", 36500, 1000, "3650", "1000"},
      {"SR705", "CZCE", 7000, 1000, "7000", "5000"},
      {"cu2701", "SHFE", 500, 1000, "100", "1000"},
      {"IF2703", "CFFEX", 3000, 1000, "10.0", "1000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    RecordingReceiver rcv;
    Registration reg;
    reg.Add(c.code, c.exchange, kBoth);
    ASSERT_EQ(Register(rcv, reg), 1);
    CThostFtdcDepthMarketDataField q = Depth(c.code, c.exchange, "10:00:00", 100, 10);
    q.Turnover = c.turnover;
    Push(q);
    q = Depth(c.code, c.exchange, "10:00:01", 100, 11);
    q.AveragePrice = c.average;
    Push(q);
    ASSERT_EQ(rcv.Kinds(), (std::vector<int>{TIV_PUSH_FIRST_TICK, TIV_PUSH_TICK, TIV_PUSH_HOKA}));
    EXPECT_EQ(Trim(rcv.got[0].As<RT_TICK>().szTurnover, 15), c.wantTurnover);
    EXPECT_EQ(Trim(rcv.got[2].As<RT_HOKA>().szPrice2, 16), c.wantAverage);
    ASSERT_EQ(Register(rcv, reg, 0), 1);  // leaves the table for the next case
  }
}

TEST_F(RtFrameTest, ContinuousCodesShareTheContractSubscription) {
  RecordingReceiver byContract, byLink;
  Registration contract, link;
  contract.Add("cu2702", "SHFE", AUTOUPDATE_BIT_TICK);
  link.Add("cu00", "SHFE", AUTOUPDATE_BIT_TICK);
  ASSERT_EQ(Register(byContract, contract), 1);
  ASSERT_EQ(thread_->packets.size(), 1u);
  // The link code's contract is subscribed already: nothing goes to the exchange.
  EXPECT_EQ(Register(byLink, link), 1);
  EXPECT_EQ(thread_->packets.size(), 1u);

  // One update of the contract reaches both, the second time under the link code.
  Push(Depth("cu2702", "SHFE", "10:00:00", 101, 3));
  ASSERT_EQ(byContract.got.size(), 1u);
  ASSERT_EQ(byLink.got.size(), 1u);
  EXPECT_EQ(Trim(byContract.got[0].As<RT_TICK>().szCode, 31), "cu2702");
  EXPECT_EQ(Trim(byLink.got[0].As<RT_TICK>().szCode, 31), "cu00");
  EXPECT_EQ(Text(byLink.got[0].As<RT_TICK>().szHead, 8), "20270105");

  // Only the link code left: leaving it unsubscribes the contract behind it.
  ASSERT_EQ(Register(byContract, contract, 0), 1);
  EXPECT_EQ(thread_->packets.size(), 1u);
  RecordingReceiver other;
  Registration linkOnly;
  linkOnly.Add("cu00", "SHFE", AUTOUPDATE_BIT_TICK);
  ASSERT_EQ(Register(byLink, linkOnly, 0), 1);
  ASSERT_EQ(thread_->packets.size(), 2u);
  EXPECT_EQ(thread_->packets[1].nMode, 0);
  EXPECT_EQ(thread_->packets[1].codes, std::vector<std::string>{"cu2702"});
}

// What reaches the exchange as holders come and go over a contract (cu2702) and its
// continuous code (cu00): the contract is subscribed by whoever first holds it either way,
// once, and unsubscribed when the last holder of either leaves.
TEST_F(RtFrameTest, ContractAndContinuousCodeSubscribeTheContractOnce) {
  enum Action { kOn, kOff, kStop };
  struct Step {
    int holder;
    Action action;
    std::vector<const char*> codes;
    std::vector<std::string> sent;  // codes of the one packet expected; empty: no packet
  };
  struct Case {
    const char* name;
    std::vector<Step> steps;
  };
  const std::vector<std::string> kContract{"cu2702"};
  const std::vector<std::string> kNone;
  const std::vector<Case> cases = {
      {"contract alone", {{0, kOn, {"cu2702"}, kContract}, {0, kOff, {"cu2702"}, kContract}}},
      {"continuous code alone", {{0, kOn, {"cu00"}, kContract}, {0, kOff, {"cu00"}, kContract}}},
      {"both in one request among others",
       {{0, kOn, {"cu2701", "cu2702", "cu00"}, {"cu2701", "cu2702"}},
        {0, kOff, {"cu2701", "cu2702", "cu00"}, {"cu2701", "cu2702"}}}},
      {"both in one request, continuous code first",
       {{0, kOn, {"cu00", "cu2702"}, kContract}, {0, kOff, {"cu00", "cu2702"}, kContract}}},
      {"contract, then continuous code by another; the contract's holder leaves first",
       {{0, kOn, {"cu2702"}, kContract},
        {1, kOn, {"cu00"}, kNone},
        {0, kOff, {"cu2702"}, kNone},
        {1, kOff, {"cu00"}, kContract}}},
      {"continuous code, then contract by another; the continuous code's holder leaves first",
       {{0, kOn, {"cu00"}, kContract},
        {1, kOn, {"cu2702"}, kNone},
        {0, kOff, {"cu00"}, kNone},
        {1, kOff, {"cu2702"}, kContract}}},
      {"one holder in two requests",
       {{0, kOn, {"cu00"}, kContract},
        {0, kOn, {"cu2702"}, kNone},
        {0, kOff, {"cu2702"}, kNone},
        {0, kOff, {"cu00"}, kContract}}},
      {"holders that stop",
       {{0, kOn, {"cu2702", "cu00"}, kContract},
        {1, kOn, {"cu00"}, kNone},
        {0, kStop, {}, kNone},
        {1, kStop, {}, kContract}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RecordingReceiver holders[2];
    for (size_t i = 0; i < c.steps.size(); ++i) {
      const Step& step = c.steps[i];
      SCOPED_TRACE("step " + std::to_string(i + 1));
      thread_->packets.clear();
      CIFAutoCommRcv* pHolder = &holders[step.holder];
      if (step.action == kStop) {
        EXPECT_EQ(::SendMessage(frame_->GetSafeHwnd(), WM_TIV_REGISTER_REALTIME, reinterpret_cast<WPARAM>(pHolder), 0), 1);
      } else {
        Registration reg;
        for (const char* code : step.codes) reg.Add(code, "SHFE", AUTOUPDATE_BIT_TICK);
        EXPECT_EQ(Register(holders[step.holder], reg, step.action == kOn ? 1 : 0), 1);
      }
      if (step.sent.empty()) {
        EXPECT_TRUE(thread_->packets.empty());
        continue;
      }
      ASSERT_EQ(thread_->packets.size(), 1u);
      EXPECT_EQ(thread_->packets[0].nMode, step.action == kOn ? 1 : 0);
      EXPECT_EQ(thread_->packets[0].codes, step.sent);
    }
    // Every case ends with nobody holding anything.
    EXPECT_EQ(entry_->pRegTable->GetJongMokAutoUpdateCodeInfo("SHFE", "cu2702"), nullptr);
    EXPECT_EQ(entry_->pRegTable->GetJongMokAutoUpdateCodeInfo("SHFE", "cu00"), nullptr);
  }
}

TEST_F(RtFrameTest, PacketsOfFifteenStopAtTheFirstFailedSend) {
  RecordingReceiver rcv;
  Registration reg;
  for (int i = 1; i <= 20; ++i) {
    char code[16];
    std::snprintf(code, sizeof code, "al27%02d", i);
    reg.Add(code, "SHFE", AUTOUPDATE_BIT_TICK);
  }
  ASSERT_EQ(Register(rcv, reg), 1);
  ASSERT_EQ(thread_->packets.size(), 2u);
  EXPECT_EQ(thread_->packets[0].codes.size(), 15u);
  EXPECT_EQ(thread_->packets[1].codes.size(), 5u);
  EXPECT_EQ(thread_->packets[1].codes.back(), "al2720");

  thread_->packets.clear();
  thread_->nSendResult = 0;
  EXPECT_EQ(Register(rcv, reg, 0), 0);
  EXPECT_EQ(thread_->packets.size(), 1u);
}

TEST_F(RtFrameTest, RefusalsSnapshotLastQuoteAndTheStopOrder) {
  RecordingReceiver rcv;
  Registration none;
  EXPECT_EQ(Register(rcv, none), 0);  // no entries
  Registration reg;
  reg.Add("cu2701", "SHFE", AUTOUPDATE_BIT_TICK).Add("au2702", "SHFE", kBoth);
  ASSERT_EQ(Register(rcv, reg), 1);
  // Registering the same again changes no subscription.
  thread_->packets.clear();
  EXPECT_EQ(Register(rcv, reg), 1);
  EXPECT_TRUE(thread_->packets.empty());

  int count = -1;
  auto* snap = reinterpret_cast<AUTOUPDATE_SETINFO*>(
      ::SendMessage(frame_->GetSafeHwnd(), WM_TIV_GET_REALTIME_SNAPSHOT,
                    reinterpret_cast<WPARAM>(static_cast<CIFAutoCommRcv*>(&rcv)), reinterpret_cast<LPARAM>(&count)));
  ASSERT_NE(snap, nullptr);
  EXPECT_GE(count, 3);  // one entry per registration held
  delete[] snap;
  RecordingReceiver stranger;
  EXPECT_EQ(::SendMessage(frame_->GetSafeHwnd(), WM_TIV_GET_REALTIME_SNAPSHOT,
                          reinterpret_cast<WPARAM>(static_cast<CIFAutoCommRcv*>(&stranger)),
                          reinterpret_cast<LPARAM>(&count)),
            0);
  EXPECT_EQ(count, 0);

  char quote[64];
  std::memset(quote, 0, sizeof quote);
  std::memcpy(quote, "SHFE", 4);
  std::memcpy(quote + 9, "au2702", 6);
  EXPECT_EQ(::SendMessage(frame_->GetSafeHwnd(), WM_TIV_GET_LAST_QUOTE, 0, reinterpret_cast<LPARAM>(quote)), 0);
  Push(Depth("au2702", "SHFE", "10:00:00", 412.34, 3));
  EXPECT_EQ(::SendMessage(frame_->GetSafeHwnd(), WM_TIV_GET_LAST_QUOTE, 0, reinterpret_cast<LPARAM>(quote)), 1);
  EXPECT_STREQ(quote + 40, "412.34");

  // The receiver's stop order (lParam null) takes it out of every table.
  thread_->packets.clear();
  rcv.got.clear();
  EXPECT_EQ(::SendMessage(frame_->GetSafeHwnd(), WM_TIV_REGISTER_REALTIME,
                          reinterpret_cast<WPARAM>(static_cast<CIFAutoCommRcv*>(&rcv)), 0),
            1);
  ASSERT_EQ(thread_->packets.size(), 1u);
  EXPECT_EQ(thread_->packets[0].nMode, 0);
  Push(Depth("au2702", "SHFE", "10:00:01", 413, 4));
  EXPECT_TRUE(rcv.got.empty());

  // Without the exchange-API connection's thread nothing is recorded.
  entry_->pThread = nullptr;
  EXPECT_EQ(Register(rcv, reg), 0);
  entry_->pThread = thread_;
}

TEST_F(RtFrameTest, FirstTickDelayHoldsATickStampedToThePeriodStart) {
  frame_->m_SetupInfo.FirstTickDelay = 1;
  RecordingReceiver rcv;
  Registration reg;
  reg.Add("cu2701", "SHFE", AUTOUPDATE_BIT_TICK);
  ASSERT_EQ(Register(rcv, reg), 1);
  Push(Depth("cu2701", "SHFE", "08:58:00", 100, 1));
  ASSERT_EQ(rcv.Kinds(), std::vector<int>{TIV_PUSH_FIRST_TICK});
  // A trade before the morning start is held back ...
  Push(Depth("cu2701", "SHFE", "08:59:00", 101, 2));
  EXPECT_EQ(rcv.got.size(), 1u);
  // ... and handed out before the next one.
  Push(Depth("cu2701", "SHFE", "09:00:01", 102, 3));
  ASSERT_EQ(rcv.Kinds(), (std::vector<int>{TIV_PUSH_FIRST_TICK, TIV_PUSH_TICK, TIV_PUSH_TICK}));
  EXPECT_EQ(Text(rcv.got[1].As<RT_TICK>().szTime, 10), "0900000000");
  EXPECT_EQ(Trim(rcv.got[1].As<RT_TICK>().szPrice, 16), "101");
  EXPECT_EQ(Trim(rcv.got[2].As<RT_TICK>().szPrice, 16), "102");
}

}  // namespace

namespace {

// A receiver that leaves (its stop order) while it is being served.
class LeavingReceiver : public RecordingReceiver {
 public:
  HWND hFrame = nullptr;
  size_t nLeaveAt = 0;
  CIFAutoCommRcv* pWho = this;  // the receiver that leaves
  int RcvAutoUpdateData(LONG nLen, BYTE* pData) override {
    RecordingReceiver::RcvAutoUpdateData(nLen, pData);
    if (got.size() == nLeaveAt)
      ::SendMessage(hFrame, WM_TIV_REGISTER_REALTIME, reinterpret_cast<WPARAM>(pWho), 0);
    return 1;
  }
};

TEST_F(RtFrameTest, AReceiverLeavingWhileServedGetsNothingMore) {
  LeavingReceiver leaving;
  leaving.hFrame = frame_->GetSafeHwnd();
  leaving.nLeaveAt = 2;  // on the tick of the second update, before its book
  RecordingReceiver staying;
  Registration reg;
  reg.Add("cu2701", "SHFE", kBoth);
  ASSERT_EQ(Register(leaving, reg), 1);
  ASSERT_EQ(Register(staying, reg), 1);
  Push(Depth("cu2701", "SHFE", "10:00:00", 101, 1));
  CThostFtdcDepthMarketDataField q = Depth("cu2701", "SHFE", "10:00:01", 102, 2);
  q.BidPrice1 = 101;
  q.BidVolume1 = 1;
  Push(q);
  EXPECT_EQ(leaving.Kinds(), (std::vector<int>{TIV_PUSH_FIRST_TICK, TIV_PUSH_TICK}));
  EXPECT_EQ(staying.Kinds(), (std::vector<int>{TIV_PUSH_FIRST_TICK, TIV_PUSH_TICK, TIV_PUSH_HOKA}));
  Push(Depth("cu2701", "SHFE", "10:00:02", 103, 3));
  EXPECT_EQ(leaving.got.size(), 2u);
  EXPECT_EQ(staying.got.size(), 5u);

  // One that takes out a receiver served after it: that one is not called any more.
  LeavingReceiver first;
  RecordingReceiver second;
  first.hFrame = frame_->GetSafeHwnd();
  first.nLeaveAt = 1;
  first.pWho = &second;
  Registration au;
  au.Add("au2702", "SHFE", AUTOUPDATE_BIT_TICK);
  ASSERT_EQ(Register(first, au), 1);
  ASSERT_EQ(Register(second, au), 1);
  Push(Depth("au2702", "SHFE", "10:00:00", 400, 1));
  EXPECT_EQ(first.got.size(), 1u);
  EXPECT_TRUE(second.got.empty());
}

}  // namespace
