#pragma once
// CObject and run-time classes, diagnostics macros, the framework's exception classes.
// Exceptions are thrown as pointers: throw new CFileException(...), caught as
// catch (CException* e) { ...; e->Delete(); } or with the TRY/CATCH macros, which
// delete the exception when the handler ends unless it is rethrown with THROW_LAST.
#include <cstddef>
#include <new>

#include "platform/afxstr.h"
#include "platform/wintypes.h"

#ifndef AFXAPI
#define AFXAPI
#endif
#ifndef AFX_CDECL
#define AFX_CDECL
#endif
#ifndef AFX_DATA
#define AFX_DATA
#endif
#ifndef AFX_CORE_DATA
#define AFX_CORE_DATA
#endif
#ifndef AFX_INLINE
#define AFX_INLINE inline
#endif
#ifndef AFX_STATIC
#define AFX_STATIC static
#endif
#ifndef AFX_NOVTABLE
#define AFX_NOVTABLE
#endif
#ifndef AFX_EXT_CLASS
#define AFX_EXT_CLASS PLATFORM_EXPORT
#endif

class CObject;
class CArchive;
class CDumpContext;
class CFile;

// Schema flag: a class that reads older schemas itself (asks CArchive::GetObjectSchema).
#define VERSIONABLE_SCHEMA (0x80000000)

// ---------------------------------------------------------------------------------------
// Run-time classes.

struct PLATFORM_BASE_API CRuntimeClass {
  LPCSTR m_lpszClassName;
  int m_nObjectSize;
  UINT m_wSchema;                       // 0xFFFF for classes that are not serialisable
  CObject*(PASCAL* m_pfnCreateObject)();  // NULL for classes without dynamic creation
  CRuntimeClass* (PASCAL* m_pfnGetBaseClass)();  // NULL for a root class
  CRuntimeClass* m_pBaseClass;                    // set on registration when NULL
  CRuntimeClass* m_pNextClass;  // registry chain, newest first
  const void* m_pClassInit;

  CObject* CreateObject();  // NULL when the class cannot be created or construction failed
  BOOL IsDerivedFrom(const CRuntimeClass* pBaseClass) const;

  // Registered classes by name (exact, case-sensitive).
  static CRuntimeClass* PASCAL FromName(LPCSTR lpszClassName);
  static CObject* PASCAL CreateObject(LPCSTR lpszClassName);

  // The class reference of the archive format: WORD schema, WORD name length, name bytes.
  void Store(CArchive& ar) const;
  // Returns NULL when the stored class is not registered; throws on a truncated archive.
  static CRuntimeClass* PASCAL Load(CArchive& ar, UINT* pwSchemaNum);
};

// Registers a class in the process-wide registry (the IMPLEMENT_ macros create one of
// these per class); the destructor removes it again when its library is unloaded.
struct PLATFORM_BASE_API AFX_CLASSINIT {
  explicit AFX_CLASSINIT(CRuntimeClass* pNewClass);
  ~AFX_CLASSINIT();
  AFX_CLASSINIT(const AFX_CLASSINIT&) = delete;
  AFX_CLASSINIT& operator=(const AFX_CLASSINIT&) = delete;
  CRuntimeClass* m_pClass;
};

// The one lookup of the registry by class name; FromName, CreateObject(LPCSTR) and
// archive loading all go through it. Thread-safe.
PLATFORM_BASE_API CRuntimeClass* AFXAPI AfxClassFromName(LPCSTR lpszClassName);
// Calls fn for each registered class, newest first, until it returns FALSE.
PLATFORM_BASE_API void AFXAPI AfxEnumRuntimeClasses(BOOL (*fn)(CRuntimeClass* pClass, void* context),
                                                    void* context);

// RUNTIME_CLASS goes through GetThisClass, so every library sees the one CRuntimeClass
// of the library that implements the class (a data reference from a program would get a
// copy of its own). For the same reason base classes are linked by m_pfnGetBaseClass;
// m_pBaseClass is filled in when the class is registered.
#define RUNTIME_CLASS(class_name) (class_name::GetThisClass())

