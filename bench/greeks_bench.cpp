// Option pricing on one core: Black-Scholes prices with the five greeks, implied
// volatility solves (one at a time, and a grid of them at once), and the greeks refresh of
// a 200-option chain as the greeks service makes it on every quote of the underlying
// (implied volatility from the option's price, greeks at that volatility, theoretical
// price at the historical volatility, intrinsic and time value), one option at a time and
// the chain at once. The American chain runs on the binomial tree, first with every price
// new (each option's tree rebuilt) and then with its cache answering.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <vector>

#include "greeks/pricing.h"

namespace {

constexpr double kRate = 0.035;

DERIVATIVE_PRICING_INPUT_VALUES Option(int side, double S, double K, int days, double vol, int style = 0,
                                       const char* code = "") {
  DERIVATIVE_PRICING_INPUT_VALUES in;
  in.nOptKind = style;
  in.chMarketKind = '6';
  in.nCallPut = side;
  in.dUnderlyingPrice = S;
  in.dStrikePrice = K;
  in.nRemainDays = days;
  in.dRiskFreeRate = kRate;
  in.dVolatility = vol;
  for (size_t i = 0; code[i] != '\0' && i < sizeof in.szCode; ++i) in.szCode[i] = code[i];
  return in;
}

// Strikes from deep in to deep out of the money, several expiries, both sides.
std::vector<DERIVATIVE_PRICING_INPUT_VALUES> Grid() {
  std::vector<DERIVATIVE_PRICING_INPUT_VALUES> grid;
  for (int side : {2, 3})
    for (double K = 2400; K <= 3600; K += 50)
      for (int days : {5, 20, 60, 180}) grid.push_back(Option(side, 3000, K, days, 18 + (K - 3000) / 200));
  return grid;
}

void BM_BlackScholesPriceAndGreeks(benchmark::State& state) {
  CDerivativePricingingLib lib;
  const auto grid = Grid();
  for (auto _ : state) {
    for (const auto& in : grid) {
      double d, g, t, v, r;
      benchmark::DoNotOptimize(lib.GetTheoreticalPrice(&in));
      benchmark::DoNotOptimize(lib.GetGreeks(&in, d, g, t, v, r));
      benchmark::DoNotOptimize(d + g + t + v + r);
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(grid.size()));
}
BENCHMARK(BM_BlackScholesPriceAndGreeks);

void BM_BlackScholesPrice(benchmark::State& state) {
  CDerivativePricingingLib lib;
  const auto grid = Grid();
  for (auto _ : state)
    for (const auto& in : grid) benchmark::DoNotOptimize(lib.GetTheoreticalPrice(&in));
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(grid.size()));
}
BENCHMARK(BM_BlackScholesPrice);

void BM_ImpliedVolatility(benchmark::State& state) {
  CDerivativePricingingLib lib;
  const auto grid = Grid();
  std::vector<double> prices;
  for (const auto& in : grid) prices.push_back(lib.GetTheoreticalPrice(&in));
  for (auto _ : state)
    for (size_t i = 0; i < grid.size(); ++i) benchmark::DoNotOptimize(lib.GetIV(prices[i], &grid[i]));
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(grid.size()));
}
BENCHMARK(BM_ImpliedVolatility);

