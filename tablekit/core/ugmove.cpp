// The current cell: movement, scrolling, hit tests, selection requests, in-place editing,
// focus rectangles and the tracking window.
#include <algorithm>

#include "tablekit/ugctrl.h"

namespace {

// A plain move (no SHIFT, no CTRL) of a grid with an active multiple selection starts from
// the selection's current cell.
void TakeSelectionCell(CUGGridInfo* gi) {
  // GetKeyState is negative while a key is held, so with SHIFT or CTRL down, or with a move type
  // other than 0, the current cell is left as it is.
  if (gi->m_moveType != 0 || ::GetKeyState(VK_SHIFT) < 0 || ::GetKeyState(VK_CONTROL) < 0 ||
      !gi->m_multiSelect->IsActive())
    return;
  int c;
  LONG r;
  if (gi->m_multiSelect->GetCurrentCell(&c, &r) == UG_SUCCESS) {
    gi->m_currentCol = c;
    gi->m_currentRow = r;
  }
}

// Where a move from nDrag to nTo lands when nTo lies in the joined cells nStart..nEnd: forwards
// on the join's start when coming from before it, else past its end (within nCount); backwards
// before its start.
template <class Index>
Index StepPastJoin(Index nDrag, Index nTo, Index nStart, Index nEnd, Index nCount) {
  // Take joined rows 4..6 of 10. From 3 to 5 lands on 4, the join's start; from 4 to 5 lands on 7,
  // just past it; from 5 to 4 lands on 3. When the join touches the first or last index there is
  // nothing beyond it, and nTo is returned unchanged.
  if (nDrag < nTo) {
    if (nDrag < nStart) return nStart;
    if (nEnd + 1 < nCount) return nEnd + 1;
  } else if (nEnd >= nDrag && nStart - 1 >= 0) {
    return nStart - 1;
  }
  return nTo;
}

}  // namespace

// Returns UG_SUCCESS when moved or already there, UG_ERROR when VerifyCurrentRow finds nowhere to
// go, and 2 when a hook refuses. Nothing is stored in m_dragRow until the hooks have agreed, so a
// refused move leaves the drag cell and the view untouched.
int CUGCtrl::GotoRow(LONG row) {
  CUGGridInfo* gi = m_GI;
  TakeSelectionCell(gi);
  if (row == gi->m_dragRow) return UG_SUCCESS;
  if (VerifyCurrentRow(&row) != UG_SUCCESS) return UG_ERROR;
  // Checked a second time because verification may have clamped or stepped the row back onto the
  // one already held, and then no hook should run.
  if (row == gi->m_dragRow) return UG_SUCCESS;
  if (!OnCanMove(gi->m_dragCol, gi->m_dragRow, gi->m_dragCol, row)) return 2;
  // The view hook is asked only when the row lies outside the scrolled part shown. Locked rows,
  // those below m_numLockRows, need no scrolling and skip the question.
  if ((row >= gi->m_bottomRow || row < gi->m_topRow) && row >= gi->m_numLockRows &&
      !OnCanViewMove(gi->m_leftCol, gi->m_topRow, gi->m_leftCol, row))
    return 2;
  // The order matters: AdjustTopRow scrolls to m_dragRow, and Moved then reports the new cell and
  // the new top row together.
  gi->m_dragRow = row;
  AdjustTopRow();
  Moved();
  return UG_SUCCESS;
}

int CUGCtrl::GotoCol(int col) {
  CUGGridInfo* gi = m_GI;
  TakeSelectionCell(gi);
  if (col == gi->m_dragCol) return UG_SUCCESS;
  if (VerifyCurrentCol(&col) != UG_SUCCESS) return UG_ERROR;
  if (col == gi->m_dragCol) return UG_SUCCESS;
  // The data source has to answer exactly 1, while the grid's own hook only has to answer
  // non-zero.
  if (gi->m_defDataSource->OnCanMove(gi->m_dragCol, gi->m_dragRow, col, gi->m_dragRow) != 1) return 2;
  if (!OnCanMove(gi->m_dragCol, gi->m_dragRow, col, gi->m_dragRow)) return 2;
  if ((col >= gi->m_rightCol || col < gi->m_leftCol) && col >= gi->m_numLockCols &&
      !OnCanViewMove(gi->m_leftCol, gi->m_topRow, col, gi->m_topRow))
    return 2;
  gi->m_dragCol = col;
  AdjustLeftCol();
  Moved();
  return UG_SUCCESS;
}

// Moves both axes with one call of Moved, so listeners see a single cell change instead of a
// column move followed by a row move. Unlike GotoRow and GotoCol it does not clamp, so the caller
// passes a cell that exists.
int CUGCtrl::GotoCell(int col, LONG row) {
  CUGGridInfo* gi = m_GI;
  if (col == gi->m_dragCol && row == gi->m_dragRow) return UG_SUCCESS;
  if (gi->m_enableJoins) {
    int sc = col;
    LONG sr = row;
    CUGCell cell;
    // Any cell of a join stands for the whole join, so the target becomes its start cell before
    // the hooks are asked.
    if (GetJoinStartCell(&sc, &sr, &cell) == UG_SUCCESS) {
      col = sc;
      row = sr;
    }
  }
  if (gi->m_defDataSource->OnCanMove(gi->m_currentCol, gi->m_currentRow, col, row) != 1) return 2;
  if (!OnCanMove(gi->m_currentCol, gi->m_currentRow, col, row)) return 2;
  const bool outside = (row >= gi->m_bottomRow || row < gi->m_topRow) && row >= gi->m_numLockRows;
  const bool outsideCol = (col >= gi->m_rightCol || col < gi->m_leftCol) && col >= gi->m_numLockCols;
  if ((outside || outsideCol) && !OnCanViewMove(gi->m_leftCol, gi->m_topRow, col, row)) return 2;
  gi->m_dragCol = col;
  gi->m_dragRow = row;
  AdjustLeftCol();
  AdjustTopRow();
  Moved();
  return UG_SUCCESS;
}

