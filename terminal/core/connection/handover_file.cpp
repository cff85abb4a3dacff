// Reading and writing the log-in hand-over file; the product lookup and the account table.
#include "core/connection/handover_file.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "basekit/convert.h"
#include "basekit/datasecurity.h"
#include "basekit/passwordstore.h"
#include "platform/ownerfiles.h"
#include "platform/secrets.h"
#include "platform/winrandom.h"

namespace {

// A fixed-width field, cut at its first zero, trimmed on both sides.
CString Field(const char* p, int nWidth) { return FieldText(p, nWidth, FieldTrim::Spaces); }

// A decimal field ("  12", "-3"); 0 when it holds no number.
int NumberField(const char* p, int nWidth) {
  CString text = Field(p, nWidth);
  return std::atoi(text);
}

// Copies a field of the image into a block field: trimmed, zero-padded.
void PutTrimmed(char* pDst, int nDstWidth, const char* pSrc, int nSrcWidth) {
  // The temporary copy may hold personal text, so it is overwritten before its buffer is released;
  // GetBuffer gives access to the characters and ReleaseBuffer(0) leaves an empty string.
  CString text = Field(pSrc, nSrcWidth);
  PutField(pDst, nDstWidth, text);
  WipeMemory(text.GetBuffer(0), static_cast<size_t>(text.GetLength()));
  text.ReleaseBuffer(0);
}

// Puts a field of the image into the password store: trimmed, never copied elsewhere.
void StoreTrimmed(LPCSTR lpszName, const char* pSrc, int nSrcWidth) {
  // Works on offsets into the image so that no temporary string holds the password. A field "  ab
  // " gives begin 2 and end 4, so two bytes are stored; a field of spaces ends with begin equal to
  // end and passes length 0.
  int begin = 0, end = 0;
  while (end < nSrcWidth && pSrc[end] != '\0') ++end;
  while (begin < end && pSrc[begin] == ' ') ++begin;
  while (end > begin && pSrc[end - 1] == ' ') --end;
  passwordstore::Set(lpszName, pSrc + begin, static_cast<size_t>(end - begin));
}

// Folds anything but a capital 'Y', a zero byte included, to 'N'.
char YesNo(char c) { return c == 'Y' ? 'Y' : 'N'; }

}  // namespace

void PutField(char* pField, int nWidth, LPCSTR lpszText) {
  std::memset(pField, 0, static_cast<size_t>(nWidth));
  // The field is cleared before this test, so a null text leaves it all zeros instead of keeping
  // its old content.
  if (lpszText == nullptr) return;
  size_t n = std::strlen(lpszText);
  if (n > static_cast<size_t>(nWidth)) n = static_cast<size_t>(nWidth);
  std::memcpy(pField, lpszText, n);
}

void WipeMemory(void* p, size_t n) { platform::SecureWipe(p, n); }

