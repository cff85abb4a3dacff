#pragma once
// The script editor's drop of a member dragged from the object information pane: the caret
// follows the mouse (the view scrolls a line at its top and bottom lines), and the drop writes
// the member's name, with its parameter names in parentheses for a method or an event.
#include "platform/afxole.h"

namespace autostudio {

class CAutostudioView;
struct SPOT_MEMBER_INFO;

class CMemberDropTarget : public COleDropTarget {
 public:
  explicit CMemberDropTarget(CAutostudioView* pView) : m_pView(pView) {}

  DROPEFFECT OnDragEnter(CWnd* pWnd, COleDataObject* pDataObject, DWORD dwKeyState, CPoint point) override;
  DROPEFFECT OnDragOver(CWnd* pWnd, COleDataObject* pDataObject, DWORD dwKeyState, CPoint point) override;
  BOOL OnDrop(CWnd* pWnd, COleDataObject* pDataObject, DROPEFFECT dropEffect, CPoint point) override;

  // The text a dropped member writes.
  static CString DropText(const SPOT_MEMBER_INFO& member);

 private:
  DROPEFFECT Follow(CWnd* pWnd, COleDataObject* pDataObject, CPoint point);

  CAutostudioView* m_pView;
};

}  // namespace autostudio
