// The scrambler of private files.
#include <algorithm>

#include "kitfiles.h"
#include "kitimpl.h"

namespace {

constexpr char kSettingsFile[] = "/SysFiles/Default/TextCipher.ini";
constexpr char kSection[] = "DataSecurity";

// The constants, read once per process; they never leave this file and never reach a log.
struct SCRAMBLER_STATE {
  UINT nError = 0;  // 0, or the CTivException code that every use throws
  CString strPath;
  DATASECURITY_CONSTANTS constants = {};
};

using basekit_detail::ProgramFolder;

// A decimal number of 1 to 10 digits within [low, high], blanks around it allowed.
BOOL ReadNumber(LPCSTR lpszPath, LPCSTR lpszKey, long long low, long long high, long long& value) {
  char text[64] = {};
  ::GetPrivateProfileString(kSection, lpszKey, "", text, sizeof(text), lpszPath);
  CString digits(text);
  digits.Trim();
  if (digits.IsEmpty() || digits.GetLength() > 10) return FALSE;
  long long number = 0;
  for (int i = 0; i < digits.GetLength(); ++i) {
    const char ch = digits[i];
    if (ch < '0' || ch > '9') return FALSE;
    number = number * 10 + (ch - '0');
  }
  if (number < low || number > high) return FALSE;
  value = number;
  return TRUE;
}

SCRAMBLER_STATE LoadState() {
  SCRAMBLER_STATE state;
  state.strPath = ProgramFolder() + kSettingsFile;
  if (::GetFileAttributes(state.strPath) == INVALID_FILE_ATTRIBUTES)
    state.nError = TIVERR_FILE_BASE + CFileException::fileNotFound;
  else if (!ReadDataSecuritySettings(state.strPath, state.constants))
    state.nError = TIVERR_FILE_BASE + CFileException::invalidFile;
  if (state.nError != 0)
    Trace("The private file scrambler cannot work: its settings in %s are missing or invalid.",
          state.strPath.GetString());
  return state;
}

const SCRAMBLER_STATE& State() {
  static const SCRAMBLER_STATE state = LoadState();
  return state;
}

const DATASECURITY_CONSTANTS& Constants() {
  const SCRAMBLER_STATE& state = State();
  if (state.nError != 0) AfxThrowFileTivException(state.nError, state.strPath);
  return state.constants;
}

void InvertAll(unsigned char* p, size_t n) {
  for (size_t i = 0; i < n; ++i) p[i] = static_cast<unsigned char>(~p[i]);
}

void InvertStrided(unsigned char* p, size_t n, size_t first, size_t stride) {
  for (size_t i = first; i < n; i += stride) p[i] = static_cast<unsigned char>(~p[i]);
}

}  // namespace

void DataSecurity(unsigned char* lpData, int nLength, LONG lKey, int nDirection) {
  if (lpData == nullptr || nLength <= 0) return;
  const DATASECURITY_CONSTANTS& c = Constants();  // throws before anything changes
  const size_t n = static_cast<size_t>(nLength);
  const long long m = c.nModulus;
  const size_t r = static_cast<size_t>(((static_cast<long long>(lKey) % m) + m) % m);
  const size_t stride = static_cast<size_t>(c.nStride);
  // r < M <= N + 1 <= n whenever the buffer is rotated, so r always lies inside it.
  const bool rotate = n > static_cast<size_t>(c.nMinRotateLength) && r != 0;

  if (nDirection == 1) {
    InvertAll(lpData, n);
    if (rotate) std::rotate(lpData, lpData + (n - r), lpData + n);  // the last r bytes to the front
    InvertStrided(lpData, n, r, stride);
  } else {
    InvertAll(lpData, n);
    InvertStrided(lpData, n, r, stride);
    if (rotate) std::rotate(lpData, lpData + r, lpData + n);
  }
}

BOOL ReadDataSecuritySettings(LPCSTR lpszPath, DATASECURITY_CONSTANTS& constants) {
  if (lpszPath == nullptr || *lpszPath == '\0') return FALSE;
  long long modulus = 0, stride = 0, minimum = 0;
  if (!ReadNumber(lpszPath, "Modulus", 2, 251, modulus)) return FALSE;
  if (!ReadNumber(lpszPath, "Stride", 2, 251, stride)) return FALSE;
  if (!ReadNumber(lpszPath, "MinRotateLength", modulus - 1, 65536, minimum)) return FALSE;
  constants.nModulus = static_cast<int>(modulus);
  constants.nStride = static_cast<int>(stride);
  constants.nMinRotateLength = static_cast<int>(minimum);
  return TRUE;
}

BOOL ReadDataSecurityKey(LPCSTR lpszPath, LPCSTR lpszName, LONG& lKey) {
  if (lpszPath == nullptr || *lpszPath == '\0' || lpszName == nullptr || *lpszName == '\0') return FALSE;
  // Only the key names of this section, never one of the constants.
  if (CString(lpszName).CompareNoCase("Modulus") == 0 || CString(lpszName).CompareNoCase("Stride") == 0 ||
      CString(lpszName).CompareNoCase("MinRotateLength") == 0)
    return FALSE;
  long long key = 0;
  if (!ReadNumber(lpszPath, lpszName, 0, 0x7FFFFFFF, key)) return FALSE;
  lKey = static_cast<LONG>(key);
  return TRUE;
}

BOOL GetDataSecurityKey(LPCSTR lpszName, LONG& lKey) {
  return ReadDataSecurityKey(State().strPath, lpszName, lKey);
}
