#pragma once
// The stack-machine evaluator: runs a linked run unit's code for one bar, and the bar driver
// that runs the input code and the main code bar after bar. Code reaching the evaluator has
// passed the check of formulacore/codecheck.h, so the hot path tests only array and history
// bounds and the loop count at backward jumps.
//
// Value cells on the stack: a number is 8 bytes, a true/false or a 4-byte integer 4 bytes,
// a string 16 bytes (a kind word, 1 for a temporary, then a text pointer), an address or a
// descriptor 8 bytes (a VarDescriptor pointer). The layout is the process's own.
#include <cstdint>
#include "formulacore/containers.h"
#include "formulacore/runcontext.h"

class CData;
struct DATA_OBJECT;
struct SysLangSeriesInfo;
template <class T>
class CArrayEx;

// The failures that stop a run; their codes are 9, 9, 22 and 9.
extern FORMULACORE_API const char kMachineLogicError[];
extern FORMULACORE_API const char kMachineUnimplemented[];
extern FORMULACORE_API const char kMachineBoundary[];
extern FORMULACORE_API const char kMachineLoopLimit[];

// The no-plot marker that NOPLOT writes.
constexpr double kNoPlotValue = 1.7298326168730075e19;
// Backward jumps one bar may take, unless the settings file says otherwise.
constexpr int64_t kDefaultLoopLimit = 10000000;
// "LoopLimit" of section "TivLang" in that settings file; the default when missing or not
// positive.
FORMULACORE_API int64_t ReadLoopLimitSetting(const char* path);
// The setting of ".\TivLang\Config.qn", read once when the library loads; every new
// evaluation starts with it.
FORMULACORE_API int64_t FormulaLoopLimit();

// The one conversion of a number to a 32-bit integer: toward zero; NaN and numbers outside
// the int range give INT32_MIN.
inline int32_t MachineToInt(double x) {
  return x > -2147483649.0 && x < 2147483648.0 ? int32_t(x) : INT32_MIN;
}

// The view of one data set, kept in the run context's DataSetRecord bytes.
struct DataSetView {
  double tickSize;  // 0 unless the data set-up fills it
  double pointSize;
  const int32_t* convertTable;  // by run bar: this set's bar, negative before its first
  CArrayEx<DATA_OBJECT>* bars;
  int32_t periodLength;
  int32_t convertCount;
  int8_t periodKind;
  uint8_t convert;  // nonzero: read through the convert table
  // Kept by the per-bar steps: this set's bar (-1 before any), the highest bar reached, the
  // bars behind the current one, and the last step (a MachineStep).
  int32_t current;
  int32_t highest;
  int32_t available;
  int32_t state;
};
static_assert(sizeof(DataSetView) <= kDataSetRecordSize, "a view fits its record");
FORMULACORE_API DataSetView GetDataSetView(const RunContext* run, int32_t slot);
FORMULACORE_API void SetDataSetView(RunContext* run, int32_t slot, const DataSetView& view);

struct MachineEval;
struct OrderSlot;
struct ValueCell;
class MachineSignalSink;

// An order fired on the bar with its quantity and price stored: the signal hand-off.
typedef void (*MachineOrderHook)(MachineEval* eval, OrderSlot* order, int32_t bar);
// A built-in call: pops its arguments and pushes its result through eval->temps/eval->top.
typedef int (*MachineBuiltinHook)(MachineEval* eval, ValueCell* call, int32_t bar);
// The per-bar bookkeeping before bar b (histories, per-bar arrays, crosses, views); 0 or errno.
typedef int (*MachineBarHook)(MachineEval* eval, int32_t bar, bool firstBar);
// A built-in call in the initialisation run: pops the arguments' look-backs from *lookTop and
// their values, pushes the result's look-back and a result, may raise *runLookBack.
typedef void (*MachinePrepareHook)(MachineEval* eval, ValueCell* call, double** lookTop,
                                   double* runLookBack);

enum {
  kMachineStackBytes = 65536,
  kMachineStackBase = 32,  // the first bytes are never used
  kMachineTemps = 64,
  kMachineTempBase = 4,  // slots below are never used
  kMachineMaxDepth = 512,  // nested user-function and initialisation runs
};

// Run-unit flags the evaluator keeps.
enum : uint32_t { kUnitInitDone = 0x1, kUnitConverted = 0x2 };

