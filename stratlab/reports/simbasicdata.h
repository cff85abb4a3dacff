#pragma once
// The basic data of one back-test: the symbol, the strategy and the bar period behind it, the
// span and the first and last prices of its bars, and how the symbol's money values are
// converted and written. An in-process record; its stored form is the report file's own.
#include <cstdint>
#include <vector>

#include "platform/afx.h"

// One tick-size band: prices up to UpperBound move by TickSize.
struct PriceScaleBand {
  double UpperBound = 0;
  double TickSize = 0;
};

struct SimBasicData {
  int DataKind = 0;  // 0: not filled
  int Period = 0;
  int PeriodKind = 0;  // 2 monthly, 3 weekly, 4 daily bars: bar times show as dates only
  int DayCount = 0;    // calendar days from the first to the last bar, both counted
  int MonthCount = 0;  // DayCount / 30
  int YearCount = 0;   // DayCount / 365
  int TotalBars = 0;
  double ChangePeriod = 0;  // last close minus first close
  int64_t FirstTime = 0;    // date-times of the first and the last bar
  int64_t LastTime = 0;
  double FirstClose = 0;
  double LastClose = 0;
  int ModifiedStock = 0;  // adjusted prices were used
  CString ItemName;       // at most 52 characters
  CString SystemName;
  CString Cycle;
  int PriceUnit = 0;  // decimals of the symbol's prices
  double BasePrice = 0;
  int UseSecond = 0;  // bar times carry seconds
  CString MoneyName;
  double ExchangeRate = 0;
  int Orderable = 0;
  char MarketKind = '0';    // '9': money values may be shown in pip units
  double PriceScale = 1.0;  // the pip: values shown in pips are divided by it
  int Bases = 1;            // price notation: 1 and 0 for plain decimals
  int BasesLength = 0;
  std::vector<PriceScaleBand> PriceScales;  // in increasing order of their bounds
};