// Brings a wanted row into range, in place. Going past the end first gives the data source and the
// grid a chance to supply more rows; after that the row is clamped and moved over joined cells.
int CUGCtrl::VerifyCurrentRow(LONG* row) {
  CUGGridInfo* gi = m_GI;
  if (*row >= gi->m_numberRows) {
    LONG found = 0;
    const LONG count = gi->m_numberRows;
    // The second argument is how many rows are missing: with 10 rows and row 12 wanted it is 12 -
    // 10 + 1 = 3, for rows 10, 11 and 12.
    gi->m_defDataSource->OnHitBottom(count, *row - count + 1, &found);
    OnHitBottom(gi->m_numberRows, *row - count + 1, found);
    // m_numberRows is read again here because the two calls above may have raised it. If the drag
    // row is still the last one, or the grid is empty, there is nothing to move to.
    if (gi->m_numberRows == gi->m_dragRow + 1 || gi->m_numberRows == 0) return UG_ERROR;
    if (*row >= gi->m_numberRows) *row = gi->m_numberRows - 1;
  }
  if (*row < 0) *row = 0;
  if (gi->m_enableJoins && gi->m_dragCol >= 0) {
    int sc = gi->m_dragCol, ec;
    LONG sr = *row, er;
    if (GetJoinRange(&sc, &sr, &ec, &er) == UG_SUCCESS)
      *row = StepPastJoin<LONG>(gi->m_dragRow, *row, sr, er, gi->m_numberRows);
  }
  return UG_SUCCESS;
}

// The column counterpart of VerifyCurrentRow. The number of columns is taken as fixed, so no
// request for more is made, and a move right from the last column is an error.
int CUGCtrl::VerifyCurrentCol(int* col) {
  CUGGridInfo* gi = m_GI;
  if (*col >= gi->m_numberCols) {
    if (gi->m_dragCol == gi->m_numberCols - 1) return UG_ERROR;
    *col = gi->m_numberCols - 1;
  }
  // Leaving before the join step keeps a column that was not really moved from being pushed out of
  // its own join.
  if (*col == gi->m_dragCol) return UG_SUCCESS;
  if (*col < 0) *col = 0;
  if (gi->m_enableJoins && gi->m_dragRow >= 0 && gi->m_numberCols > 0) {
    int sc = *col, ec;
    LONG sr = gi->m_dragRow, er;
    if (GetJoinRange(&sc, &sr, &ec, &er) == UG_SUCCESS)
      *col = StepPastJoin<int>(gi->m_dragCol, *col, sc, ec, gi->m_numberCols);
  }
  return UG_SUCCESS;
}

int CUGCtrl::VerifyTopRow(LONG* row) {
  // The upper limit is applied first, so the lower one wins if m_maxTopRow is smaller than the
  // number of locked rows. The scrolled area therefore never starts inside the locked rows.
  if (*row > m_GI->m_maxTopRow) *row = m_GI->m_maxTopRow;
  if (*row < m_GI->m_numLockRows) *row = m_GI->m_numLockRows;
  return UG_SUCCESS;
}

int CUGCtrl::VerifyLeftCol(int* col) {
  if (*col > m_GI->m_maxLeftCol) *col = m_GI->m_maxLeftCol;
  if (*col < m_GI->m_numLockCols) *col = m_GI->m_numLockCols;
  return UG_SUCCESS;
}

// Scrolls no further than needed to show the drag row: up so that it becomes the top row, or down
// until it fits at the bottom of the area.
void CUGCtrl::AdjustTopRow() {
  CUGGridInfo* gi = m_GI;
  const LONG moving = gi->m_dragRow;
  if (moving < gi->m_topRow && moving >= gi->m_numLockRows) gi->m_topRow = moving;
  // Locked rows stay on screen whatever the top row is, so moving to one never scrolls.
  if (gi->m_topRow == moving || moving < gi->m_numLockRows) return;
  const int A = AreaHeight();
  if (gi->m_uniformRowHeightFlag || !gi->m_rowHeights) {
    const int h = std::max(1, gi->m_defRowHeight);
    // With an area of 100, rows of 20 and row 12 wanted, the top row must be at least 12 - 5 + 1 =
    // 8, as rows 8 to 12 fill the area exactly. The division drops a partly visible row.
    const LONG least = moving - A / h + 1;
    if (gi->m_topRow < least) gi->m_topRow = least;
  } else {
    // Adds up heights from the wanted row upwards until one no longer fits. With an area of 50,
    // rows of 20 and row 9 wanted, the rest is 30, then 10, then -10 at row 7, so the top row
    // becomes at least 8.
    int64_t left = A;
    for (LONG r = moving; r >= gi->m_numLockRows; --r) {
      left -= gi->RowHeight(r);
      if (left < 0) {
        if (gi->m_topRow < r + 1) gi->m_topRow = r + 1;
        break;
      }
    }
  }
  // A top row past m_maxTopRow is pulled back, but not above the wanted row unless the limit
  // itself is. With a limit of 90, row 93 wanted and a computed top row of 94, the result is 93.
  if (gi->m_topRow > gi->m_maxTopRow) gi->m_topRow = std::max(gi->m_maxTopRow, std::min(moving, gi->m_topRow));
}

