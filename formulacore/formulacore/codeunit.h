#pragma once
// The compiled unit as the runtime reads it. Compiled code is a sequence of units, each a
// 32-bit length and a body; the functions a formula calls come before it, the formula last.
// All integers are 32-bit little-endian. A body holds, in order:
//   mode | type flags | P, name in P bytes | data count | 100 data masks
//   inputs:    count, then byte size and entries (two zeros when empty); an entry is
//              its length, P, name, type flags, then in mode 3 the dimension count, else
//              T and the default text in T bytes
//   functions: count, size, entries of length, P, name, type flags, A, A argument type
//              flags, A argument dimension counts
//   variables: count, size (60 each), entries of 56, type flags, data number, dimension
//              count, ten sizes, index of the first initialisation record
//   cross slots | Q, string pool in Q bytes
//   mode 0 and 4: plot count, then when positive the 100-byte slot map and the name
//              offsets (mode 0: one per slot; mode 4: one for every slot)
//   mode 1: search flag | mode 2: order count, entries of name offset, flags, entry offset
//   guard pairs | code count | 15-byte records: opcode, operand kind, data set, A, B, and
//              the record's sequence number, which is its position
// P, T and Q are lengths with a NUL rounded up to a multiple of 4, zero-filled. Pool
// offsets are byte offsets, -1 for none.
#include <cstdint>
#include "formulacore/containers.h"

struct UnitInput {
  const char* name;
  uint32_t typeFlags;
  const char* defaultText;  // empty in mode 3
  int32_t dimensionCount;  // mode 3 only
};

struct UnitFunction {
  const char* name;
  uint32_t typeFlags;
  int32_t argCount;
  const int32_t* argTypes;
  const int32_t* argDimensions;
  CodeUnit* linked;  // the loaded unit once linked, else null
};

struct UnitVariable {
  uint32_t typeFlags;
  int32_t dataNumber;
  int32_t dimensionCount;
  int32_t dimensions[10];
  int32_t firstInit;
};

struct UnitOrder {
  int32_t nameOffset;
  uint32_t flags;
  int32_t entryOffset;
};

struct UnitCode {
  uint8_t opcode;
  uint8_t operandKind;
  uint8_t dataSet;
  int32_t a;
  int32_t b;
  int32_t sequence;
};

enum { kUnitCodeSize = 15, kUnitVariableSize = 60 };

// Copies the body into the unit and splits it. 0; 9 when a count, length or size runs past
// the body or disagrees with its entries, a text is not terminated, a pool offset lies
// outside the pool, a record's sequence number is not its position or the body does not end
// right after the last record; 12 when memory runs out. The unit (zeroed, or one parsed
// before) is left empty on failure; its kind word stays.
FORMULACORE_API int ParseCodeUnit(int32_t bodyLength, const uint8_t* body, CodeUnit* unit);
