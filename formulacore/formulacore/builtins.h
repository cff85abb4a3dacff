#pragma once
// Signatures of the built-in functions. The library table holds the pure computations and
// the calendar, daily-data and account functions; the host table the functions that reach
// the run (strategy results, output, drawing objects, symbol information). An encoded call
// names the table and the record's position, so the order of a table is a stored format.
// Each table ends with a record whose name is null.
#include <cstdint>
#include "formulacore/containers.h"

struct MachineEval;
struct RunContext;
struct ValueCell;

// The calling convention. Arguments are on the evaluation's value stack in source order, the
// last on top: a number 8 bytes, a true/false 4 (a 32-bit 0 or 1), a text 16 (a kind word, 1
// for a temporary, then the characters), a series reference 8 (its VarDescriptor), a type
// tag 4 after each X argument ('B', 'N' or 'S'), and the 4-byte count last when the
// argument mode is variable or optional. A handler pops exactly its arguments and pushes
// exactly one result of its return type (none for V); it never fails.
typedef void (*BuiltinHandler)(MachineEval* eval, ValueCell* call);
// Run once per call site when the program is linked: makes the call's state; 0 or errno.
typedef int (*BuiltinLink)(RunContext* run, ValueCell* call);
// Given the call's state when the run context goes.
typedef void (*BuiltinRelease)(void* state);
// The preparation run's look-back rule in place of the generic one: pops the arguments'
// look-back cells from *lookTop and their values from the value stack, pushes the result's
// look-back and a placeholder result, and may raise the run look-back *runLookBack.
typedef void (*BuiltinLookBack)(double** lookTop, double* runLookBack, MachineEval* eval,
                                ValueCell* call);
// A series built-in over a whole series: the call's results for bars first..count - 1 into
// out, from the series argument's value on each bar up to count - 1 (values, read as the
// descriptor `series` reads its history) and the length (lengths[b * lengthStep]). Called for
// bars 0.. in consecutive ranges, results and the call's state are those of the handler run
// on bars 0, 1, .. in turn, bit for bit: the same operations in the same order.
struct SeriesKernelArgs {
  const VarDescriptor* series;
  const double* values;
  const double* lengths;
  int32_t lengthStep;  // 0: one length for every bar
  int32_t first;
  int32_t count;
};
typedef void (*BuiltinSeriesKernel)(ValueCell* call, const SeriesKernelArgs& args, double* out);
// The series kernel of two calls of the built-in over the same bars (args.first, args.count),
// neither reading the other's results: the results and states of the kernel called on each.
typedef void (*BuiltinSeriesPair)(ValueCell* call, const SeriesKernelArgs& args, double* out,
                                  ValueCell* second, const SeriesKernelArgs& secondArgs,
                                  double* secondOut);
// An element-wise built-in over whole series: bar b's result from argument k's value on that
// bar, args[k][b * steps[k]] (arguments in source order, true/false as 1 and 0), bit for bit
// the handler's.
typedef void (*BuiltinEachKernel)(const double* const* args, const int32_t* steps, int32_t argc,
                                  int32_t count, double* out);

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
  BuiltinHandler handler;  // null: not provided by this library yet
  BuiltinLink link;
  BuiltinRelease release;
  BuiltinLookBack lookBack;
  BuiltinSeriesKernel series;  // null: the series evaluator calls the handler bar by bar
  BuiltinEachKernel each;  // the same for an element-wise built-in
  BuiltinSeriesPair pair;  // null: the series kernel on one call at a time
  // The series kernel reads the series on the bar it computes only, never an earlier bar.
  bool seriesOnBar;
};

FORMULACORE_API const BuiltinDef* LibraryBuiltins();
FORMULACORE_API const BuiltinDef* HostBuiltins();
// The built-in of that name (case ignored) in the library table, or, when searchHost is
// set, in the host table; *inLibrary tells which (1 library, 0 host). Null when neither has it.
FORMULACORE_API const BuiltinDef* LookupBuiltinName(const char* name, bool searchHost,
                                                    int* inLibrary);
// Whether the series evaluator may take a call of the built-in (formulacore/seriesrun.h): a
// library computation of numbers and true/false values whose result on a bar depends on that
// bar's arguments (and, for a series function, the series' earlier bars and the call's own
// state) only. Texts, the clock, the random generator, daily data, time windows, accounts
// and every host built-in are left to the stack machine.
FORMULACORE_API bool BuiltinSeriesUse(const BuiltinDef* def);
// The letter that argument `index` (from 0) is checked against: a position beyond the
// record's letters takes its last letter.
FORMULACORE_API char BuiltinArgLetter(const BuiltinDef* def, int index);

// The evaluator's INTFUNC in a bar run: records the bar in the call and runs the handler.
// 0, or 9 when the built-in has no handler (nothing is popped then).
FORMULACORE_API int BuiltinCall(MachineEval* eval, ValueCell* call, int32_t bar);
// INTFUNC in the preparation run: marks the call (bar -1, preparing), runs the look-back
// callback or the generic rule (the arguments' look-backs popped, their NaN-propagating
// maximum pushed for a result), then consumes the arguments and pushes a neutral result of
// the declared type (NaN, false, an empty text). lookTop may be null to skip look-backs.
FORMULACORE_API void BuiltinPrepare(MachineEval* eval, ValueCell* call, double** lookTop,
                                    double* runLookBack);
// Pops one call's arguments as its definition and argument mode lay them out.
FORMULACORE_API void BuiltinPopArguments(MachineEval* eval, const BuiltinDef* def);
// The link step of one call record: its link callback, when it has one; 0 or errno.
FORMULACORE_API int BuiltinLinkCall(RunContext* run, ValueCell* call);
// True when a call record of the run belongs to the daily-data family (DayOpen to DayOi),
// which needs the host's daily bars.
FORMULACORE_API bool BuiltinUsesDailyData(const RunContext* run);
