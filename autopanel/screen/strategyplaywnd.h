#pragma once
// CStrategyPlayWnd: the parent of the strategy hosts. Until the play window's grid exists it
// keeps what the hosts tell it: each strategy's latest message, the script message list
// (newest first), the paused hosts and the order notes.
#include <vector>

#include "autopanel/strategyhost.h"

class AUTOPANEL_API CStrategyPlayWnd : public CWnd {
  DECLARE_DYNAMIC(CStrategyPlayWnd)
 public:
  struct HostMessage {
    CWrapSpotWnd* pHost;
    CString strText;
  };

  // A host's latest message, shown in its strategy's row.
  virtual void ShowHostMessage(CWrapSpotWnd* pHost, LPCSTR lpszText);
  // A line on top of the script message list.
  virtual void AddScriptMessage(LPCSTR lpszText);
  virtual void OnHostPaused(CWrapSpotWnd* pHost);
  // An order a host handled, for the order list.
  virtual void ForwardOrder(const SPOT_ORDER_NOTE& note);

  std::vector<HostMessage> hostMessages;
  CStringArray scriptMessages;  // newest first
  std::vector<CWrapSpotWnd*> pausedHosts;
  std::vector<SPOT_ORDER_NOTE> orders;
};
