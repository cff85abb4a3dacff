// The back-test's book-keeping: the trade settings, the tick grid, costs and the appraisal of
// an entry, entries and exits by orders with partial exits, the per-bar statistics of the open
// position and the performance report.
#include <cmath>
#include <cstring>

#include "formulacore/backtest.h"
#include "formulacore/engine.h"
#include "formulacore/pricedata.h"
#include "lists.h"

using namespace backtest;

namespace {

// Settings values are held to 8 decimals, cut on the binary value.
double Truncate8(double v) { return std::floor(v * 1e8) / 1e8; }

// A computed quantity as an integer, or -1 when it is not a number or out of range.
int32_t Quantity(double q) {
  if (!(q > -1 && q < 2147483648.0))
    return -1;
  return int32_t(q);
}

}  // namespace

void CStrategy::SetTradeInfo(TRADE_INFO info) {
  m_trade = info;
  m_trade.EntryCommission = Truncate8(info.EntryCommission);
  m_trade.ExitCommission = Truncate8(info.ExitCommission);
  m_trade.EntrySlippage = Truncate8(info.EntrySlippage);
  m_trade.ExitSlippage = Truncate8(info.ExitSlippage);
  m_trade.StopLoss.Value = Truncate8(info.StopLoss.Value);
  m_trade.StopTrailing.Value = Truncate8(info.StopTrailing.Value);
  m_trade.StopTrailing.ActivationProfit = Truncate8(info.StopTrailing.ActivationProfit);
  m_trade.StopProfitTarget.Value = Truncate8(info.StopProfitTarget.Value);
  m_trade.StopInactivity.Value = Truncate8(info.StopInactivity.Value);
  if (m_trade.ContractUnit < 1)
    m_trade.ContractUnit = 1;
  m_backup = m_trade;
  m_endOfDayMarker = m_trade.StopEndOfDay.Time;
}

// ---- Ticks ---------------------------------------------------------------------------------

double CStrategy::GetHokaUnitPrice(double price) const {
  if (!m_data)
    return 0.01;
  return PriceDataTick(m_data, price, 0);
}

double CStrategy::GetProfitHokaUnit(double price) const {
  double t = GetHokaUnitPrice(price);
  if (!(t > 0))
    return price;
  double r = t * std::trunc(price / t);
  return r + t - price < kTolerance ? r + t : r;
}

double CStrategy::GetHokaUpDownPrice(int type, int kind, double price) const {
  double g = GetProfitHokaUnit(price);
  bool buying = type == kSignalBuy || type == kSignalExitShort;
  bool down = buying ? kind == kOrderLimit : kind == kOrderStop;
  double t = GetHokaUnitPrice(g);
  if (!(t > 0))
    return g;
  if (down)
    return g - price >= kTolerance ? g - t : g;
  return price - g >= kTolerance ? g + t : g;
}

// ---- Costs ---------------------------------------------------------------------------------

namespace {

// The cost of one side for n contracts by a method: percent of the price, an amount, ticks.
double SideCost(int method, double rate, double price, double tick, int n) {
  switch (method) {
    case 0: return n * price * rate / 100;
    case 1: return n * rate;
    case 2: return n * tick * rate;
    default: return 0;
  }
}

}  // namespace

int CStrategy::GetEnterExitFee(double& entryCost, double& exitCost, double entryPrice,
                               double exitPrice, TRADE_INFO info) const {
  double entryTick = GetHokaUnitPrice(entryPrice), exitTick = GetHokaUnitPrice(exitPrice);
  entryCost = SideCost(info.CommissionMethod, info.EntryCommission, entryPrice, entryTick, 1) +
              SideCost(info.SlippageMethod, info.EntrySlippage, entryPrice, entryTick, 1);
  exitCost = SideCost(info.CommissionMethod, info.ExitCommission, exitPrice, exitTick, 1) +
             SideCost(info.SlippageMethod, info.ExitSlippage, exitPrice, exitTick, 1);
  return 1;
}

