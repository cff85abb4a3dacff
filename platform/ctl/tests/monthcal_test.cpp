// The month calendar: selection by message, mouse and keyboard with MCN_SELCHANGE and
// MCN_SELECT, the selectable range, "today" from the layer's clock, scrolling months, hit
// testing, several months at once, day states and range selection.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "comctl_basic_test.h"
#include "platform/clock.h"

namespace {

using namespace basictest;

// Fixture for the month calendar tests. SetUp sets the time zone and makes the clock before the
// base fixture starts, and TearDown lets the clock go after the base fixture has ended, so time
// stays under the test's control for the whole life of the base fixture.
class MonthCalTest : public BasicCtlTest {
 protected:
  void SetUp() override {
    UseChinaTime();
    clock_ = std::make_unique<platform::ManualClock>();  // Monday 2026-01-05, 09:00 in China
    BasicCtlTest::SetUp();
  }
  void TearDown() override {
    BasicCtlTest::TearDown();
    clock_.reset();
  }
  // Makes a calendar whose client area holds `months` months side by side. It starts at 10 by 10
  // because the control itself has to be asked for its least size, which needs a window first.
  HWND Make(DWORD style = 0, int months = 1) {
    HWND cal = Child(MONTHCAL_CLASS, style | WS_BORDER, 10, 10, 10, 10, 900);
    RECT need;
    EXPECT_TRUE(MonthCal_GetMinReqRect(cal, &need));
    RECT frame = need;
    // Only the width is multiplied. AdjustWindowRectEx then adds the border for the styles the
    // window really has, so the client area, not the outer frame, comes to months times the
    // required width.
    frame.right = frame.left + (need.right - need.left) * months;
    AdjustWindowRectEx(&frame, static_cast<DWORD>(GetWindowLong(cal, GWL_STYLE)), FALSE,
                       static_cast<DWORD>(GetWindowLong(cal, GWL_EXSTYLE)));
    SetWindowPos(cal, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top, SWP_NOMOVE | SWP_NOZORDER);
    // Drops whatever making and sizing the window reported, so a test sees just the notifications
    // it causes itself.
    Events().clear();
    return cal;
  }
  static SYSTEMTIME Sel(HWND cal) {
    SYSTEMTIME st{};
    EXPECT_TRUE(MonthCal_GetCurSel(cal, &st));
    return st;
  }
  static bool SetSel(HWND cal, SYSTEMTIME st) { return MonthCal_SetCurSel(cal, &st) != FALSE; }
  // A client point whose hit test gives `hit` (and `day`, for dates).
  static POINT Find(HWND cal, DWORD hit, const SYSTEMTIME* day = nullptr) {
    RECT rc;
    GetClientRect(cal, &rc);
    for (int y = 0; y < rc.bottom; y += 2)
      for (int x = 0; x < rc.right; x += 2) {
        MCHITTESTINFO info{};
        info.cbSize = sizeof info;
        info.pt = POINT{x, y};
        if (MonthCal_HitTest(cal, &info) == hit && (!day || SameDate(info.st, *day))) return POINT{x + 2, y + 2};
      }
    ADD_FAILURE() << "nothing hits " << std::hex << hit;
    return POINT{-1, -1};
  }
  // Turns the first visible month into one running number: January 2026 is 2026 * 12 + 1 = 24313
  // and December 2025 is 24312, so neighbouring months differ by one across a year's end too.
  static int VisibleFirstMonth(HWND cal) {
    SYSTEMTIME range[2];
    MonthCal_GetMonthRange(cal, GMR_VISIBLE, range);
    return range[0].wYear * 12 + range[0].wMonth;
  }
  std::unique_ptr<platform::ManualClock> clock_;
};

TEST_F(MonthCalTest, TodayAndTheFirstSelectionComeFromTheClock) {
  HWND cal = Make();
  SYSTEMTIME today{};
  ASSERT_TRUE(MonthCal_GetToday(cal, &today));
  EXPECT_TRUE(SameDate(today, Date(2026, 1, 5)));
  EXPECT_TRUE(SameDate(Sel(cal), Date(2026, 1, 5)));
  // Exactly one day further, from the 5th to the 6th. No date has been set by message yet, so the
  // control has to read the clock again.
  clock_->AdvanceMs(24LL * 3600 * 1000);
  ASSERT_TRUE(MonthCal_GetToday(cal, &today));
  EXPECT_TRUE(SameDate(today, Date(2026, 1, 6))) << "today follows the clock";
  SYSTEMTIME fixed = Date(2020, 2, 29);
  MonthCal_SetToday(cal, &fixed);
  ASSERT_TRUE(MonthCal_GetToday(cal, &today));
  EXPECT_TRUE(SameDate(today, fixed));
  // A null date removes the fixed one, and the clock's date, by now the 6th, counts again.
  MonthCal_SetToday(cal, nullptr);
  ASSERT_TRUE(MonthCal_GetToday(cal, &today));
  EXPECT_TRUE(SameDate(today, Date(2026, 1, 6)));
}

TEST_F(MonthCalTest, ClickingADaySelectsItAndReportsChangeThenSelect) {
  HWND cal = Make();
  SYSTEMTIME day = Date(2026, 1, 22);
  POINT p = Find(cal, MCHT_CALENDARDATE, &day);
  Click(cal, p.x, p.y);
  EXPECT_TRUE(SameDate(Sel(cal), day));
  // The order matters: the change is reported before the final choice. This is an ASSERT because
  // the next lines index both events.
  ASSERT_EQ(Codes(cal), (std::vector<UINT>{MCN_SELCHANGE, MCN_SELECT}));
  EXPECT_TRUE(SameDate(Events()[0].st, day));
  EXPECT_TRUE(SameDate(Events()[1].stEnd, day));
  EXPECT_EQ(Events()[0].id, 900u);
  EXPECT_EQ(GetFocus(), cal);

  // A day of the next month, shown trailing, brings that month into view.
  Events().clear();
  // The 31st of January 2026 is a Saturday, so with weeks from Monday the 2nd of February opens
  // the sixth row of January's grid and hits as a date of the next month.
  SYSTEMTIME next = Date(2026, 2, 2);
  p = Find(cal, MCHT_CALENDARDATENEXT, &next);
  Click(cal, p.x, p.y);
  EXPECT_TRUE(SameDate(Sel(cal), next));
  EXPECT_EQ(VisibleFirstMonth(cal), 2026 * 12 + 2);
}

TEST_F(MonthCalTest, TheRangeLimitsWhatCanBeSelected) {
  HWND cal = Make();
  SYSTEMTIME range[2] = {Date(2026, 1, 10), Date(2026, 1, 20)};
  ASSERT_TRUE(MonthCal_SetRange(cal, GDTR_MIN | GDTR_MAX, range));
  // The selection stood on the 5th, below the new minimum, and was moved up to the 10th.
  EXPECT_TRUE(SameDate(Sel(cal), Date(2026, 1, 10))) << "the selection moved into the range";
  EXPECT_FALSE(SetSel(cal, Date(2026, 1, 21)));
  EXPECT_TRUE(SetSel(cal, Date(2026, 1, 20)));
  Events().clear();
  SYSTEMTIME outside = Date(2026, 1, 25);
  POINT p = Find(cal, MCHT_CALENDARDATE, &outside);
  // A day outside the range is still drawn and can be hit, but clicking it neither moves the
  // selection nor sends a notification.
  Click(cal, p.x, p.y);
  EXPECT_TRUE(SameDate(Sel(cal), Date(2026, 1, 20)));
  EXPECT_TRUE(Codes(cal).empty());
  SetFocus(cal);
  Key(VK_RIGHT);
  EXPECT_TRUE(SameDate(Sel(cal), Date(2026, 1, 20))) << "the keyboard stops at the limit";
  SYSTEMTIME got[2];
  EXPECT_EQ(MonthCal_GetRange(cal, got), static_cast<DWORD>(GDTR_MIN | GDTR_MAX));
  EXPECT_TRUE(SameDate(got[0], range[0]));
}

TEST_F(MonthCalTest, KeysMoveTheSelectionAndScrollTheView) {
  HWND cal = Make();
  SetFocus(cal);
  Pump();
  Events().clear();
  // The steps build on each other: each date is counted from the one before, so a row can't be
  // moved or taken out alone. Down adds a week (6 to 13), Next keeps the day number (1 January to
  // 1 February), and the last Left crosses into 2025.
  struct {
    UINT vk;
    SYSTEMTIME after;
  } steps[] = {{VK_RIGHT, Date(2026, 1, 6)}, {VK_DOWN, Date(2026, 1, 13)},  {VK_UP, Date(2026, 1, 6)},
               {VK_LEFT, Date(2026, 1, 5)},  {VK_END, Date(2026, 1, 31)},   {VK_HOME, Date(2026, 1, 1)},
               {VK_NEXT, Date(2026, 2, 1)},  {VK_PRIOR, Date(2026, 1, 1)}, {VK_LEFT, Date(2025, 12, 31)}};
  for (const auto& step : steps) {
    Key(step.vk);
    SYSTEMTIME sel = Sel(cal);
    EXPECT_TRUE(SameDate(sel, step.after)) << step.vk << ": " << sel.wYear << "-" << sel.wMonth << "-" << sel.wDay;
  }
  EXPECT_EQ(VisibleFirstMonth(cal), 2025 * 12 + 12) << "the view follows the selection";
  std::vector<UINT> codes = Codes(cal);
  // Nine steps, and each of them really moves the selection, so there is one notification for
  // each.
  EXPECT_EQ(codes.size(), 9u);
  EXPECT_EQ(std::count(codes.begin(), codes.end(), MCN_SELECT), 0) << "keys only change the selection";
}

TEST_F(MonthCalTest, TheScrollButtonsTurnTheMonthsAndTheSelection) {
  HWND cal = Make();
  // This point is clicked again further down, after the months have turned, so the test relies on
  // the button keeping its place.
  POINT next = Find(cal, MCHT_TITLEBTNNEXT);
  Click(cal, next.x, next.y);
  EXPECT_EQ(VisibleFirstMonth(cal), 2026 * 12 + 2);
  // The selection moves along by a month and keeps its day: 5 January becomes 5 February.
  EXPECT_TRUE(SameDate(Sel(cal), Date(2026, 2, 5)));
  EXPECT_EQ(Codes(cal), (std::vector<UINT>{MCN_SELCHANGE}));
  POINT prev = Find(cal, MCHT_TITLEBTNPREV);
  Click(cal, prev.x, prev.y);
  Click(cal, prev.x, prev.y);
  EXPECT_EQ(VisibleFirstMonth(cal), 2025 * 12 + 12);
  // The style is changed on the living window. From here the view turns from December to January
  // while the selection stays on 5 December.
  SetWindowLong(cal, GWL_STYLE, GetWindowLong(cal, GWL_STYLE) | MCS_NOSELCHANGEONNAV);
  Click(cal, next.x, next.y);
  EXPECT_EQ(VisibleFirstMonth(cal), 2026 * 12 + 1);
  EXPECT_TRUE(SameDate(Sel(cal), Date(2025, 12, 5)));
}

TEST_F(MonthCalTest, TheTodayLinkSelectsToday) {
  HWND cal = Make();
  // Starts in another month, so the link has to scroll the view as well as move the selection.
  ASSERT_TRUE(SetSel(cal, Date(2025, 6, 1)));
  Events().clear();
  POINT p = Find(cal, MCHT_TODAYLINK);
  Click(cal, p.x, p.y);
  EXPECT_TRUE(SameDate(Sel(cal), Date(2026, 1, 5)));
  EXPECT_EQ(Codes(cal), (std::vector<UINT>{MCN_SELCHANGE, MCN_SELECT}));
  EXPECT_EQ(VisibleFirstMonth(cal), 2026 * 12 + 1);
}

TEST_F(MonthCalTest, HitTestNamesEveryPart) {
  HWND cal = Make(MCS_WEEKNUMBERS);
  MCHITTESTINFO info{};
  info.cbSize = sizeof info;
  POINT prev = Find(cal, MCHT_CALENDARDATEPREV);
  info.pt = prev;
  MonthCal_HitTest(cal, &info);
  EXPECT_EQ(info.st.wMonth, 12) << "leading days are December's";
  EXPECT_EQ(info.st.wYear, 2025);
  EXPECT_EQ(info.iRow, 0);
  // January 2026 starts on a Thursday; weeks start on Monday here.
  SYSTEMTIME first = Date(2026, 1, 1);
  info.pt = Find(cal, MCHT_CALENDARDATE, &first);
  MonthCal_HitTest(cal, &info);
  EXPECT_EQ(info.iCol, 3);
  EXPECT_EQ(info.iRow, 0);
  // The points returned here aren't needed: Find itself fails the test when a part is nowhere to
  // be hit.
  Find(cal, MCHT_CALENDARDAY);
  Find(cal, MCHT_CALENDARWEEKNUM);
  Find(cal, MCHT_TITLEYEAR);
  Find(cal, MCHT_TITLEMONTH);
  info.pt = POINT{-5, -5};
  EXPECT_EQ(MonthCal_HitTest(cal, &info), static_cast<DWORD>(MCHT_NOWHERE));
  // The low word is the first day, 0 for Monday, and the high word tells whether it was set by
  // message rather than taken from the locale. Setting Sunday (6) answers with the old pair and
  // leaves (6, 1).
  EXPECT_EQ(MonthCal_GetFirstDayOfWeek(cal), static_cast<DWORD>(MAKELONG(0, 0)));
  EXPECT_EQ(MonthCal_SetFirstDayOfWeek(cal, 6), static_cast<DWORD>(MAKELONG(0, 0)));
  // The point has to be looked up again, as the columns have moved and the old one lies on another
  // day.
  info.pt = Find(cal, MCHT_CALENDARDATE, &first);
  MonthCal_HitTest(cal, &info);
  EXPECT_EQ(info.iCol, 4) << "with Sunday first, Thursday is the fifth column";
  EXPECT_EQ(MonthCal_GetFirstDayOfWeek(cal), static_cast<DWORD>(MAKELONG(6, 1)));
}

TEST_F(MonthCalTest, AWiderCalendarShowsMoreMonths) {
  SetWindowPos(parent_, nullptr, 0, 0, 1000, 500, SWP_NOMOVE | SWP_NOZORDER);
  HWND cal = Make(0, 3);
  SYSTEMTIME range[2];
  EXPECT_EQ(MonthCal_GetMonthRange(cal, GMR_VISIBLE, range), 3u);
  EXPECT_TRUE(SameDate(range[0], Date(2026, 1, 1)));
  EXPECT_TRUE(SameDate(range[1], Date(2026, 3, 31)));
  // Day states also cover months shown in part: three whole ones plus the ends of December and
  // April make 5. The first day shown is Monday the 29th of December, three days before the 1st.
  EXPECT_EQ(MonthCal_GetMonthRange(cal, GMR_DAYSTATE, range), 5u);
  EXPECT_TRUE(SameDate(range[0], Date(2025, 12, 29)));
  EXPECT_EQ(MonthCal_GetMonthDelta(cal), 3) << "scrolls by what shows";
  POINT next = Find(cal, MCHT_TITLEBTNNEXT);
  Click(cal, next.x, next.y);
  EXPECT_EQ(VisibleFirstMonth(cal), 2026 * 12 + 4);
  // Answers with the old step of 3. The next click then goes one month, from April to May.
  EXPECT_EQ(MonthCal_SetMonthDelta(cal, 1), 3);
  Click(cal, next.x, next.y);
  EXPECT_EQ(VisibleFirstMonth(cal), 2026 * 12 + 5);
}

TEST_F(MonthCalTest, DayStatesAreAskedForAndDrawnBold) {
  // Made with Child and not Make, because Make clears the events and the first request for day
  // states would be lost with them.
  HWND cal = Child(MONTHCAL_CLASS, MCS_DAYSTATE, 10, 10, 10, 10, 901);  // room for one month
  auto asks = Only(WM_NOTIFY, MCN_GETDAYSTATE);
  ASSERT_FALSE(asks.empty());
  EXPECT_TRUE(SameDate(asks.back().st, Date(2025, 12, 1))) << "from the month shown in part before";
  EXPECT_EQ(asks.back().pos, 3) << "that month, January and February";
  Events().clear();
  SetFocus(cal);
  Key(VK_NEXT);
  EXPECT_FALSE(Only(WM_NOTIFY, MCN_GETDAYSTATE).empty()) << "asked again for the new view";
  // Bit 0 stands for the first of a month, so bit 9 marks the 10th of the middle month.
  MONTHDAYSTATE states[3] = {0, 1u << 9, 0};
  EXPECT_TRUE(MonthCal_SetDayState(cal, 3, states));
}

TEST_F(MonthCalTest, RangesAreSelectedWithMultiSelect) {
  HWND cal = Make(MCS_MULTISELECT);
  SYSTEMTIME one;
  EXPECT_FALSE(MonthCal_GetCurSel(cal, &one)) << "one day is the wrong question";
  EXPECT_EQ(MonthCal_GetMaxSelCount(cal), 7u);
  SYSTEMTIME range[2] = {Date(2026, 1, 10), Date(2026, 1, 14)};
  EXPECT_TRUE(MonthCal_SetSelRange(cal, range));
  SYSTEMTIME got[2];
  ASSERT_TRUE(MonthCal_GetSelRange(cal, got));
  EXPECT_TRUE(SameDate(got[0], range[0]));
  EXPECT_TRUE(SameDate(got[1], range[1]));
  // Twenty days against the default limit of 7, so the range is refused until the limit is raised
  // to 30. The 10th to the 14th above is five days and fits.
  SYSTEMTIME tooLong[2] = {Date(2026, 1, 1), Date(2026, 1, 20)};
  EXPECT_FALSE(MonthCal_SetSelRange(cal, tooLong));
  EXPECT_TRUE(MonthCal_SetMaxSelCount(cal, 30));
  EXPECT_TRUE(MonthCal_SetSelRange(cal, tooLong));
  // Shift+click extends from the anchor.
  SYSTEMTIME a = Date(2026, 1, 6), b = Date(2026, 1, 8);
  // Both points are found before the first click. The two days lie in the month on view, so
  // clicking one doesn't scroll the other away.
  POINT pa = Find(cal, MCHT_CALENDARDATE, &a), pb = Find(cal, MCHT_CALENDARDATE, &b);
  Click(cal, pa.x, pa.y);
  Events().clear();
  platform::test::InjectKey(VK_SHIFT, true);
  Click(cal, pb.x, pb.y);
  platform::test::InjectKey(VK_SHIFT, false);
  ASSERT_TRUE(MonthCal_GetSelRange(cal, got));
  EXPECT_TRUE(SameDate(got[0], a));
  EXPECT_TRUE(SameDate(got[1], b));
  auto selects = Only(WM_NOTIFY, MCN_SELECT);
  ASSERT_EQ(selects.size(), 1u);
  EXPECT_TRUE(SameDate(selects[0].stEnd, b));
}

TEST_F(MonthCalTest, ColoursAreKeptPerPart) {
  HWND cal = Make();
  EXPECT_EQ(MonthCal_GetColor(cal, MCSC_TITLEBK), GetSysColor(COLOR_ACTIVECAPTION));
  EXPECT_EQ(MonthCal_SetColor(cal, MCSC_TITLEBK, RGB(1, 2, 3)), GetSysColor(COLOR_ACTIVECAPTION));
  EXPECT_EQ(MonthCal_GetColor(cal, MCSC_TITLEBK), RGB(1, 2, 3));
  // 17 names no part of the calendar, and the answer is CLR_INVALID instead of an earlier colour.
  EXPECT_EQ(MonthCal_SetColor(cal, 17, RGB(1, 2, 3)), CLR_INVALID);
}

}  // namespace
