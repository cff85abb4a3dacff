// The main frame's trade notices (account log-in answers, settlement statement) and its
// simulation-server requests.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/mainframe/mainframe.h"
#include "core/connection/poll_routing.h"
#include "core/connection/trade_notices.h"
#include "gateway/commthread.h"
#include "gateway/simulport.h"
#include "support/mainframe_fixture.h"

namespace {

// A window that keeps the messages it is sent, with copies of the records they point to.
class MsgWnd : public CWnd {
 public:
  struct Msg {
    UINT nMsg;
    WPARAM wParam;
    std::string record;  // 117 bytes of a data reply, 87 of a notice
  };
  std::vector<Msg> got;
  MsgWnd() { CreateEx(0, AfxRegisterWndClass(0), "msgs", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr); }
  ~MsgWnd() override {
    if (::IsWindow(m_hWnd)) DestroyWindow();
  }
  int Count(UINT nMsg) const {
    int n = 0;
    for (const auto& m : got) n += m.nMsg == nMsg;
    return n;
  }

 protected:
  LRESULT WindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam) override {
    if (nMsg == WM_TIV_RCV_DATA)
      got.push_back({nMsg, wParam, std::string(reinterpret_cast<char*>(lParam), sizeof(DATA_RCVHEADER))});
    else if (nMsg == WM_TIV_NOTIFY_TRADE)
      got.push_back({nMsg, wParam, std::string(reinterpret_cast<char*>(wParam), tradenotice::kNoticeSize)});
    else if (nMsg == WM_TIV_ACCOUNTS_RELOADED)
      got.push_back({nMsg, wParam, std::string()});
    return CWnd::WindowProc(nMsg, wParam, lParam);
  }
};

class NoticeFrame : public termtest::NoGreeksFrame {
 public:
  struct Order {
    int nTr;
    int nReqWnd;
    std::string body;
  };
  std::vector<Order> orders;
  int nQueryDone = 0;
  struct Status {
    int nPopup;
    BOOL bLong;
    std::string text;
  };
  std::vector<Status> statuses;
  void ShowConnStatusNotice(int nPopupID, BOOL bLong, LPCSTR lpszText) override {
    statuses.push_back({nPopupID, bLong, lpszText != nullptr ? lpszText : ""});
  }

 protected:
  LRESULT OnSendOrder(WPARAM, LPARAM lParam) {
    auto* req = reinterpret_cast<REQ_TRADE*>(lParam);
    orders.push_back({req->nTrCode, req->nReqWnd, std::string(reinterpret_cast<char*>(req->pBody), req->nBodyLen)});
    return 3;
  }
  LRESULT OnQueryDone(WPARAM, LPARAM) {
    ++nQueryDone;
    return 1;
  }
  DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(NoticeFrame, termtest::NoGreeksFrame)
  ON_MESSAGE(WM_TIV_SEND_ORDER, &NoticeFrame::OnSendOrder)
  ON_MESSAGE(WM_TIV_ACCOUNT_QUERY_DONE, &NoticeFrame::OnQueryDone)
END_MESSAGE_MAP()

class StoreThread : public CCommThread {
 public:
  StoreThread() : CCommThread(2, 1) {
    m_pDataMan = new CCommDataDataMan;
    m_pTradeMan = new CCommTradeDataMan;
    m_pAutoMan = new CCommAutoDataMan;
  }
};

// A notice head of the trade manager.
std::vector<BYTE> Notice(int nTr, int nResult, const std::string& tag, int nDataLen = 0) {
  std::vector<BYTE> n(tradenotice::kNoticeSize, 0);
  std::string t = tag;
  t.resize(20, ' ');
  std::memcpy(n.data() + tradenotice::kNoticeTag, t.data(), 20);
  std::memcpy(n.data() + tradenotice::kNoticeKind, &nTr, 4);
  std::memcpy(n.data() + tradenotice::kNoticeResult, &nResult, 4);
  std::memcpy(n.data() + tradenotice::kNoticeEcho, "9999       investor01      ", 27);
  std::memcpy(n.data() + tradenotice::kNoticeDataLen, &nDataLen, 4);
  return n;
}

// The answer data of an account log-in.
std::vector<BYTE> LoginAnswer(const char* account, const char* broker, const char* name) {
  std::vector<BYTE> d(200, 0);
  std::memcpy(d.data() + tradenotice::kLoginAnswerAccount, account, std::strlen(account));
  std::memcpy(d.data() + tradenotice::kLoginAnswerBroker, broker, std::strlen(broker));
  std::memcpy(d.data() + tradenotice::kLoginAnswerName, name, std::strlen(name));
  return d;
}

std::string HexTag(char marker, HWND hWnd) {
  char text[16];
  std::snprintf(text, sizeof text, "%c%08X", marker, static_cast<unsigned>(gateway::HandleToInt(hWnd)));
  return text;
}

class TradeNoticeTest : public termtest::MainFrameTest {
 protected:
  void SetUp() override {
    MainFrameTest::SetUp();
    frame_ = new NoticeFrame;
    Load(frame_);
    ASSERT_NE(frame_->GetSafeHwnd(), nullptr);
    ACCOUNT_RECORD rec;
    rec.Init();
    std::memcpy(rec.szAccNo, "800123", 6);
    std::memcpy(rec.szBrokerID, "9999", 4);
    ASSERT_EQ(frame_->m_MFData.SetAccountList(&rec, 1, 0), 0);
  }
  void TearDown() override {
    if (entry_ != nullptr) entry_->pThread = nullptr;
    MainFrameTest::TearDown();
    delete thread_;
  }
  LRESULT Notify(const std::vector<BYTE>& notice, const std::vector<BYTE>* data) {
    return frame_->SendMessage(WM_TIV_NOTIFY_TRADE, reinterpret_cast<WPARAM>(notice.data()),
                               reinterpret_cast<LPARAM>(data != nullptr ? data->data() : nullptr));
  }
  void AddExchangeConnection() {
    thread_ = new StoreThread;
    entry_ = new CONNECTION_ENTRY;
    entry_->nKind = CONN_KIND_CTPAPI;
    entry_->nDeviceNo = 1;
    entry_->nState = CONN_CONNECTED;
    entry_->pThread = thread_;
    frame_->m_ConnList.Add(entry_);
  }

