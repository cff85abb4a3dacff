// CCTPApi: one exchange-API session on the CTP API, its log-in sequences, the answers
// collected per request and the notices it reports to the connection thread.
#include <cstdio>
#include <cstring>
#include <new>

#include "ThostFtdcMdApi.h"
#include "ThostFtdcTraderApi.h"
#include "gateway/exchapi.h"
#include "basekit/passwordstore.h"
#include "platform/secrets.h"

using namespace gateway;

namespace {

// Stands in trace lines where the password or the authentication code would be.
constexpr const char* kSecretMask = "********";

// Used instead of memset, because clearing a buffer that is not read again may be optimised away.
void Wipe(void* p, size_t n) { platform::SecureWipe(p, n); }

// N comes from the array itself, so the copy cannot run past the field. The last byte stays zero:
// an 11-byte field takes at most 10 characters and a longer text is cut. A null source gives an
// empty field.
template <size_t N>
void CopyField(char (&to)[N], const char* from) {
  memset(to, 0, N);
  if (from) strncpy(to, from, N - 1);
}

// API text fields have a fixed size and may be full without a closing zero, so the length is
// bounded by n. Blanks are trimmed, which makes a field of spaces count as empty in
// OrderNoticeKind.
CString TrimmedText(const char* p, size_t n) {
  CString s(p, static_cast<int>(strnlen(p, n)));
  s.Trim();
  return s;
}

// Bytes that OnCollect copies for a record of each kind, indexed by the kAns constants. The order
// must follow that enumeration and a size must match the API structure of its kind; a larger value
// would read past the API's record.
const unsigned kAnswerSize[CCTPApi::kAnsCount] = {
    31, 31, 71, 296, 408, 376, 328, 656, 320, 272, 208, 109, 110, 64, 548, 42, 408, 416, 121, 508, 212, 188};
// Kinds whose first record goes to the end when more than one arrived.
bool MovesFirst(int kind) {
  switch (kind) {
    case CCTPApi::kAnsPosition: case CCTPApi::kAnsOrder: case CCTPApi::kAnsTrade: case CCTPApi::kAnsUserPassword:
    case CCTPApi::kAnsAccountPassword: case CCTPApi::kAnsCfmmcKey: case CCTPApi::kAnsAccountRegister:
    case CCTPApi::kAnsTransferSerial: case CCTPApi::kAnsContractBank: case CCTPApi::kAnsExecOrder:
      return true;
    default:
      return false;
  }
}
// These two kinds come from the market-data API and the rest from the trading API, so OnCollect
// uses this to choose which log-in flag to test.
bool IsMarketDataKind(int kind) { return kind == CCTPApi::kAnsSub || kind == CCTPApi::kAnsUnSub; }

// One part of an answer whose last part has not come yet. pRecord is made with new BYTE[];
// OnCollect hands it on when the answer is complete, otherwise FreePending deletes it.
struct PendingRecord {
  int nRequestID;
  BYTE* pRecord;
};

// A null info record and an ErrorID of 0 both mean success.
bool HasError(const CThostFtdcRspInfoField* info) { return info && info->ErrorID != 0; }

// Tries of a log-in step the API refuses before the log-in fails: one after each answer
// and one a second.
constexpr int kLoginStepTries = 10;

// Passes market-data callbacks on to the adapter and holds no state but the adapter pointer, which
// it does not own. The API calls it on a thread of its own, so the adapter methods reached from
// here run beside the connection thread.
class CMdSpi : public CThostFtdcMdSpi {
 public:
  explicit CMdSpi(CCTPApi* api) : m_pApi(api) {}
  void OnFrontConnected() override { m_pApi->OnMdFrontConnected(); }
  void OnFrontDisconnected(int r) override { m_pApi->OnMdFrontDisconnected(r); }
  void OnRspUserLogin(CThostFtdcRspUserLoginField* p, CThostFtdcRspInfoField* i, int id, bool last) override {
    m_pApi->OnMdRspUserLogin(p, i, id, last);
  }
  void OnRspUserLogout(CThostFtdcUserLogoutField* p, CThostFtdcRspInfoField* i, int id, bool last) override {
    m_pApi->OnMdRspUserLogout(p, i, id, last);
  }
  void OnRspError(CThostFtdcRspInfoField* i, int id, bool last) override { m_pApi->OnMdRspError(i, id, last); }
  void OnRspSubMarketData(CThostFtdcSpecificInstrumentField* p, CThostFtdcRspInfoField* i, int id,
                          bool last) override {
    m_pApi->OnCollect(CCTPApi::kAnsSub, p, i, id, last);
  }
  void OnRspUnSubMarketData(CThostFtdcSpecificInstrumentField* p, CThostFtdcRspInfoField* i, int id,
                            bool last) override {
    m_pApi->OnCollect(CCTPApi::kAnsUnSub, p, i, id, last);
  }
  void OnRtnDepthMarketData(CThostFtdcDepthMarketDataField* p) override { m_pApi->OnMdRtnDepthMarketData(p); }

