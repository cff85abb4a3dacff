// The toolkit's list, tree and date-time controls.
#include "toolkitex/xtlists.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

// ---- List ----------------------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CXTListCtrl, CListCtrl)

BEGIN_MESSAGE_MAP(CXTListCtrl, CListCtrl)
END_MESSAGE_MAP()

CXTListCtrl::CXTListCtrl() : m_nSortColumn(-1), m_bSortAscending(TRUE), m_bAutoSort(FALSE) {}

CXTListCtrl::~CXTListCtrl() = default;

int CXTListCtrl::GetColumnCount() const {
  CHeaderCtrl* header = GetHeaderCtrl();
  return header && header->GetSafeHwnd() ? header->GetItemCount() : 0;
}

void CXTListCtrl::AutoSizeColumn(int nCol) {
  int count = GetColumnCount();
  int first = nCol < 0 ? 0 : nCol, last = nCol < 0 ? count - 1 : nCol;
  for (int col = first; col <= last && col < count; ++col) {
    char heading[260] = {};
    LVCOLUMN lvc{};
    lvc.mask = LVCF_TEXT;
    lvc.pszText = heading;
    lvc.cchTextMax = sizeof heading;
    GetColumn(col, &lvc);
    int width = GetStringWidth(heading) + 16;
    for (int row = 0; row < GetItemCount(); ++row)
      width = std::max(width, GetStringWidth(GetItemText(row, col)) + (col == 0 ? 12 : 16));
    SetColumnWidth(col, width);
  }
}

void CXTListCtrl::SetExtendedListStyle(BOOL bFullRow, BOOL bGridLines) {
  DWORD style = GetExtendedStyle() & ~(LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
  if (bFullRow) style |= LVS_EX_FULLROWSELECT;
  if (bGridLines) style |= LVS_EX_GRIDLINES;
  SetExtendedStyle(style);
}

namespace {

struct Row {
  std::vector<CString> texts;
  LVITEM item;
};

// Numbers (with an optional sign, separators and a point) compare by value.
bool AsNumber(const CString& text, double& value) {
  CString t = text;
  t.Remove(',');
  t.Trim();
  if (t.IsEmpty()) return false;
  char* end = nullptr;
  value = std::strtod(t, &end);
  return end && *end == '\0';
}

}  // namespace

BOOL CXTListCtrl::SortColumn(int nCol, BOOL bAscending) {
  int cols = std::max(1, GetColumnCount());
  if (nCol < 0 || nCol >= cols) return FALSE;
  int count = GetItemCount();
  std::vector<Row> rows(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) {
    Row& r = rows[static_cast<size_t>(i)];
    for (int c = 0; c < cols; ++c) r.texts.push_back(GetItemText(i, c));
    r.item = LVITEM{};
    r.item.mask = LVIF_PARAM | LVIF_IMAGE | LVIF_STATE;
    r.item.iItem = i;
    r.item.stateMask = static_cast<UINT>(-1);
    GetItem(&r.item);
  }
  std::stable_sort(rows.begin(), rows.end(), [&](const Row& a, const Row& b) {
    const CString& x = a.texts[static_cast<size_t>(nCol)];
    const CString& y = b.texts[static_cast<size_t>(nCol)];
    double dx = 0, dy = 0;
    int cmp = AsNumber(x, dx) && AsNumber(y, dy) ? (dx < dy ? -1 : dx > dy ? 1 : 0) : x.Compare(y);
    return bAscending ? cmp < 0 : cmp > 0;
  });
  for (int i = 0; i < count; ++i) {
    Row& r = rows[static_cast<size_t>(i)];
    for (int c = 0; c < cols; ++c) SetItemText(i, c, r.texts[static_cast<size_t>(c)]);
    r.item.iItem = i;
    r.item.iSubItem = 0;
    r.item.mask = LVIF_PARAM | LVIF_IMAGE | LVIF_STATE;
    SetItem(&r.item);
  }
  m_nSortColumn = nCol;
  m_bSortAscending = bAscending;
  if (CHeaderCtrl* header = GetHeaderCtrl(); header && header->GetSafeHwnd()) {
    for (int c = 0; c < header->GetItemCount(); ++c) {
      HDITEM hdi{};
      hdi.mask = HDI_FORMAT;
      header->GetItem(c, &hdi);
      hdi.fmt &= ~(HDF_SORTUP | HDF_SORTDOWN);
      if (c == nCol) hdi.fmt |= bAscending ? HDF_SORTUP : HDF_SORTDOWN;
      header->SetItem(c, &hdi);
    }
  }
  return TRUE;
}

BOOL CXTListCtrl::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  auto* hdr = reinterpret_cast<NMHDR*>(lParam);
  CHeaderCtrl* header = GetHeaderCtrl();
  if (m_bAutoSort && hdr && header && hdr->hwndFrom == header->GetSafeHwnd() && hdr->code == HDN_ITEMCLICK) {
    int col = reinterpret_cast<NMHEADER*>(lParam)->iItem;
    SortColumn(col, col == m_nSortColumn ? !m_bSortAscending : TRUE);
  }
  return CListCtrl::OnNotify(wParam, lParam, pResult);
}

// ---- Tree ----------------------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CXTTreeCtrl, CTreeCtrl)

BEGIN_MESSAGE_MAP(CXTTreeCtrl, CTreeCtrl)
  ON_NOTIFY_REFLECT_EX(NM_CUSTOMDRAW, &CXTTreeCtrl::OnItemCustomDraw)
  ON_NOTIFY_REFLECT_EX(TVN_DELETEITEMA, &CXTTreeCtrl::OnItemDeleted)
