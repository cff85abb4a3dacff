// Fuzz target of the strategy host's market-data converters: the first byte picks a TR 1130
// reply body, a TR 1271 reply body (both with the input's length) or a pushed quote or order
// book (given whole, as the receiver hands over only bodies of their size). Nothing may crash
// or read past the input.
#include <cstdint>
#include <cstring>
#include <vector>

#include "screen/marketrecords.h"
#include "symboltable/symboltable.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const char* body = reinterpret_cast<const char*>(data + 1);
  const int length = static_cast<int>(size - 1);
  switch (data[0] % 4) {
    case 0: {
      CODE_TABLE code;
      std::memset(&code, 0, sizeof code);
      code.cInstKind = static_cast<char>(data[0]);
      SPOT_QUOTE_REC rec;
      autopanel::FillQuoteRecord(rec, body, length, &code, 20270105);
      break;
    }
    case 1: {
      std::vector<SPOT_DAILY_REC> rows;
      autopanel::ReadDailyRows(body, length, rows);
      break;
    }
    case 2: {
      std::vector<char> tick(sizeof(RT_TICK), ' ');
      std::memcpy(tick.data(), body, std::min(tick.size(), static_cast<size_t>(length)));
      SPOT_TICK_UPDATE rec;
      autopanel::FillTickUpdate(rec, tick.data());
      break;
    }
    default: {
      std::vector<char> book(sizeof(RT_HOKA), ' ');
      std::memcpy(book.data(), body, std::min(book.size(), static_cast<size_t>(length)));
      SPOT_DEPTH_REC rec;
      autopanel::FillDepthUpdate(rec, book.data());
      break;
    }
  }
  return 0;
}
