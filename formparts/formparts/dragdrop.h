#pragma once
// CBaseIDropTarget: the OLE drop target every form window carries. While something is
// dragged over the window it shows an image under the cursor and leaves the decisions to
// the window: it asks the window for the image (OnCreateDragImageList) and hands the
// drag-over, drop and leave events to the window's operations of the same names.
//
// Idle (no image) -> dragging on an enter for which the window gave an image -> idle on
// leave or drop. A drag that starts without an image stays idle, and every later event but
// the leave answers DROPEFFECT_NONE without asking the window. While dragging, the target
// owns the image list, shows its image 0 (hot spot 0, 0) over the desktop and holds the
// mouse for the window; leaving, dropping or destroying the target (with its window)
// hides the image, gives the mouse back and deletes the list.
#include "platform/afxole.h"

#ifndef FORMPARTS_API
#define FORMPARTS_API PLATFORM_EXPORT
#endif

class CImageList;

namespace formparts {

// What the drop target asks of the window it is registered for; a window of another kind
// is treated as none. Points are in the window's client coordinates.
class FORMPARTS_API CDragImageWindow {
 public:
  virtual ~CDragImageWindow();
  // The image of the drag about to enter, created with new and handed over; null refuses.
  virtual CImageList* OnCreateDragImageList(COleDataObject* pDataObject, CPoint point) = 0;
  virtual DROPEFFECT OnDragOver(COleDataObject* pDataObject, DWORD dwKeyState, CPoint point) = 0;
  virtual BOOL OnDrop(COleDataObject* pDataObject, DROPEFFECT dropEffect, CPoint point) = 0;
  virtual void OnDragLeave(CWnd* pWnd) = 0;
};

class FORMPARTS_API CBaseIDropTarget : public COleDropTarget {
 public:
  CBaseIDropTarget();
  ~CBaseIDropTarget() override;
  CBaseIDropTarget(const CBaseIDropTarget&) = delete;
  CBaseIDropTarget& operator=(const CBaseIDropTarget&) = delete;

  // DROPEFFECT_COPY when the window gave an image, else DROPEFFECT_NONE.
  DROPEFFECT OnDragEnter(CWnd* pWnd, COleDataObject* pDataObject, DWORD dwKeyState, CPoint point) override;
  // The window's answer while an image is shown, else DROPEFFECT_NONE.
  DROPEFFECT OnDragOver(CWnd* pWnd, COleDataObject* pDataObject, DWORD dwKeyState, CPoint point) override;
  // Tells the window first, then ends the image drag.
  void OnDragLeave(CWnd* pWnd) override;
  // Ends the image drag, then the window's answer; FALSE without an image.
  BOOL OnDrop(CWnd* pWnd, COleDataObject* pDataObject, DROPEFFECT dropEffect, CPoint point) override;

 private:
  void EndImageDrag(HWND hWnd);

  CImageList* m_pDragImageList;  // owned; null when no drag is in progress
};

}  // namespace formparts
