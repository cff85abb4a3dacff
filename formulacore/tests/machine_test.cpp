// The evaluator on hand-assembled units: numbers, histories, arrays, control, failures, the
// loop guard, and the data, plot, cross and signal opcodes with views arranged by the test.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <tuple>
#include <vector>

#include "formulacore/builtins.h"
#include "formulacore/codeunit.h"
#include "formulacore/engine.h"
#include "formulacore/machine.h"
#include "formulacore/opcodes.h"
#include "platform/afxcoll.h"

namespace {

// Stands both for an input that is not a number and, in the case tables, for an expected NaN. NaN
// compares unequal to itself, so such results are checked with std::isnan, not with EXPECT_EQ.
const double kNaN = std::numeric_limits<double>::quiet_NaN();

// Leaves the record unnumbered; Machine::Add writes the sequence when it appends the record.
UnitCode Code(uint8_t op, int32_t a = 0, int32_t b = 0, uint8_t dataSet = 0) {
  return UnitCode{op, 0, dataSet, a, b, 0};
}
// The eight bytes of the double are split over two 32-bit operands, the first four in a and the
// last four in b. Copying bytes keeps the exact bit pattern, so NaN and values such as 1 + 5e-11
// reach the evaluator unchanged.
UnitCode Num(double v) {
  UnitCode c = Code(XA_CDOP_CONST_NUM);
  memcpy(&c.a, &v, 4);
  memcpy(&c.b, reinterpret_cast<const char*>(&v) + 4, 4);
  return c;
}

// One run unit of hand-made code; objects are set per record.
struct Machine {
  // The run context must be initialised before the evaluator is made from it; the destructor frees
  // the two in the opposite order.
  Machine() {
    InitRunContext(&run);
    eval = NewMachineEval(&run, &program, &unit);
  }
  ~Machine() {
    FreeMachineEval(eval);
    FreeRunContext(&run);
  }
  // Appends a record with its object; answers its index.
  int32_t Add(UnitCode code, const void* object = nullptr) {
    // The sequence equals the record's index, and codes and objects grow together, so objects[k]
    // is the binding of codes[k]. Tests that patch a record or a binding later rely on this.
    code.sequence = int32_t(codes.size());
    codes.push_back(code);
    objects.push_back(reinterpret_cast<uintptr_t>(object));
    return code.sequence;
  }
  // The stack is not cleared after a run, so a test can read the result from it. A test that runs
  // one machine repeatedly has to move eval->top back itself when results are left there.
  int Run(int32_t bar = 0, int32_t start = 0) {
    Bind();
    return machine_calc(eval, start, &unit, bar);
  }
  // The initialisation run of the code in pass 0.
  int Prepare(MachineLookStack* look, double* runLookBack) {
    // Uses the same records and bindings as Run, but the caller supplies the look-back stack and
    // the cell that receives the run's largest look-back.
    Bind();
    return machine_calc_prepare(eval, 0, &unit, look, 0, runLookBack, nullptr);
  }
  // Add may reallocate the vectors, which leaves older pointers dangling. Both run methods
  // therefore take fresh pointers here, and code that bypasses them needs an earlier bind that is
  // still current.
  void Bind() {
    program.codes = codes.data();
    program.codeCount = int32_t(codes.size());
    unit.unit = &program;
    unit.bindings = objects.data();
  }
  // The type selects the kind of history: 2 for true/false, 4 for numbers, 8 for strings.
  // barsAvailable bounds how far back a history read may go; with the default 0, just the current
  // bar is there.
  VarDescriptor* Variable(uint32_t type, int32_t barsAvailable = 0) {
    VarDescriptor* d = NewVarDescriptor(&run.variables);
    d->flags = type | 0x100 | 0x2000;
    d->history = NewRunHistory(&run, type);
    d->barsAvailable = barsAvailable;
    d->elementCount = 1;
    return d;
  }
  // The element count is the product of the dimensions, so {2, 3} gives 6 elements. Elements lie
  // in one flat list, and each has a history of its own, apart from the one Variable attached to
  // the descriptor.
  VarDescriptor* Array(uint32_t type, std::vector<int32_t> dims) {
    VarDescriptor* d = Variable(type);
    d->dimensionCount = int32_t(dims.size());
    d->elementCount = 1;
    for (size_t k = 0; k < dims.size(); ++k) {
      d->dimensions[k] = dims[k];
      d->elementCount *= dims[k];
    }
    // The pointer block comes from the run context, like the histories it points to, so the test
    // does not free it.
    d->elements = static_cast<void**>(NewRunBlock(&run, sizeof(void*) * size_t(d->elementCount)));
    for (int64_t k = 0; k < d->elementCount; ++k)
      d->elements[k] = NewRunHistory(&run, type);
    return d;
  }
  // top points just past the last value, and a number takes eight bytes. The caller must know what
  // was pushed last, because the stack bytes carry no type that these readers check.
  double TopNum() const {
    double v;
    memcpy(&v, eval->top - 8, 8);
    return v;
  }
  // True/false values take four bytes, half of a number, so reading one with TopNum would mix in
  // bytes from below it.
  int32_t TopBool() const {
    int32_t v;
    memcpy(&v, eval->top - 4, 4);
    return v;
  }
  // The stack holds a pointer to the text, not the text. The copy into std::string keeps the
  // result valid after later runs.
  std::string TopStr() const {
    const char* text;
    memcpy(&text, eval->top - 8, 8);
    return text;
  }
  // Counted in bytes above the base, not in values: one number gives 8, one true/false gives 4,
  // and 0 means that the code left nothing behind.
  size_t Depth() const { return size_t(eval->top - eval->stack) - kMachineStackBase; }

