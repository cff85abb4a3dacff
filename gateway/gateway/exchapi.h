#pragma once
// The exchange-API connection: the session records, the callback interface through which
// the session adapters report to the connection thread, the request-slot and sent-order
// tables, the adapters of the three API kinds and the connection thread itself.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <deque>

#include "ThostFtdcUserApiStruct.h"
#include "gateway/commthread.h"

class CThostFtdcMdApi;
class CThostFtdcTraderApi;
namespace KingstarAPI {
class CThostFtdcMdApi;
class CThostFtdcTraderApi;
}  // namespace KingstarAPI

namespace gateway {

constexpr int kDeviceExchangeApi = 2;

// Session types and API sides.
constexpr int kSessionLogin = 1;
constexpr int kSessionMarketData = 2;
constexpr int kSessionExtra = 3;
constexpr int kSideMarketData = 1;
constexpr int kSideTrading = 2;

// Session states.
enum SessionState {
  kStateCreated = 0,
  kStateLost = 3,
  kStateLoginFailed = 5,
  kStateReady = 6,
  kStatePartnerFailed = 8,
  kStateReconnecting = 10,
  kStateReconnected = 11,
  kStateReconnectFailed = 12,
  kStateRefused = 13,
};

// Status values posted to the status window.
constexpr int kStatusApiConnected = 1;
constexpr int kStatusApiFailed = 0;
constexpr int kStatusApiLost = -1;
constexpr int kStatusApiRetrying = -20;
constexpr int kStatusApiRetryOk = -21;
constexpr int kStatusApiRetryFailed = -22;
constexpr int kStatusApiRefused = -23;

// Local result codes.
constexpr int kResultLoginError = 10000;
constexpr int kResultNoSession = 10001;  // also "No data"
constexpr int kResultNoAdapter = 10002;
constexpr int kResultNotLoggedIn = 10003;
constexpr int kResultAuthError = 10004;
constexpr int kResultExecTimeout = 11000;
constexpr int kResultTemplate0 = 1000100;
constexpr int kResultTemplate1 = 1000101;
constexpr int kResultPasswordRefused = 1000102;

// What an adapter answers for a request its API kind cannot send.
constexpr int kApiNotSupported = -9;

// Transaction codes of the exchange-API connection.
enum ExchTr {
  TR_RT_DEPTH_MARKET_DATA = 50000,
  TR_QRY_DEPTH_MARKET_DATA = 51000,
  TR_QRY_TRADING_ACCOUNT = 52000,
  TR_QRY_INVESTOR_POSITION = 52001,
  TR_QRY_ORDER = 52002,
  TR_QRY_TRADE = 52003,
  TR_QRY_EXEC_ORDER = 52004,
  TR_CREATE_SESSION = 52010,
  TR_USER_PASSWORD_UPDATE = 52011,
  TR_ACCOUNT_PASSWORD_UPDATE = 52012,
  TR_QRY_CFMMC_ACCOUNT_KEY = 52013,
  TR_QRY_SETTLEMENT_INFO = 52014,
  TR_QRY_ACCOUNT_REGISTER = 52100,
  TR_QRY_BANK_BALANCE = 52101,
  TR_FUTURE_TO_BANK = 52102,
  TR_BANK_TO_FUTURE = 52103,
  TR_QRY_TRANSFER_SERIAL = 52104,
  TR_QRY_CONTRACT_BANK = 52105,
  TR_ORDER_INSERT = 53000,
  TR_ORDER_ACTION = 53001,
  TR_RTN_TRADE = 53002,
  TR_EXEC_ORDER_INSERT = 53100,
  TR_EXEC_ORDER_ACTION = 53101,
  TR_SESSION_STATUS_NOTICE = 59000,
  TR_SESSION_LIST = 59001,
  TR_SESSION_CLOSE = 59002,
};

constexpr int kExecCancelTimeoutMs = 900;

}  // namespace gateway

#pragma pack(push, 1)

// One exchange-API log-in (118 bytes): filled by the terminal, the body of TR 52010.
struct CTPApiLoginInfo {
  int nSessionType;         // 1 log-in trading, 2 market data, 3 additional trading
  int nApiSide;             // 1 market data, 2 trading
  char szZero[4];
  char szBrokerID[11];
  char szUserID[16];
  char szPassword[41];
  char szUserProductInfo[11];
  char szAuthCode[17];      // empty: no authentication step
  char szSiteID[10];        // section of the server lists, not terminated
};
static_assert(sizeof(CTPApiLoginInfo) == 118);
static_assert(offsetof(CTPApiLoginInfo, szBrokerID) == 12);
static_assert(offsetof(CTPApiLoginInfo, szUserID) == 23);
static_assert(offsetof(CTPApiLoginInfo, szPassword) == 39);
static_assert(offsetof(CTPApiLoginInfo, szUserProductInfo) == 80);
static_assert(offsetof(CTPApiLoginInfo, szAuthCode) == 91);
static_assert(offsetof(CTPApiLoginInfo, szSiteID) == 108);

// One session in TR 59001 answers and TR 59000 notices (603 bytes). The password and the
// authentication code of the log-in record are always zero in a copy that leaves the gateway.
struct API_SESSION_RECORD {
  CTPApiLoginInfo loginInfo;
  int nState;
  int nErrorCode;
  char szErrorText[81];
  BYTE investor[396];       // CThostFtdcInvestorField
};
static_assert(sizeof(API_SESSION_RECORD) == 603);
static_assert(offsetof(API_SESSION_RECORD, nState) == 118);
static_assert(offsetof(API_SESSION_RECORD, nErrorCode) == 122);
static_assert(offsetof(API_SESSION_RECORD, szErrorText) == 126);
static_assert(offsetof(API_SESSION_RECORD, investor) == 207);

// Key of a sent order, order action or exercise order (21 bytes, compared bytewise).
struct ORDER_REF_KEY {
  int nFrontID;
  int nSessionID;
  char szOrderRef[13];
};
static_assert(sizeof(ORDER_REF_KEY) == 21);

#pragma pack(pop)

static_assert(sizeof(CThostFtdcInvestorField) == 396);

class CCTPApi;
class CCommRcvDataManCTPSvrThread;

// Set-up block of the connection thread (allocated by the terminal, owned by the thread).
struct CTPServerThreadParam {
  CCommRcvDataManCTPSvrThread* pOwner = nullptr;
  int nReserved = 0;
  HWND hStatusWnd = nullptr;
  UINT nStatusMsg = 0;
  char cProvideKind = '0';
  char cSimulFlag = '0';
  int nServerGroup = 0;
  CString strSystemName;
  CString strMsgTemplates;  // "not connected|no such server|cannot change password", each may hold %1
};

