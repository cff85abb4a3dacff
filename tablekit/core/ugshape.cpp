// The shape of the current sheet: counts, widths and heights, headings, locking and
// joined cells.
#include <algorithm>
#include <cmath>

#include "tablekit/ugctrl.h"

// Keeps the counts and sizes in the shared m_GI consistent when the sheet changes shape. Inserts
// and deletes ask the data source first, and after its consent SetNumberCols or SetNumberRows
// rebuilds the tables, scroll limits, current cell and locked sizes. Rows and columns from 0 up
// are cells, while negative ones are headings, with -1 stored at index 0 of the heading arrays.
// Joins are kept in the cells themselves, as offsets between the start cell and the others.
// Several methods use m_cell as scratch space, so its content does not survive a call to them.
int CUGCtrl::SetNumberCols(int cols, int redraw) {
  CUGGridInfo* gi = m_GI;
  if (cols < 0 || cols > 32000) return UG_ERROR;
  // Keeps at least one column unlocked: with 3 locked, shrinking to 3 leaves 2 locked. It must run
  // before the count changes, because LockColumns checks against the old one.
  if (gi->m_numLockCols >= cols && cols > 0) LockColumns(cols - 1);
  auto* info = cols ? new UGCOLINFO[static_cast<size_t>(cols)] : nullptr;
  for (int c = 0; c < cols; ++c) {
    if (c < gi->m_numberCols) {
      // The copy takes over the colDefault pointer, so the new table owns it from here on. That is
      // why the old array is freed without its cells, and just the dropped columns have theirs
      // deleted.
      info[c] = gi->m_colInfo[c];
    } else {
      info[c].width = gi->m_defColWidth;
      info[c].dataSource = gi->m_defDataSource;
      info[c].colDefault = new CUGCell;
      info[c].colDefault->CopyInfoFrom(gi->m_gridDefaults);
      info[c].colTranslation = c;
    }
    info[c].colDefault->SetDrawBottomLine(m_bottomLineSetting);
  }
  for (int c = cols; c < gi->m_numberCols; ++c) delete gi->m_colInfo[c].colDefault;
  delete[] gi->m_colInfo;
  gi->m_colInfo = info;
  gi->m_numberCols = cols;
  CalcLeftCol();
  // With no columns left the current column becomes -1. When columns come back, the GotoCol below
  // moves it to 0.
  if (gi->m_currentCol >= cols) {
    gi->m_currentCol = cols - 1;
    gi->m_dragCol = cols - 1;
  }
  SetLockColWidth();
  if (gi->m_currentCol < 0 && cols > 0) GotoCol(0);
  if (m_enableUpdate && redraw) RedrawAll();
  OnSetNumberCols(cols);
  return UG_SUCCESS;
}

// Sets the row count and refits what depends on it. Row heights are kept for the rows that stay; a
// row cut off and added again starts at the default height.
int CUGCtrl::SetNumberRows(LONG rows, int redraw) {
  CUGGridInfo* gi = m_GI;
  if (rows < 0) return UG_ERROR;
  if (gi->m_numLockRows >= rows && rows > 0) LockRows(rows - 1);
  // Above this count a height for each row is no longer kept and all rows share one. Shrinking the
  // sheet later does not switch back.
  if (rows > UG_MAX_PERROW_HEIGHTS && !gi->m_uniformRowHeightFlag) SetUniformRowHeight(1);
  const LONG old = gi->m_numberRows;
  gi->m_numberRows = rows;
  if (!gi->m_uniformRowHeightFlag) {
    // The array grows by doubling, so that rows added one at a time cost no copy each.
    const LONG kept = gi->m_rowHeights ? std::min(old, rows) : 0;
    if (rows > gi->m_rowHeightRoom || !gi->m_rowHeights) {
      // With room for 100 rows, the 101st makes room for 200, or for UG_MAX_PERROW_HEIGHTS if that
      // is lower, but at least for the rows asked for.
      const LONG room = std::max<LONG>(rows, std::min<LONG>(gi->m_rowHeightRoom * 2, UG_MAX_PERROW_HEIGHTS));
      int* heights = room ? new int[static_cast<size_t>(room)] : nullptr;
      if (kept > 0) std::copy(gi->m_rowHeights, gi->m_rowHeights + kept, heights);
      delete[] gi->m_rowHeights;
      gi->m_rowHeights = heights;
      gi->m_rowHeightRoom = room;
    }
    // Fills the rows gained. When the sheet shrinks, the end equals kept and nothing is written:
    // going from 10 rows to 6 and then to 8 sets rows 6 and 7.
    if (gi->m_rowHeights) std::fill(gi->m_rowHeights + kept, gi->m_rowHeights + std::max(kept, rows), gi->m_defRowHeight);
  }
  const LONG top = gi->m_topRow;
  CalcTopRow();
  if (gi->m_topRow != top) Moved();
  if (gi->m_currentRow >= rows) {
    gi->m_currentRow = rows - 1;
    gi->m_lastRow = rows - 1;
    gi->m_dragRow = rows - 1;
  } else if (gi->m_dragRow >= rows) {
    gi->m_dragRow = rows - 1;
  }
  SetLockRowHeight();
  if (m_enableUpdate && redraw) RedrawAll();
  OnSetNumberRows(rows);
  return UG_SUCCESS;
}

