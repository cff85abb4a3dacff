#pragma once
// The engine object of one strategy chart: its window, its series, the data loader that asks
// the chart's host for bars page by page and turns them into bar arrays, the request and reply
// records that cross the host interface, and the application of the main series.
#include <cstddef>
#include <cstdint>

#include "basekit/window_messages.h"
#include "platform/afxcoll.h"
#include "platform/afxwin.h"
#include "stratengine/realtime.h"
#include "stratengine/series.h"
#include "stratengine/signals.h"
#include "stratengine/strategy.h"
#include "stratengine/ifsystemchart.h"

#ifndef STRATENGINE_API
#define STRATENGINE_API PLATFORM_EXPORT
#endif

class CSysTradeMain;

// The receiver of the host's asynchronous answer to a password check or a signal-key request.
// One process-wide receiver waits at a time (CSysTradeMain::SetPasswordIF); it clears the
// registration when its answer arrives and when it goes away.
class STRATENGINE_API CIFPasswordStatus {
 public:
  virtual void RcvPasswordStatus(int nStatus, const char* lpszMessage);
  virtual void RcvSignalKey(const char* lpszKey, CString strText);

 protected:
  ~CIFPasswordStatus() = default;
};

// To the engine window: wParam 1 shows the loading progress (lParam the reply being received,
// or 0 just after a request), wParam 0 hides it (lParam 99 after a failed load, else 0).
#define WM_SYSTRADE_LOAD_PROGRESS 4540

// WM_SYSTRADE_REALTIME_NOTICE, from the real-time thread to the engine window: packed
// records are ready. The canvas's handler calls OnRcvUpdateThread.

// Request and reply kinds of TivRequestData and SetChartData.
enum : int { REQKIND_BARS = 9, REQKIND_SIGNAL_SYSTEM = 90, REQKIND_PRICE_MASTER = 101 };

#pragma pack(push, 1)
// The logged-in user (29 bytes); it crosses the pipe.
struct TIV_USERINFO {
  char userId[20];     // NUL-padded
  int32_t serverDate;  // yyyymmdd of the server, 0 when unknown
  char flags[5];       // the host's
};

// Bars of one code (kind 9).
struct BAR_REQUEST {
  char code[40];
  int32_t periodKind;   // 1..9
  int32_t period;
  int32_t countUnit;    // count unit + 1 when requesting by count, else 0
  int32_t count;
  int32_t startDate;
  int32_t endDate;
  int32_t marketTimeB;
  int32_t adjusted;
  int32_t todayTickGap;
  int32_t emptyBars;    // draw bars in intervals without trades
  uint32_t marketTimeA;
};

// One bar of a reply page (oldest first within a page).
struct BAR_RECORD {
  int32_t date1;        // start: yyyymmdd and HHMMSS
  int32_t time1;
  int32_t date2;        // end
  int32_t time2;
  uint32_t tradingDate;
  double open, high, low, close;  // scaled by the price decimals
  double volume;        // times the second scale
  double q2;            // times the third scale
  int32_t ints[6];
  double q3, q4;        // times the second scale
  double basePrice;
};

// The head of one kind-9 reply page: 179 fixed bytes and the page's records (in memory).
struct BAR_REPLY_HEADER {
  BAR_REQUEST request;  // echo
  double p1, d1, d2, p2, unused1, p3, p4, p5, p6;
  char morePages;       // '0' on the last page
  int32_t count;
  int32_t exponent2;
  int32_t exponent3;
  int32_t h1;
  int32_t h2;
  char unused2;
  char c1;
  BAR_RECORD* records;
};

// The signal-system formula of a code (kind 90).
struct SIGNAL_SYSTEM_REQUEST {
  int32_t subKind;      // 3 daily, 4 weekly
  char code[40];
};

// The price master of a code (kind 101) and its answer.
struct PRICE_MASTER_REQUEST {
  char code[40];
};
struct PRICE_MASTER_REPLY {
  char code[40];
  double r1, r2, r3, r4;
};
#pragma pack(pop)

