// The main frame's poll of its connection threads: data replies reach the window that
// asked (or the frame), local error replies for connections that are down, trade results
// reach the frame as the trade record, real-time updates reach the registered receivers.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/mainframe/mainframe.h"
#include "core/connection/poll_routing.h"
#include "gateway/commthread.h"
#include "gateway/packetconv.h"
#include "gateway/rtregister.h"
#include "support/mainframe_fixture.h"
#include "platform/testing/display.h"

namespace {

// A connection thread that is never started: its receive stores are filled by the test.
class StoreThread : public CCommThread {
 public:
  StoreThread(long nKind, long nNo) : CCommThread(nKind, nNo) {
    m_pDataMan = new CCommDataDataMan;
    m_pAutoMan = new CCommAutoDataMan;
    m_pTradeMan = new CCommTradeDataMan;
  }
  // The data requests queued for sending: {requesting window, TR, body}.
  struct Sent {
    int nWnd;
    int nTr;
    std::string body;
  };
  std::vector<Sent> TakeSent() {
    CPtrArray entries;
    GetSendPacket(entries);
    std::vector<Sent> out;
    for (INT_PTR i = 0; i < entries.GetSize(); ++i) {
      auto* e = static_cast<SEND_PACKET_ENTRY*>(entries[i]);
      if (e->nKind == gateway::kSendData) {
        Sent s;
        DATA_REQHEADER head;
        int len = 0;
        std::memcpy(&s.nWnd, e->pData, 4);
        std::memcpy(&head, e->pData + 4, sizeof head);
        std::memcpy(&len, e->pData + 44, 4);
        s.nTr = head.nTrCode;
        s.body.assign(reinterpret_cast<char*>(e->pData + 48), len);
        out.push_back(s);
      }
      FreeSendPacketEntry(e);
    }
    return out;
  }
};

// A window that keeps every data reply it is sent.
class ReplyWnd : public CWnd {
 public:
  struct Reply {
    int nBodyLen;
    DATA_RCVHEADER head;
    std::string body;
  };
  std::vector<Reply> replies;
  ReplyWnd() { CreateEx(0, AfxRegisterWndClass(0), "replies", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr); }
  ~ReplyWnd() override {
    if (::IsWindow(m_hWnd)) DestroyWindow();
  }
  int Handle() const { return gateway::HandleToInt(m_hWnd); }

 protected:
  LRESULT OnRcvData(WPARAM wParam, LPARAM lParam) {
    Reply r;
    r.nBodyLen = static_cast<int>(wParam);
    std::memcpy(&r.head, reinterpret_cast<void*>(lParam), sizeof r.head);
    r.body.assign(reinterpret_cast<char*>(lParam) + sizeof(DATA_RCVHEADER), r.nBodyLen > 0 ? r.nBodyLen : 0);
    replies.push_back(r);
    return 0;
  }
  DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(ReplyWnd, CWnd)
  ON_MESSAGE(WM_TIV_RCV_DATA, &ReplyWnd::OnRcvData)
END_MESSAGE_MAP()

// A frame that keeps the trade records and its own data replies.
class RecordingFrame : public termtest::NoGreeksFrame {
 public:
  struct Trade {
    RCV_TRADE rec;
    std::string body;
  };
  std::vector<Trade> trades;
  std::vector<int> ownReplies;  // TR codes

