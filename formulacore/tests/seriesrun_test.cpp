// The series evaluator against the stack machine: every delivered formula of both dialects,
// the benchmarks' formulas and a table of look-back cases, over a random walk, a gapped
// series, a constant series and one bar, give the same plots bit for bit, on every bar, in a
// full run, after an update of the last bar and after appended bars.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "formulacore/backtest.h"
#include "formulacore/calendar.h"
#include "formulacore/catalogue.h"
#include "formulacore/engine.h"
#include "formulacore/machine.h"
#include "formulacore/seriesrun.h"
#include "formulacore/syslang.h"
#include "platform/afxcoll.h"

namespace series_run_test {

namespace fs = std::filesystem;

struct Formula {
  std::string name;
  std::string text;
  int kind;  // the facade's: 1 indicator or ShowMe, 2 signal, 6 PaintBar
  int dialect;
};

// A delivered file's formula: the text after its header lines, as the library builder takes it.
std::string FormulaText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::string line, text;
  bool head = true;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r')
      line.pop_back();
    if (head && (line.rfind("// description:", 0) == 0 || line == "// scale: price" ||
                 line.rfind("// plot:", 0) == 0))
      continue;
    head = false;
    text += line + "\r\n";
  }
  return text;
}

std::vector<Formula> Delivered() {
  std::vector<Formula> all;
  const struct {
    const char* folder;
    int kind;
  } kinds[] = {{"indicator", 1}, {"showme", 1}, {"paintbar", 6}, {"signal", 2}};
  for (auto [letter, dialect] : {std::pair{"q", 1}, std::pair{"t", 2}})
    for (const auto& k : kinds) {
      fs::path folder = fs::path(FORMULA_LIBRARY_SOURCE_DIR) / letter / k.folder;
      if (!fs::exists(folder))
        continue;
      for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().extension() == ".txt")
          all.push_back({std::string(letter) + "/" + k.folder + "/" + entry.path().stem().string(),
                         FormulaText(entry.path()), k.kind, dialect});
    }
  return all;
}

// The benchmarks' formulas (bench/formula_bench.cpp).
std::vector<Formula> Benchmarks() {
  return {
      {"bench/strategy",
       "Value1 = MA(Close, 5);\nValue2 = MA(Close, 20);\n"
       "If CrossUp(Value1, Value2) Then Buy(\"B\", OnClose);\n"
       "If CrossDown(Value1, Value2) Then Sell(\"S\", OnClose);",
       2, 1},
      {"bench/crosses",
       "Value1 = MA(Close, 5);\nValue2 = MA(Close, 20);\nValue3 = 0;\n"
       "If CrossUp(Value1, Value2) Then Value3 = 1;\n"
       "If CrossDown(Value1, Value2) Then Value3 = -1;\nPlot1(Value3, \"Cross\");",
       1, 1},
      {"bench/averages", "Plot1(MA(Close, 5), \"Fast\");\nPlot2(MA(Close, 20), \"Slow\");", 1, 1},
      {"bench/trendlines",
       "Value1 = TL_New(Date[1], Time[1], Close[1], Date, Time, Close);\n"
       "Plot1(TL_GetEndVal(Value1), \"End\");",
       1, 1},
      {"bench/macd",
       "Input: Short(12), Long(26), Mid(9);\n"
       "Value1 = EMA(Close, Short) - EMA(Close, Long);\nValue2 = EMA(Value1, Mid);\n"
       "Plot1(Value1, \"DIF\");\nPlot2(Value2, \"DEA\");\nPlot3(2 * (Value1 - Value2), \"MACD\");",
       1, 1},
      {"bench/rsi",
       "Input: N(14);\nValue1 = Close - Close[1];\n"
       "Value2 = EMA(Max(Value1, 0), 2 * N - 1);\nValue3 = EMA(AbsValue(Value1), 2 * N - 1);\n"
       "Plot1(iff(Value3 > 0, Value2 / Value3 * 100, 50), \"RSI\");",
       1, 1},
  };
}