// The same solves, the grid at once: the searches of several options run side by side.
void BM_ImpliedVolatilityGrid(benchmark::State& state) {
  CDerivativePricingingLib lib;
  const auto grid = Grid();
  std::vector<double> prices, ivs(grid.size());
  for (const auto& in : grid) prices.push_back(lib.GetTheoreticalPrice(&in));
  for (auto _ : state) {
    lib.GetIVs(static_cast<int>(grid.size()), prices.data(), grid.data(), ivs.data());
    benchmark::DoNotOptimize(ivs.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(grid.size()));
}
BENCHMARK(BM_ImpliedVolatilityGrid);

// One month of a chain: 100 strikes around the money, a call and a put each, with
// market prices off the model by a smile.
struct Chain {
  std::vector<DERIVATIVE_PRICING_INPUT_VALUES> options;
  std::vector<double> prices;
};

Chain MakeChain(int style) {
  Chain chain;
  CDerivativePricingingLib lib;
  for (int i = 0; i < 100; ++i) {
    const double K = 2500 + 10 * i;
    for (int side : {2, 3}) {
      char code[32];
      std::snprintf(code, sizeof code, "m2509-%c-%d", side == 2 ? 'C' : 'P', static_cast<int>(K));
      auto in = Option(side, 3000, K, 30, 0, style, code);
      auto market = in;
      market.nOptKind = 0;
      market.dVolatility = 20 + std::fabs(K - 3000) / 50;
      chain.options.push_back(in);
      chain.prices.push_back(lib.GetTheoreticalPrice(&market));
    }
  }
  return chain;
}

// The service's work for one option.
double RefreshOne(CDerivativePricingingLib& lib, const DERIVATIVE_PRICING_INPUT_VALUES& in, double dPrice,
                  double dHv) {
  DERIVATIVE_OPTION_VALUES o;
  lib.GetOptionValues(dPrice, dHv, &in, o);
  return o.dIV + o.dDelta + o.dGamma + o.dTheta + o.dVega + o.dRho + o.dTheoretical + o.dIntrinsic + o.dTimeValue;
}

void RefreshChain(benchmark::State& state, int style, bool bMoveUnderlying) {
  CDerivativePricingingLib lib;
  Chain chain = MakeChain(style);
  double underlying = 3000;
  for (auto _ : state) {
    // Each refresh follows a new underlying price (the tree's cache cannot answer) or
    // the same one (it can).
    if (bMoveUnderlying) underlying = underlying == 3000 ? 3001 : 3000;
    double sum = 0;
    for (size_t i = 0; i < chain.options.size(); ++i) {
      chain.options[i].dUnderlyingPrice = underlying;
      sum += RefreshOne(lib, chain.options[i], chain.prices[i], 21.5);
    }
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(chain.options.size()));
  // Seconds per refresh of the whole chain (shown with an SI prefix: 80u is 80 us).
  state.counters["per_refresh"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_GreeksRefreshChain200(benchmark::State& state) { RefreshChain(state, DERIVATIVE_OPT_EUROPEAN, true); }
BENCHMARK(BM_GreeksRefreshChain200);

// The same refreshes as the service makes them on a quote of the underlying: the chain at
// once, its solves side by side.
void BM_GreeksRefreshChain200AtOnce(benchmark::State& state) {
  CDerivativePricingingLib lib;
  Chain chain = MakeChain(DERIVATIVE_OPT_EUROPEAN);
  std::vector<DERIVATIVE_OPTION_VALUES> values(chain.options.size());
  double underlying = 3000;
  for (auto _ : state) {
    underlying = underlying == 3000 ? 3001 : 3000;
    for (auto& in : chain.options) in.dUnderlyingPrice = underlying;
    lib.GetOptionValues(static_cast<int>(chain.options.size()), chain.prices.data(), 21.5, chain.options.data(),
                        values.data());
    double sum = 0;
    for (const auto& o : values)
      sum += o.dIV + o.dDelta + o.dGamma + o.dTheta + o.dVega + o.dRho + o.dTheoretical + o.dIntrinsic + o.dTimeValue;
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(chain.options.size()));
  state.counters["per_refresh"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_GreeksRefreshChain200AtOnce);

void BM_AmericanRefreshChain200_NewPrice(benchmark::State& state) { RefreshChain(state, DERIVATIVE_OPT_AMERICAN, true); }
BENCHMARK(BM_AmericanRefreshChain200_NewPrice);

void BM_AmericanRefreshChain200_Cached(benchmark::State& state) { RefreshChain(state, DERIVATIVE_OPT_AMERICAN, false); }
BENCHMARK(BM_AmericanRefreshChain200_Cached);

}  // namespace

BENCHMARK_MAIN();
