// The symbol master at full-market size: loading masters of 5,000 to 500,000 instruments
// written by the instrument generator, and lookups by code as every quote and order makes
// them. Each benchmark also times, in the same run, a plain loop doing the same work on the
// same files or codes, and reports `ratio`: the master's time over that reference's.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

#include "codetables.h"
#include "instruments.h"
#include "symboltable/symboltable.h"

namespace {

namespace fs = std::filesystem;

constexpr size_t kLookups = 1000000;

// The demo set copied over and over, each copy's codes (and the chains and contracts
// they name) marked with its number, until the set holds `count` instruments.
instruments::InstrumentSet FullMarket(size_t count) {
  const char* source = std::getenv("INSTRUMENTS_DATA_DIR");
  const instruments::InstrumentSet demo =
      instruments::LoadInstrumentSet(source ? source : INSTRUMENT_DATA_DIR);
  instruments::InstrumentSet set;
  set.exchanges = demo.exchanges;
  for (int copy = 0; set.instruments.size() < count; ++copy) {
    const std::string mark = "x" + std::to_string(copy);
    for (const instruments::Instrument& in : demo.instruments) {
      if (set.instruments.size() == count) break;
      instruments::Instrument c = in;
      // The mark keeps codes distinct between copies: cu2701 becomes cu2701x0 in the first copy
      // and cu2701x1 in the second.
      c.code += mark;
      // An empty link stays empty; a bare mark would name an instrument that is not in the set.
      if (!c.underlying.empty()) c.underlying += mark;
      if (!c.series.empty()) c.series += mark;
      set.instruments.push_back(std::move(c));
    }
  }
  return set;
}

// A program folder with the tables of one size.
class Tables {
 public:
  // The folder name carries the process id and the size, so neither parallel runs nor two sizes in
  // one run overwrite each other's tables.
  explicit Tables(size_t count) {
    folder_ = fs::temp_directory_path() /
              ("symboltable_bench." + std::to_string(::GetCurrentProcessId()) + "." + std::to_string(count));
    fs::create_directories(folder_);
    set_ = FullMarket(count);
    instruments::WriteCodeTables(set_, folder_.string());
  }
  ~Tables() {
    // The error_code form of remove_all does not throw, so a failed clean-up cannot end the
    // program from a destructor.
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
  }
  const instruments::InstrumentSet& set() const { return set_; }
  // ReferenceLoad opens its files by paths relative to the current folder, so this call decides
  // which size is read.
  void MakeCurrent() const { ::SetCurrentDirectory(folder_.string().c_str()); }

 private:
  fs::path folder_;
  instruments::InstrumentSet set_;
};

// The tables of a size, made current; the master loaded from them when `load`.
const Tables* Market(size_t count, bool load) {
  // The tables of a size are written once and kept until exit, since the library may call a
  // benchmark function several times while it settles the iteration count.
  static std::map<size_t, std::unique_ptr<Tables>> markets;
  static size_t loaded = 0;
  std::unique_ptr<Tables>& tables = markets[count];
  if (!tables) tables = std::make_unique<Tables>(count);
  tables->MakeCurrent();
  // A load is skipped when this size was the last one loaded here.
  if (load && loaded != count) {
    if (CCodeTableMan::SetCodeTableOnMemory() != 1) return nullptr;
    loaded = count;
  }
  // A caller passing false loads the master itself, so the remembered size is dropped and the next
  // call with true loads afresh.
  if (!load) loaded = 0;
  return tables.get();
}

struct AtExit {
  ~AtExit() { CCodeTableMan::ResetCodeTableOnMemory(); }
} g_atExit;

double Seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// ---- The reference: a plain loop building the same lookup tables ----

struct ReferenceRecord {
  char code[31];
  char exchange[9];
  char name[21];
  char link[31];
  char series[31];
  char product[31];
  char codeKind;
  char instKind;
};

struct ReferenceKey {
  // One byte more than the longest field (31), so a folded key ends in a zero even when its field
  // is full. IndexOf relies on this when it reads the key as a C string.
  unsigned char bytes[32];
};

void Fold(ReferenceKey& key, const char* field, size_t size) {
  // The zero padding lets memcmp order whole keys like strings: ab sorts before abc because 0 is
  // below c.
  std::memset(key.bytes, 0, sizeof key.bytes);
  for (size_t i = 0; i < size && field[i] != '\0'; ++i)
    key.bytes[i] = static_cast<unsigned char>(std::tolower(static_cast<unsigned char>(field[i])));
}

using ReferenceIndex = std::unordered_map<std::string, const ReferenceRecord*>;

struct ReferenceTables {
  // This owns the records; all the other members hold pointers into it. When the outer vector
  // grows it moves the inner vectors but not their buffers, so pointers taken for earlier
  // exchanges stay valid.
  std::vector<std::vector<ReferenceRecord>> records;  // by exchange, as read
  std::vector<std::vector<const ReferenceRecord*>> exchangeCode, exchangeFuture, exchangeOption, exchangeLink;
  std::vector<ReferenceIndex> exchangeIndex;
  std::vector<const ReferenceRecord*> code, name, future, option, link, linkByTarget;
  ReferenceIndex index;
  std::unordered_map<std::string, std::vector<const ReferenceRecord*>> chains;
};

// Pointers ordered by a field, letter case ignored, equal keys in their order.
void SortBy(std::vector<const ReferenceRecord*>& records, size_t offset, size_t size) {
  // Each key is folded once here instead of in each of the sort's many comparisons. The offset
  // must be that of a char array in ReferenceRecord, and the size at most 32.
  std::vector<std::pair<ReferenceKey, const ReferenceRecord*>> keyed(records.size());
  for (size_t i = 0; i < records.size(); ++i) {
    Fold(keyed[i].first, reinterpret_cast<const char*>(records[i]) + offset, size);
    keyed[i].second = records[i];
  }
  // Stability matters to the callers: records with equal names stay in code order, and equal codes
  // stay in the order of the exchange list.
  std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) {
    return std::memcmp(a.first.bytes, b.first.bytes, sizeof a.first.bytes) < 0;
  });
  for (size_t i = 0; i < records.size(); ++i) records[i] = keyed[i].second;
}

