// Order insert to the first order notice through the loopback front of the simulated
// exchange (in this process), the wire's frame reader, and the books text an exchange with
// --persist writes at every snapshot. Each order is followed by a
// loopback TCP round trip of an order-sized frame, outside the timed span; `ratio` is the
// orders' median over the round trips'.
#include <benchmark/benchmark.h>

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "ThostFtdcTraderApi.h"
#include "ctp_wire.h"
#include "ctpexchange.h"
#include "cx_accounts.h"
#include "cx_clock.h"
#include "cx_engine.h"
#include "instruments.h"
#include "round_trip_references.h"

namespace {

template <size_t N>
void Set(char (&field)[N], const std::string& text) {
  std::memset(field, 0, N);
  std::memcpy(field, text.data(), std::min(text.size(), N - 1));
}

class Spi : public CThostFtdcTraderSpi {
 public:
  void OnFrontConnected() override { Signal(connected_); }
  void OnRspUserLogin(CThostFtdcRspUserLoginField*, CThostFtdcRspInfoField* i, int, bool) override {
    loginError_ = i ? i->ErrorID : 0;
    Signal(loggedIn_);
  }
  void OnRspSettlementInfoConfirm(CThostFtdcSettlementInfoConfirmField*, CThostFtdcRspInfoField*, int,
                                  bool) override {
    Signal(confirmed_);
  }
  void OnRtnOrder(CThostFtdcOrderField* o) override {
    if (o->OrderSubmitStatus == THOST_FTDC_OSS_InsertSubmitted) Signal(notices_);
  }
  bool Wait(int& counter, int want) {
    std::unique_lock<std::mutex> guard(lock_);
    return cv_.wait_for(guard, std::chrono::seconds(10), [&] { return counter >= want; });
  }
  int connected_ = 0, loggedIn_ = 0, confirmed_ = 0, notices_ = 0, loginError_ = 0;

