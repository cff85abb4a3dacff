// The top and side headings and the corner button: painting heading cells, sizing
// columns, rows and the headings themselves with the mouse, and routing clicks.
#include <algorithm>
#include <utility>
#include <vector>

#include "tablekit/ugctrl.h"

IMPLEMENT_DYNAMIC(CUGHeadingBase, CWnd)
IMPLEMENT_DYNAMIC(CUGTopHdg, CUGHeadingBase)
IMPLEMENT_DYNAMIC(CUGSideHdg, CUGHeadingBase)
IMPLEMENT_DYNAMIC(CUGCnrBtn, CUGHeadingBase)

namespace {
constexpr int kSizeTolerance = 3;
constexpr COLORREF kBandSeparator = 0xB8B1AE;

// Top of heading row `row` (-n is the outermost, at the top).
int TopRowTop(const CUGGridInfo* gi, int row) {
  int y = 0;
  for (int r = -gi->m_numberTopHdgRows; r < row; ++r) y += gi->m_topHdgHeights[-r - 1];
  return y;
}
int SideColLeft(const CUGGridInfo* gi, int col) {
  int x = 0;
  for (int c = -gi->m_numberSideHdgCols; c < col; ++c) x += gi->m_sideHdgWidths[-c - 1];
  return x;
}
CUGCellType* TypeOf(CUGCtrl* ctrl, CUGCell* cell) {
  return ctrl->GetCellType(cell->IsPropertySet(UGCELL_CELLTYPE_SET) ? cell->GetCellType() : -1);
}
// Start cells of the joined regions painted so far in one pass.
using PaintedJoins = std::vector<std::pair<int, LONG>>;
bool MarkJoinPainted(PaintedJoins& painted, int col, LONG row) {
  const std::pair<int, LONG> key{col, row};
  if (std::find(painted.begin(), painted.end(), key) != painted.end()) return false;
  painted.push_back(key);
  return true;
}
}  // namespace

// ---- Common part --------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CUGHeadingBase, CWnd)
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

void CUGHeadingBase::Update() {
  if (!m_hWnd) return;
  Invalidate(FALSE);
  UpdateWindow();
}

void CUGHeadingBase::Moved() {
  if (!m_hWnd || !m_GI) return;
  if (m_GI->m_leftCol != m_GI->m_lastLeftCol || m_GI->m_topRow != m_GI->m_lastTopRow ||
      m_GI->m_currentCol != m_GI->m_lastCol || m_GI->m_currentRow != m_GI->m_lastRow) {
    Invalidate(FALSE);
    UpdateWindow();
  }
}

BOOL CUGHeadingBase::OnEraseBkgnd(CDC*) { return TRUE; }

void CUGHeadingBase::OnPaint() {
  CPaintDC dc(this);
  if (!m_ctrl || !m_GI || !m_GI->m_paintMode) return;
  CFont* old = m_GI->m_defFont ? dc.SelectObject(m_GI->m_defFont) : nullptr;
  PaintCells(&dc);
  if (old) dc.SelectObject(old);
}

void CUGHeadingBase::ApplyHdgGridLine(CUGCell* cell) const {
  const int type = m_GI->m_hdgGridLineType;
  if (type < 0) return;
  short border = cell->GetBorder();
  switch (type) {
    case 0: border &= (UG_BDR_RTHIN | UG_BDR_BTHIN); break;
    case 1: border = UG_BDR_RTHIN; break;
    case 2: border = UG_BDR_BTHIN; break;
    default: border = UG_BDR_RTHIN | UG_BDR_BTHIN; break;
  }
  cell->SetBorder(border);
}

CUGCellType* CUGHeadingBase::DrawOne(CDC* dc, int col, LONG row, RECT* rect, int selected) {
  m_ctrl->GetCellIndirect(col, row, &m_cell);
  ApplyHdgGridLine(&m_cell);
  CUGCellType* type = TypeOf(m_ctrl, &m_cell);
  const int saved = dc->SaveDC();
  type->OnDraw(dc, rect, col, row, &m_cell, selected, 0);
  dc->RestoreDC(saved);
  return type;
}

void CUGHeadingBase::DrawTrackLine(const RECT& r) {
  if (r.left < 0 || !m_ctrl->m_CUGGrid->m_hWnd) return;
  CDC* dc = m_ctrl->m_CUGGrid->GetDC();
  if (!dc) return;
  dc->PatBlt(r.left, r.top, r.right - r.left, r.bottom - r.top, DSTINVERT);
  m_ctrl->m_CUGGrid->ReleaseDC(dc);
}

void CUGHeadingBase::RightClickCell(CPoint point, int bDown, RightClickNotice notify, int nSection) {
  int col;
  LONG row;
  RECT rect{};
  if (!m_GI || GetCellFromPoint(&point, &col, &row, &rect) != 0) return;
  const int processed = m_ctrl->GetCellType(col, row)->OnRClicked(col, row, bDown, &rect, &point);
  (m_ctrl->*notify)(col, row, bDown, &rect, &point, processed);
  if (bDown && m_GI->m_enablePopupMenu) {
    CPoint screen = point;
    ClientToScreen(&screen);
    m_ctrl->StartMenu(col, row, &screen, nSection);
  }
}

void CUGHeadingBase::SetTrackLine(const RECT& r) {
  DrawTrackLine(m_trackRect);
  m_trackRect = r;
  DrawTrackLine(m_trackRect);
}

