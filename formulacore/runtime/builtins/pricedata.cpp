// The engine's price data: bar fields by item, past bars, the bar of a moment, the derived
// daily bars with the daily lookup, and the tick size of a price.
#include "formulacore/pricedata.h"

#include <cerrno>
#include <cstring>
#include <new>

#include "formulacore/engine.h"
#include "platform/afxcoll.h"

namespace {

const CArrayEx<DATA_OBJECT>* MainBars(const CData* data) {
  const CArrayEx<DATA_OBJECT>* bars = data->bars[0];
  return bars && bars->GetSize() > 0 ? bars : nullptr;
}

bool CurrentInside(const CData* data, const CArrayEx<DATA_OBJECT>* bars) {
  return data->currentBar >= 0 && data->currentBar < bars->GetSize();
}

// YYYYMMDDHHMMSS of the bar's own date and time.
int64_t BarMoment(const DATA_OBJECT& bar) { return bar.secondKey / 10000; }

int32_t BarDate(const DATA_OBJECT& bar) { return TimeKeyDate(bar.secondKey); }

}  // namespace

int PriceDataSet(CData* data, const SysLangResultInput* input) {
  for (int i = 0; i < kRunSeries; ++i) {
    data->series[i] = input->series[i];
    data->bars[i] = input->bars[i];
    if (SysLangSeriesInfo* info = data->series[i]; info && info->codeCategory >= 48)
      info->codeCategory -= 48;
  }
  delete data->daily;
  data->daily = nullptr;
  if (const CArrayEx<DATA_OBJECT>* bars = MainBars(data))
    data->values[0] = (*bars)[bars->GetSize() - 1].close;
  return 1;
}

int PriceDataItem(const CData* data, const DATA_OBJECT& bar, int32_t item, double* value) {
  if (item == 0) {
    *value = data->currentBar;
    return 1;
  }
  if (item >= 1 && item <= 16) {
    // Fields 1..16 follow the owner's field, 8 bytes each.
    const double* fields = &bar.owner;
    *value = fields[item];
    return 1;
  }
  switch (item) {
    case 201: *value = TimeKeyDate(bar.firstKey); return 1;
    case 202: *value = TimeKeyDate(bar.secondKey); return 1;
    case 203: *value = TimeKeyTime(bar.firstKey); return 1;
    case 204: *value = TimeKeyTime(bar.secondKey); return 1;
    default: return 0;
  }
}

int PriceDataPastItem(const CData* data, int32_t item, int32_t bar, double* value) {
  const CArrayEx<DATA_OBJECT>* bars = MainBars(data);
  if (!bars || !CurrentInside(data, bars))
    return 0;
  if (bar < 0 || bar > data->currentBar) {
    *value = kPriceAbsent;
    return 1;
  }
  return PriceDataItem(data, (*bars)[bar], item, value);
}

int32_t PriceDataBarOf(const CData* data, int32_t date, int32_t time) {
  const CArrayEx<DATA_OBJECT>* bars = MainBars(data);
  if (!bars)
    return -1;
  int64_t moment = int64_t(date) * 1000000 + time;
  int32_t count = bars->GetSize();
  if (!CurrentInside(data, bars) || moment <= BarMoment((*bars)[0]))
    return 0;
  if (count == 1)
    return 0;
  // The first bar in [1, count - 2] at or after the moment, else count - 1.
  int32_t lo = 1, hi = count - 1;
  while (lo < hi) {
    int32_t mid = lo + (hi - lo) / 2;
    if (BarMoment((*bars)[mid]) >= moment)
      hi = mid;
    else
      lo = mid + 1;
  }
  return lo;
}

int PriceDataResultKey(const CData* data, int32_t bar, int32_t slot, int32_t key[2]) {
  key[0] = key[1] = -1;
  const CArrayEx<DATA_OBJECT>* bars = MainBars(data);
  if (!bars || !CurrentInside(data, bars))
    return 0;
  if (bar < 0 || bar > data->currentBar || slot < 0 || slot > 19)
    return 1;
  memcpy(key, reinterpret_cast<const uint8_t*>(&(*bars)[bar]) + 8 * slot, 8);
  return 1;
}

