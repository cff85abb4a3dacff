#pragma once
// A pointer array kept sorted by a caller's comparison and searched by halving the range.
// The comparison takes (element, key or item) and answers as the Windows string
// comparison does: 1 when the element sorts before the key, 3 when after, anything else
// (2 in practice) when they are equal. Searching goes to the lower half on 1 and to the
// upper half on 3, so the array is kept in descending order of the comparison: an item
// that compares greater than an element goes before it, and an item equal to an element
// goes before that element.
#include "platform/wintypes.h"

#ifndef FORMPARTS_API
#define FORMPARTS_API PLATFORM_EXPORT
#endif

class CPtrArray;

namespace formparts {

using BaseCompareProc = int (*)(void* pElement, void* pKey);

// The element that compares equal to the key, or null (also for an empty or null array;
// the comparison is then not called).
FORMPARTS_API void* baseSearch(CPtrArray* pArray, void* pKey, BaseCompareProc pCompare);
// Inserts the item where the search for it ends; 1, or 0 for a null array or comparison.
FORMPARTS_API int baseAddData(CPtrArray* pArray, void* pItem, BaseCompareProc pCompare);

}  // namespace formparts
