#pragma once
// The data objects a strategy is configured with: one per script object, each stored as one
// "Object" element (Name, Type and its own attributes) of the strategy document. Kinds:
//   0 Main, 1 Option, 2 InputVar, 3 MarketData, 4 Account, 7 Chart, 8 ChartEx, 9 Reference,
//   10 Library, 11 DataBase, 12 Excel, 13 DDE, 14 Grid, 15 MarketDataFX (5 and 6 are unused).
// CheckProperty and SaveObject report an incomplete setting in a message box with a numbered
// message (autoshared/messages.h). LoadObject raises the variant conversions' _com_error for a
// missing required attribute or a text that does not convert; the caller treats it as a failed
// load.
#include "platform/afx.h"
#include "platform/afxcoll.h"
#include "platform/msxml.h"

#ifndef AUTOSHARED_API
#define AUTOSHARED_API PLATFORM_EXPORT
#endif

namespace autoshared {

enum SpotObjectKind {
  SPOT_OBJECT_MAIN = 0,
  SPOT_OBJECT_OPTION = 1,
  SPOT_OBJECT_INPUTVAR = 2,
  SPOT_OBJECT_MARKETDATA = 3,
  SPOT_OBJECT_ACCOUNT = 4,
  SPOT_OBJECT_CHART = 7,
  SPOT_OBJECT_CHARTEX = 8,
  SPOT_OBJECT_REFERENCE = 9,
  SPOT_OBJECT_LIBRARY = 10,
  SPOT_OBJECT_DATABASE = 11,
  SPOT_OBJECT_EXCEL = 12,
  SPOT_OBJECT_DDE = 13,
  SPOT_OBJECT_GRID = 14,
  SPOT_OBJECT_MARKETDATAFX = 15,
};

class AUTOSHARED_API CBaseObject {
 public:
  explicit CBaseObject(const char* lpszClassName);
  CBaseObject(const CBaseObject& other);
  CBaseObject& operator=(const CBaseObject& other);
  virtual ~CBaseObject();

  virtual void SetObjectName(CString strName);
  virtual CString GetObjectName() const;
  virtual CString* GetObjectNamePtr();
  virtual void SetClassName(CString strName);
  virtual CString GetClassName() const;
  virtual void SetObjectID(int nID);
  virtual int GetObjectID() const;
  // Non-zero when the settings are complete; the base answers 0.
  virtual int CheckProperty();
  // Reads Name and Type (both required), then the kind's attributes; 1.
  virtual int LoadObject(IXMLDOMElementPtr pElement);
  // Appends an "Object" element with Name, Type and the kind's attributes and returns it; with
  // an empty name shows message 0 and returns null, adding nothing.
  virtual IXMLDOMElementPtr SaveObject(IXMLDOMDocument2Ptr pDocument, IXMLDOMElementPtr pParent);
  // Non-zero when both objects denote the same instrument; the base answers 0.
  virtual int Compare(CBaseObject* pOther);

  // A new object of the kind (the caller owns it), or null for a kind without a class.
  static CBaseObject* CreateObject(int nKind);

  // One attribute of a kind's table: a text member (a required one raises when it is missing)
  // or a number member (a missing one reads as its default), named from the base.
  struct ATTRIBUTE {
    const char* pszName;
    CString CBaseObject::*pText;
    int CBaseObject::*pNumber;
    bool bRequired;
    int nDefault;
  };

 protected:
  // The kind's attributes in their saved order, which LoadObject and SaveObject walk after Name
  // and Type; the base has none.
  virtual const ATTRIBUTE* Attributes(int& nCount) const;
  // Rows of a kind's table, over a member of the kind's class C.
  template <class C>
  static ATTRIBUTE TextAttribute(const char* pszName, CString C::*pText, bool bRequired = false) {
    return {pszName, static_cast<CString CBaseObject::*>(pText), nullptr, bRequired, 0};
  }
  template <class C>
  static ATTRIBUTE NumberAttribute(const char* pszName, int C::*pNumber, int nDefault = 0) {
    return {pszName, nullptr, static_cast<int CBaseObject::*>(pNumber), false, nDefault};
  }
  // A kind's table as Attributes answers it.
  template <size_t N>
  static const ATTRIBUTE* Table(const ATTRIBUTE (&table)[N], int& nCount) {
    nCount = static_cast<int>(N);
    return table;
  }
  // The Object element with Name and Type alone; null (after message 0) without a name.
  IXMLDOMElementPtr SaveNameAndType(IXMLDOMDocument2Ptr pDocument, IXMLDOMElementPtr pParent);

