// The automation screen's side of its strategy hosts.
#include "screen/tivspotscreen.h"

#include "basekit/screenmsg.h"
#include "basekit/window_messages.h"
#include "gateway/orderrecords.h"

IMPLEMENT_DYNCREATE(CTivSpotScreen, CScreenBase)

CTivSpotScreen::CTivSpotScreen() : CScreenBase(0) {}

void CTivSpotScreen::NotifyTrade(const TRADE_NOTIFY_HEADER* pHead, const char* pData, int nLength) {
  if (pHead == nullptr) return;
  Notice n;
  n.head.assign(reinterpret_cast<const char*>(pHead), sizeof *pHead);
  if (pData != nullptr && nLength > 0) n.data.assign(pData, static_cast<size_t>(nLength));
  notices.push_back(std::move(n));
}

LRESULT CTivSpotScreen::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_TIV_MAINFRAME_REQUEST) {
    const auto* request = reinterpret_cast<const MAINFRAME_REQUEST*>(lParam);
    if (request != nullptr && request->nRequestCode == autopanel::kPopupRequestCode) {
      ++nPopupRequests;
      return 0;
    }
  }
  return CScreenBase::WindowProc(message, wParam, lParam);
}
