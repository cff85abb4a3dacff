// The server clock on its own: hhmmss arithmetic, the trading date, the market-event
// schedule from the time tables, and the thread's running clock, stall request and event
// posts under a manual clock.
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "support/app_fixture.h"
#include "core/connection/server_time.h"
#include "core/protocol/window_messages.h"
#include "platform/clock.h"
#include "platform/testing/display.h"

namespace {

// Keeps TZ at China Standard Time for the test and puts the old value back.
class ChinaTime {
 public:
  ChinaTime() {
    const char* old = getenv("TZ");
    had_ = old != nullptr;
    if (had_) old_ = old;
    setenv("TZ", "CST-8", 1);
    tzset();
  }
  ~ChinaTime() {
    if (had_)
      setenv("TZ", old_.c_str(), 1);
    else
      unsetenv("TZ");
    tzset();
  }

 private:
  bool had_ = false;
  std::string old_;
};

time_t LocalTime(int date, int hhmmss) {
  struct tm t {};
  t.tm_year = date / 10000 - 1900;
  t.tm_mon = date / 100 % 100 - 1;
  t.tm_mday = date % 100;
  t.tm_hour = hhmmss / 10000;
  t.tm_min = hhmmss / 100 % 100;
  t.tm_sec = hhmmss % 100;
  t.tm_isdst = -1;
  return mktime(&t);
}

// A 95-character MarketTimePlus.tbl record.
std::string TimeRecord(const std::string& code, const char* firstStart, const char* firstEnd, const char* start,
                       const char* end, char open) {
  std::string r(95, ' ');
  r.replace(0, code.size(), code);
  r.replace(54, 6, firstStart);
  r.replace(60, 6, firstEnd);
  r.replace(66, 6, start);
  r.replace(72, 6, end);
  r[94] = open;
  return r;
}

const char* const kInfoTable =
    "XKRX|S-001000|ten minutes to the open\r\n"
    "xkrx|S+000000|open\r\n"
    "XKRX|E-000500|five minutes to the close\r\n"
    "XKRX|E+000000|close|with a bar\r\n"
    "XKRX|B+000000|first period\r\n"
    "XKRX|B+003000|first period half an hour\r\n"
    "XKRY|S+000000|another market\r\n"
    "XKRX|E+090000|night\r\n"
    "XKRX|S+0010\r\n";

void WriteTables(const termtest::TempProgramFolder& folder, char open = '0') {
  folder.Write("Table/MarketTimePlus.tbl", TimeRecord("XSHG", "093000", "113000", "130000", "150000", '0') + "\r\n" +
                                               TimeRecord("xkrx", "083000", "090000", "090000", "153000", open) +
                                               "\r\n");
  folder.Write("Table/MarketInfoPlus.tbl", kInfoTable);
}

TEST(ServerTimeClock, AddsAndSubtractsInClockArithmetic) {
  struct Case {
    int base, offset;
    bool subtract;
    int expected;
  } const cases[] = {
      {85959, 1, false, 90000},      // carries through seconds and minutes
      {235959, 1, false, 240000},    // hours are not wrapped
      {153000, 90000, false, 243000},
      {90000, 1000, true, 85000},
      {90000, 1, true, 85959},       // borrows through minutes and hours
      {101010, 10101, true, 90909},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.base);
    EXPECT_EQ(servertime::AddClock(c.base, c.offset, c.subtract), c.expected);
  }
}

TEST(ServerTimeClock, TradingDateFollowsTheWeekendRule) {
  // 2026-01-09 is a Friday.
  struct Case {
    int date, time, expected;
  } const cases[] = {
      {20260109, 203000, 20260112},  // the Friday night session belongs to Monday
      {20260109, 200001, 20260112},
      {20260109, 200000, 20260109},
      {20260110, 100000, 20260112},  // Saturday
      {20260111, 100000, 20260112},  // Sunday
      {20260107, 230000, 20260107},  // other nights keep their date
      {20260130, 210000, 20260202},  // across a month end
      {18991231, 0, 0},              // invalid dates give nothing
      {20261301, 0, 0},
      {20260100, 120000, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.date * 1000000LL + c.time);
    EXPECT_EQ(servertime::TradingDateOf(c.date, c.time), c.expected);
  }
}

class ServerTimeTables : public ::testing::Test {
 protected:
  void SetUp() override { termtest::EnsureApp(); }
  termtest::TempProgramFolder folder_;
};

