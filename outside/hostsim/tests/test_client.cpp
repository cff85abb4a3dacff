#include "test_client.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstring>

#include "record.h"

namespace hostsim::testing {

namespace {

long long NowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

std::string SymbolKey(std::string_view exchange, std::string_view code) {
  Record r(40, '\0');
  r.Code(0, 9, exchange).Code(9, 31, code);
  return r.take();
}

}  // namespace

WireClient::~WireClient() { Close(); }

bool WireClient::Connect(int port) {
  Close();
  fd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(static_cast<uint16_t>(port));
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  reader_ = FrameReader();
  frames_.clear();
  return fd_ >= 0 && connect(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
}

void WireClient::Close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

bool WireClient::SendRaw(std::string_view bytes) {
  size_t off = 0;
  while (off < bytes.size()) {
    ssize_t n = send(fd_, bytes.data() + off, bytes.size() - off, MSG_NOSIGNAL);
    if (n <= 0) return false;
    off += size_t(n);
  }
  return true;
}

bool WireClient::SendRequest(int tr, std::string_view body, Compression c, int requester, std::string_view tag) {
  FrameHeader h;
  h.trCode = tr;
  h.requester = requester;
  h.SetTag(tag);
  std::string app(kAppHeaderSize, ' ');
  app[0] = 'N';
  app[1] = 'N';
  return SendRaw(EncodeFrame(h, app + std::string(body), c));
}

bool WireClient::SendConnectInit() {
  FrameHeader h;
  h.trCode = 10;
  return SendRaw(EncodeFrame(h, {}));
}

bool WireClient::ReadFrame(Frame* frame, int timeoutMs) {
  long long end = NowMs() + timeoutMs;
  while (frames_.empty()) {
    if (reader_.error() != FrameError::None) return false;
    long long left = end - NowMs();
    pollfd p{fd_, POLLIN, 0};
    if (left <= 0 || poll(&p, 1, int(left)) <= 0) return false;
    char buf[65536];
    ssize_t n = recv(fd_, buf, sizeof buf, 0);
    if (n <= 0) return false;
    reader_.Feed(std::string_view(buf, size_t(n)), &frames_);
  }
  *frame = std::move(frames_.front());
  frames_.erase(frames_.begin());
  return true;
}

bool WireClient::WaitClosed(int timeoutMs) {
  long long end = NowMs() + timeoutMs;
  for (;;) {
    long long left = end - NowMs();
    pollfd p{fd_, POLLIN, 0};
    if (left <= 0 || poll(&p, 1, int(left)) <= 0) return false;
    char buf[65536];
    ssize_t n = recv(fd_, buf, sizeof buf, 0);
    if (n == 0) return true;
    if (n < 0) return errno == ECONNRESET;
  }
}

size_t WireClient::Peek(int timeoutMs) {
  pollfd p{fd_, POLLIN, 0};
  if (poll(&p, 1, timeoutMs) <= 0) return 0;
  char buf[1];
  ssize_t n = recv(fd_, buf, sizeof buf, MSG_PEEK);
  return n > 0 ? size_t(n) : 0;
}

std::string SampleRequest(int tr) {
  const std::string cu = SymbolKey("SHFE", "cu2701");
  switch (tr) {
    case 10: case 500: case 59001: case 1093: return {};
    case 103: return std::string(12, '1');
    case 501: case 502: {
      Record r(tr == 501 ? 46 : 47);
      r.Text(0, 10, "9999").Text(10, 15, "demo01").Text(25, 20, "127.000.000.001").Char(45, 'C');
      if (tr == 502) r.Char(46, '0');
      return r.take();
    }
    case 503: return "ABCDEFGHI0003xyz";
    case 504: return "ABCDEFGHI";
    case 509: return std::string(29, 'x');
    case 510: {
      Record r(358 + 30);
      r.Digits(356, 2, 2);
      return r.take();
    }
    case 1001: {
      Record r(166, '\0');
      r.BE32(0, 1).Text(4, 8, "SHFE").Text(12, 30, "cu2701").Text(40, 2, "");
      r.BE32(54, 4).BE32(58, 1).BE32(42, 50).BE32(62, 1).Text(82, 12, "1");
      return r.take();
    }
    case 1004: {
      Record r(4 + 62, '\0');
      r.BE32(0, 2).Code(4, 31, "cu2701").Code(35, 31, "IF2701");
      return r.take();
    }
    case 1026: {
      Record r(43, '\0');
      r.BE32(0, 1).BE32(4, 2).BE32(8, 3).Code(12, 31, "cu2701");
      return r.take();
    }
    case 1033: {
      Record r(39, '\0');
      r.Code(0, 31, "cu2701").BE32(31, 30).BE32(35, 0);
      return r.take();
    }
    case 1100: case 1130: case 1202: case 1238: return cu;
    case 1110: {
      // As the screens write it: four digits and a zero byte.
      std::string body = "0002";
      body.push_back('\0');
      return body + cu + SymbolKey("CFFEX", "IO2701-C-4200");
    }
    case 1111: {
      Record r(9, '\0');
      r.Code(0, 9, "CFFEX");
      return r.take();
    }
    case 1120: case 1121: {
      Record r(55);
      r.Raw(0, 40, cu).Raw(40, 4, "0050").Digits(44, 10, 0).Char(54, 'N');
      return r.take();
    }
    case 1123: {
      Record r(52);
      r.Text(0, 8, "SHFE").Text(8, 30, "cu2701").Char(38, '1').Raw(40, 4, "0100").Char(44, '3').Raw(48, 4, "0005");
      return r.take();
    }
    case 1140: {
      std::string body = cu + "0030";
      body.push_back('\0');
      return body;
    }
    case 1222: case 1223: {
      Record r(32, '\0');
      r.Code(0, 31, "IO2701-C-4200").Char(31, '1');
      return r.take();
    }
    case 1239: {
      Record r(8 + 62, '\0');
      r.BE32(0, -1).BE32(4, 2).Code(8, 31, "cu2701").Code(39, 31, "SR705");
      return r.take();
    }
    case 1271: {
      Record r(48);
      r.Raw(0, 40, cu).Char(40, '1').Raw(44, 4, "0020");
      return r.take();
    }
    case 4001: {
      Record r(211, '\0');
      r.Text(0, 10, "9999").Text(10, 15, "demo01").Text(25, 15, "80010001").Char(105, 'N').Char(110, 'N');
      return r.take();
    }
    case 4121: {
      Record r(47 + 3);
      r.BE32(35, 1).BE32(39, 2).BE32(43, 3);
      return r.take();
    }
    case 4122: {
      Record r(47);
      r.BE32(35, 1).BE32(39, 2).BE32(43, 0);
      return r.take();
    }
    case 4510: return "0123456789";
    case 4526: {
      Record r(18);
      r.Char(0, '1').Text(1, 15, "demo01");
      return r.take();
    }
    case 4530: {
      Record r(20);
      r.Text(0, 15, "80010001");
      return r.take();
    }
    case 4702: {
      Record r(23 + 5);
      r.Text(0, 15, "strategy").Digits(15, 8, 5).Raw(23, 5, "hello");
      return r.take();
    }
    case 4703: {
      Record r(47 + 4);
      r.Text(0, 15, "demo01").Text(19, 19, "2027/01/05 09:30:00").Char(38, '1').Digits(39, 8, 4).Raw(47, 4, "acct");
      return r.take();
    }
    case 6001: {
      Record r(35);
      r.Text(0, 15, "demo01").Text(15, 20, "127.0.0.1");
      return r.take();
    }
    case 6310: {
      Record r(356);
      r.Text(0, 15, "demo01").Char(15, '0').Text(16, 6, "  1001").Raw(22, 14, "20261215093000");
      r.Text(36, 15, "127.000.000.001").Digits(51, 5, 300).Text(56, 300, "order sent");
      return r.take();
    }
    case 6320: {
      Record r(47);
      r.Text(0, 15, "demo01").Digits(15, 8, 20261215).Char(23, 'N').Digits(24, 18, 0).Raw(42, 5, "00020");
      return r.take();
    }
    case 6440: {
      Record r(28 + 11);
      r.Text(0, 20, "demo01").Digits(20, 8, 11).Raw(28, 11, "log line 1\n");
      return r.take();
    }
    case 7001: return std::string(10, ' ');
    case 7002: {
      Record r(18);
      r.Text(0, 8, "MACD");
      return r.take();
    }
    case 51000: {
      Record r(31, '\0');
      r.Code(0, 31, "cu2701");
      return r.take();
    }
    case 59002: return std::string(27, ' ');
  }
  return {};
}

}  // namespace hostsim::testing