  NoticeFrame* frame_ = nullptr;
  StoreThread* thread_ = nullptr;
  CONNECTION_ENTRY* entry_ = nullptr;
};

TEST_F(TradeNoticeTest, AnAccountLogInCompletesTheAccountAndTellsTheOrderWindows) {
  MsgWnd asker, orderWnd;
  frame_->m_OrderWindows.Add(&orderWnd);
  const auto data = LoginAnswer("800123", "9999", "张三");
  const auto notice = Notice(tradenotice::kTrAccountLogin, 0, HexTag('0', asker.GetSafeHwnd()));
  EXPECT_EQ(Notify(notice, &data), 1);
  // The asking window got the same notice; the account its holder's name.
  ASSERT_EQ(asker.Count(WM_TIV_NOTIFY_TRADE), 1);
  EXPECT_EQ(asker.got[0].record, std::string(notice.begin(), notice.end()));
  ACCOUNT_RECORD* rec = frame_->m_MFData.CheckAccount("800123");
  ASSERT_NE(rec, nullptr);
  EXPECT_STREQ(rec->szAccName, "张三");
  EXPECT_EQ(orderWnd.Count(WM_TIV_ACCOUNTS_RELOADED), 1);
  // A window asked: the ledger is not primed.
  EXPECT_TRUE(frame_->orders.empty());
  frame_->m_OrderWindows.RemoveAll();
}

TEST_F(TradeNoticeTest, AnAnswerNobodyAskedForPrimesTheLedgerOfTheAccount) {
  const auto data = LoginAnswer("800123", "9999", "李四");
  EXPECT_EQ(Notify(Notice(tradenotice::kTrAccountLogin, 0, "0"), &data), 1);
  ASSERT_EQ(frame_->orders.size(), 2u);
  EXPECT_EQ(frame_->orders[0].nTr, tradenotice::kTrPositionQuery);
  EXPECT_EQ(frame_->orders[0].body.size(), 55u);
  EXPECT_EQ(frame_->orders[1].nTr, tradenotice::kTrFundQuery);
  EXPECT_EQ(frame_->orders[1].body.size(), 103u);
  for (const auto& o : frame_->orders) {
    EXPECT_EQ(o.body.substr(0, 4), "9999");
    EXPECT_EQ(o.body.substr(11, 6), "800123");
    EXPECT_EQ(o.nReqWnd, gateway::HandleToInt(frame_->GetSafeHwnd()));
  }
  // An account outside the table changes nothing, but the asking window still hears.
  MsgWnd asker;
  const auto other = LoginAnswer("777", "9999", "王五");
  EXPECT_EQ(Notify(Notice(tradenotice::kTrAccountLogin, 0, HexTag('0', asker.GetSafeHwnd())), &other), 1);
  EXPECT_EQ(asker.Count(WM_TIV_NOTIFY_TRADE), 1);
  EXPECT_EQ(frame_->m_MFData.CheckAccount("777"), nullptr);
}

TEST_F(TradeNoticeTest, NoticeKindsAndResultsThatAskForNothingFurther) {
  const auto data = LoginAnswer("800123", "9999", "x");
  // The same password again: no message, handled.
  EXPECT_EQ(Notify(Notice(tradenotice::kTrAccountLogin, tradenotice::kResultSamePassword, "0"), &data), 1);
  EXPECT_TRUE(frame_->orders.empty());
  // The settlement statement goes on to the account-query handler.
  EXPECT_EQ(Notify(Notice(tradenotice::kTrSettlement, 0, "0"), &data), 0);
  EXPECT_EQ(frame_->nQueryDone, 1);
  EXPECT_EQ(Notify(Notice(tradenotice::kTrSettlement, 5, "0"), &data), 0);
  EXPECT_EQ(frame_->nQueryDone, 1);
  EXPECT_EQ(Notify(Notice(53000, 0, "0"), &data), 0);
}

TEST_F(TradeNoticeTest, ARegistrationCheckRemovesTheSessionItLeft) {
  AddExchangeConnection();
  const auto data = LoginAnswer("800123", "9999", "x");
  EXPECT_EQ(Notify(Notice(tradenotice::kTrAccountLogin, 0, "\t"), &data), 1);
  CPtrArray entries;
  thread_->GetSendPacket(entries);
  ASSERT_EQ(entries.GetSize(), 1);
  auto* e = static_cast<SEND_PACKET_ENTRY*>(entries[0]);
  DATA_REQHEADER head;
  int len = 0;
  std::memcpy(&head, e->pData + 4, sizeof head);
  std::memcpy(&len, e->pData + 44, 4);
  EXPECT_EQ(head.nTrCode, tradenotice::kTrRemoveSession);
  EXPECT_EQ(head.nDeviceID, 2);
  EXPECT_EQ(len, 27);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(e->pData + 48), 27), "9999       investor01      ");
  FreeSendPacketEntry(e);
  // No ledger priming, no account change for a check.
  EXPECT_TRUE(frame_->orders.empty());
}

