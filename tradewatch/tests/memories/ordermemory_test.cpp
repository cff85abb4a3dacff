// The split-order and pending-modify memories.
#include <gtest/gtest.h>

#include <cstring>

#include "tradewatch/ordermemory.h"

namespace ordermemory_cases {

using namespace ordermemory;

// Builds the shared test frame. Confirm mode starts as '2' so that a '0' in a later frame proves
// the memory rewrote it rather than copied it.
ORDER_COMMONFRAME Frame(int kind, int qty) {
  ORDER_COMMONFRAME f;
  f.Init();
  f.nOrderKind = kind;
  f.nQty = qty;
  f.cConfirmMode = '2';
  return f;
}

TEST(SplitMemory, TwentyFiveLotsAtTenGoAsTenTenAndFive) {
  CSplitOrderMemMan mem;
  ORDER_COMMONFRAME f = Frame(4, 10);
  f.nTotalQty = 25;
  ASSERT_TRUE(mem.Add(7, 15, f));  // the first piece of 10 went with the frame
  // A second Add under a held number is refused and leaves the first entry alone, so the remainder
  // stays 25 - 10 = 15 and does not become 99.
  EXPECT_FALSE(mem.Add(7, 99, f));
  EXPECT_EQ(mem.At(mem.Find(7))->nRemain, 15);

  ORDER_COMMONFRAME next;
  int unsent = -1;
  ASSERT_EQ(mem.CheckSplitOrder(7, FALSE, 0, 10, next, unsent), CSplitOrderMemMan::kNextPiece);
  EXPECT_EQ(int{next.nQty}, 10);
  EXPECT_EQ(next.cConfirmMode, '0');
  EXPECT_EQ(int{next.nTotalQty}, 25);
  ASSERT_EQ(mem.CheckSplitOrder(7, FALSE, 0, 10, next, unsent), CSplitOrderMemMan::kNextPiece);
  EXPECT_EQ(int{next.nQty}, 5);
  // The 5-lot piece empties the remainder but the entry stays until this call, which reports kDone
  // and removes it. That is why the same call afterwards gives kNotSplit.
  EXPECT_EQ(mem.CheckSplitOrder(7, FALSE, 0, 10, next, unsent), CSplitOrderMemMan::kDone);
  EXPECT_EQ(mem.Count(), 0);
  EXPECT_EQ(mem.CheckSplitOrder(7, FALSE, 0, 10, next, unsent), CSplitOrderMemMan::kNotSplit);
}

TEST(SplitMemory, RefusalsStopTheSplitAndCountTheLotsNotSent) {
  CSplitOrderMemMan mem;
  ORDER_COMMONFRAME next;
  int unsent = 0;
  mem.Add(3, 15, Frame(4, 10));
  // Either the TRUE flag or a nonzero code such as 22 below stops the split. The unsent count is
  // the stored remainder of 15, without the 10 lots of the frame itself.
  EXPECT_EQ(mem.CheckSplitOrder(3, TRUE, 0, 10, next, unsent), CSplitOrderMemMan::kStopped);
  EXPECT_EQ(unsent, 15);
  EXPECT_EQ(mem.Count(), 0);
  mem.Add(4, 5, Frame(4, 10));
  EXPECT_EQ(mem.CheckSplitOrder(4, FALSE, 22, 10, next, unsent), CSplitOrderMemMan::kStopped);
  // The count is overwritten on each stop, not summed: 5 here, not 15 + 5.
  EXPECT_EQ(unsent, 5);
  // A maximum of 0 or less sends the whole rest at once rather than pieces of nothing.
  mem.Add(5, 8, Frame(4, 2));
  ASSERT_EQ(mem.CheckSplitOrder(5, FALSE, 0, 0, next, unsent), CSplitOrderMemMan::kNextPiece);
  EXPECT_EQ(int{next.nQty}, 8);
  EXPECT_EQ(mem.CheckSplitOrder(5, FALSE, 0, 0, next, unsent), CSplitOrderMemMan::kDone);
}

TEST(SplitMemory, SortedBySequenceNumber) {
  CSplitOrderMemMan mem;
  for (int seq : {9, 2, 5}) mem.Add(seq, 1, Frame(4, 1));
  EXPECT_EQ(mem.At(0)->nSeqNo, 2);
  EXPECT_EQ(mem.At(2)->nSeqNo, 9);
  EXPECT_EQ(mem.Find(4), -1);
  EXPECT_FALSE(mem.Remove(3));
  // Remove takes a position, not a sequence number. Three entries fill positions 0 to 2, so
  // Remove(3) fails, while Find(5) yields position 1.
  EXPECT_TRUE(mem.Remove(mem.Find(5)));
  EXPECT_FALSE(mem.Contains(5));
}

TEST(OrderStart, NumbersSplitsAndRefusals) {
  CSplitOrderMemMan mem;
  CSequenceCounter counter;
  ORDER_COMMONFRAME f = Frame(4, 25);
  // StartOrder edits the frame in place: 25 lots over a maximum of 10 become a first piece of 10,
  // with 25 kept as the total and 15 stored under the new number.
  ASSERT_EQ(StartOrder(f, 10, FALSE, mem, counter), kSendFirstPiece);
  EXPECT_EQ(int{f.nOrderSeqNo}, 1);
  EXPECT_EQ(int{f.nQty}, 10);
  EXPECT_EQ(int{f.nTotalQty}, 25);
  ASSERT_TRUE(mem.Contains(1));
  EXPECT_EQ(mem.At(mem.Find(1))->nRemain, 15);
  EXPECT_EQ(int{mem.At(mem.Find(1))->frame.nQty}, 10);

  ORDER_COMMONFRAME own = Frame(4, 2);
  own.nOrderSeqNo = 1;  // a caller's number that names the stored split
  EXPECT_EQ(StartOrder(own, 10, FALSE, mem, counter), kNumberTaken);
  ORDER_COMMONFRAME piece = f;
  EXPECT_EQ(StartOrder(piece, 5, TRUE, mem, counter), kSendWhole);  // a continuation is not split again
  EXPECT_EQ(int{piece.nQty}, 10);

  ORDER_COMMONFRAME endless = Frame(4, 25);
  EXPECT_EQ(StartOrder(endless, 0, FALSE, mem, counter), kSendWhole);  // a maximum of 0 never splits
  EXPECT_EQ(int{endless.nQty}, 25);
  // The counter moves on to 2 because neither the refused order nor the continuation drew a number
  // from it.
  EXPECT_EQ(int{endless.nOrderSeqNo}, 2);
}

TEST(OrderStart, CounterWrapsAndSkipsStoredSplits) {
  CSplitOrderMemMan mem;
  CSequenceCounter counter;
  mem.Add(1, 5, Frame(4, 1));
  mem.Add(9999, 5, Frame(4, 1));
  EXPECT_EQ(counter.Next(mem), 2);
  // Uses up 3 to 9997, so the next call reaches the last free number before the wrap.
  for (int i = 3; i < 9998; ++i) counter.Next(mem);
  EXPECT_EQ(counter.Next(mem), 9998);
  EXPECT_EQ(counter.Next(mem), 2);  // 9999 and 1 are held
  CSplitOrderMemMan full;
  for (int seq = 1; seq <= kMaxSequenceNo; ++seq) full.Add(seq, 1, Frame(4, 1));
  // With every number held, the search has to give up with -1 instead of circling forever, and
  // StartOrder turns that into kNoNumber.
  EXPECT_EQ(counter.Next(full), -1);
  ORDER_COMMONFRAME f = Frame(4, 1);
  EXPECT_EQ(StartOrder(f, 10, FALSE, full, counter), kNoNumber);
}

class ModifyMemoryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ORDER_COMMONFRAME m = Frame(8, 10);
    m.nReplaceKind = 6;
    m.cAllOrPart = '0';
    ASSERT_TRUE(mem.Add(1, -5, "12", m));
  }
  CModifyOrderMemMan mem;
  ORDER_COMMONFRAME out;
};

