// Fuzz target: expanding a compressed body, as a frame's body from the server is expanded.
// The input's first two bytes give the output capacity (0 to 65,535 bytes), the rest is
// the compressed data. The output buffer has exactly that capacity, so a write past it is
// caught; an expansion that succeeds must report a size within it.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "compactor.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  unsigned int capacity = static_cast<unsigned int>(data[0]) | static_cast<unsigned int>(data[1]) << 8;
  const unsigned int given = capacity;
  std::vector<uint8_t> out(capacity ? capacity : 1);
  std::vector<uint8_t> in(data + 2, data + size);
  if (DataCompress2(capacity ? out.data() : nullptr, &capacity, in.empty() ? nullptr : in.data(),
                    static_cast<unsigned int>(in.size()), COMPACTOR_EXPAND)) {
    if (capacity > given) __builtin_trap();
  } else if (capacity != 0) {
    __builtin_trap();  // a failure sets the size to 0
  }
  return 0;
}
