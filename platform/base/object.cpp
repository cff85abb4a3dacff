// CObject, run-time classes and their registry, diagnostics.
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>

#include "platform/afxarch.h"
#include "platform/afxfile.h"
#include "platform/afxobj.h"
#include "platform/detail/text.h"

// ---------------------------------------------------------------------------------------
// The registry: a chain through m_pNextClass, newest first, under one lock.

namespace {

// Keeps the run-time class descriptors in one process-wide list, so that a class can be found by
// name, created, and stored to or loaded from an archive. Constructing an AFX_CLASSINIT puts a
// descriptor on the list and destroying it takes the descriptor off; lookup and enumeration walk
// the same list under the same mutex. CObject answers type questions through GetRuntimeClass,
// whose descriptor leads up the chain of bases. CDumpContext turns values into text and sends it
// to its file, or to stderr when it has none; tracing and assertions write to stderr directly.
struct ClassRegistry {
  std::mutex lock;
  CRuntimeClass* head = nullptr;
};

// Built on the first call, so it is ready for static AFX_CLASSINIT objects in whatever order the
// translation units are initialized.
ClassRegistry& Registry() {
  static ClassRegistry* registry = new ClassRegistry;  // outlives every library's statics
  return *registry;
}

}  // namespace

AFX_CLASSINIT::AFX_CLASSINIT(CRuntimeClass* pNewClass) : m_pClass(pNewClass) {
  // The getter runs before the lock is taken: if it registered a class itself, the non-recursive
  // mutex would block on its own thread.
  if (pNewClass->m_pBaseClass == nullptr && pNewClass->m_pfnGetBaseClass != nullptr)
    pNewClass->m_pBaseClass = pNewClass->m_pfnGetBaseClass();
  ClassRegistry& reg = Registry();
  std::lock_guard<std::mutex> guard(reg.lock);
  // Chaining a descriptor twice would close the list into a loop: with A at the head, A's
  // m_pNextClass would become A. The early return also leaves m_pClassInit naming the first
  // registrar.
  for (CRuntimeClass* p = reg.head; p != nullptr; p = p->m_pNextClass) {
    if (p == pNewClass) return;  // already chained
  }
  pNewClass->m_pNextClass = reg.head;
  pNewClass->m_pClassInit = this;
  reg.head = pNewClass;
}

AFX_CLASSINIT::~AFX_CLASSINIT() {
  ClassRegistry& reg = Registry();
  std::lock_guard<std::mutex> guard(reg.lock);
  // Only the registrar that chained the class unchains it. A duplicate AFX_CLASSINIT did not set
  // m_pClassInit, so its end leaves the class on the list.
  if (m_pClass->m_pClassInit != this) return;
  // `link` is the address of the pointer that leads to the entry, so the head needs no case of its
  // own. Removing B from C, B, A stops at C's m_pNextClass, which then receives A.
  for (CRuntimeClass** link = &reg.head; *link != nullptr; link = &(*link)->m_pNextClass) {
    if (*link == m_pClass) {
      *link = m_pClass->m_pNextClass;
      m_pClass->m_pNextClass = nullptr;
      m_pClass->m_pClassInit = nullptr;
      break;
    }
  }
}

CRuntimeClass* AFXAPI AfxClassFromName(LPCSTR lpszClassName) {
  if (lpszClassName == nullptr) return nullptr;
  ClassRegistry& reg = Registry();
  std::lock_guard<std::mutex> guard(reg.lock);
  // The comparison is case-sensitive, and of two classes with the same name the one registered
  // later is found.
  for (CRuntimeClass* p = reg.head; p != nullptr; p = p->m_pNextClass) {
    if (p->m_lpszClassName != nullptr && std::strcmp(p->m_lpszClassName, lpszClassName) == 0) return p;
  }
  return nullptr;
}

