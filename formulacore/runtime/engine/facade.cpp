// CSysLang: compile or load, parameters, and the runs of a formula over its series.
#include <atomic>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "formulacore/builtins.h"
#include "formulacore/catalogue.h"
#include "formulacore/codeunit.h"
#include "formulacore/compiler.h"
#include "formulacore/formulafiles.h"
#include "formulacore/machine.h"
#include "formulacore/pricedata.h"
#include "formulacore/seriesrun.h"
#include "platform/afxobj.h"
#include "platform/wintime.h"
#include "runtime/builtins/hostcalls.h"
#include "syslang_state.h"

namespace {

// Differences below this count as equal in IsEqual, IsGreatThan and IsLessThan, so 1.0 and
// 1.00000000005 are the same number to all three.
constexpr double kTolerance = 1e-10;

// Process-wide choice of the time key that stamps results, read through SlotKey: 17 takes
// firstKey, 18 secondKey, any other value, such as the starting 19, alignKey. Relaxed atomic
// access is enough because no other data is published along with it.
std::atomic<int> g_chartSlot{19};

// The user-function folders; guarded by the compile lock, under which the compiler asks.
UserFunctionFolders* g_folders = nullptr;

// Adapter that Init hands to each machine as its functionSource, so the compiler can fetch user
// functions from g_folders. The static function it calls takes the compile lock again on a thread
// that already holds it during a compile, so that lock must allow nesting.
struct FolderSource : UserFunctionSource {
  std::string GetUserFunctionBody(const char* name, char* selector,
                                  char* returnType) const override {
    // Either pointer may be null, while the static function wants references; the two locals stand
    // in and are written back only where a pointer was given.
    char a = selector ? *selector : 0, b = returnType ? *returnType : 0;
    CString text = CSysLang::GetUserFunctionBody(name, a, b);
    if (selector)
      *selector = a;
    if (returnType)
      *returnType = b;
    return std::string(text.GetString(), size_t(text.GetLength()));
  }
};
const FolderSource g_source;

// Frees the folder list when static objects are destroyed, for a process that never calls
// ResetUserFunctionFolder.
struct FolderListEnd {
  ~FolderListEnd() {
    delete g_folders;
    g_folders = nullptr;
  }
} g_folderListEnd;

// Scope guard for the engine lock: an exception thrown by a compile step still releases it.
// Copying is deleted because a copy would unlock a second time.
class CompileLock {
 public:
  CompileLock() { LockFormulaEngine(); }
  ~CompileLock() { UnlockFormulaEngine(); }
  CompileLock(const CompileLock&) = delete;
  CompileLock& operator=(const CompileLock&) = delete;
};

// Translates the facade's kind into the compiler's numbering, which differs: 3 becomes 1, 4
// becomes 3 and 6 becomes 4, while 0 and 1 both become 0.
uint8_t CompileKind(int kind) {
  switch (kind) {
    case 2: return 2;
    case 3: return 1;
    case 4: return 3;
    case 6: return 4;
    default: return 0;
  }
}

// Only dialect 1 selects kSelectorQ; every other number falls back to 'E'. Parse and Load must
// both use this mapping so that they agree on the dialect.
char DialectLetter(int dialect) { return dialect == 1 ? char(kSelectorQ) : 'E'; }

// For lists that own their elements. CPtrArray holds untyped pointers, so T must be the very type
// the elements were created with; a null element does no harm.
template <class T>
void DeleteAll(CPtrArray& list) {
  for (INT_PTR i = 0; i < list.GetSize(); ++i)
    delete static_cast<T*>(list[i]);
  list.RemoveAll();
}

// An unknown slot is not an error but falls to alignKey. The bar loop, the series run and the plot
// and search results share this one rule, so their keys agree.
int64_t SlotKey(const DATA_OBJECT& bar, int slot) {
  switch (slot) {
    case 17: return bar.firstKey;
    case 18: return bar.secondKey;
    default: return bar.alignKey;
  }
}

// Frees the elements, then their lists, then the holder. Either list may be null; the holder
// itself may be null as well.
void FreeDrawingObject(DrawingObject* objects) {
  if (!objects)
    return;
  if (objects->texts) {
    for (INT_PTR i = 0; i < objects->texts->GetSize(); ++i) {
      auto* text = static_cast<Text*>((*objects->texts)[i]);
      text->display = 0;
      delete text;
    }
    delete objects->texts;
  }
  if (objects->trendLines) {
    for (INT_PTR i = 0; i < objects->trendLines->GetSize(); ++i) {
      auto* line = static_cast<TrendLine*>((*objects->trendLines)[i]);
      line->display = 0;
      delete line;
    }
    delete objects->trendLines;
  }
  delete objects;
}

}  // namespace

// ---- Construction ----------------------------------------------------------------------------

CSysLang::CSysLang() : m_state(new SysLangState) {
  m_state->self = this;
  Init(CString(), 0, CString());
}

CSysLang::CSysLang(const CString& name, int kind, const CString& text)
    : m_state(new SysLangState) {
  m_state->self = this;
  Init(name, kind, text);
}

namespace {

// Must cope with a half-built object, since Settle can fail or throw after creating sfi but before
// filling its lists. The names here are separate copies from those in s.userFunctions, so freeing
// both lists frees nothing twice.
void ClearSfi(SysLangState& s) {
  if (!s.sfi)
    return;
  delete s.sfi->plots;
  delete s.sfi->second;
  if (s.sfi->userFunctions) {
    for (INT_PTR i = 0; i < s.sfi->userFunctions->GetSize(); ++i)
      delete static_cast<CString*>((*s.sfi->userFunctions)[i]);
    delete s.sfi->userFunctions;
  }
  delete s.sfi;
  s.sfi = nullptr;
}

void ClearParameters(SysLangState& s) {
  if (s.parameters) {
    DeleteAll<_I_PARAMETER>(*s.parameters);
    delete s.parameters;
    s.parameters = nullptr;
  }
}

// The result arrays go first, because DeleteAll deletes only the holders that point to them.
// lastResult may point to one of these lists, so it is cleared too and GetResult cannot hand out
// an emptied list as a result.
void ClearResults(SysLangState& s) {
  for (INT_PTR i = 0; i < s.plotResults.GetSize(); ++i)
    delete static_cast<SysLangPlotResults*>(s.plotResults[i])->results;
  DeleteAll<SysLangPlotResults>(s.plotResults);
  for (INT_PTR i = 0; i < s.searchResults.GetSize(); ++i)
    delete static_cast<SysLangSearchResults*>(s.searchResults[i])->results;
  DeleteAll<SysLangSearchResults>(s.searchResults);
  s.lastResult = nullptr;
}

void ClearUserFunctionNames(SysLangState& s) { DeleteAll<CString>(s.userFunctions); }

// Only the internal drawing objects belong to the engine; the external pointer comes from the
// caller through SetExtDrawingObject and is left alone.
void ClearSysDrawObject(SysLangState& s) {
  if (s.draw) {
    FreeDrawingObject(s.draw->internal);
    delete s.draw;
    s.draw = nullptr;
  }
}

// A number outside the message table leaves the previous text in place. Longer texts are cut to
// the size of the buffer.
void SetRuntimeError(SysLangState& s, int n) {
  if (n < 0 || n >= kFormulaRuntimeErrorCount)
    return;
  const char* text = GetRuntimeErrorText(n);
  snprintf(s.runtimeError, sizeof s.runtimeError, "%s", text ? text : "");
}

// Run-time message 17 with the data number in place of its number mark.
void SetMissingDataError(SysLangState& s, int n) {
  std::string text = GetRuntimeErrorText(17);
  // The number is put in by text replacement, not by using the message as a format string, so a
  // message without the mark is simply shown as it is.
  size_t at = text.find("%d");
  if (at != std::string::npos)
    text.replace(at, 2, std::to_string(n));
  snprintf(s.runtimeError, sizeof s.runtimeError, "%s", text.c_str());
}

// Rebuilds the ERROR_INFO list from the machine's messages.
void PrintError(SysLangState& s) {
  // Emptying the list first makes it mirror the machine's messages; a second call does not double
  // them.
  DeleteAll<ERROR_INFO>(s.messages);
  const ErrorInfoList& list = s.machine.main.messages;
  for (int32_t i = 0; i < list.count; ++i) {
    const ErrorInfo& from = list.records[i];
    auto* info = new ERROR_INFO;
    info->formulaName = s.name;
    info->kind = from.kind;
    info->line = from.line;
    info->column = from.column;
    info->text = from.text ? from.text : "";
    s.messages.Add(info);
  }
}

// Both lists must go: PrintError rebuilds one from the other, so records left in the machine would
// reappear after the next failure.
void ClearMessages(SysLangState& s) {
  DeleteAll<ERROR_INFO>(s.messages);
  ClearErrorInfoList(&s.machine.main.messages);
}

// Brings everything a compile or a run has set back to its starting state, so that MakeMachine
// accepts the engine again. The machine itself, the name, the kind and the source are not touched
// here.
void ResetState(SysLangState& s) {
  s.compiled = s.prepared = s.resultValid = s.priority = s.needConvert = 0;
  s.lastIndex = 0;
  // ComputeBar mutes bars at or below this index, so -1 lets bar 0 draw.
  s.highestDrawn = -1;
  s.barCount = 0;
  s.resultMode = 0;
  ClearParameters(s);
  DeleteAll<ERROR_INFO>(s.messages);
  s.data.Reset();
  ClearResults(s);
  s.out = SysLangOutDevice{nullptr, 0, 1, CString()};
  s.mutedOutWindow = nullptr;
  s.dailyKey = 0;
  // NaN equals nothing, itself included, so the first IsNecessaryUpdate with bars present reports
  // a change whatever the close is.
  s.computedClose = std::nan("");
  ClearSfi(s);
  s.updateNeeded = 0;
  ClearSysDrawObject(s);
  s.skipDrawing = 0;
  s.account = nullptr;
  s.userId.Empty();
  s.strategy.Clear();
  s.gtime.RemoveAll();
  // The tables are indexed by data number, 1 to 99; index 0 is not used.
  for (int v = 1; v <= 99; ++v) {
    IntListFree(&s.convert[v]);
    s.converted[v] = 0;
  }
}

}  // namespace

