#pragma once
// The language resource library a library of the terminal takes its texts from: chosen by
// LANGUAGE in [CUSTOM] of ".\TivLib.ini", or by the system language when that is empty.
#include "platform/afxwin.h"

#ifndef BASEKIT_API
#define BASEKIT_API PLATFORM_EXPORT
#endif

// The library's file name for a LANGUAGE setting (empty: the system language decides).
BASEKIT_API CString KitLanguageLibrary(const CString& setting, LANGID systemLanguage);
// Loads the chosen library from folder (with a trailing '/') by absolute path only, so a
// copy along a search path never runs; null when folder is empty or the library is missing.
BASEKIT_API HINSTANCE LoadKitLanguageLibrary(const CString& folder);
