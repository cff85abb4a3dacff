/*
 * Tests the server over real loopback sockets: framing, polls, compression, order of answers,
 * injected faults, notices and shutdown. The fixture opens a server in the test's own process and
 * runs it on a second thread, while the test thread plays the clients through WireClient. Faults
 * are switched through the control port with Control, which waits for the reply, so a fault is
 * acknowledged before the request it should affect is sent. Most tests log in first with LogIn,
 * which also takes the connection notice off the stream.
 */
#include "server.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <random>
#include <thread>

#include "record.h"
#include "test_client.h"
#include "test_data.h"

namespace hostsim {
namespace {

using testing::SampleRequest;
using testing::WireClient;

// One server on free loopback ports, serving on its own thread.
class ServerTest : public ::testing::Test {
 protected:
  // Built from the inside out, as each object takes references to earlier ones. Open runs before
  // the thread starts, so the ports are known when a test body begins; if it fails, no thread is
  // started.
  void SetUp() override {
    users_ = UserStore::Parse(testing::TestUsersText(), "users.ini");
    market_ = std::make_unique<MarketData>(testing::DemoInstruments(), 20261215);
    tx_ = std::make_unique<Transactions>(*market_, users_, clock_);
    log_ = std::make_unique<Logger>(nullptr);
    server_ = std::make_unique<Server>(ServerOptions{}, *tx_, faults_, *log_);
    std::string error;
    ASSERT_TRUE(server_->Open(&error)) << error;
    thread_ = std::thread([this] { server_->Run(); });
  }
  void TearDown() override {
    // Stop has to come before join, or join would wait for a Run that does not end. A std::thread
    // destroyed while still joinable would terminate the whole test program, hence the join here.
    if (server_) server_->Stop();
    if (thread_.joinable()) thread_.join();
  }

  // A data connection that has had its connection notice and logged in as demo01.
  void LogIn(WireClient& c) {
    // A failed ASSERT in this helper leaves only the helper; the calling test goes on and fails at
    // its later steps.
    ASSERT_TRUE(c.Connect(server_->ports().data));
    ASSERT_TRUE(c.SendConnectInit());
    Frame f;
    ASSERT_TRUE(c.ReadFrame(&f));
    ASSERT_EQ(f.header.trCode, 10);
    ASSERT_TRUE(c.SendRequest(501, SampleRequest(501)));
    ASSERT_TRUE(c.ReadFrame(&f));
    ASSERT_EQ(f.header.result, 0);
  }

  // The control port's answer to one line.
  std::string Control(const std::string& line) {
    // Each call uses a connection of its own. If connecting fails or no answer comes, the result
    // is an empty string, which the callers' comparisons then report.
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<uint16_t>(server_->ports().control));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    std::string reply;
    if (connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0) {
      std::string text = line + "\n";
      // MSG_NOSIGNAL turns a write to a closed connection into an error; otherwise SIGPIPE could
      // end the test program.
      send(fd, text.data(), text.size(), MSG_NOSIGNAL);
      char buf[512];
      pollfd p{fd, POLLIN, 0};
      // A reply may arrive in pieces, so reading goes on until the newline. The 5 seconds apply to
      // each wait, not to the whole reply.
      while (reply.find('\n') == std::string::npos && poll(&p, 1, 5000) > 0) {
        ssize_t n = recv(fd, buf, sizeof buf, 0);
        if (n <= 0) break;
        reply.append(buf, size_t(n));
      }
    }
    close(fd);
    if (!reply.empty() && reply.back() == '\n') reply.pop_back();
    return reply;
  }