static_assert(sizeof(TIV_USERINFO) == 29 && offsetof(TIV_USERINFO, flags) == 24, "user record");
static_assert(sizeof(BAR_REQUEST) == 84 && offsetof(BAR_REQUEST, periodKind) == 40 &&
                  offsetof(BAR_REQUEST, marketTimeB) == 64 && offsetof(BAR_REQUEST, adjusted) == 68 &&
                  offsetof(BAR_REQUEST, todayTickGap) == 72 && offsetof(BAR_REQUEST, marketTimeA) == 80,
              "bar request");
static_assert(sizeof(BAR_RECORD) == 116 && offsetof(BAR_RECORD, tradingDate) == 16 &&
                  offsetof(BAR_RECORD, open) == 20 && offsetof(BAR_RECORD, volume) == 52 &&
                  offsetof(BAR_RECORD, ints) == 68 && offsetof(BAR_RECORD, q3) == 92 &&
                  offsetof(BAR_RECORD, basePrice) == 108,
              "bar record");
static_assert(offsetof(BAR_REPLY_HEADER, p1) == 84 && offsetof(BAR_REPLY_HEADER, p2) == 108 &&
                  offsetof(BAR_REPLY_HEADER, p3) == 124 && offsetof(BAR_REPLY_HEADER, p6) == 148 &&
                  offsetof(BAR_REPLY_HEADER, morePages) == 156 && offsetof(BAR_REPLY_HEADER, count) == 157 &&
                  offsetof(BAR_REPLY_HEADER, exponent2) == 161 && offsetof(BAR_REPLY_HEADER, h1) == 169 &&
                  offsetof(BAR_REPLY_HEADER, h2) == 173 && offsetof(BAR_REPLY_HEADER, c1) == 178 &&
                  offsetof(BAR_REPLY_HEADER, records) == 179,
              "bar reply header: 179 fixed bytes, then the record pointer");
static_assert(sizeof(SIGNAL_SYSTEM_REQUEST) == 44 && sizeof(PRICE_MASTER_REQUEST) == 40 &&
                  sizeof(PRICE_MASTER_REPLY) == 72,
              "signal-system and price-master records");

// A request to the host and a reply back: {engine window, kind, payload}. The payload is valid
// during the call only.
struct REQUEST_RECORD {
  HWND hWnd = nullptr;
  int kind = 0;
  void* data = nullptr;
};

// What to request for one series.
struct _PROPERTY_DATA {
  int periodKind = 0;      // 0..8
  int period = 0;          // seconds for period kind 1
  int adjusted = 0;
  int tickGap = 0;
  int todayTickGap = 0;
  int countUnit = 0;       // 0..4
  int startDayKind = 0;    // 1: by count, else from the start date
  int endDayKind = 0;      // nonzero: up to the end date
  int startDate = 0;
  int endDate = 0;
  int count = 0;
  unsigned int marketTimeA = 0;
  int marketTimeB = 0;
  CODE_INFO* code = nullptr;
};

// Where one series' received data go; a null member means no such series.
struct _BONG_DETAIL_DATA {
  int* reqStatus = nullptr;          // 2 when a load completes
  int* dailyStatus = nullptr;        // 1 wanted, 2 requested, 0 done
  int* h1 = nullptr;
  CDataObjectArray* dailyBars = nullptr;
  CDataObjectArray* bars = nullptr;
  PRICE_MASTER* priceMaster = nullptr;
  int* h2 = nullptr;
  CPtrArray* pages = nullptr;        // PAGE_BLOCK*
  int* recordCount = nullptr;
  double* lowest = nullptr;
  double* highest = nullptr;
  LONGLONG* lastTime = nullptr;
  int* lastDayIndex = nullptr;
  double* d1 = nullptr;
  double* d2 = nullptr;
  char* c1 = nullptr;
};

// One received page: its header values and a copy of its records.
struct PAGE_BLOCK {
  double p1, d1, d2, p2, p3, p4;
  double p5, p6;
  int h2;
  int count;
  int h1;
  char c1;
  BAR_RECORD* records;               // count records, heap block
};

