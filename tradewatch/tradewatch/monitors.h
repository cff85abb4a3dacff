#pragma once
// The auto-trade monitor and the relogin monitor as the terminal's menu sees them.
#include "platform/afxwin.h"

#ifndef TRADEWATCH_API
#define TRADEWATCH_API PLATFORM_EXPORT
#endif

class TRADEWATCH_API CAutoTradeMonitorWnd {
 public:
  // Non-zero while the monitor window is shown.
  static int IsShowingNow();
};

class TRADEWATCH_API CReLoginMonitorWnd {
 public:
  // Non-zero while the monitor window is shown.
  static int IsShowingNow();
};
