// Subclassing and thread hooks; timers on the layer's clock.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>

#include "platform/clock.h"
#include "wintest.h"

using namespace wintest;

namespace {

constexpr UINT kAsk = WM_USER + 20;

class Hooks : public WinTest {};

// Each subclass appends its digit to the answer of the rest of the chain.
LRESULT CALLBACK Digit(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, UINT_PTR id, DWORD_PTR) {
  if (msg == kAsk) return DefSubclassProc(hwnd, msg, wParam, lParam) * 10 + static_cast<LRESULT>(id);
  return DefSubclassProc(hwnd, msg, wParam, lParam);
}

LRESULT CALLBACK Base(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == kAsk) return 9;
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

TEST_F(Hooks, SubclassChainOfThreeRemovedInAnyOrder) {
  const int orders[][3] = {{1, 2, 3}, {3, 2, 1}, {2, 1, 3}, {2, 3, 1}};
  for (const auto& order : orders) {
    HWND h = Make(WS_POPUP, 0, 0, 10, 10);
    SetWindowLongPtr(h, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(Base));
    for (UINT_PTR id = 1; id <= 3; ++id) ASSERT_TRUE(SetWindowSubclass(h, Digit, id, 0));
    // The newest subclass sees the message first: 9 <- 1 <- 2 <- 3.
    EXPECT_EQ(SendMessage(h, kAsk, 0, 0), 9123);
    std::vector<int> left{1, 2, 3};
    for (int id : order) {
      ASSERT_TRUE(RemoveWindowSubclass(h, Digit, static_cast<UINT_PTR>(id)));
      left.erase(std::find(left.begin(), left.end(), id));
      LRESULT expect = 9;
      for (int l : left) expect = expect * 10 + l;
      EXPECT_EQ(SendMessage(h, kAsk, 0, 0), expect) << "after removing " << id;
    }
    EXPECT_FALSE(RemoveWindowSubclass(h, Digit, 1));
    DestroyWindow(h);
  }
}

// A subclass that removes itself while handling a message keeps the chain intact.
LRESULT CALLBACK SelfRemoving(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, UINT_PTR id, DWORD_PTR) {
  if (msg == kAsk) {
    RemoveWindowSubclass(hwnd, SelfRemoving, id);
    return DefSubclassProc(hwnd, msg, wParam, lParam) * 10 + 7;
  }
  return DefSubclassProc(hwnd, msg, wParam, lParam);
}

TEST_F(Hooks, SubclassRemovingItselfMidCall) {
  HWND h = Make(WS_POPUP, 0, 0, 10, 10);
  SetWindowLongPtr(h, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(Base));
  SetWindowSubclass(h, Digit, 1, 0);
  SetWindowSubclass(h, SelfRemoving, 5, 0);
  SetWindowSubclass(h, Digit, 2, 0);
  EXPECT_EQ(SendMessage(h, kAsk, 0, 0), 9172);
  EXPECT_EQ(SendMessage(h, kAsk, 0, 0), 912);
}

WNDPROC g_prevA = nullptr, g_prevB = nullptr;
LRESULT CALLBACK ProcA(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == kAsk) return CallWindowProc(g_prevA, h, m, w, l) + 100;
  return CallWindowProc(g_prevA, h, m, w, l);
}
LRESULT CALLBACK ProcB(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == kAsk) return CallWindowProc(g_prevB, h, m, w, l) + 1000;
  return CallWindowProc(g_prevB, h, m, w, l);
}

TEST_F(Hooks, WindowProcedureReplacementChains) {
  HWND h = Make(WS_POPUP, 0, 0, 10, 10);
  SetWindowLongPtr(h, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(Base));
  g_prevA = reinterpret_cast<WNDPROC>(SetWindowLongPtr(h, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(ProcA)));
  g_prevB = reinterpret_cast<WNDPROC>(SetWindowLongPtr(h, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(ProcB)));
  EXPECT_EQ(g_prevA, Base);
  EXPECT_EQ(g_prevB, ProcA);
  EXPECT_EQ(SendMessage(h, kAsk, 0, 0), 1109);
  SetWindowLongPtr(h, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_prevB));
  EXPECT_EQ(SendMessage(h, kAsk, 0, 0), 109);
}

std::vector<UINT>* g_getMessage = nullptr;
HHOOK g_getHook = nullptr;
LRESULT CALLBACK GetMsgHook(int code, WPARAM wParam, LPARAM lParam) {
  auto* m = reinterpret_cast<MSG*>(lParam);
  if (code == HC_ACTION && wParam == PM_REMOVE && g_getMessage) g_getMessage->push_back(m->message);
  if (m->message == kAsk + 1) m->wParam = 77;  // hooks may change the message
  return CallNextHookEx(g_getHook, code, wParam, lParam);
}

