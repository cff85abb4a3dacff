#include "stratlab/reports/systemperformancetermview.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "basekit/datetime.h"
#include "formulacore/backtest.h"
#include "legacykit.h"
#include "stratengine/series.h"
#include "stratlab/reports/simbasicdata.h"
#include "stratlab/series/basicchart.h"

IMPLEMENT_DYNCREATE(CSystemPerformanceTermView, CSystemPerformancePageView)

namespace {

// The GetChangedDate bit that ends a period of each kind: year, month, week, day.
constexpr int kEndBits[4] = {1, 2, 8, 4};

struct Base {
  double price;
  int mark;  // 1 entered in the current period, 2 carried over from an earlier one
};

void Book(TERM_RECORD& record, double value) {
  if (value > 0) {
    record.GrossProfit += value;
    record.Profits.push_back(value);
  } else if (value < 0) {
    record.GrossLoss += value;
    record.Losses.push_back(value);
  } else {
    ++record.ZeroResults;
  }
}

int Quantity(const SIGNAL_CORE* signal) { return signal && signal->Contracts > 0 ? signal->Contracts : 0; }

}  // namespace

double GetPriceScaleAt(const SimBasicData& data, double dPrice) {
  if (data.PriceScales.empty()) return std::pow(10.0, -std::max(0, data.PriceUnit));
  for (const PriceScaleBand& band : data.PriceScales)
    if (band.UpperBound > dPrice) return band.TickSize;
  return data.PriceScales.back().TickSize;
}

CSystemPerformanceTermView::CSystemPerformanceTermView() = default;
CSystemPerformanceTermView::~CSystemPerformanceTermView() = default;

void CSystemPerformanceTermView::SetCostSource(const TRADE_INFO* pTrade, const SimBasicData* pData) {
  m_pTrade = pTrade;
  m_pData = pData;
}

double CSystemPerformanceTermView::CalcTradeValue(double a, double b, int n, int d, int nMode) const {
  double ce = 0, cx = 0, se = 0, sx = 0;
  if (m_pTrade) {
    const double S = m_pData ? m_pData->PriceScale : 1.0;
    auto tick = [this](double price) { return m_pData ? GetPriceScaleAt(*m_pData, price) : 0.0; };
    auto cost = [&](int kind, double entry, double exit, double& outEntry, double& outExit) {
      switch (kind) {
        case 0: outEntry = a * (entry / 100) * S; outExit = b * (exit / 100) * S; break;
        case 1: outEntry = entry * S; outExit = exit * S; break;
        case 2: outEntry = tick(a) * entry * S; outExit = tick(b) * exit * S; break;
        default: break;
      }
    };
    cost(m_pTrade->CommissionMethod, m_pTrade->EntryCommission, m_pTrade->ExitCommission, ce, cx);
    double entrySlip = m_pTrade->EntrySlippage, exitSlip = m_pTrade->ExitSlippage;
    if (m_pTrade->SlippageMethod == 0) {
      entrySlip = legacykit::CalcDoubleValidNumber(entrySlip, 4);
      exitSlip = legacykit::CalcDoubleValidNumber(exitSlip, 4);
    }
    cost(m_pTrade->SlippageMethod, entrySlip, exitSlip, se, sx);
  }
  const double m = (b - a) * d;
  switch (nMode) {
    case kCostBoth: return n * (m - (ce + se) - (cx + sx));
    case kCostEntry: return n * (m - (ce + se));
    case kCostExit: return n * (m - (cx + sx));
    case kCostNone: return n * m;
    default: return 0;
  }
}

void CSystemPerformanceTermView::FreeTermData() {
  for (auto& list : m_terms) list.clear();
}

