#pragma once
// Option quotes: the pushed quote, order-book and price-limit bodies, the greeks record of
// the greeks service, the option quote cache (COptionSiseWnd) and the option information
// window (CSpotOptionInfoWnd). Included by symboltable.h.
#include <cstddef>
#include <cstdint>

#include "basekit/spotoptioninfo.h"
#include "basekit/window_messages.h"

class CGreeksUpdateRcvThread;
class CCurPriceUpdateRcvThread;
class CIFAutoCommRcv;

#pragma pack(push, 1)

// The quote body of a real-time record (kind 50000): prices are 16-character texts,
// counts 10-character texts. In-process record: the code record is a real pointer.
struct RT_TICK {
  char szHead[8];
  char szTime[10];           // HHMMSSffff
  char szCode[31];
  char szExchange[9];
  char cSign;                // '1' limit up, '2' up, '3' unchanged, '4' limit down, '5' down
  char szChange[16];
  char szRate[16];
  char szPrice[16];
  char szPrevSettle[16];
  char szPrevClose[16];
  char szPrevOpenInt[10];
  char szOpen[16];
  char szHigh[16];
  char szLow[16];
  char szVolume[10];
  char szTurnover[15];
  char szTickVolume[10];     // volume of the last tick
  char szTickTurnover[15];   // turnover of the last tick
  char szOpenInt[10];
  char szOpenIntChange[10];  // open-interest change of the last tick
  char szClose[16];
  char szUpper[16];
  char szLower[16];
  char szPrevDelta[16];
  char szCurDelta[16];
  char szBid1[16];
  char szBidVol1[10];
  char szAsk1[16];
  char szAskVol1[10];
  char szTotal1[10];
  char szTotal2[10];
  CODE_TABLE* pCodeTable;
  char szDate[8];            // yyyymmdd
};

struct RT_HOKA_LEVEL {
  char szBid[16];
  char szBidVol[10];
  char szAsk[16];
  char szAskVol[10];
};

// The order-book body of a real-time record (kind 50001).
struct RT_HOKA {
  char szHead[8];
  char szTime[10];
  char szCode[31];
  char szExchange[9];
  char szPrice1[16];
  char szPrice2[16];
  RT_HOKA_LEVEL level[5];
  char szTotal1[10];
  char szTotal2[10];
  CODE_TABLE* pCodeTable;
  char szDate[8];
};

// The price-limit body of a real-time record (kind 50003).
struct RT_EXTRA {
  char szTradingDay[8];
  char szDate[8];
  char szUpdateTime[10];
  char szCode[31];
  char szExchange[9];
  double dUpperLimit;
  double dLowerLimit;
  CODE_TABLE* pCodeTable;
};

// The values the greeks service keeps of one option.
struct GREEKS_VALUES {
  int32_t nLoaded;           // 1 after the first price
  int64_t llQuoteStamp;      // date * 10^10 + time of the last real-time quote; 0 before
  double dPrice;
  double dIV;                // percent
  double dDelta, dGamma, dTheta, dVega, dRho;
  double dTheoretical;       // at the series HV
  double dTimeValue;
  double dIntrinsic;
  double dDiff;              // price - theoretical
  double dDiffRate;          // percent of the theoretical price; NaN below 0.01
};

// A greeks push (kind 40000).
struct GREEKS_DATA {
  GREEKS_VALUES values;
  RT_TICK tick;
  RT_HOKA hoka;
  double dHV;                // series HV, percent
  CODE_TABLE* pCodeTable;
};

// The notification 8324 of a complete option.
struct OPTION_UPDATE_DATA {
  char szCode[31];
  double dPrice;
  double dChange;
  int32_t nVolume;
  int32_t nOpenInt;
  int32_t nPrevOpenInt;
  double dGamma, dDelta, dTheta, dVega, dRho, dTheoretical, dIV, dDiffRate, dIntrinsic, dTimeValue;
  double dOpen, dHigh, dLow;
  int32_t nBidVol1, nAskVol1;
  double dBid1, dAsk1;
  int32_t nReserved;
  int32_t nSign;
  int64_t llGreeksStamp;
};

#pragma pack(pop)