void CUGCtrl::AdjustLeftCol() {
  CUGGridInfo* gi = m_GI;
  const int moving = gi->m_dragCol;
  if (moving < gi->m_leftCol && moving >= gi->m_numLockCols) gi->m_leftCol = moving;
  if (gi->m_leftCol == moving || moving < gi->m_numLockCols) return;
  int64_t left = AreaWidth();
  // Same walk as for rows, but always over the single widths. With an area of 100, columns of 40
  // and column 6 wanted, the rest turns negative at column 4, so the left column becomes at least
  // 5; from m_maxLeftCol on, that limit is used instead.
  for (int c = moving; c >= gi->m_numLockCols; --c) {
    left -= gi->ColWidth(c);
    if (left < 0) {
      if (c < gi->m_maxLeftCol && gi->m_leftCol < c + 1) gi->m_leftCol = c + 1;
      else if (c >= gi->m_maxLeftCol) gi->m_leftCol = std::max(gi->m_leftCol, gi->m_maxLeftCol);
      break;
    }
  }
}

// Scrolls without touching m_dragRow, so the current cell may leave the visible area. Moved still
// has to run, since it reports the new top row and repaints.
int CUGCtrl::SetTopRow(LONG row) {
  CUGGridInfo* gi = m_GI;
  if (row == gi->m_topRow) return UG_SUCCESS;
  VerifyTopRow(&row);
  if (!OnCanViewMove(gi->m_leftCol, gi->m_topRow, gi->m_leftCol, row)) return 2;
  gi->m_topRow = row;
  Moved();
  return UG_SUCCESS;
}

int CUGCtrl::SetLeftCol(int col) {
  CUGGridInfo* gi = m_GI;
  if (col == gi->m_leftCol) return UG_SUCCESS;
  VerifyLeftCol(&col);
  if (!OnCanViewMove(gi->m_leftCol, gi->m_topRow, col, gi->m_topRow)) return 2;
  // Clamping may lead back to the present left column, in which case nothing has changed and Moved
  // is skipped.
  if (col != gi->m_leftCol) {
    gi->m_leftCol = col;
    Moved();
  }
  return UG_SUCCESS;
}

int CUGCtrl::MoveCurrentRow(int code) {
  CUGGridInfo* gi = m_GI;
  int64_t A = AreaHeight();
  switch (code) {
    case UG_LINEUP: return GotoRow(gi->m_dragRow - 1);
    case UG_LINEDOWN: return GotoRow(gi->m_dragRow + 1);
    case UG_PAGEUP: {
      LONG n = gi->m_dragRow;
      // The body runs before the test, so a page always moves at least one row. With an area of
      // 100 and rows of 20, row 10 leads to row 5. A result below 0 is clamped by GotoRow.
      for (;;) {
        A -= gi->RowHeight(n);
        --n;
        if (A < 0 || A < gi->RowHeight(n) || n < 0) break;
      }
      return GotoRow(n);
    }
    case UG_PAGEDOWN: {
      LONG i = gi->m_dragRow;
      // The walk may end past the last row on purpose of the bound used here; GotoRow passes that
      // row to VerifyCurrentRow, which then asks for more rows before clamping.
      for (;;) {
        A -= gi->RowHeight(i);
        ++i;
        if (!(A >= gi->RowHeight(i) && A >= 0) || i > gi->m_numberRows) break;
      }
      return GotoRow(i);
    }
    case UG_TOP: return GotoRow(0);
    case UG_BOTTOM: return GotoRow(gi->m_numberRows - 1);
    default: return UG_SUCCESS;
  }
}

namespace {

// The column a move by code reaches from col; false for a code that moves none. A page walks
// the columns' widths across the area's width, going left only while the column is nLowest
// or more.
bool ColumnAfterMove(CUGGridInfo* gi, int code, int col, int64_t area, int nLowest, int* pTo) {
  int c = col;
  switch (code) {
    case UG_LINEUP: c = col - 1; break;
    case UG_LINEDOWN: c = col + 1; break;
    case UG_PAGEUP:
      // The column that makes the area negative is still stepped over. With an area of 100 and
      // columns of 40, column 6 leads to column 3. With nLowest 0 the result can be -1, which
      // VerifyCurrentCol turns into 0.
      while (area >= 0 && c >= nLowest) {
        area -= gi->ColWidth(c);
        --c;
      }
      break;
    case UG_PAGEDOWN:
      // Can end on m_numberCols, one past the last column; the Goto and Set methods that receive
      // the result clamp it.
      while (area >= 0 && c < gi->m_numberCols) {
        area -= gi->ColWidth(c);
        ++c;
      }
      break;
    case UG_TOP: c = 0; break;
    case UG_BOTTOM: c = gi->m_numberCols - 1; break;
    // pTo is not written for an unknown code, so callers must look at the result before using it.
    default: return false;
  }
  *pTo = c;
  return true;
}

}  // namespace

int CUGCtrl::MoveCurrentCol(int code) {
  int to = 0;
  return ColumnAfterMove(m_GI, code, m_GI->m_dragCol, AreaWidth(), 0, &to) ? GotoCol(to) : UG_SUCCESS;
}

