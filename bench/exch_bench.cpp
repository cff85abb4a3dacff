// An order through the exchange-API connection thread: from handing the order frame to
// the thread until its first order notice (the one carrying the request head) is in the
// trade-result store, against the simulated exchange in this process on loopback. Each
// iteration is one order; the latencies are reported as median and 99th percentile. Each
// order is followed by a loopback TCP round trip of an order-sized frame, outside the timed
// span; `ratio` is the orders' median over the round trips'.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "ctp_wire.h"
#include "ctpexchange.h"
#include "cx_accounts.h"
#include "gateway/gateway.h"
#include "round_trip_references.h"

namespace {

class BenchApp : public CWinApp {
 public:
  BenchApp() : CWinApp("ExchBench") {}
};

void EnsureApp() {
  static BenchApp* app = [] {
    auto* a = new BenchApp;
    AfxWinInit(nullptr, nullptr, const_cast<char*>(""), SW_HIDE);
    a->InitApplication();
    AfxSocketInit();
    return a;
  }();
  (void)app;
}

CTPApiLoginInfo Login(int type, int side) {
  CTPApiLoginInfo info;
  memset(&info, 0, sizeof info);
  info.nSessionType = type;
  info.nApiSide = side;
  strcpy(info.szBrokerID, "9999");
  strcpy(info.szUserID, "bench01");
  strcpy(info.szPassword, "pw-bench01");
  memset(info.szSiteID, ' ', sizeof info.szSiteID);
  memcpy(info.szSiteID, "BENCH", 5);
  return info;
}

template <class Pred>
bool Poll(Pred pred, int limitMs) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
  while (std::chrono::steady_clock::now() < end) {
    if (pred()) return true;
    std::this_thread::yield();
  }
  return pred();
}

void FreeAll(CPtrArray& a, bool trade) {
  for (INT_PTR i = 0; i < a.GetSize(); ++i) {
    if (trade)
      FreeTradeRcvItem(static_cast<TRADE_RCVITEM*>(a[i]));
    else
      FreeAutoRcvItem(static_cast<AUTO_RCVITEM*>(a[i]));
  }
  a.RemoveAll();
}

