// The main frame's server time: the request and its interval, the TR 1093 answer with the
// trading date, the own server's log-in time, and the clock the screens read ticking on.
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "core/connection/server_time.h"
#include "gateway/commdef.h"
#include "support/mainframe_fixture.h"
#include "platform/clock.h"
#include "platform/testing/display.h"

namespace {

using termtest::MainFrameTest;
using termtest::NoGreeksFrame;

// Counts the data requests sent to one window and the caption times posted to it.
struct FrameWatch {
  HWND hFrame = nullptr;
  int requests = 0;
  int serverTimeRequests = 0;
  int captionPosts = 0;
  int64_t lastCaptionTime = 0;
};
FrameWatch* g_watch = nullptr;

LRESULT CALLBACK CallWndHook(int code, WPARAM wParam, LPARAM lParam) {
  auto* cwp = reinterpret_cast<CWPSTRUCT*>(lParam);
  if (code == HC_ACTION && g_watch != nullptr && cwp->hwnd == g_watch->hFrame && cwp->message == WM_TIV_REQUEST_DATA) {
    ++g_watch->requests;
    auto* request = reinterpret_cast<const DATA_REQRECORD*>(cwp->lParam);
    if (request->hdr.nTrCode == 1093 && request->hdr.nDeviceID == 1 && memcmp(request->hdr.szFlags, "NN0N", 4) == 0 &&
        request->pInData == nullptr)
      ++g_watch->serverTimeRequests;
  }
  return ::CallNextHookEx(nullptr, code, wParam, lParam);
}

LRESULT CALLBACK GetMessageHook(int code, WPARAM wParam, LPARAM lParam) {
  auto* msg = reinterpret_cast<MSG*>(lParam);
  if (code == HC_ACTION && wParam == PM_REMOVE && g_watch != nullptr && msg->hwnd == g_watch->hFrame &&
      msg->message == WM_TIV_SET_CAPTION_TIME) {
    ++g_watch->captionPosts;
    g_watch->lastCaptionTime = reinterpret_cast<const SERVER_TIME_BLOCK*>(msg->wParam)->tServer;
  }
  return ::CallNextHookEx(nullptr, code, wParam, lParam);
}

// A delivered TR 1093 answer: the reply head and the body.
std::vector<BYTE> TimeAnswer(const char* body, int result = 0) {
  std::vector<BYTE> packet(sizeof(DATA_RCVHEADER) + strlen(body));
  DATA_RCVHEADER head{};
  head.nDeviceID = 1;
  head.nResult = result;
  head.nTrCode = 1093;
  memcpy(packet.data(), &head, sizeof(head));
  memcpy(packet.data() + sizeof(head), body, strlen(body));
  return packet;
}

class ServerTimeFrameTest : public MainFrameTest {
 protected:
  void SetUp() override {
    MainFrameTest::SetUp();
    const char* old = getenv("TZ");
    hadTz_ = old != nullptr;
    if (hadTz_) oldTz_ = old;
    setenv("TZ", "CST-8", 1);
    tzset();
    showClock_ = CTivCaption::IsShowClock();
    callHook_ = ::SetWindowsHookEx(WH_CALLWNDPROC, CallWndHook, nullptr, ::GetCurrentThreadId());
    msgHook_ = ::SetWindowsHookEx(WH_GETMESSAGE, GetMessageHook, nullptr, ::GetCurrentThreadId());
    g_watch = &watch_;
  }
  void TearDown() override {
    if (frame_ != nullptr && ::IsWindow(frameWnd_)) frame_->StopServerTimeThread();
    g_watch = nullptr;
    ::UnhookWindowsHookEx(callHook_);
    ::UnhookWindowsHookEx(msgHook_);
    CTivCaption::SetShowClock(showClock_);
    MainFrameTest::TearDown();
    if (hadTz_)
      setenv("TZ", oldTz_.c_str(), 1);
    else
      unsetenv("TZ");
    tzset();
  }
  // A frame that waits for nothing but the server.
  CMainFrame* MakeFrame() {
    frame_ = new NoGreeksFrame;
    Load(frame_);
    frame_->KillTimer(kLauncherReplyTimer);
    watch_.hFrame = frameWnd_;
    return frame_;
  }
  LRESULT Ask(UINT message) { return frame_->SendMessage(message, 0, 0); }