static_assert(offsetof(RT_TICK, szTime) == 8);
static_assert(offsetof(RT_TICK, szCode) == 18);
static_assert(offsetof(RT_TICK, szExchange) == 49);
static_assert(offsetof(RT_TICK, cSign) == 58);
static_assert(offsetof(RT_TICK, szChange) == 59);
static_assert(offsetof(RT_TICK, szPrice) == 91);
static_assert(offsetof(RT_TICK, szPrevOpenInt) == 139);
static_assert(offsetof(RT_TICK, szOpen) == 149);
static_assert(offsetof(RT_TICK, szVolume) == 197);
static_assert(offsetof(RT_TICK, szTickVolume) == 222);
static_assert(offsetof(RT_TICK, szTickTurnover) == 232);
static_assert(offsetof(RT_TICK, szOpenInt) == 247);
static_assert(offsetof(RT_TICK, szOpenIntChange) == 257);
static_assert(offsetof(RT_TICK, szClose) == 267);
static_assert(offsetof(RT_TICK, szUpper) == 283);
static_assert(offsetof(RT_TICK, szBid1) == 347);
static_assert(offsetof(RT_TICK, szAsk1) == 373);
static_assert(offsetof(RT_TICK, szTotal1) == 399);
static_assert(offsetof(RT_TICK, pCodeTable) == 419);
static_assert(offsetof(RT_TICK, szDate) == 427);
static_assert(sizeof(RT_TICK) == 435);
static_assert(sizeof(RT_HOKA_LEVEL) == 52);
static_assert(offsetof(RT_HOKA, level) == 90);
static_assert(offsetof(RT_HOKA, szTotal1) == 350);
static_assert(offsetof(RT_HOKA, pCodeTable) == 370);
static_assert(sizeof(RT_HOKA) == 386);
static_assert(offsetof(RT_EXTRA, szDate) == 8);
static_assert(offsetof(RT_EXTRA, szUpdateTime) == 16);
static_assert(offsetof(RT_EXTRA, szCode) == 26);
static_assert(offsetof(RT_EXTRA, szExchange) == 57);
static_assert(offsetof(RT_EXTRA, dUpperLimit) == 66);
static_assert(offsetof(RT_EXTRA, dLowerLimit) == 74);
static_assert(offsetof(RT_EXTRA, pCodeTable) == 82);
static_assert(sizeof(RT_EXTRA) == 90);
static_assert(sizeof(GREEKS_VALUES) == 108);
static_assert(sizeof(GREEKS_DATA) == 108 + 435 + 386 + 16);
static_assert(sizeof(OPTION_UPDATE_DATA) == 203);
static_assert(offsetof(OPTION_UPDATE_DATA, nVolume) == 47);
static_assert(offsetof(OPTION_UPDATE_DATA, dGamma) == 59);
static_assert(offsetof(OPTION_UPDATE_DATA, nBidVol1) == 163);
static_assert(offsetof(OPTION_UPDATE_DATA, llGreeksStamp) == 195);

namespace symboltable {
// A number held as fixed-width text (leading blanks allowed); 0 when it is none.
SYMBOLTABLE_API double FieldNumber(const char* pField, int nSize);
}  // namespace symboltable

// ---- The option quote cache ------------------------------------------------------------

struct OPTION_MONTH_INFO {
  int nState;        // 0 not requested, 1 requested, 3 complete
  CString strMonth;  // yymm
  int nSlot;         // index of the month's per-month arrays
};

struct OPTION_SISE_DATA {
  CODE_TABLE* pCodeTable;
  double dIntrinsic, dTimeValue, dDelta, dGamma, dTheta, dVega, dRho, dIV;
  double dStrike;
  int nSign;
  double dChange;
  double dPrice;
  double dTheoretical, dDiffRate;
  double dOpen, dHigh, dLow;
  int nBidVol1, nAskVol1;
  double dBid1, dAsk1;
  int nTotal1, nTotal2;
  int nOpenInt, nVolume, nPrevOpenInt;
  LONGLONG llAsk[5], llBid[5];  // prices times 10^decimals
  int nBidVol[5], nAskVol[5];
  int64_t llQuoteTime, llBookTime;  // HHMMSSffff of the last applied quote and book
  int64_t llGreeksStamp;
  int bQuote, bBook, bGreeks, bAnnounced;
};

