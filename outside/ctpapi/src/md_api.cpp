#include <atomic>
#include <cstring>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "ThostFtdcMdApi.h"
#include "api_channel.h"
#include "api_common.h"
#include "platform/secrets.h"

namespace ctpapi {

namespace {

using namespace ctpwire;

// Request id of the subscriptions the API renews by itself after a reconnection; their
// answers are not passed on.
constexpr int kRenewalRequest = -0x7f000001;

class MdApi final : public CThostFtdcMdApi, public ChannelOwner {
 public:
  MdApi() : channel_(this, kSideMarketData) {}

  void Release() override {
    spi_ = nullptr;
    if (channel_.OnChannelThread()) {
      channel_.SetExitAction([this] { delete this; });
      channel_.Stop();
      return;
    }
    channel_.Stop();
    delete this;
  }
  void Init() override { channel_.Start(); }
  int Join() override {
    auto end = channel_.endState();
    std::unique_lock<std::mutex> guard(end->lock);
    end->cv.wait(guard, [&] { return end->ended; });
    return 0;
  }
  const char* GetTradingDay() override { return tradingDay_; }
  void RegisterFront(char* address) override { channel_.AddFront(address); }
  void RegisterSpi(CThostFtdcMdSpi* spi) override { spi_ = spi; }

  int SubscribeMarketData(char* ids[], int count) override { return Subscribe(kReqSubscribeMarketData, ids, count); }
  int UnSubscribeMarketData(char* ids[], int count) override {
    return Subscribe(kReqUnSubscribeMarketData, ids, count);
  }
  int ReqUserLogin(CThostFtdcReqUserLoginField* r, int id) override {
    if (!r) return -1;
    // The market-data front keeps no flows; the log-in carries empty positions.
    // One allocation: a grown buffer would leave the password behind in the freed one.
    const std::string ext = EncodeLoginExt(LoginExt{});
    std::string body;
    body.reserve(sizeof *r + ext.size());
    body.append(reinterpret_cast<const char*>(r), sizeof *r).append(ext);
    const int result = SendBody(kReqUserLogin, id, body);
    platform::SecureWipe(body.data(), body.size());
    return result;
  }
  int ReqUserLogout(CThostFtdcUserLogoutField* r, int id) override {
    if (!r) return -1;
    return SendBody(kReqUserLogout, id, std::string(reinterpret_cast<const char*>(r), sizeof *r));
  }

  void OnChannelConnected(const WelcomeBody& welcome) override {
    {
      std::lock_guard<std::mutex> guard(lock_);
      SetField(tradingDay_, FieldText(welcome.tradingDay));
      renewAfterLogin_ = !subscribed_.empty();
    }
    if (CThostFtdcMdSpi* spi = spi_) spi->OnFrontConnected();
  }
  void OnChannelDisconnected(int reason) override {
    if (CThostFtdcMdSpi* spi = spi_) spi->OnFrontDisconnected(reason);
  }
  void OnChannelHeartbeatWarning(int seconds) override {
    if (CThostFtdcMdSpi* spi = spi_) spi->OnHeartBeatWarning(seconds);
  }
  void OnChannelFrame(const Frame& frame) override;

 private:
  ~MdApi() override = default;

  int SendBody(uint8_t kind, int id, const std::string& body) {
    if (!channel_.connected()) return -1;
    std::string frame = EncodeFrame(kind, id, ++serial_, body);
    const bool sent = channel_.Send(frame);
    if (kind == kReqUserLogin) platform::SecureWipe(frame.data(), frame.size());  // the password
    return sent ? 0 : -1;
  }
  int Subscribe(uint8_t kind, char* ids[], int count);
  void Renew();

