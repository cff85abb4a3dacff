// The stack-machine evaluator: one switch over the opcode byte, operands read from the
// record in place. The code has passed the check, so only array and history bounds and the
// loop count at backward jumps are tested here.
#include "formulacore/machine.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>
#include <vector>

#include "formulacore/builtins.h"
#include "formulacore/codeunit.h"
#include "formulacore/engine.h"
#include "formulacore/messages.h"
#include "formulacore/opcodeinfo.h"
#include "formulacore/opcodes.h"
#include "formulacore/pricedata.h"
#include "platform/winprofile.h"
#include "runtime/builtins/callframe.h"
#include "runtime/machine/barfields.h"
#include "runtime/machine/comparisons.h"

const char kMachineLogicError[] = "critical logic error found by machine_calc(XA_CDOP_ERR)";
const char kMachineUnimplemented[] = "unimplemented operator found by machine_calc()";
// Given when the address of an array element outside its bounds is to be passed on. Plain reads
// and stores of such an element go on, with an empty value or no effect.
const char kMachineBoundary[] = "array boundary outreached";
// Serves two limits: the count of backward jumps and the nesting depth tested on entry to Run.
const char kMachineLoopLimit[] = "loop limit exceeded by machine_calc()";

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kTolerance = 1e-10;
const char kEmpty[] = "";

// The string cell of the value stack. Kind 1 ties the cell to the topmost slot of the temporaries,
// so string cells have to be popped in the reverse order of their pushes; kind 0 borrows a text
// owned elsewhere, which must outlive the cell.
struct StrCell {
  uint64_t kind;  // 1: the text is the top temporary
  const char* text;
};
static_assert(sizeof(StrCell) == 16, "string cells are 16 bytes");

// ---- Cells ---------------------------------------------------------------------------------

using builtins::Pop;
using builtins::PopBool;
using builtins::PopNum;
using builtins::Push;
using builtins::PushBool;
using builtins::PushNum;

// Cells are 4, 8 or 16 bytes wide and packed without padding, so a number above a true/false cell
// can lie off its natural alignment. Copying with memcpy reads it without an aligned access. top
// points just past the last cell, and T must have the width of the cell that was pushed.
template <class T>
inline T Peek(MachineEval* e) {
  T v;
  memcpy(&v, e->top - sizeof v, sizeof v);
  return v;
}
// Overwrites the top cell without moving top, so the new value must be as wide as the old one.
// Operators with an 8-byte result pop the right operand and then write over the left.
template <class T>
inline void Replace(MachineEval* e, T v) {
  memcpy(e->top - sizeof v, &v, sizeof v);
}

inline void* PopPtr(MachineEval* e) { return Pop<void*>(e); }

// Pops a string cell; a temporary's slot is popped too (its text stays readable until the
// slot is written again).
inline const char* PopStr(MachineEval* e) {
  StrCell cell = Pop<StrCell>(e);
  // temps points at the next free slot, so stepping back frees the slot this cell was using. The
  // next temporary will overwrite the text, which is why ADD_STR builds its result elsewhere
  // first.
  if (cell.kind == 1)
    --e->temps;
  return cell.text ? cell.text : kEmpty;
}
inline void PushBorrowed(MachineEval* e, const char* text) { Push(e, StrCell{0, text}); }

// ---- Strings -------------------------------------------------------------------------------

int Reserve(StringItem* item, size_t length) {
  // capacity counts the terminating zero, so it has to be strictly greater than the length.
  if (item->text && size_t(item->capacity) > length)
    return 0;
  // Rounds up to the next multiple of 16 that leaves room for the terminator: length 15 gives 16
  // bytes, length 16 gives 32.
  size_t capacity = (length + 16) / 16 * 16;
  if (capacity > size_t(INT32_MAX))
    return ENOMEM;
  // When realloc fails the old block stays valid and the item is not touched, so the variable
  // keeps its former text.
  char* grown = static_cast<char*>(realloc(item->text, capacity));
  if (!grown)
    return ENOMEM;
  // A first block has no defined content; the zero makes it an empty string, which is what
  // NewMachineEval counts on when it reserves length 0.
  if (!item->text)
    grown[0] = 0;
  item->text = grown;
  item->capacity = int32_t(capacity);
  return 0;
}

int AssignText(StringItem* item, const char* text) {
  if (item->text == text)
    return 0;
  size_t length = strlen(text);
  if (int rc = Reserve(item, length))
    return rc;
  // The text may be a tail of the item's own buffer. It is then shorter than the capacity, so
  // Reserve has not moved the buffer, and memmove copes with the overlap.
  memmove(item->text, text, length + 1);
  item->length = int32_t(length);
  return 0;
}

// Appends in place and keeps item->length current, so the existing text is not measured again. An
// item without a buffer counts as length 0.
int AppendText(MachineEval* e, StringItem* item, const char* text) {
  if (item->text && text >= item->text && text < item->text + item->capacity) {
    // Appending part of itself: through the scratch item.
    if (int rc = AssignText(&e->scratch, text))
      return rc;
    // Without the copy, growing the item could free the text being appended, and the copy loop
    // would overwrite the terminator it is reading up to. For x = "ab" appended to itself, scratch
    // holds "ab" and x becomes "abab".
    text = e->scratch.text;
  }
  size_t extra = strlen(text);
  size_t length = size_t(item->text ? item->length : 0);
  if (int rc = Reserve(item, length + extra))
    return rc;
  memcpy(item->text + length, text, extra + 1);
  item->length = int32_t(length + extra);
  return 0;
}

const char* TextOf(const StringItem* item) { return item && item->text ? item->text : kEmpty; }

// ---- Variables -----------------------------------------------------------------------------

inline VarDescriptor* Var(const uintptr_t* objects, int32_t i) {
  // The bindings run parallel to the code: entry i belongs to record i, and that record's opcode
  // decides what type the entry is cast to.
  return reinterpret_cast<VarDescriptor*>(objects[i]);
}

// The history of the variable's scalar or of element e.
inline void* HistoryOf(const VarDescriptor* d, int64_t element) {
  return element < 0 ? d->history : d->elements[element];
}

// The cursor is the current bar's slot. It is moved between bars by the stepping code in
// beforeBar, not by the evaluator, so a store here changes this bar's value and leaves earlier
// bars alone.
inline double& NumAt(void* h) { return *static_cast<NumHistory*>(h)->cursor; }
inline uint8_t& BoolAt(void* h) { return *static_cast<BoolHistory*>(h)->cursor; }
inline StringItem* StrAt(void* h) { return *static_cast<StrHistory*>(h)->cursor; }

// Valid bars-ago counts: 0..bars available, at most 1,023 for a windowed history.
inline bool ValidAgo(const VarDescriptor* d, int32_t n) {
  // A count that could not be converted arrives as INT32_MIN and fails the first test. The cap of
  // 1,023 is the number of bars a ring of 1,024 still holds behind the cursor; one further back
  // has been overwritten.
  return n >= 0 && n <= d->barsAvailable && (!(d->flags & 0x2000) || n <= 1023);
}
template <class H>
inline bool InsideWindow(const H* h, int32_t n) {
  return h->cursor - n >= h->window;
}
// The slot n bars back of a history, or null when the count is not valid or falls before the
// window; a null history (an array element outside its bounds) has none.
template <class H>
inline auto AgoSlot(const VarDescriptor* d, void* history, int32_t n) {
  auto* h = static_cast<H*>(history);
  return h && ValidAgo(d, n) && InsideWindow(h, n) ? h->cursor - n : nullptr;
}

// Pops the indexes of the variable's array and answers the element, -1 when outside.
int64_t PopElement(MachineEval* e, const VarDescriptor* d) {
  // The last index is on top, so the walk runs from the last dimension to the first and builds a
  // row-major position. With dimensions 3 and 4 and indexes 2 and 1: 1 * 1, then 2 * 4, gives
  // element 9.
  int64_t element = 0, stride = 1;
  bool valid = d->elements != nullptr;
  for (int32_t k = d->dimensionCount - 1; k >= 0; --k) {
    int32_t index = MachineToInt(PopNum(e));
    // An unusable index only clears the flag; the remaining indexes are still popped, so the stack
    // stays balanced for the instruction's value below them. The range test at the end is made on
    // the flat position in 64 bits.
    if (index == INT32_MIN)
      valid = false;
    element += int64_t(index) * stride;
    stride *= d->dimensions[k] > 0 ? d->dimensions[k] : 1;
  }
  return valid && element >= 0 && element < d->elementCount ? element : -1;
}

// ---- Comparisons ---------------------------------------------------------------------------

inline bool Nan2(double a, double b) { return std::isnan(a) || std::isnan(b); }
// NaN counts as true here, whereas a comparison with a NaN operand gives false. A magnitude up to
// 1e-10 counts as zero.
inline bool NumTrue(double x) { return std::isnan(x) || std::fabs(x) > kTolerance; }
// NaN is not near zero, so a NaN divisor goes through the division and yields NaN instead of
// taking the zero-divisor result.
inline bool NearZero(double x) { return !std::isnan(x) && std::fabs(x) <= kTolerance; }

// ---- Data sets -----------------------------------------------------------------------------

using formula_machine::BarField;
using formula_machine::ViewOf;

// The bar of the view for the run bar; -1 when it has none.
int32_t ViewBar(const DataSetView& view, int32_t bar) {
  // Without a convert table the view shares the run's bar numbers. With one, entry i names the
  // view's bar at run bar i: for a table of -1, 0, 0, 1, run bar 2 reads the view's bar 0 and run
  // bar 0 has none.
  if (!view.convert)
    return bar;
  if (!view.convertTable || bar < 0 || bar >= view.convertCount)
    return -1;
  return view.convertTable[bar];
}


