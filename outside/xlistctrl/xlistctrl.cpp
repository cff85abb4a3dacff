// The check-box cells of CXListCtrl: their state kept as the cell's text and painted as a box
// through the list view's custom drawing.
#include "xlistctrl/xlistctrl.h"

#include <algorithm>

#include "platform/afxgdi.h"

namespace {

constexpr char kTicked[] = "1";
constexpr char kEmpty[] = "0";
// boxColumns_ has one bit per column; an index of 32 or more would shift past the width of a
// 32-bit unsigned.
constexpr int kMaxColumns = 32;

}  // namespace

IMPLEMENT_DYNAMIC(CXListCtrl, CListCtrl)

BEGIN_MESSAGE_MAP(CXListCtrl, CListCtrl)
  ON_NOTIFY_REFLECT(NM_CUSTOMDRAW, &CXListCtrl::OnCustomDraw)
END_MESSAGE_MAP()

CXListCtrl::CXListCtrl() = default;
CXListCtrl::~CXListCtrl() = default;

bool CXListCtrl::IsBoxColumn(int nSubItem) const {
  return nSubItem >= 0 && nSubItem < kMaxColumns && (boxColumns_ & (1u << nSubItem)) != 0;
}

// Succeeds only for an existing cell in the first 32 columns. The state goes into the cell's text,
// from which GetCheckbox and the painting read it back.
BOOL CXListCtrl::SetCheckbox(int nItem, int nSubItem, int nCheckedState) {
  if (GetSafeHwnd() == nullptr || nItem < 0 || nItem >= GetItemCount() || nSubItem < 0 || nSubItem >= kMaxColumns)
    return FALSE;
  CHeaderCtrl* header = GetHeaderCtrl();
  if (header == nullptr || nSubItem >= header->GetItemCount()) return FALSE;
  // -1 leaves the column's bit alone, because other rows may still have boxes there.
  if (nCheckedState >= 0) boxColumns_ |= 1u << nSubItem;
  const char* text = nCheckedState > 0 ? kTicked : nCheckedState == 0 ? kEmpty : "";
  if (!SetItemText(nItem, nSubItem, text)) return FALSE;
  CRect cell;
  if (GetSubItemRect(nItem, nSubItem, LVIR_BOUNDS, cell)) InvalidateRect(&cell, FALSE);
  return TRUE;
}

int CXListCtrl::GetCheckbox(int nItem, int nSubItem) const {
  // The column test comes first, so a plain "1" in a column that never had a box stays ordinary
  // text.
  if (!IsBoxColumn(nSubItem) || GetSafeHwnd() == nullptr || nItem < 0 || nItem >= GetItemCount()) return -1;
  const CString text = GetItemText(nItem, nSubItem);
  if (text == kTicked) return 1;
  if (text == kEmpty) return 0;
  return -1;
}

CRect CXListCtrl::BoxRect(const CRect& cell) {
  // A cell 20 high gives min(13, 16) = 13, one 12 high gives 8, and one 3 high gives 0 rather than
  // a negative side.
  const int side = std::max(0, std::min(13, cell.Height() - 4));
  const int left = cell.left + (cell.Width() - side) / 2;
  const int top = cell.top + (cell.Height() - side) / 2;
  return CRect(left, top, left + side, top + side);
}

void CXListCtrl::OnCustomDraw(NMHDR* pNMHDR, LRESULT* pResult) {
  auto* draw = reinterpret_cast<NMLVCUSTOMDRAW*>(pNMHDR);
  *pResult = CDRF_DODEFAULT;
  switch (draw->nmcd.dwDrawStage) {
    case CDDS_PREPAINT:
      // Sub-item notifications arrive only when asked for stage by stage; a list without box
      // columns stops here and is drawn by default.
      if (boxColumns_ != 0) *pResult = CDRF_NOTIFYITEMDRAW;
      return;
    case CDDS_ITEMPREPAINT:
      *pResult = CDRF_NOTIFYSUBITEMDRAW;
      return;
    case CDDS_ITEMPREPAINT | CDDS_SUBITEM:
      break;
    default:
      return;
  }
  const int row = static_cast<int>(draw->nmcd.dwItemSpec);
  const int state = GetCheckbox(row, draw->iSubItem);
  // The result is still CDRF_DODEFAULT, so the control itself draws the text of a cell without a
  // box.
  if (state < 0) return;
  CDC* dc = CDC::FromHandle(draw->nmcd.hdc);
  const CRect cell(draw->nmcd.rc);
  const bool selected = (GetItemState(row, LVIS_SELECTED) & LVIS_SELECTED) != 0 &&
                        (GetExtendedStyle() & LVS_EX_FULLROWSELECT) != 0;
  COLORREF back = draw->clrTextBk;
  if (selected)
    back = ::GetSysColor(GetFocus() == this ? COLOR_HIGHLIGHT : COLOR_BTNFACE);
  else if (back == CLR_NONE || back == CLR_DEFAULT)
    back = GetBkColor();
  // The box covers only part of the cell, so the rest is filled here.
  if (back != CLR_NONE) dc->FillSolidRect(&cell, back);
  CRect box = BoxRect(cell);
  dc->DrawFrameControl(&box, DFC_BUTTON, DFCS_BUTTONCHECK | DFCS_FLAT | (state > 0 ? DFCS_CHECKED : 0));
  *pResult = CDRF_SKIPDEFAULT;
}