TEST_F(ModifyMemoryTest, CancelledTargetSendsTheReplacementOnce) {
  // The refused Add must not touch the stored request: the replacement below still carries 10
  // lots, not 3.
  EXPECT_FALSE(mem.Add(1, -5, "12", Frame(8, 3)));  // a second modify of the same target
  EXPECT_EQ(mem.OnOrderRecord(1, -5, "13", '3', '5', 10, out), CModifyOrderMemMan::kNotFound);
  EXPECT_EQ(mem.OnOrderRecord(2, -5, "12", '3', '5', 10, out), CModifyOrderMemMan::kNotFound);
  EXPECT_EQ(mem.OnOrderRecord(1, -5, "12", '3', '3', 10, out), CModifyOrderMemMan::kWaiting);
  // An accepted cancel is not enough to send the replacement; the entry waits for an order record
  // with status '5'.
  EXPECT_EQ(mem.OnCancelAnswer(1, -5, "12", FALSE), CModifyOrderMemMan::kWaiting);
  ASSERT_EQ(mem.OnOrderRecord(1, -5, "12", '3', '5', 10, out), CModifyOrderMemMan::kReplace);
  EXPECT_EQ(int{out.nOrderKind}, 6);
  EXPECT_EQ(out.cConfirmMode, '0');
  EXPECT_EQ(int{out.nQty}, 10);
  // The entry outlives kReplace so that a repeated record is recognised. It answers kDone and is
  // removed, and no second replacement goes out.
  EXPECT_EQ(mem.OnOrderRecord(1, -5, "12", '3', '5', 10, out), CModifyOrderMemMan::kDone);
  EXPECT_EQ(mem.Count(), 0);
}

