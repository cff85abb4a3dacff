#include "stratlab/tools/gann/gann_line.h"

#include "legacykit.h"
#include "stratlab/tools/fibonacci/fibo_levels.h"

IMPLEMENT_DYNCREATE(CGannLine, CHelpTool)

namespace {

constexpr UINT kNameString = 30030;  // "Gann Line\nGann Line"
constexpr UINT kTipString = 60033;   // "开始 : %s\n角度 : %d|2"

}  // namespace

CGannLine::CGannLine(CSubCanvas* pSubCanvas) : CGannTool(TOOL_KIND_GANN_LINE, pSubCanvas) {
  SetNameString(kNameString);
  m_nStyleBytes = kGannLineStyleBytes;
  LoadGannLineDefaults(&m_Style);
}

int CGannLine::Segments(int x1, int y1, int x2, int y2, const CRect& pane, CPoint* pOut) {
  POINT forward, backward{x1, y1};
  ExtendRay(&forward, x1, y1, x2, y2, pane.left, pane.top, pane.right, pane.bottom);
  if (m_Style.extend == 1) ExtendRay(&backward, forward.x, forward.y, x1, y1, pane.left, pane.top, pane.right, pane.bottom);
  pOut[0] = CPoint(backward);
  pOut[1] = CPoint(forward);
  return 1;
}

void CGannLine::GetTipText(CString* pText, int* pLines) {
  CString format;
  int lines = 0;
  SplitTipString(kTipString, "开始 : %s\n角度 : %d|2", &format, &lines);
  const int* p = m_ScreenPoints;
  if (pText) pText->Format(format, FiboPriceText(this, YToValue(p[1]), 1).GetString(), AngleOf(p[2], p[3], p[0], p[1]));
  if (pLines) *pLines = lines;
}
