// CArchive: the framework's binary serialisation format.
//
// Object and class references share one index space; index 0 is NULL.
//   WORD 0x0000                    NULL object
//   WORD 0xFFFF + class reference  new class (WORD schema, WORD name length, name), then
//                                  the object's own data
//   WORD 0x8000 | n                an object of the class already stored as index n
//   WORD n (n < 0x7FFF)            the object already stored as index n
//   WORD 0x7FFF + DWORD            the same with a 32-bit index (0x80000000 | n for classes)
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/afxarch.h"
#include "platform/afxfile.h"
#include "platform/detail/text.h"
#include "platform/faults.h"

namespace {

constexpr WORD kNullTag = 0;
constexpr WORD kNewClassTag = 0xFFFF;
constexpr WORD kClassTag = 0x8000;
constexpr DWORD kBigClassTag = 0x80000000;
constexpr WORD kBigObjectTag = 0x7FFF;
constexpr DWORD kMaxMapCount = 0x3FFFFFFE;
constexpr UINT kMinBufSize = 128;

}  // namespace

struct CArchive::Maps {
  enum Kind { kNull, kClass, kObject, kDead };
  struct Entry {
    void* pointer;
    Kind kind;
  };
  std::unordered_map<const void*, DWORD> store;  // storing: object or class -> index
  std::vector<Entry> load;                        // loading: index -> object or class
  std::unordered_map<const CRuntimeClass*, UINT> schemas;  // versionable classes as stored
};

CArchive::CArchive(CFile* pFile, UINT nMode, int nBufSize, void* lpBuf) : m_nMode(nMode), m_pFile(pFile) {
  if (pFile == nullptr) AfxThrowInvalidArgException();
  m_strFileName = pFile->GetFilePath();
  if (lpBuf != nullptr && nBufSize >= 16) {
    m_lpBufStart = static_cast<BYTE*>(lpBuf);
    m_nBufSize = (UINT)nBufSize;
    m_bUserBuf = TRUE;
  } else {
    m_nBufSize = nBufSize > (int)kMinBufSize ? (UINT)nBufSize : kMinBufSize;
    if (platform::detail::AllocationFails(m_nBufSize)) AfxThrowMemoryException();
    m_lpBufStart = static_cast<BYTE*>(std::malloc(m_nBufSize));
    if (m_lpBufStart == nullptr) AfxThrowMemoryException();
  }
  m_lpBufCur = m_lpBufStart;
  m_lpBufMax = IsLoading() ? m_lpBufStart : m_lpBufStart + m_nBufSize;
}

CArchive::~CArchive() {
  if (m_pFile != nullptr && !(m_nMode & bNoFlushOnDelete)) {
    try {
      Close();
    } catch (CException* e) {
      char message[256];
      if (!e->GetErrorMessage(message, sizeof message)) std::strcpy(message, "archive error");
      AfxTrace("CArchive: closing on destruction failed: %s\n", message);
      e->Delete();
    }
  }
  Abort();
}

void CArchive::Abort() {
  delete m_pMaps;
  m_pMaps = nullptr;
  m_nMapCount = 0;
  if (!m_bUserBuf) std::free(m_lpBufStart);
  m_lpBufStart = m_lpBufCur = m_lpBufMax = nullptr;
  m_nBufSize = 0;
  m_pFile = nullptr;
}

void CArchive::Close() {
  Flush();
  m_pFile = nullptr;
}

void CArchive::CheckLoading() const {
  if (m_pFile == nullptr) AfxThrowArchiveException(CArchiveException::genericException, m_strFileName);
  if (!IsLoading()) AfxThrowArchiveException(CArchiveException::writeOnly, m_strFileName);
}

void CArchive::CheckStoring() const {
  if (m_pFile == nullptr) AfxThrowArchiveException(CArchiveException::genericException, m_strFileName);
  if (!IsStoring()) AfxThrowArchiveException(CArchiveException::readOnly, m_strFileName);
}

void CArchive::CheckCount() const {
  if (m_nMapCount >= kMaxMapCount) AfxThrowArchiveException(CArchiveException::badIndex, m_strFileName);
}

