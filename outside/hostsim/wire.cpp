#include "wire.h"

#include <algorithm>
#include <cstring>

#include "compactor.h"

namespace hostsim {

void FrameHeader::SetTag(std::string_view text) {
  std::memset(tag, ' ', sizeof tag);
  std::memcpy(tag, text.data(), std::min(text.size(), sizeof tag));
}

void PutBE32(char* p, uint32_t v) {
  p[0] = static_cast<char>(v >> 24);
  p[1] = static_cast<char>(v >> 16);
  p[2] = static_cast<char>(v >> 8);
  p[3] = static_cast<char>(v);
}

uint32_t GetBE32(const char* p) {
  auto b = reinterpret_cast<const unsigned char*>(p);
  return (uint32_t(b[0]) << 24) | (uint32_t(b[1]) << 16) | (uint32_t(b[2]) << 8) | b[3];
}

void PutBE64(char* p, uint64_t v) {
  PutBE32(p, static_cast<uint32_t>(v >> 32));
  PutBE32(p + 4, static_cast<uint32_t>(v));
}

uint64_t GetBE64(const char* p) { return (uint64_t(GetBE32(p)) << 32) | GetBE32(p + 4); }

namespace {

void WriteHeader(char* p, const FrameHeader& h) {
  PutBE32(p + 0, h.kind);
  PutBE32(p + 4, h.reserved);
  PutBE32(p + 8, h.uncompressedLength);
  PutBE32(p + 12, h.flags);
  PutBE32(p + 16, h.requester);
  PutBE32(p + 20, h.messageKind);
  std::memcpy(p + 24, h.tag, kTagSize);
  PutBE32(p + 44, h.trCode);
  PutBE32(p + 48, h.result);
}

void ReadHeader(const char* p, FrameHeader* h) {
  h->kind = static_cast<int32_t>(GetBE32(p + 0));
  h->reserved = static_cast<int32_t>(GetBE32(p + 4));
  h->uncompressedLength = static_cast<int32_t>(GetBE32(p + 8));
  h->flags = static_cast<int32_t>(GetBE32(p + 12));
  h->requester = static_cast<int32_t>(GetBE32(p + 16));
  h->messageKind = static_cast<int32_t>(GetBE32(p + 20));
  std::memcpy(h->tag, p + 24, kTagSize);
  h->trCode = static_cast<int32_t>(GetBE32(p + 44));
  h->result = static_cast<int32_t>(GetBE32(p + 48));
}

}  // namespace

std::string EncodeFrame(const FrameHeader& header, std::string_view body, Compression compression) {
  FrameHeader h = header;
  bool compress = compression == Compression::Always ||
                  (compression == Compression::Auto && body.size() >= size_t(kCompressThreshold));
  std::string payload;
  if (compress) {
    // zlib's worst case is a few bytes per 16 KB block above the input; twice the input
    // and a margin is what the client allows too.
    unsigned int capacity = static_cast<unsigned int>(body.size() * 2 + 64);
    payload.resize(capacity);
    if (!DataCompress2(payload.data(), &capacity, body.data(), static_cast<unsigned int>(body.size()),
                       COMPACTOR_COMPRESS))
      return {};
    payload.resize(capacity);
    h.flags |= kFlagCompressed;
    h.uncompressedLength = static_cast<int32_t>(body.size());
  } else {
    payload.assign(body);
    h.flags &= ~kFlagCompressed;
    h.uncompressedLength = 0;
  }
  const int32_t length = kMinFrameLength + static_cast<int32_t>(payload.size());
  std::string frame(size_t(length) + 4, '\0');
  PutBE32(frame.data(), length);
  WriteHeader(frame.data() + 4, h);
  std::memcpy(frame.data() + 4 + kHeaderSize, payload.data(), payload.size());
  PutBE32(frame.data() + length, length);
  return frame;
}

std::string EncodePoll(int32_t number) {
  std::string frame(kPollFrameSize, '\0');
  PutBE32(frame.data(), kPollLength);
  PutBE32(frame.data() + 4, kFrameKind);
  PutBE32(frame.data() + 8, number);
  PutBE32(frame.data() + 12, kPollLength);
  return frame;
}

const char* FrameErrorText(FrameError error) {
  switch (error) {
    case FrameError::None: return "no error";
    case FrameError::BadLength: return "bad length";
    case FrameError::ShortFrame: return "frame too short";
    case FrameError::BadTrailer: return "trailer differs from length";
    case FrameError::BadPoll: return "bad poll";
    case FrameError::BadKind: return "frame kind is not 10";
    case FrameError::BadBodySize: return "bad body size";
    case FrameError::BadCompression: return "body does not expand";
  }
  return "unknown";
}

bool FrameReader::Fail(FrameError error, std::string detail) {
  error_ = error;
  detail_ = std::move(detail);
  buffer_.clear();
  return false;
}

bool FrameReader::Feed(std::string_view bytes, std::vector<Frame>* out) {
  if (error_ != FrameError::None) return false;
  buffer_.append(bytes);
  size_t pos = 0;
  while (buffer_.size() - pos >= 4) {
    const int32_t length = static_cast<int32_t>(GetBE32(buffer_.data() + pos));
    if (length <= 0 || length > kMaxFrameLength)
      return Fail(FrameError::BadLength, "length " + std::to_string(length));
    if (length != kPollLength && length < kMinFrameLength)
      return Fail(FrameError::ShortFrame, "length " + std::to_string(length));
    if (buffer_.size() - pos < size_t(length) + 4) break;
    Frame frame;
    if (!ParseFrame(buffer_.data() + pos + 4, length, &frame)) return false;
    out->push_back(std::move(frame));
    pos += size_t(length) + 4;
  }
  buffer_.erase(0, pos);
  return true;
}

// data holds the length bytes after the length field, the trailer last.
bool FrameReader::ParseFrame(const char* data, int32_t length, Frame* frame) {
  const int32_t trailer = static_cast<int32_t>(GetBE32(data + length - 4));
  if (length == kPollLength) {
    if (trailer != kPollLength) return Fail(FrameError::BadPoll, "trailer " + std::to_string(trailer));
    const int32_t kind = static_cast<int32_t>(GetBE32(data));
    if (kind != kFrameKind) return Fail(FrameError::BadKind, "poll kind " + std::to_string(kind));
    frame->poll = true;
    frame->pollNumber = static_cast<int32_t>(GetBE32(data + 4));
    return true;
  }
  if (trailer != length)
    return Fail(FrameError::BadTrailer,
                "length " + std::to_string(length) + ", trailer " + std::to_string(trailer));
  ReadHeader(data, &frame->header);
  const FrameHeader& h = frame->header;
  if (h.kind != kFrameKind) return Fail(FrameError::BadKind, "kind " + std::to_string(h.kind));
  const char* body = data + kHeaderSize;
  const size_t bodySize = size_t(length) - kMinFrameLength;
  if (!(h.flags & kFlagCompressed)) {
    if (h.uncompressedLength != 0)
      return Fail(FrameError::BadBodySize,
                  "uncompressed length " + std::to_string(h.uncompressedLength) + " on a plain body");
    frame->body.assign(body, bodySize);
    return true;
  }
  if (h.uncompressedLength < 0 || h.uncompressedLength > kMaxExpandedBody)
    return Fail(FrameError::BadBodySize, "uncompressed length " + std::to_string(h.uncompressedLength));
  // One spare byte: an expansion that fills it is longer than announced.
  unsigned int capacity = static_cast<unsigned int>(h.uncompressedLength) + 1;
  frame->body.resize(capacity);
  if (!DataCompress2(frame->body.data(), &capacity, body, static_cast<unsigned int>(bodySize),
                     COMPACTOR_EXPAND))
    return Fail(FrameError::BadCompression, "compressed body of " + std::to_string(bodySize) + " bytes");
  if (capacity != unsigned(h.uncompressedLength))
    return Fail(FrameError::BadCompression, "expanded to " + std::to_string(capacity) + " bytes, announced " +
                                                std::to_string(h.uncompressedLength));
  frame->body.resize(capacity);
  return true;
}

std::string CutText(std::string_view text, size_t limit) {
  size_t pos = 0;
  while (pos < text.size()) {
    auto c = static_cast<unsigned char>(text[pos]);
    size_t n = 1;
    if (c >= 0x81 && c <= 0xFE) {
      if (pos + 1 >= text.size()) break;  // a lead byte without its trail
      auto d = static_cast<unsigned char>(text[pos + 1]);
      n = (d >= 0x30 && d <= 0x39) ? 4 : 2;
    }
    if (pos + n > limit || pos + n > text.size()) break;
    pos += n;
  }
  return std::string(text.substr(0, pos));
}

std::string EncodeAppHeader(const AppHeader& header) {
  std::string out(kAppHeaderSize, ' ');
  out[0] = header.status;
  out[1] = header.second;
  std::string message = CutText(header.message, kAppMessageSize);
  std::memcpy(out.data() + kAppMessageOffset, message.data(), message.size());
  return out;
}

AppHeader DecodeAppHeader(std::string_view bytes) {
  AppHeader h;
  if (bytes.size() < size_t(kAppHeaderSize)) return h;
  h.status = bytes[0];
  h.second = bytes[1];
  std::string_view message = bytes.substr(kAppMessageOffset, kAppMessageSize);
  while (!message.empty() && (message.back() == ' ' || message.back() == '\0')) message.remove_suffix(1);
  h.message.assign(message);
  return h;
}

}  // namespace hostsim
