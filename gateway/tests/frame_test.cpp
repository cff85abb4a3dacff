// The own-server socket against a loopback peer that speaks the wire through hostsim's
// codec: frames out on both sides of the compression threshold, frames in across reads,
// framing errors, polls, a peer that stops reading, the network log.
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "gwtest.h"
#include "platform/clock.h"

using namespace gwtest;

namespace {

class FrameSocket : public CCommClientSocket {
 public:
  struct Got {
    NetWorkInOutHeader h;
    std::string body;
  };
  std::vector<Got> frames;
  int connected = 0;
  void OnConnected() override { ++connected; }
  int RcvNotify(NetWorkInOutHeader* pHeader, BYTE* pBody, int nLen) override {
    frames.push_back(Got{*pHeader, Bytes(pBody, size_t(nLen))});
    return 1;
  }
  using CCommClientSocket::SendIOSizeErrorNotify;
};

std::string Incompressible(size_t n, uint32_t seed) {
  std::string s(n, '\0');
  for (size_t i = 0; i < n; ++i) {
    seed = seed * 1664525u + 1013904223u;
    s[i] = char(seed >> 24);
  }
  return s;
}

std::string BE32(uint32_t v) {
  std::string s(4, '\0');
  hostsim::PutBE32(&s[0], v);
  return s;
}

class FrameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureApp();
    Open();
  }
  void Open() {
    socket_ = std::make_unique<FrameSocket>();
    peer_ = std::make_unique<Peer>();
    ASSERT_EQ(socket_->Connect("127.0.0.1", peer_->port(), notify_.hwnd(), WM_TIV_RCV_DATA, 0,
                               WM_TIV_CONNECTION_STATE, WM_TIV_NETWORK_ERROR),
              1);
    ASSERT_TRUE(peer_->Accept());
    ASSERT_TRUE(PumpUntil([&] { return socket_->connected == 1; }));
    ASSERT_TRUE(socket_->IsConnectStatus());
  }
  // Sends bytes from the peer and pumps until n frames have arrived in all.
  bool Deliver(const std::string& bytes, size_t n) {
    return peer_->Send(bytes) && PumpUntil([&] { return socket_->frames.size() >= n; }, 5000);
  }
  NetWorkInOutHeader Header(int tr) {
    NetWorkInOutHeader h;
    h.nRequester = 0x00012345;
    h.nMsgKind = 1;
    memcpy(h.szReqTag, "TAG-0001            ", 20);
    h.nTrCode = tr;
    return h;
  }

  NotifyWindow notify_;
  std::unique_ptr<FrameSocket> socket_;
  std::unique_ptr<Peer> peer_;
};

TEST_F(FrameTest, ConnectIsReportedToTheNotifyWindow) {
  EXPECT_EQ(notify_.Statuses(), std::vector<int>{1});
  CString ip;
  UINT port = 0;
  ASSERT_TRUE(socket_->GetLocalIPnPort(ip, port));
  EXPECT_STREQ(ip, "127.000.000.001");
  EXPECT_NE(port, 0u);
  ASSERT_TRUE(socket_->GetRemoteIPnPort(ip, port));
  EXPECT_STREQ(ip, "127.0.0.1");
  EXPECT_EQ(port, peer_->port());
}