// ---- Top heading ----------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CUGTopHdg, CUGHeadingBase)
  ON_WM_MOUSEMOVE()
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONUP()
  ON_WM_LBUTTONDBLCLK()
  ON_WM_RBUTTONDOWN()
  ON_WM_RBUTTONUP()
  ON_WM_SETCURSOR()
END_MESSAGE_MAP()

BOOL CUGTopHdg::PreCreateWindow(CREATESTRUCT& cs) {
  cs.style |= WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
  return CUGHeadingBase::PreCreateWindow(cs);
}

void CUGTopHdg::Update() {
  if (!m_GI || !m_ctrl) return;
  // The outermost row takes what the total leaves after the other rows (it only grows
  // here: a shrinking total is apportioned by the control).
  const int n = m_GI->m_numberTopHdgRows;
  if (n > 0) {
    int others = 0;
    for (int r = -1; r > -n; --r) others += m_GI->m_topHdgHeights[-r - 1];
    const int rest = std::max(0, m_GI->m_topHdgHeight - others);
    if (rest > m_GI->m_topHdgHeights[n - 1]) m_ctrl->SetTH_RowHeight(-n, rest);
  }
  CUGHeadingBase::Update();
}

void CUGTopHdg::Moved() {
  if (!m_hWnd || !m_GI) return;
  if (m_GI->m_leftCol != m_lastLeftCol) {
    m_lastLeftCol = m_GI->m_leftCol;
    Invalidate(FALSE);
    UpdateWindow();
  }
}

int CUGTopHdg::GetTHRowHeight(int row) const {
  if (!m_GI || row >= 0 || row < -m_GI->m_numberTopHdgRows) return 0;
  return m_GI->m_topHdgHeights[-row - 1];
}

int CUGTopHdg::GetCellRect(int col, LONG row, RECT* rect) {
  if (!m_GI || row >= 0 || row < -m_GI->m_numberTopHdgRows || col < 0 || col >= m_GI->m_numberCols) return 1;
  RECT r;
  m_ctrl->GetCellRect(col, 0, &r);
  rect->left = r.left;
  rect->right = r.right;
  if (m_GI->m_numberRows <= 0) {
    // Without rows the grid has no rectangle to lend: sum the widths.
    int x = 0;
    for (int c = 0; c < col; ++c) {
      if (c == m_GI->m_numLockCols && m_GI->m_leftCol > c) c = m_GI->m_leftCol;
      if (c >= col) break;
      x += m_GI->m_colInfo[c].width;
    }
    rect->left = x;
    rect->right = x + m_GI->m_colInfo[col].width;
  }
  rect->top = TopRowTop(m_GI, static_cast<int>(row));
  rect->bottom = rect->top + m_GI->m_topHdgHeights[-row - 1];
  return 0;
}

int CUGTopHdg::GetJoinRange(int* col, LONG* row, int* endCol, LONG* endRow) {
  if (!m_GI || !m_GI->m_enableJoins) return 1;
  int sc = *col, ec = *col;
  LONG sr = *row, er = *row;
  if (m_ctrl->GetJoinRange(&sc, &sr, &ec, &er) != UG_SUCCESS) return 1;
  *col = sc;
  *row = sr;
  *endCol = ec;
  *endRow = er;
  return UG_SUCCESS;
}

int CUGTopHdg::GetCellRect(int* col, LONG* row, RECT* rect) {
  const int c0 = *col;
  if (GetCellRect(c0, *row, rect) != 0) return 1;
  int sc = c0, ec = c0;
  LONG sr = *row, er = *row;
  if (GetJoinRange(&sc, &sr, &ec, &er) != UG_SUCCESS) return 0;
  // Grow from the given cell the way the region is painted.
  const int count = m_GI->m_numberCols;
  for (int c = std::max(sc, 0); c < c0 && c < count; ++c) rect->left -= m_GI->m_colInfo[c].width;
  for (int c = c0 + 1; c <= ec && c < count; ++c) rect->right += m_GI->m_colInfo[c].width;
  rect->top = TopRowTop(m_GI, static_cast<int>(sr));
  rect->bottom = TopRowTop(m_GI, static_cast<int>(er)) + GetTHRowHeight(static_cast<int>(er));
  *col = sc;
  *row = sr;
  return 0;
}

int CUGTopHdg::GetCellFromPoint(CPoint* point, int* col, LONG* row, RECT* rect) {
  *col = -1;
  *row = -1;
  if (!m_GI) return 1;
  int y = 0;
  int foundRow = 0;
  for (int r = -m_GI->m_numberTopHdgRows; r < 0; ++r) {
    const int h = m_GI->m_topHdgHeights[-r - 1];
    if (point->y >= y && point->y < y + h) {
      foundRow = r;
      break;
    }
    y += h;
  }
  if (foundRow == 0) return 1;
  int x = 0;
  for (int c = 0; c < m_GI->m_numberCols; ++c) {
    if (c == m_GI->m_numLockCols && m_GI->m_leftCol > c) c = m_GI->m_leftCol;
    if (c >= m_GI->m_numberCols) break;
    const int w = m_GI->m_colInfo[c].width;
    if (point->x >= x && point->x < x + w) {
      *col = c;
      *row = foundRow;
      if (rect) GetCellRect(c, foundRow, rect);
      return 0;
    }
    x += w;
    if (x > m_GI->m_gridWidth) break;
  }
  return 1;
}

