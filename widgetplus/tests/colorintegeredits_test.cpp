// The integer and range edits on the coloured edit.
#include <gtest/gtest.h>

#include "widgetplus/edits.h"
#include "mainframe_fixture.h"

namespace {

// Runs the edits with real focus changes and typed keys, because their rules differ by moment:
// some corrections come while typing, others only when the focus leaves. Make places an edit on
// the host and Leave takes the focus away from it. The edits are locals of the tests, so they go
// before the fixture does.
class ColorIntEditTest : public wptest::WpTest {
 protected:
  template <class T>
  void Make(T& edit, UINT id) {
    wptest::CHostWnd* host = Host(300, 120);
    // The id picks one of three rows: 7470 gives y 10, 7471 gives 40 and 7472 gives 70.
    ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, CRect(10, 10 + 30 * (int)(id % 3), 130, 32 + 30 * (int)(id % 3)),
                            host, id));
    Pump();
  }
  static CString Text(CEdit& e) {
    CString s;
    e.GetWindowText(s);
    return s;
  }
  // Gives the focus to the host, so the edit gets its focus loss handled before the test reads the
  // text.
  void Leave() {
    host_->SetFocus();
    Pump();
  }
};

TEST_F(ColorIntEditTest, VerboseTypingAboveTheMaximumShowsTheMaximumSelected) {
  CColorEditIntNum e;
  Make(e, 7470);
  e.SetRange(0, 100);
  e.Verbose(1);
  // The digits give 1, 12 and then 123, which is above 100 and is replaced. The new text is
  // selected from 0 to 3, so the next digit typed would overwrite it.
  Type(&e, "12a3");  // the letter never reaches the edit
  EXPECT_STREQ(Text(e), "100");
  int a = -1, b = -1;
  e.GetSel(a, b);
  EXPECT_EQ(a, 0);
  EXPECT_EQ(b, 3);
  EXPECT_EQ(e.GetValue(), 100);
}

TEST_F(ColorIntEditTest, FocusLossCorrectsInVerboseModeEmptyIncluded) {
  struct Case {
    const char* typed;
    int verbose;
    const char* after;
  } cases[] = {
      {"5", 1, "10"},    // below the minimum
      {"", 1, "10"},     // empty counts as not a number here
      {"500", 0, "500"}, // without verbose nothing changes
      {"", 0, ""},
      {"42", 1, "42"},
  };
  for (const Case& c : cases) {
    CColorEditIntNum e;
    Make(e, 7471);
    e.SetRange(10, 200);
    e.Verbose(c.verbose);
    e.SetDefaultText("77");  // not used by this edit on focus loss
    e.SetWindowText(c.typed);
    // The text is set before the edit has the focus, so a correction can only come from the focus
    // loss that follows.
    e.SetFocus();
    Pump();
    Leave();
    EXPECT_STREQ(Text(e), c.after) << "typed '" << c.typed << "' verbose " << c.verbose;
    e.DestroyWindow();
  }
}

TEST_F(ColorIntEditTest, ValidityOfTexts) {
  CColorEditIntNum e;
  Make(e, 7472);
  // The sign of -5 is dropped and the two bounds are put in order, giving 3 to 5. That is why 4 is
  // valid below and 2 is not.
  e.SetRange(-5, 3);
  int mx = 0, mn = 0;
  e.GetRange(mx, mn);
  EXPECT_EQ(mx, 5);
  EXPECT_EQ(mn, 3);
  EXPECT_EQ(e.IsValid(CString("4")), WPNUM_VALID);
  EXPECT_EQ(e.IsValid(CString("2")), WPNUM_OUT_OF_RANGE);
  EXPECT_EQ(e.IsValid(CString("12ab")), WPNUM_NOT_A_NUMBER);
  e.SetWindowText("2");  // below the minimum still passes while typing
  // Without an argument the edit's own text is judged, and more mildly: the 2 that was out of
  // range as an argument passes, since it could be the start of a longer number.
  EXPECT_EQ(e.IsValid(), WPNUM_VALID);
  e.SetWindowText("");
  EXPECT_EQ(e.IsValid(), WPNUM_NOT_A_NUMBER);
  EXPECT_EQ(e.GetValue(), 0);
}

TEST_F(ColorIntEditTest, RangeEditHoldsTheBounds) {
  CColorEditNumRange e;
  Make(e, 7473);
  e.SetMinMaxRange(1, 50);
  Type(&e, "70");
  EXPECT_STREQ(Text(e), "50");
  e.SetWindowText("");
  // Unlike a value above the maximum, one below the minimum stays while typing, and it becomes 1
  // only when the focus leaves.
  Type(&e, "0");
  EXPECT_EQ(::GetFocus(), e.GetSafeHwnd());
  Leave();
  EXPECT_NE(::GetFocus(), e.GetSafeHwnd());
  EXPECT_STREQ(Text(e), "1");

  host_->commands.clear();
  e.SetWindowText("0");
  // Enter is handed straight to PreTranslateMessage, without the message loop. The edit takes it
  // (TRUE), corrects 0 to 1 just as on focus loss, and sends its parent a WM_COMMAND with its own
  // id and code 0.
  MSG msg{e.GetSafeHwnd(), WM_KEYDOWN, VK_RETURN, 0};
  EXPECT_TRUE(static_cast<CWnd&>(e).PreTranslateMessage(&msg));
  EXPECT_STREQ(Text(e), "1");
  ASSERT_FALSE(host_->commands.empty());
  const auto& last = host_->commands.back();
  EXPECT_EQ(LOWORD(last.first), 7473);
  EXPECT_EQ(HIWORD(last.first), 0);
  EXPECT_EQ((HWND)last.second, e.GetSafeHwnd());
}

}  // namespace
