// The positions lists in the connected terminal: demo01 holds copper from yesterday and a
// short in sugar; the market moves through the simulated exchange and the profit the lists
// of the funds-and-positions screen, the quote screen and the option chain show follows it,
// the funds list's position profit, balance and available funds with it. A bought option's
// paper profit is shown apart and never counted as funds to spend.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "basekit/window_messages.h"
#include "ctp_wire.h"
#include "cx_engine.h"
#include "gateway/orderrecords.h"
#include "platform/testing/capture.h"
#include "support/connected_frame.h"
#include "symboltable/symboltable.h"
#include "trade.h"
#include "tradewatch/trademanager.h"

namespace fs = std::filesystem;

namespace {

using termtest::PumpUntil;

class PositionsFrameTest : public termtest::ConnectedFrameFixture {
 protected:
  static inline std::string s_dist;
  static void SetUpTestSuite() { s_dist = fs::current_path().string(); }
  bool WithExchange() const override { return true; }
  void ConfigureExchange(ctpsim::ExchangeOptions& x) override {
    x.accountsText += "position=cu2701:long:2:77900\nposition=SR703:short:5:5600\n";
  }

  void SetUp() override {
    ConnectedFrameFixture::SetUp();
    if (HasFatalFailure()) return;
    std::error_code ignored;
    fs::create_directories(folder_->File("Table"), ignored);
    for (const char* file : {"Table/menu_china.tbl", "Table/menu.tbl", "SysFiles/Default/ScreenDef.ini"})
      fs::copy_file(s_dist + "/" + file, folder_->File(file), fs::copy_options::overwrite_existing, ignored);
    CMainMenuMan::ResetMainMenuOnMemory();
    CMainMenuMan::ConvUserLevel("S1demo01");
    ASSERT_EQ(CMainMenuMan::SetMainMenuOnMemory(), 1);
    frame_->GetMDIClient()->SetMDIMode(0);
    frame_->SetWindowPos(nullptr, 0, 0, 1280, 800, SWP_NOZORDER | SWP_SHOWWINDOW);
    frame_->RecalcLayout();
    // demo01 is the frame's trading account.
    LOGIN_INFO_BLOCK& l = frame_->m_LoginInfo;
    auto put = [](char* p, size_t n, const char* s) {
      std::memset(p, ' ', n);
      std::memcpy(p, s, std::strlen(s));
    };
    put(l.szBrokerID, sizeof(l.szBrokerID), "9999");
    put(l.szLoginID, sizeof(l.szLoginID), "demo01");
    put(l.szID, sizeof(l.szID), "demo01");
    put(l.szSiteID, sizeof(l.szSiteID), "DEMO");
    std::memcpy(l.szLevel, "UYYN", 4);
    l.cQuoteOnly = 'N';
    ACCOUNT_RECORD rec;
    rec.Init();
    rec.cKind = '3';
    std::memcpy(rec.szAccNo, "demo01", 6);
    std::memcpy(rec.szBrokerID, "9999", 4);
    std::memcpy(rec.szSiteID, "DEMO", 4);
    std::memcpy(rec.szPassword, "pw-demo01", 9);
    ASSERT_EQ(frame_->m_MFData.SetAccountList(&rec, 1, 0), 0);
    // Both symbols trade, so the exchange values them at their last prices.
    ASSERT_EQ(Move("cu2701", 0).rfind("OK", 0), 0u);
    ASSERT_EQ(Move("SR703", 0).rfind("OK", 0), 0u);
  }
  void TearDown() override {
    if (frame_ != nullptr) frame_->GetMDIClient()->TerminateAllScreens();
    PumpUntil([] { return false; }, 20);
    ConnectedFrameFixture::TearDown();
    CMainMenuMan::ResetMainMenuOnMemory();
    CMainMenuMan::ConvUserLevel("");
  }

