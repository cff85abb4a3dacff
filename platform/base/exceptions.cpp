// The framework's exception classes and their Afx throw helpers.
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/afxobj.h"
#include "platform/detail/paths.h"
#include "platform/detail/text.h"

namespace {

// Copies text into a caller's buffer, truncated on a whole character, always terminated.
BOOL CopyMessage(const char* text, LPSTR lpszError, UINT nMaxError) {
  if (lpszError == nullptr || nMaxError == 0) return FALSE;
  size_t length = std::strlen(text);
  size_t limit = nMaxError - 1;
  if (length > limit) {
    size_t cut = 0;
    while (cut < limit) {
      int step = platform::AcpCharLength(text + cut, text + length);
      if (step <= 0 || cut + step > limit) break;
      cut += step;
    }
    length = cut;
  }
  std::memcpy(lpszError, text, length);
  lpszError[length] = '\0';
  return TRUE;
}

int DefaultReportError(LPCSTR lpszMessage, UINT, UINT) {
  std::fprintf(stderr, "%s\n", lpszMessage != nullptr ? lpszMessage : "");
  std::fflush(stderr);
  return 1;  // IDOK
}

std::atomic<AFX_REPORT_ERROR_HOOK> g_reportHook{nullptr};

}  // namespace

// ---------------------------------------------------------------------------------------
// CException.

IMPLEMENT_DYNAMIC(CException, CObject)

CException::CException() : m_bAutoDelete(TRUE) {}
CException::CException(BOOL bAutoDelete) : m_bAutoDelete(bAutoDelete) {}
CException::~CException() = default;

namespace {
thread_local AFX_EXCEPTION_LINK* t_linkTop = nullptr;
}

AFX_EXCEPTION_LINK::AFX_EXCEPTION_LINK() : m_pLinkPrev(t_linkTop) { t_linkTop = this; }

AFX_EXCEPTION_LINK::~AFX_EXCEPTION_LINK() {
  t_linkTop = m_pLinkPrev;
  CException* pending = m_pException;
  m_pException = nullptr;
  if (pending != nullptr) pending->Delete();
}

void CException::Delete() {
  for (AFX_EXCEPTION_LINK* link = t_linkTop; link != nullptr; link = link->m_pLinkPrev) {
    if (link->m_pException == this) link->m_pException = nullptr;
  }
  if (m_bAutoDelete > 0) delete this;
}

BOOL CException::GetErrorMessage(LPSTR lpszError, UINT nMaxError, PUINT pnHelpContext) const {
  if (pnHelpContext != nullptr) *pnHelpContext = 0;
  if (lpszError != nullptr && nMaxError != 0) *lpszError = '\0';
  return FALSE;
}

int CException::ReportError(UINT nType, UINT nMessageID) {
  char message[512];
  UINT helpContext = 0;
  CString text;
  if (GetErrorMessage(message, sizeof message, &helpContext) && message[0] != '\0') {
    text = message;
  } else if (nMessageID == 0 || !text.LoadString(nMessageID)) {
    text = "No error message is available.";
  }
  AFX_REPORT_ERROR_HOOK hook = g_reportHook.load();
  if (hook == nullptr) hook = DefaultReportError;
  return hook(text, nType, helpContext);
}

AFX_REPORT_ERROR_HOOK AFXAPI AfxSetReportErrorHook(AFX_REPORT_ERROR_HOOK pfnHook) {
  return g_reportHook.exchange(pfnHook);
}

// ---------------------------------------------------------------------------------------
// Simple exceptions: a fixed message, or a string resource when one is set.

IMPLEMENT_DYNAMIC(CSimpleException, CException)

CSimpleException::CSimpleException() = default;
CSimpleException::CSimpleException(BOOL bAutoDelete) : CException(bAutoDelete) {}
CSimpleException::~CSimpleException() = default;

BOOL CSimpleException::GetErrorMessage(LPSTR lpszError, UINT nMaxError, PUINT pnHelpContext) const {
  if (pnHelpContext != nullptr) *pnHelpContext = 0;
  CString text;
  if (m_nResourceID != 0) text.LoadString(m_nResourceID);
  if (text.IsEmpty() && m_lpszDefaultMessage != nullptr) text = m_lpszDefaultMessage;
  if (text.IsEmpty()) {
    if (lpszError != nullptr && nMaxError != 0) *lpszError = '\0';
    return FALSE;
  }
  return CopyMessage(text, lpszError, nMaxError);
}

#define SIMPLE_EXCEPTION(class_name, message)                                                    \
  IMPLEMENT_DYNAMIC(class_name, CSimpleException)                                                \
  class_name::class_name() { m_lpszDefaultMessage = message; }                                   \
  class_name::class_name(BOOL bAutoDelete) : CSimpleException(bAutoDelete) {                     \
    m_lpszDefaultMessage = message;                                                              \
  }                                                                                              \
  class_name::~class_name() = default;