  RunContext run;
  CodeUnit program = {};
  RunUnit unit = {};
  MachineEval* eval;
  std::vector<UnitCode> codes;
  std::vector<uintptr_t> objects;
};

double Element(VarDescriptor* d, int k) { return *static_cast<NumHistory*>(d->elements[k])->cursor; }
// Returns a reference, so tests use it both to seed a variable before a run and to read it
// afterwards.
double& Current(VarDescriptor* d) { return *static_cast<NumHistory*>(d->history)->cursor; }

// ---- Numbers ----------------------------------------------------------------------------------

struct NumCase {
  const char* name;
  double left, right;
  uint8_t op;
  double expected;  // numbers; true/false as 1 / 0
};

// Numbers 5e-11 apart count as equal and numbers 2e-10 apart do not, so 1 < 1 + 5e-11 is false.
// The same tolerance makes 1e-11 a zero divisor, and plain division or modulo by zero gives 0.
// Comparisons with NaN give false, even NaN <> 1.
TEST(Machine, NumberOperationsFollowTheTolerance) {
  const NumCase cases[] = {
      {"10 / 0", 10, 0, XA_CDOP_DIV, 0},
      {"10 / 1e-11", 10, 1e-11, XA_CDOP_DIV, 0},
      {"10 / 4", 10, 4, XA_CDOP_DIV, 2.5},
      {"5 mod 0", 5, 0, XA_CDOP_MOD, 0},
      {"5 mod 3", 5, 3, XA_CDOP_MOD, 2},
      {"pow NaN", kNaN, 2, XA_CDOP_POW, kNaN},
      {"pow 2^10", 2, 10, XA_CDOP_POW, 1024},
      {"NaN = NaN", kNaN, kNaN, XA_CDOP_EQ_NUM, 0},
      {"NaN <> 1", kNaN, 1, XA_CDOP_NEQ_NUM, 0},
      {"1 = 1 + 5e-11", 1, 1 + 5e-11, XA_CDOP_EQ_NUM, 1},
      {"1 < 1 + 5e-11", 1, 1 + 5e-11, XA_CDOP_LT_NUM, 0},
      {"1 < 1 + 2e-10", 1, 1 + 2e-10, XA_CDOP_LT_NUM, 1},
      {"1 = 1 + 2e-10", 1, 1 + 2e-10, XA_CDOP_EQ_NUM, 0},
      {"1 <= 1 + 5e-11", 1 + 5e-11, 1, XA_CDOP_LEQ_NUM, 1},
      {"2 >= 3", 2, 3, XA_CDOP_GEQ_NUM, 0},
      {"3 > 2", 3, 2, XA_CDOP_GT_NUM, 1},
  };
  for (const NumCase& c : cases) {
    Machine m;
    // The left operand goes on the stack first and the right one lies on top; swapping them would
    // turn 10 / 4 into 0.4.
    m.Add(Num(c.left));
    m.Add(Num(c.right));
    m.Add(Code(c.op));
    m.Add(Code(XA_CDOP_HALT));
    ASSERT_EQ(0, m.Run()) << c.name;
    bool comparison = c.op != XA_CDOP_DIV && c.op != XA_CDOP_MOD && c.op != XA_CDOP_POW;
    if (comparison) {
      // Two numbers, 16 bytes, must have been replaced by one true/false value of 4 bytes.
      EXPECT_EQ(4u, m.Depth()) << c.name;
      EXPECT_EQ(int32_t(c.expected), m.TopBool()) << c.name;
    } else if (std::isnan(c.expected)) {
      EXPECT_TRUE(std::isnan(m.TopNum())) << c.name;
    } else {
      EXPECT_DOUBLE_EQ(c.expected, m.TopNum()) << c.name;
    }
  }
  // In binary, 0.1 + 0.2 is about 5.6e-17 away from 0.3, so an exact comparison would fail; the
  // tolerance makes the two equal.
  Machine sum;
  sum.Add(Num(0.1));
  sum.Add(Num(0.2));
  sum.Add(Code(XA_CDOP_ADD_NUM));
  sum.Add(Num(0.3));
  sum.Add(Code(XA_CDOP_EQ_NUM));
  sum.Add(Code(XA_CDOP_HALT));
  ASSERT_EQ(0, sum.Run());
  EXPECT_EQ(1, sum.TopBool());
}

TEST(Machine, NumbersConvertToTrueFalse) {
  // The size of the number decides, not its sign: -1e-9 is outside the tolerance and true, 1e-11
  // is inside and false. NaN converts to true, although comparisons with it give false.
  for (auto [value, expected] : {std::pair{kNaN, 1}, {1e-11, 0}, {-1e-9, 1}, {0.0, 0}}) {
    Machine m;
    m.Add(Num(value));
    m.Add(Code(XA_CDOP_NUMTOBOOL));
    m.Add(Code(XA_CDOP_HALT));
    ASSERT_EQ(0, m.Run());
    EXPECT_EQ(expected, m.TopBool()) << value;
  }
}

// Unlike plain division, which gives 0 for a zero divisor, the compound forms put NaN into the
// variable and leave NaN on the stack.
TEST(Machine, CompoundDivisionByZeroGivesNaN) {
  for (uint8_t op : {XA_CDOP_DIVASS_NUM, XA_CDOP_MODASS_NUM}) {
    Machine m;
    VarDescriptor* x = m.Variable(4);
    Current(x) = 10;
    m.Add(Num(0), nullptr);
    // The target is the record's binding, so just the divisor is pushed. The new value goes to
    // both the variable and the stack.
    m.Add(Code(op), x);
    m.Add(Code(XA_CDOP_HALT));
    ASSERT_EQ(0, m.Run());
    EXPECT_TRUE(std::isnan(Current(x)));
    EXPECT_TRUE(std::isnan(m.TopNum()));
  }
  Machine m;
  VarDescriptor* x = m.Variable(4);
  Current(x) = 10;
  m.Add(Num(4));
  // The _POP form stores 10 / 4 = 2.5 but leaves no copy on the stack, hence the depth of 0 below.
  m.Add(Code(XA_CDOP_DIVASS_NUM_POP), x);
  m.Add(Code(XA_CDOP_HALT));
  ASSERT_EQ(0, m.Run());
  EXPECT_EQ(2.5, Current(x));
  EXPECT_EQ(0u, m.Depth());
}

// ---- Histories --------------------------------------------------------------------------------

TEST(Machine, HistoryReadsAtBarThree) {
  Machine m;
  // With three bars available, reads of 0 to 3 bars ago are inside and 4 is outside.
  VarDescriptor* num = m.Variable(4, 3);
  VarDescriptor* flag = m.Variable(2, 3);
  VarDescriptor* text = m.Variable(8, 3);
  VarDescriptor* result = m.Variable(4, 3);
  // The cursor stands for bar 3, so bar 0 lies at cursor[-3] and holds 100. The value read
  // therefore tells which bar was reached: 3 ago gives 100, 0 ago gives 103.
  auto* h = static_cast<NumHistory*>(num->history);
  for (int bar = 0; bar <= 3; ++bar)
    h->cursor[bar - 3] = 100 + bar;
  static_cast<BoolHistory*>(flag->history)->cursor[-3] = 1;
  struct Case {
    uint8_t op;
    VarDescriptor* d;
    double ago;
    double expected;  // NaN for a NaN number; for true/false and strings 1/0 and length
  };
  // What a read outside the history gives depends on the opcode: NaN for a number variable, 0 for
  // a function result, false for true/false and the empty text for strings. A negative or NaN
  // count is outside too.
  const Case cases[] = {
      {XA_CDOP_LOAD_NUM_HST, num, 3, 100},      {XA_CDOP_LOAD_NUM_HST, num, 0, 103},
      {XA_CDOP_LOAD_NUM_HST, num, 4, kNaN},     {XA_CDOP_LOAD_NUM_HST, num, -1, kNaN},
      {XA_CDOP_LOAD_NUM_HST, num, kNaN, kNaN},  {XA_CDOP_LOAD_RET_NUM_HST, result, 4, 0},
      {XA_CDOP_LOAD_RET_NUM_HST, result, -1, 0}, {XA_CDOP_LOAD_BOOL_HST, flag, 3, 1},
      {XA_CDOP_LOAD_BOOL_HST, flag, 4, 0},      {XA_CDOP_LOAD_STR_HST, text, 4, 0},
  };
  for (const Case& c : cases) {
    // One machine serves all cases because the descriptors and their histories must survive; the
    // records alone are replaced.
    m.codes.clear();
    m.objects.clear();
    m.Add(Num(c.ago));
    m.Add(Code(c.op), c.d);
    m.Add(Code(XA_CDOP_HALT));
    ASSERT_EQ(0, m.Run(3));
    if (c.op == XA_CDOP_LOAD_BOOL_HST)
      EXPECT_EQ(int32_t(c.expected), m.TopBool()) << c.ago;
    else if (c.op == XA_CDOP_LOAD_STR_HST)
      EXPECT_EQ("", m.TopStr());
    else if (std::isnan(c.expected))
      EXPECT_TRUE(std::isnan(m.TopNum())) << c.ago;
    else
      EXPECT_EQ(c.expected, m.TopNum()) << c.ago;
    // Drops the result by hand, since the next case runs on the same stack.
    m.eval->top = m.eval->stack + kMachineStackBase;
  }
  // A windowed series holds 1,023 bars back, however many bars exist.
  num->barsAvailable = 1500;
  // The oldest cell gets a known value. Reading 1023 ago must find it, while 1024 ago gives NaN
  // although 1,500 bars are said to be available.
  h->cursor[-1023] = 7;
  for (auto [ago, nan] : {std::pair{1023.0, false}, {1024.0, true}}) {
    m.codes.clear();
    m.objects.clear();
    m.Add(Num(ago));
    m.Add(Code(XA_CDOP_LOAD_NUM_HST), num);
    m.Add(Code(XA_CDOP_HALT));
    ASSERT_EQ(0, m.Run(1500));
    EXPECT_EQ(nan, std::isnan(m.TopNum())) << ago;
    m.eval->top = m.eval->stack + kMachineStackBase;
  }
}

// ---- Arrays and constants ---------------------------------------------------------------------

TEST(Machine, ArrayIndexesTruncateAndOnlyTheSumIsChecked) {
  struct Case {
    std::vector<double> indexes;
    int element;  // -1 outside
  };
  // Indexes truncate towards zero, so 2.9 gives 2 and -0.5 gives 0. For dimensions {2, 3} the
  // element is first * 3 + second, and that sum alone must lie in 0 to 5: {0, 4} reaches 4 and {1,
  // -1} reaches 2, though the second index leaves its own dimension, while {1, 3} gives 6 and is
  // outside.
  const Case cases[] = {
      {{2.9}, 2}, {{-0.5}, 0}, {{5}, 5}, {{6}, -1}, {{-1}, -1}, {{kNaN}, -1}, {{1e300}, -1},
      {{0, 4}, 4}, {{1, -1}, 2}, {{1, 3}, -1}, {{1, kNaN}, -1},
  };
  for (const Case& c : cases) {
    Machine m;
    VarDescriptor* a = c.indexes.size() == 1 ? m.Array(4, {6}) : m.Array(4, {2, 3});
    // Element k holds 10 * k, so the number read shows which element the indexes selected.
    for (int k = 0; k < int(a->elementCount); ++k)
      *static_cast<NumHistory*>(a->elements[k])->cursor = k * 10;
    for (double index : c.indexes)
      m.Add(Num(index));
    m.Add(Code(XA_CDOP_LOAD_NUM_ARR), a);
    m.Add(Code(XA_CDOP_HALT));
    ASSERT_EQ(0, m.Run());
    if (c.element < 0)
      EXPECT_TRUE(std::isnan(m.TopNum())) << c.indexes[0];
    else
      EXPECT_EQ(c.element * 10, m.TopNum()) << c.indexes[0];
  }
}

TEST(Machine, ArrayAssignmentsOutsideTheArray) {
  Machine m;
  VarDescriptor* a = m.Array(4, {3});
  for (int k = 0; k < 3; ++k)
    *static_cast<NumHistory*>(a->elements[k])->cursor = 1;
  // One past the end: NaN left on the stack, nothing changed.
  m.Add(Num(5));
  // The index is pushed after the value. For three elements the valid indexes are 0 to 2, so 3 is
  // the first one outside.
  m.Add(Num(3));
  m.Add(Code(XA_CDOP_ADDASS_NUM_ARR), a);
  m.Add(Code(XA_CDOP_HALT));
  ASSERT_EQ(0, m.Run());
  // Value and index are consumed and one number is left, even though nothing was assigned. The
  // stack stays balanced for the code that follows.
  EXPECT_EQ(8u, m.Depth());
  EXPECT_TRUE(std::isnan(m.TopNum()));
  for (int k = 0; k < 3; ++k)
    EXPECT_EQ(1, Element(a, k));
  // A negative index: value and index popped, nothing stored.
  Machine p;
  // A failed store must not upset the next one: the first store uses index -1, the second puts 9
  // into element 1 on the same stack.
  VarDescriptor* b = p.Array(4, {3});
  p.Add(Num(9));
  p.Add(Num(-1));
  p.Add(Code(XA_CDOP_STORE_NUM_ARR_POP), b);
  p.Add(Num(9));
  p.Add(Num(1));
  p.Add(Code(XA_CDOP_STORE_NUM_ARR_POP), b);
  p.Add(Code(XA_CDOP_HALT));
  ASSERT_EQ(0, p.Run());
  EXPECT_EQ(0u, p.Depth());
  // A fresh number history reads NaN until something is stored, so NaN here proves that index -1
  // did not fall into element 0.
  EXPECT_TRUE(std::isnan(Element(b, 0)));
  EXPECT_EQ(9, Element(b, 1));
  // A string array read outside gives the empty text.
  Machine s;
  // Index 2 is one past the end of a two-element array; the 0 is the number of bars ago.
  VarDescriptor* t = s.Array(8, {2});
  s.Add(Num(2));
  s.Add(Num(0));
  s.Add(Code(XA_CDOP_LOAD_STR_ARR_HST), t);
  s.Add(Code(XA_CDOP_HALT));
  ASSERT_EQ(0, s.Run());
  EXPECT_EQ("", s.TopStr());
}

TEST(Machine, InitialValuesOfAnArray) {
  Machine m;
  VarDescriptor* a = m.Array(4, {3});
  m.Add(Num(5));
  m.Add(Code(XA_CDOP_INIT_NUM_ARR), a);
  m.Add(Code(XA_CDOP_HALT));
  ASSERT_EQ(0, m.Run());
  // The initial value reaches the cursor cell of every element, but the separate current field is
  // set for element 0 alone. The two checks after this loop hold the others to NaN.
  for (int k = 0; k < 3; ++k)
    EXPECT_EQ(5, Element(a, k));
  EXPECT_EQ(5, static_cast<NumHistory*>(a->elements[0])->current);
  EXPECT_TRUE(std::isnan(static_cast<NumHistory*>(a->elements[1])->current));
  EXPECT_TRUE(std::isnan(static_cast<NumHistory*>(a->elements[2])->current));
}

TEST(Machine, ConstBoolTakesTheLowestByteSignExtended) {
  // 257 is 0x101, whose lowest byte 1 gives 1; 255 is 0xFF, which read as a signed byte gives -1.
  // The high bytes of the operand do not matter.
  for (auto [a, expected] : {std::pair{257, 1}, {255, -1}, {0, 0}}) {
    Machine m;
    m.Add(Code(XA_CDOP_CONST_BOOL, a));
    m.Add(Code(XA_CDOP_HALT));
    ASSERT_EQ(0, m.Run());
    EXPECT_EQ(expected, m.TopBool());
  }
  Machine m;
  m.Add(Code(XA_CDOP_CONST_BOOL, 255));
  // The -1 from operand 255 counts as true, so negating it must give exactly 0.
  m.Add(Code(XA_CDOP_NOT));
  m.Add(Code(XA_CDOP_HALT));
  ASSERT_EQ(0, m.Run());
  EXPECT_EQ(0, m.TopBool());
}

TEST(Machine, ParametersBindToTheCallersStorage) {
  Machine m;
  VarDescriptor* first = m.Array(4, {2});
  VarDescriptor* second = m.Array(4, {3});
  VarDescriptor* once = m.Variable(4);
  // Both parameters start with no history of their own, so any storage they show after the run was
  // bound by the code.
  once->history = nullptr;
  VarDescriptor* series = m.Variable(4);
  series->history = nullptr;
  m.Add(Code(XA_CDOP_LOAD_ADDR_EXFNC), first);
  m.Add(Code(XA_CDOP_INPUT_ADDR_ARRORREF), once);
  m.Add(Code(XA_CDOP_LOAD_ADDR_EXFNC), first);
  m.Add(Code(XA_CDOP_INPUT_ADDR_SER), series);
  m.Add(Code(XA_CDOP_HALT));
  ASSERT_EQ(0, m.Run(0));
  // The pointers themselves are equal: a parameter shares the caller's element list and copies no
  // elements. It takes over the element count too, here 2.
  EXPECT_EQ(first->elements, once->elements);
  EXPECT_EQ(2, once->elementCount);
  // Records 0 and 2 push the argument for the two parameters. Redirecting both to the second array
  // shows which parameter binds again on the next call.
  m.objects[0] = m.objects[2] = reinterpret_cast<uintptr_t>(second);
  ASSERT_EQ(0, m.Run(1));
  EXPECT_EQ(first->elements, once->elements) << "the first binding stays";
  EXPECT_EQ(second->elements, series->elements) << "a series parameter binds on every call";
  EXPECT_EQ(0u, m.Depth());
}

TEST(Machine, StringsConcatenateIntoTemporaries) {
  Machine m;
  VarDescriptor* s = m.Variable(8);
  // The text grows from "ab" to "abcd" to "abcde" and is stored. Appending the variable to itself
  // gives "abcdeabcde", which sorts before "abcdeabcdf" in its last letter, so the comparison is
  // true.
  m.Add(Code(XA_CDOP_CONST_STR), "ab");
  m.Add(Code(XA_CDOP_CONST_STR), "cd");
  m.Add(Code(XA_CDOP_ADD_STR));
  m.Add(Code(XA_CDOP_CONST_STR), "e");
  m.Add(Code(XA_CDOP_ADD_STR));
  m.Add(Code(XA_CDOP_STORE_STR_POP), s);
  m.Add(Code(XA_CDOP_LOAD_STR), s);
  m.Add(Code(XA_CDOP_ADDASS_STR_POP), s);
  m.Add(Code(XA_CDOP_LOAD_STR), s);
  m.Add(Code(XA_CDOP_CONST_STR), "abcdeabcdf");
  m.Add(Code(XA_CDOP_LT_STR));
  m.Add(Code(XA_CDOP_HALT));
  ASSERT_EQ(0, m.Run());
  EXPECT_STREQ("abcdeabcde", (*static_cast<StrHistory*>(s->history)->cursor)->text);
  EXPECT_EQ(1, m.TopBool());
  // The pointer to the temporaries is back at its base, so both concatenations have given up the
  // slots they used.
  EXPECT_EQ(m.eval->tempSlots + kMachineTempBase, m.eval->temps);
}

// ---- Control ----------------------------------------------------------------------------------

TEST(Machine, SkippedUserFunctionRunsAfterHalt) {
  Machine m;
  // The function: counts its runs and returns 7.
  Machine f;
  VarDescriptor* runs = f.Variable(4);
  Current(runs) = 0;
  VarDescriptor* result = f.Variable(4);
  // The increment leaves the new value on the stack, so the function drops it before it goes on.
  f.Add(Code(XA_CDOP_INC_NUM), runs);
  f.Add(Code(XA_CDOP_POP_NUM));
  f.Add(Num(7));
  f.Add(Code(XA_CDOP_STORE_RET_NUM_POP), result);
  f.Add(Code(XA_CDOP_HALT));
  // The function is called by another unit and not through its own Run, so nothing binds it; the
  // wiring is done by hand after its last Add.
  f.program.codes = f.codes.data();
  f.program.codeCount = int32_t(f.codes.size());
  f.unit.unit = &f.program;
  f.unit.bindings = f.objects.data();
  // if false then x = f(); the region holds the call and its result.
  VarDescriptor* x = m.Variable(4);
  m.Add(Code(XA_CDOP_CONST_BOOL, 0));
  // Jumps are relative to their own record: 1 + 7 lands on the HALT at record 8, past the region
  // at records 2 to 6 and the store at 7.
  m.Add(Code(XA_CDOP_JUMP_FALSE, 7, 1));
  m.Add(Code(XA_CDOP_CRAZY_FNCCALL_BEGIN, 1));
  m.Add(Code(XA_CDOP_EXTFUNC), &f.unit);
  m.Add(Num(0));
  m.Add(Code(XA_CDOP_LOAD_RET_NUM_HST), result);
  m.Add(Code(XA_CDOP_CRAZY_FNCCALL_END, 1, 4));
  m.Add(Code(XA_CDOP_STORE_NUM_POP), x);
  m.Add(Code(XA_CDOP_HALT));
  // Entry 1 of the starts is 2, the index of the record that opens region 1. These arrays are
  // locals of the test, so they must outlive both runs.
  int32_t list[2] = {0, 1}, starts[2] = {0, 2};
  uint8_t run[2] = {};
  m.unit.regionCount = 1;
  m.unit.regionList = list;
  m.unit.regionStarts = starts;
  m.unit.regionsRun = run;
  // On bar 0 the jump skips the call, yet the function still runs once after HALT. This keeps its
  // own variables in step with the bars; x is not stored and the stack ends empty.
  ASSERT_EQ(0, m.Run());
  EXPECT_EQ(1, Current(runs));
  EXPECT_TRUE(std::isnan(Current(x))) << "the result is dropped";
  EXPECT_EQ(0u, m.Depth());
  // Taken on the next bar: one run, the result stored.
  m.codes[0].a = 1;
  // Now the branch is taken and the function runs in place. A count of 2 and not 3 shows that a
  // region which has already run is not repeated after HALT.
  ASSERT_EQ(0, m.Run(1));
  EXPECT_EQ(2, Current(runs));
  EXPECT_EQ(7, Current(x));
  EXPECT_EQ(0u, m.Depth());
}

TEST(Machine, InitialisationSubroutineRunsOnBarZeroAndOnceLater) {
  Machine m;
  VarDescriptor* count = m.Variable(4);
  Current(count) = 0;
  // The subroutine starts at record 2. The HALT at record 1 keeps the main code from running into
  // it, so the call is its one way in.
  m.Add(Code(XA_CDOP_CALLINITVAR, 2));
  m.Add(Code(XA_CDOP_HALT));
  m.Add(Code(XA_CDOP_INC_NUM), count);
  m.Add(Code(XA_CDOP_POP_NUM));
  m.Add(Code(XA_CDOP_HALT));
  ASSERT_EQ(0, m.Run(0));
  ASSERT_EQ(0, m.Run(0));
  EXPECT_EQ(2, Current(count)) << "every evaluation of bar 0";
  ASSERT_EQ(0, m.Run(1));
  EXPECT_EQ(2, Current(count));
  // With the flag cleared, bar 1 runs the subroutine once more and raises the count to 3. Bar 2
  // does not, so that run has set the flag again.
  m.unit.flags &= ~uint32_t(kUnitInitDone);
  ASSERT_EQ(0, m.Run(1));
  ASSERT_EQ(0, m.Run(2));
  EXPECT_EQ(3, Current(count)) << "once while the flag is clear";
}

TEST(Machine, BarDriverRefusesANegativeFirstBar) {
  Machine m;
  m.Add(Code(XA_CDOP_HALT));
  // The driver does not go through Machine::Run, so this first run is what binds the records
  // before the driver uses them.
  m.Run();
  // errno is cleared first, so the 22 found there must come from this call.
  errno = 0;
  EXPECT_EQ(22, machine_calc_bars(-1, m.eval, 3));
  EXPECT_EQ(22, errno);
  EXPECT_EQ(0, machine_calc_bars(0, m.eval, 3));
}

// ---- Failures ---------------------------------------------------------------------------------

TEST(Machine, FailuresGiveTheirTextAndResetTheStacks) {
  std::vector<std::pair<int, const char*>> cases = {{XA_CDOP_ERR, kMachineLogicError},
                                                    {177, kMachineUnimplemented},
                                                    {255, kMachineUnimplemented}};
  for (int op : {13, 14, 15, 17, 114, 138, 139, 140, 141, 161, 162})
    cases.push_back({op, kMachineUnimplemented});
  for (auto [op, text] : cases) {
    Machine m;
    // Puts a number and a concatenated temporary text on the stacks, so the failing record has
    // something to leave behind in both. The later checks for depth 0 and the temporary base would
    // otherwise prove nothing.
    m.Add(Num(1));
    m.Add(Code(XA_CDOP_CONST_STR), "a");
    m.Add(Code(XA_CDOP_CONST_STR), "b");
    m.Add(Code(XA_CDOP_ADD_STR));
    m.Add(Code(uint8_t(op)));
    m.Add(Code(XA_CDOP_HALT));
    EXPECT_EQ(9, m.Run()) << op;
    EXPECT_STREQ(text, m.eval->failure) << op;
    EXPECT_EQ(0u, m.Depth());
    EXPECT_EQ(m.eval->tempSlots + kMachineTempBase, m.eval->temps);
    ASSERT_EQ(1, m.run.messages.count);
  }
  // An element address equal to the element count.
  Machine m;
  VarDescriptor* a = m.Array(4, {3});
  // Joins the array with the variable that will stand for the chosen element.
  ElementBinding pair{a, m.Variable(4)};
  m.Add(Num(1));
  m.Add(Num(3));
  m.Add(Code(XA_CDOP_LOAD_ELEM_ADDR_EXFNC), &pair);
  m.Add(Code(XA_CDOP_HALT));
  // A bad index fails the run here, where reading the same element by value would give NaN. The
  // code is 22, while the opcode failures above give 9.
  EXPECT_EQ(22, m.Run());
  EXPECT_STREQ(kMachineBoundary, m.eval->failure);
  EXPECT_EQ(0u, m.Depth());
  // Index 2 is the last valid one. The variable then shares the history of that element instead of
  // receiving a copy of its value.
  m.codes[1] = Num(2);
  EXPECT_EQ(0, m.Run());
  EXPECT_EQ(a->elements[2], pair.element->history);
}

TEST(Machine, LoopGuardStopsAnEndlessLoop) {
  Machine m;
  m.eval->loopLimit = 1000;
  VarDescriptor* count = m.Variable(4);
  Current(count) = 0;
  // while true: count += 1
  m.Add(Code(XA_CDOP_CONST_BOOL, 1));
  // At record 1 the jump leads to 1 + 4 = 5, the HALT; the backward jump at record 4 leads to 4 -
  // 4 = 0, the loop test.
  m.Add(Code(XA_CDOP_JUMP_FALSE, 4));
  m.Add(Code(XA_CDOP_INC_NUM), count);
  m.Add(Code(XA_CDOP_POP_NUM));
  m.Add(Code(XA_CDOP_JUMP, -4));
  m.Add(Code(XA_CDOP_HALT));
  EXPECT_EQ(9, m.Run());
  EXPECT_STREQ(kMachineLoopLimit, m.eval->failure);
  // The guard stops the run at a jump, after the body has run: 1,000 jumps back are allowed, so
  // the body is finished 1,001 times before the next jump fails.
  EXPECT_EQ(1001, Current(count));
  EXPECT_EQ(0u, m.Depth());
  // The count is per bar: the next run works.
  m.codes[0].a = 0;
  Current(count) = 0;
  // The condition is now false, so the loop body is skipped. The run must also clear the failure
  // text left by the previous one.
  EXPECT_EQ(0, m.Run(1));
  EXPECT_EQ(nullptr, m.eval->failure);
  EXPECT_EQ(0, Current(count));
  // A jump to itself counts too.
  Machine self;
  self.eval->loopLimit = 10;
  // A distance of 0 is not backward, but it never reaches another record, so the guard has to
  // count it as well.
  self.Add(Code(XA_CDOP_JUMP, 0));
  EXPECT_EQ(9, self.Run());
}

TEST(Machine, NestedRunsAreBounded) {
  // An initialisation subroutine that reaches its own call recurses on bar 0.
  Machine m;
  m.Add(Code(XA_CDOP_CALLINITVAR, 1));
  m.Add(Code(XA_CDOP_CALLINITVAR, 0));
  m.Add(Code(XA_CDOP_HALT));
  // The nesting is stopped with the same code and text as an endless loop. The depth must be back
  // at 0 afterwards, or later runs would start with part of the allowance used up.
  EXPECT_EQ(9, m.Run(0));
  EXPECT_STREQ(kMachineLoopLimit, m.eval->failure);
  EXPECT_EQ(0, m.eval->depth);
  EXPECT_EQ(0, m.Run(1)) << "a later bar runs it no more";
}

TEST(Machine, LoopLimitSetting) {
  // A settings file that cannot be opened yields the default limit rather than an error.
  EXPECT_EQ(kDefaultLoopLimit, ReadLoopLimitSetting("/nonexistent/Config.qn"));
}

// ---- Data opcodes -----------------------------------------------------------------------------

struct Bars {
  // Values rise with the bar index, so a result names its bar: close 102 is bar 2. The key packs
  // date and time as date * 10^10 + time * 10^4, so bar 2 gives date 20261218 and time 100000. The
  // LL suffixes matter, since the product does not fit in 32 bits.
  explicit Bars(int count) {
    bars.SetSize(count);
    for (int i = 0; i < count; ++i) {
      bars[i].close = 100 + i;
      bars[i].owner = 1000 + i;
      bars[i].secondKey = (20261216LL + i) * 10000000000LL + 100000LL * 10000;
    }
  }
  CArrayEx<DATA_OBJECT> bars;
};

TEST(Machine, BarDataThroughViews) {
  Machine m;
  Bars main(8), second(3);
  // Maps each bar of the main series to a bar of the second one, with -1 where the second has none
  // yet. Main bar 4 maps to 1, so its close is 101.
  int32_t table[8] = {-1, -1, 0, 0, 1, 1, 2, 2};
  SetDataSetView(&m.run, 1, DataSetView{0, 0.5, nullptr, &main.bars, 5, 0, 1, 0});
  SetDataSetView(&m.run, 2, DataSetView{0, 1, table, &second.bars, 15, 8, 2, 1});
  struct Case {
    uint8_t op;
    int view;
    int32_t field;
    double ago;  // NaN: no count pushed
    int32_t bar;
    double expected;
  };
  // Bars ago are counted in the view's own series. At main bar 7 the second series is at bar 2, so
  // 1 ago is its bar 1 with close 101, and 3 ago falls before its start and gives NaN.
  const Case cases[] = {
      {XA_CDOP_EXTDATA, 2, 8, kNaN, 1, kNaN},  // Data2 has no bar yet
      {XA_CDOP_EXTDATA, 2, 8, kNaN, 4, 101},
      {XA_CDOP_EXTDATA, 1, 0, kNaN, 4, 1004},  // the owner's field
      {XA_CDOP_EXTDATA, 1, 3, kNaN, 2, 20261218},
      {XA_CDOP_EXTDATA, 1, 4, kNaN, 2, 100000},
      {XA_CDOP_EXTDATA, 1, 21, kNaN, 2, kNaN},
      {XA_CDOP_EXTDATA_HST, 1, 8, 5, 5, 100},
      {XA_CDOP_EXTDATA_HST, 1, 8, 6, 5, kNaN},
      {XA_CDOP_EXTDATA_HST, 2, 8, 1, 7, 101},
      {XA_CDOP_EXTDATA_HST, 2, 8, 3, 7, kNaN},
  };
  for (const Case& c : cases) {
    m.codes.clear();
    m.objects.clear();
    if (!std::isnan(c.ago))
      m.Add(Num(c.ago));
    // The binding is the address of the view inside the run context, so the record uses whatever
    // view is set there.
    m.Add(Code(c.op, 0, c.field), &m.run.dataSets[c.view]);
    m.Add(Code(XA_CDOP_HALT));
    ASSERT_EQ(0, m.Run(c.bar));
    if (std::isnan(c.expected))
      EXPECT_TRUE(std::isnan(m.TopNum())) << c.field << " at " << c.bar;
    else
      EXPECT_EQ(c.expected, m.TopNum()) << c.field << " at " << c.bar;
    // NaN results take their eight bytes too, and the pushed count is consumed.
    EXPECT_EQ(8u, m.Depth());
    m.eval->top = m.eval->stack + kMachineStackBase;
  }
  m.codes.clear();
  m.objects.clear();
  m.Add(Code(XA_CDOP_EXTDATA_SMP_COMPRESSION), &m.run.dataSets[2]);
  m.Add(Code(XA_CDOP_EXTDATA_SMP_INTERVAL), &m.run.dataSets[2]);
  m.Add(Num(4));
  m.Add(Code(XA_CDOP_EXTDATA_SMP_POINT), &m.run.dataSets[1]);
  m.Add(Code(XA_CDOP_HALT));
  ASSERT_EQ(0, m.Run(0));
  // The pushed 4 times the 0.5 set in view 1. Compression and interval of view 2 lie below it on
  // the stack.
  EXPECT_EQ(2.0, m.TopNum());
}

TEST(Machine, BarCounters) {
  Machine m;
  // With 10 set, the code sees 11. CURRENTBAR is the bar index less 10 plus 1: 0 at bar 9 and 1 at
  // bar 10. Results are read in reverse, so BARINDEX comes off first.
  m.eval->maxBarsBack = 10;
  m.Add(Code(XA_CDOP_CURRENTBAR));
  m.Add(Code(XA_CDOP_MAXBARSBACK));
  m.Add(Code(XA_CDOP_BARINDEX));
  m.Add(Code(XA_CDOP_HALT));
  ASSERT_EQ(0, m.Run(9));
  EXPECT_EQ(9, m.TopNum());
  m.eval->top -= 8;
  EXPECT_EQ(11, m.TopNum());
  m.eval->top -= 8;
  EXPECT_EQ(0, m.TopNum());
  m.eval->top -= 8;
  ASSERT_EQ(0, m.Run(10));
  // Skips two numbers, BARINDEX and MAXBARSBACK, to reach the CURRENTBAR pushed first.
  m.eval->top -= 16;
  EXPECT_EQ(1, m.TopNum());
}

TEST(Machine, DataSetSwitchAndRestore) {
  Machine m;
  Bars main(2), other(2);
  SetDataSetView(&m.run, 1, DataSetView{0, 1, nullptr, &main.bars, 1, 0, 1, 0});
  SetDataSetView(&m.run, 3, DataSetView{0, 1, nullptr, &other.bars, 5, 0, 2, 0});
  // View 0 stands for the data set in use and starts as the main one. Both interval records below
  // are bound to it, so they show what the switch changes and the restore brings back.
  SetDataSetView(&m.run, 0, GetDataSetView(&m.run, 1));
  for (int32_t target : {1, 3}) {
    m.codes.clear();
    m.objects.clear();
    m.objects.reserve(8);
    m.Add(Code(XA_CDOP_DATASET_SWITCH, target));
    m.Add(Code(XA_CDOP_EXTDATA_SMP_INTERVAL), &m.run.dataSets[0]);
    m.Add(Code(XA_CDOP_DATASET_RESTORE));
    m.Add(Code(XA_CDOP_EXTDATA_SMP_INTERVAL), &m.run.dataSets[0]);
    m.Add(Code(XA_CDOP_HALT));
    // The switch is bound to the address of the binding slot of the restore record, record 2. It
    // is taken after the last Add, because growth of the vector would move the slot.
    m.objects[0] = reinterpret_cast<uintptr_t>(&m.objects[2]);
    m.eval->dataSet = 1;
    ASSERT_EQ(0, m.Run());
    EXPECT_EQ(1, m.eval->dataSet);
    EXPECT_EQ(1, m.TopNum());
    m.eval->top -= 8;
    // The lower of the two numbers was read while switched: interval 5 for data set 3. The upper
    // one, read after the restore, is 1 for both targets.
    EXPECT_EQ(target == 1 ? 1 : 5, m.TopNum());
    m.eval->top -= 8;
  }
}

TEST(Machine, CrossTests) {
  struct Case {
    double pl, pr, l, r;
    int over, under, either;
  };
  // A cross needs the sides equal or on the opposite side on the bar before, and apart now. Being
  // 5e-11 above before still counts as equal, while 1.1 against 1 was already above and is no new
  // cross. NaN on either bar gives false.
  const Case cases[] = {
      {1, 1, 1.5, 1, 1, 0, 1},
      {1.00000000005, 1, 1.5, 1, 1, 0, 1},
      {1.1, 1, 1.5, 1, 0, 0, 0},
      {kNaN, 1, 1.5, 1, 0, 0, 0},
      {1, 1, kNaN, 1, 0, 0, 0},
      {1, 1, 0.5, 1, 0, 1, 1},
  };
  for (const Case& c : cases) {
    int results[3];
    const uint8_t ops[3] = {XA_CDOP_CROSS_OVER, XA_CDOP_CROSS_UNDER, XA_CDOP_CROSS};
    for (int k = 0; k < 3; ++k) {
      Machine m;
      // The site is built anew for each opcode, because the run writes the current pair into it;
      // the check on values[0] shows this. The previous pair sits at values[2] and values[3].
      CrossSite site{{kNaN, kNaN, c.pl, c.pr, kNaN, kNaN}, 1, {1, 1}};
      m.Add(Num(c.l));
      m.Add(Num(c.r));
      m.Add(Code(ops[k]), &site);
      m.Add(Code(XA_CDOP_HALT));
      ASSERT_EQ(0, m.Run(1));
      results[k] = m.TopBool();
      EXPECT_TRUE(site.values[0] == c.l || std::isnan(c.l));
    }
    EXPECT_EQ(c.over, results[0]) << c.pl << " " << c.l;
    EXPECT_EQ(c.under, results[1]) << c.pl << " " << c.l;
    EXPECT_EQ(c.either, results[2]) << c.pl << " " << c.l;
  }
  // Too few bars behind: false.
  Machine m;
  // The pair goes from 1, 1 to 2, 1, which would be a cross by the values alone, so the false
  // result comes from the bar requirement.
  CrossSite site{{kNaN, kNaN, 1, 1, kNaN, kNaN}, 1, {3, 2}};
  m.Add(Num(2));
  m.Add(Num(1));
  m.Add(Code(XA_CDOP_CROSS), &site);
  m.Add(Code(XA_CDOP_HALT));
  ASSERT_EQ(0, m.Run(2));
  EXPECT_EQ(0, m.TopBool());
}

// A program with three plots numbered 1 to 3.
struct Plots {
  // The map turns a plot number, counted from 1, into a slot index counted from 0; 255 marks
  // numbers without a plot. At most four plots fit in slots. The unit keeps a pointer to them, so
  // this object must stay alive during the runs.
  explicit Plots(Machine& m, int count = 3) {
    m.program.plotCount = count;
    memset(m.program.plotMap, 255, sizeof m.program.plotMap);
    for (int p = 0; p < count; ++p) {
      m.program.plotMap[p + 1] = uint8_t(p);
      slots[p].values = static_cast<NumHistory*>(NewRunHistory(&m.run, 4));
      slots[p].styles[0] = slots[p].styles[1] = slots[p].styles[2] = -1;
    }
    m.unit.slots = slots;
  }
  PlotSlot slots[4] = {};
};

TEST(Machine, PlotSettersStoreValuesAndStyles) {
  // A third style of 70 is stored as it is, while 71 and -3 leave -1 in the slot.
  for (auto [width, stored] : {std::pair{71, -1}, {70, 70}, {-3, -1}}) {
    Machine m;
    Plots plots(m);
    m.Add(Num(2.5));
    m.Add(Num(255));
    m.Add(Num(128));
    m.Add(Num(width));
    m.Add(Code(XA_CDOP_PLOTNN_4), &plots.slots[1]);
    // For the form with a position, the position is pushed before the value: 9 becomes the
    // position and 3.7 the value of the bar.
    m.Add(Num(9));
    m.Add(Num(3.7));
    m.Add(Code(XA_CDOP_PLOTNN_1_POS), &plots.slots[0]);
    m.Add(Num(1));
    // Asks for one bar before bar 4. No plot call ran for bar 3, so its cell still holds NaN.
    m.Add(Code(XA_CDOP_PLOTNN_HST), &plots.slots[1]);
    m.Add(Code(XA_CDOP_HALT));
    ASSERT_EQ(0, m.Run(4));
    EXPECT_EQ(stored, plots.slots[1].styles[2]);
    EXPECT_EQ(255, plots.slots[1].styles[0]);
    EXPECT_EQ(128, plots.slots[1].styles[1]);
    EXPECT_EQ(2.5, plots.slots[1].values->window[4]);
    EXPECT_EQ(3.7, plots.slots[0].values->window[4]);
    EXPECT_EQ(9, plots.slots[0].position);
    EXPECT_TRUE(std::isnan(m.TopNum())) << "bar 3 has no value";
  }
}

TEST(Machine, NoPlotRemovesOnlyADeclaredPlot) {
  for (double n : {0.0, 100.0, 3.0, 2.0}) {
    Machine m;
    Plots plots(m, 2);
    // Seeds both plots with 1, so a value that is still 1 shows the plot was left alone.
    for (int p = 0; p < 2; ++p)
      plots.slots[p].values->window[5] = 1;
    m.Add(Num(n));
    // The binding is the first slot although plot 2 is removed: the number on the stack selects
    // the slot through the map. With two plots declared, 0, 3 and 100 select none and do nothing,
    // but are still popped.
    m.Add(Code(XA_CDOP_NOPLOT), &plots.slots[0]);
    m.Add(Code(XA_CDOP_HALT));
    ASSERT_EQ(0, m.Run(5));
    EXPECT_EQ(n == 2.0 ? kNoPlotValue : 1.0, plots.slots[1].values->window[5]) << n;
    EXPECT_EQ(1.0, plots.slots[0].values->window[5]) << n;
    EXPECT_EQ(0u, m.Depth());
  }
}

TEST(Machine, PaintBars) {
  {
    Machine m;
    Plots plots(m, 4);
    m.Add(Num(10));
    m.Add(Num(20));
    m.Add(Num(2));
    m.Add(Num(0));
    m.Add(Code(XA_CDOP_PLOTPAINTBAR), plots.slots);
    m.Add(Code(XA_CDOP_HALT));
    ASSERT_EQ(0, m.Run(1));
    EXPECT_EQ(10, plots.slots[0].values->window[1]);
    EXPECT_EQ(20, plots.slots[1].values->window[1]);
    // No colour was given, so the style keeps the -1 from the setup.
    EXPECT_EQ(-1, plots.slots[0].styles[0]);
    EXPECT_EQ(0u, m.Depth());
  }
  Machine m;
  Plots plots(m, 4);
  for (double price : {1.0, 2.0, 3.0, 4.0})
    m.Add(Num(price));
  // The colour follows the four prices and is written to all four slots, while each price goes to
  // the slot of its position.
  m.Add(Num(0xFF00));
  m.Add(Num(6));
  m.Add(Num(5));
  m.Add(Code(XA_CDOP_PLOTPAINTBAR), plots.slots);
  m.Add(Code(XA_CDOP_HALT));
  ASSERT_EQ(0, m.Run(1));
  for (int p = 0; p < 4; ++p) {
    EXPECT_EQ(p + 1, plots.slots[p].values->window[1]);
    EXPECT_EQ(0xFF00, plots.slots[p].styles[0]);
  }
  // The number of prices varies between the two calls, yet both leave the stack empty.
  EXPECT_EQ(0u, m.Depth());
}

TEST(Machine, SymbolInformation) {
  Machine m;
  CData data;
  SysLangSeriesInfo info{};
  // The month and year opcodes split this number: 20240315 gives 2024 and 3.
  info.expirationDate = 20240315;
  info.bigPointValue = 10;
  data.series[0] = &info;
  m.eval->data = &data;
  Bars bars(2);
  // The run is at bar 1, so this is the price looked up in the tick table below; it lies just
  // under the first row's 1000.
  bars.bars[1].close = 999.99;
  SetDataSetView(&m.run, 1, DataSetView{0, 1, nullptr, &bars.bars, 1, 0, 1, 0});
  m.Add(Code(XA_CDOP_DELIVERYMONTH));
  m.Add(Code(XA_CDOP_DELIVERYYEAR));
  m.Add(Code(XA_CDOP_PRICESCALE), &m.run.dataSets[1]);
  m.Add(Code(XA_CDOP_HALT));
  ASSERT_EQ(0, m.Run(1));
  EXPECT_EQ(0.01, m.TopNum()) << "no tick table";
  m.eval->top -= 8;
  EXPECT_EQ(2024, m.TopNum());
  m.eval->top -= 8;
  EXPECT_EQ(3, m.TopNum());
  m.eval->top -= 8;
  // Rows pair a price limit with a tick. The price 999.99 is below 1000, so the first row applies
  // with tick 0.5. The point value of 5 equals the big point value 10 times that tick.
  double low[2] = {1000, 0.5}, high[2] = {10000, 5};
  CPtrArray table;
  table.Add(low);
  table.Add(high);
  info.tickTable = &table;
  m.codes.clear();
  m.objects.clear();
  m.Add(Code(XA_CDOP_PRICESCALE), &m.run.dataSets[1]);
  m.Add(Code(XA_CDOP_POINTVALUE), &m.run.dataSets[1]);
  m.Add(Code(XA_CDOP_HALT));
  ASSERT_EQ(0, m.Run(1));
  EXPECT_EQ(5, m.TopNum());
  m.eval->top -= 8;
  EXPECT_EQ(0.5, m.TopNum());
  // The table is a local that is destroyed before info and the machine, so the pointer to it is
  // dropped first.
  info.tickTable = nullptr;
}

struct Fired {
  // The hook is static, so it finds its recorder through eval->owner. The test must set the owner
  // to a Fired object before a signal runs.
  static void Hook(MachineEval* eval, OrderSlot* order, int32_t bar) {
    static_cast<Fired*>(eval->owner)->orders.push_back({order, bar});
  }
  std::vector<std::pair<OrderSlot*, int32_t>> orders;
};

TEST(Machine, SignalsSetTheFiredFlagAndHandOnlyNumbers) {
  Machine m;
  Fired fired;
  m.eval->owner = &fired;
  m.eval->onOrder = Fired::Hook;
  OrderSlot order{};
  order.fired = static_cast<BoolHistory*>(NewRunHistory(&m.run, 2));
  order.quantity = static_cast<NumHistory*>(NewRunHistory(&m.run, 4));
  order.price = static_cast<NumHistory*>(NewRunHistory(&m.run, 4));
  for (auto [quantity, price, handed] :
       {std::tuple{2.0, kNaN, false}, {kNaN, 10.0, false}, {2.0, 10.0, true}}) {
    fired.orders.clear();
    m.codes.clear();
    m.objects.clear();
    m.Add(Num(quantity));
    m.Add(Num(price));
    m.Add(Code(XA_CDOP_ORDER_QTY_PRC), &order);
    m.Add(Code(XA_CDOP_HALT));
    // Clears the flag from the previous case, so the 1 checked after the run was set by this one.
    order.fired->window[3] = 0;
    ASSERT_EQ(0, m.Run(3));
    // The flag and both operands are stored even when one of them is NaN; what a NaN prevents is
    // the call of the hook.
    EXPECT_EQ(1, order.fired->window[3]);
    EXPECT_EQ(handed ? 1u : 0u, fired.orders.size());
    EXPECT_EQ(std::isnan(price), std::isnan(order.price->window[3]));
    EXPECT_EQ(std::isnan(quantity), std::isnan(order.quantity->window[3]));
    EXPECT_EQ(0u, m.Depth());
  }
  // A search result is stored for the bar.
  NumHistory* found = static_cast<NumHistory*>(NewRunHistory(&m.run, 4));
  m.codes.clear();
  m.objects.clear();
  m.Add(Num(4));
  // This opcode is bound directly to a number history, not to a variable, and writes the cell of
  // the current bar.
  m.Add(Code(XA_CDOP_FOUND), found);
  m.Add(Code(XA_CDOP_HALT));
  ASSERT_EQ(0, m.Run(6));
  EXPECT_EQ(4, found->window[6]);
}

TEST(Machine, IntegerConversion) {
  // Fractions are cut towards zero before the range matters: 2147483647.5 still fits as INT32_MAX,
  // while 2147483648.0 does not. NaN and values out of range give INT32_MIN, which a caller cannot
  // tell from that number itself.
  EXPECT_EQ(2, MachineToInt(2.9));
  EXPECT_EQ(0, MachineToInt(-0.5));
  EXPECT_EQ(-3, MachineToInt(-3.7));
  EXPECT_EQ(INT32_MIN, MachineToInt(kNaN));
  EXPECT_EQ(INT32_MIN, MachineToInt(1e300));
  EXPECT_EQ(INT32_MIN, MachineToInt(2147483648.0));
  EXPECT_EQ(INT32_MAX, MachineToInt(2147483647.5));
  EXPECT_EQ(INT32_MIN, MachineToInt(-2147483648.5));
}

// A built-in with a look-back rule of its own: the initialisation run calls the rule, never
// the handler; the bar run calls the handler.
int g_twiceCalls = 0;
int g_twiceLookCalls = 0;
// Doubles the argument where it lies on the stack. One number goes in and one comes out, so top
// does not move.
void Twice(MachineEval* e, ValueCell*) {
  ++g_twiceCalls;
  double v;
  memcpy(&v, e->top - 8, 8);
  v *= 2;
  memcpy(e->top - 8, &v, 8);
}
// The top look-back cell belongs to the argument and becomes that of the result. The run's
// look-back is raised only when the new value is larger, so it ends as the maximum over the code.
void TwiceLookBack(double** lookTop, double* runLookBack, MachineEval*, ValueCell*) {
  ++g_twiceLookCalls;
  (*lookTop)[-1] += 4;
  if ((*lookTop)[-1] > *runLookBack)
    *runLookBack = (*lookTop)[-1];
}

TEST(Machine, ABuiltinsLookBackRuleReplacesItsHandlerBeforeBarZero) {
  BuiltinDef def = {"Twice", 'N', kArgsFixed, 1, 1, "N", kKindAll, 0, Twice, nullptr, nullptr,
                    TwiceLookBack};
  ValueCell call = {};
  call.builtin = &def;
  Machine m;
  VarDescriptor* x = m.Variable(4);
  m.Add(Num(3));
  m.Add(Code(XA_CDOP_INTFUNC), &call);
  m.Add(Code(XA_CDOP_STORE_NUM_POP), x);
  m.Add(Code(XA_CDOP_HALT));
  std::vector<double> cells(64);
  // Four cells are already below the top at the start. Comparing look.top with the same address
  // later shows that the initialisation run removed what it pushed.
  MachineLookStack look = {cells.data(), cells.data() + 4, cells.data() + cells.size()};
  double r = -1;
  ASSERT_EQ(0, m.Prepare(&look, &r));
  EXPECT_EQ(1, g_twiceLookCalls);
  EXPECT_EQ(0, g_twiceCalls);
  // The constant 3 needs no bars back, and the rule adds 4, which replaces the starting -1. The
  // store then passes the same 4 on to the variable.
  EXPECT_EQ(4, r);
  EXPECT_EQ(4, x->lookBack);
  EXPECT_EQ(cells.data() + 4, look.top);
  ASSERT_EQ(0, m.Run(0));
  EXPECT_EQ(1, g_twiceCalls);
  EXPECT_EQ(6, Current(x));
}

}  // namespace
