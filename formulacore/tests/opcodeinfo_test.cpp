// The opcode table against the evaluator: every row's record, run on operands of the kinds
// the row takes, leaves the stacks as the row says, in the run and in the initialisation run.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "formulacore/codecheck.h"
#include "formulacore/codeunit.h"
#include "formulacore/containers.h"
#include "formulacore/engine.h"
#include "formulacore/machine.h"
#include "formulacore/opcodeinfo.h"
#include "formulacore/opcodes.h"

namespace opcode_table_test {

UnitCode Record(uint8_t op, int32_t a = 0) { return UnitCode{op, 0, 0, a, 0, 0}; }
UnitCode Number(double v) {
  UnitCode c = Record(XA_CDOP_CONST_NUM);
  memcpy(&c.a, &v, 4);
  memcpy(&c.b, reinterpret_cast<const char*>(&v) + 4, 4);
  return c;
}

uint32_t TypeOf(char storage) { return storage == 'b' ? 2 : storage == 's' ? 8 : 4; }

// One opcode's record on a stack made for it, then HALT.
struct RowRun {
  RowRun(uint8_t op, int32_t at) : info(kOpcodeInfo[op]), index(at) {
    InitRunContext(&run);
    eval = NewMachineEval(&run, &program, &unit);
    target = info.array == 1 ? Array(TypeOf(info.storage)) : Variable(TypeOf(info.storage));
    binding = {Array(TypeOf(info.storage)), Variable(TypeOf(info.storage))};
    // The cells taken, deepest first.
    for (size_t k = strlen(info.taken); k-- > 0;) {
      switch (info.taken[k]) {
        case kCellNum: Add(Number(0)); break;
        case kCellBool: Add(Record(XA_CDOP_CONST_BOOL, 1)); break;
        case kCellStr: Add(Record(XA_CDOP_CONST_STR), "text"); break;
        case kCellAddr: Add(Record(XA_CDOP_LOAD_ADDR_EXFNC), Variable(4)); break;
        case kCellIndexes:
          for (int d = 0; d < Indexed()->dimensionCount; ++d)
            Add(Number(index));
          break;
        default: ADD_FAILURE() << "a row takes a cell the test cannot make: " << int(op);
      }
    }
    Add(Record(op, 1), Operand());  // A of 1: jumps and initialisation calls go to the next
    Add(Record(XA_CDOP_HALT));
    program.codes = codes.data();
    program.codeCount = int32_t(codes.size());
    unit.unit = &program;
    unit.bindings = objects.data();
  }
  ~RowRun() {
    FreeMachineEval(eval);
    FreeRunContext(&run);
  }
  RowRun(const RowRun&) = delete;
  RowRun& operator=(const RowRun&) = delete;

  void Add(UnitCode code, const void* object = nullptr) {
    code.sequence = int32_t(codes.size());
    codes.push_back(code);
    objects.push_back(reinterpret_cast<uintptr_t>(object));
  }
  VarDescriptor* Variable(uint32_t type) {
    VarDescriptor* d = NewVarDescriptor(&run.variables);
    d->flags = type | 0x100 | 0x2000;
    d->history = NewRunHistory(&run, type);
    d->elementCount = 1;
    return d;
  }
  VarDescriptor* Array(uint32_t type) {
    VarDescriptor* d = Variable(type);
    d->dimensionCount = 2;
    d->dimensions[0] = 2;
    d->dimensions[1] = 3;
    d->elementCount = 6;
    d->elements = static_cast<void**>(NewRunBlock(&run, sizeof(void*) * 6));
    for (int k = 0; k < 6; ++k)
      d->elements[k] = NewRunHistory(&run, type);
    return d;
  }
  const VarDescriptor* Indexed() const {
    return info.operand == kNeedElement ? binding.variable : target;
  }
  // The object the record's operand names, as the linker binds it.
  const void* Operand() {
    switch (info.operand) {
      case kNeedVariable: case kNeedResult: case kNeedInput: return target;
      case kNeedDimension: return &dimension;
      case kNeedElement: return &binding;
      case kNeedText: return "text";
      case kNeedDataView: return &view;
      case kNeedSwitch: return &saved;
      case kNeedCross: return &cross;
      case kNeedPlot: return &plot;
      case kNeedOrder: return &order;
      default: return nullptr;
    }
  }
  size_t Depth() const { return size_t(eval->top - eval->stack) - kMachineStackBase; }
  int32_t Temporaries() const { return int32_t(eval->temps - eval->tempSlots) - kMachineTempBase; }

