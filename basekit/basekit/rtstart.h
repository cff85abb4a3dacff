#pragma once
// The start of a window's receiver thread: made with its worker function and record, its
// thread created suspended. The caller sets its screen and delivery, then resumes it.
#include "basekit/rtreceiver.h"

namespace basekit {

// A quote receiver notifying pOwner with nNotifyMsg, suspended; null (the receiver stopped,
// which frees it) when its thread cannot be created.
BASEKIT_API CCurPriceUpdateRcvThread* CreateQuoteReceiver(CWnd* pOwner, UINT nNotifyMsg);
// A greeks receiver notifying pOwner, suspended; null as above.
BASEKIT_API CGreeksUpdateRcvThread* CreateGreeksReceiver(CWnd* pOwner);

}  // namespace basekit
