// Symbol list controls: the report list that draws its rows with full-row selection and
// the owner-drawn list box of symbols with colours and market kinds.
#include "widgetplus/lists.h"

// ---- Report list ------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CJongmokListCtrl, CXTListCtrl)

BEGIN_MESSAGE_MAP(CJongmokListCtrl, CXTListCtrl)
END_MESSAGE_MAP()

CJongmokListCtrl::CJongmokListCtrl() = default;
CJongmokListCtrl::~CJongmokListCtrl() = default;

// Drawing runs on the GUI thread only and touches nothing shared with other windows or
// processes, so it takes no lock.
void CJongmokListCtrl::DrawItem(LPDRAWITEMSTRUCT lpDIS) {
  // An itemID of (UINT)-1 turns into -1 here and means there is no row to draw.
  if (lpDIS == nullptr || static_cast<int>(lpDIS->itemID) < 0) return;
  CDC* pDC = CDC::FromHandle(lpDIS->hDC);
  const int nItem = static_cast<int>(lpDIS->itemID);
  // Colours, background mode and clip regions change below; RestoreDC at the end undoes them all
  // together.
  const int saved = pDC->SaveDC();

  LVITEM lvi{};
  lvi.mask = LVIF_IMAGE | LVIF_STATE;
  lvi.iItem = nItem;
  // State bits outside this mask are not reported. The mask takes in selection and focus as well
  // as the overlay and state image numbers used below.
  lvi.stateMask = 0xFFFF;
  GetItem(&lvi);
  const BOOL hasFocus = GetFocus() == this;
  // A drop target is highlighted regardless of focus. A selected row needs the focus or the
  // LVS_SHOWSELALWAYS style.
  const BOOL highlight = (lvi.state & LVIS_DROPHILITED) ||
                         ((lvi.state & LVIS_SELECTED) && (hasFocus || (GetStyle() & LVS_SHOWSELALWAYS)));

  CRect rcBounds, rcLabel, rcIcon;
  GetItemRect(nItem, rcBounds, LVIR_BOUNDS);
  GetItemRect(nItem, rcLabel, LVIR_LABEL);
  GetItemRect(nItem, rcIcon, LVIR_ICON);
  CRect rcHighlight(rcBounds);
  // The highlight starts at the label, so the icons to its left keep their background.
  rcHighlight.left = rcLabel.left;
  // Text padding, two spaces wide. With a space of 3 pixels it is 6: the label is inset 3 on the
  // left and 6 on the right, further columns 6 on both sides.
  const int offset = pDC->GetTextExtent(" ", 1).cx * 2;

  if (highlight) {
    pDC->SetTextColor(::GetSysColor(COLOR_HIGHLIGHTTEXT));
    pDC->SetBkColor(::GetSysColor(COLOR_HIGHLIGHT));
    pDC->FillSolidRect(rcHighlight, ::GetSysColor(COLOR_HIGHLIGHT));
  } else {
    pDC->FillSolidRect(rcHighlight, ::GetSysColor(COLOR_WINDOW));
  }

  // The first column: state image, item image and label.
  LVCOLUMN lvc{};
  lvc.mask = LVCF_FMT | LVCF_WIDTH;
  GetColumn(0, &lvc);
  CRect rcCol(rcBounds);
  rcCol.right = rcCol.left + lvc.cx;
  {
    // SelectClipRgn copies the region, so the local object may go at the end of the block. The
    // clip keeps the icons and label of a narrow first column out of the second.
    CRgn clip;
    clip.CreateRectRgnIndirect(rcCol);
    pDC->SelectClipRgn(&clip);
  }
  // Bits 12 to 15 hold a one-based image number, with 0 for none. A state of 0x2000 gives 2, which
  // is drawn as image 1 of the list.
  const UINT stateImage = (lvi.state & LVIS_STATEIMAGEMASK) >> 12;
  if (stateImage != 0) {
    if (CImageList* states = GetImageList(LVSIL_STATE); states && states->GetSafeHandle())
      states->Draw(pDC, static_cast<int>(stateImage) - 1, CPoint(rcCol.left, rcCol.top), ILD_TRANSPARENT);
  }
  if (CImageList* images = GetImageList(LVSIL_SMALL); images && images->GetSafeHandle() && lvi.iImage >= 0) {
    // The overlay number sits in the same bits of the item state and of the draw style, so it can
    // be passed on without shifting.
    UINT style = ILD_TRANSPARENT | (lvi.state & LVIS_OVERLAYMASK);
    if (highlight) style |= ILD_BLEND50;
    images->Draw(pDC, lvi.iImage, CPoint(rcIcon.left, rcCol.top), style);
  }

  pDC->SetBkMode(TRANSPARENT);
  CString text = GetItemText(nItem, 0);
  CRect rcText(rcLabel);
  rcText.left += offset / 2;
  rcText.right -= offset;
  // DT_NOCLIP switches off clipping to the text rectangle; the region selected above still limits
  // the label to its column.
  pDC->DrawText(text, rcText, DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_NOCLIP | DT_END_ELLIPSIS);

  // The further columns.
  if (rcBounds.right < rcHighlight.right) rcBounds.right = rcHighlight.right;
  {
    // Replaces the first column's clip with the whole row; otherwise nothing in the further
    // columns would show.
    CRgn clip;
    clip.CreateRectRgnIndirect(rcBounds);
    pDC->SelectClipRgn(&clip);
  }
  // The number of columns is not asked for: the loop ends at the first index for which GetColumn
  // fails.
  for (int nCol = 1;; ++nCol) {
    LVCOLUMN col{};
    col.mask = LVCF_FMT | LVCF_WIDTH;
    if (!GetColumn(nCol, &col)) break;
    // Moves on before the test for an empty text, so a blank cell still takes up its width. With
    // widths 80 and 50 and the row at 0, column 1 runs from 80 to 130.
    rcCol.left = rcCol.right;
    rcCol.right += col.cx;
    CString sub = GetItemText(nItem, nCol);
    if (sub.IsEmpty()) continue;
    UINT justify = DT_LEFT;
    switch (col.fmt & LVCFMT_JUSTIFYMASK) {
      case LVCFMT_RIGHT: justify = DT_RIGHT; break;
      case LVCFMT_CENTER: justify = DT_CENTER; break;
      default: break;
    }
    CRect rcSub(rcCol);
    rcSub.DeflateRect(offset, 0);
    pDC->DrawText(sub, rcSub, justify | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
  }

  if ((lvi.state & LVIS_FOCUSED) && hasFocus) {
    pDC->SelectClipRgn(nullptr);
    pDC->DrawFocusRect(rcHighlight);
  }
  pDC->RestoreDC(saved);
}

// ---- Owner-drawn list box -------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CSmartListBox, CListBox)

BEGIN_MESSAGE_MAP(CSmartListBox, CListBox)
  ON_WM_DESTROY()
END_MESSAGE_MAP()

CSmartListBox::CSmartListBox() = default;

// The window is destroyed here, while this class's message map is still in force, so that
// OnDestroy runs and frees the records.
CSmartListBox::~CSmartListBox() {
  if (::IsWindow(m_hWnd)) DestroyWindow();
}

// Each row owns a heap ITEM through its item data. Yields null for a bad index, a missing window
// or a row whose data is 0, so callers must test the result.
CSmartListBox::ITEM* CSmartListBox::Record(int nIndex) const {
  if (nIndex < 0 || !::IsWindow(m_hWnd) || nIndex >= GetCount()) return nullptr;
  const DWORD_PTR data = CListBox::GetItemData(nIndex);
  if (data == static_cast<DWORD_PTR>(LB_ERR)) return nullptr;
  return reinterpret_cast<ITEM*>(data);
}

const CSmartListBox::ITEM* CSmartListBox::GetItemRecord(int nIndex) const { return Record(nIndex); }

// Plain rows get colour 0, which is black, and market kind 1.
int CSmartListBox::AddString(LPCSTR lpszText) { return AddString(lpszText, 0, 1); }

int CSmartListBox::AddString(LPCSTR lpszText, DWORD dwColor, int nMarketKind) {
  // In a sorted list the row may land anywhere, so the record goes to the returned index.
  const int index = CListBox::AddString(lpszText ? lpszText : "");
  if (index < 0) return index;
  auto* item = new ITEM;
  item->text = lpszText ? lpszText : "";
  item->color = dwColor;
  item->marketKind = nMarketKind;
  // Without a row to hold it the record would have no owner, so it is freed here.
  if (CListBox::SetItemDataPtr(index, item) == LB_ERR) delete item;
  return index;
}

int CSmartListBox::InsertString(int nIndex, LPCSTR lpszText) {
  // An index of -1 appends, so the record must go to the returned index and not to nIndex.
  const int index = CListBox::InsertString(nIndex, lpszText ? lpszText : "");
  if (index < 0) return index;
  auto* item = new ITEM;
  item->text = lpszText ? lpszText : "";
  if (CListBox::SetItemDataPtr(index, item) == LB_ERR) delete item;
  return index;
}

int CSmartListBox::DeleteString(UINT nIndex) {
  // Fetched first, because after the deletion the same index means the following row. The record
  // is freed only on success; a row that stays keeps its record.
  ITEM* item = Record(static_cast<int>(nIndex));
  const int result = CListBox::DeleteString(nIndex);
  if (result >= 0) delete item;
  return result;
}

void CSmartListBox::GetText(int nIndex, CString& rText) const {
  const ITEM* item = Record(nIndex);
  // Reads the record's text; an index without a record gives an empty string.
  rText = item ? item->text : CString();
}

int CSmartListBox::GetMarketGubun(int nIndex) const {
  const ITEM* item = Record(nIndex);
  return item ? item->marketKind : -1;
}

// Ignores case, and the first match wins when a text occurs more than once. -1 means not found.
int CSmartListBox::GetMarketGubun(CString strText) const {
  const int count = ::IsWindow(m_hWnd) ? GetCount() : 0;
  for (int i = 0; i < count; ++i) {
    const ITEM* item = Record(i);
    if (item && item->text.CompareNoCase(strText) == 0) return item->marketKind;
  }
  return -1;
}

// Compares with regard to case and starts at nStart itself, without wrapping round: in a list of
// five rows a start of 3 tests rows 3 and 4. A negative start means row 0.
int CSmartListBox::FindStringExact(int nStart, LPCSTR lpszText) const {
  const CString wanted = lpszText ? lpszText : "";
  const int count = ::IsWindow(m_hWnd) ? GetCount() : 0;
  for (int i = nStart < 0 ? 0 : nStart; i < count; ++i) {
    const ITEM* item = Record(i);
    if (item && item->text == wanted) return i;
  }
  return -1;
}

void CSmartListBox::FreeRecords() {
  const int count = GetCount();
  for (int i = 0; i < count; ++i) {
    delete Record(i);
    // The row outlives its record for a moment. Zero makes Record return null for it, where the
    // old value would point to freed memory.
    CListBox::SetItemData(i, 0);
  }
}

void CSmartListBox::ResetContent() {
  if (!::IsWindow(m_hWnd)) return;
  // Must come before the rows are removed, as the records are reachable only through them.
  FreeRecords();
  CListBox::ResetContent();
}

void CSmartListBox::OnDestroy() {
  // The window and its rows still exist during WM_DESTROY, so the records can still be reached.
  FreeRecords();
  CListBox::OnDestroy();
}

void CSmartListBox::MeasureItem(LPMEASUREITEMSTRUCT lpMIS) { lpMIS->itemHeight = 16; }

// The constant answer ranks the first item after the second whatever their texts.
int CSmartListBox::CompareItem(LPCOMPAREITEMSTRUCT) { return 1; }

void CSmartListBox::DrawItem(LPDRAWITEMSTRUCT lpDIS) {
  if (lpDIS == nullptr || static_cast<int>(lpDIS->itemID) < 0) return;
  CDC* pDC = CDC::FromHandle(lpDIS->hDC);
  const int index = static_cast<int>(lpDIS->itemID);
  const CRect rc(lpDIS->rcItem);
  const bool selected = (lpDIS->itemState & ODS_SELECTED) != 0;
  const bool disabled = (lpDIS->itemState & ODS_DISABLED) != 0;

  if (selected && (lpDIS->itemAction & (ODA_DRAWENTIRE | ODA_SELECT)))
    pDC->FillSolidRect(rc, ::GetSysColor(COLOR_HIGHLIGHT));
  else if (!selected && (lpDIS->itemAction & (ODA_DRAWENTIRE | ODA_SELECT)))
    pDC->FillSolidRect(rc, ::GetSysColor(COLOR_WINDOW));  // whole items too: no stale pixels
  if (lpDIS->itemAction & ODA_FOCUS) pDC->DrawFocusRect(rc);

  const ITEM* item = Record(index);
  const int oldMode = pDC->SetBkMode(TRANSPARENT);
  COLORREF clr;
  if (item) {
    const COLORREF c = item->color;
    // A selected row shows the inverted item colour, so red (255, 0, 0) becomes (0, 255, 255) and
    // black becomes white. Selection takes precedence over the disabled grey.
    clr = selected   ? RGB(255 - GetRValue(c), 255 - GetGValue(c), 255 - GetBValue(c))
          : disabled ? ::GetSysColor(COLOR_GRAYTEXT)
                     : c;
  } else {
    clr = selected ? ::GetSysColor(COLOR_HIGHLIGHTTEXT)
                   : disabled ? ::GetSysColor(COLOR_GRAYTEXT) : ::GetSysColor(COLOR_WINDOWTEXT);
  }
  const COLORREF oldColor = pDC->SetTextColor(clr);

  // Rows 1, 3, 5 and so on get a light stripe. It paints over the background, so it must come
  // before the lines and the text.
  if ((index % 2) == 1 && !selected) pDC->FillSolidRect(rc, RGB(0xF5, 0xF5, 0xF5));
  {
    CPen pen(PS_SOLID, 1, RGB(0xDC, 0xDC, 0xDC));
    CPen* old = pDC->SelectObject(&pen);
    pDC->MoveTo(rc.left, rc.top);
    pDC->LineTo(rc.right, rc.top);
    pDC->MoveTo(rc.left, rc.bottom - 1);
    pDC->LineTo(rc.right, rc.bottom - 1);
    // The pen must leave the device context before the block ends and deletes it.
    pDC->SelectObject(old);
  }

  CString text;
  if (item)
    text = item->text;
  else
    CListBox::GetText(index, text);
  CRect rcText(rc);
  rcText.OffsetRect(5, 2);
  UINT format = DT_SINGLELINE | DT_VCENTER;
  // Tab characters are expanded only when the list box was created with the tab stop style.
  if (GetStyle() & LBS_USETABSTOPS) format |= DT_EXPANDTABS;
  CRect measured(rcText);
  pDC->DrawText(text, measured, format | DT_CALCRECT);
  pDC->DrawText(text, rcText, format);

  pDC->SetTextColor(oldColor);
  pDC->SetBkMode(oldMode);
}
