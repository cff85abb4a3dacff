// The futures and options trade window in the connected terminal: the real main frame with
// its trade manager and ledger, the simulated exchange holding the demo account, and an
// order of the test filled in two parts.
#include <cmath>
#include <string>
#include <vector>

#include "ThostFtdcUserApiStruct.h"
#include "connected_frame.h"
#include "cx_engine.h"
#include "gateway/orderrecords.h"
#include "quoteviews/tradegrid.h"

namespace {

// The window, with the cells it shows after every ledger change notice.
class RecordingTradeWnd : public CFuoptTradeWnd {
 public:
  std::vector<std::pair<std::string, std::string>> afterNotices;  // unfilled, position
  LONG row = -1;
  int unfilledCol = -1, positionCol = -1;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    const LRESULT r = CFuoptTradeWnd::WindowProc(message, wParam, lParam);
    if (message == WM_TIV_NOTIFY_TRADE && wParam != 0 &&
        reinterpret_cast<const TRADE_NOTIFY_HEADER*>(wParam)->nNoticeKind == 3000 && row >= 0)
      afterNotices.emplace_back(Text(unfilledCol), Text(positionCol));
    return r;
  }

 private:
  std::string Text(int col) {
    const char* t = FuturesGrid().QuickGetText(col, row);
    return t != nullptr ? t : "";
  }
};

class TradeWndFrameTest : public ConnectedFrameTest {
 protected:
  bool WithExchange() const override { return true; }
  void ConfigureExchange(ctpsim::ExchangeOptions& x) override {
    // Two lots of soybean meal carried from yesterday (Dalian: not of the Shanghai type).
    x.accountsText += "position=m2705:long:2:2900\n";
  }
  void SetUp() override {
    ConnectedFrameTest::SetUp();
    if (HasFatalFailure()) return;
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
    ASSERT_EQ(exchange_.Command("tick").rfind("OK", 0), 0u);  // a book to trade against
    host_.MoveWindow(0, 0, 480, 560);
    ASSERT_TRUE(wnd_.CreateEx(0, AfxRegisterWndClass(0), "trade", WS_CHILD | WS_VISIBLE, CRect(0, 0, 480, 560),
                              &host_, 1));
  }
  void TearDown() override {
    if (wnd_.GetSafeHwnd() != nullptr) wnd_.DestroyWindow();
    ConnectedFrameTest::TearDown();
  }
  CThostFtdcDepthMarketDataField Depth(const char* code) {
    CThostFtdcDepthMarketDataField d{};
    exchange_.WithEngine([&](ctpsim::Engine& e) {
      for (const auto& st : e.market().states())
        if (st.inst->code == code) d = e.Depth(st.index);
    });
    return d;
  }
  std::string Fut(int col, LONG row) {
    const char* t = wnd_.FuturesGrid().QuickGetText(col, row);
    return t != nullptr ? t : "";
  }
  // The caption of the futures totals.
  std::string Caption() {
    const char* t = wnd_.FuturesGrid().GetTail()->QuickGetText(0, 0);
    return t != nullptr ? t : "";
  }
  LONG FutRow(CODE_TABLE* code) {
    int row = -1, col = -1;
    wnd_.FuturesGrid().FindSymbolCell(code, row, col);
    return row;
  }
  void Shot(const char* name) {
    const char* dir = std::getenv("QUOTEVIEWS_SCREENSHOT_DIR");
    const std::string folder = dir != nullptr ? dir : QUOTEVIEWS_SCREENSHOT_DIR;
    std::filesystem::create_directories(folder);
    wnd_.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    PumpUntil([] { return false; }, 100);
    CRect rc;
    host_.GetWindowRect(&rc);
    EXPECT_TRUE(platform::test::CaptureScreenToPng(folder + "/" + name, &rc));
  }

  RecordingTradeWnd wnd_;
};