 protected:
  LRESULT OnRcvTrade(WPARAM wParam, LPARAM) {
    Trade t;
    std::memcpy(&t.rec, reinterpret_cast<void*>(wParam), sizeof t.rec);
    t.body.assign(reinterpret_cast<char*>(t.rec.pBody), t.rec.nBodyLen);
    trades.push_back(t);
    return 0;
  }
  LRESULT OnRcvData(WPARAM wParam, LPARAM lParam) {
    ownReplies.push_back(reinterpret_cast<DATA_RCVHEADER*>(lParam)->nTrCode);
    return CMainFrame::OnTivRcvData(wParam, lParam);
  }
  DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(RecordingFrame, termtest::NoGreeksFrame)
  ON_MESSAGE(WM_TIV_RCV_TRADE, &RecordingFrame::OnRcvTrade)
  ON_MESSAGE(WM_TIV_RCV_DATA, &RecordingFrame::OnRcvData)
END_MESSAGE_MAP()

// A receiver of pushed records.
class Receiver : public CIFAutoCommRcv {
 public:
  struct Push {
    int nDevice;
    int nKind;
    std::string body;
  };
  std::vector<Push> pushes;
  int RcvAutoUpdateData(LONG nLen, BYTE* pData) override {
    auto* p = reinterpret_cast<RT_PUSH*>(pData);
    pushes.push_back({p->nDeviceID, p->nKind,
                      std::string(reinterpret_cast<char*>(p->pData), nLen - basekit::kRtPushHeadLen)});
    return 1;
  }
  unsigned int GetScreenID() override { return 7; }
};

std::string Tag(const char* text) {
  std::string s(text);
  s.resize(20, ' ');
  return s;
}

COMM_RCVHEADER Head(int nTr, int nRequester, const char* tag, int nBodyLen, int nResult = 0, int nKind = 1) {
  COMM_RCVHEADER h;
  std::memset(&h, 0, sizeof h);
  h.nBodyLen = nBodyLen;
  h.nRequester = nRequester;
  h.nMsgKind = nKind;
  std::memcpy(h.szReqTag, Tag(tag).data(), 20);
  h.nTrCode = nTr;
  h.nResult = nResult;
  return h;
}

SVR_APPHEADER App(const char* message) {
  SVR_APPHEADER a;
  std::memset(&a, ' ', sizeof a);
  a.cStatus = 'N';
  std::memcpy(a.szMessage + 3, message, std::strlen(message));
  return a;
}

class PollRoutingTest : public termtest::MainFrameTest {
 protected:
  void SetUp() override {
    MainFrameTest::SetUp();
    frame_ = new RecordingFrame;
    Load(frame_);
    ASSERT_NE(frame_->GetSafeHwnd(), nullptr);
  }
  void TearDown() override {
    // The frame's list owns the entries; the threads are the test's.
    for (auto* e : entries_) e->pThread = nullptr;
    MainFrameTest::TearDown();
    for (auto* t : threads_) delete t;
  }
  // A connection entry of that kind and state with a store thread.
  StoreThread* AddConnection(int nKind, int nState, const char* name) {
    auto* thread = new StoreThread(nKind, nKind == CONN_KIND_CTPAPI ? 1 : 0);
    auto* entry = new CONNECTION_ENTRY;
    entry->nKind = nKind;
    entry->nDeviceNo = nKind == CONN_KIND_CTPAPI ? 1 : 0;
    entry->nState = nState;
    entry->pThread = thread;
    if (entry->pTrayIcon != nullptr) entry->pTrayIcon->m_strName = name;
    frame_->m_ConnList.Add(entry);
    threads_.push_back(thread);
    entries_.push_back(entry);
    return thread;
  }

