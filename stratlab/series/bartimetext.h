#pragma once
// The date and time of a bar as text, by the period kind of its series: time-axis labels,
// captions, tips and drawing-tool labels, and the back-test report graphs. A stamp is
// YYYYMMDD * 10^10 + hhmmssffff; the texts are the older base library's date formatters.
// Period kinds: 0 tick, 1 minute, 2 month, 3 week, 4 day, 5 second, 6 to 8 further
// intraday kinds; any other kind gives an empty text.
#include "platform/afxstr.h"
#include "platform/wintypes.h"

#ifndef STRATLAB_API
#define STRATLAB_API PLATFORM_EXPORT
#endif

// A time-axis label: hhmm for minutes, MMDD for day, week and month bars, hhmm or hhmmss
// (bWithSeconds) for the other intraday kinds. The third argument is not read.
STRATLAB_API CString FormatAxisTime(LONGLONG llStamp, int nPeriodKind, int, int bWithSeconds);
// A bar's date and time: minutes to the minute, day, week and month bars their date only,
// the other intraday kinds to the second when bWithSeconds; the year only with bWithYear
// (dates always have it). The third argument is not read.
STRATLAB_API CString FormatBarDateTime(LONGLONG llStamp, int nPeriodKind, int, int bWithYear, int bWithSeconds);
// The report graphs' kinds: 1 and 2 to the minute or second, 3 to the minute, 5 and 6 the
// date, 7 year and month; others empty.
STRATLAB_API CString FormatReportDateTime(LONGLONG llStamp, int nKind, int bWithSeconds);

STRATLAB_API CString FormatMonthDayTime(LONG lDate, ULONG ulTime, int bWithSeconds);
STRATLAB_API CString FormatFullDateTime(LONG lDate, ULONG ulTime, int bWithSeconds);
STRATLAB_API CString FormatMonthDayHourMinute(LONG lDate, ULONG ulTime);
STRATLAB_API CString FormatFullDateHourMinute(LONG lDate, ULONG ulTime);
