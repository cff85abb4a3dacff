#pragma once
// The price series base: the symbol record of a chart series, its bars and daily bars, its
// price figures, the information the formula runtime reads, revised prices (roll and gap
// adjustments), the time-zone state of its bars and the input of a formula run.
#include <cstddef>
#include <cstdint>

#include "formulacore/engine.h"
#include "platform/afxcoll.h"
#include "platform/afxwin.h"
#include "stratengine/bases.h"
#include "stratengine/markettime.h"

#ifndef STRATENGINE_API
#define STRATENGINE_API PLATFORM_EXPORT
#endif

class CSystemBase;
struct SYSTRADE_INFO;

// The per-series information of a formula run.
using DataInfo = SysLangSeriesInfo;
using CDataObjectArrayPtr = CDataObjectArray*;
// A bar as the chart objects name it.
using STOCKDYNAMIC = DATA_OBJECT;

// Message code of a reference series beyond the 99 of a chart (Table\TivError*.txt).
enum : UINT { TIVMSG_TOO_MANY_REFERENCE_SERIES = 42130 };
// Message code of a bar list without bars in its date range.
enum : UINT { TIVMSG_NO_DATA_IN_RANGE = 41001 };

#pragma pack(push, 1)
// The symbol record of a series (561 bytes); it travels whole between processes.
struct CODE_INFO {
  char shortCode[40];          // instrument code (31) and exchange code (9), blank-filled
  char fullCode[40];           // blank-filled
  char name[52];               // NUL-filled
  int32_t hostValue1;          // host's
  int32_t hostValue2;
  int16_t hostValue3;
  int32_t subCategory;         // 4 or 6
  int32_t secondCategory;      // 21, 31 or 32
  int32_t priceDecimals;
  int32_t hostValue4;
  int16_t notationBase;        // 1 by default
  int16_t notationSubBase;
  int32_t hostValue5;
  int32_t tradingDirection;    // 0 long, 1 short, 2 both; -1 by default
  int32_t orderFlag;
  int32_t hostValues6[4];
  int32_t tickFigure;          // copied into DataInfo
  int32_t orderField;
  int32_t hostValues7[2];
  double priceUnit;
  double basePriceUnit;
  double hostValue8;           // 1.0 by default
  uint8_t revisionMethod;      // 1 adds differences, else multiplies by ratios
  uint8_t gapRevision;         // non-zero: gap revision allowed
  _MARKET_TIME marketTime;
  int16_t bandCount;           // at most 15
  uint32_t bands[15][4];
  uint32_t codeTableRef;       // the host's reference to its code-table record, 0 when none
};

// Current price figures of a series (96 bytes).
struct PRICE_MASTER {
  double price;
  double basePrice;
  double change;
  double upperLimit;
  double lowerLimit;
  double secondPrice;          // foreign exchange: the second side
  double secondBasePrice;
  double secondChange;
  uint8_t reserved[32];
};
#pragma pack(pop)

static_assert(sizeof(CODE_INFO) == 561, "the code record travels whole");
static_assert(offsetof(CODE_INFO, fullCode) == 40 && offsetof(CODE_INFO, name) == 80 &&
                  offsetof(CODE_INFO, hostValue1) == 132 && offsetof(CODE_INFO, subCategory) == 142 &&
                  offsetof(CODE_INFO, secondCategory) == 146 && offsetof(CODE_INFO, priceDecimals) == 150 &&
                  offsetof(CODE_INFO, hostValue4) == 154 && offsetof(CODE_INFO, notationBase) == 158 &&
                  offsetof(CODE_INFO, notationSubBase) == 160 && offsetof(CODE_INFO, hostValue5) == 162 &&
                  offsetof(CODE_INFO, tradingDirection) == 166 && offsetof(CODE_INFO, orderFlag) == 170 &&
                  offsetof(CODE_INFO, hostValues6) == 174 && offsetof(CODE_INFO, tickFigure) == 190 &&
                  offsetof(CODE_INFO, orderField) == 194 && offsetof(CODE_INFO, hostValues7) == 198 &&
                  offsetof(CODE_INFO, priceUnit) == 206 && offsetof(CODE_INFO, basePriceUnit) == 214 &&
                  offsetof(CODE_INFO, hostValue8) == 222 && offsetof(CODE_INFO, revisionMethod) == 230 &&
                  offsetof(CODE_INFO, gapRevision) == 231 && offsetof(CODE_INFO, marketTime) == 232 &&
                  offsetof(CODE_INFO, marketTime.dstStartMonth) == 243 &&
                  offsetof(CODE_INFO, marketTime.gmtOffset) == 251 && offsetof(CODE_INFO, bandCount) == 315 &&
                  offsetof(CODE_INFO, bands) == 317 && offsetof(CODE_INFO, codeTableRef) == 557,
              "code record fields by offset");
static_assert(sizeof(PRICE_MASTER) == 96, "price master");