UINT CArchive::GetObjectSchema() {
  UINT schema = m_nObjectSchema;
  m_nObjectSchema = (UINT)-1;
  return schema;
}

void CArchive::SetStoreParams(UINT, UINT) {}
void CArchive::SetLoadParams(UINT) {}

// ---------------------------------------------------------------------------------------
// Buffer.

void CArchive::Flush() {
  if (m_pFile == nullptr) return;
  if (IsStoring()) {
    FlushBuffer();
    return;
  }
  // Give the unread bytes back so the file position is where reading stopped.
  LONGLONG unread = m_lpBufMax - m_lpBufCur;
  m_lpBufCur = m_lpBufMax = m_lpBufStart;
  if (unread != 0) {
    try {
      m_pFile->Seek(-unread, CFile::current);
    } catch (CNotSupportedException* e) {
      e->Delete();  // a stream that cannot seek keeps its position
    }
  }
}

void CArchive::FlushBuffer() {
  UINT pending = (UINT)(m_lpBufCur - m_lpBufStart);
  m_lpBufCur = m_lpBufStart;
  if (pending != 0) m_pFile->Write(m_lpBufStart, pending);
}

void CArchive::FillBuffer(UINT nBytesNeeded) {
  UINT unread = (UINT)(m_lpBufMax - m_lpBufCur);
  if (unread != 0 && m_lpBufCur != m_lpBufStart) std::memmove(m_lpBufStart, m_lpBufCur, unread);
  m_lpBufCur = m_lpBufStart;
  m_lpBufMax = m_lpBufStart + unread;
  if (nBytesNeeded > m_nBufSize) nBytesNeeded = m_nBufSize;
  while ((UINT)(m_lpBufMax - m_lpBufStart) < nBytesNeeded) {
    UINT got = m_pFile->Read(m_lpBufMax, m_nBufSize - (UINT)(m_lpBufMax - m_lpBufStart));
    if (got == 0) break;
    m_lpBufMax += got;
  }
}

LONGLONG CArchive::RemainingBytes() const {
  LONGLONG buffered = m_lpBufMax - m_lpBufCur;
  try {
    ULONGLONG length = m_pFile->GetLength();
    ULONGLONG position = m_pFile->GetPosition();
    return buffered + (length > position ? (LONGLONG)(length - position) : 0);
  } catch (CException* e) {
    e->Delete();
    return -1;
  }
}

UINT CArchive::Read(void* lpBuf, UINT nMax) {
  CheckLoading();
  if (nMax == 0) return 0;
  BYTE* out = static_cast<BYTE*>(lpBuf);
  UINT done = 0;
  while (done < nMax) {
    UINT buffered = (UINT)(m_lpBufMax - m_lpBufCur);
    if (buffered != 0) {
      UINT take = buffered < nMax - done ? buffered : nMax - done;
      std::memcpy(out + done, m_lpBufCur, take);
      m_lpBufCur += take;
      done += take;
      continue;
    }
    UINT left = nMax - done;
    if (left >= m_nBufSize) {
      UINT got = m_pFile->Read(out + done, left);
      if (got == 0) break;
      done += got;
    } else {
      FillBuffer(left);
      if (m_lpBufMax == m_lpBufCur) break;
    }
  }
  return done;
}

void CArchive::EnsureRead(void* lpBuf, UINT nCount) {
  if (Read(lpBuf, nCount) != nCount) AfxThrowArchiveException(CArchiveException::endOfFile, m_strFileName);
}

void CArchive::Write(const void* lpBuf, UINT nMax) {
  CheckStoring();
  if (nMax == 0) return;
  const BYTE* in = static_cast<const BYTE*>(lpBuf);
  UINT room = (UINT)(m_lpBufMax - m_lpBufCur);
  if (nMax <= room) {
    std::memcpy(m_lpBufCur, in, nMax);
    m_lpBufCur += nMax;
    return;
  }
  std::memcpy(m_lpBufCur, in, room);
  m_lpBufCur += room;
  in += room;
  nMax -= room;
  FlushBuffer();
  if (nMax >= m_nBufSize) {
    m_pFile->Write(in, nMax);
  } else {
    std::memcpy(m_lpBufCur, in, nMax);
    m_lpBufCur += nMax;
  }
}

