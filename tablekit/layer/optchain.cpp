// The option chain grid (calls, strike, puts) and its cell type without selection marks.
#include "basekit/kitdata.h"
#include "tablekit/ctlcells.h"

IMPLEMENT_DYNAMIC(CUGNoneSelectCell, CUGCellType)
IMPLEMENT_DYNCREATE(COptionGrid, CBasicGridCtrl)

void CUGNoneSelectCell::OnDraw(CDC* dc, RECT* rect, int col, LONG row, CUGCell* cell, int, int) {
  CUGCellType::OnDraw(dc, rect, col, row, cell, 0, 0);
}

int CUGNoneSelectCell::OnDrawFocusRect(CDC*, RECT*, int, LONG) { return 1; }

COptionGrid::COptionGrid() = default;
COptionGrid::~COptionGrid() = default;

void COptionGrid::OnSetup() {
  CBasicGridCtrl::OnSetup();
  SetHoriLine(1);
  SetMargin(2);
  CUGCtrl::SetHS_Height(0);
  CUGCtrl::SetVS_Width(10);
  SetSH_Width(0);
  SetTH_NumberRows(1);
  SetTH_RowHeight(-1, GetTH_Height());
  TIV_AFX_DATA& afx = TIV_AFX_DATA::GetData();
  if (afx.fontSmall.GetSafeHandle()) SetDefFont(&afx.fontSmall);
  SetDefRowHeight(16);
  SetUserSizingMode(0);
  SetNumberRows(0);
  SetNumberCols(3);
  SetVirtualFill(0);
  SetVirtualLine(0);
  SetCurrentCellMode(2);
  CString titles;
  if (!titles.LoadString(IDS_OPTION_CHAIN_TITLES)) titles = "Call|Strike|Put|";
  for (int c = 0; c < 3; ++c) {
    QuickSetText(c, -1, ConvertStringTable(titles, c));
    QuickSetAlignment(c, -1, UG_ALIGNCENTER | UG_ALIGNVCENTER);
  }
  // A pick is one side of one strike: cells are selected and highlighted one by one, not
  // as the whole rows the data grid base selects.
  SetHighlightRow(0);
  SetMultiSelectMode(1);
  m_arrColPercent.RemoveAll();
  m_arrColPercent.Add(3200);
  m_arrColPercent.Add(3600);
  m_arrColPercent.Add(3200);
  ColAutoResize(1);
  m_nNoneSelectIndex = AddCellType(&m_noneSelectCell);
}

void COptionGrid::Resize() { ColAutoResize(1); }

void COptionGrid::OnLClicked(int col, LONG row, int, RECT*, POINT*, int) {
  if (col == 1) return;
  m_nClickRow = static_cast<int>(row);
  m_nClickCol = col;
}

void COptionGrid::OnDClicked(int col, LONG row, RECT*, POINT*, int) {
  if (col == 1) return;
  m_nClickRow = static_cast<int>(row);
  m_nClickCol = col;
  // The screen that embeds the grid sits three levels above it; every level is looked
  // up by handle and the message goes only where the window exists (the first receiver
  // may also have closed the grid or its frame).
  const HWND self = m_hWnd;
  const HWND parent = ::GetParent(self);
  if (!parent || !::IsWindow(parent)) return;
  ::SendMessage(parent, WM_TIV_OPTION_PICKED, 0, 0);
  if (!::IsWindow(self) || !::IsWindow(parent)) return;
  HWND up = parent;
  for (int level = 1; level < 3 && up; ++level) up = ::GetParent(up);
  if (up && ::IsWindow(up)) ::SendMessage(up, WM_TIV_OPTION_PICKED, 0, 0);
}

LONG_PTR COptionGrid::GetItemData(int col, LONG row) {
  CUGCell cell;
  if (GetCellIndirect(col, row, &cell) != UG_SUCCESS) return 0;
  return cell.GetParam();
}

void COptionGrid::SetCurrentRow(LONG row) { GotoCell(0, row); }