namespace {

// The costs of n contracts on one side: commission (at least the minimum when one is set)
// and slippage.
inline double CostOf(const TRADE_INFO& info, bool entry, double price, double tick, int n) {
  double commission = SideCost(info.CommissionMethod,
                               entry ? info.EntryCommission : info.ExitCommission, price, tick, n);
  if (info.UseMinCommission == 1 && commission < info.MinCommission)
    commission = info.MinCommission;
  return commission +
         SideCost(info.SlippageMethod, entry ? info.EntrySlippage : info.ExitSlippage, price, tick, n);
}

void Appraise(APPRAISAL_PROFIT& out, int side, double entryPrice, double exitPrice,
              double entryCost, double exitCost, int n) {
  double move = n * (exitPrice - entryPrice);
  out.EntryCost = entryCost;
  out.Gross = (side < 0 ? -move : move) - exitCost;
  out.Net = out.Gross - entryCost;
  double basis = entryPrice * n;
  out.Percent = basis != 0 ? out.Net * 100 / basis : 0;
}

// Appraise's Net alone.
double NetOf(int side, double entryPrice, double exitPrice, double entryCost, double exitCost, int n) {
  double move = n * (exitPrice - entryPrice);
  double gross = (side < 0 ? -move : move) - exitCost;
  return gross - entryCost;
}

// The ticks count only for costs in ticks.
bool CostsInTicks(const TRADE_INFO& info) {
  return info.CommissionMethod == 2 || info.SlippageMethod == 2;
}

// A cost depends on the price only in percent or in ticks.
bool CostsByPrice(const TRADE_INFO& info) {
  return info.CommissionMethod == 0 || info.SlippageMethod == 0 || CostsInTicks(info);
}

}  // namespace

void CStrategy::GetApprasalProfit(APPRAISAL_PROFIT& out, int side, double entryPrice,
                                  double exitPrice, const TRADE_INFO& info, int contracts) const {
  const bool inTicks = CostsInTicks(info);
  double entryTick = inTicks ? GetHokaUnitPrice(entryPrice) : 0;
  double exitTick = inTicks ? GetHokaUnitPrice(exitPrice) : 0;
  Appraise(out, side, entryPrice, exitPrice, CostOf(info, true, entryPrice, entryTick, contracts),
           CostOf(info, false, exitPrice, exitTick, contracts), contracts);
}

// ---- Entries -------------------------------------------------------------------------------

