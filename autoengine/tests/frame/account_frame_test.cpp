// A strategy's Account in the connected terminal: the trade manager's account information, as
// the terminal hands it to the engine, answers demo01's positions and resting order from the
// simulated exchange through GetTheNumberOfBalances, Balance and Unfill.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <string>

#include "../engine_support.h"
#include "ThostFtdcUserApiStruct.h"
#include "autoengine/enginetesting.h"
#include "codetables.h"
#include "ctpexchange.h"
#include "cx_accounts.h"
#include "gateway/commdef.h"
#include "gateway/orderrecords.h"
#include "instruments.h"
#include "platform/afxsock.h"
#include "support/relogin_fixture.h"
#include "support/standins.h"
#include "symboltable/symboltable.h"
#include "trade.h"

namespace account_frame_tests {

// A screen that asks for demo01's books and counts the answers.
class BooksScreen : public CWnd {
 public:
  // The window exists from construction on, so the test can put its handle into an order or query
  // at once.
  BooksScreen() { CreateEx(0, AfxRegisterWndClass(0), "books", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr); }
  ~BooksScreen() override {
    // Destroying the window here, while the object is still a BooksScreen, lets the closing
    // messages reach the WindowProc below; in the CWnd destructor they no longer would.
    if (::IsWindow(m_hWnd)) DestroyWindow();
  }
  // Index 0 counts answers to the positions query, index 1 answers to the orders query.
  int answers[2] = {0, 0};

 protected:
  LRESULT WindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam) override {
    if (nMsg == WM_TIV_NOTIFY_TRADE) {
      const auto* h = reinterpret_cast<const TRADE_NOTIFY_HEADER*>(wParam);
      // An answer with an error result is not counted, so a refused query makes the test's wait
      // time out instead of passing.
      if (h->nResult == 0 && h->nNoticeKind == orders::kTrQueryPositions) ++answers[0];
      if (h->nResult == 0 && h->nNoticeKind == orders::kTrQueryOrders) ++answers[1];
      return 1;
    }
    return CWnd::WindowProc(nMsg, wParam, lParam);
  }
};

class AccountFrame : public termtest::ReloginFrame {
 public:
  // Build and Start pass through to the inherited connection steps; SetUp calls Build first and
  // then Start with the same entry.
  BOOL Build(CONNECTION_ENTRY* pEntry) { return BuildCtpThread(pEntry); }
  BOOL Start(CONNECTION_ENTRY* pEntry) { return StartConnection(pEntry, 60000); }
};

