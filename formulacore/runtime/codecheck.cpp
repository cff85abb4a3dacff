// The check of compiled code before it runs: the unit's tables, every operand against its
// opcode and its table, then an abstract run of every path with a typed stack, and across the
// loaded units the calls between them.
#include "formulacore/codecheck.h"

#include <strings.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "formulacore/builtins.h"
#include "formulacore/codeunit.h"
#include "formulacore/containers.h"
#include "formulacore/opcodeinfo.h"
#include "formulacore/opcodes.h"

namespace {

struct Cell {
  char kind;  // a StackCell
  int32_t value;  // an integer cell's constant
  bool constant;  // a number pushed by a constant
  double number;  // that constant
};

const int32_t kMaxDataSet = 100;
const int32_t kMaxDataView = 100;
const int32_t kMaxDimensions = 10;

// The storage a descriptor of those type flags gets: true/false, string, else numbers.
char StorageOfFlags(uint32_t flags) {
  switch (flags & 0x1F) {
    case 2: return 'b';
    case 8: return 's';
    default: return 'n';
  }
}

bool KindFits(OperandNeed need, uint8_t kind, bool hasResult) {
  switch (need) {
    case kNeedNothing: return kind == 0;
    case kNeedVariable: return kind == 6 || kind == 7 || (kind == 5 && hasResult);
    case kNeedResult: return kind == 5 && hasResult;
    case kNeedInput: return kind == 6;
    case kNeedDimension: return kind == 8;
    case kNeedElement: return kind == 9;
    case kNeedText: return kind == 3;
    case kNeedBuiltin: return kind == 10;
    case kNeedFunction: return kind == 11;
    case kNeedDataView: return kind == 12 || kind == 13;
    case kNeedSwitch: return kind == 14;
    case kNeedCross: return kind == 16;
    case kNeedPlot: return kind == 18;
    case kNeedSearch: return kind == 19;
    case kNeedOrder: return kind == 20;
    case kNeedRegion: return kind == 21;
    case kNeedPlots: return kind == 22;
    case kNeedConstBool: return kind == 0 || kind == 1;
    case kNeedConstNum: return kind == 0 || kind == 2;
    case kNeedConstInt: return kind == 0 || kind == 4;
    case kNeedJump: return kind == 0 || kind == 15;
    case kNeedInitCall: return kind == 0 || kind == 17;
  }
  return false;
}

// The stack use of one walk: its deepest point and, for every call out of it, the stack
// below the call.
struct StackUse {
  int64_t bytes = 0;
  int32_t temps = 0;
};

struct CallSite {
  int32_t record;
  StackUse below;
};

struct Checker {
  const CodeUnit* unit;
  CodeCheckFailure* failure;
  std::vector<int8_t> seen;  // per record: 0 unvisited, 1 visited
  std::vector<std::string> shapes;  // per record: the stack kinds on arrival
  StackUse deepest;
  std::vector<CallSite> calls;  // EXTFUNC records with the stack they leave below the callee
  std::vector<CallSite> inits;  // CALLINITVAR records likewise

  bool Fail(int32_t record, const char* reason) {
    if (failure) {
      failure->record = record;
      failure->reason = reason;
    }
    return false;
  }

  bool HasResult() const {
    return unit->mode == 3 && !(unit->typeFlags & 1) && KindOfBits(unit->typeFlags) != 0;
  }

  static char KindOfBits(uint32_t bits) {
    switch (bits & 0x1F) {
      case 2: return kCellBool;
      case 4: return kCellNum;
      case 8: return kCellStr;
      default: return 0;
    }
  }
  static char KindOfLetter(char letter) {
    switch (letter) {
      case 'B': case 'b': return kCellBool;
      case 'N': case 'n': return kCellNum;
      case 'S': case 's': return kCellStr;
      default: return 0;
    }
  }

  int32_t Dimensions(const UnitCode& code) const {
    if (code.operandKind == 7 || code.operandKind == 9)
      return unit->variables[code.a].dimensionCount;
    if (code.operandKind == 6)
      return unit->inputs[code.a].dimensionCount;
    return 0;
  }

