// CKSCTPApi: the session adapter on Kingstar's API. Requests are converted to Kingstar's
// records before they are sent, answers back to the system's layout before the common
// handlers of CCTPApi see them.
#include <cstring>
#include <new>

#include "KSMarketDataAPI.h"
#include "KSTradeAPI.h"
#include "gateway/exchapi.h"

using namespace gateway;

namespace {

// A zero-filled record of type To holding the leading bytes both layouts share.
template <class To>
To Convert(const void* from, size_t fromSize) {
  // Clearing first gives zeros to the fields the source lacks. With 100 bytes going into a
  // 120-byte record, 100 are copied and the last 20 stay zero; in the other direction the last 20
  // are cut off.
  To to;
  memset(static_cast<void*>(&to), 0, sizeof to);
  memcpy(static_cast<void*>(&to), from, sizeof to < fromSize ? sizeof to : fromSize);
  return to;
}

// Takes the source size from the pointer's type, so the pointer must have the record's real type.
// It must not be null, because the bytes are read unconditionally.
template <class To, class From>
To Convert(const From* from) {
  return Convert<To>(from, sizeof(From));
}

// Relies on Kingstar's pointer converting implicitly to the system's type, so the error record is
// passed on without a copy and a null stays null.
CThostFtdcRspInfoField* Info(KingstarAPI::CThostFtdcRspInfoField* p) { return p; }

// Receives the market-data callbacks and forwards them to the adapter. The adapter creates this
// object and deletes it, so the pointer back to it is not owned.
class KSMdSpi : public KingstarAPI::CThostFtdcMdSpi {
 public:
  explicit KSMdSpi(CKSCTPApi* api) : m_pApi(api) {}
  void OnFrontConnected() override { m_pApi->OnMdFrontConnected(); }
  void OnFrontDisconnected(int r) override { m_pApi->OnMdFrontDisconnected(r); }
  void OnRspUserLogin(KingstarAPI::CThostFtdcRspUserLoginField* p, KingstarAPI::CThostFtdcRspInfoField* i, int id,
                      bool last) override {
    m_pApi->OnMdRspUserLogin(p, Info(i), id, last);
  }
  void OnRspUserLogout(KingstarAPI::CThostFtdcUserLogoutField* p, KingstarAPI::CThostFtdcRspInfoField* i, int id,
                       bool last) override {
    m_pApi->OnMdRspUserLogout(p, Info(i), id, last);
  }
  // The market-data error callback is ignored for this kind.
  void OnRspError(KingstarAPI::CThostFtdcRspInfoField*, int, bool) override {}
  void OnRspSubMarketData(KingstarAPI::CThostFtdcSpecificInstrumentField* p, KingstarAPI::CThostFtdcRspInfoField* i,
                          int id, bool last) override {
    // Subscription answers share OnCollect with the query answers; the kind constant tells it
    // which record type the pointer refers to.
    m_pApi->OnCollect(CCTPApi::kAnsSub, p, Info(i), id, last);
  }
  void OnRspUnSubMarketData(KingstarAPI::CThostFtdcSpecificInstrumentField* p, KingstarAPI::CThostFtdcRspInfoField* i,
                            int id, bool last) override {
    m_pApi->OnCollect(CCTPApi::kAnsUnSub, p, Info(i), id, last);
  }
  void OnRtnDepthMarketData(KingstarAPI::CThostFtdcDepthMarketDataField* p) override { m_pApi->OnMdRtnDepthMarketData(p); }