void CUGTopHdg::PaintCells(CDC* dc) {
  CUGGridInfo* gi = m_GI;
  m_ctrl->OnScreenDCSetup(dc, nullptr, UG_TOPHEADING);
  int maxRight = 0;
  CUGCellType* last = nullptr;
  PaintedJoins painted;
  for (int row = -gi->m_numberTopHdgRows; row < 0; ++row) {
    const int top = TopRowTop(gi, row), height = gi->m_topHdgHeights[-row - 1];
    int x = 0;
    for (int col = 0; col < gi->m_numberCols; ++col) {
      if (col == gi->m_numLockCols && gi->m_leftCol > col) col = gi->m_leftCol;
      if (col >= gi->m_numberCols) break;
      const int w = gi->m_colInfo[col].width;
      if (w == 0) continue;
      RECT rect{x, top, x + w, top + height};
      int sc = col, ec = col;
      LONG sr = row, er = row;
      if (gi->m_enableJoins && m_ctrl->GetJoinRange(&sc, &sr, &ec, &er) == UG_SUCCESS) {
        // A joined region is drawn once, from its start cell, over its whole extent.
        if (MarkJoinPainted(painted, sc, sr)) {
          for (int c = sc; c < col; ++c) rect.left -= gi->m_colInfo[c].width;
          for (int c = col + 1; c <= ec && c < gi->m_numberCols; ++c) rect.right += gi->m_colInfo[c].width;
          rect.top = TopRowTop(gi, static_cast<int>(sr));
          rect.bottom = TopRowTop(gi, static_cast<int>(er)) + GetTHRowHeight(static_cast<int>(er));
          if (rect.bottom > rect.top && rect.right > rect.left)
            last = DrawOne(dc, sc, sr, &rect, sc == m_swapCol ? 1 : 0);
        }
      } else if (height > 0) {
        last = DrawOne(dc, col, row, &rect, col == m_swapCol ? 1 : 0);
      }
      x += w;
      maxRight = std::max(maxRight, x);
      if (x > gi->m_gridWidth) break;
    }
  }
  if (maxRight >= gi->m_gridWidth) return;
  // The strip right of the last column continues the heading bands.
  if (gi->m_numberTopHdgRows <= 0 || gi->m_numberCols <= 0) {
    CRect strip(maxRight, 0, gi->m_gridWidth + 1, gi->m_topHdgHeight);
    dc->FillSolidRect(&strip, m_ctrl->OnGetDefBackColor(UG_TOPHEADING));
    return;
  }
  int y = 0;
  for (int row = -gi->m_numberTopHdgRows; row < 0; ++row) {
    m_ctrl->GetCellIndirect(0, row, &m_cell);
    const int h = gi->m_topHdgHeights[-row - 1];
    const bool lastBand = row == -1;
    const int bottom = lastBand ? gi->m_topHdgHeight : y + h;
    CRect band(maxRight, y, gi->m_gridWidth + 1, bottom);
    dc->FillSolidRect(&band, m_cell.GetBackColor());
    if (!lastBand && h > 0) {
      CRect line(maxRight, bottom - 1, gi->m_gridWidth + 1, bottom);
      dc->FillSolidRect(&line, kBandSeparator);
    }
    y = bottom;
  }
  if (last) {
    CRect strip(maxRight, 0, gi->m_gridWidth + 1, gi->m_topHdgHeight);
    m_cell.SetBorder(UG_BDR_BTHIN);
    RECT inner;
    last->DrawBorderLine(dc, &strip, &inner, &m_cell);
  }
}

void CUGTopHdg::CheckForUserResize(CPoint* point) {
  CUGGridInfo* gi = m_GI;
  m_canSize = 0;
  if (!gi || gi->m_userSizingMode <= 0) return;
  int x = 0;
  for (int col = 0; col < gi->m_numberCols; ++col) {
    if (col == gi->m_numLockCols && gi->m_leftCol > col) col = gi->m_leftCol;
    if (col >= gi->m_numberCols) break;
    x += gi->m_colInfo[col].width;
    if (x > gi->m_gridWidth + kSizeTolerance) break;
    if (point->x > x - kSizeTolerance && point->x < x + kSizeTolerance) {
      int target = col;
      // A hidden column right of the border is re-opened from here.
      if (col + 1 < gi->m_numberCols && gi->m_colInfo[col + 1].width == 0) target = col + 1;
      if (!m_ctrl->OnCanSizeCol(target)) return;
      m_canSize = 1;
      m_sizingKind = 0;
      m_sizingIndex = target;
      m_sizingStartSize = gi->m_colInfo[target].width;
      return;
    }
  }
  // Bottom edges of the heading rows, from the one next to the cells upward.
  for (int row = -1; row >= -gi->m_numberTopHdgRows; --row) {
    const int y = TopRowTop(gi, row) + gi->m_topHdgHeights[-row - 1];
    if (point->y > y - kSizeTolerance && point->y < y + kSizeTolerance) {
      if (!m_ctrl->OnCanSizeTopHdg()) return;
      m_canSize = 1;
      m_sizingKind = 1;
      m_sizingIndex = row;
      m_sizingStartSize = gi->m_topHdgHeights[-row - 1];
      return;
    }
  }
}

BOOL CUGTopHdg::OnSetCursor(CWnd*, UINT, UINT) {
  if (!m_GI) return FALSE;
  if (m_canSize || m_isSizing)
    ::SetCursor(m_sizingKind == 0 ? m_GI->m_WEResizeCursor : m_GI->m_NSResizeCursor);
  else
    ::SetCursor(m_GI->m_arrowCursor);
  return TRUE;
}

