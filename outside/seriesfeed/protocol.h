#pragma once
// The user-data server's requests and answers, as byte blocks of WM_COPYDATA (dwData the
// request or answer number). Requests:
//   11  the list of series (no data)
//   12  a series' description: {int 12, code 12 bytes blank-filled} (16 bytes)
//   13  a series' bars: 92 bytes, {int 13, 8 hexadecimal digits of the request id, ...,
//       code 16 at 24, period kind 40, period 44, count unit 48, count 52, start date 56,
//       end date 64, adjustment 72, tick gap 76, empty bars 84, market time 88}
//   14  a series' items: as 12 with 14
//   15  real-time registration: {int 15, int mode, int n, n x code 16}
// Answers (same numbers):
//   11  {int 11, int n, n x {code 12, name 32}}, NUL-filled
//   12  96 bytes and n session pairs: code 12 at 4, name 32 at 16, kinds at 48 and 52,
//       decimals 56, price unit 64, time-zone shorts as ints at 72..88, n at 92, pairs from 96
//   13  166 bytes: the id at 4, the result at 24 (0 done), code 16 at 28, the request's
//       figures echoed (44..80), the newest close at 88 and the one before at 96, '0' at 144
//       (no more pages), the bar count at 145, then 116-byte bars; on failure the result 1
//       and an 80-byte message at 166
//   14  {int 14, code 12, int n, n x 16-byte items}
// A request that is not one of these, or whose size or counts do not fit, gets no answer; a
// bars request with a date that is not one or a negative count gets the failure answer.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "catalogue.h"

namespace seriesfeed {

enum : uint32_t { kList = 11, kDescription = 12, kBars = 13, kItems = 14, kRegistration = 15 };

inline constexpr size_t kCodeRequestSize = 16;
inline constexpr size_t kBarsRequestSize = 92;
inline constexpr size_t kListEntrySize = 44;
inline constexpr size_t kDescriptionSize = 96;
inline constexpr size_t kBarsRecordSize = 166;
inline constexpr size_t kBarSize = 116;
inline constexpr size_t kMessageSize = 80;
inline constexpr size_t kRegistrationEntrySize = 16;
// More codes than one registration may name.
inline constexpr int32_t kMaxRegisteredCodes = 1000;

struct Request {
  uint32_t kind = 0;
  std::string code;     // trailing blanks removed
  char id[8] = {};      // request 13
  int32_t periodKind = 0, period = 0, countUnit = 0, count = 0, startDate = 0, endDate = 0;
  int32_t adjusted = 0, tickGap = 0, emptyBars = 0;
  int32_t mode = 0;                  // request 15
  std::vector<std::string> codes;    // request 15
};

// The request in a block, or false for one the server does not take.
bool ReadRequest(uint64_t dwData, const void* data, size_t size, Request* out);

// The answer to a request (its number is the request's), or an empty block for none:
// 12 and 14 for a series that is not there get none, 13 gets its failure.
std::vector<char> Answer(const std::vector<Series>& all, const Request& request);

// The bars a request 13 takes from a series: by count the newest count bars up to the end
// date, else those from the start date through the end date; a date of 0 is open.
std::vector<DailyBar> ChosenBars(const Series& s, const Request& request);

}  // namespace seriesfeed
