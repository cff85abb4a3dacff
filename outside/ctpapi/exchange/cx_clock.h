// Time of the simulated exchange: China Standard Time (UTC+8, no daylight saving), either
// the real time (optionally shifted to start at a given moment) or a manual clock that
// tests advance. Calendar rules: business days are Monday to Friday (no holiday table);
// a night session belongs to the next business day.
#pragma once

#include <atomic>
#include <cstdint>

#include "instruments.h"

namespace ctpsim {

struct DateTime {
  int date = 0;    // yyyymmdd
  int time = 0;    // hhmmss
  int millis = 0;  // 0..999
  int Minute() const { return time / 10000 * 60 + time / 100 % 100; }
};

// Milliseconds since 1970-01-01 00:00 China time, and back.
int64_t ToMs(const DateTime& t);
DateTime FromMs(int64_t ms);

class Clock {
 public:
  virtual ~Clock() = default;
  virtual int64_t NowMs() const = 0;
  DateTime Now() const { return FromMs(NowMs()); }
  // A clock behind ms goes on from ms (an exchange started again goes on from the time it
  // had); one at or past it is left as it is.
  virtual void CatchUp(int64_t ms) = 0;
};

class RealClock : public Clock {
 public:
  RealClock() = default;
  // Runs on from start, which is now.
  explicit RealClock(const DateTime& start);
  int64_t NowMs() const override;
  void CatchUp(int64_t ms) override;

 private:
  std::atomic<int64_t> offset_{0};
};

class ManualClock : public Clock {
 public:
  explicit ManualClock(const DateTime& start) : ms_(ToMs(start)) {}
  int64_t NowMs() const override { return ms_.load(); }
  void Set(const DateTime& t) { ms_ = ToMs(t); }
  void Advance(int64_t ms) { ms_ += ms; }
  void CatchUp(int64_t ms) override {
    int64_t now = ms_.load();
    while (now < ms && !ms_.compare_exchange_weak(now, ms)) {
    }
  }

 private:
  std::atomic<int64_t> ms_;
};

bool IsValidDate(int date);
int AddDays(int date, int days);
int Weekday(int date);  // 0 Sunday .. 6 Saturday
bool IsBusinessDay(int date);
int NextBusinessDay(int date);       // strictly after date
int BusinessDayOnOrAfter(int date);
int PreviousBusinessDay(int date);   // strictly before date

// The trading day a moment belongs to: from 18:00 on the next business day, otherwise
// the business day on or after the date (Saturday's small hours after Friday's night
// session belong to Monday).
int TradingDayOf(const DateTime& t);

// True when the instrument trades at t (exchange time is China time).
bool InSession(const instruments::Instrument& inst, const DateTime& t);

}  // namespace ctpsim
