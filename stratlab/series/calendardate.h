#pragma once
// The calendar of the x axes' dates (yyyymmdd) through the C library's local time.
#include <ctime>

#include "platform/afx.h"

namespace calendardate {

// A date the calendar accepts: year from 1900, month 1..12, day 1..31; else the framework's
// invalid-argument error.
inline void CheckDate(LONG lDate) {
  const int year = lDate / 10000, month = lDate / 100 % 100, day = lDate % 100;
  if (year < 1900 || month < 1 || month > 12 || day < 1 || day > 31) AfxThrowInvalidArgException();
}

// Noon of the date (checked) in local time, its weekday and day of the year filled in; the
// invalid-argument error when the C library cannot place it.
inline std::tm NoonOf(LONG lDate) {
  CheckDate(lDate);
  std::tm tm{};
  tm.tm_year = lDate / 10000 - 1900;
  tm.tm_mon = lDate / 100 % 100 - 1;
  tm.tm_mday = lDate % 100;
  tm.tm_hour = 12;
  tm.tm_isdst = -1;
  if (std::mktime(&tm) == static_cast<std::time_t>(-1)) AfxThrowInvalidArgException();
  return tm;
}

}  // namespace calendardate
