// The trading side of the exchange trading API: authentication, log-in, settlement
// confirmation, orders, order actions, exercise orders, queries, password changes and
// bank transfers against a trading front, with the private flow (the user's order, fill
// and transfer notices) and the public flow (instrument status). Callbacks run on the API
// object's own thread.
//
// Flows and SubscribePrivateTopic/SubscribePublicTopic:
//   THOST_TERT_RESTART  every message of the trading day at each log-in;
//   THOST_TERT_RESUME   after the last message this flow folder received (kept in a file
//                       "<flow path>Flow_<broker>_<user>.con", written at log-out, loss and
//                       release), everything when that file is missing or of another day;
//   THOST_TERT_QUICK    only what comes after the first log-in of this object; after a
//                       reconnection, everything after the last message received.
// A message is never delivered twice to one API object.
#pragma once

#include "ThostFtdcUserApiStruct.h"
#include "ctpapi_export.h"

// Receiver of everything the front sends. A client derives from it and overrides what it needs;
// the bodies here do nothing. Since the calls come on the API's thread, data shared with other
// threads needs a lock, and a slow callback holds up those after it. Copy a record that is needed
// after the callback returns, and test record and pRspInfo pointers for null before reading them.
class CThostFtdcTraderSpi {
 public:
  virtual ~CThostFtdcTraderSpi() = default;

  // Comes again after each reconnection. A log-in belongs to one connection, so authentication and
  // log-in have to be repeated from here.
  virtual void OnFrontConnected() {}
  // The simulated front can provoke 0x1001 (connection closed), 0x2001 (heartbeat time-out) and
  // 0x2003 (corrupt frame). Requests still unanswered at this point should not be waited for.
  virtual void OnFrontDisconnected(int nReason) {}
  // A warning about silence only; the connection still stands, and OnFrontDisconnected tells of
  // its loss.
  virtual void OnHeartBeatWarning(int nTimeLapse) {}

