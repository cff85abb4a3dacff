// The grid area window and its redraw list.
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "tablekit/ugctrl.h"

namespace {

// The cell under point and its rectangle; false, with col and row -1, off the cells.
bool CellAt(CUGCtrl* ctrl, CPoint point, int& col, LONG& row, RECT& rect) {
  col = -1;
  row = -1;
  rect = RECT{};
  // The outputs are reset again after a failure, so callers can pass -1 on without caring what the
  // search left in them.
  if (ctrl->GetCellFromPoint(point.x, point.y, &col, &row, &rect) == UG_SUCCESS) return true;
  col = -1;
  row = -1;
  return false;
}

// The cell type of the cell under point (as CellAt finds it); null off the cells.
CUGCellType* CellTypeAt(CUGCtrl* ctrl, CPoint point, int& col, LONG& row, RECT& rect) {
  return CellAt(ctrl, point, col, row, rect) ? ctrl->GetCellType(col, row) : nullptr;
}

}  // namespace

// ---- CUGRedrawList --------------------------------------------------------------------

CUGRedrawList::~CUGRedrawList() {
  delete[] m_ranges;
  delete[] m_joined;
}

// Appends a block of cells, both corners included, and keeps the box around all blocks up to date.
// The corners are stored as given, so c1 must not exceed c2, nor r1 exceed r2, for the block to
// match any cell.
void CUGRedrawList::AddRange(int c1, LONG r1, int c2, LONG r2) {
  if (m_count == m_capacity) {
    // Capacity goes 64, 128, 256 and so on, so a long batch of additions copies the array only a
    // few times.
    int capacity = m_capacity ? m_capacity * 2 : 64;
    Range* grown = new Range[static_cast<size_t>(capacity)];
    if (m_count) std::memcpy(grown, m_ranges, sizeof(Range) * static_cast<size_t>(m_count));
    delete[] m_ranges;
    m_ranges = grown;
    m_capacity = capacity;
  }
  m_ranges[m_count++] = Range{c1, r1, c2, r2};
  // Clear leaves the old box standing, so the first range must replace it rather than widen it.
  if (m_count == 1) {
    m_minCol = c1;
    m_minRow = r1;
    m_maxCol = c2;
    m_maxRow = r2;
  } else {
    m_minCol = std::min(m_minCol, c1);
    m_minRow = std::min(m_minRow, r1);
    m_maxCol = std::max(m_maxCol, c2);
    m_maxRow = std::max(m_maxRow, r2);
  }
}

// Stretches the first range instead of adding another, so repeated calls do not lengthen the list.
// The result covers everything between the old and the new block too.
void CUGRedrawList::WidenFirst(int c1, LONG r1, int c2, LONG r2) {
  if (!m_count) {
    AddRange(c1, r1, c2, r2);
    return;
  }
  Range& first = m_ranges[0];
  first.c1 = std::min(first.c1, c1);
  first.r1 = std::min(first.r1, r1);
  first.c2 = std::max(first.c2, c2);
  first.r2 = std::max(first.r2, r2);
  m_minCol = std::min(m_minCol, c1);
  m_minRow = std::min(m_minRow, r1);
  m_maxCol = std::max(m_maxCol, c2);
  m_maxRow = std::max(m_maxRow, r2);
}

int CUGRedrawList::IsInvalid(int c, LONG r) const {
  // The box is a quick rejection only. With blocks (0,0)-(1,1) and (5,5)-(6,6), cell (3,3) passes
  // it, and the loop then finds that no block holds it.
  if (!m_count || c < m_minCol || c > m_maxCol || r < m_minRow || r > m_maxRow) return 0;
  for (int i = 0; i < m_count; ++i) {
    const Range& n = m_ranges[i];
    if (c >= n.c1 && c <= n.c2 && r >= n.r1 && r <= n.r2) return 1;
  }
  return 0;
}

// An empty list gives zeros and returns 0; the result has to be tested, as zeros alone would look
// like the first cell.
int CUGRedrawList::GetTotalRange(int* c1, LONG* r1, int* c2, LONG* r2) const {
  if (!m_count) {
    *c1 = *c2 = 0;
    *r1 = *r2 = 0;
    return 0;
  }
  *c1 = m_minCol;
  *r1 = m_minRow;
  *c2 = m_maxCol;
  *r2 = m_maxRow;
  return 1;
}

// Joins are recorded by their start cell, so each cell of a join leads to the same entry.
int CUGRedrawList::IsJoinPainted(int c, LONG r) const {
  for (int i = 0; i < m_joinedCount; ++i)
    if (m_joined[i].c == c && m_joined[i].r == r) return 1;
  return 0;
}

void CUGRedrawList::AddJoinPainted(int c, LONG r) {
  if (m_joinedCount == m_joinedCapacity) {
    int capacity = m_joinedCapacity ? m_joinedCapacity * 2 : 16;
    Joined* grown = new Joined[static_cast<size_t>(capacity)];
    if (m_joinedCount) std::memcpy(grown, m_joined, sizeof(Joined) * static_cast<size_t>(m_joinedCount));
    delete[] m_joined;
    m_joined = grown;
    m_joinedCapacity = capacity;
  }
  m_joined[m_joinedCount++] = Joined{c, r};
}

// Both arrays keep their memory for the next pass. The old box does no harm, as its readers test
// m_count first.
void CUGRedrawList::Clear() {
  m_count = 0;
  m_joinedCount = 0;
}

// ---- CUGGrid -----------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CUGGrid, CWnd)

