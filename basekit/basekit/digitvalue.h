#pragma once
// A one-character digit field of a record (decimals, sign).

// The value of a digit character; anything else (a blank, a NUL) counts as 0.
inline int DigitValue(char c) { return c >= '0' && c <= '9' ? c - '0' : 0; }
