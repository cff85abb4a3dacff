#pragma once
// What the back-test's sources share: the price tolerance, the twelve order lists of a bar by
// group and kind, and the typed access to the simulator's pointer lists.
#include <cstdint>
#include <cstring>

#include "formulacore/backtest.h"
#include "formulacore/engine.h"

namespace backtest {

constexpr double kTolerance = 1e-10;

// b equals a; b greater than a; b less than a.
inline bool IsEqual(double a, double b) { return (b - a < 0 ? a - b : b - a) < kTolerance; }
inline bool IsGreatThan(double a, double b) { return b - a >= kTolerance; }
inline bool IsLessThan(double a, double b) { return a - b >= kTolerance; }

// Groups of the order lists: 0 Buy, 1 Sell, 2 ExitLong, 3 ExitShort; -1 for other types.
inline int GroupOf(int type) {
  switch (type) {
    case kSignalBuy: return 0;
    case kSignalSell: return 1;
    case kSignalExitLong: return 2;
    case kSignalExitShort: return 3;
    default: return -1;
  }
}
// Lists within a group: 0 at close, 1 market, 2 price (limits and stops); -1 for other kinds.
inline int SlotOf(int kind) {
  switch (kind) {
    case kOrderAtClose: return 0;
    case kOrderMarket: return 1;
    case kOrderLimit:
    case kOrderStop: return 2;
    default: return -1;
  }
}

CPtrArray*& OrderList(SIGNAL_SEQUENCE_CORE* orders, int group, int slot);
int32_t& OrderCount(SIGNAL_SEQUENCE_CORE* orders, int group, int slot);

inline SIGNAL_CORE* CoreAt(const CPtrArray* list, INT_PTR i) {
  return static_cast<SIGNAL_CORE*>(list->GetAt(i));
}
inline POSITION_CORE* EntryAt(const CPtrArray* list, INT_PTR i) {
  return static_cast<POSITION_CORE*>(list->GetAt(i));
}
inline INT_PTR SizeOf(const CPtrArray* list) { return list ? list->GetSize() : 0; }

// Empties a list, keeping its room.
template <class Array>
void Empty(Array& list) {
  if (list.GetSize())
    list.RemoveAt(0, list.GetSize());
}

// An entry is open until an exit is recorded on it.
inline bool IsOpen(const POSITION_CORE* entry) { return entry->ExitSignal == nullptr; }

// f(entry) for each open entry of the list that has its entry signal, in order.
template <class F>
void ForEachOpenEntry(const CPtrArray* entries, F f) {
  for (INT_PTR i = 0; i < SizeOf(entries); ++i) {
    POSITION_CORE* e = EntryAt(entries, i);
    if (IsOpen(e) && e->EntrySignal)
      f(e);
  }
}

}  // namespace backtest

// ---- The simulator's look-ups of every bar ---------------------------------------------------

inline SIGNAL_RESULT* CStrategy::Bar(int index) const {
  if (!m_bars || index < 0 || index >= m_bars->GetSize())
    return nullptr;
  return static_cast<SIGNAL_RESULT*>(m_bars->GetAt(index));
}

inline int CStrategy::MainBarCount() const {
  return m_data && m_data->bars[0] ? m_data->bars[0]->GetSize() : 0;
}

inline const DATA_OBJECT* CStrategy::PriceBar(int index) const {
  if (index < 0 || index >= MainBarCount())
    return nullptr;
  return &(*m_data->bars[0])[index];
}

inline int64_t CStrategy::BarStamp(int index) const {
  const DATA_OBJECT* bar = PriceBar(index);
  if (!bar)
    return -1;
  int64_t stamp;
  memcpy(&stamp, reinterpret_cast<const uint8_t*>(bar) + 8 * m_stampSlot, sizeof stamp);
  return stamp;
}

inline int CStrategy::PeriodKind() const {
  return m_data && m_data->series[0] ? m_data->series[0]->periodKind : 0;
}

inline POSITION_INFO* CStrategy::OpenPosition() const {
  return m_lastPosition && m_lastPosition->Entries > 0 ? m_lastPosition : nullptr;
}

// Whether a price stop can fire in the test at the previous close (atClose) or along the bar:
// one is in force, or the open contracts are summed per position.
inline bool CStrategy::PriceStopsInForce(bool atClose) const {
  const TRADE_INFO& stops = atClose ? m_backup : m_trade;
  return stops.StopLoss.Enabled || stops.StopTrailing.Enabled || stops.StopProfitTarget.Enabled ||
         stops.StopBreakEven.Enabled || (atClose ? m_previousExitMethod : m_exitMethod) == 1;
}
