// The back-test's own exits: the stop settings the formula changes while it runs, the
// maximum-loss, trailing, profit-target and break-even stops along a price segment or at the
// previous bar's close, the inactivity stop, the end-of-day exit and its order housekeeping.
#include <cstring>

#include "formulacore/backtest.h"
#include "formulacore/engine.h"
#include "lists.h"

using namespace backtest;

namespace {

const char* ForcedExitName(int type) {
  switch (type) {
    case kSignalStopLoss: return "StopLoss";
    case kSignalStopTrailing: return "StopTrailing";
    case kSignalStopProfitTarget: return "StopProfitTarget";
    case kSignalStopInactivity: return "StopInactivity";
    case kSignalStopEndOfDay: return "StopEndOfDay";
    case kSignalStopBreakeven: return "StopBreakeven";
    default: return "";
  }
}

// The end time of a bar: its second stamp's time, for minute bars at least the first stamp's
// time plus the interval less one second.
int32_t BarEndTime(const DATA_OBJECT& bar, int periodKind, int periodLength) {
  int32_t end = TimeKeyTime(bar.secondKey);
  if (periodKind == 2) {
    int32_t t = TimeKeyTime(bar.firstKey) + (periodLength % 60) * 100;
    if ((t / 100) % 100 > 59)
      t += 4000;
    t += (periodLength / 60) * 10000 - 1;
    if (t > end)
      end = t;
  }
  return end;
}

}  // namespace

// ---- Settings changed during a run ---------------------------------------------------------

namespace {

template <class Stop>
int ChangeStop(bool atOnce, Stop& inForce, Stop& backup, Stop& pending, int& flag,
               const Stop& value) {
  if (atOnce) {
    backup = inForce;
    inForce = value;
  } else {
    pending = value;
    flag = 1;
  }
  return 1;
}

}  // namespace

#define CHANGE_AT_ONCE \
  (m_calcIndex != MainBarCount() - 1 && (m_runType == 0 || m_runType == 9))

int CStrategy::SetStopLossData(STOP_LOSS stop) {
  return ChangeStop(CHANGE_AT_ONCE, m_trade.StopLoss, m_backup.StopLoss, m_tempStopLoss,
                    m_pendingStopLoss, stop);
}
int CStrategy::SetStopTrailingData(STOP_TRAILING stop) {
  return ChangeStop(CHANGE_AT_ONCE, m_trade.StopTrailing, m_backup.StopTrailing, m_tempTrailing,
                    m_pendingTrailing, stop);
}
int CStrategy::SetStopProfittargetData(STOP_PROFITTARGET stop) {
  return ChangeStop(CHANGE_AT_ONCE, m_trade.StopProfitTarget, m_backup.StopProfitTarget,
                    m_tempProfitTarget, m_pendingProfitTarget, stop);
}
int CStrategy::SetStopInactivityData(STOP_INACTIVITY stop) {
  return ChangeStop(CHANGE_AT_ONCE, m_trade.StopInactivity, m_backup.StopInactivity,
                    m_tempInactivity, m_pendingInactivity, stop);
}
int CStrategy::SetStopEndofdayData(STOP_ENDOFDAY stop) {
  return ChangeStop(CHANGE_AT_ONCE, m_trade.StopEndOfDay, m_backup.StopEndOfDay, m_tempEndOfDay,
                    m_pendingEndOfDay, stop);
}
int CStrategy::SetBreakEvenData(STOP_BREAKEVEN stop) {
  return ChangeStop(CHANGE_AT_ONCE, m_trade.StopBreakEven, m_backup.StopBreakEven,
                    m_tempBreakEven, m_pendingBreakEven, stop);
}

int CStrategy::SetForceExitMethod(int method) {
  if (CHANGE_AT_ONCE) {
    m_previousExitMethod = m_exitMethod;
    m_exitMethod = method;
  } else {
    m_pendingExitMethod = method;
    m_pendingMethod = 1;
  }
  return 1;
}

#undef CHANGE_AT_ONCE

int CStrategy::SetTempStopInfo() {
  m_pendingStopLoss = m_pendingTrailing = m_pendingProfitTarget = 0;
  m_pendingInactivity = m_pendingEndOfDay = m_pendingBreakEven = m_pendingMethod = 0;
  m_pendingExitMethod = -1;
  return 1;
}

int CStrategy::SetStopInfoData() {
  ApplyPendingStops();
  return 1;
}

