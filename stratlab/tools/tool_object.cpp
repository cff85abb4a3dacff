#include "stratlab/tools/tool_object.h"

#include <algorithm>
#include <cmath>

#include "stratlab/canvas/canvas.h"
#include "platform/afxarch.h"
#include "stratlab/series/basicchart.h"
#include "stratlab/series/chartobject.h"
#include "stratlab/series/subcanvas.h"
#include "stratlab/series/xpoint.h"

namespace {

// The outline pen: XOR with white turns any pixel to its complement and back.
constexpr COLORREF kOutlineColor = RGB(255, 255, 255);
constexpr int kHitDistance = 3;

bool NearSegment(CPoint p, CPoint a, CPoint b) {
  const double dx = b.x - a.x, dy = b.y - a.y;
  const double length2 = dx * dx + dy * dy;
  double t = length2 > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / length2 : 0;
  t = std::clamp(t, 0.0, 1.0);
  const double ex = a.x + t * dx - p.x, ey = a.y + t * dy - p.y;
  return ex * ex + ey * ey <= kHitDistance * kHitDistance;
}

}  // namespace

int CToolObject::SetRanges(double dLow, double dHigh, LONGLONG llFirst, LONGLONG llLast) {
  m_dAnchorLow = dLow;
  m_dAnchorHigh = dHigh;
  m_llFirstStamp = llFirst;
  m_llLastStamp = llLast;
  return 1;
}

int CToolObject::StartPlacement(CSubCanvas*, CXPoint*, int, int) {
  m_bPlacing = 1;
  return 0;
}

void CToolObject::MoveAnchors(LONGLONG, LONGLONG, LONGLONG, LONGLONG) {}

void CToolObject::GetRanges(double* pLow, double* pHigh, LONGLONG* pFirst, LONGLONG* pLast) const {
  if (pLow) *pLow = m_dAnchorLow;
  if (pHigh) *pHigh = m_dAnchorHigh;
  if (pFirst) *pFirst = m_llFirstStamp;
  if (pLast) *pLast = m_llLastStamp;
}

int CToolObject::IsBarCountCurrent(int nFormulaBarCount) {
  if (m_pOwnerFormula == nullptr) return 1;
  auto* chart = dynamic_cast<CBasicChart*>(m_pOwner);
  return chart && chart->GetBarCount() == nFormulaBarCount ? 1 : 0;
}

// ---- Placing and moving --------------------------------------------------------------------

int CToolObject::PlaceFirstPoint(CDC*, CXPoint*, int, int) { return 0; }

int CToolObject::BeginPlacement(CDC* pDC, CXPoint* pXPoint, int x, int y) {
  const int placed = StartPlacement(GetSubCanvas(), pXPoint, x, y);
  if (placed && pDC) Draw(pDC);
  return placed;
}

int CToolObject::StartMove(CDC*, CXPoint*, int x, int y) {
  m_ptMoveFrom = CPoint(x, y);
  std::copy(m_Points, m_Points + 3, m_MoveStart);
  m_bMoving = 1;
  return 1;
}

int CToolObject::MoveTo(CDC* pDC, CXPoint* pXPoint, int x, int y) {
  if (!pXPoint) pXPoint = GetToolXPoint();
  if (!pXPoint || m_nPoints == 0) return 0;
  TOOL_POINT moved[3];
  std::copy(m_Points, m_Points + 3, moved);
  if (m_bPlacing) {
    if (!PointAt(pXPoint, x, y, &moved[m_nPoints - 1])) return 0;
  } else {
    const int dx = x - m_ptMoveFrom.x, dy = y - m_ptMoveFrom.y;
    for (int i = 0; i < m_nPoints; ++i) {
      const CPoint at = ToScreen(m_MoveStart[i], pXPoint);
      if (!PointAt(pXPoint, at.x + dx, at.y + dy, &moved[i])) return 0;
    }
  }
  bool changed = false;
  for (int i = 0; i < m_nPoints; ++i)
    changed = changed || moved[i].stamp != m_Points[i].stamp || moved[i].value != m_Points[i].value;
  if (!changed) return 0;
  if (pDC) Draw(pDC);
  std::copy(moved, moved + 3, m_Points);
  if (pDC) Draw(pDC);
  return 1;
}

int CToolObject::FinishPlacement(CDC*) {
  const bool wasPlacing = m_bPlacing != 0;
  m_bPlacing = 0;
  m_bMoving = 0;
  if (wasPlacing && m_nPoints >= 2) {
    CXPoint* xpoint = GetToolXPoint();
    if (xpoint && ToScreen(m_Points[0], xpoint) == ToScreen(m_Points[m_nPoints - 1], xpoint)) return 0;
  }
  return 1;
}

int CToolObject::DrawFirstMove(CDC*) { return 0; }

void CToolObject::CancelMove(CXPoint*) {
  if (m_bMoving && !m_bPlacing) std::copy(m_MoveStart, m_MoveStart + 3, m_Points);
  m_bMoving = 0;
  m_bPlacing = 0;
}

