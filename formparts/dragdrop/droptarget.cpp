/*
 * Shows a drag image while data is dragged over a form and passes the drag events on to that form.
 * m_pDragImageList is the shared state: it is set on entering and marks a running image drag, and
 * without it moves and drops are refused. Leaving, dropping, entering again and destruction all
 * end the drag through EndImageDrag.
 */
#include "formparts/dragdrop.h"

#include "formparts/form.h"
#include "platform/imagelist.h"

namespace formparts {

namespace {

CBaseForm* FormOf(CWnd* pWnd) { return dynamic_cast<CBaseForm*>(pWnd); }

CPoint OnScreen(CWnd* pWnd, CPoint point) {
  pWnd->ClientToScreen(&point);
  return point;
}

}  // namespace

CBaseIDropTarget::CBaseIDropTarget() : m_pDragImageList(nullptr) {}

CBaseIDropTarget::~CBaseIDropTarget() { EndImageDrag(m_hWnd); }

DROPEFFECT CBaseIDropTarget::OnDragEnter(CWnd* pWnd, COleDataObject* pDataObject, DWORD, CPoint point) {
  CBaseForm* form = FormOf(pWnd);
  if (!form) return DROPEFFECT_NONE;
  EndImageDrag(pWnd->GetSafeHwnd());  // an enter without the leave of the drag before
  // This object takes over the list the form returns and deletes it in EndImageDrag.
  m_pDragImageList = form->OnCreateDragImageList(pDataObject, point);
  if (!m_pDragImageList) return DROPEFFECT_NONE;
  ImageList_BeginDrag(m_pDragImageList->GetSafeHandle(), 0, 0, 0);
  const CPoint screen = OnScreen(pWnd, point);
  // The image is tied to the desktop window, so its positions are screen coordinates, here and in
  // OnDragOver.
  ImageList_DragEnter(::GetDesktopWindow(), screen.x, screen.y);
  pWnd->SetCapture();
  return DROPEFFECT_COPY;
}

DROPEFFECT CBaseIDropTarget::OnDragOver(CWnd* pWnd, COleDataObject* pDataObject, DWORD dwKeyState, CPoint point) {
  CBaseForm* form = FormOf(pWnd);
  if (!form || !m_pDragImageList) return DROPEFFECT_NONE;
  const CPoint screen = OnScreen(pWnd, point);
  ImageList_DragMove(screen.x, screen.y);
  return form->OnDragOver(pDataObject, dwKeyState, point);
}

void CBaseIDropTarget::OnDragLeave(CWnd* pWnd) {
  if (CBaseForm* form = FormOf(pWnd)) form->OnDragLeave(pWnd);
  EndImageDrag(pWnd->GetSafeHwnd());
}

BOOL CBaseIDropTarget::OnDrop(CWnd* pWnd, COleDataObject* pDataObject, DROPEFFECT dropEffect, CPoint point) {
  CBaseForm* form = FormOf(pWnd);
  if (!form || !m_pDragImageList) return FALSE;
  // The image is hidden and the mouse released before the form handles the drop.
  EndImageDrag(pWnd->GetSafeHwnd());
  return form->OnDrop(pDataObject, dropEffect, point);
}

// Gives the mouse back when the window holds it, hides the image and deletes the list.
void CBaseIDropTarget::EndImageDrag(HWND hWnd) {
  // Makes repeated calls harmless, such as the destructor running after a drop.
  if (!m_pDragImageList) return;
  if (hWnd && ::GetCapture() == hWnd) ::ReleaseCapture();
  ImageList_DragLeave(::GetDesktopWindow());
  ImageList_EndDrag();
  m_pDragImageList->DeleteImageList();
  delete m_pDragImageList;
  // Marks the drag as over, so the list is not deleted twice.
  m_pDragImageList = nullptr;
}

}  // namespace formparts
