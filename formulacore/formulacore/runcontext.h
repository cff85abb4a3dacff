#pragma once
// The run context of a loaded formula: its code units, messages and data request, and the
// lists that own what a run binds (histories, value cells, run units, variable descriptors,
// run-time blocks). The input evaluation's binding lives here too.
#include <cstdint>
#include "formulacore/containers.h"
#include "formulacore/messages.h"

struct CodeUnit;

// Data-set views: 0 the data set being read, 1 to 99 the data sets, 100 the daily data.
enum { kDataSetRecordSize = 64, kRunDataSets = 101, kRunDataMasks = 100 };

struct DataSetRecord {
  uint8_t bytes[kDataSetRecordSize];
};

// What BuildInputEvalUnit makes for the evaluator's code list.
struct InputEvalState {
  int32_t codeCount;
  uintptr_t* bindings;  // one slot per record, by its sequence number
  int32_t guardCount;
  int32_t* guardNumbers;  // guard pairs in order of their BEGIN records (count + 1 slots)
  int32_t* guardSlots;  // by guard-pair number: the BEGIN record's index (count + 1 slots)
  int32_t temporaryCount;
  VarDescriptor** temporaries;
  int32_t crossCount;
  void** crossStates;
};

struct RunContext {
  PtrList units;  // CodeUnit, loaded
  ErrorInfoList messages;
  int32_t dataCount;  // highest data number the run reads
  int32_t dataMasks[kRunDataMasks];
  PtrList boolHistories;
  PtrList numHistories;
  PtrList strHistories;
  PtrList cells;  // ValueCell
  PtrList runUnits;  // RunUnit
  PtrList variables;  // VarDescriptor
  DataSetRecord dataSets[kRunDataSets];
  BlockList blocks;  // run-time buffers
  InputEvalState inputs;
  // The views each bar steps, listed when a run binds them (0: not listed yet).
  int16_t steppedViews[kRunDataSets];
  int32_t steppedViewCount;
};

// A cross test's state: the last values of both sides, its data set and counters.
// values: the current, previous and saved pairs; counters: the bars the test requires and the
// bars behind the current one.
struct CrossSite {
  double values[6];  // NaN at first
  uint8_t dataSet;
  int32_t counters[2];
  double lookBack;  // of the initialisation run
};
enum { kCrossStateSize = sizeof(CrossSite) };

// A plot of the main run unit.
struct PlotSlot {
  const char* name;  // a pool text, or an empty text
  NumHistory* values;
  int32_t styles[3];  // -1 until the formula sets them
  int32_t position;
  double lookBack;  // of the initialisation run
  int32_t firstBar;  // bars before it have no valid value
};

// An order of a strategy's main run unit.
struct OrderSlot {
  int32_t index;
  const char* name;
  uint32_t flags;
  const char* entryName;  // null for none
  BoolHistory* fired;
  NumHistory* quantity;  // with flag 0x1000000, else null
  NumHistory* price;  // with flag 0x2000000, else null
  double lookBack;  // of the initialisation run
  int32_t firstBar;  // fired before it, the order reaches no strategy
};

// An array element passed by address: the array's descriptor and the element's own.
struct ElementBinding {
  VarDescriptor* variable;
  VarDescriptor* element;
};

FORMULACORE_API void InitRunContext(RunContext* run);
FORMULACORE_API void FreeRunContext(RunContext* run);
// A zeroed block of that size owned by the run's block list; null with errno 12.
FORMULACORE_API void* NewRunBlock(RunContext* run, size_t size);
// A history window of the type (2, 4 or 8 in the low five bits) in the run's lists; null with
// errno 12 when the record or its window cannot be had.
FORMULACORE_API void* NewRunHistory(RunContext* run, uint32_t type);
// A run unit's tables for a code unit (binding slots, variables with their histories),
// registered in the run context; 0 or errno.
FORMULACORE_API int PrepareRunUnit(RunContext* run, CodeUnit* unit, RunUnit* runUnit,
                                   uint8_t dataSet);
// Binds the unit's records that name run-time objects of their own unit (string constants,
// data sets, crosses); 0 or errno.
FORMULACORE_API int BindRunUnitOperands(RunContext* run, CodeUnit* unit, RunUnit* runUnit,
                                        uint8_t dataSet);