void AFXAPI AfxEnumRuntimeClasses(BOOL (*fn)(CRuntimeClass* pClass, void* context), void* context) {
  if (fn == nullptr) return;
  ClassRegistry& reg = Registry();
  std::lock_guard<std::mutex> guard(reg.lock);
  for (CRuntimeClass* p = reg.head; p != nullptr; p = p->m_pNextClass) {
    // The callback runs with the registry locked, so it must not register, remove or look up a
    // class by name; the mutex is not recursive. Returning FALSE ends the walk.
    if (!fn(p, context)) break;
  }
}

// ---------------------------------------------------------------------------------------
// CRuntimeClass.

CObject* CRuntimeClass::CreateObject() {
  if (m_pfnCreateObject == nullptr) {
    TRACE("CRuntimeClass::CreateObject: %s cannot be created dynamically\n", m_lpszClassName);
    return nullptr;
  }
  try {
    // Only a thrown CException pointer becomes a null result, and it is released here; other
    // exception types pass on to the caller.
    return (*m_pfnCreateObject)();
  } catch (CException* e) {
    e->Delete();
    return nullptr;
  }
}

BOOL CRuntimeClass::IsDerivedFrom(const CRuntimeClass* pBaseClass) const {
  if (pBaseClass == nullptr) return FALSE;
  // The walk starts at the class itself, so a class counts as derived from itself. A getter, where
  // there is one, takes precedence over the stored base pointer.
  for (const CRuntimeClass* p = this; p != nullptr;
       p = p->m_pfnGetBaseClass != nullptr ? p->m_pfnGetBaseClass() : p->m_pBaseClass) {
    if (p == pBaseClass) return TRUE;
  }
  return FALSE;
}

CRuntimeClass* PASCAL CRuntimeClass::FromName(LPCSTR lpszClassName) { return AfxClassFromName(lpszClassName); }

CObject* PASCAL CRuntimeClass::CreateObject(LPCSTR lpszClassName) {
  CRuntimeClass* pClass = FromName(lpszClassName);
  return pClass != nullptr ? pClass->CreateObject() : nullptr;
}

void CRuntimeClass::Store(CArchive& ar) const {
  size_t length = std::strlen(m_lpszClassName);
  // The length travels as a WORD: 65535 still fits, while 65536 would be written as 0 and leave
  // the name bytes to be read as the next data. The test comes before any output, so a refused
  // name leaves no partial record.
  if (length > 0xFFFF) AfxThrowArchiveException(CArchiveException::badClass, ar.m_strFileName);
  ar << (WORD)m_wSchema << (WORD)length;
  ar.Write(m_lpszClassName, (UINT)length);
}

CRuntimeClass* PASCAL CRuntimeClass::Load(CArchive& ar, UINT* pwSchemaNum) {
  WORD schema = 0;
  WORD length = 0;
  ar >> schema >> length;
  // Handed over before the name is read and looked up, so the caller has the schema even when the
  // class turns out to be unknown.
  if (pwSchemaNum != nullptr) *pwSchemaNum = schema;
  std::string name(length, '\0');
  ar.EnsureRead(name.data(), length);
  // The lookup compares only up to the first NUL, so a stored name of "CFoo", NUL, "x" would
  // otherwise be taken for CFoo.
  if (name.find('\0') != std::string::npos) return nullptr;
  return FromName(name.c_str());
}

// ---------------------------------------------------------------------------------------
// CObject.

CRuntimeClass CObject::classCObject = {"CObject", (int)sizeof(CObject), 0xFFFF, nullptr, nullptr,
                                       nullptr,   nullptr,             nullptr};
// Stands after the descriptor it registers: within one translation unit statics are initialized in
// order of definition.
static AFX_CLASSINIT _init_CObject(&CObject::classCObject);

CRuntimeClass* PASCAL CObject::GetThisClass() { return &classCObject; }
CRuntimeClass* CObject::GetRuntimeClass() const { return &classCObject; }
CObject::~CObject() = default;

void* PASCAL CObject::operator new(size_t nSize) {
  // malloc(0) may return null, which would be mistaken for exhausted memory, so at least one byte
  // is requested.
  void* p = std::malloc(nSize != 0 ? nSize : 1);
  if (p == nullptr) AfxThrowMemoryException();
  return p;
}

