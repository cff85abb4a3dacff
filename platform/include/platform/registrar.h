#pragma once
// A registrar for registry scripts: keys in braces under a root (HKCR, HKCU, HKLM), each with
// an optional default value (= s 'text') and named values (val Name = s 'text'). ForceRemove
// keys are deleted before they are written and with their whole tree on removal; NoRemove
// keys are never deleted; other keys are deleted on removal once they hold no subkeys.
// %NAME% is replaced from the substitutions.
#include <string>
#include <utility>
#include <vector>

#include "platform/export.h"
#include "platform/wintypes.h"

#ifndef PLATFORM_OLE_API
#define PLATFORM_OLE_API PLATFORM_EXPORT
#endif

using RegistrarSubstitutions = std::vector<std::pair<std::string, std::string>>;

// S_OK, or E_FAIL when the script does not parse (nothing is then written) or a key
// could not be written.
PLATFORM_OLE_API long RunRegistryScript(const std::string& script, const RegistrarSubstitutions& substitutions, bool bRegister);

// The registry script that is resource `scriptId` of type REGISTRY in the module, run with
// %MODULE% as the module's path: S_OK, or SELFREG_E_CLASS when the script is missing or
// does not run.
PLATFORM_OLE_API long RunModuleRegistryScript(HMODULE hModule, UINT scriptId, bool bRegister);
