// The check of a unit's code on hand-made units: operand ranges, stack kinds along every
// path, jumps, initialisation calls and a function's result.
#include <gtest/gtest.h>

#include <cstring>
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
      {"an initialisation subroutine that calls itself",
       {{XA_CDOP_CALLINITVAR, 17, 2, 0, N}, {XA_CDOP_HALT, 0, 0, 0, N},
        {XA_CDOP_CALLINITVAR, 17, 0, 0, N}, {XA_CDOP_HALT, 0, 0, 0, N}},
       2},
      {"an initialisation subroutine that jumps to its call",
       {{XA_CDOP_CALLINITVAR, 17, 2, 0, N}, {XA_CDOP_HALT, 0, 0, 0, N},
        {XA_CDOP_JUMP, 15, -2, 0, N}},
       0},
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

// A built-in's series argument is a descriptor, a user function's an address: one is never
// taken for the other.
TEST(CodeCheck, SeriesArgumentsOfBuiltinsAreDescriptors) {
  const BuiltinDef* library = LibraryBuiltins();
  int32_t highest = 0;
  while (library[highest].name && std::string(library[highest].name) != "Highest")
    ++highest;
  std::vector<Op> call = {{XA_CDOP_LOAD_ADDR_INFNC, 7, 0, 0, N}, {XA_CDOP_CONST_NUM, 2, 0, 0, N},
                          {XA_CDOP_INTFUNC, 10, 1, highest, N}, {XA_CDOP_POP_NUM, 0, 0, 0, N},
                          {XA_CDOP_HALT, 0, 0, 0, N}};
  EXPECT_EQ(0, Unit(call).Check(nullptr));
  call[0].opcode = XA_CDOP_LOAD_ADDR_EXFNC;
  CodeCheckFailure failure = {};
  EXPECT_EQ(EBADF, Unit(call).Check(&failure));
  EXPECT_EQ(2, failure.record);
}