int CStrategy::SetEnterDEFPosition(SIGNAL_CORE* order, SIGNAL_RESULT* bar, int type) {
  if (!order || !bar || (type != kSignalBuy && type != kSignalSell))
    return 0;
  if ((type == kSignalBuy && m_trade.TradeDirection == 1) ||
      (type == kSignalSell && m_trade.TradeDirection == 0))
    return 0;
  double price = order->Price;
  int32_t q = order->Contracts;
  if (q < 0) {
    int method = m_trade.SizingMethod;
    if (method == 1 || method == 2) {
      const SysLangSeriesInfo* info = m_data ? m_data->series[0] : nullptr;
      double unit = info ? info->unitValue : 0;
      double denominator = unit * price;
      if (!(denominator != 0) || !std::isfinite(denominator))
        return 0;
      double amount = m_trade.TradeAmount;
      if (method == 2)
        amount += (info ? info->bigPointValue : 0) * (m_report ? m_report->AllTrades.NetProfit : 0);
      q = Quantity(amount / denominator);
      if (q < 1)
        return 0;
      q = q / m_trade.ContractUnit * m_trade.ContractUnit;
    } else {
      q = m_trade.FixedContracts;
    }
    order->Contracts = q;
  }
  if (q < 1)
    return 0;

  POSITION_INFO* pos = OpenPosition();
  if (pos) {
    if (m_trade.EntryLimit < pos->Entries + 1 ||
        int64_t(m_trade.ContractLimit) < int64_t(pos->Contracts) + q)
      return 0;
    if (m_trade.PyramidingMode == 1)
      for (INT_PTR i = 0; i < SizeOf(pos->Cores); ++i) {
        const POSITION_CORE* e = EntryAt(pos->Cores, i);
        const SIGNAL_CORE* made = e->EntrySignal;
        if (!made)
          continue;
        if (order->Name.IsEmpty() ? made->StatementId == order->StatementId
                                  : IsOpen(e) && made->Name.CompareNoCase(order->Name) == 0)
          return 0;
      }
  } else {
    if (m_trade.EntryLimit < 1 || m_trade.ContractLimit < q)
      return 0;
    pos = NewPosition();
    pos->Side = type == kSignalBuy ? 1 : -1;
    pos->EntryBar = pos->ExitBar = -1;
    pos->HighPrice = pos->LowPrice = price;
    if (!m_positions)
      m_positions = TakeKept(m_keptPositions);
    m_positions->Add(pos);
    m_lastPosition = pos;
  }

  POSITION_CORE* entry = NewEntry();
  entry->Side = pos->Side;
  entry->HighPrice = entry->LowPrice = price;
  entry->EntryBar = order->OrderKind == kOrderAtClose ? m_calcIndex - 1 : m_calcIndex;
  entry->EntryStamp = bar->Stamp;
  entry->Contracts = q;
  entry->SplitFrom = -1;
  entry->ExitBar = -1;
  entry->EntrySignal = order;
  entry->Owner = pos;
  double exitCost = 0;
  GetEnterExitFee(entry->Profit.EntryCost, exitCost, price, price, m_trade);
  order->Entry = entry;
  order->Status = 1;
  order->Sequence = GetSeqSignalNum();
  if (pos->EntryStamp == 0) {
    pos->EntryStamp = entry->EntryStamp;
    pos->EntryBar = entry->EntryBar;
  }
  pos->Contracts += q;
  bar->Position = pos->Side * pos->Contracts;
  // Both sides count their largest position here; the report gives shorts a negative sign.
  if (pos->Contracts > pos->MaxContracts)
    pos->MaxContracts = pos->Contracts;
  pos->Entries += 1;
  pos->EntryName = order->Name;
  pos->LastEntryPrice = price;
  pos->Cores->Add(entry);
  AddFill(bar, order);
  return 1;
}

// ---- Exits by orders -----------------------------------------------------------------------

void CStrategy::CloseEntryPart(POSITION_INFO* pos, POSITION_CORE* entry, SIGNAL_CORE* exit,
                               int quantity, int exitBar, SIGNAL_RESULT* record) {
  exit->Contracts = quantity;
  entry->ExitBar = exitBar;
  entry->ExitStamp = record->Stamp;
  entry->ExitSignal = exit;
  entry->InactivityDone = 1;
  exit->Entry = entry;
  AddFill(record, exit);
  exit->Sequence = GetSeqSignalNum();
  pos->Contracts -= quantity;
  record->Position = pos->Side * pos->Contracts;
  if (pos->Contracts <= 0) {
    pos->ExitStamp = record->Stamp;
    pos->ExitBar = exitBar;
  }
  entry->BarsHeld = exitBar - entry->EntryBar;
  GetApprasalProfit(entry->Profit, entry->Side, entry->EntrySignal->Price, exit->Price, m_trade,
                    quantity);
}

POSITION_CORE* CStrategy::SetEnterDivPosition(SIGNAL_CORE* entryOrder, SIGNAL_CORE* exit,
                                              POSITION_CORE* entry, POSITION_INFO* pos,
                                              int index) {
  POSITION_CORE* rest = NewEntry();
  SIGNAL_CORE* copy = NewSignal();
  *copy = *entryOrder;
  copy->Contracts = entry->Contracts - exit->Contracts;
  copy->Entry = rest;
  RegisterCopy(copy);
  rest->Side = entry->Side;
  rest->HighPrice = entry->HighPrice;
  rest->LowPrice = entry->LowPrice;
  rest->InactivityDone = entry->InactivityDone;
  rest->BarsHeld = entry->BarsHeld;
  Empty(rest->ExitedBy);
  for (INT_PTR k = 0; k < entry->ExitedBy.GetSize(); ++k)
    rest->ExitedBy.Add(entry->ExitedBy[k]);
  rest->ExitedBy.Add(UINT(exit->StatementId));
  rest->SplitFrom = entryOrder->StatementId;
  rest->Contracts = copy->Contracts;
  rest->EntryBar = entry->EntryBar;
  rest->EntryStamp = entry->EntryStamp;
  rest->EntrySignal = copy;
  rest->ExitBar = -1;
  rest->Owner = pos;
  double exitCost = 0;
  GetEnterExitFee(rest->Profit.EntryCost, exitCost, copy->Price, copy->Price, m_trade);
  pos->Cores->InsertAt(index, rest);
  return rest;
}