BEGIN_MESSAGE_MAP(CUGGrid, CWnd)
  ON_WM_CREATE()
  ON_WM_PAINT()
  ON_WM_SIZE()
  ON_WM_SETFOCUS()
  ON_WM_KILLFOCUS()
  ON_WM_MOUSEACTIVATE()
  ON_WM_GETDLGCODE()
  ON_WM_SETCURSOR()
  ON_WM_KEYDOWN()
  ON_WM_KEYUP()
  ON_WM_CHAR()
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONUP()
  ON_WM_LBUTTONDBLCLK()
  ON_WM_RBUTTONDOWN()
  ON_WM_RBUTTONUP()
  ON_WM_MOUSEMOVE()
  ON_WM_MOUSEWHEEL()
  ON_WM_VSCROLL()
  ON_WM_HSCROLL()
  ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

CUGGrid::CUGGrid() = default;

CUGGrid::~CUGGrid() { delete m_bitmap; }

BOOL CUGGrid::PreCreateWindow(CREATESTRUCT& cs) {
  // WS_CLIPCHILDREN keeps cell painting from drawing over child windows such as an open drop list,
  // which is created as a child of this area.
  cs.style |= WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
  return CWnd::PreCreateWindow(cs);
}

// The scroll bars belong to the control rather than to this window; any value but SB_HORZ gives
// the vertical one.
CScrollBar* CUGGrid::GetScrollBarCtrl(int bar) const {
  if (!m_ctrl) return nullptr;
  if (bar == SB_HORZ) return m_ctrl->m_CUGHScroll;
  return m_ctrl->m_CUGVScroll;
}

int CUGGrid::OnCreate(LPCREATESTRUCT cs) {
  if (CWnd::OnCreate(cs) == -1) return -1;
  return 0;
}

// Claims the background is erased, which avoids a flash before painting. DrawCellsIntern fills the
// space beside and below the cells itself.
BOOL CUGGrid::OnEraseBkgnd(CDC*) { return TRUE; }

// Drops the old bitmap whatever the mode, and makes a new one of client size for mode 1. If that
// fails, the mode goes back to 0 and painting goes straight to the screen.
int CUGGrid::SetDoubleBufferMode(int mode) {
  delete m_bitmap;
  m_bitmap = nullptr;
  m_doubleBufferMode = mode;
  if (mode != 1) return UG_SUCCESS;
  CRect client;
  if (m_hWnd) GetClientRect(&client);
  CClientDC dc(this);
  m_bitmap = new CBitmap;
  // A new bitmap holds no cells yet, so the next OnPaint must draw the whole grid into it instead
  // of just the update region.
  m_memoryBlank = true;
  // A window without width or height still asks for at least one pixel each way; for a zero size
  // GDI would hand back a monochrome bitmap.
  if (!m_bitmap->CreateCompatibleBitmap(&dc, std::max(1, client.Width()), std::max(1, client.Height()))) {
    delete m_bitmap;
    m_bitmap = nullptr;
    m_doubleBufferMode = 0;
    return UG_ERROR;
  }
  return UG_SUCCESS;
}

void CUGGrid::OnSize(UINT type, int cx, int cy) {
  CWnd::OnSize(type, cx, cy);
  // The bitmap has the size of the client area, so each resize needs a new one, which starts out
  // blank.
  if (m_doubleBufferMode) SetDoubleBufferMode(1);
}

// Paints the cells the update region touches, together with those in the redraw list;
// the paint DC is clipped to the region, so the cells outside it would not show anyway,
// and the memory bitmap still holds them as last painted. The invalid rectangles of a
// batch of updates are one region, painted in this one pass.
void CUGGrid::OnPaint() {
  // Creating the paint DC validates the update region, so it has to come before the early return;
  // otherwise Windows would keep sending WM_PAINT.
  CPaintDC dc(this);
  if (!m_GI) return;
  const bool buffered = m_doubleBufferMode && m_bitmap;
  // For a blank bitmap the whole grid is listed and m_paintClip stays null, so every visible cell
  // is drawn and the bitmap is copied whole. Otherwise the update region decides as well.
  if (buffered && m_memoryBlank) {
    m_redrawList.AddRange(0, 0, m_GI->m_numberCols, m_GI->m_numberRows);
  } else {
    m_paintClip = &dc;
    m_paintBounds = dc.m_ps.rcPaint;
  }
  if (buffered) {
    CDC memory;
    memory.CreateCompatibleDC(&dc);
    CBitmap* old = memory.SelectObject(m_bitmap);
    DrawCellsIntern(&dc, &memory);
    // The bitmap must leave this DC before the DC goes away, as a bitmap can be selected into just
    // one DC at a time.
    memory.SelectObject(old);
    m_memoryBlank = false;
  } else {
    DrawCellsIntern(&dc, nullptr);
  }
  // m_paintClip points to the local paint DC, and PaintInvalid relies on its being null outside
  // OnPaint.
  m_paintClip = nullptr;
}

// Paints the listed cells at once, with no WM_PAINT involved. As m_paintClip is null, the list
// alone decides which cells are drawn, and a memory bitmap goes to the screen whole.
void CUGGrid::PaintInvalid() {
  CClientDC dc(this);
  if (m_doubleBufferMode && m_bitmap) {
    CDC memory;
    memory.CreateCompatibleDC(&dc);
    CBitmap* old = memory.SelectObject(m_bitmap);
    DrawCellsIntern(&dc, &memory);
    memory.SelectObject(old);
  } else {
    DrawCellsIntern(&dc, nullptr);
  }
}

