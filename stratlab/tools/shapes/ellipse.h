#pragma once
// CEllipse (kind 552): handles at the middles of the sides of its box, parts 2 (top),
// 4 (left), 3 (bottom) and 5 (right); the outline is part 1, the inside is no hit.
#include "stratlab/tools/shapes/corner_shape.h"

// Section ELLIPSE_SECTION of the tools' settings file.
STRATLAB_API void LoadEllipseDefaults(SHAPE_STYLE* pStyle);

class STRATLAB_API CEllipse : public CCornerShape {
  DECLARE_DYNCREATE(CEllipse)

 public:
  explicit CEllipse(CSubCanvas* pSubCanvas = nullptr);


 protected:
  void DrawShape(CDC* pDC, int x1, int y1, int x2, int y2) override;
  int RunSheet(CCanvas* pCanvas, SHAPE_STYLE* pStyle) override;
  void HandlePoints(int x1, int y1, int x2, int y2, CPoint* pOut) override;
  bool NearOutline(int x1, int y1, int x2, int y2, const CPoint* pHandles, CPoint point, int nTolerance) override;
};
