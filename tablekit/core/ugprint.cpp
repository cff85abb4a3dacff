// Printing a range of cells on pages, and the shared pointer list.
#include <algorithm>
#include <new>
#include <vector>

#include "tablekit/ugctrl.h"

// Splits a cell range into pages and prints them one at a time; a separate class keeps pointers in
// a growable array of slots. PrintInit must run first, as it computes the scale, offsets and page
// list that PrintPage reads. PrintPage walks the headings and cells of one page and passes them to
// PrintCell, which lets the cell's type draw. In the pointer list an index stays fixed while its
// entry is in use, and freed slots are filled again.
IMPLEMENT_DYNAMIC(CUGPrint, CObject)
IMPLEMENT_DYNAMIC(CUGPtrList, CObject)

// ---- Print object ---------------------------------------------------------------------------

CUGPrint::CUGPrint() = default;

CUGPrint::~CUGPrint() { ClearPages(); }

void CUGPrint::ClearPages() {
  while (m_pages) {
    Page* next = m_pages->next;
    delete m_pages;
    m_pages = next;
  }
}

int CUGPrint::PrintSetScale(int percent) {
  if (percent < 1 || percent > 5000) return 1;
  m_scale = percent;
  return 0;
}

int CUGPrint::PrintSetOption(int option, LONG value) {
  switch (option) {
    // PrintInit reserves room for the headings and PrintPage draws them, so both heading options
    // must stay unchanged between the two calls.
    case 1: m_topHeading = value ? 1 : 0; break;
    case 2: m_sideHeading = value ? 1 : 0; break;
    // Margins are in millimetres, as PrintInit subtracts them from HORZSIZE and VERTSIZE. A new
    // value takes effect at the next PrintInit.
    case 3: m_marginLeft = static_cast<int>(value); break;
    case 4: m_marginTop = static_cast<int>(value); break;
    case 5: m_marginRight = static_cast<int>(value); break;
    case 6: m_marginBottom = static_cast<int>(value); break;
    case 10: m_frame = value ? 1 : 0; break;
    default: return 0;
  }
  return 0;
}

int CUGPrint::PrintGetOption(int option, LONG* value) {
  if (!value) return 1;
  switch (option) {
    case 1: *value = m_topHeading; break;
    case 2: *value = m_sideHeading; break;
    case 3: *value = m_marginLeft; break;
    case 4: *value = m_marginTop; break;
    case 5: *value = m_marginRight; break;
    case 6: *value = m_marginBottom; break;
    case 10: *value = m_frame; break;
    default: *value = 0; return 1;
  }
  return 0;
}

// Negative columns are side headings, counted away from the cells: -1 reads m_sideHdgWidths[0] and
// -2 reads entry 1. Columns beyond the last heading have width 0. HdgRowHeight does the same for
// rows.
int CUGPrint::HdgColWidth(int col) const {
  if (col >= 0) return m_GI->ColWidth(col);
  if (col < -m_GI->m_numberSideHdgCols) return 0;
  return m_GI->m_sideHdgWidths[-col - 1];
}

int CUGPrint::HdgRowHeight(LONG row) const {
  if (row >= 0) return m_GI->RowHeight(row);
  if (row < -m_GI->m_numberTopHdgRows) return 0;
  return m_GI->m_topHdgHeights[-row - 1];
}

namespace {
// Splits [first, last] into runs whose sizes fit `room` after `base`; an item larger than
// the room gets a run of its own and is cut.
template <typename Index, typename SizeOf>
std::vector<std::pair<Index, Index>> Groups(Index first, Index last, int base, int room, SizeOf size) {
  std::vector<std::pair<Index, Index>> out;
  Index start = first;
  long long x = base;
  for (Index i = first; i <= last; ++i) {
    const int s = size(i);
    // With base 10, room 100 and three items of 40, the first two reach 90 and the third would
    // make 130, so it opens a new run at 10. The test i > start prevents an empty run.
    if (i > start && x + s > room) {
      out.emplace_back(start, i - 1);
      start = i;
      x = base;
    }
    x += s;
    // A single item of 95 after base 10 gives 105 and closes its run at once. start then lies past
    // it, so the final line adds nothing if it was the last item.
    if (x > room && i == start) {
      out.emplace_back(start, i);
      start = i + 1;
      x = base;
    }
  }
  if (start <= last) out.emplace_back(start, last);
  return out;
}
}  // namespace

