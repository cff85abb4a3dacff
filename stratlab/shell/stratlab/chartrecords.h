#pragma once
// By-value records of the chart interface; they cross deliverables and processes.
#include <cstdint>

#pragma pack(push, 1)
// The data request of one series (48 bytes).
struct CHART_INFO {
  int32_t barCount;
  int32_t chartKind;        // stored modulo 3
  int32_t periodKind;       // stored modulo 5: 0 tick, 1 minute, 2 month, 3 week, 4 day
  int32_t period;           // ticks, or seconds for minutes; tick period -1: whole ticks
  int32_t revisedPrice;
  int32_t tickGap;
  int32_t tickGapToday;
  int32_t startDate;
  int32_t endDate;
  int32_t startDayKind;
  int32_t endDayKind;
  int32_t marketKind;
};
#pragma pack(pop)

static_assert(sizeof(CHART_INFO) == 48, "chart request record");
