#pragma once
// The process's cache of category item codes behind Main's category lookups: entries sorted by
// name (collated with width ignored, case kept), found by binary search. A name asked for the
// first time gets an empty entry that its caller fills from the host; a filled entry is never
// asked for again. Used on the strategies' thread only; emptied when the library is unloaded.
#include "platform/afx.h"
#include "platform/afxcoll.h"

#ifndef AUTOENGINE_API
#define AUTOENGINE_API PLATFORM_EXPORT
#endif

class ISpotCoreManager;

struct CATEGORY_ITEMS {
  int loaded = 0;  // 0 until filled; then the host's non-zero answer
  CString name;    // as the first caller gave it
  CStringArray codes;
};

// The entry of the name, made and inserted when there was none; never null.
AUTOENGINE_API CATEGORY_ITEMS* FindCategoryItems(const CString& strName);
// Puts a new entry at its place; one whose name is present is not inserted (false: the caller
// keeps it).
AUTOENGINE_API bool InsertCategoryItems(CATEGORY_ITEMS* pItems);
// The entry of the name, filled from the host while it is not (kind 0).
AUTOENGINE_API CATEGORY_ITEMS* LoadCategoryItems(ISpotCoreManager* pHost, const CString& strName);
// Frees every entry.
AUTOENGINE_API void ClearCategoryCache();
// The entries in their order (tests).
AUTOENGINE_API const CPtrArray& CategoryCacheEntries();
