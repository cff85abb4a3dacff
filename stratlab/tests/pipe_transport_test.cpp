// The pipe link: framing, the listener's results, refusals of bad messages, the lost peer,
// the reply bound and the stop.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <string>
#include <vector>

#include "chart_fixture.h"
#include "platform/winkernel.h"
#include "platform/winpipe.h"
#include "stratlab/shell/pipetransport.h"

namespace {

// The process id keeps parallel test runs apart, the counter the pipes within one run.
std::string UniqueName(const char* stem) {
  static int counter = 0;
  return std::string(stem) + "_" + std::to_string(::GetCurrentProcessId()) + "_" + std::to_string(++counter);
}

// A link end that records each request and answers by command: 1 echoes the payload, 2
// stops after replying, 3 sleeps before an empty reply, 5 takes only 4-byte payloads, others
// are unknown.
class RecordingPipe : public CBasePipe {
 public:
  struct Seen {
    int command, length, target;
    bool nullPayload;
    std::string payload;
    bool terminated;
  };
  // Filled in the order served. A request is recorded before it is answered, so a test that has
  // its reply finds the request here.
  std::vector<Seen> seen;
  // Atomic because WaitFor polls it while the link may be reporting the lost peer.
  std::atomic<int> broken{0};
  DWORD sleepMs = 0;

  int HandlePipeRequest(PipeRequestRecord* r) override {
    Seen s{r->header.command, r->header.length, r->header.target, r->payload == nullptr, {}, true};
    if (r->payload) {
      s.payload.assign(r->payload, static_cast<size_t>(r->header.length));
      // Reads one byte past the stated length: the link is expected to end a payload with a zero
      // that the length does not count.
      s.terminated = r->payload[r->header.length] == 0;
    }
    seen.push_back(s);
    switch (r->header.command) {
      case 1:
        // For an empty payload the reply stays null, which the sender sees as no buffer and length
        // 0. Otherwise header.reply must carry the length, since the bytes have no terminator.
        if (r->header.length > 0) {
          r->reply = new char[static_cast<size_t>(r->header.length)];
          std::memcpy(r->reply, r->payload, static_cast<size_t>(r->header.length));
          r->header.reply = r->header.length;
        }
        return PIPE_REPLY_NOW;
      case 2:
        r->reply = new char[2]{'o', 'k'};
        r->header.reply = 2;
        return PIPE_REPLY_AND_STOP;
      case 3:
        ::Sleep(sleepMs);
        return PIPE_REPLY_NOW;
      case 5:
        return PIPE_REPLY_NOW;
      default:
        return PIPE_REPLY_UNKNOWN;
    }
  }
  bool AcceptsPayload(int nCommand, int nLength) const override {
    // Decides on the length before the handler runs, so a command 5 of any other size does not
    // show up in seen.
    if (nCommand == 5) return nLength == 4;
    return CBasePipe::AcceptsPayload(nCommand, nLength);
  }
  void OnPipeBroken(CWnd* pWnd) override {
    ++broken;
    CBasePipe::OnPipeBroken(pWnd);
  }
};

// Gives each test a listening server_ under a fresh name; the tests reach it with a raw handle or
// with a second RecordingPipe in the same process.
class PipeTransportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    charttests::App();
    // Both bounds are static and shared by all links, so a test that shortens them would slow or
    // break later ones if TearDown did not put them back.
    savedReply_ = CBasePipe::s_dwReplyTimeout;
    savedConnect_ = CBasePipe::s_dwConnectTimeout;
    name_ = UniqueName("pipetest");
    ASSERT_TRUE(server_.CreateServerPipe(name_.c_str(), nullptr));
  }
  void TearDown() override {
    if (client_) ::CloseHandle(client_);
    // Some tests have closed the server already, so closing it a second time must do no harm.
    server_.CloseServerPipe();
    CBasePipe::s_dwReplyTimeout = savedReply_;
    CBasePipe::s_dwConnectTimeout = savedConnect_;
  }
  // A raw client handle in message mode.
  HANDLE Open() {
    std::string full = "\\\\.\\PIPE\\" + name_;
    HANDLE h = ::CreateFile(full.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    EXPECT_NE(INVALID_HANDLE_VALUE, h);
    // A client handle starts in byte mode; without the switch the reply's length and its payload
    // could run together in one read.
    DWORD mode = PIPE_READMODE_MESSAGE;
    ::SetNamedPipeHandleState(h, &mode, nullptr, nullptr);
    return h;
  }
  // Writes a raw message and reads the 4-byte reply length (-1 when none came).
  int RawExchange(HANDLE h, const std::string& message) {
    // One write is one message, even an empty one. Just the length is read, so a payload behind it
    // would stay in the pipe; the requests sent this way expect empty replies.
    DWORD n = 0;
    if (!::WriteFile(h, message.data(), static_cast<DWORD>(message.size()), &n, nullptr)) return -1;
    int32_t length = -1;
    if (!::ReadFile(h, &length, sizeof length, &n, nullptr) || n != 4) return -1;
    return length;
  }
  static std::string Header(int command, int length, int target = 0) {
    PipeRequestHeader h{command, length, 0, target};
    return std::string(reinterpret_cast<const char*>(&h), sizeof h);
  }
  static bool WaitFor(const std::function<bool()>& done) {
    // Polls every 5 ms for about 5 seconds at most, then asks once more for the result.
    for (int i = 0; i < 1000 && !done(); ++i) ::Sleep(5);
    return done();
  }

  RecordingPipe server_;
  HANDLE client_ = nullptr;
  std::string name_;
  DWORD savedReply_ = 0, savedConnect_ = 0;
};

