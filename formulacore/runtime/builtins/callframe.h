#pragma once
// What the built-in handlers share: reading arguments from the value stack and pushing
// results (the layout is in formulacore/builtins.h), text results in temporary items, and
// reading a series argument's history. Internal to the runtime.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "formulacore/builtins.h"
#include "formulacore/machine.h"

namespace builtins {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kHuge = 1.7976931348623157e308;
constexpr double kTolerance = 1e-10;

struct TextCell {
  uint64_t kind;  // 1: the characters are the top temporary's
  const char* text;
};

template <class T>
inline T Pop(MachineEval* e) {
  T v;
  e->top -= sizeof v;
  memcpy(&v, e->top, sizeof v);
  return v;
}
template <class T>
inline void Push(MachineEval* e, T v) {
  memcpy(e->top, &v, sizeof v);
  e->top += sizeof v;
}

inline double PopNum(MachineEval* e) { return Pop<double>(e); }
inline void PushNum(MachineEval* e, double v) { Push<double>(e, v); }
inline bool PopBool(MachineEval* e) { return (Pop<int32_t>(e) & 0xFF) != 0; }
inline void PushBool(MachineEval* e, bool v) { Push<int32_t>(e, v ? 1 : 0); }
inline int32_t PopCount(MachineEval* e) { return Pop<int32_t>(e); }
inline VarDescriptor* PopSeries(MachineEval* e) { return Pop<VarDescriptor*>(e); }
// A temporary's item is released with it; its characters stay readable until the next text
// result is written.
inline const char* PopText(MachineEval* e) {
  TextCell cell = Pop<TextCell>(e);
  if (cell.kind == 1)
    --e->temps;
  return cell.text ? cell.text : "";
}
// An X argument as a number: its tag, then a number as it is, true/false as 0 or 1, a text
// as NaN.
double PopAnyAsNumber(MachineEval* e);
// Pops one argument of the letter; X pops its tag first.
void PopArgument(MachineEval* e, char letter);

// The text result: length bytes copied into the next temporary item (grown in steps of 16)
// and pushed as a temporary. Without memory the item keeps its previous content.
void PushText(MachineEval* e, const char* text, size_t length);

// Truncation toward zero; NaN and numbers outside the int range give INT32_MIN.
inline int32_t ToInt(double x) { return MachineToInt(x); }

// The bar of the view of data set `slot` (0: the one being read) for the run bar; -1 when it
// has none.
int32_t ViewBarOf(const RunContext* run, int32_t slot, int32_t bar);
// The series' own bar for the call's bar: through its data set's convert table when that set
// is read converted.
int32_t SeriesBar(const ValueCell* call, const VarDescriptor* series);
// The value n bars back (0 = current); NaN when the history does not reach it.
inline double SeriesAgo(const VarDescriptor* d, int32_t n) {
  auto* h = static_cast<const NumHistory*>(d ? d->history : nullptr);
  if (!h || !h->cursor || n < 0 || n > d->barsAvailable || h->cursor - n < h->window)
    return kNaN;
  if ((d->flags & 0x2000) && n > 1023)
    return kNaN;
  return h->cursor[-n];
}
inline bool ShortWindow(const VarDescriptor* d) { return d && (d->flags & 0x2000); }

// NaN-propagating maximum of look-backs.
inline double MaxLook(double a, double b) {
  return std::isnan(a) || std::isnan(b) ? kNaN : (a > b ? a : b);
}
// NaN-ignoring raise of the run look-back.
inline void RaiseRun(double* run, double v) {
  if (!run || std::isnan(v))
    return;
  if (std::isnan(*run) || v > *run)
    *run = v;
}
// Records a look-back in the call and its integer part as the first bar.
void RecordLookBack(ValueCell* call, double lookBack);

}  // namespace builtins

// Handlers and callbacks by family, named for the table.
#define BUILTIN_HANDLER(name) void name(MachineEval* eval, ValueCell* call)
#define BUILTIN_KERNEL(name) void name(ValueCell* call, const SeriesKernelArgs& args, double* out)
#define BUILTIN_EACH(name)                                                                   \
  void name(const double* const* args, const int32_t* steps, int32_t argc, int32_t count, \
            double* out)
#define BUILTIN_PAIR(name)                                                             \
  void name(ValueCell* call, const SeriesKernelArgs& args, double* out, ValueCell* second, \
            const SeriesKernelArgs& secondArgs, double* secondOut)
#define BUILTIN_LINK(name) int name(RunContext* run, ValueCell* call)
#define BUILTIN_LOOKBACK(name) \
  void name(double** lookTop, double* runLookBack, MachineEval* eval, ValueCell* call)

