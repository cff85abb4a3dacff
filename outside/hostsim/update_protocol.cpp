#include "update_protocol.h"

#include <cstdio>

namespace hostsim::upd {

namespace {

constexpr unsigned char kStart = 0x02, kEnd = 0x03, kEscape = 0x10;

bool NeedsEscape(unsigned char b) { return b == 0x02 || b == 0x03 || b == 0x10 || b == 0x11 || b == 0x13; }

unsigned char CheckValue(unsigned char x) { return x < 0x20 ? static_cast<unsigned char>(x + 0x20) : x; }

std::string Fixed(std::string_view s, size_t n) {
  std::string out(s.substr(0, n));
  out.resize(n, ' ');
  return out;
}

std::string Digits(long long v, int width) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%0*lld", width, v);
  return std::string(buf).substr(0, size_t(width));
}

std::string Trimmed(std::string_view s) {
  size_t a = 0, b = s.size();
  while (a < b && (s[a] == ' ' || s[a] == '\0')) ++a;
  while (b > a && (s[b - 1] == ' ' || s[b - 1] == '\0')) --b;
  return std::string(s.substr(a, b - a));
}

}  // namespace

void PutInt(std::string* out, int32_t v) {
  uint32_t u = static_cast<uint32_t>(v);
  out->push_back(char(u >> 24));
  out->push_back(char(u >> 16));
  out->push_back(char(u >> 8));
  out->push_back(char(u));
}

int32_t GetInt(const char* p) {
  const auto* b = reinterpret_cast<const unsigned char*>(p);
  return static_cast<int32_t>(uint32_t(b[0]) << 24 | uint32_t(b[1]) << 16 | uint32_t(b[2]) << 8 | uint32_t(b[3]));
}

std::string EncodeFrame(std::string_view body, bool badCheck) {
  std::string out;
  out.reserve(body.size() * 2 + 3);
  unsigned char x = kStart;
  out.push_back(char(kStart));
  for (char c : body) {
    auto b = static_cast<unsigned char>(c);
    if (NeedsEscape(b)) {
      auto e = static_cast<unsigned char>(b + 0x20);
      out.push_back(char(kEscape));
      out.push_back(char(e));
      x ^= kEscape ^ e;
    } else {
      out.push_back(c);
      x ^= b;
    }
  }
  out.push_back(char(kEnd));
  x ^= kEnd;
  unsigned char check = CheckValue(x);
  if (badCheck) check = check == 0x7f ? 0x7e : static_cast<unsigned char>(check + 1);
  out.push_back(char(check));
  return out;
}

bool DecodeFrame(std::string_view frame, std::string* body) {
  if (frame.size() < 3) return false;
  body->clear();
  unsigned char x = 0;
  size_t last = frame.size() - 1;  // the check byte
  for (size_t i = 0; i < last; ++i) {
    auto b = static_cast<unsigned char>(frame[i]);
    x ^= b;
    if (b == kStart || b == kEnd) continue;
    if (b == kEscape && i + 1 < last) {
      auto n = static_cast<unsigned char>(frame[++i]);
      x ^= n;
      body->push_back(char(n - 0x20));
      continue;
    }
    body->push_back(char(b));
  }
  if (CheckValue(x) != static_cast<unsigned char>(frame[last])) return false;
  return body->size() >= 4;
}

void FrameReader::Feed(const char* data, size_t n, std::vector<std::string>* bodies) {
  for (size_t i = 0; i < n; ++i) {
    auto b = static_cast<unsigned char>(data[i]);
    if (frame_.size() >= kMaxWireFrame) {
      frame_.clear();
      inside_ = endSeen_ = false;
      ++bad_;
    }
    if (b == kStart) {
      frame_.assign(1, char(b));
      inside_ = true;
      endSeen_ = false;
    } else if (b == kEnd && inside_) {
      frame_.push_back(char(b));
      endSeen_ = true;
    } else if (inside_) {
      frame_.push_back(char(b));
      if (endSeen_) {
        std::string body;
        if (DecodeFrame(frame_, &body)) bodies->push_back(std::move(body));
        else ++bad_;
        frame_.clear();
        inside_ = endSeen_ = false;
      }
    }
  }
}

