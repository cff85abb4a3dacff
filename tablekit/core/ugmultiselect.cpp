// The selection list.
#include <algorithm>

#include "tablekit/ugctrl.h"

// Keeps a linked list of rectangular blocks, each selected or deselected, and answers whether a
// cell, row or column is selected. The mouse and key handlers start a block at a cell and then
// stretch it: its start corner stays fixed while the end corner follows the cursor. Where blocks
// overlap, the one added last decides, unless the mode holds UG_MULTISELECT_FIRSTWINS. Cell and
// block enumeration keep their position in members, so only one walk of each kind can run at a
// time.
CUGMultiSelect::CUGMultiSelect() = default;
CUGMultiSelect::~CUGMultiSelect() { ClearAll(); }

CUGRedrawList* CUGMultiSelect::RedrawList() const {
  return (m_ctrl && m_ctrl->m_CUGGrid) ? &m_ctrl->m_CUGGrid->m_redrawList : nullptr;
}

// Resets every pointer into the list along with it, since m_last, m_activeBlock and m_enumBlock
// would otherwise point at freed blocks. The last cell becomes -1, -1 so that the next move is not
// taken for a repeat.
int CUGMultiSelect::ClearAll() {
  for (Block* b = m_list; b;) {
    Block* next = b->next;
    delete b;
    b = next;
  }
  m_list = m_last = m_activeBlock = m_enumBlock = nullptr;
  m_active = 0;
  m_enumRunning = 0;
  m_count = 0;
  m_newBlock = 0;
  m_lastCol = -1;
  m_lastRow = -1;
  return UG_SUCCESS;
}

int CUGMultiSelect::ClearSelections() {
  m_count = 0;
  return ClearAll();
}

int CUGMultiSelect::SetSelectMode(int mode) {
  // The edges of stored blocks were computed for the old mode, so the blocks go before the mode
  // changes.
  ClearAll();
  m_mode = mode;
  return UG_SUCCESS;
}

// Derives ordered edges from corners that may lie either way round: a drag from column 5 back to 2
// gives left 2, right 5. The corners stay as they are, so the block can later flip to the other
// side of its start.
void CUGMultiSelect::Normalise(Block* b) const {
  b->left = std::min(b->startCol, b->endCol);
  b->right = std::max(b->startCol, b->endCol);
  b->top = std::min(b->startRow, b->endRow);
  b->bottom = std::max(b->startRow, b->endRow);
  if (m_mode & UG_MULTISELECT_ROW) {
    b->left = 0;
    b->right = m_sheet ? m_sheet->m_numberCols : 0;
  }
}

int CUGMultiSelect::StartBlock(int col, LONG row) {
  m_currentCol = col;
  m_currentRow = row;
  Block* b = new Block{col, col, row, row, 0, 0, 0, 0, 1, nullptr};
  Normalise(b);
  if (m_last)
    m_last->next = b;
  else
    m_list = b;
  // Appending keeps the blocks in order of creation, which the IsSelected family relies on to let
  // later blocks win.
  m_last = b;
  m_activeBlock = b;
  m_active = 1;
  ++m_count;
  m_newBlock = 1;
  return UG_SUCCESS;
}

int CUGMultiSelect::EndBlock(int col, LONG row) {
  Block* b = m_activeBlock;
  if (!b) return UG_ERROR;
  // The old edges are copied before Normalise overwrites them, as the redraw below needs both
  // shapes.
  const int oldLeft = b->left, oldRight = b->right, oldEndCol = b->endCol;
  const LONG oldTop = b->top, oldBottom = b->bottom, oldEndRow = b->endRow;
  b->endCol = col;
  b->endRow = row;
  Normalise(b);
  b->selected = 1;
  if (m_newBlock) {
    ++m_count;
    m_newBlock = 0;
  }
  m_currentCol = col;
  m_currentRow = row;
  if (CUGRedrawList* list = RedrawList()) {
    // Adds just the strips between the old and new end. With the start at 2,2 and the end moving
    // from 4,4 to 6,4, columns 4 to 6 over rows 2 to 4 are added.
    const int spanLeft = std::min(oldLeft, b->left), spanRight = std::max(oldRight, b->right);
    const LONG spanTop = std::min(oldTop, b->top), spanBottom = std::max(oldBottom, b->bottom);
    if (oldEndRow != row)
      list->AddRange(spanLeft, std::min(oldEndRow, row), spanRight, std::max(oldEndRow, row));
    if (oldEndCol != col)
      list->AddRange(std::min(oldEndCol, col), spanTop, std::max(oldEndCol, col), spanBottom);
  }
  return UG_SUCCESS;
}

