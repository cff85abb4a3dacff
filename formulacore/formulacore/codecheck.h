#pragma once
// The check of compiled code before it runs. Stored code is outside input, so nothing of it
// runs unchecked:
// - the unit's tables: dimension counts (at most 10) and sizes, element counts, the plot map;
// - every operand: its kind suits its opcode and its slot lies inside its table (pool texts,
//   inputs and their dimensions, variables, built-ins, called functions, data views, crosses,
//   plots, the search result, orders, regions); a data-set switch names its restore;
// - every path through the code, from the start, from each initialisation call and from each
//   region's begin, with a typed stack: numbers, true/false values, strings (borrowed or
//   temporary), 4-byte integers, storage addresses (user-function arguments) and
//   descriptors (built-in arguments). Paths meet with equal stacks, the code ends at
//   HALT with the unit's result, a region at its end with its result; built-in calls take
//   their signatures, user-function calls the argument types of the unit's function table;
//   the value stack and the temporary strings stay within the evaluator's room.
// Across the loaded units the called functions form no cycle, and the run units, their
// variables and the stack of the deepest call chain stay within their bounds.
#include <cstdint>
#include "formulacore/containers.h"

struct CodeUnit;

enum {
  kValueStackBytes = 65504,  // usable bytes of the evaluator's value stack
  kTemporaryStrings = 60,  // temporary strings that can be live at once
  kMaxUnitElements = 1 << 20,  // elements of all the arrays of one unit
  kMaxRunUnits = 4096,  // run units of one formula, one per unit and call site
  kMaxRunVariables = 16384,  // inputs and variables of all the run units of one formula
};
// Bytes the histories of all the run units of one formula may ask when they are bound.
constexpr int64_t kMaxRunStorage = int64_t(1) << 29;

struct CodeCheckFailure {
  int32_t record;  // index of the record where the check failed, -1 for none
  const char* reason;  // a constant text
  int32_t unit;  // the unit of CheckLoadedUnits that failed, -1 for none
};

// 0 when the unit's code is sound, else 9 with the failure filled in (when not null).
FORMULACORE_API int CheckUnitCode(const CodeUnit* unit, CodeCheckFailure* failure);
// Every unit as above, then the calls between them: 0 or 9.
FORMULACORE_API int CheckLoadedUnits(CodeUnit* const* units, int32_t count,
                                     CodeCheckFailure* failure);
