// The data-server thread against hostsim on loopback: connection-init notice, log-in and
// replies into the data store, the wait table, faults of the server, restarts.
#include <filesystem>
#include <fstream>

#include "gwtest.h"
#include "hostsim_fixture.h"
#include "platform/clock.h"

using namespace gwtest;

namespace {

// Runs the real data-server thread against a simulated server process on loopback. The fixture
// starts the server, then the thread, and waits for connection notices at a message window while
// it pumps messages. Requests go out through the thread, and Drain moves the answers from its
// store into records_ for checking. The server is told over a control channel to drop, mute,
// truncate or spoil answers, and its log and counters show what reached it. A second fixture adds
// a manual clock for timeouts and polls.
std::string Field(const std::string& text, size_t n) {
  std::string s = text.substr(0, n);
  s.resize(n, ' ');
  return s;
}

// NUL padding to 31 bytes, where Field pads with spaces; the two are not interchangeable in a
// request body.
std::string Code31(const std::string& code) {
  std::string s = code;
  s.resize(31, '\0');
  return s;
}

// 10 + 15 + 20 + 1 = 46 bytes, the base size of a TR 501 request.
std::string LogInBody() {
  return Field("9999", 10) + Field("demo01", 15) + Field("127.000.000.001", 20) + "C";
}

// A TR 1271 request body: exchange, code, period '1' (days), the count at 44.
std::string DailySeriesBody(const std::string& exchange, const std::string& code) {
  // Taking 9 bytes of the padded exchange fills a short name with NULs. 9 + 31 + 4 puts the count
  // at offset 44, for 48 bytes in all.
  std::string b = Code31(exchange).substr(0, 9) + Code31(code);
  b += "1   0030";
  return b;
}

class DataServerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureApp();
    // mkdtemp writes the final name into this array, so it cannot be a string literal.
    char pattern[] = "/tmp/gateway_ds_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
  }
  // The order matters: the thread ends while its server is still up, and the server stops before
  // the directory holding its log is removed.
  void TearDown() override {
    Close();
    server_.Stop();
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  // A failed ASSERT here or in the other helpers ends only the helper, not the calling test. A
  // second call in the same test starts a new server with the same log path.
  void StartServer(std::vector<std::string> args = {}) {
    hostsim::HostSimOptions o;
    o.args = std::move(args);
    o.logPath = dir_ + "/hostsim.log";
    ASSERT_TRUE(server_.Start(o)) << server_.error();
  }
  // Window, parameters and address are all set before CreateThread, so the thread finds them when
  // it starts. A result of 1 from Connect does not mean connected; the outcome arrives later as a
  // status notice.
  void StartThread(int port) {
    thread_ = new CCommRcvDataManTivSvrThread(1, 0);
    slot_ = thread_;
    thread_->SetNetworkInfo(&info_, &slot_);
    thread_->InitializeCriticalSec();
    thread_->SetThreadParams(new RcvDataBuffManParam{nullptr, 1});
    ASSERT_EQ(thread_->Connect("127.0.0.1", UINT(port), notify_.hwnd(), WM_TIV_CONNECTION_STATE,
                               WM_TIV_NETWORK_ERROR),
              1);
    ASSERT_TRUE(thread_->CreateThread());
  }
  // Exchanges null for null, which changes nothing and serves as an atomic read. The slot is not
  // cleared by the test itself: it turns null when the thread has ended.
  bool Alive() {
    return ::InterlockedCompareExchangePointer(reinterpret_cast<PVOID volatile*>(&slot_), nullptr, nullptr) !=
           nullptr;
  }
  // Can be called twice, and after a test has ended the thread itself. Once the slot is null the
  // thread object is no longer touched, only the pointer is forgotten.
  void Close() {
    if (!thread_) return;
    if (Alive()) {
      thread_->CloseSocket();
      EXPECT_TRUE(PumpUntil([&] { return !Alive(); }));
    }
    thread_ = nullptr;
  }
  // Counts all notices since the window was created, not since this call. Waiting for a status
  // that was already seen returns at once unless a higher count is given.
  bool WaitStatus(int status, int count = 1) {
    return PumpUntil([&] { return notify_.Count(WM_TIV_CONNECTION_STATE, status) >= count; });
  }
  void Request(HWND wnd, int tr, const std::string& body, const char* flags = "NN0N", const std::string& tag = "") {
    DATA_REQHEADER head = Head(tr, flags, tag);
    ASSERT_EQ(thread_->SendDataPacket(wnd, &head, reinterpret_cast<const BYTE*>(body.data()), int(body.size()), 0),
              1);
  }
  // Drains the data store until n records came (they are kept in records_).
  bool Drain(size_t n, int limitMs = 10000) {
    return PumpUntil(
        [&] {
          CPtrArray got;
          thread_->GetDataSvrData(got);
          for (INT_PTR i = 0; i < got.GetSize(); ++i) {
            auto* item = static_cast<DATA_RCVITEM*>(got[i]);
            // The body is copied into a string before the item is freed; the items taken from the
            // store belong to the caller.
            records_.push_back(Rec{item->head, item->appHead,
                                   Bytes(item->pBody, size_t(item->pBody ? item->head.nBodyLen : 0))});
            FreeDataRcvItem(item);
          }
          // records_ keeps growing across calls, so n is a total. Tests clear it between steps, or
          // a later Drain would be satisfied by old records.
          return records_.size() >= n;
        },
        limitMs);
  }
  // Expects records_ to be empty on entry, since Drain(1) would otherwise return without waiting
  // for the log-in answer. Leaves it empty again.
  void LogIn() {
    Request(notify_.hwnd(), 501, LogInBody());
    ASSERT_TRUE(Drain(1));
    ASSERT_EQ(records_.back().head.nTrCode, 501);
    ASSERT_EQ(records_.back().head.nResult, 0);
    records_.clear();
  }
  // Reads the whole log again on each call, so it can be polled while the server is still writing.
  int LogCount(const std::string& needle) {
    std::ifstream in(dir_ + "/hostsim.log");
    std::string line;
    int n = 0;
    while (std::getline(in, line)) n += line.find(needle) != std::string::npos;
    return n;
  }

  struct Rec {
    COMM_RCVHEADER head;
    SVR_APPHEADER app;
    std::string body;
  };
  hostsim::HostSimProcess server_;
  std::string dir_;
  NotifyWindow notify_;
  // Its value is not used; the tests check that its address comes back as lParam of the status
  // notice.
  int info_ = 0;  // the creator's connection record
  CCommRcvDataManTivSvrThread* thread_ = nullptr;
  CWinThread* slot_ = nullptr;
  std::vector<Rec> records_;
};

