// The strategy order manager in the connected terminal: the real main frame with its trade
// manager and ledger, the exchange connection to the simulated exchange in process. Signals
// built as the engine builds them go to AddRiseSignalInfo; their frames reach the exchange and
// the trade manager's notices come back as answers and fills of the signal.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <utility>
#include <string>
#include <vector>

// The engine's records first: the socket layer names a macro after one of their members.
#include "charthost.h"  // stratengine's test host and code records of the demo instruments
#include "stratengine/settings.h"
#include "stratengine/signals.h"

#include "basekit/exchcode.h"
#include "basekit/window_messages.h"
#include "core/mainframe/registered_windows.h"
#include "cx_engine.h"
#include "gateway/orderrecords.h"
#include "plotwindows/alerts.h"
#include "plotwindows/chartwindow.h"
#include "plotwindows/coderefs.h"
#include "plotwindows/systemorderman.h"
#include "support/connected_frame.h"
#include "symboltable/symboltable.h"

namespace orderframe {

class PricedChart : public charttest::TestChartHost {
 public:
  double current = 0;
  double TivGetPriceFX(int, double* pUpper, double* pLower) override {
    *pUpper = 0;
    *pLower = 0;
    return current;
  }
};

struct Signal {
  EXPORT_SIGNAL_INFO info;
  TIVLOG_INFO log;
  TRADE_EXTEND_INFO block{};
  std::vector<std::unique_ptr<M_ACCOUNT_INFO>> accounts;

  Signal(const char* code, int type, double price, std::vector<std::pair<const char*, const char*>> owners) {
    EXPECT_TRUE(charttest::MakeCodeInfo(code, info.CodeInfo));
    CString c, x;
    SeparateJongExchangeCode(info.CodeInfo.shortCode, c, x, 1);
    info.CodeInfo.codeTableRef = ChartCodeReference(CCodeTableMan::GetCodeRecord(c, x));
    info.Excute = 2;
    info.Type = type;
    info.OrderKind = 2;
    info.Contracts = 1;
    info.Window = reinterpret_cast<HWND>(0x4321);
    info.PriceField1 = price;
    info.StrategyName = "breakout";
    for (auto& [number, password] : owners) {
      auto a = std::make_unique<M_ACCOUNT_INFO>();
      a->Number = number;
      a->Password = password;
      a->Quantity = 2;
      info.Accounts.Add(a.get());
      accounts.push_back(std::move(a));
    }
    info.ExtInfo = &block;
  }
};

// The manager with its book watch in view and its pushes counted.
class WatchingManager : public CSystemOrderManEX {
 public:
  explicit WatchingManager(int nScreenNo) : CSystemOrderManEX(nScreenNo) {}
  int bookPushes = 0;
  int RcvAutoUpdateData(LONG nLen, BYTE* pData) override {
    const int taken = CSystemOrderManEX::RcvAutoUpdateData(nLen, pData);
    bookPushes += taken;
    return taken;
  }
  const HOKA_INFO* Watch() const {
    return m_arrHoka.GetSize() > 0 ? static_cast<const HOKA_INFO*>(m_arrHoka[0]) : nullptr;
  }
};

class OrderManagerFrameTest : public termtest::ConnectedFrameFixture {
 protected:
  bool WithExchange() const override { return true; }
  void SetUp() override {
    ConnectedFrameFixture::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(termtest::SetDemoAccount(frame_));
    ASSERT_EQ(exchange_.Command("tick").rfind("OK", 0), 0u);  // a book to trade against
    man_ = new WatchingManager(kScreenNo);
    ASSERT_TRUE(man_->CreateManager(frame_));
    ASSERT_EQ(CTivChartWindow::GetSystemOrderMan(), man_);
    copper_ = CCodeTableMan::GetCodeRecord("cu2701", 1);
    ASSERT_NE(copper_, nullptr);
  }
  void DestroyScreen() override {
    if (man_ && ::IsWindow(man_->GetSafeHwnd())) man_->DestroyWindow();
    man_ = nullptr;
  }
  double Last(const char* code) {
    double last = 0;
    exchange_.WithEngine([&](ctpsim::Engine& e) {
      if (const ctpsim::InstrumentState* s = e.market().Find(code)) last = s->last;
    });
    return last;
  }
  // The record of the signal the manager took last.
  RISE_SIGNAL_INFO* Take(Signal& s) {
    const INT_PTR before = man_->GetSignalArray()->GetSize();
    man_->AddRiseSignalInfo(&chart_, &s.info, &s.log);
    if (man_->GetSignalArray()->GetSize() == before) return nullptr;
    return static_cast<RISE_SIGNAL_INFO*>(man_->GetSignalArray()->GetAt(before));
  }

