// The account interfaces of the main frame's trade manager against the simulated exchange
// in process: demo01's positions and unfilled orders reach the local ledger through a
// screen's queries, the formula language's interface (3552) and the automation engine's
// answer from them, and the exchange's real-time prices move the ledger's prices and the
// valuation of the positions.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "ThostFtdcUserApiStruct.h"
#include "autoengine/wrapspotcore.h"
#include "codetables.h"
#include "core/connection/poll_routing.h"
#include "ctpexchange.h"
#include "cx_accounts.h"
#include "gateway/commdef.h"
#include "gateway/orderrecords.h"
#include "instruments.h"
#include "platform/afxsock.h"
#include "support/relogin_fixture.h"
#include "support/standins.h"
#include "symboltable/symboltable.h"
#include "tradewatch/ledger.h"
#include "trade.h"

namespace {

// A screen that asks for demo01's books and keeps the answers it gets.
class CBooksScreen : public CWnd {
 public:
  CBooksScreen() { CreateEx(0, AfxRegisterWndClass(0), "books", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr); }
  ~CBooksScreen() override {
    if (::IsWindow(m_hWnd)) DestroyWindow();
  }
  int answers[2] = {0, 0};  // 52001, 52002 answers with result 0

 protected:
  LRESULT WindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam) override {
    if (nMsg == WM_TIV_NOTIFY_TRADE) {
      const auto* h = reinterpret_cast<const TRADE_NOTIFY_HEADER*>(wParam);
      if (h->nResult == 0 && h->nNoticeKind == orders::kTrQueryPositions) ++answers[0];
      if (h->nResult == 0 && h->nNoticeKind == orders::kTrQueryOrders) ++answers[1];
      return 1;
    }
    return CWnd::WindowProc(nMsg, wParam, lParam);
  }
};

class AccountFrame : public termtest::ReloginFrame {
 public:
  BOOL Build(CONNECTION_ENTRY* pEntry) { return BuildCtpThread(pEntry); }
  BOOL Start(CONNECTION_ENTRY* pEntry) { return StartConnection(pEntry, 60000); }
  CTradeManger* Manager() { return GetTradeManager(); }
};

