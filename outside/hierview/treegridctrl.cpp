// The tree-grid control: items in a linked tree, the shown rows cached in order, drawn and
// hit-tested row by row under a header of the column titles.
#include <algorithm>
#include <cstdlib>

#include "hierview.h"

namespace {

constexpr int kIndent = 16;      // per level, and the button's column
constexpr int kBox = 11;         // the expand button
constexpr int kCheck = 13;       // the check box
constexpr int kImage = 16;       // an image of the list
constexpr int kPad = 4;          // text from the cell's edges
constexpr int kSizingSlack = 3;  // pixels either side of a header divider
constexpr int kWheelRows = 3;

UINT AlignOf(DWORD format) {
  if (format & TGCF_RIGHT) return DT_RIGHT;
  if (format & TGCF_CENTER) return DT_CENTER;
  return DT_LEFT;
}

}  // namespace

CTreeGridItem::Cell& CTreeGridItem::CellAt(int nColumn) {
  if (static_cast<size_t>(nColumn) >= m_cells.size()) m_cells.resize(static_cast<size_t>(nColumn) + 1);
  return m_cells[static_cast<size_t>(nColumn)];
}

const CTreeGridItem::Cell* CTreeGridItem::FindCell(int nColumn) const {
  return nColumn >= 0 && static_cast<size_t>(nColumn) < m_cells.size() ? &m_cells[static_cast<size_t>(nColumn)]
                                                                        : nullptr;
}

IMPLEMENT_DYNAMIC(CTreeGridCtrl, CWnd)

BEGIN_MESSAGE_MAP(CTreeGridCtrl, CWnd)
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
  ON_WM_SIZE()
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONDBLCLK()
  ON_WM_LBUTTONUP()
  ON_WM_MOUSEMOVE()
  ON_WM_KEYDOWN()
  ON_WM_GETDLGCODE()
  ON_WM_VSCROLL()
  ON_WM_HSCROLL()
  ON_WM_MOUSEWHEEL()
  ON_WM_SETFOCUS()
  ON_WM_KILLFOCUS()
  ON_MESSAGE(WM_SETFONT, &CTreeGridCtrl::OnSetFont)
  ON_MESSAGE(WM_GETFONT, &CTreeGridCtrl::OnGetFont)
END_MESSAGE_MAP()

CTreeGridCtrl::CTreeGridCtrl() = default;

CTreeGridCtrl::~CTreeGridCtrl() {
  for (CTreeGridItem* p = m_pFirst; p != nullptr;) {
    CTreeGridItem* next = p->m_pNext;
    FreeSubtree(p);
    p = next;
  }
}

BOOL CTreeGridCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  const LPCSTR cls = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursor(nullptr, IDC_ARROW));
  if (!CreateEx(0, cls, "", dwStyle | WS_CHILD | WS_VSCROLL | WS_HSCROLL, rect, pParentWnd, nID)) return FALSE;
  if (pParentWnd != nullptr && pParentWnd->GetFont() != nullptr) m_hFont = (HFONT)pParentWnd->GetFont()->GetSafeHandle();
  UpdateScrollBars();
  return TRUE;
}

void CTreeGridCtrl::PreSubclassWindow() {
  CWnd::PreSubclassWindow();
  ModifyStyle(0, WS_VSCROLL | WS_HSCROLL);
}

BOOL CTreeGridCtrl::PreTranslateMessage(MSG* pMsg) { return CWnd::PreTranslateMessage(pMsg); }

DWORD CTreeGridCtrl::SetStyle(DWORD dwGridStyle) {
  const DWORD previous = m_dwGridStyle;
  m_dwGridStyle = dwGridStyle;
  Changed();
  return previous;
}

void CTreeGridCtrl::SetImageList(CImageList* pImageList) {
  m_pImageList = pImageList;
  Changed();
}

LRESULT CTreeGridCtrl::OnSetFont(WPARAM wParam, LPARAM lParam) {
  m_hFont = reinterpret_cast<HFONT>(wParam);
  UpdateScrollBars();
  if (LOWORD(lParam) != 0) Invalidate(FALSE);
  return 0;
}

LRESULT CTreeGridCtrl::OnGetFont(WPARAM, LPARAM) { return reinterpret_cast<LRESULT>(m_hFont); }

CFont* CTreeGridCtrl::FontFor(bool bBold) {
  HFONT base = m_hFont != nullptr ? m_hFont : static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
  if (!bBold) return CFont::FromHandle(base);
  if (m_hBoldFrom != base || m_boldFont.GetSafeHandle() == nullptr) {
    LOGFONT lf{};
    ::GetObject(base, sizeof lf, &lf);
    lf.lfWeight = FW_BOLD;
    m_boldFont.DeleteObject();
    m_boldFont.CreateFontIndirect(&lf);
    m_hBoldFrom = base;
  }
  return &m_boldFont;
}

int CTreeGridCtrl::GetRowHeight() const {
  HFONT font = m_hFont != nullptr ? m_hFont : static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
  HDC hdc = ::GetDC(nullptr);
  HGDIOBJ old = ::SelectObject(hdc, font);
  TEXTMETRIC tm{};
  ::GetTextMetrics(hdc, &tm);
  ::SelectObject(hdc, old);
  ::ReleaseDC(nullptr, hdc);
  return std::max<int>(kImage + 2, tm.tmHeight + 4);
}

int CTreeGridCtrl::HeaderHeight() const { return GetRowHeight() + 2; }

// ---------------------------------------------------------------------------------------
// Columns.

int CTreeGridCtrl::InsertColumn(LPCSTR lpszTitle, DWORD dwFormat, int nWidth, int nMinWidth, int, int) {
  Column column;
  column.title = lpszTitle != nullptr ? lpszTitle : "";
  column.format = dwFormat;
  column.minWidth = std::max(0, nMinWidth);
  column.width = std::max(column.minWidth, nWidth);
  m_columns.push_back(column);
  const int index = static_cast<int>(m_columns.size()) - 1;
  if (nWidth < 0) SetColumnWidth(index, nWidth);
  UpdateScrollBars();
  if (GetSafeHwnd() != nullptr) Invalidate(FALSE);
  return index;
}