  static constexpr int kScreenNo = 7021;
  WatchingManager* man_ = nullptr;
  CODE_TABLE* copper_ = nullptr;
  PricedChart chart_;
};

TEST_F(OrderManagerFrameTest, AnAutomaticEntryIsFilledAtTheExchange) {
  Signal s("cu2701", 1, 83390, {{"demo01", "pw-demo01"}});  // the day's upper limit takes the asks
  RISE_SIGNAL_INFO* r = Take(s);
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->Detail.SignalSeq, 10001);
  ASSERT_TRUE(termtest::PumpUntil([&] { return r->Detail.Status == kSignalFilled; })) << "status " << r->Detail.Status;
  EXPECT_EQ(r->FilledQuantity, 1);
  EXPECT_GT(std::atoi(std::string(r->Detail.OrderNumber, 13).c_str()), 0);
}

// Alert mode: the signal waits in the alert window, registered with the main frame, until the
// user sends it; the window's order is filled like an automatic one.
TEST_F(OrderManagerFrameTest, AnAlertSignalSentFromTheAlertWindowIsFilled) {
  Signal s("cu2701", 1, 83390, {{"demo01", "pw-demo01"}});
  s.info.Excute = 1;
  RISE_SIGNAL_INFO* r = Take(s);
  ASSERT_NE(r, nullptr);
  auto* w = dynamic_cast<CSysAlertDlg*>(CTivChartWindow::CreateSysAlertWnd());
  ASSERT_NE(w, nullptr);
  ASSERT_EQ(w->GetRowCount(), 1);
  const HWND hAlert = w->GetSafeHwnd();
  bool registered = false;
  for (int i = 0; i < RegisteredWindowList::GetCount(); ++i) registered |= RegisteredWindowList::GetAt(i) == hAlert;
  EXPECT_TRUE(registered) << "the window follows the main frame's broadcasts";
  EXPECT_EQ(std::atoi(std::string(r->Detail.OrderNumber, 13).c_str()), 0) << "nothing is sent before the user says so";

  w->SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(w->GetDlgItem(IDOK)->m_hWnd));
  EXPECT_FALSE(::IsWindow(hAlert)) << "its only signal was sent";
  for (int i = 0; i < RegisteredWindowList::GetCount(); ++i) EXPECT_NE(RegisteredWindowList::GetAt(i), hAlert);
  ASSERT_TRUE(termtest::PumpUntil([&] { return r->Detail.Status == kSignalFilled; })) << "status " << r->Detail.Status;
  EXPECT_EQ(r->FilledQuantity, 1);
}