 private:
  CCTPApi* m_pApi;
};

// The trading counterpart of CMdSpi. Log-in steps have adapter methods of their own, most other
// answers share OnCollect, and unasked notices go to the notice methods.
class CTraderSpi : public CThostFtdcTraderSpi {
 public:
  explicit CTraderSpi(CCTPApi* api) : m_pApi(api) {}
  void OnFrontConnected() override { m_pApi->OnTdFrontConnected(); }
  void OnFrontDisconnected(int r) override { m_pApi->OnTdFrontDisconnected(r); }
  void OnRspAuthenticate(CThostFtdcRspAuthenticateField* p, CThostFtdcRspInfoField* i, int id, bool last) override {
    m_pApi->OnRspAuthenticate(p, i, id, last);
  }
  void OnRspUserLogin(CThostFtdcRspUserLoginField* p, CThostFtdcRspInfoField* i, int id, bool last) override {
    m_pApi->OnTdRspUserLogin(p, i, id, last);
  }
  void OnRspUserLogout(CThostFtdcUserLogoutField* p, CThostFtdcRspInfoField* i, int id, bool last) override {
    m_pApi->OnTdRspUserLogout(p, i, id, last);
  }
  void OnRspSettlementInfoConfirm(CThostFtdcSettlementInfoConfirmField* p, CThostFtdcRspInfoField* i, int id,
                                  bool last) override {
    m_pApi->OnRspSettlementInfoConfirm(p, i, id, last);
  }
  void OnRspQryInvestor(CThostFtdcInvestorField* p, CThostFtdcRspInfoField* i, int id, bool last) override {
    m_pApi->OnRspQryInvestor(p, i, id, last);
  }
// Makes one override that forwards its record with a kind. The record's type is lost in OnCollect,
// which knows only the kind, so TYPE and KIND must belong together. A wrong callback name or type
// fails to compile because of override.
#define COLLECT(NAME, TYPE, KIND)                                                      \
  void NAME(TYPE* p, CThostFtdcRspInfoField* i, int id, bool last) override {          \
    m_pApi->OnCollect(CCTPApi::KIND, p, i, id, last);                                  \
  }
  COLLECT(OnRspQryExchange, CThostFtdcExchangeField, kAnsExchange)
  COLLECT(OnRspQryInstrument, CThostFtdcInstrumentField, kAnsInstrument)
  COLLECT(OnRspQryDepthMarketData, CThostFtdcDepthMarketDataField, kAnsDepth)
  COLLECT(OnRspQryTradingAccount, CThostFtdcTradingAccountField, kAnsAccount)
  COLLECT(OnRspQryInvestorPosition, CThostFtdcInvestorPositionField, kAnsPosition)
  COLLECT(OnRspQryOrder, CThostFtdcOrderField, kAnsOrder)
  COLLECT(OnRspQryTrade, CThostFtdcTradeField, kAnsTrade)
  COLLECT(OnRspOrderInsert, CThostFtdcInputOrderField, kAnsOrderInsert)
  COLLECT(OnRspOrderAction, CThostFtdcInputOrderActionField, kAnsOrderAction)
  COLLECT(OnRspUserPasswordUpdate, CThostFtdcUserPasswordUpdateField, kAnsUserPassword)
  COLLECT(OnRspTradingAccountPasswordUpdate, CThostFtdcTradingAccountPasswordUpdateField, kAnsAccountPassword)
  COLLECT(OnRspQryCFMMCTradingAccountKey, CThostFtdcCFMMCTradingAccountKeyField, kAnsCfmmcKey)
  COLLECT(OnRspQrySettlementInfo, CThostFtdcSettlementInfoField, kAnsSettlementInfo)
  COLLECT(OnRspQrySettlementInfoConfirm, CThostFtdcSettlementInfoConfirmField, kAnsSettlementConfirm)
  COLLECT(OnRspQryAccountregister, CThostFtdcAccountregisterField, kAnsAccountRegister)
  COLLECT(OnRspQryTransferSerial, CThostFtdcTransferSerialField, kAnsTransferSerial)
  COLLECT(OnRspQryContractBank, CThostFtdcContractBankField, kAnsContractBank)
  COLLECT(OnRspQryExecOrder, CThostFtdcExecOrderField, kAnsExecOrder)
  COLLECT(OnRspExecOrderInsert, CThostFtdcInputExecOrderField, kAnsExecOrderInsert)
  COLLECT(OnRspExecOrderAction, CThostFtdcInputExecOrderActionField, kAnsExecOrderAction)
#undef COLLECT
  void OnRtnOrder(CThostFtdcOrderField* p) override { m_pApi->OnTdRtnOrder(p); }
  void OnRtnTrade(CThostFtdcTradeField* p) override { m_pApi->OnTdRtnTrade(p); }
  void OnErrRtnOrderInsert(CThostFtdcInputOrderField* p, CThostFtdcRspInfoField* i) override {
    m_pApi->OnTdErrRtnOrderInsert(p, i);
  }
  void OnErrRtnOrderAction(CThostFtdcOrderActionField* p, CThostFtdcRspInfoField* i) override {
    m_pApi->OnTdErrRtnOrderAction(p, i);
  }
  void OnRtnExecOrder(CThostFtdcExecOrderField* p) override { m_pApi->OnTdRtnExecOrder(p); }
  void OnRtnQueryBankBalanceByFuture(CThostFtdcNotifyQueryAccountField* p) override { m_pApi->OnBankBalanceNotice(p); }
  // The number gives the direction: 1 is bank to futures and 0 is futures to bank. OnBankRspInfo
  // uses the same numbers, with 2 for a balance query.
  void OnRtnFromBankToFutureByFuture(CThostFtdcRspTransferField* p) override { m_pApi->OnTransferNotice(1, p); }
  void OnRtnFromFutureToBankByFuture(CThostFtdcRspTransferField* p) override { m_pApi->OnTransferNotice(0, p); }
  void OnErrRtnQueryBankBalanceByFuture(CThostFtdcReqQueryAccountField* p, CThostFtdcRspInfoField* i) override {
    // A notice for another session is dropped here, since its RequestID could equal one of this
    // session's numbers by chance.
    if (p && p->SessionID == m_pApi->GetSessionID()) m_pApi->OnBankRspInfo(2, i, p->RequestID);
  }
  void OnErrRtnBankToFutureByFuture(CThostFtdcReqTransferField* p, CThostFtdcRspInfoField* i) override {
    if (p && p->SessionID == m_pApi->GetSessionID()) m_pApi->OnBankRspInfo(1, i, p->RequestID);
  }
  void OnErrRtnFutureToBankByFuture(CThostFtdcReqTransferField* p, CThostFtdcRspInfoField* i) override {
    if (p && p->SessionID == m_pApi->GetSessionID()) m_pApi->OnBankRspInfo(0, i, p->RequestID);
  }
  void OnRspQueryBankAccountMoneyByFuture(CThostFtdcReqQueryAccountField*, CThostFtdcRspInfoField* i, int id,
                                          bool) override {
    // A direct answer to a request of this session, so no session test is needed and the number is
    // the callback's own id.
    m_pApi->OnBankRspInfo(2, i, id);
  }
  void OnRspFromBankToFutureByFuture(CThostFtdcReqTransferField*, CThostFtdcRspInfoField* i, int id, bool) override {
    m_pApi->OnBankRspInfo(1, i, id);
  }
  void OnRspFromFutureToBankByFuture(CThostFtdcReqTransferField*, CThostFtdcRspInfoField* i, int id, bool) override {
    m_pApi->OnBankRspInfo(0, i, id);
  }

 private:
  CCTPApi* m_pApi;
};

}  // namespace

IMPLEMENT_DYNAMIC(CCTPApi, CObject)

CCTPApi::CCTPApi(CCTPUserSpi* pSpi) : m_pSpi(pSpi) {
  // The object's address makes the name, so two adapters alive at the same time do not share a
  // password entry.
  m_strPasswordName.Format("exchange api %p", static_cast<void*>(this));
  ::InitializeCriticalSection(&m_cs);
}

CCTPApi::~CCTPApi() {
  // The order matters. With no owner set, a callback still running finds nobody to report to. The
  // APIs are released next, because their callbacks use the pending list and the lock, which go
  // after them. The password entry and the authentication code are removed as well.
  m_pSpi = nullptr;
  ReleaseApis();
  FreePending();
  passwordstore::Remove(m_strPasswordName);
  Wipe(m_szAuthCode, sizeof m_szAuthCode);
  ::DeleteCriticalSection(&m_cs);
}

// For each API the callback object is unregistered before Release, and the callback objects are
// deleted only after both releases, so that no API still holds a pointer to a deleted object.
// Calling this again does nothing, as the pointers are null by then.
void CCTPApi::ReleaseApis() {
  if (m_pMdApi) {
    m_pMdApi->RegisterSpi(nullptr);
    m_pMdApi->Release();
    m_pMdApi = nullptr;
  }
  if (m_pTdApi) {
    m_pTdApi->RegisterSpi(nullptr);
    m_pTdApi->Release();
    m_pTdApi = nullptr;
  }
  delete static_cast<CMdSpi*>(m_pMdSpi);
  delete static_cast<CTraderSpi*>(m_pTdSpi);
  m_pMdSpi = nullptr;
  m_pTdSpi = nullptr;
}

void CCTPApi::FreePending() {
  ::EnterCriticalSection(&m_cs);
  for (INT_PTR i = 0; i < m_arPending.GetSize(); ++i) {
    auto* p = static_cast<PendingRecord*>(m_arPending[i]);
    // The record bytes and the wrapper are separate allocations, so both are deleted.
    delete[] p->pRecord;
    delete p;
  }
  m_arPending.RemoveAll();
  ::LeaveCriticalSection(&m_cs);
}