// The signal-system request of a chart.
struct TIV_SIGNAL_REQINFO {
  int kind = 0;                      // 4 signal system
  int status = 0;                    // 2 answered
  int codeGiven = 0;
  int requestOnOpen = 0;
  int periodKind = 0;
  char code[41] = {};
  int requested = 0;
  int applied = 0;
};

// Requests and receives bars of the main and reference codes through the owner.
class STRATENGINE_API CSysTradeDataLoad {
 public:
  explicit CSysTradeDataLoad(CSysTradeMain* pOwner = nullptr) : m_pOwner(pOwner) {}
  virtual ~CSysTradeDataLoad();
  void SetOwner(CSysTradeMain* pOwner) { m_pOwner = pOwner; }

  // 1 a request was sent, 0 nothing left, -1 one could not be sent.
  int RequestNextData();
  int ReceiveData(void* pReply, int nLength);
  int ContinueAfterRefs();
  int ReleaseUnloadedRefs();
  int SendPriceMasterRequest(const void* pCode);
  static void ClearBars(CDataObjectArray* pBars);

  int SendRequest(REQUEST_RECORD* pRequest);
  int SendBarRequest(const CString& strCode, const _PROPERTY_DATA& property);
  int SendSignalSystemRequest(int nPeriodKind, const CString& strCode);
  int ReceiveMainBars(BAR_REPLY_HEADER* pReply);
  int ReceiveRefBars(BAR_REPLY_HEADER* pReply);
  int ReceivePriceMaster(const PRICE_MASTER_REPLY* pReply);
  // 0 for a page with a negative count, or without records where some are announced.
  static int AppendPage(CPtrArray* pPages, const BAR_REPLY_HEADER* pReply, int* pCount);
  static void FreePages(CPtrArray* pPages, int nFrom);
  int StoreReceivedBars(const CString& strCode, BAR_REPLY_HEADER* pReply, _BONG_DETAIL_DATA& bong,
                        _PROPERTY_DATA* pProperty);
  int ConvertPages(const CString& strCode, BAR_REPLY_HEADER* pHeader, PRICE_MASTER* pMaster, _PROPERTY_DATA* pProperty,
                   CDataObjectArray* pBars, CPtrArray* pPages, int nTotal, double& dLowest, double& dHighest,
                   LONGLONG& llLastTime, int& nLastDayIndex);
  static void ConvertBarRecord(double dPriceScale, double dScale2, double dScale3, const BAR_RECORD& record,
                               DATA_OBJECT& bar);
  static PRICE_MASTER MakePriceMaster(int nDecimals, double a, double b, double c, double d, double e, double f);
  // 10 to the power n, the reciprocal for a negative power.
  static double PowerScale(int n);
  // Throws CTivException when a trading date of the bars is not a calendar date.
  static void MakeDailyRangeRequest(_PROPERTY_DATA& property, const _BONG_DETAIL_DATA& bong);
  int ContinueAfterMain(const CString& strCode);
  // The bar request of a property, as SendBarRequest sends it.
  BAR_REQUEST MakeBarRequest(const CString& strCode, const _PROPERTY_DATA& property);

 protected:
  CSysTradeMain* m_pOwner;
};

#pragma pack(push, 1)
// One code of TivRegisterRealCodes (44 bytes).
struct REALCODE_ENTRY {
  char code[40];  // blank-filled, not NUL-terminated
  int32_t one;    // always 1
};
#pragma pack(pop)
static_assert(sizeof(REALCODE_ENTRY) == 44, "registration entry");

// The record of TivRegisterRealCodes.
struct REALCODE_REGISTRATION {
  int mode = 0;  // 0 remove, 1 add
  int count = 0;
  REALCODE_ENTRY* entries = nullptr;
};

struct ChangeCounterTable;

// The real-time link of the engine and its bar-building state.
struct STRATENGINE_API CSysTradeThreadLink {
  int runState = 0;        // 1 while a notice is handled
  CSysTradeMain* owner = nullptr;
  uint8_t marketChar = 255;
  int dataLoadComplete = 0;
  int barSequence = 1;
  CSysChartAutoSiseRcvThread* thread = nullptr;
  CString registeredCodes;  // registered with the host, 40 characters each
  ChangeCounterTable* changeCounters = nullptr;  // price-change bars: the counter of each series
  // Seeds of the last applied bar.
  int seedValue = 0;
  int seedDate = 0;
  double seedClose = 0;
  LONGLONG seedTime = 0;
  int marketKindValue = 0;
};

