// The exchange-API connection thread: set-up, server lists and their rotation, starting
// the sessions, the log-in states and their rules, status posts, reconnection, log-out,
// error texts and the log lines.
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <iterator>
#include <new>

#include "platform/winsock.h"
#include "commlog.h"
#include "gateway/exchapi.h"
#include "basekit/passwordstore.h"
#include "platform/secrets.h"

using namespace gateway;

namespace {

constexpr const char* kBrokersFile = ".\\SysFiles\\Default\\Brokers.ini";
constexpr const char* kBrokersVipFile = ".\\SysFiles\\Default\\BrokersVIP.ini";
constexpr const char* kErrorTableFile = ".\\SysFiles\\default\\ErrorKorMsgTbl.ctp";

// Fixed-size fields may be filled to the last byte with no terminator, so strnlen bounds the read
// at n.
CString Trimmed(const char* p, size_t n) {
  CString s(p, static_cast<int>(strnlen(p, n)));
  s.Trim();
  return s;
}

// Both sides are trimmed, so padding blanks do not matter. broker and user may point into the
// middle of a frame: at most 11 and 16 bytes are read from them, and neither may be null.
bool SameAccount(const CTPApiLoginInfo& info, LPCSTR broker, LPCSTR user) {
  return Trimmed(info.szBrokerID, sizeof info.szBrokerID) == Trimmed(broker, 11) &&
         Trimmed(info.szUserID, sizeof info.szUserID) == Trimmed(user, 16);
}

// Copies at most n - 1 characters into a zeroed field, so the text is cut if too long but stays
// terminated; a null source leaves the field empty.
void CopyText(char* to, size_t n, LPCSTR from) {
  memset(to, 0, n);
  if (from) strncpy(to, from, n - 1);
}

// The file's existence is tested on each call, so the VIP list takes over as soon as it is there,
// without a restart.
CString ServerListFile() {
  return ::GetFileAttributes(kBrokersVipFile) != INVALID_FILE_ATTRIBUTES ? CString(kBrokersVipFile)
                                                                        : CString(kBrokersFile);
}

// "side|kind|address": the address when the first two fields are those characters exactly.
CString FilterAddress(const CString& value, char side, char kind) {
  const int a = value.Find('|');
  if (a < 0) return CString();
  const int b = value.Find('|', a + 1);
  if (b < 0) return CString();
  // With side '0' and kind '1', "0|1|abc" gives "abc", while "00|1|abc" and "0|abc" give an empty
  // string. Further bars after the second stay part of the address.
  const CString f1 = value.Left(a), f2 = value.Mid(a + 1, b - a - 1), f3 = value.Mid(b + 1);
  if (f1.GetLength() != 1 || f1[0] != side) return CString();
  if (f2.GetLength() != 1 || f2[0] != kind) return CString();
  return f3;
}

// A missing file, section or key gives an empty string; a value longer than size - 1 characters is
// cut.
CString Profile(LPCSTR section, LPCSTR key, LPCSTR file, int size = 260) {
  CString out;
  ::GetPrivateProfileString(section, key, "", out.GetBuffer(size), static_cast<DWORD>(size), file);
  out.ReleaseBuffer();
  return out;
}

// The largest double, infinities and NaN are logged as 0, since %f would print the largest double
// with more than 300 digits. This is for log text; the records themselves are not changed.
double LoggedPrice(double v) { return (!std::isfinite(v) || v == 1.7976931348623157e308) ? 0.0 : v; }

// Writes the lines of one record to the log with a single open of the file; each line
// gets the same prefix as a line of MessageOutString.
int WriteLogLines(const CString& strPath, const CStringArray& rLines) {
  if (strPath.IsEmpty() || rLines.GetSize() == 0) return 0;
  const CString prefix = LogLinePrefix();
  CString text;
  for (INT_PTR i = 0; i < rLines.GetSize(); ++i) {
    text += prefix;
    text += rLines[i];
    text += '\n';
  }
  return AppendLogText(strPath, text);
}

}  // namespace

IMPLEMENT_DYNAMIC(CCommRcvDataManCTPSvrThread, CCommThread)

BEGIN_MESSAGE_MAP(CCommRcvDataManCTPSvrThread, CCommThread)
  ON_THREAD_MESSAGE(WM_TIV_COMM_CLOSE, &CCommRcvDataManCTPSvrThread::OnCloseSocket)
  ON_THREAD_MESSAGE(WM_TIV_CTP_SERVER_DESTROY, &CCommRcvDataManCTPSvrThread::OnCTPServerDestroy)
  ON_THREAD_MESSAGE(WM_TIV_COMM_ONE_SECOND, &CCommRcvDataManCTPSvrThread::OnOneSecTimer)
  ON_THREAD_MESSAGE(WM_TIV_CTP_DISCONNECTED, &CCommRcvDataManCTPSvrThread::OnRetryConnect)
END_MESSAGE_MAP()

CTPApiManTableInfo::CTPApiManTableInfo() {
  memset(&loginInfo, 0, sizeof loginInfo);
  // The object's address makes the name unique among live entries. The destructor removes the
  // stored password, so a later entry at the same address does not inherit it.
  strPasswordName.Format("exchange session %p", static_cast<void*>(this));
}

CTPApiManTableInfo::~CTPApiManTableInfo() {
  passwordstore::Remove(strPasswordName);
  platform::SecureWipe(&loginInfo, sizeof loginInfo);
}

// Moves the password into the store and wipes it in rInfo before the copy, so loginInfo never
// holds it. rInfo comes back without its password; a caller that still needs it must pass a copy.
void CTPApiManTableInfo::TakeLoginInfo(CTPApiLoginInfo& rInfo) {
  passwordstore::Set(strPasswordName, rInfo.szPassword, sizeof rInfo.szPassword - 1);
  platform::SecureWipe(rInfo.szPassword, sizeof rInfo.szPassword);
  loginInfo = rInfo;
}

CCommRcvDataManCTPSvrThread::CCommRcvDataManCTPSvrThread(long nDeviceID, long nDeviceNo, int nRetryConnect)
    : CCommThread(nDeviceID, nDeviceNo), m_nRetryConnect(nRetryConnect) {
  m_pDataMan = new CCommDataDataMan;
  m_pAutoMan = new CCommAutoDataMan;
  m_pTradeMan = new CCommTradeDataMan;
}