// Walks the visible rows and columns, draws the cells that are listed or touch the clip region,
// then fills the gaps, copies the bitmap and draws the focus rectangle. It also works out
// m_rightCol and m_bottomRow, which the next Moved uses to find the cells a scroll uncovers.
void CUGGrid::DrawCellsIntern(CDC* screen, CDC* memory) {
  CUGGridInfo* gi = m_GI;
  CUGCtrl* ctrl = m_ctrl;
  if (!gi || !ctrl) return;
  CDC* dc = memory ? memory : screen;
  CFont* oldScreenFont = nullptr;
  CFont* oldMemoryFont = nullptr;
  if (gi->m_defFont) {
    oldScreenFont = screen->SelectObject(gi->m_defFont);
    if (memory) oldMemoryFont = memory->SelectObject(gi->m_defFont);
  }
  ctrl->OnScreenDCSetup(screen, memory, UG_GRID);

  const int numCols = gi->m_numberCols;
  // These start at the totals, meaning that everything fits. The loops replace them with the
  // column and row that cross the edge, and the gap tests further down compare against the totals.
  gi->m_rightCol = numCols;
  gi->m_bottomRow = gi->m_numberRows;
  RECT focus{-1, -1, -1, -1};
  bool focusFound = false, focusPainted = false;
  int rightGap = -1, bottomGap = -1;
  bool rightHandled = false, bottomHandled = false;
  int y = 0, lastRight = 0;
  const int gridWidth = gi->m_gridWidth, gridHeight = gi->m_gridHeight;
  CPen* hideHighlight = ctrl->GetHideHighlightPen();
  CPen* hideNull = ctrl->GetHideNullPen();
  LONG painted = 0;

  for (LONG i = 0; i < gi->m_numberRows; ++i) {
    // After the locked rows the walk jumps to the top row: with 2 locked rows and top row 50, it
    // draws 0, 1, 50, 51. The columns do the same with m_leftCol.
    if (i == gi->m_numLockRows && gi->m_topRow > i) {
      i = gi->m_topRow;
      if (i >= gi->m_numberRows) break;
    }
    const int h = gi->RowHeight(i);
    if (h == 0) continue;
    RECT rect{0, y, 0, y + h};
    int x = 0;
    for (int j = 0; j < numCols; ++j) {
      if (j == gi->m_numLockCols && gi->m_leftCol > j) {
        j = gi->m_leftCol;
        if (j >= numCols) break;
      }
      const int w = gi->m_colInfo[j].width;
      if (w == 0) continue;
      rect.left = x;
      rect.right = x + w;
      // With row highlighting, each cell of the current row counts as current, not just the one in
      // the current column.
      const bool isCurrent = i == gi->m_currentRow && (j == gi->m_currentCol || gi->m_highlightRowFlag);
      // RectVisible tests the real clip region, so a cell lying between two separate invalid
      // rectangles is not drawn.
      if (m_redrawList.IsInvalid(j, i) || (m_paintClip && m_paintClip->RectVisible(&rect))) {
        RECT r = rect;
        ctrl->GetCellIndirect(j, i, &m_cell);
        int col = j;
        LONG row = i;
        bool skip = false;
        // For a joined cell, r becomes the rectangle of the whole join, and the join is drawn once
        // per pass. With columns 2 to 4 joined, column 2 draws it, and columns 3 and 4 find its
        // start cell recorded and skip it.
        if (m_cell.IsPropertySet(UGCELL_JOIN_SET) && gi->m_enableJoins) {
          ctrl->GetCellRect(j, i, &r);
          ctrl->GetJoinStartCell(&col, &row, &m_cell);
          if (m_redrawList.IsJoinPainted(col, row))
            skip = true;
          else
            m_redrawList.AddJoinPainted(col, row);
        }
        if (!skip) {
          CUGCellType* type =
              ctrl->GetCellType(m_cell.IsPropertySet(UGCELL_CELLTYPE_SET) ? m_cell.GetCellType() : -1);
          int selected = 0, current = 0;
          bool highlighted = false;
          if (!gi->m_multiSelectFlag && isCurrent) {
            // Start and end both -1 mean no column limit. With 2 and 4, only columns 2 to 4 of the
            // current row are highlighted.
            if ((gi->m_highlightStartCol == -1 && gi->m_highlightEndCol == -1) ||
                (j >= gi->m_highlightStartCol && j <= gi->m_highlightEndCol)) {
              current = 1;
              highlighted = true;
            }
          } else if (gi->m_multiSelectFlag) {
            int block = 0;
            if (gi->m_multiSelect->IsSelected(j, i, &block)) {
              // One is added because block numbers start at 0, which would read as not selected.
              selected = block + 1;
              highlighted = true;
            }
          }
          if (highlighted && hideHighlight) {
            m_cell.SetBorderColor(hideHighlight);
            m_cell.SetBorder(7);
          } else if (!highlighted && hideNull) {
            m_cell.SetBorderColor(hideNull);
            m_cell.SetBorder(15);
          }
          // Whatever OnDraw and the clipping below change in the DC is undone after this cell, so
          // one cell's clip cannot cut off the next.
          int saved = dc->SaveDC();
          // A joined region reaching under the locked columns or rows stays out of them.
          if (r.left < gi->m_lockColWidth && j >= gi->m_numLockCols)
            dc->IntersectClipRect(gi->m_lockColWidth, 0, gridWidth, gridHeight);
          if (r.top < gi->m_lockRowHeight && i >= gi->m_numLockRows)
            dc->IntersectClipRect(0, gi->m_lockRowHeight, gridWidth, gridHeight);
          type->OnDraw(dc, &r, col, row, &m_cell, selected, current);
          dc->RestoreDC(saved);
          ++painted;
          if (isCurrent) focusPainted = true;
        }
      }
      // Keeps the rectangle of the first current cell met, painted or not. With row highlighting
      // this is the leftmost visible one, and the focus code below widens it.
      if (isCurrent && !focusFound) {
        focus = rect;
        focusFound = true;
      }
      x += w;
      // The column that crosses the edge is drawn first and then recorded as m_rightCol, so a
      // partly visible column is included.
      if (x > gridWidth) {
        gi->m_rightCol = j;
        break;
      }
    }
    lastRight = x;
    // There is a gap on the right only if all columns were passed and space is left. The control
    // may draw it row by row; its answer for the last row decides whether it is filled below.
    if (lastRight < gridWidth && gi->m_rightCol == numCols) {
      rightGap = lastRight;
      rightHandled = ctrl->DrawVirtualGridLine(rightGap, y, i, dc) != 0;
    }
    y += h;
    if (y > gridHeight) {
      gi->m_bottomRow = i;
      break;
    }
    // The last known row is done and space remains, so the control is asked about the next one. If
    // m_numberRows grows, the loop goes on, and the new row is listed because nothing else would
    // mark it for painting.
    if (i >= gi->m_numberRows - 1) {
      const LONG before = gi->m_numberRows;
      LONG probe = i + 1;
      ctrl->VerifyCurrentRow(&probe);
      if (gi->m_numberRows > before) m_redrawList.AddRange(0, i + 1, numCols, i + 1);
    }
  }
  // Cleared only after the walk, since the walk itself adds ranges and joins. The next pass starts
  // with an empty list.
  m_redrawList.Clear();
  m_paintedCells = painted;

  if (y < gridHeight && gi->m_bottomRow == gi->m_numberRows) {
    bottomGap = y;
    bottomHandled =
        ctrl->DrawVirtualGridLine(static_cast<int>(0x80000000u), bottomGap,
                                  gi->m_numberRows > 0 ? gi->m_numberRows : 0, dc) != 0;
  }
  // Fills a gap with the default background only where DrawVirtualGridLine did not report having
  // drawn it.
  if ((rightGap >= 0 || bottomGap >= 0) && (!(rightGap >= 0 && rightHandled) || !(bottomGap >= 0 && bottomHandled))) {
    CRect client;
    GetClientRect(&client);
    const COLORREF back = ctrl->OnGetDefBackColor(UG_GRID);
    if (rightGap >= 0 && !rightHandled) dc->FillSolidRect(rightGap, 0, client.right - rightGap, client.bottom, back);
    if (bottomGap >= 0 && !bottomHandled) dc->FillSolidRect(0, bottomGap, client.right, client.bottom - bottomGap, back);
  }
  if (memory) {
    if (m_paintClip) {
      // Only the update region reaches the screen.
      const RECT& b = m_paintBounds;
      // The copy ends at the grid's size. For an update box from (10,20) to (500,300) in a grid
      // 400 wide and 300 high, 390 by 280 pixels are copied.
      const int right = std::min<int>(b.right, gridWidth), bottom = std::min<int>(b.bottom, gridHeight);
      if (right > b.left && bottom > b.top)
        screen->BitBlt(b.left, b.top, right - b.left, bottom - b.top, memory, b.left, b.top, SRCCOPY);
    } else {
      screen->BitBlt(0, 0, gridWidth, gridHeight, memory, 0, 0, SRCCOPY);
    }
  }

  // Drawn on the screen after the copy, so the bitmap never contains the focus rectangle. It is
  // left out when the current cell was not painted in this pass.
  if (focusFound && focusPainted && (m_hasFocus || ctrl->m_findDialogRunning)) {
    if (gi->m_highlightRowFlag) {
      focus.left = 0;
      if (gi->m_highlightStartCol == -1 && gi->m_highlightEndCol == -1) {
        // Across a highlighted row the rectangle ends at the last column if the columns leave
        // space, at the window edge if full width is wanted, and otherwise after the summed widths
        // from m_leftCol on.
        if (lastRight < gridWidth) {
          focus.right = lastRight;
        } else if (gi->m_highlightFullWidth) {
          focus.right = gridWidth;
        } else {
          int sum = 0;
          for (int c = gi->m_leftCol; c < numCols; ++c) sum += gi->m_colInfo[c].width;
          focus.right = sum;
        }
      } else {
        int sum = 0;
        for (int c = std::max(0, gi->m_highlightStartCol); c <= gi->m_highlightEndCol && c < numCols; ++c)
          sum += gi->m_colInfo[c].width;
        focus.right = sum;
      }
    }
    ctrl->OnDrawFocusRect(screen, &focus);
  }
  // The default fonts are taken out again before the callers' DCs are destroyed.
  if (oldScreenFont) screen->SelectObject(oldScreenFont);
  if (oldMemoryFont) memory->SelectObject(oldMemoryFont);
}

