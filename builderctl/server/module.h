#pragma once
// The library's in-process server: the platform's server kit with the library's names (its
// application object CBuilderctlApp "Conditionbuilder", module builderctl, profile
// builderctl.INI), its class TivATLConditionbuilder and the language library basekit
// chooses, loaded from the program folder by absolute path only.
#include "platform/comserver.h"

// Resource numbers of the library's own bundle.
inline constexpr UINT kProjectNameString = 100;
inline constexpr UINT kClassNameString = 102;
inline constexpr UINT kRegistryScript = 103;

platform::InprocServer& BuilderctlServer();
