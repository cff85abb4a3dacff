// The back-test's pool: a strategy that runs again reuses the records, entries, positions and
// lists of its runs before (or of another strategy's), and every run gives what a new
// strategy gives.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "backtest_fixture.h"

namespace backtest_pool_test {

using namespace backtest_test;

// A random walk of five-minute bars over several days.
void Walk(Market& m, int count, uint64_t seed) {
  double close = 100;
  for (int i = 0; i < count; ++i) {
    seed = seed * 6364136223846793005ull + 1442695040888963407ull;
    double move = double(int64_t(seed >> 33) % 9 - 4) / 2;
    double open = close, high = close + double((seed >> 20) % 4) / 2;
    close = open + move;
    double low = (close < open ? close : open) - double((seed >> 24) % 3) / 2;
    if (high < close)
      high = close;
    int day = i / 60, slot = i % 60;
    int minutes = 5 * slot;
    m.Add({open, high, low, close}, 20261214 + day,
          90000 + (minutes / 60) * 10000 + (minutes % 60) * 100);
  }
}

// Orders of every kind and quantity rule from a seeded generator, with stops in force,
// pyramiding and partial exits: the run uses every part of the pool.
std::vector<double> RunOrders(CStrategy& s, Market& m, uint64_t seed) {
  TRADE_INFO t = DefaultTrade();
  t.PyramidingMode = 2;
  t.EntryLimit = 4;
  t.StopLoss = {1, 0, 2, 0};
  t.StopProfitTarget = {1, 1, 3, 0};
  t.StopInactivity = {1, 1, 6, 0.5, 0};
  t.StopEndOfDay = {1, 0, 0};
  s.SetTradeInfo(t);
  EXPECT_EQ(1, s.Create(&m.data, m.bars.GetSize(), 0));
  static const char* const kNames[] = {"", "A", "B"};
  static const int kKinds[] = {kOrderAtClose, kOrderMarket, kOrderLimit, kOrderStop};
  static const int kTypes[] = {kSignalBuy, kSignalSell, kSignalExitLong, kSignalExitShort};
  for (int b = 0; b < m.bars.GetSize(); ++b) {
    s.MakeSignal(0, b);
    for (int n = 0; n < 3; ++n) {
      seed = seed * 6364136223846793005ull + 1442695040888963407ull;
      uint32_t r = uint32_t(seed >> 32);
      if (r % 4 != 0)
        continue;
      int type = kTypes[(r >> 3) % 4];
      int kind = kKinds[(r >> 6) % 4];
      double close = m.bars[b].close;
      double price = kind == kOrderLimit || kind == kOrderStop ? close + double(int((r >> 9) % 5) - 2) : close;
      int contracts = int((r >> 12) % 4) - 1;
      SIGNAL_CORE* o = s.NewSignal();
      o->Type = type;
      o->Side = type == kSignalBuy || type == kSignalExitLong ? 1 : -1;
      o->OrderKind = kind;
      o->Price = price;
      o->Contracts = contracts == 0 ? 2 : contracts;
      o->StatementId = int((r >> 15) % 6) + 1;
      o->Name = kNames[(r >> 18) % 3];
      o->QuantityMode = int((r >> 20) % 3);
      o->FromEntry = type >= kSignalExitLong ? kNames[(r >> 22) % 3] : "";
      if (!s.SetSigFuncFuncCall(o))
        s.FreeSignal(o);
    }
    s.AdjustSignal();
    s.IncIndex(1);
  }
  // Everything the run left: every bar with its fills, every position with its entries, the
  // report.
  std::vector<double> out;
  auto* bars = static_cast<CPtrArray*>(s.GetResult()->GetAt(0));
  for (INT_PTR i = 0; i < bars->GetSize(); ++i) {
    const auto* bar = static_cast<const SIGNAL_RESULT*>(bars->GetAt(i));
    out.insert(out.end(), {double(bar->Stamp), bar->Equity, double(bar->Position)});
    for (INT_PTR k = 0; bar->Fills && k < bar->Fills->GetSize(); ++k) {
      const auto* f = static_cast<const SIGNAL_CORE*>(bar->Fills->GetAt(k));
      out.insert(out.end(), {double(f->Type), double(f->OrderKind), f->Price, double(f->Contracts),
                             double(f->Sequence), double(f->StatementId), double(f->Name.GetLength())});
    }
  }
  CPtrArray* positions = s.GetPositionInfo();
  for (INT_PTR i = 0; i < positions->GetSize(); ++i) {
    const auto* p = static_cast<const POSITION_INFO*>(positions->GetAt(i));
    out.insert(out.end(), {double(p->Side), double(p->Contracts), p->HighPrice, p->LowPrice,
                           p->MaxPositionLoss, p->MaxPositionProfit, p->RealizedProfit,
                           p->OpenProfit, double(p->MaxEntries), double(p->EntryBar),
                           double(p->ExitBar), double(p->EntryName.GetLength())});
    for (INT_PTR k = 0; k < p->Cores->GetSize(); ++k) {
      const auto* e = static_cast<const POSITION_CORE*>(p->Cores->GetAt(k));
      out.insert(out.end(), {double(e->Contracts), e->HighPrice, e->LowPrice, e->Profit.Net,
                             e->Profit.Cumulative, double(e->BarsHeld), double(e->ExitBar),
                             double(e->SplitFrom), double(e->ExitedBy.GetSize()),
                             double(e->InactivityDone)});
    }
  }
  const STRATEGY_REPORT* report = s.GetStrategyReport();
  const auto* words = reinterpret_cast<const double*>(report);
  out.insert(out.end(), words, words + sizeof *report / sizeof(double));
  return out;
}

// Equal to the last bit: the doubles as bytes.
bool Same(const std::vector<double>& a, const std::vector<double>& b) {
  return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(double)) == 0;
}

TEST(BacktestPool, ARunAgainGivesWhatANewStrategyGives) {
  Market large, small;
  Walk(large, 600, 7);
  Walk(small, 150, 11);
  std::vector<double> fresh;
  {
    CStrategy s;
    fresh = RunOrders(s, large, 1);
  }
  ASSERT_GT(fresh.size(), 600u * 3 + 100) << "the run trades";
  CStrategy s;
  EXPECT_TRUE(Same(RunOrders(s, large, 1), fresh));
  EXPECT_TRUE(Same(RunOrders(s, large, 1), fresh)) << "the run again, from the pool";
  // Other orders on fewer bars, then the first run: nothing of the runs between shows.
  RunOrders(s, small, 2);
  RunOrders(s, large, 3);
  EXPECT_TRUE(Same(RunOrders(s, large, 1), fresh));
  // Another strategy takes the pool, with the run it holds.
  CStrategy other;
  RunOrders(other, small, 4);
  other.TakePool(s);
  EXPECT_EQ(s.GetResult(), nullptr) << "the run went with the pool";
  EXPECT_TRUE(Same(RunOrders(other, large, 1), fresh));
  EXPECT_TRUE(Same(RunOrders(s, large, 1), fresh)) << "and the one left behind starts afresh";
}

}  // namespace backtest_pool_test
