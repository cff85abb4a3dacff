// The back-test simulator's run lifecycle and its order processing: orders received while a
// bar is evaluated, and their completion on the next bar at the close, at the open and along
// the bar's price path.
#include <algorithm>
#include <cstring>
#include <utility>

#include "formulacore/backtest.h"
#include "formulacore/engine.h"
#include "lists.h"

using namespace backtest;

IMPLEMENT_DYNCREATE(CStrategy, CObject)

namespace backtest {

namespace {

struct ListMembers {
  int32_t SIGNAL_SEQUENCE_CORE::*count;
  CPtrArray* SIGNAL_SEQUENCE_CORE::*list;
};
using S = SIGNAL_SEQUENCE_CORE;
const ListMembers kLists[4][3] = {
    {{&S::BuyCloseCount, &S::BuyClose},
     {&S::BuyMarketCount, &S::BuyMarket},
     {&S::BuyPriceCount, &S::BuyPrice}},
    {{&S::SellCloseCount, &S::SellClose},
     {&S::SellMarketCount, &S::SellMarket},
     {&S::SellPriceCount, &S::SellPrice}},
    {{&S::ExitLongCloseCount, &S::ExitLongClose},
     {&S::ExitLongMarketCount, &S::ExitLongMarket},
     {&S::ExitLongPriceCount, &S::ExitLongPrice}},
    {{&S::ExitShortCloseCount, &S::ExitShortClose},
     {&S::ExitShortMarketCount, &S::ExitShortMarket},
     {&S::ExitShortPriceCount, &S::ExitShortPrice}},
};

// A falls-to order fills when the price comes down to it: a Buy or ExitShort limit, a Sell
// or ExitLong stop.
bool FallsTo(const SIGNAL_CORE* order) {
  bool buying = order->Type == kSignalBuy || order->Type == kSignalExitShort;
  return buying ? order->OrderKind == kOrderLimit : order->OrderKind == kOrderStop;
}

}  // namespace

CPtrArray*& OrderList(SIGNAL_SEQUENCE_CORE* orders, int group, int slot) {
  return orders->*kLists[group][slot].list;
}
int32_t& OrderCount(SIGNAL_SEQUENCE_CORE* orders, int group, int slot) {
  return orders->*kLists[group][slot].count;
}

}  // namespace backtest

CStrategy::CStrategy()
    : m_data(nullptr),
      m_runType(0),
      m_calcIndex(0),
      m_runLimit(0),
      m_sequence(0),
      m_exitMethod(0),
      m_pendingExitMethod(-1),
      m_previousExitMethod(0),
      m_openContracts(0),
      m_pendingStopLoss(0),
      m_pendingTrailing(0),
      m_pendingProfitTarget(0),
      m_pendingInactivity(0),
      m_pendingEndOfDay(0),
      m_pendingBreakEven(0),
      m_pendingMethod(0),
      m_tempStopLoss(),
      m_tempTrailing(),
      m_tempProfitTarget(),
      m_tempInactivity(),
      m_tempEndOfDay(),
      m_tempBreakEven(),
      m_resultList(nullptr),
      m_bars(nullptr),
      m_positions(nullptr),
      m_report(nullptr),
      m_runLong(0),
      m_runShort(0),
      m_runAll(0),
      m_peakLong(0),
      m_peakShort(0),
      m_peakAll(0),
      m_endOfDayMarker(0),
      m_copies(nullptr),
      m_stampSlot(19) {
  memset(&m_trade, 0, sizeof m_trade);
  m_trade.FixedContracts = -1;
  m_trade.TradeDirection = 2;
  m_trade.EntryLimit = 20;
  m_trade.ContractLimit = 100000;
  m_trade.ContractUnit = 1;
  m_trade.SlippageMethod = 1;
  m_trade.StopTiming = 1;
  m_trade.StopTrailing.OfPrice = 1;
  m_trade.StopInactivity.Bars = 10;
  m_backup = m_trade;
}

CStrategy::~CStrategy() {
  Clear();
  FreePool();
}

// ---- The pool ------------------------------------------------------------------------------

namespace {

constexpr INT_PTR kListRoom = 4;

// One more record made: its spare list keeps room for every record made.
template <class T>
void Made(std::vector<T*>& spare, size_t& made) {
  if (spare.capacity() < ++made)
    spare.reserve(made * 2);
}

// Room for a few elements, so that a reused list does not grow on its first adds.
template <class Array>
void MakeRoom(Array& list) {
  list.SetSize(kListRoom);
  list.RemoveAt(0, kListRoom);
}

// A record about to be written is asked of memory ahead: the records of a run are spread over
// more memory than the caches hold, and a spare one was last touched a run ago.
template <class T>
void Ahead(const T* p) {
  const char* bytes = reinterpret_cast<const char*>(p);
  for (size_t offset = 0; offset < sizeof(T); offset += 64)
    __builtin_prefetch(bytes + offset, 1);
  __builtin_prefetch(bytes + sizeof(T) - 1, 1);
}

// The next spare record of a kind, taken by a later call, asked of memory now.
template <class T>
void NextAhead(const std::vector<T*>& spare) {
  if (!spare.empty())
    Ahead(spare.back());
}

}  // namespace

