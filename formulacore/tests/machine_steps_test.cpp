// Compiled formulas prepared and computed bar by bar through the machine context: the
// per-bar bookkeeping of histories, views, crosses and per-bar arrays, and the look-back
// settling of the initialisation run.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "formulacore/catalogue.h"
#include "formulacore/compiler.h"
#include "formulacore/engine.h"
#include "formulacore/machine.h"
#include "platform/afxcoll.h"

namespace {

// One formula over `count` synthetic bars whose close is 100 + the bar's index.
struct Steps {
  explicit Steps(const char* text, uint8_t kind = 0, int32_t count = 20) {
    SetStatementParser(DialectQ, ParseQStatements);
    SetStatementParser(DialectOther, ParseOtherStatements);
    SetFormulaLanguage(kFormulaLangEnglish);
    SetMachineRunSteps(EvaluatorRunSteps());
    EXPECT_EQ(0, machine_init(&m));
    compiled = machine_compile(text, &m, 'Q', "Formula", kind, 'N') == 0 &&
               machine_link(&m) == 0 && machine_parse_inputs(&m) == 0;
    for (int32_t i = 0; i < count; ++i) {
      DATA_OBJECT bar = {};
      bar.close = 100 + i;
      bars.Add(bar);
    }
    machine_set_dataview(&m.main, 1, &info, &bars);
    SetDataSetView(&m.main, 0, GetDataSetView(&m.main, 1));
  }
  ~Steps() { machine_free(&m); }
  bool Prepare() { return compiled && machine_prepare(&m) == 0; }
  int Bar(int32_t b) { return machine_calculate(&m, b, b); }
  bool Bars(int32_t first, int32_t last) {
    for (int32_t b = first; b <= last; ++b)
      if (Bar(b) != 0)
        return false;
    return true;
  }
  PlotSlot& Plot(int slot = 0) { return static_cast<PlotSlot*>(m.mainUnit->slots)[slot]; }
  double PlotAt(int32_t bar, int slot = 0) { return Plot(slot).values->window[bar]; }
  // Declared variables in declaration order (Value1 and the like first as the formula uses
  // them).
  VarDescriptor* Var(int32_t i) { return m.mainUnit->variables[i]; }
  std::string Messages() const {
    std::string all;
    for (int32_t i = 0; i < m.main.messages.count; ++i)
      all += std::string(m.main.messages.records[i].text) + "\n";
    return all;
  }
  XA_MACHINE_S m;
  bool compiled = false;
  SysLangSeriesInfo info{};
  CArrayEx<DATA_OBJECT> bars;
};

double SlotNow(const VarDescriptor* d) { return *static_cast<NumHistory*>(d->history)->cursor; }
double SlotAgo(const VarDescriptor* d, int n) {
  return static_cast<NumHistory*>(d->history)->cursor[-n];
}

// ---- Bar stepping --------------------------------------------------------------------------

TEST(MachineSteps, TheSameBarAgainIsRecomputedFromThePreviousOne) {
  Steps f("Vars: s(\"\");\nValue1 = Value1 + 1; s = s + \"a\"; Plot1(Value1, \"P\");");
  ASSERT_TRUE(f.Prepare()) << f.Messages();
  ASSERT_TRUE(f.Bars(0, 1)) << f.Messages();
  ASSERT_EQ(0, f.Bar(1)) << f.Messages();
  VarDescriptor* value1 = nullptr;
  VarDescriptor* s = nullptr;
  for (int32_t i = 0; i < f.m.program->variableCount; ++i)
    ((f.Var(i)->flags & 0x1F) == 8 ? s : value1) = f.Var(i);
  ASSERT_TRUE(value1 && s);
  EXPECT_EQ(2, SlotNow(value1));
  EXPECT_EQ(1, SlotAgo(value1, 1));
  EXPECT_EQ(1, static_cast<NumHistory*>(value1->history)->lastBar) << "two slots";
  EXPECT_EQ(2, f.PlotAt(1));
  const StringItem* text = *static_cast<StrHistory*>(s->history)->cursor;
  EXPECT_STREQ("aa", text->text);
  // String items grow in steps of 16 bytes.
  for (int32_t b = 2; b < 17; ++b)
    ASSERT_EQ(0, f.Bar(b));
  text = *static_cast<StrHistory*>(s->history)->cursor;
  EXPECT_EQ(17, text->length);
  EXPECT_EQ(32, text->capacity);
}

TEST(MachineSteps, AJumpOverBarsMovesNothing) {
  Steps f("Value1 = Value1 + 1; Plot1(Value1, \"P\");");
  ASSERT_TRUE(f.Prepare()) << f.Messages();
  ASSERT_EQ(0, f.Bar(0));
  int32_t before = f.m.main.messages.count;
  EXPECT_EQ(EINVAL, f.Bar(2));
  ASSERT_EQ(before + 1, f.m.main.messages.count);
  EXPECT_STREQ(GetLangMessage(147), f.m.main.messages.records[before].text);
  DataSetView view = GetDataSetView(&f.m.main, 1);
  EXPECT_EQ(0, view.current);
  EXPECT_EQ(0, view.highest);
  const auto* h = static_cast<NumHistory*>(f.Var(0)->history);
  EXPECT_EQ(0, h->lastBar);
  EXPECT_EQ(1, *h->cursor);
}

// The four step states of a view, and a history and a cross test taken one bar back.
TEST(MachineSteps, SteppingBackRestoresHistoriesAndCrossPairs) {
  Steps f("If CrossUp(Close, 102.5) Then Value2 = Value2 + 1;\n"
          "Value1 = Value1 + Close; Plot1(Value1 * 1000 + Value2, \"P\");");
  ASSERT_TRUE(f.Prepare()) << f.Messages();
  const struct {
    int32_t bar;
    int32_t state;
  } steps[] = {{0, kStepRestart}, {1, kStepNewBar}, {2, kStepNewBar}, {2, kStepSameBar},
               {3, kStepNewBar},  {2, kStepBack},   {3, kStepNewBar}, {4, kStepNewBar}};
  std::vector<double> first(5, 0);
  for (const auto& step : steps) {
    ASSERT_EQ(0, f.Bar(step.bar)) << step.bar << f.Messages();
    EXPECT_EQ(step.state, GetDataSetView(&f.m.main, 1).state) << step.bar;
    EXPECT_EQ(step.state, GetDataSetView(&f.m.main, 0).state) << step.bar;
    EXPECT_EQ(step.bar, GetDataSetView(&f.m.main, 1).current);
    if (first[step.bar] == 0)
      first[step.bar] = f.PlotAt(step.bar);
    EXPECT_EQ(first[step.bar], f.PlotAt(step.bar)) << "bar " << step.bar << " recomputed";
  }
  // Close crosses 102.5 between bars 2 and 3, once, though bar 3 was computed three times.
  EXPECT_EQ((100 + 101 + 102 + 103) * 1000 + 1, first[3]);
  EXPECT_EQ((100 + 101 + 102 + 103 + 104) * 1000 + 1, first[4]);
}

// A variable of a data set that runs through a convert table moves only when that data set
// reaches a new bar.
TEST(MachineSteps, AReferenceVariableFollowsItsOwnBars) {
  Steps f("Value1 = Value1 + 1; Plot1(Value1, \"P\");");
  ASSERT_TRUE(f.compiled) << f.Messages();
  const int32_t table[] = {0, 1, 1, 1, 1, 1, 2};
  CArrayEx<DATA_OBJECT> second;
  for (int i = 0; i < 3; ++i)
    second.Add(DATA_OBJECT{});
  machine_set_dataview(&f.m.main, 2, nullptr, &second);
  DataSetView view = GetDataSetView(&f.m.main, 2);
  view.convert = 1;
  view.convertTable = table;
  view.convertCount = 7;
  SetDataSetView(&f.m.main, 2, view);
  f.m.main.dataMasks[2] = 1;
  f.Var(0)->dataSet = 2;
  ASSERT_TRUE(f.Prepare()) << f.Messages();
  const double expected[] = {1, 2, 2, 2, 2, 2, 3};
  for (int32_t b = 0; b < 7; ++b) {
    ASSERT_EQ(0, f.Bar(b)) << f.Messages();
    EXPECT_EQ(expected[b], f.PlotAt(b)) << b;
  }
  EXPECT_EQ(2, static_cast<NumHistory*>(f.Var(0)->history)->lastBar);
  EXPECT_EQ(2, f.Var(0)->barsAvailable);
}

// A plot's colour set on bar 5 is gone on bar 6; a plot no setter reaches has no value.
TEST(MachineSteps, PlotStylesAndValuesStartEveryBarEmpty) {
  Steps f("If CurrentBar == 6 Then Plot1(Close, \"P\", 255);\n"
          "Else If CurrentBar != 8 Then Plot1(Close, \"P\");");
  ASSERT_TRUE(f.Prepare()) << f.Messages();
  ASSERT_TRUE(f.Bars(0, 5));
  EXPECT_EQ(255, f.Plot().styles[0]);
  ASSERT_EQ(0, f.Bar(5));
  EXPECT_EQ(255, f.Plot().styles[0]) << "the same bar again sets it again";
  ASSERT_TRUE(f.Bars(6, 7));
  EXPECT_EQ(-1, f.Plot().styles[0]);
  EXPECT_EQ(106, f.PlotAt(6));
  EXPECT_TRUE(std::isnan(f.PlotAt(7)));
}

// Histories read 1,023 bars back keep a window; 1,024 back, or an unknown count, keep every
// bar. Both read the right bar, across the window's wrap and a step back there too.
TEST(MachineSteps, DeepReadsKeepTheirBars) {
  const struct {
    const char* text;
    bool windowed;
    int32_t ago;
  } cases[] = {
      {"Value1 = Close; Plot1(Value1[1023], \"P\");", true, 1023},
      {"Value1 = Close; Plot1(Value1[1024], \"P\");", false, 1024},
      {"Value1 = Close; Value2 = Close * 0 + 1024; Plot1(Value1[Value2], \"P\");", false, 1024},
  };
  for (const auto& c : cases) {
    Steps f(c.text, 0, 2100);
    ASSERT_TRUE(f.Prepare()) << c.text << f.Messages();
    EXPECT_EQ(c.windowed, (f.Var(0)->flags & 0x2000) != 0) << c.text;
    ASSERT_TRUE(f.Bars(0, 1024)) << f.Messages();
    EXPECT_TRUE(std::isnan(f.PlotAt(c.ago - 1))) << c.text;
    // One bar back from where the window wraps, and from the bar after it.
    ASSERT_EQ(0, f.Bar(1023));
    if (c.ago == 1023) {
      EXPECT_EQ(100, f.PlotAt(1023)) << c.text;
    } else {
      EXPECT_TRUE(std::isnan(f.PlotAt(1023))) << c.text;
    }
    ASSERT_TRUE(f.Bars(1024, 1025));
    ASSERT_EQ(0, f.Bar(1024));
    EXPECT_EQ(100 + 1024 - c.ago, f.PlotAt(1024)) << c.text;
    ASSERT_TRUE(f.Bars(1025, 2090));
    EXPECT_EQ(100 + 2090 - c.ago, f.PlotAt(2090)) << c.text;
  }
}

bool g_failBig = false;
bool FailBigBlocks(size_t size) { return g_failBig && size >= 4096 * sizeof(double); }

// A full history that cannot grow stops the bar with 12; only a restart is taken next.
TEST(MachineSteps, AHistoryThatCannotGrowNeedsARestart) {
  // Fewer bars than the run computes: no room is made for the later ones at bar 0.
  Steps f("Value1 = Close; Plot1(Value1[1500], \"P\");", 0, 1600);
  ASSERT_TRUE(f.Prepare()) << f.Messages();
  ASSERT_TRUE(f.Bars(0, 2047)) << f.Messages();
  g_failBig = true;
  SetFcAllocFailHook(FailBigBlocks);
  EXPECT_EQ(ENOMEM, f.Bar(2048));
  g_failBig = false;
  SetFcAllocFailHook(nullptr);
  EXPECT_EQ(EINVAL, f.Bar(2049));
  ASSERT_TRUE(f.Bars(0, 2060)) << f.Messages();
  EXPECT_EQ(100 + 1550 - 1500, f.PlotAt(1550));
}

TEST(MachineSteps, TheTickSizeComesFromTheLastClose) {
  double small[2] = {1000, 0.5}, large[2] = {10000, 5};
  CPtrArray ticks;
  ticks.Add(small);
  ticks.Add(large);
  SysLangSeriesInfo info{};
  info.periodKind = 2;
  info.periodLength = 5;
  info.unitValue = 0.2;
  CArrayEx<DATA_OBJECT> bars;
  bars.Add(DATA_OBJECT{});
  bars[0].close = 999.99;
  RunContext run;
  InitRunContext(&run);
  const int32_t table[] = {0};
  DataSetView kept = {};
  kept.convert = 1;
  kept.convertTable = table;
  kept.convertCount = 1;
  kept.current = 7;
  SetDataSetView(&run, 3, kept);
  machine_set_dataview(&run, 3, &info, &bars);
  DataSetView v = GetDataSetView(&run, 3);
  EXPECT_EQ(0.01, v.tickSize) << "no tick table";
  EXPECT_EQ(2, v.periodKind);
  EXPECT_EQ(5, v.periodLength);
  EXPECT_EQ(0.2, v.pointSize);
  EXPECT_EQ(&bars, v.bars);
  EXPECT_EQ(table, v.convertTable);
  EXPECT_EQ(7, v.current);
  info.tickTable = &ticks;
  machine_set_dataview(&run, 3, &info, &bars);
  EXPECT_EQ(0.5, GetDataSetView(&run, 3).tickSize);
  bars[0].close = 5000;
  machine_set_dataview(&run, 3, &info, &bars);
  EXPECT_EQ(5, GetDataSetView(&run, 3).tickSize);
  CArrayEx<DATA_OBJECT> none;
  machine_set_dataview(&run, 3, &info, &none);
  EXPECT_EQ(0, GetDataSetView(&run, 3).tickSize);
  FreeRunContext(&run);
}

TEST(MachineSteps, ACallKnowsTheLastBarOfItsDataSet) {
  RunContext run;
  InitRunContext(&run);
  MachineEval* e = NewMachineEval(&run, nullptr, nullptr);
  ASSERT_NE(nullptr, e);
  CArrayEx<DATA_OBJECT> main, second;
  for (int i = 0; i < 4; ++i)
    main.Add(DATA_OBJECT{});
  for (int i = 0; i < 2; ++i)
    second.Add(DATA_OBJECT{});
  machine_set_dataview(&run, 1, nullptr, &main);
  SetDataSetView(&run, 0, GetDataSetView(&run, 1));
  machine_set_dataview(&run, 2, nullptr, &second);
  const int32_t table[] = {-1, 0, 1, 1, 1, 1};
  DataSetView v = GetDataSetView(&run, 2);
  v.convert = 1;
  v.convertTable = table;
  v.convertCount = 6;
  SetDataSetView(&run, 2, v);
  const struct {
    uint8_t dataSet;
    int32_t bar;
    bool last;
  } cases[] = {{0, 3, true}, {1, 3, true}, {1, 2, false}, {1, 4, false}, {2, 0, false},
               {2, 1, false}, {2, 2, true}, {2, 5, true},  {2, 6, false}, {3, 0, false}};
  for (const auto& c : cases) {
    ValueCell call = {};
    call.dataSet = c.dataSet;
    call.bar = c.bar;
    EXPECT_EQ(c.last, MachineCallOnLastBar(e, &call)) << int(c.dataSet) << " " << c.bar;
  }
  FreeMachineEval(e);
  FreeRunContext(&run);
}

// ---- The look-back analysis ----------------------------------------------------------------

TEST(MachineSteps, HistoryReadsSetMaxBarsBack) {
  const struct {
    const char* text;
    int32_t maxBarsBack;
  } cases[] = {
      {"Plot1(Close[10], \"P\"); Plot2(CurrentBar, \"C\"); Plot3(MaxBarsBack, \"M\");", 10},
      {"Value1 = Close[10]; Plot1(Value1[5], \"P\"); Plot2(CurrentBar, \"C\");", 15},
      {"Value1 = Close; Plot1(Close[Value1], \"P\"); Plot2(CurrentBar, \"C\");", 0},
  };
  for (const auto& c : cases) {
    Steps f(c.text, 0, 30);
    ASSERT_TRUE(f.Prepare()) << c.text << f.Messages();
    EXPECT_EQ(c.maxBarsBack, f.m.mainUnit->maxBarsBack) << c.text;
    EXPECT_EQ(c.maxBarsBack, f.m.eval->maxBarsBack) << c.text;
    ASSERT_TRUE(f.Bars(0, 20)) << f.Messages();
    if (c.maxBarsBack > 0) {
      EXPECT_EQ(0, f.PlotAt(c.maxBarsBack - 1, 1)) << c.text;
    }
    EXPECT_EQ(1, f.PlotAt(c.maxBarsBack, 1)) << c.text;
    if (f.m.program->plotCount > 2) {
      EXPECT_EQ(c.maxBarsBack + 1, f.PlotAt(5, 2)) << c.text;
    }
  }
}

// An array keeps its elements' histories only; a true/false series read 1,024 bars back keeps
// every bar like the others.
TEST(MachineSteps, ArraysAndTrueFalseSeriesKeepTheRightStorage) {
  Steps f("Array: a[3](0);\na[1] = Close; Condition1 = Close > 105;\n"
          "If Condition1[1024] Then Plot1(a[1], \"P\");");
  ASSERT_TRUE(f.Prepare()) << f.Messages();
  int arrays = 0, flags = 0;
  for (int32_t i = 0; i < f.m.program->variableCount; ++i) {
    VarDescriptor* d = f.Var(i);
    if (d->dimensionCount > 0) {
      ++arrays;
      EXPECT_EQ(nullptr, d->history);
      ASSERT_NE(nullptr, d->elements);
      EXPECT_EQ(4, d->elementCount) << "indexes 0 to 3";
    } else if ((d->flags & 0x1F) == 2) {
      ++flags;
      EXPECT_EQ(0u, d->flags & 0x2000) << "a full history";
      EXPECT_EQ(1024, d->depthBars);
    }
  }
  EXPECT_EQ(1, arrays);
  EXPECT_EQ(1, flags);
}

class StepSignals : public MachineSignalSink {
 public:
  int32_t SignalIndex() const override { return 1000; }
  double SignalClose() const override { return 50; }
  bool TakeSignal(const MachineSignal& signal) override {
    prices.push_back(signal.price);
    return true;
  }
  std::vector<double> prices;
};

// A cross of two constants looks one bar back: a signal after it counts from bar 1. An order
// whose price is no number reaches no strategy.
TEST(MachineSteps, SignalsCountFromTheirFirstBar) {
  Steps f("Condition1 = CrossUp(1, 2);\nBuy(\"B\", AtMarket, 0, 1);\n"
          "Value2 = -1; Sell(\"S\", AtLimit, Close[Value2], 1);",
          2);
  ASSERT_TRUE(f.Prepare()) << f.Messages();
  EXPECT_EQ(1, f.m.mainUnit->maxBarsBack);
  auto* orders = static_cast<OrderSlot*>(f.m.mainUnit->slots);
  EXPECT_EQ(1, orders[0].firstBar);
  StepSignals strategy;
  f.m.eval->signals = &strategy;
  ASSERT_TRUE(f.Bars(0, 2)) << f.Messages();
  EXPECT_EQ((std::vector<double>{50, 50}), strategy.prices) << "bars 1 and 2 only";
  EXPECT_EQ(1, orders[1].fired->window[2]) << "fired without reaching the strategy";
}

// Marked branches: pass 0 as the initial values go, pass 1 the other way, pass 2 both parts.
TEST(MachineSteps, PassesFollowTheMarkedBranches) {
  const struct {
    const char* text;
    int32_t marks;
    std::vector<double> looks[3];  // Value1 and Value2 look-backs after each pass
    bool lastPass2;
  } cases[] = {
      {"If Close > 0 Then Value1 = Close[3]; Else Value2 = Close[7];",
       1,
       {{0, 7}, {3, 0}, {3, 7}},
       false},
      {"If Close > 0 Then Value1 = Close[3]; Else Value2 = Close[7];\n"
       "If Close > 0 Then Value3 = 1; Else Value4 = 2;",
       2,
       {{0, 7}, {3, 0}, {3, 7}},
       true},
  };
  for (const auto& c : cases) {
    Steps f(c.text);
    ASSERT_TRUE(f.Prepare()) << c.text << f.Messages();
    EXPECT_EQ(7, f.m.mainUnit->maxBarsBack) << c.text;
    // The last pass leaves its values: pass 1 sets Value1 only, pass 2 Value2 as well (to the
    // NaN of a data value).
    EXPECT_TRUE(std::isnan(SlotNow(f.Var(0)))) << c.text;
    EXPECT_EQ(c.lastPass2, std::isnan(SlotNow(f.Var(1)))) << c.text;
    MachineEval* e = f.m.eval;
    std::vector<double> cells(kMachineStackBytes / 8);
    MachineLookStack look = {cells.data(), cells.data() + 4, cells.data() + cells.size()};
    for (int32_t pass = 0; pass < 3; ++pass) {
      ASSERT_EQ(0, machine_reset_values(e));
      for (int k = 0; k < 2; ++k)
        f.Var(k)->lookBack = 0;
      double r = -1;
      int32_t m = -1;
      ASSERT_EQ(0, machine_calc_prepare(e, 0, f.m.mainUnit, &look, pass, &r, &m)) << c.text;
      EXPECT_EQ(c.marks, m) << c.text << " pass " << pass;
      EXPECT_EQ(c.looks[pass][0], f.Var(0)->lookBack) << c.text << " pass " << pass;
      EXPECT_EQ(c.looks[pass][1], f.Var(1)->lookBack) << c.text << " pass " << pass;
      EXPECT_EQ(pass == 1 ? 3 : 7, r) << c.text << " pass " << pass;
      EXPECT_EQ(cells.data() + 4, look.top) << c.text;
    }
  }
}

// A loop that ends on every bar may never end in pass 1, whose marked conditions go the
// other way: the prepare step fails with the loop-limit text and the context stays usable.
TEST(MachineSteps, APassOneLoopStopsAtTheLimit) {
  Steps f("Value1 = 0; While Value1 < 5 Begin If Value1 >= 0 Then Value1 = Value1 + 1; End;\n"
          "Plot1(Value1, \"P\");");
  ASSERT_TRUE(f.compiled) << f.Messages();
  EXPECT_EQ(9, machine_prepare(&f.m));
  ASSERT_GT(f.m.main.messages.count, 0);
  EXPECT_STREQ(kMachineLoopLimit, f.m.main.messages.records[f.m.main.messages.count - 1].text);
  EXPECT_EQ(0, f.m.prepared);
  EXPECT_EQ(0, f.m.eval->depth);
  EXPECT_EQ(f.m.eval->stack + kMachineStackBase, f.m.eval->top);
  // The same context compiles, prepares and runs another formula.
  ASSERT_EQ(0, machine_compile("Plot1(Close[2], \"P\");", &f.m, 'Q', "Formula", 0, 'N'));
  ASSERT_EQ(0, machine_link(&f.m));
  machine_set_dataview(&f.m.main, 1, &f.info, &f.bars);
  ASSERT_TRUE(f.Prepare()) << f.Messages();
  ASSERT_TRUE(f.Bars(0, 4));
  EXPECT_EQ(102, f.PlotAt(4));
}

}  // namespace