BOOL CTreeGridCtrl::DeleteColumn(int nColumn) {
  if (nColumn < 0 || nColumn >= GetColumnCount()) return FALSE;
  m_columns.erase(m_columns.begin() + nColumn);
  for (const CTreeGridItem* p : m_items) {
    auto* item = const_cast<CTreeGridItem*>(p);
    if (static_cast<size_t>(nColumn) < item->m_cells.size()) item->m_cells.erase(item->m_cells.begin() + nColumn);
  }
  Changed();
  return TRUE;
}

int CTreeGridCtrl::GetColumnWidth(int nColumn) const {
  return nColumn >= 0 && nColumn < GetColumnCount() ? m_columns[static_cast<size_t>(nColumn)].width : 0;
}

CString CTreeGridCtrl::GetColumnTitle(int nColumn) const {
  return nColumn >= 0 && nColumn < GetColumnCount() ? m_columns[static_cast<size_t>(nColumn)].title : CString();
}

DWORD CTreeGridCtrl::GetColumnFormat(int nColumn) const {
  return nColumn >= 0 && nColumn < GetColumnCount() ? m_columns[static_cast<size_t>(nColumn)].format : 0;
}

BOOL CTreeGridCtrl::SetColumnWidth(int nColumn, int nWidth, int, int) {
  if (nColumn < 0 || nColumn >= GetColumnCount()) return FALSE;
  Column& column = m_columns[static_cast<size_t>(nColumn)];
  if (nWidth == -1 || nWidth == -2) nWidth = FitWidth(nColumn, nWidth == -2);
  column.width = std::max(column.minWidth, std::max(0, nWidth));
  UpdateScrollBars();
  if (GetSafeHwnd() != nullptr) Invalidate(FALSE);
  return TRUE;
}

int CTreeGridCtrl::FitWidth(int nColumn, bool bTitle) {
  HDC hdc = ::GetDC(nullptr);
  CDC* dc = CDC::FromHandle(hdc);
  auto measure = [&](const CString& text, bool bold) {
    CFont* old = dc->SelectObject(FontFor(bold));
    const int width = dc->GetTextExtent(text).cx + 2 * kPad;
    dc->SelectObject(old);
    return width;
  };
  int widest = bTitle ? measure(m_columns[static_cast<size_t>(nColumn)].title, false) : 0;
  for (const CTreeGridItem* item : m_items) {
    const CTreeGridItem::Cell* cell = item->FindCell(nColumn);
    const bool bold = (cell != nullptr && cell->bold) || (nColumn == 0 && (item->m_nState & TVIS_BOLD));
    int width = measure(cell != nullptr ? cell->text : CString(), bold);
    if (nColumn == 0) width += IndentOf(item);
    widest = std::max(widest, width);
  }
  ::ReleaseDC(nullptr, hdc);
  return widest;
}

int CTreeGridCtrl::ColumnLeft(int nColumn) const {
  int x = -m_nLeft;
  for (int i = 0; i < nColumn && i < GetColumnCount(); ++i) x += m_columns[static_cast<size_t>(i)].width;
  return x;
}

// ---------------------------------------------------------------------------------------
// Items.

CTreeGridItem* CTreeGridCtrl::InsertItem(LPCSTR lpszText, CTreeGridItem* pParent, CTreeGridItem* pAfter) {
  return InsertItem(lpszText, -1, -1, pParent, pAfter);
}

CTreeGridItem* CTreeGridCtrl::InsertItem(LPCSTR lpszText, int nImage, int nSelectedImage, CTreeGridItem* pParent,
                                         CTreeGridItem* pAfter) {
  if (pParent != nullptr && !IsItem(pParent)) return nullptr;
  if (pAfter == nullptr) pAfter = TGI_LAST;
  if (pAfter != TGI_FIRST && pAfter != TGI_LAST && (!IsItem(pAfter) || pAfter->m_pParent != pParent)) return nullptr;
  auto* item = new CTreeGridItem;
  item->CellAt(0).text = lpszText != nullptr ? lpszText : "";
  item->m_nImage = nImage;
  item->m_nSelectedImage = nSelectedImage;
  item->m_pParent = pParent;
  CTreeGridItem*& first = pParent != nullptr ? pParent->m_pFirstChild : m_pFirst;
  CTreeGridItem*& last = pParent != nullptr ? pParent->m_pLastChild : m_pLast;
  CTreeGridItem* prev = pAfter == TGI_FIRST ? nullptr : pAfter == TGI_LAST ? last : pAfter;
  CTreeGridItem* next = prev != nullptr ? prev->m_pNext : first;
  item->m_pPrev = prev;
  item->m_pNext = next;
  (prev != nullptr ? prev->m_pNext : first) = item;
  (next != nullptr ? next->m_pPrev : last) = item;
  m_items.insert(item);
  Changed();
  return item;
}

void CTreeGridCtrl::Unlink(CTreeGridItem* pItem) {
  CTreeGridItem*& first = pItem->m_pParent != nullptr ? pItem->m_pParent->m_pFirstChild : m_pFirst;
  CTreeGridItem*& last = pItem->m_pParent != nullptr ? pItem->m_pParent->m_pLastChild : m_pLast;
  (pItem->m_pPrev != nullptr ? pItem->m_pPrev->m_pNext : first) = pItem->m_pNext;
  (pItem->m_pNext != nullptr ? pItem->m_pNext->m_pPrev : last) = pItem->m_pPrev;
  pItem->m_pPrev = pItem->m_pNext = nullptr;
}

void CTreeGridCtrl::FreeSubtree(CTreeGridItem* pItem) {
  for (CTreeGridItem* child = pItem->m_pFirstChild; child != nullptr;) {
    CTreeGridItem* next = child->m_pNext;
    FreeSubtree(child);
    child = next;
  }
  if (m_pFocus == pItem) m_pFocus = nullptr;
  m_items.erase(pItem);
  delete pItem;
}

