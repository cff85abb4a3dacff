// CFile on the Win32 file functions, CStdioFile, CMemFile.
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <sys/types.h>

#include "platform/afxfile.h"
#include "platform/detail/text.h"
#include "platform/faults.h"
#include "platform/winfile.h"
#include "platform/winkernel.h"

namespace {

constexpr ULONGLONG kFileTimeEpochOffset = 116444736000000000ULL;  // 1601-01-01 to 1970-01-01 in 100 ns
constexpr ULONGLONG kFileTimeUnitsPerSecond = 10000000ULL;

CTime TimeFromFileTime(const FILETIME& ft) {
  ULONGLONG value = ((ULONGLONG)ft.dwHighDateTime << 32) | ft.dwLowDateTime;
  if (value == 0) return CTime();
  LONGLONG seconds = ((LONGLONG)value - (LONGLONG)kFileTimeEpochOffset) / (LONGLONG)kFileTimeUnitsPerSecond;
  return CTime((time_t)seconds);
}

FILETIME FileTimeFromTime(const CTime& time) {
  ULONGLONG value = (ULONGLONG)((LONGLONG)time.GetTime() * (LONGLONG)kFileTimeUnitsPerSecond +
                                (LONGLONG)kFileTimeEpochOffset);
  FILETIME ft;
  ft.dwLowDateTime = (DWORD)value;
  ft.dwHighDateTime = (DWORD)(value >> 32);
  return ft;
}

void CopyFullName(CHAR (&target)[_MAX_PATH], const CString& name) {
  // Truncates on a whole character of the system code page.
  const char* text = name.GetString();
  size_t length = (size_t)name.GetLength();
  size_t cut = 0;
  while (cut < length) {
    int step = platform::AcpCharLength(text + cut, text + length);
    if (step <= 0 || cut + step > _MAX_PATH - 1) break;
    cut += step;
  }
  std::memcpy(target, text, cut);
  target[cut] = '\0';
}

CString FullPathOf(LPCSTR path) {
  char buffer[_MAX_PATH * 4];
  DWORD length = GetFullPathName(path, sizeof buffer, buffer, nullptr);
  if (length == 0 || length >= sizeof buffer) return CString(path);
  return CString(buffer, (int)length);
}

// Byte offset just past the last path separator, walking whole characters so that a
// trail byte equal to '\' is not taken for one.
int NameStart(const CString& path) {
  const char* text = path.GetString();
  const char* end = text + path.GetLength();
  int start = 0;
  for (const char* p = text; p < end;) {
    int step = platform::AcpCharLength(p, end);
    if (step <= 0) step = 1;
    if (step == 1 && (*p == '\\' || *p == '/' || *p == ':')) start = (int)(p - text) + 1;
    p += step;
  }
  return start;
}

void ThrowLastError(const CString& fileName) {
  DWORD error = GetLastError();
  CFileException::ThrowOsError((LONG)(error != 0 ? error : ERROR_GEN_FAILURE), fileName);
}

}  // namespace

// ---------------------------------------------------------------------------------------
// CFile.

IMPLEMENT_DYNAMIC(CFile, CObject)

const HANDLE CFile::hFileNull = INVALID_HANDLE_VALUE;

CFile::CFile() : m_hFile(INVALID_HANDLE_VALUE), m_bCloseOnDelete(FALSE) {}

CFile::CFile(HANDLE hFile) : m_hFile(hFile), m_bCloseOnDelete(FALSE) {}

CFile::CFile(LPCSTR lpszFileName, UINT nOpenFlags) : m_hFile(INVALID_HANDLE_VALUE), m_bCloseOnDelete(FALSE) {
  CFileException error;
  if (!CFile::Open(lpszFileName, nOpenFlags, &error))
    AfxThrowFileException(error.m_cause, error.m_lOsError, error.m_strFileName);
}

CFile::~CFile() {
  if (m_hFile != INVALID_HANDLE_VALUE && m_bCloseOnDelete) {
    try {
      CFile::Close();
    } catch (CException* e) {
      e->Delete();
    } catch (const std::bad_alloc&) {  // the failed close's message; the handle is closed
    }
  }
}

