// The drag table, the payload and the menu drop target.
#include "navigator/dragdrop.h"

#include <cstring>
#include <map>

#include "navigator/menuview.h"
#include "platform/winclipboard.h"
#include "platform/winglobal.h"

IMPLEMENT_DYNAMIC(CMenuOleDragDropTarget, COleDropTarget)

namespace {

struct DRAG_ITEM {
  int32_t nKind;
  void* pItem;
};

// User-interface thread only, like every drag.
std::map<uint32_t, DRAG_ITEM>& DragTable() {
  static std::map<uint32_t, DRAG_ITEM> table;
  return table;
}

uint32_t g_nLastId = 0;

HWND OwnMainWindow() {
  CWnd* pMain = AfxGetMainWnd();
  return pMain ? pMain->GetSafeHwnd() : nullptr;
}

}  // namespace

CLIPFORMAT MenuDragDropFormat() {
  static const CLIPFORMAT format = static_cast<CLIPFORMAT>(::RegisterClipboardFormat(MENU_DRAGDROP_CLIPFORMAT));
  return format;
}

CMenuDragItem::CMenuDragItem(int32_t nKind, void* pItem) {
  if (++g_nLastId == 0) ++g_nLastId;
  m_nId = g_nLastId;
  DragTable()[m_nId] = DRAG_ITEM{nKind, pItem};
}

CMenuDragItem::~CMenuDragItem() { DragTable().erase(m_nId); }

void* CMenuDragItem::Find(uint32_t nId, int32_t nKind) {
  const auto it = DragTable().find(nId);
  if (it == DragTable().end() || it->second.nKind != nKind) return nullptr;
  return it->second.pItem;
}

HGLOBAL MakeMenuDragPayload(CWnd* pSource, int32_t nKind, uint32_t nItemId) {
  HGLOBAL hGlobal = ::GlobalAlloc(GMEM_MOVEABLE, sizeof(MENU_DRAGDROP_INFO));
  if (hGlobal == nullptr) return nullptr;
  auto* info = static_cast<MENU_DRAGDROP_INFO*>(::GlobalLock(hGlobal));
  info->hMainWnd = PayloadHandle(OwnMainWindow());
  info->hSourceWnd = PayloadHandle(pSource ? pSource->GetSafeHwnd() : nullptr);
  info->nKind = nKind;
  info->nItemId = nItemId;
  ::GlobalUnlock(hGlobal);
  return hGlobal;
}

DROPEFFECT DragScreens(CWnd* pSource, CPtrArray* pRecords) {
  CMenuDragItem item(MENU_DRAG_SCREENS, pRecords);
  HGLOBAL hGlobal = MakeMenuDragPayload(pSource, MENU_DRAG_SCREENS, item.Id());
  if (hGlobal == nullptr) return DROPEFFECT_NONE;
  auto* source = new COleDataSource;  // released below; it frees the block
  source->CacheGlobalData(MenuDragDropFormat(), hGlobal);
  const DROPEFFECT effect = source->DoDragDrop(DROPEFFECT_COPY | DROPEFFECT_MOVE, nullptr);
  source->InternalRelease();
  return effect;
}

// ---- The drop target ----

BOOL CMenuOleDragDropTarget::ReadMenuDragDropInfo(COleDataObject* pDataObject, void* out) {
  if (pDataObject == nullptr || out == nullptr || !pDataObject->IsDataAvailable(MenuDragDropFormat())) return FALSE;
  HGLOBAL hGlobal = pDataObject->GetGlobalData(MenuDragDropFormat());
  if (hGlobal == nullptr) return FALSE;
  BOOL ok = FALSE;
  if (::GlobalSize(hGlobal) >= sizeof(MENU_DRAGDROP_INFO)) {
    if (const void* data = ::GlobalLock(hGlobal)) {
      MENU_DRAGDROP_INFO info;
      std::memcpy(&info, data, sizeof(info));
      ::GlobalUnlock(hGlobal);
      const HWND own = OwnMainWindow();
      if (own != nullptr && info.hMainWnd == PayloadHandle(own)) {
        std::memcpy(out, &info, sizeof(info));
        ok = TRUE;
      }
    }
  }
  ::GlobalFree(hGlobal);
  return ok;
}

CPtrArray* CMenuOleDragDropTarget::PayloadRecords(const MENU_DRAGDROP_INFO& info) {
  if (info.nKind != MENU_DRAG_SCREENS) return nullptr;
  return static_cast<CPtrArray*>(CMenuDragItem::Find(info.nItemId, MENU_DRAG_SCREENS));
}

MENUDRAWINFO* CMenuOleDragDropTarget::PayloadEntry(const MENU_DRAGDROP_INFO& info) {
  if (info.nKind != MENU_DRAG_ENTRIES) return nullptr;
  return static_cast<MENUDRAWINFO*>(CMenuDragItem::Find(info.nItemId, MENU_DRAG_ENTRIES));
}

BOOL CMenuOleDragDropTarget::GetMenuDragDrop(COleDataObject* pDataObject) {
  MENU_DRAGDROP_INFO info{};
  if (!ReadMenuDragDropInfo(pDataObject, &info)) return FALSE;
  if (info.nKind == MENU_DRAG_SCREENS) {
    const CPtrArray* records = PayloadRecords(info);
    return records != nullptr && records->GetSize() > 0;
  }
  if (info.nKind == MENU_DRAG_ENTRIES) return PayloadEntry(info) != nullptr;
  return FALSE;
}

DROPEFFECT CMenuOleDragDropTarget::OnDragEnter(CWnd* pWnd, COleDataObject* pDataObject, DWORD dwKeyState,
                                               CPoint point) {
  if (!GetMenuDragDrop(pDataObject)) return DROPEFFECT_NONE;
  if (auto* view = DYNAMIC_DOWNCAST(CMenuView, pWnd)) return view->OnDragEnter(pDataObject, dwKeyState, point);
  return DROPEFFECT_COPY;
}

DROPEFFECT CMenuOleDragDropTarget::OnDragOver(CWnd* pWnd, COleDataObject* pDataObject, DWORD dwKeyState,
                                              CPoint point) {
  MENU_DRAGDROP_INFO info{};
  if (!ReadMenuDragDropInfo(pDataObject, &info)) return DROPEFFECT_NONE;
  if (auto* view = DYNAMIC_DOWNCAST(CMenuView, pWnd)) return view->OnDragOver(pDataObject, dwKeyState, point);
  return DROPEFFECT_COPY;
}

void CMenuOleDragDropTarget::OnDragLeave(CWnd* pWnd) { (void)pWnd; }

BOOL CMenuOleDragDropTarget::OnDrop(CWnd* pWnd, COleDataObject* pDataObject, DROPEFFECT dropEffect, CPoint point) {
  MENU_DRAGDROP_INFO info{};
  if (!ReadMenuDragDropInfo(pDataObject, &info)) return FALSE;
  if (auto* view = DYNAMIC_DOWNCAST(CMenuView, pWnd)) return view->OnDrop(pDataObject, dropEffect, point);
  return TRUE;
}