BOOL CTreeGridCtrl::DeleteItem(CTreeGridItem* pItem) {
  if (!IsItem(pItem)) return FALSE;
  Unlink(pItem);
  FreeSubtree(pItem);
  Changed();
  return TRUE;
}

BOOL CTreeGridCtrl::DeleteAllItems() {
  while (m_pFirst != nullptr) {
    CTreeGridItem* item = m_pFirst;
    Unlink(item);
    FreeSubtree(item);
  }
  m_nTopRow = 0;
  Changed();
  return TRUE;
}

BOOL CTreeGridCtrl::SetItemText(CTreeGridItem* pItem, LPCSTR lpszText, int nColumn) {
  if (!IsItem(pItem) || nColumn < 0 || nColumn >= std::max(1, GetColumnCount())) return FALSE;
  pItem->CellAt(nColumn).text = lpszText != nullptr ? lpszText : "";
  if (GetSafeHwnd() != nullptr) Invalidate(FALSE);
  return TRUE;
}

CString CTreeGridCtrl::GetItemText(CTreeGridItem* pItem, int nColumn) const {
  const CTreeGridItem::Cell* cell = IsItem(pItem) ? pItem->FindCell(nColumn) : nullptr;
  return cell != nullptr ? cell->text : CString();
}

BOOL CTreeGridCtrl::SetItemData(CTreeGridItem* pItem, DWORD_PTR dwData) {
  if (!IsItem(pItem)) return FALSE;
  pItem->m_data = dwData;
  return TRUE;
}

BOOL CTreeGridCtrl::SetItemData(CTreeGridItem* pItem, int nColumn, DWORD_PTR dwData) {
  if (!IsItem(pItem) || nColumn < 0 || nColumn >= std::max(1, GetColumnCount())) return FALSE;
  pItem->CellAt(nColumn).data = dwData;
  return TRUE;
}

DWORD_PTR CTreeGridCtrl::GetItemData(CTreeGridItem* pItem) const { return IsItem(pItem) ? pItem->m_data : 0; }

DWORD_PTR CTreeGridCtrl::GetItemData(CTreeGridItem* pItem, int nColumn) const {
  const CTreeGridItem::Cell* cell = IsItem(pItem) ? pItem->FindCell(nColumn) : nullptr;
  return cell != nullptr ? cell->data : 0;
}

BOOL CTreeGridCtrl::SetItemTextColor(CTreeGridItem* pItem, int nColumn, COLORREF clr) {
  if (!IsItem(pItem) || nColumn < 0 || nColumn >= std::max(1, GetColumnCount())) return FALSE;
  pItem->CellAt(nColumn).color = clr;
  if (GetSafeHwnd() != nullptr) Invalidate(FALSE);
  return TRUE;
}

COLORREF CTreeGridCtrl::GetItemTextColor(CTreeGridItem* pItem, int nColumn) const {
  const CTreeGridItem::Cell* cell = IsItem(pItem) ? pItem->FindCell(nColumn) : nullptr;
  return cell != nullptr ? cell->color : CLR_DEFAULT;
}

BOOL CTreeGridCtrl::SetItemTextBold(CTreeGridItem* pItem, int nColumn, BOOL bBold) {
  if (!IsItem(pItem) || nColumn < 0 || nColumn >= std::max(1, GetColumnCount())) return FALSE;
  pItem->CellAt(nColumn).bold = bBold != FALSE;
  if (GetSafeHwnd() != nullptr) Invalidate(FALSE);
  return TRUE;
}

BOOL CTreeGridCtrl::GetItemTextBold(CTreeGridItem* pItem, int nColumn) const {
  const CTreeGridItem::Cell* cell = IsItem(pItem) ? pItem->FindCell(nColumn) : nullptr;
  return cell != nullptr && cell->bold;
}

BOOL CTreeGridCtrl::SetItemImage(CTreeGridItem* pItem, int nImage, int nSelectedImage, int, int) {
  if (!IsItem(pItem)) return FALSE;
  pItem->m_nImage = nImage;
  pItem->m_nSelectedImage = nSelectedImage;
  if (GetSafeHwnd() != nullptr) Invalidate(FALSE);
  return TRUE;
}

BOOL CTreeGridCtrl::GetItemImage(CTreeGridItem* pItem, int& nImage, int& nSelectedImage) const {
  if (!IsItem(pItem)) return FALSE;
  nImage = pItem->m_nImage;
  nSelectedImage = pItem->m_nSelectedImage;
  return TRUE;
}

BOOL CTreeGridCtrl::SetItemState(CTreeGridItem* pItem, UINT nState, UINT nStateMask) {
  if (!IsItem(pItem)) return FALSE;
  nStateMask &= TVIS_SELECTED | TVIS_EXPANDED | TVIS_BOLD;
  pItem->m_nState = (pItem->m_nState & ~nStateMask) | (nState & nStateMask);
  Changed();
  return TRUE;
}

UINT CTreeGridCtrl::GetItemState(CTreeGridItem* pItem, UINT nStateMask) const {
  return IsItem(pItem) ? pItem->m_nState & nStateMask : 0;
}

BOOL CTreeGridCtrl::Expand(CTreeGridItem* pItem, UINT nCode, int bAll) {
  if (!IsItem(pItem)) return FALSE;
  const UINT code = nCode & TVE_TOGGLE;
  if (code == 0) return FALSE;
  const bool open = code == TVE_EXPAND || (code == TVE_TOGGLE && !(pItem->m_nState & TVIS_EXPANDED));
  auto apply = [&](auto&& self, CTreeGridItem* item) -> void {
    item->m_nState = open ? item->m_nState | TVIS_EXPANDED : item->m_nState & ~TVIS_EXPANDED;
    if (bAll)
      for (CTreeGridItem* child = item->m_pFirstChild; child != nullptr; child = child->m_pNext) self(self, child);
  };
  apply(apply, pItem);
  // The keyboard's item stays where a user sees it.
  if (!open && m_pFocus != nullptr)
    for (CTreeGridItem* p = m_pFocus->m_pParent; p != nullptr; p = p->m_pParent)
      if (p == pItem) m_pFocus = pItem;
  Changed();
  return TRUE;
}