// One session of the table. Its log-in record's password field stays empty: the password
// is kept in the password store under the session's own name.
struct CTPApiManTableInfo {
  CTPApiManTableInfo();
  ~CTPApiManTableInfo();
  CTPApiManTableInfo(const CTPApiManTableInfo&) = delete;
  CTPApiManTableInfo& operator=(const CTPApiManTableInfo&) = delete;
  // Takes the record, its password into the store (the given record's field is wiped).
  void TakeLoginInfo(CTPApiLoginInfo& rInfo);

  CTPApiLoginInfo loginInfo;
  CString strPasswordName;
  int nLastError = 0;
  char szLastError[81] = {};
  int nState = 0;
  int nReqSlot = -1;
  CCTPApi* pApi = nullptr;
};

// What the session adapters report, all on the API's callback threads except where noted.
// The first argument is always the adapter that calls.
class GATEWAY_API CCTPUserSpi {
 public:
  virtual ~CCTPUserSpi() = default;
  virtual void OnMDRspLogin(CCTPApi* pApi, CThostFtdcRspUserLoginField* pLogin, CThostFtdcRspInfoField* pInfo,
                            int nReconnect) = 0;
  virtual void OnTDRspLoginError(CCTPApi* pApi, CThostFtdcRspUserLoginField* pLogin, CThostFtdcRspInfoField* pInfo,
                                 int nReconnect) = 0;
  virtual void OnRspSettlementInfoConfirmError(CCTPApi* pApi, CThostFtdcSettlementInfoConfirmField* pConfirm,
                                               CThostFtdcRspInfoField* pInfo, int nRequestID) = 0;
  virtual void OnRspQryInvestor(CCTPApi* pApi, CThostFtdcInvestorField* pInvestor, CThostFtdcRspInfoField* pInfo,
                                int nRequestID, int nReconnect) = 0;
  virtual void OnRspAuthenticateError(CCTPApi* pApi, CThostFtdcRspAuthenticateField* pAuth,
                                      CThostFtdcRspInfoField* pInfo, int nReconnect) = 0;
  virtual void OnMDDisconnected(CCTPApi* pApi, int nReconnect) = 0;
  virtual void OnTDDisconnected(CCTPApi* pApi, int nReconnect) = 0;
  virtual void OnRtnDepthMarketData(CCTPApi* pApi, CThostFtdcDepthMarketDataField* pDepth) = 0;
  virtual void OnRspSubMarketData(CCTPApi* pApi, CPtrArray* pRecords, int nCount, CThostFtdcRspInfoField* pInfo,
                                  int nRequestID) = 0;
  virtual void OnRspUnSubMarketData(CCTPApi* pApi, CPtrArray* pRecords, int nCount, CThostFtdcRspInfoField* pInfo,
                                    int nRequestID) = 0;
  virtual void OnRspQryExchange(CCTPApi* pApi, CPtrArray* pRecords, int nCount, CThostFtdcRspInfoField* pInfo,
                                int nRequestID) = 0;
  virtual void OnRspQryInstrument(CCTPApi* pApi, CPtrArray* pRecords, int nCount, CThostFtdcRspInfoField* pInfo,
                                  int nRequestID) = 0;
  virtual void OnRspQryDepthMarketData(CCTPApi* pApi, CPtrArray* pRecords, int nCount,
                                       CThostFtdcRspInfoField* pInfo, int nRequestID) = 0;
  virtual void OnRtnOrder(CCTPApi* pApi, CThostFtdcOrderField* pOrder, int nNoticeKind) = 0;
  virtual void OnRtnTrade(CCTPApi* pApi, CThostFtdcTradeField* pTrade) = 0;
  virtual void OnErrRtnOrderInsert(CCTPApi* pApi, CThostFtdcInputOrderField* pOrder,
                                   CThostFtdcRspInfoField* pInfo) = 0;
  virtual void OnErrRtnOrderAction(CCTPApi* pApi, CThostFtdcOrderActionField* pAction,
                                   CThostFtdcRspInfoField* pInfo) = 0;
  virtual void OnRspQryTradingAccount(CCTPApi* pApi, CPtrArray* pRecords, int nCount, CThostFtdcRspInfoField* pInfo,
                                      int nRequestID) = 0;
  virtual void OnRspQryInvestorPosition(CCTPApi* pApi, CPtrArray* pRecords, int nCount,
                                        CThostFtdcRspInfoField* pInfo, int nRequestID) = 0;
  virtual void OnRspQryOrder(CCTPApi* pApi, CPtrArray* pRecords, int nCount, CThostFtdcRspInfoField* pInfo,
                             int nRequestID) = 0;
  virtual void OnRspQryTrade(CCTPApi* pApi, CPtrArray* pRecords, int nCount, CThostFtdcRspInfoField* pInfo,
                             int nRequestID) = 0;
  virtual void OnRspOrderInsert(CCTPApi* pApi, CPtrArray* pRecords, int nCount, CThostFtdcRspInfoField* pInfo,
                                int nRequestID) = 0;
  virtual void OnRspOrderAction(CCTPApi* pApi, CPtrArray* pRecords, int nCount, CThostFtdcRspInfoField* pInfo,
                                int nRequestID) = 0;
  virtual void OnRspUserPasswordUpdate(CCTPApi* pApi, CPtrArray* pRecords, int nCount,
                                       CThostFtdcRspInfoField* pInfo, int nRequestID) = 0;
  virtual void OnRspTradingAccountPasswordUpdate(CCTPApi* pApi, CPtrArray* pRecords, int nCount,
                                                 CThostFtdcRspInfoField* pInfo, int nRequestID) = 0;
  virtual void OnRspQryCFMMCTradingAccountKey(CCTPApi* pApi, CPtrArray* pRecords, int nCount,
                                              CThostFtdcRspInfoField* pInfo, int nRequestID) = 0;
  virtual void OnRspQrySettlementInfo(CCTPApi* pApi, CPtrArray* pRecords, int nCount, CThostFtdcRspInfoField* pInfo,
                                      int nRequestID) = 0;
  virtual void OnRspQryAccountregister(CCTPApi* pApi, CPtrArray* pRecords, int nCount,
                                       CThostFtdcRspInfoField* pInfo, int nRequestID) = 0;
  virtual void OnRspQryTransferSerial(CCTPApi* pApi, CPtrArray* pRecords, int nCount, CThostFtdcRspInfoField* pInfo,
                                      int nRequestID) = 0;
  virtual void OnRspQryContractBank(CCTPApi* pApi, CPtrArray* pRecords, int nCount, CThostFtdcRspInfoField* pInfo,
                                    int nRequestID) = 0;
  virtual void OnRtnQueryBankBalanceByFuture(CCTPApi* pApi, CPtrArray* pRecords, int nCount,
                                             CThostFtdcRspInfoField* pInfo, int nRequestID) = 0;
  virtual void OnRspFromFutureToBankByFuture(CCTPApi* pApi, CPtrArray* pRecords, int nCount,
                                             CThostFtdcRspInfoField* pInfo, int nRequestID) = 0;
  virtual void OnRspFromBankToFutureByFuture(CCTPApi* pApi, CPtrArray* pRecords, int nCount,
                                             CThostFtdcRspInfoField* pInfo, int nRequestID) = 0;
  virtual void OnRspQryExecOrder(CCTPApi* pApi, CPtrArray* pRecords, int nCount, CThostFtdcRspInfoField* pInfo,
                                 int nRequestID) = 0;
  virtual void OnRspExecOrderInsert(CCTPApi* pApi, CPtrArray* pRecords, int nCount, CThostFtdcRspInfoField* pInfo,
                                    int nRequestID) = 0;
  virtual void OnRspExecOrderAction(CCTPApi* pApi, CPtrArray* pRecords, int nCount, CThostFtdcRspInfoField* pInfo,
                                    int nRequestID) = 0;
  virtual void OnRtnExecOrder(CCTPApi* pApi, CThostFtdcExecOrderField* pExec, int nNoticeKind) = 0;
  virtual void OnRtnExecOrderEvent(CCTPApi* pApi, CThostFtdcExecOrderField* pExec, int nNoticeKind) = 0;
  virtual int GetMDServerList(CStringArray& rList, LPCSTR lpszSiteID) = 0;
  virtual int GetTDServerList(CStringArray& rList, LPCSTR lpszSiteID) = 0;
  virtual int OnMessageOutString(CCTPApi* pApi, LPCSTR lpszText) = 0;
  virtual int IsCTPRetryConnect() = 0;
  virtual void DisplayOrderRSPStatus(CThostFtdcOrderField* pOrder) = 0;
  virtual void DisplayExecOrderRSPStatus(CThostFtdcExecOrderField* pExec) = 0;
};

