// Input-value compiles on one core, as the optimiser runs them: one parse context reused for
// every call, each evaluation started afresh. Typical defaults of both dialects; the target
// is 50,000 calls in under a second (about 20 µs each).
// Whole formulas of both dialects: generated indicators of 200 and 2,000 lines (targets well
// under 1 ms and under 20 ms), and 500 typical formulas of every mode in one go (under 1 s).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "formulacore/compiler.h"
#include "formulacore/inputs.h"

namespace {

struct Input {
  char selector;
  uint32_t type;
  const char* text;
};

constexpr Input kDefaults[] = {
    {'O', 4, "14"}, {'O', 4, "Close"}, {'O', 4, "MA(Close, 20)"},
    {'Q', 4, "14"}, {'Q', 4, "Close"}, {'Q', 4, "MA(Close, 20)"},
};

void BM_CompileInputDefaults(benchmark::State& state) {
  ErrorInfoList messages = {};
  InputParseContext context;
  InitInputParseContext(&context, &messages);
  constexpr int kCalls = 50000;
  for (auto _ : state) {
    for (int i = 0; i < kCalls; ++i) {
      const Input& input = kDefaults[i % (sizeof kDefaults / sizeof *kDefaults)];
      if (i % 6 == 0) {
        ResetInputEvaluation(&context);
        ClearErrorInfoList(&messages);
      }
      if (CompileInputDefault(&context, input.selector, 0, input.type, input.text) != 0) {
        fprintf(stderr, "%s does not compile\n", input.text);
        abort();
      }
    }
    benchmark::DoNotOptimize(context.output.length);
  }
  state.SetItemsProcessed(state.iterations() * kCalls);
  FreeInputParseContext(&context);
  FreeErrorInfoList(&messages);
}
BENCHMARK(BM_CompileInputDefaults)->Unit(benchmark::kMillisecond);

// One whole compile with its own lists; the formula must compile.
void CompileFormula(const std::string& text, uint8_t mode, char selector = 'Q') {
  PtrList references = {}, units = {}, stack = {};
  ErrorInfoList messages = {};
  ByteBuffer output = {};
  CompileContext context;
  InitCompileContext(&context);
  context.references = &references;
  context.units = &units;
  context.functionStack = &stack;
  context.messages = &messages;
  context.output = &output;
  if (CompileFormulaText(mode == kModeFunction ? "Fn" : "Bench", selector, text.c_str(),
                         &context, mode, 'N') != 0) {
    fprintf(stderr, "%s\n%s\n", text.c_str(),
            messages.count ? messages.records[0].text : "no message");
    abort();
  }
  benchmark::DoNotOptimize(output.length);
  for (int32_t i = 0; i < units.count; ++i)
    FreeCodeUnit(static_cast<CodeUnit*>(units.items[i]));
  FreeCompileBuffers(&context);
  FreePtrList(&units);
  FreePtrList(&references);
  FreePtrList(&stack);
  FreeErrorInfoList(&messages);
  FreeByteBuffer(&output);
}

// The formulas of one dialect: an indicator's declarations and its eight repeated lines
// (assignments, conditions, loops and plots), and one typical formula of each other mode.
struct DialectTexts {
  char selector;
  const char* header;  // three lines
  const char* lines[8];
  const char* search;
  const char* system;
  const char* function;
  const char* paintBar;
};

const DialectTexts kQTexts = {
    'Q',
    "Input: Length(14), Factor(2);\nVar: Sum(0), Count(0), Flag(False), i(0);\nArray: Buf[20](0);\n",
    {
        "Sum = Sum + Close - Open * Factor;\n",
        "If Close > Open And Volume > 0 Then Count = Count + 1; Else Count = Count - 1;\n",
        "Flag = CrossUp(Close, Highest(High, Length)[1]) Or Low < Lowest(Low, 5);\n",
        "For i = 1 To 3 { Buf[i] = Buf[i] + Close[i]; }\n",
        "Value1 = (High + Low) / 2 - MA(Close, Length);\n",
        "While Count > 10 Count = Count - 10;\n",
        "Plot1(Sum, \"Sum\", Red);\n",
        "Plot2(Value1, \"Mid\");\n",
    },
    "Input: Days(10);\nVar: Up(0), i(0);\nFor i = 0 To Days - 1 { If Close[i] > Open[i] Then "
    "Up = Up + 1; }\nFind(Up > Days / 2 And Volume > MA(Volume, Days));\n",
    "Input: Fast(5), Slow(20);\nVar: F(0), S(0);\nF = MA(Close, Fast);\nS = MA(Close, Slow);\n"
    "If CrossUp(F, S) Then Buy(\"L\");\nIf CrossDown(F, S) Then Sell(\"S\");\n"
    "ExitLong(\"XL\", AtStop, Low - 1, \"L\");\n"
    "ExitShort(\"XS\", AtLimit, High + 1, \"S\", 1);\n",
    "Input: Price(NumericSeries), Len(Numeric);\nVar: Acc(0), k(0);\nAcc = 0;\n"
    "For k = 0 To Len - 1 Acc = Acc + Price[k];\nFn = Acc / Len;\n",
    "Input: Gap(0);\nIf Close > Open + Gap Then PlotPaintBar(High, Low, \"Up\", Red);\n"
    "Else PlotPaintBar(High, Low, \"Up\", Blue);\n",
};

const DialectTexts kOtherTexts = {
    'O',
    "Input: Length(14), Factor(2);\nVars: Sum(0), Count(0), Flag(False), Cnt(0);\nArray: Buf[20](0);\n",
    {
        "Sum = Sum + Close - Open * Factor;\n",
        "If Close > Open And Volume > 0 Then Count = Count + 1 Else Count = Count - 1;\n",
        "Flag = Close Cross Over Highest(High, Length)[1] Or Low < Lowest(Low, 5);\n",
        "For Cnt = 1 To 3 Begin Buf[Cnt] = Buf[Cnt] + Close[Cnt]; End;\n",
        "Value1 = (High + Low) / 2 - MA(Close, Length) + Close 2 Bars Ago;\n",
        "While Count > 10 Begin Count = Count - 10; End;\n",
        "Plot1(Sum, \"Sum\", Red);\n",
        "Plot2(Value1, \"Mid\");\n",
    },
    "Input: Span(10);\nVars: Rises(0), Cnt(0);\nFor Cnt = 0 To Span - 1 Begin If Close[Cnt] > "
    "Open[Cnt] Then Rises = Rises + 1; End;\nFind(Rises > Span / 2 And Volume > MA(Volume, Span));\n",
    "Input: Fast(5), Slow(20);\nVars: F(0), S(0);\nF = MA(Close, Fast);\nS = MA(Close, Slow);\n"
    "If F Cross Over S Then Buy(\"L\") Next Bar Market;\n"
    "If F Cross Under S Then Sell(\"S\") Next Bar Market;\n"
    "ExitLong(\"XL\") Entry(\"L\") Next Bar Low - 1 Stop;\n"
    "ExitShort(\"XS\") Entry(\"S\") 1 Contract Next Bar High + 1 Limit;\n",
    "Input: Price(NumericSeries), Len(Numeric);\nVars: Acc(0), Cnt(0);\nAcc = 0;\n"
    "For Cnt = 0 To Len - 1 Begin Acc = Acc + Price[Cnt]; End;\nFn = Acc / Len;\n",
    "Input: Gap(0);\nIf Close > Open + Gap Then PlotPaintBar(High, Low, \"Up\", Red)\n"
    "Else PlotPaintBar(High, Low, \"Up\", Blue);\n",
};

// An indicator of about `lines` lines.
std::string IndicatorOfLines(const DialectTexts& texts, int lines) {
  std::string text = texts.header;
  for (int line = 3; line < lines; ++line)
    text += texts.lines[line % 8];
  return text;
}

void CompileIndicatorLines(benchmark::State& state, const DialectTexts& texts) {
  int lines = int(state.range(0));
  std::string text = IndicatorOfLines(texts, lines);
  for (auto _ : state)
    CompileFormula(text, kModeIndicator, texts.selector);
  state.counters["lines/s"] =
      benchmark::Counter(double(lines), benchmark::Counter::kIsIterationInvariantRate);
}

// 500 typical formulas of about 20 lines, of every mode, compiled one after the other.
void CompileFormulaFolder(benchmark::State& state, const DialectTexts& texts) {
  std::vector<std::pair<std::string, uint8_t>> folder;
  for (int i = 0; i < 500; ++i) {
    switch (i % 5) {
      case 0: folder.push_back({IndicatorOfLines(texts, 20), kModeIndicator}); break;
      case 1: folder.push_back({texts.search, kModeSearch}); break;
      case 2: folder.push_back({texts.system, kModeSystem}); break;
      case 3: folder.push_back({texts.function, kModeFunction}); break;
      default: folder.push_back({texts.paintBar, kModePaintBar}); break;
    }
  }
  for (auto _ : state)
    for (const auto& formula : folder)
      CompileFormula(formula.first, formula.second, texts.selector);
  state.SetItemsProcessed(state.iterations() * int64_t(folder.size()));
}

void BM_CompileQIndicatorLines(benchmark::State& state) { CompileIndicatorLines(state, kQTexts); }
BENCHMARK(BM_CompileQIndicatorLines)->Arg(200)->Arg(2000)->Unit(benchmark::kMillisecond);

void BM_CompileQFormulaFolder(benchmark::State& state) { CompileFormulaFolder(state, kQTexts); }
BENCHMARK(BM_CompileQFormulaFolder)->Unit(benchmark::kMillisecond);

void BM_CompileOtherIndicatorLines(benchmark::State& state) { CompileIndicatorLines(state, kOtherTexts); }
BENCHMARK(BM_CompileOtherIndicatorLines)->Arg(200)->Arg(2000)->Unit(benchmark::kMillisecond);

void BM_CompileOtherFormulaFolder(benchmark::State& state) { CompileFormulaFolder(state, kOtherTexts); }
BENCHMARK(BM_CompileOtherFormulaFolder)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
