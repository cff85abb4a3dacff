#pragma once
// The engine-wide table of category lists a strategy walks: one entry per category name, kept
// sorted by name and never emptied while the library is loaded.
#include "platform/afx.h"
#include "platform/afxcoll.h"

struct SPOT_CATEGORY_ITEMS {
  CString strName;
  int bLoaded = 0;  // set by the caller once the host filled the list
  CStringArray arCodes;
};

// The entry of the name, inserted empty in order when it is absent.
SPOT_CATEGORY_ITEMS* FindCategoryItems(const CString& strName);
