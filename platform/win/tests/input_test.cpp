// Input through the injector: double clicks, activation by the mouse, focus, capture,
// keyboard messages and key states, code-page characters, mouse tracking.
#include <atomic>
#include <cstring>
#include <thread>

#include "platform/clock.h"
#include "wintest.h"

using namespace wintest;
using platform::test::Button;

namespace {

class Input : public WinTest {};

std::vector<UINT> Buttons(const std::vector<Rec>& recs, HWND h) {
  return Only(recs, {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_NCLBUTTONDOWN, WM_NCLBUTTONDBLCLK}, h);
}

TEST_F(Input, DoubleClicksFollowTheClassStyle) {
  platform::ManualClock clock;
  HWND plain = Make(WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
  HWND dbl = Make(WS_POPUP | WS_VISIBLE, 200, 0, 100, 100, nullptr, 0, "WinTestDbl");
  Drain();
  struct {
    HWND hwnd;
    int x;
    int gapMs;
    int dx;
    std::vector<UINT> expected;
  } const cases[] = {
      {dbl, 250, 100, 0, {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_LBUTTONUP}},
      {plain, 50, 100, 0, {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDOWN, WM_LBUTTONUP}},
      {dbl, 250, 600, 0, {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDOWN, WM_LBUTTONUP}},  // too slow
      {dbl, 250, 100, 5, {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDOWN, WM_LBUTTONUP}},  // moved too far
  };
  for (const auto& c : cases) {
    clock.AdvanceMs(2000);
    TheLog().Clear();
    platform::test::InjectClick(Button::Left, c.x, 50);
    Drain();
    clock.AdvanceMs(c.gapMs);
    platform::test::InjectClick(Button::Left, c.x + c.dx, 50);
    Drain();
    EXPECT_EQ(Buttons(TheLog().Take(), c.hwnd), c.expected) << "gap " << c.gapMs << " dx " << c.dx;
  }
  // A third click after a double click starts over.
  clock.AdvanceMs(2000);
  TheLog().Clear();
  for (int i = 0; i < 3; ++i) {
    platform::test::InjectClick(Button::Left, 250, 50);
    Drain();
    clock.AdvanceMs(50);
  }
  EXPECT_EQ(Buttons(TheLog().Take(), dbl), (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK,
                                                              WM_LBUTTONUP, WM_LBUTTONDOWN, WM_LBUTTONUP}));
}

TEST_F(Input, ClickActivatesInWindowsOrder) {
  HWND a = Make(WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
  HWND b = Make(WS_POPUP | WS_VISIBLE, 300, 0, 100, 100);
  HWND child = Make(WS_CHILD | WS_VISIBLE, 10, 10, 50, 50, a);
  EXPECT_EQ(GetActiveWindow(), b);
  platform::test::InjectMouseMove(20, 20);
  Drain();
  TheLog().Clear();
  platform::test::InjectMouseButton(Button::Left, true, 20, 20);
  Drain();
  std::vector<std::pair<HWND, UINT>> seen;
  for (const Rec& r : TheLog().Take()) {
    switch (r.msg) {
      case WM_MOUSEACTIVATE: case WM_NCACTIVATE: case WM_ACTIVATE: case WM_ACTIVATEAPP:
      case WM_SETFOCUS: case WM_KILLFOCUS: case WM_SETCURSOR: case WM_LBUTTONDOWN:
        seen.emplace_back(r.hwnd, r.msg);
    }
  }
  // The child asks its parent; then the old window loses activation, the new gains it.
  std::vector<std::pair<HWND, UINT>> expected{
      {child, WM_MOUSEACTIVATE}, {a, WM_MOUSEACTIVATE}, {b, WM_NCACTIVATE}, {b, WM_ACTIVATE},
      {a, WM_NCACTIVATE},        {a, WM_ACTIVATE},      {b, WM_KILLFOCUS},  {a, WM_SETFOCUS},
      {child, WM_SETCURSOR},     {a, WM_SETCURSOR},     {child, WM_LBUTTONDOWN}};
  EXPECT_EQ(seen, expected);
  EXPECT_EQ(GetActiveWindow(), a);
  EXPECT_EQ(GetForegroundWindow(), a);
  platform::test::InjectMouseButton(Button::Left, false, 20, 20);
  Drain();
}

TEST_F(Input, FocusMessagesAndDisabling) {
  HWND top = Make(WS_POPUP | WS_VISIBLE, 0, 0, 200, 200);
  HWND a = Make(WS_CHILD | WS_VISIBLE, 0, 0, 50, 50, top);
  HWND b = Make(WS_CHILD | WS_VISIBLE, 60, 0, 50, 50, top);
  SetFocus(a);
  TheLog().Clear();
  EXPECT_EQ(SetFocus(b), a);
  std::vector<Rec> recs = TheLog().Take();
  ASSERT_GE(recs.size(), 2u);
  EXPECT_EQ(recs[0].hwnd, a);
  EXPECT_EQ(recs[0].msg, static_cast<UINT>(WM_KILLFOCUS));
  EXPECT_EQ(reinterpret_cast<HWND>(recs[0].wParam), b);
  EXPECT_EQ(recs[1].hwnd, b);
  EXPECT_EQ(recs[1].msg, static_cast<UINT>(WM_SETFOCUS));
  EXPECT_EQ(reinterpret_cast<HWND>(recs[1].wParam), a);
  EnableWindow(b, FALSE);
  EXPECT_EQ(GetFocus(), nullptr);
  EXPECT_EQ(SetFocus(b), nullptr);  // a disabled window takes no focus
  EXPECT_EQ(GetFocus(), nullptr);
  DestroyWindow(a);
  SetFocus(top);
  DestroyWindow(top);
  EXPECT_EQ(GetFocus(), nullptr);
  EXPECT_EQ(GetActiveWindow(), nullptr);
}

// A dialog hides its pages while it is set up, before it shows: the focus of a hidden page
// goes to the page's parent, which has it when it shows.
TEST_F(Input, AHiddenChildHandsTheFocusToItsParentAlsoBeforeTheParentShows) {
  HWND top = Make(WS_POPUP, 0, 0, 200, 200);
  HWND page = Make(WS_CHILD | WS_VISIBLE, 0, 0, 100, 100, top);
  HWND edit = Make(WS_CHILD | WS_VISIBLE, 0, 0, 50, 20, page);
  SetFocus(edit);
  ASSERT_EQ(GetFocus(), edit);
  ShowWindow(page, SW_HIDE);
  EXPECT_EQ(GetFocus(), top);
  ShowWindow(top, SW_SHOWNORMAL);
  EXPECT_EQ(GetFocus(), top);
  DestroyWindow(top);
  EXPECT_EQ(GetFocus(), nullptr);
}

TEST_F(Input, KeyboardMessagesCharactersAndKeyStates) {
  HWND h = Make(WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
  SetFocus(h);
  Drain();
  SHORT shiftInHandler = 0;
  SetHandler([&](HWND, UINT msg, WPARAM wParam, LPARAM, LRESULT*) {
    if (msg == WM_KEYDOWN && wParam == 'B') shiftInHandler = GetKeyState(VK_SHIFT);
    return false;
  });
  auto pump = [] {
    MSG m;
    while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&m);
      DispatchMessage(&m);
    }
  };
  auto chars = [](const std::vector<Rec>& recs, UINT which) {
    std::string s;
    for (const Rec& r : recs)
      if (r.msg == which) s.push_back(static_cast<char>(r.wParam));
    return s;
  };
  TheLog().Clear();
  platform::test::InjectKeyPress('A');
  platform::test::InjectKey(VK_SHIFT, true);
  platform::test::InjectKeyPress('B');
  platform::test::InjectKeyPress('1');
  platform::test::InjectKey(VK_SHIFT, false);
  platform::test::InjectKeyPress(VK_RETURN);
  pump();
  auto recs = TheLog().Take();
  EXPECT_EQ(chars(recs, WM_CHAR), "aB!\r");
  EXPECT_TRUE(shiftInHandler & 0x8000);
  EXPECT_FALSE(GetKeyState(VK_SHIFT) & 0x8000);
  EXPECT_FALSE(GetAsyncKeyState(VK_SHIFT) & 0x8000);
  for (const Rec& r : recs) {
    if (r.msg == WM_KEYUP) {
      EXPECT_TRUE(r.lParam & (1LL << 31));  // transition state
      EXPECT_TRUE(r.lParam & (1LL << 30));  // previous state
    }
  }
  // Alt gives system keys and system characters; Ctrl gives control characters.
  platform::test::InjectKey(VK_MENU, true);
  platform::test::InjectKeyPress('F');
  platform::test::InjectKey(VK_MENU, false);
  platform::test::InjectKey(VK_CONTROL, true);
  platform::test::InjectKeyPress('C');
  platform::test::InjectKey(VK_CONTROL, false);
  pump();
  recs = TheLog().Take();
  EXPECT_EQ(chars(recs, WM_SYSCHAR), "f");
  EXPECT_EQ(chars(recs, WM_CHAR), "\x03");
  EXPECT_FALSE(Only(recs, {WM_SYSKEYDOWN}).empty());
  // Committed Chinese text arrives as code-page bytes, lead byte first.
  platform::test::InjectText(u8"中a");
  pump();
  EXPECT_EQ(chars(TheLog().Take(), WM_CHAR), std::string("中") + "a");
  // Toggle keys keep their state between presses.
  platform::test::InjectKeyPress(VK_CAPITAL);
  pump();
  EXPECT_EQ(GetKeyState(VK_CAPITAL) & 1, 1);
  platform::test::InjectKeyPress(VK_CAPITAL);
  pump();
  EXPECT_EQ(GetKeyState(VK_CAPITAL) & 1, 0);
  EXPECT_EQ(MapVirtualKey('A', MAPVK_VK_TO_VSC), 0x1Eu);
  EXPECT_EQ(MapVirtualKey(0x1E, MAPVK_VSC_TO_VK), static_cast<UINT>('A'));
}

TEST_F(Input, CaptureGetsTheMouseEverywhere) {
  HWND a = Make(WS_POPUP | WS_VISIBLE, 100, 100, 100, 100);
  HWND b = Make(WS_POPUP | WS_VISIBLE, 300, 100, 100, 100);
  Drain();
  SetCapture(a);
  TheLog().Clear();
  platform::test::InjectMouseMove(350, 150);
  platform::test::InjectMouseMove(10, 10);  // over no window at all
  Drain();
  std::vector<LPARAM> at;
  for (const Rec& r : TheLog().Take())
    if (r.msg == WM_MOUSEMOVE) {
      EXPECT_EQ(r.hwnd, a);
      at.push_back(r.lParam);
    }
  EXPECT_EQ(at, (std::vector<LPARAM>{MAKELPARAM(250, 50), MAKELPARAM(-90, -90)}));
  SetCapture(b);
  auto recs = TheLog().Take();
  ASSERT_FALSE(recs.empty());
  EXPECT_EQ(recs[0].hwnd, a);
  EXPECT_EQ(recs[0].msg, static_cast<UINT>(WM_CAPTURECHANGED));
  EXPECT_EQ(reinterpret_cast<HWND>(recs[0].lParam), b);
  ReleaseCapture();
  EXPECT_EQ(GetCapture(), nullptr);
  EXPECT_EQ(Only(TheLog().Take(), {WM_CAPTURECHANGED}, b).size(), 1u);
}

TEST_F(Input, MouseLeaveAndHover) {
  platform::ManualClock clock;
  HWND h = Make(WS_POPUP | WS_VISIBLE, 100, 100, 100, 100);
  platform::test::InjectMouseMove(150, 150);
  Drain();
  TRACKMOUSEEVENT t{sizeof(t), TME_LEAVE | TME_HOVER, h, 400};
  ASSERT_TRUE(TrackMouseEvent(&t));
  TheLog().Clear();
  clock.AdvanceMs(400);
  Drain();
  auto recs = TheLog().Take();
  ASSERT_EQ(Only(recs, {WM_MOUSEHOVER}, h).size(), 1u);
  for (const Rec& r : recs)
    if (r.msg == WM_MOUSEHOVER) {
      EXPECT_EQ(r.lParam, MAKELPARAM(50, 50));
    }
  platform::test::InjectMouseMove(500, 500);
  Drain();
  EXPECT_EQ(Only(TheLog().Take(), {WM_MOUSELEAVE}, h).size(), 1u);
  // Tracking ends with the leave message.
  platform::test::InjectMouseMove(150, 150);
  platform::test::InjectMouseMove(500, 500);
  Drain();
  EXPECT_TRUE(Only(TheLog().Take(), {WM_MOUSELEAVE}, h).empty());
  // Asking to track while outside reports the leave at once.
  TRACKMOUSEEVENT late{sizeof(late), TME_LEAVE, h, 0};
  TrackMouseEvent(&late);
  Drain();
  EXPECT_EQ(Only(TheLog().Take(), {WM_MOUSELEAVE}, h).size(), 1u);
}

TEST_F(Input, WheelAndSendInput) {
  HWND top = Make(WS_POPUP | WS_VISIBLE, 0, 0, 200, 200);
  HWND child = Make(WS_CHILD | WS_VISIBLE, 0, 0, 50, 50, top);
  SetFocus(child);
  Drain();
  TheLog().Clear();
  platform::test::InjectWheel(-120, 150, 150);
  Drain();
  auto recs = TheLog().Take();
  // To the focus window, then up to its parent by DefWindowProc.
  auto wheel = Only(recs, {WM_MOUSEWHEEL});
  ASSERT_EQ(wheel.size(), 2u);
  for (const Rec& r : recs)
    if (r.msg == WM_MOUSEWHEEL) {
      EXPECT_EQ(GET_WHEEL_DELTA_WPARAM(r.wParam), -120);
    }
  INPUT in[2]{};
  in[0].type = INPUT_MOUSE;
  in[0].mi.dx = 10;
  in[0].mi.dy = 10;
  in[0].mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_LEFTDOWN;
  in[1].type = INPUT_MOUSE;
  in[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
  platform::test::InjectMouseMove(20, 20);
  EXPECT_EQ(SendInput(2, in, sizeof(INPUT)), 2u);
  POINT p;
  GetCursorPos(&p);
  EXPECT_EQ(p.x, 30);
  Drain();
  auto clicks = Only(TheLog().Take(), {WM_LBUTTONDOWN, WM_LBUTTONUP}, child);
  EXPECT_EQ(clicks, (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONUP}));
}

}  // namespace

