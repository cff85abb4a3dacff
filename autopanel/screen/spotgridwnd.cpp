// The pop-up grid window: a caption strip with the title and a close button that only hides the
// window, the grid below it, and the strategy's ISpotGrid on that grid.
#include "autopanel/popupwnds.h"
#include "basekit/kitdata.h"
#include "basekit/ownedwindow.h"
#include "basekit/window_messages.h"

namespace spotgridwnd {
// Shows a strategy's grid in a window that draws its own caption strip and close button. BuildGrid
// needs the window's handle and creates the grid; the ISpotGrid calls then work on m_pGrid, and do
// nothing or return 0 until it exists. SetValue and SetAlign share m_cell as a scratch copy: they
// read a cell into it, change it and write it back. The mouse handlers track a press on the close
// button through m_nCloseState and m_bCloseHot, which the drawing code reads, while OnNcHitTest
// presents the remaining client area to Windows as a caption, so that it drags the window.
constexpr COLORREF kStripColor = RGB(211, 211, 211);
}  // namespace spotgridwnd

IMPLEMENT_DYNAMIC(CSpotBasicGrid, CBasicGridCtrl)
IMPLEMENT_DYNAMIC(CSpotGridWnd, CWnd)

BEGIN_MESSAGE_MAP(CSpotGridWnd, CWnd)
  ON_WM_CREATE()
  ON_WM_DESTROY()
  ON_WM_SIZE()
  ON_WM_WINDOWPOSCHANGED()
  ON_WM_ERASEBKGND()
  ON_WM_GETMINMAXINFO()
  ON_WM_PAINT()
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONDBLCLK()
  ON_WM_LBUTTONUP()
  ON_WM_MOUSEMOVE()
  ON_WM_NCHITTEST()
  ON_MESSAGE(WM_TIV_SKIN_CHANGED, &CSpotGridWnd::OnSkinChanged)
END_MESSAGE_MAP()

CSpotGridWnd::CSpotGridWnd() = default;

CSpotGridWnd::~CSpotGridWnd() {
  DestroyOwnedWindow(m_pGrid);
}

BOOL CSpotGridWnd::CreateGridControl(CSpotBasicGrid* pGrid, const CRect& rect) {
  return pGrid->CreateGrid(WS_CHILD | WS_VISIBLE, rect, this, kGridId);
}

// Works once per window: it returns 0 without a request, without a handle or when a grid is
// already there. m_pGrid is set after creation succeeds, so a failed attempt leaves it null and
// can be repeated.
int CSpotGridWnd::BuildGrid(const SPOT_GRID_REQ* pReq) {
  if (pReq == nullptr || GetSafeHwnd() == nullptr || m_pGrid != nullptr) return 0;
  CRect rect;
  GetClientRect(&rect);
  rect.top += kStripHeight;
  auto* grid = new CSpotBasicGrid;
  if (!CreateGridControl(grid, rect)) {
    if (grid->GetSafeHwnd() != nullptr) grid->DestroyWindow();
    delete grid;
    return 0;
  }
  m_pGrid = grid;
  m_pGrid->SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  const int headers = pReq->nTopHeaders > 0 ? pReq->nTopHeaders : 0;
  m_pGrid->SetTH_NumberRows(headers);
  m_pGrid->SetTH_Height(pReq->nDefHeight * headers);
  // Heading rows are numbered from -1 downwards. With nTopHeaders 2 and nDefHeight 20 the heading
  // is 40 high and rows -1 and -2 get 20 each.
  for (int i = 1; i <= headers; ++i) m_pGrid->SetTH_RowHeight(-i, pReq->nDefHeight);
  m_pGrid->SetDefRowHeight(pReq->nDefHeight);
  m_pGrid->SetNumberCols(pReq->nCols, TRUE);
  m_pGrid->InitialGrid(pReq->nRows, -10);
  m_pGrid->SetVS_Width(16);
  m_pGrid->SetHS_Height(16);
  m_pGrid->SetUserSizingMode(1);
  SetTitle(pReq->strName);
  return 1;
}