template <class T>
void CArchive::Put(T value) {
  CheckStoring();
  if ((size_t)(m_lpBufMax - m_lpBufCur) < sizeof(T)) FlushBuffer();
  std::memcpy(m_lpBufCur, &value, sizeof(T));
  m_lpBufCur += sizeof(T);
}

template <class T>
T CArchive::Get() {
  CheckLoading();
  if ((size_t)(m_lpBufMax - m_lpBufCur) < sizeof(T)) {
    FillBuffer(sizeof(T));
    if ((size_t)(m_lpBufMax - m_lpBufCur) < sizeof(T)) {
      m_lpBufCur = m_lpBufMax;  // the partial value is consumed
      AfxThrowArchiveException(CArchiveException::endOfFile, m_strFileName);
    }
  }
  T value;
  std::memcpy(&value, m_lpBufCur, sizeof(T));
  m_lpBufCur += sizeof(T);
  return value;
}

int CArchive::ReadByte() {
  CheckLoading();
  if (m_lpBufCur == m_lpBufMax) {
    FillBuffer(1);
    if (m_lpBufCur == m_lpBufMax) return -1;
  }
  return *m_lpBufCur++;
}

int CArchive::PeekByte() {
  int ch = ReadByte();
  if (ch >= 0) --m_lpBufCur;
  return ch;
}

// ---------------------------------------------------------------------------------------
// Numbers: little-endian, Windows widths.

CArchive& CArchive::operator<<(BYTE by) { Put(by); return *this; }
CArchive& CArchive::operator<<(WORD w) { Put(w); return *this; }
CArchive& CArchive::operator<<(int i) { Put((int32_t)i); return *this; }
CArchive& CArchive::operator<<(unsigned u) { Put((uint32_t)u); return *this; }
CArchive& CArchive::operator<<(short w) { Put((int16_t)w); return *this; }
CArchive& CArchive::operator<<(char ch) { Put(ch); return *this; }
CArchive& CArchive::operator<<(signed char ch) { Put(ch); return *this; }
CArchive& CArchive::operator<<(char16_t ch) { Put((uint16_t)ch); return *this; }
CArchive& CArchive::operator<<(wchar_t ch) { Put((uint16_t)ch); return *this; }
CArchive& CArchive::operator<<(bool b) { Put((BYTE)(b ? 1 : 0)); return *this; }
CArchive& CArchive::operator<<(float f) { Put(f); return *this; }
CArchive& CArchive::operator<<(double d) { Put(d); return *this; }
CArchive& CArchive::operator<<(long l) { Put((int64_t)l); return *this; }
CArchive& CArchive::operator<<(unsigned long l) { Put((uint64_t)l); return *this; }
CArchive& CArchive::operator<<(long long l) { Put((int64_t)l); return *this; }
CArchive& CArchive::operator<<(unsigned long long l) { Put((uint64_t)l); return *this; }

CArchive& CArchive::operator>>(BYTE& by) { by = Get<BYTE>(); return *this; }
CArchive& CArchive::operator>>(WORD& w) { w = Get<WORD>(); return *this; }
CArchive& CArchive::operator>>(int& i) { i = Get<int32_t>(); return *this; }
CArchive& CArchive::operator>>(unsigned& u) { u = Get<uint32_t>(); return *this; }
CArchive& CArchive::operator>>(short& w) { w = Get<int16_t>(); return *this; }
CArchive& CArchive::operator>>(char& ch) { ch = Get<char>(); return *this; }
CArchive& CArchive::operator>>(signed char& ch) { ch = Get<signed char>(); return *this; }
CArchive& CArchive::operator>>(char16_t& ch) { ch = (char16_t)Get<uint16_t>(); return *this; }
CArchive& CArchive::operator>>(wchar_t& ch) { ch = (wchar_t)Get<uint16_t>(); return *this; }
CArchive& CArchive::operator>>(bool& b) { b = Get<BYTE>() != 0; return *this; }
CArchive& CArchive::operator>>(float& f) { f = Get<float>(); return *this; }
CArchive& CArchive::operator>>(double& d) { d = Get<double>(); return *this; }
CArchive& CArchive::operator>>(long& l) { l = (long)Get<int64_t>(); return *this; }
CArchive& CArchive::operator>>(unsigned long& l) { l = (unsigned long)Get<uint64_t>(); return *this; }
CArchive& CArchive::operator>>(long long& l) { l = Get<int64_t>(); return *this; }
CArchive& CArchive::operator>>(unsigned long long& l) { l = Get<uint64_t>(); return *this; }

