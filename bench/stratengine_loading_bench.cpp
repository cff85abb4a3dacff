// The data loader at chart size: 100,000 bar records received in 100 pages, newest page
// first, copied into page blocks and converted into one bar array with market times.
// Target: 2 million bars a second or more on one core.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "stratengine/main.h"

namespace {

constexpr int kPages = 100;
constexpr int kPerPage = 1000;

// One minute bar after another over a 09:00-15:00 session, 360 a day.
std::vector<BAR_RECORD> MakeRecords() {
  std::vector<BAR_RECORD> out(static_cast<size_t>(kPages * kPerPage));
  int date = 20200101;
  for (size_t i = 0; i < out.size(); ++i) {
    const int minute = static_cast<int>(i % 360);
    if (minute == 0 && i > 0) date = date % 100 < 28 ? date + 1 : (date / 100 % 100 < 12 ? date / 100 * 100 + 101 : (date / 10000 + 1) * 10000 + 101);
    BAR_RECORD& r = out[i];
    r.date1 = r.date2 = date;
    r.time1 = (9 + minute / 60) * 10000 + minute % 60 * 100;
    r.time2 = r.time1 + 100;
    r.tradingDate = static_cast<uint32_t>(date);
    r.open = r.high = r.low = r.close = 780000 + static_cast<double>(i % 500);
    r.volume = 10;
    r.basePrice = 780000;
  }
  return out;
}

void BM_ConvertPages(benchmark::State& state) {
  CSysTradeMain owner;
  CSysTradeDataLoad* loader = owner.GetDataLoader();
  const std::vector<BAR_RECORD> records = MakeRecords();
  CODE_INFO code{};
  memset(code.fullCode, ' ', sizeof code.fullCode);
  memcpy(code.fullCode, "cu2701", 6);
  code.priceDecimals = 1;
  code.marketTime.sessionCount = 1;
  code.marketTime.sessions[0] = {90000, 150000, 0};
  _PROPERTY_DATA property;
  property.periodKind = 1;
  property.period = 60;
  property.code = &code;
  BAR_REPLY_HEADER header{};
  memcpy(header.request.code, "cu2701", 6);
  header.request.periodKind = 3;
  header.request.period = 1;
  CDataObjectArray bars;
  CPtrArray pages;
  for (auto _ : state) {
    int total = 0;
    for (int p = kPages - 1; p >= 0; --p) {  // newest page first
      header.count = kPerPage;
      header.records = const_cast<BAR_RECORD*>(records.data()) + static_cast<size_t>(p) * kPerPage;
      CSysTradeDataLoad::AppendPage(&pages, &header, &total);
    }
    double lowest = 0, highest = 0;
    LONGLONG last = 0;
    int lastDay = 0;
    const int ok = loader->ConvertPages("cu2701", &header, nullptr, &property, &bars, &pages, total, lowest, highest,
                                        last, lastDay);
    benchmark::DoNotOptimize(ok);
    benchmark::DoNotOptimize(bars.GetData());
  }
  state.SetItemsProcessed(state.iterations() * kPages * kPerPage);
}
BENCHMARK(BM_ConvertPages)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