  // The unit's own tables: dimension counts and sizes, element counts, the plot map.
  bool CheckTables() {
    const int64_t kMaxElements = int64_t(kMaxUnitElements);
    int64_t elements = 0;
    for (int32_t v = 0; v < unit->variableCount; ++v) {
      const UnitVariable& variable = unit->variables[v];
      if (variable.dimensionCount < 0 || variable.dimensionCount > kMaxDimensions ||
          variable.dataNumber < 0 || variable.dataNumber > kMaxDataSet)
        return Fail(-1, "a variable's data number or dimension count out of range");
      int64_t count = 1;
      for (int32_t d = 0; d < variable.dimensionCount; ++d) {
        if (variable.dimensions[d] < 0)
          return Fail(-1, "a negative array size");
        count *= variable.dimensions[d];
        if (count > kMaxElements)
          return Fail(-1, "an array beyond the element limit");
      }
      elements += count;
      if (elements > kMaxElements)
        return Fail(-1, "the unit's variables exceed the element limit");
    }
    for (int32_t k = 0; k < unit->inputCount; ++k)
      if (unit->inputs[k].dimensionCount < 0 || unit->inputs[k].dimensionCount > kMaxDimensions)
        return Fail(-1, "an input's dimension count out of range");
    for (int32_t f = 0; f < unit->functionCount; ++f) {
      const UnitFunction& function = unit->functions[f];
      if (function.argCount < 0 || (function.argCount > 0 && !function.argTypes))
        return Fail(-1, "a called function's arguments out of range");
      for (int32_t k = 0; k < function.argCount; ++k)
        if (function.argDimensions[k] < 0 || function.argDimensions[k] > kMaxDimensions)
          return Fail(-1, "a called function's dimension count out of range");
    }
    // Each cross slot and each region has records of its own, so neither outnumbers the code.
    if (unit->crossSlots < 0 || unit->crossSlots > unit->codeCount || unit->guardCount < 0 ||
        unit->guardCount > unit->codeCount)
      return Fail(-1, "more cross slots or regions than records");
    if (unit->plotCount < 0 || unit->plotCount > 99)
      return Fail(-1, "plot count out of range");
    if ((unit->mode == 0 || unit->mode == 4) && unit->plotCount > 0) {
      for (uint8_t slot : unit->plotMap)
        if (slot != 255 && slot >= unit->plotCount)
          return Fail(-1, "a plot number mapped outside the plot slots");
    }
    if (unit->mode == 2 && unit->orderCount < 0)
      return Fail(-1, "order count out of range");
    return true;
  }

