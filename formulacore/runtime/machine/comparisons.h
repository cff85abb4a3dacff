#pragma once
// The numeric comparisons of formulas, within the machine's tolerance.
#include <cmath>
#include <cstdint>

#include "formulacore/opcodes.h"

namespace formula_machine {

constexpr double kCompareTolerance = 1e-10;

// op is one of the six numeric comparison opcodes (any other compares as >=); the caller
// decides what a NaN operand gives.
inline bool CompareNumbers(uint8_t op, double a, double b) {
  switch (op) {
    case XA_CDOP_EQ_NUM: return std::fabs(a - b) <= kCompareTolerance;
    case XA_CDOP_NEQ_NUM: return std::fabs(a - b) > kCompareTolerance;
    case XA_CDOP_LT_NUM: return b - a > kCompareTolerance;
    case XA_CDOP_GT_NUM: return a - b > kCompareTolerance;
    case XA_CDOP_LEQ_NUM: return a - b <= kCompareTolerance;
    default: return b - a <= kCompareTolerance;
  }
}

}  // namespace formula_machine