namespace builtins {
// Math.
BUILTIN_HANDLER(MathACos);
BUILTIN_HANDLER(MathASin);
BUILTIN_HANDLER(MathATan);
BUILTIN_HANDLER(MathAbs);
BUILTIN_HANDLER(MathCeiling);
BUILTIN_HANDLER(MathCos);
BUILTIN_HANDLER(MathCosH);
BUILTIN_HANDLER(MathCotangent);
BUILTIN_HANDLER(MathExp);
BUILTIN_HANDLER(MathFMod);
BUILTIN_HANDLER(MathFloor);
BUILTIN_HANDLER(MathFracPortion);
BUILTIN_HANDLER(MathIff);
BUILTIN_HANDLER(MathInt);
BUILTIN_HANDLER(MathIsNaN);
BUILTIN_HANDLER(MathLog);
BUILTIN_HANDLER(MathLog10);
BUILTIN_HANDLER(MathNaN);
BUILTIN_HANDLER(MathNeg);
BUILTIN_HANDLER(MathPie);
BUILTIN_HANDLER(MathPow);
BUILTIN_HANDLER(MathRandom);
BUILTIN_HANDLER(MathRGB);
BUILTIN_HANDLER(MathRound);
BUILTIN_HANDLER(MathSign);
BUILTIN_HANDLER(MathSin);
BUILTIN_HANDLER(MathSinH);
BUILTIN_HANDLER(MathSqRt);
BUILTIN_HANDLER(MathSquare);
BUILTIN_HANDLER(MathTan);
BUILTIN_HANDLER(MathTanH);
// Lists and series.
BUILTIN_HANDLER(ListMax);
BUILTIN_HANDLER(ListMin);
BUILTIN_HANDLER(ListMax2);
BUILTIN_HANDLER(ListMin2);
BUILTIN_HANDLER(ListNthMax);
BUILTIN_HANDLER(ListNthMin);
BUILTIN_HANDLER(ListSum);
BUILTIN_HANDLER(ListAvg);
BUILTIN_HANDLER(SeriesHighest);
BUILTIN_HANDLER(SeriesLowest);
BUILTIN_HANDLER(SeriesMA);
BUILTIN_HANDLER(SeriesMAFC);
BUILTIN_HANDLER(SeriesEMA);
BUILTIN_EACH(ListMaxEach);
BUILTIN_EACH(ListMinEach);
BUILTIN_EACH(MathAbsEach);
BUILTIN_EACH(MathIffEach);
BUILTIN_KERNEL(SeriesMAKernel);
BUILTIN_KERNEL(SeriesEMAKernel);
BUILTIN_PAIR(SeriesEMAPair);
BUILTIN_KERNEL(SeriesHighestKernel);
BUILTIN_KERNEL(SeriesLowestKernel);
BUILTIN_HANDLER(SeriesNthHighest);
BUILTIN_HANDLER(SeriesNthLowest);
BUILTIN_HANDLER(SeriesNthHighestBar);
BUILTIN_HANDLER(SeriesNthLowestBar);
BUILTIN_LINK(LinkSeriesSum);
BUILTIN_LINK(LinkSeriesAverage);
BUILTIN_LINK(LinkNothing);
BUILTIN_LOOKBACK(LookBackWindow);
BUILTIN_LOOKBACK(LookBackNthWindow);
BUILTIN_LOOKBACK(LookBackEMA);
// Texts.
BUILTIN_HANDLER(TextLeft);
BUILTIN_HANDLER(TextRight);
BUILTIN_HANDLER(TextMid);
BUILTIN_HANDLER(TextIn);
BUILTIN_HANDLER(TextLength);
BUILTIN_HANDLER(TextUpper);
BUILTIN_HANDLER(TextLower);
BUILTIN_HANDLER(TextToNum);
BUILTIN_HANDLER(TextFromNum);
BUILTIN_HANDLER(TextSpaces);
BUILTIN_HANDLER(TextNewLine);
BUILTIN_HANDLER(TextDate);
// Dates, the trading day and time windows.
BUILTIN_HANDLER(DateCurrent);
BUILTIN_HANDLER(DateCurrentTime);
BUILTIN_HANDLER(DateToJulianCall);
BUILTIN_HANDLER(DateFromJulian);
BUILTIN_HANDLER(DateDayOfWeek);
BUILTIN_HANDLER(DateDayOfMonth);
BUILTIN_HANDLER(DateMinutesToTime);
BUILTIN_HANDLER(DateTimeToMinutes);
BUILTIN_HANDLER(DayOpenCall);
BUILTIN_HANDLER(DayHighCall);
BUILTIN_HANDLER(DayLowCall);
BUILTIN_HANDLER(DayCloseCall);
BUILTIN_HANDLER(DayVolumeCall);
BUILTIN_HANDLER(DayOiCall);
BUILTIN_LINK(LinkDaily);
BUILTIN_LOOKBACK(LookBackDaily);
BUILTIN_HANDLER(WindowOpen);
BUILTIN_HANDLER(WindowHigh);
BUILTIN_HANDLER(WindowLow);
BUILTIN_HANDLER(WindowClose);
BUILTIN_HANDLER(WindowOpenEx);
BUILTIN_HANDLER(WindowHighEx);
BUILTIN_HANDLER(WindowLowEx);
BUILTIN_HANDLER(WindowCloseEx);
BUILTIN_LINK(LinkWindow);
}  // namespace builtins
