// The calling convention of the built-in tables: every record leaves the value stack
// balanced in the preparation run and in a bar run, and compiled formulas reach the
// handlers through the loader's call records.
#include <map>
#include <vector>

#include "builtins_fixture.h"
#include "formulacore/catalogue.h"
#include "formulacore/compiler.h"
#include "formulacore/engine.h"
#include "syslang_fixture.h"

namespace {

using namespace builtin_test;

// Gives the bytes a result of this letter takes on the value stack: a double, an int32 or a
// 16-byte text cell, the same for either letter case. An unknown letter gives 0, which the balance
// test takes as a record without a result.
size_t ResultSize(char type) {
  switch (type) {
    case 'N':
    case 'n':
      return 8;
    case 'B':
    case 'b':
      return 4;
    case 'S':
    case 's':
      return 16;
    default:
      return 0;
  }
}

// Pushes `count` arguments of the record's letters, X ones cycling through number,
// true/false and a temporary text, and the count when the mode pushes one.
void PushArguments(Stack& s, const BuiltinDef* def, int32_t count, Series* series) {
  // A leading V means no arguments, so the caller's count is dropped. A counting mode then still
  // pushes a count, and it is 0.
  if (def->argTypes[0] == 'V')
    count = 0;
  for (int32_t i = 0; i < count; ++i) {
    switch (BuiltinArgLetter(def, i)) {
      case 'B': s.Bool(true); break;
      case 'S': s.Text("text"); break;
      case 'n':
      case 'b':
      case 's': s.Ref(series); break;
      // An X argument is two pushes, the value and then its type letter as an int32 on top, since
      // the values differ in width. Arguments 0, 1, 2 and 3 become number, false, text and number
      // again.
      case 'X':
        if (i % 3 == 0) {
          s.Num(1);
          s.Int('N');
        } else if (i % 3 == 1) {
          s.Bool(false);
          s.Int('B');
        } else {
          s.Text("x");
          s.Int('S');
        }
        break;
      default: s.Num(i == 0 ? 2 : 3); break;
    }
  }
  // The count goes on last, so it lies on top of the arguments it counts.
  if (def->argMode != kArgsFixed)
    s.Int(count);
}

// Runs each record of both tables with its smallest count and, where it takes more, with a second
// one, through a preparation run and then a bar run on the same call record. Whatever was pushed,
// just the result may remain.
TEST(BuiltinCalls, EveryRecordLeavesTheStacksBalanced) {
  int handled = 0;
  for (const BuiltinDef* table : {LibraryBuiltins(), HostBuiltins()}) {
    for (const BuiltinDef* def = table; def->name; ++def) {
      // The second count is at most three above the smallest: a record taking 1 to 100 arguments
      // is tried with 1 and 4, one taking 1 to 3 with 1 and 3.
      std::vector<int32_t> counts = {def->minArgs};
      if (def->maxArgs > def->minArgs)
        counts.push_back(def->maxArgs > def->minArgs + 3 ? def->minArgs + 3 : def->maxArgs);
      for (int32_t count : counts) {
        SCOPED_TRACE(std::string(def->name) + " with " + std::to_string(count));
        Series series({1, 2, 3, 4, 5, 6, 7, 8});
        Stack s;
        ValueCell* call = s.Call(def->name);
        size_t size = ResultSize(def->returnType);
        // Taken before any argument is pushed; both runs are measured from here.
        uint8_t* base = s.eval->top;

        // The preparation run: one look-back cell per argument value, one for the result.
        double look[300] = {};
        // Starting one cell up leaves a spare cell below, so a call that drops one cell too many
        // shows up in the comparison and still points into the array.
        double* lookTop = look + 1;
        PushArguments(s, def, count, &series);
        // Look-backs are counted per argument, not per push: an X argument has one cell despite
        // its type letter, and the pushed count has none.
        int32_t cells = def->argTypes[0] == 'V' ? 0 : count;
        lookTop += cells;
        double run = 0;
        BuiltinPrepare(s.eval, call, &lookTop, &run);
        EXPECT_EQ(base + size, s.eval->top);
        // The argument cells give way to one for the result. With three arguments the pointer goes
        // from look + 4 back to look + 2, or to look + 1 when the record returns nothing.
        EXPECT_EQ(look + 1 + (size ? 1 : 0), lookTop);
        EXPECT_EQ(0, call->preparing);
        // Temporaries of text arguments must be released; the one that may stay belongs to a text
        // result.
        EXPECT_EQ(s.temps + (size == 16 ? 1 : 0), s.eval->temps);
        // The result is discarded by hand, without popping it, so that the bar run starts from the
        // same stack and temporary positions.
        s.eval->top = base;
        s.eval->temps = s.temps;

        // A bar run, when the record has its handler here.
        if (!def->handler)
          continue;
        // The series has to stand on the bar that is passed to the call, because its cursor and
        // bars available do not follow by themselves.
        series.At(5);
        PushArguments(s, def, count, &series);
        ASSERT_EQ(0, BuiltinCall(s.eval, call, 5));
        EXPECT_EQ(5, call->bar);
        EXPECT_EQ(base + size, s.eval->top);
        EXPECT_EQ(s.temps + (size == 16 ? 1 : 0), s.eval->temps);
        // Counts bar runs, not records, so a record tried with two counts adds two.
        ++handled;
      }
    }
  }
  EXPECT_GT(handled, 98);
}

TEST(BuiltinCalls, ARecordWithoutAHandlerIsRefusedUntouched) {
  Stack s;
  ValueCell* call = s.Call("MarketPosition");
  // The handler is cleared in a copy, which keeps the shared table intact for the other tests.
  BuiltinDef bare = *call->builtin;
  bare.handler = nullptr;
  call->builtin = &bare;
  // These four bytes must still be there after the refusal: the call returns 9 without consuming
  // its input.
  s.Int(0);
  EXPECT_EQ(9, BuiltinCall(s.eval, call, 0));
  EXPECT_EQ(s.base + 4, s.eval->top);
}

// A window of n bars needs n - 1 bars before the current one, on top of its arguments' look-backs:
// MA gives 3 + 20 - 1 = 22, NthHighestBar 2 + 4 - 1 = 5. A length of 0 adds nothing, and a NaN
// look-back stays NaN but leaves the first bar and the run's look-back at 0.
TEST(BuiltinCalls, WindowLookBacksRecordTheirDepth) {
  struct Case {
    const char* name;
    double length;
    std::vector<double> looks;  // the arguments' look-backs, deepest first
    double expected;
    double run;
  } cases[] = {
      {"MA", 20, {3, 0}, 22, 22},
      {"Highest", 0, {0, 0}, 0, 0},
      {"MAFC", 5, {kNaN, 0}, kNaN, 0},
      {"NthHighestBar", 4, {0, 2, 1}, 5, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Series series({1, 2, 3});
    Stack s;
    ValueCell* call = s.Call(c.name);
    // Three look-backs mark the record that takes a number ahead of the series.
    if (c.looks.size() == 3)
      s.Num(1);
    s.Ref(&series);
    s.Num(c.length);
    double look[8] = {};
    double* top = look;
    for (double l : c.looks)
      *top++ = l;
    double run = 0;
    BuiltinPrepare(s.eval, call, &top, &run);
    EXPECT_EQ(s.base + 8, s.eval->top);
    ASSERT_EQ(look + 1, top);
    EXPECT_TRUE(Same(c.expected, look[0])) << look[0];
    EXPECT_TRUE(Same(c.expected, call->lookBack));
    EXPECT_EQ(std::isnan(c.expected) ? 0 : int32_t(c.expected), call->firstBar);
    EXPECT_EQ(c.run, run);
    // The depth kept by the series comes from the length alone: 19 for MA, whose argument
    // look-back of 3 is not in it, and 4 for MAFC in spite of the NaN.
    int32_t further = c.length > 1 ? int32_t(c.length) - 1 : 0;
    EXPECT_EQ(further, series.descriptor.depthBars) << "the series keeps the window";
    EXPECT_EQ(further, series.descriptor.depth);
  }
}

// ---- Compiled formulas ------------------------------------------------------------------

// Every history moves on one bar, as the per-bar stepping does.
int NextBar(MachineEval* eval, int32_t bar, bool firstBar) {
  RunContext* run = eval->run;
  // On the first bar the cursors already stand on their first value, so nothing moves.
  if (!firstBar)
    for (int32_t i = 0; i < run->numHistories.count; ++i) {
      auto* h = static_cast<NumHistory*>(run->numHistories.items[i]);
      // A cursor on the last cell stays there, which keeps the step inside the window.
      if (h->cursor + 1 < h->window + h->capacity) {
        // The old value is copied ahead before the cursor moves, so a variable the bar does not
        // assign keeps its last value.
        h->cursor[1] = h->cursor[0];
        ++h->cursor;
      }
    }
  for (int32_t i = 0; i < run->variables.count; ++i)
    static_cast<VarDescriptor*>(run->variables.items[i])->barsAvailable = bar;
  return 0;
}

// Compiles, links and binds a formula, then sets up an evaluation over 30 bars without the engine.
// A failed step skips the later ones and leaves `compiled` false, so tests check that before they
// run anything.
struct Formula {
  Formula(const char* text, uint8_t kind = 0) {
    SetStatementParser(DialectQ, ParseQStatements);
    SetFormulaLanguage(kFormulaLangEnglish);
    EXPECT_EQ(0, machine_init(&m));
    compiled = machine_compile(text, &m, 'Q', "Formula", kind, 'N') == 0 &&
               machine_link(&m) == 0 && MachineBindStorage(&m.main, m.mainUnit) == 0;
    for (int i = 0; i < 30; ++i) {
      bars.Add(DATA_OBJECT{});
      // Closes rise by 2 a bar and fall by 19 every seventh: bar 6 is 112, bar 7 is 93. They lie
      // on both sides of 100, which the text-length check below relies on.
      bars[i].close = 100 + (i % 7) * 3 - i;
    }
    eval = NewMachineEval(&m.main, m.program, m.mainUnit);
    for (int v = 0; v < kRunDataSets; ++v)
      SetDataSetView(&m.main, v, DataSetView{0, 1, nullptr, &bars, 1, 0, 1, 0});
    // These two hooks are what the engine would otherwise supply: the step between bars and the
    // way from a call record to its handler.
    eval->beforeBar = NextBar;
    eval->callBuiltin = BuiltinCall;
  }
  ~Formula() {
    // The evaluation goes first, as it was made from the machine's program and unit.
    FreeMachineEval(eval);
    machine_free(&m);
  }
  std::string Messages() const {
    std::string all;
    for (int32_t i = 0; i < m.main.messages.count; ++i)
      all += std::string(m.main.messages.records[i].text) + "\n";
    return all;
  }
  double Plot(int32_t bar, int slot = 0) const {
    return static_cast<PlotSlot*>(m.mainUnit->slots)[slot].values->window[bar];
  }
  XA_MACHINE_S m;
  bool compiled = false;
  CArrayEx<DATA_OBJECT> bars;
  MachineEval* eval = nullptr;
};

// Plot 4 measures "ab" plus the close with one decimal: bar 3 closes at 106, so "106.0" gives 2 +
// 5 = 7, and bar 7 at 93 gives 2 + 4 = 6.
TEST(BuiltinCalls, CompiledCallsReachTheirHandlers) {
  Formula f(
      "Plot1(MA(Close, 4), \"A\"); Plot2(MAFC(Close, 4), \"B\"); Plot3(EMA(Close, 1), \"C\");"
      "Plot4(StrLen(LeftStr(\"abcdef\", 2) + NumToStr(Close, 1)), \"D\");");
  ASSERT_TRUE(f.compiled) << f.Messages();
  ASSERT_EQ(0, machine_calc_bars(0, f.eval, 29)) << f.eval->failure;
  EXPECT_EQ(f.eval->stack + kMachineStackBase, f.eval->top);
  EXPECT_EQ(f.eval->tempSlots + kMachineTempBase, f.eval->temps);
  // Four closes are first available on bar 3.
  EXPECT_TRUE(std::isnan(f.Plot(2)));
  for (int32_t b = 3; b < 30; ++b) {
    double sum = 0;
    for (int32_t k = b - 3; k <= b; ++k)
      sum += f.bars[k].close;
    EXPECT_DOUBLE_EQ(sum / 4, f.Plot(b, 0)) << b;
    EXPECT_NEAR(sum / 4, f.Plot(b, 1), 1e-9) << b;
    EXPECT_EQ(f.bars[b].close, f.Plot(b, 2)) << b;
    EXPECT_EQ(2 + 4 + (f.bars[b].close >= 100 ? 1 : 0), f.Plot(b, 3)) << b;
  }
}

// The answer is there after compiling, with no bar run. DayHigh sets it; a time window and a
// moving average do not.
TEST(BuiltinCalls, TheDailyFamilyAsksForDailyBars) {
  Formula daily("Plot1(DayHigh(1) + Abs(Close), \"H\");");
  ASSERT_TRUE(daily.compiled) << daily.Messages();
  EXPECT_TRUE(BuiltinUsesDailyData(&daily.m.main));
  Formula plain("Plot1(TimeHigh(90000, 100000) + MA(Close, 3), \"H\");");
  ASSERT_TRUE(plain.compiled) << plain.Messages();
  EXPECT_FALSE(BuiltinUsesDailyData(&plain.m.main));
}

// Compiling accepts both formulas. The host name fails later, when the input expressions are
// parsed, and its message joins the list that Messages() reads.
TEST(BuiltinCalls, HostBuiltinsAreRefusedInInputExpressions) {
  Formula f("Inputs: Side(MarketPosition); Value1 = Side;", 2);
  ASSERT_TRUE(f.compiled) << f.Messages();
  EXPECT_NE(0, machine_parse_inputs(&f.m));
  EXPECT_NE(std::string::npos, f.Messages().find("`MarketPosition` is an undeclared name"))
      << f.Messages();
  Formula library("Inputs: Size(Abs(-2)); Value1 = Size;", 2);
  ASSERT_TRUE(library.compiled) << library.Messages();
  EXPECT_EQ(0, machine_parse_inputs(&library.m)) << library.Messages();
}

}  // namespace

// ---- Through the engine -----------------------------------------------------------------

namespace {

// The prepare step's look-back sets each call's first bar: EMA starts on bar 1 with the
// price, MA once its window is full.
TEST(BuiltinCalls, EngineRunsStartEachCallAtItsFirstBar) {
  syslang_test::Bars run;
  run.main.Minutes(6, 100);
  auto engine =
      syslang_test::Compile("Plot1(EMA(Close, 3), \"E\"); Plot2(MA(Close, 3), \"M\");", 1);
  engine->SetData(run.Input(0, 6));
  CPtrArray* result = engine->GetResult(run.Input(0, 6));
  ASSERT_TRUE(result) << engine->GetRuntimeError();
  CArrayEx<PLOT_RESULT>& ema = syslang_test::Plot(result, 0);
  CArrayEx<PLOT_RESULT>& ma = syslang_test::Plot(result, 1);
  ASSERT_EQ(6, ema.GetSize());
  ASSERT_EQ(6, ma.GetSize());
  // A three-bar window has a look-back of 2, so bar 1 has no MA yet.
  EXPECT_EQ(kNoResultValue, ma[1].value);
  // The average is seeded with bar 1's price, 101. A length of 3 weighs by 2 / (3 + 1) = 0.5, so
  // bar 2 gives 101.5 and bar 3 gives 102.25.
  double expected = 101;
  for (int32_t b = 2; b < 6; ++b) {
    expected = expected * 0.5 + (100 + b) * 0.5;
    EXPECT_DOUBLE_EQ(expected, ema[b].value) << b;
    EXPECT_DOUBLE_EQ(100 + b - 1, ma[b].value) << b;
  }
}

}  // namespace