// Look-back cases: windows short and long, lengths at and past the edges, reads far back,
// crosses, running sums and per-bar lengths and styles.
std::vector<Formula> LookBacks() {
  const char* texts[] = {
      "Plot1(MA(Close[3], 20), \"P\");",
      "Plot1(Highest(High, 0), \"P\"); Plot2(Lowest(Low, 1), \"Q\");",
      "Plot1(MAFC(Close, 5), \"P\");",
      "Plot1(NthHighestBar(1, Close, 4), \"P\"); Plot2(NthLowest(2, Close, 6), \"Q\");",
      "Plot1(EMA(Close, 1), \"P\"); Plot2(EMA(Close, -1), \"Q\"); Plot3(EMA(Close[2], 10), \"R\");",
      "Plot1(MA(Close, 1500), \"P\"); Plot2(Highest(High, 2000), \"Q\");",
      "Plot1(Close[1500], \"P\"); Plot2(MA(Close, 1024), \"Q\"); Plot3(Lowest(Close, 1023), \"R\");",
      "Value1 = High - Low; Plot1(Value1[1023], \"P\"); Plot2(Value1[1024], \"Q\");",
      "Value1 = MA(Close, 3); Value2 = MA(Close, 8); Plot1(IFF(CrossUp(Value1, Value2), 1, IFF(CrossDown(Value1, Value2), -1, 0)), \"P\");",
      "Value1 = MA(Close, Mod(CurrentBar, 7) + 1); Plot1(Value1, \"P\", IFF(Close > Open, 255, 0));",
      "Plot1(Close / (Close - Close), \"P\"); Plot2(Power(Close - 4000, 0.5), \"Q\");",
      "Value1 = Close; Plot1(Value1, \"P\", Red, DEF, 3); Plot2(MaxBarsBack + CurrentBar, \"Q\");",
      "Condition1 = Close > Close[1]; Plot1(IFF(Condition1 And Condition1[1], High, Low), \"P\");",
  };
  std::vector<Formula> all;
  for (const char* text : texts)
    all.push_back({std::string("look-back: ") + text, text, 1, 1});
  return all;
}

// ---- Bars -----------------------------------------------------------------------------------

DATA_OBJECT WalkBar(int32_t i, uint64_t* seed, double* close) {
  *seed ^= *seed << 13;
  *seed ^= *seed >> 7;
  *seed ^= *seed << 17;
  DATA_OBJECT bar{};
  bar.open = *close;
  *close += double(int64_t(*seed % 9) - 4);
  bar.close = *close;
  bar.high = (bar.open > bar.close ? bar.open : bar.close) + 1;
  bar.low = (bar.open < bar.close ? bar.open : bar.close) - 1;
  bar.volume = 100;
  const int64_t day = int64_t(CalcJulianToDate(CalcDateToJulian(20261216) + i / 240));
  const int64_t minute = 9 * 60 + i % 240;
  const int64_t hhmm = minute / 60 * 100 + minute % 60;
  bar.firstKey = (day * 1000000 + hhmm * 100) * 10000;
  bar.secondKey = bar.alignKey = (day * 1000000 + hhmm * 100 + 59) * 10000;
  bar.businessDate = double(day);
  return bar;
}

struct Bars {
  std::string name;
  CArrayEx<DATA_OBJECT> bars;
  uint64_t seed = 0x2545F4914F6CDD1Dull;
  double close = 4000;
  bool gapped = false, constant = false;

  DATA_OBJECT Next() {
    int32_t i = bars.GetSize();
    DATA_OBJECT bar = WalkBar(i, &seed, &close);
    if (constant)
      bar.open = bar.high = bar.low = bar.close = 4000;
    if (gapped && i % 97 == 13) {
      // A bar without prices, and a jump in the walk after it.
      bar.close = bar.high = bar.low = std::nan("");
      close += 40;
    }
    return bar;
  }
  void Fill(int32_t count) {
    for (int32_t i = 0; i < count; ++i)
      bars.Add(Next());
  }
};

std::vector<std::unique_ptr<Bars>> AllBars() {
  std::vector<std::unique_ptr<Bars>> all;
  auto add = [&](const char* name, int32_t count, bool gapped, bool constant) {
    auto b = std::make_unique<Bars>();
    b->name = name;
    b->gapped = gapped;
    b->constant = constant;
    b->Fill(count);
    all.push_back(std::move(b));
  };
  add("random walk", 2600, false, false);
  add("gapped", 2600, true, false);
  add("constant", 300, false, true);
  add("one bar", 1, false, false);
  return all;
}

// ---- Runs -----------------------------------------------------------------------------------