// Brings the screen in line after the current cell or the scroll position has changed. It moves
// the pixels still valid, lists the strip that was uncovered and the old and new current cells,
// and paints only those. Where moving pixels won't do, it repaints everything.
void CUGGrid::Moved() {
  if (!m_hWnd || !m_GI) return;
  CUGGridInfo* gi = m_GI;
  RECT update;
  if (GetUpdateRect(&update) && !::IsRectEmpty(&update)) {
    UpdateWindow();
    return;
  }
  // The whole window is invalidated in these cases, so the listed ranges add nothing and are
  // dropped.
  if (m_ctrl->m_findDialogRunning || gi->m_enableVScrollHints || gi->m_enableHScrollHints) {
    m_redrawList.Clear();
    Invalidate();
    UpdateWindow();
    return;
  }
  // Covered by a window above it: let the window manager repaint.
  CRect mine;
  GetWindowRect(&mine);
  // Looks at the visible windows above this one, then above each parent, up to and including the
  // first that is not a child window. Any overlap in screen coordinates ends the search, since
  // scrolling would move pixels that belong to the window on top.
  for (HWND h = m_hWnd; h; h = ::GetParent(h)) {
    for (HWND above = ::GetWindow(h, GW_HWNDPREV); above; above = ::GetWindow(above, GW_HWNDPREV)) {
      if (!::IsWindowVisible(above)) continue;
      RECT r, overlap;
      ::GetWindowRect(above, &r);
      if (::IntersectRect(&overlap, &r, &mine)) {
        m_redrawList.Clear();
        Invalidate();
        UpdateWindow();
        return;
      }
    }
    if (!(::GetWindowLong(h, GWL_STYLE) & WS_CHILD)) break;
  }

  int dx = 0, dy = 0;
  // dx is positive when the view moves right. Going from left column 2 to 4 with widths 80 and 60
  // gives 140, and the cells shift left by that much.
  if (gi->m_leftCol != gi->m_lastLeftCol && gi->m_lastLeftCol >= 0) {
    const int from = std::min(gi->m_leftCol, gi->m_lastLeftCol), to = std::max(gi->m_leftCol, gi->m_lastLeftCol);
    // The sum stops once it exceeds the grid width, as nothing on screen can be kept then and the
    // exact distance no longer matters.
    for (int c = from; c < to && dx <= gi->m_gridWidth; ++c) dx += gi->ColWidth(c);
    if (gi->m_leftCol < gi->m_lastLeftCol) dx = -dx;
    if (std::abs(dx) > gi->m_gridWidth) {
      dx = 0;
      m_redrawList.AddRange(0, 0, gi->m_numberCols, gi->m_numberRows);
    }
  } else if (gi->m_leftCol != gi->m_lastLeftCol) {
    // A negative last column means there is no earlier position to measure from, so everything is
    // painted.
    m_redrawList.AddRange(0, 0, gi->m_numberCols, gi->m_numberRows);
  }
  if (gi->m_topRow != gi->m_lastTopRow && gi->m_lastTopRow >= 0) {
    const LONG from = std::min(gi->m_topRow, gi->m_lastTopRow), to = std::max(gi->m_topRow, gi->m_lastTopRow);
    if (gi->m_uniformRowHeightFlag || !gi->m_rowHeights) {
      // The product is taken in 64 bits: 200,000,000 rows of 20 pixels make 4,000,000,000, too
      // much for an int. Anything over the grid height becomes height plus one, which is enough to
      // cause the full repaint below.
      const int64_t distance = static_cast<int64_t>(to - from) * gi->m_defRowHeight;
      dy = distance > gi->m_gridHeight ? gi->m_gridHeight + 1 : static_cast<int>(distance);
    } else {
      for (LONG r = from; r < to && dy <= gi->m_gridHeight; ++r) dy += gi->RowHeight(r);
    }
    if (gi->m_topRow < gi->m_lastTopRow) dy = -dy;
    if (std::abs(dy) > gi->m_gridHeight) {
      dy = 0;
      m_redrawList.AddRange(0, 0, gi->m_numberCols, gi->m_numberRows);
    }
  } else if (gi->m_topRow != gi->m_lastTopRow) {
    m_redrawList.AddRange(0, 0, gi->m_numberCols, gi->m_numberRows);
  }
  if (dx && dy) {
    // Both ways at once would move the locked columns and rows with the rest.
    dx = dy = 0;
    m_redrawList.AddRange(0, 0, gi->m_numberCols, gi->m_numberRows);
  }
  if (dx || dy) {
    CRect client;
    GetClientRect(&client);
    // A vertical scroll leaves the locked rows in place but takes the locked columns along, as
    // they show the same rows. A horizontal scroll does the opposite.
    if (!dx) client.top = gi->m_lockRowHeight;
    if (!dy) client.left = gi->m_lockColWidth;
    // With no flags, the uncovered strip is not invalidated and no WM_PAINT will come for it, so
    // the ranges added below have to cover it.
    ScrollWindowEx(-dx, -dy, &client, &client, nullptr, nullptr, 0);
    // The memory bitmap goes to the screen whole: its cells move with the screen's, or
    // the cells not painted again would show what stood there before the scroll.
    if (m_doubleBufferMode && m_bitmap) {
      // This is the target of the move, cut to the scrolled area; the source lies dx and dy
      // further on. With client rows 20 to 300 and dy 40, the target is 20 to 260 and the source
      // 60 to 300.
      CRect to = client;
      to.OffsetRect(-dx, -dy);
      to.IntersectRect(&to, &client);
      if (!to.IsRectEmpty()) {
        CClientDC screen(this);
        CDC memory;
        memory.CreateCompatibleDC(&screen);
        CBitmap* old = memory.SelectObject(m_bitmap);
        memory.BitBlt(to.left, to.top, to.Width(), to.Height(), &memory, to.left + dx, to.top + dy, SRCCOPY);
        memory.SelectObject(old);
      }
    }
    // m_rightCol and m_bottomRow still come from the last painting, before this scroll. The column
    // that was cut off then is therefore painted again along with the new ones.
    if (dx > 0) m_redrawList.AddRange(gi->m_rightCol, 0, gi->m_numberCols, gi->m_numberRows);
    if (dx < 0) m_redrawList.AddRange(0, 0, gi->m_lastLeftCol, gi->m_numberRows);
    if (dy > 0) m_redrawList.AddRange(0, gi->m_bottomRow, gi->m_numberCols, gi->m_numberRows);
    if (dy < 0) m_redrawList.AddRange(0, 0, gi->m_numberCols, gi->m_lastTopRow);
  }
  // The row or cell left behind is listed with the one now current; otherwise the old highlight
  // would stay on screen.
  if (gi->m_highlightRowFlag) {
    m_redrawList.AddRange(0, gi->m_lastRow, gi->m_numberCols, gi->m_lastRow);
    m_redrawList.AddRange(0, gi->m_currentRow, gi->m_numberCols, gi->m_currentRow);
  } else {
    m_redrawList.AddCell(gi->m_lastCol, gi->m_lastRow);
    m_redrawList.AddCell(gi->m_currentCol, gi->m_currentRow);
  }
  PaintInvalid();
}

