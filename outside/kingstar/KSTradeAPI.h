// The trading side of the Kingstar trading API: the classes of the CTP API in namespace
// KingstarAPI, with Kingstar's records, on the same fronts. Where Kingstar differs:
//   - no exercise orders (neither requests nor callbacks);
//   - OrderSysID is right-aligned in 12 characters, padded with spaces;
//   - a cancelled order is told with OrderSubmitStatus '1' (cancel submitted) and
//     OrderStatus '5';
//   - the records of KSUserApiStruct.h, ten of them shorter than the CTP layout.
// Flows (SubscribePrivateTopic, SubscribePublicTopic) resume as the CTP API's do.
#pragma once

#include "KSUserApiStruct.h"
#include "kingstar_export.h"

namespace KingstarAPI {

class CThostFtdcTraderSpi {
 public:
  virtual ~CThostFtdcTraderSpi() = default;
  virtual void OnFrontConnected() {}
  virtual void OnFrontDisconnected(int nReason) {}
  virtual void OnHeartBeatWarning(int nTimeLapse) {}
  virtual void OnRspAuthenticate(CThostFtdcRspAuthenticateField* pRspAuthenticateField,
                                 CThostFtdcRspInfoField* pRspInfo, int nRequestID, bool bIsLast) {}
  virtual void OnRspUserLogin(CThostFtdcRspUserLoginField* pRspUserLogin, CThostFtdcRspInfoField* pRspInfo,
                              int nRequestID, bool bIsLast) {}
  virtual void OnRspUserLogout(CThostFtdcUserLogoutField* pUserLogout, CThostFtdcRspInfoField* pRspInfo,
                               int nRequestID, bool bIsLast) {}
  virtual void OnRspUserPasswordUpdate(CThostFtdcUserPasswordUpdateField* pUserPasswordUpdate,
                                       CThostFtdcRspInfoField* pRspInfo, int nRequestID, bool bIsLast) {}
  virtual void OnRspTradingAccountPasswordUpdate(
      CThostFtdcTradingAccountPasswordUpdateField* pTradingAccountPasswordUpdate, CThostFtdcRspInfoField* pRspInfo,
      int nRequestID, bool bIsLast) {}
  virtual void OnRspOrderInsert(CThostFtdcInputOrderField* pInputOrder, CThostFtdcRspInfoField* pRspInfo,
                                int nRequestID, bool bIsLast) {}
  virtual void OnRspOrderAction(CThostFtdcInputOrderActionField* pInputOrderAction,
                                CThostFtdcRspInfoField* pRspInfo, int nRequestID, bool bIsLast) {}
  virtual void OnRspSettlementInfoConfirm(CThostFtdcSettlementInfoConfirmField* pSettlementInfoConfirm,
                                          CThostFtdcRspInfoField* pRspInfo, int nRequestID, bool bIsLast) {}
  virtual void OnRspQryOrder(CThostFtdcOrderField* pOrder, CThostFtdcRspInfoField* pRspInfo, int nRequestID,
                             bool bIsLast) {}
  virtual void OnRspQryTrade(CThostFtdcTradeField* pTrade, CThostFtdcRspInfoField* pRspInfo, int nRequestID,
                             bool bIsLast) {}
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
  virtual void OnRspQryDepthMarketData(CThostFtdcDepthMarketDataField* pDepthMarketData,
                                       CThostFtdcRspInfoField* pRspInfo, int nRequestID, bool bIsLast) {}
  virtual void OnRspQrySettlementInfo(CThostFtdcSettlementInfoField* pSettlementInfo,
                                      CThostFtdcRspInfoField* pRspInfo, int nRequestID, bool bIsLast) {}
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
  virtual void OnRspError(CThostFtdcRspInfoField* pRspInfo, int nRequestID, bool bIsLast) {}
  virtual void OnRtnOrder(CThostFtdcOrderField* pOrder) {}
  virtual void OnRtnTrade(CThostFtdcTradeField* pTrade) {}
  virtual void OnErrRtnOrderInsert(CThostFtdcInputOrderField* pInputOrder, CThostFtdcRspInfoField* pRspInfo) {}
  virtual void OnErrRtnOrderAction(CThostFtdcOrderActionField* pOrderAction, CThostFtdcRspInfoField* pRspInfo) {}
  virtual void OnRtnFromBankToFutureByFuture(CThostFtdcRspTransferField* pRspTransfer) {}
  virtual void OnRtnFromFutureToBankByFuture(CThostFtdcRspTransferField* pRspTransfer) {}
  virtual void OnRtnQueryBankBalanceByFuture(CThostFtdcNotifyQueryAccountField* pNotifyQueryAccount) {}
  virtual void OnErrRtnBankToFutureByFuture(CThostFtdcReqTransferField* pReqTransfer,
                                            CThostFtdcRspInfoField* pRspInfo) {}
  virtual void OnErrRtnFutureToBankByFuture(CThostFtdcReqTransferField* pReqTransfer,
                                            CThostFtdcRspInfoField* pRspInfo) {}
  virtual void OnErrRtnQueryBankBalanceByFuture(CThostFtdcReqQueryAccountField* pReqQueryAccount,
                                                CThostFtdcRspInfoField* pRspInfo) {}
  virtual void OnRspFromBankToFutureByFuture(CThostFtdcReqTransferField* pReqTransfer,
                                             CThostFtdcRspInfoField* pRspInfo, int nRequestID, bool bIsLast) {}
  virtual void OnRspFromFutureToBankByFuture(CThostFtdcReqTransferField* pReqTransfer,
                                             CThostFtdcRspInfoField* pRspInfo, int nRequestID, bool bIsLast) {}
  virtual void OnRspQueryBankAccountMoneyByFuture(CThostFtdcReqQueryAccountField* pReqQueryAccount,
                                                  CThostFtdcRspInfoField* pRspInfo, int nRequestID, bool bIsLast) {}
  virtual void OnRtnInstrumentStatus(CThostFtdcInstrumentStatusField* pInstrumentStatus) {}
};

class KINGSTAR_API CThostFtdcTraderApi {
 public:
  static CThostFtdcTraderApi* CreateFtdcTraderApi(const char* pszFlowPath = "");
  static const char* GetApiVersion();