  bool CheckOperands(int32_t i) {
    const UnitCode& code = unit->codes[i];
    if (code.opcode >= kFormulaOpcodeCount)
      return Fail(i, "unknown opcode");
    if (code.dataSet > kMaxDataSet)
      return Fail(i, "data set beyond 100");
    if (!KindFits(kOpcodeInfo[code.opcode].operand, code.operandKind, HasResult()))
      return Fail(i, "operand kind that does not suit the opcode");
    switch (code.operandKind) {
      case 3:
        if (code.a < 0 || code.a >= unit->poolSize)
          return Fail(i, "pool offset outside the pool");
        break;
      case 6:
        if (code.a < 0 || code.a >= unit->inputCount)
          return Fail(i, "input slot outside the table");
        break;
      case 7:
      case 9:
        if (code.a < 0 || code.a >= unit->variableCount)
          return Fail(i, "variable slot outside the table");
        if (code.operandKind == 9 && unit->variables[code.a].dimensionCount == 0)
          return Fail(i, "element binding of a variable that is no array");
        break;
      case 8:
        if (code.a < 0 || code.a >= unit->inputCount || code.b < 0 ||
            code.b >= unit->inputs[code.a].dimensionCount)
          return Fail(i, "input dimension outside the table");
        break;
      case 11:
        if (code.a < 0 || code.a >= unit->functionCount)
          return Fail(i, "function slot outside the table");
        break;
      case 12:
      case 13:
        if (code.a < 0 || code.a > kMaxDataView)
          return Fail(i, "data view outside the table");
        break;
      case 14: {
        int64_t target = int64_t(i) + code.b;
        if (code.a < 0 || code.a > kMaxDataView || target <= i || target >= unit->codeCount ||
            unit->codes[target].opcode != XA_CDOP_DATASET_RESTORE)
          return Fail(i, "data-set switch without its restore");
        break;
      }
      case 16:
        if (code.a < 0 || code.a >= unit->crossSlots)
          return Fail(i, "cross slot outside the table");
        break;
      case 18:
        if ((unit->mode != 0 && unit->mode != 4) || code.a < 0 || code.a >= unit->plotCount)
          return Fail(i, "plot slot outside the table");
        break;
      case 19:
        if (unit->mode != 1 || unit->searchFlag <= 0)
          return Fail(i, "search result outside a search with a result");
        break;
      case 20:
        if (unit->mode != 2 || code.a < 0 || code.a >= unit->orderCount)
          return Fail(i, "order slot outside the table");
        break;
      case 21:
        if (code.a < 1 || code.a > unit->guardCount)
          return Fail(i, "guard slot outside the table");
        break;
      case 22:
        if (unit->mode != 4 && unit->mode != 0)
          return Fail(i, "plot slots outside a plot formula");
        break;
      case 10: {
        const BuiltinDef* table = code.a ? LibraryBuiltins() : HostBuiltins();
        int32_t size = code.a ? kLibraryBuiltinCount : kHostBuiltinCount;
        if (code.b < 0 || code.b >= size || !table[code.b].name)
          return Fail(i, "built-in outside its table");
        break;
      }
      default:
        break;
    }
    // A variable's storage suits the opcode: its type, and an element or the whole.
    if (code.operandKind == 5 || code.operandKind == 6 || code.operandKind == 7 ||
        code.operandKind == 9) {
      uint32_t flags = code.operandKind == 5   ? unit->typeFlags
                       : code.operandKind == 6 ? unit->inputs[code.a].typeFlags
                                               : unit->variables[code.a].typeFlags;
      const OpcodeInfo& info = kOpcodeInfo[code.opcode];
      char storage = info.storage;
      int array = info.array;
      if (storage && storage != StorageOfFlags(flags))
        return Fail(i, "a variable of another type than the opcode's");
      if (array >= 0 && (Dimensions(code) > 0) != (array == 1))
        return Fail(i, "an array opcode on a plain variable, or a plain one on an array");
    }
    if (code.opcode == XA_CDOP_JUMP || code.opcode == XA_CDOP_JUMP_FALSE ||
        code.opcode == XA_CDOP_JUMP_TRUE || code.opcode == XA_CDOP_CALLINITVAR) {
      int64_t target = int64_t(i) + code.a;
      if (target < 0 || target >= unit->codeCount)
        return Fail(i, "jump outside the code");
    }
    return true;
  }

  static bool Pop(std::vector<Cell>& stack, char kind) {
    if (stack.empty())
      return false;
    char top = stack.back().kind;
    if (top != kind && !(kind == kCellStr && top == kCellTemp))
      return false;
    stack.pop_back();
    return true;
  }

  // The built-in's arguments, from the top of the stack down, and its result.
  bool CallBuiltin(int32_t i, std::vector<Cell>& stack) {
    const UnitCode& code = unit->codes[i];
    const BuiltinDef* def = &(code.a ? LibraryBuiltins() : HostBuiltins())[code.b];
    int32_t count = def->minArgs;
    if (def->argMode != kArgsFixed) {
      if (stack.empty() || stack.back().kind != kCellInt)
        return Fail(i, "built-in call without its argument count");
      count = stack.back().value;
      stack.pop_back();
      if (count < 0 || count > 256)
        return Fail(i, "argument count out of range");
    }
    if (count == 1 && def->argMode == kArgsFixed && def->argTypes[0] == 'V')
      count = 0;
    for (int32_t k = count - 1; k >= 0; --k) {
      char letter = BuiltinArgLetter(def, k);
      if (letter == 'b' || letter == 'n' || letter == 's' || letter == 'x') {
        if (!Pop(stack, kCellDesc))
          return Fail(i, "series argument without its descriptor");
      } else if (letter == 'X') {
        if (stack.empty() || stack.back().kind != kCellInt)
          return Fail(i, "any-type argument without its type");
        char kind = KindOfLetter(char(stack.back().value));
        stack.pop_back();
        if (!kind || !Pop(stack, kind))
          return Fail(i, "any-type argument of another type");
      } else if (char kind = KindOfLetter(letter)) {
        if (!Pop(stack, kind))
          return Fail(i, "argument of the wrong kind");
      }
    }
    if (char result = KindOfLetter(def->returnType))
      stack.push_back({result == kCellStr ? char(kCellTemp) : result, 0});
    return true;
  }