  int m_nObjectID;
  CString m_strObjectName;
  CString m_strClassName;
};

// ---- Small data objects ------------------------------------------------------------------------

class AUTOSHARED_API CBaseAccount : public CBaseObject {
 public:
  explicit CBaseAccount(const char* lpszClassName);
  CBaseAccount(const CBaseAccount&) = default;
  CBaseAccount& operator=(const CBaseAccount&) = default;

  CString GetAccountName() const { return m_strAccountName; }
  void SetAccountName(CString s) { m_strAccountName = s; }
  CString* GetAccountNamePtr() { return &m_strAccountName; }
  CString GetAccountNumber() const { return m_strAccountNumber; }
  void SetAccountNumber(CString s) { m_strAccountNumber = s; }
  CString* GetAccountNumberPtr() { return &m_strAccountNumber; }
  CString GetDisplayAccountNumber() const { return m_strDisplayAccountNumber; }
  void SetDisplayAccountNumber(CString s) { m_strDisplayAccountNumber = s; }
  CString* GetDisplayAccountNumberPtr() { return &m_strDisplayAccountNumber; }
  CString GetBrokerID() const { return m_strBrokerID; }
  void SetBrokerID(CString s) { m_strBrokerID = s; }

  int CheckProperty() override;

 protected:
  const ATTRIBUTE* Attributes(int& nCount) const override;

  CString m_strAccountName;
  CString m_strAccountNumber;
  CString m_strDisplayAccountNumber;
  CString m_strBrokerID;
};

class AUTOSHARED_API CBaseChart : public CBaseObject {
 public:
  explicit CBaseChart(const char* lpszClassName);
  CBaseChart(const CBaseChart&) = default;
  CBaseChart& operator=(const CBaseChart&) = default;

  CString GetChartID() const { return m_strChartID; }
  void SetChartID(CString s) { m_strChartID = s; }

  int CheckProperty() override;

 protected:
  const ATTRIBUTE* Attributes(int& nCount) const override;

  CString m_strChartID;
};

// The ODBC data source name, stored as attribute FilePath.
class AUTOSHARED_API CBaseDataBase : public CBaseObject {
 public:
  explicit CBaseDataBase(const char* lpszClassName);
  CBaseDataBase(const CBaseDataBase&) = default;
  CBaseDataBase& operator=(const CBaseDataBase&) = default;

  CString GetDSN() const { return m_strDSN; }
  void SetDSN(CString s) { m_strDSN = s; }

  int CheckProperty() override;

 protected:
  const ATTRIBUTE* Attributes(int& nCount) const override;

  CString m_strDSN;
};

// Ten items always (indexes 0 to 9); an index outside them raises the invalid-argument
// exception. Never copied.
class AUTOSHARED_API CBaseDDE : public CBaseObject {
 public:
  static constexpr int kItemCount = 10;
  explicit CBaseDDE(const char* lpszClassName);
  CBaseDDE(const CBaseDDE&) = delete;
  CBaseDDE& operator=(const CBaseDDE&) = delete;

  CString GetService() const { return m_strService; }
  void SetService(CString s) { m_strService = s; }
  CString GetTopic() const { return m_strTopic; }
  void SetTopic(CString s) { m_strTopic = s; }
  CString GetItem(int nIndex) const;
  void SetItem(int nIndex, CString strItem);

  int CheckProperty() override;
  int LoadObject(IXMLDOMElementPtr pElement) override;
  IXMLDOMElementPtr SaveObject(IXMLDOMDocument2Ptr pDocument, IXMLDOMElementPtr pParent) override;

 protected:
  const ATTRIBUTE* Attributes(int& nCount) const override;

  CString m_strService;
  CString m_strTopic;
  CStringArray m_arItems;
};

class AUTOSHARED_API CBaseExcel : public CBaseObject {
 public:
  explicit CBaseExcel(const char* lpszClassName);
  CBaseExcel(const CBaseExcel&) = default;
  CBaseExcel& operator=(const CBaseExcel&) = default;

  CString GetFilePath() const { return m_strFilePath; }
  void SetFilePath(CString s) { m_strFilePath = s; }
  int IsNewProcess() const { return m_bNewProcess; }
  void SetNewProcess(int b) { m_bNewProcess = b; }

  int CheckProperty() override;

 protected:
  const ATTRIBUTE* Attributes(int& nCount) const override;