void CStrategy::ApplyPendingStops() {
  memcpy(reinterpret_cast<uint8_t*>(&m_backup) + kTradeInfoStopPart,
         reinterpret_cast<const uint8_t*>(&m_trade) + kTradeInfoStopPart,
         sizeof(TRADE_INFO) - kTradeInfoStopPart);
  m_previousExitMethod = m_exitMethod;
  if (m_pendingStopLoss)
    m_trade.StopLoss = m_tempStopLoss;
  if (m_pendingTrailing)
    m_trade.StopTrailing = m_tempTrailing;
  if (m_pendingProfitTarget)
    m_trade.StopProfitTarget = m_tempProfitTarget;
  if (m_pendingInactivity)
    m_trade.StopInactivity = m_tempInactivity;
  if (m_pendingEndOfDay)
    m_trade.StopEndOfDay = m_tempEndOfDay;
  if (m_pendingBreakEven)
    m_trade.StopBreakEven = m_tempBreakEven;
  if (m_pendingMethod && m_pendingExitMethod >= 0)
    m_exitMethod = m_pendingExitMethod;
}

// ---- Levels --------------------------------------------------------------------------------

double CStrategy::StopLevelDistance(int unit, double value, double entryPrice,
                                    int openContracts) const {
  if (unit == 0)
    return entryPrice * value / 100;
  if (m_exitMethod == 1 && openContracts > 0)
    return value / openContracts;
  return value;
}

double CStrategy::RoundLevelUp(double price) const {
  double g = GetProfitHokaUnit(price);
  if (price - g >= kTolerance) {
    double tick = GetHokaUnitPrice(g);
    if (tick > 0)
      return g + tick;
  }
  return g;
}

// ---- The stop tests ------------------------------------------------------------------------

bool CStrategy::TestEntryStops(POSITION_INFO* pos, POSITION_CORE* entry, double entryPrice,
                               int openContracts, const Segment& seg, bool atClose,
                               double close, double high, double low, double* price,
                               int* type) {
  const double limit = *price;  // an order's price, or below 0 for none
  bool perPosition = m_exitMethod == 1;
  bool isLong = entry->Side > 0;
  double start = seg.Start();
  bool fired = false;
  auto offer = [&](int stopType, double fill) {
    if (!atClose && limit >= 0 &&
        (seg.rising ? !IsLessThan(limit, fill) : !IsGreatThan(limit, fill)))
      return;  // at the order's price or after it: the order fills first
    if (!fired || (!atClose && (seg.rising ? IsLessThan(*price, fill) : IsGreatThan(*price, fill)))) {
      fired = true;
      *price = fill;
      *type = stopType;
    }
  };
  // A level below the price (a long stop, a short target) or above it (a short stop, a long
  // target): whether the segment or the close reaches it, and the fill.
  auto touch = [&](double level, bool isBelow, double* fill) {
    if (atClose) {
      *fill = close;
      return isBelow ? !IsGreatThan(level, close) : !IsLessThan(level, close);
    }
    if (isBelow) {
      if (IsLessThan(seg.lower, level))
        return false;
      *fill = !IsGreatThan(level, start) ? start : level;
    } else {
      if (IsGreatThan(seg.upper, level))
        return false;
      *fill = !IsLessThan(level, start) ? start : level;
    }
    return true;
  };
  auto below = [&](double level, int stopType) {
    double fill;
    if (touch(level, true, &fill))
      offer(stopType, fill);
  };
  auto above = [&](double level, int stopType) {
    double fill;
    if (touch(level, false, &fill))
      offer(stopType, fill);
  };

  const TRADE_INFO& t = m_trade;
  if (t.StopLoss.Enabled) {
    double d = StopLevelDistance(t.StopLoss.Unit, t.StopLoss.Value, entryPrice, openContracts);
    if (isLong)
      below(GetProfitHokaUnit(entryPrice - d), kSignalStopLoss);
    else
      above(RoundLevelUp(entryPrice + d), kSignalStopLoss);
  }

  double& entryHigh = entry->HighPrice;
  double& entryLow = entry->LowPrice;
  double& high0 = perPosition ? pos->HighPrice : entryHigh;
  double& low0 = perPosition ? pos->LowPrice : entryLow;
  auto raiseHigh = [&](double v) {
    if (v > entryHigh)
      entryHigh = v;
    if (v > pos->HighPrice)
      pos->HighPrice = v;
  };
  auto lowerLow = [&](double v) {
    if (entryLow <= 0 || v < entryLow)
      entryLow = v;
    if (pos->LowPrice <= 0 || v < pos->LowPrice)
      pos->LowPrice = v;
  };
  bool favours = isLong ? seg.rising : !seg.rising;

  if (t.StopTrailing.Enabled) {
    const STOP_TRAILING& s = t.StopTrailing;
    if (atClose) {
      if (isLong)
        raiseHigh(high);
      else
        lowerLow(low);
    } else if (isLong && !seg.rising) {
      raiseHigh(seg.upper);
    } else if (!isLong && seg.rising) {
      lowerLow(seg.lower);
    }
    double a, w;
    if (s.Unit == 0) {
      a = entryPrice * s.ActivationProfit / 100;
      if (s.OfPrice == 1)
        w = (isLong ? high0 : low0) * s.Value / 100;
      else
        w = s.Value * (isLong ? high0 - entryPrice : entryPrice - low0) / 100;
    } else if (perPosition && openContracts > 0) {
      a = s.ActivationProfit / openContracts;
      w = s.Value / openContracts;
    } else {
      a = s.ActivationProfit;
      w = s.Value;
    }
    double best = isLong ? high0 - entryPrice : entryPrice - low0;
    double fill = 0;
    bool hit = best - a >= kTolerance &&
               (isLong ? touch(GetProfitHokaUnit(high0 - w), true, &fill)
                       : touch(RoundLevelUp(low0 + w), false, &fill));
    if (hit) {
      offer(kSignalStopTrailing, fill);
    } else if (!atClose && favours) {
      if (isLong)
        raiseHigh(seg.upper);
      else
        lowerLow(seg.lower);
    }
  }

  if (t.StopProfitTarget.Enabled) {
    double d = StopLevelDistance(t.StopProfitTarget.Unit, t.StopProfitTarget.Value, entryPrice,
                                 openContracts);
    if (isLong)
      above(RoundLevelUp(entryPrice + d), kSignalStopProfitTarget);
    else
      below(GetProfitHokaUnit(entryPrice - d), kSignalStopProfitTarget);
  }

  if (t.StopBreakEven.Enabled) {
    const STOP_BREAKEVEN& s = t.StopBreakEven;
    bool test = true;
    if (atClose) {
      if (isLong)
        raiseHigh(high);
      else
        lowerLow(low);
    } else if (favours) {
      if (isLong)
        raiseHigh(seg.upper);
      else
        lowerLow(seg.lower);
      test = IsEqual(seg.lower, seg.upper);
    } else if (isLong) {
      raiseHigh(seg.upper);
    } else {
      lowerLow(seg.lower);
    }
    if (test) {
      double a = s.Unit == 0 ? entryPrice * s.Value / 100
                 : perPosition && openContracts > 0 ? s.Value / openContracts
                                                    : s.Value;
      double best = isLong ? high0 - entryPrice : entryPrice - low0;
      if (best - a >= kTolerance) {
        if (isLong)
          below(entryPrice, kSignalStopBreakeven);
        else
          above(entryPrice, kSignalStopBreakeven);
      }
    }
  }
  return fired;
}

