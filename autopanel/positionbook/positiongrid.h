#pragma once
// The position grid as the chart sees it: the mean implied volatility of the selected rows.
#include "platform/afxwin.h"

#ifndef AUTOPANEL_API
#define AUTOPANEL_API PLATFORM_EXPORT
#endif

namespace autopanel {

class AUTOPANEL_API COPBBaseGrid {
 public:
  virtual ~COPBBaseGrid() = default;
  // Over the selected rows: the mean, smallest and largest volatility x 100 (truncated);
  // 0 and the outputs untouched without rows or selection.
  virtual int GetAverageIV(int& nAverage, int& nLow, int& nHigh) = 0;
};

}  // namespace autopanel
