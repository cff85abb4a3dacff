#pragma once
// CDataCTRLMan: the data-unit codes of the fields of server transactions (TR fields) and
// the colour of an up/down mark. Each predicate answers 1 when the code is exactly its own
// and 0 otherwise; IsSPREQUnit and IsOCurPrice are two names of one test.
#include "platform/wintypes.h"

#ifndef FORMPARTS_API
#define FORMPARTS_API PLATFORM_EXPORT
#endif

namespace formparts {

// The data-unit codes of a TR field.
enum DataUnit : WORD {
  kUnitPrice = 1,
  kUnitVolume = 2,
  kUnitMoney = 3,
  kUnitLoop = 4,
  kUnitCode = 5,
  kUnitColor = 6,
  kUnitUpDown = 7,
  kUnitDataLoad = 8,
  kUnitNext = 9,
  kUnitNextKey = 10,
  kUnitShortCode = 11,
  kUnitSpecialRequest = 12,  // also the current price of an option
  kUnitDelayData = 13,
  kUnitMoneyT = 14,
};

// The colours GetColor gives.
constexpr COLORREF kUpDownRed = 0x000200FE;   // R 254, G 0, B 2
constexpr COLORREF kUpDownBlack = 0x00000000;
constexpr COLORREF kUpDownBlue = 0x00BA3C02;  // R 2, G 60, B 186

class FORMPARTS_API CDataCTRLMan {
 public:
  static int IsPriceUnit(WORD nUnit);
  static int IsVolUnit(WORD nUnit);
  static int IsMoneyUnit(WORD nUnit);
  static int IsLoopUnit(WORD nUnit);
  static int IsCodeUnit(WORD nUnit);
  static int IsColorUnit(WORD nUnit);
  static int IsUPDNUnit(WORD nUnit);
  static int IsDataLoadUnit(WORD nUnit);
  static int IsNextUnit(WORD nUnit);
  static int IsNextKeyUnit(WORD nUnit);
  static int IsShortCodeUnit(WORD nUnit);
  static int IsSPREQUnit(WORD nUnit);
  static int IsOCurPrice(WORD nUnit);
  static int IsDelayData(WORD nUnit);
  static int IsMoneyUnitT(WORD nUnit);

  // By the first character of the text: '1' red, '2' black, '3' blue, answering 1; any
  // other text (empty or null too) answers 0 and leaves clr as it was.
  static int GetColor(const char* pszText, COLORREF& clr);
};

}  // namespace formparts
