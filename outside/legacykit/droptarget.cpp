// The drop-target base of the in-process drag blocks.
#include "droptarget.h"

#include <cstring>

#include "platform/winclipboard.h"
#include "platform/winglobal.h"
#include "platform/winuser.h"
#include "dragdropblock.h"

namespace legacykit {

CTivOleDragDropTargetBase::CTivOleDragDropTargetBase() = default;
CTivOleDragDropTargetBase::~CTivOleDragDropTargetBase() = default;

UINT CTivOleDragDropTargetBase::GetClipFormat() {
  static const UINT format = ::RegisterClipboardFormatA("TIVLIB_DRAGDROP_CLIPFORMAT");
  return format;
}

int CTivOleDragDropTargetBase::ReadTivDragDropInfo(COleDataObject* pDataObject, DragDropBlock* pInfo) {
  if (!pInfo) return 0;
  std::memset(pInfo, 0, sizeof *pInfo);
  const CLIPFORMAT format = static_cast<CLIPFORMAT>(GetClipFormat());
  if (!pDataObject || !format || !pDataObject->IsDataAvailable(format)) return 0;
  HGLOBAL h = pDataObject->GetGlobalData(format);
  if (!h) return 0;
  DragDropBlock block{};
  bool whole = false;
  if (::GlobalSize(h) >= sizeof block) {
    if (const void* p = ::GlobalLock(h)) {
      std::memcpy(&block, p, sizeof block);
      ::GlobalUnlock(h);
      whole = true;
    }
  }
  ::GlobalFree(h);
  if (!whole) return 0;
  // The address is the sender's: only a block of this process may be followed.
  HWND main = reinterpret_cast<HWND>(static_cast<UINT_PTR>(block.hMainWnd));
  DWORD pid = 0;
  if (!main || !::IsWindow(main) || !::GetWindowThreadProcessId(main, &pid) || pid != ::GetCurrentProcessId())
    block.pContent = nullptr;
  else if (block.nKind == kDragDropGridSymbol && block.pContent)
    block.pContent = *static_cast<void**>(block.pContent);
  *pInfo = block;
  return 1;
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
