// The data-source interface and the memory store.
#include <cstring>
#include <vector>

#include "tablekit/ugctrl.h"
#include "tablekit/ugdtasrc.h"

// ---- CUGDataSource ---------------------------------------------------------------

CUGDataSource::CUGDataSource() = default;
CUGDataSource::~CUGDataSource() = default;
int CUGDataSource::Reserved1(int, int) { return UG_NA; }
int CUGDataSource::Reserved2(int, int) { return UG_NA; }
int CUGDataSource::Reserved3() { return UG_NA; }
int CUGDataSource::Reserved4() { return UG_NA; }
int CUGDataSource::Reserved5(int, int) { return UG_NA; }
LONG CUGDataSource::GetNumRows() { return UG_NA; }
int CUGDataSource::GetNumCols() { return UG_NA; }
int CUGDataSource::Reserved8(int, int) { return UG_NA; }
int CUGDataSource::Reserved9(int, int) { return UG_NA; }
int CUGDataSource::Reserved10(int, int) { return UG_NA; }
int CUGDataSource::Reserved11(int, int) { return UG_NA; }
int CUGDataSource::AppendRow() { return UG_NA; }
int CUGDataSource::InsertRow(LONG) { return UG_NA; }
int CUGDataSource::AppendCol() { return UG_NA; }
int CUGDataSource::InsertCol(int) { return UG_NA; }
int CUGDataSource::DeleteRow(LONG) { return UG_NA; }
int CUGDataSource::DeleteCol(int) { return UG_NA; }
int CUGDataSource::DeleteCell(int, LONG) { return UG_NA; }
int CUGDataSource::Empty() { return UG_NA; }
int CUGDataSource::GetCell(int, LONG, CUGCell*) { return UG_NA; }
int CUGDataSource::SetCell(int, LONG, CUGCell*) { return UG_NA; }
int CUGDataSource::FindFirst(CString*, int*, LONG*, LONG) { return UG_NA; }
int CUGDataSource::FindNext(CString*, int*, LONG*, int) { return UG_NA; }
int CUGDataSource::SortBy(int*, int, int) { return UG_NA; }
int CUGDataSource::SortBy(int, int) { return UG_NA; }
int CUGDataSource::Reserved26(int, int, int) { return UG_NA; }
int CUGDataSource::Reserved27(int, int, int) { return UG_NA; }
int CUGDataSource::Reserved28(int, int, int) { return UG_NA; }
int CUGDataSource::OnHitBottom(LONG, LONG, LONG*) { return UG_NA; }
void CUGDataSource::OnRowChange(LONG, LONG) {}
void CUGDataSource::OnColChange(int, int) {}
int CUGDataSource::OnCanMove(int, LONG, int, LONG) { return 1; }
int CUGDataSource::Reserved33() { return UG_NA; }
int CUGDataSource::Reserved34() { return UG_NA; }
int CUGDataSource::Reserved35() { return UG_NA; }
int CUGDataSource::OnEditStart(int, LONG, CWnd**) { return 1; }
int CUGDataSource::OnEditVerify(int, LONG, CWnd*, UINT*) { return 1; }
int CUGDataSource::OnEditFinish(int, LONG, CWnd*, LPCSTR, BOOL) { return 1; }
int CUGDataSource::OnEditContinue(int, LONG, int*, LONG*) { return 1; }
int CUGDataSource::GetPrevNonBlankCol(int*, LONG) { return UG_NA; }

// ---- CUGMem: walking -------------------------------------------------------------

