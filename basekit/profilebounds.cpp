// Bounds of settings values.
#include "basekit/profilebounds.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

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
