#pragma once
// The library's start: it joins the framework's chain of extension libraries with the
// terminal's language resources as its resources, and is not ready without them.
#include "platform/afxwin.h"

#ifndef BOARDVIEWS_API
#define BOARDVIEWS_API PLATFORM_EXPORT
#endif

// Binds the language resources (LoadResourceDll) when that has not happened yet; TRUE
// once they are bound.
BOARDVIEWS_API BOOL InitBoardviews();
BOARDVIEWS_API BOOL IsBoardviewsReady();