  CString m_strFilePath;
  int m_bNewProcess = 0;
};

// The pop-up grid window a script fills.
class AUTOSHARED_API CBaseGrid : public CBaseObject {
 public:
  explicit CBaseGrid(const char* lpszClassName);
  CBaseGrid(const CBaseGrid&) = default;
  CBaseGrid& operator=(const CBaseGrid&) = default;

  int GetCols() const { return m_nCols; }
  void SetCols(int n) { m_nCols = n; }
  int GetRows() const { return m_nRows; }
  void SetRows(int n) { m_nRows = n; }
  int GetTopHeaders() const { return m_nTopHeaders; }
  void SetTopHeaders(int n) { m_nTopHeaders = n; }
  int GetDefHeight() const { return m_nDefHeight; }
  void SetDefHeight(int n) { m_nDefHeight = n; }

  int CheckProperty() override;

 protected:
  const ATTRIBUTE* Attributes(int& nCount) const override;

  int m_nCols = 5;
  int m_nRows = 5;
  int m_nTopHeaders = 1;
  int m_nDefHeight = 20;
};

// An external input variable: data type 0 hands the initial value as text, 1 as a number.
class AUTOSHARED_API CBaseInputVar : public CBaseObject {
 public:
  explicit CBaseInputVar(const char* lpszClassName);
  CBaseInputVar(const CBaseInputVar&) = default;
  CBaseInputVar& operator=(const CBaseInputVar&) = default;

  CString GetInitValue() const { return m_strInitValue; }
  void SetInitValue(CString s) { m_strInitValue = s; }
  int GetDataType() const { return m_nDataType; }
  void SetDataType(int n) { m_nDataType = n; }
  CString GetExplane() const { return m_strExplane; }
  void SetExplane(CString s) { m_strExplane = s; }

  int CheckProperty() override;

 protected:
  const ATTRIBUTE* Attributes(int& nCount) const override;

  CString m_strInitValue;
  int m_nDataType = 0;
  CString m_strExplane;
};

class AUTOSHARED_API CBaseLibrary : public CBaseObject {
 public:
  explicit CBaseLibrary(const char* lpszClassName);
  CBaseLibrary(const CBaseLibrary&) = default;
  CBaseLibrary& operator=(const CBaseLibrary&) = default;

  CString GetFilePath() const { return m_strFilePath; }
  void SetFilePath(CString s) { m_strFilePath = s; }

  int CheckProperty() override;
  // With an empty path shows message 41 and returns null (the element stays with Name and Type).
  IXMLDOMElementPtr SaveObject(IXMLDOMDocument2Ptr pDocument, IXMLDOMElementPtr pParent) override;

 protected:
  const ATTRIBUTE* Attributes(int& nCount) const override;

  CString m_strFilePath;
};

class AUTOSHARED_API CBaseReferenceData : public CBaseObject {
 public:
  explicit CBaseReferenceData(const char* lpszClassName);
  CBaseReferenceData(const CBaseReferenceData&) = default;
  CBaseReferenceData& operator=(const CBaseReferenceData&) = default;
};

class AUTOSHARED_API CBaseMainAPI : public CBaseObject {
 public:
  explicit CBaseMainAPI(const char* lpszClassName);
  CBaseMainAPI(const CBaseMainAPI&) = default;
  CBaseMainAPI& operator=(const CBaseMainAPI&) = default;
  // Names the object after its class ("Main"); the argument is not used.
  virtual void SetObjectDefName(int nUnused);
};

// ---- Market data objects -----------------------------------------------------------------------

// What MarketData and MarketDataFX share: the symbol and the previous days, weeks and months
// asked for; saved as the attributes of the kind's table, in its order.
class AUTOSHARED_API CBaseMarketData : public CBaseObject {
 public:
  explicit CBaseMarketData(const char* lpszClassName);
  CBaseMarketData(const CBaseMarketData&) = default;
  CBaseMarketData& operator=(const CBaseMarketData&) = default;

