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

namespace boardviews {
// A diagnostic observer of what the check-information and option total screens show, one
// line at a time, or null; set by a host that reports them.
using ScreenLineObserver = void (*)(const char* line);
BOARDVIEWS_API void SetScreenLineObserver(ScreenLineObserver observer);
// Hands a line to the observer, when there is one.
BOARDVIEWS_API void ReportScreenLine(const CString& line);
}  // namespace boardviews
