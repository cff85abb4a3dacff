// Scroll bar controls and the window scroll bars: state, tracking with the mouse and the
// keyboard (auto-repeat on a manual clock), drawing of the thumb, and ScrollWindowEx.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "platform/clock.h"
#include "platform/testing/capture.h"
#include "platform/testing/display.h"
#include "platform/winctl.h"
#include "platform/wingdi.h"
#include "platform/winres.h"

namespace {

using platform::test::InjectKeyPress;
using platform::test::InjectMouseButton;
using platform::test::InjectMouseMove;
using platform::test::PumpMessages;
using platform::test::ReadPixel;
using Btn = platform::test::Button;

// Drives scroll bars through injected mouse and key input and checks the messages, state and
// pixels that result. A host window procedure appends each WM_VSCROLL and WM_HSCROLL to a global
// list and then calls an optional per-test callback, so a test can compare the whole sequence
// afterwards or act while a bar is still tracking. The fixture registers the host class, creates
// the windows and resets that shared state around each test. Mouse positions come from the
// geometry the bar itself reports, so input is injected only after the range is set and the
// geometry read. Input takes effect when the messages are pumped, and timed repeats also need the
// manual clock to advance first.
struct Scroll {
  HWND to;
  UINT msg;
  WORD code;
  short pos;
  HWND from;
};
std::vector<Scroll> g_scrolls;
// Runs inside the window procedure, after the message has been recorded, so a callback that reads
// g_scrolls.size() counts the current message too.
std::function<void(const Scroll&)> g_onScroll;

LRESULT CALLBACK HostProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == WM_VSCROLL || m == WM_HSCROLL) {
    // The high word carries only 16 bits of position. lParam holds the control's handle, and is
    // null when the message comes from a window's own bar, which is how the tests tell the two
    // apart.
    Scroll s{h, m, LOWORD(w), static_cast<short>(HIWORD(w)), reinterpret_cast<HWND>(l)};
    g_scrolls.push_back(s);
    if (g_onScroll) g_onScroll(s);
    return 0;
  }
  return DefWindowProc(h, m, w, l);
}

class ScrollTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A class name can be registered only once per process, so the static initializer runs for the
    // first test and later tests reuse its result.
    static bool registered = [] {
      WNDCLASS wc{};
      wc.lpfnWndProc = HostProc;
      wc.lpszClassName = "CtlStdScrollHost";
      wc.hbrBackground = GetSysColorBrush(COLOR_WINDOW);
      return RegisterClass(&wc) != 0;
    }();
    ASSERT_TRUE(registered);
    host_ = Top(0, 50, 50, 400, 300);
    // Cleared after the host exists, so the test starts from an empty list whatever its creation
    // sent.
    g_scrolls.clear();
    g_onScroll = nullptr;
  }
  void TearDown() override {
    // Callbacks capture locals of the test body by reference, and those are gone by now. Dropping
    // the callback first keeps a late scroll message, during destruction or the final pump, from
    // touching them.
    g_onScroll = nullptr;
    ReleaseCapture();
    for (HWND h : tops_)
      if (IsWindow(h)) DestroyWindow(h);
    PumpMessages();
  }
  // Creates a visible popup, activates it and drains its messages so that later checks start from
  // a settled window. The handle goes into tops_, which makes TearDown destroy it.
  HWND Top(DWORD style, int x, int y, int w, int h) {
    HWND t = CreateWindowEx(0, "CtlStdScrollHost", "host", WS_POPUP | WS_VISIBLE | style, x, y, w, h, nullptr,
                            nullptr, nullptr, nullptr);
    EXPECT_NE(t, nullptr);
    tops_.push_back(t);
    SetActiveWindow(t);
    PumpMessages();
    return t;
  }
  // The bar is a child of host_, so it is destroyed along with it and needs no entry in tops_. Its
  // scroll messages go to host_ as the parent.
  HWND Bar(DWORD style, int x, int y, int w, int h) {
    HWND b = CreateWindowEx(0, WC_SCROLLBAR, "", WS_CHILD | WS_VISIBLE | style, x, y, w, h, host_,
                            reinterpret_cast<HMENU>(static_cast<UINT_PTR>(500)), nullptr, nullptr);
    EXPECT_NE(b, nullptr);
    PumpMessages();
    return b;
  }
  // Sets range, page and position in one call, so the position is clamped against the new range
  // rather than the previous one.
  static void SetInfo(HWND h, int bar, int min, int max, UINT page, int pos) {
    SCROLLINFO si{sizeof si, SIF_ALL, min, max, page, pos, 0};
    SetScrollInfo(h, bar, &si, TRUE);
  }
  // The result of GetScrollInfo is ignored; the fields start at zero, so compare values here only
  // where the bar is known to exist.
  static SCROLLINFO Info(HWND h, int bar) {
    SCROLLINFO si{sizeof si, SIF_ALL, 0, 0, 0, 0, 0};
    GetScrollInfo(h, bar, &si);
    return si;
  }
  static std::vector<WORD> Codes() {
    std::vector<WORD> out;
    for (const Scroll& s : g_scrolls) out.push_back(s.code);
    return out;
  }
  HWND host_ = nullptr;
  // Holds the top-level windows in creation order. TearDown checks IsWindow first, so a test may
  // destroy one of them itself.
  std::vector<HWND> tops_;
};