// Returns the number of pages, or 0 without a device context, grid info or cells in range; the old
// pages are gone either way. The range is clamped, so columns -3 to 99 of a 10-column grid become
// 0 to 9.
int CUGPrint::PrintInit(CDC* dc, CPrintDialog*, int c1, LONG r1, int c2, LONG r2) {
  ClearPages();
  if (!dc || !m_GI) return 0;
  CUGGridInfo* gi = m_GI;
  if (c1 < 0) c1 = 0;
  if (r1 < 0) r1 = 0;
  c2 = std::min(c2, gi->m_numberCols - 1);
  r2 = std::min(r2, gi->m_numberRows - 1);
  if (c2 < c1 || r2 < r1) return 0;

  const CSize oldExt = dc->GetWindowExt();
  dc->SetMapMode(MM_ANISOTROPIC);
  m_scaledAlready = 0;
  // A window width other than 1 is taken as a scale set by the caller. It is kept, and m_divisor
  // stays 1.
  if (oldExt.cx != 1) {
    dc->SetWindowExt(oldExt);
    m_scaledAlready = 1;
  }
  const int hres = dc->GetDeviceCaps(HORZRES), vres = dc->GetDeviceCaps(VERTRES);
  const int hsize = std::max(1, dc->GetDeviceCaps(HORZSIZE)), vsize = std::max(1, dc->GetDeviceCaps(VERTSIZE));
  const double hPxPerMm = static_cast<double>(hres) / hsize, vPxPerMm = static_cast<double>(vres) / vsize;
  const double widthMm = std::max(1, hsize - m_marginLeft - m_marginRight);
  const double heightMm = std::max(1, vsize - m_marginTop - m_marginBottom);
  // The printable area in screen pixels; the heading widths are part of it (the groups
  // below start after them), so it is not reduced by them.
  const int widthPx = std::max(1, static_cast<int>(widthMm * 3.79));
  const int heightPx = std::max(1, static_cast<int>(heightMm * 3.78));
  // Device dots per screen pixel: 4800 dots over 200 mm are 24 per mm, so margins of 10 mm leave
  // 180 mm, or 4320 dots for 682 pixels, about 6.33.
  double hScale = widthMm * hPxPerMm / widthPx, vScale = heightMm * vPxPerMm / heightPx;
  double left = hPxPerMm * m_marginLeft, top = vPxPerMm * m_marginTop;
  double right = hres - hPxPerMm * m_marginRight, bottom = vres - vPxPerMm * m_marginBottom;
  m_divisor = 1;
  if (!m_scaledAlready) {
    // Here 4800 / 450 gives 10 and the scale drops to about 0.633. PrintPage makes one logical
    // unit 10 dots wide, so the printed size stays the same.
    m_divisor = std::max(1, hres / 450);
    hScale /= m_divisor;
    vScale /= m_divisor;
    left /= m_divisor;
    top /= m_divisor;
    right /= m_divisor;
    bottom /= m_divisor;
  }
  m_hScale = static_cast<float>(hScale);
  m_vScale = static_cast<float>(vScale);
  m_leftOffset = static_cast<int>(left);
  m_topOffset = static_cast<int>(top);
  m_rightLimit = static_cast<int>(right);
  m_bottomLimit = static_cast<int>(bottom);
  m_printWidth = hres / m_divisor;
  m_printHeight = vres / m_divisor;

  // Headings are repeated on each page, so their size is the base of each run.
  const auto cols = Groups<int>(c1, c2, m_sideHeading ? gi->m_sideHdgWidth : 0, widthPx,
                                [gi](int c) { return gi->ColWidth(c); });
  const auto rows = Groups<LONG>(r1, r2, m_topHeading ? gi->m_topHdgHeight : 0, heightPx,
                                 [gi](LONG r) { return gi->RowHeight(r); });
  const int groups = static_cast<int>(cols.size()), bands = static_cast<int>(rows.size());
  Page** tail = &m_pages;
  for (int b = 1; b <= bands; ++b)
    for (int g = 1; g <= groups; ++g) {
      // Pages are numbered from 1, across before down: with 3 column groups, the first page of the
      // second band is 1 + 1 * 3 = 4.
      auto* p = new Page{g + (b - 1) * groups, cols[g - 1].first, cols[g - 1].second, rows[b - 1].first,
                         rows[b - 1].second, nullptr};
      *tail = p;
      tail = &p->next;
    }
  return groups * bands;
}

