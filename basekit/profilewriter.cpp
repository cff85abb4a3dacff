#include "basekit/profilewriter.h"

#include <string>

#include "platform/atomicfile.h"
#include "platform/detail/paths.h"

namespace {

constexpr const char* kBlanks = " \t\r\v\f";

struct LINE {
  CString strText;  // without its line end
  CString strEnd;   // "\r\n", "\n" or "" for a last line without one
  BOOL bSection = FALSE;  // a "[name]" line, whose name is strSection
  CString strSection;
  int nKey = -1;  // whether a "key=value" line, whose key is strKey: -1 until asked
  CString strKey;
};

std::vector<LINE> SplitLines(const CString& strText) {
  std::vector<LINE> lines;
  int nAt = 0;
  const int nLength = strText.GetLength();
  while (nAt < nLength) {
    const int nBreak = strText.Find('\n', nAt);
    LINE line;
    if (nBreak < 0) {
      line.strText = strText.Mid(nAt);
      nAt = nLength;
    } else {
      int nEnd = nBreak;
      if (nEnd > nAt && strText[nEnd - 1] == '\r') --nEnd;
      line.strText = strText.Mid(nAt, nEnd - nAt);
      line.strEnd = strText.Mid(nEnd, nBreak + 1 - nEnd);
      nAt = nBreak + 1;
    }
    lines.push_back(line);
  }
  return lines;
}

CString Trimmed(const CString& s) {
  CString t(s);
  t.Trim(kBlanks);
  return t;
}

// The name of a "[name]" line, or FALSE for any other line.
BOOL SectionName(const CString& strLine, CString& strName) {
  const CString t = Trimmed(strLine);
  if (t.IsEmpty() || t[0] != '[') return FALSE;
  const int nClose = t.Find(']');
  strName = Trimmed(nClose < 0 ? t.Mid(1) : t.Mid(1, nClose - 1));
  return TRUE;
}

// The name of a "key=value" line (a line without '=' is a key without a value), or FALSE
// for blank and comment lines.
BOOL KeyName(const CString& strLine, CString& strName) {
  const CString t = Trimmed(strLine);
  if (t.IsEmpty() || t[0] == ';') return FALSE;
  const int nEq = t.Find('=');
  strName = Trimmed(nEq < 0 ? t : t.Left(nEq));
  return TRUE;
}

BOOL HasBreak(const CString& s) { return s.FindOneOf("\r\n") >= 0; }

BOOL MakeFolders(const CString& strFile) {
  for (int i = 1; i < strFile.GetLength(); ++i) {
    if (strFile[i] != '\\' && strFile[i] != '/') continue;
    const CString level = strFile.Left(i);
    if (level == "." || level == ".." || level.Right(1) == ":") continue;
    const DWORD attr = ::GetFileAttributesA(level);
    if (attr != INVALID_FILE_ATTRIBUTES) {
      if (!(attr & FILE_ATTRIBUTE_DIRECTORY)) {
        ::SetLastError(ERROR_PATH_NOT_FOUND);
        return FALSE;
      }
      continue;
    }
    if (!::CreateDirectoryA(level, nullptr) && ::GetLastError() != ERROR_ALREADY_EXISTS) return FALSE;
  }
  return TRUE;
}

// The file's bytes; an empty text for a missing file.
BOOL ReadText(const CString& strFile, CString& strText) {
  strText.Empty();
  HANDLE hFile = ::CreateFileA(strFile, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
  if (hFile == INVALID_HANDLE_VALUE) {
    const DWORD err = ::GetLastError();
    return err == ERROR_FILE_NOT_FOUND || err == ERROR_PATH_NOT_FOUND;
  }
  std::string bytes;
  char buffer[8192];
  DWORD nRead = 0;
  BOOL bOk = TRUE;
  while ((bOk = ::ReadFile(hFile, buffer, sizeof buffer, &nRead, nullptr)) && nRead > 0) bytes.append(buffer, nRead);
  ::CloseHandle(hFile);
  if (!bOk) return FALSE;
  strText = CString(bytes.data(), static_cast<int>(bytes.size()));
  return TRUE;
}

}  // namespace

CProfileWriter::CProfileWriter(LPCSTR lpszFileName) : m_strFileName(lpszFileName) {}

CProfileWriter::~CProfileWriter() = default;

void CProfileWriter::WriteProfileString(LPCSTR lpszSection, LPCSTR lpszKey, LPCSTR lpszValue) {
  m_writes.push_back(WRITE{lpszSection, lpszKey, lpszValue != nullptr ? lpszValue : ""});
}

void CProfileWriter::WriteProfileInt(LPCSTR lpszSection, LPCSTR lpszKey, int nValue) {
  CString value;
  value.Format("%d", nValue);
  WriteProfileString(lpszSection, lpszKey, value);
}

BOOL CProfileWriter::Apply(const CString& strText, CString& strOut) const {
  std::vector<LINE> lines = SplitLines(strText);
  // Which lines head a section is found once: the writes below add key lines only, and
  // section lines only at the end.
  for (LINE& line : lines) line.bSection = SectionName(line.strText, line.strSection);
  for (const WRITE& w : m_writes) {
    const CString section = Trimmed(w.strSection);
    const CString key = Trimmed(w.strKey);
    if (section.IsEmpty() || key.IsEmpty() || HasBreak(section) || section.Find(']') >= 0 || HasBreak(key) ||
        key.Find('=') >= 0 || key[0] == ';' || key[0] == '[' || HasBreak(w.strValue))
      return FALSE;
    const CString entry = key + "=" + w.strValue;

    // The first section of the name: its header and one past its last line.
    size_t nHeader = lines.size();
    for (size_t i = 0; i < lines.size(); ++i) {
      if (lines[i].bSection && lines[i].strSection.CompareNoCase(section) == 0) {
        nHeader = i;
        break;
      }
    }
    if (nHeader == lines.size()) {
      if (!lines.empty() && lines.back().strEnd.IsEmpty()) lines.back().strEnd = "\r\n";
      lines.push_back(LINE{"[" + section + "]", "\r\n", TRUE, section});
      lines.push_back(LINE{entry, "\r\n", FALSE, CString(), 1, key});
      continue;
    }
    size_t nEnd = nHeader + 1;
    BOOL bDone = FALSE;
    for (; nEnd < lines.size(); ++nEnd) {
      LINE& line = lines[nEnd];
      if (line.bSection) break;
      if (line.nKey < 0) line.nKey = KeyName(line.strText, line.strKey) ? 1 : 0;
      if (line.nKey == 1 && line.strKey.CompareNoCase(key) == 0) {
        line.strText = entry;
        line.strKey = key;
        bDone = TRUE;
        break;
      }
    }
    if (bDone) continue;
    // After the section's last line that is not blank, before the blank lines that part it
    // from the next section.
    size_t nAt = nEnd;
    while (nAt > nHeader + 1 && Trimmed(lines[nAt - 1].strText).IsEmpty()) --nAt;
    if (lines[nAt - 1].strEnd.IsEmpty()) lines[nAt - 1].strEnd = "\r\n";
    lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(nAt), LINE{entry, "\r\n", FALSE, CString(), 1, key});
  }
  strOut.Empty();
  for (const LINE& line : lines) strOut += line.strText + line.strEnd;
  return TRUE;
}

BOOL CProfileWriter::Save(CString* pFailedFile) {
  if (Save()) return TRUE;
  const DWORD dwError = ::GetLastError();
  if (pFailedFile != nullptr) *pFailedFile = m_strFileName;
  ::SetLastError(dwError);
  return FALSE;
}

BOOL CProfileWriter::Save() {
  CString current, next;
  if (!Apply(CString(), next)) {
    ::SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (!MakeFolders(m_strFileName)) return FALSE;
  if (!ReadText(m_strFileName, current)) return FALSE;
  Apply(current, next);
  const std::string path = platform::ResolvePath(m_strFileName);
  return platform::WriteFileAtomically(path, std::string_view(next.GetString(), next.GetLength())) ? TRUE : FALSE;
}
