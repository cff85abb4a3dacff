#pragma once
// The folder a loaded library of the process was loaded from.
#include "platform/afxstr.h"
#include "platform/export.h"

#ifndef FORMULACORE_API
#define FORMULACORE_API PLATFORM_EXPORT
#endif

// The folder of the loaded module lpszModule (as GetModuleHandle names it), with a trailing
// separator; empty when the module is not loaded or its path is unknown.
FORMULACORE_API CString LoadedModuleFolder(const char* lpszModule);
