#pragma once
// The formula executor and the strategy's signal merger. The executor owns one engine: it
// registers the user-function folder, compiles a descriptor's formula with the engine kind
// and the text or compiled code of its kind, converts between the descriptor's inputs and
// the engine's parameters, and forwards runs and result queries to the engine. The merger
// is in signalmerge.h.
#include <vector>

#include "formulacore/engine.h"
#include "formulaui/manager.h"
#include "formulaui/signalmerge.h"

class CSysLang;
class CStrategy;
struct APPRAISAL_PROFIT;
struct STRATEGY_REPORT;
struct TRADE_INFO;

// The parameter types of a user function's first five inputs.
struct USERFUNCTION {
  int32_t parameterTypes[5];
};

class FORMULAUI_API CExecuteLang {
 public:
  // Registers the user-function folder of the program folder and creates the engine.
  CExecuteLang();
  virtual ~CExecuteLang();
  CExecuteLang(const CExecuteLang&) = delete;
  CExecuteLang& operator=(const CExecuteLang&) = delete;

  // Compiles the descriptor's formula (kinds 1 to 7; 0 at once for others); nMode 1 also
  // hands the descriptor's inputs to the engine (never for user functions). Print output
  // goes to the formula editor, with hWnd as the owner. 1 on success, 0 with the messages
  // in GetErrorInfo.
  int ParseExecute(_FORMULA_BASICINFO* pInfo, int nMode, HWND hWnd);
  // ParseExecute with the descriptor's formula compiled before: its code is loaded, not
  // compiled again, and only read.
  int LoadExecute(_FORMULA_BASICINFO* pInfo, const struct CompiledFormula& compiled, int nMode, HWND hWnd);
  void Init(const CString& name, int nKind, const CString& text);
  void Init(const CString& name, int nKind, const char* code, int codeLength);
  int Parse(int nReturnType, int nDialect);
  int GetEngineKind() const { return m_nKind; }

  // Inputs: FormulaInput lists of the descriptor, _I_PARAMETER of the engine.
  int GetParameter(CPtrArray* pInputs);
  int SetParameter(CPtrArray* pInputs);
  int SetParameter(_I_PARAMETER* pParameters, int nCount);
  int GetUserParameter(USERFUNCTION* pFunction);
  // One OptimizeInput per input (value and end the value read as a number, start and step 1).
  static int CopySimulationParameter(CPtrArray* pOptimize, CPtrArray* pInputs);

  void SetTradeInfo(TRADE_INFO info);
  int SetData(SysLangResultInput* pInput);
  CPtrArray* GetResult(SysLangResultInput* pInput);
  CPtrArray* GetResult();
  CPtrArray* GetResultData() const { return m_pResult; }
  CArrayEx<PLOT_INFO>* GetPlotInfo();
  CPtrArray* GetSystemPositionInfo();
  STRATEGY_REPORT* GetStrategyReport();
  // ERROR_INFO records of the last compile or run, or null when there are none.
  virtual CPtrArray* GetErrorInfo();
  // The run-time error text of the last run, or null.
  virtual LPCSTR GetRuntimeError();
  SpecialFuncInfo* GetSpecialFuncInfo();
  // The names of the user functions the compiled formula calls.
  CStringList* GetUserFuncNameList();
  int NeedDaliyData();
  int64_t GetEstimatedStops();
  const char* GetBinCode(int& nLength);
  int GetBneedData2();
  void GetApprasalProfit(APPRAISAL_PROFIT* pOut, int nSide, double dEntry, double dExit, TRADE_INFO info,
                         int nContracts);
  void SetPriority(int nPriority);
  void SetExtDrawingObject(DrawingObject* pObjects);
  DrawingObject* GetIntDrawingObject();
  void SetAccountInfo(AccountInfo* pInfo);
  AccountInfo* GetAccountInfo();
  CSysLang* GetEngine() const { return m_pEngine; }

  static void SetLocalLanguage(int nLanguage);
  static void SetChartInfo(const ChartInfo* pInfo);
  static int IsEqual(double a, double b);
  static int IsGreatThan(double a, double b);
  static int IsLessThan(double a, double b);
  static int IsReservedWord(const CString& word);
  static int IsFunction(const CString& word);
  static int AddUserfunctionFolder(const CString& folder);
  static void ResetUserFunctionFolder();

 private:
  int SetInputs(CPtrArray* pInputs, bool bInternal);
  int Execute(_FORMULA_BASICINFO* pInfo, const char* pCode, int nCodeLength, int nMode, HWND hWnd);

  CSysLang* m_pEngine;
  CPtrArray* m_pResult = nullptr;
  int m_nKind = 0;
  CStringList m_functions;
  bool m_bLoaded = false;  // by LoadExecute, with the compile's user functions
  std::vector<CString> m_loadedFunctions;
};

// A formula compiled once for many engines (the optimiser's back-tests): its code and the
// user functions it calls, shared read-only by every engine that loads it.
struct FORMULAUI_API CompiledFormula {
  std::vector<char> code;
  std::vector<CString> functions;
  // Compiles the descriptor's formula; false when it does not compile to code.
  bool Compile(_FORMULA_BASICINFO* pInfo);
};
