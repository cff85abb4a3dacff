#pragma once
// Whether a value of a settings file is a number within the bounds its reader allows.
#include "platform/afxwin.h"

#ifndef BASEKIT_API
#define BASEKIT_API PLATFORM_EXPORT
#endif

// TRUE when lpszKey of lpszSection in lpszFile is missing, or a whole decimal number
// (optional sign, blanks around it) from nMin to nMax. An empty value, text, a number with
// other characters after it and a number past the int range are out of bounds.
BASEKIT_API BOOL ProfileIntInBounds(LPCSTR lpszFile, LPCSTR lpszSection, LPCSTR lpszKey, int nMin, int nMax);

// The entries a list's count names (lpszKey of lpszSection, the entries' keys in the same
// section): 0 when the key is missing; the count when it is a whole number from 0 to nMax
// and no more than the keys the section holds besides it; -1 for a damaged count (text, a
// negative number, one past nMax or past the keys there), so that a reader bounds its loop
// by what the file holds.
BASEKIT_API int ProfileListCount(LPCSTR lpszFile, LPCSTR lpszSection, LPCSTR lpszKey, int nMax);