namespace {

UGMemRITag* NewRow() { return new UGMemRITag{nullptr, nullptr, nullptr, nullptr, nullptr, 0}; }
UGMemCITag* NewSlot() { return new UGMemCITag{nullptr, nullptr, nullptr}; }

// Upper-cases single-byte letters only; double-byte characters pass unchanged.
void FoldUpper(CString& text) {
  LPSTR buf = text.GetBuffer();
  for (LPSTR p = buf; *p;) {
    LPSTR next = ::CharNext(p);
    if (next == p + 1 && *p >= 'a' && *p <= 'z') *p = static_cast<char>(*p - 'a' + 'A');
    p = next > p ? next : p + 1;
  }
  text.ReleaseBuffer();
}

void FoldLower(CString& text) {
  LPSTR buf = text.GetBuffer();
  for (LPSTR p = buf; *p;) {
    LPSTR next = ::CharNext(p);
    if (next == p + 1 && *p >= 'A' && *p <= 'Z') *p = static_cast<char>(*p - 'A' + 'a');
    p = next > p ? next : p + 1;
  }
  text.ReleaseBuffer();
}

bool EqualsNoCase(const CString& a, const CString& b) {
  if (a.GetLength() != b.GetLength()) return false;
  CString x = a, y = b;
  FoldUpper(x);
  FoldUpper(y);
  return x == y;
}

}  // namespace

CUGMem::CUGMem() = default;

CUGMem::~CUGMem() { Empty(); }

int CUGMem::GotoRow(LONG row) {
  if (!m_rowInfo) return UG_ERROR;
  if (m_currentRow == row) {
    if (!m_colInfo) {
      m_colInfo = m_rowInfo->col;
      m_currentCol = m_rowInfo->firstCol;
    }
    return UG_SUCCESS;
  }
  while (m_currentRow < row && m_rowInfo->next) {
    m_rowInfo = m_rowInfo->next;
    ++m_currentRow;
  }
  while (m_currentRow > row && m_rowInfo->prev) {
    m_rowInfo = m_rowInfo->prev;
    --m_currentRow;
  }
  m_colInfo = m_rowInfo->col;
  m_currentCol = m_rowInfo->firstCol;
  return m_currentRow == row ? UG_SUCCESS : UG_ERROR;
}

int CUGMem::GotoCol(int col) {
  if (!m_rowInfo) return UG_ERROR;
  if (!m_colInfo) {
    m_colInfo = m_rowInfo->col;
    m_currentCol = m_rowInfo->firstCol;
    if (!m_colInfo) return UG_ERROR;
  }
  while (m_currentCol < col && m_colInfo->next) {
    m_colInfo = m_colInfo->next;
    ++m_currentCol;
  }
  while (m_currentCol > col && m_colInfo->prev) {
    m_colInfo = m_colInfo->prev;
    --m_currentCol;
  }
  return m_currentCol == col ? UG_SUCCESS : UG_ERROR;
}

int CUGMem::PrevRow() {
  if (!m_rowInfo || !m_rowInfo->prev) return UG_ERROR;
  m_rowInfo = m_rowInfo->prev;
  --m_currentRow;
  m_colInfo = m_rowInfo->col;
  m_currentCol = m_rowInfo->firstCol;
  return UG_SUCCESS;
}

int CUGMem::NextRow() {
  if (!m_rowInfo || !m_rowInfo->next) return UG_ERROR;
  m_rowInfo = m_rowInfo->next;
  ++m_currentRow;
  m_colInfo = m_rowInfo->col;
  m_currentCol = m_rowInfo->firstCol;
  return UG_SUCCESS;
}

int CUGMem::PrevCol() {
  if (!m_colInfo || !m_colInfo->prev) return UG_ERROR;
  m_colInfo = m_colInfo->prev;
  --m_currentCol;
  return UG_SUCCESS;
}

int CUGMem::NextCol() {
  if (!m_colInfo || !m_colInfo->next) return UG_ERROR;
  m_colInfo = m_colInfo->next;
  ++m_currentCol;
  return UG_SUCCESS;
}

CUGCell* CUGMem::Lookup(int col, LONG row) {
  if (GotoRow(row) != UG_SUCCESS) return nullptr;
  if (GotoCol(col) != UG_SUCCESS) return nullptr;
  return m_colInfo->cell;
}

