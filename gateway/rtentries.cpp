// The registration entries screens send, and their greeks request.
#include "gateway/rtentries.h"

#include <cstring>

#include "basekit/window_messages.h"

// Builds the entries and the greeks request that screens hand to the registration side.
// RealtimeEntry turns a code record into one entry, and SendGreeksRequest wraps a list of such
// entries with the option's underlying and series.
AUTOUPDATE_SETINFO gateway::RealtimeEntry(const CODE_TABLE& code, int nFieldMask) {
  AUTOUPDATE_SETINFO e;
  std::memset(e.szCode, 0, sizeof e.szCode);
  std::memcpy(e.szCode, code.szCode, ::strnlen(code.szCode, sizeof code.szCode));
  // The exchange is padded with blanks, the code above with NULs; MakeKey reduces both to the same
  // key form.
  std::memset(e.szExchange, ' ', sizeof e.szExchange);
  std::memcpy(e.szExchange, code.szExchangeId, ::strnlen(code.szExchangeId, sizeof e.szExchange));
  e.cCodeKind = ' ';
  e.nFieldMask = nFieldMask;
  return e;
}

void gateway::SendGreeksRequest(CWnd* pFrame, CGreeksUpdateRcvThread* pReceiver, const CODE_TABLE& seriesOption,
                                std::vector<AUTOUPDATE_SETINFO>& entries, int bOn) {
  GREEKS_REQ request;
  std::memset(&request, 0, sizeof request);
  request.nMode = bOn ? 1 : 0;
  request.nCount = static_cast<int>(entries.size());
  std::memcpy(request.szUnderlying, seriesOption.szUnderlyingCode, ::strnlen(seriesOption.szUnderlyingCode, 31));
  std::memcpy(request.szSeries, seriesOption.szOptUnderlying, ::strnlen(seriesOption.szOptUnderlying, 31));
  // The request only borrows the vector's storage, so entries must stay unchanged until the send
  // returns.
  request.pSetInfo = entries.data();
  if (pFrame == nullptr) return;
  if (pReceiver != nullptr)
    pReceiver->SendRegistration(pFrame->GetSafeHwnd(), WM_TIV_REQUEST_GREEKS, &request);
  else
    pFrame->SendMessage(WM_TIV_REQUEST_GREEKS, 0, reinterpret_cast<LPARAM>(&request));
}
