#pragma once
// The library's start-up: its application object CBuilderctlApp ("Conditionbuilder"), made
// and started in the library's own module state, with the language library basekit chooses.
#include "platform/afxwin.h"

// Resource numbers of the library's own bundle.
inline constexpr UINT kProjectNameString = 100;
inline constexpr UINT kClassNameString = 102;
inline constexpr UINT kRegistryScript = 103;

// Makes the application object in the library's state (once) and runs its InitInstance:
// hInstance is the library's module, programFolder the folder (with a trailing '/') its
// language library is loaded from, by absolute path only. FALSE when InitInstance fails.
BOOL StartBuilderctl(HINSTANCE hInstance, const CString& programFolder);
void StopBuilderctl();
// The language library the start-up loaded; null when it kept the module's own resources.
HINSTANCE BuilderctlLanguageHandle();
