// Style combos: owner-drawn line styles, line thicknesses, font faces, signal marks and
// pictures, and the plain font-size, grid-kind and figure-kind lists.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/winglobal.h"
#include "widgetlegacy/combos.h"

namespace widgetlegacy {

namespace {

// Keeps text and lines visible when a colour scheme gives both roles the same value: white on
// white, 0xFFFFFF, becomes 0x000000. The mask keeps the top byte zero, because GDI reads that byte
// of a COLORREF as a palette flag rather than as colour.
COLORREF ForeFor(COLORREF back, COLORREF fore) { return back == fore ? (~fore & 0x00FFFFFF) : fore; }

// Copies an entry's text with its terminating zero; returns its length.
int CopyEntryText(CComboBox* pCombo, int nIndex, char* lpszBuffer) {
  // No capacity is passed in, so the caller's buffer must hold the whole entry plus its
  // terminator. A null buffer gives 0, and a bad index gives 0 with an empty string in the buffer.
  if (!lpszBuffer) return 0;
  if (nIndex < 0 || nIndex >= pCombo->GetCount()) {
    lpszBuffer[0] = '\0';
    return 0;
  }
  CString text;
  pCombo->GetLBText(nIndex, text);
  std::memcpy(lpszBuffer, static_cast<LPCSTR>(text), static_cast<size_t>(text.GetLength()) + 1);
  return text.GetLength();
}

// The text is emptied first, so an index out of range yields an empty string, not the caller's old
// value.
void EntryText(CComboBox* pCombo, int nIndex, CString& strText) {
  strText.Empty();
  if (nIndex >= 0 && nIndex < pCombo->GetCount()) pCombo->GetLBText(nIndex, strText);
}

// FindString ignores case and accepts an entry that merely begins with strText, searching from the
// top. No match comes back as 0, so callers cannot tell "not found" from "first entry".
int PrefixIndex(CComboBox* pCombo, const CString& strText) {
  int index = pCombo->FindString(-1, strText);
  return index < 0 ? 0 : index;
}

}  // namespace

// ---- Owner-draw frame -----------------------------------------------------------------------

COwnerComboBox::COwnerComboBox(UINT nItemHeight) : m_nItemHeight(nItemHeight) {}
COwnerComboBox::~COwnerComboBox() = default;

// Covers combos created through Create. A style that already asks for fixed or variable owner
// drawing is kept, since the two are alternatives.
BOOL COwnerComboBox::PreCreateWindow(CREATESTRUCT& cs) {
  if (!(cs.style & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE))) cs.style |= CBS_OWNERDRAWFIXED;
  return CComboBox::PreCreateWindow(cs);
}

// A control attached to an existing window, for example one from a dialog template, never passes
// through PreCreateWindow, so the style is tested again here.
void COwnerComboBox::PreSubclassWindow() {
  DWORD style = GetStyle();
  if (!(style & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE))) ModifyStyle(0, CBS_OWNERDRAWFIXED);
  CComboBox::PreSubclassWindow();
}

// Works only for the variable-height style; otherwise it returns 0 and leaves the stored height
// alone. Existing entries are resized one by one, while entries added later get the new height
// through MeasureItem. The loop starts at 0, so the selection field, which Windows addresses as
// index -1, keeps its height.
UINT COwnerComboBox::SetReItemHeight(UINT nHeight) {
  if (!(GetStyle() & CBS_OWNERDRAWVARIABLE)) return 0;
  UINT old = m_nItemHeight;
  m_nItemHeight = nHeight;
  for (int i = 0; i < GetCount(); ++i) SetItemHeight(i, nHeight);
  return old;
}

// The entry's text stays empty; its meaning travels in the item data, which the drawing overrides
// read back. A negative result is the combo's error code, and no data is stored then.
int COwnerComboBox::AddItem(long lValue) {
  int index = AddString("");
  if (index >= 0) SetItemData(index, static_cast<DWORD_PTR>(lValue));
  return index;
}