#define DECLARE_DYNAMIC(class_name)                    \
 public:                                               \
  static CRuntimeClass class##class_name;              \
  static CRuntimeClass* PASCAL GetThisClass();         \
  virtual CRuntimeClass* GetRuntimeClass() const;

#define DECLARE_DYNCREATE(class_name) \
  DECLARE_DYNAMIC(class_name)         \
  static CObject* PASCAL CreateObject();

// operator>> is defined here (not by IMPLEMENT_SERIAL) so that it is compiled into each
// user and needs no export from the class's library.
#define DECLARE_SERIAL(class_name)                                                      \
  DECLARE_DYNCREATE(class_name)                                                         \
  friend CArchive& AFXAPI operator>>(CArchive& ar, class_name*& pOb) {                  \
    pOb = (class_name*)AfxReadObject(ar, RUNTIME_CLASS(class_name));                    \
    return ar;                                                                          \
  }

#define IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, wSchema, pfnNew)                       \
  CRuntimeClass* PASCAL class_name::GetThisClass() { return &class_name::class##class_name; }      \
  CRuntimeClass class_name::class##class_name = {#class_name,                                      \
                                                 (int)sizeof(class class_name),                    \
                                                 (UINT)(wSchema),                                  \
                                                 pfnNew,                                           \
                                                 &base_class_name::GetThisClass,                   \
                                                 NULL,                                             \
                                                 NULL,                                             \
                                                 NULL};                                            \
  static AFX_CLASSINIT _init_##class_name(&class_name::class##class_name);                         \
  CRuntimeClass* class_name::GetRuntimeClass() const { return &class_name::class##class_name; }

#define IMPLEMENT_DYNAMIC(class_name, base_class_name) \
  IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, 0xFFFF, NULL)

#define IMPLEMENT_DYNCREATE(class_name, base_class_name)                        \
  CObject* PASCAL class_name::CreateObject() { return new class_name; }         \
  IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, 0xFFFF, class_name::CreateObject)

#define IMPLEMENT_SERIAL(class_name, base_class_name, wSchema)                  \
  CObject* PASCAL class_name::CreateObject() { return new class_name; }         \
  IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, wSchema, class_name::CreateObject)

// ---------------------------------------------------------------------------------------
// CObject.

class PLATFORM_BASE_API CObject {
 public:
  virtual CRuntimeClass* GetRuntimeClass() const;
  virtual ~CObject();

  static void* PASCAL operator new(size_t nSize);  // throws CMemoryException*
  static void* PASCAL operator new(size_t nSize, std::align_val_t align);
  static void* PASCAL operator new(size_t nSize, const std::nothrow_t&) noexcept;
  static void* PASCAL operator new(size_t nSize, LPCSTR lpszFileName, int nLine);
  static void* PASCAL operator new(size_t, void* p) noexcept { return p; }
  static void PASCAL operator delete(void* p) noexcept;
  static void PASCAL operator delete(void* p, std::align_val_t align) noexcept;
  static void PASCAL operator delete(void* p, const std::nothrow_t&) noexcept;
  static void PASCAL operator delete(void* p, LPCSTR lpszFileName, int nLine) noexcept;
  static void PASCAL operator delete(void*, void*) noexcept {}

 protected:
  CObject() = default;

 private:
  CObject(const CObject&) = delete;
  CObject& operator=(const CObject&) = delete;

 public:
  BOOL IsSerializable() const;
  BOOL IsKindOf(const CRuntimeClass* pClass) const;

  virtual void Serialize(CArchive& ar);
  virtual void AssertValid() const;
  virtual void Dump(CDumpContext& dc) const;

  static CRuntimeClass classCObject;
  static CRuntimeClass* PASCAL GetThisClass();
};

// Reads an object that must be of pClass or derived (the DECLARE_SERIAL operator>>).
PLATFORM_BASE_API CObject* AFXAPI AfxReadObject(CArchive& ar, const CRuntimeClass* pClass);

// NULL when pObject is NULL or not of pClass.
PLATFORM_BASE_API CObject* AFXAPI AfxDynamicDownCast(CRuntimeClass* pClass, CObject* pObject);
#define DYNAMIC_DOWNCAST(class_name, object) \
  ((class_name*)AfxDynamicDownCast(RUNTIME_CLASS(class_name), (CObject*)(object)))