SIGNAL_CORE* CStrategy::NewSignal() {
  if (m_spareSignals.empty()) {
    Made(m_spareSignals, m_madeSignals);
    return new SIGNAL_CORE();
  }
  SIGNAL_CORE* order = m_spareSignals.back();
  m_spareSignals.pop_back();
  NextAhead(m_spareSignals);
  // Zeroed when taken, as it is about to be written; the strings keep their room.
  order->Status = order->Side = order->Type = order->OrderKind = 0;
  order->Price = 0;
  order->Contracts = order->QuantityMode = order->StatementId = order->Sequence = 0;
  order->Name.Empty();
  order->FromEntry.Empty();
  order->Entry = nullptr;
  return order;
}

void CStrategy::FreeSignal(SIGNAL_CORE* order) {
  if (order)
    m_spareSignals.push_back(order);
}

POSITION_CORE* CStrategy::NewEntry() {
  if (m_spareEntries.empty()) {
    Made(m_spareEntries, m_madeEntries);
    auto* entry = new POSITION_CORE();
    MakeRoom(entry->ExitedBy);
    return entry;
  }
  POSITION_CORE* entry = m_spareEntries.back();
  m_spareEntries.pop_back();
  NextAhead(m_spareEntries);
  return entry;
}

POSITION_INFO* CStrategy::NewPosition() {
  if (m_sparePositions.empty()) {
    Made(m_sparePositions, m_madePositions);
    auto* pos = new POSITION_INFO();
    pos->Cores = NewList();
    return pos;
  }
  POSITION_INFO* pos = m_sparePositions.back();
  m_sparePositions.pop_back();
  NextAhead(m_sparePositions);
  return pos;
}

CPtrArray* CStrategy::NewList() {
  if (m_spareLists.empty()) {
    Made(m_spareLists, m_madeLists);
    auto* list = new CPtrArray;
    MakeRoom(*list);
    return list;
  }
  CPtrArray* list = m_spareLists.back();
  m_spareLists.pop_back();
  NextAhead(m_spareLists);
  return list;
}

void CStrategy::FreeList(CPtrArray*& list) {
  if (!list)
    return;
  Empty(*list);
  m_spareLists.push_back(list);
  list = nullptr;
}

CPtrArray* CStrategy::TakeKept(CPtrArray*& kept) {
  CPtrArray* list = kept ? kept : new CPtrArray;
  kept = nullptr;
  return list;
}

void CStrategy::Keep(CPtrArray*& list, CPtrArray*& kept) {
  if (!list)
    return;
  Empty(*list);
  if (kept)
    delete kept;
  kept = list;
  list = nullptr;
}

void CStrategy::TakePool(CStrategy& from) {
  if (&from == this)
    return;
  Clear();
  FreePool();
  from.Clear();
  m_records.swap(from.m_records);
  m_spareOrders.swap(from.m_spareOrders);
  m_spareSignals.swap(from.m_spareSignals);
  m_spareEntries.swap(from.m_spareEntries);
  m_sparePositions.swap(from.m_sparePositions);
  m_spareLists.swap(from.m_spareLists);
  m_touched.swap(from.m_touched);
  std::swap(m_madeOrders, from.m_madeOrders);
  std::swap(m_madeSignals, from.m_madeSignals);
  std::swap(m_madeEntries, from.m_madeEntries);
  std::swap(m_madePositions, from.m_madePositions);
  std::swap(m_madeLists, from.m_madeLists);
  std::swap(m_keptBars, from.m_keptBars);
  std::swap(m_keptResultList, from.m_keptResultList);
  std::swap(m_keptPositions, from.m_keptPositions);
  std::swap(m_keptCopies, from.m_keptCopies);
  std::swap(m_keptReport, from.m_keptReport);
}