int CUGCtrl::MoveTopRow(int code) {
  CUGGridInfo* gi = m_GI;
  int64_t A = AreaHeight();
  switch (code) {
    case UG_LINEUP: {
      // Rows of height 0 are skipped, as making one the top row would scroll without any visible
      // change.
      for (LONG r = gi->m_topRow - 1; r >= gi->m_numLockRows; --r)
        if (gi->RowHeight(r) != 0) return SetTopRow(r);
      return UG_SUCCESS;
    }
    case UG_LINEDOWN: {
      for (LONG r = gi->m_topRow + 1; r < gi->m_numberRows; ++r)
        if (gi->RowHeight(r) != 0) return SetTopRow(r);
      return UG_SUCCESS;
    }
    case UG_PAGEUP: {
      LONG n = gi->m_topRow;
      if (gi->m_uniformRowHeightFlag || !gi->m_rowHeights) {
        // A page is the number of whole rows that fit, but at least one, so paging still advances
        // when the area is lower than a row.
        n -= std::max<LONG>(1, static_cast<LONG>(A / std::max(1, gi->m_defRowHeight)));
      } else {
        for (;;) {
          A -= gi->RowHeight(n);
          --n;
          if (A < 0 || A < gi->RowHeight(n) || n < 0) break;
        }
      }
      return SetTopRow(n);
    }
    case UG_PAGEDOWN: {
      LONG i = gi->m_topRow;
      if (gi->m_uniformRowHeightFlag || !gi->m_rowHeights) {
        i += std::max<LONG>(1, static_cast<LONG>(A / std::max(1, gi->m_defRowHeight)));
      } else {
        for (;;) {
          // From m_maxTopRow on the default height is enough, because SetTopRow clamps any row
          // past that limit back to it.
          A -= i >= gi->m_maxTopRow ? gi->m_defRowHeight : gi->RowHeight(i);
          ++i;
          if (!(A >= gi->RowHeight(i) && A >= 0) || i > gi->m_numberRows) break;
        }
      }
      return SetTopRow(i);
    }
    case UG_TOP: return SetTopRow(0);
    case UG_BOTTOM: return SetTopRow(gi->m_numberRows - 1);
    default: return UG_SUCCESS;
  }
}

int CUGCtrl::MoveLeftCol(int code) {
  int to = 0;
  // The lowest column is 1, so a page to the left ends at 0 at the least; VerifyLeftCol then
  // raises it to the first column that is not locked.
  return ColumnAfterMove(m_GI, code, m_GI->m_leftCol, AreaWidth(), 1, &to) ? SetLeftCol(to) : UG_SUCCESS;
}

// Final step of each move and scroll. It settles the current cell, compares it and the view with
// the m_last values, notifies hooks and cell types, and repaints. The m_last values must stay
// unchanged until the end, since every comparison here depends on them.
void CUGCtrl::Moved() {
  CUGGridInfo* gi = m_GI;
  // During an edit the selection list is bypassed, so the move StartEdit makes does not build a
  // new selection after it has cleared the old one.
  if (!gi->m_multiSelectFlag || m_editInProgress) {
    gi->m_currentCol = gi->m_dragCol;
    gi->m_currentRow = gi->m_dragRow;
  } else {
    CUGMultiSelect* list = gi->m_multiSelect;
    switch (gi->m_moveType) {
      case 0: list->OnKeyMove(gi->m_dragCol, gi->m_dragRow); break;
      case 1: list->OnLClick(gi->m_dragCol, gi->m_dragRow, gi->m_moveFlags); break;
      case 2: list->OnRClick(gi->m_dragCol, gi->m_dragRow, gi->m_moveFlags); break;
      default: list->OnMove(gi->m_dragCol, gi->m_dragRow, gi->m_moveFlags); break;
    }
    int c;
    LONG r;
    // The list decides which cell is current, and it may differ from the drag cell. If it has
    // none, the previous current cell is kept.
    if (list->GetCurrentCell(&c, &r) == UG_SUCCESS) {
      gi->m_currentCol = c;
      gi->m_currentRow = r;
    }
  }
  const int oldCol = gi->m_lastCol;
  const LONG oldRow = gi->m_lastRow;
  const bool colChanged = gi->m_currentCol != oldCol, rowChanged = gi->m_currentRow != oldRow;
  if (colChanged) {
    gi->m_defDataSource->OnColChange(oldCol, gi->m_currentCol);
    OnColChange(oldCol, gi->m_currentCol);
  }
  if (rowChanged) {
    gi->m_defDataSource->OnRowChange(oldRow, gi->m_currentRow);
    OnRowChange(oldRow, gi->m_currentRow);
  }
  if (colChanged || rowChanged) OnCellChange(oldCol, gi->m_currentCol, oldRow, gi->m_currentRow);
  const bool viewMoved = gi->m_leftCol != gi->m_lastLeftCol || gi->m_topRow != gi->m_lastTopRow;
  if (gi->m_leftCol != gi->m_lastLeftCol) OnLeftColChange(gi->m_lastLeftCol, gi->m_leftCol);
  if (gi->m_topRow != gi->m_lastTopRow) OnTopRowChange(gi->m_lastTopRow, gi->m_topRow);
  MoveTrackingWindow();
  if (colChanged || rowChanged) {
    CUGCell cell;
    // A negative index means there was no earlier grid cell to take the focus from.
    if (oldCol >= 0 && oldRow >= 0) {
      GetCellIndirect(oldCol, oldRow, &cell);
      GetCellType(cell.GetCellType())->OnKillFocus(oldCol, oldRow, &cell);
    }
    GetCellIndirect(gi->m_currentCol, gi->m_currentRow, &cell);
    GetCellType(cell.GetCellType())->OnSetFocus(gi->m_currentCol, gi->m_currentRow, &cell);
  }
  // Sent after the focus change, so it reaches the type of the cell that is current now, and only
  // if that cell is in the grid proper.
  if (viewMoved && gi->m_currentCol >= 0 && gi->m_currentRow >= 0) {
    GetCellIndirect(gi->m_currentCol, gi->m_currentRow, &m_cell);
    GetCellType(m_cell.GetCellType())->OnScrolled(gi->m_currentCol, gi->m_currentRow, &m_cell);
  }
  if (m_hWnd && gi->m_paintMode) {
    m_CUGGrid->Moved();
    m_CUGSideHdg->Moved();
    m_CUGTopHdg->Moved();
    m_CUGVScroll->Moved();
    m_CUGHScroll->Moved();
    m_CUGCnrBtn->Moved();
  }
  // Stored even when painting was skipped, so the next call does not report the same change again.
  gi->m_lastTopRow = gi->m_topRow;
  gi->m_lastRow = gi->m_currentRow;
  gi->m_lastLeftCol = gi->m_leftCol;
  gi->m_lastCol = gi->m_currentCol;
}