 private:
  CKSCTPApi* m_pApi;
};

// Receives the trading callbacks. Records the system's type can take directly are forwarded as
// they are; the others are first rebuilt on the stack, so the pointer handed on is good only
// during the call.
class KSTraderSpi : public KingstarAPI::CThostFtdcTraderSpi {
 public:
  explicit KSTraderSpi(CKSCTPApi* api) : m_pApi(api) {}
  void OnFrontConnected() override { m_pApi->OnTdFrontConnected(); }
  void OnFrontDisconnected(int r) override { m_pApi->OnTdFrontDisconnected(r); }
  void OnRspAuthenticate(KingstarAPI::CThostFtdcRspAuthenticateField* p, KingstarAPI::CThostFtdcRspInfoField* i, int id,
                         bool last) override {
    m_pApi->OnRspAuthenticate(p, Info(i), id, last);
  }
  void OnRspUserLogin(KingstarAPI::CThostFtdcRspUserLoginField* p, KingstarAPI::CThostFtdcRspInfoField* i, int id,
                      bool last) override {
    m_pApi->OnTdRspUserLogin(p, Info(i), id, last);
  }
  void OnRspUserLogout(KingstarAPI::CThostFtdcUserLogoutField* p, KingstarAPI::CThostFtdcRspInfoField* i, int id,
                       bool last) override {
    m_pApi->OnTdRspUserLogout(p, Info(i), id, last);
  }
  void OnRspSettlementInfoConfirm(KingstarAPI::CThostFtdcSettlementInfoConfirmField* p,
                                  KingstarAPI::CThostFtdcRspInfoField* i, int id, bool last) override {
    m_pApi->OnRspSettlementInfoConfirm(p, Info(i), id, last);
  }
  void OnRspQryInvestor(KingstarAPI::CThostFtdcInvestorField* p, KingstarAPI::CThostFtdcRspInfoField* i, int id,
                        bool last) override {
    m_pApi->OnRspQryInvestor(p, Info(i), id, last);
  }
// For records whose pointer static_cast can turn into the system's type: no bytes are copied, and
// a null record arrives as null. A type unrelated to the system's does not compile here.
#define SAME(NAME, TYPE, KIND)                                                                             \
  void NAME(KingstarAPI::TYPE* p, KingstarAPI::CThostFtdcRspInfoField* i, int id, bool last) override {    \
    m_pApi->OnCollect(CCTPApi::KIND, static_cast<::TYPE*>(p), Info(i), id, last);                         \
  }
// For records that need a converted copy. A null record is still passed on, because the error
// information, the request id and the last flag matter without it, and Convert cannot read from
// null.
#define SHORTER(NAME, TYPE, KIND)                                                                          \
  void NAME(KingstarAPI::TYPE* p, KingstarAPI::CThostFtdcRspInfoField* i, int id, bool last) override {    \
    if (!p) {                                                                                              \
      m_pApi->OnCollect(CCTPApi::KIND, nullptr, Info(i), id, last);                                        \
      return;                                                                                              \
    }                                                                                                      \
    ::TYPE r = Convert<::TYPE>(p);                                                                         \
    m_pApi->OnCollect(CCTPApi::KIND, &r, Info(i), id, last);                                               \
  }
  SAME(OnRspQryExchange, CThostFtdcExchangeField, kAnsExchange)
  SAME(OnRspQryInstrument, CThostFtdcInstrumentField, kAnsInstrument)
  SAME(OnRspQryDepthMarketData, CThostFtdcDepthMarketDataField, kAnsDepth)
  SAME(OnRspQryTradingAccount, CThostFtdcTradingAccountField, kAnsAccount)
  SAME(OnRspQryInvestorPosition, CThostFtdcInvestorPositionField, kAnsPosition)
  SAME(OnRspQryTrade, CThostFtdcTradeField, kAnsTrade)
  SHORTER(OnRspOrderInsert, CThostFtdcInputOrderField, kAnsOrderInsert)
  SHORTER(OnRspOrderAction, CThostFtdcInputOrderActionField, kAnsOrderAction)
  SAME(OnRspUserPasswordUpdate, CThostFtdcUserPasswordUpdateField, kAnsUserPassword)
  SAME(OnRspTradingAccountPasswordUpdate, CThostFtdcTradingAccountPasswordUpdateField, kAnsAccountPassword)
  SAME(OnRspQryCFMMCTradingAccountKey, CThostFtdcCFMMCTradingAccountKeyField, kAnsCfmmcKey)
  SAME(OnRspQrySettlementInfo, CThostFtdcSettlementInfoField, kAnsSettlementInfo)
  SAME(OnRspQrySettlementInfoConfirm, CThostFtdcSettlementInfoConfirmField, kAnsSettlementConfirm)
  SHORTER(OnRspQryAccountregister, CThostFtdcAccountregisterField, kAnsAccountRegister)
  SAME(OnRspQryTransferSerial, CThostFtdcTransferSerialField, kAnsTransferSerial)
  SAME(OnRspQryContractBank, CThostFtdcContractBankField, kAnsContractBank)
#undef SAME
#undef SHORTER
  void OnRspQryOrder(KingstarAPI::CThostFtdcOrderField* p, KingstarAPI::CThostFtdcRspInfoField* i, int id,
                     bool last) override {
    if (!p) {
      m_pApi->OnCollect(CCTPApi::kAnsOrder, nullptr, Info(i), id, last);
      return;
    }
    ::CThostFtdcOrderField r;
    // Orders need more than the byte copy: OrderFromKS also trims the order number, so this answer
    // is written out rather than made by the macro.
    CKSCTPApi::OrderFromKS(p, r);
    m_pApi->OnCollect(CCTPApi::kAnsOrder, &r, Info(i), id, last);
  }
  void OnRtnOrder(KingstarAPI::CThostFtdcOrderField* p) override {
    // Order notices do not go to a common handler directly; OnKSRtnOrder first decides whether a
    // notice is due and of which kind.
    if (p) m_pApi->OnKSRtnOrder(p);
  }
  void OnRtnTrade(KingstarAPI::CThostFtdcTradeField* p) override { m_pApi->OnTdRtnTrade(p); }
  void OnErrRtnOrderInsert(KingstarAPI::CThostFtdcInputOrderField* p, KingstarAPI::CThostFtdcRspInfoField* i) override {
    // Without a record there is nothing to tell which order failed, so the notice is dropped; the
    // query answers above pass a null on instead.
    if (!p) return;
    ::CThostFtdcInputOrderField r = Convert<::CThostFtdcInputOrderField>(p);
    m_pApi->OnTdErrRtnOrderInsert(&r, Info(i));
  }
  void OnErrRtnOrderAction(KingstarAPI::CThostFtdcOrderActionField* p, KingstarAPI::CThostFtdcRspInfoField* i) override {
    if (!p) return;
    ::CThostFtdcOrderActionField r = Convert<::CThostFtdcOrderActionField>(p);
    m_pApi->OnTdErrRtnOrderAction(&r, Info(i));
  }
  void OnRtnQueryBankBalanceByFuture(KingstarAPI::CThostFtdcNotifyQueryAccountField* p) override {
    if (!p) return;
    ::CThostFtdcNotifyQueryAccountField r = Convert<::CThostFtdcNotifyQueryAccountField>(p);
    m_pApi->OnBankBalanceNotice(&r);
  }
  void OnRtnFromBankToFutureByFuture(KingstarAPI::CThostFtdcRspTransferField* p) override {
    if (!p) return;
    ::CThostFtdcRspTransferField r = Convert<::CThostFtdcRspTransferField>(p);
    // The first argument is the direction: 1 from bank to futures, 0 from futures to bank. The
    // OnBankRspInfo calls below use the same two values, and 2 for a balance query.
    m_pApi->OnTransferNotice(1, &r);
  }
  void OnRtnFromFutureToBankByFuture(KingstarAPI::CThostFtdcRspTransferField* p) override {
    if (!p) return;
    ::CThostFtdcRspTransferField r = Convert<::CThostFtdcRspTransferField>(p);
    m_pApi->OnTransferNotice(0, &r);
  }
  void OnErrRtnQueryBankBalanceByFuture(KingstarAPI::CThostFtdcReqQueryAccountField* p,
                                        KingstarAPI::CThostFtdcRspInfoField* i) override {
    // This callback has no request id argument, so the id is read from the record, where
    // SessionStamp put it when the request was sent. The session comparison leaves out errors that
    // belong to another session's request.
    if (p && p->SessionID == m_pApi->GetSessionID()) m_pApi->OnBankRspInfo(2, Info(i), p->RequestID);
  }
  void OnErrRtnBankToFutureByFuture(KingstarAPI::CThostFtdcReqTransferField* p,
                                    KingstarAPI::CThostFtdcRspInfoField* i) override {
    if (p && p->SessionID == m_pApi->GetSessionID()) m_pApi->OnBankRspInfo(1, Info(i), p->RequestID);
  }
  void OnErrRtnFutureToBankByFuture(KingstarAPI::CThostFtdcReqTransferField* p,
                                    KingstarAPI::CThostFtdcRspInfoField* i) override {
    if (p && p->SessionID == m_pApi->GetSessionID()) m_pApi->OnBankRspInfo(0, Info(i), p->RequestID);
  }
  void OnRspQueryBankAccountMoneyByFuture(KingstarAPI::CThostFtdcReqQueryAccountField*,
                                          KingstarAPI::CThostFtdcRspInfoField* i, int id, bool) override {
    // A direct answer brings its request id as an argument, so the record is not needed and no
    // session is compared.
    m_pApi->OnBankRspInfo(2, Info(i), id);
  }
  void OnRspFromBankToFutureByFuture(KingstarAPI::CThostFtdcReqTransferField*, KingstarAPI::CThostFtdcRspInfoField* i,
                                     int id, bool) override {
    m_pApi->OnBankRspInfo(1, Info(i), id);
  }
  void OnRspFromFutureToBankByFuture(KingstarAPI::CThostFtdcReqTransferField*, KingstarAPI::CThostFtdcRspInfoField* i,
                                     int id, bool) override {
    m_pApi->OnBankRspInfo(0, Info(i), id);
  }