BOOL CFile::Open(LPCSTR lpszFileName, UINT nOpenFlags, CFileException* pError) {
  if (m_hFile != INVALID_HANDLE_VALUE) CFile::Abort();

  auto fail = [&](LONG osError) -> BOOL {
    if (pError != nullptr) {
      pError->m_lOsError = osError;
      pError->m_cause = CFileException::OsErrorToException(osError);
      pError->m_strFileName = lpszFileName;
    }
    return FALSE;
  };
  if (lpszFileName == nullptr || *lpszFileName == '\0') return fail(ERROR_PATH_NOT_FOUND);

  DWORD access;
  switch (nOpenFlags & 3) {
    case modeRead: access = GENERIC_READ; break;
    case modeWrite: access = GENERIC_WRITE; break;
    case modeReadWrite: access = GENERIC_READ | GENERIC_WRITE; break;
    default: return fail(ERROR_INVALID_PARAMETER);
  }
  DWORD share;
  switch (nOpenFlags & 0x70) {
    case shareDenyWrite: share = FILE_SHARE_READ; break;
    case shareDenyRead: share = FILE_SHARE_WRITE; break;
    case shareDenyNone: share = FILE_SHARE_READ | FILE_SHARE_WRITE; break;
    case shareCompat:
    case shareExclusive: share = 0; break;
    default: return fail(ERROR_INVALID_PARAMETER);
  }
  DWORD disposition;
  if (nOpenFlags & modeCreate) {
    disposition = (nOpenFlags & modeNoTruncate) ? OPEN_ALWAYS : CREATE_ALWAYS;
  } else {
    disposition = OPEN_EXISTING;
  }
  DWORD flags = FILE_ATTRIBUTE_NORMAL;
  if (nOpenFlags & osNoBuffer) flags |= FILE_FLAG_NO_BUFFERING;
  if (nOpenFlags & osWriteThrough) flags |= FILE_FLAG_WRITE_THROUGH;
  if (nOpenFlags & osRandomAccess) flags |= FILE_FLAG_RANDOM_ACCESS;
  if (nOpenFlags & osSequentialScan) flags |= FILE_FLAG_SEQUENTIAL_SCAN;

  SECURITY_ATTRIBUTES sa;
  sa.nLength = sizeof sa;
  sa.lpSecurityDescriptor = nullptr;
  sa.bInheritHandle = (nOpenFlags & modeNoInherit) == 0;

  HANDLE handle = CreateFile(lpszFileName, access, share, &sa, disposition, flags, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    DWORD error = GetLastError();
    return fail((LONG)(error != 0 ? error : ERROR_GEN_FAILURE));
  }
  m_hFile = handle;
  m_bCloseOnDelete = TRUE;
  m_strFileName = FullPathOf(lpszFileName);
  return TRUE;
}

UINT CFile::Read(void* lpBuf, UINT nCount) {
  if (nCount == 0) return 0;
  if (lpBuf == nullptr) AfxThrowInvalidArgException();
  DWORD done = 0;
  if (!ReadFile(m_hFile, lpBuf, nCount, &done, nullptr)) ThrowLastError(m_strFileName);
  return (UINT)done;
}

void CFile::Write(const void* lpBuf, UINT nCount) {
  if (nCount == 0) return;
  if (lpBuf == nullptr) AfxThrowInvalidArgException();
  DWORD done = 0;
  if (!WriteFile(m_hFile, lpBuf, nCount, &done, nullptr)) ThrowLastError(m_strFileName);
  if (done != nCount) AfxThrowFileException(CFileException::diskFull, ERROR_DISK_FULL, m_strFileName);
}

ULONGLONG CFile::Seek(LONGLONG lOff, UINT nFrom) {
  if (nFrom > end) AfxThrowInvalidArgException();
  LARGE_INTEGER distance;
  distance.QuadPart = lOff;
  LARGE_INTEGER position;
  position.QuadPart = 0;
  if (!SetFilePointerEx(m_hFile, distance, &position, nFrom)) ThrowLastError(m_strFileName);
  return (ULONGLONG)position.QuadPart;
}

ULONGLONG CFile::GetPosition() const {
  LARGE_INTEGER distance;
  distance.QuadPart = 0;
  LARGE_INTEGER position;
  position.QuadPart = 0;
  if (!SetFilePointerEx(m_hFile, distance, &position, FILE_CURRENT)) ThrowLastError(m_strFileName);
  return (ULONGLONG)position.QuadPart;
}

ULONGLONG CFile::SeekToEnd() { return Seek(0, end); }
void CFile::SeekToBegin() { Seek(0, begin); }

ULONGLONG CFile::GetLength() const {
  LARGE_INTEGER size;
  size.QuadPart = 0;
  if (!GetFileSizeEx(m_hFile, &size)) ThrowLastError(m_strFileName);
  return (ULONGLONG)size.QuadPart;
}

void CFile::SetLength(ULONGLONG dwNewLen) {
  if (dwNewLen > (ULONGLONG)LLONG_MAX) AfxThrowInvalidArgException();
  Seek((LONGLONG)dwNewLen, begin);
  if (!SetEndOfFile(m_hFile)) ThrowLastError(m_strFileName);
}

void CFile::LockRange(ULONGLONG dwPos, ULONGLONG dwCount) {
  if (!LockFile(m_hFile, (DWORD)dwPos, (DWORD)(dwPos >> 32), (DWORD)dwCount, (DWORD)(dwCount >> 32)))
    ThrowLastError(m_strFileName);
}

