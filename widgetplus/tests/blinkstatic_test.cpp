// The blinking coloured static, driven on the manual clock.
#include <gtest/gtest.h>

#include "platform/clock.h"
#include "platform/testing/capture.h"
#include "mainframe_fixture.h"

namespace {

class ClrStaticTest : public wptest::WpTest {
 protected:
  // Reads the colour from the screen at a point in the control's client area, so the checks see
  // what was really painted.
  static COLORREF PixelAt(CWnd* w, int x, int y) {
    CPoint p(x, y);
    w->ClientToScreen(&p);
    return platform::test::ReadPixel(p.x, p.y);
  }
  // Advances the clock and lets the timers run.
  void Tick(int ms) {
    clock_.AdvanceMs(ms);
    Pump();
  }
  // Time moves only when a test advances it, which makes checks one millisecond before a change
  // exact.
  platform::ManualClock clock_;
};

TEST_F(ClrStaticTest, BlinkPeriods) {
  // The periods 0, 1 and 2 are codes for 2000, 1000 and 500 ms. From 3 on the number is taken as
  // milliseconds.
  const struct {
    UINT period;
    UINT ms;
  } cases[] = {{0, 2000}, {1, 1000}, {2, 500}, {3, 3}, {300, 300}};
  for (const auto& c : cases) EXPECT_EQ(CClrStatic::BlinkPeriodMs(c.period), c.ms) << c.period;

  wptest::CHostWnd* host = Host();
  CClrStatic label;
  ASSERT_TRUE(label.Create("闪烁", WS_CHILD | WS_VISIBLE, CRect(10, 10, 110, 30), host, 7520));
  label.StartTextBlink(TRUE, 300);
  EXPECT_EQ(label.GetTimerPeriod(), 300u);
  Tick(299);
  EXPECT_EQ(label.GetTextPhase(), 0);
  Tick(1);
  EXPECT_EQ(label.GetTextPhase(), 1);
  Tick(300);
  EXPECT_EQ(label.GetTextPhase(), 0);

  // A new start puts the phase back from where it was to 0 and counts the new period from here:
  // nothing at 499 ms, the change at 500.
  label.StartTextBlink(TRUE, 2);
  EXPECT_EQ(label.GetTextPhase(), 0);
  Tick(499);
  EXPECT_EQ(label.GetTextPhase(), 0);
  Tick(1);
  EXPECT_EQ(label.GetTextPhase(), 1);
}

TEST_F(ClrStaticTest, BackgroundBlinksOnScreenAndNotifiesEveryLitPhase) {
  wptest::CHostWnd* host = Host(240, 80);
  CClrStatic label;
  ASSERT_TRUE(
      label.Create("成交提醒", WS_CHILD | WS_VISIBLE | SS_CENTER | SS_CENTERIMAGE, CRect(20, 20, 220, 60), host, 7521));
  label.SetFont(CFont::FromHandle((HFONT)::GetStockObject(DEFAULT_GUI_FONT)));
  label.SetTextColor(RGB(0, 0, 0));
  label.SetBkColor(RGB(238, 238, 238));
  // In each pair the first colour belongs to phase 0 and the second to phase 1. The steady colours
  // set above apply while nothing blinks.
  label.SetBlinkTextColors(RGB(255, 255, 255), RGB(255, 255, 0));
  label.SetBlinkBkColors(RGB(0, 0, 160), RGB(200, 0, 0));
  label.EnableNotify(host, WM_USER);
  Pump();
  // The point lies near the corner, away from the centred text, so it shows the background.
  EXPECT_EQ(PixelAt(&label, 2, 2), RGB(238, 238, 238));

  label.StartBkBlink(TRUE, 1);
  label.StartTextBlink(TRUE, 1);
  Pump();
  EXPECT_EQ(PixelAt(&label, 2, 2), RGB(0, 0, 160));
  Shot(host, "wv_clrstatic_phase0");

  // Cleared so that only notices from the four ticks are counted. The phases run 1, 0, 1, 0, and a
  // notice goes out on each change to 1.
  host->userMessages.clear();
  Tick(1000);
  EXPECT_EQ(label.GetBkPhase(), 1);
  EXPECT_EQ(label.GetTextPhase(), 1);
  EXPECT_EQ(PixelAt(&label, 2, 2), RGB(200, 0, 0));
  Shot(host, "wv_clrstatic_phase1");
  Tick(1000);
  EXPECT_EQ(PixelAt(&label, 2, 2), RGB(0, 0, 160));
  Tick(1000);
  Tick(1000);
  // Four ticks, two of them lit: two notices carrying the control's id.
  ASSERT_EQ(host->userMessages.size(), 2u);
  for (const auto& m : host->userMessages) {
    EXPECT_EQ(m.first, (WPARAM)7521);
    EXPECT_EQ(m.second, 0);
  }

  // Both kinds share one timer: stopping one stops the other, and the steady colours return.
  label.StartBkBlink(FALSE, 0);
  EXPECT_EQ(label.GetTimerId(), 0u);
  // The text is still marked as blinking although the timer is gone, so this answer alone does not
  // tell whether the phases turn.
  EXPECT_TRUE(label.IsTextBlinking());
  host->userMessages.clear();
  Tick(3000);
  EXPECT_TRUE(host->userMessages.empty());
  EXPECT_EQ(PixelAt(&label, 2, 2), RGB(238, 238, 238));

  // Without a notify window the phases still turn.
  label.EnableNotify(nullptr, WM_USER);
  // Starting the text again brings the shared timer back, now with 500 ms.
  label.StartTextBlink(TRUE, 2);
  Tick(500);
  EXPECT_EQ(label.GetTextPhase(), 1);
  EXPECT_TRUE(host->userMessages.empty());

  label.DestroyWindow();
  // Destroying the window also ends a running blink and resets the timer id.
  EXPECT_EQ(label.GetTimerId(), 0u);
}

TEST_F(ClrStaticTest, ReflectedColourAnswerGivesThePhaseColours) {
  wptest::CHostWnd* host = Host();
  CClrStatic label;
  ASSERT_TRUE(label.Create("价", WS_CHILD | WS_VISIBLE, CRect(0, 0, 60, 20), host, 7522));
  label.SetBkColor(RGB(1, 1, 1));
  label.SetBlinkBkColors(RGB(10, 0, 0), RGB(20, 0, 0));
  label.SetBlinkTextColors(RGB(0, 30, 0), RGB(0, 40, 0));

  CClientDC dc(&label);
  // Sends the host the question a static sends before painting. The control answers by setting
  // both colours in the DC, so they are read back from there, and the brush is the return value.
  auto answer = [&](COLORREF& text, COLORREF& back) {
    // The parent reflects the colour question back to the control.
    LRESULT brush = host->SendMessage(WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc.m_hDC),
                                      reinterpret_cast<LPARAM>(label.GetSafeHwnd()));
    text = dc.GetTextColor();
    back = dc.GetBkColor();
    return (HBRUSH)brush;
  };
  COLORREF text, back;
  // Only the background is compared here, as no steady text colour has been set.
  EXPECT_NE(answer(text, back), nullptr);
  EXPECT_EQ(back, RGB(1, 1, 1));
  label.StartBkBlink(TRUE, 2);
  label.StartTextBlink(TRUE, 2);
  answer(text, back);
  EXPECT_EQ(back, RGB(10, 0, 0));
  EXPECT_EQ(text, RGB(0, 30, 0));
  Tick(500);
  answer(text, back);
  EXPECT_EQ(back, RGB(20, 0, 0));
  EXPECT_EQ(text, RGB(0, 40, 0));
}