TEST_F(DataServerTest, ReadyAfterTheNoticeThenRepliesReachTheStore) {
  StartServer();
  StartThread(server_.dataPort());
  ASSERT_TRUE(WaitStatus(1));
  const Note* status = nullptr;
  // No break, so the last connection notice is the one examined.
  for (const Note& n : notify_.notes)
    if (n.msg == WM_TIV_CONNECTION_STATE) status = &n;
  ASSERT_NE(status, nullptr);
  EXPECT_EQ(status->lParam, reinterpret_cast<LPARAM>(&info_));
  EXPECT_TRUE(thread_->IsConnectStatus());
  EXPECT_NE(thread_->GetSocketHandle(), SOCKET(0));
  CString ip;
  UINT port = 0;
  EXPECT_EQ(thread_->GetLocalIPnPort(ip, port), 1);
  EXPECT_STREQ(ip, "127.000.000.001");

  // Before the log-in the server refuses; the record carries its result and text.
  Request(notify_.hwnd(), 1130, Field("CFFEX", 9).replace(5, 4, 4, '\0') + Code31("IF2612"), "NN0N", "BEFORE");
  ASSERT_TRUE(Drain(1));
  EXPECT_EQ(records_[0].head.nResult, 9003);
  EXPECT_EQ(std::string(records_[0].head.szReqTag, 6), "BEFORE");
  // Required before LogIn, which takes the last record for its own answer.
  records_.clear();

  LogIn();
  // Three codes in one TR 1004 request, converted for the window.
  TR1004_INPUT in;
  std::string codes = Code31("IF2612") + Code31("m2701") + Code31("SR701");
  in.nCount = 3;
  in.pCodes = codes.data();
  DATA_REQRECORD rec;
  rec.hdr = Head(1004);
  rec.pInData = &in;
  std::vector<BYTE> body(gateway::kMaxRequestBody);
  int len = 0, spare = 0;
  ASSERT_EQ(MakeDataServerSndPacket(notify_.hwnd(), &rec, body.data(), &len, &spare), 1);
  // Sends the head from the record rather than a fresh one, so any change the converter made to it
  // goes along.
  ASSERT_EQ(thread_->SendDataPacket(notify_.hwnd(), &rec.hdr, body.data(), len, 0), 1);
  ASSERT_TRUE(Drain(1));
  const Rec& r = records_[0];
  EXPECT_EQ(r.head.nTrCode, 1004);
  EXPECT_EQ(r.head.nResult, 0);
  EXPECT_EQ(r.head.nRequester, gateway::HandleToInt(notify_.hwnd()));
  EXPECT_EQ(r.app.cStatus, 'N');
  // A 4-byte count and three rows of 194 bytes: 586 in all.
  ASSERT_EQ(r.body.size(), 4u + 3u * 194u);
  DATA_RCVITEM item{r.head, r.app, reinterpret_cast<BYTE*>(const_cast<char*>(r.body.data()))};
  std::vector<BYTE> out(DataRcvRecordCapacity(int(r.body.size())));
  ASSERT_EQ(ConvDataServerRcvPacket(&item, out.data(), thread_->GetDeviceID(), thread_->GetDeviceNo()), 1);
  int count;
  memcpy(&count, out.data() + sizeof(DATA_RCVHEADER), 4);
  EXPECT_EQ(count, 3);
  // Building the string from a plain pointer stops at the first NUL, which drops the padding of
  // the 31-byte code.
  EXPECT_EQ(std::string(reinterpret_cast<char*>(out.data()) + sizeof(DATA_RCVHEADER) + 4), "IF2612");
}

