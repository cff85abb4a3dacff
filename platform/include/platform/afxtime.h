#pragma once
// The framework's time classes: CTime/CTimeSpan (seconds since 1970, 64-bit) and
// COleDateTime/COleDateTimeSpan (DATE: days since 1899-12-30 as a double).
#include <time.h>

#include "platform/afxstr.h"
#include "platform/winnls.h"
#include "platform/wintypes.h"

typedef double DATE;

#ifndef VAR_TIMEVALUEONLY
#define VAR_TIMEVALUEONLY ((DWORD)0x00000001)
#endif
#ifndef VAR_DATEVALUEONLY
#define VAR_DATEVALUEONLY ((DWORD)0x00000002)
#endif
#ifndef VAR_FOURDIGITYEARS
#define VAR_FOURDIGITYEARS ((DWORD)0x00000040)
#endif

#define AFX_OLE_DATETIME_ERROR (-1)

class PLATFORM_BASE_API CTimeSpan {
 public:
  CTimeSpan() : span_(0) {}
  CTimeSpan(time_t span) : span_(span) {}
  CTimeSpan(LONG days, int hours, int minutes, int seconds);

  LONGLONG GetDays() const { return span_ / 86400; }
  LONGLONG GetTotalHours() const { return span_ / 3600; }
  LONG GetHours() const { return static_cast<LONG>(GetTotalHours() - GetDays() * 24); }
  LONGLONG GetTotalMinutes() const { return span_ / 60; }
  LONG GetMinutes() const { return static_cast<LONG>(GetTotalMinutes() - GetTotalHours() * 60); }
  LONGLONG GetTotalSeconds() const { return span_; }
  LONG GetSeconds() const { return static_cast<LONG>(GetTotalSeconds() - GetTotalMinutes() * 60); }
  time_t GetTimeSpan() const { return span_; }

  // %D days, %H hours, %M minutes, %S seconds (two digits each), %% a percent sign.
  CString Format(LPCSTR format) const;
  CString Format(UINT formatId) const;

  CTimeSpan operator+(CTimeSpan other) const { return CTimeSpan(span_ + other.span_); }
  CTimeSpan operator-(CTimeSpan other) const { return CTimeSpan(span_ - other.span_); }
  CTimeSpan& operator+=(CTimeSpan other) {
    span_ += other.span_;
    return *this;
  }
  CTimeSpan& operator-=(CTimeSpan other) {
    span_ -= other.span_;
    return *this;
  }
  bool operator==(CTimeSpan other) const { return span_ == other.span_; }
  bool operator!=(CTimeSpan other) const { return span_ != other.span_; }
  bool operator<(CTimeSpan other) const { return span_ < other.span_; }
  bool operator>(CTimeSpan other) const { return span_ > other.span_; }
  bool operator<=(CTimeSpan other) const { return span_ <= other.span_; }
  bool operator>=(CTimeSpan other) const { return span_ >= other.span_; }

 private:
  time_t span_;
};

// Seconds since 1970-01-01 UTC; the parts are in local time (TZ). Constructing from bad
// parts (year outside 1900..3000, month 1..12, day 1..31, hour < 24 ...) gives the time -1.
class PLATFORM_BASE_API CTime {
 public:
  CTime() : time_(0) {}
  CTime(time_t time) : time_(time) {}
  CTime(int year, int month, int day, int hour, int minute, int second, int dst = -1);
  CTime(WORD dosDate, WORD dosTime, int dst = -1);
  CTime(const SYSTEMTIME& time, int dst = -1);  // years before 1900 give the time 0
  CTime(const FILETIME& time, int dst = -1);

  static CTime GetCurrentTime();  // the layer's clock
  static BOOL IsValidFILETIME(const FILETIME& time);

  time_t GetTime() const { return time_; }
  int GetYear() const;
  int GetMonth() const;
  int GetDay() const;
  int GetHour() const;
  int GetMinute() const;
  int GetSecond() const;
  int GetDayOfWeek() const;  // 1 = Sunday
  struct tm* GetGmtTm(struct tm* out) const;
  struct tm* GetLocalTm(struct tm* out) const;
  bool GetAsSystemTime(SYSTEMTIME& time) const;

  // strftime codes as the framework accepts them: %a %A %b %B %c %d %H %I %j %m %M %p %S
  // %U %w %W %x %X %y %Y %z %Z %%, and '#' (%#d ...) to drop leading zeros.
  CString Format(LPCSTR format) const;
  CString FormatGmt(LPCSTR format) const;
  CString Format(UINT formatId) const;
  CString FormatGmt(UINT formatId) const;

  CTime& operator=(time_t time) {
    time_ = time;
    return *this;
  }
  CTime& operator+=(CTimeSpan span) {
    time_ += span.GetTimeSpan();
    return *this;
  }
  CTime& operator-=(CTimeSpan span) {
    time_ -= span.GetTimeSpan();
    return *this;
  }
  CTimeSpan operator-(CTime other) const { return CTimeSpan(time_ - other.time_); }
  CTime operator-(CTimeSpan span) const { return CTime(time_ - span.GetTimeSpan()); }
  CTime operator+(CTimeSpan span) const { return CTime(time_ + span.GetTimeSpan()); }
  bool operator==(CTime other) const { return time_ == other.time_; }
  bool operator!=(CTime other) const { return time_ != other.time_; }
  bool operator<(CTime other) const { return time_ < other.time_; }
  bool operator>(CTime other) const { return time_ > other.time_; }
  bool operator<=(CTime other) const { return time_ <= other.time_; }
  bool operator>=(CTime other) const { return time_ >= other.time_; }

 private:
  time_t time_;
};

class COleDateTime;

