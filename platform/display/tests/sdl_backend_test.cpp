// The sdl back end driven headless: SDL's dummy video driver stands in for the display,
// events are pushed into SDL's queue as a desktop would deliver them. Each case runs in a
// process of its own (the back end is chosen once per process).
#include <SDL2/SDL.h>
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <png.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "platform/detail/gdi.h"
#include "platform/detail/win.h"
#include "platform/mmsystem.h"
#include "platform/testing/capture.h"
#include "platform/win32.h"
#include "platform/winclipboard.h"
#include "platform/wingdi.h"
#include "platform/winimm.h"

namespace {

// One message as Recorder received it. FindMsg hands out pointers to these entries inside Seen()'s
// vector, so an entry stays put just until the next message is recorded or the log is cleared.
struct Msg {
  HWND hwnd;
  UINT msg;
  WPARAM wParam;
  LPARAM lParam;
};
// The log shared by Recorder, FindMsg and Take. It grows until a scenario calls Seen().clear(),
// which the scenarios do once their windows are set up, so that the counts that follow cover just
// the events pushed afterwards.
std::vector<Msg>& Seen() {
  static std::vector<Msg> v;
  return v;
}

// Logs the message before the default handling runs, so messages that DefWindowProc sends in turn
// come after the one that caused them.
LRESULT CALLBACK Recorder(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  Seen().push_back(Msg{hwnd, msg, wParam, lParam});
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

// The class is registered by the initialiser of a function static, so a second call in the same
// process does not register it again. The default WS_POPUP style has no frame, which makes client
// (0,0) the window's own corner: in a popup at (100,100), screen point (150,170) is client point
// (50,70).
HWND MakeWindow(int x, int y, int w, int h, DWORD style = WS_POPUP | WS_VISIBLE) {
  static bool registered = [] {
    WNDCLASS wc{};
    wc.lpfnWndProc = Recorder;
    wc.lpszClassName = "SdlTestRec";
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    return RegisterClass(&wc) != 0;
  }();
  (void)registered;
  return CreateWindowEx(0, "SdlTestRec", "rec", style, x, y, w, h, nullptr, nullptr, nullptr, nullptr);
}

// Empties the queue of the calling thread for all its windows. TranslateMessage posts WM_CHAR for
// a key down, and the same loop then picks it up, so when Pump returns the characters of the keys
// it handled have been recorded too.
void Pump() {
  MSG m;
  while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&m);
    DispatchMessage(&m);
  }
}

// Pumps messages until cond holds; bounded (the back end works on its own thread).
bool PumpUntil(const std::function<bool()>& cond, int ms = 5000) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  for (;;) {
    Pump();
    // Tested after pumping and ahead of the deadline, so the condition gets at least one try even
    // when ms is 0.
    if (cond()) return true;
    if (std::chrono::steady_clock::now() >= deadline) return false;
    // Wakes on a new message or after 5 ms. The timeout matters because some conditions, such as a
    // surface pixel or the SDL window's title, change without a message reaching this thread.
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
  }
}

// Returns the first match in order of arrival; a null hwnd accepts any window. The pointer leads
// into Seen(), so use it before pumping again or clearing the log.
const Msg* FindMsg(UINT msg, HWND hwnd = nullptr) {
  for (const Msg& m : Seen())
    if (m.msg == msg && (!hwnd || m.hwnd == hwnd)) return &m;
  return nullptr;
}

// Copies the matches and leaves the log as it is, so a repeated call counts the same messages
// again. The copies stay valid when more messages are pumped.
std::vector<Msg> Take(UINT msg) {
  std::vector<Msg> out;
  for (const Msg& m : Seen())
    if (m.msg == msg) out.push_back(m);
  return out;
}

// Failures of a child process, reported on its stderr and through its exit code.
class Checks {
 public:
  // A failed check is noted and the scenario goes on, so code after a check still has to guard its
  // own pointers and indexes, as in "dc && dc->wParam == 32".
  void operator()(bool ok, const std::string& what) {
    if (!ok) failures_ += "FAILED: " + what + "\n";
  }
  // Ends the child process with what EXPECT_EXIT looks for: exit code 0 and "all checks passed" on
  // stderr. _Exit skips static destructors and atexit handlers, hence the explicit flush. A
  // scenario that returned without calling this would count as a failed death test.
  [[noreturn]] void Finish() {
    std::fprintf(stderr, "%s%s\n", failures_.c_str(), failures_.empty() ? "all checks passed" : "");
    std::fflush(stderr);
    std::_Exit(failures_.empty() ? 0 : 1);
  }

 private:
  std::string failures_;
};

// Has to run before the scenario's first windowing call, since the environment is read when the
// back end starts. PLATFORM_SCREEN_PNG is removed so that a value inherited from the caller's
// shell has no effect here.
void UseSdl(const char* size = "800x600") {
  setenv("PLATFORM_DISPLAY", "sdl", 1);
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  setenv("PLATFORM_SCREEN_SIZE", size, 1);
  unsetenv("PLATFORM_SCREEN_PNG");
}