CSysLang::~CSysLang() {
  SysLangState& s = *m_state;
  for (int v = 1; v <= 99; ++v)
    IntListFree(&s.convert[v]);
  // The plan was made from the machine's evaluator, so it is freed while the machine still exists.
  FreeSeriesPlan(s.series);
  // Only a machine whose machine_init succeeded may be freed.
  if (s.machineMade)
    machine_free(&s.machine);
  ClearUserFunctionNames(s);
  s.gtime.RemoveAll();
  ClearSfi(s);
  ClearParameters(s);
  ClearResults(s);
  DeleteAll<ERROR_INFO>(s.messages);
  ClearSysDrawObject(s);
  delete m_state;
}

// May be called again on a live engine: the machine is created once and reused, while the rest is
// reset. If machine_init fails, machineMade stays false and Parse and Load return 0 until a later
// Init succeeds.
void CSysLang::Init(const CString& name, int kind, const CString& text) {
  SysLangState& s = *m_state;
  if (!s.machineMade && machine_init(&s.machine) == 0) {
    s.machineMade = true;
    s.machine.owner = this;
    s.machine.functionSource = &g_source;
  }
  s.name = name;
  // Kinds outside 1, 2, 3, 4 and 6 become 0; kind 5, for example, is stored as 0.
  s.kind = kind == 1 || kind == 2 || kind == 3 || kind == 4 || kind == 6 ? kind : 0;
  s.text = text;
  s.code = nullptr;
  s.codeLength = 0;
  ResetState(s);
}

// Only the pointer is kept, so the caller's buffer must stay alive until Load has read it. The
// other Init runs first because it clears code and codeLength.
void CSysLang::Init(const CString& name, int kind, const char* code, int codeLength) {
  Init(name, kind, CString());
  m_state->code = code;
  m_state->codeLength = codeLength;
}

// ---- Compile ---------------------------------------------------------------------------------

namespace {

// Reads from the machine which data sets the formula asks for. Word v + 1 belongs to data number
// v, so data 2 is found in word 3. It runs after a compile and again in each full run, once the
// inputs have been evaluated.
void GetDataReqInfo(SysLangState& s) {
  memset(&s.request, 0, sizeof s.request);
  machine_get_datareq(s.request.words, &s.machine, nullptr);
  for (int v = 1; v <= 99; ++v)
    s.converted[v] = 0;
  // A first word below 2 means the run goes over the main series alone, and a global index is then
  // the same as a main bar index. Otherwise data 1 always needs a table, and the others only when
  // their word is set.
  if (s.request.words[0] < 2) {
    s.needConvert = 0;
  } else {
    s.needConvert = 1;
    s.converted[1] = 1;
    for (int v = 2; v <= 99; ++v)
      s.converted[v] = s.request.words[v + 1] != 0;
  }
  s.updateNeeded = 0;
  // One of these bits on any data set sets updateNeeded, which makes IsNecessaryUpdate ask for a
  // computation even when the close has not moved.
  const int32_t inside = 0x200 | 0x4000 | 0x8000 | 0x10000 | 0x20000 | 0x40000;
  for (int k = 2; k <= 100; ++k)
    if (s.request.words[k] & inside)
      s.updateNeeded = 1;
}

// Builds the list that GetParameter returns, one entry per program input and in the same order;
// SetParameterAt relies on that position.
void CreateParameter(SysLangState& s) {
  if (!s.compiled)
    return;
  ClearParameters(s);
  s.parameters = new CPtrArray;
  const CodeUnit* program = s.machine.program;
  for (int32_t i = 0; program && i < program->inputCount; ++i) {
    const UnitInput& input = program->inputs[i];
    auto* p = new _I_PARAMETER;
    p->name = input.name ? input.name : "";
    // Only the low five bits hold the type, and the public numbers differ from the flags: 2 gives
    // 2, 4 gives 1, 8 gives 3, and anything else 0.
    switch (input.typeFlags & 0x1F) {
      case 2: p->type = 2; break;
      case 4: p->type = 1; break;
      case 8: p->type = 3; break;
      default: p->type = 0; break;
    }
    // The machine may hold fewer values than the program has inputs; an input without one shows
    // its default text, or an empty string.
    const StringItem* value = i < s.machine.inputValues.count
                                  ? static_cast<StringItem*>(s.machine.inputValues.items[i])
                                  : nullptr;
    p->value = value && value->text ? value->text : (input.defaultText ? input.defaultText : "");
    s.parameters->Add(p);
  }
}

// 1 when the linked program calls a built-in of the daily-data family.
int32_t UsesDailyData(const XA_MACHINE_S& m) {
  static const char* const kDaily[] = {"DayOpen", "DayHigh", "DayLow",
                                       "DayClose", "DayVolume", "DayOi"};
  // One match is enough. Names are compared without regard to case, and cells that are null or
  // call no built-in are passed over.
  for (int32_t i = 0; i < m.main.cells.count; ++i) {
    const auto* call = static_cast<const ValueCell*>(m.main.cells.items[i]);
    if (!call || !call->builtin || !call->builtin->name)
      continue;
    for (const char* name : kDaily)
      if (CString(call->builtin->name).CompareNoCase(name) == 0)
        return 1;
  }
  return 0;
}

// Compares without regard to case, so a function called as Avg and as AVG is listed once.
bool HasName(const CPtrArray& list, const char* name) {
  for (INT_PTR i = 0; i < list.GetSize(); ++i)
    if (static_cast<CString*>(list[i])->CompareNoCase(name) == 0)
      return true;
  return false;
}

// The steps after a successful compile or load; false when linking fails.
bool Settle(SysLangState& s, bool names) {
  XA_MACHINE_S& m = s.machine;
  // Kinds 0 and 4 get no sfi and skip parsing of inputs and linking here, but they still reach the
  // data request and the parameter list below.
  if (s.kind == 1 || s.kind == 2 || s.kind == 3 || s.kind == 6) {
    // Attached to the state at once, so that when a later step fails or throws, MakeMachine can
    // release the half-filled object through ClearSfi.
    s.sfi = new SpecialFuncInfo{};
    if (machine_parse_inputs(&m) != 0)
      return false;
    s.sfi->userFunctions = new CPtrArray;
    ClearUserFunctionNames(s);
    // Load passes names as false, which leaves both name lists empty.
    for (int32_t i = 0; names && i < m.functions.count; ++i) {
      const auto* ref = static_cast<const UserFunctionRef*>(m.functions.items[i]);
      if (!ref || !ref->name || HasName(s.userFunctions, ref->name))
        continue;
      // Two separate strings, because each list deletes its own elements.
      s.userFunctions.Add(new CString(ref->name));
      s.sfi->userFunctions->Add(new CString(ref->name));
    }
    // A machine that arrives already linked must not be linked a second time.
    if (!m.linked && machine_link(&m) != 0)
      return false;
    builtins::MarkStopUses(&m.main, s.sfi);
    s.sfi->dailyData = UsesDailyData(m);
    s.sfi->plots = new CArrayEx<PLOT_INFO>;
    s.sfi->second = new CPtrArray;
    const CodeUnit* program = m.program;
    if (program && (program->mode == 0 || program->mode == 4) && m.mainUnit) {
      const auto* slots = static_cast<const PlotSlot*>(m.mainUnit->slots);
      for (int32_t k = 0; slots && k < program->plotCount; ++k) {
        PLOT_INFO info;
        // Plot numbers count from 1, while slots and result arrays count from 0.
        info.number = k + 1;
        info.name = slots[k].name ? slots[k].name : "";
        info.extra[0] = info.extra[1] = 0;
        s.sfi->plots->Add(info);
      }
    }
    if (s.kind == 2 && program) {
      for (int32_t i = 0; i < program->orderCount; ++i) {
        // The low four bits must equal one of these values exactly: 4 marks orderKinds[2], while a
        // combination such as 3 marks nothing.
        switch (program->orders[i].flags & 0xF) {
          case 1: s.sfi->orderKinds[0] = 1; break;
          case 2: s.sfi->orderKinds[1] = 1; break;
          case 4: s.sfi->orderKinds[2] = 1; break;
          case 8: s.sfi->orderKinds[3] = 1; break;
          default: break;
        }
      }
    }
  }
  // Has to be set before CreateParameter, which returns without doing anything on an uncompiled
  // engine.
  s.compiled = 1;
  GetDataReqInfo(s);
  // Entry k stands for data number k + 1, so dataSets[2] is taken from word 4 and tells of data 3.
  // Run uses these marks to refuse a full run whose series are missing.
  if (s.sfi)
    for (int k = 0; k < 99; ++k)
      s.sfi->dataSets[k] = s.request.words[k + 2] != 0 ? 1 : 0;
  CreateParameter(s);
  return true;
}

// result = step() under the library's compile lock; false, result untouched, when the step
// threw (the exception is deleted).
template <class Step>
bool RunUnderCompileLock(int& result, Step step) {
  try {
    // Declared inside the try block, so the lock is already released when a handler runs.
    CompileLock lock;
    result = step();
    return true;
  } catch (CException* e) {
    // MFC exceptions caught by pointer must be released with Delete, not with the delete operator.
    e->Delete();
  } catch (...) {
  }
  return false;
}

// A compile or a load of a machine not yet compiled, under the library's lock: make (the
// machine's code, 0 for success) and then Settle; 1, or 0 with the machine uncompiled and,
// when make or Settle failed, its messages printed.
template <class Make>
int MakeMachine(SysLangState& s, bool names, Make make) {
  // A compiled engine is refused instead of being compiled over; Init has to be called first.
  if (s.compiled || !s.machineMade)
    return 0;
  int result = 0;
  const bool ran = RunUnderCompileLock(result, [&] {
    // Leftovers from an earlier failed attempt go first, so the messages printed afterwards belong
    // to this attempt only.
    ClearSfi(s);
    ClearMessages(s);
    // Settle runs only when make returned 0. Either failure ends here, with the sfi dropped before
    // the messages are copied out.
    if (make() != 0 || !Settle(s, names)) {
      s.compiled = 0;
      ClearSfi(s);
      PrintError(s);
      return 0;
    }
    return 1;
  });
  if (ran)
    return result;
  // Settle sets compiled before its last steps, so an exception from one of those would otherwise
  // leave the engine marked as compiled.
  s.compiled = 0;
  ClearSfi(s);
  return 0;
}

}  // namespace

