// The program log file and the blanking of secrets in its lines.
#include "core/diagnostics/program_log.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "basekit/passwordstore.h"
#include "basekit/kitpath.h"
#include "basekit/profile.h"
#include "core/mainframe/mainframe.h"
#include "core/mainframe/frame_data.h"

namespace {

// Keys whose value is blanked. ASCII keys match anywhere inside a word of letters, digits
// and '_' ("UserPassword", "pwd2"); the others match as they are.
const char* const kAsciiKeys[] = {"pass", "pw", "authcode", "auth_code", "authkey", "secret"};
const char* const kTextKeys[] = {"密码", "口令", "认证码", "授权码", "验证码"};
const char kFullWidthColon[] = "：";

inline bool IsWordByte(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

inline size_t CharLength(const std::string& s, size_t i) {
  LPCSTR p = s.c_str() + i;
  size_t step = (size_t)(::CharNext(p) - p);
  return step == 0 ? 1 : std::min(step, s.size() - i);
}

char CloserOf(char c) {
  switch (c) {
    case '[': return ']';
    case '(': return ')';
    case '{': return '}';
    case '<': return '>';
    case '"': return '"';
    case '\'': return '\'';
    default: return 0;
  }
}

inline bool EndsBareValue(unsigned char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == ',' || c == ';' || c == '&' || c == '|' ||
         c == ')' || c == ']' || c == '}' || c == '>' || c == '"' || c == '\'';
}

// Finds the value that follows a key ending at 'from': optional blanks, then '=' or ':'
// (plain or full width) and optional blanks, then a bracketed or bare value; or a
// bracketed value straight after the key. On success [begin, end) is the value.
bool FindValue(const std::string& s, size_t from, size_t& begin, size_t& end) {
  size_t k = from;
  while (k < s.size() && (s[k] == ' ' || s[k] == '\t')) ++k;
  bool separated = false;
  if (k < s.size() && (s[k] == '=' || s[k] == ':')) {
    ++k;
    separated = true;
  } else if (s.compare(k, sizeof(kFullWidthColon) - 1, kFullWidthColon) == 0) {
    k += sizeof(kFullWidthColon) - 1;
    separated = true;
  }
  if (separated)
    while (k < s.size() && (s[k] == ' ' || s[k] == '\t')) ++k;
  if (k >= s.size()) return false;
  if (char closer = CloserOf(s[k])) {
    begin = ++k;
    while (k < s.size() && s[k] != closer) k += CharLength(s, k);
    end = std::min(k, s.size());
    return end > begin;
  }
  if (!separated) return false;
  begin = k;
  while (k < s.size() && !EndsBareValue((unsigned char)s[k])) k += CharLength(s, k);
  end = std::min(k, s.size());
  return end > begin;
}

bool HasAsciiKey(const std::string& word) {
  std::string lower(word);
  for (char& c : lower)
    if (c >= 'A' && c <= 'Z') c = (char)(c - 'A' + 'a');
  for (const char* key : kAsciiKeys)
    if (lower.find(key) != std::string::npos) return true;
  return false;
}

size_t TextKeyAt(const std::string& s, size_t i) {
  for (const char* key : kTextKeys) {
    size_t len = std::char_traits<char>::length(key);
    if (s.compare(i, len, key) == 0) return len;
  }
  return 0;
}

// Blanks the values of the keys, walking whole characters.
std::string MaskKeyedValues(const std::string& s) {
  std::string out;
  out.reserve(s.size());
  size_t i = 0;
  while (i < s.size()) {
    size_t keyEnd = 0;
    if (IsWordByte((unsigned char)s[i])) {
      size_t j = i;
      while (j < s.size() && IsWordByte((unsigned char)s[j])) ++j;
      if (HasAsciiKey(s.substr(i, j - i))) keyEnd = j;
      else {
        out.append(s, i, j - i);
        i = j;
        continue;
      }
    } else if (size_t len = TextKeyAt(s, i)) {
      keyEnd = i + len;
    }
    if (keyEnd) {
      size_t begin = 0, end = 0;
      if (FindValue(s, keyEnd, begin, end)) {
        out.append(s, i, begin - i);
        out += kLogSecretMask;
        i = end;
      } else {
        out.append(s, i, keyEnd - i);
        i = keyEnd;
      }
      continue;
    }
    size_t step = CharLength(s, i);
    out.append(s, i, step);
    i += step;
  }
  return out;
}

// Blanks every occurrence of a secret that starts on a character boundary.
std::string MaskKnownSecrets(const std::string& s, std::vector<std::string_view> secrets) {
  if (secrets.empty()) return s;
  std::sort(secrets.begin(), secrets.end(), [](std::string_view a, std::string_view b) { return a.size() > b.size(); });
  std::string out;
  out.reserve(s.size());
  size_t i = 0;
  while (i < s.size()) {
    bool masked = false;
    for (std::string_view secret : secrets) {
      if (s.compare(i, secret.size(), secret) == 0) {
        out += kLogSecretMask;
        i += secret.size();
        masked = true;
        break;
      }
    }
    if (masked) continue;
    size_t step = CharLength(s, i);
    out.append(s, i, step);
    i += step;
  }
  return out;
}

CString Trimmed(const char* p, int nWidth) {
  int n = 0;
  while (n < nWidth && p[n] != '\0') ++n;
  CString text(p, n);
  text.Trim(" \t");
  return text;
}

}  // namespace

CString MaskLogSecrets(LPCSTR lpszText, const CStringArray* pSecrets) {
  if (!lpszText) return CString();
  std::vector<std::string> given;
  if (pSecrets) {
    for (INT_PTR i = 0; i < pSecrets->GetSize(); ++i) {
      CString secret = pSecrets->GetAt(i);
      secret.Trim(" \t");
      if (!secret.IsEmpty()) given.emplace_back(secret.GetString(), (size_t)secret.GetLength());
    }
  }
  // With every password of the store, looked at where it is kept.
  std::string text;
  passwordstore::WithAll([&](const std::string_view* pTexts, size_t nCount) {
    std::vector<std::string_view> secrets(given.begin(), given.end());
    for (size_t i = 0; i < nCount; ++i) {
      std::string_view secret = pTexts[i];
      while (!secret.empty() && (secret.front() == ' ' || secret.front() == '\t')) secret.remove_prefix(1);
      while (!secret.empty() && (secret.back() == ' ' || secret.back() == '\t')) secret.remove_suffix(1);
      if (!secret.empty()) secrets.push_back(secret);
    }
    text = MaskKnownSecrets(lpszText, std::move(secrets));
  });
  text = MaskKeyedValues(text);
  return CString(text.c_str(), (int)text.size());
}

void AddLogSecret(CStringArray& secrets, const char* pField, int nWidth) {
  if (!pField || nWidth <= 0) return;
  CString text = Trimmed(pField, nWidth);
  if (!text.IsEmpty()) secrets.Add(text);
}

void CollectLogSecrets(const CMainFrameData& data, CStringArray& secrets) {
  // The passwords are masked from the password store (MaskLogSecrets); the records'
  // password fields stay empty. A password an added account's copy still carries counts.
  auto addAccount = [&secrets](const ACCOUNT_RECORD& record) {
    AddLogSecret(secrets, record.szPassword, sizeof(record.szPassword));
    AddLogSecret(secrets, record.szAuthCode, sizeof(record.szAuthCode));
  };
  if (data.m_AccTable.pRecords)
    for (int i = 0; i < data.m_AccTable.nCount; ++i) addAccount(data.m_AccTable.pRecords[i]);
  for (INT_PTR i = 0; i < data.m_AddedAccounts.GetSize(); ++i)
    if (auto* record = static_cast<const ACCOUNT_RECORD*>(data.m_AddedAccounts.GetAt(i))) addAccount(*record);
  if (data.m_Session.pProducts)
    for (int i = 0; i < data.m_Session.nProductCount; ++i)
      AddLogSecret(secrets, data.m_Session.pProducts[i].szAuthCode, sizeof(data.m_Session.pProducts[i].szAuthCode));
}

CString CProgramLog::MakeFileName(int nYear, int nMonth, int nDay) {
  CString name;
  name.Format("%s\\%04d%02d%02d.tmp", GetCurrentDirectoryA().GetString(), nYear, nMonth, nDay);
  ConvertSlashToBackSlash(name);
  return name;
}

BOOL CProgramLog::IsLogFileName(LPCSTR lpszName) {
  if (!lpszName) return FALSE;
  CString name(lpszName);
  if (name.GetLength() != 12 || name.Right(4).CompareNoCase(".tmp") != 0) return FALSE;
  for (int i = 0; i < 8; ++i)
    if (name[i] < '0' || name[i] > '9') return FALSE;
  return TRUE;
}

int CProgramLog::RemoveOtherLogs(LPCSTR lpszKeep) {
  CString keep(lpszKeep ? lpszKeep : "");
  ConvertSlashToBackSlash(keep);
  const CString folder = GetCurrentDirectoryA();
  int removed = 0;
  WIN32_FIND_DATA found{};
  HANDLE hFind = ::FindFirstFile(".\\*.tmp", &found);
  if (hFind == INVALID_HANDLE_VALUE) return 0;
  do {
    if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
    // Only the logs' own names: other programs' temporary files stay.
    if (!IsLogFileName(found.cFileName)) continue;
    CString path = folder + "\\" + found.cFileName;
    ConvertSlashToBackSlash(path);
    if (path.CompareNoCase(keep) == 0) continue;
    if (::DeleteFile(path)) ++removed;
  } while (::FindNextFile(hFind, &found));
  ::FindClose(hFind);
  return removed;
}

BOOL CProgramLog::Open(LPCSTR lpszSwitchFile) {
  m_strFileName.Empty();
  CProfile profile(lpszSwitchFile ? lpszSwitchFile : kProgramLogSwitchFile, "Flag");
  if (profile.GetProfileIntA("OK", 0) <= 0) return FALSE;
  SYSTEMTIME now{};
  ::GetLocalTime(&now);
  m_strFileName = MakeFileName(now.wYear, now.wMonth, now.wDay);
  try {
    RemoveOtherLogs(m_strFileName);
  } catch (CException* e) {
    e->Delete();
  } catch (...) {
  }
  return TRUE;
}

CString CProgramLog::FormatLine(LPCSTR lpszText, const CStringArray* pSecrets) {
  SYSTEMTIME now{};
  ::GetLocalTime(&now);
  CString line;
  line.Format("[%02d:%02d:%02d] => ", now.wHour, now.wMinute, now.wSecond);
  line += MaskLogSecrets(lpszText, pSecrets);
  line += "\r\n";  // text-mode line end
  return line;
}

BOOL CProgramLog::Write(LPCSTR lpszText, const CStringArray* pSecrets) const {
  if (m_strFileName.IsEmpty() || !lpszText) return FALSE;
  const CString line = FormatLine(lpszText, pSecrets);
  CFile file;
  CFileException error;
  if (!file.Open(m_strFileName, CFile::modeCreate | CFile::modeNoTruncate | CFile::modeWrite | CFile::shareDenyWrite,
                 &error))
    return FALSE;
  try {
    file.SeekToEnd();
    // One write per line: a crash leaves at most the last line short, never earlier ones.
    file.Write(line.GetString(), (UINT)line.GetLength());
    file.Close();
  } catch (CException* e) {
    e->Delete();
    file.Abort();
    return FALSE;
  }
  return TRUE;
}

BOOL CProgramLog::Append(LPCSTR lpszText, const CStringArray* pSecrets) {
  if (m_strFileName.IsEmpty() || !lpszText) return FALSE;
  const CString line = FormatLine(lpszText, pSecrets);
  if (m_pHeld) {
    // Still the file of that name: a deleted one has no link left.
    BY_HANDLE_FILE_INFORMATION info{};
    if (!::GetFileInformationByHandle(m_pHeld.get(), &info) || info.nNumberOfLinks == 0) m_pHeld.reset();
  }
  if (!m_pHeld) {
    HANDLE h = ::CreateFile(m_strFileName, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                            nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return FALSE;
    m_pHeld = std::shared_ptr<void>(h, [](void* p) { ::CloseHandle(p); });
  }
  // One write per line, at the end of the file whatever else wrote there: a crash leaves at
  // most the last line short, never earlier ones.
  DWORD nWritten = 0;
  const DWORD nLength = static_cast<DWORD>(line.GetLength());
  if (!::WriteFile(m_pHeld.get(), line.GetString(), nLength, &nWritten, nullptr) || nWritten != nLength) {
    m_pHeld.reset();  // the next line opens the file again
    return FALSE;
  }
  return TRUE;
}

// ---------------------------------------------------------------------------------------
// The main frame's side: the file name it keeps and messages 1538 and 1537.

void CMainFrame::OpenProgramLog() {
  auto log = std::make_shared<CProgramLog>();
  log->Open();
  m_strProgramLogFile = log->GetFileName();
  m_pProgramLog = log;
}

BOOL CMainFrame::WriteLog(LPCSTR lpszText) {
  if (m_strProgramLogFile.IsEmpty() || !lpszText) return FALSE;
  CStringArray secrets;
  CollectLogSecrets(m_MFData, secrets);
  // The frame's log keeps its file open between lines; a name set otherwise gets a log
  // of its own.
  if (!m_pProgramLog || m_pProgramLog->GetFileName() != m_strProgramLogFile)
    m_pProgramLog = std::make_shared<CProgramLog>(m_strProgramLogFile);
  return m_pProgramLog->Append(lpszText, &secrets);
}

LRESULT CMainFrame::OnWriteLog(WPARAM, LPARAM lParam) {
  return WriteLog(reinterpret_cast<LPCSTR>(lParam)) ? 1 : 0;
}

LRESULT CMainFrame::OnLogStringId(WPARAM, LPARAM lParam) {
  CString text;
  text.LoadString((UINT)lParam);  // a missing string writes an empty line
  WriteLog(text);
  return 0;
}