// ---- Hit tests and rectangles ---------------------------------------------------------

int CUGCtrl::GetCellFromPoint(int x, int y, int* col, LONG* row) {
  RECT rect;
  return GetCellFromPoint(x, y, col, row, &rect);
}

int CUGCtrl::GetCellFromPoint(int x, int y, int* col, LONG* row, RECT* rect) {
  CUGGridInfo* gi = m_GI;
  if (x < 0 || y < 0 || x > gi->m_gridWidth || y > gi->m_gridHeight) return UG_ERROR;
  bool foundCol = false, foundRow = false;
  int sum = 0;
  for (int c = 0; c < gi->m_numberCols; ++c) {
    // Jumps from the last locked column to the first scrolled one. With 2 locked columns and left
    // column 5, the loop visits 0, 1, 5, 6 and so on. The other loops over columns and rows below
    // use the same jump.
    if (c == gi->m_numLockCols && gi->m_leftCol > c) c = gi->m_leftCol;
    if (c >= gi->m_numberCols) break;
    const int w = gi->m_colInfo[c].width;
    // The right edge belongs to the next column, and a column of width 0 can never be hit.
    if (sum + w > x) {
      *col = c;
      rect->left = sum;
      rect->right = sum + w;
      foundCol = true;
      break;
    }
    sum += w;
  }
  int64_t ysum = 0;
  for (LONG r = 0; r < gi->m_numberRows; ++r) {
    if (r == gi->m_numLockRows && gi->m_topRow > r) r = gi->m_topRow;
    if (r >= gi->m_numberRows) break;
    const int h = gi->RowHeight(r);
    if (ysum + h > y) {
      *row = r;
      rect->top = static_cast<LONG>(ysum);
      rect->bottom = static_cast<LONG>(ysum + h);
      foundRow = true;
      break;
    }
    ysum += h;
    if (ysum > gi->m_gridHeight) break;
  }
  // On failure col, row and rect may already be partly filled, so callers must not use them.
  if (!foundCol || !foundRow) return UG_ERROR;
  if (gi->m_enableJoins) {
    int sc = *col, ec;
    LONG sr = *row, er;
    if (GetJoinRange(&sc, &sr, &ec, &er) == UG_SUCCESS) {
      *col = sc;
      *row = sr;
      GetCellRect(sc, sr, rect);
    }
  }
  return UG_SUCCESS;
}

int CUGCtrl::GetAbsoluteCellFromPoint(int x, int y, int* col, LONG* row) {
  const int joins = m_GI->m_enableJoins;
  // Joins are switched off for this one lookup, so the result is the cell under the point and not
  // the start of its join. The old setting must be put back on every path.
  m_GI->m_enableJoins = 0;
  int result = GetCellFromPoint(x, y, col, row);
  m_GI->m_enableJoins = joins;
  return result;
}

// Works on copies, so the caller does not learn the join's start cell; the pointer form writes it
// back.
int CUGCtrl::GetCellRect(int col, LONG row, RECT* rect) { return GetCellRect(&col, &row, rect); }

int CUGCtrl::GetCellRect(int* colPtr, LONG* rowPtr, RECT* rect) {
  CUGGridInfo* gi = m_GI;
  int col = *colPtr, endCol = col;
  LONG row = *rowPtr, endRow = row;
  *rect = RECT{0, 0, 0, 0};
  if (gi->m_enableJoins && col >= 0 && row >= 0) {
    int sc = col, ec;
    LONG sr = row, er;
    if (GetJoinRange(&sc, &sr, &ec, &er) == UG_SUCCESS) {
      col = sc;
      row = sr;
      endCol = ec;
      endRow = er;
      *colPtr = col;
      *rowPtr = row;
    }
  }
  // Default for a column that the loop does not reach: an empty span at the edge of the scrolled
  // area.
  if (col >= gi->m_numLockCols) rect->left = rect->right = gi->m_lockColWidth;
  int x = 0;
  for (int c = 0; c < gi->m_numberCols; ++c) {
    if (c == gi->m_numLockCols && gi->m_leftCol > c) c = gi->m_leftCol;
    if (c >= gi->m_numberCols) break;
    if (c == col) rect->left = x;
    x += gi->m_colInfo[c].width;
    if (c == endCol) {
      rect->right = x;
      break;
    }
    // Reached past endCol only when the jump to m_leftCol skipped it, so it cannot turn up later.
    if (x > gi->m_gridWidth && c > endCol) break;
  }
  if (row >= gi->m_numLockRows) rect->top = rect->bottom = gi->m_lockRowHeight;
  int64_t y = 0;
  for (LONG r = 0; r < gi->m_numberRows; ++r) {
    if (r == gi->m_numLockRows && gi->m_topRow > r) r = gi->m_topRow;
    if (r >= gi->m_numberRows) break;
    if (r == row) rect->top = static_cast<LONG>(y);
    y += gi->RowHeight(r);
    if (r == endRow) {
      rect->bottom = static_cast<LONG>(y);
      break;
    }
    if (y > gi->m_gridHeight && r > endRow) break;
    if (y > gi->m_gridHeight + 1024 && r > row) break;
  }
  // A joined region whose start is scrolled out of view begins left of (above) the scrolled
  // area by the columns (rows) hidden there, so that its visible part shows the right piece.
  if (col >= gi->m_numLockCols && col < gi->m_leftCol && endCol >= gi->m_leftCol) {
    // With a locked width of 50, joined columns 3 to 6 of 40 each and left column 5, 80 are hidden
    // and the left edge is 50 - 80 = -30. The right edge is 130, which gives the full width of
    // 160.
    int hidden = 0;
    for (int c = col; c < gi->m_leftCol; ++c) hidden += gi->m_colInfo[c].width;
    rect->left = gi->m_lockColWidth - hidden;
  }
  if (row >= gi->m_numLockRows && row < gi->m_topRow && endRow >= gi->m_topRow) {
    int64_t hidden = 0;
    for (LONG r = row; r < gi->m_topRow; ++r) hidden += gi->RowHeight(r);
    rect->top = static_cast<LONG>(gi->m_lockRowHeight - hidden);
  }
  return UG_SUCCESS;
}

