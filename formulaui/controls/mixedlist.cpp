// The owner-drawn list of plot lines.
#include <cstdlib>

#include "formulaui/controls.h"

namespace {

CString Field(const CString& text, int n) {
  int start = 0;
  for (int i = 0; i < n; ++i) {
    start = text.Find('|', start);
    if (start < 0) return CString();
    ++start;
  }
  const int end = text.Find('|', start);
  return end < 0 ? text.Mid(start) : text.Mid(start, end - start);
}

}  // namespace

IMPLEMENT_DYNAMIC(CMixedListBox, CListBox)

CMixedListBox::CMixedListBox() = default;
CMixedListBox::~CMixedListBox() = default;

BOOL CMixedListBox::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  dwStyle &= ~static_cast<DWORD>(LBS_SORT | LBS_OWNERDRAWVARIABLE);
  dwStyle |= LBS_OWNERDRAWFIXED | LBS_HASSTRINGS;
  return CListBox::Create(dwStyle, rect, pParentWnd, nID);
}

void CMixedListBox::PreSubclassWindow() {
  CListBox::PreSubclassWindow();
  SetItemHeight(0, kItemHeight);
}

void CMixedListBox::MeasureItem(LPMEASUREITEMSTRUCT lpMIS) { lpMIS->itemHeight = kItemHeight; }

CString CMixedListBox::FitText(const CString& strText) {
  if (strText.GetLength() > 10) {
    int cut = 0;
    while (cut < 8) {
      const int step = ::IsDBCSLeadByte(static_cast<BYTE>(strText[cut])) ? 2 : 1;
      if (cut + step > 8) break;
      cut += step;
    }
    return strText.Left(cut) + "...";
  }
  CString out = strText;
  while (out.GetLength() < 11) out += ' ';
  return out;
}

void CMixedListBox::DrawItem(LPDRAWITEMSTRUCT lpDIS) {
  if (lpDIS->itemID == static_cast<UINT>(-1)) return;
  CDC* dc = CDC::FromHandle(lpDIS->hDC);
  const CRect item(lpDIS->rcItem);
  const bool selected = (lpDIS->itemState & ODS_SELECTED) != 0;
  const COLORREF window = ::GetSysColor(COLOR_WINDOW);
  dc->FillSolidRect(&item, selected ? ::GetSysColor(COLOR_HIGHLIGHT) : window);
  if ((lpDIS->itemAction & ODA_FOCUS) && (lpDIS->itemState & ODS_FOCUS)) dc->DrawFocusRect(&item);

  CString row;
  GetText(static_cast<int>(lpDIS->itemID), row);
  const COLORREF text = (lpDIS->itemState & ODS_DISABLED) ? ::GetSysColor(COLOR_GRAYTEXT)
                        : selected                        ? ::GetSysColor(COLOR_HIGHLIGHTTEXT)
                                                          : ::GetSysColor(COLOR_WINDOWTEXT);
  const CString shown = FitText(Field(row, 0)) + "\t" + Field(row, 1) + "\t" + FitText(Field(row, 2));
  const int oldMode = dc->SetBkMode(TRANSPARENT);
  const COLORREF oldText = dc->SetTextColor(text);
  CRect textRect(item.left + 3, item.top + 2, item.left + 3, item.bottom);
  textRect.right += dc->GetTextExtent(shown).cx + 80;
  dc->DrawText(shown, &textRect, DT_LEFT | DT_SINGLELINE | DT_EXPANDTABS);
  dc->SetTextColor(oldText);
  dc->SetBkMode(oldMode);

  const COLORREF color = static_cast<COLORREF>(std::strtoul(Field(row, 3), nullptr, 10));
  const int width = std::atoi(Field(row, 4));
  CRect swatch(230, item.top + 3, 284, item.bottom - 3);
  dc->FillSolidRect(&swatch, color);
  CBrush border(color == window ? (~color & 0xFFFFFF) : color);
  dc->FrameRect(&swatch, &border);

  const int middle = (item.top + item.bottom) / 2;
  if (width == kThickLine) {
    dc->FillSolidRect(288 + 10, middle - 7, 342 - 10 - (288 + 10), 15, color);
    return;
  }
  if (width < 0) return;
  const int lines = width + 1;
  const int top = middle - lines / 2;
  for (int i = 0; i < lines; ++i) dc->FillSolidRect(288 + 5, top + i, 342 - 5 - (288 + 5), 1, color);
}
