#pragma once
// A strategy's trade settings: the record SYSTRADE_SETUP (its middle run is the back-test's
// TRADE_INFO, handed to the formula runtime whole), the account entries of multi-account
// orders, the profit-chart settings it carries, and the settings file .\TivSysTrade.ini with
// its defaults by kind of market.
#include <cstddef>
#include <cstdint>

#include "formulacore/backtest.h"
#include "platform/afxcoll.h"
#include "platform/afxstr.h"
#include "stratengine/series.h"

#ifndef STRATENGINE_API
#define STRATENGINE_API PLATFORM_EXPORT
#endif

struct _FORMULA_BASICINFO;

// One account of multi-account orders; made with new, freed by RemoveAllAccountInfo. The
// password is held in memory only and wiped before the entry is freed.
struct M_ACCOUNT_INFO {
  int32_t Confirmed = 0;  // 1 once the host confirmed the password
  CString Number;
  CString AccountName;
  CString Password;
  int32_t Quantity = 0;  // 0 or less: not set
  double Reserved = 0;
  char Kind = '1';  // '1' eligible for multi-account orders
  int32_t KindValue = 0;
};

// How the profit chart under a back-tested strategy is drawn (64 bytes, by value).
#pragma pack(push, 1)
struct PROFITCHART_INFO {
  int32_t DrawProfit;
  int32_t ViewEntryExit;
  int32_t DisplaySignal;  // 0 all profits, 1 those joining entry and exit
  int32_t ChartKind;      // 0 line, 1 columns, 2 dotted line
  int32_t LineStyle;
  int32_t ChartColor;
  int32_t LineWeight;
  int32_t ProfitColor;
  int32_t LossColor;
  int32_t BaseLine;
  int32_t BaseLineColor;
  int32_t yStyle;  // 0 all data, 1 the visible screen, 2 the bounds below
  double MinValue;
  double MaxValue;
};
#pragma pack(pop)
static_assert(sizeof(PROFITCHART_INFO) == 64, "profit chart settings travel by value");

// The defaults for new profit charts, from .\SimulationSetup.ini section ProfitChartSetting.
STRATENGINE_API void GetProfitChartDefault(PROFITCHART_INFO& info);
// The same keys written back from the record.
STRATENGINE_API void SaveProfitChartDefault(const PROFITCHART_INFO& info);

struct SYSTRADE_ALERTSOUND {
  int32_t OnOff = 0;
  CString File;
};

// A strategy's trade settings. Copies duplicate the texts and share AccountList and ExtInfo
// with their source; the final owner frees the list (RemoveAllAccountInfo, then the array)
// and ExtInfo.
struct SYSTRADE_SETUP {
  CPtrArray* AccountList = nullptr;  // M_ACCOUNT_INFO; entry 0 is the single-account mode's
  int32_t Excute = 0;  // 0 test only, 1 order after an alert, 2 automatic order
  int32_t EnterPrice = 0;  // price kinds of entry and exit orders (host's item values)
  int32_t ExitPrice = 0;
  SYSTRADE_ALERTSOUND AlertSounds[4];
  // Quantity rule to the same-day exit: ContractsFlag = Trade.SizingMethod, Count =
  // FixedContracts, Capital = TradeAmount, the pyramiding kind, count and amount,
  // UnitContract = ContractUnit, the costs and their units, ForceExit = StopTiming, and the
  // forced exits with their colours in the stops' Option fields.
  TRADE_INFO Trade = {};
  int32_t Start = 0;  // 0 every signal starts ordering, 1 entry signals only
  int32_t Reserved[4] = {};
  int32_t SmsOn = 0;
  int32_t MultiAccount = 0;
  PROFITCHART_INFO ProfitChart = {};
  int32_t GroupIndex = 0;  // mail notice group
  int32_t Mail = 0;
  CString SignalKey;
  // The host's additional order settings (a ::operator new block), owned by the record's owner.
  void* ExtInfo = nullptr;
};

// What every strategy object holds: its formula's name and file, its main code, its trade
// settings, the order right and its run state.
struct SYSTRADE_INFO {
  CString Name;
  CString FilePath;
  CODE_INFO CodeInfo = {};
  SYSTRADE_SETUP Setup;
  char OrderRight = '0';  // '1' when the alert and automatic order modes may be used
  // Run state, the strategy object's own.
  char RunFlags[3] = {};
  // [0] the trade-start flag; [1] the signal kind, which the chart reads (0 and 3 show no
  // signal bars); [2] reserved.
  int32_t RunState[3] = {};
};