TEST_F(FrameTest, BodiesFrom5120BytesOnGoCompressed) {
  struct Case {
    size_t size;
    bool compressed;
  } cases[] = {{0, false}, {1, false}, {5119, false}, {5120, true}, {102400, true}};
  std::vector<hostsim::Frame> got;
  for (size_t i = 0; i < std::size(cases); ++i) {
    const std::string body = Incompressible(cases[i].size, uint32_t(i + 1));
    NetWorkInOutHeader h = Header(1000 + int(i));
    ASSERT_EQ(socket_->PutData(&h, reinterpret_cast<const BYTE*>(body.data()), int(body.size())), 1);
    ASSERT_TRUE(peer_->ReadFrames(i + 1, &got)) << cases[i].size;
    const hostsim::Frame& f = got[i];
    SCOPED_TRACE(cases[i].size);
    EXPECT_EQ(f.header.kind, 10);
    EXPECT_EQ((f.header.flags & 1) != 0, cases[i].compressed);
    EXPECT_EQ(f.header.uncompressedLength, cases[i].compressed ? int(cases[i].size) : 0);
    EXPECT_EQ(f.header.requester, 0x00012345);
    EXPECT_EQ(f.header.messageKind, 1);
    EXPECT_EQ(f.header.Tag(), "TAG-0001            ");
    EXPECT_EQ(f.header.trCode, 1000 + int(i));
    EXPECT_EQ(f.body, body);
  }
  // The empty body: L = 56, a 60-byte frame with the length as its trailer.
  ASSERT_GE(peer_->raw.size(), 60u);
  EXPECT_EQ(peer_->raw.substr(0, 4), BE32(56));
  EXPECT_EQ(peer_->raw.substr(56, 4), BE32(56));
}

TEST_F(FrameTest, FramesAreReassembledAcrossReads) {
  hostsim::FrameHeader h;
  h.trCode = 1110;
  h.requester = 77;
  const std::string a = hostsim::EncodeFrame(h, "first body");
  h.trCode = 1111;
  const std::string b = hostsim::EncodeFrame(h, std::string(9000, 'z'), hostsim::Compression::Always);

  // Split inside the length bytes.
  ASSERT_TRUE(peer_->Send(a.substr(0, 2)));
  PumpFor(50);
  ASSERT_TRUE(peer_->Send(a.substr(2, 10)));
  PumpFor(50);
  EXPECT_TRUE(socket_->frames.empty());
  ASSERT_TRUE(Deliver(a.substr(12), 1));
  EXPECT_EQ(socket_->frames[0].body, "first body");
  EXPECT_EQ(socket_->frames[0].h.nTrCode, 1110);
  EXPECT_EQ(socket_->frames[0].h.nRequester, 77);

  // Two frames in one read, the second compressed: both, in order, once.
  ASSERT_TRUE(Deliver(a + b, 3));
  PumpFor(50);
  ASSERT_EQ(socket_->frames.size(), 3u);
  EXPECT_EQ(socket_->frames[1].h.nTrCode, 1110);
  EXPECT_EQ(socket_->frames[2].h.nTrCode, 1111);
  EXPECT_EQ(socket_->frames[2].body, std::string(9000, 'z'));
  EXPECT_EQ(notify_.Count(WM_TIV_NETWORK_ERROR), 0);
}