void CFile::UnlockRange(ULONGLONG dwPos, ULONGLONG dwCount) {
  if (!UnlockFile(m_hFile, (DWORD)dwPos, (DWORD)(dwPos >> 32), (DWORD)dwCount, (DWORD)(dwCount >> 32)))
    ThrowLastError(m_strFileName);
}

void CFile::Flush() {
  if (m_hFile == INVALID_HANDLE_VALUE) return;
  if (!FlushFileBuffers(m_hFile)) ThrowLastError(m_strFileName);
}

void CFile::Close() {
  BOOL ok = TRUE;
  DWORD error = 0;
  if (m_hFile != INVALID_HANDLE_VALUE) {
    ok = CloseHandle(m_hFile);
    if (!ok) error = GetLastError();
  }
  m_hFile = INVALID_HANDLE_VALUE;
  m_bCloseOnDelete = FALSE;
  if (ok) {
    m_strFileName.Empty();  // a close that succeeds allocates nothing
    return;
  }
  CString name = m_strFileName;
  m_strFileName.Empty();
  CFileException::ThrowOsError((LONG)(error != 0 ? error : ERROR_INVALID_HANDLE), name);
}

void CFile::Abort() {
  if (m_hFile != INVALID_HANDLE_VALUE) CloseHandle(m_hFile);
  m_hFile = INVALID_HANDLE_VALUE;
  m_bCloseOnDelete = FALSE;
  m_strFileName.Empty();
}

CFile* CFile::Duplicate() const {
  if (m_hFile == INVALID_HANDLE_VALUE) return nullptr;
  HANDLE copy = nullptr;
  if (!DuplicateHandle(GetCurrentProcess(), m_hFile, GetCurrentProcess(), &copy, 0, FALSE, DUPLICATE_SAME_ACCESS))
    ThrowLastError(m_strFileName);
  CFile* file = new CFile(copy);
  file->m_bCloseOnDelete = TRUE;
  file->m_strFileName = m_strFileName;
  return file;
}

UINT CFile::GetBufferPtr(UINT, UINT, void** ppBufStart, void** ppBufMax) {
  if (ppBufStart != nullptr) *ppBufStart = nullptr;
  if (ppBufMax != nullptr) *ppBufMax = nullptr;
  return 0;
}

CString CFile::GetFileName() const { return m_strFileName.Mid(NameStart(m_strFileName)); }

CString CFile::GetFileTitle() const {
  CString name = GetFileName();
  int dot = -1;
  const char* text = name.GetString();
  const char* end = text + name.GetLength();
  for (const char* p = text; p < end;) {
    int step = platform::AcpCharLength(p, end);
    if (step <= 0) step = 1;
    if (step == 1 && *p == '.') dot = (int)(p - text);
    p += step;
  }
  return dot > 0 ? name.Left(dot) : name;
}

CString CFile::GetFilePath() const { return m_strFileName; }

void CFile::SetFilePath(LPCSTR lpszNewName) { m_strFileName = lpszNewName; }

BOOL CFile::GetStatus(CFileStatus& rStatus) const {
  rStatus = CFileStatus();
  CopyFullName(rStatus.m_szFullName, m_strFileName);
  if (m_hFile == INVALID_HANDLE_VALUE) return TRUE;
  FILETIME created = {}, accessed = {}, written = {};
  if (!GetFileTime(m_hFile, &created, &accessed, &written)) return FALSE;
  LARGE_INTEGER size;
  if (!GetFileSizeEx(m_hFile, &size)) return FALSE;
  rStatus.m_size = (ULONGLONG)size.QuadPart;
  if (!m_strFileName.IsEmpty()) {
    DWORD attributes = GetFileAttributes(m_strFileName);
    rStatus.m_attribute = attributes == INVALID_FILE_ATTRIBUTES ? 0 : (BYTE)(attributes & ~FILE_ATTRIBUTE_NORMAL);
  }
  rStatus.m_ctime = TimeFromFileTime(created);
  rStatus.m_atime = TimeFromFileTime(accessed);
  rStatus.m_mtime = TimeFromFileTime(written);
  if (rStatus.m_ctime.GetTime() == 0) rStatus.m_ctime = rStatus.m_mtime;
  if (rStatus.m_atime.GetTime() == 0) rStatus.m_atime = rStatus.m_mtime;
  return TRUE;
}

