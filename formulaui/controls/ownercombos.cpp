// The owner-drawn value combos and the font-size combo.
#include <cstdlib>

#include "formulaui/controls.h"

namespace {

enum : UINT { kTextWeightItem = 20100, kTextWeightFont = 20101 };

COLORREF Distinct(COLORREF text, COLORREF back) { return text == back ? (~text & 0xFFFFFF) : text; }

}  // namespace

IMPLEMENT_DYNAMIC(CQNOwnerComboBox, CComboBox)

CQNOwnerComboBox::CQNOwnerComboBox(UINT nItemHeight) : m_nItemHeight(nItemHeight) {}
CQNOwnerComboBox::~CQNOwnerComboBox() = default;

int CQNOwnerComboBox::AddItem(long lValue) {
  const int index = AddString("");
  if (index >= 0) SetItemData(index, static_cast<DWORD_PTR>(lValue));
  return index;
}

UINT CQNOwnerComboBox::SetReItemHeight(UINT nHeight) {
  if (!(GetStyle() & CBS_OWNERDRAWVARIABLE)) return 0;
  const UINT old = m_nItemHeight;
  m_nItemHeight = nHeight;
  for (int i = 0; i < GetCount(); ++i) CComboBox::SetItemHeight(i, nHeight);
  return old;
}

void CQNOwnerComboBox::MeasureItem(LPMEASUREITEMSTRUCT lpMIS) { lpMIS->itemHeight = m_nItemHeight; }

void CQNOwnerComboBox::DrawItem(LPDRAWITEMSTRUCT lpDIS) {
  if (lpDIS->itemAction & ODA_DRAWENTIRE) {
    if (lpDIS->itemState & ODS_SELECTED) DrawHiliteItem(lpDIS);
    else if (lpDIS->itemState & ODS_FOCUS) DrawSelectItem(lpDIS);
    else DrawEntireItem(lpDIS);
  } else if (lpDIS->itemAction & ODA_SELECT) {
    if (lpDIS->itemState & ODS_SELECTED) DrawHiliteItem(lpDIS);
    else DrawEntireItem(lpDIS);
  } else if (lpDIS->itemAction & ODA_FOCUS) {
    DrawSelectItem(lpDIS);
  }
}

void CQNOwnerComboBox::DrawColored(LPDRAWITEMSTRUCT lpDIS, bool bHighlight, bool bFocusFrame) {
  CDC* dc = CDC::FromHandle(lpDIS->hDC);
  const CRect rect(lpDIS->rcItem);
  const COLORREF back = ::GetSysColor(bHighlight ? COLOR_HIGHLIGHT : COLOR_WINDOW);
  const COLORREF text = Distinct(::GetSysColor(bHighlight ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT), back);
  DrawFillRect(dc, rect, back);
  if (bFocusFrame) DrawFrameRect(dc, rect, text);
  DrawComboBoxItem(lpDIS, back, text, bHighlight ? MERGEPAINT : MERGECOPY);
}

void CQNOwnerComboBox::DrawEntireItem(LPDRAWITEMSTRUCT lpDIS) { DrawColored(lpDIS, false, false); }
void CQNOwnerComboBox::DrawHiliteItem(LPDRAWITEMSTRUCT lpDIS) { DrawColored(lpDIS, true, true); }
void CQNOwnerComboBox::DrawSelectItem(LPDRAWITEMSTRUCT lpDIS) { DrawColored(lpDIS, true, false); }

void CQNOwnerComboBox::DrawFillRect(CDC* pDC, const CRect& rect, COLORREF color) {
  CBrush brush(color);
  pDC->FillRect(&rect, &brush);
}

void CQNOwnerComboBox::DrawFrameRect(CDC* pDC, const CRect& rect, COLORREF) { pDC->DrawFocusRect(&rect); }

void CQNOwnerComboBox::DrawComboBoxItem(LPDRAWITEMSTRUCT, COLORREF, COLORREF, DWORD) {}

// ---- Line style and weight -----------------------------------------------------------------

void CQNLineStyleComboBox::Fill() {
  ResetContent();
  for (long style = 0; style < 5; ++style) AddItem(style);
  SetCurSel(0);
}

void CQNLineStyleComboBox::DrawComboBoxItem(LPDRAWITEMSTRUCT lpDIS, COLORREF, COLORREF crText, DWORD) {
  if (lpDIS->itemID == static_cast<UINT>(-1)) return;
  CDC* dc = CDC::FromHandle(lpDIS->hDC);
  const CRect rect(lpDIS->rcItem);
  const int margin = rect.right / 10;
  const int style = static_cast<int>(lpDIS->itemData);
  CPen pen(style >= 0 && style <= 4 ? style : PS_SOLID, 1, crText);
  CPen* old = dc->SelectObject(&pen);
  const int y = (rect.top + rect.bottom) / 2;
  dc->MoveTo(rect.left + margin, y);
  dc->LineTo(rect.right - margin, y);
  dc->SelectObject(old);
}

