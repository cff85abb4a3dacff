#pragma once
// System time, file times, time zones, tick counts and performance counters. All read the
// layer's clock (platform::CurrentClock()); local time follows the TZ environment.
#include <cstdint>

#include "platform/wintypes.h"

extern "C++" {

typedef struct _TIME_ZONE_INFORMATION {
  LONG Bias;  // minutes, UTC = local + Bias
  WCHAR StandardName[32];
  SYSTEMTIME StandardDate;  // wYear 0: month, day of week, week (5 = last), local time
  LONG StandardBias;
  WCHAR DaylightName[32];
  SYSTEMTIME DaylightDate;
  LONG DaylightBias;
} TIME_ZONE_INFORMATION, *PTIME_ZONE_INFORMATION, *LPTIME_ZONE_INFORMATION;

#define TIME_ZONE_ID_UNKNOWN 0
#define TIME_ZONE_ID_STANDARD 1
#define TIME_ZONE_ID_DAYLIGHT 2
#define TIME_ZONE_ID_INVALID ((DWORD)0xFFFFFFFF)

PLATFORM_BASE_API void WINAPI GetLocalTime(LPSYSTEMTIME time);
PLATFORM_BASE_API void WINAPI GetSystemTime(LPSYSTEMTIME time);
// The system time belongs to the machine: these fail with ERROR_PRIVILEGE_NOT_HELD.
PLATFORM_BASE_API BOOL WINAPI SetLocalTime(const SYSTEMTIME* time);
PLATFORM_BASE_API BOOL WINAPI SetSystemTime(const SYSTEMTIME* time);
PLATFORM_BASE_API void WINAPI GetSystemTimeAsFileTime(LPFILETIME time);
PLATFORM_BASE_API void WINAPI GetSystemTimePreciseAsFileTime(LPFILETIME time);

// Conversions validate their input (month 1-12, day within the month, hour < 24 ...)
// and fail with ERROR_INVALID_PARAMETER. wDayOfWeek is ignored on input and computed on output.
PLATFORM_BASE_API BOOL WINAPI SystemTimeToFileTime(const SYSTEMTIME* systemTime, LPFILETIME fileTime);
PLATFORM_BASE_API BOOL WINAPI FileTimeToSystemTime(const FILETIME* fileTime, LPSYSTEMTIME systemTime);
// Local file times use the offset in effect at the time converted (daylight saving included).
PLATFORM_BASE_API BOOL WINAPI FileTimeToLocalFileTime(const FILETIME* fileTime, LPFILETIME localFileTime);
PLATFORM_BASE_API BOOL WINAPI LocalFileTimeToFileTime(const FILETIME* localFileTime, LPFILETIME fileTime);
PLATFORM_BASE_API LONG WINAPI CompareFileTime(const FILETIME* a, const FILETIME* b);
PLATFORM_BASE_API BOOL WINAPI FileTimeToDosDateTime(const FILETIME* fileTime, LPWORD dosDate, LPWORD dosTime);
PLATFORM_BASE_API BOOL WINAPI DosDateTimeToFileTime(WORD dosDate, WORD dosTime, LPFILETIME fileTime);

// The zone in effect (TZ); its daylight rule is the one of the current year.
PLATFORM_BASE_API DWORD WINAPI GetTimeZoneInformation(LPTIME_ZONE_INFORMATION info);
// A null zone means the zone in effect.
PLATFORM_BASE_API BOOL WINAPI SystemTimeToTzSpecificLocalTime(const TIME_ZONE_INFORMATION* zone,
                                                              const SYSTEMTIME* universalTime,
                                                              LPSYSTEMTIME localTime);
PLATFORM_BASE_API BOOL WINAPI TzSpecificLocalTimeToSystemTime(const TIME_ZONE_INFORMATION* zone,
                                                              const SYSTEMTIME* localTime,
                                                              LPSYSTEMTIME universalTime);

// Milliseconds and 100-ns counts of the clock's monotonic time.
PLATFORM_BASE_API DWORD WINAPI GetTickCount();
PLATFORM_BASE_API ULONGLONG WINAPI GetTickCount64();
PLATFORM_BASE_API BOOL WINAPI QueryPerformanceCounter(LARGE_INTEGER* count);
PLATFORM_BASE_API BOOL WINAPI QueryPerformanceFrequency(LARGE_INTEGER* frequency);  // 10,000,000
PLATFORM_BASE_API DWORD WINAPI timeGetTime();

}  // extern "C++"

namespace platform {

// Proleptic Gregorian calendar: days since 1970-01-01 and back.
PLATFORM_BASE_API int64_t DaysFromCivil(int64_t year, unsigned month, unsigned day);
PLATFORM_BASE_API void CivilFromDays(int64_t days, int64_t& year, unsigned& month, unsigned& day);
PLATFORM_BASE_API bool IsLeapYear(int64_t year);
PLATFORM_BASE_API int DaysInMonth(int64_t year, unsigned month);  // 0 for a bad month

}  // namespace platform