// Makes a set current by copying its view into slot 0, so code bound to slot 0 reads whichever set
// is selected. Numbers outside 1 to kRunDataSets - 1 are ignored and the selection stays.
void SelectDataSet(MachineEval* e, int32_t number) {
  if (number < 1 || number >= kRunDataSets)
    return;
  e->dataSet = number;
  memcpy(&e->run->dataSets[0], &e->run->dataSets[number], sizeof(DataSetRecord));
}

// Number 0 stands for set 1, and the series array is zero-based: number 3 reads series[2]. Null
// when there is no data or the number is beyond kRunSeries, so callers have to test the result.
const SysLangSeriesInfo* SetInfo(const MachineEval* e, uint8_t number) {
  int32_t n = number ? number : 1;
  return e->data && n <= kRunSeries ? e->data->series[n - 1] : nullptr;
}

// ---- Per-bar arrays ------------------------------------------------------------------------

inline bool BarInside(const NumHistory* h, int32_t bar) {
  // These arrays are indexed by the run's bar directly and not through the cursor. Room is made
  // before the bar runs; a bar without room is dropped on a store and reads as NaN.
  return h && h->window && bar >= 0 && bar < h->capacity;
}
inline void StoreAtBar(NumHistory* h, int32_t bar, double v) {
  if (BarInside(h, bar))
    h->window[bar] = v;
}
inline double ReadAtBar(const NumHistory* h, int32_t bar) {
  return BarInside(h, bar) ? h->window[bar] : kNaN;
}

// Widths outside 0 to 70, a failed conversion included, become -1, the value the style fields have
// at the start of a bar.
inline int32_t Width(int32_t w) { return w >= 0 && w <= 70 ? w : -1; }

// ---- The initialisation run's look-back side -----------------------------------------------

// One initialisation run: its look-back stack (shared with the runs it calls), its pass, the
// run look-back R and the marked conditional jumps M.
struct Prep {
  MachineLookStack* look;
  // 1 reverses marked conditional jumps, 2 falls through marked jumps of both sorts, and other
  // values follow the conditions as they evaluate.
  int32_t pass;
  double R;
  int32_t M;
};
// The look-back stack has one double per cell whatever the value's width, so its base is the value
// stack's byte offset divided by 8.
constexpr int32_t kLookBase = kMachineStackBase / 8;

// The NaN-propagating maximum of look-back cells and fields.
inline double MaxN(double a, double b) { return Nan2(a, b) ? kNaN : a > b ? a : b; }
// R takes the NaN-ignoring maximum.
inline void RaiseR(Prep* p, double v) {
  // From R = 0, look-backs of 5, NaN and 3 leave 5: an unknown look-back does not wipe out what is
  // already known.
  if (!std::isnan(v) && (std::isnan(p->R) || v > p->R))
    p->R = v;
}
// An integer field raised to a look-back truncated; a NaN look-back leaves it.
inline void RaiseInt(int32_t& field, double v) {
  if (!std::isnan(v)) {
    int32_t n = MachineToInt(v);
    if (n != INT32_MIN && n > field)
      field = n;
  }
}
// The look-back stack never passes its ends, whatever code it is given.
inline void LPush(Prep* p, double v) {
  if (p->look->top < p->look->end)
    *p->look->top++ = v;
}
inline double LPop(Prep* p) {
  // An empty stack answers 0 and does not move, so unbalanced code gives a wrong look-back at
  // worst and no access below the base.
  return p->look->top > p->look->base + kLookBase ? *--p->look->top : 0.0;
}
inline double LPeek(Prep* p) {
  return p->look->top > p->look->base + kLookBase ? p->look->top[-1] : 0.0;
}
inline void LSet(Prep* p, double v) {
  if (p->look->top > p->look->base + kLookBase)
    p->look->top[-1] = v;
}
inline void LPopN(Prep* p, int64_t n) {
  for (; n > 0; --n)
    LPop(p);
}
// Two operands' look-backs make the result's.
inline void LMerge(Prep* p) {
  // Pops the right cell and writes the larger over the left: 3 and 7 leave 7, and a NaN on either
  // side leaves NaN. This mirrors a binary operator, which turns two value cells into one.
  double b = LPop(p);
  LSet(p, MaxN(LPeek(p), b));
}
// A bars-ago count as the initialisation run counts it: truncated, NaN when unknown.
inline double AgoOf(double count) {
  int32_t n = MachineToInt(count);
  return n == INT32_MIN ? kNaN : double(n);
}
// A variable read h bars back: the count's cell becomes h + the variable's look-back.
inline void HistoryRead(Prep* p, VarDescriptor* d, double h, int32_t dims) {
  // For an array element the index cells lie below the count and go too. A variable with look-back
  // 4 read 3 bars back leaves 7 and raises its depth to 3. An unknown count makes the cell and the
  // depth NaN, while depthBars and R keep their values.
  LPop(p);
  LPopN(p, dims);
  double look = h + d->lookBack;
  LPush(p, look);
  d->depth = MaxN(d->depth, h);
  RaiseInt(d->depthBars, d->depth);
  RaiseR(p, look);
}
// A store or parameter takes the value's look-back; an input raises R. The frame follows the
// cells the run takes from its caller.
inline void StoreLook(Prep* p, VarDescriptor* d, bool input, double** frame) {
  // The value's cell is taken before the frame is compared, because a parameter's cell was pushed
  // by the caller and lies below the point where this run began.
  double s = LPop(p);
  d->lookBack = s;
  if (input)
    RaiseR(p, s);
  if (p->look->top < *frame)
    *frame = p->look->top;
}
inline void ArrayStoreLook(Prep* p, VarDescriptor* d, bool keeps) {
  LPopN(p, d->dimensionCount);
  d->lookBack = keeps ? LPeek(p) : LPop(p);
}
// A compound assignment: the variable's look-back takes the larger; a form that leaves the
// value leaves the variable's.
inline void CompoundLook(Prep* p, VarDescriptor* d, int32_t dims, bool leaves) {
  LPopN(p, dims);
  // The variable's old value goes into the new one, so its own look-back has to stay in the
  // maximum; a plain store would replace it.
  d->lookBack = MaxN(d->lookBack, LPop(p));
  if (leaves)
    LPush(p, d->lookBack);
}
// The initialisation run does not read bar data, so such reads give NaN at look-back 0 and still
// push one cell on each stack.
inline void NoData(MachineEval* e, Prep* p) {
  PushNum(e, kNaN);
  LPush(p, 0);
}
inline void CrossLook(Prep* p, CrossSite* site) {
  double right = LPop(p), left = LPop(p);
  // The extra bar is the previous pair that the test compares with. Operands with look-backs 3 and
  // 9 need 10 bars, and counters[0] then holds the test back until 10 bars lie behind the current
  // one.
  double look = MaxN(left, right) + 1;
  site->lookBack = MaxN(site->lookBack, look);
  RaiseInt(site->counters[0], site->lookBack);
  RaiseR(p, site->lookBack);
  LPush(p, look);
}
// After a user function's run: its unit's look-back and MaxBarsBack, its result's look-back,
// and the depths read through its series and reference parameters reach the caller's
// variables.
void FunctionLook(Prep* p, RunUnit* callee, double calleeR) {
  // Runs after the callee has finished, when its R is final. The maximum is kept across passes, so
  // a later pass that takes a shallower path does not lower the requirement.
  callee->lookBack = MaxN(callee->lookBack, calleeR);
  RaiseInt(callee->maxBarsBack, callee->lookBack);
  if (callee->result)
    callee->result->lookBack = callee->lookBack;
  RaiseR(p, callee->lookBack);
  const CodeUnit* code = callee->unit;
  for (int32_t k = 0; code && callee->inputs && k < code->inputCount; ++k) {
    VarDescriptor* param = callee->inputs[k];
    VarDescriptor* source = param ? param->source : nullptr;
    if (!source || !(param->flags & 0x160))
      continue;
    // The callee reads the caller's history through its parameter, so a read 12 bars back inside
    // the function has to count as depth 12 on the caller's variable as well.
    source->depth = MaxN(source->depth, param->depth);
    if (param->depthBars > source->depthBars)
      source->depthBars = param->depthBars;
  }
}
// The generic rule of a built-in without a look-back callback: its arguments' look-backs
// make its result's.
void BuiltinArgsLook(MachineEval* e, Prep* p, const ValueCell* call) {
  const BuiltinDef* def = call ? call->builtin : nullptr;
  if (!def)
    return;
  // Calls with a variable or optional argument list have their argument count as a 4-byte integer
  // on top of the value stack. It is peeked, since the call that follows still needs it, and it
  // has no look-back cell of its own.
  int64_t count = def->argMode == kArgsVariable || def->argMode == kArgsOptional
                      ? int64_t(Peek<int32_t>(e))
                      : def->minArgs;
  double look = 0;
  for (int64_t k = 0; k < count; ++k)
    look = MaxN(look, LPop(p));
  // The test for zero comes first because strchr also finds the terminating zero, which would make
  // a built-in without a result push a cell.
  if (def->returnType && strchr("BNSbns", def->returnType))
    LPush(p, look);
}

// ---- The run -------------------------------------------------------------------------------

int Stop(MachineEval* e, int code, const char* text) {
  // Both stacks go back to their bases at once, however deep the run is nested. Callers must
  // therefore return the code straight away: their cells are gone.
  e->top = e->stack + kMachineStackBase;
  e->temps = e->tempSlots + kMachineTempBase;
  if (text) {
    e->failure = text;
    if (e->run)
      AddErrorInfo(&e->run->messages, 0, "%s", text);
  }
  errno = code;
  return code;
}

// A string routine without memory stops the run with its code.
#define STR_OP(call)               \
  do {                             \
    if (int rc_ = (call))          \
      return Stop(e, rc_, nullptr); \
  } while (0)

// P is true for the initialisation run. LOOK blocks and the constexpr branches drop out of the
// per-bar instance, which is given a null p, so look-back work has to stay inside them.
template <bool P>
int Run(MachineEval* e, int32_t start, RunUnit* unit, int32_t bar, bool full, Prep* p);