  bool CallFunction(int32_t i, std::vector<Cell>& stack) {
    const UnitFunction& function = unit->functions[unit->codes[i].a];
    for (int32_t k = function.argCount - 1; k >= 0; --k) {
      uint32_t flags = uint32_t(function.argTypes[k]);
      char kind = (flags & 0x160) ? char(kCellAddr) : KindOfBits(flags);
      if (!kind || !Pop(stack, kind))
        return Fail(i, "user-function argument of the wrong kind");
    }
    if (!(function.typeFlags & 1))
      if (char result = KindOfBits(function.typeFlags))
        stack.push_back({result == kCellStr ? char(kCellTemp) : result, 0});
    return true;
  }

  // A paint bar pops its two counts, constants on top: P (prices plus one) above T (P plus the
  // style values); then the style values, then two or four prices when the slots hold them.
  // The statement's shift and the prices of a paint bar without a name lie below and are
  // not popped by that rule; the run drops them with the statement, so every cell left must
  // be a number of this statement, and the stack is empty after it.
  bool PaintBar(int32_t i, std::vector<Cell>& stack) {
    auto count = [&](int32_t* out) {
      if (stack.empty() || stack.back().kind != kCellNum || !stack.back().constant)
        return false;
      double number = stack.back().number;
      if (!(number > -1e6 && number < 1e6))
        return false;
      *out = int32_t(number);
      stack.pop_back();
      return true;
    };
    int32_t p = 0, t = 0;
    if (!count(&p) || !count(&t))
      return Fail(i, "a paint bar without its constant counts");
    if (t == 2 && p == 0)
      p = 3;
    int32_t styles = t - p;
    for (int32_t k = 0; styles >= 1 && styles <= 3 && k < styles; ++k)
      if (!Pop(stack, kCellNum))
        return Fail(i, "a paint bar without its style values");
    if (unit->plotCount == 0)
      return Rest(i, stack);
    int32_t prices = p == 3 ? 2 : p == 5 ? 4 : 0;
    if (prices > unit->plotCount)
      return Fail(i, "a paint bar with more prices than plot slots");
    for (int32_t k = 0; k < prices; ++k)
      if (!Pop(stack, kCellNum))
        return Fail(i, "a paint bar without its prices");
    return Rest(i, stack);
  }
  bool Rest(int32_t i, std::vector<Cell>& stack) {
    if (stack.size() > 9)
      return Fail(i, "a paint bar over more cells than its statement pushes");
    for (const Cell& cell : stack)
      if (cell.kind != kCellNum)
        return Fail(i, "a paint bar over cells that are no numbers");
    stack.clear();
    return true;
  }