// ---- State ---------------------------------------------------------------------------

TEST_F(ScrollTest, ControlStateIsClampedByRangeAndPage) {
  HWND b = Bar(SBS_VERT, 10, 10, 17, 200);
  SCROLLINFO si = Info(b, SB_CTL);
  EXPECT_EQ(si.nMin, 0);
  EXPECT_EQ(si.nMax, 0);  // a control starts with an empty range
  SetInfo(b, SB_CTL, 0, 99, 10, 200);
  si = Info(b, SB_CTL);
  EXPECT_EQ(si.nPos, 90);  // max - page + 1
  EXPECT_EQ(si.nTrackPos, 90);
  // The return value is the previous position, 90, while the new one is clamped from -5 up to the
  // minimum, 0.
  EXPECT_EQ(SetScrollPos(b, SB_CTL, -5, TRUE), 90);
  EXPECT_EQ(GetScrollPos(b, SB_CTL), 0);
  // Changing the range clamps the position again: 0 lies below the new minimum, so it becomes 10.
  SetScrollRange(b, SB_CTL, 10, 20, TRUE);
  int lo = 0, hi = 0;
  EXPECT_TRUE(GetScrollRange(b, SB_CTL, &lo, &hi));
  EXPECT_EQ(lo, 10);
  EXPECT_EQ(hi, 20);
  EXPECT_EQ(GetScrollPos(b, SB_CTL), 10);
  EXPECT_TRUE(EnableScrollBar(b, SB_CTL, ESB_DISABLE_BOTH));
  // The second call returns FALSE because the arrows are already disabled and nothing changes.
  EXPECT_FALSE(EnableScrollBar(b, SB_CTL, ESB_DISABLE_BOTH));
  SCROLLBARINFO sbi{};
  sbi.cbSize = sizeof sbi;
  ASSERT_TRUE(GetScrollBarInfo(b, OBJID_CLIENT, &sbi));
  EXPECT_TRUE(sbi.rgstate[0] & STATE_SYSTEM_UNAVAILABLE);
  EXPECT_EQ(SendMessage(b, WM_GETDLGCODE, 0, 0), DLGC_WANTARROWS);
}

