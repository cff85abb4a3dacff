// The data-server port on the test thread against a loopback peer: what requests look
// like on the wire, which replies reach the store, the status values it posts.
#include "gwtest.h"

using namespace gwtest;

namespace {

// Each test starts with a connected port that has sent its greeting, kept in sent_[0], but has not
// yet had the server's notice. Port, peer and window share the test thread, so progress needs one
// of the pumping calls.
class PortTest : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureApp();
    owner_ = std::make_unique<CCommRcvDataManTivSvrThread>(1, 0);  // never started: its store and lock
    port_ = std::make_unique<CCommClientTivSvrPort>(owner_.get());
    port_->SetNetworkInfo(&info_);
    ASSERT_EQ(port_->Connect("127.0.0.1", peer_.port(), notify_.hwnd(), 0, 0, WM_TIV_CONNECTION_STATE,
                             WM_TIV_NETWORK_ERROR),
              1);
    ASSERT_TRUE(peer_.Accept());
    // The port greets the server with TR 10 and waits for its notice.
    ASSERT_TRUE(peer_.ReadFrames(1, &sent_));
    ASSERT_TRUE(port_->IsConnectStatus());
  }
  // Takes the records waiting in the owner's store. A record comes out once and then belongs to
  // the caller, who hands it to Free, so tests that poll must collect the results of every call.
  std::vector<DATA_RCVITEM*> TakeRecords() {
    CPtrArray got;
    owner_->GetDataSvrData(got);
    std::vector<DATA_RCVITEM*> out;
    for (INT_PTR i = 0; i < got.GetSize(); ++i) out.push_back(static_cast<DATA_RCVITEM*>(got[i]));
    return out;
  }
  void Free(std::vector<DATA_RCVITEM*>& items) {
    for (DATA_RCVITEM* i : items) FreeDataRcvItem(i);
    items.clear();
  }
  // Answers the greeting with an empty TR 10 frame and waits for the first status. After a
  // reconnect this wait would end at once on the old status, so that test sends its notice by
  // hand.
  void Notice() {
    hostsim::FrameHeader h;
    h.trCode = 10;
    ASSERT_TRUE(peer_.Send(hostsim::EncodeFrame(h, "")));
    ASSERT_TRUE(PumpUntil([&] { return notify_.Count(WM_TIV_CONNECTION_STATE) > 0; }));
  }

  // Its address is what matters: the port returns it as lParam of the status message.
  int info_ = 0;
  NotifyWindow notify_;
  Peer peer_;
  // Declared before port_, so it is destroyed after it; the port was built with a pointer to this
  // object.
  std::unique_ptr<CCommRcvDataManTivSvrThread> owner_;
  std::unique_ptr<CCommClientTivSvrPort> port_;
  std::vector<hostsim::Frame> sent_;
};

TEST_F(PortTest, TheConnectionInitGoesWithoutApplicationHeaderOthersWithIt) {
  EXPECT_EQ(sent_[0].header.trCode, 10);
  EXPECT_TRUE(sent_[0].body.empty());
  EXPECT_EQ(sent_[0].header.requester, 0);
  EXPECT_EQ(notify_.Count(WM_TIV_CONNECTION_STATE), 0);  // not ready before the notice
  Notice();
  EXPECT_EQ(notify_.Statuses(), std::vector<int>{1});
  EXPECT_EQ(notify_.notes.back().lParam, reinterpret_cast<LPARAM>(&info_));

  // The second and third flag characters travel in the application header: "NY7N" gives a header
  // that starts with "Y7".
  DATA_REQHEADER head = Head(1130, "NY7N", "TAGGED");
  const std::string body(40, 'b');
  ASSERT_EQ(port_->SendRequest(notify_.hwnd(), &head, reinterpret_cast<const BYTE*>(body.data()), 40, 1, 1), 1);
  ASSERT_TRUE(peer_.ReadFrames(2, &sent_));
  const hostsim::Frame& f = sent_[1];
  EXPECT_EQ(f.header.trCode, 1130);
  EXPECT_EQ(f.header.requester, gateway::HandleToInt(notify_.hwnd()));
  EXPECT_EQ(f.header.messageKind, 1);
  EXPECT_EQ(f.header.Tag(), Tag20("TAGGED"));
  // 100 bytes of application header and 40 of body.
  ASSERT_EQ(f.body.size(), 140u);
  EXPECT_EQ(f.body.substr(0, 2), "Y7");
  EXPECT_EQ(f.body.substr(2, 98), std::string(98, ' '));
  EXPECT_EQ(f.body.substr(100), body);

  EXPECT_EQ(port_->SendRequest(notify_.hwnd(), nullptr, nullptr, 0, 1, 0), 0);
  // The limit is inclusive: one byte more than kMaxRequestBody is refused with 0, exactly that
  // many are accepted.
  std::vector<BYTE> big(gateway::kMaxRequestBody + 1, 'x');
  EXPECT_EQ(port_->SendRequest(notify_.hwnd(), &head, big.data(), int(big.size()), 1, 0), 0);
  std::vector<BYTE> most(gateway::kMaxRequestBody, 'x');
  EXPECT_EQ(port_->SendRequest(notify_.hwnd(), &head, most.data(), int(most.size()), 1, 0), 1);
}

