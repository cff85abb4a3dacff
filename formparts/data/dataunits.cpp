/*
 * Answers with 1 or 0 whether a unit number equals one particular constant, and turns an up/down
 * mark into a colour. The tests keep no state and compare for equality, so a unit matches by its
 * exact value and not by a range.
 */
#include "formparts/dataunits.h"

namespace formparts {

int CDataCTRLMan::IsPriceUnit(WORD nUnit) { return nUnit == kUnitPrice; }
int CDataCTRLMan::IsVolUnit(WORD nUnit) { return nUnit == kUnitVolume; }
int CDataCTRLMan::IsMoneyUnit(WORD nUnit) { return nUnit == kUnitMoney; }
int CDataCTRLMan::IsLoopUnit(WORD nUnit) { return nUnit == kUnitLoop; }
int CDataCTRLMan::IsCodeUnit(WORD nUnit) { return nUnit == kUnitCode; }
int CDataCTRLMan::IsColorUnit(WORD nUnit) { return nUnit == kUnitColor; }
int CDataCTRLMan::IsUPDNUnit(WORD nUnit) { return nUnit == kUnitUpDown; }
int CDataCTRLMan::IsDataLoadUnit(WORD nUnit) { return nUnit == kUnitDataLoad; }
int CDataCTRLMan::IsNextUnit(WORD nUnit) { return nUnit == kUnitNext; }
int CDataCTRLMan::IsNextKeyUnit(WORD nUnit) { return nUnit == kUnitNextKey; }
int CDataCTRLMan::IsShortCodeUnit(WORD nUnit) { return nUnit == kUnitShortCode; }
int CDataCTRLMan::IsSPREQUnit(WORD nUnit) { return nUnit == kUnitSpecialRequest; }
// Gives the same answer as IsSPREQUnit and follows any change made there.
int CDataCTRLMan::IsOCurPrice(WORD nUnit) { return IsSPREQUnit(nUnit); }
int CDataCTRLMan::IsDelayData(WORD nUnit) { return nUnit == kUnitDelayData; }
int CDataCTRLMan::IsMoneyUnitT(WORD nUnit) { return nUnit == kUnitMoneyT; }

int CDataCTRLMan::GetColor(const char* pszText, COLORREF& clr) {
  // Only the first character counts, so "25" gives the same colour as "2". Null, empty or other
  // text returns 0 and leaves clr as the caller set it.
  if (!pszText) return 0;
  switch (pszText[0]) {
    case '1': clr = kUpDownRed; return 1;
    case '2': clr = kUpDownBlack; return 1;
    case '3': clr = kUpDownBlue; return 1;
    default: return 0;
  }
}

}  // namespace formparts
