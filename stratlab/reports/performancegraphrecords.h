#pragma once
// The records the graph page of the performance report builds from a back-test and the report
// graphs draw: trade points, run-up and run-down of each trade, its efficiencies, and the
// result of a period (a month or a day). Date-times are the 64-bit bar stamps of the back-test
// (yyyymmdd * 10^10 + hhmmssffff). In-process records, each allocated with new and owned by
// the list that holds it.
#include <cstdint>

// One closed trade on a trade graph.
struct TRADE_POINT {
  int64_t ExitStamp;
  double Number;  // among all closed trades from 1, or among the winners or the losers
  double Value;   // the trade's result, or the running sum of the results
};
static_assert(sizeof(TRADE_POINT) == 24, "three 8-byte fields");

// How far one closed trade ran against and for its entry.
struct TRADE_RUN_RECORD {
  double Number;  // from 1
  int64_t EntryStamp;
  int64_t ExitStamp;
  double Result;
  double RunDown;  // the worst price difference from the entry, <= 0
  double RunUp;    // the best, >= 0
  double ResultPercent;  // of the entry price
  double RunDownPercent;
  double RunUpPercent;
};
static_assert(sizeof(TRADE_RUN_RECORD) == 72, "nine 8-byte fields");

// How well one closed trade caught the range of its bars, in percent.
struct TRADE_EFFICIENCY {
  int64_t EntryStamp;
  int64_t ExitStamp;
  double EntryNumber;
  double EntryEfficiency;
  double ExitNumber;
  double ExitEfficiency;
  double TotalNumber;
  double TotalEfficiency;  // entry + exit - 100
};
static_assert(sizeof(TRADE_EFFICIENCY) == 64, "eight 8-byte fields");

// One period of a back-test: a calendar month, or a day.
struct MONTH_RESULT {
  int64_t Stamp;  // of the period's last bar
  int32_t Date;   // yyyymmdd of that bar
  double Result;
  double Total;   // running, from the first period
};