// A paint bar's counts are constants; its prices, styles and the statement's cells are
// numbers.
TEST(CodeCheck, PaintBarsPopTheirCountsStylesAndPrices) {
  auto number = [](double value) {
    Op op = {XA_CDOP_CONST_NUM, 2, 0, 0, N};
    memcpy(&op.a, &value, 4);
    memcpy(&op.b, reinterpret_cast<const char*>(&value) + 4, 4);
    return op;
  };
  auto check = [&](std::vector<Op> ops) {
    ops.push_back({XA_CDOP_PLOTPAINTBAR, 22, 0, 0, N});
    ops.push_back({XA_CDOP_HALT, 0, 0, 0, N});
    Unit unit(ops, 4);
    unit.unit.plotCount = 4;
    memset(unit.unit.plotMap, 255, sizeof unit.unit.plotMap);
    return unit.Check(nullptr);
  };
  Op price = {XA_CDOP_EXTDATA, 12, 0, 4, N};
  // Two prices and a name: T 3, P 3; four prices, name, colour and width: T 7, P 5.
  EXPECT_EQ(0, check({price, price, number(3), number(3)}));
  EXPECT_EQ(0, check({price, price, price, price, number(1), number(2), number(7), number(5)}));
  EXPECT_EQ(0, check({number(1), price, price, number(2), number(0)}));  // with a shift
  EXPECT_EQ(EBADF, check({price, price}));  // no counts
  EXPECT_EQ(EBADF, check({price, {XA_CDOP_LOAD_NUM, 7, 0, 0, N}, number(3), price}));
  EXPECT_EQ(EBADF, check({{XA_CDOP_CONST_STR, 3, 0, 0, N}, price, price, number(3), number(3)}));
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

namespace {

// Operands that name the wrong kind of object, regions and data-set switches, the plot map
// and the evaluator's room, each checked on an otherwise sound unit.
TEST(CodeCheck, OperandKindsRegionsAndRoom) {
  struct Case {
    const char* what;
    std::vector<Op> ops;
    int32_t record;  // -1: sound
  } cases[] = {
      {"a load whose operand is a pool text",
       {{XA_CDOP_LOAD_NUM, 3, 0, 0, N}, {XA_CDOP_POP_NUM, 0, 0, 0, N},
        {XA_CDOP_HALT, 0, 0, 0, N}},
       0},
      {"an addition with an operand to resolve",
       {{XA_CDOP_CONST_NUM, 2, 0, 0, N}, {XA_CDOP_CONST_NUM, 2, 0, 0, N},
        {XA_CDOP_ADD_NUM, 11, 0, 0, N}, {XA_CDOP_POP_NUM, 0, 0, 0, N},
        {XA_CDOP_HALT, 0, 0, 0, N}},
       2},
      {"a text load of a numeric variable",
       {{XA_CDOP_LOAD_STR, 7, 0, 0, N}, {XA_CDOP_POP_STR, 0, 0, 0, N},
        {XA_CDOP_HALT, 0, 0, 0, N}},
       0},
      {"an element load of a plain variable",
       {{XA_CDOP_LOAD_NUM_ARR, 7, 0, 0, N}, {XA_CDOP_POP_NUM, 0, 0, 0, N},
        {XA_CDOP_HALT, 0, 0, 0, N}},
       0},
      {"a plain load of an array",
       {{XA_CDOP_LOAD_NUM, 7, 1, 0, N}, {XA_CDOP_POP_NUM, 0, 0, 0, N},
        {XA_CDOP_HALT, 0, 0, 0, N}},
       0},
      {"a result variable outside a function",
       {{XA_CDOP_LOAD_NUM, 5, 0, 0, N}, {XA_CDOP_POP_NUM, 0, 0, 0, N},
        {XA_CDOP_HALT, 0, 0, 0, N}},
       0},
      {"a plot slot beyond the declared plots",
       {{XA_CDOP_CONST_NUM, 2, 0, 0, N}, {XA_CDOP_PLOTNN_1, 18, 1, 0, N},
        {XA_CDOP_HALT, 0, 0, 0, N}},
       1},
      {"a plot slot in its table",
       {{XA_CDOP_CONST_NUM, 2, 0, 0, N}, {XA_CDOP_PLOTNN_1, 18, 0, 0, N},
        {XA_CDOP_HALT, 0, 0, 0, N}},
       -1},
      {"a data-set switch and its restore",
       {{XA_CDOP_DATASET_SWITCH, 14, 2, 3, 2}, {XA_CDOP_EXTDATA, 12, 2, 8, 2},
        {XA_CDOP_POP_NUM, 0, 0, 0, N}, {XA_CDOP_DATASET_RESTORE, 0, 0, 0, 2},
        {XA_CDOP_HALT, 0, 0, 0, N}},
       -1},
      {"a data-set switch aimed at another record",
       {{XA_CDOP_DATASET_SWITCH, 14, 2, 2, 2}, {XA_CDOP_EXTDATA, 12, 2, 8, 2},
        {XA_CDOP_POP_NUM, 0, 0, 0, N}, {XA_CDOP_DATASET_RESTORE, 0, 0, 0, 2},
        {XA_CDOP_HALT, 0, 0, 0, N}},
       0},
      {"a region with its end and result",
       {{XA_CDOP_CRAZY_FNCCALL_BEGIN, 21, 1, 4, N}, {XA_CDOP_CONST_NUM, 2, 0, 0, N},
        {XA_CDOP_CRAZY_FNCCALL_END, 21, 1, 4, N}, {XA_CDOP_POP_NUM, 0, 0, 0, N},
        {XA_CDOP_HALT, 0, 0, 0, N}},
       -1},
      {"a region without its end",
       {{XA_CDOP_CRAZY_FNCCALL_BEGIN, 21, 1, 4, N}, {XA_CDOP_CONST_NUM, 2, 0, 0, N},
        {XA_CDOP_POP_NUM, 0, 0, 0, N}, {XA_CDOP_HALT, 0, 0, 0, N}},
       3},
      {"a region that ends with another result",
       {{XA_CDOP_CRAZY_FNCCALL_BEGIN, 21, 1, 2, N}, {XA_CDOP_CONST_NUM, 2, 0, 0, N},
        {XA_CDOP_CRAZY_FNCCALL_END, 21, 1, 2, N}, {XA_CDOP_POP_NUM, 0, 0, 0, N},
        {XA_CDOP_HALT, 0, 0, 0, N}},
       2},
      {"a region that begins twice",
       {{XA_CDOP_CRAZY_FNCCALL_BEGIN, 21, 1, 0, N}, {XA_CDOP_CRAZY_FNCCALL_END, 21, 1, 0, N},
        {XA_CDOP_CRAZY_FNCCALL_BEGIN, 21, 1, 0, N}, {XA_CDOP_CRAZY_FNCCALL_END, 21, 1, 0, N},
        {XA_CDOP_HALT, 0, 0, 0, N}},
       2},
  };
  for (Case& c : cases) {
    Unit unit(c.ops);
    unit.unit.plotCount = 1;
    memset(unit.unit.plotMap, 255, sizeof unit.unit.plotMap);
    unit.unit.plotMap[1] = 0;
    CodeCheckFailure failure = {};
    int rc = unit.Check(&failure);
    EXPECT_EQ(c.record < 0 ? 0 : EBADF, rc) << c.what << ": " << failure.reason;
    EXPECT_EQ(c.record, failure.record) << c.what << ": " << failure.reason;
  }
  // A plot number mapped past the plot slots.
  Unit mapped({{XA_CDOP_HALT, 0, 0, 0, N}});
  mapped.unit.plotCount = 1;
  memset(mapped.unit.plotMap, 255, sizeof mapped.unit.plotMap);
  mapped.unit.plotMap[7] = 1;
  EXPECT_EQ(EBADF, mapped.Check(nullptr));
  // An array whose element count overflows 32 bits.
  Unit arrays({{XA_CDOP_HALT, 0, 0, 0, N}});
  arrays.variables[1].dimensions[0] = 65536;
  arrays.variables[1].dimensions[1] = 65536;
  EXPECT_EQ(EBADF, arrays.Check(nullptr));
}

// Pushes n cells of one kind and pops them again.
std::vector<Op> Pushes(int n, uint8_t push, uint8_t kind, uint8_t pop) {
  std::vector<Op> ops;
  for (int i = 0; i < n; ++i)
    ops.push_back({push, kind, 0, 0, N});
  for (int i = 0; i < n; ++i)
    ops.push_back({pop, 0, 0, 0, N});
  ops.push_back({XA_CDOP_HALT, 0, 0, 0, N});
  return ops;
}

TEST(CodeCheck, TheValueStackAndTemporaryStringsHaveTheirRoom) {
  // 65,504 bytes hold 8,188 numbers.
  EXPECT_EQ(0, Unit(Pushes(8188, XA_CDOP_CONST_NUM, 2, XA_CDOP_POP_NUM)).Check(nullptr));
  EXPECT_EQ(EBADF, Unit(Pushes(8189, XA_CDOP_CONST_NUM, 2, XA_CDOP_POP_NUM)).Check(nullptr));
  // 60 temporary strings may be live, borrowed ones do not count.
  auto temporaries = [](int n) {
    std::vector<Op> ops;
    for (int i = 0; i < n; ++i) {
      ops.push_back({XA_CDOP_CONST_STR, 3, 0, 0, N});
      ops.push_back({XA_CDOP_CONST_STR, 3, 0, 0, N});
      ops.push_back({XA_CDOP_ADD_STR, 0, 0, 0, N});
    }
    for (int i = 0; i < n; ++i)
      ops.push_back({XA_CDOP_POP_STR, 0, 0, 0, N});
    ops.push_back({XA_CDOP_HALT, 0, 0, 0, N});
    return ops;
  };
  EXPECT_EQ(0, Unit(temporaries(60)).Check(nullptr));
  EXPECT_EQ(EBADF, Unit(temporaries(61)).Check(nullptr));
  EXPECT_EQ(0, Unit(Pushes(200, XA_CDOP_CONST_STR, 3, XA_CDOP_POP_STR)).Check(nullptr));
}

// Units that call a function "F": a caller with one call site, and F calling `callee`.
struct Calls {
  explicit Calls(const char* callee) {
    for (int k = 0; k < 2; ++k) {
      functions[k] = {k == 0 ? "F" : callee, 1, 0, nullptr, nullptr, nullptr};
      Unit& u = k == 0 ? caller : function;
      u.unit.functions = &functions[k];
      u.unit.functionCount = 1;
    }
    function.unit.mode = 3;
    function.unit.name = "f";
    function.unit.typeFlags = 1;
    caller.unit.name = "Formula";
    units[0] = &function.unit;
    units[1] = &caller.unit;
  }
  int Check(CodeCheckFailure* failure) { return CheckLoadedUnits(units, 2, failure); }
  std::vector<Op> call = {{XA_CDOP_EXTFUNC, 11, 0, 0, N}, {XA_CDOP_HALT, 0, 0, 0, N}};
  Unit caller{call};
  Unit function{call, 3};
  UnitFunction functions[2];
  CodeUnit* units[2];
};

TEST(CodeCheck, CallsBetweenUnitsHaveNoCycleAndStayBounded) {
  CodeCheckFailure failure = {};
  Calls chain("G");  // F calls G, which is not loaded: left to the linker
  EXPECT_EQ(0, chain.Check(&failure)) << failure.reason;
  Calls cycle("f");  // F calls itself
  EXPECT_EQ(EBADF, cycle.Check(&failure));
  EXPECT_EQ(0, failure.unit);
  // Twelve call sites of a function with twelve call sites of its own, and so on, make more
  // run units than allowed well before the sizes overflow.
  std::vector<Unit*> made;
  std::vector<CodeUnit*> units;
  std::vector<std::string> names;
  std::vector<UnitFunction> entries(8);
  for (int level = 0; level < 8; ++level)
    names.push_back("L" + std::to_string(level));
  for (int level = 0; level < 8; ++level) {
    std::vector<Op> ops;
    if (level > 0)
      for (int k = 0; k < 12; ++k)
        ops.push_back({XA_CDOP_EXTFUNC, 11, 0, 0, N});
    ops.push_back({XA_CDOP_HALT, 0, 0, 0, N});
    Unit* u = new Unit(ops, 3);
    u->unit.name = names[size_t(level)].c_str();
    u->unit.typeFlags = 1;
    if (level > 0) {
      entries[size_t(level)] = {names[size_t(level - 1)].c_str(), 1, 0, nullptr, nullptr, nullptr};
      u->unit.functions = &entries[size_t(level)];
      u->unit.functionCount = 1;
    }
    made.push_back(u);
    units.push_back(&u->unit);
  }
  EXPECT_EQ(0, CheckLoadedUnits(units.data(), 3, &failure)) << failure.reason;
  EXPECT_EQ(EBADF, CheckLoadedUnits(units.data(), 8, &failure));
  EXPECT_STREQ("the calls make more run units than allowed", failure.reason);
  for (Unit* u : made)
    delete u;
  // Two calls of a function with 10,000 variables keep more variables than allowed.
  Calls wide("G");
  std::vector<UnitVariable> many(10000);
  wide.function.unit.variables = many.data();
  wide.function.unit.variableCount = int32_t(many.size());
  wide.function.unit.functionCount = 0;
  wide.function.codes.erase(wide.function.codes.begin());
  wide.function.codes[0].sequence = 0;
  wide.function.unit.codes = wide.function.codes.data();
  wide.function.unit.codeCount = 1;
  EXPECT_EQ(0, wide.Check(&failure)) << failure.reason;  // one call and the caller
  wide.caller.codes.insert(wide.caller.codes.begin(), wide.caller.codes[0]);
  for (int32_t i = 0; i < int32_t(wide.caller.codes.size()); ++i)
    wide.caller.codes[size_t(i)].sequence = i;
  wide.caller.unit.codes = wide.caller.codes.data();
  wide.caller.unit.codeCount = int32_t(wide.caller.codes.size());
  EXPECT_EQ(EBADF, wide.Check(&failure));
  EXPECT_STREQ("the calls make more variables than allowed", failure.reason);
}

}  // namespace