// Each side starts 10 outside the grid and is replaced when its column or row is met, so a side
// that is scrolled away stays out of sight. Corners must come in ascending order, since each loop
// stops at the second one. Joins are not resolved.
int CUGCtrl::GetRangeRect(int c1, LONG r1, int c2, LONG r2, RECT* rect) {
  CUGGridInfo* gi = m_GI;
  *rect = RECT{-10, -10, gi->m_gridWidth + 10, gi->m_gridHeight + 10};
  if (c1 >= gi->m_numLockCols && gi->m_numLockCols > 0) rect->left = gi->m_lockColWidth;
  int x = 0;
  for (int c = 0; c < gi->m_numberCols; ++c) {
    if (c == gi->m_numLockCols && gi->m_leftCol > c) c = gi->m_leftCol;
    if (c >= gi->m_numberCols) break;
    // For a scrolled first column that is hidden, the left side stays at the edge of the locked
    // columns, so the range does not spill over them.
    if (c == c1) rect->left = x;
    x += gi->m_colInfo[c].width;
    if (c == c2) {
      rect->right = x;
      break;
    }
    if (x > gi->m_gridWidth) break;
  }
  if (r1 >= gi->m_numLockRows && gi->m_numLockRows > 0) rect->top = gi->m_lockRowHeight;
  int64_t y = 0;
  for (LONG r = 0; r < gi->m_numberRows; ++r) {
    if (r == gi->m_numLockRows && gi->m_topRow > r) r = gi->m_topRow;
    if (r >= gi->m_numberRows) break;
    if (r == r1) rect->top = static_cast<LONG>(y);
    y += gi->RowHeight(r);
    if (r == r2) {
      rect->bottom = static_cast<LONG>(y);
      break;
    }
    if (y > gi->m_gridHeight) break;
  }
  return UG_SUCCESS;
}

// ---- Selection ------------------------------------------------------------------------

int CUGCtrl::ClearSelections() {
  m_GI->m_multiSelect->ClearSelections();
  // The drag cell returns to the current cell, so the next relative move counts from there and not
  // from the end of the cleared range.
  m_GI->m_dragCol = m_GI->m_currentCol;
  m_GI->m_dragRow = m_GI->m_currentRow;
  return UG_SUCCESS;
}

int CUGCtrl::Select(int col, LONG row) {
  m_GI->m_multiSelect->StartBlock(col, row);
  m_GI->m_multiSelect->EndBlock(col, row);
  RedrawCell(col, row);
  return UG_SUCCESS;
}

int CUGCtrl::SelectRange(int c1, LONG r1, int c2, LONG r2) {
  if (m_GI->m_multiSelectFlag) {
    m_GI->m_multiSelect->StartBlock(c1, r1);
    m_GI->m_multiSelect->EndBlock(c2, r2);
  }
  // Set directly, without Moved: the range is selected with no scrolling and no change hooks, and
  // later moves go on from its second corner.
  m_GI->m_dragCol = c2;
  m_GI->m_dragRow = r2;
  // The corners may be given in any order, but the redraw gets them sorted.
  RedrawRange(std::min(c1, c2), std::min(r1, r2), std::max(c1, c2), std::max(r1, r2));
  return UG_SUCCESS;
}

int CUGCtrl::IsSelected(int col, LONG row, int* block) { return m_GI->m_multiSelect->IsSelected(col, row, block); }

int CUGCtrl::ToggleCell(int col, LONG row) {
  m_GI->m_multiSelect->ToggleCell(col, row);
  RedrawCell(col, row);
  return UG_SUCCESS;
}

int CUGCtrl::EnumFirstSelected(int* col, LONG* row) { return m_GI->m_multiSelect->EnumFirstSelected(col, row); }
int CUGCtrl::EnumNextSelected(int* col, LONG* row) { return m_GI->m_multiSelect->EnumNextSelected(col, row); }
int CUGCtrl::EnumFirstBlock(int* c1, LONG* r1, int* c2, LONG* r2) {
  return m_GI->m_multiSelect->EnumFirstBlock(c1, r1, c2, r2);
}
int CUGCtrl::EnumNextBlock(int* c1, LONG* r1, int* c2, LONG* r2) {
  return m_GI->m_multiSelect->EnumNextBlock(c1, r1, c2, r2);
}

// ---- In-place editing --------------------------------------------------------------------