  virtual void Release() = 0;
  virtual void Init() = 0;
  virtual int Join() = 0;
  virtual const char* GetTradingDay() = 0;
  virtual void RegisterFront(char* pszFrontAddress) = 0;
  virtual void RegisterSpi(CThostFtdcTraderSpi* pSpi) = 0;
  virtual void SubscribePrivateTopic(THOST_TE_RESUME_TYPE nResumeType) = 0;
  virtual void SubscribePublicTopic(THOST_TE_RESUME_TYPE nResumeType) = 0;

  virtual int ReqAuthenticate(CThostFtdcReqAuthenticateField* pReqAuthenticateField, int nRequestID) = 0;
  virtual int ReqUserLogin(CThostFtdcReqUserLoginField* pReqUserLoginField, int nRequestID) = 0;
  virtual int ReqUserLogout(CThostFtdcUserLogoutField* pUserLogout, int nRequestID) = 0;
  virtual int ReqUserPasswordUpdate(CThostFtdcUserPasswordUpdateField* pUserPasswordUpdate, int nRequestID) = 0;
  virtual int ReqTradingAccountPasswordUpdate(CThostFtdcTradingAccountPasswordUpdateField* pTradingAccountPasswordUpdate,
                                              int nRequestID) = 0;
  virtual int ReqOrderInsert(CThostFtdcInputOrderField* pInputOrder, int nRequestID) = 0;
  virtual int ReqOrderAction(CThostFtdcInputOrderActionField* pInputOrderAction, int nRequestID) = 0;
  virtual int ReqSettlementInfoConfirm(CThostFtdcSettlementInfoConfirmField* pSettlementInfoConfirm,
                                       int nRequestID) = 0;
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
  virtual int ReqFromBankToFutureByFuture(CThostFtdcReqTransferField* pReqTransfer, int nRequestID) = 0;
  virtual int ReqFromFutureToBankByFuture(CThostFtdcReqTransferField* pReqTransfer, int nRequestID) = 0;
  virtual int ReqQueryBankAccountMoneyByFuture(CThostFtdcReqQueryAccountField* pReqQueryAccount, int nRequestID) = 0;

 protected:
  virtual ~CThostFtdcTraderApi() = default;
};

}  // namespace KingstarAPI
