// Member calls of a script object: a script loop reading a number property of the object base's
// test object and one calling its two-argument method (argument check, two conversions, the
// runtime's guard), each beside the same loop over a plain script object's number property or
// a plain two-argument script function in the same context. ratio compares the two;
// ns_per_call is the object's own figure.
// A Chart getter: a script loop of GetClose(1, 0) on a Chart object connected to a canvas that
// answers a constant (argument check, the connection and range checks, one interface call and
// the no-value test), beside a plain two-argument script function giving the same value.
// Quote updates into MarketData: a 20001 update through CWrapSpotCore::RcvUpdate, the queue and
// the object's update, to a Main_OnUpdateMarket that reads current and volume, beside the same
// road to a handler that reads nothing in a second strategy of the same run. ratio compares the
// two; ns_per_update is the reading one's figure.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <string>

#include "autoengine/enginetesting.h"
#include "basekit/scriptchart.h"
#include "autoengine/strategylist.h"
#include "autoengine/wrapspotcore.h"
#include "autoshared/autoshared.h"
#include "platform/objbase.h"
#include "platform/scriptruntime.h"

namespace {

constexpr int kLoop = 100000;

// A host that is never asked anything here.
using autoengine::testing::QuietHost;

// One loaded strategy with the test object T and a plain object and function beside it.
struct Strategy {
  QuietHost host;
  CWnd parent;
  CWrapSpotCore engine;
  bool ok = false;

  Strategy() {
    std::filesystem::create_directories(std::filesystem::path(BENCH_WORK_DIR) / "Spot");
    IXMLDOMDocument2Ptr document = autoshared::CreateXmlDocument();
    VARIANT_BOOL parsed = VARIANT_FALSE;
    platform::xml::LoadXmlCodePageText(
        document,
        "<Strategy Engine=\"v8\"><Objects/><Script Language=\"JavaScript\"></Script>"
        "<UseData Option=\"0\" Reference=\"0\"/></Strategy>",
        &parsed);
    const std::string path = std::string(BENCH_WORK_DIR) + "/Spot/objects.qssx";
    if (parsed != VARIANT_TRUE || !autoshared::CSecurityXML::SaveEncryptXML(document, path.c_str(), 0)) return;
    if (!parent.CreateEx(0, "STATIC", "", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0)) return;
    if (engine.Create(path.c_str(), &host, &parent) != 1) return;
    ok = autoengine::testing::AddTestObject(engine, "T", 0) == 1 &&
         Value("var P = {Number: 42.5}; function add(a, b) { return a + b; } 'ready'") == "ready";
  }
  std::string Value(const std::string& script) {
    CString result;
    autoengine::testing::Evaluate(engine, script.c_str(), result);
    return result.GetString();
  }
  // Nanoseconds per turn of a loop of kLoop turns whose body is the expression.
  double NanosPerTurn(const std::string& expression, const std::string& expected) {
    const std::string script =
        "var s = 0; for (var i = 0; i < " + std::to_string(kLoop) + "; ++i) s += " + expression + "; String(s)";
    const auto start = std::chrono::steady_clock::now();
    const std::string result = Value(script);
    const double ns = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
    return result == expected ? ns / kLoop : -1;
  }
};

Strategy& Shared() {
  static Strategy strategy;
  return strategy;
}

void Measure(benchmark::State& state, const std::string& object, const std::string& plain, const std::string& expected) {
  Strategy& s = Shared();
  if (!s.ok) {
    state.SkipWithError("the strategy did not load");
    return;
  }
  double objectNs = 0;
  double plainNs = 0;
  for (auto _ : state) {
    const double a = s.NanosPerTurn(object, expected);
    const double b = s.NanosPerTurn(plain, expected);
    if (a < 0 || b < 0) {
      state.SkipWithError("a loop gave the wrong sum");
      return;
    }
    objectNs += a;
    plainNs += b;
  }
  state.SetItemsProcessed(state.iterations() * kLoop);
  state.counters["ns_per_call"] = objectNs / static_cast<double>(state.iterations());
  state.counters["ratio"] = objectNs / plainNs;
}

void BM_ObjectPropertyRead(benchmark::State& state) {
  Measure(state, "T.Number", "P.Number", "4250000");  // 42.5 times kLoop
}
BENCHMARK(BM_ObjectPropertyRead)->Unit(benchmark::kMillisecond);

void BM_ObjectMethodCall(benchmark::State& state) {
  // The sum of i + 1 over the loop.
  const long long sum = static_cast<long long>(kLoop) * (kLoop + 1) / 2;
  Measure(state, "T.Add(i, 1)", "add(i, 1)", std::to_string(sum));
}
BENCHMARK(BM_ObjectMethodCall)->Unit(benchmark::kMillisecond);

// A canvas whose every bar value is 42.5.
class ConstantCanvas : public IExportChart {
 public:
  virtual ~ConstantCanvas() = default;
  double GetClose(int, int) override { return 42.5; }
  double GetHigh(int, int) override { return 42.5; }
  double GetIndicatorValue(const char*, int, int) override { return 42.5; }
  CString GetFullCode(int) override { return "IF2701"; }
  double GetLow(int, int) override { return 42.5; }
  double GetValue48(int, int) override { return 42.5; }
  double GetOpen(int, int) override { return 42.5; }
  double GetValue56(int, int) override { return 42.5; }
  double GetPaintBarValue(const char*, int, int) override { return 42.5; }
  int GetDate(int, int) override { return 20270105; }
  double GetShowMeValue(const char*, int, int) override { return 42.5; }
  int GetTime(int, int) override { return 931050000; }
  double GetVolume(int, int) override { return 42.5; }
  void CheckOut(IScriptChart*) override {}
  int GetOpenContract() override { return 0; }
  void CopySignalSequence(CPtrArray*) override {}
};

// Checks a Chart in with the canvas, which gives its interface at once.
class ChartHost : public QuietHost {
 public:
  ConstantCanvas canvas;
  int ConnectChart(WPARAM, LPARAM chart) override {
    reinterpret_cast<IScriptChart*>(chart)->SetExportChart(1, &canvas);
    return 1;
  }
};

// A strategy of one Chart object C connected to the canvas and a plain function beside it (the
// script itself need not start: the getters read the canvas once it gave its interface).
struct ChartStrategy {
  ChartHost host;
  CWnd parent;
  CWrapSpotCore engine;
  bool ok = false;

