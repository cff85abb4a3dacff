// The exception type, its error tables and the reporting functions.
#include <cstring>

#include "kitimpl.h"

using basekit_detail::CharSize;
using basekit_detail::CopyReplacing;
using basekit_detail::LoadKitString;
using basekit_detail::ReplaceInserts;

// Supplies the run-time class data that IsExceptionKind needs to recognise this type.
IMPLEMENT_DYNAMIC(CTivException, CException)

namespace {

LPCSTR ErrorTablePath() {
  // Any letter other than C, E and J selects the Korean table.
  switch (IsKoreanVersion()) {
    case 'C': return "Table\\TivErrorCha.txt";
    case 'E': return "Table\\TivErrorEng.txt";
    case 'J': return "Table\\TivErrorJap.txt";
    default: return "Table\\TivErrorKor.txt";
  }
}

// A string of the language resources with "%1" replaced; the built-in text when the
// resources do not have it, so a failure never shows as an empty box.
CString StringWithInsert(UINT nID, LPCSTR fallback, LPCSTR insert) {
  CString format;
  if (!LoadKitString(nID, format) || format.IsEmpty()) format = fallback;
  LPCSTR inserts[1] = {insert};
  return ReplaceInserts(format, inserts, 1);
}

CString UndefinedCode(const CString& codeText) {
  return StringWithInsert(60737, "Undefined error code : %1", codeText);
}

// The two characters '\' 'n' become a line break.
CString ExpandLineBreaks(const CString& text) {
  const char* end = text.GetString() + text.GetLength();
  return CopyReplacing(text.GetString(), end, [end](const char* p, CString& out) -> size_t {
    // Returning 0 leaves the character to CopyReplacing, and 2 says that both bytes are used up.
    // The check against end keeps a backslash that closes the text from being paired with what
    // lies behind it.
    if (p[0] != '\\' || p + 1 >= end || p[1] != 'n') return 0;
    out += '\n';
    return 2;
  });
}

// Strips blanks and full-width spaces from both ends.
CString StripSpaces(CString text) {
  // Removing one sort of blank can uncover the other, as with a plain blank inside a full-width
  // one, so the passes repeat until one changes nothing. The text only gets shorter, so the loop
  // ends.
  for (;;) {
    int length = text.GetLength();
    text.Trim();
    TrimKoreanSpaceLeft(text);
    TrimKoreanSpaceRight(text);
    if (text.GetLength() == length) return text;
  }
}

// The exceptions are thrown by pointer, so they are made on the heap and whoever catches one must
// call Delete on it.
CTivException* NewTivException(UINT nErrorCode) {
  auto* e = new CTivException;
  e->m_nErrorCode = nErrorCode;
  return e;
}

// Appends whole characters of [p, end) while they fit below limit bytes.
bool AppendBounded(char* out, size_t& used, size_t limit, const char* p, const char* end) {
  // used moves on only after a whole character is copied, so a false result still leaves the
  // output ending between characters. With a limit of 3 and two characters of two bytes, the first
  // is copied and the second refused, since 2 + 2 exceeds 3. No terminator is written: callers
  // pass a limit one below the buffer size and add it themselves.
  while (p < end) {
    size_t n = CharSize(p, end);
    if (used + n > limit) return false;
    std::memcpy(out + used, p, n);
    used += n;
    p += n;
  }
  return true;
}

}  // namespace

CTivException::CTivException()
    : m_nFileCause(0), m_lOsError(0), m_nArchiveCause(0), m_nErrorCode(TIVERR_GENERAL) {}

CTivException::~CTivException() = default;

