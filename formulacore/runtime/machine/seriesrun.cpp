// The series evaluator: the plan walks the input code and the main code once, as the stack
// machine would on one bar, with a column of values (one per bar, or one for all bars) in
// place of every cell; the run executes the plan's steps a block of bars at a time and then
// moves the evaluation's histories, views, cross tests and plots to the last bar. Where only
// the leading part of the main code qualifies, the run computes that part's columns and the
// stack machine goes on from the end of the part on every bar.
//
// An If statement is taken as masks: its condition's column, and-ed with the enclosing parts'
// masks, says on which bars each part runs. A part's steps are computed on every bar, so they
// must be free of a state of their own (no series kernel, handler call or cross test) and of
// effects other than stores and orders; what they compute is looked at only on the bars of
// their mask: a store becomes a choice between the stored and the earlier value by the mask,
// an order is raised on the bars of its mask (machine_series_orders, in code order from the
// block hook, where the strategy is at that bar), as the stack machine raises it.
#include "formulacore/seriesrun.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <limits>
#include <new>
#include <unordered_map>
#include <vector>

#include "formulacore/builtins.h"
#include "formulacore/codeunit.h"
#include "formulacore/engine.h"
#include "formulacore/machine.h"
#include "formulacore/opcodeinfo.h"
#include "formulacore/opcodes.h"
#include "runtime/machine/barfields.h"
#include "runtime/machine/comparisons.h"
#include "runtime/wideloops.h"

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
// Bars every step computes before the next step: what a block reads stays in the caches.
constexpr int32_t kBlockBars = 2048;
constexpr double kTolerance = 1e-10;
constexpr int32_t kWindowBars = kHistoryStart;

std::atomic<bool> g_seriesOn{true};

inline bool Nan2(double a, double b) { return std::isnan(a) || std::isnan(b); }
inline bool NearZero(double x) { return !std::isnan(x) && std::fabs(x) <= kTolerance; }
inline bool NumTrue(double x) { return std::isnan(x) || std::fabs(x) > kTolerance; }

enum StepKind : uint8_t {
  kConstant,  // value
  kField,  // view record, field
  kFieldAgo,  // view record, field, a: bars back
  kBarIndex,
  kCurrentBar,
  kMaxBarsBack,
  kUnary,  // op, a
  kBinary,  // op, a, b
  kVariableNow,  // the variable's value as bar 0 left it, on every bar
  kVariableAgo,  // a: the variable's column, b: bars back
  kBroadcast,  // a scalar column as one value per bar
  kCross,  // op, a: left, b: right
  kCall,  // the built-in's handler bar by bar on the cells
  kKernel,  // the built-in's series kernel; a: the series column, b: the length
  kEach,  // the built-in's element-wise kernel on the value cells
  kSelect,  // a: the mask, b: the value where it is set, c: where not
};

// A value-stack cell of the plan: its kind (StackCell), its column, and for a descriptor
// the variable.
struct Cell {
  char kind;
  int32_t column;
  VarDescriptor* variable;
};

struct Step {
  StepKind kind;
  uint8_t op;
  int32_t out;
  int32_t a;
  int32_t b;
  int32_t c;
  int32_t field;
  double value;
  const void* object;  // view record, descriptor, cross site or call
  std::vector<Cell> cells;  // a call's arguments, deepest first
  // A kernel run side by side with the kernel of step `partner` (the next step), which is
  // then skipped (`second`).
  int32_t partner = -1;
  bool second = false;
};

struct PlotUse {
  int32_t value = -1;
  int32_t styles[3] = {-1, -1, -1};
  int32_t position = -1;
};

struct CrossUse {
  CrossSite* site;
  int32_t left;
  int32_t right;
};

struct VariableUse {
  int32_t column = -1;  // the value stored on every bar; -1 before the store
  bool readBefore = false;  // read before its store, or without one
  // Stored first in the then part of an If statement and not yet in its else part: a read
  // there would take the value carried from the bar before.
  bool unset = false;
};

// An order of the strategy's main code: raised on the bars where the mask is set (every bar
// without one), with the price and quantity of the bar.
struct OrderUse {
  OrderSlot* slot;
  uint8_t op;
  int32_t mask;  // -1 for none
  int32_t price;  // -1 for none
  int32_t quantity;  // -1 for none
};

// One part of an If statement during the walk: the then part up to `end`, then the else part
// up to elseEnd (-1 without one).
struct Part {
  int32_t end;
  int32_t elseEnd;
  int32_t condition;
  int32_t outer;  // the enclosing part's mask, -1 for none
  int32_t mask;
  bool inElse;
  size_t depth;  // cells on the stack at the statement
  // Variables whose first store of the bar is in the then part and in the else part.
  std::vector<std::pair<VarDescriptor*, int32_t>> thenFirst, elseFirst;
};

// A point of the main code before any plot or cross test: the stack machine can go on from
// there with the variables the code before it stored and the cells it left on the stack.
struct Boundary {
  int32_t pc = -1;
  size_t steps = 0;
  std::vector<Cell> stack;
  std::unordered_map<VarDescriptor*, VariableUse> variables;
};

}  // namespace

struct SeriesPlan {
  const MachineEval* eval = nullptr;
  const RunUnit* main = nullptr;
  const RunUnit* input = nullptr;
  // The code the plan was made from: the input code is made again for new input values.
  const UnitCode* mainCodes = nullptr;
  std::vector<UnitCode> inputCodes;
  bool usable = false;
  std::vector<uint8_t> scalar;  // by column
  // By column: kept for every bar (read on a later bar: a variable's read bars back, a series
  // a built-in reads back, a cross test's sides, the leading part's variables); the others
  // hold one block of bars at a time.
  std::vector<uint8_t> whole;
  std::vector<double> constants;  // by column, known for constants
  std::vector<uint8_t> known;
  std::vector<Step> steps;
  std::vector<PlotUse> plots;  // by slot
  std::vector<CrossUse> crosses;
  std::vector<OrderUse> orders;  // in code order
  std::unordered_map<VarDescriptor*, VariableUse> variables;
  std::unordered_map<const VarDescriptor*, bool> historyRead;  // read on earlier bars
  // Where the main code does not qualify as a whole, its leading part may: the series run
  // computes it and the stack machine goes on from `resume` on every bar, with the variables
  // the part stores set from their columns (SeriesPrefix).
  int32_t resume = -1;
  SeriesPrefix prefix{};
  std::vector<VarDescriptor*> prefixVariables;
  std::vector<const double*> prefixColumns;
  std::vector<uint8_t> prefixScalar;
  std::vector<uint8_t> prefixTruth;
  std::vector<Cell> prefixCellStack;
  std::vector<char> prefixCells;
  std::vector<VarDescriptor*> prefixCellVariables;
  std::vector<uint8_t> prefixCellScalar;
  std::vector<const double*> prefixCellColumns;
  // The run's.
  std::vector<std::vector<double>> columns;
  std::vector<std::vector<int32_t>> styles[2];  // by slot: colour and width by bar
  // The variables of the run and its partner whose columns hold one block, with the column.
  std::vector<std::pair<VarDescriptor*, int32_t>> blockVariables;
  int32_t blockFrom = 0;  // the first bar of the block the columns hold
};

namespace {

// ---- The plan --------------------------------------------------------------------------

struct Builder {
  SeriesPlan* plan;
  std::vector<Cell> stack;
  std::unordered_map<const void*, int32_t> fields;  // view record and field: its column
  std::vector<Part> parts;  // the If statements the walk is inside, innermost last