  RecordingFrame* frame_ = nullptr;
  std::vector<StoreThread*> threads_;
  std::vector<CONNECTION_ENTRY*> entries_;
};

TEST_F(PollRoutingTest, RepliesReachTheirWindowOrTheFrameInQueueOrder) {
  StoreThread* thread = AddConnection(CONN_KIND_TIVSVR, CONN_CONNECTED, "数据");
  ReplyWnd wnd;
  // A user-screen reply keeps its body as the server sent it, even for a converted TR;
  // an empty body comes with the head only.
  const std::string body = std::string("\0\0\0\x02", 4) + "raw bytes";
  COMM_RCVHEADER h1 = Head(1004, wnd.Handle(), "SCRIPT01", int(body.size()));
  SVR_APPHEADER a1 = App("done");
  ASSERT_EQ(thread->AddDataRcvData(&h1, &a1, reinterpret_cast<const BYTE*>(body.data())), 1);
  COMM_RCVHEADER h2 = Head(1004, wnd.Handle(), "SCRIPT02", 0);
  ASSERT_EQ(thread->AddDataRcvData(&h2, &a1, nullptr), 1);
  // No window: the frame gets it, and its own table decides (4001: registered).
  COMM_RCVHEADER h3 = Head(4001, 0, "SCRIPT03", 0, 0);
  // A reply the converter refuses (a TR without a layout) is dropped.
  COMM_RCVHEADER h4 = Head(424242, wnd.Handle(), "MAIN", 0, 0);
  ASSERT_EQ(thread->AddDataRcvData(&h4, &a1, nullptr), 1);
  ASSERT_EQ(thread->AddDataRcvData(&h3, &a1, nullptr), 1);
  frame_->m_LoginInfo.cReg = 'N';

  frame_->OnPollTick();
  ASSERT_EQ(wnd.replies.size(), 2u);
  EXPECT_EQ(wnd.replies[0].body, body);
  EXPECT_EQ(wnd.replies[0].head.nTrCode, 1004);
  EXPECT_EQ(wnd.replies[0].head.nDeviceID, 1);
  EXPECT_EQ(wnd.replies[0].head.cStatus, 'N');
  EXPECT_EQ(std::string(wnd.replies[0].head.szReqTag, 8), "SCRIPT01");
  EXPECT_STREQ(wnd.replies[0].head.szMessage, "done");
  EXPECT_EQ(wnd.replies[1].nBodyLen, 0);
  EXPECT_EQ(std::string(wnd.replies[1].head.szReqTag, 8), "SCRIPT02");
  // The frame's own reply table ran for TR 4001.
  EXPECT_EQ(frame_->m_LoginInfo.cReg, 'Y');
  EXPECT_EQ(frame_->ownReplies, std::vector<int>{4001});
  // Nothing is left for the next tick.
  frame_->OnPollTick();
  EXPECT_EQ(wnd.replies.size(), 2u);
}

TEST_F(PollRoutingTest, ARequestToAConnectionThatIsDownIsAnsweredLocally) {
  StoreThread* thread = AddConnection(CONN_KIND_TIVSVR, CONN_STARTING, "行情");
  ReplyWnd wnd;
  const std::string packet = "ready packet";
  DATA_REQRECORD rec;
  rec.hdr.Init();
  rec.hdr.nReserved = 1;
  std::memcpy(rec.hdr.szReqTag, Tag("ASK").data(), 20);
  rec.hdr.nTrCode = 1271;
  rec.pInData = const_cast<char*>(packet.data());
  RAW_REQUEST_INFO info{&wnd, int(packet.size())};
  EXPECT_EQ(frame_->SendMessage(WM_TIV_REQUEST_DATA_RAW, reinterpret_cast<WPARAM>(&info),
                                reinterpret_cast<LPARAM>(&rec)),
            1);
  EXPECT_TRUE(thread->TakeSent().empty());
  frame_->OnPollTick();
  ASSERT_EQ(wnd.replies.size(), 1u);
  const auto& r = wnd.replies[0];
  EXPECT_EQ(r.head.nResult, kLocalErrorResult);
  EXPECT_EQ(r.head.nTrCode, 1271);
  EXPECT_EQ(r.nBodyLen, 0);
  EXPECT_EQ(std::string(r.head.szReqTag, 3), "ASK");
  CString expected;
  expected.LoadString(63081);
  ASSERT_NE(expected.Find("%1"), -1) << "string 63081";
  expected.Replace("%1", "行情");
  EXPECT_STREQ(r.head.szMessage, static_cast<LPCSTR>(expected));

  // Connected: the packet is queued on the thread, unchanged.
  entries_[0]->nState = CONN_CONNECTED;
  EXPECT_EQ(frame_->SendMessage(WM_TIV_REQUEST_DATA_RAW, reinterpret_cast<WPARAM>(&info),
                                reinterpret_cast<LPARAM>(&rec)),
            1);
  auto sent = thread->TakeSent();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].nWnd, wnd.Handle());
  EXPECT_EQ(sent[0].nTr, 1271);
  EXPECT_EQ(sent[0].body, packet);

