/*
 * Sizes a small tip to its text and moves it along a band of the parent window. CreateForY and
 * CreateForX store the band and a slightly larger clip rectangle, and the MoveAndShow methods
 * replace both. All showing ends in PlaceTip, which confines the parent to the clip rectangle,
 * moves the tip, repaints what it left and lifts the clipping again. Rectangles and positions are
 * in the parent's client coordinates.
 */
#include "stratlab/reports/horzposvaluetipwnd.h"

#include <cstdlib>

BEGIN_MESSAGE_MAP(CHorzPosValueTipWnd, CStatic)
  ON_WM_CTLCOLOR_REFLECT()
END_MESSAGE_MAP()

CHorzPosValueTipWnd::CHorzPosValueTipWnd() : m_rcArea(0, 0, 0, 0), m_rcClip(0, 0, 0, 0) {}

BOOL CHorzPosValueTipWnd::CreateTip(CWnd* pParent) {
  return CreateEx(WS_EX_TOPMOST, "STATIC", "", WS_CHILD | WS_VISIBLE | WS_BORDER | SS_CENTERIMAGE, 0, 0, 0, 0,
                  pParent ? pParent->GetSafeHwnd() : nullptr, nullptr);
}

BOOL CHorzPosValueTipWnd::CreateForY(int nLeft, int nTop, int nRight, int nBottom, CWnd* pParent) {
  m_rcClip.SetRect(nLeft, nTop, nRight + 2, nBottom + 2);
  m_rcArea.SetRect(nLeft, nTop, nRight, nBottom);
  return CreateTip(pParent);
}

BOOL CHorzPosValueTipWnd::CreateForX(int nLeft, int nTop, int nRight, int nBottom, CWnd* pParent) {
  m_rcClip.SetRect(nLeft, nTop + 3, nRight + 2, nBottom + 2);
  m_rcArea.SetRect(nLeft, nTop + 3, nRight, nBottom);
  return CreateTip(pParent);
}

void CHorzPosValueTipWnd::ShowAtY(LPCSTR lpszText, int nY) { PlaceTip(lpszText, nY, true); }

void CHorzPosValueTipWnd::ShowAtX(LPCSTR lpszText, int nX) { PlaceTip(lpszText, nX, false); }

void CHorzPosValueTipWnd::MoveAndShowAtY(LPCSTR lpszText, int nY, int nLeft, int nTop, int nRight, int nBottom) {
  m_rcClip.SetRect(nLeft, nTop - 2, nRight + 2, nBottom + 2);
  m_rcArea.SetRect(nLeft, nTop, nRight, nBottom);
  ShowAtY(lpszText, nY);
}

void CHorzPosValueTipWnd::MoveAndShowAtX(LPCSTR lpszText, int nX, int nLeft, int nTop, int nRight, int nBottom) {
  m_rcClip.SetRect(nLeft, nTop + 3, nRight + 2, nBottom + 2);
  m_rcArea.SetRect(nLeft, nTop + 3, nRight, nBottom);
  ShowAtX(lpszText, nX);
}

void CHorzPosValueTipWnd::PlaceTip(LPCSTR lpszText, int nPos, bool bVertical) {
  if (!GetSafeHwnd()) return;
  CSize size;
  {
    CClientDC dc(this);
    size = dc.GetTextExtent(lpszText ? lpszText : "");
  }
  int w = size.cx;
  const int h = size.cy;
  // The 5 pixels leave room for the offsets below: in a band from 0 to 60, w is at most 55 and the
  // right edge 59.
  const int band = std::abs(m_rcArea.right - m_rcArea.left) - 5;
  if (bVertical && w > band) w = band;
  const int half = bVertical ? (h + 1) / 2 : (w + 2) / 2;
  // Only the band may repaint on the parent while the tip moves. The region is in the
  // parent's window coordinates; the band in its client coordinates.
  CWnd* parent = GetParent();
  CRect frame, inner;
  parent->GetWindowRect(&frame);
  inner.SetRect(0, 0, 0, 0);
  // The client origin, converted to the screen, shows how far borders and caption shift the client
  // area inside the window.
  parent->ClientToScreen(&inner);
  CRect region = m_rcClip;
  region.OffsetRect(inner.left - frame.left, inner.top - frame.top);
  // After a successful call the system owns the region, so it is not deleted here.
  const bool confined = ::SetWindowRgn(parent->GetSafeHwnd(), ::CreateRectRgnIndirect(&region), FALSE) != 0;
  SetWindowText(lpszText ? lpszText : "");
  CRect old;
  GetWindowRect(&old);
  parent->ScreenToClient(&old);
  CRect place;
  if (bVertical) {
    place.left = m_rcArea.left + 2;
    place.right = m_rcArea.left + w + 4;
    // For a band from 0 to 200 and h = 16, half is 8: position 3 gives 0 to 16, 100 gives 92 to
    // 109, and 198 gives 184 to 199.
    if (nPos < m_rcArea.top + half) {
      place.top = m_rcArea.top;
      place.bottom = m_rcArea.top + 2 * half;
    } else if (nPos > m_rcArea.bottom - half) {
      place.bottom = m_rcArea.bottom - 1;
      place.top = m_rcArea.bottom - 2 * half;
    } else {
      place.top = nPos - half;
      place.bottom = nPos + h + 1 - half;
    }
  } else {
    place.top = m_rcArea.top;
    place.bottom = m_rcArea.top + h + 1;
    if (nPos < m_rcArea.left + half) {
      place.left = m_rcArea.left + 2;
      place.right = m_rcArea.left + 2 * half + 2;
    } else if (nPos > m_rcArea.right - half) {
      place.left = m_rcArea.right - 2 * half;
      place.right = m_rcArea.right;
    } else {
      place.left = nPos - half + 2;
      place.right = nPos - half + w + 4;
    }
  }
  MoveWindow(place, TRUE);
  // The strip the tip uncovered, within the band the parent may repaint.
  CRect uncovered;
  // SubtractRect returns 0 when the tip's new place covers the old one; the whole old place is
  // then repainted.
  if (uncovered.SubtractRect(old, place) == 0) uncovered = old;
  if (!uncovered.IsRectEmpty()) {
    parent->InvalidateRect(uncovered, FALSE);
    // Paints at once, while the region still confines the parent; after the next step the repaint
    // could reach beyond the clip rectangle.
    parent->UpdateWindow();
  }
  if (confined) ::SetWindowRgn(parent->GetSafeHwnd(), nullptr, FALSE);
}

HBRUSH CHorzPosValueTipWnd::CtlColor(CDC* pDC, UINT) {
  pDC->SetTextColor(::GetSysColor(COLOR_INFOTEXT));
  pDC->SetBkColor(::GetSysColor(COLOR_INFOBK));
  // A system brush, which must not be deleted.
  return ::GetSysColorBrush(COLOR_INFOBK);
}

void CHorzPosValueTipWnd::PostNcDestroy() { delete this; }