// Like the other Redraw calls with a range, this lists the cells and leaves the painting to Moved,
// which also carries out a scroll still to be shown. Without a window, the entry stays listed
// until a later pass.
void CUGGrid::RedrawCell(int col, LONG row) {
  m_redrawList.AddCell(col, row);
  Moved();
}

void CUGGrid::RedrawRow(LONG row) {
  if (m_GI) m_redrawList.AddRange(0, row, m_GI->m_numberCols - 1, row);
  Moved();
}

void CUGGrid::RedrawCol(int col) {
  if (m_GI) m_redrawList.AddRange(col, 0, col, m_GI->m_numberRows - 1);
  Moved();
}

void CUGGrid::RedrawRange(int c1, LONG r1, int c2, LONG r2) {
  m_redrawList.AddRange(c1, r1, c2, r2);
  Moved();
}

// Uses an ordinary repaint of the whole window, so the scroll handling in Moved is not involved.
void CUGGrid::RedrawAll() {
  if (!m_hWnd) return;
  Invalidate();
  UpdateWindow();
}

// ---- Focus -------------------------------------------------------------------------

void CUGGrid::OnSetFocus(CWnd* old) {
  CWnd::OnSetFocus(old);
  // When a drop list takes the capture during a press, the button release goes to the list and
  // OnLButtonUp never runs here. The flag is therefore reset when the focus comes back.
  m_cellTypeCapture = 0;
  m_keyRepeatCount = 0;
  // The flag must be set before RedrawCell, because DrawCellsIntern draws the focus rectangle only
  // while it is set. OnKillFocus clears it first for the same reason.
  m_hasFocus = 1;
  if (!m_ctrl) return;
  m_ctrl->OnSetFocus(UG_GRID);
  RedrawCell(m_GI->m_currentCol, m_GI->m_currentRow);
}

