// The sign-in credentials between the terminal and the launcher, and their one-time file.
#include "basekit/restartcredentials.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include "basekit/cipher.h"
#include "platform/detail/paths.h"
#include "platform/winrandom.h"

namespace {

constexpr char kUserFolder[] = ".\\SysFiles\\User";
constexpr int kHandleLength = 32;
constexpr int kCredentialNumbers = 56;

std::string RestartFilePath(LPCSTR lpszHandle) {
  CString name;
  name.Format("%s\\%s.sgn", kUserFolder, lpszHandle);
  return platform::ResolvePath(name);
}

}  // namespace

void WipeSecretBytes(void* p, size_t n) {
  volatile unsigned char* q = static_cast<volatile unsigned char*>(p);
  while (n--) *q++ = 0;
}

void WipeSecretText(CString& s) {
  if (s.IsEmpty()) return;
  WipeSecretBytes(s.GetBuffer(0), size_t(s.GetLength()));
  s.ReleaseBuffer(0);
  s.Empty();
}

BOOL IsRestartCredentialHandle(LPCSTR lpszHandle) {
  if (lpszHandle == nullptr || std::strlen(lpszHandle) != size_t(kHandleLength)) return FALSE;
  for (const char* p = lpszHandle; *p; ++p)
    if (!((*p >= '0' && *p <= '9') || (*p >= 'a' && *p <= 'f'))) return FALSE;
  return TRUE;
}

CString FormatLogonCredentials(const char szUserID[16], const char szPassword[40]) {
  CString text;
  char number[8];
  for (int i = 0; i < kCredentialNumbers; ++i) {
    unsigned char b = static_cast<unsigned char>(i < 16 ? szUserID[i] : szPassword[i - 16]);
    std::snprintf(number, sizeof number, "%d/", int(static_cast<signed char>(b ^ kCredentialMask)));
    text += number;
  }
  return text;
}

BOOL ParseLogonCredentials(LPCSTR lpszText, CString& rUserID, CString& rPassword) {
  char bytes[kCredentialNumbers];
  const char* p = lpszText ? lpszText : "";
  for (int i = 0; i < kCredentialNumbers; ++i) {
    char* end = nullptr;
    long v = std::strtol(p, &end, 10);
    if (end == p || *end != '/' || v < -128 || v > 127) {
      WipeSecretBytes(bytes, sizeof bytes);
      return FALSE;
    }
    bytes[i] = char(static_cast<unsigned char>(v) ^ kCredentialMask);
    p = end + 1;
  }
  // Each field deciphered at the start of a zero-filled 100-byte buffer.
  CZMCLibrary cipher;
  char buf[100];
  auto decipher = [&](const char* field, int width, CString& out) {
    std::memset(buf, 0, sizeof buf);
    std::memcpy(buf, field, size_t(width));
    cipher.Encryption(buf, sizeof buf, 0);
    out = CString(buf, width);
    out.TrimRight(' ');
    WipeSecretBytes(buf, sizeof buf);
  };
  decipher(bytes, 16, rUserID);
  decipher(bytes + 16, 40, rPassword);
  WipeSecretBytes(bytes, sizeof bytes);
  return TRUE;
}

void EncipherCredentialFields(LPCSTR lpszUserID, LPCSTR lpszPassword, char szUserID[16], char szPassword[40]) {
  auto fill = [](char* field, size_t width, LPCSTR text) {
    std::memset(field, ' ', width);
    size_t n = text ? std::strlen(text) : 0;
    std::memcpy(field, text, n < width ? n : width);
    CZMCLibrary cipher;
    cipher.Encryption(field, int(width), 1);
  };
  fill(szUserID, 16, lpszUserID);
  fill(szPassword, 40, lpszPassword);
}

CString WriteRestartCredentials(const char szUserID[16], const char szPassword[40]) {
  unsigned char random[kHandleLength / 2];
  if (!::RtlGenRandom(random, sizeof random)) return CString();
  CString handle;
  for (unsigned char b : random) {
    char hex[3];
    std::snprintf(hex, sizeof hex, "%02x", b);
    handle += hex;
  }
  ::SHCreateDirectoryEx(nullptr, kUserFolder, nullptr);
  std::string path = RestartFilePath(handle);
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return CString();
  CString text = FormatLogonCredentials(szUserID, szPassword);
  bool ok = ::fchmod(fd, 0600) == 0;
  const char* p = text;
  size_t left = size_t(text.GetLength());
  while (ok && left > 0) {
    ssize_t n = ::write(fd, p, left);
    if (n <= 0) {
      ok = false;
      break;
    }
    p += n;
    left -= size_t(n);
  }
  ok = ::close(fd) == 0 && ok;
  WipeSecretText(text);
  if (!ok) {
    ::unlink(path.c_str());
    return CString();
  }
  return handle;
}

BOOL TakeRestartCredentialFile(LPCSTR lpszHandle, CString& rUserID, CString& rPassword) {
  if (!IsRestartCredentialHandle(lpszHandle)) return FALSE;
  std::string path = RestartFilePath(lpszHandle);
  int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  // Read once: whatever holds the name goes, readable or not.
  ::unlink(path.c_str());
  if (fd < 0) return FALSE;
  struct stat st;
  const time_t now = ::time(nullptr);
  bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid() &&
            (st.st_mode & 07777) == 0600 && st.st_size > 0 && st.st_size < 1024 &&
            now - st.st_mtime <= kRestartFileMaxAgeSeconds && st.st_mtime - now <= 60;
  char buf[1024];
  size_t got = 0;
  while (ok && got < sizeof buf - 1) {
    ssize_t n = ::read(fd, buf + got, sizeof buf - 1 - got);
    if (n < 0) ok = false;
    if (n <= 0) break;
    got += size_t(n);
  }
  ::close(fd);
  buf[got] = '\0';
  BOOL bOk = ok && ParseLogonCredentials(buf, rUserID, rPassword);
  WipeSecretBytes(buf, sizeof buf);
  if (!bOk) {
    WipeSecretText(rUserID);
    WipeSecretText(rPassword);
  }
  return bOk;
}

void DeleteRestartCredentialFile(LPCSTR lpszHandle) {
  if (IsRestartCredentialHandle(lpszHandle)) ::unlink(RestartFilePath(lpszHandle).c_str());
}

