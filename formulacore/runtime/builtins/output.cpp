// Output of the formula while it runs: lines appended to files under ".\TivLang\", lines,
// alerts and clears sent to the output window, sounds, the formatting calls that show
// nothing, and the plot-style setters of indicators.
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "formulacore/calendar.h"
#include "formulacore/engine.h"
#include "formulacore/syslang.h"
#include "platform/mmsystem.h"
#include "platform/winkernel.h"
#include "platform/winfile.h"
#include "platform/winuser.h"
#include "platform/detail/paths.h"
#include "runtime/builtins/hostcalls.h"
#include "runtime/engine/syslang_state.h"

namespace {

// Upper limit for one send; a formula can be held up this long by a window that does not answer.
const UINT kOutTimeoutMs = 500;

}  // namespace

// Passes one record to the output window and waits for it to be handled. A window that timed out
// once is remembered and skipped from then on, so a hung window costs one wait and not one per
// line. A different window handle is tried afresh.
void CSysLang::SendOutDevice(int kind, const char* data, int length) {
  SysLangState& s = *m_state;
  HWND window = s.out.Window();
  if (!window || window == s.mutedOutWindow)
    return;
  COPYDATASTRUCT record{};
  record.dwData = ULONG_PTR(kind);
  record.cbData = DWORD(length);
  record.lpData = const_cast<char*>(data);
  DWORD_PTR answer = 0;
  // The send is synchronous, so the record on this stack and the caller's data stay valid while
  // the window reads them. The last error is looked at only after a failed send, and failures
  // other than a timeout do not mute the window.
  if (!SendMessageTimeout(window, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&record), SMTO_BLOCK,
                          kOutTimeoutMs, &answer) &&
      GetLastError() == ERROR_TIMEOUT)
    s.mutedOutWindow = window;
}

