// The local ledger as the trade manager's ledger: screens' queries through message 2032,
// the trade results the main frame hands the trade manager, order notices and fills
// changing the books.
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "ledgerfixture.h"
#include "symboltable/symboltable.h"
#include "tradewatch/notices.h"
#include "tradewatch/trademanager.h"

namespace ledger_manager_cases {

using namespace ledgertest;

// The main frame: 2032 goes to the trade manager, 3574 is recorded and taken.
class CManagerMain : public CTestMain {
 public:
  // Borrowed from the fixture. While it is null, before the manager is made and after it starts to
  // go, message 2032 is answered with 0.
  CTradeManger* manager = nullptr;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_TIV_SEND_ORDER) return manager != nullptr ? manager->OnSendJumun(wParam, lParam) : 0;
    if (message == 3574) {
      const auto* r = reinterpret_cast<const REQ_TRADE*>(wParam);
      // The body is copied because the sender's buffer is good only while the message is handled;
      // the pointer in the stored head is then cleared so that nobody follows it later.
      Sent s{0, *r, std::string(reinterpret_cast<const char*>(r->pBody), static_cast<size_t>(r->nBodyLen))};
      s.req.pBody = nullptr;
      sent.push_back(s);
      return 1;
    }
    return CTestMain::WindowProc(message, wParam, lParam);
  }
};

// The trade manager with the local ledger as its ledger.
class CLedgerTradeManager : public CTradeManger {
 protected:
  std::unique_ptr<CTradeLedgerLink> CreateLedger() override { return std::make_unique<CGawonLedgerLink>(); }
};

// Puts the whole path under test. Ask sends 2032 to frame_, which passes it to the trade manager
// and so to the ledger; the ledger's own query comes back to frame_ as 3574 and is stored. Result
// and Notice then enter through the trade manager, not through the ledger directly.
class LedgerInTheTradeManager : public LedgerTest {
 protected:
  void SetUp() override {
    LedgerTest::SetUp();
    ledger_.reset();  // the trade manager makes its own
    std::filesystem::create_directories(temp_ + "/data");
    frame_ = std::make_unique<CManagerMain>();
    // The application's main window becomes this frame before the trade manager is created, in
    // place of the main_ that the base fixture made.
    AfxGetApp()->m_pMainWnd = frame_.get();
    manager_tm_ = std::make_unique<CLedgerTradeManager>();
    ASSERT_TRUE(manager_tm_->CreateInFrame(frame_.get()));
    frame_->manager = manager_tm_.get();
    // Proves that the trade manager took the link from the overridden factory, since the rest of
    // the test means little with another ledger.
    ASSERT_NE(dynamic_cast<CGawonLedgerLink*>(manager_tm_->GetGWManager()), nullptr);
  }
  void TearDown() override {
    // The notices' windows go as the main frame closes them when it goes.
    CTivPopupControl::DelAllPopupControl();
    if (CTradeNotifyListViewWnd::s_pWnd != nullptr) CTradeNotifyListViewWnd::s_pWnd->DestroyWindow();
    // Cleared before the manager is destroyed, so a 2032 sent while its windows close can't reach
    // a dead object.
    frame_->manager = nullptr;
    manager_tm_.reset();
    frame_.reset();
    LedgerTest::TearDown();
  }

  // SendMessage returns only after the request has been handled, so the body may live in this
  // frame. The tests expect 3 for a request that was accepted, whether the server or the books
  // answer it.
  int Ask(CNoticeWnd& w, int tr, WPARAM wParam) {
    CThostFtdcQryInvestorPositionField q{};
    std::strcpy(q.BrokerID, "9999");
    std::strcpy(q.InvestorID, "demo01");
    REQ_TRADE r;
    InitTradeRequest(r);
    r.nReqWnd = w.Handle();
    r.nTrCode = tr;
    r.nBodyLen = sizeof q;
    r.pBody = reinterpret_cast<BYTE*>(&q);
    return static_cast<int>(frame_->SendMessage(WM_TIV_SEND_ORDER, wParam, reinterpret_cast<LPARAM>(&r)));
  }

  // A trade result as the main frame's drain hands it over: the request head echoed.
  void Result(const REQ_TRADE& req, int tr, std::string data, int result = 0) {
    RCV_TRADE t;
    std::memset(&t, ' ', sizeof t);
    std::memcpy(t.szReqTag, req.szReqTag, sizeof t.szReqTag);
    t.nDeviceID = 2;
    t.nDeviceNo = 1;
    t.nReqWnd = req.nReqWnd;
    t.nTrCode = tr;
    t.nResult = result;
    t.nValue1 = t.nValue2 = t.nValue3 = 0;
    // The two fields are zeroed over the blanks first, so the copied text is followed by zeros to
    // the end of the field and not by spaces.
    std::memset(t.szBrokerID, 0, sizeof t.szBrokerID);
    std::memset(t.szAccountID, 0, sizeof t.szAccountID);
    std::strcpy(t.szBrokerID, "9999");
    std::strcpy(t.szAccountID, "demo01");
    t.nBodyLen = static_cast<int>(data.size());
    t.pBody = reinterpret_cast<BYTE*>(&data[0]);
    manager_tm_->OnNotifyRcvMainTrade(reinterpret_cast<WPARAM>(&t), 0);
  }
  // A notice answers no query, so its head comes from a freshly initialised request. The order
  // record follows eight bytes and the fill record four, as the trade manager receives them.
  void Notice(int tr, const std::string& record, int notice = 0) {
    REQ_TRADE none;
    InitTradeRequest(none);
    std::string data(reinterpret_cast<const char*>(&notice), 4);
    if (tr == orders::kTrNewOrder) data.append(4, '\0');
    Result(none, tr, data + record);
  }