BOOL PASCAL CFile::GetStatus(LPCSTR lpszFileName, CFileStatus& rStatus) {
  rStatus = CFileStatus();
  if (lpszFileName == nullptr || *lpszFileName == '\0') return FALSE;
  WIN32_FILE_ATTRIBUTE_DATA data;
  if (!GetFileAttributesEx(lpszFileName, GetFileExInfoStandard, &data)) return FALSE;
  CopyFullName(rStatus.m_szFullName, FullPathOf(lpszFileName));
  rStatus.m_attribute = (BYTE)(data.dwFileAttributes & ~FILE_ATTRIBUTE_NORMAL);
  rStatus.m_size = ((ULONGLONG)data.nFileSizeHigh << 32) | data.nFileSizeLow;
  rStatus.m_mtime = TimeFromFileTime(data.ftLastWriteTime);
  rStatus.m_ctime = TimeFromFileTime(data.ftCreationTime);
  rStatus.m_atime = TimeFromFileTime(data.ftLastAccessTime);
  if (rStatus.m_ctime.GetTime() == 0) rStatus.m_ctime = rStatus.m_mtime;
  if (rStatus.m_atime.GetTime() == 0) rStatus.m_atime = rStatus.m_mtime;
  return TRUE;
}

void PASCAL CFile::SetStatus(LPCSTR lpszFileName, const CFileStatus& status) {
  DWORD current = GetFileAttributes(lpszFileName);
  if (current == INVALID_FILE_ATTRIBUTES) ThrowLastError(lpszFileName);
  DWORD wanted = status.m_attribute;
  bool changeAttributes = (current & ~FILE_ATTRIBUTE_NORMAL & 0xFF) != wanted;
  // A read-only file must become writable before its times can be set.
  if (changeAttributes && (current & FILE_ATTRIBUTE_READONLY)) {
    if (!SetFileAttributes(lpszFileName, wanted != 0 ? wanted : FILE_ATTRIBUTE_NORMAL)) ThrowLastError(lpszFileName);
  }
  if (status.m_mtime.GetTime() != 0) {
    HANDLE handle = CreateFile(lpszFileName, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                               OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) ThrowLastError(lpszFileName);
    FILETIME modified = FileTimeFromTime(status.m_mtime);
    FILETIME accessed = FileTimeFromTime(status.m_atime);
    FILETIME created = FileTimeFromTime(status.m_ctime);
    BOOL ok = SetFileTime(handle, status.m_ctime.GetTime() != 0 ? &created : nullptr,
                          status.m_atime.GetTime() != 0 ? &accessed : nullptr, &modified);
    DWORD error = ok ? 0 : GetLastError();
    CloseHandle(handle);
    if (!ok) CFileException::ThrowOsError((LONG)(error != 0 ? error : ERROR_GEN_FAILURE), lpszFileName);
  }
  if (changeAttributes && !(current & FILE_ATTRIBUTE_READONLY)) {
    if (!SetFileAttributes(lpszFileName, wanted != 0 ? wanted : FILE_ATTRIBUTE_NORMAL)) ThrowLastError(lpszFileName);
  }
}

void PASCAL CFile::Rename(LPCSTR lpszOldName, LPCSTR lpszNewName) {
  if (!MoveFile(lpszOldName, lpszNewName)) ThrowLastError(lpszOldName);
}

void PASCAL CFile::Remove(LPCSTR lpszFileName) {
  if (!DeleteFile(lpszFileName)) ThrowLastError(lpszFileName);
}

void CFile::AssertValid() const {}

void CFile::Dump(CDumpContext& dc) const {
  CObject::Dump(dc);
  dc << "with handle " << (const void*)m_hFile << " and name \"" << m_strFileName << "\"\n";
}

// ---------------------------------------------------------------------------------------
// CStdioFile: its own buffer over the handle (or a wrapped C stream).

IMPLEMENT_DYNAMIC(CStdioFile, CFile)

namespace {
constexpr UINT kStdioBufferSize = 4096;
}

CStdioFile::CStdioFile() = default;

CStdioFile::CStdioFile(FILE* pOpenStream) {
  if (pOpenStream == nullptr) AfxThrowInvalidArgException();
  m_pStream = pOpenStream;
  m_bText = false;
}

CStdioFile::CStdioFile(LPCSTR lpszFileName, UINT nOpenFlags) {
  CFileException error;
  if (!CStdioFile::Open(lpszFileName, nOpenFlags, &error))
    AfxThrowFileException(error.m_cause, error.m_lOsError, error.m_strFileName);
}

CStdioFile::~CStdioFile() {
  if (m_pStream == nullptr && m_hFile != INVALID_HANDLE_VALUE && m_bCloseOnDelete) {
    try {
      CStdioFile::Close();
    } catch (CException* e) {
      e->Delete();
    }
  }
  std::free(m_pBuf);
}

BOOL CStdioFile::Open(LPCSTR lpszFileName, UINT nOpenFlags, CFileException* pError) {
  if (m_pStream != nullptr || m_hFile != INVALID_HANDLE_VALUE) CStdioFile::Abort();
  m_bText = (nOpenFlags & typeBinary) == 0;
  m_nReadPos = m_nReadEnd = m_nWriteLen = 0;
  return CFile::Open(lpszFileName, nOpenFlags & ~(UINT)(typeText | typeBinary), pError);
}

