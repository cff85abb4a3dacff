// CWnd's scroll bars: the window's own bars, or the shared bar controls a splitter gives
// its panes (GetScrollBarCtrl), and CScrollBar.
#include "afximpl.h"

namespace {

// The largest position the thumb can reach: the maximum less the page.
int Limit(const SCROLLINFO& info) {
  int limit = info.nMax - (info.nPage > 0 ? static_cast<int>(info.nPage) - 1 : 0);
  return limit < info.nMin ? info.nMin : limit;
}

}  // namespace

CScrollBar* CWnd::GetScrollBarCtrl(int) const { return nullptr; }

int CWnd::GetScrollPos(int nBar) const {
  if (CScrollBar* bar = GetScrollBarCtrl(nBar)) return bar->GetScrollPos();
  return ::GetScrollPos(m_hWnd, nBar);
}

int CWnd::SetScrollPos(int nBar, int nPos, BOOL bRedraw) {
  if (CScrollBar* bar = GetScrollBarCtrl(nBar)) return bar->SetScrollPos(nPos, bRedraw);
  return ::SetScrollPos(m_hWnd, nBar, nPos, bRedraw);
}

void CWnd::GetScrollRange(int nBar, LPINT lpMinPos, LPINT lpMaxPos) const {
  if (CScrollBar* bar = GetScrollBarCtrl(nBar)) return bar->GetScrollRange(lpMinPos, lpMaxPos);
  ::GetScrollRange(m_hWnd, nBar, lpMinPos, lpMaxPos);
}

void CWnd::SetScrollRange(int nBar, int nMinPos, int nMaxPos, BOOL bRedraw) {
  if (CScrollBar* bar = GetScrollBarCtrl(nBar)) return bar->SetScrollRange(nMinPos, nMaxPos, bRedraw);
  ::SetScrollRange(m_hWnd, nBar, nMinPos, nMaxPos, bRedraw);
}

BOOL CWnd::GetScrollInfo(int nBar, LPSCROLLINFO lpScrollInfo, UINT nMask) {
  if (CScrollBar* bar = GetScrollBarCtrl(nBar)) return bar->GetScrollInfo(lpScrollInfo, nMask);
  lpScrollInfo->cbSize = sizeof(SCROLLINFO);
  lpScrollInfo->fMask = nMask;
  return ::GetScrollInfo(m_hWnd, nBar, lpScrollInfo);
}

BOOL CWnd::SetScrollInfo(int nBar, LPSCROLLINFO lpScrollInfo, BOOL bRedraw) {
  if (CScrollBar* bar = GetScrollBarCtrl(nBar)) return bar->SetScrollInfo(lpScrollInfo, bRedraw);
  lpScrollInfo->cbSize = sizeof(SCROLLINFO);
  ::SetScrollInfo(m_hWnd, nBar, lpScrollInfo, bRedraw);
  return TRUE;
}

int CWnd::GetScrollLimit(int nBar) {
  SCROLLINFO info{};
  return GetScrollInfo(nBar, &info, SIF_RANGE | SIF_PAGE) ? Limit(info) : 0;
}

void CWnd::ShowScrollBar(UINT nBar, BOOL bShow) { ::ShowScrollBar(m_hWnd, static_cast<int>(nBar), bShow); }

BOOL CWnd::EnableScrollBar(int nSBFlags, UINT nArrowFlags) {
  if (CScrollBar* bar = GetScrollBarCtrl(nSBFlags)) return bar->EnableScrollBar(nArrowFlags);
  return ::EnableScrollBar(m_hWnd, static_cast<UINT>(nSBFlags), nArrowFlags);
}

void CWnd::EnableScrollBarCtrl(int nBar, BOOL bEnable) {
  if (CScrollBar* bar = GetScrollBarCtrl(nBar)) {
    bar->EnableWindow(bEnable);
    return;
  }
  ::ShowScrollBar(m_hWnd, nBar, bEnable);
}

void CWnd::ScrollWindow(int xAmount, int yAmount, LPCRECT lpRect, LPCRECT lpClipRect) {
  ::ScrollWindow(m_hWnd, xAmount, yAmount, lpRect, lpClipRect);
}

int CWnd::ScrollWindowEx(int dx, int dy, LPCRECT lpRectScroll, LPCRECT lpRectClip, CRgn* prgnUpdate,
                         LPRECT lpRectUpdate, UINT flags) {
  return ::ScrollWindowEx(m_hWnd, dx, dy, lpRectScroll, lpRectClip, (HRGN)prgnUpdate->GetSafeHandle(), lpRectUpdate,
                          flags);
}

// ---- CScrollBar ---------------------------------------------------------------------

CScrollBar::~CScrollBar() { DestroyWindow(); }

BOOL CScrollBar::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  return CWnd::Create("SCROLLBAR", nullptr, dwStyle, rect, pParentWnd, nID);
}

BOOL CScrollBar::SetScrollInfo(LPSCROLLINFO lpScrollInfo, BOOL bRedraw) {
  lpScrollInfo->cbSize = sizeof(SCROLLINFO);
  ::SetScrollInfo(m_hWnd, SB_CTL, lpScrollInfo, bRedraw);
  return TRUE;
}

BOOL CScrollBar::GetScrollInfo(LPSCROLLINFO lpScrollInfo, UINT nMask) {
  lpScrollInfo->cbSize = sizeof(SCROLLINFO);
  lpScrollInfo->fMask = nMask;
  return ::GetScrollInfo(m_hWnd, SB_CTL, lpScrollInfo);
}

int CScrollBar::GetScrollLimit() {
  SCROLLINFO info{};
  return GetScrollInfo(&info, SIF_RANGE | SIF_PAGE) ? Limit(info) : 0;
}