int CCTPApi::Start(const CTPApiLoginInfo* pInfo, CStringArray* pMdList, CStringArray* pTdList) {
  if (!pInfo) return -1;
  // An adapter is started once; a second Start is refused with -1 instead of replacing an API
  // object in use.
  if (m_pMdApi || m_pMdSpi || m_pTdApi || m_pTdSpi) return -1;
  memcpy(m_szBrokerID, pInfo->szBrokerID, sizeof m_szBrokerID);
  memcpy(m_szUserID, pInfo->szUserID, sizeof m_szUserID);
  // A record without a password leaves the one the adapter was given (its session's) in place.
  if (pInfo->szPassword[0] != '\0')
    passwordstore::Set(m_strPasswordName, pInfo->szPassword, sizeof pInfo->szPassword - 1);
  memcpy(m_szUserProductInfo, pInfo->szUserProductInfo, sizeof m_szUserProductInfo);
  memcpy(m_szAuthCode, pInfo->szAuthCode, sizeof m_szAuthCode);
  // The fields are copied whole and may come without a closing zero, so one is set here; the trace
  // lines print these fields as text.
  m_szBrokerID[10] = m_szUserID[15] = m_szUserProductInfo[10] = m_szAuthCode[16] = 0;
  m_strSiteID = TrimmedText(pInfo->szSiteID, sizeof pInfo->szSiteID);
  // A side other than market data counts as trading.
  m_nSide = pInfo->nApiSide == kSideMarketData ? kSideMarketData : kSideTrading;
  // The result 0 of Start means that the log-in data were taken. Whether a connection exists is
  // learned later, through the front-connected callbacks.
  Create(pInfo->nSessionType, m_nSide, pMdList, pTdList);
  return 0;
}

int CCTPApi::Create(int nSessionType, int nSide, CStringArray* pMdList, CStringArray* pTdList) {
  if (nSide == kSideMarketData) {
    m_pMdApi = CThostFtdcMdApi::CreateFtdcMdApi(".\\MD", false, false);
    if (!m_pMdApi) return 0;
    auto* spi = new CMdSpi(this);
    m_pMdSpi = spi;
    // The callback object and the front addresses are registered before Init, because Init starts
    // connecting and callbacks can follow at once.
    m_pMdApi->RegisterSpi(spi);
    if (pMdList) {
      for (INT_PTR i = 0; i < pMdList->GetSize(); ++i) m_pMdApi->RegisterFront(pMdList->GetAt(i).GetBuffer());
    }
    m_pMdApi->Init();
    return 1;
  }
  m_pTdApi = CThostFtdcTraderApi::CreateFtdcTraderApi(".\\TD");
  if (!m_pTdApi) return 0;
  auto* spi = new CTraderSpi(this);
  m_pTdSpi = spi;
  m_pTdApi->RegisterSpi(spi);
  // QUICK asks only for what happens after the log-in, so earlier orders and trades are not sent
  // again. Both topics must be chosen before Init.
  m_pTdApi->SubscribePrivateTopic(THOST_TERT_QUICK);
  m_pTdApi->SubscribePublicTopic(THOST_TERT_QUICK);
  if (pTdList) {
    for (INT_PTR i = 0; i < pTdList->GetSize(); ++i) m_pTdApi->RegisterFront(pTdList->GetAt(i).GetBuffer());
    // Sessions of other types are fully prepared but do not connect until InitTD is called.
    if (nSessionType == kSessionLogin || nSessionType == kSessionExtra) m_pTdApi->Init();
  }
  return 1;
}

void CCTPApi::InitTD() {
  if (m_pTdApi) m_pTdApi->Init();
}
// Nothing to do in either method: the API reconnects by itself, and the front-connected callback
// then decides whether to log in again.
int CCTPApi::ReconnectMD() { return 1; }
int CCTPApi::ReconnectTD() { return 1; }

void CCTPApi::Trace(LPCSTR lpszText) {
  // The owner pointer is read once into a local, so the test and the call use the same value even
  // if the destructor clears the member in between.
  if (CCTPUserSpi* spi = m_pSpi) spi->OnMessageOutString(this, lpszText);
}

int CCTPApi::IsRetryLogin(int nSide) {
  CCTPUserSpi* spi = m_pSpi;
  if (!spi || !spi->IsCTPRetryConnect()) return 0;
  // Gives 1 only when the owner wants reconnecting and the current log-in is a repeated one. A
  // failure of the very first log-in is therefore reported with 0.
  return (nSide == kSideMarketData ? m_bMDReconnect : m_bTDReconnect) == 1 ? 1 : 0;
}

// ---- API requests ----

int CCTPApi::ReqMDUserLogin(CThostFtdcReqUserLoginField* pReq, BYTE bReconnect) {
  // Recorded before the request goes out, because the answer comes on the API's thread and
  // IsRetryLogin reads this flag there.
  m_bMDReconnect = bReconnect;
  // The adapter's own log-in and log-out requests use fixed numbers from -1 to -7. A result of 0
  // means sent; -1 is also given when this side has no API object.
  return m_pMdApi ? m_pMdApi->ReqUserLogin(pReq, -1) : -1;
}
int CCTPApi::ReqMDUserLogout(CThostFtdcUserLogoutField* pReq) { return m_pMdApi ? m_pMdApi->ReqUserLogout(pReq, -2) : -1; }
int CCTPApi::ReqTDUserLogout(CThostFtdcUserLogoutField* pReq) { return m_pTdApi ? m_pTdApi->ReqUserLogout(pReq, -4) : -1; }
int CCTPApi::ReqAuthenticate(CThostFtdcReqAuthenticateField* pReq) {
  return m_pTdApi ? m_pTdApi->ReqAuthenticate(pReq, -7) : -1;
}
int CCTPApi::ReqTDUserLogin(CThostFtdcReqUserLoginField* pReq) { return m_pTdApi ? m_pTdApi->ReqUserLogin(pReq, -3) : -1; }
int CCTPApi::ReqSettlementInfoConfirm(CThostFtdcSettlementInfoConfirmField* pReq) {
  return m_pTdApi ? m_pTdApi->ReqSettlementInfoConfirm(pReq, -5) : -1;
}
int CCTPApi::SubscribeMarketData(char** ppIDs, int nCount) {
  // Subscriptions are refused until the market-data log-in has succeeded. OnMdRspUserLogin sets
  // the flag before it tells the owner, so the owner can subscribe from within that callback.
  if (!m_pMdApi || !m_bMDLoggedIn) return -1;
  return m_pMdApi->SubscribeMarketData(ppIDs, nCount);
}
int CCTPApi::UnSubscribeMarketData(char** ppIDs, int nCount) {
  if (!m_pMdApi || !m_bMDLoggedIn) return -1;
  return m_pMdApi->UnSubscribeMarketData(ppIDs, nCount);
}

// Makes a method that forwards a request under the caller's number. pReq comes as void*, so the
// caller must pass exactly the structure named by TYPE; the cast cannot check it.
#define TRADER_REQUEST(NAME, TYPE)                                                     \
  int CCTPApi::NAME(void* pReq, int nRequestID) {                                      \
    return m_pTdApi ? m_pTdApi->NAME(static_cast<TYPE*>(pReq), nRequestID) : -1;       \
  }
