#include "core/mainframe/frame_data.h"

#include <cstdlib>
#include <cstring>
#include <vector>

#include "basekit/convert.h"
#include "basekit/datasecurity.h"
#include "basekit/passwordstore.h"
#include "platform/afxfile.h"

// ---------------------------------------------------------------------------------------
// Records

void LOGIN_INFO_BLOCK::Init() {
  std::memset(this, 0, sizeof(*this));
  cQuoteOnly = 'N';
  cSysEdu = '0';
  cReg = 'N';
  cMode = 'N';
  cMultiMode = 'Y';
  nMultiCount = 0;
}

void SetSetupText(char*& field, LPCSTR text) {
  if (text == nullptr) text = "";
  size_t n = std::strlen(text);
  char* copy = new char[n + 1];
  std::memcpy(copy, text, n + 1);
  delete[] field;
  field = copy;
}

void InitSetupInfo(SETUP_INFO& s) {
  std::memset(&s, 0, sizeof(s));
  s.SecTime = 0;
  s.ShowLastScreen = 1;
  s.AlwaysScreen = 1;
  s.ShowUserScreen = 0;
  s.UseOneClickCode = 1;
  s.ScreenLink = 1;
  s.ShowTrayICon = 1;
  s.ShowTraySignal = 1;
  s.TopmostAlertNotice = 1;
  s.ShowErrorMsg = 1;
  s.UseServerTime = 1;
  s.TopmostNetErrorMsg = 1;
  s.UseNetErrorSnd = 1;
  s.UserDefineScreen = -1;
  s.FirstTickDelay = 0;
  SetSetupText(s.NetErrorSndPath, "");
  s.UseReLogin = 0;
  s.ReLoginStartTime_Number = 85000;
  s.ReLoginEndTime_Number = 153000;
  s.StrikePriceSort = 0;
  s.BackColor = 0xAE9990;
  s.CheckPicture = 1;
  SetSetupText(s.PicturePath, "");
  s.ScreenColorSel = 0;
  s.AllCheck = s.ScreenCheck = s.ToolbarCheck = s.TickerCheck = 1;
  s.AccelCheck = s.BackCheck = s.BaseCheck = s.MenuCheck = 1;
  s.Check_Accel = 1;
  s.Check_Ctrl = 1;
  s.Check_Shift = 0;
  s.Check_AccelEscKeyUse = 1;
  s.Check_AccelHomeKeyUse = 1;
  s.MainTB_Version = 0;
  s.MainTB_DoubleLine = 0;
  s.TotalCount = 6;
  for (int i = 0; i < 6; ++i) {
    s.Index[i] = i;
    s.Show[i] = 1;
  }
  s.SelectScreenMode = 0;
  s.NewScreenCouple = 0;
  s.VirtualScreenCouple = 1;
  s.ScreenModeSpare1 = 0;
  s.ScreenModeSpare2 = 1;
  s.UseMode = 2;
  s.ConChange = 0;
  s.ConDay = 1;
  s.ConPer = 0;
}

void FreeSetupInfo(SETUP_INFO& s) {
  delete[] s.NetErrorSndPath;
  s.NetErrorSndPath = nullptr;
  delete[] s.PicturePath;
  s.PicturePath = nullptr;
}

void CopySetupInfo(SETUP_INFO& dst, const SETUP_INFO& src) {
  if (&dst == &src) return;
  FreeSetupInfo(dst);
  std::memcpy(&dst, &src, sizeof(dst));
  dst.NetErrorSndPath = nullptr;
  dst.PicturePath = nullptr;
  SetSetupText(dst.NetErrorSndPath, src.NetErrorSndPath);
  SetSetupText(dst.PicturePath, src.PicturePath);
}

int SiteKindOfName(const char* pSiteName, int nWidth) {
  char name[16] = {};
  int n = nWidth < 15 ? nWidth : 15;
  std::memcpy(name, pSiteName, (size_t)n);
  if (std::strncmp(name, "tiv", 3) == 0) return 0;
  if (std::strncmp(name, "dtiv", 4) == 0) return 1;
  if (std::strncmp(name, "ttiv", 4) == 0) return 2;
  return -1;
}

unsigned AccountNumberKindFlag(const char* pNumber, int nWidth) {
  int n = 0;
  while (n < nWidth && pNumber[n] != '\0') ++n;
  if (n < 5) return ACC_KIND_FLAG_1;
  char a = pNumber[3], b = pNumber[4];
  if (a == '3' && b == '1') return ACC_KIND_FLAG_2;
  if (a == '1' && b == '1') return ACC_KIND_FLAG_3;
  if (a == '4' && b == '5') return ACC_KIND_FLAG_5;
  if (a == '4' && (b == '6' || b == '7')) return ACC_KIND_FLAG_6;
  return ACC_KIND_FLAG_1;
}

