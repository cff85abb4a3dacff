#pragma once
// The library's start: it joins the framework's chain of extension libraries with the
// terminal's language resources as its resources, and is not ready without them.
#include "platform/afxwin.h"

#ifndef DEALPAD_API
#define DEALPAD_API PLATFORM_EXPORT
#endif

// Binds the language resources (LoadResourceDll) when that has not happened yet; TRUE
// once they are bound. The entry points that show dialogs refuse to run before.
DEALPAD_API BOOL InitDealpad();
DEALPAD_API BOOL IsDealpadReady();