void CUGTopHdg::OnMouseMove(UINT flags, CPoint point) {
  CUGGridInfo* gi = m_GI;
  if (!gi) return;
  if (m_isSizing) {
    if (m_sizingKind == 0) {
      int width = std::max(0, m_sizingStartSize + (point.x - m_sizingPress));
      for (LONG r = gi->m_topRow; r <= gi->m_bottomRow && r < gi->m_numberRows; ++r)
        m_ctrl->GetCellType(m_sizingIndex, r)->OnChangingCellWidth(m_sizingIndex, r, &width);
      m_ctrl->OnColSizing(m_sizingIndex, &width);
      m_ctrl->SetColWidth(m_sizingIndex, std::max(0, width));
      if (gi->m_userSizingMode == 1) {
        Invalidate(FALSE);
        UpdateWindow();
        SetTrackLine(RECT{point.x, 0, point.x + 2, gi->m_gridHeight});
      } else {
        m_ctrl->RedrawAll();
      }
    } else {
      const int dy = point.y - m_sizingPress;
      const int height = std::max(0, m_sizingStartSize + dy);
      int total = std::max(0, m_sizingStartTotal + dy);
      m_ctrl->SetTH_RowHeight(m_sizingIndex, height);
      if (m_ctrl->OnTopHdgSizing(&total) == 1) {
        gi->m_topHdgHeight = total;
        m_ctrl->AdjustComponentSizes();
      }
    }
    return;
  }
  if (!(flags & MK_LBUTTON)) {
    CheckForUserResize(&point);
    OnSetCursor(this, HTCLIENT, WM_MOUSEMOVE);
    return;
  }
  if (!m_clickInProgress) return;
  if (std::abs(point.x - m_pressX) <= 2 && std::abs(point.y - m_pressY) <= 2) {
    int col;
    LONG row;
    if (GetCellFromPoint(&point, &col, &row, nullptr) == 0) m_ctrl->GetCellType(col, row)->OnMouseMove(col, row, &point, flags);
    return;
  }
  // A longer move turns the press into the control's drag.
  m_clickInProgress = 0;
  ReleaseCapture();
  CPoint press(m_pressX, m_pressY);
  int col;
  LONG row;
  if (GetCellFromPoint(&press, &col, &row, nullptr) == 0) m_ctrl->StartTivDragDrop(col, row);
}

void CUGTopHdg::OnLButtonDown(UINT, CPoint point) {
  CUGGridInfo* gi = m_GI;
  if (!gi) return;
  if (m_canSize) {
    m_isSizing = 1;
    m_sizingPress = m_sizingKind == 0 ? point.x : point.y;
    m_sizingStartTotal = gi->m_topHdgHeight;
    SetCapture();
    return;
  }
  if (m_ctrl->m_CUGGrid->m_hWnd) m_ctrl->m_CUGGrid->SetFocus();
  m_pressX = point.x;
  m_pressY = point.y;
  int col;
  LONG row;
  RECT rect{};
  if (GetCellFromPoint(&point, &col, &row, &rect) != 0) return;
  // A heading press selects the column; the current row stays where it is.
  m_ctrl->GotoCol(col);
  if (gi->m_enableColSwapping && m_ctrl->OnColSwapStart(col)) m_swapCol = col;
  const int processed = m_ctrl->GetCellType(col, row)->OnLClicked(col, row, 1, &rect, &point);
  m_ctrl->OnTH_LClicked(col, row, 1, &rect, &point, processed);
  m_clickInProgress = 1;
  SetCapture();
}

void CUGTopHdg::OnLButtonUp(UINT, CPoint point) {
  CUGGridInfo* gi = m_GI;
  if (!gi) return;
  if (m_isSizing) {
    m_isSizing = 0;
    SetTrackLine(RECT{-1, -1, -1, -1});
    if (m_sizingKind == 1) {
      int total = gi->m_topHdgHeight;
      m_ctrl->OnTopHdgSized(&total);
    } else {
      int width = gi->m_colInfo[m_sizingIndex].width;
      const int before = width;
      for (LONG r = gi->m_topRow; r <= gi->m_bottomRow && r < gi->m_numberRows; ++r)
        m_ctrl->GetCellType(m_sizingIndex, r)->OnChangedCellWidth(m_sizingIndex, r, &width);
      m_ctrl->OnColSized(m_sizingIndex, &width);
      if (width != before) m_ctrl->SetColWidth(m_sizingIndex, std::max(0, width));
    }
    if (m_ctrl->m_CUGGrid->m_hWnd) m_ctrl->m_CUGGrid->Invalidate(FALSE);
    m_ctrl->AdjustComponentSizes();
    ReleaseCapture();
    CheckForUserResize(&point);
    return;
  }
  if (!m_clickInProgress) return;
  m_clickInProgress = 0;
  CPoint press(m_pressX, m_pressY);
  int col;
  LONG row;
  RECT rect{};
  if (GetCellFromPoint(&point, &col, &row, &rect) == 0) {
    // A joined heading reports its whole region, from the cell under the pointer.
    int jc = col;
    LONG jr = row;
    RECT whole;
    if (GetCellRect(&jc, &jr, &whole) == 0) rect = whole;
    const int processed = m_ctrl->GetCellType(col, row)->OnLClicked(col, row, 0, &rect, &point);
    m_ctrl->OnTH_LClicked(col, row, 0, &rect, &point, processed);
    if (gi->m_enableColSwapping && m_swapCol >= 0 && col != m_swapCol) {
      const int to = col > m_swapCol ? col - 1 : col;
      if (m_ctrl->OnCanColSwap(m_swapCol, to)) {
        m_ctrl->MoveColPosition(m_swapCol, col, 1);
        m_ctrl->OnColSwapped(m_swapCol, to);
        m_ctrl->RedrawAll();
      }
    }
  }
  m_swapCol = m_swapTarget = -1;
  ReleaseCapture();
  Invalidate(FALSE);
}