// The leading part of the main code as the series evaluator computed it for bars 0..last
// (formulacore/seriesrun.h): on bars 1..last the main code starts at `resume`, each of the
// variables the part stores set to its column's value for the bar (one value for every bar
// when scalar; truth: a true/false variable), and the cells the part leaves pushed, deepest
// first, by kind (StackCell): a number, true/false or integer from its column, a descriptor
// as its variable.
struct SeriesPrefix {
  int32_t resume;
  int32_t count;
  int32_t last;
  VarDescriptor* const* variables;
  const double* const* columns;
  const uint8_t* scalar;
  const uint8_t* truth;
  int32_t cellCount;
  const char* cellKinds;
  const double* const* cellColumns;
  const uint8_t* cellScalar;
  VarDescriptor* const* cellVariables;
};

// One evaluation: the main context with its stacks, and what the code reaches outside.
struct MachineEval {
  RunContext* run;  // the data-set views
  CodeUnit* program;  // the main unit: plot count and map
  RunUnit* mainUnit;
  RunUnit* inputUnit;  // the input code's unit, null without inputs
  const CData* data;  // symbol information and prices, may be null
  int32_t dataSet;  // current data set, 1 = Data1
  int32_t maxBarsBack;  // the main unit's MaxBarsBack index
  // Built-ins receive the address of this pair.
  StringItem** temps;  // next free temporary
  uint8_t* top;  // next free byte of the value stack
  int64_t loopLimit;
  int64_t loops;  // backward jumps on this bar
  int32_t depth;
  const char* failure;  // the text of the last failure, null for none
  MachineOrderHook onOrder;
  MachineBuiltinHook callBuiltin;
  MachineBarHook beforeBar;  // machine_step_bar unless a caller sets another
  MachinePrepareHook prepareBuiltin;  // null: the generic look-back rule and callBuiltin
  RunContext* partner;  // the input code's context, null without one
  MachineSignalSink* signals;  // where fired orders go, null for none
  int32_t currentBar;  // the bar last asked of the calculate step
  uint8_t barSet;  // a bar has been asked since the evaluation was made
  void* owner;
  const SeriesPrefix* prefix;  // null: the main code runs whole on every bar
  StringItem scratch;
  StringItem* tempSlots[kMachineTemps];
  alignas(8) uint8_t stack[kMachineStackBytes];
};

// Prepares the stacks and temporaries (null and errno 12 without memory); free with
// FreeMachineEval.
FORMULACORE_API MachineEval* NewMachineEval(RunContext* run, CodeUnit* program, RunUnit* main);
FORMULACORE_API void FreeMachineEval(MachineEval* eval);
// Gives every array variable of the unit (and of the run units it calls) one history per
// element; 0 or 12.
FORMULACORE_API int MachineBindStorage(RunContext* run, RunUnit* unit);

// Runs the unit's code from record `start` (0: the unit's full run) for the bar; 0, or the
// failure's code with both stacks reset and eval->failure set.
FORMULACORE_API int machine_calc(MachineEval* eval, int32_t start, RunUnit* unit, int32_t bar);
// The initialisation run of the unit's code from record `start`: the same code on the initial
// state with every data value NaN, a look-back cell beside every value cell on `look`, and
// the marked branches taken by the pass (0 as their values say, 1 the other way, 2 both parts).
// Writes the look-back fields of what the code reaches; *runLookBack receives the largest
// look-back the run met (a number), *marks the marked conditional jumps executed. 0 or the
// failure's code with all three stacks reset; both outputs are given in either case.
struct MachineLookStack {
  double* base;  // the first 32 bytes are never used
  double* top;
  double* end;
};
FORMULACORE_API int machine_calc_prepare(MachineEval* eval, int32_t start, RunUnit* unit,
                                         MachineLookStack* look, int32_t pass,
                                         double* runLookBack, int32_t* marks);

// Runs bars first..last: the input code, which pushes the inputs' values, then the main
// code, each bar on empty stacks; 22 for a negative first bar, and for a program with inputs
// but no input unit.
FORMULACORE_API int machine_calc_bars(int32_t first, MachineEval* eval, int32_t last);

// ---- Bar stepping ----------------------------------------------------------------------------

// The step a data set took to the bar being computed.
enum MachineStep : int32_t {
  kStepRestart = 0,
  kStepSameBar = 1,
  kStepNewBar = 2,
  kStepBack = 3,
};