int CUGPrint::GetPageRange(int page, int* startCol, LONG* startRow, int* endCol, LONG* endRow) const {
  for (Page* p = m_pages; p; p = p->next)
    if (p->page == page) {
      *startCol = p->startCol;
      *startRow = p->startRow;
      *endCol = p->endCol;
      *endRow = p->endRow;
      return 0;
    }
  return 1;
}

int CUGPrint::PrintPage(CDC* dc, int page) {
  int sc, ec;
  LONG sr, er;
  if (!dc || !m_GI || GetPageRange(page, &sc, &sr, &ec, &er) != 0) return 1;
  CUGGridInfo* gi = m_GI;
  if (!m_scaledAlready) {
    dc->SetMapMode(MM_ANISOTROPIC);
    dc->SetWindowExt(1, 1);
    dc->SetViewportExt(m_divisor, m_divisor);
  }
  const int firstCol = m_sideHeading ? -gi->m_numberSideHdgCols : sc;
  const LONG firstRow = m_topHeading ? -gi->m_numberTopHdgRows : sr;
  auto colWidth = [&](int c) { return static_cast<int>(HdgColWidth(c) * m_hScale); };
  auto rowHeight = [&](LONG r) { return static_cast<int>(HdgRowHeight(r) * m_vScale); };
  // Jumps from the last heading to the page's first cell: with 2 heading columns and a page
  // starting at column 7, the order is -2, -1, 7, 8.
  auto nextCol = [&](int c) { return c == -1 ? sc : c + 1; };
  auto nextRow = [&](LONG r) { return r == -1 ? sr : r + 1; };

  int right = m_leftOffset, bottom = m_topOffset;
  int y = m_topOffset;
  for (LONG row = firstRow; row <= er; row = nextRow(row)) {
    const int h = rowHeight(row);
    int x = m_leftOffset;
    for (int col = firstCol; col <= ec; col = nextCol(col)) {
      const int w = colWidth(col);
      RECT rect{x, y, x + w, y + h};
      if (col >= 0 && row >= 0 && gi->m_enableJoins) {
        int jc = col, jec;
        LONG jr = row, jer;
        if (m_ctrl->GetJoinRange(&jc, &jr, &jec, &jer) == UG_SUCCESS) {
          // A joined region is printed once, from its start or from the page's edge.
          const int startCol = std::max(jc, sc);
          const LONG startRow = std::max(jr, sr);
          // The other cells of the join only advance x, as the region is drawn from its first cell
          // on this page.
          if (col != startCol || row != startRow) {
            x += w;
            continue;
          }
          // Only the part on this page is added: a join over columns 3 to 6 on a page starting at
          // 5 gets the widths of 5 and 6.
          for (int c = col + 1; c <= std::min(jec, ec); ++c) rect.right += colWidth(c);
          for (LONG r = row + 1; r <= std::min(jer, er); ++r) rect.bottom += rowHeight(r);
          // The content comes from the join's own first cell, even if that lies on an earlier
          // page.
          PrintCell(dc, &rect, jc, jr);
          x += w;
          continue;
        }
      }
      PrintCell(dc, &rect, col, row);
      x += w;
    }
    right = std::max(right, x);
    y += h;
  }
  bottom = y;
  if (m_frame) {
    CPen pen(PS_SOLID, 1, RGB(0, 0, 0));
    CPen* old = dc->SelectObject(&pen);
    dc->MoveTo(m_leftOffset, m_topOffset);
    dc->LineTo(right, m_topOffset);
    dc->LineTo(right, bottom);
    dc->LineTo(m_leftOffset, bottom);
    dc->LineTo(m_leftOffset, m_topOffset);
    // The pen must be deselected before its destructor deletes it at the end of this block.
    dc->SelectObject(old);
  }
  return 0;
}