  ChartStrategy() {
    std::filesystem::create_directories(std::filesystem::path(BENCH_WORK_DIR) / "Spot");
    IXMLDOMDocument2Ptr document = autoshared::CreateXmlDocument();
    VARIANT_BOOL parsed = VARIANT_FALSE;
    platform::xml::LoadXmlCodePageText(
        document,
        "<Strategy Engine=\"v8\"><Objects><Object Name=\"C\" Type=\"7\" ChartID=\"Bench\"/></Objects>"
        "<Script Language=\"JavaScript\"></Script>"
        "<UseData Option=\"0\" Reference=\"0\"/></Strategy>",
        &parsed);
    const std::string path = std::string(BENCH_WORK_DIR) + "/Spot/chart.qssx";
    if (parsed != VARIANT_TRUE || !autoshared::CSecurityXML::SaveEncryptXML(document, path.c_str(), 0)) return;
    if (!parent.CreateEx(0, "STATIC", "", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0)) return;
    ok = engine.Create(path.c_str(), &host, &parent) == 1 && engine.Run(0) == 1 &&
         Value("function close(n, ago) { return 42.5; } 'ready'") == "ready";
  }
  std::string Value(const std::string& script) {
    CString result;
    autoengine::testing::Evaluate(engine, script.c_str(), result);
    return result.GetString();
  }
  double NanosPerTurn(const std::string& expression, const std::string& expected) {
    const std::string script =
        "var s = 0; for (var i = 0; i < " + std::to_string(kLoop) + "; ++i) s += " + expression + "; String(s)";
    const auto start = std::chrono::steady_clock::now();
    const std::string result = Value(script);
    const double ns = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
    return result == expected ? ns / kLoop : -1;
  }
};

void BM_ChartGetterCall(benchmark::State& state) {
  ChartStrategy s;
  if (!s.ok) {
    state.SkipWithError("the chart strategy did not load");
    return;
  }
  double chartNs = 0;
  double plainNs = 0;
  for (auto _ : state) {
    const double a = s.NanosPerTurn("C.GetClose(1, 0)", "4250000");
    const double b = s.NanosPerTurn("close(1, 0)", "4250000");
    if (a < 0 || b < 0) {
      state.SkipWithError("a loop gave the wrong sum");
      return;
    }
    chartNs += a;
    plainNs += b;
  }
  state.SetItemsProcessed(state.iterations() * kLoop);
  state.counters["ns_per_call"] = chartNs / static_cast<double>(state.iterations());
  state.counters["ratio"] = chartNs / plainNs;
}
BENCHMARK(BM_ChartGetterCall)->Unit(benchmark::kMillisecond);

// A started strategy of one MarketData object S of IF2701 whose handler is the body given.
struct QuoteStrategy {
  QuietHost host;
  CWnd parent;
  CWrapSpotCore engine;
  bool ok = false;

