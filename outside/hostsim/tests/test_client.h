// A blocking loopback client of the own-server wire for the tests (POSIX sockets).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "wire.h"

namespace hostsim::testing {

class WireClient {
 public:
  WireClient() = default;
  ~WireClient();
  WireClient(const WireClient&) = delete;
  WireClient& operator=(const WireClient&) = delete;

  bool Connect(int port);
  void Close();
  bool SendRaw(std::string_view bytes);
  // A data request: application header with status bytes 'N', 'N', then the body.
  bool SendRequest(int tr, std::string_view body, Compression c = Compression::Auto, int requester = 0x1234,
                   std::string_view tag = "TESTTAG");
  // TR 10 as the data port's client sends it: no application header.
  bool SendConnectInit();
  // The next frame within timeoutMs; false on time-out, end of stream or a bad frame.
  bool ReadFrame(Frame* frame, int timeoutMs = 5000);
  // True when the server closes the connection within timeoutMs (frames before are skipped).
  bool WaitClosed(int timeoutMs = 5000);
  // Bytes available within timeoutMs without parsing them (0 when none).
  size_t Peek(int timeoutMs);
  const FrameReader& reader() const { return reader_; }
  int fd() const { return fd_; }

 private:
  int fd_ = -1;
  FrameReader reader_;
  std::vector<Frame> frames_;
};

// The request body of a known TR with plausible content for the demo instruments.
std::string SampleRequest(int tr);

}  // namespace hostsim::testing