int CStrategy::SetExitDEFPosition(SIGNAL_CORE* order, SIGNAL_RESULT* bar, int exitType,
                                  int whole) {
  if (!order || !bar || (exitType != kSignalExitLong && exitType != kSignalExitShort))
    return 0;
  POSITION_INFO* pos = OpenPosition();
  if (!pos || order->Contracts == 0)
    return 0;
  int side = exitType == kSignalExitLong ? 1 : -1;
  if (pos->Side != side)
    return 1;
  int mode = order->QuantityMode;
  int32_t left = 0;
  if (mode == 1 || mode == 2) {
    left = order->Contracts;
    if (left < 1)
      mode = 0;
  }
  bool total = mode == 1 || mode == 2;
  int exitBar = order->OrderKind == kOrderAtClose ? m_calcIndex - 1 : m_calcIndex;
  for (INT_PTR i = 0; i < SizeOf(pos->Cores); ++i) {
    POSITION_CORE* e = EntryAt(pos->Cores, i);
    if (!IsOpen(e) || !e->EntrySignal)
      continue;
    if (!whole) {
      if (!order->FromEntry.IsEmpty() && order->FromEntry.CompareNoCase(e->EntrySignal->Name) != 0)
        continue;
      bool taken = false;
      for (INT_PTR k = 0; mode != 2 && k < e->ExitedBy.GetSize(); ++k)
        taken = taken || e->ExitedBy[k] == UINT(order->StatementId);
      if (taken)
        continue;
    }
    if (total && left < 1)
      break;
    int32_t quantity;
    if (whole || order->Contracts < 0) {
      quantity = e->Contracts;
    } else if (total) {
      quantity = left < e->Contracts ? left : e->Contracts;
      left -= quantity;
    } else {
      quantity = order->Contracts < e->Contracts ? order->Contracts : e->Contracts;
    }
    SIGNAL_CORE* exit = NewSignal();
    exit->Status = 1;
    exit->Side = side;
    exit->Type = exitType;
    exit->OrderKind = order->OrderKind;
    exit->Price = order->Price;
    exit->StatementId = order->StatementId;
    exit->QuantityMode = order->QuantityMode;
    if (order->Type == exitType)
      exit->Name = order->Name;
    exit->Contracts = quantity;
    order->Status = 1;
    pos->Entries -= 1;
    POSITION_CORE* rest = nullptr;
    if (quantity < e->Contracts) {
      rest = SetEnterDivPosition(e->EntrySignal, exit, e, pos, int(i + 1));
      pos->Entries += 1;
      // The exited part keeps an order of its own quantity; the bar's fill stays as filled.
      if (e->SplitFrom == -1) {
        SIGNAL_CORE* copy = NewSignal();
        *copy = *e->EntrySignal;
        copy->Entry = e;
        RegisterCopy(copy);
        e->EntrySignal = copy;
      }
      e->EntrySignal->Contracts = quantity;
      e->Contracts = quantity;
      ++i;  // the remainder is not visited by this exit
    }
    if (exit->OrderKind != kOrderAtClose) {
      if (exit->Price > e->HighPrice)
        e->HighPrice = exit->Price;
      if (exit->Price < e->LowPrice)
        e->LowPrice = exit->Price;
    }
    e->ExitedBy.Add(UINT(order->StatementId));
    pos->ExitName = order->Name;
    pos->LastExitPrice = exit->Price;
    CloseEntryPart(pos, e, exit, quantity, exitBar, bar);
    if (rest) {
      rest->Profit.Cumulative = e->Profit.Cumulative + e->Profit.Net;
      pos->RealizedProfit += e->Profit.Net;
    } else {
      SetStrategyReportData(pos, e);
    }
  }
  if (total)
    order->Contracts = left;
  return 1;
}

