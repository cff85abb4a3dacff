// The reconnect account file and its key.
#include "core/connection/reconnect_accounts.h"

#include <cstdint>
#include <cstring>

#include "basekit/datasecurity.h"
#include "basekit/passwordstore.h"
#include "basekit/restartcredentials.h"
#include "platform/atomicfile.h"
#include "platform/detail/paths.h"
#include "platform/winfile.h"
#include "platform/winprofile.h"
#include "platform/winrandom.h"

// Carries the further accounts over a restart in a scrambled file that can be read once.
// GetReconnectSecret supplies the installation's secret, ReconnectFileKey mixes it with an account
// number, and the writer and reader then scramble and restore whole records with that key. The key
// is not stored in the file, so the reader has to be given the one the writer used.
CString GetReconnectSecret(LPCSTR lpszSettings, BOOL bCreate) {
  char buf[80] = {};
  ::GetPrivateProfileString("Reconnect", "InstallSecret", "", buf, sizeof(buf), lpszSettings);
  CString secret(buf);
  secret.Trim();
  // With bCreate a stored secret under 16 characters counts as missing and is replaced; without it
  // the text is returned as found, even if short.
  if (secret.GetLength() >= 16 || !bCreate) return secret;
  unsigned char bytes[32];
  if (!::RtlGenRandom(bytes, sizeof(bytes))) return CString();
  secret.Empty();
  for (unsigned char b : bytes) {
    CString part;
    part.Format("%02x", b);
    secret += part;
  }
  std::memset(bytes, 0, sizeof(bytes));
  // A secret that cannot be stored is not handed out, since a later run could not derive the same
  // key from it.
  if (!::WritePrivateProfileString("Reconnect", "InstallSecret", secret, lpszSettings)) return CString();
  return secret;
}

LONG ReconnectFileKey(LPCSTR lpszSecret, LPCSTR lpszAccountNo) {
  // FNV-1a over secret, a separator and the trimmed account number.
  CString number(lpszAccountNo != nullptr ? lpszAccountNo : "");
  number.Trim();
  uint32_t h = 2166136261u;
  auto feed = [&h](const char* p) {
    for (; p != nullptr && *p != '\0'; ++p) {
      h ^= static_cast<unsigned char>(*p);
      h *= 16777619u;
    }
  };
  feed(lpszSecret);
  // The separator keeps "ab" with "c" apart from "a" with "bc".
  feed("|");
  feed(number);
  // Masking keeps the key from being negative, and 0 is moved to 1.
  LONG key = static_cast<LONG>(h & 0x7fffffffu);
  return key == 0 ? 1 : key;
}

int WriteReconnectAccounts(LPCSTR lpszPath, const ACCOUNT_TABLE& table, LONG lKey) {
  if (table.nCount < 2 || table.pRecords == nullptr) return 0;
  platform::AtomicFile file;
  if (!file.Open(platform::ResolvePath(lpszPath), 0600)) return -1;
  const int32_t nMarker = 1;
  bool bOk = file.Write(&nMarker, sizeof(nMarker));
  // Starts at 1: the first record is the log-in account, which is not written.
  for (int i = 1; bOk && i < table.nCount; ++i) {
    // Scrambling works in place, so it is done on a copy and the live table stays readable.
    ACCOUNT_RECORD copy;
    std::memcpy(&copy, &table.pRecords[i], sizeof(copy));
    // The file carries the password the store keeps for the account.
    char password[passwordstore::kMaxChars + 1];
    const size_t n = passwordstore::CopyTo(passwordstore::AccountName(copy.szAccNo), password, sizeof password);
    std::memset(copy.szPassword, 0, sizeof copy.szPassword);
    std::memcpy(copy.szPassword, password, n);
    WipeSecretBytes(password, sizeof password);
    try {
      DataSecurity(reinterpret_cast<unsigned char*>(&copy), static_cast<int>(sizeof(copy)), lKey, 1);
    } catch (CException* e) {
      e->Delete();
      bOk = false;
    }
    if (bOk) bOk = file.Write(&copy, sizeof(copy));
    WipeSecretBytes(&copy, sizeof(copy));
  }
  // Commit is reached only if every record was written, so a failure halfway leaves the old file
  // in place.
  return bOk && file.Commit() ? 1 : -1;
}

int ReadReconnectAccounts(LPCSTR lpszPath, LONG lKey, std::vector<ACCOUNT_RECORD>& rOut) {
  rOut.clear();
  HANDLE hFile = ::CreateFile(lpszPath, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
  if (hFile == INVALID_HANDLE_VALUE) return -1;
  std::vector<unsigned char> data;
  unsigned char chunk[4096];
  DWORD dwRead = 0;
  BOOL bOk = TRUE;
  // Stops asking for more once 16 MiB have been collected.
  while (data.size() < (1u << 24)) {
    if (!::ReadFile(hFile, chunk, sizeof(chunk), &dwRead, nullptr)) {
      bOk = FALSE;
      break;
    }
    if (dwRead == 0) break;
    data.insert(data.end(), chunk, chunk + dwRead);
  }
  ::CloseHandle(hFile);
  // The passwords are not left on disk once read, whatever the file held.
  ::DeleteFile(lpszPath);
  int32_t nMarker = 0;
  if (!bOk || data.size() < sizeof(nMarker)) return -1;
  std::memcpy(&nMarker, data.data(), sizeof(nMarker));
  const size_t nBody = data.size() - sizeof(nMarker);
  // Two records of 189 bytes make a file of 4 + 378 = 382 bytes. The marker alone also passes and
  // gives 0 records.
  if (nMarker != 1 || nBody % sizeof(ACCOUNT_RECORD) != 0) {
    std::memset(data.data(), 0, data.size());
    return -1;
  }
  for (size_t off = sizeof(nMarker); off < data.size(); off += sizeof(ACCOUNT_RECORD)) {
    ACCOUNT_RECORD rec;
    std::memcpy(&rec, data.data() + off, sizeof(rec));
    try {
      DataSecurity(reinterpret_cast<unsigned char*>(&rec), static_cast<int>(sizeof(rec)), lKey, 0);
    } catch (CException* e) {
      e->Delete();
      // One record that cannot be restored discards those before it, so the caller gets the full
      // list or none.
      rOut.clear();
      std::memset(data.data(), 0, data.size());
      return -1;
    }
    rOut.push_back(rec);
    std::memset(&rec, 0, sizeof(rec));
  }
  std::memset(data.data(), 0, data.size());
  return static_cast<int>(rOut.size());
}
