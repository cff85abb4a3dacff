// Fuzz target: the order log file and the server's copies of its entries. The entries'
// data is scrambled, so the input is plain: chunks of a tag byte, a 16-bit little-endian
// length and that many bytes. Tag 0 is an entry of the user (kind and transaction number
// from the tag's high bits, the data cut or padded to its kind's length), tag 1 the same
// for another user, tag 2 raw bytes in the file (damage), tag 3 a server-copy text read
// as the upload's reader reads it. The file is written, read back whole and per number,
// and every entry read is turned into its log line and its server copy, whose text is
// read back too.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "../../tests/fuzz/scratch.h"
#include "tradewatch/orderlog.h"

namespace {

constexpr LONG kKey = 4242;
constexpr int kDay = 20261216;
const char kUser[16] = "trader01       ";
const char kOther[16] = "trader02       ";

int DataLength(char kind, size_t given) {
  if (kind == '0') return static_cast<int>(sizeof(LOG_ORDERSEND));
  if (kind == '1' || kind == '2') return orders::kContractSize;
  return static_cast<int>(given);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string file;
  std::vector<int> numbers;
  for (size_t at = 0; at + 3 <= size;) {
    const uint8_t tag = data[at];
    size_t len = static_cast<size_t>(data[at + 1]) | static_cast<size_t>(data[at + 2]) << 8;
    at += 3;
    if (len > size - at) len = size - at;
    const uint8_t* chunk = data + at;
    at += len;
    switch (tag & 3) {
      case 0:
      case 1: {
        LOG_ORDERINFO entry{};
        entry.cKind = static_cast<char>('0' + ((tag >> 2) & 3));
        entry.nScreenTrNo = 6000 + (tag >> 4);
        std::vector<BYTE> body(static_cast<size_t>(DataLength(entry.cKind, len)), ' ');
        if (!body.empty()) std::memcpy(body.data(), chunk, std::min(len, body.size()));
        entry.nDataLen = static_cast<int>(body.size());
        entry.pData = body.data();
        file += orderlog::EncodeEntry((tag & 3) == 0 ? kUser : kOther, entry, kKey);
        const int number = entry.nScreenTrNo;  // the record is packed: no reference to its field
        numbers.push_back(number);
        break;
      }
      case 2:
        file.append(reinterpret_cast<const char*>(chunk), len);
        break;
      default:
        orderlog::ServerTextMessage(static_cast<char>('0' + (tag >> 2) % 5), reinterpret_cast<const char*>(chunk),
                                    static_cast<int>(std::min<size_t>(len, orderlog::kServerTextMax)));
    }
  }
  const std::string path = fuzz::WriteScratchFile("OrderLog.rpt", reinterpret_cast<const uint8_t*>(file.data()),
                                                  file.size());
  std::ofstream(path.substr(0, path.size() - 4) + ".day") << kDay;
  orderlog::COrderLogFile log(path.c_str(), kKey);
  log.SetTradingDate(kDay);
  for (int key : {0, numbers.empty() ? 6000 : numbers.front()}) {
    CPtrArray entries;
    log.Read(kUser, key, entries);
    for (INT_PTR i = 0; i < entries.GetSize(); ++i) {
      const auto* entry = static_cast<const LOG_ORDERINFO*>(entries[i]);
      orderlog::GetLogMessage(*entry, 2);
      const BYTE ip[4] = {127, 0, 0, 1};
      const std::string copy = orderlog::BuildServerCopy(kUser, *entry, 2, kDay, 93000, ip);
      const std::string text = orderlog::ServerCopyText(*entry, 2);
      orderlog::ServerTextMessage(entry->cKind, text.data(), static_cast<int>(text.size()));
      (void)copy;
    }
    if (entries.GetSize() > 1) qsort(entries.GetData(), static_cast<size_t>(entries.GetSize()), sizeof(void*),
                                     orderlog::SortCompareByTime);
    orderlog::FreeEntries(entries);
  }
  return 0;
}