// Reads the table from the top and takes the first line whose code field matches. A table that
// cannot be opened or read, an unknown code and a line without a bar each give a substitute text
// instead of an exception, so building a message does not fail on the table.
CString CTivException::LoadErrorMessage(UINT nErrorCode) {
  CString codeText;
  codeText.Format("%d", static_cast<int>(nErrorCode));
  LPCSTR path = ErrorTablePath();
  CStdioFile file;
  CFileException error;
  if (!file.Open(path, CFile::modeRead | CFile::shareDenyNone | CFile::typeText, &error))
    return StringWithInsert(60345, "The error table %1 cannot be opened.", path);
  try {
    CString line;
    while (file.ReadString(line)) {
      // A '\r' can remain after ReadString has taken the '\n'. Left in place it would end up in
      // the texts and keep a line without a bar from matching its code.
      if (!line.IsEmpty() && line[line.GetLength() - 1] == '\r') line.Truncate(line.GetLength() - 1);
      int bar = line.Find('|');
      CString field = bar < 0 ? line : line.Left(bar);
      // The whole field is compared as text, so a stray blank prevents a match, and comment lines
      // drop out without a test of their own.
      if (field.CompareNoCase(codeText) != 0) continue;
      if (bar < 0) return UndefinedCode(codeText);
      return ExpandLineBreaks(line.Mid(bar + 1));
    }
  } catch (CException* e) {
    e->Delete();
    return StringWithInsert(60345, "The error table %1 cannot be opened.", path);
  }
  return UndefinedCode(codeText);
}

void CTivException::FormatString(CString& rOut, UINT nErrorCode, LPCSTR lpsz1, LPCSTR lpsz2, LPCSTR lpsz3) {
  // Line breaks are already expanded when the inserts go in. A path such as C:\new therefore keeps
  // its backslash and n.
  CString text = LoadErrorMessage(nErrorCode);
  LPCSTR inserts[3] = {lpsz1, lpsz2, lpsz3};
  rOut = ReplaceInserts(text, inserts, 3);
}

int CTivException::DisplayMessage(UINT nErrorCode, CWnd* pOwner, LPCSTR lpsz1, LPCSTR lpsz2, UINT nStyle) {
  CString text;
  FormatString(text, nErrorCode, lpsz1, lpsz2, nullptr);
  return ScreenMsgBox(0, 0, pOwner ? pOwner : AfxGetMainWnd(), nStyle, text, nullptr);
}

CString CTivException::GetErrorMessage() const {
  CString shown;
  if (!m_strFileName.IsEmpty()) shown = GetExtractFileName(m_strFileName, m_lOsError);
  LPCSTR inserts[3] = {nullptr, nullptr, nullptr};
  int count = 0;
  // Empty texts are passed over and the later ones move up: with a file name m_strText1 fills %2,
  // without one it fills %1. The inserts point into these strings, so shown has to live until
  // FormatString returns.
  const CString* texts[] = {&shown, &m_strText1, &m_strText2};
  for (const CString* text : texts)
    if (!text->IsEmpty()) inserts[count++] = text->GetString();
  // Without inserts the places are left empty rather than shown as "%1".
  CString out;
  FormatString(out, m_nErrorCode, inserts[0], inserts[1], inserts[2]);
  return out;
}

BOOL CTivException::GetErrorMessage(LPSTR lpszError, UINT nMaxError, PUINT pnHelpContext) const {
  // Cleared before the buffer is checked, so the caller gets a defined value even when the result
  // is FALSE.
  if (pnHelpContext) *pnHelpContext = 0;
  if (lpszError == nullptr || nMaxError == 0) return FALSE;
  CString text = GetErrorMessage();
  size_t used = 0;
  AppendBounded(lpszError, used, nMaxError - 1, text.GetString(), text.GetString() + text.GetLength());
  lpszError[used] = '\0';
  return !text.IsEmpty();
}

CString CTivException::GetExtractFileName(LPCSTR lpszPath, LONG lOsError) {
  CString path(lpszPath);
  if (lOsError != 0) {
    path.Replace('/', '\\');  // shown, not opened: every separator turned
    return path;
  }
  // Without an OS error only the name and extension are kept, each stripped on its own.
  return StripSpaces(GetSplitPath(path, 2)) + StripSpaces(GetSplitPath(path, 3));
}

