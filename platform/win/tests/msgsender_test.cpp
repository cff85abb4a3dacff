// The process that sent the message being handled.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "platform/msgsender.h"
#include "platform/winkernel.h"
#include "platform/winuser.h"

namespace {

constexpr UINT kAsk = WM_APP + 40;
DWORD g_seen = 0xFFFFFFFF;

LRESULT CALLBACK SenderProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == kAsk) {
    g_seen = GetMessageSenderProcessId();
    return 1;
  }
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

TEST(MessageSender, AnotherThreadOfOursIsThisProcessADirectCallIsNone) {
  WNDCLASS wc{};
  wc.lpfnWndProc = SenderProc;
  wc.lpszClassName = "MessageSenderTest";
  RegisterClass(&wc);
  HWND hwnd = CreateWindowEx(0, "MessageSenderTest", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(hwnd, nullptr);

  g_seen = 0xFFFFFFFF;
  EXPECT_EQ(SendMessage(hwnd, kAsk, 0, 0), 1);
  EXPECT_EQ(g_seen, 0u) << "a direct call within the thread";

  g_seen = 0xFFFFFFFF;
  std::atomic<LRESULT> result{0};
  std::thread other([&] { result = SendMessage(hwnd, kAsk, 0, 0); });
  MSG m;
  while (result == 0) {
    if (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&m);
    Sleep(1);
  }
  other.join();
  EXPECT_EQ(g_seen, GetCurrentProcessId());
  EXPECT_EQ(GetMessageSenderProcessId(), 0u) << "outside any sent message";
  DestroyWindow(hwnd);
}

}  // namespace
