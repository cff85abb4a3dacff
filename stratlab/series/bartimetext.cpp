// The date and time texts of bars.
#include "stratlab/series/bartimetext.h"

#include "legacykit.h"

namespace {

// Both bar formatters test this after kind 1, so month, week and day bars show their date alone
// and the time part of the stamp is dropped.
bool IsDateKind(int nPeriodKind) { return nPeriodKind >= 2 && nPeriodKind <= 4; }
// Tick, second and the further intraday kinds.
bool IsSecondKind(int nPeriodKind) { return nPeriodKind == 0 || (nPeriodKind >= 5 && nPeriodKind <= 8); }

}  // namespace

CString FormatMonthDayTime(LONG lDate, ULONG ulTime, int bWithSeconds) {
  return bWithSeconds ? legacykit::__strMMDDhhmmss(lDate, ulTime) : legacykit::__strMMDDhhmm(lDate, ulTime);
}

CString FormatFullDateTime(LONG lDate, ULONG ulTime, int bWithSeconds) {
  return bWithSeconds ? legacykit::__strYYYYMMDDhhmmss(lDate, ulTime) : legacykit::__strYYYYMMDDhhmm(lDate, ulTime);
}

CString FormatMonthDayHourMinute(LONG lDate, ULONG ulTime) { return legacykit::__strMMDDhhmm(lDate, ulTime); }

CString FormatFullDateHourMinute(LONG lDate, ULONG ulTime) { return legacykit::__strYYYYMMDDhhmm(lDate, ulTime); }

CString FormatAxisTime(LONGLONG llStamp, int nPeriodKind, int, int bWithSeconds) {
  LONG date = 0;
  ULONG time = 0;
  // Splits the one decimal number into its halves: 202403150930150000 holds the date 20240315 and
  // the time 09:30:15.
  legacykit::SeparateDateTime(date, time, llStamp);
  if (nPeriodKind == 1) return legacykit::__strhhmm(time);
  if (IsDateKind(nPeriodKind)) return legacykit::__strMMDD(date);
  // The seconds flag counts only for these kinds; a minute bar has already returned above,
  // whatever the flag says.
  if (IsSecondKind(nPeriodKind)) return bWithSeconds ? legacykit::__strhhmmss(time) : legacykit::__strhhmm(time);
  return CString();
}

CString FormatBarDateTime(LONGLONG llStamp, int nPeriodKind, int, int bWithYear, int bWithSeconds) {
  LONG date = 0;
  ULONG time = 0;
  legacykit::SeparateDateTime(date, time, llStamp);
  if (nPeriodKind == 1) return bWithYear ? FormatFullDateHourMinute(date, time) : FormatMonthDayHourMinute(date, time);
  if (IsDateKind(nPeriodKind)) return legacykit::__strYYYYMMDD(date);
  // Two independent flags choose among four texts here, from month, day, hour and minute up to the
  // full date with seconds.
  if (IsSecondKind(nPeriodKind))
    return bWithYear ? FormatFullDateTime(date, time, bWithSeconds) : FormatMonthDayTime(date, time, bWithSeconds);
  return CString();
}

CString FormatReportDateTime(LONGLONG llStamp, int nKind, int bWithSeconds) {
  LONG date = 0;
  ULONG time = 0;
  legacykit::SeparateDateTime(date, time, llStamp);
  // These numbers are not the period kinds used above: 2 gives a full date and time here, but a
  // date alone in FormatBarDateTime. Kind 4 has no case and gives an empty text, as do 0 and
  // numbers above 7.
  switch (nKind) {
    case 1:
    case 2: return FormatFullDateTime(date, time, bWithSeconds);
    case 3: return FormatFullDateHourMinute(date, time);
    case 5:
    case 6: return legacykit::__strYYYYMMDD(date);
    case 7: return legacykit::__strYYYYMM(date);
    default: return CString();
  }
}
