// The text cipher and the enciphered-file format.
#include <cstdio>
#include <cstring>

#include "kitfiles.h"
#include "kitimpl.h"
#include "platform/detail/paths.h"
#include "platform/detail/process.h"

namespace {

constexpr char kSettingsFile[] = "/SysFiles/Default/TextCipher.ini";
constexpr char kSection[] = "TextCipher";

// The shared constants, read once per process. The values never leave this file and
// are never written to a log.
struct CipherConstants {
  UINT nError = 0;        // 0, or the CTivException code that every use throws
  CString strPath;        // the settings file
  LONG lSeed = 0;
  BYTE forward[256] = {};  // the bit permutation applied to each byte value
  BYTE inverse[256] = {};
};

using basekit_detail::ProgramFolder;

CipherConstants LoadConstants() {
  CipherConstants c;
  c.strPath = ProgramFolder() + kSettingsFile;
  BYTE permutation[8];
  if (::GetFileAttributes(c.strPath) == INVALID_FILE_ATTRIBUTES) {
    c.nError = TIVERR_FILE_BASE + CFileException::fileNotFound;
  } else if (!CZMCLibrary::ReadKeySettings(c.strPath, c.lSeed, permutation)) {
    c.nError = TIVERR_FILE_BASE + CFileException::invalidFile;
  } else {
    for (int value = 0; value < 256; ++value) {
      int moved = 0;
      for (int bit = 0; bit < 8; ++bit)
        if (value & (1 << bit)) moved |= 1 << permutation[bit];
      c.forward[value] = static_cast<BYTE>(moved);
      c.inverse[moved] = static_cast<BYTE>(value);
    }
  }
  if (c.nError != 0) Trace("The text cipher cannot work: its settings file %s is missing or invalid.", c.strPath.GetString());
  return c;
}

// The constants, or the CTivException of a missing or invalid settings file.
const CipherConstants& Constants() {
  static const CipherConstants constants = LoadConstants();
  if (constants.nError != 0) AfxThrowFileTivException(constants.nError, constants.strPath);
  return constants;
}

inline BYTE RotateLeft(BYTE b, unsigned s) { return static_cast<BYTE>((b << s) | (b >> (8 - s))); }
inline BYTE RotateRight(BYTE b, unsigned s) { return static_cast<BYTE>((b >> s) | (b << (8 - s))); }

// Each byte under the key character at the running position of a sequence of `period`
// characters, starting at position 0.
void Transform(char* data, int length, const char* sequence, int period, int mode) {
  if (data == nullptr || length <= 0) return;
  const CipherConstants& c = Constants();
  auto* p = reinterpret_cast<BYTE*>(data);
  int position = 0;
  for (int i = 0; i < length; ++i) {
    const unsigned s = static_cast<BYTE>(sequence[position]) & 7u;
    BYTE b = p[i];
    if (mode == 1) {
      b = s ? RotateLeft(b, s) : c.forward[b];
      b = static_cast<BYTE>(~b);
    } else {
      b = static_cast<BYTE>(~b);
      b = s ? RotateRight(b, s) : c.inverse[b];
    }
    p[i] = b;
    if (++position == period) position = 0;
  }
}

int KeySum(const char* key) {
  int sum = 0;
  for (int i = 0; i < 16; ++i) sum += static_cast<signed char>(key[i]);
  return sum;
}

// Text of "name=value" parsing: optional blanks around the value.
CString Trimmed(const char* text) {
  CString value(text);
  value.Trim();
  return value;
}

}  // namespace

// ---- CZMCLibrary --------------------------------------------------------------------------

CZMCLibrary::CZMCLibrary() : m_bDefaultKey(TRUE) { std::memset(m_szKey, 0, sizeof(m_szKey)); }

CZMCLibrary::CZMCLibrary(ULONG dwSeed) : m_bDefaultKey(FALSE) { SetEncryptKey(static_cast<LONG>(dwSeed)); }