class AccountFrameTest : public termtest::MainFrameTest {
 protected:
  void SetUp() override {
    MainFrameTest::SetUp();
    // The function-level static runs the socket setup once per process and keeps its result, which
    // each later SetUp checks again.
    static const BOOL s_bSockets = AfxSocketInit();
    ASSERT_TRUE(s_bSockets);
    ctpsim::ExchangeOptions o = termtest::DemoExchangeOptions();
    // The test's expected figures come from this text: 2 lots of cu2701 long and 5 lots of SR703
    // short, so two balances in all.
    o.accountsText = "[broker 9999]\nname=Demo broker\n[user 9999 demo01]\nname=Demo one\npassword=" +
                     ctpsim::HashSecret("pw-demo01") +
                     "\nbalance=1000000\nposition=cu2701:long:2:77900\nposition=SR703:short:5:5600\n";
    ASSERT_TRUE(exchange_.Start(o)) << exchange_.error();
    const instruments::InstrumentSet set = instruments::LoadInstrumentSet(instruments::DefaultDataDir());
    for (const instruments::Instrument& in : set.instruments)
      if (in.code == "cu2701") upperLimit_ = in.upperLimit;
    // The limit stays 0 when cu2701 is not in the set, so this also catches a missing instrument.
    ASSERT_GT(upperLimit_, 0);
    // The tables must be in the folder before they are loaded into memory; SellAtTheLimit looks
    // cu2701 up there.
    instruments::WriteCodeTables(set, folder_->Path());
    ASSERT_EQ(CCodeTableMan::SetCodeTableOnMemory(), 1);
    // This takes the running exchange, so it has to come after exchange_.Start.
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
    // The second entry is disabled and is neither built nor started; api_ is the connection that
    // the test waits for.
    auto* own = new CONNECTION_ENTRY;
    own->bEnabled = 0;
    frame_->m_ConnList.Add(own);
    frame_->StartPollTimer();
    ASSERT_TRUE(frame_->Build(api_));
    ASSERT_TRUE(frame_->Start(api_));
    // The wait pumps messages instead of sleeping, so that the frame's timers and notifications
    // are handled while it connects.
    ASSERT_TRUE(PumpUntil([&] { return api_->nState == CONN_CONNECTED; })) << "state " << api_->nState;
    // Position 0 means that the reply begins with "OK"; whatever follows is accepted.
    ASSERT_EQ(exchange_.Command("tick").rfind("OK", 0), 0u);
    // The condition is never true, so this pumps for the full 300 ms and lets the effects of the
    // tick arrive.
    PumpUntil([] { return false; }, 300);
  }
  void TearDown() override {
    // The engine goes first, while the host and parent window it was created with still exist. The
    // connections are then closed before the exchange stops. The frame checks matter because
    // TearDown also runs after a SetUp that failed half way.
    engine_.reset();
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
    // Six characters are copied without a terminator; the rest of the field keeps what Init put
    // there.
    std::memcpy(f.szAccountNo, "demo01", 6);
    f.nQty = 1;
    // The cast drops any fraction, while the test compares the order's price with the full
    // upperLimit_, so the limit has to be a whole number.
    f.nPrice = static_cast<int>(upperLimit_);
    f.pCodeTable = code;
    f.nReqWnd = gateway::HandleToInt(screen_.GetSafeHwnd());
    // SendMessage returns only after the frame has handled the message, so the local order record
    // can be passed by address.
    return static_cast<int>(::SendMessage(frameWnd_, WM_TIV_SEND_INTEGRATION_ORDER, 0, reinterpret_cast<LPARAM>(&f)));
  }
  // Both query codes go out with the same body, in which only broker and investor are filled. The
  // return value 3 only acknowledges the request; the books arrive later as notifications to
  // screen_. A failed ASSERT ends this helper, not the calling test.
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
  // A strategy with the Account object Acc of demo01, from the delivered catalogue.
  void OpenStrategy() {
    ::CoInitialize(nullptr);
    const std::filesystem::path folder = std::filesystem::path(folder_->Path());
    std::filesystem::create_directories(folder / "Spot");
    std::filesystem::copy_file(std::filesystem::path(AUTOENGINE_DIST_DIR) / "Spot" / "ObjectInfo.oit",
                               folder / "Spot" / "ObjectInfo.oit", std::filesystem::copy_options::overwrite_existing);
    CSpotFileManager::SetModulePath((folder.string() + "/").c_str());
    // The catalogue is reached through a global function and not owned by the fixture, so it is
    // emptied before this folder's copy is loaded.
    autoengine::GetSpotObjManager().RemoveAll();
    ASSERT_EQ(autoengine::GetSpotObjManager().Load(), 1);
    IXMLDOMDocument2Ptr document = autoshared::CreateXmlDocument();
    VARIANT_BOOL parsed = VARIANT_FALSE;
    platform::xml::LoadXmlCodePageText(document,
                                       "<Strategy Engine=\"v8\"><Objects><Object Name=\"Acc\" Type=\"4\" "
                                       "AccountNumber=\"demo01\" DisplayAccountNumber=\"demo01\"/></Objects>"
                                       "<Script Language=\"JavaScript\"></Script>"
                                       "<UseData Option=\"0\" Reference=\"0\"/></Strategy>",
                                       &parsed);
    ASSERT_EQ(parsed, VARIANT_TRUE);
    const std::string path = (folder / "Spot" / "account.qssx").string();
    // Create takes a path and not a document, so the strategy is saved to disk first.
    ASSERT_EQ(autoshared::CSecurityXML::SaveEncryptXML(document, path.c_str(), 0), 1);
    ASSERT_TRUE(parent_.CreateEx(0, "STATIC", "", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0));
    engine_ = std::make_unique<CWrapSpotCore>();
    ASSERT_EQ(engine_->Create(path.c_str(), &host_, &parent_), 1) << ::testing::PrintToString(host_.messages);
  }
  // The status of Evaluate is dropped; a script that fails shows up only as a text that differs
  // from the expected one.
  std::string Eval(const std::string& script) {
    CString result;
    autoengine::testing::Evaluate(*engine_, script.c_str(), result);
    return result.GetString();
  }

