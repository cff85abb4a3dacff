// Live quotes of the simulated exchange.
#include "livefeed.h"

#include <cfloat>
#include <cmath>
#include <cstring>

#include "ThostFtdcMdApi.h"

namespace hostsim {

namespace {

// The exchange marks an absent price with the largest double.
bool Present(double v) { return std::isfinite(v) && v < DBL_MAX / 2; }

int Hhmmss(const char* t) {
  // "HH:MM:SS"
  if (std::strlen(t) < 8) return 0;
  return ((t[0] - '0') * 10 + (t[1] - '0')) * 10000 + ((t[3] - '0') * 10 + (t[4] - '0')) * 100 +
         (t[6] - '0') * 10 + (t[7] - '0');
}

int Yyyymmdd(const char* d) {
  int v = 0;
  for (int i = 0; i < 8 && d[i] >= '0' && d[i] <= '9'; ++i) v = v * 10 + (d[i] - '0');
  return v;
}

std::string Text(const char* field, size_t n) { return std::string(field, ::strnlen(field, n)); }

}  // namespace

void LiveQuotes::Apply(const CThostFtdcDepthMarketDataField& depth) {
  const std::string code = Text(depth.InstrumentID, sizeof depth.InstrumentID);
  const Quote* fixture = market_.Find(code);
  if (fixture == nullptr) return;
  std::lock_guard<std::mutex> guard(lock_);
  auto it = latest_.find(code);
  const bool first = it == latest_.end();
  if (first) it = latest_.emplace(code, *fixture).first;
  Quote& q = it->second;
  // The first update gives the day's volume so far: the trades counted start after it.
  const long long before = first ? depth.Volume : q.volume;
  auto take = [](double v, double& into) {
    if (Present(v)) into = v;
  };
  take(depth.LastPrice, q.last);
  take(depth.OpenPrice, q.open);
  take(depth.HighestPrice, q.high);
  take(depth.LowestPrice, q.low);
  take(depth.PreClosePrice, q.prevClose);
  take(depth.PreSettlementPrice, q.preSettle);
  take(depth.SettlementPrice, q.settle);
  take(depth.AveragePrice, q.average);
  take(depth.UpperLimitPrice, q.upper);
  take(depth.LowerLimitPrice, q.lower);
  take(depth.Turnover, q.turnover);
  q.volume = depth.Volume;
  if (Present(depth.OpenInterest)) q.openInterest = static_cast<long long>(depth.OpenInterest);
  if (Present(depth.PreOpenInterest)) q.prevOpenInterest = static_cast<long long>(depth.PreOpenInterest);
  const double bids[5] = {depth.BidPrice1, depth.BidPrice2, depth.BidPrice3, depth.BidPrice4, depth.BidPrice5};
  const double asks[5] = {depth.AskPrice1, depth.AskPrice2, depth.AskPrice3, depth.AskPrice4, depth.AskPrice5};
  const int bidQty[5] = {depth.BidVolume1, depth.BidVolume2, depth.BidVolume3, depth.BidVolume4, depth.BidVolume5};
  const int askQty[5] = {depth.AskVolume1, depth.AskVolume2, depth.AskVolume3, depth.AskVolume4, depth.AskVolume5};
  q.totalBid = q.totalAsk = 0;
  for (int k = 0; k < 5; ++k) {
    q.bid[k] = Level{Present(bids[k]) ? bids[k] : 0, Present(bids[k]) ? bidQty[k] : 0};
    q.ask[k] = Level{Present(asks[k]) ? asks[k] : 0, Present(asks[k]) ? askQty[k] : 0};
    q.totalBid += q.bid[k].qty;
    q.totalAsk += q.ask[k].qty;
  }
  q.change = q.last - q.preSettle;
  q.changeRate = q.preSettle > 0 ? q.change / q.preSettle * 100 : 0;
  q.sign = q.upper > 0 && q.last >= q.upper   ? '1'
           : q.lower > 0 && q.last <= q.lower ? '4'
           : q.change > 0                     ? '2'
           : q.change < 0                     ? '5'
                                              : '3';
  if (const int day = Yyyymmdd(depth.ActionDay[0] ? depth.ActionDay : depth.TradingDay)) q.date = day;
  q.time = Hhmmss(depth.UpdateTime);
  q.lastVolume = q.volume > before ? q.volume - before : 0;
  ++updates_;
  if (q.lastVolume > 0) {
    std::vector<Tick>& list = trades_[code];
    const double previous = list.empty() ? q.preSettle : list.back().price;
    Tick t;
    t.date = q.date;
    t.time = q.time;
    t.price = q.last;
    t.volume = q.volume;
    t.tickVolume = q.lastVolume;
    t.openInterest = q.openInterest;
    t.direction = q.last >= previous ? '1' : '2';
    list.push_back(t);
  }
}

bool LiveQuotes::Latest(std::string_view code, Quote* out) const {
  std::lock_guard<std::mutex> guard(lock_);
  auto it = latest_.find(code);
  if (it == latest_.end()) return false;
  *out = it->second;
  return true;
}

std::vector<Tick> LiveQuotes::Trades(std::string_view code) const {
  std::lock_guard<std::mutex> guard(lock_);
  auto it = trades_.find(code);
  if (it == trades_.end()) return {};
  return std::vector<Tick>(it->second.rbegin(), it->second.rend());
}

size_t LiveQuotes::updates() const {
  std::lock_guard<std::mutex> guard(lock_);
  return updates_;
}

// The API's callbacks: log in when connected, subscribe when logged in, keep every update.
class LiveFeed::Spi : public CThostFtdcMdSpi {
 public:
  explicit Spi(LiveFeed& feed) : feed_(feed) {}
  void OnFrontConnected() override {
    CThostFtdcReqUserLoginField login;
    std::memset(&login, 0, sizeof login);
    std::strncpy(login.BrokerID, "hostsim", sizeof login.BrokerID - 1);
    std::strncpy(login.UserID, "hostsim", sizeof login.UserID - 1);
    feed_.api_->ReqUserLogin(&login, ++request_);
  }
  void OnRspUserLogin(CThostFtdcRspUserLoginField*, CThostFtdcRspInfoField* info, int, bool) override {
    if (info != nullptr && info->ErrorID != 0) return;
    std::vector<std::string> codes;
    for (const instruments::Instrument& in : feed_.set_.instruments) codes.push_back(in.code);
    std::vector<char*> ids;
    for (std::string& c : codes) ids.push_back(c.data());
    for (size_t at = 0; at < ids.size(); at += 100)
      feed_.api_->SubscribeMarketData(ids.data() + at, static_cast<int>(std::min<size_t>(100, ids.size() - at)));
  }
  void OnRtnDepthMarketData(CThostFtdcDepthMarketDataField* depth) override {
    if (depth != nullptr) feed_.quotes_.Apply(*depth);
  }

 private:
  LiveFeed& feed_;
  int request_ = 0;
};

LiveFeed::LiveFeed(LiveQuotes& quotes, const instruments::InstrumentSet& set, std::string front)
    : quotes_(quotes), set_(set), front_(std::move(front)) {}

LiveFeed::~LiveFeed() { Stop(); }

void LiveFeed::Start() {
  if (api_ != nullptr) return;
  spi_ = std::make_unique<Spi>(*this);
  api_ = CThostFtdcMdApi::CreateFtdcMdApi("");
  api_->RegisterSpi(spi_.get());
  api_->RegisterFront(front_.data());
  api_->Init();
}

void LiveFeed::Stop() {
  if (api_ == nullptr) return;
  api_->RegisterSpi(nullptr);
  api_->Release();
  api_ = nullptr;
  spi_.reset();
}

}  // namespace hostsim