void CArchive::WriteCount(DWORD_PTR dwCount) {
  if (dwCount < 0xFFFF) {
    Put((WORD)dwCount);
    return;
  }
  Put((WORD)0xFFFF);
  if (dwCount < 0xFFFFFFFF) {
    Put((DWORD)dwCount);
    return;
  }
  Put((DWORD)0xFFFFFFFF);
  Put((ULONGLONG)dwCount);
}

DWORD_PTR CArchive::ReadCount() {
  ULONGLONG count = Get<WORD>();
  if (count == 0xFFFF) {
    count = Get<DWORD>();
    if (count == 0xFFFFFFFF) count = Get<ULONGLONG>();
  }
  if (count > (ULONGLONG)(m_lpBufMax - m_lpBufCur)) {
    LONGLONG remaining = RemainingBytes();
    if (remaining >= 0 && count > (ULONGLONG)remaining)
      AfxThrowArchiveException(CArchiveException::endOfFile, m_strFileName);
  }
  return (DWORD_PTR)count;
}

// ---------------------------------------------------------------------------------------
// Strings: length BYTE (< 0xFF), or 0xFF + WORD (< 0xFFFE), or 0xFF 0xFFFF + DWORD, or
// 0xFF 0xFFFF 0xFFFFFFFF + QWORD. UTF-16 strings start with 0xFF 0xFFFE and count characters.

void CArchive::WriteStringLength(ULONGLONG nLength, bool bUnicode) {
  if (bUnicode) {
    Put((BYTE)0xFF);
    Put((WORD)0xFFFE);
  }
  if (nLength < 0xFF) {
    Put((BYTE)nLength);
  } else if (nLength < 0xFFFE) {
    Put((BYTE)0xFF);
    Put((WORD)nLength);
  } else if (nLength < 0xFFFFFFFF) {
    Put((BYTE)0xFF);
    Put((WORD)0xFFFF);
    Put((DWORD)nLength);
  } else {
    Put((BYTE)0xFF);
    Put((WORD)0xFFFF);
    Put((DWORD)0xFFFFFFFF);
    Put((ULONGLONG)nLength);
  }
}

ULONGLONG CArchive::ReadStringLength(int& nCharSize) {
  nCharSize = 1;
  BYTE b = Get<BYTE>();
  if (b < 0xFF) return b;
  WORD w = Get<WORD>();
  if (w == 0xFFFE) {
    nCharSize = 2;
    b = Get<BYTE>();
    if (b < 0xFF) return b;
    w = Get<WORD>();
  }
  if (w < 0xFFFE) return w;
  DWORD d = Get<DWORD>();
  if (d < 0xFFFFFFFF) return d;
  return Get<ULONGLONG>();
}