// SDL_PushEvent copies the event into SDL's queue, so callers may alter and reuse their own
// SDL_Event right after this returns.
void Push(SDL_Event e) { SDL_PushEvent(&e); }

// Scancode (the physical key) and keycode (what the layout puts on it) are passed separately so
// that a test can make them disagree. The modifier state is just what the caller gives; it is not
// worked out from earlier presses.
void PushKey(bool down, SDL_Scancode sc, SDL_Keycode sym, Uint16 mod = 0, bool repeat = false) {
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.key.repeat = repeat;
  e.key.keysym.scancode = sc;
  e.key.keysym.sym = sym;
  e.key.keysym.mod = mod;
  Push(e);
}

void PushText(const char* utf8) {
  SDL_Event e{};
  e.type = SDL_TEXTINPUT;
  // Copies at most one byte less than the field holds. The event was zeroed, so the last byte
  // stays 0 and the text is terminated even when it is cut.
  std::strncpy(e.text.text, utf8, sizeof(e.text.text) - 1);
  Push(e);
}

// Looks the window up by id because the back end creates it out of the test's sight. SDL gives no
// window the id 0, so that lookup yields null and the loop moves on. Null comes back while there
// is no window, which SurfacePixel accepts.
SDL_Surface* WindowSurface() {
  for (Uint32 id = 0; id < 16; ++id)
    if (SDL_Window* w = SDL_GetWindowFromID(id)) return SDL_GetWindowSurface(w);
  return nullptr;
}

// Reads a pixel as 0xRRGGBB, assuming four bytes per pixel. Rows are stepped by pitch, which may
// exceed the width times 4. For a missing surface or a point outside it the result is 0xFFFFFFFF,
// which no masked 24-bit colour can equal, so a comparison with a colour fails and PumpUntil tries
// again.
uint32_t SurfacePixel(SDL_Surface* s, int x, int y) {
  if (!s || x < 0 || y < 0 || x >= s->w || y >= s->h) return 0xFFFFFFFFu;
  const uint8_t* row = static_cast<const uint8_t*>(s->pixels) + static_cast<ptrdiff_t>(y) * s->pitch;
  uint32_t v;
  std::memcpy(&v, row + x * 4, 4);
  return v & 0xFFFFFF;
}

