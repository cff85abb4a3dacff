#pragma once
// What a host-driven chart keeps for its first canvas: formulas by kind and name, and
// reference codes with their series records.
#include "stratlab/canvas/chart_property.h"
#include "platform/afxstr.h"

namespace stratlab {

// Kinds of pending formulas and references.
enum : int { kPendingIndicator = 151, kPendingStrategy = 152, kPendingShowMe = 155, kPendingPaintBar = 156,
             kPendingReference = 100 };

struct PendingFormula {
  int kind = 0;
  CString name;
  int index = 0;
  int param = 0;
};

struct PendingReference {
  int kind = kPendingReference;
  CString code;
  int index = 0;
  CHART_PROPERTY property{};
};

}  // namespace stratlab