void CUGTopHdg::OnLButtonDblClk(UINT, CPoint point) {
  CUGGridInfo* gi = m_GI;
  if (!gi) return;
  if (m_canSize && m_sizingKind == 0 && gi->m_userBestSizeFlag) {
    const int col = m_sizingIndex;
    int width = gi->m_colInfo[col].width;
    m_ctrl->OnColSizing(col, &width);
    m_ctrl->BestFit(col, col, 20, 1);
    CheckForUserResize(&point);
    width = gi->m_colInfo[col].width;
    const int before = width;
    for (LONG r = gi->m_topRow; r <= gi->m_bottomRow && r < gi->m_numberRows; ++r)
      m_ctrl->GetCellType(col, r)->OnChangedCellWidth(col, r, &width);
    m_ctrl->OnColSized(col, &width);
    if (width != before) m_ctrl->SetColWidth(col, std::max(0, width));
    m_ctrl->AdjustComponentSizes();
    return;
  }
  int col;
  LONG row;
  RECT rect{};
  if (GetCellFromPoint(&point, &col, &row, &rect) != 0) return;
  const int processed = m_ctrl->GetCellType(col, row)->OnDClicked(col, row, &rect, &point);
  m_ctrl->OnTH_DClicked(col, row, &rect, &point, processed);
}

void CUGTopHdg::OnRButtonDown(UINT, CPoint point) {
  RightClickCell(point, 1, &CUGCtrl::OnTH_RClicked, UG_TOPHEADING);
}

void CUGTopHdg::OnRButtonUp(UINT, CPoint point) {
  RightClickCell(point, 0, &CUGCtrl::OnTH_RClicked, UG_TOPHEADING);
}

// ---- Side heading ---------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CUGSideHdg, CUGHeadingBase)
  ON_WM_MOUSEMOVE()
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONUP()
  ON_WM_LBUTTONDBLCLK()
  ON_WM_RBUTTONDOWN()
  ON_WM_RBUTTONUP()
  ON_WM_SETCURSOR()
END_MESSAGE_MAP()

void CUGSideHdg::Moved() {
  if (!m_hWnd || !m_GI) return;
  CUGGridInfo* gi = m_GI;
  if (gi->m_topRow == m_lastTopRow && gi->m_currentRow == m_lastCurrentRow) return;
  const LONG oldTop = m_lastTopRow;
  m_lastTopRow = gi->m_topRow;
  m_lastCurrentRow = gi->m_currentRow;
  RECT update;
  if (GetUpdateRect(&update) && !::IsRectEmpty(&update)) {
    UpdateWindow();
    return;
  }
  // Scroll the rows below the locked ones by the distance the top row moved; a move
  // longer than the grid repaints everything.
  if (oldTop >= 0 && oldTop != gi->m_topRow) {
    const LONG from = std::min(oldTop, gi->m_topRow), to = std::max(oldTop, gi->m_topRow);
    int dy = 0;
    for (LONG r = from; r < to && dy <= gi->m_gridHeight; ++r) dy += gi->RowHeight(r);
    if (dy <= gi->m_gridHeight) {
      if (gi->m_topRow < oldTop) dy = -dy;
      CRect client;
      GetClientRect(&client);
      client.top = gi->m_lockRowHeight;
      ScrollWindowEx(0, -dy, &client, &client, nullptr, nullptr, 0);
    }
  }
  Invalidate(FALSE);
  UpdateWindow();
}

int CUGSideHdg::GetSHColWidth(int col) const {
  if (!m_GI || col >= 0 || col < -m_GI->m_numberSideHdgCols) return 0;
  return m_GI->m_sideHdgWidths[-col - 1];
}

int CUGSideHdg::GetCellRect(int col, LONG row, RECT* rect) {
  if (!m_GI || col >= 0 || col < -m_GI->m_numberSideHdgCols || row < 0 || row >= m_GI->m_numberRows) return 1;
  RECT r;
  m_ctrl->GetCellRect(0, row, &r);
  if (m_GI->m_numberCols <= 0) {
    int y = 0;
    for (LONG rr = 0; rr < row; ++rr) {
      if (rr == m_GI->m_numLockRows && m_GI->m_topRow > rr) rr = m_GI->m_topRow;
      if (rr >= row) break;
      y += m_GI->RowHeight(rr);
    }
    r.top = y;
    r.bottom = y + m_GI->RowHeight(row);
  }
  rect->top = r.top;
  rect->bottom = r.bottom;
  rect->left = SideColLeft(m_GI, col);
  rect->right = rect->left + m_GI->m_sideHdgWidths[-col - 1];
  return 0;
}

