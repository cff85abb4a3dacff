#pragma once
// Host built-ins called one by one on an engine that has run: the value stack of
// builtins_fixture.h with the engine behind its evaluation, and calls that read the engine's
// data-set views.
#include <memory>

#include "builtins_fixture.h"
#include "formulacore/backtest.h"
#include "formulacore/engine.h"
#include "formulacore/syslang.h"
#include "syslang_fixture.h"

namespace host_test {

// The bar time of five-minute bar i of syslang_test::Series::Minutes.
inline int32_t MinuteTime(int i) { return 100000 + (i / 12) * 10000 + (i % 12) * 500; }

struct EngineStack {
  // Compiles the formula (kind 1 indicator, 2 strategy) and runs it in full over `bars` bars.
  EngineStack(const char* text, int kind, int bars, int mode = 0,
              const TRADE_INFO* trade = nullptr) {
    run.main.Minutes(bars, 100);
    engine = syslang_test::Compile(text, kind);
    if (trade)
      engine->SetTradeInfo(*trade);
    engine->SetData(run.Input(mode, bars));
    result = engine->GetResult(run.Input(mode, bars));
    s.eval->owner = engine->GetMachine();
    s.eval->data = engine->GetData();
  }
  // A call record reading the engine's views.
  ValueCell* Call(const char* name) {
    ValueCell* cell = s.Call(name);
    cell->run = &engine->GetMachine()->main;
    return cell;
  }
  double Num(const char* name, std::vector<double> args, int32_t bar = 0) {
    ValueCell* cell = Call(name);
    for (double a : args)
      s.Num(a);
    if (cell->builtin->argMode != kArgsFixed)
      s.Int(int32_t(args.size()));
    return s.RunNum(cell, bar);
  }

  syslang_test::Bars run;
  std::unique_ptr<CSysLang> engine;
  CPtrArray* result = nullptr;
  builtin_test::Stack s;
};

}  // namespace host_test
