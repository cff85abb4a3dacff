// The up-down control driven by the mouse, the keyboard and its messages: steps within the
// range, the cancellable UDN_DELTAPOS and the scroll messages after it, the buddy's text and
// place, accelerated auto-repeat on the layer's clock.
#include <gtest/gtest.h>

#include "comctl_basic_test.h"
#include "platform/clock.h"

namespace {

using namespace basictest;

// Shared fixture for the tests below, which read what reached the parent back from Events(), in
// full or filtered by Only(). The tests clear that log after their setup so it holds just what the
// action under test caused.
class UpDownTest : public BasicCtlTest {
 protected:
  // The range goes in before the position because a position is clamped into the range in force,
  // and a new control starts with 100 down to 0: a start of 250 set first would be cut to 100.
  // Clearing the log comes last, to drop whatever the setup raised.
  HWND MakeUpDown(DWORD style, int lower, int upper, int pos, int x = 200, int y = 50, int w = 16, int h = 40) {
    HWND ud = Child(UPDOWN_CLASS, style, x, y, w, h, 200);
    SendMessage(ud, UDM_SETRANGE32, static_cast<WPARAM>(lower), upper);
    SendMessage(ud, UDM_SETPOS32, 0, pos);
    Events().clear();
    return ud;
  }
  // The null lParam means no error flag is asked for; a test that cares whether the buddy's text
  // was valid has to send the message itself with a BOOL to fill.
  static int Pos(HWND ud) { return static_cast<int>(SendMessage(ud, UDM_GETPOS32, 0, 0)); }
  // Client points inside the two arrows.
  static POINT Upper(HWND ud) {
    RECT rc;
    GetClientRect(ud, &rc);
    // In a horizontal control the arrow that steps toward the upper end is the right one. A 40 by
    // 16 control gives (30, 8), an upright 16 by 40 one gives (8, 10).
    if (GetWindowLong(ud, GWL_STYLE) & UDS_HORZ) return POINT{rc.right * 3 / 4, rc.bottom / 2};
    return POINT{rc.right / 2, rc.bottom / 4};
  }
  // Mirror of Upper: (10, 8) in a 40 by 16 horizontal control, (8, 30) in an upright 16 by 40 one.
  static POINT Lower(HWND ud) {
    RECT rc;
    GetClientRect(ud, &rc);
    if (GetWindowLong(ud, GWL_STYLE) & UDS_HORZ) return POINT{rc.right / 4, rc.bottom / 2};
    return POINT{rc.right / 2, rc.bottom * 3 / 4};
  }
};

TEST_F(UpDownTest, AClickNotifiesThenMovesThenScrollsThenEnds) {
  HWND edit = Child("Edit", WS_BORDER, 100, 50, 80, 22, 101);
  HWND ud = MakeUpDown(UDS_SETBUDDYINT | UDS_ARROWKEYS, 0, 10, 5);
  SendMessage(ud, UDM_SETBUDDY, reinterpret_cast<WPARAM>(edit), 0);
  // Attaching the buddy may log events of its own, and the exact count of three below allows for
  // none of them.
  Events().clear();
  POINT up = Upper(ud);
  Click(ud, up.x, up.y);
  EXPECT_EQ(Pos(ud), 6);
  EXPECT_EQ(TextOf(edit), "6");
  ASSERT_EQ(Events().size(), 3u);
  EXPECT_EQ(Events()[0].msg, static_cast<UINT>(WM_NOTIFY));
  EXPECT_EQ(Events()[0].code, UDN_DELTAPOS);
  // The notification comes before the move, so it carries the old position and the proposed step,
  // 5 and 1. The thumb message that follows carries the result, 6.
  EXPECT_EQ(Events()[0].pos, 5);
  EXPECT_EQ(Events()[0].delta, 1);
  EXPECT_EQ(Events()[0].id, 200u);
  EXPECT_EQ(Events()[1].msg, static_cast<UINT>(WM_VSCROLL));
  EXPECT_EQ(Events()[1].code, static_cast<UINT>(SB_THUMBPOSITION));
  EXPECT_EQ(Events()[1].pos, 6);
  EXPECT_EQ(Events()[1].from, ud);
  EXPECT_EQ(Events()[2].msg, static_cast<UINT>(WM_VSCROLL));
  EXPECT_EQ(Events()[2].code, static_cast<UINT>(SB_ENDSCROLL));
  // The click put the focus in the buddy, where typing goes on.
  EXPECT_EQ(GetFocus(), edit);
}

TEST_F(UpDownTest, AParentThatRefusesTheDeltaKeepsThePosition) {
  HWND ud = MakeUpDown(0, 0, 10, 5);
  // The parent's reply to the notification: a nonzero result refuses the step. The result travels
  // in *r, while the return value tells whether the hook answered the message, so other messages
  // are left alone.
  TheAnswer() = [](HWND, UINT msg, WPARAM, LPARAM lParam, LRESULT* r) {
    if (msg == WM_NOTIFY && reinterpret_cast<NMHDR*>(lParam)->code == UDN_DELTAPOS) {
      *r = TRUE;
      return true;
    }
    return false;
  };
  POINT down = Lower(ud);
  Click(ud, down.x, down.y);
  EXPECT_EQ(Pos(ud), 5);
  // A refusal ends the matter for this click: neither the thumb message nor the closing
  // SB_ENDSCROLL reaches the parent.
  EXPECT_TRUE(Only(WM_VSCROLL, SB_THUMBPOSITION).empty());
  EXPECT_TRUE(Only(WM_VSCROLL, SB_ENDSCROLL).empty());
}

// One click and its outcome. A lower bound above the upper one is legal and reverses the direction
// of the arrows.
struct StepCase {
  const char* name;
  DWORD style;
  int lower, upper, start;
  bool upperArrow;
  // Stays the full step even where the range then stops or wraps the move: at 10 in 0..10 the up
  // arrow still proposes 1.
  int delta;  // as UDN_DELTAPOS proposes it
  int after;
};
// GoogleTest finds this overload by argument lookup and prints the case's name on failure, not a
// dump of its bytes.
void PrintTo(const StepCase& c, std::ostream* os) { *os << c.name; }

class UpDownSteps : public UpDownTest, public ::testing::WithParamInterface<StepCase> {};

TEST_P(UpDownSteps, StepsStopWrapOrRunBackwardAsTheRangeSays) {
  const StepCase& c = GetParam();
  // Width and height swap for UDS_HORZ so that the two arrows lie along the longer side, as Upper
  // and Lower expect.
  HWND ud = MakeUpDown(c.style, c.lower, c.upper, c.start, 200, 50, c.style & UDS_HORZ ? 40 : 16,
                       c.style & UDS_HORZ ? 16 : 40);
  POINT p = c.upperArrow ? Upper(ud) : Lower(ud);
  Click(ud, p.x, p.y);
  auto deltas = Only(WM_NOTIFY, UDN_DELTAPOS);
  ASSERT_EQ(deltas.size(), 1u) << c.name;
  EXPECT_EQ(deltas[0].delta, c.delta) << c.name;
  EXPECT_EQ(deltas[0].pos, c.start) << c.name;
  EXPECT_EQ(Pos(ud), c.after) << c.name;
  UINT scroll = (c.style & UDS_HORZ) ? WM_HSCROLL : WM_VSCROLL;
  auto thumbs = Only(scroll, SB_THUMBPOSITION);
  // The thumb message is due even when the position can't move: "stops at the top" gets one that
  // reports 10 again.
  ASSERT_EQ(thumbs.size(), 1u) << c.name;
  EXPECT_EQ(thumbs[0].pos, c.after) << c.name;
}

// Past an end, UDS_WRAP jumps to the opposite end: 10 + 1 gives 0, and 0 - 1 gives 10. With lower
// 100 and upper 0 the up arrow heads for the upper end, so its delta is -1 and 50 becomes 49.
INSTANTIATE_TEST_SUITE_P(
    Table, UpDownSteps,
    ::testing::Values(StepCase{"up", 0, 0, 10, 5, true, 1, 6}, StepCase{"down", 0, 0, 10, 5, false, -1, 4},
                      StepCase{"stops at the top", 0, 0, 10, 10, true, 1, 10},
                      StepCase{"stops at the bottom", 0, 0, 10, 0, false, -1, 0},
                      StepCase{"wraps past the top", UDS_WRAP, 0, 10, 10, true, 1, 0},
                      StepCase{"wraps past the bottom", UDS_WRAP, 0, 10, 0, false, -1, 10},
                      StepCase{"reversed range: up goes down", 0, 100, 0, 50, true, -1, 49},
                      StepCase{"reversed range stops at its upper end", 0, 100, 0, 0, true, -1, 0},
                      StepCase{"horizontal right arrow", UDS_HORZ, 0, 10, 5, true, 1, 6},
                      StepCase{"horizontal left arrow", UDS_HORZ, 0, 10, 5, false, -1, 4}));

TEST_F(UpDownTest, TheDefaultRangeRunsFromOneHundredDownToZero) {
  // Created directly, since MakeUpDown would overwrite the default range being tested.
  HWND ud = Child(UPDOWN_CLASS, 0, 200, 50, 16, 40, 200);
  int lower = 0, upper = 0;
  SendMessage(ud, UDM_GETRANGE32, reinterpret_cast<WPARAM>(&lower), reinterpret_cast<LPARAM>(&upper));
  EXPECT_EQ(lower, 100);
  EXPECT_EQ(upper, 0);
  // The 16-bit form packs the upper bound in the low word and the lower bound in the high word.
  EXPECT_EQ(SendMessage(ud, UDM_GETRANGE, 0, 0), MAKELONG(0, 100));
}

TEST_F(UpDownTest, RangesAndPositionsIn16And32Bits) {
  HWND ud = MakeUpDown(0, 0, 10, 0);
  SendMessage(ud, UDM_SETRANGE32, static_cast<WPARAM>(-100000), 100000);
  // The return value is the previous position, the 0 set by the helper, and not the clamped new
  // one.
  EXPECT_EQ(SendMessage(ud, UDM_SETPOS32, 0, 250000), 0);
  EXPECT_EQ(Pos(ud), 100000) << "clamped into the range";
  // Upper bound first, in the low word: 300 and -20 make the range -20..300.
  SendMessage(ud, UDM_SETRANGE, 0, MAKELONG(static_cast<short>(300), static_cast<short>(-20)));
  int lower = 0, upper = 0;
  SendMessage(ud, UDM_GETRANGE32, reinterpret_cast<WPARAM>(&lower), reinterpret_cast<LPARAM>(&upper));
  EXPECT_EQ(lower, -20);
  EXPECT_EQ(upper, 300);
  SendMessage(ud, UDM_SETPOS, 0, MAKELONG(static_cast<short>(-7), 0));
  LRESULT r = SendMessage(ud, UDM_GETPOS, 0, 0);
  // The position is a signed 16-bit value in the low word; read without the cast, -7 would come
  // out as 65529. The high word is the error flag, so the sign must not spread into it.
  EXPECT_EQ(static_cast<short>(LOWORD(r)), -7);
  EXPECT_EQ(HIWORD(r), 0);
}

TEST_F(UpDownTest, TheBuddyShowsThePositionWithThousandsOrInHex) {
  HWND edit = Child("Edit", WS_BORDER, 100, 50, 80, 22, 101);
  HWND ud = MakeUpDown(UDS_SETBUDDYINT, 0, 100000, 0);
  SendMessage(ud, UDM_SETBUDDY, reinterpret_cast<WPARAM>(edit), 0);
  SendMessage(ud, UDM_SETPOS32, 0, 12345);
  EXPECT_EQ(TextOf(edit), "12,345");
  // The style is read when the text is next written, so a change on a live control shows with the
  // following position.
  SetWindowLong(ud, GWL_STYLE, GetWindowLong(ud, GWL_STYLE) | UDS_NOTHOUSANDS);
  SendMessage(ud, UDM_SETPOS32, 0, 54321);
  EXPECT_EQ(TextOf(edit), "54321");
  // Returns the old base and rewrites the buddy's text at once, with no new position needed: 54321
  // is 0xD431.
  EXPECT_EQ(SendMessage(ud, UDM_SETBASE, 16, 0), 10);
  EXPECT_EQ(TextOf(edit), "0xD431");
  // A refused base answers 0 and leaves the current one, 16, in force.
  EXPECT_EQ(SendMessage(ud, UDM_SETBASE, 8, 0), 0) << "only 10 and 16";
  EXPECT_EQ(SendMessage(ud, UDM_GETBASE, 0, 0), 16);
}

TEST_F(UpDownTest, ThePositionIsReadBackFromWhatTheUserTyped) {
  HWND edit = Child("Edit", WS_BORDER, 100, 50, 80, 22, 101);
  HWND ud = MakeUpDown(UDS_SETBUDDYINT, 0, 5000, 10);
  SendMessage(ud, UDM_SETBUDDY, reinterpret_cast<WPARAM>(edit), 0);
  // The text changes behind the control's back; asking for the position makes it parse the buddy,
  // thousands separator included.
  SetWindowText(edit, "1,234");
  EXPECT_EQ(SendMessage(ud, UDM_GETPOS, 0, 0), MAKELONG(1234, 0));
  SetWindowText(edit, "abc");
  LRESULT r = SendMessage(ud, UDM_GETPOS, 0, 0);
  EXPECT_NE(HIWORD(r), 0) << "an error for text that is no number";
  EXPECT_EQ(LOWORD(r), 1234) << "the last good position";
  BOOL error = FALSE;
  SetWindowText(edit, "9999");
  // The 32-bit form has no spare word for an error, so it reports one through the BOOL in lParam.
  // 9999 is a number but lies above the limit of 5000.
  SendMessage(ud, UDM_GETPOS32, 0, reinterpret_cast<LPARAM>(&error));
  EXPECT_TRUE(error) << "outside the range";
  // A click steps from the typed number.
  SetWindowText(edit, "2,000");
  POINT up = Upper(ud);
  Click(ud, up.x, up.y);
  // 2000 + 1: the text is read before the step, otherwise the last good position, 1234, would have
  // been the base.
  EXPECT_EQ(Pos(ud), 2001);
  EXPECT_EQ(TextOf(edit), "2,001");
}

TEST_F(UpDownTest, AnAlignedUpDownTakesItsWidthFromTheBuddy) {
  HWND edit = Child("Edit", 0, 100, 50, 100, 24, 101, nullptr, WS_EX_CLIENTEDGE);
  // The position and the height of 10 are placeholders; attaching the buddy replaces both, and
  // only the width of 16 is kept.
  HWND ud = Child(UPDOWN_CLASS, UDS_ALIGNRIGHT | UDS_SETBUDDYINT, 0, 0, 16, 10, 200);
  SendMessage(ud, UDM_SETBUDDY, reinterpret_cast<WPARAM>(edit), 0);
  RECT er, ur;
  GetWindowRect(edit, &er);
  GetWindowRect(ud, &ur);
  // Window rectangles are in screen coordinates. Mapping both corners into the parent makes them
  // comparable with the numbers given at creation.
  MapWindowPoints(nullptr, parent_, reinterpret_cast<POINT*>(&er), 2);
  MapWindowPoints(nullptr, parent_, reinterpret_cast<POINT*>(&ur), 2);
  EXPECT_EQ(ur.right, 200) << "ends where the buddy used to end";
  EXPECT_EQ(ur.right - ur.left, 16);
  EXPECT_EQ(er.left, 100);
  // The room comes out of the buddy: the up-down covers 184..200, and the edit shrinks from
  // 100..200 to 100..186, two pixels of which lie under the control.
  EXPECT_EQ(er.right, ur.left + 2) << "overlapping the buddy's border";
  EXPECT_EQ(ur.top, er.top);
  EXPECT_EQ(ur.bottom, er.bottom);

  HWND left = Child("Edit", 0, 300, 50, 100, 24, 102, nullptr, WS_EX_CLIENTEDGE);
  HWND ud2 = Child(UPDOWN_CLASS, UDS_ALIGNLEFT, 0, 0, 16, 10, 201);
  SendMessage(ud2, UDM_SETBUDDY, reinterpret_cast<WPARAM>(left), 0);
  GetWindowRect(left, &er);
  GetWindowRect(ud2, &ur);
  MapWindowPoints(nullptr, parent_, reinterpret_cast<POINT*>(&er), 2);
  MapWindowPoints(nullptr, parent_, reinterpret_cast<POINT*>(&ur), 2);
  EXPECT_EQ(ur.left, 300);
  EXPECT_EQ(er.right, 400);
  // The same on the other side: the control starts at 300, the edit's right end stays at 400 and
  // its left end moves in.
  EXPECT_EQ(er.left, ur.right - 2);
}

TEST_F(UpDownTest, AutoBuddyTakesTheWindowCreatedJustBefore) {
  HWND edit = Child("Edit", WS_BORDER, 100, 50, 80, 22, 101);
  // The buddy is picked at creation, so the edit has to exist by then.
  HWND ud = Child(UPDOWN_CLASS, UDS_AUTOBUDDY | UDS_SETBUDDYINT, 0, 0, 16, 22, 200);
  EXPECT_EQ(reinterpret_cast<HWND>(SendMessage(ud, UDM_GETBUDDY, 0, 0)), edit);
  HWND other = Child("Edit", WS_BORDER, 300, 50, 80, 22, 102);
  // UDM_SETBUDDY returns the buddy it replaces.
  EXPECT_EQ(reinterpret_cast<HWND>(SendMessage(ud, UDM_SETBUDDY, reinterpret_cast<WPARAM>(other), 0)), edit);
  DestroyWindow(other);
  EXPECT_EQ(SendMessage(ud, UDM_GETBUDDY, 0, 0), 0) << "a destroyed buddy is forgotten";
}

TEST_F(UpDownTest, ArrowKeysInTheBuddyStepAndEndOnRelease) {
  HWND edit = Child("Edit", WS_BORDER, 100, 50, 80, 22, 101);
  HWND ud = MakeUpDown(UDS_SETBUDDYINT | UDS_ARROWKEYS, 0, 10, 3);
  SendMessage(ud, UDM_SETBUDDY, reinterpret_cast<WPARAM>(edit), 0);
  SetFocus(edit);
  Pump();
  // Moving the focus is setup too, so its events are dropped before the keys are counted.
  Events().clear();
  Key(VK_UP);
  Key(VK_UP);
  Key(VK_DOWN);
  // 3 + 1 + 1 - 1.
  EXPECT_EQ(Pos(ud), 4);
  EXPECT_EQ(TextOf(edit), "4");
  EXPECT_EQ(Only(WM_NOTIFY, UDN_DELTAPOS).size(), 3u);
  EXPECT_EQ(Only(WM_VSCROLL, SB_ENDSCROLL).size(), 3u) << "each key release ends the scroll";

  // Without UDS_ARROWKEYS the keys stay the edit's.
  SetWindowLong(ud, GWL_STYLE, GetWindowLong(ud, GWL_STYLE) & ~UDS_ARROWKEYS);
  Events().clear();
  Key(VK_UP);
  EXPECT_EQ(Pos(ud), 4);
  EXPECT_TRUE(Only(WM_NOTIFY, UDN_DELTAPOS).empty());
}

TEST_F(UpDownTest, HoldingAnArrowRepeatsWithTheAcceleratorsIncrements) {
  // Time moves only through AdvanceMs, which keeps the repeat counts independent of the machine's
  // speed.
  platform::ManualClock clock;
  HWND ud = MakeUpDown(0, 0, 1000, 0);
  // Steps of 1 from the start of the hold, steps of 10 once it has lasted two seconds.
  UDACCEL accel[2] = {{0, 1}, {2, 10}};
  EXPECT_TRUE(SendMessage(ud, UDM_SETACCEL, 2, reinterpret_cast<LPARAM>(accel)));
  UDACCEL back[4] = {};
  // The array has room for four entries; the result is the number in use, two.
  EXPECT_EQ(SendMessage(ud, UDM_GETACCEL, 4, reinterpret_cast<LPARAM>(back)), 2);
  EXPECT_EQ(back[1].nSec, 2u);
  EXPECT_EQ(back[1].nInc, 10u);
  POINT up = Upper(ud);
  Press(ud, up.x, up.y, true);
  EXPECT_EQ(Pos(ud), 1) << "the press itself steps";
  clock.AdvanceMs(100);
  Pump();
  EXPECT_EQ(Pos(ud), 1) << "no repeat before the initial delay";
  // Forty rounds of 100 ms bring the hold to 4.1 seconds, well past the change of increment.
  // Pumping after each round lets the repeats arrive along the way.
  for (int i = 0; i < 40; ++i) {
    clock.AdvanceMs(100);
    Pump();
  }
  Press(ud, up.x, up.y, false);
  std::vector<int> deltas;
  for (const Event& e : Only(WM_NOTIFY, UDN_DELTAPOS)) deltas.push_back(e.delta);
  // Must be an ASSERT: the lines below index into the vector and would read past its end if no
  // repeat had come.
  ASSERT_GT(deltas.size(), 10u);
  EXPECT_EQ(deltas.front(), 1);
  EXPECT_EQ(deltas[1], 1) << "the first repeat is still within two seconds";
  EXPECT_EQ(deltas.back(), 10) << "after two seconds held";
  // One hold is one scroll, however many steps it made.
  EXPECT_EQ(Only(WM_VSCROLL, SB_ENDSCROLL).size(), 1u);
  int pos = Pos(ud);
  clock.AdvanceMs(1000);
  Pump();
  EXPECT_EQ(Pos(ud), pos) << "released: no more steps";
}

TEST_F(UpDownTest, TheMouseLeavingTheHeldArrowPausesTheRepeat) {
  platform::ManualClock clock;
  HWND ud = MakeUpDown(0, 0, 1000, 0);
  POINT up = Upper(ud);
  Press(ud, up.x, up.y, true);
  MoveTo(ud, 100, 100);  // off the control, still captured
  // Two seconds away from the arrow, long enough for many repeats, leave just the step from the
  // press.
  for (int i = 0; i < 20; ++i) {
    clock.AdvanceMs(100);
    Pump();
  }
  EXPECT_EQ(Pos(ud), 1);
  MoveTo(ud, up.x, up.y);
  // 100 ms is shorter than the initial delay seen in the test above, so a step here shows that the
  // repeat resumes and doesn't start over.
  clock.AdvanceMs(100);
  Pump();
  EXPECT_GT(Pos(ud), 1);
  // Releases the button, so the hold doesn't outlast the test.
  Press(ud, up.x, up.y, false);
}

TEST_F(UpDownTest, ADisabledUpDownIgnoresTheMouse) {
  HWND ud = MakeUpDown(0, 0, 10, 5);
  EnableWindow(ud, FALSE);
  Events().clear();
  POINT up = Upper(ud);
  Click(ud, up.x, up.y);
  EXPECT_EQ(Pos(ud), 5);
  // Not even the notification or the closing SB_ENDSCROLL is sent.
  EXPECT_TRUE(Events().empty());
}

TEST_F(UpDownTest, CreateUpDownControlSetsRangeBuddyAndPosition) {
  HWND edit = Child("Edit", WS_BORDER, 100, 50, 80, 22, 101);
  // The last three arguments are upper bound, lower bound and position: 50, 1 and 7.
  HWND ud = CreateUpDownControl(WS_CHILD | WS_VISIBLE | UDS_SETBUDDYINT | UDS_ALIGNRIGHT, 0, 0, 16, 22, parent_, 300,
                                nullptr, edit, 50, 1, 7);
  ASSERT_NE(ud, nullptr);
  EXPECT_EQ(Pos(ud), 7);
  EXPECT_EQ(TextOf(edit), "7");
  EXPECT_EQ(GetDlgCtrlID(ud), 300);
  EXPECT_EQ(SendMessage(ud, UDM_GETRANGE, 0, 0), MAKELONG(50, 1));
}


TEST_F(UpDownTest, InADialogTheAutoBuddyEditTakesTheArrowKeys) {
  DialogTemplate t(WS_POPUP | WS_VISIBLE | WS_CAPTION, 200, 80);
  t.Add(u"Edit", u"", 101, WS_BORDER | WS_TABSTOP | ES_NUMBER, 10, 10, 60, 14);
  // Has to follow its edit in the template, as the automatic buddy is the item created just
  // before. The empty rectangle is enough because UDS_ALIGNRIGHT places the control against the
  // buddy.
  t.Add(u"msctls_updown32", u"", 102, UDS_AUTOBUDDY | UDS_SETBUDDYINT | UDS_ALIGNRIGHT | UDS_ARROWKEYS, 0, 0, 0, 0);
  t.Add(u"Edit", u"", 103, WS_BORDER | WS_TABSTOP, 10, 40, 60, 14);
  HWND dlg = CreateDialogIndirectParam(nullptr, t.Get(), parent_, PlainDialogProc, 0);
  ASSERT_NE(dlg, nullptr);
  HWND edit = GetDlgItem(dlg, 101), ud = GetDlgItem(dlg, 102);
  ASSERT_NE(ud, nullptr);
  EXPECT_EQ(reinterpret_cast<HWND>(SendMessage(ud, UDM_GETBUDDY, 0, 0)), edit);
  SendMessage(ud, UDM_SETRANGE32, 0, 9);
  SendMessage(ud, UDM_SETPOS32, 0, 8);
  SetFocus(edit);
  PumpDialog(dlg);
  DialogKey(dlg, VK_UP);
  DialogKey(dlg, VK_UP);
  // From 8 the first key reaches 9, and the second stops at the end of the range.
  EXPECT_EQ(TextOf(edit), "9");
  EXPECT_EQ(GetFocus(), edit) << "the arrows stepped instead of moving the focus";
  DialogKey(dlg, VK_TAB);
  EXPECT_EQ(GetFocus(), GetDlgItem(dlg, 103)) << "the up-down is no tab stop of its own";
  DestroyWindow(dlg);
}

}  // namespace