void CUGMem::FreeRow(UGMemRITag* row) {
  for (UGMemCITag* slot = row->col; slot;) {
    UGMemCITag* next = slot->next;
    delete slot->cell;
    delete slot;
    slot = next;
  }
  delete[] row->sortKeys;
  delete row;
}

// ---- CUGMem: rows and columns ---------------------------------------------------------

LONG CUGMem::GetNumRows() {
  if (!m_rowInfo) return 0;
  while (m_rowInfo->next) {
    m_rowInfo = m_rowInfo->next;
    ++m_currentRow;
  }
  m_colInfo = m_rowInfo->col;
  m_currentCol = m_rowInfo->firstCol;
  return m_currentRow;
}

LONG CUGMem::GetStoredRowCount() {
  if (!m_rowInfo) return 0;
  LONG last = GetNumRows();
  return last >= 0 ? last + 1 : 0;
}

int CUGMem::AppendRow() { return UG_SUCCESS; }
int CUGMem::AppendCol() { return UG_SUCCESS; }

int CUGMem::InsertRow(LONG row) {
  if (GotoRow(row) != UG_SUCCESS) return UG_ERROR;
  UGMemRITag* added = NewRow();
  added->next = m_rowInfo;
  added->prev = m_rowInfo->prev;
  if (m_rowInfo->prev) m_rowInfo->prev->next = added;
  m_rowInfo->prev = added;
  ++m_currentRow;
  if (m_ctrl) m_ctrl->OnSetMemInfo(-1, row, added, nullptr, 1);
  return UG_SUCCESS;
}

int CUGMem::DeleteRow(LONG row) {
  if (GotoRow(row) != UG_SUCCESS) return UG_SUCCESS;
  UGMemRITag* gone = m_rowInfo;
  if (gone->prev) gone->prev->next = gone->next;
  if (gone->next) gone->next->prev = gone->prev;
  if (gone->next) {
    m_rowInfo = gone->next;
  } else if (gone->prev) {
    m_rowInfo = gone->prev;
    --m_currentRow;
  } else {
    m_rowInfo = nullptr;
    m_currentRow = 0;
  }
  m_colInfo = m_rowInfo ? m_rowInfo->col : nullptr;
  m_currentCol = m_rowInfo ? m_rowInfo->firstCol : 0;
  FreeRow(gone);
  if (m_ctrl) m_ctrl->OnSetMemInfo(-1, row, nullptr, nullptr, 2);
  return UG_SUCCESS;
}

int CUGMem::InsertCol(int col) {
  if (!m_rowInfo) return UG_ERROR;
  while (m_rowInfo->prev) {
    m_rowInfo = m_rowInfo->prev;
    --m_currentRow;
  }
  int position = col;
  const int numCols = m_ctrl ? m_ctrl->GetNumberCols() : 0;
  for (int c = 0; c < numCols; ++c) {
    if (m_ctrl->GetColTranslation(c) == col) {
      position = c;
      break;
    }
  }
  LONG index = m_currentRow;
  for (UGMemRITag* row = m_rowInfo; row; row = row->next, ++index) {
    int at = row->firstCol;
    UGMemCITag* slot = row->col;
    while (slot && at < position) {
      slot = slot->next;
      ++at;
    }
    if (!slot || at != position) continue;
    UGMemCITag* added = NewSlot();
    added->next = slot;
    added->prev = slot->prev;
    if (slot->prev)
      slot->prev->next = added;
    else
      row->col = added;
    slot->prev = added;
    if (m_ctrl) m_ctrl->OnSetMemInfo(position, index, nullptr, added, 1);
  }
  for (int c = 0; c < numCols; ++c) {
    int data = m_ctrl->GetColTranslation(c);
    if (data >= position) m_ctrl->SetColTranslation(c, data + 1);
  }
  m_colInfo = m_rowInfo->col;
  m_currentCol = m_rowInfo->firstCol;
  return UG_SUCCESS;
}