  CString GetItemCode() const { return m_strItemCode; }
  void SetItemCode(CString s) { m_strItemCode = s; }
  CString GetItemName() const { return m_strItemName; }
  void SetItemName(CString s) { m_strItemName = s; }
  CString GetShortCode() const { return m_strShortCode; }
  void SetShortCode(CString s) { m_strShortCode = s; }
  int IsPrevDay() const { return m_bPrevDay; }
  void SetPrevDay(int b) { m_bPrevDay = b; }
  int GetPrevDayCount() const { return m_nPrevDayCount; }
  void SetPrevDayCount(int n) { m_nPrevDayCount = n; }
  int IsPrevWeek() const { return m_bPrevWeek; }
  void SetPrevWeek(int b) { m_bPrevWeek = b; }
  int GetPrevWeekCount() const { return m_nPrevWeekCount; }
  void SetPrevWeekCount(int n) { m_nPrevWeekCount = n; }
  int IsPrevMonth() const { return m_bPrevMonth; }
  void SetPrevMonth(int b) { m_bPrevMonth = b; }
  int GetPrevMonthCount() const { return m_nPrevMonthCount; }
  void SetPrevMonthCount(int n) { m_nPrevMonthCount = n; }

  // Empties the symbol and every request of the kind (its own ones too).
  virtual void ClearRequests();
  // The symbol and the periods; 0 with the message of the first that fails.
  int CheckProperty() override;
  // 1 when the other (a MarketData or MarketDataFX object) has the same item code, with case.
  int Compare(CBaseObject* pOther) override;

 protected:
  CString m_strItemCode;
  CString m_strItemName;
  CString m_strShortCode;
  int m_bPrevDay = 0;
  int m_nPrevDayCount = 0;
  int m_bPrevWeek = 0;
  int m_nPrevWeekCount = 0;
  int m_bPrevMonth = 0;
  int m_nPrevMonthCount = 0;
};

class AUTOSHARED_API CBaseStock : public CBaseMarketData {
 public:
  explicit CBaseStock(const char* lpszClassName);
  CBaseStock(const CBaseStock&) = default;
  CBaseStock& operator=(const CBaseStock&) = default;

  CString GetExchagneCode() const { return m_strExchangeCode; }
  void SetExchangeCode(CString s) { m_strExchangeCode = s; }
  int IsInvestorDay() const { return m_bInvestorDay; }
  void SetInvestorDay(int b) { m_bInvestorDay = b; }
  int GetInvestorDayCount() const { return m_nInvestorDayCount; }
  void SetInvestorDayCount(int n) { m_nInvestorDayCount = n; }

  // The investor days too.
  void ClearRequests() override;
  int CheckProperty() override;

 protected:
  const ATTRIBUTE* Attributes(int& nCount) const override;

  CString m_strExchangeCode;
  int m_bInvestorDay = 0;
  int m_nInvestorDayCount = 0;
};

class AUTOSHARED_API CBaseFX : public CBaseMarketData {
 public:
  explicit CBaseFX(const char* lpszClassName);
  CBaseFX(const CBaseFX&) = default;
  CBaseFX& operator=(const CBaseFX&) = default;

  CString GetFDM() const { return m_strFDM; }
  void SetFDM(CString s) { m_strFDM = s; }

 protected:
  const ATTRIBUTE* Attributes(int& nCount) const override;

