// The date-time picker (SysDateTimePick32): a date and/or time shown through a format,
// edited field by field with the keyboard or an up-down, or chosen in a dropped calendar;
// values outside its range are refused.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "comctl_basic_internal.h"
#include "platform/winnls.h"

namespace platform::ctl {
namespace {

// Keeps one SYSTEMTIME per window and shows it as a row of tokens parsed from a format string.
// Keyboard, up-down and calendar input each build a candidate value and hand it to ChangeByUser,
// which checks it, stores it, lays the tokens out again and notifies the parent; the DTM_ messages
// set the value without that notification. Layout must run after the tokens, font or value change,
// because painting and hit testing read the rectangles it leaves. Notifications are sent
// synchronously and a handler may destroy the window, which frees the Picker, so code that goes on
// using it checks IsWindow first.
constexpr int kCheckSize = 13;
constexpr int kTextInset = 2;
constexpr int kUpDownId = 1;

// State of one picker, created in WM_NCCREATE and deleted in WM_NCDESTROY. The fonts are handles
// given by the program; the picker uses them but does not delete them.
struct Picker {
  HWND hwnd = nullptr;
  SYSTEMTIME value{};
  bool none = false;  // DTS_SHOWNONE and unchecked
  // Limits set by DTM_SETRANGE; its flags tell which of min and max apply.
  date::Range range;
  std::string format;
  // True while the program's own format is in use; a style change then leaves the format alone.
  bool customFormat = false;
  std::vector<date::Token> tokens;
  std::vector<RECT> rects;  // of each token, laid out
  int field = -1;           // selected token
  std::string typed;        // digits typed into the selected field
  HFONT font = nullptr;
  // The dropped calendar, null while it is closed. Much of the input handling branches on this.
  HWND calendar = nullptr;
  // Set from the start of CloseUp until the DTN_CLOSEUP handler has returned, so neither a second
  // close nor a new drop can start in between.
  bool closing = false;
  // Indexed by the MCSC_ constants. CLR_DEFAULT marks a colour the program has not set, which
  // DropDown does not pass on.
  COLORREF mcColors[6] = {CLR_DEFAULT, CLR_DEFAULT, CLR_DEFAULT, CLR_DEFAULT, CLR_DEFAULT, CLR_DEFAULT};
  HFONT mcFont = nullptr;
  DWORD mcStyle = 0;
  HWND updown = nullptr;
};

using date::Field;

bool TimeField(Field f) {
  return f == Field::Hour12 || f == Field::Hour24 || f == Field::Minute || f == Field::Second || f == Field::AmPm ||
         f == Field::AmPm1;
}

// The masked style bits are compared for equality because the century style contains the bit of
// the long date style; a plain bit test would confuse the two.
std::string DefaultFormat(DWORD style) {
  DWORD kind = style & DTS_SHORTDATECENTURYFORMAT;
  if (kind == DTS_SHORTDATECENTURYFORMAT) {
    std::string f = date::LocaleFormat(LOCALE_SSHORTDATE);
    // Widens a two-digit year, so "M/d/yy" becomes "M/d/yyyy"; a format that already has four
    // digits is kept.
    if (f.find("yyyy") == std::string::npos) {
      size_t at = f.find("yy");
      if (at != std::string::npos) f.replace(at, 2, "yyyy");
    }
    return f;
  }
  if (kind == DTS_LONGDATEFORMAT) return date::LocaleFormat(LOCALE_SLONGDATE);
  // This bit is also part of the century style, so the test is valid only after that case has
  // returned above.
  if (style & 0x0008) return date::LocaleFormat(LOCALE_STIMEFORMAT);
  return date::LocaleFormat(LOCALE_SSHORTDATE);
}

// Tells whether the format shows a time field. Range checks depend on it, so changing the format
// can change which values are accepted.
bool HasTime(const Picker& s) {
  for (const date::Token& t : s.tokens)
    if (TimeField(t.field)) return true;
  return false;
}

// The calendar-wide limits come first, then the program's own range. Contains is told when no time
// field is shown, as the user could not see or correct the time part.
bool InRange(const Picker& s, const SYSTEMTIME& st) {
  if (date::CompareDate(st, date::Earliest()) < 0 || date::Compare(st, date::Latest()) > 0) return false;
  return s.range.Contains(st, !HasTime(s));
}

UINT_PTR Id(const Picker& s) { return static_cast<UINT_PTR>(GetDlgCtrlID(s.hwnd)); }
HWND Parent(const Picker& s) { return GetParent(s.hwnd); }

// The text of a token; callback fields ask the owner (DTN_FORMAT).
std::string TextOf(Picker& s, const date::Token& t) {
  if (t.field != Field::Callback) return date::TokenText(t, s.value);
  NMDATETIMEFORMATA nm{};
  nm.pszFormat = t.text.c_str();
  nm.st = s.value;
  // The display pointer starts at the zeroed buffer inside the structure. The owner may write
  // there or point it to its own text; without an answer the token is empty.
  nm.pszDisplay = nm.szDisplay;
  SendNotify(Parent(s), s.hwnd, Id(s), &nm.nmhdr, DTN_FORMATA);
  // Copied into a string at once, since the buffer disappears with nm.
  return nm.pszDisplay ? std::string(nm.pszDisplay) : std::string();
}

std::string DisplayText(Picker& s) {
  std::string out;
  for (const date::Token& t : s.tokens) out += TextOf(s, t);
  return out;
}

// With DTS_UPDOWN there is no drop button: the rectangle has zero width at the right edge, so
// PtInRect cannot hit it and the text may run up to that edge.
RECT ButtonRect(const Picker& s) {
  RECT rc;
  GetClientRect(s.hwnd, &rc);
  if (StyleBits(s.hwnd) & DTS_UPDOWN) return RECT{rc.right, rc.top, rc.right, rc.bottom};
  return RECT{rc.right - GetSystemMetrics(SM_CXVSCROLL), rc.top, rc.right, rc.bottom};
}

// Without DTS_SHOWNONE the rectangle is empty, so a click cannot hit it. Otherwise the box is
// centred vertically: a client height of 21 gives top (21 - 13) / 2 = 4 and bottom 17.
RECT CheckRect(const Picker& s) {
  RECT rc;
  GetClientRect(s.hwnd, &rc);
  if (!(StyleBits(s.hwnd) & DTS_SHOWNONE)) return RECT{rc.left, rc.top, rc.left, rc.top};
  int top = (rc.bottom - rc.top - kCheckSize) / 2;
  return RECT{rc.left + 2, top, rc.left + 2 + kCheckSize, top + kCheckSize};
}

// Rebuilds rects with one entry per token, each starting where the last one ended and spanning the
// full client height. Callback tokens send notifications to the owner from here, once for the text
// and once for the size.
void Layout(Picker& s) {
  RECT rc;
  GetClientRect(s.hwnd, &rc);
  HDC dc = GetDC(s.hwnd);
  HGDIOBJ old = SelectObject(dc, ControlFont(s.font));
  int x = kTextInset;
  // The check box ends at 2 + 13 = 15, so the text starts at 19.
  if (StyleBits(s.hwnd) & DTS_SHOWNONE) x = CheckRect(s).right + 4;
  s.rects.assign(s.tokens.size(), RECT{});
  for (size_t i = 0; i < s.tokens.size(); ++i) {
    std::string text = TextOf(s, s.tokens[i]);
    SIZE sz{0, 0};
    if (s.tokens[i].field == Field::Callback) {
      NMDATETIMEFORMATQUERYA q{};
      q.pszFormat = s.tokens[i].text.c_str();
      SendNotify(Parent(s), s.hwnd, Id(s), &q.nmhdr, DTN_FORMATQUERYA);
      sz = q.szMax;
    }
    SIZE measured;
    GetTextExtentPoint32(dc, text.c_str(), static_cast<int>(text.size()), &measured);
    // The owner's size is a minimum for a callback field: text measured wider than the answer
    // still gets its full width.
    sz.cx = std::max(sz.cx, measured.cx);
    s.rects[i] = RECT{x, rc.top, x + sz.cx, rc.bottom};
    x += sz.cx;
  }
  SelectObject(dc, old);
  ReleaseDC(s.hwnd, dc);
}

void Invalidate(Picker& s) {
  Layout(s);
  InvalidateRect(s.hwnd, nullptr, TRUE);
}

// A null format returns to the one derived from the style. The selected field is kept by index if
// that token can still be edited; otherwise the selection is dropped, so field does not point past
// the new token list.
void SetFormat(Picker& s, const char* format) {
  s.customFormat = format != nullptr;
  s.format = format ? format : DefaultFormat(StyleBits(s.hwnd));
  s.tokens = date::ParseFormat(s.format);
  s.typed.clear();
  if (s.field >= static_cast<int>(s.tokens.size()) || (s.field >= 0 && !date::Editable(s.tokens[s.field]))) s.field = -1;
  Invalidate(s);
}

int FirstField(const Picker& s) {
  for (int i = 0; i < static_cast<int>(s.tokens.size()); ++i)
    if (date::Editable(s.tokens[i])) return i;
  return -1;
}

int LastField(const Picker& s) {
  for (int i = static_cast<int>(s.tokens.size()) - 1; i >= 0; --i)
    if (date::Editable(s.tokens[i])) return i;
  return -1;
}

// Walks the tokens in a circle and skips those that cannot be edited. Adding n keeps the index
// from going negative: with 5 tokens, a step of -1 from 0 gives (0 - 1 + 5) % 5 = 4. If no token
// is editable, from comes back unchanged.
int NextField(const Picker& s, int from, int dir) {
  int n = static_cast<int>(s.tokens.size());
  if (n == 0) return -1;
  int i = from;
  for (int step = 0; step < n; ++step) {
    i = (i + dir + n) % n;
    if (date::Editable(s.tokens[i])) return i;
  }
  return from;
}

void SendChange(Picker& s) {
  NMDATETIMECHANGE nm{};
  nm.dwFlags = s.none ? GDT_NONE : GDT_VALID;
  // With no date chosen, st stays zeroed and the flag alone carries the meaning.
  if (!s.none) nm.st = s.value;
  SendNotify(Parent(s), s.hwnd, Id(s), &nm.nmhdr, DTN_DATETIMECHANGE);
}

// A change by the user: refused (with a beep) outside the range, else kept and announced.
bool ChangeByUser(Picker& s, SYSTEMTIME next) {
  // Normalized before the comparisons, so that an equal value is recognised as unchanged below.
  next = date::Normalized(next);
  if (!date::Valid(next) || !InRange(s, next)) {
    MessageBeep(MB_OK);
    return false;
  }
  if (date::Compare(next, s.value) == 0) return true;
  s.value = next;
  Invalidate(s);
  SendChange(s);
  return true;
}

// Highest number a field can take, used by TypeDigit to see whether another digit could still fit.
// Fields in the default case get a bound that two typed digits times ten cannot pass, so there the
// digit count decides.
int FieldMax(Field f, const SYSTEMTIME& st) {
  switch (f) {
    case Field::Day:
      return date::DaysIn(st.wYear, st.wMonth);
    case Field::Month:
      return 12;
    case Field::Hour12:
      return 12;
    case Field::Hour24:
      return 23;
    case Field::Minute:
    case Field::Second:
      return 59;
    default:
      return 9999;
  }
}

// The value with field f stepped by delta (wrapping inside the field as the picker does).
SYSTEMTIME Stepped(const SYSTEMTIME& v, Field f, int delta) {
  SYSTEMTIME n = v;
  auto wrap = [](int value, int lo, int hi) {
    int span = hi - lo + 1;
    // The second addition of span handles negative remainders. For a day in 1..31, 31 + 1 gives 31
    // % 31 + 1 = 1, and 1 - 1 gives (-1 + 31) % 31 + 1 = 31.
    return ((value - lo) % span + span) % span + lo;
  };
  switch (f) {
    case Field::Day:
      n.wDay = static_cast<WORD>(wrap(v.wDay + delta, 1, date::DaysIn(v.wYear, v.wMonth)));
      break;
    case Field::WeekdayShort:
    case Field::WeekdayLong:
      // A weekday has no number of its own to wrap, so the whole date moves and may cross into
      // another month or year.
      n = date::AddDays(v, delta);
      break;
    case Field::Month:
    case Field::MonthShort:
    case Field::MonthLong:
      n.wMonth = static_cast<WORD>(wrap(v.wMonth + delta, 1, 12));
      // The day is cut to the new month's length: 31 January stepped up becomes 28 or 29 February.
      // The year does not change when the month wraps.
      n.wDay = static_cast<WORD>(std::min<int>(v.wDay, date::DaysIn(n.wYear, n.wMonth)));
      break;
    case Field::Year1:
    case Field::Year2:
    case Field::Year:
      // Years stop at the ends instead of wrapping. The day is cut again for 29 February in a year
      // that is not a leap year.
      n.wYear = static_cast<WORD>(std::clamp(v.wYear + delta, 1601, 9999));
      n.wDay = static_cast<WORD>(std::min<int>(v.wDay, date::DaysIn(n.wYear, n.wMonth)));
      break;
    case Field::Hour24:
      n.wHour = static_cast<WORD>(wrap(v.wHour + delta, 0, 23));
      break;
    case Field::Hour12: {
      // The half of the day is held fixed while the hour wraps: 23 gives 11 + 1, which wraps to 0,
      // plus 12 is 12, so 11 PM steps to 12 PM.
      int half = v.wHour >= 12 ? 12 : 0;
      n.wHour = static_cast<WORD>(wrap(v.wHour % 12 + delta, 0, 11) + half);
      break;
    }
    case Field::Minute:
      n.wMinute = static_cast<WORD>(wrap(v.wMinute + delta, 0, 59));
      break;
    case Field::Second:
      n.wSecond = static_cast<WORD>(wrap(v.wSecond + delta, 0, 59));
      break;
    case Field::AmPm:
    case Field::AmPm1:
      // There are only two halves, so the sign of delta does not matter: 15 becomes 3 and 3
      // becomes 15.
      n.wHour = static_cast<WORD>((v.wHour + 12) % 24);
      break;
    default:
      break;
  }
  return n;
}

// The value with field f set to a typed number; false when the number cannot go there.
bool WithNumber(const SYSTEMTIME& v, Field f, int number, SYSTEMTIME* out) {
  SYSTEMTIME n = v;
  switch (f) {
    case Field::Day:
      if (number < 1 || number > date::DaysIn(v.wYear, v.wMonth)) return false;
      n.wDay = static_cast<WORD>(number);
      break;
    case Field::Month:
    case Field::MonthShort:
    case Field::MonthLong:
      if (number < 1 || number > 12) return false;
      n.wMonth = static_cast<WORD>(number);
      n.wDay = static_cast<WORD>(std::min<int>(v.wDay, date::DaysIn(n.wYear, n.wMonth)));
      break;
    case Field::Year:
    case Field::Year2:
    case Field::Year1: {
      int year = number;
      // Two digits pivot at 30: 29 means 2029 and 30 means 1930.
      if (f == Field::Year2) year = number < 30 ? 2000 + number : 1900 + number;
      // One digit replaces the last digit of the current year: 7 typed into 2024 gives 2020 + 7 =
      // 2027.
      if (f == Field::Year1) year = v.wYear / 10 * 10 + number;
      if (year < 1601 || year > 9999) return false;
      n.wYear = static_cast<WORD>(year);
      n.wDay = static_cast<WORD>(std::min<int>(v.wDay, date::DaysIn(n.wYear, n.wMonth)));
      break;
    }
    case Field::Hour24:
      if (number > 23) return false;
      n.wHour = static_cast<WORD>(number);
      break;
    case Field::Hour12:
      if (number < 1 || number > 12) return false;
      // 12 counts as hour zero of its half, and the current half is kept: 12 gives 0 before noon
      // and 12 after it; 3 gives 15 after noon.
      n.wHour = static_cast<WORD>(number % 12 + (v.wHour >= 12 ? 12 : 0));
      break;
    case Field::Minute:
      if (number > 59) return false;
      n.wMinute = static_cast<WORD>(number);
      break;
    case Field::Second:
      if (number > 59) return false;
      n.wSecond = static_cast<WORD>(number);
      break;
    default:
      return false;
  }
  *out = n;
  return true;
}

// Number of digits after which typing into the field is complete and the next digit starts a new
// number.
int Digits(Field f) {
  switch (f) {
    case Field::Year:
      return 4;
    case Field::Year1:
      return 1;
    default:
      return 2;
  }
}

bool Numeric(Field f) {
  return f == Field::Day || f == Field::Month || f == Field::MonthShort || f == Field::MonthLong || f == Field::Year ||
         f == Field::Year1 || f == Field::Year2 || f == Field::Hour12 || f == Field::Hour24 || f == Field::Minute ||
         f == Field::Second;
}

// Typed digits are dropped even when the field stays the same, so clicking the selected field
// starts its number afresh.
void SelectField(Picker& s, int i) {
  s.typed.clear();
  if (i == s.field) return;
  s.field = i;
  InvalidateRect(s.hwnd, nullptr, TRUE);
}

// Collects digits in typed and applies the number after each one, except for a four-digit year. In
// a month, "1" gives January at once and a following "2" turns it into December.
void TypeDigit(Picker& s, char digit) {
  if (s.field < 0) return;
  Field f = s.tokens[s.field].field;
  if (!Numeric(f)) return;
  s.typed += digit;
  int number = std::atoi(s.typed.c_str());
  int digits = Digits(f);
  if (f == Field::Year) {
    // A year takes effect once four digits are in.
    if (static_cast<int>(s.typed.size()) < digits) {
      // The value is unchanged so far; the repaint shows the partial year, which Paint takes from
      // typed.
      InvalidateRect(s.hwnd, nullptr, TRUE);
      return;
    }
    // Cleared before the change so that repainting shows the value again and the next digit begins
    // a new year.
    s.typed.clear();
    SYSTEMTIME n;
    if (WithNumber(s.value, f, number, &n))
      ChangeByUser(s, n);
    else
      MessageBeep(MB_OK);
    return;
  }
  SYSTEMTIME n;
  if (!WithNumber(s.value, f, number, &n)) {
    // "13" in a month: the last digit starts over.
    s.typed = std::string(1, digit);
    number = digit - '0';
    if (!WithNumber(s.value, f, number, &n)) {
      if (number == 0) return;  // a leading zero waits for the next digit
      s.typed.clear();
      MessageBeep(MB_OK);
      return;
    }
  }
  // The handle is copied because the change notification may destroy the picker, and s must not be
  // read after that.
  HWND self = s.hwnd;
  ChangeByUser(s, n);
  if (!IsWindow(self)) return;
  // Ends the number when it is full or when no further digit could fit. In a month, 3 ends it
  // because 30 > 12, while 1 waits because 10 is still allowed.
  if (static_cast<int>(s.typed.size()) >= digits || number * 10 > FieldMax(f, s.value)) s.typed.clear();
}

void StepField(Picker& s, int delta) {
  if (s.none || s.field < 0) return;
  s.typed.clear();
  ChangeByUser(s, Stepped(s.value, s.tokens[s.field].field, delta));
}

void SetChecked(Picker& s, bool checked) {
  // Nothing is sent when the box already has the requested state. Callers pass the current none as
  // checked, which toggles it.
  if (s.none == !checked) return;
  s.none = !checked;
  Invalidate(s);
  SendChange(s);
}

// ---- The dropped calendar ---------------------------------------------------------------

void CloseUp(Picker& s, const SYSTEMTIME* chosen) {
  if (!s.calendar || s.closing) return;
  s.closing = true;
  HWND cal = s.calendar;
  s.calendar = nullptr;
  HWND self = s.hwnd;
  if (IsWindow(cal)) {
    SendMessage(cal, kMonthCalDropMode, 0, 0);
    DestroyWindow(cal);
  }
  InvalidateRect(self, nullptr, TRUE);
  if (chosen) {
    // Only the date is taken from the calendar; the time of day stays as it was.
    SYSTEMTIME next = s.value;
    next.wYear = chosen->wYear;
    next.wMonth = chosen->wMonth;
    next.wDay = chosen->wDay;
    if (s.none) {
      s.none = false;
      // Redrawn here because ChangeByUser returns without repainting when the chosen date equals
      // the stored one.
      Invalidate(s);
    }
    ChangeByUser(s, next);
  }
  if (!IsWindow(self)) return;
  NMHDR hdr{};
  SendNotify(Parent(s), self, Id(s), &hdr, DTN_CLOSEUP);
  // The flag lives in s, so it can be reset only if the window survived the DTN_CLOSEUP handler.
  if (IsWindow(self)) s.closing = false;
}

// Creates the calendar hidden, gives it its settings, measures and places it, then tells the
// parent, and shows it last. Does nothing when it is already down, closing, or the picker is
// disabled.
void DropDown(Picker& s) {
  if (s.calendar || s.closing || !IsWindowEnabled(s.hwnd)) return;
  if (GetFocus() != s.hwnd) SetFocus(s.hwnd);
  HWND cal = CreateWindowEx(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, MONTHCAL_CLASS, nullptr,
                            WS_POPUP | WS_BORDER | (s.mcStyle & 0xFFFF), 0, 0, 200, 200, s.hwnd, nullptr, nullptr,
                            nullptr);
  if (!cal) return;
  s.calendar = cal;
  // The font must be set before the size is requested, because the required rectangle depends on
  // it.
  SendMessage(cal, WM_SETFONT, reinterpret_cast<WPARAM>(s.mcFont ? s.mcFont : s.font), FALSE);
  for (int i = 0; i <= MCSC_TRAILINGTEXT; ++i)
    if (s.mcColors[i] != CLR_DEFAULT) SendMessage(cal, MCM_SETCOLOR, static_cast<WPARAM>(i), s.mcColors[i]);
  SYSTEMTIME limits[2] = {s.range.min, s.range.max};
  SendMessage(cal, MCM_SETRANGE, s.range.flags, reinterpret_cast<LPARAM>(limits));
  SYSTEMTIME sel = s.value;
  SendMessage(cal, MCM_SETCURSEL, 0, reinterpret_cast<LPARAM>(&sel));
  // Under the picker (left-aligned, or right with DTS_RIGHTALIGN), above it when the screen ends.
  RECT need;
  SendMessage(cal, MCM_GETMINREQRECT, 0, reinterpret_cast<LPARAM>(&need));
  // The calendar reports a client size, so the border is added to get the outer window size.
  AdjustWindowRectEx(&need, static_cast<DWORD>(GetWindowLong(cal, GWL_STYLE)), FALSE,
                     static_cast<DWORD>(GetWindowLong(cal, GWL_EXSTYLE)));
  int w = need.right - need.left, h = need.bottom - need.top;
  RECT pr;
  GetWindowRect(s.hwnd, &pr);
  int x = (StyleBits(s.hwnd) & DTS_RIGHTALIGN) ? pr.right - w : pr.left;
  int y = pr.bottom;
  MONITORINFO mi{};
  mi.cbSize = sizeof mi;
  if (GetMonitorInfo(MonitorFromWindow(s.hwnd, MONITOR_DEFAULTTONEAREST), &mi)) {
    // With the picker at 700 to 724, a work area ending at 800 and a height of 160, 724 + 160 =
    // 884 does not fit, so the calendar goes to 700 - 160 = 540.
    if (y + h > mi.rcWork.bottom) y = pr.top - h;
    // The inner max keeps the upper bound from falling below the lower one when the calendar is
    // wider than the work area, as std::clamp requires.
    x = std::clamp<int>(x, mi.rcWork.left, std::max<int>(mi.rcWork.left, mi.rcWork.right - w));
  }
  SetWindowPos(cal, HWND_TOPMOST, x, y, w, h, SWP_NOACTIVATE);
  InvalidateRect(s.hwnd, nullptr, TRUE);
  HWND self = s.hwnd;
  NMHDR hdr{};
  SendNotify(Parent(s), self, Id(s), &hdr, DTN_DROPDOWN);
  // The handler may have destroyed the picker or closed the calendar. The picker is tested first,
  // since s is readable only while it exists.
  if (!IsWindow(self) || s.calendar != cal || !IsWindow(cal)) return;
  SetWindowPos(cal, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOACTIVATE | SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
  // Sent once the calendar is visible, with the picker's handle; CloseUp sends the same message
  // with zero before destroying it.
  SendMessage(cal, kMonthCalDropMode, reinterpret_cast<WPARAM>(self), 0);
}

// ---- Drawing ----------------------------------------------------------------------------

void Paint(Picker& s, HDC dc) {
  RECT rc;
  GetClientRect(s.hwnd, &rc);
  bool enabled = IsWindowEnabled(s.hwnd) != FALSE;
  FillSolid(dc, rc, GetSysColor(enabled ? COLOR_WINDOW : COLOR_BTNFACE));
  DWORD style = StyleBits(s.hwnd);
  if (style & DTS_SHOWNONE) {
    RECT cr = CheckRect(s);
    DrawFrameControl(dc, &cr, DFC_BUTTON, DFCS_BUTTONCHECK | (s.none ? 0 : DFCS_CHECKED) | (enabled ? 0 : DFCS_INACTIVE));
  }
  HGDIOBJ old = SelectObject(dc, ControlFont(s.font));
  SetBkMode(dc, TRANSPARENT);
  // While the calendar is down no field is highlighted, although the picker may still have the
  // focus.
  bool focused = GetFocus() == s.hwnd && !s.calendar;
  RECT textArea = rc;
  textArea.right = ButtonRect(s).left;
  if (s.updown) {
    RECT ur;
    GetWindowRect(s.updown, &ur);
    // The up-down's rectangle comes in screen coordinates and must be mapped to the client area
    // before the text is clipped against it.
    MapWindowPoints(nullptr, s.hwnd, reinterpret_cast<POINT*>(&ur), 2);
    textArea.right = ur.left;
  }
  // Saved after the font is selected, so RestoreDC undoes the clipping and text colour, and the
  // old font is put back separately.
  int saved = SaveDC(dc);
  IntersectClipRect(dc, textArea.left, textArea.top, textArea.right, textArea.bottom);
  COLORREF normal = GetSysColor(enabled && !s.none ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT);
  for (size_t i = 0; i < s.tokens.size() && i < s.rects.size(); ++i) {
    RECT r = s.rects[i];
    std::string text = TextOf(s, s.tokens[i]);
    bool selected = focused && !s.none && static_cast<int>(i) == s.field;
    if (selected && s.tokens[i].field == Field::Year && !s.typed.empty()) text = s.typed;
    if (selected) {
      TEXTMETRIC tm;
      GetTextMetrics(dc, &tm);
      RECT hi{r.left, (rc.bottom - tm.tmHeight) / 2, r.right, (rc.bottom + tm.tmHeight) / 2 + 1};
      FillSolid(dc, hi, GetSysColor(COLOR_HIGHLIGHT));
      SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
    } else {
      SetTextColor(dc, normal);
    }
    DrawText(dc, text.c_str(), static_cast<int>(text.size()), &r, DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_NOPREFIX);
  }
  RestoreDC(dc, saved);
  SelectObject(dc, old);
  if (!(style & DTS_UPDOWN)) {
    RECT br = ButtonRect(s);
    DrawFrameControl(dc, &br, DFC_SCROLL,
                     DFCS_SCROLLCOMBOBOX | (s.calendar ? DFCS_PUSHED : 0) | (enabled ? 0 : DFCS_INACTIVE));
  }
}

// Brings the up-down child in line with the current style: creates, moves or destroys it. It can
// be called repeatedly, as creation, resizing and style changes do.
void PlaceUpDown(Picker& s) {
  DWORD style = StyleBits(s.hwnd);
  if (!(style & DTS_UPDOWN)) {
    if (s.updown) {
      DestroyWindow(s.updown);
      s.updown = nullptr;
    }
    return;
  }
  RECT rc;
  GetClientRect(s.hwnd, &rc);
  int w = GetSystemMetrics(SM_CXVSCROLL);
  if (!s.updown) {
    s.updown = CreateWindowEx(0, UPDOWN_CLASS, nullptr, WS_CHILD | WS_VISIBLE, 0, 0, 0, 0, s.hwnd,
                              reinterpret_cast<HMENU>(static_cast<INT_PTR>(kUpDownId)), nullptr, nullptr);
    if (s.updown) {
      // The position rests at 1 in a range of 0 to 2, leaving room in both directions. The
      // WM_NOTIFY handler refuses each move, so it stays there.
      SendMessage(s.updown, UDM_SETRANGE32, 0, 2);
      SendMessage(s.updown, UDM_SETPOS32, 0, 1);
    }
  }
  if (s.updown) SetWindowPos(s.updown, nullptr, rc.right - w, 0, w, rc.bottom, SWP_NOZORDER | SWP_NOACTIVATE);
}

// Matches by x alone, with the right edge excluded so that neighbouring tokens do not overlap. It
// indexes tokens by rects, which relies on Layout having run since the last format change.
int TokenAt(const Picker& s, POINT pt) {
  for (size_t i = 0; i < s.rects.size(); ++i)
    if (date::Editable(s.tokens[i]) && pt.x >= s.rects[i].left && pt.x < s.rects[i].right) return static_cast<int>(i);
  return -1;
}

// Lets the owner handle a navigation key in its own field. The structure starts with the current
// value, so an owner that changes nothing causes no notification in ChangeByUser.
void KeyForCallback(Picker& s, int vk) {
  NMDATETIMEWMKEYDOWNA nm{};
  nm.nVirtKey = vk;
  nm.pszFormat = s.tokens[s.field].text.c_str();
  nm.st = s.value;
  HWND self = s.hwnd;
  SendNotify(Parent(s), self, Id(s), &nm.nmhdr, DTN_WMKEYDOWNA);
  if (IsWindow(self) && date::Valid(nm.st)) ChangeByUser(s, nm.st);
}

// Returns true when the key is used up. The order matters: an open calendar takes keys first, then
// come dropping and the check box, and last the editing of fields.
bool HandleKey(Picker& s, WPARAM vk, bool alt) {
  if (s.calendar) {
    if (vk == VK_F4 || (alt && (vk == VK_UP || vk == VK_DOWN))) {
      CloseUp(s, nullptr);
      return true;
    }
    // The picker passes keys on to the calendar, so it can be operated without having the focus.
    SendMessage(s.calendar, WM_KEYDOWN, vk, 0);
    return true;
  }
  DWORD style = StyleBits(s.hwnd);
  if (!(style & DTS_UPDOWN) && (vk == VK_F4 || (alt && vk == VK_DOWN))) {
    DropDown(s);
    return true;
  }
  // Tested before the return for an unchecked picker, since Space is how the keyboard checks it
  // again.
  if (vk == VK_SPACE && (style & DTS_SHOWNONE)) {
    SetChecked(s, s.none);
    return true;
  }
  if (s.none) return false;
  if (s.field >= 0 && s.tokens[s.field].field == Field::Callback &&
      (vk == VK_UP || vk == VK_DOWN || vk == VK_PRIOR || vk == VK_NEXT || vk == VK_HOME || vk == VK_END)) {
    KeyForCallback(s, static_cast<int>(vk));
    return true;
  }
  switch (vk) {
    case VK_LEFT:
      // Without a selection, Left starts from the first field and wraps back to the last, while
      // Right starts from the last and wraps to the first.
      SelectField(s, NextField(s, s.field < 0 ? FirstField(s) : s.field, -1));
      return true;
    case VK_RIGHT:
      SelectField(s, NextField(s, s.field < 0 ? LastField(s) : s.field, 1));
      return true;
    case VK_HOME:
      SelectField(s, FirstField(s));
      return true;
    case VK_END:
      SelectField(s, LastField(s));
      return true;
    case VK_UP:
    case VK_ADD:
      StepField(s, 1);
      return true;
    case VK_DOWN:
    case VK_SUBTRACT:
      StepField(s, -1);
      return true;
  }
  return false;
}

void HandleChar(Picker& s, char c) {
  if (s.calendar || s.none || s.field < 0) return;
  Field f = s.tokens[s.field].field;
  if (c >= '0' && c <= '9') {
    TypeDigit(s, c);
    return;
  }
  if (f == Field::AmPm || f == Field::AmPm1) {
    if (c == 'a' || c == 'A') {
      // One step moves by twelve hours, so it is made only when the value is in the other half of
      // the day.
      if (s.value.wHour >= 12) StepField(s, 1);
      return;
    }
    if (c == 'p' || c == 'P') {
      if (s.value.wHour < 12) StepField(s, 1);
      return;
    }
  }
  // A separator moves on to the next field.
  if (c && std::strchr("-/.:,", c)) SelectField(s, NextField(s, s.field, 1));
}

void Init(Picker& s) {
  s.value = date::Now();
  SetFormat(s, nullptr);
}

LRESULT CALLBACK PickerProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  Picker* s = StateOf<Picker>(hwnd);
  // Messages that arrive before WM_NCCREATE or after the state is removed get the default
  // handling.
  if (!s) {
    if (msg == WM_NCCREATE) {
      s = new Picker;
      s->hwnd = hwnd;
      SetState(hwnd, s);
      LONG ex = GetWindowLong(hwnd, GWL_EXSTYLE);
      SetWindowLong(hwnd, GWL_EXSTYLE, ex | WS_EX_CLIENTEDGE);
    }
    return DefWindowProc(hwnd, msg, wParam, lParam);
  }
  switch (msg) {
    case WM_CREATE:
      Init(*s);
      PlaceUpDown(*s);
      return 0;
    case WM_DESTROY:
      if (s->calendar && IsWindow(s->calendar)) {
        HWND cal = s->calendar;
        // Cleared first so that messages sent during the destruction see no calendar. The parent
        // gets no DTN_CLOSEUP on this path.
        s->calendar = nullptr;
        SendMessage(cal, kMonthCalDropMode, 0, 0);
        DestroyWindow(cal);
      }
      return 0;
    case WM_NCDESTROY:
      // The slot is emptied before the delete, so a later message cannot reach the freed state.
      SetState(hwnd, nullptr);
      delete s;
      return DefWindowProc(hwnd, msg, wParam, lParam);
    case WM_SIZE:
      PlaceUpDown(*s);
      Invalidate(*s);
      return 0;
    case WM_STYLECHANGED:
      // The default format depends on the style bits and must be derived again.
      if (!s->customFormat) SetFormat(*s, nullptr);
      PlaceUpDown(*s);
      Invalidate(*s);
      return 0;
    case WM_SETFONT:
      s->font = reinterpret_cast<HFONT>(wParam);
      // Widths depend on the font, so the layout is renewed even when the caller asks for no
      // redraw.
      Layout(*s);
      if (LOWORD(lParam)) InvalidateRect(hwnd, nullptr, TRUE);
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
      // Paint fills the entire client area, so erasing it first would only add flicker.
      return 1;
    case WM_ENABLE:
      if (!wParam) CloseUp(*s, nullptr);
      if (s->updown) EnableWindow(s->updown, static_cast<BOOL>(wParam));
      InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case WM_GETDLGCODE:
      // While the calendar is down, Enter and Escape are its own.
      return DLGC_WANTARROWS | DLGC_WANTCHARS | (s->calendar ? DLGC_WANTALLKEYS : 0);
    case WM_GETTEXT: {
      if (!lParam || wParam == 0) return 0;
      std::string text = DisplayText(*s);
      lstrcpyn(reinterpret_cast<LPSTR>(lParam), text.c_str(), static_cast<int>(wParam));
      // Counts what was really copied: lstrcpyn cuts the text to wParam - 1 characters plus the
      // terminator.
      return static_cast<LRESULT>(std::strlen(reinterpret_cast<LPSTR>(lParam)));
    }
    case WM_GETTEXTLENGTH:
      return static_cast<LRESULT>(DisplayText(*s).size());
    case WM_SETTEXT:
      // The text is derived from the value and the format, so it cannot be set directly.
      return FALSE;
    case WM_SETFOCUS: {
      if (s->field < 0) s->field = FirstField(*s);
      s->typed.clear();
      InvalidateRect(hwnd, nullptr, TRUE);
      NMHDR hdr{};
      SendNotify(Parent(*s), hwnd, Id(*s), &hdr, NM_SETFOCUS);
      return 0;
    }
    case WM_KILLFOCUS: {
      s->typed.clear();
      HWND to = reinterpret_cast<HWND>(wParam);
      // Focus moving to the calendar itself must not close it.
      if (s->calendar && to != s->calendar) CloseUp(*s, nullptr);
      if (!IsWindow(hwnd)) return 0;
      InvalidateRect(hwnd, nullptr, TRUE);
      NMHDR hdr{};
      SendNotify(Parent(*s), hwnd, Id(*s), &hdr, NM_KILLFOCUS);
      return 0;
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
      if (!IsWindowEnabled(hwnd)) return 0;
      POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      RECT br = ButtonRect(*s);
      RECT cr = CheckRect(*s);
      // With the calendar down, a click anywhere in the picker just closes it; otherwise a click
      // on the button would drop it again at once.
      if (s->calendar) {
        CloseUp(*s, nullptr);
        return 0;
      }
      if (GetFocus() != hwnd) SetFocus(hwnd);
      if (!IsWindow(hwnd)) return 0;
      if (PtInRect(&br, pt)) {
        DropDown(*s);
        return 0;
      }
      if (PtInRect(&cr, pt)) {
        SetChecked(*s, s->none);
        return 0;
      }
      int i = TokenAt(*s, pt);
      if (i >= 0) SelectField(*s, i);
      return 0;
    }
    case WM_LBUTTONUP:
      return 0;
    case WM_KEYDOWN:
      if (HandleKey(*s, wParam, false)) return 0;
      return DefWindowProc(hwnd, msg, wParam, lParam);
    case WM_SYSKEYDOWN:
      // Only the arrows are taken with Alt. Other combinations, such as Alt+F4, keep their system
      // meaning.
      if ((wParam == VK_DOWN || wParam == VK_UP) && HandleKey(*s, wParam, true)) return 0;
      return DefWindowProc(hwnd, msg, wParam, lParam);
    case WM_CHAR:
      HandleChar(*s, static_cast<char>(wParam));
      return 0;
    case WM_NOTIFY: {
      NMHDR* hdr = reinterpret_cast<NMHDR*>(lParam);
      if (!hdr) return 0;
      if (s->updown && hdr->hwndFrom == s->updown && hdr->code == UDN_DELTAPOS) {
        NMUPDOWN* nm = reinterpret_cast<NMUPDOWN*>(lParam);
        if (GetFocus() != hwnd) SetFocus(hwnd);
        if (s->field < 0) s->field = FirstField(*s);
        // Only the direction counts, so an accelerated up-down still moves the field by one.
        StepField(*s, nm->iDelta > 0 ? 1 : -1);
        return TRUE;  // the up-down keeps its own position
      }
      if (s->calendar && hdr->hwndFrom == s->calendar && hdr->code == MCN_SELECT) {
        // Copied because the structure comes from the calendar, which CloseUp destroys before it
        // uses the date.
        SYSTEMTIME chosen = reinterpret_cast<NMSELCHANGE*>(lParam)->stSelStart;
        CloseUp(*s, &chosen);
      }
      return 0;
    }
    case kPickerCloseUp:
      CloseUp(*s, nullptr);
      return 0;

    case DTM_GETSYSTEMTIME: {
      SYSTEMTIME* out = reinterpret_cast<SYSTEMTIME*>(lParam);
      if (s->none) return GDT_NONE;
      if (!out) return GDT_ERROR;
      *out = s->value;
      return GDT_VALID;
    }
    case DTM_SETSYSTEMTIME: {
      if (wParam == GDT_NONE) {
        // An empty value is accepted only when the check box exists to show it.
        if (!(StyleBits(hwnd) & DTS_SHOWNONE)) return FALSE;
        s->none = true;
        Invalidate(*s);
        return TRUE;
      }
      const SYSTEMTIME* in = reinterpret_cast<const SYSTEMTIME*>(lParam);
      if (wParam != GDT_VALID || !in) return FALSE;
      SYSTEMTIME v = date::Normalized(*in);
      // Refused without a beep, and an accepted value sends no DTN_DATETIMECHANGE, unlike a change
      // by the user.
      if (!date::Valid(v) || !InRange(*s, v)) return FALSE;
      s->value = v;
      s->none = false;
      s->typed.clear();
      Invalidate(*s);
      if (s->calendar) SendMessage(s->calendar, MCM_SETCURSEL, 0, reinterpret_cast<LPARAM>(&v));
      return TRUE;
    }
    case DTM_GETRANGE: {
      SYSTEMTIME* out = reinterpret_cast<SYSTEMTIME*>(lParam);
      if (out) {
        // Both entries are cleared, so a limit that is not set reads as zeros; the returned flags
        // tell which are valid.
        std::memset(out, 0, 2 * sizeof(SYSTEMTIME));
        if (s->range.flags & GDTR_MIN) out[0] = s->range.min;
        if (s->range.flags & GDTR_MAX) out[1] = s->range.max;
      }
      return s->range.flags;
    }
    case DTM_SETRANGE: {
      const SYSTEMTIME* in = reinterpret_cast<const SYSTEMTIME*>(lParam);
      // Built separately so that an invalid limit leaves the old range in force. A limit whose
      // flag is missing is removed.
      date::Range r;
      if ((wParam & GDTR_MIN) && in) {
        if (!date::Valid(in[0])) return FALSE;
        r.min = date::Normalized(in[0]);
        r.flags |= GDTR_MIN;
      }
      if ((wParam & GDTR_MAX) && in) {
        if (!date::Valid(in[1])) return FALSE;
        r.max = date::Normalized(in[1]);
        r.flags |= GDTR_MAX;
      }
      s->range = r;
      if (!s->range.Contains(s->value, !HasTime(*s))) {
        // The value is moved into the new range without notifying the parent.
        s->value = s->range.Clamp(s->value);
        Invalidate(*s);
      }
      if (s->calendar) {
        SYSTEMTIME limits[2] = {r.min, r.max};
        SendMessage(s->calendar, MCM_SETRANGE, r.flags, reinterpret_cast<LPARAM>(limits));
      }
      return TRUE;
    }
    case DTM_SETFORMATA:
      SetFormat(*s, reinterpret_cast<const char*>(lParam));
      return TRUE;
    case DTM_SETMCCOLOR: {
      // wParam is unsigned, so this single test keeps the index inside the array.
      if (wParam > MCSC_TRAILINGTEXT) return static_cast<LRESULT>(CLR_INVALID);
      COLORREF old = s->mcColors[wParam];
      s->mcColors[wParam] = static_cast<COLORREF>(lParam);
      if (s->calendar) SendMessage(s->calendar, MCM_SETCOLOR, wParam, lParam);
      return old;
    }
    case DTM_GETMCCOLOR:
      if (wParam > MCSC_TRAILINGTEXT) return static_cast<LRESULT>(CLR_INVALID);
      return s->mcColors[wParam];
    case DTM_GETMONTHCAL:
      return reinterpret_cast<LRESULT>(s->calendar);
    case DTM_SETMCFONT:
      s->mcFont = reinterpret_cast<HFONT>(wParam);
      if (s->calendar) SendMessage(s->calendar, WM_SETFONT, wParam, lParam);
      return 0;
    case DTM_GETMCFONT:
      return reinterpret_cast<LRESULT>(s->mcFont);
    case DTM_SETMCSTYLE: {
      DWORD old = s->mcStyle;
      // Takes effect the next time the calendar is dropped; one that is already open is not
      // restyled.
      s->mcStyle = static_cast<DWORD>(lParam);
      return old;
    }
    case DTM_GETMCSTYLE:
      return s->mcStyle;
    case DTM_CLOSEMONTHCAL:
      CloseUp(*s, nullptr);
      return 0;
    case DTM_GETIDEALSIZE: {
      SIZE* out = reinterpret_cast<SIZE*>(lParam);
      if (!out) return FALSE;
      Layout(*s);
      // The right edge of the last token is the width used so far. With 70 there and a scroll bar
      // width of 17, the client width is 70 + 2 + 17 = 89 before the frame is added.
      int w = s->rects.empty() ? kTextInset : s->rects.back().right;
      HDC dc = GetDC(hwnd);
      HGDIOBJ old = SelectObject(dc, ControlFont(s->font));
      TEXTMETRIC tm;
      GetTextMetrics(dc, &tm);
      SelectObject(dc, old);
      ReleaseDC(hwnd, dc);
      RECT frame{0, 0, w + kTextInset + GetSystemMetrics(SM_CXVSCROLL), tm.tmHeight + 4};
      AdjustWindowRectEx(&frame, StyleBits(hwnd), FALSE, static_cast<DWORD>(GetWindowLong(hwnd, GWL_EXSTYLE)));
      *out = SIZE{frame.right - frame.left, frame.bottom - frame.top};
      return TRUE;
    }
  }
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

void Register() {
  // No extra bytes are needed beyond the state pointer, and no background brush, since Paint fills
  // the area. CS_DBLCLKS makes the second of two quick clicks arrive as WM_LBUTTONDBLCLK, which is
  // handled like a single click.
  RegisterControlClass(DATETIMEPICK_CLASS, PickerProc, CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW, 0, IDC_ARROW, nullptr);
}
ControlClassRegistrar g_registrar(Register);

}  // namespace
}  // namespace platform::ctl