void CStrategy::FreePool() {
  for (SIGNAL_SEQUENCE_CORE* orders : m_spareOrders) {
    for (int g = 0; g < 4; ++g)
      for (int k = 0; k < 3; ++k)
        delete OrderList(orders, g, k);
    delete orders;
  }
  m_spareOrders.clear();
  for (SIGNAL_CORE* order : m_spareSignals)
    delete order;
  m_spareSignals.clear();
  for (POSITION_CORE* entry : m_spareEntries)
    delete entry;
  m_spareEntries.clear();
  for (POSITION_INFO* pos : m_sparePositions) {
    delete pos->Cores;
    delete pos;
  }
  m_sparePositions.clear();
  for (CPtrArray* list : m_spareLists)
    delete list;
  m_spareLists.clear();
  m_madeOrders = m_madeSignals = m_madeEntries = m_madePositions = m_madeLists = 0;
  for (CPtrArray** kept : {&m_keptBars, &m_keptResultList, &m_keptPositions, &m_keptCopies}) {
    delete *kept;
    *kept = nullptr;
  }
  delete m_keptReport;
  m_keptReport = nullptr;
}

// ---- Lists ---------------------------------------------------------------------------------

void CStrategy::DeleteSignalCoreArray(CPtrArray* list) {
  if (!list)
    return;
  for (INT_PTR i = 0; i < list->GetSize(); ++i)
    FreeSignal(CoreAt(list, i));
  Empty(*list);
}

void CStrategy::SyncCounts(SIGNAL_SEQUENCE_CORE* orders) {
  for (int g = 0; g < 4; ++g)
    for (int k = 0; k < 3; ++k)
      OrderCount(orders, g, k) = int32_t(SizeOf(OrderList(orders, g, k)));
}

int CStrategy::SignalSequenceSet(SIGNAL_SEQUENCE_CORE*& orders, int create) {
  if (create) {
    if (!orders && !m_spareOrders.empty()) {
      // FreeOrders gave it back with its lists emptied and its counts 0.
      orders = m_spareOrders.back();
      m_spareOrders.pop_back();
      return 1;
    }
    if (!orders) {
      Made(m_spareOrders, m_madeOrders);
      orders = new SIGNAL_SEQUENCE_CORE;
      memset(orders, 0, sizeof *orders);
    }
    for (int g = 0; g < 4; ++g)
      for (int k = 0; k < 3; ++k) {
        CPtrArray*& list = OrderList(orders, g, k);
        if (list)
          DeleteSignalCoreArray(list);
        else
          list = NewList();
        OrderCount(orders, g, k) = 0;
      }
    return 1;
  }
  if (!orders)
    return 1;
  for (int g = 0; g < 4; ++g)
    for (int k = 0; k < 3; ++k) {
      DeleteSignalCoreArray(OrderList(orders, g, k));
      OrderCount(orders, g, k) = 0;
    }
  return 1;
}

void CStrategy::FreeOrders(SIGNAL_SEQUENCE_CORE*& orders) {
  if (!orders)
    return;
  SignalSequenceSet(orders, 0);
  m_spareOrders.push_back(orders);
  orders = nullptr;
}

void CStrategy::SignalCurrentReSet(SIGNAL_SEQUENCE_CORE* orders) {
  if (!orders)
    return;
  for (int g = 0; g < 4; ++g) {
    DeleteSignalCoreArray(OrderList(orders, g, 2));
    OrderCount(orders, g, 2) = 0;
  }
}

void CStrategy::FreeCloseOrders(SIGNAL_SEQUENCE_CORE* orders) {
  if (!orders)
    return;
  for (int g = 0; g < 4; ++g) {
    DeleteSignalCoreArray(OrderList(orders, g, 0));
    OrderCount(orders, g, 0) = 0;
  }
}

CPtrArray* CStrategy::FillsOf(SIGNAL_RESULT* bar) {
  if (!bar->Fills) {
    bar->Fills = NewList();
    m_touched.push_back(bar);
  }
  return bar->Fills;
}

CPtrArray* CStrategy::AddFill(SIGNAL_RESULT* bar, SIGNAL_CORE* fill) {
  FillsOf(bar)->Add(fill);
  return bar->Fills;
}

void CStrategy::RegisterCopy(SIGNAL_CORE* copy) {
  if (!m_copies)
    m_copies = TakeKept(m_keptCopies);
  m_copies->Add(copy);
}

// ---- Bars ----------------------------------------------------------------------------------

int CStrategy::BarCount() const { return int(SizeOf(m_bars)); }

double CStrategy::GetCurrentClose() const {
  const DATA_OBJECT* bar = PriceBar(m_calcIndex);
  return bar ? bar->close : 0;
}

void CStrategy::SetStampSlot(int slot) {
  if (slot >= 17 && slot <= 19)
    m_stampSlot = slot;
}

// ---- Run lifecycle -------------------------------------------------------------------------

