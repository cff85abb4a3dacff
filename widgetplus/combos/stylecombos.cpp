// Combo boxes for drawing styles: line style and weight, font face and size, grid-line
// and figure kinds.
#include <cstdlib>
#include <cstring>

#include "platform/winglobal.h"
#include "widgetplus/combos.h"

namespace {

// An item's number in the line style box is an index into this table, so the order must stay as it
// is once numbers have been stored or passed in.
const int kPenStyles[] = {PS_SOLID, PS_DASH, PS_DOT, PS_DASHDOT, PS_DASHDOTDOT};
const int kLineWeights = 8;
const char* const kGridNames[] = {"None", "Horizontal", "Vertical", "Closs"};
// Entry i is the text for grid kind i. The ids don't run in sequence, so the order of this array
// alone decides which kind a row stands for.
const UINT kGridStrings[] = {60805, 60804, 60807, 60803};
const char* const kFigureNames[] = {"Line", "Histogram", "Point"};

// The item whose text begins with the text, 0 when none.
int PrefixIndex(CComboBox& combo, const CString& text) {
  // Starting at -1 searches from the first item. The match ignores case and needs only the
  // beginning, so "vert" finds "Vertical" at index 2.
  int at = combo.FindString(-1, text);
  // Callers can pass the result straight to SetCurSel, but they can't tell a miss from a match on
  // the first item.
  return at == CB_ERR ? 0 : at;
}

// Checks the index first, so CB_ERR (-1) from an empty selection gives empty text instead of
// reaching GetLBText.
void ItemText(CComboBox& combo, int index, CString& out) {
  if (index < 0 || index >= combo.GetCount()) {
    out.Empty();
    return;
  }
  combo.GetLBText(index, out);
}

// With a null buffer this only measures, so a caller can ask for the length, add one for the
// terminator and call again. An index out of range writes just the terminator and returns 0.
int ItemText(CComboBox& combo, int index, char* buffer) {
  CString text;
  ItemText(combo, index, text);
  if (!buffer) return text.GetLength();
  std::memcpy(buffer, static_cast<LPCSTR>(text), static_cast<size_t>(text.GetLength()) + 1);
  return text.GetLength();
}

}  // namespace

// ---- COwnerComboBox ------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(COwnerComboBox, CComboBox)
END_MESSAGE_MAP()

COwnerComboBox::COwnerComboBox(UINT nItemHeight) : m_nItemHeight(nItemHeight) {}
COwnerComboBox::~COwnerComboBox() = default;

// Returns the former height, or 0 when nothing was changed. The variable owner-draw style must be
// set before the call, and only rows already in the list are resized. Later rows get the stored
// height through MeasureItem. The selection field, which Windows addresses as index -1, keeps its
// height.
UINT COwnerComboBox::SetReItemHeight(UINT nHeight) {
  if (!m_hWnd || !(GetStyle() & CBS_OWNERDRAWVARIABLE)) return 0;
  const UINT previous = m_nItemHeight;
  m_nItemHeight = nHeight;
  for (int i = 0; i < GetCount(); ++i) CComboBox::SetItemHeight(i, nHeight);
  return previous;
}

int COwnerComboBox::AddItem(long lData) {
  // The number travels in the place of the string pointer. An owner-drawn box without
  // CBS_HASSTRINGS keeps it as item data, which the line boxes read back in DrawComboBoxItem.
  return static_cast<int>(SendMessage(CB_ADDSTRING, 0, static_cast<LPARAM>(lData)));
}

// Gives the side margin, a tenth of the right edge: 200 gives 200 - 180 = 20. The argument is a
// coordinate, not a width, so the two agree only when the item starts at 0.
int COwnerComboBox::CalcRectResize(int nRight) {
  const float scaled = static_cast<float>(nRight * 0.9);
  return static_cast<int>(static_cast<float>(nRight) - scaled);
}

void COwnerComboBox::MeasureItem(LPMEASUREITEMSTRUCT lpMIS) { lpMIS->itemHeight = m_nItemHeight; }