  // Members are destroyed in reverse order, so server_ goes before the log, faults and
  // transactions it refers to, and tx_ before the market.
  UserStore users_;
  std::unique_ptr<MarketData> market_;
  Clock clock_;
  std::unique_ptr<Transactions> tx_;
  Faults faults_;
  std::unique_ptr<Logger> log_;
  std::unique_ptr<Server> server_;
  std::thread thread_;
};

TEST_F(ServerTest, ConnectionNoticeDiffersByPort) {
  WireClient data;
  ASSERT_TRUE(data.Connect(server_->ports().data));
  ASSERT_TRUE(data.SendConnectInit());
  Frame f;
  ASSERT_TRUE(data.ReadFrame(&f));
  EXPECT_EQ(f.header.trCode, 10);
  EXPECT_EQ(f.body.size(), 0u);  // a bare frame: L = 56

  WireClient sim;
  ASSERT_TRUE(sim.Connect(server_->ports().sim));
  ASSERT_TRUE(sim.SendRequest(10, {}));  // the simulation port sends the application header
  ASSERT_TRUE(sim.ReadFrame(&f));
  EXPECT_EQ(f.header.trCode, 10);
  EXPECT_EQ(f.body.size(), size_t(kAppHeaderSize));
}

TEST_F(ServerTest, AnswersEchoRequesterTagAndCode) {
  WireClient c;
  LogIn(c);
  ASSERT_TRUE(c.SendRequest(1130, SampleRequest(1130), Compression::Auto, 0x00ABCDEF, "0000002A"));
  Frame f;
  ASSERT_TRUE(c.ReadFrame(&f));
  EXPECT_EQ(f.header.requester, 0x00ABCDEF);
  // The tag comes back padded with spaces to its fixed width.
  EXPECT_EQ(f.header.Tag(), "0000002A            ");
  EXPECT_EQ(f.header.trCode, 1130);
  EXPECT_EQ(f.header.messageKind, 1);
  EXPECT_EQ(f.header.result, 0);
  ASSERT_EQ(f.body.size(), 100u + 537);
  EXPECT_EQ(f.body[0], 'N');
}

TEST_F(ServerTest, PollsComeBackWithTheirNumber) {
  WireClient c;
  ASSERT_TRUE(c.Connect(server_->ports().data));
  // No log-in and no connection notice come first: a poll is answered on a fresh connection.
  ASSERT_TRUE(c.SendRaw(EncodePoll(41)));
  Frame f;
  ASSERT_TRUE(c.ReadFrame(&f));
  EXPECT_TRUE(f.poll);
  EXPECT_EQ(f.pollNumber, 41);
}

TEST_F(ServerTest, LargeAnswersGoCompressedSmallOnesPlain) {
  WireClient c;
  LogIn(c);
  ASSERT_TRUE(c.SendRequest(1111, SampleRequest(1111)));  // every CFFEX quote: tens of KB
  Frame f;
  ASSERT_TRUE(c.ReadFrame(&f));
  EXPECT_EQ(f.header.flags & kFlagCompressed, kFlagCompressed);
  // The reader has already unpacked the body, so its size must equal the length announced in the
  // header. A plain answer announces 0 instead.
  EXPECT_EQ(f.header.uncompressedLength, int32_t(f.body.size()));
  ASSERT_TRUE(c.SendRequest(1093, {}));
  ASSERT_TRUE(c.ReadFrame(&f));
  EXPECT_EQ(f.header.flags & kFlagCompressed, 0);
  EXPECT_EQ(f.header.uncompressedLength, 0);
}

// Every kind of bad frame closes its own connection; others and the server go on.
TEST_F(ServerTest, BadFramesCloseOnlyTheirConnection) {
  WireClient keeper;
  LogIn(keeper);
  std::vector<std::string> bad;
  std::string trailer = EncodeFrame(FrameHeader{}, "abcdef");
  // Overwrites the last four bytes of an otherwise good frame, which leaves only the trailer
  // wrong.
  PutBE32(trailer.data() + trailer.size() - 4, 1);
  bad.push_back(trailer);
  std::string length(4, '\0');
  // Only the four length bytes are sent, so the server has to refuse the length itself without
  // waiting for a body.
  PutBE32(length.data(), 614401);
  bad.push_back(length);
  PutBE32(length.data(), 0);
  bad.push_back(length);
  // Here the length agrees with the bytes that follow, but 30 is less than the 56 of a bare frame.
  PutBE32(length.data(), 30);
  bad.push_back(length + std::string(30, 'x'));
  std::string corrupt = EncodeFrame(FrameHeader{}, std::string(8000, 'q'));
  // XOR with a nonzero mask changes the byte whatever it held.
  corrupt[70] = char(corrupt[70] ^ 0x33);
  bad.push_back(corrupt);
  std::string size = EncodeFrame(FrameHeader{}, std::string(8000, 'q'));
  // Offset 12 now says 100 although 8000 body bytes were encoded.
  PutBE32(size.data() + 12, 100);
  bad.push_back(size);
  // The fixed seed gives the same junk in each run, 64 to 263 bytes long.
  std::mt19937 rng(7);
  for (int i = 0; i < 20; ++i) {
    std::string junk(64 + rng() % 200, '\0');
    for (char& ch : junk) ch = char(rng());
    bad.push_back(junk);
  }
  int closed = 0;
  for (const std::string& b : bad) {
    WireClient c;
    ASSERT_TRUE(c.Connect(server_->ports().data));
    ASSERT_TRUE(c.SendRaw(b));
    // Counted instead of asserted, so one connection left open does not hide the results of the
    // others.
    closed += c.WaitClosed();
  }
  EXPECT_EQ(closed, int(bad.size()));
  // A frame cut short is no error until its connection ends: the server waits for the rest.
  WireClient partial;
  ASSERT_TRUE(partial.Connect(server_->ports().data));
  std::string half = EncodeFrame(FrameHeader{}, "abcdef");
  ASSERT_TRUE(partial.SendRaw(half.substr(0, 30)));
  EXPECT_EQ(partial.Peek(100), 0u);
  // The well-behaved connection is still served.
  ASSERT_TRUE(keeper.SendRequest(1093, {}));
  Frame f;
  ASSERT_TRUE(keeper.ReadFrame(&f));
  EXPECT_EQ(f.header.trCode, 1093);
  // Six frames made by hand and twenty of junk make bad=26. The frame cut short is still waiting
  // and is not counted.
  EXPECT_NE(Control("stats").find("bad=" + std::to_string(bad.size())), std::string::npos) << Control("stats");
}

TEST_F(ServerTest, MutedCodeIsSkippedOthersAnswered) {
  WireClient c;
  LogIn(c);
  EXPECT_EQ(Control("mute 1093"), "OK mute 1093");
  ASSERT_TRUE(c.SendRequest(1093, {}));
  ASSERT_TRUE(c.SendRequest(1130, SampleRequest(1130)));
  Frame f;
  ASSERT_TRUE(c.ReadFrame(&f));
  EXPECT_EQ(f.header.trCode, 1130);  // answers keep their order: 1093 got none
  EXPECT_EQ(Control("unmute 1093"), "OK unmute 1093");
  ASSERT_TRUE(c.SendRequest(1093, {}));
  ASSERT_TRUE(c.ReadFrame(&f));
  EXPECT_EQ(f.header.trCode, 1093);
}

TEST_F(ServerTest, DelayedAnswersWaitWhileOtherConnectionsAreServed) {
  WireClient slow, fast;
  LogIn(slow);
  LogIn(fast);
  // Only 1093 is delayed, but answers on one connection keep their order, so the 1130 sent after
  // it on the slow connection waits as well.
  EXPECT_EQ(Control("delay 3000 1093"), "OK delay 3000 ms for TR 1093");
  ASSERT_TRUE(slow.SendRequest(1093, {}));
  ASSERT_TRUE(slow.SendRequest(1130, SampleRequest(1130)));  // queued behind the delayed one
  ASSERT_TRUE(fast.SendRequest(1130, SampleRequest(1130)));
  Frame f;
  ASSERT_TRUE(fast.ReadFrame(&f));
  EXPECT_EQ(f.header.trCode, 1130);
  // The fast client has its answer while nothing has reached the slow one yet. The longer limit on
  // the next read leaves ample room for the 3 seconds of delay.
  EXPECT_EQ(slow.Peek(0), 0u);
  ASSERT_TRUE(slow.ReadFrame(&f, 20000));
  EXPECT_EQ(f.header.trCode, 1093);
  ASSERT_TRUE(slow.ReadFrame(&f));
  EXPECT_EQ(f.header.trCode, 1130);
}

TEST_F(ServerTest, FaultsBreakTheAnswersAsAsked) {
  Frame f;
  {
    WireClient c;
    LogIn(c);
    EXPECT_EQ(Control("bad-trailer"), "OK bad-trailer 1");
    ASSERT_TRUE(c.SendRequest(1093, {}));
    EXPECT_FALSE(c.ReadFrame(&f));
    // The reader's error tells a broken trailer from a mere timeout or a closed connection.
    EXPECT_EQ(c.reader().error(), FrameError::BadTrailer);
    // One answer only: the next is whole again.
    WireClient d;
    // LogIn reads two whole frames, which is the proof that the fault is used up.
    LogIn(d);
  }
  {
    WireClient c;
    LogIn(c);
    EXPECT_EQ(Control("truncate"), "OK truncate 1");
    ASSERT_TRUE(c.SendRequest(1130, SampleRequest(1130)));
    EXPECT_TRUE(c.WaitClosed());
  }
  {
    WireClient c;
    LogIn(c);
    EXPECT_EQ(Control("drop-on 1130"), "OK drop-on 1130");
    ASSERT_TRUE(c.SendRequest(1130, SampleRequest(1130)));
    EXPECT_TRUE(c.WaitClosed());
    EXPECT_EQ(Control("undrop 1130"), "OK undrop 1130");
  }
  {
    WireClient c;
    LogIn(c);
    // The count of 1 relies on the clients of the earlier blocks being gone.
    EXPECT_EQ(Control("drop data"), "OK dropped 1");
    EXPECT_TRUE(c.WaitClosed());
  }
  {
    EXPECT_EQ(Control(u8"refuse-login 系统维护"), "OK refusing log-ins");
    WireClient c;
    ASSERT_TRUE(c.Connect(server_->ports().data));
    ASSERT_TRUE(c.SendRequest(501, SampleRequest(501)));
    ASSERT_TRUE(c.ReadFrame(&f));
    EXPECT_EQ(f.header.result, kResultLoginRefused);
    // The text goes in as UTF-8 on the control port and reaches the client in the code page of the
    // wire.
    EXPECT_EQ(DecodeAppHeader(f.body).message, ToCodePage(u8"系统维护"));
    EXPECT_EQ(Control("clear"), "OK faults cleared");
    // Sent on the same connection: a refused log-in leaves it open, and the client may try again.
    ASSERT_TRUE(c.SendRequest(501, SampleRequest(501)));
    ASSERT_TRUE(c.ReadFrame(&f));
    EXPECT_EQ(f.header.result, 0);
  }
  // rfind with position 0 looks only at the start, so this means that the reply begins with ERR.
  EXPECT_EQ(Control("delay x").rfind("ERR", 0), 0u);
  EXPECT_EQ(Control("frobnicate").rfind("ERR", 0), 0u);
}

TEST_F(ServerTest, NoticesReachLoggedInConnections) {
  WireClient in, out;
  LogIn(in);
  ASSERT_TRUE(out.Connect(server_->ports().data));
  // Two clients are connected but only one is logged in, so the notice counts one receiver.
  EXPECT_EQ(Control(u8"notice 通知|系统将于今晚维护"), "OK sent to 1");
  Frame f;
  ASSERT_TRUE(in.ReadFrame(&f));
  EXPECT_EQ(f.header.trCode, 101);
  EXPECT_EQ(f.header.requester, 0);
  // The part before the bar comes first in the body. Its two characters take four bytes in the
  // code page, against six in UTF-8.
  EXPECT_EQ(f.body.substr(100, 4), ToCodePage(u8"通知"));
  EXPECT_EQ(Control(u8"kick 重复登录"), "OK sent to 1");
  ASSERT_TRUE(in.ReadFrame(&f));
  EXPECT_EQ(f.header.trCode, 102);
  EXPECT_EQ(f.body[100], 'N');
  EXPECT_EQ(out.Peek(0), 0u);
}

TEST_F(ServerTest, StopCommandEndsTheServer) {
  EXPECT_EQ(Control("ports"), "OK data=" + std::to_string(server_->ports().data) + " sim=" +
                                  std::to_string(server_->ports().sim) + " control=" +
                                  std::to_string(server_->ports().control));
  EXPECT_EQ(Control("stop"), "OK stopping");
  // Join returns once Run has ended, so the failed connection below does not depend on timing.
  // TearDown then calls Stop once more and skips its own join, as the thread is no longer
  // joinable.
  thread_.join();
  WireClient c;
  EXPECT_FALSE(c.Connect(server_->ports().data));
}

TEST(ServerOpen, RefusesAnAddressOffLoopback) {
  UserStore users;
  MarketData market(testing::DemoInstruments(), 20261215);
  Clock clock;
  Transactions tx(market, users, clock);
  Faults faults;
  Logger log(nullptr);
  ServerOptions options;
  options.bind = "0.0.0.0";
  Server server(options, tx, faults, log);
  std::string error;
  EXPECT_FALSE(server.Open(&error));
  EXPECT_NE(error.find("loopback"), std::string::npos);
}

}  // namespace
}  // namespace hostsim
