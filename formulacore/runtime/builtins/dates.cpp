// Calendar built-ins, the trading day so far (or a past day from the daily bars) and the
// open, high, low or close of the part of today inside a time window.
#include <cerrno>
#include <ctime>

#include "formulacore/calendar.h"
#include "formulacore/engine.h"
#include "formulacore/pricedata.h"
#include "formulacore/runcontext.h"
#include "runtime/builtins/callframe.h"

namespace builtins {

namespace {

// ---- Calendar ------------------------------------------------------------------------------

bool LocalNow(struct tm* out) {
  // localtime_r fills the caller's struct, so no shared static buffer is involved.
  time_t now = time(nullptr);
  return now != time_t(-1) && localtime_r(&now, out) != nullptr;
}

// ---- Bars ----------------------------------------------------------------------------------

// The bar the call computes in the data set being read; null when it has none.
const DATA_OBJECT* CurrentBar(ValueCell* call, int32_t* bar) {
  *bar = ViewBarOf(call->run, 0, call->bar);
  // Without a run ViewBarOf hands the bar back unchanged, so the null run needs its own test
  // before the view is read.
  if (*bar < 0 || !call->run)
    return nullptr;
  DataSetView view = GetDataSetView(call->run, 0);
  if (!view.bars || *bar >= view.bars->GetSize())
    return nullptr;
  return &(*view.bars)[*bar];
}

// Takes a bar of the view, not of the run, and needs a run: callers come here after CurrentBar has
// succeeded.
const DATA_OBJECT* BarAt(ValueCell* call, int32_t bar) {
  DataSetView view = GetDataSetView(call->run, 0);
  if (!view.bars || bar < 0 || bar >= view.bars->GetSize())
    return nullptr;
  return &(*view.bars)[bar];
}

// The trading day of a bar: its business date, else the date of its start.
inline double DayOf(const DATA_OBJECT& bar) {
  // A business date of 0 or less counts as not set.
  return bar.businessDate > 0 ? bar.businessDate : double(TimeKeyDate(bar.firstKey));
}
inline int32_t TimeOf(const DATA_OBJECT& bar) { return TimeKeyTime(bar.firstKey); }

// ---- The trading day -----------------------------------------------------------------------

struct DailyState {
  double date;  // the day followed, -1 at first
  double value;
  // Tells a new bar from the same bar computed again, so that its volume is not counted twice.
  int64_t barKey;  // the start of the last bar counted (DayVolume)
  double before;  // volume of the day before that bar (DayVolume)
};

enum DailyField { kOpen = 1, kHigh = 2, kLow = 3, kClose = 4, kVolume = 5, kOi = 7 };

// Pops the count, then the optional number of days back. Zero days back follows the current day in
// the call's state, bar by bar; a positive number reads the daily bars; a negative one gives NaN.
void Daily(MachineEval* e, ValueCell* call, DailyField field) {
  int32_t count = PopCount(e);
  int32_t back = 0;
  if (count >= 1)
    back = ToInt(PopNum(e));
  auto* s = static_cast<DailyState*>(call->state);
  int32_t bar;
  const DATA_OBJECT* b = back < 0 ? nullptr : CurrentBar(call, &bar);
  // Bar 0 means the run starts again, so the day followed in the last run is dropped.
  if (b && bar == 0 && s) {
    s->date = -1;
    s->value = 0;
  }
  if (!b || !s) {
    PushNum(e, kNaN);
    return;
  }
  double day = DayOf(*b);
  // A past day is looked up relative to the current bar's day and leaves the followed day as it
  // is. NaN is put back on failure, whatever the lookup wrote.
  if (back > 0) {
    double value = kNaN;
    if (!e->data ||
        !PriceDataDaily(const_cast<CData*>(e->data), field, back, int32_t(day), &value))
      value = kNaN;
    PushNum(e, value);
    return;
  }
  bool newDay = day != s->date;
  switch (field) {
    case kOpen:
      if (newDay) {
        s->date = day;
        s->value = b->open;
      }
      break;
    case kHigh:
      // The new day is tested first so that yesterday's high does not carry over: with 105 stored
      // and a first high of 101 today, the result is 101.
      if (newDay || b->high > s->value)
        s->value = b->high;
      s->date = day;
      break;
    case kLow:
      if (newDay || b->low < s->value)
        s->value = b->low;
      s->date = day;
      break;
    // Close and open interest come straight from the current bar and leave the state alone.
    case kClose:
      PushNum(e, b->close);
      return;
    case kOi:
      PushNum(e, b->openInterest);
      return;
    case kVolume:
      // A first bar of volume 100 gives 100. A second bar of 40 moves 100 into before and gives
      // 140; computed again with volume 60 it keeps that base and gives 160.
      if (newDay) {
        s->date = day;
        s->barKey = b->firstKey;
        s->before = 0;
      } else if (b->firstKey != s->barKey) {
        // A new bar of the day: what the day had before it is the last result.
        s->before = s->value;
        s->barKey = b->firstKey;
      }
      // The same bar computed again adds its new volume to the same base.
      s->value = b->volume + s->before;
      break;
  }
  PushNum(e, s->value);
}

// ---- Time windows --------------------------------------------------------------------------

struct WindowState {
  uint8_t present;  // entered the window on `date`
  double value;
  double date;
};

enum WindowField { kFirst, kHighest, kLowest, kLast };

inline double FieldOf(const DATA_OBJECT& bar, WindowField field) {
  switch (field) {
    case kFirst: return bar.open;
    case kHighest: return bar.high;
    case kLowest: return bar.low;
    default: return bar.close;
  }
}

// Follows the window bar by bar in the call's state. NaN comes out until a bar of the day falls
// inside; after the window closes, its value is repeated for the rest of that day.
void TimeWindow(MachineEval* e, ValueCell* call, WindowField field) {
  // The end lies on top of the start, so the order of these two pops matters.
  int32_t end = ToInt(PopNum(e)), start = ToInt(PopNum(e));
  auto* s = static_cast<WindowState*>(call->state);
  int32_t bar;
  const DATA_OBJECT* b = CurrentBar(call, &bar);
  if (!b || !s) {
    PushNum(e, kNaN);
    return;
  }
  // A run from bar 0 again starts without the last run's window.
  if (bar == 0)
    s->present = 0;
  int32_t t = TimeOf(*b);
  // Both ends belong to the window; a start later than the end matches no bar.
  bool inside = start <= t && t <= end;
  double day = DayOf(*b);
  double value = FieldOf(*b, field);
  // With a window of 93000 to 100000 and a high of 50 inside it, a bar at 110000 still gives 50.
  // The next day's bar at 90000 comes through here, clears present and gives NaN.
  if (!s->present || s->date != day) {
    if (inside) {
      s->present = 1;
      s->value = value;
      s->date = day;
      PushNum(e, value);
    } else {
      s->present = 0;
      PushNum(e, kNaN);
    }
    return;
  }
  if (inside) {
    // kFirst meets none of these conditions, so the open of the first bar inside stays.
    if (field == kLast || (field == kHighest && value > s->value) ||
        (field == kLowest && value < s->value))
      s->value = value;
  }
  PushNum(e, s->value);
}

// Finds the window afresh on each call by walking back through the day's bars. It needs no state,
// but the cost grows with the number of bars since the day began.
void TimeWindowScan(MachineEval* e, ValueCell* call, WindowField field) {
  double endValue = PopNum(e), startValue = PopNum(e);
  int32_t bar;
  const DATA_OBJECT* b = CurrentBar(call, &bar);
  if (!b || std::isnan(startValue) || std::isnan(endValue)) {
    PushNum(e, kNaN);
    return;
  }
  int32_t start = ToInt(startValue), end = ToInt(endValue);
  double day = DayOf(*b);
  double result = field == kHighest ? 2.2250738585072014e-308 : field == kLowest ? kHuge : kNaN;
  bool found = false;
  for (int32_t k = bar; k >= 0; --k) {
    const DATA_OBJECT* at = BarAt(call, k);
    if (!at || DayOf(*at) != day)
      break;
    int32_t t = TimeOf(*at);
    // Bars after the end are passed over, while the first one before the start ends the walk. This
    // relies on times falling as the walk goes back through the day.
    if (t > end)
      continue;
    if (t < start)
      break;
    double v = FieldOf(*at, field);
    // Going backwards, the first bar found is the window's last, so its close is kept. The open is
    // overwritten at each step and ends up being that of the earliest bar.
    if (field == kLast) {
      if (!found)
        result = v;
    } else if (field == kFirst) {
      result = v;
    } else if (field == kHighest ? v > result : v < result) {
      result = v;
    }
    found = true;
  }
  // Without a bar inside, the starting value must not get out as a result.
  PushNum(e, found ? result : kNaN);
}

}  // namespace

BUILTIN_HANDLER(DateCurrent) {
  (void)call;
  struct tm now;
  // tm_year counts from 1900 and tm_mon from 0; 19000100 makes up for both. For 15 March 2024:
  // 1240000 + 200 + 15 + 19000100 = 20240315.
  PushNum(eval, LocalNow(&now) ? double(now.tm_year) * 10000 + now.tm_mon * 100 + now.tm_mday +
                                     19000100
                               : kNaN);
}

BUILTIN_HANDLER(DateCurrentTime) {
  (void)call;
  struct tm now;
  // Hours, minutes and seconds as one number: 14:05:09 gives 140509.
  PushNum(eval,
          LocalNow(&now) ? double(now.tm_hour) * 10000 + now.tm_min * 100 + now.tm_sec : kNaN);
}

BUILTIN_HANDLER(DateToJulianCall) { PushNum(eval, CalcDateToJulian(PopNum(eval))); }
BUILTIN_HANDLER(DateFromJulian) { PushNum(eval, CalcJulianToDate(PopNum(eval))); }
BUILTIN_HANDLER(DateDayOfWeek) {
  PushNum(eval, double(CalcDayOfWeek(CalcDateToJulian(PopNum(eval)))));
}

BUILTIN_HANDLER(DateDayOfMonth) {
  double x = PopNum(eval);
  // From 1e10 up the number is taken as a date followed by six digits of time: 20240315143000
  // becomes 20240315.143, and the day is 15.
  if (x >= 1e10)
    x /= 1e6;
  PushNum(eval, std::fmod(std::trunc(x + kTolerance), 100.0));
}

BUILTIN_HANDLER(DateMinutesToTime) {
  double m = PopNum(eval);
  int32_t whole = ToInt(m);
  // Accepts 0 up to but not including 1440 minutes. INT32_MIN is what ToInt gives for numbers
  // outside the int range.
  if (std::isnan(m) || m < 0 || whole == INT32_MIN || whole / 60 > 23) {
    PushNum(eval, kNaN);
    return;
  }
  // 605.5 minutes give 10 hours and 5 whole minutes, so 100500; the fraction is dropped, not
  // turned into seconds.
  PushNum(eval, std::trunc(std::fmod(m, 60.0)) * 100 + double(whole / 60) * 10000);
}

BUILTIN_HANDLER(DateTimeToMinutes) {
  double t = PopNum(eval);
  int32_t whole = ToInt(t);
  if (std::isnan(t) || t < 0 || whole == INT32_MIN || whole / 10000 > 23) {
    PushNum(eval, kNaN);
    return;
  }
  int32_t h = whole / 10000;
  // For 143059 the rest 3059 gives 30 minutes and 14 hours give 840, so 870; the seconds are
  // dropped.
  PushNum(eval, double(ToInt(std::fmod(t, 10000.0)) / 100 + h * 60));
}

BUILTIN_HANDLER(DayOpenCall) { Daily(eval, call, kOpen); }
BUILTIN_HANDLER(DayHighCall) { Daily(eval, call, kHigh); }
BUILTIN_HANDLER(DayLowCall) { Daily(eval, call, kLow); }
BUILTIN_HANDLER(DayCloseCall) { Daily(eval, call, kClose); }
BUILTIN_HANDLER(DayVolumeCall) { Daily(eval, call, kVolume); }
BUILTIN_HANDLER(DayOiCall) { Daily(eval, call, kOi); }

// Gives the call its own state in a block of the run. The date of -1 makes the first bar computed
// count as a new day.
BUILTIN_LINK(LinkDaily) {
  auto* s = static_cast<DailyState*>(NewRunBlock(run, sizeof(DailyState)));
  if (!s)
    return ENOMEM;
  s->date = -1;
  call->state = s;
  return 0;
}

BUILTIN_LOOKBACK(LookBackDaily) {
  (void)runLookBack;
  int32_t count;
  // The count is read without popping, because BuiltinPopArguments below clears the arguments from
  // the untouched stack.
  memcpy(&count, eval->top - sizeof count, sizeof count);
  // The optional argument's look-back is taken off and the result's put in its place; without an
  // argument 0 is added. Either way the call leaves one entry.
  double entry = count >= 1 ? *--*lookTop : 0;
  RecordLookBack(call, entry);
  *(*lookTop)++ = entry;
  BuiltinPopArguments(eval, call->builtin);
  // One number must stand on the stack as the result, and its value is not known here.
  PushNum(eval, kNaN);
}

BUILTIN_HANDLER(WindowOpen) { TimeWindow(eval, call, kFirst); }
BUILTIN_HANDLER(WindowHigh) { TimeWindow(eval, call, kHighest); }
BUILTIN_HANDLER(WindowLow) { TimeWindow(eval, call, kLowest); }
BUILTIN_HANDLER(WindowClose) { TimeWindow(eval, call, kLast); }
BUILTIN_HANDLER(WindowOpenEx) { TimeWindowScan(eval, call, kFirst); }
BUILTIN_HANDLER(WindowHighEx) { TimeWindowScan(eval, call, kHighest); }
BUILTIN_HANDLER(WindowLowEx) { TimeWindowScan(eval, call, kLowest); }
BUILTIN_HANDLER(WindowCloseEx) { TimeWindowScan(eval, call, kLast); }

BUILTIN_LINK(LinkWindow) {
  auto* s = static_cast<WindowState*>(NewRunBlock(run, sizeof(WindowState)));
  if (!s)
    return ENOMEM;
  call->state = s;
  return 0;
}

}  // namespace builtins
