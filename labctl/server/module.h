#pragma once
// The library's in-process server: the platform's server kit with the library's names (its
// application object CLabctlApp "Chart", module labctl, profile labctl.INI), its class
// TivATLChart and the language resource library basekit's LoadKitLanguageLibrary chooses,
// loaded from the program folder by absolute path only.
#include "platform/comserver.h"

// Resource numbers of the library's own bundle.
inline constexpr UINT kProjectNameString = 100;
inline constexpr UINT kRegistryScript = 102;

platform::InprocServer& LabctlServer();
