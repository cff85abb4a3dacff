#pragma once
// The engine's bases: CBaseObject under every object drawn on a strategy chart, CFormulaBase
// under every formula object (its formula descriptor, the executor compiled from it, its
// display and test modes, reloading and renaming), and CStructManager, the static access to a
// descriptor's kind parts and the loading of formula files for chart objects. Bars live in the
// formula runtime's CArrayEx of DATA_OBJECT (formulacore/engine.h).
#include "formulacore/engine.h"
#include "formulaui/manager.h"
#include "platform/afxwin.h"

#ifndef STRATENGINE_API
#define STRATENGINE_API PLATFORM_EXPORT
#endif

class CExecuteLang;
class CStockBase;
struct CODE_INFO;

// The bar array of every price series.
using CDataObjectArray = CArrayEx<DATA_OBJECT>;

// Message codes of the engine's formula failures (texts in Table\TivError*.txt).
enum : UINT {
  TIVMSG_FORMULA_PASSWORD_IN_USE = 8014,  // a protected formula applied without its password
  TIVMSG_FORMULA_LOAD_BASE = 42100,       // + (-1 - loader result) for results -1 to -10
  TIVMSG_FORMULA_CHANGED = 42096,         // "%1 "%2" changed", a reload after a rename failed
  TIVMSG_FORMULA_COMPILE = 42120,         // "%1": the first compile message
  TIVMSG_STRATEGY_MERGE_FAILED = 61186,   // string: a composite strategy's signal cannot be used
  TIVMSG_STRATEGY_INPUTS_CHANGED = 61187  // string: a strategy's inputs changed in its file
};

// The message of a formula loader result: 0 for success, 42100 to 42108 for -1 to -9, 8014
// for -10 in mode 1 (loading without a prompt) and 42109 otherwise; -1 for any other result
// (a formula that is simply not loaded).
STRATENGINE_API int FormulaLoadResultMessage(int nResult, int nMode);

// The signed-in user's identifier handed to the formula manager: the first 20 characters of
// the user information with trailing blanks removed (empty until the host sets it).
STRATENGINE_API void SetEngineUserInfo(LPCSTR lpszUserInfo);
STRATENGINE_API CString GetEngineUserIdentifier();

class STRATENGINE_API CBaseObject : public CObject {
  DECLARE_DYNAMIC(CBaseObject)
 public:
  CBaseObject();
  ~CBaseObject() override;
  // The strategy part and the formula part of the object; null here.
  virtual void* GetSystemBaseObject();
  virtual void* GetFormulaBaseObject();
};

// A mix-in beside CBaseObject in the formula objects of a chart. Copies share the executor
// and the kind block of the formula (they are not duplicated); the last copy that holds them
// frees them.
class STRATENGINE_API CFormulaBase {
 public:
  CFormulaBase();
  CFormulaBase(const CFormulaBase& other);
  CFormulaBase& operator=(const CFormulaBase& other);
  virtual ~CFormulaBase();

 protected:
  virtual void Reserved1();
  virtual void Reserved2();

 public:
  virtual _FORMULA_BASICINFO* GetSelectFormula();
  virtual int NotifyStockDynamicListChange(int nMode);
  virtual int ModifyCheckFormula();
  virtual int UpdateStockDynamicList(int nMode, int nCount, int nFlag);
  virtual void ModifyChartInfo(const char* lpszInfo);
  virtual void SetDefaultInfo();
  virtual FormulaHeader* GetFormulaHeader();

  void SetHideMode(int nMode) { m_nHideMode = nMode; }
  int GetHideMode() const { return m_nHideMode; }
  void SetTestMode(char chMode) { m_chTestMode = chMode; }
  char GetTestMode() const { return m_chTestMode; }
  void SetFormResult(CPtrArray* pResult) { m_pFormResult = pResult; }
  CPtrArray* GetFormResult() const { return m_pFormResult; }
  CExecuteLang* GetActiveExecuteLang() const { return m_pExecuteLang; }
  CString GetFormulaPath() const { return m_SelectFormula.path; }
  // The executor's user-function names, or null without an executor.
  CStringList* GetUserFunctionList();
  // The path becomes lpszPath and the name its file name without folder and extension.
  void RenamePath(const char* lpszPath);

