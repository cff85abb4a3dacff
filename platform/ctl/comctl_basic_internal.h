#pragma once
// Helpers shared by the up-down, progress, tab, tool tip, date-time picker and month
// calendar classes.
#include <cstdint>
#include <string>
#include <vector>

#include "ctl_internal.h"
#include "platform/commctrl.h"
#include "platform/wingdi.h"
#include "platform/winres.h"

namespace platform::ctl {

inline DWORD StyleBits(HWND hwnd) { return static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE)); }

// The font a control draws with: the one WM_SETFONT gave, else the default GUI font.
inline HFONT ControlFont(HFONT font) {
  return font ? font : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
}

inline void FillSolid(HDC dc, const RECT& r, COLORREF color) {
  HBRUSH b = CreateSolidBrush(color);
  FillRect(dc, &r, b);
  DeleteObject(b);
}

// Sends WM_NOTIFY with a record whose hwndFrom/idFrom name `from` and `id` to `to`.
inline LRESULT SendNotify(HWND to, HWND from, UINT_PTR id, NMHDR* hdr, UINT code) {
  hdr->hwndFrom = from;
  hdr->idFrom = id;
  hdr->code = code;
  if (!to) return 0;
  return SendMessage(to, WM_NOTIFY, id, reinterpret_cast<LPARAM>(hdr));
}

// ---- Dates (Gregorian, as SYSTEMTIME) ------------------------------------------------

namespace date {

bool Valid(const SYSTEMTIME& st);         // a real date and time of day
int64_t DayNumber(const SYSTEMTIME& st);  // days since 1970-01-01
SYSTEMTIME FromDayNumber(int64_t days);   // date only, time 00:00:00
int DayOfWeek(const SYSTEMTIME& st);      // 0 Sunday .. 6 Saturday
int DaysIn(int year, int month);
// Orders two values: by date only, or by date and time of day (milliseconds ignored).
int CompareDate(const SYSTEMTIME& a, const SYSTEMTIME& b);
int Compare(const SYSTEMTIME& a, const SYSTEMTIME& b);
SYSTEMTIME AddDays(const SYSTEMTIME& st, int64_t days);    // keeps the time of day
SYSTEMTIME AddMonths(const SYSTEMTIME& st, int months);    // day clamped to the month's end
// wDayOfWeek filled in, milliseconds cleared.
SYSTEMTIME Normalized(const SYSTEMTIME& st);
// The layer clock's local date and time.
SYSTEMTIME Now();
// ISO 8601 week number of the date.
int IsoWeek(const SYSTEMTIME& st);

// The earliest and latest dates the calendar controls accept.
SYSTEMTIME Earliest();
SYSTEMTIME Latest();

// A date range with optional limits, as DTM_/MCM_ SETRANGE carry it.
struct Range {
  DWORD flags = 0;  // GDTR_MIN | GDTR_MAX
  SYSTEMTIME min{};
  SYSTEMTIME max{};
  bool Contains(const SYSTEMTIME& st, bool dateOnly) const;
  SYSTEMTIME Clamp(const SYSTEMTIME& st) const;
};

// Format strings of the date-time picker: parsed into literal runs and fields.
enum class Field {
  Literal,
  Day,         // d dd
  WeekdayShort,// ddd
  WeekdayLong, // dddd
  Month,       // M MM
  MonthShort,  // MMM
  MonthLong,   // MMMM
  Year1,       // y
  Year2,       // yy
  Year,        // yyy yyyy (and longer runs)
  Hour12,      // h hh
  Hour24,      // H HH
  Minute,      // m mm
  Second,      // s ss
  AmPm1,       // t
  AmPm,        // tt
  Callback,    // X...
};

struct Token {
  Field field = Field::Literal;
  int width = 0;        // repeat count of the format letter
  std::string text;     // the literal, or the X run of a callback field
};

std::vector<Token> ParseFormat(const std::string& format);
// The text of one token for the value.
std::string TokenText(const Token& token, const SYSTEMTIME& st);
bool Editable(const Token& token);
// Locale-based format strings.
std::string LocaleFormat(LCTYPE type);

}  // namespace date

// Private messages between the date-time picker and the calendar it drops down.
// kMonthCalDropMode: wParam the picker (notifications and keys go to it), 0 ends the mode.
constexpr UINT kMonthCalDropMode = WM_USER + 0x200;
// Sent by a dropped calendar to its picker when it is to close without a choice.
constexpr UINT kPickerCloseUp = WM_USER + 0x201;

}  // namespace platform::ctl