int CStrategy::Create(CData* data, int bars, int runType) {
  if (!data || bars <= 0)
    return 0;
  Clear();
  m_data = data;
  m_runType = runType;
  m_calcIndex = m_runLimit = m_sequence = 0;
  m_bars = TakeKept(m_keptBars);
  m_bars->SetSize(bars);
  m_records.resize(size_t(bars));
  // One pass zeroes the records of the run before and points the bars at them.
  void** slots = m_bars->GetData();
  for (SIGNAL_RESULT& record : m_records) {
    record = SIGNAL_RESULT{};
    *slots++ = &record;
  }
  m_resultList = TakeKept(m_keptResultList);
  m_resultList->Add(m_bars);
  m_positions = TakeKept(m_keptPositions);
  m_copies = TakeKept(m_keptCopies);
  if (m_keptReport) {
    m_report = m_keptReport;
    m_keptReport = nullptr;
    *m_report = STRATEGY_REPORT{};
  } else {
    m_report = new STRATEGY_REPORT();
  }
  m_runLong = m_runShort = m_runAll = 0;
  m_peakLong = m_peakShort = m_peakAll = 0;
  m_openContracts = 0;
  return 1;
}

// Everything of the run goes back to the pool.
void CStrategy::Clear() {
  // The records are asked of memory a few steps ahead, each level once the one that points to
  // it is at hand.
  const size_t touched = m_touched.size();
  for (size_t i = 0; i < touched; ++i) {
    if (i + 16 < touched)
      Ahead(m_touched[i + 16]);
    if (i + 8 < touched && m_touched[i + 8]->Fills)
      Ahead(m_touched[i + 8]->Fills);
    if (i + 4 < touched && m_touched[i + 4]->Fills)
      __builtin_prefetch(m_touched[i + 4]->Fills->GetData());
    SIGNAL_RESULT* bar = m_touched[i];
    DeleteSignalCoreArray(bar->Fills);
    FreeList(bar->Fills);
    FreeOrders(bar->Orders);
  }
  m_touched.clear();
  m_lastPosition = nullptr;
  Keep(m_bars, m_keptBars);
  Keep(m_resultList, m_keptResultList);
  const INT_PTR positions = SizeOf(m_positions);
  auto positionAt = [&](INT_PTR i) { return static_cast<POSITION_INFO*>(m_positions->GetAt(i)); };
  for (INT_PTR i = 0; i < positions; ++i) {
    if (i + 16 < positions)
      Ahead(positionAt(i + 16));
    if (i + 8 < positions && positionAt(i + 8)->Cores)
      Ahead(positionAt(i + 8)->Cores);
    if (i + 4 < positions && SizeOf(positionAt(i + 4)->Cores))
      __builtin_prefetch(positionAt(i + 4)->Cores->GetData());
    if (i + 2 < positions && SizeOf(positionAt(i + 2)->Cores))
      Ahead(EntryAt(positionAt(i + 2)->Cores, 0));
    POSITION_INFO* pos = positionAt(i);
    for (INT_PTR k = 0; k < SizeOf(pos->Cores); ++k) {
      POSITION_CORE* entry = EntryAt(pos->Cores, k);
      // Zeroed, keeping the room of its statement list.
      Empty(entry->ExitedBy);
      entry->Side = entry->InactivityDone = entry->BarsHeld = 0;
      entry->HighPrice = entry->LowPrice = 0;
      entry->Profit = APPRAISAL_PROFIT{};
      entry->SplitFrom = entry->Contracts = entry->EntryBar = entry->ExitBar = 0;
      entry->EntryStamp = entry->ExitStamp = 0;
      entry->EntrySignal = entry->ExitSignal = nullptr;
      entry->Owner = nullptr;
      m_spareEntries.push_back(entry);
    }
    // Zeroed, keeping its entry list and the room of its names.
    CPtrArray* cores = pos->Cores;
    if (cores)
      Empty(*cores);
    else
      cores = NewList();
    CString entryName = static_cast<CString&&>(pos->EntryName);
    CString exitName = static_cast<CString&&>(pos->ExitName);
    entryName.Empty();
    exitName.Empty();
    *pos = POSITION_INFO();
    pos->EntryName = static_cast<CString&&>(entryName);
    pos->ExitName = static_cast<CString&&>(exitName);
    pos->Cores = cores;
    m_sparePositions.push_back(pos);
  }
  Keep(m_positions, m_keptPositions);
  DeleteSignalCoreArray(m_copies);
  Keep(m_copies, m_keptCopies);
  if (m_report) {
    delete m_keptReport;
    m_keptReport = m_report;
    m_report = nullptr;
  }
  m_sequence = 0;
}

int CStrategy::Append(int count) {
  if (!m_bars)
    return 1;
  // The records match the bars one for one since Create.
  for (int i = 0; i < count && BarCount() < MainBarCount(); ++i) {
    m_records.emplace_back();
    m_bars->Add(&m_records.back());
  }
  return 1;
}