// Traces when pObject is not of pClass; returns it unchanged.
PLATFORM_BASE_API CObject* AFXAPI AfxStaticDownCast(CRuntimeClass* pClass, CObject* pObject);
#ifdef _DEBUG
#define STATIC_DOWNCAST(class_name, object) \
  ((class_name*)AfxStaticDownCast(RUNTIME_CLASS(class_name), (CObject*)(object)))
#else
#define STATIC_DOWNCAST(class_name, object) ((class_name*)(object))
#endif

// ---------------------------------------------------------------------------------------
// Diagnostics.

// Plain text dump to a file, or to stderr when it has none.
class PLATFORM_BASE_API CDumpContext {
 public:
  constexpr CDumpContext(CFile* pFile = NULL) : m_pFile(pFile) {}

  int GetDepth() const { return m_nDepth; }
  void SetDepth(int nNewDepth) { m_nDepth = nNewDepth; }

  CDumpContext& operator<<(LPCSTR lpsz);
  CDumpContext& operator<<(LPCWSTR lpsz);
  CDumpContext& operator<<(const CString& str) { return *this << str.GetString(); }
  CDumpContext& operator<<(const void* lp);
  CDumpContext& operator<<(const CObject* pOb);
  CDumpContext& operator<<(const CObject& ob);
  CDumpContext& operator<<(BYTE by);
  CDumpContext& operator<<(WORD w);
  CDumpContext& operator<<(char ch);
  CDumpContext& operator<<(int n);
  CDumpContext& operator<<(UINT u);
  CDumpContext& operator<<(long n);
  CDumpContext& operator<<(unsigned long n);
  CDumpContext& operator<<(long long n);
  CDumpContext& operator<<(unsigned long long n);
  CDumpContext& operator<<(float f);
  CDumpContext& operator<<(double d);
  CDumpContext& DumpAsHex(ULONGLONG n);
  void HexDump(LPCSTR lpszLine, BYTE* pby, int nBytes, int nWidth);
  void Flush();

  CFile* m_pFile = NULL;

 private:
  void Out(const char* text, size_t length);
  int m_nDepth = 0;
};

extern PLATFORM_BASE_API CDumpContext afxDump;

PLATFORM_BASE_API BOOL AFXAPI AfxAssertFailedLine(LPCSTR lpszFileName, int nLine);
PLATFORM_BASE_API void AFXAPI AfxAssertValidObject(const CObject* pOb, LPCSTR lpszFileName, int nLine);
PLATFORM_BASE_API void AFX_CDECL AfxTrace(LPCSTR lpszFormat, ...) __attribute__((format(printf, 1, 2)));
PLATFORM_BASE_API BOOL AFXAPI AfxIsValidAddress(const void* lp, UINT_PTR nBytes, BOOL bReadWrite = TRUE);
PLATFORM_BASE_API BOOL AFXAPI AfxIsValidString(LPCSTR lpsz, int nLength = -1);
PLATFORM_BASE_API BOOL AFXAPI AfxIsValidString(LPCWSTR lpsz, int nLength = -1);

#ifdef _DEBUG
#define ASSERT(f)                                   \
  do {                                              \
    if (!(f)) AfxAssertFailedLine(__FILE__, __LINE__); \
  } while (0)
#define VERIFY(f) ASSERT(f)
#define ASSERT_VALID(pOb) AfxAssertValidObject((const CObject*)(pOb), __FILE__, __LINE__)
#define ASSERT_KINDOF(class_name, object) ASSERT((object)->IsKindOf(RUNTIME_CLASS(class_name)))
#define TRACE AfxTrace
#define DEBUG_ONLY(f) (f)
#else
#define ASSERT(f) ((void)0)
#define VERIFY(f) ((void)(f))
#define ASSERT_VALID(pOb) ((void)0)
#define ASSERT_KINDOF(class_name, object) ((void)0)
#define TRACE(...) ((void)0)
#define DEBUG_ONLY(f) ((void)0)
#endif
#define TRACE0(sz) TRACE("%s", sz)
#define TRACE1(sz, p1) TRACE(sz, p1)
#define TRACE2(sz, p1, p2) TRACE(sz, p1, p2)
#define TRACE3(sz, p1, p2, p3) TRACE(sz, p1, p2, p3)
#define ASSERT_POINTER(p, type) ASSERT(((p) != NULL) && AfxIsValidAddress((p), sizeof(type), FALSE))
#define ASSERT_NULL_OR_POINTER(p, type) ASSERT(((p) == NULL) || AfxIsValidAddress((p), sizeof(type), FALSE))
#ifndef DEBUG_NEW
#define DEBUG_NEW new
#endif

