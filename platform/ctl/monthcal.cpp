// The month calendar (SysMonthCal32): one or more months in a grid, a selected day (or
// range), a range of selectable days and a "today" line; also the pop-up of the date-time
// picker.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "comctl_basic_internal.h"
#include "platform/winnls.h"

namespace platform::ctl {
namespace {

constexpr UINT_PTR kTimerScroll = 1;  // repeats a held scroll button
// A held button waits 500 ms before its first repeat and then repeats every 250 ms, so a quick
// click scrolls once.
constexpr UINT kScrollDelayMs = 500, kScrollRepeatMs = 250;
constexpr int kMargin = 6;  // inside a month's block, left and right
// Layout shrinks the grid until it has no more months than this.
constexpr int kMaxMonths = 12;

// Pixel sizes worked out by Measure. weekW is 0 without week numbers and todayH is 0 without the
// today line, so the rectangle functions can add them unconditionally.
struct Metrics {
  int cellW = 0, cellH = 0, titleH = 0, headerH = 0, weekW = 0, monthW = 0, monthH = 0, todayH = 0;
};

// State of one window, created at WM_NCCREATE and deleted at WM_NCDESTROY. SetSelection keeps
// selStart no later than selEnd. Layout fills m, cols, rows and origin, and painting and hit
// testing both rely on them, so anything that changes sizes has to run Layout again.
struct MonthCal {
  HWND hwnd = nullptr;
  SYSTEMTIME selStart{}, selEnd{};  // dates only
  SYSTEMTIME today{};
  bool todaySet = false;
  int firstYear = 0, firstMonth = 0;  // the first month shown
  date::Range range;
  int maxSel = 7;
  int firstDay = -1;  // 0 Monday .. 6 Sunday; -1 the locale's
  // Months moved per scroll; zero or less means as many as are visible.
  int monthDelta = 0;
  COLORREF colors[6] = {CLR_DEFAULT, CLR_DEFAULT, CLR_DEFAULT, CLR_DEFAULT, CLR_DEFAULT, CLR_DEFAULT};
  HFONT font = nullptr;
  std::vector<MONTHDAYSTATE> dayState;  // one per month from the leading partial month on
  HWND picker = nullptr;                // dropped down for this date-time picker
  // Mouse.
  bool selecting = false;
  // The end of a range that stays put while a drag or Shift moves the other end.
  SYSTEMTIME anchor{};
  int scrolling = 0;  // -1 or +1 while a scroll button is held
  Metrics m;
  int cols = 1, rows = 1;
  POINT origin{0, 0};  // of the grid of months
};

// Does not check its arguments. The time stays zero and the day of the week is worked out from the
// date.
SYSTEMTIME MakeDate(int y, int mo, int d) {
  SYSTEMTIME st{};
  st.wYear = static_cast<WORD>(y);
  st.wMonth = static_cast<WORD>(mo);
  st.wDay = static_cast<WORD>(d);
  st.wDayOfWeek = static_cast<WORD>(date::DayOfWeek(st));
  return st;
}

// Besides dropping the time, this recomputes wDayOfWeek, so a wrong value from a caller does not
// survive.
SYSTEMTIME DateOnly(const SYSTEMTIME& st) { return MakeDate(st.wYear, st.wMonth, st.wDay); }

// The calendar's own limits: the Gregorian calendar as Windows adopted it.
SYSTEMTIME CalendarEarliest() { return MakeDate(1752, 9, 14); }
SYSTEMTIME CalendarLatest() { return MakeDate(9999, 12, 31); }

// A date set with MCM_SETTODAY stays fixed; otherwise the clock is read on each call, so the day
// can change between paints.
SYSTEMTIME Today(const MonthCal& s) { return s.todaySet ? s.today : DateOnly(date::Now()); }

COLORREF DefaultColor(int which) {
  switch (which) {
    case MCSC_BACKGROUND:
      return GetSysColor(COLOR_WINDOW);
    case MCSC_TEXT:
      return GetSysColor(COLOR_WINDOWTEXT);
    case MCSC_TITLEBK:
      return GetSysColor(COLOR_ACTIVECAPTION);
    case MCSC_TITLETEXT:
      return GetSysColor(COLOR_WINDOW);
    case MCSC_MONTHBK:
      return GetSysColor(COLOR_WINDOW);
    case MCSC_TRAILINGTEXT:
      return GetSysColor(COLOR_GRAYTEXT);
  }
  return 0;
}

// CLR_DEFAULT is resolved at each use, so a change of the system colours shows at the next paint.
// which must be a valid index into colors.
COLORREF Color(const MonthCal& s, int which) {
  return s.colors[which] == CLR_DEFAULT ? DefaultColor(which) : s.colors[which];
}

// First day of the week, 0 Sunday .. 6 Saturday.
int FirstWeekday(const MonthCal& s) {
  // The control and the locale count from Monday as 0, while the result counts from Sunday as 0: a
  // stored 6 (Sunday) becomes (6 + 1) % 7 = 0.
  int monday0 = s.firstDay;
  if (monday0 < 0) monday0 = std::clamp(std::atoi(date::LocaleFormat(LOCALE_IFIRSTDAYOFWEEK).c_str()), 0, 6);
  return (monday0 + 1) % 7;
}

bool Selectable(const MonthCal& s, const SYSTEMTIME& st) {
  // The calendar's fixed limits apply even when the program has set no range of its own.
  if (date::CompareDate(st, CalendarEarliest()) < 0 || date::CompareDate(st, CalendarLatest()) > 0) return false;
  return s.range.Contains(st, true);
}

// Numbers the months consecutively so that month arithmetic needs no carry: September 1752 is 1752
// * 12 + 8 = 21032. Dividing by 12 gives the year back, and the remainder plus 1 the month.
int MonthIndex(int y, int mo) { return y * 12 + (mo - 1); }
int VisibleMonths(const MonthCal& s) { return s.cols * s.rows; }

// k may lie outside the grid. With January 2024 first (24288), k = -1 gives 24287, which is
// December 2023.
void MonthAt(const MonthCal& s, int k, int* y, int* mo) {
  int idx = MonthIndex(s.firstYear, s.firstMonth) + k;
  *y = idx / 12;
  *mo = idx % 12 + 1;
}

std::string DayName(int sunday0, bool shortest) {
  // The locale's day names start with Monday, so Sunday (0) maps to offset 6.
  int monday0 = (sunday0 + 6) % 7;
  std::string name = date::LocaleFormat(LOCALE_SABBREVDAYNAME1 + static_cast<LCTYPE>(monday0));
  if (shortest && !name.empty()) {
    // The last character: "周一" shows as "一".
    const char* p = name.c_str();
    const char* last = p;
    // Steps by whole characters with CharNext, because the last byte alone could be half of a
    // double-byte character.
    while (*p) {
      last = p;
      p = CharNext(p);
    }
    name = last;
  }
  return name;
}

// Follows the order and separators of the locale's short date, token by token.
std::string TodayText(const MonthCal& s) {
  SYSTEMTIME t = Today(s);
  std::string out = "今天: ";
  for (const date::Token& tok : date::ParseFormat(date::LocaleFormat(LOCALE_SSHORTDATE))) out += date::TokenText(tok, t);
  return out;
}

std::string TitleText(int y, int mo) {
  std::string out;
  for (const date::Token& tok : date::ParseFormat(date::LocaleFormat(LOCALE_SYEARMONTH)))
    out += date::TokenText(tok, MakeDate(y, mo, 1));
  return out;
}

// Creates a new font on each call, which the caller must delete after selecting it out of its DC.
HFONT BoldOf(HFONT font) {
  LOGFONTA lf{};
  GetObject(font, sizeof lf, &lf);
  lf.lfWeight = FW_BOLD;
  return CreateFontIndirect(&lf);
}

// Works from the font, the style and the texts, not from the window's size. With a text height of
// 16 and a widest text of 24, a cell is 30 x 18, the title 24 high and the header 20. Without week
// numbers a month is then 12 + 7 * 30 = 222 wide and 2 + 24 + 4 + 20 + 108 + 4 = 162 high, before
// any widening for the today line.
Metrics Measure(const MonthCal& s) {
  Metrics m;
  HDC dc = GetDC(s.hwnd);
  HGDIOBJ old = SelectObject(dc, ControlFont(s.font));
  TEXTMETRIC tm;
  GetTextMetrics(dc, &tm);
  SIZE sz;
  GetTextExtentPoint32(dc, "00", 2, &sz);
  // A column must hold two digits as well as the widest day name.
  int widest = sz.cx;
  bool shortest = (StyleBits(s.hwnd) & MCS_SHORTDAYSOFWEEK) != 0;
  for (int d = 0; d < 7; ++d) {
    std::string name = DayName(d, shortest);
    GetTextExtentPoint32(dc, name.c_str(), static_cast<int>(name.size()), &sz);
    widest = std::max<int>(widest, sz.cx);
  }
  m.cellH = tm.tmHeight + 2;
  m.cellW = widest + 6;
  m.titleH = tm.tmHeight + 8;
  m.headerH = m.cellH + 2;
  m.weekW = (StyleBits(s.hwnd) & MCS_WEEKNUMBERS) ? m.cellW : 0;
  m.monthW = 2 * kMargin + m.weekW + 7 * m.cellW;
  m.monthH = 2 + m.titleH + 4 + m.headerH + 6 * m.cellH + 4;
  if (!(StyleBits(s.hwnd) & MCS_NOTODAY)) {
    std::string today = TodayText(s);
    GetTextExtentPoint32(dc, today.c_str(), static_cast<int>(today.size()), &sz);
    m.todayH = m.cellH + 4;
    // Even a single month must be wide enough for the today line: its text, both margins and one
    // cell for the mark before it.
    m.monthW = std::max<int>(m.monthW, sz.cx + 2 * kMargin + m.cellW);
  }
  SelectObject(dc, old);
  ReleaseDC(s.hwnd, dc);
  return m;
}

// Fits as many whole months as the client area holds, at least one, after setting aside the today
// line. The first month shown is left alone, so callers that change the grid also use
// EnsureVisible where the selection must stay in view.
void Layout(MonthCal& s) {
  s.m = Measure(s);
  RECT rc;
  GetClientRect(s.hwnd, &rc);
  int w = rc.right - rc.left, h = rc.bottom - rc.top - s.m.todayH;
  s.cols = std::max(1, w / std::max(1, s.m.monthW));
  s.rows = std::max(1, h / std::max(1, s.m.monthH));
  // Takes from the longer side first: 5 x 4 becomes 4 x 4, then 4 x 3, which is 12 months.
  while (s.cols * s.rows > kMaxMonths) {
    if (s.cols > s.rows)
      --s.cols;
    else
      --s.rows;
  }
  // Centres the grid; in a window too small for one month it starts at the top left and is cut off
  // on the right and below.
  s.origin.x = std::max(0, (w - s.cols * s.m.monthW) / 2);
  s.origin.y = std::max(0, (h - s.rows * s.m.monthH) / 2);
}

RECT MonthRect(const MonthCal& s, int k) {
  // Months run left to right and then down: with 3 columns, k = 4 is column 1 of row 1.
  int col = k % s.cols, row = k / s.cols;
  int x = s.origin.x + col * s.m.monthW, y = s.origin.y + row * s.m.monthH;
  return RECT{x, y, x + s.m.monthW, y + s.m.monthH};
}

RECT TitleRect(const MonthCal& s, int k) {
  RECT r = MonthRect(s, k);
  return RECT{r.left + 2, r.top + 2, r.right - 2, r.top + 2 + s.m.titleH};
}

// These two give the top left corner of the day cells. Paint and HitTest both use them, so a click
// lands on the day drawn there.
int DaysTop(const MonthCal& s, int k) { return TitleRect(s, k).bottom + 4 + s.m.headerH; }
int DaysLeft(const MonthCal& s, int k) { return MonthRect(s, k).left + kMargin + s.m.weekW; }

RECT PrevButton(const MonthCal& s) {
  RECT t = TitleRect(s, 0);
  int b = s.m.titleH - 4;
  return RECT{t.left + 2, t.top + 2, t.left + 2 + b, t.bottom - 2};
}

RECT NextButton(const MonthCal& s) {
  // The last month of the top row, not the last month of the grid. With one column both buttons
  // share the title of month 0.
  RECT t = TitleRect(s, s.cols - 1);
  int b = s.m.titleH - 4;
  return RECT{t.right - 2 - b, t.top + 2, t.right - 2, t.bottom - 2};
}

RECT TodayRect(const MonthCal& s) {
  RECT rc;
  GetClientRect(s.hwnd, &rc);
  // The line sits right under the grid, not at the bottom of the client area.
  int top = s.origin.y + s.rows * s.m.monthH;
  return RECT{s.origin.x + kMargin, top, s.origin.x + s.cols * s.m.monthW - kMargin, top + s.m.todayH};
}

// Days of the previous month before the 1st in a month's grid: at least one, so a month
// always shows some of the months on either side.
int LeadingDays(const MonthCal& s, int y, int mo) {
  // With weeks starting on Sunday, a month whose 1st is a Wednesday has (3 - 0 + 7) % 7 = 3
  // leading days. One that starts on a Sunday gives 0, which becomes a full week of 7.
  int lead = (date::DayOfWeek(MakeDate(y, mo, 1)) - FirstWeekday(s) + 7) % 7;
  return lead == 0 ? 7 : lead;
}

// The date in row/column of month k's grid; *part is -1 before the month, 0 in it, 1 after.
SYSTEMTIME CellDate(const MonthCal& s, int k, int row, int col, int* part) {
  int y, mo;
  MonthAt(s, k, &y, &mo);
  // index counts days from the 1st: with 3 leading days, row 0 column 3 is index 0, the 1st. At
  // most 7 leading days leave 35 of the 42 cells, so a month of 31 days fits in the six rows.
  int index = row * 7 + col - LeadingDays(s, y, mo);
  SYSTEMTIME first = MakeDate(y, mo, 1);
  SYSTEMTIME d = date::AddDays(first, index);
  *part = index < 0 ? -1 : index >= date::DaysIn(y, mo) ? 1 : 0;
  return DateOnly(d);
}

// Trailing days show only before the first month and after the last.
bool CellShown(const MonthCal& s, int k, int part) {
  if (part == 0) return true;
  if (StyleBits(s.hwnd) & MCS_NOTRAILINGDATES) return false;
  // Between neighbouring months the cells stay empty, otherwise the same day would appear twice in
  // the grid.
  return (part < 0 && k == 0) || (part > 0 && k == VisibleMonths(s) - 1);
}

bool InSelection(const MonthCal& s, const SYSTEMTIME& d) {
  return date::CompareDate(d, s.selStart) >= 0 && date::CompareDate(d, s.selEnd) <= 0;
}

// The day-state months run from the leading partial month to the trailing one.
int DayStateIndex(const MonthCal& s, const SYSTEMTIME& d) {
  // The month before the first one shown has index 0 and the first one shown has index 1, the same
  // order in which RequestDayState asks for them.
  int idx = MonthIndex(d.wYear, d.wMonth) - (MonthIndex(s.firstYear, s.firstMonth) - 1);
  return idx;
}

bool Bold(const MonthCal& s, const SYSTEMTIME& d) {
  if (!(StyleBits(s.hwnd) & MCS_DAYSTATE)) return false;
  int idx = DayStateIndex(s, d);
  // Months for which the owner supplied no state are drawn without bold days.
  if (idx < 0 || idx >= static_cast<int>(s.dayState.size())) return false;
  // Bit 0 stands for the 1st of the month, so the 15th is bit 14.
  return (s.dayState[idx] >> (d.wDay - 1)) & 1;
}

// Draws the whole client area, background included, which is why WM_ERASEBKGND has nothing to do.
// It changes no state, so WM_PRINTCLIENT can use it with another DC.
void Paint(MonthCal& s, HDC dc) {
  RECT rc;
  GetClientRect(s.hwnd, &rc);
  FillSolid(dc, rc, Color(s, MCSC_BACKGROUND));
  HFONT font = ControlFont(s.font);
  HFONT bold = BoldOf(font);
  HGDIOBJ oldFont = SelectObject(dc, font);
  SetBkMode(dc, TRANSPARENT);
  DWORD style = StyleBits(s.hwnd);
  // Read once, so every month in this paint compares with the same day.
  SYSTEMTIME today = Today(s);
  bool focused = GetFocus() == s.hwnd;
  int months = VisibleMonths(s);
  for (int k = 0; k < months; ++k) {
    int y, mo;
    MonthAt(s, k, &y, &mo);
    RECT block = MonthRect(s, k);
    FillSolid(dc, block, Color(s, MCSC_MONTHBK));
    RECT title = TitleRect(s, k);
    FillSolid(dc, title, Color(s, MCSC_TITLEBK));
    SelectObject(dc, bold);
    SetTextColor(dc, Color(s, MCSC_TITLETEXT));
    std::string t = TitleText(y, mo);
    DrawText(dc, t.c_str(), static_cast<int>(t.size()), &title, DT_SINGLELINE | DT_CENTER | DT_VCENTER | DT_NOPREFIX);
    SelectObject(dc, font);
    if (k == 0) {
      RECT b = PrevButton(s);
      DrawFrameControl(dc, &b, DFC_SCROLL, DFCS_SCROLLLEFT | (s.scrolling < 0 ? DFCS_PUSHED : 0));
    }
    if (k == s.cols - 1) {
      RECT b = NextButton(s);
      DrawFrameControl(dc, &b, DFC_SCROLL, DFCS_SCROLLRIGHT | (s.scrolling > 0 ? DFCS_PUSHED : 0));
    }
    // Names of the days and the line under them.
    int left = DaysLeft(s, k), headTop = title.bottom + 4;
    SetTextColor(dc, Color(s, MCSC_TITLEBK));
    for (int c = 0; c < 7; ++c) {
      std::string name = DayName((FirstWeekday(s) + c) % 7, (style & MCS_SHORTDAYSOFWEEK) != 0);
      RECT cell{left + c * s.m.cellW, headTop, left + (c + 1) * s.m.cellW, headTop + s.m.cellH};
      DrawText(dc, name.c_str(), static_cast<int>(name.size()), &cell, DT_SINGLELINE | DT_CENTER | DT_VCENTER | DT_NOPREFIX);
    }
    RECT line{left, headTop + s.m.cellH, left + 7 * s.m.cellW, headTop + s.m.cellH + 1};
    FillSolid(dc, line, Color(s, MCSC_TRAILINGTEXT));
    int top = DaysTop(s, k);
    if (s.m.weekW) {
      RECT sep{left - 2, top, left - 1, top + 6 * s.m.cellH};
      FillSolid(dc, sep, Color(s, MCSC_TRAILINGTEXT));
    }
    for (int r = 0; r < 6; ++r) {
      if (s.m.weekW) {
        int part;
        SYSTEMTIME d = CellDate(s, k, r, 0, &part);
        int last;
        SYSTEMTIME e = CellDate(s, k, r, 6, &last);
        // Rows that are entirely outside the month get a number only where their days are shown.
        if (part == 0 || last == 0 || CellShown(s, k, part)) {
          char wk[8];
          // Takes the row's first day when it lies in this month, otherwise its last day.
          std::snprintf(wk, sizeof wk, "%d", date::IsoWeek(part == 0 ? d : e));
          RECT cell{left - s.m.weekW, top + r * s.m.cellH, left - 2, top + (r + 1) * s.m.cellH};
          SetTextColor(dc, Color(s, MCSC_TRAILINGTEXT));
          DrawText(dc, wk, -1, &cell, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
        }
      }
      for (int c = 0; c < 7; ++c) {
        int part;
        SYSTEMTIME d = CellDate(s, k, r, c, &part);
        if (!CellShown(s, k, part)) continue;
        RECT cell{left + c * s.m.cellW, top + r * s.m.cellH, left + (c + 1) * s.m.cellW, top + (r + 1) * s.m.cellH};
        // A trailing day is never highlighted, even when its date is selected.
        bool selected = part == 0 && InSelection(s, d);
        if (selected) {
          RECT hi = cell;
          InflateRect(&hi, -1, 0);
          FillSolid(dc, hi, Color(s, MCSC_TITLEBK));
        }
        // Being outside the month or not selectable wins over being selected, so such a day is
        // gray even on the highlight.
        COLORREF fg = part != 0 || !Selectable(s, d) ? Color(s, MCSC_TRAILINGTEXT)
                      : selected                    ? Color(s, MCSC_MONTHBK)
                                                    : Color(s, MCSC_TEXT);
        SetTextColor(dc, fg);
        bool isBold = part == 0 && Bold(s, d);
        if (isBold) SelectObject(dc, bold);
        char num[8];
        std::snprintf(num, sizeof num, "%d", d.wDay);
        RECT tr = cell;
        tr.right -= 3;
        DrawText(dc, num, -1, &tr, DT_SINGLELINE | DT_RIGHT | DT_VCENTER);
        // Back to the normal font for the next cell; the loop expects it to be selected.
        if (isBold) SelectObject(dc, font);
        if (part == 0 && !(style & MCS_NOTODAYCIRCLE) && date::CompareDate(d, today) == 0) {
          HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
          RECT ring = cell;
          FrameRect(dc, &ring, red);
          DeleteObject(red);
        }
        // The focus rectangle marks the last selected day, the one Key starts from.
        if (focused && part == 0 && date::CompareDate(d, s.selEnd) == 0) {
          RECT f = cell;
          InflateRect(&f, -1, -1);
          DrawFocusRect(dc, &f);
        }
      }
    }
  }
  if (!(style & MCS_NOTODAY)) {
    RECT tr = TodayRect(s);
    SelectObject(dc, bold);
    SetTextColor(dc, Color(s, MCSC_TEXT));
    RECT text = tr;
    if (!(style & MCS_NOTODAYCIRCLE)) {
      HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
      RECT mark{tr.left, tr.top + 3, tr.left + s.m.cellW - 4, tr.bottom - 3};
      FrameRect(dc, &mark, red);
      DeleteObject(red);
      // Makes room for the mark, which takes up the width of one cell.
      text.left += s.m.cellW;
    }
    std::string t = TodayText(s);
    DrawText(dc, t.c_str(), static_cast<int>(t.size()), &text, DT_SINGLELINE | DT_LEFT | DT_VCENTER | DT_NOPREFIX);
  }
  // The bold font must be out of the DC before it can be deleted.
  SelectObject(dc, oldFont);
  DeleteObject(bold);
}

void Invalidate(MonthCal& s) { InvalidateRect(s.hwnd, nullptr, TRUE); }

// A dropped-down calendar reports to its picker, not to its parent window.
HWND Target(const MonthCal& s) { return s.picker ? s.picker : GetParent(s.hwnd); }

LRESULT Notify(MonthCal& s, NMHDR* hdr, UINT code) {
  return SendNotify(Target(s), s.hwnd, static_cast<UINT_PTR>(GetDlgCtrlID(s.hwnd)), hdr, code);
}

void NotifySelection(MonthCal& s, UINT code) {
  NMSELCHANGE nm{};
  nm.stSelStart = s.selStart;
  nm.stSelEnd = s.selEnd;
  Notify(s, &nm.nmhdr, code);
}

// Asks the owner which days to draw bold (MCS_DAYSTATE).
void RequestDayState(MonthCal& s) {
  if (!(StyleBits(s.hwnd) & MCS_DAYSTATE)) return;
  // One month more on each side, for the leading and trailing days: a single visible month asks
  // for 3 states. They start at zero, so an owner that ignores the request gets no bold days.
  int count = VisibleMonths(s) + 2;
  std::vector<MONTHDAYSTATE> states(static_cast<size_t>(count), 0);
  NMDAYSTATE nm{};
  int y, mo;
  MonthAt(s, -1, &y, &mo);
  nm.stStart = MakeDate(y, mo, 1);
  nm.cDayState = count;
  nm.prgDayState = states.data();
  // The owner may destroy the calendar while it handles the notification, which frees s. The
  // handle is copied first so that the check after it does not touch s.
  HWND self = s.hwnd;
  Notify(s, &nm.nmhdr, MCN_GETDAYSTATE);
  if (!IsWindow(self)) return;
  s.dayState = states;
}

// Shows the month first; false when the owner destroyed the calendar meanwhile.
bool ShowMonth(MonthCal& s, int y, int mo) {
  // A month outside September 1752 to December 9999 is moved to the nearest limit.
  int idx = std::clamp(MonthIndex(y, mo), MonthIndex(1752, 9), MonthIndex(9999, 12));
  // Nothing to do when the month is already first; this also spares the owner another request for
  // day states.
  if (idx == MonthIndex(s.firstYear, s.firstMonth)) return true;
  s.firstYear = idx / 12;
  s.firstMonth = idx % 12 + 1;
  HWND self = s.hwnd;
  RequestDayState(s);
  if (!IsWindow(self)) return false;
  Invalidate(s);
  return true;
}

// Scrolls so the date shows, moving as little as possible.
bool EnsureVisible(MonthCal& s, const SYSTEMTIME& d) {
  // A later month becomes the last one shown. With two months visible from March, a date in May
  // makes April the first; a date in February makes February the first.
  int first = MonthIndex(s.firstYear, s.firstMonth);
  int idx = MonthIndex(d.wYear, d.wMonth);
  int count = VisibleMonths(s);
  if (idx < first) return ShowMonth(s, idx / 12, idx % 12 + 1);
  if (idx >= first + count) return ShowMonth(s, (idx - count + 1) / 12, (idx - count + 1) % 12 + 1);
  return true;
}

// Accepts the two ends in either order. It sends no notification and does not check the range;
// callers do both where they need to.
void SetSelection(MonthCal& s, const SYSTEMTIME& a, const SYSTEMTIME& b) {
  s.selStart = date::CompareDate(a, b) <= 0 ? DateOnly(a) : DateOnly(b);
  s.selEnd = date::CompareDate(a, b) <= 0 ? DateOnly(b) : DateOnly(a);
  Invalidate(s);
}

bool Multi(const MonthCal& s) { return (StyleBits(s.hwnd) & MCS_MULTISELECT) != 0; }

// The user moves the selection (single day, or the range's moving end with an anchor).
bool MoveSelection(MonthCal& s, SYSTEMTIME to, bool extend) {
  to = DateOnly(to);
  // Returns false when nothing was selected or the calendar is gone, and changes nothing for a day
  // that cannot be selected.
  if (!Selectable(s, to)) return false;
  SYSTEMTIME a = to, b = to;
  if (extend && Multi(s)) {
    a = s.anchor;
    int64_t span = date::DayNumber(to) - date::DayNumber(a);
    // maxSel counts days and span counts the steps between them, hence the 1. With maxSel 7 and
    // the anchor on the 10th, dragging to the 20th stops at the 16th.
    int64_t limit = s.maxSel - 1;
    if (span > limit) to = date::AddDays(a, limit);
    if (span < -limit) to = date::AddDays(a, -limit);
    b = to;
  } else {
    s.anchor = to;
  }
  SYSTEMTIME oldStart = s.selStart, oldEnd = s.selEnd;
  SetSelection(s, a, b);
  // Scrolling can run the owner's code; on false s must not be used again.
  if (!EnsureVisible(s, to)) return false;
  // Notifies only on a real change, so moving the mouse within one day sends nothing. It comes
  // last because the owner may destroy the calendar here.
  if (date::CompareDate(oldStart, s.selStart) || date::CompareDate(oldEnd, s.selEnd)) NotifySelection(s, MCN_SELCHANGE);
  return true;
}

void Scroll(MonthCal& s, int direction) {
  int delta = s.monthDelta > 0 ? s.monthDelta : VisibleMonths(s);
  int first = MonthIndex(s.firstYear, s.firstMonth) + direction * delta;
  // A step that would pass either limit is dropped whole, not shortened.
  if (first < MonthIndex(1752, 9) || first > MonthIndex(9999, 12)) return;
  if (!ShowMonth(s, first / 12, first % 12 + 1)) return;
  if (!(StyleBits(s.hwnd) & MCS_NOSELCHANGEONNAV)) {
    SYSTEMTIME to = date::AddMonths(s.selEnd, direction * delta);
    SYSTEMTIME oldStart = s.selStart, oldEnd = s.selEnd;
    if (Selectable(s, to)) {
      // The selection moves along and keeps its length in days: 10 to 12 March, scrolled by one
      // month, becomes 10 to 12 April. If the new end is not selectable the selection stays where
      // it is.
      int64_t span = date::DayNumber(s.selEnd) - date::DayNumber(s.selStart);
      SetSelection(s, date::AddDays(to, -span), to);
      s.anchor = s.selStart;
    }
    if (date::CompareDate(oldStart, s.selStart) || date::CompareDate(oldEnd, s.selEnd)) NotifySelection(s, MCN_SELCHANGE);
  }
}

// Fills info for the first area that contains the point: the buttons before the title they lie on,
// then the months, then the today line. st stays zero where no date belongs to the hit.
DWORD HitTest(const MonthCal& s, MCHITTESTINFO* info) {
  POINT pt = info->pt;
  // Callers with the older, shorter structure have no rc, iOffset, iRow or iCol, so these are
  // written only when cbSize covers them.
  bool full = info->cbSize >= sizeof(MCHITTESTINFO);
  auto done = [&](DWORD hit, const RECT* r, int k, int row, int col) {
    info->uHit = hit;
    if (full) {
      info->rc = r ? *r : RECT{0, 0, 0, 0};
      info->iOffset = k;
      info->iRow = row;
      info->iCol = col;
    }
    return hit;
  };
  std::memset(&info->st, 0, sizeof info->st);
  RECT b = PrevButton(s);
  if (PtInRect(&b, pt)) return done(MCHT_TITLEBTNPREV, &b, 0, 0, 0);
  b = NextButton(s);
  if (PtInRect(&b, pt)) return done(MCHT_TITLEBTNNEXT, &b, s.cols - 1, 0, 0);
  for (int k = 0; k < VisibleMonths(s); ++k) {
    RECT block = MonthRect(s, k);
    if (!PtInRect(&block, pt)) continue;
    int y, mo;
    MonthAt(s, k, &y, &mo);
    RECT title = TitleRect(s, k);
    if (PtInRect(&title, pt)) {
      info->st = MakeDate(y, mo, 1);
      // Year or month by where their text falls in the title.
      HDC dc = GetDC(s.hwnd);
      // The title is painted in bold, so its parts must be measured in bold for the positions to
      // match.
      HFONT bold = BoldOf(ControlFont(s.font));
      HGDIOBJ old = SelectObject(dc, bold);
      std::vector<date::Token> toks = date::ParseFormat(date::LocaleFormat(LOCALE_SYEARMONTH));
      std::string all = TitleText(y, mo);
      SIZE whole;
      GetTextExtentPoint32(dc, all.c_str(), static_cast<int>(all.size()), &whole);
      // Repeats the centring that DrawText does in Paint, then walks the tokens from left to
      // right. A point beside the text or on a literal stays MCHT_TITLEBK.
      int x = (title.left + title.right - whole.cx) / 2;
      DWORD hit = MCHT_TITLEBK;
      for (const date::Token& t : toks) {
        std::string text = date::TokenText(t, info->st);
        SIZE sz;
        GetTextExtentPoint32(dc, text.c_str(), static_cast<int>(text.size()), &sz);
        if (pt.x >= x && pt.x < x + sz.cx) {
          if (t.field == date::Field::Year || t.field == date::Field::Year2 || t.field == date::Field::Year1)
            hit = MCHT_TITLEYEAR;
          else if (t.field != date::Field::Literal)
            hit = MCHT_TITLEMONTH;
        }
        x += sz.cx;
      }
      SelectObject(dc, old);
      DeleteObject(bold);
      ReleaseDC(s.hwnd, dc);
      return done(hit, &title, k, 0, 0);
    }
    int left = DaysLeft(s, k), headTop = title.bottom + 4, top = DaysTop(s, k);
    RECT head{left, headTop, left + 7 * s.m.cellW, top};
    // The names of the days report row -1, and the week numbers below report column -1.
    if (PtInRect(&head, pt)) {
      int col = (pt.x - left) / s.m.cellW;
      RECT cell{left + col * s.m.cellW, headTop, left + (col + 1) * s.m.cellW, top};
      return done(MCHT_CALENDARDAY, &cell, k, -1, col);
    }
    if (pt.y >= top && pt.y < top + 6 * s.m.cellH) {
      int row = (pt.y - top) / s.m.cellH;
      if (s.m.weekW && pt.x >= left - s.m.weekW && pt.x < left) {
        int part;
        // A week number gives the date of the first cell in its row.
        info->st = CellDate(s, k, row, 0, &part);
        RECT cell{left - s.m.weekW, top + row * s.m.cellH, left, top + (row + 1) * s.m.cellH};
        return done(MCHT_CALENDARWEEKNUM, &cell, k, row, -1);
      }
      if (pt.x >= left && pt.x < left + 7 * s.m.cellW) {
        int col = (pt.x - left) / s.m.cellW;
        int part;
        SYSTEMTIME d = CellDate(s, k, row, col, &part);
        RECT cell{left + col * s.m.cellW, top + row * s.m.cellH, left + (col + 1) * s.m.cellW,
                  top + (row + 1) * s.m.cellH};
        // A cell left empty counts as background, and st stays zero, so no unseen date can be
        // picked.
        if (!CellShown(s, k, part)) return done(MCHT_CALENDARBK, &block, k, row, col);
        info->st = d;
        DWORD hit = part < 0 ? MCHT_CALENDARDATEPREV : part > 0 ? MCHT_CALENDARDATENEXT : MCHT_CALENDARDATE;
        return done(hit, &cell, k, row, col);
      }
    }
    return done(MCHT_CALENDARBK, &block, k, 0, 0);
  }
  if (!(StyleBits(s.hwnd) & MCS_NOTODAY)) {
    RECT tr = TodayRect(s);
    if (PtInRect(&tr, pt)) {
      info->st = Today(s);
      return done(MCHT_TODAYLINK, &tr, 0, 0, 0);
    }
  }
  return done(MCHT_NOWHERE, nullptr, 0, 0, 0);
}

void EndScrolling(MonthCal& s) {
  if (!s.scrolling) return;
  // Cleared before anything else, so a second call from WM_CAPTURECHANGED returns at once.
  s.scrolling = 0;
  KillTimer(s.hwnd, kTimerScroll);
  Invalidate(s);
}

void CloseFromPicker(MonthCal& s) {
  // Posted rather than sent, so the running handler finishes before the picker acts on it.
  if (s.picker && IsWindow(s.picker)) PostMessage(s.picker, kPickerCloseUp, 0, 0);
}

// Starts one of two mouse modes, scrolling or selecting, which MouseUp or a loss of the capture
// ends.
void MouseDown(MonthCal& s, POINT pt, bool shift) {
  RECT rc;
  GetClientRect(s.hwnd, &rc);
  // A dropped-down calendar holds the capture and so receives clicks outside itself; these close
  // it.
  if (s.picker && !PtInRect(&rc, pt)) {
    CloseFromPicker(s);
    return;
  }
  // A dropped-down calendar does not take the focus.
  if (!s.picker && GetFocus() != s.hwnd) SetFocus(s.hwnd);
  MCHITTESTINFO info{};
  info.cbSize = sizeof info;
  info.pt = pt;
  DWORD hit = HitTest(s, &info);
  HWND self = s.hwnd;
  switch (hit) {
    case MCHT_TITLEBTNPREV:
    case MCHT_TITLEBTNNEXT:
      s.scrolling = hit == MCHT_TITLEBTNPREV ? -1 : 1;
      SetCapture(self);
      Scroll(s, s.scrolling);
      // Scroll may have let the owner destroy the calendar, so the timer is set only if the window
      // still exists; this is also why self was copied.
      if (IsWindow(self)) SetTimer(self, kTimerScroll, kScrollDelayMs, nullptr);
      return;
    case MCHT_CALENDARDATE:
    case MCHT_CALENDARDATEPREV:
    case MCHT_CALENDARDATENEXT:
      // Clicking an unselectable day starts no drag and takes no capture.
      if (!Selectable(s, info.st)) return;
      s.selecting = true;
      SetCapture(self);
      MoveSelection(s, info.st, shift);
      return;
    case MCHT_TODAYLINK: {
      SYSTEMTIME t = Today(s);
      if (!Selectable(s, t)) return;
      MoveSelection(s, t, false);
      // MCN_SELCHANGE, sent from MoveSelection, may have ended the window. MCN_SELECT goes out
      // even when today was already selected.
      if (IsWindow(self)) NotifySelection(s, MCN_SELECT);
      return;
    }
  }
}

void MouseUp(MonthCal& s) {
  if (s.scrolling) {
    EndScrolling(s);
    // A dropped-down calendar keeps the capture, which it needs to notice clicks outside.
    if (!s.picker && GetCapture() == s.hwnd) ReleaseCapture();
    return;
  }
  if (!s.selecting) return;
  // Cleared before the capture is released, because WM_CAPTURECHANGED arrives during
  // ReleaseCapture.
  s.selecting = false;
  if (!s.picker && GetCapture() == s.hwnd) ReleaseCapture();
  // One MCN_SELECT ends the whole press, after any number of MCN_SELCHANGE during the drag. It is
  // last because the owner may destroy the calendar.
  NotifySelection(s, MCN_SELECT);
}

// Works out a target date from the end of the selection and leaves limits, scrolling and
// notifications to MoveSelection. Keys without a meaning here return before that.
void Key(MonthCal& s, WPARAM vk) {
  bool ctrl = (GetKeyState(VK_CONTROL) & 0x8000) != 0;
  bool shift = (GetKeyState(VK_SHIFT) & 0x8000) != 0;
  SYSTEMTIME cur = s.selEnd;
  SYSTEMTIME to = cur;
  switch (vk) {
    case VK_LEFT:
      to = date::AddDays(cur, -1);
      break;
    case VK_RIGHT:
      to = date::AddDays(cur, 1);
      break;
    case VK_UP:
      to = date::AddDays(cur, -7);
      break;
    case VK_DOWN:
      to = date::AddDays(cur, 7);
      break;
    case VK_PRIOR:
      to = date::AddMonths(cur, ctrl ? -12 : -1);
      break;
    case VK_NEXT:
      to = date::AddMonths(cur, ctrl ? 12 : 1);
      break;
    case VK_HOME:
      to = MakeDate(cur.wYear, cur.wMonth, 1);
      break;
    case VK_END:
      to = MakeDate(cur.wYear, cur.wMonth, date::DaysIn(cur.wYear, cur.wMonth));
      break;
    case VK_RETURN:
      // Enter confirms the day only in a dropped-down calendar; the arrow keys alone send just
      // MCN_SELCHANGE.
      if (s.picker) NotifySelection(s, MCN_SELECT);
      return;
    case VK_ESCAPE:
      if (s.picker) CloseFromPicker(s);
      return;
    default:
      return;
  }
  MoveSelection(s, to, shift);
}

bool ReadDate(LPARAM lParam, SYSTEMTIME* out) {
  const SYSTEMTIME* in = reinterpret_cast<const SYSTEMTIME*>(lParam);
  if (!in) return false;
  SYSTEMTIME d = *in;
  // The time is cleared before the check, so whatever the caller left in it cannot decide whether
  // the date is valid.
  d.wHour = d.wMinute = d.wSecond = d.wMilliseconds = 0;
  if (!date::Valid(d)) return false;
  *out = DateOnly(d);
  return true;
}

// Runs before the window has a size, so it sets only dates; Layout follows at WM_CREATE.
void Init(MonthCal& s) {
  SYSTEMTIME t = DateOnly(date::Now());
  s.selStart = s.selEnd = s.anchor = t;
  s.firstYear = t.wYear;
  s.firstMonth = t.wMonth;
}

LRESULT CALLBACK MonthCalProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  MonthCal* s = StateOf<MonthCal>(hwnd);
  // Messages that arrive before WM_NCCREATE or after WM_NCDESTROY find no state and get default
  // handling.
  if (!s) {
    if (msg == WM_NCCREATE) {
      s = new MonthCal;
      s->hwnd = hwnd;
      SetState(hwnd, s);
      Init(*s);
    }
    return DefWindowProc(hwnd, msg, wParam, lParam);
  }
  switch (msg) {
    case WM_CREATE:
      Layout(*s);
      // Needs the number of visible months, so it has to follow Layout.
      RequestDayState(*s);
      return 0;
    case WM_NCDESTROY:
      // Detached before it is deleted, so a later message cannot reach freed state.
      SetState(hwnd, nullptr);
      delete s;
      return DefWindowProc(hwnd, msg, wParam, lParam);
    case WM_SIZE:
    case WM_STYLECHANGED: {
      int before = VisibleMonths(*s);
      Layout(*s);
      // Asks the owner again only when the number of months changed, since the first month is
      // still the same.
      if (VisibleMonths(*s) != before) RequestDayState(*s);
      EnsureVisible(*s, s->selEnd);
      Invalidate(*s);
      return 0;
    }
    case WM_SETFONT:
      s->font = reinterpret_cast<HFONT>(wParam);
      Layout(*s);
      if (LOWORD(lParam)) Invalidate(*s);
      return 0;
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(s->font);
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd, &ps);
      Paint(*s, dc);
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_PRINTCLIENT:
      Paint(*s, reinterpret_cast<HDC>(wParam));
      return 0;
    case WM_ERASEBKGND:
      // Paint fills the whole background, and erasing first would only cause flicker.
      return 1;
    case WM_GETDLGCODE:
      // Keeps a dialog from using the arrow keys to move between its controls.
      return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
    case WM_ENABLE:
      Invalidate(*s);
      return 0;
    case WM_MOUSEACTIVATE:
      // Clicking a dropped-down calendar must not take the activation from the picker's window.
      return s->picker ? MA_NOACTIVATE : DefWindowProc(hwnd, msg, wParam, lParam);
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      if (!IsWindowEnabled(hwnd)) return 0;
      MouseDown(*s, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}, (wParam & MK_SHIFT) != 0);
      return 0;
    case WM_RBUTTONDOWN:
      if (s->picker) {
        RECT rc;
        GetClientRect(hwnd, &rc);
        POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        if (!PtInRect(&rc, pt)) CloseFromPicker(*s);
      }
      return 0;
    case WM_MOUSEMOVE:
      if (s->selecting) {
        MCHITTESTINFO info{};
        info.cbSize = sizeof info;
        info.pt = POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        DWORD hit = HitTest(*s, &info);
        // Only days of the month itself count during a drag; trailing days are ignored, so the
        // view does not scroll under the mouse. Without MCS_MULTISELECT the single selected day
        // follows the mouse.
        if (hit == MCHT_CALENDARDATE) MoveSelection(*s, info.st, Multi(*s));
      }
      return 0;
    case WM_LBUTTONUP:
      MouseUp(*s);
      return 0;
    case WM_CAPTURECHANGED:
      // Taking the capture again for this same window is not a loss. Any other change ends the
      // mouse mode and closes a dropped-down calendar, which could no longer see clicks outside.
      if (reinterpret_cast<HWND>(lParam) != hwnd) {
        s->selecting = false;
        EndScrolling(*s);
        if (s->picker) CloseFromPicker(*s);
      }
      return 0;
    case WM_TIMER:
      if (wParam == kTimerScroll) {
        if (!s->scrolling) {
          KillTimer(hwnd, kTimerScroll);
          return 0;
        }
        // The same timer id replaces the first, longer delay with the repeat interval.
        SetTimer(hwnd, kTimerScroll, kScrollRepeatMs, nullptr);
        POINT pt;
        GetCursorPos(&pt);
        ScreenToClient(hwnd, &pt);
        RECT b = s->scrolling < 0 ? PrevButton(*s) : NextButton(*s);
        // Scrolling pauses while the mouse is off the button and goes on when it returns. Scroll
        // comes last because it may end the window.
        if (PtInRect(&b, pt)) Scroll(*s, s->scrolling);
      }
      return 0;
    case WM_KEYDOWN:
      // Keys are ignored during a mouse action, so the two cannot move the selection against each
      // other.
      if (s->scrolling || s->selecting) return 0;
      Key(*s, wParam);
      return 0;