TEST_F(FrameTest, FramingErrorsAreReportedOnceThenTheConnectionEnds) {
  hostsim::FrameHeader h;
  h.trCode = 1004;
  const std::string good = hostsim::EncodeFrame(h, "after");
  std::string badTrailer = hostsim::EncodeFrame(h, "body");
  badTrailer[badTrailer.size() - 1] ^= 1;
  std::string zeroExpanded = hostsim::EncodeFrame(h, std::string(6000, 'q'));
  hostsim::PutBE32(&zeroExpanded[4 + 8], 0);
  std::string hugeExpanded = hostsim::EncodeFrame(h, std::string(6000, 'q'));
  hostsim::PutBE32(&hugeExpanded[4 + 8], 64u << 20);
  struct Case {
    const char* name;
    std::string bytes;
    int code;
  } cases[] = {
      {"length 0", BE32(0) + std::string(60, 'x'), -1},
      {"negative length", BE32(0x80000000u) + std::string(60, 'x'), -1},
      {"length 614,401", BE32(614401) + std::string(60, 'x'), 1},
      {"trailer differs", badTrailer, 998},
      {"expanded length 0", zeroExpanded, -1},
      {"expanded length 64 MB", hugeExpanded, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    notify_.notes.clear();
    ASSERT_TRUE(peer_->Send(c.bytes + good + c.bytes));
    ASSERT_TRUE(PumpUntil([&] { return notify_.Count(WM_TIV_CONNECTION_STATE, -1) > 0; }));
    PumpFor(50);
    EXPECT_EQ(notify_.Count(WM_TIV_NETWORK_ERROR), 1);
    EXPECT_EQ(notify_.Count(WM_TIV_NETWORK_ERROR, c.code), 1);
    EXPECT_EQ(socket_->GetLastIOSizeError(), c.code);
    EXPECT_EQ(notify_.Count(WM_TIV_CONNECTION_STATE, -1), 1);
    EXPECT_TRUE(socket_->frames.empty());  // nothing read out of step
    EXPECT_FALSE(socket_->IsConnectStatus());
    EXPECT_TRUE(peer_->SeesClose());
    notify_.notes.clear();
    Open();
  }
}

TEST_F(FrameTest, TheErrorReportWaitsForInitializeAfterTheFirst) {
  EXPECT_EQ(socket_->SendIOSizeErrorNotify(1), 1);
  EXPECT_EQ(socket_->SendIOSizeErrorNotify(998), 1);
  PumpFor(20);
  EXPECT_EQ(notify_.Count(WM_TIV_NETWORK_ERROR), 1);
  EXPECT_EQ(notify_.Count(WM_TIV_NETWORK_ERROR, 1), 1);
  EXPECT_EQ(socket_->GetLastIOSizeError(), 998);
  socket_->Initialize();
  socket_->SendIOSizeErrorNotify(-1);
  EXPECT_EQ(notify_.Count(WM_TIV_NETWORK_ERROR, -1), 1);
}

TEST_F(FrameTest, ShortFramesAndBadPollsAreDroppedAndTheStreamGoesOn) {
  hostsim::FrameHeader h;
  h.trCode = 1130;
  const std::string good = hostsim::EncodeFrame(h, "ok");
  const std::string shortFrame = BE32(20) + std::string(20, 's');
  const std::string badPoll = BE32(12) + BE32(10) + BE32(5) + BE32(13);
  ASSERT_TRUE(Deliver(shortFrame + badPoll + good, 1));
  PumpFor(50);
  ASSERT_EQ(socket_->frames.size(), 1u);
  EXPECT_EQ(socket_->frames[0].body, "ok");
  EXPECT_EQ(socket_->GetLastPollNumber(), 0);
  EXPECT_TRUE(socket_->IsConnectStatus());
  EXPECT_EQ(notify_.Count(WM_TIV_NETWORK_ERROR), 0);
}

TEST_F(FrameTest, PollNumbersFollowTheLastPollReceived) {
  ASSERT_TRUE(peer_->Send(hostsim::EncodePoll(41)));
  ASSERT_TRUE(PumpUntil([&] { return socket_->GetLastPollNumber() == 41; }));
  ASSERT_EQ(socket_->SendPollPacket(), 1);
  ASSERT_EQ(socket_->SendPollPacket(), 1);
  std::vector<hostsim::Frame> got;
  ASSERT_TRUE(peer_->ReadFrames(2, &got));
  ASSERT_TRUE(got[0].poll && got[1].poll);
  EXPECT_EQ(got[0].pollNumber, 41);
  EXPECT_EQ(got[1].pollNumber, 42);
  EXPECT_EQ(peer_->raw.substr(0, 16), BE32(12) + BE32(10) + BE32(41) + BE32(12));

  ASSERT_TRUE(peer_->Send(hostsim::EncodePoll(50)));
  ASSERT_TRUE(PumpUntil([&] { return socket_->GetLastPollNumber() == 50; }));
  EXPECT_EQ(socket_->GetPollsSent(), 0);
  ASSERT_EQ(socket_->SendPollPacket(), 1);
  ASSERT_TRUE(peer_->ReadFrames(3, &got));
  EXPECT_EQ(got[2].pollNumber, 50);
}

TEST(PollTimer, APollIsDueEveryFifthSecondAndAtOnceAfterAGap) {
  FrameSocket s;
  std::vector<int> due;
  for (int tick = 1; tick <= 12; ++tick) due.push_back(s.CheckPollTimer(1));
  EXPECT_EQ(due, (std::vector<int>{0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0}));
  EXPECT_EQ(s.CheckPollTimer(7), 1);  // after a 7-second gap
  EXPECT_EQ(s.CheckPollTimer(1), 0);
  EXPECT_EQ(s.CheckPollTimer(4), 1);  // 1 + 3 + 1
}

TEST_F(FrameTest, ThePeerClosingIsReportedOnceAfterTheFramesBeforeIt) {
  hostsim::FrameHeader h;
  h.trCode = 1238;
  ASSERT_TRUE(peer_->Send(hostsim::EncodeFrame(h, "last")));
  peer_->CloseConnection();
  ASSERT_TRUE(PumpUntil([&] { return notify_.Count(WM_TIV_CONNECTION_STATE, -1) > 0; }));
  PumpFor(50);
  ASSERT_EQ(socket_->frames.size(), 1u);
  EXPECT_EQ(socket_->frames[0].body, "last");
  EXPECT_EQ(notify_.Count(WM_TIV_CONNECTION_STATE, -1), 1);
  EXPECT_FALSE(socket_->IsConnectStatus());
  EXPECT_EQ(socket_->m_hSocket, INVALID_SOCKET) << "our end is closed, not left half-open";
  // A send on the lost connection fails without a second report.
  NetWorkInOutHeader out = Header(1);
  EXPECT_EQ(socket_->SendPacket(&out, reinterpret_cast<const BYTE*>("x"), 1), 0);
  EXPECT_EQ(notify_.Count(WM_TIV_CONNECTION_STATE, -1), 1);
}

TEST_F(FrameTest, CloseSocketResetsTheConnectionWithoutALossReport) {
  EXPECT_EQ(socket_->CloseSocket(), 1);
  EXPECT_TRUE(peer_->SeesClose());
  EXPECT_FALSE(socket_->IsConnectStatus());
  EXPECT_EQ(socket_->GetSocketHandle(), INVALID_SOCKET);
  PumpFor(50);
  EXPECT_EQ(notify_.Count(WM_TIV_CONNECTION_STATE, -1), 0);
}

// Fills the peer's window with frames it never reads; returns the PutData result that
// ended the loop (0 when the send gave up).
int FillUntilRefused(FrameSocket& s) {
  const std::string body = Incompressible(100000, 7);
  for (int i = 0; i < 2000; ++i) {
    NetWorkInOutHeader h;
    h.nTrCode = 4702;
    if (!s.PutData(&h, reinterpret_cast<const BYTE*>(body.data()), int(body.size()))) return 0;
  }
  return 1;
}

TEST_F(FrameTest, APeerThatStopsReadingLosesTheConnectionAfterTheWaitLimit) {
  peer_->ShrinkReceiveBuffer();
  EXPECT_EQ(socket_->GetSendWaitLimit(), 30000u);
  socket_->SetSendWaitLimit(300);
  EXPECT_EQ(FillUntilRefused(*socket_), 0);
  EXPECT_FALSE(socket_->IsConnectStatus());
  EXPECT_EQ(socket_->GetSocketHandle(), INVALID_SOCKET);
  EXPECT_EQ(notify_.Count(WM_TIV_CONNECTION_STATE, -1), 1);
  EXPECT_TRUE(peer_->SeesClose(10000));
}

// Advances a manual clock in real time while the test thread is blocked in a send.
struct ClockDriver {
  platform::ManualClock* clock;
  volatile LONG stop = 0;
  static DWORD WINAPI Run(LPVOID p) {
    auto* d = static_cast<ClockDriver*>(p);
    while (!::InterlockedCompareExchange(&d->stop, 0, 0)) {
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
      d->clock->AdvanceMs(500);
    }
    return 0;
  }
};

TEST_F(FrameTest, TheDefaultWaitLimitIsThirtySecondsOfTheClock) {
  peer_->ShrinkReceiveBuffer();
  auto now = std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::system_clock::now().time_since_epoch());
  platform::ManualClock clock(now.count());
  const ULONGLONG start = ::GetTickCount64();
  ClockDriver driver{&clock};
  HANDLE thread = ::CreateThread(nullptr, 0, &ClockDriver::Run, &driver, 0, nullptr);
  ASSERT_NE(thread, nullptr);
  const int result = FillUntilRefused(*socket_);
  const ULONGLONG elapsed = ::GetTickCount64() - start;
  ::InterlockedExchange(&driver.stop, 1);
  ::WaitForSingleObject(thread, INFINITE);
  ::CloseHandle(thread);
  EXPECT_EQ(result, 0);
  EXPECT_GE(elapsed, 30000u);  // clock time, not real time
  EXPECT_EQ(notify_.Count(WM_TIV_CONNECTION_STATE, -1), 1);
}

