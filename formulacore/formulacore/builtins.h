#pragma once
// Signatures of the built-in functions. The library table holds the pure computations and
// the calendar, daily-data and account functions; the host table the functions that reach
// the run (strategy results, output, drawing objects, symbol information). An encoded call
// names the table and the record's position, so the order of a table is a stored format.
// Each table ends with a record whose name is null.
#include <cstdint>
#include "formulacore/containers.h"

enum {
  kArgsFixed = 0,  // exactly the minimum
  kArgsVariable = 1,  // at least the minimum; the count is pushed
  kArgsOptional = 2,  // minimum to maximum; the count is pushed
  kKindIndicator = 0x02,
  kKindSearch = 0x04,
  kKindSystem = 0x08,
  kKindPaintBar = 0x10,
  kKindAll = 0x1F,
  kLibraryBuiltinCount = 110,
  kHostBuiltinCount = 112,
};

struct BuiltinDef {
  const char* name;  // compared without regard to case
  char returnType;  // B N S value; b n s series; anything else none
  uint8_t argMode;
  int32_t minArgs;
  int32_t maxArgs;
  char argTypes[9];  // up to eight letters; a single V means no arguments
  uint8_t kindMask;
  uint32_t dataRequest;  // price fields the built-in makes the host supply
};

FORMULACORE_API const BuiltinDef* LibraryBuiltins();
FORMULACORE_API const BuiltinDef* HostBuiltins();
// The built-in of that name (case ignored) in the library table, or, when searchHost is
// set, in the host table; *inLibrary tells which (1 library, 0 host). Null when neither has it.
FORMULACORE_API const BuiltinDef* LookupBuiltinName(const char* name, bool searchHost,
                                                    int* inLibrary);
// The letter that argument `index` (from 0) is checked against: a position beyond the
// record's letters takes its last letter.
FORMULACORE_API char BuiltinArgLetter(const BuiltinDef* def, int index);
