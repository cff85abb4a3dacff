#pragma once
// The boundary between two panes (kind 602), a temporary tool: drawn as two 1-pixel lines,
// the second colour above the first; while the user drags it, an XOR outline of its
// thickness follows the pointer inside its band (from the top of the upper pane's inner
// rectangle to the bottom of the next visible pane's).
#include "platform/afxgdi.h"
#include "stratlab/shell/module.h"
#include "stratlab/tools/tool_object.h"

class CSubCanvas;

class STRATLAB_API CBoundary : public CTempTool {
 public:
  CBoundary(CSubCanvas* pPane, int nLeft, int nTop, int nRight, int nBottom);

  // A line at y in the second colour and one at y + 1 in the first, clipped to the
  // rectangle, in copy-pen mode; the DC's state is restored afterwards.
  static void DrawBoundaryLine(CDC* pDC, RECT rcClip, int y, COLORREF crFirst, COLORREF crSecond);
  // A boundary is two lines.
  static int GetThickness() { return 2; }

  // The drag starts at y (clamped to the band); the outline shows there. 1.
  int BeginDrag(CDC* pDC, CXPoint* pXPoint, int x, int y) override;
  // The outline follows y inside the band; non-zero when it moved.
  int DragTo(CDC* pDC, CXPoint* pXPoint, int x, int y) override;
  // 1; the outline is left to the redraw that follows.
  int EndDrag(CDC* pDC) override;
  // The XOR outline at the current y while the boundary is dragged.
  void Draw(CDC* pDC) override;

  CSubCanvas* GetPane() const { return m_pPane; }
  // The outline's y (client coordinates), and whether it moved from where the drag began.
  int GetY() const { return m_nY; }
  int IsMoved() const { return m_bDragging && m_nY != m_nStartY ? 1 : 0; }
  CRect GetBand() const { return m_rcBand; }

 private:
  CSubCanvas* m_pPane;
  CRect m_rcBand;
  int m_nY;
  int m_nStartY;
};
