// Input-value compiles on one core, as the optimiser runs them: one parse context reused for
// every call, each evaluation started afresh. Typical defaults of both dialects; the target
// is 50,000 calls in under a second (about 20 µs each).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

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

}  // namespace

BENCHMARK_MAIN();
