#pragma once
// CTivSpotScreen: the automation screen as its strategy hosts see it. Until the screen's
// panes exist it keeps the trade notices the hosts pass it and answers pop-up window requests
// (WM_TIV_MAINFRAME_REQUEST code 23) with 0.
#include <string>
#include <vector>

#include "autopanel/strategyhost.h"
#include "dock.h"

class AUTOPANEL_API CTivSpotScreen : public CScreenBase {
  DECLARE_DYNCREATE(CTivSpotScreen)
 public:
  CTivSpotScreen();

  struct Notice {
    std::string head;  // the 87-byte header as passed
    std::string data;
  };
  // A trade notice a host accepted: its header (with this screen's window at the requester
  // field) and the notice data.
  virtual void NotifyTrade(const TRADE_NOTIFY_HEADER* pHead, const char* pData, int nLength);

  std::vector<Notice> notices;
  int nPopupRequests = 0;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};
