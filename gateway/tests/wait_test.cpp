// The request-wait table on its own, on a manual clock.
#include "gwtest.h"
#include "platform/clock.h"

using namespace gwtest;

namespace {

// Distinct nonzero keys, such as 0x1001 for n = 1. They need not be real windows, as these tests
// use them only for matching.
HWND Wnd(int n) { return gateway::IntToHandle(0x1000 + n); }

COMM_RCVHEADER Answer(int tr, HWND wnd, const std::string& tag = "") {
  COMM_RCVHEADER h{};
  h.nTrCode = tr;
  h.nRequester = gateway::HandleToInt(wnd);
  h.nMsgKind = 1;
  memcpy(h.szReqTag, Tag20(tag).data(), 20);
  return h;
}

// Everything except the status byte is blank, so an answer's effect on the table depends on that
// byte: 'Y' for more to come, 'N' for the last one.
SVR_APPHEADER Status(char c) {
  SVR_APPHEADER a;
  memset(&a, ' ', sizeof a);
  a.cStatus = c;
  return a;
}

class WaitTableTest : public ::testing::Test {
 protected:
  // Time stands still until a test calls AdvanceMs. The start value is in nanoseconds, while the
  // table's send times are in whole seconds.
  platform::ManualClock clock_{1765000000LL * 1000000000LL};
  CReqWaitMan waits_;
};

TEST_F(WaitTableTest, ThreeTr1271RequestsGoOneAtATime) {
  // The 'Y' in the fourth flag asks for tracking; the same TR with "NN0N" goes out untracked.
  const DATA_REQHEADER head = Head(1271, "NN0Y");
  const BYTE body[48] = {'b'};
  EXPECT_EQ(waits_.AddWaitRequest(Wnd(1), &head, body, 48), 0);  // sent at once
  EXPECT_EQ(waits_.AddWaitRequest(Wnd(2), &head, body, 48), 1);  // held
  EXPECT_EQ(waits_.AddWaitRequest(Wnd(3), &head, body, 48), 1);
  ASSERT_EQ(waits_.GetCount(), 3);
  const int start = CCommThread::GetCurrentSeconds();
  // A nonzero send time marks the request in flight, and 0 marks one that is held and still has to
  // be sent.
  EXPECT_EQ(waits_.GetAt(0)->nSendTime, start);
  EXPECT_EQ(waits_.GetAt(1)->nSendTime, 0);
  EXPECT_EQ(waits_.GetAt(1)->nBodyLen, 48);
  EXPECT_EQ(waits_.GetAt(1)->pBody[0], 'b');

  // 'Y': more answers follow; the first stays in flight, its time refreshed.
  clock_.AdvanceMs(5000);
  COMM_RCVHEADER a1 = Answer(1271, Wnd(1));
  SVR_APPHEADER more = Status('Y'), last = Status('N');
  EXPECT_EQ(waits_.FindAnsweredRequest(&a1, &more), -1);
  EXPECT_EQ(waits_.GetAt(0)->nSendTime, start + 5);
  // An answer for a window whose request was not sent yet finishes nothing.
  COMM_RCVHEADER a2 = Answer(1271, Wnd(2));
  EXPECT_EQ(waits_.FindAnsweredRequest(&a2, &last), -1);
  // 'N' for the first window: it is done, the second is next.
  EXPECT_EQ(waits_.FindAnsweredRequest(&a1, &last), 0);
  // Removing the finished entry returns the next one, which stays in the table: the count goes
  // from 3 to 2. Sending it and setting its send time is left to the caller.
  REQWAIT_ENTRY* next = waits_.RemoveRequest(0);
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(next->hReqWnd, Wnd(2));
  EXPECT_EQ(waits_.GetCount(), 2);
}

TEST_F(WaitTableTest, RequestsOutsideTheTableAreSentUntracked) {
  const BYTE body[48] = {};
  DATA_REQHEADER plain = Head(1271);  // "NN0N"
  EXPECT_EQ(waits_.AddWaitRequest(Wnd(1), &plain, body, 48), 0);
  // The flag alone is not enough. TR 1110 is not among the tracked codes, so it goes out untracked
  // even with 'Y'.
  DATA_REQHEADER other = Head(1110, "NN0Y");
  EXPECT_EQ(waits_.AddWaitRequest(Wnd(1), &other, body, 48), 0);
  EXPECT_EQ(waits_.GetCount(), 0);
  COMM_RCVHEADER a = Answer(1110, Wnd(1));
  SVR_APPHEADER last = Status('N');
  EXPECT_EQ(waits_.FindAnsweredRequest(&a, &last), -1);
}

TEST_F(WaitTableTest, AContinuationRefreshesTheRequestInFlight) {
  const BYTE body[52] = {};
  DATA_REQHEADER first = Head(1123, "NN0Y");
  EXPECT_EQ(waits_.AddWaitRequest(Wnd(1), &first, body, 52), 0);
  clock_.AdvanceMs(15000);
  // The second flag 'Y' marks a continuation. It belongs to the request already in flight, so it
  // renews that entry's time and adds no second one.
  DATA_REQHEADER cont = Head(1123, "NY0Y");
  EXPECT_EQ(waits_.AddWaitRequest(Wnd(1), &cont, body, 52), 0);  // sent, not queued
  EXPECT_EQ(waits_.GetCount(), 1);
  clock_.AdvanceMs(15000);  // 30 s after the first, 15 s after the continuation
  // Counted from the first send, 30 seconds would be past the limit of 20. Counted from the
  // renewal it is 15, so the entry stays.
  EXPECT_EQ(waits_.PopTimedOutRequest(), nullptr);
  EXPECT_EQ(waits_.GetCount(), 1);
}

TEST_F(WaitTableTest, AfterTwentySecondsTheFirstIsDroppedAndTheNextIsDue) {
  const BYTE body[40] = {};
  DATA_REQHEADER head = Head(1130, "NN0Y", "dropped");
  waits_.AddWaitRequest(Wnd(1), &head, body, 40);
  head = Head(1130, "NN0Y", "next");
  waits_.AddWaitRequest(Wnd(2), &head, body, 40);
  clock_.AdvanceMs(19000);
  REQWAIT_ENTRY* dropped = nullptr;
  EXPECT_EQ(waits_.PopTimedOutRequest(&dropped), nullptr);
  EXPECT_EQ(dropped, nullptr);
  // 19 + 1 = 20 seconds, which shows that the limit is inclusive: the entry is dropped at exactly
  // 20.
  clock_.AdvanceMs(1000);
  REQWAIT_ENTRY* next = waits_.PopTimedOutRequest(&dropped);
  ASSERT_NE(dropped, nullptr);
  EXPECT_EQ(dropped->hReqWnd, Wnd(1));
  EXPECT_EQ(std::string(dropped->head.szReqTag, 7), "dropped");
  // The dropped entry now belongs to the caller and has to be freed. The next one still belongs to
  // the table, as the count of 1 confirms.
  CReqWaitMan::FreeEntry(dropped);
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(next->hReqWnd, Wnd(2));
  EXPECT_EQ(waits_.GetCount(), 1);
}

TEST_F(WaitTableTest, Tr1001AnswersAreMatchedByTheNumberInTheTag) {
  const BYTE body[166] = {};
  // The first eight characters are read as a hexadecimal number, here 26 and 27, and the rest of
  // the tag is ignored. This separates two requests from the same window.
  DATA_REQHEADER a = Head(1001, "NN0Y", "0000001aCHART");
  DATA_REQHEADER b = Head(1001, "NN0Y", "0000001BCHART");
  EXPECT_EQ(waits_.AddWaitRequest(Wnd(1), &a, body, 166), 0);
  EXPECT_EQ(waits_.AddWaitRequest(Wnd(1), &b, body, 166), 1);
  SVR_APPHEADER last = Status('N');
  COMM_RCVHEADER answerB = Answer(1001, Wnd(1), "0000001b");
  EXPECT_EQ(waits_.FindAnsweredRequest(&answerB, &last), -1);  // b is not in flight yet
  // Upper and lower case digits give the same number, so "0000001A" matches the request tagged
  // "0000001a".
  COMM_RCVHEADER answerA = Answer(1001, Wnd(9), "0000001A");
  EXPECT_EQ(waits_.FindAnsweredRequest(&answerA, &last), 0);  // the window does not matter

  // Reading stops at the first character that is no digit: "12 45678" gives 0x12, or 18. FFFFFFFF
  // has to stay 4294967295 and not become -1, so the result is wider than 32 bits.
  const std::pair<const char*, long long> tags[] = {
      {"0000001a", 26}, {"-0000010", -16}, {"FFFFFFFF", 0xFFFFFFFFLL}, {"12 45678", 0x12}, {"        ", 0},
  };
  for (auto [tag, value] : tags) EXPECT_EQ(CReqWaitMan::TagNumber(tag), value) << tag;
}

}  // namespace