// The engine window of one strategy chart; the chart canvas derives it.
class STRATENGINE_API CSysTradeMain : public CWnd, public CSeriesHost, public CSystemHost {
  DECLARE_DYNCREATE(CSysTradeMain)
 public:
  CSysTradeMain();
  ~CSysTradeMain() override;

  static int m_SysTradeCnt;
  static TIV_USERINFO m_TivUserInfo;
  static int m_bSetUserInfo;
  static CIFPasswordStatus* m_pIFPass;

  // The operations the canvas overrides, in order.
  virtual CString GetMainFullCode();
  virtual int GetMainFullCodeKind();
  virtual int GetMainReqStatus();
  virtual void SetMainReqStatus(int nStatus);
  virtual _PROPERTY_DATA GetMainPropertyData();
  virtual void OSChangeSetting();
  virtual CPtrArray* GetRefCodeInfoArray();
  virtual CString GetRefFullCode(void* pRef);
  virtual int GetRefFullCodeKind(void* pRef);
  virtual int GetRefReqStatus(void* pRef);
  virtual void SetRefReqStatus(void* pRef, int nStatus);
  virtual _PROPERTY_DATA GetRefPropertyData(void* pRef);
  virtual TIV_SIGNAL_REQINFO* GetTivSignalReqInfo();
  virtual void SetMarketIndicatorIndex(int nIndex);
  virtual int GetMarketIndicatorIndex();
  virtual int IsBongType();  // the main series' chart kind
  virtual void ResetTivSignalSystem();
  virtual int GetReqMode();
  virtual void SetReqMode(int nMode);
  virtual int IsLinkCanvasViewWnd();
  virtual int SetReponseWaitMode();
  virtual int ResetReponseWaitMode(int nNotify);
  virtual int RcvNetworkError(LPCSTR lpszText);
  virtual void RcvDataError(int nCode);
  virtual _BONG_DETAIL_DATA GetMainBongData();
  virtual _BONG_DETAIL_DATA GetRefBongData(void* pRef);
  virtual int CheckRcvBongData(int nCount);
  virtual void ResetChartDataRequestMemory();
  virtual int IsCheckBasicChartForm(const CString& strForm);
  virtual int ChkOptionSimulationData();
  virtual void SetOtherChartPoint(double dValue);
  virtual double GetOtherChartPoint(int nDecimals, double dHigh, double dLow);
  virtual int ReferenceStock(void* pRef);
  virtual void SetRefChartData(void* pRef);
  virtual int GetChartType(int& nScreen);
  virtual void IsRemoveBasicChart(void* pRef);
  virtual int RcvTivSignalSystem(void* pData, int nLength);
  virtual int IsSerializeLoadOK();
  virtual void InitMainStockApply();
  virtual void FinishMainStockApply(int nHadMain, CStockBase* pStock);
  virtual CStockBase* NewStockObject(CDataObjectArray* pMain, CDataObjectArray* pDaily, void* pProperty);
  virtual CStockBase* NewStock();
  virtual CStockBase* ReplaceStock(CDataObjectArray* pMain, CDataObjectArray* pDaily, void* pProperty, int nShowMsg);
  virtual void* GetMainPropertyDataP();
  virtual int GetViewMsg();
  virtual void SetMainStockBase(CStockBase* pStock);
  virtual void MainStockApplyError();
  virtual int FormulaChartAllDelete(int n1, int n2);
  virtual void ChangePositionSystem(CSystemBase* pSystem, int nValue);
  virtual int SetRequestInit(void* pData, CPtrArray* pList);
  virtual int CreateTivSignalChart(int nMode);
  virtual void SetDataLoadPage(int n1, int n2);
  virtual int SetChart(void* pData, int nMode, LPCSTR lpsz1, LPCSTR lpsz2, char ch);
  virtual void SetUpdateReload(void* pData);
  virtual void SetSystemReportInfo(int nValue);
  virtual LONGLONG GetXAxisLastTime(int& nValue);
  virtual CWnd* GetDockStation();
  virtual int GetReqHistoryMode();  // drawing bars in intervals without trades
  virtual int InsertOptimizeInfo(CString strName, void* pData, CPtrArray* pList);
  virtual void SetSimulationContinueInfo(int nValue);
  virtual CWnd* GetScreenBase();
  virtual int IsFixedAxis();
  virtual void SettingUpdateXPoint(int nFlags, int nIndex);
  virtual void SetSystemReport(CWnd* pWnd, int nCode);
  virtual LONGLONG CheckRearMarket(LONGLONG a, LONGLONG b, int n1, int n2, void* p);
  virtual int GetNotReqMode();
  virtual void SetMainFDatePreClose(CStockBase* pStock);
  virtual void SetRcvDataMinMax(double dLow, double dHigh);
  virtual void QueryCloseWnd();
  virtual void OnRiseSignal(void* pSignal, void* pLog);
  virtual void OnRiseIncompletionSignal(CPtrArray* pSignals);