BOOL CTreeGridCtrl::SelectItem(CTreeGridItem* pItem, int bAdd, int bNotify) {
  if (pItem != nullptr && !IsItem(pItem)) return FALSE;
  if (!bAdd || !(m_dwGridStyle & TGS_MULTISELECT))
    for (const CTreeGridItem* p : m_items) const_cast<CTreeGridItem*>(p)->m_nState &= ~TVIS_SELECTED;
  if (pItem != nullptr) {
    pItem->m_nState |= TVIS_SELECTED;
    m_pFocus = pItem;
    EnsureVisible(pItem);
  }
  Changed();
  if (bNotify) Notify(TGN_SELCHANGED, pItem, -1, pItem != nullptr ? pItem->m_nCheck : 0);
  return TRUE;
}

int CTreeGridCtrl::GetCheck(CTreeGridItem* pItem) const { return IsItem(pItem) ? pItem->m_nCheck : 0; }

BOOL CTreeGridCtrl::SetCheck(CTreeGridItem* pItem, int nCheck) { return SetCheckState(pItem, nCheck, false); }

BOOL CTreeGridCtrl::SetCheckState(CTreeGridItem* pItem, int nCheck, bool bNotify) {
  if (!IsItem(pItem)) return FALSE;
  nCheck = nCheck != 0 ? 1 : 0;
  if (pItem->m_nCheck == nCheck) return TRUE;
  pItem->m_nCheck = nCheck;
  if (GetSafeHwnd() != nullptr) Invalidate(FALSE);
  if (bNotify) Notify(TGN_CHECKCHANGED, pItem, 0, nCheck);
  return TRUE;
}

BOOL CTreeGridCtrl::EnsureVisible(CTreeGridItem* pItem) {
  if (!IsItem(pItem)) return FALSE;
  for (CTreeGridItem* p = pItem->m_pParent; p != nullptr; p = p->m_pParent) p->m_nState |= TVIS_EXPANDED;
  m_bRowsValid = false;
  const int row = RowOf(pItem);
  const int page = std::max(1, PageRows());
  if (row < m_nTopRow)
    ScrollToRow(row);
  else if (row >= m_nTopRow + page)
    ScrollToRow(row - page + 1);
  return TRUE;
}

// ---------------------------------------------------------------------------------------
// Navigation.

CTreeGridItem* CTreeGridCtrl::GetChildItem(CTreeGridItem* pItem) const {
  if (pItem == nullptr) return m_pFirst;
  return IsItem(pItem) ? pItem->m_pFirstChild : nullptr;
}

CTreeGridItem* CTreeGridCtrl::GetNextSiblingItem(CTreeGridItem* pItem) const {
  return IsItem(pItem) ? pItem->m_pNext : nullptr;
}

CTreeGridItem* CTreeGridCtrl::GetPrevSiblingItem(CTreeGridItem* pItem) const {
  return IsItem(pItem) ? pItem->m_pPrev : nullptr;
}

CTreeGridItem* CTreeGridCtrl::GetParentItem(CTreeGridItem* pItem) const {
  return IsItem(pItem) ? pItem->m_pParent : nullptr;
}

BOOL CTreeGridCtrl::ItemHasChildren(CTreeGridItem* pItem) const {
  return IsItem(pItem) && pItem->m_pFirstChild != nullptr;
}

namespace {

// The item after this one in tree order (children first).
CTreeGridItem* NextInTree(CTreeGridItem* pItem, CTreeGridItem* (*child)(CTreeGridItem*),
                          CTreeGridItem* (*next)(CTreeGridItem*), CTreeGridItem* (*parent)(CTreeGridItem*)) {
  if (CTreeGridItem* c = child(pItem)) return c;
  for (CTreeGridItem* p = pItem; p != nullptr; p = parent(p))
    if (CTreeGridItem* n = next(p)) return n;
  return nullptr;
}

}  // namespace

CTreeGridItem* CTreeGridCtrl::GetSelectedItem() const {
  POSITION pos = GetFirstSelectedItemPosition();
  return pos != nullptr ? GetNextSelectedItem(pos) : nullptr;
}

POSITION CTreeGridCtrl::GetFirstSelectedItemPosition() const {
  for (CTreeGridItem* p = m_pFirst; p != nullptr;
       p = NextInTree(p, [](CTreeGridItem* i) { return i->m_pFirstChild; }, [](CTreeGridItem* i) { return i->m_pNext; },
                      [](CTreeGridItem* i) { return i->m_pParent; }))
    if (p->m_nState & TVIS_SELECTED) return reinterpret_cast<POSITION>(p);
  return nullptr;
}

CTreeGridItem* CTreeGridCtrl::GetNextSelectedItem(POSITION& pos) const {
  auto* item = reinterpret_cast<CTreeGridItem*>(pos);
  pos = nullptr;
  if (!IsItem(item)) return nullptr;
  for (CTreeGridItem* p = item;;) {
    p = NextInTree(p, [](CTreeGridItem* i) { return i->m_pFirstChild; }, [](CTreeGridItem* i) { return i->m_pNext; },
                   [](CTreeGridItem* i) { return i->m_pParent; });
    if (p == nullptr) break;
    if (p->m_nState & TVIS_SELECTED) {
      pos = reinterpret_cast<POSITION>(p);
      break;
    }
  }
  return item;
}

const std::vector<CTreeGridItem*>& CTreeGridCtrl::Rows() const {
  if (m_bRowsValid) return m_rows;
  m_rows.clear();
  auto add = [&](auto&& self, CTreeGridItem* first) -> void {
    for (CTreeGridItem* p = first; p != nullptr; p = p->m_pNext) {
      m_rows.push_back(p);
      if (p->m_nState & TVIS_EXPANDED) self(self, p->m_pFirstChild);
    }
  };
  add(add, m_pFirst);
  m_bRowsValid = true;
  return m_rows;
}

