// Writes pictures of the up-down, progress, tab, tool tip, date-time picker and month
// calendar controls in their states to screenshots/controls for people to look at.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "comctl_basic_test.h"
#include "platform/clock.h"
#include "platform/testing/capture.h"

namespace {

using namespace basictest;

// Puts each control into one state after another on a shared parent window and saves a PNG of
// every state. The fixture fixes the time zone and holds a manual clock, which the marquee and
// tool tip loops advance in fixed steps, pumping messages after each one. A section creates its
// controls, drives them by messages or injected input, takes the pictures and destroys the
// windows, since the next section uses the same spot. The expectations check that pictures were
// written and that the tips and the dropped calendar appeared, not what the pictures look like.
class ComctlBasicScreenshots : public BasicCtlTest {
 protected:
  // Time zone and clock are set before the base SetUp creates the parent window, so both are in
  // place from the first message on. The parent then grows from 640 by 420 to 900 by 700: the last
  // date picker reaches x = 540 + 160 = 700.
  void SetUp() override {
    UseChinaTime();
    clock_ = std::make_unique<platform::ManualClock>();
    BasicCtlTest::SetUp();
    std::filesystem::create_directories(Dir());
    SetWindowPos(parent_, nullptr, 0, 0, 900, 700, SWP_NOMOVE | SWP_NOZORDER);
  }
  // Reverse order of SetUp: the base class destroys the windows and pumps their last messages
  // while the clock still exists.
  void TearDown() override {
    BasicCtlTest::TearDown();
    clock_.reset();
  }
  static std::string Dir() { return "screenshots/controls"; }
  void Shot(HWND hwnd, const std::string& name) {
    Pump();
    EXPECT_TRUE(platform::test::CaptureWindowToPng(hwnd, Dir() + "/" + name + ".png")) << name;
  }
  // The screen rectangle around several windows.
  void ShotAround(std::initializer_list<HWND> windows, const std::string& name) {
    Pump();
    // An empty rectangle means that no window has been taken yet; the first one replaces it and
    // later ones widen it. Windows at (10,10)-(100,32) and (100,10)-(116,32) give
    // (10,10)-(116,32), and the margin makes that (6,6)-(120,36).
    RECT all{0, 0, 0, 0};
    for (HWND w : windows) {
      RECT r;
      GetWindowRect(w, &r);
      if (IsRectEmpty(&all))
        all = r;
      else
        UnionRect(&all, &all, &r);
    }
    InflateRect(&all, 4, 4);
    EXPECT_TRUE(platform::test::CaptureScreenToPng(Dir() + "/" + name + ".png", &all)) << name;
  }
  void Clear() {
    // Asks the parent for its first child again after each destruction, because a destroyed handle
    // can't lead to its next sibling.
    for (HWND c = GetWindow(parent_, GW_CHILD); c; c = GetWindow(parent_, GW_CHILD)) DestroyWindow(c);
    Pump();
  }
  static void AddTabs(HWND tab, int n) {
    const char* names[] = {"行情", "下单", "持仓", "成交", "委托", "资金", "图表", "预警", "设置", "帮助"};
    for (int i = 0; i < n; ++i) {
      TCITEM it{};
      it.mask = TCIF_TEXT;
      it.pszText = const_cast<char*>(names[i % 10]);
      TabCtrl_InsertItem(tab, i, &it);
    }
  }
  std::unique_ptr<platform::ManualClock> clock_;
};

// For people to look at, compared with nothing: scripts/pictures writes it.
TEST_F(ComctlBasicScreenshots, DISABLED_PicturesOfEachControlInItsStates) {
  // Up-down: with a buddy, pressed, horizontal, disabled.
  HWND edit = Child("Edit", 0, 20, 20, 90, 22, 1, nullptr, WS_EX_CLIENTEDGE);
  HWND ud = Child(UPDOWN_CLASS, UDS_ALIGNRIGHT | UDS_SETBUDDYINT | UDS_ARROWKEYS, 0, 0, 16, 22, 2);
  // The buddy is attached before range and position are set, so the edit shows the number.
  // UDS_ALIGNRIGHT then moves the arrows to the edit's right edge, so their creation position of
  // 0, 0 doesn't matter.
  SendMessage(ud, UDM_SETBUDDY, reinterpret_cast<WPARAM>(edit), 0);
  SendMessage(ud, UDM_SETRANGE32, 0, 100000);
  SendMessage(ud, UDM_SETPOS32, 0, 12500);
  ShotAround({edit, ud}, "updown_buddy");
  RECT ur;
  GetClientRect(ud, &ur);
  // A quarter of the way down lies in the upper arrow. The button stays down during the picture
  // and is released afterwards.
  Press(ud, ur.right / 2, ur.bottom / 4, true);
  ShotAround({edit, ud}, "updown_pressed");
  Press(ud, ur.right / 2, ur.bottom / 4, false);
  HWND horz = Child(UPDOWN_CLASS, UDS_HORZ, 150, 20, 36, 18, 3);
  Shot(horz, "updown_horizontal");
  EnableWindow(horz, FALSE);
  Shot(horz, "updown_disabled");
  Clear();

  // Progress bars.
  HWND bar = Child(PROGRESS_CLASS, 0, 20, 20, 240, 20, 10);
  SendMessage(bar, PBM_SETPOS, 0, 0);
  Shot(bar, "progress_empty");
  SendMessage(bar, PBM_SETPOS, 45, 0);
  Shot(bar, "progress_blocks");
  HWND smooth = Child(PROGRESS_CLASS, PBS_SMOOTH, 20, 60, 240, 20, 11);
  SendMessage(smooth, PBM_SETPOS, 70, 0);
  SendMessage(smooth, PBM_SETBARCOLOR, 0, RGB(200, 40, 40));
  Shot(smooth, "progress_smooth_coloured");
  HWND vert = Child(PROGRESS_CLASS, PBS_VERTICAL, 300, 20, 22, 160, 12);
  SendMessage(vert, PBM_SETPOS, 60, 0);
  Shot(vert, "progress_vertical");
  HWND marquee = Child(PROGRESS_CLASS, PBS_MARQUEE, 20, 100, 240, 20, 13);
  SendMessage(marquee, PBM_SETMARQUEE, TRUE, 30);
  // Twelve steps of 30 ms, the marquee's own interval, move the clock by 360 ms; the pump in each
  // step lets a due timer run before time goes on.
  for (int i = 0; i < 12; ++i) {
    clock_->AdvanceMs(30);
    Pump();
  }
  Shot(marquee, "progress_marquee");
  Clear();

  // Tabs: each side, buttons, rows, scrolling, focus, disabled.
  struct {
    DWORD style;
    const char* name;
    int w, h, n;
  } tabs[] = {{0, "tab_top", 360, 160, 4},
              {TCS_BOTTOM, "tab_bottom", 360, 160, 4},
              {TCS_VERTICAL | TCS_MULTILINE, "tab_left", 300, 220, 4},
              {TCS_VERTICAL | TCS_RIGHT | TCS_MULTILINE, "tab_right", 300, 220, 4},
              {TCS_BUTTONS, "tab_buttons", 360, 80, 4},
              {TCS_BUTTONS | TCS_FLATBUTTONS, "tab_flat_buttons", 360, 80, 4},
              {TCS_MULTILINE, "tab_multiline", 260, 180, 10},
              {0, "tab_scrolling", 260, 120, 10}};
  for (const auto& t : tabs) {
    HWND tab = Child(WC_TABCONTROL, t.style, 20, 20, t.w, t.h, 20);
    AddTabs(tab, t.n);
    TabCtrl_SetCurSel(tab, 1);
    if (t.style & TCS_FLATBUTTONS) SendMessage(tab, TCM_SETEXTENDEDSTYLE, 0, TCS_EX_FLATSEPARATORS);
    Shot(tab, t.name);
    // Style 0 stands in the table twice, with 4 and with 10 tabs. The count picks the first, so
    // the scrolling entry doesn't overwrite the focused and disabled pictures.
    if (t.style == 0 && t.n == 4) {
      SetFocus(tab);
      Shot(tab, "tab_focused");
      EnableWindow(tab, FALSE);
      Shot(tab, "tab_disabled");
    }
    DestroyWindow(tab);
  }
  Clear();

  // Tool tips: plain, wrapped, balloon with a title.
  HWND area = Child(RecordingClass(), 0, 20, 20, 300, 100, 30);
  struct {
    DWORD style;
    const char* name;
    const char* text;
    int maxWidth;
  } tips[] = {{TTS_ALWAYSTIP, "tooltip", "最新价 3,521.0", -1},
              {TTS_ALWAYSTIP, "tooltip_multiline", "A long explanation that wraps over several lines of the tip", 140},
              {TTS_ALWAYSTIP | TTS_BALLOON, "tooltip_balloon", "Balloon text below its title", -1}};
  for (const auto& t : tips) {
    HWND tip = CreateWindowEx(0, TOOLTIPS_CLASS, nullptr, WS_POPUP | t.style, 0, 0, 0, 0, parent_, nullptr, nullptr,
                              nullptr);
    TOOLINFO ti{};
    ti.cbSize = sizeof ti;
    // With TTF_SUBCLASS the tip watches the area's mouse messages itself, so the test relays none.
    ti.uFlags = TTF_SUBCLASS;
    ti.hwnd = area;
    ti.uId = 1;
    ti.rect = RECT{0, 0, 300, 100};
    ti.lpszText = const_cast<char*>(t.text);
    SendMessage(tip, TTM_ADDTOOL, 0, reinterpret_cast<LPARAM>(&ti));
    SendMessage(tip, TTM_SETMAXTIPWIDTH, 0, t.maxWidth);
    if (t.style & TTS_BALLOON) SendMessage(tip, TTM_SETTITLE, TTI_INFO, reinterpret_cast<LPARAM>("标题"));
    MoveTo(area, 40, 40);
    MoveTo(area, 41, 40);
    // The pointer rests inside the tool's rectangle while the clock moves 12 * 50 = 600 ms; the
    // tip must be up by then.
    for (int i = 0; i < 12; ++i) {
      clock_->AdvanceMs(50);
      Pump();
    }
    EXPECT_TRUE(IsWindowVisible(tip)) << t.name;
    Shot(tip, t.name);
    DestroyWindow(tip);
    // Takes the pointer off the area, so that the next tip begins with the mouse coming in again.
    MoveTo(parent_, 600, 600);
  }
  Clear();

  // Date-time pickers and the dropped calendar.
  HWND date = Child(DATETIMEPICK_CLASS, WS_TABSTOP, 20, 20, 160, 24, 40);
  Shot(date, "datetime_short");
  SetFocus(date);
  Key(VK_RIGHT);
  Shot(date, "datetime_focused_month");
  HWND time = Child(DATETIMEPICK_CLASS, DTS_TIMEFORMAT, 200, 20, 120, 24, 41);
  Shot(time, "datetime_time_updown");
  HWND none = Child(DATETIMEPICK_CLASS, DTS_SHOWNONE | DTS_LONGDATEFORMAT, 340, 20, 180, 24, 42);
  DateTime_SetSystemtime(none, GDT_NONE, nullptr);
  Shot(none, "datetime_shownone_unchecked");
  HWND off = Child(DATETIMEPICK_CLASS, 0, 540, 20, 160, 24, 43);
  EnableWindow(off, FALSE);
  Shot(off, "datetime_disabled");
  SetFocus(date);
  Key(VK_F4);
  // The calendar window exists only while it is dropped down, so its handle is fetched between F4
  // and Escape.
  HWND cal = DateTime_GetMonthCal(date);
  ASSERT_NE(cal, nullptr);
  ShotAround({date, cal}, "datetime_dropped");
  Key(VK_ESCAPE);
  Clear();

  // Month calendars.
  struct {
    DWORD style;
    const char* name;
    int months;
  } cals[] = {{0, "monthcal", 1},
              {MCS_WEEKNUMBERS, "monthcal_weeknumbers", 1},
              {0, "monthcal_three_months", 3},
              {MCS_MULTISELECT | MCS_NOTODAYCIRCLE, "monthcal_range", 1}};
  for (const auto& c : cals) {
    HWND m = Child(MONTHCAL_CLASS, c.style | WS_BORDER, 20, 20, 10, 10, 50);
    RECT need;
    MonthCal_GetMinReqRect(m, &need);
    // The minimum size is that of one month without a frame. The width is multiplied by the months
    // wanted, and AdjustWindowRectEx then adds the border; without it the client area would be too
    // small for the last month.
    RECT frame{0, 0, need.right * c.months, need.bottom};
    AdjustWindowRectEx(&frame, static_cast<DWORD>(GetWindowLong(m, GWL_STYLE)), FALSE, 0);
    SetWindowPos(m, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top, SWP_NOMOVE | SWP_NOZORDER);
    if (c.style & MCS_MULTISELECT) {
      SYSTEMTIME range[2] = {Date(2026, 1, 12), Date(2026, 1, 16)};
      MonthCal_SetSelRange(m, range);
    }
    Shot(m, c.name);
    DestroyWindow(m);
  }
  HWND limited = Child(MONTHCAL_CLASS, WS_BORDER, 20, 20, 10, 10, 51);
  RECT need;
  MonthCal_GetMinReqRect(limited, &need);
  SetWindowPos(limited, nullptr, 0, 0, need.right + 2, need.bottom + 2, SWP_NOMOVE | SWP_NOZORDER);
  SYSTEMTIME range[2] = {Date(2026, 1, 3), Date(2026, 1, 20)};
  MonthCal_SetRange(limited, GDTR_MIN | GDTR_MAX, range);
  Shot(limited, "monthcal_limited_range");
  EXPECT_TRUE(std::filesystem::exists(Dir() + "/monthcal_limited_range.png"));
}

}  // namespace
