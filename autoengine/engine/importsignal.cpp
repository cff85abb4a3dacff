// The import-signal block.
#include "autoengine/importsignal.h"

#include <cstdint>
#include <cstring>

namespace {

// A text of a field: false when no zero ends it within the field.
bool Text(const char* p, size_t n, CString& out) {
  const void* zero = std::memchr(p, 0, n);
  if (zero == nullptr) return false;
  out = CString(p, static_cast<int>(static_cast<const char*>(zero) - p));
  return true;
}

}  // namespace

bool ParseImportSignal(const void* pData, size_t nBytes, IMPORT_SIGNAL& signal) {
  if (pData == nullptr || nBytes < kImportSignalMinBytes) return false;
  const auto* p = static_cast<const char*>(pData);
  IMPORT_SIGNAL s;
  if (!Text(p, 256, s.strFirst) || !Text(p + 257, 256, s.strSecond) || !Text(p + 525, nBytes - 525, s.strThird))
    return false;
  s.bFlag = p[256] != 0;
  uint32_t value = 0;
  for (int i = 0; i < 4; ++i) value |= static_cast<uint32_t>(static_cast<unsigned char>(p[513 + i])) << (8 * i);
  s.nValue = static_cast<int>(value);
  uint64_t bits = 0;
  for (int i = 0; i < 8; ++i) bits |= static_cast<uint64_t>(static_cast<unsigned char>(p[517 + i])) << (8 * i);
  std::memcpy(&s.dValue, &bits, sizeof bits);
  signal = s;
  return true;
}

