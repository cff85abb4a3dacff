// Live quotes of the simulated exchange: hostsim subscribes to its market-data front through
// the exchange API and keeps, per instrument, the latest snapshot (the fixture quote with
// the live fields laid over it) and the trades seen since it started. The transactions
// answer from these when they exist and from the fixtures otherwise.
#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "ThostFtdcUserApiStruct.h"
#include "market.h"

class CThostFtdcMdApi;

namespace hostsim {

class LiveQuotes {
 public:
  explicit LiveQuotes(const MarketData& market) : market_(market) {}

  // One depth update; ignored for an instrument the fixtures do not hold.
  void Apply(const CThostFtdcDepthMarketDataField& depth);
  // The latest snapshot of a code; false (out untouched) before its first update.
  bool Latest(std::string_view code, Quote* out) const;
  // The trades recorded since start, newest first.
  std::vector<Tick> Trades(std::string_view code) const;
  size_t updates() const;

 private:
  const MarketData& market_;
  mutable std::mutex lock_;
  std::map<std::string, Quote, std::less<>> latest_;
  std::map<std::string, std::vector<Tick>, std::less<>> trades_;  // oldest first
  size_t updates_ = 0;
};

// Connects to a market-data front, logs in and subscribes every instrument of the set;
// the API's threads feed the live quotes.
class LiveFeed {
 public:
  LiveFeed(LiveQuotes& quotes, const instruments::InstrumentSet& set, std::string front);
  ~LiveFeed();
  LiveFeed(const LiveFeed&) = delete;
  LiveFeed& operator=(const LiveFeed&) = delete;

  void Start();
  void Stop();

 private:
  class Spi;
  LiveQuotes& quotes_;
  const instruments::InstrumentSet& set_;
  std::string front_;
  std::unique_ptr<Spi> spi_;
  CThostFtdcMdApi* api_ = nullptr;
};

}  // namespace hostsim