  // The log-in request belongs after a successful answer here, not right after the authentication
  // request was sent.
  virtual void OnRspAuthenticate(CThostFtdcRspAuthenticateField* pRspAuthenticateField,
                                 CThostFtdcRspInfoField* pRspInfo, int nRequestID, bool bIsLast) {}
  // An error code does not always mean that the log-in failed: the simulated front's codes 131 and
  // 141 log the user in and report the code as well.
  virtual void OnRspUserLogin(CThostFtdcRspUserLoginField* pRspUserLogin, CThostFtdcRspInfoField* pRspInfo,
                              int nRequestID, bool bIsLast) {}
  virtual void OnRspUserLogout(CThostFtdcUserLogoutField* pUserLogout, CThostFtdcRspInfoField* pRspInfo,
                               int nRequestID, bool bIsLast) {}
  virtual void OnRspUserPasswordUpdate(CThostFtdcUserPasswordUpdateField* pUserPasswordUpdate,
                                       CThostFtdcRspInfoField* pRspInfo, int nRequestID, bool bIsLast) {}
  // Concerns the password of the money account, which is separate from the log-in password of the
  // callback above.
  virtual void OnRspTradingAccountPasswordUpdate(
      CThostFtdcTradingAccountPasswordUpdateField* pTradingAccountPasswordUpdate, CThostFtdcRspInfoField* pRspInfo,
      int nRequestID, bool bIsLast) {}
  // Order insert and action answers come only for errors; accepted orders are told by
  // OnRtnOrder.
  virtual void OnRspOrderInsert(CThostFtdcInputOrderField* pInputOrder, CThostFtdcRspInfoField* pRspInfo,
                                int nRequestID, bool bIsLast) {}
  // A refused cancellation often means that the order was filled or cancelled first, so the
  // order's state should be taken from OnRtnOrder and not guessed from this error.
  virtual void OnRspOrderAction(CThostFtdcInputOrderActionField* pInputOrderAction,
                                CThostFtdcRspInfoField* pRspInfo, int nRequestID, bool bIsLast) {}
  virtual void OnRspSettlementInfoConfirm(CThostFtdcSettlementInfoConfirmField* pSettlementInfoConfirm,
                                          CThostFtdcRspInfoField* pRspInfo, int nRequestID, bool bIsLast) {}
  // Pattern for the query answers below: one record a call, all with the request's nRequestID,
  // until bIsLast. A query that finds nothing still ends with a call, whose record may be null.
  // Collect the records and use them only after the last one, or a half-received list passes for
  // the whole.
  virtual void OnRspQryOrder(CThostFtdcOrderField* pOrder, CThostFtdcRspInfoField* pRspInfo, int nRequestID,
                             bool bIsLast) {}
  virtual void OnRspQryTrade(CThostFtdcTradeField* pTrade, CThostFtdcRspInfoField* pRspInfo, int nRequestID,
                             bool bIsLast) {}
  // One instrument can take several records, for example one long and one short, so key them by
  // more than the instrument id.
  virtual void OnRspQryInvestorPosition(CThostFtdcInvestorPositionField* pInvestorPosition,
                                        CThostFtdcRspInfoField* pRspInfo, int nRequestID, bool bIsLast) {}
  virtual void OnRspQryTradingAccount(CThostFtdcTradingAccountField* pTradingAccount,
                                      CThostFtdcRspInfoField* pRspInfo, int nRequestID, bool bIsLast) {}
  virtual void OnRspQryInvestor(CThostFtdcInvestorField* pInvestor, CThostFtdcRspInfoField* pRspInfo,
                                int nRequestID, bool bIsLast) {}
  virtual void OnRspQryInstrumentMarginRate(CThostFtdcInstrumentMarginRateField* pInstrumentMarginRate,
                                            CThostFtdcRspInfoField* pRspInfo, int nRequestID, bool bIsLast) {}
  virtual void OnRspQryInstrumentCommissionRate(CThostFtdcInstrumentCommissionRateField* pInstrumentCommissionRate,
                                                CThostFtdcRspInfoField* pRspInfo, int nRequestID, bool bIsLast) {}
  virtual void OnRspQryExchange(CThostFtdcExchangeField* pExchange, CThostFtdcRspInfoField* pRspInfo,
                                int nRequestID, bool bIsLast) {}
  virtual void OnRspQryInstrument(CThostFtdcInstrumentField* pInstrument, CThostFtdcRspInfoField* pRspInfo,
                                  int nRequestID, bool bIsLast) {}
  // A single snapshot on request, apart from the subscribed stream of the market-data API. CTP
  // marks a price that does not exist with DBL_MAX, so test for it before calculating.
  virtual void OnRspQryDepthMarketData(CThostFtdcDepthMarketDataField* pDepthMarketData,
                                       CThostFtdcRspInfoField* pRspInfo, int nRequestID, bool bIsLast) {}
  // A long statement arrives as several pieces of text. Join the bytes in the order received
  // before converting them, because a piece may end in the middle of a GB18030 character.
  virtual void OnRspQrySettlementInfo(CThostFtdcSettlementInfoField* pSettlementInfo,
                                      CThostFtdcRspInfoField* pRspInfo, int nRequestID, bool bIsLast) {}
  // Lists the single openings behind a position, where OnRspQryInvestorPosition gives sums.
  virtual void OnRspQryInvestorPositionDetail(CThostFtdcInvestorPositionDetailField* pInvestorPositionDetail,
                                              CThostFtdcRspInfoField* pRspInfo, int nRequestID, bool bIsLast) {}
  virtual void OnRspQryCFMMCTradingAccountKey(CThostFtdcCFMMCTradingAccountKeyField* pCFMMCTradingAccountKey,
                                              CThostFtdcRspInfoField* pRspInfo, int nRequestID, bool bIsLast) {}
  virtual void OnRspQrySettlementInfoConfirm(CThostFtdcSettlementInfoConfirmField* pSettlementInfoConfirm,
                                             CThostFtdcRspInfoField* pRspInfo, int nRequestID, bool bIsLast) {}
  virtual void OnRspQryTransferSerial(CThostFtdcTransferSerialField* pTransferSerial,
                                      CThostFtdcRspInfoField* pRspInfo, int nRequestID, bool bIsLast) {}
  virtual void OnRspQryAccountregister(CThostFtdcAccountregisterField* pAccountregister,
                                       CThostFtdcRspInfoField* pRspInfo, int nRequestID, bool bIsLast) {}
  virtual void OnRspQryContractBank(CThostFtdcContractBankField* pContractBank, CThostFtdcRspInfoField* pRspInfo,
                                    int nRequestID, bool bIsLast) {}
  virtual void OnRspQryExecOrder(CThostFtdcExecOrderField* pExecOrder, CThostFtdcRspInfoField* pRspInfo,
                                 int nRequestID, bool bIsLast) {}
  virtual void OnRspExecOrderInsert(CThostFtdcInputExecOrderField* pInputExecOrder,
                                    CThostFtdcRspInfoField* pRspInfo, int nRequestID, bool bIsLast) {}
  virtual void OnRspExecOrderAction(CThostFtdcInputExecOrderActionField* pInputExecOrderAction,
                                    CThostFtdcRspInfoField* pRspInfo, int nRequestID, bool bIsLast) {}
  // Carries no record of the request it answers; only nRequestID links the two, so request ids
  // should be unique across all request kinds.
  virtual void OnRspError(CThostFtdcRspInfoField* pRspInfo, int nRequestID, bool bIsLast) {}