void CUGGrid::OnKillFocus(CWnd* next) {
  CWnd::OnKillFocus(next);
  m_hasFocus = 0;
  if (!m_ctrl) return;
  m_ctrl->OnKillFocus(UG_GRID);
  RedrawCell(m_GI->m_currentCol, m_GI->m_currentRow);
}

int CUGGrid::OnMouseActivate(CWnd* top, UINT hit, UINT message) {
  CWnd::OnMouseActivate(top, hit, message);
  SetFocus();
  return MA_ACTIVATE;
}

UINT CUGGrid::OnGetDlgCode() {
  UINT code = DLGC_WANTARROWS | DLGC_WANTTAB;
  HWND focus = ::GetFocus();
  // The base class's code is added only while the focus is outside this window and its children.
  if (focus != m_hWnd && !::IsChild(m_hWnd, focus)) code |= CWnd::OnGetDlgCode();
  return code;
}

// Returning TRUE stops any further cursor handling, which could replace the cursor set here.
BOOL CUGGrid::OnSetCursor(CWnd*, UINT, UINT) {
  ::SetCursor(m_GI && m_GI->m_arrowCursor ? m_GI->m_arrowCursor : ::LoadCursor(nullptr, IDC_ARROW));
  return TRUE;
}

// ---- Keyboard ------------------------------------------------------------------------

