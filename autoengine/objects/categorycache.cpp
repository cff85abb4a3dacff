// The category item-code cache.
#include "objects/categorycache.h"

#include "autoengine/spotcoremanager.h"
#include "platform/winnls.h"

namespace category_cache {

// Holds the cached entries in one function-local array, created on first use, and keeps it sorted
// so that Search can bisect it. Finding and inserting both go through Search, which also yields
// the position for a new name. LoadCategoryItems builds on the find and asks the host while an
// entry is unfilled. The array owns its entries until ClearCategoryCache deletes them.
CPtrArray& Entries() {
  static CPtrArray entries;
  return entries;
}

CATEGORY_ITEMS* EntryAt(INT_PTR i) { return static_cast<CATEGORY_ITEMS*>(Entries().GetAt(i)); }

// CSTR_LESS_THAN, CSTR_EQUAL, CSTR_GREATER_THAN, or 0 when the comparison fails.
int CompareNames(const CString& a, const CString& b) {
  return ::CompareStringA(LOCALE_SYSTEM_DEFAULT, NORM_IGNOREWIDTH | SORT_STRINGSORT, a.GetString(), a.GetLength(),
                          b.GetString(), b.GetLength());
}

// Binary search: the index of a match (a failed comparison counts as one), or -1 with *pInsert
// the position at which the name belongs.
INT_PTR Search(const CString& name, INT_PTR* pInsert) {
  // For entries B, D and the name C: mid 0 moves lo to 1, mid 1 moves hi to 0, and the loop ends
  // with lo at 1, between the two.
  INT_PTR lo = 0;
  INT_PTR hi = Entries().GetSize() - 1;
  while (hi >= lo) {
    const INT_PTR mid = (lo + hi) / 2;
    const int order = CompareNames(name, EntryAt(mid)->name);
    if (order == CSTR_LESS_THAN)
      hi = mid - 1;
    else if (order == CSTR_GREATER_THAN)
      lo = mid + 1;
    else
      return mid;
  }
  *pInsert = lo;
  return -1;
}

}  // namespace category_cache

// The array stores pointers, so a returned entry stays where it is when later inserts shift the
// array. Its name must not change, as the sort order depends on it.
CATEGORY_ITEMS* FindCategoryItems(const CString& strName) {
  INT_PTR insert = 0;
  const INT_PTR found = category_cache::Search(strName, &insert);
  if (found >= 0) return category_cache::EntryAt(found);
  auto* items = new CATEGORY_ITEMS;
  items->name = strName;
  category_cache::Entries().InsertAt(insert, items);
  return items;
}

bool InsertCategoryItems(CATEGORY_ITEMS* pItems) {
  if (pItems == nullptr) return false;
  INT_PTR insert = 0;
  if (category_cache::Search(pItems->name, &insert) >= 0) return false;
  category_cache::Entries().InsertAt(insert, pItems);
  return true;
}

CATEGORY_ITEMS* LoadCategoryItems(ISpotCoreManager* pHost, const CString& strName) {
  CATEGORY_ITEMS* items = FindCategoryItems(strName);
  if (items->loaded == 0 && pHost != nullptr) {
    // An answer of 0 leaves the entry unfilled, so the next call asks again; clearing first keeps
    // codes of the earlier try from piling up.
    items->codes.RemoveAll();
    items->loaded = pHost->GetItemCodes(0, strName, &items->codes);
  }
  return items;
}

void ClearCategoryCache() {
  // Pointers handed out earlier are invalid after this.
  for (INT_PTR i = 0; i < category_cache::Entries().GetSize(); ++i) delete category_cache::EntryAt(i);
  category_cache::Entries().RemoveAll();
}

const CPtrArray& CategoryCacheEntries() { return category_cache::Entries(); }