// Reads the image by fixed offsets: the head, the optional user part, the product entries, then
// the text tail. Each length test in the head and user part is the end offset of the field it
// guards, so a truncated image fills whole fields and leaves the later ones alone. Example: 60
// bytes reach the channel and server kind (56 and 57) but not the broker, which needs 67.
void ParseHandoverImage(const char* pImage, int nLength, CMainFrameData& data, HANDOVER_RESULT& result,
                        CStringArray* pLog) {
  result = HANDOVER_RESULT{};
  // A null image or a negative length counts as empty: the guards below then fail, and just the
  // result and the settings after the tail are written.
  if (pImage == nullptr || nLength < 0) nLength = 0;
  SESSION_BLOCK& s = data.m_Session;
  LOGIN_INFO_BLOCK& login = s.login;
  auto log = [pLog](const CString& line) {
    if (pLog != nullptr) pLog->Add(line);
  };
  CString line;

  // The fixed head; a short image fills what it reaches.
  if (nLength >= 15) PutTrimmed(login.szLoginID, 15, pImage, 15);
  // The passwords go to the password store; the block's fields stay empty.
  if (nLength >= 55) StoreTrimmed(passwordstore::kLogIn, pImage + 15, 40);
  if (nLength >= 56) login.cChannel = pImage[55];
  if (nLength >= 57) login.cServerKind = pImage[56] == 'Y' ? 'S' : 'C';
  if (nLength >= 67) PutTrimmed(login.szBrokerID, 10, pImage + 57, 10);
  if (nLength >= 68) result.cMedia = pImage[67];
  if (nLength >= 69) result.cProgram = pImage[68];
  if (nLength >= 79) PutTrimmed(login.szSiteID, 10, pImage + 69, 10);
  // Zero bytes are shown as blanks, because a zero inside the line would end it early for whoever
  // reads it as a C string.
  line.Format("Media kind[%c] program kind[%c]", result.cMedia ? result.cMedia : ' ',
              result.cProgram ? result.cProgram : ' ');
  log(line);

  // The size decides whether a user part exists and is logged, but it places nothing: the tail's
  // position comes from the product count. Without a user part the tail starts right after the
  // head, at 104.
  int nSize = nLength >= kHandoverHeadSize ? NumberField(pImage + kHandoverUserSizeAt, 6) : 0;
  int nPos = kHandoverHeadSize;
  if (nSize > 0) {
    result.nUserSize = nSize;
    const char* u = pImage;
    if (nLength >= 119) PutTrimmed(login.szID, 15, u + 104, 15);
    if (nLength >= 160) StoreTrimmed(passwordstore::kUser, u + 120, 40);
    if (nLength >= 164) std::memcpy(login.szLevel, u + 160, 4);
    // The two flags arrive alike as '1' or something else but are kept differently: this one as
    // '1'/'0', the next as 'Y'/'N'.
    if (nLength >= 165) login.cSysEdu = u[164] == '1' ? '1' : '0';
    if (nLength >= 166) login.cReg = u[165] == '1' ? 'Y' : 'N';
    if (nLength >= 167) login.cMultiMode = YesNo(u[166]);
    if (nLength >= 171) login.nMultiCount = NumberField(u + 167, 4);
    int nCount = nLength >= 188 ? NumberField(u + 184, 4) : 0;
    if (nCount < 0) nCount = 0;
    // Only the entries that are really there.
    int nAvail = nLength > kHandoverProductsAt ? (nLength - kHandoverProductsAt) / kHandoverProductSize : 0;
    // The declared count is not trusted for copying. With 300 bytes, (300 - 188) / 47 gives 2
    // whole entries, so a count of 5 stores 2.
    int nStored = nCount < nAvail ? nCount : nAvail;
    std::vector<PRODUCT_ENTRY> products(static_cast<size_t>(nStored));
    for (int i = 0; i < nStored; ++i) {
      // Copies raw bytes over the struct, so PRODUCT_ENTRY must keep the image's field order and
      // have no padding within its 47 bytes.
      std::memcpy(&products[static_cast<size_t>(i)], u + kHandoverProductsAt + i * kHandoverProductSize,
                  kHandoverProductSize);
    }
    data.SetProducts(products.empty() ? nullptr : products.data(), nStored);
    // The entries carry authentication codes, so the local array is wiped. The log loop below
    // reads s.pProducts after this, so that table must not point into this array.
    if (!products.empty()) WipeMemory(products.data(), products.size() * sizeof(PRODUCT_ENTRY));
    result.nProducts = nStored;

    // The level fills its four bytes without a terminating zero, hence the explicit length.
    CString level(login.szLevel, 4);
    line.Format("Size[%d] Level[%s] ID[%s] SysEdu[%c] Reg[%c]", nSize, (LPCSTR)level,
                (LPCSTR)Field(login.szID, 15), login.cSysEdu ? login.cSysEdu : ' ', login.cReg ? login.cReg : ' ');
    log(line);
    line.Format("MultiMode[%c] MultiCount[%d] ProductIDCount[%d]", login.cMultiMode ? login.cMultiMode : ' ',
                login.nMultiCount, nCount);
    log(line);
    for (int i = 0; i < nStored; ++i) {
      const PRODUCT_ENTRY& e = s.pProducts[i];
      line.Format("[%d] Site[%s] Broker[%s] Simul[%c] ProductID[%s]", i, (LPCSTR)Field(e.szSiteName, 10),
                  (LPCSTR)Field(e.szBrokerID, 10), e.cSimulation == 'Y' ? 'Y' : 'N',
                  (LPCSTR)Field(e.szProductID, 10));
      log(line);
    }
    // Uses the declared count, not the stored one. With 300 bytes, a count of 2 puts the tail at
    // 282 with 18 bytes left; a count of 5 gives 423, past the end, and no tail is read.
    nPos = kHandoverProductsAt + nCount * kHandoverProductSize;
  }

  // The tail: address|port|mode|name|sub-connections.
  int nSub = 0;
  // A remainder of six bytes or fewer is not taken as a tail; the server address, port, mode and
  // name then keep their earlier values.
  if (nPos >= 0 && nLength - nPos > 6) {
    result.bTail = TRUE;
    CString tail(pImage + nPos, nLength - nPos);
    CString fields[5];
    int nField = 0, nStart = 0;
    // Runs one step past the last character so that the final field is closed without a '|' behind
    // it. "h|90|Y|n|2" gives five fields; missing ones stay empty, and text after a fifth '|' is
    // ignored.
    for (int i = 0; i <= tail.GetLength() && nField < 5; ++i) {
      if (i == tail.GetLength() || tail[i] == '|') {
        fields[nField++] = tail.Mid(nStart, i - nStart);
        nStart = i + 1;
      }
    }
    for (CString& f : fields) f.Trim();
    PutField(s.servers[0].szAddress, 20, fields[0].Left(20));
    PutField(s.servers[0].szPort, 5, fields[1].Left(5));
    // An empty or unknown mode becomes 'N'. BuildAccountRecords later passes this value on as the
    // simulation flag to match product entries, so it has to be 'Y' or 'N'.
    char cMode = fields[2].IsEmpty() ? 'N' : fields[2][0];
    login.cMode = (cMode == 'Y') ? 'Y' : 'N';
    PutField(login.szName, 50, fields[3].Left(50));
    s.servers[0].cEnable = '0';
    if (nField >= 5 && !fields[4].IsEmpty()) nSub = std::atoi(fields[4]);
    if (nSub < 0) nSub = 0;
    line.Format("IP[%s] Port[%s] Mode[%c] Name[%s] SubConnect[%d]", (LPCSTR)fields[0].Left(20),
                (LPCSTR)fields[1].Left(5), login.cMode, (LPCSTR)fields[3].Left(50), nSub);
    log(line);
  }
  // Set with or without a tail, so a count from an earlier reading does not survive.
  s.servers[1].cEnable = '0';
  s.servers[1].nValue = nSub;
  result.nSubConnect = nSub;
}