class SdlBackend : public ::testing::Test {
 protected:
  // In this style the child starts the test binary afresh and runs the test up to its EXPECT_EXIT,
  // rather than carrying on from a fork of a process that may have threads. Whatever stands before
  // EXPECT_EXIT therefore runs in both processes, so the work belongs inside the scenario lambda.
  void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

TEST_F(SdlBackend, ScreenTakesTheWindowSizeAndFollowsItsResize) {
  auto scenario = [&] {
    UseSdl("800x600");
    Checks check;
    check(GetSystemMetrics(SM_CXSCREEN) == 800 && GetSystemMetrics(SM_CYSCREEN) == 600, "screen is 800x600");
    check(std::strcmp(platform::DisplayBackendName(), "sdl") == 0, "the sdl back end runs");
    RECT work{};
    SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0);
    check(work.right == 800 && work.bottom == 600, "work area is the whole window");
    HWND w = MakeWindow(10, 10, 100, 100);
    HWND max = MakeWindow(0, 0, 200, 200, WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    ShowWindow(max, SW_MAXIMIZE);
    // Cleared after the maximising, so that what FindMsg finds below was caused by the resize.
    Seen().clear();
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
    e.window.data1 = 1024;
    e.window.data2 = 700;
    Push(e);
    // WM_SETTINGCHANGE is the one waited for; WM_DISPLAYCHANGE is then looked up without waiting,
    // so the check also demands that it has arrived by that time. Nothing is pumped between the
    // lookups and the uses of dc and sc, which keeps both pointers valid.
    check(PumpUntil([&] { return FindMsg(WM_SETTINGCHANGE, w) != nullptr; }), "WM_SETTINGCHANGE arrives");
    const Msg* dc = FindMsg(WM_DISPLAYCHANGE, w);
    check(dc && dc->wParam == 32 && dc->lParam == MAKELPARAM(1024, 700), "WM_DISPLAYCHANGE with the new size");
    const Msg* sc = FindMsg(WM_SETTINGCHANGE, w);
    check(sc && sc->wParam == SPI_SETWORKAREA, "WM_SETTINGCHANGE for the work area");
    check(GetSystemMetrics(SM_CXSCREEN) == 1024 && GetSystemMetrics(SM_CYSCREEN) == 700, "screen is 1024x700");
    RECT mr{}, mc{};
    GetWindowRect(max, &mr);
    GetClientRect(max, &mc);
    // A maximised window with a frame hangs over the edges of the work area, so its outer width
    // must be more than 1024, yet by less than 16 pixels: 1025 to 1039 passes.
    check(mr.right - mr.left > 1024 && mr.bottom - mr.top > 700 && mr.right - mr.left < 1040,
          "the maximised window fills the new work area");
    platform::ScreenInfo s = platform::ScreenSurface();
    check(s.buffer.width == 1024 && s.buffer.height == 700, "the virtual screen's pixels follow");
    check.Finish();
  };
  EXPECT_EXIT(scenario(), ::testing::ExitedWithCode(0), "all checks passed");
}

SDL_Window* TheSdlWindow() {
  for (Uint32 id = 0; id < 16; ++id)
    if (SDL_Window* w = SDL_GetWindowFromID(id)) return w;
  return nullptr;
}

TEST_F(SdlBackend, TheWindowIsMappedOnlyWhenTheProgramShowsOneAndTakesItsText) {
  auto scenario = [&] {
    UseSdl("800x600");
    unsetenv("PLATFORM_SCREEN_TITLE");
    Checks check;
    // Asking about windows starts the back end but shows nothing.
    check(FindWindow("NoSuchClass", nullptr) == nullptr, "no such window");
    check(std::strcmp(platform::DisplayBackendName(), "sdl") == 0, "the sdl back end runs");
    HWND hidden = MakeWindow(10, 10, 100, 100, WS_OVERLAPPEDWINDOW);
    SetWindowText(hidden, "隐藏");
    // Nothing is expected to happen here, so there is no condition to wait for. The pause gives
    // the back end's own thread time to map the window wrongly before the flag is checked.
    Sleep(200);
    SDL_Window* sdl = TheSdlWindow();
    check(sdl != nullptr, "the back end has its window");
    check(sdl && (SDL_GetWindowFlags(sdl) & SDL_WINDOW_HIDDEN), "it stays unmapped while nothing is shown");
    // Created without WS_VISIBLE and given its text first, so ShowWindow is the step that makes
    // the back end's window appear.
    HWND main = MakeWindow(20, 20, 200, 100, WS_OVERLAPPEDWINDOW);
    SetWindowText(main, "交易终端");
    ShowWindow(main, SW_SHOW);
    check(PumpUntil([&] { return sdl && !(SDL_GetWindowFlags(sdl) & SDL_WINDOW_HIDDEN); }), "mapped once a window shows");
    // SetWindowText got the text in the code page, while SDL holds titles in UTF-8, hence the u8
    // literal: the comparison covers the conversion as well. The sdl pointer is tested first
    // because a failed check above does not stop the scenario.
    check(PumpUntil([&] { return sdl && std::strcmp(SDL_GetWindowTitle(sdl), u8"交易终端") == 0; }),
          "titled by the shown window's text");
    SetWindowText(main, "交易终端 - 模拟");
    check(PumpUntil([&] { return sdl && std::strcmp(SDL_GetWindowTitle(sdl), u8"交易终端 - 模拟") == 0; }),
          "and follows it");
    DestroyWindow(hidden);
    DestroyWindow(main);
    check.Finish();
  };
  EXPECT_EXIT(scenario(), ::testing::ExitedWithCode(0), "all checks passed");
}

TEST_F(SdlBackend, MouseAndWheelArriveInScreenCoordinates) {
  auto scenario = [&] {
    UseSdl();
    Checks check;
    HWND w = MakeWindow(100, 100, 300, 200);
    SetFocus(w);
    Pump();
    Seen().clear();
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = SDL_PRESSED;
    e.button.x = 150;
    e.button.y = 170;
    Push(e);
    // The release reuses the press event, so it keeps the same button and the point (150,170).
    e.type = SDL_MOUSEBUTTONUP;
    e.button.state = SDL_RELEASED;
    Push(e);
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    // Two notches towards the user: -2 * 120 gives the -240 expected below. The second event is +1
    // but marked as flipped, so its sign is reversed and it must arrive as -120.
    wheel.wheel.y = -2;
    Push(wheel);
    wheel.wheel.y = 1;
    wheel.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
    Push(wheel);
    // The wheel events were pushed last, so once both have arrived the button messages must be in
    // the log as well and need no wait of their own.
    check(PumpUntil([] { return Take(WM_MOUSEWHEEL).size() == 2; }), "two wheel messages");
    const Msg* down = FindMsg(WM_LBUTTONDOWN, w);
    check(down && down->lParam == MAKELPARAM(50, 70), "button down at the client point");
    check(FindMsg(WM_LBUTTONUP, w) != nullptr, "button up");
    auto wheels = Take(WM_MOUSEWHEEL);
    check(wheels.size() == 2 && static_cast<short>(HIWORD(wheels[0].wParam)) == -240 &&
              static_cast<short>(HIWORD(wheels[1].wParam)) == -120,
          "wheel deltas in WHEEL_DELTA units, flipped wheels turned back");
    // No motion event was pushed, so the position can have come just from the button events.
    POINT p;
    GetCursorPos(&p);
    check(p.x == 150 && p.y == 170, "the cursor position follows");
    check.Finish();
  };
  EXPECT_EXIT(scenario(), ::testing::ExitedWithCode(0), "all checks passed");
}

// A window that counts clicks as a push button does: the press takes the capture, the
// release inside it is the click.
int& Clicks() {
  static int n = 0;
  return n;
}
LRESULT CALLBACK ClickTarget(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  static bool pressed = false;
  // In a class with CS_DBLCLKS the second of two quick presses arrives as WM_LBUTTONDBLCLK instead
  // of WM_LBUTTONDOWN. Without that half of the test its release would find pressed false and the
  // click would be lost.
  if (msg == WM_LBUTTONDOWN || msg == WM_LBUTTONDBLCLK) {
    pressed = true;
    SetCapture(hwnd);
    return 0;
  }
  if (msg == WM_LBUTTONUP) {
    RECT r;
    GetClientRect(hwnd, &r);
    // With the capture held, a release left of or above the window has negative client
    // coordinates. The casts to short keep the sign: -5 travels as 65531 in the low word and
    // becomes -5 again.
    POINT p{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
    if (pressed && PtInRect(&r, p)) ++Clicks();
    pressed = false;
    ReleaseCapture();
    return 0;
  }
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

// A pointer move, press and release that reach the back end in one poll, as a desktop's
// scripted click gives them, click a button-like child, also while its window waits to be
// painted; clicks close together stay clicks.
TEST_F(SdlBackend, AMoveAPressAndAReleaseInOnePollClickWithAPaintPending) {
  auto scenario = [&] {
    UseSdl();
    Checks check;
    WNDCLASS wc{};
    wc.lpfnWndProc = ClickTarget;
    wc.lpszClassName = "SdlTestClick";
    wc.style = CS_DBLCLKS;
    check(RegisterClass(&wc) != 0, "the class");
    HWND w = MakeWindow(100, 100, 300, 200);
    // The child covers x 120 to 239 and y 120 to 139 on the screen (100 + 20, then 120 by 20), so
    // the presses at x 140 to 142, y 130 fall inside it.
    HWND target = CreateWindowEx(0, "SdlTestClick", "", WS_CHILD | WS_VISIBLE, 20, 20, 120, 20, w, nullptr, nullptr,
                                 nullptr);
    SetFocus(w);
    Pump();
    for (int round = 0; round < 3; ++round) {
      InvalidateRect(w, nullptr, TRUE);
      InvalidateRect(target, nullptr, TRUE);
      SDL_Event e{};
      e.type = SDL_MOUSEMOTION;
      e.motion.x = 140 + round;
      e.motion.y = 130;
      Push(e);
      // SDL_Event is a union. Starting from an empty one keeps the motion's fields from being read
      // as fields of the button event.
      e = SDL_Event{};
      e.type = SDL_MOUSEBUTTONDOWN;
      e.button.button = SDL_BUTTON_LEFT;
      e.button.state = SDL_PRESSED;
      e.button.x = 140 + round;
      e.button.y = 130;
      Push(e);
      e.type = SDL_MOUSEBUTTONUP;
      e.button.state = SDL_RELEASED;
      Push(e);
      // The count must be exact. A click counted twice would overshoot round + 1, and the wait
      // would then run out just as it does for a lost click.
      check(PumpUntil([&] { return Clicks() == round + 1; }), "click " + std::to_string(round + 1) + " arrives");
    }
    check(GetCapture() == nullptr, "no capture is left");
    check.Finish();
  };
  EXPECT_EXIT(scenario(), ::testing::ExitedWithCode(0), "all checks passed");
}

// One key press and the message it should give: the first three fields go into the SDL event,
// while vk, scan and extended are compared with wParam and lParam of WM_KEYDOWN.
struct KeyCase {
  SDL_Scancode sc;
  SDL_Keycode sym;
  Uint16 mod;
  UINT vk;  // wParam of WM_KEYDOWN
  UINT scan;
  bool extended;
};

TEST_F(SdlBackend, KeysMapToVirtualKeysScanCodesAndTheExtendedFlag) {
  // The virtual key follows the layout's symbol and the scan code follows the physical key. The
  // two KP_1 rows differ in KMOD_NUM alone: with it the key is VK_NUMPAD1, without it VK_END, both
  // with scan code 0x4F. KP_ENTER and RCTRL share their virtual key with the main key, and the
  // extended flag tells them apart.
  const KeyCase cases[] = {
      {SDL_SCANCODE_A, SDLK_a, 0, 'A', 0x1E, false},
      {SDL_SCANCODE_A, SDLK_q, 0, 'Q', 0x1E, false},  // a layout with Q where the US one has A
      {SDL_SCANCODE_1, SDLK_1, 0, '1', 0x02, false},
      {SDL_SCANCODE_F5, SDLK_F5, 0, VK_F5, 0x3F, false},
      {SDL_SCANCODE_UP, SDLK_UP, 0, VK_UP, 0x48, true},
      {SDL_SCANCODE_DELETE, SDLK_DELETE, 0, VK_DELETE, 0x53, true},
      {SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, 0, VK_RETURN, 0x1C, true},
      {SDL_SCANCODE_RCTRL, SDLK_RCTRL, 0, VK_CONTROL, 0x1D, true},
      {SDL_SCANCODE_KP_1, SDLK_KP_1, KMOD_NUM, VK_NUMPAD1, 0x4F, false},
      {SDL_SCANCODE_KP_1, SDLK_KP_1, 0, VK_END, 0x4F, false},
      {SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, 0, VK_SHIFT, 0x2A, false},
  };
  auto scenario = [&] {
    UseSdl();
    Checks check;
    HWND w = MakeWindow(100, 100, 300, 200);
    SetFocus(w);
    Pump();
    Seen().clear();
    for (const KeyCase& k : cases) {
      PushKey(true, k.sc, k.sym, k.mod);
      PushKey(false, k.sc, k.sym, k.mod);
    }
    size_t n = sizeof(cases) / sizeof(cases[0]);
    // Each release is pushed after its press, so when all the WM_KEYUPs are in, the WM_KEYDOWNs
    // are too.
    check(PumpUntil([&] { return Take(WM_KEYUP).size() == n; }), "every key comes down and up");
    auto downs = Take(WM_KEYDOWN);
    for (size_t i = 0; i < n && i < downs.size(); ++i) {
      const KeyCase& k = cases[i];
      LPARAM lp = downs[i].lParam;
      check(downs[i].wParam == k.vk, "virtual key of case " + std::to_string(i));
      // lParam of a key message holds the scan code in bits 16 to 23 and the extended flag in bit
      // 24.
      check(((lp >> 16) & 0xFF) == static_cast<LPARAM>(k.scan), "scan code of case " + std::to_string(i));
      check(((lp >> 24) & 1) == (k.extended ? 1 : 0), "extended flag of case " + std::to_string(i));
    }
    // Held down: repeats carry the previous-state bit; Shift shows in the key state.
    Seen().clear();
    // Shift and B are left down on purpose: the focus loss further down needs keys to release.
    PushKey(true, SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, KMOD_LSHIFT);
    PushKey(true, SDL_SCANCODE_B, SDLK_b, KMOD_LSHIFT);
    PushKey(true, SDL_SCANCODE_B, SDLK_b, KMOD_LSHIFT, true);
    bool shiftSeen = false;
    check(PumpUntil([&] { return Take(WM_KEYDOWN).size() == 3; }), "shift and two B downs");
    auto d = Take(WM_KEYDOWN);
    // Bit 30 says that the key was already down. d[0] is Shift itself, d[1] the first B, with the
    // bit clear, and d[2] the repeat, with it set.
    check(d.size() == 3 && !(d[1].lParam & (1 << 30)) && (d[2].lParam & (1 << 30)), "repeat bit on the repeat");
    // The high bit of GetKeyState means that the key is down; the low bit is the toggle state,
    // which the mask leaves out.
    shiftSeen = GetKeyState(VK_SHIFT) & 0x8000;
    check(shiftSeen, "Shift is down in the key state");
    auto chars = Take(WM_CHAR);
    check(chars.size() == 2 && chars[0].wParam == 'B', "Shift+B gives B twice");
    // The window loses the keyboard: held keys come up.
    Seen().clear();
    SDL_Event lost{};
    lost.type = SDL_WINDOWEVENT;
    lost.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    Push(lost);
    // No key-up event was pushed, so the two WM_KEYUPs, for Shift and B, have to come from the
    // back end's handling of the lost focus.
    check(PumpUntil([] { return Take(WM_KEYUP).size() == 2; }), "held keys released on focus loss");
    check(!(GetKeyState(VK_SHIFT) & 0x8000), "Shift is up again");
    check.Finish();
  };
  EXPECT_EXIT(scenario(), ::testing::ExitedWithCode(0), "all checks passed");
}

TEST_F(SdlBackend, TextArrivesOnceAsCodePageBytesAndFollowsTheInputContext) {
  auto scenario = [&] {
    UseSdl();
    Checks check;
    HWND w = MakeWindow(100, 100, 300, 200);
    SetFocus(w);
    // The back end switches text input on from its own thread, so the test waits for that before
    // it pushes any text.
    check(PumpUntil([] { return SDL_IsTextInputActive() == SDL_TRUE; }), "text input on for the focus window");
    Seen().clear();
    // A plain key gives its character through TranslateMessage; SDL's copy is dropped.
    PushKey(true, SDL_SCANCODE_A, SDLK_a);
    // Pushed between press and release, where SDL reports the text of a key. If this copy got
    // through as well, there would be six WM_CHARs instead of five and the exact count below would
    // not hold.
    PushText("a");
    PushKey(false, SDL_SCANCODE_A, SDLK_a);
    // Committed input-method text comes without key events.
    PushText(u8"中文");
    const std::string gb = "中文";  // code-page bytes
    // One character for the key plus two bytes for each of the two Chinese characters: 1 + 4 = 5.
    check(PumpUntil([&] { return Take(WM_CHAR).size() == 1 + gb.size(); }), "five WM_CHAR messages");
    auto chars = Take(WM_CHAR);
    std::string got;
    // Starts at 1 to skip the 'a' of the key. Each WM_CHAR carries one byte, so joining them gives
    // back the code-page string.
    for (size_t i = 1; i < chars.size(); ++i) got += static_cast<char>(chars[i].wParam);
    check(!chars.empty() && chars[0].wParam == 'a', "the key's own character once");
    check(got == gb, "the committed text as lead and trail bytes");
    // Plain alphanumeric mode turns the desktop's input method off for the window.
    HIMC himc = ImmGetContext(w);
    ImmSetConversionStatus(himc, IME_CMODE_ALPHANUMERIC, IME_SMODE_NONE);
    check(PumpUntil([] { return SDL_IsTextInputActive() == SDL_FALSE; }), "text input off in alphanumeric mode");
    ImmSetConversionStatus(himc, IME_CMODE_NATIVE, IME_SMODE_NONE);
    check(PumpUntil([] { return SDL_IsTextInputActive() == SDL_TRUE; }), "and on again");
    ImmReleaseContext(w, himc);
    check.Finish();
  };
  EXPECT_EXIT(scenario(), ::testing::ExitedWithCode(0), "all checks passed");
}

TEST_F(SdlBackend, OnlyDamagedAreasReachTheWindow) {
  auto scenario = [&] {
    UseSdl();
    Checks check;
    HWND w = MakeWindow(100, 100, 300, 200);
    UpdateWindow(w);
    // Waits until the first white paint has been presented. A presentation still due from it could
    // otherwise carry the hidden change below along.
    check(PumpUntil([] { return SurfacePixel(WindowSurface(), 150, 150) == 0xFFFFFF; }), "the window shows white");
    // A change written behind the rasteriser's back (no damage) is not presented;
    // painting through a DC is.
    {
      platform::LockScreen();
      platform::ScreenInfo s = platform::ScreenSurface();
      // Takes the origin off because the buffer is indexed from its own corner, whereas (120,120)
      // is a point on the virtual screen.
      s.buffer.Row(120 - s.origin.y)[120 - s.origin.x] = 0x0000FF;
      platform::UnlockScreen();
    }
    HDC dc = GetDC(w);
    RECT r{0, 0, 20, 20};
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    FillRect(dc, &r, red);
    DeleteObject(red);
    ReleaseDC(w, dc);
    // RGB() keeps red in the low byte (0x0000FF), while SurfacePixel returns 0xRRGGBB. The same
    // red is therefore 0xFF0000 in the next check.
    check(platform::test::ReadPixel(110, 110) == RGB(255, 0, 0), "painted on the virtual screen");
    check(PumpUntil([] { return SurfacePixel(WindowSurface(), 110, 110) == 0xFF0000; }), "the painted area shows");
    // Comes after the wait for the red square, so a presentation is known to have taken place. The
    // fill covers screen points 100 to 119, which leaves (120,120) just outside the damaged area.
    check(SurfacePixel(WindowSurface(), 120, 120) == 0xFFFFFF, "the undamaged change does not");
    check.Finish();
  };
  EXPECT_EXIT(scenario(), ::testing::ExitedWithCode(0), "all checks passed");
}

TEST_F(SdlBackend, CursorsAndTheClipboardReachTheDesktop) {
  auto scenario = [&] {
    UseSdl();
    Checks check;
    HWND w = MakeWindow(100, 100, 300, 200);
    Pump();
    // Shapes where the video driver makes cursors (the dummy driver makes none).
    SDL_Cursor* probe = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_HAND);
    bool shapes = probe != nullptr;
    if (probe) SDL_FreeCursor(probe);
    SetCursor(LoadCursor(nullptr, IDC_IBEAM));
    if (shapes)
      check(PumpUntil([] { return SDL_GetCursor() != SDL_GetDefaultCursor(); }), "the I-beam replaces the arrow");
    SDL_Cursor* ibeam = SDL_GetCursor();
    // AND mask over XOR mask: a black bar, transparent elsewhere.
    BYTE masks[64 * 4];
    // A row of 32 one-bit pixels takes 4 bytes, so each mask has 32 * 4 = 128 bytes and the XOR
    // mask starts at byte 128. AND 1 with XOR 0 leaves the screen as it is; AND 0 with XOR 0 draws
    // black.
    std::memset(masks, 0xFF, 32 * 4);
    std::memset(masks + 32 * 4, 0, 32 * 4);
    // Byte 1 of a row holds pixels 8 to 15, so this clears a bar 8 pixels wide over rows 8 to 23.
    for (int y = 8; y < 24; ++y) masks[y * 4 + 1] = 0;
    HBITMAP mono = CreateBitmap(32, 64, 1, 1, masks);
    // FALSE makes it a cursor, with its hot spot at (8,8). With no colour bitmap, the mask has to
    // be twice as high and hold both halves, hence 32 by 64.
    ICONINFO ii{FALSE, 8, 8, mono, nullptr};
    HCURSOR own = CreateIconIndirect(&ii);
    // CreateIconIndirect makes its own copies of the bitmaps, so this one can go while the cursor
    // lives on.
    DeleteObject(mono);
    check(own != nullptr, "a cursor from bitmaps");
    SetCursor(own);
    if (shapes)
      check(PumpUntil([&] { return SDL_GetCursor() != ibeam && SDL_GetCursor() != SDL_GetDefaultCursor(); }),
            "the bitmap cursor shows");
    SetCursor(nullptr);
    check(PumpUntil([] { return SDL_ShowCursor(SDL_QUERY) == SDL_DISABLE; }), "no cursor hides it");
    // Text copied here is on the desktop's clipboard, and text copied elsewhere here.
    const std::string text = "中文 abc";
    check(OpenClipboard(w) && EmptyClipboard(), "clipboard opens");
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, text.size() + 1);
    std::memcpy(GlobalLock(h), text.c_str(), text.size() + 1);
    GlobalUnlock(h);
    // On success the clipboard owns the memory, which is why h is not freed here.
    SetClipboardData(CF_TEXT, h);
    CloseClipboard();
    // Read without a wait, so the text must have reached SDL by the time CloseClipboard returns.
    // SDL allocates the returned string, and SDL_free has to release it.
    char* desk = SDL_GetClipboardText();
    check(desk && std::string(desk) == u8"中文 abc", "the desktop has the UTF-8 text");
    SDL_free(desk);
    SDL_SetClipboardText(u8"外部");
    std::string got;
    if (OpenClipboard(w)) {
      // The handle belongs to the clipboard, so the text is copied into got before the clipboard
      // is closed.
      if (HANDLE d = GetClipboardData(CF_TEXT)) got = static_cast<const char*>(GlobalLock(d));
      CloseClipboard();
    }
    check(got == "外部", "another program's text in the code page");
    check.Finish();
  };
  EXPECT_EXIT(scenario(), ::testing::ExitedWithCode(0), "all checks passed");
}

// A one-tenth-second 8-bit mono wave in memory.
std::vector<char> ShortWave() {
  // 8000 samples a second for a tenth of a second gives 800 samples of one byte each, after a
  // header of 44 bytes.
  const int rate = 8000, n = rate / 10;
  std::vector<char> w(44 + n);
  // Writes the value low byte first, as RIFF requires, whatever the machine's own byte order: 8000
  // (0x1F40) becomes 40 1F 00 00.
  auto put32 = [&](size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) w[at + i] = static_cast<char>(v >> (8 * i));
  };
  auto put16 = [&](size_t at, uint16_t v) {
    for (int i = 0; i < 2; ++i) w[at + i] = static_cast<char>(v >> (8 * i));
  };
  std::memcpy(&w[0], "RIFF", 4);
  // The RIFF size counts what follows the first 8 bytes: 36 of header plus 800 of data, 836.
  put32(4, static_cast<uint32_t>(36 + n));
  std::memcpy(&w[8], "WAVEfmt ", 8);
  put32(16, 16);
  put16(20, 1);
  put16(22, 1);
  put32(24, rate);
  // Bytes per second: equal to the rate because a sample is one channel of one byte. A change to
  // the channels or the sample width must alter this field and the block size at 32 too.
  put32(28, rate);
  put16(32, 1);
  put16(34, 8);
  std::memcpy(&w[36], "data", 4);
  put32(40, static_cast<uint32_t>(n));
  // A square wave that changes level every 10 samples, so a period is 20 samples, or 400 Hz. 8-bit
  // samples are unsigned with silence at 0x80, and the two levels lie 0x40 on either side of it.
  for (int i = 0; i < n; ++i) w[44 + i] = static_cast<char>((i / 10) % 2 ? 0xC0 : 0x40);
  return w;
}