TRADER_REQUEST(ReqQryExchange, CThostFtdcQryExchangeField)
TRADER_REQUEST(ReqQryInstrument, CThostFtdcQryInstrumentField)
TRADER_REQUEST(ReqQryDepthMarketData, CThostFtdcQryDepthMarketDataField)
TRADER_REQUEST(ReqQryTradingAccount, CThostFtdcQryTradingAccountField)
TRADER_REQUEST(ReqQryInvestor, CThostFtdcQryInvestorField)
TRADER_REQUEST(ReqQryInvestorPosition, CThostFtdcQryInvestorPositionField)
TRADER_REQUEST(ReqQryOrder, CThostFtdcQryOrderField)
TRADER_REQUEST(ReqQryTrade, CThostFtdcQryTradeField)
TRADER_REQUEST(ReqOrderInsert, CThostFtdcInputOrderField)
TRADER_REQUEST(ReqOrderAction, CThostFtdcInputOrderActionField)
TRADER_REQUEST(ReqUserPasswordUpdate, CThostFtdcUserPasswordUpdateField)
TRADER_REQUEST(ReqTradingAccountPasswordUpdate, CThostFtdcTradingAccountPasswordUpdateField)
TRADER_REQUEST(ReqQryCFMMCTradingAccountKey, CThostFtdcQryCFMMCTradingAccountKeyField)
TRADER_REQUEST(ReqQrySettlementInfo, CThostFtdcQrySettlementInfoField)
TRADER_REQUEST(ReqQrySettlementInfoConfirm, CThostFtdcQrySettlementInfoConfirmField)
TRADER_REQUEST(ReqQryAccountregister, CThostFtdcQryAccountregisterField)
TRADER_REQUEST(ReqQryTransferSerial, CThostFtdcQryTransferSerialField)
TRADER_REQUEST(ReqQryContractBank, CThostFtdcQryContractBankField)
TRADER_REQUEST(ReqQryInstrumentMarginRate, CThostFtdcQryInstrumentMarginRateField)
TRADER_REQUEST(ReqQryInstrumentCommissionRate, CThostFtdcQryInstrumentCommissionRateField)
TRADER_REQUEST(ReqQryExecOrder, CThostFtdcQryExecOrderField)
TRADER_REQUEST(ReqExecOrderInsert, CThostFtdcInputExecOrderField)
TRADER_REQUEST(ReqExecOrderAction, CThostFtdcInputExecOrderActionField)
#undef TRADER_REQUEST

namespace {

// The bank requests carry the session and the request number.
template <class Req>
int SendWithSession(CThostFtdcTraderApi* pApi, int (CThostFtdcTraderApi::*send)(Req*, int), void* pReq,
                    int nRequestID, int nSessionID) {
  if (!pApi) return -1;
  auto* r = static_cast<Req*>(pReq);
  // Writes into the caller's record. Bank notices bring both numbers back, and the callbacks
  // compare the session before they trust the request number. pReq must not be null.
  r->SessionID = nSessionID;
  r->RequestID = nRequestID;
  return (pApi->*send)(r, nRequestID);
}

}  // namespace

int CCTPApi::ReqQueryBankAccountMoneyByFuture(void* pReq, int nRequestID) {
  return SendWithSession(m_pTdApi, &CThostFtdcTraderApi::ReqQueryBankAccountMoneyByFuture, pReq, nRequestID,
                         m_nSessionID);
}
int CCTPApi::ReqFromFutureToBankByFuture(void* pReq, int nRequestID) {
  return SendWithSession(m_pTdApi, &CThostFtdcTraderApi::ReqFromFutureToBankByFuture, pReq, nRequestID, m_nSessionID);
}
int CCTPApi::ReqFromBankToFutureByFuture(void* pReq, int nRequestID) {
  return SendWithSession(m_pTdApi, &CThostFtdcTraderApi::ReqFromBankToFutureByFuture, pReq, nRequestID, m_nSessionID);
}

// ---- kept records ----

void CCTPApi::GetInvestor(CThostFtdcInvestorField& rOut) {
  ::EnterCriticalSection(&m_cs);
  // Copied under the lock because OnRspQryInvestor rewrites the record on the API's thread.
  rOut = m_investor;
  ::LeaveCriticalSection(&m_cs);
}

void CCTPApi::GetLoginDate(char* pszTradingDay, char* pszLoginTime) {
  ::EnterCriticalSection(&m_cs);
  // Each buffer given must hold 9 bytes: eight characters and the closing zero. A null pointer
  // skips that part.
  if (pszTradingDay) memcpy(pszTradingDay, m_szTradingDay, 9);
  if (pszLoginTime) memcpy(pszLoginTime, m_szLoginTime, 9);
  ::LeaveCriticalSection(&m_cs);
}

BOOL CCTPApi::GetLoginRspInfo(CThostFtdcRspInfoField& rOut) {
  ::EnterCriticalSection(&m_cs);
  // FALSE leaves rOut untouched. A message is there only after a first log-in that brought one,
  // and the next front connection that starts a log-in clears it.
  BOOL have = m_bHaveLoginRspInfo;
  if (have) rOut = m_loginRspInfo;
  ::LeaveCriticalSection(&m_cs);
  return have;
}

// ---- log-in sequences ----

void CCTPApi::BuildLogin(CThostFtdcReqUserLoginField& rReq) {
  memset(&rReq, 0, sizeof rReq);
  CopyField(rReq.BrokerID, m_szBrokerID);
  CopyField(rReq.UserID, m_szUserID);
  // The password is taken from the store for this one request and not kept in a member; the caller
  // of BuildLogin has to wipe it.
  passwordstore::CopyTo(m_strPasswordName, rReq.Password, sizeof rReq.Password);  // wiped after the request
  CopyField(rReq.UserProductInfo, m_szUserProductInfo);
}

void CCTPApi::MDUserLogin(BYTE bReconnect) {
  CThostFtdcReqUserLoginField req;
  BuildLogin(req);
  CString line;
  line.Format("MDUserLogin => Broker[%s] User[%s] Password[%s] Product[%s]", m_szBrokerID, m_szUserID, kSecretMask,
              m_szUserProductInfo);
  Trace(line);
  ReqMDUserLogin(&req, bReconnect);
  Wipe(req.Password, sizeof req.Password);
}

void CCTPApi::TDUserLogin() {
  CThostFtdcReqUserLoginField req;
  BuildLogin(req);
  CString line;
  line.Format("TDUserLogin => Broker[%s] User[%s] Password[%s] Product[%s]", m_szBrokerID, m_szUserID, kSecretMask,
              m_szUserProductInfo);
  Trace(line);
  ReqTDUserLogin(&req);
  Wipe(req.Password, sizeof req.Password);
}

// First step when an authentication code is set; TDUserLogin follows from OnRspAuthenticate once
// this is accepted.
void CCTPApi::TDAuthenticate() {
  CThostFtdcReqAuthenticateField req;
  memset(&req, 0, sizeof req);
  CopyField(req.BrokerID, m_szBrokerID);
  CopyField(req.UserID, m_szUserID);
  CopyField(req.UserProductInfo, m_szUserProductInfo);
  CopyField(req.AuthCode, m_szAuthCode);
  CString line;
  line.Format("TDAuthenticate => Broker[%s] User[%s] Product[%s] AuthCode[%s]", m_szBrokerID, m_szUserID,
              m_szUserProductInfo, kSecretMask);
  Trace(line);
  ReqAuthenticate(&req);
  Wipe(req.AuthCode, sizeof req.AuthCode);
}

void CCTPApi::OnMdFrontConnected() {
  CCTPUserSpi* owner = m_pSpi;
  const int retry = owner ? owner->IsCTPRetryConnect() : 0;
  CString line;
  line.Format("CCTPApi::OnMdFrontConnected#1 => Old[%d] RetryMode[%d]", int(m_bMDConnectedBefore), retry);
  Trace(line);
  // Without retry mode only the first connection logs in, and later ones are left alone.
  if (!retry && m_bMDConnectedBefore) return;
  // The value from before this connection: 0 the first time, which makes a first log-in, and 1
  // afterwards, which marks the log-in as a reconnect.
  const BYTE before = m_bMDConnectedBefore;
  m_bMDConnectedBefore = 1;
  Trace("CCTPApi::OnMdFrontConnected#2");
  MDUserLogin(before);
}

