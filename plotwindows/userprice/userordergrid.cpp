// CUserOrderGrid: the headings of the user price settings and the cells of its controls.
#include "plotwindows/userprice.h"

#include "basekit/convert.h"
#include "tablekit/ugdefine.h"
#include "tablekit/ugparts.h"

namespace {

constexpr UINT kHeadings = 8414;
constexpr int kRowHeight = 22;

}  // namespace

CUserOrderGrid::CUserOrderGrid() = default;
CUserOrderGrid::~CUserOrderGrid() = default;

void CUserOrderGrid::OnSetup() {
  SetDefRowHeight(kRowHeight);
  SetNumberCols(kCols, FALSE);
  SetNumberRows(kRows, FALSE);
  SetMargin(2);
  SetSH_Width(0);
  SetTH_Height(0);
  SetVS_Width(0);
  SetHS_Height(0);
  SetUserSizingMode(0);
  auto heading = [](int part) { return GetExtractSubString(kHeadings, part, '|'); };
  JoinCells(0, 0, 0, 1);
  QuickSetText(0, 0, heading(0));
  JoinCells(1, 0, 3, 0);
  QuickSetText(1, 0, heading(m_bEntry ? 1 : 3));
  JoinCells(4, 0, 6, 0);
  QuickSetText(4, 0, heading(m_bEntry ? 2 : 4));
  for (int side = 0; side < 2; ++side) {
    QuickSetText(1 + 3 * side, 1, heading(5));
    QuickSetText(2 + 3 * side, 1, heading(6));
    QuickSetText(3 + 3 * side, 1, heading(7));
  }
  QuickSetBackColor(6, 1, RGB(209, 210, 254));
  for (int i = 0; i < 3; ++i) QuickSetText(0, kFirstSettingRow + i, heading(8 + i));
  for (int c = 0; c < kCols; ++c)
    for (int r = 0; r < kRows; ++r) QuickSetAlignment(c, r, UG_ALIGNCENTER | UG_ALIGNVCENTER);
  AdjustComponentSizes();
  ResizeColumn(kCols, m_nWidths, kCols - 1, -1);
}

CRect CUserOrderGrid::CellRect(int col, int row) {
  CRect rc;
  GetCellRect(col, row, &rc);
  if (m_CUGGrid != nullptr && m_CUGGrid->m_hWnd != nullptr) m_CUGGrid->MapWindowPoints(this, &rc);
  return rc;
}

// The controls in the cells are the grid's children; their commands belong to the dialog.
BOOL CUserOrderGrid::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
  const bool bPassed = nCode == CN_COMMAND || nCode == 1 || nCode == static_cast<int>(CN_UPDATE_COMMAND_UI);
  if (pHandlerInfo == nullptr && bPassed)
    if (CWnd* pParent = GetParent(); pParent != nullptr && pParent->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
      return TRUE;
  return CTablekitCtrl::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}
