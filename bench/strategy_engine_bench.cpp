// Events of a running strategy: real-time quote updates through CWrapSpotCore::RcvUpdate (the
// copy, the queue, the MarketData object's update, the host's display code, the call of
// Main_OnUpdateMarket and the microtask checkpoint), and timer events from the engine core's
// window. ratio compares an update with the same handler called with the same two arguments
// through platform::ScriptContext::Call (one entry, no queue, no object), measured in the same
// run. Argument 0 runs the entries without arming their time limit, 1 with it.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "autoengine/enginetesting.h"
#include "autoengine/strategylist.h"
#include "autoengine/wrapspotcore.h"
#include "autoshared/autoshared.h"
#include "platform/objbase.h"
#include "platform/scriptruntime.h"

namespace {

constexpr char kHandler[] =
    "var count = 0, last = '';"
    "function Main_OnUpdateMarket(code, kind) { count++; last = code; }"
    "function Main_OnTimer(id) { count++; }";

// A host that answers what a running MarketData object asks.
class BenchHost : public autoengine::testing::QuietHost {
 public:
  CString GetDisplayCode(CODE_TABLE*, const char*) override { return "IF2701"; }
};

// One started strategy with a MarketData object for IF2701.
struct Strategy {
  BenchHost host;
  CWnd parent;
  CWrapSpotCore engine;
  bool ok = false;

  Strategy() {
    std::filesystem::create_directories(std::filesystem::path(BENCH_WORK_DIR) / "Spot");
    IXMLDOMDocument2Ptr document = autoshared::CreateXmlDocument();
    VARIANT_BOOL parsed = VARIANT_FALSE;
    const std::string xml = std::string("<Strategy Engine=\"v8\"><Objects><Object Name=\"S\" Type=\"3\" FullCode=\"IF2701\"/>"
                                        "</Objects><Script Language=\"JavaScript\">") +
                            kHandler + "</Script><UseData Option=\"0\" Reference=\"0\"/></Strategy>";
    platform::xml::LoadXmlCodePageText(document, xml, &parsed);
    const std::string path = std::string(BENCH_WORK_DIR) + "/Spot/bench.qssx";
    if (parsed != VARIANT_TRUE || !autoshared::CSecurityXML::SaveEncryptXML(document, path.c_str(), 0)) return;
    if (!parent.CreateEx(0, "STATIC", "", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0)) return;
    if (engine.Create(path.c_str(), &host, &parent) != 1 || engine.Run(0) != 1) return;
    std::vector<char> quote(sizeof(SPOT_QUOTE_REC), ' ');
    std::memcpy(quote.data(), "IF2701", 6);
    SPOT_DATA_RCV reply{SPOT_DATA_QUOTE, quote.data()};
    ok = engine.RcvData(&reply) == 1 && !engine.IsPaused();
  }
  std::string Value(const char* expression) {
    CString result;
    autoengine::testing::Evaluate(engine, expression, result);
    return result.GetString();
  }
};

// Nanoseconds per call of the handler with the same arguments through a context of its own.
double ReferenceNanos(int iterations) {
  platform::ScriptContext context;
  context.Run(u"var count = 0, last = ''; function Main_OnUpdateMarket(code, kind) { count++; last = code; }");
  std::vector<VARIANT> args(2);
  VariantInit(&args[0]);
  args[0].vt = VT_BSTR;
  args[0].bstrVal = SysAllocString(u"IF2701");
  VariantInit(&args[1]);
  args[1].vt = VT_I4;
  args[1].lVal = 20001;
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < iterations; ++i) context.Call(u"Main_OnUpdateMarket", args);
  const auto ns = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
  VariantClear(&args[0]);
  return ns / iterations;
}

void BM_StrategyQuoteUpdates(benchmark::State& state) {
  platform::SetScriptEntriesArmedForMeasurement(state.range(0) != 0);
  Strategy s;
  if (!s.ok) {
    state.SkipWithError("the strategy did not start");
    return;
  }
  char detail[60] = {};
  SPOT_UPDATE_REC rec{};
  std::memset(rec.szKey, ' ', sizeof rec.szKey);
  std::memcpy(rec.szKey, "IF2701", 6);
  rec.pPayload = detail;
  SPOT_UPDATE_RCV update{SPOT_UPDATE_QUOTATION, &rec};
  int price = 0;
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    ++price;  // each update changes the record, so the object reports it
    std::memcpy(detail, &price, sizeof price);
    benchmark::DoNotOptimize(s.engine.RcvUpdate(&update));
  }
  const double ns = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count() /
                    static_cast<double>(state.iterations());
  if (s.Value("count") != std::to_string(state.iterations()) || s.Value("last") != "IF2701")
    state.SkipWithError("the handler did not see every update");
  state.SetItemsProcessed(state.iterations());
  state.counters["ratio"] = ns / ReferenceNanos(static_cast<int>(std::min<int64_t>(state.iterations(), 200000)));
  platform::SetScriptEntriesArmedForMeasurement(true);
}
BENCHMARK(BM_StrategyQuoteUpdates)->Arg(0)->Arg(1);

void BM_StrategyTimerEvents(benchmark::State& state) {
  Strategy s;
  HWND core = s.ok ? autoengine::testing::CoreWindow(s.engine) : nullptr;
  if (core == nullptr) {
    state.SkipWithError("the strategy did not start");
    return;
  }
  for (auto _ : state) SendMessage(core, WM_TIMER, 7, 0);
  if (s.Value("count") != std::to_string(state.iterations())) state.SkipWithError("the handler did not see every timer");
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_StrategyTimerEvents);

}  // namespace

// The program holds the runtime for its whole run: V8 does not start twice in a process.
int main(int argc, char** argv) {
  CoInitialize(nullptr);
  CSpotFileManager::SetModulePath(BENCH_DIST_DIR "/");  // the delivered object information table
  platform::ScriptRuntimeUse use;
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