// The data source goes first, so if it refuses, its code is returned and the grid's count still
// matches the data.
int CUGCtrl::AppendRow() {
  int result = m_GI->m_defDataSource->AppendRow();
  if (result != UG_SUCCESS) return result;
  return SetNumberRows(m_GI->m_numberRows + 1, 1);
}

// A row equal to the count is allowed and inserts at the end.
int CUGCtrl::InsertRow(LONG row) {
  if (row < 0 || row > m_GI->m_numberRows) return UG_ERROR;
  int result = m_GI->m_defDataSource->InsertRow(row);
  if (result != UG_SUCCESS) return result;
  return SetNumberRows(m_GI->m_numberRows + 1, 1);
}

int CUGCtrl::DeleteRow(LONG row) {
  if (row < 0 || row >= m_GI->m_numberRows) return UG_ERROR;
  int result = m_GI->m_defDataSource->DeleteRow(row);
  if (result != UG_SUCCESS) return result;
  return SetNumberRows(m_GI->m_numberRows - 1, 1);
}

int CUGCtrl::AppendCol() {
  int result = m_GI->m_defDataSource->AppendCol();
  if (result != UG_SUCCESS) return result;
  return SetNumberCols(m_GI->m_numberCols + 1, 1);
}

int CUGCtrl::InsertCol(int col) {
  CUGGridInfo* gi = m_GI;
  if (col < 0 || col >= gi->m_numberCols) return UG_ERROR;
  int result = SourceOfColumn(col)->InsertCol(gi->m_colInfo[col].colTranslation);
  if (result != UG_SUCCESS) return result;
  SetNumberCols(gi->m_numberCols + 1, 1);
  // SetNumberCols puts the new column last. It is then carried to its place while the others move
  // up by one. Whole records move, so each colDefault still has one owner.
  const UGCOLINFO added = gi->m_colInfo[gi->m_numberCols - 1];
  for (int c = gi->m_numberCols - 1; c > col; --c) gi->m_colInfo[c] = gi->m_colInfo[c - 1];
  gi->m_colInfo[col] = added;
  gi->m_colInfo[col].colTranslation = col;
  return UG_SUCCESS;
}

int CUGCtrl::DeleteCol(int col) {
  CUGGridInfo* gi = m_GI;
  if (gi->m_numberCols == 0 || col < 0 || col >= gi->m_numberCols) return UG_ERROR;
  int result = SourceOfColumn(col)->DeleteCol(gi->m_colInfo[col].colTranslation);
  if (result != UG_SUCCESS) return result;
  // The column is carried to the end, because SetNumberCols drops columns from there and frees the
  // colDefault of each one it drops.
  const UGCOLINFO gone = gi->m_colInfo[col];
  for (int c = col; c < gi->m_numberCols - 1; ++c) gi->m_colInfo[c] = gi->m_colInfo[c + 1];
  gi->m_colInfo[gi->m_numberCols - 1] = gone;
  return SetNumberCols(gi->m_numberCols - 1, 1);
}