// The base paints no content. Derived boxes have their own version, which runs after the
// background is filled and gets the colours already chosen.
void COwnerComboBox::DrawComboBoxItem(LPDRAWITEMSTRUCT, COLORREF, COLORREF, DWORD) {}

void COwnerComboBox::DrawFillRect(CDC* pDC, RECT rc, COLORREF clr) {
  CBrush brush(clr);
  pDC->FillRect(&rc, &brush);
}

// DrawFocusRect works by XOR, so a second call on the same rectangle would erase the frame.
// DrawHiliteItem calls it once, after the fill.
void COwnerComboBox::DrawFrameRect(CDC* pDC, RECT rc, COLORREF) { pDC->DrawFocusRect(&rc); }

void COwnerComboBox::DrawItemInSysColors(LPDRAWITEMSTRUCT lpDIS, int nBackIndex, int nTextIndex, DWORD dwRop) {
  const COLORREF back = ::GetSysColor(nBackIndex);
  COLORREF text = ::GetSysColor(nTextIndex);
  // Some colour schemes could make both colours equal and hide the item. Inverting the low 24 bits
  // separates them: white on white, 0x00FFFFFF, becomes black text. The mask keeps the top byte
  // zero, as a plain RGB COLORREF needs.
  if (text == back) text = ~text & 0x00FFFFFF;
  // The fill must come first, because the content is drawn over it and the raster operation may
  // combine with what is already there.
  DrawFillRect(CDC::FromHandle(lpDIS->hDC), lpDIS->rcItem, back);
  DrawComboBoxItem(lpDIS, back, text, dwRop);
}

void COwnerComboBox::DrawEntireItem(LPDRAWITEMSTRUCT lpDIS) {
  DrawItemInSysColors(lpDIS, COLOR_WINDOW, COLOR_WINDOWTEXT, MERGECOPY);
}

void COwnerComboBox::DrawSelectItem(LPDRAWITEMSTRUCT lpDIS) {
  DrawItemInSysColors(lpDIS, COLOR_HIGHLIGHT, COLOR_HIGHLIGHTTEXT, MERGEPAINT);
}

void COwnerComboBox::DrawHiliteItem(LPDRAWITEMSTRUCT lpDIS) {
  DrawSelectItem(lpDIS);
  DrawFrameRect(CDC::FromHandle(lpDIS->hDC), lpDIS->rcItem, ::GetSysColor(COLOR_HIGHLIGHT));
}

// Turns the owner-draw request into one of three looks: plain, highlighted, or highlighted with a
// focus frame. Selection wins over focus when the whole item is drawn.
void COwnerComboBox::DrawItem(LPDRAWITEMSTRUCT lpDIS) {
  switch (lpDIS->itemAction) {
    case ODA_DRAWENTIRE:
      if (lpDIS->itemState & ODS_SELECTED)
        DrawHiliteItem(lpDIS);
      else if (lpDIS->itemState & ODS_FOCUS)
        DrawSelectItem(lpDIS);
      else
        DrawEntireItem(lpDIS);
      break;
    case ODA_SELECT:
      if (lpDIS->itemState & ODS_SELECTED)
        DrawHiliteItem(lpDIS);
      else
        DrawEntireItem(lpDIS);
      break;
    case ODA_FOCUS:
      DrawSelectItem(lpDIS);
      break;
    default:
      break;
  }
}

// ---- Line style and weight ------------------------------------------------------------------

void CLineStyleComboBox::RegisterDefaultItem(int nSel) {
  const int count = static_cast<int>(sizeof kPenStyles / sizeof kPenStyles[0]);
  for (int i = 0; i < count; ++i) AddItem(i);
  // SetCurSel comes after the loop because it can only select a row that exists. A number outside
  // 0 to 4 falls back to the solid line.
  SetCurSel(nSel < 0 || nSel >= count ? 0 : nSel);
}

