// The optimisation settings store (GUI thread only).
#include "stratlab/graphs/optvalmanager.h"

#include <algorithm>
#include <cstring>

#include "formulaui/manager.h"

namespace {

COptValManager g_Store;  // made when the library loads, emptied when it unloads

// The name of a formula file: its file name without the folder, up to its last dot; empty
// without a dot.
CString NameOfPath(LPCSTR lpszPath) {
  CString name(lpszPath != nullptr ? lpszPath : "");
  const int slash = std::max(name.ReverseFind('\\'), name.ReverseFind('/'));
  if (slash >= 0) name = name.Mid(slash + 1);
  // The last dot counts, so "My.Set.qsg" gives "My.Set".
  const int dot = name.ReverseFind('.');
  return dot >= 0 ? name.Left(dot) : CString();
}

// The extension of a path's file name, as written; empty without a dot.
CString ExtensionOfPath(LPCSTR lpszPath) {
  CString name(lpszPath != nullptr ? lpszPath : "");
  const int slash = std::max(name.ReverseFind('\\'), name.ReverseFind('/'));
  if (slash >= 0) name = name.Mid(slash + 1);
  const int dot = name.ReverseFind('.');
  return dot >= 0 ? name.Mid(dot + 1) : CString();
}

// Copies field by field into an existing record, so pointers to that record stay valid.
void CopyRecord(OptimizeInput& to, const OptimizeInput& from) {
  to.name = from.name;
  to.use = from.use;
  to.value = from.value;
  to.start = from.start;
  to.end = from.end;
  to.step = from.step;
}

void FreeItem(_OPTINFO* pItem) {
  if (pItem == nullptr) return;
  if (pItem->parameters != nullptr) {
    // The array holds bare pointers and would not free the records itself.
    for (INT_PTR i = 0; i < pItem->parameters->GetSize(); ++i)
      delete static_cast<OptimizeInput*>(pItem->parameters->GetAt(i));
    delete pItem->parameters;
  }
  delete pItem;
}

// Checks the upper end alone; callers count up from 0.
OptimizeInput* RecordAt(const CPtrArray* pArray, INT_PTR nIndex) {
  return pArray != nullptr && nIndex < pArray->GetSize() ? static_cast<OptimizeInput*>(pArray->GetAt(nIndex))
                                                         : nullptr;
}

bool HasOptimizeSettings(const _FORMULA_BASICINFO* pFormula) {
  return pFormula != nullptr && (pFormula->kind == KIND_SIGNAL || pFormula->kind == KIND_STRATEGY);
}

}  // namespace

COptValManager::COptValManager() = default;

COptValManager::~COptValManager() { DeleteAllItem(); }

COptValManager& COptValManager::GetStore() { return g_Store; }

// The entry stays the store's property, and the pointer is dead once the entry is removed.
_OPTINFO* COptValManager::GetItem(int nIndex) const {
  if (nIndex < 0) AfxThrowInvalidArgException();
  return nIndex < m_Items.GetSize() ? static_cast<_OPTINFO*>(m_Items.GetAt(nIndex)) : nullptr;
}

_OPTINFO* COptValManager::GetItem(LPCSTR lpszName) const {
  const int index = GetSystemInfoIndex(lpszName);
  return index >= 0 ? static_cast<_OPTINFO*>(m_Items.GetAt(index)) : nullptr;
}

int COptValManager::GetSystemInfoIndex(LPCSTR lpszName) const {
  // An empty name finds nothing, so a path without an extension, for which NameOfPath gives an
  // empty name, leaves the store untouched.
  if (lpszName == nullptr || *lpszName == '\0') return -1;
  for (INT_PTR i = 0; i < m_Items.GetSize(); ++i) {
    const auto* item = static_cast<const _OPTINFO*>(m_Items.GetAt(i));
    if (item != nullptr && item->name.CompareNoCase(lpszName) == 0) return static_cast<int>(i);
  }
  return -1;
}