TEST_F(ModifyMemoryTest, ReplacementTakesAtMostTheRemainingVolume) {
  // With cAllOrPart '0' the quantity is the smaller of the requested and remaining lots: min(10,
  // 4) = 4.
  ASSERT_EQ(mem.OnOrderRecord(1, -5, "12", '3', '5', 4, out), CModifyOrderMemMan::kReplace);
  EXPECT_EQ(int{out.nQty}, 4);  // 6 of the 10 traded before the cancel

  ORDER_COMMONFRAME whole = Frame(8, 1);
  whole.nReplaceKind = 4;
  // With '1' the requested quantity is ignored: the frame asks for 1 lot, yet all 6 remaining are
  // sent.
  whole.cAllOrPart = '1';
  ASSERT_TRUE(mem.Add(3, 7, "99", whole));
  ASSERT_EQ(mem.OnOrderRecord(3, 7, "99", '3', '5', 6, out), CModifyOrderMemMan::kReplace);
  EXPECT_EQ(int{out.nQty}, 6);
}

TEST_F(ModifyMemoryTest, EndsWithoutReplacement) {
  EXPECT_EQ(mem.OnCancelAnswer(1, -5, "12", TRUE), CModifyOrderMemMan::kEnded);
  EXPECT_EQ(mem.Count(), 0);
  for (char status : {'0', '2', '4'}) {
    SCOPED_TRACE(status);
    // Adding the same key again succeeds only because the previous ending removed its entry.
    ASSERT_TRUE(mem.Add(1, -5, "12", Frame(8, 2)));
    EXPECT_EQ(mem.OnOrderRecord(1, -5, "12", '3', status, 0, out), CModifyOrderMemMan::kEnded);
    EXPECT_EQ(mem.Count(), 0);
  }
  ASSERT_TRUE(mem.Add(1, -5, "12", Frame(8, 2)));
  EXPECT_EQ(mem.OnOrderRecord(1, -5, "12", '3', '5', 0, out), CModifyOrderMemMan::kEnded);  // nothing left
}

TEST(ModifyMemory, KeysCompareAsUnsignedBytes) {
  CModifyOrderMemMan mem;
  ORDER_COMMONFRAME f = Frame(8, 1);
  // As a signed char 0x80 would be negative and sort before 0x01; compared as unsigned it is 128
  // and comes last. Entries are added in reverse so the order must come from the sort.
  mem.Add(0x80, 0, "1", f);
  mem.Add(0x01, 0, "1", f);
  mem.Add(0x01, 0, "0", f);
  EXPECT_EQ(mem.Find(0x01, 0, "0"), 0);
  EXPECT_EQ(mem.Find(0x01, 0, "1"), 1);
  EXPECT_EQ(mem.Find(0x80, 0, "1"), 2);
  // All 13 bytes are filled with no terminating zero, so Add and Find must limit how far they read
  // instead of relying on a terminator.
  char unterminated[13];
  std::memset(unterminated, '7', 13);
  EXPECT_TRUE(mem.Add(2, 2, unterminated, f));
  EXPECT_GE(mem.Find(2, 2, unterminated), 0);
}

}  // namespace ordermemory_cases