namespace {

// Every thread that reads its queue routes the raw input. While another thread has taken a
// press from the raw list and not yet handed it on, the window's own thread reading its
// queue must not route the release past it: the press comes first, then the release.
TEST_F(Input, AReleaseNeverOvertakesItsPressOnTheWayToTheQueue) {
  HWND h = Make(WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
  Drain();
  TheLog().Clear();
  HANDLE paused = CreateEvent(nullptr, TRUE, FALSE, nullptr);
  HANDLE resume = CreateEvent(nullptr, TRUE, FALSE, nullptr);
  std::atomic<DWORD> readerTid{0};
  std::atomic<bool> stop{false};
  platform::test::SetInputRouteHook([&](UINT msg) {
    if (msg == WM_LBUTTONDOWN && GetCurrentThreadId() == readerTid.load()) {
      SetEvent(paused);
      WaitForSingleObject(resume, INFINITE);
    }
  });
  std::thread reader([&] {
    readerTid = GetCurrentThreadId();
    MSG m;
    while (!stop.load()) {
      if (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&m);
      std::this_thread::yield();
    }
  });
  while (readerTid.load() == 0) std::this_thread::yield();
  platform::test::InjectMouseButton(Button::Left, true, 50, 50);
  platform::test::InjectMouseButton(Button::Left, false, 50, 50);
  WaitForSingleObject(paused, INFINITE);  // the reader holds the press
  Drain();                                // the window's thread reads while it does
  std::vector<UINT> seen = Buttons(TheLog().Take(), h);
  SetEvent(resume);
  for (int round = 0; round < 100000 && seen.size() < 2; ++round) {
    Drain();
    for (UINT m : Buttons(TheLog().Take(), h)) seen.push_back(m);
    std::this_thread::yield();
  }
  stop = true;
  reader.join();
  platform::test::SetInputRouteHook(nullptr);
  CloseHandle(paused);
  CloseHandle(resume);
  EXPECT_EQ(seen, (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONUP}));
}

}  // namespace
