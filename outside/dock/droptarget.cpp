// The screens' drop target and the reader of the system's drag record.
#include <cstring>


#include "dock_internal.h"
#include "platform/winclipboard.h"
#include "platform/winglobal.h"

CTivOleDragDropTarget::CTivOleDragDropTarget(CScreenBase* pScreen) : m_pScreen(pScreen) {}
CTivOleDragDropTarget::~CTivOleDragDropTarget() = default;

CLIPFORMAT PASCAL CTivOleDragDropTarget::GetClipFormat() {
  static CLIPFORMAT format = (CLIPFORMAT)::RegisterClipboardFormatA(TIV_DRAGDROP_CLIPFORMAT);
  return format;
}

DROPEFFECT CTivOleDragDropTarget::OnDragEnter(CWnd* pWnd, COleDataObject* pDataObject, DWORD dwKeyState,
                                              CPoint point) {
  return m_pScreen ? m_pScreen->OnDragEnter(pDataObject, dwKeyState, point) : DROPEFFECT_NONE;
}

DROPEFFECT CTivOleDragDropTarget::OnDragOver(CWnd* pWnd, COleDataObject* pDataObject, DWORD dwKeyState,
                                             CPoint point) {
  return m_pScreen ? m_pScreen->OnDragOver(pDataObject, dwKeyState, point) : DROPEFFECT_NONE;
}

BOOL CTivOleDragDropTarget::OnDrop(CWnd* pWnd, COleDataObject* pDataObject, DROPEFFECT dropEffect, CPoint point) {
  return m_pScreen ? m_pScreen->OnDrop(pDataObject, dropEffect, point) : FALSE;
}

BOOL PASCAL CTivOleDragDropTarget::ReadTivDragDropInfo(COleDataObject* pDataObject, int* pInfo) {
  if (!pDataObject || !pInfo) return FALSE;
  CLIPFORMAT format = GetClipFormat();
  if (!format || !pDataObject->IsDataAvailable(format)) return FALSE;
  HGLOBAL h = pDataObject->GetGlobalData(format);
  if (!h) return FALSE;
  BOOL ok = FALSE;
  if (::GlobalSize(h) >= 4 * sizeof(int)) {
    if (const void* p = ::GlobalLock(h)) {
      std::memcpy(pInfo, p, 4 * sizeof(int));
      ::GlobalUnlock(h);
      ok = TRUE;
    }
  }
  ::GlobalFree(h);
  return ok;
}
