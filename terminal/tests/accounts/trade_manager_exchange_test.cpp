// The order road through the main frame's own trade manager, the gateway's connection
// thread and the simulated exchange in process: order notices with the request's head,
// fills relayed to the screens, the exchange's refusal as the asker's error, a split order
// in pieces of the instrument's maximum, a modify of a partly traded order, quote mode
// refusing orders, and the Kingstar kind of the API.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "codetables.h"
#include "core/accounts/account_data.h"
#include "core/connection/poll_routing.h"
#include "ctpexchange.h"
#include "cx_accounts.h"
#include "cx_engine.h"
#include "dealpad/confirm.h"
#include "gateway/commdef.h"
#include "gateway/orderrecords.h"
#include "instruments.h"
#include "platform/afxsock.h"
#include "support/relogin_fixture.h"
#include "support/standins.h"
#include "symboltable/symboltable.h"

namespace {

struct RoadNotice {
  TRADE_NOTIFY_HEADER head;
  std::string data;
  const RCV_CONTRACT* Contract() const {
    return data.size() >= static_cast<size_t>(orders::kContractSize) ? reinterpret_cast<const RCV_CONTRACT*>(data.data())
                                                                     : nullptr;
  }
};

RoadNotice CopyNotice(WPARAM wParam, LPARAM lParam) {
  RoadNotice n;
  std::memcpy(&n.head, reinterpret_cast<const void*>(wParam), sizeof n.head);
  if (lParam != 0 && n.head.nDataLen > 0) n.data.assign(reinterpret_cast<const char*>(lParam), n.head.nDataLen);
  return n;
}

// The window that sends the orders and gets their notices.
class CAskerWnd : public CWnd {
 public:
  CAskerWnd() { CreateEx(0, AfxRegisterWndClass(0), "asker", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr); }
  ~CAskerWnd() override {
    if (::IsWindow(m_hWnd)) DestroyWindow();
  }
  int Handle() const { return gateway::HandleToInt(m_hWnd); }
  std::vector<RoadNotice> notices;

 protected:
  LRESULT WindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam) override {
    if (nMsg == WM_TIV_NOTIFY_TRADE) {
      notices.push_back(CopyNotice(wParam, lParam));
      return 0;
    }
    return CWnd::WindowProc(nMsg, wParam, lParam);
  }
};

// The frame with its own trade manager; the notices it relays to the screens are kept.
class OrderRoadFrame : public termtest::ReloginFrame {
 public:
  std::vector<RoadNotice> relayed;
  BOOL Build(CONNECTION_ENTRY* pEntry) { return BuildCtpThread(pEntry); }
  BOOL Start(CONNECTION_ENTRY* pEntry) { return StartConnection(pEntry, 60000); }