// Moves a column on screen; its colTranslation travels with it, so the data stays where it is. The
// target is a gap between columns: for A B C D, moving 0 after 2 gives target 3 and the order B C
// A D.
int CUGCtrl::MoveColPosition(int fromCol, int toCol, int insertBefore) {
  CUGGridInfo* gi = m_GI;
  if (fromCol < 0 || fromCol >= gi->m_numberCols) return UG_ERROR;
  int target = insertBefore ? toCol : toCol + 1;
  if (target < 0 || target > gi->m_numberCols) return UG_ERROR;
  // The gaps on either side of the column are where it already stands.
  if (target == fromCol || target == fromCol + 1) return UG_SUCCESS;
  const UGCOLINFO moving = gi->m_colInfo[fromCol];
  if (target > fromCol) {
    for (int c = fromCol; c < target - 1; ++c) gi->m_colInfo[c] = gi->m_colInfo[c + 1];
    gi->m_colInfo[target - 1] = moving;
  } else {
    for (int c = fromCol; c > target; --c) gi->m_colInfo[c] = gi->m_colInfo[c - 1];
    gi->m_colInfo[target] = moving;
  }
  // The move may have changed which columns are among the locked ones.
  SetLockColWidth();
  return UG_SUCCESS;
}

int CUGCtrl::SetColTranslation(int col, int dataCol) {
  if (col < 0 || col >= m_GI->m_numberCols) return UG_ERROR;
  m_GI->m_colInfo[col].colTranslation = dataCol;
  return UG_SUCCESS;
}

// A column outside the sheet comes back unchanged, so heading columns keep their negative numbers.
int CUGCtrl::GetColTranslation(int col) const {
  if (col < 0 || col >= m_GI->m_numberCols) return col;
  return m_GI->m_colInfo[col].colTranslation;
}

// Columns that exist keep their width; the new value serves columns added later and the page size
// of the horizontal bar.
int CUGCtrl::SetDefColWidth(int width) {
  if (width < 0) return UG_ERROR;
  m_GI->m_defColWidth = width;
  return UG_SUCCESS;
}

int CUGCtrl::SetDefRowHeight(int height) {
  if (height < 1 || height > 1024) return UG_ERROR;
  m_GI->m_defRowHeight = height;
  return UG_SUCCESS;
}

int CUGCtrl::SetColWidth(int col, int width) {
  CUGGridInfo* gi = m_GI;
  if (width < 0) return UG_ERROR;
  if (col >= 0 && col < gi->m_numberCols) {
    gi->m_colInfo[col].width = width;
    // m_lockColWidth is a stored sum and has to follow each change of a locked column.
    if (col < gi->m_numLockCols) SetLockColWidth();
    return UG_SUCCESS;
  }
  if (col < 0 && col >= -gi->m_numberSideHdgCols) SetSH_ColWidth(col, width);
  return UG_ERROR;
}

int CUGCtrl::GetColWidth(int col) const {
  if (col < 0 || col >= m_GI->m_numberCols) return 0;
  return m_GI->m_colInfo[col].width;
}

int CUGCtrl::GetColWidth(int col, int* width) const {
  if (col < 0 || col >= m_GI->m_numberCols || !width) return UG_ERROR;
  *width = m_GI->m_colInfo[col].width;
  return UG_SUCCESS;
}

int CUGCtrl::SetRowHeight(LONG row, int height) {
  CUGGridInfo* gi = m_GI;
  if (row < 0 || row >= gi->m_numberRows || height < 0) return UG_ERROR;
  // When all rows share one height, setting it for one row changes it for all of them.
  if (gi->m_uniformRowHeightFlag || !gi->m_rowHeights)
    gi->m_defRowHeight = height;
  else
    gi->m_rowHeights[row] = height;
  SetLockRowHeight();
  return UG_SUCCESS;
}

int CUGCtrl::GetRowHeight(LONG row) const {
  if (row < 0 || row >= m_GI->m_numberRows) return 0;
  return m_GI->RowHeight(row);
}

int CUGCtrl::GetRowHeight(LONG row, int* height) const {
  if (row < 0 || row >= m_GI->m_numberRows || !height) return UG_ERROR;
  *height = m_GI->RowHeight(row);
  return UG_SUCCESS;
}