void CUGGrid::OnKeyDown(UINT ch, UINT, UINT) {
  if (!m_ctrl) return;
  CUGGridInfo* gi = m_GI;
  // m_moveType records what causes a move: 0 for the keyboard, 1 for a left press, 2 for a right
  // press, 3 for pointer movement or the wheel.
  gi->m_moveType = 0;
  int step = 1;
  // Holding a key speeds up the movement. With mode 3, key presses 1 and 2 step by 1, 3 to 5 by 2,
  // 6 to 8 by 9 and the ninth by 28, as the step is n cubed plus one.
  if (gi->m_ballisticKeyMode >= 1) {
    ++m_keyRepeatCount;
    const int n = m_keyRepeatCount / gi->m_ballisticKeyMode;
    // The wait applies only to repeats before the first speed-up, not to the first press, and it
    // holds up this window's thread.
    if (gi->m_ballisticKeyDelay > 0 && n == 0 && m_keyRepeatCount > 1)
      std::this_thread::sleep_for(std::chrono::milliseconds(gi->m_ballisticKeyDelay));
    step = n * n * n + 1;
  }
  UINT key = ch;
  CUGCellType* type = m_ctrl->GetCellType(gi->m_currentCol, gi->m_currentRow);
  // The cell type sees the key first, then the control, both through a pointer. Either can change
  // it or set it to 0; the switch goes by the value left over and does not look at processed.
  int processed = type ? type->OnKeyDown(gi->m_currentCol, gi->m_currentRow, &key) : 0;
  m_ctrl->OnKeyDown(&key, processed);

  // Offsets are measured from the current cell but applied to the drag cell. With current row 5,
  // drag row 8 and a join starting at row 3, the move goes to row 6.
  const int dc = gi->m_dragCol, c = gi->m_currentCol;
  const LONG dr = gi->m_dragRow, r = gi->m_currentRow;
  // True if the cell lies in a join, with sc and sr set to its start. Negative positions are
  // turned away before the lookup.
  auto joinedStart = [&](int col, LONG row, int* sc, LONG* sr) {
    if (!gi->m_enableJoins || col < 0 || row < 0) return false;
    int ec;
    LONG er;
    *sc = col;
    *sr = row;
    return m_ctrl->GetJoinRange(sc, sr, &ec, &er) == UG_SUCCESS;
  };
  int sc;
  LONG sr;
  switch (key) {
    case VK_LEFT: {
      // If the target falls inside a join, the move goes to the join's start cell, which can
      // change the row as well as the column.
      const int target = c - step;
      if (target >= 0 && joinedStart(target, r, &sc, &sr)) {
        m_ctrl->GotoRow(dr + sr - r);
        m_ctrl->GotoCol(dc + sc - c);
      } else {
        m_ctrl->GotoCol(dc - step);
      }
      break;
    }
    case VK_UP: {
      const LONG target = r - step;
      if (target >= 0 && joinedStart(c, target, &sc, &sr)) {
        m_ctrl->GotoRow(dr + sr - r);
        m_ctrl->GotoCol(dc + sc - c);
      } else {
        m_ctrl->GotoRow(dr - step);
      }
      break;
    }
    case VK_RIGHT: {
      int distance = step, ec;
      LONG er;
      int jc = c;
      LONG jr = r;
      // The step has to begin at the far edge of the join the current cell is in. From column 2 of
      // a join over 2 to 4, a step of 1 gives a distance of 3 and leads to column 5.
      if (gi->m_enableJoins && m_ctrl->GetJoinRange(&jc, &jr, &ec, &er) == UG_SUCCESS) distance = ec - jc + step;
      const int target = c + distance;
      if (target < gi->m_numberCols && joinedStart(target, r, &sc, &sr)) {
        m_ctrl->GotoRow(dr + sr - r);
        m_ctrl->GotoCol(dc + sc - c);
      } else {
        m_ctrl->GotoCol(dc + distance);
      }
      break;
    }
    case VK_DOWN: {
      LONG distance = step, er;
      int ec, jc = c;
      LONG jr = r;
      // The same by rows: from row 3 of a join over 3 to 6, a step of 1 gives a distance of 4 and
      // leads to row 7.
      if (gi->m_enableJoins && m_ctrl->GetJoinRange(&jc, &jr, &ec, &er) == UG_SUCCESS) distance = er - jr + step;
      const LONG target = r + distance;
      if (target < gi->m_numberRows && joinedStart(c, target, &sc, &sr)) {
        m_ctrl->GotoRow(dr + sr - r);
        m_ctrl->GotoCol(dc + sc - c);
      } else {
        m_ctrl->GotoRow(dr + distance);
      }
      break;
    }
    case VK_PRIOR: m_ctrl->MoveCurrentRow(UG_PAGEUP); break;
    case VK_NEXT: m_ctrl->MoveCurrentRow(UG_PAGEDOWN); break;
    case VK_HOME:
      if (::GetKeyState(VK_CONTROL) < 0)
        m_ctrl->MoveCurrentRow(UG_TOP);
      else
        m_ctrl->MoveCurrentCol(UG_TOP);
      break;
    case VK_END:
      if (::GetKeyState(VK_CONTROL) < 0)
        m_ctrl->MoveCurrentRow(UG_BOTTOM);
      else
        m_ctrl->MoveCurrentCol(UG_BOTTOM);
      break;
    default: break;
  }
}

void CUGGrid::OnKeyUp(UINT ch, UINT, UINT) {
  // Letting go of the key ends the speed-up, so the next press starts with single steps again.
  m_keyRepeatCount = 0;
  if (!m_ctrl) return;
  UINT key = ch;
  CUGCellType* type = m_ctrl->GetCellType(m_GI->m_currentCol, m_GI->m_currentRow);
  int processed = type ? type->OnKeyUp(m_GI->m_currentCol, m_GI->m_currentRow, &key) : 0;
  m_ctrl->OnKeyUp(&key, processed);
}

void CUGGrid::OnChar(UINT ch, UINT, UINT) {
  if (!m_ctrl) return;
  UINT key = ch;
  CUGCellType* type = m_ctrl->GetCellType(m_GI->m_currentCol, m_GI->m_currentRow);
  int processed = type ? type->OnCharDown(m_GI->m_currentCol, m_GI->m_currentRow, &key) : 0;
  m_ctrl->OnCharDown(&key, processed);
}

// ---- Mouse ---------------------------------------------------------------------------

void CUGGrid::OnLButtonDown(UINT flags, CPoint point) {
  if (!m_ctrl || m_ctrl->m_editInProgress) return;
  CUGGridInfo* gi = m_GI;
  // OnMouseMove measures from this point to tell a drag from a click.
  m_pressX = point.x;
  m_pressY = point.y;
  // Taken before the cell type sees the press, so a drop list opened by it can take the capture
  // over. Taking it afterwards would pull the mouse away from the list.
  SetCapture();
  gi->m_moveType = 1;
  gi->m_moveFlags = flags;
  int col;
  LONG row;
  RECT rect;
  int processed = 0;
  if (CellAt(m_ctrl, point, col, row, rect)) {
    const int left = gi->m_leftCol;
    const LONG top = gi->m_topRow;
    if (!(flags & MK_CONTROL)) {
      m_ctrl->GotoCell(col, row);
    } else if (gi->m_multiSelect->IsSelected(col, row)) {
      m_ctrl->ToggleCell(col, row);
    } else {
      m_ctrl->GotoCell(col, row);
    }
    // GotoCell may scroll to show the cell. Comparing with the position noted before shows which
    // way, and the control is told: 1 for columns, 0 for rows.
    if (gi->m_leftCol != left) m_ctrl->SendMessage(WM_TIV_GRID_SCROLLED, 1, 0);
    if (gi->m_topRow != top) m_ctrl->SendMessage(WM_TIV_GRID_SCROLLED, 0, 0);
    CUGCellType* type = m_ctrl->GetCellType(col, row);
    processed = type ? type->OnLClicked(col, row, 1, &rect, &point) : 0;
    // From now until the release, OnMouseMove treats the current cell's type as the owner of the
    // press.
    if (processed) m_cellTypeCapture = 1;
  }
  // Called for presses off the cells too, with column and row -1 and processed 0.
  m_ctrl->OnLClicked(col, row, 1, &rect, &point, processed);
}