 private:
  CKSCTPApi* m_pApi;
};

}  // namespace

IMPLEMENT_DYNAMIC(CKSCTPApi, CCTPApi)

CKSCTPApi::CKSCTPApi(CCTPUserSpi* pSpi) : CCTPApi(pSpi) { SetReverseAnswers(TRUE); }

// The order counts. The receiver is cleared first, so that an order notice arriving meanwhile
// finds none; each API is then detached and released, and only after that are the callback objects
// it was calling deleted.
CKSCTPApi::~CKSCTPApi() {
  m_pSpi = nullptr;
  if (m_pKSMdApi) {
    m_pKSMdApi->RegisterSpi(nullptr);
    m_pKSMdApi->Release();
    m_pKSMdApi = nullptr;
  }
  if (m_pKSTdApi) {
    m_pKSTdApi->RegisterSpi(nullptr);
    m_pKSTdApi->Release();
    m_pKSTdApi = nullptr;
  }
  // The cast goes back to the class the object was created as, which is known only in this source.
  delete static_cast<KSMdSpi*>(m_pKSMdSpi);
  delete static_cast<KSTraderSpi*>(m_pKSTdSpi);
  m_pKSMdSpi = m_pKSTdSpi = nullptr;
}

// Builds the trading API up to the point of connecting, but does not call Init; Create,
// ReconnectTD and InitTD do that. Failure shows only as a null m_pKSTdApi, which callers have to
// test.
void CKSCTPApi::CreateTrader(CStringArray* pTdList) {
  m_pKSTdApi = KingstarAPI::CThostFtdcTraderApi::CreateFtdcTraderApi(".\\KSTD");
  if (!m_pKSTdApi) return;
  auto* spi = new KSTraderSpi(this);
  m_pKSTdSpi = spi;
  m_pKSTdApi->RegisterSpi(spi);
  // The topics must be chosen before Init. The quick mode delivers notices from the login on,
  // without replaying earlier ones.
  m_pKSTdApi->SubscribePrivateTopic(THOST_TERT_QUICK);
  m_pKSTdApi->SubscribePublicTopic(THOST_TERT_QUICK);
  // Every address of the list is registered, in list order; a null list registers none.
  if (pTdList)
    for (INT_PTR i = 0; i < pTdList->GetSize(); ++i) m_pKSTdApi->RegisterFront(pTdList->GetAt(i).GetBuffer());
}