CCommRcvDataManCTPSvrThread::~CCommRcvDataManCTPSvrThread() {
  // The adapters go first, because their callbacks look up entries in the table; after that the
  // entries can be taken out and deleted.
  LogoutCTP();
  Lock();
  CPtrArray entries;
  entries.Append(m_arSessions);
  m_arSessions.RemoveAll();
  Unlock();
  for (INT_PTR i = 0; i < entries.GetSize(); ++i) {
    auto* e = static_cast<CTPApiManTableInfo*>(entries[i]);
    memset(&e->loginInfo, 0, sizeof e->loginInfo);
    delete e;
  }
  m_reqSlots.RemoveAll();
  m_orderRefs.RemoveAll();
  FreeParams();
}

void CCommRcvDataManCTPSvrThread::FreeParams() {
  delete m_pParam;
  m_pParam = nullptr;
}

// The thread owns the parameter block and deletes the previous one when another, or null, is set.
// Passing the same pointer again keeps it.
void CCommRcvDataManCTPSvrThread::SetCTPThreadParams(CTPServerThreadParam* pParam) {
  if (m_pParam && m_pParam != pParam) FreeParams();
  m_pParam = pParam;
  if (m_pParam) m_pParam->pOwner = this;
}

// Adds a session without starting it; Running does that. The result is the number of configured
// addresses for the session's site and side, so 0 can mean a null pointer, a second market-data
// session or no memory, but also an added session with no matching address.
int CCommRcvDataManCTPSvrThread::AddInitLoginInfo(const CTPApiLoginInfo* pInfo) {
  if (!pInfo) return 0;
  Lock();
  if (pInfo->nSessionType == kSessionMarketData && FindEntryOfType(kSessionMarketData)) {
    Unlock();
    return 0;
  }
  auto* e = new (std::nothrow) CTPApiManTableInfo;
  if (!e) {
    Unlock();
    return 0;
  }
  // TakeLoginInfo wipes the password in its argument, so it works on a copy and the caller's
  // structure stays as it was.
  CTPApiLoginInfo info = *pInfo;
  e->TakeLoginInfo(info);
  m_arSessions.Add(e);
  Unlock();
  const CString site = Trimmed(pInfo->szSiteID, sizeof pInfo->szSiteID);
  const char side = pInfo->nApiSide == kSideMarketData ? '0' : '1';
  return GetConnectServerListCount(site, side, m_pParam ? m_pParam->cProvideKind : '0',
                                   m_pParam ? m_pParam->nServerGroup : 0);
}

void CCommRcvDataManCTPSvrThread::SetCTPRetryConnect(int nRetry) {
  Lock();
  m_nRetryConnect = nRetry;
  Unlock();
}

int CCommRcvDataManCTPSvrThread::IsCTPRetryConnect() {
  Lock();
  int r = m_nRetryConnect;
  Unlock();
  return r;
}

// ---- table look-ups (the caller holds the lock) ----

CTPApiManTableInfo* CCommRcvDataManCTPSvrThread::FindEntry(CCTPApi* pApi) {
  // Entries whose session is not started hold a null pApi, so a search for null would match one of
  // them.
  if (!pApi) return nullptr;
  for (INT_PTR i = 0; i < m_arSessions.GetSize(); ++i) {
    auto* e = static_cast<CTPApiManTableInfo*>(m_arSessions[i]);
    if (e->pApi == pApi) return e;
  }
  return nullptr;
}

CTPApiManTableInfo* CCommRcvDataManCTPSvrThread::FindTradingEntry(LPCSTR lpszBrokerID, LPCSTR lpszUserID) {
  for (INT_PTR i = 0; i < m_arSessions.GetSize(); ++i) {
    auto* e = static_cast<CTPApiManTableInfo*>(m_arSessions[i]);
    // The side is tested as well as the account, because a market-data session may carry the same
    // broker and user.
    if (e->loginInfo.nApiSide == kSideTrading && SameAccount(e->loginInfo, lpszBrokerID, lpszUserID)) return e;
  }
  return nullptr;
}

CTPApiManTableInfo* CCommRcvDataManCTPSvrThread::FindEntryOfType(int nSessionType) {
  for (INT_PTR i = 0; i < m_arSessions.GetSize(); ++i) {
    auto* e = static_cast<CTPApiManTableInfo*>(m_arSessions[i]);
    if (e->loginInfo.nSessionType == nSessionType) return e;
  }
  return nullptr;
}

// Compares pointers without reading through pEntry, so it can also answer for an entry that has
// already been deleted.
INT_PTR CCommRcvDataManCTPSvrThread::IndexOf(CTPApiManTableInfo* pEntry) {
  for (INT_PTR i = 0; i < m_arSessions.GetSize(); ++i)
    if (m_arSessions[i] == pEntry) return i;
  return -1;
}

// Returns -1 when no session fits. If broker or user is null, the account is not compared and the
// first session of the type counts.
int CCommRcvDataManCTPSvrThread::GetSessionState(int nSessionType, LPCSTR lpszBrokerID, LPCSTR lpszUserID) {
  Lock();
  int state = -1;
  for (INT_PTR i = 0; i < m_arSessions.GetSize(); ++i) {
    auto* e = static_cast<CTPApiManTableInfo*>(m_arSessions[i]);
    if (e->loginInfo.nSessionType != nSessionType) continue;
    if (lpszBrokerID && lpszUserID && !SameAccount(e->loginInfo, lpszBrokerID, lpszUserID)) continue;
    state = e->nState;
    break;
  }
  Unlock();
  return state;
}

int CCommRcvDataManCTPSvrThread::GetSessionCount() {
  Lock();
  int n = static_cast<int>(m_arSessions.GetSize());
  Unlock();
  return n;
}

// ---- getters ----

int CCommRcvDataManCTPSvrThread::GetTDSvrLoginInfo(LPCSTR lpszBrokerID, LPCSTR lpszUserID, CTPApiLoginInfo& rOut) {
  Lock();
  CTPApiManTableInfo* e = FindTradingEntry(lpszBrokerID, lpszUserID);
  if (e) {
    rOut = e->loginInfo;
    passwordstore::CopyTo(e->strPasswordName, rOut.szPassword, sizeof rOut.szPassword);  // the caller wipes it
  }
  Unlock();
  return e ? 1 : 0;
}

// The result tells whether a log-in session is in the table, not whether it has data: without an
// adapter it is 1 with a zeroed rOut. The lock is held during the call because adapters are
// detached under it before they are deleted.
int CCommRcvDataManCTPSvrThread::GetCertSvrInvestorInfo(CThostFtdcInvestorField& rOut) {
  Lock();
  CTPApiManTableInfo* e = FindEntryOfType(kSessionLogin);
  memset(&rOut, 0, sizeof rOut);
  if (e && e->pApi) e->pApi->GetInvestor(rOut);
  Unlock();
  return e ? 1 : 0;
}