// Look-back work of the initialisation run only.
#define LOOK(...)              \
  do {                         \
    if constexpr (P) {         \
      __VA_ARGS__;             \
    }                          \
  } while (0)

// The arithmetic assignment families on value x: 0 add, 1 sub, 2 mul, 3 div, 4 mod.
inline double Assign(int op, double x, double n) {
  // A near-zero divisor gives NaN here, while the DIV and MOD operators give 0: x /= 0 makes x
  // NaN, x = x / 0 makes it 0.
  switch (op) {
    case 0: return x + n;
    case 1: return x - n;
    case 2: return x * n;
    case 3: return NearZero(n) ? kNaN : x / n;
    default: return NearZero(n) ? kNaN : std::fmod(x, n);
  }
}

// Family of an arithmetic assignment opcode; -1 for the others. Whether it addresses an
// element and leaves the value is the opcode table's.
inline int AssignFamily(uint8_t op) {
  // This test has no lower bound, so an opcode numbered at or below ADDASS_NUM_POP is taken for an
  // addition unless Run's switch gives it a case of its own.
  if (op <= XA_CDOP_ADDASS_NUM_POP) return 0;
  if (op >= XA_CDOP_SUBASS_NUM && op <= XA_CDOP_SUBASS_NUM_POP) return 1;
  if (op >= XA_CDOP_MULASS_NUM && op <= XA_CDOP_MULASS_NUM_POP) return 2;
  if (op >= XA_CDOP_DIVASS_NUM && op <= XA_CDOP_DIVASS_NUM_POP) return 3;
  if (op >= XA_CDOP_MODASS_NUM && op <= XA_CDOP_MODASS_NUM_POP) return 4;
  return -1;
}

