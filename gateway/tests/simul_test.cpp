// The simulation port against hostsim's simulation server: delivery on arrival, inside the
// receive, to the window that asked.
#include <filesystem>
#include <fstream>

#include "gwtest.h"
#include "hostsim_fixture.h"

using namespace gwtest;

namespace {

// Each frame's header flags are noted before the port's own RcvNotify runs, and inReceive is true
// only while that call lasts. A window handler that reads inReceive as true was therefore called
// from inside the receive, not from a message handled later.
class RecordingSimPort : public CCommClientSimulDataLoad {
 public:
  bool inReceive = false;
  std::vector<int> flagsSeen;
  int RcvNotify(NetWorkInOutHeader* pHeader, BYTE* pBody, int nLen) override {
    flagsSeen.push_back(pHeader->nFlags);
    inReceive = true;
    int r = CCommClientSimulDataLoad::RcvNotify(pHeader, pBody, nLen);
    inReceive = false;
    return r;
  }
};

class SimulationPortTest : public ::testing::Test {
 protected:
  // A fatal failure here makes gtest skip the test body, so no test runs without its server.
  void SetUp() override {
    EnsureApp();
    ASSERT_TRUE(server_.Start()) << server_.error();
  }
  // The result 1 means only that the attempt began: a refused connect also returns 1 here and
  // reports its failure later through the status message.
  void Connect(int port) {
    ASSERT_EQ(port_.Connect("127.0.0.1", UINT(port), main_.hwnd(), WM_TIV_RCV_DATA, 0, WM_TIV_CONNECTION_STATE,
                            WM_TIV_NETWORK_ERROR),
              1);
  }
  // Sends one request and pumps until the window has a reply.
  const Note* Ask(NotifyWindow& w, DATA_REQRECORD& rec) {
    // The count is taken before the send, so a reply that arrives while SendPacket is still
    // running is counted too. The returned pointer refers into the window's notes; read it before
    // that window takes further ones.
    const size_t before = w.notes.size();
    EXPECT_EQ(port_.SendPacket(w.hwnd(), &rec), 1);
    if (!PumpUntil([&] { return w.notes.size() > before; })) return nullptr;
    return &w.notes.back();
  }
  static DATA_RCVHEADER HeadOf(const Note& n) {
    DATA_RCVHEADER h;
    memcpy(&h, n.record.data(), sizeof h);
    return h;
  }

