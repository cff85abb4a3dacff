#pragma once
// CConvData: the display conversions of a TR field's text. Every conversion has one shape,
// (text, companion value) -> display text, so that a grid cell can keep a pointer to the
// one its display kind names (ConvertProc). The companion value is pointer-sized: ConvCode
// reads the address of a symbol record from it; the others set it to 0 or leave it.
//
// The date and time conversions cut by position and do not check for digits:
//   ConvDate1  YYYYMMDD -> YYYY/MM/DD   (exactly 8 characters, else an empty text)
//   ConvDate2  YYYYMMDD -> MM/DD        (exactly 8 characters, else an empty text)
//   ConvTime1  HHMM...  -> HH:MM        (at least 4 characters, else an empty text)
//   ConvTime2  HHMMSS.. -> HH:MM:SS     (at least 6 characters, else an empty text)
#include "platform/afxstr.h"

#ifndef FORMPARTS_API
#define FORMPARTS_API PLATFORM_EXPORT
#endif

namespace formparts {

using ConvertProc = CString (*)(CString strText, LONG_PTR& nValue);

class FORMPARTS_API CConvData {
 public:
  // Thousands separators in the integer part: a leading '-' is kept and a leading '+'
  // dropped; the part from the last '.' on is kept as it stands; every other character
  // counts as a digit. 1234567 -> 1,234,567; -1234.5 -> -1,234.5; +1000 -> 1,000. The
  // result may be of any length. Sets nValue to 0.
  static CString ConvComma(CString strText, LONG_PTR& nValue);
  static CString ConvDate1(CString strText, LONG_PTR& nValue);  // sets nValue to 0
  static CString ConvDate2(CString strText, LONG_PTR& nValue);  // sets nValue to 0
  static CString ConvTime1(CString strText, LONG_PTR& nValue);  // sets nValue to 0
  static CString ConvTime2(CString strText, LONG_PTR& nValue);  // sets nValue to 0
  // The text without one leading '+' or '-'; nValue unchanged.
  static CString ConvABS(CString strText, LONG_PTR& nValue);
  // nValue 0: the text itself. Otherwise nValue is the address of a symbol record
  // (CODE_TABLE) and the result its name with trailing blanks removed; nValue unchanged.
  static CString ConvCode(CString strText, LONG_PTR& nValue);
};

}  // namespace formparts