// Windows asks a fixed-height combo for this while the window is being created, so the height has
// to be known from the constructor.
void COwnerComboBox::MeasureItem(LPMEASUREITEMSTRUCT lpMIS) { lpMIS->itemHeight = m_nItemHeight; }

// Gives about a tenth of the right-hand coordinate, truncated: 200 gives 20, and 155 gives 15 from
// 15.5. The input is the right edge, not the width, so the result equals a tenth of the width only
// when the item starts at x = 0.
int COwnerComboBox::LineMargin(int nRight) {
  float scaled = static_cast<float>(nRight * 0.9);
  return static_cast<int>(static_cast<float>(nRight) - scaled);
}

// The background is filled before the hook runs, so overrides draw only their content. MERGECOPY
// is handed on for overrides that blit a picture: it ANDs the picture with the brush selected in
// the target, and a white brush leaves the picture unchanged.
void COwnerComboBox::DrawPlain(LPDRAWITEMSTRUCT lpDIS) {
  CDC* pDC = CDC::FromHandle(lpDIS->hDC);
  COLORREF back = ::GetSysColor(COLOR_WINDOW);
  COLORREF fore = ForeFor(back, ::GetSysColor(COLOR_WINDOWTEXT));
  pDC->FillSolidRect(&lpDIS->rcItem, back);
  DrawComboBoxItem(lpDIS, back, fore, MERGECOPY);
}

// MERGEPAINT ORs the inverted picture onto the highlight fill, so white picture areas let the
// highlight show through.
void COwnerComboBox::DrawHighlight(LPDRAWITEMSTRUCT lpDIS, BOOL bFocusRect) {
  CDC* pDC = CDC::FromHandle(lpDIS->hDC);
  COLORREF back = ::GetSysColor(COLOR_HIGHLIGHT);
  COLORREF fore = ForeFor(back, ::GetSysColor(COLOR_HIGHLIGHTTEXT));
  pDC->FillSolidRect(&lpDIS->rcItem, back);
  DrawComboBoxItem(lpDIS, back, fore, MERGEPAINT);
  // DrawFocusRect works by XOR, so a second call on the same pixels would erase the frame. Filling
  // the item first gives it a fresh background each time.
  if (bFocusRect) pDC->DrawFocusRect(&lpDIS->rcItem);
}

// One action is handled per call, with a full redraw taking priority over selection and focus
// changes. Each path repaints the whole item, so nothing from the previous state has to be undone.
void COwnerComboBox::DrawItem(LPDRAWITEMSTRUCT lpDIS) {
  if (!lpDIS) return;
  const UINT action = lpDIS->itemAction;
  const BOOL selected = (lpDIS->itemState & ODS_SELECTED) != 0;
  const BOOL focused = (lpDIS->itemState & ODS_FOCUS) != 0;
  if (action & ODA_DRAWENTIRE) {
    // Selection wins over focus: a selected item gets the highlight and the focus frame, a merely
    // focused one the highlight alone.
    if (selected)
      DrawHighlight(lpDIS, TRUE);
    else if (focused)
      DrawHighlight(lpDIS, FALSE);
    else
      DrawPlain(lpDIS);
  } else if (action & ODA_SELECT) {
    if (selected)
      DrawHighlight(lpDIS, TRUE);
    else
      DrawPlain(lpDIS);
  } else if (action & ODA_FOCUS) {
    DrawHighlight(lpDIS, FALSE);
  }
}

// Hook for the item's content. Left as it is, an item shows only the background and perhaps the
// focus frame.
void COwnerComboBox::DrawComboBoxItem(LPDRAWITEMSTRUCT, COLORREF, COLORREF, DWORD) {}

// ---- Line style ---------------------------------------------------------------------------

CLineStyleComboBox::CLineStyleComboBox(UINT nItemHeight) : COwnerComboBox(nItemHeight) {}
CLineStyleComboBox::~CLineStyleComboBox() = default;

// The pen styles run from 0 to 4 without gaps, so list index and style value are the same number
// and nSel can be read as either. A value out of range selects the solid line.
void CLineStyleComboBox::RegisterDefaultItem(int nSel) {
  ResetContent();
  for (long style = PS_SOLID; style <= PS_DASHDOTDOT; ++style) AddItem(style);
  SetCurSel(nSel >= 0 && nSel < GetCount() ? nSel : 0);
}

