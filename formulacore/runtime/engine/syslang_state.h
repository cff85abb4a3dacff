#pragma once
// The state of one CSysLang, shared by the facade's files.
#include <cstdint>

#include "formulacore/backtest.h"
#include "formulacore/machine.h"
#include "formulacore/syslang.h"
#include "platform/afxcoll.h"

struct SeriesPlan;

struct SysLangState {
  CSysLang* self = nullptr;
  CString name;
  CString text;
  const char* code = nullptr;  // not owned
  int32_t codeLength = 0;
  int32_t kind = 0;
  int32_t compiled = 0;
  int32_t priority = 0;
  char runtimeError[128] = {};
  int32_t prepared = 0;
  int32_t barCount = 0;
  int32_t resultValid = 0;
  uint32_t resultMode = 0;
  SpecialFuncInfo* sfi = nullptr;
  CPtrArray messages;  // ERROR_INFO
  CPtrArray* parameters = nullptr;  // _I_PARAMETER
  CPtrArray plotResults;  // SysLangPlotResults
  CPtrArray searchResults;  // SysLangSearchResults
  CPtrArray* lastResult = nullptr;
  // In a full run, the leading result entries the run has written; the rest are written
  // as the run reaches them, or at its end without a value. -1 outside a full run: grown
  // entries are then written at once.
  int32_t resultsWritten = -1;
  XA_EXTDATA_REQUEST_S request = {};
  CPtrArray userFunctions;  // heap strings
  int32_t lastIndex = 0;
  int32_t highestDrawn = -1;
  XA_MACHINE_S machine = {};
  bool machineMade = false;
  SysLangOutDevice out = {};
  HWND mutedOutWindow = nullptr;  // timed out in this full run
  int32_t needConvert = 0;
  CPtrArray gtime;  // int64_t pointers
  CData data;
  double dailyKey = 0;
  // The last main close the results were computed with; NaN before any run.
  double computedClose = __builtin_nan("");
  int32_t updateNeeded = 0;
  SysDrawObject* draw = nullptr;
  int32_t skipDrawing = 0;
  AccountInfo* account = nullptr;
  CString userId;
  int32_t saved[99] = {};
  XA_INTLIST_S convert[kRunSeries] = {};  // 1..99 by data set
  uint8_t converted[kRunSeries] = {};  // the views' conversion flags, 1..99
  uint64_t random = 0x9E3779B97F4A7C15ull;
  CStrategy strategy;
  StrategySignalSink sink{&strategy};  // hands the formula's fired orders to the strategy
  SeriesPlan* series = nullptr;  // the series evaluator's plan, made after the prepare step

  // The main series' bars, null when there are none.
  const CArrayEx<DATA_OBJECT>* MainBars() const {
    const CArrayEx<DATA_OBJECT>* bars = data.bars[0];
    return bars && bars->GetSize() > 0 ? bars : nullptr;
  }
  int32_t MainCount() const {
    const CArrayEx<DATA_OBJECT>* bars = data.bars[0];
    return bars ? bars->GetSize() : 0;
  }
  // Writes the data-set views of the machine's main context from the run's series and
  // the convert tables.
  void WriteViews();
};
