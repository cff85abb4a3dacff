#pragma once
// Date numbers, day counts and the print formatter of the formula built-ins. A date number
// is year * 10000 + month * 100 + day; a day count counts days from 1 January 1900 (day 0).
// Dates from 15 October 1582 on are Gregorian, earlier ones Julian. No state is kept.
#include <cstddef>
#include "formulacore/containers.h"

// The day count of a date number; 0 for NaN and every number up to 19,000,000.
FORMULACORE_API double CalcDateToJulian(double date);
// 0 Sunday, 1 Monday ... 6 Saturday.
FORMULACORE_API int CalcDayOfWeek(double days);
// The date number of a day count; 0 below 1, for NaN and for 2^64.
FORMULACORE_API double CalcJulianToDate(double days);
// Sort comparators over doubles: ascending and descending.
FORMULACORE_API int CompareAscending(const void* a, const void* b);
FORMULACORE_API int CompareDescending(const void* a, const void* b);

// One argument of the print built-ins: a double, a true/false byte or a text, by its type
// letter ('N', 'B', 'S').
union PrintArg {
  double number;
  unsigned char flag;
  const char* text;
};

// Expands the format with the arguments into out (always terminated within size).
// argCount counts the format itself, so args and types hold argCount - 1 entries. Each %
// piece is checked before it is formatted: flags, digit width and precision (each at most
// 4095) and a conversion that suits its argument; any other piece is written as it stands.
// Returns 0, or -1 when the format holds a bare % at its end.
FORMULACORE_API int FormatPrintArgs(const PrintArg* args, char* out, int size, const char* format,
                                    int argCount, const char* types);
