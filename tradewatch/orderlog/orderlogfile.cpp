// The order log's file: entries written whole, read back per user and key, one trading
// day per file with earlier days kept under dated names.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "basekit/datasecurity.h"
#include "platform/atomicfile.h"
#include "platform/detail/paths.h"
#include "platform/ownerfiles.h"
#include "platform/winfile.h"
#include "platform/wintime.h"
#include "tradewatch/orderlog.h"

namespace orderlog {

namespace {

constexpr unsigned char kMarker[3] = {0x17, 0x0D, 0x0A};
// The part of an order result the file keeps: everything before its pointer slot.
constexpr int kContractBytes = offsetof(RCV_CONTRACT, pCodeTable);

int ExpectedLength(char cKind, int nLen) {
  switch (cKind) {
    case orders::kLogOrderSent:
      return orders::kOrderSendSize;
    case orders::kLogOrderAnswer:
    case orders::kLogFill:
      return orders::kContractSize;
    case orders::kLogError:
      return nLen >= 0 ? nLen : -1;
    default:
      return -1;
  }
}

int ReadInt(const unsigned char* p) {
  int v;
  std::memcpy(&v, p, 4);
  return v;
}

int LocalDate(const SYSTEMTIME& st) { return st.wYear * 10000 + st.wMonth * 100 + st.wDay; }

int TodayLocal() {
  SYSTEMTIME st;
  GetLocalTime(&st);
  return LocalDate(st);
}

// Calls fn(offset, head) for each whole entry, in order; a bad head (no marker, a length
// beyond the bytes left) is skipped up to the next marker. Returns the end of the last
// whole entry.
template <typename Fn>
size_t WalkEntries(const std::vector<unsigned char>& b, Fn fn) {
  size_t pos = 0, goodEnd = 0;
  const size_t n = b.size();
  while (pos + kHeadSize <= n) {
    if (std::memcmp(&b[pos], kMarker, 3) == 0) {
      const int len = ReadInt(&b[pos + kLengthOffset]);
      if (len >= 0 && static_cast<size_t>(len) <= n - pos - kHeadSize) {
        fn(pos, static_cast<size_t>(len));
        pos += kHeadSize + static_cast<size_t>(len);
        goodEnd = pos;
        continue;
      }
    }
    const void* next = std::memchr(&b[pos + 1], kMarker[0], n - pos - 1);
    if (next == nullptr) break;
    pos = static_cast<size_t>(static_cast<const unsigned char*>(next) - b.data());
  }
  return goodEnd;
}

// The whole file, or FALSE when it exists and cannot be read (missing gives TRUE, empty).
// Writers keep the file open between writes; readers share it with them.
constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

BOOL LoadFile(const CString& path, std::vector<unsigned char>& out, BOOL& bExists) {
  out.clear();
  bExists = FALSE;
  HANDLE h = CreateFile(path, GENERIC_READ, kShareAll, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    const DWORD err = GetLastError();
    return err == ERROR_FILE_NOT_FOUND || err == ERROR_PATH_NOT_FOUND;
  }
  bExists = TRUE;
  LARGE_INTEGER size{};
  BOOL ok = GetFileSizeEx(h, &size);
  if (ok && size.QuadPart > 0) {
    out.resize(static_cast<size_t>(size.QuadPart));
    DWORD got = 0;
    ok = ReadFile(h, out.data(), static_cast<DWORD>(out.size()), &got, nullptr);
    out.resize(ok ? got : 0);
  }
  CloseHandle(h);
  return ok;
}

}  // namespace

std::string EncodeEntry(const char* pUserId, const LOG_ORDERINFO& entry, LONG lKey) {
  const int len = ExpectedLength(entry.cKind, entry.nDataLen);
  if (len < 0 || entry.nDataLen != len || (len > 0 && entry.pData == nullptr)) return {};
  std::string out(kHeadSize + static_cast<size_t>(len), '\0');
  char* p = out.data();
  std::memcpy(p, kMarker, 3);
  std::memcpy(p + 3, pUserId, kUserIdSize);
  DataSecurity(p + 3, kUserIdSize, lKey, 1);
  std::memcpy(p + kLengthOffset, &len, 4);
  p[kKindOffset] = entry.cKind;
  std::memcpy(p + kTrNoOffset, &entry.nScreenTrNo, 4);
  std::memcpy(p + kTimeOffset, &entry.ftWrite, 8);
  char* data = p + kHeadSize;
  if (len == orders::kContractSize)
    std::memcpy(data, entry.pData, kContractBytes);  // the pointer slot stays zero
  else if (len > 0)
    std::memcpy(data, entry.pData, static_cast<size_t>(len));
  DataSecurity(data, len, lKey, 1);
  return out;
}

int SortCompareByTime(const void* pLeft, const void* pRight) {
  const auto* a = *static_cast<const LOG_ORDERINFO* const*>(pLeft);
  const auto* b = *static_cast<const LOG_ORDERINFO* const*>(pRight);
  const auto ta = (static_cast<unsigned long long>(a->ftWrite.dwHighDateTime) << 32) | a->ftWrite.dwLowDateTime;
  const auto tb = (static_cast<unsigned long long>(b->ftWrite.dwHighDateTime) << 32) | b->ftWrite.dwLowDateTime;
  return ta < tb ? -1 : (ta > tb ? 1 : 0);
}

void FreeEntries(CPtrArray& entries) {
  for (INT_PTR i = 0; i < entries.GetSize(); ++i) {
    auto* e = static_cast<LOG_ORDERINFO*>(entries[i]);
    if (e == nullptr) continue;
    delete[] e->pData;
    delete e;
  }
  entries.RemoveAll();
}

COrderLogFile::COrderLogFile(const char* pszPath, LONG lKey) : m_strPath(pszPath), m_lKey(lKey) {}

COrderLogFile::~COrderLogFile() { CloseFile(); }

void COrderLogFile::CloseFile() {
  if (m_hFile != INVALID_HANDLE_VALUE) CloseHandle(m_hFile);
  m_hFile = INVALID_HANDLE_VALUE;
}

HANDLE COrderLogFile::OpenFile(const CString& folder) {
  if (m_hFile != INVALID_HANDLE_VALUE) return m_hFile;
  m_hFile = CreateFile(m_strPath, GENERIC_READ | GENERIC_WRITE, kShareAll, nullptr, OPEN_ALWAYS,
                       FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OWNER_ONLY, nullptr);
  m_strOpenFolder = folder;
  return m_hFile;
}

int COrderLogFile::TradingDate() const { return m_nTradingDate > 0 ? m_nTradingDate : TodayLocal(); }

CString COrderLogFile::DayPath() const {
  CString s = m_strPath;
  const int dot = s.ReverseFind('.');
  const int sep = std::max(s.ReverseFind('\\'), s.ReverseFind('/'));
  if (dot > sep) s = s.Left(dot);
  return s + ".day";
}

// The trading day of the present file: its day file, else its modification's local date;
// 0 when there is no file, -1 when its day file is there and cannot be read (the day is not
// known: the file is neither read nor moved aside).
int COrderLogFile::FileDay() const {
  WIN32_FILE_ATTRIBUTE_DATA attr;
  if (!GetFileAttributesEx(m_strPath, GetFileExInfoStandard, &attr)) return 0;
  std::vector<unsigned char> day;
  BOOL exists = FALSE;
  if (!LoadFile(DayPath(), day, exists)) return -1;
  if (day.size() >= 8) {
    const std::string text(day.begin(), day.begin() + 8);
    char* end = nullptr;
    const long v = std::strtol(text.c_str(), &end, 10);
    if (end == text.c_str() + 8 && v >= 19700101 && v <= 99991231) return static_cast<int>(v);
  }
  FILETIME local;
  SYSTEMTIME st;
  if (!FileTimeToLocalFileTime(&attr.ftLastWriteTime, &local) || !FileTimeToSystemTime(&local, &st)) return 0;
  return LocalDate(st);
}

// Moves the file of day nDay aside under a dated name that is not taken yet.
BOOL COrderLogFile::Rotate(int nDay) {
  CString base = m_strPath, ext;
  const int dot = base.ReverseFind('.');
  const int sep = std::max(base.ReverseFind('\\'), base.ReverseFind('/'));
  if (dot > sep) {
    ext = base.Mid(dot);
    base = base.Left(dot);
  }
  for (int n = 0; n < 1000; ++n) {
    CString target;
    if (n == 0)
      target.Format("%s.%08d%s", (LPCSTR)base, nDay, (LPCSTR)ext);
    else
      target.Format("%s.%08d-%d%s", (LPCSTR)base, nDay, n, (LPCSTR)ext);
    if (GetFileAttributes(target) != INVALID_FILE_ATTRIBUTES) continue;
    if (!MoveFileEx(m_strPath, target, 0)) return FALSE;
    m_nCheckedEnd = -1;
    return TRUE;
  }
  return FALSE;
}

BOOL COrderLogFile::Append(const char* pUserId, LOG_ORDERINFO& entry) {
  FILETIME now;  // the entry is packed: its time field may sit at any address
  GetSystemTimeAsFileTime(&now);
  std::memcpy(&entry.ftWrite, &now, sizeof now);
  std::string bytes;
  try {
    bytes = EncodeEntry(pUserId, entry, m_lKey);
  } catch (CException* e) {  // the scrambler's settings are missing or invalid
    e->Delete();
    return FALSE;
  }
  if (bytes.empty()) return FALSE;

  const int today = TradingDate();
  // The path names another file when the current folder changed (an unknown folder is never
  // the same).
  char buffer[MAX_PATH * 4];
  const DWORD n = GetCurrentDirectory(sizeof buffer, buffer);
  const CString folder = n > 0 && n < sizeof buffer ? CString(buffer, static_cast<int>(n)) : CString();
  if (folder.IsEmpty() || folder != m_strOpenFolder) {
    CloseFile();
    m_nCheckedEnd = -1;
  }
  // A file this object wrote last for the same day needs no look at its day; a file changed
  // by others shows in its size below, and its day is looked at on the next write. Looking
  // at the day opens the file again: another writer may have moved it aside.
  if (m_nCheckedEnd < 0 || m_nWrittenDay != today) {
    CloseFile();
    const int fileDay = FileDay();
    if (fileDay < 0) return FALSE;
    if (fileDay != 0 && fileDay != today && !Rotate(fileDay)) return FALSE;
    if (fileDay != today) {
      char text[16];
      std::snprintf(text, sizeof text, "%08d\n", today);
      if (!platform::WriteFileAtomically(platform::ResolvePath(DayPath()), text, 0600)) return FALSE;
    }
  }

  HANDLE h = OpenFile(folder);
  if (h == INVALID_HANDLE_VALUE) return FALSE;
  LARGE_INTEGER size{};
  BOOL ok = GetFileSizeEx(h, &size);
  long long end = size.QuadPart;
  if (ok && end != m_nCheckedEnd) {
    // Not the size this object left: find where the last whole entry ends and cut the rest.
    std::vector<unsigned char> b(static_cast<size_t>(end));
    DWORD got = 0;
    LARGE_INTEGER start{};
    ok = end == 0 || (SetFilePointerEx(h, start, nullptr, FILE_BEGIN) &&
                      ReadFile(h, b.data(), static_cast<DWORD>(b.size()), &got, nullptr) && got == b.size());
    if (ok) {
      const long long goodEnd = static_cast<long long>(WalkEntries(b, [](size_t, size_t) {}));
      if (goodEnd < end) {
        LARGE_INTEGER at{};
        at.QuadPart = goodEnd;
        ok = SetFilePointerEx(h, at, nullptr, FILE_BEGIN) && SetEndOfFile(h);
        end = goodEnd;
      }
    }
  }
  if (ok) {
    LARGE_INTEGER at{};
    at.QuadPart = end;
    ok = SetFilePointerEx(h, at, nullptr, FILE_BEGIN);
  }
  if (ok) {
    DWORD written = 0;
    ok = WriteFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) && written == bytes.size();
    if (!ok) {
      LARGE_INTEGER at{};
      at.QuadPart = end;
      SetFilePointerEx(h, at, nullptr, FILE_BEGIN);
      SetEndOfFile(h);
    }
  }
  const bool bSizeAsLeft = size.QuadPart == m_nCheckedEnd;
  m_nCheckedEnd = ok ? end + static_cast<long long>(bytes.size()) : -1;
  m_nWrittenDay = ok && bSizeAsLeft ? today : 0;
  if (!ok) CloseFile();
  return ok;
}

