#pragma once
// The process's registry of formulas in use on some chart canvas (GUI thread only): one entry
// per key "%04d_%s_%s" (kind, name, file extension) with its use count, kept sorted by the
// key. The first use and the last release of a formula are announced.
#include "platform/afxstr.h"
#include "stratlab/shell/module.h"

struct _FORMULA_BASICINFO;

namespace stratlab::registry {

// Registers one use (bRegister 1) or releases one (0); releasing an unknown formula does
// nothing. The announcement comes with the formula's name, kind and file, and 1 for in use.
STRATLAB_API void RegisterFormula(const _FORMULA_BASICINFO& info, int bRegister);
// The use count of the formula; 0 when it is not registered.
STRATLAB_API int GetUseCount(const _FORMULA_BASICINFO& info);
STRATLAB_API int GetEntryCount();
// The key of the entry at the position, in sorted order.
STRATLAB_API CString GetKeyAt(int nIndex);
// Empties the registry (after the last chart frame).
STRATLAB_API void Clear();

using UseNotice = void (*)(void* pContext, LPCSTR lpszName, int nKind, LPCSTR lpszPath, int bInUse);
// Who hears the announcements (null: nobody); the short-cut bar's formula-use notice plugs in here.
STRATLAB_API void SetUseNotice(UseNotice pNotice, void* pContext);

}  // namespace stratlab::registry