TEST_F(PortTest, RepliesShorterThanTheApplicationHeaderAreDropped) {
  Notice();
  DATA_REQHEADER head = Head(1130);
  ASSERT_EQ(port_->SendRequest(notify_.hwnd(), &head, nullptr, 0, 1, 1), 1);
  const int me = gateway::HandleToInt(notify_.hwnd());
  hostsim::FrameHeader h;
  h.trCode = 1130;
  h.requester = me;
  // One byte short of the 100-byte application header. The complete reply sent after it shows that
  // the port has passed this frame by the time the wait ends.
  ASSERT_TRUE(peer_.Send(hostsim::EncodeFrame(h, std::string(99, ' '))));
  ASSERT_TRUE(peer_.Send(ReplyFrame(1130, me, "", 'N', 0, "empty")));
  std::vector<DATA_RCVITEM*> got;
  ASSERT_TRUE(PumpUntil([&] {
    for (DATA_RCVITEM* i : TakeRecords()) got.push_back(i);
    return !got.empty();
  }));
  // A wrongly stored record gets another 50 ms to show up before the count is checked.
  PumpFor(50);
  for (DATA_RCVITEM* i : TakeRecords()) got.push_back(i);
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0]->head.nBodyLen, 0);
  EXPECT_EQ(got[0]->pBody, nullptr);
  EXPECT_EQ(std::string(got[0]->appHead.szMessage, 5), "empty");
  Free(got);
}

TEST_F(PortTest, OnlyWindowsThatAskedGetReplies) {
  Notice();
  NotifyWindow asker;
  DATA_REQHEADER head = Head(1100);
  ASSERT_EQ(port_->SendRequest(asker.hwnd(), &head, reinterpret_cast<const BYTE*>("q"), 1, 1, 1), 1);
  const int stranger = gateway::HandleToInt(notify_.hwnd());  // a window, but it never asked
  // Four replies in one send: a window that did not ask, a handle value that did not ask, the
  // asker, and a notice with requester 0. The first two are dropped and counted; the notice needs
  // no asker.
  ASSERT_TRUE(peer_.Send(ReplyFrame(1100, stranger, "forged") + ReplyFrame(1100, 0x7ffffff0, "forged") +
                         ReplyFrame(1100, gateway::HandleToInt(asker.hwnd()), "mine") + ReplyFrame(101, 0, "notice")));
  std::vector<DATA_RCVITEM*> got;
  ASSERT_TRUE(PumpUntil([&] {
    for (DATA_RCVITEM* i : TakeRecords()) got.push_back(i);
    return got.size() >= 2;
  }));
  PumpFor(50);
  for (DATA_RCVITEM* i : TakeRecords()) got.push_back(i);
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(Bytes(got[0]->pBody, size_t(got[0]->head.nBodyLen)), "mine");
  EXPECT_EQ(got[1]->head.nTrCode, 101);
  EXPECT_EQ(port_->GetDroppedReplyCount(), 2);
  Free(got);
}

TEST_F(PortTest, AReconnectIsReadyWithStatusThree) {
  Notice();
  ASSERT_EQ(port_->ReConnect("127.0.0.1", peer_.port(), notify_.hwnd(), 0, 0, WM_TIV_CONNECTION_STATE,
                             WM_TIV_NETWORK_ERROR),
            1);
  // The old connection has to end first: Accept replaces the peer's socket, so it is closed on
  // this side before the new one is taken.
  EXPECT_TRUE(peer_.SeesClose());
  peer_.CloseConnection();
  ASSERT_TRUE(peer_.Accept());
  // The port reports itself connected before the server's notice. Status 3 is posted only after
  // the second TR 10, where the first connection gave 1.
  ASSERT_TRUE(PumpUntil([&] { return port_->IsConnectStatus() == 1; }));
  hostsim::FrameHeader h;
  h.trCode = 10;
  ASSERT_TRUE(peer_.Send(hostsim::EncodeFrame(h, "")));
  ASSERT_TRUE(PumpUntil([&] { return notify_.Count(WM_TIV_CONNECTION_STATE, 3) == 1; }));
  EXPECT_EQ(notify_.Statuses(), (std::vector<int>{1, 3}));
  // The socket's reset forgot the owner's block: the status names the port.
  EXPECT_EQ(notify_.notes.back().lParam, reinterpret_cast<LPARAM>(port_.get()));
}

}  // namespace
