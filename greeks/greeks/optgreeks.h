#pragma once
// The greeks service: one thread and hidden window per terminal that keeps, for every
// option a screen asked about, its quote, order book, implied volatility, greeks,
// theoretical, intrinsic and time value, and pushes them to the screens' greeks
// receivers. Inputs come like a screen's: data requests and replies through the main
// frame, real-time records through its own current-price receiver.
//
// Registrations (COptGreeksThread::SendAutoGreeks, called on the GUI thread) are sent to
// the service window, so every table is touched on the service thread only; the call
// returns once the request has been applied (a NULL request removes the receiver).
#include "platform/afxwin.h"

#include "basekit/basekit.h"
#include "gateway/greeksregister.h"
#include "greeks/pricing.h"
#include "symboltable/symboltable.h"

#ifndef GREEKS_API
#define GREEKS_API PLATFORM_EXPORT
#endif

namespace greeks {
constexpr int kTrOptionSnapshot = 1130;
constexpr int kTrUnderlyingSnapshot = 1121;
constexpr int kTrSeriesHistory = 1140;
constexpr int kSnapshotReplySize = 537;     // TR 1130
constexpr int kUnderlyingHeadSize = 55;     // TR 1121, then rows of 140
constexpr int kUnderlyingRowSize = 140;
constexpr int kHistoryHeadSize = 45;        // TR 1140, then rows of 83
constexpr int kHistoryRowSize = 83;
}  // namespace greeks

// A screen that asked for an underlying's quote, with its reference count.
struct UNDERLYING_RCV {
  int nRefCount;
  CIFAutoCommRcv* pReceiver;
};

// One underlying future of a series.
struct UNDERLYING_DATA_DETAIL {
  CODE_TABLE* pCodeTable = nullptr;
  char szCode[31] = {};
  int bLoaded = 0;
  int nLastDate = 0;
  int nLastTime = 0;
  int bQuote = 0;                 // the quote body has been filled
  RT_TICK tick = {};
  CGreeksCalcMan table;           // the underlying's options and their receivers
  CPtrArray arQuoteRcv;           // UNDERLYING_RCV*
};

// One option series.
struct UNDERLYING_DATA {
  CODE_TABLE* pCodeTable = nullptr;
  char szCode[31] = {};           // the series code as requested
  int bRegistered = 0;
  int bLive = 0;                  // the price is a live record's, not the history's
  int nLastDate = 0;
  int nLastTime = 0;
  int nCount = 0;                 // rows of the history
  double dPrice = 0;
  double dPrevClose = 0;
  double dHV = 0;
  double dSum = 0;
  double dSumSq = 0;
  CPtrArray arUnderlying;         // UNDERLYING_DATA_DETAIL*
};

class COptGreeksThread;

class GREEKS_API COptGreeksWnd : public CWnd {
 public:
  COptGreeksWnd();
  ~COptGreeksWnd() override;

  // Stores the windows; reads the rate and the volatility period from the target.
  void SetDataInfo(COptGreeksThread* pThread, CWnd* pFirst, CWnd* pTarget);
  BOOL CreateServiceWindow();

  // Applies a registration (NULL request: removes every registration of the receiver).
  // Runs on the window's thread.
  int SendAutoGreeks(CIFAutoCommRcv* pReceiver, const GREEKS_REQ* pRequest);
  // A batch of real-time records (RT_PUSH nodes, oldest first).
  void ProcessRealData(CPtrArray& nodes);
  // A data reply: DATA_RCVHEADER then nBodyLen bytes.
  void ProcessReply(const BYTE* pRecord, int nBodyLen);

  void CalcGreeks(GREEKSCALC_CODEINFO* pInfo, double S, double dHV);
  void DeleteData();

  double GetRateSetting() const { return m_dRate; }
  int GetVolatilityPeriod() const { return m_nVolPeriod; }
  CPtrArray* GetSeriesList() { return &m_arSeries; }
  CIFAutoCommRcv* GetPriceReceiver();
  UNDERLYING_DATA* GeContinuousInfo(LPCSTR lpszCode, int* pnIndex = NULL);
  UNDERLYING_DATA_DETAIL* GetUnderlyingInfo(UNDERLYING_DATA* pSeries, LPCSTR lpszCode, int* pnSeries = NULL);