bool CStdioFile::FillReadBuffer() {
  FlushWriteBuffer();
  if (m_pBuf == nullptr) {
    if (platform::detail::AllocationFails(kStdioBufferSize)) AfxThrowMemoryException();
    m_pBuf = static_cast<BYTE*>(std::malloc(kStdioBufferSize));
    if (m_pBuf == nullptr) AfxThrowMemoryException();
    m_nBufSize = kStdioBufferSize;
  }
  m_nReadPos = m_nReadEnd = 0;
  m_nReadEnd = CFile::Read(m_pBuf, m_nBufSize);
  return m_nReadEnd != 0;
}

void CStdioFile::FlushWriteBuffer() {
  if (m_nWriteLen == 0) return;
  UINT length = m_nWriteLen;
  m_nWriteLen = 0;
  CFile::Write(m_pBuf, length);
}

void CStdioFile::DropReadBuffer() {
  UINT unread = m_nReadEnd - m_nReadPos;
  m_nReadPos = m_nReadEnd = 0;
  if (unread != 0) CFile::Seek(-(LONGLONG)unread, current);
}

int CStdioFile::RawGet() {
  if (m_pStream != nullptr) {
    int ch = std::fgetc(m_pStream);
    if (ch == EOF && std::ferror(m_pStream)) {
      std::clearerr(m_pStream);
      CFileException::ThrowErrno(errno, m_strFileName);
    }
    return ch == EOF ? -1 : ch;
  }
  if (m_nReadPos == m_nReadEnd && !FillReadBuffer()) return -1;
  return m_pBuf[m_nReadPos++];
}

int CStdioFile::RawPeek() {
  if (m_pStream != nullptr) {
    int ch = RawGet();
    if (ch >= 0) std::ungetc(ch, m_pStream);
    return ch;
  }
  if (m_nReadPos == m_nReadEnd && !FillReadBuffer()) return -1;
  return m_pBuf[m_nReadPos];
}

UINT CStdioFile::RawRead(void* lpBuf, UINT nCount) {
  BYTE* out = static_cast<BYTE*>(lpBuf);
  if (m_pStream != nullptr) {
    size_t got = std::fread(out, 1, nCount, m_pStream);
    if (got < nCount && std::ferror(m_pStream)) {
      std::clearerr(m_pStream);
      CFileException::ThrowErrno(errno, m_strFileName);
    }
    return (UINT)got;
  }
  UINT done = 0;
  while (done < nCount) {
    if (m_nReadPos == m_nReadEnd) {
      if (nCount - done >= kStdioBufferSize) {
        FlushWriteBuffer();
        UINT got = CFile::Read(out + done, nCount - done);
        if (got == 0) break;
        done += got;
        continue;
      }
      if (!FillReadBuffer()) break;
    }
    UINT take = m_nReadEnd - m_nReadPos;
    if (take > nCount - done) take = nCount - done;
    std::memcpy(out + done, m_pBuf + m_nReadPos, take);
    m_nReadPos += take;
    done += take;
  }
  return done;
}

void CStdioFile::RawWrite(const void* lpBuf, UINT nCount) {
  const BYTE* in = static_cast<const BYTE*>(lpBuf);
  if (m_pStream != nullptr) {
    if (const int injected = platform::detail::FileCallFails(platform::FileCall::kWrite))
      CFileException::ThrowErrno(injected, m_strFileName);
    if (std::fwrite(in, 1, nCount, m_pStream) != nCount) {
      int err = errno;
      std::clearerr(m_pStream);
      CFileException::ThrowErrno(err != 0 ? err : EIO, m_strFileName);
    }
    return;
  }
  DropReadBuffer();
  if (m_pBuf == nullptr) {
    if (platform::detail::AllocationFails(kStdioBufferSize)) AfxThrowMemoryException();
    m_pBuf = static_cast<BYTE*>(std::malloc(kStdioBufferSize));
    if (m_pBuf == nullptr) AfxThrowMemoryException();
    m_nBufSize = kStdioBufferSize;
  }
  while (nCount != 0) {
    if (m_nWriteLen == 0 && nCount >= m_nBufSize) {
      CFile::Write(in, nCount);
      return;
    }
    UINT take = m_nBufSize - m_nWriteLen;
    if (take > nCount) take = nCount;
    std::memcpy(m_pBuf + m_nWriteLen, in, take);
    m_nWriteLen += take;
    in += take;
    nCount -= take;
    if (m_nWriteLen == m_nBufSize) FlushWriteBuffer();
  }
}

UINT CStdioFile::Read(void* lpBuf, UINT nCount) {
  if (nCount == 0) return 0;
  if (lpBuf == nullptr) AfxThrowInvalidArgException();
  if (!m_bText) return RawRead(lpBuf, nCount);
  BYTE* out = static_cast<BYTE*>(lpBuf);
  UINT done = 0;
  while (done < nCount) {
    int ch = RawGet();
    if (ch < 0) break;
    if (ch == '\r' && RawPeek() == '\n') ch = RawGet();
    out[done++] = (BYTE)ch;
  }
  return done;
}

