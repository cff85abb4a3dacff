// Fuzz target: the framed protocol of the simulated exchange's fronts, read as the front
// reads its clients (input's first byte even) or as the API library reads a front (odd).
// The rest of the input arrives in reads of 1 to 64 bytes (the first byte's upper bits);
// every frame the reader cuts has its body taken apart as its kind says, the answers from
// aligned storage as their callers keep them.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "ctp_wire.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const bool fromClient = (data[0] & 1) == 0;
  const size_t chunk = (data[0] >> 2) + 1;
  ctpwire::FrameReader reader(fromClient);
  const char* p = reinterpret_cast<const char*>(data + 1);
  size_t left = size - 1;
  ctpwire::Frame frame;
  for (;;) {
    const size_t n = left < chunk ? left : chunk;
    reader.Append(p, n);
    p += n;
    left -= n;
    ctpwire::FrameReader::Result r;
    while ((r = reader.Next(&frame)) == ctpwire::FrameReader::kFrame) {
      const std::string_view body = frame.body;
      const uint8_t kind = frame.header.kind;
      switch (kind) {
        case ctpwire::kHello: {
          ctpwire::HelloBody hello;
          ctpwire::DecodeHello(body, &hello);
          break;
        }
        case ctpwire::kWelcome: {
          ctpwire::WelcomeBody welcome;
          ctpwire::DecodeWelcome(body, &welcome);
          break;
        }
        case ctpwire::kFlowStart: {
          ctpwire::FlowStartBody start;
          ctpwire::DecodeFlowStart(body, &start);
          break;
        }
        default:
          break;
      }
      if (ctpwire::IsRequest(kind) && body.size() >= ctpwire::kLoginExtSize) {
        ctpwire::LoginExt ext;
        ctpwire::DecodeLoginExt(body.substr(body.size() - ctpwire::kLoginExtSize), &ext);
      }
      if (ctpwire::IsAnswer(kind) || ctpwire::IsNotice(kind)) {
        alignas(16) static char aligned[ctpwire::kMaxBody];
        std::memcpy(aligned, body.data(), body.size());
        ctpwire::Answer answer;
        if (ctpwire::DecodeAnswer(kind, std::string_view(aligned, body.size()), &answer) && answer.record) {
          // The record lies within the body.
          const char* end = aligned + body.size();
          if (answer.record < aligned || answer.record > end) __builtin_trap();
        }
      }
    }
    if (r == ctpwire::FrameReader::kError || left == 0) break;
  }
  return 0;
}
