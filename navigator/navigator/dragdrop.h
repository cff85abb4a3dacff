#pragma once
// The drag payload of screens and menu entries, offered under the clipboard format
// "MENU_DRAGDROP_CLIPFORMAT", and the drop target of the menu view and the result list.
//
// The payload is 16 bytes, valid only inside the process that made it:
//
//   offset  size  content
//   0       4     the main window of the process that started the drag
//   4       4     the window the drag started in
//   8       4     kind: 1000 screens (a CPtrArray of MAINMENU*), 2000 menu entries
//                 (the source view's current MENUDRAWINFO)
//   12      4     the id of that array or entry in the drag table of the process
//
// Window handles fit in 32 bits. Addresses do not, so field 12 holds an id that the
// source enters in the process's drag table for as long as its drag runs; a receiver
// looks the id up only after the first field has shown the payload to be its own, and a
// stale or foreign id finds nothing.
#include <cstdint>

#include "navigator/common.h"
#include "platform/afxole.h"

#define MENU_DRAGDROP_CLIPFORMAT "MENU_DRAGDROP_CLIPFORMAT"

enum MENU_DRAG_KIND : int32_t {
  MENU_DRAG_SCREENS = 1000,  // a CPtrArray of MAINMENU*, from a screen list or the tree
  MENU_DRAG_ENTRIES = 2000,  // a MENUDRAWINFO, from a menu view
};

#pragma pack(push, 1)
struct MENU_DRAGDROP_INFO {
  uint32_t hMainWnd;
  uint32_t hSourceWnd;
  int32_t nKind;
  uint32_t nItemId;
};
#pragma pack(pop)
static_assert(sizeof(MENU_DRAGDROP_INFO) == 16);

// The registered clipboard format.
NAVIGATOR_API CLIPFORMAT MenuDragDropFormat();
// A window handle as the payload stores it, and back.
inline uint32_t PayloadHandle(HWND hWnd) { return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(hWnd)); }
inline HWND PayloadWindow(uint32_t value) { return reinterpret_cast<HWND>(static_cast<uintptr_t>(value)); }

// An entry of the drag table for the life of the object: the item (a CPtrArray* or a
// MENUDRAWINFO*) is found by Id() until the object goes. Ids are never 0 and are not
// reused while the process runs.
class NAVIGATOR_API CMenuDragItem {
 public:
  CMenuDragItem(int32_t nKind, void* pItem);
  ~CMenuDragItem();
  CMenuDragItem(const CMenuDragItem&) = delete;
  CMenuDragItem& operator=(const CMenuDragItem&) = delete;
  uint32_t Id() const { return m_nId; }

  // The item entered under the id with that kind, or NULL.
  static void* Find(uint32_t nId, int32_t nKind);

 private:
  uint32_t m_nId;
};

// A movable global block holding the payload of a drag from the source window; the main
// window is the application's (AfxGetMainWnd). NULL when it cannot be allocated.
NAVIGATOR_API HGLOBAL MakeMenuDragPayload(CWnd* pSource, int32_t nKind, uint32_t nItemId);

// Runs an OLE drag of screens from the source window (the screen list or the tree):
// the payload of kind 1000 offers the array, which must live until the call returns.
// The drag allows copying and moving and starts only past the drag distance or delay.
NAVIGATOR_API DROPEFFECT DragScreens(CWnd* pSource, CPtrArray* pRecords);

// The drop target of the menu view and, in make mode, the result list; it keeps no data.
class NAVIGATOR_API CMenuOleDragDropTarget : public COleDropTarget {
  DECLARE_DYNAMIC(CMenuOleDragDropTarget)
 public:
  // Copies the payload into out (16 bytes); nonzero only when the format is offered and
  // the payload's main window is this process's.
  static BOOL ReadMenuDragDropInfo(COleDataObject* pDataObject, void* out);
  // Nonzero for a payload of this process of kind 1000 with at least one record, or of
  // kind 2000 with an entry.
  static BOOL GetMenuDragDrop(COleDataObject* pDataObject);
  // The records or the entry of a payload read by ReadMenuDragDropInfo; NULL when the
  // kind differs or the drag that entered them has ended.
  static CPtrArray* PayloadRecords(const MENU_DRAGDROP_INFO& info);
  static struct MENUDRAWINFO* PayloadEntry(const MENU_DRAGDROP_INFO& info);

  // A menu view answers through its own handlers; other windows get the copy effect and
  // a drop that changes nothing. The mouse stays with the drag loop, which holds the
  // capture for the whole drag and ends the drag when it loses it.
  DROPEFFECT OnDragEnter(CWnd* pWnd, COleDataObject* pDataObject, DWORD dwKeyState, CPoint point) override;
  DROPEFFECT OnDragOver(CWnd* pWnd, COleDataObject* pDataObject, DWORD dwKeyState, CPoint point) override;
  BOOL OnDrop(CWnd* pWnd, COleDataObject* pDataObject, DROPEFFECT dropEffect, CPoint point) override;
  void OnDragLeave(CWnd* pWnd) override;
};