void COptValManager::SetItem(int nIndex, _OPTINFO* pItem) { m_Items.SetAt(nIndex, pItem); }

int COptValManager::InsertOptimize(LPCSTR lpszName, OptimizeKind* pKind, CPtrArray* pEntries) {
  const int index = GetSystemInfoIndex(lpszName);
  // A known name is updated in place, so the call then falls under ModifyOptimize's limit on the
  // number of records.
  if (index >= 0) return ModifyOptimize(index, pKind, pEntries);
  auto* item = new _OPTINFO;
  item->name = lpszName != nullptr ? lpszName : "";
  if (pKind != nullptr) {
    item->kind[0] = pKind->method;
    item->kind[1] = pKind->value;
  }
  // Without a list the entry holds the kind alone, and CopyRecords later returns 0 for it.
  if (pEntries != nullptr) {
    item->parameters = new CPtrArray;
    for (INT_PTR i = 0; i < pEntries->GetSize(); ++i) {
      // A null source still adds a default record, because records are matched to the formula's
      // list by position.
      auto* copy = new OptimizeInput;
      if (const OptimizeInput* from = RecordAt(pEntries, i)) CopyRecord(*copy, *from);
      item->parameters->Add(copy);
    }
  }
  m_Items.Add(item);
  return 1;
}

// This overload stores nothing and reports 1.
int COptValManager::InsertOptimize(int /*nIndex*/, OptimizeKind* /*pKind*/, CPtrArray* /*pEntries*/) { return 1; }

int COptValManager::ModifyOptimize(int nIndex, OptimizeKind* pKind, CPtrArray* pEntries) {
  _OPTINFO* item = nIndex >= 0 && nIndex < m_Items.GetSize() ? static_cast<_OPTINFO*>(m_Items.GetAt(nIndex)) : nullptr;
  // The throw does not return, so item can be used freely below.
  if (item == nullptr) AfxThrowInvalidArgException();
  if (pKind != nullptr) {
    item->kind[0] = pKind->method;
    item->kind[1] = pKind->value;
  }
  // Fewer records than the entry holds leave the rest as they were: 2 given for 3 stored keep the
  // third. The check runs record by record, so the kind and the earlier records are already
  // written when a surplus one throws.
  for (INT_PTR i = 0; pEntries != nullptr && i < pEntries->GetSize(); ++i) {
    OptimizeInput* to = RecordAt(item->parameters, i);
    if (to == nullptr) AfxThrowInvalidArgException();  // more records than the entry holds
    if (const OptimizeInput* from = RecordAt(pEntries, i)) CopyRecord(*to, *from);
  }
  return 1;
}

// Does the work of GetOptimizeValue and GetSimlOptimizeValue; bSimulation leaves out the kind,
// pins fixed parameters and is strict about the length of the list.
int COptValManager::CopyRecords(int nIndex, _FORMULA_BASICINFO* pFormula, bool bSimulation) {
  const _OPTINFO* item =
      nIndex >= 0 && nIndex < m_Items.GetSize() ? static_cast<const _OPTINFO*>(m_Items.GetAt(nIndex)) : nullptr;
  if (item == nullptr) AfxThrowInvalidArgException();
  // These checks come before the first write, so a return of 0 leaves the formula as it was.
  if (item->parameters == nullptr || item->parameters->GetSize() == 0 || !HasOptimizeSettings(pFormula)) return 0;
  CPtrArray* list = CFormulaManager::GetOptimizeInputs(pFormula);
  if (list == nullptr) return 0;
  if (!bSimulation) {
    if (OptimizeKind* kind = CFormulaManager::GetOptimizeKind(pFormula)) {
      kind->method = item->kind[0];
      kind->value = item->kind[1];
    }
  }
  for (INT_PTR i = 0; i < item->parameters->GetSize(); ++i) {
    OptimizeInput* to = RecordAt(list, i);
    // With 3 stored records and a formula list of 2, the plain copy fills 2 and still returns 1,
    // whereas the simulation copy throws after filling them.
    if (to == nullptr) {
      if (bSimulation) AfxThrowInvalidArgException();  // the formula's list is shorter
      break;
    }
    const OptimizeInput* from = RecordAt(item->parameters, i);
    if (from == nullptr) continue;
    CopyRecord(*to, *from);
    // Shrinks the range to one point: a record not in use with value 14 and range 5 to 30 becomes
    // 14 to 14. The stored record keeps its own range, as the change is made in the formula's
    // copy.
    if (bSimulation && from->use == 0) to->start = to->end = from->value;
  }
  return 1;
}