void CCTPApi::OnMdRspUserLogin(CThostFtdcRspUserLoginField* pLogin, CThostFtdcRspInfoField* pInfo, int, bool bIsLast) {
  // A log-in answer must be a single, last record; one marked as not last counts as failed even
  // without an error code.
  const bool failed = !bIsLast || HasError(pInfo);
  m_bMDLoggedIn = failed ? 0 : 1;
  CCTPUserSpi* spi = m_pSpi;
  if (!spi) return;
  const int reconnect = IsRetryLogin(kSideMarketData);
  // A repeated log-in that failed is logged out before the owner hears of it, so the owner finds
  // the side already closed.
  if (failed && reconnect) LogoutSide(kSideMarketData);
  spi->OnMDRspLogin(this, pLogin, pInfo, reconnect);
  CString line;
  line.Format("CCTPApi::OnMdRspUserLogin => [%d]", reconnect);
  Trace(line);
}

void CCTPApi::OnMdRspUserLogout(CThostFtdcUserLogoutField*, CThostFtdcRspInfoField*, int, bool) {
  // LogoutSide clears the flag before it sends its request, so the answer to our own log-out is
  // not reported as a lost connection. Only a log-out that finds the flag still set reaches the
  // owner.
  if (m_bMDLoggedIn) {
    m_bMDLoggedIn = 0;
    if (CCTPUserSpi* spi = m_pSpi) spi->OnMDDisconnected(this, 0);
  }
}

void CCTPApi::OnMdRspError(CThostFtdcRspInfoField*, int, bool) { Trace("CCTPApi::OnMdRspError"); }

void CCTPApi::OnMdFrontDisconnected(int) {
  // A connection lost before the log-in succeeded is not reported here. Logout clears the flag, so
  // a second notice for the same loss stops at this test.
  if (!m_bMDLoggedIn) return;
  Logout();
  if (CCTPUserSpi* spi = m_pSpi) spi->OnMDDisconnected(this, spi->IsCTPRetryConnect());
}

void CCTPApi::OnMdRtnDepthMarketData(CThostFtdcDepthMarketDataField* pDepth) {
  // Quotes arriving while logged out are dropped. The API's own record is passed on without a
  // copy, so the owner has to take what it needs during the call.
  if (!m_bMDLoggedIn || !pDepth) return;
  if (CCTPUserSpi* spi = m_pSpi) spi->OnRtnDepthMarketData(this, pDepth);
}

void CCTPApi::OnTdFrontConnected() {
  CCTPUserSpi* owner = m_pSpi;
  const int retry = owner ? owner->IsCTPRetryConnect() : 0;
  if (!retry && m_bTDConnectedBefore) return;
  ::EnterCriticalSection(&m_cs);
  // The message kept from an earlier log-in is cleared at the start of a new one, so
  // GetLoginRspInfo cannot return an outdated text.
  m_bHaveLoginRspInfo = FALSE;
  memset(&m_loginRspInfo, 0, sizeof m_loginRspInfo);
  ::LeaveCriticalSection(&m_cs);
  const BYTE before = m_bTDConnectedBefore;
  m_bTDConnectedBefore = 1;
  // Set before either request, because the failure paths of both answers ask IsRetryLogin.
  m_bTDReconnect = before;
  // Without an authentication code the sequence begins directly with the log-in.
  if (m_szAuthCode[0] == 0)
    TDUserLogin();
  else
    TDAuthenticate();
}

void CCTPApi::OnTdFrontDisconnected(int) {
  if (!m_bTDLoggedIn) return;
  Logout();
  if (CCTPUserSpi* spi = m_pSpi) spi->OnTDDisconnected(this, spi->IsCTPRetryConnect());
}

void CCTPApi::OnRspAuthenticate(CThostFtdcRspAuthenticateField* pAuth, CThostFtdcRspInfoField* pInfo, int,
                                bool bIsLast) {
  // Success moves the sequence on to the log-in and is not reported. On a failure the owner is
  // told, and a repeated log-in is logged out first.
  if (bIsLast && !HasError(pInfo)) {
    TDUserLogin();
    return;
  }
  CCTPUserSpi* spi = m_pSpi;
  if (!spi) return;
  const int reconnect = IsRetryLogin(kSideTrading);
  if (reconnect) LogoutSide(kSideTrading);
  spi->OnRspAuthenticateError(this, pAuth, pInfo, reconnect);
}

void CCTPApi::OnTdRspUserLogin(CThostFtdcRspUserLoginField* pLogin, CThostFtdcRspInfoField* pInfo, int,
                               bool bIsLast) {
  const int code = pInfo ? pInfo->ErrorID : 0;
  // Codes 131 and 141 are errors with which the session still counts as logged in. Code 0 goes on
  // to the settlement confirm; 131 keeps the session data but stops there with an error notice to
  // the owner; another code, such as 3, is a full failure.
  const bool weak = code == 131 || code == 141;
  const bool failed = !bIsLast || (code != 0 && !weak) || !pLogin;
  CCTPUserSpi* spi = m_pSpi;
  ::EnterCriticalSection(&m_cs);
  // A step left waiting by an earlier log-in must not be sent in the new session.
  m_nLoginStep = kLoginStepNone;
  ::LeaveCriticalSection(&m_cs);
  if (failed) {
    m_bTDLoggedIn = 0;
    m_nFrontID = 0;
    m_nSessionID = 0;
    if (!spi) return;
    const int reconnect = IsRetryLogin(kSideTrading);
    if (reconnect) LogoutSide(kSideTrading);
    spi->OnTDRspLoginError(this, pLogin, pInfo, reconnect);
    if (pInfo) {
      CString line;
      line.Format("CCTPApi::OnTdRspUserLogin => [%s]", pInfo->ErrorMsg);
      Trace(line);
    }
    return;
  }
  ::EnterCriticalSection(&m_cs);
  m_nFrontID = pLogin->FrontID;
  m_nSessionID = pLogin->SessionID;
  // Nine bytes are copied from each field and the last is then forced to zero, so the texts end
  // even if the API fills them.
  memcpy(m_szTradingDay, pLogin->TradingDay, 9);
  memcpy(m_szLoginTime, pLogin->LoginTime, 9);
  m_szTradingDay[8] = m_szLoginTime[8] = 0;
  // The answer's text is kept for GetLoginRspInfo only on a first log-in and when it is longer
  // than 8 bytes; a text of 6 bytes is ignored.
  if (pInfo && !m_bTDReconnect && strnlen(pInfo->ErrorMsg, sizeof pInfo->ErrorMsg) > 8) {
    m_loginRspInfo = *pInfo;
    m_bHaveLoginRspInfo = TRUE;
  }
  m_bTDLoggedIn = 1;  // with the day: a reader that sees the day sees the session logged in
  ::LeaveCriticalSection(&m_cs);
  CString line;
  line.Format("CCTPApi::OnTdRspUserLogin => [%s] [%s]", m_szTradingDay, m_szLoginTime);
  Trace(line);
  // The session stays flagged as logged in, but no confirm is sent, so the sequence goes no
  // further by itself.
  if (weak) {
    if (spi) spi->OnTDRspLoginError(this, pLogin, pInfo, 0);
    return;
  }
  CThostFtdcSettlementInfoConfirmField confirm;
  memset(&confirm, 0, sizeof confirm);
  CopyField(confirm.BrokerID, pLogin->BrokerID);
  // At most 12 characters of the user id serve as the investor id; the zeroed thirteenth byte
  // closes the text.
  char investor[13] = {};
  strncpy(investor, pLogin->UserID, 12);
  CopyField(confirm.InvestorID, investor);
  // The sequence goes on in OnRspSettlementInfoConfirm, or in RetryLoginStep when the API refuses
  // the request now.
  RunLoginStep(kLoginStepConfirm, confirm, 0);
}

