// The greeks service's refresh of a 200-option chain: one new series price recomputes
// and pushes the greeks of every loaded option, through the service window's real-time
// path, for an American (binomial) and a European (Black-Scholes) chain.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "codetables.h"
#include "greeks/greeks.h"
#include "instruments.h"

namespace {

namespace fs = std::filesystem;

class BenchApp : public CWinApp {
 public:
  BenchApp() : CWinApp("GreeksServiceBench") {}
};

class CBenchFrame : public CWnd {
 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    switch (message) {
      case WM_TIV_GET_TRADING_DATE: return 20261215;
      case WM_TIV_GET_CD_INTEREST: return 3500000;
      case WM_TIV_GET_VOLATILITY_PERIOD: return 60;
      case WM_TIV_REQUEST_DATA:
      case WM_TIV_REGISTER_REALTIME: return 1;
      default: return CWnd::WindowProc(message, wParam, lParam);
    }
  }
};

struct Counter : CIFAutoCommRcv {
  long long pushes = 0;
  int RcvAutoUpdateData(LONG, BYTE*) override {
    ++pushes;
    return 1;
  }
  unsigned int GetScreenID() override { return 0; }
};

std::string Num(double v, int width) {
  char b[40];
  std::snprintf(b, sizeof b, "%-*.4f", width, v);
  return std::string(b, width);
}

void Put(std::string& s, size_t at, const std::string& text) { s.replace(at, text.size(), text); }

void Deliver(COptGreeksWnd* w, int nTr, const std::string& body) {
  DATA_RCVHEADER h{};
  h.nTrCode = nTr;
  std::vector<BYTE> r(sizeof h + body.size());
  std::memcpy(r.data(), &h, sizeof h);
  std::memcpy(r.data() + sizeof h, body.data(), body.size());
  w->ProcessReply(r.data(), static_cast<int>(body.size()));
}

instruments::Instrument Make(const std::string& exchange, const std::string& code, instruments::Kind kind,
                             double strike) {
  instruments::Instrument in;
  in.exchange = exchange;
  in.code = code;
  in.name = code;
  in.kind = kind;
  in.product = kind == instruments::Kind::Future ? "zz" : "zz_o";
  in.productName = in.product;
  in.month = 2709;
  in.multiplier = 10;
  in.tick = 0.5;
  in.openDate = 20260101;
  in.expireDate = 20270815;
  in.preSettle = 3000;
  in.upperLimit = 3300;
  in.lowerLimit = 2700;
  in.longMargin = in.shortMargin = 0.1;
  in.maxLimitVolume = 500;
  in.file = exchange + ".csv";
  if (kind != instruments::Kind::Future) {
    in.underlying = in.series = "zz2709";
    in.strike = strike;
  } else {
    in.startDelivDate = in.endDelivDate = in.expireDate;
  }
  return in;
}

// A loaded chain of 100 calls and 100 puts on the exchange, registered and snapshotted.
struct Chain {
  std::string dir;
  CBenchFrame* frame = nullptr;
  COptGreeksWnd* wnd = nullptr;
  Counter screen;
  CODE_TABLE* series = nullptr;