// The three tests are independent, so one record can land in both the link list and the future or
// option list. The outputs keep the order of the input.
void Split(const std::vector<const ReferenceRecord*>& code, std::vector<const ReferenceRecord*>& future,
           std::vector<const ReferenceRecord*>& option, std::vector<const ReferenceRecord*>& link) {
  for (const ReferenceRecord* r : code) {
    if (r->codeKind == '1') link.push_back(r);
    if (r->instKind == '4') future.push_back(r);
    if (r->instKind == '6') option.push_back(r);
  }
}

ReferenceIndex IndexOf(const std::vector<const ReferenceRecord*>& code) {
  // Asking for twice as many buckets as records avoids rehashing while the index fills.
  ReferenceIndex index(code.size() * 2);
  for (const ReferenceRecord* r : code) {
    ReferenceKey key;
    Fold(key, r->code, sizeof r->code);
    // emplace leaves an existing key alone, so of several records with the same folded code the
    // first in the list wins. In the index over all exchanges that is the one whose exchange was
    // read first.
    index.emplace(std::string(reinterpret_cast<const char*>(key.bytes)), r);
  }
  return index;
}

// The exchange list and master files of the current folder read into plain records, and
// the views and indexes a load makes built over them.
bool ReferenceLoad(ReferenceTables& t) {
  std::FILE* list = std::fopen("Table/exchange.tbl", "rb");
  if (!list) return false;
  std::vector<std::string> exchanges;
  char line[100];
  // Only whole 100-byte entries are taken; a shorter tail ends the loop.
  while (std::fread(line, sizeof line, 1, list) == 1) {
    // The name is at most 8 characters and ends at the first space or zero byte, so SHFE padded
    // with spaces gives SHFE.
    size_t n = 0;
    while (n < 8 && line[n] != ' ' && line[n] != '\0') ++n;
    exchanges.emplace_back(line, n);
  }
  std::fclose(list);
  constexpr size_t kRecord = 472;
  std::vector<char> chunk(kRecord * 2048);
  for (const std::string& exchange : exchanges) {
    std::FILE* file = std::fopen(("Table/" + exchange + ".mst").c_str(), "rb");
    // An exchange without a master file adds no row to any of the per-exchange vectors, so these
    // stay in step with each other, though not with the exchange list.
    if (!file) continue;
    // This reference holds only until the next exchange's emplace_back, which may move the
    // vectors.
    std::vector<ReferenceRecord>& records = t.records.emplace_back();
    for (size_t got; (got = std::fread(chunk.data(), kRecord, 2048, file)) > 0;) {
      for (size_t i = 0; i < got; ++i) {
        const char* r = chunk.data() + i * kRecord;
        const char productClass = r[155];
        // Records of other classes are dropped before a row is made for them. Of those kept, class
        // 1 becomes kind 4 and classes 2 and 6 become kind 6, the two kinds Split looks for.
        if (productClass != '1' && productClass != '2' && productClass != '6') continue;
        ReferenceRecord& out = records.emplace_back();
        std::memcpy(out.code, r, sizeof out.code);
        std::memcpy(out.exchange, r + 31, sizeof out.exchange);
        std::memcpy(out.link, r + 40, sizeof out.link);
        out.codeKind = r[71];
        std::memcpy(out.name, r + 72, sizeof out.name);
        std::memcpy(out.product, r + 124, sizeof out.product);
        std::memcpy(out.series, r + 387, sizeof out.series);
        out.instKind = productClass == '1' ? '4' : '6';
      }
    }
    std::fclose(file);
    std::vector<const ReferenceRecord*> code(records.size());
    // Pointers are taken only now that the file is read to its end; growth of the vector during
    // reading would have moved the records.
    for (size_t i = 0; i < records.size(); ++i) code[i] = &records[i];
    SortBy(code, offsetof(ReferenceRecord, code), sizeof(ReferenceRecord::code));
    t.exchangeIndex.push_back(IndexOf(code));
    Split(code, t.exchangeFuture.emplace_back(), t.exchangeOption.emplace_back(), t.exchangeLink.emplace_back());
    // The sorted pointers are copied to the overall list first, because the move below leaves the
    // local vector without them.
    t.code.insert(t.code.end(), code.begin(), code.end());
    t.exchangeCode.push_back(std::move(code));
  }
  // Joined exchange by exchange, the list is sorted only within each part, so it is sorted again
  // as a whole before the index and the views are made from it.
  SortBy(t.code, offsetof(ReferenceRecord, code), sizeof(ReferenceRecord::code));
  t.index = IndexOf(t.code);
  Split(t.code, t.future, t.option, t.link);
  // Starting from the code order gives equal names a defined order, by code, through the stable
  // sort.
  t.name = t.code;
  SortBy(t.name, offsetof(ReferenceRecord, name), sizeof(ReferenceRecord::name));
  t.linkByTarget = t.link;
  SortBy(t.linkByTarget, offsetof(ReferenceRecord, link), sizeof(ReferenceRecord::link));
  // The options come in code order, so each chain does too. The series is used as spelled, without
  // folding its case.
  for (const ReferenceRecord* r : t.option)
    t.chains[std::string(r->series, strnlen(r->series, sizeof r->series))].push_back(r);
  return !t.code.empty();
}

