#pragma once
// How the back-test reports and report graphs turn a money or price value of a simulated
// strategy into the value and the text they show. One decision for all of them:
//   value = v * exchange rate (when switched on) * base price (when switched on)
//             / price scale (when switched on);
//   decimals = the caller's fixed decimals when it fixes them, else 2 while values are
//             divided by the price scale or without basic data, else the instrument's
//             PriceUnit;
//   text = legacykit's ConvertDoubleToString with the basic data's fraction format (plain
//          decimals without basic data), the decimals and the caller's grouping flag.
// The factors and decimals are derived: every setter recomputes them. A price scale that is
// zero or no finite number is taken as 1, so a damaged record cannot divide by zero.
#include "platform/afxstr.h"
#include "stratlab/shell/module.h"

struct SimBasicData;

class STRATLAB_API _ICalcReport {
 public:
  _ICalcReport() = default;
  virtual ~_ICalcReport();

  // The record is not owned; null clears it.
  void SetCodeRecord(SimBasicData* pData);
  // Divide by the price scale.
  void SetUsePriceUnit(int bOn);
  // Multiply by the exchange rate.
  void SetUseFactor1(int bOn);
  // Multiply by the base price.
  void SetUseFactor2(int bOn);
  // bFixed set: nDecimals are used whatever the record says.
  void SetFormatInfo(int bFixed, int nDecimals);

  double ConvertValue(double dValue) const;
  // The converted value as text with nDecimals (a negative count: the decimals in use);
  // nFlag 0 groups the integer part by three. Returns pOut.
  CString* FormatValue(CString* pOut, double dValue, int nFlag, int nDecimals) const;

  int GetUsePriceUnit() const { return m_bUsePriceScale; }
  int GetDecimals() const { return m_nDecimals; }
  double GetPriceScale() const { return m_dPriceScale; }
  double GetExchangeRate() const { return m_dExchangeRate; }
  double GetBasePrice() const { return m_dBasePrice; }
  SimBasicData* GetCodeRecord() const { return m_pBasicData; }

 private:
  void Recompute();

  SimBasicData* m_pBasicData = nullptr;
  int m_bUsePriceScale = 0;
  int m_bUseExchangeRate = 0;
  int m_bUseBasePrice = 0;
  int m_bFixedDecimals = 0;
  int m_nDecimals = 2;
  int m_nFixedDecimals = 2;
  double m_dPriceScale = 1.0;
  double m_dExchangeRate = 1.0;
  double m_dBasePrice = 1.0;
};