  // The thread link's operations the loader and the data application use.
  virtual void SetThreadInit();
  virtual void* GetRefCodeThreadInfo(const CString& strCode);
  virtual void RemoveRefCodeInThread2(const CString& strCode, int nValue);
  virtual void SetCodeForAutoUpdate(const CString& strNew, int nValue, const CString& strOld);
  virtual void SetDataLoadOK();
  virtual void AdjustTradingPosition(int nDirection);
  // Seeds the thread from the loaded bars: the last bar's total count, date, close, time and
  // volume, and the reply's direction marker and session high and low (the largest double
  // leaves high/low tracking off).
  virtual void SetThreadInfo(CODE_INFO* pCode, const _PROPERTY_DATA& property, int nSeedValue, int nSeedDate,
                             double dSeedClose, LONGLONG llSeedTime, int nMarketKindValue, double dLastVolume,
                             char chMarker, double dLastHigh, double dLastLow);
  // The direction marker and session high and low a load's reply gives the thread: the
  // marker '0' unless the reply has '+' or '-'; the largest double for both prices unless the
  // reply has a session range.
  static void GetTrackingSeeds(const _BONG_DETAIL_DATA& bong, char& chMarker, double& dHigh, double& dLow);

  // The real-time thread: creation, removal, codes and settings (GUI thread only).
  CSysChartAutoSiseRcvThread* GetAutoUpdateThread() { return m_ThreadLink.thread; }
  // Unregisters every code, stops the thread and waits for its end while answering the
  // messages it sends.
  void RemoveThread();
  void SetThreadSuspendMode(int nMode);
  // Forgets the thread: stopped as RemoveThread does, its data emptied.
  void SetDataThreadInit();
  void SetThreadMainChart(const CString& strCode, int nMarketChar, LPCSTR lpszText);
  void SetThreadRefChart(const CString& strCode);
  void AddRefCodeInfo(int nKey, const CString& strCode, LPCSTR lpszText, _PROPERTY_DATA* pProperty);
  void ModifyRefCodeInfo(int nKey, const CString& strCode, LPCSTR lpszText, int nValue, _PROPERTY_DATA* pProperty);
  // A symbol change: nMain set, the code becomes the thread's main and only code; else a
  // reference code.
  void SetThreadJongMokApply(const CString& strCode, char chMarket, int nMain, _PROPERTY_DATA* pProperty);
  void SetThreadForChartForm(int nValue);
  void SetThreadForSerialize(int nValue1, int nValue2);
  void RemoveRefCodeInThread(const CString& strCode, int nKey);
  void RemoveRefCodeBeforeTimeData(LONGLONG llTime, const CString& strCode, int nKey, unsigned int uTradingDay);
  // A reference series' period settings and its last bar's values to the thread.
  void SetRefPeriodProperty(CStockBase* pStock);
  void SetSysTradeInfo(SYSTRADE_INFO* pInfo);
  void SetThreadSystemTradeInfo();
  void SetSysTradeLastTime(LONGLONG llTime);
  void SetThreadSystemLastCalcInfo(int nMode) override;
  void SetStopEndOfDay(LONGLONG llStop) override;
  void ResetEstimatedStops() override;
  void SetEarlyBirdTime(long lTenths);
  void ResetThreadMemory();
  void SetThreadTimeZone(int nMode, LONG lOffset) override;