  // No connection of the kind, or an entry without a thread: 0 and nothing queued.
  rec.hdr.nDeviceID = CONN_KIND_CTPAPI;
  EXPECT_EQ(frame_->SendMessage(WM_TIV_REQUEST_DATA_RAW, reinterpret_cast<WPARAM>(&info),
                                reinterpret_cast<LPARAM>(&rec)),
            0);
  rec.hdr.nDeviceID = CONN_KIND_TIVSVR;
  entries_[0]->pThread = nullptr;
  EXPECT_EQ(frame_->SendMessage(WM_TIV_REQUEST_DATA_RAW, reinterpret_cast<WPARAM>(&info),
                                reinterpret_cast<LPARAM>(&rec)),
            0);
  entries_[0]->pThread = thread;
}

TEST_F(PollRoutingTest, DataRequestsAreBuiltForTheConnectionTheyName) {
  StoreThread* thread = AddConnection(CONN_KIND_TIVSVR, CONN_CONNECTED, "数据");
  ReplyWnd wnd;
  TR1004_INPUT in;
  std::string codes(31, '\0');
  std::memcpy(codes.data(), "IF2612", 6);
  in.nCount = 1;
  in.pCodes = codes.data();
  DATA_REQRECORD rec;
  rec.hdr.Init();
  rec.hdr.nTrCode = 1004;
  rec.pInData = &in;
  EXPECT_EQ(frame_->SendMessage(WM_TIV_REQUEST_DATA, reinterpret_cast<WPARAM>(wnd.GetSafeHwnd()),
                                reinterpret_cast<LPARAM>(&rec)),
            1);
  auto sent = thread->TakeSent();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].nTr, 1004);
  EXPECT_NE(sent[0].body.find("IF2612"), std::string::npos);
  // A TR the converter does not know builds no packet.
  rec.hdr.nTrCode = 424242;
  EXPECT_EQ(frame_->SendMessage(WM_TIV_REQUEST_DATA, reinterpret_cast<WPARAM>(wnd.GetSafeHwnd()),
                                reinterpret_cast<LPARAM>(&rec)),
            0);
  EXPECT_TRUE(thread->TakeSent().empty());
}

TEST_F(PollRoutingTest, TradeResultsReachTheFrameAsTradeRecords) {
  StoreThread* thread = AddConnection(CONN_KIND_CTPAPI, CONN_CONNECTED, "交易");
  COMM_RCVHEADER h = Head(53000, 0x1234, "ORDER", 5, 0, 3);
  BYTE th[gateway::kTradeResultHeadSize];
  for (int i = 0; i < int(sizeof th); ++i) th[i] = BYTE('a' + i % 26);
  std::memcpy(th, "0042", 4);
  std::memcpy(th + 4, "  17", 4);
  std::memcpy(th + 8, "00000123456", 11);
  const int i80 = 7, i84 = -8, i88 = 9;
  const short s92 = 300;
  std::memcpy(th + 80, &i80, 4);
  std::memcpy(th + 84, &i84, 4);
  std::memcpy(th + 88, &i88, 4);
  std::memcpy(th + 92, &s92, 2);
  ASSERT_EQ(thread->AddTradeRcvData(&h, th, reinterpret_cast<const BYTE*>("hello")), 1);
  frame_->OnPollTick();
  ASSERT_EQ(frame_->trades.size(), 1u);
  const RCV_TRADE& r = frame_->trades[0].rec;
  EXPECT_EQ(frame_->trades[0].body, "hello");
  EXPECT_EQ(r.nDeviceID, 2);
  EXPECT_EQ(r.nDeviceNo, 1);
  EXPECT_EQ(std::string(r.szReqTag, 5), "ORDER");
  EXPECT_EQ(r.nReqWnd, 0x1234);
  EXPECT_EQ(r.nTrCode, 53000);
  EXPECT_EQ(r.nValue1, 42);
  EXPECT_EQ(r.nValue2, 17);
  EXPECT_EQ(r.nValue3, 123456);
  EXPECT_EQ(r.cReqFlag, char(th[19]));
  EXPECT_EQ(std::string(r.szAccountNo, 15), std::string(reinterpret_cast<char*>(th) + 20, 15));
  EXPECT_EQ(std::string(r.szReserved1, 5), std::string(reinterpret_cast<char*>(th) + 35, 5));
  EXPECT_EQ(r.cReserved2, char(th[40]));
  EXPECT_EQ(std::memcmp(&r.nTargetFrontNo, th + 59, 4), 0);
  EXPECT_EQ(std::memcmp(&r.nTargetSessionNo, th + 63, 4), 0);
  EXPECT_EQ(std::string(r.szTargetOrderRef, 13), std::string(reinterpret_cast<char*>(th) + 67, 13));
  EXPECT_EQ(r.nOrderKind, 7);
  int broker4 = 0;
  std::memcpy(&broker4, r.szBrokerID, 4);
  EXPECT_EQ(broker4, -8);
  EXPECT_EQ(std::memcmp(r.szBrokerID + 4, &i88, 4), 0);
  EXPECT_EQ(std::memcmp(r.szBrokerID + 8, &s92, 2), 0);
  EXPECT_EQ(r.szBrokerID[10], char(th[94]));
  EXPECT_EQ(std::string(r.szAccountID, 16), std::string(reinterpret_cast<char*>(th) + 95, 16));
  EXPECT_EQ(r.nBodyLen, 5);
}

