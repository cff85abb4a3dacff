// List built-ins over any number of numbers and series built-ins over a series argument's
// bar history, with the look-back rules of the series functions.
#include <cerrno>
#include <cstdlib>
#include <vector>

#include "formulacore/calendar.h"
#include "formulacore/runcontext.h"
#include "runtime/builtins/callframe.h"
#include "runtime/wideloops.h"

namespace builtins {

namespace {

// The largest or the smallest of the values taken, NaNs passed over; NaN when there was none.
class ExtremeOf {
 public:
  explicit ExtremeOf(bool largest) : largest_(largest), best_(largest ? -kHuge : kHuge) {}
  void Take(double v) {
    if (std::isnan(v))
      return;
    any_ = true;
    if (largest_ ? v > best_ : v < best_)
      best_ = v;
  }
  double Value() const { return any_ ? best_ : kNaN; }

 private:
  bool largest_;
  double best_;
  bool any_ = false;
};

// ---- Lists ---------------------------------------------------------------------------------

void Extreme(MachineEval* e, bool largest) {
  int32_t count = PopCount(e);
  ExtremeOf extreme(largest);
  for (int32_t i = 0; i < count; ++i)
    extreme.Take(PopNum(e));
  PushNum(e, extreme.Value());
}

void SecondExtreme(MachineEval* e, bool largest) {
  int32_t count = PopCount(e);
  double best = largest ? -kHuge : kHuge, second = best;
  bool any = false;
  for (int32_t i = 0; i < count; ++i) {
    double v = PopNum(e);
    if (std::isnan(v))
      continue;
    any = true;
    if (largest ? v > best : v < best) {
      second = best;
      best = v;
    } else if (largest ? v > second : v < second) {
      second = v;
    }
  }
  PushNum(e, any && count > 1 ? second : kNaN);
}

void NthOfList(MachineEval* e, bool largest) {
  int32_t count = PopCount(e);
  double values[256];
  int32_t kept = 0;
  bool nan = false;
  for (int32_t i = 0; i < count - 1; ++i) {
    double v = PopNum(e);
    nan = nan || std::isnan(v);
    if (kept < 256)
      values[kept++] = v;
  }
  double nth = count >= 1 ? PopNum(e) : kNaN;
  int32_t n = ToInt(nth);
  if (count - 1 <= 0 || nan || std::isnan(nth) || n <= 0 || n > count - 1) {
    PushNum(e, kNaN);
    return;
  }
  qsort(values, size_t(kept), sizeof(double), largest ? CompareDescending : CompareAscending);
  PushNum(e, values[n - 1]);
}

void Total(MachineEval* e, bool average) {
  int32_t count = PopCount(e);
  double sum = 0;
  for (int32_t i = 0; i < count; ++i)
    sum += PopNum(e);
  PushNum(e, average ? (count > 0 ? sum / count : kNaN) : sum);
}

// ---- Series --------------------------------------------------------------------------------

// The common checks of the series functions: the series, its bar and the length; false with
// NaN pushed when the call has no value on this bar.
struct Window {
  VarDescriptor* series;
  int32_t bar;
  int32_t length;
};

bool TakeWindow(MachineEval* e, ValueCell* call, Window* w) {
  int32_t length = ToInt(PopNum(e));
  w->length = length == INT32_MIN ? 0 : length;
  w->series = PopSeries(e);
  w->bar = SeriesBar(call, w->series);
  if (w->bar < 0 || w->bar < call->firstBar || w->length <= 0 || w->bar + 1 < w->length) {
    PushNum(e, kNaN);
    return false;
  }
  return true;
}

void WindowExtreme(MachineEval* e, ValueCell* call, bool largest) {
  Window w;
  if (!TakeWindow(e, call, &w))
    return;
  if (ShortWindow(w.series) && w.length >= 1024) {
    PushNum(e, kNaN);
    return;
  }
  ExtremeOf extreme(largest);
  for (int32_t k = 0; k < w.length; ++k)
    extreme.Take(SeriesAgo(w.series, k));
  PushNum(e, extreme.Value());
}

// The n-th argument below the window's two: pops the window, then n.
bool TakeNthWindow(MachineEval* e, ValueCell* call, Window* w, int32_t* n) {
  double length = PopNum(e);
  VarDescriptor* series = PopSeries(e);
  *n = ToInt(PopNum(e));
  Push(e, series);
  PushNum(e, length);
  if (!TakeWindow(e, call, w))
    return false;
  if (*n < 1 || *n > w->length) {
    PushNum(e, kNaN);
    return false;
  }
  return true;
}

void NthOfWindow(MachineEval* e, ValueCell* call, bool largest) {
  Window w;
  int32_t n;
  if (!TakeNthWindow(e, call, &w, &n))
    return;
  std::vector<double> values(size_t(w.length));
  for (int32_t k = 0; k < w.length; ++k)
    values[size_t(w.length - 1 - k)] = SeriesAgo(w.series, k);
  qsort(values.data(), values.size(), sizeof(double),
        largest ? CompareDescending : CompareAscending);
  PushNum(e, values[size_t(n - 1)]);
}

struct Ranked {
  double value;
  int32_t offset;
};

// Ranks the window by insertion behind a sentinel: equal values keep the more recent bar
// first, and NaN values stay out, so the sentinel's offset 0 moves up in their place.
void NthBarOfWindow(MachineEval* e, ValueCell* call, bool largest) {
  Window w;
  int32_t n;
  if (!TakeNthWindow(e, call, &w, &n))
    return;
  std::vector<Ranked> ranked(size_t(w.length), Ranked{0, 0});
  ranked[0].value = largest ? -kHuge : kHuge;
  for (int32_t k = 0; k < w.length; ++k) {
    double v = SeriesAgo(w.series, k);
    size_t at = 0;
    while (at < ranked.size() && !(largest ? ranked[at].value < v : ranked[at].value > v))
      ++at;
    if (at < ranked.size())
      ranked.insert(ranked.begin() + ptrdiff_t(at), Ranked{v, k});
  }
  PushNum(e, double(ranked[size_t(n - 1)].offset));
}

// The running state of MAFC and EMA: the value of the last bar computed and of the one
// before it, so that computing a bar again starts from the same previous value.
struct Running {
  double previous;
  double current;
  int32_t lastBar;
};

Running* Advance(ValueCell* call) {
  auto* s = static_cast<Running*>(call->state);
  if (!s)
    return nullptr;
  if (call->bar != s->lastBar) {
    s->previous = call->bar == 0 || call->bar < s->lastBar ? kNaN : s->current;
    s->current = kNaN;
    s->lastBar = call->bar;
  }
  return s;
}

int LinkRunning(RunContext* run, ValueCell* call) {
  auto* s = static_cast<Running*>(NewRunBlock(run, sizeof(Running)));
  if (!s)
    return ENOMEM;
  s->previous = s->current = kNaN;
  s->lastBar = -1;
  call->state = s;
  return 0;
}

// The look-back cell under the top `depth` ones.
inline double LookAt(double* const* lookTop, int32_t depth) { return (*lookTop)[-1 - depth]; }

void WindowLookBack(double** lookTop, double* runLookBack, MachineEval* e, ValueCell* call,
                    int32_t cells) {
  double length;
  memcpy(&length, e->top - sizeof length, sizeof length);
  double series = LookAt(lookTop, 1);
  double a = 0;
  for (int32_t i = 0; i < cells; ++i)
    a = MaxLook(a, *--*lookTop);
  int32_t whole = ToInt(length);
  double g = whole == INT32_MIN || whole < 1 ? 0 : double(whole - 1);
  double l = g + a;
  RecordLookBack(call, l);
  // The series keeps at least the window's further bars.
  VarDescriptor* d;
  memcpy(&d, e->top - sizeof length - sizeof d, sizeof d);
  if (d) {
    d->depth = MaxLook(d->depth, g);
    if (int32_t(g) > d->depthBars)
      d->depthBars = int32_t(g);
  }
  RaiseRun(runLookBack, series + g);
  *(*lookTop)++ = l;
  BuiltinPopArguments(e, call->builtin);
  PushNum(e, kNaN);
}

}  // namespace

BUILTIN_HANDLER(ListMax) { Extreme(eval, true); }
BUILTIN_HANDLER(ListMin) { Extreme(eval, false); }
BUILTIN_HANDLER(ListMax2) { SecondExtreme(eval, true); }
BUILTIN_HANDLER(ListMin2) { SecondExtreme(eval, false); }
BUILTIN_HANDLER(ListNthMax) { NthOfList(eval, true); }
BUILTIN_HANDLER(ListNthMin) { NthOfList(eval, false); }
BUILTIN_HANDLER(ListSum) { Total(eval, false); }
BUILTIN_HANDLER(ListAvg) { Total(eval, true); }

BUILTIN_HANDLER(SeriesHighest) { WindowExtreme(eval, call, true); }
BUILTIN_HANDLER(SeriesLowest) { WindowExtreme(eval, call, false); }
BUILTIN_HANDLER(SeriesNthHighest) { NthOfWindow(eval, call, true); }
BUILTIN_HANDLER(SeriesNthLowest) { NthOfWindow(eval, call, false); }
BUILTIN_HANDLER(SeriesNthHighestBar) { NthBarOfWindow(eval, call, true); }
BUILTIN_HANDLER(SeriesNthLowestBar) { NthBarOfWindow(eval, call, false); }

BUILTIN_HANDLER(SeriesMA) {
  Window w;
  if (!TakeWindow(eval, call, &w))
    return;
  double sum = 0;
  const VarDescriptor* d = w.series;
  auto* h = static_cast<const NumHistory*>(d ? d->history : nullptr);
  const int32_t back = w.length - 1;
  if (h && h->cursor && back <= d->barsAvailable && h->cursor - back >= h->window &&
      !((d->flags & 0x2000) && back > 1023)) {
    // Every bar of the window is there: the same sum, in the same order, read directly.
    for (int32_t k = 0; k < w.length; ++k)
      sum += h->cursor[-k];
  } else {
    for (int32_t k = 0; k < w.length; ++k)
      sum += SeriesAgo(w.series, k);
  }
  PushNum(eval, sum / w.length);
}

BUILTIN_HANDLER(SeriesMAFC) {
  Running* s = Advance(call);
  Window w;
  if (!TakeWindow(eval, call, &w))
    return;
  double sum;
  // A full sum on the first full window, and again whenever the kept sum is no number, so
  // one missing value is forgotten once the window has passed it.
  if (!s || w.length == w.bar + 1 || std::isnan(s->previous)) {
    sum = 0;
    for (int32_t k = 0; k < w.length; ++k)
      sum += SeriesAgo(w.series, k);
  } else {
    sum = s->previous + SeriesAgo(w.series, 0) - SeriesAgo(w.series, w.length);
  }
  if (s)
    s->current = sum;
  PushNum(eval, sum / w.length);
}

BUILTIN_HANDLER(SeriesEMA) {
  Running* s = Advance(call);
  int32_t length = ToInt(PopNum(eval));
  VarDescriptor* series = PopSeries(eval);
  int32_t own = ViewBarOf(call->run, call->dataSet, call->bar);
  int32_t i = SeriesBar(call, series);
  double current = SeriesAgo(series, 0);
  double result;
  if (i < call->firstBar || own < 0 || i < 0) {
    result = kNaN;
  } else if (i == call->firstBar || own == 0) {
    result = current;
  } else if (length == -1) {
    result = kNaN;
  } else {
    double alpha = 2.0 / ((length == INT32_MIN ? 0 : length) + 1.0);
    double previous = s && !std::isnan(s->previous) ? s->previous : current;
    result = previous * (1 - alpha) + alpha * current;
  }
  if (s)
    s->current = result;
  PushNum(eval, result);
}

// ---- Whole-series kernels ---------------------------------------------------------------
// Bar b of the series argument reads the values of bars b, b - 1, .. as its history would on
// that bar: bars behind the current one are b, and a short window stops at 1,023.

namespace {

// The window checks of TakeWindow on bar b; 0 when the call has no value there.
int32_t KernelLength(const ValueCell* call, const SeriesKernelArgs& a, int32_t b) {
  int32_t length = ToInt(a.lengths[size_t(b) * size_t(a.lengthStep)]);
  if (length == INT32_MIN)
    length = 0;
  if (b < call->firstBar || length <= 0 || b + 1 < length)
    return 0;
  return length;
}

void KernelExtreme(ValueCell* call, const SeriesKernelArgs& a, double* out, bool largest) {
  const bool shortWindow = ShortWindow(a.series);
  for (int32_t b = a.first; b < a.count; ++b) {
    const int32_t length = KernelLength(call, a, b);
    if (length == 0 || (shortWindow && length >= 1024)) {
      out[b] = kNaN;
      continue;
    }
    const double* at = a.values + b;
    ExtremeOf extreme(largest);
    for (int32_t k = 0; k < length; ++k)
      extreme.Take(at[-k]);
    out[b] = extreme.Value();
  }
  call->bar = a.count - 1;
}

}  // namespace

namespace {

// Extreme on every bar: the arguments taken last first, as they come off the stack.
// The pair form, the common one: y then x against the start value, a NaN skipped (it
// compares false), as choices without a branch and with the strides known, so that the loop
// is vectorised.
template <bool largest, bool xEach, bool yEach>
WIDE_LOOP_PART void ExtremeOfTwo(const double* x, const double* y, int32_t count, double* out) {
  for (int32_t b = 0; b < count; ++b) {
    const double yv = y[yEach ? b : 0], xv = x[xEach ? b : 0];
    double best = largest ? -kHuge : kHuge;
    best = (largest ? yv > best : yv < best) ? yv : best;
    best = (largest ? xv > best : xv < best) ? xv : best;
    const bool any = !std::isnan(yv) || !std::isnan(xv);
    out[b] = any ? best : kNaN;
  }
}

template <bool largest>
WIDE_LOOP_PART void ExtremeOfTwo(const double* x, size_t xs, const double* y, size_t ys,
                                 int32_t count, double* out) {
  if (xs == 1 && ys == 1)
    ExtremeOfTwo<largest, true, true>(x, y, count, out);
  else if (xs == 1 && ys == 0)
    ExtremeOfTwo<largest, true, false>(x, y, count, out);
  else if (xs == 0 && ys == 1)
    ExtremeOfTwo<largest, false, true>(x, y, count, out);
  else if (xs == 0 && ys == 0)
    ExtremeOfTwo<largest, false, false>(x, y, count, out);
  else
    for (int32_t b = 0; b < count; ++b)
      ExtremeOfTwo<largest, false, false>(x + size_t(b) * xs, y + size_t(b) * ys, 1, out + b);
}

WIDE_LOOPS void ExtremeEach(const double* const* args, const int32_t* steps, int32_t argc,
                            int32_t count, double* out, bool largest) {
  if (argc == 2) {
    if (largest)
      ExtremeOfTwo<true>(args[0], size_t(steps[0]), args[1], size_t(steps[1]), count, out);
    else
      ExtremeOfTwo<false>(args[0], size_t(steps[0]), args[1], size_t(steps[1]), count, out);
    return;
  }
  for (int32_t b = 0; b < count; ++b) {
    ExtremeOf extreme(largest);
    for (int32_t i = argc - 1; i >= 0; --i)
      extreme.Take(args[i][size_t(b) * size_t(steps[i])]);
    out[b] = extreme.Value();
  }
}

}  // namespace

BUILTIN_EACH(ListMaxEach) { ExtremeEach(args, steps, argc, count, out, true); }
BUILTIN_EACH(ListMinEach) { ExtremeEach(args, steps, argc, count, out, false); }

namespace {

// The averages of m bars side by side, each window summed newest first.
template <int32_t m>
void WindowSums(const double* at, int32_t length, double* sums, double* out) {
  for (int32_t j = 0; j < m; ++j)
    sums[j] = 0;
  for (int32_t k = 0; k < length; ++k) {
    const double* from = at - k;
    for (int32_t j = 0; j < m; ++j)
      sums[j] += from[j];
  }
  for (int32_t j = 0; j < m; ++j)
    out[j] = sums[j] / length;
}

}  // namespace

BUILTIN_KERNEL(SeriesMAKernel) {
  const bool shortWindow = ShortWindow(args.series);
  int32_t b = args.first;
  if (args.lengthStep == 0) {
    // One length for every bar: the bars before the first full window have no value, and
    // from there each bar's window is summed newest first, blocks of bars side by side.
    int32_t length = ToInt(args.lengths[0]);
    if (length > 0 && !(shortWindow && length - 1 > 1023)) {
      int32_t valid = call->firstBar > length - 1 ? call->firstBar : length - 1;
      for (; b < valid && b < args.count; ++b)
        out[b] = kNaN;
      constexpr int32_t kBlock = 256;
      double sums[kBlock];
      for (; b + kBlock <= args.count; b += kBlock)
        WindowSums<kBlock>(args.values + b, length, sums, out + b);
      for (; b < args.count; ++b) {
        const double* at = args.values + b;
        double sum = 0;
        for (int32_t k = 0; k < length; ++k)
          sum += at[-k];
        out[b] = sum / length;
      }
      call->bar = args.count - 1;
      return;
    }
  }
  for (; b < args.count; ++b) {
    const int32_t length = KernelLength(call, args, b);
    if (length == 0) {
      out[b] = kNaN;
      continue;
    }
    const double* at = args.values + b;
    double sum = 0;
    if (shortWindow && length - 1 > 1023) {
      for (int32_t k = 0; k < length; ++k)
        sum += k > 1023 ? kNaN : at[-k];
    } else {
      for (int32_t k = 0; k < length; ++k)
        sum += at[-k];
    }
    out[b] = sum / length;
  }
  call->bar = args.count - 1;
}

BUILTIN_KERNEL(SeriesHighestKernel) { KernelExtreme(call, args, out, true); }
BUILTIN_KERNEL(SeriesLowestKernel) { KernelExtreme(call, args, out, false); }

namespace {

// One EMA call's recurrence with its state in registers: Advance, then the bar's result, as
// the handler computes them. With one length for every bar its factor is computed once: the
// same division of the same values.
struct EMALane {
  EMALane(ValueCell* c, const SeriesKernelArgs& args, double* o)
      : call(c),
        s(static_cast<Running*>(c->state)),
        r(s ? *s : Running{kNaN, kNaN, -1}),
        values(args.values),
        lengths(args.lengths),
        lengthStep(size_t(args.lengthStep)),
        out(o) {
    if (lengthStep == 0) {
      fixedLength = ToInt(lengths[0]);
      fixedAlpha = 2.0 / ((fixedLength == INT32_MIN ? 0 : fixedLength) + 1.0);
    }
  }
  inline void Bar(int32_t b) {
    if (s && b != r.lastBar) {
      r.previous = b == 0 || b < r.lastBar ? kNaN : r.current;
      r.current = kNaN;
      r.lastBar = b;
    }
    const int32_t length = lengthStep == 0 ? fixedLength : ToInt(lengths[size_t(b) * lengthStep]);
    const double current = values[b];
    double result;
    if (b < call->firstBar) {
      result = kNaN;
    } else if (b == call->firstBar || b == 0) {
      result = current;
    } else if (length == -1) {
      result = kNaN;
    } else {
      const double alpha =
          lengthStep == 0 ? fixedAlpha : 2.0 / ((length == INT32_MIN ? 0 : length) + 1.0);
      const double previous = s && !std::isnan(r.previous) ? r.previous : current;
      result = previous * (1 - alpha) + alpha * current;
    }
    r.current = result;
    out[b] = result;
  }
  // Whether bar b and the bars after it go the steady way: the state carried from bar b - 1,
  // past the first bar, one length for every bar and not -1.
  bool Steady(int32_t b) const {
    return s && lengthStep == 0 && fixedLength != -1 && b > call->firstBar && b > 0 &&
           r.lastBar == b - 1;
  }
  // Bar b the steady way: Bar's operations on those conditions.
  inline void SteadyBar(int32_t b, double keep) {
    const double current = values[b];
    const double previous = std::isnan(r.current) ? current : r.current;
    const double result = previous * keep + fixedAlpha * current;
    r.previous = r.current;
    r.current = result;
    r.lastBar = b;
    out[b] = result;
  }
  // SteadyBar where the bar before has a number: no choice on the chain from bar to bar.
  inline void NumberBar(int32_t b, double keep) {
    const double current = values[b];
    const double result = r.current * keep + fixedAlpha * current;
    r.previous = r.current;
    r.current = result;
    r.lastBar = b;
    out[b] = result;
  }
  void End(int32_t count) {
    if (s)
      *s = r;
    call->bar = count - 1;
  }