BOOL COrderLogFile::Read(const char* pUserId, int nKey, CPtrArray& entries) {
  // Memory short for the file's bytes or an entry: a read that failed, nothing handed over.
  try {
    const int fileDay = FileDay();
    if (fileDay < 0) return FALSE;
    if (fileDay == 0 || fileDay != TradingDate()) return TRUE;
    std::vector<unsigned char> b;
    BOOL exists = FALSE;
    if (!LoadFile(m_strPath, b, exists)) return FALSE;

    char user[kUserIdSize];
    std::memcpy(user, pUserId, kUserIdSize);
    try {
      DataSecurity(user, kUserIdSize, m_lKey, 1);  // compared in the file's form; throws before data
    } catch (CException* e) {                      // is read when the scrambler's settings are bad
      e->Delete();
      return FALSE;
    }

    OwnedEntries read;
    WalkEntries(b, [&](size_t pos, size_t len) {
      const unsigned char* p = &b[pos];
      if (std::memcmp(p + 3, user, kUserIdSize) != 0) return;
      const char kind = static_cast<char>(p[kKindOffset]);
      const int trNo = ReadInt(p + kTrNoOffset);
      if (nKey != 0 && trNo != nKey) return;
      if (ExpectedLength(kind, static_cast<int>(len)) != static_cast<int>(len)) return;

      read.list.Add(nullptr);  // the room first: an entry made is always owned
      auto* e = new LOG_ORDERINFO{};
      read.list[read.list.GetSize() - 1] = e;
      e->cKind = kind;
      e->nScreenTrNo = trNo;
      std::memcpy(&e->ftWrite, p + kTimeOffset, 8);
      e->nDataLen = static_cast<int>(len);
      // Results get room for the whole record, pointer included (left null); texts a terminator.
      const size_t room = len == static_cast<size_t>(orders::kContractSize) && kind != orders::kLogError
                              ? sizeof(RCV_CONTRACT)
                              : len + 1;
      e->pData = new BYTE[room]();
      std::memcpy(e->pData, p + kHeadSize, len);
      DataSecurity(e->pData, static_cast<int>(len), m_lKey, 0);
      if (room == sizeof(RCV_CONTRACT)) std::memset(e->pData + kContractBytes, 0, room - kContractBytes);
    });
    read.Release(entries);
    return TRUE;
  } catch (const std::bad_alloc&) {
    return FALSE;
  }
}

}  // namespace orderlog
