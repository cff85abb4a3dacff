#pragma once
// Input values: before a run every input's text (its declared default or the value a caller
// set) is compiled by the expression parser of the formula's dialect into one shared code
// list. The parse context is reused for every input of every run; its lists and buffers are
// emptied between calls, not released.
#include <cstdint>
#include "formulacore/compiler.h"
#include "formulacore/containers.h"
#include "formulacore/messages.h"
#include "formulacore/scanners.h"

struct InputParseContext {
  PtrList* units;  // the loaded code units, for called-function checks
  uint8_t mode;
  char expectedType;  // B, N or S
  char* text;  // working copy, followed by two NULs
  int32_t textCapacity;
  uint32_t actionFlags;
  LexState lex;
  int32_t tempSeriesCounter;  // runs on across the inputs of one evaluation
  int32_t crossCounter;  // likewise
  int32_t conditionalDepth;
  int32_t guardCounter;
  int32_t pendingSeriesCalls;
  int32_t dataUsage[kDataUsageWords];  // 0: highest data number; k+1: fields of data k
  PtrList values;
  PtrList nodes;
  ErrorInfoList* messages;
  BlockList strings;
  StringPool pool;
  CodeList output;  // the code of every input of one evaluation
};

// Zeroes the context and sets its message list (not null).
FORMULACORE_API void InitInputParseContext(InputParseContext* context, ErrorInfoList* messages);
// Releases every buffer and list of the context (the message list is the caller's).
FORMULACORE_API void FreeInputParseContext(InputParseContext* context);
// Starts an evaluation: empties the output, the pool and the data usage, zeroes the counters.
FORMULACORE_API void ResetInputEvaluation(InputParseContext* context);

// Compiles one input's text, appending its code to the output: 0, an errno value, or the
// parser's result (9 when the message list holds an error).
FORMULACORE_API int CompileInputDefault(InputParseContext* context, char selector, uint8_t mode,
                                        uint32_t typeFlags, const char* text);

// The two expression parsers: 0 accepted, 1 abandoned, 2 stack overflow, or errno.
FORMULACORE_API int ParseOtherInput(int unused, InputParseContext* context);
FORMULACORE_API int ParseQInput(int unused, InputParseContext* context);
// Called with the dialect (0 Other, 1 Q) and the grammar's rule number at every reduction of
// the two parsers, for coverage checks; null stops it.
typedef void (*InputRuleHook)(int dialect, int rule);
FORMULACORE_API void SetInputRuleHook(InputRuleHook hook);

struct RunContext;
struct UnitFunction;

// The loaded function unit that a called-function entry names, checked against the entry's
// signature; its data needs join the run's. Null with message 146 and errno 22 when no such
// function is loaded, with message 145 and errno 9 when its signature differs.
FORMULACORE_API CodeUnit* LinkUserFunctionRef(RunContext* run, UnitFunction* entry);
// Binds every record of the context's output code (closed by HALT, numbered) to its run-time
// object in the run's input-evaluation state; 0 or errno.
FORMULACORE_API int BuildInputEvalUnit(InputParseContext* context, RunContext* run);
