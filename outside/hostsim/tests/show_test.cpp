// A minimal client on the platform's Winsock, as the gateway's socket uses it, against the
// hostsim program: the connection notice, the log-in and the server time through plain and
// compressed frames, bodies on both sides of the compression threshold, and a frame with a
// bad trailer.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "hostsim_fixture.h"
#include "record.h"
#include "test_data.h"
#include "wire.h"
// Last: its global names and macros are the Windows ones.
#include "platform/winsock.h"

namespace hostsim {
namespace {

class WinsockClient {
 public:
  ~WinsockClient() { Close(); }
  bool Connect(int port) {
    Close();
    s_ = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    if (s_ == INVALID_SOCKET) return false;
    DWORD timeout = 10000;  // a missing answer fails the test instead of hanging it
    setsockopt(s_, SOL_SOCKET, SO_RCVTIMEO, reinterpret_cast<const char*>(&timeout), sizeof timeout);
    SOCKADDR_IN a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<u_short>(port));
    a.sin_addr.s_addr = inet_addr("127.0.0.1");
    reader_ = FrameReader();
    frames_.clear();
    return connect(s_, reinterpret_cast<SOCKADDR*>(&a), sizeof a) == 0;
  }
  void Close() {
    if (s_ != INVALID_SOCKET) closesocket(s_);
    s_ = INVALID_SOCKET;
  }
  bool Send(const std::string& bytes) {
    size_t off = 0;
    while (off < bytes.size()) {
      int n = send(s_, bytes.data() + off, int(bytes.size() - off), 0);
      if (n == SOCKET_ERROR) return false;
      off += size_t(n);
    }
    return true;
  }
  bool Request(int tr, const std::string& body, Compression c = Compression::Auto) {
    FrameHeader h;
    h.trCode = tr;
    h.requester = 0x00010002;
    std::string app(kAppHeaderSize, ' ');
    app[0] = app[1] = 'N';
    lastSent_ = EncodeFrame(h, tr == 10 ? std::string() : app + body, c);
    return Send(lastSent_);
  }
  bool Read(Frame* frame) {
    while (frames_.empty()) {
      char buf[65536];
      int n = recv(s_, buf, sizeof buf, 0);
      if (n <= 0) return false;
      if (!reader_.Feed(std::string_view(buf, size_t(n)), &frames_) && frames_.empty()) return false;
    }
    *frame = std::move(frames_.front());
    frames_.erase(frames_.begin());
    return true;
  }
  // True when the peer ends the connection (orderly or by reset).
  bool Closed() {
    char buf[256];
    int n = recv(s_, buf, sizeof buf, 0);
    return n == 0 || (n == SOCKET_ERROR && WSAGetLastError() == WSAECONNRESET);
  }
  const std::string& lastSent() const { return lastSent_; }

 private:
  SOCKET s_ = INVALID_SOCKET;
  FrameReader reader_;
  std::vector<Frame> frames_;
  std::string lastSent_;
};

class ShowTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    WSADATA data;
    ASSERT_EQ(WSAStartup(MAKEWORD(2, 2), &data), 0);
  }
  static void TearDownTestSuite() { WSACleanup(); }

  void SetUp() override {
    char pattern[] = "/tmp/hostsim_show_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
    std::ofstream(dir_ + "/users.ini", std::ios::binary) << testing::TestUsersText();
    HostSimOptions o;
    o.args = {"--users", dir_ + "/users.ini", "--clock", "20261215141516"};
    o.logPath = dir_ + "/hostsim.log";
    ASSERT_TRUE(server_.Start(o)) << server_.error();
  }
  void TearDown() override {
    server_.Stop();
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }

  std::string LogInBody() {
    Record r(46);
    r.Text(0, 10, "9999").Text(10, 15, "demo01").Text(25, 20, "127.000.000.001").Char(45, 'C');
    return r.take();
  }
  // A log upload whose frame body (application header included) has exactly n bytes.
  std::string UploadOfBody(size_t n) {
    size_t text = n - kAppHeaderSize - 28;
    Record r(28 + text);
    r.Text(0, 20, "demo01").Digits(20, 8, static_cast<long long>(text));
    for (size_t i = 0; i < text; ++i) r.Char(28 + i, char('a' + i % 26));
    return r.take();
  }

  HostSimProcess server_;
  std::string dir_;
};

