// Market data of the simulated exchange: per future a seeded random walk around its
// reference price (or the rows of a replay file), per option its price from its future's
// (optionmodel), two snapshots a second in its trading sessions, with five price levels on the tick and within the day's limits, volume,
// open interest and turnover. The k-th snapshot of an instrument on a trading day
// follows from the seed, its code and that day alone; nothing is random per run.
//
// Replay file (CSV, UTF-8; '#' lines skipped): instrument,last,volume,turnover,
// open_interest,bid1,bid_volume1,ask1,ask_volume1[,bid2,bid_volume2,ask2,ask_volume2 ...]
// One row is one snapshot; an instrument's rows are played in file order, then again.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "ThostFtdcUserApiStruct.h"
#include "cx_clock.h"
#include "instruments.h"

namespace ctpsim {

struct Level {
  double price = 0;  // 0: no level
  int volume = 0;
};

struct ReplayRow {
  double last = 0, turnover = 0, openInterest = 0;
  long long volume = 0;
  Level bid[5], ask[5];
};

struct InstrumentState {
  const instruments::Instrument* inst = nullptr;
  int index = 0;
  int link = -1;           // a continuous code: the index of the contract it stands for
  int future = -1;         // an option: the index of the future it is priced from
  double reference = 0;    // an option: that future's reference price of the smile
  std::string exchangeGb;  // exchange id
  double tick = 0;
  int decimals = 0;
  // Reference values of the trading day.
  double preSettle = 0, preClose = 0, upper = 0, lower = 0, preOpenInterest = 0;
  // The day so far.
  double last = 0, open = 0, high = 0, low = 0, turnover = 0, openInterest = 0;
  long long volume = 0;
  Level bid[5], ask[5];   // what remains of each level for matching until the next snapshot
  uint64_t rng = 0;
  long long steps = 0;    // snapshots of the day
  DateTime updated;       // time of the last snapshot
  bool traded = false;    // a snapshot has been made today
  double settlement = 0;  // after the day's settlement
};

class MarketModel {
 public:
  MarketModel(const instruments::InstrumentSet& set, uint64_t seed);

  // Starts a trading day: every walk restarts from the instrument's reference price.
  void StartDay(int tradingDay);
  // Settles the day: the settlement price becomes the next day's reference, the limits
  // move with it.
  void Settle();
  // One snapshot of an instrument at t. An option takes its price from its future's last
  // price, so futures are stepped before their options.
  void Step(InstrumentState& s, const DateTime& t);
  // The price an option has at its future's last price; 0 for other instruments.
  double ModelPrice(const InstrumentState& s) const;
  // A fill of a user's order at price: moves the last price and adds to volume and
  // turnover.
  void ApplyTrade(InstrumentState& s, double price, int volume);
  CThostFtdcDepthMarketDataField Snapshot(const InstrumentState& s) const;
  // A snapshot at t with the last price set to price (on the tick, within the limits), one
  // lot traded at it, and fresh levels around it.
  void MoveTo(InstrumentState& s, double price, const DateTime& t);

  // Reads a replay file; throws std::runtime_error naming file and line.
  void LoadReplay(const std::string& path);

  InstrumentState* Find(std::string_view code);
  const InstrumentState* Find(std::string_view code) const;
  std::vector<InstrumentState>& states() { return states_; }
  const std::vector<InstrumentState>& states() const { return states_; }
  int tradingDay() const { return tradingDay_; }
  uint64_t seed() const { return seed_; }

 private:
  void FillLevels(InstrumentState& s);
  const instruments::InstrumentSet& set_;
  uint64_t seed_;
  int tradingDay_ = 0;
  std::vector<InstrumentState> states_;
  std::map<std::string, int, std::less<>> byCode_;
  std::map<int, std::vector<ReplayRow>> replay_;  // by instrument index
};

int TickDecimals(double tick);
double RoundToTick(double price, double tick);
bool OnTick(double price, double tick);
uint64_t SeedOf(uint64_t seed, std::string_view code, int day);

}  // namespace ctpsim