// Needs an adapter as well as the table entry; when it returns 0 the two buffers have not been
// written.
int CCommRcvDataManCTPSvrThread::GetCertSvrLoginDate(char* pszTradingDay, char* pszLoginTime) {
  Lock();
  CTPApiManTableInfo* e = FindEntryOfType(kSessionLogin);
  if (e && e->pApi) e->pApi->GetLoginDate(pszTradingDay, pszLoginTime);
  const int r = e && e->pApi ? 1 : 0;
  Unlock();
  return r;
}

int CCommRcvDataManCTPSvrThread::GetTDLoginRspInfo(CThostFtdcRspInfoField& rOut) {
  Lock();
  CTPApiManTableInfo* e = FindEntryOfType(kSessionLogin);
  const int r = e && e->pApi && e->pApi->GetLoginRspInfo(rOut) ? 1 : 0;
  Unlock();
  return r;
}

// Returns the newest status and drops all the waiting ones, so a TakeStatus that follows finds
// nothing until another status is set.
int CCommRcvDataManCTPSvrThread::GetLastError(CString& rText) {
  Lock();
  const int code = m_statuses.empty() ? 0 : m_statuses.back().nCode;
  rText = m_statuses.empty() ? CString() : m_statuses.back().strText;
  m_statuses.clear();
  Unlock();
  return code;
}

// Takes the oldest status of the kind, so when several posts of one kind are waiting, the first
// one handled gets the first code. A return of 0 can be a stored code of 0 or no status at all.
int CCommRcvDataManCTPSvrThread::TakeStatus(int nStatus, CString& rText) {
  Lock();
  int code = 0;
  rText.Empty();
  for (auto it = m_statuses.begin(); it != m_statuses.end(); ++it)
    if (it->nStatus == nStatus) {
      code = it->nCode;
      rText = it->strText;
      m_statuses.erase(it);
      break;
    }
  Unlock();
  return code;
}

// ---- server lists ----

int CCommRcvDataManCTPSvrThread::ReadServerList(CStringArray& rList, CStringArray* pExcept, LPCSTR lpszSiteID,
                                                char cSide, char cProvideKind, int nServerGroup) {
  const CString file = ServerListFile();
  CString site(lpszSiteID ? lpszSiteID : "");
  site.Trim();
  CString key;
  key.Format("Count%02d", nServerGroup);
  int group = nServerGroup;
  int count = static_cast<int>(::GetPrivateProfileInt(site, key, 0, file));
  // Group 0 stands in when the wanted group has no count. group changes with it, because the
  // address keys carry the group number: group 1, index 2 reads "Address01_002", after the
  // fallback "Address00_002". A group whose addresses are all filtered out does not fall back.
  if (count <= 0) {
    group = 0;
    count = static_cast<int>(::GetPrivateProfileInt(site, "Count00", 0, file));
  }
  // The cap bounds the loop against a wrong count in the file and keeps the index within the three
  // digits of the key.
  if (count > 1000) count = 1000;
  for (int i = 0; i < count; ++i) {
    key.Format("Address%02d_%03u", group, static_cast<unsigned>(i));
    const CString address = FilterAddress(Profile(site, key, file), cSide, cProvideKind);
    if (!address.IsEmpty()) rList.Add(address);
  }
  // Except addresses are kept apart from the list so that the rotation in GetConnectServerList
  // does not move them. They are not tied to a server group.
  int except = static_cast<int>(::GetPrivateProfileInt(site, "ExceptCount", 0, file));
  if (except > 1000) except = 1000;
  for (int i = 0; i < except; ++i) {
    key.Format("ExceptDomain%03u", static_cast<unsigned>(i));
    const CString address = FilterAddress(Profile(site, key, file), cSide, cProvideKind);
    if (!address.IsEmpty() && pExcept) pExcept->Add(address);
  }
  return static_cast<int>(rList.GetSize() + (pExcept ? pExcept->GetSize() : 0));
}

int CCommRcvDataManCTPSvrThread::GetConnectServerListCount(LPCSTR lpszSiteID, char cSide, char cProvideKind,
                                                           int nServerGroup) {
  CStringArray list, except;
  return ReadServerList(list, &except, lpszSiteID, cSide, cProvideKind, nServerGroup);
}

// Rotates the list by the last part of the local address, so machines with different addresses
// begin with different servers. An empty address leaves the start at 0 and the order as it is;
// empty strings are dropped.
void CCommRcvDataManCTPSvrThread::SortConnectServerList(CStringArray& rList, LPCSTR lpszLocalAddress) {
  const INT_PTR n = rList.GetSize();
  if (n == 0) return;
  INT_PTR start = 0;
  CString address(lpszLocalAddress ? lpszLocalAddress : "");
  if (!address.IsEmpty()) {
    const CString last = address.Mid(address.ReverseFind('.') + 1);
    // Nothing after the last dot leaves no number to use, so the start is random. The generator is
    // seeded once; seeding on each call would repeat the same start within a second.
    if (last.IsEmpty()) {
      static bool seeded = false;
      if (!seeded) {
        srand(static_cast<unsigned>(time(nullptr)));
        seeded = true;
      }
      start = rand() % n;
    } else {
      // An address ending in 17 with five servers gives 17 % 5 = 2, so a b c d e becomes c d e a
      // b.
      start = static_cast<INT_PTR>(strtoul(last, nullptr, 10) % static_cast<unsigned long>(n));
    }
  }
  CStringArray rotated;
  for (INT_PTR i = 0; i < n; ++i) {
    const CString& s = rList[(start + i) % n];
    if (!s.IsEmpty()) rotated.Add(s);
  }
  rList.RemoveAll();
  rList.Append(rotated);
}

