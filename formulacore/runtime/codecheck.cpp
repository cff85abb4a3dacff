// The check of a unit's code: operand ranges, then an abstract run of every path.
#include "formulacore/codecheck.h"

#include <cerrno>
#include <string>
#include <vector>

#include "formulacore/builtins.h"
#include "formulacore/codeunit.h"
#include "formulacore/opcodes.h"

namespace {

enum : char { kNum = 'n', kBool = 'b', kStr = 's', kInt = 'i', kAddr = 'a' };

struct Cell {
  char kind;
  int32_t value;  // an integer cell's constant
};

const int32_t kMaxStack = 2048;
const int32_t kMaxDataSet = 100;

struct Checker {
  const CodeUnit* unit;
  CodeCheckFailure* failure;
  std::vector<int8_t> seen;  // per record: 0 unvisited, 1 visited
  std::vector<std::string> shapes;  // per record: the stack kinds on arrival

  bool Fail(int32_t record, const char* reason) {
    if (failure) {
      failure->record = record;
      failure->reason = reason;
    }
    return false;
  }

  static char KindOfBits(uint32_t bits) {
    switch (bits & 0x1F) {
      case 2: return kBool;
      case 4: return kNum;
      case 8: return kStr;
      default: return 0;
    }
  }
  static char KindOfLetter(char letter) {
    switch (letter) {
      case 'B': case 'b': return kBool;
      case 'N': case 'n': return kNum;
      case 'S': case 's': return kStr;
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

  bool CheckOperands(int32_t i) {
    const UnitCode& code = unit->codes[i];
    if (code.opcode >= kFormulaOpcodeCount)
      return Fail(i, "unknown opcode");
    if (code.dataSet > kMaxDataSet)
      return Fail(i, "data set beyond 100");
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
        break;
      case 11:
        if (code.a < 0 || code.a >= unit->functionCount)
          return Fail(i, "function slot outside the table");
        break;
      case 16:
        if (code.a < 0 || code.a >= unit->crossSlots)
          return Fail(i, "cross slot outside the table");
        break;
      case 18:
        if (code.a < 0 || code.a >= 100)
          return Fail(i, "plot slot outside the table");
        break;
      case 21:
        if (code.a < 1 || code.a > unit->guardCount)
          return Fail(i, "guard slot outside the table");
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
    if (code.opcode == XA_CDOP_JUMP || code.opcode == XA_CDOP_JUMP_FALSE ||
        code.opcode == XA_CDOP_JUMP_TRUE || code.opcode == XA_CDOP_CALLINITVAR) {
      int64_t target = int64_t(i) + code.a;
      if (target < 0 || target >= unit->codeCount)
        return Fail(i, "jump outside the code");
    }
    return true;
  }

  static bool Pop(std::vector<Cell>& stack, char kind) {
    if (stack.empty() || stack.back().kind != kind)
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
      if (stack.empty() || stack.back().kind != kInt)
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
        if (!Pop(stack, kAddr))
          return Fail(i, "series argument without its address");
      } else if (letter == 'X') {
        if (stack.empty() || stack.back().kind != kInt)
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
      stack.push_back({result, 0});
    return true;
  }

  bool CallFunction(int32_t i, std::vector<Cell>& stack) {
    const UnitFunction& function = unit->functions[unit->codes[i].a];
    for (int32_t k = function.argCount - 1; k >= 0; --k) {
      uint32_t flags = uint32_t(function.argTypes[k]);
      char kind = (flags & 0x160) ? char(kAddr) : KindOfBits(flags);
      if (!kind || !Pop(stack, kind))
        return Fail(i, "user-function argument of the wrong kind");
    }
    if (char result = KindOfBits(function.typeFlags))
      stack.push_back({result, 0});
    return true;
  }

  // Applies one record's stack effect; false with the failure set.
  bool Step(int32_t i, std::vector<Cell>& stack) {
    const UnitCode& code = unit->codes[i];
    auto pops = [&](const char* kinds) {
      for (const char* k = kinds; *k; ++k)
        if (!Pop(stack, *k))
          return Fail(i, "operand of the wrong kind");
      return true;
    };
    auto indexes = [&]() {
      for (int32_t k = Dimensions(code); k > 0; --k)
        if (!Pop(stack, kNum))
          return Fail(i, "array index missing");
      return true;
    };
    auto push = [&](char kind) { stack.push_back({kind, 0}); return true; };
    switch (code.opcode) {
      case XA_CDOP_ADD_NUM: case XA_CDOP_SUB: case XA_CDOP_MUL: case XA_CDOP_DIV:
      case XA_CDOP_MOD: case XA_CDOP_POW:
        return pops("nn") && push(kNum);
      case XA_CDOP_ADD_STR:
        return pops("ss") && push(kStr);
      case XA_CDOP_AND: case XA_CDOP_OR: case XA_CDOP_EQ_BOOL: case XA_CDOP_NEQ_BOOL:
        return pops("bb") && push(kBool);
      case XA_CDOP_EQ_NUM: case XA_CDOP_NEQ_NUM: case XA_CDOP_GT_NUM: case XA_CDOP_GEQ_NUM:
      case XA_CDOP_LT_NUM: case XA_CDOP_LEQ_NUM: case XA_CDOP_CROSS: case XA_CDOP_CROSS_OVER:
      case XA_CDOP_CROSS_UNDER:
        return pops("nn") && push(kBool);
      case XA_CDOP_EQ_STR: case XA_CDOP_NEQ_STR: case XA_CDOP_GT_STR: case XA_CDOP_GEQ_STR:
      case XA_CDOP_LT_STR: case XA_CDOP_LEQ_STR:
        return pops("ss") && push(kBool);
      case XA_CDOP_NOT:
        return pops("b") && push(kBool);
      case XA_CDOP_NUMTOBOOL:
        return pops("n") && push(kBool);
      case XA_CDOP_BOOLTONUM:
        return pops("b") && push(kNum);
      case XA_CDOP_UMINUS: case XA_CDOP_EXTDATA_SMP_POINT: case XA_CDOP_EXTDATA_SMP_TICK:
        return pops("n") && push(kNum);
      case XA_CDOP_CONST_BOOL:
        return push(kBool);
      case XA_CDOP_CONST_NUM: case XA_CDOP_CONST_NUM_CTRL:
        return push(kNum);
      case XA_CDOP_CONST_STR:
        return push(kStr);
      case XA_CDOP_CONST_INT: case XA_CDOP_CONST_INT_CTRL:
        stack.push_back({kInt, code.a});
        return true;
      case XA_CDOP_ARRELEMVAR: case XA_CDOP_BARINDEX: case XA_CDOP_CURRENTBAR:
      case XA_CDOP_GLOBALBARINDEX: case XA_CDOP_MAXBARSBACK: case XA_CDOP_EXTDATA:
      case XA_CDOP_EXTDATA_SMP_COMPRESSION: case XA_CDOP_EXTDATA_SMP_INTERVAL:
      case XA_CDOP_PLOTNN: case XA_CDOP_PLOT_NUM: case XA_CDOP_PLOT_STR:
      case XA_CDOP_BIGPOINTVALUE: case XA_CDOP_PRICESCALE: case XA_CDOP_DELIVERYMONTH:
      case XA_CDOP_DELIVERYYEAR: case XA_CDOP_EXPIRATIONDATE: case XA_CDOP_POINTVALUE:
        return push(kNum);
      case XA_CDOP_EXTDATA_HST: case XA_CDOP_PLOTNN_HST: case XA_CDOP_PLOT_NUM_HST:
      case XA_CDOP_PLOT_STR_HST:
        return pops("n") && push(kNum);
      case XA_CDOP_SKIP: case XA_CDOP_CRAZY_FNCCALL_BEGIN: case XA_CDOP_CRAZY_FNCCALL_END:
      case XA_CDOP_DATASET_SWITCH: case XA_CDOP_DATASET_RESTORE: case XA_CDOP_ORDER:
      case XA_CDOP_CALLINITVAR: case XA_CDOP_JUMP:
        return true;
      case XA_CDOP_JUMP_FALSE: case XA_CDOP_JUMP_TRUE:
        return pops("b");
      case XA_CDOP_ORDER_PRC: case XA_CDOP_ORDER_QTY: case XA_CDOP_FOUND: case XA_CDOP_NOPLOT:
      case XA_CDOP_PLOTNN_1: case XA_CDOP_POP_NUM:
        return pops("n");
      case XA_CDOP_ORDER_QTY_PRC: case XA_CDOP_PLOTNN_1_POS: case XA_CDOP_PLOTNN_2:
        return pops("nn");
      case XA_CDOP_PLOTNN_2_POS: case XA_CDOP_PLOTNN_3:
        return pops("nnn");
      case XA_CDOP_PLOTNN_3_POS: case XA_CDOP_PLOTNN_4:
        return pops("nnnn");
      case XA_CDOP_PLOTNN_4_POS:
        return pops("nnnnn");
      case XA_CDOP_POP_BOOL:
        return pops("b");
      case XA_CDOP_POP_STR:
        return pops("s");
      case XA_CDOP_INIT_BOOL: case XA_CDOP_INIT_BOOL_ARR: case XA_CDOP_INPUT_BOOL:
      case XA_CDOP_STORE_BOOL_POP: case XA_CDOP_STORE_RET_BOOL_POP:
        return pops("b");
      case XA_CDOP_INIT_NUM: case XA_CDOP_INIT_NUM_ARR: case XA_CDOP_INPUT_NUM:
      case XA_CDOP_STORE_NUM_POP: case XA_CDOP_STORE_RET_NUM_POP: case XA_CDOP_ADDASS_NUM_POP:
      case XA_CDOP_SUBASS_NUM_POP: case XA_CDOP_MULASS_NUM_POP: case XA_CDOP_DIVASS_NUM_POP:
      case XA_CDOP_MODASS_NUM_POP:
        return pops("n");
      case XA_CDOP_INIT_STR: case XA_CDOP_INIT_STR_ARR: case XA_CDOP_INPUT_STR:
      case XA_CDOP_STORE_STR_POP: case XA_CDOP_STORE_RET_STR_POP: case XA_CDOP_ADDASS_STR_POP:
        return pops("s");
      case XA_CDOP_INPUT_ADDR_ARRORREF: case XA_CDOP_INPUT_ADDR_SER:
        return pops("a");
      case XA_CDOP_STORE_BOOL: case XA_CDOP_STORE_RET_BOOL:
        return pops("b") && push(kBool);
      case XA_CDOP_STORE_NUM: case XA_CDOP_STORE_RET_NUM: case XA_CDOP_ADDASS_NUM:
      case XA_CDOP_SUBASS_NUM: case XA_CDOP_MULASS_NUM: case XA_CDOP_DIVASS_NUM:
      case XA_CDOP_MODASS_NUM:
        return pops("n") && push(kNum);
      case XA_CDOP_STORE_STR: case XA_CDOP_STORE_RET_STR: case XA_CDOP_ADDASS_STR:
        return pops("s") && push(kStr);
      case XA_CDOP_INC_NUM: case XA_CDOP_DEC_NUM:
        return push(kNum);
      case XA_CDOP_LOAD_BOOL:
        return push(kBool);
      case XA_CDOP_LOAD_NUM:
        return push(kNum);
      case XA_CDOP_LOAD_STR:
        return push(kStr);
      case XA_CDOP_LOAD_BOOL_HST: case XA_CDOP_LOAD_RET_BOOL_HST:
        return pops("n") && push(kBool);
      case XA_CDOP_LOAD_NUM_HST: case XA_CDOP_LOAD_RET_NUM_HST:
        return pops("n") && push(kNum);
      case XA_CDOP_LOAD_STR_HST: case XA_CDOP_LOAD_RET_STR_HST:
        return pops("n") && push(kStr);
      case XA_CDOP_LOAD_ADDR_EXFNC: case XA_CDOP_LOAD_ADDR_INFNC:
        return push(kAddr);
      case XA_CDOP_LOAD_ELEM_ADDR_EXFNC: case XA_CDOP_LOAD_ELEM_ADDR_INFNC:
        return indexes() && push(kAddr);
      case XA_CDOP_LOAD_BOOL_ARR:
        return indexes() && push(kBool);
      case XA_CDOP_LOAD_NUM_ARR: case XA_CDOP_INC_NUM_ARR: case XA_CDOP_DEC_NUM_ARR:
        return indexes() && push(kNum);
      case XA_CDOP_LOAD_STR_ARR:
        return indexes() && push(kStr);
      case XA_CDOP_LOAD_BOOL_ARR_HST:
        return pops("n") && indexes() && push(kBool);
      case XA_CDOP_LOAD_NUM_ARR_HST:
        return pops("n") && indexes() && push(kNum);
      case XA_CDOP_LOAD_STR_ARR_HST:
        return pops("n") && indexes() && push(kStr);
      case XA_CDOP_STORE_BOOL_ARR:
        return indexes() && pops("b") && push(kBool);
      case XA_CDOP_STORE_BOOL_ARR_POP:
        return indexes() && pops("b");
      case XA_CDOP_STORE_NUM_ARR: case XA_CDOP_ADDASS_NUM_ARR: case XA_CDOP_SUBASS_NUM_ARR:
      case XA_CDOP_MULASS_NUM_ARR: case XA_CDOP_DIVASS_NUM_ARR: case XA_CDOP_MODASS_NUM_ARR:
        return indexes() && pops("n") && push(kNum);
      case XA_CDOP_STORE_NUM_ARR_POP: case XA_CDOP_ADDASS_NUM_ARR_POP:
      case XA_CDOP_SUBASS_NUM_ARR_POP: case XA_CDOP_MULASS_NUM_ARR_POP:
      case XA_CDOP_DIVASS_NUM_ARR_POP: case XA_CDOP_MODASS_NUM_ARR_POP:
        return indexes() && pops("n");
      case XA_CDOP_STORE_STR_ARR: case XA_CDOP_ADDASS_STR_ARR:
        return indexes() && pops("s") && push(kStr);
      case XA_CDOP_STORE_STR_ARR_POP: case XA_CDOP_ADDASS_STR_ARR_POP:
        return indexes() && pops("s");
      case XA_CDOP_INTFUNC:
        return CallBuiltin(i, stack);
      case XA_CDOP_EXTFUNC:
        return CallFunction(i, stack);
      case XA_CDOP_PLOTPAINTBAR:
        // Its operands depend on the paint-bar form; the stack is left to the run.
        stack.clear();
        return true;
      default:
        return Fail(i, "opcode that cannot run");
    }
  }

  static std::string Shape(const std::vector<Cell>& stack) {
    std::string shape;
    for (const Cell& cell : stack)
      shape += cell.kind;
    return shape;
  }

  // Runs every path from `start`; a record met again must see the same stack kinds, and
  // HALT must see `end`.
  bool Walk(int32_t start, std::vector<Cell> initial, const std::string& end) {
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
        if (code.opcode == XA_CDOP_HALT) {
          if (shape != end)
            return Fail(i, "HALT with another stack than the unit's result");
          break;
        }
        if (!Step(i, stack))
          return false;
        if (int32_t(stack.size()) > kMaxStack)
          return Fail(i, "the stack grows without bound");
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
};

}  // namespace

int CheckUnitCode(const CodeUnit* unit, CodeCheckFailure* failure) {
  if (failure) {
    failure->record = -1;
    failure->reason = "";
  }
  if (!unit || unit->codeCount < 0 || (unit->codeCount > 0 && !unit->codes))
    return errno = EINVAL;
  Checker checker{unit, failure, std::vector<int8_t>(size_t(unit->codeCount)),
                  std::vector<std::string>(size_t(unit->codeCount))};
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
    char kind = function && (flags & 0x160) ? char(kAddr) : Checker::KindOfBits(flags);
    inputs.push_back({kind ? kind : char(kNum), 0});
  }
  std::string result;
  if (function)
    if (char kind = Checker::KindOfBits(unit->typeFlags))
      result = kind;
  if (!checker.Walk(0, inputs, result))
    return EBADF;
  // Each initialisation call runs its subroutine from an empty stack of its own.
  for (int32_t i = 0; i < unit->codeCount; ++i)
    if (unit->codes[i].opcode == XA_CDOP_CALLINITVAR &&
        !checker.Walk(i + unit->codes[i].a, {}, std::string()))
      return EBADF;
  return 0;
}
