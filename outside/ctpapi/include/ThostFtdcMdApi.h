// The market-data side of the exchange trading API: one log-in to a market-data front,
// subscriptions by instrument id, and the depth records of the subscribed instruments.
// Callbacks run on the API object's own thread.
#pragma once

#include "ThostFtdcUserApiStruct.h"
#include "ctpapi_export.h"

class CThostFtdcMdSpi {
 public:
  virtual ~CThostFtdcMdSpi() = default;

  // The connection to a front stands (again); log in now.
  virtual void OnFrontConnected() {}
  // The connection is lost (nReason: THOST_FTDC_DR_*); the API reconnects by itself.
  virtual void OnFrontDisconnected(int nReason) {}
  // Nothing has been heard from the front for nTimeLapse seconds.
  virtual void OnHeartBeatWarning(int nTimeLapse) {}

  virtual void OnRspUserLogin(CThostFtdcRspUserLoginField* pRspUserLogin, CThostFtdcRspInfoField* pRspInfo,
                              int nRequestID, bool bIsLast) {}
  virtual void OnRspUserLogout(CThostFtdcUserLogoutField* pUserLogout, CThostFtdcRspInfoField* pRspInfo,
                               int nRequestID, bool bIsLast) {}
  virtual void OnRspError(CThostFtdcRspInfoField* pRspInfo, int nRequestID, bool bIsLast) {}
  // One call per instrument of the request, the last with bIsLast.
  virtual void OnRspSubMarketData(CThostFtdcSpecificInstrumentField* pSpecificInstrument,
                                  CThostFtdcRspInfoField* pRspInfo, int nRequestID, bool bIsLast) {}
  virtual void OnRspUnSubMarketData(CThostFtdcSpecificInstrumentField* pSpecificInstrument,
                                    CThostFtdcRspInfoField* pRspInfo, int nRequestID, bool bIsLast) {}
  virtual void OnRtnDepthMarketData(CThostFtdcDepthMarketDataField* pDepthMarketData) {}
};

class CTPAPI_API CThostFtdcMdApi {
 public:
  // pszFlowPath: prefix of the files the API keeps (none for market data); the two flags are
  // accepted and ignored (TCP only).
  static CThostFtdcMdApi* CreateFtdcMdApi(const char* pszFlowPath = "", const bool bIsUsingUdp = false,
                                          const bool bIsMulticast = false);
  static const char* GetApiVersion();

  // Stops the API's thread and frees the object; no callback follows its return.
  virtual void Release() = 0;
  // Starts connecting to the registered fronts.
  virtual void Init() = 0;
  // Waits until the API object is released; returns 0.
  virtual int Join() = 0;
  // The trading day the front announced ("" before the first connection).
  virtual const char* GetTradingDay() = 0;
  // "tcp://host:port"; before Init. Fronts are tried in order, then round again.
  virtual void RegisterFront(char* pszFrontAddress) = 0;
  virtual void RegisterSpi(CThostFtdcMdSpi* pSpi) = 0;

  // Requests answer 0 when sent, -1 when they cannot be sent (not connected, bad
  // arguments), -2 too many unanswered requests, -3 too many requests a second.
  virtual int SubscribeMarketData(char* ppInstrumentID[], int nCount) = 0;
  virtual int UnSubscribeMarketData(char* ppInstrumentID[], int nCount) = 0;
  virtual int ReqUserLogin(CThostFtdcReqUserLoginField* pReqUserLoginField, int nRequestID) = 0;
  virtual int ReqUserLogout(CThostFtdcUserLogoutField* pUserLogout, int nRequestID) = 0;

 protected:
  virtual ~CThostFtdcMdApi() = default;
};