int CStrategy::MakeForceExitSignal(double limit, Segment& seg, int repeat) {
  if (!OpenPosition())
    return 0;
  bool atClose = limit == -2;
  // Without a price stop in force nothing can fire; a whole-position test still counts the
  // open contracts first.
  if (!PriceStopsInForce(atClose))
    return 0;
  int c = m_calcIndex;
  int timing = m_trade.StopTiming;
  int recordBar = timing == 1 ? c - 1 : c;
  TRADE_INFO inForce = m_trade;
  int methodInForce = m_exitMethod;
  if (atClose) {
    // The test at the close uses each stop as it stood before its latest change.
    memcpy(reinterpret_cast<uint8_t*>(&m_trade) + kTradeInfoStopPart,
           reinterpret_cast<const uint8_t*>(&m_backup) + kTradeInfoStopPart,
           sizeof(TRADE_INFO) - kTradeInfoStopPart);
    m_exitMethod = m_previousExitMethod;
  }
  const DATA_OBJECT* closeBar = PriceBar(recordBar);
  int result = 0;
  if (closeBar && Bar(recordBar)) {
    bool skipFresh = timing == 1;
    // Entries the close test leaves alone: filled on this bar, or at the previous close.
    auto fresh = [&](const POSITION_CORE* e) {
      if (!skipFresh)
        return false;
      if (e->EntryBar == c)
        return true;
      return e->EntrySignal && e->EntrySignal->OrderKind == kOrderAtClose && e->EntryBar == c - 1;
    };
    for (int steps = 0; steps < 100000; ++steps) {
      POSITION_INFO* pos = OpenPosition();
      if (!pos)
        break;
      double price = 0;
      int type = 0;
      POSITION_CORE* chosen = nullptr;
      if (m_exitMethod == 1) {
        double sum = 0;
        int contracts = 0;
        POSITION_CORE* last = nullptr;
        ForEachOpenEntry(pos->Cores, [&](POSITION_CORE* e) {
          sum += e->EntrySignal->Price * e->Contracts;
          contracts += e->Contracts;
          last = e;
        });
        m_openContracts = contracts;
        if (last && contracts > 0) {
          price = atClose ? -1 : limit;
          if (TestEntryStops(pos, last, sum / contracts, contracts, seg, atClose,
                             closeBar->close, closeBar->high, closeBar->low, &price, &type))
            chosen = last;
        }
      } else {
        double bestPrice = 0;
        int bestType = 0;
        for (INT_PTR i = 0; i < SizeOf(pos->Cores); ++i) {
          POSITION_CORE* e = EntryAt(pos->Cores, i);
          if (!IsOpen(e) || !e->EntrySignal || fresh(e))
            continue;
          double p = atClose ? -1 : limit;
          int ty = 0;
          if (!TestEntryStops(pos, e, e->EntrySignal->Price, e->Contracts, seg, atClose,
                              closeBar->close, closeBar->high, closeBar->low, &p, &ty))
            continue;
          if (!chosen ||
              (!atClose && (seg.rising ? IsLessThan(bestPrice, p) : IsGreatThan(bestPrice, p)))) {
            chosen = e;
            bestPrice = p;
            bestType = ty;
          }
        }
        price = bestPrice;
        type = bestType;
      }
      if (!chosen)
        break;
      SetForceExitDEFPosition(pos, chosen, price, type, atClose ? recordBar : c,
                              m_exitMethod == 1, ForcedExitName(type));
      if (repeat) {
        if (m_exitMethod == 1)
          break;
        continue;
      }
      if (!atClose) {
        if (seg.rising)
          seg.lower = price;
        else
          seg.upper = price;
      }
      result = 1;
      break;
    }
  }
  if (atClose) {
    m_trade = inForce;
    m_exitMethod = methodInForce;
  }
  return result;
}

