#pragma once
// Conversions of prices, quantities and codes to display texts and back, trimming, the
// tolerant comparison of doubles, fixed-width integer fields of received records.
// Texts are multibyte in the system code page; functions that cut or search text never
// split a double-byte character.
#include "platform/afxwin.h"

#ifndef BASEKIT_API
#define BASEKIT_API PLATFORM_EXPORT
#endif

// Unit rules of GetStringUint and GetDisplayUnitString.
enum STRING_UNIT {
  STRUNIT_HUNDRED_MILLION = 0,  // above 1e9 in units of 1e8
  STRUNIT_MILLION = 1,          // above 1e7 in units of 1e6
  STRUNIT_TEN_THOUSAND = 2,     // above 1e6 in units of 1e4
  STRUNIT_THOUSAND = 3,         // above 1e6 (1e3 for the display form) in units of 1e3
  STRUNIT_SHARE = 4,            // followed by the share unit
  STRUNIT_PERCENT = 5,          // 2 decimals and '%'
  STRUNIT_CURRENCY = 6,         // followed by the currency unit
  STRUNIT_AUTO = 7              // the display form picks the unit by size
};

// ---- Number to text ---------------------------------------------------------------------

// x rounded half away from zero (half a unit added, then cut) to nDecimals places; with
// bGrouped and an integer part of 1000 or more, grouped by 3 with ','. A negative value
// keeps its '-' even when it rounds to zero.
BASEKIT_API CString ConvertDoubleToString(double x, int nDecimals, int bGrouped);
BASEKIT_API CString GetDisplayPriceString(double x, int nDecimals, int bGrouped);
BASEKIT_API CString ConvComma(double x);                                  // 0 decimals, grouped
BASEKIT_API CString ConvComma(CString strNumber, int nDecimals);          // a number text regrouped
BASEKIT_API CString ConvComma(LPSTR lpszText, int nLength, int bKeepSign);  // a fixed-width field
BASEKIT_API CString ReConvComma(CString strText);                         // without ','
BASEKIT_API CString ConvLongToString(LONG lValue, int nDecimals);         // value / 10^decimals, grouped
BASEKIT_API double CalcDoubleValidNumber(double x);                       // 3 decimals
BASEKIT_API double CalcDoubleValidNumberN(double x, UINT n);              // n + 1 decimals
BASEKIT_API CString CvtDblValidValueToStr(double x, int nDecimals);       // trailing zeros dropped
// "%d" of the value followed by nZeros '0's, cut or '0'-filled on the left to nWidth.
BASEKIT_API CString GetNumberString(LONG lValue, UINT nWidth, UINT nZeros);
// The rounded value without ('.' removed unless bKeepPoint) '0'-filled on the left to
// nWidth, a '-' kept in front; empty when it is wider than nWidth.
BASEKIT_API CString GetNumberString(double x, UINT nWidth, UINT nDecimals, int bKeepPoint);
BASEKIT_API CString GetLongSignString(LONG lValue, UINT nWidth, int bShowPlus);
BASEKIT_API CString GetSignString(double x, UINT nIntWidth, UINT nDecimals, int bShowPlus);
BASEKIT_API CString GetErrSignString(UINT nIntWidth, UINT nDecimals, int bWithSign);
BASEKIT_API CString GetStringUint(double x, STRING_UNIT nUnit, int bGrouped);
BASEKIT_API CString GetDisplayUnitString(double x, STRING_UNIT nUnit, int bGrouped);
BASEKIT_API char GetLongChar(LONG lValue);
BASEKIT_API CString GetOrderNumStr(int nOrderNo);
BASEKIT_API int GetDecimalByPrice(LPCSTR lpszPrice);
BASEKIT_API CString GetCallCenter();

// ---- Text to number ---------------------------------------------------------------------

