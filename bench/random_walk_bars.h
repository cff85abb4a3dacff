#pragma once
// The bars the formula benchmarks run over: one-minute bars of 240 a day from 2026-12-16
// 09:00 on, a random walk of closes (xorshift steps of -4 to 4) from the close given.
#include <cstdint>

#include "formulacore/calendar.h"
#include "formulacore/engine.h"

constexpr uint64_t kRandomWalkSeed = 0x2545F4914F6CDD1Dull;

// Bar i of the walk; seed and close carry the walk on to the next bar.
inline DATA_OBJECT RandomWalkBar(int32_t i, uint64_t* seed, double* close) {
  *seed ^= *seed << 13;
  *seed ^= *seed >> 7;
  *seed ^= *seed << 17;
  DATA_OBJECT bar{};
  bar.open = *close;
  *close += double(int64_t(*seed % 9) - 4);
  bar.close = *close;
  bar.high = (bar.open > bar.close ? bar.open : bar.close) + 1;
  bar.low = (bar.open < bar.close ? bar.open : bar.close) - 1;
  bar.volume = 100;
  const int64_t day = int64_t(CalcJulianToDate(CalcDateToJulian(20261216) + i / 240));
  const int64_t minute = 9 * 60 + i % 240;
  const int64_t hhmm = minute / 60 * 100 + minute % 60;
  bar.firstKey = (day * 1000000 + hhmm * 100) * 10000;
  bar.secondKey = bar.alignKey = (day * 1000000 + hhmm * 100 + 59) * 10000;
  bar.businessDate = double(day);
  return bar;
}