  const OpcodeInfo& info;
  RunContext run;
  CodeUnit program = {};
  RunUnit unit = {};
  MachineEval* eval;
  std::vector<UnitCode> codes;
  std::vector<uintptr_t> objects;
  VarDescriptor* target;
  ElementBinding binding;
  int32_t index = 0;
  int32_t dimension = 3;
  DataSetView view = {};
  uintptr_t saved = 0;
  CrossSite cross = {};
  PlotSlot plot = {};
  OrderSlot order = {};
};

TEST(OpcodeTable, EveryRowMovesTheEvaluatorsStacksAsItSays) {
  const std::vector<uint8_t> modelled = {XA_CDOP_EXTFUNC, XA_CDOP_INTFUNC, XA_CDOP_PLOTPAINTBAR};
  for (int op = 0; op < kFormulaOpcodeCount; ++op) {
    const OpcodeInfo& info = kOpcodeInfo[op];
    SCOPED_TRACE(std::string("opcode ") + std::to_string(op) + " " + GetOpcodeName(op));
    // Calls and paint bars take what the callee or their counts say: the check models them
    // itself and the machine and check tests run them.
    bool special = info.effect == kEffectBuiltin || info.effect == kEffectFunction ||
                   info.effect == kEffectPaintBar;
    EXPECT_EQ(special, std::count(modelled.begin(), modelled.end(), op) == 1);
    if (special)
      continue;
    if (info.effect == kEffectHalt || info.effect == kEffectRefused) {
      // Both the check and the run refuse what no run accepts.
      RowRun row(uint8_t(op), 0);
      bool halt = info.effect == kEffectHalt;
      EXPECT_EQ(halt ? 0 : 9, machine_calc(row.eval, 0, &row.unit, 0));
      CodeCheckFailure failure = {};
      EXPECT_EQ(halt ? 0 : EBADF, CheckUnitCode(&row.program, &failure));
      EXPECT_EQ(halt ? -1 : 0, failure.record);
      continue;
    }
    // Array rows run inside and outside the array, except element addresses, which stop
    // outside it.
    std::vector<int32_t> indexes = {0};
    if (OpcodeTakesIndexes(uint8_t(op)) && info.operand != kNeedElement)
      indexes.push_back(5);
    for (int32_t index : indexes) {
      for (bool prepare : {false, true}) {
        SCOPED_TRACE(std::string(prepare ? "initialisation run" : "run") + ", index " +
                     std::to_string(index));
        RowRun row(uint8_t(op), index);
        std::vector<double> cells(64);
        MachineLookStack look = {cells.data(), cells.data() + 4, cells.data() + cells.size()};
        int rc = prepare ? machine_calc_prepare(row.eval, 0, &row.unit, &look, 0, nullptr, nullptr)
                         : machine_calc(row.eval, 0, &row.unit, 0);
        ASSERT_EQ(0, rc);
        char left = info.left == kCellSame ? info.taken[strlen(info.taken) - 1] : info.left;
        EXPECT_EQ(size_t(left ? StackCellBytes(left) : 0), row.Depth());
        // The check counts a temporary where the run may make one, in the array when the
        // element is missing.
        int32_t counted = left == kCellTemp ? 1 : 0;
        if (index == 0 && OpcodeTakesIndexes(uint8_t(op))) {
          EXPECT_LE(row.Temporaries(), counted);
        } else {
          EXPECT_EQ(counted, row.Temporaries());
        }
        // A look-back cell for every value cell; a control constant has none, the call
        // that takes it knows its count.
        bool control = op == XA_CDOP_CONST_INT_CTRL || op == XA_CDOP_CONST_NUM_CTRL;
        if (prepare) {
          EXPECT_EQ(left && !control ? 1 : 0, look.top - (look.base + 4));
        }
      }
    }
  }
}

// The evaluator's derived counts follow the rows.
TEST(OpcodeTable, ShapesFollowTheRows) {
  struct Case {
    uint8_t op;
    int cells;
    bool indexes, leaves;
  } cases[] = {
      {XA_CDOP_ORDER, 0, false, false},           {XA_CDOP_ORDER_QTY_PRC, 2, false, false},
      {XA_CDOP_PLOTNN_4_POS, 5, false, false},    {XA_CDOP_LOAD_NUM_ARR_HST, 1, true, true},
      {XA_CDOP_MODASS_NUM_ARR_POP, 1, true, false}, {XA_CDOP_STORE_STR_ARR, 1, true, true},
      {XA_CDOP_INIT_NUM_ARR, 1, false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.cells, OpcodeCellsTaken(c.op)) << int(c.op);
    EXPECT_EQ(c.indexes, OpcodeTakesIndexes(c.op)) << int(c.op);
    EXPECT_EQ(c.leaves, OpcodeLeavesCell(c.op)) << int(c.op);
  }
}

}  // namespace opcode_table_test