int CTreeGridCtrl::RowOf(const CTreeGridItem* pItem) const {
  const auto& rows = Rows();
  auto it = std::find(rows.begin(), rows.end(), pItem);
  return it != rows.end() ? static_cast<int>(it - rows.begin()) : -1;
}

int CTreeGridCtrl::GetVisibleCount() const { return static_cast<int>(Rows().size()); }

CTreeGridItem* CTreeGridCtrl::GetNextVisibleItem(CTreeGridItem* pItem) const {
  if (pItem == nullptr) return Rows().empty() ? nullptr : Rows().front();
  const int row = RowOf(pItem);
  return row >= 0 && row + 1 < GetVisibleCount() ? Rows()[static_cast<size_t>(row) + 1] : nullptr;
}

int CTreeGridCtrl::Depth(const CTreeGridItem* pItem) const {
  int depth = 0;
  for (const CTreeGridItem* p = pItem->m_pParent; p != nullptr; p = p->m_pParent) ++depth;
  return depth;
}

// The x of the first column's text (or its check box, or image) from the column's left.
int CTreeGridCtrl::IndentOf(const CTreeGridItem* pItem) const {
  const bool rootButtons = (m_dwGridStyle & TGS_LINESATROOT) != 0;
  int x = (Depth(pItem) + (rootButtons ? 1 : 0)) * kIndent + 2;
  if (m_dwGridStyle & TGS_CHECKBOXES) x += kCheck + 3;
  if (m_pImageList != nullptr && (pItem->m_nImage >= 0 || pItem->m_nSelectedImage >= 0)) x += kImage + 2;
  return x;
}

void CTreeGridCtrl::Changed() {
  m_bRowsValid = false;
  if (GetSafeHwnd() == nullptr) return;
  UpdateScrollBars();
  Invalidate(FALSE);
}

// ---------------------------------------------------------------------------------------
// Scrolling.

int CTreeGridCtrl::PageRows() const {
  if (GetSafeHwnd() == nullptr) return 0;
  CRect client;
  GetClientRect(&client);
  return std::max(0, (client.Height() - HeaderHeight()) / GetRowHeight());
}

void CTreeGridCtrl::UpdateScrollBars() {
  if (GetSafeHwnd() == nullptr) return;
  const int rows = GetVisibleCount();
  const int page = PageRows();
  m_nTopRow = std::max(0, std::min(m_nTopRow, rows - std::max(1, page)));
  SCROLLINFO si{};
  si.cbSize = sizeof si;
  si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
  si.nMin = 0;
  si.nMax = rows > 0 ? rows - 1 : 0;
  si.nPage = static_cast<UINT>(std::max(0, page));
  si.nPos = m_nTopRow;
  ::SetScrollInfo(m_hWnd, SB_VERT, &si, TRUE);
  CRect client;
  GetClientRect(&client);
  int total = 0;
  for (const Column& c : m_columns) total += c.width;
  m_nLeft = std::max(0, std::min(m_nLeft, total - client.Width()));
  si.nMax = total > 0 ? total - 1 : 0;
  si.nPage = static_cast<UINT>(std::max(0, static_cast<int>(client.Width())));
  si.nPos = m_nLeft;
  ::SetScrollInfo(m_hWnd, SB_HORZ, &si, TRUE);
}

void CTreeGridCtrl::ScrollToRow(int nTop) {
  const int most = std::max(0, GetVisibleCount() - std::max(1, PageRows()));
  nTop = std::max(0, std::min(nTop, most));
  if (nTop == m_nTopRow) return;
  m_nTopRow = nTop;
  if (GetSafeHwnd() == nullptr) return;
  ::SetScrollPos(m_hWnd, SB_VERT, m_nTopRow, TRUE);
  Invalidate(FALSE);
}

void CTreeGridCtrl::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar*) {
  const int page = std::max(1, PageRows());
  switch (nSBCode) {
    case SB_LINEUP: ScrollToRow(m_nTopRow - 1); break;
    case SB_LINEDOWN: ScrollToRow(m_nTopRow + 1); break;
    case SB_PAGEUP: ScrollToRow(m_nTopRow - page); break;
    case SB_PAGEDOWN: ScrollToRow(m_nTopRow + page); break;
    case SB_TOP: ScrollToRow(0); break;
    case SB_BOTTOM: ScrollToRow(GetVisibleCount()); break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: ScrollToRow(static_cast<int>(nPos)); break;
    default: break;
  }
}

void CTreeGridCtrl::OnHScroll(UINT nSBCode, UINT nPos, CScrollBar*) {
  CRect client;
  GetClientRect(&client);
  int left = m_nLeft;
  switch (nSBCode) {
    case SB_LINELEFT: left -= 16; break;
    case SB_LINERIGHT: left += 16; break;
    case SB_PAGELEFT: left -= client.Width(); break;
    case SB_PAGERIGHT: left += client.Width(); break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: left = static_cast<int>(nPos); break;
    default: return;
  }
  m_nLeft = std::max(0, left);
  UpdateScrollBars();
  Invalidate(FALSE);
}

BOOL CTreeGridCtrl::OnMouseWheel(UINT, short zDelta, CPoint) {
  ScrollToRow(m_nTopRow - zDelta / WHEEL_DELTA * kWheelRows);
  return TRUE;
}

void CTreeGridCtrl::OnSize(UINT nType, int cx, int cy) {
  CWnd::OnSize(nType, cx, cy);
  UpdateScrollBars();
  Invalidate(FALSE);
}

// ---------------------------------------------------------------------------------------
// Hit testing.