 protected:
  LRESULT OnRelay(WPARAM wParam, LPARAM lParam) {
    relayed.push_back(CopyNotice(wParam, lParam));
    return 0;
  }
  DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(OrderRoadFrame, termtest::ReloginFrame)
  ON_MESSAGE(WM_TIV_RELAY_TRADE_NOTICE, &OrderRoadFrame::OnRelay)
END_MESSAGE_MAP()

class TradeManagerExchangeTest : public termtest::MainFrameTest {
 protected:
  void SetUp() override {
    MainFrameTest::SetUp();
    static const BOOL s_bSockets = AfxSocketInit();
    ASSERT_TRUE(s_bSockets);
    ctpsim::ExchangeOptions o = termtest::DemoExchangeOptions();
    o.accountsText = "[broker 9999]\nname=Demo broker\n[user 9999 demo01]\nname=Demo one\npassword=" +
                     ctpsim::HashSecret("pw-demo01") + "\nbalance=50000000\n" +
                     "[user 9999 demo02]\nname=Demo two\npassword=" + ctpsim::HashSecret("pw-demo02") + "\n";
    ASSERT_TRUE(exchange_.Start(o)) << exchange_.error();
    instruments::WriteCodeTables(instruments::LoadInstrumentSet(instruments::DefaultDataDir()), folder_->Path());
    ASSERT_EQ(CCodeTableMan::SetCodeTableOnMemory(), 1);
    future_ = CCodeTableMan::GetCodeRecord("IF2701");
    ASSERT_NE(future_, nullptr);
    ASSERT_EQ(future_->nMaxLimitOrderVolume, 20);
    const std::string fronts = "Count00=2\nAddress00_000=0|0|" + exchange_.mdFront() + "\nAddress00_001=1|0|" +
                               exchange_.traderFront() + "\n";
    folder_->Write("SysFiles/Default/Brokers.ini", "[DEMO]\n" + fronts + "[KSDEMO]\nApiKind=KS\n" + fronts);
    frame_ = new OrderRoadFrame;
    Load(frame_);
    AfxGetApp()->m_pMainWnd = frame_;
    frame_->m_SetupInfo.UseReLogin = 0;
    frame_->m_SetupInfo.UseNetErrorSnd = 0;
    termtest::SetDemoLogin(frame_, site_);
    frame_->m_LoginInfo.cQuoteOnly = 'N';
    ACCOUNT_RECORD rec;
    rec.Init();
    rec.cKind = '3';
    std::memcpy(rec.szAccNo, "demo01", 6);
    std::memcpy(rec.szBrokerID, "9999", 4);
    std::memcpy(rec.szSiteID, site_, std::strlen(site_));
    std::memcpy(rec.szPassword, "pw-demo01", 9);
    ASSERT_EQ(frame_->m_MFData.SetAccountList(&rec, 1, 0), 0);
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
    ASSERT_EQ(exchange_.Command("tick").rfind("OK", 0), 0u);  // a book to trade against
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

  // A buy to open at the day's upper limit of IF2701 (4610.6, one decimal), which takes the
  // book's asks.
  ORDER_COMMONFRAME Buy(int qty) {
    ORDER_COMMONFRAME f;
    f.Init();
    f.nOrderKind = ORDERKIND_BUY_OPEN;
    f.nScreenTrNo = 6001;
    f.nScreenNo = 7;
    std::memcpy(f.szAccountNo, "demo01", 6);
    f.nQty = qty;
    f.nPrice = 46106;
    f.pCodeTable = future_;
    f.nReqWnd = asker_.Handle();
    return f;
  }
  int Send(ORDER_COMMONFRAME& f) {
    return static_cast<int>(::SendMessage(frameWnd_, WM_TIV_SEND_INTEGRATION_ORDER, 0, reinterpret_cast<LPARAM>(&f)));
  }
  // The asker's order answers (notices with a converted record) of a sequence number.
  std::vector<const RoadNotice*> Answers(int nSeq) const {
    std::vector<const RoadNotice*> found;
    for (const RoadNotice& n : asker_.notices)
      if (n.head.nNoticeKind == orders::kNoticeOrderAnswer && n.head.nOrderSeqNo == nSeq && n.Contract() != nullptr)
        found.push_back(&n);
    return found;
  }
  int FilledVolume() const {
    int total = 0;
    for (const RoadNotice& n : frame_->relayed)
      if (n.head.nNoticeKind == orders::kNoticeFill && n.Contract() != nullptr) total += n.Contract()->nVolume;
    return total;
  }

  // A modify of a partly traded resting order: its replacement takes what was left.
  void ModifyOfAPartlyTradedOrder() {
    // cu2701 (up to 500 lots an order): a buy three lots above the best ask's volume trades
    // that level and rests with three.
    CODE_TABLE* copper = CCodeTableMan::GetCodeRecord("cu2701");
    ASSERT_NE(copper, nullptr);
    double ask = 0, bid = 0;
    int askVolume = 0;
    exchange_.WithEngine([&](ctpsim::Engine& e) {
      for (const auto& st : e.market().states())
        if (st.inst->code == "cu2701") {
          const CThostFtdcDepthMarketDataField d = e.Depth(st.index);
          ask = d.AskPrice1;
          bid = d.BidPrice1;
          askVolume = d.AskVolume1;
        }
    });
    ASSERT_GT(askVolume, 0);
    ORDER_COMMONFRAME f = Buy(askVolume + 3);
    f.pCodeTable = copper;
    f.nPrice = static_cast<int>(ask);
    ASSERT_EQ(Send(f), 3);
    ASSERT_TRUE(PumpUntil([&] { return !Answers(f.nOrderSeqNo).empty() && FilledVolume() >= askVolume; }))
        << "filled " << FilledVolume() << " of " << askVolume;
    const RCV_CONTRACT target = *Answers(f.nOrderSeqNo).front()->Contract();

    ORDER_COMMONFRAME m = Buy(askVolume + 3);
    m.pCodeTable = copper;
    m.nOrderKind = ORDERKIND_MODIFY;
    m.nReplaceKind = ORDERKIND_BUY_OPEN;
    m.nPrice = static_cast<int>(bid);  // rests
    m.cAllOrPart = '0';
    m.nTargetFrontNo = target.nFrontID;
    m.nTargetSessionNo = target.nSessionID;
    std::memcpy(m.szTargetOrderRef, target.szOrderRef, sizeof m.szTargetOrderRef);
    ASSERT_EQ(Send(m), 3);
    const int seq = m.nOrderSeqNo;
    auto replaced = [&]() -> const RoadNotice* {
      bool modifyDone = false;
      for (const RoadNotice& n : asker_.notices) {
        if (n.head.nModifyDone == 1) modifyDone = true;
        const RCV_CONTRACT* c = n.Contract();
        if (modifyDone && c != nullptr && n.head.nOrderSeqNo == seq && std::memcmp(c->szAnswerCode, "01", 2) == 0)
          return &n;
      }
      return nullptr;
    };
    ASSERT_TRUE(PumpUntil([&] { return replaced() != nullptr; })) << "notices " << asker_.notices.size();
    EXPECT_EQ(replaced()->Contract()->nVolume, 3) << "what was left of the target, not the frame's quantity";
    EXPECT_DOUBLE_EQ(replaced()->Contract()->dOrderPrice, bid);
  }

  ctpsim::Exchange exchange_;
  OrderRoadFrame* frame_ = nullptr;
  CONNECTION_ENTRY* api_ = nullptr;
  CODE_TABLE* future_ = nullptr;
  CAskerWnd asker_;
  const char* site_ = "DEMO";  // its Brokers.ini section names the API kind
};

// The same road through the Kingstar kind of the exchange API.
class TradeManagerKingstarTest : public TradeManagerExchangeTest {
 protected:
  TradeManagerKingstarTest() { site_ = "KSDEMO"; }
};

TEST_F(TradeManagerExchangeTest, AnOrderComesBackAsItsNoticeAndItsFills) {
  ORDER_COMMONFRAME f = Buy(2);
  ASSERT_EQ(Send(f), 3);
  ASSERT_GT(f.nOrderSeqNo, 0);
  ASSERT_TRUE(PumpUntil([&] { return !Answers(f.nOrderSeqNo).empty() && FilledVolume() >= 2; }))
      << "answers " << Answers(f.nOrderSeqNo).size() << ", filled " << FilledVolume();
  const RoadNotice& answer = *Answers(f.nOrderSeqNo).front();
  EXPECT_EQ(answer.head.nScreenTrNo, 6001);
  EXPECT_EQ(answer.head.nScreenNo, 7);
  EXPECT_EQ(answer.head.nReqWnd, asker_.Handle());
  EXPECT_EQ(answer.head.nResult, 0);
  EXPECT_EQ(std::string(answer.Contract()->szInstrumentID, 6), "IF2701");
  EXPECT_EQ(std::string(answer.Contract()->szAnswerCode, 2), "01");
  EXPECT_EQ(FilledVolume(), 2);

  // The day's log holds the order sent, its answer and its fills.
  CStringArray lines;
  ::SendMessage(frameWnd_, WM_TIV_GET_ORDER_LOG, reinterpret_cast<WPARAM>(&lines), 0);
  ASSERT_GE(lines.GetSize(), 3);
  EXPECT_EQ(lines[0].Find("买入"), 0) << lines[0].GetString();
}

TEST_F(TradeManagerExchangeTest, TheExchangesRefusalReachesTheAskerAsItsErrorText) {
  ASSERT_EQ(exchange_.Command("reject-order 1 22 rejected for the test").rfind("OK", 0), 0u);
  ORDER_COMMONFRAME f = Buy(1);
  ASSERT_EQ(Send(f), 3);
  auto refused = [&]() -> const RoadNotice* {
    for (const RoadNotice& n : asker_.notices)
      if (n.head.nOrderSeqNo == f.nOrderSeqNo && n.head.nResult == 22) return &n;
    return nullptr;
  };
  ASSERT_TRUE(PumpUntil([&] { return refused() != nullptr; })) << "notices " << asker_.notices.size();
  EXPECT_EQ(refused()->head.nNoticeKind, orders::kNoticeOrderAnswer);
  EXPECT_NE(refused()->data.find("22"), std::string::npos) << refused()->data;
}

TEST_F(TradeManagerExchangeTest, FortyFiveLotsGoOutAsTwentyTwentyAndFive) {
  ORDER_COMMONFRAME f = Buy(45);
  ASSERT_EQ(Send(f), 3);
  ASSERT_TRUE(PumpUntil([&] { return Answers(f.nOrderSeqNo).size() >= 3; }))
      << "answers " << Answers(f.nOrderSeqNo).size();
  const std::vector<const RoadNotice*> answers = Answers(f.nOrderSeqNo);
  const int volumes[] = {20, 20, 5};
  for (int i = 0; i < 3; ++i) EXPECT_EQ(answers[i]->Contract()->nVolume, volumes[i]) << i;
  PumpUntil([] { return false; }, 300);
  EXPECT_EQ(Answers(f.nOrderSeqNo).size(), 3u) << "no fourth piece";
}

// Message boxes the main frame shows while a test pumps: each is answered OK and counted.
int g_nBoxesClosed = 0;
BOOL CALLBACK CloseBox(HWND hWnd, LPARAM) {
  char name[16] = {};
  ::GetClassName(hWnd, name, sizeof name);
  if (::IsWindowVisible(hWnd) && std::strcmp(name, "#32770") == 0) {
    ::PostMessage(hWnd, WM_COMMAND, IDOK, 0);
    ++g_nBoxesClosed;
  }
  return TRUE;
}
void CALLBACK CloseBoxes(HWND, UINT, UINT_PTR, DWORD) { ::EnumThreadWindows(::GetCurrentThreadId(), CloseBox, 0); }

TEST_F(TradeManagerExchangeTest, AnAccountCheckAnswerReachesTheWindowThatAsked) {
  g_nBoxesClosed = 0;
  const UINT_PTR timer = ::SetTimer(nullptr, 0, 50, CloseBoxes);  // the frame tells of the refusal in a box
  // The check goes with 3574 as the account password dialog sends it; its answer comes back
  // through the trade manager to the main frame, which passes it to the window in the tag.
  ACCT_CHECK_FIELDS fields;
  fields.strBroker = "9999";
  fields.strAccount = "demo02";
  fields.strSite = site_;
  REQ_TRADE req;
  BYTE body[sizeof(CTPApiLoginInfo)];
  BuildAccountCheck(req, body, '0', asker_.GetSafeHwnd(), frameWnd_, 0, fields, "wrong-pass", 1);
  ASSERT_EQ(::SendMessage(frameWnd_, WM_TIV_SEND_TRADE, reinterpret_cast<WPARAM>(&req), 0), 1);
  auto answer = [&]() -> const RoadNotice* {
    for (const RoadNotice& r : asker_.notices)
      if (r.head.nNoticeKind == kTrAccountCheck) return &r;
    return nullptr;
  };
  ASSERT_TRUE(PumpUntil([&] { return answer() != nullptr; })) << "notices " << asker_.notices.size();
  EXPECT_NE(answer()->head.nResult, 0) << "a wrong password is refused";
  ::KillTimer(nullptr, timer);
  EXPECT_GE(g_nBoxesClosed, 1);
}

// What a fat-finger order showed while it was being sent: the message box of the split's
// question (answered as the case says) and the confirmation list of its pieces (cancelled).
struct FatFingerScript {
  int answer = IDNO;
  std::string seen;  // "box" and "list", in the order they came up
  std::string caption, text;
  LONG rows = 0;
  std::string firstQty, lastNumber, lastQty;
};
FatFingerScript* g_fat = nullptr;

BOOL CALLBACK CollectText(HWND hWnd, LPARAM lParam) {
  char text[256] = {};
  ::GetWindowText(hWnd, text, sizeof text);
  *reinterpret_cast<std::string*>(lParam) += text;
  return TRUE;
}

BOOL CALLBACK AnswerFatFinger(HWND hWnd, LPARAM) {
  if (!::IsWindowVisible(hWnd)) return TRUE;
  if (auto* list = dynamic_cast<COrderPackageConfirm*>(CWnd::FromHandlePermanent(hWnd))) {
    COrderPackageGrid& grid = list->Grid();
    g_fat->seen += g_fat->seen.empty() ? "list" : ",list";
    g_fat->rows = grid.GetNumberRows();
    g_fat->firstQty = grid.QuickGetText(3, 0);
    g_fat->lastNumber = grid.QuickGetText(0, g_fat->rows - 1);
    g_fat->lastQty = grid.QuickGetText(3, g_fat->rows - 1);
    ::PostMessage(hWnd, WM_COMMAND, IDCANCEL, 0);
    return FALSE;
  }
  char name[16] = {};
  ::GetClassName(hWnd, name, sizeof name);
  if (std::strcmp(name, "#32770") != 0 || CWnd::FromHandlePermanent(hWnd) != nullptr) return TRUE;
  g_fat->seen += g_fat->seen.empty() ? "box" : ",box";
  char caption[256] = {};
  ::GetWindowText(hWnd, caption, sizeof caption);
  g_fat->caption = caption;
  g_fat->text.clear();
  ::EnumChildWindows(hWnd, CollectText, reinterpret_cast<LPARAM>(&g_fat->text));
  ::PostMessage(hWnd, WM_COMMAND, g_fat->answer, 0);
  return FALSE;
}

void CALLBACK FatFingerTick(HWND, UINT, UINT_PTR, DWORD) {
  if (g_fat != nullptr && g_fat->seen.size() < 16) ::EnumThreadWindows(::GetCurrentThreadId(), AnswerFatFinger, 0);
}

// 999,999,999 lots at 20 an order: the question of the split comes first, under the title of
// the window that sends the order; a no shows no list, a yes shows the fifty million pieces
// as rows made when read, and neither sends anything.
TEST_F(TradeManagerExchangeTest, AFatFingerQuantityIsQuestionedBeforeAnyListOfItsPieces) {
  struct Case {
    int answer;
    const char* seen;
  } const cases[] = {{IDNO, "box"}, {IDYES, "box,list"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.seen);
    FatFingerScript script;
    script.answer = c.answer;
    g_fat = &script;
    const UINT_PTR timer = ::SetTimer(nullptr, 0, 20, FatFingerTick);
    ORDER_COMMONFRAME f = Buy(999999999);
    f.cConfirmMode = '2';  // confirmed whatever the settings say
    EXPECT_EQ(Send(f), 0);
    ::KillTimer(nullptr, timer);
    g_fat = nullptr;
    EXPECT_EQ(script.seen, c.seen);
    EXPECT_EQ(script.caption, "asker");
    EXPECT_NE(script.text.find("总数量999999999手将分成50000000笔订单"), std::string::npos) << script.text;
    if (c.answer == IDYES) {
      EXPECT_EQ(script.rows, 50000000);
      EXPECT_EQ(script.firstQty, "20");
      EXPECT_EQ(script.lastNumber, "50000000");
      EXPECT_EQ(script.lastQty, "19");
    }
  }
  // Nothing went out: the next order's answer is the first the asker hears.
  ORDER_COMMONFRAME one = Buy(1);
  ASSERT_EQ(Send(one), 3);
  ASSERT_TRUE(PumpUntil([&] { return !Answers(one.nOrderSeqNo).empty(); }));
  for (const RoadNotice& n : asker_.notices) EXPECT_EQ(n.head.nOrderSeqNo, one.nOrderSeqNo);
}

TEST_F(TradeManagerExchangeTest, QuoteModeRefusesOrders) {
  frame_->m_LoginInfo.cQuoteOnly = 'Y';
  ORDER_COMMONFRAME f = Buy(1);
  ASSERT_EQ(Send(f), 3);
  ASSERT_TRUE(PumpUntil([&] {
    for (const RoadNotice& n : asker_.notices)
      if (n.head.nResult == orders::kRefuseQuoteMode) return true;
    return false;
  })) << "notices " << asker_.notices.size();
}

TEST_F(TradeManagerExchangeTest, AModifyOfAPartlyFilledOrderReplacesWhatWasLeft) { ModifyOfAPartlyTradedOrder(); }

TEST_F(TradeManagerExchangeTest, ACancelOfARestingOrderIsAnsweredWithTheCancelsHead) {
  ORDER_COMMONFRAME f = Buy(1);
  f.nPrice = 41000;  // 4100.0, below the book's bids: rests
  ASSERT_EQ(Send(f), 3);
  ASSERT_TRUE(PumpUntil([&] { return !Answers(f.nOrderSeqNo).empty(); }));
  const RCV_CONTRACT target = *Answers(f.nOrderSeqNo).front()->Contract();
  ORDER_COMMONFRAME c = Buy(1);
  c.nOrderKind = ORDERKIND_CANCEL;
  c.cAllOrPart = '1';
  c.nTargetFrontNo = target.nFrontID;
  c.nTargetSessionNo = target.nSessionID;
  std::memcpy(c.szTargetOrderRef, target.szOrderRef, sizeof c.szTargetOrderRef);
  ASSERT_EQ(Send(c), 3);
  ASSERT_NE(c.nOrderSeqNo, f.nOrderSeqNo);
  ASSERT_TRUE(PumpUntil([&] { return !Answers(c.nOrderSeqNo).empty(); })) << "notices " << asker_.notices.size();
  const RCV_CONTRACT* cancelled = Answers(c.nOrderSeqNo).front()->Contract();
  EXPECT_EQ(std::string(cancelled->szAnswerCode, 2), "13");
  EXPECT_EQ(cancelled->cOrderStatus, '5');
  EXPECT_EQ(std::string(cancelled->szOrderRef, strnlen(cancelled->szOrderRef, 13)),
            std::string(target.szOrderRef, strnlen(target.szOrderRef, 13)));
}

TEST_F(TradeManagerKingstarTest, AModifyIsReplacedAndAnExerciseRefusedAsNotSupported) {
  ModifyOfAPartlyTradedOrder();
  if (HasFatalFailure()) return;
  CODE_TABLE* option = CCodeTableMan::GetCodeRecord("IO2701-C-4100");
  ASSERT_NE(option, nullptr);
  ORDER_COMMONFRAME x = Buy(1);
  x.nOrderKind = ORDERKIND_EXERCISE;
  x.pCodeTable = option;
  x.nPrice = 0;
  ASSERT_EQ(Send(x), 3);
  ASSERT_TRUE(PumpUntil([&] {
    for (const RoadNotice& n : frame_->relayed)
      if (n.head.nTrCode == orders::kTrExercise && n.head.nResult != 0) return true;
    return false;
  })) << "relayed " << frame_->relayed.size();
}

}  // namespace