// Request slots: the slot number is the request id given to the API. Slot 0 is never used.
// Safe from any thread.
class GATEWAY_API CReqDataMemMan : public CObject {
 public:
  CReqDataMemMan();
  ~CReqDataMemMan() override;
  // The lowest free slot from 1 holding a copy of the bytes; -1 for no bytes.
  int Add(int nLength, const void* pData);
  // Copies the slot's bytes into rOut; FALSE for an empty or unknown slot.
  BOOL Get(int nSlot, CByteArray& rOut);
  // Get, then Release, in one step.
  BOOL Take(int nSlot, CByteArray& rOut);
  void Release(int nSlot);
  void RemoveAll();
  int GetUsedCount();

 private:
  struct Slot {
    int nLength;
    BYTE* pData;
  };
  CPtrArray m_arSlots;
  CRITICAL_SECTION m_cs;
};

// Sent orders, order actions and exercise orders, sorted by key. Safe from any thread.
class GATEWAY_API COrderActionMemMan : public CObject {
 public:
  struct Entry {
    ORDER_REF_KEY key;
    int nSendTime;  // tick count in milliseconds
    int nReqSlot;
    int nHeadLength;
    BYTE* pHead;
  };
  COrderActionMemMan();
  ~COrderActionMemMan() override;
  static ORDER_REF_KEY MakeKey(int nFrontID, int nSessionID, const char* pszOrderRef);
  // 0 for no head or when the key is there already.
  int Add(int nFrontID, int nSessionID, const char* pszOrderRef, int nSlot, int nHeadLength, const void* pHead);
  BOOL Contains(const ORDER_REF_KEY& key);
  BOOL GetHead(const ORDER_REF_KEY& key, CByteArray& rHead, int* pSlot = nullptr);
  // Removes the entry of the key and hands over its slot and head (the caller frees the head
  // with delete[]); FALSE when there is none.
  BOOL Take(const ORDER_REF_KEY& key, int* pSlot, CByteArray* pHead);
  // Keys of the entries older than nAgeMs whose head carries the TR.
  void CollectExpired(int nNow, int nAgeMs, int nTrCode, CArray<ORDER_REF_KEY>& rKeys, CDWordArray& rSlots);
  void RemoveAll();
  int GetCount();

 private:
  INT_PTR Find(const ORDER_REF_KEY& key, BOOL* pFound);
  CPtrArray m_arEntries;
  CRITICAL_SECTION m_cs;
};

// One exchange-API session of the CTP API.
class GATEWAY_API CCTPApi : public CObject {
  DECLARE_DYNAMIC(CCTPApi)
 public:
  explicit CCTPApi(CCTPUserSpi* pSpi);
  ~CCTPApi() override;