CTreeGridItem* CTreeGridCtrl::HitTestPart(CPoint point, int* pColumn, Part* pPart) const {
  if (pColumn != nullptr) *pColumn = -1;
  if (pPart != nullptr) *pPart = Part::None;
  const int header = HeaderHeight();
  if (point.y < header) return nullptr;
  const int row = m_nTopRow + (point.y - header) / GetRowHeight();
  const auto& rows = Rows();
  if (row < 0 || row >= static_cast<int>(rows.size())) return nullptr;
  CTreeGridItem* item = rows[static_cast<size_t>(row)];
  int column = -1;
  for (int i = 0; i < GetColumnCount(); ++i)
    if (point.x >= ColumnLeft(i) && point.x < ColumnLeft(i + 1)) column = i;
  if (GetColumnCount() == 0) column = 0;
  if (pColumn != nullptr) *pColumn = column;
  if (pPart != nullptr && column >= 0) {
    *pPart = Part::Cell;
    if (column == 0) {
      const int x = point.x - ColumnLeft(0);
      const bool rootButtons = (m_dwGridStyle & TGS_LINESATROOT) != 0;
      const int depth = Depth(item) + (rootButtons ? 1 : 0);
      const int buttonLeft = (depth - 1) * kIndent;
      if ((m_dwGridStyle & TGS_HASBUTTONS) && item->m_pFirstChild != nullptr && depth > 0 && x >= buttonLeft &&
          x < buttonLeft + kIndent)
        *pPart = Part::Button;
      const int checkLeft = depth * kIndent + 2;
      if ((m_dwGridStyle & TGS_CHECKBOXES) && x >= checkLeft && x < checkLeft + kCheck) *pPart = Part::Check;
    }
  }
  return item;
}

CTreeGridItem* CTreeGridCtrl::HitTest(CPoint point, int* pColumn) const { return HitTestPart(point, pColumn, nullptr); }

BOOL CTreeGridCtrl::GetItemRect(CTreeGridItem* pItem, int nColumn, LPRECT lpRect) const {
  if (!IsItem(pItem) || lpRect == nullptr || nColumn < 0 || nColumn >= std::max(1, GetColumnCount())) return FALSE;
  const int row = RowOf(pItem);
  if (row < m_nTopRow) return FALSE;
  const int top = HeaderHeight() + (row - m_nTopRow) * GetRowHeight();
  const int width = GetColumnCount() > 0 ? GetColumnWidth(nColumn) : 100;
  *lpRect = CRect(ColumnLeft(nColumn), top, ColumnLeft(nColumn) + width, top + GetRowHeight());
  return TRUE;
}

// ---------------------------------------------------------------------------------------
// Input.

void CTreeGridCtrl::Notify(UINT nCode, CTreeGridItem* pItem, int nColumn, int nCheck) {
  CWnd* target = m_pMsgSender != nullptr && ::IsWindow(m_pMsgSender->GetSafeHwnd()) ? m_pMsgSender : GetParent();
  if (target == nullptr || GetSafeHwnd() == nullptr) return;
  NMTREEGRID nm{};
  nm.hdr.hwndFrom = m_hWnd;
  nm.hdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID());
  nm.hdr.code = nCode;
  nm.pItem = pItem;
  nm.nColumn = nColumn;
  nm.nCheck = nCheck;
  target->SendMessage(WM_NOTIFY, nm.hdr.idFrom, reinterpret_cast<LPARAM>(&nm));
}

void CTreeGridCtrl::OnLButtonDown(UINT nFlags, CPoint point) {
  SetFocus();
  if (point.y < HeaderHeight()) {
    // A divider of the header: the column's width follows the mouse.
    for (int i = 0; i < GetColumnCount(); ++i)
      if (std::abs(point.x - ColumnLeft(i + 1)) <= kSizingSlack) {
        m_nSizing = i;
        m_nSizingFrom = ColumnLeft(i);
        SetCapture();
        return;
      }
    return;
  }
  int column = -1;
  Part part = Part::None;
  CTreeGridItem* item = HitTestPart(point, &column, &part);
  if (item == nullptr) return;
  if (part == Part::Button) {
    Expand(item, TVE_TOGGLE);
    return;
  }
  if (part == Part::Check) {
    SetCheckState(item, item->m_nCheck ? 0 : 1, true);
    return;
  }
  const bool add = (nFlags & MK_CONTROL) != 0 && (m_dwGridStyle & TGS_MULTISELECT) != 0;
  if (add && (item->m_nState & TVIS_SELECTED)) {
    item->m_nState &= ~TVIS_SELECTED;
    Changed();
    Notify(TGN_SELCHANGED, GetSelectedItem(), column, 0);
    return;
  }
  const bool was = (item->m_nState & TVIS_SELECTED) != 0 && GetSelectedItem() == item;
  SelectItem(item, add, FALSE);
  if (!was || add) Notify(TGN_SELCHANGED, item, column, item->m_nCheck);
}

void CTreeGridCtrl::OnLButtonDblClk(UINT nFlags, CPoint point) {
  int column = -1;
  Part part = Part::None;
  CTreeGridItem* item = HitTestPart(point, &column, &part);
  if (item == nullptr || part == Part::Button || part == Part::Check) {
    OnLButtonDown(nFlags, point);
    return;
  }
  if (!(item->m_nState & TVIS_SELECTED)) SelectItem(item, FALSE, TRUE);
  Notify(TGN_DBLCLK, item, column, item->m_nCheck);
}

void CTreeGridCtrl::OnLButtonUp(UINT, CPoint) {
  if (m_nSizing >= 0) {
    m_nSizing = -1;
    ReleaseCapture();
  }
}

void CTreeGridCtrl::OnMouseMove(UINT nFlags, CPoint point) {
  if (m_nSizing < 0 || !(nFlags & MK_LBUTTON)) return;
  m_columns[static_cast<size_t>(m_nSizing)].width =
      std::max(m_columns[static_cast<size_t>(m_nSizing)].minWidth, std::max(0, static_cast<int>(point.x) - m_nSizingFrom));
  UpdateScrollBars();
  Invalidate(FALSE);
}