// ---- Recording a forced exit ---------------------------------------------------------------

void CStrategy::SetForceExitDEFPosition(POSITION_INFO* pos, POSITION_CORE* entry, double price,
                                        int type, int recordBar, bool wholePosition,
                                        const char* name) {
  SIGNAL_RESULT* record = Bar(recordBar);
  if (!record)
    return;
  for (INT_PTR i = 0; i < SizeOf(pos->Cores); ++i) {
    POSITION_CORE* e = EntryAt(pos->Cores, i);
    if (!IsOpen(e) || (!wholePosition && e != entry))
      continue;
    SIGNAL_CORE* exit = NewSignal();
    exit->Status = 1;
    exit->Side = e->Side;
    exit->Name = name;
    exit->Type = type;
    exit->OrderKind = kOrderAtClose;
    exit->Price = price;
    exit->Contracts = e->Contracts;
    exit->StatementId = -1;
    pos->Entries -= 1;
    CloseEntryPart(pos, e, exit, e->Contracts, recordBar, record);
    SetStrategyReportData(pos, e);
  }
}

// ---- Inactivity ----------------------------------------------------------------------------

void CStrategy::MakeInactivityForceExitSignal() {
  const STOP_INACTIVITY& s = m_trade.StopInactivity;
  if (!s.Enabled)
    return;
  POSITION_INFO* pos = OpenPosition();
  const DATA_OBJECT* bar = PriceBar(m_calcIndex);
  if (!pos || !bar)
    return;
  int c = m_calcIndex;
  auto moved = [&](const POSITION_CORE* e, double entryPrice, double threshold) {
    return e->Side > 0 ? !IsLessThan(entryPrice + threshold, bar->high)
                       : !IsGreatThan(entryPrice - threshold, bar->low);
  };
  if (m_exitMethod == 1) {
    double sum = 0, held = 0;
    int contracts = 0, entries = 0;
    POSITION_CORE* last = nullptr;
    ForEachOpenEntry(pos->Cores, [&](POSITION_CORE* e) {
      sum += e->EntrySignal->Price * e->Contracts;
      contracts += e->Contracts;
      held += c - e->EntryBar;
      ++entries;
      last = e;
    });
    if (!last || last->InactivityDone || contracts <= 0)
      return;
    double average = sum / contracts;
    double threshold = s.Unit == 0 ? average * s.Value / 100 : s.Value / contracts;
    if (held / entries <= s.Bars) {
      if (moved(last, average, threshold))
        last->InactivityDone = 1;
      return;
    }
    last->InactivityDone = 1;
    SetForceExitDEFPosition(pos, last, bar->open, kSignalStopInactivity, c, true,
                            "StopInactivity");
    return;
  }
  for (INT_PTR i = 0; i < SizeOf(pos->Cores); ++i) {
    POSITION_CORE* e = EntryAt(pos->Cores, i);
    if (!IsOpen(e) || !e->EntrySignal || e->InactivityDone)
      continue;
    if (e->EntryBar == c && e->EntrySignal->OrderKind != kOrderMarket)
      continue;
    double entryPrice = e->EntrySignal->Price;
    double threshold = s.Unit == 0 ? entryPrice * s.Value / 100 : s.Value;
    if (c - e->EntryBar <= s.Bars) {
      if (moved(e, entryPrice, threshold))
        e->InactivityDone = 1;
      continue;
    }
    e->InactivityDone = 1;
    SetForceExitDEFPosition(pos, e, bar->open, kSignalStopInactivity, c, false,
                            "StopInactivity");
  }
}