  CMainFrame* frame_ = nullptr;
  FrameWatch watch_;
  HHOOK callHook_ = nullptr;
  HHOOK msgHook_ = nullptr;
  BOOL showClock_ = FALSE;
  bool hadTz_ = false;
  std::string oldTz_;
};

TEST_F(ServerTimeFrameTest, BeforeTheFirstRequestThereIsNoClock) {
  MakeFrame();
  EXPECT_EQ(Ask(WM_TIV_GET_SERVER_TIME), 0);
  EXPECT_EQ(Ask(WM_TIV_GET_TODAY), 0);
  SYSTEMTIME now{};
  ::GetLocalTime(&now);
  const int expected = servertime::TradingDateOf(now.wYear * 10000 + now.wMonth * 100 + now.wDay,
                                                 now.wHour * 10000 + now.wMinute * 100 + now.wSecond);
  EXPECT_EQ(Ask(WM_TIV_GET_TRADING_DATE), expected) << "derived from the PC's clock on demand";
}

TEST_F(ServerTimeFrameTest, AnswerSetsTheClockAndTheTradingDateOnce) {
  MakeFrame();
  Ask(WM_TIV_CHECK_SERVER_TIME);
  EXPECT_EQ(watch_.serverTimeRequests, 1) << "TR 1093 to the own server with the frame as requester";
  ASSERT_NE(frame_->m_ServerTime.pThread, nullptr);
  SYSTEMTIME now{};
  ::GetLocalTime(&now);
  EXPECT_EQ(Ask(WM_TIV_GET_TODAY), now.wYear * 10000 + now.wMonth * 100 + now.wDay)
      << "the local date until the server's is known";

  frame_->m_bTimeChangeSeen = 1;
  std::vector<BYTE> answer = TimeAnswer("2026010920300012");  // a Friday evening
  frame_->HandleServerTimeReply(16, answer.data());
  EXPECT_EQ(Ask(WM_TIV_GET_SERVER_TIME), 203000);
  EXPECT_EQ(Ask(WM_TIV_GET_TODAY), 20260109);
  EXPECT_EQ(Ask(WM_TIV_GET_TRADING_DATE), 20260112) << "the night session trades for Monday";
  EXPECT_EQ(frame_->m_ServerTime.nServerDate, 20260109);
  EXPECT_EQ(frame_->m_ServerTime.nServerTime, 203000);
  EXPECT_EQ(frame_->m_bTimeChangeSeen, 0) << "the next change of the PC's clock asks again";

  answer = TimeAnswer("2026011309150000");
  frame_->HandleServerTimeReply(16, answer.data());
  EXPECT_EQ(Ask(WM_TIV_GET_SERVER_TIME), 91500);
  EXPECT_EQ(Ask(WM_TIV_GET_TRADING_DATE), 20260112) << "the trading date is set once";

  struct Bad {
    const char* body;
    int result;
    int length;
  } const bad[] = {
      {"2026020110000000", 5, 16},  // refused: nothing changes
      {"20260201ab0000", 0, 14},    // not digits
      {"2026020110", 0, 10},        // too short
  };
  for (const Bad& b : bad) {
    SCOPED_TRACE(b.body);
    frame_->m_bTimeChangeSeen = 1;
    answer = TimeAnswer(b.body, b.result);
    frame_->HandleServerTimeReply(b.length, answer.data());
    EXPECT_EQ(Ask(WM_TIV_GET_SERVER_TIME), 91500);
    EXPECT_EQ(Ask(WM_TIV_GET_TODAY), 20260113);
    EXPECT_EQ(frame_->m_bTimeChangeSeen, 1);
  }

  Ask(WM_TIV_CHECK_SERVER_TIME);
  EXPECT_EQ(watch_.serverTimeRequests, 2) << "every check asks again, with the same thread";
}

TEST_F(ServerTimeFrameTest, TradingDateFromTheExchangeLoginIsKept) {
  MakeFrame();
  EXPECT_EQ(frame_->ComputeTradeDateFrom(20260110, 93000), 20260112);
  EXPECT_EQ(frame_->ComputeTradeDateFrom(20261340, 93000), 20260112) << "an invalid date changes nothing";
  Ask(WM_TIV_CHECK_SERVER_TIME);
  std::vector<BYTE> answer = TimeAnswer("2026010709000000");
  frame_->HandleServerTimeReply(16, answer.data());
  EXPECT_EQ(Ask(WM_TIV_GET_TRADING_DATE), 20260112);
}

TEST_F(ServerTimeFrameTest, LoginAnswerSetsTheClockAndTheCaptionSwitch) {
  MakeFrame();
  frame_->ApplyLoginServerTime("20260105", "10300000");
  EXPECT_EQ(Ask(WM_TIV_GET_SERVER_TIME), 0) << "nothing without the thread";

  Ask(WM_TIV_CHECK_SERVER_TIME);
  for (int use : {1, 0}) {
    SCOPED_TRACE(use);
    frame_->m_SetupInfo.UseServerTime = use;
    frame_->ApplyLoginServerTime("20260105", "10300000");
    EXPECT_EQ(Ask(WM_TIV_GET_SERVER_TIME), 103000);
    EXPECT_EQ(Ask(WM_TIV_GET_TODAY), 20260105);
    EXPECT_EQ(CTivCaption::IsShowClock(), use);
  }
  EXPECT_EQ(frame_->m_ServerTime.nServerDate, 20260105) << "the start-up server date runs with the first date";
  frame_->ApplyLoginServerTime("2026010x", "10300000");
  EXPECT_EQ(Ask(WM_TIV_GET_TODAY), 20260105);
}

TEST_F(ServerTimeFrameTest, RequestIntervalComesFromCheckTimeCfg) {
  struct Case {
    const char* value;  // nullptr: no file
    int seconds;        // 0: no periodic request
  } const cases[] = {{"7200", 600}, {"60", 60}, {"-5", 600}, {nullptr, 600}, {"3600", 3600}, {"0", 0}};
  platform::ManualClock clock;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value ? c.value : "no file");
    if (c.value)
      folder_->Write("SysFiles/Default/CheckTime.cfg", std::string("[SERVERTIME]\r\nElapse(Sec)=") + c.value + "\r\n");
    else
      ::DeleteFile(".\\SysFiles\\Default\\CheckTime.cfg");
    MakeFrame();
    watch_.serverTimeRequests = 0;
    Ask(WM_TIV_CHECK_SERVER_TIME);
    ASSERT_EQ(watch_.serverTimeRequests, 1);
    const int period = c.seconds > 0 ? c.seconds : 3600;
    clock.AdvanceMs(period * 1000LL - 500);
    platform::test::PumpMessages();
    EXPECT_EQ(watch_.serverTimeRequests, 1);
    clock.AdvanceMs(1000);
    platform::test::PumpMessages();
    EXPECT_EQ(watch_.serverTimeRequests, c.seconds > 0 ? 2 : 1);
    frame_->StopServerTimeThread();
    ::DestroyWindow(frameWnd_);
    platform::test::PumpMessages();
    MSG m;
    while (::PeekMessage(&m, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
    }
    frame_ = nullptr;
  }
}

