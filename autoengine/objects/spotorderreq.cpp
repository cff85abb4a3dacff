// The order request record's construction and destruction in the caller's storage.
#include <new>

#include "autoengine/spotrecords.h"

void InitSpotOrderReq(SPOT_ORDER_REQ* pReq) {
  if (pReq == nullptr) return;
  new (pReq) SPOT_ORDER_REQ{};
  pReq->nBalanceKind = 1;
}

void FreeSpotOrderReq(SPOT_ORDER_REQ* pReq) {
  if (pReq != nullptr) pReq->~SPOT_ORDER_REQ();
}
