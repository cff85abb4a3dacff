#pragma once
// The library's start-up: its application object CLabctlApp ("Chart"), made and started in
// the library's own module state, and the language resource library it chooses.
#include "platform/afxwin.h"

// Resource numbers of the library's own bundle.
inline constexpr UINT kProjectNameString = 100;
inline constexpr UINT kRegistryScript = 102;

// Makes the application object in the library's state (once) and runs its InitInstance:
// hInstance is the library's module, programFolder the folder (with a trailing '/') its
// language library is loaded from, by absolute path only. FALSE when InitInstance fails.
BOOL StartLabctl(HINSTANCE hInstance, const CString& programFolder);
void StopLabctl();
// The language library the start-up loaded; null when it kept the module's own resources.
HINSTANCE LabctlLanguageHandle();