void CLineStyleComboBox::DrawComboBoxItem(LPDRAWITEMSTRUCT lpDIS, COLORREF clrBack, COLORREF clrFore, DWORD) {
  // Windows sends itemID as -1 when the combo is empty but its field still needs drawing; there is
  // no item data to use then.
  if (static_cast<int>(lpDIS->itemID) < 0) return;
  CDC* pDC = CDC::FromHandle(lpDIS->hDC);
  const CRect rc(lpDIS->rcItem);
  const int m = LineMargin(rc.right);
  // The item data goes straight in as the pen style. The width has to stay 1, because CreatePen
  // draws dashed and dotted styles as solid at greater widths.
  CPen pen(static_cast<int>(lpDIS->itemData), 1, clrFore);
  CPen* old = pDC->SelectObject(&pen);
  // With a styled pen, opaque mode paints the gaps in the background colour set on the next line.
  int oldMode = pDC->SetBkMode(OPAQUE);
  COLORREF oldBk = pDC->SetBkColor(clrBack);
  const int y = rc.top + rc.Height() / 2;
  pDC->MoveTo(rc.left + m, y);
  pDC->LineTo(rc.right - m, y);
  pDC->SetBkColor(oldBk);
  pDC->SetBkMode(oldMode);
  // The local pen must leave the DC before its destructor runs, since GDI does not delete an
  // object that is still selected.
  pDC->SelectObject(old);
}

// ---- Line thickness -------------------------------------------------------------------------

CLineWeightComboBox::CLineWeightComboBox(UINT nItemHeight) : COwnerComboBox(nItemHeight), m_bAutoAvailable(0) {}
CLineWeightComboBox::~CLineWeightComboBox() = default;

// Entries 0 to 7 carry their own index as item data; bAuto appends a ninth with value 8. The range
// test runs after filling, so 8 is accepted as a selection only if that entry was added, and
// otherwise falls back to 0.
void CLineWeightComboBox::RegisterDefaultItem(int nSel, int bAuto) {
  ResetContent();
  for (long n = 0; n <= 7; ++n) AddItem(n);
  if (bAuto) AddItem(8);
  SetCurSel(nSel >= 0 && nSel < GetCount() ? nSel : 0);
}

void CLineWeightComboBox::DrawComboBoxItem(LPDRAWITEMSTRUCT lpDIS, COLORREF clrBack, COLORREF clrFore, DWORD) {
  if (static_cast<int>(lpDIS->itemID) < 0) return;
  CDC* pDC = CDC::FromHandle(lpDIS->hDC);
  CRect rc(lpDIS->rcItem);
  const int n = static_cast<int>(lpDIS->itemData);
  if (n == 8 && m_bAutoAvailable) {
    CFont font;
    LOGFONT lf{};
    // A negative height asks for character height without internal leading, not cell height.
    lf.lfHeight = -12;
    lf.lfWeight = FW_NORMAL;
    lf.lfCharSet = DEFAULT_CHARSET;
    // lstrcpynA cuts a long name to 31 characters and still terminates it, so the fixed face-name
    // array cannot overflow.
    lstrcpynA(lf.lfFaceName, LoadKitString(60229), LF_FACESIZE);
    font.CreateFontIndirect(&lf);
    CFont* oldFont = pDC->SelectObject(&font);
    int oldMode = pDC->SetBkMode(TRANSPARENT);
    COLORREF oldText = pDC->SetTextColor(clrFore);
    pDC->SetBkColor(clrBack);
    pDC->DrawText(LoadKitString(60255), &rc, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    pDC->SetTextColor(oldText);
    pDC->SetBkMode(oldMode);
    pDC->SelectObject(oldFont);
    return;
  }
  const int m = LineMargin(rc.right);
  CPen pen(PS_SOLID, 1, clrFore);
  CPen* old = pDC->SelectObject(&pen);
  // Thickness is built from n + 1 one-pixel lines stacked around the middle. For an item from 0 to
  // 20 and n = 3, first is 10 - 1 = 9 and rows 9 to 12 are drawn; n = 0 draws row 10 alone.
  const int first = rc.top + rc.Height() / 2 - n / 2;
  for (int k = 0; k <= n; ++k) {
    pDC->MoveTo(rc.left + m, first + k);
    pDC->LineTo(rc.right - m, first + k);
  }
  pDC->SelectObject(old);
}

// ---- Font faces -----------------------------------------------------------------------------

CFontKindComboBox::CFontKindComboBox(UINT nItemHeight)
    : COwnerComboBox(nItemHeight), m_hFontTable(::GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 1)), m_nFontCount(0) {
  // Attach hands the bitmap to the CBitmap member, which deletes it on destruction. If loading
  // fails the member stays empty, and drawing tests for that.
  if (HBITMAP bmp = LoadKitBitmap("TRUETYPEFONT")) m_bmpTrueType.Attach(bmp);
}