TEST_F(OrderManagerFrameTest, AnotherScreensCancelEndsTheSignal) {
  const double last = Last("cu2701");
  ASSERT_GT(last, 0);
  Signal s("cu2701", 1, last - 500, {{"demo01", "pw-demo01"}});  // rests below the market
  RISE_SIGNAL_INFO* r = Take(s);
  ASSERT_NE(r, nullptr);
  ASSERT_TRUE(termtest::PumpUntil([&] { return r->Detail.Status == kSignalAccepted; })) << "status " << r->Detail.Status;

  // The order window of another screen cancels it through the main frame.
  ORDER_COMMONFRAME f;
  f.Init();
  f.nOrderKind = ORDERKIND_CANCEL;
  f.nScreenNo = 3001;
  f.nScreenTrNo = 6001;
  std::memcpy(f.szAccountNo, "demo01", 6);
  f.nQty = 1;
  f.pCodeTable = copper_;
  std::memcpy(f.szTargetOrderRef, r->Detail.OrderNumber, sizeof f.szTargetOrderRef);
  f.nTargetFrontNo = r->Detail.Answer1;
  f.nTargetSessionNo = r->Detail.Answer2;
  ASSERT_EQ(frame_->SendMessage(WM_TIV_SEND_INTEGRATION_ORDER, 0, reinterpret_cast<LPARAM>(&f)), 3);
  EXPECT_EQ(f.nOrderSeqNo, 10001) << "marked with the signal number";
  EXPECT_EQ(r->Detail.Status, kSignalCancelled);
  termtest::PumpUntil([] { return false; }, 500);
  EXPECT_EQ(r->Detail.Status, kSignalCancelled) << "its answers find no signal";
}

TEST_F(OrderManagerFrameTest, TheFirstAskComesFromTheBookAnswerAndItsPushes) {
  SYSTEM_MONITOR_INFO strategy;
  strategy.Excute = 2;
  strategy.EnterPrice = 17;
  strategy.Window = reinterpret_cast<HWND>(0x4321);
  const CString key = MergeJongExchangeCode("cu2701", "SHFE", 1);
  std::memcpy(strategy.Code, key.GetString(), 40);
  man_->SetSystemApplyInfo(&strategy);
  ASSERT_NE(man_->Watch(), nullptr);
  ASSERT_TRUE(termtest::PumpUntil([&] { return man_->Watch()->Level[0][1] > 0; })) << "no book answer";
  const double firstAsk = man_->Watch()->Level[0][1];  // copper has no decimals
  EXPECT_GT(firstAsk, man_->Watch()->Level[0][0]) << "the ask above the bid";
  EXPECT_DOUBLE_EQ(man_->OnGetHokaPrice(key, 0, 1, 17, copper_), firstAsk);

  // The exchange's first record of the new subscription is in (it is no book push): the
  // record of the ticks is the next one, and pushes the book.
  char quote[64] = {};
  std::memcpy(quote, "SHFE", 4);
  std::memcpy(quote + 9, "cu2701", 6);
  ASSERT_TRUE(termtest::PumpUntil(
      [&] { return frame_->SendMessage(WM_TIV_GET_LAST_QUOTE, 0, reinterpret_cast<LPARAM>(quote)) == 1; }));
  ASSERT_EQ(exchange_.Command("tick 3").rfind("OK", 0), 0u);
  ASSERT_TRUE(termtest::PumpUntil([&] { return man_->bookPushes > 0; })) << "no book push";

  // A buy entry at the first ask takes it.
  Signal s("cu2701", 1, 1, {{"demo01", "pw-demo01"}});
  s.info.EnterPrice = 17;
  const double askAtSignal = man_->Watch()->Level[0][1];
  RISE_SIGNAL_INFO* r = Take(s);
  ASSERT_NE(r, nullptr);
  ASSERT_TRUE(termtest::PumpUntil([&] { return r->Detail.Status == kSignalFilled; })) << "status " << r->Detail.Status;
  EXPECT_DOUBLE_EQ(r->Detail.OrderPrice, askAtSignal) << "the frame's price was the first ask";
}

// An entry resting 10 ticks below the market (the user's price) whose first modification
// after a second prices at the upper limit.
std::unique_ptr<Signal> RestingEntry(double last) {
  auto s = std::make_unique<Signal>("cu2701", 1, last, std::vector<std::pair<const char*, const char*>>{{"demo01", "pw-demo01"}});
  s->info.EnterPrice = 22;
  s->block.Entry.Buy.Setting[0] = {0, 0, -10};
  s->block.Setting.AutoModify = 1;
  s->block.Setting.FirstModify = 1;
  s->block.Setting.FirstSeconds = 1;
  s->block.Setting.FirstPriceKind = 17;
  return s;
}