class AccountInfoExchangeTest : public termtest::MainFrameTest {
 protected:
  void SetUp() override {
    MainFrameTest::SetUp();
    static const BOOL s_bSockets = AfxSocketInit();
    ASSERT_TRUE(s_bSockets);
    ctpsim::ExchangeOptions o = termtest::DemoExchangeOptions();
    o.accountsText = "[broker 9999]\nname=Demo broker\n[user 9999 demo01]\nname=Demo one\npassword=" +
                     ctpsim::HashSecret("pw-demo01") +
                     "\nbalance=1000000\nposition=cu2701:long:2:77900\nposition=SR703:short:5:5600\n";
    ASSERT_TRUE(exchange_.Start(o)) << exchange_.error();
    const instruments::InstrumentSet set = instruments::LoadInstrumentSet(instruments::DefaultDataDir());
    for (const instruments::Instrument& in : set.instruments)
      if (in.code == "cu2701") upperLimit_ = in.upperLimit;
    ASSERT_GT(upperLimit_, 0);
    instruments::WriteCodeTables(set, folder_->Path());
    ASSERT_EQ(CCodeTableMan::SetCodeTableOnMemory(), 1);
    termtest::WriteDemoBrokers(*folder_, exchange_);
    frame_ = new AccountFrame;
    Load(frame_);
    AfxGetApp()->m_pMainWnd = frame_;
    frame_->m_SetupInfo.UseReLogin = 0;
    frame_->m_SetupInfo.UseNetErrorSnd = 0;
    ASSERT_TRUE(termtest::SetDemoAccount(frame_));
    frame_->m_LoginInfo.cQuoteOnly = 'N';
    api_ = new CONNECTION_ENTRY;
    api_->nKind = CONN_KIND_CTPAPI;
    api_->nDeviceNo = 1;
    api_->nTimerID = 12346;
    frame_->m_ConnList.Add(api_);
    auto* own = new CONNECTION_ENTRY;
    own->bEnabled = 0;
    frame_->m_ConnList.Add(own);
    frame_->StartPollTimer();
    ASSERT_TRUE(frame_->Build(api_));
    ASSERT_TRUE(frame_->Start(api_));
    ASSERT_TRUE(PumpUntil([&] { return api_->nState == CONN_CONNECTED; })) << "state " << api_->nState;
    ASSERT_EQ(exchange_.Command("tick").rfind("OK", 0), 0u);
    PumpUntil([] { return false; }, 300);
  }
  void TearDown() override {
    if (frame_ != nullptr && ::IsWindow(frameWnd_)) frame_->CloseAllConnections();
    exchange_.Stop();
    CCodeTableMan::ResetCodeTableOnMemory();
    MainFrameTest::TearDown();
  }
  bool PumpUntil(const std::function<bool()>& done, int nLimitMs = 20000) {
    return termtest::PumpFrameUntil(frameWnd_, done, nLimitMs);
  }
  // A resting sell of 1 cu2701 at the day's upper limit.
  int SellAtTheLimit() {
    CODE_TABLE* code = CCodeTableMan::GetCodeRecord("cu2701");
    if (code == nullptr) return -1;
    ORDER_COMMONFRAME f;
    f.Init();
    f.nOrderKind = ORDERKIND_SELL_OPEN;
    f.nScreenTrNo = 6001;
    f.nScreenNo = 7;
    std::memcpy(f.szAccountNo, "demo01", 6);
    f.nQty = 1;
    f.nPrice = static_cast<int>(upperLimit_);  // no decimals; above the walk of a few ticks
    f.pCodeTable = code;
    f.nReqWnd = gateway::HandleToInt(screen_.GetSafeHwnd());
    return static_cast<int>(::SendMessage(frameWnd_, WM_TIV_SEND_INTEGRATION_ORDER, 0, reinterpret_cast<LPARAM>(&f)));
  }
  // The screen's query of demo01's book of the TR, as 2032 carries it.
  void Ask(int nTrCode) {
    CThostFtdcQryInvestorPositionField q{};
    std::strcpy(q.BrokerID, "9999");
    std::strcpy(q.InvestorID, "demo01");
    REQ_TRADE r;
    InitTradeRequest(r);
    std::memcpy(r.szReqTag, "BOOKS", 5);
    r.nReqWnd = gateway::HandleToInt(screen_.GetSafeHwnd());
    r.nTrCode = nTrCode;
    r.nBodyLen = sizeof q;
    r.pBody = reinterpret_cast<BYTE*>(&q);
    ASSERT_EQ(::SendMessage(frameWnd_, WM_TIV_SEND_ORDER, 0, reinterpret_cast<LPARAM>(&r)), 3);
  }
  CGawonManager& Ledger() {
    return dynamic_cast<CGawonLedgerLink&>(*frame_->Manager()->GetGWManager()).Ledger();
  }
  // The last price the main frame holds for the symbol; NAN without one.
  double LastQuote(const char* exchange, const char* code) {
    char q[80] = {};
    std::memcpy(q, exchange, std::strlen(exchange));
    std::memcpy(q + 9, code, std::strlen(code));
    if (::SendMessage(frameWnd_, WM_TIV_GET_LAST_QUOTE, 0, reinterpret_cast<LPARAM>(q)) == 0) return NAN;
    return std::atof(q + 40);
  }

  ctpsim::Exchange exchange_;
  AccountFrame* frame_ = nullptr;
  CONNECTION_ENTRY* api_ = nullptr;
  CBooksScreen screen_;
  double upperLimit_ = 0;
};

