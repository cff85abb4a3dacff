// The own-server wire: length-prefixed frames with a 52-byte header, an optional
// compressed body and a length trailer; 16-byte keep-alive polls; the 100-byte application
// header at the start of data-server bodies. Integers travel big-endian.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace hostsim {

inline constexpr int kHeaderSize = 52;              // frame header after the length field
inline constexpr int kMinFrameLength = 56;          // header + trailer, empty body
inline constexpr int kPollLength = 12;              // length field of a poll
inline constexpr int kPollFrameSize = 16;
inline constexpr int kMaxFrameLength = 614400;      // the largest length a client accepts
inline constexpr int kCompressThreshold = 5120;     // bodies of this size or more go compressed
inline constexpr int kFrameKind = 10;
inline constexpr int kFlagCompressed = 1;
inline constexpr int kMessageKindData = 1;
inline constexpr int kAppHeaderSize = 100;
inline constexpr int kAppMessageOffset = 20;
inline constexpr int kAppMessageSize = 80;
inline constexpr int kTagSize = 20;
// An expanded body may not claim more than this (a compressed frame fits the length limit,
// its expansion is bounded here so that a hostile header cannot ask for gigabytes).
inline constexpr int kMaxExpandedBody = 16 * 1024 * 1024;

// The frame header in host form (on the wire: thirteen big-endian 32-bit values, the tag
// as 20 raw characters).
struct FrameHeader {
  int32_t kind = kFrameKind;
  int32_t reserved = 0;
  int32_t uncompressedLength = 0;
  int32_t flags = 0;
  int32_t requester = 0;
  int32_t messageKind = kMessageKindData;
  char tag[kTagSize] = {' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ',
                        ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};
  int32_t trCode = 0;
  int32_t result = 0;

  std::string_view Tag() const { return {tag, sizeof tag}; }
  void SetTag(std::string_view text);  // space-padded, cut at 20
};

void PutBE32(char* p, uint32_t v);
uint32_t GetBE32(const char* p);
void PutBE64(char* p, uint64_t v);
uint64_t GetBE64(const char* p);

enum class Compression {
  Auto,    // as the client does: compressed from kCompressThreshold bytes on
  Always,  // compressed whatever the size
  Never,
};

// One frame: length, header, body (compressed as chosen; flags bit 0 and the uncompressed
// length are set to match), trailer. Returns an empty string when compression fails.
std::string EncodeFrame(const FrameHeader& header, std::string_view body,
                        Compression compression = Compression::Auto);
std::string EncodePoll(int32_t number);

// What a reader found wrong with the stream. Each error ends the connection.
enum class FrameError {
  None,
  BadLength,        // length field <= 0 or above kMaxFrameLength
  ShortFrame,       // neither a poll (12) nor a data frame (>= 56)
  BadTrailer,       // trailer differs from the length
  BadPoll,          // a poll whose trailer is not 12
  BadKind,          // frame kind is not 10
  BadBodySize,      // compression flag and uncompressed length disagree, or out of bounds
  BadCompression,   // the body does not expand, or not to the announced size
};
const char* FrameErrorText(FrameError error);

struct Frame {
  bool poll = false;
  int32_t pollNumber = 0;
  FrameHeader header;
  std::string body;  // expanded
};

// Reassembles frames from a byte stream. After an error the reader stays failed.
class FrameReader {
 public:
  // Appends bytes; complete frames are appended to out. Returns false on an error (the
  // frames completed before it are still in out).
  bool Feed(std::string_view bytes, std::vector<Frame>* out);
  FrameError error() const { return error_; }
  const std::string& errorDetail() const { return detail_; }
  // Bytes of an incomplete frame held back.
  size_t pending() const { return buffer_.size(); }

 private:
  bool Fail(FrameError error, std::string detail);
  bool ParseFrame(const char* data, int32_t length, Frame* frame);

  std::string buffer_;
  FrameError error_ = FrameError::None;
  std::string detail_;
};

// The application header of a data-server body.
struct AppHeader {
  char status = 'N';      // 'N' = last or only answer
  char second = 'N';
  std::string message;    // code-page text, cut at 80 bytes without splitting a character
};
std::string EncodeAppHeader(const AppHeader& header);
AppHeader DecodeAppHeader(std::string_view bytes);  // needs kAppHeaderSize bytes

// Cuts code-page (GB18030) text at a byte limit without splitting a character.
std::string CutText(std::string_view text, size_t limit);

}  // namespace hostsim