  explicit Chain(const std::string& exchange) {
    static BenchApp* app = [] {
      auto* a = new BenchApp;
      AfxWinInit(nullptr, nullptr, const_cast<char*>(""), SW_SHOW);
      a->InitApplication();
      return a;
    }();
    (void)app;
    setenv("TZ", "Asia/Shanghai", 1);
    char pattern[] = "/tmp/greekssvc-bench-XXXXXX";
    dir = mkdtemp(pattern);
    instruments::InstrumentSet set;
    set.exchanges = {{exchange, exchange}};
    set.instruments.push_back(Make(exchange, "zz2709", instruments::Kind::Future, 0));
    std::vector<AUTOUPDATE_SETINFO> entries;
    std::vector<std::string> codes;
    for (int i = 0; i < 100; ++i) {
      const int strike = 2500 + 10 * i;
      for (bool call : {true, false}) {
        const std::string code = "zz2709-" + std::string(call ? "C-" : "P-") + std::to_string(strike);
        set.instruments.push_back(Make(exchange, code, call ? instruments::Kind::Call : instruments::Kind::Put, strike));
        codes.push_back(code);
        AUTOUPDATE_SETINFO e{};
        std::strncpy(e.szCode, code.c_str(), sizeof e.szCode - 1);
        std::strncpy(e.szExchange, exchange.c_str(), sizeof e.szExchange - 1);
        e.nFieldMask = 0x301;
        entries.push_back(e);
      }
    }
    instruments::WriteCodeTables(set, dir);
    ::SetCurrentDirectory(dir.c_str());
    frame = new CBenchFrame;
    frame->CreateEx(0, AfxRegisterWndClass(0), "frame", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr);
    CCodeTableMan::SetMainFrameWnd(frame);
    CCodeTableMan::SetCodeTableOnMemory();
    series = CCodeTableMan::GetCodeRecord("zz2709");
    wnd = new COptGreeksWnd;
    wnd->SetDataInfo(nullptr, frame, frame);
    wnd->CreateServiceWindow();
    GREEKS_REQ req{};
    req.nMode = 1;
    req.nCount = static_cast<int>(entries.size());
    std::strcpy(req.szUnderlying, "zz2709");
    std::strcpy(req.szSeries, "zz2709");
    req.pSetInfo = entries.data();
    wnd->SendAutoGreeks(&screen, &req);

    std::string key(40, '\0');
    Put(key, 0, exchange);
    Put(key, 9, "zz2709");
    std::string history = key + "00003";
    for (double close : {3000.0, 2990.0, 2985.0}) {
      std::string row(83, ' ');
      Put(row, 9, Num(close, 17));
      Put(row, 26, Num(close - 10, 17));
      history += row;
    }
    Deliver(wnd, greeks::kTrSeriesHistory, history);
    std::string under(greeks::kUnderlyingHeadSize + greeks::kUnderlyingRowSize, ' ');
    Put(under, 0, key);
    Put(under, 40, "0001");
    Deliver(wnd, greeks::kTrUnderlyingSnapshot, under);
    for (size_t i = 0; i < codes.size(); ++i) {
      std::string snap(greeks::kSnapshotReplySize, ' ');
      std::string k(40, '\0');
      Put(k, 0, exchange);
      Put(k, 9, codes[i]);
      Put(snap, 0, k);
      const int strike = 2500 + 10 * static_cast<int>(i / 2);
      const bool call = i % 2 == 0;
      Put(snap, 40, Num(std::max(5.0, (call ? 3000 - strike : strike - 3000) + 60.0), 16));
      Deliver(wnd, greeks::kTrOptionSnapshot, snap);
    }
  }

  ~Chain() {
    wnd->SendAutoGreeks(&screen, nullptr);
    wnd->DeleteData();
    wnd->DestroyWindow();
    delete wnd;
    CCodeTableMan::ResetCodeTableOnMemory();
    CCodeTableMan::SetMainFrameWnd(nullptr);
    frame->DestroyWindow();
    delete frame;
    std::error_code ignored;
    fs::remove_all(dir, ignored);
  }
};

void RefreshChain(benchmark::State& state, const char* exchange) {
  const std::string cwd = fs::current_path().string();
  {
    Chain chain(exchange);
    RT_TICK tick;
    std::memset(&tick, ' ', sizeof tick);
    std::memcpy(tick.szCode, chain.series->szCode, sizeof tick.szCode);
    std::memcpy(tick.szExchange, chain.series->szExchangeId, sizeof tick.szExchange);
    std::memcpy(tick.szDate, "20261215", 8);
    tick.pCodeTable = chain.series;
    RT_PUSH head{2, 0, 0, TIV_PUSH_TICK, reinterpret_cast<BYTE*>(&tick), static_cast<LONG>(sizeof tick)};
    CPtrArray nodes;
    nodes.Add(&head);
    long long step = 0;
    const long long before = chain.screen.pushes;
    for (auto _ : state) {
      // A new price and a later stamp each time: every option is priced again.
      const std::string price = Num(3000.0 + (step % 2 ? 1.0 : -1.0) * (1 + step % 7), 16);
      std::memcpy(tick.szPrice, price.data(), 16);
      char time[16];
      std::snprintf(time, sizeof time, "%010lld", 900000000LL + step);
      std::memcpy(tick.szTime, time, 10);
      chain.wnd->ProcessRealData(nodes);
      ++step;
    }
    state.SetItemsProcessed(state.iterations() * 200);
    state.counters["pushes_per_refresh"] =
        static_cast<double>(chain.screen.pushes - before) / static_cast<double>(std::max<long long>(1, step));
  }
  ::SetCurrentDirectory(cwd.c_str());
}

void BM_ServiceRefreshAmericanChain(benchmark::State& state) { RefreshChain(state, "DCE"); }
void BM_ServiceRefreshEuropeanChain(benchmark::State& state) { RefreshChain(state, "CFFEX"); }

BENCHMARK(BM_ServiceRefreshAmericanChain)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ServiceRefreshEuropeanChain)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
