#pragma once
// What pricing.cpp and binomial.cpp share: the input checks and the binomial caches.
#include <cmath>
#include <cstring>
#include <unordered_map>

#include "greeks/pricing.h"

namespace greeks::detail {

// The checks every option operation makes on a record.
bool IsUsableOption(const DERIVATIVE_PRICING_INPUT_VALUES& in, bool bNeedCallPut);

// An option code, trimmed, NUL-padded to a fixed size: the cache key of one option.
struct CodeKey {
  char sz[32];
  bool operator==(const CodeKey& o) const { return std::memcmp(sz, o.sz, sizeof sz) == 0; }
};

struct CodeKeyHash {
  size_t operator()(const CodeKey& k) const {
    uint64_t h = 1469598103934665603ull;  // FNV-1a
    for (char c : k.sz) {
      h ^= static_cast<unsigned char>(c);
      h *= 1099511628211ull;
    }
    return static_cast<size_t>(h);
  }
};

}  // namespace greeks::detail

// The binomial caches: one entry per option code, recomputed in place when any input of
// the entry's key changes; and the time terms of the last European option valued.
struct CDerivativePricingingLib::CCache {
  std::unordered_map<greeks::detail::CodeKey, STORED_OPT_GREEKS, greeks::detail::CodeKeyHash> greeks;
  std::unordered_map<greeks::detail::CodeKey, STORED_OPT_PRICE, greeks::detail::CodeKeyHash> prices;
  // e^(-rT) and sqrt(T) of the last expiry and rate: the options of a chain share them.
  struct TimeTerms {
    double r = -1.0, T = -1.0;
    double discount = 0.0, sqrtT = 0.0;
  } time;
  const TimeTerms& Time(double r, double T) {
    if (r != time.r || T != time.T) time = TimeTerms{r, T, std::exp(-r * T), std::sqrt(T)};
    return time;
  }
};