  ctpsim::Exchange exchange_;
  AccountFrame* frame_ = nullptr;
  CONNECTION_ENTRY* api_ = nullptr;
  BooksScreen screen_;
  double upperLimit_ = 0;
  engine_test::TestHost host_;
  CWnd parent_;
  // Declared last, so it is destroyed before host_ and parent_ even without the reset in TearDown.
  std::unique_ptr<CWrapSpotCore> engine_;
};

TEST_F(AccountFrameTest, AStrategysAccountReadsDemo01sBooksFromTheTradeManager) {
  ASSERT_EQ(SellAtTheLimit(), 3);
  // Gives the order time to reach the exchange and come back before the books are asked for.
  PumpUntil([] { return false; }, 500);
  Ask(orders::kTrQueryPositions);
  Ask(orders::kTrQueryOrders);
  // The strategy is opened only after both books have been answered, since its Account reads what
  // the trade manager holds.
  ASSERT_TRUE(PumpUntil([&] { return screen_.answers[0] > 0 && screen_.answers[1] > 0; }));
  ISpotAccountInfo* spot = CWrapSpotCore::GetIAccountInfo();
  ASSERT_NE(spot, nullptr) << "the trade manager gave the engine its interface";
  OpenStrategy();

  // The exchange's books: cu2701 long 2 and SR703 short 5, and the resting sell of 1.
  EXPECT_EQ(Eval("Acc.GetTheNumberOfBalances()"), "2");
  // The second argument picks the side: 2 finds the long position, 1 in the next check the short
  // one. SR703 asked for with 2 must give 0 and not the 5 read just before.
  EXPECT_EQ(Eval("Acc.SetBalanceItem('cu2701', 2, 0); Acc.Balance.count + '|' + Acc.Balance.position"), "2|2");
  EXPECT_EQ(Eval("Acc.SetBalanceItem('SR703', 1, 0); Acc.Balance.count + '|' + Acc.Balance.position"), "5|1");
  EXPECT_EQ(Eval("Acc.SetBalanceItem('SR703', 2, 0); Acc.Balance.count"), "0");  // no long side
  // Both sides go through Eval, so the script engine formats both numbers: a "77900.000000" from
  // to_string comes back as "77900".
  EXPECT_EQ(Eval("Acc.SetBalanceItem('cu2701', 0, 0); Acc.Balance.avgUnitCost"),
            Eval(std::to_string(spot->OnGetBalanceAvgUnitCostOfItem("demo01", "cu2701", 0, 0))));
  EXPECT_EQ(Eval("Acc.GetTheNumberOfUnfills()"), "1");
  const CString orderNo = spot->OnGetUncontractOrderNumber("demo01", 0);
  ASSERT_FALSE(orderNo.IsEmpty());
  // The parts are the count of 1, the order kind and the limit price, again formatted by the
  // script engine.
  EXPECT_EQ(Eval("Acc.SetUnfillOrderNumber('" + std::string(orderNo.GetString()) +
                 "'); Acc.Unfill.count + '|' + Acc.Unfill.orderKind + '|' + Acc.Unfill.price"),
            "1|1|" + Eval(std::to_string(upperLimit_)));
  EXPECT_NE(Eval("Acc.Unfill.code").find("cu2701"), std::string::npos);
}

}  // namespace account_frame_tests
