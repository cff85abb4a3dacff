#pragma once
// Helpers shared by the launcher's sources.
#include "platform/afxwin.h"

// String nID of the launcher's language library (launchres); empty when the library or
// the string is missing.
CString LauncherString(UINT nID);