// Finds the local IPv4 address that the system would use to reach the front. Any failure, such as
// an empty host or a name that does not resolve, returns an empty string, which
// SortConnectServerList takes as no rotation.
CString CCommRcvDataManCTPSvrThread::GetLocalAddressFor(LPCSTR lpszFront) {
  CString front(lpszFront ? lpszFront : "");
  const int scheme = front.Find("://");
  if (scheme >= 0) front = front.Mid(scheme + 3);
  const int colon = front.ReverseFind(':');
  CString host = colon >= 0 ? front.Left(colon) : front;
  const int port = colon >= 0 ? atoi(front.Mid(colon + 1)) : 0;
  if (host.IsEmpty()) return CString();
  WSAData data;
  if (::WSAStartup(MAKEWORD(2, 2), &data) != 0) return CString();
  CString result;
  sockaddr_in to;
  memset(&to, 0, sizeof to);
  to.sin_family = AF_INET;
  // connect needs a port, but as nothing is sent its value does not affect the route; a missing or
  // out-of-range port is replaced by 9.
  to.sin_port = htons(static_cast<u_short>(port > 0 && port < 65536 ? port : 9));
  // A dotted address is converted directly; the name look-up, which may block, runs when that
  // fails. Results that are not IPv4 are passed over, since the target is a sockaddr_in.
  bool resolved = inet_pton(AF_INET, host, &to.sin_addr) == 1;
  if (!resolved) {
    if (hostent* h = gethostbyname(host)) {
      if (h->h_addrtype == AF_INET && h->h_addr_list && h->h_addr_list[0]) {
        memcpy(&to.sin_addr, h->h_addr_list[0], 4);
        resolved = true;
      }
    }
  }
  if (resolved) {
    // A connected datagram socket sends nothing; its local address is the one the route picks.
    SOCKET s = ::socket(AF_INET, SOCK_DGRAM, 0);
    if (s != INVALID_SOCKET) {
      if (::connect(s, reinterpret_cast<sockaddr*>(&to), sizeof to) == 0) {
        sockaddr_in local;
        int len = sizeof local;
        // inet_ntoa returns a buffer owned by Winsock, so the text is copied into result before
        // WSACleanup.
        if (::getsockname(s, reinterpret_cast<sockaddr*>(&local), &len) == 0) result = inet_ntoa(local.sin_addr);
      }
      ::closesocket(s);
    }
  }
  ::WSACleanup();
  return result;
}

// Appends the servers in the order in which they are to be tried: the normal list, rotated when
// nRotate is 1, then the except addresses in file order. cSimulFlag goes into the log line and
// does not affect the choice. Anything already in rList stays in front and is counted in the
// result.
int CCommRcvDataManCTPSvrThread::GetConnectServerList(CStringArray& rList, LPCSTR lpszSiteID, char cSimulFlag,
                                                      char cSide, char cProvideKind, int nServerGroup, int nRotate) {
  CStringArray list, except;
  ReadServerList(list, &except, lpszSiteID, cSide, cProvideKind, nServerGroup);
  // The first configured address stands for the whole list when the local address is looked up.
  if (nRotate == 1 && list.GetSize() > 0) SortConnectServerList(list, GetLocalAddressFor(list[0]));
  rList.Append(list);
  rList.Append(except);
  CString line;
  line.Format("SiteID[%s] SimulMode[%c] TraderKind[%c] ProvideKind[%c]", lpszSiteID ? lpszSiteID : "",
              cSimulFlag ? cSimulFlag : ' ', cSide, cProvideKind);
  MessageOutString(line);
  for (INT_PTR i = 0; i < rList.GetSize(); ++i) {
    line.Format("[%d/%d] ==> [%s]", static_cast<int>(i + 1), static_cast<int>(rList.GetSize()),
                rList[i].GetString());
    MessageOutString(line);
  }
  return static_cast<int>(rList.GetSize());
}

// Side '0' selects the market-data addresses and GetTDServerList passes '1' for trading. Before
// parameters are set, the flags fall back to '0' and the server group to 0.
int CCommRcvDataManCTPSvrThread::GetMDServerList(CStringArray& rList, LPCSTR lpszSiteID) {
  return GetConnectServerList(rList, lpszSiteID, m_pParam ? m_pParam->cSimulFlag : '0', '0',
                              m_pParam ? m_pParam->cProvideKind : '0', m_pParam ? m_pParam->nServerGroup : 0, 1);
}

int CCommRcvDataManCTPSvrThread::GetTDServerList(CStringArray& rList, LPCSTR lpszSiteID) {
  return GetConnectServerList(rList, lpszSiteID, m_pParam ? m_pParam->cSimulFlag : '0', '1',
                              m_pParam ? m_pParam->cProvideKind : '0', m_pParam ? m_pParam->nServerGroup : 0, 1);
}

CString CCommRcvDataManCTPSvrThread::GetApiKind(LPCSTR lpszSiteID) {
  CString site(lpszSiteID ? lpszSiteID : "");
  site.Trim();
  CString kind = Profile(site, "ApiKind", kBrokersFile);
  kind.Trim();
  return kind;
}

// ---- starting and ending sessions ----

CCTPApi* CCommRcvDataManCTPSvrThread::LoginCTP(CTPApiManTableInfo* pEntry) {
  Lock();
  if (IndexOf(pEntry) < 0) {
    Unlock();
    return nullptr;
  }
  CTPApiLoginInfo info = pEntry->loginInfo;
  Unlock();
  const CString site = Trimmed(info.szSiteID, sizeof info.szSiteID);
  const CString kind = GetApiKind(site);
  CCTPApi* api = nullptr;
  // Any other kind, including an empty one, gets the plain CCTPApi.
  if (kind.CompareNoCase("KS") == 0)
    api = new (std::nothrow) CKSCTPApi(this);
  else if (kind.CompareNoCase("HS") == 0)
    api = new (std::nothrow) CHSCTPApi(this);
  else
    api = new (std::nothrow) CCTPApi(this);
  if (!api) {
    platform::SecureWipe(&info, sizeof info);
    return nullptr;
  }
  // Building the list reads files and may resolve a host name, so it runs without the lock.
  CStringArray list;
  if (info.nApiSide == kSideMarketData)
    GetMDServerList(list, site);
  else
    GetTDServerList(list, site);
  // Published and started under the table's lock: a thread that takes the adapter from the
  // table to delete it (a log-out, the session's removal) finds it started, never halfway.
  // Its callbacks wait for the lock; the start only launches the API's thread.
  Lock();
  // The entry may have been removed while the lock was free, so it is looked up again before it is
  // touched.
  const bool present = IndexOf(pEntry) >= 0;
  if (present) {
    pEntry->pApi = api;
    // The copied login info has no password, so the adapter must be given access to the stored one
    // before it starts.
    passwordstore::Share(api->GetPasswordName(), pEntry->strPasswordName);
    if (info.nApiSide == kSideMarketData)
      api->Start(&info, &list, nullptr);
    else
      api->Start(&info, nullptr, &list);
  }
  Unlock();
  platform::SecureWipe(&info, sizeof info);
  if (!present) {
    // This adapter was never put in the table or started, so it is deleted without a Logout.
    delete api;
    return nullptr;
  }
  return api;
}

// Call this without the lock, after taking the pointer out of the table under it: the callbacks
// need the lock, and with the pointer gone from the table no look-up can find the adapter any
// more.
void CCommRcvDataManCTPSvrThread::DeleteAdapter(CCTPApi* pApi) {
  if (!pApi) return;
  pApi->Logout();
  delete pApi;
}

