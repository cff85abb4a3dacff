#pragma once
// The boundary between two panes (kind 602), a temporary tool: the two-pixel line that
// follows the mouse while the border under a pane is dragged. It moves only vertically,
// keeps its distance to the mouse, and stays 11 pixels below the top of its band and 14
// above its bottom (the band runs from the top of the upper pane's inner rectangle to the
// bottom of the next visible pane's). On release the upper pane's new bottom is
// GetPosition. The pane painter draws borders with DrawBoundaryLine.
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

  // The line starts at the upper pane's bottom - 2; drawn. 1.
  int BeginDrag(CDC* pDC, CXPoint* pXPoint, int x, int y) override;
  // The line follows the mouse, keeping its distance, inside the bounds; non-zero when it
  // moved.
  int DragTo(CDC* pDC, CXPoint* pXPoint, int x, int y) override;
  // 1; the line is left to the redraw that follows.
  int EndDrag(CDC* pDC) override;
  // The two lines at the current y, in NOT-XOR over the band.
  void Draw(CDC* pDC) override;

  CSubCanvas* GetPane() const { return m_pPane; }
  // The line's y, and the upper pane's new bottom edge (y + 2).
  int GetY() const { return m_ScreenPoints[1]; }
  int GetPosition() const { return m_ScreenPoints[1] + 2; }
  // Whether the mouse moved the line since the drag began.
  int IsMoved() const { return m_bMoved; }
  CRect GetBand() const { return m_rcBand; }
  // The rectangle the line may move in: the band less 11 pixels at its top, 14 at its bottom.
  CRect GetDragBounds() const { return m_rcPane; }

 private:
  CSubCanvas* m_pPane;
  int m_nGrabOffset = 0;
  CRect m_rcBand;
  CPen m_penFirst;
  CPen m_penSecond;
  int m_bMoved = 0;
};