int CUGMultiSelect::GetCurrentCell(int* col, LONG* row) const {
  if (!m_active) return UG_ERROR;
  *col = m_currentCol;
  *row = m_currentRow;
  return UG_SUCCESS;
}

int CUGMultiSelect::GetCurrentBlock(int* left, LONG* top, int* right, LONG* bottom) const {
  if (!m_activeBlock) return UG_ERROR;
  *left = m_activeBlock->left;
  *top = m_activeBlock->top;
  *right = m_activeBlock->right;
  *bottom = m_activeBlock->bottom;
  return UG_SUCCESS;
}

// The deciding block may be a deselected one, which is how a hole is cut into a larger selection.
// *block gets its zero-based index, and also 0 when no block holds the cell.
int CUGMultiSelect::IsSelected(int col, LONG row, int* block) const {
  int found = 0, index = 0, answer = 0;
  for (Block* b = m_list; b; b = b->next) {
    ++index;
    if (col < b->left || col > b->right || row < b->top || row > b->bottom) continue;
    answer = b->selected;
    found = index;
    if (m_mode & UG_MULTISELECT_FIRSTWINS) break;
  }
  if (block) *block = found ? found - 1 : 0;
  return answer;
}

// A column counts as soon as the deciding block touches it, not only when it is covered from top
// to bottom.
int CUGMultiSelect::IsColSelected(int col) const {
  int answer = 0;
  for (Block* b = m_list; b; b = b->next) {
    if ((m_mode & UG_MULTISELECT_ROW) || (col >= b->left && col <= b->right)) {
      answer = b->selected;
      if (m_mode & UG_MULTISELECT_FIRSTWINS) break;
    }
  }
  return answer;
}

int CUGMultiSelect::IsRowSelected(LONG row) const {
  int answer = 0;
  for (Block* b = m_list; b; b = b->next) {
    if (row >= b->top && row <= b->bottom) {
      answer = b->selected;
      if (m_mode & UG_MULTISELECT_FIRSTWINS) break;
    }
  }
  return answer;
}

int CUGMultiSelect::ToggleCell(int col, LONG row) {
  for (Block* b = m_list; b; b = b->next) {
    if (b->left == col && b->right == col && b->top == row && b->bottom == row &&
        !(m_mode & UG_MULTISELECT_ROW)) {
      b->selected = !b->selected;
      m_currentCol = col;
      m_currentRow = row;
      return UG_SUCCESS;
    }
  }
  // The state is read before StartBlock, because the new block covers the same cell and starts out
  // selected.
  int state = IsSelected(col, row);
  StartBlock(col, row);
  m_activeBlock->selected = state ? 0 : 1;
  return UG_SUCCESS;
}

// Deselected blocks are included, so the range can be larger than what is selected.
int CUGMultiSelect::GetTotalRange(int* left, LONG* top, int* right, LONG* bottom) const {
  if (!m_list) return UG_ERROR;
  *left = m_list->left;
  *right = m_list->right;
  *top = m_list->top;
  *bottom = m_list->bottom;
  for (Block* b = m_list->next; b; b = b->next) {
    *left = std::min(*left, b->left);
    *right = std::max(*right, b->right);
    *top = std::min(*top, b->top);
    *bottom = std::max(*bottom, b->bottom);
  }
  return UG_SUCCESS;
}

int CUGMultiSelect::AddToRedraw(CUGRedrawList* list) const {
  int l, r;
  LONG t, b;
  if (!list || GetTotalRange(&l, &t, &r, &b) != UG_SUCCESS) return UG_ERROR;
  list->AddRange(l, t, r, b);
  return UG_SUCCESS;
}

