// The positions lists in the connected terminal: demo01 holds copper from yesterday and a
// short in sugar; the market moves through the simulated exchange and the profit the lists
// of the funds-and-positions screen, the quote screen and the option chain show follows it,
// the funds list's position profit, balance and available funds with it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "basekit/window_messages.h"
#include "cx_engine.h"
#include "platform/testing/capture.h"
#include "support/connected_frame.h"
#include "symboltable/symboltable.h"
#include "trade.h"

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
  } moves[] = {{"cu2701", 10}, {"SR703", 4}, {"cu2701", -25}};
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

}  // namespace