void CArchive::ReadStringBody(CString& str) {
  int charSize = 1;
  ULONGLONG length = ReadStringLength(charSize);
  if (length > (ULONGLONG)INT_MAX / (ULONGLONG)charSize)
    AfxThrowArchiveException(CArchiveException::genericException, m_strFileName);
  size_t bytes = (size_t)length * (size_t)charSize;
  if (bytes > (size_t)(m_lpBufMax - m_lpBufCur)) {
    LONGLONG remaining = RemainingBytes();
    if (remaining >= 0 && bytes > (ULONGLONG)remaining)
      AfxThrowArchiveException(CArchiveException::endOfFile, m_strFileName);
  }
  // Grows with what actually arrives, so a bogus length on a stream of unknown size
  // cannot make one huge allocation.
  std::string data;
  constexpr size_t kChunk = 1 << 20;
  while (data.size() < bytes) {
    size_t take = bytes - data.size() < kChunk ? bytes - data.size() : kChunk;
    size_t at = data.size();
    data.resize(at + take);
    EnsureRead(data.data() + at, (UINT)take);
  }
  if (charSize == 1) {
    str = CString(data);
    return;
  }
  std::u16string wide(length, u'\0');
  for (size_t i = 0; i < length; ++i) {
    wide[i] = (char16_t)((BYTE)data[2 * i] | ((BYTE)data[2 * i + 1] << 8));
  }
  std::string acp = platform::Utf16ToAcp(wide);
  if (acp.size() > (size_t)INT_MAX) AfxThrowArchiveException(CArchiveException::genericException, m_strFileName);
  str = CString(acp);
}

CArchive& CArchive::operator<<(const CString& str) {
  WriteStringLength((ULONGLONG)str.GetLength(), false);
  Write(str.GetString(), (UINT)str.GetLength());
  return *this;
}

CArchive& CArchive::operator<<(LPCSTR lpsz) {
  size_t length = lpsz != nullptr ? std::strlen(lpsz) : 0;
  if (length > (size_t)INT_MAX) AfxThrowInvalidArgException();
  WriteStringLength(length, false);
  Write(lpsz, (UINT)length);
  return *this;
}

CArchive& CArchive::operator<<(LPCWSTR lpsz) {
  std::u16string_view text = lpsz != nullptr ? std::u16string_view(lpsz) : std::u16string_view();
  if (text.size() > (size_t)INT_MAX / 2) AfxThrowInvalidArgException();
  WriteStringLength(text.size(), true);
  for (char16_t ch : text) Put((uint16_t)ch);
  return *this;
}

CArchive& CArchive::operator>>(CString& str) {
  ReadStringBody(str);
  return *this;
}

// ---------------------------------------------------------------------------------------
// Text lines.

void CArchive::WriteString(LPCSTR lpsz) {
  if (lpsz == nullptr) return;
  size_t length = std::strlen(lpsz);
  if (length > (size_t)INT_MAX) AfxThrowInvalidArgException();
  Write(lpsz, (UINT)length);
}

LPSTR CArchive::ReadString(LPSTR lpsz, UINT nMax) {
  CheckLoading();
  if (lpsz == nullptr || nMax == 0) return nullptr;
  UINT count = 0;
  bool lineEnd = false;
  while (count + 1 < nMax) {
    int ch = ReadByte();
    if (ch < 0) break;
    if (ch == '\n' || ch == '\r') {
      if (ch == '\r' && PeekByte() == '\n') ReadByte();
      lineEnd = true;
      break;
    }
    lpsz[count++] = (char)ch;
  }
  lpsz[count] = '\0';
  if (count == 0 && !lineEnd && nMax > 1) return nullptr;
  return lpsz;
}

BOOL CArchive::ReadString(CString& rString) {
  CheckLoading();
  std::string line;
  bool any = false;
  for (;;) {
    int ch = ReadByte();
    if (ch < 0) break;
    any = true;
    if (ch == '\n' || ch == '\r') {
      if (ch == '\r' && PeekByte() == '\n') ReadByte();
      break;
    }
    if (line.size() >= (size_t)INT_MAX) AfxThrowArchiveException(CArchiveException::genericException, m_strFileName);
    line.push_back((char)ch);
  }
  rString = CString(line);
  return any ? TRUE : FALSE;
}

// ---------------------------------------------------------------------------------------
// Objects and classes.

void CArchive::EnsureMaps() {
  if (m_pMaps != nullptr) return;
  m_pMaps = new Maps;
  if (IsStoring()) {
    m_pMaps->store[nullptr] = kNullTag;
  } else {
    m_pMaps->load.push_back({nullptr, Maps::kNull});
  }
  m_nMapCount = 1;
}