TEST_F(DataServerTest, ARestartOfTheServerIsALossThenAReconnectIsStatusThree) {
  StartServer();
  // Taken while the server runs, since the restarted one must listen on the same port for
  // ReConnect to find it.
  const int port = server_.dataPort();
  StartThread(port);
  ASSERT_TRUE(WaitStatus(1));
  LogIn();
  ASSERT_TRUE(server_.Stop());
  ASSERT_TRUE(WaitStatus(-1));
  EXPECT_FALSE(thread_->IsConnectStatus());
  StartServer({"--port", std::to_string(port), "--sim-port", "-1"});
  ASSERT_EQ(server_.dataPort(), port);
  // The return value only says that the attempt was passed on; success is the status 3 awaited
  // next.
  EXPECT_EQ(thread_->ReConnect(), 1);  // handed to the connection thread
  ASSERT_TRUE(WaitStatus(3));
  // The full sequence is compared, so a repeated loss or a second status 1 would fail the test.
  EXPECT_EQ(notify_.Statuses(), (std::vector<int>{1, -1, 3}));
  EXPECT_TRUE(thread_->IsConnectStatus());
  LogIn();
}

TEST_F(DataServerTest, ARequestAfterTheServerWentGetsAnErrorRecordNotSilence) {
  StartServer();
  StartThread(server_.dataPort());
  ASSERT_TRUE(WaitStatus(1));
  LogIn();
  ASSERT_TRUE(server_.Stop());
  ASSERT_TRUE(WaitStatus(-1));
  Request(notify_.hwnd(), 1110, "0001" + std::string(41, ' '), "NN0N", "GONE");
  // Three seconds is well below the twenty of the request timeout, so the record has to come from
  // the failed send and not from a timeout.
  ASSERT_TRUE(Drain(1, 3000)) << "the window is told that no answer will come";
  EXPECT_EQ(records_[0].head.nTrCode, 1110);
  EXPECT_NE(records_[0].head.nResult, 0);
  EXPECT_EQ(records_[0].head.nRequester, gateway::HandleToInt(notify_.hwnd()));
  EXPECT_EQ(std::string(records_[0].head.szReqTag, 4), "GONE");
  EXPECT_EQ(records_[0].app.cStatus, 'N');
}

