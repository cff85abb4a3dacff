// The symbol master at full-market size: loading a master of 50,000 instruments written
// by the instrument generator, and lookups by code as every quote and order makes them.
#include <benchmark/benchmark.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "codetables.h"
#include "instruments.h"
#include "symboltable/symboltable.h"

namespace {

namespace fs = std::filesystem;

constexpr size_t kInstruments = 50000;
constexpr size_t kLookups = 1000000;

// The demo set copied over and over, each copy's codes (and the chains and contracts
// they name) marked with its number, until the set holds kInstruments.
instruments::InstrumentSet FullMarket() {
  const char* source = std::getenv("INSTRUMENTS_DATA_DIR");
  const instruments::InstrumentSet demo =
      instruments::LoadInstrumentSet(source ? source : INSTRUMENT_DATA_DIR);
  instruments::InstrumentSet set;
  set.exchanges = demo.exchanges;
  for (int copy = 0; set.instruments.size() < kInstruments; ++copy) {
    const std::string mark = "x" + std::to_string(copy);
    for (const instruments::Instrument& in : demo.instruments) {
      if (set.instruments.size() == kInstruments) break;
      instruments::Instrument c = in;
      c.code += mark;
      if (!c.underlying.empty()) c.underlying += mark;
      if (!c.series.empty()) c.series += mark;
      set.instruments.push_back(std::move(c));
    }
  }
  return set;
}

// A program folder with the tables, current while the benchmarks run.
class Tables {
 public:
  Tables() {
    folder_ = fs::temp_directory_path() / ("symboltable_bench." + std::to_string(::GetCurrentProcessId()));
    fs::create_directories(folder_);
    set_ = FullMarket();
    instruments::WriteCodeTables(set_, folder_.string());
    ::SetCurrentDirectory(folder_.string().c_str());
  }
  ~Tables() {
    CCodeTableMan::ResetCodeTableOnMemory();
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
  }
  const instruments::InstrumentSet& set() const { return set_; }

 private:
  fs::path folder_;
  instruments::InstrumentSet set_;
};

Tables& Market() {
  static Tables tables;
  return tables;
}

void BM_LoadMaster50k(benchmark::State& state) {
  Market();
  for (auto _ : state) {
    if (CCodeTableMan::SetCodeTableOnMemory() != 1) {
      state.SkipWithError("load failed");
      break;
    }
  }
  state.counters["records"] = static_cast<double>(CCodeTableMan::GetCodeArrayByAll()->GetSize());
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(kInstruments));
}
BENCHMARK(BM_LoadMaster50k)->Unit(benchmark::kMillisecond);

// Codes in random order and letter case, with some that are not in the tables.
std::vector<std::string> RandomCodes(const instruments::InstrumentSet& set) {
  std::mt19937 random(20261215);
  std::uniform_int_distribution<size_t> pick(0, set.instruments.size() - 1);
  std::vector<std::string> codes;
  codes.reserve(kLookups);
  for (size_t i = 0; i < kLookups; ++i) {
    std::string code = set.instruments[pick(random)].code;
    if (i % 3 == 0)
      for (char& ch : code) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    if (i % 50 == 0) code += "?";
    codes.push_back(std::move(code));
  }
  return codes;
}

void BM_GetCodeRecordMillion(benchmark::State& state) {
  Market();
  if (CCodeTableMan::GetCodeArrayByAll()->GetSize() == 0 && CCodeTableMan::SetCodeTableOnMemory() != 1) {
    state.SkipWithError("load failed");
    return;
  }
  const std::vector<std::string> codes = RandomCodes(Market().set());
  for (auto _ : state) {
    size_t found = 0;
    for (const std::string& code : codes) found += CCodeTableMan::GetCodeRecord(code.c_str()) != nullptr;
    benchmark::DoNotOptimize(found);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(kLookups));
}
BENCHMARK(BM_GetCodeRecordMillion)->Unit(benchmark::kMillisecond);

void BM_GetCodeRecordWithExchange(benchmark::State& state) {
  Market();
  if (CCodeTableMan::GetCodeArrayByAll()->GetSize() == 0 && CCodeTableMan::SetCodeTableOnMemory() != 1) {
    state.SkipWithError("load failed");
    return;
  }
  const instruments::InstrumentSet& set = Market().set();
  size_t i = 0;
  for (auto _ : state) {
    const instruments::Instrument& in = set.instruments[(i += 7919) % set.instruments.size()];
    benchmark::DoNotOptimize(CCodeTableMan::GetCodeRecord(in.code.c_str(), in.exchange.c_str()));
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GetCodeRecordWithExchange);

}  // namespace

BENCHMARK_MAIN();
