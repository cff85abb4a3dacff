// The progress bar: what each message answers and keeps, and where the bar is drawn for
// horizontal, vertical, block and smooth bars.
#include <gtest/gtest.h>

#include "comctl_basic_test.h"
#include "platform/clock.h"
#include "platform/testing/capture.h"

namespace {

using namespace basictest;

// Fixture for the progress bar tests: messages go straight to the control, and drawing is checked
// by reading single pixels back from the screen.
class ProgressTest : public BasicCtlTest {
 protected:
  HWND Make(DWORD style, int w = 200, int h = 20) { return Child(PROGRESS_CLASS, style, 20, 20, w, h, 300); }
  static LRESULT Send(HWND h, UINT msg, WPARAM w = 0, LPARAM l = 0) { return SendMessage(h, msg, w, l); }
  // The colour of a client pixel as it shows on the screen.
  static COLORREF PixelAt(HWND hwnd, int x, int y) {
    // Has any pending painting done first, since ReadPixel sees what is already on the screen.
    UpdateWindow(hwnd);
    POINT p = At(hwnd, x, y);
    return platform::test::ReadPixel(p.x, p.y);
  }
};

TEST_F(ProgressTest, MessagesAnswerWithWhatTheyReplace) {
  HWND bar = Make(0);
  EXPECT_EQ(Send(bar, PBM_GETPOS), 0);
  EXPECT_EQ(Send(bar, PBM_GETRANGE, TRUE), 0);
  EXPECT_EQ(Send(bar, PBM_GETRANGE, FALSE), 100);
  // The old range comes back packed, 0 in the low word and 100 in the high word.
  EXPECT_EQ(Send(bar, PBM_SETRANGE, 0, MAKELPARAM(10, 50)), MAKELONG(0, 100));
  EXPECT_EQ(Send(bar, PBM_GETPOS), 10) << "the position moved into the new range";
  EXPECT_EQ(Send(bar, PBM_SETPOS, 30), 10);
  EXPECT_EQ(Send(bar, PBM_SETPOS, 90), 30);
  EXPECT_EQ(Send(bar, PBM_GETPOS), 50) << "clamped to the upper bound";
  // The cast carries the negative step through the unsigned WPARAM: 50 - 15 = 35. The answer is
  // the position before the move.
  EXPECT_EQ(Send(bar, PBM_DELTAPOS, static_cast<WPARAM>(-15)), 50);
  EXPECT_EQ(Send(bar, PBM_GETPOS), 35);
  EXPECT_EQ(Send(bar, PBM_SETSTEP, 4), 10) << "the default step is 10";
  EXPECT_EQ(Send(bar, PBM_STEPIT), 35);
  EXPECT_EQ(Send(bar, PBM_GETPOS), 39);
  // 100000 doesn't fit in the 16-bit words of PBM_SETRANGE, so it takes the 32-bit message, and
  // both ends are read back through PBRANGE.
  EXPECT_EQ(Send(bar, PBM_SETRANGE32, 0, 100000), MAKELONG(10, 50));
  PBRANGE r{};
  EXPECT_EQ(Send(bar, PBM_GETRANGE, FALSE, reinterpret_cast<LPARAM>(&r)), 100000);
  EXPECT_EQ(r.iLow, 0);
  EXPECT_EQ(r.iHigh, 100000);
  EXPECT_EQ(Send(bar, PBM_SETBARCOLOR, 0, RGB(1, 2, 3)), static_cast<LRESULT>(CLR_DEFAULT));
  EXPECT_EQ(Send(bar, PBM_SETBARCOLOR, 0, RGB(4, 5, 6)), static_cast<LRESULT>(RGB(1, 2, 3)));
  EXPECT_EQ(Send(bar, PBM_SETBKCOLOR, 0, RGB(7, 8, 9)), static_cast<LRESULT>(CLR_DEFAULT));
  EXPECT_EQ(Send(bar, PBM_GETBKCOLOR), static_cast<LRESULT>(RGB(7, 8, 9)));
}

TEST_F(ProgressTest, StepItStartsOverPastTheEnd) {
  HWND bar = Make(0);
  Send(bar, PBM_SETRANGE32, 0, 100);
  Send(bar, PBM_SETPOS, 95);
  Send(bar, PBM_SETSTEP, 10);
  // 95 + 10 = 105 is 5 past the end, so the bar goes on at 5 and isn't clamped as PBM_SETPOS is.
  // Backwards, 5 - 10 = -5 becomes 95.
  EXPECT_EQ(Send(bar, PBM_STEPIT), 95);
  EXPECT_EQ(Send(bar, PBM_GETPOS), 5);
  Send(bar, PBM_SETSTEP, static_cast<WPARAM>(-10));
  EXPECT_EQ(Send(bar, PBM_STEPIT), 5);
  EXPECT_EQ(Send(bar, PBM_GETPOS), 95) << "and past the start from the end";
}

TEST_F(ProgressTest, TheBarSitsInAThinSunkenFrame) {
  HWND bar = Make(0);
  EXPECT_TRUE(GetWindowLong(bar, GWL_EXSTYLE) & WS_EX_STATICEDGE);
  RECT wr, cr;
  GetWindowRect(bar, &wr);
  GetClientRect(bar, &cr);
  // One pixel of edge on either side. The client rectangle starts at 0, so its right side is its
  // width.
  EXPECT_EQ(wr.right - wr.left - cr.right, 2);
}

struct FillCase {
  const char* name;
  DWORD style;
  int w, h;
  POINT filled;  // client points expected in the bar colour at 50 %
  POINT empty;   // and in the background colour
};
// Lets gtest show a case by its name instead of its raw bytes.
void PrintTo(const FillCase& c, std::ostream* os) { *os << c.name; }

class ProgressFill : public ProgressTest, public ::testing::WithParamInterface<FillCase> {};

TEST_P(ProgressFill, HalfWayFillsHalfTheBarFromItsStart) {
  const FillCase& c = GetParam();
  HWND bar = Make(c.style, c.w, c.h);
  const COLORREF barColor = RGB(10, 120, 30), bk = RGB(250, 240, 200);
  Send(bar, PBM_SETBARCOLOR, 0, barColor);
  Send(bar, PBM_SETBKCOLOR, 0, bk);
  Send(bar, PBM_SETPOS, 50);
  EXPECT_EQ(PixelAt(bar, c.filled.x, c.filled.y), barColor) << c.name;
  EXPECT_EQ(PixelAt(bar, c.empty.x, c.empty.y), bk) << c.name;
  Send(bar, PBM_SETPOS, 0);
  // The same pixel that was just filled has to return to the background, so going back must
  // repaint too.
  EXPECT_EQ(PixelAt(bar, c.filled.x, c.filled.y), bk) << c.name << " empty at 0";
  Send(bar, PBM_SETPOS, 100);
  EXPECT_EQ(PixelAt(bar, c.empty.x, c.empty.y), barColor) << c.name << " full at 100";
}

// Half of 200 pixels ends near 100, so 40 is filled and 160 is empty. The vertical bar fills from
// the bottom, which swaps the two: y = 160 is filled and y = 40 is empty.
INSTANTIATE_TEST_SUITE_P(Table, ProgressFill,
                         ::testing::Values(FillCase{"horizontal", PBS_SMOOTH, 200, 20, {40, 9}, {160, 9}},
                                           FillCase{"vertical", PBS_SMOOTH | PBS_VERTICAL, 20, 200, {9, 160}, {9, 40}}));

TEST_F(ProgressTest, BlockBarsLeaveGapsSmoothBarsDoNot) {
  const COLORREF barColor = RGB(0, 0, 200), bk = RGB(255, 255, 255);
  // Counts background pixels along one row. At 80 % of 200 pixels the fill reaches about 160, so
  // up to x = 149 a background pixel can only be a gap between blocks.
  auto gaps = [&](DWORD style) {
    HWND bar = Make(style, 200, 20);
    Send(bar, PBM_SETBARCOLOR, 0, barColor);
    Send(bar, PBM_SETBKCOLOR, 0, bk);
    Send(bar, PBM_SETPOS, 80);
    int count = 0;
    for (int x = 1; x < 150; ++x)
      if (PixelAt(bar, x, 9) == bk) ++count;
    DestroyWindow(bar);
    return count;
  };
  EXPECT_GT(gaps(0), 5);
  EXPECT_EQ(gaps(PBS_SMOOTH), 0);
}

TEST_F(ProgressTest, TheMarqueeMovesOnTheClock) {
  platform::ManualClock clock;
  HWND bar = Make(PBS_MARQUEE | PBS_SMOOTH, 200, 20);
  Send(bar, PBM_SETBARCOLOR, 0, RGB(0, 150, 0));
  Send(bar, PBM_SETBKCOLOR, 0, RGB(255, 255, 255));
  // The interval is 30 ms, and the loops below advance the clock by the same amount, so a step
  // falls due on every pass and Pump delivers it.
  EXPECT_TRUE(Send(bar, PBM_SETMARQUEE, TRUE, 30));
  // The leftmost pixel in the bar colour, or -1 if the row has none.
  auto firstBar = [&] {
    for (int x = 1; x < 199; ++x)
      if (PixelAt(bar, x, 9) == RGB(0, 150, 0)) return x;
    return -1;
  };
  for (int i = 0; i < 10; ++i) {
    clock.AdvanceMs(30);
    Pump();
  }
  // Taken after ten steps and compared with the place after three more. The test asks only that
  // the bar went to the right, not how far.
  int a = firstBar();
  for (int i = 0; i < 3; ++i) {
    clock.AdvanceMs(30);
    Pump();
  }
  int b = firstBar();
  EXPECT_GE(a, 0);
  EXPECT_GT(b, a);
  Send(bar, PBM_SETMARQUEE, FALSE, 0);
  clock.AdvanceMs(300);
  Pump();
  EXPECT_EQ(firstBar(), -1) << "stopped and cleared";
}


TEST_F(ProgressTest, ANewPositionShowsWithoutPumpingMessages) {
  HWND bar = Make(PBS_SMOOTH);
  Send(bar, PBM_SETBARCOLOR, 0, RGB(0, 0, 255));
  Send(bar, PBM_SETBKCOLOR, 0, RGB(255, 255, 255));
  UpdateWindow(bar);
  POINT p = At(bar, 150, 9);
  // Read directly and not through PixelAt, whose UpdateWindow would do the painting that this test
  // expects PBM_SETPOS to have done.
  EXPECT_EQ(platform::test::ReadPixel(p.x, p.y), RGB(255, 255, 255));
  // 90 % of 200 pixels is about 180, so x = 150 changes from background to bar.
  Send(bar, PBM_SETPOS, 90);  // as from a busy loop: no pump, no UpdateWindow
  EXPECT_EQ(platform::test::ReadPixel(p.x, p.y), RGB(0, 0, 255));
}

}  // namespace