TEST_F(AccountInfoExchangeTest, TheInterfacesAnswerDemo01sBooksAndFollowTheMarket) {
  ASSERT_EQ(SellAtTheLimit(), 3);
  PumpUntil([] { return false; }, 500);
  Ask(orders::kTrQueryPositions);
  Ask(orders::kTrQueryOrders);
  ASSERT_TRUE(PumpUntil([&] { return screen_.answers[0] > 0 && screen_.answers[1] > 0; }))
      << screen_.answers[0] << "/" << screen_.answers[1];

  auto* sys = reinterpret_cast<CIFSystemAccountInfo*>(::SendMessage(frameWnd_, WM_TIV_GET_SYSTEM_ACCOUNT_INFO, 0, 0));
  ASSERT_NE(sys, nullptr);
  ISpotAccountInfo* spot = CWrapSpotCore::GetIAccountInfo();
  ASSERT_NE(spot, nullptr) << "the trade manager gave the engine its interface";
  EXPECT_EQ(dynamic_cast<CTradeAccountInfo*>(sys), dynamic_cast<CTradeAccountInfo*>(spot));

  const char* a = "demo01";
  const int nPositions = spot->OnGetTheNumberOfBalances(a);
  ASSERT_EQ(nPositions, 2);
  int cu = spot->OnGetBalanceItemCode(a, 0).Find("cu2701") >= 0 ? 0 : 1;
  const int sr = 1 - cu;
  const CString cuCode = spot->OnGetBalanceItemCode(a, cu);
  const double settle = spot->OnGetBalanceCurrent(a, cu);
  const double avgCu = spot->OnGetBalanceAvgUnitCost(a, cu);
  ASSERT_GT(settle, 0);
  ASSERT_GT(avgCu, 0);
  CODE_TABLE* cuRecord = CCodeTableMan::GetCodeRecord("cu2701");
  ASSERT_NE(cuRecord, nullptr);
  const int mult = cuRecord->nMultiplier;

  // The 49 operations for one account.
  struct Case {
    const char* name;
    double got, want;
  } spotCases[] = {
      {"AssessedAmount", spot->OnGetBalanceAssessedAmount(a, cu), settle * 2 * mult},
      {"AssessedAmountOfItem", spot->OnGetBalanceAssessedAmountOfItem(a, "cu2701", 2, 0), settle * 2 * mult},
      {"AvgUnitCostOfItem", spot->OnGetBalanceAvgUnitCostOfItem(a, "cu2701", 0, 0), avgCu},
      {"Count", double(spot->OnGetBalanceCount(a, cu)), 2},
      {"CountOfItem", double(spot->OnGetBalanceCountOfItem(a, "SR703", 1, 0)), 5},
      {"CountOfItem wrong side", double(spot->OnGetBalanceCountOfItem(a, "SR703", 2, 0)), 0},
      {"CurrentOfItem", spot->OnGetBalanceCurrentOfItem(a, "cu2701", 0, 0), settle},
      {"CountToday", double(spot->OnGetBalanceCountToday(a, cu)), 0},
      {"CountOfItemToday", double(spot->OnGetBalanceCountOfItemToday(a, "cu2701", 0, 0)), 0},  // all from yesterday
      {"Profit item", spot->OnGetBalanceProfit(a, "cu2701", 0, 0), 0},
      {"Profit", spot->OnGetBalanceProfit(a, cu), 0},
      {"Day", double(spot->OnGetBalanceDay(a, cu)), 0},
      {"OrderKind long", double(spot->OnGetBalanceOrderKind(a, cu)), 2},
      {"OrderKind short", double(spot->OnGetBalanceOrderKind(a, sr)), 1},
      {"OrderKindOfItem", double(spot->OnGetBalanceOrderKindOfItem(a, "SR703", 1, 0)), 1},
      {"Uncontracts", double(spot->OnGetTheNumberOfUncontracts(a)), 1},
      {"UncontractCount", double(spot->OnGetUncontractCount(a, 0)), 1},
      {"UncontractOrderCondition", double(spot->OnGetUncontractOrderCondition(a, 0)), 0},
      {"UncontractOrderKind", double(spot->OnGetUncontractOrderKind(a, 0)), 1},
      {"UncontractPrice", spot->OnGetUncontractPrice(a, 0), upperLimit_},
      {"UncontractTradeKind", double(spot->OnGetUncontractTradeKind(a, 0)), 0},
      {"UncontractStopPrice", spot->OnGetUncontractStopPrice(a, 0), 0},
      {"LoadKind", double(spot->OnGetBalanceLoadKind(a, 0)), 0},
      {"LoadDate", double(spot->OnGetBalanceLoadDate(a, 0)), 0},
      {"LoanAmount", spot->OnGetLoanBalanceAmount(a, "cu2701", 0, 0), 0},
      {"LoanAvgCost", spot->OnGetLoanBalanceAvgCost(a, "cu2701", 0, 0), 0},
      {"LoanCount", double(spot->OnGetLoanBalanceCount(a, "cu2701", 0, 0)), 0},
      {"LoanCurrent", spot->OnGetLoanBalanceCurrent(a, "cu2701", 0, 0), 0},
      {"LoanProfit", spot->OnGetLoanBalanceProfit(a, "cu2701", 0, 0), 0},
      {"LoanTradeKind", double(spot->OnGetLoanBalanceTradeKind(a, "cu2701", 0, 0)), 0},
      {"Total count", spot->OnGetTotalBalanceData(a, 1, 0, 2), 7},
      {"Total count short", spot->OnGetTotalBalanceData(a, 1, 1, 2), 5},
      {"unmanaged Count", double(spot->OnGetBalanceCount("nobody", 0)), -1},
      {"unmanaged Deposit", spot->OnGetDeposit("nobody", 3), -1},
  };
  for (const Case& c : spotCases) EXPECT_DOUBLE_EQ(c.got, c.want) << c.name;
  const CString orderNo = spot->OnGetUncontractOrderNumber(a, 0);
  ASSERT_FALSE(orderNo.IsEmpty());
  EXPECT_EQ(spot->OnGetUncontractCountOfOrderNumber(a, orderNo), 1);
  EXPECT_EQ(spot->OnGetUncontractItemCode(a, 0), cuCode);
  EXPECT_EQ(spot->OnGetUncontractItemCodeOfOrderNumber(a, orderNo), cuCode);
  EXPECT_EQ(spot->OnGetUncontractOrderConditionOfOrderNumber(a, orderNo), 0);
  EXPECT_EQ(spot->OnGetUncontractOrderKindOfOrderNumber(a, orderNo), 1);
  EXPECT_FALSE(spot->OnGetUncontractOriginalOrderNumber(a, 0).IsEmpty());
  EXPECT_EQ(spot->OnGetUncontractOriginalOrderNumberOfOrderNumber(a, orderNo),
            spot->OnGetUncontractOriginalOrderNumber(a, 0));
  EXPECT_DOUBLE_EQ(spot->OnGetUncontractPriceOfOrderNumber(a, orderNo), upperLimit_);
  EXPECT_EQ(spot->OnGetUncontractTradeKindOfOrderNumber(a, orderNo), 0);
  EXPECT_DOUBLE_EQ(spot->OnGetUncontractStopPriceOfOrderNumber(a, orderNo), 0);
  EXPECT_EQ(spot->OnGetBalanceUnderlying(a, 0), "");
  EXPECT_EQ(spot->OnGetBalanceUnderlyingOfItem(a, "cu2701", 0, 0), "");
  EXPECT_EQ(spot->OnGetBalancePositionNum(a, 0), "");
  EXPECT_EQ(spot->OnGetBalancePositionOfItem(a, "cu2701", 0, 0), "");
  // Funds: the funds query that followed the positions answer.
  ASSERT_TRUE(PumpUntil([&] { return spot->OnGetDeposit(a, 3) > 0; })) << "no funds record";
  EXPECT_DOUBLE_EQ(spot->OnGetDeposit(a, 3), 1000000) << "PreBalance";

  // The 12 operations of the formula language.
  EXPECT_EQ(sys->GetNumAccounts(), 1);
  EXPECT_EQ(sys->GetAccount(0), "demo01");
  EXPECT_EQ(sys->GetAccount(1), "");
  EXPECT_EQ(sys->GetAccountStatus(a), 1);
  EXPECT_EQ(sys->GetAccountType(a), 3) << "the terminal keeps its accounts as kind '3'";
  EXPECT_EQ(sys->GetNumPositions(a), 2);
  EXPECT_DOUBLE_EQ(sys->GetOpenOrderInitialMargin(a), spot->OnGetDeposit(a, 9)) << "the frozen margin";
  EXPECT_GT(sys->GetOpenOrderInitialMargin(a), 0) << "the resting sell holds margin";
  EXPECT_DOUBLE_EQ(sys->GetPositionAveragePrice(a, "cu2701", 0), avgCu);
  EXPECT_DOUBLE_EQ(sys->GetPositionMarketValue(a, "cu2701"), settle);
  EXPECT_DOUBLE_EQ(sys->GetPositionOpenPL(a, "cu2701", 0), (settle - avgCu) * 2 * mult);
  EXPECT_EQ(sys->GetPositionQuantity(a, "SR703", 0), 5);
  EXPECT_EQ(sys->GetPositionSymbol(cu, a), cuCode);
  EXPECT_DOUBLE_EQ(sys->GetUnclearedDeposits(a), spot->OnGetDeposit(a, 12));

  // The market moves: the ledger's prices follow the exchange's quotes of its symbols.
  for (int round = 0; round < 5 && Ledger().GetCurrentPriceByFullCode("cu2701") == settle; ++round) {
    ASSERT_EQ(exchange_.Command("tick 3").rfind("OK", 0), 0u);
    PumpUntil([&] { return Ledger().GetCurrentPriceByFullCode("cu2701") != settle; }, 2000);
  }
  ASSERT_TRUE(PumpUntil([&] { return Ledger().GetCurrentPriceByFullCode("cu2701") == LastQuote("SHFE", "cu2701"); }))
      << Ledger().GetCurrentPriceByFullCode("cu2701") << " vs " << LastQuote("SHFE", "cu2701");
  const double cur = Ledger().GetCurrentPriceByFullCode("cu2701");
  EXPECT_NE(cur, settle);
  EXPECT_DOUBLE_EQ(spot->OnGetBalanceCurrent(a, cu), cur);
  // The valuation of demo01's positions at the moved prices.
  double want = 0;
  for (int i = 0; i < nPositions; ++i) {
    const double pl = (spot->OnGetBalanceCurrent(a, i) - spot->OnGetBalanceAvgUnitCost(a, i)) *
                      spot->OnGetBalanceCount(a, i) *
                      CCodeTableMan::GetCodeRecord(i == cu ? "cu2701" : "SR703")->nMultiplier;
    want += spot->OnGetBalanceOrderKind(a, i) == 1 ? -pl : pl;
  }
  EXPECT_NEAR(Ledger().LibCalcValuation(a), want, 0.01);
}