  // Applies one record's stack effect, as its row of the opcode table gives it; false with
  // the failure set.
  bool Step(int32_t i, std::vector<Cell>& stack) {
    const UnitCode& code = unit->codes[i];
    const OpcodeInfo& info = kOpcodeInfo[code.opcode];
    switch (info.effect) {
      case kEffectCells: case kEffectConstant: break;
      case kEffectBuiltin: return CallBuiltin(i, stack);
      case kEffectFunction: return CallFunction(i, stack);
      case kEffectPaintBar: return PaintBar(i, stack);
      case kEffectHalt: case kEffectRefused: return Fail(i, "opcode that cannot run");
    }
    Cell last{};
    for (const char* k = info.taken; *k; ++k) {
      if (*k == kCellIndexes) {
        for (int32_t n = Dimensions(code); n > 0; --n)
          if (!Pop(stack, kCellNum))
            return Fail(i, "array index missing");
        continue;
      }
      if (!stack.empty())
        last = stack.back();
      if (!Pop(stack, *k))
        return Fail(i, "operand of the wrong kind");
    }
    if (info.left == kCellSame) {
      stack.push_back(last);
    } else if (info.effect == kEffectConstant && info.left == kCellNum) {
      // The double is kept in the bytes of A and B.
      uint8_t bytes[8];
      memcpy(bytes, &code.a, 4);
      memcpy(bytes + 4, &code.b, 4);
      double number = 0;
      memcpy(&number, bytes, 8);
      stack.push_back({kCellNum, 0, true, number});
    } else if (info.effect == kEffectConstant) {
      stack.push_back({info.left, code.a});
    } else if (info.left) {
      stack.push_back({info.left, 0});
    }
    return true;
  }

  static std::string Shape(const std::vector<Cell>& stack) {
    std::string shape;
    for (const Cell& cell : stack)
      shape += cell.kind;
    return shape;
  }

  // The shape with temporary strings read as strings, for a result that may be either.
  static std::string Plain(std::string shape) {
    std::replace(shape.begin(), shape.end(), char(kCellTemp), char(kCellStr));
    return shape;
  }

  static StackUse Use(const std::vector<Cell>& stack) {
    StackUse use;
    for (const Cell& cell : stack) {
      use.bytes += StackCellBytes(cell.kind);
      use.temps += cell.kind == kCellTemp;
    }
    return use;
  }

  void Note(const StackUse& use) {
    deepest.bytes = std::max(deepest.bytes, use.bytes);
    deepest.temps = std::max(deepest.temps, use.temps);
  }

  // Runs every path from `start`; a record met again must see the same stack kinds. In a
  // plain walk (region 0) HALT must see `end`. In a region's walk the region's END must see
  // `end`, and HALT is not reached.
  bool Walk(int32_t start, std::vector<Cell> initial, const std::string& end, int32_t region) {
    std::vector<std::pair<int32_t, std::vector<Cell>>> pending;
    pending.push_back({start, std::move(initial)});
    while (!pending.empty()) {
      int32_t i = pending.back().first;
      std::vector<Cell> stack = std::move(pending.back().second);
      pending.pop_back();
      for (;;) {
        if (i < 0 || i >= unit->codeCount)
          return Fail(i, "the code runs past its end");
        std::string shape = Shape(stack);
        if (seen[i]) {
          if (shapes[i] != shape)
            return Fail(i, "paths meet with different stacks");
          break;
        }
        seen[i] = 1;
        shapes[i] = shape;
        const UnitCode& code = unit->codes[i];
        StackUse use = Use(stack);
        Note(use);
        if (use.bytes > kValueStackBytes || use.temps > kTemporaryStrings)
          return Fail(i, "the value stack or the temporary strings overflow");
        if (code.opcode == XA_CDOP_HALT) {
          if (region)
            return Fail(i, "a region that reaches HALT before its end");
          if (Plain(shape) != end)
            return Fail(i, "HALT with another stack than the unit's result");
          break;
        }
        if (region && code.opcode == XA_CDOP_CRAZY_FNCCALL_END && code.a == region) {
          if (Plain(shape) != end)
            return Fail(i, "a region that ends with another stack than its result");
          break;
        }
        if (code.opcode == XA_CDOP_EXTFUNC)
          calls.push_back({i, use});
        if (code.opcode == XA_CDOP_CALLINITVAR)
          inits.push_back({i, use});
        if (!Step(i, stack))
          return false;
        if (code.opcode == XA_CDOP_JUMP) {
          i += code.a;
          continue;
        }
        if (code.opcode == XA_CDOP_JUMP_FALSE || code.opcode == XA_CDOP_JUMP_TRUE)
          pending.push_back({i + code.a, stack});
        ++i;
      }
    }
    return true;
  }