TEST_F(DataServerTest, ARefusedConnectIsStatusZeroWithTheSocketError) {
  StartServer();
  // A server is started and stopped just to get a port on which nothing listens any more.
  const int port = server_.dataPort();
  ASSERT_TRUE(server_.Stop());
  StartThread(port);
  ASSERT_TRUE(WaitStatus(0));
  CString text;
  EXPECT_EQ(thread_->GetLastError(text), WSAECONNREFUSED);
  EXPECT_STREQ(text, "Socket Connect Fail!");
  EXPECT_EQ(thread_->GetLastError(text), 0);  // taken once
  EXPECT_TRUE(text.IsEmpty());
  // GetLastError empties the stored error when read, while the socket error stays available.
  EXPECT_EQ(thread_->GetSocketLastError(), WSAECONNREFUSED);
}

TEST_F(DataServerTest, ABadTrailerFromTheServerIsReportedAndEndsTheConnection) {
  StartServer();
  StartThread(server_.dataPort());
  ASSERT_TRUE(WaitStatus(1));
  LogIn();
  ASSERT_EQ(server_.Control("bad-trailer 1").substr(0, 2), "OK");
  Request(notify_.hwnd(), 1093, "");
  // The second request puts another frame behind the spoiled one, which shows that reading does
  // not go on after a bad trailer.
  Request(notify_.hwnd(), 1093, "");
  ASSERT_TRUE(PumpUntil([&] { return notify_.Count(WM_TIV_NETWORK_ERROR) > 0; }));
  ASSERT_TRUE(WaitStatus(-1));
  EXPECT_EQ(notify_.Count(WM_TIV_NETWORK_ERROR, 998), 1);
  // Absence can only be checked after a wait: a record wrongly stored late would otherwise go
  // unnoticed.
  PumpFor(200);
  CPtrArray got;
  EXPECT_FALSE(thread_->GetDataSvrData(got));  // neither the bad frame nor what followed it
  EXPECT_FALSE(thread_->IsConnectStatus());
  EXPECT_EQ(thread_->ReConnect(), 1);
  ASSERT_TRUE(WaitStatus(3));
}

TEST_F(DataServerTest, ATruncatedAnswerIsALossNotAHang) {
  StartServer();
  StartThread(server_.dataPort());
  ASSERT_TRUE(WaitStatus(1));
  LogIn();
  ASSERT_EQ(server_.Control("truncate 1").substr(0, 2), "OK");
  Request(notify_.hwnd(), 1130, Field("CFFEX", 9) + Code31("IF2612"));
  // The answer breaks off partway. The loss must be reported, and the part received must not
  // appear in the store.
  ASSERT_TRUE(WaitStatus(-1));
  CPtrArray got;
  EXPECT_FALSE(thread_->GetDataSvrData(got));
}

TEST_F(DataServerTest, NoticesOfTheServerForTheTerminalAreKept) {
  StartServer();
  StartThread(server_.dataPort());
  ASSERT_TRUE(WaitStatus(1));
  LogIn();
  // The server pushes a notice to the terminal (requester 0): it is kept.
  ASSERT_EQ(server_.Control("notice Title|Text").substr(0, 2), "OK");
  ASSERT_TRUE(Drain(1));
  EXPECT_EQ(records_[0].head.nTrCode, 101);
  EXPECT_EQ(records_[0].head.nRequester, 0);
  // Requester 0 is no registered window, yet its record must not be counted as a dropped reply.
  EXPECT_EQ(thread_->GetPort()->GetDroppedReplyCount(), 0);
}