// Bid and ask figures of a series, filled by the derived series.
struct HOKA_BASIC {
  double askPrice[5];
  double askVolume[5];
  double bidPrice[5];
  double bidVolume[5];
  double totalAskVolume;
  double totalBidVolume;
};

// A code and a copy of its bars.
struct BONGLISTSTRUCT {
  CString code;
  CDataObjectArrayPtr bars = nullptr;  // owned by whoever holds the list
};

class STRATENGINE_API CStockBase : public CObject {
  DECLARE_DYNCREATE(CStockBase)
 public:
  CStockBase();
  ~CStockBase() override;

  virtual void RemoveTmpDynamicData();
  virtual void SetXAxis(LONGLONG llTime, int nCount);
  virtual void GetEntireMinMax(double& dLow, double& dHigh);
  virtual void SetEntireMinMax(double dLow, double dHigh);
  virtual int GetChartPeriodKind();
  virtual CODE_INFO* GetChartCodeTable();
  virtual int GetDownRevisionPriceFlag();
  virtual int GetGabRevisionPriceFlag();
  virtual int GetChartKind();
  virtual int GetChartPeriod();
  virtual LONG GetMarketKind();
  virtual LONG GetShiftMarketTime();
  virtual int GetDataReqCnt();
  virtual void ReCalcTools();
  virtual int GetDataOnlyToday();
  virtual CWnd* GetMainWnd();
  virtual int GetFormulaKind(CObject* pObject);
  virtual int IsFormulaHideMode(CObject* pObject);
  virtual int UpdateFormulaChart();
  virtual int CalcFormulaDrawResult(int nMode);
  virtual int DrawAutoUpdate();
  virtual void SetProperty(void* pProperty);
  virtual void* GetProperty();
  virtual void CheckRemoveDynamicList(CDataObjectArrayPtr pMain, CDataObjectArrayPtr pDaily);
  virtual void ChangePriceMaster();
  virtual int SetRevisionPriceData(int nReserved, int nUpdateMode, int nQuick);
  virtual void SetRevisonRefDailyData();
  virtual void MakeSDataInfo(int nPeriods, int nCodeRecord);
  virtual void AddPreClose(STOCKDYNAMIC* pBar);

  // The engine window's series side: GetMainWnd as a CSeriesHost, or null.
  CSeriesHost* GetSeriesHost();

  // Takes ownership of both arrays, revises and records the last tick time; on a
  // CTivException both are freed and the exception is thrown on.
  void CreateStockBase(CDataObjectArrayPtr pMain, CDataObjectArrayPtr pDaily, void* pProperty);
  // A series without a reference number takes the lowest free one of 1 to 99; with all
  // taken it throws TIVMSG_TOO_MANY_REFERENCE_SERIES and keeps nothing (the bars are freed).
  void CreateRefStockBase(CDataObjectArrayPtr pBars);
  void ChangePropertyData(CDataObjectArrayPtr pMain, CDataObjectArrayPtr pDaily, void* pProperty);
  int AppendStockData(CDataObjectArrayPtr pBars, int nNoRevision);
  int UpdateStockData(CDataObjectArrayPtr pBars);
  void RemoveDynamicData(CDataObjectArrayPtr& pMain, CDataObjectArrayPtr& pDaily);

  CDataObjectArrayPtr GetStockDynamicList() { return m_pMainData; }
  STOCKDYNAMIC* GetHeadStockData();
  STOCKDYNAMIC* GetTailStockData();
  int GetMainStockDataCount();
  CDataObjectArrayPtr GetRefDailyDataPoint();
  CDataObjectArrayPtr GetRefDailyData2() { return m_pDailyData; }
  int CopyRefDailyList(CDataObjectArray* pArray);
  CDataObjectArrayPtr CopyDynamicData(CDataObjectArrayPtr pArray);
  CDataObjectArrayPtr MakeRefDailyData(CDataObjectArrayPtr pArray);
  // The list's bars; TIVMSG_NO_DATA_IN_RANGE when it has none; null for no list.
  CDataObjectArrayPtr MakeDynamicData(BONGLISTSTRUCT* pList);
  // A new list with the code and a copy of the main bars (the caller frees both); null
  // without bars.
  BONGLISTSTRUCT* GetBongList();

  int IsReferenceStock() const { return m_nReferenceNo != 0 ? 1 : 0; }
  int GetReferenceStockNo() const { return m_nReferenceNo; }
  CDataObjectArrayPtr GetReferenceStockData(int i);
  DataInfo* GetRefernceDataInfo(int i);
  void SetRefLastbDate(LONG lDate) { m_lRefLastDate = lDate; }

