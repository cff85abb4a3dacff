// The drop-target base of the in-process drag blocks.
#include "droptarget.h"

#include "platform/winclipboard.h"
#include "platform/winglobal.h"

namespace legacykit {

CTivOleDragDropTargetBase::CTivOleDragDropTargetBase() = default;
CTivOleDragDropTargetBase::~CTivOleDragDropTargetBase() = default;

UINT CTivOleDragDropTargetBase::GetClipFormat() {
  static const UINT format = ::RegisterClipboardFormatA("TIVLIB_DRAGDROP_CLIPFORMAT");
  return format;
}

DROPEFFECT CTivOleDragDropTargetBase::OnDragEnter(CWnd* pWnd, COleDataObject* pDataObject, DWORD dwKeyState,
                                                  CPoint point) {
  return OnDragOver(pWnd, pDataObject, dwKeyState, point);
}

DROPEFFECT CTivOleDragDropTargetBase::OnDragOver(CWnd*, COleDataObject* pDataObject, DWORD, CPoint) {
  if (!pDataObject || !pDataObject->IsDataAvailable(static_cast<CLIPFORMAT>(GetClipFormat()))) return DROPEFFECT_NONE;
  return DROPEFFECT_COPY;
}

BOOL CTivOleDragDropTargetBase::OnDrop(CWnd* pWnd, COleDataObject* pDataObject, DROPEFFECT, CPoint point) {
  if (!pDataObject) return FALSE;
  HGLOBAL h = pDataObject->GetGlobalData(static_cast<CLIPFORMAT>(GetClipFormat()));
  if (!h) return FALSE;
  BOOL done = FALSE;
  const SIZE_T size = ::GlobalSize(h);
  if (const BYTE* block = static_cast<const BYTE*>(::GlobalLock(h))) {
    if (size > 0) done = OnDropBlock(pWnd, block, static_cast<UINT>(size), point);
    ::GlobalUnlock(h);
  }
  ::GlobalFree(h);
  return done;
}

BOOL CTivOleDragDropTargetBase::OnDropBlock(CWnd*, const BYTE*, UINT, CPoint) { return FALSE; }

}  // namespace legacykit