TEST_F(SdlBackend, PlaySoundGoesToSdlsAudioDevice) {
  auto scenario = [&] {
    char tmpl[] = "/tmp/sdlaudioXXXXXX";
    // mkdtemp writes the name it chose into tmpl, which rmdir uses later. If it fails, the path
    // points into a folder that should not exist, and the check for samples fails.
    std::string out = std::string(mkdtemp(tmpl) ? tmpl : "/nonexistent") + "/audio.raw";
    // SDL's disk driver writes the samples to a file instead of a sound card. Both variables must
    // be set before PlaySound opens the device.
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", out.c_str(), 1);
    Checks check;
    std::vector<char> wave = ShortWave();
    // SND_SYNC returns when the sound has finished, so the file can be examined at once.
    // SND_MEMORY plays straight from wave, which has to live that long.
    check(PlaySound(wave.data(), nullptr, SND_MEMORY | SND_SYNC), "PlaySound plays");
    struct stat st {};
    check(stat(out.c_str(), &st) == 0 && st.st_size > 0, "samples reached the device");
    PlaySound(nullptr, nullptr, 0);
    std::remove(out.c_str());
    rmdir(tmpl);
    check.Finish();
  };
  EXPECT_EXIT(scenario(), ::testing::ExitedWithCode(0), "all checks passed");
}

