#include "record.h"

#include <iconv.h>

#include <cstdio>
#include <cerrno>
#include <cstring>
#include <stdexcept>

#include "wire.h"

namespace hostsim {

void Record::Check(size_t offset, size_t size) const {
  // A field outside its record is a fault of the layout tables, never of the input.
  if (offset > bytes_.size() || size > bytes_.size() - offset)
    throw std::logic_error("record field at " + std::to_string(offset) + "+" + std::to_string(size) +
                           " outside a record of " + std::to_string(bytes_.size()));
}

Record& Record::Code(size_t offset, size_t size, std::string_view text) {
  Check(offset, size);
  std::string cut = CutText(text, size);
  std::memset(bytes_.data() + offset, 0, size);
  std::memcpy(bytes_.data() + offset, cut.data(), cut.size());
  return *this;
}

Record& Record::Text(size_t offset, size_t size, std::string_view text) {
  Check(offset, size);
  std::string cut = CutText(text, size);
  std::memset(bytes_.data() + offset, ' ', size);
  std::memcpy(bytes_.data() + offset, cut.data(), cut.size());
  return *this;
}

Record& Record::Raw(size_t offset, size_t size, std::string_view bytes) {
  Check(offset, size);
  std::memcpy(bytes_.data() + offset, bytes.data(), std::min(size, bytes.size()));
  return *this;
}

Record& Record::Number(size_t offset, size_t size, double value, int decimals) {
  char buf[64];
  int n = std::snprintf(buf, sizeof buf, "%.*f", decimals, value);
  // A value too wide for its field loses decimals first, never its leading digits.
  while (n > int(size) && decimals > 0) n = std::snprintf(buf, sizeof buf, "%.*f", --decimals, value);
  if (n > int(size)) throw std::logic_error("number " + std::string(buf) + " wider than its field");
  return Text(offset, size, std::string_view(buf, size_t(n)));
}

Record& Record::Integer(size_t offset, size_t size, long long value) {
  char buf[32];
  int n = std::snprintf(buf, sizeof buf, "%lld", value);
  if (n > int(size)) throw std::logic_error("integer " + std::string(buf) + " wider than its field");
  return Text(offset, size, std::string_view(buf, size_t(n)));
}

Record& Record::Digits(size_t offset, size_t size, long long value) {
  char buf[32];
  int n = std::snprintf(buf, sizeof buf, "%0*lld", int(size), value < 0 ? 0 : value);
  if (n != int(size)) throw std::logic_error("value " + std::string(buf) + " does not fit its digits");
  return Raw(offset, size, std::string_view(buf, size_t(n)));
}

Record& Record::Char(size_t offset, char c) {
  Check(offset, 1);
  bytes_[offset] = c;
  return *this;
}

Record& Record::BE32(size_t offset, int32_t value) {
  Check(offset, 4);
  PutBE32(bytes_.data() + offset, static_cast<uint32_t>(value));
  return *this;
}

Record& Record::BE64(size_t offset, int64_t value) {
  Check(offset, 8);
  PutBE64(bytes_.data() + offset, static_cast<uint64_t>(value));
  return *this;
}

Record& Record::Host32(size_t offset, int32_t value) {
  Check(offset, 4);
  std::memcpy(bytes_.data() + offset, &value, 4);
  return *this;
}

std::string ToCodePage(std::string_view utf8) {
  std::string out;
  iconv_t cd = iconv_open("GB18030", "UTF-8");
  if (cd == reinterpret_cast<iconv_t>(-1)) return std::string(utf8);
  char* src = const_cast<char*>(utf8.data());
  size_t left = utf8.size();
  char buf[256];
  while (left > 0) {
    char* dst = buf;
    size_t room = sizeof buf;
    size_t rc = iconv(cd, &src, &left, &dst, &room);
    out.append(buf, size_t(dst - buf));
    if (rc == size_t(-1) && errno != E2BIG) {
      out.push_back('?');  // an invalid or unconvertible sequence: skip one byte
      ++src;
      --left;
    }
  }
  iconv_close(cd);
  return out;
}

}  // namespace hostsim