// The costs the host remembers for a code (host actions 104 read, 105 keep).
#pragma pack(push, 1)
struct SYSTRADE_COST_INFO {
  uint32_t CodeReference;  // the code record's reference to its symbol-master record
  double EnterCost;
  double ExitCost;
  double EnterSlippage;
  double ExitSlippage;
  int32_t CostMethod;
  int32_t SlippageMethod;
};
#pragma pack(pop)
static_assert(sizeof(SYSTRADE_COST_INFO) == 44, "host record");
static_assert(sizeof(TRADE_INFO) == 224 && offsetof(TRADE_INFO, PyramidingMode) == 20 &&
                  offsetof(TRADE_INFO, EntryLimit) == 24 && offsetof(TRADE_INFO, ContractLimit) == 28,
              "the trade block is handed to the runtime whole, pyramiding at bytes 20, 24 and 28");

enum : int { kHostActionReadCosts = 104, kHostActionKeepCosts = 105 };

// The account list's copies and frees are the trade page's (CSystemSettingMemePage,
// stratengine/tradepage.h).

// The chart host's operations the settings use.
class STRATENGINE_API CSysTradeSettingHost {
 public:
  virtual ~CSysTradeSettingHost();
  virtual long TivSetEXTAction(int nAction, void* pData) = 0;
  virtual void TivSetSaveDefaultEXParam(void* pExtInfo) = 0;
};

// The settings file's loading and saving for one record being edited, with the defaults.
class STRATENGINE_API CSysTradeSettingFile {
 public:
  CSysTradeSettingFile();
  ~CSysTradeSettingFile();
  CSysTradeSettingFile(const CSysTradeSettingFile&) = delete;
  CSysTradeSettingFile& operator=(const CSysTradeSettingFile&) = delete;

  static const char* const kFileName;  // ".\TivSysTrade.ini"

  // Every field to its record default; AccountList, MultiAccount, ExtInfo, SignalKey and
  // the reserved ints after Start are left as they are.
  static void SetDefaultSysTradeInfo(SYSTRADE_SETUP* pSetup);
  static const char* GetSavedKind();  // "SYSSETTING_OTHER"
  // The defaults by settings kind; an unknown kind leaves the commission as it is.
  static void GetDefaultCost(double& dCost, const char* lpszKind);
  static void GetDefaultSlippage(double& dSlippage, const char* lpszKind);
  static void GetDefaultSlippageMethod(int& nMethod, const char* lpszKind);

  // The context of a load or save: the code record (copied), the chart type (0 trading),
  // the ex-pop mode, the host (not owned) and the strategy formula (not owned).
  void SetCodeInfo(const CODE_INFO* pCode);
  void SetChartType(int nType) { m_nChartType = nType; }
  void SetExPopMode(BOOL bExPop) { m_bExPop = bExPop; }
  void SetHost(CSysTradeSettingHost* pHost) { m_pHost = pHost; }
  void SetFormula(_FORMULA_BASICINFO* pFormula) { m_pFormula = pFormula; }

  // 1 when the code text (the record's first 40 bytes) holds any non-zero byte.
  int IsSettingCode() const;
  void LoadParam(const char* lpszKind);
  // Writes the record's keys in one replacement of the file, then hands the extra block and
  // the costs to the host; FALSE (the last error set) when the file was not replaced, which
  // then stays as it was.
  BOOL SaveParam(const char* lpszKind);
  SYSTRADE_SETUP* GetSysTradeSetup() { return &m_setup; }

 private:
  SYSTRADE_COST_INFO CostRecord() const;

  SYSTRADE_SETUP m_setup;
  unsigned char m_code[sizeof(CODE_INFO)];
  int m_nChartType = 1;
  BOOL m_bExPop = FALSE;
  CSysTradeSettingHost* m_pHost = nullptr;
  _FORMULA_BASICINFO* m_pFormula = nullptr;
};

// Overwrites a text's characters before it is let go.
STRATENGINE_API void WipeText(CString& text);