void CLineStyleComboBox::DrawComboBoxItem(LPDRAWITEMSTRUCT lpDIS, COLORREF clrBack, COLORREF clrText, DWORD) {
  const int style = static_cast<int>(lpDIS->itemData);
  // Windows sends itemID as an unsigned -1 for an empty box, and the cast turns that into a
  // negative number. The bound of 4 is the last index of kPenStyles.
  if (static_cast<int>(lpDIS->itemID) < 0 || style < 0 || style > 4) return;
  CDC* pDC = CDC::FromHandle(lpDIS->hDC);
  const RECT& rc = lpDIS->rcItem;
  const int c = CalcRectResize(rc.right);
  // The width stays 1 because GDI draws the dashed and dotted styles of such pens as solid once
  // they are wider.
  CPen pen(kPenStyles[style], 1, clrText);
  CPen* oldPen = pDC->SelectObject(&pen);
  // In opaque mode GDI paints the gaps of a dashed line with the background colour, so it has to
  // match the row's fill.
  const COLORREF oldBk = pDC->SetBkColor(clrBack);
  const int y = rc.top + (rc.bottom - rc.top) / 2;
  pDC->MoveTo(rc.left + c, y);
  pDC->LineTo(rc.right - c, y);
  pDC->SetBkColor(oldBk);
  // The pen must leave the DC before its destructor runs, since GDI won't delete a selected
  // object.
  pDC->SelectObject(oldPen);
}

void CLineWeightComboBox::RegisterDefaultItem(int nSel) {
  for (int i = 0; i < kLineWeights; ++i) AddItem(i);
  SetCurSel(nSel < 0 || nSel > 7 ? 0 : nSel);
}

void CLineWeightComboBox::DrawComboBoxItem(LPDRAWITEMSTRUCT lpDIS, COLORREF, COLORREF clrText, DWORD) {
  const int w = static_cast<int>(lpDIS->itemData);
  if (static_cast<int>(lpDIS->itemID) < 0 || w < 0 || w >= kLineWeights) return;
  CDC* pDC = CDC::FromHandle(lpDIS->hDC);
  const RECT& rc = lpDIS->rcItem;
  const int c = CalcRectResize(rc.right);
  CPen pen(PS_SOLID, 1, clrText);
  CPen* oldPen = pDC->SelectObject(&pen);
  // Centres a band of w + 1 rows. For an item from 0 to 20 and w = 3, r is 10 - 1 = 9 and the loop
  // draws rows 9 to 12, four pixels thick. Item 0 therefore still shows one line.
  const int r = rc.top + (rc.bottom - rc.top) / 2 - w / 2;
  for (int row = r; row <= r + w; ++row) {
    pDC->MoveTo(rc.left + c, row);
    pDC->LineTo(rc.right - c, row);
  }
  pDC->SelectObject(oldPen);
}

// ---- Font face ---------------------------------------------------------------------------

CFontKindComboBox::CFontKindComboBox(UINT nItemHeight) : COwnerComboBox(nItemHeight) {
  // Starts with room for one zeroed record, so FontEnumProc has a block to reallocate from its
  // first call on.
  m_hFonts = ::GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(WQ_FONT_RECORD));
  HINSTANCE hInst = AfxFindResourceHandle("TRUETYPEFONT", RT_BITMAP);
  // Without the bitmap the box still works: DrawBitMapItem finds no handle and draws nothing. Once
  // attached, the bitmap is deleted along with m_bmpTrueType.
  if (HBITMAP bmp = ::LoadBitmap(hInst, "TRUETYPEFONT")) m_bmpTrueType.Attach(bmp);
}

CFontKindComboBox::~CFontKindComboBox() {
  if (m_hFonts) ::GlobalFree(m_hFonts);
}