void CSpotGridWnd::SetTitle(const char* pszTitle) {
  CString title;
  if (pszTitle != nullptr) title = pszTitle;
  else title.Format("[TivSpot Grid] %s", "");
  if (GetSafeHwnd() == nullptr) return;
  CString current;
  GetWindowText(current);
  // The strip shows the window text, so a new title needs a repaint; a title that differs just in
  // case counts as unchanged.
  if (current.CompareNoCase(title) != 0) {
    SetWindowText(title);
    Invalidate(FALSE);
  }
}

// Worked out from the current width so that drawing and hit testing agree after a resize. A client
// area 300 wide gives 286 to 298 across and 3 to 15 down.
CRect CSpotGridWnd::GetCloseRect() const {
  CRect client;
  if (GetSafeHwnd() != nullptr) GetClientRect(&client);
  return CRect(client.right - 14, 3, client.right - 2, 15);
}

// ---- ISpotGrid -----------------------------------------------------------------------------------

bool CSpotGridWnd::Inside(int nCol, LONG nRow) const {
  return m_pGrid != nullptr && nCol >= 0 && nRow >= 0 && nCol < m_pGrid->GetNumberCols() && nRow < m_pGrid->GetNumberRows();
}

void CSpotGridWnd::SetValue(int nCol, int nRow, CStringArray* pValues, int bHorizontal) {
  if (m_pGrid == nullptr || pValues == nullptr) return;
  for (INT_PTR k = 0; k < pValues->GetSize(); ++k) {
    const int col = bHorizontal ? nCol + static_cast<int>(k) : nCol;
    const LONG row = bHorizontal ? nRow : nRow + static_cast<LONG>(k);
    // A value that falls outside the grid is skipped and the rest go on: starting at column -1,
    // the second value lands in column 0.
    if (!Inside(col, row)) continue;
    m_pGrid->GetCell(col, row, &m_cell);
    m_cell.SetText(pValues->GetAt(k));
    if ((m_cell.GetAlignment() & UG_ALIGNVCENTER) == 0) m_cell.SetAlignment(m_cell.GetAlignment() | UG_ALIGNVCENTER);
    m_pGrid->SetCell(col, row, &m_cell);
  }
  if (bHorizontal) m_pGrid->RedrawRange(nCol, nRow, m_pGrid->GetNumberCols() - 1, nRow);
  else m_pGrid->RedrawRange(nCol, nRow, nCol, m_pGrid->GetNumberRows() - 1);
}

// Appends to pValues without clearing it and stops at the grid's edge, so the caller can get fewer
// than nCount items: 5 asked for from column 3 of a 6-column grid gives 3.
void CSpotGridWnd::GetValue(int nCol, int nRow, CStringArray* pValues, int nCount, int bHorizontal) {
  if (pValues == nullptr || !Inside(nCol, nRow)) return;
  for (int k = 0; k < nCount; ++k) {
    const int col = bHorizontal ? nCol + k : nCol;
    const LONG row = bHorizontal ? nRow : nRow + k;
    if (!Inside(col, row)) break;
    pValues->Add(m_pGrid->QuickGetText(col, row));
  }
}

void CSpotGridWnd::SetColWidth(int nCol, int nWidth) {
  if (m_pGrid != nullptr) m_pGrid->SetColWidth(nCol, nWidth);
}

void CSpotGridWnd::SetColorText(int nCol, int nRow, COLORREF clr) {
  if (!Inside(nCol, nRow)) return;
  m_pGrid->QuickSetTextColor(nCol, nRow, clr);
  m_pGrid->RedrawCell(nCol, nRow);
}

void CSpotGridWnd::SetColorBack(int nCol, int nRow, COLORREF clr) {
  if (!Inside(nCol, nRow)) return;
  m_pGrid->QuickSetBackColor(nCol, nRow, clr);
  m_pGrid->QuickSetHBackColor(nCol, nRow, clr);
  m_pGrid->RedrawCell(nCol, nRow);
}