  // Real-time records from the chart frame.
  void SetUpdateData(void* pRecord, int nLength);
  void SetUpdateDataEX(void* pRecord, int nLength, int nMode);
  // The series whose full code is pszCode, in list order; their count.
  int GetFullCodeToCodeArray(const char* pszCode, CPtrArray* pOut);
  // The notice of the real-time thread: bars from its packed records (whole-tick records
  // with nMode nonzero), formulas recalculated, the real-time strategy check; 0. nIndex
  // becomes 1 when a series' price figures changed.
  int OnRcvUpdateThread(int& nIndex, int nMode);
  // The real-time strategy check; 1 when the signals were evaluated.
  int CheckAndStratlab(int nFlags);

  // Signals of the real-time check. The member lists hold copies of the signals of the
  // previous check; a signal is new when its sequence number is above the list's last.
  int MakeCurrentTradeSignal(CPtrArray* pForming, CPtrArray* pOut, LONGLONG llTime, int nValue);
  int MakeCurrentForceExitSignal(CPtrArray* pForming, CPtrArray* pOut, int nAll);
  int IsGetNewCompletedSignal(const TRADE_SIGNAL* pSignal);
  int IsGetNewInCompletedSignal(const TRADE_SIGNAL* pSignal);
  int IsGetNewInCompletedForceExitSignal(const TRADE_SIGNAL* pSignal);
  // Deletes every record, the last first, and empties the array.
  static void ResetTradeSignalList(CPtrArray* pList);
  // Drops the records not above the last raised sequence and raises it to the largest left.
  void CheckFinishSignal(CPtrArray* pList);
  // 1 for a long entry after a short exit's pair (1 and 4) or a short entry and long exit (3 and 2).
  static int CheckPositionOrder(const TRADE_SIGNAL* a, const TRADE_SIGNAL* b);
  void InitTradeSignal() override;
  void SetSignalOfLastData(CPtrArray* pSignals) override;
  void SetForceExitSignalOfLastData(CPtrArray* pSignals) override;
  void SetLastSignalSequence(int nSequence) override;
  CPtrArray* GetCompletedSignals() { return &m_CompletedSignals; }
  // Before the main series is asked for again under a running strategy: whether it has
  // traded since it started outlives the full run of the reload, which marks the new last
  // bar's signals as raised. Without a strategy nothing is kept.
  void KeepStrategyStateForReload();
  // The kept state back on pStock's strategy, once (the main apply calls it after its run).
  void RestoreKeptStrategyState(CStockBase* pStock);
  int IsStrategyStateKept() const { return m_nKeptTradeStart >= 0; }
  CPtrArray* GetCompletedForceExits() { return &m_CompletedForceExits; }
  // Notices to the host's strategy monitor: 6027 removed, 6028 the strategy's record,
  // 6029 its position.
  void ModifyMonitorInfo(int nCode, int nValue) override;
  int SendSMSSetting(SYSTRADE_INFO* pInfo, int nMode) override;
  int GetChartType() override;
  // The setting log record (new[] bytes, one NUL after nLength characters), or null.
  static void* GetSystemLog(CSysTradeMain* pEngine, SYSTRADE_INFO* pInfo, int& nLength, int nMode);
  BYTE* GetSystemLog(SYSTRADE_INFO* pInfo, int& nLength, int nFull) override;
  void TivSendSystemLog(void* pLog, int nLength, void* pExtInfo) override;
  void TivSetChangeTradeEXInfo(int nMode, void* pExtInfo) override;
  // One packed record applied to a series by the period rules: -1 no bars, 0 nothing, 1 the
  // last bar changed, 2 bars appended, 4 not after the last bar.
  int ApplyTickRecord(CStockBase* pStock, const PACKED_UPDATE_DATA& record, int& nIndex);