  CString m_strFDM;
};

// ---- ChartEx -----------------------------------------------------------------------------------

// Period kinds of the chart series.
enum { CHART_PERIOD_TICK_KIND = 0, CHART_PERIOD_SECOND_KIND = 1, CHART_PERIOD_MINUTE_KIND = 2 };

struct AUTOSHARED_API VAR_INFO {
  CString strName;
  CString strValue;
};

// One series of a ChartEx: the chart's own (Data1) or a reference's.
struct AUTOSHARED_API CHART_SERIES {
  CString strItemName;
  CString strItemCode;
  int nReqCount = 300;
  int nPeriod = 5;
  int nKind = 2;
  int nReqCountType = 0;
  int nReserved1 = 0;
  int nReserved2 = 0;
  int bModifiedStock = 0;
  int bGap = 0;
  int nMarketKind = -1;
  char szMarketCode[2] = {'1', '1'};
};

// A reference series (Data2 to Data11), used or not.
struct AUTOSHARED_API REFERENCE_INFO : CHART_SERIES {
  int bUse = 0;
};

struct AUTOSHARED_API INDICATOR_INFO {
  INDICATOR_INFO() = default;
  INDICATOR_INFO(const INDICATOR_INFO&) = delete;
  INDICATOR_INFO& operator=(const INDICATOR_INFO&) = delete;
  ~INDICATOR_INFO();
  int bUse = 0;
  int nKind = 0;
  CString strName;
  CPtrArray arVars;  // VAR_INFO*, owned
};

// The system records are packed: the script object copies them as blocks.
#pragma pack(push, 1)
struct COST_INFO {
  double dEnterCommission = 0;
  double dExitCommission = 0;
  double dEnterSlippage = 0;
  double dExitSlippage = 0;
  int nCommissionMethod = 0;
  int nSlippageMethod = 1;
  int nMinCommissionFlag = 0;
  double dMinCommission = 0;
};

struct STOP_LOSS {
  int nFlag = 0;
  int nMethod = 0;
  double dMaxLoss = 0;
  int nColor = 0;
};

struct STOP_TRAILING {
  int nFlag = 0;
  int nMethod = 0;
  int nTrailingMethod = 0;
  double dProfitRisk = 0;
  double dFloor = 0;
  int nColor = 0;
};

struct STOP_PROFITTARGET {
  int nFlag = 0;
  int nMethod = 0;
  double dProfitTarget = 0;
  int nColor = 0;
};

struct STOP_INACTIVITY {
  int nFlag = 0;
  int nMethod = 0;
  int nPeriod = 0;
  double dMinChange = 0;
  int nColor = 0;
};

struct STOP_ENDOFDAY {
  int nFlag = 0;
  int nTime = 0;
  int nColor = 0;
};

// The system block the ChartEx script object copies as it stands: the trade-size members,
// the costs, the two stop timings and the five stops, in this order without gaps.
struct CHARTEX_SYSTEM_BLOCK {
  int nPyramiding = 0;
  int nMaxOpenEntries = 20;
  int nMaxOpenContracts = 100000;
  int nContractsFlag = 0;
  int nContracts = 1;
  double dCapital = 100000000.0;
  int nUnitContracts = 1;
  COST_INFO cost;
  int nStopTiming = 0;
  int nStopTimingEndOfDay = 0;
  STOP_LOSS stopLoss;
  STOP_TRAILING stopTrailing;
  STOP_PROFITTARGET stopProfitTarget;
  STOP_INACTIVITY stopInactivity;
  STOP_ENDOFDAY stopEndOfDay;
};
#pragma pack(pop)

// A computed chart: a main series (Data1), up to ten reference series (Data2 to Data11), the
// indicators and an optional trading system. Owns every record of its lists. Never copied.
class AUTOSHARED_API CBaseChartEx : public CBaseObject {
 public:
  static constexpr int kMaxReferences = 10;
  explicit CBaseChartEx(const char* lpszClassName);
  CBaseChartEx(const CBaseChartEx&) = delete;
  CBaseChartEx& operator=(const CBaseChartEx&) = delete;
  ~CBaseChartEx() override;

  CString GetItemName() const { return m_series.strItemName; }
  void SetItemName(CString s) { m_series.strItemName = s; }
  CString GetItemCode() const { return m_series.strItemCode; }
  void SetItemCode(CString s) { m_series.strItemCode = s; }
  int GetReqCount() const { return m_series.nReqCount; }
  void SetReqCount(int n) { m_series.nReqCount = n; }
  int GetPeriod() const { return m_series.nPeriod; }
  void SetPeriod(int n) { m_series.nPeriod = n; }
  int GetKind() const { return m_series.nKind; }
  void SetKind(int n) { m_series.nKind = n; }
  int GetReqCountType() const { return m_series.nReqCountType; }
  void SetReqCountType(int n) { m_series.nReqCountType = n; }
  int IsModifiedStock() const { return m_series.bModifiedStock; }
  void SetModifiedStock(int b) { m_series.bModifiedStock = b; }
  int IsGap() const { return m_series.bGap; }
  void SetGap(int b) { m_series.bGap = b; }
  int GetMarketKind() const { return m_series.nMarketKind; }
  void SetMarketKind(int n) { m_series.nMarketKind = n; }
  CString GetSystemName() const { return m_strSystemName; }
  void SetSystemName(CString s) { m_strSystemName = s; }
  int IsUseSystem() const { return m_bUseSystem; }
  void SetUseSystem(int b) { m_bUseSystem = b; }
  int GetSystemKind() const { return m_nSystemKind; }
  void SetSystemKind(int n) { m_nSystemKind = n; }
  CPtrArray* GetSystemVarArray() { return &m_arSystemVars; }
  int GetPyamiding() const { return m_system.nPyramiding; }
  void SetPyamiding(int n) { m_system.nPyramiding = n; }
  int GetMaxOpenEntries() const { return m_system.nMaxOpenEntries; }
  void SetMaxOpenEntries(int n) { m_system.nMaxOpenEntries = n; }
  int GetMaxOpenContracts() const { return m_system.nMaxOpenContracts; }
  void SetMaxOpenContracts(int n) { m_system.nMaxOpenContracts = n; }
  int GetContractsFlag() const { return m_system.nContractsFlag; }
  void SetContractsFlag(int n) { m_system.nContractsFlag = n; }
  int GetContracts() const { return m_system.nContracts; }
  void SetContracts(int n) { m_system.nContracts = n; }
  double GetCapital() const { return m_system.dCapital; }
  void SetCapital(double d) { m_system.dCapital = d; }
  int GetUnitcontracts() const { return m_system.nUnitContracts; }
  void SetUnitcontracts(int n) { m_system.nUnitContracts = n; }
  COST_INFO* GetCostInfo() { return &m_system.cost; }
  int GetStopTiming() const { return m_system.nStopTiming; }
  void SetStopTiming(int n) { m_system.nStopTiming = n; }
  int GetStopTimingEndOfDay() const { return m_system.nStopTimingEndOfDay; }
  void SetStopTimingEndOfDay(int n) { m_system.nStopTimingEndOfDay = n; }
  STOP_LOSS* GetStopLoss() { return &m_system.stopLoss; }
  STOP_TRAILING* GetStopTraling() { return &m_system.stopTrailing; }
  STOP_PROFITTARGET* GetStopProfitTarget() { return &m_system.stopProfitTarget; }
  STOP_INACTIVITY* GetStopInactivity() { return &m_system.stopInactivity; }
  STOP_ENDOFDAY* GetStopEndOfDay() { return &m_system.stopEndOfDay; }
  // The whole system block, for the script object's block copies.
  CHARTEX_SYSTEM_BLOCK* GetSystemBlock() { return &m_system; }
  CPtrArray* GetRefDataArray() { return &m_arReferences; }
  CPtrArray* GetIndicatorArray() { return &m_arIndicators; }

