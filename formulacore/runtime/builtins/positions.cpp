// What a strategy formula reads of its own back-test while it runs: the market position and
// the fields of past and current positions, the performance report and the trade settings,
// and the stops it sets on the simulator.
#include <cmath>
#include <cstring>
#include <strings.h>

#include "formulacore/backtest.h"
#include "formulacore/engine.h"
#include "formulacore/syslang.h"
#include "runtime/builtins/hostcalls.h"

namespace builtins {

namespace {

// Null when there is no engine or the engine has no strategy; the handlers test for it before use.
CStrategy* StrategyOf(MachineEval* e) {
  CSysLang* engine = EngineOf(e);
  return engine ? engine->GetStrategy() : nullptr;
}

// The optional position number of a mode-2 call: 0 without one.
double PopPositionNumber(MachineEval* e) { return PopCount(e) >= 1 ? PopNum(e) : 0; }

// The last position of the list, or null.
POSITION_INFO* LastPosition(const CStrategy* strategy) { return strategy->GetLastCompleteInfo(); }

// An exit bar of -1 marks a position not yet closed; a record without entries does not count as
// open.
bool IsOpen(const POSITION_INFO* p) { return p && p->ExitBar == -1 && p->Entries > 0; }

// The index must lie below CoreCount, which also covers a null position and a null list.
const POSITION_CORE* Core(const POSITION_INFO* p, INT_PTR i) {
  return static_cast<const POSITION_CORE*>(p->Cores->GetAt(i));
}
INT_PTR CoreCount(const POSITION_INFO* p) { return p && p->Cores ? p->Cores->GetSize() : 0; }

// The position-number calls: NaN for a NaN number, in the preparation run and without an
// engine; `absent` when the position does not exist; else field(position, strategy).
template <class F>
void PositionField(MachineEval* e, ValueCell* call, F field, double absent = 0) {
  // The number is popped before the checks, so that every path takes the same arguments and pushes
  // one result.
  double n = PopPositionNumber(e);
  CStrategy* strategy = StrategyOf(e);
  if (std::isnan(n) || call->preparing || !strategy) {
    PushNum(e, kNaN);
    return;
  }
  const POSITION_INFO* p = strategy->GetPositionSignalInfo(ToInt(n));
  // field gets the number as well as the position, since one caller, PosPositionProfit, treats
  // number 0 differently.
  PushNum(e, p ? field(*p, ToInt(n)) : absent);
}

// A stamp holds the date in front of ten digits, six for the time and four finer ones that
// StampTime drops. A remainder of 930000000 gives the time 93000. A stamp of 0 stays 0.
double StampDate(int64_t stamp) { return stamp ? double(stamp / 10000000000LL) : 0; }
double StampTime(int64_t stamp) { return stamp ? double(stamp % 10000000000LL / 10000) : 0; }

// The current bar for bar counts: the main data's bar when the set is read converted.
int32_t CountingBar(MachineEval* e, const ValueCell* call) {
  if (call->run && GetDataSetView(call->run, 0).convert) {
    CSysLang* engine = EngineOf(e);
    return engine ? engine->GetData()->currentBar : -1;
  }
  return call->bar;
}

// Entry at bar 40 seen from bar 45 gives 5. A missing position or one without the wanted bar, such
// as an open position asked for its exit, gives 0, while an unknown current bar gives NaN.
void BarsSince(MachineEval* e, ValueCell* call, bool entry) {
  double n = PopPositionNumber(e);
  CStrategy* strategy = StrategyOf(e);
  // The bar has to be counted in the same numbering as the position's entry and exit bars, hence
  // CountingBar and not CurrentBar.
  int32_t bar = CountingBar(e, call);
  if (std::isnan(n) || call->preparing || !strategy || bar < 0) {
    PushNum(e, kNaN);
    return;
  }
  const POSITION_INFO* p = strategy->GetPositionSignalInfo(ToInt(n));
  int32_t from = p ? (entry ? p->EntryBar : p->ExitBar) : -1;
  PushNum(e, from >= 0 ? double(bar - from) : 0);
}

// The name of the entry or exit order of the first entry that has one; null for none.
const char* FirstOrderName(const POSITION_INFO* p, bool entry) {
  for (INT_PTR i = 0; i < CoreCount(p); ++i) {
    const SIGNAL_CORE* order = entry ? Core(p, i)->EntrySignal : Core(p, i)->ExitSignal;
    if (order)
      return order->Name.GetString();
  }
  return nullptr;
}

// Text calls have no NaN to return, so a bad number, the preparation run and a missing name all
// give an empty text.
void OrderName(MachineEval* e, ValueCell* call, bool entry) {
  double n = PopPositionNumber(e);
  CStrategy* strategy = StrategyOf(e);
  const POSITION_INFO* p = std::isnan(n) || call->preparing || !strategy
                               ? nullptr
                               : strategy->GetPositionSignalInfo(ToInt(n));
  const char* name = p ? FirstOrderName(p, entry) : nullptr;
  PushText(e, name ? name : "", name ? strlen(name) : 0);
}

void IsOrderName(MachineEval* e, ValueCell* call, bool entry) {
  int32_t count = PopCount(e);
  // The name is required and the number optional, so the number is there only from a count of 2;
  // it lies above the name and comes off first.
  double n = count >= 2 ? PopNum(e) : 0;
  const char* wanted = PopText(e);
  CStrategy* strategy = StrategyOf(e);
  const POSITION_INFO* p = std::isnan(n) || call->preparing || !strategy
                               ? nullptr
                               : strategy->GetPositionSignalInfo(ToInt(n));
  const char* name = p ? FirstOrderName(p, entry) : nullptr;
  // Letter case is ignored, so "buy" matches "Buy". Without an order the answer is false, even
  // when the wanted name is empty.
  PushBool(e, name && strcasecmp(name, wanted) == 0);
}

// Reads the names kept on the position itself, whereas OrderName searches the position's entries
// for the first order.
void LatestName(MachineEval* e, ValueCell* call, bool entry) {
  double n = PopPositionNumber(e);
  CStrategy* strategy = StrategyOf(e);
  const POSITION_INFO* p = std::isnan(n) || call->preparing || !strategy
                               ? nullptr
                               : strategy->GetPositionSignalInfo(ToInt(n));
  const CString* name = p ? (entry ? &p->EntryName : &p->ExitName) : nullptr;
  if (name)
    PushText(e, name->GetString(), size_t(name->GetLength()));
  else
    PushText(e, "", 0);
}

// Mode-0 calls on the last position.
template <class F>
void LastField(MachineEval* e, ValueCell* call, F field) {
  CStrategy* strategy = StrategyOf(e);
  if (call->preparing || !strategy) {
    PushNum(e, kNaN);
    return;
  }
  const POSITION_INFO* last = LastPosition(strategy);
  PushNum(e, IsOpen(last) ? field(*last) : 0);
}

}  // namespace

BUILTIN_HANDLER(PosMarketPosition) {
  double n = PopPositionNumber(eval);
  CStrategy* strategy = StrategyOf(eval);
  if (std::isnan(n) || call->preparing || !strategy) {
    PushNum(eval, kNaN);
    return;
  }
  int32_t k = ToInt(n);
  // Number 0 means the last position of the list and asks only that it has entries.
  if (k == 0) {
    const POSITION_INFO* last = LastPosition(strategy);
    PushNum(eval, last && last->Entries > 0 ? double(last->Side) : 0);
    return;
  }
  const POSITION_INFO* p = strategy->GetPositionSignalInfo(k);
  // Other numbers refer to finished positions: one without an exit bar gives 0, the same answer as
  // one that does not exist.
  PushNum(eval, p && p->ExitBar >= 0 ? double(p->Side) : 0);
}

BUILTIN_HANDLER(PosCurrentContracts) {
  LastField(eval, call, [](const POSITION_INFO& p) { return double(p.Contracts); });
}
BUILTIN_HANDLER(PosCurrentEntries) {
  LastField(eval, call, [](const POSITION_INFO& p) { return double(p.Entries); });
}
BUILTIN_HANDLER(PosOpenPositionProfit) {
  LastField(eval, call, [](const POSITION_INFO& p) { return p.OpenProfit; });
}
BUILTIN_HANDLER(PosAvgEntryPrice) {
  LastField(eval, call, [](const POSITION_INFO& p) {
    double amount = 0, contracts = 0;
    for (INT_PTR i = 0; i < CoreCount(&p); ++i) {
      const POSITION_CORE* core = Core(&p, i);
      // Entries already closed by an exit order no longer belong to the open position and stay out
      // of the average.
      if (core->ExitSignal || !core->EntrySignal)
        continue;
      // The mean is weighted by contracts: 2 at 100 and 1 at 106 give 306 / 3 = 102.
      amount += core->EntrySignal->Contracts * core->EntrySignal->Price;
      contracts += core->EntrySignal->Contracts;
    }
    // With no open entry left the sum of contracts is 0, and the test avoids a division by it.
    return contracts == 0 ? 0 : amount / contracts;
  });
}

BUILTIN_HANDLER(PosBarsSinceEntry) { BarsSince(eval, call, true); }
BUILTIN_HANDLER(PosBarsSinceExit) { BarsSince(eval, call, false); }

BUILTIN_HANDLER(PosEntryDate) {
  PositionField(eval, call, [](const POSITION_INFO& p, int) { return StampDate(p.EntryStamp); });
}
BUILTIN_HANDLER(PosEntryTime) {
  PositionField(eval, call, [](const POSITION_INFO& p, int) { return StampTime(p.EntryStamp); });
}
BUILTIN_HANDLER(PosExitDate) {
  PositionField(eval, call, [](const POSITION_INFO& p, int) { return StampDate(p.ExitStamp); });
}
BUILTIN_HANDLER(PosExitTime) {
  PositionField(eval, call, [](const POSITION_INFO& p, int) { return StampTime(p.ExitStamp); });
}

BUILTIN_HANDLER(PosEntryPrice) {
  PositionField(eval, call, [](const POSITION_INFO& p, int) {
    for (INT_PTR i = 0; i < CoreCount(&p); ++i) {
      const POSITION_CORE* core = Core(&p, i);
      // Only an entry made on the position's own entry bar qualifies, so entries added on later
      // bars do not change the answer.
      if (core->EntryBar == p.EntryBar && core->EntrySignal)
        return core->EntrySignal->Price;
    }
    // The literal must be 0.0: a lambda without a stated return type needs the same type from each
    // return, and 0 would be an int.
    return 0.0;
  });
}

BUILTIN_HANDLER(PosExitPrice) {
  PositionField(eval, call, [](const POSITION_INFO& p, int) {
    for (INT_PTR i = 0; i < CoreCount(&p); ++i) {
      const POSITION_CORE* core = Core(&p, i);
      // The first entry closed on the position's exit bar supplies the price; parts closed on
      // earlier bars are passed over.
      if (core->ExitBar == p.ExitBar && core->ExitSignal)
        return core->ExitSignal->Price;
    }
    return 0.0;
  });
}

BUILTIN_HANDLER(PosEntryName) { OrderName(eval, call, true); }
BUILTIN_HANDLER(PosExitName) { OrderName(eval, call, false); }
BUILTIN_HANDLER(PosIsEntryName) { IsOrderName(eval, call, true); }
BUILTIN_HANDLER(PosIsExitName) { IsOrderName(eval, call, false); }
BUILTIN_HANDLER(PosLatestEntryName) { LatestName(eval, call, true); }
BUILTIN_HANDLER(PosLatestExitName) { LatestName(eval, call, false); }

BUILTIN_HANDLER(PosLatestEntryPrice) {
  PositionField(eval, call, [](const POSITION_INFO& p, int) { return p.LastEntryPrice; });
}
BUILTIN_HANDLER(PosLatestExitPrice) {
  PositionField(eval, call, [](const POSITION_INFO& p, int) { return p.LastExitPrice; });
}
BUILTIN_HANDLER(PosMaxContracts) {
  PositionField(eval, call, [](const POSITION_INFO& p, int) { return double(p.MaxContracts); });
}
BUILTIN_HANDLER(PosMaxEntries) {
  PositionField(eval, call, [](const POSITION_INFO& p, int) { return double(p.MaxEntries); });
}
BUILTIN_HANDLER(PosMaxPositionLoss) {
  PositionField(eval, call, [](const POSITION_INFO& p, int) { return p.MaxPositionLoss; });
}
BUILTIN_HANDLER(PosMaxPositionProfit) {
  PositionField(eval, call, [](const POSITION_INFO& p, int) { return p.MaxPositionProfit; });
}
BUILTIN_HANDLER(PosPositionProfit) {
  PositionField(eval, call, [](const POSITION_INFO& p, int n) {
    // For number 0 the profit still open is added to the realized part; for other numbers only the
    // realized part counts.
    return n == 0 ? p.OpenProfit + p.RealizedProfit : p.RealizedProfit;
  });
}

// ---- The report and the trade settings -------------------------------------------------

namespace {

// A report value of the all-trades block: NaN without an engine, `none` without a report.
template <class F>
void ReportField(MachineEval* e, ValueCell* call, F field, double none = 0) {
  CStrategy* strategy = StrategyOf(e);
  if (call->preparing || !strategy) {
    PushNum(e, kNaN);
    return;
  }
  const STRATEGY_REPORT* report = strategy->GetStrategyReport();
  PushNum(e, report ? field(report->AllTrades) : none);
}

template <class F>
void TradeField(MachineEval* e, ValueCell* call, F field) {
  CStrategy* strategy = StrategyOf(e);
  // The cast lets one template serve both amounts and the numeric method codes.
  PushNum(e, call->preparing || !strategy ? kNaN : double(field(strategy->GetTradeInfo())));
}

// The short name is used by the macro below and by the averaging handlers after it.
typedef STRATEGY_REPORT_BLOCK Block;

}  // namespace

// Defines a handler that returns one field of the block unchanged. The field name must match a
// member of the block exactly.
#define REPORT_FIELD(handler, field) \
  BUILTIN_HANDLER(handler) { ReportField(eval, call, [](const Block& b) { return b.field; }); }
REPORT_FIELD(ReportGrossLoss, GrossLoss)
REPORT_FIELD(ReportGrossProfit, GrossProfit)
REPORT_FIELD(ReportNetProfit, NetProfit)
REPORT_FIELD(ReportLargestLosTrade, LargestLosTrade)
REPORT_FIELD(ReportLargestWinTrade, LargestWinTrade)
REPORT_FIELD(ReportMaxConsecLosers, MaxConsecLosers)
REPORT_FIELD(ReportMaxConsecWinners, MaxConsecWinners)
REPORT_FIELD(ReportMaxContractsHeld, MaxContractsHeld)
REPORT_FIELD(ReportMaxIDDrawDown, MaxIDDrawDown)
REPORT_FIELD(ReportNumLosTrades, NumLosTrades)
REPORT_FIELD(ReportNumWinTrades, NumWinTrades)
REPORT_FIELD(ReportTotalBarsLosTrades, TotalBarsLosTrades)
REPORT_FIELD(ReportTotalBarsWinTrades, TotalBarsWinTrades)
#undef REPORT_FIELD

BUILTIN_HANDLER(ReportTotalTrades) {
  // Passes NaN for the case without a report, where the other report calls give 0; a formula can
  // thus tell a missing report from a report with no trades.
  ReportField(eval, call, [](const Block& b) { return b.TotalTrades; }, kNaN);
}
BUILTIN_HANDLER(ReportAvgBarsLosTrade) {
  ReportField(eval, call, [](const Block& b) {
    // With no losing trades the average is defined as 0, which also avoids dividing by zero.
    return b.NumLosTrades == 0 ? 0 : b.TotalBarsLosTrades / b.NumLosTrades;
  });
}
BUILTIN_HANDLER(ReportAvgBarsWinTrade) {
  ReportField(eval, call, [](const Block& b) {
    return b.NumWinTrades == 0 ? 0 : b.TotalBarsWinTrades / b.NumWinTrades;
  });
}
BUILTIN_HANDLER(ReportPercentProfit) {
  ReportField(eval, call, [](const Block& b) {
    // The share of winning trades, scaled to 0 to 100; a report without trades gives 0.
    return b.TotalTrades == 0 ? 0 : b.NumWinTrades / b.TotalTrades * 100;
  });
}

BUILTIN_HANDLER(TradeEntryCommission) {
  TradeField(eval, call, [](const TRADE_INFO& t) { return t.EntryCommission; });
}
BUILTIN_HANDLER(TradeExitCommission) {
  TradeField(eval, call, [](const TRADE_INFO& t) { return t.ExitCommission; });
}
BUILTIN_HANDLER(TradeEntrySlippage) {
  TradeField(eval, call, [](const TRADE_INFO& t) { return t.EntrySlippage; });
}
BUILTIN_HANDLER(TradeExitSlippage) {
  TradeField(eval, call, [](const TRADE_INFO& t) { return t.ExitSlippage; });
}
BUILTIN_HANDLER(TradeCommissionMethod) {
  TradeField(eval, call, [](const TRADE_INFO& t) { return t.CommissionMethod; });
}
BUILTIN_HANDLER(TradeSlippageMethod) {
  TradeField(eval, call, [](const TRADE_INFO& t) { return t.SlippageMethod; });
}

// ---- Stops -------------------------------------------------------------------------------

void MarkStopUses(const RunContext* run, SpecialFuncInfo* sfi) {
  // The place of a name is its index in reserved: "SetStopTrailing" sets reserved[1]. Reordering
  // the list would mark other stops.
  static const char* const kStops[6] = {"SetStopLoss",       "SetStopTrailing",
                                        "SetStopProfitTarget", "SetStopInactivity",
                                        "SetStopEndofday",   "SetBreakEven"};
  if (!run || !sfi)
    return;
  for (int32_t i = 0; i < run->cells.count; ++i) {
    // Cells that are null, have no built-in or have a built-in without a name are skipped before
    // the names are compared.
    const auto* cell = static_cast<const ValueCell*>(run->cells.items[i]);
    if (!cell || !cell->builtin || !cell->builtin->name)
      continue;
    for (int k = 0; k < 6; ++k)
      if (strcmp(cell->builtin->name, kStops[k]) == 0)
        sfi->reserved[k] = 1;
  }
}

namespace {

// The optional arguments of a stop call, first to last, after the count; missing ones keep
// their defaults.
void PopOptional(MachineEval* e, double* args, int32_t most) {
  int32_t count = PopCount(e);
  if (count > most)
    count = most;
  // The last argument is on top, so filling runs backwards. With one argument given, only args[0]
  // is replaced and the rest keep the defaults set by the caller.
  for (int32_t i = count - 1; i >= 0; --i)
    args[i] = PopNum(e);
}

// Zero is accepted, because the stop calls use it to switch a stop off.
bool Usable(double v) { return !std::isnan(v) && v >= 0; }

bool Flag(double v) { return ToInt(v) != 0; }

// amount, unit: the common form of the loss, profit target and break-even stops.
template <class F>
void AmountStop(MachineEval* e, ValueCell* call, F set) {
  // NaN as the default makes the amount mandatory: if it is left out, Usable fails and the call
  // returns false. The unit may be omitted and is then 0.
  double args[2] = {kNaN, 0};
  PopOptional(e, args, 2);
  CStrategy* strategy = StrategyOf(e);
  if (call->preparing || !strategy || !Usable(args[0]) || std::isnan(args[1])) {
    PushBool(e, false);
    return;
  }
  set(strategy, args[0] != 0, Flag(args[1]), args[0]);
  PushBool(e, true);
}

}  // namespace

BUILTIN_HANDLER(StopLossCall) {
  AmountStop(eval, call, [](CStrategy* s, bool on, bool unit, double amount) {
    // The current settings are read first because the new value replaces the whole structure;
    // Option has no argument in the formula and would otherwise be lost.
    STOP_LOSS stop = s->GetTradeInfo().StopLoss;
    s->SetStopLossData(STOP_LOSS{on, unit, amount, stop.Option});
  });
}

BUILTIN_HANDLER(StopProfitTargetCall) {
  AmountStop(eval, call, [](CStrategy* s, bool on, bool unit, double amount) {
    STOP_PROFITTARGET stop = s->GetTradeInfo().StopProfitTarget;
    s->SetStopProfittargetData(STOP_PROFITTARGET{on, unit, amount, stop.Option});
  });
}

BUILTIN_HANDLER(StopBreakEvenCall) {
  AmountStop(eval, call, [](CStrategy* s, bool on, bool unit, double amount) {
    // Unlike the loss and profit target stops, the last member is set to 0 and not carried over.
    s->SetBreakEvenData(STOP_BREAKEVEN{on, unit, amount, 0});
  });
}

BUILTIN_HANDLER(StopTrailingCall) {
  // The first two arguments are required, since their NaN defaults fail Usable; the last two are
  // flags that default to off.
  double args[4] = {kNaN, kNaN, 0, 0};
  PopOptional(eval, args, 4);
  CStrategy* strategy = StrategyOf(eval);
  if (call->preparing || !strategy || !Usable(args[0]) || !Usable(args[1]) ||
      std::isnan(args[2]) || std::isnan(args[3])) {
    PushBool(eval, false);
    return;
  }
  STOP_TRAILING stop = strategy->GetTradeInfo().StopTrailing;
  // The structure's order differs from the argument order: the two flags, arguments 3 and 4, come
  // before the two amounts. The first amount alone decides whether the stop is on.
  strategy->SetStopTrailingData(STOP_TRAILING{args[0] != 0, Flag(args[2]), Flag(args[3]), args[0],
                                              args[1], stop.Option});
  PushBool(eval, true);
}

BUILTIN_HANDLER(StopInactivityCall) {
  // Only the first argument is required. The second defaults to 1 and the flag to off.
  double args[3] = {kNaN, 1, 0};
  PopOptional(eval, args, 3);
  CStrategy* strategy = StrategyOf(eval);
  if (call->preparing || !strategy || !Usable(args[0]) || !Usable(args[1]) ||
      std::isnan(args[2])) {
    PushBool(eval, false);
    return;
  }
  STOP_INACTIVITY stop = strategy->GetTradeInfo().StopInactivity;
  // The second argument is passed as a whole number, and the first one both switches the stop and
  // is stored as its amount.
  strategy->SetStopInactivityData(
      STOP_INACTIVITY{args[0] != 0, Flag(args[2]), ToInt(args[1]), args[0], stop.Option});
  PushBool(eval, true);
}

BUILTIN_HANDLER(StopEndOfDayCall) {
  int32_t count = PopCount(eval);
  // NaN stands for no argument here, so the check below applies Usable only when an argument was
  // given.
  double t = count >= 1 ? PopNum(eval) : kNaN;
  CStrategy* strategy = StrategyOf(eval);
  if (call->preparing || !strategy || (count >= 1 && !Usable(t))) {
    PushBool(eval, false);
    return;
  }
  if (count < 1) {
    // Without an argument the stop is switched on with time 0. This differs from an explicit 0,
    // which switches it off.
    strategy->SetStopEndofdayData(STOP_ENDOFDAY{1, 0, 0});
  } else {
    // Values below 10000 are taken as hours and minutes and get seconds added: 1500 becomes
    // 150000, while 150000 is used as it is.
    int32_t time = ToInt(t < 10000 ? t * 100 : t);
    strategy->SetStopEndofdayData(time == 0 ? STOP_ENDOFDAY{0, 0, 0} : STOP_ENDOFDAY{1, time, 0});
  }
  PushBool(eval, true);
}

BUILTIN_HANDLER(StopContractCall) {
  CStrategy* strategy = StrategyOf(eval);
  // The order of the tests matters: the simulator is changed only outside the preparation run and
  // with a strategy present. The answer is true only if it accepts the method.
  PushBool(eval, !call->preparing && strategy && strategy->SetForceExitMethod(0) != 0);
}

// The counterpart of StopContractCall with method 1. Both calls set the same simulator setting and
// take no arguments off the stack.
BUILTIN_HANDLER(StopPositionCall) {
  CStrategy* strategy = StrategyOf(eval);
  PushBool(eval, !call->preparing && strategy && strategy->SetForceExitMethod(1) != 0);
}

}  // namespace builtins
