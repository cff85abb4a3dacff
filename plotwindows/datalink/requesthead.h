#pragma once
// The head of a data request the chart windows hand to the main frame.
#include <cstring>

#include "gateway/commdef.h"

// Option 0, flags "NN0N", reserved 0 and a tag of blanks, to the connection and TR given;
// the callers change what their request carries otherwise.
inline void InitChartRequestHead(DATA_REQHEADER& head, int nDeviceID, int nTrCode) {
  head.nDeviceID = nDeviceID;
  head.nOption = 0;
  std::memcpy(head.szFlags, "NN0N", 4);
  head.nReserved = 0;
  std::memset(head.szReqTag, ' ', sizeof head.szReqTag);
  head.nTrCode = nTrCode;
}