TEST_F(DataServerTest, StatusPostsToAWindowWhoseQueueStaysFullAreDroppedNotWaitedFor) {
  StartServer();
  StartThread(server_.dataPort());
  ASSERT_TRUE(WaitStatus(1));
  // Fill this thread's queue without pumping, then lose the connection.
  int posted = 0;
  while (::PostMessage(notify_.hwnd(), WM_USER + 1, 0, 0) && posted < 20000) ++posted;
  // The cap ends the loop should the queue never fill; reaching it means that the test could not
  // set up its condition.
  ASSERT_LT(posted, 20000);
  ASSERT_EQ(server_.Control("drop data").substr(0, 2), "OK");
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  // Polls with sleeps instead of PumpUntil, because pumping would empty the queue and let the
  // status through. The deadline keeps a hung thread from blocking the test for good.
  while (thread_->GetPort()->GetDroppedNoticeCount() == 0 && std::chrono::steady_clock::now() < end)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_EQ(thread_->GetPort()->GetDroppedNoticeCount(), 1);
  PumpFor(50);  // empties the queue
  // The thread did not hang on its post: it still answers.
  thread_->CloseSocket();
  EXPECT_TRUE(PumpUntil([&] { return !Alive(); }));
}

TEST_F(DataServerTest, ANotifyWindowThatIsGoneDoesNotStopTheConnection) {
  StartServer();
  // On the heap so that it can be destroyed in mid-connection. StartThread is not used because it
  // always names notify_ as the window.
  auto* gone = new NotifyWindow;
  thread_ = new CCommRcvDataManTivSvrThread(1, 0);
  slot_ = thread_;
  thread_->SetNetworkInfo(&info_, &slot_);
  thread_->SetThreadParams(new RcvDataBuffManParam{nullptr, 1});
  thread_->Connect("127.0.0.1", UINT(server_.dataPort()), gone->hwnd(), WM_TIV_CONNECTION_STATE,
                   WM_TIV_NETWORK_ERROR);
  ASSERT_TRUE(thread_->CreateThread());
  // The first status must arrive before the window goes, so that the notice lost later is the one
  // for the dropped connection.
  ASSERT_TRUE(PumpUntil([&] { return gone->Count(WM_TIV_CONNECTION_STATE, 1) == 1; }));
  delete gone;
  ASSERT_EQ(server_.Control("drop data").substr(0, 2), "OK");
  ASSERT_TRUE(PumpUntil([&] { return thread_->GetPort()->GetDroppedNoticeCount() == 1; }));
}

// With a manual clock the one-second ticks come only when the test moves the clock.
class WaitTableServerTest : public DataServerTest {
 protected:
  void SetUp() override {
    DataServerTest::SetUp();
    auto now = std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::system_clock::now().time_since_epoch());
    // The manual clock starts at the present wall time, in nanoseconds, so time does not jump back
    // when it takes over.
    clock_ = std::make_unique<platform::ManualClock>(now.count());
  }
  void TearDown() override {
    // The base class ends the thread first; the clock must outlive it.
    DataServerTest::TearDown();
    clock_.reset();
  }
  // Moves the clock a second at a time, each tick served before the next.
  void Tick(int seconds) {
    for (int i = 0; i < seconds; ++i) {
      clock_->AdvanceMs(1000);
      // Gives the thread 20 ms of real time to act on the tick before the clock moves again.
      PumpFor(20);
    }
  }
  std::unique_ptr<platform::ManualClock> clock_;
};