int CUGSideHdg::GetCellFromPoint(CPoint* point, int* col, LONG* row, RECT* rect) {
  *col = -1;
  *row = -1;
  if (!m_GI) return 1;
  int foundCol = 0;
  int x = 0;
  for (int c = -m_GI->m_numberSideHdgCols; c < 0; ++c) {
    const int w = m_GI->m_sideHdgWidths[-c - 1];
    if (point->x >= x && point->x < x + w) {
      foundCol = c;
      break;
    }
    x += w;
  }
  if (foundCol == 0) return 1;
  int y = 0;
  for (LONG r = 0; r < m_GI->m_numberRows; ++r) {
    if (r == m_GI->m_numLockRows && m_GI->m_topRow > r) r = m_GI->m_topRow;
    if (r >= m_GI->m_numberRows) break;
    const int h = m_GI->RowHeight(r);
    if (point->y >= y && point->y < y + h) {
      *col = foundCol;
      *row = r;
      if (rect) GetCellRect(foundCol, r, rect);
      return 0;
    }
    y += h;
    if (y > m_GI->m_gridHeight) break;
  }
  return 1;
}

void CUGSideHdg::PaintCells(CDC* dc) {
  CUGGridInfo* gi = m_GI;
  m_ctrl->OnScreenDCSetup(dc, nullptr, UG_SIDEHEADING);
  CRect client;
  GetClientRect(&client);
  int y = 0;
  CUGCellType* last = nullptr;
  PaintedJoins painted;
  for (LONG row = 0; row < gi->m_numberRows; ++row) {
    if (row == gi->m_numLockRows && gi->m_topRow > row) row = gi->m_topRow;
    if (row >= gi->m_numberRows) break;
    const int h = gi->RowHeight(row);
    if (h == 0) continue;
    for (int col = -gi->m_numberSideHdgCols; col < 0; ++col) {
      const int left = SideColLeft(gi, col);
      RECT rect{left, y, left + gi->m_sideHdgWidths[-col - 1], y + h};
      int sc = col, ec = col;
      LONG sr = row, er = row;
      if (gi->m_enableJoins && m_ctrl->GetJoinRange(&sc, &sr, &ec, &er) == UG_SUCCESS) {
        if (!MarkJoinPainted(painted, sc, sr)) continue;
        for (LONG r = sr; r < row; ++r) rect.top -= gi->RowHeight(r);
        for (LONG r = row + 1; r <= er && r < gi->m_numberRows; ++r) rect.bottom += gi->RowHeight(r);
        rect.left = SideColLeft(gi, sc);
        rect.right = SideColLeft(gi, ec) + GetSHColWidth(ec);
        if (rect.bottom <= rect.top || rect.right <= rect.left) continue;
        last = DrawOne(dc, sc, sr, &rect);
        continue;
      }
      last = DrawOne(dc, col, row, &rect);
    }
    y += h;
    if (y > gi->m_gridHeight) break;
  }
  if (y >= client.bottom) return;
  CRect rest(0, y, std::max<int>(client.right, gi->m_sideHdgWidth), client.bottom);
  dc->FillSolidRect(&rest, gi->m_useSystemColors ? ::GetSysColor(COLOR_BTNFACE) : m_ctrl->OnGetDefBackColor(UG_SIDEHEADING));
  if (!last) {
    if (gi->m_numberSideHdgCols == 0 || gi->m_numberTopHdgRows == 0) return;
    m_ctrl->GetCellIndirect(-gi->m_numberSideHdgCols, -gi->m_numberTopHdgRows, &m_cell);
    last = TypeOf(m_ctrl, &m_cell);
  }
  // Empty heading borders below the last row, at the pitch of row 0.
  int pitch = gi->m_numberRows > 0 ? gi->RowHeight(0) : 0;
  if (pitch <= 0) pitch = gi->m_defRowHeight > 0 ? gi->m_defRowHeight : 1;
  m_cell.CopyInfoFrom(gi->m_hdgDefaults);
  for (; y < client.bottom; y += pitch) {
    int x = 0;
    for (int col = -gi->m_numberSideHdgCols; col < 0; ++col) {
      const int w = gi->m_sideHdgWidths[-col - 1];
      RECT rect{x, y, x + w, y + pitch}, inner;
      last->DrawBorderLine(dc, &rect, &inner, &m_cell);
      x += w;
    }
  }
}

void CUGSideHdg::CheckForUserResize(CPoint* point) {
  CUGGridInfo* gi = m_GI;
  m_canSize = 0;
  if (!gi || gi->m_userSizingMode <= 0) return;
  // Borders between side columns, from the right edge.
  int x = gi->m_sideHdgWidth;
  for (int col = -1; col >= -gi->m_numberSideHdgCols; --col) {
    if (point->x > x - kSizeTolerance && point->x < x + kSizeTolerance) {
      if (!m_ctrl->OnCanSizeSideHdg()) return;
      m_canSize = 1;
      m_sizingKind = 0;
      m_sizingIndex = col;
      m_sizingStartSize = gi->m_sideHdgWidths[-col - 1];
      return;
    }
    x -= gi->m_sideHdgWidths[-col - 1];
  }
  int y = 0;
  LONG shown = 0;
  for (LONG row = 0; row < gi->m_numberRows; ++row) {
    if (row == gi->m_numLockRows && gi->m_topRow > row) row = gi->m_topRow;
    if (row >= gi->m_numberRows) break;
    y += gi->RowHeight(row);
    ++shown;
    if (y > gi->m_gridHeight + kSizeTolerance) break;
    if (point->y > y - kSizeTolerance && point->y < y + kSizeTolerance) {
      LONG target = row;
      if (row + 1 < gi->m_numberRows && gi->RowHeight(row + 1) == 0) target = row + 1;
      if (!m_ctrl->OnCanSizeRow(target)) return;
      m_canSize = 1;
      m_sizingKind = 1;
      m_sizingIndex = static_cast<int>(target);
      m_sizingStartSize = gi->RowHeight(target);
      m_uniformDivisor = static_cast<int>(shown);
      return;
    }
  }
}

