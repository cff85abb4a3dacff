#pragma once
// The grid area's drop target: dropped text is pasted at the cell under the pointer, and
// dragging near an edge scrolls the grid.
#include "platform/afxole.h"
#include "tablekit/ugdefine.h"

class TABLEKIT_API CUGDropTarget : public COleDropTarget {
  DECLARE_DYNAMIC(CUGDropTarget)
 public:
  CUGCtrl* m_ctrl = nullptr;

  DROPEFFECT OnDragEnter(CWnd* wnd, COleDataObject* data, DWORD keys, CPoint point) override;
  DROPEFFECT OnDragOver(CWnd* wnd, COleDataObject* data, DWORD keys, CPoint point) override;
  DROPEFFECT OnDropEx(CWnd* wnd, COleDataObject* data, DROPEFFECT dropDefault, DROPEFFECT dropList,
                      CPoint point) override;
  DROPEFFECT OnDragScroll(CWnd* wnd, DWORD keys, CPoint point) override;
};
