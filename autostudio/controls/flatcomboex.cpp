// The flat extended combo box: items with images and indents, owner-drawn over the flat
// combo, and the clipboard keys of its edit field.
#include "controls/flatcomboex.h"

#include <algorithm>

#include "platform/winuser.h"

namespace autostudio {

// Draws combo box rows with an indent, an image and text, and handles the clipboard keys of the
// edit field. The texts live in the Windows control, while images and indents live in m_items
// under the same index. Insertion, deletion and reset therefore have to go through this class's
// own methods, which change both sides together. Drawing and the getters check the index against
// m_items and fall back to defaults beyond its end.
IMPLEMENT_DYNAMIC(CXTFlatComboEx, CXTFlatComboBox)

namespace flat_combo_ex {
constexpr int kIndentPixels = 10;
constexpr int kImageSize = 16;
}  // namespace flat_combo_ex

BOOL CXTFlatComboEx::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  // The fixed and variable owner-draw styles exclude each other, so the caller's variable one is
  // removed. CBS_HASSTRINGS makes the control keep the texts, which DrawItem reads back with
  // GetLBText.
  dwStyle &= ~static_cast<DWORD>(CBS_OWNERDRAWVARIABLE);
  return CXTFlatComboBox::Create(dwStyle | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS, rect, pParentWnd, nID);
}

int CXTFlatComboEx::InsertItem(int nIndex, LPCSTR lpszText, int nIndent, int nImage, int nSelectedImage, UINT nMask) {
  if (GetSafeHwnd() == nullptr) return CB_ERR;
  const int count = GetCount();
  // An index outside the list appends: with 3 items, both -1 and 7 become 3.
  if (nIndex < 0 || nIndex > count) nIndex = count;
  const int at = InsertString(nIndex, (nMask & kComboItemText) != 0 && lpszText != nullptr ? lpszText : "");
  if (at < 0) return CB_ERR;
  Item item;
  // Fields whose mask bit is not set keep the defaults of Item; a text without its bit goes in as
  // an empty string.
  if (nMask & kComboItemImage) item.nImage = nImage;
  if (nMask & kComboItemSelectedImage) item.nSelectedImage = nSelectedImage;
  if (nMask & kComboItemIndent) item.nIndent = std::max(0, nIndent);
  // Uses the position the control reported, so that both lists stay aligned; the limit keeps the
  // iterator valid if m_items is shorter.
  m_items.insert(m_items.begin() + std::min<size_t>(static_cast<size_t>(at), m_items.size()), item);
  return at;
}

int CXTFlatComboEx::DeleteItem(int nIndex) {
  if (nIndex < 0 || nIndex >= GetCount()) return CB_ERR;
  // Erasing moves the later entries down by one, just as DeleteString does with the texts.
  if (static_cast<size_t>(nIndex) < m_items.size()) m_items.erase(m_items.begin() + nIndex);
  return DeleteString(static_cast<UINT>(nIndex));
}

void CXTFlatComboEx::ResetItems() {
  // Cleared even when there is no window, so no entries are left over for a control created later.
  m_items.clear();
  if (GetSafeHwnd() != nullptr) ResetContent();
}

int CXTFlatComboEx::GetItemImage(int nIndex) const {
  return nIndex >= 0 && static_cast<size_t>(nIndex) < m_items.size() ? m_items[static_cast<size_t>(nIndex)].nImage : -1;
}

int CXTFlatComboEx::GetItemIndent(int nIndex) const {
  return nIndex >= 0 && static_cast<size_t>(nIndex) < m_items.size() ? m_items[static_cast<size_t>(nIndex)].nIndent : 0;
}

CString CXTFlatComboEx::GetItemText(int nIndex) const {
  CString text;
  // A negative index asks for the control's own text, what the edit field shows; an index past the
  // end gives an empty string.
  if (nIndex < 0)
    GetWindowText(text);
  else if (nIndex < GetCount())
    GetLBText(nIndex, text);
  return text;
}