void* PASCAL CObject::operator new(size_t nSize, std::align_val_t align) {
  size_t alignment = static_cast<size_t>(align);
  // aligned_alloc is given a multiple of the alignment: 20 bytes at alignment 16 become (20 + 15)
  // / 16 * 16 = 32. A size of 0 stays 0 here and is replaced by one alignment unit in the call.
  size_t rounded = (nSize + alignment - 1) / alignment * alignment;
  void* p = std::aligned_alloc(alignment, rounded != 0 ? rounded : alignment);
  if (p == nullptr) AfxThrowMemoryException();
  return p;
}

void* PASCAL CObject::operator new(size_t nSize, const std::nothrow_t&) noexcept {
  return std::malloc(nSize != 0 ? nSize : 1);
}

void* PASCAL CObject::operator new(size_t nSize, LPCSTR, int) { return operator new(nSize); }
// free releases blocks from malloc and aligned_alloc alike, which lets the delete forms share it.
// Changing the allocator in one operator new means changing the matching delete as well.
void PASCAL CObject::operator delete(void* p) noexcept { std::free(p); }
void PASCAL CObject::operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void PASCAL CObject::operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void PASCAL CObject::operator delete(void* p, LPCSTR, int) noexcept { std::free(p); }

// Schema 0xFFFF marks a class that cannot be serialized; CObject's own descriptor carries it.
BOOL CObject::IsSerializable() const { return GetRuntimeClass()->m_wSchema != 0xFFFF; }

BOOL CObject::IsKindOf(const CRuntimeClass* pClass) const { return GetRuntimeClass()->IsDerivedFrom(pClass); }

void CObject::Serialize(CArchive&) {}

void CObject::AssertValid() const {}

void CObject::Dump(CDumpContext& dc) const {
  dc << "a " << GetRuntimeClass()->m_lpszClassName << " at " << (const void*)this << "\n";
}

CObject* AFXAPI AfxDynamicDownCast(CRuntimeClass* pClass, CObject* pObject) {
  // A null class pointer matches nothing in IsDerivedFrom, so it gives null here too.
  if (pObject != nullptr && pObject->IsKindOf(pClass)) return pObject;
  return nullptr;
}

CObject* AFXAPI AfxStaticDownCast(CRuntimeClass* pClass, CObject* pObject) {
  if (pObject != nullptr && !pObject->IsKindOf(pClass)) {
    // A mismatch is only reported; the pointer is still returned unchanged, unlike in
    // AfxDynamicDownCast.
    AfxTrace("STATIC_DOWNCAST: a %s is not a %s\n", pObject->GetRuntimeClass()->m_lpszClassName,
             pClass->m_lpszClassName);
  }
  return pObject;
}

// ---------------------------------------------------------------------------------------
// Diagnostics.

CDumpContext afxDump;

// The text need not end in NUL, since the length alone decides what is written; the char operator
// relies on this to pass a single byte.
void CDumpContext::Out(const char* text, size_t length) {
  if (length == 0) return;
  if (m_pFile != nullptr) {
    m_pFile->Write(text, (UINT)length);
  } else {
    std::fwrite(text, 1, length, stderr);
  }
}

CDumpContext& CDumpContext::operator<<(LPCSTR lpsz) {
  if (lpsz == nullptr) lpsz = "(NULL)";
  Out(lpsz, std::strlen(lpsz));
  return *this;
}

CDumpContext& CDumpContext::operator<<(LPCWSTR lpsz) {
  if (lpsz == nullptr) return *this << "(NULL)";
  std::u16string_view view(lpsz);
  std::string text = platform::Utf16ToAcp(view);
  Out(text.data(), text.size());
  return *this;
}

CDumpContext& CDumpContext::operator<<(const void* lp) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "$%p", lp);
  return *this << buf;
}

CDumpContext& CDumpContext::operator<<(const CObject* pOb) {
  if (pOb == nullptr) return *this << "NULL";
  pOb->Dump(*this);
  return *this;
}

CDumpContext& CDumpContext::operator<<(const CObject& ob) { return *this << &ob; }

