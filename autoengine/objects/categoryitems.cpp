// The category table: sorted by the system locale's string sort ignoring width, searched by
// bisection. Only the GUI thread uses it.
#include "objects/categoryitems.h"

#include <memory>
#include <vector>

#include "platform/winnls.h"

namespace {

std::vector<std::unique_ptr<SPOT_CATEGORY_ITEMS>>& CategoryTable() {
  static std::vector<std::unique_ptr<SPOT_CATEGORY_ITEMS>> table;
  return table;
}

// <0, 0 or >0 as a sorts before, with or after b.
int CompareNames(const CString& a, const CString& b) {
  return ::CompareStringA(LOCALE_SYSTEM_DEFAULT, NORM_IGNOREWIDTH | SORT_STRINGSORT, a, a.GetLength(), b, b.GetLength()) - 2;
}

}  // namespace

SPOT_CATEGORY_ITEMS* FindCategoryItems(const CString& strName) {
  auto& table = CategoryTable();
  size_t low = 0;
  size_t high = table.size();
  while (low < high) {
    const size_t mid = (low + high) / 2;
    const int order = CompareNames(table[mid]->strName, strName);
    if (order == 0) return table[mid].get();
    if (order < 0)
      low = mid + 1;
    else
      high = mid;
  }
  auto entry = std::make_unique<SPOT_CATEGORY_ITEMS>();
  entry->strName = strName;
  SPOT_CATEGORY_ITEMS* result = entry.get();
  table.insert(table.begin() + static_cast<std::ptrdiff_t>(low), std::move(entry));
  return result;
}
