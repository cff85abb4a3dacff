#include "stratlab/tools/shapes/ellipse.h"

#include "legacykit.h"
#include "stratlab/canvas/canvas.h"
#include "stratlab/series/hittest.h"
#include "stratlab/tools/shapes/shape_sheets.h"

IMPLEMENT_DYNCREATE(CEllipse, CDrawTool)

namespace {

constexpr UINT kNameString = 30024;

}  // namespace

void LoadEllipseDefaults(SHAPE_STYLE* pStyle) { LoadShapeStyle("ELLIPSE_SECTION", "ellipse_", 0xFFFF00, pStyle); }

CEllipse::CEllipse(CSubCanvas* pSubCanvas)
    : CCornerShape(552, pSubCanvas, kNameString, {TOOL_HIT_TOP, TOOL_HIT_LEFT, TOOL_HIT_BOTTOM, TOOL_HIT_RIGHT}) {
  LoadEllipseDefaults(&m_Style);
}

void CEllipse::DrawShape(CDC* pDC, int x1, int y1, int x2, int y2) { pDC->Ellipse(x1, y1, x2, y2); }

void CEllipse::HandlePoints(int x1, int y1, int x2, int y2, CPoint* pOut) {
  pOut[0] = CPoint((x1 + x2) / 2, y1);
  pOut[1] = CPoint(x1, (y1 + y2) / 2);
  pOut[2] = CPoint((x1 + x2) / 2, y2);
  pOut[3] = CPoint(x2, (y1 + y2) / 2);
}

int CEllipse::RunSheet(CCanvas* pCanvas, SHAPE_STYLE* pStyle) { return RunStyleSheet<CEllipseSheet>(pCanvas, pStyle); }

bool CEllipse::NearOutline(int x1, int y1, int x2, int y2, const CPoint*, CPoint point, int nTolerance) {
  CRect box(x1, y1, x2, y2);
  box.NormalizeRect();
  return CPtInRegion::PtNearEllipse(box, point, nTolerance);
}