int COptValManager::GetOptimizeValue(int nIndex, _FORMULA_BASICINFO* pFormula) {
  return CopyRecords(nIndex, pFormula, false);
}

int COptValManager::GetOptimizeValue(_FORMULA_BASICINFO* pFormula) {
  // The formula's own name is the key, and a formula without an entry gives 0.
  const int index = pFormula != nullptr ? GetSystemInfoIndex(pFormula->name) : -1;
  return index >= 0 ? GetOptimizeValue(index, pFormula) : 0;
}

int COptValManager::GetSimlOptimizeValue(int nIndex, _FORMULA_BASICINFO* pFormula) {
  return CopyRecords(nIndex, pFormula, true);
}

void COptValManager::RemoveAt(int nIndex) {
  // The entry is freed while the array still holds its pointer; the index must be a valid one.
  FreeItem(static_cast<_OPTINFO*>(m_Items.GetAt(nIndex)));
  m_Items.RemoveAt(nIndex);
}

void COptValManager::DeleteAllItem() {
  for (INT_PTR i = 0; i < m_Items.GetSize(); ++i) FreeItem(static_cast<_OPTINFO*>(m_Items.GetAt(i)));
  // Dropping the freed pointers leaves an empty store that can be filled again.
  m_Items.RemoveAll();
}

// Returns 1 whether or not an entry was there.
int COptValManager::DeleteStrategyOptimize(LPCSTR lpszName) {
  const int index = GetSystemInfoIndex(lpszName);
  if (index >= 0) RemoveAt(index);
  return 1;
}

int COptValManager::ModifyFormula(LPCSTR lpszOldPath, LPCSTR lpszNewPath) {
  const CString extension = ExtensionOfPath(lpszNewPath);
  // The new path decides whether the notice counts, while the old one names the entry to drop. The
  // extension has to be in lower case, since this comparison, unlike that of the names, heeds
  // case.
  if (GetCount() == 0 || (extension != "qsg" && extension != "qst")) return 0;
  DeleteStrategyOptimize(NameOfPath(lpszOldPath));
  return 1;
}

int COptValManager::RenameFormula(LPCSTR lpszOldPath, LPCSTR lpszNewPath) {
  if (ExtensionOfPath(lpszNewPath) != "qsg") return 0;
  const int index = GetSystemInfoIndex(NameOfPath(lpszOldPath));
  // Only the name changes, so the entry keeps its index and its records. With no entry under the
  // old name the result is still 1.
  if (index >= 0) static_cast<_OPTINFO*>(m_Items.GetAt(index))->name = NameOfPath(lpszNewPath);
  return 1;
}

int COptValManager::DeleteFormula(long nCount, const MODIFY_FORMULA* pRecords) {
  for (long i = 0; pRecords != nullptr && i < nCount; ++i) {
    if (pRecords[i].kind != KIND_SIGNAL && pRecords[i].kind != KIND_STRATEGY) continue;
    // The length is bounded by the field's size, so a path that fills the field without a
    // terminating zero is still read correctly.
    const CString path(pRecords[i].path, static_cast<int>(strnlen(pRecords[i].path, sizeof pRecords[i].path)));
    DeleteStrategyOptimize(NameOfPath(path));
  }
  return 1;
}

// A new file changes nothing in the store.
int COptValManager::NewFormula(LPCSTR /*lpszPath*/, int /*nKind*/) { return 0; }
