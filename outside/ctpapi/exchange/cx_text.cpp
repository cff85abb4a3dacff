/*
 * Converts text to the records' encoding, cuts it to a field's width, and reads and prints
 * numbers. Text meant for a fixed-size field goes through ToGb first and CutGb second, because
 * CutGb counts bytes and character lengths of the converted form. The functions share no state and
 * take their input by view or value.
 */
#include "cx_text.h"

#include <iconv.h>

#include <cerrno>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>

namespace ctpsim {

std::string ToGb(std::string_view utf8) {
  bool ascii = true;
  for (char c : utf8)
    if (static_cast<unsigned char>(c) >= 0x80) ascii = false;
  // Pure ASCII has the same bytes in both encodings, so iconv is not opened for it.
  if (ascii) return std::string(utf8);
  iconv_t cd = iconv_open("GB18030", "UTF-8");
  if (cd == iconv_t(-1)) return std::string(utf8.size(), '?');
  std::string out;
  out.resize(utf8.size() * 2 + 8);
  char* in = const_cast<char*>(utf8.data());
  size_t inLeft = utf8.size();
  char* dst = out.data();
  size_t outLeft = out.size();
  while (inLeft > 0) {
    size_t r = iconv(cd, &in, &inLeft, &dst, &outLeft);
    // Any result but -1 means the whole input was converted; a bad or cut sequence falls through
    // and is skipped one byte at a time.
    if (r != size_t(-1)) break;
    if (errno == E2BIG) break;  // cannot happen: GB18030 takes at most 4 bytes for 4 of UTF-8
    // Invalid or cut sequence: skip one byte and mark it.
    ++in;
    --inLeft;
    if (outLeft > 0) {
      *dst++ = '?';
      --outLeft;
    }
  }
  iconv_close(cd);
  // What was not written is dropped: the buffer started at twice the input plus 8 bytes.
  out.resize(out.size() - outLeft);
  return out;
}

std::string CutGb(std::string_view gb, size_t maxBytes) {
  size_t at = 0;
  while (at < gb.size()) {
    unsigned char c = static_cast<unsigned char>(gb[at]);
    size_t len = 1;
    if (c >= 0x81 && c <= 0xFE && at + 1 < gb.size()) {
      unsigned char d = static_cast<unsigned char>(gb[at + 1]);
      // A lead byte followed by an ASCII digit starts a four-byte character, any other pair a
      // two-byte one. Two two-byte characters cut to 3 bytes leave 2.
      len = (d >= 0x30 && d <= 0x39) ? 4 : 2;
    }
    if (at + len > maxBytes || at + len > gb.size()) break;
    at += len;
  }
  return std::string(gb.substr(0, at));
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

bool ParseInt(std::string_view s, long long lo, long long hi, long long* out) {
  std::string text(Trim(s));
  if (text.empty()) return false;
  char* end = nullptr;
  errno = 0;
  long long v = std::strtoll(text.c_str(), &end, 10);
  // The whole text must be the number: "12x" stops at x and fails, and an overflow sets errno. On
  // failure *out is left alone.
  if (errno || *end || v < lo || v > hi) return false;
  *out = v;
  return true;
}

bool ParseDouble(std::string_view s, double* out) {
  std::string text(Trim(s));
  if (text.empty()) return false;
  char* end = nullptr;
  errno = 0;
  double v = std::strtod(text.c_str(), &end);
  if (errno || *end || !std::isfinite(v)) return false;
  *out = v;
  return true;
}

std::string Money(double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.2f", std::fabs(v));
  std::string digits(buf);
  size_t dot = digits.find('.');
  std::string whole = digits.substr(0, dot);
  std::string grouped;
  for (size_t i = 0; i < whole.size(); ++i) {
    // A comma goes in where a multiple of three digits remains: "1234567" gets one at i = 1 and i
    // = 4, giving "1,234,567".
    if (i && (whole.size() - i) % 3 == 0) grouped.push_back(',');
    grouped.push_back(whole[i]);
  }
  // The sign is kept only when the rounded amount is not zero, so -0.004 prints as "0.00".
  return (v < 0 && std::fabs(v) >= 0.005 ? "-" : "") + grouped + digits.substr(dot);
}

std::string Format(const char* fmt, ...) {
  va_list args;
  va_start(args, fmt);
  char buf[1024];
  int n = std::vsnprintf(buf, sizeof buf, fmt, args);
  va_end(args);
  if (n < 0) return {};
  if (size_t(n) < sizeof buf) return std::string(buf, size_t(n));
  std::string out(size_t(n) + 1, '\0');
  // The first vsnprintf used up the argument list, so it is started again. This pass runs from
  // 1024 characters on, as n leaves out the closing NUL.
  va_start(args, fmt);
  std::vsnprintf(out.data(), out.size(), fmt, args);
  va_end(args);
  out.resize(size_t(n));
  return out;
}

}  // namespace ctpsim