// Called by GDI for each font family found, with the combo box passed through lParam. It grows the
// table by one record per call. Returning 0 ends the enumeration, and the records gathered so far
// stay usable.
int CALLBACK CFontKindComboBox::FontEnumProc(const LOGFONTA* lf, const TEXTMETRICA*, DWORD type, LPARAM lParam) {
  auto* self = reinterpret_cast<CFontKindComboBox*>(lParam);
  // With two fonts stored, m_nFonts is 2, so the block grows to three records and the new one goes
  // in at index 2.
  const SIZE_T bytes = static_cast<SIZE_T>(self->m_nFonts + 1) * sizeof(WQ_FONT_RECORD);
  HGLOBAL grown = ::GlobalReAlloc(self->m_hFonts, bytes, GMEM_MOVEABLE | GMEM_ZEROINIT);
  if (!grown) return 0;
  // A reallocation may return another handle, so it is stored at once. On failure the old block is
  // still valid and m_hFonts still names it.
  self->m_hFonts = grown;
  auto* table = static_cast<WQ_FONT_RECORD*>(::GlobalLock(grown));
  if (!table) return 0;
  WQ_FONT_RECORD& rec = table[self->m_nFonts];
  // GMEM_ZEROINIT clears only bytes added by growth. When the list is built again, the first slot
  // still holds an old record.
  std::memset(&rec, 0, sizeof rec);
  // Copies no more than the smaller of the two sizes, so neither structure is overrun.
  std::memcpy(rec.logFont, lf, sizeof(LOGFONTA) < sizeof rec.logFont ? sizeof(LOGFONTA) : sizeof rec.logFont);
  // Forces an end to the face name, which the other methods read as a C string.
  rec.logFont[sizeof rec.logFont - 1] = 0;
  rec.fontType = type;
  ::GlobalUnlock(grown);
  // Counted only after the record is complete, so a failed call never adds a half-filled entry.
  ++self->m_nFonts;
  return 1;
}

int CFontKindComboBox::Compare(const void* a, const void* b) {
  const auto* ra = static_cast<const WQ_FONT_RECORD*>(a);
  const auto* rb = static_cast<const WQ_FONT_RECORD*>(b);
  // Offset 28 is where lfFaceName starts in LOGFONTA: five 4-byte longs, then eight single bytes.
  // strcmp orders by byte value, so capitals sort before small letters.
  return std::strcmp(reinterpret_cast<const char*>(ra->logFont + 28), reinterpret_cast<const char*>(rb->logFont + 28));
}

// Gives null for an index outside the table, which callers use as their range check. The pointer
// goes into the shared block, so don't keep it across RegisterDefaultItem, which may move that
// block.
const WQ_FONT_RECORD* CFontKindComboBox::GetFontRecord(int nIndex) const {
  if (!m_hFonts || nIndex < 0 || nIndex >= m_nFonts) return nullptr;
  // A movable block stays where it is between reallocations here; the lock only maps it.
  const auto* table = static_cast<const WQ_FONT_RECORD*>(::GlobalLock(m_hFonts));
  ::GlobalUnlock(m_hFonts);
  return table ? table + nIndex : nullptr;
}

void CFontKindComboBox::RegisterDefaultItem(const char* lpszFace) {
  if (!m_hFonts || !m_hWnd) return;
  // Resetting the count makes the enumeration overwrite the table from the start, while the block
  // itself is reused.
  m_nFonts = 0;
  CClientDC dc(this);
  ::EnumFontFamilies(dc.GetSafeHdc(), nullptr, &CFontKindComboBox::FontEnumProc, reinterpret_cast<LPARAM>(this));
  if (auto* table = static_cast<WQ_FONT_RECORD*>(::GlobalLock(m_hFonts))) {
    // Sorting has to come before the rows are added: drawing and name lookup use the row number as
    // the table index, so row i must show table[i].
    std::qsort(table, static_cast<size_t>(m_nFonts), sizeof(WQ_FONT_RECORD), &CFontKindComboBox::Compare);
    for (int i = 0; i < m_nFonts; ++i) AddString(reinterpret_cast<const char*>(table[i].logFont + 28));
    ::GlobalUnlock(m_hFonts);
  }
  const int at = GetFontNameToIndex(lpszFace ? lpszFace : "");
  // An unknown or null face selects the first font.
  SetCurSel(at < 0 ? 0 : at);
}