// Detaches all adapters in one locked pass and ends them afterwards. The entries stay in the
// table, so the sessions can be started again, and a second call finds no adapters and does
// nothing.
void CCommRcvDataManCTPSvrThread::LogoutCTP() {
  CPtrArray adapters;
  Lock();
  for (INT_PTR i = 0; i < m_arSessions.GetSize(); ++i) {
    auto* e = static_cast<CTPApiManTableInfo*>(m_arSessions[i]);
    if (e->pApi) adapters.Add(e->pApi);
    e->pApi = nullptr;
  }
  Unlock();
  for (INT_PTR i = 0; i < adapters.GetSize(); ++i) DeleteAdapter(static_cast<CCTPApi*>(adapters[i]));
}

// Removes and deletes a trading session; market-data entries are left alone. pEntry is gone
// afterwards and must not be used again. The table is checked before pEntry is read, so an entry
// that was already removed is ignored.
void CCommRcvDataManCTPSvrThread::RemoveCTPServerTableInfo(CTPApiManTableInfo* pEntry) {
  Lock();
  const INT_PTR at = IndexOf(pEntry);
  if (at < 0 || pEntry->loginInfo.nApiSide != kSideTrading) {
    Unlock();
    return;
  }
  m_arSessions.RemoveAt(at);
  CCTPApi* api = pEntry->pApi;
  pEntry->pApi = nullptr;
  // Waiting frames of the account go with it.
  CPtrArray* waiting = GetWaitSendPacketArray();
  // Going backwards keeps the indexes still to be visited valid when RemoveAt closes a gap.
  for (INT_PTR i = waiting->GetSize() - 1; i >= 0; --i) {
    auto* w = static_cast<SEND_PACKET_ENTRY*>(waiting->GetAt(i));
    if (w->nKind != kSendTrade) continue;
    // In a trade frame the broker is at byte 96 and takes 11 bytes, so the user follows at 96 + 11
    // = 107. Other kinds of frame are skipped first because these offsets are not meant for them.
    if (SameAccount(pEntry->loginInfo, reinterpret_cast<const char*>(w->pData) + 96,
                    reinterpret_cast<const char*>(w->pData) + 107)) {
      waiting->RemoveAt(i);
      FreeSendPacketEntry(w);
    }
  }
  Unlock();
  // A create request still waiting for its answer gives back its slot here.
  if (pEntry->nReqSlot > 0) m_reqSlots.Release(pEntry->nReqSlot);
  DeleteAdapter(api);
  memset(&pEntry->loginInfo, 0, sizeof pEntry->loginInfo);
  delete pEntry;
}

int CCommRcvDataManCTPSvrThread::Running() {
  if (!IsTimerRunning()) SuspendTimer();
  CPtrArray start;
  Lock();
  const bool haveLogin = FindEntryOfType(kSessionLogin) != nullptr;
  for (INT_PTR i = 0; i < m_arSessions.GetSize(); ++i) {
    auto* e = static_cast<CTPApiManTableInfo*>(m_arSessions[i]);
    // With a log-in session in the table, market data is held back; CheckCTPApiNetStatus starts it
    // when the log-in session is ready. Without one, everything starts now.
    if (e->loginInfo.nApiSide == kSideTrading || !haveLogin) start.Add(e);
  }
  Unlock();
  // Started outside the lock; LoginCTP checks each entry again, so one removed in the meantime is
  // skipped.
  for (INT_PTR i = 0; i < start.GetSize(); ++i) LoginCTP(static_cast<CTPApiManTableInfo*>(start[i]));
  return 1;
}

void CCommRcvDataManCTPSvrThread::Exit() { LogoutCTP(); }

void CCommRcvDataManCTPSvrThread::OnCloseSocket(WPARAM, LPARAM) {
  LogoutCTP();
  if (IsTimerRunning()) SuspendTimer();
}

void CCommRcvDataManCTPSvrThread::OnCTPServerDestroy(WPARAM, LPARAM) {
  LogoutCTP();
  if (IsTimerRunning()) SuspendTimer();
}

void CCommRcvDataManCTPSvrThread::OnRetryConnect(WPARAM wParam, LPARAM lParam) {
  auto* api = reinterpret_cast<CCTPApi*>(lParam);
  Lock();
  const bool known = FindEntry(api) != nullptr;
  Unlock();
  // The adapter may have been deleted between the post and its handling, so the pointer is looked
  // up in the table before it is used.
  if (!known) return;
  if (wParam == static_cast<WPARAM>(kSideMarketData))
    api->ReconnectMD();
  else
    api->ReconnectTD();
}

// The name is built on the first call and then kept, so a thread that runs past midnight goes on
// with the first day's name.
CString CCommRcvDataManCTPSvrThread::GetMessageLogFileName() {
  if (m_strLogName.IsEmpty()) {
    SYSTEMTIME t;
    ::GetLocalTime(&t);
    m_strLogName.Format("%04d%02d%02d.ctp", t.wYear, t.wMonth, t.wDay);
  }
  return m_strLogName;
}

// ---- status and states ----

void CCommRcvDataManCTPSvrThread::SetLastStatus(int nWParam, int nCode, LPCSTR lpszText) {
  // Statuses nobody takes (connected, lost) must not pile up.
  constexpr size_t kKeptStatuses = 64;
  Lock();
  // Stored before the post, so the window finds the code with TakeStatus as soon as the message
  // arrives. Beyond 64 entries the oldest is dropped.
  m_statuses.push_back({nWParam, nCode, lpszText ? lpszText : ""});
  if (m_statuses.size() > kKeptStatuses) m_statuses.pop_front();
  HWND wnd = m_pParam ? m_pParam->hStatusWnd : nullptr;
  UINT msg = m_pParam ? m_pParam->nStatusMsg : 0;
  Unlock();
  // With no window or message set there is no post, but the status stays in the list for
  // GetLastError.
  if (!wnd || !msg) return;
  if (PostWithRetry(wnd, msg, static_cast<WPARAM>(static_cast<INT_PTR>(nWParam)),
                    reinterpret_cast<LPARAM>(GetNetworkInfo())))
    return;
  // A dropped post takes no code: the next post of the kind must not find this one.
  Lock();
  for (auto it = m_statuses.rbegin(); it != m_statuses.rend(); ++it)
    if (it->nStatus == nWParam && it->nCode == nCode) {
      // erase needs a forward iterator, and base() of a reverse iterator points one element
      // further on; stepping once before base() gives the matched element itself. The search runs
      // from the back because the dropped status is among the newest.
      m_statuses.erase(std::next(it).base());
      break;
    }
  Unlock();
}