CFontKindComboBox::~CFontKindComboBox() { FreeTable(); }

// Resets handle and count together, so that GetRecord answers null afterwards instead of reaching
// into freed memory.
void CFontKindComboBox::FreeTable() {
  if (m_hFontTable) ::GlobalFree(m_hFontTable);
  m_hFontTable = nullptr;
  m_nFontCount = 0;
}

// Called by GDI once per font family; lParam carries the combo. Each call grows the table by one
// record, and returning 0 stops the enumeration while the records gathered so far stay in place.
int CALLBACK CFontKindComboBox::EnumProc(const LOGFONT* lplf, const TEXTMETRIC*, DWORD dwType, LPARAM lParam) {
  auto* self = reinterpret_cast<CFontKindComboBox*>(lParam);
  SIZE_T bytes = static_cast<SIZE_T>(self->m_nFontCount + 1) * sizeof(FONTKIND_RECORD);
  HGLOBAL grown = self->m_hFontTable ? ::GlobalReAlloc(self->m_hFontTable, bytes, GMEM_MOVEABLE | GMEM_ZEROINIT)
                                     : ::GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, bytes);
  // When GlobalReAlloc fails the old block is still valid, so the member is overwritten only after
  // success.
  if (!grown) return 0;
  self->m_hFontTable = grown;
  auto* records = static_cast<FONTKIND_RECORD*>(::GlobalLock(grown));
  if (!records) return 0;
  records[self->m_nFontCount].lf = *lplf;
  records[self->m_nFontCount].nFontType = static_cast<int>(dwType);
  ::GlobalUnlock(grown);
  // Counted only once the record is filled in, so the count never covers an unwritten record.
  ++self->m_nFontCount;
  return 1;
}

// Rebuilds table and list in step: enumerate, sort the table, then add the names in table order.
// The other methods use a list index directly as a table index, so the combo must not reorder its
// entries.
void CFontKindComboBox::RegisterDefaultItem(const char* lpszFaceName) {
  ResetContent();
  // The block itself is kept; the first enumeration callback resizes it to one record.
  m_nFontCount = 0;
  {
    CClientDC dc(this);
    ::EnumFontFamilies(dc.GetSafeHdc(), nullptr, reinterpret_cast<FONTENUMPROC>(&EnumProc),
                       reinterpret_cast<LPARAM>(this));
  }
  if (m_nFontCount > 0) {
    auto* records = static_cast<FONTKIND_RECORD*>(::GlobalLock(m_hFontTable));
    if (records) {
      // strcmp orders by byte value, so upper-case names come before lower-case ones. The sort
      // must finish before the loop below, which stores positions in the sorted table.
      std::qsort(records, static_cast<size_t>(m_nFontCount), sizeof(FONTKIND_RECORD), [](const void* a, const void* b) {
        const auto* x = reinterpret_cast<const unsigned char*>(static_cast<const FONTKIND_RECORD*>(a)->lf.lfFaceName);
        const auto* y = reinterpret_cast<const unsigned char*>(static_cast<const FONTKIND_RECORD*>(b)->lf.lfFaceName);
        return std::strcmp(reinterpret_cast<const char*>(x), reinterpret_cast<const char*>(y));
      });
      for (int i = 0; i < m_nFontCount; ++i) {
        int index = AddString(records[i].lf.lfFaceName);
        if (index >= 0) SetItemData(index, static_cast<DWORD_PTR>(i));
      }
      ::GlobalUnlock(m_hFontTable);
    }
  }
  // A null or unknown face name selects the first font.
  int sel = lpszFaceName ? GetFontNameToIndex(lpszFaceName) : -1;
  SetCurSel(sel >= 0 ? sel : 0);
}