TEST_F(TradeNoticeTest, ExchangeStatusRepliesBecomeStatusNotices) {
  auto send = [&](int nStatus, int nPopup, const char* name, const char* text, int nResult = 0) {
    std::vector<BYTE> r(sizeof(DATA_RCVHEADER) + 200, 0);
    auto* head = reinterpret_cast<DATA_RCVHEADER*>(r.data());
    head->nDeviceID = 2;
    head->nTrCode = 59000;
    head->nResult = nResult;
    BYTE* body = r.data() + sizeof(DATA_RCVHEADER);
    std::memcpy(body + tradenotice::kStatusPopupID, &nPopup, 4);
    std::memcpy(body + tradenotice::kStatusName, name, std::strlen(name));
    std::memcpy(body + tradenotice::kStatusValue, &nStatus, 4);
    std::memcpy(body + tradenotice::kStatusText, text, std::strlen(text));
    frame_->SendMessage(WM_TIV_RCV_DATA, 200, reinterpret_cast<LPARAM>(r.data()));
  };
  CString reconnected, reconnecting;
  reconnected.LoadString(60062);
  reconnected.Replace("%1", "CTP1");
  reconnecting.LoadString(60061);
  reconnecting.Replace("%1", "CTP1");
  ASSERT_NE(reconnected.Find("CTP1"), -1) << "string 60062";
  ASSERT_NE(reconnecting.Find("CTP1"), -1) << "string 60061";
  send(11, 101, "  CTP1  ", "");
  send(5, 100, "CTP1", "");
  send(12, 100, "CTP1", "free words");
  send(11, 0, "CTP1", "");        // no pop-up id: nothing
  send(11, 101, "CTP1", "", 9);   // an error reply: nothing
  ASSERT_EQ(frame_->statuses.size(), 3u);
  EXPECT_EQ(frame_->statuses[0].nPopup, 101);
  EXPECT_TRUE(frame_->statuses[0].bLong);
  EXPECT_EQ(frame_->statuses[0].text, std::string(reconnected));
  EXPECT_FALSE(frame_->statuses[1].bLong);
  EXPECT_EQ(frame_->statuses[1].text, std::string(reconnecting));
  EXPECT_FALSE(frame_->statuses[2].bLong);
  EXPECT_EQ(frame_->statuses[2].text, "free words");
}

