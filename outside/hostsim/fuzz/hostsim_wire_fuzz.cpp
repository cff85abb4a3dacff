// Fuzz target: the own-server wire as the stand-in server reads its clients. The input,
// after its first byte, is the client's byte stream, fed in pieces of 1 to 256 bytes (the
// first byte); each frame cut has its application header and its text taken apart.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "wire.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const size_t chunk = static_cast<size_t>(data[0]) + 1;
  hostsim::FrameReader reader;
  std::vector<hostsim::Frame> frames;
  const char* p = reinterpret_cast<const char*>(data + 1);
  size_t left = size - 1;
  while (left > 0) {
    const size_t n = left < chunk ? left : chunk;
    const bool ok = reader.Feed(std::string_view(p, n), &frames);
    p += n;
    left -= n;
    for (const hostsim::Frame& frame : frames) {
      if (frame.poll || frame.body.size() < static_cast<size_t>(hostsim::kAppHeaderSize)) continue;
      hostsim::AppHeader head = hostsim::DecodeAppHeader(frame.body);
      hostsim::CutText(head.message, 17);
      hostsim::CutText(frame.body, frame.body.size() / 2);
    }
    frames.clear();
    if (!ok) break;
  }
  return 0;
}
