#include "stratlab/tools/shapes/rectangle.h"

#include "legacykit.h"
#include "stratlab/canvas/canvas.h"
#include "stratlab/series/hittest.h"
#include "stratlab/tools/shapes/shape_sheets.h"

IMPLEMENT_DYNCREATE(CRectangle, CDrawTool)

namespace {

constexpr UINT kNameString = 30059;

}  // namespace

void LoadRectangleDefaults(SHAPE_STYLE* pStyle) { LoadShapeStyle("RECTANGLE_SECTION", "rectangle_", 0x00FFFF, pStyle); }

CRectangle::CRectangle(CSubCanvas* pSubCanvas)
    : CCornerShape(551, pSubCanvas, kNameString, {TOOL_HIT_SECOND_X, TOOL_HIT_FIRST, TOOL_HIT_SECOND_Y, TOOL_HIT_SECOND}) {
  LoadRectangleDefaults(&m_Style);
}

void CRectangle::DrawShape(CDC* pDC, int x1, int y1, int x2, int y2) { pDC->Rectangle(x1, y1, x2 + 1, y2 + 1); }

void CRectangle::HandlePoints(int x1, int y1, int x2, int y2, CPoint* pOut) {
  pOut[0] = CPoint(x2, y1);
  pOut[1] = CPoint(x1, y1);
  pOut[2] = CPoint(x1, y2);
  pOut[3] = CPoint(x2, y2);
}

int CRectangle::RunSheet(CCanvas* pCanvas, SHAPE_STYLE* pStyle) { return RunStyleSheet<CRectangleSheet>(pCanvas, pStyle); }

// The sides, around from the top right corner.
bool CRectangle::NearOutline(int, int, int, int, const CPoint* pCorners, CPoint point, int nTolerance) {
  for (int i = 0; i < 4; ++i)
    if (CPtInRegion::HitTestSegment(pCorners[i], pCorners[(i + 1) % 4], point, nTolerance)) return true;
  return false;
}

void CRectangle::SnapMove(int* pPoint, const int* pReference, int* pDx, int* pDy, int bAllowSnap) {
  if (m_nHitPart != TOOL_HIT_SECOND_X && m_nHitPart != TOOL_HIT_SECOND_Y) {
    CCornerShape::SnapMove(pPoint, pReference, pDx, pDy, bAllowSnap);
    return;
  }
  // The other corner takes the horizontal move, this one the vertical.
  int* reference = pReference == &m_ScreenPoints[0] ? &m_ScreenPoints[0] : &m_ScreenPoints[2];
  reference[0] += *pDx;
  int none = 0;
  CCornerShape::SnapMove(pPoint, pReference, &none, pDy, 0);
}