void CUGPrint::PrintCell(CDC* dc, RECT* rect, int col, LONG row) {
  CRgn clip;
  if (!m_scaledAlready) {
    // Clip regions are in device units while rect is logical, hence the factor: 12 becomes 120
    // with a divisor of 10.
    clip.CreateRectRgn(rect->left * m_divisor, rect->top * m_divisor, rect->right * m_divisor,
                       rect->bottom * m_divisor);
    dc->SelectClipRgn(&clip);
  }
  m_ctrl->GetCellIndirect(col, row, &m_cell);
  CUGCellType* type =
      m_ctrl->GetCellType(m_cell.IsPropertySet(UGCELL_CELLTYPE_SET) ? m_cell.GetCellType() : -1);
  // Keeps fonts, colours and other state set by OnPrint from carrying over to the next cell.
  const int saved = dc->SaveDC();
  type->OnPrint(dc, rect, col, row, &m_cell);
  dc->RestoreDC(saved);
  // The clip was set before SaveDC, so RestoreDC brings it back and it has to be removed here.
  if (!m_scaledAlready) dc->SelectClipRgn(nullptr);
}

// ---- Pointer list ---------------------------------------------------------------------------

CUGPtrList::~CUGPtrList() { EmptyList(); }

// Takes the first free slot and grows by 10 when there is none. Returns the slot index, or -1 with
// the list unchanged if memory runs out. The list does not own what the pointers refer to.
int CUGPtrList::AddPointer(void* pointer, unsigned long param, const RECT* extra) {
  int slot = -1;
  for (int i = 0; i < m_maxCount; ++i)
    if (!m_entries[i].used) {
      slot = i;
      break;
    }
  if (slot < 0) {
    // The trailing parentheses value-initialise the entries, so the spare slots start out unused.
    auto* grown = new (std::nothrow) Entry[static_cast<size_t>(m_maxCount) + 10]();
    if (!grown) return -1;
    for (int i = 0; i < m_maxCount; ++i) grown[i] = m_entries[i];
    delete[] m_entries;
    m_entries = grown;
    slot = m_maxCount;
    m_maxCount += 10;
  }
  m_entries[slot] = Entry{1, pointer, param, extra ? *extra : RECT{0, 0, 0, 0}};
  return slot;
}

// Null can mean a bad index, a freed slot or a stored null pointer.
void* CUGPtrList::GetPointer(int index) const {
  if (index < 0 || index >= m_maxCount || !m_entries[index].used) return nullptr;
  return m_entries[index].pointer;
}

unsigned long CUGPtrList::GetParam(int index) const {
  if (index < 0 || index >= m_maxCount) return 0;
  return m_entries[index].param;
}

int CUGPtrList::UpdateParam(int index, unsigned long param) {
  if (index < 0 || index >= m_maxCount) return 1;
  if (!m_entries[index].used) return 2;
  m_entries[index].param = param;
  return 0;
}

// AddPointer accepts duplicates; the lowest slot is reported.
int CUGPtrList::GetPointerIndex(const void* pointer) const {
  for (int i = 0; i < m_maxCount; ++i)
    if (m_entries[i].used && m_entries[i].pointer == pointer) return i;
  return -1;
}

int CUGPtrList::DeletePointer(int index) {
  if (index < 0 || index >= m_maxCount) return 1;
  // The array is not compacted, so the indices callers hold for other entries stay valid.
  m_entries[index].used = 0;
  return 0;
}

int CUGPtrList::EmptyList() {
  delete[] m_entries;
  m_entries = nullptr;
  m_maxCount = 0;
  return 0;
}

// m_maxCount is the capacity, 10 after the first add to an empty list, so used slots are counted.
// Freed slots leave gaps, so the count is no upper limit for indices.
int CUGPtrList::GetCount() const {
  int n = 0;
  for (int i = 0; i < m_maxCount; ++i) n += m_entries[i].used ? 1 : 0;
  return n;
}