// Executes one unit from start until HALT and returns 0, or the error code after Stop. Caller and
// callee share both stacks: arguments are pushed by the caller, taken by the callee's INPUT
// records, and a result is left on top. full is true for a complete run of the unit, which also
// clears the region marks and revisits skipped regions at HALT; initialisation subroutines run
// with it false.
template <bool P>
int Run(MachineEval* e, int32_t start, RunUnit* unit, int32_t bar, bool full, Prep* p) {
  // Nested runs are bounded like loops: an initialisation subroutine that calls itself
  // would recurse on every evaluation of bar 0.
  if (++e->depth > kMachineMaxDepth) {
    // The guard does not exist yet on this path, so the count is cleared by hand. The guards of
    // the outer runs see 0 and leave it there, and the next top-level call starts from a clean
    // depth.
    e->depth = 0;
    return Stop(e, 9, kMachineLoopLimit);
  }
  // Takes the depth back on each of the many returns below, errors included; a missed decrement
  // would stop the loop counter from being reset at the next top-level call.
  struct DepthGuard {
    MachineEval* e;
    ~DepthGuard() {
      if (e->depth > 0)
        --e->depth;
    }
  } guard{e};
  // The stack as this run found it, less the inputs it takes: a paint bar drops what its
  // statement left above it.
  uint8_t* frame = e->top;
  double* lookFrame = nullptr;
  LOOK(lookFrame = p->look->top);
  CodeUnit* code = unit->unit;
  const UnitCode* codes = code->codes;
  const int32_t count = code->codeCount;
  uintptr_t* objects = unit->bindings;
  // Region numbers start at 1, hence the extra byte. The marks belong to one run of the unit: one
  // left from the previous bar would make HALT pass over a region that has not run on this bar.
  if (full && unit->regionCount > 0 && unit->regionsRun)
    memset(unit->regionsRun, 0, size_t(unit->regionCount) + 1);
  // Set once the normal path has reached HALT and skipped regions are being revisited. It also
  // tells the END record whether to drop the result or leave it for the code that follows.
  bool crazy = false;
  int32_t region = 0;  // position in the region list while crazy
  int32_t pc = start;
  while (pc >= 0 && pc < count) {
    const UnitCode& r = codes[pc];
    const uint8_t op = r.opcode;
    switch (op) {
      // ---- Constants and stack ----
      case XA_CDOP_CONST_BOOL:
        Push<int32_t>(e, int32_t(int8_t(r.a & 0xFF)));
        LOOK(LPush(p, 0));
        break;
      case XA_CDOP_CONST_INT:
        Push<int32_t>(e, r.a);
        LOOK(LPush(p, 0));
        break;
      // Control constants are operands of an instruction and not formula values, so they get no
      // look-back cell. The instruction that takes them must not pop one either.
      case XA_CDOP_CONST_INT_CTRL:
        Push<int32_t>(e, r.a);
        break;
      case XA_CDOP_CONST_NUM:
      case XA_CDOP_CONST_NUM_CTRL: {
        // The number is split over two 4-byte fields: a supplies its first four bytes in memory, b
        // the last four.
        uint8_t bytes[8];
        memcpy(bytes, &r.a, 4);
        memcpy(bytes + 4, &r.b, 4);
        double v;
        memcpy(&v, bytes, 8);
        PushNum(e, v);
        LOOK(if (op == XA_CDOP_CONST_NUM) LPush(p, 0));
        break;
      }
      case XA_CDOP_CONST_STR:
        PushBorrowed(e, reinterpret_cast<const char*>(objects[pc]));
        LOOK(LPush(p, 0));
        break;
      case XA_CDOP_POP_BOOL:
        e->top -= 4;
        LOOK(LPop(p));
        break;
      case XA_CDOP_POP_NUM:
        e->top -= 8;
        LOOK(LPop(p));
        break;
      case XA_CDOP_POP_STR:
        // A string has to go through PopStr and not a plain move of top, or a temporary's slot
        // would stay taken.
        PopStr(e);
        LOOK(LPop(p));
        break;
      case XA_CDOP_SKIP:
        break;

      // ---- Numbers ----
      case XA_CDOP_ADD_NUM: {
        double b = PopNum(e);
        Replace(e, Peek<double>(e) + b);
        LOOK(LMerge(p));
        break;
      }
      case XA_CDOP_SUB: {
        double b = PopNum(e);
        Replace(e, Peek<double>(e) - b);
        LOOK(LMerge(p));
        break;
      }
      case XA_CDOP_MUL: {
        double b = PopNum(e);
        Replace(e, Peek<double>(e) * b);
        LOOK(LMerge(p));
        break;
      }
      case XA_CDOP_DIV: {
        double b = PopNum(e), a = Peek<double>(e);
        // Any divisor within 1e-10 of zero gives 0, so 5 / 0 is 0 and not infinity. A NaN dividend
        // over zero gives 0 too; a NaN divisor gives NaN.
        Replace(e, NearZero(b) ? 0.0 : a / b);
        LOOK(LMerge(p));
        break;
      }
      case XA_CDOP_MOD: {
        double b = PopNum(e), a = Peek<double>(e);
        Replace(e, NearZero(b) ? 0.0 : std::fmod(a, b));
        LOOK(LMerge(p));
        break;
      }
      case XA_CDOP_POW: {
        double b = PopNum(e), a = Peek<double>(e);
        // The test is needed because std::pow answers 1 for pow(1, NaN) and pow(NaN, 0), which
        // would turn a missing value into a number.
        Replace(e, Nan2(a, b) ? kNaN : std::pow(a, b));
        LOOK(LMerge(p));
        break;
      }
      case XA_CDOP_UMINUS:
        Replace(e, Peek<double>(e) * -1.0);
        break;
      case XA_CDOP_EQ_NUM:
      case XA_CDOP_NEQ_NUM:
      case XA_CDOP_LT_NUM:
      case XA_CDOP_GT_NUM:
      case XA_CDOP_LEQ_NUM:
      case XA_CDOP_GEQ_NUM: {
        double b = PopNum(e), a = PopNum(e);
        // A NaN operand makes all six comparisons false, "not equal" included, so a missing value
        // passes no condition by being compared.
        PushBool(e, !Nan2(a, b) && formula_machine::CompareNumbers(op, a, b));
        LOOK(LMerge(p));
        break;
      }
      case XA_CDOP_NUMTOBOOL:
        PushBool(e, NumTrue(PopNum(e)));
        break;
      case XA_CDOP_BOOLTONUM:
        PushNum(e, PopBool(e) ? 1.0 : 0.0);
        break;

      // ---- True/false ----
      case XA_CDOP_AND: {
        bool b = PopBool(e), a = PopBool(e);
        // Both operands have been evaluated by the time this record runs; there is no short
        // circuit, and calls in the right operand take place whatever the left one is.
        PushBool(e, a && b);
        LOOK(LMerge(p));
        break;
      }
      case XA_CDOP_OR: {
        bool b = PopBool(e), a = PopBool(e);
        PushBool(e, a || b);
        LOOK(LMerge(p));
        break;
      }
      case XA_CDOP_NOT:
        PushBool(e, !PopBool(e));
        break;
      case XA_CDOP_EQ_BOOL: {
        bool b = PopBool(e), a = PopBool(e);
        PushBool(e, a == b);
        LOOK(LMerge(p));
        break;
      }
      case XA_CDOP_NEQ_BOOL: {
        bool b = PopBool(e), a = PopBool(e);
        PushBool(e, a != b);
        LOOK(LMerge(p));
        break;
      }

      // ---- Strings ----
      case XA_CDOP_ADD_STR: {
        const char* right = PopStr(e);
        const char* left = PopStr(e);
        // Popping has freed the operands' temporary slots, and the result goes into one of those
        // same slots. With only the right operand a temporary, writing the left text there first
        // would destroy the right one before it is appended, so the text is joined in scratch.
        STR_OP(AssignText(&e->scratch, left));
        STR_OP(AppendText(e, &e->scratch, right));
        StringItem* temp = *e->temps++;
        STR_OP(AssignText(temp, e->scratch.text));
        Push(e, StrCell{1, temp->text});
        LOOK(LMerge(p));
        break;
      }
      case XA_CDOP_EQ_STR:
      case XA_CDOP_NEQ_STR:
      case XA_CDOP_LT_STR:
      case XA_CDOP_GT_STR:
      case XA_CDOP_LEQ_STR:
      case XA_CDOP_GEQ_STR: {
        const char* right = PopStr(e);
        const char* left = PopStr(e);
        int c = strcmp(left, right);
        bool v;
        switch (op) {
          case XA_CDOP_EQ_STR: v = c == 0; break;
          case XA_CDOP_NEQ_STR: v = c != 0; break;
          case XA_CDOP_LT_STR: v = c < 0; break;
          case XA_CDOP_GT_STR: v = c > 0; break;
          case XA_CDOP_LEQ_STR: v = c <= 0; break;
          default: v = c >= 0; break;
        }
        PushBool(e, v);
        LOOK(LMerge(p));
        break;
      }

      // ---- Loads ----
      case XA_CDOP_LOAD_NUM:
        PushNum(e, NumAt(Var(objects, pc)->history));
        LOOK(LPush(p, Var(objects, pc)->lookBack));
        break;
      case XA_CDOP_LOAD_BOOL:
        PushBool(e, BoolAt(Var(objects, pc)->history) != 0);
        LOOK(LPush(p, Var(objects, pc)->lookBack));
        break;
      case XA_CDOP_LOAD_STR:
        PushBorrowed(e, TextOf(StrAt(Var(objects, pc)->history)));
        LOOK(LPush(p, Var(objects, pc)->lookBack));
        break;
      case XA_CDOP_LOAD_NUM_HST:
      case XA_CDOP_LOAD_RET_NUM_HST: {
        VarDescriptor* d = Var(objects, pc);
        double count = PopNum(e);
        const double* v = AgoSlot<NumHistory>(d, d->history, MachineToInt(count));
        // A bar that is not there gives NaN, but 0 for the RET form. With 2 bars available, counts
        // 0 to 2 read the history and a count of 3 takes this default.
        PushNum(e, v ? *v : op == XA_CDOP_LOAD_RET_NUM_HST ? 0.0 : kNaN);
        LOOK(HistoryRead(p, d, AgoOf(count), 0));
        break;
      }
      case XA_CDOP_LOAD_BOOL_HST:
      case XA_CDOP_LOAD_RET_BOOL_HST: {
        VarDescriptor* d = Var(objects, pc);
        double count = PopNum(e);
        const uint8_t* v = AgoSlot<BoolHistory>(d, d->history, MachineToInt(count));
        PushBool(e, v && *v);
        LOOK(HistoryRead(p, d, AgoOf(count), 0));
        break;
      }
      case XA_CDOP_LOAD_STR_HST:
      case XA_CDOP_LOAD_RET_STR_HST: {
        VarDescriptor* d = Var(objects, pc);
        double count = PopNum(e);
        StringItem* const* v = AgoSlot<StrHistory>(d, d->history, MachineToInt(count));
        PushBorrowed(e, v ? TextOf(*v) : kEmpty);
        LOOK(HistoryRead(p, d, AgoOf(count), 0));
        break;
      }
      case XA_CDOP_LOAD_NUM_ARR: {
        VarDescriptor* d = Var(objects, pc);
        int64_t el = PopElement(e, d);
        PushNum(e, el < 0 ? kNaN : NumAt(d->elements[el]));
        LOOK(LPopN(p, d->dimensionCount); LPush(p, d->lookBack));
        break;
      }
      case XA_CDOP_LOAD_BOOL_ARR: {
        VarDescriptor* d = Var(objects, pc);
        int64_t el = PopElement(e, d);
        PushBool(e, el >= 0 && BoolAt(d->elements[el]));
        LOOK(LPopN(p, d->dimensionCount); LPush(p, d->lookBack));
        break;
      }
      case XA_CDOP_LOAD_STR_ARR: {
        VarDescriptor* d = Var(objects, pc);
        int64_t el = PopElement(e, d);
        PushBorrowed(e, el < 0 ? kEmpty : TextOf(StrAt(d->elements[el])));
        LOOK(LPopN(p, d->dimensionCount); LPush(p, d->lookBack));
        break;
      }
      case XA_CDOP_LOAD_NUM_ARR_HST: {
        VarDescriptor* d = Var(objects, pc);
        double count = PopNum(e);
        int32_t n = MachineToInt(count);
        // The count lies above the indexes, so it has to be popped before PopElement runs.
        int64_t el = PopElement(e, d);
        LOOK(HistoryRead(p, d, AgoOf(count), d->dimensionCount));
        const double* v = AgoSlot<NumHistory>(d, el < 0 ? nullptr : d->elements[el], n);
        PushNum(e, v ? *v : kNaN);
        break;
      }
      case XA_CDOP_LOAD_BOOL_ARR_HST: {
        VarDescriptor* d = Var(objects, pc);
        double count = PopNum(e);
        int32_t n = MachineToInt(count);
        int64_t el = PopElement(e, d);
        LOOK(HistoryRead(p, d, AgoOf(count), d->dimensionCount));
        const uint8_t* v = AgoSlot<BoolHistory>(d, el < 0 ? nullptr : d->elements[el], n);
        PushBool(e, v && *v);
        break;
      }
      case XA_CDOP_LOAD_STR_ARR_HST: {
        VarDescriptor* d = Var(objects, pc);
        double count = PopNum(e);
        int32_t n = MachineToInt(count);
        int64_t el = PopElement(e, d);
        LOOK(HistoryRead(p, d, AgoOf(count), d->dimensionCount));
        StringItem* const* v = AgoSlot<StrHistory>(d, el < 0 ? nullptr : d->elements[el], n);
        PushBorrowed(e, v ? TextOf(*v) : kEmpty);
        break;
      }
      case XA_CDOP_ARRELEMVAR:
        PushNum(e, *reinterpret_cast<const int32_t*>(objects[pc]));
        LOOK(LPush(p, 0));
        break;

      // ---- Stores ----
      case XA_CDOP_STORE_NUM:
      case XA_CDOP_STORE_RET_NUM:
        NumAt(Var(objects, pc)->history) = Peek<double>(e);
        LOOK(Var(objects, pc)->lookBack = LPeek(p));
        break;
      case XA_CDOP_STORE_NUM_POP:
      case XA_CDOP_STORE_RET_NUM_POP:
      case XA_CDOP_INPUT_NUM:
        NumAt(Var(objects, pc)->history) = PopNum(e);
        // An input's value was pushed before this run began, below its frame. Moving the frame
        // down with it keeps PLOTPAINTBAR, which resets top to the frame, from bringing the taken
        // cells back.
        frame = e->top < frame ? e->top : frame;
        LOOK(StoreLook(p, Var(objects, pc), op == XA_CDOP_INPUT_NUM, &lookFrame));
        break;
      case XA_CDOP_STORE_BOOL:
      case XA_CDOP_STORE_RET_BOOL:
        BoolAt(Var(objects, pc)->history) = (Peek<int32_t>(e) & 0xFF) ? 1 : 0;
        LOOK(Var(objects, pc)->lookBack = LPeek(p));
        break;
      case XA_CDOP_STORE_BOOL_POP:
      case XA_CDOP_STORE_RET_BOOL_POP:
      case XA_CDOP_INPUT_BOOL:
        BoolAt(Var(objects, pc)->history) = PopBool(e) ? 1 : 0;
        frame = e->top < frame ? e->top : frame;
        LOOK(StoreLook(p, Var(objects, pc), op == XA_CDOP_INPUT_BOOL, &lookFrame));
        break;
      case XA_CDOP_STORE_STR:
      case XA_CDOP_STORE_RET_STR: {
        StringItem* x = StrAt(Var(objects, pc)->history);
        StrCell cell = Peek<StrCell>(e);
        STR_OP(AssignText(x, cell.text ? cell.text : kEmpty));
        LOOK(Var(objects, pc)->lookBack = LPeek(p));
        break;
      }
      case XA_CDOP_STORE_STR_POP:
      case XA_CDOP_STORE_RET_STR_POP:
      case XA_CDOP_INPUT_STR: {
        StringItem* x = StrAt(Var(objects, pc)->history);
        STR_OP(AssignText(x, PopStr(e)));
        frame = e->top < frame ? e->top : frame;
        LOOK(StoreLook(p, Var(objects, pc), op == XA_CDOP_INPUT_STR, &lookFrame));
        break;
      }
      case XA_CDOP_STORE_NUM_ARR:
      case XA_CDOP_STORE_NUM_ARR_POP: {
        VarDescriptor* d = Var(objects, pc);
        int64_t el = PopElement(e, d);
        const bool leaves = OpcodeLeavesCell(op);
        // The indexes lie above the value and are already gone, so the value is now on top. An
        // element outside the bounds loses the store, but the leaving form still keeps its value
        // for the enclosing expression.
        double v = leaves ? Peek<double>(e) : PopNum(e);
        LOOK(ArrayStoreLook(p, d, leaves));
        if (el >= 0)
          NumAt(d->elements[el]) = v;
        break;
      }
      case XA_CDOP_STORE_BOOL_ARR:
      case XA_CDOP_STORE_BOOL_ARR_POP: {
        VarDescriptor* d = Var(objects, pc);
        int64_t el = PopElement(e, d);
        const bool leaves = OpcodeLeavesCell(op);
        bool v = leaves ? (Peek<int32_t>(e) & 0xFF) != 0 : PopBool(e);
        LOOK(ArrayStoreLook(p, d, leaves));
        if (el >= 0)
          BoolAt(d->elements[el]) = v ? 1 : 0;
        break;
      }
      case XA_CDOP_STORE_STR_ARR:
      case XA_CDOP_STORE_STR_ARR_POP: {
        VarDescriptor* d = Var(objects, pc);
        int64_t el = PopElement(e, d);
        const bool leaves = OpcodeLeavesCell(op);
        const char* text;
        if (leaves) {
          StrCell cell = Peek<StrCell>(e);
          text = cell.text ? cell.text : kEmpty;
        } else {
          text = PopStr(e);
        }
        LOOK(ArrayStoreLook(p, d, leaves));
        if (el >= 0)
          STR_OP(AssignText(StrAt(d->elements[el]), text));
        break;
      }

      // ---- String appends ----
      case XA_CDOP_ADDASS_STR:
      case XA_CDOP_ADDASS_STR_POP: {
        StringItem* x = StrAt(Var(objects, pc)->history);
        const char* text = PopStr(e);
        STR_OP(AppendText(e, x, text));
        const bool leaves = OpcodeLeavesCell(op);
        // The text is borrowed after the append, since growing the variable's buffer may have
        // moved it.
        if (leaves)
          PushBorrowed(e, TextOf(x));
        LOOK(CompoundLook(p, Var(objects, pc), 0, leaves));
        break;
      }
      case XA_CDOP_ADDASS_STR_ARR:
      case XA_CDOP_ADDASS_STR_ARR_POP: {
        VarDescriptor* d = Var(objects, pc);
        int64_t el = PopElement(e, d);
        const char* text = PopStr(e);
        const bool leaves = OpcodeLeavesCell(op);
        LOOK(CompoundLook(p, d, d->dimensionCount, leaves));
        if (el >= 0) {
          StringItem* x = StrAt(d->elements[el]);
          STR_OP(AppendText(e, x, text));
          if (leaves)
            PushBorrowed(e, TextOf(x));
        } else if (leaves) {
          StringItem* temp = *e->temps++;
          STR_OP(AssignText(temp, kEmpty));
          Push(e, StrCell{1, temp->text});
        }
        break;
      }

      // ---- Increments ----
      case XA_CDOP_INC_NUM:
      case XA_CDOP_DEC_NUM: {
        double& x = NumAt(Var(objects, pc)->history);
        // The new value is what is pushed, as with a prefix increment. A NaN stays NaN.
        x += op == XA_CDOP_INC_NUM ? 1.0 : -1.0;
        PushNum(e, x);
        LOOK(LPush(p, Var(objects, pc)->lookBack));
        break;
      }
      case XA_CDOP_INC_NUM_ARR:
      case XA_CDOP_DEC_NUM_ARR: {
        VarDescriptor* d = Var(objects, pc);
        int64_t el = PopElement(e, d);
        LOOK(LPopN(p, d->dimensionCount); LPush(p, d->lookBack));
        if (el < 0) {
          PushNum(e, kNaN);
        } else {
          double& x = NumAt(d->elements[el]);
          x += op == XA_CDOP_INC_NUM_ARR ? 1.0 : -1.0;
          PushNum(e, x);
        }
        break;
      }

      // ---- Initial values ----
      case XA_CDOP_INIT_NUM: {
        auto* h = static_cast<NumHistory*>(Var(objects, pc)->history);
        // cursor gives this bar its value, and current keeps the initial value, from which a
        // restart of the history fills its first slot.
        h->current = *h->cursor = PopNum(e);
        LOOK(Var(objects, pc)->lookBack = LPop(p));
        break;
      }
      case XA_CDOP_INIT_BOOL: {
        auto* h = static_cast<BoolHistory*>(Var(objects, pc)->history);
        h->current = *h->cursor = PopBool(e) ? 1 : 0;
        LOOK(Var(objects, pc)->lookBack = LPop(p));
        break;
      }
      case XA_CDOP_INIT_STR: {
        auto* h = static_cast<StrHistory*>(Var(objects, pc)->history);
        const char* text = PopStr(e);
        STR_OP(AssignText(*h->cursor, text));
        if (h->current)
          STR_OP(AssignText(h->current, text));
        LOOK(Var(objects, pc)->lookBack = LPop(p));
        break;
      }
      case XA_CDOP_INIT_NUM_ARR: {
        VarDescriptor* d = Var(objects, pc);
        double v = PopNum(e);
        LOOK(d->lookBack = LPop(p));
        for (int64_t k = 0; d->elements && k < d->elementCount; ++k)
          NumAt(d->elements[k]) = v;
        if (d->elements && d->elementCount > 0)
          static_cast<NumHistory*>(d->elements[0])->current = v;
        break;
      }
      case XA_CDOP_INIT_BOOL_ARR: {
        VarDescriptor* d = Var(objects, pc);
        uint8_t v = PopBool(e) ? 1 : 0;
        LOOK(d->lookBack = LPop(p));
        for (int64_t k = 0; d->elements && k < d->elementCount; ++k)
          BoolAt(d->elements[k]) = v;
        if (d->elements && d->elementCount > 0)
          static_cast<BoolHistory*>(d->elements[0])->current = v;
        break;
      }
      case XA_CDOP_INIT_STR_ARR: {
        VarDescriptor* d = Var(objects, pc);
        const char* text = PopStr(e);
        LOOK(d->lookBack = LPop(p));
        for (int64_t k = 0; d->elements && k < d->elementCount; ++k)
          STR_OP(AssignText(StrAt(d->elements[k]), text));
        if (d->elements && d->elementCount > 0) {
          StringItem* initial = static_cast<StrHistory*>(d->elements[0])->current;
          if (initial)
            STR_OP(AssignText(initial, text));
        }
        break;
      }

      // ---- Parameters and calls ----
      case XA_CDOP_LOAD_ADDR_EXFNC:
      case XA_CDOP_LOAD_ADDR_INFNC:
        Push<void*>(e, Var(objects, pc));
        LOOK(LPush(p, Var(objects, pc)->lookBack));
        break;
      case XA_CDOP_LOAD_ELEM_ADDR_EXFNC:
      case XA_CDOP_LOAD_ELEM_ADDR_INFNC: {
        // The site has one element descriptor, refilled on each pass for the element now
        // addressed. Its source is the array, so depths read inside the callee are credited to the
        // whole array.
        auto* pair = reinterpret_cast<ElementBinding*>(objects[pc]);
        int64_t el = PopElement(e, pair->variable);
        LOOK(LPopN(p, pair->variable->dimensionCount); LPush(p, pair->variable->lookBack));
        // A load can fall back on an empty value, but here the callee would be bound to a history
        // that does not exist, so the run stops.
        if (el < 0)
          return Stop(e, EINVAL, kMachineBoundary);
        VarDescriptor* element = pair->element;
        element->history = pair->variable->elements[el];
        element->barsAvailable = pair->variable->barsAvailable;
        element->source = pair->variable;
        Push<void*>(e, element);
        break;
      }
      case XA_CDOP_INPUT_ADDR_SER:
      case XA_CDOP_INPUT_ADDR_ARRORREF: {
        VarDescriptor* d = Var(objects, pc);
        auto* from = static_cast<VarDescriptor*>(PopPtr(e));
        frame = e->top < frame ? e->top : frame;
        LOOK(StoreLook(p, d, true, &lookFrame));
        if constexpr (P) {
          // The first binding gives the parameter its source's kind of history and data set.
          if (from && !d->bound) {
            VarDescriptor* root = from->source ? from->source : from;
            d->flags = (d->flags & ~uint32_t(0x2100)) | (root->flags & 0x2100);
            d->dataSet = root->dataSet;
          }
        }
        // A series parameter is bound again on each call, because the argument may be another
        // variable or element by then. An array or reference parameter keeps its first binding.
        if (from && (op == XA_CDOP_INPUT_ADDR_SER || !d->bound)) {
          d->history = from->history;
          d->elements = from->elements;
          d->dimensionCount = from->dimensionCount;
          memcpy(d->dimensions, from->dimensions, sizeof d->dimensions);
          d->elementCount = from->elementCount;
          d->barsAvailable = from->barsAvailable;
          // Chains are cut to the owner: when a function hands its own parameter on, the inner
          // parameter's source is the original variable. The stepping code relies on this, as it
          // takes a reference's available bars from its source without following further links.
          d->source = from->source ? from->source : from;
          d->bound = 1;
        }
        break;
      }
      case XA_CDOP_EXTFUNC: {
        auto* callee = reinterpret_cast<RunUnit*>(objects[pc]);
        if constexpr (P) {
          // The callee shares the look-back stack and the pass but starts with its own R and M.
          // Its R has to stay separate so that FunctionLook can store it on the callee before it
          // raises the caller's.
          Prep inner{p->look, p->pass, 0, 0};
          int rc = Run<true>(e, 0, callee, bar, true, &inner);
          p->M += inner.M;
          FunctionLook(p, callee, inner.R);
          if (rc)
            return rc;
        } else if (int rc = Run<false>(e, 0, callee, bar, true, nullptr)) {
          return rc;
        }
        break;
      }
      case XA_CDOP_INTFUNC:
        if constexpr (P) {
          auto* call = reinterpret_cast<ValueCell*>(objects[pc]);
          // During initialisation the hook, or else the built-in's own look-back callback, stands
          // in for the call and must leave the stacks as the call would. With neither, the generic
          // rule handles the look-backs and the built-in itself is called below.
          if (e->prepareBuiltin) {
            e->prepareBuiltin(e, call, &p->look->top, &p->R);
            break;
          }
          if (call->builtin && call->builtin->lookBack) {
            call->builtin->lookBack(&p->look->top, &p->R, e, call);
            break;
          }
          BuiltinArgsLook(e, p, call);
        }
        if (!e->callBuiltin)
          return Stop(e, 9, kMachineUnimplemented);
        if (int rc = e->callBuiltin(e, reinterpret_cast<ValueCell*>(objects[pc]), bar))
          return Stop(e, rc, kMachineUnimplemented);
        break;
      case XA_CDOP_CALLINITVAR:
        if constexpr (P) {
          // The flag is set before the subroutine runs, so reaching this record again while it
          // runs does not start it anew on bars after 0.
          unit->flags |= kUnitInitDone;
          Prep inner{p->look, p->pass, 0, 0};
          int rc = Run<true>(e, r.a + r.sequence, unit, bar, false, &inner);
          RaiseR(p, inner.R);
          if (rc)
            return rc;
        } else if (!(unit->flags & kUnitInitDone) || bar == 0) {
          // Bar 0 runs the initial values again even when the flag is set; on later bars they run
          // if the unit has not been initialised yet, as when its first call comes at bar 30.
          unit->flags |= kUnitInitDone;
          if (int rc = Run<false>(e, r.a + r.sequence, unit, bar, false, nullptr))
            return rc;
        }
        break;

      // ---- Jumps ----
      case XA_CDOP_JUMP:
      case XA_CDOP_JUMP_FALSE:
      case XA_CDOP_JUMP_TRUE: {
        // An unconditional jump has no condition cell, and the short circuit keeps it from popping
        // one.
        bool take = op == XA_CDOP_JUMP || PopBool(e) == (op == XA_CDOP_JUMP_TRUE);
        if constexpr (P) {
          // Marked branches: pass 1 takes the other way, pass 2 both parts in turn.
          bool marked = (r.b & 3) != 0;
          if (op != XA_CDOP_JUMP) {
            LPop(p);
            if (marked)
              ++p->M;
          }
          // For an if with an else, the condition's jump leads to the else part and a plain jump
          // at the end of the first part leads past it. Pass 2 takes neither when both are marked,
          // so the two parts run one after the other and both contribute their look-backs.
          if (marked && p->pass == 1 && op != XA_CDOP_JUMP)
            take = !take;
          else if (marked && p->pass == 2)
            take = false;
        }
        if (take) {
          // Offsets are relative to this record, so 0 or less goes back and can loop. Forward
          // jumps cost nothing. The count is shared with nested runs and is reset per top-level
          // call, so a limit of 1,000 covers all the loops of that call together.
          if (r.a <= 0 && ++e->loops > e->loopLimit)
            return Stop(e, 9, kMachineLoopLimit);
          pc += r.a;
          continue;
        }
        break;
      }

      // ---- Crazy-call regions ----
      case XA_CDOP_CRAZY_FNCCALL_BEGIN:
        if (unit->regionsRun && r.a >= 0 && r.a <= unit->regionCount)
          unit->regionsRun[r.a] = 1;
        break;
      case XA_CDOP_CRAZY_FNCCALL_END:
        // On the normal path this record does nothing and the result stays for its expression. On
        // a revisit nothing will use the result, so it is dropped by its kind, 4 or 8 bytes or a
        // string cell. Regions nested in the current one have other numbers and run through.
        if (crazy && r.a == unit->regionList[region]) {
          if (r.b == 2)
            e->top -= 4;
          else if (r.b == 4)
            e->top -= 8;
          else if (r.b == 8)
            PopStr(e);
          LOOK(if (r.b == 2 || r.b == 4 || r.b == 8) LPop(p));
          goto next_region;
        }
        break;
      case XA_CDOP_HALT:
        // Subroutines and units without regions end here. Otherwise the regions a branch skipped
        // are run now, so the calls in them still take place on this bar.
        if (!full || unit->regionCount <= 0 || !unit->regionList)
          return 0;
        if (!crazy) {
          crazy = true;
          region = 0;
        }
      next_region:
        // The list is used from position 1, hence the increment before the first test. With
        // regions 1, 2 and 3 of which 1 and 3 have run, only 2 is started. A region that runs
        // nested inside another marks itself and is then passed over.
        for (++region; region <= unit->regionCount; ++region) {
          int32_t number = unit->regionList[region];
          if (!unit->regionsRun[number])
            break;
        }
        if (region > unit->regionCount)
          return 0;
        pc = unit->regionStarts[unit->regionList[region]];
        continue;

      // ---- Bar counters and data ----
      case XA_CDOP_GLOBALBARINDEX:
        if constexpr (P) {
          NoData(e, p);
          break;
        }
        PushNum(e, bar);
        break;
      case XA_CDOP_BARINDEX:
      case XA_CDOP_CURRENTBAR: {
        if constexpr (P) {
          NoData(e, p);
          break;
        }
        int32_t i = bar;
        // A unit on a converted data set counts that set's own bars, so its index may stand still
        // for several bars of the run.
        if (unit->flags & kUnitConverted) {
          int32_t slot = unit->dataSet >= 1 && unit->dataSet < kRunDataSets ? unit->dataSet : 1;
          i = ViewBar(ViewOf(&e->run->dataSets[slot]), bar);
        }
        // CURRENTBAR is 0 until maxBarsBack bars have passed and then counts from 1: with
        // maxBarsBack 20, bar 19 gives 0, bar 20 gives 1 and bar 25 gives 6.
        if (op == XA_CDOP_BARINDEX)
          PushNum(e, i);
        else
          PushNum(e, i < e->maxBarsBack ? 0.0 : double(i) - e->maxBarsBack + 1);
        break;
      }
      case XA_CDOP_MAXBARSBACK:
        if constexpr (P) {
          NoData(e, p);
          break;
        }
        PushNum(e, double(e->maxBarsBack) + 1);
        break;
      case XA_CDOP_EXTDATA: {
        if constexpr (P) {
          NoData(e, p);
          break;
        }
        DataSetView view = ViewOf(reinterpret_cast<const void*>(objects[pc]));
        int32_t b = ViewBar(view, bar);
        PushNum(e, b < 0 ? kNaN : BarField(view, b, r.b));
        break;
      }
      case XA_CDOP_EXTDATA_HST: {
        if constexpr (P) {
          double h = AgoOf(Peek<double>(e));
          Replace(e, kNaN);
          LSet(p, h);
          RaiseR(p, h);
          break;
        }
        DataSetView view = ViewOf(reinterpret_cast<const void*>(objects[pc]));
        int32_t h = MachineToInt(PopNum(e));
        int32_t c = ViewBar(view, bar);
        // Counts back from the view's own current bar and not the run's: at view bar 4, a count of
        // 4 reads bar 0 and a count of 5 gives NaN.
        PushNum(e, h >= 0 && c >= 0 && h <= c ? BarField(view, c - h, r.b) : kNaN);
        break;
      }
      case XA_CDOP_EXTDATA_SMP_COMPRESSION:
        if constexpr (P) {
          PushNum(e, 7);
          LPush(p, 0);
          break;
        }
        PushNum(e, ViewOf(reinterpret_cast<const void*>(objects[pc])).periodKind);
        break;
      case XA_CDOP_EXTDATA_SMP_INTERVAL:
        if constexpr (P) {
          NoData(e, p);
          break;
        }
        PushNum(e, ViewOf(reinterpret_cast<const void*>(objects[pc])).periodLength);
        break;
      case XA_CDOP_EXTDATA_SMP_POINT:
        if constexpr (P) {
          Replace(e, kNaN);
          break;
        }
        // The cell already holds the multiplier, which the product replaces, so neither stack
        // changes its height.
        Replace(e, Peek<double>(e) * ViewOf(reinterpret_cast<const void*>(objects[pc])).pointSize);
        break;
      case XA_CDOP_EXTDATA_SMP_TICK:
        if constexpr (P) {
          Replace(e, kNaN);
          break;
        }
        Replace(e, Peek<double>(e) * ViewOf(reinterpret_cast<const void*>(objects[pc])).tickSize);
        break;
      case XA_CDOP_DATASET_SWITCH: {
        // The binding is the address of a word that takes the number of the set being left; 0
        // records that the wanted set was already current. RESTORE reads its own binding as such a
        // number and does nothing on 0.
        auto* saved = reinterpret_cast<uintptr_t*>(objects[pc]);
        if (e->dataSet == r.a) {
          *saved = 0;
        } else if (r.a >= 1 && r.a < kRunDataSets) {
          *saved = uintptr_t(e->dataSet);
          SelectDataSet(e, r.a);
        }
        break;
      }
      case XA_CDOP_DATASET_RESTORE:
        if (objects[pc])
          SelectDataSet(e, int32_t(objects[pc]));
        break;

      // ---- Symbol information ----
      case XA_CDOP_BIGPOINTVALUE:
      case XA_CDOP_EXPIRATIONDATE:
      case XA_CDOP_DELIVERYMONTH:
      case XA_CDOP_DELIVERYYEAR: {
        if constexpr (P) {
          NoData(e, p);
          break;
        }
        const SysLangSeriesInfo* info = SetInfo(e, r.dataSet);
        double v = kNaN;
        if (info) {
          // The last two digits are the day, the two before them the month and the rest the year:
          // a date ending in 0920 gives month 9.
          int32_t d = MachineToInt(info->expirationDate);
          if (op == XA_CDOP_BIGPOINTVALUE)
            v = info->bigPointValue;
          else if (op == XA_CDOP_EXPIRATIONDATE)
            v = info->expirationDate;
          else if (op == XA_CDOP_DELIVERYMONTH)
            v = (d % 10000) / 100;
          else
            v = d / 10000;
        }
        PushNum(e, v);
        break;
      }
      case XA_CDOP_PRICESCALE:
      case XA_CDOP_POINTVALUE: {
        if constexpr (P) {
          NoData(e, p);
          break;
        }
        DataSetView view = ViewOf(reinterpret_cast<const void*>(objects[pc]));
        int32_t b = ViewBar(view, bar);
        double close = b < 0 ? kNaN : BarField(view, b, 8);
        double v = kNaN;
        if (!std::isnan(close) && e->data) {
          int32_t set = (r.dataSet ? r.dataSet : 1) - 1;
          // The tick is asked for at this bar's close, so it can differ from bar to bar; without a
          // close the result stays NaN. The set is passed zero-based here, while SetInfo takes the
          // record's own number.
          v = PriceDataTick(e->data, close, set);
          if (op == XA_CDOP_POINTVALUE) {
            const SysLangSeriesInfo* info = SetInfo(e, r.dataSet);
            v = info ? v * info->bigPointValue : kNaN;
          }
        }
        PushNum(e, v);
        break;
      }

      // ---- Cross tests ----
      case XA_CDOP_CROSS:
      case XA_CDOP_CROSS_OVER:
      case XA_CDOP_CROSS_UNDER: {
        auto* site = reinterpret_cast<CrossSite*>(objects[pc]);
        double right = PopNum(e), left = PopNum(e);
        // The pair is stored before any test and even when too few bars have passed, because the
        // next bar's step turns it into the previous pair.
        site->values[0] = left;
        site->values[1] = right;
        bool over = false, under = false;
        // counters: 0 the bars the test requires, 1 the bars behind the current one.
        if (site->counters[1] >= site->counters[0]) {
          double pl = site->values[2], pr = site->values[3];
          bool numbers = !Nan2(pl, pr) && !Nan2(left, right);
          // Previous pair 9 and 10, current pair 10.5 and 10: the left was not above and now is,
          // so it crosses over. An earlier tie counts as not above, so 10 and 10 followed by 11
          // and 10 crosses as well. A NaN in either pair gives no cross.
          over = numbers && pl - pr <= kTolerance && left - right > kTolerance;
          under = numbers && pr - pl <= kTolerance && right - left > kTolerance;
        }
        PushBool(e, op == XA_CDOP_CROSS ? over || under : op == XA_CDOP_CROSS_OVER ? over : under);
        LOOK(CrossLook(p, site));
        break;
      }

      // ---- Plots ----
      case XA_CDOP_PLOTNN:
      case XA_CDOP_PLOT_NUM:
      case XA_CDOP_PLOT_STR:
        PushNum(e, ReadAtBar(reinterpret_cast<PlotSlot*>(objects[pc])->values, bar));
        LOOK(LPush(p, reinterpret_cast<PlotSlot*>(objects[pc])->lookBack));
        break;
      case XA_CDOP_PLOTNN_HST:
      case XA_CDOP_PLOT_NUM_HST:
      case XA_CDOP_PLOT_STR_HST: {
        auto* plot = reinterpret_cast<PlotSlot*>(objects[pc]);
        double count = PopNum(e);
        int32_t h = MachineToInt(count);
        // Bars before the plot's first valid one count as missing: with firstBar 5 at bar 7, a
        // count of 2 reads bar 5 and a count of 3 gives NaN.
        bool inside = h >= 0 && int64_t(bar) - h >= 0 && int64_t(bar) - h >= plot->firstBar;
        PushNum(e, inside ? ReadAtBar(plot->values, bar - h) : kNaN);
        LOOK({
          // The count's cell becomes the read's.
          double look = AgoOf(count) + plot->lookBack;
          LSet(p, look);
          RaiseR(p, look);
        });
        break;
      }
      case XA_CDOP_PLOTNN_1:
      case XA_CDOP_PLOTNN_1_POS:
      case XA_CDOP_PLOTNN_2:
      case XA_CDOP_PLOTNN_2_POS:
      case XA_CDOP_PLOTNN_3:
      case XA_CDOP_PLOTNN_3_POS:
      case XA_CDOP_PLOTNN_4:
      case XA_CDOP_PLOTNN_4_POS: {
        auto* plot = reinterpret_cast<PlotSlot*>(objects[pc]);
        // The cells taken: form - 1 style values, the value, and with _POS the position.
        bool position = (op - XA_CDOP_PLOTNN_1) % 2 == 1;
        // The codes alternate between the plain form and its _POS twin, so an odd distance from
        // PLOTNN_1 means a position cell. PLOTNN_3_POS takes four cells, which makes form 3.
        int form = OpcodeCellsTaken(op) - position;
        LOOK({
          LPopN(p, form - 1);
          plot->lookBack = MaxN(plot->lookBack, LPop(p));
          RaiseInt(plot->firstBar, plot->lookBack);
          if (position)
            LPop(p);
        });
        // The cells come off in reverse: width, second style, first style, value, position. The
        // tests therefore run from the largest form down, and reordering them would mix up the
        // operands.
        if (form >= 4)
          plot->styles[2] = Width(MachineToInt(PopNum(e)));
        if (form >= 3)
          plot->styles[1] = MachineToInt(PopNum(e));
        if (form >= 2)
          plot->styles[0] = MachineToInt(PopNum(e));
        StoreAtBar(plot->values, bar, PopNum(e));
        if (position)
          plot->position = MachineToInt(PopNum(e));
        break;
      }
      case XA_CDOP_NOPLOT: {
        int32_t n = MachineToInt(PopNum(e));
        LOOK(LPop(p));
        auto* plots = static_cast<PlotSlot*>(e->mainUnit ? e->mainUnit->slots : nullptr);
        CodeUnit* program = e->program;
        // The plot number is mapped to a slot through the program's table, and a number that maps
        // to no slot is ignored. The mark overwrites whatever this bar's plot held so far.
        if (n >= 1 && n <= 99 && plots && program && program->plotCount > 0) {
          int32_t slot = int8_t(program->plotMap[n]);
          if (slot >= 0 && slot < program->plotCount)
            StoreAtBar(plots[slot].values, bar, kNoPlotValue);
        }
        break;
      }
      case XA_CDOP_PLOTPAINTBAR: {
        auto* plots = reinterpret_cast<PlotSlot*>(objects[pc]);
        int32_t prices = MachineToInt(PopNum(e));
        int32_t t = MachineToInt(PopNum(e));
        LOOK({
          // T and P have no cells: the prices' and style values' are T of them when P is 0,
          // else T - 1; the deepest is plot 1's price.
          int64_t cells = prices == 0 ? t : int64_t(t) - 1;
          double deepest = kNaN;
          for (int64_t k = 0; k < cells && p->look->top > p->look->base + kLookBase; ++k)
            deepest = LPop(p);
          if (cells > 0) {
            plots[0].lookBack = MaxN(plots[0].lookBack, deepest);
            RaiseInt(plots[0].firstBar, plots[0].lookBack);
          }
        });
        if (t == 2 && prices == 0)
          prices = 3;
        // t counts the operands in all and prices those that are not styles, one more than the
        // price values themselves: 3 stands for two values and 5 for four. With t = 5 and prices =
        // 3 there are two styles and two values.
        int64_t styles = int64_t(t) - prices;
        int32_t line = -1, width = -1;
        bool widthPopped = false, linePopped = false;
        if (styles >= 1 && styles <= 3) {
          if (styles == 3) {
            width = MachineToInt(PopNum(e));
            widthPopped = true;
          }
          // With a single style the cell is the line style, and the background keeps its former
          // value.
          int32_t background = styles >= 2 ? MachineToInt(PopNum(e)) : plots[0].styles[1];
          line = MachineToInt(PopNum(e));
          linePopped = true;
          plots[0].styles[0] = line;
          plots[0].styles[1] = background;
          if (widthPopped)
            plots[0].styles[2] = width;
        }
        plots[0].styles[2] = Width(plots[0].styles[2]);
        CodeUnit* program = e->program;
        int32_t count = prices == 3 ? 2 : prices == 5 ? 4 : 0;
        if (program && program->plotCount >= count && program->plotCount > 0) {
          // The last price was pushed last, so the slots are filled from the highest down to plot
          // 0.
          for (int32_t k = count - 1; k >= 0; --k)
            StoreAtBar(plots[k].values, bar, PopNum(e));
          // The further plots take a width or line style only when this statement gave a usable
          // one; otherwise their own settings stand.
          for (int32_t k = 1; k < count; ++k) {
            if (widthPopped && Width(width) >= 0)
              plots[k].styles[2] = width;
            if (linePopped && line != -1)
              plots[k].styles[0] = line;
          }
        }
        // The statement's shift, and prices no count takes (four without a name), are
        // numbers of this statement only: the stack is left as the code check models it.
        e->top = frame;
        LOOK(p->look->top = lookFrame);
        break;
      }

      // ---- Signals and search results ----
      case XA_CDOP_ORDER:
      case XA_CDOP_ORDER_PRC:
      case XA_CDOP_ORDER_QTY:
      case XA_CDOP_ORDER_QTY_PRC: {
        auto* order = reinterpret_cast<OrderSlot*>(objects[pc]);
        // The order is marked as fired before its numbers are looked at, so a NaN price or
        // quantity still leaves the mark and only the callback is withheld.
        if (order->fired && order->fired->window && bar >= 0 && bar < order->fired->capacity)
          order->fired->window[bar] = 1;
        // The price lies above the quantity, so it must be popped first. A form without one of
        // them uses 0, which passes the NaN test below, and leaves that array's bar empty.
        double price = op == XA_CDOP_ORDER_PRC || op == XA_CDOP_ORDER_QTY_PRC ? PopNum(e) : 0.0;
        double quantity = op == XA_CDOP_ORDER_QTY || op == XA_CDOP_ORDER_QTY_PRC ? PopNum(e) : 0.0;
        if (op == XA_CDOP_ORDER_PRC || op == XA_CDOP_ORDER_QTY_PRC)
          StoreAtBar(order->price, bar, price);
        if (op == XA_CDOP_ORDER_QTY || op == XA_CDOP_ORDER_QTY_PRC)
          StoreAtBar(order->quantity, bar, quantity);
        if constexpr (P) {
          LPopN(p, OpcodeCellsTaken(op));
          // An order depends on the conditions that led to it as well as on its operands, so it
          // takes the run's look-back so far and not just its cells'.
          order->lookBack = MaxN(order->lookBack, p->R);
          RaiseInt(order->firstBar, order->lookBack);
        } else if (!Nan2(price, quantity) && e->onOrder) {
          e->onOrder(e, order, bar);
        }
        break;
      }
      case XA_CDOP_FOUND:
        StoreAtBar(reinterpret_cast<NumHistory*>(objects[pc]), bar, PopNum(e));
        LOOK({
          LPop(p);
          if (RunUnit* main = e->mainUnit) {
            main->searchLookBack = MaxN(main->searchLookBack, p->R);
            RaiseInt(main->searchFirstBar, main->searchLookBack);
          }
        });
        break;

      case XA_CDOP_ERR:
        return Stop(e, 9, kMachineLogicError);
      default: {
        int family = AssignFamily(op);
        if (family < 0)
          return Stop(e, 9, kMachineUnimplemented);
        VarDescriptor* d = Var(objects, pc);
        const bool element = OpcodeTakesIndexes(op), leaves = OpcodeLeavesCell(op);
        LOOK(CompoundLook(p, d, element ? d->dimensionCount : 0, leaves));
        if (!element) {
          double& x = NumAt(d->history);
          double n = leaves ? Peek<double>(e) : PopNum(e);
          // x is the history slot itself, so this line is the store. The leaving form then writes
          // the result over the operand's cell.
          x = Assign(family, x, n);
          if (leaves)
            Replace(e, x);
        } else {
          int64_t el = PopElement(e, d);
          double n = leaves ? Peek<double>(e) : PopNum(e);
          double v = kNaN;
          // An element outside its bounds changes nothing, and the leaving form yields NaN in
          // place of the operand.
          if (el >= 0) {
            double& x = NumAt(d->elements[el]);
            v = x = Assign(family, x, n);
          }
          if (leaves)
            Replace(e, v);
        }
        break;
      }
    }
    ++pc;
  }
  // The check makes every path end at HALT; running off the code is a logic error.
  return Stop(e, 9, kMachineLogicError);
}

}  // namespace

