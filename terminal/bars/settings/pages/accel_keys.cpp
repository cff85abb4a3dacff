#include "bars/settings/pages/accel_keys.h"

#include <cstring>

namespace {

BOOL IsAccelKeyShape(LPCSTR s) {
  if (s == nullptr || s[0] == 0) return FALSE;
  if (s[1] != 0 && s[0] != 'F' && s[0] != 'f') return FALSE;
  return TRUE;
}

BOOL SortsAsKey(LPCSTR s) {
  return (std::strcmp(s, "A") >= 0 && std::strcmp(s, "Z") <= 0) ||
         (std::strcmp(s, "0") >= 0 && std::strcmp(s, "9") <= 0);
}

}  // namespace

BOOL IsCtrlAccelKeyAllowed(LPCSTR lpszKey) {
  if (!IsAccelKeyShape(lpszKey)) return FALSE;
  static const char* const kReserved[] = {"C", "V", "X", "Z", "F4", "c", "v", "x", "z", "N", "S", "A",
                                          "O", "P", "F", "L", "n", "s", "a", "o", "p", "f", "l"};
  for (const char* r : kReserved)
    if (std::strcmp(lpszKey, r) == 0) return FALSE;
  return SortsAsKey(lpszKey);
}

BOOL IsShiftAccelKeyAllowed(LPCSTR lpszKey) { return IsAccelKeyShape(lpszKey) && SortsAsKey(lpszKey); }
