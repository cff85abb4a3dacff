// CCheckListBox: check states kept beside the list box's items, drawn as check boxes before
// the texts, toggled by a click on the box or by the space bar.
#include "platform/afxchecklist.h"

#include "platform/afxgdi.h"

namespace {

constexpr int kBoxSize = 13;
constexpr int kBoxMargin = 2;
constexpr DWORD kDisabled = 0x100;

}  // namespace

IMPLEMENT_DYNAMIC(CCheckListBox, CListBox)

CCheckListBox::CCheckListBox() = default;
CCheckListBox::~CCheckListBox() = default;

BOOL CCheckListBox::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  dwStyle &= ~static_cast<DWORD>(LBS_OWNERDRAWVARIABLE);
  return CListBox::Create(dwStyle | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS, rect, pParentWnd, nID);
}

void CCheckListBox::SetCheckStyle(UINT nStyle) {
  if (nStyle == BS_CHECKBOX || nStyle == BS_AUTOCHECKBOX || nStyle == BS_3STATE || nStyle == BS_AUTO3STATE)
    m_nStyle = nStyle;
}

void CCheckListBox::SetCheck(int nIndex, int nCheck) {
  if (nIndex < 0 || nIndex >= m_states.GetSize()) return;
  const bool threeState = m_nStyle == BS_3STATE || m_nStyle == BS_AUTO3STATE;
  if (nCheck < 0 || nCheck > (threeState ? 2 : 1)) return;
  m_states[nIndex] = (m_states[nIndex] & ~0xffu) | static_cast<DWORD>(nCheck);
  CRect rect;
  if (m_hWnd != nullptr && GetItemRect(nIndex, &rect) != LB_ERR) InvalidateRect(&rect, FALSE);
}

int CCheckListBox::GetCheck(int nIndex) const {
  if (nIndex < 0 || nIndex >= m_states.GetSize()) return 0;
  return static_cast<int>(m_states[nIndex] & 0xffu);
}

void CCheckListBox::Enable(int nIndex, BOOL bEnabled) {
  if (nIndex < 0 || nIndex >= m_states.GetSize()) return;
  if (bEnabled)
    m_states[nIndex] &= ~kDisabled;
  else
    m_states[nIndex] |= kDisabled;
  CRect rect;
  if (m_hWnd != nullptr && GetItemRect(nIndex, &rect) != LB_ERR) InvalidateRect(&rect, FALSE);
}

BOOL CCheckListBox::IsEnabled(int nIndex) const {
  return nIndex >= 0 && nIndex < m_states.GetSize() && (m_states[nIndex] & kDisabled) == 0;
}

CRect CCheckListBox::OnGetCheckPosition(const CRect& rectItem) const {
  const int top = rectItem.top + (rectItem.Height() - kBoxSize) / 2;
  return CRect(rectItem.left + kBoxMargin, top, rectItem.left + kBoxMargin + kBoxSize, top + kBoxSize);
}

int CCheckListBox::ItemHeight() const {
  int text = 14;
  if (m_hWnd != nullptr) {
    CClientDC dc(const_cast<CCheckListBox*>(this));
    CFont* font = GetFont();
    CFont* old = font != nullptr ? dc.SelectObject(font) : nullptr;
    TEXTMETRIC tm = {};
    if (dc.GetTextMetrics(&tm)) text = tm.tmHeight;
    if (old != nullptr) dc.SelectObject(old);
  }
  return (text > kBoxSize ? text : kBoxSize) + 2;
}

void CCheckListBox::PreSubclassWindow() {
  CListBox::PreSubclassWindow();
  m_states.RemoveAll();
  const int count = GetCount();
  for (int i = 0; i < count; ++i) m_states.Add(0);
  SetItemHeight(0, static_cast<UINT>(ItemHeight()));
}

void CCheckListBox::MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct) {
  lpMeasureItemStruct->itemHeight = static_cast<UINT>(ItemHeight());
}