// Sets up one side per call. The result 1 means that the API object exists, not that it is
// connected; the connection is reported later through OnFrontConnected. 0 means that the API could
// not be created.
int CKSCTPApi::Create(int nSessionType, int nSide, CStringArray* pMdList, CStringArray* pTdList) {
  if (nSide == kSideMarketData) {
    m_pKSMdApi = KingstarAPI::CThostFtdcMdApi::CreateFtdcMdApi(".\\KSMD", false, false);
    if (!m_pKSMdApi) return 0;
    auto* spi = new KSMdSpi(this);
    m_pKSMdSpi = spi;
    m_pKSMdApi->RegisterSpi(spi);
    if (pMdList)
      for (INT_PTR i = 0; i < pMdList->GetSize(); ++i) m_pKSMdApi->RegisterFront(pMdList->GetAt(i).GetBuffer());
    // Init starts the connection, so the callback object and the server addresses have to be
    // registered before it.
    m_pKSMdApi->Init();
    return 1;
  }
  CreateTrader(pTdList);
  if (!m_pKSTdApi) return 0;
  // Only the login and extra session types connect at once, and only when a server list was given.
  // Otherwise the trading side stays prepared until InitTD is called.
  if (pTdList && (nSessionType == kSessionLogin || nSessionType == kSessionExtra)) m_pKSTdApi->Init();
  return 1;
}