DataSetView GetDataSetView(const RunContext* run, int32_t slot) {
  return ViewOf(&run->dataSets[slot]);
}

// Slot 0 is a separate copy of the selected set, so writing a numbered slot does not reach code
// bound to slot 0 until SelectDataSet copies it again.
void SetDataSetView(RunContext* run, int32_t slot, const DataSetView& view) {
  memcpy(&run->dataSets[slot], &view, sizeof view);
}

int64_t ReadLoopLimitSetting(const char* path) {
  int64_t limit = int64_t(GetPrivateProfileInt("TivLang", "LoopLimit", 0, path));
  // A missing entry reads as 0 and so, like a negative one, gives the default; the limit cannot be
  // switched off by setting it to 0.
  return limit > 0 ? limit : kDefaultLoopLimit;
}

namespace {
// Read once when the library loads, beside the engine's other settings.
const int64_t g_loopLimit = ReadLoopLimitSetting(".\\TivLang\\Config.qn");
}  // namespace

int64_t FormulaLoopLimit() { return g_loopLimit; }

MachineEval* NewMachineEval(RunContext* run, CodeUnit* program, RunUnit* main) {
  // The zeroed block leaves the slots not yet reached as null, which lets FreeMachineEval clean up
  // after a failure part way through.
  auto* e = static_cast<MachineEval*>(calloc(1, sizeof(MachineEval)));
  if (!e) {
    errno = ENOMEM;
    return nullptr;
  }
  e->run = run;
  e->program = program;
  e->mainUnit = main;
  e->dataSet = 1;
  e->loopLimit = g_loopLimit;
  e->callBuiltin = BuiltinCall;
  e->prepareBuiltin = BuiltinPrepare;
  e->beforeBar = machine_step_bar;
  e->prepareBuiltin = BuiltinPrepare;
  e->top = e->stack + kMachineStackBase;
  e->temps = e->tempSlots + kMachineTempBase;
  for (StringItem*& item : e->tempSlots) {
    item = static_cast<StringItem*>(calloc(1, sizeof(StringItem)));
    // The texts are allocated up front, so the items have a buffer with an empty string before the
    // first formula uses them.
    if (!item || Reserve(item, 0)) {
      FreeMachineEval(e);
      errno = ENOMEM;
      return nullptr;
    }
  }
  if (Reserve(&e->scratch, 0)) {
    FreeMachineEval(e);
    errno = ENOMEM;
    return nullptr;
  }
  return e;
}