namespace builtins {

// Walks from the evaluator to its machine and on to the engine; a missing link at either step
// gives null, which callers must test for.
CSysLang* EngineOf(const MachineEval* e) {
  const auto* machine = e ? static_cast<const XA_MACHINE_S*>(e->owner) : nullptr;
  return machine ? static_cast<CSysLang*>(machine->owner) : nullptr;
}

bool FullRun(const CSysLang* engine) {
  uint32_t mode = engine->GetResultMode();
  return mode == 0 || mode == 9;
}

const CArrayEx<DATA_OBJECT>* CurrentBars(const ValueCell* call) {
  if (!call->run)
    return nullptr;
  return GetDataSetView(call->run, 0).bars;
}

// The call's bar translated into the bar numbering of data set 0, or -1 when there is no run or no
// bar yet.
int32_t CurrentBar(const ValueCell* call) {
  if (!call->run || call->bar < 0)
    return -1;
  return ViewBarOf(call->run, 0, call->bar);
}

// With 100 bars this holds for bar 99 only. Missing bars and a bar of -1 both give false; without
// the bar >= 0 test, -1 would match an empty list.
bool OnLastBar(const ValueCell* call) {
  const CArrayEx<DATA_OBJECT>* bars = CurrentBars(call);
  int32_t bar = CurrentBar(call);
  return bars && bar >= 0 && bar + 1 == bars->GetSize();
}

namespace {

// The typed values of a variable call, first to last, with their letters.
struct TypedValues {
  PrintArg values[256];
  // One more than the values, for the terminating zero that PopTyped writes after the last letter.
  char types[257];
  int32_t count;
};

// Pops `count` X values (each under its tag) into v, the last first.
void PopTyped(MachineEval* e, int32_t count, TypedValues* v) {
  // Callers subtract their fixed arguments from the popped count, so the difference can fall below
  // zero.
  if (count < 0)
    count = 0;
  if (count > 256)
    count = 256;
  v->count = count;
  v->types[count] = 0;
  for (int32_t i = count - 1; i >= 0; --i) {
    int32_t tag = Pop<int32_t>(e);
    switch (tag) {
      case 'B':
        v->types[i] = 'B';
        v->values[i].flag = PopBool(e) ? 1 : 0;
        break;
      case 'S':
        v->types[i] = 'S';
        v->values[i].text = PopText(e);
        break;
      default:
        v->types[i] = 'N';
        v->values[i].number = PopNum(e);
        break;
    }
  }
}

// The current bar's stamp: the first date-time cut into date and time pieces, ending in
// `tail`. The digits come from "%8.0lf%6.0lf", or "%.0lf" of 0 without a bar; a piece past
// the digits is blank.
std::string BarStamp(const ValueCell* call, const char* tail) {
  // The zero fill matters: without a bar only "0" is written, and the offsets up to 12 used below
  // then point at empty strings.
  char digits[64] = {};
  const CArrayEx<DATA_OBJECT>* bars = CurrentBars(call);
  int32_t bar = CurrentBar(call);
  if (bars && bar >= 0 && bar < bars->GetSize()) {
    const DATA_OBJECT& b = (*bars)[bar];
    // The fixed widths of 8 and 6 put the time at offset 8. A time of 93000 is padded to " 93000"
    // and shows as " 9:30:00".
    snprintf(digits, sizeof digits, "%8.0lf%6.0lf", double(TimeKeyDate(b.firstKey)),
             double(TimeKeyTime(b.firstKey)));
  } else {
    snprintf(digits, sizeof digits, "%.0lf", 0.0);
  }
  char stamp[96];
  snprintf(stamp, sizeof stamp, "%4.4s-%2.2s-%2.2s %2.2s:%2.2s:%2.2s%s", digits, digits + 4,
           digits + 6, digits + 8, digits + 10, digits + 12, tail);
  return stamp;
}

// The formatted text of format and values in at most size bytes; false when the formatter
// refuses the format.
bool Format(const char* format, const TypedValues& v, int size, std::string* out) {
  // The buffer starts as zeros, so the strlen below ends at size characters at the latest; the
  // resize then drops the unused tail.
  std::string buffer(size_t(size), '\0');
  if (FormatPrintArgs(v.values, &buffer[0], size, format, v.count + 1, v.types) != 0)
    return false;
  buffer.resize(strlen(buffer.c_str()));
  *out = buffer;
  return true;
}

// The Linux path of the print file `name` under ".\TivLang\", or empty when the name is
// absolute, has a ".." component, or resolves through a link out of that folder.
std::string PrintFilePath(const char* name) {
  std::string text = name;
  // Drive letters, leading separators and empty names are turned down before a path is built.
  if (text.empty() || text[0] == '\\' || text[0] == '/' || text.find(':') != std::string::npos ||
      !PathIsRelative(name))
    return std::string();
  size_t start = 0;
  // Goes through the name piece by piece, with both slash kinds as separators. Only a whole piece
  // of ".." is refused: "a\..\b" fails, while "a..b" passes.
  while (start <= text.size()) {
    size_t end = text.find_first_of("\\/", start);
    if (end == std::string::npos)
      end = text.size();
    if (text.compare(start, end - start, "..") == 0)
      return std::string();
    start = end + 1;
  }
  char joined[MAX_PATH] = {};
  if (!PathCombine(joined, ".\\TivLang\\", name))
    return std::string();
  std::string folderPath = platform::ResolvePath(".\\TivLang");
  std::string filePath = platform::ResolvePath(joined);
  // realpath returns null for a folder that does not exist, so nothing is printed until the folder
  // is there. It allocates its result, which is why each one is freed here.
  char* folder = realpath(folderPath.c_str(), nullptr);
  if (!folder)
    return std::string();
  std::string root = folder;
  free(folder);
  // The file itself when it exists (a link is followed), else the folder that will hold it.
  std::string probe = filePath;
  char* real = realpath(probe.c_str(), nullptr);
  // A file not yet created has no real path, so its folder is resolved instead and the last piece,
  // with its slash, is appended.
  if (!real) {
    size_t slash = probe.rfind('/');
    if (slash == std::string::npos)
      return std::string();
    real = realpath(probe.substr(0, slash).c_str(), nullptr);
    if (!real)
      return std::string();
    std::string parent = real;
    free(real);
    // Either the root itself or something below it. Comparing with the slash included keeps a
    // sibling whose name merely begins like the root from matching.
    if (parent != root && parent.compare(0, root.size() + 1, root + "/") != 0)
      return std::string();
    return parent + probe.substr(slash);
  }
  std::string resolved = real;
  free(real);
  if (resolved.compare(0, root.size() + 1, root + "/") != 0)
    return std::string();
  return resolved;
}

void AppendLine(const std::string& path, const std::string& line) {
  // Binary append keeps the "\r\n" of the line as written, and the file is opened and closed for
  // each line, so nothing stays buffered between calls.
  FILE* file = fopen(path.c_str(), "ab");
  if (!file)
    return;
  fwrite(line.data(), 1, line.size(), file);
  fclose(file);
}

// The length includes the terminating zero, so the receiver gets a complete C string.
void Send(CSysLang* engine, int kind, const std::string& text) {
  engine->SendOutDevice(kind, text.c_str(), int(text.size() + 1));
}

bool HasWindow(CSysLang* engine) { return engine && engine->GetOutDevice()->Window(); }

}  // namespace

BUILTIN_HANDLER(OutPrint) {
  TypedValues v;
  // Arguments come off in reverse: the values, then the format, then the file name. The pops stand
  // before the early returns so that the stack is left the same whether or not a line is written.
  PopTyped(eval, PopCount(eval) - 2, &v);
  const char* format = PopText(eval);
  const char* file = PopText(eval);
  CSysLang* engine = EngineOf(eval);
  if (!engine || call->preparing || !*format || !*file)
    return;
  std::string text;
  if (!Format(format, v, 2048, &text))
    return;
  // In result mode 9 printing depends on a separate setting, and only the value 1 allows it.
  if (engine->GetResultMode() == 9 && FormulaSimulPrint() != 1)
    return;
  std::string path = PrintFilePath(file);
  if (path.empty())
    return;
  AppendLine(path, BarStamp(call, "  ") + text + "\r\n");
}

BUILTIN_HANDLER(OutPrintLog) {
  TypedValues v;
  PopTyped(eval, PopCount(eval), &v);
  CSysLang* engine = EngineOf(eval);
  if (call->preparing || !HasWindow(engine))
    return;
  std::string joined;
  for (int32_t i = 0; i < v.count; ++i) {
    char piece[64];
    std::string text;
    switch (v.types[i]) {
      case 'B': text = std::string("    ") + (v.values[i].flag ? "TRUE" : "FALSE"); break;
      case 'S': text = std::string("    ") + v.values[i].text; break;
      default:
        // The cut at 63 characters affects very large numbers only; 1e100 would need over 100.
        snprintf(piece, sizeof piece, "    %20.6f", v.values[i].number);
        text = piece;
        break;
    }
    // A piece that would take the text past 2047 characters is dropped whole, together with those
    // after it.
    if (joined.size() + text.size() > 2047)
      break;
    joined += text;
  }
  Send(engine, 102, BarStamp(call, "|") + joined);
}

BUILTIN_HANDLER(OutMessageLog) {
  TypedValues v;
  PopTyped(eval, PopCount(eval) - 1, &v);
  const char* format = PopText(eval);
  CSysLang* engine = EngineOf(eval);
  if (!*format || call->preparing || !HasWindow(engine))
    return;
  std::string text;
  if (Format(format, v, 2048, &text))
    Send(engine, 102, BarStamp(call, "|") + text);
}

BUILTIN_HANDLER(OutClearDebug) {
  CSysLang* engine = EngineOf(eval);
  if (call->preparing || !HasWindow(engine))
    return;
  engine->SendOutDevice(103, "", 1);
}

BUILTIN_HANDLER(OutAlert) {
  TypedValues v;
  PopTyped(eval, PopCount(eval) - 1, &v);
  const char* format = PopText(eval);
  CSysLang* engine = EngineOf(eval);
  // HasWindow also covers a null engine, so the engine can be used without a further test below.
  if (!*format || call->preparing || !OnLastBar(call) || !HasWindow(engine))
    return;
  const SysLangOutDevice* out = engine->GetOutDevice();
  if (!out->enabled)
    return;
  std::string text;
  if (Format(format, v, 1024, &text))
    Send(engine, 101, std::string(out->prefix.GetString()) + "|" + text);
}

BUILTIN_HANDLER(OutSetAlert) {
  bool on = PopBool(eval);
  CSysLang* engine = EngineOf(eval);
  if (engine && !call->preparing)
    engine->GetOutDevice()->enabled = on ? 1 : 0;
}

BUILTIN_HANDLER(OutAlertEnabled) {
  (void)call;
  CSysLang* engine = EngineOf(eval);
  PushBool(eval, engine && engine->GetOutDevice()->enabled != 0);
}

BUILTIN_HANDLER(OutPlaySound) {
  const char* sound = PopText(eval);
  if (call->preparing || !EngineOf(eval) || !OnLastBar(call) || !*sound)
    return;
  // SND_ASYNC returns at once so the formula is not held up, and SND_NOSTOP leaves a sound that is
  // already playing alone.
  PlaySoundA(sound, nullptr, SND_ASYNC | SND_NOSTOP);
}

BUILTIN_HANDLER(OutXPrint) {
  (void)call;
  TypedValues v;
  // The arguments are still taken off the stack, although nothing is shown; leaving them would
  // shift the operands of whatever follows.
  PopTyped(eval, PopCount(eval), &v);
}

BUILTIN_HANDLER(OutXPrintF) {
  (void)call;
  TypedValues v;
  PopTyped(eval, PopCount(eval) - 1, &v);
  PopText(eval);
}

namespace {

// The values are indexes into a plot slot's styles array, so renumbering them changes which style
// is stored.
enum PlotStyle { kLineColor = 0, kBackColor = 1, kLineWidth = 2 };

void SetPlotStyle(MachineEval* e, ValueCell* call, PlotStyle style) {
  double value = PopNum(e), number = PopNum(e);
  if (call->preparing || std::isnan(value) || std::isnan(number))
    return;
  int32_t plot = ToInt(number);
  const CodeUnit* program = e->program;
  if (plot < 1 || plot > 99 || !program || program->plotCount < 1 || !e->mainUnit ||
      !e->mainUnit->slots)
    return;
  // The formula's plot number, 1 to 99, leads to a slot through the map; 255 and numbers beyond
  // the plot count have no slot and are ignored.
  int32_t slot = program->plotMap[plot];
  if (slot == 255 || slot >= program->plotCount)
    return;
  // Colours keep their 32 bits; a width keeps the low byte, sign-extended.
  int32_t whole = value >= 0 && value < 4294967296.0 ? int32_t(uint32_t(value)) : ToInt(value);
  // A colour of 4294967295 is stored as -1 with all its bits kept. A width of 300 keeps its low
  // byte, 44, and a width of 200 becomes -56.
  int32_t stored = style == kLineWidth ? int32_t(int8_t(whole & 0xFF)) : whole;
  static_cast<PlotSlot*>(e->mainUnit->slots)[slot].styles[style] = stored;
}

}  // namespace

BUILTIN_HANDLER(OutSetPlotColor) { SetPlotStyle(eval, call, kLineColor); }
BUILTIN_HANDLER(OutSetPlotBGColor) { SetPlotStyle(eval, call, kBackColor); }
BUILTIN_HANDLER(OutSetPlotWidth) { SetPlotStyle(eval, call, kLineWidth); }

}  // namespace builtins