UINT CTreeGridCtrl::OnGetDlgCode() { return DLGC_WANTARROWS | DLGC_WANTCHARS; }

void CTreeGridCtrl::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
  const auto& rows = Rows();
  if (rows.empty()) return;
  CTreeGridItem* focus = IsItem(m_pFocus) && RowOf(m_pFocus) >= 0 ? m_pFocus : GetSelectedItem();
  int row = focus != nullptr ? RowOf(focus) : -1;
  const int last = static_cast<int>(rows.size()) - 1;
  const int page = std::max(1, PageRows());
  int target = row;
  switch (nChar) {
    case VK_UP: target = row < 0 ? 0 : row - 1; break;
    case VK_DOWN: target = row + 1; break;
    case VK_PRIOR: target = row - page; break;
    case VK_NEXT: target = row + page; break;
    case VK_HOME: target = 0; break;
    case VK_END: target = last; break;
    case VK_LEFT:
      if (focus == nullptr) return;
      if ((focus->m_nState & TVIS_EXPANDED) && focus->m_pFirstChild != nullptr) {
        Expand(focus, TVE_COLLAPSE);
        return;
      }
      if (focus->m_pParent == nullptr) return;
      target = RowOf(focus->m_pParent);
      break;
    case VK_RIGHT:
      if (focus == nullptr || focus->m_pFirstChild == nullptr) return;
      if (!(focus->m_nState & TVIS_EXPANDED)) {
        Expand(focus, TVE_EXPAND);
        return;
      }
      target = row + 1;
      break;
    case VK_SPACE:
      if (focus != nullptr && (m_dwGridStyle & TGS_CHECKBOXES)) SetCheckState(focus, focus->m_nCheck ? 0 : 1, true);
      return;
    case VK_RETURN:
      if (focus != nullptr) Notify(TGN_DBLCLK, focus, 0, focus->m_nCheck);
      return;
    default:
      CWnd::OnKeyDown(nChar, nRepCnt, nFlags);
      return;
  }
  target = std::max(0, std::min(target, last));
  if (target == row) return;
  SelectItem(rows[static_cast<size_t>(target)], FALSE, TRUE);
}

void CTreeGridCtrl::OnSetFocus(CWnd* pOldWnd) {
  CWnd::OnSetFocus(pOldWnd);
  Invalidate(FALSE);
}

void CTreeGridCtrl::OnKillFocus(CWnd* pNewWnd) {
  CWnd::OnKillFocus(pNewWnd);
  Invalidate(FALSE);
}

// ---------------------------------------------------------------------------------------
// Drawing.

BOOL CTreeGridCtrl::OnEraseBkgnd(CDC*) { return TRUE; }

void CTreeGridCtrl::OnPaint() {
  CPaintDC paint(this);
  CRect client;
  GetClientRect(&client);
  CDC dc;
  dc.CreateCompatibleDC(&paint);
  CBitmap bitmap;
  bitmap.CreateCompatibleBitmap(&paint, std::max(1, client.Width()), std::max(1, client.Height()));
  CBitmap* oldBitmap = dc.SelectObject(&bitmap);
  dc.FillSolidRect(&client, ::GetSysColor(COLOR_WINDOW));
  dc.SetBkMode(TRANSPARENT);
  CFont* oldFont = dc.SelectObject(FontFor(false));

  // The header.
  const int header = HeaderHeight();
  dc.FillSolidRect(0, 0, client.Width(), header, ::GetSysColor(COLOR_BTNFACE));
  for (int i = 0; i < GetColumnCount(); ++i) {
    const Column& column = m_columns[static_cast<size_t>(i)];
    CRect cell(ColumnLeft(i), 0, ColumnLeft(i + 1), header);
    if (cell.right <= 0 || cell.left >= client.right) continue;
    dc.Draw3dRect(&cell, ::GetSysColor(COLOR_BTNHIGHLIGHT), ::GetSysColor(COLOR_BTNSHADOW));
    CRect text = cell;
    text.DeflateRect(kPad, 0);
    dc.SetTextColor(::GetSysColor(COLOR_BTNTEXT));
    dc.DrawText(column.title, &text, AlignOf(column.format) | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX);
  }

  const auto& rows = Rows();
  const int height = GetRowHeight();
  int y = header;
  for (size_t r = static_cast<size_t>(m_nTopRow); r < rows.size() && y < client.bottom; ++r, y += height)
    DrawRow(dc, rows[r], y, client);

  paint.BitBlt(0, 0, client.Width(), client.Height(), &dc, 0, 0, SRCCOPY);
  dc.SelectObject(oldFont);
  dc.SelectObject(oldBitmap);
}