  std::unique_ptr<CManagerMain> frame_;
  std::unique_ptr<CLedgerTradeManager> manager_tm_;
};

template <class T>
std::string Raw(const T& t) {
  return std::string(reinterpret_cast<const char*>(&t), sizeof t);
}

TEST_F(LedgerInTheTradeManager, QueriesAnswersOrderNoticesAndFills) {
  CNoticeWnd screen, view;
  EXPECT_EQ(Ask(screen, orders::kTrQueryPositions, 0), 3);
  ASSERT_EQ(frame_->sent.size(), 1u);
  // A copy and not a reference: the answer makes the ledger send a funds query, which grows the
  // vector and may move its elements.
  const REQ_TRADE positions = frame_->sent[0].req;
  EXPECT_EQ(int{positions.nReqWnd}, ledger::kFirstSeq);
  // The account starts with two short lots of cu2702, both from yesterday.
  Result(positions, orders::kTrQueryPositions, Body(std::vector<CThostFtdcInvestorPositionField>{
                                                    Position("cu2702", '3', 2, 2, 10000, 1000)}));
  ASSERT_EQ(screen.notices.size(), 1u);
  EXPECT_EQ(int{screen.notices[0].head.nReqWnd}, screen.Handle());
  EXPECT_EQ(screen.notices[0].data.size(), 4 + sizeof(CThostFtdcInvestorPositionField));
  ASSERT_EQ(frame_->sent.size(), 2u);
  EXPECT_EQ(int{frame_->sent[1].req.nTrCode}, books::kTrFunds) << "the funds query reaches the connection";

  EXPECT_EQ(Ask(screen, orders::kTrQueryOrders, 0), 3);
  Result(frame_->sent.back().req, orders::kTrQueryOrders, Body(std::vector<CThostFtdcOrderField>{}));
  screen.notices.clear();

  // An accepted order, then its fill: one change notice each.
  CThostFtdcOrderField o = Order("12", "  77", "cu2702", '3', 1, 1);
  std::strcpy(o.ExchangeID, "SHFE");
  // Direction 0 with offset 1 is a buy that closes, so its fill reduces the short row given above.
  o.Direction = '0';
  o.CombOffsetFlag[0] = '1';
  Notice(orders::kTrNewOrder, Raw(o));
  ASSERT_EQ(screen.notices.size(), 1u);
  EXPECT_EQ(int{screen.notices[0].head.nNoticeKind}, ledger::kNoticeChange);
  ASSERT_EQ(screen.notices[0].miche.size(), 1u);
  EXPECT_EQ(int{screen.notices[0].miche[0].nChangeKind}, 0);
  Notice(orders::kTrNewOrder, Raw(o));
  EXPECT_EQ(screen.notices.size(), 1u) << "a repeated notice of an order in the book";

  CThostFtdcTradeField t{};
  std::strcpy(t.BrokerID, "9999");
  std::strcpy(t.InvestorID, "demo01");
  std::strcpy(t.InstrumentID, "cu2702");
  std::strcpy(t.ExchangeID, "SHFE");
  // Reference, system number and exchange repeat those of the order, which lets the ledger find
  // the order this fill belongs to.
  std::strcpy(t.OrderRef, "12");
  std::strcpy(t.OrderSysID, "  77");
  std::strcpy(t.TradeID, "T1");
  t.Direction = '0';
  t.OffsetFlag = '1';
  t.Volume = 1;
  t.Price = 1000;
  Notice(orders::kTrFillNotice, Raw(t));
  ASSERT_EQ(screen.notices.size(), 2u);
  ASSERT_EQ(screen.notices[1].miche.size(), 1u);
  // The new order was reported with kind 0; its only lot is now traded, so the same order comes
  // again with kind 2.
  EXPECT_EQ(int{screen.notices[1].miche[0].nChangeKind}, 2) << "filled";
  ASSERT_EQ(screen.notices[1].jango.size(), 1u);
  // Two lots less the one closed leave one, and yesterday's share falls from two to one with it.
  EXPECT_EQ(int{screen.notices[1].jango[0].nPosition}, 1);
  EXPECT_EQ(int{screen.notices[1].jango[0].nYdPosition}, 1) << "a close on SHFE takes a yesterday lot";

  // Another screen's view from the books, and the yesterday test of message 3582.
  EXPECT_EQ(Ask(view, orders::kTrQueryPositions, ledger::kAnswerFromBooks), 3);
  Pump();
  ASSERT_EQ(view.notices.size(), 1u);
  EXPECT_EQ(int{view.notices[0].head.nOrderSeqNo}, 1) << "composed by the ledger";
  // Maps the account to its broker, in the base fixture's window and in this frame alike.
  main_->brokers["demo01"] = "9999";
  frame_->brokers["demo01"] = "9999";
  char text[] = "6|demo01";
  // One yesterday lot of cu2702 is left after the fill, so the answer is 1.
  EXPECT_EQ(manager_tm_->SendMessage(3582, reinterpret_cast<WPARAM>(CCodeTableMan::GetCodeRecord("cu2702", 1)),
                                     reinterpret_cast<LPARAM>(text)),
            1);
}

}  // namespace ledger_manager_cases
