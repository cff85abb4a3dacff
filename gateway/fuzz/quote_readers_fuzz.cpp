// Fuzz target: the readers of the current-price (TR 1110), chart-bar (TR 1123) and
// daily-history (TR 1140) replies. The input's first byte picks the reader, the rest is the
// reply body; every field of every row the reader admits is read, so a count that claims
// more rows than the body holds is caught.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "gateway/quoterecords.h"

namespace {

volatile double g_sink = 0;

template <class Row>
void ReadRows(const Row* rows, int count) {
  for (int i = 0; i < count; ++i) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(&rows[i]);
    unsigned sum = 0;
    for (size_t k = 0; k < sizeof(Row); ++k) sum += bytes[k];
    g_sink = g_sink + sum;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  // A copy of exactly the body's size, so that a read past it is caught.
  std::vector<BYTE> body(data + 1, data + size);
  const BYTE* p = body.empty() ? nullptr : body.data();
  const long length = static_cast<long>(body.size());
  switch (data[0] % 3) {
    case 0: {
      const gateway::QuoteReply reply = gateway::ReadQuoteReply(p, length);
      ReadRows(reply.rows, reply.count);
      for (int i = 0; i < reply.count; ++i) g_sink = g_sink + gateway::FieldNumber(reply.rows[i].szPrice, 16);
      break;
    }
    case 1: {
      const gateway::ChartBarsReply reply = gateway::ReadChartBarsReply(p, length);
      if (reply.head != nullptr) g_sink = g_sink + static_cast<double>(gateway::FieldString(reply.head->szCode, 31).size());
      ReadRows(reply.rows, reply.count);
      for (int i = 0; i < reply.count; ++i) g_sink = g_sink + gateway::FieldNumber(reply.rows[i].szPrice, 16);
      break;
    }
    default: {
      const gateway::HistoryReply reply = gateway::ReadHistoryReply(p, length);
      if (reply.head != nullptr) g_sink = g_sink + static_cast<double>(gateway::FieldString(reply.head->szCode, 31).size());
      ReadRows(reply.rows, reply.count);
      for (int i = 0; i < reply.count; ++i) g_sink = g_sink + gateway::FieldNumber(reply.rows[i].szClose, 17);
      break;
    }
  }
  return 0;
}