void CQNLineWeightComboBox::Fill(bool bTextItem) {
  ResetContent();
  m_bTextItem = bTextItem ? 1 : 0;
  for (long width = 0; width < 8; ++width) AddItem(width);
  if (bTextItem) AddItem(8);
  SetCurSel(0);
}

void CQNLineWeightComboBox::DrawComboBoxItem(LPDRAWITEMSTRUCT lpDIS, COLORREF, COLORREF crText, DWORD) {
  if (lpDIS->itemID == static_cast<UINT>(-1)) return;
  CDC* dc = CDC::FromHandle(lpDIS->hDC);
  const CRect rect(lpDIS->rcItem);
  const int margin = rect.right / 10;
  const int width = static_cast<int>(lpDIS->itemData);
  const int middle = (rect.top + rect.bottom) / 2;
  if (width == 8 && m_bTextItem) {
    CResrcSwitcher switcher;
    const CString text = switcher.LoadString(kTextWeightItem);
    const CString face = switcher.LoadString(kTextWeightFont);
    CFont font;
    font.CreateFont(12, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                    CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, face);
    CFont* old = dc->SelectObject(&font);
    const COLORREF oldText = dc->SetTextColor(crText);
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    CRect textRect = rect;
    dc->DrawText(text, &textRect, DT_SINGLELINE | DT_CENTER | DT_VCENTER | DT_NOPREFIX);
    dc->SetBkMode(oldMode);
    dc->SetTextColor(oldText);
    dc->SelectObject(old);
    return;
  }
  const int left = rect.left + margin, right = rect.right - margin;
  if (width == CMixedListBox::kThickLine) {
    dc->FillSolidRect(left, middle - 7, right - left, 15, crText);
    return;
  }
  const int lines = width < 0 ? 1 : width + 1;
  for (int i = 0; i < lines; ++i) dc->FillSolidRect(left, middle - lines / 2 + i, right - left, 1, crText);
}

// ---- Font sizes --------------------------------------------------------------------------

void CQNFontSizeComboBox::RegisterDefaultItem(long lSize) {
  ResetContent();
  int selected = 0;
  for (long size = 1; size <= 50; ++size) {
    CString text;
    text.Format("%ld", size);
    const int index = AddString(text);
    if (size == lSize) selected = index;
  }
  SetCurSel(selected);
}

int CQNFontSizeComboBox::GetFontSizeToIndex(LPCSTR lpszText) {
  const int index = FindStringExact(-1, lpszText ? lpszText : "");
  return index < 0 ? 0 : index;
}

int CQNFontSizeComboBox::GetIndexToFontSize(int nIndex) {
  if (nIndex < 0 || nIndex >= GetCount()) return 0;
  CString text;
  GetLBText(nIndex, text);
  return std::atoi(text);
}

// ---- Signal kinds ------------------------------------------------------------------------

void CSignComboBox2::Fill() {
  ResetContent();
  for (long kind = 0; kind < 4; ++kind) AddItem(kind);
  SetCurSel(0);
}

void CSignComboBox2::LoadMarks() {
  if (m_bLoaded) return;
  m_bLoaded = true;
  const UINT ids[] = {10504, 10503, 10505, 10500, 10502, 10501};
  CResrcSwitcher switcher;
  for (int i = 0; i < 6; ++i) switcher.LoadBitmap(ids[i], m_marks[i]);
}

void CSignComboBox2::DrawComboBoxItem(LPDRAWITEMSTRUCT lpDIS, COLORREF, COLORREF crText, DWORD dwRop) {
  const int kind = static_cast<int>(lpDIS->itemData);
  if (lpDIS->itemID == static_cast<UINT>(-1) || kind < 0 || kind > 3) return;
  LoadMarks();
  const int marks[] = {0, 2, 4, 5};  // 10504, 10505, 10502, 10501
  const UINT texts[] = {20075, 20076, 20077, 20078};
  CDC* dc = CDC::FromHandle(lpDIS->hDC);
  const CRect item(lpDIS->rcItem);
  const int left = item.left + item.right / 10;
  const int top = item.top + (item.Height() - 20) / 2;
  CBitmap& mark = m_marks[marks[kind]];
  if (mark.GetSafeHandle() != nullptr) {
    CDC memory;
    memory.CreateCompatibleDC(dc);
    CBitmap* old = memory.SelectObject(&mark);
    dc->BitBlt(left, top, 20, 20, &memory, 0, 0, dwRop);
    memory.SelectObject(old);
  }
  CResrcSwitcher switcher;
  const CString text = switcher.LoadString(texts[kind]);
  CRect textRect(left + 20 + item.Width() / 10 + 6, item.top, item.right, item.bottom);
  const COLORREF oldText = dc->SetTextColor(crText);
  const int oldMode = dc->SetBkMode(TRANSPARENT);
  dc->DrawText(text, &textRect, DT_SINGLELINE | DT_LEFT | DT_VCENTER | DT_NOPREFIX);
  dc->SetBkMode(oldMode);
  dc->SetTextColor(oldText);
}