TEST_F(TradeWndFrameTest, PositionsAndATwoPartFillFollowTheLedger) {
  // The account's position from yesterday, answered by the ledger.
  CODE_TABLE* meal = CCodeTableMan::GetCodeRecord("m2705", 1);
  ASSERT_NE(meal, nullptr);
  wnd_.SetJongmokByParent(meal, "", 1);
  EXPECT_EQ(wnd_.SetBrokerIDUserID("9999", "demo01"), 1);
  const LONG mealRow = FutRow(meal);
  ASSERT_GE(mealRow, 0);
  EXPECT_TRUE(PumpUntil([&] { return Fut(4, mealRow) == "2"; }, 15000)) << "long cell: " << Fut(4, mealRow);
  EXPECT_EQ(wnd_.FuturesGrid().GetTotal(TRADE_CLASS_FUTURES, TALLY_LONG), 2);
  EXPECT_EQ(Caption(), "合计") << "Dalian counts yesterday's lots too";

  // Copper's chain: a buy of both best ask levels at the second one trades them one after
  // the other.
  CODE_TABLE* copper = CCodeTableMan::GetCodeRecord("cu2702", 1);
  CODE_TABLE* call = CCodeTableMan::GetCodeRecord("cu2702C78000", 1);
  ASSERT_NE(copper, nullptr);
  ASSERT_NE(call, nullptr);
  wnd_.SetJongmokByParent(call, "", 1);
  const LONG row = FutRow(copper);
  ASSERT_GE(row, 0);
  ASSERT_TRUE(PumpUntil([&] { return Fut(4, row).empty() && Fut(5, row).empty(); }, 2000));
  const CThostFtdcDepthMarketDataField book = Depth("cu2702");
  ASSERT_GT(book.AskVolume1, 0);
  ASSERT_GT(book.AskVolume2, 0);
  const int qty = book.AskVolume1 + book.AskVolume2;
  wnd_.row = row;
  wnd_.unfilledCol = 5;  // opening buys
  wnd_.positionCol = 4;  // long

  ORDER_COMMONFRAME f;
  f.Init();
  f.nOrderKind = ORDERKIND_BUY_OPEN;
  f.nScreenTrNo = 6001;
  f.nScreenNo = 7;
  std::memcpy(f.szAccountNo, "demo01", 6);
  f.nQty = qty;
  f.nPrice = static_cast<int>(std::lround(book.AskPrice2));
  f.pCodeTable = copper;
  f.nReqWnd = gateway::HandleToInt(wnd_.GetSafeHwnd());
  ASSERT_EQ(frame_->SendMessage(WM_TIV_SEND_INTEGRATION_ORDER, 0, reinterpret_cast<LPARAM>(&f)), 3);
  const std::string all = std::to_string(qty);
  ASSERT_TRUE(PumpUntil([&] { return Fut(4, row) == all; }, 15000)) << "long cell: " << Fut(4, row);
  EXPECT_EQ(Fut(5, row), "") << "nothing left unfilled";
  EXPECT_EQ(wnd_.FuturesGrid().GetTotal(TRADE_CLASS_FUTURES, TALLY_LONG), qty);
  EXPECT_EQ(wnd_.FuturesGrid().GetTotal(TRADE_CLASS_FUTURES, TALLY_OPEN_BUY), 0);
  EXPECT_EQ(Caption(), "今日合计") << "Shanghai's totals count today's lots only";

  // The cells moved through the notices: the order unfilled, then the first level traded,
  // then the second.
  auto seen = [&](const std::string& unfilled, const std::string& position) {
    for (const auto& p : wnd_.afterNotices)
      if (p.first == unfilled && p.second == position) return true;
    return false;
  };
  std::string steps;
  for (const auto& p : wnd_.afterNotices) steps += "[" + p.first + "|" + p.second + "]";
  EXPECT_TRUE(seen(all, "")) << steps;
  EXPECT_TRUE(seen(std::to_string(book.AskVolume2), std::to_string(book.AskVolume1))) << steps;
  EXPECT_TRUE(seen("", all)) << steps;
  Shot("quote-trade-window.png");
}

TEST_F(TradeWndFrameTest, UnderlyingPricePushesReachTheWindow) {
  CODE_TABLE* call = CCodeTableMan::GetCodeRecord("cu2702C78000", 1);
  ASSERT_NE(call, nullptr);
  wnd_.SetJongmokByParent(call, "", 1);
  // TR 1100's price first, then the exchange's trades of the underlying as they are pushed.
  ASSERT_TRUE(PumpUntil([&] { return wnd_.GetUnderlyingPrice() > 0; })) << "the underlying's quote";
  EXPECT_GE(wnd_.GetAtmRow(), 0);
  const double start = wnd_.GetUnderlyingPrice();
  bool followed = false;
  double last = 0;
  for (int i = 0; i < 60 && !followed; ++i) {
    ASSERT_EQ(exchange_.Command("tick").rfind("OK", 0), 0u);
    last = Depth("cu2702").LastPrice;
    followed = last != start && PumpUntil([&] { return wnd_.GetUnderlyingPrice() == last; }, 300);
  }
  EXPECT_TRUE(followed) << "window " << wnd_.GetUnderlyingPrice() << ", exchange " << last;
  EXPECT_GE(wnd_.GetAtmRow(), 0);
}

}  // namespace
