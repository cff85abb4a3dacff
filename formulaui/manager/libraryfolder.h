#pragma once
// Where the formula manager's library was loaded from.
#include "platform/afx.h"

namespace formulaui_files {

// The folder of the loaded formulaui library, with a trailing '/'; empty when unknown.
CString LibraryFolder();

}  // namespace formulaui_files