TEST_F(ServerTimeTables, ScheduleTakesTheRecordsEventsAfterNowInTimeOrder) {
  WriteTables(folder_);
  MARKET_TIME_RECORD record{};
  ASSERT_TRUE(servertime::ReadMarketTimeRecord(".\\Table\\MarketTimePlus.tbl", record));
  EXPECT_STREQ(record.szExchange, "xkrx");
  EXPECT_EQ(record.nFirstStart, 83000);
  EXPECT_EQ(record.nEnd, 153000);

  std::vector<MARKET_EVENT> events = servertime::BuildMarketEvents(".\\Table\\MarketInfoPlus.tbl", record, 85500);
  struct Expected {
    int time;
    const char* text;
  } const expected[] = {
      {90000, "open"},
      {90000, "first period half an hour"},
      {152500, "five minutes to the close"},
      {153000, "close|with a bar"},
      {243000, "night"},  // after midnight: stays behind the day's events
  };
  ASSERT_EQ(events.size(), std::size(expected));
  for (size_t i = 0; i < events.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(events[i].nIndex, static_cast<int>(i));
    EXPECT_EQ(events[i].nTime, expected[i].time);
    ASSERT_EQ(events[i].text.size(), 100u);
    EXPECT_EQ(events[i].text.substr(0, strlen(expected[i].text)), expected[i].text);
    EXPECT_EQ(events[i].text.find_first_not_of(' ', strlen(expected[i].text)), std::string::npos);
  }

  // Once the day has turned, the night event is this morning's.
  events = servertime::BuildMarketEvents(".\\Table\\MarketInfoPlus.tbl", record, 1000);
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(events[0].nTime, 3000);
  EXPECT_EQ(events[0].text.substr(0, 5), "night");
}

TEST_F(ServerTimeTables, MissingOrClosedTablesGiveNoEvents) {
  MARKET_TIME_RECORD record{};
  EXPECT_FALSE(servertime::ReadMarketTimeRecord(".\\Table\\MarketTimePlus.tbl", record));
  WriteTables(folder_, '1');
  ASSERT_TRUE(servertime::ReadMarketTimeRecord(".\\Table\\MarketTimePlus.tbl", record));
  EXPECT_TRUE(servertime::BuildMarketEvents(".\\Table\\MarketInfoPlus.tbl", record, 0).empty());
  folder_.Write("Table/MarketTimePlus.tbl", "XKRX short line\r\n");
  ASSERT_TRUE(servertime::ReadMarketTimeRecord(".\\Table\\MarketTimePlus.tbl", record));
  EXPECT_TRUE(servertime::BuildMarketEvents(".\\Table\\MarketInfoPlus.tbl", record, 0).empty());
}

TEST_F(ServerTimeTables, LongTextsAreCutOnACharacterBoundary) {
  WriteTables(folder_);
  // 99 ASCII bytes then a two-byte character: the character does not fit.
  folder_.Write("Table/MarketInfoPlus.tbl", "XKRX|S+000100|" + std::string(99, 'a') + "中\r\n");
  MARKET_TIME_RECORD record{};
  ASSERT_TRUE(servertime::ReadMarketTimeRecord(".\\Table\\MarketTimePlus.tbl", record));
  std::vector<MARKET_EVENT> events = servertime::BuildMarketEvents(".\\Table\\MarketInfoPlus.tbl", record, 0);
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].text, std::string(99, 'a') + " ");
}

// ---------------------------------------------------------------------------------------
// The thread under a manual clock, posting to a window that records what it gets.

struct Received {
  std::map<UINT, int> counts;
  std::vector<WPARAM> events;
  int64_t lastServerTime = 0;
  std::vector<int64_t> captionTimes;
  CServerTimeThread* thread = nullptr;  // the blocks are taken from it as the main frame does
};
Received* g_received = nullptr;

LRESULT CALLBACK SinkProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (g_received != nullptr && (msg == WM_TIV_SET_CAPTION_TIME || msg == WM_TIV_CHECK_SERVER_TIME ||
                                msg == WM_TIV_MARKET_EVENT)) {
    ++g_received->counts[msg];
    if (msg == WM_TIV_MARKET_EVENT) g_received->events.push_back(wParam);
    if (msg == WM_TIV_SET_CAPTION_TIME) {
      SERVER_TIME_BLOCK block;
      const bool taken = g_received->thread != nullptr && g_received->thread->TakeTimeBlock(wParam, block);
      g_received->lastServerTime = taken ? block.tServer : reinterpret_cast<const SERVER_TIME_BLOCK*>(wParam)->tServer;
      g_received->captionTimes.push_back(g_received->lastServerTime);
    }
    return 0;
  }
  return ::DefWindowProc(hWnd, msg, wParam, lParam);
}