std::string GreetingBody() {
  std::string b;
  PutInt(&b, 0);
  PutInt(&b, 5);
  b += "Hello";
  return b;
}

bool IsGreeting(std::string_view body) {
  return body.size() == 13 && GetInt(body.data()) == 0 && GetInt(body.data() + 4) == 5 && body.substr(8) == "Hello";
}

std::string ReplyBody(int kind, std::string_view data, bool error, uint32_t window, int headerSize) {
  std::string payload;
  PutInt(&payload, int32_t(window));
  PutInt(&payload, headerSize);
  PutInt(&payload, kind);
  PutInt(&payload, error ? 1 : 0);
  payload += data;
  std::string b;
  PutInt(&b, kRequestCode);
  PutInt(&b, int32_t(payload.size()));
  return b + payload;
}

bool ParseRequest(std::string_view body, Request* request, std::string* why) {
  if (body.size() < 8 + kHeaderSize) return *why = "request of " + std::to_string(body.size()) + " bytes", false;
  int code = GetInt(body.data());
  if (code != kRequestCode) return *why = "request code " + std::to_string(code), false;
  long long length = GetInt(body.data() + 4);
  if (length != static_cast<long long>(body.size() - 8))
    return *why = "length field " + std::to_string(length) + " for " + std::to_string(body.size() - 8) + " bytes",
           false;
  if (GetInt(body.data() + 12) != kHeaderSize) return *why = "header size " + std::to_string(GetInt(body.data() + 12)), false;
  request->window = static_cast<uint32_t>(GetInt(body.data() + 8));
  request->kind = GetInt(body.data() + 16);
  request->data.assign(body.substr(8 + kHeaderSize));
  return true;
}

std::string RequestBody(int kind, std::string_view data, uint32_t window) {
  std::string payload;
  PutInt(&payload, int32_t(window));
  PutInt(&payload, kHeaderSize);
  PutInt(&payload, kind);
  payload += data;
  std::string b;
  PutInt(&b, kRequestCode);
  PutInt(&b, int32_t(payload.size()));
  return b + payload;
}

std::string Name100(std::string_view name) { return Fixed(name, kNameSize); }

LoginRecord ParseLoginRecord(std::string_view r) {
  LoginRecord out;
  std::string padded(r.substr(0, kLoginRecordSize));
  padded.resize(kLoginRecordSize, ' ');
  std::string_view p = padded;
  out.userId = Trimmed(p.substr(0, 15));
  out.password = Trimmed(p.substr(15, 40));
  out.language = p[55];
  out.simulation = p[56] == 'Y';
  out.broker = Trimmed(p.substr(57, 10));
  out.apiKind = p[67];
  out.site = Trimmed(p.substr(69, 10));
  return out;
}

std::string BuildLoginRecord(const LoginRecord& r) {
  std::string out = Fixed(r.userId, 15) + Fixed(r.password, 40);
  out += r.language;
  out += r.simulation ? 'Y' : 'N';
  out += Fixed(r.broker, 10);
  out += r.apiKind;
  out += '2';
  out += Fixed(r.site, 10);
  out.resize(kLoginRecordSize, ' ');
  return out;
}

std::string BuildSigninAnswer(std::string_view record96, const LoginRecord& r, const SigninProfile& p) {
  std::string user = Fixed(r.userId, 15) + " " + Fixed(r.password, 40) + Fixed(p.level, 4);
  user += p.trained ? '1' : '0';
  user += p.registered ? '1' : '0';
  user += p.multiAccount ? 'Y' : 'N';
  user += Digits(p.multiCount, 4);
  user += std::string(13, ' ');
  user += Digits(static_cast<long long>(p.products.size()), 4);
  for (const Product& e : p.products) {
    user += Fixed(e.broker, 10);
    user += e.simulation == 'Y' ? 'Y' : 'N';
    user += Fixed(e.product, 10) + Fixed(e.auth, 16) + Fixed(e.site, 10);
  }
  std::string header = Fixed(record96.substr(0, 79), 79);
  header.resize(98, ' ');
  header += Digits(static_cast<long long>(user.size()), 6);
  return header + user;
}

}  // namespace hostsim::upd