  virtual void OnRspReserved(void*, void*, int, bool) {}
  virtual int Create(int nSessionType, int nSide, CStringArray* pMdList, CStringArray* pTdList);
  virtual int ReqMDUserLogin(CThostFtdcReqUserLoginField* pReq, BYTE bReconnect);
  virtual int ReqMDUserLogout(CThostFtdcUserLogoutField* pReq);
  virtual int ReqTDUserLogout(CThostFtdcUserLogoutField* pReq);
  virtual int ReqAuthenticate(CThostFtdcReqAuthenticateField* pReq);
  virtual int ReqTDUserLogin(CThostFtdcReqUserLoginField* pReq);
  virtual int ReqSettlementInfoConfirm(CThostFtdcSettlementInfoConfirmField* pReq);
  virtual int SubscribeMarketData(char** ppIDs, int nCount);
  virtual int UnSubscribeMarketData(char** ppIDs, int nCount);
  virtual int ReqQryExchange(void* pReq, int nRequestID);
  virtual int ReqQryInstrument(void* pReq, int nRequestID);
  virtual int ReqQryDepthMarketData(void* pReq, int nRequestID);
  virtual int ReqQryTradingAccount(void* pReq, int nRequestID);
  virtual int ReqQryInvestor(void* pReq, int nRequestID);
  virtual int ReqQryInvestorPosition(void* pReq, int nRequestID);
  virtual int ReqQryOrder(void* pReq, int nRequestID);
  virtual int ReqQryTrade(void* pReq, int nRequestID);
  virtual int ReqOrderInsert(void* pReq, int nRequestID);
  virtual int ReqOrderAction(void* pReq, int nRequestID);
  virtual int ReqUserPasswordUpdate(void* pReq, int nRequestID);
  virtual int ReqTradingAccountPasswordUpdate(void* pReq, int nRequestID);
  virtual int ReqQryCFMMCTradingAccountKey(void* pReq, int nRequestID);
  virtual int ReqQrySettlementInfo(void* pReq, int nRequestID);
  virtual int ReqQrySettlementInfoConfirm(void* pReq, int nRequestID);
  virtual int ReqQryAccountregister(void* pReq, int nRequestID);
  virtual int ReqQryTransferSerial(void* pReq, int nRequestID);
  virtual int ReqQryContractBank(void* pReq, int nRequestID);
  virtual int ReqQueryBankAccountMoneyByFuture(void* pReq, int nRequestID);
  virtual int ReqFromFutureToBankByFuture(void* pReq, int nRequestID);
  virtual int ReqFromBankToFutureByFuture(void* pReq, int nRequestID);
  virtual int ReqQryInstrumentMarginRate(void* pReq, int nRequestID);
  virtual int ReqQryInstrumentCommissionRate(void* pReq, int nRequestID);
  virtual int ReqQryExecOrder(void* pReq, int nRequestID);
  virtual int ReqExecOrderInsert(void* pReq, int nRequestID);
  virtual int ReqExecOrderAction(void* pReq, int nRequestID);
  virtual int ReconnectMD();
  virtual int ReconnectTD();
  virtual void InitTD();

  // -1 when an API object exists already; else takes the log-in and calls Create.
  int Start(const CTPApiLoginInfo* pInfo, CStringArray* pMdList, CStringArray* pTdList);
  void Logout();
  void LogoutSide(int nSide);
  int IsRetryLogin(int nSide);

  LPCSTR GetBrokerID() const { return m_szBrokerID; }
  LPCSTR GetUserID() const { return m_szUserID; }
  // The name of the log-in password in the password store (the adapter's own).
  LPCSTR GetPasswordName() const { return m_strPasswordName; }
  int GetSide() const { return m_nSide; }
  int GetFrontID() const { return m_nFrontID; }
  int GetSessionID() const { return m_nSessionID; }
  BOOL IsMDLoggedIn() const { return m_bMDLoggedIn != 0; }
  BOOL IsTDLoggedIn() const { return m_bTDLoggedIn != 0; }
  BOOL IsSideLoggedIn() const { return m_nSide == gateway::kSideMarketData ? IsMDLoggedIn() : IsTDLoggedIn(); }
  void GetInvestor(CThostFtdcInvestorField& rOut);
  void GetLoginDate(char* pszTradingDay, char* pszLoginTime);
  BOOL GetLoginRspInfo(CThostFtdcRspInfoField& rOut);

  // Handlers of the forwarded callbacks (also called by the converting handlers of the
  // other API kinds with records in the CTP layout).
  void OnMdFrontConnected();
  void OnMdFrontDisconnected(int nReason);
  void OnMdRspUserLogin(CThostFtdcRspUserLoginField* pLogin, CThostFtdcRspInfoField* pInfo, int nRequestID,
                        bool bIsLast);
  void OnMdRspUserLogout(CThostFtdcUserLogoutField* pLogout, CThostFtdcRspInfoField* pInfo, int nRequestID,
                         bool bIsLast);
  void OnMdRspError(CThostFtdcRspInfoField* pInfo, int nRequestID, bool bIsLast);
  void OnMdRtnDepthMarketData(CThostFtdcDepthMarketDataField* pDepth);
  void OnTdFrontConnected();
  void OnTdFrontDisconnected(int nReason);
  void OnRspAuthenticate(CThostFtdcRspAuthenticateField* pAuth, CThostFtdcRspInfoField* pInfo, int nRequestID,
                         bool bIsLast);
  void OnTdRspUserLogin(CThostFtdcRspUserLoginField* pLogin, CThostFtdcRspInfoField* pInfo, int nRequestID,
                        bool bIsLast);
  void OnTdRspUserLogout(CThostFtdcUserLogoutField* pLogout, CThostFtdcRspInfoField* pInfo, int nRequestID,
                         bool bIsLast);
  void OnRspSettlementInfoConfirm(CThostFtdcSettlementInfoConfirmField* pConfirm, CThostFtdcRspInfoField* pInfo,
                                  int nRequestID, bool bIsLast);
  void OnRspQryInvestor(CThostFtdcInvestorField* pInvestor, CThostFtdcRspInfoField* pInfo, int nRequestID,
                        bool bIsLast);
  void OnTdRtnOrder(CThostFtdcOrderField* pOrder);
  void OnTdRtnTrade(CThostFtdcTradeField* pTrade);
  void OnTdErrRtnOrderInsert(CThostFtdcInputOrderField* pOrder, CThostFtdcRspInfoField* pInfo);
  void OnTdErrRtnOrderAction(CThostFtdcOrderActionField* pAction, CThostFtdcRspInfoField* pInfo);
  void OnTdRtnExecOrder(CThostFtdcExecOrderField* pExec);
  void OnBankBalanceNotice(CThostFtdcNotifyQueryAccountField* pNotice);
  void OnTransferNotice(int nKind, CThostFtdcRspTransferField* pNotice);
  void OnBankRspInfo(int nKind, CThostFtdcRspInfoField* pInfo, int nRequestID);
  // Sends again the log-in's own request the API refused (busy with another query, too
  // many a second), if one waits: after each answer and on the connection thread's tick.
  void RetryLoginStep();

  // Kinds of collected answers.
  enum AnswerKind {
    kAnsSub, kAnsUnSub, kAnsExchange, kAnsInstrument, kAnsDepth, kAnsAccount, kAnsPosition, kAnsOrder,
    kAnsTrade, kAnsOrderInsert, kAnsOrderAction, kAnsUserPassword, kAnsAccountPassword, kAnsCfmmcKey,
    kAnsSettlementInfo, kAnsSettlementConfirm, kAnsAccountRegister, kAnsTransferSerial, kAnsContractBank,
    kAnsExecOrder, kAnsExecOrderInsert, kAnsExecOrderAction, kAnsCount
  };
  // One record of a request's answer (record null for none); delivered on the last one.
  void OnCollect(int nKind, const void* pRecord, CThostFtdcRspInfoField* pInfo, int nRequestID, bool bIsLast);
  // Kingstar's answers come in reverse order, without the first-to-last move.
  void SetReverseAnswers(BOOL bReverse) { m_bReverseAnswers = bReverse; }

