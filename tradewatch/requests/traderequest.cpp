// Trade request heads from order frames.
#include <cstring>

#include "tradewatch/traderequest.h"

namespace traderequest {

// Builds the head of a trade request from an order frame, partly by field name and partly at fixed
// byte offsets, on top of what InitTradeRequest put there, and formats refusal texts as code, bar,
// message.
void BuildTradeHead(const ORDER_COMMONFRAME& f, const char* pszBrokerID, REQ_TRADE& req) {
  InitTradeRequest(req);
  BYTE* p = reinterpret_cast<BYTE*>(&req);
  std::memcpy(p + 0, &f.nServerKind, 4);
  std::memcpy(req.szReqTag, f.szReqTag, sizeof req.szReqTag);
  // A window value of 0 goes out as -1; other values pass unchanged.
  req.nReqWnd = f.nReqWnd != 0 ? f.nReqWnd : -1;
  req.nValue1 = f.nScreenTrNo;
  req.nValue2 = f.nScreenNo;
  req.nValue3 = f.nOrderSeqNo;
  req.cFlag1 = f.cReqFlag;
  std::memcpy(p + 50, f.szAccountNo, sizeof f.szAccountNo);  // +65 to +69 stay blank
  p[70] = '0';
  // Offsets 71 and 75 are not multiples of four, so the ints are copied bytewise.
  std::memcpy(p + 71, &f.nTargetFrontNo, 4);
  std::memcpy(p + 75, &f.nTargetSessionNo, 4);
  std::memcpy(p + 79, f.szTargetOrderRef, sizeof f.szTargetOrderRef);
  req.nValue4 = f.nOrderKind;
  if (pszBrokerID != nullptr) {
    // The search stops at the field's width: a longer id is cut there, while "9999" copies four
    // bytes and leaves the rest as initialised.
    const void* nul = std::memchr(pszBrokerID, 0, sizeof req.szBrokerID);
    std::memcpy(req.szBrokerID, pszBrokerID,
                nul ? static_cast<size_t>(static_cast<const char*>(nul) - pszBrokerID) : sizeof req.szBrokerID);
  }
  std::memcpy(p + 107, f.szAccountNo, sizeof f.szAccountNo);
}

CString RefusalText(int nCode, const CString& strMessage) {
  CString text;
  text.Format("%d|%s", nCode, strMessage.GetString());
  return text;
}

}  // namespace traderequest
