// The list header with its sort arrow and frozen columns, and the centred combo.
#include <cstring>

#include "formulaui/controls.h"

// ---- AdvHeaderCtrl -----------------------------------------------------------------------

IMPLEMENT_DYNAMIC(AdvHeaderCtrl, CHeaderCtrl)

BEGIN_MESSAGE_MAP(AdvHeaderCtrl, CHeaderCtrl)
  ON_WM_SETCURSOR()
  ON_NOTIFY_REFLECT_EX(HDN_ITEMCHANGINGA, &AdvHeaderCtrl::OnItemchanging)
  ON_NOTIFY_REFLECT_EX(HDN_ITEMCHANGINGW, &AdvHeaderCtrl::OnItemchanging)
  ON_NOTIFY_REFLECT_EX(HDN_BEGINTRACKA, &AdvHeaderCtrl::OnBeginTrack)
  ON_NOTIFY_REFLECT_EX(HDN_BEGINTRACKW, &AdvHeaderCtrl::OnBeginTrack)
END_MESSAGE_MAP()

AdvHeaderCtrl::AdvHeaderCtrl() : m_frozen(10) {}
AdvHeaderCtrl::~AdvHeaderCtrl() { m_frozen.RemoveAll(); }

int AdvHeaderCtrl::SetSortImage(int nCol, BOOL bAsc) {
  const int previous = m_nSortCol;
  m_nSortCol = nCol;
  m_bSortAsc = bAsc;
  HDITEM item = {};
  item.mask = HDI_FORMAT;
  if (GetItem(nCol, &item)) {
    item.fmt |= HDF_OWNERDRAW;
    SetItem(nCol, &item);
  }
  Invalidate(TRUE);
  return previous;
}

void AdvHeaderCtrl::SetFrozenCols(const CList<int, int>& columns) {
  m_frozen.RemoveAll();
  for (POSITION pos = columns.GetHeadPosition(); pos != nullptr;) m_frozen.AddTail(columns.GetNext(pos));
}

bool AdvHeaderCtrl::IsFrozen(int nCol) const { return nCol >= 0 && m_frozen.Find(nCol) != nullptr; }

BOOL AdvHeaderCtrl::OnItemchanging(NMHDR* pNMHDR, LRESULT* pResult) {
  const auto* notice = reinterpret_cast<const NMHEADER*>(pNMHDR);
  *pResult = m_bFreeze && IsFrozen(notice->iItem) ? 1 : 0;
  return *pResult != 0;  // an allowed change goes on to the owner
}

BOOL AdvHeaderCtrl::OnBeginTrack(NMHDR* pNMHDR, LRESULT* pResult) {
  const auto* notice = reinterpret_cast<const NMHEADER*>(pNMHDR);
  *pResult = m_bFreeze && IsFrozen(notice->iItem) ? 1 : 0;
  return *pResult != 0;
}

BOOL AdvHeaderCtrl::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message) {
  if (m_bFreeze) {
    HDHITTESTINFO hit = {};
    ::GetCursorPos(&hit.pt);
    ScreenToClient(&hit.pt);
    const int col = HitTest(&hit);
    bool arrow = IsFrozen(col);
    if (!arrow && col >= 0) {
      if (!m_bDirectionKnown) {
        CClientDC dc(this);
        m_bRightToLeft = (dc.GetTextAlign() & TA_RTLREADING) != 0;
        m_bDirectionKnown = true;
      }
      CRect rect;
      GetItemRect(col, &rect);
      const int middle = (rect.left + rect.right) / 2;
      const int neighbour = m_bRightToLeft ? col + 1 : col - 1;
      const bool nearDivider = m_bRightToLeft ? hit.pt.x >= middle : hit.pt.x <= middle;
      arrow = IsFrozen(neighbour) && nearDivider;
    }
    if (arrow) {
      ::SetCursor(::LoadCursor(nullptr, IDC_ARROW));
      return TRUE;
    }
  }
  return CHeaderCtrl::OnSetCursor(pWnd, nHitTest, message);
}

