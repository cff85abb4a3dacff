#pragma once
// Sort keys of the layer's collation: LCMapString with LCMAP_SORTKEY and CompareString's flags
// gives a byte string that compares with memcmp as CompareString compares the texts, ending in
// a zero byte (a string sort's key holds no other), so that texts sorted many times are
// collated once each. Returns the bytes written, or with destLength 0 the bytes needed; 0 on
// error (ERROR_INSUFFICIENT_BUFFER, or ERROR_INVALID_PARAMETER for another mapping).
#include "platform/winnls.h"

#define LCMAP_SORTKEY 0x00000400
PLATFORM_BASE_API int WINAPI LCMapString(LCID locale, DWORD flags, LPCSTR src, int srcLength, LPSTR dest, int destLength);
#define LCMapStringA LCMapString
