#pragma once
// The formula engine's facade: one CSysLang holds one formula, compiles or loads it, takes
// the series of a run and runs it in full, for the last bar again or over appended bars,
// giving back plot, search or strategy results, parameters, drawing objects and messages.
// When the formula reads reference series the run walks the merged time line of all series
// (the global time table) and every data set is read through its convert table.
//
// Each instance is used by one thread at a time; compiles of all instances are serialised
// by the library's lock, bar calculation runs outside it.
#include <cstdint>

#include "formulacore/engine.h"

class CPtrArray;
class CStrategy;
struct APPRAISAL_PROFIT;
struct STRATEGY_REPORT;
struct TRADE_INFO;

// A list of bar indexes by global index; -1: no bar yet.
struct XA_INTLIST_S {
  int32_t* items;
  int32_t last;  // index of the last entry, -1 when empty
  int32_t capacity;
};
enum { kIntListStart = 2048 };
// Frees the buffer; the list is then empty without one.
FORMULACORE_API void IntListFree(XA_INTLIST_S* list);
// Appends; the capacity doubles when full (2048 at first). 0, or 12 with the list as it was.
FORMULACORE_API int IntListAppend(XA_INTLIST_S* list, int32_t value);
inline int32_t IntListCount(const XA_INTLIST_S* list) { return list ? list->last + 1 : 0; }

// One plot's results, indexed by main bar.
struct SysLangPlotResults {
  int32_t number;  // 1-based
  CString name;
  int32_t extra;
  CArrayEx<PLOT_RESULT>* results;
};
// The search result, indexed by main bar.
struct SysLangSearchResults {
  CArrayEx<SEARCH_RESULT>* results;
};

struct SysLangState;

class FORMULACORE_API CSysLang {
 public:
  CSysLang();
  CSysLang(const CString& name, int kind, const CString& text);
  ~CSysLang();
  CSysLang(const CSysLang&) = delete;
  CSysLang& operator=(const CSysLang&) = delete;

  // Kinds: 1 indicator or ShowMe, 2 signal or strategy, 3 search, 4 user function,
  // 6 PaintBar; other values are kept as 0.
  void Init(const CString& name, int kind, const CString& text);
  void Init(const CString& name, int kind, const char* code, int codeLength);
  // Result type 'N', 'B', 'S' or 'V'; dialect 1 the first, 2 the second. 1 on success, 0 on
  // failure or when already compiled.
  int Parse(int resultType, int dialect);
  int Load(int reserved, int dialect);
  int ParseInput();
  const char* GetBinCode(int& length);

  CPtrArray* GetParameter();  // _I_PARAMETER
  int SetParameter(CPtrArray* values);
  int SetParameter(const _I_PARAMETER* values, int count);

  int SetData(SysLangResultInput* input);
  // Runs the formula: SysLangPlotResults (kinds 1, 6), SysLangSearchResults (kind 3) or the
  // strategy's result; null with the run-time error text on failure.
  CPtrArray* GetResult(SysLangResultInput* input);
  CPtrArray* GetResult();
  CPtrArray* ReturnResult();
  int IsNecessaryUpdate();
  // The strategy's positions (POSITION_INFO) and report, as GetResult checks.
  CPtrArray* GetSystemPositionInfo();
  STRATEGY_REPORT* GetStrategyReport();
  CStrategy* GetStrategy();
  void SetTradeInfo(TRADE_INFO info);
  int GetEnterExitFee(double& entryCost, double& exitCost, double entryPrice, double exitPrice,
                      TRADE_INFO info);
  void GetApprasalProfit(APPRAISAL_PROFIT* out, int side, double entryPrice, double exitPrice,
                         TRADE_INFO info, int contracts);
  int64_t GetEstimatedStops();

  CPtrArray* GetGTime();  // int64_t pointers into the bars
  // The convert table of data set n (1..99), null when none was built.
  const XA_INTLIST_S* GetConvertTable(int n) const;
  int GetBneedCvt() const;
  CData* GetData();
  uint32_t GetResultMode() const;
  SysDrawObject* GetSysDrawObject();
  int IsSkipDrawObj() const;
  AccountInfo* GetAccountInfo();
  void SetAccountInfo(AccountInfo* info);
  CString GetUserID() const;
  CPtrArray* GetErrorInfo();  // ERROR_INFO
  const char* GetRuntimeError() const;
  CArrayEx<PLOT_INFO>* GetPlotInfo();
  CPtrArray* GetUserFuncNameList();
  int NeedDaliyData() const;
  SpecialFuncInfo* GetSpecialFuncInfo();
  SpecialFuncInfo* GetSFI() { return GetSpecialFuncInfo(); }
  void SetPriority(int priority);
  int GetPriority() const;
  SysLangOutDevice* GetOutDevice();
  void SetOutDevice(SysLangOutDevice device);
  // Sends one record to the output device's window (WM_COPYDATA of that kind, blocking, at
  // most 500 ms). After a send times out nothing more goes to that window until the next
  // full run.
  void SendOutDevice(int kind, const char* data, int length);
  void SetExtDrawingObject(DrawingObject* objects);
  DrawingObject* GetIntDrawingObject();
  // The engine's generator behind Random, seeded by SetOutDevice: a value in [0, 1).
  double NextRandom();
  XA_MACHINE_S* GetMachine();

  // Time tables of multi-data runs.
  int MakeGlobalTable();
  int AppendGlobalTable(int& first);
  int MakeGlobalTime(CPtrArray& table, const XA_EXTDATA_REQUEST_S* request);
  int MakeConvertTable(int start, int end);
  void MakeConvertTableToCurrrent(int g);
  void MakeConvertTableToNext(int g, int n);
  void RestoreConvertTable(int g);
  int _findIndexInGTime(int64_t key);

  // Process-wide.
  static void SetLocalLanguage(int id);
  static void SetChartInfo(const ChartInfo* info);
  static int GetChartInfoSlot();
  static int IsEqual(double a, double b);
  static int IsGreatThan(double a, double b);
  static int IsLessThan(double a, double b);
  static int IsReservedWord(const CString& word);
  static int IsFunction(const CString& word) { return IsReservedWord(word); }
  static int32_t GetDate(int64_t key) { return TimeKeyDate(key); }
  static int32_t GetTime(int64_t key) { return TimeKeyTime(key); }
  static int32_t GetMsec(int64_t key) { return TimeKeyMsec(key); }
  static int AddUserfunctionFolder(const CString& folder);
  static void ResetUserFunctionFolder();
  static CString GetUserFunctionBody(const char* name, char& flag1, char& flag2);

 private:
  CPtrArray* Run(SysLangResultInput* input);
  SysLangState* m_state;
};
