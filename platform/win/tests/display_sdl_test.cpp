// What a display back end hands to the window manager: layout changes and the messages
// they bring, device input with scan codes, and the input method's state and target.
#include <atomic>
#include <thread>

#include "platform/detail/win.h"
#include "platform/winimm.h"
#include "wintest.h"

using namespace wintest;

namespace {

// Builds a one-monitor layout. An empty work rectangle, the default, means the whole monitor, as
// the expectations below rely on.
platform::ScreenLayout Layout(RECT monitor, RECT work = RECT{}) {
  platform::ScreenLayout l;
  l.monitors.push_back(monitor);
  l.work.push_back(work);
  return l;
}

class BackEnd : public WinTest {};

// One step of a sequence: the flags say what should be sent compared with the layout set by the
// row before, so the order of the rows matters.
struct LayoutCase {
  const char* what;
  RECT monitor, work;
  bool displayChange, settingChange;
};

TEST_F(BackEnd, LayoutChangesSendTheMessagesWindowsSends) {
  // The first row shrinks the screen and with it the work area, hence both messages. The third
  // keeps the monitor and takes 30 pixels off the bottom of the work area, so only the setting
  // change is due.
  const LayoutCase cases[] = {
      {"smaller screen", {0, 0, 1280, 720}, {}, true, true},
      {"same again", {0, 0, 1280, 720}, {}, false, false},
      {"only the work area", {0, 0, 1280, 720}, {0, 0, 1280, 690}, false, true},
      {"size and work area", {0, 0, 1600, 900}, {0, 30, 1600, 900}, true, true},
  };
  HWND top = Make(WS_POPUP | WS_VISIBLE, 10, 10, 100, 100);
  for (const LayoutCase& c : cases) {
    SCOPED_TRACE(c.what);
    TheLog().Clear();
    platform::SetScreenLayout(Layout(c.monitor, c.work));
    Drain();
    auto recs = TheLog().Take();
    std::vector<UINT> want;
    if (c.displayChange) want.push_back(WM_DISPLAYCHANGE);
    if (c.settingChange) want.push_back(WM_SETTINGCHANGE);
    // Compares order as well as presence: the display change has to reach the window before the
    // setting change.
    EXPECT_EQ(Only(recs, {WM_DISPLAYCHANGE, WM_SETTINGCHANGE}, top), want);
    for (const Rec& r : recs) {
      if (r.msg == WM_DISPLAYCHANGE) {
        // The message carries the new size, width in the low word: 1280 and 720 for the first row.
        EXPECT_EQ(r.lParam, MAKELPARAM(c.monitor.right - c.monitor.left, c.monitor.bottom - c.monitor.top));
      }
      if (r.msg == WM_SETTINGCHANGE) {
        EXPECT_EQ(r.wParam, static_cast<WPARAM>(SPI_SETWORKAREA));
      }
    }
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), c.monitor.right - c.monitor.left);
    RECT work;
    SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0);
    RECT expect = IsRectEmpty(&c.work) ? c.monitor : c.work;
    EXPECT_TRUE(EqualRect(&work, &expect));
    RECT desk;
    GetWindowRect(GetDesktopWindow(), &desk);
    EXPECT_TRUE(EqualRect(&desk, &c.monitor));
  }
}

// Tries a layout without monitors, one of zero width and one 100000 pixels wide. Each has to leave
// the current layout as it was.
TEST_F(BackEnd, BadLayoutsAreRefused) {
  platform::ScreenLayout before = platform::CurrentScreenLayout();
  platform::SetScreenLayout(platform::ScreenLayout{});
  platform::SetScreenLayout(Layout(RECT{0, 0, 0, 600}));
  platform::SetScreenLayout(Layout(RECT{0, 0, 100000, 600}));
  platform::ScreenLayout after = platform::CurrentScreenLayout();
  ASSERT_EQ(after.monitors.size(), before.monitors.size());
  EXPECT_TRUE(EqualRect(&after.monitors[0], &before.monitors[0]));
}