  QuoteStrategy(const std::string& name, const std::string& handler) {
    std::filesystem::create_directories(std::filesystem::path(BENCH_WORK_DIR) / "Spot");
    IXMLDOMDocument2Ptr document = autoshared::CreateXmlDocument();
    VARIANT_BOOL parsed = VARIANT_FALSE;
    const std::string xml = "<Strategy Engine=\"v8\"><Objects><Object Name=\"S\" Type=\"3\" FullCode=\"IF2701\"/>"
                            "</Objects><Script Language=\"JavaScript\">var n = 0, sum = 0; "
                            "function Main_OnUpdateMarket(code, kind) { " + handler + " }</Script>"
                            "<UseData Option=\"0\" Reference=\"0\"/></Strategy>";
    platform::xml::LoadXmlCodePageText(document, xml.c_str(), &parsed);
    const std::string path = std::string(BENCH_WORK_DIR) + "/Spot/" + name + ".qssx";
    if (parsed != VARIANT_TRUE || !autoshared::CSecurityXML::SaveEncryptXML(document, path.c_str(), 0)) return;
    if (!parent.CreateEx(0, "STATIC", "", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0)) return;
    if (engine.Create(path.c_str(), &host, &parent) != 1 || engine.Run(0) != 1) return;
    SPOT_QUOTE_REC quote{};
    std::memset(quote.key, ' ', sizeof quote.key);
    std::memcpy(quote.key, "IF2701", 6);
    SPOT_DATA_RCV reply{SPOT_DATA_QUOTE, &quote};
    ok = engine.RcvData(&reply) == 1 && !engine.IsPaused();
  }
  std::string Value(const char* expression) {
    CString result;
    autoengine::testing::Evaluate(engine, expression, result);
    return result.GetString();
  }
};

// Nanoseconds per update of a run of count trades of rising price and volume.
double NanosPerUpdate(QuoteStrategy& s, int count, int* pVolume) {
  SPOT_TICK_UPDATE tick{};
  SPOT_UPDATE_REC rec{};
  std::memset(rec.szKey, ' ', sizeof rec.szKey);
  std::memcpy(rec.szKey, "IF2701", 6);
  rec.pPayload = &tick;
  SPOT_UPDATE_RCV update{SPOT_UPDATE_QUOTATION, &rec};
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < count; ++i) {
    ++*pVolume;
    tick.current = 4000 + (*pVolume % 100) * 0.2;
    tick.volume = *pVolume;
    benchmark::DoNotOptimize(s.engine.RcvUpdate(&update));
  }
  return std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count() / count;
}

void BM_MarketDataQuoteUpdates(benchmark::State& state) {
  constexpr int kBatch = 1000;
  QuoteStrategy reading("reading", "sum += S.current + S.volume; n++;");
  QuoteStrategy plain("plain", "n++;");
  if (!reading.ok || !plain.ok) {
    state.SkipWithError("a strategy did not start");
    return;
  }
  int volume = 0;
  int plainVolume = 0;
  double readingNs = 0;
  double plainNs = 0;
  for (auto _ : state) {
    readingNs += NanosPerUpdate(reading, kBatch, &volume);
    plainNs += NanosPerUpdate(plain, kBatch, &plainVolume);
  }
  const std::string updates = std::to_string(static_cast<long long>(state.iterations()) * kBatch);
  // Each handler saw every update, and the object holds the last trade.
  if (reading.Value("n") != updates || plain.Value("n") != updates || reading.Value("S.volume") != std::to_string(volume))
    state.SkipWithError("a handler did not see every update");
  state.SetItemsProcessed(state.iterations() * kBatch);
  state.counters["ns_per_update"] = readingNs / static_cast<double>(state.iterations());
  state.counters["ratio"] = readingNs / plainNs;
}
BENCHMARK(BM_MarketDataQuoteUpdates)->Unit(benchmark::kMillisecond);

}  // namespace

// The program holds the runtime for its whole run: V8 does not start twice in a process.
int main(int argc, char** argv) {
  CoInitialize(nullptr);
  CSpotFileManager::SetModulePath(BENCH_DIST_DIR "/");
  platform::ScriptRuntimeUse use;
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
