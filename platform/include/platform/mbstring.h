#pragma once
// The C run-time's multibyte string helpers (_mbs*), aware of GB18030's two- and four-byte
// characters, and the run-time's other string extras (_stricmp, _itoa, _snprintf, *_s).
// Character codes (_mbsnextc, _mbschr) are the character's bytes read big-endian:
// 0x41, 0xD6D0, 0x95328236.
#include <cstdarg>
#include <cstddef>

#include "platform/wintypes.h"

#ifndef _ERRNO_T_DEFINED
#define _ERRNO_T_DEFINED
typedef int errno_t;
#endif
#ifndef _TRUNCATE
#define _TRUNCATE ((size_t)-1)
#endif
#ifndef STRUNCATE
#define STRUNCATE 80
#endif

extern "C++" {

// Classification and walking.
PLATFORM_BASE_API int _ismbblead(unsigned int c);
PLATFORM_BASE_API int _ismbbtrail(unsigned int c);
PLATFORM_BASE_API int _ismbslead(const unsigned char* str, const unsigned char* current);   // -1 or 0
PLATFORM_BASE_API int _ismbstrail(const unsigned char* str, const unsigned char* current);  // -1 or 0
PLATFORM_BASE_API size_t _mbclen(const unsigned char* c);
PLATFORM_BASE_API unsigned char* _mbsinc(const unsigned char* current);
PLATFORM_BASE_API unsigned char* _mbsdec(const unsigned char* start, const unsigned char* current);
PLATFORM_BASE_API unsigned char* _mbsninc(const unsigned char* str, size_t count);
PLATFORM_BASE_API size_t _mbslen(const unsigned char* str);
PLATFORM_BASE_API size_t _mbsnbcnt(const unsigned char* str, size_t count);  // bytes in the first count chars
PLATFORM_BASE_API size_t _mbsnccnt(const unsigned char* str, size_t count);  // chars in the first count bytes
PLATFORM_BASE_API unsigned int _mbsnextc(const unsigned char* str);
PLATFORM_BASE_API void _mbccpy(unsigned char* dest, const unsigned char* src);

// Searching.
PLATFORM_BASE_API unsigned char* _mbschr(const unsigned char* str, unsigned int c);
PLATFORM_BASE_API unsigned char* _mbsrchr(const unsigned char* str, unsigned int c);
PLATFORM_BASE_API unsigned char* _mbsstr(const unsigned char* str, const unsigned char* sub);
PLATFORM_BASE_API size_t _mbsspn(const unsigned char* str, const unsigned char* set);
PLATFORM_BASE_API size_t _mbscspn(const unsigned char* str, const unsigned char* set);
PLATFORM_BASE_API unsigned char* _mbspbrk(const unsigned char* str, const unsigned char* set);
PLATFORM_BASE_API unsigned char* _mbstok(unsigned char* str, const unsigned char* delim);
PLATFORM_BASE_API unsigned char* _mbstok_s(unsigned char* str, const unsigned char* delim, unsigned char** context);

// Comparison. The i-forms fold ASCII letters of single-byte characters only; the n-forms
// count characters, the nb-forms bytes. _mbscoll collates as CompareString.
PLATFORM_BASE_API int _mbscmp(const unsigned char* a, const unsigned char* b);
PLATFORM_BASE_API int _mbsicmp(const unsigned char* a, const unsigned char* b);
PLATFORM_BASE_API int _mbsncmp(const unsigned char* a, const unsigned char* b, size_t count);
PLATFORM_BASE_API int _mbsnicmp(const unsigned char* a, const unsigned char* b, size_t count);
PLATFORM_BASE_API int _mbsnbcmp(const unsigned char* a, const unsigned char* b, size_t count);
PLATFORM_BASE_API int _mbsnbicmp(const unsigned char* a, const unsigned char* b, size_t count);
PLATFORM_BASE_API int _mbscoll(const unsigned char* a, const unsigned char* b);
PLATFORM_BASE_API int _mbsicoll(const unsigned char* a, const unsigned char* b);

// Copies. None of them splits a multibyte character.
PLATFORM_BASE_API unsigned char* _mbscpy(unsigned char* dest, const unsigned char* src);
PLATFORM_BASE_API unsigned char* _mbsncpy(unsigned char* dest, const unsigned char* src, size_t count);
PLATFORM_BASE_API unsigned char* _mbsnbcpy(unsigned char* dest, const unsigned char* src, size_t count);
PLATFORM_BASE_API unsigned char* _mbscat(unsigned char* dest, const unsigned char* src);
PLATFORM_BASE_API unsigned char* _mbsncat(unsigned char* dest, const unsigned char* src, size_t count);
PLATFORM_BASE_API unsigned char* _mbsnbcat(unsigned char* dest, const unsigned char* src, size_t count);
PLATFORM_BASE_API unsigned char* _mbsdup(const unsigned char* src);  // free() the result

// In place.
PLATFORM_BASE_API unsigned char* _mbsupr(unsigned char* str);
PLATFORM_BASE_API unsigned char* _mbslwr(unsigned char* str);
PLATFORM_BASE_API unsigned char* _mbsrev(unsigned char* str);

// Narrow strings. Case folding leaves multibyte characters (and their trail bytes) alone.
PLATFORM_BASE_API int _stricmp(const char* a, const char* b);
PLATFORM_BASE_API int _strnicmp(const char* a, const char* b, size_t count);
PLATFORM_BASE_API int stricmp(const char* a, const char* b);
PLATFORM_BASE_API int strnicmp(const char* a, const char* b, size_t count);
PLATFORM_BASE_API char* _strupr(char* str);
PLATFORM_BASE_API char* _strlwr(char* str);
PLATFORM_BASE_API char* _strdup(const char* src);  // free() the result

// Number conversions. Radix 2..36; only radix 10 writes a minus sign for signed values.
PLATFORM_BASE_API char* _itoa(int value, char* buffer, int radix);
PLATFORM_BASE_API char* _ltoa(LONG value, char* buffer, int radix);
PLATFORM_BASE_API char* _ultoa(ULONG value, char* buffer, int radix);
PLATFORM_BASE_API char* _i64toa(LONGLONG value, char* buffer, int radix);
PLATFORM_BASE_API char* _ui64toa(ULONGLONG value, char* buffer, int radix);
PLATFORM_BASE_API errno_t _itoa_s(int value, char* buffer, size_t size, int radix);
PLATFORM_BASE_API errno_t _i64toa_s(LONGLONG value, char* buffer, size_t size, int radix);
PLATFORM_BASE_API LONGLONG _atoi64(const char* text);
PLATFORM_BASE_API LONGLONG _strtoi64(const char* text, char** end, int radix);
PLATFORM_BASE_API ULONGLONG _strtoui64(const char* text, char** end, int radix);

// Formatting with printf's rules; %I64d, %I32d and %Id are understood as well.
// _snprintf: no NUL when the text fills or overflows the buffer; -1 when it overflows.
PLATFORM_BASE_API int _snprintf(char* buffer, size_t count, const char* format, ...)
    __attribute__((format(printf, 3, 4)));
PLATFORM_BASE_API int _vsnprintf(char* buffer, size_t count, const char* format, va_list args);
// The *_s forms always terminate; on overflow sprintf_s leaves "" and returns -1, and
// _snprintf_s with _TRUNCATE keeps what fits and returns -1.
PLATFORM_BASE_API int sprintf_s(char* buffer, size_t size, const char* format, ...)
    __attribute__((format(printf, 3, 4)));
PLATFORM_BASE_API int vsprintf_s(char* buffer, size_t size, const char* format, va_list args);
PLATFORM_BASE_API int _snprintf_s(char* buffer, size_t size, size_t count, const char* format, ...)
    __attribute__((format(printf, 4, 5)));
PLATFORM_BASE_API int _vsnprintf_s(char* buffer, size_t size, size_t count, const char* format, va_list args);
PLATFORM_BASE_API int _scprintf(const char* format, ...) __attribute__((format(printf, 1, 2)));
PLATFORM_BASE_API int _vscprintf(const char* format, va_list args);

// Checked copies: 0, EINVAL or ERANGE (destination emptied), or STRUNCATE with _TRUNCATE.
PLATFORM_BASE_API errno_t strcpy_s(char* dest, size_t size, const char* src);
PLATFORM_BASE_API errno_t strncpy_s(char* dest, size_t size, const char* src, size_t count);
PLATFORM_BASE_API errno_t strcat_s(char* dest, size_t size, const char* src);
PLATFORM_BASE_API errno_t strncat_s(char* dest, size_t size, const char* src, size_t count);

template <size_t N>
inline errno_t strcpy_s(char (&dest)[N], const char* src) {
  return strcpy_s(dest, N, src);
}
template <size_t N>
inline errno_t strncpy_s(char (&dest)[N], const char* src, size_t count) {
  return strncpy_s(dest, N, src, count);
}
template <size_t N>
inline errno_t strcat_s(char (&dest)[N], const char* src) {
  return strcat_s(dest, N, src);
}
template <size_t N>
inline errno_t strncat_s(char (&dest)[N], const char* src, size_t count) {
  return strncat_s(dest, N, src, count);
}
template <size_t N>
inline int sprintf_s(char (&buffer)[N], const char* format, ...) __attribute__((format(printf, 2, 3)));
template <size_t N>
inline int sprintf_s(char (&buffer)[N], const char* format, ...) {
  va_list args;
  va_start(args, format);
  int r = vsprintf_s(buffer, N, format, args);
  va_end(args);
  return r;
}
template <size_t N>
inline int _snprintf_s(char (&buffer)[N], size_t count, const char* format, ...)
    __attribute__((format(printf, 3, 4)));
template <size_t N>
inline int _snprintf_s(char (&buffer)[N], size_t count, const char* format, ...) {
  va_list args;
  va_start(args, format);
  int r = _vsnprintf_s(buffer, N, count, format, args);
  va_end(args);
  return r;
}

}  // extern "C++"
