#pragma once
// Symbol keys (code and exchange joined into one fixed-width text) and the
// exchange-specific tests of order screens.
#include "platform/afxwin.h"

#ifndef BASEKIT_API
#define BASEKIT_API PLATFORM_EXPORT
#endif

#define JONG_KEY_LENGTH 40        // bytes of a symbol key, blank-filled, no separator
#define JONG_KEY_CODE_LENGTH 31
#define JONG_KEY_EXCHANGE_LENGTH 9

// The 40-byte key: the code in 31 characters and the exchange in 9 (code first when
// bCodeFirst is 1, else exchange first). Longer texts are cut on a character boundary;
// a missing exchange is nine blanks.
BASEKIT_API CString MergeJongExchangeCode(const char* lpszCode, const char* lpszExchange, int bCodeFirst);
// The two fields of a key of 40 bytes or more, trailing blanks removed; TRUE when the
// code is not empty. A shorter key empties both and gives FALSE.
BASEKIT_API BOOL SeparateJongExchangeCode(const char* lpszKey, CString& strCode, CString& strExchange,
                                          int bCodeFirst);
// TRUE for "SHFE" and "INE" (blanks around them ignored), whose order screens offer
// only the limit price type.
BASEKIT_API BOOL IsShanghaiType(const char* lpszExchange);
// FALSE for an empty exchange and for "SSE_" and "SZSE" (any letter case).
BASEKIT_API BOOL IsAbleModifyOrderItem(CString strExchange);
// With a symbol record (the symbol master's CODE_TABLE) its exchange replaces the
// argument, and a record without exchange of instrument kind 'L' or '5' gives FALSE.
// Then TRUE for an empty or blank exchange and for "SSE_", "SZSE", "XSTC", "HSTC" and
// "XJKT" (any letter case).
BASEKIT_API BOOL IsAbleUpDownPrice(CString strExchange, void* pSymbol);
// TRUE when the leading numbers of the two fields (as atoi reads them) are equal.
BASEKIT_API BOOL IsSameOrderNo(char* lpszA, UINT nLengthA, char* lpszB, UINT nLengthB);