  // Host interface and user information.
  void SetMasterIF(void* pHost);
  void* GetMasterIF() const { return m_pMasterIF; }
  CIFSystemChart* GetHost() const { return static_cast<CIFSystemChart*>(m_pMasterIF); }
  static TIV_USERINFO* GetTivUserInfo() { return &m_TivUserInfo; }
  static void SetPasswordIF(CIFPasswordStatus* pPass) { m_pIFPass = pPass; }
  static CIFPasswordStatus* GetPasswordIF() { return m_pIFPass; }
  void* CopyExtendSetupInfo(void* p1, void* p2);

  // The loader, reached through the owner.
  CSysTradeDataLoad* GetDataLoader() { return &m_DataLoad; }
  CSysTradeThreadLink* GetThreadLink() { return &m_ThreadLink; }
  int SendRequestData() { return m_DataLoad.RequestNextData(); }
  int SetChartData(void* pReply, int nLength) { return m_DataLoad.ReceiveData(pReply, nLength); }
  int CheckNextRefBongData() { return m_DataLoad.ContinueAfterRefs(); }
  int CheckAllRcvBongDataAfter() { return m_DataLoad.ReleaseUnloadedRefs(); }
  int ReqCodePriceMaster(void* pCode) { return m_DataLoad.SendPriceMasterRequest(pCode); }
  void RemoveStockDynamicData(CDataObjectArray* pBars) { CSysTradeDataLoad::ClearBars(pBars); }
  int OnNotifyDataLoad(int, char*) { return 0; }

  // Series.
  int MainStockApply();
  HOKA_BASIC* GetMainHokaBasic();
  SYSTRADE_INFO* GetSysTradeInfo();
  CDataObjectArray* GetCodeDataDailyDataArray();
  int GetAllStockDataExist() override;
  int CalcFormulaDrawResult(int nMode) override;

  // The process-wide traded-amount table: entries of an account or code text (blanks around
  // it and letter case ignored), a maximum and a current amount.
  static unsigned int GetRemainTradeAmount(const CString& strText);
  static unsigned int GetMaxTradeAmount(const CString& strText);
  static void SetCurrentTradeAmount(const CString& strText, unsigned int uAmount);
  static void DelTradeAmount(const CString& strText, unsigned int uAmount);
  // An entry that the main series' strategy registers through this engine (the maximum of an
  // existing one is replaced); DeleteTradeAmount removes this engine's entries.
  void RegisterTradeAmount(const CString& strText, unsigned int uMaximum);
  void DeleteTradeAmount();

  // The code lists are 40 characters a code: the codes of strNew not in strOld are
  // registered with the host (the market character nValue kept), those of strOld not in
  // strNew unregistered.
  void RegisterRealCodes(int nMode, const CString& strCodes);

  void SetLastSignalSeqCount(long lCount) { m_lLastSignalSeq = lCount; }
  long GetLastSignalSeqCount() const { return m_lLastSignalSeq; }
  unsigned int GetLimitAbility() const { return m_uLimitAbility; }
  void SetLimitAbility(unsigned int uFlags) { m_uLimitAbility = uFlags; }
  int GetResponseWaitMode() const { return m_nResponseWaitMode; }

 protected:
  afx_msg void OnDestroy();
  DECLARE_MESSAGE_MAP()

  // The codes the thread holds, 40 characters each, registered in place of the old ones.
  void ReRegisterCodes();
  int TickHandler(int& nIndex);
  int WholeTickHandler(int& nIndex);
  void StopThread(bool bUnregister);

  CSysTradeDataLoad m_DataLoad;
  CSysTradeThreadLink m_ThreadLink;
  CPtrArray m_CompletedSignals;
  CPtrArray m_CompletedForceExits;
  void* m_pMasterIF;
  unsigned int m_uLimitAbility;
  long m_lLastSignalSeq;
  int m_nResponseWaitMode;
  int m_nKeptTradeStart = -1;  // the strategy's first run-state flag across a reload, -1 none
  CString m_strKeptCode;       // the main series it was kept for
};
