// Fuzz target: the data-server reply converters. The input's first byte picks the TR code
// (of those with a reply layout), the second the result (0 success, else an error), and
// the rest is the reply body as it came from the server. The record is converted into a
// buffer of exactly the size DataRcvRecordCapacity promises, so a write past it is caught.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "gateway/packetconv.h"

namespace {

constexpr int kTrCodes[] = {
    10,   101,  102,  103,  500,  501,  502,  503,  504,  509,  510,  1001, 1004, 1026, 1033, 1093,
    1100, 1110, 1111, 1120, 1121, 1123, 1130, 1140, 1202, 1222, 1223, 1238, 1239, 1271, 4001, 4121,
    4122, 4510, 4526, 4530, 4702, 6001, 6310, 6320, 6440, 7001, 7002, 51000, 59000, 59001, 59002,
};
constexpr size_t kTrCount = sizeof kTrCodes / sizeof kTrCodes[0];

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const int tr = kTrCodes[data[0] % kTrCount];
  const int result = data[1] < 0xF0 ? 0 : data[1] - 0xF0;
  std::vector<BYTE> body(data + 2, data + size);
  DATA_RCVITEM item{};
  item.head.nBodyLen = static_cast<int>(body.size());
  item.head.nTrCode = tr;
  item.head.nResult = result;
  item.head.nMsgKind = 1;
  memset(item.head.szReqTag, 'T', sizeof item.head.szReqTag);
  memset(&item.appHead, ' ', sizeof item.appHead);
  item.appHead.cStatus = 'N';
  item.pBody = body.empty() ? nullptr : body.data();
  std::vector<BYTE> out(DataRcvRecordCapacity(item.head.nBodyLen));
  ConvDataServerRcvPacket(&item, out.data(), 1, 7);
  gateway::DecimalCount(reinterpret_cast<const char*>(body.data()), static_cast<int>(body.size() < 8 ? body.size() : 8));
  return 0;
}