// Null stands for an index out of range or a missing table. The pointer leads into the table
// itself, so it must not be kept across a RegisterDefaultItem call, which resizes and re-sorts the
// block.
const FONTKIND_RECORD* CFontKindComboBox::GetRecord(int nIndex) const {
  if (nIndex < 0 || nIndex >= m_nFontCount || !m_hFontTable) return nullptr;
  auto* records = static_cast<const FONTKIND_RECORD*>(::GlobalLock(m_hFontTable));
  if (!records) return nullptr;
  const FONTKIND_RECORD* record = records + nIndex;
  ::GlobalUnlock(m_hFontTable);  // a movable block locked once stays where it is here
  return record;
}

// Searches the table, not the list, and needs the full name, though in either case. Returns -1
// when nothing matches, unlike PrefixIndex, which returns 0.
int CFontKindComboBox::GetFontNameToIndex(CString strFaceName) {
  for (int i = 0; i < m_nFontCount; ++i) {
    const FONTKIND_RECORD* r = GetRecord(i);
    if (r && strFaceName.CompareNoCase(r->lf.lfFaceName) == 0) return i;
  }
  return -1;
}

// With a bad index strFaceName keeps its old value, so callers should set it beforehand.
void CFontKindComboBox::GetIndexToFontName(int nIndex, CString& strFaceName) {
  if (const FONTKIND_RECORD* r = GetRecord(nIndex)) strFaceName = r->lf.lfFaceName;
}

// The buffer needs room for LF_FACESIZE characters, because up to 31 are copied plus the
// terminator. With a bad index the function returns 0 and does not touch the buffer.
int CFontKindComboBox::GetIndexToFontName(int nIndex, char* lpszBuffer) {
  const FONTKIND_RECORD* r = GetRecord(nIndex);
  if (!r || !lpszBuffer) return 0;
  size_t len = strnlen(r->lf.lfFaceName, LF_FACESIZE - 1);
  std::memcpy(lpszBuffer, r->lf.lfFaceName, len);
  lpszBuffer[len] = '\0';
  return static_cast<int>(len);
}

void CFontKindComboBox::DrawComboBoxItem(LPDRAWITEMSTRUCT lpDIS, COLORREF clrBack, COLORREF clrFore, DWORD dwRop) {
  const int i = static_cast<int>(lpDIS->itemID);
  // itemID serves as the table index here. The -1 sent for an empty combo is turned away by
  // GetRecord's range check.
  const FONTKIND_RECORD* r = GetRecord(i);
  if (!r) return;
  CDC* pDC = CDC::FromHandle(lpDIS->hDC);
  const CRect rc(lpDIS->rcItem);
  CString text = CString(" ") + r->lf.lfFaceName;
  const int h = pDC->GetTextExtent(text).cy;
  const int m = LineMargin(rc.right);
  // Text height centres the row: with an item 20 high and text 16 high, it starts 2 below the top.
  CRect rcText(rc.left + m, rc.top + (rc.Height() - h) / 2, rc.right - m, rc.top + (rc.Height() - h) / 2 + h);
  // Reserves a tenth of the row for the type picture. For an item from 0 to 200 the margin is 20,
  // the row 160 wide and the box 16, so text starts at x = 36.
  int box = rcText.Width() / 10;
  const BOOL trueType = (r->nFontType & TRUETYPE_FONTTYPE) != 0;
  const BOOL inField = (lpDIS->itemState & ODS_COMBOBOXEDIT) != 0;
  // In the list, other fonts keep the empty box so that all names line up. In the closed field
  // there is nothing to line up with, so the box and the leading space are dropped.
  if (!trueType && inField) {
    box = 0;
    text = r->lf.lfFaceName;
  }
  if (trueType && box > 0 && m_bmpTrueType.GetSafeHandle()) {
    CDC mem;
    mem.CreateCompatibleDC(pDC);
    CBitmap* old = mem.SelectObject(const_cast<CBitmap*>(&m_bmpTrueType));
    BITMAP bm{};
    const_cast<CBitmap&>(m_bmpTrueType).GetBitmap(&bm);
    pDC->StretchBlt(rcText.left, rcText.top, box, rcText.Height(), &mem, 0, 0, bm.bmWidth, bm.bmHeight, dwRop);
    // A bitmap can be selected into only one DC at a time, so it is released before the memory DC
    // goes away.
    mem.SelectObject(old);
  }
  COLORREF oldText = pDC->SetTextColor(clrFore);
  COLORREF oldBk = pDC->SetBkColor(clrBack);
  pDC->TextOut(rcText.left + box, rcText.top, text);
  pDC->SetBkColor(oldBk);
  pDC->SetTextColor(oldText);
}