  ValueCell* call;
  Running* s;
  Running r;
  const double* values;
  const double* lengths;
  size_t lengthStep;
  double* out;
  int32_t fixedLength = 0;
  double fixedAlpha = 0;
};

}  // namespace

BUILTIN_KERNEL(SeriesEMAKernel) {
  EMALane lane(call, args, out);
  int32_t b = args.first;
  for (; b < args.count && !lane.Steady(b); ++b)
    lane.Bar(b);
  const double keep = 1 - lane.fixedAlpha;
  while (b < args.count) {
    for (; b < args.count && !std::isnan(lane.r.current); ++b)
      lane.NumberBar(b, keep);
    if (b < args.count)
      lane.SteadyBar(b++, keep);
  }
  lane.End(args.count);
}

// Two recurrences side by side: each one's chain of operations waits on its own bar before,
// so the two overlap.
BUILTIN_PAIR(SeriesEMAPair) {
  EMALane one(call, args, out), two(second, secondArgs, secondOut);
  int32_t b = args.first;
  for (; b < args.count && !(one.Steady(b) && two.Steady(b)); ++b) {
    one.Bar(b);
    two.Bar(b);
  }
  const double keepOne = 1 - one.fixedAlpha, keepTwo = 1 - two.fixedAlpha;
  while (b < args.count) {
    for (; b < args.count && !std::isnan(one.r.current) && !std::isnan(two.r.current); ++b) {
      one.NumberBar(b, keepOne);
      two.NumberBar(b, keepTwo);
    }
    if (b < args.count) {
      one.SteadyBar(b, keepOne);
      two.SteadyBar(b, keepTwo);
      ++b;
    }
  }
  one.End(args.count);
  two.End(args.count);
}

BUILTIN_LINK(LinkSeriesSum) { return LinkRunning(run, call); }
BUILTIN_LINK(LinkSeriesAverage) { return LinkRunning(run, call); }
BUILTIN_LINK(LinkNothing) {
  (void)run;
  (void)call;
  return 0;
}

BUILTIN_LOOKBACK(LookBackWindow) { WindowLookBack(lookTop, runLookBack, eval, call, 2); }
BUILTIN_LOOKBACK(LookBackNthWindow) { WindowLookBack(lookTop, runLookBack, eval, call, 3); }

BUILTIN_LOOKBACK(LookBackEMA) {
  (void)runLookBack;
  double length = *--*lookTop;
  (void)length;
  double f = *--*lookTop + 1;
  RecordLookBack(call, f);
  *(*lookTop)++ = f;
  BuiltinPopArguments(eval, call->builtin);
  PushNum(eval, kNaN);
}

}  // namespace builtins