TEST(ByteOrder, ConvertersReadAndWriteBigEndian) {
  const BYTE b[8] = {0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC, 0xDE, 0xF0};
  EXPECT_EQ(CCommClientSocket::ConvLong(b), 0x12345678);
  EXPECT_EQ(CCommClientSocket::ConvWord(b), 0x1234);
  EXPECT_EQ(CCommClientSocket::ConvInt64(b), static_cast<LONGLONG>(0x123456789ABCDEF0ULL));
  LONG l = 0x01020304;
  EXPECT_EQ(CCommClientSocket::SwapLong(&l), 1);
  EXPECT_EQ(CCommClientSocket::ConvLong(&l), 0x01020304);
  short w = 0x0102;
  CCommClientSocket::SwapWord(&w);
  EXPECT_EQ(CCommClientSocket::ConvWord(&w), 0x0102);
  LONGLONG q = 0x0102030405060708LL;
  CCommClientSocket::SwapInt64(&q);
  EXPECT_EQ(CCommClientSocket::ConvInt64(&q), 0x0102030405060708LL);
}

// The network log: with [Flag] Network = 1 each connection writes its events, never a body.
class NetworkLogTest : public FrameTest {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/gateway_log_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
    char cwd[MAX_PATH] = {};
    ::GetCurrentDirectory(sizeof cwd, cwd);
    cwd_ = cwd;
    std::filesystem::create_directories(dir_ + "/SysFiles/user");
    ASSERT_TRUE(::SetCurrentDirectory(dir_.c_str()));
    EnsureApp();
  }
  void TearDown() override {
    socket_.reset();
    ::SetCurrentDirectory(cwd_.c_str());
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  void WriteFlag(int flag) {
    std::ofstream(dir_ + "/LogingMessage.ini") << "[Flag]\nNetwork=" << flag << "\n";
  }
  std::vector<std::string> LogFiles() {
    std::vector<std::string> out;
    for (auto& e : std::filesystem::directory_iterator(dir_ + "/SysFiles/user")) out.push_back(e.path().string());
    return out;
  }
  std::string dir_, cwd_;
};

