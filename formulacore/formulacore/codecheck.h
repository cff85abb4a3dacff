#pragma once
// The check of a compiled unit's code before it runs: every operand lies within its table
// and every path through the code, from the start and from each initialisation call, ends at
// HALT with an empty value stack. Cells are modelled by kind: numbers, true/false values,
// strings, 4-byte integers and addresses. Built-in calls take their signatures, user-function
// calls the argument types of the unit's function table.
#include <cstdint>
#include "formulacore/containers.h"

struct CodeUnit;

struct CodeCheckFailure {
  int32_t record;  // index of the record where the check failed, -1 for none
  const char* reason;  // a constant text
};

// 0 when the code is sound, else 9 with the failure filled in (when not null).
FORMULACORE_API int CheckUnitCode(const CodeUnit* unit, CodeCheckFailure* failure);
