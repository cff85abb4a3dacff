// The series evaluator against the stack machine: every delivered formula of both dialects,
// the benchmarks' formulas, a table of look-back cases and a table of If statements and
// strategies, over a random walk, a gapped series, a constant series and one bar, give the
// same plots bit for bit, on every bar, in a full run, after an update of the last bar and
// after appended bars; a strategy the same orders raised on every bar, fills, bar results,
// positions and report, with the default trade settings and with costs and stops.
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
      {"bench/rsi-if",
       "Input: N(14);\nValue1 = Close - Close[1];\n"
       "Value2 = EMA(Max(Value1, 0), 2 * N - 1);\nValue3 = EMA(AbsValue(Value1), 2 * N - 1);\n"
       "If Value3 > 0 Then Value4 = Value2 / Value3 * 100; Else Value4 = 50;\n"
       "Plot1(Value4, \"RSI\");",
       1, 1},
      // bench/strategy_object.h and the optimiser's benchmark.
      {"bench/strategy-market",
       "Value1 = MA(Close, 5);\nValue2 = MA(Close, 20);\n"
       "If CrossUp(Value1, Value2) Then Buy(\"B\", AtMarket);\n"
       "If CrossDown(Value1, Value2) Then Sell(\"S\", AtMarket);",
       2, 1},
      {"bench/optimiser",
       "Inputs: Fast(5), Slow(20);\r\nValue1 = MA(Close, Fast);\r\nValue2 = MA(Close, Slow);\r\n"
       "If CrossUp(Value1, Value2) Then Buy(\"B\", AtMarket);\r\n"
       "If CrossDown(Value1, Value2) Then Sell(\"S\", AtMarket);",
       2, 1},
  };
}

