// The right-click menu of the signal and strategy order grids.
#include "signalmonitor/grids.h"

void CSignalRowGrid::OnRClicked(int col, LONG row, int updn, RECT*, POINT*, int) {
  if (!updn || col < 0 || col >= GetNumberCols()) return;
  m_nRClickedRow = -1;
  CMenu menu;
  if (!LoadGridMenu(menu)) return;
  CMenu* pPopup = menu.GetSubMenu(0);
  if (!pPopup) return;
  if (row >= 0 && row < GetNumberRows()) m_nRClickedRow = row;
  else pPopup->EnableMenuItem(TIV_ID_GRID_SEND_EXCEL, MF_BYCOMMAND | MF_GRAYED);
  POINT pt{};
  ::GetCursorPos(&pt);
  const UINT nID = TrackGridMenu(pPopup, pt, this);
  if (nID) SendMessage(WM_COMMAND, nID);
  menu.DestroyMenu();
}