  void Restart() {
    std::fill(seen.begin(), seen.end(), 0);
  }
};

// What the whole-unit check found out for the checks across units.
struct UnitProfile {
  StackUse own;  // the deepest point of the unit's own code
  std::vector<CallSite> calls;
};

int CheckOneUnit(const CodeUnit* unit, CodeCheckFailure* failure, UnitProfile* profile) {
  if (failure) {
    failure->record = -1;
    failure->reason = "";
  }
  if (!unit || unit->codeCount < 0 || (unit->codeCount > 0 && !unit->codes) ||
      unit->inputCount < 0 || unit->variableCount < 0 || unit->functionCount < 0 ||
      unit->guardCount < 0)
    return errno = EINVAL;
  Checker checker{unit, failure, std::vector<int8_t>(size_t(unit->codeCount)),
                  std::vector<std::string>(size_t(unit->codeCount)), {}, {}, {}};
  if (!checker.CheckTables())
    return EBADF;
  for (int32_t i = 0; i < unit->codeCount; ++i)
    if (!checker.CheckOperands(i))
      return EBADF;
  if (unit->codeCount == 0)
    return 0;
  // The run pushes the inputs in order (a function's references, arrays and series by
  // address); a function leaves its result on the stack.
  bool function = unit->mode == 3;
  std::vector<Cell> inputs;
  for (int32_t i = 0; i < unit->inputCount; ++i) {
    uint32_t flags = unit->inputs[i].typeFlags;
    char kind = function && (flags & 0x160) ? char(kCellAddr) : Checker::KindOfBits(flags);
    inputs.push_back({kind ? kind : char(kCellNum), 0});
  }
  std::string result;
  if (checker.HasResult())
    result = Checker::KindOfBits(unit->typeFlags);
  if (!checker.Walk(0, inputs, result, 0))
    return EBADF;
  // Each initialisation call runs its subroutine from an empty stack of its own, on top of
  // what lies below the call.
  std::vector<CallSite> inits = checker.inits;
  // A subroutine that reaches an initialisation call of its unit would run again on every
  // evaluation of the first bar, without end.
  for (const CallSite& site : inits) {
    std::vector<uint8_t> visited(size_t(unit->codeCount));
    std::vector<int32_t> pending = {site.record + unit->codes[site.record].a};
    while (!pending.empty()) {
      int32_t i = pending.back();
      pending.pop_back();
      while (i >= 0 && i < unit->codeCount && !visited[size_t(i)]) {
        visited[size_t(i)] = 1;
        const UnitCode& code = unit->codes[i];
        if (code.opcode == XA_CDOP_CALLINITVAR)
          return checker.Fail(i, "an initialisation subroutine that calls one of its unit"),
                 EBADF;
        if (code.opcode == XA_CDOP_HALT)
          break;
        if (code.opcode == XA_CDOP_JUMP) {
          i += code.a;
          continue;
        }
        if (code.opcode == XA_CDOP_JUMP_FALSE || code.opcode == XA_CDOP_JUMP_TRUE)
          pending.push_back(i + code.a);
        ++i;
      }
    }
  }
  StackUse initDeepest;
  for (const CallSite& site : inits) {
    StackUse saved = checker.deepest;
    checker.deepest = {};
    if (!checker.Walk(site.record + unit->codes[site.record].a, {}, std::string(), 0))
      return EBADF;
    initDeepest.bytes = std::max(initDeepest.bytes, site.below.bytes + checker.deepest.bytes);
    initDeepest.temps = std::max(initDeepest.temps, site.below.temps + checker.deepest.temps);
    checker.deepest = saved;
  }
  // Each region: one BEGIN per number; from it every path reaches its END with the
  // region's result on top of an empty stack, as when the regions are run after HALT.
  std::vector<int32_t> begins(size_t(unit->guardCount) + 1, -1);
  for (int32_t i = 0; i < unit->codeCount; ++i) {
    const UnitCode& code = unit->codes[i];
    if (code.opcode != XA_CDOP_CRAZY_FNCCALL_BEGIN)
      continue;
    if (begins[size_t(code.a)] >= 0)
      return checker.Fail(i, "a region begins twice"), EBADF;
    begins[size_t(code.a)] = i;
  }
  // Regions run after HALT, on top of the unit's result.
  int64_t resultBytes = result.empty() ? 0 : StackCellBytes(result[0]);
  int32_t resultTemps = result == "s" ? 1 : 0;
  StackUse regionDeepest;
  for (int32_t region = 1; region <= unit->guardCount; ++region) {
    int32_t begin = begins[size_t(region)];
    if (begin < 0)
      continue;
    char kind = Checker::KindOfBits(uint32_t(unit->codes[begin].b));
    std::string end = kind ? std::string(1, kind) : std::string();
    Checker walker{unit, failure, std::vector<int8_t>(size_t(unit->codeCount)),
                   std::vector<std::string>(size_t(unit->codeCount)), {}, {}, {}};
    if (!walker.Walk(begin + 1, {}, end, region))
      return EBADF;
    regionDeepest.bytes = std::max(regionDeepest.bytes, walker.deepest.bytes);
    regionDeepest.temps = std::max(regionDeepest.temps, walker.deepest.temps);
    for (CallSite site : walker.calls) {
      site.below.bytes += resultBytes;
      site.below.temps += resultTemps;
      checker.calls.push_back(site);
    }
  }
  if (profile) {
    StackUse own = checker.deepest;
    own.bytes = std::max({own.bytes, initDeepest.bytes, resultBytes + regionDeepest.bytes});
    own.temps = std::max({own.temps, initDeepest.temps, resultTemps + regionDeepest.temps});
    profile->own = own;
    profile->calls = checker.calls;
  }
  return 0;
}

}  // namespace