int CUGMem::DeleteCol(int col) {
  if (!m_rowInfo) return UG_ERROR;
  while (m_rowInfo->prev) {
    m_rowInfo = m_rowInfo->prev;
    --m_currentRow;
  }
  LONG index = m_currentRow;
  for (UGMemRITag* row = m_rowInfo; row; row = row->next, ++index) {
    int at = row->firstCol;
    UGMemCITag* slot = row->col;
    while (slot && at < col) {
      slot = slot->next;
      ++at;
    }
    if (!slot || at != col) continue;
    if (slot->next) {
      slot->next->prev = slot->prev;
      if (slot->prev)
        slot->prev->next = slot->next;
      else
        row->col = slot->next;
      delete slot->cell;
      delete slot;
    } else {
      delete slot->cell;
      slot->cell = nullptr;
    }
    if (m_ctrl) m_ctrl->OnSetMemInfo(col, index, nullptr, nullptr, 2);
  }
  const int numCols = m_ctrl ? m_ctrl->GetNumberCols() : 0;
  for (int c = 0; c < numCols; ++c) {
    int data = m_ctrl->GetColTranslation(c);
    if (data >= col) m_ctrl->SetColTranslation(c, data - 1);
  }
  m_colInfo = m_rowInfo->col;
  m_currentCol = m_rowInfo->firstCol;
  return UG_SUCCESS;
}

int CUGMem::DeleteCell(int col, LONG row) {
  if (GotoRow(row) != UG_SUCCESS || GotoCol(col) != UG_SUCCESS) return UG_ERROR;
  delete m_colInfo->cell;
  m_colInfo->cell = nullptr;
  return UG_SUCCESS;
}

int CUGMem::Empty() {
  if (m_rowInfo) {
    while (m_rowInfo->prev) m_rowInfo = m_rowInfo->prev;
    for (UGMemRITag* row = m_rowInfo; row;) {
      UGMemRITag* next = row->next;
      FreeRow(row);
      row = next;
    }
  }
  m_rowInfo = nullptr;
  m_colInfo = nullptr;
  m_currentRow = 0;
  m_currentCol = 0;
  m_findCol = 0;
  m_findRow = 0;
  return UG_SUCCESS;
}

// ---- CUGMem: cells -------------------------------------------------------------------

int CUGMem::GetCell(int col, LONG row, CUGCell* cell) {
  CUGCell* stored = Lookup(col, row);
  if (!stored || !cell) return UG_ERROR;
  cell->AddInfoFrom(stored);
  return UG_SUCCESS;
}

int CUGMem::SetCell(int col, LONG row, CUGCell* cell) {
  if (!cell) return UG_ERROR;
  if (!m_rowInfo) {
    m_rowInfo = NewRow();
    m_currentRow = 0;
    m_colInfo = nullptr;
    m_currentCol = 0;
  }
  if (m_currentRow != row) {
    while (m_currentRow < row) {
      if (!m_rowInfo->next) {
        UGMemRITag* added = NewRow();
        added->prev = m_rowInfo;
        m_rowInfo->next = added;
      }
      m_rowInfo = m_rowInfo->next;
      ++m_currentRow;
    }
    while (m_currentRow > row) {
      if (!m_rowInfo->prev) {
        UGMemRITag* added = NewRow();
        added->next = m_rowInfo;
        m_rowInfo->prev = added;
      }
      m_rowInfo = m_rowInfo->prev;
      --m_currentRow;
    }
    m_colInfo = m_rowInfo->col;
    m_currentCol = m_rowInfo->firstCol;
  }
  if (!m_rowInfo->col) {
    m_rowInfo->col = NewSlot();
    m_rowInfo->firstCol = 0;
    m_colInfo = m_rowInfo->col;
    m_currentCol = 0;
  } else if (!m_colInfo) {
    m_colInfo = m_rowInfo->col;
    m_currentCol = m_rowInfo->firstCol;
  }
  while (m_currentCol < col) {
    if (!m_colInfo->next) {
      UGMemCITag* added = NewSlot();
      added->prev = m_colInfo;
      m_colInfo->next = added;
    }
    m_colInfo = m_colInfo->next;
    ++m_currentCol;
  }
  while (m_currentCol > col) {
    if (!m_colInfo->prev) {
      UGMemCITag* added = NewSlot();
      added->next = m_colInfo;
      m_colInfo->prev = added;
      m_rowInfo->col = added;
      --m_rowInfo->firstCol;
    }
    m_colInfo = m_colInfo->prev;
    --m_currentCol;
  }
  if (m_ctrl) m_ctrl->OnSetMemInfo(col, row, m_rowInfo, m_colInfo, 0);
  if (!m_colInfo->cell) m_colInfo->cell = new CUGCell;
  cell->CopyInfoTo(m_colInfo->cell);
  return UG_SUCCESS;
}

