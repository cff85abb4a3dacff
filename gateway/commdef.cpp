// Record helpers shared by the connections.
#include <cstring>

#include "gateway/commdef.h"
#include "platform/secrets.h"

NetWorkInOutHeader::NetWorkInOutHeader()
    : nFrameKind(0), nReserved(0), nOrgBodyLen(0), nFlags(0), nRequester(0), nMsgKind(0), nTrCode(0), nResult(0) {
  memset(szReqTag, ' ', sizeof szReqTag);
}

void DATA_REQHEADER::Init() {
  nDeviceID = gateway::kDeviceOwnServer;
  nOption = 0;
  memcpy(szFlags, "NN0N", 4);
  nReserved = 0;
  memset(szReqTag, ' ', sizeof szReqTag);
  nTrCode = 0;
}

void FreeDataRcvItem(DATA_RCVITEM* pItem) {
  if (!pItem) return;
  delete[] pItem->pBody;
  delete pItem;
}

void FreeAutoRcvItem(AUTO_RCVITEM* pItem) {
  if (!pItem) return;
  delete[] pItem->pBody;
  delete pItem;
}

void FreeTradeRcvItem(TRADE_RCVITEM* pItem) {
  if (!pItem) return;
  delete[] pItem->pBody;
  delete pItem;
}

void FreeSendPacketEntry(SEND_PACKET_ENTRY* pEntry) {
  if (!pEntry) return;
  // A trade frame's body may carry a password (an account log-in): wiped before it is freed.
  if (pEntry->nKind == gateway::kSendTrade && pEntry->pData) {
    int nBody = 0;
    memcpy(&nBody, pEntry->pData + 123, sizeof nBody);
    platform::SecureWipe(pEntry->pData, static_cast<size_t>(gateway::kTradeHeadSize) + (nBody > 0 ? nBody : 0));
  }
  delete[] pEntry->pData;
  delete pEntry;
}