DATA_REQRECORD SimRequest(int nTr, BYTE* body, const char* tag) {
  DATA_REQRECORD r;
  r.hdr.Init();
  r.hdr.nTrCode = nTr;
  std::memcpy(r.hdr.szReqTag, tag, std::strlen(tag));
  r.pInData = body;
  return r;
}

TEST_F(TradeNoticeTest, AFailedSimulationConnectionAnswersEveryWaitingRequest) {
  // A server that is not there.
  folder_->Write("SysFiles/Default/SimulationServer.cfg", "[SIMULATIONSERVER]\naddr=127.0.0.1\nport=1\n");
  frame_->m_LoginInfo.cMode = 'N';
  MsgWnd owner;
  BYTE body[kSimRequestBodySize] = {};
  DATA_REQRECORD first = SimRequest(kTrSimOrder, body, "FIRST");
  DATA_REQRECORD second = SimRequest(kTrSimOrder, body, "SECOND");
  DATA_REQRECORD unlisted = SimRequest(1002, body, "OTHER");
  const WPARAM key = reinterpret_cast<WPARAM>(owner.GetSafeHwnd());
  EXPECT_EQ(frame_->SendMessage(WM_TIV_SIM_REQUEST, key, reinterpret_cast<LPARAM>(&first)), 1);
  EXPECT_EQ(frame_->SendMessage(WM_TIV_SIM_REQUEST, key, reinterpret_cast<LPARAM>(&second)), 1);
  EXPECT_EQ(frame_->SendMessage(WM_TIV_SIM_REQUEST, key, reinterpret_cast<LPARAM>(&unlisted)), 1);
  CSimulationLink* link = frame_->GetSimulationLink();
  EXPECT_EQ(link->GetCount(), 2);
  EXPECT_TRUE(link->m_bConnecting);

  EXPECT_TRUE(frame_->HandleSimSocketState(0, reinterpret_cast<LPARAM>(link->Socket())));
  ASSERT_EQ(owner.Count(WM_TIV_RCV_DATA), 2);
  const auto* last = reinterpret_cast<const DATA_RCVHEADER*>(owner.got[0].record.data());
  const auto* firstReply = reinterpret_cast<const DATA_RCVHEADER*>(owner.got[1].record.data());
  EXPECT_EQ(owner.got[0].wParam, 30u);
  EXPECT_EQ(std::string(last->szReqTag, 6), "SECOND");
  EXPECT_EQ(std::string(firstReply->szReqTag, 5), "FIRST");
  EXPECT_EQ(last->nResult, kSimFailResult);
  EXPECT_EQ(last->nTrCode, kTrSimOrder);
  EXPECT_STREQ(last->szMessage, "Simulation Server Connect Fail => ErrorCode[0]");
  EXPECT_EQ(link->GetCount(), 0);
  EXPECT_FALSE(link->m_bConnecting);
  // Another socket's state is not the simulation port's.
  EXPECT_FALSE(frame_->HandleSimSocketState(0, 12345));
}

TEST_F(TradeNoticeTest, ReleasingTheLastOwnerEndsTheAttempt) {
  folder_->Write("SysFiles/Default/SimulationServer.cfg", "[SIMULATIONSERVER]\naddr=127.0.0.1\nport=1\n");
  frame_->m_LoginInfo.cMode = 'N';
  MsgWnd a, b;
  BYTE body[kSimRequestBodySize] = {};
  DATA_REQRECORD r = SimRequest(kTrSimOrder, body, "A");
  frame_->SendMessage(WM_TIV_SIM_REQUEST, reinterpret_cast<WPARAM>(a.GetSafeHwnd()), reinterpret_cast<LPARAM>(&r));
  frame_->SendMessage(WM_TIV_SIM_REQUEST, reinterpret_cast<WPARAM>(b.GetSafeHwnd()), reinterpret_cast<LPARAM>(&r));
  CSimulationLink* link = frame_->GetSimulationLink();
  ASSERT_EQ(link->GetCount(), 2);
  EXPECT_EQ(frame_->SendMessage(WM_TIV_SIM_RELEASE, reinterpret_cast<WPARAM>(a.GetSafeHwnd()), 0), 0);
  EXPECT_EQ(link->GetCount(), 1);
  EXPECT_TRUE(link->m_bConnecting);
  frame_->SendMessage(WM_TIV_SIM_RELEASE, reinterpret_cast<WPARAM>(b.GetSafeHwnd()), 0);
  EXPECT_EQ(link->GetCount(), 0);
  EXPECT_FALSE(link->m_bConnecting);
  EXPECT_FALSE(link->Socket()->IsConnectStatus());
}

}  // namespace