  // The values of an option and its stored bodies (code-record pointers filled in).
  static GREEKS_VALUES* Values(GREEKSCALC_CODEINFO* pInfo);
  static void GetTick(const GREEKSCALC_CODEINFO* pInfo, RT_TICK& tick);
  static void GetHoka(const GREEKSCALC_CODEINFO* pInfo, RT_HOKA& hoka);

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg void OnDestroy();
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  afx_msg LRESULT OnNotifyDataLoad(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnThreadReturn(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnStopThread(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnServiceRequest(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

  void CreateAutoThread();
  void DestroyAutoThread();
  void ReqJongMokData(CPtrArray* pCodes);
  void ReqUnderlyingData(CODE_TABLE* pCode);
  void ReqContinuousData(CODE_TABLE* pCode);
  void SendDataRequest(int nTrCode, const void* pBody);
  int ReqAutoData(CODE_TABLE* pCode, int bRegister, int nKinds);
  int ReqAutoData(CPtrArray* pCodes, int bRegister, int nKinds);
  void ApplyFrame(UNDERLYING_DATA_DETAIL* pDetail, HGLOBAL hFrame, int nSize, int bRegister, CPtrArray* pNew,
                  CPtrArray* pRelease);
  void DropEmpty(UNDERLYING_DATA* pSeries, UNDERLYING_DATA_DETAIL* pDetail);
  void PushCurrent(UNDERLYING_DATA* pSeries, UNDERLYING_DATA_DETAIL* pDetail, CIFAutoCommRcv* pReceiver,
                   const GREEKS_REQ* pRequest);
  // Every loaded option of the series' underlyings priced, each underlying's at once, and pushed.
  void RecalcSeries(UNDERLYING_DATA* pSeries);
  // The pricing record of an option at the underlying price S; false without its code record.
  bool PricingInput(const GREEKSCALC_CODEINFO* pInfo, double S, DERIVATIVE_PRICING_INPUT_VALUES& in) const;
  // The option's values from its refresh, with the difference to its price.
  void StoreGreeks(GREEKSCALC_CODEINFO* pInfo, const DERIVATIVE_OPTION_VALUES& o);
  // Options of the underlying can be priced: it is loaded (or has no code record) and the
  // series has a price.
  static bool Priced(const UNDERLYING_DATA* pSeries, const UNDERLYING_DATA_DETAIL* pDetail);
  void SendGreeksData(UNDERLYING_DATA* pSeries, GREEKSCALC_CODEINFO* pInfo, CIFAutoCommRcv* pReceiver);
  void SendSiseHokaData(GREEKSCALC_CODEINFO* pInfo, int nKind, CIFAutoCommRcv* pReceiver);
  void SendUnderlyingSiseData(UNDERLYING_DATA_DETAIL* pDetail, CIFAutoCommRcv* pReceiver);
  static void SetUnderlyingWndInfo(CPtrArray* pRcvs, CIFAutoCommRcv* pReceiver, int bRegister, int nCount);
  bool FindOption(const char* pszExchange, const char* pszCode, CODE_TABLE* pCode, UNDERLYING_DATA** ppSeries,
                  UNDERLYING_DATA_DETAIL** ppDetail, GREEKSCALC_CODEINFO** ppInfo);
  void OnReplyOption(const BYTE* pBody, int nLen);
  void OnReplyUnderlying(const BYTE* pBody, int nLen);
  void OnReplyHistory(const BYTE* pBody, int nLen);

  int m_nVolPeriod = 60;
  CCurPriceUpdateRcvThread* m_pRcvThread = nullptr;
  int m_bBusy = 0;
  CDerivativePricingingLib m_pricing;
  COptGreeksThread* m_pThread = nullptr;
  CWnd* m_pFirstWnd = nullptr;
  CWnd* m_pTargetWnd = nullptr;
  double m_dRate = 0;             // CDINTEREST / 1000
  CPtrArray m_arSeries;           // UNDERLYING_DATA*
};

class GREEKS_API COptGreeksThread : public CWinThread {
  DECLARE_DYNCREATE(COptGreeksThread)
 public:
  COptGreeksThread();
  ~COptGreeksThread() override;

  void SetDataInfo(CWnd* pFirst, CWnd* pTarget);
  BOOL InitInstance() override;
  int Run() override;
  int ExitInstance() override;

  // Hands a 2041 request (wParam the receiver, lParam the GREEKS_REQ or NULL) to the
  // service window and returns when it has been applied; 0. Pointer-wide parameters: a
  // pointer does not fit the 32-bit integers of the original signature.
  int SendAutoGreeks(WPARAM wParam, LPARAM lParam);
  // Stops the service: its window releases everything and the thread ends.
  void SetStopThread();
  void PostQuitThread();

  // Waits (serving sent messages) until the service window exists; FALSE when it could
  // not be created or the wait timed out.
  BOOL WaitReady(DWORD dwMilliseconds);
  COptGreeksWnd* GetServiceWnd() { return m_pWnd; }

 protected:
  COptGreeksWnd* m_pWnd = nullptr;
  CWnd* m_pFirstWnd = nullptr;
  CWnd* m_pTargetWnd = nullptr;
  HWND m_hServiceWnd = NULL;
  HANDLE m_hReady = NULL;
};
