#pragma once
// The strategy object's base: its trade settings and state, the back-test of its compiled
// strategy over the bars of its series (in full, or as an update for new or changed bars),
// the run's result, and the signals and forced exits that stand on the last bar and on the
// bars since a given time. The engine window it reports to derives CSystemHost.
#include <cstdint>

#include "basekit/scriptchart.h"
#include "formulacore/backtest.h"
#include "platform/afxcoll.h"
#include "platform/afxwin.h"
#include "stratengine/settings.h"

#ifndef STRATENGINE_API
#define STRATENGINE_API PLATFORM_EXPORT
#endif

class CExecuteLang;
struct _FORMULA_BASICINFO;

// Monitor codes of the engine window.
enum : int { kMonitorSystemReset = 6027, kMonitorSystemRunEnded = 6028 };

// A signal handed to the engine window; owned by whoever holds the list.
struct TRADE_SIGNAL {
  int32_t State = 0;
  int32_t OrderKind = 0;
  int32_t Contracts = 0;
  int32_t CompletedType = 0;  // a finished bar's signal; 0 on a forming bar
  double CompletedPrice = -1.0;
  LONGLONG BarTime = 0;
  int32_t CurrentType = 0;  // a forming bar's signal; 0 on a finished bar
  double CurrentPrice = -1.0;
  int32_t Reserved[2] = {};
  CString Name;
  int32_t Sequence = 0;
};

// SEQUENCE_SIGNAL, a copy of one order of a bar's order block, is shared with the script
// objects (basekit/scriptchart.h).

// A core matched over a range of bars, with its bar's time (the core is a copy, owned).
struct SIGNAL_CORE_EX {
  LONGLONG Time = 0;
  SIGNAL_CORE* Core = nullptr;
};

// The engine window as its strategy objects see it, with the chart host's calls it passes
// on. Every default does nothing and answers 0.
class STRATENGINE_API CSystemHost {
 public:
  virtual ~CSystemHost();
  virtual void ModifyMonitorInfo(int nCode, int nValue);
  // 1 when every series of the chart holds its bars.
  virtual int GetAllStockDataExist();
  virtual void InitTradeSignal();
  virtual void SetStopEndOfDay(LONGLONG llEstimatedStops);
  virtual void ResetEstimatedStops();
  // The last bar's signals and forced exits (TRADE_SIGNAL); the window takes the records
  // and empties the list.
  virtual void SetSignalOfLastData(CPtrArray* pSignals);
  virtual void SetForceExitSignalOfLastData(CPtrArray* pSignals);
  // The sequence number of the last core matched on the last bar.
  virtual void SetLastSignalSequence(int nSequence);
  virtual void SetThreadSystemLastCalcInfo(int nDone);
  // Text-message notice on (1) or off (2); non-zero when sent.
  virtual int SendSMSSetting(SYSTRADE_INFO* pInfo, int nMode);
  virtual int GetChartType();
  // The settings log block (new[] bytes, freed by the caller with delete[]), or null.
  virtual BYTE* GetSystemLog(SYSTRADE_INFO* pInfo, int& nLength, int nFull);
  // The chart host's: the execution mode changed, and the settings log for the server.
  virtual void TivSetChangeTradeEXInfo(int nMode, void* pExtInfo);
  virtual void TivSendSystemLog(void* pLog, int nLength, void* pExtInfo);
};

class STRATENGINE_API CSystemBase {
 public:
  CSystemBase();
  CSystemBase(const CSystemBase& other);
  CSystemBase& operator=(const CSystemBase& other);
  virtual ~CSystemBase();

  virtual CObject* GetStockObject();
  virtual CWnd* GetMainWnd();
  virtual CExecuteLang* GetExecuteLang();
  virtual CPtrArray* GetHokaUnitArray();
  virtual int GetInputMode();
  virtual void SetMakeSimulationFile();
  virtual void SetExecuteLang(CExecuteLang* pExecuteLang, _FORMULA_BASICINFO* pFormula);
  virtual void BaseBeforeGetResult();
  virtual void BaseAfterGetResult();
  virtual void BaseAfterGetResultUpdate();
  virtual void SetTestModeBase(char chMode);
  virtual char GetTestModeBase();

  // The settings, with the series' code record copied in first.
  SYSTRADE_INFO* GetSysTradeInfo();
  void SetSysTradeInfo(SYSTRADE_INFO info);
  void SetSysTradeLastTime(LONGLONG llTime) { m_llLastTradeTime = llTime; }
  LONGLONG GetSysTradeLastTime() const { return m_llLastTradeTime; }
  void SetTradeStartFlag(int nFlag) { m_SysTradeInfo.RunState[0] = nFlag; }
  void SetSystemTradeExcute(int nMode);
  int GetSystemTradeExcute() const { return m_SysTradeInfo.Setup.Excute; }
  CPtrArray* GetExecutePositionInfo();
  int GetOpenContract();
  int GetSMSState() const { return m_nSMSState; }

  // The full run and the update run (mode 1 bars updated, 2 appended); the result list
  // (the engine's), or null.
  CPtrArray* GetSystemDrawInfo();
  CPtrArray* GetSystemDrawInfo(int nMode, int nCount, int nFlag);
  CPtrArray* GetResultList() const { return m_pResultList; }

  // Copies of the cores at one bar time (SIGNAL_CORE) or over a range (SIGNAL_CORE_EX);
  // the number appended.
  int GetMatchingResult(LONGLONG llTime, CPtrArray* pOut);
  int GetMatchingResult(LONGLONG llFrom, LONGLONG llTo, CPtrArray* pOut);
  // A bar's time as the axis mode chooses it, the field the formula engine keys its per-bar
  // results by: the market time with axis mode 19, else the start of the bar's interval.
  static LONGLONG GetBarKey(const DATA_OBJECT& bar);
  // TRADE_SIGNAL records of the last bar (current) and of the bars from llFrom to the one
  // before the last (completed, oldest first); 0 without series or bars.
  int GetTradeSignal(CObject* pSeries, LONGLONG llFrom, LONGLONG* pLastTime, CPtrArray* pCurrent,
                     CPtrArray* pCompleted);
  int GetForceExitSignal(CObject* pSeries, LONGLONG llFrom, CPtrArray* pCurrent, CPtrArray* pCompleted);
  // SEQUENCE_SIGNAL copies of the newest bars' order blocks (the caller frees them).
  void CopySignalSeqCore(CPtrArray* pOut);
  void CopySignalSeqCore(LONGLONG llTime, CPtrArray* pOut, CPtrArray* pOrders, int nCount);
  void GetPreSignalStatus(CString& strLong, CString& strShort, SIGNAL_CORE* pCore);

  void CheckSysTradeSMSInfo();
  void SysTradeSettingLogToServer(int nFull);
  void ResetSystemInfo();
  void ResetAccountInfo();
  static void ResetSignalCoreList(CPtrArray* pList);
  static void ResetSignalCoreExList(CPtrArray* pList);
  void SetForceExitSMS() { m_nSMSState = 0; }
  // Amounts in price units times the exchange rate.
  static void ConvFXTradingInfo(TRADE_INFO* pInfo, double dRate);

 protected:
  CSystemHost* GetSystemHost();
  CPtrArray* SignalTable() const;  // the per-bar SIGNAL_RESULT pointers, or null

  CPtrArray* m_pResultList;
  int m_nSMSState;
  SYSTRADE_INFO m_SysTradeInfo;
  LONGLONG m_llLastTradeTime;
};
