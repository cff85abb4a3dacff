// Pieces shared by the market-data and trader API objects: the request gate (flow
// control), delivery of decoded answers, and flow-folder paths.
#pragma once

#include <cstdint>
#include <cstring>
#include <deque>
#include <map>
#include <mutex>
#include <string>

#include "ctp_wire.h"

namespace ctpapi {

inline constexpr const char* kApiVersion = "ctpapi-sim 1.0";

// Admits requests under the front's limits: -2 when too many are unanswered, -3 when too
// many were sent in the last second, 0 when the request may go (it is then in flight until
// Done with its serial).
class RequestGate {
 public:
  void Configure(const ctpwire::WelcomeBody& welcome);
  int Admit(uint8_t kind, uint32_t serial, long long nowMs);
  void Done(uint32_t serial);
  void Reset();

 private:
  struct Limits {
    uint32_t rate = 0;      // 0: no limit
    uint32_t inFlight = 0;  // 0: no limit
  };
  struct Class {
    Limits limits;
    std::deque<long long> sent;  // send times within the last second
    uint32_t inFlight = 0;
  };
  std::mutex lock_;
  Class query_, order_;
  std::map<uint32_t, Class*> pending_;
};

// Answer pieces copied into properly aligned records for a callback.
template <class Record>
struct Delivered {
  Record record;
  CThostFtdcRspInfoField info;
  Record* r = nullptr;
  CThostFtdcRspInfoField* i = nullptr;
  bool last = false;
  explicit Delivered(const ctpwire::Answer& a) {
    std::memset(&record, 0, sizeof record);
    std::memset(&info, 0, sizeof info);
    if (a.record) {
      std::memcpy(&record, a.record, sizeof record);
      r = &record;
    }
    if (a.info) {
      std::memcpy(&info, a.info, sizeof info);
      info.ErrorMsg[sizeof info.ErrorMsg - 1] = 0;
      i = &info;
    }
    last = (a.flags & ctpwire::kLast) != 0;
  }
};

// A flow path as the caller wrote it, with '\' as '/'.
std::string FlowPrefix(const char* flowPath);

}  // namespace ctpapi