// Sets the state and then lets CheckCTPApiNetStatus act on it. An adapter that is no longer in the
// table changes nothing, so late callbacks after a detach are ignored. Without bStoreError the
// last error of the entry stays as it was.
void CCommRcvDataManCTPSvrThread::SetEntryState(CCTPApi* pApi, int nState, int nCode, LPCSTR lpszText,
                                                BOOL bStoreError) {
  CString text;
  // The text is looked up in a file, so this is done before the lock is taken.
  if (bStoreError) text = GetErrorNoToErrorMsg(pApi, nCode, lpszText).Left(80);
  Lock();
  CTPApiManTableInfo* e = FindEntry(pApi);
  if (e) {
    if (bStoreError) {
      e->nLastError = nCode;
      CopyText(e->szLastError, sizeof e->szLastError, text);
    }
    e->nState = nState;
  }
  Unlock();
  if (e) CheckCTPApiNetStatus(pApi);
}

// Turns the new state of a session into notices, answers and steps for its partner. Decisions are
// made on values copied under the lock; posts, log-outs and starts follow after it is released.
// The log-in and market-data sessions are partners, while extra sessions stand alone and report
// through queued notices and answers.
void CCommRcvDataManCTPSvrThread::CheckCTPApiNetStatus(CCTPApi* pApi) {
  Lock();
  CTPApiManTableInfo* e = FindEntry(pApi);
  if (!e) {
    Unlock();
    return;
  }
  const int state = e->nState;
  const int type = e->loginInfo.nSessionType;
  const int code = e->nLastError;
  const CString text = e->szLastError;
  if (type == kSessionExtra) {
    const int slot = e->nReqSlot;
    if (state == kStateLost || state == kStateReconnecting || state == kStateReconnected ||
        state == kStateReconnectFailed) {
      QueueSessionNotice(e);
      Unlock();
      return;
    }
    if ((state == kStateLoginFailed || state == kStateReady) && slot > 0) {
      // Clearing the slot under the lock makes sure that a create request is answered once, even
      // if the session becomes ready or fails again later.
      e->nReqSlot = -1;
      Unlock();
      if (state == kStateReady) {
        CThostFtdcInvestorField inv;
        pApi->GetInvestor(inv);
        QueueCreateAnswer(slot, pApi, 0, nullptr, &inv);
      } else {
        QueueCreateAnswer(slot, pApi, code, text, nullptr);
      }
      return;
    }
    Unlock();
    return;
  }
  CTPApiManTableInfo* partner = FindEntryOfType(type == kSessionLogin ? kSessionMarketData : kSessionLogin);
  const int partnerState = partner ? partner->nState : -1;
  CTPApiManTableInfo* toStart = nullptr;
  CCTPApi* oldPartnerApi = nullptr;
  // Ready with a partner that is not ready means the partner's turn. Log-in ready starts market
  // data; when market data is ready its partner already is, so nothing more is started and the
  // connected status goes out once for the pair. A reconnected session has another state and does
  // not restart its partner.
  if (state == kStateReady && partner && partnerState != kStateReady) {
    toStart = partner;
    oldPartnerApi = partner->pApi;
    partner->pApi = nullptr;
  }
  CCTPApi* partnerToLogout = nullptr;
  // When one of the pair is lost or fails to log in, a ready partner is logged out too. It is
  // marked first, so its own callbacks find the pair already given up.
  if ((state == kStateLost || state == kStateLoginFailed) && partner && partner->pApi && partnerState == kStateReady) {
    partner->nState = kStatePartnerFailed;
    partnerToLogout = partner->pApi;
  }
  Unlock();

  CString typeText;
  switch (state) {
    case kStateLost:
      // A loss is posted once for a pair: if the log-in session is lost and market data is then
      // logged out, the second loss sees a lost partner and stays silent.
      if (!(partner && (partnerState == kStateLost || partnerState == kStatePartnerFailed)))
        SetLastStatus(kStatusApiLost, 0, "");
      break;
    case kStateLoginFailed: SetLastStatus(kStatusApiFailed, code, text); break;
    case kStateReady:
      if (toStart) {
        // The partner's old adapter is ended before a new one is created for the same entry.
        DeleteAdapter(oldPartnerApi);
        LoginCTP(toStart);
      } else {
        SetLastStatus(kStatusApiConnected, 0, "");
      }
      break;
    // For the retry and refused statuses the code tells which session type is meant; the error
    // number itself is not passed on.
    case kStateReconnecting: SetLastStatus(kStatusApiRetrying, type, "Retry Connecting"); break;
    case kStateReconnected: SetLastStatus(kStatusApiRetryOk, type, "Retry Connect OK"); break;
    case kStateReconnectFailed: SetLastStatus(kStatusApiRetryFailed, type, text); break;
    case kStateRefused: SetLastStatus(kStatusApiRefused, type, text); break;
    default: break;
  }
  if (partnerToLogout) partnerToLogout->Logout();
}

// ---- log-in callbacks ----

void CCommRcvDataManCTPSvrThread::OnMDRspLogin(CCTPApi* pApi, CThostFtdcRspUserLoginField* pLogin,
                                               CThostFtdcRspInfoField* pInfo, int nReconnect) {
  // A missing log-in record is a failure even without an error code; it then gets
  // kResultLoginError and a fixed text.
  if (!pLogin || (pInfo && pInfo->ErrorID != 0)) {
    if (pInfo && pInfo->ErrorID != 0)
      SetEntryState(pApi, kStateLoginFailed, pInfo->ErrorID, pInfo->ErrorMsg, TRUE);
    else
      SetEntryState(pApi, kStateLoginFailed, kResultLoginError, "API server login error", TRUE);
    return;
  }
  SetEntryState(pApi, nReconnect ? kStateReconnected : kStateReady, 0, nullptr, FALSE);
}

void CCommRcvDataManCTPSvrThread::OnTDRspLoginError(CCTPApi* pApi, CThostFtdcRspUserLoginField*,
                                                    CThostFtdcRspInfoField* pInfo, int nReconnect) {
  const bool hasError = pInfo && pInfo->ErrorID != 0;
  const int code = hasError ? pInfo->ErrorID : kResultLoginError;
  Lock();
  CTPApiManTableInfo* e = FindEntry(pApi);
  const int type = e ? e->loginInfo.nSessionType : 0;
  Unlock();
  int state = nReconnect ? kStateReconnectFailed : kStateLoginFailed;
  // On the log-in session, codes 131 and 141 take precedence over both failure states, also during
  // a reconnect. The refused state posts its own status and leaves the partner running, whereas
  // kStateLoginFailed would log it out.
  if (type == kSessionLogin && (code == 131 || code == 141)) state = kStateRefused;
  SetEntryState(pApi, state, code, hasError ? pInfo->ErrorMsg : "API server login error", TRUE);
}