struct Engine {
  Engine(const Formula& f, bool series) : series(series) {
    SetFormulaLanguage(kFormulaLangEnglish);
    engine = std::make_unique<CSysLang>(CString("Series"), f.kind, CString(f.text.c_str()));
    compiled = engine->Parse('N', f.dialect) == 1;
  }
  // One run of the mode over the bars (the whole of them for a full run).
  CPtrArray* Run(CArrayEx<DATA_OBJECT>& bars, int mode, int count) {
    SetSeriesEvaluation(series);
    input = SysLangResultInput{};
    input.resultMode = mode;
    input.barCount = count;
    input.series[0] = &info;
    input.bars[0] = &bars;
    engine->SetData(&input);
    CPtrArray* result = engine->GetResult(&input);
    SetSeriesEvaluation(true);
    return result;
  }
  std::string Messages() {
    std::string all;
    CPtrArray* list = engine->GetErrorInfo();
    for (INT_PTR i = 0; list && i < list->GetSize(); ++i)
      all += std::string(static_cast<ERROR_INFO*>((*list)[i])->text.GetString()) + "\n";
    return all;
  }
  bool Planned() {
    XA_MACHINE_S* m = engine->GetMachine();
    SeriesPlan* plan = m && m->eval ? MakeSeriesPlan(m->eval) : nullptr;
    bool usable = SeriesPlanUsable(plan) || SeriesPlanLeads(plan);
    FreeSeriesPlan(plan);
    return usable;
  }
  bool series;
  bool compiled = false;
  std::unique_ptr<CSysLang> engine;
  SysLangSeriesInfo info{};
  SysLangResultInput input{};
};

uint64_t Bits(double v) {
  uint64_t b;
  memcpy(&b, &v, sizeof b);
  return b;
}

// Plots entry by entry, or a strategy's report, with what differs first.
std::string Difference(Engine& a, Engine& b, CPtrArray* x, CPtrArray* y, int kind) {
  if (!x || !y)
    return x == y ? "" : "only one run has results";
  if (kind == 2) {
    // The report field by field and every position with its bars, prices and profit.
    STRATEGY_REPORT* r = a.engine->GetStrategyReport();
    STRATEGY_REPORT* t = b.engine->GetStrategyReport();
    if (!r || !t)
      return r == t ? "" : "only one report";
    if (memcmp(r, t, sizeof *r) != 0)
      return "the reports differ";
    CPtrArray* p = a.engine->GetSystemPositionInfo();
    CPtrArray* q = b.engine->GetSystemPositionInfo();
    if (!p || !q)
      return p == q ? "" : "only one position list";
    if (p->GetSize() != q->GetSize())
      return "position counts differ";
    for (INT_PTR i = 0; i < p->GetSize(); ++i) {
      auto* u = static_cast<POSITION_INFO*>((*p)[i]);
      auto* v = static_cast<POSITION_INFO*>((*q)[i]);
      if (u->Side != v->Side || u->Contracts != v->Contracts || u->EntryBar != v->EntryBar ||
          u->ExitBar != v->ExitBar || Bits(u->LastEntryPrice) != Bits(v->LastEntryPrice) ||
          Bits(u->LastExitPrice) != Bits(v->LastExitPrice) ||
          Bits(u->RealizedProfit) != Bits(v->RealizedProfit) ||
          Bits(u->OpenProfit) != Bits(v->OpenProfit) || u->EntryName != v->EntryName)
        return "position " + std::to_string(i) + " differs";
    }
    return "";
  }
  if (x->GetSize() != y->GetSize())
    return "plot counts differ";
  for (INT_PTR k = 0; k < x->GetSize(); ++k) {
    auto& p = *static_cast<SysLangPlotResults*>((*x)[k])->results;
    auto& q = *static_cast<SysLangPlotResults*>((*y)[k])->results;
    if (p.GetSize() != q.GetSize())
      return "plot " + std::to_string(k) + ": sizes differ";
    for (int32_t i = 0; i < p.GetSize(); ++i)
      if (p[i].key != q[i].key || Bits(p[i].value) != Bits(q[i].value) ||
          p[i].color != q[i].color || p[i].width != q[i].width)
        return "plot " + std::to_string(k) + " bar " + std::to_string(i) + ": " +
               std::to_string(p[i].value) + " (" + std::to_string(p[i].color) + ", " +
               std::to_string(p[i].width) + ") against " + std::to_string(q[i].value) + " (" +
               std::to_string(q[i].color) + ", " + std::to_string(q[i].width) + ")";
  }
  return "";
}

