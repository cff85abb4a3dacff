/*
 * Maintains the shape of a grid: its rows, its columns and the merged blocks laid over them.
 * Header rows and header columns sit first in the same storage as the body, so absolute and body
 * coordinates differ by m_nTHCount and m_nSHCount. The count setters check the new shape, store
 * the count, drop the merged blocks of one region, rebuild through MakeRow or MakeCol and then
 * adjust the blocks that are left. Rebuilding frees cells, so the bare cell pointers in
 * m_arUseUpdn have to be remapped within the same operation.
 */
#include "formparts/grid.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/afxwin.h"

namespace formparts {
namespace {

constexpr COLORREF kSelection = 0x00B1F8DD;
constexpr COLORREF kAutoUpdate = 0x00BDFFFF;
constexpr COLORREF kLine = 0x00B8B1AE;

// Callers add or multiply in long long and narrow here, so an extreme coordinate stops at the end
// of the LONG range instead of wrapping round to the other sign.
LONG Saturated(long long value) { return static_cast<LONG>(std::clamp<long long>(value, INT32_MIN, INT32_MAX)); }

// The old column a new column i takes its cells and width from, or -1 for a new column.
LONG SourceColumn(LONG i, LONG nOldCount, LONG nNewCount, LONG nPosition) {
  // Position -1 keeps every index, so columns come and go at the right end. Otherwise the change
  // happens at the position: growing from 5 to 7 at position 1 leaves column 0 alone, makes 1 and
  // 2 new, and fills column 3 from old column 1.
  LONG source = i;
  if (nPosition != -1) {
    const LONG k = nNewCount - nOldCount;
    if (k > 0) {
      if (i >= nPosition) source = i < nPosition + k ? -1 : i - k;
    } else if (k < 0) {
      // The columns just before the position go.
      const LONG first = std::max<LONG>(0, nPosition + k);
      // Shrinking from 5 to 3 at position 4 gives first = 2: new columns 0 and 1 stay, new column
      // 2 comes from old column 4, and old columns 2 and 3 vanish.
      if (i >= first) source = i - k;
    }
  }
  // With position -1 a growing grid asks for sources past the old end; this check turns them into
  // new columns.
  return source >= 0 && source < nOldCount ? source : -1;
}

using CellMap = std::unordered_map<CBaseGridCell*, CBaseGridCell*>;

}  // namespace

// The initialisers must run before Clear, because Clear uses the count setters, which compare with
// the current counts, and MakeCol deletes whatever m_pColumnInfo points to.
CBaseGrid::CBaseGrid()
    : m_pColumnInfo(nullptr),
      m_nColumnInfoCount(0),
      m_nTHCount(0),
      m_nSHCount(0),
      m_nColCount(0),
      m_nLockCol(0),
      m_nRowCount(0),
      m_nSelRowCount(1),
      m_bFixSize(FALSE),
      m_nHeaderHeight(18),
      m_nDefaultRowHeight(17),
      m_clrSelection(kSelection),
      m_nUseColSize(0),
      m_bUseExportExcel(TRUE),
      m_clrAutoUpdate(kAutoUpdate),
      m_nLimitRow(-1),
      m_bDrawObject(FALSE),
      m_nScrollBarHeight(17),
      m_bAlwaysScrollBar(FALSE),
      m_nSelectMode(0),
      m_clrLine(kLine),
      m_nUpdateType(1),
      m_nUpdateData(0),
      m_nUpdateCol(0),
      m_bUseClrAuto(FALSE),
      m_nUpdateCodeMode(1),
      m_bEditCell(FALSE),
      m_nScrollPos(0),
      m_fHorizontalScale(1.0f),
      m_fVerticalScale(1.0f),
      m_nUpdateTR(0),
      m_bVirtualLine(TRUE),
      m_bDrawHori(FALSE),
      m_bVirtualFill(TRUE) {
  Clear();
  m_fHorizontalScale = 1.0f;
  m_fVerticalScale = 1.0f;
}

// RemoveMergeArray leaves the cells' block pointers stale, which is acceptable here because the
// cells are freed next and their destructor does not follow m_pMerge.
CBaseGrid::~CBaseGrid() {
  RemoveMergeArray();
  RemoveColumnInfo();
  RemoveCellInfo();
}

void CBaseGrid::Clear() {
  CBaseObject::Clear();
  SetFixBkgnd(FALSE);
  SetTabStop(FALSE);
  m_nSelRowCount = 1;
  m_bFixSize = FALSE;
  m_nHeaderHeight = 18;
  m_nDefaultRowHeight = 17;
  m_clrSelection = kSelection;
  m_nUseColSize = 0;
  m_bUseExportExcel = TRUE;
  m_clrAutoUpdate = kAutoUpdate;
  m_nLimitRow = -1;
  m_bDrawObject = FALSE;
  m_nScrollBarHeight = 17;
  m_bAlwaysScrollBar = FALSE;
  m_nSelectMode = 0;
  m_clrLine = kLine;
  m_nUpdateType = 1;
  m_nUpdateData = 0;
  m_nUpdateCol = 0;
  m_bUseClrAuto = FALSE;
  m_nUpdateCodeMode = 1;
  m_bEditCell = FALSE;
  m_nScrollPos = 0;
  m_nUpdateTR = 0;
  m_bVirtualLine = TRUE;
  m_bDrawHori = FALSE;
  m_bVirtualFill = TRUE;
  // The counts go through the setters rather than being assigned, so that rows, columns and merged
  // blocks shrink with them. A cleared grid still has one header row, though that row holds no
  // cells while there are no columns.
  SetTHCount(1);
  SetSHCount(0);
  SetCol(0);
  SetRow(0);
  m_nLockCol = 0;
}

CBaseObject* CBaseGrid::CreateObject() { return new CBaseGrid; }

// Takes over the settings and the counts. Nothing in this body copies cell contents, column widths
// or merged blocks; cells that the setters add are new ones. A null result from CopyBaseFrom
// leaves the rest of the grid untouched.
void CBaseGrid::Copy(CBaseObject* pSource) {
  auto* source = CopyBaseFrom<CBaseGrid>(pSource);
  if (source == nullptr) return;
  SetSelRowCount(source->m_nSelRowCount);
  m_bFixSize = source->m_bFixSize;
  m_nHeaderHeight = source->m_nHeaderHeight;
  m_nDefaultRowHeight = source->m_nDefaultRowHeight;
  m_clrSelection = source->m_clrSelection;
  m_nUseColSize = source->m_nUseColSize;
  m_bUseExportExcel = source->m_bUseExportExcel;
  m_clrAutoUpdate = source->m_clrAutoUpdate;
  m_nLimitRow = source->m_nLimitRow;
  m_nSelectMode = source->m_nSelectMode;
  m_clrLine = source->m_clrLine;
  m_nUpdateType = source->m_nUpdateType;
  m_nUpdateData = source->m_nUpdateData;
  m_nUpdateCol = source->m_nUpdateCol;
  m_bDrawObject = source->m_bDrawObject;
  m_nScrollBarHeight = source->m_nScrollBarHeight;
  m_bUseClrAuto = source->m_bUseClrAuto;
  m_nUpdateCodeMode = source->m_nUpdateCodeMode;
  m_bAlwaysScrollBar = source->m_bAlwaysScrollBar;
  // These explicit counts come after SetSelRowCount, which may itself have changed the header and
  // body rows of a bound grid, so the source's own counts have the last word.
  if (source->m_nTHCount >= 0) SetTHCount(source->m_nTHCount);
  if (source->m_nSHCount >= 0) SetSHCount(source->m_nSHCount);
  if (source->m_nColCount >= 0) SetCol(source->m_nColCount);
  m_nLockCol = source->m_nLockCol;
  SetRow(source->m_nRowCount);
  m_bEditCell = source->m_bEditCell;
  m_nScrollPos = source->m_nScrollPos;
  m_nUpdateTR = source->m_nUpdateTR;
  m_bVirtualLine = source->m_bVirtualLine;
  m_bDrawHori = source->m_bDrawHori;
  m_bVirtualFill = source->m_bVirtualFill;
}

// ---- Geometry -------------------------------------------------------------------------------

void CBaseGrid::SetRect(CRect rect) {
  CBaseObject::SetRect(rect);
  LayOutColumns(rect.left);
}

// Chains the columns from nLeft, each starting where the one before ends. The width is read before
// SetPos overwrites the edges it is computed from.
void CBaseGrid::LayOutColumns(LONG nLeft) {
  LONG x = nLeft;
  for (LONG j = 0; j < m_nColumnInfoCount; ++j) {
    const LONG right = Saturated(static_cast<long long>(x) + m_pColumnInfo[j].GetWidth());
    m_pColumnInfo[j].SetPos(x, right);
    x = right;
  }
}

// Height of the first nCount rows, header rows first. With one header row of 18 and body rows of
// 17, three rows give 18 + 2 * 17 = 52.
LONG CBaseGrid::GetRowHeight(LONG nCount) const {
  if (nCount <= 0) return 0;
  const long long headers = std::min(nCount, std::max<LONG>(m_nTHCount, 0));
  return Saturated(headers * m_nHeaderHeight + (nCount - headers) * static_cast<long long>(m_nDefaultRowHeight));
}

CColumnInfo* CBaseGrid::GetColumnInfo(int nColumn) {
  return nColumn >= 0 && nColumn < m_nColumnInfoCount ? &m_pColumnInfo[nColumn] : nullptr;
}

LONG CBaseGrid::GetCellWidth(LONG nColumn) {
  const CColumnInfo* column = GetColumnInfo(nColumn);
  return column != nullptr ? column->GetWidth() : 0;
}

// Takes absolute coordinates, with the headers counted in. The row is checked here and the column
// by BlockCell, so a position outside the grid gives null.
CBaseGridCell* CBaseGrid::GetCellBase(LONG nColumn, LONG nRow) {
  if (nRow < 0 || nRow >= m_arCells.GetSize()) return nullptr;
  return CBaseGridCell::BlockCell(static_cast<CBaseGridCell*>(m_arCells.GetAt(nRow)), nColumn);
}

// Takes body coordinates, so negative values reach the headers: with one header column,
// GetCell(-1, 0) is the header cell of the first body row. The sums are made in long long and
// range-checked before they are narrowed.
CBaseGridCell* CBaseGrid::GetCell(LONG nColumn, LONG nRow) {
  const long long column = static_cast<long long>(nColumn) + m_nSHCount;
  const long long row = static_cast<long long>(nRow) + m_nTHCount;
  if (column < 0 || column > INT32_MAX || row < 0 || row > INT32_MAX) return nullptr;
  return GetCellBase(static_cast<LONG>(column), static_cast<LONG>(row));
}

// ---- Counts ---------------------------------------------------------------------------------

bool CBaseGrid::ShapeFits(LONG nTHCount, LONG nSHCount, LONG nColCount, LONG nRowCount) {
  for (const LONG count : {nTHCount, nSHCount, nColCount, nRowCount})
    if (count < 0 || count > kGridMaxCount) return false;
  // Headers count towards the cell limit too: 3 header rows, 100 rows, 1 header column and 20
  // columns make 103 * 21 = 2163 cells.
  const long long cells =
      (static_cast<long long>(nTHCount) + nRowCount) * (static_cast<long long>(nSHCount) + nColCount);
  return cells <= kGridMaxCells;
}

// A negative, unchanged or oversized count is ignored without an error. Header rows are added and
// removed at the top, so growing from 1 to 3 makes the old header row the lowest of the three.
void CBaseGrid::SetTHCount(LONG nCount) {
  if (nCount < 0 || nCount == m_nTHCount || !ShapeFits(nCount, m_nSHCount, m_nColCount, m_nRowCount)) return;
  const LONG old = m_nTHCount;
  m_nTHCount = nCount;
  RemoveMergeInfo(1);
  try {
    // MakeRow tells header cells from body cells by m_nTHCount, which is why the new count is
    // stored first and put back if the rows cannot be made. Merged blocks dropped before that
    // point are not restored.
    MakeRow(old + m_nRowCount, nCount + m_nRowCount, 0);
  } catch (...) {
    m_nTHCount = old;
    throw;
  }
  // The header blocks are gone by now, so every block left belongs to the body and moves with it;
  // hence the shift starts from row 0.
  ShiftMerges(true, 0, nCount - old);
}

void CBaseGrid::SetSHCount(LONG nCount) {
  if (nCount < 0 || nCount == m_nSHCount || !ShapeFits(m_nTHCount, nCount, m_nColCount, m_nRowCount)) return;
  const LONG old = m_nSHCount;
  m_nSHCount = nCount;
  RemoveMergeInfo(1);
  try {
    // Passing the old header count as the position puts new header columns between the existing
    // headers and the body, and takes removed ones from the right end of the headers.
    MakeCol(old + m_nColCount, nCount + m_nColCount, old, 0);
  } catch (...) {
    m_nSHCount = old;
    throw;
  }
  ShiftMerges(false, old, nCount - old);
}

void CBaseGrid::SetCol(LONG nCount) {
  if (nCount < 0 || nCount == m_nColCount || !ShapeFits(m_nTHCount, m_nSHCount, nCount, m_nRowCount)) return;
  const LONG old = m_nColCount;
  m_nColCount = nCount;
  RemoveMergeInfo(0);
  try {
    // Position -1 makes the body grow and shrink at its right end, so the surviving columns keep
    // their index, their width and their cells.
    MakeCol(m_nSHCount + old, m_nSHCount + nCount, -1, 0);
  } catch (...) {
    m_nColCount = old;
    throw;
  }
  DropMergesOutside();
}

void CBaseGrid::SetRow(LONG nCount) {
  if (nCount < 0 || nCount == m_nRowCount || !ShapeFits(m_nTHCount, m_nSHCount, m_nColCount, nCount)) return;
  const LONG old = m_nRowCount;
  m_nRowCount = nCount;
  RemoveMergeInfo(0);
  try {
    // The position is the old end of the rows: new rows are appended, and when shrinking it lies
    // past the last row, which makes MakeRow remove from the bottom.
    MakeRow(m_nTHCount + old, m_nTHCount + nCount, m_nTHCount + old);
  } catch (...) {
    m_nRowCount = old;
    throw;
  }
  DropMergesOutside();
}

// For a grid with a request or receive DID the count also drives the shape: it gets exactly nCount
// body rows and at least nCount header rows. Header rows are raised here but not lowered. An
// unbound grid only stores the number.
void CBaseGrid::SetSelRowCount(LONG nCount) {
  if (nCount <= 0 || nCount > kGridMaxCount) return;
  const bool bound = GetREQDID() > 0 || GetRCVDID() > 0;
  // The final shape is tested before m_nSelRowCount changes, so a refused count leaves everything
  // as it was.
  if (bound && !ShapeFits(std::max(m_nTHCount, nCount), m_nSHCount, m_nColCount, nCount)) return;
  m_nSelRowCount = nCount;
  if (!bound) return;
  if (m_nTHCount < nCount) SetTHCount(nCount);
  SetRow(nCount);
}

// ---- Rows and columns -----------------------------------------------------------------------

CBaseGridCell* CBaseGrid::GetNewCellInfo(LONG nCount) { return CBaseGridCell::NewBlock<CBaseGridCell>(nCount); }

// Brings m_arUseUpdn up to date after cells were replaced or freed. A cell missing from the map
// stays, one mapped to a new cell is exchanged, and one mapped to null is removed. Keys may
// already be freed, so they are compared and not dereferenced.
template <class Map>
void CBaseGrid::RelinkUpdn(const Map& moved) {
  // Going backwards, a removal shifts only entries that were already handled.
  for (INT_PTR i = m_arUseUpdn.GetSize(); i-- > 0;) {
    const auto found = moved.find(static_cast<CBaseGridCell*>(m_arUseUpdn.GetAt(i)));
    if (found == moved.end()) continue;
    if (found->second != nullptr)
      m_arUseUpdn.SetAt(i, found->second);
    else
      m_arUseUpdn.RemoveAt(i);
  }
}

void CBaseGrid::MakeRow(LONG nOldTotal, LONG nNewTotal, LONG nPosition) {
  (void)nOldTotal;  // the rows are counted from the array itself
  const LONG columns = GetFullColCount();
  nNewTotal = std::max<LONG>(nNewTotal, 0);
  LONG size = static_cast<LONG>(m_arCells.GetSize());

  if (size < nNewTotal) {
    // Every new row first, so that a failure leaves the rows as they were.
    std::vector<CBaseGridCell*> rows;
    rows.reserve(static_cast<size_t>(nNewTotal - size));
    while (static_cast<LONG>(rows.size()) < nNewTotal - size) {
      CBaseGridCell* row = GetNewCellInfo(columns);
      if (row == nullptr) {
        for (CBaseGridCell* made : rows) CBaseGridCell::FreeBlock(made);
        AfxThrowMemoryException();
      }
      rows.push_back(row);
    }
    // Inserting repeatedly at one index reverses the order of the new rows, which does not matter
    // while they are all blank.
    const LONG at = std::clamp<LONG>(nPosition, 0, size);
    for (CBaseGridCell* row : rows) m_arCells.InsertAt(at, row);
  } else if (size > nNewTotal) {
    CellMap gone;
    while (size > nNewTotal) {
      // A position inside the array removes rows from there on; one at or past the end takes the
      // last row each time.
      const LONG at = nPosition >= 0 && nPosition < size ? nPosition : size - 1;
      auto* row = static_cast<CBaseGridCell*>(m_arCells.GetAt(at));
      // The addresses are collected before the row is freed, and only when some cell is
      // registered, since filling the map costs a pass over the row.
      if (m_arUseUpdn.GetSize() > 0)
        for (LONG c = 0; c < CBaseGridCell::BlockLength(row); ++c) gone[CBaseGridCell::BlockCell(row, c)] = nullptr;
      m_arCells.RemoveAt(at);
      CBaseGridCell::FreeBlock(row);
      --size;
    }
    RelinkUpdn(gone);
  }

  // Rows above the position have kept their index, so renumbering starts there. For position 0
  // that is the whole grid, because body rows move when header rows come or go.
  for (LONG r = std::max<LONG>(nPosition, 0); r < nNewTotal; ++r) {
    auto* row = static_cast<CBaseGridCell*>(m_arCells.GetAt(r));
    for (LONG c = 0; c < CBaseGridCell::BlockLength(row); ++c) {
      CBaseGridCell* cell = CBaseGridCell::BlockCell(row, c);
      if (r < m_nTHCount || c < m_nSHCount)
        cell->SetHeader(TRUE);
      else
        cell->SetHeader(FALSE);
      cell->SetCol(c);
      cell->SetRow(r);
      cell->SetOwner(this);
    }
  }
}

// Builds the replacement for one row and leaves the old row alone, so the caller can still give
// up. Returns null when the block cannot be allocated.
CBaseGridCell* CBaseGrid::MakeCellInfo(CBaseGridCell* pOldRow, LONG nRowIndex, LONG nOldCount, LONG nNewCount,
                                       LONG nPosition) {
  CBaseGridCell* row = GetNewCellInfo(nNewCount);
  if (row == nullptr) return nullptr;
  const LONG oldCells = CBaseGridCell::BlockLength(pOldRow);
  for (LONG i = 0; i < nNewCount; ++i) {
    CBaseGridCell* cell = CBaseGridCell::BlockCell(row, i);
    const LONG source = SourceColumn(i, nOldCount, nNewCount, nPosition);
    // A column without a source, or an old row shorter than nOldCount, leaves the new cell at its
    // defaults.
    if (source >= 0 && source < oldCells) {
      CBaseGridCell* old = CBaseGridCell::BlockCell(pOldRow, source);
      cell->Copy(old);
      cell->SetMerge(old->GetMerge());
    }
    // Copy brought over the old position and header flag, so they are set again for the new place.
    // SetHeader(TRUE) also resets the alignment, so a header cell does not keep a copied one.
    cell->SetHeader(nRowIndex < m_nTHCount || i < m_nSHCount ? TRUE : FALSE);
    cell->SetCol(i);
    // Copy does not take the owner, and a new cell has none.
    cell->SetOwner(this);
    cell->SetRow(nRowIndex);
  }
  return row;
}

void CBaseGrid::MakeCol(LONG nOldCount, LONG nNewCount, LONG nPosition, LONG nWidth) {
  nNewCount = std::max<LONG>(nNewCount, 0);
  std::unique_ptr<CColumnInfo[]> columns(new (std::nothrow) CColumnInfo[static_cast<size_t>(nNewCount)]);
  if (columns == nullptr) AfxThrowMemoryException();

  const CRect rect = GetRect();
  long long width = nWidth;
  // Without a given width, new columns each get an equal share of the grid's width: 300 over 4
  // columns is 75. Surviving columns keep their own width, so the total may differ from the
  // rectangle.
  if (nWidth == 0 && nNewCount > 0) width = (static_cast<long long>(rect.right) - rect.left) / nNewCount;
  LONG x = rect.left;
  for (LONG i = 0; i < nNewCount; ++i) {
    const LONG source = SourceColumn(i, nOldCount, nNewCount, nPosition);
    const long long w = source >= 0 && source < m_nColumnInfoCount ? m_pColumnInfo[source].GetWidth() : width;
    const LONG right = Saturated(x + w);
    columns[i].SetPos(x, right);
    columns[i].SetCol(i);
    x = right;
  }

  // Every new row first, so that a failure leaves the grid as it was.
  const LONG rowCount = static_cast<LONG>(m_arCells.GetSize());
  // Filled with null so that the clean-up below can pass every entry to FreeBlock, including rows
  // not yet made.
  std::vector<CBaseGridCell*> rows(static_cast<size_t>(rowCount), nullptr);
  for (LONG r = 0; r < rowCount; ++r) {
    rows[r] = MakeCellInfo(static_cast<CBaseGridCell*>(m_arCells.GetAt(r)), r, nOldCount, nNewCount, nPosition);
    if (rows[r] == nullptr) {
      for (CBaseGridCell* made : rows) CBaseGridCell::FreeBlock(made);
      AfxThrowMemoryException();
    }
  }

  delete[] m_pColumnInfo;
  m_pColumnInfo = columns.release();
  m_nColumnInfoCount = nNewCount;

  CellMap moved;
  std::vector<LONG> target;
  if (m_arUseUpdn.GetSize() > 0) {
    // Inverts SourceColumn: target[old] is the new index, or -1 for a column that goes. It stays
    // empty when no cell is registered, and the map is then not filled.
    target.assign(static_cast<size_t>(std::max<LONG>(nOldCount, 0)), -1);
    for (LONG i = 0; i < nNewCount; ++i) {
      const LONG source = SourceColumn(i, nOldCount, nNewCount, nPosition);
      if (source >= 0) target[source] = i;
    }
  }
  for (LONG r = 0; r < rowCount; ++r) {
    auto* old = static_cast<CBaseGridCell*>(m_arCells.GetAt(r));
    if (!target.empty()) {
      for (LONG c = 0; c < CBaseGridCell::BlockLength(old); ++c) {
        const LONG to = c < static_cast<LONG>(target.size()) ? target[c] : -1;
        moved[CBaseGridCell::BlockCell(old, c)] = to >= 0 ? CBaseGridCell::BlockCell(rows[r], to) : nullptr;
      }
    }
    m_arCells.SetAt(r, rows[r]);
    CBaseGridCell::FreeBlock(old);
  }
  RelinkUpdn(moved);
}

void CBaseGrid::RemoveCellInfo() {
  for (INT_PTR r = 0; r < m_arCells.GetSize(); ++r) CBaseGridCell::FreeBlock(static_cast<CBaseGridCell*>(m_arCells[r]));
  m_arCells.RemoveAll();
  m_arUseUpdn.RemoveAll();  // it pointed into the rows
}

void CBaseGrid::RemoveColumnInfo() {
  delete[] m_pColumnInfo;
  m_pColumnInfo = nullptr;
  m_nColumnInfoCount = 0;
}

// ---- Merged blocks --------------------------------------------------------------------------

bool CBaseGrid::IsInside(const _MERGECELL& block) const {
  // Both ends of a block are inclusive, so a single cell has equal start and end and the last
  // valid row is rows - 1.
  const LONG rows = static_cast<LONG>(m_arCells.GetSize());
  const LONG columns = GetFullColCount();
  return block.nStartRow >= 0 && block.nStartRow <= block.nEndRow && block.nEndRow < rows && block.nStartCol >= 0 &&
         block.nStartCol <= block.nEndCol && block.nEndCol < columns;
}

// Points the covered cells at the block without adding it to m_arMerge. Where blocks overlap, the
// one set last owns the shared cells.
void CBaseGrid::SetMergeInfo(_MERGECELL* pBlock) {
  if (pBlock == nullptr || !IsInside(*pBlock)) AfxThrowInvalidArgException();
  for (LONG r = pBlock->nStartRow; r <= pBlock->nEndRow; ++r)
    for (LONG c = pBlock->nStartCol; c <= pBlock->nEndCol; ++c) GetCellBase(c, r)->SetMerge(pBlock);
}

// A negative index is ignored, while one past the end, or a block reaching outside the grid,
// throws before anything has changed. The block is deleted, so the caller's pointer to it ends
// here.
void CBaseGrid::RemoveMerge(int nIndex) {
  if (nIndex < 0) return;
  if (nIndex >= m_arMerge.GetSize()) AfxThrowInvalidArgException();
  auto* block = static_cast<_MERGECELL*>(m_arMerge.GetAt(nIndex));
  if (!IsInside(*block)) AfxThrowInvalidArgException();
  for (LONG r = block->nStartRow; r <= block->nEndRow; ++r) {
    for (LONG c = block->nStartCol; c <= block->nEndCol; ++c) {
      CBaseGridCell* cell = GetCellBase(c, r);
      if (cell->GetMerge() == block) cell->SetMerge(nullptr);  // an overlapping block keeps its cells
      cell->Select(FALSE);
    }
  }
  m_arMerge.RemoveAt(nIndex);
  delete block;
}

void CBaseGrid::RemoveMergeInfo(_MERGECELL* pBlock) {
  for (INT_PTR i = 0; i < m_arMerge.GetSize(); ++i) {
    if (m_arMerge.GetAt(i) == pBlock) {
      RemoveMerge(static_cast<int>(i));
      return;
    }
  }
}

void CBaseGrid::RemoveMergeInfo(int bHeader) {
  for (INT_PTR i = 0; i < m_arMerge.GetSize();) {
    const auto* block = static_cast<_MERGECELL*>(m_arMerge.GetAt(i));
    const CBaseGridCell* corner = GetCellBase(block->nStartCol, block->nStartRow);
    if (corner == nullptr) AfxThrowInvalidArgException();
    // The header flag of the top left cell decides for the whole block. After a removal the next
    // block has moved into index i, so i advances only when a block stays.
    if ((corner->IsHeader() != FALSE) == (bHeader != 0))
      RemoveMerge(static_cast<int>(i));
    else
      ++i;
  }
}

void CBaseGrid::RemoveMergeArray() {
  for (INT_PTR i = 0; i < m_arMerge.GetSize(); ++i) delete static_cast<_MERGECELL*>(m_arMerge[i]);
  m_arMerge.RemoveAll();
}

_MERGECELL* CBaseGrid::GetMergeInfo(int nIndex) {
  return nIndex >= 0 && nIndex < m_arMerge.GetSize() ? static_cast<_MERGECELL*>(m_arMerge.GetAt(nIndex)) : nullptr;
}

void CBaseGrid::ShiftMerges(bool bRows, LONG nFrom, LONG nBy) {
  if (nBy != 0) {
    for (INT_PTR i = 0; i < m_arMerge.GetSize(); ++i) {
      auto* block = static_cast<_MERGECELL*>(m_arMerge.GetAt(i));
      LONG& start = bRows ? block->nStartRow : block->nStartCol;
      LONG& end = bRows ? block->nEndRow : block->nEndCol;
      // A block that starts before nFrom stays put even if it extends past it. With nFrom 1 and
      // nBy 2, columns 2 to 4 become 4 to 6 while a block from column 0 is unchanged.
      if (start < nFrom) continue;
      start = Saturated(static_cast<long long>(start) + nBy);
      end = Saturated(static_cast<long long>(end) + nBy);
    }
  }
  DropMergesOutside();
}

void CBaseGrid::DropMergesOutside() {
  const LONG rows = static_cast<LONG>(m_arCells.GetSize());
  const LONG columns = GetFullColCount();
  for (INT_PTR i = m_arMerge.GetSize(); i-- > 0;) {
    auto* block = static_cast<_MERGECELL*>(m_arMerge.GetAt(i));
    if (IsInside(*block)) continue;
    // RemoveMerge would throw for such a block, so the range is clipped to cells that exist. Their
    // pointers have to be cleared before the block is deleted.
    for (LONG r = std::max<LONG>(block->nStartRow, 0); r <= std::min(block->nEndRow, rows - 1); ++r) {
      for (LONG c = std::max<LONG>(block->nStartCol, 0); c <= std::min(block->nEndCol, columns - 1); ++c) {
        CBaseGridCell* cell = GetCellBase(c, r);
        if (cell->GetMerge() == block) cell->SetMerge(nullptr);
        cell->Select(FALSE);
      }
    }
    m_arMerge.RemoveAt(i);
    delete block;
  }
}

}  // namespace formparts
