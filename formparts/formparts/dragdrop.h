#pragma once
// CBaseIDropTarget: the OLE drop target every form window carries. While something is
// dragged over the window it shows an image under the cursor and leaves the decisions to
// the window, which must be a CBaseForm (another window is treated as none): it asks the
// form for the image (OnCreateDragImageList, created with new and handed over) and hands
// the drag-over, drop and leave events to the form's operations of the same names.
//
// Idle (no image) -> dragging on an enter for which the form gave an image -> idle on leave
// or drop. A drag that starts without an image stays idle, and every later event but the
// leave answers DROPEFFECT_NONE without asking the form. While dragging, the target owns
// the image list, shows its image 0 (hot spot 0, 0) over the desktop and holds the mouse
// for the form; leaving, dropping or destroying the target (with its form) hides the
// image, gives the mouse back and deletes the list.
#include "platform/afxole.h"

#ifndef FORMPARTS_API
#define FORMPARTS_API PLATFORM_EXPORT
#endif

class CImageList;

namespace formparts {

class FORMPARTS_API CBaseIDropTarget : public COleDropTarget {
 public:
  CBaseIDropTarget();
  ~CBaseIDropTarget() override;
  CBaseIDropTarget(const CBaseIDropTarget&) = delete;
  CBaseIDropTarget& operator=(const CBaseIDropTarget&) = delete;

  // DROPEFFECT_COPY when the form gave an image, else DROPEFFECT_NONE.
  DROPEFFECT OnDragEnter(CWnd* pWnd, COleDataObject* pDataObject, DWORD dwKeyState, CPoint point) override;
  // The form's answer while an image is shown, else DROPEFFECT_NONE.
  DROPEFFECT OnDragOver(CWnd* pWnd, COleDataObject* pDataObject, DWORD dwKeyState, CPoint point) override;
  // Tells the form first, then ends the image drag.
  void OnDragLeave(CWnd* pWnd) override;
  // Ends the image drag, then the form's answer; FALSE without an image.
  BOOL OnDrop(CWnd* pWnd, COleDataObject* pDataObject, DROPEFFECT dropEffect, CPoint point) override;

 private:
  void EndImageDrag(HWND hWnd);

  CImageList* m_pDragImageList;  // owned; null when no drag is in progress
};

}  // namespace formparts