void CStrategy::InitIndex() { m_calcIndex = m_runLimit = 0; }

int CStrategy::SetIndex(int index) {
  if (!m_bars || index < 0 || index > BarCount() - 1)
    return 0;
  m_runLimit = index;
  return 1;
}

void CStrategy::IncIndex(int n) {
  m_runLimit += n;
  int last = BarCount() - 1;
  if (m_runLimit > last)
    m_runLimit = last < 0 ? 0 : last;
}

void CStrategy::DecIndex(int n) {
  m_runLimit -= n;
  if (m_runLimit < 0)
    m_runLimit = 0;
}

SIGNAL_RESULT* CStrategy::GetSignalResult() { return Bar(m_calcIndex); }

int CStrategy::SetCalcIndex(int bar, int runType) {
  SIGNAL_RESULT* result = Bar(bar);
  if (!result)
    return 0;
  m_calcIndex = bar;
  m_runType = runType;
  result->Stamp = BarStamp(bar);
  return 1;
}

// ---- Receiving orders ----------------------------------------------------------------------

int CStrategy::SetSigFuncFuncCall(SIGNAL_CORE* order) {
  if (!order || order->Contracts == 0)
    return 0;
  SIGNAL_RESULT* bar = Bar(m_calcIndex);
  int group = GroupOf(order->Type);
  int slot = SlotOf(order->OrderKind);
  if (!bar || group < 0 || slot < 0)
    return 0;
  FillsOf(bar);
  if (!bar->Orders)
    SignalSequenceSet(bar->Orders, 1);
  // A statement that fires again replaces its earlier order in place.
  static const int kSearch[3] = {1, 0, 2};
  for (int s : kSearch) {
    CPtrArray* list = OrderList(bar->Orders, group, s);
    for (INT_PTR i = 0; i < list->GetSize(); ++i)
      if (CoreAt(list, i)->StatementId == order->StatementId) {
        FreeSignal(CoreAt(list, i));
        list->SetAt(i, order);
        return 1;
      }
  }
  OrderList(bar->Orders, group, slot)->Add(order);
  OrderCount(bar->Orders, group, slot) += 1;
  return 1;
}

// ---- Processing one bar --------------------------------------------------------------------

int CStrategy::MakeSignal(int runType, int bar) {
  if (bar > m_runLimit || bar < 0 || !Bar(bar))
    return 0;
  m_runType = runType;
  if (m_calcIndex != 0 && bar == m_calcIndex && (runType == 0 || runType == 9)) {
    ResetEndSegnal();
    return 1;
  }
  m_calcIndex = bar;
  SetTempStopInfo();
  SIGNAL_RESULT* current = Bar(bar);
  current->Stamp = BarStamp(bar);
  // A bar a few ahead is asked of memory: its prices and its stamp.
  if (const DATA_OBJECT* ahead = PriceBar(bar + 4)) {
    __builtin_prefetch(ahead);
    __builtin_prefetch(reinterpret_cast<const uint8_t*>(ahead) + 8 * m_stampSlot);
  }
  if (runType == 2 && PeriodKind() == 0 && bar > 0) {
    // Tick bars are restamped as they grow: the previous bar's fills take its stamp again.
    SIGNAL_RESULT* previous = Bar(bar - 1);
    int64_t stamp = BarStamp(bar - 1);
    for (INT_PTR i = 0; i < SizeOf(previous->Fills); ++i) {
      SIGNAL_CORE* fill = CoreAt(previous->Fills, i);
      POSITION_CORE* entry = fill->Entry;
      if (!entry)
        continue;
      POSITION_INFO* pos = entry->Owner;
      if (fill->Type == kSignalBuy || fill->Type == kSignalSell) {
        entry->EntryStamp = stamp;
        if (pos && SizeOf(pos->Cores) && EntryAt(pos->Cores, 0) == entry)
          pos->EntryStamp = stamp;
      } else {
        entry->ExitStamp = stamp;
        if (pos && pos->Entries == 0 && pos->ExitBar == bar - 1)
          pos->ExitStamp = stamp;
      }
    }
  }
  ResetEndSegnal();
  if (!CompleteRegularSignal(runType))
    return 0;
  CalcPositionInfoData(current);
  return 1;
}

bool CStrategy::EnterWith(SIGNAL_CORE* order, double price, SIGNAL_RESULT* record) {
  order->Price = price;
  return SetEnterDEFPosition(order, record, order->Type) != 0;
}

namespace {

SIGNAL_CORE* TakeFirst(CPtrArray* list) {
  SIGNAL_CORE* order = CoreAt(list, 0);
  list->RemoveAt(0);
  return order;
}

}  // namespace

