// The canvas's side of scrolling: the visible range is the x mapping's (the main series'
// whole range before the mapping has one), there is no overview image, and what the scroll
// bar, its buttons and the bar search ask is kept in order.
#include "canvas/canvas.h"
#include "objects/stock.h"
#include "series/xpoint.h"
#include "shell/scrolling/scrollbars.h"

BOOL CCanvas::GetViewDateRange(LONGLONG& llFirst, LONGLONG& llLast) {
  if (m_pXPoint->GetViewDateRange(llFirst, llLast)) return TRUE;
  if (m_pMainStock == nullptr || m_pMainStock->GetMainStockDataCount() <= 0) return FALSE;
  const STOCKDYNAMIC* head = m_pMainStock->GetHeadStockData();
  const STOCKDYNAMIC* tail = m_pMainStock->GetTailStockData();
  if (head == nullptr || tail == nullptr) return FALSE;
  llFirst = head->secondKey;
  llLast = tail->secondKey;
  return TRUE;
}

CBitmap* CCanvas::GetScrollImage(CSize& size) {
  int width = 0, height = 0;
  CBitmap* bitmap = GetScrollBarMetrics(&width, &height);
  size = CSize(width, height);
  return bitmap;
}

void CCanvas::ToggleAutoScroll(int nDirection) {
  const DWORD speed = m_dwAutoScroll & 0xFFFF0000u;
  const int running = static_cast<int>(m_dwAutoScroll & 0xFFFFu);
  KillTimer(400);
  const int direction = nDirection == running ? 0 : nDirection;
  m_dwAutoScroll = speed | static_cast<DWORD>(direction & 0xFFFF);
  AddScrollRequest(CANVAS_SCROLL_REQUEST::AutoScroll, direction, 0);
}

void CCanvas::SetVisibleBarCount(int nCount) { AddScrollRequest(CANVAS_SCROLL_REQUEST::BarCount, 0, nCount); }

void CCanvas::MoveViewToDateTime(LONGLONG llDateTime) {
  AddScrollRequest(CANVAS_SCROLL_REQUEST::MoveToTime, 0, llDateTime);
}

void CCanvas::AddScrollRequest(CANVAS_SCROLL_REQUEST::Kind kind, int nCode, LONGLONG llValue) {
  m_ScrollRequests.push_back(CANVAS_SCROLL_REQUEST{kind, nCode, llValue});
}

void CCanvas::OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) {
  LONGLONG value = static_cast<int>(nPos);
  if ((nSBCode == SB_THUMBTRACK || nSBCode == SB_THUMBPOSITION) && pScrollBar && pScrollBar->GetSafeHwnd()) {
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_TRACKPOS;
    if (pScrollBar->GetScrollInfo(&info, SIF_TRACKPOS)) value = info.nTrackPos;
  }
  AddScrollRequest(CANVAS_SCROLL_REQUEST::HScroll, static_cast<int>(nSBCode), value);
}

LRESULT CCanvas::OnSetPage(WPARAM wParam, LPARAM lParam) {
  AddScrollRequest(CANVAS_SCROLL_REQUEST::SetPage, static_cast<int>(wParam), static_cast<LONGLONG>(lParam));
  return 0;
}

void CCanvas::OnScrollCommand(UINT nID) { AddScrollRequest(CANVAS_SCROLL_REQUEST::Command, static_cast<int>(nID), 0); }