// Moves both contexts to bar b: 0 restarts (histories back at their initial values, views
// rebound, initialisation subroutines due again), the current bar again recomputes it, the
// next bar commits the current one, an earlier bar steps back. A jump ahead adds message 147
// and answers 22 with nothing moved; the bar still counts as the one asked. 12 when a history
// cannot grow: the evaluation then accepts only bar 0 next.
FORMULACORE_API int machine_set_bar(MachineEval* eval, int32_t bar);
// The bookkeeping hook machine_calc_bars runs: room for the last bar of the run first, then
// machine_set_bar.
FORMULACORE_API int machine_step_bar(MachineEval* eval, int32_t bar, bool firstBar);
// Room in every full history and per-bar array for bars up to `lastBar`; 0 or 12.
FORMULACORE_API int machine_first_bar(MachineEval* eval, int32_t lastBar);
// Resets the views' bar fields and gives every run unit the conversion switch of its view.
FORMULACORE_API void machine_bind_dataviews(MachineEval* eval);
// Steps the used views (0, 1, 100 and every requested one) and then every variable and cross
// test of both contexts by its view's state; 0 or 12.
FORMULACORE_API int machine_step_dataviews(int32_t state, int32_t bar, MachineEval* eval);
// Plots, orders, search results, variables and crosses of both contexts back at their
// initial values, views rebound.
FORMULACORE_API int machine_reset_values(MachineEval* eval);
// The look-back settling before bar 0: clears every look-back field, runs the initialisation
// passes (input code, then main code) and settles MaxBarsBack and the history depths.
FORMULACORE_API int machine_prepare_program(MachineEval* eval);
// The passes alone; *settled receives the formula's look-back L; 0 or the failure's code.
FORMULACORE_API int machine_measure_lookback(MachineEval* eval, double* settled);
// Parameters take their sources' depths; a history that must reach 1,024 bars or more, or an
// unknown number of bars, keeps every bar instead of a window.
FORMULACORE_API void machine_settle_lookback(MachineEval* eval);

// Fills view `slot` (1..99) from a series: its record's period kind and length, point size
// and bars, and the tick size for the last close (0.01 without a tick table, 0 without bars).
// The convert flag and table stay.
FORMULACORE_API void machine_set_dataview(RunContext* run, int32_t slot,
                                          const SysLangSeriesInfo* info,
                                          CArrayEx<DATA_OBJECT>* bars);

// True when the call's bar, through its data set's convert table when that view converts, is
// the last bar of that data set: the test of built-ins that answer on the last bar only.
FORMULACORE_API bool MachineCallOnLastBar(const MachineEval* eval, const ValueCell* call);

// Copies the text into the item, growing its buffer in steps of 16 bytes; 0 or 12.
FORMULACORE_API int MachineAssignText(StringItem* item, const char* text);

// The machine layer's prepare and calculate steps over this evaluator; the library registers
// them (SetMachineRunSteps) when it loads. Prepare makes the context's evaluation; calculate
// runs the input and main code for the global index.
struct MachineRunSteps;
FORMULACORE_API const MachineRunSteps* EvaluatorRunSteps();

// ---- The hand-off of fired orders ----------------------------------------------------------

// One fired order as the back-test takes it. Types: 1 buy, 2 exit long, 3 sell, 4 exit
// short; order kinds: 1 at the close, 2 market, 3 limit, 4 stop; quantity modes: 0 per
// entry, 1 and 2 totals.
struct MachineSignal {
  int32_t type;
  int32_t side;  // +1 or -1
  int32_t orderKind;
  int32_t quantityMode;
  double price;
  int32_t contracts;  // -1 without a quantity
  const char* name;
  const char* fromEntry;  // null for none
  int32_t statementId;  // the order record's index
};

// Type, side, order kind and quantity mode from an order's flags; false without a kind bit.
FORMULACORE_API bool MachineSignalKind(uint32_t flags, MachineSignal* signal);

// The back-test side of the hand-off.
class FORMULACORE_API MachineSignalSink {
 public:
  virtual ~MachineSignalSink();
  // The strategy's current bar and its close.
  virtual int32_t SignalIndex() const = 0;
  virtual double SignalClose() const = 0;
  // True when the strategy takes the order.
  virtual bool TakeSignal(const MachineSignal& signal) = 0;
};

// The back-test as the sink: each order becomes a SIGNAL_CORE for the strategy's current bar,
// freed again when the strategy refuses it. The strategy is not owned.
class CStrategy;
class FORMULACORE_API StrategySignalSink : public MachineSignalSink {
 public:
  explicit StrategySignalSink(CStrategy* strategy) : strategy_(strategy) {}
  int32_t SignalIndex() const override;  // the strategy's run limit
  double SignalClose() const override;
  bool TakeSignal(const MachineSignal& signal) override;

 private:
  CStrategy* strategy_;
};

// Hands the order fired at bar b to eval->signals: 1 when it was taken; 0 when there is no
// sink, the strategy has not reached the bar, the price or the quantity is not a number, or
// the strategy refused it.
FORMULACORE_API int machine_emit_signal(MachineEval* eval, OrderSlot* order, int32_t bar);
