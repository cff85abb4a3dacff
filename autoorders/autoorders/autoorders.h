#pragma once
// The strategy order manager (CSystemOrderMan): the one hidden window of the process that
// takes every real-time signal of the strategy charts, numbers it, records it in the signal
// report file .\data\RSList.rpt, tells the registered monitors, prices it and starts its
// orders at once or after its delay; it keeps the list of strategies applied to charts and
// the order-book watch of their symbols. Everything that needs the terminal is done by its
// virtual operations, which a derived class implements; their defaults do nothing.
#include <cstdint>

#include "autoorders/records.h"
#include "autoorders/timer.h"
#include "platform/afxcoll.h"
#include "platform/afxwin.h"

class CIFSystemChart;
struct CODE_TABLE;
struct EXPORT_SIGNAL_INFO;
struct TIVLOG_INFO;
struct SYSTEM_MONITOR_INFO;

class AUTOORDERS_API CSystemOrderMan : public CWnd {
 public:
  CSystemOrderMan();
  ~CSystemOrderMan() override;

  // A raised signal of a chart: recorded, told to the monitors and, unless it sends no
  // order, priced and traded at once or after its entry delay. Null arguments are ignored.
  void AddRiseSignalInfo(CIFSystemChart* pChart, EXPORT_SIGNAL_INFO* pSignal, TIVLOG_INFO* pLog);
  // The order life cycle: an answer or refusal, a fill, and an order of this manager that
  // another screen modified or cancelled (the signal number of the matched order, or 0).
  void OnAcceptSystemOrder(RCV_ORDERINFO* pInfo);
  void OnChegyulSystemOrder(RCV_ORDERINFO* pInfo);
  int OnAnotherModCanOrder(char* pszOrderNumber, int nLength, int nFlag, int nQuantity);
  // An order message for the monitors.
  void OnAddSigOrderMsg(const char* pszText, int nLength);

  // The strategy list.
  void SetSystemApplyInfo(SYSTEM_MONITOR_INFO* pInfo);
  int SetSystemApplyInfo(SYSTEM_MONITOR_INFO* pInfo, int nIndex);
  int FindSystemApplyInfo(HWND hChart);
  void RemoveSystemInfo(int nIndex);
  int SetSystemPosion(HWND hChart, int nNotify, CPtrArray* pReadySignals, int nPosition);

  // A chart that is going away: its reference is dropped, its pending delayed entries are
  // removed without an order and the automatic modifications of its orders stop (state 6).
  void ForgetSystemChart(CIFSystemChart* pChart);

  // Monitor registration (no duplicate check; removal takes the first occurrence).
  static void AddIFMonitor(CIFSystemMonitor* pMonitor);
  static void RemoveIFMonitor(CIFSystemMonitor* pMonitor);
  // Deletes the signal report file; a failure raises CFileException.
  static void RemoveRiseInfo();
  static const char* ReportFilePath() { return ".\\data\\RSList.rpt"; }

  // The in-memory details (each the head of the signal's whole record, RISE_SIGNAL_INFO)
  // and the strategy list, for the monitors.
  CPtrArray* GetSignalArray() { return &m_arrSignal; }
  CPtrArray* GetSystemInfoArray() { return &m_arrSystem; }
  int OnGetSignalSeqNumber() { return ++m_nSignalSeq; }
  // Copies the five book levels into the watch entry of the same symbol (none: nothing).
  void OnSetHokaData(HOKA_INFO* pHoka);
  CRealTivTimer& GetTimer() { return m_Timer; }

 protected:
  // The operations the terminal implements, in slot order.
  virtual void OnNotifySendMessage(RISE_SIGNAL_INFO* pRecord);
  virtual void OnReqHokaData(const char* pszCode);
  virtual void OnReqUpdateInfo(REQ_UPDATECODE* pRequest);
  virtual USER_ORDER* GetUserOrder(TRADE_EXTEND_INFO* pBlock, int nEntry);
  virtual S_ORDER_SETTING_EX* GetSOrderInfo(TRADE_EXTEND_INFO* pBlock);
  virtual void EncryptionStr(char* pBuffer, int nLength, int nMode);
  virtual void OnSetTradeAction(EXPORT_SIGNAL_INFO* pSignal, TIVLOG_INFO* pLog, int nSignalSeq);
  virtual double OnGetHokaPrice(const char* pszCode, double dCurrent, int nBuy, int nPriceKind, CODE_TABLE* pTable);
  virtual int OnGetUserPriceKind(int nPriceKind);
  virtual int OnGetUserOrderMarketKind();
  virtual int OnGetUserPrice(const char* pszCode, double& dPrice, ORDER_SETTING* pSetting, CODE_TABLE* pTable);
  virtual double OnGetSignalPrice(const char* pszCode, double dSignal, double dCurrent, double dUpper, double dLower,
                                  int nBuy, int nPriceKind, CODE_TABLE* pTable);
  virtual void OnSetModOrder(RISE_SIGNAL_INFO_DETAIL* pDetail);
  virtual int OnGetCheckOrderErrorMsg(const char* pszMessage);
  virtual TRADE_EXTEND_INFO* OnCopyExtendSetup(TRADE_EXTEND_INFO* pBlock);
  virtual double OnCheckHokaPrice(const char* pszCode, int nBookPrice, double dDefault, int nSteps, int nLevel,
                                  int nSide, CODE_TABLE* pTable);
  virtual int OnGetCurrentPriceKind(int nPriceKind);
  virtual int OnGetHokaPriceKind(int nPriceKind);
  // The symbol record of a chart's code-table reference; null when unknown.
  virtual CODE_TABLE* OnGetCodeTable(uint32_t nCodeTableRef);