TEST_F(ServerTimeFrameTest, ServerClockTicksOnFromTheAnswer) {
  platform::ManualClock clock;
  MakeFrame();
  Ask(WM_TIV_CHECK_SERVER_TIME);
  std::vector<BYTE> answer = TimeAnswer("2026010523595900");
  frame_->HandleServerTimeReply(16, answer.data());
  EXPECT_EQ(Ask(WM_TIV_GET_SERVER_TIME), 235959);

  for (int expected : {0, 1, 2}) {
    clock.AdvanceMs(1000);
    bool reached = false;
    for (int i = 0; i < 2000 && !reached; ++i) {
      platform::test::PumpMessages();
      reached = Ask(WM_TIV_GET_SERVER_TIME) == expected;
      if (!reached) std::this_thread::sleep_for(std::chrono::milliseconds(1));
      // The thread may have begun its 10-ms wait just after the clock moved: nudge it.
      if (!reached && i % 25 == 24) clock.AdvanceMs(1);
    }
    ASSERT_TRUE(reached) << expected;
  }
  for (int i = 0; i < 2000 && watch_.captionPosts < 3; ++i) {
    platform::test::PumpMessages();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_EQ(Ask(WM_TIV_GET_SERVER_TIME), 2);
  EXPECT_GE(watch_.captionPosts, 3) << "the caption clock is told every second";
  struct tm t {};
  t.tm_year = 126, t.tm_mon = 0, t.tm_mday = 6, t.tm_sec = 2, t.tm_isdst = -1;
  EXPECT_EQ(watch_.lastCaptionTime, static_cast<int64_t>(mktime(&t)));
  EXPECT_EQ(Ask(WM_TIV_GET_TODAY), 20260105) << "the date stays the server's until it answers again";
}

}  // namespace