void CSpotGridWnd::SetAlign(int nCol, int nRow, int nAlign) {
  if (!Inside(nCol, nRow)) return;
  m_pGrid->GetCell(nCol, nRow, &m_cell);
  const short align = SpotGridAlignment(nAlign);
  if (align == 0) m_cell.ClearProperty(UGCELL_ALIGNMENT_SET);
  else m_cell.SetAlignment(align);
  m_pGrid->SetCell(nCol, nRow, &m_cell);
  m_pGrid->RedrawCell(nCol, nRow);
}

void CSpotGridWnd::SetCols(int nCount) {
  if (m_pGrid != nullptr) m_pGrid->SetNumberCols(nCount, TRUE);
}

int CSpotGridWnd::GetCols() { return m_pGrid != nullptr ? m_pGrid->GetNumberCols() : 0; }

void CSpotGridWnd::SetRows(int nCount) {
  if (m_pGrid != nullptr) m_pGrid->SetNumberRows(nCount, TRUE);
}

int CSpotGridWnd::GetRows() { return m_pGrid != nullptr ? static_cast<int>(m_pGrid->GetNumberRows()) : 0; }

void CSpotGridWnd::AddRows(int nCount) {
  if (m_pGrid == nullptr) return;
  // GridRowAppend is given the new total, not the number to add: 10 rows plus 5 passes 15, and a
  // negative count adds none.
  const LONG rows = m_pGrid->GetNumberRows() + (nCount > 0 ? nCount : 0);
  m_pGrid->GridRowAppend(rows, TRUE);
}

void CSpotGridWnd::InsertRows(int nRow, int nCount) {
  if (m_pGrid == nullptr) return;
  // Inserting at the same row nCount times moves the old row down by nCount. A row equal to the
  // row count is outside the range, so this does not append.
  if (nRow >= 0 && nRow < m_pGrid->GetNumberRows())
    for (int i = 0; i < nCount; ++i) m_pGrid->InsertRow(nRow);
  Reband();
}

void CSpotGridWnd::DeleteRows(CDWordArray* pRows) {
  if (m_pGrid == nullptr || pRows == nullptr) return;
  for (INT_PTR i = 0; i < pRows->GetSize(); ++i) {
    const DWORD row = pRows->GetAt(i);
    // Compared as unsigned, so a negative number stored in the array becomes huge and is passed
    // over.
    if (row < static_cast<DWORD>(m_pGrid->GetNumberRows())) m_pGrid->DeleteRow(static_cast<LONG>(row));
  }
  Reband();
}

// Stored colours move with their rows, so inserting or deleting breaks the banding, and this sets
// it again. It overwrites backgrounds set through SetColorBack. Callers must have checked m_pGrid.
void CSpotGridWnd::Reband() {
  if (m_pGrid->GetVirtualFill())
    for (LONG r = 0; r < m_pGrid->GetNumberRows(); ++r)
      for (int c = 0; c < m_pGrid->GetNumberCols(); ++c) m_pGrid->QuickSetBackColor(c, r, m_pGrid->BandColor(r));
  m_pGrid->RedrawAll();
}

// ---- Window --------------------------------------------------------------------------------------

int CSpotGridWnd::OnCreate(LPCREATESTRUCT lpCreateStruct) { return CWnd::OnCreate(lpCreateStruct); }

void CSpotGridWnd::OnDestroy() {
  DestroyOwnedWindow(m_pGrid);
  CWnd::OnDestroy();
}

void CSpotGridWnd::OnSize(UINT nType, int cx, int cy) {
  CWnd::OnSize(nType, cx, cy);
  if (cx == 0 || cy == 0 || m_pGrid == nullptr || m_pGrid->GetSafeHwnd() == nullptr) return;
  m_pGrid->MoveWindow(0, kStripHeight, cx, cy > kStripHeight ? cy - kStripHeight : 0, TRUE);
}

void CSpotGridWnd::OnWindowPosChanged(WINDOWPOS* lpwndpos) {
  CWnd::OnWindowPosChanged(lpwndpos);
  RedrawCloseButton();
}

BOOL CSpotGridWnd::OnEraseBkgnd(CDC*) { return TRUE; }

void CSpotGridWnd::OnGetMinMaxInfo(MINMAXINFO* lpMMI) {
  CWnd::OnGetMinMaxInfo(lpMMI);
  lpMMI->ptMinTrackSize.x = kMinWidth;
  lpMMI->ptMinTrackSize.y = kMinHeight;
}