// Each range has its own offset, because the codes do not follow the OS numbers throughout: 14 is
// set apart at 40289, so 15 goes on at 40214, right after 13 at 40213. The results are the keys of
// the table lines, so a changed offset would show the text of another error, not fail.
UINT CTivException::SysToPellix(LONG e) {
  if (e >= 1 && e <= 13) return 40200 + e;
  if (e == 14) return 40289;
  if (e >= 15 && e <= 34) return e + 40199;
  if (e == 36) return 40235;
  if (e == 38) return 40290;
  if (e == 39) return 40291;
  if (e >= 50 && e <= 72) return e + 40186;
  if (e == 80) return 40259;
  if (e >= 82 && e <= 89) return e + 40179;
  if (e >= 100 && e <= 109) return e + 40174;
  if (e >= 110 && e <= 114) return e + 40182;
  if (e >= 117 && e <= 119) return e + 40180;
  return TIVERR_OS_BASE;
}

UINT CTivException::FileToPellix(int nCause) {
  return nCause >= 0 && nCause <= 14 ? TIVERR_FILE_BASE + nCause : TIVERR_GENERAL;
}

UINT CTivException::ArchiveToPellix(int nCause) {
  return nCause >= 0 && nCause <= 7 ? TIVERR_ARCHIVE_BASE + nCause : TIVERR_GENERAL;
}

int IsExceptionKind(CException* e) {
  // The numbers returned here are the cases of AfxThrowAllTivException and must change together
  // with them. IsKindOf accepts derived classes too.
  if (e == nullptr) return 0;
  if (e->IsKindOf(RUNTIME_CLASS(CMemoryException))) return 1;
  if (e->IsKindOf(RUNTIME_CLASS(CFileException))) return 2;
  if (e->IsKindOf(RUNTIME_CLASS(CArchiveException))) return 3;
  if (e->IsKindOf(RUNTIME_CLASS(CTivException))) return 4;
  return 0;
}

void AfxThrowMemoryTivException() { throw NewTivException(TIVERR_MEMORY); }

void AfxThrowGeneralTivException(UINT nErrorCode, LPCSTR lpsz1, LPCSTR lpsz2) {
  CTivException* e = NewTivException(nErrorCode);
  e->m_strText1 = lpsz1;
  e->m_strText2 = lpsz2;
  throw e;
}

// Throws a copy and leaves source to the caller, who still has to delete it if it came from the
// heap.
void AfxThrowTivException(CTivException* source) {
  if (source == nullptr) throw NewTivException(TIVERR_GENERAL);
  CTivException* e = NewTivException(source->m_nErrorCode);
  e->m_nFileCause = source->m_nFileCause;
  e->m_lOsError = source->m_lOsError;
  e->m_nArchiveCause = source->m_nArchiveCause;
  e->m_strFileName = source->m_strFileName;
  e->m_strText1 = source->m_strText1;
  e->m_strText2 = source->m_strText2;
  throw e;
}

void AfxThrowArchiveTivException(CArchiveException* source) {
  if (source == nullptr) throw NewTivException(TIVERR_GENERAL);
  CTivException* e = NewTivException(CTivException::ArchiveToPellix(source->m_cause));
  e->m_nArchiveCause = source->m_cause;
  e->m_strFileName = source->m_strFileName;
  throw e;
}

void AfxThrowFileTivException(CFileException* source) {
  if (source == nullptr) throw NewTivException(TIVERR_GENERAL);
  UINT code;
  // The OS error is preferred to the cause. Only when it has no code of its own does a nonzero
  // cause step in: 35 with fileNotFound gives 40102, while 35 with cause 0 stays at
  // TIVERR_OS_BASE.
  if (source->m_lOsError != 0) {
    code = CTivException::SysToPellix(source->m_lOsError);
    if (code == TIVERR_OS_BASE && source->m_cause != 0) code = CTivException::FileToPellix(source->m_cause);
  } else {
    code = CTivException::FileToPellix(source->m_cause);
  }
  CTivException* e = NewTivException(code);
  e->m_nFileCause = source->m_cause;
  e->m_lOsError = source->m_lOsError;
  e->m_strFileName = source->m_strFileName;
  throw e;
}

void AfxThrowFileTivException(UINT nErrorCode, LPCSTR lpszFileName) {
  CTivException* e = NewTivException(nErrorCode);
  e->m_strFileName = lpszFileName;
  throw e;
}