namespace {

// The account number a message gives as text, blanks trimmed; at most 15 characters
// take part, as in a record.
CString GivenNumber(const char* pszNumber) {
  if (pszNumber == nullptr) return CString();
  return FieldText(pszNumber, 15, FieldTrim::Spaces);
}

bool SameNumber(const ACCOUNT_RECORD& rec, const CString& number) {
  return !number.IsEmpty() && FieldText(rec.szAccNo, 15, FieldTrim::Spaces) == number;
}

void CopyFieldText(char* pOut, const char* pField, int nWidth) {
  int n = 0;
  while (n < nWidth && pField[n] != '\0') ++n;
  std::memcpy(pOut, pField, (size_t)n);
  pOut[n] = 0;
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// One line of the saved account list: hexadecimal text, descrambled up to its first zero
// byte. False for text that is not hexadecimal.
bool DecodeAccLine(CString line, LONG lKey, std::vector<char>& out) {
  line.Trim();
  out.clear();
  int len = line.GetLength();
  if (len % 2 != 0) return false;
  for (int i = 0; i < len; i += 2) {
    int hi = HexValue(line[i]), lo = HexValue(line[i + 1]);
    if (hi < 0 || lo < 0) return false;
    char b = (char)(hi * 16 + lo);
    if (b == 0) break;
    out.push_back(b);
  }
  if (!out.empty()) DataSecurity(out.data(), (int)out.size(), lKey, 0);
  return true;
}

}  // namespace

// ---------------------------------------------------------------------------------------
// CMainFrameData

CMainFrameData::CMainFrameData() {
  std::memset(&m_Session, 0, sizeof(m_Session));
  m_Session.login.Init();
  m_SetupInfo.NetErrorSndPath = nullptr;
  m_SetupInfo.PicturePath = nullptr;
  InitSetupInfo(m_SetupInfo);
}

CMainFrameData::~CMainFrameData() {
  FreeAll();
  FreeSetupInfo(m_SetupInfo);
  passwordstore::Remove(passwordstore::kLogIn);
  passwordstore::Remove(passwordstore::kUser);
}

void CMainFrameData::FreeAll() {
  for (int i = 0; m_AccTable.pRecords != nullptr && i < m_AccTable.nCount; ++i)
    passwordstore::Remove(passwordstore::AccountName(m_AccTable.pRecords[i].szAccNo));
  delete[] m_AccTable.pRecords;
  m_AccTable.pRecords = nullptr;
  m_AccTable.nCount = 0;
  for (INT_PTR i = 0; i < m_AddedAccounts.GetSize(); ++i) delete static_cast<ACCOUNT_RECORD*>(m_AddedAccounts[i]);
  m_AddedAccounts.RemoveAll();
  delete[] m_Session.pProducts;
  m_Session.pProducts = nullptr;
  m_Session.nProductCount = 0;
}

void CMainFrameData::SetProducts(const PRODUCT_ENTRY* pEntries, int nCount) {
  delete[] m_Session.pProducts;
  m_Session.pProducts = nullptr;
  m_Session.nProductCount = 0;
  if (pEntries == nullptr || nCount <= 0) return;
  m_Session.pProducts = new PRODUCT_ENTRY[(size_t)nCount];
  std::memcpy(m_Session.pProducts, pEntries, sizeof(PRODUCT_ENTRY) * (size_t)nCount);
  m_Session.nProductCount = nCount;
}

int CMainFrameData::SetAccountList(const ACCOUNT_RECORD* pRecords, int nCount, int nFlag) {
  if (pRecords == nullptr) return -1;
  if (nCount < 0) nCount = 0;
  std::vector<ACCOUNT_RECORD> list((size_t)nCount);
  // The passwords stay in the password store under the account numbers: a given record's
  // password goes there, the table's records carry none.
  std::vector<CString> kept;
  for (int i = 0; i < nCount; ++i) {
    const ACCOUNT_RECORD& given = pRecords[i];
    const ACCOUNT_RECORD* stored = nullptr;
    for (int j = 0; j < m_AccTable.nCount; ++j) {
      if (std::memcmp(m_AccTable.pRecords[j].szAccNo, given.szAccNo, sizeof(given.szAccNo)) == 0) {
        stored = &m_AccTable.pRecords[j];
        break;
      }
    }
    const CString name = passwordstore::AccountName(given.szAccNo);
    if (stored != nullptr) {
      list[(size_t)i] = *stored;
      if (nFlag == 1) {
        passwordstore::Set(name, given.szPassword, sizeof(given.szPassword));
        std::memcpy(list[(size_t)i].szAccName, given.szAccName, sizeof(given.szAccName));
      }
    } else {
      list[(size_t)i] = given;
      passwordstore::Set(name, given.szPassword, sizeof(given.szPassword));
    }
    WpSecureZero(list[(size_t)i].szPassword, sizeof(list[(size_t)i].szPassword));
    list[(size_t)i].cKind = '3';
    kept.push_back(name);
  }
  // The passwords of accounts that leave the table go with them.
  for (int j = 0; j < m_AccTable.nCount; ++j) {
    const CString name = passwordstore::AccountName(m_AccTable.pRecords[j].szAccNo);
    bool stays = false;
    for (const CString& k : kept) stays = stays || k == name;
    if (!stays) passwordstore::Remove(name);
  }
  ACCOUNT_RECORD* old = m_AccTable.pRecords;
  ACCOUNT_RECORD* fresh = nullptr;
  if (nCount > 0) {
    fresh = new ACCOUNT_RECORD[(size_t)nCount];
    std::memcpy(fresh, list.data(), sizeof(ACCOUNT_RECORD) * (size_t)nCount);
  }
  if (old != nullptr) {
    WpSecureZero(old, sizeof(ACCOUNT_RECORD) * (size_t)m_AccTable.nCount);
    delete[] old;
  }
  if (!list.empty()) WpSecureZero(list.data(), sizeof(ACCOUNT_RECORD) * list.size());
  m_AccTable.pRecords = fresh;
  m_AccTable.nCount = nCount;
  return 0;
}

int CMainFrameData::FindRecord(const char* pszNumber) const {
  CString number = GivenNumber(pszNumber);
  if (number.IsEmpty()) return -1;
  for (int i = 0; i < m_AccTable.nCount; ++i)
    if (SameNumber(m_AccTable.pRecords[i], number)) return i;
  return -1;
}

ACCOUNT_RECORD* CMainFrameData::CheckAccount(const char* pszNumber) {
  int i = FindRecord(pszNumber);
  if (i >= 0) return &m_AccTable.pRecords[i];
  if (m_Session.login.cServerKind != 'S') return nullptr;
  CString number = GivenNumber(pszNumber);
  for (INT_PTR k = 0; k < m_AddedAccounts.GetSize(); ++k) {
    auto* rec = static_cast<ACCOUNT_RECORD*>(m_AddedAccounts[k]);
    if (SameNumber(*rec, number)) return rec;
  }
  return nullptr;
}

void CMainFrameData::AddAccountDetail(const ACCOUNT_RECORD* pRecord) {
  if (pRecord == nullptr) return;
  for (INT_PTR k = 0; k < m_AddedAccounts.GetSize(); ++k) {
    auto* rec = static_cast<ACCOUNT_RECORD*>(m_AddedAccounts[k]);
    if (std::memcmp(rec->szAccNo, pRecord->szAccNo, sizeof(rec->szAccNo)) == 0) return;
  }
  m_AddedAccounts.Add(new ACCOUNT_RECORD(*pRecord));
}

int CMainFrameData::GetAccountPassword(char* pOut, const char* pszNumber) {
  int i = FindRecord(pszNumber);
  if (i < 0) return 0;
  const CString name = passwordstore::AccountName(m_AccTable.pRecords[i].szAccNo);
  if (pOut != nullptr) passwordstore::CopyTo(name, pOut, passwordstore::kMaxChars + 1);
  return (BYTE)passwordstore::FirstChar(name);
}

int CMainFrameData::GetAccountName(char* pOut, const char* pszNumber) {
  int i = FindRecord(pszNumber);
  if (i < 0) return 0;
  const ACCOUNT_RECORD& rec = m_AccTable.pRecords[i];
  if (pOut != nullptr) CopyFieldText(pOut, rec.szAccName, (int)sizeof(rec.szAccName));
  return (BYTE)rec.szAccName[0];
}

int CMainFrameData::IsAccountMarked(const char* pNumber) {
  int i = FindRecord(pNumber);
  return (i >= 0 && m_AccTable.pRecords[i].cStatus[3] == 'Y') ? 1 : 0;
}

void CMainFrameData::GetAccountsWithPassword(int bFill, CPtrArray* pArray) {
  if (pArray == nullptr) return;
  pArray->RemoveAll();
  if (!bFill) return;
  for (int i = 0; i < m_AccTable.nCount; ++i) {
    ACCOUNT_RECORD& rec = m_AccTable.pRecords[i];
    if (rec.cKind == '3' && passwordstore::Has(passwordstore::AccountName(rec.szAccNo))) pArray->Add(&rec);
  }
}

void CMainFrameData::GetAccountString(unsigned nFlags, char* pOut) {
  if (pOut == nullptr) return;
  for (int i = 0; i < m_AccTable.nCount; ++i) {
    const ACCOUNT_RECORD& rec = m_AccTable.pRecords[i];
    if (rec.cKind != '1' && rec.cKind != '2' && rec.cKind != '3') continue;
    if (KejaKindBit(rec.cKind) & nFlags) {
      std::memcpy(pOut, rec.szAccNo, sizeof(rec.szAccNo));
      return;
    }
  }
}

void CMainFrameData::GetAccountInfo(unsigned nFlags, char* pInOut) {
  if (pInOut == nullptr) return;
  CString given = FieldText(pInOut, 15, FieldTrim::Spaces);
  if (!(AccountNumberKindFlag(pInOut, 15) & nFlags)) given.Empty();
  const bool simulation = m_Session.login.cServerKind == 'S';
  const ACCOUNT_RECORD* candidate = nullptr;
  for (int i = 0; i < m_AccTable.nCount; ++i) {
    const ACCOUNT_RECORD& rec = m_AccTable.pRecords[i];
    const CString name = passwordstore::AccountName(rec.szAccNo);
    if (passwordstore::FirstChar(name) == '\0') continue;
    bool noPassword = !passwordstore::Has(name);
    if (!(simulation && noPassword) && (KejaKindBit(rec.cKind) & nFlags)) candidate = &rec;
    if (!given.IsEmpty() && FieldText(rec.szAccNo, 15, FieldTrim::Spaces).CompareNoCase(given) == 0) return;
  }
  if (candidate != nullptr) std::memcpy(pInOut, candidate->szAccNo, sizeof(candidate->szAccNo));
}

char* CMainFrameData::GetAccountBroker(const char* pszNumber) {
  if (pszNumber == nullptr) return m_Session.login.szBrokerID;
  int i = FindRecord(pszNumber);
  return i >= 0 ? m_AccTable.pRecords[i].szBrokerID : nullptr;
}

char* CMainFrameData::FindProductField(const char* pszSite, bool bAuthCode) {
  if (pszSite == nullptr) return nullptr;
  CString site(pszSite);
  site.Trim(' ');
  for (int i = 0; i < m_Session.nProductCount; ++i) {
    PRODUCT_ENTRY& e = m_Session.pProducts[i];
    if (FieldText(e.szSiteName, (int)sizeof(e.szSiteName), FieldTrim::Spaces).CompareNoCase(site) == 0)
      return bAuthCode ? e.szAuthCode : e.szProductID;
  }
  return nullptr;
}

int CMainFrameData::GetSiteKind() const {
  return SiteKindOfName(m_Session.servers[0].szSiteName, (int)sizeof(m_Session.servers[0].szSiteName));
}

ACCMANAGER_LOAD_RESULT CMainFrameData::LoadAccManagerFile(LPCSTR lpszPath, CFileException* pError, const LONG* pKey) {
  if (lpszPath == nullptr) lpszPath = ACCMANAGER_FILE_PATH;
  if (::GetFileAttributesA(lpszPath) == INVALID_FILE_ATTRIBUTES) return ACCMANAGER_NO_FILE;
  CStdioFile file;
  if (!file.Open(lpszPath, CFile::modeRead | CFile::shareDenyWrite | CFile::typeText, pError))
    return ACCMANAGER_OPEN_FAILED;
  LONG lKey = 0;
  if (pKey != nullptr)
    lKey = *pKey;
  else if (!GetDataSecurityKey(ACCMANAGER_FILE_KEY, lKey))
    return ACCMANAGER_BAD;

  CStringArray lines;
  CString line;
  while (file.ReadString(line)) lines.Add(line);
  file.Close();
  if (lines.GetSize() < 2) return ACCMANAGER_BAD;

  std::vector<char> text;
  if (!DecodeAccLine(lines[0], lKey, text)) return ACCMANAGER_BAD;
  CString owner(m_Session.login.szLoginID, (int)strnlen(m_Session.login.szLoginID, 15));
  owner.TrimRight(' ');
  if (text.size() < (size_t)owner.GetLength() ||
      std::memcmp(text.data(), (LPCSTR)owner, (size_t)owner.GetLength()) != 0)
    return ACCMANAGER_BAD;

  std::vector<ACCOUNT_RECORD> records;
  for (INT_PTR i = 1; i < lines.GetSize(); ++i) {
    if (!DecodeAccLine(lines[i], lKey, text) || text.size() != 209) {
      WpSecureZero(text.data(), text.size());
      return ACCMANAGER_BAD;
    }
    ACCOUNT_RECORD rec;
    std::memset(&rec, ' ', sizeof(rec));
    std::memcpy(rec.szAccNo, text.data(), sizeof(rec.szAccNo));
    std::memcpy(rec.szAccName, text.data() + sizeof(rec.szAccNo), sizeof(rec.szAccName));
    records.push_back(rec);
  }
  WpSecureZero(text.data(), text.size());
  if (SetAccountList(records.data(), (int)records.size(), 0) != 0) return ACCMANAGER_BAD;
  return ACCMANAGER_LOADED;
}