// ---- CUGMem: finding -------------------------------------------------------------------

int CUGMem::FindFirst(CString* text, int* col, LONG* row, LONG flags) {
  if (flags & UG_FIND_ALLCOLUMNS) {
    *col = -1;
    *row = 0;
  } else {
    *row = -1;
  }
  return FindNext(text, col, row, static_cast<int>(flags));
}

int CUGMem::FindNext(CString* text, int* col, LONG* row, int flags) {
  if (!text || !col || !row) return UG_ERROR;
  LONG numRows = m_ctrl ? m_ctrl->GetNumberRows() : GetStoredRowCount();
  int numCols = m_ctrl ? m_ctrl->GetNumberCols() : 1;
  if (numRows <= 0 || numCols <= 0) return UG_ERROR;
  m_findCol = *col;
  m_findRow = *row;
  CString search = *text;
  const bool ignoreCase = (flags & UG_FIND_CASEINSENSITIVE) != 0;
  const bool partial = (flags & UG_FIND_PARTIAL) != 0;
  const bool back = (flags & UG_FIND_UP) != 0;
  const bool all = (flags & UG_FIND_ALLCOLUMNS) != 0;
  if (ignoreCase) FoldUpper(search);

  int c = *col;
  LONG r = *row;
  LONG rowSteps = 0;
  auto stepRow = [&] {
    r += back ? -1 : 1;
    if (r >= numRows) r = 0;
    if (r < 0) r = numRows - 1;
    ++rowSteps;
  };
  auto step = [&] {
    if (!all) {
      stepRow();
    } else if (back) {
      if (--c < 0) {
        c = numCols - 1;
        stepRow();
      }
    } else if (++c >= numCols) {
      c = 0;
      stepRow();
    }
  };
  auto matches = [&](const CString& cellText) {
    if (ignoreCase) {
      if (partial) {
        CString upper = cellText;
        FoldUpper(upper);
        return upper.Find(search) >= 0;
      }
      return !cellText.IsEmpty() && EqualsNoCase(cellText, search);
    }
    if (partial) {
      CString prefix = cellText.Left(search.GetLength());
      if (prefix == search) return true;
      CString upper = prefix, lower = prefix;
      FoldUpper(upper);
      FoldLower(lower);
      return upper == search || lower == search;
    }
    return !cellText.IsEmpty() && EqualsNoCase(cellText, search);
  };

  step();
  while (rowSteps <= numRows) {
    if (GotoRow(r) != UG_SUCCESS) {
      if (all) c = back ? 0 : numCols - 1;
      step();
      continue;
    }
    CUGCell* cell = Lookup(c, r);
    if (cell && cell->IsPropertySet(UGCELL_TEXT_SET)) {
      CString cellText;
      cell->GetText(&cellText);
      if (matches(cellText)) {
        *col = c;
        *row = r;
        return UG_SUCCESS;
      }
    }
    step();
  }
  return UG_ERROR;
}

// ---- CUGMem: sorting -------------------------------------------------------------------

int CUGMem::SortBy(int col, int flags) { return SortBy(&col, 1, flags); }