void CStrategy::RunFixedPhase(SIGNAL_SEQUENCE_CORE* orders, bool atClose, double price,
                              SIGNAL_RESULT* record) {
  int slot = atClose ? 0 : 1;
  CPtrArray* buys = OrderList(orders, 0, slot);
  CPtrArray* sells = OrderList(orders, 1, slot);
  CPtrArray* exitLongs = OrderList(orders, 2, slot);
  CPtrArray* exitShorts = OrderList(orders, 3, slot);
  bool pyramid = m_trade.PyramidingMode != 0;
  int side = GetCurrentPosition();
  INT_PTR skip = 0;
  // Every step takes an order out of a list or ends the phase; the bound only guards.
  for (int steps = 0; steps < 1000000; ++steps) {
    if (side == 0) {
      if (buys->GetSize()) {
        SIGNAL_CORE* order = TakeFirst(buys);
        if (EnterWith(order, price, record))
          side = 1;
        else
          FreeSignal(order);
      } else if (sells->GetSize()) {
        SIGNAL_CORE* order = TakeFirst(sells);
        if (EnterWith(order, price, record))
          side = -1;
        else
          FreeSignal(order);
      } else {
        break;
      }
    } else if (side == 1) {
      if (pyramid && skip < buys->GetSize()) {
        SIGNAL_CORE* order = CoreAt(buys, skip);
        if (EnterWith(order, price, record)) {
          buys->RemoveAt(skip);
          skip = 0;
        } else {
          ++skip;
        }
      } else if (sells->GetSize()) {
        SIGNAL_CORE* order = TakeFirst(sells);
        order->Price = price;
        SetExitDEFPosition(order, record, kSignalExitLong, 1);
        side = EnterWith(order, price, record) ? -1 : 0;
        if (side == 0)
          FreeSignal(order);
      } else if (exitLongs->GetSize()) {
        for (INT_PTR i = 0; i < exitLongs->GetSize(); ++i) {
          CoreAt(exitLongs, i)->Price = price;
          SetExitDEFPosition(CoreAt(exitLongs, i), record, kSignalExitLong, 0);
        }
        side = GetCurrentPosition();
        if (side == 1)
          break;
      } else {
        break;
      }
    } else {
      if (buys->GetSize()) {
        SIGNAL_CORE* order = TakeFirst(buys);
        order->Price = price;
        SetExitDEFPosition(order, record, kSignalExitShort, 1);
        side = EnterWith(order, price, record) ? 1 : 0;
        if (side == 0)
          FreeSignal(order);
      } else if (pyramid && skip < sells->GetSize()) {
        SIGNAL_CORE* order = CoreAt(sells, skip);
        if (EnterWith(order, price, record)) {
          sells->RemoveAt(skip);
          skip = 0;
        } else {
          ++skip;
        }
      } else if (exitShorts->GetSize()) {
        for (INT_PTR i = 0; i < exitShorts->GetSize(); ++i) {
          CoreAt(exitShorts, i)->Price = price;
          SetExitDEFPosition(CoreAt(exitShorts, i), record, kSignalExitShort, 0);
        }
        side = GetCurrentPosition();
        if (side == -1)
          break;
      } else {
        break;
      }
    }
  }
  SyncCounts(orders);
}

void CStrategy::PricePath(int bar, Segment out[3], int* count) const {
  const DATA_OBJECT* b = PriceBar(bar);
  if (m_runType == 1 || m_runType == 2) {
    out[0] = {b->close, b->close, true};
    *count = 1;
    return;
  }
  double o = b->open, h = b->high, l = b->low, c = b->close;
  *count = 3;
  if ((o - l) - (h - o) >= kTolerance) {
    // The open is nearer the high.
    out[0] = {o, h, true};
    out[1] = {l, h, false};
    out[2] = {l, c, true};
  } else {
    out[0] = {l, o, false};
    out[1] = {l, h, true};
    out[2] = {c, h, false};
  }
}