void CCheckListBox::DrawItem(LPDRAWITEMSTRUCT lpDIS) {
  CDC* dc = CDC::FromHandle(lpDIS->hDC);
  const CRect item(lpDIS->rcItem);
  if (lpDIS->itemID == static_cast<UINT>(-1)) {
    if (lpDIS->itemState & ODS_FOCUS) dc->DrawFocusRect(&item);
    return;
  }
  const int index = static_cast<int>(lpDIS->itemID);
  const bool selected = (lpDIS->itemState & ODS_SELECTED) != 0;
  const bool enabled = IsWindowEnabled() && IsEnabled(index);
  dc->FillSolidRect(&item, ::GetSysColor(COLOR_WINDOW));
  CRect box = OnGetCheckPosition(item);
  UINT state = DFCS_BUTTONCHECK;
  const int check = GetCheck(index);
  if (check == 1) state |= DFCS_CHECKED;
  if (check == 2) state = DFCS_BUTTON3STATE | DFCS_CHECKED;
  if (!enabled) state |= DFCS_INACTIVE;
  dc->DrawFrameControl(&box, DFC_BUTTON, state);

  CRect text(box.right + kBoxMargin, item.top, item.right, item.bottom);
  dc->FillSolidRect(&text, ::GetSysColor(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
  COLORREF colour = ::GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT);
  if (!enabled) colour = ::GetSysColor(COLOR_GRAYTEXT);
  const COLORREF oldColour = dc->SetTextColor(colour);
  const int oldMode = dc->SetBkMode(TRANSPARENT);
  CString label;
  GetText(index, label);
  CRect inner = text;
  inner.left += 2;
  dc->DrawText(label, &inner, DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_NOPREFIX);
  dc->SetBkMode(oldMode);
  dc->SetTextColor(oldColour);
  if (lpDIS->itemState & ODS_FOCUS) dc->DrawFocusRect(&text);
}

void CCheckListBox::Toggle(int nIndex) {
  if (!IsEnabled(nIndex) || !IsWindowEnabled()) return;
  switch (m_nStyle) {
    case BS_AUTOCHECKBOX:
      SetCheck(nIndex, GetCheck(nIndex) == 1 ? 0 : 1);
      break;
    case BS_AUTO3STATE:
      SetCheck(nIndex, (GetCheck(nIndex) + 1) % 3);
      break;
    default:
      break;
  }
  if (CWnd* parent = GetParent())
    parent->SendMessage(WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(), CLBN_CHKCHANGE), reinterpret_cast<LPARAM>(m_hWnd));
}

LRESULT CCheckListBox::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case LB_ADDSTRING:
    case LB_INSERTSTRING: {
      const LRESULT at = CListBox::WindowProc(message, wParam, lParam);
      if (at >= 0 && at <= m_states.GetSize()) m_states.InsertAt(static_cast<INT_PTR>(at), static_cast<DWORD>(0));
      return at;
    }
    case LB_DELETESTRING: {
      const LRESULT left = CListBox::WindowProc(message, wParam, lParam);
      if (left != LB_ERR && static_cast<INT_PTR>(wParam) < m_states.GetSize())
        m_states.RemoveAt(static_cast<INT_PTR>(wParam));
      return left;
    }
    case LB_RESETCONTENT: {
      const LRESULT r = CListBox::WindowProc(message, wParam, lParam);
      m_states.RemoveAll();
      return r;
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
      // The item is selected first, so that the parent's handler sees the clicked row.
      const CPoint point(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
      BOOL outside = TRUE;
      const int index = static_cast<int>(ItemFromPoint(point, outside));
      const LRESULT r = CListBox::WindowProc(message, wParam, lParam);
      CRect item;
      if (!outside && GetItemRect(index, &item) != LB_ERR) {
        const CRect box = OnGetCheckPosition(item);
        if (point.x >= item.left && point.x < box.right + kBoxMargin) Toggle(index);
      }
      return r;
    }
    case WM_KEYDOWN: {
      const LRESULT r = CListBox::WindowProc(message, wParam, lParam);
      if (wParam == VK_SPACE) {
        const int index = GetCaretIndex();
        if (index >= 0 && index < GetCount()) Toggle(index);
      }
      return r;
    }
    default:
      return CListBox::WindowProc(message, wParam, lParam);
  }
}