  int32_t Column(bool scalar) {
    plan->scalar.push_back(scalar ? 1 : 0);
    plan->whole.push_back(0);
    plan->constants.push_back(0);
    plan->known.push_back(0);
    return int32_t(plan->scalar.size() - 1);
  }
  bool Scalar(int32_t c) const { return plan->scalar[size_t(c)] != 0; }
  void Whole(int32_t c) { plan->whole[size_t(c)] = 1; }
  Step& Add(StepKind kind, int32_t out) {
    Step step{};
    step.kind = kind;
    step.out = out;
    step.a = step.b = -1;
    plan->steps.push_back(std::move(step));
    return plan->steps.back();
  }
  void Push(char kind, int32_t column, VarDescriptor* variable = nullptr) {
    stack.push_back(Cell{kind, column, variable});
  }
  bool Pop(char kind, Cell* cell) {
    if (stack.empty() || stack.back().kind != kind)
      return false;
    *cell = stack.back();
    stack.pop_back();
    return true;
  }
  int32_t Constant(char kind, double v) {
    int32_t c = Column(true);
    plan->constants[size_t(c)] = v;
    plan->known[size_t(c)] = 1;
    Add(kConstant, c).value = v;
    Push(kind, c);
    return c;
  }
  // The variable's column as this point of the code reads it; -1 when no column holds it.
  int32_t Read(VarDescriptor* d) {
    VariableUse& use = plan->variables[d];
    if (use.column >= 0)
      return use.column;
    if (use.unset)
      return -1;
    use.readBefore = true;
    int32_t c = Column(true);
    Add(kVariableNow, c).object = d;
    use.column = c;
    return c;
  }
  bool Store(VarDescriptor* d, int32_t column) {
    VariableUse& use = plan->variables[d];
    if (use.readBefore || use.column >= 0)
      return false;  // a value carried from the bar before, or stored twice
    use.column = column;
    return true;
  }
  int32_t Mask() const { return parts.empty() ? -1 : parts.back().mask; }
  int32_t Not(int32_t x) {
    int32_t c = Column(Scalar(x));
    Step& s = Add(kUnary, c);
    s.op = XA_CDOP_NOT;
    s.a = x;
    return c;
  }
  int32_t And(int32_t x, int32_t y) {
    if (x < 0)
      return y;
    int32_t c = Column(Scalar(x) && Scalar(y));
    Step& s = Add(kBinary, c);
    s.op = XA_CDOP_AND;
    s.a = x;
    s.b = y;
    return c;
  }
  int32_t Select(int32_t mask, int32_t set, int32_t other) {
    int32_t c = Column(Scalar(mask) && Scalar(set) && Scalar(other));
    Step& s = Add(kSelect, c);
    s.a = mask;
    s.b = set;
    s.c = other;
    return c;
  }
  // A store at this point of the code: inside an If statement's part, the stored value where
  // the part's mask is set and the earlier value elsewhere; a first store of the bar there
  // waits for the statement's other part.
  bool StoreHere(VarDescriptor* d, int32_t column) {
    if (parts.empty())
      return Store(d, column);
    VariableUse& use = plan->variables[d];
    // A value carried from the bar before, or an earlier bar's value read before this store.
    if (use.readBefore || plan->historyRead.count(d))
      return false;
    Part& part = parts.back();
    if (use.column >= 0) {
      use.column = Select(part.mask, column, use.column);
      return true;
    }
    (part.inElse ? part.elseFirst : part.thenFirst).emplace_back(d, column);
    use.column = column;  // what the part reads after the store
    return true;
  }
  // The end of an If statement's then part: the first stores there hold nothing in the else
  // part.
  void EndThen(Part& part) {
    for (auto& [d, column] : part.thenFirst) {
      column = plan->variables[d].column;  // after the part's later stores
      plan->variables[d].column = -1;
      plan->variables[d].unset = true;
    }
  }
  // The end of an If statement: a variable first stored in both parts holds the one or the
  // other by the condition; one first stored in one part only would carry the value of the
  // bar before on the other bars, which no column holds.
  bool EndIf() {
    Part part = std::move(parts.back());
    parts.pop_back();
    if (!part.inElse)
      return part.thenFirst.empty();
    if (part.thenFirst.size() != part.elseFirst.size())
      return false;
    for (auto& [d, column] : part.elseFirst) {
      column = plan->variables[d].column;
      plan->variables[d].column = -1;
    }
    for (auto& [d, then] : part.thenFirst) {
      int32_t other = -1;
      for (auto& [e, column] : part.elseFirst)
        if (e == d)
          other = column;
      if (other < 0)
        return false;
      plan->variables[d].unset = false;
      if (!StoreHere(d, Select(part.condition, then, other)))
        return false;
    }
    return true;
  }
  // The column as one value per bar, kept for every bar when a later bar reads it (`whole`).
  int32_t Vector(int32_t column, bool whole = true) {
    if (!Scalar(column)) {
      if (whole)
        Whole(column);
      return column;
    }
    int32_t c = Column(false);
    if (whole)
      Whole(c);
    Add(kBroadcast, c).a = column;
    return c;
  }
};

bool PlainVariable(const VarDescriptor* d, char storage) {
  if (!d || d->source || d->elements || d->dimensionCount > 0 || !d->history)
    return false;
  uint32_t type = d->flags & 0x1F;
  return storage == 'b' ? type == 2 : type != 2 && type != 8;
}

// The argument cells of a built-in call, deepest first, as BuiltinPopArguments takes them.
bool CallCells(Builder& b, const BuiltinDef* def, std::vector<Cell>* cells) {
  int32_t count = def->minArgs;
  std::vector<Cell> taken;
  if (def->argMode != kArgsFixed) {
    Cell n;
    if (!b.Pop(kCellInt, &n) || !b.plan->known[size_t(n.column)])
      return false;
    count = int32_t(b.plan->constants[size_t(n.column)]);
    taken.push_back(n);
  }
  if (!(def->argTypes[0] == 'V' && def->argTypes[1] == 0)) {
    for (int32_t i = count - 1; i >= 0; --i) {
      char letter = BuiltinArgLetter(def, i);
      Cell c;
      if (letter == 'X') {
        Cell tag;
        if (!b.Pop(kCellInt, &tag) || b.stack.empty())
          return false;
        taken.push_back(tag);
        c = b.stack.back();
        b.stack.pop_back();
        if (c.kind != kCellNum && c.kind != kCellBool)
          return false;
      } else if (letter == 'n') {
        if (!b.Pop(kCellDesc, &c))
          return false;
      } else if (!b.Pop(letter == 'B' ? kCellBool : kCellNum, &c)) {
        return false;
      }
      taken.push_back(c);
    }
  }
  cells->assign(taken.rbegin(), taken.rend());
  return true;
}

bool Walk(Builder& b, const MachineEval* e, const RunUnit* unit, Boundary* boundary = nullptr) {
  const CodeUnit* code = unit ? unit->unit : nullptr;
  // Guarded regions are run at HALT; their records are the stack machine's.
  if (!code || (unit->regionCount > 0 && !boundary))
    return false;
  const uintptr_t* objects = unit->bindings;
  bool plotted = false;
  for (int32_t pc = 0; pc < code->codeCount; ++pc) {
    const UnitCode& r = code->codes[pc];
    const uint8_t op = r.opcode;
    // The parts of If statements that end here: a then part with an else part ends at its
    // jump over the else part.
    bool jumpedOver = false;
    while (!b.parts.empty() && pc == b.parts.back().end) {
      Part& part = b.parts.back();
      if (b.stack.size() != part.depth)
        return false;
      if (!part.inElse && part.elseEnd >= 0) {
        b.EndThen(part);
        part.inElse = true;
        part.end = part.elseEnd;
        part.mask = b.And(part.outer, b.Not(part.condition));
        jumpedOver = true;
        break;
      }
      if (!b.EndIf())
        return false;
    }
    if (jumpedOver)
      continue;
    const bool masked = !b.parts.empty();
    if (op == XA_CDOP_CROSS || op == XA_CDOP_CROSS_OVER || op == XA_CDOP_CROSS_UNDER ||
        (op >= XA_CDOP_PLOTNN_1 && op <= XA_CDOP_PLOTNN_4_POS) ||
        (op >= XA_CDOP_ORDER && op <= XA_CDOP_ORDER_QTY_PRC) ||
        op == XA_CDOP_CRAZY_FNCCALL_BEGIN)
      plotted = true;
    if (boundary && pc > 0 && !plotted && !masked) {
      boundary->pc = pc;
      boundary->steps = b.plan->steps.size();
      boundary->stack = b.stack;
      boundary->variables = b.plan->variables;
    }
    if (op >= kFormulaOpcodeCount || OpcodeSeriesUse(op) == kSeriesPerBar)
      return false;
    auto* d = reinterpret_cast<VarDescriptor*>(objects[pc]);
    Cell x, y;
    switch (op) {
      case XA_CDOP_CONST_BOOL:
        b.Constant(kCellBool, (int32_t(int8_t(r.a & 0xFF)) & 0xFF) != 0 ? 1 : 0);
        break;
      case XA_CDOP_CONST_INT:
      case XA_CDOP_CONST_INT_CTRL:
        b.Constant(kCellInt, r.a);
        break;
      case XA_CDOP_CONST_NUM:
      case XA_CDOP_CONST_NUM_CTRL: {
        double v;
        memcpy(&v, &r.a, 4);
        memcpy(reinterpret_cast<char*>(&v) + 4, &r.b, 4);
        b.Constant(kCellNum, v);
        break;
      }
      case XA_CDOP_POP_BOOL:
      case XA_CDOP_POP_NUM:
        if (!b.Pop(op == XA_CDOP_POP_NUM ? kCellNum : kCellBool, &x))
          return false;
        break;
      case XA_CDOP_SKIP:
        break;
      case XA_CDOP_CALLINITVAR:
        // Inside a part it would run on the first bar the part runs.
        if (masked)
          return false;
        break;
      case XA_CDOP_HALT:
        return b.parts.empty();
      case XA_CDOP_CRAZY_FNCCALL_BEGIN:
      case XA_CDOP_CRAZY_FNCCALL_END:
        // A guarded call outside the parts of If statements runs in the flow on every bar,
        // and the end of the code has no skipped guarded call to run.
        if (masked)
          return false;
        break;
      case XA_CDOP_JUMP_FALSE: {
        // An If statement: its then part up to the target, and an else part when the then
        // part ends with a jump forward over it; both inside the enclosing part.
        const int32_t target = pc + r.a;
        if (r.a <= 0 || target > code->codeCount || !b.Pop(kCellBool, &x))
          return false;
        Part part{};
        part.end = target;
        part.elseEnd = -1;
        const UnitCode& before = code->codes[target - 1];
        if (target - 1 > pc && before.opcode == XA_CDOP_JUMP && before.a > 0) {
          part.end = target - 1;
          part.elseEnd = target - 1 + before.a;
          if (part.elseEnd > code->codeCount)
            return false;
        }
        if (masked && (part.elseEnd >= 0 ? part.elseEnd : part.end) > b.parts.back().end)
          return false;
        part.condition = x.column;
        part.outer = b.Mask();
        part.mask = b.And(part.outer, x.column);
        part.depth = b.stack.size();
        b.parts.push_back(std::move(part));
        break;
      }
      case XA_CDOP_ORDER:
      case XA_CDOP_ORDER_PRC:
      case XA_CDOP_ORDER_QTY:
      case XA_CDOP_ORDER_QTY_PRC: {
        auto* order = reinterpret_cast<OrderSlot*>(objects[pc]);
        const auto* first =
            static_cast<const OrderSlot*>(e->mainUnit ? e->mainUnit->slots : nullptr);
        if (unit != e->mainUnit || e->program->mode != 2 || !order || !first || order < first ||
            order >= first + e->program->orderCount)
          return false;
        OrderUse use{order, op, b.Mask(), -1, -1};
        if (op == XA_CDOP_ORDER_PRC || op == XA_CDOP_ORDER_QTY_PRC) {
          if (!b.Pop(kCellNum, &x))
            return false;
          use.price = x.column;
        }
        if (op == XA_CDOP_ORDER_QTY || op == XA_CDOP_ORDER_QTY_PRC) {
          if (!b.Pop(kCellNum, &x))
            return false;
          use.quantity = x.column;
        }
        b.plan->orders.push_back(use);
        break;
      }
      case XA_CDOP_UMINUS:
      case XA_CDOP_NUMTOBOOL:
      case XA_CDOP_BOOLTONUM:
      case XA_CDOP_NOT: {
        char in = op == XA_CDOP_UMINUS || op == XA_CDOP_NUMTOBOOL ? kCellNum : kCellBool;
        char left = op == XA_CDOP_UMINUS || op == XA_CDOP_BOOLTONUM ? kCellNum : kCellBool;
        if (!b.Pop(in, &x))
          return false;
        int32_t c = b.Column(b.Scalar(x.column));
        Step& s = b.Add(kUnary, c);
        s.op = op;
        s.a = x.column;
        b.Push(left, c);
        break;
      }
      case XA_CDOP_ADD_NUM:
      case XA_CDOP_SUB:
      case XA_CDOP_MUL:
      case XA_CDOP_DIV:
      case XA_CDOP_MOD:
      case XA_CDOP_POW:
      case XA_CDOP_EQ_NUM:
      case XA_CDOP_NEQ_NUM:
      case XA_CDOP_LT_NUM:
      case XA_CDOP_GT_NUM:
      case XA_CDOP_LEQ_NUM:
      case XA_CDOP_GEQ_NUM:
      case XA_CDOP_AND:
      case XA_CDOP_OR:
      case XA_CDOP_EQ_BOOL:
      case XA_CDOP_NEQ_BOOL: {
        bool logical = op == XA_CDOP_AND || op == XA_CDOP_OR || op == XA_CDOP_EQ_BOOL ||
                       op == XA_CDOP_NEQ_BOOL;
        bool number = op == XA_CDOP_ADD_NUM || op == XA_CDOP_SUB || op == XA_CDOP_MUL ||
                      op == XA_CDOP_DIV || op == XA_CDOP_MOD || op == XA_CDOP_POW;
        char in = logical ? kCellBool : kCellNum;
        if (!b.Pop(in, &y) || !b.Pop(in, &x))
          return false;
        int32_t c = b.Column(b.Scalar(x.column) && b.Scalar(y.column));
        Step& s = b.Add(kBinary, c);
        s.op = op;
        s.a = x.column;
        s.b = y.column;
        b.Push(number ? kCellNum : kCellBool, c);
        break;
      }
      case XA_CDOP_LOAD_NUM:
      case XA_CDOP_LOAD_BOOL: {
        char kind = op == XA_CDOP_LOAD_NUM ? kCellNum : kCellBool;
        const int32_t c = PlainVariable(d, kind) ? b.Read(d) : -1;
        if (c < 0)
          return false;
        b.Push(kind, c);
        break;
      }
      case XA_CDOP_LOAD_ADDR_INFNC: {
        const int32_t c = PlainVariable(d, kCellNum) ? b.Read(d) : -1;
        if (c < 0)
          return false;
        b.plan->historyRead[d] = true;
        b.Push(kCellDesc, c, d);
        break;
      }
      case XA_CDOP_LOAD_NUM_HST:
      case XA_CDOP_LOAD_BOOL_HST: {
        char kind = op == XA_CDOP_LOAD_NUM_HST ? kCellNum : kCellBool;
        if (!PlainVariable(d, kind) || !b.Pop(kCellNum, &x))
          return false;
        int32_t source = b.Read(d);
        if (source < 0)
          return false;
        b.plan->historyRead[d] = true;
        b.Whole(source);
        int32_t c = b.Column(false);
        Step& s = b.Add(kVariableAgo, c);
        s.a = source;
        s.b = x.column;
        s.object = d;
        b.Push(kind, c);
        break;
      }
      case XA_CDOP_STORE_NUM:
      case XA_CDOP_STORE_NUM_POP:
      case XA_CDOP_INPUT_NUM:
      case XA_CDOP_STORE_BOOL:
      case XA_CDOP_STORE_BOOL_POP:
      case XA_CDOP_INPUT_BOOL: {
        char kind = op == XA_CDOP_STORE_BOOL || op == XA_CDOP_STORE_BOOL_POP ||
                            op == XA_CDOP_INPUT_BOOL
                        ? kCellBool
                        : kCellNum;
        if (!PlainVariable(d, kind) || !b.Pop(kind, &x) || !b.StoreHere(d, x.column))
          return false;
        if (op == XA_CDOP_STORE_NUM || op == XA_CDOP_STORE_BOOL)
          b.Push(kind, x.column);
        break;
      }
      case XA_CDOP_EXTDATA:
      case XA_CDOP_EXTDATA_HST: {
        const void* view = reinterpret_cast<const void*>(objects[pc]);
        if (!view)
          return false;
        int32_t c;
        if (op == XA_CDOP_EXTDATA) {
          // One column per view and field: the bars do not change within the run.
          const void* key = static_cast<const char*>(view) + r.b;
          auto found = b.fields.find(key);
          if (found != b.fields.end()) {
            b.Push(kCellNum, found->second);
            break;
          }
          c = b.Column(false);
          b.fields[key] = c;
          Step& s = b.Add(kField, c);
          s.object = view;
          s.field = r.b;
        } else {
          if (!b.Pop(kCellNum, &x))
            return false;
          c = b.Column(false);
          // The field's column on the bars of the block, when an earlier step reads it.
          auto found = b.fields.find(static_cast<const char*>(view) + r.b);
          Step& s = b.Add(kFieldAgo, c);
          s.object = view;
          s.field = r.b;
          s.a = x.column;
          s.c = found != b.fields.end() ? found->second : -1;
        }
        b.Push(kCellNum, c);
        break;
      }
      case XA_CDOP_BARINDEX:
      case XA_CDOP_CURRENTBAR:
      case XA_CDOP_GLOBALBARINDEX:
        b.Add(op == XA_CDOP_CURRENTBAR ? kCurrentBar : kBarIndex, b.Column(false));
        b.Push(kCellNum, int32_t(b.plan->scalar.size() - 1));
        break;
      case XA_CDOP_MAXBARSBACK:
        b.Add(kMaxBarsBack, b.Column(true));
        b.Push(kCellNum, int32_t(b.plan->scalar.size() - 1));
        break;
      case XA_CDOP_CROSS:
      case XA_CDOP_CROSS_OVER:
      case XA_CDOP_CROSS_UNDER: {
        auto* site = reinterpret_cast<CrossSite*>(objects[pc]);
        if (masked || !site || !b.Pop(kCellNum, &y) || !b.Pop(kCellNum, &x))
          return false;
        for (const CrossUse& use : b.plan->crosses)
          if (use.site == site)
            return false;
        int32_t left = b.Vector(x.column), right = b.Vector(y.column);
        int32_t c = b.Column(false);
        Step& s = b.Add(kCross, c);
        s.op = op;
        s.a = left;
        s.b = right;
        s.object = site;
        b.plan->crosses.push_back(CrossUse{site, left, right});
        b.Push(kCellBool, c);
        break;
      }
      case XA_CDOP_INTFUNC: {
        auto* call = reinterpret_cast<ValueCell*>(objects[pc]);
        const BuiltinDef* def = call ? call->builtin : nullptr;
        std::vector<Cell> cells;
        if (!BuiltinSeriesUse(def) || !CallCells(b, def, &cells))
          return false;
        bool truth = def->returnType == 'B' || def->returnType == 'b';
        const bool kernel = def->series && cells.size() == 2 && cells[0].kind == kCellDesc &&
                            cells[1].kind == kCellNum;
        // A series the kernel reads on the bar it computes only is one block's column.
        for (Cell& cell : cells)
          if (cell.kind == kCellDesc)
            cell.column = b.Vector(cell.column, !(kernel && def->seriesOnBar));
        int32_t c = b.Column(false);
        // Inside a part only element-wise kernels: the others keep a state from bar to bar.
        if (masked && (kernel || !def->each))
          return false;
        if (kernel) {
          Step& s = b.Add(kKernel, c);
          s.a = cells[0].column;
          s.b = cells[1].column;
          s.object = call;
          s.cells = std::move(cells);
        } else if (def->each) {
          Step& s = b.Add(kEach, c);
          s.object = call;
          for (const Cell& cell : cells)
            if (cell.kind == kCellNum || cell.kind == kCellBool)
              s.cells.push_back(cell);
        } else {
          Step& s = b.Add(kCall, c);
          s.object = call;
          s.cells = std::move(cells);
        }
        b.Push(truth ? kCellBool : kCellNum, c);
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
        const auto* first = static_cast<const PlotSlot*>(e->mainUnit ? e->mainUnit->slots : nullptr);
        // A strategy's slots are its orders'.
        if (masked || e->program->mode != 0 || unit != e->mainUnit || !plot || !first ||
            plot < first || plot >= first + e->program->plotCount)
          return false;
        PlotUse& use = b.plan->plots[size_t(plot - first)];
        bool position = (op - XA_CDOP_PLOTNN_1) % 2 == 1;
        int form = OpcodeCellsTaken(op) - position;
        for (int k = form - 1; k >= 1; --k) {
          if (!b.Pop(kCellNum, &x))
            return false;
          use.styles[k - 1] = x.column;
        }
        if (!b.Pop(kCellNum, &x))
          return false;
        use.value = x.column;
        if (position) {
          if (!b.Pop(kCellNum, &x))
            return false;
          use.position = x.column;
        }
        break;
      }
      default:
        return false;
    }
  }
  return false;
}

}  // namespace

