// The ticker's real-time path without painting: a batch of 1,000 tick bodies read and
// applied to the quotes and the pop-up list (its hidden window and grid) of an exchange bar
// holding 200 symbols.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bars/ticker/ticker_bars.h"
#include "bars/ticker/ticker_quotes.h"
#include "symboltable/symboltable.h"

namespace {

void EnsureApp() {
  // The initialiser of a static runs once, so later calls cost only a check.
  static bool done = [] {
    // The final 0 leaves a display already chosen in the environment as it is.
    setenv("PLATFORM_DISPLAY", "headless", 0);
    AfxWinInit(nullptr, nullptr, const_cast<char*>(""), SW_SHOW);
    return true;
  }();
  (void)done;
}

constexpr int kSymbols = 200;
constexpr int kBatch = 1000;

// Fields are padded with spaces and carry no closing zero; text longer than the field is cut.
void Put(char* p, int width, const std::string& text) {
  std::memset(p, ' ', static_cast<size_t>(width));
  std::memcpy(p, text.data(), std::min<size_t>(text.size(), static_cast<size_t>(width)));
}

std::string Code(int i) {
  char code[16];
  std::snprintf(code, sizeof code, "al%04d", i);
  return code;
}

std::vector<std::string> Batch() {
  std::vector<std::string> bodies;
  for (int i = 0; i < kBatch; ++i) {
    // The string serves as the raw bytes of one tick, so a field not set below stays blank.
    std::string body(sizeof(RT_TICK), ' ');
    auto* t = reinterpret_cast<RT_TICK*>(&body[0]);
    char time[16];
    // Hour, minute and second, then four zeros: tick 999 is stamped 2116390000.
    std::snprintf(time, sizeof time, "%02d%02d%02d0000", 21 + i / 3600 % 3, i / 60 % 60, i % 60);
    Put(t->szTime, 10, time);
    // Since 7 and 200 share no factor, the batch visits all 200 symbols in scattered order (0, 7,
    // 14 and so on), five times each.
    Put(t->szCode, 31, Code(i * 7 % kSymbols));
    Put(t->szExchange, 9, "SHFE");
    t->cSign = '2';
    Put(t->szChange, 16, "15");
    Put(t->szRate, 16, "0.07");
    // The price differs in every tick, so successive ticks of a symbol never carry the same one.
    Put(t->szPrice, 16, std::to_string(20000 + i));
    Put(t->szVolume, 10, std::to_string(100 + i));
    Put(t->szTurnover, 15, "123456789");
    // Left as spaces, the pointer would hold a meaningless address.
    t->pCodeTable = nullptr;
    Put(t->szDate, 8, "20261216");
    bodies.push_back(body);
  }
  return bodies;
}

void BM_TickerBatchOnExchangeBar(benchmark::State& state) {
  EnsureApp();
  CStockArticle article;
  CTickerJongmokGrid list;
  if (!list.Create(nullptr, 200, 200, 492, 400)) {
    state.SkipWithError("no list window");
    return;
  }
  for (int i = 0; i < kSymbols; ++i) {
    CStockData d;
    Put(d.m_szCode, 31, Code(i));
    Put(d.m_szExchange, 9, "SHFE");
    d.m_nDate = 20261216;
    // This is the stamp of the batch's first tick, 21:00:00 with four zeros, so no tick is earlier
    // than its row.
    d.m_nTime = 2100000000u;
    d.m_strName = Code(i).c_str();
    article.AddOrUpdate(d);
    list.AddRow(d);
  }
  article.MoveFirst();
  list.RefillRows();
  const std::vector<std::string> batch = Batch();
  for (auto _ : state) {
    for (const std::string& body : batch) {
      // A fresh record for each tick puts its construction and the reading of the body inside the
      // measured time.
      CStockData rec;
      rec.ReadTickBody(reinterpret_cast<const BYTE*>(body.data()), static_cast<long>(body.size()));
      article.Update(rec);
      list.UpdateRow(rec);
    }
    benchmark::DoNotOptimize(article.GetCurrent());
  }
  // An iteration is a whole batch, so the rate is given per tick.
  state.SetItemsProcessed(state.iterations() * kBatch);
}
BENCHMARK(BM_TickerBatchOnExchangeBar)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