void CArchive::MapObject(const CObject* pOb) {
  if (m_pFile == nullptr) AfxThrowArchiveException(CArchiveException::genericException, m_strFileName);
  EnsureMaps();
  if (pOb == nullptr) return;
  CheckCount();
  if (IsStoring()) {
    m_pMaps->store[pOb] = m_nMapCount++;
  } else {
    m_pMaps->load.push_back({const_cast<CObject*>(pOb), Maps::kObject});
    m_nMapCount++;
  }
}

void CArchive::WriteClass(const CRuntimeClass* pClassRef) {
  CheckStoring();
  if (pClassRef == nullptr) AfxThrowInvalidArgException();
  if (pClassRef->m_wSchema == 0xFFFF) AfxThrowNotSupportedException();  // not serialisable
  EnsureMaps();
  auto found = m_pMaps->store.find(pClassRef);
  if (found != m_pMaps->store.end()) {
    DWORD index = found->second;
    if (index < kBigObjectTag) {
      Put((WORD)(kClassTag | index));
    } else {
      Put(kBigObjectTag);
      Put((DWORD)(kBigClassTag | index));
    }
    return;
  }
  Put(kNewClassTag);
  pClassRef->Store(*this);
  CheckCount();
  m_pMaps->store[pClassRef] = m_nMapCount++;
}

void CArchive::WriteObject(const CObject* pOb) {
  CheckStoring();
  EnsureMaps();
  if (pOb == nullptr) {
    Put(kNullTag);
    return;
  }
  auto found = m_pMaps->store.find(pOb);
  if (found != m_pMaps->store.end()) {
    DWORD index = found->second;
    if (index < kBigObjectTag) {
      Put((WORD)index);
    } else {
      Put(kBigObjectTag);
      Put(index);
    }
    return;
  }
  WriteClass(pOb->GetRuntimeClass());
  CheckCount();
  m_pMaps->store[pOb] = m_nMapCount++;
  const_cast<CObject*>(pOb)->Serialize(*this);
}

CRuntimeClass* CArchive::ReadClass(const CRuntimeClass* pClassRefRequested, UINT* pSchema, DWORD* pObTag) {
  CheckLoading();
  if (pClassRefRequested != nullptr && pClassRefRequested->m_wSchema == 0xFFFF) AfxThrowNotSupportedException();
  EnsureMaps();

  WORD tag = Get<WORD>();
  DWORD obTag = tag == kBigObjectTag ? Get<DWORD>() : (((DWORD)(tag & kClassTag) << 16) | (tag & ~kClassTag));

  if (!(obTag & kBigClassTag)) {
    // An object reference, not a class.
    if (pObTag == nullptr) AfxThrowArchiveException(CArchiveException::badIndex, m_strFileName);
    *pObTag = obTag;
    return nullptr;
  }

  CRuntimeClass* pClassRef = nullptr;
  UINT schema = 0;
  if (tag == kNewClassTag) {
    pClassRef = CRuntimeClass::Load(*this, &schema);
    // Classes that are not serialisable never appear in a valid archive.
    if (pClassRef == nullptr || pClassRef->m_wSchema == 0xFFFF)
      AfxThrowArchiveException(CArchiveException::badClass, m_strFileName);
    if ((pClassRef->m_wSchema & ~VERSIONABLE_SCHEMA) != schema) {
      if (!(pClassRef->m_wSchema & VERSIONABLE_SCHEMA))
        AfxThrowArchiveException(CArchiveException::badSchema, m_strFileName);
      m_pMaps->schemas[pClassRef] = schema;
    }
    CheckCount();
    m_pMaps->load.push_back({pClassRef, Maps::kClass});
    m_nMapCount++;
  } else {
    DWORD index = obTag & ~kBigClassTag;
    if (index == 0 || index >= m_pMaps->load.size() || m_pMaps->load[index].kind != Maps::kClass)
      AfxThrowArchiveException(CArchiveException::badIndex, m_strFileName);
    pClassRef = static_cast<CRuntimeClass*>(m_pMaps->load[index].pointer);
    auto stored = m_pMaps->schemas.find(pClassRef);
    schema = stored != m_pMaps->schemas.end() ? stored->second : (pClassRef->m_wSchema & ~VERSIONABLE_SCHEMA);
  }

  if (pClassRefRequested != nullptr && !pClassRef->IsDerivedFrom(pClassRefRequested))
    AfxThrowArchiveException(CArchiveException::badClass, m_strFileName);

  if (pSchema != nullptr) {
    *pSchema = schema;
  } else {
    m_nObjectSchema = schema;
  }
  if (pObTag != nullptr) *pObTag = obTag;
  return pClassRef;
}