// Gives false for a file that is missing, damaged or not 8-bit RGB, and for a point past the right
// or bottom edge; rgb and width are then left untouched. That lets PumpUntil call it while the
// snapshot is still to come. x and y must not be negative.
bool ReadPngPixel(const std::string& path, int x, int y, uint32_t* rgb, int* width) {
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  bool ok = false;
  // Declared ahead of setjmp: a libpng error jumps back there, and objects created inside the
  // block would be skipped without their destructors running.
  std::vector<png_bytep> rows;
  std::vector<uint8_t> data;
  if (!setjmp(png_jmpbuf(png))) {
    png_init_io(png, f);
    png_read_info(png, info);
    int w = static_cast<int>(png_get_image_width(png, info)), h = static_cast<int>(png_get_image_height(png, info));
    if (png_get_color_type(png, info) == PNG_COLOR_TYPE_RGB && png_get_bit_depth(png, info) == 8 && x < w && y < h) {
      data.resize(static_cast<size_t>(w) * h * 3);
      // data got its full size just above and does not grow again, so the row pointers into it
      // stay valid.
      for (int i = 0; i < h; ++i) rows.push_back(data.data() + static_cast<size_t>(i) * w * 3);
      png_read_image(png, rows.data());
      const uint8_t* p = rows[y] + x * 3;
      *rgb = (uint32_t(p[0]) << 16) | (uint32_t(p[1]) << 8) | p[2];
      *width = w;
      ok = true;
    }
  }
  // Reached after success and after a libpng error alike, so the reader and the file are released
  // either way.
  png_destroy_read_struct(&png, &info, nullptr);
  std::fclose(f);
  return ok;
}

