#pragma once
// The library's start: it joins the framework's chain of extension libraries with the
// terminal's language resources as its resources, and does not load without them.
#include "platform/afxstate.h"
#include "platform/afxwin.h"

#ifndef PLOTWINDOWS_API
#define PLOTWINDOWS_API PLATFORM_EXPORT
#endif

// Binds the language resources (LoadResourceDll) when that has not happened yet; TRUE once
// they are bound.
PLOTWINDOWS_API BOOL InitPlotwindows();
PLOTWINDOWS_API BOOL IsPlotwindowsReady();
// The library's own module state: current inside every call the chart makes into a host.
PLOTWINDOWS_API AFX_MODULE_STATE* PlotwindowsModuleState();
