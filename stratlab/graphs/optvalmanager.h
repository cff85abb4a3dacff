#pragma once
// The optimisation settings store: per signal or strategy name, the optimisation kind and
// the optimisation entries last chosen for it, so that the formula placed on a chart again
// starts from them. One instance serves the whole library (GetStore); it lives in memory
// only. Names compare without regard to letter case; a formula path names the entry of its
// file name without folder and extension.
#include <cstdint>

#include "platform/afxcoll.h"
#include "stratlab/shell/module.h"

struct MODIFY_FORMULA;
struct OptimizeKind;
struct _FORMULA_BASICINFO;

// One entry; the store owns it with its records.
struct _OPTINFO {
  CString name;
  int32_t kind[2] = {};                // the two fields of the formula's OptimizeKind
  CPtrArray* parameters = nullptr;     // OptimizeInput records, or null
};

class STRATLAB_API COptValManager : public CObject {
 public:
  COptValManager();
  ~COptValManager() override;
  COptValManager(const COptValManager&) = delete;
  COptValManager& operator=(const COptValManager&) = delete;

  // The library's store, made when the library loads.
  static COptValManager& GetStore();

  int GetCount() const { return static_cast<int>(m_Items.GetSize()); }
  // Null at or past the end; a negative index raises the invalid-argument exception.
  _OPTINFO* GetItem(int nIndex) const;
  _OPTINFO* GetItem(LPCSTR lpszName) const;
  _OPTINFO* GetSystemTotalInfo(LPCSTR lpszName) const { return GetItem(lpszName); }
  // The first entry of the name, or -1.
  int GetSystemInfoIndex(LPCSTR lpszName) const;
  // Puts the pointer at an existing index; the old entry is not freed.
  void SetItem(int nIndex, _OPTINFO* pItem);

  // Updates the name's entry (ModifyOptimize), or appends a new one with copies of the
  // OptimizeInput records; 1.
  int InsertOptimize(LPCSTR lpszName, OptimizeKind* pKind, CPtrArray* pEntries);
  int InsertOptimize(int nIndex, OptimizeKind* pKind, CPtrArray* pEntries);
  // Sets the kind and copies record i over the entry's record i, for every given record.
  int ModifyOptimize(int nIndex, OptimizeKind* pKind, CPtrArray* pEntries);

  // Copies the entry's kind and, position by position, its records into a signal or
  // strategy formula. 0 without records, for another kind or without an optimisation list.
  int GetOptimizeValue(int nIndex, _FORMULA_BASICINFO* pFormula);
  int GetOptimizeValue(_FORMULA_BASICINFO* pFormula);
  // The same without the kind, and a record that is not optimised keeps its stored value as
  // value, minimum and maximum.
  int GetSimlOptimizeValue(int nIndex, _FORMULA_BASICINFO* pFormula);

  void DeleteAllItem();
  int DeleteStrategyOptimize(LPCSTR lpszName);

  // Formula file notices. A changed signal or strategy file drops its entry; a signal file
  // given a new name takes its entry along; deleted signal and strategy files drop theirs.
  int ModifyFormula(LPCSTR lpszOldPath, LPCSTR lpszNewPath);
  int RenameFormula(LPCSTR lpszOldPath, LPCSTR lpszNewPath);
  int DeleteFormula(long nCount, const MODIFY_FORMULA* pRecords);
  int NewFormula(LPCSTR lpszPath, int nKind);
  void FillArray() {}

 private:
  int CopyRecords(int nIndex, _FORMULA_BASICINFO* pFormula, bool bSimulation);
  void RemoveAt(int nIndex);

  CPtrArray m_Items;
};
