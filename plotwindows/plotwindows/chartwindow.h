#pragma once
// The chart windows' shared services that the terminal's main frame uses.
#include "platform/afxwin.h"

#ifndef PLOTWINDOWS_API
#define PLOTWINDOWS_API PLATFORM_EXPORT
#endif

class PLOTWINDOWS_API CTivChartWindow {
 public:
  // The strategy order manager window, or null when none exists.
  static CWnd* GetSystemOrderMan();
};
