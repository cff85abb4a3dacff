// The play window's side of its hosts.
#include "screen/strategyplaywnd.h"

// The run-time class lets DYNAMIC_DOWNCAST in a host recognise its parent as this window.
IMPLEMENT_DYNAMIC(CStrategyPlayWnd, CWnd)

void CStrategyPlayWnd::ShowHostMessage(CWrapSpotWnd* pHost, LPCSTR lpszText) {
  // Entries are appended, so a host's latest message is its last entry; null text is kept as an
  // empty string.
  hostMessages.push_back({pHost, lpszText != nullptr ? lpszText : ""});
}

void CStrategyPlayWnd::AddScriptMessage(LPCSTR lpszText) { scriptMessages.InsertAt(0, lpszText != nullptr ? lpszText : ""); }

void CStrategyPlayWnd::OnHostPaused(CWrapSpotWnd* pHost) { pausedHosts.push_back(pHost); }

void CStrategyPlayWnd::ForwardOrder(const SPOT_ORDER_NOTE& note) { orders.push_back(note); }