// Compiles the source text given to Init and collects the names of the user functions it calls.
// resultType is narrowed to a char and passed on unchecked.
int CSysLang::Parse(int resultType, int dialect) {
  SysLangState& s = *m_state;
  return MakeMachine(s, true, [&] {
    return machine_compile(s.text.GetString(), &s.machine, DialectLetter(dialect),
                           s.name.GetString(), CompileKind(s.kind), char(resultType));
  });
}

// Restores a machine from the code bytes given to Init, in place of the source text. Everything
// after that goes through the same MakeMachine path as Parse.
int CSysLang::Load(int /*reserved*/, int dialect) {
  SysLangState& s = *m_state;
  return MakeMachine(s, false, [&] {
    return machine_load(&s.machine, DialectLetter(dialect), s.name.GetString(),
                        CompileKind(s.kind), reinterpret_cast<const uint8_t*>(s.code),
                        s.codeLength);
  });
}

// Evaluates the inputs of a compiled machine outside a run. On failure the sfi is dropped, so
// GetPlotInfo returns null from then on, although the engine still counts as compiled.
int CSysLang::ParseInput() {
  SysLangState& s = *m_state;
  if (!s.compiled)
    return 0;
  // Stays 0 when the step throws, so an exception is reported like any other failure.
  int result = 0;
  RunUnderCompileLock(result, [&] {
    ClearMessages(s);
    if (machine_eval_inputs(&s.machine) != 0) {
      ClearSfi(s);
      PrintError(s);
      return 0;
    }
    return 1;
  });
  return result;
}

// The pointer leads into the machine's own buffer: the caller must not free it, nor use it after
// the engine is destroyed. Without code the result is null and length is 0.
const char* CSysLang::GetBinCode(int& length) {
  SysLangState& s = *m_state;
  if (!s.compiled || s.machine.code.length <= 0) {
    length = 0;
    return nullptr;
  }
  length = s.machine.code.length;
  return reinterpret_cast<const char*>(s.machine.code.data);
}

// ---- Parameters ------------------------------------------------------------------------------

CPtrArray* CSysLang::GetParameter() { return m_state->compiled ? m_state->parameters : nullptr; }

namespace {

// Position and name must both fit: a value at index 1 is taken only if the program's second input
// has that name, compared without regard to case. Anything else is ignored without a message.
void SetParameterAt(SysLangState& s, int i, const _I_PARAMETER& given) {
  const CodeUnit* program = s.machine.program;
  const char* name = program && i < program->inputCount && program->inputs[i].name
                         ? program->inputs[i].name
                         : "";
  if (name[0] && given.name.CompareNoCase(name) == 0)
    machine_set_param(i, &s.machine, given.value.GetString());
}

}  // namespace

// Returns 1 on a compiled engine even if the list is null or no entry matched, so the result does
// not tell whether a value was taken.
int CSysLang::SetParameter(CPtrArray* values) {
  SysLangState& s = *m_state;
  if (!s.compiled)
    return 0;
  if (values)
    for (INT_PTR i = 0; i < values->GetSize(); ++i)
      if (const auto* p = static_cast<const _I_PARAMETER*>((*values)[i]))
        SetParameterAt(s, int(i), *p);
  return 1;
}

// Unlike the list overload, this one reports a null or empty array as 0.
int CSysLang::SetParameter(const _I_PARAMETER* values, int count) {
  SysLangState& s = *m_state;
  if (!s.compiled || !values || count <= 0)
    return 0;
  for (int i = 0; i < count; ++i)
    SetParameterAt(s, i, values[i]);
  return 1;
}

// ---- Runs ------------------------------------------------------------------------------------

int CSysLang::SetData(SysLangResultInput* input) {
  SysLangState& s = *m_state;
  if (!input)
    return 1;
  // The views and the date below are taken from the stored data, so the input has to be stored
  // first.
  PriceDataSet(&s.data, input);
  // Remembers the date of the last bar, against which an append run checks whether a new day has
  // begun. The index relies on MainBars returning null for an empty series.
  if (const CArrayEx<DATA_OBJECT>* bars = s.MainBars())
    s.dailyKey = double(TimeKeyDate((*bars)[bars->GetSize() - 1].secondKey));
  s.WriteViews();
  return 1;
}