TEST_F(ScrollTest, WindowBarAppearsForAUsableRangeAndHidesOrDisablesOtherwise) {
  HWND w = Top(0, 100, 100, 300, 200);
  RECT c0;
  GetClientRect(w, &c0);
  SCROLLINFO none{sizeof none, SIF_ALL, 0, 0, 0, 0, 0};
  EXPECT_FALSE(GetScrollInfo(w, SB_VERT, &none));  // no bar, nothing set
  SetInfo(w, SB_VERT, 0, 99, 20, 50);
  EXPECT_TRUE(GetWindowLong(w, GWL_STYLE) & WS_VSCROLL);
  RECT c1;
  GetClientRect(w, &c1);
  // Showing the bar takes its width out of the client area, so the right edge moves in by exactly
  // SM_CXVSCROLL.
  EXPECT_EQ(c1.right, c0.right - GetSystemMetrics(SM_CXVSCROLL));
  EXPECT_EQ(Info(w, SB_VERT).nPos, 50);
  // The page covers the range: the bar goes away ...
  SetInfo(w, SB_VERT, 0, 9, 20, 0);
  EXPECT_FALSE(GetWindowLong(w, GWL_STYLE) & WS_VSCROLL);
  // ... unless it is asked to stay, disabled.
  SetInfo(w, SB_VERT, 0, 99, 20, 0);
  // A page of 20 covers the ten values 0..9, so there is nothing to scroll. SIF_POS is absent, so
  // the zero given as position is ignored.
  SCROLLINFO keep{sizeof keep, SIF_RANGE | SIF_PAGE | SIF_DISABLENOSCROLL, 0, 9, 20, 0, 0};
  SetScrollInfo(w, SB_VERT, &keep, TRUE);
  EXPECT_TRUE(GetWindowLong(w, GWL_STYLE) & WS_VSCROLL);
  SCROLLBARINFO sbi{};
  sbi.cbSize = sizeof sbi;
  ASSERT_TRUE(GetScrollBarInfo(w, OBJID_VSCROLL, &sbi));
  EXPECT_TRUE(sbi.rgstate[0] & STATE_SYSTEM_UNAVAILABLE);
  // A usable range enables the bar again without a call to EnableScrollBar.
  SetInfo(w, SB_VERT, 0, 99, 20, 0);
  sbi.cbSize = sizeof sbi;
  GetScrollBarInfo(w, OBJID_VSCROLL, &sbi);
  EXPECT_FALSE(sbi.rgstate[0] & STATE_SYSTEM_UNAVAILABLE);
  // SetScrollRange with an empty range removes it; ShowScrollBar brings it back.
  SetScrollRange(w, SB_VERT, 5, 5, TRUE);
  EXPECT_FALSE(GetWindowLong(w, GWL_STYLE) & WS_VSCROLL);
  ShowScrollBar(w, SB_BOTH, TRUE);
  EXPECT_EQ(GetWindowLong(w, GWL_STYLE) & (WS_VSCROLL | WS_HSCROLL), WS_VSCROLL | WS_HSCROLL);
  // A window created with the style starts with the range 0..100.
  HWND s = Top(WS_HSCROLL, 100, 100, 200, 100);
  SCROLLINFO h = Info(s, SB_HORZ);
  EXPECT_EQ(h.nMin, 0);
  EXPECT_EQ(h.nMax, 100);
  EXPECT_EQ(SetScrollPos(s, SB_HORZ, 30, TRUE), 0);
  EXPECT_EQ(GetScrollPos(s, SB_HORZ), 30);
}

TEST_F(ScrollTest, HitTestingFindsTheBarsOnEitherSide) {
  for (DWORD ex : {0ul, static_cast<unsigned long>(WS_EX_LEFTSCROLLBAR)}) {
    HWND w = CreateWindowEx(ex, "CtlStdScrollHost", "", WS_POPUP | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL, 100, 100, 200,
                            150, nullptr, nullptr, nullptr, nullptr);
    tops_.push_back(w);
    RECT wr;
    GetWindowRect(w, &wr);
    int sw = GetSystemMetrics(SM_CXVSCROLL), sh = GetSystemMetrics(SM_CYHSCROLL);
    // WS_EX_LEFTSCROLLBAR moves the vertical bar to the left edge, so the probe for it switches
    // sides, and the one for the horizontal bar moves to the opposite end, clear of the corner.
    int vx = ex ? wr.left + sw / 2 : wr.right - sw / 2;
    int hx = ex ? wr.right - 20 : wr.left + 20;
    EXPECT_EQ(SendMessage(w, WM_NCHITTEST, 0, MAKELPARAM(vx, wr.top + 20)), HTVSCROLL) << ex;
    EXPECT_EQ(SendMessage(w, WM_NCHITTEST, 0, MAKELPARAM(hx, wr.bottom - sh / 2)), HTHSCROLL) << ex;
    // Where the column of the vertical bar meets the row of the horizontal one lies the corner,
    // which belongs to neither bar.
    EXPECT_EQ(SendMessage(w, WM_NCHITTEST, 0, MAKELPARAM(vx, wr.bottom - sh / 2)), HTSIZE) << ex;
    EXPECT_EQ(SendMessage(w, WM_NCHITTEST, 0, MAKELPARAM((wr.left + wr.right) / 2, wr.top + 20)), HTCLIENT) << ex;
  }
}