// ---- Per-bar statistics --------------------------------------------------------------------

int CStrategy::CalcPositionInfoData(SIGNAL_RESULT* bar) {
  if (!bar || !m_report)
    return 1;
  POSITION_INFO* pos = OpenPosition();
  const DATA_OBJECT* price = PriceBar(m_calcIndex);
  if (!pos || !price) {
    bar->Equity = m_report->AllTrades.NetProfit;
    return 1;
  }
  if (pos->Contracts > pos->MaxContracts)
    pos->MaxContracts = pos->Contracts;
  if (pos->Entries > pos->MaxEntries)
    pos->MaxEntries = pos->Entries;
  bool isLong = pos->Side > 0;
  double worst = isLong ? price->low : price->high;
  double best = isLong ? price->high : price->low;
  const DATA_OBJECT* previous = PriceBar(m_calcIndex - 1);
  double worstSum = 0, bestSum = 0, open = 0;
  const bool inTicks = CostsInTicks(m_trade);
  const bool byPrice = CostsByPrice(m_trade);
  auto stretch = [](double& high, double& low, double h, double l) {
    if (h > high)
      high = h;
    if (low <= 0 || l < low)
      low = l;
  };
  for (INT_PTR i = 0; i < SizeOf(pos->Cores); ++i) {
    POSITION_CORE* e = EntryAt(pos->Cores, i);
    if (!IsOpen(e) || !e->EntrySignal)
      continue;
    if (m_trade.StopTiming == 1) {
      bool atPreviousClose =
          e->EntrySignal->OrderKind == kOrderAtClose && e->EntryBar == m_calcIndex - 1;
      if (previous && !atPreviousClose) {
        stretch(e->HighPrice, e->LowPrice, previous->high, previous->low);
        stretch(pos->HighPrice, pos->LowPrice, previous->high, previous->low);
      }
    } else {
      stretch(e->HighPrice, e->LowPrice, price->high, price->low);
      stretch(pos->HighPrice, pos->LowPrice, price->high, price->low);
    }
    // The entry at the bar's worst, best and closing price; its entry costs are the same for
    // the three, and so are its exit costs when no cost counts the price.
    double entryPrice = e->EntrySignal->Price;
    const int n = e->Contracts;
    double entryCost = CostOf(m_trade, true, entryPrice, inTicks ? GetHokaUnitPrice(entryPrice) : 0, n);
    auto exitCost = [&](double at) {
      return CostOf(m_trade, false, at, inTicks ? GetHokaUnitPrice(at) : 0, n);
    };
    double worstExit, bestExit, closeExit;
    if (byPrice) {
      worstExit = exitCost(worst);
      bestExit = exitCost(best);
      closeExit = exitCost(price->close);
    } else {
      worstExit = bestExit = closeExit = exitCost(0);
    }
    worstSum += NetOf(e->Side, entryPrice, worst, entryCost, worstExit, n);
    bestSum += NetOf(e->Side, entryPrice, best, entryCost, bestExit, n);
    Appraise(e->Profit, e->Side, entryPrice, price->close, entryCost, closeExit, n);
    open += e->Profit.Gross;
  }
  pos->OpenProfit = open;
  if (pos->RealizedProfit + worstSum < pos->MaxPositionLoss)
    pos->MaxPositionLoss = pos->RealizedProfit + worstSum;
  if (pos->RealizedProfit + bestSum > pos->MaxPositionProfit)
    pos->MaxPositionProfit = pos->RealizedProfit + bestSum;

  STRATEGY_REPORT_BLOCK& all = m_report->AllTrades;
  if (all.NetProfit > m_peakAll)
    m_peakAll = all.NetProfit;
  STRATEGY_REPORT_BLOCK& own = isLong ? m_report->LongTrades : m_report->ShortTrades;
  double& peak = isLong ? m_peakLong : m_peakShort;
  if (own.NetProfit > peak)
    peak = own.NetProfit;
  if (own.NetProfit + worstSum - peak < own.MaxIDDrawDown)
    own.MaxIDDrawDown = own.NetProfit + worstSum - peak;
  if (all.NetProfit + worstSum - m_peakAll < all.MaxIDDrawDown)
    all.MaxIDDrawDown = all.NetProfit + worstSum - m_peakAll;
  bar->Equity = all.NetProfit + open;
  return 1;
}