void CCTPApi::OnTdRspUserLogout(CThostFtdcUserLogoutField*, CThostFtdcRspInfoField*, int, bool) {
  m_nFrontID = 0;
    m_nSessionID = 0;
  if (m_bTDLoggedIn) {
    m_bTDLoggedIn = 0;
    if (CCTPUserSpi* spi = m_pSpi) spi->OnTDDisconnected(this, 0);
  }
}

void CCTPApi::OnRspSettlementInfoConfirm(CThostFtdcSettlementInfoConfirmField* pConfirm,
                                         CThostFtdcRspInfoField* pInfo, int nRequestID, bool bIsLast) {
  // An answer that comes in after a log-out is ignored, so it cannot restart the sequence.
  if (!m_bTDLoggedIn) return;
  if (!bIsLast || HasError(pInfo) || !pConfirm) {
    // A failed confirm ends the log-in as a whole: the session is closed first and the owner told
    // afterwards.
    Logout();
    if (CCTPUserSpi* spi = m_pSpi) spi->OnRspSettlementInfoConfirmError(this, pConfirm, pInfo, nRequestID);
    return;
  }
  CThostFtdcSettlementInfoConfirmField ids;
  memset(&ids, 0, sizeof ids);
  CopyField(ids.BrokerID, pConfirm->BrokerID);
  CopyField(ids.InvestorID, pConfirm->InvestorID);
  // The broker and investor ids of the answer go into the last step, the investor query.
  RunLoginStep(kLoginStepInvestor, ids, 0);
}

int CCTPApi::SendLoginStep(int nStep, const CThostFtdcSettlementInfoConfirmField& rIds) {
  // Both steps carry their two ids in a confirm record, so that one member can hold whichever step
  // is waiting. A copy is sent because the API takes a pointer it may write through.
  if (nStep == kLoginStepConfirm) {
    CThostFtdcSettlementInfoConfirmField confirm = rIds;
    return ReqSettlementInfoConfirm(&confirm);
  }
  CThostFtdcQryInvestorField q;
  memset(&q, 0, sizeof q);
  CopyField(q.BrokerID, rIds.BrokerID);
  CopyField(q.InvestorID, rIds.InvestorID);
  return ReqQryInvestor(&q, -6);
}

// The API allows one query in flight: a screen's query sent after the log-in answer finds
// the log-in's own request refused, which then waits for that query's answer or the tick.
void CCTPApi::RunLoginStep(int nStep, const CThostFtdcSettlementInfoConfirmField& rIds, int nTries) {
  // nTries counts the refusals so far. A first refusal stores the step with 1; when a step comes
  // in with 9 and is refused again, the count reaches 10 and FailLoginStep ends the log-in.
  const int result = SendLoginStep(nStep, rIds);
  if (result == 0) return;
  ++nTries;
  if (nTries >= kLoginStepTries) {
    FailLoginStep(nStep, result);
    return;
  }
  ::EnterCriticalSection(&m_cs);
  // Tested under the lock that LogoutSide also takes for the flag and the step, so a log-out in
  // between leaves no step waiting.
  if (m_bTDLoggedIn) {
    m_nLoginStep = nStep;
    m_loginStepIds = rIds;
    m_nLoginStepTries = nTries;
  }
  ::LeaveCriticalSection(&m_cs);
  CString line;
  line.Format("CCTPApi::RunLoginStep => step[%d] refused [%d] try[%d/%d]", nStep, result, nTries, kLoginStepTries);
  Trace(line);
}

void CCTPApi::RetryLoginStep() {
  ::EnterCriticalSection(&m_cs);
  // Flag, step, ids and count are read together under the lock. RunLoginStep is called outside it
  // and stores the step again, with a higher count, if the API refuses once more.
  const int step = m_bTDLoggedIn ? m_nLoginStep : int(kLoginStepNone);
  const CThostFtdcSettlementInfoConfirmField ids = m_loginStepIds;
  const int tries = m_nLoginStepTries;
  m_nLoginStep = kLoginStepNone;  // taken: one thread sends it
  ::LeaveCriticalSection(&m_cs);
  if (step != kLoginStepNone) RunLoginStep(step, ids, tries);
}

void CCTPApi::FailLoginStep(int nStep, int nResult) {
  // After a log-out there is nothing left to fail, and the owner gets no second notice.
  if (!m_bTDLoggedIn) return;
  CThostFtdcRspInfoField info;
  memset(&info, 0, sizeof info);
  // Builds the error record the API would have sent, with the refused call's result as its code.
  // The owner thus handles a busy API through the same callback as a rejected confirm; request
  // number -5 or -6 tells which step it was.
  info.ErrorID = nResult;
  snprintf(info.ErrorMsg, sizeof info.ErrorMsg, "Log-in failed: API busy, %s refused %d times",
           nStep == kLoginStepConfirm ? "settlement confirm" : "investor query", kLoginStepTries);
  Trace(info.ErrorMsg);
  Logout();
  if (CCTPUserSpi* spi = m_pSpi)
    spi->OnRspSettlementInfoConfirmError(this, nullptr, &info, nStep == kLoginStepConfirm ? -5 : -6);
}

void CCTPApi::OnRspQryInvestor(CThostFtdcInvestorField* pInvestor, CThostFtdcRspInfoField* pInfo, int nRequestID,
                               bool) {
  if (!m_bTDLoggedIn) return;
  ::EnterCriticalSection(&m_cs);
  // Cleared first, so a failed query leaves an empty investor rather than the one of an earlier
  // session.
  memset(&m_investor, 0, sizeof m_investor);
  const bool bad = !pInvestor || HasError(pInfo);
  if (!bad) m_investor = *pInvestor;
  ::LeaveCriticalSection(&m_cs);
  // Without investor data the session is not usable, so it is logged out; the owner then gets a
  // null record with the error.
  if (bad) Logout();
  CCTPUserSpi* spi = m_pSpi;
  if (!spi) return;
  const int reconnect = IsRetryLogin(kSideTrading);
  spi->OnRspQryInvestor(this, bad ? nullptr : pInvestor, pInfo, nRequestID, reconnect);
  CString line;
  line.Format("CCTPApi::OnRspQryInvestor => [%d]", reconnect);
  Trace(line);
}

// ---- log-out ----

void CCTPApi::LogoutSide(int nSide) {
  CThostFtdcUserLogoutField req;
  memset(&req, 0, sizeof req);
  CopyField(req.BrokerID, m_szBrokerID);
  CopyField(req.UserID, m_szUserID);
  if (nSide == kSideMarketData) {
    // The flag is cleared before the request is sent, so the answer finds it 0 and is not taken
    // for a lost connection.
    m_bMDLoggedIn = 0;
    ReqMDUserLogout(&req);
  } else {
    ::EnterCriticalSection(&m_cs);
    // Flag and waiting step change under one lock, which keeps RunLoginStep from storing a step
    // for a session that is being closed.
    m_bTDLoggedIn = 0;
    m_nLoginStep = kLoginStepNone;
    ::LeaveCriticalSection(&m_cs);
    m_nFrontID = 0;
    m_nSessionID = 0;
    ReqTDUserLogout(&req);
  }
}

