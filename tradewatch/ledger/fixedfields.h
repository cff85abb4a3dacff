#pragma once
// The fixed-width text fields of the exchange API's records as the ledger and the order
// checks read and write them: up to n bytes, ending at the first NUL.
#include <algorithm>
#include <cstring>
#include <string>

namespace fixedfields {

// The field's length: up to n, the bytes before the first NUL.
inline size_t TextLength(const char* p, size_t n) {
  const void* nul = std::memchr(p, 0, n);
  return nul ? static_cast<size_t>(static_cast<const char*>(nul) - p) : n;
}

inline std::string Field(const char* p, size_t n) { return std::string(p, TextLength(p, n)); }

// Fills dst with fill, then copies the text of the source field into it (cut at dstLen).
inline void Put(char* dst, size_t dstLen, const char* src, size_t srcLen, char fill = '\0') {
  std::memset(dst, fill, dstLen);
  const std::string s = Field(src, srcLen);
  std::memcpy(dst, s.data(), std::min(s.size(), dstLen));
}

}  // namespace fixedfields
