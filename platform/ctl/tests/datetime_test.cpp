// The date-time picker: formats and what it shows, field-by-field editing with the keyboard
// and the up-down, the range that refuses dates outside it, the "none" check box, and the
// dropped month calendar with its notifications.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

#include "comctl_basic_test.h"
#include "platform/clock.h"

namespace {

using namespace basictest;

// Common ground for the tests below. They drive a real picker window through messages, keys and
// clicks, then read back its text, its value and the notifications its parent recorded.
class DateTimeTest : public BasicCtlTest {
 protected:
  // The time zone and the clock are in place before the base set-up, and TearDown releases the
  // clock after the base tear-down, so the clock spans everything the base fixture does.
  void SetUp() override {
    UseChinaTime();
    clock_ = std::make_unique<platform::ManualClock>();  // 2026-01-05 09:00 in China
    BasicCtlTest::SetUp();
  }
  void TearDown() override {
    BasicCtlTest::TearDown();
    clock_.reset();
  }
  // The event log is emptied last, so whatever creation and the format change sent is not counted
  // by a test. Events of windows created earlier are dropped as well.
  HWND Make(DWORD style = 0, const char* format = nullptr, int w = 180) {
    HWND dtp = Child(DATETIMEPICK_CLASS, style | WS_TABSTOP, 20, 20, w, 24, 800);
    if (format) DateTime_SetFormat(dtp, format);
    Events().clear();
    return dtp;
  }
  // Expects a checked picker. On GDT_NONE the expectation fails but the test runs on, so the tests
  // of the unchecked state call DateTime_GetSystemtime themselves.
  static SYSTEMTIME Get(HWND dtp) {
    SYSTEMTIME st{};
    EXPECT_EQ(DateTime_GetSystemtime(dtp, &st), static_cast<DWORD>(GDT_VALID));
    return st;
  }
  // Passes on the control's verdict: false means the date was refused, which the range and
  // validity tests rely on.
  static bool Set(HWND dtp, SYSTEMTIME st) { return DateTime_SetSystemtime(dtp, GDT_VALID, &st) != FALSE; }
  // Covers everything since the log was last cleared, so a test that counts changes must clear it
  // at the right moment.
  std::vector<Event> Changes() { return Only(WM_NOTIFY, DTN_DATETIMECHANGE); }
  // A point of the calendar's client area showing the date.
  static POINT DayPoint(HWND cal, const SYSTEMTIME& day) {
    // Probes a grid of points two pixels apart, row by row, until one reports the wanted day. The
    // first hit lies at the cell's upper left, so the result is moved two pixels inwards, off the
    // border. If no point matches, the failure is recorded and the caller still gets (0, 0).
    RECT rc;
    GetClientRect(cal, &rc);
    for (int y = 0; y < rc.bottom; y += 2)
      for (int x = 0; x < rc.right; x += 2) {
        MCHITTESTINFO hit{};
        hit.cbSize = sizeof hit;
        hit.pt = POINT{x, y};
        if (MonthCal_HitTest(cal, &hit) == MCHT_CALENDARDATE && SameDate(hit.st, day)) return POINT{x + 2, y + 2};
      }
    ADD_FAILURE() << "no cell shows the day";
    return POINT{0, 0};
  }
  // Pumping lets the messages caused by the focus change run before the test sends keys.
  void Focus(HWND dtp) {
    SetFocus(dtp);
    Pump();
  }
  std::unique_ptr<platform::ManualClock> clock_;
};

TEST_F(DateTimeTest, StartsAtTheClocksLocalTime) {
  HWND dtp = Make();
  SYSTEMTIME st = Get(dtp);
  EXPECT_EQ(st.wYear, 2026);
  EXPECT_EQ(st.wMonth, 1);
  EXPECT_EQ(st.wDay, 5);
  EXPECT_EQ(st.wHour, 9);
  EXPECT_EQ(st.wDayOfWeek, 1) << "a Monday";
  EXPECT_EQ(TextOf(dtp), "2026-01-05") << "the locale's short date";
}

// One row of the format table: what the picker is created with and the text it must then show.
struct FormatCase {
  const char* format;  // nullptr: the style's default
  DWORD style;
  const char* shown;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// FormatCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const FormatCase& c, std::ostream* os) { *os << (c.format ? c.format : "(default)"); }

class DateTimeFormats : public DateTimeTest, public ::testing::WithParamInterface<FormatCase> {};

TEST_P(DateTimeFormats, TheFormatDecidesTheText) {
  const FormatCase& c = GetParam();
  HWND dtp = Make(c.style, c.format);
  // One value serves all rows. Its month and day have one digit, which tells d from dd, and its
  // hour is past noon, which tells H (14) from h (2).
  ASSERT_TRUE(Set(dtp, Date(2026, 3, 7, 14, 5, 9)));
  EXPECT_EQ(TextOf(dtp), c.shown) << (c.format ? c.format : "(default)");
  // The length is compared in char units, not in characters, so a Chinese character counts for
  // more than one.
  EXPECT_EQ(GetWindowTextLength(dtp), static_cast<int>(std::string(c.shown).size()));
}

// Text in single quotes is copied literally and a doubled quote gives one apostrophe, inside or
// outside quotes: 'It''s' H'h' at 14 o'clock becomes It's 14h, and ''yy becomes '26. Rows with a
// null format check the text chosen by the style alone.
INSTANTIATE_TEST_SUITE_P(
    Table, DateTimeFormats,
    ::testing::Values(FormatCase{"yyyy-MM-dd", 0, "2026-03-07"}, FormatCase{"HH:mm:ss", 0, "14:05:09"},
                      FormatCase{"yyyy/MM", 0, "2026/03"}, FormatCase{"d.M.yy", 0, "7.3.26"},
                      FormatCase{"'Date:' dd MMM", 0, "Date: 07 3月"}, FormatCase{"h:mm tt", 0, "2:05 下午"},
                      FormatCase{"hh t", 0, "02 下"}, FormatCase{"dddd ddd", 0, "星期六 周六"},
                      FormatCase{"MMMM", 0, "三月"}, FormatCase{"'It''s' H'h'", 0, "It's 14h"},
                      FormatCase{"''yy", 0, "'26"}, FormatCase{"yyyy'年'M'月'd'日'", 0, "2026年3月7日"},
                      FormatCase{nullptr, DTS_LONGDATEFORMAT, "2026年3月7日"},
                      FormatCase{nullptr, DTS_SHORTDATECENTURYFORMAT, "2026-03-07"},
                      FormatCase{nullptr, DTS_TIMEFORMAT, "14:05:09"}));

TEST_F(DateTimeTest, ADateOutsideTheRangeIsRefused) {
  HWND dtp = Make();
  SYSTEMTIME range[2] = {Date(2024, 1, 1), Date(2024, 12, 31)};
  // The picker still holds the clock's 2026-01-05, which is later than the maximum, so setting the
  // range moves it to the nearer limit, 2024-12-31.
  ASSERT_TRUE(DateTime_SetRange(dtp, GDTR_MIN | GDTR_MAX, range));
  SYSTEMTIME st = Get(dtp);
  EXPECT_EQ(st.wYear, 2024) << "the value moved into the new range";
  EXPECT_EQ(st.wMonth, 12);
  EXPECT_EQ(st.wDay, 31);
  EXPECT_FALSE(Set(dtp, Date(2025, 1, 1)));
  EXPECT_FALSE(Set(dtp, Date(2023, 12, 31)));
  EXPECT_TRUE(SameDate(Get(dtp), Date(2024, 12, 31))) << "nothing changed";
  EXPECT_TRUE(Set(dtp, Date(2024, 6, 15)));
  EXPECT_TRUE(Set(dtp, Date(2024, 12, 31, 23, 59, 0))) << "a date format compares days only";

  // The user cannot step or type past the range either.
  ASSERT_TRUE(Set(dtp, Date(2024, 6, 15)));
  Focus(dtp);
  Events().clear();
  // One step up would give 2025-06-15, past the maximum. The step is dropped whole: the value
  // stays and no change is reported.
  Key(VK_UP);  // the year field
  EXPECT_TRUE(SameDate(Get(dtp), Date(2024, 6, 15)));
  EXPECT_TRUE(Changes().empty());
  Type("2030");
  EXPECT_TRUE(SameDate(Get(dtp), Date(2024, 6, 15)));
  EXPECT_TRUE(Changes().empty());
  Type("2024");
  // From 2024 a step down would give 2023-06-15, below the minimum, so the lower limit is tested
  // through the keyboard too.
  Key(VK_DOWN);
  EXPECT_TRUE(SameDate(Get(dtp), Date(2024, 6, 15))) << "2023 refused";

  SYSTEMTIME got[2];
  EXPECT_EQ(DateTime_GetRange(dtp, got), static_cast<DWORD>(GDTR_MIN | GDTR_MAX));
  EXPECT_TRUE(SameDate(got[0], range[0]));
  EXPECT_TRUE(SameDate(got[1], range[1]));
  // The array still holds a minimum, but without GDTR_MIN it is ignored and the earlier minimum is
  // removed.
  ASSERT_TRUE(DateTime_SetRange(dtp, GDTR_MAX, range));
  EXPECT_EQ(DateTime_GetRange(dtp, got), static_cast<DWORD>(GDTR_MAX));
  EXPECT_EQ(got[0].wYear, 0) << "an unset limit reads as zeros";
}

TEST_F(DateTimeTest, InvalidDatesAreRefused) {
  HWND dtp = Make();
  // Three ways to be invalid: 29 February in a common year, month 13, and hour 24. The leap day of
  // 2024 then shows that the check knows leap years.
  EXPECT_FALSE(Set(dtp, Date(2025, 2, 29)));
  EXPECT_FALSE(Set(dtp, Date(2024, 13, 1)));
  EXPECT_FALSE(Set(dtp, Date(2024, 1, 1, 24, 0, 0)));
  EXPECT_TRUE(Set(dtp, Date(2024, 2, 29)));
  EXPECT_FALSE(DateTime_SetSystemtime(dtp, GDT_NONE, nullptr)) << "no 'none' without DTS_SHOWNONE";
}

TEST_F(DateTimeTest, FieldsAreEditedOneByOne) {
  HWND dtp = Make(0, "yyyy-MM-dd HH:mm");
  ASSERT_TRUE(Set(dtp, Date(2026, 1, 31, 9, 30)));
  Focus(dtp);
  // Editing starts at the first field, the year, so one step to the right reaches the month.
  Key(VK_RIGHT);  // month
  // January 31 would become February 31. 2026 is not a leap year, so the day drops to 28, and both
  // moves arrive as one notification.
  Key(VK_UP);
  EXPECT_EQ(TextOf(dtp), "2026-02-28 09:30") << "the day is kept within the month";
  auto changes = Changes();
  ASSERT_EQ(changes.size(), 1u);
  EXPECT_EQ(changes[0].flags, static_cast<DWORD>(GDT_VALID));
  EXPECT_EQ(changes[0].st.wMonth, 2);
  EXPECT_EQ(changes[0].st.wDay, 28);
  EXPECT_EQ(changes[0].id, 800u);
  Type("12");
  EXPECT_EQ(TextOf(dtp), "2026-12-28 09:30");
  // December goes round to January without a carry: the year stays 2026.
  Key(VK_UP);
  EXPECT_EQ(TextOf(dtp), "2026-01-28 09:30") << "a field wraps within itself";
  Key(VK_RIGHT);  // day
  // Each digit takes effect at once, so 3 already reads as day 03. The next digit joins it: 3 * 10
  // + 1 = 31.
  Type("3");
  EXPECT_EQ(TextOf(dtp), "2026-01-03 09:30");
  Type("1");
  EXPECT_EQ(TextOf(dtp), "2026-01-31 09:30") << "two digits make one number";
  // Ends the day field and selects the hour, so the 7 that follows is a new number there and does
  // not extend 31.
  Type("-");  // a separator moves on
  Type("7");
  EXPECT_EQ(TextOf(dtp), "2026-01-31 07:30");
  Key(VK_RIGHT);
  Key(VK_DOWN);
  EXPECT_EQ(TextOf(dtp), "2026-01-31 07:29");
  Key(VK_RIGHT);  // wraps round to the year
  Type("1999");
  EXPECT_EQ(TextOf(dtp), "1999-01-31 07:29");
  // Goes straight to the last field, the minutes, from wherever the selection is.
  Key(VK_END);
  Type("5");
  EXPECT_EQ(TextOf(dtp), "1999-01-31 07:05");
  SYSTEMTIME st = Get(dtp);
  EXPECT_EQ(st.wMinute, 5);
  // The weekday is worked out again from the edited date, not carried over from the value that was
  // set.
  EXPECT_EQ(st.wDayOfWeek, 0) << "1999-01-31 was a Sunday";
}

TEST_F(DateTimeTest, TwelveHourFieldsAndTheMarker) {
  HWND dtp = Make(0, "hh:mm tt");
  ASSERT_TRUE(Set(dtp, Date(2026, 1, 5, 11, 0)));
  Focus(dtp);
  // 11 in the morning steps to 12 in the morning, which is hour 0, and not to noon. The marker
  // stays as it was.
  Key(VK_UP);
  EXPECT_EQ(TextOf(dtp), "12:00 上午") << "the hour turns within its half of the day";
  Key(VK_END);
  // Switching the marker keeps the shown 12 and moves the time by half a day, from hour 0 to hour
  // 12.
  Type("p");
  EXPECT_EQ(TextOf(dtp), "12:00 下午");
  EXPECT_EQ(Get(dtp).wHour, 12);
}

TEST_F(DateTimeTest, ShowNoneKeepsACheckBox) {
  HWND dtp = Make(DTS_SHOWNONE);
  SYSTEMTIME st{};
  EXPECT_EQ(DateTime_GetSystemtime(dtp, &st), static_cast<DWORD>(GDT_VALID));
  EXPECT_TRUE(DateTime_SetSystemtime(dtp, GDT_NONE, nullptr));
  EXPECT_EQ(DateTime_GetSystemtime(dtp, &st), static_cast<DWORD>(GDT_NONE));
  Focus(dtp);
  Key(VK_SPACE);
  EXPECT_EQ(DateTime_GetSystemtime(dtp, &st), static_cast<DWORD>(GDT_VALID));
  Key(VK_SPACE);
  auto changes = Changes();
  // The earlier GDT_NONE call is also within the log's span, so a count of two shows that setting
  // the value from code sends no change notification.
  ASSERT_EQ(changes.size(), 2u);
  EXPECT_EQ(changes[0].flags, static_cast<DWORD>(GDT_VALID));
  EXPECT_EQ(changes[1].flags, static_cast<DWORD>(GDT_NONE));
  Events().clear();
  Key(VK_UP);
  EXPECT_TRUE(Changes().empty()) << "an unchecked picker is not edited";
  Click(dtp, 8, 12);  // the check box
  EXPECT_EQ(DateTime_GetSystemtime(dtp, &st), static_cast<DWORD>(GDT_VALID));
}

TEST_F(DateTimeTest, TheDroppedCalendarChoosesADay) {
  HWND dtp = Make();
  ASSERT_TRUE(Set(dtp, Date(2026, 1, 5, 9, 15)));
  HWND seenInDropDown = nullptr;
  // The handle is read while the notification is being delivered. Reading it after the click could
  // not show that the calendar existed by then.
  TheAnswer() = [&](HWND, UINT msg, WPARAM, LPARAM lParam, LRESULT*) {
    if (msg == WM_NOTIFY && reinterpret_cast<NMHDR*>(lParam)->code == DTN_DROPDOWN) seenInDropDown = DateTime_GetMonthCal(dtp);
    return false;
  };
  EXPECT_EQ(DateTime_GetMonthCal(dtp), nullptr);
  Focus(dtp);
  Events().clear();
  RECT rc;
  GetClientRect(dtp, &rc);
  Click(dtp, rc.right - 4, rc.bottom / 2);  // the drop button
  HWND cal = DateTime_GetMonthCal(dtp);
  ASSERT_NE(cal, nullptr);
  EXPECT_EQ(seenInDropDown, cal) << "the calendar exists when DTN_DROPDOWN arrives";
  EXPECT_TRUE(IsWindowVisible(cal));
  RECT pr, cr;
  GetWindowRect(dtp, &pr);
  GetWindowRect(cal, &cr);
  EXPECT_EQ(cr.top, pr.bottom);
  EXPECT_EQ(cr.left, pr.left);
  SYSTEMTIME sel{};
  ASSERT_TRUE(MonthCal_GetCurSel(cal, &sel));
  EXPECT_TRUE(SameDate(sel, Date(2026, 1, 5)));
  EXPECT_EQ(Codes(dtp), (std::vector<UINT>{DTN_DROPDOWN}));

  Events().clear();
  POINT day = DayPoint(cal, Date(2026, 1, 20));
  Click(cal, day.x, day.y);
  EXPECT_EQ(DateTime_GetMonthCal(dtp), nullptr);
  EXPECT_FALSE(IsWindow(cal));
  std::vector<UINT> codes = Codes(dtp);
  // The new value is announced before the closing, so an owner handling DTN_CLOSEUP can already
  // read the chosen day.
  ASSERT_EQ(codes, (std::vector<UINT>{DTN_DATETIMECHANGE, DTN_CLOSEUP}));
  SYSTEMTIME st = Get(dtp);
  EXPECT_TRUE(SameDate(st, Date(2026, 1, 20)));
  // The calendar supplies a day alone; the picker combines it with the 09:15 it held before.
  EXPECT_EQ(st.wHour, 9) << "the time of day stays";
  EXPECT_EQ(st.wMinute, 15);
  EXPECT_EQ(GetFocus(), dtp);
}

TEST_F(DateTimeTest, EscapeOrAClickElsewhereClosesWithoutAChoice) {
  HWND dtp = Make();
  ASSERT_TRUE(Set(dtp, Date(2026, 1, 5)));
  Focus(dtp);
  Events().clear();
  Key(VK_F4);
  HWND cal = DateTime_GetMonthCal(dtp);
  ASSERT_NE(cal, nullptr);
  Key(VK_RIGHT);  // moves the calendar's selection, not the picker's value
  Key(VK_ESCAPE);
  EXPECT_EQ(DateTime_GetMonthCal(dtp), nullptr);
  EXPECT_EQ(Codes(dtp), (std::vector<UINT>{DTN_DROPDOWN, DTN_CLOSEUP}));
  EXPECT_TRUE(SameDate(Get(dtp), Date(2026, 1, 5)));

  Events().clear();
  // Alt is held down across the Down key and then released, so that the picker sees the
  // combination and later keys arrive plain.
  platform::test::InjectKey(VK_MENU, true);
  Key(VK_DOWN);
  platform::test::InjectKey(VK_MENU, false);
  Pump();
  ASSERT_NE(DateTime_GetMonthCal(dtp), nullptr) << "Alt+Down drops it too";
  Click(parent_, 500, 300);
  EXPECT_EQ(DateTime_GetMonthCal(dtp), nullptr);
  EXPECT_EQ(Codes(dtp), (std::vector<UINT>{DTN_DROPDOWN, DTN_CLOSEUP}));

  // Enter in the calendar chooses its selection.
  Events().clear();
  Key(VK_F4);
  // Down moves the calendar's selection by a week, from 5 to 12 January, and Enter then takes it
  // over.
  Key(VK_DOWN);
  Key(VK_RETURN);
  EXPECT_EQ(DateTime_GetMonthCal(dtp), nullptr);
  EXPECT_TRUE(SameDate(Get(dtp), Date(2026, 1, 12)));
  EXPECT_EQ(Codes(dtp), (std::vector<UINT>{DTN_DROPDOWN, DTN_DATETIMECHANGE, DTN_CLOSEUP}));
}

TEST_F(DateTimeTest, TheCalendarKeepsThePickersRangeAndColours) {
  HWND dtp = Make(DTS_RIGHTALIGN);
  SYSTEMTIME range[2] = {Date(2026, 1, 3), Date(2026, 1, 25)};
  DateTime_SetRange(dtp, GDTR_MIN | GDTR_MAX, range);
  // Set while no calendar exists, so the picker has to remember the colour, like the range, and
  // hand it on when the calendar drops.
  DateTime_SetMonthCalColor(dtp, MCSC_TITLEBK, RGB(200, 0, 0));
  Focus(dtp);
  Key(VK_F4);
  HWND cal = DateTime_GetMonthCal(dtp);
  ASSERT_NE(cal, nullptr);
  SYSTEMTIME got[2];
  EXPECT_EQ(MonthCal_GetRange(cal, got), static_cast<DWORD>(GDTR_MIN | GDTR_MAX));
  EXPECT_TRUE(SameDate(got[1], range[1]));
  EXPECT_EQ(MonthCal_GetColor(cal, MCSC_TITLEBK), RGB(200, 0, 0));
  RECT pr, cr;
  GetWindowRect(dtp, &pr);
  GetWindowRect(cal, &cr);
  EXPECT_EQ(cr.right, pr.right) << "DTS_RIGHTALIGN";
  // A day outside the range cannot be picked.
  Events().clear();
  // 28 January is past the maximum of the 25th but still drawn in the month, so it can be found
  // and clicked.
  POINT day = DayPoint(cal, Date(2026, 1, 28));
  Click(cal, day.x, day.y);
  EXPECT_NE(DateTime_GetMonthCal(dtp), nullptr);
  EXPECT_TRUE(Changes().empty());
  // The refused click left the calendar open, so it is closed from code here.
  DateTime_CloseMonthCal(dtp);
  EXPECT_EQ(DateTime_GetMonthCal(dtp), nullptr);
}

TEST_F(DateTimeTest, TheUpDownStepsTheSelectedField) {
  HWND dtp = Make(DTS_TIMEFORMAT);
  ASSERT_TRUE(Set(dtp, Date(2026, 1, 5, 9, 59, 0)));
  // With DTS_TIMEFORMAT the up-down is a child window of the picker, so it is found by class and
  // clicked in its own coordinates.
  HWND ud = FindWindowEx(dtp, nullptr, UPDOWN_CLASS, nullptr);
  ASSERT_NE(ud, nullptr);
  Focus(dtp);
  Key(VK_RIGHT);  // minutes
  RECT ur;
  GetClientRect(ud, &ur);
  // The upper half steps up and the lower half down. Minute 59 goes to 00 with the hour still 9,
  // and the second click brings 59 back.
  Click(ud, ur.right / 2, ur.bottom / 4);
  EXPECT_EQ(TextOf(dtp), "09:00:00");
  Click(ud, ur.right / 2, ur.bottom * 3 / 4);
  EXPECT_EQ(TextOf(dtp), "09:59:00");
  EXPECT_EQ(Changes().size(), 2u);
  EXPECT_TRUE(Only(WM_VSCROLL, SB_THUMBPOSITION).empty()) << "the up-down talks to the picker only";
}

TEST_F(DateTimeTest, FocusIsReported) {
  // Gives the focus somewhere to go. It is created before the picker because Make clears the log.
  HWND edit = Child("Edit", WS_BORDER, 300, 20, 100, 22, 801);
  HWND dtp = Make();
  Focus(dtp);
  Focus(edit);
  EXPECT_EQ(Codes(dtp), (std::vector<UINT>{static_cast<UINT>(NM_SETFOCUS), static_cast<UINT>(NM_KILLFOCUS)}));
  // The mask compares these two bits alone, since the picker may set other dialog codes too.
  EXPECT_EQ(SendMessage(dtp, WM_GETDLGCODE, 0, 0) & (DLGC_WANTARROWS | DLGC_WANTCHARS),
            DLGC_WANTARROWS | DLGC_WANTCHARS);
}


// X in the format is a field the picker cannot draw itself. It asks the owner for the field's
// size, its text and the effect of a key on it.
TEST_F(DateTimeTest, CallbackFieldsAreFilledAndEditedByTheOwner) {
  HWND dtp = Make(0, "yyyy 'Q'X");
  ASSERT_TRUE(Set(dtp, Date(2026, 5, 10)));
  TheAnswer() = [](HWND, UINT msg, WPARAM, LPARAM lParam, LRESULT*) {
    if (msg != WM_NOTIFY) return false;
    NMHDR* h = reinterpret_cast<NMHDR*>(lParam);
    if (h->code == DTN_FORMATQUERY) {
      reinterpret_cast<NMDATETIMEFORMATQUERY*>(lParam)->szMax = SIZE{30, 12};
    } else if (h->code == DTN_FORMAT) {
      auto* f = reinterpret_cast<NMDATETIMEFORMAT*>(lParam);
      EXPECT_STREQ(f->pszFormat, "X");
      // Integer division turns the month into its quarter: May gives (5 - 1) / 3 + 1 = 2 and
      // August gives (8 - 1) / 3 + 1 = 3.
      std::snprintf(f->szDisplay, sizeof f->szDisplay, "%d", (f->st.wMonth - 1) / 3 + 1);
    } else if (h->code == DTN_WMKEYDOWN) {
      auto* k = reinterpret_cast<NMDATETIMEWMKEYDOWN*>(lParam);
      // The owner edits the time in the structure, and the picker takes it back as its new value:
      // one quarter on from May is August.
      if (k->nVirtKey == VK_UP) k->st.wMonth = static_cast<WORD>(k->st.wMonth + 3);
    }
    return false;
  };
  EXPECT_EQ(TextOf(dtp), "2026 Q2");
  Focus(dtp);
  Key(VK_RIGHT);  // the callback field
  Key(VK_UP);
  EXPECT_EQ(Get(dtp).wMonth, 8);
  EXPECT_EQ(TextOf(dtp), "2026 Q3");
  EXPECT_EQ(Changes().size(), 1u);
}


TEST_F(DateTimeTest, InADialogEscapeClosesTheCalendarNotTheDialog) {
  bool cancelled = false;
  // A DLGPROC is a plain function pointer, so the lambda may not capture. It reaches the test's
  // flag through this static pointer, which is set on each run.
  static bool* seen;
  seen = &cancelled;
  DLGPROC proc = [](HWND, UINT msg, WPARAM wParam, LPARAM) -> INT_PTR {
    // Cancelling is merely noted and the dialog stays open, so the test can go on and must destroy
    // it at the end.
    if (msg == WM_COMMAND && LOWORD(wParam) == IDCANCEL) *seen = true;
    return msg == WM_INITDIALOG;
  };
  DialogTemplate t(WS_POPUP | WS_VISIBLE | WS_CAPTION, 200, 80);
  t.Add(u"SysDateTimePick32", u"", 101, WS_TABSTOP, 10, 10, 100, 14);
  t.Add(u"Edit", u"", 102, WS_BORDER | WS_TABSTOP, 10, 40, 60, 14);
  HWND dlg = CreateDialogIndirectParam(nullptr, t.Get(), parent_, proc, 0);
  ASSERT_NE(dlg, nullptr);
  HWND dtp = GetDlgItem(dlg, 101);
  ASSERT_TRUE(Set(dtp, Date(2026, 1, 5)));
  SetFocus(dtp);
  PumpDialog(dlg);
  // Were the arrows not claimed by the picker, the dialog would use them to move the focus between
  // controls. The focus check below covers that.
  DialogKey(dlg, VK_RIGHT);
  DialogKey(dlg, VK_UP);
  EXPECT_EQ(TextOf(dtp), "2026-02-05") << "the arrows edit the month field";
  EXPECT_EQ(GetFocus(), dtp);
  DialogKey(dlg, VK_F4);
  ASSERT_NE(DateTime_GetMonthCal(dtp), nullptr);
  // While the calendar is open Escape must be used up by closing it. Otherwise the dialog would
  // turn the key into IDCANCEL and set the flag.
  DialogKey(dlg, VK_ESCAPE);
  EXPECT_EQ(DateTime_GetMonthCal(dtp), nullptr);
  EXPECT_FALSE(cancelled);
  DialogKey(dlg, VK_ESCAPE);
  EXPECT_TRUE(cancelled) << "with the calendar closed Escape is the dialog's again";
  DestroyWindow(dlg);
}

}  // namespace