class ServerTimeThreadTest : public ServerTimeTables {
 protected:
  void SetUp() override {
    ServerTimeTables::SetUp();
    static bool registered = false;
    if (!registered) {
      WNDCLASS wc{};
      wc.lpfnWndProc = SinkProc;
      wc.lpszClassName = "ServerTimeTestSink";
      wc.hInstance = ::GetModuleHandle(nullptr);
      ASSERT_NE(::RegisterClass(&wc), 0);
      registered = true;
    }
    sink_ = ::CreateWindowEx(0, "ServerTimeTestSink", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                             ::GetModuleHandle(nullptr), nullptr);
    ASSERT_NE(sink_, nullptr);
    g_received = &received_;
    clock_ = std::make_unique<platform::ManualClock>();
    thread_ = std::make_unique<CServerTimeThread>(sink_);
    received_.thread = thread_.get();
    ASSERT_TRUE(thread_->Start());
  }
  void TearDown() override {
    received_.thread = nullptr;
    thread_.reset();
    clock_.reset();
    g_received = nullptr;
    ::DestroyWindow(sink_);
    platform::test::PumpMessages();
  }

  // Pumps until the condition holds, within a bound of real time. A thread that began its
  // 10-ms wait just after the clock moved sleeps until the next move, so the clock is nudged
  // by a millisecond now and then (far below the second the thread counts in).
  template <class F>
  bool Eventually(F condition) {
    for (int i = 0; i < 2000; ++i) {
      platform::test::PumpMessages();
      if (condition()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      if (i % 25 == 24) clock_->AdvanceMs(1);
    }
    return condition();
  }
  // Waits until the thread has counted to the clock without serving any message, as a main
  // frame busy elsewhere does.
  bool CountedUnserved(int expectedClock) {
    for (int i = 0; i < 2000; ++i) {
      if (thread_->GetCurrentClock() == expectedClock) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      if (i % 25 == 24) clock_->AdvanceMs(1);
    }
    return false;
  }
  // One second of the PC's clock, then waits until the thread has counted it.
  bool Tick(int expectedClock) {
    clock_->AdvanceMs(1000);
    return Eventually([&] { return thread_->GetCurrentClock() == expectedClock; });
  }

  ChinaTime tz_;
  HWND sink_ = nullptr;
  Received received_;
  std::unique_ptr<platform::ManualClock> clock_;
  std::unique_ptr<CServerTimeThread> thread_;
};

TEST_F(ServerTimeThreadTest, ClockWaitsForTheFirstTimeThenRunsPastMidnight) {
  clock_->AdvanceMs(5000);
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  platform::test::PumpMessages();
  EXPECT_EQ(received_.counts[WM_TIV_SET_CAPTION_TIME], 0) << "no time text yet";
  EXPECT_EQ(received_.counts[WM_TIV_CHECK_SERVER_TIME], 0);

  thread_->SetServerDate("20260105");
  thread_->SetServerTime("235959");
  EXPECT_EQ(thread_->GetServerDate(), 20260105);
  EXPECT_EQ(thread_->GetCurrentClock(), 235959);
  ASSERT_TRUE(Tick(0));
  ASSERT_TRUE(Tick(1));
  EXPECT_EQ(thread_->GetDayCount(), 1);
  ASSERT_TRUE(Eventually([&] { return received_.counts[WM_TIV_SET_CAPTION_TIME] >= 2; }));
  EXPECT_EQ(received_.lastServerTime, static_cast<int64_t>(LocalTime(20260106, 1)))
      << "the caption shows the next day after midnight";
}

// The caption time read late, after the thread counted on: each post shows the second it
// was posted for; a second counted while both blocks are out is not posted, and posting
// goes on once they are taken.
TEST_F(ServerTimeThreadTest, ACaptionTimeReadLateShowsTheSecondItWasPostedFor) {
  thread_->SetServerDate("20260105");
  thread_->SetServerTime("100000");
  for (int s = 1; s <= 3; ++s) {
    clock_->AdvanceMs(1000);
    ASSERT_TRUE(CountedUnserved(100000 + s)) << s;
  }
  platform::test::PumpMessages();
  EXPECT_EQ(received_.captionTimes,
            (std::vector<int64_t>{int64_t(LocalTime(20260105, 100001)), int64_t(LocalTime(20260105, 100002))}));
  ASSERT_TRUE(Tick(100004));
  ASSERT_TRUE(Eventually([&] { return received_.captionTimes.size() == 3; }));
  EXPECT_EQ(received_.captionTimes.back(), int64_t(LocalTime(20260105, 100004)));
}

TEST_F(ServerTimeThreadTest, SetTimeNormalisesSecondsAndMinutes) {
  struct Case {
    const char* text;
    int clock;
  } const cases[] = {{"101060", 101100}, {"105960", 100000}, {"106000", 100000}, {"093005", 93005}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    thread_->SetServerTime(c.text);
    EXPECT_EQ(thread_->GetCurrentClock(), c.clock);
  }
  thread_->SetServerTime("12ab00");
  EXPECT_EQ(thread_->GetTimeText(), "093005") << "a time that is not digits is ignored";
}

TEST_F(ServerTimeThreadTest, StalledClockAsksOnceAndCountsOn) {
  thread_->SetServerDate("20260105");
  thread_->SetServerTime("100000");
  clock_->AdvanceMs(3000);  // no second counted for three seconds: a sleeping PC
  ASSERT_TRUE(Eventually([&] { return received_.counts[WM_TIV_CHECK_SERVER_TIME] == 1; }));
  EXPECT_TRUE(thread_->IsStalled());
  EXPECT_EQ(received_.counts[WM_TIV_SET_CAPTION_TIME], 0);

  ASSERT_TRUE(Tick(100004)) << "counting goes on from the base";
  clock_->AdvanceMs(3500);
  ASSERT_TRUE(Eventually([&] { return thread_->GetCurrentClock() == 100007; }));
  EXPECT_EQ(received_.counts[WM_TIV_CHECK_SERVER_TIME], 1) << "asked only once until answered";

  thread_->SetServerTime("100010");
  EXPECT_FALSE(thread_->IsStalled());
  clock_->AdvanceMs(3000);
  ASSERT_TRUE(Eventually([&] { return received_.counts[WM_TIV_CHECK_SERVER_TIME] == 2; }));
}

TEST_F(ServerTimeThreadTest, MarketEventIsPostedAtItsSecond) {
  WriteTables(folder_);
  thread_->SetServerDate("20260105");
  thread_->SetServerTime("085958");
  EXPECT_EQ(thread_->GetEventCount(), 5);
  EXPECT_EQ(thread_->GetNextEventTime(), 90000);
  EXPECT_EQ(folder_.Read("Table/TempMarketInfoPlus.tbl").size(), 500u);
  EXPECT_EQ(folder_.Read("Table/TempMarketInfoPlus.tbl").substr(100, 25), "first period half an hour");

  ASSERT_TRUE(Tick(85959));
  platform::test::PumpMessages();
  EXPECT_TRUE(received_.events.empty());
  ASSERT_TRUE(Tick(90000));
  ASSERT_TRUE(Eventually([&] { return received_.events.size() == 1; }));
  EXPECT_EQ(received_.events[0], 0u);
  EXPECT_EQ(thread_->GetNextEventTime(), 152500) << "the other event of the same second is passed over";

  // Built events stay unless a rebuild is asked; a new time rebuilds.
  folder_.Write("Table/MarketInfoPlus.tbl", "XKRX|E+000000|close\r\n");
  thread_->BuildMarketEvents(FALSE);
  EXPECT_EQ(thread_->GetEventCount(), 5);
  thread_->BuildMarketEvents(TRUE);
  EXPECT_EQ(thread_->GetEventCount(), 1);
  EXPECT_EQ(thread_->GetNextEventTime(), 153000);
  EXPECT_EQ(folder_.Read("Table/TempMarketInfoPlus.tbl").size(), 100u);

  folder_.Write("Table/MarketInfoPlus.tbl", "");
  thread_->SetServerTime("100000");
  EXPECT_EQ(thread_->GetEventCount(), 0);
  EXPECT_FALSE(folder_.Exists("Table/TempMarketInfoPlus.tbl")) << "an empty schedule leaves no file";
}

TEST_F(ServerTimeThreadTest, LoopEndsWithItsOwnerWindow) {
  thread_->SetServerTime("100000");
  ::DestroyWindow(sink_);
  EXPECT_TRUE(Eventually([&] { return ::WaitForSingleObject(thread_->m_hThread, 0) == WAIT_OBJECT_0; }));
}

TEST_F(ServerTimeThreadTest, StopEndsTheLoop) {
  thread_->SetServerTime("100000");
  thread_->Stop();
  EXPECT_EQ(::WaitForSingleObject(thread_->m_hThread, 0), WAIT_OBJECT_0);
  EXPECT_EQ(thread_->GetEventCount(), 0);
}

}  // namespace
