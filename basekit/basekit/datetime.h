#pragma once
// Packed dates and times: date yyyymmdd (LONG), time HHMMSSFFFF (UINT), date-time as a
// double (date * 1e8 + HHMMSSCC) or 64-bit (date * 1e10 + HHMMSSFFFF). Calendar work
// is in local time. Functions that need a calendar throw CInvalidArgException* for a
// year before 1900, a month outside 1-12, a day outside 1-31 or a time of day outside
// 00:00:00-23:59:59.
#include "platform/afxwin.h"

#ifndef BASEKIT_API
#define BASEKIT_API PLATFORM_EXPORT
#endif

BASEKIT_API LONG MergeDate(int nYear, int nMonth, int nDay);
BASEKIT_API void SeparateDate(LONG lDate, int& nYear, int& nMonth, int& nDay);
BASEKIT_API UINT MergeTime(UINT nHour, UINT nMinute, UINT nSecond, UINT nFraction);
BASEKIT_API void SeparateTime(UINT nTime, UINT& nHour, UINT& nMinute, UINT& nSecond, UINT& nFraction);
BASEKIT_API double MergeDateTime(LONG lDate, LONG lTime);
BASEKIT_API void SeparateDateTime(LONG& lDate, LONG& lTime, double dDateTime);
BASEKIT_API LONGLONG MergeDateTimeEx(LONG lDate, ULONG ulTime);
BASEKIT_API void SeparateDateTimeEx(LONG& lDate, ULONG& ulTime, LONGLONG llDateTime);

BASEKIT_API CString GetDateTimeString(double dDateTime);  // yyyy/mm/dd hh:mm:ss
BASEKIT_API CString GetDateString(double dDateTime);      // yyyy/mm/dd
BASEKIT_API CString GetTimeString(double dDateTime);      // hh:mm:ss
BASEKIT_API int GetYearFromDateTime(double dDateTime);
BASEKIT_API int GetMonthFromDateTime(double dDateTime);
BASEKIT_API int GetDateFromDateTime(double dDateTime);
BASEKIT_API int GetHourFromDateTime(double dDateTime);
BASEKIT_API int GetMinuteFromDateTime(double dDateTime);
BASEKIT_API int GetSecFromDateTime(double dDateTime);
BASEKIT_API int GetMSecFromDateTime(double dDateTime);   // the two-digit fraction

BASEKIT_API int GetWdayFromDateTime(double dDateTime);   // 0 Sunday .. 6 Saturday
// Week of the year, Sunday to Saturday; the week holding 1 January is week 1.
BASEKIT_API int GetWeeksFromDateTime(double dDateTime);
BASEKIT_API int GetWeeksFromDateTime(LONG lDate);
// Seconds from a to b (b - a), both local times.
BASEKIT_API LONGLONG GetDiffrentSecFromDateTime(double a, double b);
// dt moved by nSeconds in local time, as yyyymmddHHMMSS00.
BASEKIT_API double GetNextDtimeBySec(double dDateTime, int nSeconds);
// What differs between two date-times: 1 year, 2 month, 4 day, 8 week (7, 6 or 4, plus
// 8 when they lie in different Sunday-to-Saturday weeks); 0 when either is 0 or both
// have the same date.
BASEKIT_API int GetChangedDate(double a, double b);
// "yyyy/mm/dd" of a time in seconds since 1970, in local time.
BASEKIT_API CString GetYYYYMMDDFromTime(LONGLONG tTime);

// The trading date (yyyymmdd) of a local time when none is known yet: a Saturday gives
// the next Monday, a Sunday the next Monday, a Friday after 20:00:00 the next Monday
// (the night session belongs to it); other times their own date.
BASEKIT_API LONG CalcTradingDate(const SYSTEMTIME& stLocal);
BASEKIT_API LONG CalcTradingDate();  // of the current local time