void CUGGrid::OnLButtonUp(UINT, CPoint point) {
  if (!m_ctrl) return;
  int col;
  LONG row;
  RECT rect;
  CUGCellType* type = CellTypeAt(m_ctrl, point, col, row, rect);
  const int processed = type ? type->OnLClicked(col, row, 0, &rect, &point) : 0;
  m_ctrl->OnLClicked(col, row, 0, &rect, &point, processed);
  // Another window may have taken the capture in the meantime, so it is released only if it is
  // still this window's.
  if (::GetCapture() == m_hWnd) ::ReleaseCapture();
  m_cellTypeCapture = 0;
}

void CUGGrid::OnLButtonDblClk(UINT, CPoint point) {
  if (!m_ctrl) return;
  int col;
  LONG row;
  RECT rect;
  CUGCellType* type = CellTypeAt(m_ctrl, point, col, row, rect);
  const int processed = type ? type->OnDClicked(col, row, &rect, &point) : 0;
  m_ctrl->OnDClicked(col, row, &rect, &point, processed);
}

void CUGGrid::OnRButtonDown(UINT flags, CPoint point) {
  if (!m_ctrl || m_ctrl->m_editInProgress) return;
  CUGGridInfo* gi = m_GI;
  gi->m_moveFlags = flags;
  gi->m_moveType = 2;
  int col;
  LONG row;
  RECT rect;
  int processed = 0;
  if (CellAt(m_ctrl, point, col, row, rect)) {
    m_ctrl->GotoCell(col, row);
    CUGCellType* type = m_ctrl->GetCellType(col, row);
    processed = type ? type->OnRClicked(col, row, 1, &rect, &point) : 0;
  }
  m_ctrl->OnRClicked(col, row, 1, &rect, &point, processed);
  // The menu comes after both click handlers, so it opens on the cell the press has just made
  // current. The point is converted because it is relative to this window.
  if (gi->m_enablePopupMenu) {
    POINT screen = point;
    ClientToScreen(&screen);
    m_ctrl->StartMenu(col, row, &screen, UG_GRID);
  }
  // Reset only once the menu call has returned, so moves made during it still count as
  // right-button moves.
  gi->m_moveType = 0;
}

void CUGGrid::OnRButtonUp(UINT, CPoint point) {
  if (!m_ctrl) return;
  int col;
  LONG row;
  RECT rect;
  CUGCellType* type = CellTypeAt(m_ctrl, point, col, row, rect);
  const int processed = type ? type->OnRClicked(col, row, 0, &rect, &point) : 0;
  m_ctrl->OnRClicked(col, row, 0, &rect, &point, processed);
}

void CUGGrid::OnMouseMove(UINT flags, CPoint point) {
  if (!m_ctrl) return;
  CUGGridInfo* gi = m_GI;
  if (flags & MK_LBUTTON) {
    // A drag needs a press recorded by this window and its capture. Once StartTivDragDrop has been
    // called, the capture is gone, so further moves of the same press do not start a second drag.
    if (m_pressX < 0 || ::GetCapture() != m_hWnd) return;
    // Small movements still count as a click. After a press at (100,50), a move to (102,48) does
    // nothing, while (103,50) starts the drag.
    if (std::abs(point.x - m_pressX) <= 2 && std::abs(point.y - m_pressY) <= 2) return;
    ::ReleaseCapture();
    int col = gi->m_currentCol;
    LONG row = gi->m_currentRow;
    // The drag starts from the cell under the press rather than under the pointer now, which may
    // already be over a neighbour. If a cell type took the press, the current cell is used.
    if (!m_cellTypeCapture) m_ctrl->GetCellFromPoint(m_pressX, m_pressY, &col, &row);
    m_ctrl->StartTivDragDrop(col, row);
    return;
  }
  if (m_ctrl->m_editInProgress) return;
  if (m_cellTypeCapture) {
    CUGCellType* type = m_ctrl->GetCellType(gi->m_currentCol, gi->m_currentRow);
    int processed = type ? type->OnMouseMove(gi->m_currentCol, gi->m_currentRow, &point, flags) : 0;
    m_ctrl->OnMouseMove(gi->m_currentCol, gi->m_currentRow, &point, flags, processed);
    return;
  }
  gi->m_moveType = 3;
  int col = -1;
  LONG row = -1;
  int processed = 0;
  if (m_ctrl->GetCellFromPoint(point.x, point.y, &col, &row) == UG_SUCCESS) {
    CUGCellType* type = m_ctrl->GetCellType(col, row);
    processed = type ? type->OnMouseMove(col, row, &point, flags) : 0;
  } else {
    // Off the cells the control still hears of the move, with -1 for both, so it can notice the
    // pointer leaving them.
    col = -1;
    row = -1;
  }
  m_ctrl->OnMouseMove(col, row, &point, flags, processed);
  gi->m_moveType = 0;
}

BOOL CUGGrid::OnMouseWheel(UINT flags, short delta, CPoint point) {
  if (m_ctrl) {
    m_GI->m_moveType = 3;
    // One wheel notch is 120 units and moves three rows: 120 lowers the top row by 3, and -240
    // raises it by 6.
    m_ctrl->SetTopRow(m_GI->m_topRow - (delta / 120) * 3);
  }
  return CWnd::OnMouseWheel(flags, delta, point);
}

void CUGGrid::OnVScroll(UINT code, UINT pos, CScrollBar*) {
  // Scrolling is left to the control, which gets the same code and position packed as in the
  // Windows message.
  if (m_ctrl) m_ctrl->SendMessage(WM_VSCROLL, MAKEWPARAM(code, pos), 0);
}

void CUGGrid::OnHScroll(UINT code, UINT pos, CScrollBar*) {
  if (m_ctrl) m_ctrl->SendMessage(WM_HSCROLL, MAKEWPARAM(code, pos), 0);
}
