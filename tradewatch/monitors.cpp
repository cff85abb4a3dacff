#include "tradewatch/monitors.h"

// Neither monitor window is made in this build, so neither is ever showing.
int CAutoTradeMonitorWnd::IsShowingNow() { return 0; }
int CReLoginMonitorWnd::IsShowingNow() { return 0; }