// Turning the flag on throws the separate heights away. Turning it off again starts each row at
// the default height, and is refused when the sheet has too many rows for an array.
int CUGCtrl::SetUniformRowHeight(int flag) {
  CUGGridInfo* gi = m_GI;
  if (flag) {
    delete[] gi->m_rowHeights;
    gi->m_rowHeights = nullptr;
    gi->m_rowHeightRoom = 0;
    gi->m_uniformRowHeightFlag = 1;
  } else {
    if (gi->m_numberRows > UG_MAX_PERROW_HEIGHTS) return UG_ERROR;
    if (!gi->m_rowHeights && gi->m_numberRows > 0) {
      gi->m_rowHeights = new int[static_cast<size_t>(gi->m_numberRows)];
      gi->m_rowHeightRoom = gi->m_numberRows;
      std::fill(gi->m_rowHeights, gi->m_rowHeights + gi->m_numberRows, gi->m_defRowHeight);
    }
    gi->m_uniformRowHeightFlag = 0;
  }
  return UG_SUCCESS;
}

// Sets each column to the widest cell found in the rows visited. Returns 1, 2 or 3 for a bad
// start, a bad end or a reversed range, before anything is changed.
int CUGCtrl::BestFit(int startCol, int endCol, int maxRows, int flags) {
  CUGGridInfo* gi = m_GI;
  if (startCol < -gi->m_numberSideHdgCols) return 1;
  if (endCol >= gi->m_numberCols) return 2;
  if (endCol < startCol) return 3;
  const int count = endCol - startCol + 1;
  int* best = new int[static_cast<size_t>(count)];
  std::fill(best, best + count, 3);
  CClientDC dc(m_CUGGrid->m_hWnd ? static_cast<CWnd*>(m_CUGGrid) : this);
  CFont* old = gi->m_defFont ? dc.SelectObject(gi->m_defFont) : nullptr;
  int visited = 0;
  auto visit = [&](LONG row) {
    for (int c = startCol; c <= endCol; ++c) {
      GetCellIndirect(c, row, &m_cell);
      // A joined cell spreads over several columns, so its width says nothing about this one.
      if (m_cell.IsPropertySet(UGCELL_JOIN_SET)) continue;
      CSize size;
      GetCellType(m_cell.GetCellType())->GetBestSize(&dc, &size, &m_cell);
      best[c - startCol] = std::max(best[c - startCol], static_cast<int>(size.cx));
    }
  };
  if (flags & 1)
    for (LONG r = -gi->m_numberTopHdgRows; r < 0; ++r) visit(r);
  // A maxRows of 0 or less visits all rows this loop reaches. Heading rows visited above do not
  // count towards it.
  for (LONG r = 0; r < gi->m_numberRows && (maxRows <= 0 || visited < maxRows); ++r) {
    // After the locked rows the loop jumps to the rows on screen. With 2 locked rows, top row 50
    // and maxRows 10, it measures rows 0, 1 and 50 to 57.
    if (r == gi->m_numLockRows && gi->m_topRow > r) r = gi->m_topRow;
    if (r >= gi->m_numberRows) break;
    visit(r);
    ++visited;
  }
  if (old) dc.SelectObject(old);
  CRect client(0, 0, 0, 0);
  if (m_CUGGrid->m_hWnd) m_CUGGrid->GetClientRect(&client);
  const int limit = client.Width() > 0 ? client.Width() - gi->m_vScrollWidth : 300;
  int sideSum = 0;
  bool side = false;
  for (int c = startCol; c <= endCol; ++c) {
    // A column gets 2 spare pixels but is cut at the limit: a best size of 80 gives 82, while 900
    // with a limit of 600 gives 600.
    const int width = limit >= best[c - startCol] ? best[c - startCol] + 2 : limit;
    SetColWidth(c, width);
    if (c < 0) {
      side = true;
      sideSum += width;
    }
  }
  delete[] best;
  if (side && sideSum > 0) SetSH_Width(sideSum);
  AdjustComponentSizes();
  return UG_SUCCESS;
}

