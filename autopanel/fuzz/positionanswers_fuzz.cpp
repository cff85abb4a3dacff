// Fuzz target: what the position book's grid window reads from its answers, bounded by the
// lengths delivered: the trade manager's position answer (an int count and the investor
// position records), the daily closes of TR 1140 and the snapshots of TR 1110. The input's
// first byte picks the reader; every record read is touched whole.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "ThostFtdcUserApiStruct.h"
#include "gateway/quoterecords.h"
#include "greeks/pricing.h"
#include "positionbook/gridwnd.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const BYTE* body = data + 1;
  const int length = static_cast<int>(size - 1);
  volatile double sink = 0;
  switch (data[0] % 3) {
    case 0: {
      const int count = autopanel::PositionAnswerCount(reinterpret_cast<const char*>(body), length);
      for (int i = 0; i < count; ++i) {
        CThostFtdcInvestorPositionField rec;
        std::memcpy(&rec, body + 4 + static_cast<size_t>(i) * sizeof rec, sizeof rec);
        sink = sink + rec.Position + rec.YdPosition + rec.PositionCost + rec.OpenCost;
      }
      break;
    }
    case 1: {
      const gateway::HistoryReply reply = gateway::ReadHistoryReply(body, length);
      std::vector<double> closes, previous;
      for (int i = 0; i < reply.count; ++i) {
        closes.push_back(gateway::FieldNumber(reply.rows[i].szClose, sizeof reply.rows[i].szClose));
        previous.push_back(gateway::FieldNumber(reply.rows[i].szPrevClose, sizeof reply.rows[i].szPrevClose));
      }
      double sum = 0, square = 0;
      if (reply.count > 1)
        CDerivativePricingingLib::GetBasicHvValue(closes.data() + 1, previous.data() + 1, reply.count - 1, sum, square);
      if (reply.count > 0) sink = CDerivativePricingingLib::GetHV(sum, square, previous[0], closes[0], reply.count);
      break;
    }
    default: {
      const gateway::QuoteReply reply = gateway::ReadQuoteReply(body, length);
      for (int i = 0; i < reply.count; ++i) {
        const TR1110_ROW& row = reply.rows[i];
        sink = sink + gateway::FieldNumber(row.szPrice, sizeof row.szPrice) +
               gateway::FieldNumber(row.szOpenInterest, sizeof row.szOpenInterest) +
               static_cast<double>(gateway::FieldString(row.szCode, sizeof row.szCode).size());
      }
      break;
    }
  }
  (void)sink;
  return 0;
}
