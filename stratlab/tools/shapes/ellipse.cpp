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

CEllipse::CEllipse(CSubCanvas* pSubCanvas) : CCornerShape(552, pSubCanvas) {
  SetNameString(kNameString);
  LoadEllipseDefaults(&m_Style);
}

void CEllipse::DrawShape(CDC* pDC, int x1, int y1, int x2, int y2) { pDC->Ellipse(x1, y1, x2, y2); }

void CEllipse::HandlePoints(int x1, int y1, int x2, int y2, CPoint* pOut) {
  pOut[0] = CPoint((x1 + x2) / 2, y1);
  pOut[1] = CPoint(x1, (y1 + y2) / 2);
  pOut[2] = CPoint((x1 + x2) / 2, y2);
  pOut[3] = CPoint(x2, (y1 + y2) / 2);
}

int CEllipse::RunSheet(CCanvas* pCanvas, SHAPE_STYLE* pStyle) {
  CEllipseSheet sheet(GetDisplayName(), pCanvas);
  sheet.m_Record = *pStyle;
  if (sheet.DoModal() != IDOK) return 0;
  *pStyle = sheet.m_Record;
  return 1;
}

CDrawObject* CEllipse::HitTest(CPoint point) {
  const CRect pane = GetClipRect();
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  if (pane.IsRectEmpty() || !pane.PtInRect(point) || !CornersToScreen(&x1, &y1, &x2, &y2)) return nullptr;
  const int t = HitTolerance();
  CPoint middles[4];
  HandlePoints(x1, y1, x2, y2, middles);
  const int parts[4] = {TOOL_HIT_TOP, TOOL_HIT_LEFT, TOOL_HIT_BOTTOM, TOOL_HIT_RIGHT};
  for (int i = 0; i < 4; ++i) {
    if (CPtInRegion::PtNearPoint(middles[i], point, t)) {
      m_nHitPart = parts[i];
      return this;
    }
  }
  CRect box(x1, y1, x2, y2);
  box.NormalizeRect();
  if (!CPtInRegion::PtNearEllipse(box, point, t)) return nullptr;
  m_nHitPart = TOOL_HIT_BODY;
  return this;
}
