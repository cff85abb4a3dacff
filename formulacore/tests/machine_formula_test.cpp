// Formulas compiled, loaded and linked, then run bar by bar by the evaluator.
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "formulacore/catalogue.h"
#include "formulacore/compiler.h"
#include "formulacore/engine.h"
#include "formulacore/functionsource.h"
#include "formulacore/machine.h"

namespace {

// Moves every history of the run to the next bar: the cursor steps on and the new entry
// starts from the previous one, as the per-bar bookkeeping keeps series.
int NextBar(MachineEval* eval, int32_t bar, bool firstBar) {
  RunContext* run = eval->run;
  if (!firstBar) {
    for (int32_t i = 0; i < run->numHistories.count; ++i) {
      auto* h = static_cast<NumHistory*>(run->numHistories.items[i]);
      if (h->cursor + 1 < h->window + h->capacity) {
        h->cursor[1] = h->cursor[0];
        ++h->cursor;
      }
    }
    for (int32_t i = 0; i < run->boolHistories.count; ++i) {
      auto* h = static_cast<BoolHistory*>(run->boolHistories.items[i]);
      if (h->cursor + 1 < h->window + h->capacity) {
        h->cursor[1] = h->cursor[0];
        ++h->cursor;
      }
    }
  }
  for (int32_t i = 0; i < run->variables.count; ++i)
    static_cast<VarDescriptor*>(run->variables.items[i])->barsAvailable = bar;
  return 0;
}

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
  explicit Formula(const char* text, const Functions* functions = nullptr) {
    SetStatementParser(DialectQ, ParseQStatements);
    SetFormulaLanguage(kFormulaLangEnglish);
    EXPECT_EQ(0, machine_init(&m));
    m.functionSource = functions;
    compiled = machine_compile(text, &m, 'Q', "Formula", 0, 'N') == 0 && machine_link(&m) == 0 &&
               MachineBindStorage(&m.main, m.mainUnit) == 0;
    for (int i = 0; i < 10; ++i) {
      bars.Add(DATA_OBJECT{});
      bars[i].close = 100 + i;
    }
    eval = NewMachineEval(&m.main, m.program, m.mainUnit);
    SetDataSetView(&m.main, 1, DataSetView{0, 1, nullptr, &bars, 1, 0, 1, 0});
    eval->beforeBar = NextBar;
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