BOOL LoadHandoverFile(LPCSTR lpszPath, LONG nKey, CMainFrameData& data, HANDOVER_RESULT& result,
                      CStringArray* pLog) {
  result = HANDOVER_RESULT{};
  // Never a link's target: the file is opened itself and checked to be a plain file.
  HANDLE h = ::CreateFile(lpszPath, GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                          FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    // Whatever holds the name (a link, a file we may not read) is removed unread: the
    // hand-over is used once.
    ::DeleteFile(lpszPath);
    return FALSE;
  }
  // The size limit is checked before the buffer is allocated; it also keeps the later casts of the
  // length to int in range.
  BY_HANDLE_FILE_INFORMATION info{};
  BOOL bOk = ::GetFileInformationByHandle(h, &info) && !(info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) &&
             info.nFileSizeHigh == 0 && info.nFileSizeLow <= static_cast<DWORD>(kHandoverMaxBytes);
  std::vector<char> buf;
  if (bOk) {
    buf.resize(info.nFileSizeLow);
    DWORD nGot = 0, nTotal = 0;
    // ReadFile may deliver less than asked, so the loop goes on until the buffer is full. If
    // reading stops early, the buffer is cut to what arrived and that part is still parsed.
    while (nTotal < buf.size()) {
      if (!::ReadFile(h, buf.data() + nTotal, static_cast<DWORD>(buf.size() - nTotal), &nGot, nullptr) || nGot == 0)
        break;
      nTotal += nGot;
    }
    buf.resize(nTotal);
  }
  ::CloseHandle(h);
  ::DeleteFile(lpszPath);
  // The file is already gone here, even if the check refused it. The handle is closed before the
  // deletion because it was opened without sharing, which would block deleting by name.
  if (!bOk) return FALSE;
  // Works in place; mode 0 reverses the mode 1 of WriteHandoverFile, so both sides need the same
  // key.
  if (!buf.empty()) DataSecurity(buf.data(), static_cast<int>(buf.size()), nKey, 0);
  ParseHandoverImage(buf.data(), static_cast<int>(buf.size()), data, result, pLog);
  if (!buf.empty()) WipeMemory(buf.data(), buf.size());
  return TRUE;
}