    case kMonthCalDropMode:
      // Set before the capture changes: when drop mode ends, WM_CAPTURECHANGED then finds no
      // picker and posts no close message.
      s->picker = reinterpret_cast<HWND>(wParam);
      if (s->picker)
        SetCapture(hwnd);
      else if (GetCapture() == hwnd)
        ReleaseCapture();
      return 0;

    case MCM_GETCURSEL: {
      SYSTEMTIME* out = reinterpret_cast<SYSTEMTIME*>(lParam);
      // Single selection only; a calendar with MCS_MULTISELECT answers MCM_GETSELRANGE instead.
      if (!out || Multi(*s)) return FALSE;
      *out = s->selStart;
      return TRUE;
    }
    case MCM_SETCURSEL: {
      SYSTEMTIME d;
      // A date that is null, invalid or outside the range fails and leaves the selection alone.
      // Success sends no MCN_SELCHANGE, as the program made the change itself.
      if (Multi(*s) || !ReadDate(lParam, &d) || !Selectable(*s, d)) return FALSE;
      SetSelection(*s, d, d);
      s->anchor = d;
      EnsureVisible(*s, d);
      return TRUE;
    }
    case MCM_GETMAXSELCOUNT:
      return s->maxSel;
    case MCM_SETMAXSELCOUNT:
      if (!Multi(*s) || static_cast<int>(wParam) < 1) return FALSE;
      s->maxSel = static_cast<int>(wParam);
      return TRUE;
    case MCM_GETSELRANGE: {
      SYSTEMTIME* out = reinterpret_cast<SYSTEMTIME*>(lParam);
      if (!out || !Multi(*s)) return FALSE;
      out[0] = s->selStart;
      out[1] = s->selEnd;
      return TRUE;
    }
    case MCM_SETSELRANGE: {
      const SYSTEMTIME* in = reinterpret_cast<const SYSTEMTIME*>(lParam);
      SYSTEMTIME a, b;
      if (!in || !Multi(*s) || !ReadDate(reinterpret_cast<LPARAM>(&in[0]), &a) ||
          !ReadDate(reinterpret_cast<LPARAM>(&in[1]), &b))
        return FALSE;
      if (date::CompareDate(a, b) > 0) std::swap(a, b);
      // With maxSel 7, the 1st to the 7th differ by 6 and pass, while the 1st to the 8th differ by
      // 7 and fail. Unlike a drag, a range that is too long is refused, not shortened.
      if (date::DayNumber(b) - date::DayNumber(a) >= s->maxSel || !Selectable(*s, a) || !Selectable(*s, b))
        return FALSE;
      SetSelection(*s, a, b);
      s->anchor = a;
      EnsureVisible(*s, a);
      return TRUE;
    }
    case MCM_GETMONTHRANGE: {
      SYSTEMTIME* out = reinterpret_cast<SYSTEMTIME*>(lParam);
      int count = VisibleMonths(*s);
      int y, mo, ly, lmo;
      MonthAt(*s, 0, &y, &mo);
      MonthAt(*s, count - 1, &ly, &lmo);
      if (wParam == GMR_DAYSTATE) {
        // From the first leading day shown to the last trailing day: one month more each side.
        if (out) {
          out[0] = DateOnly(date::AddDays(MakeDate(y, mo, 1), -LeadingDays(*s, y, mo)));
          // 41 is the index of the last of the 42 cells. With 3 leading days the range runs from 3
          // days before the 1st to 38 days after it.
          out[1] = DateOnly(date::AddDays(MakeDate(ly, lmo, 1), 41 - LeadingDays(*s, ly, lmo)));
        }
        return count + 2;
      }
      if (out) {
        out[0] = MakeDate(y, mo, 1);
        out[1] = MakeDate(ly, lmo, date::DaysIn(ly, lmo));
      }
      return count;
    }
    case MCM_SETDAYSTATE: {
      const MONTHDAYSTATE* in = reinterpret_cast<const MONTHDAYSTATE*>(lParam);
      if (!in || static_cast<int>(wParam) <= 0) return FALSE;
      s->dayState.assign(in, in + wParam);
      Invalidate(*s);
      return TRUE;
    }
    case MCM_GETMINREQRECT: {
      RECT* out = reinterpret_cast<RECT*>(lParam);
      if (!out) return FALSE;
      // Measured afresh instead of read from s->m, so the answer fits the style and the today text
      // of this moment.
      Metrics m = Measure(*s);
      *out = RECT{0, 0, m.monthW, m.monthH + m.todayH};
      return TRUE;
    }
    case MCM_SETCOLOR: {
      // wParam is unsigned, so this one test also keeps negative indices out of the array.
      if (wParam > MCSC_TRAILINGTEXT) return static_cast<LRESULT>(CLR_INVALID);
      // Returns the colour actually in use, never CLR_DEFAULT. Storing CLR_DEFAULT brings the
      // system colour back.
      COLORREF old = Color(*s, static_cast<int>(wParam));
      s->colors[wParam] = static_cast<COLORREF>(lParam);
      Invalidate(*s);
      return old;
    }
    case MCM_GETCOLOR:
      if (wParam > MCSC_TRAILINGTEXT) return static_cast<LRESULT>(CLR_INVALID);
      return Color(*s, static_cast<int>(wParam));
    case MCM_SETTODAY: {
      SYSTEMTIME d;
      // A null pointer goes back to following the clock; an invalid date leaves the earlier
      // setting as it was.
      if (lParam && ReadDate(lParam, &d)) {
        s->today = d;
        s->todaySet = true;
      } else if (!lParam) {
        s->todaySet = false;
      }
      Invalidate(*s);
      return 0;
    }
    case MCM_GETTODAY: {
      SYSTEMTIME* out = reinterpret_cast<SYSTEMTIME*>(lParam);
      if (!out) return FALSE;
      *out = Today(*s);
      return TRUE;
    }
    case MCM_HITTEST: {
      MCHITTESTINFO* info = reinterpret_cast<MCHITTESTINFO*>(lParam);
      // Too small even for the oldest layout, so nothing is written to it.
      if (!info || info->cbSize < MCHITTESTINFO_V1_SIZE) return static_cast<LRESULT>(-1);
      return HitTest(*s, info);
    }
    case MCM_SETFIRSTDAYOFWEEK: {
      int locale = std::clamp(std::atoi(date::LocaleFormat(LOCALE_IFIRSTDAYOFWEEK).c_str()), 0, 6);
      int old = s->firstDay < 0 ? locale : s->firstDay;
      int day = static_cast<int>(lParam);
      // Any value outside 0..6 returns to the locale's setting.
      s->firstDay = day < 0 || day > 6 ? -1 : day;
      Invalidate(*s);
      // The low word is the earlier first day, and the high word is 1 if it differed from the
      // locale's: with a locale of 6 and a stored 0, the result is MAKELONG(0, 1).
      return MAKELONG(old, old != locale ? 1 : 0);
    }
    case MCM_GETFIRSTDAYOFWEEK: {
      int locale = std::clamp(std::atoi(date::LocaleFormat(LOCALE_IFIRSTDAYOFWEEK).c_str()), 0, 6);
      int cur = s->firstDay < 0 ? locale : s->firstDay;
      return MAKELONG(cur, cur != locale ? 1 : 0);
    }
    case MCM_GETRANGE: {
      SYSTEMTIME* out = reinterpret_cast<SYSTEMTIME*>(lParam);
      if (out) {
        // A limit that is not set comes back as all zeros; the returned flags say which ones
        // count.
        std::memset(out, 0, 2 * sizeof(SYSTEMTIME));
        if (s->range.flags & GDTR_MIN) out[0] = s->range.min;
        if (s->range.flags & GDTR_MAX) out[1] = s->range.max;
      }
      return s->range.flags;
    }
    case MCM_SETRANGE: {
      const SYSTEMTIME* in = reinterpret_cast<const SYSTEMTIME*>(lParam);
      // Built separately, so an invalid date leaves the old range untouched. It starts without
      // flags, so a limit not named in wParam is removed, not kept.
      date::Range r;
      if ((wParam & GDTR_MIN) && in) {
        if (!ReadDate(reinterpret_cast<LPARAM>(&in[0]), &r.min)) return FALSE;
        r.flags |= GDTR_MIN;
      }
      if ((wParam & GDTR_MAX) && in) {
        if (!ReadDate(reinterpret_cast<LPARAM>(&in[1]), &r.max)) return FALSE;
        r.flags |= GDTR_MAX;
      }
      if ((r.flags & (GDTR_MIN | GDTR_MAX)) == (GDTR_MIN | GDTR_MAX) && date::CompareDate(r.min, r.max) > 0)
        std::swap(r.min, r.max);
      s->range = r;
      // A selection outside the new range moves inside it.
      if (!s->range.Contains(s->selStart, true) || !s->range.Contains(s->selEnd, true)) {
        // Each end is clamped on its own, so the selection may become shorter. No MCN_SELCHANGE is
        // sent.
        SYSTEMTIME a = DateOnly(s->range.Clamp(s->selStart)), b = DateOnly(s->range.Clamp(s->selEnd));
        SetSelection(*s, a, b);
        s->anchor = s->selStart;
        EnsureVisible(*s, s->selStart);
      }
      Invalidate(*s);
      return TRUE;
    }
    case MCM_GETMONTHDELTA:
      return s->monthDelta > 0 ? s->monthDelta : VisibleMonths(*s);
    case MCM_SETMONTHDELTA: {
      int old = s->monthDelta > 0 ? s->monthDelta : VisibleMonths(*s);
      s->monthDelta = static_cast<int>(wParam);
      return old;
    }
    case MCM_GETMAXTODAYWIDTH: {
      HDC dc = GetDC(hwnd);
      // Bold, as Paint draws the line, with one cell added for the mark unless MCS_NOTODAYCIRCLE
      // removes it.
      HFONT bold = BoldOf(ControlFont(s->font));
      HGDIOBJ old = SelectObject(dc, bold);
      std::string t = TodayText(*s);
      SIZE sz;
      GetTextExtentPoint32(dc, t.c_str(), static_cast<int>(t.size()), &sz);
      SelectObject(dc, old);
      DeleteObject(bold);
      ReleaseDC(hwnd, dc);
      return sz.cx + ((StyleBits(hwnd) & MCS_NOTODAYCIRCLE) ? 0 : s->m.cellW);
    }
  }
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

void Register() {
  RegisterControlClass(MONTHCAL_CLASS, MonthCalProc, CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW, 0, IDC_ARROW, nullptr);
}
// Its constructor runs during static initialisation and is handed Register, so no other code here
// needs to call it.
ControlClassRegistrar g_registrar(Register);

}  // namespace
}  // namespace platform::ctl