 private:
  void Signal(int& counter) {
    std::lock_guard<std::mutex> guard(lock_);
    ++counter;
    cv_.notify_all();
  }
  std::mutex lock_;
  std::condition_variable cv_;
};

void BM_OrderInsertToOrderNotice(benchmark::State& state) {
  ctpsim::Exchange exchange;
  ctpsim::ExchangeOptions o;
  o.accountsText = "[user 9999 bench]\npassword=" + ctpsim::HashSecret("bench-pw") + "\nbalance=1e12\n";
  o.instrumentsDir = INSTRUMENT_DATA_DIR;
  o.manualClock = true;
  o.startDate = 20261215;
  o.startTime = 100000;
  o.marketMode = 1;
  o.orderRate = 0;  // no flow control
  if (!exchange.Start(o)) {
    state.SkipWithError(exchange.error().c_str());
    return;
  }
  Spi spi;
  CThostFtdcTraderApi* api = CThostFtdcTraderApi::CreateFtdcTraderApi("");
  api->RegisterSpi(&spi);
  std::string front = exchange.traderFront();
  api->RegisterFront(front.data());
  api->SubscribePrivateTopic(THOST_TERT_QUICK);
  api->SubscribePublicTopic(THOST_TERT_QUICK);
  api->Init();
  spi.Wait(spi.connected_, 1);
  CThostFtdcReqUserLoginField login;
  std::memset(&login, 0, sizeof login);
  Set(login.BrokerID, "9999");
  Set(login.UserID, "bench");
  Set(login.Password, "bench-pw");
  api->ReqUserLogin(&login, 1);
  spi.Wait(spi.loggedIn_, 1);
  CThostFtdcSettlementInfoConfirmField c;
  std::memset(&c, 0, sizeof c);
  Set(c.BrokerID, "9999");
  Set(c.InvestorID, "bench");
  api->ReqSettlementInfoConfirm(&c, 2);
  spi.Wait(spi.confirmed_, 1);

  CThostFtdcInputOrderField order;
  std::memset(&order, 0, sizeof order);
  Set(order.BrokerID, "9999");
  Set(order.InvestorID, "bench");
  Set(order.InstrumentID, "m2703");
  order.OrderPriceType = THOST_FTDC_OPT_LimitPrice;
  order.Direction = THOST_FTDC_D_Buy;
  order.CombOffsetFlag[0] = THOST_FTDC_OF_Open;
  order.CombHedgeFlag[0] = THOST_FTDC_HF_Speculation;
  order.LimitPrice = 2738;  // the lower limit: nothing trades, the order is cancelled at once
  order.VolumeTotalOriginal = 1;
  order.TimeCondition = THOST_FTDC_TC_IOC;
  order.VolumeCondition = THOST_FTDC_VC_AV;
  order.MinVolume = 1;
  benchref::LoopbackEcho loopback(ctpwire::kHeaderSize + sizeof(CThostFtdcInputOrderField));
  if (!loopback.ok()) state.SkipWithError("no loopback connection");
  std::vector<double> micros, tcp;
  int n = 0;
  for (auto _ : state) {
    Set(order.OrderRef, std::to_string(++n));
    const auto start = std::chrono::steady_clock::now();
    if (api->ReqOrderInsert(&order, n) != 0 || !spi.Wait(spi.notices_, n)) {
      state.SkipWithError("no order notice");
      break;
    }
    micros.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
    state.PauseTiming();
    const double each = loopback.RoundTripMicros();
    state.ResumeTiming();
    if (each < 0) {
      state.SkipWithError("the loopback connection failed");
      break;
    }
    tcp.push_back(each);
  }
  state.SetItemsProcessed(state.iterations());
  const benchref::Spread s = benchref::SpreadOf(micros);
  const benchref::Spread r = benchref::SpreadOf(tcp);
  state.counters["median_us"] = s.median;
  state.counters["p99_us"] = s.p99;
  state.counters["loopback_median_us"] = r.median;
  state.counters["ratio"] = r.median > 0 ? s.median / r.median : 0;
  api->Release();
}
BENCHMARK(BM_OrderInsertToOrderNotice)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_FrameReaderOrderRecords(benchmark::State& state) {
  CThostFtdcOrderField rec;
  std::memset(&rec, 0, sizeof rec);
  std::string stream;
  for (int i = 0; i < 100; ++i)
    stream += ctpwire::EncodeFrame(ctpwire::kRtnOrder, 0, uint32_t(i + 1),
                                   ctpwire::EncodeAnswer(0, nullptr, &rec, sizeof rec));
  for (auto _ : state) {
    ctpwire::FrameReader reader(false);
    reader.Append(stream.data(), stream.size());
    ctpwire::Frame f;
    int frames = 0;
    while (reader.Next(&f) == ctpwire::FrameReader::kFrame) ++frames;
    benchmark::DoNotOptimize(frames);
  }
  state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(BM_FrameReaderOrderRecords);

// One snapshot of every instrument of the demo set (each trading) and the books text that
// is written before it leaves.
void BM_SnapshotAndItsBooks(benchmark::State& state) {
  const instruments::InstrumentSet set = instruments::LoadInstrumentSet(INSTRUMENT_DATA_DIR);
  ctpsim::AccountBook book = ctpsim::AccountBook::Parse("[user 9999 bench]\npassword=" + ctpsim::HashSecret("bench-pw") +
                                                            "\nbalance=1e12\n",
                                                        "accounts");
  ctpsim::ManualClock clock({20261215, 100000, 0});
  ctpsim::EngineOptions options;
  options.alwaysOpen = true;
  ctpsim::Engine engine(set, book, clock, options);
  size_t bytes = 0;
  for (auto _ : state) {
    clock.Advance(500);
    engine.Tick(1, nullptr);
    const std::string books = engine.SaveBooks();
    bytes += books.size();
    benchmark::DoNotOptimize(books.data());
  }
  state.SetBytesProcessed(int64_t(bytes));
}
BENCHMARK(BM_SnapshotAndItsBooks)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