void CArchive::SerializeClass(const CRuntimeClass* pClassRef) {
  if (IsStoring()) {
    WriteClass(pClassRef);
  } else {
    ReadClass(pClassRef);
  }
}

CObject* CArchive::ReadObject(const CRuntimeClass* pClassRefRequested) {
  UINT schema = 0;
  DWORD obTag = 0;
  CRuntimeClass* pClassRef = ReadClass(pClassRefRequested, &schema, &obTag);

  if (pClassRef == nullptr) {
    if (obTag >= m_pMaps->load.size()) AfxThrowArchiveException(CArchiveException::badIndex, m_strFileName);
    const Maps::Entry& entry = m_pMaps->load[obTag];
    if (entry.kind != Maps::kObject && entry.kind != Maps::kNull)
      AfxThrowArchiveException(CArchiveException::badIndex, m_strFileName);
    CObject* pOb = static_cast<CObject*>(entry.pointer);
    if (pOb != nullptr && pClassRefRequested != nullptr && !pOb->IsKindOf(pClassRefRequested))
      AfxThrowArchiveException(CArchiveException::badClass, m_strFileName);
    return pOb;
  }

  CObject* pOb = pClassRef->CreateObject();
  if (pOb == nullptr) AfxThrowMemoryException();
  CheckCount();
  size_t slot = m_pMaps->load.size();
  m_pMaps->load.push_back({pOb, Maps::kObject});
  m_nMapCount++;

  UINT savedSchema = m_nObjectSchema;
  m_nObjectSchema = schema;
  try {
    pOb->Serialize(*this);
  } catch (...) {
    // The object was never handed out: drop it, and let no later reference reach it.
    if (m_pMaps != nullptr && slot < m_pMaps->load.size()) m_pMaps->load[slot] = {nullptr, Maps::kDead};
    m_nObjectSchema = savedSchema;
    delete pOb;
    throw;
  }
  m_nObjectSchema = savedSchema;
  return pOb;
}

CObject* AFXAPI AfxReadObject(CArchive& ar, const CRuntimeClass* pClass) { return ar.ReadObject(pClass); }

CArchive& AFXAPI operator<<(CArchive& ar, const CObject* pOb) {
  ar.WriteObject(pOb);
  return ar;
}

CArchive& AFXAPI operator>>(CArchive& ar, CObject*& pOb) {
  pOb = ar.ReadObject(nullptr);
  return ar;
}

CArchive& AFXAPI operator>>(CArchive& ar, const CObject*& pOb) {
  pOb = ar.ReadObject(nullptr);
  return ar;
}

// ---------------------------------------------------------------------------------------
// Geometry.

CArchive& AFXAPI operator<<(CArchive& ar, const POINT& pt) { return ar << (LONG)pt.x << (LONG)pt.y; }
CArchive& AFXAPI operator<<(CArchive& ar, const SIZE& size) { return ar << (LONG)size.cx << (LONG)size.cy; }
CArchive& AFXAPI operator<<(CArchive& ar, const RECT& rect) {
  return ar << (LONG)rect.left << (LONG)rect.top << (LONG)rect.right << (LONG)rect.bottom;
}
CArchive& AFXAPI operator>>(CArchive& ar, POINT& pt) { return ar >> pt.x >> pt.y; }
CArchive& AFXAPI operator>>(CArchive& ar, SIZE& size) { return ar >> size.cx >> size.cy; }
CArchive& AFXAPI operator>>(CArchive& ar, RECT& rect) { return ar >> rect.left >> rect.top >> rect.right >> rect.bottom; }