// Without blocks the sheet's current cell stands in as the only result.
int CUGMultiSelect::EnumFirstSelected(int* col, LONG* row) {
  if (!m_list) {
    if (!m_sheet) return UG_ERROR;
    *col = m_sheet->m_currentCol;
    *row = m_sheet->m_currentRow;
    return UG_SUCCESS;
  }
  GetTotalRange(&m_enumLeft, &m_enumTop, &m_enumRight, &m_enumBottom);
  m_enumLeft = std::min(m_enumLeft, m_currentCol);
  m_enumRight = std::max(m_enumRight, m_currentCol);
  m_enumTop = std::min(m_enumTop, m_currentRow);
  m_enumBottom = std::max(m_enumBottom, m_currentRow);
  // Starts one column left of the range because EnumNextSelected steps before it tests. In row
  // mode this value also marks the first call, which must not advance the row.
  m_enumCol = m_enumLeft - 1;
  m_enumRow = m_enumTop;
  m_enumRunning = 1;
  return EnumNextSelected(col, row);
}

// Scans the bounding range row by row and tests each cell, so a cell in several blocks is returned
// once. Row mode gives one cell per selected row.
int CUGMultiSelect::EnumNextSelected(int* col, LONG* row) {
  if (!m_enumRunning) return UG_ERROR;
  const bool rows = (m_mode & UG_MULTISELECT_ROW) != 0;
  for (;;) {
    if (rows) {
      if (m_enumCol >= m_enumLeft) ++m_enumRow;
      m_enumCol = m_enumLeft;
    } else if (++m_enumCol > m_enumRight) {
      m_enumCol = m_enumLeft;
      ++m_enumRow;
    }
    if (m_enumRow > m_enumBottom) {
      m_enumRunning = 0;
      return UG_ERROR;
    }
    if (IsSelected(m_enumCol, m_enumRow)) {
      *col = m_enumCol;
      *row = m_enumRow;
      return UG_SUCCESS;
    }
  }
}

int CUGMultiSelect::EnumFirstBlock(int* left, LONG* top, int* right, LONG* bottom) {
  m_enumBlock = m_list;
  return EnumNextBlock(left, top, right, bottom);
}

int CUGMultiSelect::EnumNextBlock(int* left, LONG* top, int* right, LONG* bottom) {
  if (!m_enumBlock) return UG_ERROR;
  *left = m_enumBlock->left;
  *top = m_enumBlock->top;
  *right = m_enumBlock->right;
  *bottom = m_enumBlock->bottom;
  m_enumBlock = m_enumBlock->next;
  return UG_SUCCESS;
}

void CUGMultiSelect::RedrawAndClear() {
  // The range is read from the blocks, so this must come before they are deleted.
  AddToRedraw(RedrawList());
  ClearSelections();
}

// Called after any clearing, since ClearAll resets both values.
int CUGMultiSelect::KeepLast(int col, LONG row) {
  m_lastCol = col;
  m_lastRow = row;
  return UG_SUCCESS;
}

int CUGMultiSelect::OnKeyMove(int col, LONG row) {
  if (col == m_lastCol && row == m_lastRow) return UG_SUCCESS;
  const bool shift = ::GetKeyState(VK_SHIFT) < 0, control = ::GetKeyState(VK_CONTROL) < 0;
  if (shift && m_activeBlock) {
    EndBlock(col, row);
  } else {
    if (!control) RedrawAndClear();
    StartBlock(col, row);
  }
  return KeepLast(col, row);
}

int CUGMultiSelect::OnLClick(int col, LONG row, UINT flags) {
  // Control is tested before Shift, so holding both adds a block; in OnKeyMove Shift comes first
  // and stretches the active one.
  if ((flags & MK_CONTROL)) {
    StartBlock(col, row);
  } else if ((flags & MK_SHIFT) && m_activeBlock) {
    EndBlock(col, row);
  } else {
    RedrawAndClear();
    StartBlock(col, row);
  }
  return KeepLast(col, row);
}

int CUGMultiSelect::OnRClick(int col, LONG row, UINT) {
  // A right click inside the selection leaves it as it is.
  if (IsSelected(col, row)) return UG_SUCCESS;
  RedrawAndClear();
  StartBlock(col, row);
  return KeepLast(col, row);
}

int CUGMultiSelect::OnMove(int col, LONG row, UINT) {
  if (col == m_lastCol && row == m_lastRow) return UG_SUCCESS;
  if (m_activeBlock)
    EndBlock(col, row);
  else
    StartBlock(col, row);
  return KeepLast(col, row);
}