TEST_F(Hooks, GetMessageHookSeesNestedLoops) {
  HWND h = Make(WS_POPUP, 0, 0, 10, 10);
  std::vector<UINT> seen;
  g_getMessage = &seen;
  g_getHook = SetWindowsHookEx(WH_GETMESSAGE, GetMsgHook, nullptr, GetCurrentThreadId());
  ASSERT_NE(g_getHook, nullptr);
  WPARAM innerWParam = 0;
  SetHandler([&](HWND hwnd, UINT msg, WPARAM wParam, LPARAM, LRESULT*) {
    if (hwnd != h) return false;
    if (msg == kAsk) {
      // A nested loop, as a modal dialog or menu runs.
      PostMessage(h, kAsk + 1, 1, 0);
      PostMessage(h, kAsk + 2, 0, 0);
      MSG m;
      while (GetMessage(&m, nullptr, 0, 0) > 0) {
        DispatchMessage(&m);
        if (m.message == kAsk + 2) break;
      }
      return true;
    }
    if (msg == kAsk + 1) innerWParam = wParam;
    return false;
  });
  PostMessage(h, kAsk, 0, 0);
  MSG m;
  ASSERT_TRUE(GetMessage(&m, nullptr, 0, 0));
  DispatchMessage(&m);
  UnhookWindowsHookEx(g_getHook);
  g_getMessage = nullptr;
  EXPECT_EQ(seen, (std::vector<UINT>{kAsk, kAsk + 1, kAsk + 2}));
  EXPECT_EQ(innerWParam, 77u);
  EXPECT_FALSE(UnhookWindowsHookEx(g_getHook));
}

std::vector<std::pair<int, UINT>>* g_calls = nullptr;
HHOOK g_cwp = nullptr, g_ret = nullptr, g_cbt = nullptr;
LRESULT CALLBACK CallWndHook(int code, WPARAM wParam, LPARAM lParam) {
  auto* c = reinterpret_cast<CWPSTRUCT*>(lParam);
  if (g_calls && c->message == kAsk) g_calls->push_back({WH_CALLWNDPROC, c->message});
  return CallNextHookEx(g_cwp, code, wParam, lParam);
}
LRESULT CALLBACK CallWndRetHook(int code, WPARAM wParam, LPARAM lParam) {
  auto* c = reinterpret_cast<CWPRETSTRUCT*>(lParam);
  if (g_calls && c->message == kAsk) g_calls->push_back({WH_CALLWNDPROCRET, static_cast<UINT>(c->lResult)});
  return CallNextHookEx(g_ret, code, wParam, lParam);
}
std::vector<int>* g_cbtCodes = nullptr;
LRESULT CALLBACK CbtHook(int code, WPARAM wParam, LPARAM lParam) {
  if (g_cbtCodes) g_cbtCodes->push_back(code);
  if (code == HCBT_CREATEWND) {
    auto* cbt = reinterpret_cast<CBT_CREATEWND*>(lParam);
    if (cbt->lpcs->lpszName && std::string(cbt->lpcs->lpszName) == "veto") return 1;
  }
  return CallNextHookEx(g_cbt, code, wParam, lParam);
}

TEST_F(Hooks, CbtHookSeesAndVetoes) {
  std::vector<int> codes;
  g_cbtCodes = &codes;
  g_cbt = SetWindowsHookEx(WH_CBT, CbtHook, nullptr, GetCurrentThreadId());
  TheLog().Clear();
  EXPECT_EQ(Make(WS_POPUP | WS_VISIBLE, 0, 0, 10, 10, nullptr, 0, nullptr, "veto"), nullptr);
  EXPECT_TRUE(TheLog().Take().empty());  // vetoed before any message
  HWND h = Make(WS_POPUP | WS_VISIBLE, 0, 0, 10, 10, nullptr, 0, nullptr, "ok");
  ASSERT_NE(h, nullptr);
  DestroyWindow(h);
  UnhookWindowsHookEx(g_cbt);
  g_cbtCodes = nullptr;
  std::vector<int> expected{HCBT_CREATEWND, HCBT_CREATEWND, HCBT_ACTIVATE, HCBT_SETFOCUS, HCBT_DESTROYWND};
  std::vector<int> got;
  for (int c : codes)
    if (c == HCBT_CREATEWND || c == HCBT_ACTIVATE || c == HCBT_SETFOCUS || c == HCBT_DESTROYWND) got.push_back(c);
  got.resize(std::min(got.size(), expected.size()));
  EXPECT_EQ(got, expected);
}

