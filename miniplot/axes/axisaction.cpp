// The axis actions: ticks, grid lines and labels of the x axis, and the geometry the x and
// y axes give them.
#include <algorithm>
#include <cmath>

#include "miniplot/series.h"

namespace miniplot {

namespace {

constexpr float kOverlap = 1.1920929e-7f;

bool Overlap(const Gdiplus::RectF& a, const Gdiplus::RectF& b) {
  const float w = std::min(a.X + a.Width, b.X + b.Width) - std::max(a.X, b.X);
  const float h = std::min(a.Y + a.Height, b.Y + b.Height) - std::max(a.Y, b.Y);
  return w > kOverlap && h > kOverlap;
}

}  // namespace

CAxisAction::CAxisAction(Gdiplus::ARGB axisColor, const RECT& rect, double dUnit,
                         const CArray<CVDSPInfo, const CVDSPInfo&>& ticks, Gdiplus::ARGB gridColor, int nGridMode,
                         int nGridStyle)
    : CActionBase(axisColor, rect), m_dUnit(dUnit), m_gridColor(gridColor), m_nGridMode(nGridMode),
      m_nGridStyle(nGridStyle) {
  m_arTicks.Copy(ticks);
}

CAxisAction::~CAxisAction() = default;
void CAxisAction::PreDraw(CGDIpGraph*) {}
void CAxisAction::PostDraw(CGDIpGraph*) {}
void CAxisAction::AdjustRect(CGDIpGraph*, CRect&) {}
void CAxisAction::ShrinkRect(CRect&) {}
void CAxisAction::DrawAxisLine(CGDIpGraph*, const CRect&, Gdiplus::Pen*) {}
void CAxisAction::DrawGridLine(CGDIpGraph*, const CRect&, float, Gdiplus::Pen*) {}
void CAxisAction::DrawTickMark(CGDIpGraph*, const CRect&, float, Gdiplus::Pen*, char, int) {}
int CAxisAction::GetLabelRect(const CRect&, float, float, float, char, Gdiplus::RectF*) { return 1; }

void CAxisAction::Draw(CGDIpGraph* pGraph) {
  CRect rc = m_rect;
  AdjustRect(pGraph, rc);
  Gdiplus::Pen axis{Gdiplus::Color(m_color), 1};
  Gdiplus::Pen grid{Gdiplus::Color(m_gridColor), 1};
  grid.SetDashStyle(static_cast<Gdiplus::DashStyle>(std::clamp(m_nGridStyle, 0, 4)));
  ShrinkRect(rc);
  Gdiplus::RectF last;
  bool anyLast = false;
  const INT_PTR n = m_arTicks.GetSize();
  for (INT_PTR i = 0; i < n; ++i) {
    const CVDSPInfo& tick = m_arTicks[i];
    if (tick.strText.IsEmpty()) {
      DrawTickMark(pGraph, rc, tick.fPos, &axis, 'R', 7);
      continue;
    }
    if (m_nGridMode & 2) DrawGridLine(pGraph, rc, tick.fPos, &grid);
    DrawTickMark(pGraph, rc, tick.fPos, &axis, 'R', 7);
    Gdiplus::RectF size, label;
    pGraph->MeasureText(&size, tick.strText, tick.cKind);
    GetLabelRect(rc, tick.fPos, size.Width, size.Height, 'R', &label);
    if (i + 1 < n && m_arTicks[i + 1].cKind == '1' && !m_arTicks[i + 1].strText.IsEmpty()) {
      Gdiplus::RectF nextSize, nextLabel;
      pGraph->MeasureText(&nextSize, m_arTicks[i + 1].strText, '1');
      GetLabelRect(rc, m_arTicks[i + 1].fPos, nextSize.Width, nextSize.Height, 'R', &nextLabel);
      if (Overlap(label, nextLabel)) continue;
    }
    if (anyLast && Overlap(label, last)) continue;
    pGraph->DrawText(tick.strText, label, tick.cKind);
    last = label;
    anyLast = true;
  }
}

void CXAxisAction::AdjustRect(CGDIpGraph* pGraph, CRect& rect) {
  rect.bottom -= static_cast<int>(pGraph->m_fXAxisHeight);
  rect.left += pGraph->m_nMarginLeft;
  rect.top += pGraph->m_nMarginTop;
  rect.right -= pGraph->m_nMarginRight;
  rect.bottom -= pGraph->m_nMarginBottom;
}

void CXAxisAction::ShrinkRect(CRect& rect) { rect.bottom -= 1; }

void CXAxisAction::DrawAxisLine(CGDIpGraph* pGraph, const CRect& rect, Gdiplus::Pen* pPen) {
  pGraph->m_pGraphics->DrawLine(pPen, rect.left, rect.bottom, rect.right, rect.bottom);
}

void CXAxisAction::DrawGridLine(CGDIpGraph* pGraph, const CRect& rect, float fPos, Gdiplus::Pen* pPen) {
  pGraph->m_pGraphics->DrawLine(pPen, fPos, static_cast<float>(rect.bottom), fPos, static_cast<float>(rect.top));
}

void CXAxisAction::DrawTickMark(CGDIpGraph* pGraph, const CRect& rect, float fPos, Gdiplus::Pen* pPen, char, int) {
  pGraph->m_pGraphics->DrawLine(pPen, fPos, static_cast<float>(rect.bottom + 7), fPos,
                                static_cast<float>(rect.bottom + 2));
}

int CXAxisAction::GetLabelRect(const CRect& rect, float fPos, float w, float h, char, Gdiplus::RectF* pOut) {
  float x = fPos - w / 2;
  if (x < rect.left) x = static_cast<float>(rect.left);
  if (x + w > rect.right) x = static_cast<float>(rect.right) - w;
  *pOut = Gdiplus::RectF(x, static_cast<float>(rect.bottom + 7), w, h);
  return 1;
}

}  // namespace miniplot
