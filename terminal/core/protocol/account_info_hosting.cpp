// The main frame's account interface of the formula language: its trade manager's.
#include "core/mainframe/mainframe.h"
#include "tradewatch/ledger.h"

void* CMainFrame::GetSystemAccountInfo() {
  if (m_pTradeManager == nullptr) return nullptr;
  auto* pLink = dynamic_cast<CGawonLedgerLink*>(m_pTradeManager->GetGWManager());
  return pLink != nullptr ? static_cast<CIFSystemAccountInfo*>(&pLink->AccountInfo()) : nullptr;
}
