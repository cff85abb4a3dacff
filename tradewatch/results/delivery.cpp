// Delivery of a trade notice to the account listeners and the requesting window.
#include "basekit/window_messages.h"
#include "gateway/commdef.h"
#include "tradewatch/tradeconvert.h"

namespace tradeconvert {

// Sends one trade notice synchronously to the live listener windows and to the requester, and
// returns the number of sends. On a refusal the requester gets the prepared text with its own
// header, while the other listeners get the original header and data.
int DeliverNotice(const std::vector<HWND>& listeners, HWND hSelf, const TRADE_NOTIFY_HEADER& head, const void* pData,
                  BOOL bRefused, const CString& strPrepared) {
  const HWND hReq = head.nReqWnd != 0 ? gateway::IntToHandle(head.nReqWnd) : nullptr;
  const bool reqExists = hReq != nullptr && ::IsWindow(hReq);
  TRADE_NOTIFY_HEADER prepared = head;
  prepared.nResult = orders::kResultMessageText;
  prepared.nDataLen = strPrepared.GetLength();

  auto toRequester = [&]() {
    if (bRefused)
      ::SendMessage(hReq, WM_TIV_NOTIFY_TRADE, reinterpret_cast<WPARAM>(&prepared),
                    reinterpret_cast<LPARAM>(strPrepared.GetString()));
    else
      ::SendMessage(hReq, WM_TIV_NOTIFY_TRADE, reinterpret_cast<WPARAM>(&head), reinterpret_cast<LPARAM>(pData));
  };

  int sent = 0;
  // Keeps a requester listed twice from being served twice, and lets one that is not listed be
  // served after the loop.
  bool requesterServed = false;
  for (HWND hWnd : listeners) {
    if (hWnd == nullptr || !::IsWindow(hWnd)) continue;
    // If hSelf is itself the requester, the step after the loop still serves it.
    if (hWnd == hSelf && reqExists && head.nResult == 1) continue;
    if (hWnd == hReq) {
      if (requesterServed) continue;
      requesterServed = true;
      toRequester();
    } else {
      ::SendMessage(hWnd, WM_TIV_NOTIFY_TRADE, reinterpret_cast<WPARAM>(&head), reinterpret_cast<LPARAM>(pData));
    }
    ++sent;
  }
  if (!requesterServed && reqExists) {
    toRequester();
    ++sent;
  }
  return sent;
}

}  // namespace tradeconvert