TEST_F(BackEnd, MaximisedWindowsFollowTheWorkAreaBeforeTheSettingChange) {
  HWND frame = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 50, 50, 400, 300);
  ShowWindow(frame, SW_MAXIMIZE);
  Drain();
  TheLog().Clear();
  // Sent from another thread, as the on-screen back end does, while this one pumps.
  std::atomic<bool> done{false};
  // The window belongs to the test's thread, so messages sent from this one are handled only while
  // the test pumps. The loop below therefore runs until done is set instead of joining at once.
  std::thread other([&] {
    platform::SetScreenLayout(Layout(RECT{0, 0, 1024, 768}, RECT{0, 0, 1024, 740}));
    done = true;
  });
  // Up to 2000 waits of 5 ms give the other thread about 10 s.
  for (int i = 0; i < 2000 && !done; ++i) {
    Drain();
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
  }
  other.join();
  Drain();
  EXPECT_EQ(Only(TheLog().Take(), {WM_DISPLAYCHANGE, WM_SETTINGCHANGE}, frame),
            (std::vector<UINT>{WM_DISPLAYCHANGE, WM_SETTINGCHANGE}));
  RECT got;
  GetWindowRect(frame, &got);
  // The same rectangle maximising gives under the new work area.
  ShowWindow(frame, SW_RESTORE);
  ShowWindow(frame, SW_MAXIMIZE);
  RECT fresh;
  GetWindowRect(frame, &fresh);
  // got was measured right after the layout change, fresh after a restore and a new maximise.
  // Equal rectangles show that the change alone moved the window to where maximising would put it.
  EXPECT_TRUE(EqualRect(&got, &fresh)) << got.left << "," << got.top << "," << got.right << "," << got.bottom;
}

TEST_F(BackEnd, MaximisedWindowIsResizedBeforeWmSettingChange) {
  HWND frame = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 50, 50, 400, 300);
  ShowWindow(frame, SW_MAXIMIZE);
  Drain();
  TheLog().Clear();
  platform::SetScreenLayout(Layout(RECT{0, 0, 1024, 768}));
  Drain();
  // WM_SIZE comes between the two, so a handler that reads its window's size on WM_SETTINGCHANGE
  // already gets the new one.
  EXPECT_EQ(Only(TheLog().Take(), {WM_DISPLAYCHANGE, WM_SIZE, WM_SETTINGCHANGE}, frame),
            (std::vector<UINT>{WM_DISPLAYCHANGE, WM_SIZE, WM_SETTINGCHANGE}));
}

