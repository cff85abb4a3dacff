#pragma once
// The older base library's drop-target base: a window's drop target that accepts the
// system's in-process drag blocks (clipboard format "TIVLIB_DRAGDROP_CLIPFORMAT") and hands
// each dropped block to the derived class.
#include "platform/afxole.h"

class CImageList;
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
  // The full code and the display text of a dragged symbol: the side bar's symbols (kinds 1,
  // 5 and 6) give their code and text, a grid's symbol (kind 7) its 31-character code and
  // 9-character exchange as one 40-character code and the trimmed code as its text. 1 with a
  // code, else 0 with both emptied. pWnd is the window under the drag.
  static int GetTivDragDropJongMokFullCode(CWnd* pWnd, COleDataObject* pDataObject, CString& strCode,
                                           CString& strText);
  // A drag image of one line of text in pWnd's font (the settings block's standard font
  // without a window): a framed box in the face colour, no wider than the screen right of
  // point (screen coordinates, where the drag starts), at least 40 pixels; the text is cut
  // with an ellipsis to fit. The caller owns the list; null for an empty text.
  static CImageList* CreateDragImageEx(CWnd* pWnd, LPCSTR lpszText, CPoint point);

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
