// The check of a unit's code on hand-made units: operand ranges, stack kinds along every
// path, jumps, initialisation calls and a function's result.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formulacore/codecheck.h"
#include "formulacore/builtins.h"
#include "formulacore/codeunit.h"
#include "formulacore/opcodes.h"

namespace {

struct Op {
  uint8_t opcode;
  uint8_t kind;
  int32_t a;
  int32_t b;
  uint8_t dataSet;
};

struct Unit {
  explicit Unit(std::vector<Op> ops, int32_t mode = 0) {
    unit.mode = mode;
    unit.poolSize = 8;
    unit.crossSlots = 1;
    unit.guardCount = 1;
    variables[0].dimensionCount = 0;
    variables[1].dimensionCount = 2;
    unit.variables = variables;
    unit.variableCount = 2;
    for (const Op& op : ops)
      codes.push_back({op.opcode, op.kind, op.dataSet, op.a, op.b, int32_t(codes.size())});
    unit.codes = codes.data();
    unit.codeCount = int32_t(codes.size());
  }
  int Check(CodeCheckFailure* failure) { return CheckUnitCode(&unit, failure); }
  CodeUnit unit = {};
  UnitVariable variables[2] = {};
  std::vector<UnitCode> codes;
};

const uint8_t N = 100;

TEST(CodeCheck, SoundAndDamagedCode) {
  struct Case {
    const char* what;
    std::vector<Op> ops;
    int32_t record;  // -1: sound
  } cases[] = {
      {"value stored and popped",
       {{XA_CDOP_CONST_NUM, 2, 0, 0, N}, {XA_CDOP_STORE_NUM, 7, 0, 0, N},
        {XA_CDOP_POP_NUM, 0, 0, 0, N}, {XA_CDOP_HALT, 0, 0, 0, N}},
       -1},
      {"array element with its two indexes",
       {{XA_CDOP_CONST_NUM, 2, 0, 0, N}, {XA_CDOP_CONST_NUM, 2, 0, 0, N},
        {XA_CDOP_CONST_NUM, 2, 0, 0, N}, {XA_CDOP_STORE_NUM_ARR_POP, 7, 1, 0, N},
        {XA_CDOP_HALT, 0, 0, 0, N}},
       -1},
      {"both branches of a jump",
       {{XA_CDOP_CONST_BOOL, 1, 1, 0, N}, {XA_CDOP_JUMP_FALSE, 15, 3, 1, N},
        {XA_CDOP_CONST_NUM, 2, 0, 0, N}, {XA_CDOP_POP_NUM, 0, 0, 0, N},
        {XA_CDOP_HALT, 0, 0, 0, N}},
       -1},
      {"a value left at HALT",
       {{XA_CDOP_CONST_NUM, 2, 0, 0, N}, {XA_CDOP_HALT, 0, 0, 0, N}}, 1},
      {"a pop of the wrong kind",
       {{XA_CDOP_CONST_STR, 3, 0, 0, N}, {XA_CDOP_POP_NUM, 0, 0, 0, N},
        {XA_CDOP_HALT, 0, 0, 0, N}},
       1},
      {"a branch that leaves a value",
       {{XA_CDOP_CONST_BOOL, 1, 1, 0, N}, {XA_CDOP_JUMP_FALSE, 15, 2, 1, N},
        {XA_CDOP_CONST_NUM, 2, 0, 0, N}, {XA_CDOP_HALT, 0, 0, 0, N}},
       3},
      {"a jump past the end",
       {{XA_CDOP_JUMP, 15, 5, 0, N}, {XA_CDOP_HALT, 0, 0, 0, N}}, 0},
      {"a pool offset outside the pool",
       {{XA_CDOP_CONST_STR, 3, 8, 0, N}, {XA_CDOP_POP_STR, 0, 0, 0, N},
        {XA_CDOP_HALT, 0, 0, 0, N}},
       0},
      {"a variable slot outside the table",
       {{XA_CDOP_LOAD_NUM, 7, 2, 0, N}, {XA_CDOP_POP_NUM, 0, 0, 0, N},
        {XA_CDOP_HALT, 0, 0, 0, N}},
       0},
      {"a cross slot outside the table",
       {{XA_CDOP_CONST_NUM, 2, 0, 0, N}, {XA_CDOP_CONST_NUM, 2, 0, 0, N},
        {XA_CDOP_CROSS_OVER, 16, 1, 0, N}, {XA_CDOP_POP_BOOL, 0, 0, 0, N},
        {XA_CDOP_HALT, 0, 0, 0, N}},
       2},
      {"a guard slot outside the table",
       {{XA_CDOP_CRAZY_FNCCALL_BEGIN, 21, 2, 4, N}, {XA_CDOP_HALT, 0, 0, 0, N}}, 0},
      {"a data set beyond 100",
       {{XA_CDOP_EXTDATA, 12, 0, 8, 101}, {XA_CDOP_POP_NUM, 0, 0, 0, N},
        {XA_CDOP_HALT, 0, 0, 0, N}},
       0},
      {"a reserved opcode",
       {{XA_CDOP_NUMTOSTR, 0, 0, 0, N}, {XA_CDOP_HALT, 0, 0, 0, N}}, 0},
      {"code that runs off its end", {{XA_CDOP_SKIP, 0, 0, 0, N}}, 1},
      {"an initialisation subroutine that leaves a value",
       {{XA_CDOP_CALLINITVAR, 17, 2, 0, N}, {XA_CDOP_HALT, 0, 0, 0, N},
        {XA_CDOP_CONST_NUM, 2, 0, 0, N}, {XA_CDOP_HALT, 0, 0, 0, N}},
       3},
  };
  for (Case& c : cases) {
    Unit unit(c.ops);
    CodeCheckFailure failure = {};
    int rc = unit.Check(&failure);
    EXPECT_EQ(c.record < 0 ? 0 : EBADF, rc) << c.what << ": " << failure.reason;
    EXPECT_EQ(c.record, failure.record) << c.what << ": " << failure.reason;
  }
}

TEST(CodeCheck, BuiltinCallsFollowTheirSignatures) {
  // XPrint takes any-type arguments with their type letters, then the count.
  std::vector<Op> print = {{XA_CDOP_CONST_STR, 3, 0, 0, N}, {XA_CDOP_CONST_INT_CTRL, 4, 'S', 0, N},
                           {XA_CDOP_CONST_NUM, 2, 0, 0, N}, {XA_CDOP_CONST_INT_CTRL, 4, 'N', 0, N},
                           {XA_CDOP_CONST_INT_CTRL, 4, 2, 0, N}, {XA_CDOP_INTFUNC, 10, 0, -1, N},
                           {XA_CDOP_HALT, 0, 0, 0, N}};
  const BuiltinDef* host = HostBuiltins();
  int32_t index = 0;
  while (host[index].name && std::string(host[index].name) != "XPrint")
    ++index;
  print[5].b = index;
  EXPECT_EQ(0, Unit(print).Check(nullptr));
  print[3].a = 'S';  // a number declared as a string
  CodeCheckFailure failure = {};
  EXPECT_EQ(EBADF, Unit(print).Check(&failure));
  EXPECT_EQ(5, failure.record);
  print[5].b = 100000;  // no such built-in
  EXPECT_EQ(EBADF, Unit(print).Check(&failure));
  EXPECT_EQ(5, failure.record);
}

TEST(CodeCheck, AFunctionLeavesItsResult) {
  std::vector<Op> ops = {{XA_CDOP_CONST_NUM, 2, 0, 0, 0}, {XA_CDOP_HALT, 0, 0, 0, 0}};
  Unit function(ops, 3);
  function.unit.typeFlags = 4;
  EXPECT_EQ(0, function.Check(nullptr));
  function.unit.typeFlags = 8;
  EXPECT_EQ(EBADF, function.Check(nullptr));
  EXPECT_EQ(EBADF, Unit(ops, 0).Check(nullptr));
}

}  // namespace