TEST_F(OrderManagerFrameTest, AModifyWhoseCancelTheExchangeRefusesEndsRefused) {
  const double last = Last("cu2701");
  ASSERT_GT(last, 0);
  ASSERT_EQ(exchange_.Command("reject-cancel 1 26 refused for the test").rfind("OK", 0), 0u);
  auto s = RestingEntry(last);
  chart_.current = 83390;
  RISE_SIGNAL_INFO* r = Take(*s);
  ASSERT_NE(r, nullptr);
  ASSERT_TRUE(termtest::PumpUntil([&] { return r->Detail.Status == kSignalModifyRefused; }, 15000))
      << "status " << r->Detail.Status;
  EXPECT_EQ(r->Detail.ModifyState, 4);
  EXPECT_EQ(r->Detail.AutoModify, 0);
}

TEST_F(OrderManagerFrameTest, AnUnfilledEntryIsModifiedOnceAndFilled) {
  const double last = Last("cu2701");
  ASSERT_GT(last, 0);
  auto s = RestingEntry(last);
  chart_.current = 83390;  // what the modification prices from: the upper limit
  RISE_SIGNAL_INFO* r = Take(*s);
  ASSERT_NE(r, nullptr);
  ASSERT_TRUE(termtest::PumpUntil([&] { return r->Detail.Status == kSignalAccepted; })) << "status " << r->Detail.Status;
  const std::string target(r->Detail.OrderNumber, strnlen(r->Detail.OrderNumber, 13));
  EXPECT_DOUBLE_EQ(r->Detail.OrderPrice, last - 100);
  ASSERT_TRUE(termtest::PumpUntil([&] { return r->Detail.Status == kSignalFilled; }, 15000)) << "status " << r->Detail.Status;
  EXPECT_EQ(r->Detail.ModifyState, 1);
  EXPECT_NE(std::string(r->Detail.OrderNumber, strnlen(r->Detail.OrderNumber, 13)), target) << "the replacement";
  EXPECT_EQ(std::string(r->Detail.ParentOrderNumber, strnlen(r->Detail.ParentOrderNumber, 13)), target);
  EXPECT_EQ(r->FilledQuantity, 1);
  // At the exchange: the target, cancelled, and one replacement.
  termtest::PumpUntil([] { return false; }, 300);
  int orders = 0, cancelled = 0;
  exchange_.WithEngine([&](ctpsim::Engine& e) {
    if (const ctpsim::AccountState* a = e.Account("9999/demo01"))
      for (int i : a->orders) {
        ++orders;
        if (e.order(i).rec.OrderStatus == THOST_FTDC_OST_Canceled) ++cancelled;
      }
  });
  EXPECT_EQ(orders, 2);
  EXPECT_EQ(cancelled, 1);
}

TEST_F(OrderManagerFrameTest, ASellEntryOutsideFuturesIsRefusedByTheTradeManager) {
  Signal s("cu2701", 3, 80000, {{"demo01", "pw-demo01"}});
  s.info.CodeInfo.subCategory = 1;
  RISE_SIGNAL_INFO* r = Take(s);
  ASSERT_NE(r, nullptr);
  termtest::PumpUntil([&] { return r->Detail.Status != 0; }, 1000);
  EXPECT_EQ(std::string(r->Detail.OrderNumber, strnlen(r->Detail.OrderNumber, 13)), "") << "no order reached the exchange";
}


