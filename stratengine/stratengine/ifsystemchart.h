#pragma once
// The callback interface through which a strategy chart and its engine call their host, in
// slot order. The chart never owns the host object and calls it on the GUI thread only.
// Header only: the engine declares it, the chart and the hosts include it from here.
#include "platform/afxcoll.h"
#include "platform/afxwin.h"

struct CODE_INFO;
struct TIV_USERINFO;
struct SYSTEM_MONITOR_INFO;
struct CHART_PROPERTY;
struct MarketFormulaLists;
class CSubCanvas;
class CArchive;

// An entry of the list the host fills through TivSetEXTAction 102 (the time zones): its
// display text and its value. The host makes the entries with new; the caller frees them.
struct HostListEntry {
  CString strText;
  int nValue = 0;
};

// An entry of the period table the host fills through TivSetEXTAction 107: a period kind,
// its largest value and the value texts a period combo offers. The host makes the entries
// with new; the chart keeps them for the process.
struct HostPeriodEntry {
  int nKind = 0;
  int nMaximum = 0;
  CStringArray texts;
};

class CIFSystemChart {
 public:
  virtual int TivRegisterRealCodes(void* pRegistration) = 0;                         // 0
  virtual int TivRequestData(void* pRequest) = 0;                                    // 1
  virtual void TivGetCodeSelect(CString& strCode, int nFlag) = 0;                    // 2
  virtual int TivGetCodeInfo(const char* pszCode, CODE_INFO* pOut) = 0;              // 3
  virtual int TivGetPriceStepTable(const char* pszCode, CPtrArray* pOut) = 0;        // 4
  virtual HWND TivGetToolBarControl(HWND hToolBar, int nID) = 0;                     // 5
  virtual void TivSetCodeText(int nKind, const char* pszText, int nValue) = 0;       // 6
  virtual int TivSetRequestInfo(int nPeriodKind, int nPeriod, int nRequestKind, int nCount, int nStartDate,
                                int nEndDate, int nMarketKind, int nCountUnit) = 0;  // 7
  virtual int TivGetUserInfo(TIV_USERINFO* pInfo) = 0;                               // 8
  virtual void TivGetAccountInfo(const char* pszCode, CPtrArray* pAccounts) = 0;     // 9
  virtual void TivGetOrderKind(const char* pszCode, CPtrArray* pKinds, long lMarketKind) = 0;  // 10
  virtual void TivGetMailGroups(CPtrArray* pGroups, int* pShown) = 0;                // 11
  virtual int TivCheckPassword(const char* pszAccount, const char* pszPassword) = 0;  // 12
  virtual int TivCheckAccountInfo(void* p1, void* p2) = 0;                           // 13
  virtual int TivSendPointPrice(int nKind, double dPrice) = 0;                       // 14
  virtual void TivSetRiseSignal(void* pSignal, void* pLog) = 0;                      // 15
  virtual void TivDeleteSystem(HWND hEngine) = 0;                                    // 16
  virtual int TivModifySystem(SYSTEM_MONITOR_INFO* pInfo) = 0;                       // 17
  virtual void TivModifySystemPosition(int nOpenContracts, int nValue, CPtrArray* pSignals, HWND hEngine) = 0;  // 18
  virtual void TivGetLimitAbility(unsigned int& uFlags) = 0;                         // 19
  virtual int TivReleaseRequests() = 0;                                              // 20
  virtual void TivGetBasicChartForm(CString& strName, int nKind, int& nFullPath) = 0;  // 21
  virtual int TivMainFrameRequest() = 0;                                             // 22
  virtual void TivSetNoEduSignal(int& nValue) = 0;                                   // 23
  virtual void TivGetAccountPassword(const char* pszAccount, CString& strPassword) = 0;  // 24
  virtual CString& TivGetReportTitle(int nKind, CString& strTitle) = 0;              // 25
  virtual void TivNotifyChartType(int nKind, const char* pszCode, void* pData) = 0;  // 26
  virtual void TivNotifyChart(const char* pszText) = 0;                              // 27
  // Whether a dropped code may be used: mode 0 for a drag over a canvas, 1 to apply it as the
  // main item; non-zero when accepted.
  virtual int TivCheckDropCode(int nMode, const char* pszCode) = 0;                  // 28
  virtual void* TivGetCopyTradeExtendInfo(void* p1, void* p2) = 0;                   // 29
  virtual void* TivSetupEXSerialize(CArchive& ar, void* pData, int n1, int n2) = 0;  // 30
  virtual void TivSetExtendSetting(void* pSetup, int nFlag) = 0;                     // 31
  // A strategy's order-settings log and the extension block of its settings.
  virtual void TivSendSystemLog(void* pLog, int nCount, void* pExtInfo) = 0;         // 32
  virtual int TivSendSMS(CString str1, CString str2, int nValue) = 0;                // 33
  virtual int TivGetAddOrderKind(int nKind, const char* pszCode, CPtrArray* pKinds, long lValue) = 0;  // 34
  virtual int TivGetDelOrderKind(int nKind, const char* pszCode, CPtrArray* pKinds) = 0;  // 35
  virtual int TivIsExtendPriceKind(int nKind) = 0;                                   // 36
  virtual int TivCheckSMSTarget(const char* pszTarget) = 0;                          // 37
  virtual void TivReserved38(int nValue) = 0;                                        // 38
  virtual int TivCheckOrderSetting(int nEntryKind, int nExitKind, void* pExtension) = 0;  // 39
  virtual int TivAdjustChartProperty(CHART_PROPERTY* pProperty) = 0;                 // 40
  virtual CString TivGetScreenText(CString& strOut, CString strCode, int nPaneCount) = 0;  // 41
  virtual void TivGetInterestGroupList(void* pList) = 0;                             // 42
  virtual void TivGetItemListByInterestGroup(void* pGroup) = 0;                      // 43
  virtual HWND TivGetMainWindow() = 0;                                               // 44
  virtual int TivGetInterestKind() = 0;                                              // 45
  virtual void TivGetKindList(void* pRecord, int nOption) = 0;                       // 46
  virtual void TivSetSharedBlock(MarketFormulaLists* pLists, unsigned int uRequests) = 0;  // 47
  virtual void TivGetSystemOrderSettingEX(void* pBlock, void* pOut) = 0;             // 48
  virtual void TivSetSystemOrderSettingEX(const char* pszCode, void* p1, void* p2) = 0;  // 49
  virtual void TivGetEXAutoModifyPriceKind(const char* pszCode, CPtrArray* pKinds) = 0;  // 50
  virtual int TivGetUserPriceKind(int nKind) = 0;                                    // 51
  virtual int TivGetUseSettingOrderEX() = 0;                                         // 52
  virtual void TivSetUserPriceSetup(void* pSetup, int n1, int n2) = 0;               // 53
  virtual void TivSetSaveDefaultEXParam(void* pParam) = 0;                           // 54
  virtual void TivGetInterestGroupItems(void* pList) = 0;                            // 55
  virtual void TivSetChangeTradeEXInfo(int nTradeKind, void* pSetup) = 0;            // 56
  virtual CString TivGetExtraText(CODE_INFO* pCode) = 0;                             // 57
  virtual int TivSendPriceLineInfo(unsigned int uKind, void* pData) = 0;             // 58
  // The code and name of a dropped symbol: pBlock is the symbol drag block (kind 7).
  virtual int TivDropOnChart(void* pBlock, CString& strCode, CString& strName) = 0;  // 59
  virtual int TivUseTradePassword() = 0;                                             // 60
  virtual int TivCanUseSMS() = 0;                                                    // 61
  virtual int TivCheckOrderAccounts(const char* pszCode, CPtrArray* pAccounts) = 0;  // 62
  virtual int TivGetMenuMode() = 0;                                                  // 63
  virtual void TivGetEXTMenuItem(int nKind, CPtrArray* pItems) = 0;                  // 64
  virtual void TivSetEXTMenuEvent(int nIndex) = 0;                                   // 65
  virtual void TivNotifyCursorValue(CSubCanvas* pCanvas, int nValue, HWND hWnd, double dValue) = 0;  // 66
  virtual void TivSetPriceKindName(const char* pszName) = 0;                         // 67
  virtual int TivCheckSignalKeyAccount(const char* pszAccount) = 0;                  // 68
  virtual long TivSetEXTAction(int nAction, void* pData) = 0;                        // 69
  virtual int TivPostChartNotice(int n1, int n2) = 0;                                // 70
  virtual double TivGetPriceFX(int nKind, double* pBid, double* pAsk) = 0;           // 71
  virtual void TivReserved72(int n1, int n2, int n3) = 0;                            // 72
  virtual void* TivGetCopyTradeExtendInfo2(void* p1, void* p2) = 0;                  // 73
  virtual void TivReserved74(int n1, int n2) = 0;                                    // 74
  // The canvas's data request ended; a host that follows requests is told.
  virtual void TivEndDataRequest() {}                                                // 75
  // A code could not be applied to a canvas.
  virtual void TivNotifyCodeError(const char*) {}                                    // 76
  // Offered the second word of a new main series record; non-zero when the host wrote a
  // replacement into it.
  virtual int TivAdjustRequestValue(int*) { return 0; }                              // 77
  // The volume-by-price bins of a series (its number and full code): double[4] entries of
  // lower bound, upper bound, volume and percent of the total, owned by the series.
  virtual void TivSetVolumeProfile(int, const char*, CPtrArray*) {}                 // 78
  // A context menu opens over the main price pane: the screen point, the object kind under
  // it (0 none) and the price there. The answer goes back to the canvas.
  virtual int TivOnChartContextMenu(int, int, int, double) { return 0; }             // 79

 protected:
  ~CIFSystemChart() = default;
};
