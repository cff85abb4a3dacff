// The connection thread base: the receive stores and their drains, the send queue and the
// waiting list, starting and closing, the thread's network log.
#include <atomic>
#include <filesystem>
#include <fstream>

#include "gwtest.h"

using namespace gwtest;

namespace {

// A minimal concrete thread: it supplies the stores the base class fills and drains, and turns the
// virtual hooks into values a test can set or watch. It opens no connection of its own.
class StoreThread : public CCommThread {
 public:
  StoreThread() : CCommThread(2, 5) {
    m_pDataMan = new CCommDataDataMan;
    m_pAutoMan = new CCommAutoDataMan;
    m_pTradeMan = new CCommTradeDataMan;
  }
  // The result decides the thread's life: 1 keeps it running, 0 makes it end at once, which the
  // second CommThreadLife test relies on.
  int Running() override {
    running = 1;
    return startResult;
  }
  // Only counts the call and leaves the queue alone, so a wake-up can be observed apart from any
  // sending.
  int OnNotifySendPacketData() override {
    ++wakeUps;
    return 1;
  }
  CString GetMessageLogFileName() override { return logName; }
  int startResult = 1;
  std::atomic<LONG> running{0};  // read by the test's thread
  std::atomic<LONG> wakeUps{0};
  CString logName;
};

// The length is given apart from any body, so a test can build a header that disagrees with the
// body it passes.
COMM_RCVHEADER RcvHead(int tr, int len) {
  COMM_RCVHEADER h{};
  h.nBodyLen = len;
  h.nTrCode = tr;
  h.nMsgKind = 1;
  memset(h.szReqTag, ' ', 20);
  return h;
}

class CommThreadTest : public ::testing::Test {
 protected:
  void SetUp() override { EnsureApp(); }
  // With no thread running, adds and drains all happen on the test's own thread, and the results
  // do not depend on timing.
  StoreThread thread_;  // never started
};

TEST_F(CommThreadTest, DrainsMoveEveryRecordInOrder) {
  SVR_APPHEADER app;
  memset(&app, ' ', sizeof app);
  // The records differ in both TR code and text (1100 with "body0" up to 1102 with "body2"), so a
  // swapped order or a mixed-up body would show.
  for (int i = 0; i < 3; ++i) {
    std::string body = "body" + std::to_string(i);
    COMM_RCVHEADER h = RcvHead(1100 + i, int(body.size()));
    ASSERT_EQ(thread_.AddDataRcvData(&h, &app, reinterpret_cast<const BYTE*>(body.data())), 1);
  }
  COMM_RCVHEADER empty = RcvHead(1130, 0);
  // For data records an empty body is valid: length 0 with a null pointer is stored, and the
  // drained item has a null pBody.
  ASSERT_EQ(thread_.AddDataRcvData(&empty, &app, nullptr), 1);

  CPtrArray got;
  ASSERT_TRUE(thread_.GetDataSvrData(got));
  ASSERT_EQ(got.GetSize(), 4);
  for (int i = 0; i < 3; ++i) {
    auto* item = static_cast<DATA_RCVITEM*>(got[i]);
    EXPECT_EQ(item->head.nTrCode, 1100 + i);
    EXPECT_EQ(Bytes(item->pBody, size_t(item->head.nBodyLen)), "body" + std::to_string(i));
  }
  EXPECT_EQ(static_cast<DATA_RCVITEM*>(got[3])->pBody, nullptr);
  // The store is empty now: FALSE into an empty array, TRUE into one that holds records.
  CPtrArray none;
  EXPECT_FALSE(thread_.GetDataSvrData(none));
  EXPECT_EQ(none.GetSize(), 0);
  EXPECT_TRUE(thread_.GetDataSvrData(got));
  EXPECT_EQ(got.GetSize(), 4);
  // A drain hands the items over to the caller, who has to free each one with the function for its
  // record type.
  for (INT_PTR i = 0; i < got.GetSize(); ++i) FreeDataRcvItem(static_cast<DATA_RCVITEM*>(got[i]));
}

TEST_F(CommThreadTest, RecordsWithoutTheirPartsAreRefused) {
  SVR_APPHEADER app{};
  BYTE trade[gateway::kTradeResultHeadSize] = {};
  // Automatic updates and trade results need a body. With length 0 they are refused even though a
  // body pointer is given.
  COMM_RCVHEADER h = RcvHead(50000, 0);
  EXPECT_EQ(thread_.AddAutoRcvData(&h, reinterpret_cast<const BYTE*>("x")), 0);
  EXPECT_EQ(thread_.AddTradeRcvData(&h, trade, reinterpret_cast<const BYTE*>("x")), 0);
  // From here the length is 1, so the refusals come from a missing pointer: the body, the trade
  // head, the server's application header or the receive header.
  h.nBodyLen = 1;
  EXPECT_EQ(thread_.AddAutoRcvData(&h, nullptr), 0);
  EXPECT_EQ(thread_.AddTradeRcvData(&h, trade, nullptr), 0);
  EXPECT_EQ(thread_.AddTradeRcvData(&h, nullptr, reinterpret_cast<const BYTE*>("x")), 0);
  EXPECT_EQ(thread_.AddDataRcvData(&h, nullptr, reinterpret_cast<const BYTE*>("x")), 0);
  EXPECT_EQ(thread_.AddDataRcvData(nullptr, &app, nullptr), 0);
  EXPECT_EQ(thread_.AddDataRcvData(&h, &app, nullptr), 0);  // a length without its body
  CPtrArray got;
  // All three drains come back FALSE, which shows that a refused record leaves nothing behind in
  // its store.
  EXPECT_FALSE(thread_.GetAutoUpdateSvrData(got));
  EXPECT_FALSE(thread_.GetTradeDataSvrData(got));
  EXPECT_FALSE(thread_.GetDataSvrData(got));

  // The same header is accepted once its parts are present, so the refusals above were not caused
  // by the header itself.
  EXPECT_EQ(thread_.AddAutoRcvData(&h, reinterpret_cast<const BYTE*>("y")), 1);
  EXPECT_EQ(thread_.AddTradeRcvData(&h, trade, reinterpret_cast<const BYTE*>("z")), 1);
  EXPECT_TRUE(thread_.GetAutoUpdateSvrData(got));
  EXPECT_EQ(static_cast<AUTO_RCVITEM*>(got[0])->pBody[0], 'y');
  FreeAutoRcvItem(static_cast<AUTO_RCVITEM*>(got[0]));
  // The item was just freed and drains add to what the array already holds. Without this, got[0]
  // would still be the freed update when the trade record is read.
  got.RemoveAll();
  EXPECT_TRUE(thread_.GetTradeDataSvrData(got));
  EXPECT_EQ(static_cast<TRADE_RCVITEM*>(got[0])->pBody[0], 'z');
  FreeTradeRcvItem(static_cast<TRADE_RCVITEM*>(got[0]));
}

TEST_F(CommThreadTest, DataRequestsQueueTheWindowHeadLengthAndBody) {
  DATA_REQHEADER head = Head(1130, "NN0N", "SCREEN");
  HWND wnd = gateway::IntToHandle(0x4321);
  ASSERT_EQ(thread_.SendDataPacket(wnd, &head, nullptr, 0, 0), 1);
  ASSERT_EQ(thread_.SendDataPacket(wnd, &head, reinterpret_cast<const BYTE*>("abc"), 3, 0), 1);
  // A negative length counts as no body: the request is queued and its stored length is 0, as the
  // loop below checks for i = 2.
  ASSERT_EQ(thread_.SendDataPacket(wnd, &head, nullptr, -4, 0), 1);  // no body
  EXPECT_EQ(thread_.SendDataPacket(wnd, &head, nullptr, 5, 0), 0);   // a length without a body
  // One byte over the limit, so this is the smallest body that must be refused.
  std::vector<BYTE> big(gateway::kMaxRequestBody + 1);
  EXPECT_EQ(thread_.SendDataPacket(wnd, &head, big.data(), int(big.size()), 0), 0);
  EXPECT_EQ(thread_.SendDataPacket(wnd, nullptr, nullptr, 0, 0), 0);

  CPtrArray entries;
  // Of the six calls only the three accepted ones were queued. The second call returns 0 because
  // the first took the whole queue.
  ASSERT_EQ(thread_.GetSendPacket(entries), 3);
  EXPECT_EQ(thread_.GetSendPacket(entries), 0);
  for (INT_PTR i = 0; i < 3; ++i) {
    auto* e = static_cast<SEND_PACKET_ENTRY*>(entries[i]);
    EXPECT_EQ(e->nKind, gateway::kSendData);
    // The block holds the window in 4 bytes, the 40-byte head, the length in 4 bytes and then the
    // body. The length is therefore at 4 + 40 = 44 and the body at 48. The connection thread reads
    // queued requests by the same offsets.
    int w, len;
    memcpy(&w, e->pData, 4);
    memcpy(&len, e->pData + 44, 4);
    EXPECT_EQ(w, 0x4321);
    EXPECT_EQ(memcmp(e->pData + 4, &head, 40), 0);
    EXPECT_EQ(len, i == 1 ? 3 : 0);
    if (i == 1) {
      EXPECT_EQ(Bytes(e->pData + 48, 3), "abc");
    }
    FreeSendPacketEntry(e);
  }
}

TEST_F(CommThreadTest, AParkedTradeFrameReplacesTheOneWithTheSameHead) {
  REQ_TRADE a{};
  // Clears the whole struct, padding included, since the heads are compared as raw bytes further
  // down.
  memset(&a, 0, sizeof a);
  a.nTrCode = 52001;
  memcpy(a.szUserID, "demo01", 6);
  a.nBodyLen = 4;
  BYTE bodyA[] = "AAAA", bodyB[] = "BBBB", bodyC[] = "CCCC";
  a.pBody = bodyA;
  // Only the body pointer differs from a. The two still count as the same frame, so the pointer
  // plays no part in the match.
  REQ_TRADE b = a;
  b.pBody = bodyB;
  REQ_TRADE c = a;
  c.nTrCode = 52002;
  c.pBody = bodyC;
  // The order a, c, b tells two kinds of replacement apart. Overwriting in place would leave b
  // before c, while dropping a and appending b leaves c first.
  ASSERT_EQ(thread_.SendTradePacket(&a, 1), 1);
  ASSERT_EQ(thread_.SendTradePacket(&c, 1), 1);
  ASSERT_EQ(thread_.SendTradePacket(&b, 1), 1);
  EXPECT_EQ(thread_.SendTradePacket(nullptr, 1), 0);
  REQ_TRADE bad = a;
  // A negative length is an error here, unlike in SendDataPacket, which takes it as an empty body.
  bad.nBodyLen = -1;
  EXPECT_EQ(thread_.SendTradePacket(&bad, 0), 0);

  // The waiting list is shared with the thread, so it is read under the lock. Its entries stay the
  // thread's property and are not freed here.
  thread_.Lock();
  CPtrArray* waiting = thread_.GetWaitSendPacketArray();
  ASSERT_EQ(waiting->GetSize(), 2);
  auto* first = static_cast<SEND_PACKET_ENTRY*>(waiting->GetAt(0));
  auto* second = static_cast<SEND_PACKET_ENTRY*>(waiting->GetAt(1));
  // A parked frame is the 127-byte head followed directly by the body, so the body text starts at
  // offset 127.
  EXPECT_EQ(Bytes(first->pData + 127, 4), "CCCC");
  EXPECT_EQ(Bytes(second->pData + 127, 4), "BBBB");  // the newer one, at the end
  EXPECT_EQ(memcmp(second->pData, &b, 127), 0);
  thread_.Unlock();
  CPtrArray queued;
  EXPECT_EQ(thread_.GetSendPacket(queued), 0);  // parked frames are not in the send queue

  BYTE block[] = {1, 2, 3};
  ASSERT_EQ(thread_.SendAutoUpdatePacket(block, 3, 0), 1);
  EXPECT_EQ(thread_.SendAutoUpdatePacket(block, 0, 0), 0);
  ASSERT_EQ(thread_.GetSendPacket(queued), 1);
  auto* e = static_cast<SEND_PACKET_ENTRY*>(queued[0]);
  EXPECT_EQ(e->nKind, gateway::kSendAutoUpdate);
  int len;
  memcpy(&len, e->pData, 4);
  EXPECT_EQ(len, 3);
  // An update entry is a 4-byte length followed by the block. The bytes 1, 2, 3 are at offsets 4
  // to 6, so offset 6 holds the last one.
  EXPECT_EQ(e->pData[6], 3);
  FreeSendPacketEntry(e);
}

TEST(CommThreadLife, CloseSocketEndsTheThreadAndClearsTheCreatorsSlot) {
  EnsureApp();
  auto* t = new StoreThread;
  CWinThread* slot = t;
  // The thread is given the address of the creator's pointer and sets that pointer to null when it
  // ends. This is how the creator learns that its pointer must no longer be used.
  t->SetNetworkInfo(nullptr, &slot);
  t->InitializeCriticalSec();
  ASSERT_EQ(t->Connect("127.0.0.1", 1, nullptr, 0, 0), 1);
  ASSERT_TRUE(t->CreateThread());
  // The request is sent only after Running was entered, so the wake-up is tested on a thread that
  // has started.
  ASSERT_TRUE(PumpUntil([&] { return t->running == 1; }));
  // A queued request wakes the thread.
  DATA_REQHEADER head = Head(1130);
  ASSERT_EQ(t->SendDataPacket(nullptr, &head, nullptr, 0, 0), 1);
  ASSERT_TRUE(PumpUntil([&] { return t->wakeUps > 0; }));
  EXPECT_EQ(t->CloseSocket(), 1);
  // Swapping null for null changes nothing but gives an atomic read of a slot that another thread
  // writes. Only the slot is read after the close, since the thread object may be gone by then.
  ASSERT_TRUE(PumpUntil([&] { return ::InterlockedCompareExchangePointer(reinterpret_cast<PVOID volatile*>(&slot),
                                                                         nullptr, nullptr) == nullptr; }));
}

TEST(CommThreadLife, AThreadWhoseStartFailsEndsAndClearsTheSlot) {
  EnsureApp();
  auto* t = new StoreThread;
  // Set before CreateThread, because the new thread reads this plain int as soon as it runs.
  t->startResult = 0;
  CWinThread* slot = t;
  t->SetNetworkInfo(nullptr, &slot);
  ASSERT_TRUE(t->CreateThread());
  // Nobody asks this thread to close: the 0 from Running alone has to end it and clear the slot.
  ASSERT_TRUE(PumpUntil([&] { return ::InterlockedCompareExchangePointer(reinterpret_cast<PVOID volatile*>(&slot),
                                                                         nullptr, nullptr) == nullptr; }));
}

class ThreadLogTest : public CommThreadTest {
 protected:
  void SetUp() override {
    // This override hides the base fixture's SetUp, so it is called explicitly to keep the
    // application set up.
    CommThreadTest::SetUp();
    char pattern[] = "/tmp/gateway_tlog_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
    char cwd[MAX_PATH] = {};
    ::GetCurrentDirectory(sizeof cwd, cwd);
    cwd_ = cwd;
    // The log goes into SysFiles/user below the current directory, so the folder is made before
    // the switch.
    std::filesystem::create_directories(dir_ + "/SysFiles/user");
    ASSERT_TRUE(::SetCurrentDirectory(dir_.c_str()));
  }
  // The old directory is restored before the removal, so the process is not left standing in a
  // deleted folder.
  void TearDown() override {
    ::SetCurrentDirectory(cwd_.c_str());
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  std::string dir_, cwd_;
};

TEST_F(ThreadLogTest, LinesGoToTheNamedFileOnlyWhenSwitchedOn) {
  thread_.logName = "comm.log";
  // Logging is off until CheckMessageOutFile has read the switch, so this line is dropped and the
  // call returns 0.
  EXPECT_EQ(thread_.MessageOutString("before"), 0);
  std::ofstream(dir_ + "/LogingMessage.ini") << "[Flag]\nNetwork=0\n";
  EXPECT_EQ(thread_.CheckMessageOutFile(), 0);
  EXPECT_EQ(thread_.MessageOutString("off"), 0);
  EXPECT_FALSE(std::filesystem::exists(dir_ + "/SysFiles/user/comm.log"));

  // Rewriting the file is not enough by itself; the new value is picked up by the
  // CheckMessageOutFile call that follows.
  std::ofstream(dir_ + "/LogingMessage.ini") << "[Flag]\nNetwork=1\n";
  EXPECT_EQ(thread_.CheckMessageOutFile(), 1);
  EXPECT_EQ(thread_.MessageOutString("first"), 1);
  EXPECT_EQ(thread_.MessageOutString("second"), 1);
  std::ifstream in(dir_ + "/SysFiles/user/comm.log");
  std::string a, b;
  std::getline(in, a);
  std::getline(in, b);
  // The time cannot be predicted, so only the length and the fixed parts are compared. "[hh:mm:ss"
  // takes 9 characters, which puts the closing bracket at index 9. Finding "first" and "second" as
  // the first two lines also shows that "before" and "off" were not written.
  ASSERT_EQ(a.size(), strlen("[hh:mm:ss] => first"));
  EXPECT_EQ(a[0], '[');
  EXPECT_EQ(a.substr(9), "] => first");
  EXPECT_EQ(b.substr(9), "] => second");
}

}  // namespace