// Compares whole names without regard to case, so a partly typed name gives -1. This differs from
// the prefix search of the size, grid and figure boxes.
int CFontKindComboBox::GetFontNameToIndex(CString strFace) const {
  for (int i = 0; i < m_nFonts; ++i) {
    const WQ_FONT_RECORD* rec = GetFontRecord(i);
    if (rec && strFace.CompareNoCase(reinterpret_cast<const char*>(rec->logFont + 28)) == 0) return i;
  }
  return -1;
}

// Leaves strFace as it was when the index is out of range, so the caller should pass in the value
// it wants in that case.
void CFontKindComboBox::GetIndexToFontName(int nIndex, CString& strFace) const {
  if (const WQ_FONT_RECORD* rec = GetFontRecord(nIndex)) strFace = reinterpret_cast<const char*>(rec->logFont + 28);
}

// Returns the length without the terminator, or 0 when there is no record or no buffer. The buffer
// must have room for the name plus its terminator.
int CFontKindComboBox::GetIndexToFontName(int nIndex, char* pszFace) const {
  const WQ_FONT_RECORD* rec = GetFontRecord(nIndex);
  if (!rec || !pszFace) return 0;
  const char* face = reinterpret_cast<const char*>(rec->logFont + 28);
  const size_t n = std::strlen(face);
  std::memcpy(pszFace, face, n + 1);
  return static_cast<int>(n);
}

// Places the text inside the side margins and centres it vertically. An item from (0, 0) to (200,
// 24) with text 16 high gives left 20, right 180, top 12 - 8 = 4 and bottom 20.
RECT CFontKindComboBox::CalcRectReDefine(int nTextHeight, RECT rcItem) {
  const int c = CalcRectResize(rcItem.right);
  RECT rc;
  rc.left = rcItem.left + c;
  rc.right = rcItem.right - c;
  rc.top = rcItem.top + (rcItem.bottom - rcItem.top) / 2 - nTextHeight / 2;
  rc.bottom = rc.top + nTextHeight;
  return rc;
}

void CFontKindComboBox::DrawBitMapItem(CDC* pDC, int x, int y, int cx, int cy, DWORD dwRop) {
  if (!m_bmpTrueType.GetSafeHandle()) return;
  BITMAP bm{};
  m_bmpTrueType.GetBitmap(&bm);
  CDC mem;
  if (!mem.CreateCompatibleDC(pDC)) return;
  CBitmap* old = mem.SelectObject(&m_bmpTrueType);
  pDC->StretchBlt(x, y, cx, cy, &mem, 0, 0, bm.bmWidth, bm.bmHeight, dwRop);
  // A bitmap can be selected into only one DC at a time, so it must be released here for the next
  // item to use it.
  mem.SelectObject(old);
}

