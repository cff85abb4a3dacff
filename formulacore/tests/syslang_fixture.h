/*
 * Builds the bars, the run input and the compiled engine that the engine facade's tests start
 * from. A test fills the series of a Bars, compiles a formula and hands Input's result to SetData
 * and GetResult. Input refills one object whose pointers reach into the Bars, so the Bars must
 * outlive the run.
 */
#pragma once
// Series and runs for the engine facade's tests: bars keyed by time of one fixed day.
#include <memory>

#include "formulacore/catalogue.h"
#include "formulacore/syslang.h"
#include "platform/afxcoll.h"

namespace syslang_test {

constexpr int64_t kDay = 20261216;

// Four digits stay free below the time for milliseconds.
inline int64_t Key(int hhmmss) { return kDay * 10000000000LL + int64_t(hhmmss) * 10000; }

struct Series {
  SysLangSeriesInfo info{};
  CArrayEx<DATA_OBJECT> bars;
  // A bar whose interval is (from, at].
  void Add(int from, int at, double close) {
    DATA_OBJECT bar{};
    bar.open = close - 1;
    bar.high = close + 2;
    bar.low = close - 2;
    bar.close = close;
    bar.firstKey = Key(from);
    bar.secondKey = Key(at) + 1;
    bar.alignKey = Key(at);
    bars.Add(bar);
  }
  // Five-minute bars from 10:00 with closes base, base + 1, ...
  void Minutes(int count, double base) {
    for (int i = 0; i < count; ++i) {
      // Twelve bars an hour: i = 13 gives 100000 + 10000 + 500 = 110500.
      int at = 100000 + (i / 12) * 10000 + (i % 12) * 500;
      int from = i == 0 ? 95500 : 100000 + ((i - 1) / 12) * 10000 + ((i - 1) % 12) * 500;
      Add(from, at, base + i);
    }
  }
};

struct Bars {
  Series main, data2;
  SysLangResultInput input{};
  SysLangResultInput* Input(int mode, int count, bool withData2 = false) {
    input.resultMode = mode;
    input.barCount = count;
    input.series[0] = &main.info;
    input.bars[0] = &main.bars;
    input.series[1] = withData2 ? &data2.info : nullptr;
    input.bars[1] = withData2 ? &data2.bars : nullptr;
    return &input;
  }
};

// Parse's answer is dropped, so callers find a failed compile through the engine's lists and
// messages.
inline std::unique_ptr<CSysLang> Compile(const char* text, int kind, int dialect = 1) {
  SetFormulaLanguage(kFormulaLangEnglish);
  auto engine = std::make_unique<CSysLang>(CString("Test"), kind, CString(text));
  engine->Parse('N', dialect);
  return engine;
}

inline CArrayEx<PLOT_RESULT>& Plot(CPtrArray* result, int k) {
  return *static_cast<SysLangPlotResults*>((*result)[k])->results;
}

}  // namespace syslang_test