// If statements of indicators and strategies: else parts, nested parts, stores read in and
// after a part, orders with prices, quantities and entry names, orders on every bar, and
// prices missing on a gapped bar.
std::vector<Formula> Branches() {
  const struct {
    const char* text;
    int kind;
  } cases[] = {
      {"Value1 = 0; If Close > Open Then Value1 = 1; Else If Close < Open Then Value1 = -1; "
       "Plot1(Value1, \"P\");", 1},
      {"If Close > Open Then Value2 = High; Else Value2 = Low; Plot1(Value2[1], \"P\"); "
       "Plot2(Value2, \"Q\");", 1},
      {"Value1 = Close; If Close > Open Then Value1 = Value1 + 1; Plot1(Value1, \"P\");", 1},
      {"If Close > Open Then Begin Value1 = High; Value2 = Value1 - Low; End Else Begin "
       "Value1 = Low; Value2 = 0; End; Plot1(Value1 + Value2, \"P\");", 1},
      {"Value1 = MA(Close, 4); If Close > Value1 Then Begin If High - Low > 3 Then Value2 = 2; "
       "Else Value2 = 1; End Else Value2 = AbsValue(Close - Value1); Plot1(Value2, \"P\");", 1},
      {"If Close > Open Then Buy(\"B\", AtMarket); Else Sell(\"S\", AtMarket);", 2},
      {"Value1 = MA(Close, 8); If Close > Value1 Then Begin Buy(\"B\", AtStop, High + 1, 2); "
       "ExitShort(\"XS\", AtLimit, Low); End; If Close < Value1 - 3 Then "
       "Sell(\"S\", OnClose, 0, 3); If Close > Value1 + 6 Then ExitLong(\"XL\", AtMarket, 0, "
       "\"B\"); If Close < Value1 - 5 Then ExitShort(\"XT\", DEF, 0, \"S\", 1);", 2},
      {"If Close > Open Then Begin If High - Low > 3 Then Buy(\"B\", AtMarket); Else "
       "Buy(\"C\", OnClose); End Else If Close < Open Then Sell(\"S\", AtLimit, High);", 2},
      {"Buy(\"B\", AtLimit, Low - 2); Sell(\"S\", AtStop, Low - 5);", 2},
      // Two entries of one kind on a bar: the first raised is the one filled.
      {"If Close > Open Then Begin Buy(\"B1\", AtMarket); Buy(\"B2\", AtMarket, 0, 2); End; "
       "If Close < Open - 2 Then Sell(\"S\", AtMarket);", 2},
      {"Value1 = 0; If Close > Close[1] Then Value1 = High; Else Value1 = Low; "
       "If Value1 > Open Then Buy(\"B\", AtStop, Value1); If Value1 < Open - 2 Then "
       "Sell(\"S\", AtMarket);", 2},
      {"If Mod(CurrentBar, 5) == 0 Then Buy(\"B\", AtMarket); If Mod(CurrentBar, 7) == 0 Then "
       "Sell(\"S\", AtMarket, 0, 2); If Mod(CurrentBar, 11) == 0 Then ExitLong(\"X\", OnClose);",
       2},
  };
  std::vector<Formula> all;
  for (const auto& c : cases)
    all.push_back({std::string("branches: ") + c.text, c.text, c.kind, 1});
  return all;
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
      // Averages computed side by side: gaps of no value in one, first bars and per-bar
      // lengths apart, a third one alone, one reading another's results.
      "Plot1(EMA(Power(Close - 4000, 0.5), 5), \"P\"); Plot2(EMA(Close, 9), \"Q\");",
      "Plot1(EMA(Close[3], 5), \"P\"); Plot2(EMA(Close, Mod(CurrentBar, 7) + 1), \"Q\"); "
      "Plot3(EMA(High, 1), \"R\");",
      "Value1 = EMA(Close, 5); Value2 = EMA(Value1 - Close, 3); Value3 = EMA(High, 7); "
      "Plot1(Value2 + Value3, \"P\"); Plot2(Value1, \"Q\");",
      "Input: N(3); Value1 = Close[2] - Close[3]; Value2 = EMA(Max(Value1, 0), 2 * N - 1); "
      "Value3 = EMA(AbsValue(Value1), N); Plot1(iff(Value3 > 0, Value2 / Value3 * 100, 50), "
      "\"RSI\");",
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

// Costs, two contracts and the stops that fill inside a bar.
TRADE_INFO CostsAndStops() {
  CStrategy defaults;
  TRADE_INFO trade = defaults.GetTradeInfo();
  trade.FixedContracts = 2;
  trade.TradeDirection = 2;
  trade.CommissionMethod = 1;
  trade.EntryCommission = trade.ExitCommission = 3;
  trade.SlippageMethod = 1;
  trade.EntrySlippage = trade.ExitSlippage = 0.2;
  trade.StopLoss = {1, 1, 6, 0};
  trade.StopProfitTarget = {1, 1, 9, 0};
  trade.StopEndOfDay = {1, 0, 0};
  return trade;
}

struct Engine {
  Engine(const Formula& f, bool series, const TRADE_INFO* trade = nullptr) : series(series) {
    SetFormulaLanguage(kFormulaLangEnglish);
    engine = std::make_unique<CSysLang>(CString("Series"), f.kind, CString(f.text.c_str()));
    compiled = engine->Parse('N', f.dialect) == 1;
    if (trade)
      engine->SetTradeInfo(*trade);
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
  // 2 when the series evaluator takes the whole code, 1 its leading statements, 0 none.
  int Plan() {
    XA_MACHINE_S* m = engine->GetMachine();
    SeriesPlan* plan = m && m->eval ? MakeSeriesPlan(m->eval) : nullptr;
    int taken = SeriesPlanUsable(plan) ? 2 : SeriesPlanLeads(plan) ? 1 : 0;
    FreeSeriesPlan(plan);
    return taken;
  }
  bool Planned() { return Plan() > 0; }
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

std::string OrderText(const SIGNAL_CORE* o) {
  return std::to_string(o->Status) + " " + std::to_string(o->Side) + " " +
         o->Name.GetString() + " " + std::to_string(o->Type) + " " +
         std::to_string(o->OrderKind) + " " + std::to_string(Bits(o->Price)) + " " +
         std::to_string(o->Contracts) + " " + o->FromEntry.GetString() + " " +
         std::to_string(o->QuantityMode) + " " + std::to_string(o->StatementId) + " " +
         std::to_string(o->Sequence) + " " + std::to_string(o->Entry ? o->Entry->EntryBar : -1);
}

std::string ListText(const CPtrArray* list) {
  std::string text = "[";
  for (INT_PTR i = 0; list && i < list->GetSize(); ++i)
    text += OrderText(static_cast<const SIGNAL_CORE*>((*list)[i])) + "; ";
  return text + "]";
}

// A bar of the back-test: its stamp, equity and position, the fills and the orders it holds.
std::string BarText(const SIGNAL_RESULT* r) {
  std::string text = std::to_string(r->Stamp) + " " + std::to_string(Bits(r->Equity)) + " " +
                     std::to_string(r->Position) + " fills " + ListText(r->Fills);
  if (const SIGNAL_SEQUENCE_CORE* o = r->Orders)
    for (const CPtrArray* list : {o->BuyClose, o->BuyMarket, o->BuyPrice, o->SellClose,
                                  o->SellMarket, o->SellPrice, o->ExitLongClose,
                                  o->ExitLongMarket, o->ExitLongPrice, o->ExitShortClose,
                                  o->ExitShortMarket, o->ExitShortPrice})
      text += " " + ListText(list);
  return text;
}

// The orders the code raised on each of the bars, with their prices and quantities.
std::string OrdersRaised(Engine& a, Engine& b, int32_t bars) {
  XA_MACHINE_S* m = a.engine->GetMachine();
  XA_MACHINE_S* n = b.engine->GetMachine();
  if (!m || !n || !m->program || !n->program || m->program->orderCount != n->program->orderCount)
    return "order counts differ";
  auto* p = static_cast<const OrderSlot*>(m->mainUnit->slots);
  auto* q = static_cast<const OrderSlot*>(n->mainUnit->slots);
  for (int32_t o = 0; o < m->program->orderCount; ++o) {
    if (!p[o].fired || !q[o].fired || !p[o].fired->window || !q[o].fired->window ||
        p[o].fired->capacity < bars || q[o].fired->capacity < bars)
      return "order " + std::to_string(o) + " keeps no record of every bar";
    for (int32_t i = 0; i < bars; ++i) {
      auto at = [i](const NumHistory* h) {
        return h && h->window && i < h->capacity ? Bits(h->window[i]) : 0;
      };
      if (p[o].fired->window[i] != q[o].fired->window[i] || at(p[o].price) != at(q[o].price) ||
          at(p[o].quantity) != at(q[o].quantity))
        return "order " + std::to_string(o) + " on bar " + std::to_string(i) + ": fired " +
               std::to_string(p[o].fired->window[i]) + " against " +
               std::to_string(q[o].fired->window[i]);
    }
  }
  return "";
}

// Plots entry by entry, or a strategy's orders, bars, positions and report, with what
// differs first.
std::string Difference(Engine& a, Engine& b, CPtrArray* x, CPtrArray* y, int kind) {
  if (!x || !y)
    return x == y ? "" : "only one run has results";
  if (kind == 2) {
    CPtrArray* g = a.engine->GetStrategy()->GetResult();
    CPtrArray* h = b.engine->GetStrategy()->GetResult();
    auto* u = g && g->GetSize() ? static_cast<CPtrArray*>((*g)[0]) : nullptr;
    auto* v = h && h->GetSize() ? static_cast<CPtrArray*>((*h)[0]) : nullptr;
    if (!u || !v || u->GetSize() != v->GetSize())
      return u == v ? "" : "bar lists differ";
    if (std::string raised = OrdersRaised(a, b, int32_t(u->GetSize())); !raised.empty())
      return raised;
    for (INT_PTR i = 0; i < u->GetSize(); ++i) {
      std::string p = BarText(static_cast<SIGNAL_RESULT*>((*u)[i]));
      std::string q = BarText(static_cast<SIGNAL_RESULT*>((*v)[i]));
      if (p != q)
        return "bar " + std::to_string(i) + ": " + p + " against " + q;
    }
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

void Compare(const Formula& f, Bars& source, std::set<std::string>* planned,
             std::set<std::string>* whole, const TRADE_INFO* trade = nullptr) {
  SCOPED_TRACE(f.name + " over " + source.name + (trade ? " with costs and stops" : ""));
  Engine series(f, true, trade), stack(f, false, trade);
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
  if (int taken = series.Plan()) {
    planned->insert(f.name);
    if (taken == 2)
      whole->insert(f.name);
  }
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
  // The full run of the real-time start, where a strategy closes the last day at its end.
  x = series.Run(mine, 9, m);
  y = stack.Run(theirs, 9, m);
  ASSERT_EQ(Difference(series, stack, x, y, f.kind), "") << "full run of mode 9";
}

TEST(SeriesRun, EveryShippedFormulaMatchesTheStackMachineBitForBit) {
  std::vector<Formula> formulas = Delivered();
  ASSERT_GE(formulas.size(), 30u) << "the delivered library is found";
  for (const Formula& f : Benchmarks())
    formulas.push_back(f);
  for (const Formula& f : LookBacks())
    formulas.push_back(f);
  for (const Formula& f : Branches())
    formulas.push_back(f);
  std::set<std::string> planned, whole;
  const TRADE_INFO trade = CostsAndStops();
  for (const Formula& f : formulas)
    for (auto& bars : AllBars()) {
      Compare(f, *bars, &planned, &whole);
      if (f.kind == 2)
        Compare(f, *bars, &planned, &whole, &trade);
    }
  // The comparison means something only where the series evaluator took the formula.
  for (const char* name : {"bench/averages", "bench/macd", "bench/rsi", "q/indicator/MA",
                           "q/indicator/ATR", "q/indicator/WR", "t/indicator/MA_T",
                           "bench/strategy", "bench/crosses"})
    EXPECT_EQ(1u, planned.count(name)) << name;
  for (const Formula& f : LookBacks())
    if (f.text.find("EMA") != std::string::npos)
      EXPECT_EQ(1u, planned.count(f.name)) << f.name;
  EXPECT_GE(planned.size(), 25u);
  // Strategies and If statements a series at a time, the whole code.
  for (const char* name : {"bench/strategy", "bench/strategy-market", "bench/optimiser",
                           "bench/crosses", "bench/rsi-if", "q/signal/MACross",
                           "t/signal/MACross_T", "q/signal/ChannelBreakout",
                           "t/signal/ChannelBreakout_T"})
    EXPECT_EQ(1u, whole.count(name)) << name;
  for (const Formula& f : Branches())
    EXPECT_EQ(1u, whole.count(f.name)) << f.name;
  // Strategies that read the back-test's position stay on the stack machine.
  EXPECT_EQ(0u, whole.count("q/signal/StopAndTarget"));
}

// A variable's history as the run leaves it: the bars it keeps, newest first, as bits.
std::vector<uint64_t> HistoryBits(const VarDescriptor* d) {
  std::vector<uint64_t> bits;
  const bool windowed = (d->flags & 0x2000) != 0;
  const int32_t deepest = windowed && d->barsAvailable > 1023 ? 1023 : d->barsAvailable;
  if ((d->flags & 0x1F) == 2) {
    auto* h = static_cast<const BoolHistory*>(d->history);
    bits.push_back(uint64_t(h->lastBar));
    for (int32_t n = 0; n <= deepest && h->cursor - n >= h->window; ++n)
      bits.push_back(h->cursor[-n]);
  } else {
    auto* h = static_cast<const NumHistory*>(d->history);
    bits.push_back(uint64_t(h->lastBar));
    for (int32_t n = 0; n <= deepest && h->cursor - n >= h->window; ++n)
      bits.push_back(Bits(h->cursor[-n]));
  }
  return bits;
}

// Over many blocks of bars, the last one short, the variables' histories (what the next bar
// reads of them) are the stack machine's, bar for bar, as are the plots, and stay so after
// appended bars.
TEST(SeriesRun, LongRunsLeaveTheVariablesHistoriesOfTheStackMachine) {
  // 9,000 bars for the full run, then the appended ones.
  Bars walk;
  walk.Fill(9002);
  const int32_t full = 9000;
  std::vector<Formula> formulas;
  for (const Formula& f : Benchmarks())
    if (f.name == "bench/rsi" || f.name == "bench/rsi-if" || f.name == "bench/macd" ||
        f.name == "bench/crosses")
      formulas.push_back(f);
  formulas.push_back({"long reads", "Value1 = High - Low; Value2 = EMA(Value1, 3); "
                      "Condition1 = Value2 > Value1; Plot1(Value2[1500] + Value1[3], \"P\"); "
                      "Plot2(IFF(Condition1, 1, 0), \"Q\");", 1, 1});
  ASSERT_EQ(5u, formulas.size());
  for (const Formula& f : formulas) {
    SCOPED_TRACE(f.name);
    Engine series(f, true), stack(f, false);
    ASSERT_TRUE(series.compiled && stack.compiled) << series.Messages();
    CArrayEx<DATA_OBJECT> mine, theirs;
    for (int32_t i = 0; i < full; ++i) {
      mine.Add(walk.bars[i]);
      theirs.Add(walk.bars[i]);
    }
    for (int round = 0; round < 3; ++round) {
      CPtrArray* x = round == 0 ? series.Run(mine, 0, mine.GetSize()) : series.Run(mine, 2, 1);
      CPtrArray* y = round == 0 ? stack.Run(theirs, 0, theirs.GetSize()) : stack.Run(theirs, 2, 1);
      ASSERT_EQ(Difference(series, stack, x, y, f.kind), "") << "round " << round;
      if (round == 0) {
        EXPECT_EQ(2, series.Plan());
      }
      const RunContext* p = series.engine->GetMachine()->eval->run;
      const RunContext* q = stack.engine->GetMachine()->eval->run;
      ASSERT_EQ(p->variables.count, q->variables.count);
      for (int32_t i = 0; i < p->variables.count; ++i) {
        auto* u = static_cast<const VarDescriptor*>(p->variables.items[i]);
        auto* v = static_cast<const VarDescriptor*>(q->variables.items[i]);
        if (u->source || !u->history || u->elements || (u->flags & 0x1F) == 8)
          continue;
        EXPECT_EQ(u->barsAvailable, v->barsAvailable) << "variable " << i << ", round " << round;
        EXPECT_TRUE(HistoryBits(u) == HistoryBits(v)) << "variable " << i << ", round " << round;
      }
      if (round < 2) {
        mine.Add(walk.bars[full + round]);
        theirs.Add(walk.bars[full + round]);
      }
    }
  }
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
      // A value stored in one part of an If statement only, a state or a cross test inside a
      // part, a plot inside a part, a store after a read of earlier bars.
      {"If Close > Open Then Value1 = Close; Plot1(Value1, \"P\");", false},
      {"If Close > Open Then Value1 = 1; Else Value2 = 1; Plot1(Value1 + Value2, \"P\");",
       false},
      {"Value1 = 0; If Close > Open Then Value1 = EMA(Close, 5); Plot1(Value1, \"P\");", false},
      {"Value1 = 0; If Close > Open Then Value1 = IFF(CrossUp(Close, Open), 1, 0); "
       "Plot1(Value1, \"P\");", false},
      {"If Close > Open Then Plot1(Close, \"P\");", false},
      {"Value1 = Close; Value2 = Value1[1]; If Close > Open Then Value1 = 0; "
       "Plot1(Value1 + Value2, \"P\");", false},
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