  int CheckProperty() override;
  int LoadObject(IXMLDOMElementPtr pElement) override;
  IXMLDOMElementPtr SaveObject(IXMLDOMDocument2Ptr pDocument, IXMLDOMElementPtr pParent) override;

 private:
  int CheckPeriod(int nData, int nKind, int nPeriod);

 protected:
  CHART_SERIES m_series;  // Data1
  CString m_strSystemName;
  int m_bUseSystem = 0;
  int m_nSystemKind = 0;
  CPtrArray m_arSystemVars;  // VAR_INFO*
  CHARTEX_SYSTEM_BLOCK m_system;
  CPtrArray m_arReferences;  // REFERENCE_INFO*
  CPtrArray m_arIndicators;  // INDICATOR_INFO*
};

// ---- Option ------------------------------------------------------------------------------------

struct AUTOSHARED_API SPOT_OPTIONGOODS {
  CString strCode;
  CString strName;
  CString strGoods;
  CStringArray arMonthly;  // "month;underlying" per contract month
};

// The option product: starts from the default product of the option table (".\autostudio.ipc"
// [IPC] OptionTable names the file in the Spot folder, section "Option", keys DefCode and
// DefMonthly). Never copied.
class AUTOSHARED_API CBaseOptionData : public CBaseObject {
 public:
  explicit CBaseOptionData(const char* lpszClassName);
  CBaseOptionData(const CBaseOptionData&) = delete;
  CBaseOptionData& operator=(const CBaseOptionData&) = delete;

  CString GetCode() const { return m_goods.strCode; }
  void SetCode(CString s) { m_goods.strCode = s; }
  CString GetName() const { return m_goods.strName; }
  void SetName(CString s) { m_goods.strName = s; }
  CString GetGoods() const { return m_goods.strGoods; }
  void SetGoods(CString s) { m_goods.strGoods = s; }
  // The whole list: the count, "|", then each entry followed by "|".
  CString GetMonthly() const;
  // Replaces the list from a whole-list text. A negative count gives an empty list; a count
  // above the number of '|' in the text is cut to that number.
  void SetMonthly(CString strMonthly);
  CString GetMonthly(int nIndex) const;
  void SetMonthly(int nIndex, CString strMonth);
  // The second ';' field of an entry.
  CString GetUnderlying(int nIndex) const;
  SPOT_OPTIONGOODS* GetOptionGoods() { return &m_goods; }

  int CheckProperty() override;
  int LoadObject(IXMLDOMElementPtr pElement) override;
  IXMLDOMElementPtr SaveObject(IXMLDOMDocument2Ptr pDocument, IXMLDOMElementPtr pParent) override;

 protected:
  SPOT_OPTIONGOODS m_goods;
};

}  // namespace autoshared