HWND CXTFlatComboEx::GetEditWindow() const {
  COMBOBOXINFO info{};
  info.cbSize = sizeof info;
  if (GetSafeHwnd() == nullptr || !GetComboBoxInfo(&info)) return nullptr;
  // A drop-down list has no edit control and reports the combo box itself as its item window,
  // which counts as none here.
  return info.hwndItem != m_hWnd ? info.hwndItem : nullptr;
}

void CXTFlatComboEx::MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct) {
  // 16 pixels of image and 2 more make a row of 18.
  lpMeasureItemStruct->itemHeight = flat_combo_ex::kImageSize + 2;
}

void CXTFlatComboEx::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) {
  if (lpDrawItemStruct == nullptr || lpDrawItemStruct->hDC == nullptr) return;
  CDC* pDC = CDC::FromHandle(lpDrawItemStruct->hDC);
  CRect rect(lpDrawItemStruct->rcItem);
  const bool selected = (lpDrawItemStruct->itemState & ODS_SELECTED) != 0;
  // Filled before the index is checked, because an empty combo box is drawn with item -1 and still
  // needs its background.
  pDC->FillSolidRect(rect, ::GetSysColor(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
  const int index = static_cast<int>(lpDrawItemStruct->itemID);
  if (index < 0 || index >= GetCount()) return;
  // The edit part of a list shows no indent.
  const bool inEdit = (lpDrawItemStruct->itemState & ODS_COMBOBOXEDIT) != 0;
  // An item of indent 2 starts 2 + 2 * 10 = 22 pixels from the left edge in the list, but 2 pixels
  // in the edit part.
  int x = rect.left + 2 + (inEdit ? 0 : GetItemIndent(index) * flat_combo_ex::kIndentPixels);
  const Item item = static_cast<size_t>(index) < m_items.size() ? m_items[static_cast<size_t>(index)] : Item{};
  // A selected row falls back to the normal image when it has none of its own for that state; a
  // negative result draws no image and the text moves up to its place.
  const int image = selected && item.nSelectedImage >= 0 ? item.nSelectedImage : item.nImage;
  if (m_pImages != nullptr && m_pImages->GetSafeHandle() != nullptr && image >= 0) {
    // In a row of 18 pixels the image sits (18 - 16) / 2 = 1 pixel down, and the text begins 16 +
    // 3 = 19 pixels after the image's left edge.
    m_pImages->Draw(pDC, image, CPoint(x, rect.top + (rect.Height() - flat_combo_ex::kImageSize) / 2), ILD_TRANSPARENT);
    x += flat_combo_ex::kImageSize + 3;
  }
  CString text;
  GetLBText(index, text);
  pDC->SetBkMode(TRANSPARENT);
  pDC->SetTextColor(::GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
  CRect textRect(x, rect.top, rect.right, rect.bottom);
  pDC->DrawText(text, textRect, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
}

BOOL CXTFlatComboEx::PreTranslateMessage(MSG* pMsg) {
  HWND edit = GetEditWindow();
  // Only key presses aimed at the edit field itself are taken, with the high bit of the key state
  // telling that Ctrl is down. Returning TRUE ends the message here, so an accelerator on the same
  // keys does not run as well.
  if (pMsg != nullptr && pMsg->message == WM_KEYDOWN && edit != nullptr && pMsg->hwnd == edit &&
      (::GetKeyState(VK_CONTROL) & 0x8000) != 0) {
    switch (pMsg->wParam) {
      // A selection from 0 to -1 covers the whole text.
      case 'A':
        ::SendMessage(edit, EM_SETSEL, 0, -1);
        ::SendMessage(edit, EM_SCROLLCARET, 0, 0);
        return TRUE;
      case 'C':
        ::SendMessage(edit, WM_COPY, 0, 0);
        return TRUE;
      case 'V':
        ::SendMessage(edit, WM_PASTE, 0, 0);
        return TRUE;
      case 'X':
        ::SendMessage(edit, WM_CUT, 0, 0);
        return TRUE;
      default:
        break;
    }
  }
  return CXTFlatComboBox::PreTranslateMessage(pMsg);
}

}  // namespace autostudio