void CStdioFile::Write(const void* lpBuf, UINT nCount) {
  if (nCount == 0) return;
  if (lpBuf == nullptr) AfxThrowInvalidArgException();
  if (!m_bText) {
    RawWrite(lpBuf, nCount);
    return;
  }
  const BYTE* in = static_cast<const BYTE*>(lpBuf);
  UINT start = 0;
  for (UINT i = 0; i < nCount; ++i) {
    if (in[i] != '\n') continue;
    if (i > start) RawWrite(in + start, i - start);
    RawWrite("\r\n", 2);
    start = i + 1;
  }
  if (start < nCount) RawWrite(in + start, nCount - start);
}

void CStdioFile::WriteString(LPCSTR lpsz) {
  if (lpsz == nullptr) AfxThrowInvalidArgException();
  size_t length = std::strlen(lpsz);
  while (length != 0) {
    UINT chunk = length > 0x40000000 ? 0x40000000 : (UINT)length;
    Write(lpsz, chunk);
    lpsz += chunk;
    length -= chunk;
  }
}

LPSTR CStdioFile::ReadString(LPSTR lpsz, UINT nMax) {
  if (lpsz == nullptr || nMax == 0) AfxThrowInvalidArgException();
  UINT count = 0;
  while (count + 1 < nMax) {
    int ch = RawGet();
    if (ch < 0) break;
    if (m_bText && ch == '\r' && RawPeek() == '\n') ch = RawGet();
    lpsz[count++] = (char)ch;
    if (ch == '\n') break;
  }
  lpsz[count] = '\0';
  if (count == 0 && nMax > 1) return nullptr;
  return lpsz;
}

BOOL CStdioFile::ReadString(CString& rString) {
  std::string line;
  bool any = false;
  for (;;) {
    int ch = RawGet();
    if (ch < 0) break;
    any = true;
    if (m_bText && ch == '\r' && RawPeek() == '\n') ch = RawGet();
    if (ch == '\n') break;
    if (line.size() >= (size_t)INT_MAX) AfxThrowFileException(CFileException::genericException, -1, m_strFileName);
    line.push_back((char)ch);
  }
  rString = CString(line);
  return any ? TRUE : FALSE;
}

ULONGLONG CStdioFile::GetPosition() const {
  if (m_pStream != nullptr) {
    off_t position = ftello(m_pStream);
    if (position < 0) CFileException::ThrowErrno(errno, m_strFileName);
    return (ULONGLONG)position;
  }
  return CFile::GetPosition() - (m_nReadEnd - m_nReadPos) + m_nWriteLen;
}

ULONGLONG CStdioFile::Seek(LONGLONG lOff, UINT nFrom) {
  if (nFrom > end) AfxThrowInvalidArgException();
  if (m_pStream != nullptr) {
    static const int kWhence[] = {SEEK_SET, SEEK_CUR, SEEK_END};
    if (fseeko(m_pStream, (off_t)lOff, kWhence[nFrom]) != 0) {
      int err = errno;
      AfxThrowFileException(err == EINVAL ? CFileException::badSeek : CFileException::ErrnoToException(err), -1,
                            m_strFileName);
    }
    return GetPosition();
  }
  FlushWriteBuffer();
  DropReadBuffer();
  return CFile::Seek(lOff, nFrom);
}

ULONGLONG CStdioFile::GetLength() const {
  if (m_pStream != nullptr) {
    off_t here = ftello(m_pStream);
    if (here < 0 || fseeko(m_pStream, 0, SEEK_END) != 0) CFileException::ThrowErrno(errno, m_strFileName);
    off_t length = ftello(m_pStream);
    fseeko(m_pStream, here, SEEK_SET);
    return length < 0 ? 0 : (ULONGLONG)length;
  }
  const_cast<CStdioFile*>(this)->FlushWriteBuffer();
  return CFile::GetLength();
}

void CStdioFile::SetLength(ULONGLONG dwNewLen) {
  if (m_pStream != nullptr) AfxThrowNotSupportedException();
  FlushWriteBuffer();
  DropReadBuffer();
  CFile::SetLength(dwNewLen);
}

void CStdioFile::Flush() {
  if (m_pStream != nullptr) {
    if (const int injected = platform::detail::FileCallFails(platform::FileCall::kFlush))
      CFileException::ThrowErrno(injected, m_strFileName);
    if (std::fflush(m_pStream) != 0) CFileException::ThrowErrno(errno, m_strFileName);
    return;
  }
  FlushWriteBuffer();
}

