#pragma once
// The older base library's drop-target base: a window's drop target that accepts the
// system's in-process drag blocks (clipboard format "TIVLIB_DRAGDROP_CLIPFORMAT") and hands
// each dropped block to the derived class.
#include "platform/afxole.h"

struct DragDropBlock;

#ifndef LEGACYKIT_API
#define LEGACYKIT_API PLATFORM_EXPORT
#endif

namespace legacykit {

class LEGACYKIT_API CTivOleDragDropTargetBase : public COleDropTarget {
 public:
  CTivOleDragDropTargetBase();
  ~CTivOleDragDropTargetBase() override;

  // The registered number of the drag block's clipboard format.
  static UINT GetClipFormat();
  // Copies the drag block of the data object into pInfo: 1 when the object holds a whole
  // block, else 0 (pInfo then zeroed). The content address is kept only when the block's
  // main window is a window of this process (null otherwise); for the grids' symbol drag
  // it becomes the address of the record itself (null when none was given).
  static int ReadTivDragDropInfo(COleDataObject* pDataObject, DragDropBlock* pInfo);

  // Copy while the dragged data holds a drag block, none otherwise.
  DROPEFFECT OnDragEnter(CWnd* pWnd, COleDataObject* pDataObject, DWORD dwKeyState, CPoint point) override;
  DROPEFFECT OnDragOver(CWnd* pWnd, COleDataObject* pDataObject, DWORD dwKeyState, CPoint point) override;
  // Reads the block and passes it to OnDropBlock; FALSE without a whole block.
  BOOL OnDrop(CWnd* pWnd, COleDataObject* pDataObject, DROPEFFECT dropEffect, CPoint point) override;

 protected:
  // The dropped block (nSize bytes, valid during the call); FALSE here.
  virtual BOOL OnDropBlock(CWnd* pWnd, const BYTE* pBlock, UINT nSize, CPoint point);
};

}  // namespace legacykit