void CTreeGridCtrl::DrawRow(CDC& dc, CTreeGridItem* pItem, int y, const CRect& client) {
  const int height = GetRowHeight();
  const bool selected = (pItem->m_nState & TVIS_SELECTED) != 0;
  const bool focused = ::GetFocus() == m_hWnd;
  const COLORREF selBack = focused ? ::GetSysColor(COLOR_HIGHLIGHT) : ::GetSysColor(COLOR_BTNFACE);
  const COLORREF selText = focused ? ::GetSysColor(COLOR_HIGHLIGHTTEXT) : ::GetSysColor(COLOR_WINDOWTEXT);
  const int columns = std::max(1, GetColumnCount());
  const int right = GetColumnCount() > 0 ? ColumnLeft(GetColumnCount()) : client.right;
  if (selected && (m_dwGridStyle & TGS_FULLROWSELECT)) dc.FillSolidRect(ColumnLeft(0), y, right - ColumnLeft(0), height, selBack);
  CPen gridPen(PS_SOLID, 1, ::GetSysColor(COLOR_BTNFACE));
  CPen* oldPen = dc.SelectObject(&gridPen);
  for (int c = 0; c < columns; ++c) {
    const int left = ColumnLeft(c);
    const int width = GetColumnCount() > 0 ? GetColumnWidth(c) : client.Width();
    if (left >= client.right || left + width <= 0) continue;
    CRect cell(left, y, left + width, y + height);
    const CTreeGridItem::Cell* data = pItem->FindCell(c);
    int textLeft = cell.left + kPad;
    if (c == 0) {
      const bool rootButtons = (m_dwGridStyle & TGS_LINESATROOT) != 0;
      const int depth = Depth(pItem) + (rootButtons ? 1 : 0);
      int x = cell.left + depth * kIndent;
      const int mid = y + height / 2;
      if ((m_dwGridStyle & TGS_HASLINES) && depth > 0) {
        CPen dots(PS_DOT, 1, ::GetSysColor(COLOR_GRAYTEXT));
        CPen* before = dc.SelectObject(&dots);
        const int lx = x - kIndent / 2;
        // The first item of all starts its line at its middle.
        dc.MoveTo(lx, pItem->m_pPrev == nullptr && pItem->m_pParent == nullptr ? mid : y);
        dc.LineTo(lx, pItem->m_pNext != nullptr ? y + height : mid);
        dc.LineTo(x, mid);
        // The lines of the ancestors that have siblings below go on through the row.
        int level = depth - 1;
        for (const CTreeGridItem* p = pItem->m_pParent; p != nullptr && level > 0; p = p->m_pParent, --level) {
          if (p->m_pNext == nullptr) continue;
          const int ax = cell.left + level * kIndent - kIndent / 2;
          dc.MoveTo(ax, y);
          dc.LineTo(ax, y + height);
        }
        dc.SelectObject(before);
      }
      if ((m_dwGridStyle & TGS_HASBUTTONS) && pItem->m_pFirstChild != nullptr && depth > 0) {
        CRect box(x - kIndent / 2 - kBox / 2, mid - kBox / 2, x - kIndent / 2 + kBox / 2 + 1, mid + kBox / 2 + 1);
        dc.FillSolidRect(&box, ::GetSysColor(COLOR_WINDOW));
        dc.Draw3dRect(&box, ::GetSysColor(COLOR_BTNSHADOW), ::GetSysColor(COLOR_BTNSHADOW));
        CPen sign(PS_SOLID, 1, ::GetSysColor(COLOR_WINDOWTEXT));
        CPen* before = dc.SelectObject(&sign);
        const int cx = box.left + box.Width() / 2;
        dc.MoveTo(box.left + 2, mid);
        dc.LineTo(box.right - 2, mid);
        if (!(pItem->m_nState & TVIS_EXPANDED)) {
          dc.MoveTo(cx, box.top + 2);
          dc.LineTo(cx, box.bottom - 2);
        }
        dc.SelectObject(before);
      }
      x += 2;
      if (m_dwGridStyle & TGS_CHECKBOXES) {
        CRect box(x, mid - kCheck / 2, x + kCheck, mid - kCheck / 2 + kCheck);
        dc.FillSolidRect(&box, ::GetSysColor(COLOR_WINDOW));
        dc.Draw3dRect(&box, ::GetSysColor(COLOR_WINDOWTEXT), ::GetSysColor(COLOR_WINDOWTEXT));
        if (pItem->m_nCheck) {
          CPen tick(PS_SOLID, 2, ::GetSysColor(COLOR_WINDOWTEXT));
          CPen* before = dc.SelectObject(&tick);
          dc.MoveTo(box.left + 3, box.top + 6);
          dc.LineTo(box.left + 5, box.top + 9);
          dc.LineTo(box.right - 3, box.top + 3);
          dc.SelectObject(before);
        }
        x += kCheck + 3;
      }
      const int image = selected && pItem->m_nSelectedImage >= 0 ? pItem->m_nSelectedImage : pItem->m_nImage;
      if (m_pImageList != nullptr && (pItem->m_nImage >= 0 || pItem->m_nSelectedImage >= 0)) {
        if (image >= 0) m_pImageList->Draw(&dc, image, CPoint(x, mid - kImage / 2), ILD_TRANSPARENT);
        x += kImage + 2;
      }
      textLeft = x + 2;
    }
    CRect text(textLeft, y, cell.right - kPad, y + height);
    const bool bold = (data != nullptr && data->bold) || (c == 0 && (pItem->m_nState & TVIS_BOLD));
    if (selected && !(m_dwGridStyle & TGS_FULLROWSELECT) && c == 0 && data != nullptr) {
      CFont* before = dc.SelectObject(FontFor(bold));
      const int w = std::min<int>(dc.GetTextExtent(data->text).cx + 4, cell.right - textLeft + 2);
      dc.SelectObject(before);
      dc.FillSolidRect(textLeft - 2, y + 1, std::max(0, w), height - 2, selBack);
    }
    const bool inSelection = selected && ((m_dwGridStyle & TGS_FULLROWSELECT) || c == 0);
    COLORREF color = data != nullptr && data->color != CLR_DEFAULT ? data->color : ::GetSysColor(COLOR_WINDOWTEXT);
    if (inSelection) color = selText;
    if (data != nullptr && !data->text.IsEmpty()) {
      CFont* before = dc.SelectObject(FontFor(bold));
      dc.SetTextColor(color);
      dc.DrawText(data->text, &text,
                  AlignOf(c < GetColumnCount() ? GetColumnFormat(c) : 0) | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS |
                      DT_NOPREFIX);
      dc.SelectObject(before);
    }
    if (m_dwGridStyle & TGS_VERTLINES) {
      dc.MoveTo(cell.right - 1, y);
      dc.LineTo(cell.right - 1, y + height);
    }
  }
  if (m_dwGridStyle & TGS_HORZLINES) {
    dc.MoveTo(ColumnLeft(0), y + height - 1);
    dc.LineTo(right, y + height - 1);
  }
  if (pItem == m_pFocus && ::GetFocus() == m_hWnd) {
    CRect focus(ColumnLeft(0), y, (m_dwGridStyle & TGS_FULLROWSELECT) ? right : ColumnLeft(1), y + height);
    dc.DrawFocusRect(&focus);
  }
  dc.SelectObject(oldPen);
}