int CToolObject::ReAnchor(CXPoint*) { return 0; }

LONGLONG CToolObject::GetDateTime() { return m_nPoints > 0 ? m_Points[0].stamp : 0; }

void CToolObject::Serialize(CArchive& ar) {
  CDrawObject::Serialize(ar);
  if (ar.IsStoring()) {
    ar << static_cast<int32_t>(m_bHidden) << static_cast<int32_t>(m_nCommandNumber) << static_cast<int32_t>(m_nPoints);
    for (int i = 0; i < m_nPoints; ++i) ar << static_cast<long long>(m_Points[i].stamp) << m_Points[i].value;
    return;
  }
  int32_t hidden = 0, command = 0, count = 0;
  ar >> hidden >> command >> count;
  if (count < 0 || count > 3) AfxThrowArchiveException(CArchiveException::badIndex);
  TOOL_POINT points[3];
  for (int i = 0; i < count; ++i) {
    long long stamp = 0;
    ar >> stamp >> points[i].value;
    points[i].stamp = stamp;
  }
  m_bHidden = hidden;
  m_nCommandNumber = command;
  for (int i = 0; i < count; ++i) m_Points[i] = points[i];
  m_nPoints = count;
}

void CToolObject::CopyFrom(CToolObject* pSource, double dOffsetFraction) {
  if (!pSource || pSource == this) return;
  m_nPoints = pSource->m_nPoints;
  std::copy(pSource->m_Points, pSource->m_Points + 3, m_Points);
  m_dAnchorLow = pSource->m_dAnchorLow;
  m_dAnchorHigh = pSource->m_dAnchorHigh;
  m_llFirstStamp = pSource->m_llFirstStamp;
  m_llLastStamp = pSource->m_llLastStamp;
  m_bHidden = pSource->m_bHidden;
  if (!m_pOwner) m_pOwner = pSource->m_pOwner;
  if (!m_pCanvas) m_pCanvas = pSource->m_pCanvas;
  if (!GetSubCanvas()) SetSubCanvas(pSource->GetSubCanvas());
  if (dOffsetFraction != 0.0) {
    double low = m_dAnchorLow, high = m_dAnchorHigh;
    if (m_pOwner) m_pOwner->GetValueRange(&low, &high);
    const double offset = (high - low) * dOffsetFraction;
    for (int i = 0; i < m_nPoints; ++i) m_Points[i].value += offset;
  }
}

int CToolObject::AddNextPoint(int, int, CPoint) { return 0; }

CCanvas* CToolObject::GetCanvas() {
  if (m_pCanvas) return m_pCanvas;
  if (m_pOwner && m_pOwner->GetCanvas()) return m_pOwner->GetCanvas();
  CSubCanvas* pane = GetSubCanvas();
  return pane ? pane->GetCanvas() : nullptr;
}

int CToolObject::GetToolPoints(TOOL_POINT* pOut, int nMax) {
  for (int i = 0; pOut && i < m_nPoints && i < nMax; ++i) pOut[i] = m_Points[i];
  return m_nPoints;
}

int CToolObject::IsOutsideRange(LONGLONG, LONGLONG, double, double) { return 0; }

void CToolObject::SetToolPoint(int nIndex, LONGLONG llStamp, double dValue) {
  if (nIndex < 0 || nIndex >= 3) return;
  m_Points[nIndex].stamp = llStamp;
  m_Points[nIndex].value = dValue;
  m_nPoints = std::max(m_nPoints, nIndex + 1);
}

// ---- Screen points and outlines ------------------------------------------------------------

CXPoint* CToolObject::GetToolXPoint() {
  if (m_pOwner && m_pOwner->GetXPoint()) return m_pOwner->GetXPoint();
  CCanvas* canvas = GetCanvas();
  return canvas ? canvas->GetXPoint() : nullptr;
}

CPoint CToolObject::ToScreen(const TOOL_POINT& point, CXPoint* pXPoint) {
  if (!pXPoint) pXPoint = GetToolXPoint();
  const int x = pXPoint ? pXPoint->GetXOfDateTime(point.stamp) : kXPointNoX;
  int y = 0;
  if (m_pOwner) {
    y = m_pOwner->GetYPos(point.value);
  } else if (CSubCanvas* pane = GetSubCanvas()) {
    y = pane->GetChartRect().CenterPoint().y;
  }
  return CPoint(x, y);
}

bool CToolObject::PointAt(CXPoint* pXPoint, int x, int y, TOOL_POINT* pOut) {
  if (!pXPoint) return false;
  const LONGLONG stamp = pXPoint->GetDateTimeAtX(x);
  if (stamp == kXPointNoStamp || stamp == -1) return false;
  pOut->stamp = stamp;
  pOut->value = m_pOwner ? m_pOwner->GetValueAtY(y) : 0.0;
  return true;
}

