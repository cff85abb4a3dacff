/*
 * Shows a block of layout settings as a check box and a grid of buttons, lets the rows be
 * reordered, and writes the result back. The grid is the only store of ids and flags while the
 * page is open: FillRow puts them into cells, and GetRowId and GetRowShown read them out.
 * ApplyRecord and ResetToDefault both fill it through ShowRows. The grid is made in
 * OnInitialUpdate, so that has to run before rows are shown or stored. The caller's block changes
 * only in StoreSettings.
 */
#include "bars/settings/pages/main_toolbar_page.h"

#include <algorithm>

#include "bars/settings/pages/page_background.h"
#include "basekit/kitdata.h"

namespace {

// Block layout: version, two rows, count, six ids, six shown flags, spare.
constexpr int kVersion = 0;
constexpr int kDoubleLine = 1;
constexpr int kTotalCount = 2;
// Order position i has its id at 3 + i and its flag at 9 + i, so position 2 uses ints 5 and 11.
constexpr int kFirstIndex = 3;
constexpr int kFirstShown = 9;

constexpr int kCols = 3;
constexpr short kTextAlignment = 33;  // left, vertically centred
constexpr LONG kCheckBoxType = 2;
constexpr LONG kCheckBoxStyle = 4096;
// These are button ids by row, so the first row shows button 5.
constexpr int kDefaultOrder[kSetupMainTBRows] = {5, 0, 1, 2, 3, 4};

CString ButtonText(int nId, int nField) {
  if (nId < 0) return CString();
  CString list;
  list.LoadString(kSetupMainTBButtons);
  // Each id takes two fields, the name and then the description: id 3 has fields 6 and 7.
  return ConvertStringTable(list, 2 * nId + nField);
}

}  // namespace

// ---------------------------------------------------------------------------------------
// The grid.

CSetupMainTBGrid::CSetupMainTBGrid() = default;

CSetupMainTBGrid::~CSetupMainTBGrid() = default;

void CSetupMainTBGrid::OnSetup() {
  CBasicGridCtrl::OnSetup();
  SetDefRowHeight(m_nRowHeight);
  SetTH_Height(m_nRowHeight);
  // The side heading gets no width, but its cells in column -1 still exist and hold the button ids
  // out of sight.
  SetSH_Width(0);
  SetDrawGridLine(0);
  SetVirtualFill(0);
  SetNumberCols(kCols);
  CString headings;
  headings.LoadString(kSetupMainTBHeadings);
  QuickSetText(1, -1, ConvertStringTable(headings, 0));
  QuickSetText(2, -1, ConvertStringTable(headings, 1));
}

// No lines beyond the rows: the gaps right of and below the rows only get the background.
int CSetupMainTBGrid::DrawVirtualGridLine(int left, int top, LONG, CDC* dc) {
  if (dc == nullptr) return TRUE;
  const COLORREF back = OnGetDefBackColor(UG_GRID);
  // The smallest int as left stands for the area below the last row, filled over the full width
  // down to the bottom. Another value is the left edge of the gap beside one row, filled one row
  // high.
  if (left == static_cast<int>(0x80000000u))
    dc->FillSolidRect(0, top, m_GI->m_gridWidth, m_GI->m_gridHeight - top, back);
  else
    dc->FillSolidRect(left, top, m_GI->m_gridWidth - left, m_nRowHeight, back);
  return TRUE;
}

void CSetupMainTBGrid::FillRow(LONG nRow, int nId, int nShown) {
  const COLORREF clrText = TIV_AFX_DATA::GetData().clrTextSteady;
  QuickSetCellType(0, nRow, kCheckBoxType);
  QuickSetCellTypeEx(0, nRow, kCheckBoxStyle);
  QuickSetNumber(0, nRow, nShown);
  FillText(1, nRow, ButtonText(nId, 0), kTextAlignment, clrText);
  FillText(2, nRow, ButtonText(nId, 1), kTextAlignment, clrText);
  CUGCell cell;
  // The cell is read first so that storing it back changes only its parameter.
  GetCell(-1, nRow, &cell);
  cell.SetParam(nId);
  SetCell(-1, nRow, &cell);
}

int CSetupMainTBGrid::GetRowId(LONG nRow) {
  CUGCell cell;
  GetCell(-1, nRow, &cell);
  return static_cast<int>(cell.GetParam());
}

int CSetupMainTBGrid::GetRowShown(LONG nRow) {
  CUGCell cell;
  GetCell(0, nRow, &cell);
  return static_cast<int>(cell.GetNumber());
}

// ---------------------------------------------------------------------------------------
// The page.

BEGIN_MESSAGE_MAP(CSetupMainTB, CFormWnd)
  ON_WM_CREATE()
  ON_WM_SYSCOLORCHANGE()
  ON_WM_CTLCOLOR()
  ON_BN_CLICKED(kSetupMainTBMoveUp, &CSetupMainTB::OnMoveUp)
  ON_BN_CLICKED(kSetupMainTBMoveDown, &CSetupMainTB::OnMoveDown)
END_MESSAGE_MAP()

CSetupMainTB::CSetupMainTB() : CFormWnd(kSetupMainTBForm) {}

CSetupMainTB::~CSetupMainTB() = default;