void CSpotGridWnd::OnPaint() {
  CPaintDC dc(this);
  CRect client;
  GetClientRect(&client);
  CFont* oldFont = dc.SelectObject(&TIV_AFX_DATA::GetData().fontNormal);
  dc.FillSolidRect(client.left, client.top, client.Width(), kStripHeight - 1, spotgridwnd::kStripColor);
  CPen pen(PS_SOLID, 1, RGB(0, 0, 0));
  CPen* oldPen = dc.SelectObject(&pen);
  dc.MoveTo(client.left, client.top + kStripHeight - 1);
  dc.LineTo(client.right, client.top + kStripHeight - 1);
  // The pen must be out of the dc before it is destroyed, which happens ahead of the dc because it
  // was declared later.
  dc.SelectObject(oldPen);
  CString title;
  GetWindowText(title);
  dc.SetTextColor(RGB(0, 0, 0));
  dc.SetBkMode(TRANSPARENT);
  CRect text(client.left + 5, client.top + 1, client.right - 18, client.top + 19);
  dc.DrawText(title, &text, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
  DrawCloseButton(&dc);
  dc.SelectObject(oldFont);
}

void CSpotGridWnd::DrawCloseButton(CDC* pDC) {
  CRect button = GetCloseRect();
  pDC->DrawFrameControl(&button, DFC_CAPTION, DFCS_CAPTIONCLOSE | (m_nCloseState == 1 && m_bCloseHot ? DFCS_PUSHED : 0));
}

void CSpotGridWnd::RedrawCloseButton() {
  if (GetSafeHwnd() == nullptr) return;
  CClientDC dc(this);
  DrawCloseButton(&dc);
}

void CSpotGridWnd::OnLButtonDown(UINT nFlags, CPoint point) {
  m_nCloseState = GetCloseRect().PtInRect(point) ? 1 : 0;
  m_bCloseHot = m_nCloseState > 0;
  RedrawCloseButton();
  // Capture brings the release here even when the pointer has left the window.
  SetCapture();
  CWnd::OnLButtonDown(nFlags, point);
}

// A quick second press is a press too.
void CSpotGridWnd::OnLButtonDblClk(UINT nFlags, CPoint point) { OnLButtonDown(nFlags, point); }

// While a press that began on the button is held, leaving it pops the button up and coming back
// pushes it down.
void CSpotGridWnd::OnMouseMove(UINT nFlags, CPoint point) {
  if (m_nCloseState == 1) {
    m_bCloseHot = GetCloseRect().PtInRect(point) != FALSE;
    RedrawCloseButton();
  }
  CWnd::OnMouseMove(nFlags, point);
}

void CSpotGridWnd::OnLButtonUp(UINT nFlags, CPoint point) {
  if (::GetCapture() == m_hWnd) ::ReleaseCapture();
  if (m_nCloseState == 1 && GetCloseRect().PtInRect(point)) {
    m_nCloseState = -1;
    m_bCloseHot = false;
    RedrawCloseButton();
    // Hiding keeps the grid and its contents for the next time the window is shown.
    ShowWindow(SW_HIDE);
  } else {
    m_nCloseState = 0;
    m_bCloseHot = false;
    RedrawCloseButton();
  }
  CWnd::OnLButtonUp(nFlags, point);
}

// Border results pass through so resizing still works. The grid is a child window with its own hit
// test, so the caption answer applies to the strip.
LRESULT CSpotGridWnd::OnNcHitTest(CPoint point) {
  const LRESULT hit = CWnd::OnNcHitTest(point);
  if (hit != HTCLIENT) return hit;
  CPoint client = point;
  ScreenToClient(&client);
  return GetCloseRect().PtInRect(client) ? HTCLIENT : HTCAPTION;
}

LRESULT CSpotGridWnd::OnSkinChanged(WPARAM wParam, LPARAM lParam) {
  if (m_pGrid != nullptr && m_pGrid->GetSafeHwnd() != nullptr) m_pGrid->SendMessage(WM_TIV_SKIN_CHANGED, wParam, lParam);
  return 1;
}