// Also serves OnRspQryInvestor, so a failed confirmation and a failed investor query both end as a
// failed log-in.
void CCommRcvDataManCTPSvrThread::OnRspSettlementInfoConfirmError(CCTPApi* pApi, CThostFtdcSettlementInfoConfirmField*,
                                                                  CThostFtdcRspInfoField* pInfo, int) {
  const bool hasError = pInfo && pInfo->ErrorID != 0;
  SetEntryState(pApi, kStateLoginFailed, hasError ? pInfo->ErrorID : kResultLoginError,
                hasError ? pInfo->ErrorMsg : "API server login error", TRUE);
}

void CCommRcvDataManCTPSvrThread::OnRspQryInvestor(CCTPApi* pApi, CThostFtdcInvestorField* pInvestor,
                                                   CThostFtdcRspInfoField* pInfo, int nRequestID, int nReconnect) {
  if (!pInvestor || (pInfo && pInfo->ErrorID != 0)) {
    OnRspSettlementInfoConfirmError(pApi, nullptr, pInfo, nRequestID);
    return;
  }
  // A trading session becomes ready here, after the investor query and not at the log-in answer,
  // so the investor data is there when CheckCTPApiNetStatus puts it into a create answer.
  SetEntryState(pApi, nReconnect ? kStateReconnected : kStateReady, 0, nullptr, FALSE);
}

void CCommRcvDataManCTPSvrThread::OnRspAuthenticateError(CCTPApi* pApi, CThostFtdcRspAuthenticateField*,
                                                         CThostFtdcRspInfoField* pInfo, int nReconnect) {
  const bool hasError = pInfo && pInfo->ErrorID != 0;
  // During a reconnect the failure is kept apart from a first log-in failure, so the partner
  // session is not logged out for it.
  SetEntryState(pApi, nReconnect ? kStateReconnectFailed : kStateLoginFailed,
                hasError ? pInfo->ErrorID : kResultAuthError, hasError ? pInfo->ErrorMsg : "Authentication failure",
                TRUE);
}

void CCommRcvDataManCTPSvrThread::OnMDDisconnected(CCTPApi* pApi, int nReconnect) {
  SetEntryState(pApi, nReconnect ? kStateReconnecting : kStateLost, 0, nullptr, FALSE);
  // The reconnect is posted, so it runs on this thread and not inside the API's callback. The side
  // travels in wParam, which is how OnRetryConnect chooses between ReconnectMD and ReconnectTD.
  if (nReconnect) PostThreadWithRetry(WM_TIV_CTP_DISCONNECTED, kSideMarketData, reinterpret_cast<LPARAM>(pApi));
}

void CCommRcvDataManCTPSvrThread::OnTDDisconnected(CCTPApi* pApi, int nReconnect) {
  SetEntryState(pApi, nReconnect ? kStateReconnecting : kStateLost, 0, nullptr, FALSE);
  if (nReconnect) PostThreadWithRetry(WM_TIV_CTP_DISCONNECTED, kSideTrading, reinterpret_cast<LPARAM>(pApi));
}

// ---- texts ----

CString CCommRcvDataManCTPSvrThread::GetErrorNoToErrorMsg(CCTPApi* pApi, int nCode, LPCSTR lpszText) {
  CString key;
  key.Format("%d", nCode);
  CString text = Profile("Error", key, kErrorTableFile, 250);
  if (text.IsEmpty()) text = lpszText ? lpszText : "";
  if (!pApi) return text;
  CString out;
  out.Format("<%s> %s", pApi->GetUserID(), text.GetString());
  return out;
}

// Templates are separated by bars and counted from 0. With "A %1|B %1", template 1, system name X
// and detail d the result is "B X(d)". A number past the last template gives an empty string.
CString CCommRcvDataManCTPSvrThread::MadeLocalErrMsg(int nTemplate, LPCSTR lpszDetail) {
  CString arg = m_pParam ? m_pParam->strSystemName : CString();
  if (lpszDetail && *lpszDetail) {
    arg += "(";
    arg += lpszDetail;
    arg += ")";
  }
  CString templates = m_pParam ? m_pParam->strMsgTemplates : CString();
  CString part;
  AfxExtractSubString(part, templates, nTemplate, '|');
  part.Replace("%1", arg);
  return part;
}

// ---- log lines ----

int CCommRcvDataManCTPSvrThread::OnMessageOutString(CCTPApi* pApi, LPCSTR lpszText) {
  if (m_strLogPath.IsEmpty()) return 0;
  CString line;
  line.Format("[%s][%s]=>%s", pApi ? pApi->GetBrokerID() : "", pApi ? pApi->GetUserID() : "",
              lpszText ? lpszText : "");
  return MessageOutString(line);
}

// Logs an order record as a block of lines. A flag that is zero is written as a space, so that no
// zero byte gets into the text, and prices go through LoggedPrice because unset ones would fill
// the line with digits.
void CCommRcvDataManCTPSvrThread::DisplayOrderRSPStatus(CThostFtdcOrderField* p) {
  // The path is tested first, so no formatting is done when logging is off.
  if (m_strLogPath.IsEmpty() || !p) return;
  CStringArray lines;
  CString l;
  l.Format("BrokerID [%s] InvestorID [%s] InstrumentID [%s] OrderRef [%s] UserID [%s]", p->BrokerID, p->InvestorID,
           p->InstrumentID, p->OrderRef, p->UserID);
  lines.Add(l);
  l.Format("OrderPriceType[%c] Direction[%c] CombOffsetFlag[%s] CombHedgeFlag[%s] LimitPrice[%f]",
           p->OrderPriceType ? p->OrderPriceType : ' ', p->Direction ? p->Direction : ' ', p->CombOffsetFlag,
           p->CombHedgeFlag, LoggedPrice(p->LimitPrice));
  lines.Add(l);
  l.Format("VolumeTotalOriginal[%d] TimeCondition[%c] GTDDate[%s] VolumeCondition[%c] MinVolume[%d]",
           p->VolumeTotalOriginal, p->TimeCondition ? p->TimeCondition : ' ', p->GTDDate,
           p->VolumeCondition ? p->VolumeCondition : ' ', p->MinVolume);
  lines.Add(l);
  l.Format("ContingentCondition[%c] StopPrice[%f] ForceCloseReason[%c] IsAutoSuspend[%d] BusinessUnit[%s]",
           p->ContingentCondition ? p->ContingentCondition : ' ', LoggedPrice(p->StopPrice),
           p->ForceCloseReason ? p->ForceCloseReason : ' ', p->IsAutoSuspend, p->BusinessUnit);
  lines.Add(l);
  l.Format("RequestID[%d] OrderLocalID[%s] ExchangeID[%s] ParticipantID[%s] ClientID[%s]", p->RequestID,
           p->OrderLocalID, p->ExchangeID, p->ParticipantID, p->ClientID);
  lines.Add(l);
  l.Format("ExchangeInstID[%s] TraderID[%s] InstallID[%d] OrderSubmitStatus[%c] NotifySequence[%d]",
           p->ExchangeInstID, p->TraderID, p->InstallID, p->OrderSubmitStatus ? p->OrderSubmitStatus : ' ',
           p->NotifySequence);
  lines.Add(l);
  l.Format("TradingDay[%s] SettlementID[%d] OrderSysID[%s] OrderSource[%c] OrderStatus[%c]", p->TradingDay,
           p->SettlementID, p->OrderSysID, p->OrderSource ? p->OrderSource : ' ',
           p->OrderStatus ? p->OrderStatus : ' ');
  lines.Add(l);
  l.Format("OrderType[%c] VolumeTraded[%d] VolumeTotal[%d] InsertDate[%s] InsertTime[%s]",
           p->OrderType ? p->OrderType : ' ', p->VolumeTraded, p->VolumeTotal, p->InsertDate, p->InsertTime);
  lines.Add(l);
  l.Format("ActiveTime[%s] SuspendTime[%s] UpdateTime[%s] CancelTime[%s] ActiveTraderID[%s]", p->ActiveTime,
           p->SuspendTime, p->UpdateTime, p->CancelTime, p->ActiveTraderID);
  lines.Add(l);
  l.Format("ClearingPartID[%s] SequenceNo[%d] FrontID[%d] SessionID[%d] UserProductInfo[%s]", p->ClearingPartID,
           p->SequenceNo, p->FrontID, p->SessionID, p->UserProductInfo);
  lines.Add(l);
  l.Format("StatusMsg[%s] UserForceClose[%d] ActiveUserID[%s] BrokerOrderSeq[%d]", p->StatusMsg, p->UserForceClose,
           p->ActiveUserID, p->BrokerOrderSeq);
  lines.Add(l);
  l.Format("RelativeOrderSysID[%s] ZCETotal[%d] IsSwapOrder[%d]", p->RelativeOrderSysID, p->ZCETotalTradedVolume,
           p->IsSwapOrder);
  lines.Add(l);
  WriteLogLines(m_strLogPath, lines);
}

