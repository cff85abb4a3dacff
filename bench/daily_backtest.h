#pragma once
// What the report benchmarks walk: daily bars from 1971 on with a deterministic close, and
// positions of one trade each, spread evenly over the bars, long and short by turns, each
// entered a bar into its share and left three bars before the next entry.
#include <memory>
#include <vector>

#include "formulacore/backtest.h"
#include "stratengine/bases.h"

struct DailyBacktest {
  CDataObjectArray bars;
  CPtrArray positions;
  std::vector<std::unique_ptr<POSITION_INFO>> infos;
  std::vector<std::unique_ptr<POSITION_CORE>> cores;
  std::vector<std::unique_ptr<CPtrArray>> lists;
  std::vector<std::unique_ptr<SIGNAL_CORE>> signals;

  DailyBacktest(int nBars, int nPositions) {
    int y = 1971, m = 1, d = 1;
    double close = 1000;
    bars.SetSize(nBars);
    for (int i = 0; i < nBars; ++i) {
      DATA_OBJECT& bar = bars[i];
      bar = DATA_OBJECT{};
      const int date = y * 10000 + m * 100 + d;
      bar.businessDate = date;
      bar.firstKey = bar.secondKey = bar.alignKey = static_cast<LONGLONG>(date) * 10000000000LL;
      close += (i * 7919 % 13) - 6;
      bar.close = close;
      if (++d > DaysInMonth(y, m)) {
        d = 1;
        if (++m > 12) m = 1, ++y;
      }
    }
    const int span = nBars / nPositions;
    for (int p = 0; p < nPositions; ++p) {
      const int entry = p * span + 1, exit = entry + span - 3;
      auto* core = new POSITION_CORE{};
      cores.emplace_back(core);
      core->Side = p % 2 ? -1 : 1;
      core->EntryBar = entry;
      core->EntryStamp = bars[entry].firstKey;
      core->EntrySignal = Signal(bars[entry].close);
      core->ExitBar = exit;
      core->ExitStamp = bars[exit].firstKey;
      core->ExitSignal = Signal(bars[exit].close);
      auto* info = new POSITION_INFO{};
      infos.emplace_back(info);
      info->Side = core->Side;
      info->EntryBar = entry;
      info->ExitBar = exit;
      info->ExitStamp = core->ExitStamp;
      info->Cores = new CPtrArray;
      lists.emplace_back(info->Cores);
      info->Cores->Add(core);
      positions.Add(info);
    }
  }

 private:
  static int DaysInMonth(int y, int m) {
    static const int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    return m == 2 && leap ? 29 : days[m - 1];
  }
  SIGNAL_CORE* Signal(double price) {
    signals.emplace_back(new SIGNAL_CORE{});
    signals.back()->Price = price;
    signals.back()->Contracts = 1;
    return signals.back().get();
  }
};