TEST_F(ClrStaticTest, TextChangesReachHiddenControlsToo) {
  wptest::CHostWnd* host = Host();
  CClrStatic label;
  ASSERT_TRUE(label.Create("旧", WS_CHILD | WS_VISIBLE, CRect(0, 0, 80, 20), host, 7523));
  label.SetWindowText("新价格");
  CString text;
  label.GetWindowText(text);
  EXPECT_EQ(text, "新价格");

  label.ShowWindow(SW_HIDE);
  // A hidden control must take the new text without becoming visible, and still have it when it is
  // shown again.
  label.SetWindowText("隐藏时");
  label.GetWindowText(text);
  EXPECT_EQ(text, "隐藏时");
  EXPECT_FALSE(label.IsWindowVisible());
  label.ShowWindow(SW_SHOW);
  label.GetWindowText(text);
  EXPECT_EQ(text, "隐藏时");
}

TEST_F(ClrStaticTest, TextFormatFollowsTheStaticStyles) {
  const struct {
    // Word break is the default and gives way in two cases: SS_CENTERIMAGE brings vertical
    // centring on a single line, and the two high bits bring the ellipsis formats. 0xC000 has both
    // bits and so gets both kinds of ellipsis.
    DWORD style;
    UINT format;
  } cases[] = {
      {SS_LEFT, DT_LEFT | DT_WORDBREAK},
      {SS_CENTER | SS_CENTERIMAGE, DT_CENTER | DT_VCENTER | DT_SINGLELINE},
      {SS_RIGHT | SS_NOPREFIX, DT_RIGHT | DT_NOPREFIX | DT_WORDBREAK},
      {SS_LEFT | 0x4000, DT_LEFT | DT_WORD_ELLIPSIS | DT_END_ELLIPSIS},
      {SS_LEFT | 0x8000, DT_LEFT | DT_WORD_ELLIPSIS | DT_PATH_ELLIPSIS},
      {SS_LEFT | 0xC000, DT_LEFT | DT_WORD_ELLIPSIS | DT_END_ELLIPSIS | DT_PATH_ELLIPSIS},
      {SS_CENTER | SS_NOPREFIX, DT_CENTER | DT_NOPREFIX | DT_WORDBREAK},
  };
  for (const auto& c : cases) EXPECT_EQ(CClrStatic::TextFormat(c.style), c.format) << std::hex << c.style;
}

TEST_F(ClrStaticTest, IndentKeepsTextOffTheEdges) {
  wptest::CHostWnd* host = Host(200, 60);
  CClrStatic label;
  ASSERT_TRUE(label.Create("WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW", WS_CHILD | WS_VISIBLE | SS_CENTERIMAGE,
                           CRect(10, 10, 190, 40), host, 7524));
  label.SetTextColor(RGB(0, 0, 0));
  label.SetBkColor(RGB(255, 255, 255));
  label.SetIndentPixel(12);
  // Forces the paint at once, so the pixels read below already show the new indent.
  label.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  Pump();
  // The text overflows the control; the indent columns stay clear of ink.
  bool inkLeft = false, inkIndent = false;
  // The control is 30 pixels high, so whole columns are read: 0 to 11 must stay white, and 12 to
  // 39 must hold some ink. Without the second check a control that drew no text would pass.
  for (int y = 0; y < 30; ++y) {
    for (int x = 0; x < 12; ++x) inkIndent |= PixelAt(&label, x, y) != RGB(255, 255, 255);
    for (int x = 12; x < 40; ++x) inkLeft |= PixelAt(&label, x, y) != RGB(255, 255, 255);
  }
  EXPECT_TRUE(inkLeft);
  EXPECT_FALSE(inkIndent);
}

}  // namespace
