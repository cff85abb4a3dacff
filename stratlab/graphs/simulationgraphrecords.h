#pragma once
// The items of the performance report's graphs, byte-packed. The graph page builds them from
// the back-test and keeps them; the graphs read them and never free them. A date-time is a
// report date-time: yyyymmdd * 10^10 + hhmmssffff, in 64 bits (low half first, as the two
// 32-bit words of a date and a time pair).
#include <cstdint>

#pragma pack(push, 1)

// One closed trade, or one trade of the winning or the losing list.
struct GRAPH_ACCUM_TRADE {
  int64_t ExitStamp;
  double Number;  // from 1, among all closed trades or within its list
  double Value;   // the trade's profit or loss, or the running sum of them
};
static_assert(sizeof(GRAPH_ACCUM_TRADE) == 24);

// How well one closed trade caught the high-low range of its bars, in percent.
struct GRAPH_TRADE_EFFICIENCY {
  int64_t EntryStamp;
  int64_t ExitStamp;
  double EntryNumber;
  double EntryEfficiency;
  double ExitNumber;
  double ExitEfficiency;
  double TotalNumber;
  double TotalEfficiency;  // entry + exit - 100
};
static_assert(sizeof(GRAPH_TRADE_EFFICIENCY) == 64);

// How far one closed trade ran against and for its entry.
struct GRAPH_TRADE_EXCURSION {
  double Number;  // from 1
  int64_t EntryStamp;
  int64_t ExitStamp;
  double Result;
  double RunDown;  // the largest unrealised loss, <= 0
  double RunUp;    // the largest unrealised profit, >= 0
  double ResultPercent;  // of the entry price
  double RunDownPercent;
  double RunUpPercent;
};
static_assert(sizeof(GRAPH_TRADE_EXCURSION) == 72);

// One period of a back-test: a calendar month or a week.
struct GRAPH_PERIOD_PROFIT {
  int64_t Stamp;  // of the period's last point
  int32_t Date;   // yyyymmdd of that point
  double Result;  // of the period
  double Total;   // accumulated at the period's end
};
static_assert(sizeof(GRAPH_PERIOD_PROFIT) == 28);

#pragma pack(pop)
