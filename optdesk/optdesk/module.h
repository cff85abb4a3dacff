#pragma once
// The library's start: it joins the framework's chain of extension libraries with the
// terminal's language resources as its resources.
#include "optdesk/api.h"
#include "platform/afxwin.h"

// Binds the language resources (LoadResourceDll) when that has not happened yet; TRUE
// once the library is in the chain, FALSE when no language library can be loaded.
OPTDESK_API BOOL InitOptdesk();