TEST_F(BackEnd, KeysCarryTheirScanCodeAndExtendedFlag) {
  HWND w = Make(WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
  SetFocus(w);
  Drain();
  TheLog().Clear();
  // The arguments are key, scan code, pressed and extended. The five calls must give three
  // messages, since the last two name no valid virtual key.
  platform::FeedKeyInput(VK_RCONTROL, 0x1D, true, true);
  platform::FeedKeyInput(VK_RCONTROL, 0x1D, true, true);  // auto-repeat
  platform::FeedKeyInput(VK_RCONTROL, 0x1D, false, true);
  platform::FeedKeyInput(0, 0x10, true, false);    // no key
  platform::FeedKeyInput(0x1FF, 0x10, true, false);  // not a virtual key
  Drain();
  std::vector<Rec> keys;
  for (const Rec& r : TheLog().Take())
    if (r.msg >= WM_KEYFIRST && r.msg <= WM_KEYLAST) keys.push_back(r);
  ASSERT_EQ(keys.size(), 3u);
  for (const Rec& r : keys) {
    // The window gets the general VK_CONTROL; that it was the right-hand key shows in the extended
    // flag, bit 24 of lParam.
    EXPECT_EQ(r.wParam, static_cast<WPARAM>(VK_CONTROL));
    // Bits 16 to 23 of lParam hold the scan code.
    EXPECT_EQ((r.lParam >> 16) & 0xFF, 0x1D);
    EXPECT_EQ((r.lParam >> 24) & 1, 1);
  }
  EXPECT_EQ(keys[0].msg, static_cast<UINT>(WM_KEYDOWN));
  // Bit 30 tells whether the key was down before: clear for the first press, set for the
  // auto-repeat.
  EXPECT_FALSE(keys[0].lParam & (1 << 30));
  EXPECT_TRUE(keys[1].lParam & (1 << 30));
  EXPECT_EQ(keys[2].msg, static_cast<UINT>(WM_KEYUP));
}

// Two keys are held and released by one call; the second call finds nothing held, so exactly two
// WM_KEYUP arrive. Both the queue's key state and the asynchronous one must show the keys up.
TEST_F(BackEnd, ReleasingHeldKeysLiftsEveryKeyOnce) {
  HWND w = Make(WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
  SetFocus(w);
  platform::FeedKeyInput(VK_LSHIFT, 0, true, false);
  platform::FeedKeyInput('A', 0, true, false);
  Drain();
  // The high bit, 0x8000, means the key is down. Pressing the left Shift also sets the general
  // VK_SHIFT.
  EXPECT_TRUE(GetKeyState(VK_SHIFT) & 0x8000);
  TheLog().Clear();
  platform::ReleaseHeldKeys();
  platform::ReleaseHeldKeys();
  Drain();
  EXPECT_EQ(Only(TheLog().Take(), {WM_KEYUP}, w).size(), 2u);
  EXPECT_FALSE(GetKeyState(VK_SHIFT) & 0x8000);
  EXPECT_FALSE(GetAsyncKeyState('A') & 0x8000);
}

TEST_F(BackEnd, MouseInputMovesTheCursorBeforeAButtonAndCarriesTheWheel) {
  HWND w = Make(WS_POPUP | WS_VISIBLE, 100, 100, 200, 200);
  SetFocus(w);
  Drain();
  TheLog().Clear();
  // The cursor is elsewhere, so a move to the point comes first. The later events are at the same
  // point and bring no further WM_MOUSEMOVE.
  platform::FeedMouseInput(WM_LBUTTONDOWN, POINT{150, 160});
  platform::FeedMouseInput(WM_LBUTTONUP, POINT{150, 160});
  platform::FeedMouseInput(WM_MOUSEWHEEL, POINT{150, 160}, -360);
  // Double clicks are worked out from single presses by the window manager, so one fed in as input
  // is dropped.
  platform::FeedMouseInput(WM_LBUTTONDBLCLK, POINT{150, 160});  // not device input
  Drain();
  auto recs = TheLog().Take();
  EXPECT_EQ(Only(recs, {WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_LBUTTONUP, WM_MOUSEWHEEL, WM_LBUTTONDBLCLK}, w),
            (std::vector<UINT>{WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_LBUTTONUP, WM_MOUSEWHEEL}));
  for (const Rec& r : recs) {
    if (r.msg == WM_LBUTTONDOWN) {
      // The window is a pop-up without a frame at (100,100), so the screen point (150,160) is
      // (50,60) in its client area.
      EXPECT_EQ(r.lParam, MAKELPARAM(50, 60));
    }
    if (r.msg == WM_MOUSEWHEEL) {
      // The distance is signed but HIWORD gives an unsigned word: -360, three notches backwards,
      // reads as 65176 without the cast.
      EXPECT_EQ(static_cast<short>(HIWORD(r.wParam)), -360);
    }
  }
}

class InputMethod : public WinTest {
 protected:
  // The pop-up has no frame, so its client area starts at (100,50) on the screen. The tests add
  // that offset to the rectangles they set.
  void SetUp() override {
    WinTest::SetUp();
    w_ = Make(WS_POPUP | WS_VISIBLE, 100, 50, 300, 200);
    SetFocus(w_);
    himc_ = ImmGetContext(w_);
  }
  // The context is the thread's default one and outlives the window, so its forms, conversion mode
  // and open status are put back here. Otherwise they would carry over into the next test.
  void TearDown() override {
    COMPOSITIONFORM none{CFS_DEFAULT, {0, 0}, {0, 0, 0, 0}};
    ImmSetCompositionWindow(himc_, &none);
    CANDIDATEFORM nocand{0, CFS_DEFAULT, {0, 0}, {0, 0, 0, 0}};
    ImmSetCandidateWindow(himc_, &nocand);
    ImmSetConversionStatus(himc_, IME_CMODE_NATIVE, IME_SMODE_NONE);
    ImmSetOpenStatus(himc_, TRUE);
    platform::SetInputMethodCaret(w_, RECT{});
    WinTest::TearDown();
  }
  static bool Same(const RECT& a, const RECT& b) { return EqualRect(&a, &b) != FALSE; }
  HWND w_ = nullptr;
  HIMC himc_ = nullptr;
};

// Sets one source of the position after another without clearing the earlier ones, so each step
// shows that the newer kind outranks those before it: default, caret, composition form, candidate
// form.
TEST_F(InputMethod, CandidatesGoWhereTheWindowSaysInOrderOfPrecedence) {
  ASSERT_NE(himc_, nullptr);
  platform::InputMethodState s = platform::CurrentInputMethod();
  EXPECT_TRUE(s.enabled);
  // The client area ends at 50 + 200 = 250, so the default is the single pixel in its bottom-left
  // corner, from (100,249) to (101,250).
  EXPECT_TRUE(Same(s.area, RECT{100, 249, 101, 250})) << "bottom-left of the client area by default";
  platform::SetInputMethodCaret(w_, RECT{20, 30, 22, 46});
  // The caret's client rectangle (20,30)-(22,46) moved by (100,50).
  EXPECT_TRUE(Same(platform::CurrentInputMethod().area, RECT{120, 80, 122, 96})) << "the caret";
  COMPOSITIONFORM point{CFS_POINT, {40, 10}, {0, 0, 0, 0}};
  ASSERT_TRUE(ImmSetCompositionWindow(himc_, &point));
  // A point has no size of its own: the area is 1 wide and 16 high, and 16 is also the caret's
  // height, 46 - 30.
  EXPECT_TRUE(Same(platform::CurrentInputMethod().area, RECT{140, 60, 141, 76})) << "the composition point";
  COMPOSITIONFORM rect{CFS_RECT, {0, 0}, {5, 6, 70, 26}};
  ImmSetCompositionWindow(himc_, &rect);
  // Here the rectangle's own size counts: (5,6)-(70,26) moved by (100,50) gives (105,56)-(170,76).
  EXPECT_TRUE(Same(platform::CurrentInputMethod().area, RECT{105, 56, 170, 76})) << "the composition rectangle";
  CANDIDATEFORM exclude{0, CFS_EXCLUDE, {0, 0}, {1, 2, 3, 4}};
  ImmSetCandidateWindow(himc_, &exclude);
  EXPECT_TRUE(Same(platform::CurrentInputMethod().area, RECT{101, 52, 103, 54})) << "the candidate form";
  COMPOSITIONFORM got{};
  ASSERT_TRUE(ImmGetCompositionWindow(himc_, &got));
  // Setting the candidate form must leave the composition form stored, though it no longer decides
  // the area.
  EXPECT_EQ(got.dwStyle, static_cast<DWORD>(CFS_RECT));
}

// Turns composing off in three ways, by alphanumeric mode, by closing and by detaching the
// context, and checks after each that undoing it turns composing on again.
TEST_F(InputMethod, ClosedAlphanumericOrDetachedContextsDoNotCompose) {
  ImmSetConversionStatus(himc_, IME_CMODE_ALPHANUMERIC, IME_SMODE_NONE);
  EXPECT_FALSE(platform::CurrentInputMethod().enabled);
  // Start values that the call has to overwrite, so a 0 read afterwards came from the context.
  DWORD conv = 99, sent = 99;
  ASSERT_TRUE(ImmGetConversionStatus(himc_, &conv, &sent));
  EXPECT_EQ(conv, 0u);
  ImmSetConversionStatus(himc_, IME_CMODE_NATIVE, IME_SMODE_NONE);
  EXPECT_TRUE(platform::CurrentInputMethod().enabled);

  TheLog().Clear();
  ImmSetOpenStatus(himc_, FALSE);
  EXPECT_FALSE(ImmGetOpenStatus(himc_));
  EXPECT_FALSE(platform::CurrentInputMethod().enabled);
  auto recs = TheLog().Take();
  // Closing notifies the window once. The log is taken before the context is opened again, so that
  // second change is not counted.
  ASSERT_EQ(Only(recs, {WM_IME_NOTIFY}, w_).size(), 1u);
  ImmSetOpenStatus(himc_, TRUE);

  // Associating null detaches the window and returns the context it had, which is needed later to
  // put it back.
  HIMC old = ImmAssociateContext(w_, nullptr);
  EXPECT_EQ(old, himc_);
  EXPECT_EQ(ImmGetContext(w_), nullptr);
  EXPECT_FALSE(platform::CurrentInputMethod().enabled);
  HIMC mine = ImmCreateContext();
  ImmAssociateContext(w_, mine);
  EXPECT_EQ(ImmGetContext(w_), mine);
  // A new context composes without further calls, so it starts open and in a composing mode.
  EXPECT_TRUE(platform::CurrentInputMethod().enabled);
  // The default context goes back first, so the window no longer uses the created one when that is
  // destroyed.
  ImmAssociateContext(w_, himc_);
  EXPECT_TRUE(ImmDestroyContext(mine));
  EXPECT_FALSE(ImmDestroyContext(himc_)) << "a thread's default context stays";
  EXPECT_FALSE(ImmSetOpenStatus(mine, TRUE)) << "a destroyed context is gone";
}

TEST_F(InputMethod, TheKeyboardLayoutHasAnInputMethodAtTheCaret) {
  HKL hkl = GetKeyboardLayout(0);
  EXPECT_TRUE(ImmIsIME(hkl));
  EXPECT_TRUE(ImmGetProperty(hkl, IGP_PROPERTY) & IME_PROP_AT_CARET);
  EXPECT_EQ(ImmGetProperty(nullptr, IGP_PROPERTY), 0u);
  char buffer[8];
  // Nothing has been composed, so the result string is empty and its length is 0.
  EXPECT_EQ(ImmGetCompositionString(himc_, GCS_RESULTSTR, buffer, sizeof(buffer)), 0);
}

}  // namespace
