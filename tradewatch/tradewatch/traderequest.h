#pragma once
// The head of a trade request built from an order frame.
#include "gateway/commdef.h"
#include "gateway/orderrecords.h"
#include "platform/afxwin.h"

#ifndef TRADEWATCH_API
#define TRADEWATCH_API PLATFORM_EXPORT
#endif

namespace traderequest {

// A new request head (InitTradeRequest) filled from the frame: server kind, request header,
// requesting window (-1 when the frame has none), screen numbers, sequence number, request
// flag, account (at +50 and +107), target front, session and order reference, order kind,
// and the broker identifier (at most 11 characters, no terminator needed). The transaction
// code and the body are the caller's.
TRADEWATCH_API void BuildTradeHead(const ORDER_COMMONFRAME& frame, const char* pszBrokerID, REQ_TRADE& req);

// The text of a refusal the main frame shows for a request (message 3576): "%d|%s".
TRADEWATCH_API CString RefusalText(int nCode, const CString& strMessage);

}  // namespace traderequest
