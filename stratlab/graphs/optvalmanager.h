#pragma once
// The optimisation value store as the charts keep it in step with formula files: one entry
// of value strings per signal or strategy formula, keyed by its name, which is the formula
// file's name without folder and extension (compared without regard to case). It starts
// empty; the optimiser fills it.
#include "platform/afxcoll.h"
#include "stratlab/shell/module.h"

struct MODIFY_FORMULA;
struct OptimizeKind;

class STRATLAB_API COptValManager {
 public:
  // A formula file replaced under another name (the first text of the new information is
  // its new path): its entry moves to the new name.
  static void ModifyFormula(LPCSTR lpszPath, LPCSTR lpszNewInfo);
  // The entries of the deleted formulas of nCount notice records.
  static void DeleteFormula(int nCount, const MODIFY_FORMULA* pRecords);
  static void RenameFormula(LPCSTR lpszOldPath, LPCSTR lpszNewPath);
  // Removes the strategy's entry; 1.
  static int DeleteStrategyOptimize(LPCSTR lpszStrategyName);

  // Stores a strategy's optimisation kind and entries (OptimizeInput) under its name:
  // "method|value" followed by "|on,first,last,step" per entry. 1 when stored, 0 without a
  // name or a kind.
  static int InsertOptimize(LPCSTR lpszName, OptimizeKind* pKind, CPtrArray* pEntries);

  // The entry of a formula name (not a path), and whether there is one.
  static void SetEntry(LPCSTR lpszName, LPCSTR lpszValues);
  static BOOL HasEntry(LPCSTR lpszName);
  // The entry's text; empty when there is none.
  static CString GetEntry(LPCSTR lpszName);
  static void RemoveAll();
};
