#pragma once
// Counts and coordinates read from a chart form: each drives a loop, an allocation or the
// layout's arithmetic, so it is checked first.
#include <cstdint>

#include "platform/wintypes.h"

class CArchive;

// A count of records of at least nMinBytes bytes each. A negative count, one above nLimit or
// one the bytes left in the archive cannot hold raises the archive exception.
int32_t ReadFormCount(CArchive& ar, int32_t nMinBytes, int32_t nLimit);

// No screen is a million pixels across: a coordinate beyond this either way is a garbled form.
inline constexpr int32_t kMaxFormCoordinate = 1 << 20;

// A coordinate or a divider's position; one beyond kMaxFormCoordinate either way raises the
// archive exception before the layout adds or subtracts with it.
int32_t ReadFormCoordinate(CArchive& ar);
// Four coordinates, left, top, right, bottom, each checked as ReadFormCoordinate does.
RECT ReadFormRect(CArchive& ar);

// Whether a bar's date-time key read from a form is one: 0 (no key), or a date
// of the years 1 to 9999 with a month and a day of the month, times 10^10, plus a time of
// day HHMMSS times 10^4 and its four-digit fraction. The date arithmetic of the series
// (moving a key by seconds or days) holds for these keys only.
bool IsFormKey(LONGLONG llKey);

// A date-time key that forms of older versions keep as a double in hundredths of the key's
// unit: the key, times 100. A value not a number, below zero or beyond the year 9999 raises
// the archive exception.
LONGLONG OldFormKey(double dValue);