// ---- Signal marks ---------------------------------------------------------------------------

CSignalComboBox2::CSignalComboBox2(UINT nItemHeight) : COwnerComboBox(nItemHeight) {
  // Pairs each bitmap member with its resource id, so one loop loads them all. A failed load
  // leaves that member without a handle.
  struct {
    CBitmap* bmp;
    UINT id;
  } marks[] = {{&m_bmpArrowUp, 9183}, {&m_bmpArrowDown, 9050}, {&m_bmpTriUp, 9184},
               {&m_bmpTriDown, 9051}, {&m_bmpCircle, 9046},    {&m_bmpSquare, 9117}};
  for (auto& mark : marks)
    if (HBITMAP h = LoadKitBitmap(mark.id)) mark.bmp->Attach(h);
}

CSignalComboBox2::~CSignalComboBox2() = default;

// nSel is passed on unchecked: a value outside 0 to 3, such as -1, leaves the combo with no
// selection.
void CSignalComboBox2::RegisterDefaultItem(int nSel) {
  ResetContent();
  for (long n = 0; n <= 3; ++n) AddItem(n);
  SetCurSel(nSel);
}

void CSignalComboBox2::DrawComboBoxItem(LPDRAWITEMSTRUCT lpDIS, COLORREF clrBack, COLORREF clrFore, DWORD dwRop) {
  if (static_cast<int>(lpDIS->itemID) < 0) return;
  const int n = static_cast<int>(lpDIS->itemData);
  if (n < 0 || n > 3) return;
  // This array and the bitmap array below are both indexed by the item data, so their order must
  // change together.
  static const UINT kNames[4] = {60926, 60934, 60929, 60932};
  CBitmap* bitmaps[4] = {&m_bmpArrowUp, &m_bmpTriUp, &m_bmpCircle, &m_bmpSquare};
  CDC* pDC = CDC::FromHandle(lpDIS->hDC);
  const CRect rc(lpDIS->rcItem);
  CString text = CString(" ") + LoadKitString(kNames[n]);
  const int h = pDC->GetTextExtent(text).cy;
  const int m = LineMargin(rc.right);
  CRect rcText(rc.left + m, rc.top + (rc.Height() - h) / 2, rc.right - m, rc.top + (rc.Height() - h) / 2 + h);
  if (bitmaps[n]->GetSafeHandle()) {
    CDC mem;
    mem.CreateCompatibleDC(pDC);
    CBitmap* old = mem.SelectObject(bitmaps[n]);
    // The mark is copied unscaled, as a 20 by 20 block at the item's corner, outside the margin
    // that applies to the text.
    pDC->BitBlt(rc.left, rc.top, 20, 20, &mem, 0, 0, dwRop);
    mem.SelectObject(old);
  }
  COLORREF oldText = pDC->SetTextColor(clrFore);
  COLORREF oldBk = pDC->SetBkColor(clrBack);
  // The offset moves the text clear of the mark: for an item from 0 to 200 it is 20 + 16 + 6 = 42,
  // while the mark ends at 20.
  pDC->TextOut(rcText.left + rcText.Width() / 10 + 6, rcText.top, text);
  pDC->SetBkColor(oldBk);
  pDC->SetTextColor(oldText);
}