void FreeMachineEval(MachineEval* e) {
  // The run, the program and the main unit are not freed here; the evaluator only refers to them.
  if (!e)
    return;
  for (StringItem* item : e->tempSlots) {
    if (item)
      free(item->text);
    free(item);
  }
  free(e->scratch.text);
  free(e);
}

int MachineBindStorage(RunContext* run, RunUnit* root) {
  // Call sites have run units of their own and the calls form no cycle.
  std::vector<RunUnit*> pending = {root};
  // Walks the tree of call sites from the root with an explicit stack. It ends because the calls
  // form no cycle; a recursive function would keep adding units.
  while (!pending.empty()) {
    RunUnit* unit = pending.back();
    pending.pop_back();
    CodeUnit* code = unit->unit;
    if (!code)
      continue;
    for (int32_t v = 0; v < code->variableCount; ++v) {
      VarDescriptor* d = unit->variables[v];
      // Arrays that have their elements already are passed over, so binding the same run again
      // allocates nothing twice.
      if (d->dimensionCount <= 0 || d->elements || d->elementCount <= 0)
        continue;
      d->elements = static_cast<void**>(NewRunBlock(run, sizeof(void*) * size_t(d->elementCount)));
      if (!d->elements)
        return errno = ENOMEM;
      for (int64_t k = 0; k < d->elementCount; ++k)
        if (!(d->elements[k] = NewRunHistory(run, d->flags)))
          return errno = ENOMEM;
    }
    for (int32_t i = 0; i < code->codeCount; ++i) {
      if (code->codes[i].opcode != XA_CDOP_EXTFUNC || !unit->bindings[i])
        continue;
      try {
        pending.push_back(reinterpret_cast<RunUnit*>(unit->bindings[i]));
      } catch (const std::bad_alloc&) {
        return errno = ENOMEM;
      }
    }
  }
  return 0;
}