namespace {

// Covers from up to but not including to; an empty or reversed range writes nothing.
void FillPlotResults(CArrayEx<PLOT_RESULT>* array, int32_t from, int32_t to) {
  for (int32_t i = from; i < to; ++i)
    (*array)[i] = PLOT_RESULT{0, kNoResultValue, 0, 0};
}

void FillSearchResults(CArrayEx<SEARCH_RESULT>* array, int32_t from, int32_t to) {
  for (int32_t i = from; i < to; ++i)
    (*array)[i] = SEARCH_RESULT{0, kNoResultValue};
}

// Overloads that let the templates below choose the fill from the entry type.
void Fill(CArrayEx<PLOT_RESULT>* array, int32_t from, int32_t to) { FillPlotResults(array, from, to); }
void Fill(CArrayEx<SEARCH_RESULT>* array, int32_t from, int32_t to) { FillSearchResults(array, from, to); }

// The holders are stored as untyped pointers, so the entry type decides which holder class to cast
// to. Calling it on the other kind's list would misread the memory.
template <class T>
CArrayEx<T>* ResultsOf(const CPtrArray& holders, INT_PTR k);
template <>
CArrayEx<PLOT_RESULT>* ResultsOf(const CPtrArray& holders, INT_PTR k) {
  return static_cast<SysLangPlotResults*>(holders[k])->results;
}
template <>
CArrayEx<SEARCH_RESULT>* ResultsOf(const CPtrArray& holders, INT_PTR k) {
  return static_cast<SysLangSearchResults*>(holders[k])->results;
}

// Room for `size` entries; new ones are written without a value unless a full run writes
// them as it goes.
template <class T>
void Grow(const SysLangState& s, CArrayEx<T>* array, int32_t size) {
  // Arrays only grow here, so an append run keeps the results of earlier bars. Growing from 100 to
  // 103 entries outside a full run writes entries 100 to 102 without a value.
  int32_t old = array->GetSize();
  if (size <= old)
    return;
  if (!array->SetSize(size))
    throw std::bad_alloc();
  if (s.resultsWritten < 0)
    Fill(array, old, size);
}

void GrowPlot(const SysLangState& s, CArrayEx<PLOT_RESULT>* array, int32_t size) { Grow(s, array, size); }
void GrowSearch(const SysLangState& s, CArrayEx<SEARCH_RESULT>* array, int32_t size) { Grow(s, array, size); }

// A full run stores entry j: the entries it passed over since the last one it wrote are
// written first, without a value.
template <class T>
void Store(SysLangState& s, const CPtrArray& holders, INT_PTR k, int32_t j, const T& value) {
  CArrayEx<T>* array = ResultsOf<T>(holders, k);
  Grow(s, array, j + 1);
  // With resultsWritten at 5 and j at 8, entries 5, 6 and 7 are filled before 8 is stored. A j
  // below resultsWritten just overwrites its entry.
  if (s.resultsWritten >= 0 && j > s.resultsWritten)
    Fill(array, s.resultsWritten, j);
  (*array)[j] = value;
}

template <class T>
void FillUnwritten(SysLangState& s, const CPtrArray& holders) {
  for (INT_PTR k = 0; k < holders.GetSize(); ++k) {
    CArrayEx<T>* array = ResultsOf<T>(holders, k);
    if (s.resultsWritten < array->GetSize())
      Fill(array, s.resultsWritten, array->GetSize());
  }
}

// The end of a full run, also one that fails: every entry it did not write holds no value.
void FinishResults(SysLangState& s) {
  // A negative resultsWritten means that no full run is writing, so a second call does nothing.
  if (s.resultsWritten < 0)
    return;
  FillUnwritten<PLOT_RESULT>(s, s.plotResults);
  FillUnwritten<SEARCH_RESULT>(s, s.searchResults);
  // From here on, Grow itself must fill the entries it adds.
  s.resultsWritten = -1;
}

// Whether the plot holders are those the compiled plots make, in order.
bool SamePlots(const SysLangState& s, const CArrayEx<PLOT_INFO>* plots) {
  const int32_t count = plots ? plots->GetSize() : 0;
  // Left-over search holders also count as a difference, since they show that the lists were made
  // for another kind.
  if (s.plotResults.GetSize() != count || s.searchResults.GetSize() != 0)
    return false;
  for (int32_t k = 0; k < count; ++k) {
    const auto* holder = static_cast<const SysLangPlotResults*>(s.plotResults[k]);
    const PLOT_INFO& plot = (*plots)[k];
    if (holder->number != plot.number || holder->name != plot.name || holder->extra != plot.extra[0])
      return false;
  }
  return true;
}

// The result arrays of a full run of n bars. The holders and arrays of the run before are
// kept when they are the same plots, so a run of the same size allocates nothing; the
// entries are written as the run reaches them (resultsWritten).
void CreateResult(SysLangState& s, int32_t n) {
  if (n < 0)
    n = 0;
  // Set before the arrays are sized: if sizing throws, FinishResults still runs and fills what the
  // arrays hold.
  s.resultsWritten = 0;
  if (s.kind == 1 || s.kind == 6) {
    CArrayEx<PLOT_INFO>* plots = s.sfi ? s.sfi->plots : nullptr;
    // SamePlots is also true for two empty lists, hence the extra test; with nothing to reuse, the
    // other branch runs.
    if (SamePlots(s, plots) && s.plotResults.GetSize() > 0) {
      s.lastResult = nullptr;
      // A false return from SetSize counts as memory exhausted only when entries were asked for.
      for (INT_PTR k = 0; k < s.plotResults.GetSize(); ++k)
        if (!ResultsOf<PLOT_RESULT>(s.plotResults, k)->SetSize(n) && n > 0)
          throw std::bad_alloc();
    } else {
      ClearResults(s);
      for (int32_t k = 0; plots && k < plots->GetSize(); ++k) {
        auto* holder = new SysLangPlotResults;
        holder->number = (*plots)[k].number;
        holder->name = (*plots)[k].name;
        holder->extra = (*plots)[k].extra[0];
        holder->results = new CArrayEx<PLOT_RESULT>;
        // The holder joins the list before its array is sized, so it is still owned, and later
        // freed, when the next step throws.
        s.plotResults.Add(holder);
        if (!holder->results->SetSize(n) && n > 0)
          throw std::bad_alloc();
      }
    }
  } else if (s.kind == 3) {
    if (s.searchResults.GetSize() == 1 && s.plotResults.GetSize() == 0) {
      s.lastResult = nullptr;
      if (!ResultsOf<SEARCH_RESULT>(s.searchResults, 0)->SetSize(n) && n > 0)
        throw std::bad_alloc();
    } else {
      ClearResults(s);
      auto* holder = new SysLangSearchResults;
      holder->results = new CArrayEx<SEARCH_RESULT>;
      s.searchResults.Add(holder);
      if (!holder->results->SetSize(n) && n > 0)
        throw std::bad_alloc();
    }
  } else {
    ClearResults(s);
  }
}

// Called outside a full run, where Grow fills the added entries, so new bars hold no value until
// the loop reaches them.
void AppendResult(SysLangState& s, int32_t n) {
  if (n <= 0)
    return;
  for (INT_PTR i = 0; i < s.plotResults.GetSize(); ++i) {
    auto* array = static_cast<SysLangPlotResults*>(s.plotResults[i])->results;
    GrowPlot(s, array, array->GetSize() + n);
  }
  for (INT_PTR i = 0; i < s.searchResults.GetSize(); ++i) {
    auto* array = static_cast<SysLangSearchResults*>(s.searchResults[i])->results;
    GrowSearch(s, array, array->GetSize() + n);
  }
}

// Every full run starts with a new object, so an external list set earlier is forgotten along with
// the internal one.
void CreateSysDrawObject(SysLangState& s) {
  ClearSysDrawObject(s);
  s.draw = new SysDrawObject{nullptr, nullptr};
}

// The returned list stays owned by the engine. Kinds 0 and 4 have none, which Run turns into
// run-time error 1.
CPtrArray* PickResult(SysLangState& s) {
  switch (s.kind) {
    case 1:
    case 6: return &s.plotResults;
    case 3: return &s.searchResults;
    case 2: return s.strategy.GetResult();
    default: return nullptr;
  }
}

double ResultValue(double v) { return std::isnan(v) ? kNoResultValue : v; }

}  // namespace

// Hands out the existing results when an update turns out to need no computation.
CPtrArray* CSysLang::ReturnResult() {
  SysLangState& s = *m_state;
  CPtrArray* result = PickResult(s);
  s.resultValid = 1;
  s.lastResult = result;
  return result;
}

