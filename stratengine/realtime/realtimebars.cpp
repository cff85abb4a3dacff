// Bars from the real-time thread's packed records: conversion and the period rules.
#include <cmath>

#include "stratengine/bases.h"
#include "stratengine/markettime.h"
#include "stratengine/realtime.h"

namespace {

double Pow10(int n) { return std::pow(10.0, n); }

// Days since 1970-01-01 of a yyyymmdd date.
LONGLONG DayNumber(LONG date) {
  // Takes a plain yyyymmdd number, so 20240301 splits into 2024, 3 and 1; the result for it is
  // 19783.
  LONGLONG y = date / 10000;
  const LONGLONG m = date / 100 % 100, d = date % 100;
  // January and February count as the last months of the previous year, which puts the leap day at
  // the end of the counted year, where it shifts no other month.
  y -= m <= 2;
  const LONGLONG era = (y >= 0 ? y : y - 399) / 400;
  const LONGLONG yoe = y - era * 400;
  const LONGLONG doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const LONGLONG doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

// Day 0 was a Thursday, hence the 4. Adding 7 after the first remainder keeps days before 1970
// from giving a negative weekday.
int Weekday(LONGLONG days) { return static_cast<int>(((days % 7) + 7 + 4) % 7); }  // 0 Sunday

// 93015 gives 9 * 3600 + 30 * 60 + 15 = 34215.
int DaySecondsOf(int hhmmss) { return hhmmss / 10000 * 3600 + hhmmss / 100 % 100 * 60 + hhmmss % 100; }

// The session holding a date-time's time of day, -1 none; its start moved by the shift.
int FindSessionOf(const REALTIME_BAR_RULE& rule, LONGLONG when, int* startSec = nullptr, int* endSec = nullptr) {
  const _MARKET_TIME& mt = *rule.sessions;
  const int n = mt.sessionCount < 0 ? 0 : (mt.sessionCount > 5 ? 5 : mt.sessionCount);
  // The date-time carries four digits below the seconds; dropping them and the date leaves hhmmss.
  const int t = DaySecondsOf(static_cast<int>(when % 10000000000LL / 10000));
  for (int i = 0; i < n; ++i) {
    const _MARKET_SESSION& s = mt.sessions[i];
    // The flag filter is skipped for market kind '9' and for sessionFlags equal to 1; otherwise a
    // session must share at least one bit with the rule.
    if (mt.marketKind != '9' && rule.sessionFlags != 1 && (static_cast<ULONG>(s.flags) & rule.sessionFlags) == 0)
      continue;
    int start = DaySecondsOf(s.start) - static_cast<int>(rule.shiftMinutes) * 60;
    // A shift that pulls the start before midnight wraps it to the evening before, which makes the
    // session one that crosses midnight.
    if (start < 0) start += 86400;
    const int end = DaySecondsOf(s.end);
    // When start is not below end the session runs over midnight, so either side of it counts.
    // Both ends are inclusive, and a second shared by two sessions goes to the one listed first.
    const bool inside = start < end ? (t >= start && t <= end) : (t >= start || t <= end);
    if (inside) {
      if (startSec) *startSec = start;
      if (endSec) *endSec = end;
      return i;
    }
  }
  return -1;
}

LONGLONG AtSeconds(LONGLONG date, int seconds) {
  return legacykit::GetNextDtimeBySec(legacykit::MergeDateTime(static_cast<LONG>(date), 0), seconds);
}

}  // namespace

// Returns 0 when both times lie in one session, or when there is at most one session to tell
// apart; -3 when both lie outside; -1 when just the tick does. Any other result is the start time
// for the first bar of the tick's session.
LONGLONG CRealtimeBars::SessionTest(LONGLONG last, LONGLONG tick, const REALTIME_BAR_RULE& rule, LONGLONG period) {
  if (!rule.sessions || rule.sessions->sessionCount <= 1) return 0;
  int start = 0;
  const int sl = FindSessionOf(rule, last);
  const int st = FindSessionOf(rule, tick, &start);
  if (sl == st) return sl < 0 ? -3 : 0;
  if (st < 0) return -1;
  const LONGLONG s = legacykit::GetNextDtimeBySec(AtSeconds(tick / 10000000000LL, start), legacykit::GetShiftTime());
  const LONGLONG d = legacykit::GetDiffrentSecFromDateTime(s, tick);
  // The start is moved forward by whole periods, so a late first tick still lands on the session's
  // grid: with a period of 60 and a tick 150 seconds in, n is 2 and the bar starts at 120.
  const LONGLONG n = period > 0 && d > 0 ? d / period : 0;
  return n > 0 ? legacykit::GetNextDtimeBySec(s, n * period) : s;
}

void CRealtimeBars::MakeBar(const PACKED_UPDATE_DATA& rec, int p, int v, int t, DATA_OBJECT* bar) {
  const UPDATECHART_DATA& r = rec.data;
  *bar = DATA_OBJECT{};
  // Prices are divided by their power of ten while volumes and turnover are multiplied: with p = 2
  // a raw 12345 becomes 123.45, with v = 2 a raw 3 becomes 300.
  const double priceScale = Pow10(p), volumeScale = Pow10(v), turnoverScale = Pow10(t);
  bar->open = r.open / priceScale;
  bar->high = r.high / priceScale;
  bar->low = r.low / priceScale;
  bar->close = r.price / priceScale;
  bar->volume = r.tickVolume * volumeScale;
  bar->amount = r.tickTurnover * turnoverScale;
  bar->openInterest = r.openInterest;
  bar->bids = r.auxValue2;
  bar->asks = r.auxValue1;
  bar->ticks = rec.totalCount;
  bar->downTicks = rec.buyCount;
  bar->upTicks = rec.sellCount;
  bar->upVolume = rec.buyVolume * volumeScale;
  bar->downVolume = rec.sellVolume * volumeScale;
  bar->businessDate = r.tradeDate;
  const LONGLONG when = legacykit::MergeDateTime(static_cast<LONG>(r.date), r.time);
  bar->firstKey = bar->secondKey = bar->alignKey = when;
}

// Open, firstKey, alignKey, basePrice and businessDate stay as the bar's first tick set them.
// Volumes and counts are added, so the tick must carry increments, not running totals.
void CRealtimeBars::MergeTick(DATA_OBJECT& bar, const DATA_OBJECT& tick) {
  bar.secondKey = tick.secondKey;
  if (tick.high > bar.high) bar.high = tick.high;
  if (tick.low < bar.low) bar.low = tick.low;
  bar.close = tick.close;
  bar.openInterest = tick.openInterest;
  bar.bids = tick.bids;
  bar.asks = tick.asks;
  bar.volume += tick.volume;
  bar.amount += tick.amount;
  bar.ticks += tick.ticks;
  bar.downTicks += tick.downTicks;
  bar.upTicks += tick.upTicks;
  bar.upVolume += tick.upVolume;
  bar.downVolume += tick.downVolume;
}

void CRealtimeBars::SetBarEnd(DATA_OBJECT& bar, const REALTIME_BAR_RULE& rule) {
  CMarketTime::ConvertBaseTime(&bar, rule.periodKind, rule.period, rule.sessions, rule.sessionFlags, rule.shiftMinutes,
                               0, 0);
}

int CRealtimeBars::IsAfterLastBar(const DATA_OBJECT& last, const DATA_OBJECT& tick, int nPeriodKind) {
  // A time-based bar ends at its period's end until a tick is merged into it: its start
  // bounds what is older. A tick of the same time is taken: a session tick and its record
  // share their time.
  const bool timeBased = nPeriodKind >= 1 && nPeriodKind <= 5;
  return tick.secondKey >= (timeBased ? last.firstKey : last.secondKey) ? 1 : 0;
}

// Dropping the day leaves yyyymm, so the same month of another year does not match.
int CRealtimeBars::SameMonth(LONG a, LONG b) { return a / 100 == b / 100 ? 1 : 0; }

// Weeks start on Sunday. Within six days, a weekday that has not fallen means no Sunday was
// crossed: Friday 20240301 to Monday 20240304 is 3 days, but 1 < 5, so it is a new week. Dates in
// the wrong order give 0.
int CRealtimeBars::SameWeek(LONG earlier, LONG later) {
  const LONGLONG a = DayNumber(earlier), b = DayNumber(later);
  return b - a >= 0 && b - a <= 6 && Weekday(b) >= Weekday(a) ? 1 : 0;
}

// Returns 1 when the tick was merged into the last bar, 2 when a bar was added, even if flat bars
// went in before it, and 4 when the tick is too old and nothing changed.
int CRealtimeBars::ApplyTickToBars(CDataObjectArray& bars, const DATA_OBJECT& tick, int nUpdateKind,
                                   const REALTIME_BAR_RULE& rule) {
  // Every new bar ends where its period does.
  auto add = [&](DATA_OBJECT bar) {
    SetBarEnd(bar, rule);
    bars.Add(bar);
  };
  if (bars.GetSize() == 0) {
    add(tick);
    return 2;
  }
  DATA_OBJECT& last = bars[bars.GetSize() - 1];
  const int kind = rule.periodKind;
  if (!IsAfterLastBar(last, tick, kind)) return 4;
  const LONG lastDate = static_cast<LONG>(last.businessDate);
  const LONG tickDate = static_cast<LONG>(tick.businessDate);
  if (tickDate != lastDate) {
    if ((kind == 2 && SameMonth(lastDate, tickDate)) || (kind == 3 && SameWeek(lastDate, tickDate))) {
      MergeTick(last, tick);
      return 1;
    }
    add(tick);  // with the record's base price
    return 2;
  }
  // Past this point the business date is unchanged, so day-or-longer style kinds simply grow the
  // last bar; update kinds 1 to 3 do so for every period kind.
  if ((nUpdateKind >= 1 && nUpdateKind <= 3) || kind == 2 || kind == 3 || kind == 4) {
    MergeTick(last, tick);
    return 1;
  }
  if (kind == 1 || kind == 5) {
    const LONGLONG period = rule.period > 0 ? rule.period : 60;
    const LONGLONG session = SessionTest(last.firstKey, tick.secondKey, rule, period);
    if (session > 0) {  // a new session: no flat bars across the break
      DATA_OBJECT bar = tick;
      bar.basePrice = last.basePrice;
      bar.firstKey = bar.alignKey = session;
      add(bar);
      return 2;
    }
    const LONGLONG shift = legacykit::GetShiftTime();
    LONGLONG upTo = legacykit::GetNextDtimeBySec(tick.secondKey, -shift);
    // The tick is outside the sessions but the last bar is inside one, so periods are counted up
    // to that session's end instead of the tick's time. Otherwise a late tick would open bars
    // after the close.
    if (session == -1) {
      int start = 0, end = 0;
      FindSessionOf(rule, last.firstKey, &start, &end);
      const LONGLONG lastDate = last.firstKey / 10000000000LL;
      const int lastSec = DaySecondsOf(static_cast<int>(last.firstKey % 10000000000LL / 10000));
      LONGLONG e = AtSeconds(lastDate, end);
      // For a session of 21:00 to 02:30 and a bar at 23:10, the end falls on the next day. A bar
      // at 01:00 is already on the end's date and needs no extra day.
      if (start >= end && lastSec >= start) e = legacykit::GetNextDtimeBySec(e, 86400);
      upTo = legacykit::GetNextDtimeBySec(e, -shift);
    }
    const LONGLONG d = legacykit::GetDiffrentSecFromDateTime(last.firstKey, upTo);
    const LONGLONG n = d / period;
    // Less than a whole period has passed since the bar's start, so the tick still belongs to it.
    if (n <= 0) {
      MergeTick(last, tick);
      return 1;
    }
    const DATA_OBJECT base = last;  // the array may move while it grows
    if (rule.fillGaps && n > 1 && session != -3) {
      // With d = 150 and a period of 60, n is 2: one flat bar at 60 seconds, then the tick's own
      // bar at 120. Flat bars keep zero volume and tick counts.
      for (LONGLONG i = 1; i < n; ++i) {
        DATA_OBJECT flat{};
        flat.open = flat.high = flat.low = flat.close = base.close;
        flat.openInterest = base.openInterest;
        flat.bids = base.bids;
        flat.asks = base.asks;
        flat.basePrice = base.basePrice;
        flat.businessDate = base.businessDate;
        flat.firstKey = flat.alignKey = legacykit::GetNextDtimeBySec(base.firstKey, i * period);
        add(flat);
      }
    }
    DATA_OBJECT bar = tick;
    bar.basePrice = base.basePrice;
    bar.firstKey = bar.alignKey = legacykit::GetNextDtimeBySec(base.firstKey, n * period);
    add(bar);
    return 2;
  }
  bool complete = false;
  // Completeness is judged on the last bar before the tick is added, so a tick is never split: it
  // goes whole into the old bar or opens the next, and a bar may overshoot its target.
  if (kind == 0) complete = rule.period <= 1 || last.ticks >= rule.period;
  else if (kind == 7) complete = last.volume >= rule.period;
  else if (kind == 8 && rule.changeCounter && !legacykit::IsEqual(tick.close, last.close)) {
    // The counter lives with the caller and persists between ticks. With a period of 3 and a
    // counter of 1, two price changes raise it to 3 and the third opens a bar and resets it to 1.
    // Ticks at an unchanged price are merged without counting.
    if (*rule.changeCounter >= rule.period) {
      *rule.changeCounter = 1;
      complete = true;
    } else {
      ++*rule.changeCounter;
    }
  } else if (kind == 6) {
    const double up = MovePriceUp(last.open, rule.period, rule.priceScale, rule.priceScaleCount);
    const double down = MovePriceDown(last.open, rule.period, rule.priceScale, rule.priceScaleCount);
    // close at or above up, or at or below down
    complete = !legacykit::IsGreatThan(last.close, up) || !legacykit::IsGreatThan(down, last.close);
  }
  if (!complete) {
    MergeTick(last, tick);
    return 1;
  }
  DATA_OBJECT bar = tick;
  bar.basePrice = last.basePrice;
  add(bar);
  return 2;
}

// The scale is a list of pairs, a price bound and then a step; the first pair whose bound passes
// the test supplies the step. It is looked up again for each of the n moves, so a move that
// crosses a bound changes step midway. With no scale or no matching pair the price stays put.
double CRealtimeBars::MovePriceUp(double price, int n, const double* scale, int pairs) {
  for (int k = 0; k < n; ++k) {
    double step = 0;
    for (int i = 0; scale && i < pairs; ++i)
      if (legacykit::IsGreatThan(price, scale[2 * i])) {
        step = scale[2 * i + 1];
        break;
      }
    price += step;
  }
  return price;
}

double CRealtimeBars::MovePriceDown(double price, int n, const double* scale, int pairs) {
  for (int k = 0; k < n; ++k) {
    double step = 0;
    for (int i = 0; scale && i < pairs; ++i)
      if (!legacykit::IsLessThan(price, scale[2 * i])) {
        step = scale[2 * i + 1];
        break;
      }
    price -= step;
  }
  return price;
}

// Here the tick is already a whole bar, so it is stored as it is, without merging or SetBarEnd: -1
// replaces the last bar, 1 appends. Any other count, or -1 on an empty array, returns 0 and
// changes nothing.
int CRealtimeBars::ApplyWholeTick(CDataObjectArray& bars, const DATA_OBJECT& tick, int nTradeCount) {
  if (nTradeCount == -1 && bars.GetSize() > 0) {
    bars[bars.GetSize() - 1] = tick;
    return 1;
  }
  if (nTradeCount == 1) {
    bars.Add(tick);
    return 2;
  }
  return 0;
}