BASEKIT_API double ConvertStringToDouble(CString strText);
BASEKIT_API double ConvertTrimStrToDouble(LPSTR lpszText, int nLength);
// The field's bytes up to nWidth or a terminator, white space on both sides left out, read
// as ConvertStringToDouble reads that text; no copy is made.
BASEKIT_API double ConvertFieldToDouble(const char* pField, int nWidth);
// Digits with an optional leading sign; TRUE and the value, else FALSE (out untouched).
BASEKIT_API BOOL CheckMinusNumeric(LPCSTR lpszText, double& dOut);
// The same with one '.' after the first character; clamped to [-1e10, 1e10].
BASEKIT_API BOOL CheckMinusFloat(LPCSTR lpszText, double& dOut);
// The first n bytes of a field (they stop at a terminator).
BASEKIT_API int atoin(LPSTR lpszText, int n);
BASEKIT_API ULONG atouln(LPSTR lpszText, int n);
// The last n digits of the value, right-aligned and '0'-filled, without terminator; a
// negative value gets its '-' in the first byte.
BASEKIT_API void itoan(LONG lValue, LPSTR lpszOut, short n);
BASEKIT_API void ultoan(ULONG ulValue, LPSTR lpszOut, short n);
BASEKIT_API LONG HexToDec(LPCSTR lpszText, int nLength);
BASEKIT_API BOOL IsDoubleNormal2(double x);

// ---- Comparisons within the tolerance of nDecimals places -----------------------------

BASEKIT_API BOOL gIsEqual(double a, double b, int nDecimals);
BASEKIT_API BOOL gIsGreaterThan(double a, double b, int nDecimals);       // b is the greater
BASEKIT_API BOOL gIsLessThan(double a, double b, int nDecimals);          // b is the smaller
BASEKIT_API BOOL gIsGreaterThanEqual(double a, double b, int nDecimals);
BASEKIT_API BOOL gIsLessThanEqual(double a, double b, int nDecimals);

// ---- Fixed-width fields of records ------------------------------------------------------

// How the text of a fixed-width field drops its padding.
enum class FieldTrim {
  None,                // up to the first NUL, everything kept
  TrailingSpaces,      // up to the first NUL, ' ' cut on the right
  TrailingWhiteSpace,  // up to the first NUL, blanks, tabs and line ends cut on the right
  Spaces,              // up to the first NUL, ' ' cut on both sides
  WhiteSpace,          // up to the first NUL, white space cut on both sides
  TrailingPadding,     // the whole width, ' ' and NULs cut on the right (a NUL inside stays)
};

// The text of the nWidth bytes at pField by the rule trim; empty for no field or no width.
BASEKIT_API CString FieldText(const char* pField, int nWidth, FieldTrim trim);

// ---- Texts --------------------------------------------------------------------------------

BASEKIT_API CString LeftTrim(CString strText);   // a text of blanks only comes back unchanged
BASEKIT_API CString RightTrim(CString strText);
BASEKIT_API void TrimLeft(CString& strText, BYTE ch);
BASEKIT_API void TrimRight(CString& strText, BYTE ch);
BASEKIT_API void TrimAll(CString& strText, BYTE ch);
// The full-width space (0xA1 0xA1), removed as whole characters.
BASEKIT_API void TrimKoreanSpaceAll(CString& strText);
BASEKIT_API void TrimKoreanSpaceLeft(CString& strText);
BASEKIT_API void TrimKoreanSpaceRight(CString& strText);
BASEKIT_API CString GetTrimString(CString strText);
BASEKIT_API BOOL IsStringAvailable(LPCSTR lpszText);
BASEKIT_API BOOL IsKoreanString(CString strText, int nLength);
BASEKIT_API CString GetShortString(LPCSTR lpszText, UINT nMax, int bEllipsis);
BASEKIT_API CString GetNString(LPCSTR lpszText, UINT nWidth);
BASEKIT_API CString GetExtractSubString(UINT nStringID, int nIndex, char chSeparator);
BASEKIT_API CString GetTelNoString(LPCSTR lpszDigits);
BASEKIT_API int InsertDash(CString& strText);
// ASCII letters only; double-byte characters are left alone.
BASEKIT_API void TivMakeUpper(CString& strText);
BASEKIT_API void TivMakeLower(CString& strText);