void CCTPApi::Logout() {
  // Only a side that is logged in gets a request, so repeated calls send nothing more.
  if (m_bMDLoggedIn) LogoutSide(kSideMarketData);
  if (m_bTDLoggedIn) LogoutSide(kSideTrading);
}

// ---- collected answers ----

void CCTPApi::OnCollect(int nKind, const void* pRecord, CThostFtdcRspInfoField* pInfo, int nRequestID, bool bIsLast) {
  if (nKind < 0 || nKind >= kAnsCount) return;
  // Answers that arrive while their side is logged out are dropped.
  if (IsMarketDataKind(nKind) ? !m_bMDLoggedIn : !m_bTDLoggedIn) return;
  // A query answered: the API may take the log-in step it refused.
  if (bIsLast && !IsMarketDataKind(nKind)) RetryLoginStep();
  const unsigned size = kAnswerSize[nKind];
  ::EnterCriticalSection(&m_cs);
  // The API's record is valid only during the callback, so its bytes are copied. A query without
  // results comes with a null record: nothing is stored, and the owner later gets a count of 0.
  if (pRecord) {
    auto* p = new (std::nothrow) PendingRecord{nRequestID, new (std::nothrow) BYTE[size]};
    if (p && p->pRecord) {
      memcpy(p->pRecord, pRecord, size);
      m_arPending.Add(p);
    } else if (p) {
      delete p;
    }
  }
  // Parts wait until the last one arrives. Three callbacks for request 7, the third marked last,
  // lead to one delivery with 3 records.
  if (!bIsLast) {
    ::LeaveCriticalSection(&m_cs);
    return;
  }
  CPtrArray records;
  // Takes out the parts of this request in the order they came and leaves those of other requests.
  // The index advances only past a part that stays, because RemoveAt moves the next one into the
  // freed place.
  for (INT_PTR i = 0; i < m_arPending.GetSize();) {
    auto* p = static_cast<PendingRecord*>(m_arPending[i]);
    if (p->nRequestID != nRequestID) {
      ++i;
      continue;
    }
    m_arPending.RemoveAt(i);
    records.Add(p->pRecord);
    // Only the wrapper is deleted; the bytes now belong to records.
    delete p;
  }
  ::LeaveCriticalSection(&m_cs);
  // With an error, the parts already collected are thrown away and the owner gets a null array
  // with count 0. The lock was released before this point, so the owner's handler does not run
  // under it.
  if (HasError(pInfo)) {
    for (INT_PTR i = 0; i < records.GetSize(); ++i) delete[] static_cast<BYTE*>(records[i]);
    Deliver(nKind, nullptr, 0, pInfo, nRequestID);
    return;
  }
  // Reversing turns 1, 2, 3 into 3, 2, 1 and takes the place of the rotation below for these three
  // kinds.
  if (m_bReverseAnswers && (nKind == kAnsPosition || nKind == kAnsOrder || nKind == kAnsTrade)) {
    for (INT_PTR i = 0, j = records.GetSize() - 1; i < j; ++i, --j) {
      void* t = records[i];
      records[i] = records[j];
      records[j] = t;
    }
  } else if (MovesFirst(nKind) && records.GetSize() > 1) {
    // Moves the first record to the end: 1, 2, 3 becomes 2, 3, 1.
    void* first = records[0];
    records.RemoveAt(0);
    records.Add(first);
  }
  Deliver(nKind, &records, static_cast<int>(records.GetSize()), pInfo, nRequestID);
  // The records are freed as soon as the owner's handler returns, so the handler must copy what it
  // wants to keep and must not delete them.
  for (INT_PTR i = 0; i < records.GetSize(); ++i) delete[] static_cast<BYTE*>(records[i]);
}

void CCTPApi::Deliver(int nKind, CPtrArray* pRecords, int nCount, CThostFtdcRspInfoField* pInfo, int nRequestID) {
  CCTPUserSpi* spi = m_pSpi;
  if (!spi) return;
  switch (nKind) {
    case kAnsSub: spi->OnRspSubMarketData(this, pRecords, nCount, pInfo, nRequestID); break;
    case kAnsUnSub: spi->OnRspUnSubMarketData(this, pRecords, nCount, pInfo, nRequestID); break;
    case kAnsExchange: spi->OnRspQryExchange(this, pRecords, nCount, pInfo, nRequestID); break;
    case kAnsInstrument: spi->OnRspQryInstrument(this, pRecords, nCount, pInfo, nRequestID); break;
    case kAnsDepth: spi->OnRspQryDepthMarketData(this, pRecords, nCount, pInfo, nRequestID); break;
    case kAnsAccount: spi->OnRspQryTradingAccount(this, pRecords, nCount, pInfo, nRequestID); break;
    case kAnsPosition: spi->OnRspQryInvestorPosition(this, pRecords, nCount, pInfo, nRequestID); break;
    case kAnsOrder: spi->OnRspQryOrder(this, pRecords, nCount, pInfo, nRequestID); break;
    case kAnsTrade: spi->OnRspQryTrade(this, pRecords, nCount, pInfo, nRequestID); break;
    case kAnsOrderInsert: spi->OnRspOrderInsert(this, pRecords, nCount, pInfo, nRequestID); break;
    case kAnsOrderAction: spi->OnRspOrderAction(this, pRecords, nCount, pInfo, nRequestID); break;
    case kAnsUserPassword: spi->OnRspUserPasswordUpdate(this, pRecords, nCount, pInfo, nRequestID); break;
    case kAnsAccountPassword: spi->OnRspTradingAccountPasswordUpdate(this, pRecords, nCount, pInfo, nRequestID); break;
    case kAnsCfmmcKey: spi->OnRspQryCFMMCTradingAccountKey(this, pRecords, nCount, pInfo, nRequestID); break;
    case kAnsSettlementInfo: spi->OnRspQrySettlementInfo(this, pRecords, nCount, pInfo, nRequestID); break;
    // This kind has no owner callback. Its answer still matters in OnCollect, where the end of a
    // query lets a waiting log-in step be tried again.
    case kAnsSettlementConfirm: break;
    case kAnsAccountRegister: spi->OnRspQryAccountregister(this, pRecords, nCount, pInfo, nRequestID); break;
    case kAnsTransferSerial: spi->OnRspQryTransferSerial(this, pRecords, nCount, pInfo, nRequestID); break;
    case kAnsContractBank: spi->OnRspQryContractBank(this, pRecords, nCount, pInfo, nRequestID); break;
    case kAnsExecOrder: spi->OnRspQryExecOrder(this, pRecords, nCount, pInfo, nRequestID); break;
    case kAnsExecOrderInsert: spi->OnRspExecOrderInsert(this, pRecords, nCount, pInfo, nRequestID); break;
    case kAnsExecOrderAction: spi->OnRspExecOrderAction(this, pRecords, nCount, pInfo, nRequestID); break;
    default: break;
  }
}

// ---- notices ----