BOOL CUGSideHdg::OnSetCursor(CWnd*, UINT, UINT) {
  if (!m_GI) return FALSE;
  if (m_canSize || m_isSizing)
    ::SetCursor(m_sizingKind == 0 ? m_GI->m_WEResizeCursor : m_GI->m_NSResizeCursor);
  else
    ::SetCursor(m_GI->m_arrowCursor);
  return TRUE;
}

void CUGSideHdg::OnMouseMove(UINT flags, CPoint point) {
  CUGGridInfo* gi = m_GI;
  if (!gi) return;
  if (!m_isSizing) {
    if (!(flags & MK_LBUTTON)) {
      CheckForUserResize(&point);
      OnSetCursor(this, HTCLIENT, WM_MOUSEMOVE);
    }
    return;
  }
  if (m_sizingKind == 1) {
    const LONG row = m_sizingIndex;
    int height;
    if (gi->m_uniformRowHeightFlag || !gi->m_rowHeights)
      height = point.y / std::max(1, m_uniformDivisor);
    else
      height = m_sizingStartSize + (point.y - m_sizingPress);
    height = std::max(0, height);
    for (int c = gi->m_leftCol; c <= gi->m_rightCol && c < gi->m_numberCols; ++c)
      m_ctrl->GetCellType(c, row)->OnChangingCellHeight(c, row, &height);
    m_ctrl->OnRowSizing(row, &height);
    m_ctrl->SetRowHeight(row, std::max(0, height));
    if (gi->m_userSizingMode == 1) {
      Invalidate(FALSE);
      UpdateWindow();
      SetTrackLine(RECT{0, point.y, gi->m_gridWidth, point.y + 2});
    } else {
      m_ctrl->RedrawAll();
    }
  } else {
    const int dx = point.x - m_sizingPress;
    m_ctrl->SetSH_ColWidth(m_sizingIndex, std::max(0, m_sizingStartSize + dx));
    int total = std::max(0, m_sizingStartTotal + dx);
    m_ctrl->OnSideHdgSizing(&total);
    gi->m_sideHdgWidth = total;
    m_ctrl->AdjustComponentSizes();
  }
}

void CUGSideHdg::OnLButtonDown(UINT, CPoint point) {
  CUGGridInfo* gi = m_GI;
  if (!gi) return;
  if (m_canSize) {
    m_isSizing = 1;
    m_sizingPress = m_sizingKind == 0 ? point.x : point.y;
    m_sizingStartTotal = gi->m_sideHdgWidth;
    if (m_sizingKind == 1 && (gi->m_uniformRowHeightFlag || !gi->m_rowHeights))
      m_uniformDivisor = std::max(1, point.y / std::max(1, gi->m_defRowHeight));
    SetCapture();
    return;
  }
  if (m_ctrl->m_CUGGrid->m_hWnd) m_ctrl->m_CUGGrid->SetFocus();
  int col;
  LONG row;
  RECT rect{};
  if (GetCellFromPoint(&point, &col, &row, &rect) != 0) return;
  const int processed = m_ctrl->GetCellType(col, row)->OnLClicked(col, row, 1, &rect, &point);
  m_ctrl->OnSH_LClicked(col, row, 1, &rect, &point, processed);
}

void CUGSideHdg::OnLButtonUp(UINT, CPoint point) {
  CUGGridInfo* gi = m_GI;
  if (!gi) return;
  if (m_isSizing) {
    m_isSizing = 0;
    SetTrackLine(RECT{-1, -1, -1, -1});
    if (m_sizingKind == 0) {
      int total = gi->m_sideHdgWidth;
      m_ctrl->OnSideHdgSized(&total);
    } else {
      const LONG row = m_sizingIndex;
      int height = gi->RowHeight(row);
      const int before = height;
      for (int c = gi->m_leftCol; c <= gi->m_rightCol && c < gi->m_numberCols; ++c)
        m_ctrl->GetCellType(c, row)->OnChangedCellHeight(c, row, &height);
      m_ctrl->OnRowSized(row, &height);
      if (height != before) m_ctrl->SetRowHeight(row, std::max(0, height));
    }
    m_ctrl->AdjustComponentSizes();
    ReleaseCapture();
    CheckForUserResize(&point);
    return;
  }
  if (m_ctrl->m_CUGGrid->m_hWnd && ::GetFocus() != m_ctrl->m_CUGGrid->m_hWnd) m_ctrl->m_CUGGrid->SetFocus();
  int col;
  LONG row;
  RECT rect{};
  if (GetCellFromPoint(&point, &col, &row, &rect) != 0) return;
  const int processed = m_ctrl->GetCellType(col, row)->OnLClicked(col, row, 0, &rect, &point);
  m_ctrl->OnSH_LClicked(col, row, 0, &rect, &point, processed);
}

void CUGSideHdg::OnLButtonDblClk(UINT, CPoint point) {
  int col;
  LONG row;
  RECT rect{};
  if (!m_GI || m_canSize || GetCellFromPoint(&point, &col, &row, &rect) != 0) return;
  const int processed = m_ctrl->GetCellType(col, row)->OnDClicked(col, row, &rect, &point);
  m_ctrl->OnSH_DClicked(col, row, &rect, &point, processed);
}