SIMPLE_EXCEPTION(CMemoryException, "Out of memory.")
SIMPLE_EXCEPTION(CNotSupportedException, "The operation is not supported.")
SIMPLE_EXCEPTION(CInvalidArgException, "An invalid argument was passed.")
SIMPLE_EXCEPTION(CUserException, "The operation was cancelled.")
SIMPLE_EXCEPTION(CResourceException, "A required resource could not be found or created.")

void AFXAPI AfxThrowMemoryException() {
  static CMemoryException* const instance = new CMemoryException(FALSE);
  throw instance;
}

void AFXAPI AfxThrowNotSupportedException() { throw new CNotSupportedException; }
void AFXAPI AfxThrowInvalidArgException() { throw new CInvalidArgException; }
void AFXAPI AfxThrowUserException() { throw new CUserException; }
void AFXAPI AfxThrowResourceException() { throw new CResourceException; }

// ---------------------------------------------------------------------------------------
// CFileException.

IMPLEMENT_DYNAMIC(CFileException, CException)

CFileException::CFileException(int cause, LONG lOsError, LPCSTR lpszArchiveName)
    : m_cause(cause), m_lOsError(lOsError), m_strFileName(lpszArchiveName) {}
CFileException::~CFileException() = default;

int PASCAL CFileException::OsErrorToException(LONG lOsError) {
  switch (lOsError) {
    case NO_ERROR: return none;
    case ERROR_FILE_NOT_FOUND:
    case ERROR_INVALID_HANDLE:
    case ERROR_NO_MORE_FILES:
    case 1107:  // ERROR_DISK_CHANGE
      return fileNotFound;
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_NOT_SAME_DEVICE:
    case 34:   // ERROR_WRONG_DISK
    case ERROR_BAD_NETPATH:
    case 55:   // ERROR_DEV_NOT_EXIST
    case 67:   // ERROR_BAD_NET_NAME
    case 70:   // ERROR_SHARING_PAUSED
    case 85:   // ERROR_ALREADY_ASSIGNED
    case ERROR_BUFFER_OVERFLOW:
    case ERROR_INVALID_NAME:
    case 124:  // ERROR_INVALID_LEVEL
    case 125:  // ERROR_NO_VOLUME_LABEL
    case 144:  // ERROR_DIR_NOT_ROOT
    case 154:  // ERROR_LABEL_TOO_LONG
    case ERROR_BAD_PATHNAME:
    case ERROR_FILENAME_EXCED_RANGE:
    case 208:  // ERROR_META_EXPANSION_TOO_LONG
    case ERROR_DIRECTORY:
      return badPath;
    case ERROR_TOO_MANY_OPEN_FILES:
    case 36:   // ERROR_SHARING_BUFFER_EXCEEDED
    case 68:   // ERROR_TOO_MANY_NAMES
    case 69:   // ERROR_TOO_MANY_SESS
    case 113:  // ERROR_NO_MORE_SEARCH_HANDLES
      return tooManyOpenFiles;
    case ERROR_ACCESS_DENIED:
    case ERROR_INVALID_ACCESS:
    case ERROR_WRITE_PROTECT:
    case ERROR_WRITE_FAULT:
    case 54:   // ERROR_NETWORK_BUSY
    case 58:   // ERROR_BAD_NET_RESP
    case 64:   // ERROR_NETNAME_DELETED
    case 65:   // ERROR_NETWORK_ACCESS_DENIED
    case 71:   // ERROR_REQ_NOT_ACCEP
    case ERROR_FILE_EXISTS:
    case ERROR_CANNOT_MAKE:
    case 86:   // ERROR_INVALID_PASSWORD
    case ERROR_BUSY:
    case ERROR_ALREADY_EXISTS:
    case 999:  // ERROR_SWAPERROR
      return accessDenied;
    case ERROR_BAD_FORMAT:
    case 26:   // ERROR_NOT_DOS_DISK
    case 60:   // ERROR_BAD_REM_ADAP
    case 114:  // ERROR_INVALID_TARGET_HANDLE
    case 182:  // ERROR_INVALID_ORDINAL
    case 191:  // ERROR_INVALID_EXE_SIGNATURE
    case 193:  // ERROR_BAD_EXE_FORMAT
    case ERROR_FILE_INVALID:
      return invalidFile;
    case ERROR_CURRENT_DIRECTORY:
    case ERROR_DIR_NOT_EMPTY:
      return removeCurrentDir;
    case 62:  // ERROR_NO_SPOOL_SPACE
      return directoryFull;
    case 24:   // ERROR_BAD_LENGTH
    case ERROR_SEEK:
    case 27:   // ERROR_SECTOR_NOT_FOUND
    case ERROR_READ_FAULT:
    case ERROR_NEGATIVE_SEEK:
    case 132:  // ERROR_SEEK_ON_DEVICE
      return badSeek;
    case 20:   // ERROR_BAD_UNIT
    case ERROR_NOT_READY:
    case 22:   // ERROR_BAD_COMMAND
    case ERROR_CRC:
    case 57:   // ERROR_ADAP_HDW_ERR
    case 59:   // ERROR_UNEXP_NET_ERR
    case 88:   // ERROR_NET_WRITE_FAULT
    case 117:  // ERROR_INVALID_CATEGORY
    case 995:  // ERROR_OPERATION_ABORTED
    case ERROR_IO_INCOMPLETE:
    case ERROR_IO_PENDING:
    case ERROR_GEN_FAILURE:
      return hardIO;
    case ERROR_SHARING_VIOLATION:
      return sharingViolation;
    case ERROR_LOCK_VIOLATION:
    case 108:  // ERROR_DRIVE_LOCKED
    case 167:  // ERROR_LOCK_FAILED
      return lockViolation;
    case ERROR_HANDLE_DISK_FULL:
    case ERROR_DISK_FULL:
      return diskFull;
    case ERROR_HANDLE_EOF:
      return endOfFile;
    default:
      return genericException;
  }
}