// A span of days as a double; whole parts are taken after rounding to the second.
class PLATFORM_BASE_API COleDateTimeSpan {
 public:
  enum DateTimeSpanStatus { valid = 0, invalid = 1, null = 2 };

  COleDateTimeSpan() : span_(0), status_(valid) {}
  COleDateTimeSpan(double span);
  COleDateTimeSpan(LONG days, int hours, int minutes, int seconds);

  DateTimeSpanStatus GetStatus() const { return status_; }
  void SetStatus(DateTimeSpanStatus status) { status_ = status; }

  double GetTotalDays() const { return span_; }
  double GetTotalHours() const;    // whole hours
  double GetTotalMinutes() const;  // whole minutes
  double GetTotalSeconds() const;  // whole seconds
  LONG GetDays() const;
  LONG GetHours() const;
  LONG GetMinutes() const;
  LONG GetSeconds() const;

  void SetDateTimeSpan(LONG days, int hours, int minutes, int seconds);
  // %D days, %H hours, %M minutes, %S seconds, %% a percent sign.
  CString Format(LPCSTR format) const;
  CString Format(UINT formatId) const;

  operator double() const { return span_; }
  COleDateTimeSpan& operator=(double span);
  COleDateTimeSpan operator+(const COleDateTimeSpan& other) const;
  COleDateTimeSpan operator-(const COleDateTimeSpan& other) const;
  COleDateTimeSpan& operator+=(const COleDateTimeSpan& other);
  COleDateTimeSpan& operator-=(const COleDateTimeSpan& other);
  COleDateTimeSpan operator-() const;
  COleDateTimeSpan operator*(double factor) const;
  COleDateTimeSpan operator/(double divisor) const;
  bool operator==(const COleDateTimeSpan& other) const;
  bool operator!=(const COleDateTimeSpan& other) const { return !(*this == other); }
  bool operator<(const COleDateTimeSpan& other) const;
  bool operator>(const COleDateTimeSpan& other) const;
  bool operator<=(const COleDateTimeSpan& other) const;
  bool operator>=(const COleDateTimeSpan& other) const;

 private:
  friend class COleDateTime;
  double span_;
  DateTimeSpanStatus status_;
};

// A date and time of day (years 100..9999) as DATE. For dates before 1899-12-30 the
// whole part counts days backwards while the fraction is still the time of day:
// -1.25 is 1899-12-29 06:00. Setters return 0 on success, 1 (and the invalid status) on
// bad input.
class PLATFORM_BASE_API COleDateTime {
 public:
  enum DateTimeStatus { error = -1, valid = 0, invalid = 1, null = 2 };

  COleDateTime() : dt_(0), status_(valid) {}
  COleDateTime(DATE date);
  COleDateTime(time_t time);  // local time
  COleDateTime(const SYSTEMTIME& time);
  COleDateTime(const FILETIME& time);  // converted to local time
  COleDateTime(int year, int month, int day, int hour, int minute, int second);
  COleDateTime(WORD dosDate, WORD dosTime);

  static COleDateTime GetCurrentTime();  // local time from the layer's clock

  DateTimeStatus GetStatus() const { return status_; }
  void SetStatus(DateTimeStatus status) { status_ = status; }
  bool GetAsSystemTime(SYSTEMTIME& time) const;

  int GetYear() const;  // AFX_OLE_DATETIME_ERROR unless valid
  int GetMonth() const;
  int GetDay() const;
  int GetHour() const;
  int GetMinute() const;
  int GetSecond() const;
  int GetDayOfWeek() const;  // 1 = Sunday
  int GetDayOfYear() const;  // 1 = January 1

  int SetDateTime(int year, int month, int day, int hour, int minute, int second);
  int SetDate(int year, int month, int day);
  int SetTime(int hour, int minute, int second);  // on 1899-12-30

  // Accepts "2026-12-15", "2026/12/15", "2026.12.15", "20261215", "12/15/2026",
  // "2026年12月15日", each optionally followed (after spaces or 'T') by "9:30", "09:30:15",
  // "09:30:15.250", "9:30 PM", "下午3:00"; or a time alone (on 1899-12-30). VAR_DATEVALUEONLY drops the
  // time, VAR_TIMEVALUEONLY the date. Bad text: false and the invalid status.
  bool ParseDateTime(LPCSTR text, DWORD flags = 0, LCID locale = LANG_USER_DEFAULT);

  // "2026-12-15 09:30:00"; the date alone when the time is midnight, the time alone on
  // 1899-12-30; VAR_DATEVALUEONLY / VAR_TIMEVALUEONLY choose one part.
  CString Format(DWORD flags = 0, LCID locale = LANG_USER_DEFAULT) const;
  // strftime codes as CTime::Format.
  CString Format(LPCSTR format) const;

  operator DATE() const { return dt_; }
  COleDateTime& operator=(DATE date);
  COleDateTime& operator=(const time_t& time);
  COleDateTime& operator=(const SYSTEMTIME& time);
  COleDateTime& operator=(const FILETIME& time);

  COleDateTime operator+(const COleDateTimeSpan& span) const;
  COleDateTime operator-(const COleDateTimeSpan& span) const;
  COleDateTime& operator+=(const COleDateTimeSpan& span);
  COleDateTime& operator-=(const COleDateTimeSpan& span);
  COleDateTimeSpan operator-(const COleDateTime& other) const;

  bool operator==(const COleDateTime& other) const;
  bool operator!=(const COleDateTime& other) const { return !(*this == other); }
  bool operator<(const COleDateTime& other) const;
  bool operator>(const COleDateTime& other) const;
  bool operator<=(const COleDateTime& other) const;
  bool operator>=(const COleDateTime& other) const;

 private:
  DATE dt_;
  DateTimeStatus status_;
};