TEST_F(ShowTest, NoticeLogInAndServerTimeThroughPlainAndCompressedFrames) {
  WinsockClient c;
  ASSERT_TRUE(c.Connect(server_.dataPort()));
  Frame f;
  ASSERT_TRUE(c.Request(10, {}));
  ASSERT_EQ(c.lastSent().size(), 60u);  // TR 10 goes without application header
  ASSERT_TRUE(c.Read(&f));
  EXPECT_EQ(f.header.trCode, 10);
  EXPECT_EQ(f.body.size(), 0u);

  for (Compression mode : {Compression::Never, Compression::Always}) {
    SCOPED_TRACE(mode == Compression::Always ? "compressed" : "plain");
    ASSERT_TRUE(c.Request(501, LogInBody(), mode));
    ASSERT_EQ(GetBE32(c.lastSent().data() + 4 + 12) & 1u, mode == Compression::Always ? 1u : 0u);
    ASSERT_TRUE(c.Read(&f));
    EXPECT_EQ(f.header.trCode, 501);
    ASSERT_EQ(f.header.result, 0) << DecodeAppHeader(f.body).message;
    ASSERT_EQ(f.body.size(), 100u + 142);
    EXPECT_EQ(f.body.substr(100 + 126, 8), "20261215");

    ASSERT_TRUE(c.Request(1093, {}, mode));
    ASSERT_TRUE(c.Read(&f));
    EXPECT_EQ(f.header.trCode, 1093);
    EXPECT_EQ(f.header.result, 0);
    ASSERT_EQ(f.body.size(), 100u + 16);
    EXPECT_EQ(f.body.substr(100, 8), "20261215");
    EXPECT_EQ(f.body.substr(108, 2), "14");  // the clock started at 14:15:16
  }
}

TEST_F(ShowTest, BodiesOf5119And5120BytesCrossTheCompressionThreshold) {
  WinsockClient c;
  ASSERT_TRUE(c.Connect(server_.dataPort()));
  Frame f;
  ASSERT_TRUE(c.Request(501, LogInBody()));
  ASSERT_TRUE(c.Read(&f));
  ASSERT_EQ(f.header.result, 0);
  for (size_t n : {size_t(5119), size_t(5120)}) {
    SCOPED_TRACE(n);
    ASSERT_TRUE(c.Request(6440, UploadOfBody(n)));
    const std::string& sent = c.lastSent();
    const bool compressed = n >= 5120;
    EXPECT_EQ(GetBE32(sent.data() + 4 + 12) & 1u, compressed ? 1u : 0u);
    EXPECT_EQ(GetBE32(sent.data() + 4 + 8), compressed ? n : 0u);
    if (!compressed) {
      EXPECT_EQ(sent.size(), 4 + 52 + n + 4);
    }
    ASSERT_TRUE(c.Read(&f));
    EXPECT_EQ(f.header.trCode, 6440);
    ASSERT_EQ(f.header.result, 0) << DecodeAppHeader(f.body).message;
    ASSERT_EQ(f.body.size(), 100u + 36);
    EXPECT_EQ(f.body[100 + 34], '0');  // the upload is taken
  }
  // And the other way: a large answer arrives compressed and expands whole.
  Record key(9, '\0');
  key.Code(0, 9, "SHFE");
  ASSERT_TRUE(c.Request(1111, key.bytes()));
  ASSERT_TRUE(c.Read(&f));
  EXPECT_EQ(f.header.flags & kFlagCompressed, kFlagCompressed);
  EXPECT_GE(f.body.size(), size_t(kCompressThreshold));
  EXPECT_EQ((f.body.size() - 100 - 5) % 292, 0u);
}

TEST_F(ShowTest, BadTrailerClosesTheLinkAndTheServerGoesOn) {
  WinsockClient c;
  ASSERT_TRUE(c.Connect(server_.dataPort()));
  FrameHeader h;
  h.trCode = 1093;
  std::string frame = EncodeFrame(h, std::string(kAppHeaderSize, ' '));
  PutBE32(frame.data() + frame.size() - 4, GetBE32(frame.data()) + 1);
  ASSERT_TRUE(c.Send(frame));
  EXPECT_TRUE(c.Closed());
  EXPECT_EQ(server_.Control("ping"), "OK pong");
  WinsockClient again;
  ASSERT_TRUE(again.Connect(server_.dataPort()));
  ASSERT_TRUE(again.Request(1093, {}));
  Frame f;
  ASSERT_TRUE(again.Read(&f));
  EXPECT_EQ(f.header.trCode, 1093);
  std::ifstream log(dir_ + "/hostsim.log");
  std::string text((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find("bad frame: trailer differs from length"), std::string::npos) << text;
}

}  // namespace
}  // namespace hostsim