std::vector<UINT>* g_keys = nullptr;
HHOOK g_kbd = nullptr, g_mouse = nullptr;
LRESULT CALLBACK KeyHook(int code, WPARAM wParam, LPARAM lParam) {
  if (code == HC_ACTION && g_keys) g_keys->push_back(static_cast<UINT>(wParam));
  if (wParam == 'X') return 1;  // eaten
  return CallNextHookEx(g_kbd, code, wParam, lParam);
}
LRESULT CALLBACK MouseHook(int code, WPARAM wParam, LPARAM lParam) {
  auto* mh = reinterpret_cast<MOUSEHOOKSTRUCT*>(lParam);
  if (code == HC_ACTION && g_keys && wParam == WM_LBUTTONDOWN) g_keys->push_back(mh->wHitTestCode);
  return CallNextHookEx(g_mouse, code, wParam, lParam);
}

TEST_F(Hooks, KeyboardAndMouseHooks) {
  HWND h = Make(WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
  SetFocus(h);
  Drain();
  std::vector<UINT> seen;
  g_keys = &seen;
  g_kbd = SetWindowsHookEx(WH_KEYBOARD, KeyHook, nullptr, GetCurrentThreadId());
  g_mouse = SetWindowsHookEx(WH_MOUSE, MouseHook, nullptr, GetCurrentThreadId());
  platform::test::InjectKeyPress('X');
  platform::test::InjectKeyPress('Y');
  platform::test::InjectClick(platform::test::Button::Left, 10, 10);
  TheLog().Clear();
  Drain();
  UnhookWindowsHookEx(g_kbd);
  UnhookWindowsHookEx(g_mouse);
  g_keys = nullptr;
  EXPECT_EQ(seen, (std::vector<UINT>{'X', 'X', 'Y', 'Y', HTCLIENT}));
  std::vector<WPARAM> keys;
  for (const Rec& r : TheLog().Take())
    if (r.msg == WM_KEYDOWN) keys.push_back(r.wParam);
  EXPECT_EQ(keys, (std::vector<WPARAM>{'Y'}));
}

TEST_F(Hooks, CallWndProcHooksSeeSentMessagesOnly) {
  HWND h = Make(WS_POPUP, 0, 0, 10, 10);
  SetWindowLongPtr(h, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(Base));
  std::vector<std::pair<int, UINT>> calls;
  g_calls = &calls;
  g_cwp = SetWindowsHookEx(WH_CALLWNDPROC, CallWndHook, nullptr, GetCurrentThreadId());
  g_ret = SetWindowsHookEx(WH_CALLWNDPROCRET, CallWndRetHook, nullptr, GetCurrentThreadId());
  SendMessage(h, kAsk, 0, 0);
  PostMessage(h, kAsk, 0, 0);
  Drain();  // dispatched posted messages do not pass these hooks
  UnhookWindowsHookEx(g_cwp);
  UnhookWindowsHookEx(g_ret);
  g_calls = nullptr;
  EXPECT_EQ(calls, (std::vector<std::pair<int, UINT>>{{WH_CALLWNDPROC, kAsk}, {WH_CALLWNDPROCRET, 9}}));
}

}  // namespace