int CKSCTPApi::ReconnectMD() { return 1; }

// Replaces the whole trading API instead of reusing it: the old one is detached and released, then
// its callback object is deleted, then a new pair is built and started. The result 1 does not tell
// whether the connection came about; that arrives by callback.
int CKSCTPApi::ReconnectTD() {
  if (m_pKSTdApi) {
    m_pKSTdApi->RegisterSpi(nullptr);
    m_pKSTdApi->Release();
    m_pKSTdApi = nullptr;
  }
  delete static_cast<KSTraderSpi*>(m_pKSTdSpi);
  m_pKSTdSpi = nullptr;
  CStringArray list;
  // The servers are asked for again on each reconnection, by site. Without a receiver the list
  // stays empty.
  if (CCTPUserSpi* spi = m_pSpi) spi->GetTDServerList(list, m_strSiteID);
  CreateTrader(&list);
  if (m_pKSTdApi) m_pKSTdApi->Init();
  return 1;
}

// Starts a trading side that Create left unconnected; does nothing when there is none.
void CKSCTPApi::InitTD() {
  if (m_pKSTdApi) m_pKSTdApi->Init();
}

// The reconnect flag is stored before sending, so it is already set when the login answer arrives.
// A result of -1 here and in the requests below means that the API object does not exist;
// otherwise the API's own result is returned.
int CKSCTPApi::ReqMDUserLogin(CThostFtdcReqUserLoginField* pReq, BYTE bReconnect) {
  m_bMDReconnect = bReconnect;
  if (!m_pKSMdApi) return -1;
  auto r = Convert<KingstarAPI::CThostFtdcReqUserLoginField>(pReq);
  // The session requests use fixed negative ids: -1 and -2 for market-data login and logout, -3
  // and -4 for trading login and logout, -5 for the settlement confirmation, -7 for
  // authentication. The other requests carry the id their caller passes.
  const int result = m_pKSMdApi->ReqUserLogin(&r, -1);
  // Clears the password in the converted copy only; the caller's record keeps its own.
  memset(r.Password, 0, sizeof r.Password);
  return result;
}

int CKSCTPApi::ReqMDUserLogout(CThostFtdcUserLogoutField* pReq) {
  if (!m_pKSMdApi) return -1;
  auto r = Convert<KingstarAPI::CThostFtdcUserLogoutField>(pReq);
  return m_pKSMdApi->ReqUserLogout(&r, -2);
}

int CKSCTPApi::ReqTDUserLogout(CThostFtdcUserLogoutField* pReq) {
  if (!m_pKSTdApi) return -1;
  auto r = Convert<KingstarAPI::CThostFtdcUserLogoutField>(pReq);
  return m_pKSTdApi->ReqUserLogout(&r, -4);
}

