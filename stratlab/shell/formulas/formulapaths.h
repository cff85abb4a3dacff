#pragma once
// What a formula file's path says: its extension and whether it is a wizard compound.
#include <initializer_list>

#include "platform/afxstr.h"

namespace stratlab::formulas {

// Whether the path ends in one of the extensions (with their dot), in any case.
bool HasExtension(const CString& path, std::initializer_list<const char*> extensions);
// Whether the path lies in the condition wizard's compound folder, either slash, in any case.
bool IsWizardCompoundPath(CString path);

}  // namespace stratlab::formulas