// Same scheme as DisplayOrderRSPStatus; this record is logged without prices, so LoggedPrice is
// not needed.
void CCommRcvDataManCTPSvrThread::DisplayExecOrderRSPStatus(CThostFtdcExecOrderField* p) {
  if (m_strLogPath.IsEmpty() || !p) return;
  CStringArray lines;
  CString l;
  l.Format("BrokerID[%s] InvestorID[%s] InstrumentID[%s] ExecOrderRef[%s] UserID[%s]", p->BrokerID, p->InvestorID,
           p->InstrumentID, p->ExecOrderRef, p->UserID);
  lines.Add(l);
  l.Format("Volume[%d] RequestID[%d] BusinessUnit[%s] OffsetFlag[%c] HedgeFlag[%c] ActionType[%c]", p->Volume,
           p->RequestID, p->BusinessUnit, p->OffsetFlag ? p->OffsetFlag : ' ', p->HedgeFlag ? p->HedgeFlag : ' ',
           p->ActionType ? p->ActionType : ' ');
  lines.Add(l);
  l.Format("PosiDirection[%c] ReservePositionFlag[%c] CloseFlag[%c] ExecOrderLocalID[%s] ExchangeID[%s]",
           p->PosiDirection ? p->PosiDirection : ' ', p->ReservePositionFlag ? p->ReservePositionFlag : ' ',
           p->CloseFlag ? p->CloseFlag : ' ', p->ExecOrderLocalID, p->ExchangeID);
  lines.Add(l);
  l.Format("OrderSubmitStatus[%c] NotifySequence[%d] TradingDay[%s] SettlementID[%d] ExecOrderSysID[%s]",
           p->OrderSubmitStatus ? p->OrderSubmitStatus : ' ', p->NotifySequence, p->TradingDay, p->SettlementID,
           p->ExecOrderSysID);
  lines.Add(l);
  l.Format("InsertDate[%s] InsertTime[%s] CancelTime[%s] ExecResult[%c] FrontID[%d] SessionID[%d]", p->InsertDate,
           p->InsertTime, p->CancelTime, p->ExecResult ? p->ExecResult : ' ', p->FrontID, p->SessionID);
  lines.Add(l);
  l.Format("StatusMsg[%s] ActiveUserID[%s] BrokerExecOrderSeq[%d] IPAddress[%s] MacAddress[%s]", p->StatusMsg,
           p->ActiveUserID, p->BrokerExecOrderSeq, p->IPAddress, p->MacAddress);
  lines.Add(l);
  WriteLogLines(m_strLogPath, lines);
}

void CCommRcvDataManCTPSvrThread::OnRtnDepthMarketData(CCTPApi*, CThostFtdcDepthMarketDataField* p) {
  if (!p) return;
  if (!m_strLogPath.IsEmpty()) {
    CString l;
    // Two labels occur twice and are told apart by position: the first T is the update time with
    // its milliseconds and the second the turnover; the first L is the last price and the second
    // the lowest.
    l.Format("D[%s] I[%s] E[%s] EI[%s] T[%s][%d] L[%f] V[%d] T[%f] U[%f] LO[%f] PS[%f] A[%f] PC[%f] O[%f] H[%f] "
             "L[%f] C[%f] S[%f] AD[%s]",
             p->TradingDay, p->InstrumentID, p->ExchangeID, p->ExchangeInstID, p->UpdateTime, p->UpdateMillisec,
             LoggedPrice(p->LastPrice), p->Volume, LoggedPrice(p->Turnover), LoggedPrice(p->UpperLimitPrice),
             LoggedPrice(p->LowerLimitPrice), LoggedPrice(p->PreSettlementPrice), LoggedPrice(p->AveragePrice),
             LoggedPrice(p->PreClosePrice), LoggedPrice(p->OpenPrice), LoggedPrice(p->HighestPrice),
             LoggedPrice(p->LowestPrice), LoggedPrice(p->ClosePrice), LoggedPrice(p->SettlementPrice), p->ActionDay);
    MessageOutString(l);
  }
  // The quote is passed on whether or not logging is on. The body is the API's structure byte for
  // byte, so receivers must use the same layout, and they get the raw prices, including the
  // largest double that the log shows as 0.
  COMM_RCVHEADER h;
  memset(&h, 0, sizeof h);
  h.nBodyLen = sizeof(CThostFtdcDepthMarketDataField);
  h.nFlags = 32;
  h.nMsgKind = 2;
  memset(h.szReqTag, ' ', sizeof h.szReqTag);
  h.nTrCode = TR_RT_DEPTH_MARKET_DATA;
  CCommThread::AddAutoRcvData(&h, reinterpret_cast<const BYTE*>(p));
}