TEST_F(SdlBackend, ScreenSnapshotsWithoutADisplay) {
  auto scenario = [&] {
    char tmpl[] = "/tmp/sdlsnapXXXXXX";
    std::string png = std::string(mkdtemp(tmpl) ? tmpl : "/nonexistent") + "/screen.png";
    setenv("PLATFORM_DISPLAY", "headless", 1);
    setenv("PLATFORM_SCREEN_PNG", png.c_str(), 1);
    setenv("PLATFORM_SCREEN_PNG_INTERVAL", "50", 1);
    Checks check;
    HWND w = MakeWindow(100, 100, 300, 200);
    UpdateWindow(w);
    HDC dc = GetDC(w);
    RECT r{0, 0, 40, 40};
    HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255));
    FillRect(dc, &r, blue);
    DeleteObject(blue);
    ReleaseDC(w, dc);
    uint32_t px = 0;
    int width = 0;
    // Early reads may find no file, an incomplete one or a picture from before the fill; each
    // makes the condition false and it is tried again. (110,110) lies in the square from 100 to
    // 139, and blue is the low byte of the value ReadPngPixel builds.
    check(PumpUntil([&] { return ReadPngPixel(png, 110, 110, &px, &width) && px == 0x0000FF; }),
          "the snapshot shows the painted square");
    check(width == 1920, "the whole headless screen");
    check(std::strcmp(platform::DisplayBackendName(), "headless") == 0, "still headless");
    // The writer stops before the folder goes (it would write again otherwise).
    using StopFn = void (*)();
    // Looked up by name among the loaded libraries. If the symbol is not found, the call is
    // skipped and the clean-up goes on.
    if (auto stop = reinterpret_cast<StopFn>(dlsym(RTLD_DEFAULT, "PlatformSnapshotStop"))) stop();
    std::remove(png.c_str());
    rmdir(tmpl);
    check.Finish();
  };
  EXPECT_EXIT(scenario(), ::testing::ExitedWithCode(0), "all checks passed");
}

}  // namespace