  // The order notice kind of a record (CTP rules); -1 for no notice.
  static int OrderNoticeKind(const CThostFtdcOrderField& rOrder);

 protected:
  void MDUserLogin(BYTE bReconnect);
  void TDUserLogin();
  void TDAuthenticate();
  void BuildLogin(CThostFtdcReqUserLoginField& rReq);
  void Trace(LPCSTR lpszText);
  void ReleaseApis();
  void FreePending();
  void Deliver(int nKind, CPtrArray* pRecords, int nCount, CThostFtdcRspInfoField* pInfo, int nRequestID);
  // The log-in's steps after the trading log-in answer, each sent for the account of rIds.
  enum LoginStep { kLoginStepNone, kLoginStepConfirm, kLoginStepInvestor };
  int SendLoginStep(int nStep, const CThostFtdcSettlementInfoConfirmField& rIds);
  // Sends the step; one the API refuses waits for RetryLoginStep, up to a bounded number of
  // tries (nTries made so far), then the log-in fails.
  void RunLoginStep(int nStep, const CThostFtdcSettlementInfoConfirmField& rIds, int nTries);
  void FailLoginStep(int nStep, int nResult);

 public:
  char m_szBrokerID[11] = {};
  char m_szUserID[16] = {};

 protected:
  CString m_strPasswordName;  // the log-in password in the password store
  char m_szUserProductInfo[11] = {};
  char m_szAuthCode[17] = {};
  CString m_strSiteID;
  int m_nSide = gateway::kSideTrading;
  // Cleared by the owner's thread as the adapter goes while the API's callback threads
  // still read it.
  std::atomic<CCTPUserSpi*> m_pSpi;
  CThostFtdcMdApi* m_pMdApi = nullptr;
  void* m_pMdSpi = nullptr;  // CMdSpi
  CThostFtdcTraderApi* m_pTdApi = nullptr;
  void* m_pTdSpi = nullptr;  // CTraderSpi
  // The log-in state: written by both API callback threads (a side lost logs its partner
  // out) and read by the connection thread as it sends frames.
  std::atomic<int> m_nFrontID{0};
  std::atomic<int> m_nSessionID{0};
  std::atomic<BYTE> m_bMDConnectedBefore{0};
  std::atomic<BYTE> m_bTDConnectedBefore{0};
  std::atomic<BYTE> m_bMDLoggedIn{0};
  std::atomic<BYTE> m_bTDLoggedIn{0};
  CPtrArray m_arPending;
  char m_szTradingDay[9] = {};
  char m_szLoginTime[9] = {};
  CThostFtdcInvestorField m_investor{};
  CThostFtdcRspInfoField m_loginRspInfo{};
  BOOL m_bHaveLoginRspInfo = FALSE;
  std::atomic<BYTE> m_bMDReconnect{0};
  std::atomic<BYTE> m_bTDReconnect{0};
  BOOL m_bReverseAnswers = FALSE;
  // The log-in step waiting to be sent again, its account and the tries made.
  int m_nLoginStep = kLoginStepNone;
  int m_nLoginStepTries = 0;
  CThostFtdcSettlementInfoConfirmField m_loginStepIds{};
  CRITICAL_SECTION m_cs;  // the pending answers, the kept records and the waiting log-in step
};

// The Kingstar kind: the same log-in sequences on Kingstar's API, records converted.
class GATEWAY_API CKSCTPApi : public CCTPApi {
  DECLARE_DYNAMIC(CKSCTPApi)
 public:
  explicit CKSCTPApi(CCTPUserSpi* pSpi);
  ~CKSCTPApi() override;

  int Create(int nSessionType, int nSide, CStringArray* pMdList, CStringArray* pTdList) override;
  int ReqMDUserLogin(CThostFtdcReqUserLoginField* pReq, BYTE bReconnect) override;
  int ReqMDUserLogout(CThostFtdcUserLogoutField* pReq) override;
  int ReqTDUserLogout(CThostFtdcUserLogoutField* pReq) override;
  int ReqAuthenticate(CThostFtdcReqAuthenticateField* pReq) override;
  int ReqTDUserLogin(CThostFtdcReqUserLoginField* pReq) override;
  int ReqSettlementInfoConfirm(CThostFtdcSettlementInfoConfirmField* pReq) override;
  int SubscribeMarketData(char** ppIDs, int nCount) override;
  int UnSubscribeMarketData(char** ppIDs, int nCount) override;
  int ReqQryExchange(void* pReq, int nRequestID) override;
  int ReqQryInstrument(void* pReq, int nRequestID) override;
  int ReqQryDepthMarketData(void* pReq, int nRequestID) override;
  int ReqQryTradingAccount(void* pReq, int nRequestID) override;
  int ReqQryInvestor(void* pReq, int nRequestID) override;
  int ReqQryInvestorPosition(void* pReq, int nRequestID) override;
  int ReqQryOrder(void* pReq, int nRequestID) override;
  int ReqQryTrade(void* pReq, int nRequestID) override;
  int ReqOrderInsert(void* pReq, int nRequestID) override;
  int ReqOrderAction(void* pReq, int nRequestID) override;
  int ReqUserPasswordUpdate(void* pReq, int nRequestID) override;
  int ReqTradingAccountPasswordUpdate(void* pReq, int nRequestID) override;
  int ReqQryCFMMCTradingAccountKey(void* pReq, int nRequestID) override;
  int ReqQrySettlementInfo(void* pReq, int nRequestID) override;
  int ReqQrySettlementInfoConfirm(void* pReq, int nRequestID) override;
  int ReqQryAccountregister(void* pReq, int nRequestID) override;
  int ReqQryTransferSerial(void* pReq, int nRequestID) override;
  int ReqQryContractBank(void* pReq, int nRequestID) override;
  int ReqQueryBankAccountMoneyByFuture(void* pReq, int nRequestID) override;
  int ReqFromFutureToBankByFuture(void* pReq, int nRequestID) override;
  int ReqFromBankToFutureByFuture(void* pReq, int nRequestID) override;
  int ReqQryExecOrder(void* pReq, int nRequestID) override;
  int ReqExecOrderInsert(void* pReq, int nRequestID) override;
  int ReqExecOrderAction(void* pReq, int nRequestID) override;
  int ReconnectMD() override;
  int ReconnectTD() override;
  void InitTD() override;