void CSystemPerformanceTermView::CalcTermData(const void* pBars, const CPtrArray* pPositions) {
  FreeTermData();
  const auto* bars = static_cast<const CDataObjectArray*>(pBars);
  if (bars == nullptr || pPositions == nullptr || bars->GetSize() == 0 || pPositions->GetSize() == 0) return;
  const int count = static_cast<int>(bars->GetSize());
  const int positions = static_cast<int>(pPositions->GetSize());
  auto date = [bars](int i) { return static_cast<int>(std::trunc(bars->GetAt(i).businessDate)); };
  auto flags = [&](int i) {
    if (i + 1 >= count) return 0;
    return ::GetChangedDate(date(i) * 1e8, date(i + 1) * 1e8);
  };
  auto ends = [](int k, int f) { return (f & kEndBits[k]) != 0; };

  TERM_RECORD current[kTermKinds];
  double R[kTermKinds] = {}, Q[kTermKinds] = {}, K[kTermKinds] = {}, X[kTermKinds] = {}, V[kTermKinds] = {};
  double H[kTermKinds];
  std::fill(std::begin(H), std::end(H), -DBL_MAX);
  std::vector<Base> bases[kTermKinds];

  auto closePeriods = [&](int i, int f) {
    for (int k = 0; k < kTermKinds; ++k) {
      if (!ends(k, f)) continue;
      current[k].Key = date(i);
      m_terms[k].push_back(std::move(current[k]));
      current[k] = TERM_RECORD();
    }
  };
  auto resetFlagged = [&](int f) {
    for (int k = 0; k < kTermKinds; ++k)
      if (ends(k, f)) R[k] = Q[k] = H[k] = K[k] = 0;
  };
  auto drawdown = [&]() {
    for (int k = 0; k < kTermKinds; ++k) current[k].DrawDown = std::min(current[k].DrawDown, Q[k] - H[k]);
  };
  auto clearBarValues = [&]() {
    std::fill(std::begin(X), std::end(X), 0.0);
    std::fill(std::begin(V), std::end(V), 0.0);
  };
  // The bars before the entry of position p only close their periods.
  auto advance = [&](int& i, int p) {
    const auto* position = static_cast<const POSITION_INFO*>(pPositions->GetAt(p));
    const int entry = position ? position->EntryBar : count;
    for (; i < count && i < entry; ++i) {
      const int f = flags(i);
      closePeriods(i, f);
      resetFlagged(f);
    }
  };

  int p = 0, i = 0;
  bool ended = false;
  advance(i, p);
  while (i < count) {
    const int f = flags(i);
    const DATA_OBJECT& bar = bars->GetAt(i);
    if (p >= positions) {
      drawdown();
      resetFlagged(f);
      clearBarValues();
      closePeriods(i, f);
      ++i;
      continue;
    }
    if (ended) {
      ended = false;
      advance(i, p);
      continue;
    }
    const auto* position = static_cast<const POSITION_INFO*>(pPositions->GetAt(p));
    const LONGLONG T = CBasicChart::KeyStamp(bar);
    const double close = bar.close;
    if (position && position->Cores) {
      for (INT_PTR j = 0; j < position->Cores->GetSize(); ++j) {
        const auto* core = static_cast<const POSITION_CORE*>(position->Cores->GetAt(j));
        if (core == nullptr || T < core->EntryStamp) break;
        if (core->Side != 1 && core->Side != -1) continue;
        const bool hasExit = core->ExitBar != -1;
        const double entryPrice = core->EntrySignal ? core->EntrySignal->Price : 0;
        const int entryQty = Quantity(core->EntrySignal), exitQty = Quantity(core->ExitSignal);
        const bool exitsHere = hasExit && T == core->ExitStamp;
        for (int k = 0; k < kTermKinds; ++k) {
          if (T == core->EntryStamp) {
            bases[k].push_back({entryPrice, 1});
            if (!exitsHere) {
              const double v = CalcTradeValue(entryPrice, close, entryQty, core->Side, kCostEntry);
              V[k] += v;
              if (hasExit) {
                X[k] += v;
                if (ends(k, f)) (v > 0 ? current[k].GrossProfit : current[k].GrossLoss) += v;
              }
            }
            H[k] = std::max(H[k], K[k]);
          } else if (static_cast<size_t>(j) < bases[k].size()) {
            const Base base = bases[k][static_cast<size_t>(j)];
            if (!hasExit) {
              V[k] += CalcTradeValue(base.price, close, entryQty, core->Side, base.mark == 1 ? kCostEntry : kCostNone);
            } else if (T < core->ExitStamp) {
              const double v = CalcTradeValue(base.price, close, entryQty, core->Side, base.mark == 1 ? kCostEntry : kCostNone);
              V[k] += v;
              X[k] += v;
              if (ends(k, f)) {
                Book(current[k], v);
                K[k] += v;
              }
            }
          }
          if (exitsHere && static_cast<size_t>(j) < bases[k].size()) {
            const Base base = bases[k][static_cast<size_t>(j)];
            const int mode = base.mark == 1 ? kCostBoth : kCostExit;
            const double exitPrice = core->ExitSignal ? core->ExitSignal->Price : close;
            V[k] += CalcTradeValue(base.price, close, exitQty, core->Side, mode);
            const double r = CalcTradeValue(base.price, exitPrice, exitQty, core->Side, mode);
            X[k] += r;
            Book(current[k], r);
            K[k] += r;
          }
        }
        // A period ending here carries the trade on from this close, its entry paid; a trade
        // that never exits keeps its entry price.
        if (hasExit && !exitsHere)
          for (int k = 0; k < kTermKinds; ++k)
            if (ends(k, f) && static_cast<size_t>(j) < bases[k].size()) bases[k][static_cast<size_t>(j)] = {close, 2};
      }
    }
    if (position && position->ExitBar != -1 && T == position->ExitStamp) {
      for (auto& list : bases) list.clear();
      for (int k = 0; k < kTermKinds; ++k) Q[k] = V[k] + R[k];
      drawdown();
      for (int k = 0; k < kTermKinds; ++k) R[k] += X[k];
      clearBarValues();
      ended = true;
      ++p;
      continue;  // the bar once more
    }
    for (int k = 0; k < kTermKinds; ++k) Q[k] = V[k] + R[k];
    drawdown();
    resetFlagged(f);
    clearBarValues();
    closePeriods(i, f);
    ++i;
  }
  for (int k = 0; k < kTermKinds; ++k) {
    current[k].Key = date(count - 1);
    m_terms[k].push_back(std::move(current[k]));
  }
}