// ---- Loading ----

void BM_LoadMaster(benchmark::State& state) {
  const size_t count = static_cast<size_t>(state.range(0));
  // The tables are written and made current here, before the timing; the master itself is left for
  // the loop to load.
  if (!Market(count, false)) {
    state.SkipWithError("no tables");
    return;
  }
  double project = 0, reference = 0;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    if (CCodeTableMan::SetCodeTableOnMemory() != 1) {
      state.SkipWithError("load failed");
      break;
    }
    // The two sums are kept by hand because the library's timer covers the master's load alone,
    // while the ratio needs both.
    project += Seconds(start);
    state.PauseTiming();
    start = std::chrono::steady_clock::now();
    {
      // The inner block ends before the clock is read, so freeing the reference tables counts in
      // the reference's time.
      ReferenceTables tables;
      if (!ReferenceLoad(tables)) {
        state.SkipWithError("reference load failed");
        break;
      }
      benchmark::DoNotOptimize(tables.index.size());
    }
    reference += Seconds(start);
    state.ResumeTiming();
  }
  state.counters["records"] = static_cast<double>(CCodeTableMan::GetCodeArrayByAll()->GetSize());
  // A ratio of 1.5 means, for instance, 300 ms for the master against 200 ms for the plain loop.
  // It is 0 when no reference was timed.
  state.counters["ratio"] = reference > 0 ? project / reference : 0;
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(count));
}
BENCHMARK(BM_LoadMaster)->Arg(5000)->Arg(50000)->Arg(500000)->Unit(benchmark::kMillisecond);

// ---- Lookups ----

// Codes in random order and letter case, with some that are not in the tables.
std::vector<std::string> RandomCodes(const instruments::InstrumentSet& set) {
  // The fixed seed asks for the same sequence of codes in each run, so runs can be compared.
  std::mt19937 random(20261215);
  std::uniform_int_distribution<size_t> pick(0, set.instruments.size() - 1);
  std::vector<std::string> codes;
  codes.reserve(kLookups);
  for (size_t i = 0; i < kLookups; ++i) {
    std::string code = set.instruments[pick(random)].code;
    // Every third code is in capitals, so it is found only by a lookup that ignores letter case.
    if (i % 3 == 0)
      for (char& ch : code) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    // One code in fifty, 20,000 of the million, must miss: generated codes end in a digit, never
    // in a question mark.
    if (i % 50 == 0) code += "?";
    codes.push_back(std::move(code));
  }
  return codes;
}