int CUGMem::SortBy(int* cols, int num, int flags) {
  if (!cols || num <= 0) return UG_ERROR;
  if (GotoRow(0) != UG_SUCCESS) return UG_ERROR;
  UGMemRITag* first = m_rowInfo;
  UGMemRITag* before = first->prev;  // heading rows stay in front

  static CUGCell blank;
  auto buildKeys = [&](UGMemRITag* row) {
    delete[] row->sortKeys;
    row->sortKeys = new CUGCell*[static_cast<size_t>(num)];
    for (int k = 0; k < num; ++k) {
      CUGCell* key = nullptr;
      int at = row->firstCol;
      for (UGMemCITag* slot = row->col; slot; slot = slot->next, ++at) {
        if (at == cols[k]) {
          key = slot->cell;
          break;
        }
      }
      row->sortKeys[k] = key;
    }
  };
  auto evaluate = [&](CUGCell* a, CUGCell* b) {
    a = a ? a : &blank;
    b = b ? b : &blank;
    if (m_ctrl) return m_ctrl->OnSortEvaluate(a, b, flags);
    return CUGCtrl::DefaultSortEvaluate(a, b, flags);
  };
  auto less = [&](UGMemRITag* a, UGMemRITag* b) {
    for (int k = 0; k < num; ++k) {
      int result = evaluate(a->sortKeys[k], b->sortKeys[k]);
      if (result != 0) return result < 0;
    }
    return false;
  };

  // The unsorted input, detached from the first row.
  UGMemRITag* input = first->next;
  buildKeys(first);
  first->prev = nullptr;
  first->next = nullptr;
  UGMemRITag* head = first;
  UGMemRITag* middle = first;
  int balance = 0;

  while (input) {
    UGMemRITag* row = input;
    input = input->next;
    row->prev = row->next = nullptr;
    buildKeys(row);

    UGMemRITag* start;
    if (evaluate(row->sortKeys[0], middle->sortKeys[0]) > 0) {
      start = middle;
      ++balance;
    } else {
      start = head;
      --balance;
    }
    if (balance <= -2) {
      if (middle->prev) middle = middle->prev;
      balance = 0;
    } else if (balance >= 2) {
      if (middle->next) middle = middle->next;
      balance = 0;
    }

    UGMemRITag* pos = start;
    bool jumping = true;
    for (;;) {
      if (jumping) {
        UGMemRITag* target = pos;
        int steps = 0;
        while (target && steps < 100) {
          target = target->next;
          ++steps;
        }
        if (!target) {
          jumping = false;
          continue;
        }
        if (less(row, target))
          jumping = false;  // go on one at a time from the jump start
        else
          pos = target;
        continue;
      }
      if (less(row, pos)) {
        row->next = pos;
        row->prev = pos->prev;
        if (pos->prev)
          pos->prev->next = row;
        else
          head = row;
        pos->prev = row;
        break;
      }
      if (!pos->next) {
        pos->next = row;
        row->prev = pos;
        break;
      }
      pos = pos->next;
    }
  }

  head->prev = before;
  if (before) before->next = head;
  LONG index = 0;
  for (UGMemRITag* row = head; row; row = row->next, ++index) {
    delete[] row->sortKeys;
    row->sortKeys = nullptr;
    if (m_ctrl) m_ctrl->OnSetSortRowInfo(row, index);
  }
  m_rowInfo = head;
  m_currentRow = 0;
  m_colInfo = head->col;
  m_currentCol = head->firstCol;
  return UG_SUCCESS;
}

int CUGMem::GetPrevNonBlankCol(int* col, LONG row) {
  if (!col || GotoRow(row) != UG_SUCCESS) return UG_ERROR;
  GotoCol(*col);
  if (!m_colInfo) return UG_ERROR;
  UGMemCITag* slot = m_colInfo;
  int at = m_currentCol;
  for (; slot && at >= 0; slot = slot->prev, --at) {
    if (at != *col && slot->cell && slot->cell->GetTextLength() > 0) {
      *col = at;
      return UG_SUCCESS;
    }
  }
  return UG_ERROR;
}