// Decides whether a mode 1 run has to compute the last bar again. It is not a pure question: a
// changed close is recorded at once, so asking twice may give 1 and then 0.
int CSysLang::IsNecessaryUpdate() {
  SysLangState& s = *m_state;
  // Against the close the last run computed: SetData has already stored the new one.
  if (const CArrayEx<DATA_OBJECT>* bars = s.MainBars()) {
    double close = (*bars)[bars->GetSize() - 1].close;
    // Written as a negated equality so that a NaN in computedClose, left by a reset or a failed
    // run, counts as a change.
    if (!(close == s.computedClose)) {
      s.computedClose = close;
      s.data.values[0] = close;
      return 1;
    }
  }
  if (s.updateNeeded)
    return 1;
  // The end-of-day exit at a set time is tested on the forming bar.
  if (s.kind != 2)
    return 0;
  TRADE_INFO trade = s.strategy.GetTradeInfo();
  if (trade.StopTiming != 0 || trade.StopEndOfDay.Enabled != 1 || trade.StopEndOfDay.Time == 0)
    return 0;
  double time = 0;
  if (const CArrayEx<DATA_OBJECT>* bars = s.MainBars())
    time = TimeKeyTime((*bars)[bars->GetSize() - 1].secondKey);
  // IsLessThan is 1 when its second argument is the smaller one. With a set time of 1500, a last
  // bar at 1459 therefore gives 0, and one at 1500 or later gives 1.
  return IsLessThan(double(trade.StopEndOfDay.Time), time) ? 0 : 1;
}

namespace {

// Computes global index w for main bar j under the drawing rule: a bar at or before the
// highest bar drawn makes no drawing objects. Only a bar that may draw becomes the highest
// drawn, so the forming last bar draws once an append run has completed it.
bool ComputeBar(SysLangState& s, int32_t w, int32_t j) {
  // The flag is restored after the bar, also when the calculation fails, so muting one bar does
  // not mute the next.
  int32_t saved = s.skipDrawing;
  if (s.skipDrawing || j <= s.highestDrawn)
    s.skipDrawing = 1;
  else
    s.highestDrawn = j;
  // An index without a main bar leaves currentBar on the last real one. Such a bar cannot draw
  // either, since -1 is never above highestDrawn.
  if (j >= 0)
    s.data.currentBar = j;
  int rc = machine_calculate(&s.machine, w, j);
  s.skipDrawing = saved;
  return rc == 0;
}

// Two indexes are at work: w, the global one, finds the value in the plot's history, while j, the
// main bar, is the place in the result array. They differ as soon as a formula uses a second
// series.
void StorePlots(SysLangState& s, int32_t w, int32_t j, int64_t key) {
  if (j < 0)
    return;
  const CodeUnit* program = s.machine.program;
  const auto* slots = static_cast<const PlotSlot*>(s.machine.mainUnit ? s.machine.mainUnit->slots
                                                                      : nullptr);
  for (INT_PTR k = 0; k < s.plotResults.GetSize(); ++k) {
    PLOT_RESULT r = {key, kNoResultValue, -1, -1};
    // Before the plot's first bar the entry keeps its key but has no value, and -1 for colour and
    // width. With firstBar 5, bar 4 is such an entry and bar 5 is the first with a value.
    if (slots && program && k < program->plotCount && w >= slots[k].firstBar) {
      const PlotSlot& slot = slots[k];
      const NumHistory* h = slot.values;
      double v = h && h->window && w < h->capacity ? h->window[w] : std::nan("");
      r.value = ResultValue(v);
      r.color = slot.styles[0];
      r.width = slot.styles[2];
    }
    Store(s, s.plotResults, k, j, r);
  }
  // Moved on only after every plot has stored bar j; doing it inside the loop would make the later
  // plots miss the gap that Store fills.
  if (s.resultsWritten >= 0 && j >= s.resultsWritten)
    s.resultsWritten = j + 1;
}

void StoreSearch(SysLangState& s, int32_t w, int32_t j, int64_t key) {
  if (j < 0 || s.searchResults.GetSize() == 0)
    return;
  SEARCH_RESULT r = {key, kNoResultValue};
  const RunUnit* unit = s.machine.mainUnit;
  const NumHistory* h = unit ? unit->search : nullptr;
  // The same limits as for plots: inside the kept window and not before the first valid bar;
  // otherwise only the key is stored.
  if (h && h->window && w >= 0 && w < h->capacity && w >= unit->searchFirstBar)
    r.value = ResultValue(h->window[w]);
  Store(s, s.searchResults, 0, j, r);
  if (s.resultsWritten >= 0 && j >= s.resultsWritten)
    s.resultsWritten = j + 1;
}

// The plot results of bars from..to - 1 as StorePlots writes them, from what the series run
// placed; the arrays hold the bars already.
void SeriesPlotResults(SysLangState& s, int slot, int32_t from, int32_t to) {
  const CodeUnit* program = s.machine.program;
  const auto* slots = static_cast<const PlotSlot*>(s.machine.mainUnit->slots);
  const DATA_OBJECT* bars = s.data.bars[0]->GetData();
  for (INT_PTR k = 0; k < s.plotResults.GetSize(); ++k) {
    // Written through a raw pointer with no growth check, so SeriesBars has to enlarge the arrays
    // beforehand. Global and main index are the same here, because series runs are used only
    // without conversion.
    PLOT_RESULT* out = ResultsOf<PLOT_RESULT>(s.plotResults, k)->GetData();
    const bool plotted = slots && program && k < program->plotCount;
    const NumHistory* h = plotted ? slots[k].values : nullptr;
    const int32_t first = plotted ? slots[k].firstBar : INT32_MAX;
    const int32_t* colors = plotted ? SeriesPlotStyles(s.series, int32_t(k), 0) : nullptr;
    const int32_t* widths = plotted ? SeriesPlotStyles(s.series, int32_t(k), 2) : nullptr;
    // The bars before the plot's first, those with a value kept, and those past the values.
    const int32_t plotted0 = first < from ? from : first < to ? first : to;
    const int32_t kept = h && h->window ? (h->capacity < to ? h->capacity : to) : plotted0;
    int32_t w = from;
    for (; w < plotted0; ++w)
      out[w] = PLOT_RESULT{SlotKey(bars[w], slot), kNoResultValue, -1, -1};
    // The test for styles is made once per block, so the plain case runs a loop without it.
    if (!colors && !widths) {
      for (; w < kept; ++w)
        out[w] = PLOT_RESULT{SlotKey(bars[w], slot), ResultValue(h->window[w]), -1, -1};
    } else {
      for (; w < kept; ++w)
        out[w] = PLOT_RESULT{SlotKey(bars[w], slot), ResultValue(h->window[w]),
                             colors ? colors[w] : -1, widths ? widths[w] : -1};
    }
    // Bars past the kept values still carry their styles, just as StorePlots writes them.
    for (; w < to; ++w)
      out[w] = PLOT_RESULT{SlotKey(bars[w], slot), ResultValue(std::nan("")),
                           colors ? colors[w] : -1, widths ? widths[w] : -1};
  }
}

// Bars 1..last of a full indicator run after the stack machine computed bar 0: the series
// evaluator computes them when the formula's plan allows, and their plots are stored as the
// bar loop would store them. False when the loop must compute them.
// The series plan for the evaluation as it is now; null when bars go to the stack machine
// alone: the series evaluator stands in for the evaluator's own calculate step only.
SeriesPlan* CurrentSeriesPlan(SysLangState& s) {
  MachineEval* e = s.machine.eval;
  if (!e || !SeriesEvaluation() || !MachineRunStepsAre(EvaluatorRunSteps()))
    return nullptr;
  // A plan made for another state of the evaluator is replaced rather than reused; as long as it
  // fits, it serves one run after another.
  if (!SeriesPlanFits(s.series, e)) {
    FreeSeriesPlan(s.series);
    s.series = MakeSeriesPlan(e);
  }
  return s.series;
}

// After bar 0 of a full run over one series: the leading statements a series at a time for
// the run's bars, when only they qualify; the bar loop computes the rest.
void StartSeriesLead(SysLangState& s, int32_t last) {
  // The bar loop goes on after this call; Run's Finish guard ends the lead with machine_end_series
  // however the run leaves.
  SeriesPlan* plan = CurrentSeriesPlan(s);
  if (SeriesPlanLeads(plan))
    machine_start_series(s.machine.eval, plan, last);
}

// Returns true only when bars 1 to last are computed and stored, and the caller then leaves its
// loop. On false it computes them bar by bar from bar 1.
bool SeriesBars(SysLangState& s, int32_t last, int slot) {
  MachineEval* e = s.machine.eval;
  // Orders are raised bar by bar in the strategy's walk only.
  SeriesPlan* plan = CurrentSeriesPlan(s);
  if (!SeriesPlanUsable(plan) || SeriesPlanRaises(plan))
    return false;
  // Each block's plot results are written as the series run finishes the block.
  struct Block {
    // The evaluator takes a plain function and an untyped context, so the state and the slot
    // travel in this struct.
    SysLangState& s;
    int slot;
    static void Store(void* context, int32_t from, int32_t to) {
      auto* b = static_cast<Block*>(context);
      SeriesPlotResults(b->s, b->slot, from, to);
    }
  } block{s, slot};
  for (INT_PTR k = 0; k < s.plotResults.GetSize(); ++k)
    Grow(s, ResultsOf<PLOT_RESULT>(s.plotResults, k), last + 1);
  // On failure resultsWritten has not moved, so blocks already stored count as unwritten and are
  // overwritten by the loop or filled at the end.
  if (machine_calc_series(e, s.series, last, &Block::Store, &block) != 0)
    return false;
  if (s.resultsWritten >= 0 && last >= s.resultsWritten)
    s.resultsWritten = last + 1;
  // As the bar loop leaves them: the forming last bar draws nothing.
  if (last - 1 > s.highestDrawn)
    s.highestDrawn = last - 1;
  s.data.currentBar = last;
  s.lastIndex = last;
  return true;
}

// Turns a global index into a main bar index. It gives -1 outside the table or where the table has
// no main bar; without conversion the two are equal.
int32_t MainEntry(const SysLangState& s, int32_t w) {
  if (!s.needConvert)
    return w;
  const XA_INTLIST_S& t = s.convert[1];
  return t.items && w >= 0 && w <= t.last ? t.items[w] : -1;
}

// Bars 1..last of a full strategy run over one series after the stack machine computed bar 0,
// when the whole code goes a series at a time: each block of bars computed, then its bars
// walked as the bar loop walks them, the orders the code raises on a bar raised between the
// bar's signals and their adjustment. False, with nothing done, when the loop must compute
// them.
bool SeriesStrategy(SysLangState& s, int32_t last) {
  SeriesPlan* plan = CurrentSeriesPlan(s);
  if (!SeriesPlanUsable(plan))
    return false;
  struct Walk {
    SysLangState& s;
    MachineEval* e;
    const SeriesPlan* plan;
    int runType;
    static void Bars(void* context, int32_t from, int32_t to) {
      auto* w = static_cast<Walk*>(context);
      CStrategy& strategy = w->s.strategy;
      // Bars on which every order's mask is 0 raise nothing: only those that do are asked.
      int32_t next = machine_series_next_order(w->plan, from, to);
      for (int32_t b = from; b < to; ++b) {
        // The same order as in RunStrategy: signals, the bar's orders, adjustment, then one step
        // forward. Each step works on the bar the strategy currently stands on, so the order must
        // not change.
        strategy.MakeSignal(w->runType, b);
        if (b == next) {
          machine_series_orders(w->e, w->plan, b);
          // The search resumes after the current bar, so each bar with orders is asked once.
          next = machine_series_next_order(w->plan, b + 1, to);
        }
        strategy.AdjustSignal();
        strategy.IncIndex(1);
      }
    }
  } walk{s, s.machine.eval, plan, int(s.resultMode)};
  if (machine_calc_series(s.machine.eval, plan, last, &Walk::Bars, &walk) != 0)
    return false;
  // As the bar loop leaves them: the forming last bar draws nothing.
  if (last - 1 > s.highestDrawn)
    s.highestDrawn = last - 1;
  s.data.currentBar = last;
  s.lastIndex = last;
  return true;
}

// The strategy's walk: signals made before each bar, the bar computed, then the orders
// adjusted and the run limit moved on when the main bar changes.
bool RunStrategy(SysLangState& s, int32_t start, int32_t last, int32_t mainCount) {
  // The series way is open only to a full run from bar 0 over one series with at least one bar
  // after it; updates and appends go bar by bar.
  const bool seriesRun = (s.resultMode == 0 || s.resultMode == 9) && start == 0 && !s.needConvert && last >= 1;
  CStrategy& strategy = s.strategy;
  const uint32_t mode = s.resultMode;
  // An append run without new bars computes the forming bar again, so its signals have to be reset
  // instead of made afresh.
  const bool sameBarAgain = mode == 2 && s.barCount <= 0;
  bool reachedLast = false;
  // The main bar before the starting point, needed to see whether the first step enters a new bar
  // or stays on the same one.
  int32_t previous = start > 0 ? MainEntry(s, start - 1) : -1;
  for (int32_t w = start; w <= last; ++w) {
    int32_t j = MainEntry(s, w);
    if (j >= mainCount)
      j = -1;
    if (s.needConvert) {
      if (j >= 0) {
        strategy.SetIndex(j);
        s.data.currentBar = j;
      } else if (reachedLast) {
        // Once the last main bar has been computed, the first entry without a main bar ends the
        // walk.
        break;
      }
    }
    if (j >= 0 && j == mainCount - 1)
      reachedLast = true;
    if (j >= 0 && mode == 2 && s.barCount > 0 && j > strategy.GetCalcIndex())
      strategy.SetStopInfoData();
    if (!sameBarAgain) {
      strategy.MakeSignal(int(mode), j);
    } else if (j >= 0 && strategy.GetIndex() >= j) {
      strategy.SetCalcIndex(j, 1);
      strategy.SetTempStopInfo();
      strategy.ResetEndSegnal();
      if (strategy.CompleteRegularSignal(1))
        strategy.CalcPositionInfoData(strategy.GetSignalResult());
    }
    // No drawing objects on the forming bar.
    int32_t saved = s.skipDrawing;
    if (j == mainCount - 1 || (!s.needConvert && w == last))
      s.skipDrawing = 1;
    bool ok = ComputeBar(s, w, j);
    s.skipDrawing = saved;
    if (!ok)
      return false;
    if (w == 0 && seriesRun)
      StartSeriesLead(s, last);
    s.lastIndex = w;
    // An entry without a main bar is computed for the sake of the reference data, but it has no
    // position to adjust and does not move the strategy.
    if (j < 0)
      continue;
    strategy.AdjustSignal();
    // With conversion, several global entries can share a main bar. For entries 3, 3, 4 the
    // strategy steps forward on the first 3 and on the 4, not on the second 3.
    if (!s.needConvert || j != previous) {
      if (s.data.currentBar + 1 < mainCount)
        ++s.data.currentBar;
      strategy.IncIndex(1);
    }
    previous = j;
    // Asked only after bar 0 has been computed, adjusted and stepped past, because the series walk
    // begins with the signals of bar 1.
    if (w == 0 && seriesRun && SeriesStrategy(s, last))
      break;
  }
  return true;
}

}  // namespace