// ---- Tracking ------------------------------------------------------------------------

struct BarGeometry {
  RECT bar;  // screen
  int arrow;
  // Offsets along the bar's length, so for a horizontal bar they are added to bar.left instead of
  // bar.top.
  int thumbTop, thumbBottom;  // from bar.top
};

// Pass OBJID_CLIENT for a scroll bar control and OBJID_VSCROLL for a window's own vertical bar.
// The result is a snapshot: read it again after the range, page or position changes.
BarGeometry GeometryOf(HWND h, LONG id) {
  SCROLLBARINFO sbi{};
  sbi.cbSize = sizeof sbi;
  EXPECT_TRUE(GetScrollBarInfo(h, id, &sbi));
  return BarGeometry{sbi.rcScrollBar, sbi.dxyLineButton, sbi.xyThumbTop, sbi.xyThumbBottom};
}

TEST_F(ScrollTest, ControlArrowRepeatsWhileHeldOnAManualClock) {
  // Time moves only through AdvanceMs, so the repeat counts below don't depend on how fast the
  // test runs.
  platform::ManualClock clock;
  HWND b = Bar(SBS_VERT, 10, 10, 17, 200);
  SetInfo(b, SB_CTL, 0, 100, 10, 0);
  BarGeometry g = GeometryOf(b, OBJID_CLIENT);
  int x = (g.bar.left + g.bar.right) / 2, y = g.bar.bottom - g.arrow / 2;
  InjectMouseButton(Btn::Left, true, x, y);
  PumpMessages();
  // The press itself scrolls one line at once; the repeat timer adds the others.
  EXPECT_EQ(Codes(), std::vector<WORD>{SB_LINEDOWN});
  ASSERT_FALSE(g_scrolls.empty());
  EXPECT_EQ(g_scrolls[0].from, b);
  EXPECT_EQ(g_scrolls[0].to, host_);
  clock.AdvanceMs(100);
  PumpMessages();
  EXPECT_EQ(g_scrolls.size(), 1u);  // not yet
  // Now 350 ms after the press, past the initial delay, so the first repeat arrives. After that
  // each 60 ms step is enough for one more, giving 2 + 3 = 5.
  clock.AdvanceMs(250);
  PumpMessages();
  EXPECT_EQ(g_scrolls.size(), 2u);
  for (int i = 0; i < 3; ++i) {
    clock.AdvanceMs(60);
    PumpMessages();
  }
  EXPECT_EQ(g_scrolls.size(), 5u);
  // Off the arrow the repeat pauses.
  InjectMouseMove(x + 100, y);
  PumpMessages();
  // The same 60 ms step gave a message while the mouse was over the arrow; here the count must
  // stay at 5.
  clock.AdvanceMs(60);
  PumpMessages();
  EXPECT_EQ(g_scrolls.size(), 5u);
  InjectMouseButton(Btn::Left, false, x + 100, y);
  PumpMessages();
  // Ending the hold sends SB_ENDSCROLL even though the button is released away from the arrow.
  EXPECT_EQ(Codes().back(), SB_ENDSCROLL);
  EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(ScrollTest, ControlThumbTracksThenReportsItsPosition) {
  HWND b = Bar(SBS_HORZ, 10, 10, 300, 17);
  SetInfo(b, SB_CTL, 0, 100, 10, 0);
  int trackInHandler = -1;
  g_onScroll = [&](const Scroll& s) {
    if (s.code == SB_THUMBTRACK) {
      SCROLLINFO si{sizeof si, SIF_TRACKPOS | SIF_POS, 0, 0, 0, 0, 0};
      GetScrollInfo(b, SB_CTL, &si);
      trackInHandler = si.nTrackPos;
      EXPECT_EQ(si.nPos, 0);  // the program moves the position itself
    }
  };
  BarGeometry g = GeometryOf(b, OBJID_CLIENT);
  int y = (g.bar.top + g.bar.bottom) / 2;
  int x = g.bar.left + (g.thumbTop + g.thumbBottom) / 2;
  // The distance the thumb can travel: the bar's length less both arrows and the thumb itself.
  // Dragging by this much reaches the last position, 100 - 10 + 1 = 91, and by half of it about
  // 45.
  int room = (g.bar.right - g.bar.left) - 2 * g.arrow - (g.thumbBottom - g.thumbTop);
  InjectMouseButton(Btn::Left, true, x, y);
  InjectMouseMove(x + room / 2, y);
  InjectMouseMove(x + room, y);
  InjectMouseButton(Btn::Left, false, x + room, y);
  PumpMessages();
  std::vector<WORD> codes = Codes();
  ASSERT_GE(codes.size(), 4u);
  // The last two messages are checked from the end, since the number of SB_THUMBTRACK messages
  // before them is left open.
  EXPECT_EQ(codes[codes.size() - 2], SB_THUMBPOSITION);
  EXPECT_EQ(codes.back(), SB_ENDSCROLL);
  EXPECT_EQ(g_scrolls[codes.size() - 2].pos, 91);
  // Rounding of pixels to positions allows a little slack around the middle, while the end of the
  // track must give 91 exactly.
  EXPECT_NEAR(g_scrolls[0].pos, 45, 2);
  EXPECT_EQ(trackInHandler, 91);
  // Dragging changes only the track position; no handler called SetScrollPos, so the stored
  // position is still 0 after release.
  EXPECT_EQ(GetScrollPos(b, SB_CTL), 0);
}

TEST_F(ScrollTest, ControlKeysScrollAndEndOnKeyUp) {
  HWND b = Bar(SBS_VERT | WS_TABSTOP, 10, 10, 17, 200);
  SetInfo(b, SB_CTL, 0, 100, 10, 0);
  SetFocus(b);
  // Each key press includes the release, so every scroll code is paired with an SB_ENDSCROLL.
  for (UINT vk : {VK_DOWN, VK_PRIOR, VK_HOME, VK_END}) InjectKeyPress(vk);
  PumpMessages();
  EXPECT_EQ(Codes(), (std::vector<WORD>{SB_LINEDOWN, SB_ENDSCROLL, SB_PAGEUP, SB_ENDSCROLL, SB_TOP, SB_ENDSCROLL,
                                        SB_BOTTOM, SB_ENDSCROLL}));
  g_scrolls.clear();
  // Once disabled, neither the arrow key nor a click on the down arrow may send anything, not even
  // SB_ENDSCROLL.
  EnableScrollBar(b, SB_CTL, ESB_DISABLE_BOTH);
  InjectKeyPress(VK_DOWN);
  BarGeometry g = GeometryOf(b, OBJID_CLIENT);
  InjectMouseButton(Btn::Left, true, g.bar.left + 5, g.bar.bottom - 5);
  InjectMouseButton(Btn::Left, false, g.bar.left + 5, g.bar.bottom - 5);
  PumpMessages();
  EXPECT_TRUE(g_scrolls.empty());
}

TEST_F(ScrollTest, WindowBarPressesSendScrollMessagesToTheWindowItself) {
  HWND w = Top(WS_VSCROLL, 100, 100, 300, 220);
  SetInfo(w, SB_VERT, 0, 99, 10, 0);
  g_scrolls.clear();
  BarGeometry g = GeometryOf(w, OBJID_VSCROLL);
  int x = (g.bar.left + g.bar.right) / 2;
  InjectMouseButton(Btn::Left, true, x, g.bar.bottom - 3);
  InjectMouseButton(Btn::Left, false, x, g.bar.bottom - 3);
  // A page press below the thumb.
  InjectMouseMove(0, 0);
  // Just above the down arrow. With the position at 0 the thumb sits at the top, so this point is
  // on the track below it.
  InjectMouseButton(Btn::Left, true, x, g.bar.bottom - g.arrow - 5);
  InjectMouseButton(Btn::Left, false, x, g.bar.bottom - g.arrow - 5);
  PumpMessages();
  EXPECT_EQ(Codes(), (std::vector<WORD>{SB_LINEDOWN, SB_ENDSCROLL, SB_PAGEDOWN, SB_ENDSCROLL}));
  for (const Scroll& s : g_scrolls) {
    EXPECT_EQ(s.to, w);
    EXPECT_EQ(s.from, nullptr);
  }
}

TEST_F(ScrollTest, WindowBarThumbDragFollowsTheMouseAndRepeatsOnTheClock) {
  platform::ManualClock clock;
  HWND w = Top(WS_VSCROLL, 100, 100, 300, 220);
  SetInfo(w, SB_VERT, 0, 99, 10, 0);
  g_scrolls.clear();
  BarGeometry g = GeometryOf(w, OBJID_VSCROLL);
  int x = (g.bar.left + g.bar.right) / 2;
  int y = g.bar.top + (g.thumbTop + g.thumbBottom) / 2;
  bool drawnAtTrack = false;
  g_onScroll = [&](const Scroll& s) {
    if (s.code != SB_THUMBTRACK) return;
    // While dragged, the bar reports (and draws) the thumb where the mouse has it.
    BarGeometry now = GeometryOf(w, OBJID_VSCROLL);
    // The stored position stays 0 throughout, so a lower thumb can only come from the drag in
    // progress.
    drawnAtTrack |= now.thumbTop > g.thumbTop;
  };
  InjectMouseButton(Btn::Left, true, x, y);
  InjectMouseMove(x, y + 40);
  InjectMouseButton(Btn::Left, false, x, y + 40);
  PumpMessages();
  std::vector<WORD> codes = Codes();
  ASSERT_EQ(codes.size(), 3u);
  EXPECT_EQ(codes[0], SB_THUMBTRACK);
  EXPECT_GT(g_scrolls[0].pos, 0);
  EXPECT_EQ(codes[1], SB_THUMBPOSITION);
  // The button is released where the last move ended, so the final position equals the tracked
  // one.
  EXPECT_EQ(g_scrolls[1].pos, g_scrolls[0].pos);
  EXPECT_EQ(codes[2], SB_ENDSCROLL);
  EXPECT_TRUE(drawnAtTrack);
  EXPECT_EQ(GetScrollPos(w, SB_VERT), 0);

  // Holding the up arrow repeats; the handler moves the clock and lets go after three.
  g_scrolls.clear();
  SetScrollPos(w, SB_VERT, 50, TRUE);
  int ay = g.bar.top + g.arrow / 2;
  g_onScroll = [&](const Scroll& s) {
    if (s.code != SB_LINEUP) return;
    SetScrollPos(w, SB_VERT, GetScrollPos(w, SB_VERT) - 1, TRUE);
    // The current message is already in the list, so the first two calls advance the clock, by
    // more than the initial delay, and the third releases the button. Without that release the
    // hold would have no end.
    if (g_scrolls.size() < 3) clock.AdvanceMs(400);
    else InjectMouseButton(Btn::Left, false, x, ay);
  };
  InjectMouseButton(Btn::Left, true, x, ay);
  PumpMessages();
  EXPECT_EQ(Codes(), (std::vector<WORD>{SB_LINEUP, SB_LINEUP, SB_LINEUP, SB_ENDSCROLL}));
  // Three SB_LINEUP messages each take one off the position: 50 - 3 = 47.
  EXPECT_EQ(GetScrollPos(w, SB_VERT), 47);
}

// ---- Drawing -------------------------------------------------------------------------

// The track is a checker; the thumb is a solid face.
bool SolidPair(int x, int y) { return ReadPixel(x, y) == ReadPixel(x + 1, y) && ReadPixel(x, y) == GetSysColor(COLOR_3DFACE); }

TEST_F(ScrollTest, TheThumbIsDrawnWhereTheBarSaysItIs) {
  HWND w = Top(WS_VSCROLL, 100, 100, 300, 260);
  // The last position for this range is 99 - 20 + 1 = 80, so the thumb rests at the bottom and the
  // track just below the up arrow is exposed.
  SetInfo(w, SB_VERT, 0, 99, 20, 80);
  UpdateWindow(w);
  PumpMessages();
  BarGeometry g = GeometryOf(w, OBJID_VSCROLL);
  // SolidPair reads x and x + 1, so starting one pixel left of the middle keeps both inside the
  // bar.
  int x = (g.bar.left + g.bar.right) / 2 - 1;
  EXPECT_TRUE(SolidPair(x, g.bar.top + (g.thumbTop + g.thumbBottom) / 2));
  EXPECT_FALSE(SolidPair(x, g.bar.top + g.arrow + 3));
  HWND b = Bar(SBS_VERT, 10, 10, 17, 200);
  // At position 0 the thumb is at the top, so the bare track is probed above the down arrow
  // instead.
  SetInfo(b, SB_CTL, 0, 99, 20, 0);
  UpdateWindow(b);
  g = GeometryOf(b, OBJID_CLIENT);
  x = (g.bar.left + g.bar.right) / 2 - 1;
  EXPECT_TRUE(SolidPair(x, g.bar.top + (g.thumbTop + g.thumbBottom) / 2));
  EXPECT_FALSE(SolidPair(x, g.bar.bottom - g.arrow - 3));
}

// ---- ScrollWindowEx ------------------------------------------------------------------

TEST_F(ScrollTest, ScrollWindowMovesPixelsAndReportsWhatWasUncovered) {
  HWND w = Top(0, 100, 100, 200, 200);
  UpdateWindow(w);
  HDC dc = GetDC(w);
  RECT band{0, 100, 200, 110};
  HBRUSH red = CreateSolidBrush(RGB(200, 0, 0));
  FillRect(dc, &band, red);
  ReleaseDC(w, dc);
  DeleteObject(red);
  RECT uncovered{};
  // Moving up by 40 carries the band from 100..110 to 60..70 and uncovers the bottom 40 of 200
  // rows, 160..200. SW_INVALIDATE also adds that strip to the update region.
  int kind = ScrollWindowEx(w, 0, -40, nullptr, nullptr, nullptr, &uncovered, SW_INVALIDATE);
  EXPECT_EQ(kind, SIMPLEREGION);
  EXPECT_EQ(uncovered.top, 160);
  EXPECT_EQ(uncovered.bottom, 200);
  // Row 65 is the middle of the band's new place; ReadPixel takes screen coordinates, hence the
  // conversion.
  POINT at{50, 65};
  ClientToScreen(w, &at);
  EXPECT_EQ(ReadPixel(at.x, at.y), RGB(200, 0, 0));
  RECT upd;
  ASSERT_TRUE(GetUpdateRect(w, &upd, FALSE));
  EXPECT_EQ(upd.top, 160);
  // Empties the update region, so the next check sees only the rectangle invalidated below.
  ValidateRect(w, nullptr);
  // A pending update region moves with the pixels.
  RECT pending{10, 50, 20, 60};
  InvalidateRect(w, &pending, FALSE);
  // With no flags the uncovered rows 0..20 are not invalidated. The region therefore holds just
  // the pending rectangle, moved from 50..60 to 70..80.
  ScrollWindowEx(w, 0, 20, nullptr, nullptr, nullptr, nullptr, 0);
  ASSERT_TRUE(GetUpdateRect(w, &upd, FALSE));
  EXPECT_EQ(upd.top, 70);
  EXPECT_EQ(upd.bottom, 80);
  // Children move with SW_SCROLLCHILDREN.
  HWND child = CreateWindowEx(0, "CtlStdScrollHost", "", WS_CHILD | WS_VISIBLE, 10, 10, 30, 30, w, nullptr, nullptr,
                              nullptr);
  ScrollWindow(w, 5, 7, nullptr, nullptr);
  RECT cr;
  GetWindowRect(child, &cr);
  // A RECT is laid out as two POINTs, so both corners are converted from screen to client
  // coordinates in one call.
  MapWindowPoints(nullptr, w, reinterpret_cast<POINT*>(&cr), 2);
  // The child started at 10, 10 and moves with the scroll of 5, 7 to 15, 17.
  EXPECT_EQ(cr.left, 15);
  EXPECT_EQ(cr.top, 17);
}

}  // namespace