TEST_F(PipeTransportTest, RequestsAreFramedAndRepliedInOrder) {
  client_ = Open();
  // Starts at -1, so the 0 checked afterwards must have been written by the call.
  int m = -1;
  // No payload: a null buffer at the handler; an empty reply: no buffer at the sender.
  EXPECT_EQ(nullptr, SendPipeRequest(client_, 1, 77, 0, nullptr, &m, 5000, nullptr));
  EXPECT_EQ(0, m);
  char* reply = SendPipeRequest(client_, 1, 78, 5, "hello", &m, 5000, nullptr);
  ASSERT_NE(nullptr, reply);
  EXPECT_EQ(5, m);
  EXPECT_EQ("hello", std::string(reply, 5));
  // The reply has a terminating zero beyond the length it reports. The buffer is the caller's to
  // free with delete[].
  EXPECT_EQ(0, reply[5]);
  delete[] reply;
  ASSERT_EQ(2u, server_.seen.size());
  EXPECT_TRUE(server_.seen[0].nullPayload);
  EXPECT_EQ(77, server_.seen[0].target);
  EXPECT_EQ("hello", server_.seen[1].payload);
  EXPECT_TRUE(server_.seen[1].terminated);
  EXPECT_EQ(78, server_.seen[1].target);
  // An unknown command gets an empty reply and the link goes on.
  EXPECT_EQ(nullptr, SendPipeRequest(client_, 9, 0, 3, "abc", &m, 5000, nullptr));
  reply = SendPipeRequest(client_, 1, 0, 1, "x", &m, 5000, nullptr);
  ASSERT_NE(nullptr, reply);
  delete[] reply;
  EXPECT_EQ(0, server_.broken);
}

