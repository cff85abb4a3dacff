/*
 * Shows lines of text in one column that takes the full width, with no side or top headings, and
 * exports the data cells from 0 up to the exclusive end counts.
 */
#include "tablekit/messagelines.h"

IMPLEMENT_DYNAMIC(CMessageLineGrid, CBasicGridCtrl)

void CMessageLineGrid::OnSetup() {
  CBasicGridCtrl::OnSetup();
  SetSH_NumberCols(0);
  SetSH_Width(0);
  SetTH_NumberRows(0);
  SetTH_Height(0);
  CBasicGridCtrl::SetVS_Width(16);
  SetNumberRows(0, FALSE);
  SetNumberCols(1, FALSE);
  m_arrColPercent.RemoveAll();
  m_arrColPercent.Add(10000);
  ColAutoResize(0);
}

int CMessageLineGrid::SetMakeExcelRange(int& startCol, int& endCol, LONG& startRow, LONG& endRow) {
  startCol = 0;
  endCol = GetNumberCols();
  startRow = 0;
  endRow = GetNumberRows();
  return 1;
}
