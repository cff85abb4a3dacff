#pragma once
// CTivException: the one exception type of the system, with per-language error tables
// ("Table\TivError<Kor|Eng|Jap|Cha>.txt": lines "<code>|<text>", "\n" a line break,
// "%1".."%3" inserts). Thrown as a heap object by pointer; the catcher deletes it.
#include "platform/afxwin.h"

#ifndef BASEKIT_API
#define BASEKIT_API PLATFORM_EXPORT
#endif

// Error codes.
#define TIVERR_GENERAL 40000        // also an unknown file or archive cause
#define TIVERR_FILE_BASE 40100      // + file cause 0-14
#define TIVERR_FILE_HEADER 40115    // a file's header could not be read whole
#define TIVERR_OS_BASE 40200        // an OS error without its own code
#define TIVERR_ARCHIVE_BASE 40300   // + archive cause 0-7
#define TIVERR_MEMORY 40400

class BASEKIT_API CTivException : public CException {
  DECLARE_DYNAMIC(CTivException)
 public:
  CTivException();
  ~CTivException() override;

  // The table text of a code in the installation's language (read anew each call).
  static CString LoadErrorMessage(UINT nErrorCode);
  // The table text with "%1".."%3" replaced (a NULL insert counts as empty).
  static void FormatString(CString& rOut, UINT nErrorCode, LPCSTR lpsz1 = NULL, LPCSTR lpsz2 = NULL,
                           LPCSTR lpsz3 = NULL);
  // Shows the text of a code by ScreenMsgBox; returns the button.
  static int DisplayMessage(UINT nErrorCode, CWnd* pOwner = NULL, LPCSTR lpsz1 = NULL, LPCSTR lpsz2 = NULL,
                            UINT nStyle = MB_OK | MB_ICONSTOP);

  // The user text of this exception: the file name as shown, then the two texts, as inserts.
  CString GetErrorMessage() const;
  BOOL GetErrorMessage(LPSTR lpszError, UINT nMaxError, PUINT pnHelpContext = NULL) const override;

  // With an OS error the whole path with '\' separators, else the name and extension.
  static CString GetExtractFileName(LPCSTR lpszPath, LONG lOsError);
  static UINT SysToPellix(LONG lOsError);
  static UINT FileToPellix(int nCause);
  static UINT ArchiveToPellix(int nCause);
  BOOL IsSystemIOError() const { return m_lOsError != 0; }

  int m_nFileCause;     // CFileException cause, else 0
  LONG m_lOsError;      // OS error of a file error, else 0
  int m_nArchiveCause;  // CArchiveException cause, else 0
  UINT m_nErrorCode;
  CString m_strFileName;
  CString m_strText1;
  CString m_strText2;
};

// 1 memory, 2 file, 3 archive, 4 CTivException, 0 anything else (or NULL).
BASEKIT_API int IsExceptionKind(CException* e);

[[noreturn]] BASEKIT_API void AfxThrowMemoryTivException();
[[noreturn]] BASEKIT_API void AfxThrowGeneralTivException(UINT nErrorCode, LPCSTR lpsz1 = NULL, LPCSTR lpsz2 = NULL);
// A new copy of source.
[[noreturn]] BASEKIT_API void AfxThrowTivException(CTivException* source);
[[noreturn]] BASEKIT_API void AfxThrowArchiveTivException(CArchiveException* e);
[[noreturn]] BASEKIT_API void AfxThrowFileTivException(CFileException* e);
[[noreturn]] BASEKIT_API void AfxThrowFileTivException(UINT nErrorCode, LPCSTR lpszFileName);
// Converts any caught exception; the caller still owns (and deletes) e. Other kinds
// become a general CTivException.
[[noreturn]] BASEKIT_API void AfxThrowAllTivException(CException* e);
// The same conversion for a caught exception the caller gives up: e is deleted and the
// CTivException is thrown in its place.
[[noreturn]] BASEKIT_API void AfxRethrowAsTivException(CException* e);
// Throws a CTivException for a file error (cause or OS error set) or for a code, with
// lpsz1 and lpsz2 as its texts; returns when all three are 0.
BASEKIT_API void AfxCheckThrowExceptionCode(int nFileCause, LONG lOsError, UINT nErrorCode, LPCSTR lpszFileName,
                                            LPCSTR lpsz1 = NULL, LPCSTR lpsz2 = NULL);

// String nStringID of the resources with "%1" and "%2" replaced, shown by ScreenMsgBox
// (at most 1023 characters).
BASEKIT_API int DisplayMsg(CWnd* pOwner, UINT nStringID, LPCSTR lpsz1 = NULL, LPCSTR lpsz2 = NULL,
                           UINT nStyle = MB_OK);
// Copies lpszFormat to lpszOut (nOutSize bytes with the terminator) with "%1" and "%2"
// replaced; the text is cut on a character boundary when it does not fit.
BASEKIT_API void FormatString2(LPSTR lpszOut, UINT nOutSize, LPCSTR lpszFormat, LPCSTR lpsz1, LPCSTR lpsz2);
// printf-style text (at most 2047 characters) to the debugging output.
BASEKIT_API void Trace(LPCSTR lpszFormat, ...) __attribute__((format(printf, 1, 2)));
