// Fixed-width records of the data-server answers: text, numbers as text, big-endian
// integers, each written at its offset into a record of a fixed size.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace hostsim {

class Record {
 public:
  explicit Record(size_t size, char fill = ' ') : bytes_(size, fill) {}

  // Code-page text, NUL-padded (instrument and exchange codes, compared as the code tables
  // hold them).
  Record& Code(size_t offset, size_t size, std::string_view text);
  // Code-page text, space-padded; cut without splitting a character.
  Record& Text(size_t offset, size_t size, std::string_view text);
  // Raw bytes copied unchanged, at most size of them.
  Record& Raw(size_t offset, size_t size, std::string_view bytes);
  // A number with the given decimals, left-aligned, space-padded.
  Record& Number(size_t offset, size_t size, double value, int decimals);
  // A whole number, left-aligned, space-padded.
  Record& Integer(size_t offset, size_t size, long long value);
  // A whole number as exactly size digits, zero-padded (counts, dates, times).
  Record& Digits(size_t offset, size_t size, long long value);
  Record& Char(size_t offset, char c);
  Record& BE32(size_t offset, int32_t value);
  Record& BE64(size_t offset, int64_t value);
  // A 32-bit integer in the host's (little-endian) order.
  Record& Host32(size_t offset, int32_t value);

  const std::string& bytes() const { return bytes_; }
  std::string take() { return std::move(bytes_); }
  size_t size() const { return bytes_.size(); }

 private:
  void Check(size_t offset, size_t size) const;
  std::string bytes_;
};

// UTF-8 text (settings, instrument names) in the system code page, GB18030; a character
// without a code-page form becomes '?'.
std::string ToCodePage(std::string_view utf8);

}  // namespace hostsim
