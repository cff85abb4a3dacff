#pragma once
// Sizing and valuing orders, and the number texts of order windows: the trading unit of a
// symbol, the traded amount, the valuation profit or loss of a position, in-place number
// formatters, symbol classification and display names. Nothing keeps state; the amount
// and formatting functions may run on any thread, GetCategory shows a message and belongs
// to the GUI thread.
//
// Market kinds: '4' futures and '6' options (all the symbol master produces), 'S' stock
// futures, '1', '2', '8', '9' stock-like, 'E', 'G', 'L'.
#include "platform/afxwin.h"

#ifndef DEALPAD_API
#define DEALPAD_API PLATFORM_EXPORT
#endif

struct CODE_TABLE;

// The smallest quantity step: 10 without a symbol; 1 for '4', '6', 'E', 'S'; for 'G' the
// number in the trading-unit text when above 0, else 1; otherwise by the trading-unit
// class: '1' 1, '3' 100, '4' 1000, any other 10.
DEALPAD_API int GetTradeUnit(CODE_TABLE* pCode);
// price x quantity, times the contract multiplier for '4' and '6' (the underlying's for
// 'S' when the master knows it); for stock-like kinds with bCredit the loan amount (or
// half the value when it is 0) is taken off.
DEALPAD_API double GetTradePrice(CODE_TABLE* pCode, double dPrice, double dQuantity, int bCredit, double dLoan);
// (current - average) x quantity with the same multipliers. Stock-like kinds: order code
// "01" with credit code "05" gives (average - current) x quantity; otherwise with bCredit
// the traded amount at the current price less the loan (or half of it when it is 0).
DEALPAD_API double GetPyungkaPrice(CODE_TABLE* pCode, double dCurrent, double dAverage, double dQuantity, int bCredit,
                                   double dLoan, LPCSTR lpszOrderCode, LPCSTR lpszCreditCode);

// The in-place formatters take the capacity of the caller's buffer (bytes, terminator
// included). When the result does not fit they leave the buffer as it was and answer -1.
//
// The number rounded to an integer ("%.0f") and grouped by three with ',' from the right
// once it has 4 characters or more, a leading '-' kept: "1234567.6" gives "1,234,568".
// Answers the new length.
DEALPAD_API int InsertComma(char* lpszNumber, int nCapacity);
// The number read as a whole count of hundredths, written "%ld.%02ld" ("-" in front for a
// negative count): "12345" gives "123.45", "-5" gives "-0.05". Answers the new length.
DEALPAD_API int InsertDot(char* lpszNumber, int nCapacity);
// A right-aligned number field whose sign sits at nPos: a blank there answers nPos.
// Otherwise that character becomes a blank, a '-' is written just before the first
// non-blank character and its index is answered (nLength when the field is then blank).
// A field without a blank before its first digit, or a position outside it, is left
// unchanged and answers -1.
DEALPAD_API int ConvertSign(char* lpszField, int nLength, int nPos);
// Exactly nWidth characters, no terminator: |value| right-aligned, '0'-filled, and '-'
// first for a negative value (-123 in 6 gives "-00123"). Answers nWidth, or -1 with the
// buffer unchanged when the value does not fit the width.
DEALPAD_API int Get9Mode(char* lpszOut, int nValue, int nWidth);
// Commas removed, the number times 10^nDecimals written back with "%f" and the integer
// part of that text answered: "1.15" with 2 decimals gives 115 (and the text
// "115.000000").
DEALPAD_API int GetJumunCount(char* lpszText, int nCapacity, int nDecimals);

// The market kind of the code's symbol and 1; for an unknown code a message box (string
// 60583) and 0.
DEALPAD_API int GetCategory(CString strCode, char& cMarketKind);
// 1 when immediate-or-cancel and fill-or-kill orders apply: market kind '1' or '8', or
// '2' or '9' with order class '1' or '3'.
DEALPAD_API int IsIOCFOKJong(CODE_TABLE* pCode);
// The same for the symbol of a code (31 characters); here only kinds '1' and '2' (with
// order class '1' or '3') count, and an unknown code gives 0.
DEALPAD_API int IsIOCFOKJong(char* lpszCode);
DEALPAD_API int IsIOCFOKJongByShortCode(char* lpszShortCode);
// "name (short code)" of the code's symbol; the code itself when it is unknown.
DEALPAD_API CString GetJongmokName_Code(char* lpszCode);
DEALPAD_API CString GetJongmokName_CodeByShortCode(char* lpszShortCode);