  CTradeScreenBase* Open(int nNumber) {
    frame_->SendMessage(WM_TIV_OPEN_SCREEN, static_cast<WPARAM>(nNumber), 0);
    CDockStation* station = frame_->GetMDIClient()->GetCurrentStation();
    return station != nullptr ? dynamic_cast<CTradeScreenBase*>(station->GetActiveScreenBase()) : nullptr;
  }
  double Tick(const char* code) {
    double tick = 0;
    exchange_.WithEngine([&](ctpsim::Engine& e) {
      for (const auto& st : e.market().states())
        if (st.inst->code == code) tick = st.tick;
    });
    return tick;
  }
  // Sets the symbol's last price the given number of ticks away from its previous settlement.
  std::string Move(const char* code, int nTicks) {
    double settle = 0;
    exchange_.WithEngine([&](ctpsim::Engine& e) {
      for (const auto& st : e.market().states())
        if (st.inst->code == code) settle = st.preSettle;
    });
    const double tick = Tick(code);
    if (tick <= 0) return "no such symbol";
    char price[40];
    std::snprintf(price, sizeof price, "%.4f", settle + nTicks * tick);
    return exchange_.Command("price " + std::string(code) + " " + price);
  }
  void Shot(const char* name, CWnd* wnd) {
    const char* dir = std::getenv("TRADE_SCREENSHOT_DIR");
    const std::string folder = dir != nullptr && *dir != '\0' ? dir : TRADE_SCREENSHOT_DIR;
    fs::create_directories(folder);
    wnd->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    PumpUntil([] { return false; }, 100);
    CRect rc;
    wnd->GetWindowRect(&rc);
    EXPECT_TRUE(platform::test::CaptureScreenToPng(folder + "/" + name, &rc));
  }
  // Sets the symbol's last price.
  std::string MoveTo(const char* code, double dPrice) {
    char price[40];
    std::snprintf(price, sizeof price, "%.4f", dPrice);
    return exchange_.Command("price " + std::string(code) + " " + price);
  }
  ctpsim::InstrumentState State(const char* code) {
    ctpsim::InstrumentState out;
    exchange_.WithEngine([&](ctpsim::Engine& e) {
      if (const ctpsim::InstrumentState* st = e.market().Find(code)) out = *st;
    });
    return out;
  }
  // A demo01 buy through the trade manager, without its confirmation.
  bool Buy(const char* code, double dPrice, int nQty) {
    fs::create_directories(folder_->File("SysFiles/user"));
    folder_->Write("SysFiles/user/OrderSet.ini", "[Order Info]\nEnterWnd=0\n");
    reinterpret_cast<CTradeManger*>(frame_->SendMessage(WM_TIV_GET_TRADE_MANAGER, 0, 0))->SetOrderSetLoad();
    CODE_TABLE* pCode = CCodeTableMan::GetCodeRecord(code, 1);
    if (pCode == nullptr) return false;
    ORDER_COMMONFRAME f;
    f.Init();
    f.nOrderKind = ORDERKIND_BUY_OPEN;
    f.cConfirmMode = '0';
    std::memcpy(f.szAccountNo, "demo01", 6);
    f.nQty = nQty;
    f.nPrice = static_cast<int>(std::lround(dPrice * std::pow(10.0, pCode->cTickDecimals - '0')));
    f.pCodeTable = pCode;
    return frame_->SendMessage(WM_TIV_SEND_INTEGRATION_ORDER, 0, reinterpret_cast<LPARAM>(&f)) == 3;
  }
  // demo01's orders of a symbol as the exchange holds them.
  std::vector<CThostFtdcOrderField> OrdersOf(const char* code) {
    std::vector<CThostFtdcOrderField> out;
    exchange_.WithEngine([&](ctpsim::Engine& e) {
      if (const ctpsim::AccountState* a = e.Account("9999/demo01"))
        for (int i : a->orders)
          if (std::string(e.order(i).rec.InstrumentID) == code) out.push_back(e.order(i).rec);
    });
    return out;
  }
  // The exchange's refusals of demo01's orders so far.
  int Refusals() {
    int n = 0;
    exchange_.WithEngine([&](ctpsim::Engine& e) {
      if (const ctpsim::AccountState* a = e.Account("9999/demo01"))
        for (const auto& m : a->flow) n += m.kind == ctpwire::kErrRtnOrderInsert;
    });
    return n;
  }
  int Held(const char* code) {
    int n = 0;
    exchange_.WithEngine([&](ctpsim::Engine& e) {
      if (const ctpsim::AccountState* a = e.Account("9999/demo01"))
        for (const auto& [key, p] : a->positions)
          if (e.market().states()[size_t(p.inst)].inst->code == code) n += p.Total();
    });
    return n;
  }
  // The exchange's own figures of demo01 at this moment.
  ctpsim::Funds Funds() {
    ctpsim::Funds f;
    exchange_.WithEngine([&](ctpsim::Engine& e) {
      if (const ctpsim::AccountState* a = e.Account("9999/demo01")) f = e.ComputeFunds(*a);
    });
    return f;
  }
};

// The profit column of a positions list as shown, summed.
double ShownProfit(CKejaInfoBaseWnd* list) {
  double sum = 0;
  for (int i = 0; i < list->GetRowCount(); ++i) {
    CString text = list->GetCell(i, 6);
    text.Remove(',');
    sum += std::atof(text);
  }
  return sum;
}

double FundsRow(CKejaInfoBaseWnd* funds, const char* title) {
  for (int i = 0; i < funds->GetRowCount(); ++i)
    if (funds->GetCell(i, 0) == title) {
      CString text = funds->GetCell(i, 1);
      text.Remove(',');
      return std::atof(text);
    }
  return NAN;
}

TEST_F(PositionsFrameTest, TheListsProfitFollowsTheMarketOnEveryScreen) {
  CTradeScreenBase* funds = Open(2104);
  ASSERT_NE(funds, nullptr);
  ASSERT_EQ(funds->GetWndCount(), 2);
  CTradeScreenBase* quotes = Open(2001);
  ASSERT_NE(quotes, nullptr);
  CTradeScreenBase* chain = Open(5202);
  ASSERT_NE(chain, nullptr);
  auto* fundsList = dynamic_cast<CKejaInfoSubBalanceWnd*>(funds->GetInfoWnd(0));
  ASSERT_NE(fundsList, nullptr);
  struct Shown {
    const char* screen;
    CKejaInfoSubJangoWnd* list;
  } lists[] = {
      {"2104", dynamic_cast<CKejaInfoSubJangoWnd*>(funds->GetInfoWnd(1))},
      {"2001", dynamic_cast<CKejaInfoSubJangoWnd*>(quotes->GetInfoWnd(1))},
      {"5202", dynamic_cast<CKejaInfoSubJangoWnd*>(chain->GetInfoWnd(1))},
  };
  for (const Shown& s : lists) {
    ASSERT_NE(s.list, nullptr) << s.screen;
    EXPECT_TRUE(PumpUntil([&] { return s.list->GetRowCount() == 2 && s.list->GetWatchedCount() == 2; }, 15000))
        << s.screen << ": " << s.list->GetStatusText().GetString();
  }
  ASSERT_TRUE(PumpUntil([&] { return fundsList->GetRowCount() > 0; }, 15000)) << fundsList->GetStatusText().GetString();

  // Every list and the funds list agree with the exchange at each price.
  auto agree = [&](const ctpsim::Funds& want) {
    for (const Shown& s : lists)
      if (std::fabs(s.list->GetTotalPositionProfit() - want.positionProfit) > 0.005 ||
          std::fabs(ShownProfit(s.list) - want.positionProfit) > 0.005)
        return false;
    return std::fabs(fundsList->GetPositionProfit() - want.positionProfit) < 0.005 &&
           std::fabs(FundsRow(fundsList, "持仓盈亏") - want.positionProfit) < 0.005 &&
           std::fabs(FundsRow(fundsList, "动态权益") - want.balance) < 0.005 &&
           std::fabs(FundsRow(fundsList, "可用资金") - want.available) < 0.005;
  };
  auto report = [&] {
    std::string out;
    for (const Shown& s : lists) out += std::string(s.screen) + " " + s.list->GetStatusText().GetString() + "; ";
    char q[80] = {};
    std::memcpy(q, "SHFE", 4);
    std::memcpy(q + 9, "cu2701", 6);
    frame_->SendMessage(WM_TIV_GET_LAST_QUOTE, 0, reinterpret_cast<LPARAM>(q));
    return out + "funds " + fundsList->GetStatusText().GetString() + " " +
           std::to_string(fundsList->GetPositionProfit()) + " frame's cu2701 " + (q + 40);
  };
  ASSERT_TRUE(PumpUntil([&] { return agree(Funds()); }, 5000)) << report() << " want " << Funds().positionProfit;
  EXPECT_EQ(Funds().positionProfit, 0) << "both at their settlement";
  const struct {
    const char* code;
    int ticks;
  } moves[] = {{"cu2701", 10}, {"SR703", 4}, {"cu2701", -25}, {"SR703", 0}};
  for (const auto& m : moves) {
    SCOPED_TRACE(m.code);
    const double last = Funds().positionProfit;
    ASSERT_EQ(Move(m.code, m.ticks).rfind("OK", 0), 0u);
    const ctpsim::Funds want = Funds();
    ASSERT_NE(want.positionProfit, last) << "the move changes the exchange's figure";
    EXPECT_TRUE(PumpUntil([&] { return agree(want); }, 5000)) << report() << " want " << want.positionProfit;
    if (m.ticks == 10) {
      // Copper from yesterday is carried at its settlement: two lots, ten ticks up.
      const CODE_TABLE* cu = CCodeTableMan::GetCodeRecord("cu2701", 1);
      EXPECT_NEAR(want.positionProfit, 10 * Tick("cu2701") * cu->nMultiplier * 2, 0.005);
    }
  }

  // The short back at its settlement: a live profit of nothing shows unsigned.
  for (const Shown& s : lists)
    for (int i = 0; i < s.list->GetRowCount(); ++i)
      if (s.list->GetCell(i, 0) == "SR703") EXPECT_STREQ(s.list->GetCell(i, 6).GetString(), "0.00") << s.screen;
  for (int i = 0; i < fundsList->GetRowCount(); ++i)
    EXPECT_STRNE(fundsList->GetCell(i, 1).GetString(), "-0.00") << fundsList->GetCell(i, 0).GetString();

  frame_->GetMDIClient()->GetCurrentStation()->SetActiveScreenBase(funds);
  Shot("positions-after-moves.png", funds);

  // 查询 on 2104 asks for both its lists; they answer the same figures.
  const ctpsim::Funds now = Funds();
  funds->GetInfoWnd(0)->SendMessage(WM_COMMAND, MAKEWPARAM(2002, BN_CLICKED), 0);
  EXPECT_TRUE(PumpUntil(
      [&] {
        return funds->GetInfoWnd(0)->GetStatusText().Find("正在查询") < 0 &&
               funds->GetInfoWnd(1)->GetStatusText().Find("正在查询") < 0 && agree(now);
      },
      5000))
      << report();
}

// After an option fill the option's price rises: its paper profit shows in a row of its
// own, the balance and the available funds stay the exchange's, and an order for all that
// the screen calls available is taken.
TEST_F(PositionsFrameTest, AnOptionsPaperProfitIsNoMoneyToSpend) {
  CTradeScreenBase* funds = Open(2104);
  ASSERT_NE(funds, nullptr);
  auto* fundsList = dynamic_cast<CKejaInfoSubBalanceWnd*>(funds->GetInfoWnd(0));
  auto* positions = dynamic_cast<CKejaInfoSubJangoWnd*>(funds->GetInfoWnd(1));
  ASSERT_NE(fundsList, nullptr);
  ASSERT_NE(positions, nullptr);
  ASSERT_TRUE(PumpUntil([&] { return positions->GetRowCount() == 2 && fundsList->GetRowCount() > 0; }, 15000))
      << positions->GetStatusText().GetString();

  const char* kCall = "cu2702C78000";
  ASSERT_EQ(Move("cu2702", 0).rfind("OK", 0), 0u);
  const ctpsim::InstrumentState call = State(kCall);
  ASSERT_GT(call.ask[4].price, 0);
  const int lots = 5;  // the five ask levels hold at least a lot each
  ASSERT_TRUE(Buy(kCall, call.ask[4].price, lots));
  ASSERT_TRUE(PumpUntil([&] { return Held(kCall) > 0 && OrdersOf(kCall).size() == 1 &&
                                     OrdersOf(kCall)[0].OrderStatus != THOST_FTDC_OST_Unknown; }, 5000));
  const int held = Held(kCall);
  ASSERT_TRUE(PumpUntil([&] { return positions->GetRowCount() == 3; }, 5000)) << positions->GetStatusText().GetString();

  // Two thousand ticks up: each lot gains 10,000 on paper, more than a lot of copper takes.
  const double up = call.ask[4].price + 2000 * call.tick;
  ASSERT_EQ(MoveTo(kCall, up).rfind("OK", 0), 0u);
  ASSERT_EQ(State(kCall).last, up);
  const ctpsim::Funds want = Funds();
  double paper = 0;
  exchange_.WithEngine([&](ctpsim::Engine& e) {
    if (const ctpsim::AccountState* a = e.Account("9999/demo01"))
      for (const auto& [key, p] : a->positions)
        if (e.market().states()[size_t(p.inst)].inst->code == kCall)
          for (const ctpsim::Lot& l : p.lots) paper += (up - l.openPrice) * l.volume * call.inst->multiplier;
  });
  ASSERT_GT(paper, 10000.0 * held - 1);
  auto shown = [&] {
    return std::fabs(FundsRow(fundsList, "期权持仓盈亏") - paper) < 0.005 &&
           std::fabs(FundsRow(fundsList, "持仓盈亏") - want.positionProfit) < 0.005 &&
           std::fabs(FundsRow(fundsList, "动态权益") - want.balance) < 0.005 &&
           std::fabs(FundsRow(fundsList, "可用资金") - want.available) < 0.005;
  };
  EXPECT_TRUE(PumpUntil(shown, 5000)) << "shown 可用资金 " << FundsRow(fundsList, "可用资金") << " 动态权益 "
                                      << FundsRow(fundsList, "动态权益") << " 期权持仓盈亏 "
                                      << FundsRow(fundsList, "期权持仓盈亏") << "; the exchange's " << want.available
                                      << " and " << want.balance << ", paper " << paper;
  EXPECT_DOUBLE_EQ(fundsList->GetAvailable(), FundsRow(fundsList, "可用资金"));
  EXPECT_DOUBLE_EQ(fundsList->GetOptionProfit(), FundsRow(fundsList, "期权持仓盈亏"));
  frame_->GetMDIClient()->GetCurrentStation()->SetActiveScreenBase(funds);
  Shot("funds-after-option-fill.png", funds);

  // As many lots of copper as the shown funds pay for, resting under the market: the
  // exchange holds the margin and the fee at the order's price.
  const ctpsim::InstrumentState cu = State("cu2702");
  const double price = cu.bid[0].price - 10 * cu.tick;
  const double perLot = price * cu.inst->multiplier * (cu.inst->longMargin + 0.00005);
  const int fit = static_cast<int>(FundsRow(fundsList, "可用资金") / perLot);
  ASSERT_GT(fit, 0);
  ASSERT_LE(fit, cu.inst->maxLimitVolume);
  const int refused = Refusals();
  ASSERT_TRUE(Buy("cu2702", price, fit));
  ASSERT_TRUE(PumpUntil([&] { return !OrdersOf("cu2702").empty() || Refusals() > refused; }, 5000));
  ASSERT_EQ(Refusals(), refused) << fit << " lots at " << price << " refused";
  const CThostFtdcOrderField order = OrdersOf("cu2702")[0];
  EXPECT_EQ(order.VolumeTotalOriginal, fit);
  EXPECT_EQ(order.OrderStatus, THOST_FTDC_OST_NoTradeQueueing) << order.StatusMsg;
}

}  // namespace