int CKSCTPApi::ReqAuthenticate(CThostFtdcReqAuthenticateField* pReq) {
  if (!m_pKSTdApi) return -1;
  auto r = Convert<KingstarAPI::CThostFtdcReqAuthenticateField>(pReq);
  const int result = m_pKSTdApi->ReqAuthenticate(&r, -7);
  // As with the logins, only the converted copy is cleared, after the call has read it.
  memset(r.AuthCode, 0, sizeof r.AuthCode);
  return result;
}

int CKSCTPApi::ReqTDUserLogin(CThostFtdcReqUserLoginField* pReq) {
  if (!m_pKSTdApi) return -1;
  auto r = Convert<KingstarAPI::CThostFtdcReqUserLoginField>(pReq);
  const int result = m_pKSTdApi->ReqUserLogin(&r, -3);
  memset(r.Password, 0, sizeof r.Password);
  return result;
}

int CKSCTPApi::ReqSettlementInfoConfirm(CThostFtdcSettlementInfoConfirmField* pReq) {
  if (!m_pKSTdApi) return -1;
  auto r = Convert<KingstarAPI::CThostFtdcSettlementInfoConfirmField>(pReq);
  return m_pKSTdApi->ReqSettlementInfoConfirm(&r, -5);
}

// The code list needs no conversion and goes straight through; nCount must match the pointers in
// ppIDs.
int CKSCTPApi::SubscribeMarketData(char** ppIDs, int nCount) {
  return m_pKSMdApi ? m_pKSMdApi->SubscribeMarketData(ppIDs, nCount) : -1;
}

int CKSCTPApi::UnSubscribeMarketData(char** ppIDs, int nCount) {
  return m_pKSMdApi ? m_pKSMdApi->UnSubscribeMarketData(ppIDs, nCount) : -1;
}

// Defines a request method that shares its name with the API method it calls. Since pReq is
// untyped, the number of bytes read comes from the system's TYPE: the caller must pass exactly
// that record, and never null.
#define KS_REQUEST(NAME, TYPE)                                                          \
  int CKSCTPApi::NAME(void* pReq, int nRequestID) {                                     \
    if (!m_pKSTdApi) return -1;                                                         \
    auto r = Convert<KingstarAPI::TYPE>(pReq, sizeof(::TYPE));                          \
    return m_pKSTdApi->NAME(&r, nRequestID);                                            \
  }
KS_REQUEST(ReqQryExchange, CThostFtdcQryExchangeField)
KS_REQUEST(ReqQryInstrument, CThostFtdcQryInstrumentField)
KS_REQUEST(ReqQryDepthMarketData, CThostFtdcQryDepthMarketDataField)
KS_REQUEST(ReqQryTradingAccount, CThostFtdcQryTradingAccountField)
KS_REQUEST(ReqQryInvestor, CThostFtdcQryInvestorField)
KS_REQUEST(ReqQryInvestorPosition, CThostFtdcQryInvestorPositionField)
KS_REQUEST(ReqQryOrder, CThostFtdcQryOrderField)
KS_REQUEST(ReqQryTrade, CThostFtdcQryTradeField)
KS_REQUEST(ReqOrderInsert, CThostFtdcInputOrderField)
KS_REQUEST(ReqOrderAction, CThostFtdcInputOrderActionField)
KS_REQUEST(ReqQryCFMMCTradingAccountKey, CThostFtdcQryCFMMCTradingAccountKeyField)
KS_REQUEST(ReqQrySettlementInfo, CThostFtdcQrySettlementInfoField)
KS_REQUEST(ReqQrySettlementInfoConfirm, CThostFtdcQrySettlementInfoConfirmField)
KS_REQUEST(ReqQryAccountregister, CThostFtdcQryAccountregisterField)
KS_REQUEST(ReqQryTransferSerial, CThostFtdcQryTransferSerialField)
KS_REQUEST(ReqQryContractBank, CThostFtdcQryContractBankField)
#undef KS_REQUEST