BOOL WriteHandoverFile(LPCSTR lpszPath, const char* pImage, int nLength, LONG nKey) {
  if (pImage == nullptr || nLength < 0) return FALSE;
  // Whatever holds the name (an old file, a link) goes first; the new file is created
  // exclusively, so no link put there in between is followed.
  ::DeleteFile(lpszPath);
  HANDLE h = ::CreateFile(lpszPath, GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OWNER_ONLY,
                          nullptr);
  if (h == INVALID_HANDLE_VALUE) return FALSE;
  // DataSecurity changes its buffer in place, so it gets a copy; that copy is wiped after writing.
  std::vector<char> buf(pImage, pImage + nLength);
  if (!buf.empty()) DataSecurity(buf.data(), nLength, nKey, 1);
  DWORD nDone = 0, nTotal = 0;
  BOOL bOk = TRUE;
  while (bOk && nTotal < static_cast<DWORD>(nLength)) {
    // A write that succeeds with zero bytes counts as a failure, otherwise the loop would not end.
    bOk = ::WriteFile(h, buf.data() + nTotal, static_cast<DWORD>(nLength) - nTotal, &nDone, nullptr) && nDone > 0;
    nTotal += nDone;
  }
  if (!buf.empty()) WipeMemory(buf.data(), buf.size());
  // CloseHandle stands first in the condition so that it runs after a failed write too, and before
  // the deletion below.
  bOk = ::CloseHandle(h) && bOk;
  if (!bOk) ::DeleteFile(lpszPath);
  return bOk;
}

LONG NewHandoverKey() {
  for (int i = 0; i < 8; ++i) {
    uint32_t v = 0;
    if (!::RtlGenRandom(&v, sizeof v)) return 0;
    // Dropping the top bit keeps the key non-negative: 0xFFFFFFFF becomes 2147483647. 0x80000000
    // becomes 0, which is the failure value, so it is drawn again, up to eight times in all.
    LONG key = static_cast<LONG>(v & 0x7FFFFFFF);
    if (key != 0) return key;
  }
  return 0;
}

void LookupProductEntry(const SESSION_BLOCK& session, LPCSTR lpszSite, char cSimulation, CString& strProductID,
                        CString& strAuthCode) {
  // The defaults go in first, so running through the table without a match needs no further
  // handling.
  strProductID = kDefaultProductID;
  strAuthCode.Empty();
  CString site(lpszSite ? lpszSite : "");
  site.Trim();
  for (int i = 0; i < session.nProductCount && session.pProducts != nullptr; ++i) {
    const PRODUCT_ENTRY& e = session.pProducts[i];
    // The entry's flag is folded to 'Y' or 'N' but the caller's is compared as it is; a zero or a
    // small 'y' matches no entry.
    char cFlag = e.cSimulation == 'Y' ? 'Y' : 'N';
    if (cFlag != cSimulation || Field(e.szSiteName, 10).CompareNoCase(site) != 0) continue;
    strProductID = Field(e.szProductID, 10);
    strAuthCode = Field(e.szAuthCode, 16);
    if (strProductID.IsEmpty()) strProductID = kDefaultProductID;
    return;
  }
}

BOOL ParseRegisteredAccount(LPCSTR lpszRecord, REGISTERED_ACCOUNT& account) {
  CString text(lpszRecord ? lpszRecord : "");
  CString fields[5];
  int nField = 0, nStart = 0;
  for (int i = 0; i <= text.GetLength() && nField < 5; ++i) {
    if (i == text.GetLength() || text[i] == '|') {
      fields[nField++] = text.Mid(nStart, i - nStart);
      nStart = i + 1;
    }
  }
  // Needs at least four '|' characters. On either FALSE return the caller's account is untouched;
  // an empty broker or site is accepted.
  if (nField < 5) return FALSE;
  for (CString& f : fields) f.Trim();
  if (fields[3].IsEmpty()) return FALSE;
  account.strBrokerID = fields[2];
  account.strAccount = fields[3];
  account.strSite = fields[4];
  return TRUE;
}