int CUGCtrl::StartEdit() { return StartEdit(m_GI->m_currentCol, m_GI->m_currentRow, 0); }
int CUGCtrl::StartEdit(int key) { return StartEdit(m_GI->m_currentCol, m_GI->m_currentRow, key); }

// Clears the selection, moves to the cell, then fills, places and shows an edit control over it.
// Returns 2 if the move was refused and UG_ERROR if the cell cannot be edited or a hook declines.
int CUGCtrl::StartEdit(int col, LONG row, int key) {
  CUGGridInfo* gi = m_GI;
  // Set before GotoCell because Moved tests it. Every failing exit below has to reset it, or later
  // moves would keep bypassing the selection list.
  m_editInProgress = 1;
  int l, r;
  LONG t, b;
  // The range has to be read before the selection is cleared, as it tells which cells must be
  // redrawn without their highlight.
  if (gi->m_multiSelect->GetTotalRange(&l, &t, &r, &b) != UG_SUCCESS) {
    l = r = gi->m_currentCol;
    t = b = gi->m_currentRow;
  }
  gi->m_multiSelect->ClearSelections();
  if (!(l == col && r == col && t == row && b == row)) RedrawRange(l, t, r, b);
  if (col != gi->m_currentCol || row != gi->m_currentRow) {
    if (GotoCell(col, row) != UG_SUCCESS) {
      m_editInProgress = 0;
      return 2;
    }
  }
  m_editCol = col;
  m_editRow = row;
  GetCellIndirect(col, row, &m_editCell);
  CUGCellType* type = GetCellType(m_editCell.GetCellType());
  if (!type->CanTextEdit()) {
    m_editInProgress = 0;
    return UG_ERROR;
  }
  RECT rect;
  CWnd* parent;
  // A negative row belongs to the top heading and a negative column to the side heading. Each of
  // them computes its own rectangle and becomes the parent of the edit control.
  if (row < 0 && col >= 0) {
    m_CUGTopHdg->GetCellRect(col, row, &rect);
    parent = m_CUGTopHdg;
  } else if (col >= 0) {
    GetCellRect(col, row, &rect);
    parent = m_CUGGrid;
  } else {
    m_CUGSideHdg->GetCellRect(col, row, &rect);
    parent = m_CUGSideHdg;
  }
  // Leaves the last pixel line at the right and bottom of the cell uncovered by the edit control.
  rect.right -= 1;
  rect.bottom -= 1;
  type->GetEditArea(&rect);
  if (m_editCell.GetReadOnly()) {
    m_editInProgress = 0;
    return UG_ERROR;
  }
  CWnd* edit = gi->m_editCtrl;
  if (m_editCell.IsPropertySet(UGCELL_MASK_SET)) {
    const bool plainReplaced = gi->m_editCtrl != &m_CUGEdit;
    const bool maskedReplaced = gi->m_maskedEditCtrl != &m_CUGMaskedEdit;
    // A masked cell gets the masked control, unless only the plain control was replaced by a
    // custom one; then the custom control serves masked cells too.
    edit = (plainReplaced && !maskedReplaced) ? gi->m_editCtrl : gi->m_maskedEditCtrl;
  }
  LPCSTR text = m_editCell.GetText();
  if (edit->m_hWnd) edit->SetWindowText(text ? text : "");
  // Both hooks get the address of the pointer and may put another control in it or clear it, so
  // edit has to be tested again afterwards.
  if (gi->m_defDataSource->OnEditStart(col, row, &edit) == 0 || OnEditStart(col, row, &edit) == 0 || !edit) {
    m_editInProgress = 0;
    return UG_ERROR;
  }
  m_editCtrl = edit;
  m_editParent = parent;
  if (!edit->m_hWnd) {
    m_editInProgress = 0;
    return UG_ERROR;
  }
  // Set once more, since the hooks may have chosen a control that has not received the text yet.
  edit->SetWindowText(text ? text : "");
  CFont* font = m_editCell.GetFont() ? m_editCell.GetFont() : gi->m_defFont;
  if (font) edit->SetFont(font);
  // The parent must be set before the position, because the rectangle is in the parent's client
  // coordinates.
  edit->SetParent(parent);
  edit->SetWindowPos(&CWnd::wndTop, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
                     SWP_SHOWWINDOW);
  edit->SetActiveWindow();
  edit->SetFocus();
  // Passes on the key that opened the editor once the control has the focus, so the first typed
  // character is not lost.
  if (key > 0) edit->SendMessage(WM_CHAR, static_cast<WPARAM>(key), 0);
  return UG_SUCCESS;
}