namespace {

// The leading part of the main code up to the boundary, when it computes something, leaves
// no plot or cross test half done, and the code after it only reads what it stores.
void LeadingPart(SeriesPlan* plan, const MachineEval* e, Boundary& boundary) {
  if (boundary.pc <= 0)
    return;
  const CodeUnit* code = e->mainUnit->unit;
  const uintptr_t* objects = e->mainUnit->bindings;
  for (int32_t pc = boundary.pc; pc < code->codeCount; ++pc) {
    auto* d = reinterpret_cast<VarDescriptor*>(objects[pc]);
    auto found = boundary.variables.find(d);
    if (found == boundary.variables.end() || found->second.column < 0)
      continue;
    const uint8_t op = code->codes[pc].opcode;
    // Reads, and the initial values the first bar sets.
    if (op == XA_CDOP_LOAD_NUM || op == XA_CDOP_LOAD_BOOL || op == XA_CDOP_LOAD_NUM_HST ||
        op == XA_CDOP_LOAD_BOOL_HST || op == XA_CDOP_LOAD_ADDR_INFNC || op == XA_CDOP_INIT_NUM ||
        op == XA_CDOP_INIT_BOOL)
      continue;
    // A later store is the stack machine's to make, over a value the part stored and reads
    // on no earlier bar; a value carried from the bar before cannot be a column.
    if (found->second.readBefore || plan->historyRead.count(d))
      return;
  }
  plan->steps.resize(boundary.steps);
  plan->variables = std::move(boundary.variables);
  bool computes = false;
  for (const Step& s : plan->steps)
    computes = computes || s.kind == kKernel || s.kind == kCall || s.kind == kEach;
  if (!computes)
    return;
  for (auto& [d, use] : plan->variables) {
    if (use.column < 0 || use.readBefore)
      continue;
    plan->prefixVariables.push_back(d);
    plan->prefixScalar.push_back(plan->scalar[size_t(use.column)]);
    plan->prefixTruth.push_back((d->flags & 0x1F) == 2 ? 1 : 0);
  }
  // The cells left on the stack, pushed on every bar from their columns.
  for (const Cell& cell : boundary.stack) {
    if (cell.kind != kCellNum && cell.kind != kCellBool && cell.kind != kCellInt &&
        cell.kind != kCellDesc)
      return;
    plan->whole[size_t(cell.column)] = 1;
    plan->prefixCells.push_back(cell.kind);
    plan->prefixCellVariables.push_back(cell.variable);
    plan->prefixCellScalar.push_back(plan->scalar[size_t(cell.column)]);
  }
  plan->prefixCellStack = std::move(boundary.stack);
  plan->resume = boundary.pc;
}

}  // namespace

