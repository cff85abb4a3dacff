// The optimisation value store, kept in process (GUI thread only).
#include "stratlab/graphs/optvalmanager.h"

#include <algorithm>

#include "formulaui/manager.h"

namespace {

CMapStringToString& Store() {
  static CMapStringToString store;
  return store;
}

// The key of a formula path or name: its title, upper-cased.
CString KeyOf(LPCSTR lpszPathOrName) {
  CString key(lpszPathOrName != nullptr ? lpszPathOrName : "");
  const int slash = std::max(key.ReverseFind('\\'), key.ReverseFind('/'));
  if (slash >= 0) key = key.Mid(slash + 1);
  const int dot = key.ReverseFind('.');
  if (dot > 0) key = key.Left(dot);
  key.MakeUpper();
  return key;
}

// The key of a name that is no path.
CString NameKey(LPCSTR lpszName) {
  CString key(lpszName != nullptr ? lpszName : "");
  key.MakeUpper();
  return key;
}

void Move(LPCSTR lpszFrom, LPCSTR lpszTo) {
  const CString from = KeyOf(lpszFrom), to = KeyOf(lpszTo);
  CString values;
  if (from == to || to.IsEmpty() || !Store().Lookup(from, values)) return;
  Store().RemoveKey(from);
  Store().SetAt(to, values);
}

}  // namespace

void COptValManager::ModifyFormula(LPCSTR lpszPath, LPCSTR lpszNewInfo) { Move(lpszPath, lpszNewInfo); }

void COptValManager::DeleteFormula(int nCount, const MODIFY_FORMULA* pRecords) {
  for (int i = 0; pRecords != nullptr && i < nCount; ++i) Store().RemoveKey(KeyOf(pRecords[i].path));
}

void COptValManager::RenameFormula(LPCSTR lpszOldPath, LPCSTR lpszNewPath) { Move(lpszOldPath, lpszNewPath); }

int COptValManager::DeleteStrategyOptimize(LPCSTR lpszStrategyName) {
  Store().RemoveKey(NameKey(lpszStrategyName));
  return 1;
}

int COptValManager::InsertOptimize(LPCSTR lpszName, OptimizeKind* pKind, CPtrArray* pEntries) {
  if (lpszName == nullptr || *lpszName == '\0' || pKind == nullptr) return 0;
  CString values;
  values.Format("%d|%d", pKind->method, pKind->value);
  for (INT_PTR i = 0; pEntries && i < pEntries->GetSize(); ++i) {
    const auto* entry = static_cast<const OptimizeInput*>(pEntries->GetAt(i));
    CString part;
    part.Format("|%d,%g,%g,%g", entry->use, entry->start, entry->end, entry->step);
    values += part;
  }
  Store().SetAt(NameKey(lpszName), values);
  return 1;
}

void COptValManager::SetEntry(LPCSTR lpszName, LPCSTR lpszValues) {
  Store().SetAt(NameKey(lpszName), lpszValues != nullptr ? lpszValues : "");
}

BOOL COptValManager::HasEntry(LPCSTR lpszName) {
  CString values;
  return Store().Lookup(NameKey(lpszName), values);
}

CString COptValManager::GetEntry(LPCSTR lpszName) {
  CString values;
  Store().Lookup(NameKey(lpszName), values);
  return values;
}

void COptValManager::RemoveAll() { Store().RemoveAll(); }