// Outer shell of every run: it rejects calls that cannot run, leaves the work to Run, and turns
// any exception into null with a run-time message. Kind 4 can be compiled but has no run of its
// own.
CPtrArray* CSysLang::GetResult(SysLangResultInput* input) {
  SysLangState& s = *m_state;
  if (!s.compiled) {
    SetRuntimeError(s, 2);
    return nullptr;
  }
  if (s.kind == 4) {
    SetRuntimeError(s, 11);
    return nullptr;
  }
  // Replaces the message of an earlier call, so the text afterwards tells about this run.
  SetRuntimeError(s, 0);
  if (!input) {
    SetRuntimeError(s, 3);
    return nullptr;
  }
  try {
    if (CPtrArray* result = Run(input))
      return result;
    // The next update computes the last bar again.
    s.computedClose = std::nan("");
    return nullptr;
  } catch (CException* e) {
    e->Delete();
  } catch (...) {
  }
  // Memory exhausted inside a built-in or the daily bars: the run fails, the engine stays.
  if (input->resultMode == 0 || input->resultMode == 9)
    s.resultValid = 0;
  s.computedClose = std::nan("");
  // An exception can leave drawing muted halfway through a bar, so the flag is cleared here.
  s.skipDrawing = 0;
  SetRuntimeError(s, 12);
  return nullptr;
}