namespace {

// The columns a step reads.
void StepReads(const Step& s, std::vector<int32_t>* reads) {
  reads->clear();
  switch (s.kind) {
    case kFieldAgo:
      reads->push_back(s.a);
      if (s.c >= 0)
        reads->push_back(s.c);
      break;
    case kUnary:
    case kBroadcast:
      reads->push_back(s.a);
      break;
    case kBinary:
    case kVariableAgo:
    case kCross:
    case kKernel:
      reads->push_back(s.a);
      reads->push_back(s.b);
      break;
    case kSelect:
      reads->push_back(s.a);
      reads->push_back(s.b);
      reads->push_back(s.c);
      break;
    default:
      break;
  }
  for (const Cell& cell : s.cells)
    reads->push_back(cell.column);
}

// Steps without a state or an effect: they may go earlier, after what they read.
bool Movable(const Step& s) {
  return s.kind != kCross && s.kind != kCall && s.kind != kKernel;
}

const BuiltinDef* KernelBuiltin(const Step& s) {
  return s.kind == kKernel ? static_cast<const ValueCell*>(s.object)->builtin : nullptr;
}

// Two kernels of one built-in that has a pair kernel, the second not reading the first's
// results and only movable steps between them, go side by side: the steps between them that
// do not read the first kernel's results move before it, the others after the second. Every
// column has one step that writes it, so each step still follows what it reads.
void PairKernels(SeriesPlan* plan) {
  std::vector<Step>& steps = plan->steps;
  std::vector<uint8_t> after(plan->scalar.size());
  std::vector<int32_t> reads;
  auto readsAfter = [&](const Step& s) {
    StepReads(s, &reads);
    for (int32_t c : reads)
      if (c >= 0 && after[size_t(c)])
        return true;
    return false;
  };
  for (size_t i = 0; i < steps.size(); ++i) {
    const BuiltinDef* def = KernelBuiltin(steps[i]);
    if (!def || !def->pair || steps[i].partner >= 0 || steps[i].second)
      continue;
    std::fill(after.begin(), after.end(), 0);
    after[size_t(steps[i].out)] = 1;
    size_t k = i + 1;
    for (; k < steps.size(); ++k) {
      const Step& s = steps[k];
      if (KernelBuiltin(s) == def && s.object != steps[i].object && !readsAfter(s))
        break;
      if (!Movable(s))
        break;
      if (readsAfter(s))
        after[size_t(s.out)] = 1;
    }
    if (k >= steps.size() || KernelBuiltin(steps[k]) != def || steps[k].object == steps[i].object ||
        readsAfter(steps[k]))
      continue;
    std::vector<Step> before, later;
    for (size_t m = i + 1; m < k; ++m)
      (after[size_t(steps[m].out)] ? later : before).push_back(std::move(steps[m]));
    Step first = std::move(steps[i]), second = std::move(steps[k]);
    size_t at = i;
    for (Step& s : before)
      steps[at++] = std::move(s);
    const size_t pairAt = at + 1;
    first.partner = int32_t(pairAt);
    second.second = true;
    steps[at++] = std::move(first);
    steps[at++] = std::move(second);
    for (Step& s : later)
      steps[at++] = std::move(s);
    i = pairAt;
  }
}

}  // namespace