// Scales the columns in proportion so that together they fill the grid's width. The last one takes
// what rounding leaves: three of 50 in a width of 200 become 66, 66 and 68.
int CUGCtrl::FitToWindow(int startCol, int endCol) {
  CUGGridInfo* gi = m_GI;
  if (startCol < 0 || startCol > endCol || endCol >= gi->m_numberCols) return UG_ERROR;
  CRect client(0, 0, 0, 0);
  if (m_CUGGrid->m_hWnd) m_CUGGrid->GetClientRect(&client);
  const int W = client.Width();
  int64_t S = 0;
  for (int c = startCol; c <= endCol; ++c) S += gi->m_colInfo[c].width;
  // Columns that are all 0 wide have no proportion to keep, and S is the divisor below.
  if (S <= 0) return UG_ERROR;
  int used = 0;
  for (int c = startCol; c < endCol; ++c) {
    gi->m_colInfo[c].width = static_cast<int>(gi->m_colInfo[c].width * static_cast<int64_t>(W) / S);
    used += gi->m_colInfo[c].width;
  }
  gi->m_colInfo[endCol].width = std::max(0, W - used);
  Update();
  return UG_SUCCESS;
}

int CUGCtrl::SetTH_Height(int height) {
  CUGGridInfo* gi = m_GI;
  if (height < 0 || height > 1024) return UG_ERROR;
  gi->m_topHdgHeight = height;
  int sum = 0;
  for (int i = 0; i < gi->m_numberTopHdgRows; ++i) sum += gi->m_topHdgHeights[i];
  // The rows keep their proportions: 20 and 20 set to 60 become 30 and 30. If all are 0, the
  // height is shared out evenly, so 60 over 3 rows gives 20 each.
  const double factor = sum > 0 ? static_cast<double>(height) / sum : static_cast<double>(height) / gi->m_numberTopHdgRows;
  for (int i = 0; i < gi->m_numberTopHdgRows; ++i) {
    int& h = gi->m_topHdgHeights[i];
    h = h == 0 ? (factor > 0 ? static_cast<int>(std::lround(factor)) : 0) : static_cast<int>(std::lround(h * factor));
  }
  AdjustComponentSizes();
  return UG_SUCCESS;
}

int CUGCtrl::SetSH_Width(int width) {
  CUGGridInfo* gi = m_GI;
  if (width < 0 || width > 1024) return UG_ERROR;
  gi->m_sideHdgWidth = width;
  int sum = 0;
  for (int i = 0; i < gi->m_numberSideHdgCols; ++i) sum += gi->m_sideHdgWidths[i];
  // For a width of 0 the factor is 1, so the columns keep their widths and the heading can be
  // scaled back from them later. Otherwise 30 and 10 set to 80 become 60 and 20.
  const double factor = (width == 0 || sum == 0) ? 1.0 : static_cast<double>(width) / sum;
  for (int i = 0; i < gi->m_numberSideHdgCols; ++i)
    gi->m_sideHdgWidths[i] = static_cast<int>(std::lround(gi->m_sideHdgWidths[i] * factor));
  AdjustComponentSizes();
  return UG_SUCCESS;
}

// A width of 0 also stops the bar's Sync from asking for a new layout when it finds itself without
// room.
int CUGCtrl::SetVS_Width(int width) {
  if (width < 0 || width > 1024) return UG_ERROR;
  m_GI->m_vScrollWidth = width;
  AdjustComponentSizes();
  return UG_SUCCESS;
}

int CUGCtrl::SetHS_Height(int height) {
  if (height < 0 || height > 1024) return UG_ERROR;
  m_GI->m_hScrollHeight = height;
  AdjustComponentSizes();
  return UG_SUCCESS;
}

// Rows that stay keep their height, new ones get the default plus 1. The total in m_topHdgHeight
// is not changed here; SetTH_Height sets it.
int CUGCtrl::SetTH_NumberRows(int count) {
  CUGGridInfo* gi = m_GI;
  if (count < 1 || count > 64) return UG_ERROR;
  int* heights = new int[static_cast<size_t>(count)];
  for (int i = 0; i < count; ++i)
    heights[i] = i < gi->m_numberTopHdgRows ? gi->m_topHdgHeights[i] : gi->m_defRowHeight + 1;
  delete[] gi->m_topHdgHeights;
  gi->m_topHdgHeights = heights;
  gi->m_numberTopHdgRows = count;
  return UG_SUCCESS;
}