double PriceDataTick(const CData* data, double price, int32_t set) {
  const SysLangSeriesInfo* info = data->series[set < 0 || set >= kRunSeries ? 0 : set];
  const CPtrArray* table = info ? info->tickTable : nullptr;
  if (!table || table->GetSize() == 0)
    return 0.01;
  for (INT_PTR i = 0; i < table->GetSize(); ++i) {
    const double* pair = static_cast<const double*>(table->GetAt(i));
    if (pair && pair[0] > price)
      return pair[1];
  }
  return price / 1000;
}

int PriceDataBuildDaily(CData* data) {
  const CArrayEx<DATA_OBJECT>* bars = data->bars[kRunSeries - 1] ? nullptr : MainBars(data);
  if (!bars)
    return 0;
  delete data->daily;
  data->daily = new (std::nothrow) CArrayEx<DATA_OBJECT>;
  if (!data->daily)
    return errno = ENOMEM;
  DATA_OBJECT day{};
  int32_t started = 0;
  int32_t dayDate = 0;
  auto append = [&]() {
    DATA_OBJECT out{};
    out.open = day.open;
    out.high = day.high;
    out.low = day.low;
    out.close = day.close;
    out.volume = day.volume;
    out.openInterest = day.openInterest;
    out.businessDate = dayDate;
    out.firstKey = out.secondKey = out.alignKey = int64_t(dayDate) * 10000000000LL;
    return data->daily->Add(out) >= 0;
  };
  for (int32_t i = 0; i < bars->GetSize(); ++i) {
    const DATA_OBJECT& bar = (*bars)[i];
    int32_t date = BarDate(bar);
    if (!started || date != dayDate) {
      // The first day of the walk is never appended: it may have begun before the bars.
      if (started > 1 && !append())
        return errno = ENOMEM;
      ++started;
      dayDate = date;
      day = DATA_OBJECT{};
      day.open = bar.open;
      day.high = -1.7976931348623157e308;
      day.low = 1.7976931348623157e308;
    }
    if (bar.high > day.high)
      day.high = bar.high;
    if (bar.low < day.low)
      day.low = bar.low;
    day.close = bar.close;
    day.openInterest = bar.openInterest;
    day.volume += bar.volume;
  }
  if (started > 1 && !append())
    return errno = ENOMEM;
  return 0;
}

int PriceDataDaily(CData* data, int32_t item, int32_t daysBack, int32_t date, double* value) {
  *value = kPriceAbsent;
  const CArrayEx<DATA_OBJECT>* days = data->bars[kRunSeries - 1];
  if (!days) {
    if (!data->daily && PriceDataBuildDaily(data))
      return 0;
    days = data->daily;
  }
  if (!days || days->GetSize() == 0 || daysBack < 0)
    return 0;
  int32_t c = days->GetSize() - 1;
  int32_t lo = 0, hi = c, found = -1;
  while (lo <= hi) {
    int32_t mid = lo + (hi - lo) / 2;
    int32_t d = BarDate((*days)[mid]);
    if (d == date) {
      found = mid;
      break;
    }
    if (d < date)
      lo = mid + 1;
    else
      hi = mid - 1;
  }
  int64_t target;
  if (found >= 0) {
    target = int64_t(found) - daysBack;
  } else {
    target = int64_t(c) - daysBack;
    if (daysBack > 0) {
      if (date < BarDate((*days)[0]))
        return 0;
      // Today is not a daily bar yet: one day back is the last daily bar.
      target += 1;
    }
  }
  if (target < 0 || target > c)
    return 0;
  if (!PriceDataItem(data, (*days)[int32_t(target)], item, value)) {
    *value = kPriceAbsent;
    return 0;
  }
  return 1;
}