// ---- The report ----------------------------------------------------------------------------

namespace {

// One closed trade of result b into a block with its run counter. b = 0 leaves the counters
// of the all-trades block alone and resets the side's own.
void CountTrade(STRATEGY_REPORT_BLOCK& block, int& run, double b, int barsHeld, bool sideBlock,
                double entryPrice) {
  if (b > 0) {
    block.GrossProfit += b;
    if (b > block.LargestWinTrade)
      block.LargestWinTrade = b;
    block.NumWinTrades += 1;
    block.TotalBarsWinTrades += barsHeld;
    run = run <= 0 ? 1 : run + 1;
    if (run > block.MaxConsecWinners)
      block.MaxConsecWinners = run;
  } else if (b < 0) {
    block.GrossLoss += b;
    if (b < block.LargestLosTrade)
      block.LargestLosTrade = b;
    block.NumLosTrades += 1;
    block.TotalBarsLosTrades += barsHeld;
    run = run >= 0 ? -1 : run - 1;
    if (-run > block.MaxConsecLosers)
      block.MaxConsecLosers = -run;
  } else if (sideBlock) {
    run = 0;
  }
  if (block.TotalTrades == 0)
    block.FirstEntryPrice = entryPrice;
  block.TotalTrades += 1;
  block.NetProfit += b;
}

}  // namespace

int CStrategy::SetStrategyReportData(POSITION_INFO* pos, POSITION_CORE* entry) {
  if (entry->ExitSignal) {
    double x = entry->ExitSignal->Price;
    if (x > entry->HighPrice)
      entry->HighPrice = x;
    if (x < entry->LowPrice)
      entry->LowPrice = x;
  }
  entry->Profit.Cumulative += entry->Profit.Net;
  pos->RealizedProfit += entry->Profit.Net;
  if (!m_report)
    return 1;
  double b = entry->Profit.Cumulative;
  double entryPrice = entry->EntrySignal ? entry->EntrySignal->Price : 0;
  bool isLong = entry->Side > 0;
  STRATEGY_REPORT_BLOCK& own = isLong ? m_report->LongTrades : m_report->ShortTrades;
  CountTrade(own, isLong ? m_runLong : m_runShort, b, entry->BarsHeld, true, entryPrice);
  if (isLong) {
    if (pos->MaxContracts > own.MaxContractsHeld)
      own.MaxContractsHeld = pos->MaxContracts;
  } else if (-pos->MaxContracts < own.MaxContractsHeld) {
    own.MaxContractsHeld = -pos->MaxContracts;
  }
  STRATEGY_REPORT_BLOCK& all = m_report->AllTrades;
  if (pos->MaxContracts > all.MaxContractsHeld)
    all.MaxContractsHeld = pos->MaxContracts;
  CountTrade(all, m_runAll, b, entry->BarsHeld, false, entryPrice);
  return 1;
}

// ---- Queries -------------------------------------------------------------------------------

int CStrategy::GetCurrentPosition() const {
  POSITION_INFO* pos = OpenPosition();
  return pos ? pos->Side : 0;
}

int CStrategy::GetOpenSignalResultPoint(POSITION_INFO*& position) const {
  position = OpenPosition();
  return position ? 1 : 0;
}

POSITION_INFO* CStrategy::GetLastCompleteInfo() const {
  INT_PTR n = SizeOf(m_positions);
  return n ? static_cast<POSITION_INFO*>(m_positions->GetAt(n - 1)) : nullptr;
}

POSITION_INFO* CStrategy::GetPositionSignalInfo(int n) const {
  INT_PTR size = SizeOf(m_positions);
  if (n < 0 || size == 0)
    return nullptr;
  INT_PTR index;
  if (OpenPosition()) {
    index = size - 1 - n;
  } else {
    if (n == 0)
      return nullptr;
    index = size - n;
  }
  return index < 0 ? nullptr : static_cast<POSITION_INFO*>(m_positions->GetAt(index));
}