SeriesPlan* MakeSeriesPlan(const MachineEval* e) {
  try {
    auto* plan = new SeriesPlan;
    plan->eval = e;
    plan->main = e ? e->mainUnit : nullptr;
    plan->input = e ? e->inputUnit : nullptr;
    plan->mainCodes = e && e->mainUnit && e->mainUnit->unit ? e->mainUnit->unit->codes : nullptr;
    if (plan->input && plan->input->unit)
      plan->inputCodes.assign(plan->input->unit->codes,
                              plan->input->unit->codes + plan->input->unit->codeCount);
    if (!e || !e->program || !e->mainUnit || (e->program->mode != 0 && e->program->mode != 2))
      return plan;
    bool inputs = e->program->inputCount > 0;
    if (inputs && !e->inputUnit)
      return plan;
    // Texts and arrays anywhere are the stack machine's.
    for (const RunContext* run : {static_cast<const RunContext*>(e->run),
                                  static_cast<const RunContext*>(e->partner)}) {
      for (int32_t i = 0; run && i < run->variables.count; ++i) {
        auto* d = static_cast<const VarDescriptor*>(run->variables.items[i]);
        if ((d->flags & 0x1F) == 8 || d->elements || d->dimensionCount > 0)
          return plan;
      }
    }
    plan->plots.resize(
        size_t(e->program->mode == 0 && e->program->plotCount > 0 ? e->program->plotCount : 0));
    Builder b{plan, {}, {}};
    if (inputs && !Walk(b, e, e->inputUnit))
      return plan;
    Boundary boundary;
    plan->usable = Walk(b, e, e->mainUnit, &boundary);
    if (!plan->usable)
      LeadingPart(plan, e, boundary);
    // The stack machine goes on from the leading part's columns on every bar; a whole run
    // places each block's values in the variables' histories as it finishes the block.
    if (!plan->usable)
      for (auto& [d, use] : plan->variables)
        if (use.column >= 0)
          plan->whole[size_t(use.column)] = 1;
    if (plan->usable || plan->resume > 0)
      PairKernels(plan);
    return plan;
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

void FreeSeriesPlan(SeriesPlan* plan) { delete plan; }

bool SeriesPlanUsable(const SeriesPlan* plan) { return plan && plan->usable; }
bool SeriesPlanLeads(const SeriesPlan* plan) { return plan && !plan->usable && plan->resume > 0; }
bool SeriesPlanRaises(const SeriesPlan* plan) { return plan && !plan->orders.empty(); }

bool SeriesPlanFits(const SeriesPlan* plan, const MachineEval* e) {
  if (!plan || !e || plan->eval != e || plan->main != e->mainUnit || plan->input != e->inputUnit)
    return false;
  const CodeUnit* main = e->mainUnit ? e->mainUnit->unit : nullptr;
  if ((main ? main->codes : nullptr) != plan->mainCodes)
    return false;
  const CodeUnit* input = e->inputUnit ? e->inputUnit->unit : nullptr;
  const size_t count = input ? size_t(input->codeCount) : 0;
  return count == plan->inputCodes.size() &&
         (count == 0 || memcmp(input->codes, plan->inputCodes.data(), count * sizeof(UnitCode)) == 0);
}

void SetSeriesEvaluation(bool on) { g_seriesOn.store(on, std::memory_order_relaxed); }
bool SeriesEvaluation() { return g_seriesOn.load(std::memory_order_relaxed); }

const int32_t* SeriesPlotStyles(const SeriesPlan* plan, int32_t slot, int which) {
  if (!plan || slot < 0 || size_t(slot) >= plan->plots.size() || (which != 0 && which != 2))
    return nullptr;
  const auto& byBar = plan->styles[which / 2];
  return size_t(slot) < byBar.size() && !byBar[size_t(slot)].empty() ? byBar[size_t(slot)].data()
                                                                     : nullptr;
}

// ---- The run ---------------------------------------------------------------------------

namespace {

using formula_machine::BarField;
using formula_machine::ViewOf;


inline double Unary(uint8_t op, double a) {
  switch (op) {
    case XA_CDOP_UMINUS: return a * -1.0;
    case XA_CDOP_NUMTOBOOL: return NumTrue(a) ? 1 : 0;
    case XA_CDOP_BOOLTONUM: return a != 0 ? 1.0 : 0.0;
    default: return a != 0 ? 0 : 1;  // NOT
  }
}

// Without a branch, so that the loops over the bars are vectorised: a comparison with a NaN
// is false.
inline double Compare(uint8_t op, double a, double b) {
  return (formula_machine::CompareNumbers(op, a, b) & !Nan2(a, b)) ? 1.0 : 0.0;
}

// One operation over the bars: out[i] = f(a[i * as], b[i * bs]).
template <class F>
WIDE_LOOP_PART void Each(double* out, const double* a, int32_t as, const double* b, int32_t bs,
                         int32_t n, F f) {
  if (as && bs) {
    for (int32_t i = 0; i < n; ++i)
      out[i] = f(a[i], b[i]);
  } else if (as) {
    const double y = b[0];
    for (int32_t i = 0; i < n; ++i)
      out[i] = f(a[i], y);
  } else if (bs) {
    const double x = a[0];
    for (int32_t i = 0; i < n; ++i)
      out[i] = f(x, b[i]);
  } else {
    out[0] = f(a[0], b[0]);
  }
}

WIDE_LOOPS void Binary(uint8_t op, double* out, const double* a, int32_t as, const double* b,
                       int32_t bs, int32_t n) {
  switch (op) {
    case XA_CDOP_ADD_NUM: Each(out, a, as, b, bs, n, [](double x, double y) { return x + y; }); break;
    case XA_CDOP_SUB: Each(out, a, as, b, bs, n, [](double x, double y) { return x - y; }); break;
    case XA_CDOP_MUL: Each(out, a, as, b, bs, n, [](double x, double y) { return x * y; }); break;
    case XA_CDOP_DIV:
      // The quotient on every bar, chosen after: no branch in the loop.
      Each(out, a, as, b, bs, n, [](double x, double y) {
        const double q = x / y;
        return NearZero(y) ? 0.0 : q;
      });
      break;
    case XA_CDOP_MOD:
      Each(out, a, as, b, bs, n,
           [](double x, double y) { return NearZero(y) ? 0.0 : std::fmod(x, y); });
      break;
    case XA_CDOP_POW:
      Each(out, a, as, b, bs, n,
           [](double x, double y) { return Nan2(x, y) ? kNaN : std::pow(x, y); });
      break;
    case XA_CDOP_AND:
      Each(out, a, as, b, bs, n, [](double x, double y) { return x != 0 && y != 0 ? 1.0 : 0.0; });
      break;
    case XA_CDOP_OR:
      Each(out, a, as, b, bs, n, [](double x, double y) { return x != 0 || y != 0 ? 1.0 : 0.0; });
      break;
    case XA_CDOP_EQ_BOOL:
      Each(out, a, as, b, bs, n, [](double x, double y) { return (x != 0) == (y != 0) ? 1.0 : 0.0; });
      break;
    case XA_CDOP_NEQ_BOOL:
      Each(out, a, as, b, bs, n, [](double x, double y) { return (x != 0) != (y != 0) ? 1.0 : 0.0; });
      break;
    case XA_CDOP_EQ_NUM:
      Each(out, a, as, b, bs, n, [](double x, double y) { return Compare(XA_CDOP_EQ_NUM, x, y); });
      break;
    case XA_CDOP_NEQ_NUM:
      Each(out, a, as, b, bs, n, [](double x, double y) { return Compare(XA_CDOP_NEQ_NUM, x, y); });
      break;
    case XA_CDOP_LT_NUM:
      Each(out, a, as, b, bs, n, [](double x, double y) { return Compare(XA_CDOP_LT_NUM, x, y); });
      break;
    case XA_CDOP_GT_NUM:
      Each(out, a, as, b, bs, n, [](double x, double y) { return Compare(XA_CDOP_GT_NUM, x, y); });
      break;
    case XA_CDOP_LEQ_NUM:
      Each(out, a, as, b, bs, n, [](double x, double y) { return Compare(XA_CDOP_LEQ_NUM, x, y); });
      break;
    default:
      Each(out, a, as, b, bs, n, [](double x, double y) { return Compare(XA_CDOP_GEQ_NUM, x, y); });
      break;
  }
}

// The unary operation on n bars, chosen once.
WIDE_LOOPS void UnaryEach(uint8_t op, double* out, const double* a, int32_t n) {
  auto over = [&](auto f) {
    for (int32_t i = 0; i < n; ++i)
      out[i] = f(a[i]);
  };
  switch (op) {
    case XA_CDOP_UMINUS: over([](double x) { return Unary(XA_CDOP_UMINUS, x); }); break;
    case XA_CDOP_NUMTOBOOL: over([](double x) { return Unary(XA_CDOP_NUMTOBOOL, x); }); break;
    case XA_CDOP_BOOLTONUM: over([](double x) { return Unary(XA_CDOP_BOOLTONUM, x); }); break;
    default: over([](double x) { return Unary(XA_CDOP_NOT, x); }); break;
  }
}

// t where the mask is set, f where not, on n bars: both values read, one chosen, so that the
// loop has no branch.
WIDE_LOOPS void SelectEach(double* out, const double* m, const double* t, const double* f,
                           int32_t n) {
  for (int32_t i = 0; i < n; ++i) {
    const double set = t[i], other = f[i];
    out[i] = m[i] != 0 ? set : other;
  }
}

template <class T>
void PushCell(MachineEval* e, T v) {
  memcpy(e->top, &v, sizeof v);
  e->top += sizeof v;
}

// A series argument on bar b: a history over the column, as the variable's reads it then.
struct SeriesArgument {
  VarDescriptor descriptor;
  NumHistory history;
};

class Run {
 public:
  Run(MachineEval* e, SeriesPlan* plan, int32_t count) : e_(e), plan_(plan), n_(count) {}
  // The bars the steps compute next.
  void Bars(int32_t from, int32_t to) {
    from_ = from;
    to_ = to;
  }

  void Columns() {
    auto& columns = plan_->columns;
    columns.resize(plan_->scalar.size());
    for (size_t c = 0; c < columns.size(); ++c)
      columns[c].resize(plan_->scalar[c] ? 1 : plan_->whole[c] ? size_t(n_) : size_t(kBlockBars));
  }
  // Column c such that [b] is bar b's value for the bars of the present block (and every
  // bar of a whole column).
  double* At(int32_t c) {
    double* data = plan_->columns[size_t(c)].data();
    return plan_->scalar[size_t(c)] || plan_->whole[size_t(c)] ? data : data - from_;
  }
  int32_t Step(int32_t c) const { return plan_->scalar[size_t(c)] ? 0 : 1; }
  int32_t Count(int32_t c) const { return plan_->scalar[size_t(c)] ? 1 : n_; }

  void Execute(const ::Step& s) {
    double* out = At(s.out);
    switch (s.kind) {
      case kConstant:
        if (from_ == 0)
          out[0] = s.value;
        break;
      case kField: {
        DataSetView view = ViewOf(s.object);
        if (s.field >= 5 && s.field <= 20 && view.bars) {
          // A price field: read in place, none past the set's last bar.
          const int32_t size = view.bars->GetSize();
          const DATA_OBJECT* bars = view.bars->GetData();
          const int32_t have = size < to_ ? size : to_;
          for (int32_t i = from_; i < have; ++i)
            out[i] = (&bars[i].owner)[s.field - 4];
          for (int32_t i = have > from_ ? have : from_; i < to_; ++i)
            out[i] = kNaN;
        } else {
          for (int32_t i = from_; i < to_; ++i)
            out[i] = BarField(view, i, s.field);
        }
        break;
      }
      case kFieldAgo: {
        DataSetView view = ViewOf(s.object);
        const double* h = At(s.a);
        const int32_t hs = Step(s.a);
        if (s.field >= 5 && s.field <= 20 && view.bars && hs == 0) {
          // One number of bars back for every bar: none before it, the bar that far back after.
          const int32_t size = view.bars->GetSize();
          const DATA_OBJECT* bars = view.bars->GetData();
          const int32_t field = s.field - 4;
          const int32_t back = MachineToInt(h[0]);
          int32_t i = from_;
          for (; i < to_ && !(back >= 0 && back <= i); ++i)
            out[i] = kNaN;
          const int64_t end = int64_t(size) + back;
          const int32_t have = end < to_ ? int32_t(end) : to_;
          if (s.c >= 0) {
            // The bars of this block from the field's column, as it read them.
            const int64_t inBlock = int64_t(from_) + back;
            const int32_t split = inBlock < have ? int32_t(inBlock) : have;
            for (; i < split; ++i)
              out[i] = (&bars[i - back].owner)[field];
            const double* column = At(s.c);
            for (; i < have; ++i)
              out[i] = column[i - back];
          }
          for (; i < have; ++i)
            out[i] = (&bars[i - back].owner)[field];
          for (; i < to_; ++i)
            out[i] = kNaN;
        } else if (s.field >= 5 && s.field <= 20 && view.bars) {
          const int32_t size = view.bars->GetSize();
          const DATA_OBJECT* bars = view.bars->GetData();
          const int32_t field = s.field - 4;
          for (int32_t i = from_; i < to_; ++i) {
            int32_t back = MachineToInt(h[size_t(i) * size_t(hs)]);
            int32_t at = i - back;
            out[i] = back >= 0 && back <= i && at < size ? (&bars[at].owner)[field] : kNaN;
          }
        } else {
          for (int32_t i = from_; i < to_; ++i) {
            int32_t back = MachineToInt(h[size_t(i) * size_t(hs)]);
            out[i] = back >= 0 && back <= i ? BarField(view, i - back, s.field) : kNaN;
          }
        }
        break;
      }
      case kBarIndex:
        for (int32_t i = from_; i < to_; ++i)
          out[i] = i;
        break;
      case kCurrentBar:
        for (int32_t i = from_; i < to_; ++i)
          out[i] = i < e_->maxBarsBack ? 0.0 : double(i) - e_->maxBarsBack + 1;
        break;
      case kMaxBarsBack:
        if (from_ == 0)
          out[0] = double(e_->maxBarsBack) + 1;
        break;
      case kUnary: {
        const double* a = At(s.a);
        if (Step(s.out) == 0) {
          if (from_ == 0)
            out[0] = Unary(s.op, a[0]);
        } else {
          UnaryEach(s.op, out + from_, a + from_, to_ - from_);
        }
        break;
      }
      case kBinary: {
        const int32_t as = Step(s.a), bs = Step(s.b);
        if (Step(s.out) == 0) {
          if (from_ == 0)
            Binary(s.op, out, At(s.a), 0, At(s.b), 0, 1);
        } else {
          Binary(s.op, out + from_, At(s.a) + size_t(from_) * size_t(as), as,
                 At(s.b) + size_t(from_) * size_t(bs), bs, to_ - from_);
        }
        break;
      }
      case kVariableNow: {
        if (from_ != 0)
          break;
        auto* d = static_cast<const VarDescriptor*>(s.object);
        if ((d->flags & 0x1F) == 2)
          out[0] = *static_cast<const BoolHistory*>(d->history)->cursor ? 1 : 0;
        else
          out[0] = *static_cast<const NumHistory*>(d->history)->cursor;
        break;
      }
      case kVariableAgo: {
        auto* d = static_cast<const VarDescriptor*>(s.object);
        const bool windowed = (d->flags & 0x2000) != 0;
        const double* v = At(s.a);
        const int32_t vs = Step(s.a);
        const double* h = At(s.b);
        const int32_t hs = Step(s.b);
        const bool truth = (d->flags & 0x1F) == 2;
        for (int32_t i = from_; i < to_; ++i) {
          int32_t back = MachineToInt(h[size_t(i) * size_t(hs)]);
          bool inside = back >= 0 && back <= i && (!windowed || back <= 1023);
          out[i] = inside ? v[size_t(i - back) * size_t(vs)] : truth ? 0.0 : kNaN;
        }
        break;
      }
      case kBroadcast: {
        const double v = At(s.a)[0];
        for (int32_t i = from_; i < to_; ++i)
          out[i] = v;
        break;
      }
      case kCross: {
        auto* site = static_cast<const CrossSite*>(s.object);
        const double* l = At(s.a);
        const double* r = At(s.b);
        for (int32_t i = from_; i < to_; ++i) {
          bool over = false, under = false;
          if (i >= site->counters[0] && i >= 1) {
            double pl = l[i - 1], pr = r[i - 1], left = l[i], right = r[i];
            bool numbers = !Nan2(pl, pr) && !Nan2(left, right);
            over = numbers && pl - pr <= kTolerance && left - right > kTolerance;
            under = numbers && pr - pl <= kTolerance && right - left > kTolerance;
          }
          bool v = s.op == XA_CDOP_CROSS ? over || under : s.op == XA_CDOP_CROSS_OVER ? over : under;
          out[i] = v ? 1 : 0;
        }
        break;
      }
      case kKernel: {
        if (s.second)
          break;
        auto* call = static_cast<ValueCell*>(const_cast<void*>(s.object));
        SeriesKernelArgs args{s.cells[0].variable, At(s.a), At(s.b), Step(s.b), from_, to_};
        if (s.partner >= 0) {
          const ::Step& t = plan_->steps[size_t(s.partner)];
          auto* other = static_cast<ValueCell*>(const_cast<void*>(t.object));
          SeriesKernelArgs otherArgs{t.cells[0].variable, At(t.a), At(t.b), Step(t.b), from_, to_};
          call->builtin->pair(call, args, out, other, otherArgs, At(t.out));
        } else {
          call->builtin->series(call, args, out);
        }
        break;
      }
      case kCall:
        Call(s, out);
        break;
      case kEach: {
        auto* call = static_cast<const ValueCell*>(s.object);
        std::vector<const double*>& args = eachArgs_;
        std::vector<int32_t>& steps = eachSteps_;
        args.clear();
        steps.clear();
        for (const Cell& cell : s.cells) {
          args.push_back(At(cell.column) + size_t(from_) * size_t(Step(cell.column)));
          steps.push_back(Step(cell.column));
        }
        call->builtin->each(args.data(), steps.data(), int32_t(args.size()), to_ - from_,
                            out + from_);
        break;
      }
      case kSelect: {
        const double* m = At(s.a);
        const double* t = At(s.b);
        const double* f = At(s.c);
        if (Step(s.out) == 0) {
          if (from_ == 0)
            out[0] = m[0] != 0 ? t[0] : f[0];
          break;
        }
        const size_t ms = size_t(Step(s.a)), ts = size_t(Step(s.b)), fs = size_t(Step(s.c));
        if (ms == 1 && ts == 1 && fs == 1) {
          SelectEach(out + from_, m + from_, t + from_, f + from_, to_ - from_);
          break;
        }
        for (int32_t i = from_; i < to_; ++i)
          out[i] = m[size_t(i) * ms] != 0 ? t[size_t(i) * ts] : f[size_t(i) * fs];
        break;
      }
    }
  }

  // The handler bar after bar on the cells it takes, pushed as the stack machine pushes them.
  void Call(const ::Step& s, double* out) {
    auto* call = static_cast<ValueCell*>(const_cast<void*>(s.object));
    const char type = call->builtin->returnType;
    std::vector<SeriesArgument> series;
    series.reserve(s.cells.size());
    for (const Cell& cell : s.cells)
      if (cell.kind == kCellDesc) {
        SeriesArgument a{*cell.variable, *static_cast<const NumHistory*>(cell.variable->history)};
        a.history.window = At(cell.column);
        a.history.begin = a.history.window;
        a.history.capacity = n_;
        a.history.end = a.history.window + n_ - 1;
        a.descriptor.history = nullptr;
        series.push_back(a);
      }
    for (SeriesArgument& a : series)
      a.descriptor.history = &a.history;
    uint8_t* base = e_->stack + kMachineStackBase;
    for (int32_t i = from_; i < to_; ++i) {
      e_->top = base;
      size_t k = 0;
      for (const Cell& cell : s.cells) {
        const double v = At(cell.column)[size_t(i) * size_t(Step(cell.column))];
        switch (cell.kind) {
          case kCellNum: PushCell<double>(e_, v); break;
          case kCellBool: PushCell<int32_t>(e_, v != 0 ? 1 : 0); break;
          case kCellInt: PushCell<int32_t>(e_, int32_t(v)); break;
          default: {
            SeriesArgument& a = series[k++];
            a.history.cursor = a.history.window + i;
            a.history.lastBar = i;
            a.descriptor.barsAvailable = i;
            PushCell<VarDescriptor*>(e_, &a.descriptor);
            break;
          }
        }
      }
      e_->callBuiltin(e_, call, i);
      if (type == 'B' || type == 'b') {
        int32_t v;
        e_->top -= sizeof v;
        memcpy(&v, e_->top, sizeof v);
        out[i] = (v & 0xFF) != 0 ? 1 : 0;
      } else {
        double v;
        e_->top -= sizeof v;
        memcpy(&v, e_->top, sizeof v);
        out[i] = v;
      }
    }
    e_->top = base;
  }

 private:
  MachineEval* e_;
  SeriesPlan* plan_;
  int32_t n_;
  int32_t from_ = 0, to_ = 0;
  // Room for an element-wise kernel's arguments, kept from step to step.
  std::vector<const double*> eachArgs_;
  std::vector<int32_t> eachSteps_;
};

// ---- Moving the evaluation to the last bar ----------------------------------------------

// A history as bars 0..last leave it, each bar's value given by value(bar): a full one keeps
// bar i in slot i, a windowed one in slot 1,024 + i mod 1,024 and, once passed, 1,024 below.
// PlaceHistoryBars sets the slots bars from..to - 1 of them take, PlaceHistoryEnd the cursor.
template <class H, class V>
void PlaceHistoryBars(H* h, bool windowed, int32_t last, int32_t from, int32_t to, V value) {
  if (!h || !h->window)
    return;
  if (!windowed) {
    const int32_t end = std::min(std::min(to, last + 1), h->capacity);
    for (int32_t i = from > 1 ? from : 1; i < end; ++i)
      h->window[i] = value(i);
    return;
  }
  // Bars lo..hi - 1 (at most kWindowBars) into the ring at `ring`: at most two runs of
  // consecutive slots.
  auto place = [&](auto* ring, int32_t lo, int32_t hi) {
    while (lo < hi) {
      const int32_t slot = lo % kWindowBars;
      const int32_t n = hi - lo < kWindowBars - slot ? hi - lo : kWindowBars - slot;
      for (int32_t k = 0; k < n; ++k)
        ring[slot + k] = value(lo + k);
      lo += n;
    }
  };
  place(h->window, std::max(std::max(last - kWindowBars, 0), from), std::min(last, to));
  place(h->window + kHistoryStart, std::max(std::max(last - (kWindowBars - 1), 0), from),
        std::min(last + 1, to));
}

template <class H>
void PlaceHistoryEnd(H* h, bool windowed, int32_t last) {
  if (!h || !h->window)
    return;
  if (!windowed)
    h->cursor = h->window + (last < h->capacity ? last : h->capacity - 1);
  else
    h->cursor = h->window + kHistoryStart + last % kWindowBars;
  h->lastBar = last;
}

template <class H, class V>
void PlaceHistory(H* h, bool windowed, int32_t last, V value) {
  PlaceHistoryBars(h, windowed, last, 0, last + 1, value);
  PlaceHistoryEnd(h, windowed, last);
}

// Slots from..to - 1 holding v, written where one does not hold it bit for bit (a run after
// a run on the same bars finds them so and writes nothing).
template <class T>
void FillSlots(T* from, T* to, T v) {
  // Compared a run of slots at a time with as many copies of v, byte for byte.
  constexpr size_t kRun = 256;
  T copies[kRun];
  std::fill(copies, copies + kRun, v);
  bool held = true;
  const size_t count = size_t(to - from);
  for (size_t k = 0; held && k < count; k += kRun) {
    const size_t n = count - k < kRun ? count - k : kRun;
    held = memcmp(from + k, copies, n * sizeof(T)) == 0;
  }
  if (!held)
    std::fill(from, to, v);
}

// PlaceHistory with one value for every bar: the slots it sets, filled.
template <class H, class T>
void FillHistory(H* h, bool windowed, int32_t last, T v) {
  if (!h || !h->window)
    return;
  if (!windowed) {
    const int32_t end = last < h->capacity ? last : h->capacity - 1;
    if (end >= 1)
      FillSlots(h->window + 1, h->window + end + 1, v);
    h->cursor = h->window + (last < h->capacity ? last : h->capacity - 1);
  } else {
    // Bars last - kWindowBars .. last - 1 fill the lower slots, last - kWindowBars + 1 .. last
    // the upper ones: each range all of them or, early on, the first.
    const int32_t lower = last < kWindowBars ? last : kWindowBars;
    const int32_t upper = last + 1 < kWindowBars ? last + 1 : kWindowBars;
    FillSlots(h->window, h->window + lower, v);
    FillSlots(h->window + kHistoryStart, h->window + kHistoryStart + upper, v);
    h->cursor = h->window + kHistoryStart + last % kWindowBars;
  }
  h->lastBar = last;
}

// The variable's column: -1 for none.
int32_t VariableColumn(const SeriesPlan* plan, const VarDescriptor* d) {
  auto found = plan->variables.find(const_cast<VarDescriptor*>(d));
  return found != plan->variables.end() ? found->second.column : -1;
}

bool BlockColumn(const SeriesPlan* plan, int32_t c) {
  return c >= 0 && !plan->scalar[size_t(c)] && !plan->whole[size_t(c)];
}

void FindBlockVariables(const MachineEval* e, SeriesPlan* plan) {
  plan->blockVariables.clear();
  for (const RunContext* run : {static_cast<const RunContext*>(e->run),
                                static_cast<const RunContext*>(e->partner)})
    for (int32_t i = 0; run && i < run->variables.count; ++i) {
      auto* d = static_cast<VarDescriptor*>(run->variables.items[i]);
      const int32_t c = d->source || !d->history ? -1 : VariableColumn(plan, d);
      if (BlockColumn(plan, c))
        plan->blockVariables.emplace_back(d, c);
    }
}

// The slots of bars from..to - 1 in the histories of variables whose column holds one block:
// those bars' values are in the column now only.
void PlaceVariableBars(SeriesPlan* plan, Run& columns, int32_t last, int32_t from, int32_t to) {
  for (const auto& [d, c] : plan->blockVariables) {
    const bool windowed = (d->flags & 0x2000) != 0;
    const double* column = columns.At(c);
    if ((d->flags & 0x1F) == 2)
      PlaceHistoryBars(static_cast<BoolHistory*>(d->history), windowed, last, from, to,
                       [&](int32_t b) -> uint8_t { return column[b] != 0 ? 1 : 0; });
    else
      PlaceHistoryBars(static_cast<NumHistory*>(d->history), windowed, last, from, to,
                       [&](int32_t b) { return column[b]; });
  }
}

void PlaceVariables(RunContext* run, SeriesPlan* plan, int32_t last) {
  for (int32_t i = 0; i < run->variables.count; ++i) {
    auto* d = static_cast<VarDescriptor*>(run->variables.items[i]);
    if (d->source || !d->history)
      continue;
    const bool windowed = (d->flags & 0x2000) != 0;
    const int32_t c = VariableColumn(plan, d);
    const bool block = BlockColumn(plan, c);
    const double* column = c >= 0 ? plan->columns[size_t(c)].data() : nullptr;
    const bool scalar = c < 0 || plan->scalar[size_t(c)] != 0;
    if ((d->flags & 0x1F) == 2) {
      auto* h = static_cast<BoolHistory*>(d->history);
      const uint8_t carried = h->cursor ? *h->cursor : 0;
      if (block)
        PlaceHistoryEnd(h, windowed, last);
      else if (!column || scalar)
        FillHistory(h, windowed, last,
                    column ? uint8_t(column[0] != 0 ? 1 : 0) : carried);
      else
        PlaceHistory(h, windowed, last,
                     [&](int32_t b) -> uint8_t { return column[b] != 0 ? 1 : 0; });
    } else {
      auto* h = static_cast<NumHistory*>(d->history);
      const double carried = h->cursor ? *h->cursor : kNaN;
      if (block)
        PlaceHistoryEnd(h, windowed, last);
      else if (!column || scalar)
        FillHistory(h, windowed, last, column ? column[0] : carried);
      else
        PlaceHistory(h, windowed, last, [&](int32_t b) { return column[b]; });
    }
    d->barsAvailable = last;
  }
  for (int32_t i = 0; i < run->variables.count; ++i) {
    auto* d = static_cast<VarDescriptor*>(run->variables.items[i]);
    if (d->source)
      d->barsAvailable = d->source->barsAvailable;
  }
}

void PlaceViews(MachineEval* e, int32_t last) {
  RunContext* main = e->run;
  for (int32_t k = 0; k < main->steppedViewCount; ++k) {
    const int32_t slot = main->steppedViews[k];
    DataSetView v = GetDataSetView(main, slot);
    v.current = last;
    if (last > v.highest)
      v.highest = last;
    v.available = last;
    v.state = last == 0 ? kStepRestart : kStepNewBar;
    SetDataSetView(main, slot, v);
    if (e->partner)
      memcpy(&e->partner->dataSets[slot], &main->dataSets[slot], sizeof(DataSetRecord));
  }
}

void PlaceCrosses(SeriesPlan* plan, int32_t last) {
  for (const CrossUse& use : plan->crosses) {
    const double* l = plan->columns[size_t(use.left)].data();
    const double* r = plan->columns[size_t(use.right)].data();
    double* p = use.site->values;
    for (int32_t back = 0; back < 3; ++back) {
      int32_t b = last - back;
      p[2 * back] = b >= 0 ? l[b] : kNaN;
      p[2 * back + 1] = b >= 0 ? r[b] : kNaN;
    }
    use.site->counters[1] = last;
  }
}

// A style value as the plot setter keeps it: the width only from 0 to 70.
inline int32_t StyleOf(int k, double v) {
  int32_t x = MachineToInt(v);
  return k == 2 ? (x >= 0 && x <= 70 ? x : -1) : x;
}

// Room for the colour and width by bar of every plot that sets them.
void SizePlotStyles(SeriesPlan* plan, int32_t last) {
  const size_t count = plan->plots.size();
  for (int k = 0; k < 2; ++k) {
    auto& byBar = plan->styles[k];
    byBar.resize(count);
    for (size_t p = 0; p < count; ++p) {
      if (plan->plots[p].styles[k * 2] >= 0)
        byBar[p].resize(size_t(last) + 1);
      else
        byBar[p].clear();
    }
  }
}

// The plots' per-bar values and styles of bars from..to - 1 (bar 0 is the stack machine's).
void PlacePlotBars(MachineEval* e, SeriesPlan* plan, Run& run, int32_t from, int32_t to) {
  auto* slots = static_cast<PlotSlot*>(e->mainUnit->slots);
  if (from < 1)
    from = 1;
  for (size_t p = 0; p < plan->plots.size(); ++p) {
    const PlotUse& use = plan->plots[p];
    NumHistory* h = slots[p].values;
    if (h && h->window) {
      const double* v = use.value >= 0 ? run.At(use.value) : nullptr;
      const bool scalar = use.value >= 0 && plan->scalar[size_t(use.value)];
      const int32_t end = to < h->capacity ? to : h->capacity;
      if (v && !scalar)
        for (int32_t b = from; b < end; ++b)
          h->window[b] = v[b];
      else
        for (int32_t b = from; b < end; ++b)
          h->window[b] = v ? v[0] : kNaN;
    }
    for (int k = 0; k < 3; k += 2) {
      if (use.styles[k] < 0)
        continue;
      const double* v = run.At(use.styles[k]);
      const bool scalar = plan->scalar[size_t(use.styles[k])] != 0;
      int32_t* byBar = plan->styles[k / 2][p].data();
      for (int32_t b = from; b < to; ++b)
        byBar[b] = StyleOf(k, v[scalar ? 0 : b]);
    }
  }
}

// The styles and position the last bar leaves.
void PlacePlotEnd(MachineEval* e, SeriesPlan* plan, Run& run, int32_t last) {
  auto* slots = static_cast<PlotSlot*>(e->mainUnit->slots);
  for (size_t p = 0; p < plan->plots.size(); ++p) {
    const PlotUse& use = plan->plots[p];
    PlotSlot& slot = slots[p];
    for (int k = 0; k < 3; ++k) {
      slot.styles[k] = -1;
      if (use.styles[k] >= 0) {
        const double* v = run.At(use.styles[k]);
        slot.styles[k] = StyleOf(k, v[plan->scalar[size_t(use.styles[k])] ? 0 : last]);
      }
    }
    slot.position = 0;
    if (use.position >= 0) {
      const double* v = run.At(use.position);
      slot.position = MachineToInt(v[plan->scalar[size_t(use.position)] ? 0 : last]);
    }
  }
}

void ClearOrderBars(MachineEval* e, int32_t from, int32_t to);

bool ViewsConvert(const RunContext* run) {
  for (int32_t slot = 0; run && slot < kRunDataSets; ++slot)
    if (GetDataSetView(run, slot).convert)
      return true;
  return false;
}

}  // namespace

int machine_start_series(MachineEval* e, SeriesPlan* plan, int32_t last) {
  if (!SeriesPlanLeads(plan) || !SeriesPlanFits(plan, e) || last < 1 || !e->barSet ||
      e->currentBar != 0 || ViewsConvert(e->run) || ViewsConvert(e->partner))
    return -1;
  Run run(e, plan, last + 1);
  run.Columns();
  for (int32_t from = 0; from <= last; from += kBlockBars) {
    run.Bars(from, last + 1 - from < kBlockBars ? last + 1 : from + kBlockBars);
    for (const Step& s : plan->steps)
      run.Execute(s);
  }
  plan->prefixColumns.clear();
  for (VarDescriptor* d : plan->prefixVariables)
    plan->prefixColumns.push_back(plan->columns[size_t(plan->variables[d].column)].data());
  plan->prefixCellColumns.clear();
  for (const Cell& cell : plan->prefixCellStack)
    plan->prefixCellColumns.push_back(plan->columns[size_t(cell.column)].data());
  SeriesPrefix& p = plan->prefix;
  p.cellCount = int32_t(plan->prefixCells.size());
  p.cellKinds = plan->prefixCells.data();
  p.cellColumns = plan->prefixCellColumns.data();
  p.cellScalar = plan->prefixCellScalar.data();
  p.cellVariables = plan->prefixCellVariables.data();
  p.resume = plan->resume;
  p.count = int32_t(plan->prefixVariables.size());
  p.last = last;
  p.variables = plan->prefixVariables.data();
  p.columns = plan->prefixColumns.data();
  p.scalar = plan->prefixScalar.data();
  p.truth = plan->prefixTruth.data();
  e->prefix = &p;
  return 0;
}

void machine_end_series(MachineEval* e) {
  if (e)
    e->prefix = nullptr;
}

int machine_calc_series(MachineEval* e, SeriesPlan* plan, int32_t last, SeriesBlockHook hook,
                        void* context) {
  if (!SeriesPlanUsable(plan) || !SeriesPlanFits(plan, e) || last < 1 || !e->barSet ||
      e->currentBar != 0 || ViewsConvert(e->run) || ViewsConvert(e->partner))
    return -1;
  // Room for the last bar in every per-bar array and full history, as the first bar makes it.
  if (int rc = machine_first_bar(e, last))
    return rc;
  Run run(e, plan, last + 1);
  run.Columns();
  // Every step over a block of bars before the next block; the steps of a block read earlier
  // bars of the blocks before in whole columns.
  SizePlotStyles(plan, last);
  FindBlockVariables(e, plan);
  for (int32_t from = 0; from <= last; from += kBlockBars) {
    const int32_t to = last + 1 - from < kBlockBars ? last + 1 : from + kBlockBars;
    run.Bars(from, to);
    for (const Step& s : plan->steps)
      run.Execute(s);
    PlacePlotBars(e, plan, run, from, to);
    PlaceVariableBars(plan, run, last, from, to);
    // The block's order records start empty, as each bar's start leaves them on the stack
    // machine; machine_series_orders sets those of the orders raised.
    ClearOrderBars(e, from < 1 ? 1 : from, to);
    plan->blockFrom = from;
    if (hook)
      hook(context, from < 1 ? 1 : from, to);
  }
  PlaceVariables(e->run, plan, last);
  if (e->partner)
    PlaceVariables(e->partner, plan, last);
  PlaceViews(e, last);
  PlaceCrosses(plan, last);
  PlacePlotEnd(e, plan, run, last);
  e->top = e->stack + kMachineStackBase;
  e->temps = e->tempSlots + kMachineTempBase;
  e->currentBar = last;
  return 0;
}

namespace {

inline bool OrderBarInside(const NumHistory* h, int32_t bar) {
  return h && h->window && bar >= 0 && bar < h->capacity;
}

void ClearOrderBars(MachineEval* e, int32_t from, int32_t to) {
  if (e->program->mode != 2 || !e->mainUnit->slots)
    return;
  auto* slots = static_cast<OrderSlot*>(e->mainUnit->slots);
  for (int32_t o = 0; o < e->program->orderCount; ++o) {
    OrderSlot& order = slots[o];
    if (BoolHistory* h = order.fired; h && h->window)
      for (int32_t b = from; b < to && b < h->capacity; ++b)
        h->window[b] = 0;
    for (NumHistory* h : {order.quantity, order.price})
      if (h && h->window)
        for (int32_t b = from; b < to && b < h->capacity; ++b)
          h->window[b] = kNaN;
  }
}

}  // namespace

int32_t machine_series_next_order(const SeriesPlan* plan, int32_t bar, int32_t to) {
  int32_t next = to;
  for (const OrderUse& use : plan->orders) {
    if (use.mask < 0)
      return bar;
    const size_t c = size_t(use.mask);
    const double* data = plan->columns[c].data();
    if (plan->scalar[c]) {
      if (data[0] != 0)
        return bar;
      continue;
    }
    const int32_t base = plan->whole[c] ? 0 : plan->blockFrom;
    for (int32_t b = bar; b < next; ++b)
      if (data[b - base] != 0) {
        next = b;
        break;
      }
  }
  return next;
}

void machine_series_orders(MachineEval* e, const SeriesPlan* plan, int32_t bar) {
  // A column's value at the bar: whole columns hold every bar, the others the block's.
  auto at = [&](int32_t c) {
    const double* data = plan->columns[size_t(c)].data();
    if (plan->scalar[size_t(c)])
      return data[0];
    return plan->whole[size_t(c)] ? data[bar] : data[bar - plan->blockFrom];
  };
  for (const OrderUse& use : plan->orders) {
    if (use.mask >= 0 && at(use.mask) == 0)
      continue;
    OrderSlot* order = use.slot;
    if (order->fired && order->fired->window && bar < order->fired->capacity)
      order->fired->window[bar] = 1;
    const double price = use.price >= 0 ? at(use.price) : 0.0;
    const double quantity = use.quantity >= 0 ? at(use.quantity) : 0.0;
    if (use.price >= 0 && OrderBarInside(order->price, bar))
      order->price->window[bar] = price;
    if (use.quantity >= 0 && OrderBarInside(order->quantity, bar))
      order->quantity->window[bar] = quantity;
    if (!Nan2(price, quantity) && e->onOrder)
      e->onOrder(e, order, bar);
  }
}
