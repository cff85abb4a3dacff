#pragma once
// The temporary tools that live while a button is held or the pointer rests: the cross
// line (kind 603) that follows the pointer over the canvas's panes, and the zoom rectangle
// (kind 604) whose bars and values the canvas zooms to. Both draw XOR outlines on the
// window context.
#include "stratlab/tools/tool_object.h"

class STRATLAB_API CCrossLine : public CTempTool {
 public:
  explicit CCrossLine(CCanvas* pCanvas = nullptr);

  // Takes the point and draws the cross (on the window context); 0 (nothing drawn) outside
  // the canvas's panes.
  int BeginPlace(CDC* pDC, CXPoint* pXPoint, int x, int y) override;
  // The cross shows when it does not yet; 1.
  int BeginDrag(CDC* pDC, CXPoint* pXPoint, int x, int y) override;
  // The cross follows the point (kept inside the panes); non-zero when it moved.
  int DragTo(CDC* pDC, CXPoint* pXPoint, int x, int y) override;
  int EndDrag(CDC* pDC) override;
  // The cross at its point: a horizontal and a vertical line over the panes.
  void Draw(CDC* pDC) override;

  // 2 in price-pick mode, else 0.
  void SetMode(int nMode) { m_nMode = nMode; }
  int GetMode() const { return m_nMode; }
  CPoint GetPoint() const { return m_pt; }
  int IsShown() const { return m_bShown; }

 private:
  CRect GetPanesRect();
  int m_nMode = 0;
  CPoint m_pt;
  int m_bShown = 0;
};

class STRATLAB_API CZoomRect : public CTempTool {
 public:
  CZoomRect(CCanvas* pCanvas = nullptr, CChartObject* pOwner = nullptr);

  // The rectangle starts as the point; its outline shows. 1.
  int BeginDrag(CDC* pDC, CXPoint* pXPoint, int x, int y) override;
  // The far corner follows the point (inside the owner's pane); non-zero when it moved.
  int DragTo(CDC* pDC, CXPoint* pXPoint, int x, int y) override;
  // 1 when the rectangle is large enough to zoom (at least kMinSize pixels each way), else
  // 0. Works without a context.
  int EndDrag(CDC* pDC) override;
  void Draw(CDC* pDC) override;

  // The date-times of the bars under the rectangle's left and right edges (0 for none).
  void GetCorners(LONGLONG* pLeftDateTime, LONGLONG* pRightDateTime);
  // The owner's values at the rectangle's bottom and top edges.
  void GetValueBounds(double* pLow, double* pHigh);
  // The rectangle, ordered.
  CRect GetRect() const;

  static constexpr int kMinSize = 5;

 private:
  CPoint m_ptAnchor;
  CPoint m_ptCorner;
  CXPoint* m_pXPoint = nullptr;
  int m_bShown = 0;
};
