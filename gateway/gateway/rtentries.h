#pragma once
// What screens send to register instruments: one instrument's entry, and the greeks request
// of the entries of one option series.
#include <vector>

#include "gateway/greeksregister.h"
#include "platform/afxwin.h"

namespace gateway {

// The entry of an instrument for the kinds of nFieldMask: its code filled out with zeros,
// its exchange with blanks, code kind ' '.
GATEWAY_API AUTOUPDATE_SETINFO RealtimeEntry(const CODE_TABLE& code, int nFieldMask);

// The greeks request (WM_TIV_REQUEST_GREEKS) of the entries of the option series that
// seriesOption belongs to, registering (bOn) or not: made through the receiver thread when
// there is one, else sent to the frame; nothing without a frame.
GATEWAY_API void SendGreeksRequest(CWnd* pFrame, CGreeksUpdateRcvThread* pReceiver, const CODE_TABLE& seriesOption,
                                   std::vector<AUTOUPDATE_SETINFO>& entries, int bOn);

}  // namespace gateway