int machine_calc(MachineEval* e, int32_t start, RunUnit* unit, int32_t bar) {
  // A call made while another run is active, such as from a built-in, must not reset the count, or
  // the loop limit could be got past by nesting.
  if (e->depth == 0) {
    e->loops = 0;
    e->failure = nullptr;
  }
  return Run<false>(e, start, unit, bar, start == 0, nullptr);
}

int machine_calc_prepare(MachineEval* e, int32_t start, RunUnit* unit, MachineLookStack* look,
                         int32_t pass, double* runLookBack, int32_t* marks) {
  if (e->depth == 0) {
    e->loops = 0;
    e->failure = nullptr;
  }
  Prep p{look, pass, 0, 0};
  int rc = Run<true>(e, start, unit, 0, start == 0, &p);
  // Stop resets the value stack but does not know this one, so after a failure the cells left on
  // it are dropped here. R and the marks are still handed out in that case.
  if (rc)
    look->top = look->base + kLookBase;
  if (runLookBack)
    *runLookBack = p.R;
  if (marks)
    *marks = p.M;
  return rc;
}

int MachineAssignText(StringItem* item, const char* text) {
  return AssignText(item, text ? text : kEmpty);
}

int machine_calc_bars(int32_t first, MachineEval* e, int32_t last) {
  if (first < 0)
    return errno = EINVAL;
  // The main code takes its inputs' values from the stack, where the input code puts them.
  bool inputs = e->program && e->program->inputCount > 0;
  if (!e->mainUnit || (inputs && !e->inputUnit))
    return errno = EINVAL;
  for (int32_t b = first; b <= last; ++b) {
    // Every bar starts on empty stacks, so code that leaves a cell behind cannot make them
    // grow from bar to bar.
    e->top = e->stack + kMachineStackBase;
    e->temps = e->tempSlots + kMachineTempBase;
    // Set 1 is selected before the step, so slot 0 moves on together with set 1 even if the
    // previous bar ended with another set current.
    if (e->run)
      SelectDataSet(e, 1);
    if (e->beforeBar)
      if (int rc = e->beforeBar(e, b, b == first && first == 0))
        return errno = rc;
    if (inputs)
      if (int rc = machine_calc(e, 0, e->inputUnit, b))
        return rc;
    int32_t start = 0;
    // Bar 0 is left to a full run, where the initial values are set. Bars past the prefix's last
    // one also run in full.
    if (const SeriesPrefix* p = e->prefix; p && b >= 1 && b <= p->last) {
      // The leading statements' stores, from their columns.
      for (int32_t k = 0; k < p->count; ++k) {
        // A column marked as scalar has a single value for all bars and is read at index 0.
        const double v = p->columns[k][p->scalar[k] ? 0 : b];
        if (p->truth[k])
          *static_cast<BoolHistory*>(p->variables[k]->history)->cursor = v != 0 ? 1 : 0;
        else
          *static_cast<NumHistory*>(p->variables[k]->history)->cursor = v;
      }
      // Rebuilds the cells that the skipped statements would have left on the stack, in push order
      // and with each kind's width, so the code at resume finds the layout it expects.
      for (int32_t k = 0; k < p->cellCount; ++k) {
        const double v = p->cellColumns[k][p->cellScalar[k] ? 0 : b];
        switch (p->cellKinds[k]) {
          case kCellNum: PushNum(e, v); break;
          case kCellBool: PushBool(e, v != 0); break;
          case kCellInt: Push<int32_t>(e, int32_t(v)); break;
          default: Push<void*>(e, p->cellVariables[k]); break;
        }
      }
      start = p->resume;
    }
    if (start == 0) {
      if (int rc = machine_calc(e, 0, e->mainUnit, b))
        return rc;
    } else {
      // The rest of a full run of the code, guarded regions included.
      e->loops = 0;
      e->failure = nullptr;
      if (int rc = Run<false>(e, start, e->mainUnit, b, true, nullptr))
        return rc;
    }
  }
  return 0;
}
