// The market-data side of the Kingstar trading API: the classes of the CTP API in
// namespace KingstarAPI, with Kingstar's records. Callbacks run on the API's own thread.
#pragma once

#include "KSUserApiStruct.h"
#include "kingstar_export.h"

namespace KingstarAPI {

class CThostFtdcMdSpi {
 public:
  virtual ~CThostFtdcMdSpi() = default;
  virtual void OnFrontConnected() {}
  virtual void OnFrontDisconnected(int nReason) {}
  virtual void OnHeartBeatWarning(int nTimeLapse) {}
  virtual void OnRspUserLogin(CThostFtdcRspUserLoginField* pRspUserLogin, CThostFtdcRspInfoField* pRspInfo,
                              int nRequestID, bool bIsLast) {}
  virtual void OnRspUserLogout(CThostFtdcUserLogoutField* pUserLogout, CThostFtdcRspInfoField* pRspInfo,
                               int nRequestID, bool bIsLast) {}
  virtual void OnRspError(CThostFtdcRspInfoField* pRspInfo, int nRequestID, bool bIsLast) {}
  virtual void OnRspSubMarketData(CThostFtdcSpecificInstrumentField* pSpecificInstrument,
                                  CThostFtdcRspInfoField* pRspInfo, int nRequestID, bool bIsLast) {}
  virtual void OnRspUnSubMarketData(CThostFtdcSpecificInstrumentField* pSpecificInstrument,
                                    CThostFtdcRspInfoField* pRspInfo, int nRequestID, bool bIsLast) {}
  virtual void OnRtnDepthMarketData(CThostFtdcDepthMarketDataField* pDepthMarketData) {}
};

class KINGSTAR_API CThostFtdcMdApi {
 public:
  static CThostFtdcMdApi* CreateFtdcMdApi(const char* pszFlowPath = "", const bool bIsUsingUdp = false,
                                          const bool bIsMulticast = false);
  static const char* GetApiVersion();

  virtual void Release() = 0;
  virtual void Init() = 0;
  virtual int Join() = 0;
  virtual const char* GetTradingDay() = 0;
  virtual void RegisterFront(char* pszFrontAddress) = 0;
  virtual void RegisterSpi(CThostFtdcMdSpi* pSpi) = 0;
  // 0 sent, -1 not sent, -2 and -3 flow control, as the CTP API answers.
  virtual int SubscribeMarketData(char* ppInstrumentID[], int nCount) = 0;
  virtual int UnSubscribeMarketData(char* ppInstrumentID[], int nCount) = 0;
  virtual int ReqUserLogin(CThostFtdcReqUserLoginField* pReqUserLoginField, int nRequestID) = 0;
  virtual int ReqUserLogout(CThostFtdcUserLogoutField* pUserLogout, int nRequestID) = 0;

 protected:
  virtual ~CThostFtdcMdApi() = default;
};

}  // namespace KingstarAPI