  Channel channel_;
  std::atomic<CThostFtdcMdSpi*> spi_{nullptr};
  std::atomic<uint32_t> serial_{0};
  std::mutex lock_;
  char tradingDay_[9] = {};
  std::set<std::string> subscribed_;  // what to renew after a reconnection
  bool renewAfterLogin_ = false;
};

std::string SubscriptionBody(const std::vector<std::string>& ids, size_t from, size_t n) {
  std::string body;
  uint32_t count = uint32_t(n);
  for (int i = 0; i < 4; ++i) body.push_back(char((count >> (8 * i)) & 0xff));
  for (size_t i = from; i < from + n; ++i) {
    TThostFtdcInstrumentIDType field;
    SetField(field, ids[i]);
    body.append(field, sizeof field);
  }
  return body;
}

int MdApi::Subscribe(uint8_t kind, char* ids[], int count) {
  if (!ids || count <= 0) return -1;
  std::vector<std::string> list;
  for (int i = 0; i < count; ++i) {
    if (!ids[i]) continue;
    size_t n = strnlen(ids[i], sizeof(TThostFtdcInstrumentIDType));
    if (n == 0 || n >= sizeof(TThostFtdcInstrumentIDType)) continue;
    list.emplace_back(ids[i], n);
  }
  if (list.empty()) return -1;
  if (!channel_.connected()) return -1;
  for (size_t from = 0; from < list.size(); from += kMaxSubscribe) {
    size_t n = std::min(list.size() - from, size_t(kMaxSubscribe));
    if (SendBody(kind, 0, SubscriptionBody(list, from, n)) != 0) return -1;
  }
  std::lock_guard<std::mutex> guard(lock_);
  for (const std::string& id : list) {
    if (kind == kReqSubscribeMarketData)
      subscribed_.insert(id);
    else
      subscribed_.erase(id);
  }
  return 0;
}

void MdApi::Renew() {
  std::vector<std::string> list;
  {
    std::lock_guard<std::mutex> guard(lock_);
    list.assign(subscribed_.begin(), subscribed_.end());
  }
  for (size_t from = 0; from < list.size(); from += kMaxSubscribe) {
    size_t n = std::min(list.size() - from, size_t(kMaxSubscribe));
    SendBody(kReqSubscribeMarketData, kRenewalRequest, SubscriptionBody(list, from, n));
  }
}

void MdApi::OnChannelFrame(const Frame& frame) {
  const uint8_t kind = frame.header.kind;
  if (kind == kAck || kind == kFlowStart) return;
  Answer a;
  if (!DecodeAnswer(kind, frame.body, &a)) return;
  const int id = frame.header.requestId;
  CThostFtdcMdSpi* spi = spi_;
  switch (kind) {
    case kRspError: {
      Delivered<CThostFtdcRspInfoField> d(a);
      if (spi) spi->OnRspError(d.i, id, d.last);
      break;
    }
    case RspOf(kReqUserLogin): {
      Delivered<CThostFtdcRspUserLoginField> d(a);
      bool renew = false;
      if (d.r && (!d.i || d.i->ErrorID == 0)) {
        std::lock_guard<std::mutex> guard(lock_);
        SetField(tradingDay_, FieldText(d.r->TradingDay));
        renew = renewAfterLogin_;
        renewAfterLogin_ = false;
      }
      if (spi) spi->OnRspUserLogin(d.r, d.i, id, d.last);
      if (renew) Renew();
      break;
    }
    case RspOf(kReqUserLogout): {
      Delivered<CThostFtdcUserLogoutField> d(a);
      if (spi) spi->OnRspUserLogout(d.r, d.i, id, d.last);
      break;
    }
    case RspOf(kReqSubscribeMarketData): {
      if (id == kRenewalRequest) break;
      Delivered<CThostFtdcSpecificInstrumentField> d(a);
      if (spi) spi->OnRspSubMarketData(d.r, d.i, id, d.last);
      break;
    }
    case RspOf(kReqUnSubscribeMarketData): {
      Delivered<CThostFtdcSpecificInstrumentField> d(a);
      if (spi) spi->OnRspUnSubMarketData(d.r, d.i, id, d.last);
      break;
    }
    case kRtnDepthMarketData: {
      Delivered<CThostFtdcDepthMarketDataField> d(a);
      if (spi && d.r) spi->OnRtnDepthMarketData(d.r);
      break;
    }
    default:
      break;
  }
}

}  // namespace

}  // namespace ctpapi

CThostFtdcMdApi* CThostFtdcMdApi::CreateFtdcMdApi(const char*, const bool, const bool) { return new ctpapi::MdApi(); }

const char* CThostFtdcMdApi::GetApiVersion() { return ctpapi::kApiVersion; }
