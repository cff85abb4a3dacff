// The tray icons of the connections: the idle refresh against the settings and the
// connection states, and the display of strategy signals.
#include "core/mainframe/mainframe.h"

void CMainFrame::RefreshTrayIcons() {
  const BOOL bWanted = m_SetupInfo.ShowTrayICon != 0;
  for (int i = 0; i < m_ConnList.GetCount(); ++i) {
    CONNECTION_ENTRY* pEntry = m_ConnList.GetAt(i);
    if (pEntry == nullptr || pEntry->pTrayIcon == nullptr || !::IsWindow(pEntry->pTrayIcon->GetSafeHwnd())) continue;
    CTivTrayIcon* pIcon = pEntry->pTrayIcon;
    const int nBefore = pIcon->m_nState;  // showing or hiding clears it
    BOOL bChanged = FALSE;
    if (bWanted != (pIcon->IsVisible() ? TRUE : FALSE)) {
      if (bWanted)
        pIcon->ShowIcon();
      else
        pIcon->HideIcon();
      bChanged = TRUE;
    }
    const int nWanted = pEntry->nState == CONN_CONNECTED ? 2 : 1;
    if (nWanted == 2 && nBefore == 3) {
      // A blinking signal is not interrupted by the refresh.
      if (bChanged) {
        pIcon->m_nState = 3;
        pIcon->SetTrayIconState(3);
      }
      continue;
    }
    if (pIcon->m_nState == nWanted && !bChanged) continue;
    pIcon->m_nState = nWanted;
    pIcon->SetTrayIconState(nWanted);
  }
}

void CMainFrame::ShowSignalOnTrayIcon(const SIGNAL_NOTICE_INFO* pInfo) {
  if (pInfo == nullptr) return;
  CONNECTION_ENTRY* pEntry = m_ConnList.FindKind(pInfo->nConnKind, TRUE);
  if (pEntry == nullptr || pEntry->pTrayIcon == nullptr || !::IsWindow(pEntry->pTrayIcon->GetSafeHwnd())) return;
  CTivTrayIcon* pIcon = pEntry->pTrayIcon;
  pIcon->SetTooltipText(notice::SignalTrayTip(*pInfo));
  pIcon->m_nState = 3;
  pIcon->StartAnimation(250);
}