void BuildAccountRecords(CMainFrameData& data, const ACCOUNT_RECORD* pSaved, int nSaved,
                         const REGISTERED_ACCOUNT* pRegistered, int nRegistered, CStringArray* pLog) {
  if (pSaved == nullptr || nSaved < 0) nSaved = 0;
  if (pRegistered == nullptr || nRegistered < 0) nRegistered = 0;
  // Saved records win: with at least one of them the registered accounts are ignored, not merged.
  const int nFurther = nSaved > 0 ? nSaved : nRegistered;
  const SESSION_BLOCK& s = data.m_Session;
  const LOGIN_INFO_BLOCK& login = s.login;
  // The new array is filled before the old table is released, so pSaved may point into the old
  // table.
  auto* pRecords = new ACCOUNT_RECORD[static_cast<size_t>(nFurther) + 1];
  for (int i = 0; i <= nFurther; ++i) pRecords[i].Init();

  CString product, auth;
  ACCOUNT_RECORD& own = pRecords[0];
  own.cKind = '3';
  PutField(own.szAccNo, 15, Field(login.szID, 15));
  // Both fields are ten bytes wide, so they are copied whole, without relying on a terminating
  // zero.
  std::memcpy(own.szBrokerID, login.szBrokerID, 10);
  std::memcpy(own.szSiteID, login.szSiteID, 10);
  LookupProductEntry(s, Field(login.szSiteID, 10), login.cMode, product, auth);
  PutField(own.szProductID, 10, product);
  PutField(own.szAuthCode, 16, auth);

  for (int i = 1; i <= nFurther; ++i) {
    ACCOUNT_RECORD& r = pRecords[i];
    if (nSaved > 0) {
      // The whole record is taken over, password included; the loop further down moves that
      // password to the store and wipes it here.
      r = pSaved[i - 1];
      continue;
    }
    const REGISTERED_ACCOUNT& a = pRegistered[i - 1];
    r.cKind = '3';
    PutField(r.szAccNo, 15, a.strAccount);
    PutField(r.szBrokerID, 10, a.strBrokerID);
    PutField(r.szSiteID, 10, a.strSite);
    LookupProductEntry(s, a.strSite, login.cMode, product, auth);
    PutField(r.szProductID, 10, product);
    PutField(r.szAuthCode, 16, auth);
  }
  WipeMemory(auth.GetBuffer(0), static_cast<size_t>(auth.GetLength()));
  auth.ReleaseBuffer(0);

  // The passwords stay in the password store under the account numbers: the log-in
  // account's is the log-in's, a saved account's comes from its record.
  ACCOUNT_TABLE& table = data.m_AccTable;
  // The old table's passwords must go before the new ones are set: an account number in both
  // tables would otherwise lose its new password.
  for (int i = 0; table.pRecords != nullptr && i < table.nCount; ++i)
    passwordstore::Remove(passwordstore::AccountName(table.pRecords[i].szAccNo));
  passwordstore::Share(passwordstore::AccountName(own.szAccNo), passwordstore::kUser);
  // Runs for saved records alone; registered accounts bring no password, so none is stored for
  // them here.
  for (int i = 1; i <= nFurther && nSaved > 0; ++i) {
    ACCOUNT_RECORD& r = pRecords[i];
    passwordstore::Set(passwordstore::AccountName(r.szAccNo), r.szPassword, sizeof r.szPassword);
    WipeMemory(r.szPassword, sizeof r.szPassword);
  }
  if (table.pRecords != nullptr) {
    // A negative count is taken as 0, since the cast to size_t would turn it into a huge length.
    WipeMemory(table.pRecords, sizeof(ACCOUNT_RECORD) * static_cast<size_t>(table.nCount > 0 ? table.nCount : 0));
    delete[] table.pRecords;
  }
  table.pRecords = pRecords;
  table.nCount = nFurther + 1;

  if (pLog != nullptr) {
    CString line;
    for (int i = 0; i < table.nCount; ++i) {
      const ACCOUNT_RECORD& r = pRecords[i];
      line.Format("Account[%d] No[%s] Name[%s] Broker[%s] ProductID[%s]", i, (LPCSTR)Field(r.szAccNo, 15),
                  (LPCSTR)Field(r.szAccName, 80), (LPCSTR)Field(r.szBrokerID, 10), (LPCSTR)Field(r.szProductID, 10));
      pLog->Add(line);
    }
  }
}