  // Helpers of the derived class.
  double GetHokaPriceEX(const char* pszCode, double dDefault, int nLevel, int nSide, CODE_TABLE* pTable);
  double GetSignalOrderPrice(EXPORT_SIGNAL_INFO* pSignal);
  double GetCheckLimitPrice(double dPrice, double dUpper, double dLower);
  int SendMonitorWnd(UINT nCode, WPARAM wParam, LPARAM lParam);
  static bool gIsEqual(double a, double b);
  static bool gIsGreaterThan(double a, double b);
  static bool gIsLessThan(double a, double b);

  // The chart of a record's reference (null once forgotten) and the reference of a chart.
  CIFSystemChart* GetSystemChart(uint32_t nRef);
  uint32_t GetSystemChartRef(CIFSystemChart* pChart);
  // Stops the automatic modifications of a strategy's orders with the given state.
  void SetModifySystemOrderByHwnd(HWND hChart, int nState);
  // The order life cycle's steps.
  RISE_SIGNAL_INFO_DETAIL* AcceptSystemOrder(RCV_ORDERINFO* pInfo);
  RISE_SIGNAL_INFO_DETAIL* CheckSystemOrderAcceptFail(RCV_ORDERINFO* pInfo);
  void AutoModifyOrder(RISE_SIGNAL_INFO_DETAIL* pDetail);
  void SetModifySystemOrder(RISE_SIGNAL_INFO_DETAIL* pDetail, int nFilled, double dFillPrice);
  void DeleteDetailInfo(RISE_SIGNAL_INFO_DETAIL* pDetail);
  RISE_SIGNAL_INFO_DETAIL* SearchRiseSignal(RCV_ORDERINFO* pInfo);
  RISE_SIGNAL_INFO_DETAIL* SearchRiseSignal(const void* pOrderNumber, int nLength);
  RISE_SIGNAL_INFO_DETAIL* SearchRiseSignalBySeqNum(int nSignalSeq);
  // Writes a changed record to the report file and tells the monitors (OnAcceptOrder).
  void UpdateRiseSignal(RISE_SIGNAL_INFO* pRecord);

  // Book watch of a strategy's symbol.
  bool CheckHokaReqData(SYSTEM_MONITOR_INFO* pInfo);
  void SetHokaAutoUpdate(SYSTEM_MONITOR_INFO* pInfo, int nOn);
  void SetHokaAutoUpdateEX(const char* pszCode, int nOn);

  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg void OnDestroy();
  afx_msg LRESULT OnNotifyTimer(WPARAM wParam, LPARAM lParam);
  void PostNcDestroy() override;
  DECLARE_MESSAGE_MAP()

 protected:
  CPtrArray m_arrSignal;   // details of alert and automatic signals, ascending
  CPtrArray m_arrHoka;     // HOKA_INFO
  CPtrArray m_arrSystem;   // SYSTEM_MONITOR_INFO copies
  CRealTivTimer m_Timer;
  int m_nSignalSeq = 10000;

  static CPtrArray m_MonitorIFArray;

 private:
  struct Store;
  // The file's copy of a record (account enciphered, no password).
  void MakeFileImage(const RISE_SIGNAL_INFO& record, RISE_SIGNAL_INFO& image);
  void AppendToFile(RISE_SIGNAL_INFO* pRecord);
  void WriteToFile(RISE_SIGNAL_INFO* pRecord);
  void RewriteFile();
  void NotifyRecord(UINT nCode, RISE_SIGNAL_INFO* pRecord);
  bool IsEntry(int nType) const { return nType != 2 && nType != 4; }
  void ScheduleNextModify(RISE_SIGNAL_INFO_DETAIL* pDetail);
  int NextPendingKey();
  static TRADE_EXTEND_INFO* CopyExtensionFor(void* pOwner, TRADE_EXTEND_INFO* pBlock);
  void CopySystemMonitorInfo(SYSTEM_MONITOR_INFO* pTarget, SYSTEM_MONITOR_INFO* pSource);
  void DeleteSystemMonitorInfo(SYSTEM_MONITOR_INFO* pInfo);
  HOKA_INFO* FindHoka(const char* pszCode, int* pIndex = nullptr);

  Store* m_pStore = nullptr;
};