void AfxThrowAllTivException(CException* e) {
  // Each case ends in a throw, so none runs into the next although there is no break. The argument
  // is not deleted here.
  switch (IsExceptionKind(e)) {
    case 1: AfxThrowMemoryTivException();
    case 2: AfxThrowFileTivException(static_cast<CFileException*>(e));
    case 3: AfxThrowArchiveTivException(static_cast<CArchiveException*>(e));
    case 4: AfxThrowTivException(static_cast<CTivException*>(e));
    default: throw NewTivException(TIVERR_GENERAL);
  }
}

// Takes over e, which must not be null, and deletes it. The conversion copies from e, so its
// result is caught first, then e is deleted, and only then does the new exception leave.
void AfxRethrowAsTivException(CException* e) {
  CTivException* converted = nullptr;
  try {
    AfxThrowAllTivException(e);
  } catch (CTivException* t) {
    converted = t;
  }
  e->Delete();
  throw converted;
}

void AfxCheckThrowExceptionCode(int nFileCause, LONG lOsError, UINT nErrorCode, LPCSTR lpszFileName, LPCSTR lpsz1,
                                LPCSTR lpsz2) {
  CException* raised;
  // A file cause or an OS error outranks nErrorCode, which is then ignored. With all three at 0
  // there is nothing to report and the call returns normally.
  if (nFileCause != 0 || lOsError != 0)
    raised = new CFileException(nFileCause, lOsError, lpszFileName);
  else if (nErrorCode != 0)
    raised = NewTivException(nErrorCode);
  else
    return;
  CTivException* converted = nullptr;
  try {
    AfxThrowAllTivException(raised);
  } catch (CTivException* e) {
    converted = e;
  }
  raised->Delete();
  // The texts are set after the conversion, because the CFileException made above is not given
  // them.
  converted->m_strText1 = lpsz1;
  converted->m_strText2 = lpsz2;
  throw converted;
}

void FormatString2(LPSTR lpszOut, UINT nOutSize, LPCSTR lpszFormat, LPCSTR lpsz1, LPCSTR lpsz2) {
  if (lpszOut == nullptr || nOutSize == 0) return;
  const size_t limit = nOutSize - 1;
  size_t used = 0;
  const char* p = lpszFormat ? lpszFormat : "";
  const char* end = p + std::strlen(p);
  bool fits = true;
  while (fits && p < end) {
    // Only %1 and %2 are places; any other percent sign is copied as text. An insert is copied as
    // it is, so a "%2" inside lpsz1 is not replaced in turn.
    if (p[0] == '%' && p + 1 < end && (p[1] == '1' || p[1] == '2')) {
      LPCSTR insert = p[1] == '1' ? lpsz1 : lpsz2;
      if (insert) fits = AppendBounded(lpszOut, used, limit, insert, insert + std::strlen(insert));
      p += 2;
      continue;
    }
    // Stepping by whole characters keeps the test for '%' from looking at the second byte of a
    // character. The first piece that does not fit ends the loop, so nothing shorter is added
    // after a gap.
    size_t n = CharSize(p, end);
    fits = AppendBounded(lpszOut, used, limit, p, p + n);
    p += n;
  }
  lpszOut[used] = '\0';
}

int DisplayMsg(CWnd* pOwner, UINT nStringID, LPCSTR lpsz1, LPCSTR lpsz2, UINT nStyle) {
  CString format;
  LoadKitString(nStringID, format);
  // Longer messages are cut at a whole character to 1023 bytes.
  char text[1024];
  FormatString2(text, sizeof(text), format, lpsz1, lpsz2);
  return ScreenMsgBox(0, 0, pOwner ? pOwner : AfxGetMainWnd(), nStyle, text, nullptr);
}

void Trace(LPCSTR lpszFormat, ...) {
  if (lpszFormat == nullptr) return;
  CString text;
  va_list args;
  va_start(args, lpszFormat);
  text.FormatV(lpszFormat, args);
  va_end(args);
  char bounded[2048];
  // The finished text goes in as an insert and not as the format, so a "%1" within it stays as it
  // is. The call only cuts it to the buffer, and the "%s" below likewise keeps its percent signs
  // from being read as a format.
  FormatString2(bounded, sizeof(bounded), "%1", text, nullptr);
  AfxTrace("%s", bounded);
}
