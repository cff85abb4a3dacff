#include "api_common.h"

namespace ctpapi {

void RequestGate::Configure(const ctpwire::WelcomeBody& welcome) {
  std::lock_guard<std::mutex> guard(lock_);
  query_.limits = {welcome.queryRate, welcome.queryInFlight};
  order_.limits = {welcome.orderRate, welcome.orderInFlight};
}

int RequestGate::Admit(uint8_t kind, uint32_t serial, long long nowMs) {
  const ctpwire::KindInfo* info = ctpwire::Info(kind);
  if (!info || (!info->query && !info->order)) return 0;
  std::lock_guard<std::mutex> guard(lock_);
  Class& c = info->query ? query_ : order_;
  while (!c.sent.empty() && nowMs - c.sent.front() >= 1000) c.sent.pop_front();
  if (c.limits.inFlight && c.inFlight >= c.limits.inFlight) return -2;
  if (c.limits.rate && c.sent.size() >= c.limits.rate) return -3;
  c.sent.push_back(nowMs);
  ++c.inFlight;
  pending_[serial] = &c;
  return 0;
}

void RequestGate::Done(uint32_t serial) {
  std::lock_guard<std::mutex> guard(lock_);
  auto it = pending_.find(serial);
  if (it == pending_.end()) return;
  if (it->second->inFlight) --it->second->inFlight;
  pending_.erase(it);
}

void RequestGate::Reset() {
  std::lock_guard<std::mutex> guard(lock_);
  pending_.clear();
  query_.inFlight = order_.inFlight = 0;
}

std::string FlowPrefix(const char* flowPath) {
  std::string s = flowPath ? flowPath : "";
  for (char& c : s)
    if (c == '\\') c = '/';
  return s;
}

}  // namespace ctpapi
