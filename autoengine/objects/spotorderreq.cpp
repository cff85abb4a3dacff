// The order request record's construction and destruction in the caller's storage.
#include <new>

#include "autoengine/spotrecords.h"

SPOT_ORDER_REQ* InitSpotOrderReq(SPOT_ORDER_REQ* pReq) {
  return pReq != nullptr ? new (pReq) SPOT_ORDER_REQ : nullptr;
}

void FreeSpotOrderReq(SPOT_ORDER_REQ* pReq) {
  if (pReq != nullptr) pReq->~SPOT_ORDER_REQ();
}
