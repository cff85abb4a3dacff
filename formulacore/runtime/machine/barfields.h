#pragma once
// Reading a data set's bars as both runs of a formula read them.
#include <cstdint>
#include <cstring>
#include <limits>

#include "formulacore/engine.h"
#include "formulacore/machine.h"

namespace formula_machine {

inline DataSetView ViewOf(const void* record) {
  DataSetView view;
  memcpy(&view, record, sizeof view);
  return view;
}

// Field 0 is the owner, 1 to 4 the first and second time keys' dates and times, 5 to 20 the
// record's numbers from the owner on; NaN for a bar or field outside the set.
inline double BarField(const DataSetView& view, int32_t bar, int32_t field) {
  constexpr double kNoValue = std::numeric_limits<double>::quiet_NaN();
  if (!view.bars || bar < 0 || bar >= view.bars->GetSize())
    return kNoValue;
  const DATA_OBJECT& record = (*view.bars)[bar];
  switch (field) {
    case 0: return record.owner;
    case 1: return TimeKeyDate(record.firstKey);
    case 2: return TimeKeyTime(record.firstKey);
    case 3: return TimeKeyDate(record.secondKey);
    case 4: return TimeKeyTime(record.secondKey);
    default:
      if (field >= 5 && field <= 20)
        return (&record.owner)[field - 4];
      return kNoValue;
  }
}

}  // namespace formula_machine