// ---------------------------------------------------------------------------------------
// Exceptions.

class PLATFORM_BASE_API CException : public CObject {
  DECLARE_DYNAMIC(CException)
 public:
  CException();
  explicit CException(BOOL bAutoDelete);
  ~CException() override;

  // Deletes a heap exception; does nothing for a static one (m_bAutoDelete FALSE).
  void Delete();

  // Copies the message into lpszError (truncated, always terminated); FALSE when there is none.
  virtual BOOL GetErrorMessage(LPSTR lpszError, UINT nMaxError, PUINT pnHelpContext = NULL) const;
  // Shows the message through the report hook; nMessageID's string when there is no message.
  virtual int ReportError(UINT nType = 0, UINT nMessageID = 0);

  BOOL m_bAutoDelete;
};

// Receives the text ReportError shows; returns the dialog result (IDOK = 1 ...).
typedef int (*AFX_REPORT_ERROR_HOOK)(LPCSTR lpszMessage, UINT nType, UINT nHelpContext);
// Installs the hook (NULL restores the default, which writes to stderr); returns the previous one.
PLATFORM_BASE_API AFX_REPORT_ERROR_HOOK AFXAPI AfxSetReportErrorHook(AFX_REPORT_ERROR_HOOK pfnHook);

class PLATFORM_BASE_API CSimpleException : public CException {
  DECLARE_DYNAMIC(CSimpleException)
 public:
  CSimpleException();
  explicit CSimpleException(BOOL bAutoDelete);
  ~CSimpleException() override;

  BOOL GetErrorMessage(LPSTR lpszError, UINT nMaxError, PUINT pnHelpContext = NULL) const override;

 protected:
  UINT m_nResourceID = 0;             // string resource tried first, when set
  LPCSTR m_lpszDefaultMessage = NULL;  // used when the resource is missing
};

class PLATFORM_BASE_API CMemoryException : public CSimpleException {
  DECLARE_DYNAMIC(CMemoryException)
 public:
  CMemoryException();
  explicit CMemoryException(BOOL bAutoDelete);
  ~CMemoryException() override;
};

class PLATFORM_BASE_API CNotSupportedException : public CSimpleException {
  DECLARE_DYNAMIC(CNotSupportedException)
 public:
  CNotSupportedException();
  explicit CNotSupportedException(BOOL bAutoDelete);
  ~CNotSupportedException() override;
};

class PLATFORM_BASE_API CInvalidArgException : public CSimpleException {
  DECLARE_DYNAMIC(CInvalidArgException)
 public:
  CInvalidArgException();
  explicit CInvalidArgException(BOOL bAutoDelete);
  ~CInvalidArgException() override;
};

class PLATFORM_BASE_API CUserException : public CSimpleException {
  DECLARE_DYNAMIC(CUserException)
 public:
  CUserException();
  explicit CUserException(BOOL bAutoDelete);
  ~CUserException() override;
};

class PLATFORM_BASE_API CResourceException : public CSimpleException {
  DECLARE_DYNAMIC(CResourceException)
 public:
  CResourceException();
  explicit CResourceException(BOOL bAutoDelete);
  ~CResourceException() override;
};

class PLATFORM_BASE_API CFileException : public CException {
  DECLARE_DYNAMIC(CFileException)
 public:
  enum {
    none,
    genericException,
    fileNotFound,
    badPath,
    tooManyOpenFiles,
    accessDenied,
    invalidFile,
    removeCurrentDir,
    directoryFull,
    badSeek,
    hardIO,
    sharingViolation,
    lockViolation,
    diskFull,
    endOfFile
  };