// The account lists of the trade library ask through the trade manager and its ledger and
// show demo01's positions, orders and fills; an order's fill makes them ask again.
TEST_F(AccountInfoExchangeTest, TheAccountListsShowTheLedgersAnswersAndFollowAFill) {
  CWnd host;
  ASSERT_TRUE(host.CreateEx(0, AfxRegisterWndClass(0), "lists", WS_POPUP, 0, 0, 600, 400, nullptr, nullptr));
  CKejaInfoSubJangoWnd positions;
  CKejaInfoSubOrderWnd orders;
  CKejaInfoSubChegWnd fills;
  CKejaInfoBaseWnd* lists[] = {&positions, &orders, &fills};
  for (UINT i = 0; i < 3; ++i)
    ASSERT_TRUE(lists[i]->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 600, 400), &host, 100 + i));
  auto answered = [&] {
    for (CKejaInfoBaseWnd* w : lists)
      if (w->GetStatusText() == "正在查询..." || w->GetStatusText() == "查询中...") return false;
    return true;
  };
  ASSERT_TRUE(PumpUntil(answered)) << positions.GetStatusText() << " / " << orders.GetStatusText() << " / "
                                   << fills.GetStatusText();
  EXPECT_EQ(positions.GetRowCount(), 2) << positions.GetStatusText();
  EXPECT_EQ(orders.GetRowCount(), 0) << orders.GetStatusText();
  EXPECT_EQ(orders.GetStatusText(), "0 笔报单") << "nothing found is an empty list";
  EXPECT_EQ(fills.GetRowCount(), 0) << fills.GetStatusText();

  // A buy of one cu2701 at the day's upper limit trades at once.
  CODE_TABLE* code = CCodeTableMan::GetCodeRecord("cu2701");
  ASSERT_NE(code, nullptr);
  ORDER_COMMONFRAME f;
  f.Init();
  f.nOrderKind = ORDERKIND_BUY_OPEN;
  f.nScreenTrNo = 6001;
  f.nScreenNo = 7;
  std::memcpy(f.szAccountNo, "demo01", 6);
  f.nQty = 1;
  f.nPrice = static_cast<int>(upperLimit_);
  f.pCodeTable = code;
  f.nReqWnd = gateway::HandleToInt(screen_.GetSafeHwnd());
  ASSERT_EQ(::SendMessage(frameWnd_, WM_TIV_SEND_INTEGRATION_ORDER, 0, reinterpret_cast<LPARAM>(&f)), 3);
  ASSERT_TRUE(PumpUntil([&] { return fills.GetRowCount() == 1 && orders.GetRowCount() == 1; }))
      << orders.GetStatusText() << " / " << fills.GetStatusText();
  EXPECT_EQ(fills.GetCell(0, 1), "cu2701");
  EXPECT_EQ(fills.GetCell(0, 5), "1");
  auto copperLots = [&] {
    int lots = 0;
    for (int i = 0; i < positions.GetRowCount(); ++i)
      if (positions.GetCell(i, 0) == "cu2701") lots += std::atoi(positions.GetCell(i, 2));
    return lots;
  };
  EXPECT_TRUE(PumpUntil([&] { return copperLots() == 3; })) << copperLots() << " lots, " << positions.GetStatusText();
  host.DestroyWindow();
}

}  // namespace