// Modes 0 and 9 compute everything, 1 computes the last bar again if needed, and 2 takes in
// barCount new bars, or repeats the last one when there are none. Modes 1 and 2 build on the state
// a full run left behind.
CPtrArray* CSysLang::Run(SysLangResultInput* input) {
  SysLangState& s = *m_state;
  XA_MACHINE_S& m = s.machine;
  // However the run ends, the result entries of a full run it did not reach hold no value.
  struct Finish {
    SysLangState& s;
    ~Finish() {
      FinishResults(s);
      machine_end_series(s.machine.eval);
    }
  } finish{s};
  s.resultMode = uint32_t(input->resultMode);
  s.barCount = input->barCount;
  s.userId = input->userId;
  const uint32_t mode = s.resultMode;
  const bool full = mode == 0 || mode == 9;
  if (full) {
    if (!input->bars[0]) {
      SetRuntimeError(s, 3);
      return nullptr;
    }
    for (int n = 2; n <= 99; ++n) {
      // Data n sits at index n - 1 in both arrays. The run stops at the first missing one and
      // names it in the message.
      if (s.sfi && s.sfi->dataSets[n - 1] == 1 && !input->bars[n - 1]) {
        SetMissingDataError(s, n);
        return nullptr;
      }
    }
  } else if (mode == 1 || mode == 2) {
    if (!s.resultValid) {
      SetRuntimeError(s, 1);
      return nullptr;
    }
  } else {
    SetRuntimeError(s, 1);
    return nullptr;
  }
  if (!s.MainBars() && !full) {
    SetRuntimeError(s, 3);
    return nullptr;
  }
  const int32_t mainCount = s.MainCount();
  // A count beyond the main series would read past the caller's bars.
  if (s.barCount > mainCount)
    s.barCount = mainCount;
  if (mode == 1 && !IsNecessaryUpdate())
    return ReturnResult();

  s.skipDrawing = 0;
  if (full) {
    s.mutedOutWindow = nullptr;
    s.lastIndex = 0;
    s.highestDrawn = -1;
    // Cleared until the run has succeeded, so that after any early return GetResult reports no
    // result.
    s.resultValid = 0;
    s.lastResult = nullptr;
    if (s.kind == 1 || s.kind == 3 || s.kind == 6)
      CreateResult(s, s.barCount);
    if (s.kind == 2) {
      s.strategy.SetStampSlot(g_chartSlot.load(std::memory_order_relaxed));
      // No earlier bar list survives a full run, also one that creates none.
      s.strategy.Clear();
      s.strategy.Create(&s.data, s.barCount, int(mode));
    }
    CreateSysDrawObject(s);
  } else if (mode == 1) {
    // A recomputed last bar must not add drawing objects a second time.
    s.skipDrawing = 1;
  } else {
    int32_t n = s.barCount;
    if (n > 0) {
      AppendResult(s, n);
      if (s.kind == 2) {
        s.strategy.Append(n);
        s.strategy.IncIndex(1);
      }
      // Moves to the first new bar only; the loop below advances further as it computes.
      if (s.data.currentBar + 1 < mainCount)
        ++s.data.currentBar;
    } else {
      s.data.currentBar -= n;
      if (s.data.currentBar < 0)
        s.data.currentBar = 0;
    }
    const CArrayEx<DATA_OBJECT>* bars = s.MainBars();
    s.data.values[0] = (*bars)[mainCount - 1].close;
    double key = double(TimeKeyDate((*bars)[mainCount - 1].secondKey));
    // The last bar now has another date than the one remembered, so daily bars, if they were
    // built, are rebuilt to include it.
    if (key != s.dailyKey) {
      if (s.data.daily)
        PriceDataBuildDaily(&s.data);
      s.dailyKey = key;
    }
  }

  if (full) {
    {
      // The lock covers only the evaluation of the inputs, so the long part of a run does not hold
      // up compiles in other engines.
      CompileLock lock;
      if (machine_eval_inputs(&m) != 0) {
        PrintError(s);
        return nullptr;
      }
    }
    // Must come before the size is worked out, because it decides whether the run goes over the
    // global table or over the main series.
    GetDataReqInfo(s);
  }

  int32_t size = mainCount;
  if (s.needConvert) {
    if (full) {
      // A full run builds the table and an append run extends it; a mode 1 run uses it as it
      // stands.
      MakeGlobalTable();
    } else if (mode == 2) {
      int first = 0;
      AppendGlobalTable(first);
    }
    size = int32_t(s.gtime.GetSize());
  } else {
    s.WriteViews();
  }
  const int32_t last = size - 1;

  if (full && !s.prepared) {
    // Done once after each compile. The plan is dropped with it, since it was made for the
    // evaluator as it was before.
    if (machine_prepare(&m) != 0)
      return nullptr;
    s.prepared = 1;
    FreeSeriesPlan(s.series);
    s.series = nullptr;
  }
  if (m.eval) {
    m.eval->data = &s.data;
    // Only a strategy receives signals; for other kinds the sink is null.
    m.eval->signals = s.kind == 2 ? &s.sink : nullptr;
  }

  if (!(s.barCount == 0 && mode == 0) && last >= 0) {
    // Starts with the last bar computed, not after it, since that bar may have been still forming.
    // After 100 bars lastIndex is 99, so an append of one bar computes 99 again and then 100.
    int32_t start = s.lastIndex;
    if (mode == 2 && s.needConvert && (s.kind == 1 || s.kind == 6 || s.kind == 2)) {
      const SysLangSeriesInfo* info = s.data.series[0];
      if (info && info->periodKind == 0 && info->restart) {
        const CArrayEx<DATA_OBJECT>* bars = s.MainBars();
        // Goes back to just after the third bar from the end: with 50 main bars, b is 47 and the
        // run restarts at the global index that follows bar 47.
        int32_t b = mainCount >= 3 ? mainCount - 3 : 0;
        start = 1 + _findIndexInGTime((*bars)[b].alignKey);
      }
    }
    if (start < 0)
      start = 0;
    if (s.kind == 1 || s.kind == 6 || s.kind == 3) {
      // Results are kept per main bar, so with conversion the arrays follow the main series and
      // not the longer global table.
      const int32_t hold = s.needConvert ? mainCount : last + 1;
      for (INT_PTR k = 0; k < s.plotResults.GetSize(); ++k)
        GrowPlot(s, static_cast<SysLangPlotResults*>(s.plotResults[k])->results, hold);
      for (INT_PTR k = 0; k < s.searchResults.GetSize(); ++k)
        GrowSearch(s, static_cast<SysLangSearchResults*>(s.searchResults[k])->results, hold);
      const bool search = s.kind == 3;
      const int slot = g_chartSlot.load(std::memory_order_relaxed);
      const CArrayEx<DATA_OBJECT>& bars = *s.data.bars[0];
      bool reachedLast = false;
      bool switched = false;  // a search pointed every set at its last bar
      // After bar 0 of a full indicator run over one series, the rest may go a series at a
      // time.
      const bool seriesRun = full && start == 0 && s.kind == 1 && !s.needConvert && last >= 1;
      int32_t switchedAt = -1;
      for (int32_t w = start; w <= last; ++w) {
        int32_t j = MainEntry(s, w);
        if (j >= mainCount)
          j = -1;
        if (reachedLast && j < 0)
          break;
        int64_t key = j >= 0 ? SlotKey(bars[j], slot) : -1;
        // This is the forming bar. Muting it here keeps highestDrawn one bar behind, and the bar
        // can draw when a later run finds it complete.
        if (j >= 0 && j == mainCount - 1) {
          s.skipDrawing = 1;
          reachedLast = true;
        }
        // True when an update or append run stands on the last main bar and the next global entry
        // has none, so only reference data follows.
        const bool tail = (mode == 1 || mode == 2) && s.needConvert && reachedLast &&
                          MainEntry(s, w + 1) < 0;
        if (!search && tail && w != last) {
          // The last main bar again for every reference update after it.
          for (int32_t n = w; n <= last; ++n) {
            // The table is changed for one calculation and restored before the result is tested,
            // so an early return does not leave it altered.
            MakeConvertTableToNext(w, n);
            bool ok = ComputeBar(s, w, j);
            RestoreConvertTable(w);
            if (!ok)
              return nullptr;
          }
        } else {
          if (search && tail && !switched) {
            // Done once per run; switchedAt remembers the entry, because w will have moved on by
            // the time the table is restored.
            MakeConvertTableToCurrrent(w);
            switched = true;
            switchedAt = w;
          }
          bool ok = ComputeBar(s, w, j);
          if (!ok) {
            if (switched)
              RestoreConvertTable(switchedAt);
            return nullptr;
          }
        }
        s.lastIndex = w;
        if (search)
          StoreSearch(s, w, j, key);
        else
          StorePlots(s, w, j, key);
        // When the series run succeeds, it has also set lastIndex and stored the plots, so the
        // loop can stop after bar 0. Otherwise the leading statements at most go by series and the
        // loop continues.
        if (w == 0 && seriesRun) {
          if (SeriesBars(s, last, slot))
            break;
          StartSeriesLead(s, last);
        }
      }
      // Undoes the switch after a loop that ended normally; the failure path above restores the
      // table itself.
      if (switched)
        RestoreConvertTable(switchedAt);
    } else if (s.kind == 2) {
      if (!RunStrategy(s, start, last, mainCount))
        return nullptr;
    }
  }
  s.skipDrawing = 0;
  CPtrArray* result = PickResult(s);
  if (!result) {
    SetRuntimeError(s, 1);
    return nullptr;
  }
  s.resultValid = 1;
  s.lastResult = result;
  // Recorded only after success, so IsNecessaryUpdate compares the next close with the one these
  // results were computed from.
  if (const CArrayEx<DATA_OBJECT>* bars = s.MainBars())
    s.computedClose = (*bars)[bars->GetSize() - 1].close;
  return result;
}

