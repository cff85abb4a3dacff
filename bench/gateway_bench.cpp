// Frames per second through the data-server connection thread on loopback, plain bodies
// and compressed ones: replies from a peer into the thread's data store, and requests from
// the queue out to the peer.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstring>
#include <string>
#include <thread>

#include "wire.h"  // hostsim's codec, before the Windows names
#include "gateway/gateway.h"

namespace {

class BenchApp : public CWinApp {
 public:
  BenchApp() : CWinApp("GatewayBench") {}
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

// The server end: accepts one connection, counts the frames it reads on its own thread,
// and sends what the benchmark gives it.
class Peer {
 public:
  Peer() {
    EnsureApp();  // Winsock first
    listen_ = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    SOCKADDR_IN a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = inet_addr("127.0.0.1");
    bind(listen_, reinterpret_cast<SOCKADDR*>(&a), sizeof a);
    listen(listen_, 1);
    int len = sizeof a;
    getsockname(listen_, reinterpret_cast<SOCKADDR*>(&a), &len);
    port_ = ntohs(a.sin_port);
  }
  ~Peer() {
    stop_ = true;
    if (conn_ != INVALID_SOCKET) shutdown(conn_, SD_BOTH);
    if (reader_.joinable()) reader_.join();
    if (conn_ != INVALID_SOCKET) closesocket(conn_);
    closesocket(listen_);
  }
  UINT port() const { return port_; }
  void Accept() {
    conn_ = accept(listen_, nullptr, nullptr);
    reader_ = std::thread([this] { Read(); });
  }
  void Send(const std::string& bytes) {
    size_t off = 0;
    while (off < bytes.size()) {
      int n = send(conn_, bytes.data() + off, int(bytes.size() - off), 0);
      if (n <= 0) return;
      off += size_t(n);
    }
  }
  long frames() const { return frames_.load(std::memory_order_acquire); }

 private:
  void Read() {
    std::string pending;
    char buf[65536];
    while (!stop_) {
      int n = recv(conn_, buf, sizeof buf, 0);
      if (n <= 0) return;
      pending.append(buf, size_t(n));
      size_t at = 0;
      while (pending.size() - at >= 4) {
        size_t len = hostsim::GetBE32(pending.data() + at);
        if (pending.size() - at < 4 + len) break;
        at += 4 + len;
        frames_.fetch_add(1, std::memory_order_release);
      }
      pending.erase(0, at);
    }
  }

  SOCKET listen_ = INVALID_SOCKET;
  SOCKET conn_ = INVALID_SOCKET;
  UINT port_ = 0;
  std::thread reader_;
  std::atomic<bool> stop_{false};
  std::atomic<long> frames_{0};
};

// A data-server thread connected to the peer.
class Connection {
 public:
  Connection() {
    thread_ = new CCommRcvDataManTivSvrThread(1, 0);
    slot_ = thread_;
    thread_->SetNetworkInfo(nullptr, &slot_);
    thread_->SetThreadParams(new RcvDataBuffManParam{nullptr, 1});
    thread_->Connect("127.0.0.1", peer_.port(), nullptr, 0, 0);
    thread_->CreateThread();
    peer_.Accept();
    while (!thread_->IsConnectStatus()) std::this_thread::yield();
  }
  ~Connection() {
    thread_->CloseSocket();
    while (::InterlockedCompareExchangePointer(reinterpret_cast<PVOID volatile*>(&slot_), nullptr, nullptr))
      std::this_thread::yield();
  }
  Peer& peer() { return peer_; }
  CCommRcvDataManTivSvrThread* thread() { return thread_; }
  // Takes records out of the store until n came.
  void Drain(long n) {
    long got = 0;
    CPtrArray items;
    while (got < n) {
      items.RemoveAll();
      if (!thread_->GetDataSvrData(items)) {
        std::this_thread::yield();
        continue;
      }
      for (INT_PTR i = 0; i < items.GetSize(); ++i) FreeDataRcvItem(static_cast<DATA_RCVITEM*>(items[i]));
      got += long(items.GetSize());
    }
  }

 private:
  Peer peer_;
  CCommRcvDataManTivSvrThread* thread_ = nullptr;
  CWinThread* slot_ = nullptr;
};

std::string Body(size_t n) {
  std::string s(n, '\0');
  uint32_t seed = 12345;
  for (size_t i = 0; i < n; ++i) {
    seed = seed * 1664525u + 1013904223u;
    s[i] = char('A' + (seed >> 27));  // text-like: compresses, but not to nothing
  }
  return s;
}

constexpr int kBatch = 200;

// Replies of the peer (requester 0, application header and body) into the data store.
void BM_ReceiveFrames(benchmark::State& state) {
  Connection c;
  const size_t size = size_t(state.range(0));
  hostsim::FrameHeader h;
  h.trCode = 1110;
  hostsim::AppHeader app;
  const std::string frame = hostsim::EncodeFrame(h, hostsim::EncodeAppHeader(app) + Body(size));
  std::string batch;
  for (int i = 0; i < kBatch; ++i) batch += frame;
  for (auto _ : state) {
    c.peer().Send(batch);
    c.Drain(kBatch);
  }
  state.SetItemsProcessed(state.iterations() * kBatch);
  state.SetBytesProcessed(state.iterations() * kBatch * int64_t(size));
  state.SetLabel(size >= size_t(gateway::kCompressFrom) ? "compressed" : "plain");
}
BENCHMARK(BM_ReceiveFrames)->Arg(1000)->Arg(20000)->Unit(benchmark::kMillisecond)->UseRealTime();

// Requests queued with SendDataPacket, framed and sent by the thread.
void BM_SendFrames(benchmark::State& state) {
  Connection c;
  const size_t size = size_t(state.range(0));
  const std::string body = Body(size);
  DATA_REQHEADER head;
  head.Init();
  head.nTrCode = 6310;
  long expected = c.peer().frames();
  for (auto _ : state) {
    for (int i = 0; i < kBatch; ++i)
      c.thread()->SendDataPacket(nullptr, &head, reinterpret_cast<const BYTE*>(body.data()), int(body.size()), 0);
    expected += kBatch;
    while (c.peer().frames() < expected) std::this_thread::yield();
  }
  state.SetItemsProcessed(state.iterations() * kBatch);
  state.SetBytesProcessed(state.iterations() * kBatch * int64_t(size));
  state.SetLabel(size + gateway::kAppHeaderSize >= size_t(gateway::kCompressFrom) ? "compressed" : "plain");
}
BENCHMARK(BM_SendFrames)->Arg(1000)->Arg(20000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