namespace {

using KSTrader = KingstarAPI::CThostFtdcTraderApi;

// A request whose copy is wiped once sent (it carries passwords or account details): converted
// from the system's record Ours, touched by stamp, sent, wiped.
template <class KS, class Ours, class Stamp>
int SendWiped(KSTrader* pApi, int (KSTrader::*send)(KS*, int), void* pReq, int nRequestID, Stamp stamp) {
  // Tested before the conversion, so without an API pReq is not read at all.
  if (!pApi) return -1;
  auto r = Convert<KS>(pReq, sizeof(Ours));
  // The stamp runs after the conversion, so its values replace whatever the caller left in those
  // fields.
  stamp(r);
  const int result = (pApi->*send)(&r, nRequestID);
  // The whole copy is cleared, not just one field, because the function does not know which fields
  // of KS are sensitive. The result has to be kept beforehand, as the call still reads the record.
  memset(&r, 0, sizeof r);
  return result;
}

// The stamp for requests that go out with the fields the caller filled in.
constexpr auto kAsItIs = [](auto&) {};

// The bank requests carry the session and the request number.
auto SessionStamp(int nSessionID, int nRequestID) {
  // Captures by value, since the parameters are gone when the returned function runs. The generic
  // parameter lets it serve both the account query and the transfer record.
  return [=](auto& r) {
    r.SessionID = nSessionID;
    r.RequestID = nRequestID;
  };
}

}  // namespace

// The first template argument is Kingstar's record and the second the system's; the second sets
// how many bytes are read from pReq, so the two must describe the same request.
int CKSCTPApi::ReqUserPasswordUpdate(void* pReq, int nRequestID) {
  return SendWiped<KingstarAPI::CThostFtdcUserPasswordUpdateField, ::CThostFtdcUserPasswordUpdateField>(
      m_pKSTdApi, &KSTrader::ReqUserPasswordUpdate, pReq, nRequestID, kAsItIs);
}

int CKSCTPApi::ReqTradingAccountPasswordUpdate(void* pReq, int nRequestID) {
  return SendWiped<KingstarAPI::CThostFtdcTradingAccountPasswordUpdateField,
                   ::CThostFtdcTradingAccountPasswordUpdateField>(
      m_pKSTdApi, &KSTrader::ReqTradingAccountPasswordUpdate, pReq, nRequestID, kAsItIs);
}

// The session number is taken at the moment of sending. An error notice for this request is later
// matched against the session by KSTraderSpi, so the trading login must have set it by then.
int CKSCTPApi::ReqQueryBankAccountMoneyByFuture(void* pReq, int nRequestID) {
  return SendWiped<KingstarAPI::CThostFtdcReqQueryAccountField, ::CThostFtdcReqQueryAccountField>(
      m_pKSTdApi, &KSTrader::ReqQueryBankAccountMoneyByFuture, pReq, nRequestID,
      SessionStamp(m_nSessionID, nRequestID));
}

// A failure notice for this direction comes back as kind 0, one for the opposite transfer as kind
// 1.
int CKSCTPApi::ReqFromFutureToBankByFuture(void* pReq, int nRequestID) {
  return SendWiped<KingstarAPI::CThostFtdcReqTransferField, ::CThostFtdcReqTransferField>(
      m_pKSTdApi, &KSTrader::ReqFromFutureToBankByFuture, pReq, nRequestID,
      SessionStamp(m_nSessionID, nRequestID));
}

int CKSCTPApi::ReqFromBankToFutureByFuture(void* pReq, int nRequestID) {
  return SendWiped<KingstarAPI::CThostFtdcReqTransferField, ::CThostFtdcReqTransferField>(
      m_pKSTdApi, &KSTrader::ReqFromBankToFutureByFuture, pReq, nRequestID,
      SessionStamp(m_nSessionID, nRequestID));
}

// Kingstar has no exercise orders: these are answered as not supported.
int CKSCTPApi::ReqQryExecOrder(void*, int) { return kApiNotSupported; }
int CKSCTPApi::ReqExecOrderInsert(void*, int) { return kApiNotSupported; }
int CKSCTPApi::ReqExecOrderAction(void*, int) { return kApiNotSupported; }

