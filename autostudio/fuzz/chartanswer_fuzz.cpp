// Fuzz target of the extended chart's reader of the terminal's answer in the exchange file:
// the input read as an indicator file and as a system file. Nothing may crash or read past
// the input, and what is read encodes back to the same bytes.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "objects/chartexchange.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  namespace ex = autostudio::exchange;
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  ex::IndicatorSettings indicator;
  if (ex::DecodeIndicator(bytes, indicator) && ex::EncodeIndicator(indicator) != bytes) std::abort();
  ex::SystemSettings system;
  if (ex::DecodeSystem(bytes, system)) {
    if (ex::EncodeSystem(system) != bytes) std::abort();
    autoshared::CBaseChartEx chart("ChartEx");
    ex::TakeSystemRecord(system.record, chart);
  }
  return 0;
}