  // Kingstar's order notice kind; -1 for no notice (may rewrite OrderSubmitStatus).
  static int KSOrderNoticeKind(CThostFtdcOrderField& rOrder);
  // Converted order record (Kingstar 576 bytes to the system's 656) and back.
  static void OrderFromKS(const void* pKS, CThostFtdcOrderField& rOut);
  static void OrderToKS(const CThostFtdcOrderField& rIn, void* pKS);

  void OnKSRtnOrder(const void* pKSOrder);

 protected:
  void CreateTrader(CStringArray* pTdList);
  KingstarAPI::CThostFtdcMdApi* m_pKSMdApi = nullptr;
  void* m_pKSMdSpi = nullptr;
  KingstarAPI::CThostFtdcTraderApi* m_pKSTdApi = nullptr;
  void* m_pKSTdSpi = nullptr;
};

class CHSApiOCXIFWnd;

// The ActiveX-hosted kind: market data through the CTP API; its trading control is hosted
// by a hidden window and sends nothing here.
class GATEWAY_API CHSCTPApi : public CCTPApi {
  DECLARE_DYNAMIC(CHSCTPApi)
 public:
  explicit CHSCTPApi(CCTPUserSpi* pSpi);
  ~CHSCTPApi() override;

  int ReqMDUserLogout(CThostFtdcUserLogoutField* pReq) override;
  int ReqTDUserLogout(CThostFtdcUserLogoutField* pReq) override;
  int ReqAuthenticate(CThostFtdcReqAuthenticateField* pReq) override;
  int ReqTDUserLogin(CThostFtdcReqUserLoginField* pReq) override;
  int ReqSettlementInfoConfirm(CThostFtdcSettlementInfoConfirmField* pReq) override;
  int SubscribeMarketData(char** ppIDs, int nCount) override;
  int UnSubscribeMarketData(char** ppIDs, int nCount) override;
  int ReqQryExchange(void* pReq, int nRequestID) override;
  int ReqQryInstrument(void* pReq, int nRequestID) override;
  int ReqQryDepthMarketData(void* pReq, int nRequestID) override;
  int ReqQryTradingAccount(void* pReq, int nRequestID) override;
  int ReqQryInvestor(void* pReq, int nRequestID) override;
  int ReqQryInvestorPosition(void* pReq, int nRequestID) override;
  int ReqQryOrder(void* pReq, int nRequestID) override;
  int ReqQryTrade(void* pReq, int nRequestID) override;
  int ReqOrderInsert(void* pReq, int nRequestID) override;
  int ReqOrderAction(void* pReq, int nRequestID) override;
  int ReqUserPasswordUpdate(void* pReq, int nRequestID) override;
  int ReqTradingAccountPasswordUpdate(void* pReq, int nRequestID) override;
  int ReqQryCFMMCTradingAccountKey(void* pReq, int nRequestID) override;
  int ReqQrySettlementInfo(void* pReq, int nRequestID) override;
  int ReqQrySettlementInfoConfirm(void* pReq, int nRequestID) override;
  int ReqQryAccountregister(void* pReq, int nRequestID) override;
  int ReqQryTransferSerial(void* pReq, int nRequestID) override;
  int ReqQryContractBank(void* pReq, int nRequestID) override;
  int ReqQueryBankAccountMoneyByFuture(void* pReq, int nRequestID) override;
  int ReqFromFutureToBankByFuture(void* pReq, int nRequestID) override;
  int ReqFromBankToFutureByFuture(void* pReq, int nRequestID) override;
  int ReqQryExecOrder(void* pReq, int nRequestID) override;
  int ReqExecOrderInsert(void* pReq, int nRequestID) override;
  int ReqExecOrderAction(void* pReq, int nRequestID) override;
  int ReconnectMD() override;
  int ReconnectTD() override;
  void InitTD() override;
  // Creates the hidden host window of the control; FALSE when the control is not present.
  virtual BOOL CreateHostWindow();
  virtual int HostRequest();

  CHSApiOCXIFWnd* GetHostWindow() const { return m_pHostWnd; }

 protected:
  CHSApiOCXIFWnd* m_pHostWnd = nullptr;
};

// The exchange-API connection thread: the session table of every market-data and trading
// session, their log-in states and reconnection, the request and answer path by TR code.
class GATEWAY_API CCommRcvDataManCTPSvrThread : public CCommThread, public CCTPUserSpi {
  DECLARE_DYNAMIC(CCommRcvDataManCTPSvrThread)
 public:
  CCommRcvDataManCTPSvrThread(long nDeviceID, long nDeviceNo, int nRetryConnect);
  ~CCommRcvDataManCTPSvrThread() override;

  // Set-up by the terminal, before CreateThread.
  void SetCTPThreadParams(CTPServerThreadParam* pParam);
  // The number of server addresses of the record's site and side; 0 (nothing added) for
  // no record or a second market-data record.
  int AddInitLoginInfo(const CTPApiLoginInfo* pInfo);

  void SetCTPRetryConnect(int nRetry);
  int GetTDSvrLoginInfo(LPCSTR lpszBrokerID, LPCSTR lpszUserID, CTPApiLoginInfo& rOut);
  int GetCertSvrInvestorInfo(CThostFtdcInvestorField& rOut);
  int GetCertSvrLoginDate(char* pszTradingDay, char* pszLoginTime);
  int GetTDLoginRspInfo(CThostFtdcRspInfoField& rOut);
  // The code and text of the newest status posted; every status is forgotten (read once).
  virtual int GetLastError(CString& rText);
  // The code (the session type, or the error) and text one post of the status kind carried,
  // the oldest not yet taken; 0 and no text when none is left.
  int TakeStatus(int nStatus, CString& rText);
  // State of the session of that type (and account for trading sessions); -1 when none.
  int GetSessionState(int nSessionType, LPCSTR lpszBrokerID = nullptr, LPCSTR lpszUserID = nullptr);
  int GetSessionCount();
  CReqDataMemMan& GetReqSlots() { return m_reqSlots; }
  COrderActionMemMan& GetOrderRefs() { return m_orderRefs; }