// Returns the last successful result again without computing anything.
CPtrArray* CSysLang::GetResult() {
  SysLangState& s = *m_state;
  if (!s.compiled) {
    SetRuntimeError(s, 2);
    return nullptr;
  }
  SetRuntimeError(s, 0);
  if (!s.resultValid) {
    SetRuntimeError(s, 1);
    return nullptr;
  }
  return s.lastResult;
}

CPtrArray* CSysLang::GetSystemPositionInfo() {
  SysLangState& s = *m_state;
  // GetResult serves as the gate: it checks that the engine is compiled and has a valid result,
  // and it sets the run-time message when not.
  if (!GetResult())
    return nullptr;
  return s.strategy.GetPositionInfo();
}

STRATEGY_REPORT* CSysLang::GetStrategyReport() {
  SysLangState& s = *m_state;
  if (!GetResult())
    return nullptr;
  return s.strategy.GetStrategyReport();
}

CStrategy* CSysLang::GetStrategy() { return &m_state->strategy; }

void CSysLang::SetTradeInfo(TRADE_INFO info) { m_state->strategy.SetTradeInfo(info); }

int CSysLang::GetEnterExitFee(double& entryCost, double& exitCost, double entryPrice,
                              double exitPrice, TRADE_INFO info) {
  return m_state->strategy.GetEnterExitFee(entryCost, exitCost, entryPrice, exitPrice, info);
}

void CSysLang::GetApprasalProfit(APPRAISAL_PROFIT* out, int side, double entryPrice,
                                 double exitPrice, TRADE_INFO info, int contracts) {
  if (out)
    m_state->strategy.GetApprasalProfit(*out, side, entryPrice, exitPrice, info, contracts);
}

int64_t CSysLang::GetEstimatedStops() { return m_state->strategy.GetEstimatedStops(); }

// ---- Accessors -------------------------------------------------------------------------------

CPtrArray* CSysLang::GetGTime() { return &m_state->gtime; }
int CSysLang::GetBneedCvt() const { return m_state->needConvert; }
CData* CSysLang::GetData() { return &m_state->data; }
uint32_t CSysLang::GetResultMode() const { return m_state->resultMode; }
SysDrawObject* CSysLang::GetSysDrawObject() { return m_state->draw; }
int CSysLang::IsSkipDrawObj() const { return m_state->skipDrawing; }
AccountInfo* CSysLang::GetAccountInfo() { return m_state->account; }
void CSysLang::SetAccountInfo(AccountInfo* info) { m_state->account = info; }
CString CSysLang::GetUserID() const { return m_state->userId; }
CPtrArray* CSysLang::GetErrorInfo() { return &m_state->messages; }
const char* CSysLang::GetRuntimeError() const { return m_state->runtimeError; }
// Null before a compile, and also for kinds 0 and 4, which have no sfi.
CArrayEx<PLOT_INFO>* CSysLang::GetPlotInfo() {
  return m_state->compiled && m_state->sfi ? m_state->sfi->plots : nullptr;
}
CPtrArray* CSysLang::GetUserFuncNameList() {
  return m_state->compiled ? &m_state->userFunctions : nullptr;
}
int CSysLang::NeedDaliyData() const {
  return m_state->compiled && m_state->sfi && m_state->sfi->dailyData == 1 ? 1 : 0;
}
SpecialFuncInfo* CSysLang::GetSpecialFuncInfo() { return m_state->sfi; }
void CSysLang::SetPriority(int priority) { m_state->priority = priority; }
int CSysLang::GetPriority() const { return m_state->priority; }
SysLangOutDevice* CSysLang::GetOutDevice() { return &m_state->out; }

void CSysLang::SetOutDevice(SysLangOutDevice device) {
  // Setting the device also reseeds the random sequence; the added 1 keeps the seed away from 0
  // when the tick count is 0.
  m_state->random = uint64_t(GetTickCount()) * 0x9E3779B97F4A7C15ull + 1;
  m_state->out = device;
}

double CSysLang::NextRandom() {
  // xorshift64*: the engine's own sequence, independent of other engines.
  uint64_t x = m_state->random ? m_state->random : 0x9E3779B97F4A7C15ull;
  x ^= x >> 12;
  x ^= x << 25;
  x ^= x >> 27;
  m_state->random = x;
  // The top 53 bits divided by 2^53 give a double from 0 up to but not including 1. The state
  // keeps x without the multiplication.
  return double((x * 0x2545F4914F6CDD1Dull) >> 11) / 9007199254740992.0;
}

void CSysLang::SetExtDrawingObject(DrawingObject* objects) {
  // The holder exists only after a full run has created it; before that the call has no effect.
  if (m_state->draw)
    m_state->draw->external = objects;
}

DrawingObject* CSysLang::GetIntDrawingObject() {
  return m_state->draw ? m_state->draw->internal : nullptr;
}

XA_MACHINE_S* CSysLang::GetMachine() { return &m_state->machine; }

// ---- Process-wide ----------------------------------------------------------------------------

void CSysLang::SetLocalLanguage(int id) {
  // Any id other than the three listed selects English, so an unknown language is no error.
  SetFormulaLanguage(id == kFormulaLangKorean || id == kFormulaLangJapanese ||
                             id == kFormulaLangChinese
                         ? id
                         : kFormulaLangEnglish);
}

// Holds for every engine in the process, and for runs that read the slot afterwards; keys already
// stored do not change. Null is ignored.
void CSysLang::SetChartInfo(const ChartInfo* info) {
  if (info)
    g_chartSlot.store(info->timeSlot, std::memory_order_relaxed);
}

int CSysLang::GetChartInfoSlot() { return g_chartSlot.load(std::memory_order_relaxed); }

int CSysLang::IsEqual(double a, double b) { return std::fabs(b - a) < kTolerance ? 1 : 0; }

// Tells whether b is greater than a, not the reverse: (1, 2) gives 1 and (2, 1) gives 0. Values
// within the tolerance give 0.
int CSysLang::IsGreatThan(double a, double b) {
  return std::fabs(b - a) >= kTolerance && b - a > 0 ? 1 : 0;
}

// Tells whether b is less than a: (2, 1) gives 1 and (1, 2) gives 0. With a NaN on either side all
// three comparisons return 0.
int CSysLang::IsLessThan(double a, double b) {
  return std::fabs(b - a) >= kTolerance && b - a < 0 ? 1 : 0;
}

int CSysLang::IsReservedWord(const CString&) { return 0; }

int CSysLang::AddUserfunctionFolder(const CString& folder) {
  CompileLock lock;
  if (!g_folders)
    g_folders = new UserFunctionFolders;
  // The count before and after shows whether the list took the folder, so 1 means it was really
  // added.
  int before = g_folders->GetCount();
  g_folders->Add(folder);
  return g_folders->GetCount() > before ? 1 : 0;
}

// Takes the lock so that the list cannot vanish while a compile is reading from it. The next
// AddUserfunctionFolder creates a new one.
void CSysLang::ResetUserFunctionFolder() {
  CompileLock lock;
  delete g_folders;
  g_folders = nullptr;
}

CString CSysLang::GetUserFunctionBody(const char* name, char& flag1, char& flag2) {
  CompileLock lock;
  // Without folders or a name, the result is empty and both flags keep the values they came with.
  if (!g_folders || !name)
    return CString();
  std::string text = g_folders->GetUserFunctionBody(name, &flag1, &flag2);
  return CString(text.c_str());
}