int CCTPApi::OrderNoticeKind(const CThostFtdcOrderField& r) {
  // Turns an order record into the kind of notice for the owner, 0 to 3, or -1 for none. The tests
  // run from top to bottom and the first match decides, so their order is part of the result.
  const char s = r.OrderSubmitStatus, t = r.OrderStatus, f = r.CombOffsetFlag[0];
  const bool hasSys = !TrimmedText(r.OrderSysID, sizeof r.OrderSysID).IsEmpty();
  const bool hasActive = !TrimmedText(r.ActiveUserID, sizeof r.ActiveUserID).IsEmpty();
  // Comes first, so order status '5' with submit status '0' or '3' gives 2 whatever the traded
  // volume and the ids are.
  if ((s == '0' || s == '3') && t == '5') return 2;
  // Submit status '4' splits by the first offset flag: '0' gives 0 and another flag, such as '1',
  // gives 1.
  if (s == '4') return f == '0' ? 0 : 1;
  if (s == '5') return 2;
  if (s == '6') return 3;
  // The remaining cases need an untraded order that has a system id. With an active user it is
  // reported only in status '5', as 2; without one, the offset flag decides between 0 and 1 as
  // above. A partly traded order reaching this point gives -1.
  if (r.VolumeTraded == 0 && hasSys && hasActive) return t == '5' ? 2 : -1;
  if (r.VolumeTraded == 0 && hasSys && !hasActive) return f == '0' ? 0 : 1;
  return -1;
}

void CCTPApi::OnTdRtnOrder(CThostFtdcOrderField* pOrder) {
  if (!m_bTDLoggedIn || !pOrder) return;
  CCTPUserSpi* spi = m_pSpi;
  if (!spi) return;
  // Every order record that gets this far is displayed, including those for which no notice
  // follows.
  spi->DisplayOrderRSPStatus(pOrder);
  const int kind = OrderNoticeKind(*pOrder);
  if (kind >= 0) spi->OnRtnOrder(this, pOrder, kind);
}

void CCTPApi::OnTdRtnTrade(CThostFtdcTradeField* pTrade) {
  if (!m_bTDLoggedIn || !pTrade) return;
  if (CCTPUserSpi* spi = m_pSpi) spi->OnRtnTrade(this, pTrade);
}

void CCTPApi::OnTdErrRtnOrderInsert(CThostFtdcInputOrderField* pOrder, CThostFtdcRspInfoField* pInfo) {
  if (!m_bTDLoggedIn) return;
  // pOrder and pInfo go on as they came, null included, so the owner's handler has to allow for
  // that.
  if (CCTPUserSpi* spi = m_pSpi) spi->OnErrRtnOrderInsert(this, pOrder, pInfo);
}

void CCTPApi::OnTdErrRtnOrderAction(CThostFtdcOrderActionField* pAction, CThostFtdcRspInfoField* pInfo) {
  if (!m_bTDLoggedIn) return;
  if (CCTPUserSpi* spi = m_pSpi) spi->OnErrRtnOrderAction(this, pAction, pInfo);
}

void CCTPApi::OnTdRtnExecOrder(CThostFtdcExecOrderField* pExec) {
  if (!m_bTDLoggedIn || !pExec) return;
  CCTPUserSpi* spi = m_pSpi;
  if (!spi) return;
  spi->DisplayExecOrderRSPStatus(pExec);
  const char s = pExec->OrderSubmitStatus, r = pExec->ExecResult;
  const int n = pExec->NotifySequence;
  // The last argument tells the owner the case: 0 and 2 for these two exact combinations, 10 or 12
  // for submit status '4' or '5', and 20 through OnRtnExecOrderEvent for the rest. Submit status
  // '0' with result 'a' but sequence 1, for example, ends up as 20.
  if (s == '0' && r == 'a' && n == 0) {
    spi->OnRtnExecOrder(this, pExec, 0);
  } else if (s == '3' && r == 'c' && n == 2) {
    spi->OnRtnExecOrder(this, pExec, 2);
  } else if (s == '4' || s == '5') {
    // Works on a copy, so the API's record keeps its text. The investor id is put in front of the
    // message: "8001" and "Refused" give "<8001> Refused". The copy lives only until the owner's
    // handler returns.
    CThostFtdcExecOrderField copy = *pExec;
    CString msg;
    msg.Format("<%s> %s", CString(pExec->InvestorID, int(strnlen(pExec->InvestorID, sizeof pExec->InvestorID))).GetString(),
               CString(pExec->StatusMsg, int(strnlen(pExec->StatusMsg, sizeof pExec->StatusMsg))).GetString());
    memset(copy.StatusMsg, 0, sizeof copy.StatusMsg);
    // At most 80 characters are taken, and the field was zeroed just before, so a longer message
    // is cut.
    strncpy(copy.StatusMsg, msg, 80);
    spi->OnRtnExecOrder(this, &copy, s == '4' ? 10 : 12);
  } else {
    spi->OnRtnExecOrderEvent(this, pExec, 20);
  }
}

void CCTPApi::OnBankBalanceNotice(CThostFtdcNotifyQueryAccountField* p) {
  // The notice must carry this session's id; one that belongs to another session is ignored.
  if (!m_bTDLoggedIn || !p || p->SessionID != m_nSessionID) return;
  CCTPUserSpi* spi = m_pSpi;
  if (!spi) return;
  // The notice holds its error in its own fields, so these are moved into an info record. The
  // owner then sees a null array and count 0, the same form as a failed query.
  if (p->ErrorID != 0) {
    CThostFtdcRspInfoField info{};
    info.ErrorID = p->ErrorID;
    memcpy(info.ErrorMsg, p->ErrorMsg, sizeof info.ErrorMsg);
    spi->OnRtnQueryBankBalanceByFuture(this, nullptr, 0, &info, p->RequestID);
    return;
  }
  CThostFtdcRspInfoField info{};
  CPtrArray one;
  // The array holds the API's own record, not a copy, so the owner must neither delete it nor keep
  // the pointer after the call.
  one.Add(p);
  spi->OnRtnQueryBankBalanceByFuture(this, &one, 1, &info, p->RequestID);
}

void CCTPApi::OnTransferNotice(int nKind, CThostFtdcRspTransferField* p) {
  if (!m_bTDLoggedIn || !p || p->SessionID != m_nSessionID) return;
  CCTPUserSpi* spi = m_pSpi;
  if (!spi) return;
  CThostFtdcRspInfoField info{};
  CPtrArray one;
  int count = 0;
  // An error sends the info record alone, with a null array and count 0; a success sends one
  // record with an info record whose code is 0.
  if (p->ErrorID != 0) {
    info.ErrorID = p->ErrorID;
    memcpy(info.ErrorMsg, p->ErrorMsg, sizeof info.ErrorMsg);
  } else {
    one.Add(p);
    count = 1;
  }
  if (nKind == 1)
    spi->OnRspFromBankToFutureByFuture(this, count ? &one : nullptr, count, &info, p->RequestID);
  else
    spi->OnRspFromFutureToBankByFuture(this, count ? &one : nullptr, count, &info, p->RequestID);
}

void CCTPApi::OnBankRspInfo(int nKind, CThostFtdcRspInfoField* pInfo, int nRequestID) {
  // Only errors are passed on from here. A request accepted without error is not the result yet;
  // that comes through OnBankBalanceNotice or OnTransferNotice.
  if (!m_bTDLoggedIn || !HasError(pInfo)) return;
  CCTPUserSpi* spi = m_pSpi;
  if (!spi) return;
  if (nKind == 2)
    spi->OnRtnQueryBankBalanceByFuture(this, nullptr, 0, pInfo, nRequestID);
  else if (nKind == 1)
    spi->OnRspFromBankToFutureByFuture(this, nullptr, 0, pInfo, nRequestID);
  else
    spi->OnRspFromFutureToBankByFuture(this, nullptr, 0, pInfo, nRequestID);
}