int CUGCtrl::SetSH_NumberCols(int count) {
  CUGGridInfo* gi = m_GI;
  if (count < 1 || count > 64) return UG_ERROR;
  int* widths = new int[static_cast<size_t>(count)];
  for (int i = 0; i < count; ++i)
    widths[i] = i < gi->m_numberSideHdgCols ? gi->m_sideHdgWidths[i] : gi->m_defColWidth;
  delete[] gi->m_sideHdgWidths;
  gi->m_sideHdgWidths = widths;
  gi->m_numberSideHdgCols = count;
  return UG_SUCCESS;
}

int CUGCtrl::SetTH_RowHeight(int row, int height) {
  CUGGridInfo* gi = m_GI;
  if (row >= 0 || row < -gi->m_numberTopHdgRows || height < 0) return 1;
  if (height > 1024) return 2;
  // Row -1 is index 0 and row -3 is index 2.
  gi->m_topHdgHeights[-row - 1] = height;
  return UG_SUCCESS;
}

int CUGCtrl::GetTH_RowHeight(int row) const {
  if (row >= 0 || row < -m_GI->m_numberTopHdgRows) return 0;
  return m_GI->m_topHdgHeights[-row - 1];
}

int CUGCtrl::SetSH_ColWidth(int col, int width) {
  CUGGridInfo* gi = m_GI;
  if (col >= 0 || col < -gi->m_numberSideHdgCols || width < 0) return 1;
  if (width > 1024) return 2;
  const bool changed = gi->m_sideHdgWidths[-col - 1] != width;
  gi->m_sideHdgWidths[-col - 1] = width;
  // With one heading column its width is also the total, so the total is set and the grid laid out
  // again. With more columns the total is left to the caller, as BestFit does by calling
  // SetSH_Width with the sum.
  if (changed && gi->m_numberSideHdgCols == 1) SetSH_Width(width);
  return UG_SUCCESS;
}

int CUGCtrl::GetSH_ColWidth(int col) const {
  if (col >= 0 || col < -m_GI->m_numberSideHdgCols) return 0;
  return m_GI->m_sideHdgWidths[-col - 1];
}

int CUGCtrl::Set3DHeight(int height) {
  if (height < 1 || height > 16) return UG_ERROR;
  m_GI->m_threeDHeight = height;
  return UG_SUCCESS;
}

// Locks the first columns and scrolls back to the first unlocked one, so that no column is both
// locked and scrolled past. An unchanged count returns early and keeps the scroll position.
int CUGCtrl::LockColumns(int count) {
  CUGGridInfo* gi = m_GI;
  if (count < 0 || count > gi->m_numberCols) return UG_ERROR;
  if (count == gi->m_numLockCols) return UG_SUCCESS;
  gi->m_numLockCols = count;
  SetLockColWidth();
  gi->m_leftCol = gi->m_lastLeftCol = count;
  CalcLeftCol();
  return UG_SUCCESS;
}

int CUGCtrl::LockRows(LONG count) {
  CUGGridInfo* gi = m_GI;
  if (count < 0 || count > gi->m_numberRows) return UG_ERROR;
  if (count == gi->m_numLockRows) return UG_SUCCESS;
  gi->m_numLockRows = count;
  // The height is summed before CalcTopRow runs, so the locked height is already up to date at
  // that point.
  SetLockRowHeight();
  gi->m_topRow = gi->m_lastTopRow = count;
  CalcTopRow();
  return UG_SUCCESS;
}

// Sums the locked widths again. Call this after a change to the widths, order or number of the
// locked columns.
int CUGCtrl::SetLockColWidth() {
  CUGGridInfo* gi = m_GI;
  int width = 0;
  for (int c = 0; c < gi->m_numLockCols && c < gi->m_numberCols; ++c) width += gi->m_colInfo[c].width;
  gi->m_lockColWidth = width;
  return UG_SUCCESS;
}

int CUGCtrl::SetLockRowHeight() {
  CUGGridInfo* gi = m_GI;
  int height = 0;
  for (LONG r = 0; r < gi->m_numLockRows && r < gi->m_numberRows; ++r) height += gi->RowHeight(r);
  gi->m_lockRowHeight = height;
  return UG_SUCCESS;
}

