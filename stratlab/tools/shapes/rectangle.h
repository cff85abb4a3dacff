#pragma once
// CRectangle (kind 551): handles at the corners, parts 7 (x2, y1), 6 (x1, y1), 8 (x1, y2) and
// 9 (x2, y2); the sides are part 1, the inside is no hit. Dragging part 7 moves x2 and y1,
// part 8 x1 and y2, without SHIFT snapping.
#include "stratlab/tools/shapes/corner_shape.h"

// Section RECTANGLE_SECTION of the tools' settings file.
STRATLAB_API void LoadRectangleDefaults(SHAPE_STYLE* pStyle);

class STRATLAB_API CRectangle : public CCornerShape {
  DECLARE_DYNCREATE(CRectangle)

 public:
  explicit CRectangle(CSubCanvas* pSubCanvas = nullptr);

  void SnapMove(int* pPoint, const int* pReference, int* pDx, int* pDy, int bAllowSnap) override;

 protected:
  void DrawShape(CDC* pDC, int x1, int y1, int x2, int y2) override;
  int RunSheet(CCanvas* pCanvas, SHAPE_STYLE* pStyle) override;
  void HandlePoints(int x1, int y1, int x2, int y2, CPoint* pOut) override;
  bool NearOutline(int x1, int y1, int x2, int y2, const CPoint* pHandles, CPoint point, int nTolerance) override;
};
