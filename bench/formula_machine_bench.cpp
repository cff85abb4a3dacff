// The evaluator's dispatch loop on a loop-heavy formula: a For loop summing an expression
// over 100,000 steps on one bar. Reports instructions per second (items).
#include <benchmark/benchmark.h>

#include "formulacore/catalogue.h"
#include "formulacore/codeunit.h"
#include "formulacore/compiler.h"
#include "formulacore/engine.h"
#include "formulacore/machine.h"
#include "formulacore/opcodes.h"

namespace {

const char kLoop[] =
    "Vars: i(0), s(0), t(0);\n"
    "s = 0;\n"
    "For i = 1 To 100000 Begin\n"
    "  t = i * 2 - 1;\n"
    "  If t > 50 Then s = s + t / 3; Else s = s - 1;\n"
    "End;\n"
    "Plot1(s, \"S\");";

// The records executed are estimated from the code: the loop's records times its steps,
// both branches of its If counted.
void BM_LoopFormula(benchmark::State& state) {
  SetStatementParser(DialectQ, ParseQStatements);
  SetFormulaLanguage(kFormulaLangEnglish);
  XA_MACHINE_S m;
  machine_init(&m);
  if (machine_compile(kLoop, &m, 'Q', "Loop", 0, 'N') || machine_link(&m) ||
      MachineBindStorage(&m.main, m.mainUnit)) {
    state.SkipWithError("the formula does not compile");
    machine_free(&m);
    return;
  }
  MachineEval* eval = NewMachineEval(&m.main, m.program, m.mainUnit);
  // Records between the loop's backward jump and its target, run once a step.
  int32_t body = 0;
  for (int32_t i = 0; i < m.program->codeCount; ++i) {
    const UnitCode& code = m.program->codes[i];
    if (code.opcode == XA_CDOP_JUMP && code.a < 0)
      body = -code.a + 1;
  }
  for (auto _ : state) {
    if (machine_calc(eval, 0, m.mainUnit, 0)) {
      state.SkipWithError(eval->failure ? eval->failure : "the run failed");
      break;
    }
  }
  state.SetItemsProcessed(state.iterations() * int64_t(body) * 100000);
  FreeMachineEval(eval);
  machine_free(&m);
}
BENCHMARK(BM_LoopFormula)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