  // Private flow.
  virtual void OnRtnOrder(CThostFtdcOrderField* pOrder) {}
  // One call a fill, so an order filled in parts brings several. An order of 5 may come as fills
  // of 2 and 3, whose volumes are to be added up.
  virtual void OnRtnTrade(CThostFtdcTradeField* pTrade) {}
  // The flow's counterpart of OnRspOrderInsert, without a request id. One refusal can be told
  // through both, so handling it twice must do no harm; match it by the order's own reference.
  virtual void OnErrRtnOrderInsert(CThostFtdcInputOrderField* pInputOrder, CThostFtdcRspInfoField* pRspInfo) {}
  // Its record is the order action itself, not the input record that OnRspOrderAction gives back.
  virtual void OnErrRtnOrderAction(CThostFtdcOrderActionField* pOrderAction, CThostFtdcRspInfoField* pRspInfo) {}
  // Exercise orders have their own notices and records and do not appear in OnRtnOrder.
  virtual void OnRtnExecOrder(CThostFtdcExecOrderField* pExecOrder) {}
  virtual void OnErrRtnExecOrderInsert(CThostFtdcInputExecOrderField* pInputExecOrder,
                                       CThostFtdcRspInfoField* pRspInfo) {}
  virtual void OnErrRtnExecOrderAction(CThostFtdcExecOrderActionField* pExecOrderAction,
                                       CThostFtdcRspInfoField* pRspInfo) {}
  // The result of a transfer started by ReqFromBankToFutureByFuture. Check the error fields inside
  // the record too, since this notice has no pRspInfo.
  virtual void OnRtnFromBankToFutureByFuture(CThostFtdcRspTransferField* pRspTransfer) {}
  virtual void OnRtnFromFutureToBankByFuture(CThostFtdcRspTransferField* pRspTransfer) {}
  virtual void OnRtnQueryBankBalanceByFuture(CThostFtdcNotifyQueryAccountField* pNotifyQueryAccount) {}
  virtual void OnErrRtnBankToFutureByFuture(CThostFtdcReqTransferField* pReqTransfer,
                                            CThostFtdcRspInfoField* pRspInfo) {}
  virtual void OnErrRtnFutureToBankByFuture(CThostFtdcReqTransferField* pReqTransfer,
                                            CThostFtdcRspInfoField* pRspInfo) {}
  virtual void OnErrRtnQueryBankBalanceByFuture(CThostFtdcReqQueryAccountField* pReqQueryAccount,
                                                CThostFtdcRspInfoField* pRspInfo) {}
  // Answers the request as such; that money has moved is told by OnRtnFromBankToFutureByFuture.
  virtual void OnRspFromBankToFutureByFuture(CThostFtdcReqTransferField* pReqTransfer,
                                             CThostFtdcRspInfoField* pRspInfo, int nRequestID, bool bIsLast) {}
  virtual void OnRspFromFutureToBankByFuture(CThostFtdcReqTransferField* pReqTransfer,
                                             CThostFtdcRspInfoField* pRspInfo, int nRequestID, bool bIsLast) {}
  virtual void OnRspQueryBankAccountMoneyByFuture(CThostFtdcReqQueryAccountField* pReqQueryAccount,
                                                  CThostFtdcRspInfoField* pRspInfo, int nRequestID, bool bIsLast) {}
  // Public flow.
  virtual void OnRtnInstrumentStatus(CThostFtdcInstrumentStatusField* pInstrumentStatus) {}
};

