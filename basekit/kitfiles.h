#pragma once
// File helpers shared by the base library's writers of whole files.
#include "basekit.h"

namespace basekit_detail {

// A new empty file in the folder of target (the folder is made when missing), to be
// written whole and renamed over target; empty (with the last error set) on failure.
CString SiblingTempFile(const CString& target);

// Up to nCount bytes, fewer only at the end of the file.
UINT ReadFully(CFile& file, void* lpBuffer, UINT nCount);

}  // namespace basekit_detail