int CSetupMainTB::OnCreate(LPCREATESTRUCT lpCreateStruct) { return CFormWnd::OnCreate(lpCreateStruct) == -1 ? -1 : 0; }

void CSetupMainTB::OnInitialUpdate() {
  CFormWnd::OnInitialUpdate();
  // A further call keeps the grid already made.
  if (m_grid.GetSafeHwnd() != nullptr) return;
  // Without a placeholder the rectangle stays empty and the row height becomes 1. A placeholder
  // 156 high gives (156 - 2) / 7 = 22. The height is set before Create because OnSetup uses it.
  CRect rc(0, 0, 0, 0);
  if (CWnd* pPlace = GetDlgItem(-1)) {
    pPlace->GetWindowRect(&rc);
    ScreenToClient(&rc);
  }
  // The heading and six rows fill the placeholder.
  m_grid.m_nRowHeight = std::max(1, (rc.Height() - 2) / (kSetupMainTBRows + 1));
  if (!m_grid.Create(this, rc, static_cast<UINT>(-1))) return;
  m_grid.SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  LONG widths[kCols] = {400, 2300, 7300};
  m_grid.ResizeColumn(kCols, widths, 2, -1);
}

void CSetupMainTB::ShowRows(const int* pIds, const int* pShown, int nRows) {
  m_grid.ResetGridCell();
  m_grid.SetNumberRows(nRows);
  for (int i = 0; i < nRows; ++i) m_grid.FillRow(i, pIds[i], pShown[i]);
  m_grid.ReFillRowColor();
  m_grid.RedrawAll();
}

// A null block leaves the page as it is.
void CSetupMainTB::ApplyRecord(const int* pBlock) {
  if (pBlock == nullptr) return;
  CheckDlgButton(kSetupMainTBDoubleLine, pBlock[kDoubleLine] ? BST_CHECKED : BST_UNCHECKED);
  // The block holds six positions; a larger count cannot name more.
  const int rows = std::clamp(pBlock[kTotalCount], 0, kSetupMainTBRows);
  ShowRows(pBlock + kFirstIndex, pBlock + kFirstShown, rows);
}

void CSetupMainTB::StoreSettings(int* pBlock) {
  if (pBlock == nullptr) return;
  pBlock[kVersion] = 0;
  pBlock[kDoubleLine] = IsDlgButtonChecked(kSetupMainTBDoubleLine) == BST_CHECKED ? 1 : 0;
  pBlock[kTotalCount] = kSetupMainTBRows;
  // Limited to six, so that ids cannot run into the flags nor flags past the last position.
  const int rows = std::min<int>(m_grid.GetNumberRows(), kSetupMainTBRows);
  for (int i = 0; i < rows; ++i) {
    pBlock[kFirstIndex + i] = m_grid.GetRowId(i);
    pBlock[kFirstShown + i] = m_grid.GetRowShown(i);
  }
}

// Changes the page only; the block keeps its values until StoreSettings.
void CSetupMainTB::ResetToDefault() {
  CheckDlgButton(kSetupMainTBDoubleLine, BST_UNCHECKED);
  const int shown[kSetupMainTBRows] = {1, 1, 1, 1, 1, 1};
  ShowRows(kDefaultOrder, shown, kSetupMainTBRows);
}

void CSetupMainTB::MoveCurrentRow(int nDirection) {
  const LONG row = m_grid.GetCurrentRow();
  const LONG rows = m_grid.GetNumberRows();
  // Nothing moves when the grid is empty or has no current row.
  if (row < 0 || row >= rows) return;
  // Flag and id are read now because deleting the row loses them.
  const int shown = m_grid.GetRowShown(row);
  const int id = m_grid.GetRowId(row);
  LONG to;
  if (nDirection < 0)
    to = row == 0 ? rows - 1 : row - 1;  // the first row goes to the bottom
  else
    to = row == rows - 1 ? 0 : row + 1;  // the last row goes to the top
  m_grid.EnableUpdate(FALSE);
  m_grid.DeleteRow(row);
  // The target counts rows after the deletion. With six rows, moving row 2 down gives 3, and
  // inserting there among the five left puts it one place lower. Moving row 0 up gives 5, which
  // equals the rows left, so the row is appended.
  if (to >= m_grid.GetNumberRows())
    m_grid.AppendRow();
  else
    m_grid.InsertRow(to);
  m_grid.FillRow(to, id, shown);
  m_grid.EnableUpdate(TRUE);
  // The moved row becomes the current one, so pressing the button again moves the same entry
  // further.
  m_grid.GotoCell(0, to);
  m_grid.ReFillRowColor();
  m_grid.RedrawAll();
}

void CSetupMainTB::OnMoveUp() { MoveCurrentRow(-1); }

void CSetupMainTB::OnMoveDown() { MoveCurrentRow(1); }

void CSetupMainTB::OnSysColorChange() {
  CFormWnd::OnSysColorChange();
  Invalidate();
}

HBRUSH CSetupMainTB::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) {
  // The base class's brush is passed on to the shared page function, which returns the one to use.
  const HBRUSH hbr = CFormWnd::OnCtlColor(pDC, pWnd, nCtlColor);
  return SettingsPageCtlColor(this, pDC, pWnd, nCtlColor, hbr);
}