  // Server lists of .\SysFiles\Default\BrokersVIP.ini (when present) or Brokers.ini.
  static int GetConnectServerListCount(LPCSTR lpszSiteID, char cSide, char cProvideKind, int nServerGroup);
  int GetConnectServerList(CStringArray& rList, LPCSTR lpszSiteID, char cSimulFlag, char cSide, char cProvideKind,
                           int nServerGroup, int nRotate);
  static int ReadServerList(CStringArray& rList, CStringArray* pExcept, LPCSTR lpszSiteID, char cSide,
                            char cProvideKind, int nServerGroup);
  // Reorders the list cyclically from the last number of the local address (modulo the size)
  // and drops empty entries; a null or empty address starts from 0, one without a last number
  // from a random place.
  static void SortConnectServerList(CStringArray& rList, LPCSTR lpszLocalAddress);
  // The IPv4 address of the interface that reaches the front ("tcp://host:port"); "" when
  // it cannot be found.
  static CString GetLocalAddressFor(LPCSTR lpszFront);
  static CString GetApiKind(LPCSTR lpszSiteID);

  CString GetErrorNoToErrorMsg(CCTPApi* pApi, int nCode, LPCSTR lpszText);
  CString MadeLocalErrMsg(int nTemplate, LPCSTR lpszDetail);

  // CCommThread.
  int Running() override;
  void Exit() override;
  int OnNotifySendPacketData() override;
  CString GetMessageLogFileName() override;
  int SendTradePacket(const REQ_TRADE* pFrame, int nPark) override;
  int SendDataPacket(HWND hReqWnd, const DATA_REQHEADER* pHead, const BYTE* pBody, int nBodyLen,
                     int nPark) override;
  int SendAutoUpdatePacket(const BYTE* pBlock, int nLen, int nPark) override;

  // CCTPUserSpi.
  void OnMDRspLogin(CCTPApi* pApi, CThostFtdcRspUserLoginField* pLogin, CThostFtdcRspInfoField* pInfo,
                    int nReconnect) override;
  void OnTDRspLoginError(CCTPApi* pApi, CThostFtdcRspUserLoginField* pLogin, CThostFtdcRspInfoField* pInfo,
                         int nReconnect) override;
  void OnRspSettlementInfoConfirmError(CCTPApi* pApi, CThostFtdcSettlementInfoConfirmField* pConfirm,
                                       CThostFtdcRspInfoField* pInfo, int nRequestID) override;
  void OnRspQryInvestor(CCTPApi* pApi, CThostFtdcInvestorField* pInvestor, CThostFtdcRspInfoField* pInfo,
                        int nRequestID, int nReconnect) override;
  void OnRspAuthenticateError(CCTPApi* pApi, CThostFtdcRspAuthenticateField* pAuth, CThostFtdcRspInfoField* pInfo,
                              int nReconnect) override;
  void OnMDDisconnected(CCTPApi* pApi, int nReconnect) override;
  void OnTDDisconnected(CCTPApi* pApi, int nReconnect) override;
  void OnRtnDepthMarketData(CCTPApi* pApi, CThostFtdcDepthMarketDataField* pDepth) override;
  void OnRspSubMarketData(CCTPApi*, CPtrArray*, int, CThostFtdcRspInfoField*, int) override {}
  void OnRspUnSubMarketData(CCTPApi*, CPtrArray*, int, CThostFtdcRspInfoField*, int) override {}
  void OnRspQryExchange(CCTPApi*, CPtrArray*, int, CThostFtdcRspInfoField*, int) override {}
  void OnRspQryInstrument(CCTPApi*, CPtrArray*, int, CThostFtdcRspInfoField*, int) override {}
  void OnRspQryDepthMarketData(CCTPApi* pApi, CPtrArray* pRecords, int nCount, CThostFtdcRspInfoField* pInfo,
                               int nRequestID) override;
  void OnRtnOrder(CCTPApi* pApi, CThostFtdcOrderField* pOrder, int nNoticeKind) override;
  void OnRtnTrade(CCTPApi* pApi, CThostFtdcTradeField* pTrade) override;
  void OnErrRtnOrderInsert(CCTPApi*, CThostFtdcInputOrderField*, CThostFtdcRspInfoField*) override {}
  void OnErrRtnOrderAction(CCTPApi* pApi, CThostFtdcOrderActionField* pAction, CThostFtdcRspInfoField* pInfo) override;
  void OnRspQryTradingAccount(CCTPApi* pApi, CPtrArray* pRecords, int nCount, CThostFtdcRspInfoField* pInfo,
                              int nRequestID) override;
  void OnRspQryInvestorPosition(CCTPApi* pApi, CPtrArray* pRecords, int nCount, CThostFtdcRspInfoField* pInfo,
                                int nRequestID) override;
  void OnRspQryOrder(CCTPApi* pApi, CPtrArray* pRecords, int nCount, CThostFtdcRspInfoField* pInfo,
                     int nRequestID) override;
  void OnRspQryTrade(CCTPApi* pApi, CPtrArray* pRecords, int nCount, CThostFtdcRspInfoField* pInfo,
                     int nRequestID) override;
  void OnRspOrderInsert(CCTPApi* pApi, CPtrArray* pRecords, int nCount, CThostFtdcRspInfoField* pInfo,
                        int nRequestID) override;
  void OnRspOrderAction(CCTPApi* pApi, CPtrArray* pRecords, int nCount, CThostFtdcRspInfoField* pInfo,
                        int nRequestID) override;
  void OnRspUserPasswordUpdate(CCTPApi* pApi, CPtrArray* pRecords, int nCount, CThostFtdcRspInfoField* pInfo,
                               int nRequestID) override;
  void OnRspTradingAccountPasswordUpdate(CCTPApi* pApi, CPtrArray* pRecords, int nCount,
                                         CThostFtdcRspInfoField* pInfo, int nRequestID) override;
  void OnRspQryCFMMCTradingAccountKey(CCTPApi* pApi, CPtrArray* pRecords, int nCount, CThostFtdcRspInfoField* pInfo,
                                      int nRequestID) override;
  void OnRspQrySettlementInfo(CCTPApi* pApi, CPtrArray* pRecords, int nCount, CThostFtdcRspInfoField* pInfo,
                              int nRequestID) override;
  void OnRspQryAccountregister(CCTPApi* pApi, CPtrArray* pRecords, int nCount, CThostFtdcRspInfoField* pInfo,
                               int nRequestID) override;
  void OnRspQryTransferSerial(CCTPApi* pApi, CPtrArray* pRecords, int nCount, CThostFtdcRspInfoField* pInfo,
                              int nRequestID) override;
  void OnRspQryContractBank(CCTPApi* pApi, CPtrArray* pRecords, int nCount, CThostFtdcRspInfoField* pInfo,
                            int nRequestID) override;
  void OnRtnQueryBankBalanceByFuture(CCTPApi* pApi, CPtrArray* pRecords, int nCount, CThostFtdcRspInfoField* pInfo,
                                     int nRequestID) override;
  void OnRspFromFutureToBankByFuture(CCTPApi* pApi, CPtrArray* pRecords, int nCount, CThostFtdcRspInfoField* pInfo,
                                     int nRequestID) override;
  void OnRspFromBankToFutureByFuture(CCTPApi* pApi, CPtrArray* pRecords, int nCount, CThostFtdcRspInfoField* pInfo,
                                     int nRequestID) override;
  void OnRspQryExecOrder(CCTPApi* pApi, CPtrArray* pRecords, int nCount, CThostFtdcRspInfoField* pInfo,
                         int nRequestID) override;
  void OnRspExecOrderInsert(CCTPApi* pApi, CPtrArray* pRecords, int nCount, CThostFtdcRspInfoField* pInfo,
                            int nRequestID) override;
  void OnRspExecOrderAction(CCTPApi* pApi, CPtrArray* pRecords, int nCount, CThostFtdcRspInfoField* pInfo,
                            int nRequestID) override;
  void OnRtnExecOrder(CCTPApi* pApi, CThostFtdcExecOrderField* pExec, int nNoticeKind) override;
  void OnRtnExecOrderEvent(CCTPApi* pApi, CThostFtdcExecOrderField* pExec, int nNoticeKind) override;
  int GetMDServerList(CStringArray& rList, LPCSTR lpszSiteID) override;
  int GetTDServerList(CStringArray& rList, LPCSTR lpszSiteID) override;
  int OnMessageOutString(CCTPApi* pApi, LPCSTR lpszText) override;
  int IsCTPRetryConnect() override;
  void DisplayOrderRSPStatus(CThostFtdcOrderField* pOrder) override;
  void DisplayExecOrderRSPStatus(CThostFtdcExecOrderField* pExec) override;