CRect CToolObject::GetClipRect() {
  CSubCanvas* pane = GetSubCanvas();
  return pane ? pane->GetChartRect() : CRect();
}

void CToolObject::DrawOutline(CDC* pDC, const CPoint* pPoints, int nCount, bool bClosed) {
  if (!pDC || nCount < 1) return;
  const CRect clip = GetClipRect();
  const bool clipped = !clip.IsRectEmpty();
  int savedDC = 0;
  if (clipped) {
    BeginClip(pDC, clip.left, clip.top, clip.right, clip.bottom, R2_XORPEN);
  } else {
    savedDC = pDC->SaveDC();
    pDC->SetROP2(R2_XORPEN);
  }
  CPen pen(PS_SOLID, 1, kOutlineColor);
  CPen* old = pDC->SelectObject(&pen);
  if (nCount == 1) {
    // One pixel, through the raster operation.
    pDC->MoveTo(pPoints[0]);
    pDC->LineTo(pPoints[0].x + 1, pPoints[0].y);
  } else {
    pDC->MoveTo(pPoints[0]);
    for (int i = 1; i < nCount; ++i) pDC->LineTo(pPoints[i]);
    if (bClosed) pDC->LineTo(pPoints[0]);
  }
  pDC->SelectObject(old);
  if (clipped)
    EndClip(pDC);
  else
    pDC->RestoreDC(savedDC);
}

void CToolObject::DrawPointOutline(CDC* pDC) {
  CXPoint* xpoint = GetToolXPoint();
  if (!xpoint || m_nPoints == 0) return;
  CPoint points[3];
  for (int i = 0; i < m_nPoints; ++i) {
    points[i] = ToScreen(m_Points[i], xpoint);
    if (points[i].x == kXPointNoX) return;
  }
  DrawOutline(pDC, points, m_nPoints, m_nPoints == 3);
}

bool CToolObject::IsNearOutline(CPoint point) {
  CXPoint* xpoint = GetToolXPoint();
  if (!xpoint || m_nPoints == 0) return false;
  CPoint points[3];
  for (int i = 0; i < m_nPoints; ++i) {
    points[i] = ToScreen(m_Points[i], xpoint);
    if (points[i].x == kXPointNoX) return false;
  }
  if (m_nPoints == 1) return NearSegment(point, points[0], points[0]);
  for (int i = 1; i < m_nPoints; ++i)
    if (NearSegment(point, points[i - 1], points[i])) return true;
  return m_nPoints == 3 && NearSegment(point, points[2], points[0]);
}

// ---- Three-point tools ---------------------------------------------------------------------

int CHelpTool3rdPoint::StartPlacement(CSubCanvas* pSubCanvas, CXPoint* pXPoint, int x, int y) {
  if (pSubCanvas) SetSubCanvas(pSubCanvas);
  TOOL_POINT first;
  if (!PointAt(pXPoint, x, y, &first)) return 0;
  m_Points[0] = m_Points[1] = m_Points[2] = first;
  m_nPoints = 2;
  m_bPlacing = 1;
  return 1;
}

int CHelpTool3rdPoint::AddNextPoint(int nStage, int, CPoint pt) {
  const int index = nStage >= 3 ? 2 : 1;
  TOOL_POINT point;
  if (!PointAt(GetToolXPoint(), pt.x, pt.y, &point)) return 0;
  m_Points[index] = point;
  m_nPoints = std::max(m_nPoints, index + 1);
  return 1;
}

int CHelpTool3rdPoint::FinishPlacement(CDC*) {
  m_bPlacing = 0;
  m_bMoving = 0;
  CXPoint* xpoint = GetToolXPoint();
  if (!xpoint) return 1;
  const CPoint first = ToScreen(m_Points[0], xpoint);
  for (int i = 1; i < m_nPoints; ++i)
    if (ToScreen(m_Points[i], xpoint) != first) return 1;
  return 0;
}

void CHelpTool3rdPoint::DrawRubberBand(CDC* pDC) { DrawPointOutline(pDC); }

void CHelpTool3rdPoint::Draw(CDC* pDC) { DrawPointOutline(pDC); }

CDrawObject* CHelpTool3rdPoint::HitTest(CPoint point) { return IsNearOutline(point) ? this : nullptr; }

// ---- Gann reach ----------------------------------------------------------------------------

int GannReachCheck(int x, CXPoint* pXPoint) {
  if (!pXPoint) return 0;
  const double spacing = pXPoint->GetBarSpacing();
  if (spacing <= 0) return 0;
  auto barAt = [pXPoint](int at) { return pXPoint->GetIndexAtX(at) >= 0; };
  if (!barAt(x) || !barAt(x + static_cast<int>(std::lround(spacing)))) return 0;
  for (int k = 2; k <= kGannSpanBars; ++k)
    if (barAt(x + static_cast<int>(std::lround(k * spacing)))) return 1;
  return 0;
}