// The client's handle on one trading connection. The usual order is: create, RegisterSpi, both
// topic subscriptions, RegisterFront, Init. After OnFrontConnected come authentication, log-in and
// settlement confirmation, each sent once the one before it is answered, and then orders and
// queries.
class CTPAPI_API CThostFtdcTraderApi {
 public:
  // pszFlowPath: prefix of the flow files (see above); Windows separators are accepted.
  static CThostFtdcTraderApi* CreateFtdcTraderApi(const char* pszFlowPath = "");
  static const char* GetApiVersion();

  // The only way to end the object, as its destructor is protected. The pointer must not be used
  // afterwards.
  virtual void Release() = 0;
  // Callbacks can start as soon as this is called, so the receiver and whatever it uses must be
  // ready before.
  virtual void Init() = 0;
  // Blocks until Release is called elsewhere, so the thread that is to call Release must not wait
  // here.
  virtual int Join() = 0;
  // Not always the calendar date: a night session counts towards the next trading day, so Friday
  // evening belongs to Monday.
  virtual const char* GetTradingDay() = 0;
  virtual void RegisterFront(char* pszFrontAddress) = 0;
  // The object is the caller's and has to outlive the API object, which calls it until Release has
  // returned.
  virtual void RegisterSpi(CThostFtdcTraderSpi* pSpi) = 0;
  // Before Init.
  virtual void SubscribePrivateTopic(THOST_TE_RESUME_TYPE nResumeType) = 0;
  // Chosen separately from the private flow: a client may replay its orders and fills with one
  // resume type and take the instrument status with another.
  virtual void SubscribePublicTopic(THOST_TE_RESUME_TYPE nResumeType) = 0;