void AdvHeaderCtrl::DrawItem(LPDRAWITEMSTRUCT lpDIS) {
  CDC* dc = CDC::FromHandle(lpDIS->hDC);
  const int saved = dc->SaveDC();
  const CRect item(lpDIS->rcItem);
  CRgn clip;
  clip.CreateRectRgnIndirect(&item);
  dc->SelectClipRgn(&clip);
  dc->FillSolidRect(&item, ::GetSysColor(COLOR_BTNFACE));

  const int w = dc->GetTextExtent(" ", 1).cx;
  char text[256] = {};
  HDITEM hd = {};
  hd.mask = HDI_TEXT | HDI_FORMAT;
  hd.pszText = text;
  hd.cchTextMax = 255;
  GetItem(static_cast<int>(lpDIS->itemID), &hd);
  UINT format = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_NOCLIP;
  if (hd.fmt & HDF_CENTER) format |= DT_CENTER;
  else if (hd.fmt & HDF_RIGHT) format |= DT_RIGHT;
  else format |= DT_LEFT;

  CRect textRect = item;
  if (lpDIS->itemState == ODS_SELECTED) textRect.OffsetRect(1, 2);
  const bool sorted = static_cast<int>(lpDIS->itemID) == m_nSortCol;
  const int textWidth = dc->GetTextExtent(text, static_cast<int>(std::strlen(text))).cx;
  const bool roomy = item.Width() - textWidth > 15;
  if (!sorted || roomy) textRect.DeflateRect(6 * w / 4, 0);
  dc->SetBkMode(TRANSPARENT);
  dc->SetTextColor(::GetSysColor(COLOR_BTNTEXT));
  dc->DrawText(text, -1, &textRect, format);

  if (sorted) {
    CRect arrow = item;
    if (m_bArrowShift) arrow.OffsetRect(item.Width() < textWidth + 15 ? 9 : 5, 0);
    const int R = arrow.right, B = arrow.bottom, T = arrow.top;
    CPen light(PS_SOLID, 1, ::GetSysColor(COLOR_3DHILIGHT));
    CPen dark(PS_SOLID, 1, ::GetSysColor(COLOR_3DDKSHADOW));
    CPen* old = dc->SelectObject(&light);
    if (m_bSortAsc) {
      dc->MoveTo(R - 4 * w, T + 2 * w - 5);
      dc->LineTo(R - 3 * w, B - 2 * w + 3);
      dc->LineTo(R - 5 * w - 2, B - 2 * w + 3);
      dc->SelectObject(&dark);
      dc->MoveTo(R - 5 * w, B - 2 * w + 2);
      dc->LineTo(R - 4 * w, T + 2 * w - 5);
    } else {
      dc->MoveTo(R - 3 * w, T + 2 * w - 4);
      dc->LineTo(R - 4 * w - 1, B - 2 * w + 3);
      dc->SelectObject(&dark);
      dc->MoveTo(R - 4 * w - 1, B - 2 * w + 2);
      dc->LineTo(R - 5 * w - 1, T + 2 * w - 4);
      dc->LineTo(R - 3 * w, T + 2 * w - 4);
    }
    dc->SelectObject(old);
  }
  dc->RestoreDC(saved);
}

// ---- CCenteredComboBox -------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CCenteredComboBox, CComboBox)

void CCenteredComboBox::MeasureItem(LPMEASUREITEMSTRUCT lpMIS) {
  if (lpMIS->itemID == static_cast<UINT>(-1) || !::IsWindow(m_hWnd)) return;
  CClientDC dc(this);
  CFont* old = dc.SelectObject(GetFont());
  lpMIS->itemHeight = 2 * dc.GetTextExtent("Xg", 2).cy;
  dc.SelectObject(old);
}

void CCenteredComboBox::DrawItem(LPDRAWITEMSTRUCT lpDIS) {
  if (lpDIS->itemID == static_cast<UINT>(-1)) return;
  CDC* dc = CDC::FromHandle(lpDIS->hDC);
  const CRect item(lpDIS->rcItem);
  if (lpDIS->itemAction & (ODA_DRAWENTIRE | ODA_SELECT)) {
    const bool enabled = IsWindowEnabled() != FALSE;
    COLORREF text = enabled ? ::GetSysColor(COLOR_WINDOWTEXT) : RGB(128, 128, 128);
    COLORREF back = ::GetSysColor(COLOR_WINDOW);
    if (enabled && (lpDIS->itemState & ODS_SELECTED)) {
      text = ::GetSysColor(COLOR_HIGHLIGHTTEXT);
      back = ::GetSysColor(COLOR_HIGHLIGHT);
    }
    const COLORREF oldText = dc->SetTextColor(text);
    const COLORREF oldBack = dc->SetBkColor(back);
    const int oldMode = dc->SetBkMode(OPAQUE);
    CString label;
    GetLBText(static_cast<int>(lpDIS->itemID), label);
    dc->FillSolidRect(&item, back);
    CRect textRect = item;
    dc->DrawText(label, &textRect, DT_SINGLELINE | DT_CENTER | DT_VCENTER | DT_NOPREFIX);
    dc->SetBkMode(oldMode);
    dc->SetBkColor(oldBack);
    dc->SetTextColor(oldText);
  }
  if ((lpDIS->itemAction & ODA_FOCUS) && (lpDIS->itemState & ODS_FOCUS)) dc->DrawFocusRect(&item);
}