// ---- Pictures -------------------------------------------------------------------------------

CBitmapComboBox::CBitmapComboBox(UINT nItemHeight) : COwnerComboBox(nItemHeight), m_nPictureKind(-1) {}
CBitmapComboBox::~CBitmapComboBox() = default;

// The picture kind must be set first. While it is -1, or if nCount is not positive, the call
// returns before ResetContent and the existing entries stay.
void CBitmapComboBox::RegisterItem(int nCount, int nSel) {
  if (nCount <= 0 || m_nPictureKind == -1) return;
  ResetContent();
  for (long n = 0; n < nCount; ++n) AddItem(n);
  SetCurSel(nSel);
}

void CBitmapComboBox::DrawComboBoxItem(LPDRAWITEMSTRUCT lpDIS, COLORREF, COLORREF, DWORD) {
  if (static_cast<int>(lpDIS->itemID) < 0) return;
  CDC* pDC = CDC::FromHandle(lpDIS->hDC);
  CRect rc(lpDIS->rcItem);
  // Insets by 5% of the width and 20% of the height: a 200 by 20 item at the origin becomes 10, 4
  // to 190, 16. The circle's box below is then 9, 2 to 25, 18, which stays inside the item.
  rc.DeflateRect(rc.Width() * 5 / 100, rc.Height() * 20 / 100);
  const int n = static_cast<int>(lpDIS->itemData);
  // The outline is black unless the window background is black, where it would vanish. The inside
  // is filled white either way, so the black number below stays readable.
  COLORREF penColor = ::GetSysColor(COLOR_WINDOW) == RGB(0, 0, 0) ? RGB(255, 255, 255) : RGB(0, 0, 0);
  CBrush brush(RGB(255, 255, 255));
  CPen pen(PS_SOLID, 1, penColor);
  CBrush* oldBrush = pDC->SelectObject(&brush);
  CPen* oldPen = pDC->SelectObject(&pen);
  CRect box(rc.left - 1, rc.top - 2, rc.left - 1 + 16, rc.top - 2 + 16);
  pDC->Ellipse(&box);
  // Kind 1 shows the entry's number counted from 1, kind 0 a face; other kinds leave a bare
  // circle.
  if (m_nPictureKind == 1) {
    CString number;
    number.Format("%d", n + 1);
    int oldMode = pDC->SetBkMode(TRANSPARENT);
    COLORREF oldText = pDC->SetTextColor(RGB(0, 0, 0));
    pDC->DrawText(number, &box, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    pDC->SetTextColor(oldText);
    pDC->SetBkMode(oldMode);
  } else if (m_nPictureKind == 0) {
    const int w = box.Width(), h = box.Height();
    const int eye = pDC->IsPrinting() ? 3 : 1;
    const int ex1 = box.left + w / 3, ex2 = box.right - w / 3, ey = box.top + h / 3;
    // Ellipse leaves out the right and bottom edges, hence the extra 1: a radius of 1 gives a 3
    // pixel eye, and 3 gives 7 pixels on a printer.
    pDC->Ellipse(ex1 - eye, ey - eye, ex1 + eye + 1, ey + eye + 1);
    pDC->Ellipse(ex2 - eye, ey - eye, ex2 + eye + 1, ey + eye + 1);
    const int x1 = box.left + w / 3, x2 = box.right - w / 3, mid = (x1 + x2) / 2;
    const int my = box.top + h * 2 / 3;
    if (n == 0) {
      // Arcs run counterclockwise by default, so going from the left point to the right one draws
      // the lower half, a smile. Entry 1 gets a straight mouth, entry 2 one raised in the middle,
      // and later entries none.
      pDC->Arc(x1, my - 3, x2 + 1, my + 2, x1, my - 1, x2, my - 1);
    } else if (n == 1) {
      pDC->MoveTo(x1, my);
      pDC->LineTo(x2 + 1, my);
    } else if (n == 2) {
      pDC->MoveTo(x1, my + 1);
      pDC->LineTo(mid, my - 1);
      pDC->LineTo(x2 + 1, my + 1);
    }
  }
  pDC->SelectObject(oldPen);
  pDC->SelectObject(oldBrush);
}

// ---- Plain string combos ----------------------------------------------------------------------

CFontSizeComboBox::CFontSizeComboBox() = default;
CFontSizeComboBox::~CFontSizeComboBox() = default;

void CFontSizeComboBox::RegisterDefaultItem(long lSize) {
  ResetContent();
  for (long n = 1; n <= 50; ++n) {
    CString s;
    s.Format("%ld", n);
    AddString(s);
  }
  CString want;
  want.Format("%ld", lSize);
  // A prefix search is enough because sizes are added in ascending order: "5" meets the entry "5"
  // at index 4 before "50". A size outside 1 to 50, such as 60, finds nothing and selects the
  // first entry.
  int index = FindString(-1, want);
  SetCurSel(index >= 0 ? index : 0);
}

// An index out of range gives empty text, which atoi turns into 0; real entries start at 1, so 0
// means no size.
int CFontSizeComboBox::GetIndexToFontSize(int nIndex) {
  CString text;
  EntryText(this, nIndex, text);
  return std::atoi(text);
}

int CFontSizeComboBox::GetFontSizeToIndex(CString strText) { return PrefixIndex(this, strText); }

CGridTypeComboBox::CGridTypeComboBox() = default;
CGridTypeComboBox::~CGridTypeComboBox() = default;

// Takes its labels from resources, and their order here fixes what each index means. An index out
// of range selects the first entry.
void CGridTypeComboBox::RegisterDefaultItem(int nSel) {
  ResetContent();
  for (UINT id : {60805u, 60804u, 60807u, 60803u}) AddString(LoadKitString(id));
  SetCurSel(nSel >= 0 && nSel < GetCount() ? nSel : 0);
}

// Fills the list with fixed English words and selects by text, where a prefix in either case is
// enough. Null or unmatched text leaves nothing selected, unlike the index overload.
void CGridTypeComboBox::RegisterDefaultItem(const char* lpszText) {
  ResetContent();
  for (LPCSTR text : {"None", "Horizontal", "Vertical", "Closs"}) AddString(text);
  if (lpszText) SelectString(-1, lpszText);
}

int CGridTypeComboBox::GetGridTypeToIndex(CString strText) { return PrefixIndex(this, strText); }
void CGridTypeComboBox::GetIndexToGridType(int nIndex, CString& strText) { EntryText(this, nIndex, strText); }
int CGridTypeComboBox::GetIndexToGridType(int nIndex, char* lpszBuffer) { return CopyEntryText(this, nIndex, lpszBuffer); }

CFigureTypeComboBox::CFigureTypeComboBox() = default;
CFigureTypeComboBox::~CFigureTypeComboBox() = default;

// Selects only when the text matches the start of an entry; otherwise the freshly filled list has
// no selection.
void CFigureTypeComboBox::RegisterDefaultItem(const char* lpszText) {
  ResetContent();
  for (LPCSTR text : {"Line", "Histogram", "Point"}) AddString(text);
  if (lpszText) SelectString(-1, lpszText);
}

// Text that matches nothing yields 0, the same index as "Line".
int CFigureTypeComboBox::GetFigureTypeToIndex(CString strText) { return PrefixIndex(this, strText); }
void CFigureTypeComboBox::GetIndexToFigureType(int nIndex, CString& strText) { EntryText(this, nIndex, strText); }
int CFigureTypeComboBox::GetIndexToFigureType(int nIndex, char* lpszBuffer) {
  return CopyEntryText(this, nIndex, lpszBuffer);
}

}  // namespace widgetlegacy
