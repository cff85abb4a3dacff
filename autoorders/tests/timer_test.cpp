// The one-shot timer: refusals, removal before and after a notice, destruction with pending
// items, and notices that name their item by serial number.
#include "manager_fixture.h"

namespace ordertest {
namespace {

using TimerTest = ManagerTest;

TEST_F(TimerTest, RefusalsAndRemoval) {
  CRealTivTimer& timer = man_->GetTimer();
  // Fixes the minimum at 1 ms, which makes the delay of 0 below a refusal and the delay of 10
  // acceptable.
  ASSERT_EQ(1u, timer.MinPeriod());
  Signal s(1, 2, 1, Window(1));
  RISE_SIGNAL_INFO_DETAIL detail{};
  EXPECT_EQ(0, timer.Add(10001, 0, kTimerDelayedEntry, &chart_, &s.info, &s.log, nullptr)) << "below the minimum";
  EXPECT_EQ(0, timer.Add(10001, 10, kTimerDelayedEntry, nullptr, &s.info, &s.log, nullptr)) << "no chart";
  EXPECT_EQ(0, timer.Add(10001, 10, kTimerAutoModify, nullptr, nullptr, nullptr, nullptr)) << "no detail";
  // All the pointers are given here, so nothing but the kind can cause the refusal.
  EXPECT_EQ(0, timer.Add(10001, 10, 2, &chart_, &s.info, &s.log, &detail)) << "unknown kind";
  ASSERT_EQ(1, timer.Add(10001, 1000, kTimerDelayedEntry, &chart_, &s.info, &s.log, nullptr));
  // Ids are unique among pending items: the second call is refused and the first item keeps its
  // 1000 ms.
  EXPECT_EQ(0, timer.Add(10001, 10, kTimerDelayedEntry, &chart_, &s.info, &s.log, nullptr)) << "already pending";
  ASSERT_EQ(1, timer.GetCount());
  TIMER_ITEM* item = timer.Find(10001);
  ASSERT_NE(nullptr, item);
  EXPECT_NE(&s.info, item->signal) << "the timer keeps its own copy";
  // The copy goes down to the account records and the extension block, so the caller may free or
  // change its signal while the item waits.
  ASSERT_EQ(1, item->signal->Accounts.GetSize());
  EXPECT_NE(s.accounts[0].get(), item->signal->Accounts[0]);
  EXPECT_NE(&s.block, item->signal->ExtInfo);

  // Removed before it is due: no notice.
  timer.Remove(10001);
  timer.Remove(4242);  // unknown: nothing
  Advance(2000);
  EXPECT_TRUE(man_->trades.empty());

  // Removed after its notice was posted: the notice does nothing.
  ASSERT_EQ(1, timer.Add(10002, 1000, kTimerDelayedEntry, &chart_, &s.info, &s.log, nullptr));
  // Moves the clock without serving messages, which opens the gap between posting and handling
  // that this part needs.
  clock_->AdvanceMs(1000);  // posted, not yet served
  timer.Remove(10002);
  Pump();
  EXPECT_TRUE(man_->trades.empty());
}

// Timeline: the first item's notice is posted at 100 ms, the item is removed, and a second one
// with id 10001 is added for 5000 ms later. The queued notice carries the first item's serial
// number, so it finds nothing and the second item stays pending until its own time.
TEST_F(TimerTest, ALateNoticeDoesNotFireANewItem) {
  CRealTivTimer& timer = man_->GetTimer();
  Signal s(1, 2, 1, Window(1));
  ASSERT_EQ(1, timer.Add(10001, 100, kTimerDelayedEntry, &chart_, &s.info, &s.log, nullptr));
  clock_->AdvanceMs(100);  // the notice waits in the queue
  timer.Remove(10001);
  // A new item with the same id, perhaps at the freed item's address, is not yet due.
  ASSERT_EQ(1, timer.Add(10001, 5000, kTimerDelayedEntry, &chart_, &s.info, &s.log, nullptr));
  Pump();
  EXPECT_TRUE(man_->trades.empty());
  EXPECT_EQ(1, timer.GetCount());
  Advance(5000);
  EXPECT_EQ(1u, man_->trades.size());
}

TEST_F(TimerTest, NoticesOfSignalNumbersBelow10000AreIgnored) {
  CRealTivTimer& timer = man_->GetTimer();
  Signal s(1, 2, 1, Window(1));
  // The timer itself accepts any id. It is the handling of the notice that passes over 42, so no
  // trade follows and the item is not removed.
  ASSERT_EQ(1, timer.Add(42, 10, kTimerDelayedEntry, &chart_, &s.info, &s.log, nullptr));
  Advance(10);
  EXPECT_TRUE(man_->trades.empty());
  EXPECT_EQ(1, timer.GetCount()) << "kept until the timer goes";
}

TEST_F(TimerTest, DestroyingTheManagerStopsEveryPendingItem) {
  Signal a(1, 2, 1, Window(1)), b(3, 2, 2, Window(2));
  // The delay sends both signals to the timer instead of trading them at once, as the count of 2
  // confirms.
  a.block.Setting.DelayEntry = b.block.Setting.DelayEntry = 1;
  man_->AddRiseSignalInfo(&chart_, &a.info, &a.log);
  man_->AddRiseSignalInfo(&chart_, &b.info, &b.log);
  EXPECT_EQ(2, man_->GetTimer().GetCount());
  man_->DestroyWindow();
  ASSERT_TRUE(destroyed_);
  EXPECT_EQ(nullptr, CRealTivTimer::GetNoticeWindow());
  // Well past both delays, so an event that was still alive would have posted by now.
  clock_->AdvanceMs(10000);
  MSG msg;
  // A null window handle covers the messages of all windows of this thread.
  EXPECT_FALSE(PeekMessage(&msg, nullptr, kMsgOrderTimer, kMsgOrderTimer, PM_NOREMOVE)) << "nothing was posted";
}

// Works without a manager: a plain window takes the notices, so the test sees the raw messages.
TEST(StandaloneTimer, DestroyingTheTimerStopsItsItems) {
  platform::ManualClock clock;
  PriceChart chart;
  Signal s(1, 2, 1, nullptr);
  HWND sink = CreateWindowEx(0, "STATIC", "", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(nullptr, sink);
  CRealTivTimer::SetNoticeWindow(sink);
  {
    CRealTivTimer timer;
    ASSERT_EQ(1, timer.Add(10001, 50, kTimerDelayedEntry, &chart, &s.info, &s.log, nullptr));
    ASSERT_EQ(1, timer.Add(10002, 80, kTimerDelayedEntry, &chart, &s.info, &s.log, nullptr));
  }
  // Past both delays of 50 and 80 ms, but the timer's destructor has already stopped the events.
  clock.AdvanceMs(100);
  MSG msg;
  EXPECT_FALSE(PeekMessage(&msg, sink, kMsgOrderTimer, kMsgOrderTimer, PM_REMOVE));
  {
    CRealTivTimer timer;
    ASSERT_EQ(1, timer.Add(10003, 50, kTimerDelayedEntry, &chart, &s.info, &s.log, nullptr));
    // The counterpart with a live timer: the notice does reach this window, so the silence above
    // is not due to a wrong target. Its wParam is the serial number, not the id.
    clock.AdvanceMs(50);
    ASSERT_TRUE(PeekMessage(&msg, sink, kMsgOrderTimer, kMsgOrderTimer, PM_REMOVE));
    EXPECT_EQ(timer.Find(10003), timer.FindBySerial(static_cast<unsigned>(msg.wParam)));
  }
  // The notice window is shared by the whole process, so it is cleared before the window behind it
  // is destroyed.
  CRealTivTimer::SetNoticeWindow(nullptr);
  DestroyWindow(sink);
}

}  // namespace
}  // namespace ordertest