void CFontKindComboBox::DrawComboBoxItem(LPDRAWITEMSTRUCT lpDIS, COLORREF clrBack, COLORREF clrText, DWORD dwRop) {
  const int index = static_cast<int>(lpDIS->itemID);
  const WQ_FONT_RECORD* rec = GetFontRecord(index);
  if (!rec) return;
  CDC* pDC = CDC::FromHandle(lpDIS->hDC);
  CString text = CString(" ") + reinterpret_cast<const char*>(rec->logFont + 28);
  const CSize size = pDC->GetTextExtent(text);
  const RECT rc = CalcRectReDefine(size.cy, lpDIS->rcItem);
  // A tenth of the inner width is kept for the TrueType mark: 160 gives 16. In the list other
  // fonts keep this gap too, so all names line up.
  int mark = static_cast<int>((rc.right - rc.left) * 0.1);

  const COLORREF oldBk = pDC->SetBkColor(clrBack);
  const COLORREF oldText = pDC->SetTextColor(clrText);
  const bool trueType = (rec->fontType & TRUETYPE_FONTTYPE) != 0;
  // The selection field draws its item at another left edge than the drop-down list.
  bool inField = (lpDIS->itemState & ODS_COMBOBOXEDIT) != 0;
  if (!inField) {
    // GetComboBoxInfo requires cbSize to be filled in before the call.
    COMBOBOXINFO info{};
    info.cbSize = sizeof info;
    if (m_hWnd && GetComboBoxInfo(&info) && info.hwndList) {
      CRect list;
      ::GetWindowRect(info.hwndList, &list);
      ScreenToClient(&list);
      // When the state flag is missing, two signs together mark the selection field: another left
      // edge than the list window, and a DC that doesn't belong to that window.
      inField = lpDIS->rcItem.left != list.left && ::WindowFromDC(lpDIS->hDC) != info.hwndList;
    }
  }
  // A font without a mark needs no indent in the field, so the gap and the leading space are both
  // dropped.
  if (inField && !trueType) {
    mark = 0;
    text = reinterpret_cast<const char*>(rec->logFont + 28);
  }
  if (trueType) DrawBitMapItem(pDC, rc.left, rc.top, mark, size.cy, dwRop);
  pDC->TextOut(rc.left + mark, rc.top, text);
  pDC->SetTextColor(oldText);
  pDC->SetBkColor(oldBk);
}

// ---- Font size, grid and figure kinds --------------------------------------------------------

void CFontSizeComboBox::RegisterDefaultItem(long lSize) {
  CString text;
  for (long i = 1; i <= 50; ++i) {
    text.Format("%ld", i);
    AddString(text);
  }
  text.Format("%ld", lSize);
  // Sizes go in ascending, so the prefix search meets "1" before "10" and "5" before "50". A size
  // above 50 matches nothing and selects size 1.
  SetCurSel(GetFontSizeToIndex(text));
}

int CFontSizeComboBox::GetFontSizeToIndex(CString strSize) { return PrefixIndex(*this, strSize); }

// Converts the row's text, so index 11 gives "12" and then 12. An index out of range gives empty
// text and so 0.
int CFontSizeComboBox::GetIndexToFontSize(int nIndex) {
  CString text;
  ItemText(*this, nIndex, text);
  return std::atoi(text);
}

void CGridTypeComboBox::RegisterDefaultItem(const char* lpszName) {
  for (const char* name : kGridNames) AddString(name);
  SetCurSel(GetGridTypeToIndex(lpszName ? lpszName : ""));
}

// Takes the texts from the string resources, where the overload above uses the built-in names.
// Both fill four rows, and a number outside 0 to 3 selects the first.
void CGridTypeComboBox::RegisterDefaultItem(int nSel) {
  for (UINT id : kGridStrings) {
    CString text;
    text.LoadString(id);  // a missing text leaves an empty item
    AddString(text);
  }
  SetCurSel(nSel < 0 || nSel >= 4 ? 0 : nSel);
}

int CGridTypeComboBox::GetGridTypeToIndex(CString strName) { return PrefixIndex(*this, strName); }
void CGridTypeComboBox::GetIndexToGridType(int nIndex, CString& strName) { ItemText(*this, nIndex, strName); }
int CGridTypeComboBox::GetIndexToGridType(int nIndex, char* pszName) { return ItemText(*this, nIndex, pszName); }

void CFigureTypeComboBox::RegisterDefaultItem(const char* lpszName) {
  for (const char* name : kFigureNames) AddString(name);
  SetCurSel(GetFigureTypeToIndex(lpszName ? lpszName : ""));
}

int CFigureTypeComboBox::GetFigureTypeToIndex(CString strName) { return PrefixIndex(*this, strName); }
void CFigureTypeComboBox::GetIndexToFigureType(int nIndex, CString& strName) { ItemText(*this, nIndex, strName); }
int CFigureTypeComboBox::GetIndexToFigureType(int nIndex, char* pszName) { return ItemText(*this, nIndex, pszName); }