  explicit CFileException(int cause = CFileException::none, LONG lOsError = -1, LPCSTR lpszArchiveName = NULL);
  ~CFileException() override;

  // Win32 error code / errno value to a cause.
  static int PASCAL OsErrorToException(LONG lOsError);
  static int PASCAL ErrnoToException(int nErrno);
  [[noreturn]] static void PASCAL ThrowOsError(LONG lOsError, LPCSTR lpszFileName = NULL);
  [[noreturn]] static void PASCAL ThrowErrno(int nErrno, LPCSTR lpszFileName = NULL);

  BOOL GetErrorMessage(LPSTR lpszError, UINT nMaxError, PUINT pnHelpContext = NULL) const override;

  int m_cause;
  LONG m_lOsError;
  CString m_strFileName;
};

class PLATFORM_BASE_API CArchiveException : public CException {
  DECLARE_DYNAMIC(CArchiveException)
 public:
  enum {
    none,
    genericException,
    readOnly,
    endOfFile,
    writeOnly,
    badIndex,
    badClass,
    badSchema,
    bufferFull
  };

  explicit CArchiveException(int cause = CArchiveException::none, LPCSTR lpszArchiveName = NULL);
  ~CArchiveException() override;

  BOOL GetErrorMessage(LPSTR lpszError, UINT nMaxError, PUINT pnHelpContext = NULL) const override;

  int m_cause;
  CString m_strFileName;
};

[[noreturn]] PLATFORM_BASE_API void AFXAPI AfxThrowMemoryException();
[[noreturn]] PLATFORM_BASE_API void AFXAPI AfxThrowNotSupportedException();
[[noreturn]] PLATFORM_BASE_API void AFXAPI AfxThrowInvalidArgException();
[[noreturn]] PLATFORM_BASE_API void AFXAPI AfxThrowUserException();
[[noreturn]] PLATFORM_BASE_API void AFXAPI AfxThrowResourceException();
[[noreturn]] PLATFORM_BASE_API void AFXAPI AfxThrowFileException(int cause, LONG lOsError = -1,
                                                                  LPCSTR lpszFileName = NULL);
[[noreturn]] PLATFORM_BASE_API void AFXAPI AfxThrowArchiveException(int cause, LPCSTR lpszArchiveName = NULL);

// The TRY/CATCH macros: the caught exception is deleted when the handler's block ends,
// unless the handler rethrows it with THROW_LAST(). A handler that calls e->Delete()
// itself is safe too: Delete takes the exception out of the enclosing links first.
struct PLATFORM_BASE_API AFX_EXCEPTION_LINK {
  AFX_EXCEPTION_LINK();
  ~AFX_EXCEPTION_LINK();
  AFX_EXCEPTION_LINK(const AFX_EXCEPTION_LINK&) = delete;
  AFX_EXCEPTION_LINK& operator=(const AFX_EXCEPTION_LINK&) = delete;
  CException* m_pException = NULL;
  AFX_EXCEPTION_LINK* m_pLinkPrev = NULL;  // the enclosing TRY of this thread
};

#define TRY                             \
  {                                     \
    AFX_EXCEPTION_LINK _afxExceptionLink; \
    try {
#define CATCH(class_name, e)  \
  }                           \
  catch (class_name * e) {    \
    (void)e;                  \
    _afxExceptionLink.m_pException = e;
#define AND_CATCH(class_name, e) CATCH(class_name, e)
#define END_CATCH \
  }               \
  }
#define CATCH_ALL(e) CATCH(CException, e)
#define AND_CATCH_ALL(e) CATCH(CException, e)
#define END_CATCH_ALL END_CATCH
#define END_TRY                         \
  }                                     \
  catch (CException * _afxEndTryE) {    \
    _afxExceptionLink.m_pException = _afxEndTryE; \
  }                                     \
  }
#define THROW(e) throw e
#define THROW_LAST()                        \
  do {                                      \
    _afxExceptionLink.m_pException = NULL;  \
    throw;                                  \
  } while (0)
#define DELETE_EXCEPTION(e) \
  do {                      \
    if (e) (e)->Delete();   \
  } while (0)
#define NO_CPP_EXCEPTION(expr)