TEST_F(PollRoutingTest, ALocalTradeTextGoesThroughTheTradeDrain) {
  AddConnection(CONN_KIND_CTPAPI, CONN_CONNECTED, "交易");
  REQ_TRADE req;
  std::memset(&req, ' ', sizeof req);
  const int two = 2;
  std::memcpy(req.szHead0, &two, 4);
  std::memcpy(req.szReqTag, Tag("CHART").data(), 20);
  req.nReqWnd = 0x55;
  req.nTrCode = 53000;
  req.nValue1 = 12;
  req.nBodyLen = 0;
  req.pBody = nullptr;
  // A count of 0, or no number, queues nothing.
  EXPECT_EQ(frame_->SendMessage(WM_TIV_SEND_TRADE_TEXT, reinterpret_cast<WPARAM>(&req),
                                reinterpret_cast<LPARAM>("0|nothing")),
            0);
  EXPECT_EQ(frame_->SendMessage(WM_TIV_SEND_TRADE_TEXT, reinterpret_cast<WPARAM>(&req),
                                reinterpret_cast<LPARAM>("x|nothing")),
            0);
  frame_->OnPollTick();
  EXPECT_TRUE(frame_->trades.empty());
  EXPECT_EQ(frame_->SendMessage(WM_TIV_SEND_TRADE_TEXT, reinterpret_cast<WPARAM>(&req),
                                reinterpret_cast<LPARAM>("7|order refused")),
            1);
  frame_->OnPollTick();
  ASSERT_EQ(frame_->trades.size(), 1u);
  const RCV_TRADE& r = frame_->trades[0].rec;
  EXPECT_EQ(frame_->trades[0].body, "order refused");
  EXPECT_EQ(r.nResult, 7);
  EXPECT_EQ(r.nReqWnd, 0x55);
  EXPECT_EQ(r.nTrCode, 53000);
  EXPECT_EQ(std::string(r.szReqTag, 5), "CHART");
  EXPECT_EQ(r.nValue1, 12);  // the request's integer echoed as decimal text
  // A kind without a connection: 0.
  std::memcpy(req.szHead0, "\1\0\0\0", 4);
  EXPECT_EQ(frame_->SendMessage(WM_TIV_SEND_TRADE_TEXT, reinterpret_cast<WPARAM>(&req),
                                reinterpret_cast<LPARAM>("3|x")),
            0);
}

}  // namespace