// Per-month arrays hold one entry per month slot.
struct OPTION_CODE_INFO {
  CODE_TABLE* pSeriesCode = nullptr;
  CPtrArray arMonths;             // OPTION_MONTH_INFO*, by month text
  CString strMonth1, strMonth2;
  CUIntArray arAtmIndex;
  CUIntArray arReceived;
  int bUpdating = 0;
  int nMonthCount = 0;
  CPtrArray* pCalls = nullptr;     // [nMonthCount] of CODE_TABLE*
  CPtrArray* pPuts = nullptr;
  CPtrArray* pCallData = nullptr;  // [nMonthCount] of OPTION_SISE_DATA*
  CPtrArray* pPutData = nullptr;
  CPtrArray arUnderlying;          // CODE_TABLE* per month
  CPtrArray* pRegistered = nullptr;
};

// The option settings record of the terminal.
struct OP_MAIN_SETTING {
  int nMode;
  int nValue;
  int nPeriodSelector;
  double dValue;
};

struct OPTION_SETTINGS_BLOCK {
  int nMode = 2;
  int nValue = 0;
  int nPeriodSelector = 1;
  double dValue = 0;
  int nPeriodDays = 60;
};

// One hidden window per terminal. Runs on the GUI thread; pushes arrive through its
// greeks receiver. The pricing library of the terminal is not needed here (no operation of
// it is used), so the cache holds none.
class SYMBOLTABLE_API COptionSiseWnd : public CWnd {
  DECLARE_DYNAMIC(COptionSiseWnd)
 public:
  COptionSiseWnd();
  ~COptionSiseWnd() override;

  void SetDataInfo(CWnd* pFirst, CWnd* pTarget);
  int SetOptionSetting(OP_MAIN_SETTING* pSetting, int nChanged);
  int SetOptionSiseData();
  int ResetOptionSiseData();
  void SetOptionRcvWnd(HWND hWnd, int bRegister);
  OPTION_SETTINGS_BLOCK* GetOpSettings() { return &m_settings; }
  double GetOptionRiskFreeRate();
  double GetOptionVolatility();
  static int CreateOptGoodsTbl();

  int GetRcvStatus(CODE_TABLE* pOption, CString strMonth);
  int GetATMCount(CString strCode, CString strExchange, int nSide, CString strMonth);
  CString GetATMFullCode(CString strCode, CString strExchange, int bCall, CString strMonth, int nOffset);
  CString GetCodeByExercisePrice(CString strCode, CString strExchange, double dStrike, int nCallPut,
                                 CString strMonth);
  double GetOptionData(CString strCode, CString strExchange, int nCallPut, CString strMonth, int nOffset, int nItem,
                       int nLevel);
  double GetOptionData(CString strDispCode, int nItem, int nLevel);
  double GetOptionRealData(OPTION_SISE_DATA* pData, int nItem, int nLevel);
  OPTION_CODE_INFO* GetOptCodeInfo(CODE_TABLE* pCode);
  OPTION_CODE_INFO* GetOptCodeInfo(CString strCode, CString strExchange);
  OPTION_CODE_INFO* InsertOptCodeInfo(CODE_TABLE* pSeriesCode);
  CPtrArray* GetDataList(CODE_TABLE* pOption, int* pnSlot = NULL);
  CPtrArray* GetDataList(OPTION_CODE_INFO* pInfo, int bCall, CString strMonth, int* pnSlot = NULL);
  CPtrArray* GetDataList(OPTION_CODE_INFO* pInfo, CODE_TABLE* pOption, int* pnSlot = NULL);
  OPTION_SISE_DATA* GetDataByCodeTable(CODE_TABLE* pOption);
  OPTION_SISE_DATA* GetDataByDispShortCode(CString strDispCode);
  int GetMonthIdx(CPtrArray* pMonths, CString strMonth);
  OPTION_MONTH_INFO* GetMonthIdxData(CPtrArray* pMonths, CString strMonth);
  int GetMonthIdxByOptCode(OPTION_CODE_INFO* pInfo, CODE_TABLE* pOption);
  CString GetOptionMonth(int nIndex);
  CString GetOptionMonth(CString strCode, CString strExchange, int nIndex);
  static int IsCall(CODE_TABLE* pCode);
  double CheckSendPrice(OPTION_SISE_DATA* pData, double dPrice);

  int ReqGrixUpdate(CPtrArray* pCodes, int bRegister);
  int ReqAutoData(CPtrArray* pCodes, int bRegister);
  void ThrowUdpateData(WPARAM wParam, LPARAM lParam);
  void ThrowBaseUdpateData(WPARAM wParam, LPARAM lParam);
  void ThrowNotifyOK(CODE_TABLE* pOption);