// ---- End of day ----------------------------------------------------------------------------

void CStrategy::MakeEndOfTheDayForceExitSignal() {
  const STOP_ENDOFDAY& s = m_trade.StopEndOfDay;
  if (!s.Enabled || !IsIntradayData(PeriodKind()))
    return;
  m_endOfDayMarker = s.Time;
  POSITION_INFO* pos = OpenPosition();
  if (!pos)
    return;
  if (s.Time == 0) {
    m_endOfDayMarker = -1;
    return;
  }
  int c = m_calcIndex;
  int b = m_trade.StopTiming == 1 ? c - 1 : c;
  const DATA_OBJECT* bar = PriceBar(b);
  if (!bar)
    return;
  bool reached = TimeKeyTime(bar->firstKey) >= s.Time || TimeKeyTime(bar->secondKey) >= s.Time;
  for (INT_PTR i = 0; i < SizeOf(pos->Cores); ++i) {
    POSITION_CORE* e = EntryAt(pos->Cores, i);
    if (!IsOpen(e))
      continue;
    if (!reached || (m_trade.StopTiming == 1 && e->EntryBar == c)) {
      m_endOfDayMarker = -1;
      continue;
    }
    SetForceExitDEFPosition(pos, e, bar->close, kSignalStopEndOfDay, b, false, "StopEndOfDay");
  }
}

void CStrategy::MakeLastEndOfTheDay(int bar, bool cancelAtClose) {
  const DATA_OBJECT* price = PriceBar(bar);
  SIGNAL_RESULT* record = Bar(bar);
  if (!price || !record)
    return;
  POSITION_INFO* pos = OpenPosition();
  int64_t stamp = BarStamp(bar);
  for (INT_PTR i = 0; pos && i < SizeOf(pos->Cores); ++i) {
    POSITION_CORE* e = EntryAt(pos->Cores, i);
    if (IsOpen(e) && e->EntryStamp <= stamp)
      SetForceExitDEFPosition(pos, e, price->close, kSignalStopEndOfDay, bar, false, "");
  }
  if (cancelAtClose)
    FreeCloseOrders(record->Orders);
}

int CStrategy::ResetEndSegnal() {
  int c = m_calcIndex;
  SIGNAL_RESULT* current = Bar(c);
  if (current && current->Orders)
    SignalSequenceSet(current->Orders, 0);
  const STOP_ENDOFDAY& s = m_trade.StopEndOfDay;
  if (!s.Enabled || s.Time == 0 || c < 1 || !IsIntradayData(PeriodKind()))
    return 1;
  SIGNAL_RESULT* previous = Bar(c - 1);
  const DATA_OBJECT* p = PriceBar(c - 1);
  const DATA_OBJECT* b = PriceBar(c);
  if (!previous || !previous->Orders || !p || !b)
    return 1;
  int kind = PeriodKind();
  int length = m_data->series[0] ? m_data->series[0]->periodLength : 0;
  int32_t t = s.Time;
  if (TimeKeyTime(p->firstKey) >= t || BarEndTime(*p, kind, length) >= t) {
    if (TimeKeyTime(b->firstKey) >= t || TimeKeyTime(b->secondKey) >= t)
      SignalSequenceSet(previous->Orders, 0);
    else
      FreeCloseOrders(previous->Orders);
  } else if (TimeKeyTime(b->firstKey) >= t || BarEndTime(*b, kind, length) >= t) {
    SignalCurrentReSet(previous->Orders);
  }
  return 1;
}
