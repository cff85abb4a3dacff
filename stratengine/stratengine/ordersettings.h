#pragma once
// The additional order functions the host keeps in its per-strategy block (ExtInfo):
// delayed entry and the timed modification of unfilled orders.
#include <cstdint>

#pragma pack(push, 1)
struct S_ORDER_SETTING_EX {
  int32_t DelayEntry;        // 0/1
  int32_t DelaySeconds;      // 1 to 999
  int32_t AutoModify;        // modify unfilled orders by time, 0/1
  int32_t FirstModify;       // 0/1
  int32_t FirstSeconds;      // 1 to 300
  int32_t FirstPriceKind;
  int32_t SecondModify;      // 0/1
  int32_t SecondSeconds;     // 1 to 300
  int32_t SecondPriceKind;
};
#pragma pack(pop)
static_assert(sizeof(S_ORDER_SETTING_EX) == 36, "nine ints inside the host's block");