// Two accounts of the exchange, both in the terminal's account list; demo01 holds two lots
// of copper bought the day before.
class TwoAccountFrameTest : public OrderManagerFrameTest {
 protected:
  void ConfigureExchange(ctpsim::ExchangeOptions& x) override {
    x.accountsText = "[broker 9999]\nname=Demo broker\n[user 9999 demo01]\nname=Demo one\npassword=" +
                     ctpsim::HashSecret("pw-demo01") + "\nbalance=10000000\nposition=cu2701:long:2:77900\n" +
                     "[user 9999 demo02]\nname=Demo two\npassword=" + ctpsim::HashSecret("pw-demo02") +
                     "\nbalance=10000000\n";
  }
  void SetUp() override {
    OrderManagerFrameTest::SetUp();
    if (HasFatalFailure()) return;
    ACCOUNT_RECORD recs[2];
    const char* names[] = {"demo01", "demo02"};
    const char* passwords[] = {"pw-demo01", "pw-demo02"};
    for (int i = 0; i < 2; ++i) {
      recs[i].Init();
      recs[i].cKind = '3';
      std::memcpy(recs[i].szAccNo, names[i], 6);
      std::memcpy(recs[i].szBrokerID, "9999", 4);
      std::memcpy(recs[i].szSiteID, "DEMO", 4);
      std::memcpy(recs[i].szPassword, passwords[i], 9);
    }
    ASSERT_EQ(frame_->m_MFData.SetAccountList(recs, 2, 0), 0);
  }
  int Long(const char* account, bool yesterday) {
    int volume = -1;
    exchange_.WithEngine([&](ctpsim::Engine& e) {
      const ctpsim::AccountState* a = e.Account(std::string("9999/") + account);
      if (!a) return;
      volume = 0;
      for (const auto& [key, p] : a->positions)
        if (e.market().states()[size_t(p.inst)].inst->code == "cu2701" && p.direction == '2')
          volume = yesterday ? p.Yd() : p.Today();
    });
    return volume;
  }
};

// The exchange connection trades for its session's account (demo01) only, so the second
// account's frame reaches the trade manager and goes no further.
TEST_F(TwoAccountFrameTest, EachAccountGetsItsFrameAndTheSignalKeepsItsRecord) {
  Signal s("cu2701", 1, 83390, {{"demo01", "pw-demo01"}, {"demo02", "pw-demo02"}});
  s.info.Contracts = 1;  // the first account's; the second keeps its own 2
  RISE_SIGNAL_INFO* r = Take(s);
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->Detail.SignalSeq, -1);
  ASSERT_TRUE(termtest::PumpUntil([&] { return Long("demo01", false) == 1; })) << Long("demo01", false);
  termtest::PumpUntil([] { return false; }, 300);
  EXPECT_EQ(r->Detail.Status, 0) << "a signal of several accounts matches no answer";
  EXPECT_EQ(r->FilledQuantity, 0);
}

TEST_F(TwoAccountFrameTest, AnExitOfYesterdaysLongClosesTheOldPosition) {
  ASSERT_EQ(Long("demo01", true), 2);
  // A screen's query of demo01's positions fills the ledger's books.
  CThostFtdcQryInvestorPositionField q{};
  std::strcpy(q.BrokerID, "9999");
  std::strcpy(q.InvestorID, "demo01");
  REQ_TRADE request;
  InitTradeRequest(request);
  std::memcpy(request.szReqTag, "BOOKS", 5);
  request.nReqWnd = gateway::HandleToInt(host_.GetSafeHwnd());
  request.nTrCode = orders::kTrQueryPositions;
  request.nBodyLen = sizeof q;
  request.pBody = reinterpret_cast<BYTE*>(&q);
  ASSERT_EQ(frame_->SendMessage(WM_TIV_SEND_ORDER, 0, reinterpret_cast<LPARAM>(&request)), 3);
  char question[] = "4|demo01";
  ASSERT_TRUE(termtest::PumpUntil([&] {
    return frame_->SendMessage(WM_TIV_FORWARD_TO_TRADE_MANAGER, reinterpret_cast<WPARAM>(copper_),
                               reinterpret_cast<LPARAM>(question)) == 1;
  })) << "the ledger never held the earlier day's position";

  Signal s("cu2701", 2, 72490, {{"demo01", "pw-demo01"}});  // the lower limit takes the bids
  RISE_SIGNAL_INFO* r = Take(s);
  ASSERT_NE(r, nullptr);
  ASSERT_TRUE(termtest::PumpUntil([&] { return r->Detail.Status == kSignalFilled || r->Detail.Status == kSignalRefused; }))
      << "status " << r->Detail.Status;
  EXPECT_EQ(r->Detail.Status, kSignalFilled) << "a close of today's position would be refused";
  EXPECT_EQ(Long("demo01", true), 1);
}

}  // namespace orderframe