  // The batch of pushes the receiver hands over (GREEKS_PUSH nodes, oldest first); the
  // notification handler calls it with the receiver's queue.
  void ProcessPushes(CPtrArray& nodes);
  // The month's index of the at-the-money call: nearest strike, first on ties.
  static int SetArrayAtmPrice(CPtrArray* pCalls, double dPrice);

  CPtrArray* GetSeriesList() { return &m_arSeries; }
  CIFAutoCommRcv* GetGreeksReceiver();

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg void OnDestroy();
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  afx_msg LRESULT OnRcvGrixUpdateData(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnStopThread(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

  void CreateAutoThread();
  void DestroyAutoThread();
  void SetInitOptionData();
  void RemoveAllData(int bFree);
  void AllocMonths(OPTION_CODE_INFO* pInfo);
  void FreeMonths(OPTION_CODE_INFO* pInfo);
  void AddOptMonthInfo(OPTION_CODE_INFO* pInfo, OPTION_MONTH_INFO* pMonth);
  void SetOptCodeUpadte(OPTION_CODE_INFO* pInfo, OPTION_MONTH_INFO* pMonth);
  int CheckRcvStatus(OPTION_CODE_INFO* pInfo, int nSlot);
  void SendUpdateData(OPTION_SISE_DATA* pData);
  void SendToNotifyWnds(UINT nMsg, WPARAM wParam, LPARAM lParam);
  bool FindRecord(CODE_TABLE* pOption, OPTION_CODE_INFO** ppInfo, int* pnSlot, OPTION_SISE_DATA** ppData);
  void ApplyGreeks(const GREEKS_DATA& g);
  void ApplyTick(const RT_TICK& t);
  void ApplyHoka(const RT_HOKA& h);

  CGreeksUpdateRcvThread* m_pGreeksRcv = nullptr;
  CCurPriceUpdateRcvThread* m_pPriceRcv = nullptr;
  int m_bBusy = 0;
  int m_nRegCount = 0;
  CPtrArray m_arSeries;       // OPTION_CODE_INFO*
  CPtrArray m_arWork;
  CPtrArray m_arNotifyWnd;    // HWND values
  OPTION_SETTINGS_BLOCK m_settings;
  double m_dSeriesVol;
  int m_nCDInterest = 0;
  double m_dNaN;
  int m_nTimerCount = 0;
  CWnd* m_pFirstWnd = nullptr;
  CWnd* m_pTargetWnd = nullptr;
  int m_bInit = 0;
};

// ---- The option information window ---------------------------------------------------

// The automation engine's option product record, as far as this window reads it.
struct SPOT_OPTION_PRODUCT {
  CString strCode;
  int32_t nValue1;
  int32_t nValue2;
  CStringArray arMonths;  // entries whose first ';' part ends with YYMM
};

class SYMBOLTABLE_API CSpotOptionInfoWnd : public CWnd, public ISpotOptionInfo {
  DECLARE_DYNAMIC(CSpotOptionInfoWnd)
 public:
  explicit CSpotOptionInfoWnd(void* pProduct);
  ~CSpotOptionInfoWnd() override;

  void RegOptionSiseWndAutoUpdate(int bRegister);
  CString GetMonthStr(int nIndex);
  int GetRcvStatus();

  CString OnSpotOI_GetATMCallCode(int nMonth, int nOffset) override;
  int OnSpotOI_GetATMCount(int nSide, int nMonth) override;
  CString OnSpotOI_GetATMPutCode(int nMonth, int nOffset) override;
  CString OnSpotOI_GetCodeByExercisePrice(int nCallPut, double dStrike) override;
  double OnSpotOI_GetItemValue(const char* pszCode, int nItem, int nLevel) override;
  double OnSpotOI_GetItemValue(int nSelect, int nOffset, int nItem, int nLevel) override;
  double OnSpotOI_GetRiskFreeRate() override;
  double OnSpotOI_GetVolatility() override;

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg void OnDestroy();
  DECLARE_MESSAGE_MAP()

  CString m_strCode;
  CString m_strExchange;
  CODE_TABLE* m_pCodeTable = nullptr;
  SPOT_OPTION_PRODUCT* m_pProduct;
  COptionSiseWnd* m_pSiseWnd = nullptr;
  int m_nMonthCount = -1;
  CStringArray m_arMonths;
};