void CStdioFile::Close() {
  if (m_pStream != nullptr) {
    FILE* stream = m_pStream;
    m_pStream = nullptr;
    int result = std::fclose(stream);
    int err = errno;
    CString name = m_strFileName;
    m_strFileName.Empty();
    if (result != 0) CFileException::ThrowErrno(err, name);
    return;
  }
  CException* pending = nullptr;
  try {
    FlushWriteBuffer();
  } catch (CException* e) {
    pending = e;
  }
  m_nReadPos = m_nReadEnd = m_nWriteLen = 0;
  if (pending != nullptr) {
    CFile::Abort();
    throw pending;
  }
  CFile::Close();
}

void CStdioFile::Abort() {
  if (m_pStream != nullptr) {
    if (m_bCloseOnDelete) std::fclose(m_pStream);  // a wrapped stream stays open
    m_pStream = nullptr;
    m_strFileName.Empty();
    return;
  }
  m_nReadPos = m_nReadEnd = m_nWriteLen = 0;
  CFile::Abort();
}

CFile* CStdioFile::Duplicate() const { AfxThrowNotSupportedException(); }
void CStdioFile::LockRange(ULONGLONG, ULONGLONG) { AfxThrowNotSupportedException(); }
void CStdioFile::UnlockRange(ULONGLONG, ULONGLONG) { AfxThrowNotSupportedException(); }

// ---------------------------------------------------------------------------------------
// CMemFile.

IMPLEMENT_DYNAMIC(CMemFile, CFile)

CMemFile::CMemFile(UINT nGrowBytes) : m_nGrowBytes(nGrowBytes) {}

CMemFile::CMemFile(BYTE* lpBuffer, UINT nBufferSize, UINT nGrowBytes) : m_nGrowBytes(nGrowBytes) {
  Attach(lpBuffer, nBufferSize, nGrowBytes);
}

CMemFile::~CMemFile() {
  if (m_lpBuffer != nullptr) CMemFile::Close();
}

void CMemFile::Attach(BYTE* lpBuffer, UINT nBufferSize, UINT nGrowBytes) {
  if (m_lpBuffer != nullptr) CMemFile::Close();
  if (lpBuffer == nullptr && nBufferSize != 0) AfxThrowInvalidArgException();
  m_nGrowBytes = nGrowBytes;
  m_nPosition = 0;
  m_nBufferSize = nBufferSize;
  m_nFileSize = nGrowBytes == 0 ? nBufferSize : 0;
  m_lpBuffer = lpBuffer;
  m_bAutoDelete = FALSE;
}

BYTE* CMemFile::Detach() {
  BYTE* buffer = m_lpBuffer;
  m_lpBuffer = nullptr;
  m_nFileSize = m_nBufferSize = m_nPosition = 0;
  m_bAutoDelete = TRUE;
  return buffer;
}

BYTE* CMemFile::Alloc(SIZE_T nBytes) {
  return platform::detail::AllocationFails(nBytes) ? nullptr : static_cast<BYTE*>(std::malloc(nBytes));
}
BYTE* CMemFile::Realloc(BYTE* lpMem, SIZE_T nBytes) {
  return platform::detail::AllocationFails(nBytes) ? nullptr : static_cast<BYTE*>(std::realloc(lpMem, nBytes));
}
BYTE* CMemFile::Memcpy(BYTE* lpMemTarget, const BYTE* lpMemSource, SIZE_T nBytes) {
  return static_cast<BYTE*>(std::memcpy(lpMemTarget, lpMemSource, nBytes));
}
void CMemFile::Free(BYTE* lpMem) { std::free(lpMem); }

void CMemFile::GrowFile(SIZE_T dwNewLen) {
  if (dwNewLen <= m_nBufferSize) return;
  if (m_nGrowBytes == 0) AfxThrowMemoryException();
  SIZE_T blocks = dwNewLen / m_nGrowBytes + (dwNewLen % m_nGrowBytes != 0 ? 1 : 0);
  if (blocks > SIZE_MAX / m_nGrowBytes) AfxThrowMemoryException();
  SIZE_T newSize = blocks * m_nGrowBytes;
  BYTE* grown = m_lpBuffer == nullptr ? Alloc(newSize) : Realloc(m_lpBuffer, newSize);
  if (grown == nullptr) AfxThrowMemoryException();
  m_lpBuffer = grown;
  m_nBufferSize = newSize;
}

ULONGLONG CMemFile::GetPosition() const { return m_nPosition; }

BOOL CMemFile::GetStatus(CFileStatus& rStatus) const {
  rStatus = CFileStatus();
  rStatus.m_size = m_nFileSize;
  return TRUE;
}

