// Formulas compiled, loaded and linked, then run bar by bar by the evaluator.
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "formulacore/catalogue.h"
#include "formulacore/compiler.h"
#include "formulacore/engine.h"
#include "formulacore/functionsource.h"
#include "formulacore/machine.h"

namespace {

class Functions : public UserFunctionSource {
 public:
  std::map<std::string, std::string> texts;
  std::string GetUserFunctionBody(const char* name, char* selector,
                                  char* returnType) const override {
    std::string key(name);
    for (char& c : key)
      c = char(toupper(static_cast<unsigned char>(c)));
    auto found = texts.find(key);
    if (found == texts.end())
      return std::string();
    *selector = 'Q';
    *returnType = 'N';
    return found->second;
  }
};

struct Formula {
  explicit Formula(const char* text, const Functions* functions = nullptr, char dialect = 'Q',
                   uint8_t kind = 0, const char* name = "Formula") {
    SetStatementParser(DialectQ, ParseQStatements);
    SetStatementParser(DialectOther, ParseOtherStatements);
    SetFormulaLanguage(kFormulaLangEnglish);
    EXPECT_EQ(0, machine_init(&m));
    m.functionSource = functions;
    compiled = machine_compile(text, &m, dialect, name, kind, 'N') == 0 &&
               machine_link(&m) == 0 && MachineBindStorage(&m.main, m.mainUnit) == 0;
    for (int i = 0; i < 10; ++i) {
      bars.Add(DATA_OBJECT{});
      bars[i].close = 100 + i;
      bars[i].open = 99 + i;
    }
    eval = NewMachineEval(&m.main, m.program, m.mainUnit);
    for (int v = 0; v < kRunDataSets; ++v)
      SetDataSetView(&m.main, v, DataSetView{0, 1, nullptr, &bars, 1, 0, 1, 0});
    eval->loopLimit = 100000;
  }
  ~Formula() {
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

TEST(MachineFormula, CompiledFormulasComputeTheirPlots) {
  const double kNaN = std::nan("");
  struct Case {
    const char* text;
    int32_t bar;
    double expected;
  };
  const Case cases[] = {
      {"Plot1(10 / 0, \"P\");", 0, 0},
      {"Plot1(10 / 1E-11, \"P\");", 0, 0},
      {"Value1 = 2; If 0.1 + 0.2 == 0.3 Then Value1 = 1; Plot1(Value1, \"P\");", 0, 1},
      {"Value1 = 2; If 1 < 1 + 2E-10 Then Value1 = 1; Plot1(Value1, \"P\");", 0, 1},
      {"Value1 = 2; If 1 == 1 + 5E-11 Then Value1 = 1; Plot1(Value1, \"P\");", 0, 1},
      {"Plot1(Close, \"P\");", 3, 103},
      {"Plot1(Close[3], \"P\");", 3, 100},
      {"Plot1(Close[4], \"P\");", 3, kNaN},
      {"Value1 = Value1 + 1; Plot1(Value1, \"P\");", 4, 5},
      {"Value1 = Value1 + 1; Plot1(Value1[2], \"P\");", 4, 3},
      {"Vars: i(0), s(0); For i = 1 To 10 Begin s = s + i; End; Plot1(s, \"P\");", 0, 55},
  };
  for (const Case& c : cases) {
    Formula f(c.text);
    ASSERT_TRUE(f.compiled) << c.text << "\n" << f.Messages();
    ASSERT_EQ(0, machine_calc_bars(0, f.eval, c.bar)) << c.text << " " << f.eval->failure;
    if (std::isnan(c.expected))
      EXPECT_TRUE(std::isnan(f.Plot(c.bar))) << c.text;
    else
      EXPECT_DOUBLE_EQ(c.expected, f.Plot(c.bar)) << c.text;
    EXPECT_EQ(f.eval->stack + kMachineStackBase, f.eval->top) << c.text;
  }
}

TEST(MachineFormula, AFunctionInASkippedBranchRunsOnEveryBar) {
  Functions functions;
  functions.texts["COUNTER"] = "Value1 = Value1 + 1;\nCounter = Value1;";
  Formula f("Value3 = Value3 + 1; If Value3 == 3 Then Value2 = Counter; Plot1(Value2, \"P\");",
            &functions);
  ASSERT_TRUE(f.compiled) << f.Messages();
  ASSERT_EQ(0, machine_calc_bars(0, f.eval, 3)) << f.eval->failure;
  EXPECT_EQ(0, f.Plot(1));
  EXPECT_EQ(3, f.Plot(2)) << "the function ran on the bars its branch skipped";
  EXPECT_EQ(3, f.Plot(3));
  EXPECT_EQ(f.eval->stack + kMachineStackBase, f.eval->top);
}

// A user function that reads its series parameter deep makes the caller's variable keep
// every bar, and the parameter reads as far back as that variable keeps.
TEST(MachineFormula, AFunctionsDeepReadReachesTheCallersSeries) {
  Functions functions;
  functions.texts["DEEP"] = "Input: Price(NumericSeries);\nDeep = Price[1500];";
  Formula f("Value1 = Close; Plot1(Deep(Value1), \"P\");", &functions);
  ASSERT_TRUE(f.compiled) << f.Messages();
  ASSERT_EQ(0, machine_prepare(&f.m)) << f.Messages();
  EXPECT_EQ(1500, f.m.mainUnit->maxBarsBack);
  const VarDescriptor* value1 = f.m.mainUnit->variables[0];
  EXPECT_EQ(0u, value1->flags & 0x2000) << "a full history";
  EXPECT_EQ(1500, value1->depthBars);
  int references = 0;
  for (int32_t i = 0; i < f.m.main.variables.count; ++i) {
    auto* d = static_cast<const VarDescriptor*>(f.m.main.variables.items[i]);
    if (d->source == value1) {
      ++references;
      EXPECT_EQ(0u, d->flags & 0x2000);
    }
  }
  EXPECT_EQ(1, references);
}

// A function's look-back is its result's: read 3 bars back, a function of the close 5 bars
// back looks 8 bars back.
TEST(MachineFormula, AFunctionsResultCarriesItsLookBack) {
  Functions functions;
  functions.texts["LAG5"] = "Lag5 = Close[5];";
  Formula f("Plot1(Lag5[3], \"P\");", &functions);
  ASSERT_TRUE(f.compiled) << f.Messages();
  ASSERT_EQ(0, machine_prepare(&f.m)) << f.Messages();
  EXPECT_EQ(8, f.m.mainUnit->maxBarsBack);
}

void IgnoreOrder(MachineEval*, OrderSlot*, int32_t) {}

// Every formula of both corpora that compiles runs five bars: to its end, or to a clean stop
// (built-ins are not connected here), with both stacks back at their start.
TEST(MachineFormula, CorpusFormulasRunOrStopCleanly) {
  namespace fs = std::filesystem;
  fs::path folder = fs::path(__FILE__).parent_path() / "corpus";
  static const std::map<std::string, uint8_t> kModes = {
      {"indicator", 0}, {"search", 1}, {"system", 2}, {"function", 3}, {"paintbar", 4}};
  int ran = 0;
  for (const auto& [where, extension, dialect] :
       {std::tuple{folder, ".q", 'Q'}, std::tuple{folder / "other", ".fml", 'E'}}) {
    for (const fs::directory_entry& entry : fs::directory_iterator(where)) {
      if (entry.path().extension() != extension)
        continue;
      std::ifstream in(entry.path());
      std::stringstream whole;
      whole << in.rdbuf();
      std::string text = whole.str();
      uint8_t kind = 0;
      std::string name = "Formula";
      std::istringstream lines(text);
      for (std::string line; std::getline(lines, line);) {
        if (line.rfind("// mode: ", 0) == 0)
          kind = kModes.at(line.substr(9));
        if (line.rfind("// name: ", 0) == 0)
          name = line.substr(9);
      }
      if (kind == 3)
        continue;  // a function runs only from its caller, which pushes its arguments
      Formula f(text.c_str(), nullptr, dialect, kind, name.c_str());
      if (!f.compiled)
        continue;
      f.eval->onOrder = IgnoreOrder;
      if (f.m.program->inputCount > 0) {
        // Their values come from the input code, which reads the partner's views.
        EXPECT_EQ(EINVAL, machine_calc_bars(0, f.eval, 4)) << entry.path();
        if (machine_parse_inputs(&f.m) != 0)
          continue;  // a default the input compiler refuses, with its message
        ASSERT_NE(nullptr, f.m.inputUnit);
        f.eval->inputUnit = f.m.inputUnit;
        memcpy(f.m.partner.dataSets, f.m.main.dataSets, sizeof f.m.main.dataSets);
      }
      int rc = machine_calc_bars(0, f.eval, 4);
      EXPECT_TRUE(rc == 0 || rc == 9) << entry.path() << " " << rc;
      if (rc == 0) {
        EXPECT_EQ(f.eval->stack + kMachineStackBase, f.eval->top) << entry.path();
      } else {
        EXPECT_STREQ(kMachineUnimplemented, f.eval->failure) << entry.path();
      }
      EXPECT_EQ(f.eval->tempSlots + kMachineTempBase, f.eval->temps) << entry.path();
      if (f.m.program->inputCount == 0) {
        // Every pass of the initialisation run leaves one look-back cell per value cell: none
        // at the end.
        std::vector<double> cells(kMachineStackBytes / 4);
        MachineLookStack look = {cells.data(), cells.data() + 4, cells.data() + cells.size()};
        for (int32_t pass = 0; pass < 3; ++pass) {
          ASSERT_EQ(0, machine_reset_values(f.eval)) << entry.path();
          f.eval->top = f.eval->stack + kMachineStackBase;
          rc = machine_calc_prepare(f.eval, 0, f.eval->mainUnit, &look, pass, nullptr, nullptr);
          EXPECT_TRUE(rc == 0 || rc == 9) << entry.path() << " pass " << pass;
          EXPECT_EQ(cells.data() + 4, look.top) << entry.path() << " pass " << pass;
          if (rc == 0) {
            EXPECT_EQ(f.eval->stack + kMachineStackBase, f.eval->top) << entry.path();
          }
        }
      }
      ++ran;
    }
  }
  EXPECT_GE(ran, 5);
}

// The machine layer's steps: inputs compiled into input code that runs before the main code
// on every bar, through prepare and calculate.
TEST(MachineFormula, PrepareAndCalculateRunTheInputCodeFirst) {
  Formula f("Input: Length(3), Shift(Close[1]);\nPlot1(Length * 1000 + Shift, \"P\");");
  ASSERT_TRUE(f.compiled) << f.Messages();
  EXPECT_EQ(EINVAL, machine_calculate(&f.m, 0, 0));
  ClearErrorInfoList(&f.m.main.messages);
  ASSERT_EQ(0, machine_parse_inputs(&f.m)) << f.Messages();
  ASSERT_EQ(0, machine_prepare(&f.m)) << f.Messages();
  ASSERT_NE(nullptr, f.m.eval);
  EXPECT_EQ(f.m.inputUnit, f.m.eval->inputUnit);
  for (int32_t bar = 0; bar < 4; ++bar)
    ASSERT_EQ(0, machine_calculate(&f.m, bar, bar)) << bar << f.Messages();
  const NumHistory* plot = static_cast<PlotSlot*>(f.m.mainUnit->slots)[0].values;
  EXPECT_EQ(3000 + 102, plot->window[3]);
  // A changed value takes effect at the next run; the evaluation follows the new input code.
  ASSERT_EQ(0, machine_set_param(0, &f.m, "7"));
  ASSERT_EQ(0, machine_eval_inputs(&f.m)) << f.Messages();
  EXPECT_EQ(f.m.inputUnit, f.m.eval->inputUnit);
  for (int32_t bar = 4; bar < 6; ++bar)
    ASSERT_EQ(0, machine_calculate(&f.m, bar, bar)) << bar << f.Messages();
  EXPECT_EQ(7000 + 104, plot->window[5]);
  EXPECT_EQ(0, f.m.main.messages.errors) << f.Messages();
}

// Bars are computed one after another from bar 0; the last bar again, or an earlier one, is
// accepted; a jump is refused with message 147 and still counts as the bar asked.
TEST(MachineFormula, TheCalculateStepRefusesAJumpOverBars) {
  Formula f("Plot1(Close, \"P\");");
  ASSERT_TRUE(f.compiled) << f.Messages();
  ASSERT_EQ(0, machine_prepare(&f.m)) << f.Messages();
  EXPECT_EQ(EINVAL, machine_calculate(&f.m, 1, 1));
  const struct {
    int32_t bar;
    int expected;
  } steps[] = {{0, 0}, {1, 0}, {1, 0}, {3, EINVAL}, {4, 0}, {2, 0}, {0, 0}, {2, EINVAL}};
  for (const auto& step : steps) {
    int32_t before = f.m.main.messages.count;
    EXPECT_EQ(step.expected, machine_calculate(&f.m, step.bar, step.bar)) << step.bar;
    if (step.expected) {
      ASSERT_EQ(before + 1, f.m.main.messages.count);
      EXPECT_STREQ(GetLangMessage(147), f.m.main.messages.records[before].text);
    } else {
      EXPECT_EQ(before, f.m.main.messages.count) << f.Messages();
    }
  }
}

// A paint bar leaves no cell of its statement behind: its shift, and four prices that no
// count takes, inside a loop too.
TEST(MachineFormula, PaintBarsLeaveTheStackEmpty) {
  const char* texts[] = {
      "PlotPaintBar[1](High, Low, \"Up\");",
      "PlotPaintBar(High, Low, Open, Close);",
      "Vars: i(0); For i = 1 To 5000 Begin PlotPaintBar[1](High, Low, Open, Close); End;",
  };
  for (const char* text : texts) {
    Formula f(text, nullptr, 'Q', 4);
    ASSERT_TRUE(f.compiled) << text << f.Messages();
    for (int32_t bar = 0; bar < 3; ++bar) {
      ASSERT_EQ(0, machine_calc(f.eval, 0, f.eval->mainUnit, bar)) << text << f.Messages();
      EXPECT_EQ(f.eval->stack + kMachineStackBase, f.eval->top) << text;
    }
  }
}

class RecordedSignals : public MachineSignalSink {
 public:
  int32_t SignalIndex() const override { return index; }
  double SignalClose() const override { return close; }
  bool TakeSignal(const MachineSignal& signal) override {
    taken.push_back(signal);
    names.push_back(signal.name ? signal.name : "");
    entries.push_back(signal.fromEntry ? signal.fromEntry : "");
    return accept;
  }
  int32_t index = 1000;
  double close = 55;
  bool accept = true;
  std::vector<MachineSignal> taken;
  std::vector<std::string> names, entries;
};

void HandOn(MachineEval* eval, OrderSlot* order, int32_t bar) {
  machine_emit_signal(eval, order, bar);
}

TEST(MachineFormula, OrderFlagsGiveTheSignalKind) {
  const struct {
    uint32_t flags;
    int32_t type, side, orderKind, quantityMode;
  } cases[] = {
      {0x1, 1, 1, 1, 0},          {0x2, 3, -1, 1, 0},         {0x4, 2, 1, 1, 0},
      {0x8, 4, -1, 1, 0},         {0x1 | 0x20, 1, 1, 2, 0},   {0x2 | 0x40, 3, -1, 4, 0},
      {0x4 | 0x80, 2, 1, 3, 0},   {0x1 | 0x100, 1, 1, 3, 0},  {0x8 | 0x100, 4, -1, 3, 0},
      {0x2 | 0x100, 3, -1, 4, 0}, {0x4 | 0x100, 2, 1, 4, 0},  {0x1 | 0x200, 1, 1, 4, 0},
      {0x8 | 0x200, 4, -1, 4, 0}, {0x2 | 0x200, 3, -1, 3, 0}, {0x4 | 0x200, 2, 1, 3, 0},
      {0x1 | 0x30, 1, 1, 1, 0},   {0x4 | 0x20000, 2, 1, 1, 1}, {0x8 | 0x40000, 4, -1, 1, 2},
  };
  for (const auto& c : cases) {
    MachineSignal s = {};
    ASSERT_TRUE(MachineSignalKind(c.flags, &s)) << std::hex << c.flags;
    EXPECT_EQ(c.type, s.type) << std::hex << c.flags;
    EXPECT_EQ(c.side, s.side) << std::hex << c.flags;
    EXPECT_EQ(c.orderKind, s.orderKind) << std::hex << c.flags;
    EXPECT_EQ(c.quantityMode, s.quantityMode) << std::hex << c.flags;
  }
  MachineSignal s = {};
  EXPECT_FALSE(MachineSignalKind(0, &s));
  EXPECT_FALSE(MachineSignalKind(0x3, &s));
}

// Fired orders of a compiled strategy reach the back-test with their price, quantity and
// names; none before the strategy's bar, none with a quantity that is not a number.
TEST(MachineFormula, FiredOrdersAreHandedToTheStrategy) {
  Formula f("Buy(\"B\", AtLimit, Close - 1, 2);\nExitLong(\"X\", AtStop, 0, \"B\");\n"
            "If Close > 103 Then Sell(\"S\", AtLimit, Close[10], 1);",
            nullptr, 'Q', 2);
  ASSERT_TRUE(f.compiled) << f.Messages();
  RecordedSignals strategy;
  f.eval->signals = &strategy;
  f.eval->onOrder = HandOn;
  ASSERT_EQ(0, machine_calc_bars(0, f.eval, 5)) << f.Messages();
  ASSERT_EQ(12u, strategy.taken.size());
  const MachineSignal& buy = strategy.taken[0];
  EXPECT_EQ(1, buy.type);
  EXPECT_EQ(1, buy.side);
  EXPECT_EQ(99, buy.price);  // the close of bar 0 less 1
  EXPECT_EQ(2, buy.contracts);
  EXPECT_EQ("B", strategy.names[0]);
  EXPECT_EQ(2, strategy.taken[1].type);
  EXPECT_EQ(55, strategy.taken[1].price);  // no price of its own: the strategy's close
  EXPECT_EQ(-1, strategy.taken[1].contracts);
  EXPECT_EQ("B", strategy.entries[1]);
  // The strategy at bar 2: later bars hand on nothing.
  strategy.taken.clear();
  strategy.index = 2;
  ASSERT_EQ(0, machine_calc_bars(0, f.eval, 5)) << f.Messages();
  EXPECT_EQ(6u, strategy.taken.size());
  EXPECT_EQ(0, machine_emit_signal(f.eval, nullptr, 0));
}

TEST(MachineFormula, AnEndlessLoopStopsAtTheLimit) {
  Formula f("Value1 = 0; While True Begin Value1 = Value1 + 1; End; Plot1(Value1, \"P\");");
  ASSERT_TRUE(f.compiled) << f.Messages();
  f.eval->loopLimit = 5000;
  EXPECT_EQ(9, machine_calc_bars(0, f.eval, 3));
  EXPECT_STREQ(kMachineLoopLimit, f.eval->failure);
  EXPECT_EQ(f.eval->stack + kMachineStackBase, f.eval->top);
  EXPECT_EQ(f.eval->tempSlots + kMachineTempBase, f.eval->temps);
}

}  // namespace