  // Request path.
  int SendPacketCTPData(void* pEntry, int& rSlot, int& rCode);
  int SelfCommMsg(void* pEntry, int nCode);
  int CreateCTP(LPCSTR lpszBrokerID, LPCSTR lpszUserID, void* pFrame);
  int SendPacketLocalData59001(HWND hReqWnd, void* pReqHead, int nReserved, int nSlot);
  int SendPacketLocalData59002(HWND hReqWnd, void* pReqHead, const BYTE* pBody, int nBodyLen);

  // Answer builders.
  int AddTradeRcvData(CCTPApi* pApi, CThostFtdcOrderField* pOrder, int nNoticeKind);
  int AddExecTradeRcvData(CCTPApi* pApi, CThostFtdcExecOrderField* pExec, int nNoticeKind, BOOL bLookup);
  int AddRspQryOrderTrData(CCTPApi* pApi, CPtrArray* pRecords, int nCount, CThostFtdcRspInfoField* pInfo,
                           int nSlot, unsigned nRecordSize);
  int AddRspOrderTrErrorData(CCTPApi* pApi, CPtrArray* pRecords, int nCount, CThostFtdcRspInfoField* pInfo,
                             int nSlot, int nDefaultCode, LPCSTR lpszDefaultText);
  using CCommThread::AddTradeRcvData;

  // Result head of a trade answer (123 bytes) from a request head (127 bytes, updated with
  // the session's account first).
  static void BuildTradeResultHead(BYTE* pResult, BYTE* pReqHead, LPCSTR lpszBrokerID, LPCSTR lpszUserID);
  static void BuildBlankHead(BYTE* pHead);

 protected:
  afx_msg void OnCloseSocket(WPARAM wParam, LPARAM lParam);
  afx_msg void OnCTPServerDestroy(WPARAM wParam, LPARAM lParam);
  afx_msg void OnOneSecTimer(WPARAM wParam, LPARAM lParam);
  afx_msg void OnRetryConnect(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

  CCTPApi* LoginCTP(CTPApiManTableInfo* pEntry);
  void LogoutCTP();
  void CheckCTPApiNetStatus(CCTPApi* pApi);
  void SetLastStatus(int nWParam, int nCode, LPCSTR lpszText);
  void SetEntryState(CCTPApi* pApi, int nState, int nCode, LPCSTR lpszText, BOOL bStoreError);
  void RemoveCTPServerTableInfo(CTPApiManTableInfo* pEntry);
  // Under the lock.
  CTPApiManTableInfo* FindEntry(CCTPApi* pApi);
  CTPApiManTableInfo* FindTradingEntry(LPCSTR lpszBrokerID, LPCSTR lpszUserID);
  CTPApiManTableInfo* FindEntryOfType(int nSessionType);
  INT_PTR IndexOf(CTPApiManTableInfo* pEntry);
  void QueueSessionNotice(CTPApiManTableInfo* pEntry);
  void QueueCreateAnswer(int nSlot, CCTPApi* pApi, int nResult, LPCSTR lpszText, const CThostFtdcInvestorField* pInv);
  void AnswerTradeFrame(const BYTE* pReqHead, LPCSTR lpszBrokerID, LPCSTR lpszUserID, int nTrCode, int nResult,
                        const void* pBody, int nBodyLen);
  void AnswerApiFailure(const BYTE* pFrame, int nResult, int nSlot, BOOL bOrderKind, const ORDER_REF_KEY* pKey);
  void AnswerData(const BYTE* pReqCopy, int nResult, LPCSTR lpszText, const void* pBody, int nBodyLen);
  void FreeParams();
  void DeleteAdapter(CCTPApi* pApi);

  int m_nRetryConnect;
  CPtrArray m_arSessions;  // CTPApiManTableInfo*
  // Each status post's code and text, oldest first (bounded): statuses of both sessions
  // posted before the window takes the first keep their own codes.
  struct PostedStatus {
    int nStatus;
    int nCode;
    CString strText;
  };
  std::deque<PostedStatus> m_statuses;
  CReqDataMemMan m_reqSlots;
  COrderActionMemMan m_orderRefs;
  CTPServerThreadParam* m_pParam = nullptr;
  CString m_strLogName;
};
