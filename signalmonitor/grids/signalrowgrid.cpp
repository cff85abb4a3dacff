// What the signal and strategy order grids share: the right-click menu, the Excel range and
// the forward commands.
#include "grids/gridsteps.h"
#include "signalmonitor/grids.h"

BEGIN_MESSAGE_MAP(CSignalRowGrid, CTablekitCtrl2)
  ON_COMMAND(TIV_ID_GRID_SEND_EXCEL, &CSignalRowGrid::OnSendExcelCmd)
  ON_COMMAND_RANGE(kCmdForwardFirst, kCmdForwardLast, &CSignalRowGrid::OnForward)
END_MESSAGE_MAP()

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

int CSignalRowGrid::SetMakeExcelRange(int& startCol, int& endCol, LONG& startRow, LONG& endRow) {
  gridsteps::ExcelRange(*this, -1, startCol, endCol, startRow, endRow);
  return 1;
}

void CSignalRowGrid::OnSendExcelCmd() { SendExcelData(); }

void CSignalRowGrid::OnForward(UINT nID) { gridsteps::Forward(this, nID); }