// ---- orders ----

void CKSCTPApi::OrderFromKS(const void* pKS, CThostFtdcOrderField& rOut) {
  rOut = Convert<CThostFtdcOrderField>(pKS, sizeof(KingstarAPI::CThostFtdcOrderField));
  // The length is bounded by the field, which may lack a NUL. Trimming turns an order number
  // padded as "      12345" into "12345".
  CString id(rOut.OrderSysID, static_cast<int>(strnlen(rOut.OrderSysID, sizeof rOut.OrderSysID)));
  id.Trim();
  // Clearing the field removes the rest of the longer padded text. The copy below writes at most
  // 20 characters, so the last byte of the 21 remains the NUL.
  memset(rOut.OrderSysID, 0, sizeof rOut.OrderSysID);
  strncpy(rOut.OrderSysID, id, 20);
}

// The record is built locally and then copied out, so pKS must have room for a complete Kingstar
// order record.
void CKSCTPApi::OrderToKS(const CThostFtdcOrderField& rIn, void* pKS) {
  auto r = Convert<KingstarAPI::CThostFtdcOrderField>(&rIn, sizeof rIn);
  memcpy(pKS, &r, sizeof r);
}

// Chooses the notice for an order: 0 for an opening order, 1 for a closing one, 2 for a
// cancellation, 3 for a modification, -1 for none. Accepted and rejected orders get the same kind;
// the receiver tells them apart by OrderSubmitStatus. Submit states '0' and '2' fall through to
// -1.
int CKSCTPApi::KSOrderNoticeKind(CThostFtdcOrderField& r) {
  const char s = r.OrderSubmitStatus, t = r.OrderStatus, f = r.CombOffsetFlag[0];
  // A rejected insert needs no order number, unlike an accepted one further down. Offset flag '0'
  // means open; any other value counts as a close.
  if (s == '4') return f == '0' ? 0 : 1;
  if (s == '5') return 2;
  if (s == '6') return 3;
  // A cancel that was submitted ('1') on an order whose status is already cancelled ('5') has
  // succeeded. The submit status in the caller's record is changed to accepted ('3'), which is why
  // the parameter is not const.
  if (s == '1' && t == '5') {
    r.OrderSubmitStatus = '3';
    return 2;
  }
  // The cancel is still under way, so no notice is given yet.
  if (s == '1') return -1;
  if (s == '3') {
    CString id(r.OrderSysID, static_cast<int>(strnlen(r.OrderSysID, sizeof r.OrderSysID)));
    id.Trim();
    // An accepted order is reported only once it has a positive order number. With offset '0',
    // "1024" gives kind 0, while an empty number or "0" gives -1.
    if (!id.IsEmpty() && atol(id) > 0) return f == '0' ? 0 : 1;
  }
  return -1;
}

// Runs for each order notice from Kingstar: converts it, shows its status, classifies it and
// reports it to the receiver. Notices that come before the trading login is complete are dropped.
void CKSCTPApi::OnKSRtnOrder(const void* pKSOrder) {
  if (!m_bTDLoggedIn) return;
  // The member is read once, so the test and both calls below use the same pointer.
  CCTPUserSpi* spi = m_pSpi;
  if (!spi) return;
  CThostFtdcOrderField order;
  OrderFromKS(pKSOrder, order);
  // Every converted order is shown, including those that give no notice. This comes before the
  // classification, which may rewrite the submit status, so the display gets the status as
  // Kingstar sent it.
  spi->DisplayOrderRSPStatus(&order);
  const int kind = KSOrderNoticeKind(order);
  if (kind < 0) return;
  // The receiver sees this session's user id in place of the one in the notice. Clearing first and
  // copying one character less than the field holds keeps it NUL-terminated.
  memset(order.UserID, 0, sizeof order.UserID);
  strncpy(order.UserID, m_szUserID, sizeof order.UserID - 1);
  spi->OnRtnOrder(this, &order, kind);
}
