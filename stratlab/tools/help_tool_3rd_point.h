#pragma once
// CHelpTool3rdPoint, the base of the line tools placed by three points.
#include "stratlab/tools/help_tool.h"

// Tools placed by three points: the first at the press, the second and third by further
// clicks while the canvas's third-point stage runs.
class STRATLAB_API CHelpTool3rdPoint : public CHelpTool {
 public:
  explicit CHelpTool3rdPoint(int nObjectKind = TOOL_KIND_PITCHFORK, CChartObject* pOwner = nullptr)
      : CHelpTool(nObjectKind, pOwner) {}

  int BeginPlace(CDC* pDC, CXPoint* pXPoint, int x, int y) override;
  // Stage 1 or 2 gives the second point, stage 3 the third; 0 when no bar lies under the
  // point.
  virtual int PlacePoint(int nStage, int bRelease, const POINT* pMouse);
  // 0 when every point placed lies on one spot, else 1.
  int EndDrag(CDC* pDC) override;
  // The outline of the points placed so far, on the window context.
  virtual void DrawGhost(CDC* pDC);
  void Draw(CDC* pDC) override;
  CDrawObject* HitTest(CPoint point) override;
  // 1 when a key lies outside from..to or a value outside low..high.
  int IsOutsideRange(LONGLONG llFrom, LONGLONG llTo, double dLow, double dHigh) override;
};

