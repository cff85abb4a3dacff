#pragma once
// Hand-made bars and orders for driving CStrategy the way the engine facade does.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "formulacore/backtest.h"
#include "formulacore/engine.h"
#include "platform/afxcoll.h"

namespace backtest_test {

struct Ohlc {
  double open, high, low, close;
};

// Five-minute bars of one day from 10:00, or of the day given.
struct Market {
  Market() {
    info.periodKind = 2;
    info.periodLength = 5;
    info.unitValue = 1;
    info.bigPointValue = 1;
    data.bars[0] = &bars;
    data.series[0] = &info;
  }
  ~Market() {
    for (auto* pair : tickPairs)
      delete[] pair;
  }
  Market(const Market&) = delete;
  Market& operator=(const Market&) = delete;

  int Add(Ohlc p, int32_t date = 20261216, int32_t time = -1) {
    int i = bars.GetSize();
    if (time < 0) {
      int minutes = 5 * i;
      time = 100000 + (minutes / 60) * 10000 + (minutes % 60) * 100;
    }
    bars.SetSize(i + 1);
    DATA_OBJECT& b = bars[i];
    b.open = p.open;
    b.high = p.high;
    b.low = p.low;
    b.close = p.close;
    b.firstKey = b.secondKey = b.alignKey = (int64_t(date) * 1000000 + time) * 10000;
    return i;
  }
  void Flat(int count, double price) {
    for (int i = 0; i < count; ++i)
      Add({price, price, price, price});
  }
  void SetTicks(std::vector<std::pair<double, double>> table) {
    for (auto& t : table) {
      double* pair = new double[2]{t.first, t.second};
      tickPairs.push_back(pair);
      ticks.Add(pair);
    }
    info.tickTable = &ticks;
  }

  CArrayEx<DATA_OBJECT> bars;
  SysLangSeriesInfo info{};
  CData data;
  CPtrArray ticks;
  std::vector<double*> tickPairs;
};

inline TRADE_INFO DefaultTrade() {
  CStrategy fresh;
  TRADE_INFO t = fresh.GetTradeInfo();
  t.FixedContracts = 1;
  t.StopTiming = 0;
  return t;
}

inline SIGNAL_CORE* Order(int type, int kind, double price, int contracts = -1, int id = 1,
                          const char* name = "", int mode = 0, const char* from = "") {
  SIGNAL_CORE* o = new SIGNAL_CORE();
  o->Type = type;
  o->Side = type == kSignalBuy || type == kSignalExitLong ? 1 : -1;
  o->OrderKind = kind;
  o->Price = price;
  o->Contracts = contracts;
  o->StatementId = id;
  o->Name = name;
  o->QuantityMode = mode;
  o->FromEntry = from;
  return o;
}

// Runs bars in the facade's order: MakeSignal, the orders of the bar, AdjustSignal, IncIndex.
struct Sim {
  explicit Sim(Market& market, TRADE_INFO trade = DefaultTrade(), int runType = 0)
      : m(market), type(runType) {
    s.SetTradeInfo(trade);
    EXPECT_EQ(1, s.Create(&m.data, m.bars.GetSize(), runType));
  }
  // Processes the next bar and issues the orders on it; false when MakeSignal refused.
  bool Step(std::vector<SIGNAL_CORE*> orders = {}) {
    bool ok = s.MakeSignal(type, next) == 1;
    for (SIGNAL_CORE* o : orders)
      if (!s.SetSigFuncFuncCall(o))
        delete o;
    s.AdjustSignal();
    s.IncIndex(1);
    ++next;
    return ok;
  }
  void Steps(int n) {
    for (int i = 0; i < n; ++i)
      Step();
  }
  SIGNAL_RESULT* Bar(int i) {
    return static_cast<SIGNAL_RESULT*>(static_cast<CPtrArray*>(s.GetResult()->GetAt(0))->GetAt(i));
  }
  SIGNAL_CORE* Fill(int bar, int i) {
    CPtrArray* fills = Bar(bar)->Fills;
    return fills && i < fills->GetSize() ? static_cast<SIGNAL_CORE*>(fills->GetAt(i)) : nullptr;
  }
  int FillCount(int bar) {
    CPtrArray* fills = Bar(bar)->Fills;
    return fills ? int(fills->GetSize()) : 0;
  }
  POSITION_INFO* Position(int i) {
    return static_cast<POSITION_INFO*>(s.GetPositionInfo()->GetAt(i));
  }
  int PositionCount() { return int(s.GetPositionInfo()->GetSize()); }
  POSITION_CORE* Entry(int position, int i) {
    return static_cast<POSITION_CORE*>(Position(position)->Cores->GetAt(i));
  }
  const STRATEGY_REPORT_BLOCK& All() { return s.GetStrategyReport()->AllTrades; }

  Market& m;
  CStrategy s;
  int type;
  int next = 0;
};

}  // namespace backtest_test