  // The formula manager's load of the record (kind: verified formulas only; mode: 1 loads
  // without a password prompt): 1 loaded, 0 not loaded; loader failures throw CTivException.
  static int LoadFormula(_FORMULA_BASICINFO* pRecord, int nKind, int nMode);
  // The executor's first compile message as CTivException 42120; returns when there is none.
  static void ThrowParseExecuteLangErrorMsg(void* pExecuteLang);
  // The executor's run-time error as a general CTivException; returns when there is none.
  static void ThrowGetResultExecuteLangErrorMsg(void* pExecuteLang);
  // The runtime's data compression and bar interval of a chart kind, period kind and period.
  static void GetDataCompressAndBarInterval(int nChartKind, int nPeriodKind, int nPeriod, int& nCompression,
                                            int& nInterval);
  // The same for the object's series (its chart kind, period kind and period); both are left
  // as they are without a series.
  void GetDataCompressAndBarInterval(int& nCompression, int& nInterval);
  // The code record's sub-category; -1 without a record.
  static void GetSubCategory(int& nOut, void* pCodeInfo);
  // The code record's base price unit and price unit; both are left as they are without a record.
  static void GetBasePriceUnit(double& dBase, double& dUnit, void* pCodeInfo);
  // Empties pOut (as RemoveHokaUnitArray) and appends a 16-byte copy of each of the record's
  // price bands (the band count clamped to 0 to 15); returns 1.
  static int MakeHokaUnitArray(const CODE_INFO* pInfo, CPtrArray* pOut);
  // Frees the band records from the last to the first and empties the array.
  static void RemoveHokaUnitArray(CPtrArray* pArray);

  // -1 when a < b, 0 when a > b, 1 when equal.
  int IsEqualDateTime(double a, double b);
  virtual int GetDateTimeToFormulaInfo(double dDateTime, void* pInfo, CPtrArray* pList, int& nIndex);
  virtual void UpdateFormulaResultList(CPtrArray* pOld, CPtrArray* pNew, int nCount);
  // Drops the first nCount entries of each result item's value array.
  void DeleteFormulaResultListItems(CPtrArray* pResults, int nCount);

  // Carries the user's settings of the current formula over to a freshly loaded record.
  void SetFormulaParam(_FORMULA_BASICINFO* pFresh);
  // Reloads the formula saved again at lpszPath: 1 done, 0 failed (a failure is shown).
  int ReloadFormula(const char* lpszPath);
  // The same for a formula saved under the new path lpszPath; a failure throws 42096.
  void ReloadChartInfo(const char* lpszPath);
  // The state of the formula's file for the charts: 0 nothing to do, 1 changed, 2 deleted,
  // 3 unreadable (also without a formula header).
  int CheckFormulaChartInfoState();

 protected:
  // Takes the fresh record as the selected formula and, when an executor exists, compiles it
  // anew; bCarried tells whether the user's settings were carried over.
  void TakeReloaded(_FORMULA_BASICINFO& fresh, bool bCarried);
  // Lets go of the executor and the kind block shared with copies (the last one frees them).
  void ReleaseShared();
  // The main window that owns message boxes without an owner window.
  CWnd* MessageOwner() const;

  CPtrArray* m_pFormResult;
  CExecuteLang* m_pExecuteLang;
  _FORMULA_BASICINFO m_SelectFormula;
  int m_nHideMode;
  char m_chTestMode;
  CWnd* m_pOwnerWnd;
  CStockBase* m_pStockBase;

 private:
  int* m_pShareCount;  // holders of the executor and kind block, null for one holder
};

class STRATENGINE_API CStructManager : public CObject {
  DECLARE_DYNAMIC(CStructManager)
 public:
  CStructManager();
  ~CStructManager() override;

  static CPtrArray* GetFormulaInputPtr(_FORMULA_BASICINFO* pRecord);
  static CPtrArray* GetExecuteFormulaInputPtr(_FORMULA_BASICINFO* pRecord);
  static CPtrArray* GetFormulaOptimizeArr(_FORMULA_BASICINFO* pRecord);
  static OptimizeKind* GetOptimizeKind(_FORMULA_BASICINFO* pRecord);
  static FormulaSignalPyramiding* GetFormulaPyramiding(_FORMULA_BASICINFO* pRecord);
  static FormulaSignalShow* GetFormulaSignalShow(_FORMULA_BASICINFO* pRecord);
  static FormulaSignalProperty* GetFormulaSignalProperty(_FORMULA_BASICINFO* pRecord, int nIndex);
  static int IsReadOnlyFormula(_FORMULA_BASICINFO* pRecord);
  // 1 when both input lists exist, are as long and have the same names index by index
  // (letter case counts).
  static int IsSameInputValues(_FORMULA_BASICINFO* pA, _FORMULA_BASICINFO* pB);
  // A strategy's internal inputs take the values of its inputs index by index; entries
  // missing from a shorter internal list are appended with the inputs' names and values.
  static void SetStrategyIntenalInput(_FORMULA_BASICINFO* pRecord);

  // 0 loaded, 1 not loaded; loader failures and a failed merge throw CTivException.
  static int LoadFormula(_FORMULA_BASICINFO* pRecord, CString strUser, int nKind, int nMode);
  // 0 reloaded; -1 when the strategy's input names changed (message 61187 shown), the
  // merger's result when a merge failed (61186 shown), 1 when not loaded; loader failures throw.
  static int ReLoadFormula(_FORMULA_BASICINFO* pFresh, _FORMULA_BASICINFO* pCurrent, CString strUser, int nKind);
  // 0 done: each input name of the record takes the file's name at the same index unless the
  // two differ only in letter case; -1 when either has no input list (strategies).
  static int RenameLoadFormula(_FORMULA_BASICINFO* pRecord, CString strUser, int nKind);
};