int PASCAL CFileException::ErrnoToException(int nErrno) {
  switch (nErrno) {
    case 0: return none;
    case ENOENT:
    case ENXIO:
    case ENODEV:
      return fileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
    case EXDEV:
      return badPath;
    case EMFILE:
    case ENFILE:
      return tooManyOpenFiles;
    case EPERM:
    case EACCES:
    case EEXIST:
    case EISDIR:
    case EROFS:
      return accessDenied;
    case EBADF:
    case ENOEXEC:
      return invalidFile;
    case ENOTEMPTY:
      return removeCurrentDir;
    case ESPIPE:
    case EOVERFLOW:
      return badSeek;
    case EIO:
      return hardIO;
    case ETXTBSY:
    case EBUSY:
      return sharingViolation;
    case EDEADLK:
    case ENOLCK:
      return lockViolation;
    case ENOSPC:
    case EFBIG:
    case EDQUOT:
      return diskFull;
    default:
      return genericException;
  }
}

void PASCAL CFileException::ThrowOsError(LONG lOsError, LPCSTR lpszFileName) {
  throw new CFileException(OsErrorToException(lOsError), lOsError, lpszFileName);
}

void PASCAL CFileException::ThrowErrno(int nErrno, LPCSTR lpszFileName) {
  throw new CFileException(ErrnoToException(nErrno), (LONG)platform::ErrnoToWin32(nErrno), lpszFileName);
}

BOOL CFileException::GetErrorMessage(LPSTR lpszError, UINT nMaxError, PUINT pnHelpContext) const {
  if (pnHelpContext != nullptr) *pnHelpContext = 0;
  static const char* const kTexts[] = {
      "No error occurred while accessing %s.",
      "An error occurred while accessing %s.",
      "%s was not found.",
      "%s contains an incorrect path.",
      "%s could not be opened because there are too many open files.",
      "Access to %s was denied.",
      "An incorrect file handle was used for %s.",
      "%s could not be removed because it is the current directory or is not empty.",
      "%s could not be created because the directory is full.",
      "Seeking failed on %s.",
      "A hardware I/O error was reported while accessing %s.",
      "A sharing violation occurred while accessing %s.",
      "A locking violation occurred while accessing %s.",
      "The disk is full while accessing %s.",
      "An attempt was made to access %s past its end.",
  };
  int cause = (m_cause >= 0 && m_cause < (int)(sizeof kTexts / sizeof kTexts[0])) ? m_cause : genericException;
  CString name = m_strFileName.IsEmpty() ? CString("an unnamed file") : m_strFileName;
  CString text;
  text.Format(kTexts[cause], name.GetString());
  return CopyMessage(text, lpszError, nMaxError);
}

void AFXAPI AfxThrowFileException(int cause, LONG lOsError, LPCSTR lpszFileName) {
  throw new CFileException(cause, lOsError, lpszFileName);
}

// ---------------------------------------------------------------------------------------
// CArchiveException.

IMPLEMENT_DYNAMIC(CArchiveException, CException)

CArchiveException::CArchiveException(int cause, LPCSTR lpszArchiveName)
    : m_cause(cause), m_strFileName(lpszArchiveName) {}
CArchiveException::~CArchiveException() = default;

BOOL CArchiveException::GetErrorMessage(LPSTR lpszError, UINT nMaxError, PUINT pnHelpContext) const {
  if (pnHelpContext != nullptr) *pnHelpContext = 0;
  static const char* const kTexts[] = {
      "No error occurred while reading or writing %s.",
      "An error occurred while reading or writing %s.",
      "%s was opened for reading and cannot be written.",
      "%s ended unexpectedly.",
      "%s was opened for writing and cannot be read.",
      "%s has a bad format (an object index is out of range).",
      "%s contains an object of an unexpected or unknown class.",
      "%s contains an object of an unsupported version.",
      "The buffer of %s is full.",
  };
  int cause = (m_cause >= 0 && m_cause < (int)(sizeof kTexts / sizeof kTexts[0])) ? m_cause : genericException;
  CString name = m_strFileName.IsEmpty() ? CString("an unnamed file") : m_strFileName;
  CString text;
  text.Format(kTexts[cause], name.GetString());
  return CopyMessage(text, lpszError, nMaxError);
}

void AFXAPI AfxThrowArchiveException(int cause, LPCSTR lpszArchiveName) {
  throw new CArchiveException(cause, lpszArchiveName);
}