TEST_F(WaitTableServerTest, ThreeTr1271RequestsOneInFlightTheTimedOutOneGetsAnErrorRecord) {
  StartServer();
  StartThread(server_.dataPort());
  ASSERT_TRUE(WaitStatus(1));
  LogIn();
  NotifyWindow w1, w2, w3;
  ASSERT_EQ(server_.Control("mute 1271").substr(0, 2), "OK");
  Request(w1.hwnd(), 1271, DailySeriesBody("CFFEX", "IF2612"), "NN0Y", "FIRST");
  Request(w2.hwnd(), 1271, DailySeriesBody("DCE", "m2701"), "NN0Y", "SECOND");
  Request(w3.hwnd(), 1271, DailySeriesBody("CZCE", "SR701"), "NN0Y", "THIRD");
  ASSERT_TRUE(PumpUntil([&] { return LogCount("TR 1271 not answered") == 1; }));
  // Time for the other two requests to go out if they were wrongly not held back; the log count
  // must still be 1 afterwards.
  PumpFor(300);
  EXPECT_EQ(LogCount("TR 1271 not answered"), 1);  // the other two are held back
  // Lifted before the timeout, so the second and third requests get answers. The first was
  // swallowed already and stays unanswered.
  ASSERT_EQ(server_.Control("unmute 1271").substr(0, 2), "OK");

  // One second short of the limit: nothing may be in the store yet. The two further ticks bring
  // the total to 21 and pass it.
  Tick(19);
  CPtrArray none;
  EXPECT_FALSE(thread_->GetDataSvrData(none));
  // Twenty seconds without an answer: the first gets an error record, the second goes out,
  // and its answer sends the third.
  Tick(2);
  // The order is part of the check: the error record for the first window, then the answers for
  // the second and the third.
  ASSERT_TRUE(Drain(3));
  EXPECT_EQ(records_[0].head.nRequester, gateway::HandleToInt(w1.hwnd()));
  EXPECT_EQ(records_[0].head.nResult, gateway::kResultRequestTimeout);
  EXPECT_EQ(records_[0].head.nTrCode, 1271);
  EXPECT_EQ(std::string(records_[0].head.szReqTag, 5), "FIRST");
  EXPECT_EQ(std::string(records_[0].app.szMessage, 7), "Timeout");
  EXPECT_TRUE(records_[0].body.empty());
  EXPECT_EQ(records_[1].head.nRequester, gateway::HandleToInt(w2.hwnd()));
  EXPECT_EQ(records_[1].head.nResult, 0);
  EXPECT_EQ(records_[2].head.nRequester, gateway::HandleToInt(w3.hwnd()));
  EXPECT_EQ(records_[2].head.nResult, 0);
  EXPECT_EQ(std::string(records_[2].head.szReqTag, 5), "THIRD");
  // The error record converts into a head for the window, without a body.
  DATA_RCVITEM item{records_[0].head, records_[0].app, nullptr};
  // Capacity for an empty body is enough, because a record with a nonzero result converts without
  // the 48 bytes that TR 1271 otherwise needs.
  std::vector<BYTE> out(DataRcvRecordCapacity(0));
  ASSERT_EQ(ConvDataServerRcvPacket(&item, out.data(), 1, 0), 1);
  DATA_RCVHEADER h;
  memcpy(&h, out.data(), sizeof h);
  EXPECT_EQ(int(h.nResult), gateway::kResultRequestTimeout);
  EXPECT_STREQ(std::string(h.szMessage, 80).c_str(), "Timeout");
}

TEST_F(WaitTableServerTest, PollsGoOutOnTheFirstTickAndThenEveryFifth) {
  StartServer();
  StartThread(server_.dataPort());
  ASSERT_TRUE(WaitStatus(1));
  auto polls = [&] {
    // Counts all frames the server received, not polls alone, so the test sends no request of its
    // own. The 7 skips the text "frames=", and -1 means the figure was not found.
    std::string stats = server_.Control("stats");
    size_t at = stats.find("frames=");
    return at == std::string::npos ? -1 : std::atoi(stats.c_str() + at + 7);
  };
  // The connection's first frames are counted before the count is taken, so that a frame
  // counted late is not read as a poll.
  PumpFor(100);
  const int start = polls();  // TR 10 so far
  Tick(1);
  ASSERT_TRUE(PumpUntil([&] { return polls() >= start + 1; }));
  // The wait above accepts any higher count; this exact check catches a tick that sent two.
  EXPECT_EQ(polls(), start + 1);
  // The server answers each poll, which restarts the count: one every fifth tick. The
  // answer is in before the clock moves on.
  ASSERT_TRUE(PumpUntil([&] { return thread_->GetPort()->GetPollsSent() == 0; }));
  // Four ticks after the answered poll must send nothing; the fifth sends the next one.
  Tick(4);
  PumpFor(100);
  EXPECT_EQ(polls(), start + 1);
  Tick(1);
  ASSERT_TRUE(PumpUntil([&] { return polls() == start + 2; }));
}

}  // namespace