namespace {

class Timers : public WinTest {};

std::vector<UINT_PTR>* g_fired = nullptr;
void CALLBACK OnTimer(HWND, UINT msg, UINT_PTR id, DWORD) {
  if (g_fired && msg == WM_TIMER) g_fired->push_back(id);
}

TEST_F(Timers, ThirtySecondTimerUnderTheManualClock) {
  platform::ManualClock clock;
  HWND h = Make(WS_POPUP, 0, 0, 10, 10);
  ASSERT_EQ(SetTimer(h, 7, 30000, nullptr), 7u);
  MSG m;
  clock.AdvanceMs(29999);
  EXPECT_FALSE(PeekMessage(&m, nullptr, WM_TIMER, WM_TIMER, PM_REMOVE));
  clock.AdvanceMs(1);
  ASSERT_TRUE(PeekMessage(&m, nullptr, WM_TIMER, WM_TIMER, PM_REMOVE));
  EXPECT_EQ(m.hwnd, h);
  EXPECT_EQ(m.wParam, 7u);
  // Missed periods give one WM_TIMER, not a burst.
  clock.AdvanceMs(95000);
  EXPECT_TRUE(PeekMessage(&m, nullptr, WM_TIMER, WM_TIMER, PM_REMOVE));
  EXPECT_FALSE(PeekMessage(&m, nullptr, WM_TIMER, WM_TIMER, PM_REMOVE));
  EXPECT_TRUE(KillTimer(h, 7));
  EXPECT_FALSE(KillTimer(h, 7));
  clock.AdvanceMs(60000);
  EXPECT_FALSE(PeekMessage(&m, nullptr, WM_TIMER, WM_TIMER, PM_REMOVE));
}

TEST_F(Timers, BlockedGetMessageWakesWhenTheClockMoves) {
  platform::ManualClock clock;
  std::atomic<DWORD> got{0};
  std::thread t([&] {
    HWND h = CreateWindowEx(0, RecClass(), "timer", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
    SetTimer(h, 3, 30000, nullptr);
    MSG m;
    while (GetMessage(&m, nullptr, 0, 0) > 0) {
      if (m.message == WM_TIMER) {
        got = static_cast<DWORD>(m.wParam);
        break;
      }
    }
  });
  // Keep advancing until the worker has its timer and takes it.
  for (int i = 0; i < 1000 && !got; ++i) {
    clock.AdvanceMs(30000);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));  // Sleep() would wait on the manual clock
  }
  t.join();
  EXPECT_EQ(got.load(), 3u);
}

// One move of the clock per period brings each period's timer message, also when the move
// comes while the thread is between looking at its timers and going to sleep.
TEST_F(Timers, EveryMoveOfTheClockReachesAThreadGoingToSleep) {
  constexpr int kRounds = 300;
  platform::ManualClock clock;
  std::atomic<int> fired{0};
  std::atomic<DWORD> worker{0};
  std::thread t([&] {
    HWND h = CreateWindowEx(0, RecClass(), "timer", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
    SetTimer(h, 3, 1000, nullptr);
    worker = GetCurrentThreadId();
    MSG m;
    while (fired < kRounds && GetMessage(&m, nullptr, 0, 0) > 0)
      if (m.message == WM_TIMER) ++fired;
    DestroyWindow(h);
  });
  // Real time: the layer's waits stand still under the manual clock.
  auto waitFor = [](auto done) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done() && std::chrono::steady_clock::now() < end) std::this_thread::sleep_for(std::chrono::microseconds(50));
    return done();
  };
  ASSERT_TRUE(waitFor([&] { return worker != 0; }));
  for (int i = 1; i <= kRounds; ++i) {
    clock.AdvanceMs(1000);
    if (!waitFor([&] { return fired >= i; })) {
      ADD_FAILURE() << "the move of round " << i << " was lost";
      PostThreadMessage(worker, WM_QUIT, 0, 0);
      break;
    }
  }
  t.join();
}

TEST_F(Timers, ThreadTimersWithCallbacks) {
  platform::ManualClock clock;
  std::vector<UINT_PTR> fired;
  g_fired = &fired;
  UINT_PTR a = SetTimer(nullptr, 0, 1000, OnTimer);
  UINT_PTR b = SetTimer(nullptr, 0, 2000, OnTimer);
  ASSERT_NE(a, 0u);
  ASSERT_NE(b, 0u);
  EXPECT_NE(a, b);
  HWND h = Make(WS_POPUP, 0, 0, 10, 10);
  SetTimer(h, 1, 1500, OnTimer);
  clock.AdvanceMs(2000);
  Drain();
  g_fired = nullptr;
  // Earliest due first; DispatchMessage calls the procedure.
  EXPECT_EQ(fired, (std::vector<UINT_PTR>{a, 1, b}));
  EXPECT_TRUE(KillTimer(nullptr, a));
  EXPECT_TRUE(KillTimer(nullptr, b));
  // A forged WM_TIMER with an unknown procedure is not called.
  fired.clear();
  g_fired = &fired;
  MSG forged{nullptr, WM_TIMER, 99, reinterpret_cast<LPARAM>(OnTimer), 0, {}};
  DispatchMessage(&forged);
  g_fired = nullptr;
  EXPECT_TRUE(fired.empty());
  // Destroying the window kills its timers.
  DestroyWindow(h);
  clock.AdvanceMs(5000);
  MSG m;
  EXPECT_FALSE(PeekMessage(&m, nullptr, WM_TIMER, WM_TIMER, PM_REMOVE));
}

}  // namespace
