#pragma once
// What pricing.cpp and binomial.cpp share: the input checks and the binomial caches.
#include <cmath>
#include <cstdint>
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
// the entry's key changes; and the time terms of the expiries and rates last valued.
struct CDerivativePricingingLib::CCache {
  std::unordered_map<greeks::detail::CodeKey, STORED_OPT_GREEKS, greeks::detail::CodeKeyHash> greeks;
  std::unordered_map<greeks::detail::CodeKey, STORED_OPT_PRICE, greeks::detail::CodeKeyHash> prices;
  // e^(-rT) and sqrt(T) of an expiry and rate: the options of a chain's months share them.
  // A slot per expiry, chosen by the bits of T; a new pair replaces the slot's.
  struct TimeTerms {
    double r = -1.0, T = -1.0;
    double discount = 0.0, sqrtT = 0.0;
  };
  static constexpr int kTimeSlotBits = 4;
  TimeTerms times[1 << kTimeSlotBits];
  const TimeTerms& Time(double r, double T) {
    std::uint64_t bits;
    std::memcpy(&bits, &T, sizeof bits);
    TimeTerms& slot = times[(bits * 0x9e3779b97f4a7c15ull) >> (64 - kTimeSlotBits)];
    if (r != slot.r || T != slot.T) slot = TimeTerms{r, T, std::exp(-r * T), std::sqrt(T)};
    return slot;
  }
};
