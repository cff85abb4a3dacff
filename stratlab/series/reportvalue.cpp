/*
 * Derives the factors and decimals once and applies them to values and texts. Each setter stores
 * its choice and runs Recompute, which reads the record; ConvertValue then works from the stored
 * results. A change inside the record therefore reaches the factors only with the next setter
 * call, while FormatValue reads the fraction format from the record on each call.
 */
#include "stratlab/series/reportvalue.h"

#include <cmath>

#include "stratlab/reports/simbasicdata.h"
#include "legacykit.h"

_ICalcReport::~_ICalcReport() = default;

void _ICalcReport::SetCodeRecord(SimBasicData* pData) {
  m_pBasicData = pData;
  Recompute();
}

void _ICalcReport::SetUsePriceUnit(int bOn) {
  m_bUsePriceScale = bOn;
  Recompute();
}

void _ICalcReport::SetUseFactor1(int bOn) {
  m_bUseExchangeRate = bOn;
  Recompute();
}

void _ICalcReport::SetUseFactor2(int bOn) {
  m_bUseBasePrice = bOn;
  Recompute();
}

void _ICalcReport::SetFormatInfo(int bFixed, int nDecimals) {
  m_bFixedDecimals = bFixed;
  m_nFixedDecimals = nDecimals;
  Recompute();
}

void _ICalcReport::Recompute() {
  // Back to neutral first, so clearing the record leaves no old factor.
  m_dPriceScale = m_dExchangeRate = m_dBasePrice = 1.0;
  int decimals = 2;
  if (m_pBasicData) {
    m_dExchangeRate = m_pBasicData->ExchangeRate;
    m_dBasePrice = m_pBasicData->BasePrice;
    if (m_bUsePriceScale) {
      const double scale = m_pBasicData->PriceScale;
      m_dPriceScale = std::isfinite(scale) && scale != 0 ? scale : 1.0;
    } else {
      decimals = m_pBasicData->PriceUnit;
    }
  }
  m_nDecimals = m_bFixedDecimals ? m_nFixedDecimals : decimals;
}

// With rate 2, base price 3 and scale 10 all switched on, 50 becomes 50 * 2 * 3 / 10 = 30.
double _ICalcReport::ConvertValue(double dValue) const {
  if (m_bUseExchangeRate) dValue *= m_dExchangeRate;
  if (m_bUseBasePrice) dValue *= m_dBasePrice;
  if (m_bUsePriceScale) dValue /= m_dPriceScale;
  return dValue;
}

CString* _ICalcReport::FormatValue(CString* pOut, double dValue, int nFlag, int nDecimals) const {
  if (!pOut) return pOut;
  const int bases = m_pBasicData ? m_pBasicData->Bases : 1;
  const int length = m_pBasicData ? m_pBasicData->BasesLength : 0;
  *pOut = legacykit::ConvertDoubleToString(ConvertValue(dValue), bases, length, nDecimals < 0 ? m_nDecimals : nDecimals,
                                           nFlag == 0 ? 1 : 0);
  return pOut;
}