void Compare(const Formula& f, Bars& source, std::set<std::string>* planned) {
  SCOPED_TRACE(f.name + " over " + source.name);
  Engine series(f, true), stack(f, false);
  ASSERT_TRUE(series.compiled && stack.compiled) << f.text << "\n" << series.Messages();
  // Each engine has bars of its own, grown alike.
  CArrayEx<DATA_OBJECT> mine, theirs;
  for (int32_t i = 0; i < source.bars.GetSize(); ++i) {
    mine.Add(source.bars[i]);
    theirs.Add(source.bars[i]);
  }
  const int32_t n = mine.GetSize();
  CPtrArray* x = series.Run(mine, 0, n);
  CPtrArray* y = stack.Run(theirs, 0, n);
  ASSERT_EQ(Difference(series, stack, x, y, f.kind), "") << "full run";
  if (series.Planned())
    planned->insert(f.name);
  // The last bar updated.
  mine[n - 1].close += 3;
  theirs[n - 1].close += 3;
  x = series.Run(mine, 1, n);
  y = stack.Run(theirs, 1, n);
  ASSERT_EQ(Difference(series, stack, x, y, f.kind), "") << "after an update";
  // Two bars appended, one at a time.
  for (int k = 0; k < 2; ++k) {
    DATA_OBJECT bar = source.Next();
    source.bars.Add(bar);
    mine.Add(bar);
    theirs.Add(bar);
    x = series.Run(mine, 2, 1);
    y = stack.Run(theirs, 2, 1);
    ASSERT_EQ(Difference(series, stack, x, y, f.kind), "") << "after appended bar " << k;
  }
  // A second full run over the longer bars reuses the plan.
  const int32_t m = mine.GetSize();
  x = series.Run(mine, 0, m);
  y = stack.Run(theirs, 0, m);
  ASSERT_EQ(Difference(series, stack, x, y, f.kind), "") << "second full run";
}

TEST(SeriesRun, EveryShippedFormulaMatchesTheStackMachineBitForBit) {
  std::vector<Formula> formulas = Delivered();
  ASSERT_GE(formulas.size(), 30u) << "the delivered library is found";
  for (const Formula& f : Benchmarks())
    formulas.push_back(f);
  for (const Formula& f : LookBacks())
    formulas.push_back(f);
  std::set<std::string> planned;
  for (const Formula& f : formulas)
    for (auto& bars : AllBars())
      Compare(f, *bars, &planned);
  // The comparison means something only where the series evaluator took the formula.
  for (const char* name : {"bench/averages", "bench/macd", "bench/rsi", "q/indicator/MA",
                           "q/indicator/ATR", "q/indicator/WR", "t/indicator/MA_T",
                           "bench/strategy", "bench/crosses"})
    EXPECT_EQ(1u, planned.count(name)) << name;
  EXPECT_GE(planned.size(), 25u);
}

// What takes a formula away from the series evaluator: a branch on a bar's value, a loop, a
// value carried from the bar before, a drawing, texts.
TEST(SeriesRun, BranchesLoopsCarriedValuesAndEffectsStayOnTheStackMachine) {
  const struct {
    const char* text;
    bool planned;
  } cases[] = {
      {"Plot1(MA(Close, 5), \"P\");", true},
      {"Input: N(3); Plot1(iff(Close > Open, MaxList(Close, Open, N), 50), \"P\");", true},
      {"Value1 = Close - Close[1]; Plot1(EMA(Value1, 3), \"P\");", true},
      {"If Close > Open Then Value1 = 1; Plot1(Value1, \"P\");", false},
      {"Vars: i(0), s(0); For i = 1 To 3 Begin s = s + i; End; Plot1(s, \"P\");", false},
      {"Value1 = Value1 + 1; Plot1(Value1, \"P\");", false},
      {"Value1 = Value1[1] + Close; Plot1(Value1, \"P\");", false},
      {"Value1 = TL_New(Date, Time, Close, Date, Time, Close); Plot1(Close, \"P\");", false},
      {"Plot1(Random(1), \"P\");", false},
      {"Vars: s(\"\"); s = \"a\"; Plot1(StrLen(s), \"P\");", false},
  };
  Bars bars;
  bars.Fill(50);
  for (const auto& c : cases) {
    Engine e({c.text, c.text, 1, 1}, true);
    ASSERT_TRUE(e.compiled) << c.text;
    ASSERT_TRUE(e.Run(bars.bars, 0, bars.bars.GetSize())) << c.text;
    EXPECT_EQ(c.planned, e.Planned()) << c.text;
  }
}

}  // namespace series_run_test