int CheckUnitCode(const CodeUnit* unit, CodeCheckFailure* failure) {
  int rc = CheckOneUnit(unit, failure, nullptr);
  if (failure)
    failure->unit = -1;
  return rc;
}

namespace {

// Bytes of one history of the type: its slots and its record; a string history also makes
// one string item per slot, each a block of its own.
int64_t HistoryBytes(uint32_t flags) {
  switch (flags & 0x1F) {
    case 2: return int64_t(kHistorySlots) * 1 + 64;
    case 8:
      return int64_t(kHistorySlots) * int64_t(sizeof(StringItem*) + sizeof(StringItem) + 16) + 64;
    default: return int64_t(kHistorySlots) * int64_t(sizeof(double)) + 64;
  }
}

// What binding one run unit of the unit asks: a history per input and plain variable, one per
// element of an array. The element counts are within their limit by the unit's own check.
int64_t UnitStorage(const CodeUnit* unit) {
  int64_t bytes = 0;
  for (int32_t k = 0; k < unit->inputCount; ++k)
    bytes += HistoryBytes(unit->inputs[k].typeFlags);
  for (int32_t v = 0; v < unit->variableCount; ++v) {
    const UnitVariable& variable = unit->variables[v];
    int64_t elements = 1;
    for (int32_t d = 0; d < variable.dimensionCount; ++d)
      elements *= variable.dimensions[d];
    bytes += (variable.dimensionCount > 0 ? elements : 1) * HistoryBytes(variable.typeFlags);
  }
  return bytes;
}

}  // namespace