void CZMCLibrary::SetEncryptKey(LONG lSeed) {
  const unsigned low = static_cast<unsigned>(lSeed) & 0xFFu;
  for (unsigned i = 0; i < 16; ++i) m_szKey[i] = static_cast<char>((low * i) & 0xFFu);
  m_szKey[16] = '\0';
  m_bDefaultKey = FALSE;
}

void CZMCLibrary::ResolveDefaultKey() {
  if (!m_bDefaultKey) return;
  SetEncryptKey(Constants().lSeed);
}

void CZMCLibrary::Encryption(char* lpData, int nLength, int nMode) {
  if (lpData == nullptr || nLength <= 0) return;
  ResolveDefaultKey();
  if (KeySum(m_szKey) % 2 != 0)
    Encryption1New(lpData, nLength, nMode);
  else
    Encryption2New(lpData, nLength, nMode);
}

void CZMCLibrary::Encryption1New(char* lpData, int nLength, int nMode) {
  if (lpData == nullptr || nLength <= 0) return;
  ResolveDefaultKey();
  Transform(lpData, nLength, m_szKey, 16, nMode);
}

void CZMCLibrary::Encryption2New(char* lpData, int nLength, int nMode) {
  if (lpData == nullptr || nLength <= 0) return;
  ResolveDefaultKey();
  char text[16];
  const int n = std::snprintf(text, sizeof(text), "%d", KeySum(m_szKey));
  Transform(lpData, nLength, text, n + 1, nMode);
}

BOOL CZMCLibrary::ReadKeySettings(LPCSTR lpszPath, LONG& lSeed, BYTE bitPermutation[8]) {
  if (lpszPath == nullptr || *lpszPath == '\0' || bitPermutation == nullptr) return FALSE;
  LONG seed = 0;
  if (!ReadSeedSetting(lpszPath, kSection, seed)) return FALSE;

  char value[256] = {};
  ::GetPrivateProfileString(kSection, "BitPermutation", "", value, sizeof(value), lpszPath);
  const CString listText(value);
  BYTE map[8];
  int count = 0;
  int start = 0;
  for (;;) {
    const int comma = listText.Find(',', start);
    const CString item = Trimmed(comma < 0 ? listText.Mid(start) : listText.Mid(start, comma - start));
    if (count == 8 || item.GetLength() != 1 || item[0] < '0' || item[0] > '7') return FALSE;
    map[count++] = static_cast<BYTE>(item[0] - '0');
    if (comma < 0) break;
    start = comma + 1;
  }
  if (count != 8) return FALSE;
  bool seen[8] = {};
  for (BYTE to : map) {
    if (seen[to]) return FALSE;
    seen[to] = true;
  }
  for (int bit = 0; bit < 8; ++bit)
    if (map[map[bit]] != bit) return FALSE;  // its own inverse
  for (int shift = 0; shift < 8; ++shift) {   // no rotation (the identity included)
    bool rotation = true;
    for (int bit = 0; bit < 8 && rotation; ++bit) rotation = map[bit] == (bit + shift) % 8;
    if (rotation) return FALSE;
  }
  lSeed = seed;
  std::memcpy(bitPermutation, map, sizeof(map));
  return TRUE;
}

BOOL CZMCLibrary::ReadSeedSetting(LPCSTR lpszPath, LPCSTR lpszSection, LONG& lSeed) {
  if (lpszPath == nullptr || *lpszPath == '\0' || lpszSection == nullptr) return FALSE;
  char value[256] = {};
  ::GetPrivateProfileString(lpszSection, "Seed", "", value, sizeof(value), lpszPath);
  const CString seedText = Trimmed(value);
  if (seedText.IsEmpty() || seedText.GetLength() > 10) return FALSE;
  long long seed = 0;
  for (int i = 0; i < seedText.GetLength(); ++i) {
    const char ch = seedText[i];
    if (ch < '0' || ch > '9') return FALSE;
    seed = seed * 10 + (ch - '0');
  }
  if (seed <= 0 || seed > 0x7FFFFFFF) return FALSE;
  lSeed = static_cast<LONG>(seed);
  return TRUE;
}

// ---- Enciphered files ---------------------------------------------------------------------

using basekit_detail::ReadFully;

