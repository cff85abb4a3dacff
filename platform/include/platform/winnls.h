/*
 * Declares the Win32 text services: conversion between byte and WCHAR strings, stepping and case
 * mapping that respect multibyte characters, collating comparison, and locale texts with number
 * formatting. Conversions take a code page argument, while the plain narrow functions assume the
 * system code page. Locales are passed as an LCID, packed from language, sublanguage and sort
 * order by the macros here, and GetLocaleInfo picks one item through a LOCALE_ constant. Sized
 * calls count bytes in the narrow form and WCHARs in the W form, so lengths must not be carried
 * from one to the other.
 */
#pragma once
// National language support: code pages and conversions, character classes and
// walking of multibyte text, string copies and comparisons, collation, locale data.
// Narrow text is in the system code page (GB18030); collation is ICU with one fixed
// locale (Chinese, pinyin order); locale data is that of Chinese (PRC) for every LCID.
#include "platform/wintypes.h"

extern "C++" {

// Code pages.
#define CP_ACP 0
// Values 0 to 3 name a role rather than an encoding; GetACP and GetOEMCP give the actual code page
// numbers behind the first two.
#define CP_OEMCP 1
#define CP_MACCP 2
#define CP_THREAD_ACP 3
#define CP_SYMBOL 42
#define CP_UTF7 65000
#define CP_UTF8 65001

#define MB_PRECOMPOSED 0x00000001
#define MB_COMPOSITE 0x00000002
#define MB_USEGLYPHCHARS 0x00000004
// Makes malformed input fail with 0 instead of being converted with substitutes, which is how a
// caller can test whether bytes really are in a given code page.
#define MB_ERR_INVALID_CHARS 0x00000008

#define WC_DISCARDNS 0x00000010
#define WC_SEPCHARS 0x00000020
#define WC_DEFAULTCHAR 0x00000040
#define WC_ERR_INVALID_CHARS 0x00000080
#define WC_COMPOSITECHECK 0x00000200
#define WC_NO_BEST_FIT_CHARS 0x00000400

// Room for five ranges of two bytes plus the two zero bytes that end the list.
#define MAX_LEADBYTES 12
#define MAX_DEFAULTCHAR 2

typedef struct _cpinfo {
  // Bytes in the longest character, 4 for GB18030, so a buffer for n characters needs up to 4n
  // bytes and one more for the NUL.
  UINT MaxCharSize;
  BYTE DefaultChar[MAX_DEFAULTCHAR];
  BYTE LeadByte[MAX_LEADBYTES];  // pairs of inclusive ranges, ended by two zero bytes
} CPINFO, *LPCPINFO;

// Begins with the same three fields in the same order as CPINFO and then adds the wide default
// character, the resolved page number and a display name.
typedef struct _cpinfoexA {
  UINT MaxCharSize;
  BYTE DefaultChar[MAX_DEFAULTCHAR];
  BYTE LeadByte[MAX_LEADBYTES];
  WCHAR UnicodeDefaultChar;
  UINT CodePage;
  CHAR CodePageName[MAX_PATH];
} CPINFOEXA, CPINFOEX, *LPCPINFOEXA, *LPCPINFOEX;

// An output size of 0 writes nothing and returns the WCHARs needed, so callers usually call twice.
// A length of -1 takes in the terminating NUL and counts it: "ab" gives 3. With an explicit length
// of 2 the result is 2 and no NUL is added, so the caller must terminate the text.
PLATFORM_BASE_API int WINAPI MultiByteToWideChar(UINT codePage, DWORD flags, LPCSTR multiByte, int cbMultiByte,
                                                 LPWSTR wideChar, int cchWideChar);
// Sizes the output in bytes, and one character can take four of them in GB18030. The last argument
// reports whether some character had no equivalent and was replaced, which is the sign that the
// conversion lost text.
PLATFORM_BASE_API int WINAPI WideCharToMultiByte(UINT codePage, DWORD flags, LPCWSTR wideChar, int cchWideChar,
                                                 LPSTR multiByte, int cbMultiByte, LPCSTR defaultChar,
                                                 LPBOOL usedDefaultChar);
PLATFORM_BASE_API UINT WINAPI GetACP();
PLATFORM_BASE_API UINT WINAPI GetOEMCP();
PLATFORM_BASE_API BOOL WINAPI IsValidCodePage(UINT codePage);
PLATFORM_BASE_API BOOL WINAPI GetCPInfo(UINT codePage, LPCPINFO info);
PLATFORM_BASE_API BOOL WINAPI GetCPInfoEx(UINT codePage, DWORD flags, LPCPINFOEXA info);
#define GetCPInfoExA GetCPInfoEx

// Lead bytes and walking of multibyte text. CharNext/CharPrev step over GB18030's
// four-byte characters whole; CharPrev scans from the start of the string.
PLATFORM_BASE_API BOOL WINAPI IsDBCSLeadByte(BYTE testChar);
// Judges the byte value alone. A trail byte can fall in the same range, so the answer is
// meaningful only at a position known to start a character.
PLATFORM_BASE_API BOOL WINAPI IsDBCSLeadByteEx(UINT codePage, BYTE testChar);
// Returns a writable pointer into text that was passed as const; do not write through it when the
// source is a literal.
PLATFORM_BASE_API LPSTR WINAPI CharNext(LPCSTR current);
// The scan is needed because the byte before current may be a trail byte that looks like a lead
// byte or an ASCII character. Walking a long string backwards this way costs time that grows with
// the square of its length.
PLATFORM_BASE_API LPSTR WINAPI CharPrev(LPCSTR start, LPCSTR current);
// The code page is a WORD here, not a UINT; CP_UTF8 (65001) still fits below 65535.
PLATFORM_BASE_API LPSTR WINAPI CharNextExA(WORD codePage, LPCSTR current, DWORD flags);
PLATFORM_BASE_API LPSTR WINAPI CharPrevExA(WORD codePage, LPCSTR start, LPCSTR current, DWORD flags);
PLATFORM_BASE_API LPWSTR WINAPI CharNextW(LPCWSTR current);
PLATFORM_BASE_API LPWSTR WINAPI CharPrevW(LPCWSTR start, LPCWSTR current);
#define CharNextA CharNext
#define CharPrevA CharPrev

// Case and classes. In multibyte text only ASCII letters change; multibyte characters
// (their trail bytes included) are left alone. A pointer whose high word is zero is a
// single character, as on Windows, and the result carries the converted character.
PLATFORM_BASE_API LPSTR WINAPI CharUpper(LPSTR text);
// A string is changed in place, so it must be writable. For a single character, pass the code cast
// to LPSTR: 'A' comes back as 'a' in the returned pointer's low bits.
PLATFORM_BASE_API LPSTR WINAPI CharLower(LPSTR text);
// Takes a byte count and so works on text without a NUL; a count ending inside a multibyte
// character cuts that character.
PLATFORM_BASE_API DWORD WINAPI CharUpperBuff(LPSTR text, DWORD length);
PLATFORM_BASE_API DWORD WINAPI CharLowerBuff(LPSTR text, DWORD length);
PLATFORM_BASE_API LPWSTR WINAPI CharUpperW(LPWSTR text);
PLATFORM_BASE_API LPWSTR WINAPI CharLowerW(LPWSTR text);
PLATFORM_BASE_API DWORD WINAPI CharUpperBuffW(LPWSTR text, DWORD length);
PLATFORM_BASE_API DWORD WINAPI CharLowerBuffW(LPWSTR text, DWORD length);
#define CharUpperA CharUpper
#define CharLowerA CharLower
#define CharUpperBuffA CharUpperBuff
#define CharLowerBuffA CharLowerBuff
// Sees one byte, so it cannot classify a multibyte character; convert to WCHAR and use the W form
// for those.
PLATFORM_BASE_API BOOL WINAPI IsCharAlpha(CHAR ch);
PLATFORM_BASE_API BOOL WINAPI IsCharAlphaNumeric(CHAR ch);
PLATFORM_BASE_API BOOL WINAPI IsCharUpper(CHAR ch);
PLATFORM_BASE_API BOOL WINAPI IsCharLower(CHAR ch);
PLATFORM_BASE_API BOOL WINAPI IsCharAlphaW(WCHAR ch);
PLATFORM_BASE_API BOOL WINAPI IsCharAlphaNumericW(WCHAR ch);
PLATFORM_BASE_API BOOL WINAPI IsCharUpperW(WCHAR ch);
PLATFORM_BASE_API BOOL WINAPI IsCharLowerW(WCHAR ch);
#define IsCharAlphaA IsCharAlpha
#define IsCharAlphaNumericA IsCharAlphaNumeric
#define IsCharUpperA IsCharUpper
#define IsCharLowerA IsCharLower

// String copies and comparisons. lstrcpyn copies at most n-1 bytes, never splits a
// multibyte character and always terminates. lstrcmp/lstrcmpi collate as CompareString
// does and return -1, 0 or 1.
PLATFORM_BASE_API int WINAPI lstrlen(LPCSTR text);
PLATFORM_BASE_API LPSTR WINAPI lstrcpy(LPSTR dest, LPCSTR src);
// With maxLength 4 at most 3 bytes are copied: for "ab" followed by a two-byte character, that
// leaves just "ab", since half a character is never written. The result may therefore be shorter
// than maxLength - 1 even when text was cut.
PLATFORM_BASE_API LPSTR WINAPI lstrcpyn(LPSTR dest, LPCSTR src, int maxLength);
PLATFORM_BASE_API LPSTR WINAPI lstrcat(LPSTR dest, LPCSTR src);
// This is language order, not byte order. Data sorted with it must be searched with it too, and
// strcmp would disagree on many pairs.
PLATFORM_BASE_API int WINAPI lstrcmp(LPCSTR a, LPCSTR b);
PLATFORM_BASE_API int WINAPI lstrcmpi(LPCSTR a, LPCSTR b);
PLATFORM_BASE_API int WINAPI lstrlenW(LPCWSTR text);
PLATFORM_BASE_API LPWSTR WINAPI lstrcpyW(LPWSTR dest, LPCWSTR src);
PLATFORM_BASE_API LPWSTR WINAPI lstrcpynW(LPWSTR dest, LPCWSTR src, int maxLength);
PLATFORM_BASE_API LPWSTR WINAPI lstrcatW(LPWSTR dest, LPCWSTR src);
PLATFORM_BASE_API int WINAPI lstrcmpW(LPCWSTR a, LPCWSTR b);
PLATFORM_BASE_API int WINAPI lstrcmpiW(LPCWSTR a, LPCWSTR b);
#define lstrlenA lstrlen
#define lstrcpyA lstrcpy
#define lstrcpynA lstrcpyn
#define lstrcatA lstrcat
#define lstrcmpA lstrcmp
#define lstrcmpiA lstrcmpi

// Locale identifiers.
#define LANG_NEUTRAL 0x00
#define LANG_INVARIANT 0x7f
#define LANG_CHINESE 0x04
#define LANG_CHINESE_SIMPLIFIED 0x04
// Already a full language id rather than a primary one: its low ten bits are 0x04 and its upper
// six are 0x1f. Passing it to MAKELANGID with a sublanguage loses that sublanguage, because those
// bits are all set.
#define LANG_CHINESE_TRADITIONAL 0x7c04
#define LANG_ENGLISH 0x09
#define LANG_JAPANESE 0x11
#define LANG_KOREAN 0x12
#define SUBLANG_NEUTRAL 0x00
#define SUBLANG_DEFAULT 0x01
#define SUBLANG_SYS_DEFAULT 0x02
#define SUBLANG_CUSTOM_DEFAULT 0x03
// Sublanguage numbers mean something only beside a primary language; 0x01 is also US English,
// Japanese and Korean.
#define SUBLANG_CHINESE_TRADITIONAL 0x01
#define SUBLANG_CHINESE_SIMPLIFIED 0x02
#define SUBLANG_CHINESE_HONGKONG 0x03
#define SUBLANG_CHINESE_SINGAPORE 0x04
#define SUBLANG_CHINESE_MACAU 0x05
#define SUBLANG_ENGLISH_US 0x01
#define SUBLANG_ENGLISH_UK 0x02
#define SUBLANG_JAPANESE_JAPAN 0x01
#define SUBLANG_KOREAN 0x01
#define SORT_DEFAULT 0x0
#define SORT_CHINESE_PRCP 0x0
#define SORT_CHINESE_PRC 0x2
#define SORT_CHINESE_UNICODE 0x1
#define SORT_JAPANESE_XJIS 0x0
#define SORT_KOREAN_KSC 0x0

// The primary language takes the low ten bits and the sublanguage the six above: LANG_CHINESE with
// SUBLANG_CHINESE_SIMPLIFIED is (2 << 10) | 4 = 0x0804.
#define MAKELANGID(p, s) ((((WORD)(s)) << 10) | (WORD)(p))
#define PRIMARYLANGID(lgid) ((WORD)(lgid)&0x3ff)
#define SUBLANGID(lgid) ((WORD)(lgid) >> 10)
// Puts the sort order above the 16-bit language id: 0x0804 with SORT_CHINESE_PRC (2) gives
// 0x00020804. LANGIDFROMLCID recovers the language by truncating to a WORD.
#define MAKELCID(lgid, srtid) ((DWORD)((((DWORD)((WORD)(srtid))) << 16) | ((DWORD)((WORD)(lgid)))))
#define MAKESORTLCID(lgid, srtid, ver) ((DWORD)((MAKELCID(lgid, srtid)) | (((DWORD)((WORD)(ver))) << 20)))
#define LANGIDFROMLCID(lcid) ((WORD)(lcid))
// The mask keeps bits 16 to 19 and drops the version that MAKESORTLCID stores from bit 20 up.
#define SORTIDFROMLCID(lcid) ((WORD)((((DWORD)(lcid)) >> 16) & 0xf))

// Evaluates to 0x0800, and the user default below to 0x0400. Both are placeholders for a default,
// so they do not compare equal to the 0x0804 the query functions return.
#define LANG_SYSTEM_DEFAULT (MAKELANGID(LANG_NEUTRAL, SUBLANG_SYS_DEFAULT))
#define LANG_USER_DEFAULT (MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT))
#define LOCALE_SYSTEM_DEFAULT (MAKELCID(LANG_SYSTEM_DEFAULT, SORT_DEFAULT))
#define LOCALE_USER_DEFAULT (MAKELCID(LANG_USER_DEFAULT, SORT_DEFAULT))
#define LOCALE_NEUTRAL (MAKELCID(MAKELANGID(LANG_NEUTRAL, SUBLANG_NEUTRAL), SORT_DEFAULT))
#define LOCALE_INVARIANT (MAKELCID(MAKELANGID(LANG_INVARIANT, SUBLANG_NEUTRAL), SORT_DEFAULT))

// 0x0804, Chinese (PRC), for every one of these.
PLATFORM_BASE_API LCID WINAPI GetUserDefaultLCID();
PLATFORM_BASE_API LCID WINAPI GetSystemDefaultLCID();
PLATFORM_BASE_API LANGID WINAPI GetUserDefaultLangID();
PLATFORM_BASE_API LANGID WINAPI GetSystemDefaultLangID();
PLATFORM_BASE_API LANGID WINAPI GetUserDefaultUILanguage();
PLATFORM_BASE_API LANGID WINAPI GetSystemDefaultUILanguage();
PLATFORM_BASE_API LCID WINAPI GetThreadLocale();
PLATFORM_BASE_API BOOL WINAPI IsValidLocale(LCID locale, DWORD flags);
#define LCID_INSTALLED 0x00000001
#define LCID_SUPPORTED 0x00000002

// Collation. Returns CSTR_LESS_THAN, CSTR_EQUAL or CSTR_GREATER_THAN, 0 on error;
// a length of -1 means NUL-terminated.
#define CSTR_LESS_THAN 1
// Subtracting 2 turns the three results into the usual negative, zero and positive. Check for 0
// first, or an error becomes -2 and reads as less than.
#define CSTR_EQUAL 2
#define CSTR_GREATER_THAN 3
#define NORM_IGNORECASE 0x00000001
#define NORM_IGNORENONSPACE 0x00000002
#define NORM_IGNORESYMBOLS 0x00000004
#define SORT_DIGITSASNUMBERS 0x00000008
#define LINGUISTIC_IGNORECASE 0x00000010
#define LINGUISTIC_IGNOREDIACRITIC 0x00000020
#define SORT_STRINGSORT 0x00001000
#define NORM_IGNOREKANATYPE 0x00010000
#define NORM_IGNOREWIDTH 0x00020000
#define NORM_LINGUISTIC_CASING 0x08000000

// Explicit lengths are in bytes and let a caller compare parts of strings without copying or
// terminating them.
PLATFORM_BASE_API int WINAPI CompareString(LCID locale, DWORD flags, LPCSTR a, int lengthA, LPCSTR b, int lengthB);
PLATFORM_BASE_API int WINAPI CompareStringW(LCID locale, DWORD flags, LPCWSTR a, int lengthA, LPCWSTR b,
                                            int lengthB);
#define CompareStringA CompareString

// Locale data.
#define LOCALE_NOUSEROVERRIDE 0x80000000
#define LOCALE_USE_CP_ACP 0x40000000
// A high-bit flag to be ORed with one of the item constants below; it asks for a binary DWORD in
// the buffer instead of digits as text, so the buffer must be large enough for a DWORD.
#define LOCALE_RETURN_NUMBER 0x20000000
#define LOCALE_ILANGUAGE 0x00000001
#define LOCALE_SLANGUAGE 0x00000002
#define LOCALE_SABBREVLANGNAME 0x00000003
#define LOCALE_SNATIVELANGNAME 0x00000004
#define LOCALE_ICOUNTRY 0x00000005
#define LOCALE_SCOUNTRY 0x00000006
#define LOCALE_SABBREVCTRYNAME 0x00000007
#define LOCALE_SNATIVECTRYNAME 0x00000008
#define LOCALE_IDEFAULTLANGUAGE 0x00000009
#define LOCALE_IDEFAULTCOUNTRY 0x0000000A
#define LOCALE_IDEFAULTCODEPAGE 0x0000000B
#define LOCALE_SLIST 0x0000000C
#define LOCALE_IMEASURE 0x0000000D
#define LOCALE_SDECIMAL 0x0000000E
#define LOCALE_STHOUSAND 0x0000000F
#define LOCALE_SGROUPING 0x00000010
#define LOCALE_IDIGITS 0x00000011
#define LOCALE_ILZERO 0x00000012
#define LOCALE_SNATIVEDIGITS 0x00000013
#define LOCALE_SCURRENCY 0x00000014
#define LOCALE_SINTLSYMBOL 0x00000015
#define LOCALE_SMONDECIMALSEP 0x00000016
#define LOCALE_SMONTHOUSANDSEP 0x00000017
#define LOCALE_SMONGROUPING 0x00000018
#define LOCALE_ICURRDIGITS 0x00000019
#define LOCALE_IINTLCURRDIGITS 0x0000001A
#define LOCALE_ICURRENCY 0x0000001B
#define LOCALE_INEGCURR 0x0000001C
#define LOCALE_SDATE 0x0000001D
#define LOCALE_STIME 0x0000001E
#define LOCALE_SSHORTDATE 0x0000001F
#define LOCALE_SLONGDATE 0x00000020
#define LOCALE_IDATE 0x00000021
#define LOCALE_ILDATE 0x00000022
#define LOCALE_ITIME 0x00000023
#define LOCALE_ICENTURY 0x00000024
#define LOCALE_ITLZERO 0x00000025
#define LOCALE_IDAYLZERO 0x00000026
#define LOCALE_IMONLZERO 0x00000027
#define LOCALE_S1159 0x00000028
#define LOCALE_S2359 0x00000029
// SYSTEMTIME counts days from Sunday as 0, so add (day + 6) % 7 to this constant: Sunday gives
// 0x2A + 6 = 0x30.
#define LOCALE_SDAYNAME1 0x0000002A  // Monday; SDAYNAME7 (0x30) is Sunday
#define LOCALE_SDAYNAME2 0x0000002B
#define LOCALE_SDAYNAME3 0x0000002C
#define LOCALE_SDAYNAME4 0x0000002D
#define LOCALE_SDAYNAME5 0x0000002E
#define LOCALE_SDAYNAME6 0x0000002F
#define LOCALE_SDAYNAME7 0x00000030
// The ids up to LOCALE_SABBREVDAYNAME7 are consecutive, so the days between are reached by adding:
// Wednesday is 0x31 + 2 = 0x33.
#define LOCALE_SABBREVDAYNAME1 0x00000031
#define LOCALE_SABBREVDAYNAME7 0x00000037
// For a month from 1 to 12 add month - 1: December is 0x38 + 11 = 0x43. The abbreviated names run
// the same way from 0x44.
#define LOCALE_SMONTHNAME1 0x00000038
#define LOCALE_SMONTHNAME12 0x00000043
#define LOCALE_SABBREVMONTHNAME1 0x00000044
#define LOCALE_SABBREVMONTHNAME12 0x0000004F
#define LOCALE_SPOSITIVESIGN 0x00000050
#define LOCALE_SNEGATIVESIGN 0x00000051
#define LOCALE_SISO639LANGNAME 0x00000059
#define LOCALE_SISO3166CTRYNAME 0x0000005A
#define LOCALE_SNAME 0x0000005C
#define LOCALE_SENGLANGUAGE 0x00001001
#define LOCALE_SENGCOUNTRY 0x00001002
#define LOCALE_STIMEFORMAT 0x00001003
#define LOCALE_IDEFAULTANSICODEPAGE 0x00001004
#define LOCALE_ITIMEMARKPOSN 0x00001005
#define LOCALE_SYEARMONTH 0x00001006
#define LOCALE_ICALENDARTYPE 0x00001009
#define LOCALE_IFIRSTDAYOFWEEK 0x0000100C
#define LOCALE_IFIRSTWEEKOFYEAR 0x0000100D
#define LOCALE_INEGNUMBER 0x00001010
#define LOCALE_IDEFAULTMACCODEPAGE 0x00001011
#define LOCALE_SENGLISHLANGUAGENAME LOCALE_SENGLANGUAGE
#define LOCALE_SENGLISHCOUNTRYNAME LOCALE_SENGCOUNTRY

// Length written (with the NUL), the length needed when dataLength is 0, 0 on error.
// Short date "yyyy-MM-dd", date separator "-", time "HH:mm:ss", decimal ".", thousand ",".
PLATFORM_BASE_API int WINAPI GetLocaleInfo(LCID locale, LCTYPE type, LPSTR data, int dataLength);
// Counts in WCHARs, NUL included: the ten-character short date pattern returns 11.
PLATFORM_BASE_API int WINAPI GetLocaleInfoW(LCID locale, LCTYPE type, LPWSTR data, int dataLength);
#define GetLocaleInfoA GetLocaleInfo

// Number and currency formatting of a plain number string ("-1234.5").
typedef struct _numberfmtA {
  // Digits kept after the decimal separator; a shorter fraction is padded with zeros.
  UINT NumDigits;
  // Chooses between "0.5" (1) and ".5" (0) for values below one.
  UINT LeadingZero;
  // For 1234567, 3 gives 1,234,567 and 32 gives 12,34,567.
  UINT Grouping;  // 3 = groups of three, 32 = three then twos, 0 = none
  // The structure just points at the separator strings; the caller keeps them alive through the
  // formatting call.
  LPSTR lpDecimalSep;
  LPSTR lpThousandSep;
  UINT NegativeOrder;  // 0 (1.1), 1 -1.1, 2 - 1.1, 3 1.1-, 4 1.1 -
} NUMBERFMTA, NUMBERFMT, *LPNUMBERFMTA, *LPNUMBERFMT;
typedef struct _currencyfmtA {
  UINT NumDigits;
  UINT LeadingZero;
  UINT Grouping;
  LPSTR lpDecimalSep;
  LPSTR lpThousandSep;
  // Numbered differently from NUMBERFMT's field of the same name, since the symbol's place also
  // varies; do not copy one to the other.
  UINT NegativeOrder;  // 0 .. 15 as on Windows
  UINT PositiveOrder;  // 0 $1.1, 1 1.1$, 2 $ 1.1, 3 1.1 $
  LPSTR lpCurrencySymbol;
} CURRENCYFMTA, CURRENCYFMT, *LPCURRENCYFMTA, *LPCURRENCYFMT;
// The value is text with a dot as decimal point, whatever separator the output uses. For "-1234.5"
// with two digits, leading zero, groups of three, "." and "," as separators and order 1, the
// result is "-1,234.50".
PLATFORM_BASE_API int WINAPI GetNumberFormat(LCID locale, DWORD flags, LPCSTR value, const NUMBERFMTA* format,
                                             LPSTR out, int outLength);
// Works as GetNumberFormat does, but the sign of the value selects NegativeOrder or PositiveOrder,
// which also place the currency symbol.
PLATFORM_BASE_API int WINAPI GetCurrencyFormat(LCID locale, DWORD flags, LPCSTR value,
                                               const CURRENCYFMTA* format, LPSTR out, int outLength);
#define GetNumberFormatA GetNumberFormat
#define GetCurrencyFormatA GetCurrencyFormat

}  // extern "C++"