// ---- Joined cells ------------------------------------------------------------------------

int CUGCtrl::JoinCells(int startCol, LONG startRow, int endCol, LONG endRow) {
  CUGGridInfo* gi = m_GI;
  if (endCol < startCol || endRow < startRow || endCol >= gi->m_numberCols || endRow >= gi->m_numberRows ||
      startCol < -gi->m_numberSideHdgCols || startRow < -gi->m_numberTopHdgRows)
    return UG_ERROR;
  // Each cell stores the way back to the start cell. For a join from column 2, row 5 to column 4,
  // row 6, the last cell holds -2 and -1.
  for (LONG r = startRow; r <= endRow; ++r)
    for (int c = startCol; c <= endCol; ++c) {
      GetCell(c, r, &m_cell);
      m_cell.SetJoinInfo(0, startCol - c, startRow - r);
      SetCell(c, r, &m_cell);
    }
  // The loop marked the start cell like the rest, so this has to come after it. The start cell
  // holds the way to the end instead, here 2 and 1 for the same example.
  GetCell(startCol, startRow, &m_cell);
  m_cell.SetJoinInfo(1, endCol - startCol, endRow - startRow);
  SetCell(startCol, startRow, &m_cell);
  return UG_SUCCESS;
}

// Any cell of the join will do. A cell that is not joined counts as success, and while joins are
// disabled nothing is undone.
int CUGCtrl::UnJoinCells(int col, LONG row) {
  int endCol;
  LONG endRow;
  int c = col;
  LONG r = row;
  if (GetJoinRange(&c, &r, &endCol, &endRow) != UG_SUCCESS) return UG_SUCCESS;
  for (LONG y = r; y <= endRow; ++y)
    for (int x = c; x <= endCol; ++x) {
      GetCell(x, y, &m_cell);
      m_cell.ClearProperty(UGCELL_JOIN_SET);
      SetCell(x, y, &m_cell);
    }
  return UG_SUCCESS;
}

int CUGCtrl::GetJoinStartCell(int* col, LONG* row) {
  CUGCell cell;
  return GetJoinStartCell(col, row, &cell);
}

// Moves col and row to the start of the join and leaves that cell in the caller's cell. Returns 1
// while joins are disabled and 2 for a cell that is not joined, with col and row unchanged in both
// cases.
int CUGCtrl::GetJoinStartCell(int* col, LONG* row, CUGCell* cell) {
  if (!m_GI->m_enableJoins) return 1;
  GetCellIndirect(*col, *row, cell);
  int origin, jc;
  LONG jr;
  if (cell->GetJoinInfo(&origin, &jc, &jr) != UG_SUCCESS) return 2;
  if (!origin) {
    *col += jc;
    *row += jr;
    GetCellIndirect(*col, *row, cell);
  }
  return UG_SUCCESS;
}

// Like GetJoinStartCell, but also gives the end of the join, and reads through m_cell, so the
// caller must not hold anything there.
int CUGCtrl::GetJoinRange(int* col, LONG* row, int* endCol, LONG* endRow) {
  if (!m_GI->m_enableJoins) return 1;
  CUGCell& cell = m_cell;
  GetCellIndirect(*col, *row, &cell);
  int origin, jc;
  LONG jr;
  if (cell.GetJoinInfo(&origin, &jc, &jr) != UG_SUCCESS) return 2;
  if (!origin) {
    *col += jc;
    *row += jr;
    GetCellIndirect(*col, *row, &cell);
    // The join info is read again because the start cell's offsets lead to the end. If that cell
    // is not a start, the result is 2, though col and row have already moved.
    if (cell.GetJoinInfo(&origin, &jc, &jr) != UG_SUCCESS || !origin) return 2;
  }
  *endCol = *col + jc;
  *endRow = *row + jr;
  return UG_SUCCESS;
}

int CUGCtrl::JoinRegion(int col, LONG row, int* startCol, LONG* startRow, int* endCol, LONG* endRow) {
  *startCol = col;
  *startRow = row;
  // The start was set to the cell itself, so for a cell that is not joined it stays there, but the
  // end values are not written. Check the result before using them.
  return GetJoinRange(startCol, startRow, endCol, endRow);
}