void BM_OrderToNotice(benchmark::State& state) {
  EnsureApp();
  ctpsim::ExchangeOptions o;
  o.accountsText = "[broker 9999]\nname=Bench\n[user 9999 bench01]\npassword=" + ctpsim::HashSecret("pw-bench01") +
                   "\nbalance=1000000000\n";
  o.alwaysOpen = true;
  o.marketMode = 1;
  o.orderRate = 0;
  o.queryRate = 0;
  ctpsim::Exchange exchange;
  if (!exchange.Start(o)) {
    state.SkipWithError(exchange.error().c_str());
    return;
  }
  char pattern[] = "/tmp/exch_bench_XXXXXX";
  if (!mkdtemp(pattern)) {
    state.SkipWithError("no temporary folder");
    return;
  }
  const std::string dir = pattern;
  char cwd[MAX_PATH] = {};
  ::GetCurrentDirectory(sizeof cwd, cwd);
  std::filesystem::create_directories(dir + "/SysFiles/Default");
  std::filesystem::create_directories(dir + "/SysFiles/user");
  ::SetCurrentDirectory(dir.c_str());
  std::ofstream(dir + "/SysFiles/Default/Brokers.ini")
      << "[BENCH]\nCount00=2\nAddress00_000=0|0|" << exchange.mdFront() << "\nAddress00_001=1|0|"
      << exchange.traderFront() << "\n";

  CWinThread* slot = nullptr;
  int info = 0;
  auto* thread = new CCommRcvDataManCTPSvrThread(gateway::kDeviceExchangeApi, 0, 0);
  slot = thread;
  thread->SetNetworkInfo(&info, &slot);
  thread->SetCTPThreadParams(new CTPServerThreadParam);
  CTPApiLoginInfo md = Login(gateway::kSessionMarketData, gateway::kSideMarketData);
  CTPApiLoginInfo td = Login(gateway::kSessionLogin, gateway::kSideTrading);
  thread->AddInitLoginInfo(&md);
  thread->AddInitLoginInfo(&td);
  thread->CreateThread();
  const bool ready = Poll([&] { return thread->GetSessionState(gateway::kSessionMarketData) == gateway::kStateReady; },
                          15000);

  // The price limits of the instrument from one snapshot.
  CThostFtdcDepthMarketDataField depth{};
  if (ready) {
    BYTE block[8 + 48] = {};
    const int mode = 1, count = 1;
    memcpy(block, &mode, 4);
    memcpy(block + 4, &count, 4);
    memset(block + 8 + 9, ' ', 31);
    memcpy(block + 8 + 9, "cu2701", 6);
    thread->SendAutoUpdatePacket(block, sizeof block, 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    exchange.Command("tick");
    Poll(
        [&] {
          CPtrArray a;
          thread->GetAutoUpdateSvrData(a);
          for (INT_PTR i = 0; i < a.GetSize(); ++i) {
            auto* item = static_cast<AUTO_RCVITEM*>(a[i]);
            if (item->head.nBodyLen == int(sizeof depth)) memcpy(&depth, item->pBody, sizeof depth);
          }
          FreeAll(a, false);
          return depth.LowerLimitPrice > 0;
        },
        5000);
  }
  if (!ready || depth.LowerLimitPrice <= 0) {
    state.SkipWithError("the session did not become ready");
  } else {
    std::vector<double> micros, tcp;
    benchref::LoopbackEcho loopback(ctpwire::kHeaderSize + sizeof(CThostFtdcInputOrderField));
    if (!loopback.ok()) state.SkipWithError("no loopback connection");
    int ref = 0;
    for (auto _ : state) {
      CThostFtdcInputOrderField order;
      memset(&order, 0, sizeof order);
      strcpy(order.BrokerID, "9999");
      strcpy(order.InvestorID, "bench01");
      strcpy(order.UserID, "bench01");
      strcpy(order.InstrumentID, "cu2701");
      snprintf(order.OrderRef, sizeof order.OrderRef, "%d", ++ref);
      order.OrderPriceType = THOST_FTDC_OPT_LimitPrice;
      order.Direction = THOST_FTDC_D_Buy;
      order.CombOffsetFlag[0] = THOST_FTDC_OF_Open;
      order.CombHedgeFlag[0] = THOST_FTDC_HF_Speculation;
      order.LimitPrice = depth.LowerLimitPrice;  // rests
      order.VolumeTotalOriginal = 1;
      order.TimeCondition = THOST_FTDC_TC_GFD;
      order.VolumeCondition = THOST_FTDC_VC_AV;
      order.MinVolume = 1;
      order.ContingentCondition = THOST_FTDC_CC_Immediately;
      order.ForceCloseReason = THOST_FTDC_FCC_NotForceClose;
      REQ_TRADE f;
      memset(&f, ' ', sizeof f);
      f.nReqWnd = 77;
      f.nTrCode = gateway::TR_ORDER_INSERT;
      memset(f.szBrokerID, 0, sizeof f.szBrokerID);
      memset(f.szUserID, 0, sizeof f.szUserID);
      strcpy(f.szBrokerID, "9999");
      strcpy(f.szUserID, "bench01");
      f.nBodyLen = sizeof order;
      f.pBody = reinterpret_cast<BYTE*>(&order);

      const auto start = std::chrono::steady_clock::now();
      thread->SendTradePacket(&f, 0);
      bool got = false;
      Poll(
          [&] {
            CPtrArray a;
            thread->GetTradeDataSvrData(a);
            for (INT_PTR i = 0; i < a.GetSize(); ++i) {
              auto* item = static_cast<TRADE_RCVITEM*>(a[i]);
              if (item->head.nTrCode == gateway::TR_ORDER_INSERT && item->head.nRequester == 77) got = true;
            }
            FreeAll(a, true);
            return got;
          },
          5000);
      const auto end = std::chrono::steady_clock::now();
      if (!got) {
        state.SkipWithError("no order notice came");
        break;
      }
      micros.push_back(std::chrono::duration<double, std::micro>(end - start).count());
      state.PauseTiming();
      const double each = loopback.RoundTripMicros();
      state.ResumeTiming();
      if (each < 0) {
        state.SkipWithError("the loopback connection failed");
        break;
      }
      tcp.push_back(each);
    }
    if (!micros.empty()) {
      const benchref::Spread s = benchref::SpreadOf(micros);
      const benchref::Spread r = benchref::SpreadOf(tcp);
      state.counters["median_us"] = s.median;
      state.counters["p99_us"] = s.p99;
      state.counters["loopback_median_us"] = r.median;
      state.counters["ratio"] = r.median > 0 ? s.median / r.median : 0;
    }
  }

  thread->CloseSocket();
  Poll([&] { return ::InterlockedCompareExchangePointer(reinterpret_cast<PVOID volatile*>(&slot), nullptr,
                                                         nullptr) == nullptr; },
       15000);
  exchange.Stop();
  ::SetCurrentDirectory(cwd);
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
}

BENCHMARK(BM_OrderToNotice)->Iterations(500)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
