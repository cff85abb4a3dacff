#include "screen/facade/dataidstore.h"

#include "formrunner/scripthost.h"

namespace formrunner {

int CompareDataName(const char* lpszLeft, const char* lpszRight) {
  const int result = ::CompareStringA(LOCALE_SYSTEM_DEFAULT, NORM_IGNORECASE | NORM_IGNOREWIDTH | SORT_STRINGSORT,
                                      lpszLeft, -1, lpszRight, -1);
  return result - CSTR_EQUAL;  // below 0, 0 or above 0
}

std::vector<CDataIDStore::Entry>& CDataIDStore::Entries() {
  static std::vector<Entry> entries;
  return entries;
}

namespace {

int g_nScreens = 0;

void LogMissingId(long nId) {
  CString line;
  line.Format("Not existed Data ID : [%08d]\n", static_cast<int>(nId));
  WriteScriptLog(line);
}

}  // namespace

long CDataIDStore::Make(void* pOwner, void* pMaker) {
  Entry entry;
  entry.pOwner = pOwner;
  entry.pMaker = pMaker;
  Entries().push_back(std::move(entry));
  return static_cast<long>(Entries().size()) - 1;
}

BOOL CDataIDStore::IsValid(long nId) { return nId >= 0 && nId < static_cast<long>(Entries().size()); }

CDataIDStore::Entry* CDataIDStore::Find(long nId) {
  if (!IsValid(nId)) {
    LogMissingId(nId);
    return nullptr;
  }
  return &Entries()[static_cast<size_t>(nId)];
}

size_t CDataIDStore::LowerBound(const Entry& entry, const char* lpszName, bool* pFound) {
  size_t low = 0, high = entry.pairs.size();
  while (low < high) {
    const size_t middle = low + (high - low) / 2;
    const int order = CompareDataName(entry.pairs[middle].first, lpszName);
    if (order == 0) {
      *pFound = true;
      return middle;
    }
    if (order < 0) low = middle + 1;
    else high = middle;
  }
  *pFound = false;
  return low;
}

void CDataIDStore::Remove(long nId) {
  if (Find(nId) != nullptr) Entries().erase(Entries().begin() + nId);
}

void CDataIDStore::SetValue(long nId, const char* lpszName, const char* lpszValue) {
  Entry* entry = Find(nId);
  if (entry == nullptr) return;
  const char* name = lpszName != nullptr ? lpszName : "";
  bool found = false;
  const size_t at = LowerBound(*entry, name, &found);
  const CString value(lpszValue != nullptr ? lpszValue : "");
  if (found) entry->pairs[at].second = value;
  else entry->pairs.insert(entry->pairs.begin() + static_cast<std::ptrdiff_t>(at), {CString(name), value});
}

CString CDataIDStore::GetValue(long nId, const char* lpszName, BOOL bRemove) {
  Entry* entry = Find(nId);
  if (entry == nullptr) return CString();
  const char* name = lpszName != nullptr ? lpszName : "";
  bool found = false;
  const size_t at = LowerBound(*entry, name, &found);
  if (!found) {
    CString line;
    line.Format("Not existed Data Name : [%s]\n", name);
    WriteScriptLog(line);
    return CString();
  }
  const CString value = entry->pairs[at].second;
  if (bRemove) entry->pairs.erase(entry->pairs.begin() + static_cast<std::ptrdiff_t>(at));
  return value;
}

void* CDataIDStore::GetMaker(long nId) {
  const Entry* entry = Find(nId);
  return entry != nullptr ? entry->pMaker : nullptr;
}

void* CDataIDStore::GetOwner(long nId) {
  const Entry* entry = Find(nId);
  return entry != nullptr ? entry->pOwner : nullptr;
}

void CDataIDStore::ForgetMaker(void* pMaker) {
  if (pMaker == nullptr) return;
  for (Entry& entry : Entries())
    if (entry.pMaker == pMaker) entry.pMaker = nullptr;
}

void CDataIDStore::RemoveOwnedBy(void* pOwner) {
  if (pOwner == nullptr) return;
  std::vector<Entry>& entries = Entries();
  for (size_t i = entries.size(); i-- > 0;)
    if (entries[i].pOwner == pOwner) entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(i));
}

void CDataIDStore::ScreenCreated() { ++g_nScreens; }

void CDataIDStore::ScreenDestroyed() {
  if (g_nScreens > 0 && --g_nScreens == 0) Entries().clear();
}

int CDataIDStore::Count() { return static_cast<int>(Entries().size()); }

}  // namespace formrunner