  // Members are destroyed in reverse order: the port goes first, while the window it notifies and
  // the server it talks to still exist.
  hostsim::HostSimProcess server_;
  NotifyWindow main_;
  RecordingSimPort port_;
};

TEST_F(SimulationPortTest, ReadyAtOnceAndRepliesAreDeliveredInsideTheReceive) {
  Connect(server_.simPort());
  ASSERT_TRUE(PumpUntil([&] { return main_.Count(WM_TIV_CONNECTION_STATE, 1) == 1; }));
  // The server's TR 10 notice goes to the main window (requester 0).
  ASSERT_TRUE(PumpUntil([&] { return main_.Count(WM_TIV_RCV_DATA) == 1; }));
  for (const Note& n : main_.notes) {
    if (n.msg == WM_TIV_CONNECTION_STATE) {
      EXPECT_EQ(n.lParam, reinterpret_cast<LPARAM>(&port_));
    } else if (n.msg == WM_TIV_RCV_DATA) {
      EXPECT_EQ(int(HeadOf(n).nTrCode), 10);
    }
  }

  NotifyWindow screen;
  bool deliveredInside = false;
  // The flag has to be sampled at the moment of delivery. Once Ask has returned, RcvNotify has
  // already set inReceive back to false.
  screen.onNote = [&](const Note&) { deliveredInside = port_.inReceive; };
  DATA_REQRECORD rec;
  rec.hdr = Head(1093, "NN0N", "SIM");
  rec.pInData = nullptr;
  const Note* reply = Ask(screen, rec);
  ASSERT_NE(reply, nullptr);
  EXPECT_TRUE(deliveredInside);
  EXPECT_EQ(reply->msg, UINT(WM_TIV_RCV_DATA));
  // wParam carries the body length: the record checked below is the header plus the same 16 bytes.
  EXPECT_EQ(reply->wParam, 16);
  DATA_RCVHEADER h = HeadOf(*reply);
  EXPECT_EQ(int(h.nDeviceID), -1);
  EXPECT_EQ(int(h.nDeviceNo), -1);
  EXPECT_EQ(int(h.nTrCode), 1093);
  EXPECT_EQ(int(h.nResult), 0);
  EXPECT_EQ(std::string(h.szReqTag, 3), "SIM");
  EXPECT_EQ(reply->record.size(), sizeof(DATA_RCVHEADER) + 16);
  EXPECT_EQ(main_.Count(WM_TIV_RCV_DATA), 1);  // the main window got nothing more
}

TEST_F(SimulationPortTest, ARequestWithReservedOneGoesWithHeaderFlagsTwo) {
  Connect(server_.simPort());
  // The connect notice also passes through RcvNotify. Waiting for it first makes the last entry of
  // flagsSeen belong to the reply and not to the notice.
  ASSERT_TRUE(PumpUntil([&] { return main_.Count(WM_TIV_RCV_DATA) == 1; }));
  NotifyWindow screen;
  char input[20];
  memset(input, ' ', sizeof input);
  DATA_REQRECORD rec;
  rec.hdr = Head(4530);  // the converter sets reserved 1
  rec.pInData = input;
  const Note* reply = Ask(screen, rec);
  ASSERT_NE(reply, nullptr);
  // SendPacket takes the record by pointer and the converter writes into it, so the change shows
  // in the caller's own record.
  EXPECT_EQ(rec.hdr.nReserved, 1);
  ASSERT_FALSE(port_.flagsSeen.empty());
  EXPECT_EQ(port_.flagsSeen.back(), 2);  // echoed by the server
  DATA_REQRECORD plain;
  plain.hdr = Head(1093);
  plain.pInData = nullptr;
  ASSERT_NE(Ask(screen, plain), nullptr);
  // The same port and window now give 0, so the flag belongs to the single request and does not
  // stick to the connection.
  EXPECT_EQ(port_.flagsSeen.back(), 0);

  DATA_REQRECORD unknown;
  unknown.hdr = Head(4242);
  unknown.pInData = nullptr;
  // A TR code the port does not accept is refused at the send. Ask cannot be used here, since it
  // expects the send to return 1.
  EXPECT_EQ(port_.SendPacket(screen.hwnd(), &unknown), 0);
}

TEST_F(SimulationPortTest, PollsOnlyInSignalRelayMode) {
  Connect(server_.simPort());
  ASSERT_TRUE(PumpUntil([&] { return main_.Count(WM_TIV_CONNECTION_STATE, 1) == 1; }));
  // ForceRecvPacket reports a live connection with 1 each time, yet six checks in a row leave the
  // poll count at 0 while relay mode is off.
  for (int i = 0; i < 6; ++i) {
    ASSERT_EQ(port_.ForceRecvPacket(), 1);
    EXPECT_EQ(port_.GetPollsSent(), 0);
  }
  port_.SetSignalRelayMode(1);
  ASSERT_EQ(port_.ForceRecvPacket(), 1);
  EXPECT_EQ(port_.GetPollsSent(), 1);  // the first check sends one at once
  // The count falls back when the server answers, so it measures polls still unanswered, not all
  // polls ever sent.
  ASSERT_TRUE(PumpUntil([&] { return port_.GetPollsSent() == 0; }));  // answered
}

TEST_F(SimulationPortTest, ARefusedConnectIsStatusZero) {
  // The port number is read while the server still runs. After Stop nothing listens on it, which
  // is what gets the connect refused.
  const int port = server_.simPort();
  server_.Stop();
  Connect(port);
  ASSERT_TRUE(PumpUntil([&] { return main_.Count(WM_TIV_CONNECTION_STATE, 0) == 1; }));
  CString text;
  EXPECT_EQ(port_.GetLastError(text), WSAECONNREFUSED);
  EXPECT_STREQ(text, "Socket Connect Fail!");
}

TEST(SimulationServerSetting, ComesFromTheDeliveredFileWithDefaults) {
  CString addr;
  UINT port = 0;
  CCommClientSimulDataLoad::LoadServerSetting(addr, port);  // the program folder's file
  EXPECT_STREQ(addr, "127.0.0.1");
  EXPECT_EQ(port, 7900u);

  char pattern[] = "/tmp/gateway_sim_XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const std::string dir = pattern;
  // The current directory belongs to the whole process, so it is saved here and put back at the
  // end for the tests that follow.
  char cwd[MAX_PATH] = {};
  ::GetCurrentDirectory(sizeof cwd, cwd);
  ASSERT_TRUE(::SetCurrentDirectory(dir.c_str()));
  CCommClientSimulDataLoad::LoadServerSetting(addr, port);  // no file
  EXPECT_STREQ(addr, "127.0.0.1");
  EXPECT_EQ(port, 7900u);
  std::filesystem::create_directories(dir + "/SysFiles/Default");
  // The temporary stream is destroyed at the end of the statement, which writes out and closes the
  // file before the setting is loaded.
  std::ofstream(dir + "/SysFiles/Default/SimulationServer.cfg") << "[SIMULATIONSERVER]\naddr=10.1.2.3\nport=7911\n";
  CCommClientSimulDataLoad::LoadServerSetting(addr, port);
  EXPECT_STREQ(addr, "10.1.2.3");
  EXPECT_EQ(port, 7911u);
  // 99999 is above 65535, the largest port number, so the default 7900 comes back instead of the
  // 7911 of the previous load.
  std::ofstream(dir + "/SysFiles/Default/SimulationServer.cfg") << "[SIMULATIONSERVER]\nport=99999\n";
  CCommClientSimulDataLoad::LoadServerSetting(addr, port);
  EXPECT_EQ(port, 7900u);
  ::SetCurrentDirectory(cwd);
  std::error_code ec;
  // The error_code overload reports a failed removal without throwing, so cleaning up cannot fail
  // the test.
  std::filesystem::remove_all(dir, ec);
}

}  // namespace
