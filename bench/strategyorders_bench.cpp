// A strategy signal becoming an order: from CSystemOrderMan::AddRiseSignalInfo of an
// automatic one-account signal on copper to the trade manager's answer 3 (accepted for
// sending) to the chart strategy order manager's frame. The trade manager runs in this
// process under a main window that takes its trade requests without an exchange, so the
// span is the manager's numbering, report-file record, monitor notices, pricing and frame,
// and the trade manager's checks and request. Median and 99th percentile per signal.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "charthost.h"  // the strategy engine's test host and the demo code records
#include "stratengine/settings.h"
#include "stratengine/signals.h"

#include "basekit/exchcode.h"
#include "basekit/window_messages.h"
#include "codetables.h"
#include "demo_account_window.h"
#include "gateway/orderrecords.h"
#include "instruments.h"
#include "plotwindows/coderefs.h"
#include "plotwindows/systemorderman.h"
#include "symboltable/symboltable.h"
#include "tradewatch/trademanager.h"
#include "widgetplus/accounts.h"

namespace {

class BenchApp : public CWinApp {
 public:
  BenchApp() : CWinApp("StrategyOrdersBench") {}
};

void EnsureApp() {
  static BenchApp* app = [] {
    auto* a = new BenchApp;
    AfxWinInit(nullptr, nullptr, const_cast<char*>(""), SW_HIDE);
    a->InitApplication();
    return a;
  }();
  (void)app;
}

// The main window: order frames go to the trade manager, its trade requests are taken as
// sent, and the answer of the last frame is kept.
class CBenchMainWnd : public BenchAccountWindow {
 public:
  CTradeManger* pManager = nullptr;
  LRESULT lastAnswer = 0;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    switch (message) {
      case WM_TIV_SEND_INTEGRATION_ORDER:
        lastAnswer = pManager != nullptr ? pManager->OnSendIntegrationOrder(wParam, lParam) : 0;
        return lastAnswer;
      case WM_TIV_SEND_TRADE:
        return 1;
      default:
        return BenchAccountWindow::WindowProc(message, wParam, lParam);
    }
  }
};

struct Folder {
  std::string dir;
  char cwd[MAX_PATH] = {};
  bool Make() {
    char pattern[] = "/tmp/strategyorders_bench_XXXXXX";
    if (!mkdtemp(pattern)) return false;
    dir = pattern;
    ::GetCurrentDirectory(sizeof cwd, cwd);
    std::filesystem::create_directories(dir + "/SysFiles/Default");
    std::filesystem::create_directories(dir + "/data");
    ::SetCurrentDirectory(dir.c_str());
    const std::filesystem::path dist = std::filesystem::read_symlink("/proc/self/exe").parent_path() / ".." / "dist";
    std::error_code ec;
    std::filesystem::copy_file(dist / "SysFiles" / "Default" / "TextCipher.ini",
                               dir + "/SysFiles/Default/TextCipher.ini", ec);
    instruments::WriteCodeTables(instruments::LoadInstrumentSet(instruments::DefaultDataDir()), dir);
    return !ec && CCodeTableMan::SetCodeTableOnMemory() == 1;
  }
  ~Folder() {
    CCodeTableMan::ResetCodeTableOnMemory();
    if (cwd[0] != '\0') ::SetCurrentDirectory(cwd);
    std::error_code ec;
    if (!dir.empty()) std::filesystem::remove_all(dir, ec);
  }
};

class PricedChart : public charttest::TestChartHost {
 public:
  double TivGetPriceFX(int, double* pUpper, double* pLower) override {
    *pUpper = *pLower = 0;
    return 77940;
  }
};

void BM_SignalToAcceptedFrame(benchmark::State& state) {
  EnsureApp();
  Folder folder;
  if (!folder.Make()) {
    state.SkipWithError("no program folder");
    return;
  }
  CODE_TABLE* pCode = CCodeTableMan::GetCodeRecord("cu2701", CString("SHFE"));
  CBenchMainWnd main;
  CTradeManger trade;
  main.pManager = &trade;
  auto* pOrders = new CSystemOrderManEX(7021);
  if (pCode == nullptr || !trade.CreateInFrame(&main) || !pOrders->CreateManager(&main)) {
    state.SkipWithError("the trade manager or the order manager was not made");
    delete pOrders;
    return;
  }
  ORDERSET_STRUCT settings{};
  trade.SetOrderSettings(settings);
  PricedChart chart;
  M_ACCOUNT_INFO account;
  account.Number = "bench01";
  account.Password = "pw-bench01";
  CODE_INFO code{};
  charttest::MakeCodeInfo("cu2701", code);
  code.codeTableRef = ChartCodeReference(pCode);
  TRADE_EXTEND_INFO block{};

  std::vector<double> micros;
  for (auto _ : state) {
    EXPORT_SIGNAL_INFO signal;
    TIVLOG_INFO log;
    signal.CodeInfo = code;
    signal.Excute = 2;
    signal.Type = 1;
    signal.OrderKind = 2;
    signal.Contracts = 1;
    signal.Window = reinterpret_cast<HWND>(0x4321);
    signal.PriceField1 = 77940;  // the previous settlement
    signal.StrategyName = "breakout";
    signal.Accounts.Add(&account);
    signal.ExtInfo = &block;
    main.lastAnswer = 0;
    const auto start = std::chrono::steady_clock::now();
    pOrders->AddRiseSignalInfo(&chart, &signal, &log);
    const auto end = std::chrono::steady_clock::now();
    if (main.lastAnswer != 3) {
      state.SkipWithError("the trade manager did not accept the frame");
      break;
    }
    micros.push_back(std::chrono::duration<double, std::micro>(end - start).count());
  }
  pOrders->DestroyWindow();  // deletes it
  if (!micros.empty()) {
    std::sort(micros.begin(), micros.end());
    state.counters["median_us"] = micros[micros.size() / 2];
    state.counters["p99_us"] = micros[std::min(micros.size() - 1, micros.size() * 99 / 100)];
  }
}
BENCHMARK(BM_SignalToAcceptedFrame)->Iterations(2000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