namespace {
// `format` must fit the type of `value` exactly, as snprintf cannot convert. That is why the
// callers widen BYTE and WORD to unsigned and float to double. The longest integer, 20 characters
// for 64 bits, fits the buffer easily.
template <class T>
CDumpContext& DumpNumber(CDumpContext& dc, const char* format, T value) {
  char buf[64];
  std::snprintf(buf, sizeof buf, format, value);
  return dc << buf;
}
}  // namespace

CDumpContext& CDumpContext::operator<<(BYTE by) { return DumpNumber(*this, "%u", (unsigned)by); }
CDumpContext& CDumpContext::operator<<(WORD w) { return DumpNumber(*this, "%u", (unsigned)w); }
CDumpContext& CDumpContext::operator<<(char ch) {
  Out(&ch, 1);
  return *this;
}
CDumpContext& CDumpContext::operator<<(int n) { return DumpNumber(*this, "%d", n); }
CDumpContext& CDumpContext::operator<<(UINT u) { return DumpNumber(*this, "%u", u); }
CDumpContext& CDumpContext::operator<<(long n) { return DumpNumber(*this, "%ld", n); }
CDumpContext& CDumpContext::operator<<(unsigned long n) { return DumpNumber(*this, "%lu", n); }
CDumpContext& CDumpContext::operator<<(long long n) { return DumpNumber(*this, "%lld", n); }
CDumpContext& CDumpContext::operator<<(unsigned long long n) { return DumpNumber(*this, "%llu", n); }
CDumpContext& CDumpContext::operator<<(float f) { return DumpNumber(*this, "%g", (double)f); }
CDumpContext& CDumpContext::operator<<(double d) { return DumpNumber(*this, "%g", d); }
CDumpContext& CDumpContext::DumpAsHex(ULONGLONG n) { return DumpNumber(*this, "0x%llX", (unsigned long long)n); }

void CDumpContext::HexDump(LPCSTR lpszLine, BYTE* pby, int nBytes, int nWidth) {
  if (pby == nullptr || nBytes <= 0) return;
  if (nWidth <= 0) nWidth = 16;
  char buf[8];
  for (int i = 0; i < nBytes; ++i) {
    // A row's line break is written when the next row starts, and the last one after the loop: 20
    // bytes at width 16 give a row of 16 and a row of 4, each behind the prefix.
    if (i % nWidth == 0) {
      if (i != 0) *this << "\n";
      *this << (lpszLine != nullptr ? lpszLine : "");
    }
    std::snprintf(buf, sizeof buf, " %02X", pby[i]);
    *this << buf;
  }
  *this << "\n";
}

void CDumpContext::Flush() {
  if (m_pFile != nullptr) {
    m_pFile->Flush();
  } else {
    std::fflush(stderr);
  }
}

BOOL AFXAPI AfxAssertFailedLine(LPCSTR lpszFileName, int nLine) {
  // Reports and returns; the function itself does not stop the program, so the caller decides what
  // FALSE leads to.
  std::fprintf(stderr, "Assertion failed: %s(%d)\n", lpszFileName != nullptr ? lpszFileName : "?", nLine);
  return FALSE;
}

void AFXAPI AfxAssertValidObject(const CObject* pOb, LPCSTR lpszFileName, int nLine) {
  if (pOb == nullptr) {
    AfxAssertFailedLine(lpszFileName, nLine);
    return;
  }
  pOb->AssertValid();
}

void AFX_CDECL AfxTrace(LPCSTR lpszFormat, ...) {
  if (lpszFormat == nullptr) return;
  va_list args;
  va_start(args, lpszFormat);
  std::vfprintf(stderr, lpszFormat, args);
  va_end(args);
}

// Null is the only thing rejected; the size and the access flag do not affect the answer.
BOOL AFXAPI AfxIsValidAddress(const void* lp, UINT_PTR nBytes, BOOL) { return lp != nullptr; }
BOOL AFXAPI AfxIsValidString(LPCSTR lpsz, int) { return lpsz != nullptr; }
BOOL AFXAPI AfxIsValidString(LPCWSTR lpsz, int) { return lpsz != nullptr; }