TEST_F(NetworkLogTest, EventsAreLoggedPerConnectionWhenSwitchedOn) {
  WriteFlag(1);
  Open();
  hostsim::FrameHeader h;
  h.trCode = 501;
  ASSERT_TRUE(Deliver(hostsim::EncodeFrame(h, "password=SECRET-PASSWORD"), 1));
  ASSERT_TRUE(peer_->Send(hostsim::EncodePoll(7)));
  ASSERT_TRUE(PumpUntil([&] { return socket_->GetLastPollNumber() == 7; }));
  socket_->CloseSocket();
  std::vector<std::string> files = LogFiles();
  ASSERT_EQ(files.size(), 1u);
  EXPECT_NE(files[0].find(".127.0.0.1." + std::to_string(peer_->port())), std::string::npos);
  std::ifstream in(files[0]);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find("] => OnConnect => ErrCode[0]"), std::string::npos);
  EXPECT_NE(text.find("PollReceive=>7"), std::string::npos);
  EXPECT_NE(text.find("CCommClientSocket::CloseSocket"), std::string::npos);
  EXPECT_EQ(text.find("SECRET"), std::string::npos);
}

TEST_F(NetworkLogTest, NothingIsWrittenWhenSwitchedOff) {
  WriteFlag(0);
  Open();
  socket_->CloseSocket();
  EXPECT_TRUE(LogFiles().empty());
}

}  // namespace