int CheckLoadedUnits(CodeUnit* const* units, int32_t count, CodeCheckFailure* failure) {
  if (failure) {
    failure->unit = -1;
    failure->record = -1;
    failure->reason = "";
  }
  if (count < 0 || (count > 0 && !units))
    return errno = EINVAL;
  auto fail = [&](int32_t unit, const char* reason) {
    if (failure) {
      failure->unit = unit;
      failure->record = -1;
      failure->reason = reason;
    }
    return EBADF;
  };
  std::vector<UnitProfile> profiles(static_cast<size_t>(count));
  for (int32_t u = 0; u < count; ++u) {
    if (int rc = CheckOneUnit(units[u], failure, &profiles[size_t(u)])) {
      if (failure)
        failure->unit = u;
      return rc;
    }
  }
  // Each called-function entry names the first loaded function unit of its name, as the
  // linker binds it; an entry without one is left to the linker's message.
  std::vector<std::vector<int32_t>> targets(static_cast<size_t>(count));
  for (int32_t u = 0; u < count; ++u) {
    const CodeUnit* unit = units[u];
    targets[size_t(u)].assign(size_t(unit->functionCount), -1);
    for (int32_t f = 0; f < unit->functionCount; ++f) {
      const char* name = unit->functions[f].name;
      for (int32_t t = 0; name && t < count; ++t)
        if (units[t]->mode == 3 && units[t]->name && strcasecmp(units[t]->name, name) == 0) {
          targets[size_t(u)][size_t(f)] = t;
          break;
        }
    }
  }
  // No cycles: a depth-first walk in which no unit is met again while it is open. Units are
  // finished callee first, so the totals below can be summed in that order.
  std::vector<int8_t> state(static_cast<size_t>(count));  // 0 new, 1 open, 2 done
  std::vector<int32_t> order;
  for (int32_t root = 0; root < count; ++root) {
    if (state[size_t(root)])
      continue;
    std::vector<std::pair<int32_t, int32_t>> path = {{root, 0}};
    state[size_t(root)] = 1;
    while (!path.empty()) {
      int32_t u = path.back().first;
      int32_t& next = path.back().second;
      if (next == int32_t(targets[size_t(u)].size())) {
        state[size_t(u)] = 2;
        order.push_back(u);
        path.pop_back();
        continue;
      }
      int32_t t = targets[size_t(u)][size_t(next++)];
      if (t < 0 || state[size_t(t)] == 2)
        continue;
      if (state[size_t(t)] == 1)
        return fail(u, "the called functions call each other in a cycle");
      state[size_t(t)] = 1;
      path.push_back({t, 0});
    }
  }
  // Run units (one per unit and per call site, recursively) and the stack a call chain takes.
  std::vector<int64_t> runUnits(static_cast<size_t>(count));
  std::vector<int64_t> histories(static_cast<size_t>(count));
  std::vector<int64_t> storage(static_cast<size_t>(count));
  std::vector<StackUse> totals(static_cast<size_t>(count));
  for (int32_t u : order) {
    const CodeUnit* unit = units[u];
    int64_t made = 1;
    int64_t kept = int64_t(unit->inputCount) + unit->variableCount;
    int64_t bytes = UnitStorage(unit);
    for (int32_t i = 0; i < unit->codeCount; ++i) {
      const UnitCode& code = unit->codes[i];
      if (code.operandKind != 11)
        continue;
      int32_t t = targets[size_t(u)][size_t(code.a)];
      if (t < 0)
        continue;
      made = std::min<int64_t>(made + runUnits[size_t(t)], int64_t(kMaxRunUnits) + 1);
      kept = std::min<int64_t>(kept + histories[size_t(t)], int64_t(kMaxRunVariables) + 1);
      bytes = std::min<int64_t>(bytes + storage[size_t(t)], kMaxRunStorage + 1);
    }
    runUnits[size_t(u)] = made;
    histories[size_t(u)] = kept;
    storage[size_t(u)] = bytes;

    StackUse total = profiles[size_t(u)].own;
    for (const CallSite& site : profiles[size_t(u)].calls) {
      int32_t t = targets[size_t(u)][size_t(unit->codes[site.record].a)];
      if (t < 0)
        continue;
      total.bytes = std::max(total.bytes, site.below.bytes + totals[size_t(t)].bytes);
      total.temps = std::max(total.temps, site.below.temps + totals[size_t(t)].temps);
    }
    totals[size_t(u)] = total;
    if (made > kMaxRunUnits)
      return fail(u, "the calls make more run units than allowed");
    if (kept > kMaxRunVariables)
      return fail(u, "the calls make more variables than allowed");
    if (bytes > kMaxRunStorage)
      return fail(u, "the histories of the variables and arrays ask more memory than allowed");
    if (total.bytes > kValueStackBytes || total.temps > kTemporaryStrings)
      return fail(u, "the calls overflow the value stack or the temporary strings");
  }
  return 0;
}