// The reference lookup: the code folded and found in a hash map of folded codes.
const ReferenceRecord* ReferenceFind(const ReferenceIndex& index, const char* code) {
  ReferenceKey key;
  const size_t n = strnlen(code, sizeof key.bytes);
  // A code of 32 characters or more cannot be in a 31-byte field, and folding it would leave no
  // room for the closing zero.
  if (n >= sizeof key.bytes) return nullptr;
  Fold(key, code, n);
  auto it = index.find(std::string(reinterpret_cast<const char*>(key.bytes), n));
  return it == index.end() ? nullptr : it->second;
}

void BM_GetCodeRecordMillion(benchmark::State& state) {
  const Tables* market = Market(static_cast<size_t>(state.range(0)), true);
  if (!market) {
    state.SkipWithError("load failed");
    return;
  }
  // This must follow Market, which makes the folder of the wanted size current.
  ReferenceTables tables;
  ReferenceLoad(tables);
  const std::vector<std::string> codes = RandomCodes(market->set());
  double project = 0, reference = 0;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    size_t found = 0;
    // Counting the hits uses every result, so the lookups cannot be optimised away.
    for (const std::string& code : codes) found += CCodeTableMan::GetCodeRecord(code.c_str()) != nullptr;
    benchmark::DoNotOptimize(found);
    project += Seconds(start);
    state.PauseTiming();
    start = std::chrono::steady_clock::now();
    found = 0;
    for (const std::string& code : codes) found += ReferenceFind(tables.index, code.c_str()) != nullptr;
    benchmark::DoNotOptimize(found);
    reference += Seconds(start);
    state.ResumeTiming();
  }
  state.counters["ratio"] = reference > 0 ? project / reference : 0;
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(kLookups));
}
BENCHMARK(BM_GetCodeRecordMillion)->Arg(50000)->Unit(benchmark::kMillisecond);

// Each iteration one lookup of a code with its exchange, in a fixed scattered order; the
// questions are made before, as a caller holds them. The reference runs the same number
// of lookups after the timed loop.
void BM_GetCodeRecordWithExchange(benchmark::State& state) {
  const Tables* market = Market(static_cast<size_t>(state.range(0)), true);
  if (!market) {
    state.SkipWithError("load failed");
    return;
  }
  const instruments::InstrumentSet& set = market->set();
  struct Question {
    std::string code;
    CString exchange;
    size_t table;  // the reference's
  };
  ReferenceTables tables;
  ReferenceLoad(tables);
  std::vector<std::string> exchanges;
  // One name is taken per row of records, so a position in this list is also the row in
  // exchangeIndex.
  for (const auto& records : tables.records) exchanges.emplace_back(records.front().exchange);
  // The count, 65,536, is a power of two, so masking with the count less one wraps the position:
  // 65,536 goes back to 0.
  std::vector<Question> questions(1 << 16);
  size_t i = 0;
  for (Question& q : questions) {
    // The step shares no factor with 5,000 or 50,000, so the questions reach every instrument
    // before repeating one. With 5,000 the first positions are 2,919 and 838.
    const instruments::Instrument& in = set.instruments[(i += 7919) % set.instruments.size()];
    q.code = in.code;
    q.exchange = in.exchange.c_str();
    // An exchange that is not found gives the size of the list, which sends the reference to the
    // index over all exchanges.
    q.table = static_cast<size_t>(std::find(exchanges.begin(), exchanges.end(), in.exchange) - exchanges.begin());
  }
  size_t next = 0;
  // One clock reading on each side of the whole loop, since reading it per lookup would weigh
  // heavily against so short an operation.
  auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    const Question& q = questions[next++ & (questions.size() - 1)];
    benchmark::DoNotOptimize(CCodeTableMan::GetCodeRecord(q.code.c_str(), q.exchange));
  }
  const double project = Seconds(start);
  // Starting over at the first question gives the reference the same codes in the same order.
  next = 0;
  start = std::chrono::steady_clock::now();
  for (int64_t n = 0; n < state.iterations(); ++n) {
    const Question& q = questions[next++ & (questions.size() - 1)];
    benchmark::DoNotOptimize(
        ReferenceFind(q.table < exchanges.size() ? tables.exchangeIndex[q.table] : tables.index, q.code.c_str()));
  }
  const double reference = Seconds(start);
  state.counters["ratio"] = reference > 0 ? project / reference : 0;
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GetCodeRecordWithExchange)->Arg(5000)->Arg(50000);

}  // namespace

BENCHMARK_MAIN();
