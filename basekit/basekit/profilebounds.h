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
