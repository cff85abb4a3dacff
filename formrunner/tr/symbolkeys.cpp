// Symbol keys of the TR layer and the real-time kind bits.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "formrunner/tr.h"

namespace formrunner {

namespace {

// The text without blanks (and zero bytes) at either end.
void Trimmed(const char* text, int length, const char** start, int* size) {
  int begin = 0;
  int end = length;
  while (end > 0 && (text[end - 1] == ' ' || text[end - 1] == '\0' || text[end - 1] == '\t')) --end;
  while (begin < end && (text[begin] == ' ' || text[begin] == '\t')) ++begin;
  *start = text + begin;
  *size = end - begin;
}

// The text's length up to its first zero byte, at most nLength.
int TextLength(const char* text, int length) {
  int n = 0;
  while (n < length && text[n] != '\0') ++n;
  return n;
}

}  // namespace

void MakeSymbolKey(const char* lpszText, int nLength, char* pOut) {
  std::memset(pOut, ' ', kSymbolKeyLength);
  if (lpszText == nullptr || nLength <= 0) return;
  if (nLength >= kSymbolKeyLength) {
    for (int i = 0; i < kSymbolKeyLength; ++i) pOut[i] = lpszText[i] == '\0' ? ' ' : lpszText[i];
    return;
  }
  const char* start;
  int size;
  Trimmed(lpszText, TextLength(lpszText, nLength), &start, &size);
  if (size > 31) size = 31;
  std::memcpy(pOut + 9, start, static_cast<size_t>(size));
}

bool CodeMatchesKey(const char* lpszText, int nLength, const char* pKey) {
  if (lpszText == nullptr || pKey == nullptr || nLength <= 0) return false;
  if (nLength >= kSymbolKeyLength) {
    char key[kSymbolKeyLength];
    MakeSymbolKey(lpszText, nLength, key);
    return std::memcmp(key, pKey, kSymbolKeyLength) == 0;
  }
  const char* code;
  int codeSize;
  Trimmed(lpszText, TextLength(lpszText, nLength), &code, &codeSize);
  const char* part;
  int partSize;
  Trimmed(pKey + 9, 31, &part, &partSize);
  return codeSize > 0 && codeSize == partSize && std::memcmp(code, part, static_cast<size_t>(codeSize)) == 0;
}

DWORD RealtimeKindBits(int nTransmission) {
  char text[16];
  std::snprintf(text, sizeof text, "%06d", nTransmission);
  return static_cast<DWORD>(std::strtoul(text, nullptr, 16));
}

}  // namespace formrunner
