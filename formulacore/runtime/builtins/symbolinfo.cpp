// What a formula asks about its data: the symbol of a data set, the logged-in user, and
// where the current bar stands in its data set.
#include "formulacore/engine.h"
#include "formulacore/syslang.h"
#include "runtime/builtins/hostcalls.h"

namespace builtins {

namespace {

// The information record of the call's data set: 0 and 1 the main set, n set n - 1.
const SysLangSeriesInfo* SeriesOf(const MachineEval* e, const ValueCell* call) {
  const CData* data = e->data;
  if (!data) {
    CSysLang* engine = EngineOf(e);
    data = engine ? engine->GetData() : nullptr;
  }
  if (!data)
    return nullptr;
  int32_t index = call->dataSet <= 1 ? 0 : call->dataSet - 1;
  return index < kRunSeries ? data->series[index] : nullptr;
}

void PushString(MachineEval* e, const CString& text) {
  PushText(e, text.GetString(), size_t(text.GetLength()));
}

}  // namespace

BUILTIN_HANDLER(InfoSymbolCode) {
  const SysLangSeriesInfo* info = call->preparing ? nullptr : SeriesOf(eval, call);
  PushString(eval, info ? info->symbolCode : CString());
}

BUILTIN_HANDLER(InfoSymbolName) {
  const SysLangSeriesInfo* info = call->preparing ? nullptr : SeriesOf(eval, call);
  PushString(eval, info ? info->symbolName : CString());
}

BUILTIN_HANDLER(InfoCodeCategory) {
  const SysLangSeriesInfo* info = SeriesOf(eval, call);
  PushNum(eval, info ? double(info->codeCategory) : kNaN);
}

BUILTIN_HANDLER(InfoCodeCategoryEx) {
  const SysLangSeriesInfo* info = SeriesOf(eval, call);
  PushNum(eval, info ? double(info->codeCategoryEx) : kNaN);
}

BUILTIN_HANDLER(InfoUserID) {
  CSysLang* engine = call->preparing ? nullptr : EngineOf(eval);
  PushString(eval, engine ? engine->GetUserID() : CString());
}

BUILTIN_HANDLER(InfoLastBarOnChart) {
  PushNum(eval, !call->preparing && OnLastBar(call) ? 1 : 0);
}

BUILTIN_HANDLER(InfoNextBarOpen) {
  const CArrayEx<DATA_OBJECT>* bars = CurrentBars(call);
  int32_t bar = CurrentBar(call);
  if (call->preparing || !bars || bar < 0 || bar + 1 >= bars->GetSize()) {
    PushNum(eval, kNaN);
    return;
  }
  PushNum(eval, (*bars)[bar + 1].open);
}

BUILTIN_HANDLER(InfoLastCalcMMTime) {
  int32_t count = PopCount(eval);
  double which = count >= 1 ? PopNum(eval) : 0;
  const CArrayEx<DATA_OBJECT>* bars = CurrentBars(call);
  if (call->preparing || call->bar < 0 || !bars || bars->GetSize() == 0 ||
      !(which == 0 || which == 1)) {
    PushNum(eval, kNaN);
    return;
  }
  const DATA_OBJECT& last = (*bars)[bars->GetSize() - 1];
  int32_t time = TimeKeyTime(which == 0 ? last.firstKey : last.secondKey);
  PushNum(eval, double(time / 10000 * 60 + time / 100 % 100));
}

BUILTIN_LOOKBACK(LookBackSetting) {
  (void)runLookBack;
  *(*lookTop)++ = 0;
  call->builtin->handler(eval, call);
}

}  // namespace builtins
