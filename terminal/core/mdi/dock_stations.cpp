#include "core/mdi/dock_stations.h"

CDockStation* FindGroupStation(HWND hWndMDIClient, int nGroup) {
  if (!hWndMDIClient || nGroup < 0 || nGroup >= DOCK_STATION_COUNT) return nullptr;
  HWND hStation = ::GetDlgItem(hWndMDIClient, DOCK_STATION_FIRST_ID + nGroup);
  if (!hStation) return nullptr;
  CWnd* pWnd = CWnd::FromHandlePermanent(hStation);
  return pWnd && pWnd->IsKindOf(RUNTIME_CLASS(CDockStation)) ? static_cast<CDockStation*>(pWnd) : nullptr;
}

int CollectButtonScreens(CDockStation* pStation, CPtrArray& screens) {
  screens.RemoveAll();
  if (!pStation) return 0;
  CPtrArray* pList = pStation->GetBtnScreenList();
  if (!pList) return 0;
  for (INT_PTR i = 0; i < pList->GetSize(); ++i)
    if (pList->GetAt(i)) screens.Add(pList->GetAt(i));
  return (int)screens.GetSize();
}

int CountStationScreens(HWND hWndMDIClient) {
  int nCount = 0;
  for (int g = 0; g < DOCK_STATION_COUNT; ++g)
    if (CDockStation* pStation = FindGroupStation(hWndMDIClient, g)) {
      CPtrArray list;
      nCount += pStation->GetScreenList(list, 0);
    }
  return nCount;
}

BOOL CheckCloseAllStations(HWND hWndMDIClient) {
  for (int g = 0; g < DOCK_STATION_COUNT; ++g)
    if (CDockStation* pStation = FindGroupStation(hWndMDIClient, g))
      if (pStation->CheckCloseWorkSpace(0, 0, 0) == 0) return FALSE;
  return TRUE;
}

BOOL ShowGroupStation(HWND hWndMDIClient, int nGroup) {
  CDockStation* pShown = FindGroupStation(hWndMDIClient, nGroup);
  if (!pShown) return FALSE;
  for (int g = 0; g < DOCK_STATION_COUNT; ++g)
    if (CDockStation* pStation = FindGroupStation(hWndMDIClient, g))
      if (pStation != pShown) pStation->ShowDockStation(SW_HIDE);
  pShown->ShowDockStation(SW_SHOW);
  return TRUE;
}