void CUGSideHdg::OnRButtonDown(UINT, CPoint point) {
  RightClickCell(point, 1, &CUGCtrl::OnSH_RClicked, UG_SIDEHEADING);
}

void CUGSideHdg::OnRButtonUp(UINT, CPoint point) {
  RightClickCell(point, 0, &CUGCtrl::OnSH_RClicked, UG_SIDEHEADING);
}

// ---- Corner button --------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CUGCnrBtn, CUGHeadingBase)
  ON_WM_MOUSEMOVE()
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONUP()
  ON_WM_LBUTTONDBLCLK()
  ON_WM_RBUTTONDOWN()
  ON_WM_RBUTTONUP()
  ON_WM_SETCURSOR()
END_MESSAGE_MAP()

void CUGCnrBtn::Update() {
  if (!m_hWnd) return;
  Invalidate(FALSE);
  UpdateWindow();
}

int CUGCnrBtn::GetCellRect(int, LONG, RECT* rect) {
  GetClientRect(rect);
  return 0;
}

int CUGCnrBtn::GetCellFromPoint(CPoint*, int* col, LONG* row, RECT* rect) {
  *col = -1;
  *row = -1;
  if (rect) GetClientRect(rect);
  return 0;
}

void CUGCnrBtn::PaintCells(CDC* dc) {
  RECT rect;
  GetClientRect(&rect);
  m_ctrl->OnScreenDCSetup(dc, nullptr, UG_TOPHEADING);
  dc->FillSolidRect(&rect, m_ctrl->OnGetDefBackColor(UG_CORNERBUTTON));
  m_ctrl->GetCellIndirect(-1, -1, &m_cell);
  CUGCellType* type = TypeOf(m_ctrl, &m_cell);
  const int saved = dc->SaveDC();
  type->OnDraw(dc, &rect, -1, -1, &m_cell, 0, 0);
  dc->RestoreDC(saved);
}

BOOL CUGCnrBtn::OnSetCursor(CWnd*, UINT, UINT) {
  if (!m_GI) return FALSE;
  if (m_sizeSide && m_sizeTop)
    ::SetCursor(::LoadCursor(nullptr, IDC_SIZENWSE));
  else if (m_sizeSide)
    ::SetCursor(m_GI->m_WEResizeCursor);
  else if (m_sizeTop)
    ::SetCursor(m_GI->m_NSResizeCursor);
  else
    ::SetCursor(m_GI->m_arrowCursor);
  return TRUE;
}

void CUGCnrBtn::OnMouseMove(UINT flags, CPoint point) {
  CUGGridInfo* gi = m_GI;
  if (!gi) return;
  if (m_captured) {
    if (m_sizeTop) {
      int height = std::max(0, static_cast<int>(point.y));
      m_ctrl->OnTopHdgSizing(&height);
      m_ctrl->SetTH_Height(std::max(0, height));
    } else {
      int width = std::max(0, static_cast<int>(point.x));
      m_ctrl->OnSideHdgSizing(&width);
      m_ctrl->SetSH_Width(std::max(0, width));
    }
    m_ctrl->AdjustComponentSizes();
    return;
  }
  m_sizeTop = m_sizeSide = 0;
  if ((flags & (MK_LBUTTON | MK_RBUTTON | MK_MBUTTON)) || gi->m_userSizingMode <= 0) return;
  CRect client;
  GetClientRect(&client);
  if (point.x >= client.right - 4 && m_ctrl->OnCanSizeSideHdg())
    m_sizeSide = 1;
  else if (point.y >= client.bottom - 4 && m_ctrl->OnCanSizeTopHdg())
    m_sizeTop = 1;
  OnSetCursor(this, HTCLIENT, WM_MOUSEMOVE);
}

void CUGCnrBtn::OnLButtonDown(UINT, CPoint point) {
  if (m_sizeTop || m_sizeSide) {
    m_captured = 1;
    SetCapture();
  }
  RECT rect;
  GetClientRect(&rect);
  m_ctrl->OnCB_LClicked(1, &rect, &point, m_captured);
}

void CUGCnrBtn::OnLButtonUp(UINT, CPoint point) {
  const int was = m_captured;
  if (m_captured) {
    m_captured = 0;
    ReleaseCapture();
    if (m_sizeTop) {
      int height = m_GI->m_topHdgHeight;
      m_ctrl->OnTopHdgSized(&height);
    } else {
      int width = m_GI->m_sideHdgWidth;
      m_ctrl->OnSideHdgSized(&width);
    }
  }
  RECT rect;
  GetClientRect(&rect);
  m_ctrl->OnCB_LClicked(0, &rect, &point, was);
}

void CUGCnrBtn::OnLButtonDblClk(UINT, CPoint point) {
  RECT rect;
  GetClientRect(&rect);
  m_ctrl->OnCB_DClicked(&rect, &point, 0);
}

void CUGCnrBtn::OnRButtonDown(UINT, CPoint point) {
  RECT rect;
  GetClientRect(&rect);
  m_ctrl->OnCB_RClicked(1, &rect, &point, 0);
  if (m_GI && m_GI->m_enablePopupMenu) {
    CPoint screen = point;
    ClientToScreen(&screen);
    m_ctrl->StartMenu(-1, -1, &screen, UG_CORNERBUTTON);
  }
}

void CUGCnrBtn::OnRButtonUp(UINT, CPoint point) {
  RECT rect;
  GetClientRect(&rect);
  m_ctrl->OnCB_RClicked(0, &rect, &point, 0);
}
