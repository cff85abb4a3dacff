#pragma once
// The boundary between two panes: two 1-pixel lines, the second colour above the first.
#include "platform/afxgdi.h"
#include "stratlab/module.h"

class CSubCanvas;

class STRATLAB_API CBoundary {
 public:
  CBoundary(CSubCanvas* pPane, int nLeft, int nTop, int nRight, int nBottom)
      : m_pPane(pPane), m_rcBand(nLeft, nTop, nRight, nBottom) {}

  // A line at y in the second colour and one at y + 1 in the first, clipped to the
  // rectangle, in copy-pen mode; the DC's state is restored afterwards.
  static void DrawBoundaryLine(CDC* pDC, RECT rcClip, int y, COLORREF crFirst, COLORREF crSecond);
  // A boundary is two lines.
  static int GetThickness() { return 2; }

 private:
  CSubCanvas* m_pPane;
  CRect m_rcBand;
};
