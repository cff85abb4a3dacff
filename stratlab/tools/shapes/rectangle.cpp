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

CRectangle::CRectangle(CSubCanvas* pSubCanvas) : CCornerShape(551, pSubCanvas) {
  SetNameString(kNameString);
  LoadRectangleDefaults(&m_Style);
}

void CRectangle::DrawShape(CDC* pDC, int x1, int y1, int x2, int y2) { pDC->Rectangle(x1, y1, x2 + 1, y2 + 1); }

void CRectangle::HandlePoints(int x1, int y1, int x2, int y2, CPoint* pOut) {
  pOut[0] = CPoint(x2, y1);
  pOut[1] = CPoint(x1, y1);
  pOut[2] = CPoint(x1, y2);
  pOut[3] = CPoint(x2, y2);
}

int CRectangle::RunSheet(CCanvas* pCanvas, SHAPE_STYLE* pStyle) {
  CRectangleSheet sheet(GetDisplayName(), pCanvas);
  sheet.m_Record = *pStyle;
  if (sheet.DoModal() != IDOK) return 0;
  *pStyle = sheet.m_Record;
  return 1;
}

CDrawObject* CRectangle::HitTest(CPoint point) {
  const CRect pane = GetClipRect();
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  if (pane.IsRectEmpty() || !pane.PtInRect(point) || !CornersToScreen(&x1, &y1, &x2, &y2)) return nullptr;
  const int t = HitTolerance();
  CPoint corners[4];
  HandlePoints(x1, y1, x2, y2, corners);
  const int parts[4] = {TOOL_HIT_SECOND_X, TOOL_HIT_FIRST, TOOL_HIT_SECOND_Y, TOOL_HIT_SECOND};
  for (int i = 0; i < 4; ++i) {
    if (CPtInRegion::PtNearPoint(corners[i], point, t)) {
      m_nHitPart = parts[i];
      return this;
    }
  }
  // The sides, around from the top right corner.
  for (int i = 0; i < 4; ++i) {
    if (CPtInRegion::HitTestSegment(corners[i], corners[(i + 1) % 4], point, t)) {
      m_nHitPart = TOOL_HIT_BODY;
      return this;
    }
  }
  return nullptr;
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