  void InitPriceMaster();
  PRICE_MASTER GetPriceMaster() const { return m_PriceMaster; }
  PRICE_MASTER* GetPriceMasterP() { return &m_PriceMaster; }
  void SetPriceMaster(const PRICE_MASTER& master);
  int UpdatePriceMaster(double dPrice, double dChange, double dSecondPrice);
  void InitHokaBasic();
  HOKA_BASIC GetHokaBasic() const { return m_HokaBasic; }
  HOKA_BASIC* GetHokaBasicP() { return &m_HokaBasic; }
  void SetHokaBasic(const HOKA_BASIC& basic) { m_HokaBasic = basic; }
  CPtrArray* GetPriceScaleArray() { return &m_PriceBands; }
  DataInfo* GetSDataInfo() { return &m_DataInfo; }

  void SetAutoUpdateStatus(int nStatus, int nAppended, int nRemoved);
  int GetAutoUpdateStatus(int& nAppended, int& nRemoved) const;

  void AddFormulaList(CObject* pObject) { m_FormulaList.AddTail(pObject); }
  CObList* GetFormulaChartObjectList() { return &m_FormulaList; }
  // The strategy part of the first strategy object that is not hidden (a hidden one only
  // when it is the last object); null without one.
  CSystemBase* GetSystemObject();
  // Relays to the strategy object's part; nothing (0, null) without one.
  void SetSysTradeInfo(SYSTRADE_INFO info);
  SYSTRADE_INFO* GetSysTradeInfo();
  void SetSysTradeLastTime(LONGLONG llTime);
  LONGLONG GetSysTradeLastTime();
  void SetTradeStartFlag(int nFlag);
  void CalcUpdateFormula(int nMode, int nCount, int nFlag);
  void SetUpdateFormulaData();
  int SetUpdateNoFormulaData(int& nAppended, int& nRemoved);

  CString GetStockName();
  CString GetPeriodString();
  CString GetFullCode() const { return m_strCode; }
  void SetStrMarketKind(const CString& strKind) { m_strMarketKind = strKind; }
  CString GetStrMarketKind() const { return m_strMarketKind; }

  void SetLastTickTime();
  void SetLastTickTime(LONGLONG llTime) { m_llLastTickTime = llTime; }
  LONGLONG GetLastTickTime() const { return m_llLastTickTime; }
  LONGLONG GetLastStartTime();
  LONGLONG GetLastMarketTime(ULONG ulDate, int nForce);
  int ConvBaseTime(CDataObjectArrayPtr pMain, CDataObjectArrayPtr pDaily, LONG lOffset);
  int ConvBaseTimeS(CDataObjectArrayPtr pMain, CDataObjectArrayPtr pDaily, LONG lOffset, const CODE_INFO* pCode,
                    int nDirection);
  int ConvBaseGMTTimeBase(LONG lOffset);
  int ConvBaseGMTTImeBaseS(LONG lOffset, const CODE_INFO* pCode, int nMode);
  int ConvBaseGMTTime(int nMode);
  void SetUseGMT(int nUse) { m_nUseGMT = nUse; }
  int GetUseGMT() const { return m_nUseGMT; }
  void SetBaseGMTTIme(LONG lOffset) { m_lBaseGMTTime = lOffset; }
  LONG GetBaseGMTTime() const { return m_lBaseGMTTime; }
  void SetLastDayIndex(int nIndex) { m_nLastDayIndex = nIndex; }
  int GetLastDayIndex() const { return m_nLastDayIndex; }
  void SetLastPriceChange(int nChange) { m_nLastPriceChange = nChange; }
  int GetLastPriceChange() const { return m_nLastPriceChange; }
  int IsRevisionData() const { return m_nRevised; }
  void SetRevisionFlag(int nFlag) { m_nRevised = nFlag; }

  // Fills a SysLangResultInput: the user identifier, and unless nMode is 1 the series
  // information and bars of every series of the engine window by number (99 the main
  // series' daily bars).
  void SetTivLangResultInfo(void* pInput, int nMode);

 protected:
  // The bar time on the x axis (start, end or market time by the axis mode).
  static LONGLONG BarTime(const DATA_OBJECT& bar);
  void FreePriceBands();

  CDataObjectArrayPtr m_pMainData;
  CDataObjectArrayPtr m_pDailyData;
  CString m_strCode;
  PRICE_MASTER m_PriceMaster;
  HOKA_BASIC m_HokaBasic;
  int m_nReferenceNo;
  int m_nUpdateStatus;
  int m_nAppendedCount;
  int m_nRemovedCount;
  LONG m_lRefLastDate;
  int m_nRevised;
  int m_nRefRevisionDone;
  DataInfo m_DataInfo;
  LONGLONG m_llLastTickTime;
  uint8_t m_bNoFormulaUpdate;
  CPtrArray m_PriceBands;
  CObList m_FormulaList;
  CString m_strMarketKind;
  int m_nUseGMT;
  LONG m_lBaseGMTTime;
  int m_nConvMode;
  LONGLONG m_llLastMarketTime;
  int m_nLastDayIndex;
  int m_nLastPriceChange;
};
