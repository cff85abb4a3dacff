// Fixture market data of the demo instruments for one trading date: a day's snapshot
// quote per instrument, daily history, minute bars and a tick list. Every value follows from
// the instrument's code and the date through a seeded generator, so two servers started on
// the same date answer alike; nothing is random per run. Options are priced from their
// future's prices as the simulated exchange prices them (optionmodel).
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "instruments.h"

namespace hostsim {

struct Level {
  double price = 0;
  long long qty = 0;
};

struct Quote {
  const instruments::Instrument* inst = nullptr;
  int decimals = 0;
  double last = 0, open = 0, high = 0, low = 0, prevClose = 0, preSettle = 0, settle = 0;
  double average = 0, upper = 0, lower = 0, change = 0, changeRate = 0;  // rate in percent
  char sign = '3';  // '1' at the upper limit, '2' up, '3' unchanged, '5' down, '4' at the lower limit
  long long volume = 0, openInterest = 0, prevOpenInterest = 0, lastVolume = 0;
  double turnover = 0;
  Level ask[5], bid[5];
  long long totalAsk = 0, totalBid = 0;
  int date = 0;  // yyyymmdd
  int time = 0;  // hhmmss of the last trade
};

struct Bar {
  int date = 0;  // yyyymmdd (night-session bars carry their calendar day)
  int time = 0;  // hhmmss of the bar's start
  double open = 0, high = 0, low = 0, close = 0, prevClose = 0;
  long long volume = 0, openInterest = 0;
  double turnover = 0;
  long long upVolume = 0, downVolume = 0, upTicks = 0, downTicks = 0;
};

struct Tick {
  int date = 0;
  int time = 0;  // hhmmss
  double price = 0;
  long long volume = 0;      // day total after the tick
  long long tickVolume = 0;
  long long openInterest = 0;
  char direction = '1';      // '1' up, '2' down
};

class MarketData {
 public:
  MarketData(const instruments::InstrumentSet& set, int tradingDate);

  int tradingDate() const { return tradingDate_; }
  const instruments::InstrumentSet& set() const { return set_; }

  // Exact code; an empty exchange matches any, otherwise letter case is ignored.
  const Quote* Find(std::string_view code, std::string_view exchange = {}) const;
  std::vector<const Quote*> OfExchange(std::string_view exchange) const;

  // Newest first; row 0 is the trading date. count is capped at 2000. An option's prices
  // are those of its future's row of the same day (future, else the fixture's), priced
  // with that day's days to expiry (optionmodel); row 0 is the option's quote.
  std::vector<Bar> DailyBars(const Quote& quote, int count, const Quote* future = nullptr) const;
  // The trading day's bars of interval minutes over the instrument's sessions up to the
  // quote's date and time, newest first, at most count of them; the newest closes at the
  // quote's last price. An option's prices are those of its future's bar of the same
  // minute, as in DailyBars.
  std::vector<Bar> MinuteBars(const Quote& quote, int interval, int count, const Quote* future = nullptr) const;
  // The fixture quote of the future an option is priced from; nullptr for other
  // instruments.
  const Quote* FutureOf(const Quote& option) const;
  // One trade a minute over the trading day, newest first.
  std::vector<Tick> Ticks(const Quote& quote) const;

 private:
  Quote MakeQuote(const instruments::Instrument& inst, const Quote* underlying) const;
  // The generated rows of an instrument by its own seed, before an option is priced.
  std::vector<Bar> OwnDailyBars(const Quote& quote, int count) const;
  std::vector<Bar> OwnMinuteBars(const Quote& quote, int interval, int count) const;

  const instruments::InstrumentSet& set_;
  int tradingDate_;
  std::vector<Quote> quotes_;  // in instrument order
  std::map<std::string, size_t, std::less<>> byCode_;
  std::vector<int> future_;  // per quote: the index of an option's future, else -1
};

int TickDecimals(double tick);
double RoundToTick(double price, double tick);
// Seed of the generator for one code, date and purpose.
uint64_t Seed(std::string_view code, int date, std::string_view purpose);

// Calendar helpers on yyyymmdd values.
int AddDays(int date, int days);
int Weekday(int date);                 // 0 Sunday .. 6 Saturday
int PreviousBusinessDay(int date);     // skips Saturday and Sunday
bool IsValidDate(int date);

// The server's clock: China Standard Time (UTC+8, no daylight saving), optionally shifted
// so that it starts at a given moment.
struct DateTime {
  int date = 0;  // yyyymmdd
  int time = 0;  // hhmmss
  int centis = 0;
};
class Clock {
 public:
  Clock() = default;
  // Starts at date/time (China time) now and runs on from there.
  static Clock StartingAt(int date, int time);
  DateTime Now() const;

 private:
  int64_t offset_ = 0;  // seconds added to the real time
};

}  // namespace hostsim