  // Requests answer 0 when sent, -1 when they cannot be sent (not connected, no record),
  // -2 when too many requests are unanswered (a query while another one is answered),
  // -3 when too many were sent in the last second. The limits are the front's.
  virtual int ReqAuthenticate(CThostFtdcReqAuthenticateField* pReqAuthenticateField, int nRequestID) = 0;
  virtual int ReqUserLogin(CThostFtdcReqUserLoginField* pReqUserLoginField, int nRequestID) = 0;
  virtual int ReqUserLogout(CThostFtdcUserLogoutField* pUserLogout, int nRequestID) = 0;
  virtual int ReqUserPasswordUpdate(CThostFtdcUserPasswordUpdateField* pUserPasswordUpdate, int nRequestID) = 0;
  virtual int ReqTradingAccountPasswordUpdate(CThostFtdcTradingAccountPasswordUpdateField* pTradingAccountPasswordUpdate,
                                              int nRequestID) = 0;
  // A result of 0 says only that the order was sent. Its fate comes by OnRtnOrder or by the error
  // callbacks. Each order needs an OrderRef greater than the session's earlier ones; the log-in
  // answer gives the highest one used so far.
  virtual int ReqOrderInsert(CThostFtdcInputOrderField* pInputOrder, int nRequestID) = 0;
  // The order is named either by front id, session id and OrderRef, or by exchange id and
  // OrderSysID. The first set works before the exchange has given the order a number.
  virtual int ReqOrderAction(CThostFtdcInputOrderActionField* pInputOrderAction, int nRequestID) = 0;
  // CTP expects the settlement to be confirmed on a trading day before the first order.
  virtual int ReqSettlementInfoConfirm(CThostFtdcSettlementInfoConfirmField* pSettlementInfoConfirm,
                                       int nRequestID) = 0;
  // With the simulated front's defaults of one unanswered query and five a second, a query sent
  // before the last one's bIsLast returns -2, and a sixth within a second returns -3. Clients
  // therefore queue their queries and send the next from the final answer.
  virtual int ReqQryOrder(CThostFtdcQryOrderField* pQryOrder, int nRequestID) = 0;
  virtual int ReqQryTrade(CThostFtdcQryTradeField* pQryTrade, int nRequestID) = 0;
  virtual int ReqQryInvestorPosition(CThostFtdcQryInvestorPositionField* pQryInvestorPosition, int nRequestID) = 0;
  virtual int ReqQryTradingAccount(CThostFtdcQryTradingAccountField* pQryTradingAccount, int nRequestID) = 0;
  virtual int ReqQryInvestor(CThostFtdcQryInvestorField* pQryInvestor, int nRequestID) = 0;
  virtual int ReqQryInstrumentMarginRate(CThostFtdcQryInstrumentMarginRateField* pQryInstrumentMarginRate,
                                         int nRequestID) = 0;
  virtual int ReqQryInstrumentCommissionRate(
      CThostFtdcQryInstrumentCommissionRateField* pQryInstrumentCommissionRate, int nRequestID) = 0;
  virtual int ReqQryExchange(CThostFtdcQryExchangeField* pQryExchange, int nRequestID) = 0;
  virtual int ReqQryInstrument(CThostFtdcQryInstrumentField* pQryInstrument, int nRequestID) = 0;
  virtual int ReqQryDepthMarketData(CThostFtdcQryDepthMarketDataField* pQryDepthMarketData, int nRequestID) = 0;
  virtual int ReqQrySettlementInfo(CThostFtdcQrySettlementInfoField* pQrySettlementInfo, int nRequestID) = 0;
  virtual int ReqQryInvestorPositionDetail(CThostFtdcQryInvestorPositionDetailField* pQryInvestorPositionDetail,
                                           int nRequestID) = 0;
  virtual int ReqQryCFMMCTradingAccountKey(CThostFtdcQryCFMMCTradingAccountKeyField* pQryCFMMCTradingAccountKey,
                                           int nRequestID) = 0;
  virtual int ReqQrySettlementInfoConfirm(CThostFtdcQrySettlementInfoConfirmField* pQrySettlementInfoConfirm,
                                          int nRequestID) = 0;
  virtual int ReqQryTransferSerial(CThostFtdcQryTransferSerialField* pQryTransferSerial, int nRequestID) = 0;
  virtual int ReqQryAccountregister(CThostFtdcQryAccountregisterField* pQryAccountregister, int nRequestID) = 0;
  virtual int ReqQryContractBank(CThostFtdcQryContractBankField* pQryContractBank, int nRequestID) = 0;
  virtual int ReqQryExecOrder(CThostFtdcQryExecOrderField* pQryExecOrder, int nRequestID) = 0;
  virtual int ReqExecOrderInsert(CThostFtdcInputExecOrderField* pInputExecOrder, int nRequestID) = 0;
  virtual int ReqExecOrderAction(CThostFtdcInputExecOrderActionField* pInputExecOrderAction, int nRequestID) = 0;
  // The two transfer requests and the balance query read their request part only
  // (kThostReqTransferRequestSize, kThostReqQueryAccountRequestSize bytes).
  virtual int ReqFromBankToFutureByFuture(CThostFtdcReqTransferField* pReqTransfer, int nRequestID) = 0;
  // A withdrawal from the futures account; ReqFromBankToFutureByFuture is the deposit.
  virtual int ReqFromFutureToBankByFuture(CThostFtdcReqTransferField* pReqTransfer, int nRequestID) = 0;
  // The balance itself comes by OnRtnQueryBankBalanceByFuture, not in the direct answer.
  virtual int ReqQueryBankAccountMoneyByFuture(CThostFtdcReqQueryAccountField* pReqQueryAccount, int nRequestID) = 0;

 protected:
  // Protected, so that a client's delete does not compile and Release remains the way out.
  virtual ~CThostFtdcTraderApi() = default;
};