namespace {

// Gives a CFile an open handle it closes like one it opened itself.
struct CFileOwnership : CFile {
  static void Adopt(CFile& file, HANDLE handle, LPCSTR path) {
    file.m_hFile = handle;
    file.*(&CFileOwnership::m_bCloseOnDelete) = TRUE;
    file.SetFilePath(path);
  }
};

[[noreturn]] void ThrowLastFileError(LPCSTR path) {
  const DWORD error = ::GetLastError();
  const LONG osError = static_cast<LONG>(error != 0 ? error : ERROR_GEN_FAILURE);
  CFileException e(CFileException::OsErrorToException(osError), osError, path);
  AfxThrowFileTivException(&e);
}

void CheckHeaderLength(UINT nHeaderLength, LPCSTR path) {
  if (nHeaderLength > ZMC_FILE_BLOCK) AfxThrowGeneralTivException(TIVERR_GENERAL, path);
}

// Copies the header unchanged, then transforms the rest block by block, handing each piece
// to put(bytes, count); stops with FALSE when put refuses one.
template <class Put>
BOOL CopyTransformed(CFile& source, UINT nHeaderLength, int nMode, Put put) {
  CZMCLibrary cipher;
  char buffer[ZMC_FILE_BLOCK];
  source.SeekToBegin();
  if (ReadFully(source, buffer, nHeaderLength) < nHeaderLength)
    AfxThrowGeneralTivException(TIVERR_FILE_HEADER, source.GetFilePath());
  if (!put(buffer, nHeaderLength)) return FALSE;
  for (;;) {
    const UINT n = ReadFully(source, buffer, ZMC_FILE_BLOCK);
    if (n == 0) break;
    cipher.Encryption(buffer, static_cast<int>(n), nMode);
    if (!put(buffer, n)) return FALSE;
  }
  return TRUE;
}

// The user's own folder for deciphered files; only its owner may enter it.
CString PrivateTempFolder() {
  CString folder(platform::ToSystemPath(platform::RuntimeDirectory()).c_str());
  folder += "/decoded";
  if (!IsExistDirectory(folder)) ::CreateDirectory(folder, nullptr);
  return folder;
}

}  // namespace

void FileEncode(CFile& source, LPCSTR lpszTargetPath, UINT nHeaderLength) {
  const CString target(lpszTargetPath ? lpszTargetPath : "");
  CheckHeaderLength(nHeaderLength, target);
  Constants();  // a missing key fails before any file is touched

  // Replaced through the platform's atomic replace: a failure never destroys the old file.
  platform::AtomicFile out;
  if (!basekit_detail::OpenReplacement(out, target)) ThrowLastFileError(target);
  BOOL written = FALSE;
  try {
    written = CopyTransformed(source, nHeaderLength, 1, [&out](const char* p, UINT n) { return out.Write(p, n); });
  } catch (CException* e) {
    AfxRethrowAsTivException(e);
  }
  if (!written || !out.Commit()) ThrowLastFileError(target);
}

void FileDecode(CFile& source, CFile& target, UINT nHeaderLength) {
  CheckHeaderLength(nHeaderLength, source.GetFilePath());
  Constants();
  if (target.m_hFile != CFile::hFileNull) target.Abort();

  const CString folder = PrivateTempFolder();
  char temp[MAX_PATH * 4] = {};
  if (::GetTempFileName(folder, "zmc", 0, temp) == 0) ThrowLastFileError(folder);
  HANDLE handle = ::CreateFile(temp, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                               FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    const DWORD openError = ::GetLastError();
    ::DeleteFile(temp);
    ::SetLastError(openError);
    ThrowLastFileError(temp);
  }
  CFileOwnership::Adopt(target, handle, temp);
  try {
    CopyTransformed(source, nHeaderLength, 0, [&target](const char* p, UINT n) {
      target.Write(p, n);
      return TRUE;
    });
    target.Seek(nHeaderLength, CFile::begin);
  } catch (CException* e) {
    target.Abort();  // the file goes with its last handle
    AfxRethrowAsTivException(e);
  }
}