END_MESSAGE_MAP()

CXTTreeCtrl::CXTTreeCtrl() = default;
CXTTreeCtrl::~CXTTreeCtrl() = default;

HTREEITEM CXTTreeCtrl::GetNextItemDepthFirst(HTREEITEM hItem) {
  if (!hItem) return GetRootItem();
  if (HTREEITEM child = GetChildItem(hItem)) return child;
  for (HTREEITEM cur = hItem; cur; cur = GetParentItem(cur))
    if (HTREEITEM next = GetNextSiblingItem(cur)) return next;
  return nullptr;
}

HTREEITEM CXTTreeCtrl::FindItem(LPCSTR lpszText, BOOL bCaseSensitive, HTREEITEM hParent) {
  if (!lpszText) return nullptr;
  HTREEITEM start = hParent == TVI_ROOT || hParent == nullptr ? GetRootItem() : GetChildItem(hParent);
  HTREEITEM stop = hParent == TVI_ROOT || hParent == nullptr ? nullptr : hParent;
  for (HTREEITEM item = start; item; item = GetNextItemDepthFirst(item)) {
    if (stop) {
      // Stop once the walk leaves hParent's subtree.
      HTREEITEM up = item;
      while (up && up != stop) up = GetParentItem(up);
      if (!up) break;
    }
    CString text = GetItemText(item);
    if (bCaseSensitive ? text == lpszText : text.CompareNoCase(lpszText) == 0) return item;
  }
  return nullptr;
}

HTREEITEM CXTTreeCtrl::GetLastItem(HTREEITEM hItem) {
  HTREEITEM last = hItem ? hItem : GetRootItem();
  if (!last) return nullptr;
  if (!hItem)
    while (HTREEITEM next = GetNextSiblingItem(last)) last = next;
  while (HTREEITEM child = GetChildItem(last)) {
    last = child;
    while (HTREEITEM next = GetNextSiblingItem(last)) last = next;
  }
  return last;
}

int CXTTreeCtrl::CountChildren(HTREEITEM hItem) {
  int n = 0;
  for (HTREEITEM c = GetChildItem(hItem); c; c = GetNextSiblingItem(c)) ++n;
  return n;
}

void CXTTreeCtrl::ExpandAll(HTREEITEM hItem, UINT nCode) {
  HTREEITEM first = hItem == TVI_ROOT || hItem == nullptr ? GetRootItem() : hItem;
  bool whole = hItem == TVI_ROOT || hItem == nullptr;
  for (HTREEITEM item = first; item; item = whole ? GetNextSiblingItem(item) : nullptr) {
    if (ItemHasChildren(item)) {
      Expand(item, nCode);
      for (HTREEITEM c = GetChildItem(item); c; c = GetNextSiblingItem(c)) ExpandAll(c, nCode);
    }
    if (!whole) break;
  }
}

void CXTTreeCtrl::SetItemColor(HTREEITEM hItem, COLORREF color) {
  if (!hItem) return;
  if (color == static_cast<COLORREF>(-1))
    m_itemColors.RemoveKey(hItem);
  else
    m_itemColors.SetAt(hItem, color);
  CRect rect;
  if (m_hWnd && GetItemRect(hItem, &rect, FALSE)) InvalidateRect(&rect, FALSE);
}

COLORREF CXTTreeCtrl::GetItemColor(HTREEITEM hItem) const {
  COLORREF color = 0;
  return hItem && m_itemColors.Lookup(hItem, color) ? color : static_cast<COLORREF>(-1);
}

void CXTTreeCtrl::SetItemBold(HTREEITEM hItem, BOOL bBold) { SetItemState(hItem, bBold ? TVIS_BOLD : 0, TVIS_BOLD); }

BOOL CXTTreeCtrl::GetItemBold(HTREEITEM hItem) const { return (GetItemState(hItem, TVIS_BOLD) & TVIS_BOLD) != 0; }

BOOL CXTTreeCtrl::OnItemCustomDraw(NMHDR* pNMHDR, LRESULT* pResult) {
  auto* draw = reinterpret_cast<NMTVCUSTOMDRAW*>(pNMHDR);
  if (draw->nmcd.dwDrawStage == CDDS_PREPAINT) {
    if (m_itemColors.IsEmpty()) return FALSE;  // the parent may draw its own way
    *pResult = CDRF_NOTIFYITEMDRAW;
    return TRUE;
  }
  if (draw->nmcd.dwDrawStage == CDDS_ITEMPREPAINT) {
    COLORREF color = 0;
    auto* item = reinterpret_cast<HTREEITEM>(draw->nmcd.dwItemSpec);
    const bool selected = (draw->nmcd.uItemState & CDIS_SELECTED) && ::GetFocus() == m_hWnd;
    if (!selected && m_itemColors.Lookup(item, color)) draw->clrText = color;
    *pResult = CDRF_DODEFAULT;
    return TRUE;
  }
  return FALSE;
}

BOOL CXTTreeCtrl::OnItemDeleted(NMHDR* pNMHDR, LRESULT* pResult) {
  m_itemColors.RemoveKey(reinterpret_cast<NMTREEVIEW*>(pNMHDR)->itemOld.hItem);
  *pResult = 0;
  return FALSE;
}

// ---- Date-time ---------------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CXTDateTimeCtrl, CDateTimeCtrl)

BEGIN_MESSAGE_MAP(CXTDateTimeCtrl, CDateTimeCtrl)
END_MESSAGE_MAP()

CXTDateTimeCtrl::CXTDateTimeCtrl() = default;
CXTDateTimeCtrl::~CXTDateTimeCtrl() = default;
