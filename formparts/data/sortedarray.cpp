/*
 * Searches and extends a pointer array by halving. The array must already be ordered by the
 * comparer passed in, so both functions need the same one for a given array.
 */
#include "formparts/sortedarray.h"

#include "platform/afxcoll.h"

namespace formparts {

namespace {

constexpr int kBefore = 1;  // the element sorts before the key
constexpr int kAfter = 3;   // the element sorts after the key

}  // namespace

void* baseSearch(CPtrArray* pArray, void* pKey, BaseCompareProc pCompare) {
  if (!pArray || !pCompare) return nullptr;
  INT_PTR low = 0, high = pArray->GetSize() - 1;
  while (low <= high) {
    const INT_PTR middle = low + (high - low) / 2;
    void* element = pArray->GetAt(middle);
    const int order = pCompare(element, pKey);
    // A result of 1 continues at lower indexes and 3 at higher ones; any other value counts as a
    // match.
    if (order == kBefore) high = middle - 1;
    else if (order == kAfter) low = middle + 1;
    else return element;
  }
  return nullptr;
}

int baseAddData(CPtrArray* pArray, void* pItem, BaseCompareProc pCompare) {
  if (!pArray || !pCompare) return 0;
  INT_PTR low = 0, high = pArray->GetSize() - 1, position = 0;
  while (low <= high) {
    const INT_PTR middle = low + (high - low) / 2;
    const int order = pCompare(pArray->GetAt(middle), pItem);
    if (order == kBefore) {
      high = middle - 1;
      position = middle;
    } else if (order == kAfter) {
      low = middle + 1;
      // The item goes after this element unless a later step moves it. With two elements answering
      // 3 and 1, position ends at 1, between them.
      position = low;
    } else {
      // An equal element stays, and the new item is inserted directly in front of it.
      position = middle;
      break;
    }
  }
  pArray->InsertAt(position, pItem);
  return 1;
}

}  // namespace formparts