TEST_F(PipeTransportTest, BadMessagesGetAnEmptyReplyAndChangeNothing) {
  client_ = Open();
  struct Case {
    const char* what;
    std::string message;
  };
  // Command 1 carries the framing errors, command 5 the wrong sizes for a command whose payload
  // length is fixed at 4.
  const Case cases[] = {
      {"short header", Header(1, 0).substr(0, 10)},
      {"empty message", std::string()},
      {"length says more than came", Header(1, 10) + "abcd"},
      {"length says less than came", Header(1, 2) + "abcd"},
      {"length without payload", Header(1, 4)},
      {"huge length", Header(1, 0x7fffffff) + "abcd"},
      {"negative length", Header(1, -4) + "abcd"},
      {"too long for its command", Header(5, 6) + "abcdef"},
      {"too short for its command", Header(5, 2) + "ab"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // 0 means an answer came, -1 would mean none did. All cases share one handle, so each answer
    // also shows that the bad message before it did not end the link.
    EXPECT_EQ(0, RawExchange(client_, c.message));
  }
  EXPECT_TRUE(server_.seen.empty());
  EXPECT_EQ(0, RawExchange(client_, Header(5, 4) + "abcd"));  // the right size is served
  ASSERT_EQ(1u, server_.seen.size());
  EXPECT_EQ(0, server_.broken);
}

TEST_F(PipeTransportTest, AReplyLengthOutOfBoundsGivesTheLinkUp) {
  // A peer of our own making: it has its (oversized) answer waiting before the request.
  const std::string full = "\\\\.\\PIPE\\" + name_ + "_raw";
  HANDLE server = ::CreateNamedPipe(full.c_str(), PIPE_ACCESS_DUPLEX, PIPE_TYPE_MESSAGE | PIPE_READMODE_MESSAGE, 1,
                                    4096, 4096, 0, nullptr);
  ASSERT_NE(INVALID_HANDLE_VALUE, server);
  HANDLE client = ::CreateFile(full.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(INVALID_HANDLE_VALUE, client);
  DWORD mode = PIPE_READMODE_MESSAGE;
  ::SetNamedPipeHandleState(client, &mode, nullptr, nullptr);
  ::ConnectNamedPipe(server, nullptr);
  for (int32_t length : {int32_t{0x7fffffff}, int32_t{-5}}) {
    DWORD n = 0;
    // The answer is queued before the request is sent, so no second thread is needed; the pipe's
    // buffers hold both sides' messages.
    ASSERT_TRUE(::WriteFile(server, &length, sizeof length, &n, nullptr));
    ASSERT_TRUE(::WriteFile(server, "abc", 3, &n, nullptr));
    bool broken = false;
    int m = -1;
    EXPECT_EQ(nullptr, SendPipeRequest(client, 1, 0, 1, "x", &m, 5000, &broken)) << length;
    EXPECT_TRUE(broken) << length;
    EXPECT_EQ(0, m);
    // The refused reply leaves its "abc" unread. It is drained here, or the next round would take
    // it for a reply length.
    char sink[64];
    while (::PeekNamedPipe(client, nullptr, 0, nullptr, &n, nullptr) && n > 0) ::ReadFile(client, sink, sizeof sink, &n, nullptr);
  }
  ::CloseHandle(client);
  ::CloseHandle(server);
}

TEST_F(PipeTransportTest, AStopByRequestRepliesAndServesNothingMore) {
  client_ = Open();
  CBasePipe::s_dwReplyTimeout = 300;
  int m = 0;
  char* reply = SendPipeRequest(client_, 2, 0, 0, nullptr, &m, 5000, nullptr);
  ASSERT_NE(nullptr, reply);
  EXPECT_EQ("ok", std::string(reply, 2));
  delete[] reply;
  // The last argument reports a link that can no longer be used: here a reply that did not come
  // within 300 ms, in the test above a length out of bounds.
  bool timedOut = false;
  EXPECT_EQ(nullptr, SendPipeRequest(client_, 1, 0, 1, "x", &m, 300, &timedOut));
  EXPECT_TRUE(timedOut);
  EXPECT_EQ(1u, server_.seen.size());
  EXPECT_EQ(0, server_.broken);  // a stop is not a lost peer
}

TEST_F(PipeTransportTest, ALostPeerIsReportedOnceAndNothingIsServedAfter) {
  client_ = Open();
  char* reply = SendPipeRequest(client_, 1, 0, 1, "x", nullptr, 5000, nullptr);
  delete[] reply;
  ::CloseHandle(client_);
  // Keeps TearDown from closing the same handle twice.
  client_ = nullptr;
  ASSERT_TRUE(WaitFor([&] { return server_.broken == 1; }));
  ::Sleep(50);
  // The pause before this leaves time for a second report, which would make the count 2.
  EXPECT_EQ(1, server_.broken);
  // A new client is not served: the link is over.
  client_ = Open();
  // Opening the pipe still succeeds; that the link is over shows in the missing reply after 200 ms
  // and in seen not growing.
  EXPECT_EQ(nullptr, SendPipeRequest(client_, 1, 0, 1, "y", nullptr, 200, nullptr));
  EXPECT_EQ(1u, server_.seen.size());
}

TEST_F(PipeTransportTest, OnlyThePeerProcessIsServed) {
  RecordingPipe guarded;
  const std::string name = UniqueName("guarded");
  // Set before the pipe is created, so the check holds from the first connection on. The test
  // itself is the client, and its process id does not match.
  guarded.SetPeerProcess(::GetCurrentProcessId() + 100000);  // not us
  ASSERT_TRUE(guarded.CreateServerPipe(name.c_str(), nullptr));
  std::string full = "\\\\.\\PIPE\\" + name;
  HANDLE h = ::CreateFile(full.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(INVALID_HANDLE_VALUE, h);
  DWORD mode = PIPE_READMODE_MESSAGE;
  ::SetNamedPipeHandleState(h, &mode, nullptr, nullptr);
  EXPECT_EQ(nullptr, SendPipeRequest(h, 1, 0, 1, "x", nullptr, 2000, nullptr));
  ::CloseHandle(h);
  EXPECT_TRUE(guarded.seen.empty());
  EXPECT_EQ(0, guarded.broken);  // a refused stranger is no lost peer
  // The client end refuses a server that is not the peer process too.
  RecordingPipe sender;
  sender.SetPeerProcess(::GetCurrentProcessId() + 100000);
  // server_ runs in this very process, so its id differs from the expected peer's and the
  // connection is refused.
  EXPECT_FALSE(sender.ConnectClientPipe(name_.c_str()));
  guarded.CloseServerPipe();
}

TEST_F(PipeTransportTest, AReplyThatDoesNotBeginInTimeBreaksTheLink) {
  // The sender's own link: its server pipe and a client handle to the slow peer.
  RecordingPipe sender;
  const std::string name = UniqueName("sender");
  ASSERT_TRUE(sender.CreateServerPipe(name.c_str(), nullptr));
  ASSERT_TRUE(sender.ConnectClientPipe(name_.c_str()));
  server_.sleepMs = 1500;
  CBasePipe::s_dwReplyTimeout = 200;
  const DWORD start = ::GetTickCount();
  EXPECT_EQ(nullptr, sender.SendRequest(3, 0, 0, nullptr));
  // The handler sleeps 1500 ms, so returning within 1400 proves that the 200 ms bound ended the
  // wait and not the late reply. The unsigned difference stays right when the tick count wraps.
  EXPECT_LT(::GetTickCount() - start, 1400u);
  // A late reply could be taken for the answer to a later request, so the client handle is given
  // up and the loss is reported.
  EXPECT_EQ(nullptr, sender.GetClientHandle());
  EXPECT_TRUE(WaitFor([&] { return sender.broken == 1; }));
  sender.CloseServerPipe();
  EXPECT_FALSE(sender.IsListening());
}

TEST_F(PipeTransportTest, ConnectGivesUpAtItsBoundAndStopsWithoutAPeer) {
  // Nobody ever serves this name.
  RecordingPipe lonely;
  CBasePipe::s_dwConnectTimeout = 400;
  const DWORD start = ::GetTickCount();
  EXPECT_FALSE(lonely.ConnectClientPipe(UniqueName("nobody").c_str()));
  // The connection is tried for the full bound of 400 ms, not given up at the first failure.
  EXPECT_GE(::GetTickCount() - start, 400u);
  EXPECT_EQ(nullptr, lonely.GetClientHandle());
  // A listener whose peer never connected stops at once.
  ASSERT_TRUE(lonely.CreateServerPipe(UniqueName("lonely").c_str(), nullptr));
  ::Sleep(20);
  lonely.CloseServerPipe();
  EXPECT_FALSE(lonely.IsListening());
  // A connected, idle listener stops too.
  client_ = Open();
  char* reply = SendPipeRequest(client_, 1, 0, 1, "x", nullptr, 5000, nullptr);
  delete[] reply;
  // The client's handle is still open here, so the listener has to end while waiting for a
  // request, and that does not count as a lost peer.
  server_.CloseServerPipe();
  EXPECT_FALSE(server_.IsListening());
  EXPECT_EQ(0, server_.broken);
}

}  // namespace
