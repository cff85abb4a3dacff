#pragma once
// The option information interface of strategy automation: one provider per option goods of a
// strategy, answered by the symbol master's option information window from the terminal's
// option quote cache. Months are 0-based positions in the goods' month list; a selector names
// side and month (even call, odd put; 0 and 1 the first month, 2 and more the second); an
// offset counts strike positions from the at-the-money one. Items are the option item codes 0
// to 30. Missing months, positions and codes answer -1, "" or the cache's no-value double.
// The engine calls the eight operations in this order and never owns the provider. GUI thread
// only.
#include "platform/afxstr.h"

class ISpotOptionInfo {
 public:
  virtual CString OnSpotOI_GetATMCallCode(int nMonth, int nOffset) = 0;
  virtual int OnSpotOI_GetATMCount(int nSide, int nMonth) = 0;
  virtual CString OnSpotOI_GetATMPutCode(int nMonth, int nOffset) = 0;
  virtual CString OnSpotOI_GetCodeByExercisePrice(int nCallPut, double dStrike) = 0;
  virtual double OnSpotOI_GetItemValue(const char* pszCode, int nItem, int nLevel) = 0;
  virtual double OnSpotOI_GetItemValue(int nSelect, int nOffset, int nItem, int nLevel) = 0;
  virtual double OnSpotOI_GetRiskFreeRate() = 0;
  virtual double OnSpotOI_GetVolatility() = 0;

 protected:
  ~ISpotOptionInfo() = default;
};
