// Fuzz target: the update server's replies as the launcher's update socket receives them:
// the byte stream (framed with start, end, escape and check bytes) cut into frames, each
// frame's code, length and payload, and the payload converted into the reply record the
// update session reads: the sign-in answer, the list of files, and the open, data, close
// and finish records. Every byte of a converted record is read, and a file list is walked
// as the session walks it.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "launcher.h"

namespace {

int32_t HostInt(const BYTE* p) {
  int32_t v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

int32_t BigEndian(const BYTE* p) {
  return static_cast<int32_t>(uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]);
}

void OnPayload(const BYTE* payload, size_t length) {
  std::vector<BYTE> record;
  size_t dataLength = 0;
  uint32_t target = 0;
  if (!ParseUpdateReply(payload, length, 0x1234567, record, dataLength, &target)) return;
  if (record.size() != sizeof(UPDATE_REPLY) + dataLength) __builtin_trap();
  const auto* reply = reinterpret_cast<const UPDATE_REPLY*>(record.data());
  const BYTE* data = reply->Data();
  unsigned sum = 0;
  for (size_t i = 0; i < dataLength; ++i) sum += data[i];
  if (reply->nErrorFlag == 0 && reply->nKind == UPD_FILE_LIST) {
    const int32_t count = HostInt(data);
    for (int32_t i = 0; i < count; ++i) {
      const BYTE* item = data + 4 + size_t(i) * sizeof(UPD_FILE_ITEM);
      char name[kUpdateNameLength + 1];
      std::memcpy(name, item + 4, kUpdateNameLength);
      name[kUpdateNameLength] = 0;
      sum += static_cast<unsigned>(HostInt(item)) + static_cast<unsigned>(name[0]);
    }
  }
  (void)sum;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CUpdateFrameReader reader;
  reader.Feed(data, size, [](const std::string& body) {
    const BYTE* p = reinterpret_cast<const BYTE*>(body.data());
    const int length = static_cast<int>(body.size()) - 4;  // after the code
    if (BigEndian(p) == 0 && length >= 9 && std::memcmp(p + 8, "Hello", 5) == 0) return;
    if (length < 4) return;
    OnPayload(p + 8, static_cast<size_t>(length - 4));
  });
  return 0;
}
