// The menu view's answers while screens or entries are dragged over it, and its drop
// marker.
#include <map>

#include "basekit/window_messages.h"
#include "navigator/menuview.h"

HCURSOR CMenuView::DragCursor(UINT nId) {
  if (CWnd* pMain = AfxGetMainWnd())
    if (auto cursor = reinterpret_cast<HCURSOR>(
            pMain->SendMessage(WM_TIV_GET_SHARED_CURSOR, 0, static_cast<LPARAM>(nId))))
      return cursor;
  // The frame's table holds only some of the cursors; the rest come from the language
  // library, loaded once.
  static std::map<UINT, HCURSOR> loaded;
  HCURSOR& cursor = loaded[nId];
  if (cursor == nullptr) cursor = ::LoadCursor(AfxGetResourceHandle(), MAKEINTRESOURCE(nId));
  return cursor;
}

void CMenuView::DrawCrossLine(CRect rect, int nAcross, int nIndex) {
  if (nIndex >= 0) OnSelPopUp(nIndex, 1, 0);
  CClientDC dc(this);
  const int oldMode = dc.SetROP2(R2_NOTXORPEN);
  dc.SelectObject(&m_penMarker);
  if (nAcross) {
    dc.MoveTo(rect.left + 2, rect.top);
    dc.LineTo(rect.right - 1, rect.top);
  } else {
    dc.MoveTo(rect.left, rect.top);
    dc.LineTo(rect.left, rect.bottom);
  }
  dc.SetROP2(oldMode);
  dc.SelectStockObject(BLACK_PEN);
}

void CMenuView::RemoveMarker() {
  if (!m_rectMarker.IsRectEmpty()) DrawCrossLine(m_rectMarker, m_nMarkerAcross, -1);
  m_rectMarker.SetRectEmpty();
  m_bMouseDown = 0;
}

DROPEFFECT CMenuView::OnDragEnter(COleDataObject* pDataObject, DWORD dwKeyState, CPoint point) {
  (void)dwKeyState;
  MENU_DRAGDROP_INFO info{};
  if (!CMenuOleDragDropTarget::ReadMenuDragDropInfo(pDataObject, &info)) return DROPEFFECT_NONE;
  if (info.nKind != MENU_DRAG_SCREENS && info.nKind != MENU_DRAG_ENTRIES) return DROPEFFECT_NONE;
  // Entries move only within the view they come from.
  if (info.nKind == MENU_DRAG_ENTRIES && PayloadWindow(info.hSourceWnd) != GetSafeHwnd()) return DROPEFFECT_NONE;
  const int index = FindIdxNear(point);
  if (index < 0) {
    if (info.nKind == MENU_DRAG_SCREENS) return DROPEFFECT_NONE;
    ::SetCursor(DragCursor(kCursorDelete));
    return DROPEFFECT_MOVE;  // dropping off the menu deletes
  }
  MENUDRAWINFO* entry = Entry(index);
  if (!entry->rect.IsRectEmpty() && index != m_nTargetIndex) {
    if (!m_rectMarker.IsRectEmpty()) DrawCrossLine(m_rectMarker, m_nMarkerAcross, -1);
    m_rectMarker = entry->rect;
    m_nMarkerAcross = IsTitle(entry) ? 0 : 1;
    m_nTargetIndex = index;
    DrawCrossLine(m_rectMarker, m_nMarkerAcross, index);
  }
  if (info.nKind == MENU_DRAG_SCREENS) {
    ::SetCursor(DragCursor(kCursorAdd));
    return DROPEFFECT_COPY;
  }
  ::SetCursor(DragCursor(kCursorMove));
  return DROPEFFECT_MOVE;
}

DROPEFFECT CMenuView::OnDragOver(COleDataObject* pDataObject, DWORD dwKeyState, CPoint point) {
  return OnDragEnter(pDataObject, dwKeyState, point);
}
