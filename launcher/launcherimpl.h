#pragma once
// Helpers shared by the launcher's sources.
#include "platform/afxwin.h"

// String nID of the language library that LoadLanguageLibrary chose (launchapp.h);
// empty when the library or the string is missing.
CString LauncherString(UINT nID);
