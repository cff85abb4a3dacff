// Bounds of settings values.
#include "basekit/profilebounds.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

BOOL ProfileIntInBounds(LPCSTR lpszFile, LPCSTR lpszSection, LPCSTR lpszKey, int nMin, int nMax) {
  static const char kMissing[] = "\x01missing\x01";
  char value[260] = {};
  ::GetPrivateProfileString(lpszSection, lpszKey, kMissing, value, sizeof value, lpszFile);
  if (std::strcmp(value, kMissing) == 0) return TRUE;
  const char* p = value;
  while (*p == ' ' || *p == '\t') ++p;
  char* end = nullptr;
  errno = 0;
  const long long n = std::strtoll(p, &end, 10);
  if (end == p || errno == ERANGE) return FALSE;
  while (*end == ' ' || *end == '\t') ++end;
  return *end == '\0' && n >= nMin && n <= nMax;
}

int ProfileListCount(LPCSTR lpszFile, LPCSTR lpszSection, LPCSTR lpszKey, int nMax) {
  static const char kMissing[] = "\x01missing\x01";
  char value[260] = {};
  ::GetPrivateProfileString(lpszSection, lpszKey, kMissing, value, sizeof value, lpszFile);
  if (std::strcmp(value, kMissing) == 0) return 0;
  if (nMax < 0 || !ProfileIntInBounds(lpszFile, lpszSection, lpszKey, 0, nMax)) return -1;
  const int count = std::atoi(value);
  if (count == 0) return 0;
  // The section's key names, each ended by a zero; a full buffer may have cut the list.
  std::vector<char> names(64 * 1024);
  DWORD n = 0;
  for (;;) {
    n = ::GetPrivateProfileString(lpszSection, nullptr, "", names.data(), static_cast<DWORD>(names.size()), lpszFile);
    if (n + 2 < names.size() || names.size() >= 64u * 1024 * 1024) break;
    names.resize(names.size() * 2);
  }
  long long keys = 0;
  for (DWORD i = 0; i < n; ++i) keys += names[i] == '\0' ? 1 : 0;
  return count <= keys - 1 ? count : -1;
}