int CStrategy::CompleteRegularSignal(int runType) {
  m_runType = runType;
  int c = m_calcIndex;
  SIGNAL_RESULT* current = Bar(c);
  if (!current || !PriceBar(c))
    return 0;
  if (c == 0) {
    current->Position = GetCurrentPosition() * (OpenPosition() ? OpenPosition()->Contracts : 0);
    return 1;
  }
  SIGNAL_RESULT* previous = Bar(c - 1);
  if (c >= 2)
    FreeOrders(Bar(c - 2)->Orders);
  // At the last bar of a trading day the open entries close at its close.
  if (m_trade.StopEndOfDay.Enabled && m_trade.StopEndOfDay.Time == 0 &&
      IsIntradayData(PeriodKind()) &&
      TimeKeyDate(PriceBar(c)->secondKey) != TimeKeyDate(PriceBar(c - 1)->secondKey))
    MakeLastEndOfTheDay(c - 1, true);

  SIGNAL_SEQUENCE_CORE* orders = previous->Orders;
  if (orders) {
    RunFixedPhase(orders, true, PriceBar(c - 1)->close, previous);
    if (m_trade.StopTiming == 1 && OpenPosition()) {
      Segment none = {0, 0, true};
      if (PriceStopsInForce(true))
        MakeForceExitSignal(-2, none, 1);
      MakeEndOfTheDayForceExitSignal();
    }
    FreeCloseOrders(orders);
    RunFixedPhase(orders, false, PriceBar(c)->open, current);
    for (int g = 0; g < 4; ++g) {
      DeleteSignalCoreArray(OrderList(orders, g, 1));
      OrderCount(orders, g, 1) = 0;
    }
    if (OpenPosition())
      MakeInactivityForceExitSignal();
    // Without price orders, and without stops tested inside the bar, the walk along the bar
    // would only count the lists.
    bool pricedOrders = false;
    for (int g = 0; g < 4; ++g)
      pricedOrders = pricedOrders || OrderList(orders, g, 2)->GetSize() != 0;
    if (pricedOrders || (m_trade.StopTiming == 0 && OpenPosition())) {
      Segment path[3];
      int count = 0;
      PricePath(c, path, &count);
      for (int i = 0; i < count; ++i)
        SetTimeSequenceSignal(orders, current, path[i]);
    } else {
      SyncCounts(orders);
    }
  } else if (OpenPosition()) {
    // The stop tests that cannot fire, their settings off, are not called.
    if (m_trade.StopInactivity.Enabled)
      MakeInactivityForceExitSignal();
    if (m_trade.StopTiming == 1) {
      Segment none = {0, 0, true};
      if (PriceStopsInForce(true))
        MakeForceExitSignal(-2, none, 1);
    } else if (PriceStopsInForce(false)) {
      Segment path[3];
      int count = 0;
      PricePath(c, path, &count);
      for (int i = 0; i < count; ++i)
        MakeForceExitSignal(-1, path[i], 1);
    }
  }
  if (m_trade.StopEndOfDay.Enabled)
    MakeEndOfTheDayForceExitSignal();
  POSITION_INFO* pos = OpenPosition();
  current->Position = pos ? pos->Side * pos->Contracts : 0;
  return 1;
}

// ---- Price orders along a segment ----------------------------------------------------------

bool CStrategy::IsPossiblePyramidingContracts(const SIGNAL_CORE* order) const {
  POSITION_INFO* pos = OpenPosition();
  if (!pos)
    return true;
  return m_trade.EntryLimit >= pos->Entries + 1 &&
         int64_t(m_trade.ContractLimit) >= int64_t(pos->Contracts) + order->Contracts;
}

SIGNAL_CORE* CStrategy::BestOrder(CPtrArray* list, const Segment& seg, bool pyramid,
                                  int* index) {
  SIGNAL_CORE* best = nullptr;
  double start = seg.Start();
  for (INT_PTR i = 0; i < list->GetSize(); ++i) {
    SIGNAL_CORE* order = CoreAt(list, i);
    if (order->Status == 1 || (pyramid && !IsPossiblePyramidingContracts(order)))
      continue;
    double p = order->Price;
    if (FallsTo(order)) {
      if (IsLessThan(seg.lower, p))
        continue;
      if (!IsGreatThan(p, start)) {
        // The price is at or through the level when the segment starts.
        order->Price = start;
        *index = int(i);
        return order;
      }
    } else {
      if (IsGreatThan(seg.upper, p))
        continue;
      if (!IsLessThan(p, start)) {
        order->Price = start;
        *index = int(i);
        return order;
      }
    }
    if (!best || (seg.rising ? IsLessThan(best->Price, p) : IsGreatThan(best->Price, p))) {
      best = order;
      *index = int(i);
    }
  }
  return best;
}