int CUGCtrl::EditCtrlFinished(LPCSTR text, BOOL cancelled, BOOL continueEdit, int nextCol, LONG nextRow) {
  CUGGridInfo* gi = m_GI;
  // A finish that arrives after the edit has ended counts as cancelled, and the hooks are told so.
  if (!m_editInProgress) cancelled = TRUE;
  if (gi->m_defDataSource->OnEditFinish(m_editCol, m_editRow, m_editCtrl, text, cancelled) != 1 ||
      !OnEditFinish(m_editCol, m_editRow, m_editCtrl, text, cancelled))
    return m_editInProgress ? 0 : 1;
  CWnd* edit = m_editCtrl;
  const bool inGrid = m_editParent == m_CUGGrid;
  if (edit && edit->m_hWnd) {
    // The focus is handed to the grid only if the control still has it, so a window the user has
    // switched to keeps it.
    if (::GetFocus() == edit->m_hWnd && m_CUGGrid->m_hWnd) m_CUGGrid->SetFocus();
    edit->ShowWindow(SW_HIDE);
  }
  if (continueEdit && inGrid && m_editInProgress) {
    if (nextCol >= 0 && nextCol < gi->m_numberCols && nextRow >= 0 && nextRow < gi->m_numberRows &&
        gi->m_enableJoins) {
      int sc = nextCol, ec;
      LONG sr = nextRow, er;
      if (GetJoinRange(&sc, &sr, &ec, &er) == UG_SUCCESS) {
        // Entering another join goes to its start. Leaving the join being edited steps past its
        // end: for columns 2 to 4 with 3 as next column, 3 + 3 - 1 gives 5. Rows follow the same
        // rule.
        if (sc != m_editCol)
          nextCol = sc;
        else if (nextCol > m_editCol)
          nextCol = nextCol + (ec - sc + 1) - 1;
        if (sr != m_editRow)
          nextRow = sr;
        else if (nextRow > m_editRow)
          nextRow = nextRow + (er - sr + 1) - 1;
      }
    }
    // Each axis wraps by itself: going past the last column leads to column 0 of the same next
    // row.
    if (nextCol < 0) nextCol = gi->m_numberCols - 1;
    if (nextCol >= gi->m_numberCols) nextCol = 0;
    if (nextRow < 0) nextRow = gi->m_numberRows - 1;
    if (nextRow >= gi->m_numberRows) nextRow = 0;
    if (gi->m_defDataSource->OnEditContinue(m_editCol, m_editRow, &nextCol, &nextRow) == 1 &&
        OnEditContinue(m_editCol, m_editRow, &nextCol, &nextRow)) {
      // The flag is still set here. StartEdit resets it if the next cell cannot be edited, and the
      // finished edit counts as accepted either way.
      StartEdit(nextCol, nextRow, 0);
      return 1;
    }
  }
  m_editInProgress = 0;
  RedrawCell(m_editCol, m_editRow);
  return 1;
}

int CUGCtrl::EditCancel() {
  if (m_editInProgress) {
    // Cleared before the focus moves, so a finish call set off by the focus change is treated as
    // cancelled. The finish hooks are not called from here.
    m_editInProgress = 0;
    if (m_editCtrl && m_editCtrl->m_hWnd) {
      if (::GetFocus() == m_editCtrl->m_hWnd && m_CUGGrid->m_hWnd) m_CUGGrid->SetFocus();
      m_editCtrl->ShowWindow(SW_HIDE);
    }
  }
  return UG_SUCCESS;
}

void CUGCtrl::DrawExcelFocusRect(CDC* dc, RECT* rect) {
  int saved = dc->SaveDC();
  RECT r = *rect;
  // Moves the frame off the grid's outermost pixel at the left and top edges.
  if (r.left == 0) r.left = 1;
  if (r.top == 0) r.top = 1;
  CBrush black(RGB(0, 0, 0)), white(RGB(255, 255, 255));
  dc->FrameRect(&r, &black);
  // A white frame one pixel inside the black one keeps the focus visible on dark and light cells
  // alike.
  RECT in = r;
  ::InflateRect(&in, -1, -1);
  dc->FrameRect(&in, &white);
  dc->RestoreDC(saved);
}

int CUGCtrl::SetTrackingWindow(CWnd* wnd) {
  if (!wnd) return UG_ERROR;
  // Only the pointer is kept, so the window object must stay valid for as long as it is set.
  m_trackingWnd = wnd;
  if (wnd->m_hWnd) wnd->SetWindowPos(&CWnd::wndTopMost, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  return UG_SUCCESS;
}

int CUGCtrl::SetTrackingWindowMode(int mode) {
  m_GI->m_trackingWndMode = mode;
  return UG_SUCCESS;
}

// Called by Moved. In mode 1 the window follows the drag cell; in other modes it moves only when
// it covers that cell.
void CUGCtrl::MoveTrackingWindow() {
  if (!m_trackingWnd || !m_trackingWnd->m_hWnd || !m_CUGGrid->m_hWnd) return;
  RECT cell;
  GetCellRect(m_GI->m_dragCol, m_GI->m_dragRow, &cell);
  m_CUGGrid->ClientToScreen(&cell);
  CRect old;
  m_trackingWnd->GetWindowRect(&old);
  CRect now = old;
  bool placed = false;
  if (m_GI->m_trackingWndMode == 1) {
    now.OffsetRect(cell.right + 30 - now.left, cell.top - now.top);
    placed = true;
  }
  RECT overlap;
  // Tries right, below and left, each with a gap of 5, and falls back to above. On a screen 1920
  // wide, a cell ending at 1800 and a window 200 wide need 2005, so the window goes below if the
  // height allows. An empty cell rectangle never intersects and causes no move.
  if (::IntersectRect(&overlap, &now, &cell)) {
    const int sw = ::GetSystemMetrics(SM_CXSCREEN), sh = ::GetSystemMetrics(SM_CYSCREEN);
    if (cell.right + 5 + now.Width() <= sw)
      now.OffsetRect(cell.right + 5 - now.left, 0);
    else if (cell.bottom + 5 + now.Height() <= sh)
      now.OffsetRect(0, cell.bottom + 5 - now.top);
    else if (cell.left - 5 - now.Width() >= 0)
      now.OffsetRect(cell.left - 5 - now.right, 0);
    else
      now.OffsetRect(0, cell.top - 5 - now.bottom);
    placed = true;
  }
  if (!placed) return;
  // The hook gets the new rectangle by address before it is used, so it can still change where the
  // window goes.
  OnTrackingWindowMoved(&old, &now);
  m_trackingWnd->MoveWindow(&now, TRUE);
  m_trackingWnd->UpdateWindow();
}