ULONGLONG CMemFile::Seek(LONGLONG lOff, UINT nFrom) {
  LONGLONG base;
  switch (nFrom) {
    case begin: base = 0; break;
    case current: base = (LONGLONG)m_nPosition; break;
    case end: base = (LONGLONG)m_nFileSize; break;
    default: AfxThrowInvalidArgException();
  }
  if ((lOff > 0 && base > LLONG_MAX - lOff) || base + lOff < 0)
    AfxThrowFileException(CFileException::badSeek, ERROR_NEGATIVE_SEEK, m_strFileName);
  m_nPosition = (SIZE_T)(base + lOff);
  return m_nPosition;
}

void CMemFile::SetLength(ULONGLONG dwNewLen) {
  if (dwNewLen > (ULONGLONG)SIZE_MAX) AfxThrowMemoryException();
  SIZE_T length = (SIZE_T)dwNewLen;
  if (length > m_nBufferSize) GrowFile(length);
  if (length > m_nFileSize) std::memset(m_lpBuffer + m_nFileSize, 0, length - m_nFileSize);
  if (length < m_nPosition) m_nPosition = length;
  m_nFileSize = length;
}

ULONGLONG CMemFile::GetLength() const { return m_nFileSize; }

UINT CMemFile::Read(void* lpBuf, UINT nCount) {
  if (nCount == 0 || m_nPosition >= m_nFileSize) return 0;
  if (lpBuf == nullptr) AfxThrowInvalidArgException();
  SIZE_T available = m_nFileSize - m_nPosition;
  UINT take = available < nCount ? (UINT)available : nCount;
  Memcpy(static_cast<BYTE*>(lpBuf), m_lpBuffer + m_nPosition, take);
  m_nPosition += take;
  return take;
}

void CMemFile::Write(const void* lpBuf, UINT nCount) {
  if (nCount == 0) return;
  if (lpBuf == nullptr) AfxThrowInvalidArgException();
  if (m_nPosition > SIZE_MAX - nCount) AfxThrowMemoryException();
  SIZE_T endPos = m_nPosition + nCount;
  if (endPos > m_nBufferSize) GrowFile(endPos);
  // A gap left by seeking past the end reads back as zeros.
  if (m_nPosition > m_nFileSize) std::memset(m_lpBuffer + m_nFileSize, 0, m_nPosition - m_nFileSize);
  Memcpy(m_lpBuffer + m_nPosition, static_cast<const BYTE*>(lpBuf), nCount);
  m_nPosition = endPos;
  if (m_nPosition > m_nFileSize) m_nFileSize = m_nPosition;
}

void CMemFile::Abort() { CMemFile::Close(); }
void CMemFile::Flush() {}

void CMemFile::Close() {
  if (m_lpBuffer != nullptr && m_bAutoDelete) Free(m_lpBuffer);
  m_lpBuffer = nullptr;
  m_nBufferSize = m_nFileSize = m_nPosition = 0;
  m_bAutoDelete = TRUE;
}

CFile* CMemFile::Duplicate() const { AfxThrowNotSupportedException(); }
void CMemFile::LockRange(ULONGLONG, ULONGLONG) { AfxThrowNotSupportedException(); }
void CMemFile::UnlockRange(ULONGLONG, ULONGLONG) { AfxThrowNotSupportedException(); }

UINT CMemFile::GetBufferPtr(UINT nCommand, UINT nCount, void** ppBufStart, void** ppBufMax) {
  if (nCommand == bufferCheck) return bufferDirect;
  if (nCommand == bufferCommit) {
    // The caller wrote nCount bytes into the buffer it was given by bufferWrite.
    if (m_nPosition > SIZE_MAX - nCount) AfxThrowMemoryException();
    SIZE_T endPos = m_nPosition + nCount;
    if (endPos > m_nBufferSize) AfxThrowInvalidArgException();
    m_nPosition = endPos;
    if (m_nPosition > m_nFileSize) m_nFileSize = m_nPosition;
    return 0;
  }
  if (ppBufStart == nullptr || ppBufMax == nullptr) AfxThrowInvalidArgException();
  if (nCommand == bufferWrite) {
    if (m_nPosition > SIZE_MAX - nCount) AfxThrowMemoryException();
    SIZE_T endPos = m_nPosition + nCount;
    if (endPos > m_nBufferSize) GrowFile(endPos);
    if (m_nPosition > m_nFileSize) std::memset(m_lpBuffer + m_nFileSize, 0, m_nPosition - m_nFileSize);
    *ppBufStart = m_lpBuffer + m_nPosition;
    *ppBufMax = m_lpBuffer + endPos;
    return nCount;
  }
  // bufferRead: hands out up to nCount bytes and moves past them.
  SIZE_T available = m_nPosition < m_nFileSize ? m_nFileSize - m_nPosition : 0;
  UINT take = available < nCount ? (UINT)available : nCount;
  *ppBufStart = m_lpBuffer + m_nPosition;
  *ppBufMax = m_lpBuffer + m_nPosition + take;
  m_nPosition += take;
  return take;
}
