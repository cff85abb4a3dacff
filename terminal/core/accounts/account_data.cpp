// The terminal's broker list, the registration file of further accounts, the keyed text
// lines both account files use, and the head of the account-check trade requests.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "basekit/cipher.h"
#include "core/accounts/account_data.h"
#include "gateway/commdef.h"
#include "gateway/exchapi.h"
#include "platform/atomicfile.h"
#include "platform/detail/paths.h"
#include "platform/winfile.h"
#include "platform/winprofile.h"
#include "widgetplus/accounts.h"

namespace {

constexpr LONG kRegistrationKey = 0x2D61;

std::vector<ACCT_BROKER_ENTRY>& BrokerList() {
  static std::vector<ACCT_BROKER_ENTRY> s_list;
  return s_list;
}

CString Trimmed(LPCSTR p) {
  CString s(p != nullptr ? p : "");
  s.Trim();
  return s;
}

CString TrimmedRight(const CString& s) {
  CString r(s);
  r.TrimRight();
  return r;
}

void PutText(char* pDst, size_t nSize, const CString& s) {
  std::memset(pDst, 0, nSize);
  const size_t n = static_cast<size_t>(s.GetLength()) < nSize - 1 ? static_cast<size_t>(s.GetLength()) : nSize - 1;
  std::memcpy(pDst, static_cast<LPCSTR>(s), n);
}

// Exact comparison; texts of 10 or more characters on their first 10.
BOOL SameTenChars(LPCSTR a, LPCSTR b) {
  const size_t na = std::strlen(a), nb = std::strlen(b);
  if (na >= 10 || nb >= 10) return std::strncmp(a, b, 10) == 0 && na >= 10 && nb >= 10;
  return std::strcmp(a, b) == 0;
}

// The whole file, shared for reading only.
BOOL ReadWholeFile(LPCSTR lpszPath, std::string& out) {
  HANDLE h = ::CreateFile(lpszPath, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                          nullptr);
  if (h == INVALID_HANDLE_VALUE) return FALSE;
  out.clear();
  char buffer[4096];
  DWORD nRead = 0;
  BOOL bOk = TRUE;
  while ((bOk = ::ReadFile(h, buffer, sizeof buffer, &nRead, nullptr)) && nRead > 0) out.append(buffer, nRead);
  ::CloseHandle(h);
  return bOk;
}

std::vector<CString> SplitLines(const std::string& content) {
  std::vector<CString> lines;
  size_t start = 0;
  while (start < content.size()) {
    size_t end = content.find('\n', start);
    if (end == std::string::npos) end = content.size();
    CString line(content.data() + start, static_cast<int>(end - start));
    line.Trim();
    if (!line.IsEmpty()) lines.push_back(line);
    start = end + 1;
  }
  return lines;
}

// The record text in its current positions: old records get "TIV0|" in front.
CString NormalisedRecord(const CString& text) {
  if (RecordField(text, 0).Find("TIV") >= 0) return text;
  return "TIV0|" + text;
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Keyed lines

CString AcctHexEncode(const void* pData, int nLength) {
  static const char kDigits[] = "0123456789abcdef";
  const auto* p = static_cast<const unsigned char*>(pData);
  CString out;
  for (int i = 0; i < nLength; ++i) {
    out += kDigits[p[i] >> 4];
    out += kDigits[p[i] & 15];
  }
  return out;
}

BOOL AcctHexDecode(const CString& text, CString& out) {
  out.Empty();
  const int n = text.GetLength();
  if (n % 2 != 0) return FALSE;
  auto digit = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  std::string bytes;
  for (int i = 0; i < n; i += 2) {
    const int hi = digit(text[i]), lo = digit(text[i + 1]);
    if (hi < 0 || lo < 0) return FALSE;
    bytes += static_cast<char>(hi * 16 + lo);
  }
  out = CString(bytes.data(), static_cast<int>(bytes.size()));
  return TRUE;
}

CString EncodeKeyedLine(const CString& text, LONG lKey) {
  std::string bytes(static_cast<LPCSTR>(text), text.GetLength());
  CZMCLibrary cipher;
  cipher.SetEncryptKey(lKey);
  cipher.Encryption(bytes.data(), static_cast<int>(bytes.size()), 1);
  CString line = AcctHexEncode(bytes.data(), static_cast<int>(bytes.size()));
  std::fill(bytes.begin(), bytes.end(), '\0');
  return line;
}

BOOL DecodeKeyedLine(const CString& line, LONG lKey, CString& out) {
  CString raw;
  if (!AcctHexDecode(line, raw)) return FALSE;
  std::string bytes(static_cast<LPCSTR>(raw), raw.GetLength());
  CZMCLibrary cipher;
  cipher.SetEncryptKey(lKey);
  cipher.Encryption(bytes.data(), static_cast<int>(bytes.size()), 0);
  out = CString(bytes.data(), static_cast<int>(bytes.size()));
  return TRUE;
}

CString RecordField(const CString& record, int nField) {
  int start = 0;
  for (int i = 0; i < nField; ++i) {
    start = record.Find('|', start);
    if (start < 0) return CString();
    ++start;
  }
  const int end = record.Find('|', start);
  return end < 0 ? record.Mid(start) : record.Mid(start, end - start);
}

// ---------------------------------------------------------------------------------------
// Broker list

CString ACCT_OWNER::OwnerKey(BOOL bOld) const {
  CString account(strAccount);
  const int nZero = account.Find('\0');
  if (nZero >= 0) account = account.Left(nZero);
  CString key = TrimmedRight(strBroker) + "_" + TrimmedRight(account);
  if (!bOld) key += "_" + TrimmedRight(strSite);
  return key;
}

CString GetBrokerApiKind(LPCSTR lpszSite) {
  char value[261] = {};
  ::GetPrivateProfileString(lpszSite, "ApiKind", "", value, sizeof value, ".\\SysFiles\\Default\\Brokers.ini");
  return Trimmed(value);
}

void LoadTerminalBrokerList(const ACCT_OWNER& owner) {
  std::vector<ACCT_BROKER_ENTRY>& list = BrokerList();
  if (!list.empty()) return;
  LPCSTR path = owner.cListLetter == 'C' ? ".\\SysFiles\\default\\BrokerListCha.ini"
                                         : ".\\SysFiles\\default\\BrokerListKor.ini";
  const CString apiKind = GetBrokerApiKind(TrimmedRight(owner.strSite));
  const UINT nCount = ::GetPrivateProfileInt("Info", "Count", 0, path);
  for (UINT i = 1; i <= nCount && i < 10000; ++i) {
    char key[16], value[101] = {};
    std::snprintf(key, sizeof key, "Broker%03u", i);
    ::GetPrivateProfileString("Info", key, "", value, sizeof value, path);
    const CString text(value);
    const CString code = Trimmed(RecordField(text, 0)), letter = Trimmed(RecordField(text, 1));
    const CString name = Trimmed(RecordField(text, 2)), site = Trimmed(RecordField(text, 3));
    if (code.IsEmpty() || name.IsEmpty() || site.IsEmpty()) continue;
    if (letter.GetLength() != 1 || letter[0] != owner.cSimLetter) continue;
    if (GetBrokerApiKind(site).CompareNoCase(apiKind) != 0) continue;
    ACCT_BROKER_ENTRY entry;
    PutText(entry.szCode, sizeof entry.szCode, code);
    PutText(entry.szName, sizeof entry.szName, name);
    PutText(entry.szSite, sizeof entry.szSite, site);
    list.push_back(entry);
  }
}

void FreeTerminalBrokerList() {
  std::vector<ACCT_BROKER_ENTRY>().swap(BrokerList());
}

int GetTerminalBrokerCount() { return static_cast<int>(BrokerList().size()); }

const ACCT_BROKER_ENTRY* GetTerminalBroker(int nIndex) {
  if (nIndex < 0 || nIndex >= GetTerminalBrokerCount()) return nullptr;
  return &BrokerList()[static_cast<size_t>(nIndex)];
}

const ACCT_BROKER_ENTRY* FindBrokerEntry(LPCSTR lpszCode, LPCSTR lpszSite) {
  for (const ACCT_BROKER_ENTRY& e : BrokerList())
    if (SameTenChars(e.szCode, lpszCode) && SameTenChars(e.szSite, lpszSite)) return &e;
  return nullptr;
}

// ---------------------------------------------------------------------------------------
// Registration file

BOOL ReadRegisteredAccounts(const ACCT_OWNER& owner, BOOL bAllOwners, CStringArray& records, LPCSTR lpszPath) {
  records.RemoveAll();
  LoadTerminalBrokerList(owner);
  std::string content;
  if (!ReadWholeFile(lpszPath, content)) return FALSE;
  const CString key = owner.OwnerKey(FALSE), oldKey = owner.OwnerKey(TRUE);
  for (const CString& line : SplitLines(content)) {
    CString plain;
    try {
      if (!DecodeKeyedLine(line, kRegistrationKey, plain)) continue;  // not a record: skipped
    } catch (CException* e) {
      e->Delete();
      return FALSE;
    }
    const CString record = NormalisedRecord(plain);
    if (bAllOwners) {
      records.Add(record);
      continue;
    }
    const ACCT_BROKER_ENTRY* pEntry = FindBrokerEntry(RecordField(record, 2), RecordField(record, 4));
    if (pEntry == nullptr) continue;
    // A record belongs to this log-in only when its owner key is this log-in's, whole.
    const CString form = RecordField(record, 0), recordOwner = RecordField(record, 1);
    if (form == "TIV0") {
      if (recordOwner == oldKey) records.Add(record + "|" + TrimmedRight(pEntry->szSite));
    } else if (form == "TIV1") {
      if (recordOwner == key) records.Add(record);
    }
  }
  return TRUE;
}

BOOL WriteRegisteredAccounts(const ACCT_OWNER& owner, const CStringArray& rows, LPCSTR lpszPath) {
  CStringArray records;
  ReadRegisteredAccounts(owner, TRUE, records, lpszPath);
  const CString key = owner.OwnerKey(FALSE), oldKey = owner.OwnerKey(TRUE);
  for (INT_PTR i = records.GetSize() - 1; i >= 0; --i) {
    const CString form = RecordField(records[i], 0), recordOwner = RecordField(records[i], 1);
    if (form == "TIV1" ? recordOwner == key : recordOwner == oldKey) records.RemoveAt(i);
  }
  for (INT_PTR i = 0; i < rows.GetSize(); ++i) {
    const CString broker = TrimmedRight(RecordField(rows[i], 0)), account = RecordField(rows[i], 1);
    const CString site = TrimmedRight(RecordField(rows[i], 2));
    records.Add("TIV1|" + key + "|" + broker + "|" + account + "|" + site);
  }
  std::string content;
  try {
    for (INT_PTR i = 0; i < records.GetSize(); ++i) {
      CString record = records[i];
      // Old records go back in the form they were read in.
      if (RecordField(record, 0) == "TIV0") record = record.Mid(5);
      const CString line = EncodeKeyedLine(record, kRegistrationKey);
      content.append(static_cast<LPCSTR>(line), line.GetLength());
      content += '\n';
    }
  } catch (CException* e) {
    e->Delete();
    return FALSE;
  }
  ::CreateDirectory(".\\SysFiles", nullptr);
  ::CreateDirectory(".\\SysFiles\\User", nullptr);
  return platform::WriteFileAtomically(platform::ResolvePath(lpszPath), content) ? TRUE : FALSE;
}

// ---------------------------------------------------------------------------------------
// Check requests

void InitTradeRequest(REQ_TRADE& req) {
  std::memset(&req, ' ', sizeof req);
  const int two = 2, one = 1;
  std::memcpy(req.szHead0, &two, 4);
  std::memcpy(req.szHead0 + 4, &one, 4);
  req.szHead0[8] = 'N';
  req.nReqWnd = 0;
  req.nTrCode = 0;
  req.nValue1 = req.nValue2 = req.nValue3 = 0;
  req.nValue4 = 0;
  std::memset(req.szBrokerID, 0, sizeof req.szBrokerID);
  std::memset(req.szUserID, 0, sizeof req.szUserID);
  req.nBodyLen = 0;
  req.pBody = nullptr;
}

void BuildAccountCheck(REQ_TRADE& req, BYTE* pBody, char cKind, HWND hAsker, HWND hMain, int nRow,
                       const ACCT_CHECK_FIELDS& f, const char* pszPassword, int nRequestNo) {
  static_assert(sizeof(CTPApiLoginInfo) == 118, "the check body is 118 bytes");
  InitTradeRequest(req);
  req.szReqTag[0] = cKind;
  char hex[16];
  std::snprintf(hex, sizeof hex, "%08X", static_cast<unsigned>(reinterpret_cast<uintptr_t>(hAsker)));
  std::memcpy(req.szReqTag + 1, hex, std::strlen(hex) < 8 ? std::strlen(hex) : 8);
  req.nReqWnd = static_cast<int>(reinterpret_cast<intptr_t>(hMain));
  req.nTrCode = kTrAccountCheck;
  req.nValue3 = nRow;

  CTPApiLoginInfo info;
  std::memset(&info, 0, sizeof info);
  info.nSessionType = 3;
  info.nApiSide = 2;
  const int32_t nNumber = cKind == '\t' ? -1 : nRequestNo;
  std::memcpy(info.szZero, &nNumber, sizeof nNumber);
  // Registration checks fill one character less into every field but the code.
  const int cut = cKind == '\t' ? 1 : 0;
  auto put = [](char* pDst, int nWidth, const char* s, size_t nLength) {
    std::memcpy(pDst, s, nLength < static_cast<size_t>(nWidth) ? nLength : static_cast<size_t>(nWidth));
  };
  auto putText = [&put](char* pDst, int nWidth, const CString& s) {
    put(pDst, nWidth, static_cast<LPCSTR>(s), static_cast<size_t>(s.GetLength()));
  };
  putText(info.szBrokerID, 11 - cut, f.strBroker);
  putText(info.szUserID, 16 - cut, f.strAccount);
  put(info.szPassword, 41 - cut, pszPassword != nullptr ? pszPassword : "",
      pszPassword != nullptr ? std::strlen(pszPassword) : 0);
  putText(info.szUserProductInfo, 11 - cut, f.strProduct);
  putText(info.szAuthCode, 16, f.strAuthCode);
  putText(info.szSiteID, 10 - cut, f.strSite);
  std::memcpy(pBody, &info, sizeof info);
  std::memcpy(req.szBrokerID, info.szBrokerID, sizeof req.szBrokerID);
  std::memcpy(req.szUserID, info.szUserID, sizeof req.szUserID);
  WpSecureZero(&info, sizeof info);
  req.nBodyLen = static_cast<int>(sizeof info);
  req.pBody = pBody;
}