void CStrategy::SetTimeSequenceSignal(SIGNAL_SEQUENCE_CORE* orders, SIGNAL_RESULT* record,
                                      Segment seg) {
  bool pyramid = m_trade.PyramidingMode != 0;
  for (int steps = 0; steps < 1000000; ++steps) {
    int side = GetCurrentPosition();
    struct Candidate {
      SIGNAL_CORE* order;
      int group;
      int index;
    } found[3];
    int n = 0;
    auto collect = [&](int group, bool pre) {
      int index = -1;
      SIGNAL_CORE* order = BestOrder(OrderList(orders, group, 2), seg, pre, &index);
      if (order)
        found[n++] = {order, group, index};
    };
    if (side != 1 || pyramid)
      collect(0, side == 1);
    if (side != -1 || pyramid)
      collect(1, side == -1);
    if (side == 1)
      collect(2, false);
    else if (side == -1)
      collect(3, false);
    Candidate* winner = nullptr;
    for (int i = 0; i < n; ++i) {
      // Ties keep the earlier candidate: entries before exits, the Buy before the Sell.
      if (!winner || (seg.rising ? IsLessThan(winner->order->Price, found[i].order->Price)
                                 : IsGreatThan(winner->order->Price, found[i].order->Price)))
        winner = &found[i];
    }
    bool stopsInBar = m_trade.StopTiming == 0 && side != 0;
    if (!winner) {
      if (stopsInBar && MakeForceExitSignal(-1, seg, 0))
        continue;
      break;
    }
    if (stopsInBar && MakeForceExitSignal(winner->order->Price, seg, 0))
      continue;
    SIGNAL_CORE* order = winner->order;
    CPtrArray* list = OrderList(orders, winner->group, 2);
    order->Price = GetHokaUpDownPrice(order->Type, order->OrderKind, order->Price);
    order->Status = 1;
    double price = order->Price;
    if (winner->group <= 1) {
      list->RemoveAt(winner->index);
      if (winner->group == 0 && side == -1)
        SetExitDEFPosition(order, record, kSignalExitShort, 1);
      else if (winner->group == 1 && side == 1)
        SetExitDEFPosition(order, record, kSignalExitLong, 1);
      if (!SetEnterDEFPosition(order, record, order->Type))
        FreeSignal(order);
    } else {
      SetExitDEFPosition(order, record, winner->group == 2 ? kSignalExitLong : kSignalExitShort,
                         0);
      if (order->Contracts <= 0) {
        list->RemoveAt(winner->index);
        FreeSignal(order);
      }
    }
    SyncCounts(orders);
    // The rest of the segment starts at the fill.
    if (seg.rising)
      seg.lower = price < seg.lower ? seg.lower : price > seg.upper ? seg.upper : price;
    else
      seg.upper = price > seg.upper ? seg.upper : price < seg.lower ? seg.lower : price;
  }
  for (int g = 2; g < 4; ++g) {
    CPtrArray* list = OrderList(orders, g, 2);
    for (INT_PTR i = 0; i < list->GetSize(); ++i)
      CoreAt(list, i)->Status = 0;
  }
  SyncCounts(orders);
}

// ---- The last bar --------------------------------------------------------------------------

void CStrategy::AdjustSignal() {
  int c = m_calcIndex;
  if (c == 0)
    return;
  int last = MainBarCount() - 1;
  if (m_runType == 9 && c == last && m_trade.StopEndOfDay.Enabled &&
      m_trade.StopEndOfDay.Time == 0 && IsIntradayData(PeriodKind()))
    MakeLastEndOfTheDay(c, false);
  SIGNAL_RESULT* bar = Bar(c);
  if (c == last && bar && bar->Orders)
    MarkLastBarOrders();
}

void CStrategy::MarkLastBarOrders() {
  SIGNAL_SEQUENCE_CORE* orders = Bar(m_calcIndex)->Orders;
  CPtrArray* buys = orders->BuyClose;
  CPtrArray* sells = orders->SellClose;
  CPtrArray* exitLongs = orders->ExitLongClose;
  CPtrArray* exitShorts = orders->ExitShortClose;
  int direction = m_trade.TradeDirection;
  int side = GetCurrentPosition();
  INT_PTR j = 0, i = 0;
  for (int steps = 0; steps < 1000000; ++steps) {
    bool sellStep = false;
    if (side == 0) {
      if (direction != 1 && j < buys->GetSize()) {
        CoreAt(buys, j++)->Status = 1;
        side = 1;
        continue;
      }
      if (direction == 0)
        break;
      sellStep = true;
    } else if (side == 1) {
      if (m_trade.PyramidingMode != 0 && j < buys->GetSize()) {
        CoreAt(buys, j++)->Status = 1;
        continue;
      }
      if (exitLongs->GetSize()) {
        CoreAt(exitLongs, 0)->Status = 1;
        side = 0;
        continue;
      }
      if (direction == 0)
        break;
      sellStep = true;
    } else {
      if (exitShorts->GetSize()) {
        CoreAt(exitShorts, 0)->Status = 1;
        side = 0;
        continue;
      }
      if (direction != 1 && j < buys->GetSize()) {
        CoreAt(buys, j)->Status = 1;
        side = 1;
        continue;
      }
      if (m_trade.PyramidingMode == 0)
        break;
      sellStep = true;
    }
    if (sellStep) {
      if (i >= sells->GetSize())
        break;
      CoreAt(sells, i++)->Status = 1;
      side = -1;
    }
  }
}
